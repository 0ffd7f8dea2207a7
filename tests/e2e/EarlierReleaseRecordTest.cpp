// A commit that release 1.0.0 left unfinished, finished by this program after an upgrade. The
// directories under tests/golden/release-1.0.0/ are what 1.0.0 itself left when it was killed
// outright (strace injecting SIGKILL) in the middle of writing the six-picks set over the
// five-picks one: once at its first rename, once at its fourth. They hold its record in the
// earlier format ("lotto-setup commit 1", three names to a file line), its temporaries, its
// backups (hard links of the old data files, which git cannot hold: NAME.links beside each
// directory lists them, and the copy made here links them again) and its own lock file, byte for
// byte as it wrote them.
//
// Such a record is whole, so the new set goes in place: a reader that took it for one cut off
// while it was written would remove its temporaries and backups and leave the old set, or,
// after some renames, a mix of the two.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GoldenFiles.h"
#include "ProcessRun.h"
#include "support/ProgramLeftovers.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFileTooLarge = 101;
constexpr const char* kRecord = ".lotto-setup-commit";
constexpr const char* kEarlierLock = ".lotto-setup-lock";

std::string StateDirectory(const std::string& state) {
  return golden::Directory("release-1.0.0/" + state);
}

// The captured directory laid out again in `target`: every file as its owner's alone to write (a
// checkout's mask may have given the group a write bit, which no record of a run has), and the
// backups linked to their data files again.
void LayOut(const std::string& state, const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(StateDirectory(state))) {
    const fs::path copy = target / entry.path().filename();
    fs::copy_file(entry.path(), copy);
    fs::permissions(copy, fs::perms(0644));
  }
  std::ifstream links(StateDirectory(state) + ".links");
  for (std::string backup, data; links >> backup >> data;) {
    fs::remove(target / backup);
    fs::create_hard_link(target / data, target / backup);
  }
}

// The record's file lines: data file, temporary, backup or "-".
struct RecordLine {
  std::string data;
  std::string temporary;
  std::string backup;
};

std::vector<RecordLine> LinesOf(const std::string& record) {
  std::ifstream file(record);
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first, "lotto-setup commit 1");
  std::vector<RecordLine> lines;
  for (RecordLine line; file >> line.data && line.data != "end";) {
    file >> line.temporary >> line.backup;
    lines.push_back(line);
  }
  return lines;
}

struct Crash {
  const char* state;
  const char* check;  // what --check says of the set before the next run
};

TEST(EarlierReleaseRecord, ACommitThatReleaseOneLeftUnfinishedIsCarriedOutToTheNewSet) {
  const Crash crashes[] = {
      {"before-renames", "set: whole and valid; a commit unfinished"},
      {"after-three-renames", "set: not whole and valid; a commit unfinished"},
  };
  for (const Crash& crash : crashes) {
    SCOPED_TRACE(crash.state);
    const ScratchDirectory scratch("earlier-release");
    const std::string work = scratch.String();
    LayOut(crash.state, work);
    const std::vector<RecordLine> lines = LinesOf(work + "/" + kRecord);
    ASSERT_EQ(lines.size(), 7U);

    // The look says what the next run does, and changes nothing.
    const ProcessResult check = RunProcess({LOTTO_SETUP_PATH, "--check", "-C", work});
    EXPECT_EQ(check.exitStatus, 1) << check.err;
    EXPECT_NE(check.out.find(std::string(kRecord) +
                             ": an unfinished commit: the next run rolls it forward, to the new "
                             "set\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find(std::string(crash.check) + "\n"), std::string::npos) << check.out;
    EXPECT_TRUE(fs::exists(work + "/" + kRecord));

    // The next run finishes the commit before anything else, then cannot write a byte of its own.
    ProcessOptions options;
    options.directory = work;
    options.withoutTerminal = true;
    const ProcessResult next =
        RunProcess({"sh", "-c", R"(ulimit -f 0; exec "$0" "$@")", LOTTO_SETUP_PATH, "--state",
                    "ohio", "--numbers", "40", "--picks", "5", "--bonus", "n", "--hits", "2"},
                   options);
    EXPECT_EQ(next.exitStatus, kFileTooLarge) << next.err;

    // Every data file is what 1.0.0 had written for it: its temporary's bytes where that was
    // still to be renamed, and the whole set is the six-picks one.
    for (const RecordLine& line : lines) {
      const fs::path temporary = fs::path(StateDirectory(crash.state)) / line.temporary;
      if (!fs::exists(temporary)) continue;
      EXPECT_EQ(WholeFile(fs::path(work) / line.data), WholeFile(temporary)) << line.data;
    }
    // No temporary, backup or record is left; the earlier version's lock file stays, as it does
    // after any run (an earlier version's run may hold it).
    EXPECT_EQ(LeftoversIn(work), std::vector<std::string>{kEarlierLock});
    fs::remove(work + "/" + kEarlierLock);
    EXPECT_TRUE(golden::SameFiles(work, golden::Directory("six-picks")));
  }
}

}  // namespace
