// The small pure text functions the setup form cleans typed answers with and builds blank runs
// from. Each takes its argument by value and returns a new text; a blank is code 32 only.
#pragma once

#include <cstdint>

#include "text/ShortText.h"

// Upper-cases a-z only, after cutting the input to its first 250 characters.
ShortText UpperText(ShortText text);
// `count` copies of the character `code`: the count limited to 250, a code outside 0..255
// replaced by 63 ("?").
ShortText RepeatChar(std::uint16_t count, std::int16_t code);
ShortText TrimTrailing(ShortText text);
ShortText TrimLeading(ShortText text);
// The first `count` characters; a count below 1 gives the empty text.
ShortText LeftText(ShortText text, std::int16_t count);
// TrimTrailing(TrimLeading(UpperText(text))): how every typed answer is cleaned up.
ShortText Normalise(ShortText text);
