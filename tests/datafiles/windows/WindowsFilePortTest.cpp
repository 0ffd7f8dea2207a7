// The data files written through the Windows file port on a real directory: the whole set byte
// for byte, the refusals that leave everything as it was (the read-only attribute, a directory
// of a data file's name), what a crashed run left behind, the lock, and the port's operations
// one by one where Windows differs from POSIX.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h names the Win32 call ReplaceFile with a macro (ReplaceFileA); here, before
// DataFiles.h declares it, the name is made the data files' own again.
#undef ReplaceFile

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "DataFileSets.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/FilePort.h"
#include "datafiles/StagedFileSet.h"
#include "datafiles/TemporaryFileRegistry.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using WindowsFilesTest = ScratchDirectoryTest;

// Spelled out because these tests open the lock file themselves, past the port. It must stay the
// name the port uses, or the probe below would meet a missing file instead of a sharing violation.
constexpr const char* kLockName = ".lotto-setup-lock";

// Turning the attribute off writes FILE_ATTRIBUTE_NORMAL, which replaces the whole attribute set
// and not just the read-only bit. A failed call is recorded against the name, and the test goes
// on.
void SetReadOnly(const char* name, bool readOnly) {
  EXPECT_TRUE(
      ::SetFileAttributesA(name, readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL))
      << name;
}

// Opens the directory straight from the port, without a StagedFileSet, so that a test can try one
// operation at a time and look at its result.
std::unique_ptr<PortDirectory> OpenHere() {
  std::unique_ptr<PortDirectory> directory;
  EXPECT_FALSE(PlatformFilePort().OpenDirectory(directory).Failed());
  return directory;
}

TEST_F(WindowsFilesTest, WritesTheWholeSetByteForByte) {
  // Six is the count that plays wheels; five and seven stand on either side of it and must leave
  // WHEEL.LST as it was.
  for (const int pickCount : {5, 6, 7}) {
    SCOPED_TRACE(pickCount);
    Empty();
    WriteFiles(OldFiles());
    FileContents expected = ExpectedNewFiles(49, pickCount);
    // Five and seven picks leave an old wheel list alone.
    if (!PlaysWheels(pickCount)) expected["WHEEL.LST"] = OldFiles()["WHEEL.LST"];
    // The pick count reaches CreateDataFiles through the global settings, so this has to come
    // before it in each round.
    PrepareRun(49, pickCount);
    CreateDataFiles(gLotterySettings);
    // Names and contents are compared together, so a file too many fails the test as surely as a
    // wrong byte.
    EXPECT_EQ(ReadAll(), expected) << "nothing else is left: no temporary, no lock";
  }
}

TEST_F(WindowsFilesTest, TheReadOnlyAttributeRefusesTheRunWithFiveBeforeAnythingIsWritten) {
  // WHEEL.LST belongs in this list because the run below picks six numbers; with five or seven a
  // run leaves that file alone.
  for (const char* name : {"LOTTO.SET", "WHEEL.LST", "TICKET2.LOT"}) {
    SCOPED_TRACE(name);
    Empty();
    WriteFiles(OldFiles());
    SetReadOnly(name, true);
    const FileContents before = ReadAll();
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.path, name);
    EXPECT_EQ(failure.operation, FileOperation::kRefuseReadOnly);
    EXPECT_EQ(ReadAll(), before);
    // Cleared before the next round empties the directory: Windows' DeleteFile refuses a file that
    // has the read-only attribute.
    SetReadOnly(name, false);
  }
}

TEST_F(WindowsFilesTest, ADirectoryOfADataFilesNameRefusesTheRunWithFive) {
  WriteFiles(OldFiles());
  // The file has to go first, since a directory cannot be created under a name that a file has.
  std::filesystem::remove("TICKET1.LOT");
  std::filesystem::create_directory("TICKET1.LOT");
  // With something inside, a run that removed the directory or put a file in its place would show
  // up in the last check of this test.
  WriteFile("TICKET1.LOT\\inside", "x");
  const FileContents before = ReadAll();
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.path, "TICKET1.LOT");
  EXPECT_EQ(ReadAll(), before);
  EXPECT_EQ(ReadFile("TICKET1.LOT\\inside"), "x");
}

TEST_F(WindowsFilesTest, AFileAnotherProgramHoldsOpenRefusesTheRunBeforeAnythingIsWritten) {
  // The lottery program reading its tickets, say: Windows would put no file in its place, after
  // the files before it were already put in theirs.
  const struct {
    DWORD sharing;
    const char* why;
  } cases[] = {
      {FILE_SHARE_READ | FILE_SHARE_WRITE, "held without letting it be deleted"},
      {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       "held open at all: even then the old file cannot be replaced"},
  };
  for (const auto& [sharing, why] : cases) {
    SCOPED_TRACE(why);
    Empty();
    WriteFiles(OldFiles());
    // Both cases share reading, so ReadAll can still take its snapshots while this handle is open.
    // The handle stays open across the whole run and is closed before the checks on the failure.
    const HANDLE reader = ::CreateFileA("TICKET2.LOT", GENERIC_READ, sharing, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const FileContents before = ReadAll();
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    ::CloseHandle(reader);
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.path, "TICKET2.LOT");
    // The refusal comes from the test of the names and not from a rename, which is what keeps the
    // files before TICKET2.LOT untouched. The rollback test further down expects kRename, as its
    // file is opened later.
    EXPECT_EQ(failure.operation, FileOperation::kTestName);
    EXPECT_EQ(ReadAll(), before);
  }
}

// The platform's port with one difference: just before a file is put in place over `held`,
// another program opens `held`, as the lottery program might, so that Windows refuses the rename.
class OpenedMidCommit final : public FilePort {
 public:
  explicit OpenedMidCommit(std::string held) : held_(std::move(held)) {}
  // An open handle would keep the scratch directory from being cleared, so it is closed even when
  // a test leaves early.
  ~OpenedMidCommit() override { Close(); }
  // A copy would hold the same handle and close it a second time.
  OpenedMidCommit(const OpenedMidCommit&) = delete;
  OpenedMidCommit& operator=(const OpenedMidCommit&) = delete;

  // Wraps the real directory so that its Replace can be intercepted. When the real opening fails,
  // the caller's pointer is left as it was and the failure is passed on.
  FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    std::unique_ptr<PortDirectory> real;
    FileResult opened = PlatformFilePort().OpenDirectory(real);
    if (!opened.Failed()) directory = std::make_unique<Directory>(std::move(real), *this);
    return opened;
  }
  std::uint64_t RandomNumber() override { return PlatformFilePort().RandomNumber(); }
  std::string DirectoryPath() override { return PlatformFilePort().DirectoryPath(); }
  void Notice(std::string_view line) override { PlatformFilePort().Notice(line); }
  void DeferTermination() noexcept override { PlatformFilePort().DeferTermination(); }
  void AllowTermination() noexcept override { PlatformFilePort().AllowTermination(); }

  // True from the intercepted rename until Close. It tells the test that the other program really
  // came in, and tells Replace not to open the file again.
  [[nodiscard]] bool Opened() const { return reader_ != INVALID_HANDLE_VALUE; }
  // The other program closes the file.
  void Close() {
    // Resetting the handle afterwards makes a second call harmless: the test closes it by hand and
    // the destructor calls Close once more.
    if (reader_ != INVALID_HANDLE_VALUE) ::CloseHandle(reader_);
    reader_ = INVALID_HANDLE_VALUE;
  }

 private:
  // Passes each operation on to the real directory and adds a step to Replace alone. Being nested,
  // it can reach the port's private held_ and reader_.
  class Directory final : public PortDirectory {
   public:
    Directory(std::unique_ptr<PortDirectory> real, OpenedMidCommit& port)
        : real_(std::move(real)), port_(port) {}
    FileResult Lock() override { return real_->Lock(); }
    FileResult LockForReading(ReadingLock& lock) override { return real_->LockForReading(lock); }
    FileResult TestReadOnly(bool& readOnly) override { return real_->TestReadOnly(readOnly); }
    FileResult ListNames(std::vector<std::string>& names, bool& listed) override {
      return real_->ListNames(names, listed);
    }
    FileResult LookUp(const std::string& name, NameInfo& info) override {
      return real_->LookUp(name, info);
    }
    FileResult OwnerOf(const std::string& name, std::string& owner) override {
      return real_->OwnerOf(name, owner);
    }
    FileResult CheckReplaceable(const std::string& name, Replaceability& verdict) override {
      return real_->CheckReplaceable(name, verdict);
    }
    FileResult ReadContents(const std::string& name, const NameInfo& expected, std::size_t limit,
                            std::string& contents) override {
      return real_->ReadContents(name, expected, limit, contents);
    }
    FileResult CreateExclusive(const std::string& name, std::optional<FilePermissions> mode,
                               std::unique_ptr<PortFile>& file) override {
      return real_->CreateExclusive(name, mode, file);
    }
    FileResult Link(const std::string& name, const std::string& linkName, bool& linked) override {
      return real_->Link(name, linkName, linked);
    }
    // Opens the target just before the first rename onto it. If the rollback renames onto the same
    // name, Opened() is already true, so the first handle is not overwritten and lost. The handle
    // shares reading, writing and deleting, and the rename is still expected to fail.
    FileResult Replace(const std::string& from, const std::string& to) override {
      if (to == port_.held_ && !port_.Opened()) {
        port_.reader_ = ::CreateFileA(to.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      }
      return real_->Replace(from, to);
    }
    FileResult Remove(const std::string& name) override { return real_->Remove(name); }
    FileResult Sync() override { return real_->Sync(); }

   private:
    std::unique_ptr<PortDirectory> real_;
    // A reference, so the port has to outlive the directories it hands out.
    OpenedMidCommit& port_;
  };

  // Compared letter for letter with the rename's target, so it must be spelled as the run spells
  // the name.
  std::string held_;
  // CreateFileA reports failure with this value and not with null, so an open that failed leaves
  // Opened() false.
  HANDLE reader_ = INVALID_HANDLE_VALUE;
};

TEST_F(WindowsFilesTest, ARenameWindowsRefusesHalfwayRollsTheSetBackToTheOldOne) {
  WriteFiles(OldFiles());
  const FileContents before = ReadAll();
  OpenedMidCommit port("TICKET2.LOT");
  FilePort* const previous = SetFilePort(&port);
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  // Put back before the first ASSERT, which may leave the test at once: the port is a local
  // variable, and the global pointer must not outlast it.
  SetFilePort(previous);
  ASSERT_TRUE(port.Opened());
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.path, "TICKET2.LOT");
  // The check of the names passed, as nobody held the file at that time. The failure therefore
  // comes with part of the set already in place, which is the case that needs a rollback.
  EXPECT_EQ(failure.operation, FileOperation::kRename);
  EXPECT_EQ(ReadFile("LOTTO.SET"), OldFiles()["LOTTO.SET"])
      << "the files put in place before it are the old ones again";
  // The refused file's backup link was removed while the other program had the file open:
  // Windows takes such a name away once the file is closed.
  port.Close();
  EXPECT_EQ(ReadAll(), before) << "no temporary, backup or record is left";
}

TEST_F(WindowsFilesTest, LeftoversOfACrashedRunAreRemovedAndNothingElse) {
  // Near misses of a temporary's name: one without the tmp part, one for a file that is no data
  // file, one whose number ends in a letter. The run must leave all of them.
  const FileContents unrelated = {
      {"NOTES.TXT", "mine\r\n"},
      {".lotto-setup-other", "mine\r\n"},
      {".lotto-setup-tmp.NOTES.TXT.12", "not a data file's temporary\r\n"},
      {".lotto-setup-tmp.LOTTO.SET.12x", "not a number\r\n"},
  };
  WriteFiles(unrelated);
  // These two fit the pattern whole: the prefix, a data file's name, then digits only. No process
  // needs to be running under the number for the file to count as a leftover.
  WriteFile(".lotto-setup-tmp.TICKET1.LOT.99999", " 1  2  3");
  WriteFile(".lotto-setup-tmp.LOTTO.SET.4711", "HALF");
  FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  expected.insert(unrelated.begin(), unrelated.end());
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(WindowsFilesTest, TheLockHoldsOffASecondRunUntilTheFirstEnds) {
  // The constructor takes the lock and the destructor gives it up. It is kept by pointer so that
  // the test can end the first run midway with reset().
  auto first = std::make_unique<StagedFileSet>(PlatformFilePort(), DataFilesForRun(6));
  // Held without sharing: nobody else opens it, and it goes with its holder.
  const HANDLE probe = ::CreateFileA(kLockName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(probe, INVALID_HANDLE_VALUE);
  // A sharing violation shows that the file exists and is held; without a lock file the error
  // would be ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  std::atomic<bool> secondIn{false};
  std::thread second([&] {
    const StagedFileSet set(PlatformFilePort(), DataFilesForRun(6));
    secondIn = true;
  });
  // A chance for the second to get in, which it must not take.
  ::Sleep(300);
  // The wait can miss a fault but cannot invent one: if the second thread is slow to start, the
  // flag is still false and the check passes.
  EXPECT_FALSE(secondIn.load());
  // Must come before the join, which would otherwise wait for a thread that is itself waiting for
  // this lock.
  first.reset();
  second.join();
  EXPECT_TRUE(secondIn.load());
  EXPECT_EQ(ReadAll(), FileContents{}) << "the lock file is gone with the last run";
}

// A look that changes nothing waits while a run holds the lock file, makes none where there is
// none, and keeps a run out while it holds one it found.
TEST_F(WindowsFilesTest, ALookWaitsForARunsLockAndMakesNoLockFile) {
  {
    const std::unique_ptr<PortDirectory> look = OpenHere();
    // Starts at the value that is not expected, so that the check below passes only if the call
    // has set it. The later look starts at kWaited for the same reason.
    ReadingLock lock = ReadingLock::kHeld;
    ASSERT_FALSE(look->LockForReading(lock).Failed());
    EXPECT_EQ(lock, ReadingLock::kWaited) << "no run held it";
    EXPECT_EQ(ReadAll(), FileContents{}) << "no lock file made";
  }

  auto run = std::make_unique<StagedFileSet>(PlatformFilePort(), DataFilesForRun(6));
  std::atomic<bool> looked{false};
  std::thread second([&] {
    const std::unique_ptr<PortDirectory> look = OpenHere();
    ReadingLock lock = ReadingLock::kHeld;
    EXPECT_FALSE(look->LockForReading(lock).Failed());
    looked = true;
  });
  ::Sleep(300);
  EXPECT_FALSE(looked.load()) << "the look went ahead of the run that holds the lock";
  run.reset();
  second.join();
  EXPECT_TRUE(looked.load());

  // A lock file that is there and unheld is held by the look, which keeps runs out meanwhile.
  { std::ofstream(kLockName) << ""; }
  const std::unique_ptr<PortDirectory> look = OpenHere();
  ReadingLock lock = ReadingLock::kWaited;
  ASSERT_FALSE(look->LockForReading(lock).Failed());
  EXPECT_EQ(lock, ReadingLock::kHeld);
  // Asks for reading and writing and shares nothing. OPEN_ALWAYS would create a missing file, so a
  // refusal here means that the file is there and held.
  const HANDLE taken = ::CreateFileA(kLockName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(taken, INVALID_HANDLE_VALUE) << "a run's open of the lock file got in";
  if (taken != INVALID_HANDLE_VALUE) ::CloseHandle(taken);
}

TEST_F(WindowsFilesTest, TheSignalTimeRemovalTakesEveryTemporaryNotInPlace) {
  WriteFiles(OldFiles());
  {
    // The inner block ends the set without a commit, so the check after it sees the directory once
    // the lock has gone too.
    StagedFileSet set(PlatformFilePort(), DataFilesForRun(6));
    ReplaceFile(set, DataFile::kSettings, "NEW\r\n");
    ReplaceFile(set, DataFile::kDefaultSet, "DEFAULT\r\n");
    RemoveTemporaryFilesForSignal();
    // Looks for temporaries alone, because the set is still alive here and has its lock file in
    // the directory.
    for (const auto& [name, contents] : ReadAll()) EXPECT_FALSE(LooksTemporary(name)) << name;
  }
  EXPECT_EQ(ReadAll(), OldFiles());
}

TEST_F(WindowsFilesTest, NamesAreLookedUpForWhatTheyAre) {
  WriteFile("PLAIN", "x");
  std::filesystem::create_directory("FOLDER");
  const auto directory = OpenHere();
  const struct {
    const char* name;
    NameInfo::Kind kind;
  } cases[] = {
      {"PLAIN", NameInfo::Kind::kFile},
      {"FOLDER", NameInfo::Kind::kDirectory},
      {"ABSENT", NameInfo::Kind::kAbsent},
  };
  for (const auto& [name, kind] : cases) {
    SCOPED_TRACE(name);
    NameInfo info;
    // An absent name is an answer and not a failure: the call succeeds and the kind is kAbsent.
    ASSERT_FALSE(directory->LookUp(name, info).Failed());
    EXPECT_EQ(info.kind, kind);
  }
}

TEST_F(WindowsFilesTest, AFileIsReplaceableUnlessReadOnlyOrHeldOpen) {
  WriteFile("PLAIN", "x");
  WriteFile("READONLY", "x");
  SetReadOnly("READONLY", true);
  WriteFile("HELD", "x");
  // Shares deletion but not writing, so the refusal expected below comes although the holder would
  // let the file be deleted.
  const HANDLE holder = ::CreateFileA("HELD", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const auto directory = OpenHere();
  Replaceability verdict = Replaceability::kReadOnly;
  EXPECT_FALSE(directory->CheckReplaceable("PLAIN", verdict).Failed());
  EXPECT_EQ(verdict, Replaceability::kYes);
  EXPECT_FALSE(directory->CheckReplaceable("READONLY", verdict).Failed());
  EXPECT_EQ(verdict, Replaceability::kReadOnly) << "by the attribute, for any user";
  // The two refusals arrive differently: the read-only attribute as a verdict of a call that
  // succeeds, an open handle as a failed call with the Windows error number.
  const FileResult held = directory->CheckReplaceable("HELD", verdict);
  ASSERT_TRUE(held.Failed()) << "Windows would not put another file in its place";
  EXPECT_EQ(held.Error().number, ERROR_SHARING_VIOLATION);
  ::CloseHandle(holder);
  SetReadOnly("READONLY", false);
}

TEST_F(WindowsFilesTest, TheOperationsWhereWindowsDiffers) {
  WriteFile("LOTTO.SET", "OLD\r\n");
  const auto directory = OpenHere();
  bool readOnly = true;
  EXPECT_FALSE(directory->TestReadOnly(readOnly).Failed());
  EXPECT_FALSE(readOnly);

  std::unique_ptr<PortFile> file;
  const FileResult existing = directory->CreateExclusive("LOTTO.SET", std::nullopt, file);
  ASSERT_TRUE(existing.Failed()) << "an existing name is never taken";
  EXPECT_EQ(existing.Error().number, ERROR_FILE_EXISTS);
  EXPECT_TRUE(existing.Error().nameTaken);
  EXPECT_FALSE(existing.Error().message.empty());

  ASSERT_FALSE(directory->CreateExclusive("NEW.TMP", std::nullopt, file).Failed());
  EXPECT_FALSE(file->KeepPermissions({0644, 1000, 1000}).Failed()) << "nothing to carry over";
  EXPECT_FALSE(file->Write("NEW\r\n").Failed());
  EXPECT_FALSE(file->Flush().Failed());
  // Closed by hand and not by the destructor, so that the result can be checked and no handle is
  // open on NEW.TMP when it is renamed.
  EXPECT_FALSE(file->Close().Failed());
  EXPECT_FALSE(directory->Replace("NEW.TMP", "LOTTO.SET").Failed());
  EXPECT_FALSE(directory->Sync().Failed());
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW\r\n") << "written as it is, no CR added";
  // Other bits, such as the archive bit, may be set. A missing file fails here as well:
  // GetFileAttributesA then returns 0xFFFFFFFF, and masked with 1, 2 and 4 that gives 7, not 0.
  EXPECT_EQ(::GetFileAttributesA("LOTTO.SET") &
                (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            0U);

  EXPECT_FALSE(directory->Remove("LOTTO.SET").Failed());
  EXPECT_FALSE(directory->Remove("LOTTO.SET").Failed()) << "a name gone already is removed";
  EXPECT_EQ(ReadAll(), FileContents{});
}

TEST_F(WindowsFilesTest, ABackupIsAHardLinkOfTheSameFile) {
  WriteFile("LOTTO.SET", "OLD\r\n");
  const auto directory = OpenHere();
  bool linked = false;
  // Whether a link was made is told apart from whether the call failed, so both are asserted
  // before the test relies on the backup.
  ASSERT_FALSE(directory->Link("LOTTO.SET", ".lotto-setup-old.LOTTO.SET.7", linked).Failed());
  ASSERT_TRUE(linked);
  // The old file stays under its backup link when a new one takes its name.
  WriteFile("NEW.TMP", "NEW\r\n");
  // The rename moves the name LOTTO.SET to the new file. The old contents live on because the
  // backup name still refers to them, which is what a rollback can draw on.
  EXPECT_FALSE(directory->Replace("NEW.TMP", "LOTTO.SET").Failed());
  EXPECT_EQ(ReadAll(),
            (FileContents{{"LOTTO.SET", "NEW\r\n"}, {".lotto-setup-old.LOTTO.SET.7", "OLD\r\n"}}));
  const FileResult taken = directory->Link("LOTTO.SET", ".lotto-setup-old.LOTTO.SET.7", linked);
  ASSERT_TRUE(taken.Failed()) << "a hard link is never made over a name that is taken";
  EXPECT_TRUE(taken.Error().nameTaken);
}

TEST_F(WindowsFilesTest, AFileIsReadWholeOnlyWhileItIsTheFileLookedAtAndALongOneToItsLimit) {
  WriteFile(".lotto-setup-commit", "F LOTTO.SET\r\n");
  WriteFile("LONG", std::string(5000, 'x'));
  const auto directory = OpenHere();
  NameInfo record;
  ASSERT_FALSE(directory->LookUp(".lotto-setup-commit", record).Failed());
  NameInfo longOne;
  ASSERT_FALSE(directory->LookUp("LONG", longOne).Failed());
  EXPECT_NE(record.identity, longOne.identity);
  std::string contents;
  ASSERT_FALSE(directory->ReadContents(".lotto-setup-commit", record, 4096, contents).Failed());
  EXPECT_EQ(contents, "F LOTTO.SET\r\n");
  ASSERT_FALSE(directory->ReadContents("LONG", longOne, 4096, contents).Failed());
  // The read stops one byte past the limit: of 5000 bytes with a limit of 4096, 4097 come back. A
  // caller sees from size() > limit that the file is too long, without reading all of it.
  EXPECT_EQ(contents.size(), 4097U) << "enough to see it is too long";
  EXPECT_TRUE(directory->ReadContents("ABSENT", record, 4096, contents).Failed());
  // Another file under the name since the look: not read.
  WriteFile("NEW.TMP", "ANOTHER\r\n");
  ASSERT_FALSE(directory->Replace("NEW.TMP", ".lotto-setup-commit").Failed());
  // The record still carries the identity of the file that had this name before the rename, so the
  // read is refused although the name exists.
  EXPECT_TRUE(directory->ReadContents(".lotto-setup-commit", record, 4096, contents).Failed());
  // The string held 4097 bytes after the read of LONG; a refused read must not leave such old
  // contents for the caller to take as the file's.
  EXPECT_EQ(contents, "");
  // A hard link is the same file under two names, and says it has two.
  bool linked = false;
  ASSERT_FALSE(directory->Link("LONG", "LONG.LINK", linked).Failed());
  ASSERT_TRUE(linked);
  NameInfo link;
  ASSERT_FALSE(directory->LookUp("LONG.LINK", link).Failed());
  EXPECT_EQ(link.identity, longOne.identity);
  EXPECT_EQ(link.links, 2U);
}

TEST_F(WindowsFilesTest, TheSignalTimeRemovalTakesANameInTheCurrentDirectory) {
  WriteFile(".lotto-setup-tmp.LOTTO.SET.7", "HALF");
  RemoveNameForSignal(".lotto-setup-tmp.LOTTO.SET.7");
  // The second call finds the name already gone and must get through that quietly, as the run may
  // have removed or renamed the file just before the signal.
  RemoveNameForSignal(".lotto-setup-tmp.LOTTO.SET.7");
  EXPECT_EQ(ReadAll(), FileContents{});
}

TEST_F(WindowsFilesTest, TheSignalTimeRemovalTakesATemporaryStillBeingWritten) {
  // The control handler runs on a thread of its own, while the run may be writing.
  const auto directory = OpenHere();
  std::unique_ptr<PortFile> file;
  ASSERT_FALSE(
      directory->CreateExclusive(".lotto-setup-tmp.LOTTO.SET.7", std::nullopt, file).Failed());
  EXPECT_FALSE(file->Write("HALF").Failed());
  // Called while the file is still open for writing, so the port's own handle must not stand in
  // the way of the deletion.
  RemoveNameForSignal(".lotto-setup-tmp.LOTTO.SET.7");
  // Closes the handle before the directory is read: Windows may keep a deleted file's name until
  // the last handle on it is closed.
  file.reset();
  EXPECT_EQ(ReadAll(), FileContents{});
}

}  // namespace
