#!/usr/bin/env bash
# The Debian package: made by CPack, clean under lintian (an error or a warning fails), then
# installed with dpkg on this machine, the program and its manual page used from the install,
# and removed again so that the machine is left as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --workflow --preset package
version="$(sed -n '1s/^lotto-setup (\([^)]*\)).*/\1/p' package/changelog)"
deb="build/package/lotto-setup_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package: $deb was not made"; ls build/package/*.deb; exit 1; }

echo "--- lintian $deb"
lintian --fail-on error,warning --display-info "$deb"
echo "lintian: no error, no warning"

if [ "$(id -u)" != 0 ]; then
  echo "package: installing it needs root; not installed here"
  exit 0
fi
if dpkg-query -W -f '${Status}' lotto-setup 2>/dev/null | grep -q installed; then
  echo "package: lotto-setup is installed here already; installing over it and removing it"
  echo "would not leave this machine as it was. Remove it first (dpkg -r lotto-setup)."
  exit 1
fi

# A trimmed machine's dpkg may leave out manual pages and docs (path-exclude in
# /etc/dpkg/dpkg.cfg.d/); the filters are lifted for this package's own files only, so that
# what is checked is the package, not the machine's policy.
excluded="$(grep -hs '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* || true)"
[ -z "$excluded" ] || printf 'This machine'"'"'s dpkg leaves out:\n%s\n(lifted for lotto-setup)\n' "$excluded"

echo "--- dpkg -i"
trap 'dpkg -r lotto-setup >/dev/null 2>&1 || true' EXIT
dpkg --path-include='/usr/share/man/man1/lotto-setup.1.gz' \
     --path-include='/usr/share/doc/lotto-setup/*' -i "$deb"

program="$(command -v lotto-setup)"
[ "$program" = /usr/bin/lotto-setup ] || { echo "package: lotto-setup found at '$program'"; exit 1; }
shown="$(lotto-setup --version)"
echo "$shown"
case "$shown" in
  *"$version"*) ;;
  *) echo "package: --version does not name $version"; exit 1 ;;
esac
page="$(man -w lotto-setup)"
echo "man -w lotto-setup: $page"
[ "$page" = /usr/share/man/man1/lotto-setup.1.gz ] || { echo "package: the manual page is not the installed one"; exit 1; }
# The page's title line is written by hand: it must name the version the program says it is.
title="$(zcat "$page" | grep -m1 '^\.TH')"
case "$title" in
  *"\"lotto-setup $version\""*) ;;
  *) echo "package: the manual page's title line does not name lotto-setup $version: $title"; exit 1 ;;
esac

# Every picture the installed README shows is installed beside it.
for picture in $(grep -o '](doc/[^)]*)' README.md | tr -d '()]'); do
  [ -e "/usr/share/doc/lotto-setup/$picture" ] ||
    { echo "package: the README shows $picture, which is not installed"; exit 1; }
done

echo "--- dpkg -r"
trap - EXIT
dpkg -r lotto-setup
if dpkg-query -W -f '${Status}' lotto-setup 2>/dev/null | grep -q installed || [ -e /usr/bin/lotto-setup ] ||
   [ -e /usr/share/man/man1/lotto-setup.1.gz ] || [ -e /usr/share/doc/lotto-setup ]; then
  echo "package: dpkg -r left lotto-setup behind"; exit 1
fi
echo "package: built, lintian-clean, installed, run and removed"
