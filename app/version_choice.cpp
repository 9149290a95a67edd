#include "version_choice.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qrapp {
namespace {

bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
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

} // namespace

bool IsDigitsOnly(std::string_view text) {
  // A digit byte is never the second byte of a Shift_JIS character, so a byte
  // test is the same as a character test.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int32_t CharacterCount(std::string_view text) {
  std::int32_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count) {
    if (IsLeadByte(static_cast<unsigned char>(text[i])))
      ++i; // the trail byte, if any
  }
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
  value += up ? step : -std::int64_t(step);
  value = std::max<std::int64_t>(value, lower);
  value = std::min<std::int64_t>(value, upper);
  return std::to_string(value);
}

} // namespace qrapp
