// DirectoryImage: what one directory holds, as bytes: each name and the file it names, hard links
// as one file under several names, with each file's kind, permission bits and owner. The power-loss
// test takes one of the real work directory before and after a traced run, builds one for every
// state a crash may leave, and lays each out again as a real directory for a run to recover.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct ImageFile {
  enum class Kind { kFile, kDirectory, kSymlink };
  Kind kind = Kind::kFile;
  std::string bytes;  // a file's contents, a symbolic link's target
  unsigned mode = 0644;
  unsigned owner = 0;
  unsigned group = 0;
};

struct DirectoryImage {
  std::map<std::string, int> names;  // name -> inode
  std::map<int, ImageFile> inodes;   // only those some name holds
};

// Two independent 64-bit hashes of the image's canonical form (names in order, which names share
// a file, each file's kind, mode, owner and bytes; not the inode numbers): equal images, equal
// fingerprints.
using ImageFingerprint = std::pair<std::uint64_t, std::uint64_t>;
ImageFingerprint FingerprintOf(const DirectoryImage& image);

// Reads `directory` (not below it): every entry, files' bytes, links' targets, hard links by
// inode. Throws std::runtime_error naming the entry it cannot read.
DirectoryImage SnapshotDirectory(const std::filesystem::path& directory);

// Lays `image` out in the empty `directory`: files with their bytes and modes, hard links as
// hard links, symbolic links, empty directories; owners where they differ from the caller's and
// the caller may give files away. Throws std::runtime_error.
void MaterialiseImage(const DirectoryImage& image, const std::filesystem::path& directory);

// Removes everything in `directory`, leaving it empty.
void EmptyDirectory(const std::filesystem::path& directory);

// One line per name, for failure messages: the name, its size, and "= name" for a hard link.
std::string DescribeImage(const DirectoryImage& image);
