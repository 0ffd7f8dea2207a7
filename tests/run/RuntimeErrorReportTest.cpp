// The runtime error report: the code in three digits, the location in upper-case hex, CR LF.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "run/FatalErrorStop.h"

namespace {

struct ReportCase {
  int code;
  std::uint16_t segment;
  std::uint16_t offset;
  const char* report;
};

TEST(RuntimeErrorReport, IsTheCodeAndLocationInTheFixedForm) {
  const ReportCase cases[] = {
      {5, 0x0001, 0x0002, "Runtime error 005 at 0001:0002.\r\n"},
      {2, 0x0000, 0x0000, "Runtime error 002 at 0000:0000.\r\n"},
      {101, 0x0003, 0x00A0, "Runtime error 101 at 0003:00A0.\r\n"},
      {150, 0x1234, 0x5678, "Runtime error 150 at 1234:5678.\r\n"},
      {255, 0xABCD, 0xEF01, "Runtime error 255 at ABCD:EF01.\r\n"},
      {162, 0xFFFF, 0xFFFF, "Runtime error 162 at FFFF:FFFF.\r\n"},
  };
  for (const ReportCase& c : cases) {
    EXPECT_EQ(RuntimeErrorReport(c.code, c.segment, c.offset), c.report) << c.code;
  }
}

}  // namespace
