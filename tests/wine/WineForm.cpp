// Running the Windows program under wine for the terminal tests: the checks for what is
// needed, the command through the runner script that keeps the shared wine prefix, and the
// colours as wine's console shows them.
#include "WineForm.h"

#include <algorithm>
#include <filesystem>

#include "e2e/ProcessRun.h"

namespace wineform {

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

void WineFormTest::SetUp() {
  FormTest::SetUp();
  if (IsSkipped()) return;
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
}

TmuxSession& WineFormTest::StartUnderWine(TmuxOptions options) {
  // Wine draws the console on the terminal its program's standard output is. So the program's
  // streams are sent to the session's files the Windows way, by cmd, while wine's own are the
  // terminal: the console is the pane, and standard output and error land where the session
  // reads them.
  std::string program = WindowsPath(options.command.empty() ? std::string(LOTTO_WINDOWS_SETUP_PATH)
                                                            : options.command.front());
  for (std::size_t i = 1; i < options.command.size(); ++i) program += " " + options.command[i];
  options.command = {"sh",
                     "-c",
                     "exec >/dev/tty 2>&1 && exec \"$@\"",
                     "under-wine",
                     LOTTO_WINE_RUNNER,
                     LOTTO_WINE_PREFIX,
                     "cmd",
                     "/c",
                     program + " > ..\\stdout 2> ..\\stderr"};
  options.environment.emplace_back("LANG", "C.UTF-8");
  options.environment.emplace_back("LC_ALL", std::nullopt);
  return Start(std::move(options));
}

formdriver::ColouredScreen WineFormTest::Screen() const {
  return formdriver::ColouredScreen(Session().Tmux({"capture-pane", "-p", "-e", "-N"}), 80, 25,
                                    formdriver::Cell{' ', 39, 49});
}

}  // namespace wineform
