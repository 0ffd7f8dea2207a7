// A value the user gave (an option's value, a typed line, a directory's name), shown in a message
// in the user's own letters: every character as it is (é, €, 日本, an emoji), but a control
// character, which would act on the terminal, and a byte that is no character, which shows as
// nothing or as another character's half, written as an escape: \xNN for a control byte below
// 0x80 and for a byte that is not text, \u00NN for an 8-bit control character. A value longer
// than a message line shows is cut at 60 characters (an escape counts as the characters it
// shows), never inside an escape nor between a letter and its combining mark, and ends in "...".
#pragma once

#include <string>
#include <string_view>

// `utf8` (with escaped bytes, text/Utf8.h) as a message shows it.
[[nodiscard]] std::string ShownValue(std::string_view utf8);
// The same in double quotes.
[[nodiscard]] std::string QuotedValue(std::string_view utf8);
