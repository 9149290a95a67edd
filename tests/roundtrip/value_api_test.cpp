// The one-call encoder: symbols as values, read back by zxing-cpp, the
// smallest version chosen, and every refusal with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr_encoder.h"
#include "qr_symbol.h"
#include "version_tables.h"
#include "zxing_reader.h"

namespace {

// Works back from each pixel to its module. With Scale 3 and Quiet 4, pixels 0 to 11 give modules
// -4 to -1 and pixel 12 gives module 0, so the quiet zone stays white because IsDark answers false
// outside the symbol.
qrtest::TDecoded Decode(const qr::TSymbol& symbol) {
  constexpr int Scale = 3, Quiet = 4;
  const int side = (symbol.Side() + 2 * Quiet) * Scale;
  qrtest::TGreyImage image{side, side, std::vector<std::uint8_t>(std::size_t(side) * side, 255)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (symbol.IsDark(y / Scale - Quiet, x / Scale - Quiet))
        image.Pixels[std::size_t(y) * side + x] = 0;
    }
  }
  return qrtest::DecodeGrey(image, true);
}

// A view, not a copy: the string must outlive the span. A temporary made from a literal lasts to
// the end of the full expression, which covers a call such as EncodeBytes(Bytes("abc")).
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ValueApi, TextsReadBackAsThemselves) {
  // The flag is the expected HasEci: false for the two ASCII texts, true for the one with
  // characters beyond ASCII.
  const std::pair<const char*, bool> texts[] = {
      {"HELLO WORLD", false}, {"https://example.com/a?b=c", false}, {"Café 😀 𠮷野家", true}};
  for (const auto& [text, eci] : texts) {
    SCOPED_TRACE(text);
    const qr::TSymbol symbol = qr::EncodeText(text, qr::EclevelM);
    EXPECT_EQ(symbol.Side(), 17 + 4 * symbol.Version());
    // Decode relies on these out-of-range reads being light when it draws the quiet zone.
    EXPECT_FALSE(symbol.IsDark(0, -1));
    EXPECT_FALSE(symbol.IsDark(symbol.Side(), 0));
    EXPECT_TRUE(symbol.IsDark(0, 0)); // the finder's corner
    const qrtest::TDecoded d = Decode(symbol);
    ASSERT_TRUE(d.Valid) << d.Error;
    EXPECT_EQ(d.Text, text);
    EXPECT_EQ(d.HasEci, eci);
    EXPECT_EQ(d.EcLevel, "M");
  }
}

// The version chosen is the smallest whose byte capacity at the level holds the data.
TEST(ValueApi, SmallestVersionThatHoldsTheData) {
  const qr::TVersionSpecs& versions = qr::VersionSpecs();
  // 17 and 18 lie on either side of the byte capacity of 1-L, so they must give versions 1 and 2;
  // 2953 is the most that 40-L holds.
  for (const int length : {1, 17, 18, 100, 271, 1000, 2953}) {
    const std::string data(std::size_t(length), 'x');
    qr::TSymbolOptions options;
    options.SegmentMode = qr::miByte;
    const qr::TSymbol symbol = qr::EncodeBytes(Bytes(data), options);
    // The search has no upper bound of its own, so each length above must fit some version at
    // level L.
    int expected = qr::MinVersion;
    while (versions[expected].Levels[qr::EclevelL].MaxChars[qr::miByte] < length)
      ++expected;
    EXPECT_EQ(symbol.Version(), expected) << length << " bytes";
  }
}

TEST(ValueApi, OptionsAreKept) {
  qr::TSymbolOptions options;
  // Ten digits would fit version 1 even at level H, so getting 7 back shows that a requested
  // version is not reduced to the smallest one.
  options.Version = 7;
  options.Eclevel = qr::EclevelH;
  options.Mask = 5;
  const qr::TSymbol symbol = qr::EncodeBytes(Bytes("0123456789"), options);
  EXPECT_EQ(symbol.Version(), 7);
  EXPECT_EQ(symbol.Eclevel(), qr::EclevelH);
  EXPECT_EQ(symbol.Mask(), 5);
  EXPECT_EQ(symbol.SequenceIndex(), -1);
  EXPECT_EQ(Decode(symbol).Bytes, "0123456789");
}

TEST(ValueApi, RefusalsSayWhy) {
  struct TCase {
    std::string Data;
    qr::TSymbolOptions Options;
    const char* Message;
  };
  // The options stand in the order version, level, segment mode, mask, ECI; version 0 leaves the
  // version open and -1 leaves a field unset. Sizes sit past a limit: 7090 digits is one more than
  // 40-L holds. Byte positions in the messages count from 1, so the 'a' of "12a" is byte 3. In the
  // first Kanji case 93 5F is a whole character and the second 93 is a lead byte with nothing
  // after it.
  const TCase cases[] = {
      {std::string(30, 'a'), {1, qr::EclevelH, -1, -1, -1}, "the data does not fit version 1-H"},
      {std::string(3000, 'a'), {}, "the data does not fit even version 40-L"},
      {std::string(7090, '1'),
       {0, qr::EclevelL, qr::miNumeric, -1, -1},
       "the data does not fit even version 40-L in numeric mode"},
      {"12a",
       {0, qr::EclevelL, qr::miNumeric, -1, -1},
       "numeric mode cannot write byte 3 of the data (0x61)"},
      {"ab",
       {0, qr::EclevelL, qr::miAlphanumeric, -1, -1},
       "alphanumeric mode cannot write byte 1 of the data (0x61)"},
      {"\x93\x5F\x93",
       {0, qr::EclevelL, qr::miKanji, -1, -1},
       "Kanji mode cannot write byte 3 of the data (0x93)"},
      {"\xE3\x81\x82",
       {0, qr::EclevelL, qr::miKanji, -1, 26},
       "Kanji mode writes Shift_JIS characters only, not data under ECI 26"},
      {"abc", {41, qr::EclevelL, -1, -1, -1}, "no such version: 41"},
      {"abc", {0, qr::TEclevel(4), -1, -1, -1}, "no such error correction level: 4"},
      {"abc", {0, qr::EclevelL, -1, 8, -1}, "no such mask: 8"},
      {"abc", {0, qr::EclevelL, -1, -1, 1000000}, "no such ECI designator: 1000000"},
  };
  for (const TCase& c : cases) {
    try {
      qr::EncodeBytes(Bytes(c.Data), c.Options);
      // Reached when the call returns instead of throwing. An exception of another type passes the
      // handler below and fails the test through the framework.
      ADD_FAILURE() << c.Message;
    } catch (const qr::EEncodeError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // The byte 0xFF cannot occur in UTF-8, so the text is refused.
  EXPECT_THROW(qr::EncodeText("a\xff"), qr::EEncodeError);
  // The component's division check is an EEncodeError too.
  EXPECT_THROW(throw qr::EQRParameterError("Illegal Count : 0"), qr::EEncodeError);
  // Structured append numbers at most 16 symbols, and one byte cannot be shared out between two
  // pieces.
  EXPECT_THROW(qr::EncodeSeries(Bytes("abc"), 17), qr::EEncodeError);
  EXPECT_THROW(qr::EncodeSeries(Bytes("a"), 2), qr::EEncodeError);
}

// A structured append series: each symbol reads alone with its place, and
// the pieces join to the data; all in one version.
TEST(ValueApi, SeriesReadBackInPlace) {
  std::string data;
  for (int i = 0; i < 500; ++i)
    data += char('A' + i % 26);
  const std::vector<qr::TSymbol> series = qr::EncodeSeries(Bytes(data), 4);
  ASSERT_EQ(series.size(), 4u);
  std::string joined;
  for (std::size_t k = 0; k < series.size(); ++k) {
    EXPECT_EQ(series[k].Version(), series[0].Version());
    EXPECT_EQ(series[k].SequenceIndex(), int(k));
    const qrtest::TDecoded d = Decode(series[k]);
    ASSERT_TRUE(d.Valid);
    EXPECT_EQ(d.SequenceIndex, int(k));
    EXPECT_EQ(d.SequenceSize, 4);
    joined += d.Bytes;
  }
  EXPECT_EQ(joined, data);
  // The last argument turns off the sequence headers, which lifts the limit of 16: 20 symbols are
  // allowed, and each piece reads back as a symbol without a place in a series.
  const std::vector<qr::TSymbol> plain = qr::EncodeSeries(Bytes(data), 20, {}, false);
  EXPECT_EQ(plain.size(), 20u);
  EXPECT_EQ(Decode(plain[19]).SequenceIndex, -1);
}

// A level is its own type: a number is never taken for one.
template <typename TLevel>
concept TakenAsLevel = requires(TLevel level) {
  // Inside a requires expression the call is checked for validity but not run, so the empty view
  // is not encoded.
  qr::EncodeText(std::string_view(), level);
};
static_assert(TakenAsLevel<qr::TEclevel>);
// Fails the build if a plain int ever becomes convertible to the level parameter.
static_assert(!TakenAsLevel<int>);

// Bytes from a string, a string view or a span give the same symbol.
TEST(ValueApi, BytesFromStringsAndSpans) {
  // The explicit length is needed because the text starts with a zero byte, where construction
  // from a bare literal would stop. The 11 bytes take in the literal's closing zero as well.
  const std::string data("\x00\x01 bytes \xFF", 11);
  const std::vector<std::uint8_t> bytes(data.begin(), data.end());
  const qr::TSymbol fromSpan = qr::EncodeBytes(bytes);
  for (const qr::TSymbol& s :
       {qr::EncodeBytes(data), qr::EncodeBytes(std::string_view(data)), qr::EncodeBytes("abc")}) {
    EXPECT_GT(s.Side(), 0);
  }
  const qr::TSymbol fromString = qr::EncodeBytes(data);
  // Equal sides must be settled first, since the loops below index both symbols by one side.
  ASSERT_EQ(fromString.Side(), fromSpan.Side());
  for (int y = 0; y < fromSpan.Side(); ++y)
    for (int x = 0; x < fromSpan.Side(); ++x)
      ASSERT_EQ(fromString.IsDark(y, x), fromSpan.IsDark(y, x)) << x << "," << y;
  EXPECT_EQ(Decode(fromString).Bytes, data);
  EXPECT_EQ(qr::EncodeSeries(std::string(300, 'q'), 3).size(), 3u);
}

// A UTF-8 series divides between characters, and whatever fits as bytes
// fits as characters: 15,700 three-byte characters in 16 symbols of 40-L.
TEST(ValueApi, Utf8SeriesOfLargeSymbols) {
  // 47,100 bytes over 16 symbols is just under 2,944 each, close to the 2,953 bytes of 40-L before
  // any series or ECI header is taken off.
  std::string text;
  for (int i = 0; i < 15700; ++i)
    text += "\xE3\x81\x82";
  qr::TSymbolOptions options;
  options.Version = 40;
  options.Eci = 26;
  const std::vector<qr::TSymbol> series = qr::EncodeSeries(text, 16, options);
  ASSERT_EQ(series.size(), 16u);
  for (const qr::TSymbol& s : {series.front(), series.back()}) {
    const qrtest::TDecoded d = Decode(s);
    ASSERT_TRUE(d.Valid) << d.Error;
    // The first piece could be cut only at its end and the last only at its start, so a split
    // character in either would leave a remainder of 1 or 2.
    EXPECT_EQ(d.Bytes.size() % 3, 0u) << "whole characters";
  }
}

} // namespace
