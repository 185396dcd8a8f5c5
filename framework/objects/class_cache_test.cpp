#include "framework/objects/class_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/table_watch.h"
#include "framework/testing/class_fixture.h"
#include "runtime/compare.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// The walk as the dotted texts define it, written over the tables with
// nothing of the code it checks. Names compare trimmed (leading blanks,
// tabs, carriage returns and line feeds, trailing blanks) and upper-cased
// (a to z); a name that is not a text raises the argument error through
// its accessor and compares as the hook's answer. Servers and ids compare
// by the run time's equality.
namespace walk {

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \t\r\n"));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TrimmedUpper(const rt::Value& name) { return Upper(Trimmed(name.text())); }

bool BeginsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// `name` equals `wanted`, both trimmed and upper-cased; the stored name is
// read first.
bool SameName(const rt::Value& name, const rt::Value& wanted) {
  const std::string stored = TrimmedUpper(name);
  return stored == TrimmedUpper(wanted);
}

// The framework's variable `name`, found by its text.
const rt::Value& Table(const VarName& name) { return rt::Variable(name.text()); }

// The cell of a row of the table `name`.
rt::Value CellOf(const VarName& name, size_t row, int cell) { return Table(name).At(row).At(cell); }

bool OfActiveServer(const rt::Value& row) {
  return rt::ValuesEqual(row.At(1), Table(var::kActiveServer), rt::Equality::kExact);
}

bool HasIds(const rt::Value& row, const std::vector<std::pair<int, rt::Value>>& ids) {
  for (const auto& [cell, id] : ids) {
    if (!rt::ValuesEqual(row.At(cell), id, rt::Equality::kExact)) return false;
  }
  return true;
}

// The text split at every `separator`, empty parts kept.
rt::Value Parts(const rt::Value& text, char separator) {
  rt::Value parts = rt::Value::NewArray();
  std::string part;
  for (char c : text.text()) {
    if (c == separator) {
      parts.Append(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.Append(part);
  return parts;
}

// One level of a spec: the first row of the active server in `table` with
// `ids` whose name begins with part `part` (trimmed when `trim`, always
// upper-cased). A spec without that part raises the bound error at the
// first row that would compare it, and the level is not found: 0.
size_t Level(const VarName& table, const std::vector<std::pair<int, rt::Value>>& ids, int name_cell,
             const rt::Value& parts, size_t part, bool trim) {
  const rt::Value rows = Table(table);
  for (size_t number = 1; number <= rows.Len(); ++number) {
    const rt::Value& row = rows.At(number);
    if (!OfActiveServer(row) || !HasIds(row, ids)) continue;
    if (part > parts.Len()) {
      parts.At(part);  // raises the bound error
      return 0;
    }
    std::string name = Upper(row.At(name_cell).text());
    std::string wanted = Upper(parts.At(part).text());
    if (trim) {
      name = Trimmed(name);
      wanted = Trimmed(wanted);
    }
    if (BeginsWith(name, wanted)) return number;
  }
  return 0;
}

// The names in `name_cell` of the active server's rows of `table` that
// have `ids`, and the type 1 in `type_cell` unless it is 0.
rt::Value Names(const VarName& table, const std::vector<std::pair<int, rt::Value>>& ids,
                int name_cell, int type_cell) {
  rt::Value names = rt::Value::NewArray();
  for (const rt::Value& row : Table(table).Elements()) {
    if (!OfActiveServer(row) || !HasIds(row, ids)) continue;
    if (type_cell != 0 && !rt::ValuesEqual(row.At(type_cell), 1, rt::Equality::kExact)) continue;
    names.Append(row.At(name_cell));
  }
  return names;
}

// The variable electrons of the subshell "atom:shell:subshell".
rt::Value AttributeNames(const rt::Value& spec) {
  const rt::Value parts = Parts(spec, ':');
  const size_t atom = Level(var::kAtoms, {}, atom_row::kName, parts, 1, true);
  if (atom == 0) return rt::Value::NewArray();
  const rt::Value atom_id = CellOf(var::kAtoms, atom, atom_row::kAtomId);
  const size_t shell =
      Level(var::kShells, {{shell_row::kAtomId, atom_id}}, shell_row::kName, parts, 2, true);
  if (shell == 0) return rt::Value::NewArray();
  const rt::Value shell_id = CellOf(var::kShells, shell, shell_row::kShellId);
  const size_t subshell =
      Level(var::kSubshells, {{subshell_row::kAtomId, atom_id}, {subshell_row::kShellId, shell_id}},
            subshell_row::kName, parts, 3, true);
  if (subshell == 0) return rt::Value::NewArray();
  const rt::Value subshell_id = CellOf(var::kSubshells, subshell, subshell_row::kSubshellId);
  return Names(var::kVars,
               {{electron_row::kAtomId, atom_id},
                {electron_row::kShellId, shell_id},
                {electron_row::kSubshellId, subshell_id}},
               electron_row::kName, electron_row::kType);
}

// The resistances of the branch "circuit\branch".
rt::Value MethodNames(const rt::Value& spec) {
  const rt::Value parts = Parts(spec, '\\');
  const size_t circuit = Level(var::kCircuits, {}, circuit_row::kName, parts, 1, false);
  if (circuit == 0) return rt::Value::NewArray();
  const rt::Value circuit_id = CellOf(var::kCircuits, circuit, circuit_row::kCircuitId);
  const size_t branch = Level(var::kBranches, {{branch_row::kCircuitId, circuit_id}},
                              branch_row::kName, parts, 2, false);
  if (branch == 0) return rt::Value::NewArray();
  const rt::Value branch_id = CellOf(var::kBranches, branch, branch_row::kBranchId);
  return Names(var::kRes,
               {{resistance_row::kCircuitId, circuit_id}, {resistance_row::kBranchId, branch_id}},
               resistance_row::kName, 0);
}

// The chain of the active server's class `class_id`: its first row of that
// id, then pass after pass over the class table while a parent name is
// sought, each pass taking every row whose name is the one sought and
// seeking that row's parent from there on. A pass that takes nothing ends
// the walk; so does a row taken twice (the walk would go round for ever).
// Then the attribute names of every link, then the method names.
ChainResult Chain(const rt::Value& class_id, bool with_methods) {
  const rt::Value classes = Table(var::kClasses);
  std::vector<size_t> taken;
  for (size_t number = 1; number <= classes.Len() && taken.empty(); ++number) {
    const rt::Value& row = classes.At(number);
    if (OfActiveServer(row) &&
        rt::ValuesEqual(row.At(class_row::kClassId), class_id, rt::Equality::kExact)) {
      taken.push_back(number);
    }
  }
  if (taken.empty()) return {ChainOutcome::kNoClass, {}, nullptr};
  rt::Value sought = classes.At(taken.front()).At(class_row::kParentName);
  while (!rt::IsEmpty(sought)) {
    bool took = false;
    for (size_t number = 1; number <= classes.Len(); ++number) {
      const rt::Value& row = classes.At(number);
      if (!OfActiveServer(row) || !SameName(row.At(class_row::kName), sought)) continue;
      if (std::find(taken.begin(), taken.end(), number) != taken.end()) {
        return {ChainOutcome::kParentLoop, sought, nullptr};
      }
      taken.push_back(number);
      sought = row.At(class_row::kParentName);
      took = true;
    }
    if (!took) return {ChainOutcome::kParentNotFound, sought, nullptr};
  }
  std::vector<ChainLink> links;
  for (size_t number : taken) {
    const rt::Value& row = classes.At(number);
    links.push_back({row.At(class_row::kAttributeSpec), row.At(class_row::kMethodSpec), {}, {}});
  }
  for (ChainLink& link : links) {
    link.attributes = rt::IsEmpty(link.attribute_spec) ? rt::Value::NewArray()
                                                       : AttributeNames(link.attribute_spec);
  }
  for (ChainLink& link : links) {
    if (with_methods) {
      link.methods =
          rt::IsEmpty(link.method_spec) ? rt::Value::NewArray() : MethodNames(link.method_spec);
    }
  }
  return {ChainOutcome::kFound, {}, std::make_shared<ChainMembers>(std::move(links))};
}

}  // namespace walk

std::string Described(const ChainResult& chain, bool with_methods) {
  std::string described = std::to_string(static_cast<int>(chain.outcome)) + Literal(chain.sought);
  if (chain.members == nullptr) return described;
  for (const ChainLink& link : chain.members->links()) {
    described += " [" + Literal(link.attribute_spec) + " " + Literal(link.method_spec) + " " +
                 Literal(link.attributes);
    if (with_methods) described += " " + Literal(link.methods);
    described += "]";
  }
  return described;
}

class ClassCacheTest : public ClassTest {
 protected:
  // The general codes and subcodes of the errors raised so far, and forgets them.
  std::string TakeErrors() {
    std::string codes;
    for (const rt::Error& error : hook_.errors()) {
      codes += std::to_string(error.gen_code) + "/" + Literal(error.sub_code) + " ";
    }
    hook_.clear();
    return codes;
  }
};

// Random definitions, removals and changes in place (told, or made through
// a second holder of the table without telling) over a few subshells and
// branches that specs name, with rows that raise errors mixed in: after
// each step every chain the cache gives, and every error raised while
// giving it, is what the walk written from its definition gives and raises.
TEST_F(ClassCacheTest, AgreesWithThePlainWalkOverRandomDefinitions) {
  const char* const kClassNames[] = {"A", "B", "C", "a ", "AB", " c"};
  const char* const kParents[] = {"", "", "", "A", "B", "C", "ab", "NONE", " b "};
  const char* const kAttributeSpecs[] = {"DATA:L:S", "data:loc:sub", "D:L:S2", "DATA:LOCAL:S",
                                         "",         "NONE:L:S",     "DATA",   "DATA:LOCAL"};
  const char* const kMethodSpecs[] = {"C1\\B1", "C\\B", "c1\\b2", "SYS\\B", "", "C1", " C1\\B1"};
  const char* const kNames[] = {"DATA", "LOCAL", "L", "SUB", "S", "S2", "D", "C1", "SYS"};
  const char* const kMembers[] = {"NAME", "name ", "DATA", "M", "INIT", "X"};
  std::mt19937 random(20260611);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto any = [&](const auto& list) { return rt::Value(list[pick(std::size(list))]); };
  auto id = [&](size_t most) { return rt::Value(static_cast<double>(1 + pick(most))); };
  auto server = [] { return Var(var::kActiveServer); };
  double next_class_id = 1;
  // Atoms DATA and D, their shells and subshells, circuits C1, C and SYS
  // with their branches, in both servers.
  auto base = [&] {
    Reset();
    next_class_id = 1;
    Run("KV_NEWSERVER('Server2', 'Slave', '000')");
    for (const rt::Value& s : {rt::Value(1), rt::Value(2)}) {
      AppendRow(var::kAtoms, {s, 1, "DATA"});
      AppendRow(var::kAtoms, {s, 2, "D"});
      AppendRow(var::kShells, {s, 1, 1, "L"});
      AppendRow(var::kShells, {s, 1, 2, "LOCAL"});
      AppendRow(var::kShells, {s, 2, 3, "L"});
      AppendRow(var::kSubshells, {s, 1, 1, 1, "S"});
      AppendRow(var::kSubshells, {s, 1, 1, 2, "SUB"});
      AppendRow(var::kSubshells, {s, 1, 2, 3, "S"});
      AppendRow(var::kSubshells, {s, 2, 3, 4, "S2"});
      AppendRow(var::kCircuits, {s, 1, "C1", "", "OFF"});
      AppendRow(var::kCircuits, {s, 2, "C", "", "OFF"});
      AppendRow(var::kCircuits, {s, 3, "SYS", "", "OFF"});
      AppendRow(var::kBranches, {s, 1, 1, "B1", 0, "OFF"});
      AppendRow(var::kBranches, {s, 1, 2, "B2", 0, "OFF"});
      AppendRow(var::kBranches, {s, 2, 3, "B", 0, "OFF"});
      AppendRow(var::kBranches, {s, 3, 4, "B", 0, "OFF"});
    }
  };
  // A row of `table` removed, or cell `cell` of one set to `value`; told,
  // or not told and through another variable holding the table.
  auto change = [&](const VarName& table, int cell, const rt::Value& value) {
    const rt::Value holder = Var(table);
    if (holder.Len() == 0) return;
    const size_t row = 1 + pick(holder.Len());
    switch (pick(5)) {
      case 0:
        holder.Delete(row);
        break;
      case 1:  // a copy of the row with the cell changed in its place
        holder.Set(row, rt::Value::ArrayOf(holder.At(row).Elements()));
        holder.At(row).Set(cell, value);
        break;
      default:
        holder.At(row).Set(cell, value);
        break;
    }
    if (pick(4) == 0) NoteChanged(table);
  };

  base();
  for (int step = 0; step < 1500; ++step) {
    // Classes change seldom, so that kept chains see the other tables change.
    switch (pick(20)) {
      case 0:
        AppendRow(var::kClasses, {server(), next_class_id++, any(kClassNames), any(kParents),
                                  any(kAttributeSpecs), any(kMethodSpecs)});
        break;
      case 1:
        if (pick(3) == 0) Run("KV_DELCLASS('" + any(kClassNames).text() + "')");
        break;
      case 2:
      case 3:
      case 4:
        AppendRow(var::kVars,
                  {server(), id(2), id(3), id(4), 0, pick(4) == 0 ? 2 : 1, any(kMembers), 0});
        break;
      case 5:
        change(var::kVars, electron_row::kType, id(2));
        break;
      case 6:
        change(var::kVars, electron_row::kSubshellId, id(4));
        break;
      case 7:
        change(var::kVars, electron_row::kName, any(kMembers));
        break;
      case 8:
      case 9:
      case 10:
        AppendRow(var::kRes, {server(), id(3), id(4), 0, any(kMembers)});
        break;
      case 11:
        change(var::kRes, resistance_row::kBranchId, id(4));
        break;
      case 12:
        change(var::kRes, resistance_row::kName, any(kMembers));
        break;
      case 13:
        switch (pick(5)) {
          case 0:
            AppendRow(var::kAtoms, {server(), id(2), any(kNames)});
            break;
          case 1:
            AppendRow(var::kShells, {server(), id(2), id(3), any(kNames)});
            break;
          case 2:
            AppendRow(var::kSubshells, {server(), id(2), id(3), id(4), any(kNames)});
            break;
          case 3:
            AppendRow(var::kCircuits, {server(), id(3), any(kNames), "", "OFF"});
            break;
          default:
            change(var::kBranches, branch_row::kName, any(kNames));
            break;
        }
        break;
      case 14:
        Var(var::kActiveServer) = id(2);
        break;
      case 15:  // names and cells the cache cannot key
        switch (pick(6)) {
          case 0:
            AppendRow(var::kClasses, {1, next_class_id++, 7, "A", "DATA:L:S", ""});
            break;
          case 1:
            AppendRow(var::kClasses, {"1", 1, "A", "", "", ""});
            break;
          case 2:
            AppendRow(var::kVars, {1, 1, 1, 1, 0, 1, 5, 0});
            break;
          case 3:
            AppendRow(var::kRes, {1, 1, 1, 0, 5});
            break;
          default:
            break;
        }
        break;
      case 16:
        if (pick(15) == 0) base();
        break;
      default:
        break;
    }
    hook_.clear();
    for (double class_id = 0; class_id <= next_class_id; ++class_id) {
      for (bool with_methods : {false, true}) {
        const std::string cached = Described(CachedChain(class_id, with_methods), with_methods);
        const std::string cached_errors = TakeErrors();
        const std::string plain = Described(walk::Chain(class_id, with_methods), with_methods);
        const std::string plain_errors = TakeErrors();
        const std::string again = Described(CachedChain(class_id, with_methods), with_methods);
        ASSERT_EQ(cached, plain) << "step " << step << " class " << class_id;
        ASSERT_EQ(again, plain) << "step " << step << " class " << class_id;
        ASSERT_EQ(cached_errors, plain_errors) << "step " << step << " class " << class_id;
        ASSERT_EQ(TakeErrors(), plain_errors) << "step " << step << " class " << class_id;
      }
    }
  }
}

// The walk over a chain's declared names, in chain order.
bool WalkIsAttribute(const ChainMembers& members, std::string_view part) {
  for (const ChainLink& link : members.links()) {
    for (const rt::Value& name : link.attributes.Elements()) {
      if (walk::SameName(name, rt::Value(part))) return true;
    }
  }
  return false;
}

bool WalkBeginsWithAttribute(const ChainMembers& members, std::string_view part) {
  const std::string wanted = walk::TrimmedUpper(rt::Value(part));
  for (const ChainLink& link : members.links()) {
    for (const rt::Value& name : link.attributes.Elements()) {
      if (walk::BeginsWith(wanted, walk::TrimmedUpper(name))) return true;
    }
  }
  return false;
}

const rt::Value* WalkMethodSpecOf(const ChainMembers& members, std::string_view method,
                                  int ordinal) {
  for (const ChainLink& link : members.links()) {
    for (const rt::Value& name : link.methods.Elements()) {
      if (walk::SameName(name, rt::Value(method)) && --ordinal == 0) return &link.method_spec;
    }
  }
  return nullptr;
}

// The index of a chain's names answers as the walk over them, and a name
// that is not a text makes every question walk, raising the argument error.
TEST_F(ClassCacheTest, TheMemberIndexAnswersAsTheWalkOverTheNames) {
  const char* const kWords[] = {"",      " ",      "N",      "NA", "NAME", "name", " Name ",
                                "NAMES", "\tNAME", "NAME\t", "X",  "XY",   "x y"};
  std::mt19937 random(7);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    Reset();
    // KID (attributes in subshell 1, methods in branch 1), child of MOM
    // (subshell 2, branch 2).
    for (int subshell = 1; subshell <= 2; ++subshell) {
      for (size_t count = pick(4); count > 0; --count) {
        AppendRow(var::kVars, {1, 0, 0, subshell, 0, 1, kWords[pick(std::size(kWords))], 0});
      }
      for (size_t count = pick(4); count > 0; --count) {
        AppendRow(var::kRes, {1, 0, subshell, 0, kWords[pick(std::size(kWords))]});
      }
    }
    AppendRow(var::kAtoms, {1, 0, "A"});
    AppendRow(var::kShells, {1, 0, 0, "S"});
    AppendRow(var::kSubshells, {1, 0, 0, 1, "ONE"});
    AppendRow(var::kSubshells, {1, 0, 0, 2, "TWO"});
    AppendRow(var::kCircuits, {1, 0, "C", "", "OFF"});
    AppendRow(var::kBranches, {1, 0, 1, "ONE", 0, "OFF"});
    AppendRow(var::kBranches, {1, 0, 2, "TWO", 0, "OFF"});
    AppendRow(var::kClasses, {1, 1, "KID", "MOM", "A:S:ONE", "C\\ONE"});
    AppendRow(var::kClasses, {1, 2, "MOM", "", "A:S:TWO", "C\\TWO"});
    const ChainResult chain = CachedChain(1, /*with_methods=*/true);
    ASSERT_EQ(chain.outcome, ChainOutcome::kFound);
    const ChainMembers& members = *chain.members;
    for (const char* word : kWords) {
      ASSERT_EQ(members.IsAttribute(word), WalkIsAttribute(members, word)) << word;
      ASSERT_EQ(members.BeginsWithAttribute(word), WalkBeginsWithAttribute(members, word)) << word;
      for (int ordinal : {1, 2}) {
        ASSERT_EQ(members.MethodSpecOf(word, ordinal), WalkMethodSpecOf(members, word, ordinal))
            << word << " " << ordinal;
      }
    }
  }
  ASSERT_TRUE(hook_.errors().empty());

  // A method named 5: the questions walk the names.
  AppendRow(var::kRes, {1, 0, 2, 0, 5});
  const ChainResult chain = CachedChain(1, /*with_methods=*/true);
  hook_.clear();
  EXPECT_EQ(chain.members->MethodSpecOf("NO SUCH NAME", 1), nullptr);
  EXPECT_EQ(OnlyError(), "1/1100");
}

// Changes that keep a table's length are seen: a class deleted and another
// defined, an attribute electron changed in place.
TEST_F(ClassCacheTest, ChangesThatKeepTheLengthAreSeen) {
  DeclareAttributes("DATA", "L", "S", {"NAME"});
  DeclareMethods("OLD", "B", {{"WHICH", "'old'"}, {"NAME", "'a method'"}});
  DeclareMethods("NEW", "B", {{"WHICH", "'new'"}});
  Run("KV_NCLASS('MOM', , 'DATA:L:S', 'OLD\\B')");
  Run("KV_NCLASS('KID', 'MOM', '', '')");
  Run("KV_NOBJECT('K', 'KID')");
  Run("KV_OOP1('K.NAME', 'a slot')");
  EXPECT_EQ(Literal(Run("KV_OOP2('K.WHICH')")), "'old'");
  EXPECT_EQ(Literal(Run("KV_OOP2('K.NAME')")), "'a slot'");

  const size_t classes = Var(var::kClasses).Len();
  Run("KV_DELCLASS('MOM')");
  Run("KV_DELOBJECT('MOM')");
  Run("KV_NCLASS('MOM', , 'DATA:L:S', 'NEW\\B')");
  ASSERT_EQ(Var(var::kClasses).Len(), classes);
  EXPECT_EQ(Literal(Run("KV_OOP2('K.WHICH')")), "'new'");
  Run("KV_DELCLASS('MOM')");
  Run("KV_DELOBJECT('MOM')");
  Run("KV_NCLASS('MOM', , 'DATA:L:S', 'OLD\\B')");
  EXPECT_EQ(Literal(Run("KV_OOP2('K.NAME')")), "'a slot'");
  // NAME's electron becomes a data block in place: NAME is now the method.
  Cell(var::kVars, 1, electron_row::kType) = electron_row::kTypeDataBlock;
  NoteChanged(var::kVars);
  EXPECT_EQ(Literal(Run("KV_OOP2('K.NAME')")), "'a method'");
  // And back, through a variable holding the row, telling nothing.
  const rt::Value row = Var(var::kVars).At(1);
  row.Set(electron_row::kType, electron_row::kTypeVariable);
  EXPECT_EQ(Literal(Run("KV_OOP2('K.NAME')")), "'a slot'");
  // The method WHICH renamed in place: a method NAME is now declared twice,
  // and the attribute still comes first.
  for (const rt::Value& resistance : Var(var::kRes).Elements()) {
    if (resistance.At(resistance_row::kName).text() == "WHICH") {
      resistance.Set(resistance_row::kName, "NAME");
    }
  }
  for (const rt::Value& object : Var(var::kObjects).Elements()) {
    if (object.At(object_row::kName).text() != "K") continue;
    const rt::Value& kid = object.At(object_row::kClassId);
    EXPECT_EQ(Described(CachedChain(kid, true), true), Described(walk::Chain(kid, true), true));
    EXPECT_NE(Described(CachedChain(kid, true), true).find("{'NAME','NAME'}"), std::string::npos);
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
