#!/usr/bin/env bash
# The Debian package: made by CPack twice, from the sources here and from a copy of them in
# another directory, and the two files compared byte for byte; clean under lintian (anything it
# says, down to pedantic and informational tags, fails unless overridden in the package); its
# manual page clean under man and mandoc; then installed with dpkg on this machine, the program,
# its manual page and its bash completion used from the install, and removed again so that the
# machine is left as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --workflow --preset package
version="$(sed -n '1s/^lotto-setup (\([^)]*\)).*/\1/p' package/changelog)"
name="lotto-setup_${version}_$(dpkg --print-architecture).deb"
deb="build/package/$name"
[ -f "$deb" ] || { echo "package: $deb was not made"; ls build/package/*.deb; exit 1; }

# The second build: the same files (tracked and new, as git sees them) in a directory of another
# name and depth, given the date the first build took from git, as a builder without git would.
echo "--- the package again, from a copy of the sources elsewhere"
copy="$(mktemp -d /tmp/lotto-setup-reproduce.XXXXXX)"
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard | xargs -0 -I{} cp --parents -- {} "$copy/" 2>/dev/null ||
  { echo "package: the sources could not be copied to $copy"; exit 1; }
(
  cd "$copy"
  SOURCE_DATE_EPOCH="$(git -C "$OLDPWD" log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
  cmake --preset package -B "$copy/elsewhere/build" >/dev/null
  cmake --build "$copy/elsewhere/build" >/dev/null
  cd "$copy/elsewhere/build" && cpack -G DEB >/dev/null
)
if ! cmp "$deb" "$copy/elsewhere/build/$name"; then
  echo "package: two builds of the same sources differ"
  command -v diffoscope >/dev/null && diffoscope "$deb" "$copy/elsewhere/build/$name" | head -50
  exit 1
fi
echo "package: two builds in different directories are identical ($(sha256sum <"$deb" | cut -c1-16))"

echo "--- lintian --pedantic --display-info $deb"
said="$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1 |
  grep -v '^running with root privileges is not recommended!$' || true)"
if [ -n "$said" ]; then
  echo "$said"
  echo "package: lintian reports tags that are not overridden"; exit 1
fi
echo "lintian: nothing reported but the overridden tags"

echo "--- the manual page under man --warnings and mandoc -T lint"
page_source="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/lotto-setup.1.gz | zcat)"
warned="$(printf '%s\n' "$page_source" | MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)"
[ -z "$warned" ] || { echo "$warned"; echo "package: man --warnings complains"; exit 1; }
# Long source lines (mandoc's STYLE level) are the page's wrapping, not faults of the page.
linted="$(printf '%s\n' "$page_source" | mandoc -T lint -W warning 2>&1 || true)"
[ -z "$linted" ] || { echo "$linted"; echo "package: mandoc -T lint complains"; exit 1; }
echo "manual page: man and mandoc have nothing to say"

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
trap 'rm -rf "$copy"; dpkg -r lotto-setup >/dev/null 2>&1 || true' EXIT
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
# The page's title line is made from the project's version: it must name the one the program
# says it is.
title="$(zcat "$page" | grep -m1 '^\.TH')"
case "$title" in
  *"\"lotto-setup $version\""*) ;;
  *) echo "package: the manual page's title line does not name lotto-setup $version: $title"; exit 1 ;;
esac

# The completion, as an interactive bash with bash-completion finds it: loaded on demand from
# /usr/share/bash-completion/completions when the program's name is first completed.
completion=/usr/share/bash-completion/completions/lotto-setup
[ -f "$completion" ] || { echo "package: $completion is not installed"; exit 1; }
shown="$(HOME="$copy" bash -ic '
  [ -r /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
  complete -p lotto-setup 2>/dev/null || { _completion_loader lotto-setup; complete -p lotto-setup; }' 2>/dev/null)"
echo "bash -ic 'complete -p lotto-setup': $shown"
[ "$shown" = "complete -F _lotto_setup lotto-setup" ] ||
  { echo "package: bash does not complete lotto-setup with the installed completion"; exit 1; }

echo "--- dpkg -r"
installed="$(dpkg-query -L lotto-setup | while read -r path; do [ -d "$path" ] || echo "$path"; done)"
trap 'rm -rf "$copy"' EXIT
dpkg -r lotto-setup
left=""
for path in $installed /usr/share/doc/lotto-setup; do
  [ -e "$path" ] && left="$left $path"
done
if dpkg-query -W -f '${Status}' lotto-setup 2>/dev/null | grep -q installed || [ -n "$left" ]; then
  echo "package: dpkg -r left lotto-setup behind:$left"; exit 1
fi
echo "package: reproducible, lintian-clean, installed, run, completed and removed"
