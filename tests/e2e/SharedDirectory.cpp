// Making the users, the group and the directories of a shared-directory test, running the
// program as those users, and comparing what a directory holds with the known sets.
#include "SharedDirectory.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "DirectoryState.h"
#include "InodeFlags.h"
#include "OldFileSet.h"
#include "TmuxSession.h"
#include "support/ProgramLeftovers.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long any one run, traced or not, may take before it counts as hung.
constexpr unsigned kHangGuardSeconds = 30;
// useradd and groupadd refuse while another process (another test run) has the password files
// locked: tried again this often.
constexpr int kAccountAttempts = 20;
// useradd's and groupadd's status for a name that is taken.
constexpr int kNameInUse = 9;
// This setting belongs to the whole system, not to the test's directory, so its old value has to
// be kept and written back.
constexpr const char* kProtectedHardLinks = "/proc/sys/fs/protected_hardlinks";

// Runs an account command until it gets through the password files' lock; "" or what it said.
std::string AccountCommand(const std::vector<std::string>& argv,
                           const std::vector<std::string>& removeFirst) {
  // Holds what the latest failed attempt said. Twenty attempts with a pause of 100 ms after each
  // give a lock about two seconds to clear, besides the time the commands take.
  std::string said;
  for (int attempt = 0; attempt < kAccountAttempts; ++attempt) {
    const ProcessResult result = RunProcess(argv);
    if (result.exitStatus == 0) return "";
    said = result.err;
    // A name an earlier test process of the same number left behind: it was a test's too.
    if (result.exitStatus == kNameInUse) (void)RunProcess(removeFirst);
    std::this_thread::sleep_for(100ms);
  }
  // An empty string means success to the callers, so a command that failed without a word still
  // has to yield some text.
  return said.empty() ? "it failed" : said;
}

// The test process a name of ours was made for ("lotto-alice-4711" -> 4711), if it is one.
std::optional<pid_t> MadeFor(const std::string& name) {
  // "lotto-bob-4711" passes over the first prefix, matches the second and gives 4711; "lotto-bob-"
  // and "lotto-bob-x1" match it too but give nothing, so such accounts are left alone.
  for (const char* prefix : {"lotto-alice-", "lotto-bob-", "lotto-mallory-", "lotto-share-"}) {
    if (!name.starts_with(prefix)) continue;
    const std::string digits = name.substr(std::string(prefix).size());
    // Nine digits make at most 999999999, which fits a 32-bit pid_t and keeps std::stol from
    // throwing.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(digits));
  }
  return std::nullopt;
}

// Removes the users and groups that test processes no longer running left (killed outright,
// they never came to remove them).
void RemoveAccountsOfEndedTests() {
  // The names are copied out before anything is removed: the next getpwent or getgrent call may
  // overwrite its entry, and the removals change the very lists being walked.
  std::vector<std::string> users;
  std::vector<std::string> groups;
  ::setpwent();
  while (const passwd* entry = ::getpwent()) users.emplace_back(entry->pw_name);
  ::endpwent();
  ::setgrent();
  while (const group* entry = ::getgrent()) groups.emplace_back(entry->gr_name);
  ::endgrent();
  // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH counts as
  // ended, so a process that may not be signalled still keeps its accounts.
  const auto ended = [](const std::string& name) {
    const std::optional<pid_t> test = MadeFor(name);
    return test && ::kill(*test, 0) != 0 && errno == ESRCH;
  };
  // Users go before groups, because groupdel refuses a group that is still some user's primary
  // one. userdel may take the user's own group along, so a groupdel that then fails is ignored.
  for (const std::string& name : users) {
    if (ended(name)) (void)RunProcess({"userdel", name});
  }
  for (const std::string& name : groups) {
    if (ended(name)) (void)RunProcess({"groupdel", name});
  }
}

}  // namespace

// Root is kept out of users_, so TearDown, which kills the processes of everyone listed there and
// deletes their accounts, does not touch it.
const TestUser& SharedDirectoryTest::Root() {
  static const TestUser root{"root", 0, 0};
  return root;
}

// A skip or a failed assertion leaves this method at once, yet TearDown still runs. Each thing
// made is therefore recorded as soon as it exists, and what was not reached stays empty or false.
void SharedDirectoryTest::SetUp() {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to make the users who share the directory and run as them";
  }
  for (const char* tool : {"setpriv", "flock", "strace", "useradd"}) {
    if (RunProcess({"sh", "-c", std::string("command -v ") + tool}).exitStatus != 0) {
      GTEST_SKIP() << tool << " is not installed";
    }
  }
  RemoveAccountsOfEndedTests();
  const std::string number = std::to_string(::getpid());
  group_ = "lotto-share-" + number;
  if (const std::string said = AccountCommand({"groupadd", group_}, {"groupdel", group_});
      !said.empty()) {
    GTEST_SKIP() << "no group can be made here: " << said;
  }
  madeGroup_ = true;
  // The order is fixed by the accessors: Alice(), Bob() and Mallory() read users_ at 0, 1 and 2.
  for (const char* role : {"alice", "bob", "mallory"}) {
    const std::string name = std::string("lotto-") + role + "-" + number;
    std::vector<std::string> add = {"useradd", "--no-create-home", "--shell", "/usr/sbin/nologin",
                                    "--user-group"};
    // mallory shares no group with anyone.
    if (std::string(role) != "mallory") add.insert(add.end(), {"--groups", group_});
    add.push_back(name);
    if (const std::string said = AccountCommand(add, {"userdel", name}); !said.empty()) {
      GTEST_SKIP() << "no user can be made here: " << said;
    }
    // useradd picks the ids, so they are read back here; setpriv later needs the numbers.
    const passwd* entry = ::getpwnam(name.c_str());
    ASSERT_NE(entry, nullptr) << name;
    users_.push_back({name, entry->pw_uid, entry->pw_gid});
  }

  // mkdtemp writes the final name over the X's, so this must be a writable array. It makes the
  // directory 0700, and without the chmod to 0755 the other users could not reach the program or
  // the work directory.
  char base[] = "/tmp/lotto-users-XXXXXX";
  ASSERT_NE(::mkdtemp(base), nullptr);
  base_ = base;
  ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
  program_ = base_ + "/lotto-setup";
  fs::copy_file(LOTTO_SETUP_PATH, program_);
  fs::permissions(program_, fs::perms(0755));
  fs::create_directory(base_ + "/sets");
  // Only the path is set here. A test has to call MakeGroupDirectory or MakeStickyDirectory before
  // it runs anything in the work directory.
  work_ = base_ + "/shared";
}

// The order matters: processes are killed first, so that they write nothing more and userdel does
// not refuse a user still in use. Flags and mounts go before remove_all, which can remove neither
// an immutable file nor a mount point.
void SharedDirectoryTest::TearDown() {
  for (const TestUser& user : users_) (void)RunProcess({"pkill", "-KILL", "-u", user.name});
  for (const std::string& path : flagged_) {
    (void)SetInodeFlag(path, FS_IMMUTABLE_FL | FS_APPEND_FL, false);
  }
  for (const std::string& path : mounted_) (void)::umount2(path.c_str(), MNT_DETACH);
  RestoreHardLinks();
  if (!base_.empty()) {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  for (const TestUser& user : users_) {
    (void)AccountCommand({"userdel", user.name}, {});
  }
  if (madeGroup_) (void)AccountCommand({"groupdel", group_}, {});
}

void SharedDirectoryTest::MakeGroupDirectory() {
  // mkdir's mode is cut down by the umask, so the directory starts closed and chmod sets the exact
  // bits last. In 02775 the leading 2 gives new files the directory's group, which alice and bob
  // share.
  ASSERT_EQ(::mkdir(work_.c_str(), 0700), 0) << std::strerror(errno);
  const group* shared = ::getgrnam(group_.c_str());
  ASSERT_NE(shared, nullptr) << group_;
  ASSERT_EQ(::chown(work_.c_str(), 0, shared->gr_gid), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(work_.c_str(), 02775), 0) << std::strerror(errno);
}

void SharedDirectoryTest::MakeStickyDirectory() {
  ASSERT_EQ(::mkdir(work_.c_str(), 0700), 0) << std::strerror(errno);
  // With the leading 1 everyone may create files here, but only a file's owner, the directory's
  // owner or root may rename or remove it.
  ASSERT_EQ(::chmod(work_.c_str(), 01777), 0) << std::strerror(errno);
}

std::vector<std::string> SharedDirectoryTest::As(const TestUser& user,
                                                 const std::vector<std::string>& command) {
  std::vector<std::string> argv;
  if (user.uid != 0) {
    // --init-groups loads the user's groups from the system's lists, which is how alice and bob
    // come by the shared group. Root skips setpriv and keeps the groups of the test process.
    argv = {"setpriv", "--reuid=" + std::to_string(user.uid), "--regid=" + std::to_string(user.gid),
            "--init-groups", "--"};
  }
  // The last "sh" fills $0, and the command follows as "$@", so each argument arrives whole: "new
  // york" stays one word. Through exec the program takes the shell's place and keeps its umask and
  // core limit.
  argv.insert(argv.end(), {"sh", "-c", "umask 002; ulimit -c 0; exec \"$@\"", "sh"});
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

std::vector<std::string> SharedDirectoryTest::ProgramAs(const TestUser& user, const KnownSet& set,
                                                        RunLimit limit) const {
  std::vector<std::string> command;
  if (limit == RunLimit::kNoRoomToWrite) {
    // The limit holds for the program alone, and what it says goes through a pipe, which the
    // limit does not cover: into a file, none of it would be written.
    command = {"bash", "-c", R"(set -o pipefail; (ulimit -f 0; exec "$0" "$@") 2>&1 | cat >&2)"};
  }
  // Under the limit the program's path becomes bash's $0 and the answers its "$@". pipefail makes
  // the pipeline end with the program's status rather than with the 0 of cat.
  command.push_back(program_);
  command.insert(command.end(), set.arguments.begin(), set.arguments.end());
  return As(user, command);
}

ProcessResult SharedDirectoryTest::Run(const TestUser& user, const KnownSet& set,
                                       RunLimit limit) const {
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  options.hangGuardSeconds = kHangGuardSeconds;
  return RunProcess(ProgramAs(user, set, limit), options);
}

std::unique_ptr<StartedProcess> SharedDirectoryTest::Start(const TestUser& user,
                                                           const KnownSet& set,
                                                           RunLimit limit) const {
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  options.hangGuardSeconds = kHangGuardSeconds;
  return std::make_unique<StartedProcess>(ProgramAs(user, set, limit), options);
}

ProcessResult SharedDirectoryTest::RunInjected(const TestUser& user, const KnownSet& set,
                                               const std::vector<std::string>& injections,
                                               const std::string& trace) const {
  // Every call on a name, and the stat family, so that injections into any of them take.
  std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", trace, "-e", "trace=%file,%%stat"};
  // strace stands outside setpriv, so it stays root while the program changes user. It ends with
  // the status of the command it traced, so the result can be read like that of a plain run.
  argv.insert(argv.end(), injections.begin(), injections.end());
  const std::vector<std::string> run = ProgramAs(user, set);
  argv.insert(argv.end(), run.begin(), run.end());
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  options.hangGuardSeconds = kHangGuardSeconds;
  // A leak checker cannot work under a tracer, and would end a sanitized program with 1.
  options.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  return RunProcess(argv, options);
}

ProcessResult SharedDirectoryTest::Shell(const TestUser& user, const std::string& script) const {
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  return RunProcess(As(user, {"sh", "-c", script}), options);
}

std::unique_ptr<StartedProcess> SharedDirectoryTest::Hold(const TestUser& user,
                                                          const std::string& path) const {
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  // Longer than the guard of a single run, 90 seconds against 30, so that the holder can outlast a
  // run that waits for its lock.
  options.hangGuardSeconds = 3 * kHangGuardSeconds;
  // The lock belongs to descriptor 9, which sleep inherits through exec, so it lasts just as long
  // as this one process. "held" is printed only once flock has succeeded.
  auto holder = std::make_unique<StartedProcess>(
      As(user, {"sh", "-c", "exec 9<\"$0\" && flock 9 && echo held && exec sleep 600", path}),
      options);
  const bool held =
      TmuxSession::WaitUntil([&] { return holder->OutSoFar() == "held\n" || holder->HasExited(); });
  if (!held || holder->HasExited()) {
    ADD_FAILURE() << user.name << " could not hold " << path << ": " << holder->ErrSoFar();
    return nullptr;
  }
  return holder;
}

// Sets are told apart by name alone, so two sets with different arguments need different names.
// The first one asked for is written to sets/0, the next to sets/1, and later calls reuse them.
const std::string& SharedDirectoryTest::Reference(const KnownSet& set) {
  const auto known = references_.find(set.name);
  if (known != references_.end()) return known->second;
  const std::string directory = base_ + "/sets/" + std::to_string(references_.size());
  fs::create_directory(directory);
  std::vector<std::string> argv = {program_, "-C", directory};
  argv.insert(argv.end(), set.arguments.begin(), set.arguments.end());
  ProcessOptions options;
  options.withoutTerminal = true;
  const ProcessResult made = RunProcess(argv, options);
  EXPECT_EQ(made.exitStatus, 0) << set.name << ": " << made.err;
  // The returned reference stays valid when more sets are added, since a std::map does not move
  // its elements.
  return references_.emplace(set.name, directory).first->second;
}

::testing::AssertionResult SharedDirectoryTest::HoldsSet(const KnownSet& set) {
  return HoldsOneOf({&set});
}

::testing::AssertionResult SharedDirectoryTest::HoldsOneOf(
    std::initializer_list<const KnownSet*> sets) {
  // Each data file as it is, and whose each is.
  std::ostringstream whose;
  // One flag for each set, true until a data file differs from that set's. If six files are
  // alice's and the seventh is bob's, both flags end false and the directory counts as mixed.
  std::vector<bool> whole(sets.size(), true);
  for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
    const std::string path = work_ + "/" + name;
    struct stat status {};
    whose << "\n  " << name << ": ";
    // lstat does not follow links, so a symbolic link to a file with the right bytes still fails.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      whose << (::lstat(path.c_str(), &status) != 0 ? "missing" : "not an ordinary file");
      whole.assign(sets.size(), false);
      continue;
    }
    const std::string contents = WholeFile(path);
    std::string owners;
    std::size_t index = 0;
    for (const KnownSet* set : sets) {
      // Two sets may agree on a file, so every set that matches is named and the search does not
      // stop at the first.
      if (contents == WholeFile(Reference(*set) + "/" + name)) {
        owners += owners.empty() ? set->name : std::string(", ") + set->name;
      } else {
        whole[index] = false;
      }
      ++index;
    }
    whose << (owners.empty() ? "none of them: \"" + directorystate::Excerpt(contents) + "\""
                             : owners);
  }
  for (const bool one : whole) {
    if (one) return ::testing::AssertionSuccess();
  }
  std::string names;
  for (const KnownSet* set : sets) names += std::string(names.empty() ? "" : " or ") + set->name;
  return ::testing::AssertionFailure()
         << "the data files are not wholly " << names << ":" << whose.str();
}

SharedDirectoryTest::Identities SharedDirectoryTest::DataFileIdentities() const {
  Identities identities;
  for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
    const directorystate::Entry entry = directorystate::EntryOf(work_ + "/" + name);
    // A name whose entry has inode 0 is left out, and SameDataFiles reads a name left out as a
    // file that is not there.
    if (entry.inode != 0) identities.emplace(name, std::make_pair(entry.inode, entry.contents));
  }
  return identities;
}

::testing::AssertionResult SharedDirectoryTest::SameDataFiles(const Identities& before) const {
  // The first pass finds names removed or replaced, the second those made since. The inode counts
  // as well as the bytes: inode 100 with "A" turned into inode 205 with "A" is a replacement.
  const Identities now = DataFileIdentities();
  std::ostringstream changes;
  for (const auto& [name, identity] : before) {
    const auto found = now.find(name);
    if (found == now.end()) {
      changes << "\n  " << name << " removed";
    } else if (found->second != identity) {
      changes << "\n  " << name << " replaced: inode " << identity.first << " \""
              << directorystate::Excerpt(identity.second) << "\" -> inode " << found->second.first
              << " \"" << directorystate::Excerpt(found->second.second) << "\"";
    }
  }
  for (const auto& [name, identity] : now) {
    if (!before.contains(name)) changes << "\n  " << name << " made";
  }
  if (changes.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the data files changed:" << changes.str();
}

std::vector<std::string> SharedDirectoryTest::Leftovers() const {
  return LeftoversIn(work_);
}

void SharedDirectoryTest::Empty() const {
  // Only the contents go; the directory keeps its owner, group and mode for the next run.
  for (const auto& entry : fs::directory_iterator(work_)) fs::remove_all(entry.path());
}

void SharedDirectoryTest::MarkFile(const std::string& name, int flag) {
  const std::string path = work_ + "/" + name;
  const int error = SetInodeFlag(path, flag, true);
  // GTEST_SKIP returns from this method only, so the calling test goes on unless it checks
  // IsSkipped().
  if (error != 0) GTEST_SKIP() << "cannot mark " << name << ": " << std::strerror(error);
  flagged_.push_back(path);
}

void SharedDirectoryTest::BindOver(const std::string& name) {
  const std::string source = base_ + "/bound-" + name;
  // The stream is a temporary, so the bytes are written and the file closed before the mount. The
  // source lies outside the work directory, where it cannot show up among the files a test looks
  // at.
  std::ofstream(source) << "BOUND\r\n";
  const std::string target = work_ + "/" + name;
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind a file here: " << std::strerror(errno);
  }
  mounted_.push_back(target);
}

void SharedDirectoryTest::AllowHardLinksToOthersFiles() {
  const std::string before = WholeFile(kProtectedHardLinks);
  if (before.empty()) GTEST_SKIP() << kProtectedHardLinks << " cannot be read here";
  std::ofstream setting(kProtectedHardLinks);
  setting << "0\n";
  // Closing flushes the write, so a refusal by the kernel shows in the stream's state; reading the
  // value back then confirms that it took effect.
  setting.close();
  if (!setting || WholeFile(kProtectedHardLinks) != "0\n") {
    GTEST_SKIP() << "fs.protected_hardlinks cannot be set to 0 here, so nobody can hard-link "
                    "another user's file";
  }
  // Set only after the change has succeeded: an empty hardLinksBefore_ tells RestoreHardLinks that
  // there is nothing to put back.
  hardLinksBefore_ = before;
}

void SharedDirectoryTest::RestoreHardLinks() {
  if (hardLinksBefore_.empty()) return;
  std::ofstream(kProtectedHardLinks) << hardLinksBefore_;
  // Clearing it makes a second call harmless, as when a test restores the setting itself and
  // TearDown calls this again.
  hardLinksBefore_.clear();
}

std::string SharedDirectoryTest::WaitingNotice() const {
  // canonical resolves symbolic links in the path and throws if the work directory has not been
  // made.
  return "waiting for another run in " + fs::canonical(work_).string() + " to finish";
}
