// The Windows command line as the program's UTF-8 arguments. The C runtime's narrow argv holds
// them in the ANSI code page, with a look-alike or "?" for every letter it lacks (Ωmega arrives
// as Omega): so the UTF-16 command line is split here and each argument turned into UTF-8 once.
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/RunPort.h"
#include "system/windows/WideText.h"

namespace {

// Frees what CommandLineToArgvW allocated.
class WideArguments {
 public:
  WideArguments() : words_(::CommandLineToArgvW(::GetCommandLineW(), &count_)) {}
  WideArguments(const WideArguments&) = delete;
  WideArguments& operator=(const WideArguments&) = delete;
  ~WideArguments() {
    if (words_ != nullptr) ::LocalFree(static_cast<HLOCAL>(words_));
  }

  [[nodiscard]] bool Valid() const noexcept { return words_ != nullptr; }
  [[nodiscard]] int Count() const noexcept { return count_; }
  [[nodiscard]] const wchar_t* At(int index) const noexcept { return words_[index]; }

 private:
  int count_ = 0;
  wchar_t** words_;
};

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  const WideArguments wide;
  std::vector<std::string> arguments;
  if (!wide.Valid()) {
    // Windows could not split its own line (memory): the runtime's are the best there are.
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  } else {
    for (int index = 1; index < wide.Count(); ++index) {
      arguments.push_back(NarrowFromWide(wide.At(index)));
    }
  }
  // Only in the first place: anywhere else it may be an option's value.
  if (!arguments.empty() && (arguments.front() == "/?" || arguments.front() == "-?")) {
    arguments.front() = "--help";
  }
  return arguments;
}

std::string ArgumentAsName(int argc, char** argv, std::size_t argument, std::size_t offset) {
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  if (argument >= arguments.size()) return {};
  const std::string& word = arguments[argument];
  return word.substr(std::min(offset, word.size()));
}
