// FileExists on Windows: open for reading, close. A directory does not open as a file (it
// would need backup semantics), so it counts as absent; the file is never read, and nothing is
// left open or pending for later file operations.
#include <windows.h>

#include "system/FileExists.h"
#include "system/windows/UniqueHandle.h"
#include "system/windows/WideText.h"

bool FileExists(const ShortText& name) {
  if (name.Empty()) return false;
  // A zero byte in the middle would silently name a different file.
  if (name.View().find('\0') != std::string_view::npos) return false;
  // Shared every way, so that asking never disturbs another program that has the file open.
  UniqueHandle file(::CreateFileW(WideFromNarrow(name.View()).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  return file.Close() == ERROR_SUCCESS;
}
