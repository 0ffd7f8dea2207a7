// Starting strace in the background of a test, reading what it says, and ending it.
#include "TraceAttachment.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ProcessRun.h"
#include "TmuxSession.h"
#include "datafiles/DataFileNames.h"
#include "support/posix/ProcessNumberNames.h"

namespace {

// The attempts at a name of one run that the filter follows: more than the run makes.
constexpr std::uint64_t kTracedAttempts = 16;

}  // namespace

bool TraceAttachment::Available() {
  try {
    // A strace that cannot be started counts as unavailable whether RunProcess throws or reports a
    // nonzero status.
    return RunProcess({"strace", "-V"}).exitStatus == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Builds the list as pairs of "-P" and a path, ready for the constructor's `filter`. The
// temporaries' numbers are computed from `pid`, so it must be the pid of the very process to be
// traced.
std::vector<std::string> TraceAttachment::FileOperationsIn(const std::string& directory,
                                                           pid_t pid) {
  std::vector<std::string> filter = {"-P", directory};
  const std::filesystem::path folder(directory);
  for (const char* own : {".lotto-setup-lock", ".lotto-setup-commit", ".lotto-setup-rollback"}) {
    filter.insert(filter.end(), {"-P", (folder / own).string()});
  }
  for (const DataFile file : AllDataFiles()) {
    const std::string name = DataFileName(file);
    filter.insert(filter.end(), {"-P", (folder / name).string()});
    for (const char* prefix : {".lotto-setup-tmp.", ".lotto-setup-old."}) {
      // Attempts 0 to 15 under two prefixes, plus the plain name, make 33 paths for each data
      // file, or 66 arguments.
      for (std::uint64_t attempt = 0; attempt < kTracedAttempts; ++attempt) {
        std::string own = prefix;
        own.append(name).append(".").append(std::to_string(TraceableNumber(pid, attempt)));
        filter.insert(filter.end(), {"-P", (folder / own).string()});
      }
    }
  }
  return filter;
}

TraceAttachment::TraceAttachment(pid_t pid, const std::vector<std::string>& filter,
                                 const std::vector<std::string>& options,
                                 const std::string& output) {
  // A writable array, because mkstemp replaces the XXXXXX in place with the name it created.
  char name[] = "/tmp/lotto-strace-XXXXXX";
  const int log = ::mkstemp(name);
  if (log < 0) throw std::runtime_error("mkstemp failed");
  logPath_ = name;

  std::vector<std::string> argv = {"strace", "-o", output, "-p", std::to_string(pid)};
  argv.insert(argv.end(), filter.begin(), filter.end());
  argv.insert(argv.end(), options.begin(), options.end());
  // These pointers lead into the strings of `argv`, which must stay unchanged until the exec.
  // Building them before the fork leaves the child only system calls to make.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);

  strace_ = ::fork();
  if (strace_ < 0) throw std::runtime_error("fork failed");
  if (strace_ == 0) {
    const int input = ::open("/dev/null", O_RDWR);
    ::dup2(input, 0);
    ::dup2(input, 1);
    ::dup2(log, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(log);
  // The wait also ends with true when strace has exited, so `strace_ > 0` tells the two apart. On
  // a timeout `attached_` is false but `strace_` stays set, and the destructor still ends it.
  attached_ = TmuxSession::WaitUntil([&] {
                const std::string said = Log();
                if (said.find("attached") != std::string::npos) return true;
                // strace gave up (no permission to trace, say): nothing more will come.
                int status = 0;
                if (::waitpid(strace_, &status, WNOHANG) == strace_) {
                  // Already reaped: the destructor must neither wait for this pid nor signal it,
                  // since the system may reuse it.
                  strace_ = -1;
                  return true;
                }
                return false;
              }) &&
              strace_ > 0;
}

TraceAttachment::~TraceAttachment() {
  if (strace_ > 0) {
    int status = 0;
    // Zero means strace is still running; if it ended by itself, this call has reaped it and no
    // signal is sent.
    if (::waitpid(strace_, &status, WNOHANG) == 0) {
      ::kill(strace_, SIGTERM);
      while (::waitpid(strace_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  ::unlink(logPath_.c_str());
}

// Opens the file afresh at each call, so the constructor's polling sees what strace has added
// since.
std::string TraceAttachment::Log() const {
  std::ifstream file(logPath_);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}
