// KeyDecoder: turns the bytes a terminal sends into Keys. It is a pure object: it is fed bytes
// as they arrive, in pieces of any size, and told when no byte came within kEscapeDelayMs; it
// never reads a file descriptor. The keys it gives never depend on where a read ended, only on
// the bytes and on the timeouts.
//
// Input is UTF-8. A character of the PC character set becomes its byte; any other character is
// dropped. DEL and BS are Backspace; CR, LF (Ctrl-J) and keypad Enter (ESC O M) are Enter, as
// terminals send the Enter key in any of these forms. An Esc followed by nothing within the
// delay is the Esc key; an Esc that starts a CSI or SS3 sequence (xterm, vt220 and Linux-console
// forms, modified keys, mouse and focus reports) or an Alt+key is one key without a code. A
// control string (OSC, DCS, SOS, PM, APC: a terminal's late reply to some program's query) is
// swallowed whole up to its BEL or ST and is one key without a code as well. The 8-bit forms of
// these introducers (CSI, SS3, DCS, OSC, ... as UTF-8 characters U+0080-U+009F) act as their
// 7-bit forms.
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
  enum class State { kGround, kEscape, kCsi, kSs3, kMouse, kUtf8, kString, kStringEscape };

  void Step(unsigned char byte, std::vector<Key>& keys);
  void Ground(unsigned char byte, std::vector<Key>& keys);
  void AfterEscape(unsigned char byte, std::vector<Key>& keys);
  void InCsi(unsigned char byte, std::vector<Key>& keys);
  void InSs3(unsigned char byte, std::vector<Key>& keys);
  void InMouseReport(std::vector<Key>& keys);
  void InString(unsigned char byte, std::vector<Key>& keys);
  void InStringEscape(unsigned char byte, std::vector<Key>& keys);
  void StartString();
  void InUtf8(unsigned char byte, std::vector<Key>& keys);
  bool StartUtf8(unsigned char lead, bool alt);
  void EndSequence(std::vector<Key>& keys);
  void Interrupt(unsigned char byte, std::vector<Key>& keys);

  State state_ = State::kGround;
  int remaining_ = 0;           // bytes still expected (UTF-8 continuation, mouse report)
  char32_t codePoint_ = 0;      // UTF-8 character being assembled
  unsigned char nextLow_ = 0;   // the range the next UTF-8 continuation byte must lie in,
  unsigned char nextHigh_ = 0;  // narrower after some lead bytes (no overlong forms, surrogates)
  bool alt_ = false;            // the UTF-8 character follows an Esc: Alt+character
  int csiLength_ = 0;           // bytes of the CSI or SS3 body seen, to bound a runaway sequence
  int stringLength_ = 0;        // bytes of a control string seen, to bound a runaway string
  unsigned char previous_ = 0;  // the string's byte before, for ST as the UTF-8 of 8-bit ST
  bool linuxFunction_ = false;  // ESC [ [ x: Linux console F1-F5
};
