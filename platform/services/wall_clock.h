#pragma once
// The calendar clock: now as an instant, and that instant as a date and time of day in
// UTC or in the player's local zone. The system form follows the machine; the fake one
// stands still until a test sets or advances it, in a fixed offset from UTC.
#include <chrono>
#include <cstdint>

namespace services {

// A date and time of day. month 1..12, day 1..31, weekday 0 Sunday .. 6 Saturday.
struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;
  bool operator==(const CivilTime&) const = default;
};

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;

  virtual TimePoint Now() const = 0;
  // `instant` in the local zone.
  virtual CivilTime ToLocal(TimePoint instant) const = 0;
  // The instant of a local date and time (weekday is ignored; a time that the zone skips
  // or repeats at a clock change resolves as the system resolves it).
  virtual TimePoint FromLocal(const CivilTime& local) const = 0;

  CivilTime LocalNow() const { return ToLocal(Now()); }
  CivilTime UtcNow() const { return ToUtc(Now()); }
  static CivilTime ToUtc(TimePoint instant);
  static TimePoint FromUtc(const CivilTime& utc);
};

class SystemWallClock final : public WallClock {
 public:
  TimePoint Now() const override;
  CivilTime ToLocal(TimePoint instant) const override;
  TimePoint FromLocal(const CivilTime& local) const override;
};

class FakeWallClock final : public WallClock {
 public:
  // Starts at `utc`, local time = UTC + `utc_offset`.
  explicit FakeWallClock(const CivilTime& utc = {2026, 1, 1, 12, 0, 0, 4},
                         std::chrono::seconds utc_offset = std::chrono::seconds(0));

  TimePoint Now() const override { return now_; }
  CivilTime ToLocal(TimePoint instant) const override;
  TimePoint FromLocal(const CivilTime& local) const override;

  void Set(TimePoint instant) { now_ = instant; }
  void SetLocal(const CivilTime& local) { now_ = FromLocal(local); }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }
  void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

 private:
  TimePoint now_;
  std::chrono::seconds offset_;
};

}  // namespace services
