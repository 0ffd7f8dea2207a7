// Where the setup form puts everything and in which colours: the header, the questions, the
// confirmation and the closing line. Every prompt of a question is 37 characters, so all
// answers start in one column; the compile-time checks below keep it that way.
#pragma once

#include <cstdint>
#include <string_view>

namespace form {

// The PC palette colours the form uses, as SetColours takes them.
constexpr std::int16_t kBlack = 0;
constexpr std::int16_t kLightGrey = 7;
constexpr std::int16_t kLightCyan = 11;
constexpr std::int16_t kYellow = 14;
constexpr std::int16_t kWhite = 15;

constexpr int kHeaderColumn = 30;
constexpr int kHeaderRow = 2;
constexpr std::string_view kHeader = " ZAV LOTTO SETUP ";

// A prompt row is wiped with this many blanks from the prompt column before it is drawn.
constexpr std::uint16_t kWipeLength = 69;
// Blanks written behind an accepted answer, over what was typed there.
constexpr std::uint16_t kTrailLength = 20;
constexpr std::int16_t kBlankCode = 32;

constexpr int kQuestionColumn = 10;
constexpr int kAnswerColumn = 47;

constexpr int kStateNameRow = 6;
constexpr int kNumberCountRow = 8;
constexpr int kPickCountRow = 10;
constexpr int kBonusRow = 12;
constexpr int kMinimumHitsRow = 14;

constexpr std::string_view kStateNamePrompt = "ENTER STATE NAME FOR LOTTERY       : ";
constexpr std::string_view kNumberCountPrompt = "HOW MANY NUMBERS IN LOTTERY (33-55): ";
constexpr std::string_view kPickCountPrompt = "HOW MANY #`s DO YOU PICK (5-7)     : ";
constexpr std::string_view kBonusPrompt = "IS A BONUS NUMBER DRAWN (Y/N) ?    : ";
constexpr std::string_view kMinimumHitsPrompt = "HOW MANY MINIMUM HITS FOR WIN (2-4): ";

constexpr int kConfirmColumn = 20;
constexpr int kConfirmRow = 18;
constexpr int kConfirmAnswerColumn = 43;
constexpr std::string_view kConfirmPrompt = "  IS THIS OK (Y/N) ? : ";

constexpr int kCreatingColumn = 35;
constexpr int kCreatingRow = 23;
constexpr std::string_view kCreatingFiles = "CREATING FILES..";

// The answers must start right behind their prompts.
static_assert(kQuestionColumn + kStateNamePrompt.size() == kAnswerColumn);
static_assert(kQuestionColumn + kNumberCountPrompt.size() == kAnswerColumn);
static_assert(kQuestionColumn + kPickCountPrompt.size() == kAnswerColumn);
static_assert(kQuestionColumn + kBonusPrompt.size() == kAnswerColumn);
static_assert(kQuestionColumn + kMinimumHitsPrompt.size() == kAnswerColumn);
static_assert(kConfirmColumn + kConfirmPrompt.size() == kConfirmAnswerColumn);

}  // namespace form
