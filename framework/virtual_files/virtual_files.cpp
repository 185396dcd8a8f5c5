#include "framework/virtual_files/virtual_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"
#include "framework/store/electron_rows.h"
#include "framework/store/subshell_lookup.h"
#include "framework/virtual_files/record_positions.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/plain_condition.h"
#include "runtime/pure_condition.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// The positions of the open file's records, kept from access to access and
// trusted only while KV_VARS and the data ids are as they were.
RecordPositions& Positions() {
  static RecordPositions positions;
  return positions;
}

IdCells DataIds(const rt::Value& sysmem) {
  return {sysmem.At(sysmem::kVdfDataAtom), sysmem.At(sysmem::kVdfDataShell),
          sysmem.At(sysmem::kVdfDataSubshell)};
}

double Count() { return Sysmem(sysmem::kVdfRecordCount).number(); }
double Cursor() { return Sysmem(sysmem::kVdfRecordCursor).number(); }

// The number of the record the cursor names; 0 for a cursor that no record
// number equals (below 1, a fraction, past any table).
size_t CursorRecord(const rt::Value& sysmem) {
  constexpr double kPastAnyTable = 9007199254740992.0;  // 2^53
  const double cursor = sysmem.At(sysmem::kVdfRecordCursor).number();
  if (!(cursor >= 1 && cursor < kPastAnyTable) || cursor != std::trunc(cursor)) return 0;
  return static_cast<size_t>(cursor);
}

// The KV_VARS row of the current record in `rows`; 0 when there is none.
size_t CurrentRow(const rt::Value& rows, const rt::Value& sysmem) {
  return Positions().Row(rows, DataIds(sysmem), CursorRecord(sysmem));
}

// True for the logical true only; any other value, silently false.
bool IsLogicalTrue(const rt::Value& value) { return value.is_logical() && value.logical(); }

// The bound error of reading (or assigning) position `position` of a
// record's values.
void RaiseNoPosition(const rt::Value& values, size_t position, int sub_code) {
  rt::RaiseBoundError(
      values, position,
      sub_code == rt::kSubArrayRead ? rt::Access::kReading : rt::Access::kAssigning);
}

// True when the record's values have position `position`; otherwise raises
// the bound error.
inline bool HasPosition(const rt::Value& values, size_t position, int sub_code) {
  if (values.is_array() && position <= values.Len()) return true;
  RaiseNoPosition(values, position, sub_code);
  return false;
}

// --- Opening ---

// The three parts of a field descriptor, carried from one details electron
// to the next; absent (empty) before the first.
struct FieldParts {
  rt::Value field;
  rt::Value type;
  rt::Value length;
};

// Reads the name from its first character: at the first underscore the
// field is the text before it; at the second, the type is the text between
// the two and the length all the text after it, further underscores
// included. A part that the name does not reach keeps its value.
void CutFieldName(const rt::Value& name, FieldParts* parts) {
  if (!name.is_text()) {
    rt::RaiseArgumentError("field name", {name});
    return;
  }
  const std::string_view text = name.text();
  const size_t first = text.find('_');
  if (first == std::string_view::npos) return;
  parts->field = text.substr(0, first);
  const size_t second = text.find('_', first + 1);
  if (second == std::string_view::npos) return;
  parts->type = text.substr(first + 1, second - first - 1);
  parts->length = text.substr(second + 1);
}

// Looks the subshell of the three names up among every server's rows, the
// ids carrying over in *ids; the id of each step that finds a row goes into
// its cell, from `first_cell` on.
void LookUpInto(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                int first_cell, SubshellIds* ids) {
  static constexpr SubshellRule kRule{kAnyServer, kPrefixUpper, kPrefixUpper, kPrefixUpper,
                                      NotFound::kKeep};
  StepsFound found;
  LookUpSubshell(atom, shell, subshell, kRule, ids, &found);
  if (found.atom) Sysmem(first_cell) = ids->atom;
  if (found.shell) Sysmem(first_cell + 1) = ids->shell;
  if (found.subshell) Sysmem(first_cell + 2) = ids->subshell;
}

// One descriptor per variable electron of the subshell of `ids`, appended
// to cell 9.
void AppendDescriptors(const SubshellIds& ids) {
  const rt::Value rows = StateVar(var::kVars);
  const rt::Value descriptors = Sysmem(sysmem::kVdfFields);
  FieldParts parts;
  for (size_t index = 1; index <= rows.Len(); ++index) {
    const rt::Value row = rows.At(index);
    if (!InSubshell(row, ids) || !IsVariableElectron(row)) continue;
    CutFieldName(row.At(electron_row::kName), &parts);
    descriptors.Append(rt::Value::ArrayOf({parts.field, parts.type, parts.length}));
  }
}

// `value` as the text of a trace line followed by `after`; a value that is
// not a text raises the argument error of joining it and shows the hook's
// answer when that is a text.
std::string Joined(const rt::Value& value, std::string_view after) {
  const rt::Value joined = rt::Add(value, rt::Value(after));
  return joined.is_text() ? joined.text() : std::string();
}

void ShowOpenTrace(const rt::Value& name) {
  std::vector<std::string> lines{TraceText({"  ", name, Field::kText}), "     Details :"};
  const rt::Value descriptors = Sysmem(sysmem::kVdfFields);
  for (size_t i = 1; i <= descriptors.Len(); ++i) {
    const rt::Value descriptor = descriptors.At(i);
    for (int part : {field_descriptor::kName, field_descriptor::kType, field_descriptor::kLength}) {
      lines.push_back(Joined(descriptor.At(part), " "));
    }
  }
  ShowTraceLines(" Open Virtual Data File...", lines);
}

// --- Records ---

// The value a new record holds for a field of `type`.
rt::Value BlankValue(const rt::Value& type) {
  if (!type.is_text()) {
    rt::RaiseArgumentError("UPPER", {type});
    return rt::Value();
  }
  const std::string& text = type.text();
  switch (text.empty() ? '\0' : rt::UpperCased(text.substr(0, 1))[0]) {
    case 'C':
      return "";
    case 'N':
      return 0;
    case 'D':
      return rt::Date();
    case 'L':
      return false;
    default:
      return rt::Value();
  }
}

// The variables that loading assigns, found by their names once and kept
// while no named variable is created or released, as then each name still
// names the same variable.
class FieldVariables {
 public:
  struct Slot {
    std::string name;
    rt::Value* variable = nullptr;
    // The variable is KV_VARS or KV_SYSMEM: assigning it may free what a
    // load reads.
    bool holds_state = false;
  };

  // The visible variable `name` (a new public one when none exists), kept
  // as the variable of the field at `position`. The slot is good until the
  // next call.
  const Slot& Of(size_t position, const std::string& name) {
    if (version_ != rt::VariablesVersion()) {
      slots_.clear();
      version_ = rt::VariablesVersion();
    }
    if (const Slot* slot = Kept(position, name)) return *slot;
    rt::Value& variable = rt::CreatePublic(name);
    // A public variable made for a name that had none hides no other: the
    // kept ones stay good.
    version_ = rt::VariablesVersion();
    if (slots_.size() < position) slots_.resize(position);
    const bool holds_state =
        &variable == &StateVar(var::kVars) || &variable == &StateVar(var::kSysmem);
    return slots_[position - 1] = {name, &variable, holds_state};
  }

  // The slot kept for the field at `position` named `name`, as Of would
  // give it without looking anything up; nullptr when there is none.
  const Slot* Kept(size_t position, const std::string& name) const {
    if (version_ != rt::VariablesVersion() || position > slots_.size()) return nullptr;
    const Slot& slot = slots_[position - 1];
    return slot.variable != nullptr && slot.name == name ? &slot : nullptr;
  }

 private:
  std::vector<Slot> slots_;
  uint64_t version_ = 0;
};

FieldVariables& LoadedVariables() {
  static FieldVariables variables;
  return variables;
}

// Assigns the field variables from descriptor `first` on, reading the
// record's values and the descriptors in place: assigning a variable runs
// no code. A field named KV_VARS or KV_SYSMEM replaces that variable, and
// with it maybe the last hold on what is read; the rest is then read from
// copies.
void LoadFields(const rt::Value& values, const rt::Value& descriptors, size_t first) {
  FieldVariables& variables = LoadedVariables();
  for (size_t i = first; i <= descriptors.Len(); ++i) {
    if (!HasPosition(values, i, rt::kSubArrayRead)) return;
    const rt::Value& name = descriptors.At(i).At(field_descriptor::kName);
    if (!name.is_text()) {
      rt::RaiseVariableNameError(name);
      continue;
    }
    const FieldVariables::Slot& slot = variables.Of(i, name.text());
    if (slot.holds_state) {
      const rt::Value held_values = values;
      const rt::Value held_descriptors = descriptors;
      *slot.variable = held_values.At(i);
      LoadFields(held_values, held_descriptors, i + 1);
      return;
    }
    *slot.variable = values.At(i);
  }
}

// KV_LR without its result.
void LoadCurrentRecord() {
  const rt::Value& rows = StateVar(var::kVars);
  const rt::Value& sysmem = StateVar(var::kSysmem);
  const size_t row = CurrentRow(rows, sysmem);
  if (row != 0) LoadFields(rows.At(row).At(electron_row::kValue), sysmem.At(sysmem::kVdfFields), 1);
}

// KV_GOTONR without its result.
void MoveOn() {
  rt::Value& cursor = Sysmem(sysmem::kVdfRecordCursor);
  const double number = cursor.number();
  if (number != Count()) cursor = number + 1;
}

// --- Searching ---

// The search condition, parsed once for the whole search.
class Condition {
 public:
  explicit Condition(const rt::Value& text) : text_(text) {
    if (text.is_text()) expression_ = rt::Compile(text.text());
    if (expression_ == nullptr) return;
    plain_ = rt::IsPlainCondition(*expression_);
    pure_ = plain_ || rt::PureCondition(*expression_).pure();
  }

  // Evaluates the condition over the variables as they now stand.
  bool Holds() const {
    if (expression_ == nullptr) {
      return IsLogicalTrue(rt::RaiseArgumentError("&", {text_}));
    }
    const rt::Value result = rt::Evaluate(*expression_);
    if (result.is_logical()) return result.logical();
    if (result.is_empty()) return false;
    return IsLogicalTrue(rt::RaiseArgumentError("search condition", {text_, result}));
  }

  // The parsed condition when it has no side effects
  // (runtime/pure_condition.h), so that quick passes may test it; else
  // nullptr.
  const rt::Expression* pure() const { return pure_ ? expression_.get() : nullptr; }
  // True when it is also plain (runtime/plain_condition.h).
  bool plain() const { return plain_; }

 private:
  rt::Value text_;
  std::shared_ptr<rt::Expression> expression_;
  bool plain_ = false;
  bool pure_ = false;
};

// Where a condition finds each variable it names during quick passes: a
// field's variable in the record at that position, any other in the
// variable itself.
struct Operand {
  size_t position = 0;  // the field's position; 0 for another variable
  const rt::Value* variable = nullptr;
};

// The variables of the open file's fields, in descriptor order, as the last
// load found them; false (nothing filled) when a load would look a variable
// up, meet a name that is no text, or could free what it reads.
bool KeptFieldVariables(const rt::Value& descriptors, std::vector<const rt::Value*>* variables) {
  const rt::Value::ArrayData* list = descriptors.ElementsIfArray();
  if (list == nullptr) return false;
  for (size_t i = 1; i <= list->size(); ++i) {
    const rt::Value::ArrayData* descriptor = (*list)[i - 1].ElementsIfArray();
    if (descriptor == nullptr || descriptor->size() < field_descriptor::kName) return false;
    const rt::Value& name = (*descriptor)[field_descriptor::kName - 1];
    if (!name.is_text()) return false;
    const FieldVariables::Slot* slot = LoadedVariables().Kept(i, name.text());
    if (slot == nullptr || slot->holds_state) return false;
    variables->push_back(slot->variable);
  }
  return true;
}

// Binds each name of `condition` for quick passes; false when a name finds
// no variable (evaluating would raise).
bool BindOperands(const rt::Expression& condition, const std::vector<const rt::Value*>& fields,
                  std::vector<Operand>* operands) {
  for (const std::string& name : condition.names) {
    const rt::Value* variable = rt::FindVariable(name);
    if (variable == nullptr) return false;
    Operand operand{0, variable};
    // Loading assigns the fields in order: the last of a variable's wins.
    for (size_t i = fields.size(); i > 0 && operand.position == 0; --i) {
      if (fields[i - 1] == variable) operand.position = i;
    }
    operands->push_back(operand);
  }
  return true;
}

// The record values (cell 8 of the row) at KV_VARS row `row`, when they
// have a value for each of `fields` fields; else nullptr.
const rt::Value* WholeRecord(const rt::Value::ArrayData& table, size_t row, size_t fields) {
  const rt::Value::ArrayData* cells = table[row - 1].ElementsIfArray();
  if (cells == nullptr || cells->size() < electron_row::kValue) return nullptr;
  const rt::Value& values = (*cells)[electron_row::kValue - 1];
  const rt::Value::ArrayData* elements = values.ElementsIfArray();
  return elements != nullptr && elements->size() >= fields ? &values : nullptr;
}

// Runs the search's passes from *pass on with a condition without side
// effects (plain when `plain`), for as long as each pass runs no code: the
// condition reads the fields where the record holds them, and as nothing
// else can see the field variables meanwhile, only the record the passes
// end on is loaded. True when the search is over (a match, or the passes
// ran out). False, *pass and the cursor on the next pass, when that pass
// could raise an error (a record that does not load whole, a condition
// that would raise or give no logical) or the state does not allow quick
// passes: the ordinary pass then takes it, with everything as the passes
// before it would have left it.
bool QuickPasses(const rt::Expression& condition, bool plain, double* pass) {
  const rt::Value& rows = StateVar(var::kVars);
  const rt::Value& sysmem = StateVar(var::kSysmem);
  const rt::Value::ArrayData* cells = sysmem.ElementsIfArray();
  if (cells == nullptr || cells->size() < sysmem::kSearchResult) return false;
  const rt::Value& count_cell = (*cells)[sysmem::kVdfRecordCount - 1];
  if (!count_cell.is_number() || !(*cells)[sysmem::kVdfRecordCursor - 1].is_number()) return false;
  const size_t first = CursorRecord(sysmem);
  if (first == 0) return false;
  const double count = count_cell.number();
  const rt::Value& descriptors = (*cells)[sysmem::kVdfFields - 1];
  std::vector<const rt::Value*> fields;
  std::vector<Operand> operands;
  if (!KeptFieldVariables(descriptors, &fields) || !BindOperands(condition, fields, &operands)) {
    return false;
  }
  // Bound here: code run by an ordinary pass may have changed the procedures.
  std::optional<rt::PureCondition> pure;
  if (!plain) {
    pure.emplace(condition);
    if (!pure->pure()) return false;
  }
  RecordPositions& positions = Positions();
  const std::vector<size_t>* records = positions.CurrentRows(rows, DataIds(sysmem));
  if (records == nullptr) return false;
  const rt::Value::ArrayData& table = rows.Elements();
  std::vector<const rt::Value*> values(operands.size());
  for (size_t i = 0; i < operands.size(); ++i) values[i] = operands[i].variable;
  const rt::Value* tested = nullptr;  // the record of the last quick pass
  size_t number = first;
  std::optional<bool> holds;
  for (; *pass <= count && number <= records->size(); ++*pass) {
    positions.FetchAhead(rows, number);
    const rt::Value* record = WholeRecord(table, (*records)[number - 1], fields.size());
    if (record == nullptr) break;
    const rt::Value::ArrayData& elements = record->Elements();
    for (size_t i = 0; i < operands.size(); ++i) {
      if (operands[i].position != 0) values[i] = &elements[operands[i].position - 1];
    }
    holds = plain ? rt::PlainConditionHolds(condition, values.data()) : pure->Holds(values.data());
    if (!holds) break;
    tested = record;
    if (*holds) break;
    if (static_cast<double>(number) != count) ++number;
  }
  if (tested == nullptr) return false;
  LoadFields(*tested, descriptors, 1);
  const bool matched = holds == std::optional<bool>(true);
  if (matched) Sysmem(sysmem::kSearchResult) = true;
  Sysmem(sysmem::kVdfRecordCursor) = static_cast<double>(number);
  if (matched) return true;
  if (*pass <= count) return false;
  Sysmem(sysmem::kSearchResult) = false;
  return true;
}

// Tests the records from pass `first` on, as the count stands at each pass:
// load, evaluate, and on a match stop with the cursor there; else on to the
// next record.
void SearchFrom(double first, const rt::Value& condition_text) {
  const Condition condition(condition_text);
  for (double pass = first; pass <= Count(); ++pass) {
    if (condition.pure() != nullptr && QuickPasses(*condition.pure(), condition.plain(), &pass)) {
      return;
    }
    LoadCurrentRecord();
    if (condition.Holds()) {
      Sysmem(sysmem::kSearchResult) = true;
      return;
    }
    MoveOn();
  }
  Sysmem(sysmem::kSearchResult) = false;
}

}  // namespace

rt::Value KV_NVDF(const rt::Value& file, const rt::Value& details_atom,
                  const rt::Value& details_shell, const rt::Value& details_subshell,
                  const rt::Value& data_atom, const rt::Value& data_shell,
                  const rt::Value& data_subshell) {
  AppendRow(var::kVirtualFiles, {file, details_atom, details_shell, details_subshell, data_atom,
                                 data_shell, data_subshell});
  if (!TraceOn()) return rt::Value();
  auto names = [](const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell) {
    return rt::Value(Joined(atom, " ") + Joined(shell, " ") + Joined(subshell, ""));
  };
  const rt::Value details = names(details_atom, details_shell, details_subshell);
  const rt::Value data = names(data_atom, data_shell, data_subshell);
  ShowTrace(" Creating New Virtual Data File...", {{"     File Name :", file, Field::kText},
                                                   {"     Details in :", details, Field::kText},
                                                   {"     Data in :", data, Field::kText}});
  return rt::Value();
}

rt::Value KV_OVDF(const rt::Value& name) {
  if (rt::ValuesEqual(Sysmem(sysmem::kVdfName), name, rt::Equality::kPrefix)) return rt::Value();
  AppendRow(var::kAreas, {Sysmem(sysmem::kAreaNumber), name});
  Sysmem(sysmem::kVdfName) = name;
  const rt::Value registry = StateVar(var::kVirtualFiles);
  const size_t found =
      FindNamed(registry, vdf_row::kFileName, name, kPrefixAsStored, Pick::kLast, kAnyServer);
  const rt::Value row = found == 0 ? rt::Value() : registry.At(found);
  auto registered = [&row](int cell) { return row.is_empty() ? rt::Value() : row.At(cell); };
  SubshellIds ids;  // none before the first lookup
  LookUpInto(registered(vdf_row::kDataAtom), registered(vdf_row::kDataShell),
             registered(vdf_row::kDataSubshell), sysmem::kVdfDataAtom, &ids);
  LookUpInto(registered(vdf_row::kDetailsAtom), registered(vdf_row::kDetailsShell),
             registered(vdf_row::kDetailsSubshell), sysmem::kVdfDetailsAtom, &ids);
  AppendDescriptors(ids);
  Sysmem(sysmem::kVdfRecordCursor) = 0;
  const rt::Value count = Positions().Count(StateVar(var::kVars), DataIds(StateVar(var::kSysmem)));
  Sysmem(sysmem::kVdfRecordCount) = count;
  if (TraceOn()) ShowOpenTrace(name);
  return rt::Value();
}

rt::Value KV_CVDF() {
  Sysmem(sysmem::kVdfName) = "";
  Sysmem(sysmem::kAreaNumber) = 0;
  Sysmem(sysmem::kVdfFields) = rt::Value::NewArray();
  return rt::Value();
}

rt::Value KV_GAVDFNAME() { return Sysmem(sysmem::kVdfName); }

rt::Value KV_GAANUM() { return Sysmem(sysmem::kAreaNumber); }

rt::Value KV_SAREA(const rt::Value& number) {
  Sysmem(sysmem::kAreaNumber) = number;
  return rt::Value();
}

rt::Value KV_ADDNR() {
  const rt::Value id = NextId(server_row::kElectronCounter);
  const double count = Count() + 1;
  Sysmem(sysmem::kVdfRecordCount) = count;
  Sysmem(sysmem::kVdfRecordCursor) = count;
  const rt::Value descriptors = Sysmem(sysmem::kVdfFields);
  const rt::Value values = rt::Value::NewArray();
  for (size_t i = 1; i <= descriptors.Len(); ++i) {
    values.Append(BlankValue(descriptors.At(i).At(field_descriptor::kType)));
  }
  AppendRow(var::kVars, {StateVar(var::kActiveServer), Sysmem(sysmem::kVdfDataAtom),
                         Sysmem(sysmem::kVdfDataShell), Sysmem(sysmem::kVdfDataSubshell), id,
                         electron_row::kTypeDataBlock, "DATA_BLOCK", values});
  return rt::Value();
}

rt::Value KV_DELTR() {
  const rt::Value& sysmem = StateVar(var::kSysmem);
  const size_t number = CursorRecord(sysmem);
  if (Positions().RemoveRecord(StateVar(var::kVars), DataIds(sysmem), number) == 0) {
    return rt::Value();
  }
  Sysmem(sysmem::kVdfRecordCursor) = static_cast<double>(number - 1);
  Sysmem(sysmem::kVdfRecordCount) = Count() - 1;
  return rt::Value();
}

rt::Value KV_GOTOFR() {
  if (Count() != 0) Sysmem(sysmem::kVdfRecordCursor) = 1;
  return rt::Value();
}

rt::Value KV_GOTOLR() {
  Sysmem(sysmem::kVdfRecordCursor) = Sysmem(sysmem::kVdfRecordCount);
  return rt::Value();
}

rt::Value KV_GOTONR() {
  MoveOn();
  return rt::Value();
}

rt::Value KV_GOTOPR() {
  const double cursor = Cursor();
  if (cursor > 1) Sysmem(sysmem::kVdfRecordCursor) = cursor - 1;
  return rt::Value();
}

rt::Value KV_GRN() { return Sysmem(sysmem::kVdfRecordCursor); }

rt::Value KV_GRC() { return Sysmem(sysmem::kVdfRecordCount); }

rt::Value KV_LR() {
  LoadCurrentRecord();
  return rt::Value();
}

rt::Value KV_UR() {
  const rt::Value rows = StateVar(var::kVars);
  const size_t row = CurrentRow(rows, StateVar(var::kSysmem));
  if (row == 0) return rt::Value();
  const rt::Value values = rows.At(row).At(electron_row::kValue);
  const rt::Value descriptors = Sysmem(sysmem::kVdfFields);
  bool stored = false;
  for (size_t i = 1; i <= descriptors.Len(); ++i) {
    if (!HasPosition(values, i, rt::kSubArrayAssign)) break;
    // Left as it was when its variable is missing: the error says so.
    if (const rt::Value* variable =
            rt::FindVariableByName(descriptors.At(i).At(field_descriptor::kName))) {
      values.Set(i, *variable);
      stored = true;
    }
  }
  if (stored) Positions().NoteValueChange(rows);
  return rt::Value();
}

rt::Value KV_SEARABOUT(const rt::Value& condition) {
  Sysmem(sysmem::kSearchCondition) = condition;
  KV_GOTOFR();
  if (Count() < 1) {
    Sysmem(sysmem::kSearchResult) = false;
    return rt::Value();
  }
  SearchFrom(1, condition);
  return rt::Value();
}

rt::Value KV_SEAROTHER() {
  const double count = Count();
  if (Cursor() == count || count < 1) {
    Sysmem(sysmem::kSearchResult) = false;
    return rt::Value();
  }
  const rt::Value condition = Sysmem(sysmem::kSearchCondition);
  KV_GOTONR();
  SearchFrom(Cursor(), condition);
  return rt::Value();
}

rt::Value KV_TAR() { return Sysmem(sysmem::kSearchResult); }

}  // namespace kv
