// Xvfb started with -displayfd, which writes the display's number once the server takes
// connections: no display number is guessed, and no other test's server is met.
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string_view>

VirtualDisplay::VirtualDisplay() {
  int ready[2];
  if (::pipe(ready) != 0) return;
  server_ = ::fork();
  if (server_ == 0) {
    ::close(ready[0]);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string fd = std::to_string(ready[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1024x768x24", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  char number[16] = {};
  std::size_t got = 0;
  for (ssize_t n; got + 1 < sizeof number &&
                  (n = ::read(ready[0], number + got, sizeof number - 1 - got)) > 0;) {
    got += static_cast<std::size_t>(n);
    if (std::string_view(number, got).find('\n') != std::string_view::npos) break;
  }
  ::close(ready[0]);
  if (got > 1) {
    // The digits first, then the colon before them: appending to ":" trips a false -Wrestrict
    // in GCC 12.
    name_.assign(number, got - 1);
    name_.insert(name_.begin(), ':');
  }
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  ::kill(server_, SIGTERM);
  ::waitpid(server_, nullptr, 0);
}
