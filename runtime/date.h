// Calendar dates as the run time keeps them: a day number, with 0 for the
// empty date (the blank date of a table field).
#ifndef ORBENTA_RUNTIME_DATE_H_
#define ORBENTA_RUNTIME_DATE_H_

#include <compare>
#include <cstdint>

namespace rt {

class Date {
 public:
  // The empty date.
  constexpr Date() = default;

  // The date of a Julian day number; 0 gives the empty date.
  static constexpr Date FromDayNumber(int32_t day_number) { return Date(day_number); }
  // The given day of the proleptic Gregorian calendar (month 1-12, day 1-31),
  // or the empty date when there is no such day.
  static Date FromYmd(int year, int month, int day);

  bool empty() const { return day_number_ == 0; }
  int32_t day_number() const { return day_number_; }

  // Calendar parts; all 0 for the empty date.
  int year() const;
  int month() const;
  int day() const;

  friend constexpr auto operator<=>(Date, Date) = default;

 private:
  constexpr explicit Date(int32_t day_number) : day_number_(day_number) {}

  int32_t day_number_ = 0;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_DATE_H_
