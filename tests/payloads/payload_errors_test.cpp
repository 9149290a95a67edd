// Fields that cannot be written: each error names the field.
#include <gtest/gtest.h>

#include "payloads.h"

namespace {

using namespace qr::payload;

struct TBadCase {
  std::string Kind;
  TFields Fields;
  std::string Field; // the field the error names
};

// clang-format off
const TBadCase BadCases[] = {
    {"wifi", {}, "ssid"},
    {"wifi", {{"ssid", "x"}, {"password", "12345678"}, {"type", "WPA4"}}, "type"},
    {"wifi", {{"ssid", "x"}, {"password", "12345678"}, {"type", "nopass"}}, "password"},
    {"wifi", {{"ssid", "two\nlines"}}, "ssid"},
    {"wifi", {{"ssid", std::string(33, 's')}}, "ssid"},
    {"wifi", {{"ssid", "x"}, {"hidden", "maybe"}}, "hidden"},
    {"wifi", {{"ssid", "x"}, {"ssid", "y"}}, "ssid"},
    {"wifi", {{"ssid", "x"}, {"channel", "6"}}, "channel"},
    {"contact", {{"reading", "やまだ"}}, "name"},
    {"contact", {{"name", "x"}, {"tel", "call me"}}, "tel"},
    {"contact", {{"name", "x"}, {"tel", "+-()"}}, "tel"},
    {"contact", {{"name", "x"}, {"email", "a@"}}, "email"},
    {"contact", {{"name", "x"}, {"email", "no-at.example.jp"}}, "email"},
    {"contact", {{"name", "x"}, {"email", "a b@c.jp"}}, "email"},
    {"contact", {{"name", "x"}, {"url", "example.com"}}, "url"},
    {"contact", {{"name", "x"}, {"birthday", "1980-02-30"}}, "birthday"},
    {"contact", {{"name", "x"}, {"format", "vcard5"}}, "format"},
    {"event", {{"start", "2025-07-01"}}, "title"},
    {"event", {{"title", "x"}}, "start"},
    {"event", {{"title", "x"}, {"start", "2025-13-01"}}, "start"},
    {"event", {{"title", "x"}, {"start", "2025-07-01T24:00"}}, "start"},
    {"event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"end", "2025-07-01T09:59"}}, "end"},
    {"event", {{"title", "x"}, {"start", "2025-07-02"}, {"end", "2025-07-01"}}, "end"},
    {"event", {{"title", "x"}, {"start", "2025-07-01"}, {"end", "2025-07-01T10:00"}}, "end"},
    {"event", {{"title", "x"}, {"start", "2025-07-01T10:00Z"}, {"timezone", "Asia/Tokyo"}}, "timezone"},
    {"event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"timezone", "Tokyo time"}}, "timezone"},
    {"mail", {{"subject", "x"}}, "to"},
    {"mail", {{"to", "not an address"}}, "to"},
    {"mail", {{"to", "a@b.jp"}, {"cc", "x@@y"}}, "cc"},
    {"mail", {{"to", "a@b.jp"}, {"bcc", "x@y.jp"}, {"format", "matmsg"}}, "bcc"},
    {"mail", {{"to", "a@b.jp"}, {"subject", "two\nlines"}}, "subject"},
    {"sms", {{"message", "hi"}}, "number"},
    {"sms", {{"number", "12ab"}}, "number"},
    {"tel", {}, "number"},
    {"tel", {{"number", "1+2"}}, "number"},
    {"geo", {{"latitude", "91"}, {"longitude", "0"}}, "latitude"},
    {"geo", {{"latitude", "-90.0001"}, {"longitude", "0"}}, "latitude"},
    {"geo", {{"latitude", "0"}, {"longitude", "-180.5"}}, "longitude"},
    {"geo", {{"latitude", "abc"}, {"longitude", "0"}}, "latitude"},
    {"geo", {{"latitude", "+1"}, {"longitude", "0"}}, "latitude"},
    {"geo", {{"latitude", "1"}}, "longitude"},
    {"geo", {{"latitude", "1"}, {"longitude", "2"}, {"altitude", "1e5"}}, "altitude"},
    {"url", {{"url", "ftp://example.com"}}, "url"},
    {"url", {{"url", "https://exa mple.com"}}, "url"},
    {"url", {{"url", "https://"}}, "url"},
    {"url", {{"url", "https://a..b/"}}, "url"},
    {"url", {{"url", "https://a.com:99999/"}}, "url"},
    {"fax", {{"number", "1"}}, "kind"},
};
// clang-format on

TEST(PayloadErrors, EachNamesTheFieldThatCannotBeWritten) {
  for (const TBadCase& c : BadCases) {
    SCOPED_TRACE(c.Kind + " " +
                 (c.Fields.empty() ? "" : c.Fields.back().Name + "=" + c.Fields.back().Value));
    try {
      const std::string text = PayloadText(c.Kind, c.Fields);
      ADD_FAILURE() << "written as " << text;
    } catch (const EPayloadError& e) {
      EXPECT_EQ(e.Field(), c.Field) << e.what();
      EXPECT_TRUE(std::string(e.what()).starts_with(c.Field + ": ")) << e.what();
    }
  }
}

TEST(PayloadErrors, TheLimitsThemselvesAreWritten) {
  EXPECT_NO_THROW(PayloadText("geo", {{"latitude", "-90"}, {"longitude", "180.000"}}));
  EXPECT_NO_THROW(
      PayloadText("wifi", {{"ssid", std::string(32, 's')}, {"password", std::string(63, 'p')}}));
  EXPECT_NO_THROW(PayloadText(
      "event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"end", "2025-07-01T10:00"}}));
  EXPECT_NO_THROW(
      PayloadText("event", {{"title", "x"}, {"start", "2025-07-01"}, {"end", "2025-07-01"}}));
}

} // namespace
