// Running the Windows program under wine for the terminal tests: the checks for what is
// needed, the command through the runner script that keeps the shared wine prefix, wine's debug
// file where the bells are counted, and the colours as wine's console shows them.
#include "WineForm.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/ProcessRun.h"

namespace wineform {
namespace {

// Wine's own messages of a session, beside its work directory.
constexpr const char* kDebugFile = "wine-debug.log";
// What wine's console says for each bell written to it.
constexpr std::string_view kBellMessage = "fixme:console:write_console beep";

}  // namespace

bool WineAvailable() {
  try {
    return RunProcess({"sh", "-c", "command -v wine"}).exitStatus == 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string WindowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

bool ShownAs(int shown, int expected) {
  if (expected == formdriver::kFgLightGrey) return shown == expected || shown == 39;
  if (expected == formdriver::kBgBlack) return shown == expected || shown == 49;
  return shown == expected;
}

bool ShownInColours(const formdriver::ColouredScreen& screen, int column, int row, int length,
                    int foreground, int background) {
  for (int i = 0; i < length; ++i) {
    const formdriver::Cell cell = screen.At(column + i, row);
    if (cell.character != ' ' && !ShownAs(cell.foreground, foreground)) return false;
    if (!ShownAs(cell.background, background)) return false;
  }
  return true;
}

TmuxOptions UnderWine(TmuxOptions options, const WineStart& start) {
  std::vector<std::string> program = options.command;
  if (program.empty()) program = {LOTTO_WINDOWS_SETUP_PATH};
  // Wine draws the console on the terminal its program's standard output is, so wine's own
  // standard output is the terminal; its standard error, where its messages go, is the debug
  // file. The program's streams are sent to the session's files the Windows way, by cmd.
  std::string shell = "exec >/dev/tty 2>../" + std::string(kDebugFile);
  for (int line = 0; line < start.linesBefore; ++line) {
    shell += " && echo 'a line of the shell'";
  }
  shell += " && exec \"$@\"";
  options.command = {"sh", "-c", shell, "under-wine", LOTTO_WINE_RUNNER, LOTTO_WINE_PREFIX};
  if (start.streamsToFiles) {
    std::string line = WindowsPath(program.front());
    for (std::size_t i = 1; i < program.size(); ++i) line += " " + program[i];
    line += " > ..\\stdout 2> ..\\stderr";
    if (!start.consoleColours.empty()) line = "color " + start.consoleColours + " & " + line;
    options.command.insert(options.command.end(), {"cmd", "/c", line});
  } else {
    options.command.insert(options.command.end(), program.begin(), program.end());
    // A Ctrl-C typed in the pane reaches the program's process group, not the session's
    // wrapper that records how the program ended.
    options.ownProcessGroup = true;
  }
  options.environment.emplace_back("LANG", "C.UTF-8");
  options.environment.emplace_back("LC_ALL", std::nullopt);
  options.environment.emplace_back("WINEDEBUG", "-all,fixme+console");
  return options;
}

void ReadyWine() {
  // A program run here (no terminal, streams of its own) starts the server if it is not running
  // and restarts its half minute of waiting; the session's program follows within a second.
  const ProcessResult ready =
      RunProcess({LOTTO_WINE_RUNNER, LOTTO_WINE_PREFIX, "cmd", "/c", "exit"});
  EXPECT_EQ(ready.exitStatus, 0) << ready.err;
}

int Bells(const TmuxSession& session) {
  std::ifstream log(std::filesystem::path(session.WorkDirectory()).parent_path() / kDebugFile);
  int bells = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.find(kBellMessage) != std::string::npos) ++bells;
  }
  return bells;
}

void WineFormTest::SetUp() {
  FormTest::SetUp();
  if (IsSkipped()) return;
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
}

TmuxSession& WineFormTest::StartUnderWine(TmuxOptions options, const WineStart& start) {
  ReadyWine();
  return Start(UnderWine(std::move(options), start));
}

formdriver::ColouredScreen WineFormTest::Screen() const {
  return formdriver::ColouredScreen(Session().Tmux({"capture-pane", "-p", "-e", "-N"}), 80, 25,
                                    formdriver::Cell{' ', 39, 49});
}

bool WineFormTest::WaitForBells(int count) const {
  return TmuxSession::WaitUntil([&] { return Bells() >= count; });
}

}  // namespace wineform
