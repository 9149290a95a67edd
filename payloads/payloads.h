// The texts phones act on when they scan a symbol: join a Wi-Fi network,
// save a contact, add an event, write a mail or an SMS, call, show a place,
// open a web address. Each function returns the text to encode (UTF-8); it
// does not encode it:
//
//   const std::string text = qr::payload::WifiText({.Ssid = "Office 5G", .Password =
//   "p;a:ss\"word"}); const qr::TSymbol symbol = qr::EncodeText(text, qr::EclevelM);
//
// Every special character of a grammar is escaped by that grammar's rule.
// Fields that cannot be written (a required one missing, a malformed
// address, a coordinate out of range, an end before the start) are thrown
// as EPayloadError, which names the field.
//
// The same payloads are also reached by kind and field names (PayloadText),
// which is how a command line or a table row gives them, and read back from
// a text (ParsePayload).
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qr::payload {

// A field that cannot be written; what() is "field: reason".
class EPayloadError : public std::invalid_argument {
public:
  EPayloadError(const std::string& field, const std::string& reason)
      : std::invalid_argument(field + ": " + reason), FField(field) {}
  const std::string& Field() const { return FField; }

private:
  std::string FField;
};

// ---- Wi-Fi: WIFI:T:WPA;S:ssid;P:password;H:true;; ----------------------------
struct TWifi {
  std::string Ssid{}; // required, 1..32 bytes
  // WPA (WPA2 too) and SAE (WPA3): 8..63 characters or 64 hexadecimal digits;
  // WEP: 5 or 13 characters, or 10 or 26 hexadecimal digits; none for an open
  // network; WPA2-EAP: the identity's password.
  std::string Password{};
  // WPA, WEP, nopass, SAE or WPA2-EAP; empty: WPA2-EAP with enterprise
  // fields, WPA with a password, else nopass.
  std::string Security{};
  bool Hidden = false; // the network does not announce its name
  // WPA2-Enterprise: the EAP method (PEAP, TTLS, TLS, PWD, ...), the
  // identity, the identity shown outside the tunnel, and the inner
  // (phase 2) method (MSCHAPV2, PAP, GTC, ...).
  std::string Eap{}, Identity{}, AnonymousIdentity{}, Phase2{};
};
std::string WifiText(const TWifi& wifi);

// ---- Contact: vCard 3.0 or 4.0, or MECARD ---------------------------------------
enum class TContactFormat { VCard3, VCard4, Mecard };
struct TContact {
  // "family,given" (as MECARD writes it), a Japanese name as "family given"
  // (山田 太郎, a space or an ideographic space between), or one name.
  // Required, except that a vCard of an organisation (Org) may have none.
  std::string Name{};
  std::string Reading{}; // how the name is read (kana), in the same form
  // Each a number, or TYPE:number with TYPE cell, work, home, fax, voice or
  // pager (work,fax:03-1234-5678 for several); MECARD writes the number alone.
  std::vector<std::string> Tel{};
  std::vector<std::string> Email{};
  // The postal address: Address is the street (or the whole address as one
  // line), the others its parts.
  std::string Address{}, City{}, Region{}, Postcode{}, Country{};
  std::string Org{};
  std::string Title{}; // MECARD has no title: it goes into the note
  std::vector<std::string> Url{};
  std::string Note{};
  std::string Birthday{}; // YYYY-MM-DD
  TContactFormat Format = TContactFormat::VCard3;
};
std::string ContactText(const TContact& contact);

// ---- Event: an iCalendar VEVENT -------------------------------------------------
struct TEvent {
  std::string Title{}; // required
  // YYYY-MM-DD for an event of whole days (End the last day), else
  // YYYY-MM-DDTHH:MM[:SS] (a space for the T is taken too), with Z for UTC.
  std::string Start{}; // required
  std::string End{};   // optional; not before Start
  // An IANA zone (Asia/Tokyo) for times without Z, which are then written in
  // UTC by the system's time-zone data; empty: the phone's own zone.
  std::string TimeZone{};
  std::string Place{}, Description{};
};
std::string EventText(const TEvent& event);

// ---- Mail: mailto: or MATMSG ----------------------------------------------------
enum class TMailFormat { Mailto, Matmsg };
struct TMail {
  std::vector<std::string> To{};        // at least one address
  std::vector<std::string> Cc{}, Bcc{}; // mailto: only
  std::string Subject{}, Body{};
  TMailFormat Format = TMailFormat::Mailto;
};
std::string MailText(const TMail& mail);

// ---- SMS, phone call, place, web address ----------------------------------------
struct TSms {
  std::string Number{}; // required; digits after an optional +, with spaces, - . ( ) between
  std::string Message{};
};
std::string SmsText(const TSms& sms);         // SMSTO:number:message
std::string TelText(std::string_view number); // tel:number

struct TGeo {
  // Decimal degrees as written (35.681, -139.767): latitude -90..90,
  // longitude -180..180; altitude in metres, optional.
  std::string Latitude{}, Longitude{}, Altitude{};
};
std::string GeoText(const TGeo& geo); // geo:lat,lon[,alt]

// An http or https address, checked to be one, as the URI readers open: an
// internationalised host in Punycode (https://例え.jp/ -> https://xn--r8jz45g.jp/),
// the path, query and fragment percent-encoded in UTF-8, user:password@
// kept. A host with an invisible, direction-turning or look-alike character
// is refused.
std::string UrlText(std::string_view url);

// ---- By kind and field names ----------------------------------------------------
struct TField {
  std::string Name, Value;
  bool operator==(const TField&) const = default;
};
using TFields = std::vector<TField>;

struct TFieldInfo {
  std::string_view Name;
  bool Repeatable; // tel, email, to, ...: the field may be given more than once
};
struct TKindInfo {
  std::string_view Kind; // wifi, contact, event, mail, sms, tel, geo, url
  std::span<const TFieldInfo> Fields;
};
// Every kind with its fields, in the order a payload writes them.
std::span<const TKindInfo> PayloadKinds();
// The kind of that name, or nullptr.
const TKindInfo* FindKind(std::string_view kind);

// The text of a payload given by its fields. A field of a choice is written
// by name: contact's format vcard3, vcard4 or mecard; mail's mailto or matmsg;
// wifi's hidden true or false. Throws EPayloadError for a field the kind
// does not have, a field given twice that is not repeatable, and for what
// the kind's function refuses.
std::string PayloadText(std::string_view kind, const TFields& fields);

// Whether the payload's format is written in UTF-8 alone (a vCard 4.0):
// its text may then be carried in no other character set.
bool PayloadNeedsUtf8(std::string_view kind, const TFields& fields);

struct TPayload {
  std::string Kind;
  TFields Fields; // the fields that are not empty, in the kind's order
  bool operator==(const TPayload&) const = default;
};
// The payload a text holds, or nullopt for a text that is none of them (or
// one whose fields do not read).
std::optional<TPayload> ParsePayload(std::string_view text);

} // namespace qr::payload
