// --charset: Shift_JIS where every character has a form there, UTF-8 after
// its ECI header otherwise, and read back as the same text.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_test_support.h"
#include "sjis.h"

namespace qrclitest {
namespace {

// Texts Shift_JIS writes: auto gives exactly the symbol of their Shift_JIS
// bytes given raw with -i, as every such text was made before UTF-8 came.
TEST(Charset, TextsShiftJisWritesKeepTheirSymbols) {
  const char* const texts[] = {"HELLO WORLD 0123", "こんにちは、世界", "東京都千代田区1-1",
                               "~7e~ tilde"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TTempDir dir;
    std::ofstream(dir / "sjis.bin", std::ios::binary) << qr::Utf8ToShiftJis(text);
    const TRun raw = RunInProcess({"-i", (dir / "sjis.bin").string(), "-l", "M", "--pbm"});
    ASSERT_EQ(raw.Exit, 0) << raw.Err;
    for (const char* charset : {"auto", "sjis"}) {
      const TRun run = RunInProcess({text, "--charset", charset, "-l", "M", "--pbm", "--info"});
      ASSERT_EQ(run.Exit, 0) << run.Err;
      EXPECT_EQ(run.Out, raw.Out) << charset;
      EXPECT_EQ(InfoValue(run, "Charset"), "sjis");
    }
  }
}

struct TCharsetCase {
  const char* Text;
  const char* Charset;
  int Exit;
  const char* Written; // Charset= of --info, or the message for a refusal
};

TEST(Charset, WhatEachChoiceMakesOrRefuses) {
  const TCharsetCase cases[] = {
      {"Café", "auto", 0, "utf8"},
      {"Café", "utf8", 0, "utf8"},
      {"Café", "sjis", 2,
       "qrmaker-cli: TEXT: character U+00E9 (é) at position 4 has no Shift_JIS form\n"},
      {"plain", "utf8", 0, "utf8"},
      {"日本語", "auto", 0, "sjis"},
      {"日本語", "utf8", 0, "utf8"},
      {"𠮷野家", "auto", 0, "utf8"},
      // The system's table writes these as the ASCII bytes of \ and ~.
      {"¥500", "auto", 0, "utf8"},
      {"¥500", "sjis", 2,
       "qrmaker-cli: TEXT: character U+00A5 (¥) at position 1 has no Shift_JIS form\n"},
      {"a‾b", "auto", 0, "utf8"},
      {"a‾b", "sjis", 2,
       "qrmaker-cli: TEXT: character U+203E (‾) at position 2 has no Shift_JIS form\n"},
      // What readers would not decode as typed from Shift_JIS: a half-width
      // katakana in a byte segment (Java ZXing reads "Tel ﾃﾞﾝﾜ" as "Tel ����"),
      // and the characters only Windows' code page 932 has.
      {"Tel ﾃﾞﾝﾜ", "auto", 0, "utf8"},
      {"㈱サンプル①", "auto", 0, "utf8"},
      {"髙橋", "auto", 0, "utf8"},
      {"5〜9", "auto", 0, "sjis"}, // one JIS character, named two ways
      {"5～9", "auto", 0, "sjis"},
      {"\xff", "auto", 2, "qrmaker-cli: TEXT: invalid UTF-8 byte 0xFF at position 1\n"},
      {"\xff", "utf8", 2, "qrmaker-cli: TEXT: invalid UTF-8 byte 0xFF at position 1\n"},
  };
  for (const TCharsetCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " --charset " + c.Charset);
    const TRun run = RunInProcess({c.Text, "--charset", c.Charset, "--info", "--pbm", "--check"});
    EXPECT_EQ(run.Exit, c.Exit) << run.Err;
    if (c.Exit == 0) {
      EXPECT_EQ(InfoValue(run, "Charset"), c.Written);
    } else {
      EXPECT_EQ(run.Err, c.Written);
    }
  }
}

// Latin, Cyrillic outside JIS X 0208 (ї), CJK outside it (𠮷) and emoji, drawn to a PNG and read
// by zxing-cpp as the same text, the ECI header saying it is UTF-8.
TEST(Charset, Utf8TextsReadBackAsThemselves) {
  const char* const texts[] = {"Café München", "Ñandú",         "Привіт, Київ", "𠮷野家 🍜",
                               "😀🎉",           "Café 😀 𠮷野家", "¥500 ‾"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TTempDir dir;
    const TRun run =
        RunInProcess({text, "-o", (dir / "x.png").string(), "--pxmag", "3", "--check"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::vector<TDecoded> read = DecodeAll(LoadPicture(dir / "x.png"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].HasEci);
    EXPECT_EQ(read[0].Text, text);
    EXPECT_EQ(read[0].Bytes, text);
  }
}

// A series of UTF-8 text: every piece carries the ECI and reads alone as text.
TEST(Charset, Utf8SeriesPiecesReadAloneAsText) {
  TTempDir dir;
  const std::string text = "Ünïcödé 😀 𠮷野家 — Привет 🎉 Café";
  const TRun run = RunInProcess(
      {text, "--count", "4", "-o", (dir / "x.png").string(), "--pxmag", "3", "--check"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::string joined;
  std::vector<TDecoded> read = DecodeAll(LoadPicture(dir / "x.png"));
  ASSERT_EQ(read.size(), 4u);
  std::sort(read.begin(), read.end(),
            [](const TDecoded& a, const TDecoded& b) { return a.SequenceIndex < b.SequenceIndex; });
  for (const TDecoded& d : read) {
    EXPECT_TRUE(d.HasEci);
    EXPECT_EQ(d.Text, d.Bytes);
    joined += d.Text;
  }
  EXPECT_EQ(joined, text);
}

// -i takes bytes as they are, with no ECI, unless --charset utf8 marks them.
TEST(Charset, InputFileIsRawUnlessMarkedUtf8) {
  TTempDir dir;
  std::ofstream(dir / "data.txt", std::ios::binary) << "Café";
  const std::string file = (dir / "data.txt").string();
  const TRun raw = RunInProcess({"-i", file, "--info", "--pbm"});
  ASSERT_EQ(raw.Exit, 0) << raw.Err;
  EXPECT_EQ(InfoValue(raw, "Charset"), "sjis");
  const TRun marked = RunInProcess({"-i", file, "--charset", "utf8", "--info", "--pbm", "--check"});
  ASSERT_EQ(marked.Exit, 0) << marked.Err;
  EXPECT_EQ(InfoValue(marked, "Charset"), "utf8");
  EXPECT_NE(marked.Out, raw.Out);

  std::ofstream(dir / "bad.txt", std::ios::binary) << "ab\xc3";
  const TRun bad = RunInProcess({"-i", (dir / "bad.txt").string(), "--charset", "utf8", "--pbm"});
  EXPECT_EQ(bad.Exit, 2);
  EXPECT_NE(bad.Err.find("invalid UTF-8 byte 0xC3 at position 3"), std::string::npos) << bad.Err;
}

// In one byte segment a text beyond ASCII is UTF-8 after its ECI header;
// ASCII stays as it was.
TEST(Charset, ByteModeWritesTextBeyondAsciiInUtf8) {
  for (const auto& [text, charset] : {std::pair{"Neil翔", "utf8"}, {"plain", "sjis"}}) {
    const TRun run = RunInProcess({text, "--emode", "byte", "--info", "--pbm", "--check"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(InfoValue(run, "Charset"), charset) << text;
  }
}

TEST(Charset, KanjiModeRefusesUtf8WithAReason) {
  const TRun run = RunInProcess({"Café", "--emode", "kanji", "--pbm"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(run.Err, "qrmaker-cli: piece 1 of 1 cannot be written in Kanji mode, which holds only "
                     "Shift_JIS text, not UTF-8\n");
}

} // namespace
} // namespace qrclitest
