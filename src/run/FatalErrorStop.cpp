// The screen is brought up to date and the console restored first, so that the report lands
// right behind what the form last showed and the shell finds its terminal as it was; the screen
// is not cleared.
#include "run/FatalErrorStop.h"

#include <cstdio>

#include "console/Console.h"
#include "console/ConsolePort.h"
#include "console/PortableConsole.h"
#include "run/RunPort.h"

std::string RuntimeErrorReport(int code, std::uint16_t segment, std::uint16_t offset) {
  char report[48];
  const int length =
      std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.\r\n", code,
                    static_cast<unsigned>(segment), static_cast<unsigned>(offset));
  return {report, static_cast<std::size_t>(length)};
}

void FatalErrorStop(const FileFailure& failure, FailureReader reader) {
  if (PortableConsole* console = BoundConsole()) {
    try {
      console->Flush();
    } catch (...) {
      // A console that is gone cannot show the form; the report still goes out.
    }
  }
  RestoreConsole();
  const std::string report =
      RuntimeErrorReport(failure.code, failure.FileNumber(), failure.OperationNumber());
  const std::string reason =
      "lotto-setup: " + std::string(failure.what()) + " (runtime error " +
      std::to_string(failure.code) + ")\n" +
      (failure.aftermath.empty() ? std::string() : "lotto-setup: " + failure.aftermath + "\n");
  if (reader == FailureReader::kStreams) (void)WriteStandardError(reason);
  (void)WriteStandardOutput(report);
  if (reader == FailureReader::kForm) (void)WriteStandardError(reason);
  PauseBeforeClosing(failure.code);
  EndProcess(failure.code);
}
