// Signals and terminal events in a real terminal, one table for all of them, each at the third
// question (two answers given), while the data files are being written, or between two of the
// renames that put them in place; every termination signal has a row at the prompt. Whatever the
// event, the terminal's settings come back exactly, the last bytes sent give the colours, the
// cursor and autowrap back, the set of data files is wholly the old one or, once the renames
// began, wholly the new one (each directory starts with an earlier run's files), nothing of the
// run is left, and the program neither spins while it waits or is stopped nor outlives the event
// that ends it by more than a second.
//
// Started as a background job of a shell with job control, the program's first change of the
// terminal's settings raises SIGTTOU, which stops it before it has changed or drawn anything;
// brought to the foreground (fg) it takes the terminal and runs as usual. Continued while still
// in the background it tries again and is stopped again: it never spins on the refusal. Started
// by a shell without job control (`prog &`), it stays in the terminal's foreground group and
// runs as usual, with SIGINT ignored, as the shell left it.
//
// A closed terminal hangs up the pane's shell, the session leader, which here outlives it and
// passes no SIGHUP on (SIGHUP itself has rows of its own): the program learns of the loss from
// the terminal and ends with status 1. SIGTSTP stops the program only where its process group
// is not orphaned, as for a foreground job; in the orphaned group of a program run straight
// under the pane's shell the kernel discards the stop, and the program must take the terminal
// back at once.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "FormDriver.h"
#include "OldFileSet.h"
#include "ProcessWatch.h"
#include "TerminalTest.h"
#include "TraceAttachment.h"
#include "system/posix/TerminationSignals.h"

namespace {

using formdriver::kNewYork;
using namespace std::chrono_literals;

// What the program writes last on every way out that keeps the terminal.
constexpr std::string_view kModesRestored = "\x1b[0m\x1b[?25h\x1b[?7h";

// How long a program that waits is watched for processor time, and how much it may use.
constexpr auto kSpinWindow = 1000ms;
constexpr double kMaxSecondsInWindow = 0.25;

// The temporary of the second data file exists while the program sits in the second fsync.
constexpr auto kFsyncDelay = 3000ms;
constexpr auto kEndDeadline = 1000ms;

enum class Event {
  kSignal,                  // `signal` sent to the program alone
  kCloseTerminal,           // the pane closed (tmux kill-pane): the terminal hangs up
  kKillSession,             // the whole tmux session killed
  kStopThenContinue,        // `signal` (SIGSTOP or SIGTSTP), then SIGCONT
  kStopDiscarded,           // SIGTSTP in an orphaned group: the kernel does not stop it
  kBackgroundJob,           // a background job of a shell with job control, then fg
  kBackgroundContinued,     // the same, continued in the background first, then fg
  kAsyncWithoutJobControl,  // `prog &` of a shell without job control, `signal` sent
  kIgnored,                 // `signal` sent to the program, which ignores it
};

// While the temporaries are written, or between two of the renames that put them in place
// (the signal injected at the fourth rename's entry, the set half new).
enum class Moment { kAtPrompt, kWhileWriting, kBetweenRenames };

struct SignalRow {
  std::string name;
  Event event;
  Moment moment;
  int signal;
  int status;  // as the shell reports it: 128 + n for death by signal n
  bool ends;   // ends before the files are placed; otherwise goes on and writes them
  bool hangupIgnored = false;
  bool ownProcessGroup = false;          // a foreground job, which a stop signal really stops
  const char* ignoredAtStart = nullptr;  // a signal (its name in sh) ignored when it starts
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const SignalRow& row, std::ostream* out) {
  *out << row.name;
}

// The job's pid goes beside the work directory, where the test reads it; `fg` waits for the
// test to say so by a file there.
constexpr const char* kBackgroundJobScript =
    "set -m\n"
    "\"$0\" &\n"
    "echo $! > ../program-pid\n"
    "while [ ! -e ../foreground ]; do sleep 0.05; done\n"
    "fg %1 > /dev/null\n";

constexpr const char* kAsyncScript =
    "\"$0\" &\n"
    "echo $! > ../program-pid\n"
    "wait $!\n";

bool RunsInAScript(Event event) {
  return event == Event::kBackgroundJob || event == Event::kBackgroundContinued ||
         event == Event::kAsyncWithoutJobControl;
}

bool LosesTheTerminal(Event event) {
  return event == Event::kCloseTerminal || event == Event::kKillSession;
}

class SignalTable : public formdriver::FormTest, public ::testing::WithParamInterface<SignalRow> {
 protected:
  [[nodiscard]] std::string SessionDirectory() const {
    return std::filesystem::path(Session().WorkDirectory()).parent_path().string();
  }

  // Watches the program for kSpinWindow: it must stay in `state` and use next to no time.
  static void ExpectWaitsWithoutSpinning(pid_t pid, char state) {
    const std::optional<ProcessSnapshot> before = SnapshotOf(pid);
    ASSERT_TRUE(before.has_value());
    std::this_thread::sleep_for(kSpinWindow);
    const std::optional<ProcessSnapshot> after = SnapshotOf(pid);
    ASSERT_TRUE(after.has_value()) << "the program ended while it should wait";
    EXPECT_EQ(after->state, state);
    EXPECT_LT(after->cpuSeconds - before->cpuSeconds, kMaxSecondsInWindow)
        << "processor time while waiting: it spins";
  }

  static void ExpectEndsWithin(pid_t pid, std::chrono::milliseconds deadline) {
    const auto start = std::chrono::steady_clock::now();
    const bool ended = TmuxSession::WaitUntil([&] { return HasEnded(pid); }, deadline + 2000ms);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(ended) << "still running " << took.count() << " ms after the event";
    EXPECT_LE(took, deadline) << "ended only " << took.count() << " ms after the event";
  }

  // The terminal's settings are the saved ones and the modes were restored.
  void ExpectTerminalRestored(const std::string& settings) const {
    EXPECT_EQ(settings, Session().SttyBefore());
    EXPECT_TRUE(TmuxSession::WaitUntil([&] {
      return Recording().Bytes().ends_with(kModesRestored);
    })) << "last bytes: "
        << ::testing::PrintToString(Recording().Bytes().substr(
               Recording().Bytes().size() - std::min<std::size_t>(Recording().Bytes().size(), 60)));
  }

  // Holds the program in the second fsync of the writing, a temporary there.
  void ConfirmAndHoldInsideTheWriting(pid_t pid, std::unique_ptr<TraceAttachment>& trace) const {
    ASSERT_TRUE(Answer(kNewYork, 2));
    ASSERT_TRUE(WaitForConfirmation());
    trace = std::make_unique<TraceAttachment>(
        pid, TraceAttachment::FileOperationsIn(Session().WorkDirectory(), pid),
        std::vector<std::string>{
            "-e", "trace=fsync", "-e",
            "inject=fsync:delay_enter=" +
                std::to_string(std::chrono::microseconds(kFsyncDelay).count()) + ":when=2"});
    if (!trace->Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace->Log();
    Session().SendBytes("Y\r");
    const std::string second =
        Session().WorkDirectory() + "/.lotto-setup-tmp.LOTTO.DEF." + std::to_string(pid);
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      return std::filesystem::exists(second) && BlockedInSyscall(pid) == SYS_fsync;
    })) << "never held in the second fsync\n"
        << trace->Log();
    EXPECT_EQ(oldfileset::TemporariesIn(Session().WorkDirectory()).size(), 2U);
  }
};

TEST_P(SignalTable, GivesTheTerminalBackAndLosesNoFile) {
  const SignalRow& row = GetParam();
  if (row.moment != Moment::kAtPrompt && !TraceAttachment::Available()) {
    GTEST_SKIP() << "strace is not installed";
  }
  TmuxOptions options;
  options.command = {LOTTO_SETUP_TRACEABLE_PATH};
  options.ignoreHangup = row.hangupIgnored;
  if (row.ignoredAtStart != nullptr) options.ignoredAtStart = {row.ignoredAtStart};
  options.ownProcessGroup = row.ownProcessGroup;
  options.outliveHangup = LosesTheTerminal(row.event) && !row.hangupIgnored;
  if (row.event == Event::kBackgroundJob || row.event == Event::kBackgroundContinued) {
    options.command = {"sh", "-c", kBackgroundJobScript, LOTTO_SETUP_TRACEABLE_PATH};
  } else if (row.event == Event::kAsyncWithoutJobControl) {
    options.command = {"sh", "-c", kAsyncScript, LOTTO_SETUP_TRACEABLE_PATH};
  }
  const TmuxSession& session = Start(options);
  const std::string work = session.WorkDirectory();
  oldfileset::PlantOldFiles(work);

  pid_t pid = -1;
  if (RunsInAScript(row.event)) {
    ASSERT_TRUE(TmuxSession::WaitUntil(
        [&] { return (pid = PidInFile(SessionDirectory() + "/program-pid")) > 0; }));
  } else {
    pid = session.ProgramPid();
  }
  ASSERT_GT(pid, 0);

  if (row.event == Event::kBackgroundJob || row.event == Event::kBackgroundContinued) {
    // Stopped by SIGTTOU at its first change of the settings: nothing changed, nothing drawn.
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid); })) << session.Screen();
    EXPECT_EQ(session.SttyNow(), session.SttyBefore());
    EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
    EXPECT_EQ(Recording().Bytes(), "");
    ExpectWaitsWithoutSpinning(pid, 'T');
    if (row.event == Event::kBackgroundContinued) {
      ::kill(pid, SIGCONT);
      // Still not the terminal's foreground: it tries again and is stopped again.
      ExpectWaitsWithoutSpinning(pid, 'T');
      EXPECT_EQ(session.SttyNow(), session.SttyBefore());
      EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
    }
    formdriver::CreateEmptyFile(SessionDirectory() + "/foreground");
  }

  ASSERT_TRUE(Answer(kNewYork, 0, 2));
  ASSERT_TRUE(WaitForQuestion(2));

  std::unique_ptr<TraceAttachment> trace;
  switch (row.event) {
    case Event::kSignal:
      if (row.moment == Moment::kBetweenRenames) {
        // Deferred while the set goes into place: it takes effect once the set is whole.
        ASSERT_TRUE(Answer(kNewYork, 2));
        ASSERT_TRUE(WaitForConfirmation());
        trace = std::make_unique<TraceAttachment>(
            pid, TraceAttachment::FileOperationsIn(work, pid),
            std::vector<std::string>{"-e", "inject=renameat:signal=" +
                                               std::string(sigabbrev_np(row.signal)) + ":when=4"});
        if (!trace->Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace->Log();
        session.SendBytes("Y\r");
        ExpectEndsWithin(pid, kEndDeadline);
      } else if (row.moment == Moment::kWhileWriting) {
        ConfirmAndHoldInsideTheWriting(pid, trace);
        if (IsSkipped() || HasFatalFailure()) return;
        const std::optional<ProcessSnapshot> held = SnapshotOf(pid);
        ASSERT_TRUE(held.has_value());
        EXPECT_LT(held->cpuSeconds, 0.5);
        ::kill(pid, row.signal);
        // Delivered once the delayed fsync is done.
        ExpectEndsWithin(pid, kFsyncDelay + kEndDeadline);
      } else {
        ExpectWaitsWithoutSpinning(pid, 'S');
        ::kill(pid, row.signal);
        ExpectEndsWithin(pid, kEndDeadline);
      }
      break;
    case Event::kCloseTerminal:
    case Event::kKillSession:
      ExpectWaitsWithoutSpinning(pid, 'S');
      (void)session.Tmux({row.event == Event::kCloseTerminal ? "kill-pane" : "kill-session"});
      ExpectEndsWithin(pid, kEndDeadline);
      break;
    case Event::kStopThenContinue: {
      const std::string raw = session.SttyNow();
      ASSERT_NE(raw, session.SttyBefore());
      ::kill(pid, row.signal);
      ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid); }));
      if (row.signal == SIGSTOP) {
        // Nothing can catch SIGSTOP: the terminal stays as the program had it.
        EXPECT_EQ(session.SttyNow(), raw);
      } else {
        ExpectTerminalRestored(session.SttyNow());
      }
      ExpectWaitsWithoutSpinning(pid, 'T');
      ::kill(pid, SIGCONT);
      ASSERT_TRUE(TmuxSession::WaitUntil([&] { return session.SttyNow() == raw; }));
      ASSERT_TRUE(WaitForQuestion(2));
      break;
    }
    case Event::kStopDiscarded: {
      const std::string raw = session.SttyNow();
      ::kill(pid, SIGTSTP);
      // The modes restored for the stop, then taken again with a repaint that switches
      // autowrap off once more.
      ASSERT_TRUE(TmuxSession::WaitUntil([&] {
        const std::string bytes = Recording().Bytes();
        const std::size_t restored = bytes.rfind(kModesRestored);
        return restored != std::string::npos &&
               bytes.find("\x1b[?7l", restored) != std::string::npos;
      })) << ::testing::PrintToString(Recording().Bytes());
      EXPECT_EQ(session.SttyNow(), raw);
      ExpectWaitsWithoutSpinning(pid, 'S');
      EXPECT_EQ(session.SttyNow(), raw);
      ASSERT_TRUE(WaitForQuestion(2));
      break;
    }
    case Event::kBackgroundJob:
    case Event::kBackgroundContinued:
      ExpectWaitsWithoutSpinning(pid, 'S');
      break;
    case Event::kAsyncWithoutJobControl:
    case Event::kIgnored:
      ::kill(pid, row.signal);
      ExpectWaitsWithoutSpinning(pid, 'S');
      ASSERT_TRUE(WaitForQuestion(2));
      break;
  }
  if (HasFatalFailure()) return;

  if (!row.ends) {
    ASSERT_TRUE(Answer(kNewYork, 2));
    ASSERT_TRUE(Confirm("Y"));
  }
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), row.status) << session.Stderr();

  const bool setInPlace = !row.ends || row.moment == Moment::kBetweenRenames;
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, setInPlace ? 7 : 0));
  EXPECT_EQ(oldfileset::TemporariesIn(work), std::vector<std::string>{});
  std::vector<std::string> names = oldfileset::DataFileNamesInOrder();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(DataFileNames(), names);

  if (LosesTheTerminal(row.event)) {
    EXPECT_EQ(session.SttyAfter(), "") << "the terminal should be gone";
    EXPECT_NE(session.Stderr().find("lost the terminal"), std::string::npos) << session.Stderr();
  } else {
    ExpectTerminalRestored(session.SttyAfter());
    EXPECT_EQ(session.Stdout(), "");
  }
}

// The rows named one by one, and then one at a prompt for every other termination signal.
std::vector<SignalRow> Rows() {
  std::vector<SignalRow> rows = {
      SignalRow{"SigtermAtPrompt", Event::kSignal, Moment::kAtPrompt, SIGTERM, 128 + SIGTERM, true},
      SignalRow{"SighupAtPrompt", Event::kSignal, Moment::kAtPrompt, SIGHUP, 128 + SIGHUP, true},
      SignalRow{"SigintAtPrompt", Event::kSignal, Moment::kAtPrompt, SIGINT, 128 + SIGINT, true},
      SignalRow{"SigquitAtPrompt", Event::kSignal, Moment::kAtPrompt, SIGQUIT, 128 + SIGQUIT, true},
      SignalRow{"SigtermWhileWriting", Event::kSignal, Moment::kWhileWriting, SIGTERM,
                128 + SIGTERM, true},
      SignalRow{"SighupWhileWriting", Event::kSignal, Moment::kWhileWriting, SIGHUP, 128 + SIGHUP,
                true},
      SignalRow{"SigintWhileWriting", Event::kSignal, Moment::kWhileWriting, SIGINT, 128 + SIGINT,
                true},
      SignalRow{"SigquitWhileWriting", Event::kSignal, Moment::kWhileWriting, SIGQUIT,
                128 + SIGQUIT, true},
      SignalRow{"SigintBetweenTwoRenames", Event::kSignal, Moment::kBetweenRenames, SIGINT,
                128 + SIGINT, true},
      SignalRow{"SigtermBetweenTwoRenames", Event::kSignal, Moment::kBetweenRenames, SIGTERM,
                128 + SIGTERM, true},
      SignalRow{"SighupBetweenTwoRenames", Event::kSignal, Moment::kBetweenRenames, SIGHUP,
                128 + SIGHUP, true},
      SignalRow{"TerminalClosedAtPrompt", Event::kCloseTerminal, Moment::kAtPrompt, 0, 1, true},
      SignalRow{"TerminalClosedUnderNohupAtPrompt", Event::kCloseTerminal, Moment::kAtPrompt, 0, 1,
                true, true},
      SignalRow{"SessionKilledAtPrompt", Event::kKillSession, Moment::kAtPrompt, 0, 1, true},
      SignalRow{"SigstopThenSigcontAtPrompt", Event::kStopThenContinue, Moment::kAtPrompt, SIGSTOP,
                0, false},
      SignalRow{"SigtstpThenSigcontAtPrompt", Event::kStopThenContinue, Moment::kAtPrompt, SIGTSTP,
                0, false, false, true},
      SignalRow{"SigtstpInAnOrphanedGroupAtPrompt", Event::kStopDiscarded, Moment::kAtPrompt,
                SIGTSTP, 0, false},
      SignalRow{"BackgroundJobStopsUntilBroughtToTheForeground", Event::kBackgroundJob,
                Moment::kAtPrompt, 0, 0, false},
      SignalRow{"BackgroundJobContinuedInTheBackgroundStopsAgain", Event::kBackgroundContinued,
                Moment::kAtPrompt, 0, 0, false},
      SignalRow{"AsyncListOfAShellWithoutJobControlIgnoresSigint", Event::kAsyncWithoutJobControl,
                Moment::kAtPrompt, SIGINT, 0, false},
      // A file-size limit and a closed pipe show as failed writes instead; the rest are
      // ignored by default.
      SignalRow{"SigxfszAtPromptIsIgnored", Event::kIgnored, Moment::kAtPrompt, SIGXFSZ, 0, false},
      SignalRow{"SigpipeAtPromptIsIgnored", Event::kIgnored, Moment::kAtPrompt, SIGPIPE, 0, false},
      SignalRow{"SigurgAtPromptIsIgnored", Event::kIgnored, Moment::kAtPrompt, SIGURG, 0, false},
      SignalRow{"SigchldAtPromptIsIgnored", Event::kIgnored, Moment::kAtPrompt, SIGCHLD, 0, false},
      // A termination signal ignored when the program starts stays ignored.
      SignalRow{"SigtermIgnoredAtStartStaysIgnored", Event::kIgnored, Moment::kAtPrompt, SIGTERM, 0,
                false, false, false, "TERM"},
      SignalRow{"Sigusr1IgnoredAtStartStaysIgnored", Event::kIgnored, Moment::kAtPrompt, SIGUSR1, 0,
                false, false, false, "USR1"},
  };
  // The names of the standard termination signals; the real-time ones are counted from SIGRTMIN.
  const std::vector<std::pair<int, const char*>> names = {
      {SIGILL, "Sigill"},   {SIGTRAP, "Sigtrap"}, {SIGABRT, "Sigabrt"},     {SIGBUS, "Sigbus"},
      {SIGFPE, "Sigfpe"},   {SIGUSR1, "Sigusr1"}, {SIGSEGV, "Sigsegv"},     {SIGUSR2, "Sigusr2"},
      {SIGALRM, "Sigalrm"}, {SIGXCPU, "Sigxcpu"}, {SIGVTALRM, "Sigvtalrm"}, {SIGPROF, "Sigprof"},
      {SIGIO, "Sigio"},     {SIGSYS, "Sigsys"},   {SIGSTKFLT, "Sigstkflt"}, {SIGPWR, "Sigpwr"}};
  for (const int signal : TerminationSignals()) {
    if (signal == SIGTERM || signal == SIGHUP || signal == SIGINT || signal == SIGQUIT) continue;
    std::string name = "Sigrtmin" + std::to_string(signal - SIGRTMIN);
    for (const auto& [number, known] : names) {
      if (number == signal) name = known;
    }
    rows.push_back(SignalRow{name + "AtPrompt", Event::kSignal, Moment::kAtPrompt, signal,
                             128 + signal, true});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Events, SignalTable, ::testing::ValuesIn(Rows()),
                         [](const auto& row) { return std::string(row.param.name); });

// A run that never has the terminal: started in the background, it waits stopped for the
// foreground, and what ends it there (kill %1, timeout) ends it at once, with the terminal's
// settings and screen as they were and nothing written to it.
struct BackgroundRow {
  const char* name;
  std::vector<std::string> command;  // the script; "$0" is the program
  bool killedByTest;                 // the script waits for the test's word to kill the job
  int status;                        // the script's, as the shell reports it
};

// Shown in test listings as its name.
void PrintTo(const BackgroundRow& row, std::ostream* out) {
  *out << row.name;
}

// bash, whose kill adds the SIGCONT a stopped job needs to act on a SIGTERM, and whose jobs in a
// tmux pane inherit SIGTTOU ignored: the program must stop itself to wait. The job's status is
// asked for once bash has seen it end, since a wait on a job still marked stopped returns at
// once.
constexpr const char* kKillScript =
    "set -m\n"
    "\"$0\" &\n"
    "pid=$!\n"
    "echo $pid > ../program-pid\n"
    "while [ ! -e ../kill ]; do sleep 0.05; done\n"
    "kill %1\n"
    "while kill -0 $pid 2> /dev/null; do sleep 0.05; done\n"
    "wait $pid\n";

class BackgroundRun : public formdriver::FormTest,
                      public ::testing::WithParamInterface<BackgroundRow> {};

TEST_P(BackgroundRun, EndsWithTheTerminalAsItWas) {
  const BackgroundRow& row = GetParam();
  TmuxOptions options;
  options.command = row.command;
  options.command.emplace_back(LOTTO_SETUP_PATH);
  const TmuxSession& session = Start(options);
  oldfileset::PlantOldFiles(session.WorkDirectory());
  const std::string sessionDirectory =
      std::filesystem::path(session.WorkDirectory()).parent_path().string();

  if (row.killedByTest) {
    pid_t pid = -1;
    ASSERT_TRUE(TmuxSession::WaitUntil(
        [&] { return (pid = PidInFile(sessionDirectory + "/program-pid")) > 0; }));
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid); })) << session.Screen();
    EXPECT_EQ(session.SttyNow(), session.SttyBefore());
    formdriver::CreateEmptyFile(sessionDirectory + "/kill");
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return HasEnded(pid); }, kEndDeadline + 2000ms))
        << "the job outlived kill %1";
  }
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), row.status) << session.Stderr();
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(Recording().Bytes(), "") << "the terminal was another job's";
  EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(session.WorkDirectory(), 0));
  EXPECT_EQ(oldfileset::TemporariesIn(session.WorkDirectory()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BackgroundRun,
    ::testing::Values(
        BackgroundRow{
            "KillOfAJobInTheBackground", {"bash", "-c", kKillScript}, true, 128 + SIGTERM},
        // timeout runs the program in a process group of its own, in the background.
        BackgroundRow{"TimeoutFromAScript", {"sh", "-c", "timeout 1 \"$0\""}, false, 124},
        BackgroundRow{"TimeoutInAPipeline",
                      {"bash", "-c", "set -o pipefail; timeout 1 \"$0\" | cat"},
                      false,
                      124},
        BackgroundRow{"TimeoutInASubshell", {"sh", "-c", "(timeout 1 \"$0\")"}, false, 124}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
