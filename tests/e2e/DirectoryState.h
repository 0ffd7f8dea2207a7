// Everything a directory holds, name by name, as the file system shows it without opening
// anything but its ordinary files: the kind of file, inode, owner, group, mode, link count, the
// times of its last change, and the bytes of an ordinary file or the target of a link. Two
// snapshots the same mean that nothing was made, removed, renamed, linked, written or changed
// in the directory in between; the difference says what was.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace directorystate {

struct Entry {
  mode_t mode = 0;  // the kind of file and its permission bits
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;
  timespec modified{};
  timespec changed{};
  std::string contents;  // an ordinary file's bytes, a link's target
  friend bool operator==(const Entry& a, const Entry& b) {
    return a.mode == b.mode && a.inode == b.inode && a.owner == b.owner && a.group == b.group &&
           a.links == b.links && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec && a.contents == b.contents;
  }
};

using State = std::map<std::string, Entry>;

// Its bytes on one line, the line ends and other controls escaped, cut after the first line
// or so: enough to tell one set's file from another's.
inline std::string Excerpt(const std::string& contents) {
  constexpr std::size_t kShown = 40;
  std::string text;
  for (const char c : contents.substr(0, kShown)) {
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      text += '?';
    } else {
      text += c;
    }
  }
  return contents.size() > kShown ? text + "..." : text;
}

inline std::string Describe(const Entry& entry) {
  std::ostringstream text;
  text << "mode " << std::oct << entry.mode << std::dec << ", inode " << entry.inode << ", owner "
       << entry.owner << ":" << entry.group << ", " << entry.links << " links, changed "
       << entry.changed.tv_sec << "." << entry.changed.tv_nsec << ", \"" << Excerpt(entry.contents)
       << "\"";
  return text.str();
}

// `path` as lstat shows it; nothing of a file that is not an ordinary file or a link is read
// (a pipe is never opened).
inline Entry EntryOf(const std::string& path) {
  struct stat status {};
  Entry entry;
  if (::lstat(path.c_str(), &status) != 0) return entry;
  entry = {status.st_mode,  status.st_ino,  status.st_uid,  status.st_gid,
           status.st_nlink, status.st_mtim, status.st_ctim, {}};
  if (S_ISREG(status.st_mode)) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    entry.contents = bytes.str();
  } else if (S_ISLNK(status.st_mode)) {
    entry.contents = std::filesystem::read_symlink(path).string();
  }
  return entry;
}

inline State StateOf(const std::string& directory) {
  State state;
  for (const auto& item : std::filesystem::directory_iterator(directory)) {
    state.emplace(item.path().filename().string(), EntryOf(item.path().string()));
  }
  return state;
}

// Success when `after` is `before` exactly; otherwise each name made, removed or changed.
inline ::testing::AssertionResult Unchanged(const State& before, const State& after) {
  std::ostringstream changes;
  for (const auto& [name, entry] : before) {
    const auto now = after.find(name);
    if (now == after.end()) {
      changes << "\n  " << name << " removed (was " << Describe(entry) << ")";
    } else if (!(now->second == entry)) {
      changes << "\n  " << name << " changed: " << Describe(entry) << " -> "
              << Describe(now->second);
    }
  }
  for (const auto& [name, entry] : after) {
    if (!before.contains(name)) changes << "\n  " << name << " made: " << Describe(entry);
  }
  if (changes.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the directory changed:" << changes.str();
}

}  // namespace directorystate
