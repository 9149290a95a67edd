/*
 * Follows a code string on its way to checked pieces: escapes become bytes, offsets cut the bytes
 * into pieces, and the division is verified before it is used. The free functions are tried on
 * plain buffers, and the encoder is then driven through the same steps in the order LoadCode,
 * DivideData, CheckParameters, with piece queries last. Expected offsets come from tables, from a
 * slower restatement of the rule, or from comparison with a division that ignores characters.
 * Random inputs use fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "character_classes.h"
#include "encoder_fixture.h"
#include "input_data.h"

namespace {

using qrtest::Bytes;
using qrtest::BytesOf;

// The third argument is the one-based place where the search starts. The result 0 means not found,
// and a start of 0 or past the end gives it too.
TEST(FindChar, PositionsAreOneBased) {
  EXPECT_EQ(qr::FindChar('~', "a~b~", 1), 2);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 3), 4);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 5), 0);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 0), 0);
  EXPECT_EQ(qr::FindChar('x', "a~b~", 1), 0);
}

// The code and the first flag are the input; the other three fields are what loading must leave
// behind.
struct EscapeCase {
  std::string code;
  bool binaryOperation;
  std::string data;
  bool binary;
  bool operationAfter;
};

// Hexadecimal pairs between two tildes become bytes, and an empty pair of tildes stands for one
// tilde. A malformed escape spoils the whole string: the text is then kept literally, tildes
// included, and the operation flag comes back false.
TEST(LoadCodeData, EscapesAndFailures) {
  const EscapeCase cases[] = {
      {"A~0D0A~B", true, Bytes({0x41, 0x0D, 0x0A, 0x42}), false, true},
      {"~00~", true, Bytes({0x00}), true, true},
      {"50~~", true, "50~", false, true},
      {"~7e~", true, "~", false, true},
      {"~~", true, "~", false, true},
      {"~1b~x~7F~", true, Bytes({0x1B, 'x', 0x7F}), true, true},
      {"no tilde", true, "no tilde", false, true},
      {"A~0~B", true, "A~0~B", false, false}, // odd count
      {"A~0G~", true, "A~0G~", false, false}, // not hexadecimal
      {"A~41", true, "A~41", false, false},   // no closing tilde
      {"A~4", true, "A~4", false, false},
      {"A~0D0A~B", false, "A~0D0A~B", false, false},
      {"", true, "", false, true},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.code);
    // Starts with stale bytes of the wrong size, so the loader has to replace both contents and
    // length.
    std::vector<std::uint8_t> data(3, 0xAA);
    const qr::TLoadedData loaded = qr::LoadData(c.code, c.binaryOperation, data);
    EXPECT_EQ(std::string(data.begin(), data.begin() + loaded.Len), c.data);
    EXPECT_EQ(loaded.Binary, c.binary);
    EXPECT_EQ(loaded.BinaryOperation, c.operationAfter);
    // Four zero bytes follow the data and are not counted in Len.
    ASSERT_EQ(data.size(), c.data.size() + 4);
    for (size_t i = c.data.size(); i < data.size(); ++i)
      EXPECT_EQ(data[i], 0);
    // The component's encoder keeps the same results.
    qr::TQREncoder e;
    e.SetCode(c.code);
    e.SetBinaryOperation(c.binaryOperation);
    // Loading comes after both setters because it works on the code and the flag they store.
    e.LoadCode();
    EXPECT_EQ(e.Len(), loaded.Len);
    EXPECT_EQ(e.Binary(), c.binary);
    EXPECT_EQ(e.BinaryOperation(), c.operationAfter);
  }
}

// A division of data by the function alone, as the component's encoder makes it.
struct TDivided {
  qr::TDivision Division;
  qr::TOffsets Offsets{};
  // Count pieces have Count + 1 boundaries, from 0 to the data length; entries beyond them are not
  // compared.
  std::vector<int> Used() const {
    return std::vector<int>(Offsets.begin(), Offsets.begin() + Division.Count + 1);
  }
};

// The count is a request: the division may return fewer pieces and another mode. The defaults
// leave the double-byte rule on.
TDivided Divide(const std::string& data, int count, qr::TQRMode mode = qr::qrSingle,
                qr::TDivisionRules rules = {}) {
  std::vector<std::uint8_t> bytes(data.begin(), data.end());
  // Gives the data the same four zero bytes that loading appends; the true length is passed
  // separately.
  bytes.resize(bytes.size() + 4, 0);
  TDivided out;
  out.Division = qr::DivideData(bytes, static_cast<std::int32_t>(data.size()), count, mode, rules,
                                out.Offsets);
  return out;
}

// Both the offsets and the mode can differ from the request, so each case states the mode before
// and after.
struct DivisionCase {
  std::string data;
  int count;
  qr::TQRMode mode;
  std::vector<int> offsets;
  qr::TQRMode modeAfter;
};

// Ten bytes in 4 pieces: 10 / 4 = 2 leaves a rest, and 10 > 3 * 3, so pieces of 3 still leave one
// byte for the last. Nine bytes in 4 stay at 2, since 3 * 3 would leave the last piece empty, and
// the last takes 3.
TEST(DivideData, PieceSizes) {
  const DivisionCase cases[] = {
      {"", 1, qr::qrSingle, {0, 0}, qr::qrSingle},
      {"", 4, qr::qrConnect, {0, 0}, qr::qrSingle},
      {std::string(10, 'a'), 3, qr::qrSingle, {0, 4, 8, 10}, qr::qrConnect},
      {std::string(10, 'a'), 4, qr::qrSingle, {0, 3, 6, 9, 10}, qr::qrConnect},
      {std::string(9, 'a'), 4, qr::qrSingle, {0, 2, 4, 6, 9}, qr::qrConnect},
      {std::string(5, 'a'), 4, qr::qrSingle, {0, 1, 2, 3, 5}, qr::qrConnect},
      {std::string(3, 'a'), 5, qr::qrSingle, {0, 1, 2, 3}, qr::qrConnect},
      {std::string(10, 'a'), 5, qr::qrPlus, {0, 2, 4, 6, 8, 10}, qr::qrPlus},
      {std::string(10, 'a'), 1, qr::qrConnect, {0, 10}, qr::qrSingle},
      // A boundary on a trail byte moves back by one.
      {Bytes({'A', 'B', 0x82, 0xA0, 'C', 'D'}), 2, qr::qrSingle, {0, 2, 6}, qr::qrConnect},
      // Forward when it cannot move back; the second cannot move and ends the division.
      {Bytes({0x82, 0xA0, 0x82, 0xA0}), 4, qr::qrSingle, {0, 2, 4}, qr::qrConnect},
  };
  for (const DivisionCase& c : cases) {
    SCOPED_TRACE(c.data + " / " + std::to_string(c.count));
    const TDivided d = Divide(c.data, c.count, c.mode);
    EXPECT_EQ(d.Used(), c.offsets);
    EXPECT_EQ(d.Division.Mode, c.modeAfter);
    // Whatever the division returns must also pass the check that guards the later steps.
    EXPECT_NO_THROW(qr::CheckDivision(static_cast<std::int32_t>(c.data.size()), d.Division.Count,
                                      d.Division.Mode, 16, d.Offsets));
  }
}

TEST(DivideData, ManyPiecesBecomePlusMode) {
  // 5000 / 1024 is 4, and pieces of 5 would use up the data before the last one. The last piece
  // therefore takes 5000 - 1023 * 4 = 908 bytes.
  const TDivided d = Divide(std::string(5000, '7'), 1024);
  EXPECT_EQ(d.Division.Count, 1024);
  EXPECT_EQ(d.Division.Mode, qr::qrPlus);
  for (int k = 1; k < 1024; ++k)
    ASSERT_EQ(d.Offsets[k] - d.Offsets[k - 1], 4) << k;
  EXPECT_EQ(d.Offsets[1024] - d.Offsets[1023], 908);

  // Connect mode links at most 16 symbols, so a request for 17 changes to plus mode.
  EXPECT_EQ(Divide(std::string(5000, '7'), 17, qr::qrConnect).Division.Mode, qr::qrPlus);
}

TEST(DivideData, WithoutTheDoubleByteRuleNoBoundaryMoves) {
  const std::string data = Bytes({'A', 'B', 0x82, 0xA0, 'C', 'D'});
  // The first switch is the double-byte rule, the second the UTF-8 rule. With both off the
  // boundary stays at 3, on the trail byte 0xA0, where the default moves it to 2.
  EXPECT_EQ(Divide(data, 2, qr::qrSingle, {false, false}).Used(), (std::vector<int>{0, 3, 6}));
}

// The division as the rule states it, scanning back over the lead bytes at
// every boundary, each boundary taken from where the byte division puts it:
// an independent oracle for the one-pass scan.
std::vector<int> OracleOffsets(const std::string& data, int count) {
  const auto lead = [](unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  };
  const auto trailRange = [](unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
  };
  const int len = static_cast<int>(data.size());
  // There are no more pieces than bytes, but one piece remains even for empty data, which gives
  // the offsets 0 and 0.
  count = std::clamp(std::min(count, len), 1, 1024);
  int chunk = len / count;
  // Rounds the chunk up only if that leaves at least one byte for the last piece.
  if (chunk * count < len && len > (chunk + 1) * (count - 1))
    ++chunk;
  std::vector<int> offsets = {0};
  for (int k = 1; k < count; ++k) {
    // Counts from k * chunk, not from the previous boundary, so moves do not add up. The maximum
    // keeps the piece from being empty when the previous boundary moved forward.
    int pos = std::max(k * chunk, offsets.back() + 1);
    if (pos >= len)
      break;
    // An odd run of lead bytes before the boundary means that the last of them is still waiting
    // for its trail byte. In an even run the lead bytes pair up among themselves, and the boundary
    // is already at the start of a character.
    int leads = 0;
    for (int i = pos - 1; i >= 0 && lead(static_cast<unsigned char>(data[i])); --i)
      ++leads;
    const auto b = static_cast<unsigned char>(data[pos]);
    if (b != 0 && leads % 2 == 1 && trailRange(b)) {
      // Back by one is preferred, but only while the piece keeps a byte.
      if (pos - 1 > offsets.back()) {
        --pos;
      } else if (pos + 1 >= len) {
        // Moving forward would reach the end and leave an empty last piece, so the boundary is
        // dropped. For 82 A0 82 A0 in 4 pieces, the first boundary moves from 1 to 2, the second
        // starts at 3 and stops here: 0, 2, 4.
        break;
      } else {
        ++pos;
      }
    }
    offsets.push_back(pos);
  }
  offsets.push_back(len);
  return offsets;
}

TEST(DivideData, OnePassScanAgreesWithTheRuleOnRandomShiftJisLikeData) {
  std::mt19937 random(7);
  // Edges of the lead and trail ranges, with bytes that are both, such as 0x82, and bytes that are
  // neither, such as 0x7F. Long runs of lead bytes are thus common.
  const unsigned char alphabet[] = {'A',  0x00, 0x40, 0x7F, 0x81, 0x82,
                                    0x9F, 0xA0, 0xE0, 0xFC, 0xFD};
  for (int round = 0; round < 2000; ++round) {
    std::string data;
    const int length = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < length; ++i)
      data += static_cast<char>(alphabet[std::uniform_int_distribution<int>(0, 10)(random)]);
    // May exceed the length, so that the limit on the count is tried as well.
    const int count = std::uniform_int_distribution<int>(1, 70)(random);
    ASSERT_EQ(Divide(data, count).Used(), OracleOffsets(data, count))
        << qrtest::Hex(BytesOf(data).data(), length) << " / " << count;
  }
}

// Asking about another piece must not disturb the current one. Version, mode and piece number are
// compared after each query, and the answer itself is compared with a real build.
TEST(PieceQueries, PieceBytesAndFitLeaveTheEncoderAsItWas) {
  auto e = qrtest::Prepared("0123456789ABCDEFGHIJ", 1, 3);
  // Twenty bytes in two pieces: ten digits, then ten letters. The different modes would reveal a
  // query that overwrote EmodeR.
  e->SetCount(2);
  e->DivideData();
  e->CheckParameters();
  const auto piece = e->PieceBytes(2);
  EXPECT_EQ(std::string(piece.begin(), piece.end()), "ABCDEFGHIJ");
  EXPECT_TRUE(e->PieceBytes(3).empty()) << "past the division";
  ASSERT_TRUE(e->FillPiece(1));
  ASSERT_TRUE(e->DataFits());
  ASSERT_EQ(e->EmodeR(), qr::miNumeric);
  for (int v = 1; v <= 40; ++v) {
    const bool fits = e->PieceFits(2, v);
    EXPECT_EQ(e->Version(), 1);
    EXPECT_EQ(e->EmodeR(), qr::miNumeric);
    EXPECT_EQ(e->PieceNo(), 1);
    // The same answer as building the piece in that version.
    auto built = qrtest::Prepared("0123456789ABCDEFGHIJ", v, 3);
    // A separate encoder is taken through the full sequence, so the query has no part in the
    // expected answer.
    built->SetCount(2);
    built->DivideData();
    built->CheckParameters();
    built->FillPiece(2);
    EXPECT_EQ(fits, built->BuildSymbol()) << v;
  }
  // Works on the data again after forty queries, which would fail or change the mode if they had
  // replaced the piece.
  ASSERT_TRUE(e->DataFits()) << "the current piece is still piece 1";
  EXPECT_EQ(e->EmodeR(), qr::miNumeric);
  // With the mode fixed, size no longer helps the letters, not even in version 40. The ten digits
  // take 4 + 10 + 34 = 48 bits and fit version 1.
  e->SetEmode(qr::miNumeric);
  EXPECT_FALSE(e->PieceFits(2, 40)) << "letters in numeric mode";
  EXPECT_TRUE(e->PieceFits(1, 1));
}

// What CheckDivision reads.
struct TDivisionState {
  // The defaults describe 120 bytes in three connected pieces and become valid once the offsets
  // are filled in.
  std::int32_t Len = 120;
  std::int32_t Count = 3;
  qr::TQRMode Mode = qr::qrConnect;
  std::int32_t Column = 16;
  qr::TOffsets Offsets{};
  void Check() const { qr::CheckDivision(Len, Count, Mode, Column, Offsets); }
};

// Each case changes one field of a valid state through a lambda without captures, which converts
// to the function pointer.
struct IllegalCase {
  const char* what;
  void (*spoil)(TDivisionState&);
  const char* message;
};

// The order of checks shows in the messages: a count that does not suit the mode is reported as a
// bad Count, before the offsets that no longer match it. Offsets must start at 0, rise strictly
// and end at Len.
TEST(CheckParameters, NamesTheFirstBadParameter) {
  const IllegalCase cases[] = {
      {"Len", [](TDivisionState& e) { e.Len = -1; }, "Illegal Len : -1"},
      {"Count low", [](TDivisionState& e) { e.Count = 0; }, "Illegal Count : 0"},
      {"Count high", [](TDivisionState& e) { e.Count = 1025; }, "Illegal Count : 1025"},
      {"Mode", [](TDivisionState& e) { e.Mode = static_cast<qr::TQRMode>(3); }, "Illegal Mode : 3"},
      {"Column", [](TDivisionState& e) { e.Column = 0; }, "Illegal Column : 0"},
      {"Column high", [](TDivisionState& e) { e.Column = 1025; }, "Illegal Column : 1025"},
      {"Single with 2", [](TDivisionState& e) { e.Mode = qr::qrSingle; }, "Illegal Count : 3"},
      {"Connect with 17", [](TDivisionState& e) { e.Count = 17; }, "Illegal Count : 17"},
      {"Offset 0", [](TDivisionState& e) { e.Offsets[0] = 1; }, "Illegal Offset[0] : 1"},
      {"Last offset", [](TDivisionState& e) { e.Offsets[3] = 119; }, "Illegal Offset[3] : 119"},
      {"Empty piece", [](TDivisionState& e) { e.Offsets[2] = e.Offsets[1]; },
       "Illegal Offset[2] : 40"},
  };
  for (const IllegalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so the damage done by one cannot reach the next.
    const TDivided d = Divide(std::string(120, 'x'), 3);
    ASSERT_EQ(d.Used(), (std::vector<int>{0, 40, 80, 120}));
    TDivisionState e;
    e.Offsets = d.Offsets;
    c.spoil(e);
    try {
      e.Check();
      // Reached only when the check accepts the spoiled state.
      ADD_FAILURE() << "no exception";
    } catch (const qr::EQRParameterError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Zero length is legal only as one piece in single mode with the offsets 0 and 0; connect mode is
// refused even with a count of 1.
TEST(CheckParameters, EmptyDataNeedsOneSinglePiece) {
  TDivisionState e;
  e.Len = 0;
  const TDivided d = Divide("", 1);
  e.Count = d.Division.Count;
  e.Mode = d.Division.Mode;
  e.Offsets = d.Offsets;
  EXPECT_NO_THROW(e.Check());
  e.Mode = qr::qrConnect;
  EXPECT_THROW(e.Check(), qr::EQRParameterError);
  // The same exception must also be caught under the general encoder error type.
  EXPECT_THROW(e.Check(), qr::EEncodeError) << "one error type below the one call";
  // Restored first, as the mode would otherwise be reported in place of the offset.
  e.Mode = qr::qrSingle;
  e.Offsets[1] = 5;
  try {
    e.Check();
    ADD_FAILURE();
  } catch (const qr::EQRParameterError& error) {
    EXPECT_STREQ(error.what(), "Illegal Offset[1] : 5");
  }
}

TEST(CheckParameters, ParityIsTheXorOfAllDataInConnectModeOnly) {
  // 0x41 ^ 0x42 = 0x03, and 0x03 ^ 0x43 = 0x40.
  EXPECT_EQ(qr::SeriesParity(BytesOf("ABC")), 0x40);
  qr::TQREncoder e;
  e.SetCode("ABC");
  e.LoadCode();
  e.SetCount(3);
  e.DivideData();
  e.CheckParameters();
  EXPECT_EQ(e.Parity(), 0x40);

  // The parity of this text would be 0x40 ^ 0x44 = 0x04, so finding 0x40 afterwards proves that it
  // was not computed again.
  e.SetCode("ABCD");
  e.LoadCode();
  e.SetCount(4);
  e.SetMode(qr::qrPlus);
  e.DivideData();
  e.CheckParameters();
  EXPECT_EQ(e.Parity(), 0x40) << "plus mode keeps the previous parity";
}

// Text divided between characters: every boundary at a character's start,
// and every piece within a character of the plain byte division's piece, so
// that the moves never add up on the last piece and whatever fits as bytes
// fits as characters (within one character's bytes).
TEST(DivideData, CharacterBoundariesStayNearTheByteDivision) {
  const std::string utf8A = "\xE3\x81\x82";      // U+3042 in UTF-8
  const std::string sjisA = Bytes({0x82, 0xA0}); // U+3042 in Shift_JIS
  struct Case {
    const char* what;
    std::string character;
    int characters;
    int count;
    qr::TDivisionRules rules;
  };
  // 15701 two-byte characters in 2 pieces put the plain boundary at byte 15701, inside a
  // character. 29045 of them in 16 give a chunk of 3631, so the odd multiples fall inside one.
  const Case cases[] = {
      {"UTF-8", utf8A, 15700, 2, {false, true}},
      {"UTF-8", utf8A, 15700, 16, {false, true}},
      {"UTF-8", utf8A, 15700, 1024, {false, true}},
      {"UTF-8", utf8A, 1000, 1024, {false, true}},    // fewer characters than pieces
      {"Shift_JIS", sjisA, 15701, 2, {true, false}},  // an odd chunk: the boundary moves
      {"Shift_JIS", sjisA, 29045, 16, {true, false}}, // an odd chunk: every boundary moves
      {"Shift_JIS", sjisA, 15700, 1024, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " x " + std::to_string(c.characters) + " / " +
                 std::to_string(c.count));
    std::string data;
    for (int i = 0; i < c.characters; ++i)
      data += c.character;
    const int width = static_cast<int>(c.character.size());
    const TDivided bytes = Divide(data, c.count, qr::qrSingle, {false, false});
    const TDivided chars = Divide(data, c.count, qr::qrSingle, c.rules);
    const int count = chars.Division.Count;
    // A character cannot be shared between pieces, so the characters limit the count as bytes do
    // in the plain division.
    EXPECT_EQ(count, std::min(c.count, c.characters));
    ASSERT_EQ(chars.Offsets[count], static_cast<int>(data.size()));
    for (int k = 1; k <= count; ++k) {
      // The characters of one case have equal width, so a multiple of it is the start of a
      // character or the end of the data.
      ASSERT_EQ(chars.Offsets[k] % width, 0) << "boundary " << k << " inside a character";
      const int piece = chars.Offsets[k] - chars.Offsets[k - 1];
      // The two divisions may differ in count; a piece without a plain counterpart is compared
      // with 0.
      const int plain = k <= bytes.Division.Count ? bytes.Offsets[k] - bytes.Offsets[k - 1] : 0;
      ASSERT_GT(piece, 0) << k;
      ASSERT_LE(std::abs(piece - plain), width - 1) << "piece " << k << " of " << count;
    }
  }
}

// Mixed UTF-8 text of one- to four-byte characters: no boundary inside a
// character, and while pieces are at least a character long, no boundary
// more than three bytes from the byte division's.
TEST(DivideData, Utf8BoundariesOnRandomText) {
  const std::string characters[] = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    std::string data;
    const int length = std::uniform_int_distribution<int>(1, 400)(random);
    // Adds whole characters, so the text may pass the chosen length by up to three bytes but does
    // not end inside a character.
    while (static_cast<int>(data.size()) < length)
      data += characters[std::uniform_int_distribution<int>(0, 3)(random)];
    // At most one piece per four bytes keeps the plain pieces as long as the longest character.
    // The limit of three bytes checked below depends on this.
    const int longest = static_cast<int>(data.size()) / 4;
    const int count = std::uniform_int_distribution<int>(1, std::max(1, longest))(random);
    const TDivided bytes = Divide(data, count, qr::qrSingle, {false, false});
    const TDivided chars = Divide(data, count, qr::qrSingle, {false, true});
    for (int k = 1; k <= chars.Division.Count; ++k) {
      // Looks at the start of each piece; the final offset equals the size and has no byte to
      // read.
      const int at = chars.Offsets[k - 1];
      ASSERT_FALSE(qr::IsUtf8Continuation(static_cast<std::uint8_t>(data[std::size_t(at)])))
          << data.size() << " / " << count << " piece " << k;
      if (k <= bytes.Division.Count) {
        ASSERT_LE(std::abs(chars.Offsets[k] - bytes.Offsets[k]), 3);
      }
    }
  }
}

// 15,700 three-byte characters in 16 symbols of version 40-L: as bytes each
// piece takes at most 2,944 of the 2,949 bytes a symbol holds after its
// headers, so as characters each must fit too, the last one included.
TEST(DivideData, Utf8SeriesThatFitsAsBytesFitsAsCharacters) {
  // 47100 bytes. The room in 40-L is 2956 * 8 = 23648 bits less 20 for the series header, 12 for
  // the ECI, 4 for the mode and 16 for the count: 23596 bits, or 2949 whole bytes.
  std::string text;
  for (int i = 0; i < 15700; ++i)
    text += "\xE3\x81\x82";
  qr::TQREncoder e;
  e.SetCode(text);
  e.SetEci(qr::EciUtf8);
  e.SetMode(qr::qrConnect);
  e.SetCount(16);
  e.SetVersion(40);
  e.LoadCode();
  e.DivideData();
  e.CheckParameters();
  // Fewer pieces would be longer ones, and the sum above would no longer apply.
  ASSERT_EQ(e.Count(), 16);
  // A piece may exceed the 2944 bytes of the plain division by two at most, which gives 2946 and
  // still fits.
  for (int k = 1; k <= 16; ++k)
    EXPECT_TRUE(e.PieceFits(k, 40))
        << "piece " << k << " has " << e.PieceBytes(k).size() << " bytes";
}

} // namespace
