// The small pure text functions the setup form cleans typed answers with and builds blank runs
// from. None changes its argument: each returns a new text. A blank is code 32 only.
#pragma once

#include <cstdint>

#include "text/ShortText.h"

// Upper-cases a-z only, after cutting the input to its first 250 characters.
ShortText UpperText(const ShortText& text);
// `count` copies of the character `code`: the count limited to 250, a code outside 0..255
// replaced by 63 ("?").
ShortText RepeatChar(std::uint16_t count, std::int16_t code);
ShortText TrimTrailing(const ShortText& text);
ShortText TrimLeading(const ShortText& text);
// The first `count` characters; a count below 1 gives the empty text.
ShortText LeftText(const ShortText& text, std::int16_t count);
// TrimTrailing(TrimLeading(UpperText(text))): how every typed answer is cleaned up.
ShortText Normalise(const ShortText& text);
