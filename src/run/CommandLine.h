// The command line: the program takes no arguments of its own beyond --help and --version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class CommandLineAction {
  kRun,      // no arguments: run the form
  kHelp,     // --help: the usage on standard output, status 0
  kVersion,  // --version: the version on standard output, status 0
  kMisuse,   // anything else: the usage on standard error, status 2
};

// What the arguments (without the program's name) ask for.
[[nodiscard]] CommandLineAction ParseCommandLine(const std::vector<std::string_view>& arguments);

// The usage text, several lines ending in a line end.
[[nodiscard]] std::string UsageText();
// "lotto-setup " and the version, with a line end.
[[nodiscard]] std::string VersionText();
