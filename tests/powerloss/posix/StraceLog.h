// StraceLog: the lines strace writes (`strace -f -y -s 65536 -X raw -o FILE`) read back as calls:
// the process, the call's name, each argument as a value (a number with the path strace's -y
// shows for a descriptor, a string decoded to its bytes, an array, a structure of named fields),
// and the result with its error. A call split by another process's line (`<unfinished ...>`,
// `<... NAME resumed>`) is joined again; signals and exits are passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TraceValue {
  enum class Kind { kNumber, kString, kArray, kStruct, kOther };
  Kind kind = Kind::kOther;
  std::string field;  // in a structure: the field's name ("iov_base"), else empty
  std::string text;   // as strace wrote it
  long long number = 0;
  std::string path;               // a descriptor's path (-y), empty where strace showed none
  std::string bytes;              // a string's bytes
  bool cut = false;               // a string strace shortened ("..." after it)
  std::vector<TraceValue> items;  // an array's or a structure's values
};

struct TracedCall {
  int pid = 0;
  std::string name;
  std::vector<TraceValue> arguments;
  bool finished = false;  // false: "= ?", the call never returned (the process was killed)
  long long result = 0;
  std::string resultPath;  // the path of a descriptor returned
  std::string error;       // "ENOENT"; empty on success
  std::string line;        // the whole line, for messages

  [[nodiscard]] bool Succeeded() const { return finished && error.empty(); }
};

// One complete line of a call; nothing for a signal, an exit or another line that is no call.
// Throws std::runtime_error for a call line it cannot read.
std::optional<TracedCall> ParseTraceLine(std::string_view line);

// Every call in strace's output, in order, the split ones joined. A line this reader cannot read
// is passed over unless it names `directory` (or `directory` is empty): then it throws.
std::vector<TracedCall> ParseTrace(std::string_view output, std::string_view directory = {});
