// The two ways the console fails. TerminalUnavailable: there is no terminal the form can run on
// (none at all, or one that cannot position the cursor); nothing has been shown. TerminalLost:
// the terminal went away or stopped taking output while the form ran. Both end the run with a
// one-line message; neither lets a data file be written.
#pragma once

#include <stdexcept>

struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TerminalLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};
