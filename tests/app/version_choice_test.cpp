// The window's version choice, text kinds, limits and version stepping.
#include "version_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qrapp::TTextKind;

std::string Repeat(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += unit;
  return out;
}

const std::string Kanji = "\x8A\xBF"; // 漢 in Shift_JIS

struct TTextCase {
  const char* Name;
  std::string Text;
  bool DigitsOnly;
  std::int32_t Count;
  TTextKind Kind;
  int Version;
  bool TooLong;
};

TEST(VersionChoice, KindsCountsVersionsAndLimits) {
  const TTextCase cases[] = {
      {"empty", "", false, 0, TTextKind::SingleByte, 0, false},
      {"one digit", "0", true, 1, TTextKind::DigitsOnly, 1, false},
      {"17 digits", Repeat("7", 17), true, 17, TTextKind::DigitsOnly, 1, false},
      {"18 digits", Repeat("8", 18), true, 18, TTextKind::DigitsOnly, 2, false},
      {"468 digits", Repeat("1", 468), true, 468, TTextKind::DigitsOnly, 14, false},
      {"469 digits", Repeat("1", 469), true, 469, TTextKind::DigitsOnly, 0, true},
      {"digits and a space", "123 456", false, 7, TTextKind::SingleByte, 2, false},
      {"6 letters", "abcdef", false, 6, TTextKind::SingleByte, 1, false},
      {"7 letters", "abcdefg", false, 7, TTextKind::SingleByte, 2, false},
      {"35 lowercase letters", Repeat("q", 35), false, 35, TTextKind::SingleByte, 4, false},
      {"259 letters", Repeat("A", 259), false, 259, TTextKind::SingleByte, 14, false},
      {"260 letters", Repeat("A", 260), false, 260, TTextKind::SingleByte, 0, true},
      {"4 Kanji", Repeat(Kanji, 4), false, 4, TTextKind::Other, 1, false},
      {"1 Kanji and 119 letters", Kanji + Repeat("a", 119), false, 120, TTextKind::Other, 14,
       false},
      {"1 Kanji and 120 letters", Kanji + Repeat("a", 120), false, 121, TTextKind::Other, 0, true},
      {"a lead byte at the end", "AB\x82", false, 3, TTextKind::SingleByte, 1, false},
      {"half-width kana are single bytes", "\xB1\xB2\xB3", false, 3, TTextKind::SingleByte, 1,
       false},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(qrapp::IsDigitsOnly(c.Text), c.DigitsOnly);
    EXPECT_EQ(qrapp::CharacterCount(c.Text), c.Count);
    EXPECT_EQ(qrapp::KindOfText(c.Text), c.Kind);
    EXPECT_EQ(qrapp::VersionForText(c.Text), c.Version);
    EXPECT_EQ(qrapp::IsTextTooLong(c.Text), c.TooLong);
  }
}

// Each column's bounds, from the level-H capacities of versions 1 to 14: a
// count at a bound gets that row's version, one more the next row's.
TEST(VersionChoice, ColumnEdges) {
  struct TColumn {
    std::string Unit;
    TTextKind Kind;
    std::array<int, 14> Bounds;
  };
  const TColumn columns[] = {
      {"5",
       TTextKind::DigitsOnly,
       {17, 34, 58, 82, 106, 139, 154, 202, 235, 288, 331, 374, 427, 468}},
      {"x", TTextKind::SingleByte, {6, 10, 20, 35, 50, 64, 84, 93, 122, 143, 174, 200, 227, 259}},
      {Kanji, TTextKind::Other, {4, 8, 15, 21, 27, 36, 39, 52, 60, 74, 85, 96, 109, 120}},
  };
  for (const TColumn& column : columns) {
    for (int row = 0; row < 14; ++row) {
      const int bound = column.Bounds[row];
      SCOPED_TRACE(testing::Message() << "unit " << column.Unit << " bound " << bound);
      ASSERT_EQ(qrapp::KindOfText(Repeat(column.Unit, bound)), column.Kind);
      EXPECT_EQ(qrapp::VersionForText(Repeat(column.Unit, bound)), row + 1);
      EXPECT_EQ(qrapp::VersionForText(Repeat(column.Unit, bound + 1)), row == 13 ? 0 : row + 2);
      EXPECT_EQ(qrapp::IsTextTooLong(Repeat(column.Unit, bound + 1)), row == 13);
    }
    EXPECT_EQ(qrapp::TextLimit(column.Kind), column.Bounds.back());
  }
}

TEST(VersionChoice, StepVersion) {
  struct TStep {
    const char* Version;
    bool Up;
    int Lower;
    const char* Expected;
  };
  const TStep steps[] =
      {
          {"5", true, 3, "6"},    {"3", false, 3, "3"},  {"14", true, 3, "14"},
          {"7", false, 9, "9"},   {"abc", true, 3, "0"}, {"", false, 3, "0"},
          {"4x", true, 3, "0"},   {"1", true, 0, "2"},   {"1", false, 0, "0"},
          {"20", false, 3, "14"}, // above the upper bound after the step: clamped
      };
  for (const TStep& s : steps) {
    SCOPED_TRACE(testing::Message()
                 << s.Version << (s.Up ? " up" : " down") << " lower " << s.Lower);
    EXPECT_EQ(qrapp::StepVersion(s.Version, s.Up, 1, s.Lower, 14), s.Expected);
    // The number the window keeps steps the same way.
    if (std::string_view(s.Expected) != "0") {
      EXPECT_EQ(qrapp::StepVersion(std::atoi(s.Version), s.Up, 1, s.Lower, 14),
                std::atoi(s.Expected));
    }
  }
  // The lower bound is applied first, so an upper bound below it wins.
  EXPECT_EQ(qrapp::StepVersion("5", true, 1, 9, 7), "7");
}

// A prefix "fits" when it has at most Room characters' worth of bytes; the
// answer counts whole characters, a two-byte character being one.
TEST(VersionChoice, CharactersToRemove) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::size_t RoomBytes;
    std::int32_t Expected;
  };
  const TCase cases[] = {
      {"fits whole", "abcdef", 6, 0},
      {"one letter over", "abcdefg", 6, 1},
      {"nothing fits but the empty text", "abc", 0, 3},
      {"two-byte characters count once", Kanji + Kanji + Kanji, 4, 1},
      {"a two-byte character is never split", "a" + Kanji + Kanji, 4, 1},
      {"a lone lead byte at the end is one character", "ab\x8A", 2, 1},
      {"empty text", "", 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> asked;
    const std::int32_t remove = qrapp::CharactersToRemove(c.Text, [&](std::string_view prefix) {
      asked.emplace_back(prefix);
      return prefix.size() <= c.RoomBytes;
    });
    EXPECT_EQ(remove, c.Expected);
    for (const std::string& prefix : asked) // only whole characters are asked about
      EXPECT_EQ(qrapp::CharacterCount(prefix) +
                    qrapp::CharacterCount(std::string_view(c.Text).substr(prefix.size())),
                qrapp::CharacterCount(c.Text));
  }
  // UTF-8 characters of two, three and four bytes count once each.
  const std::string utf8 = "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80"; // a é 漢 😀
  EXPECT_EQ(qrapp::CharactersToRemove(
                utf8, [](std::string_view prefix) { return prefix.size() <= 6; }, true),
            1);
  EXPECT_EQ(qrapp::CharactersToRemove(
                utf8, [](std::string_view prefix) { return prefix.size() <= 5; }, true),
            2);
  // Nothing fits at all, not even the empty text.
  EXPECT_EQ(qrapp::CharactersToRemove("abc", [](std::string_view) { return false; }), 3);
}

} // namespace
