/*
 * Converts between the run time's Julian day numbers and proleptic Gregorian year, month and day
 * through std::chrono, whose sys_days count from day number 2440588. The empty date, number 0, is
 * never converted: its parts read as 0.
 */
#include "runtime/date.h"

#include <chrono>

namespace rt {
namespace {

// Julian day number of 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int32_t kUnixEpochDayNumber = 2440588;

// Subtracting the epoch number gives days for sys_days; for example, 2440589 becomes one day past
// the epoch.
std::chrono::year_month_day Civil(int32_t day_number) {
  return std::chrono::year_month_day(
      std::chrono::sys_days(std::chrono::days(day_number - kUnixEpochDayNumber)));
}

}  // namespace

Date Date::FromYmd(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return Date();
  const std::chrono::year_month_day ymd(std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day)));
  // Catches days that the month lacks, such as day 30 of month 2, which the range check above lets
  // through.
  if (!ymd.ok()) return Date();
  const auto days = std::chrono::sys_days(ymd).time_since_epoch().count();
  return Date(static_cast<int32_t>(days) + kUnixEpochDayNumber);
}

int Date::year() const { return empty() ? 0 : static_cast<int>(Civil(day_number_).year()); }

int Date::month() const {
  return empty() ? 0 : static_cast<int>(static_cast<unsigned>(Civil(day_number_).month()));
}

int Date::day() const {
  return empty() ? 0 : static_cast<int>(static_cast<unsigned>(Civil(day_number_).day()));
}

}  // namespace rt
