/*
 * Turns one call level, given as a procedure name and a line, into a "Called From:" text by
 * reading step tables stored as arrays of rows. The procedure's "NAME()" is looked up in the
 * resistances table to get an address, and that address then keys the goal, base-line and step
 * tables. Every lookup treats a missing or wrongly typed cell as absent, so the text gets shorter
 * rather than the handler failing. Stored texts are HTML-escaped or passed through as they are,
 * according to Pieces.
 */
#include "errors/step_map.h"

#include "framework/core/layout.h"
#include "kit/html_escape.h"
#include "runtime/compare.h"

namespace errors {

namespace {

constexpr std::size_t kCodeRowCallText = kv::code_row::kCallText;
constexpr std::size_t kCodeRowAddress = kv::code_row::kAddress;

// The cell, or nullptr when the row is not an array that long. The map is
// read inside the error handler, so a malformed row is passed over rather
// than raising an error there.
const rt::Value* Cell(const rt::Value& row, std::size_t cell) {
  if (!row.is_array() || row.Len() < cell) return nullptr;
  return &row.At(cell);
}

// The cell's text is trimmed and upper-cased before the comparison; the caller must pass a key
// already in that form. A non-text cell never matches.
bool TextCellIs(const rt::Value& row, std::size_t cell, const std::string& key) {
  const rt::Value* value = Cell(row, cell);
  return value != nullptr && value->is_text() && rt::TrimmedUpper(value->text()) == key;
}

const rt::Value* NumberCell(const rt::Value& row, std::size_t cell) {
  const rt::Value* value = Cell(row, cell);
  return value != nullptr && value->is_number() ? value : nullptr;
}

// The first row of `table` whose `cell` equals `key` (trimmed, upper-cased,
// exact).
const rt::Value* FirstRow(const rt::Value& table, std::size_t cell, const std::string& key) {
  // A table that is not an array has no rows. When a key appears more than once, only its first
  // row is ever used.
  if (!table.is_array()) return nullptr;
  for (const rt::Value& row : table.Elements()) {
    if (TextCellIs(row, cell, key)) return &row;
  }
  return nullptr;
}

std::string StoredText(const rt::Value* value, Pieces pieces) {
  // A missing or non-text value gives empty text, so a label such as " Goal: " can still appear
  // with nothing after it.
  if (value == nullptr || !value->is_text()) return std::string();
  return pieces == Pieces::kHtmlEscaped ? kit::HtmlEscape(value->text()) : value->text();
}

}  // namespace

std::string MapCallLevel(const StepTables& tables, std::string_view procedure, double line,
                         Pieces pieces) {
  // For example, procedure "Foo" is looked up as "FOO()", while the original case "Foo()" is what
  // gets shown.
  const std::string name = std::string(procedure) + "()";
  const rt::Value* code_row =
      FirstRow(tables.resistances, kCodeRowCallText, rt::TrimmedUpper(name));
  // With no resistances row there is no text at all, not even "Called From:".
  if (code_row == nullptr) return std::string();
  const rt::Value* address = Cell(*code_row, kCodeRowAddress);
  if (address == nullptr || !address->is_text()) return std::string();
  const std::string key = rt::TrimmedUpper(address->text());

  std::string result;
  const rt::Value* goal_row = FirstRow(tables.esgoal, kEsgoalAddress, key);
  // The goal is added even when no base line is found later.
  if (goal_row != nullptr) result += " Goal: " + StoredText(Cell(*goal_row, kEsgoalGoal), pieces);

  const rt::Value* res_row = FirstRow(tables.esres, kEsresAddress, key);
  const rt::Value* base_line = res_row == nullptr ? nullptr : NumberCell(*res_row, kEsresBaseLine);
  if (base_line != nullptr) {
    const double relative = line - base_line->number();
    // Steps are searched only when a goal row was found.
    if (goal_row != nullptr && tables.esstep.is_array()) {
      for (const rt::Value& step : tables.esstep.Elements()) {
        const rt::Value* first = NumberCell(step, kEsstepFirstLine);
        const rt::Value* last = NumberCell(step, kEsstepLastLine);
        if (TextCellIs(step, kEsstepAddress, key) && first != nullptr && last != nullptr &&
            first->number() <= relative && relative <= last->number()) {
          result += " Step: " + StoredText(Cell(step, kEsstepStep), pieces);
          break;
        }
      }
    }
    const std::string shown_name = pieces == Pieces::kHtmlEscaped ? kit::HtmlEscape(name) : name;
    // For example: " Resistance: R1 Line: 5 ( Foo() , 65 ) \r\n". This trailing CR LF is why log
    // lines read "\r\n<BR>".
    result += " Resistance: " + StoredText(address, pieces) + " Line: " + rt::NumberText(relative) +
              " ( " + shown_name + " , " + rt::NumberText(line) + " ) \r\n";
  }
  // A row that has an address but neither a goal nor a base line still gives the empty string.
  return result.empty() ? result : "Called From: " + result;
}

}  // namespace errors
