// TmuxSession: a program run in a real terminal for end-to-end tests. Each session has its own
// tmux server on a private socket in a fresh temporary directory, so tests run in parallel
// without meeting; the server is killed and the directory removed when the session ends.
//
// The program runs in the pane under a small wrapper script that records the terminal settings
// before and after (`stty -g`), the program's pid, its standard output and error in files, and
// its exit status (128 + n when signal n ended it, as sh reports it), then keeps the pane open
// so the screen it left can be read. Inside tmux, TERM is tmux's own unless the options set it.
//
//   TmuxSession session({.command = {LOTTO_SETUP_PATH}});
//   ASSERT_TRUE(session.WaitForText("ENTER STATE NAME"));
//   session.SendBytes("OHIO\r");
//   ASSERT_TRUE(session.WaitForExit());
//   EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ScratchDirectory.h"

struct TmuxOptions {
  std::vector<std::string> command;  // the program and its arguments
  // Variables set (a value) or removed (nullopt) for the program, on top of tmux's own.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  int columns = 80;
  int rows = 25;
  bool inputFromNull = false;  // standard input from /dev/null instead of the terminal
  // Standard output left on the terminal instead of recorded (Stdout() is then empty), for a
  // program that talks on its standard streams; standard error is recorded all the same.
  bool outputOnTerminal = false;
  bool ignoreHangup = false;  // start the program with SIGHUP ignored, as nohup does
  // Signals (by their names in sh, as USR1) the program starts with ignored.
  std::vector<std::string> ignoredAtStart;
  // The wrapper catches SIGHUP itself, so that it outlives a closed terminal and records how
  // the program ended; the program still gets the hangup with its default action.
  bool outliveHangup = false;
  // The program in a process group of its own, the terminal's foreground, under a parent that
  // stays in the session and does not take the terminal back while it is stopped: as a job in
  // the foreground, SIGTSTP really stops it. Otherwise its group is orphaned (its parents are
  // the pane's shell, in the same group, and the tmux server, outside the session), and the
  // kernel discards a SIGTSTP. Needs perl (perl-base) for setpgid and tcsetpgrp.
  bool ownProcessGroup = false;
};

struct CursorPosition {
  int column = 0;  // from 0
  int row = 0;     // from 0
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class TmuxSession {
 public:
  using Duration = std::chrono::milliseconds;
  // How long a wait for what must come goes on before it counts as failed: long, because a wait
  // ends as soon as what it waits for is there, and a machine building and testing in parallel
  // (wine above all, which starts slowly) may take many seconds to show it. A wait for what must
  // not come names its own short deadline.
  static constexpr Duration kDefaultDeadline{30'000};

  // True when tmux can be run here.
  static bool Available();

  // Starts the server and the session; throws std::runtime_error when tmux fails.
  explicit TmuxSession(const TmuxOptions& options);
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession();

  // The program's working directory: empty at the start, removed with the session.
  [[nodiscard]] const std::string& WorkDirectory() const { return workDirectory_; }

  // Types `bytes` exactly as they are (send-keys -H).
  void SendBytes(std::string_view bytes) const;
  // The pane's text, one line per row, trailing blanks cut.
  [[nodiscard]] std::string Screen() const;
  // The same with the colours as SGR sequences (capture-pane -e).
  [[nodiscard]] std::string ScreenWithColours() const;
  // One row of the pane's text, from 0.
  [[nodiscard]] std::string Row(int row) const;
  [[nodiscard]] CursorPosition Cursor() const;
  // The settings of the pane's terminal as they are now, from outside (stty -g -F).
  [[nodiscard]] std::string SttyNow() const;
  // The same in words (stty -a -F), to look at single flags.
  [[nodiscard]] std::string SttyWordsNow() const;
  void Resize(int columns, int rows) const;
  // Closes the pane: the program's terminal hangs up.
  void KillPane() const;
  // Runs the same command again in the same pane and work directory, once the first run has
  // ended: what it recorded (pid, status, streams, settings) is removed first.
  void Rerun() const;

  // Polls `condition` until it holds or `deadline` passes.
  static bool WaitUntil(const std::function<bool()>& condition,
                        Duration deadline = kDefaultDeadline);
  bool WaitForText(std::string_view text, Duration deadline = kDefaultDeadline) const;
  bool WaitForExit(Duration deadline = kDefaultDeadline) const;

  // The program's pid, once it has started (waits for it); -1 if it never started.
  [[nodiscard]] pid_t ProgramPid() const;
  // Sends `signal` to the program alone.
  void Signal(int signal) const;

  [[nodiscard]] std::optional<int> ExitStatus() const;
  [[nodiscard]] std::string Stdout() const { return ReadFile("stdout"); }
  [[nodiscard]] std::string Stderr() const { return ReadFile("stderr"); }
  [[nodiscard]] std::string SttyBefore() const { return ReadFile("stty-before"); }
  [[nodiscard]] std::string SttyAfter() const { return ReadFile("stty-after"); }

  // Runs tmux on this session's server with `arguments`; its standard output.
  std::string Tmux(const std::vector<std::string>& arguments) const;

 private:
  [[nodiscard]] std::string ReadFile(const std::string& name) const;
  [[nodiscard]] std::string PaneTty() const;
  void WriteWrapper(const TmuxOptions& options) const;
  void WriteForegroundLauncher() const;

  ScratchDirectory scratch_;   // removed with the session
  std::string directory_;      // the session's own files
  std::string workDirectory_;  // the program's working directory inside it
  std::string socket_;
};
