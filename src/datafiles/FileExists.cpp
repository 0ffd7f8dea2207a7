// The look at a name that FileExists answers from.
#include "datafiles/FileExists.h"

bool FileExists(PortDirectory& directory, const std::string& name) {
  if (name.empty()) return false;
  NameInfo info;
  if (directory.LookUp(name, info).Failed()) return true;
  return info.kind == NameInfo::Kind::kFile || info.kind == NameInfo::Kind::kLink;
}
