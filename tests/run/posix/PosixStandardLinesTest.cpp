// The plain dialogue's lines on real descriptors: pipes for input that is not a terminal, and a
// pseudo-terminal for one that is, whose settings the canonical-input scope may change only as
// far as the dialogue needs and must restore exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "run/posix/CanonicalInput.h"
#include "run/posix/PosixStandardLines.h"

namespace {

// Both ends of a pipe, closed at the end of the test.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    read = ends[0];
    write = ends[1];
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseWrite();
    if (read >= 0) ::close(read);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::write(write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  std::string Drain() const {
    (void)::fcntl(read, F_SETFL, O_NONBLOCK);
    std::string bytes;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(read, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
    return bytes;
  }
};

// A pseudo-terminal: the program's side (`terminal`) and the side that plays the user.
struct PseudoTerminal {
  int user = -1;
  int terminal = -1;
  PseudoTerminal() {
    user = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(user, 0);
    EXPECT_EQ(::grantpt(user), 0);
    EXPECT_EQ(::unlockpt(user), 0);
    terminal = ::open(::ptsname(user), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal, 0);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    ::close(terminal);
    ::close(user);
  }
  termios Settings() const {
    termios settings{};
    EXPECT_EQ(::tcgetattr(terminal, &settings), 0);
    return settings;
  }
  void Set(const termios& settings) const {
    ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &settings), 0);
  }
};

bool Same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(PosixStandardLines, SplitsTheInputIntoLines) {
  Pipe input;
  Pipe output;
  input.Send("OHIO\n49\r\n\n6");
  input.CloseWrite();
  PosixStandardLines lines(input.read, output.write);
  EXPECT_EQ(lines.ReadLine(), "OHIO");
  EXPECT_EQ(lines.ReadLine(), "49") << "a CR before the LF belongs to the line end";
  EXPECT_EQ(lines.ReadLine(), "") << "an empty line is a line";
  EXPECT_EQ(lines.ReadLine(), "6") << "so is a last one without its end";
  EXPECT_EQ(lines.ReadLine(), std::nullopt);
  EXPECT_EQ(lines.ReadLine(), std::nullopt) << "the end stays the end";
  // Nothing echoed the answers' line ends, so each one read is ended on the output.
  EXPECT_EQ(output.Drain(), "\n\n\n\n");
}

TEST(PosixStandardLines, KeepsOnlyTheHeadOfAnEndlessLine) {
  Pipe input;
  Pipe output;
  PosixStandardLines lines(input.read, output.write);
  const std::string head(PosixStandardLines::kMaxLineBytes, 'x');
  // Sent in pieces, as a pipe delivers them, with the line's end in the last one.
  for (int i = 0; i < 3; ++i) input.Send(head);
  input.Send("tail\nOHIO\n");
  input.CloseWrite();
  EXPECT_EQ(lines.ReadLine(), head);
  EXPECT_EQ(lines.ReadLine(), "OHIO");
  EXPECT_EQ(lines.ReadLine(), std::nullopt);
}

TEST(PosixStandardLines, AFailedStreamIsAStreamFailure) {
  Pipe input;
  Pipe output;
  ::close(output.read);
  output.read = -1;
  // Without a reader the write fails with EPIPE; the program ignores SIGPIPE as this does.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  PosixStandardLines lines(input.read, output.write);
  EXPECT_THROW(lines.Write("ZAV LOTTO SETUP\n"), StreamFailure);
  ::sigaction(SIGPIPE, &previous, nullptr);

  // Reading the write end of a pipe fails.
  PosixStandardLines unreadable(input.write, output.write);
  EXPECT_THROW((void)unreadable.ReadLine(), StreamFailure);
}

TEST(PosixStandardLines, ReadsATerminalLineByLineWithItsOwnEditing) {
  PseudoTerminal pty;
  termios canonical = pty.Settings();
  canonical.c_lflag |= ICANON | ISIG | ECHO;
  canonical.c_iflag |= ICRNL;
  canonical.c_cc[VERASE] = 0x7F;
  pty.Set(canonical);
  Pipe output;
  PosixStandardLines lines(pty.terminal, output.write);
  // DEL erases in the terminal itself; Enter sends CR, which the terminal makes a line end.
  const std::string typed = "ohx\x7fio\r";
  ASSERT_EQ(::write(pty.user, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_EQ(lines.ReadLine(), "ohio");
  // The terminal echoed the line end: nothing more is written.
  EXPECT_EQ(output.Drain(), "");
}

TEST(CanonicalInputScope, SwitchesOnOnlyWhatTheDialogueNeedsAndGivesItBack) {
  struct Case {
    const char* why;
    tcflag_t lflagOff;
    tcflag_t iflagOff;
  };
  const Case cases[] = {
      {"left raw by another program", ICANON | ISIG | ECHO | IEXTEN, ICRNL},
      {"Ctrl-C switched off", ISIG, 0},
      {"Enter would not end a line", 0, ICRNL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PseudoTerminal pty;
    termios user = pty.Settings();
    user.c_lflag |= ICANON | ISIG | ECHO | IEXTEN;
    user.c_iflag |= ICRNL;
    user.c_lflag &= ~c.lflagOff;
    user.c_iflag &= ~c.iflagOff;
    pty.Set(user);
    {
      const CanonicalInputScope scope(pty.terminal);
      EXPECT_TRUE(scope.Terminal());
      const termios during = pty.Settings();
      EXPECT_EQ(during.c_lflag & (ICANON | ISIG), static_cast<tcflag_t>(ICANON | ISIG));
      EXPECT_NE(during.c_iflag & ICRNL, 0U);
      // Echo and the rest stay the user's.
      EXPECT_EQ(during.c_lflag & (ECHO | IEXTEN), user.c_lflag & (ECHO | IEXTEN));
      EXPECT_EQ(during.c_oflag, user.c_oflag);
    }
    EXPECT_TRUE(Same(pty.Settings(), user));
    RestoreInputSettings();
    EXPECT_TRUE(Same(pty.Settings(), user)) << "restoring twice changes nothing";
  }
}

TEST(CanonicalInputScope, LeavesALineTerminalAsItIs) {
  // An editor's shell buffer: canonical, no echo, because the editor shows the typing.
  PseudoTerminal pty;
  termios user = pty.Settings();
  user.c_lflag |= ICANON | ISIG;
  user.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  user.c_iflag |= ICRNL;
  pty.Set(user);
  {
    const CanonicalInputScope scope(pty.terminal);
    EXPECT_TRUE(scope.Terminal());
    EXPECT_TRUE(Same(pty.Settings(), user));
  }
  EXPECT_TRUE(Same(pty.Settings(), user));

  Pipe pipe;
  const CanonicalInputScope notATerminal(pipe.read);
  EXPECT_FALSE(notATerminal.Terminal());
}

}  // namespace
