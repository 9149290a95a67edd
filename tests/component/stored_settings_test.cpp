#include <gtest/gtest.h>

#include "component_fixture.h"
#include "stored_settings.h"

namespace {

using qrtest::TComponentFixture;

// Column starts at 16; a description stores it whenever it is not 16 (10
// included, which an older writer omitted and which then read back as 16),
// and a description without the line keeps 16.
TEST(StoredSettings, ColumnReadsBackWhatWasWritten) {
  qrtest::TFakeFactory graphics;
  qr::TQRCode f(graphics);
  EXPECT_EQ(qr::WriteStoredSettings(f).find("Column"), std::string::npos);
  f.SetColumn(10);
  const std::string text = qr::WriteStoredSettings(f);
  EXPECT_NE(text.find("Column = 10\n"), std::string::npos);

  TComponentFixture g;
  qr::ReadStoredSettings(*g.Q, text);
  EXPECT_EQ(g.Q->Column(), 10);
  TComponentFixture h;
  qr::ReadStoredSettings(*h.Q, "Version = 3\n");
  EXPECT_EQ(h.Q->Column(), 16);
}

TEST(StoredSettings, WhatIsOmitted) {
  qrtest::TFakeFactory graphics;
  qr::TQRCode fresh(graphics);
  std::string text = qr::WriteStoredSettings(fresh);
  text.insert(0, 1, '\n');
  for (const char* omitted : {"Code", "Mode", "Count", "Version", "Eclevel", "Emode", "Masktype", "Pxmag",
                              "Angle", "Reverse", "BackColor", "SymbolColor", "SymbolPicture", "Numbering",
                              "ComFont", "Len", "Parity", "EmodeR", "MasktypeR", "SymbolDisped", "OnChange"})
    EXPECT_EQ(text.find(std::string(1, '\n').append(omitted).append(" =")), std::string::npos) << omitted;
  for (const char* always : {"SymbolLeft = 0", "SymbolTop = 0", "SymbolSpaceUp = 0", "CommentUpLoc = locLeft",
                             "CommentDownLoc = locLeft", "Match = False", "Transparent = False",
                             "SymbolDebug = False"})
    EXPECT_NE(text.find(always), std::string::npos) << always;
}

TEST(StoredSettings, RoundTrip) {
  TComponentFixture f;
  for (auto set : {&qr::TQRCode::SetOnChangeCode, &qr::TQRCode::SetOnPaintSymbol, &qr::TQRCode::SetOnPaintedSymbol})
    (f.Q.get()->*set)({});
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode(std::string("line1\r\nquote\" back\\ ") + "\x83\x5C" + "~");
  f.Q->SetVersion(7);
  f.Q->SetEclevel(2);
  f.Q->SetMode(qr::qrPlus);
  f.Q->SetCount(3);
  f.Q->SetColumn(2);
  f.Q->SetCommentUp("up");
  f.Q->SetCommentDownLoc(qr::locRight);
  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(qr::picEMF);
  f.Q->SetBackColor(0x00FFEE);
  f.Q->SetAngle(270);
  qr::TFont font;
  font.Name = "IPAGothic";
  font.Size = 12;
  font.Bold = true;
  f.Q->SetComFont(&font);
  f.Q->SetOnChangedCode({"Form1.Changed", [](qr::TQRCode&, bool) {}});
  const std::string text = qr::WriteStoredSettings(*f.Q);

  qrtest::TFakeFactory graphics;
  qr::TQRCode copy(graphics);
  bool called = false;
  qr::THandlerTable handlers;
  handlers.Watch["Form1.Changed"] = [&](qr::TQRCode&, bool) { called = true; };
  qr::ReadStoredSettings(copy, text, handlers);
  EXPECT_EQ(copy.Code(), f.Q->Code());
  EXPECT_EQ(copy.Version(), 7);
  EXPECT_EQ(copy.Eclevel(), 2);
  EXPECT_EQ(copy.Mode(), qr::qrPlus);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.Column(), 2);
  EXPECT_EQ(copy.CommentUp(), "up");
  EXPECT_EQ(copy.CommentDownLoc(), qr::locRight);
  EXPECT_TRUE(copy.Match());
  EXPECT_EQ(copy.SymbolPicture(), qr::picEMF);
  EXPECT_EQ(copy.BackColor(), 0x00FFEEu);
  EXPECT_EQ(copy.Angle(), 270);
  EXPECT_EQ(copy.ComFont(), font);
  EXPECT_EQ(copy.OnChangedCode().Name, "Form1.Changed");
  // Loading regenerates at each write, so Match has sized the control to the sheet.
  auto withoutSize = [](const std::string& t) { return t.substr(t.find("Code =")); };
  EXPECT_EQ(withoutSize(qr::WriteStoredSettings(copy)), withoutSize(text));
  EXPECT_EQ(copy.Width(), 2 * 53);
  copy.SetSymbolEnabled(true);
  copy.SetCode("x");
  EXPECT_TRUE(called);
}

TEST(StoredSettings, BadDescriptionsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Version = 2\nColour = 3\n", "line 2: unknown property Colour"},
      {"Version = two\n", "line 1: Version: not a number: two"},
      {"Reverse = yes\n", "line 1: Reverse: not True or False: yes"},
      {"Code = \"open\n", "line 1: Code: not a quoted text: \"open"},
      {"Mode = qrDouble\n", "line 1: Mode: unknown value: qrDouble"},
      {"OnChangeCode = Nobody\n", "line 1: OnChangeCode: no handler named Nobody"},
      {"just words\n", "line 1: no '='"},
  };
  for (const auto& [text, message] : cases) {
    TComponentFixture f;
    try {
      qr::ReadStoredSettings(*f.Q, text);
      ADD_FAILURE() << text;
    } catch (const qr::EStoredSettingsError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(StoredSettings, OutOfRangeValuesAreIgnoredLikeAnyWrite) {
  TComponentFixture f;
  qr::ReadStoredSettings(*f.Q, "Version = 99\nPxmag = 3\n");
  EXPECT_EQ(f.Q->Version(), 1);
  EXPECT_EQ(f.Q->Pxmag(), 3);
}

}  // namespace
