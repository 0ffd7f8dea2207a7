// What the plain dialogue says when it does not take an answer: one line, in the dialogue's upper
// case, that starts by saying so ("NOT TAKEN:"), names what was wrong in terms of what was typed
// and then says what to type instead:
//
//   NOT TAKEN: "AB" HAS 2 CHARACTERS; TYPE 4 TO 16.
//   NOT TAKEN: 60 IS NOT FROM 33 TO 55.
//   NOT TAKEN: "+5" HAS A SIGN; TYPE A NUMBER FROM 33 TO 55.
//   NOT TAKEN: TYPE Y OR N.
//
// Heard through a screen reader, the first words tell a refusal from a hint or a question, and
// no sound (the bell) is needed to notice it. Every way an answer can be refused has its own
// line here: each rule's, and a line that typing into the form could not give at all.
#pragma once

#include <string>
#include <string_view>

#include "console/TypedText.h"
#include "form/AnswerRules.h"
#include "text/ShortText.h"

namespace form {

// The start of every refusal.
inline constexpr std::string_view kNotTaken = "NOT TAKEN: ";

// Each of these is given an answer as its rule saw it (normalised) and refused, and gives the
// whole line without its line end.
[[nodiscard]] std::string StateNameRefusal(const ShortText& answer);
[[nodiscard]] std::string NumberRefusal(const ShortText& answer, const NumberRule& rule);
// For the bonus question and the confirmation alike.
[[nodiscard]] std::string YesNoRefusal(const ShortText& answer);

// A line that typing could not give (TypedText refused it, for `why`), read for a question that
// `accepts` what its row says ("4 to 16 characters"). It names the first character that could
// not be typed, or says how long the line is.
[[nodiscard]] std::string UntypedRefusal(std::string_view line, UntypedText why,
                                         std::string_view accepts);

}  // namespace form
