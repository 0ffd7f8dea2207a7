// KeyDecoder: turns the bytes a terminal sends into Keys. It is a pure object: it is fed bytes
// as they arrive, in pieces of any size, and told when no byte came within kEscapeDelayMs; it
// never reads a file descriptor. The keys it gives never depend on where a read ended, only on
// the bytes and on the timeouts.
//
// Input is UTF-8. A character of the PC character set becomes its byte; any other character is
// dropped. DEL and BS are Backspace, CR is Enter. An Esc followed by nothing within the delay is
// the Esc key; an Esc that starts a CSI or SS3 sequence (xterm, vt220 and Linux-console forms,
// modified keys, mouse and focus reports) or an Alt+key is one key without a code.
#pragma once

#include <string_view>
#include <vector>

#include "console/Key.h"

class KeyDecoder {
 public:
  static constexpr int kEscapeDelayMs = 50;

  // Decodes `bytes`, appending every key they complete to `keys`.
  void Feed(std::string_view bytes, std::vector<Key>& keys);
  // True while a key is incomplete (a lone Esc, a sequence or a UTF-8 character cut short):
  // the caller then waits at most kEscapeDelayMs for more bytes before calling Timeout.
  [[nodiscard]] bool Pending() const;
  // No byte came within the delay: finishes what is pending (a lone Esc becomes the Esc key, a
  // cut sequence one key without a code, a cut UTF-8 character nothing).
  void Timeout(std::vector<Key>& keys);

 private:
  // Implementation state; see KeyDecoder.cpp.
  enum class State { kGround, kEscape, kCsi, kSs3, kMouse, kUtf8 };
  State state_ = State::kGround;
  int remaining_ = 0;       // bytes still expected (UTF-8 continuation, mouse report)
  char32_t codePoint_ = 0;  // UTF-8 character being assembled
  int csiLength_ = 0;       // bytes of the CSI body seen, to bound a runaway sequence
  bool linuxFunction_ = false;  // ESC [ [ x: Linux console F1-F5
};
