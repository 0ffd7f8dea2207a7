// ShortText: the length-counted text of at most 255 single-byte characters that every answer,
// prompt and file line of the utility is held in. Assigning a longer text keeps its first 255
// characters, so no routine ever has to check a length before storing a text.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class ShortText {
 public:
  static constexpr std::size_t kMaxLength = 255;

  ShortText() = default;
  // cppcheck-suppress noExplicitConstructor ; a text converts like the string it holds
  ShortText(std::string_view text) : text_(text.substr(0, kMaxLength)) {}  // NOLINT: implicit
  // cppcheck-suppress noExplicitConstructor
  ShortText(const char* text) : ShortText(std::string_view(text)) {}  // NOLINT: implicit

  [[nodiscard]] std::size_t Length() const { return text_.size(); }
  [[nodiscard]] bool Empty() const { return text_.empty(); }
  [[nodiscard]] char operator[](std::size_t index) const { return text_[index]; }
  [[nodiscard]] std::string_view View() const { return text_; }
  [[nodiscard]] const std::string& Str() const { return text_; }

  // Adds one character; a full text stays as it is.
  void Append(char character) {
    if (text_.size() < kMaxLength) text_.push_back(character);
  }
  // Adds as much of `text` as still fits.
  void Append(std::string_view text) { text_.append(text.substr(0, kMaxLength - text_.size())); }

  friend bool operator==(const ShortText&, const ShortText&) = default;
  friend auto operator<=>(const ShortText&, const ShortText&) = default;

 private:
  std::string text_;
};
