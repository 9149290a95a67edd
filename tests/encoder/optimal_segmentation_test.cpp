// The fewest-bits division, checked against an exhaustive search over every
// division of short texts, against the rule division and one fixed mode, and
// by reading the written segments back into bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "encoder_fixture.h"
#include "segment_stream.h"

namespace {

using qrtest::Prepared;
using qrtest::ReadStream;
using qrtest::TReadStream;

// ---- an independent oracle -------------------------------------------------------

struct TChar {
  int Class; // 0 digit, 1 other alphanumeric, 2 byte, 3 Kanji pair
  int Bytes;
};

bool IsAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         std::string(" $%*+-./:").find(static_cast<char>(c)) != std::string::npos;
}

// The characters as a left-to-right reader sees them: a pair in the Kanji
// ranges 0x8140-0x9FFC and 0xE040-0xEBBF is one character, any other byte is one.
std::vector<TChar> Characters(const std::string& s) {
  std::vector<TChar> out;
  for (size_t i = 0; i < s.size();) {
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    const bool lead = (a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEB);
    const bool trail = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    if (lead && trail && i + 1 < s.size() && !(a == 0xEB && b > 0xBF)) {
      out.push_back({3, 2});
      i += 2;
    } else {
      out.push_back({a >= '0' && a <= '9' ? 0 : IsAlnum(a) ? 1 : 2, 1});
      ++i;
    }
  }
  return out;
}

// A Kanji pair is written in Kanji mode only: in a byte segment without an
// ECI header a reader guesses its character set.
bool CanWrite(int mode, const TChar& c) {
  if (c.Class == 3)
    return mode == 3;
  return mode != 3 && mode >= c.Class;
}

// Bits of one segment of mode m holding chars characters of bytes bytes.
int SegmentBits(int m, int chars, int bytes, const std::array<std::int32_t, 4>& countBits) {
  const int data[] = {10 * (chars / 3) + (chars % 3 == 1   ? 4
                                          : chars % 3 == 2 ? 7
                                                           : 0),
                      11 * (chars / 2) + 6 * (chars % 2), 8 * bytes, 13 * chars};
  return 4 + countBits[m] + data[m];
}

// Up to 3^12 divisions: still quick.
constexpr size_t MaxExhaustiveChars = 12;

// Every assignment of a mode to each character; runs of one mode are segments.
int ExhaustiveMinimum(const std::vector<TChar>& chars,
                      const std::array<std::int32_t, 4>& countBits) {
  std::vector<int> modes(chars.size(), 0);
  int best = INT_MAX;
  auto cost = [&] {
    int total = 0;
    for (size_t i = 0; i < chars.size();) {
      size_t j = i;
      int bytes = 0;
      while (j < chars.size() && modes[j] == modes[i])
        bytes += chars[j++].Bytes;
      total += SegmentBits(modes[i], static_cast<int>(j - i), bytes, countBits);
      i = j;
    }
    return total;
  };
  auto search = [&](auto&& self, size_t i) -> void {
    if (i == chars.size()) {
      best = std::min(best, cost());
      return;
    }
    for (int m = 0; m < 4; ++m) {
      if (!CanWrite(m, chars[i]))
        continue;
      modes[i] = m;
      self(self, i + 1);
    }
  };
  search(search, 0);
  return chars.empty() ? 0 : best;
}

// Bits of the whole text in one fixed mode; INT_MAX when the mode cannot write it.
int FixedModeBits(int m, const std::vector<TChar>& chars,
                  const std::array<std::int32_t, 4>& countBits) {
  int bytes = 0;
  for (const TChar& c : chars) {
    if (!CanWrite(m, c))
      return INT_MAX;
    bytes += c.Bytes;
  }
  return SegmentBits(m, static_cast<int>(chars.size()), bytes, countBits);
}

// ---- running the encoder ----------------------------------------------------------

// The stream written; Ok false when the text does not fit version-L.
TReadStream Encoded(const std::string& text, int version, qr::TSegmentation division) {
  const auto data = qrtest::EncodeDataOf(qrtest::RequestFor(text, version, 0, -1, division));
  if (!data.Fits) {
    TReadStream none;
    none.Ok = false;
    return none;
  }
  return ReadStream(data.Codewords, version);
}

std::string S(std::initializer_list<int> bytes) {
  return qrtest::Bytes(bytes);
}

const std::string Kan = S({0x8A, 0xBF}); // 漢
const std::string Ji = S({0x8E, 0x9A});  // 字
const std::string Ko = S({0x8C, 0xC2});  // 個
const std::string En = S({0x89, 0x7E});  // 円

struct TCase {
  const char* Name;
  std::string Text;
  int Version;
  const char* Modes; // what the division writes
};

// Each case is also checked against the exhaustive search below.
const TCase Cases[] = {
    {"digits", "01234567", 1, "N:8"},
    {"alphanumerics", "AC-42", 1, "A:5"},
    {"bytes", "hello, world", 1, "B:12"},
    {"Kanji", Kan + Ji, 1, "K:2"},
    {"a digit run too short to split off", "ab123", 1, "B:5"},
    {"a digit run that pays", "ab1234", 1, "B:2 N:4"},
    {"digits joining alphanumerics on a tie", "1234567A", 1, "A:8"},
    {"digits ahead of an alphanumeric", "12345678A", 1, "N:8 A:1"},
    {"digits enclosed in alphanumerics", "AB12345678901234567890CD", 1, "A:2 N:20 A:2"},
    {"a Kanji between letters stays in Kanji mode", "A" + Kan + "B", 1, "A:1 K:1 A:1"},
    {"scattered Kanji in a price line", "x 3" + Ko + " = 384" + En, 1, "B:3 K:1 B:6 K:1"},
    {"a Kanji run beside bytes", Kan + Ji + Kan + Ji + Kan + "abc", 1, "K:5 B:3"},
    {"a lead byte before a space", S({0x82, 0x20}), 1, "B:2"},
    {"a lead byte at the end", "12" + S({0x82}), 1, "B:3"},
    {"0xEBC0 is past the Kanji ranges", S({0xEB, 0xC0}), 1, "B:2"},
    {"0xEBBF is the last Kanji", S({0xEB, 0xBF}) + Kan, 1, "K:2"},
    {"six digits split at version 9", "a123456b", 9, "B:1 N:6 B:1"},
    {"six digits stay bytes at version 10", "a123456b", 10, "B:8"},
    {"eight digits split at version 26", "a12345678b", 26, "B:1 N:8 B:1"},
    {"eight digits stay bytes at version 27", "a12345678b", 27, "B:10"},
};

TEST(OptimalSegmentation, TableOfTexts) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const TReadStream s = Encoded(c.Text, c.Version, qr::sgOptimal);
    ASSERT_TRUE(s.Ok);
    EXPECT_EQ(s.Modes(), c.Modes);
    EXPECT_EQ(s.Bytes, c.Text);
    const std::vector<TChar> chars = Characters(c.Text);
    if (chars.size() <= MaxExhaustiveChars) {
      EXPECT_EQ(s.Bits, ExhaustiveMinimum(chars, qr::VersionSpecs()[c.Version].CountBits));
    }
  }
}

TEST(OptimalSegmentation, EmptyPieceWritesNoSegment) {
  const auto data = qrtest::EncodeDataOf(qrtest::RequestFor("", 1, 0, -1, qr::sgOptimal));
  ASSERT_TRUE(data.Fits);
  EXPECT_EQ(qrtest::Hex(data.Codewords, 4), "00 EC 11 EC");
  EXPECT_EQ(data.LastMode, -1);
}

TEST(OptimalSegmentation, EmodeRIsTheLastSegmentsMode) {
  auto e = Prepared("ab1234", 1);
  e->SetSegmentation(qr::sgOptimal);
  ASSERT_TRUE(e->DataFits());
  EXPECT_EQ(e->EmodeR(), qr::miNumeric);
}

// Random short texts over every class, the awkward bytes included.
std::string RandomText(std::mt19937& rng, int chars) {
  static const std::vector<std::string> alphabet = {"0",
                                                    "7",
                                                    "A",
                                                    "Z",
                                                    " ",
                                                    ":",
                                                    "a",
                                                    "~",
                                                    "\n",
                                                    S({0xA5}),
                                                    S({0xFF}),
                                                    S({0x80}),
                                                    Kan,
                                                    Ji,
                                                    S({0xE0, 0x40}),
                                                    S({0xEB, 0xBF}),
                                                    S({0xEB, 0xC0}),
                                                    S({0x82}),
                                                    S({0x9F, 0xFC})};
  std::string s;
  for (int i = 0; i < chars; ++i)
    s += alphabet[rng() % alphabet.size()];
  return s;
}

// Rule and optimal on the same text and version; the optimal is checked
// against the rule, every fixed mode that can write the text, and (when short)
// the exhaustive minimum.
void CheckAgainstEveryDivision(const std::string& text, int version, bool exhaustive) {
  const auto& countBits = qr::VersionSpecs()[version].CountBits;
  const std::vector<TChar> chars = Characters(text);
  const TReadStream optimal = Encoded(text, version, qr::sgOptimal);
  const TReadStream rule = Encoded(text, version, qr::sgRule);
  if (!optimal.Ok) {
    // Kanji kept apart can take more room than one symbol has: then no
    // division fits, the rule's neither.
    EXPECT_FALSE(rule.Ok);
    if (exhaustive) {
      EXPECT_GT(ExhaustiveMinimum(chars, countBits),
                8 * qr::VersionSpecs()[version].Levels[0].DataCodewords);
    }
    return;
  }
  EXPECT_EQ(optimal.Bytes, text);
  // A rule division that does not fit holds more bits than the one that does.
  if (rule.Ok) {
    EXPECT_LE(optimal.Bits, rule.Bits)
        << "rule " << rule.Modes() << ", optimal " << optimal.Modes();
  }
  for (int m = 0; m < 4; ++m) {
    EXPECT_LE(optimal.Bits, FixedModeBits(m, chars, countBits)) << "mode " << m;
  }
  if (exhaustive) {
    EXPECT_EQ(optimal.Bits, ExhaustiveMinimum(chars, countBits)) << optimal.Modes();
  }
}

constexpr int GroupVersions[] = {1, 9, 10, 26, 27, 40};

TEST(OptimalSegmentation, ShortTextsMatchTheExhaustiveSearch) {
  std::mt19937 rng(10);
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomText(rng, 1 + round % 8);
    for (const int v : GroupVersions) {
      SCOPED_TRACE("round " + std::to_string(round) + " version " + std::to_string(v));
      CheckAgainstEveryDivision(text, v, true);
    }
  }
}

// Runs long enough that mode switches pay, in every version group.
TEST(OptimalSegmentation, LongTextsNeverCostMoreThanTheRuleOrOneMode) {
  std::mt19937 rng(27);
  static const std::vector<std::string> runs = {
      "0123456789", "HELLO WORLD", "hello", Kan + Ji + Kan, S({0x82, 0x20}), "12", "X"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    while (text.size() < 120)
      text += runs[rng() % runs.size()];
    SCOPED_TRACE("round " + std::to_string(round));
    CheckAgainstEveryDivision(text, 10 + round % 31, false);
  }
}

// The rule gives up on a symbol the fewest-bits division still fills: its
// one run of look-ahead joins runs that cost less apart.
TEST(OptimalSegmentation, FitsWhereTheRuleDoesNot) {
  const std::string text = "1234xABC1234AB123xab123ab1234AB";
  EXPECT_FALSE(Encoded(text, 2, qr::sgRule).Ok);
  const TReadStream optimal = Encoded(text, 2, qr::sgOptimal);
  ASSERT_TRUE(optimal.Ok);
  EXPECT_EQ(optimal.Bytes, text);
}

// Kanji between letters stay in Kanji mode even where bytes would be fewer
// bits: the twelve segments of "ab" and a Kanji character six times do not
// fit 2-L, and the division does not make them fit by writing the Kanji as
// bytes.
TEST(OptimalSegmentation, ScatteredKanjiAreNeverWrittenAsBytes) {
  std::string text;
  for (int i = 0; i < 6; ++i)
    text += "ab" + Kan;
  EXPECT_FALSE(Encoded(text, 2, qr::sgOptimal).Ok);
  const TReadStream optimal = Encoded(text, 3, qr::sgOptimal);
  ASSERT_TRUE(optimal.Ok);
  EXPECT_EQ(optimal.Modes(), "B:2 K:1 B:2 K:1 B:2 K:1 B:2 K:1 B:2 K:1 B:2 K:1");
}

// Data that is no text (a file's bytes) may have its Kanji-like pairs
// written as bytes, where that takes fewer bits.
TEST(OptimalSegmentation, PairsOfDataThatIsNoTextMayBeBytes) {
  const std::string text = "A" + Kan + "B";
  qr::TSymbolRequest request = qrtest::RequestFor(text, 1, 0, -1, qr::sgOptimal);
  request.Data.PairsAsBytes = true;
  const auto data = qrtest::EncodeDataOf(request);
  ASSERT_TRUE(data.Fits);
  const TReadStream s = ReadStream(data.Codewords, 1);
  EXPECT_EQ(s.Modes(), "B:4");
  EXPECT_EQ(s.Bytes, text);
}

TEST(OptimalSegmentation, StructuredAppendHeaderIsUnchanged) {
  for (const qr::TSegmentation division : {qr::sgRule, qr::sgOptimal}) {
    auto e = std::make_unique<qr::TQREncoder>();
    e->SetCode("01234567ab1234");
    e->SetVersion(1);
    e->SetEclevel(1);
    e->SetMode(qr::qrConnect);
    e->SetCount(3);
    e->SetSegmentation(division);
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    ASSERT_TRUE(e->FillPiece(2));
    ASSERT_TRUE(e->DataFits());
    // 0011, piece 1 (0-based), total 2 (count - 1), then the parity of all bytes.
    EXPECT_EQ(qrtest::Hex(e->Work().Symbol.DataCodewords.data(), 2),
              "31 2" + std::string(1, "0123456789ABCDEF"[e->Parity() >> 4]));
    const TReadStream s = ReadStream(*e);
    ASSERT_FALSE(s.Segments.empty());
    EXPECT_EQ(s.Segments[0].Mode, -1);
  }
}

} // namespace
