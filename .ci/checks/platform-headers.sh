#!/usr/bin/env bash
# The platform seam: only the platform folders (src/*/posix/, src/*/windows/) touch the operating
# system; the wrappers the console and the file layer share are the system floor's platform
# folders (src/system/posix/, src/system/windows/), so src/text is all portable. Outside them no source file may include an operating system's header, include a
# platform folder's header, or branch on the platform with the preprocessor; each platform's
# realisation is files of its own, chosen by CMake. The tests of the portable code are held to
# the same, so that they build for every platform; the tests of a realisation sit in the
# platform's folder beside them (tests/*/posix/), and the end-to-end tests (tmux, strace, /proc)
# are POSIX's alone.
set -euo pipefail
cd "$(dirname "$0")/../.."

# POSIX and its kin, the terminal libraries, and Windows.
system_headers='unistd\.h|termios\.h|termio\.h|sgtty\.h|fcntl\.h|poll\.h|dirent\.h|signal\.h|csignal'
system_headers+='|pthread\.h|sched\.h|spawn\.h|pwd\.h|grp\.h|dlfcn\.h|libgen\.h|utmpx?\.h|syslog\.h'
system_headers+='|netdb\.h|glob\.h|fnmatch\.h|ftw\.h|aio\.h|semaphore\.h|mqueue\.h|strings\.h'
system_headers+='|pty\.h|util\.h|term\.h|curses\.h|ncurses\.h|termcap\.h'
system_headers+='|(sys|arpa|netinet|linux|asm|bits|mach)/[^>]*'
system_headers+='|windows\.h|win[a-z0-9_]*\.h|[a-z]+api[a-z0-9_]*\.h|io\.h|conio\.h|direct\.h|process\.h'
system_headers+='|shlobj\.h|shellapi\.h|ntstatus\.h|tchar\.h|wchar_t\.h|crtdbg\.h'
platform_macros='_WIN32|_WIN64|WIN32|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__unix__|__unix'
platform_macros+='|__linux__|__linux|__APPLE__|__MACH__|__FreeBSD__|__NetBSD__|__OpenBSD__'
platform_macros+='|_POSIX_VERSION|_POSIX_C_SOURCE|_XOPEN_SOURCE|__gnu_linux__'

portable=$(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' |
  grep -Ev '^(src|tests)/[^/]+/(posix|windows)/|^tests/e2e/' || true)
failed=0
report() {  # what, matches
  if [ -n "$2" ]; then
    echo "platform-headers: $1 outside the platform folders:"
    echo "$2"
    failed=1
  fi
}
# shellcheck disable=SC2086
report "an operating system's header" \
  "$(grep -EnH "^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${system_headers})>" $portable || true)"
# shellcheck disable=SC2086
report "a platform folder's header" \
  "$(grep -EnH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/(posix|windows)/' $portable || true)"
# shellcheck disable=SC2086
report "a branch on the platform" \
  "$(grep -EnH "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*\b(${platform_macros})\b" $portable || true)"
if [ "$failed" -ne 0 ]; then
  echo "Move it into the platform's folder (src/<folder>/posix/ or windows/) behind a port."
  exit 1
fi
echo "platform-headers: $(echo "$portable" | wc -l) portable files touch no operating system"
