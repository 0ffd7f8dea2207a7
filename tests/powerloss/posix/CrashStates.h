// CrashStates: every state of the work directory that a power loss during a traced run may leave
// on the disk, under one of two models of what reaches the disk when, after each prefix of the
// run's operations (DiskOperations.h), identical states counted once.
//
// The weak model holds a file system to no more than POSIX promises:
//   - only a sync makes anything durable: a file's fsync its bytes, size, mode and owner (its
//     fdatasync the bytes and size), but not its name; the directory's fsync, syncfs or sync
//     every name operation before it (syncfs and sync every file's too);
//   - anything else made before the crash may or may not have reached the disk, in any subset,
//     except that an operation using a name needs the one that made it (and one making a name
//     anew the one that removed it);
//   - a rename is atomic;
//   - a write not yet durable is lost, whole, cut (after its first byte, half, all but its last
//     byte) or zeros.
//
// The ext4 model is ext4 as mounted by default (data=ordered, delayed allocation, auto_da_alloc):
//   - name operations and the other metadata (sizes set by truncation, modes, owners) reach the
//     disk as a prefix of the order made: they go through one journal whose transactions commit
//     in order;
//   - an fsync or fdatasync of any file or of the directory, syncfs and sync commit the journal,
//     so the prefix reaches at least that far; what a file's fsync or fdatasync covered of its
//     bytes is there;
//   - bytes written and not synced are there whole or not at all: a write's blocks are only
//     allocated at writeback, and data=ordered writes them before the size that shows them
//     commits, so no stale bytes or zeros appear (a cut at a block boundary cannot arise for
//     files smaller than a block, as these are); a write after the journal's prefix is lost;
//   - a rename over an existing file writes the renamed file's bytes with it (auto_da_alloc).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DirectoryImage.h"
#include "DiskOperations.h"

enum class CrashModel { kWeak, kExt4Ordered };

const char* CrashModelName(CrashModel model);

// How each operation before a crash fared: kLost, or on the disk (as a write, how).
using OperationFates = std::vector<std::uint8_t>;
inline constexpr std::uint8_t kLost = 0;
inline constexpr std::uint8_t kOnDisk = 1;  // then 1 + WriteFate for a write

class CrashStateSpace {
 public:
  CrashStateSpace(TracedRun run, CrashModel model);

  [[nodiscard]] std::size_t Operations() const { return run_.operations.size(); }
  [[nodiscard]] const TracedRun& Run() const { return run_; }

  // Calls `visit` with every way a crash after the first `prefix` operations may leave the disk;
  // different fates may leave the same image.
  void ForEach(
      std::size_t prefix,
      const std::function<void(const OperationFates&, const DirectoryImage&)>& visit) const;

  // The directory as `fates` of the first fates.size() operations leave it.
  [[nodiscard]] DirectoryImage Build(const OperationFates& fates) const;

  // "after operation 23 of 60 (renameat(...)); not on the disk: 17 openat(...), ...".
  [[nodiscard]] std::string Describe(const OperationFates& fates) const;

 private:
  void ForEachWeak(
      std::size_t prefix,
      const std::function<void(const OperationFates&, const DirectoryImage&)>& visit) const;
  void ForEachExt4(
      std::size_t prefix,
      const std::function<void(const OperationFates&, const DirectoryImage&)>& visit) const;
  // Every combination of `choices` (an operation and its possible fates) over `fates`.
  void Combine(
      OperationFates& fates,
      const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& choices,
      const std::function<void(const OperationFates&, const DirectoryImage&)>& visit) const;
  // The files the names of `fates`'s name operations hold.
  [[nodiscard]] std::vector<bool> ReachedFiles(const OperationFates& fates) const;
  [[nodiscard]] std::vector<std::uint8_t> WriteFates(const DiskOperation& write) const;

  TracedRun run_;
  CrashModel model_;
  int inodeCount_ = 0;
};

// One state chosen for a check: the fates that leave it.
struct CrashState {
  OperationFates fates;
  ImageFingerprint fingerprint;
};

struct CrashCensus {
  std::size_t distinct = 0;         // distinct states over every prefix
  std::vector<CrashState> checked;  // every one (budget 0), or a sample of `budget`
};

// Counts every distinct state, each at the first prefix that can leave it, and chooses `budget`
// of them (all where budget is 0 or not less than their number): spread evenly over the prefixes
// (a prefix with fewer states gives its share to the others), and within one prefix the states
// whose fingerprints, mixed with a fixed key, are smallest: the same states on every run.
CrashCensus TakeCensus(const CrashStateSpace& space, std::size_t budget);
