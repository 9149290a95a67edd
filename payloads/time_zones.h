// The offsets from UTC of the zones of the system's time-zone data (the
// TZif files under /usr/share/zoneinfo, or $TZDIR), so that a time given in
// a zone can be written in UTC, which every calendar reads alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr::payload {

class TTimeZone {
public:
  // The zone of that name (Asia/Tokyo), or nullopt when the system's data
  // has no such zone (or its file does not read).
  static std::optional<TTimeZone> Load(std::string_view name);
  // The same from the bytes of a TZif file.
  static std::optional<TTimeZone> FromTzif(std::string_view bytes);

  // The zone's offset from UTC, in seconds, at a moment given in seconds
  // since 1970-01-01T00:00Z.
  std::int64_t OffsetAt(std::int64_t utc) const;

  // The moment of a wall-clock time in the zone (local seconds since
  // 1970-01-01T00:00): the earlier one where the clocks go back and the time
  // comes twice; nullopt for a time the clocks skip.
  std::optional<std::int64_t> UtcOfLocal(std::int64_t local) const;

private:
  // The rule of the years after the last transition: standard time, and
  // summer time between two days of the year (none: StdOffset all year).
  struct TRuleDay {
    int Month = 0, Week = 0, Weekday = 0; // Mm.w.d: week 5 is the last
    std::int64_t Time = 7200;             // seconds after local midnight
  };
  struct TRule {
    std::int64_t StdOffset = 0, DstOffset = 0;
    bool HasDst = false;
    TRuleDay Start, End;
  };
  static std::optional<TRule> ParseRule(std::string_view text);
  std::int64_t RuleOffsetAt(std::int64_t utc) const;

  std::vector<std::int64_t> FTransitions; // UTC moments, ascending
  std::vector<std::int64_t> FOffsets;     // the offset from each transition on
  std::int64_t FFirstOffset = 0;          // before the first transition
  std::optional<TRule> FRule;             // after the last one
};

} // namespace qr::payload
