// The Segmentation property: how automatic mode divides a piece.
#include <gtest/gtest.h>

#include "component_fixture.h"
#include "stored_settings.h"

namespace {

using qrtest::TComponentFixture;

// Digits, capitals and small letters in short runs: 31 bytes that version
// 2-L holds with the fewest bits but not as the rule divides them.
std::string ShortRuns() {
  return "1234xABC1234AB123xab123ab1234AB";
}

TEST(Segmentation, RuleIsTheInitialValue) {
  TComponentFixture f;
  EXPECT_EQ(f.Q->Segmentation(), qr::sgRule);
}

TEST(Segmentation, OutOfRangeWriteChangesNothingAndFiresNothing) {
  TComponentFixture f;
  f.Q->SetSegmentation(static_cast<qr::TSegmentation>(2));
  EXPECT_EQ(f.Q->Segmentation(), qr::sgRule);
  EXPECT_TRUE(f.Events.empty());
}

TEST(Segmentation, WritingRegeneratesWithTheNewDivision) {
  TComponentFixture f;
  // Version and code go in while the symbol is off, so the build at switching on sees both.
  f.Q->SetSymbolEnabled(false);
  f.Q->SetVersion(2);
  f.Q->SetCode(ShortRuns());
  f.Q->SetSymbolEnabled(true);
  EXPECT_FALSE(f.Q->SymbolDisped()) << "the rule division does not fit 2-L";
  // Drops what the setup recorded, so the count below belongs to the one write that follows.
  f.Events.clear();

  f.Q->SetSegmentation(qr::sgOptimal);
  EXPECT_EQ(f.Regenerations(), 1);
  EXPECT_TRUE(f.Q->SymbolDisped());

  // Going back has to fail again: the symbol built with the other division must not stay.
  f.Q->SetSegmentation(qr::sgRule);
  EXPECT_FALSE(f.Q->SymbolDisped());
}

TEST(Segmentation, FixedModesIgnoreIt) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetSegmentation(qr::sgOptimal);
  f.Q->SetEmode(qr::miNumeric);
  f.Q->SetCode("ab");
  f.Q->SetSymbolEnabled(true);
  EXPECT_FALSE(f.Q->SymbolDisped()) << "numeric mode still refuses letters";
  EXPECT_EQ(f.Q->EmodeR(), qr::miNumeric);
}

TEST(Segmentation, StoredOnlyWhenNotTheInitialValue) {
  // Declared before both components, so it is destroyed after them.
  qrtest::TFakeFactory graphics;
  auto q = std::make_unique<qr::TQRCode>(graphics);
  EXPECT_EQ(qr::WriteStoredSettings(*q).find("Segmentation"), std::string::npos);
  q->SetSegmentation(qr::sgOptimal);
  const std::string text = qr::WriteStoredSettings(*q);
  // The leading line break ties the name to the start of a line, and the closing one makes sure
  // nothing follows the value.
  EXPECT_NE(text.find("\nSegmentation = sgOptimal\n"), std::string::npos) << text;

  auto copy = std::make_unique<qr::TQRCode>(graphics);
  qr::ReadStoredSettings(*copy, text);
  EXPECT_EQ(copy->Segmentation(), qr::sgOptimal);
  // An unknown name in a description throws, whereas the setter drops an out-of-range number in
  // silence.
  EXPECT_THROW(qr::ReadStoredSettings(*copy, "Segmentation = sgBest\n"), qr::EStoredSettingsError);
}

} // namespace
