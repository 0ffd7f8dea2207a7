// Writing everything through WriteFile: a pipe with a small buffer takes a large string in many
// short writes and every byte arrives in order, LF alone staying LF; a pipe nobody reads any
// more gives its error.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "support/windows/AnonymousPipe.h"
#include "system/windows/WriteFully.h"

namespace {

TEST(WriteFully, EveryByteArrivesInOrderThroughShortWrites) {
  AnonymousPipe pipe(512);
  std::string text;
  for (int line = 0; line < 5000; ++line) text += std::to_string(line) + "\n";
  std::string received;
  std::thread reader([&] { received = pipe.ReadToEnd(); });
  EXPECT_EQ(WriteFully(pipe.write, text), static_cast<DWORD>(ERROR_SUCCESS));
  pipe.CloseWrite();
  reader.join();
  EXPECT_EQ(received, text) << "no byte lost, none added (no CR before a LF)";
}

TEST(WriteFully, NothingToWriteIsDoneAtOnce) {
  AnonymousPipe pipe(512);
  EXPECT_EQ(WriteFully(pipe.write, ""), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(WriteFully, APipeWithoutReaderGivesItsError) {
  AnonymousPipe pipe(512);
  pipe.CloseRead();
  const DWORD error = WriteFully(pipe.write, "Runtime error 005 at 0001:0021.\r\n");
  EXPECT_TRUE(error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) << error;
}

}  // namespace
