// Fields that cannot be written: each error names the field.
#include <gtest/gtest.h>

#include "payloads.h"

namespace {

using namespace qr::payload;

// One set of fields that must be refused. Many rows sit just past a limit whose last good value is
// written in TheLimitsThemselvesAreWritten: 33 letters of ssid against 32, or a password of 7
// characters against 8. A WPA password of 64 letters p fails although 63 pass, since a key of 64
// characters has to be hex digits.
struct TBadCase {
  // An unknown kind is refused in the same way, with "kind" as the field, as the fax row shows.
  std::string Kind;
  // A name may occur twice. That is an error for ssid, while a mail may have several to fields.
  TFields Fields;
  // It can be a field that was not given: wifi without fields names ssid, and an identity without
  // an eap method names eap.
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
    // Keys a phone cannot join with.
    {"wifi", {{"ssid", "x"}, {"type", "WPA"}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", "1234567"}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", std::string(64, 'p')}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", std::string(70, 'p')}, {"type", "SAE"}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", "123456"}, {"type", "WEP"}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", "012345678g"}, {"type", "WEP"}}, "password"},
    {"wifi", {{"ssid", "x"}, {"password", "12345678"}, {"type", "WPA"}, {"identity", "me"}}, "identity"},
    {"wifi", {{"ssid", "x"}, {"identity", "me"}}, "eap"},
    {"wifi", {{"ssid", "x"}, {"type", "WPA2-EAP"}, {"identity", "me"}}, "eap"},
    // A card with no name to show.
    {"contact", {{"name", ","}}, "name"},
    {"contact", {{"name", " , "}, {"tel", "1"}}, "name"},
    {"contact", {{"org", "Acme"}, {"format", "mecard"}}, "name"},
    {"contact", {{"name", "x"}, {"tel", "car:1"}}, "tel"},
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
    {"event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"timezone", "Mars/Olympus"}}, "timezone"},
    {"event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"timezone", "../../etc/passwd"}}, "timezone"},
    // 02:30 on the last Sunday of March does not exist in Berlin.
    {"event", {{"title", "x"}, {"start", "2025-03-30T02:30"}, {"timezone", "Europe/Berlin"}}, "start"},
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
    {"url", {{"url", "https://example.com\u202E/"}}, "url"},
    {"url", {{"url", "https://exa\u200Bmple.com/"}}, "url"},
    {"url", {{"url", "https://example.com\u2044evil.com/"}}, "url"},
    {"url", {{"url", "https://example.com\u00A0/"}}, "url"},
    {"url", {{"url", "https://example\u2028.com/"}}, "url"},
    {"fax", {{"number", "1"}}, "kind"},
};
// clang-format on

TEST(PayloadErrors, EachNamesTheFieldThatCannotBeWritten) {
  for (const TBadCase& c : BadCases) {
    // Shows the kind and the last field, which in many rows is the bad one. The check for an empty
    // list is needed because back() on an empty list is undefined, and the wifi and tel rows
    // without fields would reach it.
    SCOPED_TRACE(c.Kind + " " +
                 (c.Fields.empty() ? "" : c.Fields.back().Name + "=" + c.Fields.back().Value));
    try {
      const std::string text = PayloadText(c.Kind, c.Fields);
      // Reached only if the fields were written after all; the text shows what was let through. An
      // exception other than EPayloadError is not caught here and ends the test.
      ADD_FAILURE() << "written as " << text;
    } catch (const EPayloadError& e) {
      EXPECT_EQ(e.Field(), c.Field) << e.what();
      // The field name also opens the message, so a user who sees only the text learns which field
      // to change.
      EXPECT_TRUE(std::string(e.what()).starts_with(c.Field + ": ")) << e.what();
    }
  }
}

// A host with a character that hides or fakes the address is refused with
// the character and where it is, counted in characters of the address.
TEST(PayloadErrors, DeceptiveHostsNameTheCharacterAndItsPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com\u202E/gpj.exe", "U+202E (RIGHT-TO-LEFT OVERRIDE) at position 20"},
      {"https://exa\u200Bmple.com", "U+200B (ZERO WIDTH SPACE) at position 12"},
      {"http://例え.jp\u2044evil.com/", "U+2044 (FRACTION SLASH) at position 13"},
      {"https://u:p@ex\u00A0ample.com", "U+00A0 (NO-BREAK SPACE) at position 15"},
  };
  for (const auto& [url, message] : cases) {
    try {
      UrlText(url);
      ADD_FAILURE() << url << " was written";
    } catch (const EPayloadError& e) {
      // Only a part of the message is compared, because the field name stands before it.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// The counterpart of BadCases: values exactly on a limit must pass, so a limit moved by one in
// either direction fails one of the two tests.
TEST(PayloadErrors, TheLimitsThemselvesAreWritten) {
  // The list type is spelled out because nested braces alone give the loop no type to deduce. A
  // WEP key is 5 or 13 characters, or 10 or 26 hex digits, hence k at 13 but a at 26.
  for (const auto& [type, password] :
       std::initializer_list<std::pair<std::string, std::string>>{{"WPA", "12345678"},
                                                                  {"WPA", std::string(63, 'p')},
                                                                  {"SAE", std::string(64, 'F')},
                                                                  {"WEP", "12345"},
                                                                  {"WEP", std::string(13, 'k')},
                                                                  {"WEP", std::string(26, 'a')}}) {
    EXPECT_NO_THROW(PayloadText("wifi", {{"ssid", "x"}, {"type", type}, {"password", password}}))
        << type << " " << password;
  }
  // A contact in the default format can do with an organisation alone; with format mecard the same
  // field is refused for want of a name.
  EXPECT_NO_THROW(PayloadText("contact", {{"org", "Acme"}}));
  // Both ends of the ranges count as inside, and zeros after the decimal point do no harm.
  EXPECT_NO_THROW(PayloadText("geo", {{"latitude", "-90"}, {"longitude", "180.000"}}));
  EXPECT_NO_THROW(
      PayloadText("wifi", {{"ssid", std::string(32, 's')}, {"password", std::string(63, 'p')}}));
  // An event may end at the moment it starts; only an earlier end, such as 09:59 for a start at
  // 10:00, is refused.
  EXPECT_NO_THROW(PayloadText(
      "event", {{"title", "x"}, {"start", "2025-07-01T10:00"}, {"end", "2025-07-01T10:00"}}));
  // Equal dates make an event of one day, since the end date is the last day and not the day
  // after.
  EXPECT_NO_THROW(
      PayloadText("event", {{"title", "x"}, {"start", "2025-07-01"}, {"end", "2025-07-01"}}));
}

} // namespace
