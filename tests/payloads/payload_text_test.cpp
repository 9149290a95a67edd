// Each payload's exact text from its fields, and the fields its text reads back as.
#include <gtest/gtest.h>

#include "payload_cases.h"
#include "payload_grammars.h"
#include "payloads.h"
#include "punycode.h"

namespace {

using namespace qr::payload;

TEST(PayloadText, EachCaseGivesItsTextAndReadsBackAsItsFields) {
  for (const qrtest::TPayloadCase& c : qrtest::PayloadCases()) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(PayloadText(c.Kind, c.Given), c.Text);
    const std::optional<TPayload> read = ParsePayload(c.Text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Kind, c.Kind);
    EXPECT_EQ(read->Fields, c.ReadBack.empty() ? c.Given : c.ReadBack);
  }
}

TEST(PayloadText, TheFunctionsOfEachPayloadWriteWhatTheFieldsDo) {
  EXPECT_EQ(WifiText({.Ssid = "Office 5G", .Password = "p;a:ss\"word"}),
            PayloadText("wifi", {{"ssid", "Office 5G"}, {"password", "p;a:ss\"word"}}));
  EXPECT_EQ(
      ContactText({.Name = "山田,太郎", .Tel = {"03-1234-5678"}, .Format = TContactFormat::Mecard}),
      "MECARD:N:山田,太郎;TEL:03-1234-5678;;");
  EXPECT_EQ(MailText({.To = {"a@b.jp"}, .Subject = "x y"}), "mailto:a@b.jp?subject=x%20y");
  EXPECT_EQ(SmsText({.Number = "110"}), "SMSTO:110:");
  EXPECT_EQ(TelText("110"), "tel:110");
  EXPECT_EQ(GeoText({.Latitude = "0", .Longitude = "-180"}), "geo:0,-180");
  EXPECT_EQ(UrlText("HTTPS://example.com"), "HTTPS://example.com");
  EXPECT_EQ(EventText({.Title = "x", .Start = "2024-02-29"}),
            "BEGIN:VEVENT\r\nSUMMARY:x\r\nDTSTART;VALUE=DATE:20240229\r\nEND:VEVENT\r\n");
}

// Long values fold before 75 bytes a line and never inside a character;
// unfolded they are the value again.
TEST(PayloadText, ContentLinesFoldBetweenCharactersAndUnfoldToTheValue) {
  const std::string note = "会議の議題: " + std::string(40, 'x') + " 🎉🎉🎉 " + std::string(120, 'y') +
                           " 日本語の長いメモ、改行なし。" + std::string(30, 'z');
  const std::string text = PayloadText("contact", {{"name", "N"}, {"note", note}});
  std::size_t start = 0;
  int lines = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2, ++lines) {
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    if (end + 2 < text.size() && text[end + 2] == ' ') { // the next line continues this one
      EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80)
          << "folded inside a character";
    }
  }
  EXPECT_GT(lines, 8); // the note took several lines
  const std::optional<TPayload> read = ParsePayload(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Fields[1], (TField{"note", note}));
}

// A value of nothing but escapes folds between escape pairs, never between a
// backslash and its character, and every line keeps to 75 bytes.
TEST(PayloadText, FoldsNeverSplitAnEscape) {
  std::string oddStart(200, ',');
  oddStart[0] = 'x'; // the escapes start one byte later
  std::string emoji(100, '\\');
  emoji.append("😀😀😀😀😀😀😀😀");
  for (const std::string& note : {std::string(200, ';'), oddStart, emoji}) {
    const std::string text = PayloadText("contact", {{"name", "N"}, {"note", note}});
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      const std::string line = text.substr(start, end - start);
      EXPECT_LE(line.size(), 75u) << line;
      std::size_t backslashes = 0;
      while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\')
        ++backslashes;
      EXPECT_EQ(backslashes % 2, 0u) << "a fold after a lone backslash: " << line;
    }
    const std::optional<TPayload> read = ParsePayload(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Fields[1], (TField{"note", note}));
  }
}

// Payloads as other makers write them read back too.
TEST(PayloadText, OtherMakersFormsReadBack) {
  struct TCase {
    std::string Text, Kind;
    TFields Fields;
  };
  const TCase cases[] = {
      {"WIFI:S:Office;;", "wifi", {{"ssid", "Office"}}},
      {"WIFI:S:My\\;Net;T:WPA;P:secret\\\\;H:true;",
       "wifi",
       {{"ssid", "My;Net"}, {"password", "secret\\"}, {"type", "WPA"}, {"hidden", "true"}}},
      {"MECARD:N:Doe,John;MEMO:hi;;",
       "contact",
       {{"name", "Doe,John"}, {"note", "hi"}, {"format", "mecard"}}},
      {"BEGIN:VCARD\nVERSION:3.0\nFN:Anna Smith\nTEL;TYPE=cell:+1 555\nNOTE:very long no\r\n "
       "te\nEND:VCARD",
       "contact",
       {{"name", "Anna Smith"},
        {"tel", "cell:+1 555"},
        {"note", "very long note"},
        {"format", "vcard3"}}},
      {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Party\r\nDTSTART:"
       "20250101T180000Z\r\n"
       "END:VEVENT\r\nEND:VCALENDAR\r\n",
       "event",
       {{"title", "Party"}, {"start", "2025-01-01T18:00Z"}}},
      {"MAILTO:?to=a%40b.jp&subject=Hi%21&body=a%0Ab",
       "mail",
       {{"to", "a@b.jp"}, {"subject", "Hi!"}, {"body", "a\nb"}, {"format", "mailto"}}},
      {"smsto:12345", "sms", {{"number", "12345"}}},
      {"geo:35.1,139.2;u=30?z=15", "geo", {{"latitude", "35.1"}, {"longitude", "139.2"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TPayload> read = ParsePayload(c.Text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (TPayload{c.Kind, c.Fields}));
  }
}

// A time in a zone is written in UTC by the system's zone data: summer and
// winter time, the hour that comes twice (its first time taken), and years
// past the data's last transition, which its rule covers.
TEST(PayloadText, ZonedTimesAreWrittenInUtc) {
  const std::pair<std::string, std::string> cases[] = {
      {"2025-07-01T10:00", "20250701T080000Z"}, {"2025-01-10T10:00", "20250110T090000Z"},
      {"2025-10-26T02:30", "20251026T003000Z"}, {"2045-07-01T10:00", "20450701T080000Z"},
      {"2045-12-31T23:30", "20451231T223000Z"}, {"2045-03-26T03:00", "20450326T010000Z"},
  };
  for (const auto& [local, utc] : cases) {
    const std::string text = EventText({.Title = "x", .Start = local, .TimeZone = "Europe/Berlin"});
    EXPECT_NE(text.find("\r\nDTSTART:" + utc + "\r\n"), std::string::npos) << local << '\n' << text;
  }
  EXPECT_NE(EventText({.Title = "x", .Start = "2025-07-01T10:00", .TimeZone = "Asia/Tokyo"})
                .find("DTSTART:20250701T010000Z"),
            std::string::npos);
}

// Samples of RFC 3492 (section 7.1) and a label of a Japanese host.
TEST(Punycode, EncodesTheRfcSamples) {
  const std::pair<std::u32string, std::string> samples[] = {
      {U"ليهمابتكلموشعربي؟", "egbpdaj6bu4bxfgehfvwxn"},
      {U"3年B組金八先生", "3B-ww4c5e180e575a65lsy2b"},
      {U"PorquénopuedensimplementehablarenEspañol",
       "PorqunopuedensimplementehablarenEspaol-fmd56a"},
      {U"そのスピードで", "d9juau41awczczp"},
      {U"例え", "r8jz45g"},
  };
  for (const auto& [label, code] : samples)
    EXPECT_EQ(Punycode(label), code) << code;
  EXPECT_EQ(AsciiLabel(U"example"), "example");
  EXPECT_EQ(AsciiLabel(U"例え"), "xn--r8jz45g");
}

TEST(PayloadText, OtherTextIsNoPayload) {
  for (const std::string_view text : {"", "hello", "WIFI", "ftp://example.com", "mailto:a%2",
                                      "www.example.com", "WIFI:S\\:x;", "geo"})
    EXPECT_FALSE(ParsePayload(text).has_value()) << text;
}

} // namespace
