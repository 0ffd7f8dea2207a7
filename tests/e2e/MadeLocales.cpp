// localedef into a scratch directory, one locale at a time.
#include "MadeLocales.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace {

const std::string& LocaleDirectory() {
  static const std::unique_ptr<ScratchDirectory> directory =
      std::make_unique<ScratchDirectory>("lotto-locales");
  static const std::string path = directory->String();
  return path;
}

}  // namespace

bool MakeLocale(const std::string& name) {
  static std::map<std::string, bool> made;
  if (const auto found = made.find(name); found != made.end()) return found->second;
  // The name is the source and the character map: en_US.ISO-8859-1 from en_US and ISO-8859-1.
  const std::size_t dot = name.find('.');
  const std::string path = LocaleDirectory() + "/" + name;
  const std::string command = "localedef -i " + name.substr(0, dot) + " -f " +
                              name.substr(dot + 1) + " " + ShellQuoted(path) + " >/dev/null 2>&1";
  (void)std::system(command.c_str());
  return made[name] = std::filesystem::exists(path + "/LC_CTYPE");
}

Environment LocaleEnvironment(const std::string& name) {
  return {{"LOCPATH", LocaleDirectory()}, {"LC_ALL", name}, {"LANG", std::nullopt}};
}
