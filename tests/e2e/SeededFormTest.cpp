// The form with --seed and -C in a real terminal: the same answers typed into the form and given
// as options, with the same seed, give the same files byte for byte, and -C sends them into the
// directory it names while the form looks as always.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormDriver.h"
#include "GoldenFiles.h"
#include "ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace formdriver {
namespace {

using SeededForm = FormTest;

TEST_F(SeededForm, TheFormAndTheOptionsGiveTheSameFilesForTheSameSeed) {
  const ScratchDirectory typedInto("lotto-seeded");
  const ScratchDirectory givenInto("lotto-seeded");
  const std::string typed = typedInto.String();
  const std::string given = givenInto.String();

  TmuxOptions options;
  options.command = {LOTTO_SETUP_PATH, "--seed", "42", "-C", typed};
  const TmuxSession& session = Start(options);
  // The answers of the six-pick golden set, typed as a user would.
  ASSERT_TRUE(Answer({"new york", "49", "6", "yes", "3"}));
  ASSERT_TRUE(Confirm("y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_TRUE(DataFileNames().empty()) << "the files went into the directory named";

  std::vector<std::string> argv = {LOTTO_SETUP_PATH, "-C", given};
  argv.insert(argv.end(), golden::kSixPicks.begin(), golden::kSixPicks.end());
  ProcessOptions run;
  run.withoutTerminal = true;
  const ProcessResult result = RunProcess(argv, run);
  EXPECT_EQ(result.exitStatus, 0) << result.err;

  EXPECT_TRUE(golden::SameFiles(typed, given));
  EXPECT_TRUE(golden::SameFiles(typed, golden::Directory("six-picks")));
}

TEST_F(SeededForm, ADirectoryThatCannotBeEnteredStopsTheRunBeforeAnythingIsShown) {
  struct Case {
    const char* why;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  };
  const Case cases[] = {
      {"the form", {}},
      {"the plain dialogue", {{"TERM", "dumb"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TmuxOptions options;
    options.command = {LOTTO_SETUP_PATH, "-C", "nowhere"};
    options.environment = c.environment;
    options.outputOnTerminal = true;
    const TmuxSession& session = Start(options);
    ASSERT_TRUE(WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 2);
    EXPECT_EQ(session.Stderr(), "lotto-setup: -C: \"nowhere\": No such file or directory\n");
    EXPECT_EQ(Recording().Bytes(), "");
    EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
    EXPECT_TRUE(DataFileNames().empty());
  }
}

}  // namespace
}  // namespace formdriver
