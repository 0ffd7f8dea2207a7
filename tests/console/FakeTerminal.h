// FakeTerminal: just enough of an ANSI terminal with autowrap off to replay what the screen
// renderer sends (CUP, ED 2, SGR and UTF-8 characters) and say whether the result shows a
// screen model. Anything else the renderer sends is a test failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/ScreenModel.h"

class FakeTerminal {
 public:
  static constexpr int kRows = 25;

  void Receive(std::string_view bytes);
  // Empty when every cell of the model's rows and the cursor are as the model has them;
  // otherwise the first difference.
  [[nodiscard]] std::string DifferenceFrom(const ScreenModel& screen) const;

 private:
  struct Shown {
    char32_t character = U' ';
    bool coloured = false;  // false: the terminal's default colours
    TextAttribute attribute = 0;
  };
  void Sequence(std::string_view parameters, char final);
  void Graphics(std::string_view parameters);
  void Show(char32_t character);

  std::vector<Shown> cells_ =
      std::vector<Shown>(static_cast<std::size_t>(ScreenModel::kColumns) * kRows);
  int column_ = 1;
  int row_ = 1;
  bool coloured_ = false;
  TextAttribute attribute_ = 0;
};
