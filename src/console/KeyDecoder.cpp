// The key decoder's state machine. Each byte is handled by the state it arrives in; a byte that
// cannot continue the sequence in progress ends that sequence (as one key without a code) and
// is then decoded afresh, so an unknown or broken sequence never costs the keys typed after it.
// Nothing here looks at how the bytes were split between Feed calls.
#include "console/KeyDecoder.h"

#include <cstdint>
#include <optional>

#include "console/Cp437.h"
#include "console/PcComposition.h"
#include "text/Utf8.h"

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kBell = 0x07;
// CAN and SUB cancel a control string in progress (ECMA-48 8.3.13, 8.3.148).
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;
// The final byte of the string terminator ESC \.
constexpr unsigned char kStringTerminatorFinal = '\\';
// The C1 controls a terminal set to send 8-bit controls sends, as UTF-8 characters: CSI, SS3,
// the string introducers DCS, SOS, OSC, PM, APC, and the string terminator ST (ECMA-48 5.3).
constexpr char32_t kC1Csi = 0x9B;
constexpr char32_t kC1Ss3 = 0x8F;
constexpr unsigned char kC1StringTerminator = 0x9C;  // the last byte of ST in UTF-8 (C2 9C)
constexpr unsigned char kC1Lead = 0xC2;
bool IsC1StringIntroducer(char32_t code) {
  return code == 0x90 || code == 0x98 || code == 0x9D || code == 0x9E || code == 0x9F;
}
// Longest control string taken before it is given up as runaway; a colour, clipboard or
// terminfo reply is far shorter.
constexpr int kMaxControlString = 4096;
constexpr unsigned char kFirstPrintable = 0x20;
// Longest CSI or SS3 body taken before the sequence is given up as runaway.
constexpr int kMaxSequenceBody = 64;
// Bytes that follow ESC [ M in an X10 mouse report: button, column, row.
constexpr int kMouseReportBytes = 3;

// The bytes after Esc that open a control string: DCS (P), SOS (X), OSC (]), PM (^), APC (_).
bool OpensControlString(unsigned char byte) {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

// What a keypad key sends in application keypad mode as SS3 and a final byte (xterm's list):
// Enter, and the characters the keypad has on its keys.
std::optional<Key> KeypadKey(unsigned char final) {
  if (final == 'M') return Key::Code(keycode::kEnter);
  if (final >= 'p' && final <= 'y')
    return Key::Code(static_cast<std::uint8_t>('0' + (final - 'p')));
  switch (final) {
    case 'j':
      return Key::Code('*');
    case 'k':
      return Key::Code('+');
    case 'l':
      return Key::Code(',');
    case 'm':
      return Key::Code('-');
    case 'n':
      return Key::Code('.');
    case 'o':
      return Key::Code('/');
    case 'X':
      return Key::Code('=');
    default:
      return std::nullopt;
  }
}

bool IsFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
// Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F.
bool IsBodyByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<Key>& keys) {
  for (const char byte : bytes) Step(static_cast<unsigned char>(byte), keys);
}

bool KeyDecoder::Pending() const {
  return state_ != State::kGround;
}

int KeyDecoder::WaitMs() const {
  switch (state_) {
    case State::kGround:
      return 0;
    case State::kEscape:
      return kEscapeDelayMs;
    default:
      return kPieceDelayMs;
  }
}

void KeyDecoder::Timeout(std::vector<Key>& keys) {
  // A control string still open after the long pause was typed: a terminal sends its reply in
  // one write, ended. What came after the Esc are keys, given back as such; an Esc or a sequence
  // they leave begun has had its pause already and is finished below.
  while (state_ == State::kString || state_ == State::kStringEscape) GiveBackString(keys);
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      keys.push_back(Key::Code(keycode::kEscape));
      break;
    case State::kCsi:
    case State::kSs3:
    case State::kMouse:
    case State::kString:  // given back above
    case State::kStringEscape:
      // What came of it is one key, and what follows the long pause starts afresh.
      keys.push_back(Key::NoCode());
      break;
    case State::kUtf8:
      // A character that never ended is noise.
      break;
  }
  state_ = State::kGround;
}

void KeyDecoder::Step(unsigned char byte, std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround:
      Ground(byte, keys);
      break;
    case State::kEscape:
      AfterEscape(byte, keys);
      break;
    case State::kCsi:
      InCsi(byte, keys);
      break;
    case State::kSs3:
      InSs3(byte, keys);
      break;
    case State::kMouse:
      InMouseReport(keys);
      break;
    case State::kUtf8:
      InUtf8(byte, keys);
      break;
    case State::kString:
      InString(byte, keys);
      break;
    case State::kStringEscape:
      InStringEscape(byte, keys);
      break;
  }
}

void KeyDecoder::Ground(unsigned char byte, std::vector<Key>& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte == kDel) {
    keys.push_back(Key::Code(keycode::kBackspace));
  } else if (byte == kLineFeed) {
    keys.push_back(Key::Code(keycode::kEnter));
  } else if (byte < kDel) {
    keys.push_back(Key::Code(byte));
  } else {
    // A byte that cannot start a UTF-8 character is dropped alone: a raw 8-bit control too,
    // which is no character in UTF-8 and begins nothing to wait for.
    StartUtf8(byte);
  }
}

void KeyDecoder::AfterEscape(unsigned char byte, std::vector<Key>& keys) {
  if (byte == '[') {
    state_ = State::kCsi;
    csiLength_ = 0;
    linuxFunction_ = false;
  } else if (byte == 'O') {
    state_ = State::kSs3;
    csiLength_ = 0;
  } else if (OpensControlString(byte)) {
    StartString(byte);
  } else if (byte == kStringTerminatorFinal) {
    // A string terminator whose string was given up (at its bound, or after the long pause).
    EndSequence(keys);
  } else {
    // The first Esc was the key; what follows it (a letter, another Esc that may start a
    // sequence of its own) is decoded afresh.
    keys.push_back(Key::Code(keycode::kEscape));
    state_ = State::kGround;
    Ground(byte, keys);
  }
}

void KeyDecoder::InCsi(unsigned char byte, std::vector<Key>& keys) {
  if (linuxFunction_) {
    if (IsFinalByte(byte)) {
      EndSequence(keys);
    } else {
      Interrupt(byte, keys);
    }
    return;
  }
  if (csiLength_ == 0 && byte == '[') {
    linuxFunction_ = true;
  } else if (csiLength_ == 0 && byte == 'M') {
    state_ = State::kMouse;
    remaining_ = kMouseReportBytes;
  } else if (IsFinalByte(byte)) {
    EndSequence(keys);
  } else if (IsBodyByte(byte)) {
    if (++csiLength_ >= kMaxSequenceBody) EndSequence(keys);
  } else {
    Interrupt(byte, keys);
  }
}

void KeyDecoder::InSs3(unsigned char byte, std::vector<Key>& keys) {
  if (IsFinalByte(byte)) {
    const std::optional<Key> keypad = csiLength_ == 0 ? KeypadKey(byte) : std::nullopt;
    if (keypad) {
      keys.push_back(*keypad);
      state_ = State::kGround;
      return;
    }
    EndSequence(keys);
  } else if (IsBodyByte(byte)) {
    if (++csiLength_ >= kMaxSequenceBody) EndSequence(keys);
  } else {
    Interrupt(byte, keys);
  }
}

void KeyDecoder::InMouseReport(std::vector<Key>& keys) {
  // The report's bytes are raw values, whatever they look like.
  if (--remaining_ == 0) EndSequence(keys);
}

void KeyDecoder::InString(unsigned char byte, std::vector<Key>& keys) {
  // The string's own bytes are text of any kind, Enter and DEL included: none is a key.
  const bool afterC1Lead = previous_ == kC1Lead;
  previous_ = byte;
  stringBytes_.push_back(static_cast<char>(byte));
  if (byte == kEsc) {
    state_ = State::kStringEscape;
    return;
  }
  const bool ends = byte == kBell || byte == kCancel || byte == kSubstitute ||
                    (afterC1Lead && byte == kC1StringTerminator);
  // A string that never ends is given up at the bound.
  if (ends || ++stringLength_ >= kMaxControlString) EndSequence(keys);
}

void KeyDecoder::StartString(unsigned char introducer) {
  state_ = State::kString;
  stringLength_ = 0;
  previous_ = 0;
  stringIntroducer_ = introducer;
  stringBytes_.clear();
}

void KeyDecoder::GiveBackString(std::vector<Key>& keys) {
  const std::string bytes = std::move(stringBytes_);
  stringBytes_.clear();
  state_ = State::kGround;
  // ESC and a character: the Esc key, then the character. An 8-bit introducer types nothing.
  if (stringIntroducer_ != 0) {
    keys.push_back(Key::Code(keycode::kEscape));
    Ground(stringIntroducer_, keys);
  }
  Feed(bytes, keys);
}

void KeyDecoder::InStringEscape(unsigned char byte, std::vector<Key>& keys) {
  if (byte == kStringTerminatorFinal) {
    EndSequence(keys);
    return;
  }
  // An Esc that is not the terminator: no terminal's reply breaks off so, so the string was typed
  // and is given back as keys, this Esc among them (it ends them in a pending Esc, or in the
  // string or sequence an 8-bit introducer among them began), and the byte goes on from there.
  GiveBackString(keys);
  Step(byte, keys);
}

bool KeyDecoder::StartUtf8(unsigned char lead) {
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    remaining_ = 1;
    codePoint_ = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    remaining_ = 2;
    codePoint_ = lead & 0x0F;
    if (lead == 0xE0) nextLow_ = 0xA0;   // no overlong three-byte forms
    if (lead == 0xED) nextHigh_ = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    remaining_ = 3;
    codePoint_ = lead & 0x07;
    if (lead == 0xF0) nextLow_ = 0x90;   // no overlong four-byte forms
    if (lead == 0xF4) nextHigh_ = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return false;
  }
  state_ = State::kUtf8;
  return true;
}

void KeyDecoder::InUtf8(unsigned char byte, std::vector<Key>& keys) {
  if (byte < nextLow_ || byte > nextHigh_) {
    // The character is broken off: drop what came of it and take this byte afresh.
    state_ = State::kGround;
    Ground(byte, keys);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  if (--remaining_ > 0) return;
  state_ = State::kGround;
  EndUtf8(keys);
}

void KeyDecoder::EndUtf8(std::vector<Key>& keys) {
  // An 8-bit control opens a sequence or a string as its 7-bit form (ESC and a byte) does.
  if (codePoint_ == kC1Csi) {
    state_ = State::kCsi;
    csiLength_ = 0;
    linuxFunction_ = false;
    return;
  }
  if (codePoint_ == kC1Ss3) {
    state_ = State::kSs3;
    csiLength_ = 0;
    return;
  }
  if (IsC1StringIntroducer(codePoint_)) {
    StartString(0);
    return;
  }
  const char32_t character = cp437::Canonical(codePoint_);
  if (utf8::IsCombiningMark(character)) {
    keys.push_back(Key::Mark(character));
    return;
  }
  // A glyph of a control byte (the smiley is 0x01) would act as a control key: dropped.
  const auto byteValue = cp437::FromUnicode(character);
  if (byteValue && *byteValue >= kFirstPrintable) keys.push_back(Key::Code(*byteValue));
}

void KeyDecoder::EndSequence(std::vector<Key>& keys) {
  keys.push_back(Key::NoCode());
  state_ = State::kGround;
  stringBytes_.clear();
}

void KeyDecoder::Interrupt(unsigned char byte, std::vector<Key>& keys) {
  EndSequence(keys);
  Ground(byte, keys);
}
