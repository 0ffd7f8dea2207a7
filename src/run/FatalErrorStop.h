// The program's one way of reporting a failure: restore the console, write the runtime error
// report on standard output and the reason in words on standard error, end with the code.
#pragma once

#include <cstdint>
#include <string>

#include "datafiles/FileFailure.h"

// "Runtime error NNN at XXXX:YYYY." followed by CR LF.
std::string RuntimeErrorReport(int code, std::uint16_t segment, std::uint16_t offset);

// Who reads the failure. The form's screen: the report lands right behind what the form last
// showed, and the words follow on standard error. The standard streams (the plain dialogue, the
// answer options): the words go first, so that a listener on a terminal that shows both, a
// screen reader above all, hears what went wrong before the report's digits.
enum class FailureReader { kForm, kStreams };

[[noreturn]] void FatalErrorStop(const FileFailure& failure,
                                 FailureReader reader = FailureReader::kForm);
