// The bash completion, sourced into a bash of its own as bash-completion would load it: the
// completion function it registers, what a completion call offers for the options and their
// values, that it knows every option the program's --help lists, and what Tab leaves on the
// line of an interactive bash in a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "TerminalTest.h"
#include "TmuxSession.h"
#include "support/ScratchDirectory.h"

namespace {

const std::string kCompletion = LOTTO_TESTS_DIR "/../completion/lotto-setup.bash";

// Runs `script` in bash after sourcing the completion, in `directory`.
ProcessResult InBash(const std::string& script, const std::string& directory = {}) {
  ProcessOptions options;
  options.directory = directory;
  options.withoutTerminal = true;
  return RunProcess(
      {"bash", "--norc", "--noprofile", "-c", "source " + ShellQuoted(kCompletion) + "\n" + script},
      options);
}

// What completing at the end of `line` offers, as bash would call the function: the line
// split into words at blanks and at "=", which COMP_WORDBREAKS holds by default; right after
// an "=" the word being completed is the "=" itself, as bash has it.
std::set<std::string> Offered(const std::string& line, const std::string& directory = {}) {
  const std::string script = "line=" + ShellQuoted(line) +
                             "\n"
                             "COMP_LINE=$line; COMP_POINT=${#line}\n"
                             "COMP_WORDS=()\n"
                             "rest=$line\n"
                             "while [[ $rest =~ ^[[:space:]]*([^[:space:]=]+|=)(.*)$ ]]; do\n"
                             "  COMP_WORDS+=(\"${BASH_REMATCH[1]}\"); rest=${BASH_REMATCH[2]}\n"
                             "done\n"
                             "[[ $line == *[[:space:]] ]] && COMP_WORDS+=('')\n"
                             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                             "COMPREPLY=()\n"
                             "_lotto_setup\n"
                             "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const ProcessResult result = InBash(script, directory);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::set<std::string> offered;
  std::istringstream lines(result.out);
  for (std::string entry; std::getline(lines, entry);) {
    if (!entry.empty()) offered.insert(entry);
  }
  return offered;
}

TEST(Completion, IsRegisteredForTheProgram) {
  const ProcessResult result = InBash("complete -p lotto-setup");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "complete -F _lotto_setup lotto-setup\n");
}

TEST(Completion, OffersTheOptionsAndTheValuesThatAreFew) {
  using Set = std::set<std::string>;
  const Set everyOption = {"--help",  "-h",          "--version", "-V",      "--plain", "--form",
                           "--check", "--state",     "--numbers", "--picks", "--bonus", "--hits",
                           "-C",      "--directory", "--seed",    "--"};
  struct Case {
    const char* line;
    Set offered;
  };
  const std::vector<Case> cases = {
      {"lotto-setup ", everyOption},
      {"lotto-setup --p", {"--plain", "--picks"}},
      {"lotto-setup --c", {"--check"}},
      {"lotto-setup --picks ", {"5", "6", "7"}},
      {"lotto-setup --picks=", {"5", "6", "7"}},
      {"lotto-setup --picks 1", {}},
      {"lotto-setup --bonus ", {"Y", "N", "yes", "no"}},
      {"lotto-setup --bonus=N", {"N"}},
      {"lotto-setup --bonus y", {"yes"}},
      {"lotto-setup --bonus=n", {"no"}},
      {"lotto-setup --hits ", {"2", "3", "4"}},
      {"lotto-setup --hits 3", {"3"}},
      // Free answers: nothing to offer, and no option in their place.
      {"lotto-setup --state ", {}},
      {"lotto-setup --numbers ", {}},
      {"lotto-setup --seed ", {}},
      // Each option may be given once, so one already there is not offered again.
      {"lotto-setup --hits 3 --h", {}},
      {"lotto-setup --picks=6 --p", {}},
      {"lotto-setup --f", {"--form"}},
      {"lotto-setup -C /tmp --d", {}},
      {"lotto-setup --directory=/tmp -", Set{"--plain", "--form", "--check", "--state", "--numbers",
                                             "--picks", "--bonus", "--hits", "--seed", "--"}},
      // --plain and --form ask the answers themselves, and exclude each other; --help and
      // --version take nothing else.
      {"lotto-setup --plain --", {"--seed", "--directory", "--"}},
      {"lotto-setup --plain --f", {}},
      {"lotto-setup --form --p", {}},
      {"lotto-setup --state ohio --p", {"--picks"}},
      {"lotto-setup --seed 1 -", Set{"--plain", "--form", "--state", "--numbers", "--picks",
                                     "--bonus", "--hits", "-C", "--directory", "--"}},
      {"lotto-setup --help ", {}},
      {"lotto-setup -V -", {}},
      // A look takes nothing that says how to write or how to ask, and is not offered beside it.
      {"lotto-setup --check -", Set{"-C", "--directory", "--"}},
      {"lotto-setup --seed 4 --c", {}},
      {"lotto-setup --hits=3 --c", {}},
      {"lotto-setup --plain --c", {}},
      {"lotto-setup -C /tmp --c", {"--check"}},
      // After -- the options have ended.
      {"lotto-setup --plain -- ", {}},
      {"lotto-setup -- -", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Offered(c.line), c.offered) << c.line;
  }
}

TEST(Completion, OffersDirectoriesAloneForTheDirectory) {
  ScratchDirectory scratch("lotto-completion");
  std::filesystem::create_directory(scratch.Path() / "srv");
  std::filesystem::create_directory(scratch.Path() / "spool");
  std::filesystem::create_directory(scratch.Path() / "other");
  { std::ofstream(scratch.Path() / "settings") << "not a directory\n"; }
  const std::string here = scratch.String();
  EXPECT_EQ(Offered("lotto-setup -C s", here), (std::set<std::string>{"srv", "spool"}));
  EXPECT_EQ(Offered("lotto-setup --directory s", here), (std::set<std::string>{"srv", "spool"}));
  EXPECT_EQ(Offered("lotto-setup --directory=s", here), (std::set<std::string>{"srv", "spool"}));
  EXPECT_EQ(Offered("lotto-setup -C o", here), (std::set<std::string>{"other"}));
}

// The options --help lists, every one of them offered: a new option without its completion
// shows here.
TEST(Completion, KnowsEveryOptionTheHelpLists) {
  const ProcessResult help = RunProcess({LOTTO_SETUP_PATH, "--help"});
  ASSERT_EQ(help.exitStatus, 0);
  const std::regex optionLine(R"(^  (-[A-Za-z]|--[a-z-]+)(, (--[a-z-]+))?)");
  std::set<std::string> listed;
  std::istringstream lines(help.out);
  for (std::string entry; std::getline(lines, entry);) {
    std::smatch match;
    if (!std::regex_search(entry, match, optionLine)) continue;
    listed.insert(match[1]);
    if (match[3].matched) listed.insert(match[3]);
  }
  ASSERT_GE(listed.size(), 10U) << help.out;
  const std::set<std::string> offered = Offered("lotto-setup -");
  for (const std::string& option : listed) {
    EXPECT_TRUE(offered.contains(option)) << option;
  }
}

// Tab in an interactive bash in a terminal, the line then as the user sees it: bash's own word
// splitting at "=" and readline's replacement of the word, which a call of the function alone
// does not show.
struct TabCase {
  const char* name;
  const char* typed;
  const char* line;  // the line after one Tab
};

void PrintTo(const TabCase& row, std::ostream* out) {
  *out << row.name;
}

class CompletionTab : public TerminalTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(CompletionTab, LeavesTheLineAsTheProgramWouldTakeIt) {
  const TabCase& row = GetParam();
  TmuxOptions options;
  options.command = {"sh", "-c", "exec bash --norc --noprofile -i 2>&1"};
  options.outputOnTerminal = true;
  options.environment = {{"INPUTRC", "/dev/null"}, {"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
  const TmuxSession& session = Start(options);
  std::filesystem::create_directory(session.WorkDirectory() + "/srv");
  session.SendBytes("source " + ShellQuoted(kCompletion) + "; clear\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(0) == "$"; })) << session.Screen();
  session.SendBytes(std::string(row.typed) + "\t");
  // The pane's rows come without trailing blanks; the cursor tells the space after a word.
  std::string expected = std::string("$ ") + row.line;
  const auto column = static_cast<int>(expected.size());
  while (expected.ends_with(' ')) expected.pop_back();
  EXPECT_TRUE(session.WaitUntil(
      [&] { return session.Row(0) == expected && session.Cursor().column == column; },
      std::chrono::milliseconds(3000)))
      << session.Screen() << "cursor at column " << session.Cursor().column;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CompletionTab,
    ::testing::Values(
        TabCase{"AfterTheEqualsSign", "lotto-setup --picks=", "lotto-setup --picks="},
        TabCase{"AValueAfterTheEqualsSign", "lotto-setup --hits=4", "lotto-setup --hits=4 "},
        TabCase{"ALowerCaseValue", "lotto-setup --bonus y", "lotto-setup --bonus yes "},
        TabCase{"ALowerCaseValueAfterTheEqualsSign", "lotto-setup --bonus=n",
                "lotto-setup --bonus=no "},
        TabCase{"ADirectoryAfterTheEqualsSign", "lotto-setup --directory=sr",
                "lotto-setup --directory=srv/"},
        TabCase{"AnOptionAfterTheAnswers", "lotto-setup --state ohio --pi",
                "lotto-setup --state ohio --picks "}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
