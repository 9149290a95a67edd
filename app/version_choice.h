// How the maker window picks a symbol version from the text alone.
//
// The window always makes one symbol at level H. It looks only at the kind of
// the text and its length in characters, never at the modes the encoder will
// choose, so a text can be refused by the encoder although it is within its
// kind's limit (35 lowercase letters get version 4, which holds 34 bytes).
//
// Texts are Shift_JIS bytes: a byte 0x81-0x9F or 0xE0-0xFC leads a two-byte
// character; a lead byte at the very end is one character by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qrapp {

enum class TTextKind : std::uint8_t { DigitsOnly, SingleByte, Other };

// The longest text the window accepts, and the highest version it makes.
inline constexpr std::int32_t MaxDigits = 468;
inline constexpr std::int32_t MaxSingleByte = 259;
inline constexpr std::int32_t MaxOther = 120;
inline constexpr std::int32_t MaxWindowVersion = 14;
// The single-byte limit holds for capitals, digits and the few symbols of the
// alphanumeric mode; other single-byte text (lowercase letters, most URLs) is
// bytes, of which the highest version holds this many at level H.
std::int32_t ByteTextLimit();

bool IsDigitsOnly(std::string_view text);
std::int32_t CharacterCount(std::string_view text);
TTextKind KindOfText(std::string_view text);
std::int32_t TextLimit(TTextKind kind);

// 1..14, or 0 for an empty text or one longer than its kind's limit.
std::uint8_t VersionForText(std::string_view text);
bool IsTextTooLong(std::string_view text);

// Steps a version written in decimal by step, up or down, then clamps it:
// lower bound first, then upper. A text that is not a number gives "0".
std::string StepVersion(std::string_view version, bool up, std::int32_t step, std::int32_t lower,
                        std::int32_t upper);
// The same over a number the caller keeps.
std::int32_t StepVersion(std::int32_t version, bool up, std::int32_t step, std::int32_t lower,
                         std::int32_t upper);

// How many characters to take off the end of text so that fits() accepts
// what is left: 0 when it accepts the whole text, the character count when it
// accepts no prefix. fits() is asked about whole characters only (Shift_JIS
// characters, or UTF-8 ones with utf8), and a shorter prefix is taken to fit
// whenever a longer one does.
std::int32_t CharactersToRemove(std::string_view text,
                                const std::function<bool(std::string_view prefix)>& fits,
                                bool utf8 = false);

} // namespace qrapp
