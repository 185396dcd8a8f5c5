/*
 * Builds and shows the trace display. TraceText turns one label line into its text. ShowTrace sets
 * the colour, clears the screen, writes the optional title, two empty lines and one line per
 * label, then waits for a key. ShowTraceLines does the same with lines the caller has already
 * made.
 */
#include "framework/core/trace.h"

#include "runtime/console.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"

namespace kv {
namespace {

constexpr std::string_view kTraceColor = "BG+/RB";
constexpr size_t kNumberWidth = 10;

}  // namespace

std::string TraceText(const TraceLine& trace_line) {
  const rt::Value& value = trace_line.value;
  std::string line(trace_line.label);
  // A number is padded on the left up to the width. For example, digits "42" get 8 spaces after
  // the label to fill 10 characters; digits of 10 or more characters are joined with no padding.
  if (trace_line.field == Field::kNumber && value.is_number()) {
    const std::string digits = rt::NumberText(value.number());
    if (digits.size() < kNumberWidth) line.append(kNumberWidth - digits.size(), ' ');
    return line + digits;
  }
  // The label is a text, so a text field joins and any other value raises
  // the argument error of "+", whose text answer is then the line.
  const rt::Value answer = trace_line.field == Field::kText
                               ? rt::Add(rt::Value(trace_line.label), value)
                               : rt::RaiseArgumentError("+", {rt::Value(trace_line.label), value});
  // At this point `line` still holds only the label, so an answer that is not a text leaves the
  // label alone on the line.
  return answer.is_text() ? answer.text() : line;
}

void ShowTrace(std::optional<std::string_view> title, std::initializer_list<TraceLine> lines) {
  rt::ConsoleSetColor(kTraceColor);
  rt::ConsoleClear();
  if (title) rt::ConsoleWriteLine(*title);
  rt::ConsoleWriteLine("");
  rt::ConsoleWriteLine("");
  for (const TraceLine& line : lines) rt::ConsoleWriteLine(TraceText(line));
  rt::ConsoleWaitKey();
}

void ShowTraceLines(std::string_view title, const std::vector<std::string>& lines) {
  rt::ConsoleSetColor(kTraceColor);
  rt::ConsoleClear();
  rt::ConsoleWriteLine(title);
  for (const std::string& line : lines) rt::ConsoleWriteLine(line);
  rt::ConsoleWaitKey();
}

}  // namespace kv
