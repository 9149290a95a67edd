// Payloads made from their options and from the columns of a --batch table,
// read back by zxing-cpp and zbar, with --info naming their fields; fields
// that cannot be written end with exit 1 naming the option or column.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_errors.h"
#include "cli_test_support.h"
#include "option_table.h"
#include "payload_options.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

bool HaveZbar() {
  return qrtest::RunCommand("command -v zbarimg > /dev/null") == 0;
}

// zbar, when installed, reads the picture's text (and ends it with a line end of its own).
void ExpectZbarReads(const std::filesystem::path& picture, const std::string& text) {
  if (!HaveZbar())
    return;
  EXPECT_EQ(qrtest::CommandOutput("zbarimg --quiet --raw " + picture.string() + " 2>/dev/null").Out,
            text + '\n');
}

TEST(PayloadCli, WifiOptionsWriteTheEscapedTextThatZxingAndZbarRead) {
  const TTempDir dir;
  const auto png = dir / "wifi.png";
  const TRun run = RunInProcess({"--wifi-ssid", "Office 5G", "--wifi-password", "p;a:ss\"word",
                                 "-o", png.string(), "--info"});
  ASSERT_EQ(run.Exit, qrcli::exitMade) << run.Err;
  const std::string expected = "WIFI:T:WPA;S:Office 5G;P:p\\;a\\:ss\\\"word;;";
  EXPECT_EQ(DecodeFile(png).Text, expected);
  // zbar finds no symbol drawn 1 pixel a module (the default): it reads the same run at 2.
  const auto png2 = dir / "wifi2.png";
  ASSERT_EQ(RunInProcess({"--wifi-ssid", "Office 5G", "--wifi-password", "p;a:ss\"word", "--pxmag",
                          "2", "-o", png2.string()})
                .Exit,
            qrcli::exitMade);
  ExpectZbarReads(png2, expected);
  EXPECT_EQ(InfoValue(run, "Payload"), "wifi");
  EXPECT_EQ(InfoValue(run, "Payload.ssid"), "Office 5G");
  EXPECT_EQ(InfoValue(run, "Payload.password"), "p;a:ss\"word");

  const TRun read = RunInProcess({"--read", png.string(), "--info"});
  EXPECT_EQ(read.Exit, qrcli::exitMade) << read.Err;
  EXPECT_EQ(InfoValue(read, "Payload"), "wifi");
  EXPECT_EQ(InfoValue(read, "Payload.type"), "WPA");
}

// Each payload's options give its text; Japanese that has a Shift_JIS form
// is written in Shift_JIS, anything else in UTF-8 after its ECI header.
TEST(PayloadCli, EachPayloadsOptionsGiveItsText) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Text;
    std::string Charset;
  };
  const TCase cases[] = {
      {{"--contact-name", "山田,太郎", "--contact-reading", "やまだ,たろう", "--contact-tel",
        "03-1234-5678", "--contact-tel", "090-1", "--contact-format", "mecard"},
       "MECARD:N:山田,太郎;SOUND:やまだ,たろう;TEL:03-1234-5678;TEL:090-1;;",
       "sjis"},
      {{"--contact-name", "Zoë 😀", "--contact-email", "z@example.jp"},
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zoë 😀;;;;\r\nFN:Zoë "
       "😀\r\nEMAIL:z@example.jp\r\nEND:VCARD\r\n",
       "utf8"},
      {{"--event-title", "会議", "--event-start", "2025-07-01T10:00", "--event-end",
        "2025-07-01T11:00", "--event-timezone", "Asia/Tokyo", "--event-place", "A, B"},
       "BEGIN:VEVENT\r\nSUMMARY:会議\r\nDTSTART:20250701T010000Z\r\n"
       "DTEND:20250701T020000Z\r\nLOCATION:A\\, B\r\nEND:VEVENT\r\n",
       "sjis"},
      {{"--mail-to", "a@b.jp", "--mail-subject", "Q&A", "--mail-body", "1\n2"},
       "mailto:a@b.jp?subject=Q%26A&body=1%0D%0A2",
       "sjis"},
      {{"--mail-to", "a@b.jp", "--mail-subject", "件名", "--mail-format", "matmsg"},
       "MATMSG:TO:a@b.jp;SUB:件名;;",
       "sjis"},
      {{"--sms-number", "+81 90 1234 5678", "--sms-message", "着きました"},
       "SMSTO:+819012345678:着きました",
       "sjis"},
      {{"--tel", "110"}, "tel:110", "sjis"},
      {{"--geo", "35.681236,139.767125"}, "geo:35.681236,139.767125", "sjis"},
      {{"--url", "https://例え.jp/"}, "https://xn--r8jz45g.jp/", "sjis"},
      {{"--wifi-ssid", "会議室📶", "--wifi-hidden"}, "WIFI:T:nopass;S:会議室📶;H:true;;", "utf8"},
      // vCard 4.0 is UTF-8 by its format, whatever its characters.
      {{"--contact-name", "山田 太郎", "--contact-format", "vcard4"},
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:山田;太郎;;;\r\nFN:山田 太郎\r\nEND:VCARD\r\n",
       "utf8"},
  };
  const TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto png = dir / "payload.png";
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--pxmag", "4", "-o", png.string(), "--info", "--check"});
    const TRun run = RunInProcess(args);
    ASSERT_EQ(run.Exit, qrcli::exitMade) << run.Err;
    EXPECT_EQ(InfoValue(run, "Charset"), c.Charset);
    EXPECT_EQ(DecodeFile(png).Text, c.Text);
    // zbar reads the byte 0x5C of Shift_JIS text as the yen sign (as JIS X
    // 0201 has it), where phones take the backslash of an escape.
    if (c.Charset == "utf8" || c.Text.find('\\') == std::string::npos)
      ExpectZbarReads(png, c.Text);
  }
}

// Every field of every payload has its option, which the errors name.
TEST(PayloadCli, EveryFieldHasTheOptionErrorsName) {
  for (const qr::payload::TKindInfo& kind : qr::payload::PayloadKinds()) {
    for (const qr::payload::TFieldInfo& field : kind.Fields) {
      const std::string name = qrcli::PayloadOptionName(kind.Kind, field.Name);
      SCOPED_TRACE(name);
      const auto table = qrcli::OptionTable();
      EXPECT_TRUE(std::ranges::any_of(
          table, [&](const qrcli::TOptionSpec& o) { return "--" + std::string(o.Long) == name; }));
    }
  }
}

TEST(PayloadCli, FieldsThatCannotBeWrittenEndWithExitOneNamingTheOption) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--wifi-password", "secret12"}, "--wifi-ssid: required"},
      {{"--wifi-ssid", "x", "--wifi-type", "WPA9", "--wifi-password", "12345678"}, "--wifi-type: "},
      {{"--contact-reading", "やまだ"}, "--contact-name: required"},
      {{"--contact-name", "x", "--contact-email", "x@"},
       "--contact-email: 'x@' is not a mail address"},
      {{"--event-title", "x", "--event-start", "2025-07-02", "--event-end", "2025-07-01"},
       "--event-end: '2025-07-01' is before the start"},
      {{"--mail-to", "a@b.jp", "--mail-cc", "a b@c.jp"}, "--mail-cc: "},
      {{"--geo", "35,181"}, "--geo longitude: '181' is out of range"},
      {{"--geo", "-91,0"}, "--geo latitude: "},
      {{"--url", "www.example.com"}, "--url: 'www.example.com' is not a web address"},
      {{"--tel", "call me"}, "--tel: "},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    std::vector<std::string> full = args;
    full.push_back("--pbm");
    const TRun run = RunInProcess(full);
    EXPECT_EQ(run.Exit, qrcli::exitNotMade);
    EXPECT_NE(run.Err.find("qrmaker-cli: " + message), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
}

// Phones do not join a series into one payload: a payload no symbol holds
// names the field to shorten, or the level that holds it, never --count.
TEST(PayloadCli, TooLongPayloadNamesTheFieldToShorten) {
  const TRun tooLong = RunInProcess(
      {"--contact-name", "x", "--contact-note", std::string(3500, 'n'), "-l", "H", "--pbm"});
  EXPECT_EQ(tooLong.Exit, qrcli::exitNotMade);
  EXPECT_NE(tooLong.Err.find("; shorten --contact-note (3500 bytes, the payload's longest field) "
                             "by about "),
            std::string::npos)
      << tooLong.Err;
  EXPECT_EQ(tooLong.Err.find("--count"), std::string::npos) << tooLong.Err;
  const TRun lowerLevel = RunInProcess(
      {"--contact-name", "x", "--contact-note", std::string(2500, 'n'), "-l", "M", "--pbm"});
  EXPECT_NE(lowerLevel.Err.find("; fits 40-L"), std::string::npos) << lowerLevel.Err;
}

TEST(PayloadCli, OnePayloadARunAndNoOtherData) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--wifi-ssid", "x", "--tel", "1"},
       "--tel gives a tel payload, but the options before it a wifi one"},
      {{"--tel", "1", "TEXT"}, "--tel makes the data"},
      {{"--payload", "contact", "--pbm", "x"}, "--payload takes its fields from the columns"},
      {{"--geo", "1,2,3,4"}, "--geo takes LATITUDE,LONGITUDE[,ALTITUDE]"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, qrcli::exitBadInput);
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
  }
}

// A staff list saved from a spreadsheet: one contact symbol per row, the
// options giving what every row shares; a bad row is named with its column.
// (No field here needs a backslash escape: zbar reads the Shift_JIS byte
// 0x5C as the yen sign, as JIS X 0201 has it, where zxing-cpp and MECARD
// readers take it as the backslash.)
TEST(PayloadCli, StaffListBecomesContactSymbolsInOneCommand) {
  const TTempDir dir;
  WriteFile(dir / "staff.csv",
            "Name,Reading,Tel,Tel,Email,Note\n"
            "\"山田,太郎\",\"やまだ,たろう\",03-1234-5678,,taro@example.jp,\"営業 東京\"\n"
            "\"佐藤,花子\",\"さとう,はなこ\",090-1111-2222,03-9999-0000,,\n"
            "\"Bad,Row\",,call-me,,,\n");
  std::filesystem::create_directory(dir / "cards");
  const TRun run = RunInProcess({"--batch", (dir / "staff.csv").string(), "--batch-format", "csv",
                                 "--payload", "contact", "--contact-format", "mecard", "--pxmag",
                                 "4", "-o", (dir / "cards").string() + "/"});
  EXPECT_EQ(run.Exit, qrcli::exitNotMade);
  EXPECT_NE(run.Err.find("line 4: column 'tel': 'call-me' is not a phone number"),
            std::string::npos)
      << run.Err;
  const std::pair<const char*, std::string> made[] = {
      {"2.png", "MECARD:N:山田,太郎;SOUND:やまだ,たろう;TEL:03-1234-5678;EMAIL:taro@example.jp;"
                "NOTE:営業 東京;;"},
      {"3.png", "MECARD:N:佐藤,花子;SOUND:さとう,はなこ;TEL:090-1111-2222;TEL:03-9999-0000;;"},
  };
  for (const auto& [file, text] : made) {
    SCOPED_TRACE(file);
    const TDecoded decoded = DecodeFile(dir / "cards" / file);
    EXPECT_EQ(decoded.Text, text);
    EXPECT_FALSE(decoded.HasEci); // Shift_JIS, as phones in Japan read MECARD
    ExpectZbarReads(dir / "cards" / file, text);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "cards" / "4.png"));
}

// Columns that give no field are named once, with the field most likely meant.
TEST(PayloadCli, ColumnsThatGiveNoFieldAreNamedWithTheNearestField) {
  const TTempDir dir;
  WriteFile(dir / "t.csv", "name,emial,Phone,shoe size\nA,a@b.jp,1,42\nB,c@d.jp,2,43\n");
  std::filesystem::create_directory(dir / "out");
  const TRun run = RunInProcess({"--batch", (dir / "t.csv").string(), "--batch-format", "csv",
                                 "--payload", "contact", "-o", (dir / "out").string() + "/"});
  EXPECT_EQ(run.Exit, qrcli::exitMade) << run.Err;
  for (const std::string message :
       {"the column 'emial' of line 1 is no field of the contact payload and is not read (did "
        "you mean 'email'?)",
        "the column 'phone' of line 1 is no field of the contact payload and is not read (did "
        "you mean 'tel'?)",
        "the column 'shoe size' of line 1 is no field of the contact payload and is not read\n"})
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("line 3"), std::string::npos) << "told once: " << run.Err;
}

TEST(PayloadCli, TableWithoutAnyFieldOfThePayloadIsRefused) {
  const TTempDir dir;
  WriteFile(dir / "t.csv", "text,comment\nhello,x\n");
  std::filesystem::create_directory(dir / "out");
  const TRun run = RunInProcess({"--batch", (dir / "t.csv").string(), "--batch-format", "csv",
                                 "--payload", "wifi", "-o", (dir / "out").string() + "/"});
  EXPECT_EQ(run.Exit, qrcli::exitBadInput);
  EXPECT_NE(run.Err.find("names no field of the wifi payload"), std::string::npos) << run.Err;
}

} // namespace
} // namespace qrclitest
