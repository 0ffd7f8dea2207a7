// Writing everything through WriteFile: a pipe with a small buffer takes a large string in many
// short writes and every byte arrives in order, LF alone staying LF; a pipe nobody reads any
// more gives its error.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "text/windows/WriteFully.h"

namespace {

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  explicit Pipe(DWORD size) { EXPECT_TRUE(::CreatePipe(&read, &write, nullptr, size)); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read != nullptr) ::CloseHandle(read);
    read = nullptr;
  }
  void CloseWrite() {
    if (write != nullptr) ::CloseHandle(write);
    write = nullptr;
  }
};

std::string ReadToEnd(HANDLE handle) {
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got != 0) {
    bytes.append(buffer, got);
  }
  return bytes;
}

TEST(WriteFully, EveryByteArrivesInOrderThroughShortWrites) {
  Pipe pipe(512);
  std::string text;
  for (int line = 0; line < 5000; ++line) text += std::to_string(line) + "\n";
  std::string received;
  std::thread reader([&] { received = ReadToEnd(pipe.read); });
  EXPECT_EQ(WriteFully(pipe.write, text), static_cast<DWORD>(ERROR_SUCCESS));
  pipe.CloseWrite();
  reader.join();
  EXPECT_EQ(received, text) << "no byte lost, none added (no CR before a LF)";
}

TEST(WriteFully, NothingToWriteIsDoneAtOnce) {
  Pipe pipe(512);
  EXPECT_EQ(WriteFully(pipe.write, ""), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(WriteFully, APipeWithoutReaderGivesItsError) {
  Pipe pipe(512);
  pipe.CloseRead();
  const DWORD error = WriteFully(pipe.write, "Runtime error 005 at 0001:0021.\r\n");
  EXPECT_TRUE(error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) << error;
}

}  // namespace
