/*
 * Builds test strings byte by byte from a std::mt19937 seeded anew in each generator, so equal
 * arguments give equal text. Draws are reduced with % rather than a standard distribution, whose
 * results may differ between library implementations. Two tables are built on first use and then
 * shared: the bytes outside the alphanumeric set and the Kanji lead ranges, and the Shift_JIS
 * trail bytes iconv accepts under each lead byte. MixedText joins the output of four other
 * generators and relies on their byte ranges when it cuts the result.
 */
#include "sample_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <vector>

namespace qrtest {
namespace {

constexpr char AlphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

bool IsAlphanumeric(int b) {
  // The loop stops at the terminator before comparing it, so byte 0 is not in the set and ends up
  // among the bytes ByteText draws.
  for (const char* p = AlphanumericSet; *p != 0; ++p) {
    if (*p == b)
      return true;
  }
  return false;
}

// The bytes ByteText draws from.
const std::vector<char>& ByteOnlyBytes() {
  static const std::vector<char> bytes = [] {
    std::vector<char> v;
    for (int b = 0; b < 256; ++b) {
      if (!IsAlphanumeric(b) && !IsKanjiLead(static_cast<unsigned char>(b)))
        v.push_back(static_cast<char>(b));
    }
    return v;
  }();
  return bytes;
}

// True when glibc's Shift_JIS table knows the two bytes as one character.
bool IsJisCharacter(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char out[8];
  char* inp = in;
  char* outp = out;
  size_t inLeft = 2;
  size_t outLeft = sizeof out;
  // Returns the descriptor to its initial state, so that a pair rejected earlier cannot affect
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
}

// Trail bytes of the real characters, per lead byte.
using TJisTable = std::array<std::vector<unsigned char>, 256>;

const TJisTable& JisTable() {
  // Filled on the first call only, since it tries every candidate pair through iconv.
  static const TJisTable table = [] {
    TJisTable t;
    iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("iconv has no SHIFT_JIS");
    // The gap 0xA0-0xDF is skipped because Shift_JIS has no two-byte characters starting there;
    // 0x7F is likewise never a trail byte.
    for (int lead = 0x81; lead <= 0xEA; ++lead) {
      if (lead > 0x9F && lead < 0xE0)
        continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail != 0x7F && IsJisCharacter(cd, static_cast<unsigned char>(lead),
                                            static_cast<unsigned char>(trail))) {
          t[lead].push_back(static_cast<unsigned char>(trail));
        }
      }
    }
    iconv_close(cd);
    return t;
  }();
  return table;
}

void AppendCharacter(std::string& s, int lead, std::mt19937& rng) {
  const std::vector<unsigned char>& trails = JisTable()[lead];
  if (trails.empty())
    throw std::runtime_error("no JIS characters under lead byte " + std::to_string(lead));
  s.push_back(static_cast<char>(lead));
  s.push_back(static_cast<char>(trails[rng() % trails.size()]));
}

// A random lead byte of the first range that carries characters.
int LowLead(std::mt19937& rng) {
  // Draws again when a lead byte has no characters, so the number of rng values used varies; the
  // result lies in 0x81-0x9F.
  for (;;) {
    const int lead = 0x81 + static_cast<int>(rng() % 31);
    if (!JisTable()[lead].empty())
      return lead;
  }
}

} // namespace

bool IsKanjiLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEB);
}

std::string DigitText(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

std::string AlphanumericText(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(AlphanumericSet[rng() % 45]);
  return s;
}

std::string ByteText(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const std::vector<char>& bytes = ByteOnlyBytes();
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(bytes[rng() % bytes.size()]);
  return s;
}

std::string AnyByteText(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>(rng() & 0xFF));
  return s;
}

std::string KanjiText(int chars, std::uint32_t seed) {
  std::mt19937 rng(seed);
  static const std::string kanji = "\x8A\xBF\x8E\x9A"; // 漢字
  // Takes two bytes per character and at most both characters: chars = 1 gives the first alone, 0
  // an empty string.
  std::string s = kanji.substr(0, 2 * static_cast<size_t>(std::min(chars, 2)));
  for (int i = 2; i < chars; ++i) {
    // Odd positions step through the upper range: i = 3 gives 0xE1, i = 21 gives 0xEA and i = 23
    // wraps to 0xE0.
    const int lead = i % 2 == 0 ? LowLead(rng) : 0xE0 + (i / 2) % 11;
    AppendCharacter(s, lead, rng);
  }
  return s;
}

std::string KanjiRunText(int chars, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  int lead = 0x89 + static_cast<int>(rng() % 15);
  // Starts in 0x40-0x7E, so the first trail byte is never the invalid 0x7F.
  int trail = 0x40 + static_cast<int>(rng() % 0x3F);
  for (int i = 0; i < chars; ++i) {
    s.push_back(static_cast<char>(lead));
    s.push_back(static_cast<char>(trail));
    // Steps over 0x7F, then past 0xFC moves on to the next lead byte, with 0x97 wrapping to 0x89.
    trail = trail == 0x7E ? 0x80 : trail + 1;
    if (trail > 0xFC) {
      trail = 0x40;
      lead = lead == 0x97 ? 0x89 : lead + 1;
    }
  }
  return s;
}

std::string MixedText(int n, std::uint32_t seed) {
  std::string s;
  // Each round adds 14 + 6 + 9 + 5 = 34 bytes and shifts the seed by one, so the blocks differ; n
  // = 40 takes two rounds.
  for (std::uint32_t block = 0; static_cast<int>(s.size()) < n; ++block) {
    s += DigitText(14, seed + block);
    s += KanjiText(3, seed + block);
    s += AlphanumericText(9, seed + block);
    s += ByteText(5, seed + block);
  }
  // Cut without leaving the first byte of a character at the end.
  size_t cut = static_cast<size_t>(n);
  size_t i = 0;
  // Walks from the start, because a trail byte can look like a lead byte when seen alone. With n =
  // 15 the walk goes from 14 to 16, past the cut, so the text ends at 14 bytes. ByteText leaves
  // out lead bytes, which keeps the walk in step.
  while (i < cut)
    i += IsKanjiLead(static_cast<unsigned char>(s[i])) ? 2 : 1;
  if (i > cut)
    --cut;
  s.resize(cut);
  return s;
}

std::string Utf8Text(int chars, std::uint32_t seed) {
  static const char* const pool[] = {"a",  "7",  "é",  "ñ",  "ü", "Ж", "я", "日",
                                     "本", "語", "ア", "𠮷", "😀", "🎉", "€", " "};
  constexpr std::uint32_t size = sizeof pool / sizeof pool[0];
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < chars; ++i)
    s += pool[rng() % size];
  return s;
}

} // namespace qrtest
