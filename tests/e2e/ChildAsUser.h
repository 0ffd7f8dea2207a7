// A child of the test process that becomes another user and works in a directory while the
// program under test runs there: a hostile user's hands, quicker than any shell and able to
// watch the directory with inotify. It tells the test when it is ready, is told when to stop,
// and hands back a report, a text of its own making.
//
//   ChildAsUser mallory(uid, gid, [](const ChildAsUser::Channel& channel) {
//     ... channel.SayReady(); while (!channel.StopAsked()) { ... } return report;
//   });
//   ASSERT_TRUE(mallory.WaitReady());
//   ... the run ...
//   const std::string report = mallory.Stop();
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

class ChildAsUser {
 public:
  // The child's side of the pipes between them.
  class Channel {
   public:
    Channel(int stop, int report) : stop_(stop), report_(report) {}
    void SayReady() const;
    // True once the test has asked it to stop; never waits.
    [[nodiscard]] bool StopAsked() const;
    // Readable (POLLIN, POLLHUP) once the test has asked it to stop, for a child that polls.
    [[nodiscard]] int StopDescriptor() const { return stop_; }

   private:
    int stop_;
    int report_;
  };
  using Body = std::function<std::string(const Channel&)>;

  // Forks; the child drops every group but `gid` and becomes `uid`, then runs `body`.
  ChildAsUser(uid_t uid, gid_t gid, const Body& body);
  ChildAsUser(const ChildAsUser&) = delete;
  ChildAsUser& operator=(const ChildAsUser&) = delete;
  // A child not stopped is killed and reaped.
  ~ChildAsUser();

  // Waits until the child is ready; false when it ended (or could not change user) first.
  [[nodiscard]] bool WaitReady() const;
  // Asks the child to stop and waits for it to end; its report.
  std::string Stop();

 private:
  pid_t pid_ = -1;
  int stop_ = -1;    // the test's end: closed to ask the child to stop
  int report_ = -1;  // the test's end: "ready", then the report
};
