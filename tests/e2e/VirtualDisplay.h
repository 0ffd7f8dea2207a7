// VirtualDisplay: an X server of a test's own (Xvfb) on a free display, for a program that needs
// a display to show a window, for as long as the object lives.
#pragma once

#include <sys/types.h>

#include <string>

class VirtualDisplay {
 public:
  // Starts Xvfb and waits until it takes connections; Name() is empty where it could not start.
  VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  // ":N", for DISPLAY; empty when no server could be started.
  [[nodiscard]] const std::string& Name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};
