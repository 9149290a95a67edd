#include <gtest/gtest.h>

#include <span>
#include <string>

#include "character_classes.h"

namespace qr {
namespace {

struct TWritableCase {
  std::string Piece;
  int Mode;
  std::size_t FirstUnwritable;
};

TEST(CharacterClasses, FirstByteAFixedModeCannotWrite) {
  const TWritableCase cases[] = {
      {"0123456789", miNumeric, 0},
      {"01a3", miNumeric, 3},
      {" 0", miNumeric, 1},
      {"", miNumeric, 0},
      {"AZ09 $%*+-./:", miAlphanumeric, 0},
      {"ABc", miAlphanumeric, 3},
      {"A,B", miAlphanumeric, 2},
      {"\x80\xff\x00", miByte, 0},
      {"\x81\x40\x9f\xfc\xe0\x40\xeb\xbf", miKanji, 0}, // the ends of both Kanji ranges
      {"\x81\x40\xeb\xc0", miKanji, 3},                 // past the end of the second range
      {"\x81\x40\xa0\x40", miKanji, 3},                 // 0xA0 is no lead byte
      {"\x81\x3f", miKanji, 1},                         // 0x3F is no trail byte
      {"\x81\x40\x81", miKanji, 3},                     // half a character at the end
  };
  for (const TWritableCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Piece) + " in mode " + std::to_string(c.Mode));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.Piece.data()),
                                              c.Piece.size());
    EXPECT_EQ(FirstUnwritableByte(bytes, c.Mode), c.FirstUnwritable);
  }
}

} // namespace
} // namespace qr
