// The run port: what the run asks of the platform besides its console and its files: the time
// of day for the seed, the directory to work in, the process's standard streams (for the plain
// dialogue as lines), and the end of the process. Each platform realises it in its own folder
// (run/posix/).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "form/PlainDialogue.h"
#include "run/StartAndClose.h"
#include "run/UsageText.h"

// Before anything is opened: on POSIX a standard stream that is closed (`2>&-`, a daemon's
// child) is opened on /dev/null, so that no file the run opens takes its descriptor and
// receives the words meant for the stream. Nothing on Windows, whose handles are never reused
// for a missing standard stream.
void OpenClosedStandardStreams() noexcept;

// The program's arguments after its name, in UTF-8: on POSIX `argv` read in the locale's
// character set, a byte the set does not define kept as an escaped byte (text/Utf8.h); on Windows
// the process's UTF-16 command line, split as CommandLineToArgvW splits it, with a first "/?" or
// "-?" taken for "--help" as Windows programs take them.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

// What the usage and version texts say on this platform.
[[nodiscard]] const HelpWords& PlatformHelpWords() noexcept;

// The local time of day now.
[[nodiscard]] ClockReading ReadClock() noexcept;

// Argument `argument` (counted as ProgramArguments counts) from its byte `offset` on, as the
// platform names a file: on POSIX the very bytes of argv, since a name is bytes and a trip
// through the locale's character set and back need not give the same ones (a set that composes
// a letter and its mark turns the two bytes into the one of the composed letter); on Windows
// the UTF-8 of the UTF-16 argument, which is the name.
[[nodiscard]] std::string ArgumentAsName(int argc, char** argv, std::size_t argument,
                                         std::size_t offset);

// Makes `name` (as ArgumentAsName gives it) the working directory: nothing, or the system's
// words for why it cannot be.
[[nodiscard]] std::optional<std::string> EnterDirectory(const std::string& name);

// Writes `text` whole to the process's standard output, or its standard error; false when the
// stream did not take all of it. Standard error gets it in the locale's character set on POSIX
// (a character the set lacks as '?'), in Unicode on a Windows console.
bool WriteStandardOutput(std::string_view text) noexcept;
bool WriteStandardError(std::string_view text) noexcept;

// Standard input or output failed while the plain dialogue ran (a hang-up, a closed pipe).
struct StreamFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Standard input and output as the plain dialogue's lines. While they live, standard input that
// is a terminal is read in whole lines with the terminal's own editing, its settings changed only
// as far as that needs. Their reads and writes throw StreamFailure.
[[nodiscard]] std::unique_ptr<form::LineChannel> OpenStandardLines();
// Restores the settings standard input had before the lines changed them. Safe to call
// twice and when nothing was changed; async-signal-safe.
void RestoreStandardInput() noexcept;

// Started from a double click, the program's console closes as the program ends: after a run
// that ends with a non-zero `status` this keeps the report readable until a key is pressed, where
// a person can be there to read it: the run asks its questions (MarkRunAsking), standard input,
// output and error are all the console, its window is shown, and the program is its only
// process. Nothing otherwise (a shell shares the console; a launcher or a scheduled task sends
// the streams elsewhere or hides the window), and nothing on POSIX, whose terminal stays open.
void PauseBeforeClosing(int status) noexcept;
// Says that the run asks its questions of a person (the form, or the plain dialogue): answers
// given as options come from a script, which nobody watches.
void MarkRunAsking() noexcept;

// Ends the process at once with `status`: no destructor, exit handler or stream buffer runs.
[[noreturn]] void EndProcess(int status) noexcept;
