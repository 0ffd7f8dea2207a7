// The file port the run writes through, and the one a test puts in its place.
#include "datafiles/FilePort.h"

namespace {

FilePort* gInstalled = nullptr;

}  // namespace

FilePort& CurrentFilePort() {
  return gInstalled != nullptr ? *gInstalled : PlatformFilePort();
}

FilePort* SetFilePort(FilePort* port) {
  FilePort* previous = gInstalled;
  gInstalled = port;
  return previous;
}
