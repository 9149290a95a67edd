// Our payload texts against segno's helpers (Debian's python3-segno) where
// segno writes the same payload. Deliberate differences are left out of the
// cases: segno escapes no comma in WIFI: fields (readers take "\," as a
// comma, and an unescaped one can be taken for a separator), no backslash or
// line end in vCard values (RFC 6350 needs both), writes a MECARD note as
// MEMO, and ends a hidden network's WIFI: text with one ';'.
#include <gtest/gtest.h>

#include <fstream>

#include "payloads.h"
#include "shell_command.h"
#include "temp_dir.h"

namespace {

using namespace qr::payload;

constexpr const char* Python = "/usr/bin/python3"; // Debian's, where python3-segno lives

struct TSegnoCase {
  std::string Kind;
  TFields Fields;
  std::string Helper;
  std::string Arguments; // JSON object of the helper's keyword arguments
};

// clang-format off
const TSegnoCase Cases[] = {
    {"wifi", {{"ssid", "a\\b;c:e\"f"}, {"password", "\\;:\"12345"}}, "make_wifi_data",
     R"({"ssid": "a\\b;c:e\"f", "password": "\\;:\"12345", "security": "WPA"})"},
    {"wifi", {{"ssid", "会議室📶"}}, "make_wifi_data",
     R"({"ssid": "会議室📶", "security": "nopass"})"},
    {"wifi", {{"ssid", "Lab"}, {"password", "ab:;c"}, {"type", "WEP"}}, "make_wifi_data",
     R"({"ssid": "Lab", "password": "ab:;c", "security": "WEP"})"},
    {"contact",
     {{"name", "山田,太郎"}, {"reading", "やまだ,たろう"}, {"tel", "03-1234-5678"}, {"tel", "090-1"},
      {"email", "a@example.jp"}, {"email", "b@example.jp"}, {"url", "http://example.jp/a;b"},
      {"birthday", "1980-04-01"}, {"format", "mecard"}},
     "make_mecard_data",
     R"({"name": "山田,太郎", "reading": "やまだ,たろう", "phone": ["03-1234-5678", "090-1"],
         "email": ["a@example.jp", "b@example.jp"], "url": "http://example.jp/a;b", "birthday": "19800401"})"},
    {"contact", {{"name", "Doe\\;x\\\",John"}, {"format", "mecard"}}, "make_mecard_data",
     R"({"name": "Doe\\;x\\\",John"})"},
    {"contact",
     {{"name", "Doe,John"}, {"tel", "+1 555 0100"}, {"email", "john@example.com"},
      {"address", "1 Main St; Apt 2, Springfield"}, {"org", "Acme; Inc, Ltd"}, {"title", "Boss: \"big\""},
      {"url", "https://example.com/"}, {"note", "note; with, specials: \"ok\" 日本語 🎉"},
      {"birthday", "1970-01-31"}},
     "make_vcard_data",
     R"({"name": "Doe;John;;;", "displayname": "John Doe", "phone": "+1 555 0100",
         "email": "john@example.com", "street": "1 Main St; Apt 2, Springfield", "org": "Acme; Inc, Ltd",
         "title": "Boss: \"big\"", "url": "https://example.com/",
         "memo": "note; with, specials: \"ok\" 日本語 🎉", "birthday": "1970-01-31"})"},
    {"geo", {{"latitude", "35.681236"}, {"longitude", "-139.767125"}}, "make_geo_data",
     R"({"lat": 35.681236, "lng": -139.767125})"},
    {"mail",
     {{"to", "a@b.jp"}, {"to", "c@d.jp"}, {"cc", "e@f.jp"}, {"bcc", "g@h.jp"},
      {"subject", "Hi & ü?"}, {"body", "a=b #1 😀 ~x"}},
     "make_make_email_data",
     R"({"to": ["a@b.jp", "c@d.jp"], "cc": "e@f.jp", "bcc": "g@h.jp", "subject": "Hi & ü?",
         "body": "a=b #1 😀 ~x"})"},
};
// clang-format on

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

TEST(SegnoPayloads, OurTextsAreSegnos) {
  if (qrtest::RunCommand(std::string(Python) + " -c 'import segno.helpers' 2>/dev/null") != 0)
    GTEST_SKIP() << "segno is not installed (Debian package python3-segno)";
  const qrtest::TTempDir dir;
  {
    std::ofstream list(dir / "cases.json");
    list << '[';
    for (const TSegnoCase& c : Cases)
      list << (&c == Cases ? "" : ",") << "[\"" << c.Helper << "\"," << c.Arguments << ']';
    list << ']';
  }
  const qrtest::TCommandOutput out =
      qrtest::CommandOutput(std::string(Python) + " " + QRMAKER_TEST_DATA + "/segno_payloads.py " +
                            (dir / "cases.json").string());
  ASSERT_TRUE(out.Ok);
  std::size_t start = 0;
  for (const TSegnoCase& c : Cases) {
    SCOPED_TRACE(c.Helper + " " + c.Arguments);
    const auto end = out.Out.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "segno wrote fewer texts than asked";
    EXPECT_EQ(PayloadText(c.Kind, c.Fields), FromHex(out.Out.substr(start, end - start)));
    start = end + 1;
  }
}

} // namespace
