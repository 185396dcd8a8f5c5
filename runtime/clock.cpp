#include "runtime/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace rt {
namespace {

ClockSource& InstalledSource() {
  static ClockSource source;
  return source;
}

LocalTime SystemLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // One thread: the shared buffer of localtime is not a hazard here, and it
  // is the one local-time call that both C libraries offer.
  const std::tm* local = std::localtime(&seconds);
  LocalTime time;
  if (local == nullptr) return time;
  time.date = Date::FromYmd(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
  // tm_sec may read 60 on a leap second; keep the time inside the day.
  const int second = local->tm_sec > 59 ? 59 : local->tm_sec;
  time.milliseconds =
      static_cast<int32_t>(((local->tm_hour * 60 + local->tm_min) * 60 + second) * 1000 +
                           static_cast<int>(milliseconds));
  return time;
}

std::string TwoDigits(int a, char separator, int b, int c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%02d", a % 100, separator, b % 100, separator,
                c % 100);
  return buffer;
}

}  // namespace

LocalTime Now() {
  const ClockSource& source = InstalledSource();
  return source ? source() : SystemLocalTime();
}

Date Today() { return Now().date; }

ClockSource SetClockSource(ClockSource source) {
  return std::exchange(InstalledSource(), std::move(source));
}

ClockSource FixedClock(LocalTime time) {
  return [time] { return time; };
}

std::string TimeText(const LocalTime& time) {
  return TwoDigits(time.hour(), ':', time.minute(), time.second());
}

std::string DateText(Date date) {
  if (date.empty()) return "  /  /  ";
  return TwoDigits(date.month(), '/', date.day(), date.year());
}

}  // namespace rt
