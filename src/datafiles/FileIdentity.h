// What tells one file from another when a run comes back to a name: the file's identity (its
// device and inode on POSIX, its volume and file index on Windows), which two names of one file
// share and no two files share at once, and a checksum of its bytes. The identity is exact while
// the file system stays mounted; after a crash some file systems (FAT, FUSE ones) number their
// files anew, and a copy of a directory has new numbers too, so the checksum is what still tells
// a file's bytes from another's there.
#pragma once

#include <cstdint>
#include <string_view>

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // both 0: not known (a file the platform could not open to ask)
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// True when both are known and are one file: an identity not known matches none, not even
// another not known.
[[nodiscard]] constexpr bool SameFile(const FileIdentity& one, const FileIdentity& other) {
  return (one.device != 0 || one.inode != 0) && one == other;
}

// 64-bit FNV-1a over `bytes`: cheap, and no run of the program writes two different sets of the
// same bytes under one name, so an accidental match is of no consequence; nobody but the run
// itself can make a file that the checksum vouches for (see CommitJournal.h).
[[nodiscard]] constexpr std::uint64_t ContentChecksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  return hash;
}
