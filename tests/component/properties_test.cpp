/*
 * Pins down what property writes on the component do: which values are refused, which writes start
 * a drawing run, how one property changes another, and which events fire in what order. The tests
 * write through the setters and then read back the getters, the picture and the fixture's event
 * log. A run shows in that log as PaintSymbol followed by PaintedSymbol, so an empty log means
 * that nothing was drawn. Since the log grows across writes, tests that look at one step clear it
 * just before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "component_fixture.h"

namespace {

using qr::TQRCode;
using qrtest::TComponentFixture;

TEST(Properties, InitialValues) {
  TComponentFixture f;
  const TQRCode& q = *f.Q;
  EXPECT_EQ(q.Code(), "");
  EXPECT_EQ(q.Len(), 0);
  EXPECT_FALSE(q.Binary());
  EXPECT_FALSE(q.BinaryOperation());
  EXPECT_EQ(q.Mode(), qr::qrSingle);
  EXPECT_EQ(q.Count(), 1);
  EXPECT_EQ(q.Column(), 16);
  EXPECT_EQ(q.Parity(), 0);
  EXPECT_EQ(q.Numbering(), qr::nbrIfVoid);
  EXPECT_EQ(q.CommentUpLoc(), qr::locLeft);
  EXPECT_EQ(q.Version(), 1);
  EXPECT_EQ(q.Emode(), -1);
  EXPECT_EQ(q.EmodeR(), -1);
  EXPECT_EQ(q.Eclevel(), 0);
  EXPECT_EQ(q.Masktype(), -1);
  EXPECT_EQ(q.MasktypeR(), -1);
  EXPECT_EQ(q.Pxmag(), 1);
  EXPECT_EQ(q.Angle(), 0);
  EXPECT_FALSE(q.Reverse());
  EXPECT_FALSE(q.Match());
  EXPECT_FALSE(q.Transparent());
  EXPECT_EQ(q.SymbolColor(), qr::clBlack);
  EXPECT_EQ(q.BackColor(), qr::clWhite);
  EXPECT_EQ(q.SymbolPicture(), qr::picBMP);
  EXPECT_TRUE(q.SymbolEnabled());
  EXPECT_FALSE(q.SymbolDebug());
  EXPECT_FALSE(q.SymbolDisped());
  EXPECT_FALSE(q.ClearOption());
  EXPECT_FALSE(q.ClipWatch());
  EXPECT_EQ(q.Picture().Graphic(), nullptr) << "construction draws nothing";
  EXPECT_TRUE(f.Events.empty());
}

// The state compared around a refused write. The defaulted comparison covers all the fields, so a
// change to any one of them makes two snapshots differ.
struct Snapshot {
  std::int32_t version, pxmag, eclevel, emode, masktype, count, column, angle;
  qr::TQRMode mode;
  bool operator==(const Snapshot&) const = default;
};

// The values fill the struct by position and must follow its declaration order. Most neighbours
// share one integer type, so two swapped entries would still compile.
Snapshot Take(const TQRCode& q) {
  return {q.Version(), q.Pxmag(),  q.Eclevel(), q.Emode(), q.Masktype(),
          q.Count(),   q.Column(), q.Angle(),   q.Mode()};
}

// Many of the values lie one step outside the accepted range, such as 0 and 41 for a Version that
// runs from 1 to 40. A refused write is silent: no exception, no stored value, no event.
TEST(Properties, OutOfRangeWritesChangeNothingAndFireNothing) {
  const std::pair<const char*, std::function<void(TQRCode&)>> writes[] = {
      {"Angle 45", [](TQRCode& q) { q.SetAngle(45); }},
      {"Angle -90", [](TQRCode& q) { q.SetAngle(-90); }},
      {"Version 0", [](TQRCode& q) { q.SetVersion(0); }},
      {"Version 41", [](TQRCode& q) { q.SetVersion(41); }},
      {"Pxmag 0", [](TQRCode& q) { q.SetPxmag(0); }},
      {"Pxmag 11", [](TQRCode& q) { q.SetPxmag(11); }},
      {"Eclevel 4", [](TQRCode& q) { q.SetEclevel(4); }},
      {"Emode -2", [](TQRCode& q) { q.SetEmode(-2); }},
      {"Emode 4", [](TQRCode& q) { q.SetEmode(4); }},
      {"Masktype 8", [](TQRCode& q) { q.SetMasktype(8); }},
      {"Count 0", [](TQRCode& q) { q.SetCount(0); }},
      {"Count 1025", [](TQRCode& q) { q.SetCount(1025); }},
      {"Column 0", [](TQRCode& q) { q.SetColumn(0); }},
      {"Column 1025", [](TQRCode& q) { q.SetColumn(1025); }},
      {"Mode 3", [](TQRCode& q) { q.SetMode(static_cast<qr::TQRMode>(3)); }},
      {"Numbering 4", [](TQRCode& q) { q.SetNumbering(static_cast<qr::TNumbering>(4)); }},
  };
  for (const auto& [what, write] : writes) {
    // A fresh component for each write, so that no state or event carries over from the one
    // before.
    TComponentFixture f;
    const Snapshot before = Take(*f.Q);
    write(*f.Q);
    EXPECT_EQ(Take(*f.Q), before) << what;
    EXPECT_TRUE(f.Events.empty()) << what;
  }
}

// Several of these writes store the value already held, such as Version 1, Angle 0 and Reverse
// false. They must still regenerate, so these setters may not skip an unchanged value. The Code is
// empty throughout, and the run still counts as displayed.
TEST(Properties, EveryInRangeWriteRegenerates) {
  const std::pair<const char*, std::function<void(TQRCode&)>> writes[] = {
      {"Version", [](TQRCode& q) { q.SetVersion(1); }},
      {"Pxmag", [](TQRCode& q) { q.SetPxmag(2); }},
      {"Eclevel", [](TQRCode& q) { q.SetEclevel(3); }},
      {"Emode", [](TQRCode& q) { q.SetEmode(2); }},
      {"Masktype", [](TQRCode& q) { q.SetMasktype(5); }},
      {"Angle", [](TQRCode& q) { q.SetAngle(0); }},
      {"Count", [](TQRCode& q) { q.SetCount(1); }},
      {"Column", [](TQRCode& q) { q.SetColumn(3); }},
      {"Reverse", [](TQRCode& q) { q.SetReverse(false); }},
      {"SymbolLeft", [](TQRCode& q) { q.SetSymbolLeft(1); }},
      {"SymbolSpaceUp", [](TQRCode& q) { q.SetSymbolSpaceUp(2); }},
      {"BackColor", [](TQRCode& q) { q.SetBackColor(0x123456); }},
      {"BinaryOperation", [](TQRCode& q) { q.SetBinaryOperation(true); }},
      {"CommentUp", [](TQRCode& q) { q.SetCommentUp(""); }},
  };
  for (const auto& [what, write] : writes) {
    TComponentFixture f;
    write(*f.Q);
    EXPECT_EQ(f.Regenerations(), 1) << what;
    EXPECT_TRUE(f.Q->SymbolDisped()) << what;
  }
}

TEST(Properties, EmodeAndMasktypeSetTheirResultsToo) {
  TComponentFixture f;
  f.Q->SetEmode(2);
  EXPECT_EQ(f.Q->EmodeR(), 2);
  f.Q->SetMasktype(4);
  EXPECT_EQ(f.Q->MasktypeR(), 4);
  // -1 asks for the automatic choice. The write itself runs the encoder, so by the next line
  // MasktypeR already holds the mask picked, while a fixed mask such as 4 is simply repeated
  // there.
  f.Q->SetMasktype(-1);
  EXPECT_NE(f.Q->MasktypeR(), -1) << "the automatic choice records the mask it applied";
}

// Connect keeps Count within 2 to 16, the most symbols a structured append series can have, so 1
// becomes 2 and 20 becomes 16. Plus raises 1 to 2 but leaves 1000 alone, and Single forces 1.
// Painting is off, so only the setters act on the values.
TEST(Properties, ModeAdjustsCountBeforeItIsStored) {
  struct Case {
    std::int32_t count;
    qr::TQRMode mode;
    std::int32_t after;
  };
  const Case cases[] = {{1, qr::qrConnect, 2},
                        {20, qr::qrConnect, 16},
                        {1, qr::qrPlus, 2},
                        {1000, qr::qrPlus, 1000},
                        {5, qr::qrSingle, 1}};
  for (const Case& c : cases) {
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    f.Q->SetCount(c.count);
    f.Q->SetMode(c.mode);
    EXPECT_EQ(f.Q->Count(), c.after);
    EXPECT_EQ(f.Q->Mode(), c.mode);
  }
}

// A setting that cannot show in the picture is stored without a run. With Count 1 there is nothing
// to number, and without a comment its location has no effect.
TEST(Properties, ConditionalRegeneration) {
  TComponentFixture f;
  f.Q->SetNumbering(qr::nbrHead);
  f.Q->SetCommentUpLoc(qr::locRight);
  f.Q->SetCommentDownLoc(qr::locCenter);
  EXPECT_EQ(f.Regenerations(), 0);
  EXPECT_EQ(f.Q->Numbering(), qr::nbrHead);
  EXPECT_EQ(f.Q->CommentUpLoc(), qr::locRight);

  f.Q->SetCode("ABCDEF");
  f.Q->SetCount(2);
  f.Q->SetCommentUp("x");
  // The three writes above ran too; clearing the log restarts the count that Regenerations gives.
  // Of the next three writes only two run, because CommentDown is still empty.
  f.Events.clear();
  f.Q->SetNumbering(qr::nbrTail);
  f.Q->SetCommentUpLoc(qr::locLeft);
  f.Q->SetCommentDownLoc(qr::locLeft);
  EXPECT_EQ(f.Regenerations(), 2) << "Numbering with Count 2 and CommentUpLoc with a comment";
}

// The vector kinds need Match. Without it the write is ignored, and losing Match later puts the
// kind back to picBMP. Match and Transparent exclude each other, so turning on Transparent drops
// Match and with it the vector kind.
TEST(Properties, PictureKindRules) {
  TComponentFixture f;
  f.Q->SetSymbolPicture(qr::picEMF);
  EXPECT_EQ(f.Q->SymbolPicture(), qr::picBMP);
  EXPECT_EQ(f.Regenerations(), 0);

  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(qr::picEMF);
  EXPECT_EQ(f.Q->SymbolPicture(), qr::picEMF);
  f.Q->SetTransparent(true);
  EXPECT_FALSE(f.Q->Match());
  EXPECT_EQ(f.Q->SymbolPicture(), qr::picBMP);

  f.Q->SetMatch(true);
  EXPECT_FALSE(f.Q->Transparent());
  f.Q->SetSymbolPicture(qr::picWMF);
  f.Q->SetMatch(false);
  EXPECT_EQ(f.Q->SymbolPicture(), qr::picBMP);
}

TEST(Properties, SymbolEnabledFalseStoresButDrawsNothing) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode("HELLO");
  EXPECT_EQ(f.Q->Code(), "HELLO");
  // Len follows the Code even with painting off; only the drawing waits.
  EXPECT_EQ(f.Q->Len(), 5);
  EXPECT_TRUE(f.Events.empty());
  EXPECT_EQ(f.Q->Picture().Graphic(), nullptr);
  f.Q->SetSymbolEnabled(false); // the current value: nothing
  EXPECT_TRUE(f.Events.empty());
  f.Q->SetSymbolEnabled(true);
  EXPECT_EQ(f.Events, (std::vector<std::string>{"PaintSymbol", "PaintedSymbol"}));
  EXPECT_TRUE(f.Q->SymbolDisped());
}

TEST(Properties, ClearOptionEmptiesAFailedPictureAtOnce) {
  TComponentFixture f;
  f.Q->SetCode(std::string(42, '1')); // does not fit version 1-L
  ASSERT_FALSE(f.Q->SymbolDisped());
  ASSERT_NE(f.Q->Picture().Graphic(), nullptr);
  f.Events.clear();
  f.Q->SetClearOption(true);
  EXPECT_EQ(f.Q->Picture().Graphic(), nullptr);
  EXPECT_TRUE(f.Events.empty()) << "no regeneration";
  // Gives the emptied picture a graphic again. If the repeated write below cleared a second time,
  // this graphic would be gone.
  f.Q->Picture().Bitmap();
  f.Q->SetClearOption(true); // already true: nothing
  EXPECT_NE(f.Q->Picture().Graphic(), nullptr);
}

TEST(Properties, ComFontIsCopiedUnlessNullOrOwn) {
  TComponentFixture f;
  f.Q->SetComFont(nullptr);
  // Passing the component's own font must be recognised by its address and, like null, cause no
  // run.
  f.Q->SetComFont(&f.Q->ComFont());
  EXPECT_EQ(f.Regenerations(), 0);
  qr::TFont font;
  font.Name = "IPAGothic";
  font.Size = 14;
  f.Q->SetComFont(&font);
  font.Size = 20;
  EXPECT_EQ(f.Q->ComFont().Size, 14) << "copied, not kept";
  EXPECT_EQ(f.Regenerations(), 1);
}

TEST(Events, OneCodeWriteFiresFourEventsInOrder) {
  TComponentFixture f;
  std::string seenCode;
  f.Q->SetOnChangeCode({"Seen", [&](TQRCode& q, bool) { seenCode = q.Code(); }});
  f.Q->SetCode("first");
  // Replaces the Seen handler, so seenCode keeps what it got during the first write: the empty
  // Code from before "first".
  f.Q->SetOnChangeCode({"Log", [&](TQRCode&, bool) { f.Events.push_back("ChangeCode"); }});
  f.Events.clear();
  f.Q->SetCode("second");
  EXPECT_EQ(seenCode, "") << "OnChangeCode sees the old Code";
  EXPECT_EQ(f.Events, (std::vector<std::string>{"ChangeCode", "PaintSymbol", "PaintedSymbol",
                                                "ChangedCode"}));
  f.Q->SetCode("second");
  // The log was not cleared in between, so two writes of four events each make 8.
  EXPECT_EQ(f.Events.size(), 8u) << "the same Code again regenerates again";
}

// A descendant that spoils the division state the way only inconsistent state could.
class TSpoiledQRCode : public qr::TQRCode {
public:
  using TQRCode::TQRCode;

protected:
  // Runs after the inherited call, so the handler has already fired when the column is spoiled.
  // Writing to the encoder goes around the component's own SetColumn, which would ignore 0.
  void DoChangeCode() override {
    TQRCode::DoChangeCode();
    FEncoder.SetColumn(0);
  }
};

// Shows how far a Code write gets when the parameter check throws: OnChangeCode has fired and Code
// and Len are stored, but painting has not begun and OnChangedCode is never reached.
TEST(Events, AFailingParameterCheckFiresOnlyOnChangeCode) {
  // Declared before the component built on it, and so destroyed after it.
  qrtest::TFakeFactory graphics;
  auto q = std::make_unique<TSpoiledQRCode>(graphics);
  std::vector<std::string> events;
  q->SetOnChangeCode({"a", [&](TQRCode&, bool) { events.push_back("ChangeCode"); }});
  q->SetOnPaintSymbol({"b", [&](TQRCode&, bool) { events.push_back("PaintSymbol"); }});
  q->SetOnChangedCode({"c", [&](TQRCode&, bool) { events.push_back("ChangedCode"); }});
  try {
    q->SetCode("ABC");
    // Not FAIL, which would return at once and skip the checks after the catch.
    ADD_FAILURE() << "no exception";
  } catch (const qr::EQRParameterError& e) {
    EXPECT_STREQ(e.what(), "Illegal Column : 0");
  }
  EXPECT_EQ(events, std::vector<std::string>{"ChangeCode"});
  EXPECT_EQ(q->Code(), "ABC");
  EXPECT_EQ(q->Len(), 3);
  EXPECT_EQ(q->Picture().Graphic(), nullptr) << "the picture is untouched";
}

TEST(Events, NestedWritesFromAHandlerRunCompletely) {
  TComponentFixture f;
  bool once = false;
  f.Q->SetOnPaintedSymbol({"Nest", [&](TQRCode& q, bool) {
                             if (once)
                               return;
                             // Must be set before the write: SetVersion starts a second run inside
                             // this handler, and that run fires OnPaintedSymbol again. Without the
                             // flag the nesting would not end.
                             once = true;
                             q.SetVersion(2);
                           }});
  f.Q->SetCode("A");
  EXPECT_EQ(f.Q->Version(), 2);
  EXPECT_TRUE(f.Q->SymbolDisped());
}

} // namespace
