#include "sjis.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(ShiftJis, ConvertsBothWaysWithCodePage932Tables) {
  const struct {
    const char* utf8;
    std::string sjis;
  } cases[] = {
      {"", ""},           {"QR 0123", "QR 0123"}, {"あ", "\x82\xA0"}, {"漢字", "\x8A\xBF\x8E\x9A"},
      {"ｱｲ", "\xB1\xB2"}, // half-width katakana: one byte each
      {"①", "\x87\x40"},  // NEC special characters are in CP932
      {"～", "\x81\x60"}, // full-width tilde, CP932's wave dash
      {"\\~", "\\~"},     // ASCII stays ASCII
      {"髙", "\xFB\xFC"}, // IBM extension
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToShiftJis(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(ShiftJisToUtf8(c.sjis), c.utf8) << c.utf8;
  }
}

// Plain ASCII text skips the conversion tables; beside a character that
// needs them, every ASCII byte must convert to itself both ways, so the
// shortcut gives what the tables give.
TEST(ShiftJis, AsciiIsItselfWithOrWithoutTheTables) {
  const std::string hiragana = "\xE3\x81\x82"; // あ
  const std::string hiraganaSjis = "\x82\xA0";
  for (int c = 0; c < 0x80; ++c) {
    const std::string ascii(1, char(c));
    EXPECT_EQ(Utf8ToShiftJis(ascii + hiragana), ascii + hiraganaSjis) << c;
    EXPECT_EQ(ShiftJisToUtf8(hiraganaSjis + ascii), hiragana + ascii) << c;
    EXPECT_EQ(Utf8ToShiftJis(ascii), ascii) << c;
    EXPECT_EQ(ShiftJisToUtf8(ascii), ascii) << c;
  }
}

TEST(ShiftJis, ReportsTheFirstCharacterWithoutAShiftJisForm) {
  const struct {
    const char* utf8;
    std::size_t position;
    char32_t codePoint;
    const char* message;
  } cases[] = {
      {"abcé", 4, U'é', "character U+00E9 at position 4 has no Shift_JIS form"},
      {"日本😀語", 3, U'😀', "character U+1F600 at position 3 has no Shift_JIS form"},
      {"한", 1, U'한', "character U+D55C at position 1 has no Shift_JIS form"},
      {"ab\xFF", 3, 0xFFFD, "invalid UTF-8 byte 0xFF at position 3"},
      {"あ\xE3\x81", 2, 0xFFFD, "invalid UTF-8 byte 0xE3 at position 2"},
  };
  for (const auto& c : cases) {
    try {
      Utf8ToShiftJis(c.utf8);
      ADD_FAILURE() << c.utf8 << " converted";
    } catch (const EConversionError& e) {
      EXPECT_EQ(e.Error().Position, c.position) << c.utf8;
      EXPECT_EQ(e.Error().CodePoint, c.codePoint) << c.utf8;
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The system's table writes YEN SIGN and OVERLINE as the ASCII bytes of
// backslash and tilde, which a reader shows as those: they have no form for
// text that is read back; drawn text (a comment) still takes the byte.
TEST(ShiftJis, CharactersWrittenAsAsciiBytesHaveNoForm) {
  const struct {
    const char* utf8;
    char32_t codePoint;
    std::size_t position;
    std::string drawn; // the code the table gives
  } cases[] = {
      {"¥500", U'¥', 1, "\\500"}, // YEN SIGN: the backslash byte
      {"a‾", U'‾', 2, "a~"},      // OVERLINE: the tilde byte
      {"日本¥", U'¥', 3, "\x93\xFA\x96\x7B\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    try {
      Utf8ToShiftJis(c.utf8);
      ADD_FAILURE() << "converted";
    } catch (const EConversionError& e) {
      EXPECT_EQ(e.Error().CodePoint, c.codePoint);
      EXPECT_EQ(e.Error().Position, c.position);
    }
    EXPECT_EQ(Utf8ToShiftJisForDrawing(c.utf8), c.drawn);
  }
}

// The JIS characters that the two tables name differently keep their one
// double-byte code, which Japanese readers show as the character typed.
TEST(ShiftJis, JisCharactersNamedTwoWaysKeepTheirCode) {
  const struct {
    const char* utf8;
    std::string sjis;
  } cases[] = {
      {"日〜", "\x93\xFA\x81\x60"}, // WAVE DASH, as FULLWIDTH TILDE
      {"—", "\x81\x5C"},            // EM DASH, as HORIZONTAL BAR
      {"−1", "\x81\x7C"
             "1"},       // MINUS SIGN, as FULLWIDTH HYPHEN-MINUS
      {"£", "\x81\x92"}, // POUND SIGN, as FULLWIDTH POUND SIGN
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8ToShiftJis(c.utf8), c.sjis) << c.utf8;
}

TEST(ShiftJis, ReportsTheFirstInvalidShiftJisByte) {
  const struct {
    std::string sjis;
    std::size_t position;
    const char* message;
  } cases[] = {
      {"A\x80", 2, "byte 0x80 at position 2 is not valid Shift_JIS"},
      {"\x82\xA0\xFF", 2, "byte 0xFF at position 2 is not valid Shift_JIS"},
      {"AB\x82", 3, "incomplete Shift_JIS character 0x82 at position 3 is not valid Shift_JIS"},
  };
  for (const auto& c : cases) {
    try {
      ShiftJisToUtf8(c.sjis);
      ADD_FAILURE() << c.message;
    } catch (const EConversionError& e) {
      EXPECT_EQ(e.Error().Position, c.position);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ShiftJis, LenientDecodingReplacesBadBytesAndGoesOn) {
  EXPECT_EQ(ShiftJisToCodePoints("A\x80"
                                 "B"),
            U"A\uFFFDB");
  EXPECT_EQ(ShiftJisToCodePoints("\x82\xA0\x82"), U"あ\uFFFD");
  EXPECT_EQ(ShiftJisToCodePoints("\xFF\xFF"), U"\uFFFD\uFFFD");
  EXPECT_EQ(CodePointsToUtf8(U"a\uFFFDあ"), "a\xEF\xBF\xBD\xE3\x81\x82");
}

} // namespace
} // namespace qr
