// Copy, paste and the clipboard watch, on a clipboard in memory.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "component_fixture.h"
#include "fake_clipboard.h"
#include "fake_graphics.h"
#include "qrcode.h"
#include "sjis.h"

namespace {

using qr::TClipFormat;
using qrtest::TFakeClipboard;

// Drives the component's copy, paste and clipboard watch against an in-memory clipboard that
// notifies synchronously. A test puts text on Clip, the component pastes directly or through its
// clipboard-change handler, and the assertions read Code, the logged Events and the fake's
// counters. The holder is a separate base because bases are constructed in declaration order and
// destroyed in reverse: Clip exists when the component receives its address, and outlives the
// component, whose watch removes itself from Clip when it ends.
struct TClipboardHolder {
  TFakeClipboard Clip;
};

// The clipboard is made before the component that uses it.
struct TClipFixture : TClipboardHolder, qrtest::TComponentFixture {
  TClipFixture() : TComponentFixture(&Clip) {}
  // The component's own handler, as the constructor assigns it.
  void AssignClipboardChanged() {
    // With ClipWatch on, this assignment joins the watch, and the fake notifies during the join,
    // so a paste can happen before the call returns.
    Q->SetOnClipboardChange(
        {"ClipboardChanged", [this](qr::TQRCode& s) { Q->ClipboardChanged(s); }});
  }
};

// The order is part of the check: one successful write of Code fires these four events. The suffix
// is added by the fixture's logger when the handler's watch argument is true.
const std::vector<std::string> WatchEvents = {"ChangeCode(watch)", "PaintSymbol(watch)",
                                              "PaintedSymbol(watch)", "ChangedCode(watch)"};
const std::vector<std::string> PlainEvents = {"ChangeCode", "PaintSymbol", "PaintedSymbol",
                                              "ChangedCode"};

// ---- copy --------------------------------------------------------------------

struct TCopyCase {
  const char* name;
  qr::TPictures picture;
  bool complete; // false: the second piece cannot be encoded
  TClipFormat expected;
  bool metafile;
};

TEST(CopyToClipboard, TheFormatFollowsSymbolPictureForACompleteSymbolElseTheContent) {
  // For a complete symbol picWMF gives cfWinMetafile. After an early stop the kind of graphic
  // decides instead, so the same picWMF setting is placed as cfEnhMetafile.
  const TCopyCase cases[] = {
      {"bitmap", qr::picBMP, true, TClipFormat::cfBitmap, false},
      {"enhanced metafile", qr::picEMF, true, TClipFormat::cfEnhMetafile, true},
      {"Windows metafile", qr::picWMF, true, TClipFormat::cfWinMetafile, true},
      {"incomplete bitmap", qr::picBMP, false, TClipFormat::cfBitmap, false},
      {"incomplete metafile, picWMF", qr::picWMF, false, TClipFormat::cfEnhMetafile, true},
  };
  for (const TCopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TClipFixture f;
    // Settings are written while the symbol is disabled, so that enabling it starts a single run
    // that sees them together.
    f.Q->SetSymbolEnabled(false);
    f.Q->SetMatch(true);
    f.Q->SetSymbolPicture(c.picture);
    // Emode 0 requires numeric data, and Count 2 cuts the eight characters into four and four:
    // 1234 is encoded in both variants, while 567A stops the run at the second piece.
    f.Q->SetEmode(0);
    f.Q->SetCode(c.complete ? "12345678" : "1234567A"); // "567A" is not numeric
    f.Q->SetCount(2);
    f.Q->SetSymbolEnabled(true);
    ASSERT_EQ(f.Q->SymbolDisped(), c.complete);
    f.Clip.Text = "old text";
    f.Q->CopyToClipboard();
    ASSERT_TRUE(f.Clip.Placed.has_value());
    EXPECT_EQ(f.Clip.Placed->Format, c.expected);
    EXPECT_EQ(dynamic_cast<qr::TMetafile*>(f.Clip.Placed->Graphic.get()) != nullptr, c.metafile);
    EXPECT_EQ(f.Clip.Placed->Graphic->Width(), f.Q->Picture().Graphic()->Width());
    EXPECT_FALSE(f.Clip.Text.has_value()) << "the clipboard is emptied first";
  }
}

TEST(CopyToClipboard, AnEmptyPictureEmptiesTheClipboard) {
  TClipFixture f;
  // A new component has no graphic yet. Copying must still drop the old text, otherwise a later
  // paste would bring back something unrelated to the symbol.
  f.Clip.Text = "old text";
  f.Q->CopyToClipboard();
  EXPECT_EQ(f.Clip.Clears, 1);
  EXPECT_FALSE(f.Clip.Text.has_value());
  EXPECT_FALSE(f.Clip.Placed.has_value());
}

TEST(CopyToClipboard, WithoutAClipboardCopyAndPasteSaySo) {
  qrtest::TFakeFactory graphics;
  // The clipboard argument is left out, so copy and paste have nothing to work on and raise a
  // logic_error, while ClipWatch merely keeps its value.
  qr::TQRCode q(graphics);
  q.SetCode("A");
  EXPECT_THROW(q.CopyToClipboard(), std::logic_error);
  EXPECT_THROW(q.PasteFromClipboard(), std::logic_error);
  q.SetClipWatch(true); // watches nothing, raises nothing
  EXPECT_TRUE(q.ClipWatch());
}

// ---- paste -------------------------------------------------------------------

TEST(PasteFromClipboard, TextBecomesCodeAsShiftJisEvenWhenUnchanged) {
  TClipFixture f;
  f.Clip.Text = "QRコード";
  f.Q->PasteFromClipboard();
  // The fake holds UTF-8 and converts it in AsText, so Code is compared with the Shift_JIS bytes.
  EXPECT_EQ(f.Q->Code(), qr::Utf8ToShiftJis("QRコード"));
  EXPECT_EQ(f.Events, PlainEvents) << "Watch is false outside the watch";
  f.Events.clear();
  f.Q->PasteFromClipboard();
  EXPECT_EQ(f.Events, PlainEvents) << "the same text is written again";

  f.Events.clear();
  f.Clip.Text.reset();
  f.Q->PasteFromClipboard();
  EXPECT_TRUE(f.Events.empty()) << "no text: nothing happens";
}

TEST(PasteFromClipboard, ATextWithNoShiftJisFormPastesNothingAndNamesTheCharacter) {
  TClipFixture f;
  f.Q->SetCode("before");
  f.Events.clear();
  // The conversion fails before Code is written, which is why the old code stays and no event
  // fires.
  f.Clip.Text = "caf\u00e9";
  try {
    f.Q->PasteFromClipboard();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("U+00E9"), std::string::npos) << e.what();
  }
  EXPECT_EQ(f.Q->Code(), "before");
  EXPECT_TRUE(f.Events.empty());
}

// ---- the watch ---------------------------------------------------------------

TEST(ClipWatch, JoinsSkipsWhatIsThereAndTakesEachLaterText) {
  TClipFixture f;
  // Writing Text directly sends no notification, unlike CopyText, so this content is first
  // reported when the component joins.
  f.Clip.Text = "already there";
  EXPECT_EQ(f.Clip.Watches(), 0) << "the constructor assigns the handler but does not watch";
  f.Q->SetClipWatch(true);
  EXPECT_EQ(f.Clip.Watches(), 1);
  EXPECT_EQ(f.Q->Code(), "") << "the notification of joining is skipped";
  EXPECT_TRUE(f.Events.empty());

  f.Clip.CopyText("first");
  EXPECT_EQ(f.Q->Code(), "first");
  EXPECT_EQ(f.Events, WatchEvents);
  f.Events.clear();
  f.Clip.CopyText("second");
  EXPECT_EQ(f.Q->Code(), "second");
  EXPECT_EQ(f.Events, WatchEvents);

  f.Events.clear();
  f.Q->SetCode("typed");
  EXPECT_EQ(f.Events, PlainEvents) << "Watch is false again after the watch's paste";

  f.Q->SetClipWatch(false);
  EXPECT_EQ(f.Clip.Watches(), 0);
  f.Clip.CopyText("ignored");
  EXPECT_EQ(f.Q->Code(), "typed");
  // Joins counts calls to Watch. It stays at 1, so this second False neither left again nor joined
  // anew.
  f.Q->SetClipWatch(false);
  EXPECT_EQ(f.Clip.Joins, 1) << "writing False while out touches nothing";
}

TEST(ClipWatch, APictureWithNoTextFiresTheHandlerAndChangesNothing) {
  TClipFixture f;
  int calls = 0;
  // The replacement counts and then forwards to ClipboardChanged, so the component reacts as it
  // does with its own handler.
  f.Q->SetOnClipboardChange({"Counted", [&](qr::TQRCode& s) {
                               ++calls;
                               s.ClipboardChanged(s);
                             }});
  f.Q->SetClipWatch(true);
  f.Q->SetCode("kept");
  f.Events.clear();
  f.Clip.CopyPicture();
  // The handler does run for the join; the skip just keeps that notification from pasting.
  EXPECT_EQ(calls, 2) << "the join and the picture";
  EXPECT_EQ(f.Q->Code(), "kept");
  EXPECT_TRUE(f.Events.empty());
}

TEST(ClipWatch, MembershipFollowsClipWatchAndTheHandler) {
  TClipFixture f;
  f.Clip.Text = "on the clipboard";
  f.Q->SetClipWatch(true);
  // An empty handler ends the membership although ClipWatch itself stays true, so assigning a
  // handler later is enough to join again.
  f.Q->SetOnClipboardChange({});
  EXPECT_EQ(f.Clip.Watches(), 0) << "no handler: out";
  // Re-joining: the join's notification is no longer skipped, so it pastes
  // the text already there.
  f.AssignClipboardChanged();
  EXPECT_EQ(f.Clip.Watches(), 1);
  EXPECT_EQ(f.Q->Code(), "on the clipboard");
  EXPECT_EQ(f.Events, WatchEvents);
}

TEST(ClipWatch, TurnedOnWhileOutTheSkipWaitsForTheJoinUnlessWrittenTwice) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "written twice" : "written once");
    TClipFixture f;
    f.Clip.Text = "on the clipboard";
    f.Q->SetOnClipboardChange({});
    // There is no handler yet, so nothing is joined and the skip stays pending. Written once, it
    // swallows the join's notification and Code stays empty; written twice, it is gone and the
    // join pastes.
    f.Q->SetClipWatch(true);
    if (twice)
      f.Q->SetClipWatch(true); // from True to True clears the skip
    f.AssignClipboardChanged();
    EXPECT_EQ(f.Q->Code(), twice ? "on the clipboard" : "");
  }
}

TEST(ClipWatch, AHandlerThatThrowsIsReportedAndTheWatchGoesOn) {
  TClipFixture f;
  // This replaces the fixture's logger for ChangedCode, the last of the four events. Code is
  // already written when it throws, hence "one" below.
  f.Q->SetOnChangedCode(
      {"Throws", [](qr::TQRCode&, bool) { throw std::runtime_error("handler failed"); }});
  f.Q->SetClipWatch(true);
  f.Clip.CopyText("one");
  EXPECT_EQ(f.Q->Code(), "one");
  EXPECT_EQ(f.Clip.Reports, (std::vector<std::string>{"handler failed"}));

  std::vector<bool> watches;
  f.Q->SetOnChangedCode({"Logs", [&](qr::TQRCode&, bool watch) { watches.push_back(watch); }});
  f.Q->SetCode("typed");
  f.Clip.CopyText("two");
  // The typed code gives false and the watched one true. A flag left set by the earlier exception
  // would make the first entry true.
  EXPECT_EQ(watches, (std::vector<bool>{false, true})) << "FWatch was reset after the throw";
  EXPECT_EQ(f.Q->Code(), "two");
}

TEST(ClipWatch, ATextOutsideShiftJisIsReportedAndTheWatchGoesOn) {
  TClipFixture f;
  f.Q->SetClipWatch(true);
  // The paste throws inside the notification. The message must end up in Reports instead of
  // escaping from CopyText, and the membership must survive it.
  f.Clip.CopyText("\u00e9t\u00e9");
  EXPECT_EQ(f.Q->Code(), "");
  ASSERT_EQ(f.Clip.Reports.size(), 1u);
  EXPECT_NE(f.Clip.Reports[0].find("U+00E9"), std::string::npos) << f.Clip.Reports[0];

  f.Clip.CopyText("fine");
  EXPECT_EQ(f.Q->Code(), "fine");
  EXPECT_EQ(f.Clip.Reports.size(), 1u);
}

TEST(ClipWatch, AHandlerMayEndTheWatchInsideANotification) {
  TClipFixture f;
  // The watch ends while its own callback is running. The fake's Notify walks a copy of the shared
  // pointers, so the function being executed stays alive until it returns.
  f.Q->SetOnChangedCode({"Stops", [](qr::TQRCode& s, bool watch) {
                           if (watch)
                             s.SetClipWatch(false);
                         }});
  f.Q->SetClipWatch(true);
  f.Clip.CopyText("last");
  EXPECT_EQ(f.Q->Code(), "last");
  EXPECT_EQ(f.Clip.Watches(), 0);
  f.Clip.CopyText("after");
  EXPECT_EQ(f.Q->Code(), "last");
}

TEST(ClipWatch, TheDestructorLeavesTheWatch) {
  TClipFixture f;
  f.Q->SetClipWatch(true);
  EXPECT_EQ(f.Clip.Watches(), 1);
  // The component goes first while Clip still exists. A callback left behind would make the next
  // CopyText call into a destroyed object.
  f.Q.reset();
  EXPECT_EQ(f.Clip.Watches(), 0);
  f.Clip.CopyText("nobody listens");
}

} // namespace
