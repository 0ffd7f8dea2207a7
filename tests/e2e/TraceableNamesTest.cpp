// The numbers in a run's temporary names: lotto-setup, the program that is installed, draws them
// from the system's random source whatever its environment says (the test switch of old
// included), and only the trace tests' own program, lotto-setup-traceable, names them by the
// process number. strace shows the names each one creates.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "OldFileSet.h"
#include "ProcessRun.h"
#include "TraceAttachment.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"
#include "support/posix/ProcessNumberNames.h"

namespace {

struct NamesCase {
  const char* name;
  const char* program;
  bool namedByProcess;
};

void PrintTo(const NamesCase& row, std::ostream* out) {
  *out << row.name;
}

class TemporaryNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(TemporaryNames, CarryTheProcessNumberOnlyInTheTracesOwnProgram) {
  const NamesCase& row = GetParam();
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const ScratchDirectory scratch("lotto-names");
  const std::string log = scratch.String() + "/trace";
  ProcessOptions options;
  options.directory = scratch.String();
  options.withoutTerminal = true;
  // A leak checker cannot run in a traced process: under the sanitizers it would end the run
  // with 1. The names are what is looked at.
  options.environment = {{"LOTTO_SETUP_NAMES_BY_PROCESS", "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  // The inner sh writes its pid and becomes the program, so the pid is the program's.
  std::vector<std::string> argv = {"strace",    "-qq",    "-o",
                                   log,         "-e",     "trace=openat",
                                   "sh",        "-c",     R"(echo $$ > pid && exec "$0" "$@")",
                                   row.program, "--seed", "7"};
  const std::vector<std::string> answers = questiontable::AnswerOptions(questiontable::kOhioSet);
  argv.insert(argv.end(), answers.begin(), answers.end());
  const ProcessResult result = RunProcess(argv, options);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const std::string pidText = WholeFile(scratch.String() + "/pid");
  ASSERT_FALSE(pidText.empty());
  const auto pid = static_cast<pid_t>(std::stol(pidText));

  const std::regex temporary(R"(\.lotto-setup-tmp\.[A-Z0-9]+\.[A-Z]{3}\.([0-9]+))");
  std::set<std::uint64_t> numbers;
  const std::string trace = WholeFile(log);
  for (auto it = std::sregex_iterator(trace.begin(), trace.end(), temporary);
       it != std::sregex_iterator(); ++it) {
    numbers.insert(std::stoull((*it)[1].str()));
  }
  ASSERT_FALSE(numbers.empty()) << trace;
  for (const std::uint64_t number : numbers) {
    bool traceable = false;
    for (std::uint64_t attempt = 0; attempt < 16; ++attempt) {
      traceable = traceable || number == TraceableNumber(pid, attempt);
    }
    EXPECT_EQ(traceable, row.namedByProcess) << "pid " << pid << ", name number " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, TemporaryNames,
                         ::testing::Values(NamesCase{"Installed", LOTTO_SETUP_PATH, false},
                                           NamesCase{"Traceable", LOTTO_SETUP_TRACEABLE_PATH,
                                                     true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
