#!/usr/bin/env bash
# The Debian package, built as Debian builds it (dpkg-buildpackage, debhelper, debian/): built
# twice, here with its tests under umask 022 and from a copy of the sources in another directory
# without them under umask 077, and the two compared byte for byte; clean under lintian (anything
# it says, down to pedantic and informational tags, fails but the two tags decided for the
# maintainer's missing address); the hardening dpkg-buildflags gives present; no test switch in
# the program; the installed README's links all holding; its manual page clean under man and
# mandoc; then installed with dpkg on this machine, the program, its manual page and its bash
# completion used from the install, its autopkgtest run (the null runner, this machine), and
# removed again so that the machine is left as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg --print-architecture)"
debs=("lotto-setup_${version}_${arch}.deb" "lotto-setup-dbgsym_${version}_${arch}.deb")
deb="build/package/${debs[0]}"
# The sources of the second build, copied before the first starts: the same files (tracked and
# new, as git sees them), for a directory of another name and depth, without git.
copy="$(mktemp -d /tmp/lotto-setup-reproduce.XXXXXX)"
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/elsewhere/sources"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  xargs -0 cp -P --parents -t "$copy/elsewhere/sources" --

(umask 022 && cmake --workflow --preset package)
[ -f "$deb" ] || { echo "package: $deb was not made"; ls build/package/; exit 1; }

# The second build, under another umask and without the tests.
echo "--- the package again, from a copy of the sources elsewhere, umask 077, nocheck"
(
  umask 077
  DEB_BUILD_OPTIONS=nocheck bash package/build-deb.sh "$copy/elsewhere/sources" "$copy/out" \
    -Pnocheck >"$copy/build.log" 2>&1 || { tail -40 "$copy/build.log"; exit 1; }
)
for name in "${debs[@]}"; do
  if ! cmp "build/package/$name" "$copy/out/$name"; then
    echo "package: two builds of the same sources differ: $name"
    command -v diffoscope >/dev/null && diffoscope "build/package/$name" "$copy/out/$name" | head -50
    exit 1
  fi
done
echo "package: two builds in different directories and umasks are identical" \
     "($(sha256sum <"$deb" | cut -c1-16))"

# The package carries the overrides for the two tags; the -dbgsym package and the .changes, which
# debhelper and dpkg make and which can carry none, name the same Maintainer and changelog
# trailer, so the same two tags are set aside there by name and nothing else.
echo "--- lintian --pedantic --display-info"
decided=malformed-contact,bogus-mail-host-in-debian-changelog
said="$(
  lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1
  lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
    --suppress-tags "$decided" "build/package/lotto-setup_${version}_${arch}.changes" 2>&1
)" || true
said="$(printf '%s\n' "$said" | grep -v '^running with root privileges is not recommended!$' || true)"
if [ -n "$said" ]; then
  echo "$said"
  echo "package: lintian reports tags that are not overridden"; exit 1
fi
echo "lintian: nothing reported but the two decided tags"

unpacked="$copy/unpacked"
dpkg-deb -x "$deb" "$unpacked"
echo "--- hardening-check usr/bin/lotto-setup"
# Control-flow protection is not among the features Debian 12's dpkg-buildflags turns on
# (Debian 13's does, with stack clash protection, which hardening-check reports as unknown where
# no frame is large enough to need it); every other one must be there.
hardening-check --nocfprotection "$unpacked/usr/bin/lotto-setup"
echo "--- no test switch in usr/bin/lotto-setup"
cmake -DPROGRAM="$unpacked/usr/bin/lotto-setup" -P tests/NoTestSwitch.cmake

echo "--- the installed README's links"
docs="$unpacked/usr/share/doc/lotto-setup"
broken=""
while IFS= read -r target; do
  case "$target" in
    http://* | https://* | mailto:* | '#'*) continue ;;
  esac
  [ -e "$docs/${target%%#*}" ] || broken="$broken $target"
done < <(zcat "$docs/README.md.gz" | grep -o '\]([^)]*)' | sed 's/^](\(.*\))$/\1/')
[ -z "$broken" ] || { echo "package: the installed README links to what is not installed:$broken"; exit 1; }
if zcat "$docs/README.md.gz" | grep -q 'source tree -->'; then
  echo "package: the installed README still holds a source tree block"; exit 1
fi
echo "README: every link holds in /usr/share/doc/lotto-setup"

echo "--- the manual page under man --warnings and mandoc -T lint"
page_source="$(zcat "$unpacked/usr/share/man/man1/lotto-setup.1.gz")"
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
title="$(zcat "$page" | grep '^\.TH')"
case "$title" in
  *"\"lotto-setup $version\""*) ;;
  *) echo "package: the manual page's title line does not name lotto-setup $version: $title"; exit 1 ;;
esac

# The completion, as an interactive bash with bash-completion finds it: loaded on demand from
# /usr/share/bash-completion/completions when the program's name is first completed.
completion=/usr/share/bash-completion/completions/lotto-setup
[ -f "$completion" ] || { echo "package: $completion is not installed"; exit 1; }
[ -r /usr/share/bash-completion/bash_completion ] ||
  { echo "package: bash-completion is not installed here (apt-get install bash-completion)"; exit 1; }
shown="$(HOME="$copy" bash -ic '
  . /usr/share/bash-completion/bash_completion
  complete -p lotto-setup 2>/dev/null || { _completion_loader lotto-setup; complete -p lotto-setup; }' 2>/dev/null)" || true
echo "bash -ic 'complete -p lotto-setup': $shown"
[ "$shown" = "complete -F _lotto_setup lotto-setup" ] ||
  { echo "package: bash does not complete lotto-setup with the installed completion"; exit 1; }

# The package's own test (debian/tests) against the installed program, on this machine.
echo "--- autopkgtest (null runner)"
autopkgtest --no-built-binaries "$deb" ./ -- null >"$copy/autopkgtest.log" 2>&1 ||
  { cat "$copy/autopkgtest.log"; echo "package: the autopkgtest failed"; exit 1; }
grep -m1 -E '^golden-files +' "$copy/autopkgtest.log"

echo "--- dpkg -r"
installed="$(dpkg-query -L lotto-setup | while read -r path; do [ -d "$path" ] || echo "$path"; done)"
trap 'rm -rf "$copy"' EXIT
dpkg --purge lotto-setup
left=""
for path in $installed /usr/share/doc/lotto-setup; do
  [ -e "$path" ] && left="$left $path"
done
if dpkg-query -W -f '${Status}' lotto-setup 2>/dev/null | grep -q installed || [ -n "$left" ]; then
  echo "package: dpkg --purge left lotto-setup behind:$left"; exit 1
fi
echo "package: reproducible, lintian-clean, hardened, installed, run, tested, completed and removed"
