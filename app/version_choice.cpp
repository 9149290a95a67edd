#include "version_choice.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "character_classes.h"
#include "version_tables.h"

namespace qrapp {
namespace {

// Where the Shift_JIS character that starts at byte i ends: a lead byte takes
// the byte after it, if there is one.
std::size_t NextCharacter(std::string_view text, std::size_t i) {
  return std::min(text.size(), i + (qr::IsLeadByte(static_cast<std::uint8_t>(text[i])) ? 2 : 1));
}

// The same in UTF-8: the character goes on over its continuation bytes.
std::size_t NextUtf8Character(std::string_view text, std::size_t i) {
  do
    ++i;
  while (i < text.size() && qr::IsUtf8Continuation(static_cast<std::uint8_t>(text[i])));
  return i;
}

// Upper character counts of versions 1 to 14 at level H. Digits are the
// numeric capacities and "other" the Kanji capacities. The single-byte column
// is one version behind the alphanumeric capacities: its bound at version v is
// the capacity of version v - 1 (6 at version 1), so 7 letters get version 2.
struct TVersionBounds {
  std::array<std::int32_t, MaxWindowVersion> Digits, SingleByte, Other;
};
constexpr TVersionBounds Bounds = {
    {17, 34, 58, 82, 106, 139, 154, 202, 235, 288, 331, 374, 427, 468},
    {6, 10, 20, 35, 50, 64, 84, 93, 122, 143, 174, 200, 227, 259},
    {4, 8, 15, 21, 27, 36, 39, 52, 60, 74, 85, 96, 109, 120},
};

const std::array<std::int32_t, MaxWindowVersion>& BoundsOf(TTextKind kind) {
  switch (kind) {
  case TTextKind::DigitsOnly:
    return Bounds.Digits;
  case TTextKind::SingleByte:
    return Bounds.SingleByte;
  default:
    return Bounds.Other;
  }
}

// Adds or takes the step, then clamps: lower bound first, then upper.
std::int64_t StepValue(std::int64_t value, bool up, std::int32_t step, std::int32_t lower,
                       std::int32_t upper) {
  value += up ? step : -std::int64_t(step);
  value = std::max<std::int64_t>(value, lower);
  return std::min<std::int64_t>(value, upper);
}

} // namespace

bool IsDigitsOnly(std::string_view text) {
  // A digit byte is never the second byte of a Shift_JIS character, so a byte
  // test is the same as a character test.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int32_t CharacterCount(std::string_view text) {
  std::int32_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i))
    ++count;
  return count;
}

TTextKind KindOfText(std::string_view text) {
  if (IsDigitsOnly(text))
    return TTextKind::DigitsOnly;
  if (CharacterCount(text) == static_cast<std::int32_t>(text.size()))
    return TTextKind::SingleByte;
  return TTextKind::Other;
}

std::int32_t TextLimit(TTextKind kind) {
  return BoundsOf(kind).back();
}

std::int32_t ByteTextLimit() {
  constexpr int levelH = 3;
  return qr::VersionSpecs()[MaxWindowVersion].Levels[levelH].MaxChars[qr::miByte];
}

std::uint8_t VersionForText(std::string_view text) {
  const std::int32_t count = CharacterCount(text);
  if (count == 0)
    return 0;
  const auto& bounds = BoundsOf(KindOfText(text));
  const auto row = std::lower_bound(bounds.begin(), bounds.end(), count);
  return row == bounds.end() ? 0 : static_cast<std::uint8_t>(row - bounds.begin() + 1);
}

bool IsTextTooLong(std::string_view text) {
  return CharacterCount(text) > TextLimit(KindOfText(text));
}

std::string StepVersion(std::string_view version, bool up, std::int32_t step, std::int32_t lower,
                        std::int32_t upper) {
  std::int64_t value = 0;
  const char* first = version.data();
  const char* last = first + version.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last)
    return "0";
  return std::to_string(StepValue(value, up, step, lower, upper));
}

std::int32_t StepVersion(std::int32_t version, bool up, std::int32_t step, std::int32_t lower,
                         std::int32_t upper) {
  return static_cast<std::int32_t>(StepValue(version, up, step, lower, upper));
}

std::int32_t CharactersToRemove(std::string_view text,
                                const std::function<bool(std::string_view prefix)>& fits,
                                bool utf8) {
  if (fits(text))
    return 0;
  const auto next = utf8 ? NextUtf8Character : NextCharacter;
  // The byte length of each character prefix: ends[n] for n characters.
  std::vector<std::size_t> ends{0};
  for (std::size_t i = 0; i < text.size(); i = next(text, i))
    ends.push_back(next(text, i));
  const std::int32_t count = static_cast<std::int32_t>(ends.size()) - 1;
  // The longest fitting prefix lies in [low, high): low fits (or is 0), high does not.
  std::int32_t low = 0, high = count;
  while (high - low > 1) {
    const std::int32_t mid = low + (high - low) / 2;
    (fits(text.substr(0, ends[mid])) ? low : high) = mid;
  }
  if (low == 0 && !fits(text.substr(0, 0)))
    return count;
  return count - low;
}

} // namespace qrapp
