// The local date and time of day, with a seam that lets tests fix or drive
// the clock (for golden files and dates written into tables).
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_CLOCK_H_
#define ORBENTA_RUNTIME_CLOCK_H_

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/date.h"

namespace rt {

inline constexpr int32_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;

struct LocalTime {
  Date date;
  int32_t milliseconds = 0;  // since local midnight, 0 to kMillisecondsPerDay - 1

  int hour() const { return milliseconds / 3600000; }
  int minute() const { return milliseconds / 60000 % 60; }
  int second() const { return milliseconds / 1000 % 60; }
};

// Where the clock reads the time.
using ClockSource = std::function<LocalTime()>;

// The current local date and time of day from the installed source.
LocalTime Now();
// Now().date.
Date Today();

// Installs `source` and returns the one it replaces; an empty source (the
// default) reads the system's local time.
ClockSource SetClockSource(ClockSource source);

// A source that always answers `time`.
ClockSource FixedClock(LocalTime time);

// "hh:mm:ss" on the 24-hour clock.
std::string TimeText(const LocalTime& time);
// "mm/dd/yy"; "  /  /  " for the empty date.
std::string DateText(Date date);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_CLOCK_H_
