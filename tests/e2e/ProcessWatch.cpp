// Reading /proc/<pid>/stat and /proc/<pid>/syscall.
#include "ProcessWatch.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

std::optional<ProcessSnapshot> SnapshotOf(pid_t pid) {
  const std::string stat = ReadProcFile(pid, "stat");
  // The command name in parentheses may hold blanks; the fields are counted from behind it.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  ProcessSnapshot snapshot;
  fields >> snapshot.state;
  // Fields 4 to 13 come between the state and utime (field 14) and stime (field 15).
  std::string skipped;
  for (int field = 4; field <= 13; ++field) fields >> skipped;
  unsigned long long user = 0;
  unsigned long long system = 0;
  fields >> user >> system;
  if (!fields) return std::nullopt;
  snapshot.cpuSeconds =
      static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  return snapshot;
}

bool HasEnded(pid_t pid) {
  const std::optional<ProcessSnapshot> snapshot = SnapshotOf(pid);
  return !snapshot || snapshot->state == 'Z' || snapshot->state == 'X';
}

bool IsStopped(pid_t pid) {
  const std::optional<ProcessSnapshot> snapshot = SnapshotOf(pid);
  return snapshot && snapshot->state == 'T';
}

std::optional<long> BlockedInSyscall(pid_t pid) {
  std::istringstream fields(ReadProcFile(pid, "syscall"));
  long number = 0;
  if (!(fields >> number)) return std::nullopt;  // "running", or gone
  return number;
}

pid_t PidInFile(const std::string& path) {
  std::ifstream file(path);
  long pid = -1;
  if (!(file >> pid)) return -1;
  return static_cast<pid_t>(pid);
}
