// Reads each picture named on the command line as Android's ZXing scanner
// does (Java ZXing's reader, no character set hint) and prints the text and
// the fields its result parsers find, one "key=value" a line (a backslash,
// CR and LF escaped as \\, \r and \n), each picture after "FILE path" and
// before "END".
import com.google.zxing.BarcodeFormat;
import com.google.zxing.BinaryBitmap;
import com.google.zxing.DecodeHintType;
import com.google.zxing.MultiFormatReader;
import com.google.zxing.Result;
import com.google.zxing.client.j2se.BufferedImageLuminanceSource;
import com.google.zxing.client.result.AddressBookParsedResult;
import com.google.zxing.client.result.CalendarParsedResult;
import com.google.zxing.client.result.EmailAddressParsedResult;
import com.google.zxing.client.result.GeoParsedResult;
import com.google.zxing.client.result.ParsedResult;
import com.google.zxing.client.result.ResultParser;
import com.google.zxing.client.result.SMSParsedResult;
import com.google.zxing.client.result.TelParsedResult;
import com.google.zxing.client.result.URIParsedResult;
import com.google.zxing.client.result.WifiParsedResult;
import com.google.zxing.common.HybridBinarizer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.time.Instant;
import java.time.ZoneId;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

public final class PhoneParsers {
  private static final PrintStream OUT = new PrintStream(System.out, true, StandardCharsets.UTF_8);

  private static String escaped(String value) {
    return value.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n");
  }

  private static void print(String key, String value) {
    if (value != null) {
      OUT.println(key + "=" + escaped(value));
    }
  }

  private static void print(String key, String[] values) {
    if (values != null) {
      for (String value : values) {
        print(key, value == null ? "(none)" : value);
      }
    }
  }

  // A moment as UTC, or for a whole day its date in the reader's own zone.
  private static String moment(long timestamp, boolean allDay) {
    if (timestamp < 0) {
      return null;
    }
    Instant instant = Instant.ofEpochMilli(timestamp);
    return allDay ? instant.atZone(ZoneId.systemDefault()).toLocalDate().toString()
                  : instant.toString();
  }

  private static void printFields(ParsedResult parsed) {
    print("type", parsed.getType().toString());
    switch (parsed.getType()) {
      case WIFI: {
        WifiParsedResult w = (WifiParsedResult) parsed;
        print("ssid", w.getSsid());
        print("encryption", w.getNetworkEncryption());
        print("password", w.getPassword());
        print("hidden", Boolean.toString(w.isHidden()));
        print("eap", w.getEapMethod());
        print("identity", w.getIdentity());
        print("anonymous-identity", w.getAnonymousIdentity());
        print("phase2", w.getPhase2Method());
        break;
      }
      case ADDRESSBOOK: {
        AddressBookParsedResult a = (AddressBookParsedResult) parsed;
        print("name", a.getNames());
        print("pronunciation", a.getPronunciation());
        print("tel", a.getPhoneNumbers());
        print("tel-type", a.getPhoneTypes());
        print("email", a.getEmails());
        print("address", a.getAddresses());
        print("org", a.getOrg());
        print("title", a.getTitle());
        print("url", a.getURLs());
        print("note", a.getNote());
        print("birthday", a.getBirthday());
        break;
      }
      case CALENDAR: {
        CalendarParsedResult c = (CalendarParsedResult) parsed;
        print("summary", c.getSummary());
        print("start", moment(c.getStartTimestamp(), c.isStartAllDay()));
        print("end", moment(c.getEndTimestamp(), c.isEndAllDay()));
        print("location", c.getLocation());
        print("description", c.getDescription());
        break;
      }
      case EMAIL_ADDRESS: {
        EmailAddressParsedResult m = (EmailAddressParsedResult) parsed;
        print("to", m.getTos());
        print("cc", m.getCCs());
        print("bcc", m.getBCCs());
        print("subject", m.getSubject());
        print("body", m.getBody());
        break;
      }
      case SMS: {
        SMSParsedResult s = (SMSParsedResult) parsed;
        print("number", s.getNumbers());
        print("body", s.getBody());
        break;
      }
      case TEL:
        print("number", ((TelParsedResult) parsed).getNumber());
        break;
      case GEO: {
        GeoParsedResult g = (GeoParsedResult) parsed;
        print("latitude", Double.toString(g.getLatitude()));
        print("longitude", Double.toString(g.getLongitude()));
        print("altitude", Double.toString(g.getAltitude()));
        break;
      }
      case URI: {
        URIParsedResult u = (URIParsedResult) parsed;
        print("uri", u.getURI());
        print("possibly-malicious", Boolean.toString(u.isPossiblyMaliciousURI()));
        break;
      }
      default:
        break;
    }
  }

  public static void main(String[] args) throws Exception {
    Map<DecodeHintType, Object> hints = new EnumMap<>(DecodeHintType.class);
    hints.put(DecodeHintType.POSSIBLE_FORMATS, List.of(BarcodeFormat.QR_CODE));
    hints.put(DecodeHintType.TRY_HARDER, Boolean.TRUE);
    for (String path : args) {
      OUT.println("FILE " + path);
      try {
        BufferedImage image = ImageIO.read(new File(path));
        BinaryBitmap bitmap =
            new BinaryBitmap(new HybridBinarizer(new BufferedImageLuminanceSource(image)));
        Result result = new MultiFormatReader().decode(bitmap, hints);
        print("text", result.getText());
        printFields(ResultParser.parseResult(result));
      } catch (Exception e) {
        print("error", e.toString());
      }
      OUT.println("END");
    }
  }
}
