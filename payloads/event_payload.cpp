// An event as an iCalendar VEVENT: content lines, folded and escaped.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"
#include "time_zones.h"

namespace qr::payload {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// A start or end: a day, or a time on a day (local, or UTC).
struct TMoment {
  year_month_day Date;
  // When false, the time members stay 0 and Utc stays false.
  bool HasTime = false;
  bool Utc = false;
  int Hour = 0, Minute = 0, Second = 0;

  // Orders by day and then time of day. It ignores HasTime and Utc, so it only makes sense between
  // moments of the same kind; EndOf checks that before comparing.
  auto Key() const { return std::tuple(sys_days(Date), Hour, Minute, Second); }
};

// Reads exactly two digits at the position and fails if the text ends sooner. The value is stored
// before the range test, so it may change even on failure: "24" with a high of 23 stores 24 and
// returns false.
bool TwoDigits(std::string_view text, std::size_t at, int high, int& value) {
  if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
      !std::isdigit(static_cast<unsigned char>(text[at + 1])))
    return false;
  value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return value <= high;
}

// YYYY-MM-DD, or YYYY-MM-DDTHH:MM[:SS][Z] (a space for the T).
TMoment MomentOf(std::string_view field, std::string_view text) {
  TMoment m;
  // Relies on DateOf to refuse a date that is not complete, because the code below reads text[10]
  // and what follows it.
  m.Date = DateOf(field, text.substr(0, 10));
  if (text.size() == 10)
    return m;
  std::string_view time = text.substr(11);
  m.HasTime = true;
  // The Z is removed before the lengths are tested, so 10:00Z and 10:00 both count as 5
  // characters.
  m.Utc = time.ends_with('Z') || time.ends_with('z');
  if (m.Utc)
    time.remove_suffix(1);
  // The length test must stand before the indexing of time[2] and time[5]. Only 5 (HH:MM) or 8
  // (HH:MM:SS) characters pass, and a leap second of 60 is refused.
  const bool shaped = (text[10] == 'T' || text[10] == 't' || text[10] == ' ') &&
                      (time.size() == 5 || time.size() == 8) && TwoDigits(time, 0, 23, m.Hour) &&
                      time[2] == ':' && TwoDigits(time, 3, 59, m.Minute) &&
                      (time.size() == 5 || (time[5] == ':' && TwoDigits(time, 6, 59, m.Second)));
  if (!shaped)
    throw EPayloadError(std::string(field), Quoted(text) +
                                                " is not a date (YYYY-MM-DD) or a time "
                                                "(YYYY-MM-DDTHH:MM, Z at the end for UTC)");
  return m;
}

// Pads with zeros on the left: 7 at width 2 is "07". A longer number is not cut; max keeps the
// count from going negative and turning into a huge size_t.
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(std::size_t(std::max(0, width - int(text.size()))), '0') + text;
}

std::string BasicDate(const year_month_day& d) {
  return Digits(int(d.year()), 4) + Digits(int(unsigned(d.month())), 2) +
         Digits(int(unsigned(d.day())), 2);
}

// The property's parameters and value: ;VALUE=DATE:20250131, :20250131T100000 (floating), :...Z.
std::string DateTimeProperty(std::string_view name, const TMoment& m) {
  // A whole day has to be marked VALUE=DATE, because the property's default type is a date with a
  // time.
  if (!m.HasTime)
    return std::string(name) + ";VALUE=DATE:" + BasicDate(m.Date);
  const std::string time =
      BasicDate(m.Date) + 'T' + Digits(m.Hour, 2) + Digits(m.Minute, 2) + Digits(m.Second, 2);
  if (m.Utc)
    return std::string(name) + ':' + time + 'Z';
  return std::string(name) + ':' + time;
}

// The event's zone, read from the system's time-zone data; nullopt when none is given.
std::optional<TTimeZone> ZoneOf(const TEvent& e, const TMoment& start) {
  if (e.TimeZone.empty())
    return std::nullopt;
  // Tested before the zone is loaded: a zone can only be applied to a local time, not to a date or
  // to a time already in UTC.
  if (!start.HasTime || start.Utc)
    throw EPayloadError("timezone", start.HasTime ? "a time in UTC (Z) takes no time zone"
                                                  : "an event of whole days takes no time zone");
  std::optional<TTimeZone> zone = TTimeZone::Load(e.TimeZone);
  if (!zone)
    throw EPayloadError("timezone", Quoted(e.TimeZone) +
                                        " is not a time zone of the system's time-zone data "
                                        "(an Area/Location name, as Asia/Tokyo)");
  return zone;
}

// A time in the zone as the same moment in UTC, so that every calendar puts
// it at the same hour (a TZID without its VTIMEZONE is read as the phone's
// own zone, or ignored).
TMoment InUtc(const TMoment& m, const TTimeZone& zone, std::string_view field,
              std::string_view text, std::string_view zoneName) {
  // Counts the local time in seconds as if it were UTC. The first factor is widened to 64 bits
  // because the product passes the 32-bit range in 2038. 2025-01-31T10:00 is day 20119 and gives
  // 1738317600; in Asia/Tokyo UtcOfLocal takes off nine hours, which leaves 01:00 that day.
  const std::int64_t local = std::int64_t(sys_days(m.Date).time_since_epoch().count()) * 86400 +
                             m.Hour * 3600 + m.Minute * 60 + m.Second;
  const std::optional<std::int64_t> utc = zone.UtcOfLocal(local);
  if (!utc)
    throw EPayloadError(std::string(field), Quoted(text) + " does not exist in " +
                                                std::string(zoneName) +
                                                ": the clocks skip that time");
  // Integer division rounds toward zero, so times before 1970 need this form to round down. For -1
  // the day is -1 and the second 86399, which is 23:59:59 on 1969-12-31.
  const std::int64_t dayNumber = *utc >= 0 ? *utc / 86400 : (*utc - 86399) / 86400;
  const std::int64_t second = *utc - dayNumber * 86400;
  // Copied so that HasTime carries over; the other members are set anew.
  TMoment out = m;
  out.Date = year_month_day(sys_days(days(dayNumber)));
  out.Utc = true;
  out.Hour = int(second / 3600);
  out.Minute = int(second / 60 % 60);
  out.Second = int(second % 60);
  return out;
}

// The end, checked to be of the start's kind and not before it.
TMoment EndOf(const TEvent& e, const TMoment& start) {
  // The start must be passed as it was written, before InUtc, or its Utc flag would no longer
  // match that of a local end.
  const TMoment end = MomentOf("end", e.End);
  if (end.HasTime != start.HasTime || end.Utc != start.Utc)
    throw EPayloadError(
        "end", Quoted(e.End) + " is not written as the start is (" +
                   (start.HasTime ? start.Utc ? "a time in UTC" : "a time" : "a date") + ")");
  // An end equal to the start is allowed, as for an event of a single day.
  if (end.Key() < start.Key())
    throw EPayloadError("end", Quoted(e.End) + " is before the start " + Quoted(e.Start));
  return end;
}

// ---- reading back ---------------------------------------------------------------------

std::string ParameterValue(const TContentLine& line, std::string_view name) {
  for (const std::string& p : line.Parameters) {
    // The "=" is part of the comparison, so a longer parameter name with the same beginning does
    // not match. The first match wins and its value keeps its case.
    if (StartsWithNoCase(p, std::string(name) + '='))
      return p.substr(name.size() + 1);
  }
  return "";
}

// 20250131 or 20250131T100000[Z] as the form the fields take; "" when it is neither.
std::string ReadableMoment(std::string_view value, bool lastDay) {
  // Tests the bounds before touching the characters, so it can be asked about positions past the
  // end.
  const auto digitsAt = [&](std::size_t at, std::size_t n) {
    return at + n <= value.size() &&
           std::all_of(value.begin() + long(at), value.begin() + long(at + n),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digitsAt(0, 8))
    return "";
  int y = 0, mo = 0, d = 0;
  // These conversions cannot fail, since digitsAt has found eight digits.
  std::from_chars(value.data(), value.data() + 4, y);
  std::from_chars(value.data() + 4, value.data() + 6, mo);
  std::from_chars(value.data() + 6, value.data() + 8, d);
  year_month_day date{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                      std::chrono::day(unsigned(d))};
  // Refuses days that do not exist, such as 20250230.
  if (!date.ok())
    return "";
  if (value.size() == 8) {
    // DTEND of whole days is the day after the last one.
    if (lastDay)
      date = year_month_day(sys_days(date) - days(1));
    // Built from the date and not the text, since the day may have moved back: a DTEND of 20250201
    // reads as 2025-01-31.
    return std::string(Digits(int(date.year()), 4)) + '-' + Digits(int(unsigned(date.month())), 2) +
           '-' + Digits(int(unsigned(date.day())), 2);
  }
  // Fifteen characters are the eight of the date, the T and six digits of time.
  if (value.size() < 15 || value[8] != 'T' || !digitsAt(9, 6))
    return "";
  std::string text = std::string(value.substr(0, 4)) + '-' + std::string(value.substr(4, 2)) + '-' +
                     std::string(value.substr(6, 2)) + 'T' + std::string(value.substr(9, 2)) + ':' +
                     std::string(value.substr(11, 2));
  // Zero seconds are left out, so 100000 reads as 10:00 and 100030 as 10:00:30. MomentOf accepts
  // both forms.
  if (value.substr(13, 2) != "00")
    text += ':' + std::string(value.substr(13, 2));
  return text + (value.size() > 15 && (value[15] == 'Z' || value[15] == 'z') ? "Z" : "");
}

} // namespace

std::string EventText(const TEvent& e) {
  CheckRequired("title", e.Title);
  CheckRequired("start", e.Start);
  TMoment start = MomentOf("start", e.Start);
  // The order matters: ZoneOf and EndOf need the start as written, and only then are both moments
  // moved to UTC.
  const std::optional<TTimeZone> zone = ZoneOf(e, start);
  std::optional<TMoment> end;
  if (!e.End.empty())
    end = EndOf(e, start);
  if (zone) {
    start = InUtc(start, *zone, "start", e.Start, e.TimeZone);
    if (end)
      end = InUtc(*end, *zone, "end", e.End, e.TimeZone);
  }
  std::string text = ContentLine("BEGIN:VEVENT");
  text += ContentLine("SUMMARY:" + ContentEscaped(e.Title));
  text += ContentLine(DateTimeProperty("DTSTART", start));
  if (end) {
    // A last day of 2025-01-31 is written as 20250201; going through sys_days carries over the end
    // of the month. ReadableMoment takes the day off again.
    if (!end->HasTime) // the end of whole days is the day after the last
      end->Date = year_month_day(sys_days(end->Date) + days(1));
    text += ContentLine(DateTimeProperty("DTEND", *end));
  }
  if (!e.Place.empty())
    text += ContentLine("LOCATION:" + ContentEscaped(e.Place));
  if (!e.Description.empty())
    text += ContentLine("DESCRIPTION:" + ContentEscaped(e.Description));
  return text + ContentLine("END:VEVENT");
}

std::string EventFromFields(const TFieldReader& fields) {
  // The initializers must keep the order of TEvent's members.
  return EventText({.Title = fields.One("title"),
                    .Start = fields.One("start"),
                    .End = fields.One("end"),
                    .TimeZone = fields.One("timezone"),
                    .Place = fields.One("place"),
                    .Description = fields.One("description")});
}

std::optional<TFields> EventFieldsOf(std::string_view text) {
  const std::vector<std::string> lines = UnfoldedLines(text);
  // Accepts a bare event, as EventText writes it, or one inside a calendar.
  const bool calendar = !lines.empty() && (StartsWithNoCase(lines.front(), "BEGIN:VEVENT") ||
                                           StartsWithNoCase(lines.front(), "BEGIN:VCALENDAR"));
  if (!calendar)
    return std::nullopt;
  TEvent e;
  bool inEvent = false;
  for (const std::string& line : lines) {
    TContentLine l;
    if (!SplitContentLine(line, l))
      continue;
    // Lines count only from BEGIN:VEVENT to the next BEGIN or END, so the DTSTART inside a
    // VTIMEZONE is not taken for the event's start.
    if (l.Name == "BEGIN" || l.Name == "END")
      inEvent = l.Name == "BEGIN" && StartsWithNoCase(l.Value, "VEVENT");
    else if (!inEvent)
      continue;
    else if (l.Name == "SUMMARY")
      e.Title = ContentUnescaped(l.Value);
    else if (l.Name == "DTSTART" || l.Name == "DTEND") {
      (l.Name == "DTSTART" ? e.Start : e.End) = ReadableMoment(l.Value, l.Name == "DTEND");
      // The zone may come from either property, and the later one that names a zone wins.
      // EventText writes no TZID, so text it made gives back UTC times and no zone.
      if (std::string zone = ParameterValue(l, "TZID"); !zone.empty())
        e.TimeZone = std::move(zone);
    } else if (l.Name == "LOCATION")
      e.Place = ContentUnescaped(l.Value);
    else if (l.Name == "DESCRIPTION")
      e.Description = ContentUnescaped(l.Value);
  }
  TFields fields;
  Put(fields, "title", e.Title);
  Put(fields, "start", e.Start);
  Put(fields, "end", e.End);
  Put(fields, "timezone", e.TimeZone);
  Put(fields, "place", e.Place);
  Put(fields, "description", e.Description);
  return fields;
}

} // namespace qr::payload
