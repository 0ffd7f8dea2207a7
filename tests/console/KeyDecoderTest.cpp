// The key decoder as tables of byte strings and the keys they give. Every row is decoded fed
// whole, fed one byte at a time and fed in two pieces split at every byte, and must give the
// same keys each way: where a read ended never matters. A pause follows the last byte of each
// row, as it would on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPrinting.h"
#include "console/KeyDecoder.h"

namespace {

constexpr Key N = Key::NoCode();
constexpr Key C(std::uint8_t code) {
  return Key::Code(code);
}
constexpr Key M(char32_t mark) {
  return Key::Mark(mark);
}
constexpr Key kEsc = Key::Code(27);

struct DecoderCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

std::vector<Key> DecodeWhole(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(bytes, keys);
  decoder.Timeout(keys);
  return keys;
}

// Each view covers a single loop variable that is gone by the next byte, so this works only if the
// decoder keeps unfinished input in its own state.
std::vector<Key> DecodeByteByByte(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const char byte : bytes) decoder.Feed(std::string_view(&byte, 1), keys);
  decoder.Timeout(keys);
  return keys;
}

std::vector<Key> DecodeSplitAt(const std::string& bytes, std::size_t split) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(std::string_view(bytes).substr(0, split), keys);
  decoder.Feed(std::string_view(bytes).substr(split), keys);
  decoder.Timeout(keys);
  return keys;
}

void ExpectDecodedEveryWay(const std::vector<DecoderCase>& cases) {
  for (const DecoderCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodeWhole(row.bytes), row.keys) << "fed whole";
    EXPECT_EQ(DecodeByteByByte(row.bytes), row.keys) << "fed one byte at a time";
    // Splits run from 1 to size - 1, so both pieces hold at least one byte, and rows of zero or
    // one byte have none. The work grows with the square of the length, which counts for the rows
    // of some 4000 bytes.
    for (std::size_t split = 1; split < row.bytes.size(); ++split) {
      EXPECT_EQ(DecodeSplitAt(row.bytes, split), row.keys) << "split before byte " << split;
    }
  }
}

// Both CR and LF give 13, and no pairing is done, so CR LF counts as two Enters. BS and DEL
// likewise share code 8. The NUL row builds its string by length, because a literal converted from
// a C string would end at the NUL and be empty.
TEST(KeyDecoder, PrintableAsciiAndControlBytes) {
  ExpectDecodedEveryWay({
      {"letters and digits", "aZ09", {C('a'), C('Z'), C('0'), C('9')}},
      {"blank and tilde", " ~", {C(' '), C('~')}},
      {"Enter is CR", "\r", {C(13)}},
      {"line feed (Ctrl-J) is Enter too", "\n", {C(13)}},
      {"CR LF is two Enters", "\r\n", {C(13), C(13)}},
      {"BS is Backspace", "\x08", {C(8)}},
      {"DEL is Backspace", "\x7f", {C(8)}},
      {"Ctrl letters", "\x01\x03\x04\x06\x13\x1a", {C(1), C(3), C(4), C(6), C(19), C(26)}},
      {"Tab", "\t", {C(9)}},
      {"NUL", std::string(1, '\0'), {C(0)}},
      {"file separator", "\x1c\x1f", {C(0x1c), C(0x1f)}},
  });
}

TEST(KeyDecoder, EscapeKey) {
  ExpectDecodedEveryWay({
      {"lone Esc before a pause", "\x1b", {C(27)}},
      {"Esc Esc: both are the key", "\x1b\x1b", {C(27), C(27)}},
      {"Esc then an arrow", "\x1b\x1b[A", {C(27), N}},
      {"four Escs then a letter", "\x1b\x1b\x1b\x1bx", {C(27), C(27), C(27), C(27), C('x')}},
      {"text, Esc", "ab\x1b", {C('a'), C('b'), C(27)}},
  });
}

// A sequence gives one N whatever its length, so its parameters never show up as typed text. Two
// forms break the usual rule for the end: after "[[" one more byte belongs to the key, and after
// "[M" exactly three raw bytes do. So Esc "[M" followed by Esc, DEL, CR and x gives N and then x.
// Paste markers are an N each, with the text between them decoded as ordinary keys.
TEST(KeyDecoder, CsiSequencesAreOneKeyEach) {
  ExpectDecodedEveryWay({
      {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {N, N, N, N}},
      {"Ctrl+Right", "\x1b[1;5C", {N}},
      {"Home and End", "\x1b[H\x1b[F", {N, N}},
      {"Delete", "\x1b[3~", {N}},
      {"F5", "\x1b[15~", {N}},
      {"Shift+F12", "\x1b[24;2~", {N}},
      {"Linux console F1 and F5", "\x1b[[A\x1b[[E", {N, N}},
      {"focus in and out", "\x1b[I\x1b[O", {N, N}},
      {"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5m", {N, N}},
      {"X10 mouse report", "\x1b[M !!", {N}},
      {"X10 mouse bytes are raw, even Esc and DEL", "\x1b[M\x1b\x7f\rx", {N, C('x')}},
      {"X10 mouse with high bytes", "\x1b[M\xff\xc3\xa9z", {N, C('z')}},
      {"bracketed paste markers around text", "\x1b[200~ab\x1b[201~", {N, C('a'), C('b'), N}},
      {"private intermediate", "\x1b[?1;2c", {N}},
      {"keys around a sequence", "ab\x1b[Acd", {C('a'), C('b'), N, C('c'), C('d')}},
  });
}

// Keypad keys come back as the characters they stand for: 'p' to 'y' are the digits, so 't' (0x74)
// gives '4' (0x34), and 'j' to 'o' are the operators from '*' to '/'. 'M' gives 13, while 'X' for
// '=' does not follow the 0x40 offset. With a parameter, as in "O2M", the key has no code, so a
// modified Enter does not act as Enter.
TEST(KeyDecoder, Ss3SequencesAreOneKeyEach) {
  ExpectDecodedEveryWay({
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {N, N, N, N}},
      {"application-mode arrows", "\x1bOA\x1bOD", {N, N}},
      {"keypad Enter is Enter", "\x1bOM", {C(13)}},
      {"keypad digits", "\x1bOp\x1bOy\x1bOt", {C('0'), C('9'), C('4')}},
      {"keypad operators",
       "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
       {C('*'), C('+'), C(','), C('-'), C('.'), C('/'), C('=')}},
      {"modified keypad Enter is no key", "\x1bO2M", {N}},
      {"modified F1", "\x1bO1;2P", {N}},
      {"then text", "\x1bOPq", {N, C('q')}},
  });
}

TEST(KeyDecoder, ControlStringsAreSwallowedWhole) {
  const std::string longReply = "\x1b]52;c;" + std::string(4000, 'Q') + "\x07";
  const std::string runaway = "\x1bP" + std::string(4096, 'r');
  ExpectDecodedEveryWay({
      {"OSC 11 colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07z", {N, C('z')}},
      {"OSC 11 colour reply ended by ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\z", {N, C('z')}},
      {"DCS reply to DECRQSS", "\x1bP1$r0m\x1b\\", {N}},
      {"DCS terminfo reply", "\x1bP1+r636f=323536\x1b\\a", {N, C('a')}},
      {"APC", "\x1b_Gi=1;OK\x1b\\", {N}},
      {"PM", "\x1b^private\x1b\\", {N}},
      {"SOS", "\x1bXstart of string\x1b\\", {N}},
      {"Enter, DEL and UTF-8 inside are not keys", "\x1b]2;a\rb\x7f\xc3\xa9\x07", {N}},
      {"a long clipboard reply", longReply + "k", {N, C('k')}},
      {"CAN cancels the string", "\x1b]11;rgb\x18x", {N, C('x')}},
      {"SUB cancels the string",
       "\x1bP1$r\x1a"
       "x",
       {N, C('x')}},
      {"runaway string ends at its bound", runaway + "ab", {N, C('a'), C('b')}},
      {"the terminator of a string given up is no key",
       runaway + "\x1b\\ab",
       {N, N, C('a'), C('b')}},
      {"keys around a reply",
       "ab\x1b]11;rgb:1/2/3\x07"
       "cd",
       {C('a'), C('b'), N, C('c'), C('d')}},
  });
}

// A terminal sends a reply in one write and ends it: a string still open at the long pause, or
// broken off by an Esc, was typed (Esc, then a capital P or X, ], ^ or _, quickly or in one piece
// as tmux and mosh send it), and every key of it counts, Enter too.
TEST(KeyDecoder, AControlStringLeftOpenWasTypedAndIsGivenBackAsKeys) {
  ExpectDecodedEveryWay({
      {"Esc then a state in capitals, in one piece",
       "zz\x1bPENN\r",
       {C('z'), C('z'), kEsc, C('P'), C('E'), C('N'), C('N'), C(13)}},
      {"each opener",
       "\x1bX1\x1b]2\x1b^3\x1b_4",
       {kEsc, C('X'), C('1'), kEsc, C(']'), C('2'), kEsc, C('^'), C('3'), kEsc, C('_'), C('4')}},
      {"Esc then an arrow inside",
       "\x1b]11;rgb\x1b[Ax",
       {kEsc, C(']'), C('1'), C('1'), C(';'), C('r'), C('g'), C('b'), N, C('x')}},
      {"cut short by the pause", "\x1b]1:0", {kEsc, C(']'), C('1'), C(':'), C('0')}},
      {"an Esc at its end is the Esc key after the pause",
       "\x1bP1\x1b",
       {kEsc, C('P'), C('1'), kEsc}},
      {"an 8-bit opener types nothing",
       "\xc2\x90"
       "ab",
       {C('a'), C('b')}},
      {"an 8-bit opener inside, broken off in turn",
       "\x1bPa\xc2\x9d"
       "b\x1b"
       "c",
       {kEsc, C('P'), C('a'), C('b'), kEsc, C('c')}},
      {"a reply after it, and the Esc typed before the reply, each as it is",
       "\x1bPq\x1b\x1b]11;rgb:0/0/0\x07z",
       {kEsc, C('P'), C('q'), kEsc, N, C('z')}},
  });
}

// These controls arrive as UTF-8, so C2 9B is U+009B, the one-character form of Esc [. Inside a
// string, C2 alone decides nothing: C2 9C ends it, while C2 A9 is part of its text. Literals are
// split after an escape because \x takes in every hex digit that follows, so "\x9b" and "Ax" must
// stand apart.
TEST(KeyDecoder, EightBitControlsActAsTheirSevenBitForms) {
  ExpectDecodedEveryWay({
      {"8-bit CSI arrow",
       "\xc2\x9b"
       "Ax",
       {N, C('x')}},
      {"8-bit CSI with parameters",
       "\xc2\x9b"
       "1;5C",
       {N}},
      {"8-bit SS3 keypad Enter", "\xc2\x8fM", {C(13)}},
      {"8-bit OSC ended by 8-bit ST",
       "\xc2\x9d"
       "11;rgb:0/0/0\xc2\x9cz",
       {N, C('z')}},
      {"8-bit DCS ended by 7-bit ST",
       "\xc2\x90"
       "1$r0m\x1b\\z",
       {N, C('z')}},
      {"8-bit APC ended by BEL",
       "\xc2\x9f"
       "x\x07z",
       {N, C('z')}},
      {"a lone C2 inside a string is text", "\x1b]2;\xc2\xa9\x07z", {N, C('z')}},
  });
}

// 0x9C is the last byte of the 8-bit ST only after its lead C2. Elsewhere in a string it is a
// continuation byte of some other character (the U-umlaut of a window title, a Latin-1 one
// included once it is in UTF-8) or a stray byte, and the string goes on to its real end; ended
// there, the rest of a terminal's reply would be typed into the form.
TEST(KeyDecoder, A9cEndsAControlStringOnlyAsTheLastByteOfTheUtf8St) {
  ExpectDecodedEveryWay({
      {"a U-umlaut in a title reply",
       "\x1b]lTitel \xc3\x9c"
       "ber\x1b\\z",
       {N, C('z')}},
      {"a character whose last two bytes are 9C",
       "\x1b]2;\xe2\x9c\x9c"
       "ok\x07z",
       {N, C('z')}},
      {"a four-byte character ending in 9C 9C",
       "\x1b]2;\xf0\x9d\x9c\x9c"
       "ok\x07z",
       {N, C('z')}},
      {"a stray 9C that is no UTF-8",
       "\x1bP1$r\x9c"
       "0m\x1b\\z",
       {N, C('z')}},
      {"an 8-bit OSC with a U-umlaut, ended by the 8-bit ST",
       "\xc2\x9d"
       "2;\xc3\x9c"
       "ber\xc2\x9cz",
       {N, C('z')}},
      {"a string with a U-umlaut left open is given back, the U-umlaut a key",
       "\x1b]\xc3\x9c"
       "b",
       {kEsc, C(']'), C(0x9a), C('b')}},
  });
}

// The form has no use for Alt: an Esc before anything but a sequence's introducer is the Esc
// key, however quickly the next byte follows, and that byte is a key of its own.
TEST(KeyDecoder, EscBeforeACharacterIsEscThenTheCharacter) {
  ExpectDecodedEveryWay({
      {"Esc and letters in one piece, as tmux and mosh send them",
       "zzz\x1biowa\r",
       {C('z'), C('z'), C('z'), kEsc, C('i'), C('o'), C('w'), C('a'), C(13)}},
      {"Esc then Enter", "\x1b\r", {kEsc, C(13)}},
      {"Esc then Backspace", "\x1b\x7f", {kEsc, C(8)}},
      {"Esc then Ctrl-A", "\x1b\x01", {kEsc, C(1)}},
      {"Esc then digits",
       "\x1b"
       "11",
       {kEsc, C('1'), C('1')}},
      {"Esc then a blank", "\x1b ", {kEsc, C(' ')}},
      {"Esc then N, which only a terminal's SS2 would follow", "\x1bNY", {kEsc, C('N'), C('Y')}},
      {"Esc then an accented letter", "\x1b\xc3\xa9x", {kEsc, C(0x82), C('x')}},
      {"Esc then a character the PC lacks", "\x1b\xe2\x82\xac", {kEsc}},
      {"Esc then an emoji", "\x1b\xf0\x9f\x98\x80", {kEsc}},
      {"Esc then a broken character keeps the byte after it", "\x1b\xc3q", {kEsc, C('q')}},
      {"Esc then a stray continuation byte", "\x1b\x80q", {kEsc, C('q')}},
      {"Esc then an 8-bit CSI arrow",
       "\x1b\xc2\x9b"
       "A",
       {kEsc, N}},
  });
}

TEST(KeyDecoder, UnfinishedSequenceEndsWithoutLosingTheNextKey) {
  // With 64 body bytes and no final byte the sequence is given up as one N, and the "ab" after it
  // are keys. The row with 63 digits and an A is the other side of that limit: its final byte is
  // the 64th.
  const std::string runaway = "\x1b[" + std::string(64, '1');
  // A byte that cannot continue a sequence ends it with an N and is then decoded afresh, so Enter
  // still gives 13, DEL 8 and C3 A9 0x82. This differs from control strings, where such bytes are
  // swallowed.
  ExpectDecodedEveryWay({
      {"CSI cut by Enter", "\x1b[12\rx", {N, C(13), C('x')}},
      {"CSI cut by Esc starting SS3", "\x1b[12\x1bOPa", {N, N, C('a')}},
      {"CSI cut by a lone Esc", "\x1b[1;\x1b", {N, C(27)}},
      {"CSI cut by DEL", "\x1b[1\x7f", {N, C(8)}},
      {"CSI cut by a UTF-8 character", "\x1b[1\xc3\xa9", {N, C(0x82)}},
      {"SS3 cut by Tab", "\x1bO1\tz", {N, C(9), C('z')}},
      {"Linux function key cut by Ctrl-A", "\x1b[[\x01", {N, C(1)}},
      {"CSI cut short by the pause", "\x1b[1;5", {N}},
      {"SS3 cut short by the pause", "\x1bO", {N}},
      {"X10 mouse report cut short", "\x1b[M !", {N}},
      {"bare CSI introducer", "\x1b[", {N}},
      {"63 parameter bytes and a final byte are one key",
       "\x1b[" + std::string(63, '1') + "A",
       {N}},
      {"runaway CSI ends at 64 body bytes", runaway + "ab", {N, C('a'), C('b')}},
  });
}

// Typed characters become their PC byte, not their Unicode value: E2 95 94 is U+2554 and gives
// 0xc9. The house gives 0x7f although the DEL byte gives 8, so the two remain distinct keys.
TEST(KeyDecoder, Utf8CharactersOfThePcCharacterSet) {
  ExpectDecodedEveryWay({
      {"e acute", "\xc3\xa9", {C(0x82)}},
      {"capital C cedilla", "\xc3\x87", {C(0x80)}},
      {"house is 127", "\xe2\x8c\x82", {C(0x7f)}},
      {"box drawing", "\xe2\x95\x94\xe2\x94\x80", {C(0xc9), C(0xc4)}},
      {"no-break space is 255", "\xc2\xa0", {C(0xff)}},
      {"pound and beta", "\xc2\xa3\xc3\x9f", {C(0x9c), C(0xe1)}},
      {"among ASCII",
       "a\xc3\xbc"
       "b",
       {C('a'), C(0x81), C('b')}},
  });
}

// Dropped means no key at all, not even an N. The smiley and the left arrow do have PC bytes, 0x01
// and 0x1b, but passing those on would turn a typed glyph into a control key.
TEST(KeyDecoder, CharactersOutsideThePcCharacterSetAreDropped) {
  ExpectDecodedEveryWay({
      {"euro sign",
       "\xe2\x82\xac"
       "a",
       {C('a')}},
      {"emoji",
       "\xf0\x9f\x98\x80"
       "a",
       {C('a')}},
      {"C1 control NEL",
       "\xc2\x85"
       "a",
       {C('a')}},
      {"smiley would be Ctrl-A",
       "\xe2\x98\xba"
       "a",
       {C('a')}},
      {"left arrow glyph would be Ctrl-[",
       "\xe2\x86\x90"
       "a",
       {C('a')}},
  });
}

// Canonical equivalents: a combining mark is a key of its own for the editor to compose, and a
// singleton is taken as its NFC form.
TEST(KeyDecoder, CombiningMarksAreMarkKeysAndSingletonsTheirNfcForm) {
  ExpectDecodedEveryWay({
      {"e and the combining acute", "e\xcc\x81", {C('e'), M(0x301)}},
      {"the acute tone mark is the acute", "e\xcd\x81", {C('e'), M(0x301)}},
      {"a mark of the extended block", "a\xe1\xaa\xb0", {C('a'), M(0x1ab0)}},
      {"a combining half mark", "a\xef\xb8\xa0", {C('a'), M(0xfe20)}},
      {"a mark with nothing before it", "\xcc\x88", {M(0x308)}},
      {"ANGSTROM SIGN is A with ring above", "\xe2\x84\xab", {C(0x8f)}},
      {"OHM SIGN is capital omega", "\xe2\x84\xa6", {C(0xea)}},
      {"KELVIN SIGN is K", "\xe2\x84\xaa", {C('K')}},
      {"GREEK QUESTION MARK is the semicolon", "\xcd\xbe", {C(';')}},
      {"GREEK ANO TELEIA is the middle dot", "\xce\x87", {C(0xfa)}},
  });
}

TEST(KeyDecoder, InvalidUtf8IsDroppedBytewiseKeepingWhatFollows) {
  ExpectDecodedEveryWay({
      {"byte that is never UTF-8",
       "\xff"
       "a",
       {C('a')}},
      {"stray continuation bytes",
       "\x80\xbf"
       "c",
       {C('c')}},
      {"lead byte then ASCII",
       "\xc3"
       "a",
       {C('a')}},
      {"three-byte lead cut after two",
       "\xe2\x82"
       "b",
       {C('b')}},
      {"lead byte then Esc sequence", "\xc3\x1b[A", {N}},
      {"lead byte then Enter", "\xe2\r", {C(13)}},
      {"lead byte then a whole character", "\xc3\xc3\xa9", {C(0x82)}},
      {"overlong slash",
       "\xc0\xaf"
       "d",
       {C('d')}},
      {"overlong three-byte NUL",
       "\xe0\x80\x80"
       "e",
       {C('e')}},
      {"surrogate half",
       "\xed\xa0\x80"
       "f",
       {C('f')}},
      {"beyond U+10FFFF",
       "\xf4\x90\x80\x80"
       "g",
       {C('g')}},
      {"character cut short by the pause", "\xc3", {}},
      // 8-bit controls reach a UTF-8 terminal's program as UTF-8 (C2 9B); a raw one is no
      // character and starts no sequence.
      {"a raw 8-bit CSI before an arrow's final byte",
       "\x9b"
       "A",
       {C('A')}},
      {"a raw 8-bit OSC before a reply's text",
       "\x9d"
       "11;x\x07",
       {C('1'), C('1'), C(';'), C('x'), C(7)}},
  });
}

// Only a lone Esc is decided by the short pause; whatever has begun is waited for far longer.
TEST(KeyDecoder, PendingUntilTheKeyIsCompleteWaitingAsLongAsItNeeds) {
  constexpr int kShort = KeyDecoder::kEscapeDelayMs;
  constexpr int kLong = KeyDecoder::kPieceDelayMs;
  struct Row {
    const char* name;
    std::string bytes;
    bool pending;
    int waitMs;
  };
  const std::vector<Row> rows = {
      {"nothing", "", false, 0},
      {"a letter", "a", false, 0},
      {"Esc", "\x1b", true, kShort},
      {"Esc after a letter", "a\x1b", true, kShort},
      {"Esc after a whole sequence", "\x1b[A\x1b", true, kShort},
      {"CSI begun", "\x1b[", true, kLong},
      {"CSI with parameters", "\x1b[?6", true, kLong},
      {"SS3", "\x1bO", true, kLong},
      {"mouse", "\x1b[M ", true, kLong},
      {"UTF-8 lead", "\xe2", true, kLong},
      {"UTF-8 lead and one more", "\xe2\x82", true, kLong},
      {"8-bit CSI", "\xc2\x9b", true, kLong},
      {"whole arrow", "\x1b[A", false, 0},
      {"OSC", "\x1b]11;", true, kLong},
      {"ST half", "\x1bP1\x1b", true, kLong},
      {"whole OSC", "\x1b]0\x07", false, 0},
      {"a raw 8-bit CSI waits for nothing", "\x9b", false, 0},
  };
  static_assert(kShort < kLong);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed(row.bytes, keys);
    EXPECT_EQ(decoder.Pending(), row.pending);
    EXPECT_EQ(decoder.WaitMs(), row.waitMs);
    decoder.Timeout(keys);
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(decoder.WaitMs(), 0);
  }
}

// A terminal's reply or a character split by a pause shorter than the long wait arrives whole:
// the pieces are fed without a Timeout between them, as the port feeds them.
TEST(KeyDecoder, ASequenceOrCharacterSplitByAShortPauseIsWhole) {
  struct Row {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<Key> keys;
  };
  const std::vector<Row> rows = {
      {"a device-attributes reply", {"\x1b[?6", "4;1c"}, {N}},
      {"a colour reply in three pieces", {"\x1b]11;rgb:", "0000/0000", "/0000\x07"}, {N}},
      {"e acute in two", {"\xc3", "\xa9"}, {C(0x82)}},
      {"box drawing in three", {"\xe2", "\x95", "\x94"}, {C(0xc9)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const std::string& piece : row.pieces) {
      ASSERT_TRUE(keys.empty());
      decoder.Feed(piece, keys);
    }
    EXPECT_EQ(keys, row.keys);
    EXPECT_FALSE(decoder.Pending());
  }
}

// An Esc byte may be the key or the start of a sequence, so Feed must hold it back and only
// Timeout may release it as 27.
TEST(KeyDecoder, NoKeyUntilThePauseDecidesALoneEsc) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  decoder.Timeout(keys);
  EXPECT_EQ(keys, (std::vector<Key>{C(27)}));
}

TEST(KeyDecoder, BytesAfterAPauseStartAfresh) {
  // An Esc decided by the pause does not make the next bytes a sequence.
  KeyDecoder decoder;
  std::vector<Key> keys;
  // One decoder serves the whole test, so leftovers from before a pause would show up in the keys
  // after it.
  decoder.Feed("\x1b", keys);
  decoder.Timeout(keys);
  decoder.Feed("[A", keys);
  EXPECT_EQ(keys, (std::vector<Key>{C(27), C('['), C('A')}));

  // A character cut by the pause leaves its continuation byte a stray one.
  keys.clear();
  decoder.Feed("\xc3", keys);
  decoder.Timeout(keys);
  decoder.Feed("\xa9z", keys);
  EXPECT_EQ(keys, (std::vector<Key>{C('z')}));
}

// A second Timeout must not repeat or add keys, so it can be called after any pause without asking
// Pending first.
TEST(KeyDecoder, TimeoutWithNothingPendingGivesNothing) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("ab", keys);
  decoder.Timeout(keys);
  decoder.Timeout(keys);
  EXPECT_EQ(keys, (std::vector<Key>{C('a'), C('b')}));
}

}  // namespace
