// Linux's own calls and what stands for them, as this build has them (LinuxCalls.cpp, or with
// LOTTO_PORTABLE_POSIX the fallback): the wake pipe never blocks and is closed on exec; a path
// descriptor opens no pipe, and its reopen is the very file, or the fallback has none and says
// so; a name's attributes are looked at without following a symbolic link; the kernel's random
// bytes come whole, or the fallback says there are none; a file system is flushed through any
// descriptor on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>

#include "support/ScratchDirectory.h"
#include "system/posix/LinuxCalls.h"

namespace {

TEST(LinuxCalls, TheWakePipeNeverBlocksAndIsClosedOnExec) {
  int ends[2];
  ASSERT_EQ(MakeWakePipe(ends), 0);
  for (const int fd : ends) {
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  }
  char byte = 0;
  EXPECT_EQ(::read(ends[0], &byte, 1), -1) << "an empty pipe";
  EXPECT_EQ(errno, EAGAIN);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(LinuxCalls, APathDescriptorOpensNoPipeAndItsReopenIsTheVeryFile) {
  const ScratchDirectory scratch("lotto-linux-calls");
  const std::string pipe = scratch.String() + "/pipe";
  const std::string file = scratch.String() + "/file";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(file) << "BYTES";
  const int pipeFd = OpenPathOnly(AT_FDCWD, pipe.c_str());
  if (!LinuxCallsInUse()) {
    EXPECT_EQ(pipeFd, -1);
    EXPECT_EQ(errno, EOPNOTSUPP) << "the caller opens the name itself then";
    return;
  }
  ASSERT_GE(pipeFd, 0);
  // A writer that does not wait finds no reader: the pipe was never opened.
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  EXPECT_EQ(writer, -1);
  EXPECT_EQ(errno, ENXIO);
  ::close(pipeFd);

  const int pathFd = OpenPathOnly(AT_FDCWD, file.c_str());
  ASSERT_GE(pathFd, 0);
  // The name now holds another file; the reopen is still the one looked at.
  ASSERT_EQ(::rename(file.c_str(), (file + ".old").c_str()), 0);
  std::ofstream(file) << "OTHER";
  const int reopened = ReopenForReading(pathFd, false);
  ASSERT_GE(reopened, 0);
  char bytes[8] = {};
  EXPECT_EQ(::read(reopened, bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes), "BYTES");
  ::close(reopened);
  ::close(pathFd);
}

TEST(LinuxCalls, ANamesAttributesAreItsOwnNotALinksTarget) {
  const ScratchDirectory scratch("lotto-linux-calls");
  const std::string file = scratch.String() + "/file";
  const std::string link = scratch.String() + "/link";
  std::ofstream(file) << "BYTES";
  ASSERT_EQ(::symlink("missing", link.c_str()), 0);
  NameAttributes attributes;
  attributes.immutable = true;
  ASSERT_EQ(StatNameAttributes(AT_FDCWD, file.c_str(), attributes), 0);
  EXPECT_FALSE(attributes.mountRoot || attributes.immutable || attributes.appendOnly);
  EXPECT_EQ(StatNameAttributes(AT_FDCWD, link.c_str(), attributes), 0) << "the link, not followed";
  EXPECT_EQ(StatNameAttributes(AT_FDCWD, (scratch.String() + "/none").c_str(), attributes), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(LinuxCalls, TheKernelsRandomBytesComeWholeOrNotAtAll) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  const ssize_t got = KernelRandomBytes(&first, sizeof first);
  if (!LinuxCallsInUse()) {
    EXPECT_EQ(got, -1);
    EXPECT_EQ(errno, ENOSYS) << "the caller reads /dev/urandom then";
    return;
  }
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof first));
  ASSERT_EQ(KernelRandomBytes(&second, sizeof second), static_cast<ssize_t>(sizeof second));
  EXPECT_NE(first, second);
}

TEST(LinuxCalls, AFileSystemIsFlushedThroughAnyDescriptorOnIt) {
  const ScratchDirectory scratch("lotto-linux-calls");
  const std::string file = scratch.String() + "/file";
  std::ofstream(file) << "BYTES";
  // Read-only, as the lock file's descriptor is.
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(SyncFileSystemOf(fd), 0);
  ::close(fd);
}

TEST(LinuxCalls, TheRealTimeSignalsAreTheSystemsRange) {
  const SignalRange range = RealTimeSignals();
  EXPECT_EQ(range.first, SIGRTMIN);
  EXPECT_EQ(range.last, SIGRTMAX);
}

}  // namespace
