// A fresh, empty directory that a test, a benchmark or a fuzzer works in, removed with all it
// holds when it goes, even after a failure. It uses the standard library alone, so that every
// test program and tool of the project can have it, on any platform.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

class ScratchDirectory {
 public:
  // Makes "<parent>/<prefix>-<random digits>", a name no directory had, open to its owner alone.
  explicit ScratchDirectory(std::string_view prefix, const std::filesystem::path& parent =
                                                         std::filesystem::temp_directory_path()) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const std::filesystem::path candidate =
          parent / (std::string(prefix) + "-" + std::to_string(random() % 1'000'000'000));
      std::error_code error;
      // Made or not in one step: a directory of that name that is there already is never taken.
      if (std::filesystem::create_directory(candidate, error)) {
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
        path_ = candidate;
        return;
      }
      if (error) {
        throw std::filesystem::filesystem_error("cannot make a scratch directory", candidate,
                                                error);
      }
    }
    throw std::runtime_error("no free name for a scratch directory under " + parent.string());
  }

  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  ~ScratchDirectory() {
    std::error_code ignored;
    // What was left unreadable or unwritable is opened to its owner first, or it would stay.
    OpenToOwner(path_);
    std::filesystem::remove_all(path_, ignored);
  }

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::string String() const { return path_.string(); }

 private:
  static void OpenToOwner(const std::filesystem::path& directory) {
    std::error_code ignored;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
      if (entry.symlink_status(ignored).type() == std::filesystem::file_type::directory) {
        OpenToOwner(entry.path());
      }
    }
  }

  std::filesystem::path path_;
};

// A temporary directory whose files live in memory where the system has one that everyone may
// write (/dev/shm, as a tmpfs with the sticky bit), else the ordinary one: a flush there costs
// nothing. A /dev/shm only root may write (a container's, a chroot's) is passed by.
inline std::filesystem::path InMemoryTemporaryDirectory() {
  std::error_code ignored;
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::file_status status = std::filesystem::status(memory, ignored);
  const bool shared =
      std::filesystem::is_directory(status) &&
      (status.permissions() & std::filesystem::perms::others_write) != std::filesystem::perms::none;
  return shared ? memory : std::filesystem::temp_directory_path();
}

// Makes `directory` the working directory for as long as it lives, then the one before again.
class WorkingDirectoryScope {
 public:
  explicit WorkingDirectoryScope(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
  WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;
  ~WorkingDirectoryScope() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};
