// The tmux harness: the wrapper script, the tmux commands, and the polling.
#include "TmuxSession.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ProcessRun.h"
#include "ProcessWatch.h"

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

std::string Hex(unsigned char byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

std::string TrimLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A test run inside tmux must not make the new server think it is nested.
ProcessOptions WithoutTmuxVariable() {
  ProcessOptions options;
  options.environment = {{"TMUX", std::nullopt}};
  return options;
}

}  // namespace

bool TmuxSession::Available() {
  try {
    return RunProcess({"tmux", "-V"}).exitStatus == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Under /tmp rather than $TMPDIR: the socket's path must stay short enough for a socket address.
TmuxSession::TmuxSession(const TmuxOptions& options)
    : scratch_("lotto-tmux", "/tmp"), directory_(scratch_.String()) {
  workDirectory_ = directory_ + "/work";
  socket_ = directory_ + "/sock";
  std::filesystem::create_directory(workDirectory_);
  WriteWrapper(options);

  const ProcessResult started =
      RunProcess({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x",
                  std::to_string(options.columns), "-y", std::to_string(options.rows), "-c",
                  workDirectory_, "sh", directory_ + "/wrapper.sh"},
                 WithoutTmuxVariable());
  if (started.exitStatus != 0) {
    throw std::runtime_error("tmux new-session failed: " + started.err);
  }
}

TmuxSession::~TmuxSession() {
  try {
    // The pane's processes can outlive the server (a wrapper that outlives a hangup, the sleep
    // that keeps the pane): they are ended and waited for, or they would still write into the
    // directory as it is removed and leave it behind.
    std::vector<pid_t> pane;
    for (const std::string& text :
         {TrimLineEnd(Tmux({"display", "-p", "#{pane_pid}"})), TrimLineEnd(ReadFile("pid"))}) {
      if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        pane.push_back(static_cast<pid_t>(std::stol(text)));
      }
    }
    (void)RunProcess({"tmux", "-S", socket_, "kill-server"});
    for (const pid_t pid : pane) ::kill(pid, SIGKILL);
    (void)WaitUntil(
        [&] {
          return std::all_of(pane.begin(), pane.end(), [](pid_t pid) { return HasEnded(pid); });
        },
        std::chrono::milliseconds(2000));
  } catch (...) {
    // Nothing more can be done in a destructor; the directory goes all the same.
  }
}

void TmuxSession::WriteWrapper(const TmuxOptions& options) const {
  const std::string dir = ShellQuoted(directory_);
  std::ostringstream script;
  script << "cd " << ShellQuoted(workDirectory_) << " || exit 1\n";
  script << "ulimit -c 0\n";
  for (const auto& [variable, value] : options.environment) {
    if (value) {
      script << "export " << variable << "=" << ShellQuoted(*value) << "\n";
    } else {
      script << "unset " << variable << "\n";
    }
  }
  script << "stty -g > " << dir << "/stty-before\n";
  if (options.ignoreHangup) script << "trap '' HUP\n";
  for (const std::string& name : options.ignoredAtStart) script << "trap '' " << name << "\n";
  // A caught signal is reset to its default in the program; an ignored one would stay ignored.
  if (options.outliveHangup) script << "trap : HUP\n";
  if (options.ownProcessGroup) {
    WriteForegroundLauncher();
    script << "perl " << dir << "/foreground.pl ";
  }
  // The inner sh writes its own pid and becomes the program, so the pid is the program's.
  script << R"(sh -c 'echo $$ > "$0.tmp" && mv "$0.tmp" "$0" && exec "$@"' )" << dir << "/pid";
  for (const std::string& arg : options.command) script << " " << ShellQuoted(arg);
  if (options.inputFromNull) script << " < /dev/null";
  if (!options.outputOnTerminal) script << " > " << dir << "/stdout";
  script << " 2> " << dir << "/stderr\n";
  script << "status=$?\n";
  script << "stty -g > " << dir << "/stty-after 2> /dev/null\n";
  script << "terminal=$?\n";
  script << "echo $status > " << dir << "/status.tmp && mv " << dir << "/status.tmp " << dir
         << "/status\n";
  // Without a terminal there is no pane to keep.
  script << "[ $terminal -eq 0 ] || exit 0\n";
  script << "trap - HUP\n";
  script << "exec sleep 100000\n";
  std::ofstream(directory_ + "/wrapper.sh") << script.str();
}

void TmuxSession::WriteForegroundLauncher() const {
  // The child takes the terminal for its new group before it becomes the program, so the
  // program never starts in the background; the parent takes it back once the program ends.
  // SIGTTOU is ignored around tcsetpgrp, which a background group may not call otherwise.
  std::ofstream(directory_ + "/foreground.pl") << R"(use POSIX ();
my $pid = fork;
defined $pid or die "fork: $!";
if ($pid == 0) {
  POSIX::setpgid(0, 0);
  $SIG{TTOU} = "IGNORE";
  open(my $tty, "+<", "/dev/tty") and POSIX::tcsetpgrp(fileno($tty), $$);
  $SIG{TTOU} = "DEFAULT";
  exec { $ARGV[0] } @ARGV or POSIX::_exit(127);
}
waitpid($pid, 0);
my $status = $?;
$SIG{TTOU} = "IGNORE";
open(my $tty, "+<", "/dev/tty") and POSIX::tcsetpgrp(fileno($tty), getpgrp());
exit(($status & 127) ? 128 + ($status & 127) : $status >> 8);
)";
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProcess(argv, WithoutTmuxVariable()).out;
}

void TmuxSession::SendBytes(std::string_view bytes) const {
  if (bytes.empty()) return;
  std::vector<std::string> arguments = {"send-keys", "-H"};
  for (const char byte : bytes) arguments.push_back(Hex(static_cast<unsigned char>(byte)));
  (void)Tmux(arguments);
}

std::string TmuxSession::Screen() const {
  return Tmux({"capture-pane", "-p"});
}

std::string TmuxSession::ScreenWithColours() const {
  return Tmux({"capture-pane", "-p", "-e"});
}

std::string TmuxSession::Row(int row) const {
  return TrimLineEnd(
      Tmux({"capture-pane", "-p", "-S", std::to_string(row), "-E", std::to_string(row)}));
}

CursorPosition TmuxSession::Cursor() const {
  std::istringstream position(Tmux({"display", "-p", "#{cursor_x} #{cursor_y}"}));
  CursorPosition cursor{-1, -1};
  position >> cursor.column >> cursor.row;
  return cursor;
}

std::string TmuxSession::PaneTty() const {
  return TrimLineEnd(Tmux({"display", "-p", "#{pane_tty}"}));
}

std::string TmuxSession::SttyNow() const {
  return RunProcess({"stty", "-g", "-F", PaneTty()}).out;
}

std::string TmuxSession::SttyWordsNow() const {
  return RunProcess({"stty", "-a", "-F", PaneTty()}).out;
}

void TmuxSession::Resize(int columns, int rows) const {
  (void)Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::KillPane() const {
  (void)Tmux({"kill-pane"});
}

void TmuxSession::Rerun() const {
  for (const char* name : {"pid", "status", "stdout", "stderr", "stty-before", "stty-after"}) {
    std::error_code ignored;
    std::filesystem::remove(directory_ + "/" + name, ignored);
  }
  (void)Tmux({"respawn-pane", "-k", "-c", workDirectory_, "sh", directory_ + "/wrapper.sh"});
}

bool TmuxSession::WaitUntil(const std::function<bool()>& condition, Duration deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(std::string_view text, Duration deadline) const {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, deadline);
}

bool TmuxSession::WaitForExit(Duration deadline) const {
  return WaitUntil([&] { return ExitStatus().has_value(); }, deadline);
}

pid_t TmuxSession::ProgramPid() const {
  pid_t pid = -1;
  (void)WaitUntil([&] {
    const std::string text = ReadFile("pid");
    if (text.empty()) return false;
    pid = static_cast<pid_t>(std::stol(text));
    return true;
  });
  return pid;
}

void TmuxSession::Signal(int signal) const {
  if (const pid_t pid = ProgramPid(); pid > 0) ::kill(pid, signal);
}

std::optional<int> TmuxSession::ExitStatus() const {
  const std::string text = ReadFile("status");
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

std::string TmuxSession::ReadFile(const std::string& name) const {
  std::ifstream file(directory_ + "/" + name, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}
