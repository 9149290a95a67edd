// TZif files (RFC 8536): the transitions of version 2 and later, with the
// POSIX rule of their footer for the years after the last transition.
#include "time_zones.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qr::payload {
namespace {

// A zone's file is a few kilobytes; anything far larger is no zone.
constexpr std::uintmax_t MaxZoneFileBytes = 1 << 20;
constexpr std::int64_t Hour = 3600, Day = 86400;

// A zone name as the data names them: Area/Location, letters, digits,
// '_', '-', '+', no empty part and no "." or "..".
bool IsZoneName(std::string_view name) {
  // The name is appended to the zone directory, and a path starting with '/' would replace that
  // directory instead of extending it.
  if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/')
    return false;
  std::size_t partStart = 0;
  // Runs one step past the end so that the last part is checked like those closed by a '/'.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part.front() == '.' || part.front() == '-')
        return false;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
    if (!allowed)
      return false;
  }
  return true;
}

// A forward cursor over big-endian bytes. Signed, Byte and Skip check no bounds, so callers ask
// Has for a whole block first. The viewed bytes must outlive the reader.
class TReader {
public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}
  bool Has(std::size_t n) const { return FAt + n <= FBytes.size(); }
  std::int64_t Signed(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value = value << 8 | static_cast<std::uint8_t>(FBytes[FAt++]);
    // Two's complement: the sign bit copied into the bytes above, then the
    // conversion, which C++20 defines as modulo 2^64 (no signed overflow).
    const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
    // Eight bytes already fill the value, and a shift by 64 bits would be undefined.
    if (bytes < 8 && (value & sign) != 0)
      value |= ~std::uint64_t{0} << (8 * bytes);
    return static_cast<std::int64_t>(value);
  }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(FBytes[FAt++]); }
  void Skip(std::size_t n) { FAt += n; }
  std::string_view Rest() const { return FBytes.substr(FAt); }

private:
  std::string_view FBytes;
  std::size_t FAt = 0;
};

struct THeader {
  int Version = 0;
  std::int64_t IsUt = 0, IsStd = 0, Leap = 0, Times = 0, Types = 0, Chars = 0;
};

// One check of 44 bytes covers the reads here: 4 of magic, 1 of version, 15 skipped and six 4-byte
// counts.
std::optional<THeader> ReadHeader(TReader& r) {
  if (!r.Has(44) || r.Rest().substr(0, 4) != "TZif")
    return std::nullopt;
  THeader h;
  r.Skip(4);
  const std::uint8_t version = r.Byte();
  h.Version = version == 0 ? 1 : version - '0';
  r.Skip(15);
  for (std::int64_t* count : {&h.IsUt, &h.IsStd, &h.Leap, &h.Times, &h.Types, &h.Chars})
    *count = r.Signed(4);
  // At least one type is needed because FromTzif takes the first type's offset. Counts with the
  // top bit set have come out negative and are refused, so BlockBytes adds up only non-negative
  // 32-bit counts and cannot overflow.
  if (h.Types < 1 || h.Times < 0 || h.Chars < 0 || h.Leap < 0 || h.IsUt < 0 || h.IsStd < 0)
    return std::nullopt;
  return h;
}

// The bytes of a header's data block whose times take timeBytes each.
std::int64_t BlockBytes(const THeader& h, int timeBytes) {
  // A transition takes its time and a one-byte type index, a type 6 bytes: 2 transitions, 2 types
  // and 8 name characters with 8-byte times make 18 + 12 + 8 = 38.
  return h.Times * (timeBytes + 1) + h.Types * 6 + h.Chars + h.Leap * (timeBytes + 4) + h.IsStd +
         h.IsUt;
}

// [+-]hh[:mm[:ss]] at text's start, consumed; nullopt when there is none.
std::optional<std::int64_t> TakeTime(std::string_view& text) {
  std::int64_t sign = 1;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  std::int64_t total = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (text.empty() || text[0] != ':')
        break;
      text.remove_prefix(1);
    }
    std::int64_t value = 0;
    std::size_t digits = 0;
    // Three digits let through rule times beyond a day, such as 167 hours, and still bound the
    // value.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3)
      value = value * 10 + (text[digits++] - '0');
    if (digits == 0)
      return std::nullopt;
    text.remove_prefix(digits);
    total += value * (part == 0 ? Hour : part == 1 ? 60 : 1);
  }
  // The sign covers the whole time: "-3:30" is -(10800 + 1800) = -12600.
  return sign * total;
}

// A zone abbreviation: letters, or anything in <...>.
bool TakeName(std::string_view& text) {
  // Names with digits or signs come in brackets, as in "<+0330>-3:30". The name itself is dropped.
  if (!text.empty() && text[0] == '<') {
    const auto close = text.find('>');
    if (close == std::string_view::npos)
      return false;
    text.remove_prefix(close + 1);
    return true;
  }
  std::size_t n = 0;
  while (n < text.size() &&
         ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z')))
    ++n;
  text.remove_prefix(n);
  return n >= 3;
}

bool TakeNumber(std::string_view& text, int low, int high, int& value) {
  value = 0;
  std::size_t n = 0;
  while (n < text.size() && n < 2 && text[n] >= '0' && text[n] <= '9')
    value = value * 10 + (text[n++] - '0');
  text.remove_prefix(n);
  return n > 0 && value >= low && value <= high;
}

// The day of the year's rule day, as days since 1970-01-01.
std::int64_t DayOf(int year, int month, int week, int weekday) {
  using namespace std::chrono;
  const sys_days first = year_month_day(std::chrono::year(year),
                                        std::chrono::month(unsigned(month)), std::chrono::day(1));
  const int firstWeekday = int(std::chrono::weekday(first).c_encoding());
  // Weekdays count from Sunday as 0. For the second Sunday of March 2024, whose 1st is a Friday: 1
  // + (0 - 5 + 7) % 7 + 7 = 10.
  int day = 1 + (weekday - firstWeekday + 7) % 7 + 7 * (week - 1);
  const int length =
      int(unsigned(year_month_day_last(std::chrono::year(year),
                                       month_day_last(std::chrono::month(unsigned(month))))
                       .day()));
  // Week 5 means the last such weekday: for the last Sunday of October 2024 the sum is 34, which
  // steps back to 27.
  while (day > length)
    day -= 7;
  return (first + days(day - 1)).time_since_epoch().count();
}

int YearOf(std::int64_t seconds) {
  using namespace std::chrono;
  // Integer division rounds towards zero, so negative seconds are shifted first: -1 must fall on
  // 31 December 1969.
  const sys_days day{days(seconds >= 0 ? seconds / Day : (seconds - Day + 1) / Day)};
  return int(year_month_day(day).year());
}

} // namespace

// Reads, for example, "EST5EDT,M3.2.0/2,M11.1.0/2": offsets -18000 and -14400, then the two change
// days. Leftover text fails the whole rule.
std::optional<TTimeZone::TRule> TTimeZone::ParseRule(std::string_view text) {
  TRule rule;
  if (!TakeName(text))
    return std::nullopt;
  const std::optional<std::int64_t> std = TakeTime(text);
  if (!std)
    return std::nullopt;
  rule.StdOffset = -*std; // POSIX counts west of Greenwich
  if (text.empty())
    return rule;
  if (!TakeName(text))
    return std::nullopt;
  rule.HasDst = true;
  // Stands when the text gives summer time no offset of its own.
  rule.DstOffset = rule.StdOffset + Hour;
  if (!text.empty() && text[0] != ',') {
    const std::optional<std::int64_t> dst = TakeTime(text);
    if (!dst)
      return std::nullopt;
    rule.DstOffset = -*dst;
  }
  for (TRuleDay* day : {&rule.Start, &rule.End}) {
    if (text.size() < 2 || text[0] != ',' || text[1] != 'M')
      return std::nullopt; // Julian-day rules: not read
    text.remove_prefix(2);
    if (!TakeNumber(text, 1, 12, day->Month) || text.empty() || text[0] != '.')
      return std::nullopt;
    text.remove_prefix(1);
    if (!TakeNumber(text, 1, 5, day->Week) || text.empty() || text[0] != '.')
      return std::nullopt;
    text.remove_prefix(1);
    if (!TakeNumber(text, 0, 6, day->Weekday))
      return std::nullopt;
    if (!text.empty() && text[0] == '/') {
      text.remove_prefix(1);
      const std::optional<std::int64_t> time = TakeTime(text);
      if (!time)
        return std::nullopt;
      day->Time = *time;
    }
  }
  if (!text.empty())
    return std::nullopt;
  return rule;
}

// The cursor only moves forward, so the arrays must be read in file order: transition times, their
// type indexes, then the types.
std::optional<TTimeZone> TTimeZone::FromTzif(std::string_view bytes) {
  TReader r(bytes);
  std::optional<THeader> h = ReadHeader(r);
  if (!h || h->Version < 2 || !r.Has(std::size_t(BlockBytes(*h, 4))))
    return std::nullopt;
  r.Skip(std::size_t(BlockBytes(*h, 4))); // the 32-bit block; the 64-bit one follows
  h = ReadHeader(r);
  // Covers the whole 64-bit block, so the unchecked reads and skips below stay inside it.
  if (!h || !r.Has(std::size_t(BlockBytes(*h, 8))))
    return std::nullopt;
  TTimeZone zone;
  for (std::int64_t i = 0; i < h->Times; ++i)
    zone.FTransitions.push_back(r.Signed(8));
  std::vector<std::uint8_t> typeOf;
  for (std::int64_t i = 0; i < h->Times; ++i)
    typeOf.push_back(r.Byte());
  std::vector<std::int64_t> typeOffsets;
  for (std::int64_t i = 0; i < h->Types; ++i) {
    typeOffsets.push_back(r.Signed(4));
    r.Skip(2);
  }
  for (const std::uint8_t type : typeOf) {
    if (type >= typeOffsets.size())
      return std::nullopt;
    // Parallel to FTransitions: FOffsets[i] applies from FTransitions[i] on.
    zone.FOffsets.push_back(typeOffsets[type]);
  }
  // OffsetAt uses a binary search, which needs rising times.
  if (!std::ranges::is_sorted(zone.FTransitions))
    return std::nullopt;
  zone.FFirstOffset = typeOffsets.front();
  r.Skip(std::size_t(h->Chars + h->Leap * 12 + h->IsStd + h->IsUt));
  // The footer: the rule as a POSIX TZ string between two line ends.
  const std::string_view footer = r.Rest();
  if (footer.size() >= 2 && footer.front() == '\n') {
    const auto end = footer.find('\n', 1);
    // An empty or unreadable rule leaves FRule unset without failing the zone; the last
    // transition's offset then carries on.
    if (end != std::string_view::npos && end > 1)
      zone.FRule = ParseRule(footer.substr(1, end - 1));
  }
  return zone;
}

std::optional<TTimeZone> TTimeZone::Load(std::string_view name) {
  if (!IsZoneName(name))
    return std::nullopt;
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path path =
      std::filesystem::path(dir != nullptr && *dir != 0 ? dir : "/usr/share/zoneinfo") /
      std::string(name);
  std::error_code error;
  // The error_code overloads turn a missing file into nullopt instead of an exception.
  if (!std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > MaxZoneFileBytes || error)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  // One byte over the limit, so that a file that has grown since the size check still shows as too
  // large.
  bytes.resize(std::size_t(MaxZoneFileBytes) + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  if (bytes.size() > MaxZoneFileBytes)
    return std::nullopt;
  return FromTzif(bytes);
}

std::int64_t TTimeZone::RuleOffsetAt(std::int64_t utc) const {
  if (!FRule->HasDst)
    return FRule->StdOffset;
  // FRule must be set, which OffsetAt checks first. The year is taken in local standard time,
  // since near New Year the UTC year can differ.
  const int year = YearOf(utc + FRule->StdOffset);
  // The start is given in standard time, the end in summer time.
  const std::int64_t start =
      DayOf(year, FRule->Start.Month, FRule->Start.Week, FRule->Start.Weekday) * Day +
      FRule->Start.Time - FRule->StdOffset;
  // With M11.1.0/2 and a summer offset of -14400, the end is 02:00 local, which is 06:00 UTC.
  const std::int64_t end =
      DayOf(year, FRule->End.Month, FRule->End.Week, FRule->End.Weekday) * Day + FRule->End.Time -
      FRule->DstOffset;
  // Where start comes after end in the year, as south of the equator, summer spans New Year, so
  // either condition is enough.
  const bool summer = start < end ? utc >= start && utc < end : utc >= start || utc < end;
  return summer ? FRule->DstOffset : FRule->StdOffset;
}

std::int64_t TTimeZone::OffsetAt(std::int64_t utc) const {
  // Finds the first transition strictly later than utc, so an instant equal to a transition
  // already has the new offset.
  const auto after = std::ranges::upper_bound(FTransitions, utc);
  if (after == FTransitions.begin())
    return FFirstOffset;
  if (after == FTransitions.end() && FRule)
    return RuleOffsetAt(utc);
  return FOffsets[std::size_t(std::distance(FTransitions.begin(), after) - 1)];
}

// Local times skipped when clocks go forward give nullopt; a time repeated when they go back gives
// the earlier instant. If the offset drops from 7200 to 3600 at 01:00 UTC, local 02:30 fits both
// 00:30 and 01:30 UTC, and 00:30 is returned.
std::optional<std::int64_t> TTimeZone::UtcOfLocal(std::int64_t local) const {
  // No zone changes its offset twice within a day: the offsets a day either
  // side are the only ones the local time can have.
  std::optional<std::int64_t> best;
  for (const std::int64_t offset : {OffsetAt(local - Day), OffsetAt(local + Day)}) {
    const std::int64_t utc = local - offset;
    // A candidate counts only if the zone has that offset at the very instant it leads to.
    if (OffsetAt(utc) == offset && (!best || utc < *best))
      best = utc;
  }
  return best;
}

} // namespace qr::payload
