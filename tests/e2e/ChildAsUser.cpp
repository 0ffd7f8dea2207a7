// The fork, the change of user and the two pipes of a child working as another user.
#include "ChildAsUser.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

// WaitReady takes this byte off the same pipe that later carries the report, so after SayReady a
// Stop without WaitReady returns a report that begins with it.
constexpr char kReady = 'R';

// A write to a pipe may take only part of the text, so this goes on from the first byte not yet
// taken. An interrupted write is retried; any other failure drops the rest silently.
void WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t done = ::write(fd, text.data() + written, text.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    written += static_cast<std::size_t>(done);
  }
}

}  // namespace

void ChildAsUser::Channel::SayReady() const {
  WriteAll(report_, std::string(1, kReady));
}

bool ChildAsUser::Channel::StopAsked() const {
  // Nothing is ever written to this pipe. Stop closes its write end, which poll reports as POLLHUP
  // though only POLLIN is asked for; the timeout of 0 makes it return at once.
  pollfd stop{stop_, POLLIN, 0};
  return ::poll(&stop, 1, 0) > 0;
}

ChildAsUser::ChildAsUser(uid_t uid, gid_t gid, const Body& body) {
  int stop[2];
  int report[2];
  // Close-on-exec keeps the test's ends out of programs it starts later; a copy of the stop pipe's
  // write end there would hide the hang-up from the child.
  if (::pipe2(stop, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Nothing of the test's but its own two ends: an earlier child's pipe end held here would
    // keep that child from ever seeing its stop.
    const int low = std::min(stop[0], report[1]);
    // With the ends at 3 and 6, the calls below close 4 to 5 and 7 upwards; the first range, 3 to
    // 2, is empty and closes nothing. Descriptors 0 to 2 stay open.
    const int high = std::max(stop[0], report[1]);
    ::close_range(3U, static_cast<unsigned>(low) - 1U, 0);
    ::close_range(static_cast<unsigned>(low) + 1U, static_cast<unsigned>(high) - 1U, 0);
    ::close_range(static_cast<unsigned>(high) + 1U, ~0U, 0);
    // The groups go first, since after setuid the process may no longer change them. On failure
    // the exit closes the report pipe, and WaitReady reads end of file.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(1);
    const Channel channel(stop[0], report[1]);
    WriteAll(report[1], body(channel));
    ::_exit(0);
  }
  ::close(stop[0]);
  ::close(report[1]);
  stop_ = stop[1];
  report_ = report[0];
}

ChildAsUser::~ChildAsUser() {
  // Stop sets pid_ to -1 once it has reaped the child, so a number the system may have reused is
  // never signalled.
  if (pid_ > 0) {
    (void)::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (stop_ >= 0) ::close(stop_);
  if (report_ >= 0) ::close(report_);
}

bool ChildAsUser::WaitReady() const {
  char said = 0;
  ssize_t got = 0;
  while ((got = ::read(report_, &said, 1)) < 0 && errno == EINTR) {
  }
  return got == 1 && said == kReady;
}

std::string ChildAsUser::Stop() {
  ::close(stop_);
  stop_ = -1;
  std::string report;
  char buffer[4096];
  for (;;) {
    // Reading to end of file comes before waitpid: a child with a report larger than the pipe
    // holds blocks in write until it is read, and waiting first would hang both.
    const ssize_t got = ::read(report_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return report;
}
