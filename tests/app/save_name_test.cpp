/*
 * Compares whole names from SaveFileName with literals, passing fixed times so that the digits do
 * not depend on the clock.
 */
#include "save_name.h"

#include <gtest/gtest.h>

namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // tm counts years from 1900 and months from 0: 2026 and 12 become 126 and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(SaveName, FolderSeparatorQrTwelveDigitsBmp) {
  EXPECT_EQ(qrapp::SaveFileName("/opt/qr", '/', At(2026, 12, 16, 9, 30, 5)),
            "/opt/qr/QR261216093005.bmp");
  EXPECT_EQ(qrapp::SaveFileName("C:\\Tools", '\\', At(2000, 1, 2, 23, 4, 59)),
            "C:\\Tools\\QR000102230459.bmp");
  // A folder already ending in the separator gets no second one.
  EXPECT_EQ(qrapp::SaveFileName("/home/me/", '/', At(2031, 7, 1, 0, 0, 0)),
            "/home/me/QR310701000000.bmp");
  EXPECT_EQ(qrapp::SaveFileName("/", '/', At(2031, 7, 1, 0, 0, 0)), "/QR310701000000.bmp");
}

} // namespace
