// Writing everything: a slow reader and a stream of interrupting signals force short and
// interrupted writes, and every byte must still arrive in order; a descriptor that takes nothing
// gives its errno.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "system/posix/WriteFully.h"

namespace {

void Ignore(int) {}

// Interrupts the test thread's system calls every half millisecond while it lives.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action {};
    action.sa_handler = Ignore;  // no SA_RESTART: blocked writes come back early
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous_);
    const itimerval every{{0, 500}, {0, 500}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

TEST(WriteFully, DeliversEveryByteThroughShortAndInterruptedWrites) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const int small = 4096;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

  std::string sent(1 << 21, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 + i / 251);

  std::string received;
  std::thread reader([&] {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    char buffer[1000];
    ssize_t got;
    while ((got = read(ends[1], buffer, sizeof buffer)) > 0) received.append(buffer, got);
  });
  int error = -1;
  {
    const InterruptingTimer timer;
    error = WriteFully(ends[0], sent);
  }
  close(ends[0]);
  reader.join();
  close(ends[1]);

  EXPECT_EQ(error, 0);
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
}

TEST(WriteFully, GivesTheErrnoOfADescriptorThatTakesNothing) {
  struct Case {
    const char* name;
    int fd;
    int errnum;
  };
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  signal(SIGPIPE, SIG_IGN);
  const Case cases[] = {
      {"full device", full, ENOSPC},
      {"pipe without reader", ends[1], EPIPE},
      {"closed descriptor", 1000, EBADF},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteFully(c.fd, "some bytes"), c.errnum) << c.name;
  EXPECT_EQ(WriteFully(1000, ""), 0);
  close(full);
  close(ends[1]);
}

}  // namespace
