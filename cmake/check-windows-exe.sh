#!/bin/sh
# Checks what a Windows user is handed: lotto-setup.exe carries its manifest (long-path aware,
# the supported Windows versions) and its version resource with the project's version, and the
# zip holds the exe, the README and the licence, both as Notepad reads them (a UTF-8 byte-order
# mark, CR LF line ends), the README's title underlined to its length.
#   check-windows-exe.sh OBJDUMP EXE VERSION ZIP
set -eu
objdump=$1 exe=$2 version=$3 zip=$4
fail() { echo "check-windows-exe: $*" >&2; exit 1; }
resources=$("$objdump" -p "$exe" | sed -n '/The .rsrc Resource Directory section/,/^$/p')
# Resource types 16 (RT_VERSION) and 24 (RT_MANIFEST) at the top of the resource tree.
echo "$resources" | grep -q 'Entry: ID: 0x000010,' || fail "$exe has no version resource"
echo "$resources" | grep -q 'Entry: ID: 0x000018,' || fail "$exe has no manifest"
grep -aq '<ws2016:longPathAware>true</ws2016:longPathAware>' "$exe" || fail "not long-path aware"
grep -aq 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$exe" ||
  fail "the manifest does not name Windows 10"
# The version strings are UTF-16.
strings -el "$exe" | grep -qx 'ProductName' || fail "no product name in the version resource"
strings -el "$exe" | grep -qx "$version" || fail "the version resource lacks version $version"
listing=$(unzip -Z1 "$zip") || fail "$zip cannot be read"
[ "$(echo "$listing" | sort | tr '\n' ' ')" = "LICENSE.txt README.txt lotto-setup.exe " ] ||
  fail "$zip holds: $listing"
mark=$(printf '\357\273\277')
texts=$(mktemp -d)
trap 'rm -rf "$texts"' EXIT
for text in README.txt LICENSE.txt; do
  unzip -p "$zip" "$text" > "$texts/$text"
  # Notepad's text: a UTF-8 byte-order mark first, every line ended with CR LF, the last one too.
  [ "$(head -c 3 "$texts/$text")" = "$mark" ] || fail "$text in $zip has no UTF-8 byte-order mark"
  [ "$(tail -c 2 "$texts/$text" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "$text in $zip does not end with CR LF"
  if tr -d '\r' < "$texts/$text" | cmp -s - "$texts/$text" ||
    [ "$(grep -c "$(printf '\r')\$" "$texts/$text")" != "$(wc -l < "$texts/$text")" ]; then
    fail "$text in $zip has a line not ended with CR LF"
  fi
done
sed "1s/^$mark//" "$texts/LICENSE.txt" | grep -q '^MIT License' || fail "the licence in $zip is not MIT's"
title=$(sed -n "1s/^$mark//; 1s/\r\$//p" "$texts/README.txt")
underline=$(sed -n '2s/\r$//p' "$texts/README.txt")
[ "$title" = "lotto-setup $version for Windows" ] || fail "README is not $version's: $title"
[ "$underline" = "$(echo "$title" | tr -c '\n' '=')" ] ||
  fail "the README's title is underlined with \"$underline\""
echo "check-windows-exe: $exe and $zip are complete"
