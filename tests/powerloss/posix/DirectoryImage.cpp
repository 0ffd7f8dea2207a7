// Reading a directory into an image and laying an image out, through the plain system calls, so
// that hard links, modes and owners come out exactly.
#include "DirectoryImage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

// Turns a real directory into an in-memory image and back, and condenses an image into a
// fingerprint by which states are compared. A snapshot numbers each distinct file once, so hard
// links become several names with one number; laying out walks the names in map order and links a
// later name to the first one made. The fingerprint renumbers files by first appearance and so
// does not depend on the snapshot's own numbers. Fail reports a failed system call as an exception
// with the text of errno.
constexpr unsigned kModeBits = 07777;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Two hashes of the canonical bytes, each of its own multiplier and mixing, so that one collision
// is not enough to merge two states. They take eight bytes a step: the census hashes every byte of
// every state's files, more than a million states for the longest run.
class TwoHashes {
 public:
  // A field of 11 bytes mixes one whole word, then its last 3 bytes with the count 3 in the top
  // byte, then the length 11. The tail is at most 7 bytes, and an empty field still mixes twice.
  void Add(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, 8);
      Mix(word);
    }
    std::uint64_t tail = 0;
    if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    // The length closes every field, so that "ab" + "c" and "a" + "bc" differ.
    Mix(tail ^ (static_cast<std::uint64_t>(bytes.size() - at) << 56U));
    Mix(bytes.size());
  }
  void Add(std::uint64_t number) { Mix(number ^ 0xA5A5A5A5A5A5A5A5ULL); }
  [[nodiscard]] ImageFingerprint Value() const { return {first_, second_}; }

 private:
  // Both multipliers are odd and the xor-shifts can be undone, so for the same word a step maps
  // different states to different states: a difference once made is not lost by hashing equal
  // bytes after it.
  void Mix(std::uint64_t word) {
    first_ = (first_ ^ word) * 1099511628211ULL;
    first_ ^= first_ >> 32U;
    second_ = (second_ + word + 1) * 0x9E3779B97F4A7C15ULL;
    second_ ^= second_ >> 29U;
  }

  std::uint64_t first_ = 14695981039346656037ULL;
  std::uint64_t second_ = 0x243F6A8885A308D3ULL;
};

// Reads until read returns 0 and relies on no size taken earlier. O_NOFOLLOW refuses a symbolic
// link in the file's place, and O_NONBLOCK keeps the open from waiting if a pipe stands there.
std::string ReadFileAt(int dirFd, const std::string& name, const std::filesystem::path& path) {
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      Fail("cannot read", path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    // A return of 0 counts as failure, since retrying it could loop for ever; a short write leaves
    // the rest for the next turn.
    if (put <= 0) Fail("cannot write", path);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

ImageFingerprint FingerprintOf(const DirectoryImage& image) {
  TwoHashes hashes;
  std::map<int, std::uint64_t> groups;  // inode -> the order of its first name
  for (const auto& [name, inode] : image.names) {
    hashes.Add(name);
    hashes.Add(std::string_view("\0", 1));
    // The size is read before the insertion, so files number from 0 in name order. Names a, b, c
    // on inodes 7, 3, 7 hash as groups 0, 1, 0, and so does the same sharing under inodes 1, 2, 1.
    const auto [group, fresh] = groups.emplace(inode, groups.size());
    hashes.Add(group->second);
    if (!fresh) continue;  // a hard link: the file is described once
    const ImageFile& file = image.inodes.at(inode);
    hashes.Add(static_cast<std::uint64_t>(file.kind));
    hashes.Add(file.mode);
    hashes.Add(file.owner);
    hashes.Add(file.group);
    hashes.Add(file.bytes.size());
    hashes.Add(file.bytes);
  }
  return hashes.Value();
}

DirectoryImage SnapshotDirectory(const std::filesystem::path& directory) {
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fail("cannot open", directory);
  // closedir closes the descriptor the listing owns, so the listing gets a duplicate and dirFd
  // stays open for the calls below.
  DIR* listing = ::fdopendir(::dup(dirFd));
  if (listing == nullptr) {
    ::close(dirFd);
    Fail("cannot list", directory);
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(listing);

  DirectoryImage image;
  std::map<std::pair<dev_t, ino_t>, int> inodes;
  for (const std::string& name : names) {
    const std::filesystem::path path = directory / name;
    struct stat status {};
    if (::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
      Fail("cannot stat", path);
    // Device and inode number together identify a file; a second name for it finds the first
    // number and adds no second ImageFile.
    const auto [known, fresh] = inodes.emplace(std::make_pair(status.st_dev, status.st_ino),
                                               static_cast<int>(inodes.size()));
    image.names[name] = known->second;
    if (!fresh) continue;
    ImageFile file;
    file.mode = status.st_mode & kModeBits;
    file.owner = status.st_uid;
    file.group = status.st_gid;
    if (S_ISREG(status.st_mode)) {
      file.bytes = ReadFileAt(dirFd, name, path);
    } else if (S_ISDIR(status.st_mode)) {
      file.kind = ImageFile::Kind::kDirectory;
    } else if (S_ISLNK(status.st_mode)) {
      file.kind = ImageFile::Kind::kSymlink;
      std::vector<char> target(static_cast<std::size_t>(status.st_size) + 1);
      const ssize_t got = ::readlinkat(dirFd, name.c_str(), target.data(), target.size());
      if (got < 0) Fail("cannot read the link", path);
      file.bytes.assign(target.data(), static_cast<std::size_t>(got));
    } else {
      ::close(dirFd);
      throw std::runtime_error("neither a file, a directory nor a link: " + path.string());
    }
    image.inodes[known->second] = file;
  }
  ::close(dirFd);
  return image;
}

void MaterialiseImage(const DirectoryImage& image, const std::filesystem::path& directory) {
  std::map<int, std::string> laidOut;  // inode -> the name it was first made under
  for (const auto& [name, inode] : image.names) {
    const std::filesystem::path path = directory / name;
    if (const auto first = laidOut.find(inode); first != laidOut.end()) {
      if (::link((directory / first->second).c_str(), path.c_str()) != 0) Fail("cannot link", path);
      continue;
    }
    laidOut[inode] = name;
    const ImageFile& file = image.inodes.at(inode);
    switch (file.kind) {
      case ImageFile::Kind::kFile: {
        // O_EXCL makes a leftover file an error instead of a silent overwrite. The bytes go in
        // before the final mode is set, so a mode such as 0400 is no obstacle.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) Fail("cannot create", path);
        WriteAll(fd, file.bytes, path);
        // Owner before mode: a change of owner can clear the set-user-ID and set-group-ID bits,
        // which fchmod then puts back. EPERM is let pass for a caller who may not give files away.
        if (::fchown(fd, file.owner, file.group) != 0 && errno != EPERM) Fail("cannot chown", path);
        if (::fchmod(fd, file.mode) != 0) Fail("cannot chmod", path);
        ::close(fd);
        break;
      }
      case ImageFile::Kind::kDirectory:
        // The mode given to mkdir is cut by the umask, the one given to chmod is not, hence the
        // second call.
        if (::mkdir(path.c_str(), 0700) != 0 || ::chmod(path.c_str(), file.mode) != 0) {
          Fail("cannot make the directory", path);
        }
        break;
      case ImageFile::Kind::kSymlink:
        if (::symlink(file.bytes.c_str(), path.c_str()) != 0) Fail("cannot make the link", path);
        break;
    }
  }
}

void EmptyDirectory(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // An error of the permission change is dropped; a directory that cannot be emptied shows up as
    // an exception from remove_all.
    std::error_code error;
    // A directory left unsearchable is opened to its owner first, or it would stay.
    if (entry.symlink_status().type() == std::filesystem::file_type::directory) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(entry.path());
  }
}

std::string DescribeImage(const DirectoryImage& image) {
  std::string text;
  std::map<int, std::string> first;
  for (const auto& [name, inode] : image.names) {
    text += "  " + name;
    if (const auto seen = first.find(inode); seen != first.end()) {
      text += " = " + seen->second + "\n";
      continue;
    }
    first[inode] = name;
    const ImageFile& file = image.inodes.at(inode);
    text += " (" + std::to_string(file.bytes.size()) + " bytes)\n";
  }
  return text.empty() ? "  (nothing)\n" : text;
}
