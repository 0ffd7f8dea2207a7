// The fake terminal's parser: control sequences by their final byte, characters decoded from
// UTF-8 and written at the cursor, which stops at column 80 as autowrap off leaves it. An erase
// with background colour erase takes the background colour last set but not reverse video,
// which is no colour: xterm's bce copies the colour alone.
#include "FakeTerminal.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "console/Cp437.h"

namespace {

// ANSI colour number to PC colour number.
constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Splits parameters at the semicolons, an absent number counting as 0: "1;5" gives {1, 5}, ";"
// gives {0, 0} and an empty string gives {0}. The result therefore has at least one element. Only
// digits and semicolons are expected.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace

// Cursor, colours and cells carry over between calls, but a partly received sequence does not, so
// each call must end on a whole sequence or character. After a failure the rest of the bytes is
// ignored.
void FakeTerminal::Receive(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
        ADD_FAILURE() << "Esc without a CSI at byte " << i;
        return;
      }
      // The scan stops at the final byte, 0x40 to 0x7e. For Esc "[12;5H" at i = 0, end becomes 6,
      // the parameters are the four bytes "12;5", and reading goes on at 7.
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
      if (end >= bytes.size()) {
        ADD_FAILURE() << "unfinished sequence at byte " << i;
        return;
      }
      Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end + 1;
      continue;
    }
    if (byte < 0x20 || byte == 0x7f) {
      ADD_FAILURE() << "control byte " << static_cast<int>(byte) << " sent at byte " << i;
      return;
    }
    // The lead byte gives the length and the top bits, and each further byte adds six. For C3 A9,
    // length is 2, C3 leaves 3, and 3 << 6 | 0x29 is U+00E9.
    int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
    char32_t character = length == 1   ? byte
                         : length == 2 ? byte & 0x1f
                         : length == 3 ? byte & 0x0f
                                       : byte & 0x07;
    for (int k = 1; k < length; ++k) {
      character = (character << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
    }
    Show(character);
    i += static_cast<std::size_t>(length);
  }
}

void FakeTerminal::Sequence(std::string_view parameters, char final) {
  const std::vector<int> numbers = Numbers(parameters);
  switch (final) {
    case 'H':
      // Cursor positions count from 1, and a missing or zero parameter means 1: "H" alone goes to
      // the top left, "5H" to row 5, column 1.
      row_ = !numbers.empty() && numbers[0] > 0 ? numbers[0] : 1;
      column_ = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
      break;
    case 'J':
      EXPECT_EQ(parameters, "2");
      for (Shown& cell : cells_) {
        // The mask 0x70 keeps the background bits only, so attribute 0x9e erases to 0x10, without
        // blinking or foreground. The cursor stays where it is.
        cell = backgroundColourErase_
                   ? Shown{U' ', coloured_, static_cast<TextAttribute>(attribute_ & 0x70), false}
                   : Shown{};
      }
      break;
    case 'm':
      Graphics(parameters);
      break;
    default:
      ADD_FAILURE() << "unexpected sequence ending in " << final;
  }
}

// Applies the numbers from left to right, so a 0 clears just what came before it. "0;5;93;44" goes
// from 0 to 0x80, then 0x8e, then 0x9e. An empty parameter string is read as a single 0 and so
// resets too.
void FakeTerminal::Graphics(std::string_view parameters) {
  for (const int number : Numbers(parameters)) {
    if (number == 0) {
      coloured_ = false;
      attribute_ = 0;
      reverse_ = false;
    } else if (number == 5) {
      attribute_ |= 0x80;
    } else if (number == 7) {
      reverse_ = true;
    } else if (number >= 30 && number <= 37) {
      coloured_ = true;
      // The mask 0xf0 clears all four foreground bits, so a plain colour also drops the brightness
      // left by an earlier 90 to 97.
      attribute_ = static_cast<TextAttribute>((attribute_ & 0xf0) | kPcOfAnsi[number - 30]);
    } else if (number >= 90 && number <= 97) {
      coloured_ = true;
      attribute_ = static_cast<TextAttribute>((attribute_ & 0xf0) | 8 | kPcOfAnsi[number - 90]);
    } else if (number >= 40 && number <= 47) {
      // The mask 0x8f keeps blinking and foreground. A background alone does not set coloured_;
      // only a foreground number does, and DifferenceFrom requires it in kColours.
      attribute_ = static_cast<TextAttribute>((attribute_ & 0x8f) | kPcOfAnsi[number - 40] << 4);
    } else {
      ADD_FAILURE() << "unexpected SGR " << number;
    }
  }
}

void FakeTerminal::Show(char32_t character) {
  if (row_ < 1 || row_ > kRows || column_ < 1 || column_ > ScreenModel::kColumns) {
    ADD_FAILURE() << "character written off the screen";
    return;
  }
  cells_[static_cast<std::size_t>((row_ - 1) * ScreenModel::kColumns + column_ - 1)] =
      Shown{character, coloured_, attribute_, reverse_};
  // In the last column the cursor stays put, so another character overwrites that cell instead of
  // starting the next row.
  if (column_ < ScreenModel::kColumns) ++column_;
}

std::string FakeTerminal::Describe(int column, int row) const {
  const Shown& got =
      cells_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
  std::ostringstream out;
  // Once std::hex is set it holds for the rest of the stream, so the attribute is hexadecimal as
  // well, while column and row come out in decimal. The attribute goes through int to print as a
  // number rather than a character.
  out << "cell " << column << "," << row << ": shows U+" << std::hex
      << static_cast<unsigned>(got.character) << " attribute " << int{got.attribute}
      << (got.coloured ? "" : " (default colours)") << (got.reverse ? " reversed" : "");
  return out.str();
}

std::string FakeTerminal::CursorDifference(int column, int row) const {
  if (column_ == column && row_ == row) return "";
  std::ostringstream out;
  out << "cursor at " << column_ << "," << row_ << ", should be at " << column << "," << row;
  return out.str();
}

// Compares cells row by row and the cursor last, so a wrong cell is reported before a wrong
// cursor. Only the model's own rows are compared, and there must be no more than kRows of them.
std::string FakeTerminal::DifferenceFrom(const ScreenModel& screen, Showing showing) const {
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& want = screen.At(column, row);
      const Shown& got =
          cells_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
      // A blank shows only its background, so its foreground and blinking may differ.
      const bool blank = want.character == ' ' || want.character == 0;
      const bool rightCharacter =
          blank ? got.character == U' ' : got.character == cp437::ToUnicode(want.character);
      bool rightLook = false;
      if (showing == Showing::kColours) {
        rightLook = got.coloured && !got.reverse &&
                    (blank ? BackgroundOf(got.attribute) == BackgroundOf(want.attribute)
                           : got.attribute == want.attribute);
      } else {
        // Without colours, the background survives only as reverse video: attribute 0x1f must be
        // reversed, 0x07 must not. The foreground is not compared, as the terminal uses its own.
        rightLook = !got.coloured && got.reverse == (BackgroundOf(want.attribute) != 0) &&
                    (blank || BlinkOf(got.attribute) == BlinkOf(want.attribute));
      }
      if (!rightCharacter || !rightLook) {
        std::ostringstream out;
        out << Describe(column, row) << ", model has byte " << int{want.character} << " attribute "
            << int{want.attribute};
        return out.str();
      }
    }
  }
  return CursorDifference(screen.CursorColumn(), screen.CursorRow());
}

std::string FakeTerminal::DifferenceFromBlank() const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Shown& got =
          cells_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
      if (got.character != U' ' || got.coloured || got.reverse) return Describe(column, row);
    }
  }
  // A blank screen is not enough: attributes still in force would change whatever is written next.
  if (coloured_ || reverse_ || attribute_ != 0) return "colours left set for what follows";
  return CursorDifference(1, 1);
}
