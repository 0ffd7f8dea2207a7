// The texts --help and --version show, and the one line that points a bad command line to
// --help. The usage's lines for the answers and its counts of them come from the question table
// (form/Questions.h), so a question added there is in the usage too.
#pragma once

#include <string>
#include <string_view>

// What the usage and version texts say that differs between the platforms: a POSIX user reads
// of /srv/lotto and of the licence in /usr/share/doc, a Windows user of C:\LOTTO, of /? and of
// the LICENSE.txt the zip holds. The running platform's are PlatformHelpWords() (RunPort.h).
struct HelpWords {
  std::string_view helpSpellings;     // the usage line's ways to ask for help
  std::string_view directoryExample;  // a folder -C may name
  // What else asks for the plain dialogue, to the end of its last line (with its line end).
  std::string_view plainDefault;
  std::string_view licence;  // where the licence can be read
};
extern const HelpWords kPosixHelpWords;
extern const HelpWords kWindowsHelpWords;

// The usage text, several lines ending in a line end, none wider than 80 columns.
[[nodiscard]] std::string UsageText(const HelpWords& words);
// The one line that follows a complaint and points to --help, with a line end.
[[nodiscard]] std::string UsageHint();
// "lotto-setup " and the version, then the copyright and the licence, as GNU programs show
// them; each line with a line end.
[[nodiscard]] std::string VersionText(const HelpWords& words);
