// An anonymous pipe for the Windows tests of code that reads or writes a handle: the test owns
// both ends and may close either early, for an end of input or a pipe that nobody reads.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

struct AnonymousPipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;

  // `size` is the pipe's buffer: a small one makes a large write arrive in several short ones.
  explicit AnonymousPipe(DWORD size = 1 << 16) {
    EXPECT_TRUE(::CreatePipe(&read, &write, nullptr, size));
  }
  AnonymousPipe(const AnonymousPipe&) = delete;
  AnonymousPipe& operator=(const AnonymousPipe&) = delete;
  ~AnonymousPipe() {
    CloseRead();
    CloseWrite();
  }

  void Send(const std::string& bytes) const {
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }
  void CloseRead() {
    if (read != nullptr) ::CloseHandle(read);
    read = nullptr;
  }
  void CloseWrite() {
    if (write != nullptr) ::CloseHandle(write);
    write = nullptr;
  }
  // Everything that came through until the write end was closed.
  [[nodiscard]] std::string ReadToEnd() const {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got != 0) {
      bytes.append(buffer, got);
    }
    return bytes;
  }
};
