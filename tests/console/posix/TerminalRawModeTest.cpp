// The raw settings derived from a user's cooked ones: every key reaches the program as a byte,
// nothing is echoed or mapped, and output processing is left as the user had it.
#include <gtest/gtest.h>
#include <termios.h>

#include "console/posix/TerminalRawMode.h"

namespace {

// Starts from zeros and sets what raw mode must change to something else: seven-bit characters,
// VMIN 0 and VTIME 5. A setting RawTermios forgot would therefore show up.
termios Cooked() {
  termios cooked{};
  cooked.c_iflag = BRKINT | ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | INPCK | IUTF8;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_cflag = CREAD | CS7 | PARENB;
  cooked.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN;
  cooked.c_cc[VINTR] = 3;
  cooked.c_cc[VMIN] = 0;
  cooked.c_cc[VTIME] = 5;
  return cooked;
}

TEST(RawTermios, TurnsOffEverythingThatActsOnKeys) {
  const termios raw = RawTermios(Cooked());
  struct Flag {
    const char* name;
    // A pointer to member lets one table cover flags of both c_lflag and c_iflag.
    tcflag_t termios::*field;
    tcflag_t bits;
  };
  const Flag cleared[] = {
      {"ICANON", &termios::c_lflag, ICANON}, {"ECHO", &termios::c_lflag, ECHO},
      {"ECHONL", &termios::c_lflag, ECHONL}, {"ISIG", &termios::c_lflag, ISIG},
      {"IEXTEN", &termios::c_lflag, IEXTEN}, {"IXON", &termios::c_iflag, IXON},
      {"IXOFF", &termios::c_iflag, IXOFF},   {"IXANY", &termios::c_iflag, IXANY},
      {"ICRNL", &termios::c_iflag, ICRNL},   {"INLCR", &termios::c_iflag, INLCR},
      {"IGNCR", &termios::c_iflag, IGNCR},   {"ISTRIP", &termios::c_iflag, ISTRIP},
      {"BRKINT", &termios::c_iflag, BRKINT},
  };
  for (const Flag& flag : cleared) EXPECT_EQ(raw.*flag.field & flag.bits, 0u) << flag.name;
  // The character size is a field of several bits, so the whole field under CSIZE is compared;
  // testing for single bits could not tell the sizes apart.
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // With VMIN 1 and VTIME 0 a read waits for at least one byte, with no timer. The cooked values 0
  // and 5 would let it return empty after half a second.
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

// Guards against building raw settings from scratch: UTF-8 input, the enabled receiver and the
// interrupt character must survive from the user's own settings.
TEST(RawTermios, KeepsOutputProcessingAndTheRest) {
  const termios cooked = Cooked();
  const termios raw = RawTermios(cooked);
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag);
  EXPECT_NE(raw.c_iflag & IUTF8, 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(raw.c_cc[VINTR], cooked.c_cc[VINTR]);
}

}  // namespace
