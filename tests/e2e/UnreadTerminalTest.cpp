// A termination signal while the terminal reads none of the program's output: the program sits in a
// write that cannot go on, and must still end at once, its line settings restored. The
// program runs on a pseudo-terminal whose output the test stops reading after the first
// prompt; resizing the window makes it paint the whole screen again and again until the
// terminal's buffer is full.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>

#include "ProcessWatch.h"
#include "TmuxSession.h"
#include "support/QuestionTable.h"
#include "support/ScratchDirectory.h"
#include "support/posix/PtyProgram.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kEndDeadline = 1000ms;

struct UnreadRow {
  const char* name;
  int signal;
  int status;  // as the shell reports it
};

// Shown in test listings as its name.
void PrintTo(const UnreadRow& row, std::ostream* out) {
  *out << row.name;
}

class UnreadTerminal : public ::testing::TestWithParam<UnreadRow> {};

TEST_P(UnreadTerminal, ATerminationSignalEndsTheRunAtOnceAndRestoresTheSettings) {
  const UnreadRow& row = GetParam();
  const ScratchDirectory work("lotto-unread");
  // Without background colour erase every cell is painted: the most bytes a repaint can take.
  PtyOptions options;
  options.command = {LOTTO_SETUP_PATH};
  options.environment = {{"TERM", "tmux-256color"}};
  options.directory = work.String();
  PtyProgram program(options);
  ASSERT_TRUE(program.ReadUntil(questiontable::PromptWords(0))) << program.Output();

  // Each resize is painted in full; the program then waits for keys again, until a write of a
  // repaint finds the terminal's buffer full.
  bool blocked = false;
  for (int resize = 0; resize < 2000 && !blocked; ++resize) {
    program.Resize(80, 24 + resize % 2);
    std::optional<long> call;
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      call = BlockedInSyscall(program.Pid());
      return call == SYS_write || call == SYS_poll || call == SYS_ppoll;
    })) << "neither waiting nor writing";
    blocked = call == SYS_write;
  }
  ASSERT_TRUE(blocked) << "the terminal's buffer never filled";

  ::kill(program.Pid(), row.signal);
  const auto sent = std::chrono::steady_clock::now();
  const std::optional<int> status = program.WaitForExit(kEndDeadline + 2000ms);
  const auto took = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(status.has_value()) << "still alive, held by the unread terminal";
  EXPECT_LE(took, kEndDeadline);
  EXPECT_EQ(*status, row.status) << program.Stderr();
  EXPECT_TRUE(SameSettings(program.Settings(), program.SettingsBefore()));
}

INSTANTIATE_TEST_SUITE_P(Signals, UnreadTerminal,
                         ::testing::Values(UnreadRow{"Sigterm", SIGTERM, 128 + SIGTERM},
                                           UnreadRow{"Sighup", SIGHUP, 128 + SIGHUP},
                                           UnreadRow{"Sigint", SIGINT, 128 + SIGINT}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
