// The two ways the console fails. TerminalUnavailable: there is no terminal the form can run on
// (none at all, or one that cannot position the cursor); nothing has been shown. TerminalLost:
// the terminal went away or stopped taking output while the form ran. Both end the run with a
// one-line message; neither lets a data file be written.
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
  // A failed call's error number: the process out of descriptors ends the run as the file layer
  // does when it is (status 4), whichever of them ran out first.
  TerminalUnavailable(const std::string& what, int errnum)
      : std::runtime_error(what), outOfDescriptors(errnum == EMFILE || errnum == ENFILE) {}
  bool outOfDescriptors = false;
};

struct TerminalLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};
