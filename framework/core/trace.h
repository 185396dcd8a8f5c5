// The trace display that the framework's creating verbs show when
// KV_VISIBLE is true: the new row's cells under a title, then a wait for a
// key.
#ifndef ORBENTA_FRAMEWORK_CORE_TRACE_H_
#define ORBENTA_FRAMEWORK_CORE_TRACE_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace kv {

// How a label line shows its value: a text as stored, or a number as a
// field of 10 characters right-aligned.
enum class Field { kText, kNumber };

// One label line: the label exactly as the verb gives it, then the value.
struct TraceLine {
  std::string_view label;
  const rt::Value& value;
  Field field;
};

// Shows the display on the current console: colour "BG+/RB" (left in force),
// the screen cleared, the title, two empty lines, the label lines, then a
// wait for one key. Without a title (nullopt) the title line is left out and
// the label lines move up one row.
void ShowTrace(std::optional<std::string_view> title, std::initializer_list<TraceLine> lines);

// The display with lines of the verb's own in place of the two empty lines
// and the label lines: colour, clear, the title, each of `lines` on a line
// of its own, then the wait for one key.
void ShowTraceLines(std::string_view title, const std::vector<std::string>& lines);

// The text of a label line. A value that is not of the line's kind cannot be
// joined to its label: the argument error is raised and the line is the
// hook's answer when that is a text, else the label alone.
std::string TraceText(const TraceLine& line);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_TRACE_H_
