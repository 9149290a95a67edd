// The Charset property: the character set Code's bytes are written in.
#include <gtest/gtest.h>

#include "component_fixture.h"
#include "stored_settings.h"

namespace {

using qrtest::TComponentFixture;

// "Жa" in UTF-8: D0 96 61, whose last two bytes are also a Shift_JIS Kanji pair.
const std::string Zhe = "\xD0\x96"
                        "a";

TEST(Charset, ShiftJisIsTheInitialValue) {
  TComponentFixture f;
  EXPECT_EQ(f.Q->Charset(), qr::chsShiftJIS);
  EXPECT_EQ(f.Q->Encoder().Eci(), qr::NoEci);
}

TEST(Charset, OutOfRangeWriteChangesNothingAndFiresNothing) {
  TComponentFixture f;
  f.Q->SetCharset(static_cast<qr::TCharset>(2));
  EXPECT_EQ(f.Q->Charset(), qr::chsShiftJIS);
  EXPECT_TRUE(f.Events.empty());
}

// The same bytes: Kanji mode where they are Shift_JIS, byte mode after the
// UTF-8 header, and back.
TEST(Charset, WritingRegeneratesInTheNewCharacterSet) {
  TComponentFixture f;
  f.Q->SetCode(Zhe);
  EXPECT_EQ(f.Q->EmodeR(), qr::miKanji) << "as Shift_JIS, 96 61 is a Kanji character";
  f.Events.clear();

  f.Q->SetCharset(qr::chsUTF8);
  EXPECT_EQ(f.Regenerations(), 1);
  EXPECT_TRUE(f.Q->SymbolDisped());
  EXPECT_EQ(f.Q->Encoder().Eci(), qr::EciUtf8);
  EXPECT_EQ(f.Q->EmodeR(), qr::miByte);

  f.Q->SetEmode(qr::miKanji);
  EXPECT_FALSE(f.Q->SymbolDisped()) << "Kanji mode writes only Shift_JIS";
  f.Q->SetCharset(qr::chsShiftJIS);
  f.Q->SetCode("\x93\xFA\x96\x7B"); // 日本 in Shift_JIS
  EXPECT_TRUE(f.Q->SymbolDisped());
}

TEST(Charset, StoredOnlyWhenNotTheInitialValueAndBeforeCode) {
  qrtest::TFakeFactory graphics;
  auto q = std::make_unique<qr::TQRCode>(graphics);
  q->SetCode(Zhe);
  EXPECT_EQ(qr::WriteStoredSettings(*q).find("Charset"), std::string::npos);
  q->SetCharset(qr::chsUTF8);
  const std::string text = qr::WriteStoredSettings(*q);
  const auto charset = text.find("\nCharset = chsUTF8\n");
  ASSERT_NE(charset, std::string::npos) << text;
  EXPECT_LT(charset, text.find("\nCode = ")) << text;

  auto copy = std::make_unique<qr::TQRCode>(graphics);
  qr::ReadStoredSettings(*copy, text);
  EXPECT_EQ(copy->Charset(), qr::chsUTF8);
  EXPECT_EQ(copy->Code(), Zhe);
  EXPECT_THROW(qr::ReadStoredSettings(*copy, "Charset = chsLatin1\n"), qr::EStoredSettingsError);

  // A description written before the property existed reads as Shift_JIS.
  auto old = std::make_unique<qr::TQRCode>(graphics);
  qr::ReadStoredSettings(*old, "Code = \"abc\"\n");
  EXPECT_EQ(old->Charset(), qr::chsShiftJIS);
}

} // namespace
