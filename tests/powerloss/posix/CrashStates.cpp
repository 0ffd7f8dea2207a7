// Enumerating the crash states: the name operations' subsets (weak model) or the journal's
// prefixes (ext4) first, then the fates of the bytes not yet durable, of the files some name holds.
#include "CrashStates.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <unordered_set>

namespace {

using Kind = DiskOperation::Kind;
using Visit = std::function<void(const OperationFates&, const DirectoryImage&)>;

// Longest call text shown, counted after the directory has been shortened; the "..." comes on top
// of it.
constexpr std::size_t kShownCall = 110;

// The call without strace's process number in front and with the work directory's path as ".".
std::string Shortened(const std::string& call, const std::string& directory) {
  const std::size_t start = call.find_first_not_of("0123456789 ");
  const std::string_view rest =
      start == std::string::npos ? std::string_view(call) : std::string_view(call).substr(start);
  std::string line;
  std::size_t from = 0;
  // An empty directory has to skip the loop: find would match it at every position and `from`
  // would never advance. Otherwise, with directory "/tmp/w", the text "/tmp/w/a" becomes "./a".
  for (std::size_t at = 0;
       !directory.empty() && (at = rest.find(directory, from)) != std::string_view::npos;
       from = at + directory.size()) {
    line.append(rest.substr(from, at - from)).append(".");
  }
  line.append(rest.substr(from));
  if (line.size() > kShownCall) line = line.substr(0, kShownCall) + "...";
  return line;
}

// A data-only sync is enough for a file's bytes. A sync of names is not, nor is a sync of another
// inode.
bool SyncsData(const DiskOperation& sync, int inode) {
  return sync.kind == Kind::kSyncAll ||
         ((sync.kind == Kind::kSyncFile || sync.kind == Kind::kSyncFileData) &&
          sync.inode == inode);
}

// Unlike SyncsData this leaves out kSyncFileData, since a data-only sync does not promise that a
// changed mode or owner reaches the disk.
bool SyncsMetadata(const DiskOperation& sync, int inode) {
  return sync.kind == Kind::kSyncAll || (sync.kind == Kind::kSyncFile && sync.inode == inode);
}

struct FingerprintHash {
  std::size_t operator()(const ImageFingerprint& fingerprint) const {
    return static_cast<std::size_t>(fingerprint.first ^ (fingerprint.second * 31));
  }
};

// The order the sample takes states in within one prefix: the fingerprint mixed with a fixed key.
std::uint64_t SampleKey(const ImageFingerprint& fingerprint) {
  // Nothing here depends on the run or on the order of visits, so the same states give the same
  // sample each time.
  std::uint64_t key = fingerprint.first ^ 0x5DEECE66DULL;
  key ^= key >> 33U;
  key *= 0xFF51AFD7ED558CCDULL;
  key ^= key >> 33U;
  return key ^ fingerprint.second;
}

}  // namespace

const char* CrashModelName(CrashModel model) {
  return model == CrashModel::kWeak ? "weak" : "ext4-ordered";
}

CrashStateSpace::CrashStateSpace(TracedRun run, CrashModel model)
    : run_(std::move(run)), model_(model) {
  // One more than the largest inode number, not a count of inodes: numbers 3 and 7 give 8.
  // ReachedFiles sizes its vector by it and indexes that vector by inode number.
  for (const auto& entry : run_.before.inodes) inodeCount_ = std::max(inodeCount_, entry.first + 1);
  for (const auto& entry : run_.made) inodeCount_ = std::max(inodeCount_, entry.first + 1);
}

// Replays the surviving operations in their original order on a copy of the starting image. The
// fates may cover just a prefix of the run; later operations count as not yet made. Subtracting 1
// undoes the kOnDisk offset that WriteFates adds, so the two must change together.
DirectoryImage CrashStateSpace::Build(const OperationFates& fates) const {
  DirectoryImage image = run_.before;
  for (std::size_t i = 0; i < fates.size(); ++i) {
    if (fates[i] == kLost) continue;
    ApplyOperation(image, run_.made, run_.operations[i], static_cast<WriteFate>(fates[i] - 1));
  }
  PruneImage(image);
  return image;
}

// Replays the names alone, without building an image, to tell which inodes still have a name under
// these fates. The callers use it to avoid varying the bytes of files that no name leads to.
std::vector<bool> CrashStateSpace::ReachedFiles(const OperationFates& fates) const {
  std::map<std::string, int> names = run_.before.names;
  for (std::size_t i = 0; i < fates.size(); ++i) {
    const DiskOperation& operation = run_.operations[i];
    if (fates[i] == kLost || !operation.IsNameOperation()) continue;
    switch (operation.kind) {
      case Kind::kRename:
        // The source may be missing when the operation that made it was lost; the rename then
        // changes nothing. The inode is copied out first because erase invalidates the iterator.
        if (const auto from = names.find(operation.name); from != names.end()) {
          const int inode = from->second;
          names.erase(from);
          names[operation.target] = inode;
        }
        break;
      case Kind::kExchange:
        // Both names must exist, as operator[] would otherwise invent an entry with inode 0.
        if (names.contains(operation.name) && names.contains(operation.target)) {
          std::swap(names[operation.name], names[operation.target]);
        }
        break;
      case Kind::kRemove:
      case Kind::kRemoveDirectory:
        names.erase(operation.name);
        break;
      default:
        names[operation.name] = operation.inode;
        break;
    }
  }
  std::vector<bool> reached(static_cast<std::size_t>(inodeCount_), false);
  for (const auto& entry : names) reached[static_cast<std::size_t>(entry.second)] = true;
  return reached;
}

// Lists the fates a write that is not yet durable can have. Under ext4 it is there whole or not at
// all; the weak model adds zeros and partial writes. A two-byte write gets only the first-byte
// cut, a three-byte one also all but the last, and from four bytes on half is a cut of its own.
std::vector<std::uint8_t> CrashStateSpace::WriteFates(const DiskOperation& write) const {
  const auto fate = [](WriteFate how) {
    return static_cast<std::uint8_t>(kOnDisk + static_cast<int>(how));
  };
  if (model_ == CrashModel::kExt4Ordered) return {kLost, fate(WriteFate::kWhole)};
  std::vector<std::uint8_t> fates = {kLost, fate(WriteFate::kWhole), fate(WriteFate::kZeros)};
  const std::size_t length = write.bytes.size();
  // The cuts that differ from lost and whole and from each other.
  if (length >= 2) fates.push_back(fate(WriteFate::kFirstByte));
  if (length >= 4) fates.push_back(fate(WriteFate::kHalf));
  if (length >= 3) fates.push_back(fate(WriteFate::kAllButLast));
  return fates;
}

// Walks the product of the choices depth first, so choices with 2 and 6 fates give 12 visits, and
// no choices give one. The same vector is overwritten from visit to visit: a visitor that keeps
// the fates must copy them, and afterwards the chosen entries hold their last fates.
void CrashStateSpace::Combine(
    OperationFates& fates,
    const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& choices,
    const Visit& visit) const {
  std::function<void(std::size_t)> choose = [&](std::size_t next) {
    if (next == choices.size()) {
      visit(fates, Build(fates));
      return;
    }
    for (const std::uint8_t fate : choices[next].second) {
      fates[choices[next].first] = fate;
      choose(next + 1);
    }
  };
  choose(0);
}

void CrashStateSpace::ForEach(std::size_t prefix, const Visit& visit) const {
  if (model_ == CrashModel::kWeak) {
    ForEachWeak(prefix, visit);
  } else {
    ForEachExt4(prefix, visit);
  }
}

void CrashStateSpace::ForEachWeak(std::size_t prefix, const Visit& visit) const {
  const auto& operations = run_.operations;
  // Name operations before the last directory sync are on the disk.
  std::size_t namesDurable = 0;
  // Ends as the index of the last sync that covers names. With such a sync at index 2 and a prefix
  // of 5, only name operations at 3 and 4 stay open; without one, every name operation in the
  // prefix does.
  for (std::size_t i = 0; i < prefix; ++i) {
    if (operations[i].kind == Kind::kSyncNames || operations[i].kind == Kind::kSyncAll) {
      namesDurable = i;
    }
  }
  OperationFates fates(prefix, kOnDisk);
  std::vector<std::size_t> open;  // name operations that may or may not be there
  for (std::size_t i = namesDurable; i < prefix; ++i) {
    if (operations[i].IsNameOperation()) open.push_back(i);
  }
  // A file operation is durable when a sync of its file (or of everything) follows it.
  const auto durable = [&](std::size_t i) {
    const DiskOperation& operation = operations[i];
    for (std::size_t later = i + 1; later < prefix; ++later) {
      // Mode and owner changes need a full sync of the file; other file operations are also
      // settled by a data-only sync.
      const bool metadata =
          operation.kind == Kind::kChangeMode || operation.kind == Kind::kChangeOwner;
      if (metadata ? SyncsMetadata(operations[later], operation.inode)
                   : SyncsData(operations[later], operation.inode)) {
        return true;
      }
    }
    return false;
  };
  std::vector<bool> fileOperationDurable(prefix, true);
  for (std::size_t i = 0; i < prefix; ++i) {
    if (operations[i].IsFileOperation()) fileOperationDurable[i] = durable(i);
  }

  // Settles the open name operations one by one, first lost, then on the disk if everything it
  // needs is there. For a creation and a rename that needs it, this gives three combinations
  // rather than four. The check reads fates already chosen, so needs must point to earlier
  // operations.
  std::function<void(std::size_t)> choose = [&](std::size_t next) {
    if (next < open.size()) {
      const std::size_t i = open[next];
      fates[i] = kLost;
      choose(next + 1);
      const bool allowed = std::all_of(operations[i].needs.begin(), operations[i].needs.end(),
                                       [&](std::size_t need) { return fates[need] != kLost; });
      if (allowed) {
        fates[i] = kOnDisk;
        choose(next + 1);
      }
      return;
    }
    const std::vector<bool> reached = ReachedFiles(fates);
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> choices;
    for (std::size_t i = 0; i < prefix; ++i) {
      const DiskOperation& operation = operations[i];
      if (!operation.IsFileOperation()) continue;
      // Resets what Combine left behind for the previous set of names; a file reached then may be
      // unreached now and would otherwise keep its last fate.
      fates[i] = kOnDisk;
      if (fileOperationDurable[i] || !reached[static_cast<std::size_t>(operation.inode)]) continue;
      choices.emplace_back(i, operation.kind == Kind::kWrite
                                  ? WriteFates(operation)
                                  : std::vector<std::uint8_t>{kLost, kOnDisk});
    }
    Combine(fates, choices, visit);
  };
  choose(0);
}

// Tries each journal length from just after the last sync up to the whole prefix. With that sync
// at index 2 and a prefix of 5, the lengths are 3, 4 and 5. Operations other than writes survive
// exactly when the journal holds them; writes inside it may still lack their bytes.
void CrashStateSpace::ForEachExt4(std::size_t prefix, const Visit& visit) const {
  const auto& operations = run_.operations;
  std::size_t committed = 0;  // the journal holds at least the operations before this one
  for (std::size_t i = 0; i < prefix; ++i) {
    if (operations[i].IsSync()) committed = i + 1;
  }
  for (std::size_t journal = committed; journal <= prefix; ++journal) {
    OperationFates fates(prefix, kLost);
    for (std::size_t i = 0; i < journal; ++i) {
      if (operations[i].kind != Kind::kWrite) fates[i] = kOnDisk;
    }
    const std::vector<bool> reached = ReachedFiles(fates);
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> choices;
    for (std::size_t i = 0; i < journal; ++i) {
      const DiskOperation& write = operations[i];
      if (write.kind != Kind::kWrite) continue;
      fates[i] = kOnDisk;
      bool written = !reached[static_cast<std::size_t>(write.inode)];
      // The bytes are certain once a later sync covers the file, or once the journal holds a
      // rename that puts this file in place of another, for which ext4 flushes the data first. An
      // unreached file counts as written to avoid needless variants.
      for (std::size_t later = i + 1; later < prefix && !written; ++later) {
        const DiskOperation& operation = operations[later];
        written = SyncsData(operation, write.inode) ||
                  (later < journal && operation.kind == Kind::kRename && operation.replaces &&
                   operation.inode == write.inode);
      }
      if (!written) choices.emplace_back(i, WriteFates(write));
    }
    Combine(fates, choices, visit);
  }
}

std::string CrashStateSpace::Describe(const OperationFates& fates) const {
  const auto& operations = run_.operations;
  std::string text = "a crash after operation " + std::to_string(fates.size()) + " of " +
                     std::to_string(operations.size());
  if (!fates.empty())
    text += " (" + Shortened(operations[fates.size() - 1].call, run_.directory) + ")";
  // Indexed by fate minus kOnDisk, so the order must follow WriteFate's values.
  static const char* const kHow[] = {"whole", "after its first byte", "half",
                                     "all but its last byte", "zeros"};
  std::string lost;
  std::string cut;
  // Numbers are counted from 1, like the crash point above. Syncs are left out, and an operation
  // that arrived whole appears in neither list.
  for (std::size_t i = 0; i < fates.size(); ++i) {
    if (operations[i].IsSync()) continue;
    const std::string entry =
        "\n    " + std::to_string(i + 1) + " " + Shortened(operations[i].call, run_.directory);
    if (fates[i] == kLost) lost += entry;
    if (fates[i] > kOnDisk) cut += entry + " [" + kHow[fates[i] - kOnDisk] + "]";
  }
  if (!lost.empty()) text += "\n  not on the disk:" + lost;
  if (!cut.empty()) text += "\n  written in part:" + cut;
  return text;
}

// Collects the distinct images over all prefixes and picks those to check. A budget of 0 takes
// each one; otherwise each prefix keeps at most `budget` candidates, those with the smallest keys,
// until the shares are known.
CrashCensus TakeCensus(const CrashStateSpace& space, std::size_t budget) {
  struct Candidate {
    std::uint64_t key;
    CrashState state;
    bool operator<(const Candidate& other) const { return key < other.key; }
  };
  CrashCensus census;
  std::unordered_set<ImageFingerprint, FingerprintHash> seen;
  std::vector<std::priority_queue<Candidate>> kept(space.Operations() + 1);  // largest key on top
  std::vector<std::size_t> counts(space.Operations() + 1, 0);
  for (std::size_t prefix = 0; prefix <= space.Operations(); ++prefix) {
    space.ForEach(prefix, [&](const OperationFates& fates, const DirectoryImage& image) {
      const ImageFingerprint fingerprint = FingerprintOf(image);
      // The set spans all prefixes, so an image counts only for the first prefix that yields it.
      if (!seen.insert(fingerprint).second) return;
      ++counts[prefix];
      if (budget == 0) {
        census.checked.push_back({fates, fingerprint});
        return;
      }
      const std::uint64_t key = SampleKey(fingerprint);
      auto& heap = kept[prefix];
      if (heap.size() < budget) {
        heap.push({key, {fates, fingerprint}});
      } else if (key < heap.top().key) {
        heap.pop();
        heap.push({key, {fates, fingerprint}});
      }
    });
  }
  census.distinct = seen.size();
  if (budget == 0) return census;

  // Each prefix's share: even, a prefix with fewer states giving the rest to the others.
  std::vector<std::size_t> shares(counts.size(), 0);
  // Capped at the number of distinct states, so some prefix can still take more while any share is
  // left and the loop ends. With counts 1, 10, 10 and a budget of 9, the first round gives 1, 3, 3
  // and the second brings the shares to 1, 4, 4.
  std::size_t left = std::min(budget, census.distinct);
  while (left > 0) {
    std::size_t hungry = 0;
    for (std::size_t p = 0; p < counts.size(); ++p) hungry += shares[p] < counts[p] ? 1 : 0;
    // At least 1, so that a remainder smaller than the number of hungry prefixes still goes out,
    // to the earliest ones.
    const std::size_t each = std::max<std::size_t>(1, left / std::max<std::size_t>(1, hungry));
    for (std::size_t p = 0; p < counts.size() && left > 0; ++p) {
      const std::size_t more = std::min({each, counts[p] - shares[p], left});
      shares[p] += more;
      left -= more;
    }
  }
  for (std::size_t p = 0; p < kept.size(); ++p) {
    std::vector<Candidate> smallest;
    while (!kept[p].empty()) {
      smallest.push_back(kept[p].top());
      kept[p].pop();
    }
    // The heap empties from the largest key down, while the share is to be taken from the smallest
    // up.
    std::sort(smallest.begin(), smallest.end());
    for (std::size_t i = 0; i < shares[p] && i < smallest.size(); ++i) {
      census.checked.push_back(std::move(smallest[i].state));
    }
  }
  return census;
}
