/*
 * Checks the text form of a component's settings, lines of "name = value" that one function writes
 * and another applies to a component. The tests cover which settings are left out, which
 * descriptions are refused and with what message, and whether a written description reads back to
 * the same state. Lines take effect in order, so those before a refused one stay applied.
 * TRandomSettings fills a component with seeded random values for the widest of the round trips.
 */
#include <gtest/gtest.h>

#include <random>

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
  // Gives the first line a line break before it too, so that a search for a break, a name and " ="
  // finds whole names only: "Code =" alone would also match the end of "OnChangedCode =".
  text.insert(0, 1, '\n');
  for (const char* omitted :
       {"Code",    "Mode",  "Count",   "Version",   "Eclevel",     "Emode",         "Masktype",
        "Pxmag",   "Angle", "Reverse", "BackColor", "SymbolColor", "SymbolPicture", "Numbering",
        "ComFont", "Len",   "Parity",  "EmodeR",    "MasktypeR",   "SymbolDisped",  "OnChange"})
    EXPECT_EQ(text.find(std::string(1, '\n').append(omitted).append(" =")), std::string::npos)
        << omitted;
  // These are written even while they hold their initial values.
  for (const char* always :
       {"SymbolLeft = 0", "SymbolTop = 0", "SymbolSpaceUp = 0", "CommentUpLoc = locLeft",
        "CommentDownLoc = locLeft", "Match = False", "Transparent = False", "SymbolDebug = False"})
    EXPECT_NE(text.find(always), std::string::npos) << always;
}

TEST(StoredSettings, RoundTrip) {
  TComponentFixture f;
  // Handlers are stored by name, and reading a name that the table lacks is an error. The table
  // below knows only Form1.Changed, so these three are emptied.
  for (auto set : {&qr::TQRCode::SetOnChangeCode, &qr::TQRCode::SetOnPaintSymbol,
                   &qr::TQRCode::SetOnPaintedSymbol})
    (f.Q.get()->*set)({});
  f.Q->SetSymbolEnabled(false);
  // The text holds what a quoted line has to escape: a line break, a quote and a backslash. The
  // byte 0x5C is the backslash's code again, here as the second byte of a pair.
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
  // Only the name goes into the text; the function is found again by that name in the table given
  // to the reader, so this one may be empty.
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
  // Both texts are compared from the Code line on, since the size lines stand before it.
  EXPECT_EQ(withoutSize(qr::WriteStoredSettings(copy)), withoutSize(text));
  // Version 7 has 45 modules a side, 53 with the margins, and two columns make 106. Three pieces
  // fill two rows, so the sheet is square and the turn by 270 does not change its width.
  EXPECT_EQ(copy.Width(), 2 * 53);
  copy.SetSymbolEnabled(true);
  // A change of code has to reach the function from the table, which shows that more than the
  // handler's name was restored.
  copy.SetCode("x");
  EXPECT_TRUE(called);
}

TEST(StoredSettings, BadDescriptionsNameTheLine) {
  // Each description is paired with the whole message expected. Lines count from 1; the first case
  // starts with a good line, so the number reported must be 2. The last colour case is one past
  // the largest 32-bit value.
  const std::pair<const char*, const char*> cases[] = {
      {"Version = 2\nColour = 3\n", "line 2: unknown property Colour"},
      {"Version = two\n", "line 1: Version: not a number: two"},
      {"Version = 0x\n", "line 1: Version: not a number: 0x"},
      {"Pxmag = 0x1G\n", "line 1: Pxmag: not a number: 0x1G"},
      {"Angle = 99999999999\n", "line 1: Angle: not a number: 99999999999"},
      {"SymbolColor = -1\n", "line 1: SymbolColor: not a colour: -1"},
      {"BackColor = 0x100000000\n", "line 1: BackColor: not a colour: 0x100000000"},
      {"Reverse = yes\n", "line 1: Reverse: not True or False: yes"},
      {"Code = \"open\n", "line 1: Code: not a quoted text: \"open"},
      {"Mode = qrDouble\n", "line 1: Mode: unknown value: qrDouble"},
      {"OnChangeCode = Nobody\n", "line 1: OnChangeCode: no handler named Nobody"},
      {"just words\n", "line 1: no '='"},
  };
  for (const auto& [text, message] : cases) {
    // A new component for each case, so nothing applied by one description carries over to the
    // next.
    TComponentFixture f;
    try {
      qr::ReadStoredSettings(*f.Q, text);
      ADD_FAILURE() << text;
    } catch (const qr::EStoredSettingsError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(StoredSettings, NumbersAndColoursAreDecimalOrHex) {
  TComponentFixture f;
  // Masktype is written twice so that -1 has to replace a 3 and cannot pass merely by being there
  // already. 0x5a is 90, and the capital X in the last line is accepted as well.
  qr::ReadStoredSettings(*f.Q, "Version = 0x3\nAngle = 0x5a\nMasktype = 3\nMasktype = -1\n"
                               "SymbolColor = 255\nBackColor = 0XFFFFFFFF\n");
  EXPECT_EQ(f.Q->Version(), 3);
  EXPECT_EQ(f.Q->Angle(), 90);
  EXPECT_EQ(f.Q->Masktype(), -1);
  EXPECT_EQ(f.Q->SymbolColor(), 255u);
  EXPECT_EQ(f.Q->BackColor(), 0xFFFFFFFFu);
}

TEST(StoredSettings, OutOfRangeValuesAreIgnoredLikeAnyWrite) {
  TComponentFixture f;
  // The refused version raises no error and does not end the reading: the Pxmag line after it
  // still applies.
  qr::ReadStoredSettings(*f.Q, "Version = 99\nPxmag = 3\n");
  EXPECT_EQ(f.Q->Version(), 1);
  EXPECT_EQ(f.Q->Pxmag(), 3);
}

// Random settings: whatever the writer produces reads back into the same
// state. Values are drawn from the whole accepted range, within the sizes a
// picture can have: a sheet beyond them cannot be regenerated, and with
// Match on the control takes the sheet's size, which is stored as its Width
// and Height.
class TRandomSettings {
public:
  explicit TRandomSettings(unsigned seed) : FRandom(seed) {}

  // Match is drawn first because the ranges below depend on it. Every draw advances the one
  // generator, so adding, removing or moving a setter gives the later settings other values for
  // the same seed.
  void Apply(qr::TQRCode& q) {
    const bool match = Bool();
    // With Match the picture is the sheet: kept small, as the test draws it.
    const int origin = match ? 200 : 100000000;
    const int space = match ? 50 : 100000;
    // The settings go in with painting off, and the component draws once
    // when painting is put back as it was.
    const bool enabled = q.SymbolEnabled();
    q.SetSymbolEnabled(false);
    {
      q.SetWidth(Int(0, 300));
      q.SetHeight(Int(0, 300));
      q.SetCode(Text(Int(0, 12))); // few pieces: every read regenerates many times
      q.SetBinaryOperation(Bool());
      q.SetMode(static_cast<qr::TQRMode>(Int(0, 2)));
      // With Match on, a cell is at most (57 + 8) x 2 + 50 + 50 = 230 pixels a side, at version
      // 10. Four pieces in a row then reach 200 + 4 x 230 = 1120 pixels, however many columns are
      // drawn.
      q.SetCount(Int(1, match ? 4 : 1024));
      q.SetColumn(Int(1, 1024));
      q.SetNumbering(static_cast<qr::TNumbering>(Int(0, 3)));
      q.SetCommentUp(Text(Int(0, 8)));
      // Any byte value is used, named or not, and each has to survive the text.
      q.SetCommentUpLoc(static_cast<qr::TLocation>(Int(0, 255)));
      q.SetCommentDown(Text(Int(0, 8)));
      q.SetCommentDownLoc(static_cast<qr::TLocation>(Int(0, 255)));
      q.SetSymbolLeft(Int(match ? 0 : -origin, origin));
      q.SetSymbolTop(Int(match ? 0 : -origin, origin));
      q.SetSymbolSpaceUp(Int(match ? 0 : -space, space));
      q.SetSymbolSpaceDown(Int(match ? 0 : -space, space));
      q.SetSymbolSpaceLeft(Int(match ? 0 : -space, space));
      q.SetSymbolSpaceRight(Int(match ? 0 : -space, space));
      q.SetVersion(Int(1, match ? 10 : 40));
      q.SetEmode(Int(-1, 3));
      q.SetEclevel(Int(0, 3));
      q.SetMasktype(Int(-1, 7));
      q.SetPxmag(Int(1, match ? 2 : 10));
      q.SetAngle(90 * Int(0, 3));
      q.SetReverse(Bool());
      q.SetMatch(match);
      qr::TFont font;
      font.Name = Text(Int(0, 6));
      font.Size = Int(-5, 100);
      font.Color = Colour();
      font.Bold = Bool();
      font.Italic = Bool();
      font.Underline = Bool();
      font.StrikeOut = Bool();
      q.SetComFont(&font);
      q.SetTransparent(Bool());
      q.SetSymbolColor(Colour());
      q.SetBackColor(Colour());
      q.SetSymbolPicture(static_cast<qr::TPictures>(Int(0, 2)));
      // SymbolDebug is stored after Match; with Match a run that draws sizes
      // the control, which a run that only builds does not.
      q.SetSymbolDebug(match ? false : Bool());
      q.SetClipWatch(Bool());
    }
    q.SetSymbolEnabled(enabled);
    q.SetClearOption(Bool());
    // Decides whether the stored state has painting on or off, whatever it was during the draw
    // above.
    q.SetSymbolEnabled(Bool());
  }

private:
  // Both ends are included. The standard fixes the generator's sequence but not how this
  // distribution uses it, so a seed may give other settings with another standard library.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
  bool Bool() { return Int(0, 1) == 1; }
  // Without arguments the distribution covers zero up to the type's largest value.
  qr::TColor Colour() { return std::uniform_int_distribution<qr::TColor>()(FRandom); }
  // Any bytes, quotes, escapes and control codes among them.
  std::string Text(int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
      text += static_cast<char>(Int(0, 255));
    return text;
  }

  std::mt19937 FRandom;
};

TEST(StoredSettings, RandomSettingsReadBackToTheSameState) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    qrtest::TFakeFactory graphics;
    qr::TQRCode written(graphics);
    TRandomSettings(seed).Apply(written);
    const std::string text = qr::WriteStoredSettings(written);

    qr::TQRCode read(graphics);
    // A failure here leaves the whole test, so later seeds are not tried; the trace names the seed
    // to look at.
    ASSERT_NO_THROW(qr::ReadStoredSettings(read, text)) << text;
    // Equal texts alone could hide a setting that the writer leaves out both times, so some values
    // are also compared directly below.
    EXPECT_EQ(qr::WriteStoredSettings(read), text);
    EXPECT_EQ(read.Code(), written.Code());
    EXPECT_EQ(read.Count(), written.Count());
    EXPECT_EQ(read.Column(), written.Column());
    EXPECT_EQ(read.CommentUpLoc(), written.CommentUpLoc());
    EXPECT_EQ(read.SymbolColor(), written.SymbolColor());
    EXPECT_EQ(read.ComFont(), written.ComFont());
  }
}

TEST(StoredSettings, ControlsLargerThanAPictureMayBeAreRefused) {
  qrtest::TFakeFactory graphics;
  qr::TQRCode q(graphics);
  // The width is accepted beside the initial height; the height is then refused, since together
  // they would make 3.6 billion pixels.
  EXPECT_THROW(qr::ReadStoredSettings(q, "Width = 60000\nHeight = 60000\n"),
               qr::EStoredSettingsError);
  EXPECT_EQ(q.Width(), 60000) << "the lines before the refused one apply";
  // The height the component started with: the refused write left it alone.
  EXPECT_EQ(q.Height(), 105);
  // Refused even though the height is still only 105.
  EXPECT_THROW(qr::ReadStoredSettings(q, "Width = 100001\n"), qr::EStoredSettingsError);
  EXPECT_THROW(qr::ReadStoredSettings(q, "Height = -1\n"), qr::EStoredSettingsError);
}

} // namespace
