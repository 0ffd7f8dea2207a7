// The program's one way of reporting a failure: restore the console, write the runtime error
// report on standard output (and the reason in words on standard error), end with the code.
#pragma once

#include <cstdint>
#include <string>

#include "datafiles/FileFailure.h"

// "Runtime error NNN at XXXX:YYYY." followed by CR LF.
std::string RuntimeErrorReport(int code, std::uint16_t segment, std::uint16_t offset);

[[noreturn]] void FatalErrorStop(const FileFailure& failure);
