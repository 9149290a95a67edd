#include <gtest/gtest.h>

#include "failure_reason.h"
#include "version_tables.h"

namespace qrcli {
namespace {

struct TWritableCase {
  std::string Piece;
  int Mode;
  int FirstUnwritable;
};

TEST(FailureReason, FirstByteAFixedModeCannotWrite) {
  const TWritableCase cases[] = {
      {"0123456789", qr::miNumeric, 0},
      {"01a3", qr::miNumeric, 3},
      {" 0", qr::miNumeric, 1},
      {"", qr::miNumeric, 0},
      {"AZ09 $%*+-./:", qr::miAlphanumeric, 0},
      {"ABc", qr::miAlphanumeric, 3},
      {"A,B", qr::miAlphanumeric, 2},
      {"\x80\xff\x00", qr::miByte, 0},
      {"\x81\x40\x9f\xfc\xe0\x40\xeb\xbf", qr::miKanji, 0}, // the ends of both Kanji ranges
      {"\x81\x40\xeb\xc0", qr::miKanji, 3},                 // past the end of the second range
      {"\x81\x40\xa0\x40", qr::miKanji, 3},                 // 0xA0 is no lead byte
      {"\x81\x3f", qr::miKanji, 1},                         // 0x3F is no trail byte
      {"\x81\x40\x81", qr::miKanji, 3},                     // half a character at the end
  };
  for (const TWritableCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Piece) + " in mode " + std::to_string(c.Mode));
    EXPECT_EQ(FirstUnwritableByte(c.Piece, c.Mode), c.FirstUnwritable);
  }
}

} // namespace
} // namespace qrcli
