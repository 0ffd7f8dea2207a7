// The power-loss test's own parts, in process, on strace lines written by hand for a directory
// "/w" that need not exist: the reader of strace's syntax, the model that turns calls into
// operations on the directory (each kind of call that changes a name or bytes, and the calls it
// must refuse to pass over), and the crash states each model allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrashStates.h"
#include "DirectoryImage.h"
#include "DiskOperations.h"
#include "StraceLog.h"

namespace {

// Hand-written trace lines are fed through the parser and the tracer, and the result is compared
// as plain maps from name to bytes. Traced joins the lines into one log and returns the run, with
// the final directory image if asked. The crash-state tests pass such a run on to StatesOf, which
// gathers the images a model allows. Descriptors carry their path in the lines, as in 3</w/F>, so
// the paths there must agree with this constant for a call to count as one on the directory.
constexpr const char* kDirectory = "/w";

// Inodes are numbered from 0 in the order of the names, because std::map iterates sorted: {"F",
// "G"} gives F inode 0 and G inode 1. Each name gets its own inode, so a starting image has no
// hard links; tests that need one make it with a traced linkat.
DirectoryImage ImageWith(const std::map<std::string, std::string>& files) {
  DirectoryImage image;
  int inode = 0;
  for (const auto& [name, bytes] : files) {
    image.names[name] = inode;
    image.inodes[inode++] = ImageFile{ImageFile::Kind::kFile, bytes, 0644, 0, 0};
  }
  return image;
}

// Name -> bytes, hard links shown as the same bytes under each name.
std::map<std::string, std::string> BytesOf(const DirectoryImage& image) {
  // Only names and bytes survive here, so modes, owners and file kinds need their own checks. A
  // directory shows as empty bytes and a symbolic link as its target, which is why the link L to F
  // is expected as {"L", "F"}. A name whose inode is absent from the image makes at() throw rather
  // than pass as an empty file.
  std::map<std::string, std::string> files;
  for (const auto& [name, inode] : image.names) files[name] = image.inodes.at(inode).bytes;
  return files;
}

// The run starts with umask 022 and makes files owned by 0:0, so a file opened with 0666 gets 0644
// unless the trace changes the mask. `after` may be null when only the operations matter.
TracedRun Traced(const std::vector<std::string>& lines, const DirectoryImage& before,
                 DirectoryImage* after = nullptr) {
  std::string output;
  for (const std::string& line : lines) output += line + "\n";
  return TraceDiskOperations(ParseTrace(output), kDirectory, before, 022, 0, 0, after);
}

TEST(StraceLine, ReadsDescriptorsStringsNumbersAndTheResult) {
  // A raw string keeps the backslashes as strace prints them, so it is the parser and not the C++
  // compiler that must decode them.
  const auto call =
      ParseTraceLine(R"(12 openat(5</w>, "a\"b\\\r\n\0\177\x41", 0xa00c1, 0644) = 7</w/a b>)");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->pid, 12);
  EXPECT_EQ(call->name, "openat");
  ASSERT_EQ(call->arguments.size(), 4U);
  EXPECT_EQ(call->arguments[0].number, 5);
  EXPECT_EQ(call->arguments[0].path, "/w");
  // The length 9 is given because the expected bytes hold a NUL in the middle, where a plain C
  // string would stop. The octal \177 and the hexadecimal \x41 in the trace each become one byte,
  // the second being A.
  EXPECT_EQ(call->arguments[1].bytes, std::string("a\"b\\\r\n\0\177A", 9));
  EXPECT_EQ(call->arguments[2].number, 0xa00c1);
  EXPECT_EQ(call->arguments[3].number, 0644);
  EXPECT_TRUE(call->Succeeded());
  EXPECT_EQ(call->result, 7);
  // The path of the returned descriptor runs up to its closing bracket, so a space in the file
  // name must not cut it short.
  EXPECT_EQ(call->resultPath, "/w/a b");
}

TEST(StraceLine, ReadsAnErrorAVectorARemovedFileAndACallThatNeverReturned) {
  const auto refused = ParseTraceLine(
      R"(1 renameat(5</w>, "x", 5</w>, "y") = -1 EIO (Input/output error) (INJECTED))");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_EQ(refused->error, "EIO");

  const auto vector = ParseTraceLine(
      R"(1 writev(7</w/f>, [{iov_base="ab", iov_len=2}, {iov_base="c", iov_len=1}], 2) = 3)");
  ASSERT_TRUE(vector);
  ASSERT_EQ(vector->arguments[1].items.size(), 2U);
  // The outer items are the vector's elements and the inner ones the fields of one element, so
  // this reaches iov_base of the second buffer.
  EXPECT_EQ(vector->arguments[1].items[1].items[0].field, "iov_base");
  EXPECT_EQ(vector->arguments[1].items[1].items[0].bytes, "c");

  const auto closed = ParseTraceLine("1 close(6</w/.lock>(deleted)) = 0");
  ASSERT_TRUE(closed);
  // The mark for a removed file is no part of the path; left on, it would make the descriptor look
  // like one for another name.
  EXPECT_EQ(closed->arguments[0].path, "/w/.lock");

  const auto killed = ParseTraceLine(R"(1 renameat(5</w>, "x", 5</w>, "y") = ?)");
  ASSERT_TRUE(killed);
  // A result of "?" means the process ended before the call returned. The line still parses as a
  // call, but nothing can be concluded about its outcome, hence a flag of its own instead of an
  // error.
  EXPECT_FALSE(killed->finished);

  // Exit and signal lines are not calls, so the parser gives no value for them.
  EXPECT_FALSE(ParseTraceLine("1 +++ killed by SIGKILL +++"));
  EXPECT_FALSE(ParseTraceLine("1 --- SIGXFSZ {si_signo=SIGXFSZ} ---"));
}

TEST(StraceLine, JoinsACallSplitByAnotherProcess) {
  const std::vector<TracedCall> calls = ParseTrace(
      "1 fsync(7</w/f> <unfinished ...>\n"
      "2 write(1</dev/null>, \"x\", 1) = 1\n"
      "1 <... fsync resumed>) = 0\n");
  // The two halves of the fsync become one call, placed where it resumed: the write of process 2
  // finished first and is calls[0]. The arguments come from the first half and the result from the
  // second.
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[1].name, "fsync");
  EXPECT_EQ(calls[1].arguments[0].path, "/w/f");
  EXPECT_TRUE(calls[1].Succeeded());
}

// A run's lines, the directory before, and what it must hold after them.
struct TracedCase {
  const char* name;
  std::vector<std::string> lines;
  std::map<std::string, std::string> before;
  std::map<std::string, std::string> after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TracedCase. It makes a failing case print its name.
void PrintTo(const TracedCase& row, std::ostream* out) {
  *out << row.name;
}

class ModelledCalls : public ::testing::TestWithParam<TracedCase> {};

TEST_P(ModelledCalls, LeadToWhatTheDirectoryHolds) {
  const TracedCase& row = GetParam();
  // The operations are discarded here, since only the final image is compared with the case's
  // expected files.
  DirectoryImage after;
  (void)Traced(row.lines, ImageWith(row.before), &after);
  EXPECT_EQ(BytesOf(after), row.after);
}

// The counts returned decide what is written, not the buffers passed: in the partial writes,
// "abcdef" returning 4 leaves "abcd", "ef" then makes "abcdef", and "XYZ" at 1 returning 1 changes
// one byte, giving "aXcdef". Duplicated descriptors share one offset and its flags, so after
// descriptor 10 seeks to 0 and is set to append, a write through 9 still lands at the end and
// gives "abcd". In the punched case bytes 1 and 2 become zeros, the cut to 5 leaves "de" behind
// them, and allocating 7 adds two zeros.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfCall, ModelledCalls,
    ::testing::Values(
        TracedCase{"TemporaryFileLinkedByItsDescriptor",
                   {R"(1 openat(AT_FDCWD</w>, ".", 0x410001, 0600) = 3</w/#1 (deleted)>)",
                    R"(1 write(3</w/#1>, "new", 3) = 3)",
                    R"(1 linkat(3</w/#1>, "", AT_FDCWD</w>, "F", 0x1000) = 0)"},
                   {},
                   {{"F", "new"}}},
        TracedCase{"TemporaryFileLinkedByItsProcPath",
                   {R"(1 openat(AT_FDCWD</w>, ".", 0x410001, 0600) = 3</w/#1 (deleted)>)",
                    R"(1 pwrite64(3</w/#1>, "xyz", 3, 2) = 3)",
                    R"(1 linkat(AT_FDCWD</w>, "/proc/self/fd/3", AT_FDCWD</w>, "F", 0x400) = 0)"},
                   {},
                   {{"F", std::string("\0\0xyz", 5)}}},
        TracedCase{"RenamesExchangedAndReplacing",
                   {R"(1 renameat2(AT_FDCWD</w>, "A", AT_FDCWD</w>, "B", 0x2) = 0)",
                    R"(1 rename("C", "A") = 0)"},
                   {{"A", "a"}, {"B", "b"}, {"C", "c"}},
                   {{"A", "c"}, {"B", "a"}}},
        TracedCase{"PartialWritesTakeWhatWasWritten",
                   {R"(1 openat(AT_FDCWD</w>, "F", 0x41, 0666) = 3</w/F>)",
                    R"(1 write(3</w/F>, "abcdef", 6) = 4)", R"(1 write(3</w/F>, "ef", 2) = 2)",
                    R"(1 pwrite64(3</w/F>, "XYZ", 3, 1) = 1)"},
                   {},
                   {{"F", "aXcdef"}}},
        TracedCase{
            "AppendingSeekingAndVectors",
            {R"(1 openat(AT_FDCWD</w>, "F", 0x401) = 3</w/F>)", R"(1 write(3</w/F>, "!", 1) = 1)",
             R"(1 openat(AT_FDCWD</w>, "G", 0x1) = 4</w/G>)",
             R"(1 lseek(4</w/G>, 1, SEEK_SET) = 1)",
             R"(1 writev(4</w/G>, [{iov_base="X", iov_len=1}, {iov_base="Y", iov_len=1}], 2) = 2)",
             R"(1 pwritev2(4</w/G>, [{iov_base="Z", iov_len=1}], 1, 0, 0x10) = 1)"},
            {{"F", "old"}, {"G", "gggg"}},
            {{"F", "old!"}, {"G", "gXYgZ"}}},
        TracedCase{"TruncatedAllocatedAndPunched",
                   {R"(1 openat(AT_FDCWD</w>, "F", 0x201) = 3</w/F>)",
                    R"(1 write(3</w/F>, "abcdef", 6) = 6)",
                    R"(1 fallocate(3</w/F>, 0x3, 1, 2) = 0)", R"(1 ftruncate(3</w/F>, 5) = 0)",
                    R"(1 fallocate(3</w/F>, 0, 0, 7) = 0)", R"(1 truncate("/w/G", 1) = 0)"},
                   {{"F", "longer old bytes"}, {"G", "gg"}},
                   {{"F", std::string("a\0\0de\0\0", 7)}, {"G", "g"}}},
        TracedCase{"DuplicatedDescriptorsWriteTheSameFile",
                   {R"(1 openat(AT_FDCWD</w>, "F", 0x41, 0644) = 3</w/F>)",
                    R"(1 dup2(3</w/F>, 9) = 9</w/F>)", R"(1 close(3</w/F>) = 0)",
                    R"(1 write(9</w/F>, "ab", 2) = 2)", R"(1 fcntl(9</w/F>, 0x406, 0) = 10</w/F>)",
                    R"(1 write(10</w/F>, "c", 1) = 1)", R"(1 lseek(10</w/F>, 0, SEEK_SET) = 0)",
                    R"(1 fcntl(10</w/F>, 0x4, 0x400) = 0)", R"(1 write(9</w/F>, "d", 1) = 1)"},
                   {},
                   {{"F", "abcd"}}},
        TracedCase{
            "LinksRemovalsAndFailedCallsAndCallsElsewhere",
            {R"(1 linkat(AT_FDCWD</w>, "F", AT_FDCWD</w>, "B", 0) = 0)",
             R"(1 unlinkat(AT_FDCWD</w>, "F", 0) = 0)",
             R"(1 unlink("/w/G") = -1 EPERM (Operation not permitted))",
             R"(1 rename("/elsewhere/x", "/elsewhere/y") = 0)",
             R"(1 write(1</dev/pts/0>, "F", 1) = 1)", R"(1 symlinkat("F", AT_FDCWD</w>, "L") = 0)",
             R"(1 mkdirat(AT_FDCWD</w>, "D", 0755) = 0)"},
            {{"F", "f"}, {"G", "g"}},
            {{"B", "f"}, {"D", ""}, {"G", "g"}, {"L", "F"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The mask applies only when a file is made: 0666 under 077 gives F 0600, while the later fchmod
// sets G to 0640 exactly. An owner or group of -1 means unchanged, so G's group stays 0. The 022
// that umask returns is the former mask, the one Traced starts with.
TEST(ModelledCalls, KeepTheUmaskModesAndOwners) {
  DirectoryImage after;
  (void)Traced({R"(1 umask(077) = 022)", R"(1 openat(AT_FDCWD</w>, "F", 0xc1, 0666) = 3</w/F>)",
                R"(1 openat(AT_FDCWD</w>, "G", 0xc1, 0666) = 4</w/G>)",
                R"(1 fchmod(4</w/G>, 0640) = 0)", R"(1 fchown(4</w/G>, 1000, -1) = 0)"},
               {}, &after);
  EXPECT_EQ(after.inodes.at(after.names.at("F")).mode, 0600U);
  const ImageFile& changed = after.inodes.at(after.names.at("G"));
  EXPECT_EQ(changed.mode, 0640U);
  EXPECT_EQ(changed.owner, 1000U);
  EXPECT_EQ(changed.group, 0U);
}

class UnmodelledCall : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UnmodelledCall, StopsTheModelWithItsLine) {
  // F exists beforehand, so the lines that open it without creating it are themselves within the
  // model.
  EXPECT_THROW((void)Traced(GetParam(), ImageWith({{"F", "f"}})), UnknownCall);
}

// The last line of each list is the call to be refused. Some are calls or flags outside the model;
// others are known calls the model cannot follow: a write to descriptor 8, which was never opened,
// a path in a subdirectory, and a rename that takes F out of the directory. A rename with both
// ends elsewhere is merely ignored, as the modelled cases show.
INSTANTIATE_TEST_SUITE_P(
    OnTheDirectory, UnmodelledCall,
    ::testing::Values(
        std::vector<std::string>{
            R"(1 openat(AT_FDCWD</w>, "F", 0x1) = 3</w/F>)",
            R"(1 copy_file_range(4</elsewhere/x>, NULL, 3</w/F>, NULL, 5, 0) = 5)"},
        std::vector<std::string>{R"(1 setxattr("F", "user.x", "1", 1, 0) = 0)"},
        std::vector<std::string>{R"(1 openat(AT_FDCWD</w>, "F", 0x2) = 3</w/F>)",
                                 R"(1 mmap(NULL, 4096, 0x3, 0x1, 3</w/F>, 0) = 0x7f0000000000)"},
        std::vector<std::string>{R"(1 openat(AT_FDCWD</w>, "F", 0) = 3</w/F>)",
                                 R"(1 ioctl(3</w/F>, 0x40086602, [16]) = 0)"},
        std::vector<std::string>{R"(1 renameat2(AT_FDCWD</w>, "F", AT_FDCWD</w>, "G", 0x4) = 0)"},
        std::vector<std::string>{R"(1 write(8</w/F>, "x", 1) = 1)"},
        std::vector<std::string>{R"(1 unlinkat(AT_FDCWD</w>, "sub/F", 0) = 0)"},
        std::vector<std::string>{R"(1 rename("/w/F", "/elsewhere/F") = 0)"},
        std::vector<std::string>{R"(1 mknodat(AT_FDCWD</w>, "P", 010644) = 0)"}));

// A temporary T written and synced, a record R written and synced, then T renamed over the old F:
// the commit's shape, with `sync` (a call that should make T's name durable) between T and R, or
// nothing there.
TracedRun CommitShape(const std::string& sync = {}) {
  // The descriptor numbers are fixed because callers name them in `sync`: 3 is the directory and 4
  // is T.
  std::vector<std::string> lines = {R"(1 openat(AT_FDCWD</w>, ".", 0x90000) = 3</w>)",
                                    R"(1 openat(3</w>, "T", 0xc1, 0644) = 4</w/T>)",
                                    R"(1 write(4</w/T>, "new", 3) = 3)", R"(1 fsync(4</w/T>) = 0)"};
  // `sync` is the bare call, such as "fsync(3</w>)"; the process number and the successful result
  // are added here.
  if (!sync.empty()) lines.push_back("1 " + sync + " = 0");
  // The directory's fsync comes only after R is synced. A crash between those two finds R's bytes
  // durable while neither new name is yet covered, which is the window the tests below look into.
  lines.insert(lines.end(), {R"(1 openat(3</w>, "R", 0xc1, 0644) = 5</w/R>)",
                             R"(1 write(5</w/R>, "T F", 3) = 3)", R"(1 fsync(5</w/R>) = 0)",
                             R"(1 fsync(3</w>) = 0)", R"(1 renameat(3</w>, "T", 3</w>, "F") = 0)"});
  return Traced(lines, ImageWith({{"F", "old"}}));
}

// Every distinct image the model allows over every prefix.
std::vector<std::map<std::string, std::string>> StatesOf(const TracedRun& run, CrashModel model) {
  const CrashStateSpace space(run, model);
  // Shared by all prefixes, since the same image can usually be reached from several crash points.
  // Images are told apart by fingerprint before being reduced to bytes, so callers that need
  // distinct contents put the result in a set.
  std::set<ImageFingerprint> seen;
  std::vector<std::map<std::string, std::string>> states;
  // The bound is inclusive: prefix 0 is a crash before the first operation, and the last prefix
  // one after the whole run.
  for (std::size_t prefix = 0; prefix <= space.Operations(); ++prefix) {
    space.ForEach(prefix, [&](const OperationFates&, const DirectoryImage& image) {
      if (seen.insert(FingerprintOf(image)).second) states.push_back(BytesOf(image));
    });
  }
  return states;
}

// The harmful state: the record R is whole and names T, but T is gone and F still holds the old
// bytes, so the new ones cannot be found under any name. Once the rename has reached the disk T is
// absent too, but F is then no longer "old", so that state does not match.
bool RecordWithoutItsTemporary(const std::map<std::string, std::string>& state) {
  return state.contains("R") && state.at("R") == "T F" && !state.contains("T") &&
         state.at("F") == "old";
}

TEST(CrashStates, TheWeakModelLosesATemporarysNameThatNoDirectorySyncCovered) {
  const auto weak = StatesOf(CommitShape(), CrashModel::kWeak);
  EXPECT_TRUE(std::any_of(weak.begin(), weak.end(), RecordWithoutItsTemporary));
  // A second fsync of the file itself covers its bytes again, never its name.
  const auto fileSynced = StatesOf(CommitShape("fsync(4</w/T>)"), CrashModel::kWeak);
  EXPECT_TRUE(std::any_of(fileSynced.begin(), fileSynced.end(), RecordWithoutItsTemporary));
  // The ext4 model keeps name operations in order, and T was made before R, so a state that has
  // R's name has also had T's.
  const auto ext4 = StatesOf(CommitShape(), CrashModel::kExt4Ordered);
  EXPECT_FALSE(std::any_of(ext4.begin(), ext4.end(), RecordWithoutItsTemporary));
}

class NamesMadeDurable : public ::testing::TestWithParam<const char*> {};

TEST_P(NamesMadeDurable, BeforeTheRecordLeaveNoRecordWithoutItsTemporary) {
  const auto weak = StatesOf(CommitShape(GetParam()), CrashModel::kWeak);
  EXPECT_FALSE(std::any_of(weak.begin(), weak.end(), RecordWithoutItsTemporary));
}

// The first two calls go through the directory's own descriptor, syncfs through T's, and sync
// takes none. Each must cover T's name before R is made.
INSTANTIATE_TEST_SUITE_P(ByEachSync, NamesMadeDurable,
                         ::testing::Values("fsync(3</w>)", "fdatasync(3</w>)", "syncfs(4</w/T>)",
                                           "sync()"));

TEST(CrashStates, TheWeakModelTakesAnySubsetAndExt4APrefixOfTheNameOperations) {
  const TracedRun run = Traced({R"(1 openat(AT_FDCWD</w>, "A", 0xc1, 0644) = 3</w/A>)",
                                R"(1 openat(AT_FDCWD</w>, "B", 0xc1, 0644) = 4</w/B>)"},
                               {});
  using Files = std::map<std::string, std::string>;
  // Neither create needs the other, so the weak model allows all four subsets, including B without
  // A. The ext4 model below allows just the three prefixes of the order, and B alone is not among
  // them.
  const auto weak = StatesOf(run, CrashModel::kWeak);
  EXPECT_EQ(std::set<Files>(weak.begin(), weak.end()),
            (std::set<Files>{{}, {{"A", ""}}, {{"B", ""}}, {{"A", ""}, {"B", ""}}}));
  const auto ext4 = StatesOf(run, CrashModel::kExt4Ordered);
  EXPECT_EQ(std::set<Files>(ext4.begin(), ext4.end()),
            (std::set<Files>{{}, {{"A", ""}}, {{"A", ""}, {"B", ""}}}));
}

TEST(CrashStates, AnUnsyncedWriteIsLostWholeCutOrZerosUnderTheWeakModelAndWholeOrLostUnderExt4) {
  const TracedRun run = Traced(
      {R"(1 openat(AT_FDCWD</w>, "F", 0x1) = 3</w/F>)", R"(1 pwrite64(3</w/F>, "wxyz", 4, 0) = 4)"},
      ImageWith({{"F", ""}}));
  std::set<std::string> weak;
  for (const auto& state : StatesOf(run, CrashModel::kWeak)) weak.insert(state.at("F"));
  // The six outcomes are the write lost, its first byte, its first half, all but its last byte,
  // the whole, and four zeros: the size reached the disk but the data did not.
  EXPECT_EQ(weak, (std::set<std::string>{"", "w", "wx", "wxy", "wxyz", std::string(4, '\0')}));
  std::set<std::string> ext4;
  for (const auto& state : StatesOf(run, CrashModel::kExt4Ordered)) ext4.insert(state.at("F"));
  EXPECT_EQ(ext4, (std::set<std::string>{"", "wxyz"}));
}

TEST(CrashStates, ARenameNeedsTheCreateOfItsSourceAndExt4WritesWhatReplacesAFile) {
  const TracedRun run = Traced({R"(1 openat(AT_FDCWD</w>, "T", 0xc1, 0644) = 3</w/T>)",
                                R"(1 write(3</w/T>, "new", 3) = 3)", R"(1 rename("T", "F") = 0)"},
                               ImageWith({{"F", "old"}}));
  ASSERT_EQ(run.operations.size(), 3U);
  // The rename is operation 2 and uses the name T made by operation 0, so it can reach the disk
  // only after it. The write, operation 1, is not among its needs, which is what lets the weak
  // model lose the bytes and keep the rename.
  EXPECT_EQ(run.operations[2].needs, std::vector<std::size_t>{0});
  for (const auto& state : StatesOf(run, CrashModel::kExt4Ordered)) {
    EXPECT_TRUE(state.at("F") == "old" || state.at("F") == "new") << state.at("F");
  }
  const auto weak = StatesOf(run, CrashModel::kWeak);
  // The rename was kept and the write dropped, so F names the new file while that file is still
  // empty.
  EXPECT_TRUE(std::any_of(weak.begin(), weak.end(), [](const auto& state) {
    return state.contains("F") && state.at("F").empty();
  }));
}

TEST(CrashStates, TheSampleIsTheSameOnEveryRunAndSpansThePrefixes) {
  const CrashStateSpace space(CommitShape(), CrashModel::kWeak);
  // A limit of 0 asks for every distinct state; the census counts them all even when it keeps only
  // a sample, so both counts must agree.
  const CrashCensus all = TakeCensus(space, 0);
  const CrashCensus first = TakeCensus(space, 10);
  const CrashCensus second = TakeCensus(space, 10);
  EXPECT_EQ(first.distinct, all.distinct);
  EXPECT_EQ(all.checked.size(), all.distinct);
  // This must stop the test on failure, because the loop below indexes both samples.
  ASSERT_EQ(first.checked.size(), 10U);
  std::set<std::size_t> prefixes;
  for (std::size_t i = 0; i < first.checked.size(); ++i) {
    EXPECT_EQ(first.checked[i].fingerprint, second.checked[i].fingerprint);
    // The number of fates tells which prefix a state came from. At least five different lengths
    // among ten samples show that the sample is not bunched at one point of the run.
    prefixes.insert(first.checked[i].fates.size());
  }
  EXPECT_GE(prefixes.size(), 5U);
}

}  // namespace
