// fork and exec with only async-signal-safe calls between them, since the test's own threads run
// programs at the same time; standard error comes back through a pipe of the child's own.
#include "ProgramRuns.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace {

// Handed to alarm() just before the exec. A pending alarm outlives the exec, so a run that hangs
// is ended by SIGALRM and shows up in `signal`, with `exitStatus` still -1.
constexpr unsigned kHangGuardSeconds = 60;

}  // namespace

std::vector<std::string> ProgramArguments(const std::string& program, const RunAnswers& answers) {
  std::vector<std::string> argv = {program};
  const std::vector<std::string> options = questiontable::AnswerOptions(answers.answers);
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {"--seed", std::to_string(answers.seed)});
  return argv;
}

ProgramOutcome RunInDirectory(const std::vector<std::string>& argv,
                              const std::filesystem::path& directory, bool noRoomToWrite,
                              const std::vector<std::string>& environment) {
  std::vector<char*> args;
  // These pointers borrow from `argv`, which outlives the call; the extra place is for the null
  // that execvpe needs at the end.
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The environment is made before the fork: the child may only make async-signal-safe calls.
  std::vector<std::string> variables = environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    // The name keeps its '=', so a given "PATH=/x" replaces "PATH=..." but not "PATHEXT=...".
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    const bool replaced =
        std::any_of(environment.begin(), environment.end(),
                    [&](const std::string& given) { return given.starts_with(name); });
    if (!replaced) variables.emplace_back(entry);
  }
  // Pointers are taken only once `variables` has stopped growing, since a reallocation would move
  // the strings under them.
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string where = directory.string();
  int pipe[2];
  // Close-on-exec keeps a program started by another thread from holding this write end open,
  // which would delay the end of file below. dup2 clears the flag on the child's descriptor 2.
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(input, 0);
    ::dup2(input, 1);
    ::dup2(pipe[1], 2);
    ::umask(022);
    if (::chdir(where.c_str()) != 0) ::_exit(126);
    if (noRoomToWrite) {
      // The limit concerns files, not pipes, so messages on standard error still come through.
      const rlimit nothing{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &nothing);
    }
    ::alarm(kHangGuardSeconds);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  ProgramOutcome outcome;
  char buffer[4096];
  // Read to the end before waiting: a child that filled the pipe would block, and waitpid with it.
  for (;;) {
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    outcome.err.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

bool StraceWorks() {
  try {
    // A missing strace gives 127 through the failed exec, so it counts as not working without an
    // exception.
    return RunInDirectory({"strace", "-o", "/dev/null", "true"}, "/").exitStatus == 0;
  } catch (const std::exception&) {
    return false;
  }
}
