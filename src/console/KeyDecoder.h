// KeyDecoder: turns the bytes a terminal sends into Keys. It is a pure object: it is fed bytes
// as they arrive, in pieces of any size, and told when no byte came within the wait it asks
// for (WaitMs); it never reads a file descriptor or a clock. The keys it gives never depend on
// where a read ended, only on the bytes and on the timeouts.
//
// Input is UTF-8. A character of the PC character set becomes its byte (a canonical singleton
// such as ANGSTROM SIGN first becomes its NFC form); a combining mark is a mark key; any other
// character is dropped, and so is a byte that is not UTF-8 (a raw 8-bit control among them).
// DEL and BS are Backspace; CR, LF (Ctrl-J) and keypad Enter (ESC O M) are Enter, as terminals
// send the Enter key in any of these forms.
//
// Esc: an Esc that starts a CSI or SS3 sequence (xterm, vt220 and Linux-console forms, modified
// keys, mouse and focus reports) makes the sequence one key without a code. A control string
// (OSC, DCS, SOS, PM, APC: a terminal's late reply to some program's query) is swallowed whole
// up to its BEL or ST and is one key without a code as well. A terminal sends a reply in one
// write and ends it, so one still open after the long pause, or broken off by an Esc, was typed
// (Esc, then P or ] and more, quickly): it is given back as the keys it is, Esc first. The 8-bit
// forms of these introducers (as UTF-8 characters U+0080-U+009F) act as their 7-bit forms, and a
// string terminator left over from a string given up is one key without a code. An Esc followed by
// anything else is the Esc key, and what follows is decoded afresh: the form has no use for
// Alt, so Esc typed quickly before a letter (or sent in one piece with it, as tmux and mosh do)
// clears the line and keeps the letter. An Esc followed by nothing within kEscapeDelayMs is the
// Esc key too.
//
// Once a sequence, a control string or a UTF-8 character has begun, its end is waited for far
// longer (kPieceDelayMs, as ncurses' ESCDELAY), so that one split by a slow link or a serial
// line still arrives whole; its length stays bounded all the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"

class KeyDecoder {
 public:
  // How long a lone Esc waits to be told from the start of a sequence.
  static constexpr int kEscapeDelayMs = 50;
  // How long a sequence, a control string or a UTF-8 character that has begun waits for its end.
  static constexpr int kPieceDelayMs = 1000;

  // Decodes `bytes`, appending every key they complete to `keys`.
  void Feed(std::string_view bytes, std::vector<Key>& keys);
  // True while a key is incomplete (a lone Esc, a sequence or a UTF-8 character cut short).
  [[nodiscard]] bool Pending() const;
  // How long the caller waits for more bytes before calling Timeout: kEscapeDelayMs after a
  // lone Esc, kPieceDelayMs within a sequence, a string or a character; 0 when nothing is
  // pending.
  [[nodiscard]] int WaitMs() const;
  // No byte came within the wait: finishes what is pending (a lone Esc becomes the Esc key, a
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
  // `introducer` is the byte after ESC, 0 for an 8-bit introducer.
  void StartString(unsigned char introducer);
  // Decodes a control string that proved to be typed, from its introducer on, as keys.
  void GiveBackString(std::vector<Key>& keys);
  void InUtf8(unsigned char byte, std::vector<Key>& keys);
  bool StartUtf8(unsigned char lead);
  void EndUtf8(std::vector<Key>& keys);
  void EndSequence(std::vector<Key>& keys);
  void Interrupt(unsigned char byte, std::vector<Key>& keys);

  State state_ = State::kGround;
  int remaining_ = 0;           // bytes still expected (UTF-8 continuation, mouse report)
  char32_t codePoint_ = 0;      // UTF-8 character being assembled
  unsigned char nextLow_ = 0;   // the range the next UTF-8 continuation byte must lie in,
  unsigned char nextHigh_ = 0;  // narrower after some lead bytes (no overlong forms, surrogates)
  int csiLength_ = 0;           // bytes of the CSI or SS3 body seen, to bound a runaway sequence
  int stringLength_ = 0;        // bytes of a control string seen, to bound a runaway string
  unsigned char previous_ = 0;  // the string's byte before, for ST as the UTF-8 of 8-bit ST
  unsigned char stringIntroducer_ = 0;  // the byte after the string's ESC; 0 for 8-bit
  std::string stringBytes_;             // the string's bytes so far, should it prove typed
  bool linuxFunction_ = false;          // ESC [ [ x: Linux console F1-F5
};
