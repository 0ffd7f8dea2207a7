// The answers the setup form refuses and the edges it accepts, one table each, shared by every
// way an answer can reach the rules: typed into the form, given on a line of the plain dialogue,
// or given as an option. The same rows must give the same verdict everywhere.
#pragma once

#include <ostream>
#include <string>

#include "support/QuestionTable.h"

namespace answercases {

// A row's `prompt` is the index of a question, in the form's order, or this.
using questiontable::kConfirmation;

// A refused answer. In the form it rings the bell and the question is asked again.
struct Refusal {
  const char* name;
  int prompt;
  std::string answer;
};

// Shown in test listings as its name rather than as raw bytes.
inline void PrintTo(const Refusal& row, std::ostream* out) {
  *out << row.name;
}

inline const Refusal kRefusals[] = {
    {"StateBlanksOnly", 0, "     "},
    {"StateJustEnter", 0, ""},
    {"StateThreeCharacters", 0, "abc"},
    {"StateSeventeenAfterTrimming", 0, "  abcdefghijklmnopq "},
    {"CountJustEnter", 1, ""},
    {"Count32", 1, "32"},
    {"Count56", 1, "56"},
    {"CountOneDigit", 1, "7"},
    {"CountThreeDigits", 1, "049"},
    {"CountPlusSign", 1, "+5"},
    {"CountMinusSign", 1, "-4"},
    {"CountHex", 1, "0x"},
    {"CountInnerBlank", 1, "4 9"},
    {"CountLetters", 1, "ab"},
    {"CountLoneZero", 1, "0"},
    {"CountTwoZeros", 1, "00"},
    {"PicksLeadingZero", 2, "05"},
    {"Picks4", 2, "4"},
    {"Picks8", 2, "8"},
    {"PicksJustEnter", 2, ""},
    {"PicksSign", 2, "+6"},
    {"PicksLoneZero", 2, "0"},
    {"BonusMaybe", 3, "maybe"},
    {"BonusJustEnter", 3, ""},
    {"BonusBlanksOnly", 3, "   "},
    {"BonusDigit", 3, "1"},
    {"HitsLeadingZero", 4, "05"},
    {"Hits1", 4, "1"},
    {"Hits5", 4, "5"},
    {"HitsLetter", 4, "x"},
    {"HitsLoneZero", 4, "0"},
    {"ConfirmMaybe", kConfirmation, "maybe"},
    {"ConfirmJustEnter", kConfirmation, ""},
    {"ConfirmOther", kConfirmation, "ok"},
};

// An accepted answer at an edge of its rule: what is shown for it and what is stored, as the
// settings file's line holds it.
struct Acceptance {
  const char* name;
  int prompt;
  std::string typed;
  std::string shown;
  std::string stored;
};

inline const Acceptance kAcceptances[] = {
    {"four characters", 0, "iowa", "IOWA", "IOWA"},
    {"sixteen characters", 0, "abcdefghijklmnop", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
    {"inner blanks kept", 0, "  new  york ", "NEW  YORK", "NEW  YORK"},
    {"count 33", 1, "33", "33", "33"},
    {"count 55", 1, "55", "55", "55"},
    {"count trimmed", 1, " 49 ", "49", "49"},
    {"picks 5", 2, "5", "5", "5"},
    {"picks 7", 2, "7", "7", "7"},
    {"bonus yes", 3, "yes", "Yes", "Y"},
    {"bonus y", 3, "y", "Yes", "Y"},
    {"bonus yellow", 3, "Yellow", "Yes", "Y"},
    {"bonus n", 3, "n", "No ", "N"},
    {"bonus nope", 3, "NOPE", "No ", "N"},
    {"hits 2", 4, "2", "2", "2"},
    {"hits 4", 4, "4", "4", "4"},
};

}  // namespace answercases
