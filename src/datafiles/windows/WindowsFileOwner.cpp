// The owner is read without following a reparse point, so a link is judged as itself. A file an
// administrator made is owned by the Administrators group where the system is set so; such a run
// counts as the owner then too, as the token's owner SID says.
#include "datafiles/windows/WindowsFileOwner.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "system/windows/UniqueHandle.h"
#include "system/windows/WideText.h"

namespace {

// The token's user SID and its default owner SID, in a buffer of their own.
struct ProcessUser {
  // Each buffer holds a TOKEN_USER or TOKEN_OWNER whose SID pointer leads into that same buffer.
  // Moving the vector keeps the pointer good, but a copy would still point into the first one's
  // memory.
  std::vector<unsigned char> user;
  std::vector<unsigned char> owner;
};

// Asks twice: the call without a buffer fails but leaves the needed size, and the second fills
// `out`. A size still 0 means the token told nothing, and `out` stays as it was.
bool TokenPart(HANDLE token, TOKEN_INFORMATION_CLASS part, std::vector<unsigned char>& out) {
  DWORD size = 0;
  (void)::GetTokenInformation(token, part, nullptr, 0, &size);
  if (size == 0) return false;
  out.resize(size);
  return ::GetTokenInformation(token, part, out.data(), size, &size) != FALSE;
}

const ProcessUser& TheProcessUser() {
  // Read once, at the first question, and kept for the life of the process. If the token cannot be
  // opened both buffers stay empty, and no file counts as the user's.
  static const ProcessUser user = [] {
    ProcessUser found;
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
      (void)TokenPart(token, TokenUser, found.user);
      (void)TokenPart(token, TokenOwner, found.owner);
      ::CloseHandle(token);
    }
    return found;
  }();
  return user;
}

bool IsProcessUser(PSID owner) {
  if (owner == nullptr) return false;
  const ProcessUser& user = TheProcessUser();
  if (!user.user.empty() &&
      ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.user.data())->User.Sid)) {
    return true;
  }
  return !user.owner.empty() &&
         ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(user.owner.data())->Owner);
}

}  // namespace

bool HandleOwnedByProcessUser(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  // `owner` points into `descriptor`, so it is compared before that is freed.
  const bool mine = IsProcessUser(owner);
  ::LocalFree(descriptor);
  return mine;
}

bool OwnerNameOf(const std::wstring& path, std::string& owner) {
  // READ_CONTROL is enough to read the owner, and backup semantics lets a directory be opened as
  // well.
  const UniqueHandle file(::CreateFileW(
      path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) return false;
  PSID sid = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // GetSecurityInfo returns its error instead of setting the last error, so it is stored for the
  // caller to find there.
  if (const DWORD error = ::GetSecurityInfo(file.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                            &sid, nullptr, nullptr, nullptr, &descriptor);
      error != ERROR_SUCCESS) {
    ::SetLastError(error);
    return false;
  }
  wchar_t name[256];
  wchar_t domain[256];
  DWORD nameSize = 256;
  DWORD domainSize = 256;
  SID_NAME_USE use{};
  // A name or domain too long for its buffer fails the lookup as an unknown SID does, and the
  // SID's text is given instead.
  if (::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    // BUILTIN and Administrators give BUILTIN\Administrators; an account with an empty domain is
    // given by its name alone.
    const std::wstring account =
        domainSize > 0 ? std::wstring(domain) + L"\\" + name : std::wstring(name);
    owner = NarrowFromWide(account);
  } else if (wchar_t* text = nullptr; ::ConvertSidToStringSidW(sid, &text)) {
    owner = NarrowFromWide(text);
    ::LocalFree(text);
  } else {
    owner = "an unknown account";
  }
  ::LocalFree(descriptor);
  return true;
}

bool OwnedByProcessUser(const std::wstring& path) {
  const UniqueHandle file(::CreateFileW(
      path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // A file that cannot be opened counts as not the user's.
  return file.Valid() && HandleOwnedByProcessUser(file.Get());
}
