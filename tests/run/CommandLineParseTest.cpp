// Reading the command line.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "run/CommandLine.h"

namespace {

struct ParseCase {
  std::vector<std::string_view> arguments;
  CommandLineAction action;
};

TEST(ParseCommandLine, KnowsOnlyHelpAndVersionAlone) {
  const ParseCase cases[] = {
      {{}, CommandLineAction::kRun},
      {{"--help"}, CommandLineAction::kHelp},
      {{"--version"}, CommandLineAction::kVersion},
      {{"--HELP"}, CommandLineAction::kMisuse},
      {{"-h"}, CommandLineAction::kMisuse},
      {{"--help="}, CommandLineAction::kMisuse},
      {{"--"}, CommandLineAction::kMisuse},
      {{""}, CommandLineAction::kMisuse},
      {{"OHIO"}, CommandLineAction::kMisuse},
      {{"--help", "--help"}, CommandLineAction::kMisuse},
      {{"--version", "--help"}, CommandLineAction::kMisuse},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments), c.action)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
}

TEST(UsageText, EndsItsLastLine) {
  const std::string usage = UsageText();
  ASSERT_FALSE(usage.empty());
  EXPECT_EQ(usage.back(), '\n');
  EXPECT_EQ(usage.rfind("Usage: lotto-setup", 0), 0u);
}

TEST(VersionText, IsTheNameAndTheVersion) {
  EXPECT_EQ(VersionText(), "lotto-setup " LOTTO_VERSION "\n");
}

}  // namespace
