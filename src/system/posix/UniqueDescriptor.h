// UniqueDescriptor: the one owner of an open POSIX descriptor, for the terminal and the file
// layer alike. The descriptor is closed exactly once: by Close() where the caller must know
// whether that worked (a written data file), else when the owner goes out of scope, where a
// failed close cannot be reported and is let pass.
#pragma once

class UniqueDescriptor {
 public:
  // How the descriptor is closed: close() itself, or a stand-in a test has put in its place.
  using CloseCall = int (*)(int fd);

  UniqueDescriptor() noexcept = default;
  explicit UniqueDescriptor(int fd, CloseCall close = &CloseDescriptor) noexcept
      : fd_(fd), close_(close) {}
  UniqueDescriptor(UniqueDescriptor&& other) noexcept;
  UniqueDescriptor& operator=(UniqueDescriptor&& other) noexcept;
  UniqueDescriptor(const UniqueDescriptor&) = delete;
  UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;
  ~UniqueDescriptor() { (void)Close(); }

  [[nodiscard]] int Get() const noexcept { return fd_; }

  // Closes now: 0, or the errno of the close that failed (EINTR included: whether an interrupted
  // close lost anything is the caller's to judge). The descriptor is released whatever the result
  // and never closed a second time, because by then another may have been opened under its
  // number. Does nothing when nothing is open.
  int Close() noexcept;

 private:
  static int CloseDescriptor(int fd);

  int fd_ = -1;
  CloseCall close_ = &CloseDescriptor;
};
