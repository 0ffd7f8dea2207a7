#!/usr/bin/env bash
# build-deb.sh SOURCES OUTPUT [dpkg-buildpackage options]: the Debian package of SOURCES, built by
# dpkg-buildpackage -b from a copy of them in OUTPUT/source (the files git tracks or would track,
# or without git all but build trees), so that nothing of a build tree gets in and nothing is
# written beside the sources; the .deb files, .buildinfo and .changes are moved to OUTPUT. The
# builder's environment (DEB_BUILD_OPTIONS, umask, SOURCE_DATE_EPOCH) goes through unchanged.
set -euo pipefail
sources="$(cd "$1" && pwd)"
output="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2
version="$(dpkg-parsechangelog -l "$sources/debian/changelog" -S Version)"
tree="$output/source/lotto-setup-$version"

rm -rf "$output/source"
mkdir -p "$tree"
if git -C "$sources" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted but not yet committed are still listed; only those present are copied.
  git -C "$sources" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$sources/$file" ] && printf '%s\0' "$file"
    done | (cd "$sources" && xargs -0 cp -P --parents -t "$tree" --)
else
  tar -C "$sources" --exclude=./build --exclude='./obj-*' --exclude=./debian/.debhelper -cf - . |
    tar -C "$tree" -xf -
fi

rm -f "$output"/lotto-setup_"$version"_*.{buildinfo,changes} "$output"/lotto-setup*_"$version"_*.deb
(cd "$tree" && dpkg-buildpackage -b -us -uc -Jauto "$@")
mv "$output"/source/lotto-setup*_"$version"_* "$output/"
rm -rf "$output/source"
ls "$output"/lotto-setup*_"$version"_*
