// FakeTerminal: just enough of an ANSI terminal with autowrap off to replay what the screen
// renderer sends (CUP, ED 2, SGR and UTF-8 characters) and say whether the result shows a
// screen model. It erases either in the background colour last set, as a terminal with
// background colour erase (bce) does, or in its own default colours, as GNU screen and the
// vt100 kin do. Anything else the renderer sends is a test failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/ScreenModel.h"

class FakeTerminal {
 public:
  static constexpr int kRows = 25;

  // How the cells should look.
  enum class Showing {
    kColours,     // in the model's PC colours
    kMonochrome,  // in the terminal's own colours, reversed where the background is not black
  };

  explicit FakeTerminal(bool backgroundColourErase = true)
      : backgroundColourErase_(backgroundColourErase) {}

  void Receive(std::string_view bytes);
  // Empty when every cell of the model's rows and the cursor are as the model has them, shown
  // as `showing` says; otherwise the first difference.
  [[nodiscard]] std::string DifferenceFrom(const ScreenModel& screen,
                                           Showing showing = Showing::kColours) const;
  // Empty when the whole terminal is blank in its own colours, the cursor at the top left, as
  // before a program ran; otherwise the first difference.
  [[nodiscard]] std::string DifferenceFromBlank() const;

 private:
  struct Shown {
    char32_t character = U' ';
    bool coloured = false;  // false: the terminal's default colours
    TextAttribute attribute = 0;
    bool reverse = false;
  };
  void Sequence(std::string_view parameters, char final);
  void Graphics(std::string_view parameters);
  void Show(char32_t character);
  [[nodiscard]] std::string Describe(int column, int row) const;
  [[nodiscard]] std::string CursorDifference(int column, int row) const;

  bool backgroundColourErase_;
  std::vector<Shown> cells_ =
      std::vector<Shown>(static_cast<std::size_t>(ScreenModel::kColumns) * kRows);
  int column_ = 1;
  int row_ = 1;
  bool coloured_ = false;
  TextAttribute attribute_ = 0;
  bool reverse_ = false;
};
