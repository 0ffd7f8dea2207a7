// PtyProgram: a program run on a pseudo-terminal of its own, which is its controlling terminal,
// for what a tmux pane cannot show: a terminal that reads none of the program's output (tmux
// always reads), many short runs under resource limits, and the benchmark's timed dialogues. The
// caller plays the terminal: it reads the output only when it asks for it, types, resizes the
// window and looks at the line settings.
//
//   PtyOptions options;
//   options.command = {LOTTO_SETUP_PATH};
//   PtyProgram program(options);
//   ASSERT_TRUE(program.ReadUntil("ENTER STATE NAME"));
//   program.Type("OHIO\r");
//   EXPECT_EQ(program.WaitForExit(), 0);
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PtyOptions {
  std::vector<std::string> command;  // the program and its arguments
  // Variables set on top of the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
  std::string directory;               // the working directory
  std::optional<rlim_t> addressSpace;  // RLIMIT_AS in bytes, as `ulimit -v` sets it
  int columns = 80;
  int rows = 25;
  // Standard error on the terminal too, as in a terminal window; otherwise into a file (Stderr).
  bool stderrOnTerminal = false;
};

class PtyProgram {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kDefaultDeadline{10'000};

  // Starts the program; throws std::runtime_error when the pseudo-terminal cannot be had.
  explicit PtyProgram(const PtyOptions& options);
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  // Kills the program if it still runs, and reaps it.
  ~PtyProgram();

  [[nodiscard]] pid_t Pid() const { return pid_; }
  // Reads what the program writes until `text` is among it; false when the deadline passes or
  // the program ends first.
  bool ReadUntil(std::string_view text, Duration deadline = kDefaultDeadline);
  // Reads what the program writes until at least one byte has come; false when the deadline
  // passes or the program ends first with nothing more.
  bool ReadSome(Duration deadline);
  // Everything read from the terminal so far.
  [[nodiscard]] const std::string& Output() const { return output_; }
  void Type(std::string_view bytes) const;
  // Changes the window's size, which sends SIGWINCH to the terminal's foreground.
  void Resize(int columns, int rows) const;
  // The terminal's line settings now, and as they were before the program started.
  [[nodiscard]] termios Settings() const;
  [[nodiscard]] const termios& SettingsBefore() const { return before_; }
  // The program's end, as a shell reports it (128 + n for death by signal n); nothing when it
  // still runs at the deadline.
  std::optional<int> WaitForExit(Duration deadline = kDefaultDeadline);
  // Kills the program's whole process group (its session, which it leads) and reaps it.
  void Kill();
  // Once it has ended: its status as wait reports it, and what it used (peak memory, times).
  [[nodiscard]] int WaitStatus() const { return waitStatus_; }
  [[nodiscard]] const rusage& Usage() const { return usage_; }
  // What it wrote on standard error (a file, read once it has ended).
  [[nodiscard]] std::string Stderr() const;

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open, so the master never reports a hang-up between runs
  pid_t pid_ = -1;
  std::optional<int> status_;
  int waitStatus_ = 0;
  rusage usage_{};
  std::string output_;
  std::string stderrPath_;
  termios before_{};
};

// True when the line settings `a` and `b` are the same in every field a program may change.
[[nodiscard]] bool SameSettings(const termios& a, const termios& b);
