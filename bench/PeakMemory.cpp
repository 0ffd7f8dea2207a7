// Reads VmHWM from /proc/PID/status. The kernel keeps it per address space, so it starts afresh
// at exec: what the forked driver had resident before is not counted, unlike ru_maxrss.
#include "PeakMemory.h"

#include <fstream>
#include <sstream>
#include <string>

long PeakResidentKiB(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    long kib = -1;
    fields >> kib;
    return fields ? kib : -1;
  }
  return -1;
}
