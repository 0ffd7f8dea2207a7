// The command line, run without a terminal: --help and --version answer on standard output,
// anything else is refused with the usage on standard error, and none of them shows a screen
// or writes a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessRun.h"
#include "TerminalTest.h"
#include "support/ScratchDirectory.h"

namespace {

// Each test runs the program in a scratch directory of its own, so whatever FilesIn finds there
// afterwards was written by the program.
class CommandLineTest : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {LOTTO_SETUP_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessOptions options;
    options.directory = scratch_.String();
    options.environment = {{"TERM", "xterm"}};
    options.withoutTerminal = true;
    return RunProcess(argv, options);
  }

  // Members are initialised in the order they are declared, so scratch_ must stay above
  // directory_, which is made from it.
  ScratchDirectory scratch_{"lotto-cli"};
  const std::string directory_ = scratch_.String();
};

TEST_F(CommandLineTest, HelpNamesEveryDataFileOnStandardOutput) {
  const ProcessResult result = Run({"--help"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "");
  // The last entry is no file name but a phrase the help must also contain.
  for (const char* name : {"LOTTO.SET", "LOTTO.DEF", "LOTTO.LST", "DEFAULT.LOT", "TICKET1.LOT",
                           "TICKET2.LOT", "WHEEL.LST", "current directory"}) {
    EXPECT_NE(result.out.find(name), std::string::npos) << name;
  }
  EXPECT_TRUE(FilesIn(directory_).empty());
}

TEST_F(CommandLineTest, VersionNamesTheVersionThenTheCopyrightAndTheLicence) {
  const ProcessResult result = Run({"--version"});
  EXPECT_EQ(result.exitStatus, 0);
  // LOTTO_VERSION is joined to its neighbours as adjacent string literals, so it must be defined
  // as a quoted string.
  EXPECT_TRUE(result.out.starts_with("lotto-setup " LOTTO_VERSION "\nCopyright (C) 2026 "))
      << result.out;
  EXPECT_NE(result.out.find("\nLicense: MIT "), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with('\n'));
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(FilesIn(directory_).empty());
}

TEST_F(CommandLineTest, ShortFormsAndAbbreviationsAnswerAsTheLongOptions) {
  // The long options' own output is the expected text, so these cases check only that the other
  // spellings give the same bytes; the two tests above check what it says.
  const std::string usage = Run({"--help"}).out;
  const std::string version = Run({"--version"}).out;
  // The first of the two options reached decides, and what follows it is not looked at: -hV gives
  // the usage and -Vh the version, and --bogus after --version does no harm.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-h"}, usage},
      {{"--he"}, usage},
      {{"-V"}, version},
      {{"--vers"}, version},
      {{"--version", "--"}, version},
      // Anywhere on the command line, bundled too, as GNU programs take them.
      {{"-C", "somewhere", "--help"}, usage},
      {{"--plain", "--seed", "4", "-h"}, usage},
      {{"--state", "ohio", "--version", "--bogus"}, version},
      {{"-hV"}, usage},
      {{"-Vh"}, version},
      {{"--help", "--version"}, usage}};
  for (const auto& [arguments, out] : cases) {
    SCOPED_TRACE(arguments.front());
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CommandLineTest, AnAnswerThatCannotBeWrittenSaysSoAndFails) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // Every write to /dev/full fails as if the disk were full. The redirection needs a shell,
    // hence sh -c and the quoted path, and standard error stays apart for the checks below.
    const ProcessResult result =
        RunProcess({"sh", "-c", ShellQuoted(LOTTO_SETUP_PATH) + " " + option + " >/dev/full"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(CountLines(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
  }
}

TEST_F(CommandLineTest, AnyOtherArgumentIsRefusedWithTheUsage) {
  // The first fault reached decides here too, so --help after --bogus, or --version after the
  // value 56, does not rescue the line. --s is refused because it could be --state or --seed,
  // whereas --he above fits one option alone. After -- the -h is a plain argument, refused like
  // LOTTO.SET or the empty string.
  const std::vector<std::vector<std::string>> refused = {
      {"--bogus"},           {"-x"},  {"--s"},
      {"LOTTO.SET"},         {""},    {"--", "-h"},
      {"--bogus", "--help"}, {"-xh"}, {"--numbers", "56", "--version"},
      {"x", "--version"}};
  for (const auto& arguments : refused) {
    SCOPED_TRACE(arguments.front());
    const ProcessResult result = Run(arguments);
    // Status 2 is for a command line that is refused; an answer that cannot be written and a
    // missing terminal both end with 1.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Usage: lotto-setup"), std::string::npos);
    EXPECT_TRUE(FilesIn(directory_).empty());
  }
}

TEST_F(CommandLineTest, WithoutAControllingTerminalItSaysSoInOneLine) {
  // No arguments at all is a valid command line that asks for the screen, so the failure is the
  // missing terminal, not the usage.
  const ProcessResult result = Run({});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  // With a single line allowed, all the phrases looked for below have to stand in that one
  // message.
  EXPECT_EQ(CountLines(result.err), 1) << result.err;
  // It says what is missing and names the ways that work without a terminal.
  for (const char* words :
       {"there is no terminal", "/dev/tty", "ssh -t", "--plain", "answer options"}) {
    EXPECT_NE(result.err.find(words), std::string::npos) << words << " in " << result.err;
  }
  EXPECT_TRUE(FilesIn(directory_).empty());
}

}  // namespace
