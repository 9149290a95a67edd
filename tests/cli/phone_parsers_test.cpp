// Payloads with hard fields made by the built qrmaker-cli, read from the
// picture as phones read them: Java ZXing's reader and result parsers (the
// logic of Android's scanner), zxing-cpp, and for cards and events vobject
// and icalendar. Every field must come back as it was typed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cli_test_support.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

using TExpected = std::vector<std::pair<std::string, std::string>>;
using TFieldsRead = std::map<std::string, std::vector<std::string>>;

// One command line and the fields its symbol must give back. Label also names the case's PNG and
// text file in the temporary directory and is how results are found again, so each label has to be
// unique and usable as a file name.
struct TPhoneCase {
  std::string Label;
  // Each element is quoted by itself, so spaces, quotes and line breaks reach the program inside
  // one argument. The test appends --pxmag and -o itself.
  std::vector<std::string> Args;
  // Only the keys listed are compared, so a case may leave out fields it does not care about, as
  // wifi_wep_hex does with the ssid. A repeated key lists its values in order.
  TExpected Phone; // what ZXing's parsers give; "type" is the kind of result
  // Being empty also decides that the decoded text is neither saved to a file nor handed to
  // card_parsers.py.
  TExpected Card;  // what vobject or icalendar give (none: not a card or an event)
};

// Inside single quotes a POSIX shell takes everything literally except the single quote itself.
// That one closes the string, adds an escaped quote and opens the string again: O'Neil becomes
// 'O'\''Neil'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Turns a value printed on one line back into the real text: \n and \r become line break and
// carriage return, and any other escaped character stands for itself. Reading left to right
// matters: two backslashes followed by n give a backslash and an n, not a line break.
std::string Unescaped(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. The same test keeps the step
    // to the next character inside the string.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // Moves past the escaped character as well, so the second of two backslashes cannot begin
    // another escape.
    const char next = value[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// "FILE path", "key=value" lines, "END": the fields of each file.
std::map<std::string, TFieldsRead> FieldsOfEachFile(const std::string& output) {
  // A std::map never moves its entries, so the pointer to the current file's fields stays valid
  // while more files are added.
  std::map<std::string, TFieldsRead> files;
  // Null until the first FILE line, so anything printed before it is dropped.
  TFieldsRead* current = nullptr;
  for (const std::string& line : Lines(output)) {
    if (line.starts_with("FILE ")) {
      // The entry is made here, before any field is seen, so a file without fields is still found
      // later and fails on its missing values. The path is the key as printed, and callers look it
      // up by the string they put on the command line.
      current = &files[line.substr(5)];
    } else if (current != nullptr && line != "END") {
      const auto equals = line.find('=');
      (*current)[line.substr(0, equals)].push_back(Unescaped(line.substr(equals + 1)));
    }
  }
  return files;
}

// Each key of expected has exactly the values expected, in order.
void ExpectFields(const TFieldsRead& read, const TExpected& expected, const std::string& reader) {
  // Puts the reader's name on each failure below, since one case may be compared with two readers.
  SCOPED_TRACE(reader);
  // An error field fails the case but does not end the comparison, so the fields that did come
  // through are still reported.
  if (const auto error = read.find("error"); error != read.end())
    ADD_FAILURE() << error->second.front();
  // Groups the pairs by key: the two "tel" entries of vcard3_japanese become one list of two
  // numbers. Order counts within a key, not between keys.
  std::map<std::string, std::vector<std::string>> wanted;
  for (const auto& [key, value] : expected)
    wanted[key].push_back(value);
  // Walks the wanted keys only. An extra field under an unlisted key passes, but an extra value
  // under a listed key fails.
  for (const auto& [key, values] : wanted) {
    // A key that was not read compares as an empty list. Each wanted list holds at least one
    // value, so this always fails, and shows what was missing.
    const auto it = read.find(key);
    EXPECT_EQ(it == read.end() ? std::vector<std::string>() : it->second, values) << key;
  }
}

// True when the shell command exits with 0. The redirection is appended to the end, so it silences
// a single command, which is what the callers pass.
bool Have(const std::string& command) {
  return qrtest::RunCommand(command + " > /dev/null 2>&1") == 0;
}

// A note whose escapes and multi-byte characters fall at the 75-byte fold.
std::string NoteAtTheFold() {
  // Six stretches, each with a semicolon, a comma, a backslash, a 3-byte kanji and a 4-byte emoji.
  // Stretch i is 70 + 2i bytes in UTF-8 (70, 72, up to 80), so these characters move against a
  // fixed fold width from one stretch to the next.
  std::string note;
  for (int i = 0; i < 6; ++i)
    note +=
        std::string(std::size_t(60 + i), 'x') + ";,\\" + "翔😀" + std::string(std::size_t(i), 'y');
  return note;
}

// Built on the first call and shared by both loops of the test. Expected values are what a reader
// reports, not always the typed characters: 10:00 in Tokyo (UTC+9) is 01:00Z, 10:00 in Berlin's
// summer (UTC+2) is 08:00Z, whole days up to 2026-01-03 end on 2026-01-04 because iCalendar's end
// date is exclusive, and a Japanese host name comes back in its xn-- form.
const std::vector<TPhoneCase>& Cases() {
  // clang-format off
  static const std::vector<TPhoneCase> cases = {
      {"wifi_latin_and_kanji", {"--wifi-ssid", "Neil翔", "--wifi-password", "pass;word:1\"x"},
       {{"type", "WIFI"}, {"ssid", "Neil翔"}, {"password", "pass;word:1\"x"}, {"encryption", "WPA"}}, {}},
      {"wifi_sae_hidden_emoji", {"--wifi-ssid", "Café 📶,\\", "--wifi-type", "SAE", "--wifi-password",
                                 "12345678", "--wifi-hidden"},
       {{"ssid", "Café 📶,\\"}, {"encryption", "SAE"}, {"password", "12345678"}, {"hidden", "true"}}, {}},
      {"wifi_enterprise", {"--wifi-ssid", "Corp", "--wifi-eap", "PEAP", "--wifi-identity", "taro@corp.example",
                           "--wifi-anonymous-identity", "anon@corp.example", "--wifi-phase2", "MSCHAPV2",
                           "--wifi-password", "s3cr;t"},
       {{"ssid", "Corp"}, {"encryption", "WPA2-EAP"}, {"eap", "PEAP"}, {"identity", "taro@corp.example"},
        {"anonymous-identity", "anon@corp.example"}, {"phase2", "MSCHAPV2"}, {"password", "s3cr;t"}}, {}},
      {"wifi_wep_hex", {"--wifi-ssid", "Lab", "--wifi-type", "WEP", "--wifi-password", "0123456789abcdef0123456789"},
       {{"encryption", "WEP"}, {"password", "0123456789abcdef0123456789"}}, {}},

      {"vcard3_japanese", {"--contact-name", "山田 太郎", "--contact-reading", "やまだ たろう",
                           "--contact-tel", "cell:090-1234-5678", "--contact-tel", "work:03-1234-5678",
                           "--contact-email", "taro@example.jp", "--contact-url", "https://example.jp/",
                           "--contact-url", "https://例え.jp/パス", "--contact-address", "千代田1-1",
                           "--contact-city", "千代田区", "--contact-region", "東京都",
                           "--contact-postcode", "100-0001", "--contact-country", "日本",
                           "--contact-org", "Acme; Japan, Inc.", "--contact-title", "課長",
                           "--contact-note", "line1\nline2 \\ end", "--contact-birthday", "1980-04-01"},
       {{"type", "ADDRESSBOOK"}, {"name", "山田 太郎"}, {"tel", "090-1234-5678"}, {"tel", "03-1234-5678"},
        {"tel-type", "CELL"}, {"tel-type", "WORK"}, {"email", "taro@example.jp"},
        {"address", "千代田1-1\n千代田区\n東京都\n100-0001\n日本"},
        {"url", "https://example.jp/"}, {"url", "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9"},
        {"org", "Acme; Japan, Inc."}, {"title", "課長"}, {"note", "line1\nline2 \\ end"},
        {"birthday", "1980-04-01"}},
       {{"family", "山田"}, {"given", "太郎"}, {"fn", "山田 太郎"}, {"x-phonetic-last-name", "やまだ"},
        {"x-phonetic-first-name", "たろう"}, {"tel", "cell:090-1234-5678"}, {"tel", "work:03-1234-5678"},
        {"org", "Acme; Japan, Inc."}, {"title", "課長"}, {"note", "line1\nline2 \\ end"},
        {"adr-street", "千代田1-1"}, {"adr-city", "千代田区"}, {"adr-region", "東京都"},
        {"adr-code", "100-0001"}, {"adr-country", "日本"}, {"url", "https://example.jp/"},
        {"url", "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9"}}},
      {"vcard4_emoji_fold", {"--contact-name", "Zoë,Café 😀", "--contact-format", "vcard4",
                             "--contact-note", NoteAtTheFold(), "--contact-tel", "fax:+81 3 1234 5678"},
       {{"name", "Café 😀 Zoë"}, {"note", NoteAtTheFold()}, {"tel", "+81 3 1234 5678"}, {"tel-type", "fax"}},
       {{"version", "4.0"}, {"family", "Zoë"}, {"given", "Café 😀"}, {"note", NoteAtTheFold()},
        {"tel", "fax:+81 3 1234 5678"}}},
      {"vcard3_organisation_alone", {"--contact-org", "株式会社サンプル", "--contact-tel", "03-0000-0000"},
       {{"name", "株式会社サンプル"}, {"org", "株式会社サンプル"}},
       {{"fn", "株式会社サンプル"}, {"org", "株式会社サンプル"}}},
      {"mecard_title_in_note", {"--contact-format", "mecard", "--contact-name", "山田,太郎",
                                "--contact-reading", "やまだ,たろう", "--contact-title", "CTO",
                                "--contact-note", "a;b:c", "--contact-url", "https://例え.jp/"},
       {{"name", "太郎 山田"}, {"pronunciation", "やまだ,たろう"},
        {"note", "CTO\na;b:c"}, {"url", "https://xn--r8jz45g.jp/"}}, {}},

      {"event_tokyo_in_utc", {"--event-title", "会議; Q3, \"plan\"", "--event-start", "2025-07-01T10:00",
                              "--event-end", "2025-07-01T11:30", "--event-timezone", "Asia/Tokyo",
                              "--event-place", "会議室A, 3F", "--event-description", "1. budget\n2. 😀"},
       {{"type", "CALENDAR"}, {"summary", "会議; Q3, \"plan\""}, {"start", "2025-07-01T01:00:00Z"},
        {"end", "2025-07-01T02:30:00Z"}, {"location", "会議室A, 3F"}, {"description", "1. budget\n2. 😀"}},
       {{"summary", "会議; Q3, \"plan\""}, {"dtstart", "2025-07-01T01:00:00Z"},
        {"dtend", "2025-07-01T02:30:00Z"}, {"location", "会議室A, 3F"}, {"description", "1. budget\n2. 😀"}}},
      {"event_berlin_summer_time", {"--event-title", "x", "--event-start", "2025-07-01T10:00",
                                    "--event-timezone", "Europe/Berlin"},
       {{"start", "2025-07-01T08:00:00Z"}}, {{"dtstart", "2025-07-01T08:00:00Z"}}},
      {"event_whole_days", {"--event-title", "休暇", "--event-start", "2025-12-29", "--event-end", "2026-01-03"},
       {{"start", "2025-12-29"}, {"end", "2026-01-04"}},
       {{"dtstart", "2025-12-29"}, {"dtend", "2026-01-04"}}},

      {"url_idn_path_query", {"--url", "https://例え.jp/パス?q=値&r=a b#frag"},
       {{"type", "URI"}, {"uri", "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9?q=%E5%80%A4&r=a%20b#frag"}}, {}},
      // ZXing's parser shows an address with a user name as text by its own rule
      // (a guard against user@host look-alikes); the address comes through whole.
      {"url_userinfo_port", {"--url", "https://user:pw@example.com:8443/a"},
       {{"text", "https://user:pw@example.com:8443/a"}}, {}},
      {"mail_plus_and_reserved", {"--mail-to", "b+tag@example.org", "--mail-to", "a%b@example.org",
                                  "--mail-subject", "Q&A? 100%", "--mail-body", "1\n2"},
       {{"type", "EMAIL_ADDRESS"}, {"to", "b+tag@example.org"}, {"to", "a%b@example.org"},
        {"subject", "Q&A? 100%"}, {"body", "1\r\n2"}}, {}},
      {"sms_japanese", {"--sms-number", "+81 90 1234 5678", "--sms-message", "着いた: 10分後; OK?"},
       {{"type", "SMS"}, {"number", "+819012345678"}, {"body", "着いた: 10分後; OK?"}}, {}},
      {"geo_pasted_from_a_map", {"--geo", "35.68, 139.76"},
       {{"type", "GEO"}, {"latitude", "35.68"}, {"longitude", "139.76"}}, {}},
      {"text_windows_only_characters", {"㈱サンプル①"}, {{"text", "㈱サンプル①"}}, {}},
      {"text_half_width_kana", {"Tel ﾃﾞﾝﾜ"}, {{"text", "Tel ﾃﾞﾝﾜ"}}, {}},
      {"text_latin_and_kanji", {"Neil翔"}, {{"text", "Neil翔"}}, {}},
      {"text_byte_mode", {"--emode", "byte", "Neil翔"}, {{"text", "Neil翔"}}, {}},
  };
  // clang-format on
  return cases;
}

// Used for compiling and for running, so both see the same ZXing. PhoneRead adds the directory of
// the compiled class after a colon.
constexpr const char* Classpath = "/usr/share/java/core.jar:/usr/share/java/javase.jar";

// Compiles the reader into dir; false (and the test is skipped) without a JDK or Java ZXing.
bool CompilePhoneParsers(const TTempDir& dir) {
  // A missing tool makes the caller skip its test instead of failing it.
  if (!Have("command -v javac") || !Have("test -r /usr/share/java/core.jar"))
    return false;
  // With the tools present, a failed compile is a test failure, not a reason to skip. The class
  // goes into dir, so PhoneRead must be given the same directory.
  EXPECT_EQ(qrtest::RunCommand(std::string("javac -nowarn -encoding UTF-8 -cp ") + Classpath +
                               " -d " + dir.Path().string() + " " + QRMAKER_TEST_SOURCE_DIR +
                               "/PhoneParsers.java 2>/dev/null"),
            0);
  // Means that the tools are there; whether the compile worked is recorded by the expectation
  // above.
  return true;
}

// What a phone in Berlin reads from the pictures: a time written for the
// phone's own zone would come out two hours off.
std::map<std::string, TFieldsRead> PhoneRead(const TTempDir& dir, const std::string& pictures) {
  // One Java process reads all the pictures. The argument pictures must begin with a space, or the
  // first path would run into the class name.
  const qrtest::TCommandOutput phone =
      qrtest::CommandOutput(std::string("java -Duser.timezone=Europe/Berlin -cp ") + Classpath +
                            ':' + dir.Path().string() + " PhoneParsers" + pictures);
  // ASSERT_ macros cannot be used in a function that returns a value, so a failed run is recorded
  // and its output is still parsed. Callers therefore check that their pictures are present.
  EXPECT_TRUE(phone.Ok) << phone.Out;
  return FieldsOfEachFile(phone.Out);
}

constexpr const char* NoJava = "needs a JDK and Java ZXing (Debian default-jdk-headless, "
                               "libzxing-core-java, libzxing-javase-java)";

// Works in three passes: make and decode each picture, run each outside reader once over all
// files, then compare case by case. The passes are joined by file paths built from the labels.
TEST(PhoneParsers, EveryHardFieldComesBackThroughThePhonesParsers) {
  const TTempDir dir;
  if (!CompilePhoneParsers(dir))
    GTEST_SKIP() << NoJava;
  std::string pictures, cards;
  std::map<std::string, std::string> zxingText;
  for (const TPhoneCase& c : Cases()) {
    SCOPED_TRACE(c.Label);
    const std::string png = (dir / (c.Label + ".png")).string();
    std::string command = ShellQuoted(QRMAKER_CLI_PATH);
    for (const std::string& arg : c.Args)
      command += ' ' + ShellQuoted(arg);
    // Error output is merged in, so that a refusal by the program shows up in the failure message.
    command += " --pxmag 4 -o " + ShellQuoted(png) + " 2>&1";
    const qrtest::TCommandOutput made = qrtest::CommandOutput(command);
    // Ends the whole test, because the later passes expect a picture for each case.
    ASSERT_TRUE(made.Ok) << made.Out;
    const TDecoded decoded = DecodeFile(png);
    ASSERT_TRUE(decoded.Valid);
    zxingText[png] = decoded.Text;
    pictures += ' ' + ShellQuoted(png);
    if (!c.Card.empty()) {
      // The card readers get the text decoded from the picture, so they too test what the symbol
      // really holds.
      WriteFile(dir / (c.Label + ".txt"), decoded.Text);
      cards += ' ' + ShellQuoted((dir / (c.Label + ".txt")).string());
    }
  }
  const auto phoneFields = PhoneRead(dir, pictures);
  std::map<std::string, TFieldsRead> cardFields;
  if (!cards.empty()) {
    // Debian's Python, where python3-vobject and python3-icalendar live.
    const qrtest::TCommandOutput read = qrtest::CommandOutput(
        std::string("/usr/bin/python3 ") + QRMAKER_TEST_SOURCE_DIR + "/card_parsers.py" + cards);
    // Without this stop, a script that failed to run would show up as missing fields in each card
    // case.
    ASSERT_TRUE(read.Ok) << read.Out;
    cardFields = FieldsOfEachFile(read.Out);
  }
  for (const TPhoneCase& c : Cases()) {
    SCOPED_TRACE(c.Label);
    const std::string png = (dir / (c.Label + ".png")).string();
    const auto found = phoneFields.find(png);
    // The iterator is dereferenced below, so a picture the Java reader did not report has to end
    // the test here.
    ASSERT_NE(found, phoneFields.end());
    ExpectFields(found->second, c.Phone, "Java ZXing");
    // The two readers agree on the text.
    const auto text = found->second.find("text");
    // The Java reader must report the raw text for each picture, including cases whose expected
    // fields do not list it.
    ASSERT_NE(text, found->second.end());
    EXPECT_EQ(text->second.front(), zxingText[png]);
    // The path is built exactly as it was passed to the script. If the script reported nothing for
    // it, the lookup gives an empty set of fields, and the comparison fails on each wanted key.
    if (!c.Card.empty())
      ExpectFields(cardFields[(dir / (c.Label + ".txt")).string()], c.Card, "vobject or icalendar");
  }
}

// A staff table whose columns are named otherwise than the fields: the
// columns that give nothing are named with the field meant, the options give
// what every row shares, and a row's own cell wins over the option.
TEST(PhoneParsers, TableRowsComeBackAndUnknownColumnsAreNamed) {
  const TTempDir dir;
  if (!CompilePhoneParsers(dir))
    GTEST_SKIP() << NoJava;
  // The first name is in CSV quotes because it contains a comma. Its row fills both phone and Tel
  // and leaves org empty; the second row leaves phone and mail empty and has an org of its own.
  WriteFile(dir / "staff.csv", "name,phone,Tel,org,mail\n"
                               "\"O'Neil,翔\",090-1111-2222,03-0000-0000,,o@example.jp\n"
                               "山田 太郎,,06-1234-5678,Own Org,\n");
  std::filesystem::create_directory(dir / "cards");
  const std::string command =
      ShellQuoted(QRMAKER_CLI_PATH) + " --batch " + ShellQuoted((dir / "staff.csv").string()) +
      " --batch-format csv --payload contact --contact-org 'Shared Inc' --pxmag 4 -o " +
      ShellQuoted((dir / "cards").string() + "/") + " 2>&1";
  const qrtest::TCommandOutput made = qrtest::CommandOutput(command);
  ASSERT_TRUE(made.Ok) << made.Out;
  // The warnings are looked for in the merged output of a run that succeeded: an unknown column is
  // reported but does not stop the batch.
  EXPECT_NE(made.Out.find("the column 'phone' of line 1 is no field of the contact payload and "
                          "is not read (did you mean 'tel'?)"),
            std::string::npos)
      << made.Out;
  EXPECT_NE(made.Out.find("the column 'mail' of line 1 is no field of the contact payload and is "
                          "not read (did you mean 'email'?)"),
            std::string::npos)
      << made.Out;
  const std::string first = (dir / "cards" / "2.png").string();
  const std::string second = (dir / "cards" / "3.png").string();
  const auto read = PhoneRead(dir, ' ' + ShellQuoted(first) + ' ' + ShellQuoted(second));
  // Makes the at() calls below safe from throwing when a picture was not reported.
  ASSERT_EQ(read.count(first), 1u);
  ASSERT_EQ(read.count(second), 1u);
  // The list for tel must hold exactly one number, so this also shows that 090-1111-2222 from the
  // phone column was not read. The empty org cell takes the option's Shared Inc.
  ExpectFields(read.at(first),
               {{"name", "O'Neil 翔"}, {"tel", "03-0000-0000"}, {"org", "Shared Inc"}},
               "Java ZXing");
  // Exactly one org is expected: the row's own cell replaces the shared value instead of being
  // added to it.
  ExpectFields(read.at(second),
               {{"name", "山田 太郎"}, {"tel", "06-1234-5678"}, {"org", "Own Org"}}, "Java ZXing");
}

} // namespace
} // namespace qrclitest
