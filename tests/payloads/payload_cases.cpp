/*
 * Holds one table of sample payloads, each with its fields, the exact text they must be written as
 * and the fields that text parses back to. The text test writes Given, compares the result with
 * Text, then parses Text and compares with ReadBack, or with Given where ReadBack is empty. The
 * symbol test uses Text alone, encoding it as a QR symbol for scanners to read. A label names its
 * case in failures and also becomes a picture's file name within a shell command, so it keeps to
 * letters, digits and underscores.
 */
#include "payload_cases.h"

namespace qrtest {

// clang-format off
const std::vector<TPayloadCase>& PayloadCases() {
  // ReadBack is filled in where writing changes or adds something. A missing wifi type comes back
  // as WPA with a password and as nopass without one, and spaces vanish from phone numbers. In
  // event_zone 10:00 in Tokyo, nine hours ahead of UTC, is written as 010000Z, so it reads back as
  // 01:00Z with no timezone field. An all-day event ends on its last day in the fields but on the
  // day after in DTEND: 2026-01-03 is written as 20260104, and reading takes the day off again, so
  // its ReadBack can stay empty. Fields read back in the parser's order, not always the given one.
  static const std::vector<TPayloadCase> cases = {
      {"wifi_plain", "wifi", {{"ssid", "Office 5G"}, {"password", "p;a:ss\"word"}},
       "WIFI:T:WPA;S:Office 5G;P:p\\;a\\:ss\\\"word;;",
       {{"ssid", "Office 5G"}, {"password", "p;a:ss\"word"}, {"type", "WPA"}}},
      {"wifi_every_special", "wifi",
       {{"ssid", "a\\b;c,d:e\"f"}, {"password", "\\;,:\"12345"}, {"type", "wpa"}, {"hidden", "true"}},
       "WIFI:T:WPA;S:a\\\\b\\;c\\,d\\:e\\\"f;P:\\\\\\;\\,\\:\\\"12345;H:true;;",
       {{"ssid", "a\\b;c,d:e\"f"}, {"password", "\\;,:\"12345"}, {"type", "WPA"}, {"hidden", "true"}}},
      {"wifi_open_japanese_emoji", "wifi", {{"ssid", "会議室📶"}},
       "WIFI:T:nopass;S:会議室📶;;", {{"ssid", "会議室📶"}, {"type", "nopass"}}},
      {"wifi_wep_hex", "wifi", {{"ssid", "Lab"}, {"password", "0123456789"}, {"type", "WEP"}},
       "WIFI:T:WEP;S:Lab;P:0123456789;;", {}},

      {"vcard3_japanese", "contact",
       {{"name", "山田,太郎"}, {"reading", "やまだ,たろう"}, {"tel", "+81 3-1234-5678"},
        {"tel", "090-1234-5678"}, {"email", "taro@example.jp"}, {"address", "東京都千代田区1-1"},
        {"org", "Acme; Japan, Inc."}, {"title", "課長"}, {"url", "https://example.jp/"},
        {"note", "line1\nline2 \\ end"}, {"birthday", "1980-04-01"}},
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nFN:山田 太郎\r\n"
       "X-PHONETIC-LAST-NAME:やまだ\r\nX-PHONETIC-FIRST-NAME:たろう\r\n"
       "ORG:Acme\\; Japan\\, Inc.\r\nEMAIL:taro@example.jp\r\nTEL:+81 3-1234-5678\r\n"
       "TEL:090-1234-5678\r\nURL:https://example.jp/\r\nTITLE:課長\r\n"
       "ADR:;;東京都千代田区1-1;;;;\r\nBDAY:1980-04-01\r\nNOTE:line1\\nline2 \\\\ end\r\n"
       "END:VCARD\r\n",
       {{"name", "山田,太郎"}, {"reading", "やまだ,たろう"}, {"tel", "+81 3-1234-5678"},
        {"tel", "090-1234-5678"}, {"email", "taro@example.jp"}, {"address", "東京都千代田区1-1"},
        {"org", "Acme; Japan, Inc."}, {"title", "課長"}, {"url", "https://example.jp/"},
        {"note", "line1\nline2 \\ end"}, {"birthday", "1980-04-01"}, {"format", "vcard3"}}},
      {"vcard4_one_name_crlf_note", "contact",
       {{"name", "Café \"Zoë\" 🍰"}, {"note", "a:b\r\nc"}, {"birthday", "2001-02-03"}, {"format", "vcard4"}},
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Café \"Zoë\" 🍰;;;;\r\nFN:Café \"Zoë\" 🍰\r\n"
       "BDAY:20010203\r\nNOTE:a:b\\nc\r\nEND:VCARD\r\n",
       {{"name", "Café \"Zoë\" 🍰"}, {"note", "a:b\nc"}, {"birthday", "2001-02-03"}, {"format", "vcard4"}}},
      {"mecard_every_special", "contact",
       {{"name", "山田,太郎"}, {"reading", "やまだ,たろう"}, {"tel", "03-1234-5678"},
        {"email", "a@example.jp"}, {"url", "http://example.jp/a;b"},
        {"note", "semi;colon:back\\slash\"quote,comma"}, {"birthday", "1980-04-01"},
        {"address", "東京都, 千代田区"}, {"org", "Acme"}, {"title", "CTO"}, {"format", "mecard"}},
       "MECARD:N:山田,太郎;SOUND:やまだ,たろう;TEL:03-1234-5678;EMAIL:a@example.jp;BDAY:19800401;"
       "URL:http\\://example.jp/a\\;b;ADR:東京都, 千代田区;ORG:Acme;"
       "NOTE:CTO\nsemi\\;colon\\:back\\\\slash\\\"quote,comma;;",
       // MECARD has no title: it starts the note.
       {{"name", "山田,太郎"}, {"reading", "やまだ,たろう"}, {"tel", "03-1234-5678"},
        {"email", "a@example.jp"}, {"address", "東京都, 千代田区"}, {"org", "Acme"},
        {"url", "http://example.jp/a;b"}, {"note", "CTO\nsemi;colon:back\\slash\"quote,comma"},
        {"birthday", "1980-04-01"}, {"format", "mecard"}}},

      {"event_zone", "event",
       {{"title", "Meeting; Q3, \"plan\""}, {"start", "2025-07-01T10:00"}, {"end", "2025-07-01T11:30"},
        {"timezone", "Asia/Tokyo"}, {"place", "会議室A"}, {"description", "Agenda:\n1. budget\\n"}},
       // Written in UTC, the same moment for every calendar.
       "BEGIN:VEVENT\r\nSUMMARY:Meeting\\; Q3\\, \"plan\"\r\nDTSTART:20250701T010000Z\r\n"
       "DTEND:20250701T023000Z\r\nLOCATION:会議室A\r\n"
       "DESCRIPTION:Agenda:\\n1. budget\\\\n\r\nEND:VEVENT\r\n",
       {{"title", "Meeting; Q3, \"plan\""}, {"start", "2025-07-01T01:00Z"}, {"end", "2025-07-01T02:30Z"},
        {"place", "会議室A"}, {"description", "Agenda:\n1. budget\\n"}}},
      {"event_all_day_over_new_year", "event",
       {{"title", "休暇 🏖"}, {"start", "2025-12-29"}, {"end", "2026-01-03"}},
       "BEGIN:VEVENT\r\nSUMMARY:休暇 🏖\r\nDTSTART;VALUE=DATE:20251229\r\n"
       "DTEND;VALUE=DATE:20260104\r\nEND:VEVENT\r\n",
       {}},
      {"event_utc_seconds", "event",
       {{"title", "Launch"}, {"start", "2025-03-01T09:00:30Z"}, {"end", "2025-03-01T10:00Z"}},
       "BEGIN:VEVENT\r\nSUMMARY:Launch\r\nDTSTART:20250301T090030Z\r\nDTEND:20250301T100000Z\r\n"
       "END:VEVENT\r\n",
       {}},

      {"mailto_specials", "mail",
       {{"to", "taro@example.jp"}, {"subject", "Hi there & ü?"}, {"body", "line1\nline2 ?=&#%"}},
       "mailto:taro@example.jp?subject=Hi%20there%20%26%20%C3%BC%3F&body=line1%0D%0Aline2%20%3F%3D%26%23%25",
       {{"to", "taro@example.jp"}, {"subject", "Hi there & ü?"}, {"body", "line1\nline2 ?=&#%"},
        {"format", "mailto"}}},
      {"mailto_two_to_cc_japanese", "mail",
       {{"to", "a@b.jp"}, {"to", "c+tag@d.jp"}, {"cc", "e@f.jp"}, {"subject", "件名 😀"}},
       "mailto:a@b.jp,c%2Btag@d.jp?cc=e@f.jp&subject=%E4%BB%B6%E5%90%8D%20%F0%9F%98%80",
       {{"to", "a@b.jp"}, {"to", "c+tag@d.jp"}, {"cc", "e@f.jp"}, {"subject", "件名 😀"},
        {"format", "mailto"}}},
      {"matmsg_specials", "mail",
       {{"to", "a@b.jp"}, {"subject", "Re: a;b"}, {"body", "x\\y\"z\nnext"}, {"format", "matmsg"}},
       "MATMSG:TO:a@b.jp;SUB:Re\\: a\\;b;BODY:x\\\\y\\\"z\nnext;;", {}},

      {"sms", "sms", {{"number", "+81 90-1234-5678"}, {"message", "Hi: 明日 10:00 OK? 👍;\"\\"}},
       "SMSTO:+8190-1234-5678:Hi: 明日 10:00 OK? 👍;\"\\",
       {{"number", "+8190-1234-5678"}, {"message", "Hi: 明日 10:00 OK? 👍;\"\\"}}},
      {"tel", "tel", {{"number", "+81 3 (1234) 5678"}}, "tel:+813(1234)5678",
       {{"number", "+813(1234)5678"}}},
      {"geo", "geo", {{"latitude", "35.681236"}, {"longitude", "139.767125"}},
       "geo:35.681236,139.767125", {}},
      {"geo_altitude_south_west", "geo", {{"latitude", "-33.8688"}, {"longitude", "-70.5"}, {"altitude", "58"}},
       "geo:-33.8688,-70.5,58", {}},
      {"url_idn", "url", {{"url", "https://例え.jp/パス?q=1&r=a,b;c#x"}},
       "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9?q=1&r=a,b;c#x",
       {{"url", "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9?q=1&r=a,b;c#x"}}},
      {"url_ipv6_port", "url", {{"url", "http://[::1]:8080/a"}}, "http://[::1]:8080/a", {}},
  };
  // The table is built on the first call and lives until the program ends, so callers may keep the
  // reference and loop over it without a copy. Being a local static, it does not depend on the
  // order in which globals of different source files are set up. When adding a row, remember that
  // C++ takes one level of backslashes for itself: a payload's \; is typed as \\; and an escaped
  // backslash as four. Both tests pick up a new row without further changes, so its text must also
  // fit in one QR symbol at level M.
  return cases;
}
// clang-format on

} // namespace qrtest
