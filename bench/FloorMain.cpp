// lotto-bench-floor: the least any program could do for the setup dialogue on a terminal, as
// the yardstick the benchmark sets the real program against. It draws the same first screen in
// one write with hand-made ECMA-48 sequences, echoes every printable byte as that one byte,
// moves to the next prompt on each CR, and after the confirmation's CR clears the screen, gives
// the terminal back and ends with status 0. No screen model, no validation, no files.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "support/QuestionTable.h"

namespace {

// SGR with the PC palette's colours in their ANSI form: 30/40 black, 37/47 light grey,
// 93 yellow (bright), 96 light cyan (bright).
constexpr std::string_view kYellowOnBlack = "\x1b[0;93;40m";
constexpr std::string_view kBlackOnLightGrey = "\x1b[0;30;47m";
constexpr std::string_view kLightGreyOnBlack = "\x1b[0;37;40m";
constexpr std::string_view kLightCyanOnBlack = "\x1b[0;96;40m";
constexpr std::string_view kEraseDisplay = "\x1b[2J";

// The questions and the confirmation, asked in turn where the form asks them.
constexpr int kPromptCount = questiontable::kConfirmation + 1;

std::string CursorPosition(int column, int row) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// The prompt in its colour, the cursor left behind it, the echo colour set.
std::string DrawPrompt(int index) {
  const bool confirmation = index == questiontable::kConfirmation;
  std::string bytes =
      confirmation
          ? CursorPosition(questiontable::kConfirmColumn, questiontable::kConfirmRow)
          : CursorPosition(questiontable::kPromptColumn,
                           questiontable::kQuestions.at(static_cast<std::size_t>(index)).row);
  bytes += confirmation ? kLightCyanOnBlack : kLightGreyOnBlack;
  bytes += questiontable::PromptOf(index);
  bytes += confirmation ? kLightGreyOnBlack : kYellowOnBlack;
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

int main() {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty < 0) return 1;
  termios saved{};
  if (tcgetattr(tty, &saved) != 0) return 1;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(tty, TCSANOW, &raw) != 0) return 1;

  std::string screen(kYellowOnBlack);
  screen += kEraseDisplay;
  screen += CursorPosition(30, 2);
  screen += kBlackOnLightGrey;
  screen += questiontable::kHeader;
  screen += DrawPrompt(0);
  bool ok = WriteAll(tty, screen);

  int answered = 0;
  while (ok && answered < kPromptCount) {
    char byte = 0;
    ssize_t count = read(tty, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ok = false;
      break;
    }
    auto code = static_cast<unsigned char>(byte);
    if (code == '\r') {
      ++answered;
      if (answered < kPromptCount) ok = WriteAll(tty, DrawPrompt(answered));
    } else if (code >= 32 && code < 127) {
      ok = WriteAll(tty, std::string_view(&byte, 1));
    }
  }

  std::string closing(kLightGreyOnBlack);
  closing += kEraseDisplay;
  closing += CursorPosition(1, 1);
  WriteAll(tty, closing);
  tcsetattr(tty, TCSANOW, &saved);
  close(tty);
  return ok ? 0 : 1;
}
