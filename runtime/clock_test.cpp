/*
 * Checks that a fixed clock source answers Now and Today until the previous source is put back.
 * Also checks the text forms of edge times and dates.
 */
#include "runtime/clock.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Clock, AFixedSourceIsWhatNowAnswersUntilRemoved) {
  LocalTime fixed;
  fixed.date = Date::FromYmd(2026, 3, 7);
  // 9:05:04.250 is (545 * 60 + 4) * 1000 + 250 = 32704250 milliseconds.
  fixed.milliseconds = ((9 * 60 + 5) * 60 + 4) * 1000 + 250;
  ClockSource previous = SetClockSource(FixedClock(fixed));
  EXPECT_EQ(Today(), fixed.date);
  EXPECT_EQ(Now().milliseconds, fixed.milliseconds);
  EXPECT_EQ(TimeText(Now()), "09:05:04");
  EXPECT_EQ(DateText(Today()), "03/07/26");
  SetClockSource(std::move(previous));
  const LocalTime system = Now();
  EXPECT_GE(system.date.year(), 2024);
  EXPECT_GE(system.milliseconds, 0);
  EXPECT_LT(system.milliseconds, kMillisecondsPerDay);
}

TEST(Clock, TextsOfEdgeTimesAndDates) {
  LocalTime last_second;
  last_second.milliseconds = kMillisecondsPerDay - 1;
  // 86399999 ms is hour 23, minute 59 and second 59, with the last 999 ms dropped.
  EXPECT_EQ(TimeText(last_second), "23:59:59");
  EXPECT_EQ(TimeText(LocalTime()), "00:00:00");
  EXPECT_EQ(DateText(Date::FromYmd(1999, 12, 31)), "12/31/99");
  EXPECT_EQ(DateText(Date::FromYmd(2000, 1, 1)), "01/01/00");
  EXPECT_EQ(DateText(Date()), "  /  /  ");
}

}  // namespace
}  // namespace rt
