#include "framework/objects/method_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/table_watch.h"
#include "framework/objects/class_cache.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_walk.h"
#include "framework/testing/class_fixture.h"
#include "framework/testing/untold_changes.h"

namespace kv {
namespace {

class MethodMemoTest : public ClassTest {
 protected:
  // Classes BASE (attribute INITB, methods INITC, INITD), K1 (methods INIT,
  // INITB) and K2 (methods INITB, INITC), both children of BASE, in server
  // 1; server 2 empty. Every method notes its name.
  static void Define() {
    Reset();
    Run("KV_NEWSERVER('Server2', 'Slave', '000')");
    Var(var::kActiveServer) = 1;
    DeclareAttributes("DATA", "L", "S", {"INITB"});
    DeclareMethods("MB", "B", {{"INITC", "NOTE('base-initc')"}, {"INITD", "NOTE('base-initd')"}});
    DeclareMethods("MC1", "B", {{"INIT", "NOTE('k1-init')"}, {"INITB", "NOTE('k1-initb')"}});
    DeclareMethods("MC2", "B", {{"INITB", "NOTE('k2-initb')"}, {"INITC", "NOTE('k2-initc')"}});
    KV_NCLASS("BASE", rt::Value(), "DATA:L:S", "MB\\B");
    KV_NCLASS("K1", "BASE", "", "MC1\\B");
    KV_NCLASS("K2", "BASE", "", "MC2\\B");
  }

  // KV_OOP2(text) and everything it shows: its result, the notes of the
  // methods it ran, cells 37 and 38 of the active server and the errors
  // raised.
  std::string Outcome(const std::string& text) {
    Notes().clear();
    hook_.clear();
    const rt::Value result = KV_OOP2(text);
    std::string outcome = Literal(result) + " |";
    for (const std::string& note : Notes()) outcome += " " + note;
    const rt::Value& row = ActiveServerRow();
    outcome += " | " + Literal(row.At(server_row::kRunningAsMethod)) + " " +
               Literal(row.At(server_row::kMethodObjectName)) + " |";
    for (const rt::Error& error : hook_.errors()) outcome += " " + std::to_string(error.gen_code);
    return outcome;
  }
};

// Objects made and removed, classes removed and made again, methods and
// attributes renamed in place, attributes assigned, rows appended by a
// second holder of the object table, rows of every table the walk reads
// and the slots of objects changed in place through a second holder
// telling nothing, tables put aside while calls are made and put back, and
// the active server switched between calls: one-step calls of every object
// in turn, made in three rounds (a call is kept once its text has missed
// before) so that those of the third may be remembered, each do what the
// same call through THIS, naming the object as the method object (which is
// never remembered), does.
TEST_F(MethodMemoTest, RememberedCallsDoWhatTheWalkDoes) {
  const char* const kObjects[] = {"O1", "O2", "O3", " o1"};
  const char* const kClasses[] = {"K1", "K2", "BASE"};
  const char* const kMethods[] = {"INIT()",   "INITB()", "INITC()", "INITD(1)",
                                  "initc ()", "INITB",   "INITC"};
  std::mt19937 random(20261218);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto any = [&](const auto& list) { return std::string(list[pick(std::size(list))]); };
  // Server 2 has no classes: making objects or classes there ends the
  // program.
  auto in_server1 = [] { return Var(var::kActiveServer).number() == 1; };
  // The name of the first electron; empty when the row has none.
  auto first_electron_name = []() -> std::string {
    const rt::Value& electrons = Var(var::kVars);
    if (electrons.Len() == 0) return "";
    const rt::Value& row = electrons.At(1);
    if (!row.is_array() || row.Len() < electron_row::kName) return "";
    const rt::Value& name = row.At(electron_row::kName);
    return name.is_text() ? name.text() : "";
  };
  // The chain of object O1 declares `attribute`, so that assigning it does
  // not end the program.
  auto assignable_on_o1 = [](const std::string& attribute) {
    const size_t number = FindNamed(Var(var::kObjects), object_row::kName, rt::Value("O1"),
                                    kExactTrimmedUpper, Pick::kFirst, &Var(var::kActiveServer));
    if (number == 0 || attribute.empty()) return false;
    const rt::Value& object = Var(var::kObjects).At(number);
    if (!object.is_array() || object.Len() < object_row::kClassId) return false;
    const ChainResult chain = CachedChain(object.At(object_row::kClassId), false);
    return chain.outcome == ChainOutcome::kFound && chain.members->BeginsWithAttribute(attribute);
  };
  // The changes below keep the walk from ending the program: BASE keeps
  // its name and no parent names a class that is not there.
  auto untold_object_change = [&] {
    const rt::Value holder = Var(var::kObjects);
    const size_t number = 1 + pick(std::max<size_t>(holder.Len(), 1));
    switch (pick(5)) {
      case 0:
        testing::ChangeRowUntold(holder, number, object_row::kServer,
                                 static_cast<double>(1 + pick(2)),
                                 pick(testing::kUntoldRowChanges));
        break;
      case 1:
        testing::ChangeRowUntold(holder, number, object_row::kName, any(kObjects),
                                 pick(testing::kUntoldRowChanges));
        break;
      case 2:
        testing::ChangeRowUntold(holder, number, object_row::kClassName, any(kClasses),
                                 pick(testing::kUntoldRowChanges));
        break;
      case 3:
        testing::ChangeRowUntold(holder, number, object_row::kClassId,
                                 static_cast<double>(1 + pick(4)),
                                 pick(testing::kUntoldRowChanges));
        break;
      default:
        testing::ChangeRowUntold(
            holder, number, object_row::kAttributes,
            pick(2) == 0 ? rt::Value::NewArray()
                         : rt::Value::ArrayOf({rt::Value::ArrayOf({"INITB", "N", 50, 1})}),
            pick(testing::kUntoldRowChanges));
        break;
    }
  };
  // A slot of an object's attributes added, renamed or otherwise changed.
  auto untold_slot_change = [&](int step) {
    const rt::Value& objects = Var(var::kObjects);
    if (objects.Len() == 0) return;
    const rt::Value& row = objects.At(1 + pick(objects.Len()));
    if (!row.is_array() || row.Len() < object_row::kAttributes) return;
    const rt::Value slots = row.At(object_row::kAttributes);
    if (!slots.is_array()) return;
    const char* const slot_name = pick(2) == 0 ? "INITB" : "INITC";
    if (slots.Len() == 0 || pick(3) == 0) {
      slots.Append(rt::Value::ArrayOf({slot_name, "N", 50, step}));
    } else {
      testing::ChangeRowUntold(slots, 1 + pick(slots.Len()), attribute_slot::kName, slot_name,
                               pick(testing::kUntoldRowChanges));
    }
  };
  // A class's specs, id, or (not BASE's) its name or parent, set or
  // written in place, or its row replaced by a changed copy.
  auto untold_class_change = [&] {
    const char* const kMethodSpecs[] = {"MC1\\B", "MC2\\B", "MB\\B", "MX\\B"};
    const char* const kAttributeSpecs[] = {"DATA:L:S", ""};
    const rt::Value holder = Var(var::kClasses);
    if (holder.Len() == 0) return;
    const size_t number = 1 + pick(holder.Len());
    const rt::Value& row = holder.At(number);
    const bool base = row.is_array() && row.Len() >= class_row::kName &&
                      row.At(class_row::kName).is_text() &&
                      row.At(class_row::kName).text() == "BASE";
    const size_t how = pick(3);  // no row made shorter: its parent would go
    switch (pick(base ? 3 : 5)) {
      case 0:
        testing::ChangeRowUntold(holder, number, class_row::kMethodSpec, any(kMethodSpecs), how);
        break;
      case 1:
        testing::ChangeRowUntold(holder, number, class_row::kAttributeSpec, any(kAttributeSpecs),
                                 how);
        break;
      case 2:
        testing::ChangeRowUntold(holder, number, class_row::kClassId,
                                 static_cast<double>(1 + pick(4)), how);
        break;
      case 3:
        testing::ChangeRowUntold(holder, number, class_row::kName, any(kClasses), how);
        break;
      default:
        testing::ChangeRowUntold(holder, number, class_row::kParentName, pick(2) == 0 ? "BASE" : "",
                                 how);
        break;
    }
  };
  // A name of a circuit, branch, resistance or electron changed in any way.
  auto untold_matter_or_code_change = [&](const VarName& table) {
    const rt::Value holder = Var(table);
    if (holder.Len() == 0) return;
    size_t cell = resistance_row::kName;
    rt::Value name = pick(2) == 0 ? "INITC" : "INITX";
    if (&table == &var::kCircuits) {
      cell = circuit_row::kName;
      name = pick(2) == 0 ? "MC1" : "MX";
    } else if (&table == &var::kBranches) {
      cell = branch_row::kName;
      name = pick(2) == 0 ? "B" : "BX";
    } else if (&table == &var::kVars) {
      cell = electron_row::kName;
      name = pick(2) == 0 ? "INITB" : "INITC";
    }
    testing::ChangeRowUntold(holder, 1 + pick(holder.Len()), cell, name,
                             pick(testing::kUntoldRowChanges));
  };
  const VarName* const kMatterAndCode[] = {&var::kRes, &var::kCircuits, &var::kBranches,
                                           &var::kVars};
  const VarName* const kTablesPutAside[] = {&var::kClasses, &var::kRes, &var::kCircuits,
                                            &var::kBranches, &var::kVars};
  for (int step = 0; step < 1500; ++step) {
    // Afresh now and then, as the changes below soon leave few calls that
    // can be remembered.
    if (step % 30 == 0) Define();
    switch (pick(24)) {
      case 0:
      case 1:
        if (const std::string class_name = any(kClasses);
            in_server1() && FindNamed(Var(var::kClasses), class_row::kName, rt::Value(class_name),
                                      kPrefixTrimmed, Pick::kFirst, &Var(var::kActiveServer))) {
          KV_NOBJECT(any(kObjects), class_name);
        }
        break;
      case 2:
        KV_DELOBJECT(any(kObjects));
        break;
      case 3:
        if (pick(4) == 0) KV_DELCLASS("K2");
        break;
      case 4:
        if (in_server1() && pick(4) == 0) KV_NCLASS("K2", "BASE", "", "MC2\\B");
        break;
      case 5: {  // a method's resistance renamed in place, and told
        const rt::Value& res = Var(var::kRes);
        if (res.Len() == 0) break;
        const size_t row = 1 + pick(res.Len());
        res.At(row).Set(resistance_row::kName, pick(2) == 0 ? "INITC" : "INITX");
        NoteChanged(var::kRes);
        break;
      }
      case 6:  // the attribute that BASE declares, assigned
        if (const std::string attribute = first_electron_name(); assignable_on_o1(attribute)) {
          KV_OOP1("O1." + attribute, step);
        }
        break;
      case 8:  // and renamed in place, and told
        if (!first_electron_name().empty()) {
          Var(var::kVars).At(1).Set(electron_row::kName, pick(2) == 0 ? "INITB" : "INITC");
          NoteChanged(var::kVars);
        }
        break;
      case 7: {  // another holder of the object table appends
        const rt::Value holder = Var(var::kObjects);
        holder.Append(rt::Value::ArrayOf(
            {Var(var::kActiveServer), 99, any(kObjects), "K2", 3, rt::Value::NewArray()}));
        break;
      }
      case 9:
        Var(var::kActiveServer) = static_cast<double>(1 + pick(2));
        break;
      case 11:
      case 12:
        untold_object_change();
        break;
      case 13:
        untold_slot_change(step);
        break;
      case 14:
        untold_class_change();
        break;
      case 15:
      case 16:
        untold_matter_or_code_change(*kMatterAndCode[pick(std::size(kMatterAndCode))]);
        break;
      case 17: {  // a table put aside while calls are made, changed, and put back
        const VarName& table = *kTablesPutAside[pick(std::size(kTablesPutAside))];
        const rt::Value aside = Var(table);
        Var(table) = rt::Value::NewArray();
        for (const char* object : kObjects) {
          if (FindNamed(Var(var::kObjects), object_row::kName, rt::Value(object),
                        kExactTrimmedUpper, Pick::kFirst, &Var(var::kActiveServer)) != 0) {
            const std::string text = std::string(object) + "." + any(kMethods);
            Outcome(text);
            Outcome(text);
          }
        }
        Var(table) = aside;
        if (&table == &var::kClasses) {
          untold_class_change();
        } else {
          untold_matter_or_code_change(table);
        }
        break;
      }
      default:
        break;
    }
    std::vector<std::pair<std::string, std::string>> calls;  // object and method
    for (const char* object : kObjects) {
      if (FindNamed(Var(var::kObjects), object_row::kName, rt::Value(object), kExactTrimmedUpper,
                    Pick::kFirst, &Var(var::kActiveServer)) != 0) {  // else the walk would quit
        calls.emplace_back(object, any(kMethods));
      }
    }
    // Each call begins with the object as the method object, which THIS
    // names.
    const auto from_object = [&](const std::string& object, const std::string& call) {
      ActiveServerRow().Set(server_row::kMethodObjectName, object);
      return Outcome(call);
    };
    for (int round = 1; round <= 3; ++round) {
      for (const auto& [object, method] : calls) {
        const std::string text = object + "." + method;
        const std::string remembered = from_object(object, text);
        if (round < 3) continue;
        const std::string walked = from_object(object, "THIS." + method);
        ASSERT_EQ(remembered, walked) << "step " << step << " text " << text;
      }
    }
  }
}

// The number of the first row of `rows` whose cell `name_cell` is `name`
// in server 1.
size_t NumberNamed(const rt::Value& rows, int name_cell, const char* name) {
  const rt::Value server(1);
  return FindNamed(rows, name_cell, rt::Value(name), kExactTrimmedUpper, Pick::kFirst, &server);
}

// That row of `table`, through a second holder of the table's array.
rt::Value RowNamed(const VarName& table, int name_cell, const char* name) {
  const rt::Value holder = StateVar(table);
  return holder.At(NumberNamed(holder, name_cell, name));
}

// Replaces the row `row` of `table` by a copy with cell `cell` set to
// `value`, through a second holder.
void ReplaceByChangedCopy(const VarName& table, const rt::Value& row, int cell,
                          const rt::Value& value) {
  const rt::Value holder = StateVar(table);
  for (size_t number = 1; number <= holder.Len(); ++number) {
    if (!holder.At(number).SameReference(row)) continue;
    const rt::Value copy = rt::Value::ArrayOf(row.Elements());
    copy.Set(static_cast<size_t>(cell), value);
    holder.Set(number, copy);
    return;
  }
}

// A call remembered, then one change, told to nothing, of a row or table
// that the call rests on: the next call does what the walk does now, which
// is not what it did before.
TEST_F(MethodMemoTest, RememberedCallsSeeRowsChangedInPlace) {
  const struct {
    const char* what;
    void (*change)();
    const char* method;
  } kCases[] = {
      {"the object's class id set",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").Set(object_row::kClassId, 3); },
       "INIT()"},
      {"the object's class id written through MutableAt",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").MutableAt(object_row::kClassId) = 3; },
       "INIT()"},
      {"the object's row replaced by a copy of another class",
       [] {
         ReplaceByChangedCopy(var::kObjects, RowNamed(var::kObjects, object_row::kName, "O1"),
                              object_row::kClassId, 3);
       },
       "INIT()"},
      {"the object renamed: the next row of its name is found",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").Set(object_row::kName, "OX"); },
       "INIT()"},
      {"the object moved to server 2",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").Set(object_row::kServer, 2); },
       "INIT()"},
      {"the object's row cut short",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").Resize(object_row::kClassName); },
       "INIT()"},
      {"a cell of the object's row deleted",
       [] { RowNamed(var::kObjects, object_row::kName, "O1").Delete(object_row::kClassName); },
       "INIT()"},
      {"the object's row replaced by its own attribute list",
       [] {
         const rt::Value holder = StateVar(var::kObjects);
         const size_t number = NumberNamed(holder, object_row::kName, "O1");
         holder.Set(number, holder.At(number).At(object_row::kAttributes));
       },
       "INIT()"},
      {"the objects put aside, changed and put back",
       [] {
         const rt::Value aside = StateVar(var::kObjects);
         StateVar(var::kObjects) = rt::Value::NewArray();
         aside.At(NumberNamed(aside, object_row::kName, "O1")).Set(object_row::kClassId, 3);
         StateVar(var::kObjects) = aside;
       },
       "INIT()"},
      {"the class's method spec set",
       [] {
         RowNamed(var::kClasses, class_row::kName, "K1").Set(class_row::kMethodSpec, "MC2\\B");
       },
       "INIT()"},
      {"the class's row replaced by a copy with another id",
       [] {
         ReplaceByChangedCopy(var::kClasses, RowNamed(var::kClasses, class_row::kName, "K1"),
                              class_row::kClassId, 99);
       },
       "INIT()"},
      {"the classes put aside while called, changed and put back",
       [] {
         const rt::Value aside = StateVar(var::kClasses);
         StateVar(var::kClasses) = rt::Value::NewArray();
         for (int call = 0; call < 3; ++call) KV_OOP2("O1.INIT()");
         aside.At(NumberNamed(aside, class_row::kName, "K1")).Set(class_row::kMethodSpec, "MC2\\B");
         StateVar(var::kClasses) = aside;
       },
       "INIT()"},
      {"the method's resistance renamed",
       [] {
         RowNamed(var::kRes, resistance_row::kName, "INIT").Set(resistance_row::kName, "INITX");
       },
       "INIT()"},
      {"the method's call text changed through a second holder",
       [] {
         RowNamed(var::kResistances, code_row::kAddress, "Circuits\\MC1\\B\\INIT")
             .Set(code_row::kCallText, "NOTE('changed')");
       },
       "INIT()"},
      {"the method's registration readdressed",
       [] {
         RowNamed(var::kResistances, code_row::kAddress, "Circuits\\MC1\\B\\INIT")
             .Set(code_row::kAddress, "Elsewhere");
       },
       "INIT()"},
      {"the method's circuit renamed",
       [] { RowNamed(var::kCircuits, circuit_row::kName, "MC1").Set(circuit_row::kName, "MX"); },
       "INIT()"},
      {"the resistances put aside while called, changed and put back",
       [] {
         const rt::Value aside = StateVar(var::kRes);
         StateVar(var::kRes) = rt::Value::NewArray();
         for (int call = 0; call < 3; ++call) KV_OOP2("O1.INIT()");
         aside.At(NumberNamed(aside, resistance_row::kName, "INIT"))
             .MutableAt(resistance_row::kName) = "INITX";
         StateVar(var::kRes) = aside;
       },
       "INIT()"},
      {"an electron renamed to a method that the object has a slot of",
       [] {
         RowNamed(var::kObjects, object_row::kName, "O1")
             .At(object_row::kAttributes)
             .Append(rt::Value::ArrayOf({"INITD", "N", 50, 7}));
         RowNamed(var::kVars, electron_row::kName, "INITB").Set(electron_row::kName, "INITD");
       },
       "INITD"},
      {"an electron's server spoilt while the object has no slots: its error comes each call",
       [] { RowNamed(var::kVars, electron_row::kName, "INITB").Set(electron_row::kServer, "1"); },
       "INIT()"},
      {"an electron's row replaced by a copy of another name",
       [] {
         RowNamed(var::kObjects, object_row::kName, "O1")
             .At(object_row::kAttributes)
             .Append(rt::Value::ArrayOf({"INITD", "N", 50, 7}));
         ReplaceByChangedCopy(var::kVars, RowNamed(var::kVars, electron_row::kName, "INITB"),
                              electron_row::kName, "INITD");
       },
       "INITD"},
  };
  for (const auto& c : kCases) {
    Define();
    KV_NOBJECT("O1", "K1");
    // Found in place of O1 once its row no longer names it.
    AppendRow(var::kObjects, {1, 99, "O1", "K2", 3, rt::Value::NewArray()});
    const std::string text = std::string("O1.") + c.method;
    const auto from_o1 = [&](const std::string& call) {
      ActiveServerRow().Set(server_row::kMethodObjectName, "O1");
      return Outcome(call);
    };
    from_o1(text);
    from_o1(text);
    const std::string before = from_o1(text);
    c.change();
    const std::string remembered = from_o1(text);
    const std::string walked = from_o1(std::string("THIS.") + c.method);
    EXPECT_EQ(remembered, walked) << c.what;
    EXPECT_NE(walked, before) << c.what;
  }
}

// Whether FORGETTING() makes the memo forget.
bool forgetting = false;

// FORGETTING(): when `forgetting`, a second holder of the object table
// appends a row, which makes the memo forget every call; then O2.INITB() is
// called until the memo keeps it.
rt::Value Forgetting(rt::Args) {
  if (forgetting) {
    const rt::Value objects = StateVar(var::kObjects);
    objects.Append(rt::Value::ArrayOf(objects.At(1).Elements()));
  }
  for (int call = 0; call < 3; ++call) KV_OOP2("O2.INITB()");
  return rt::Value();
}

// A remembered method whose code makes the memo forget it and keep others
// finishes as the walk does: cell 38 names its object again after it.
TEST_F(MethodMemoTest, AMethodThatMakesTheMemoForgetItsOwnCallFinishes) {
  Define();
  rt::RegisterProcedure("FORGETTING", Forgetting);
  DeclareMethods("MF", "B", {{"FORGET", "FORGETTING()"}});
  KV_NCLASS("KF", "BASE", "", "MF\\B");
  KV_NOBJECT("O1", "KF");
  KV_NOBJECT("O2", "K1");
  for (int call = 0; call < 6; ++call) {
    forgetting = call >= 3;  // the first calls leave the call remembered
    EXPECT_EQ(Outcome("O1.FORGET()"), "NIL | 'k1-initb' 'k1-initb' 'k1-initb' | .F. 'O1' |")
        << "call " << call;
  }
  forgetting = false;
}

// Between method calls the server table changes in each way code can
// change it, telling nothing: every call, remembered or not, marks the row
// that the active server has now, as seen from inside the method and after
// it, and leaves the row it replaced alone.
TEST_F(MethodMemoTest, MethodCallsMarkTheActiveServersRowAsTheTableIsNow) {
  Define();
  DeclareMethods("MW", "B", {{"WHERE", "NOTE(KV_SERVERS[KV_AS][37], KV_SERVERS[KV_AS][38])"}});
  KV_NCLASS("KW", "BASE", "", "MW\\B");
  KV_NOBJECT("OW", "K1");  // a second object, so that cell 38 changes
  KV_NOBJECT("O", "KW");
  const auto copy_of = [](const rt::Value& row) { return rt::Value::ArrayOf(row.Elements()); };
  const struct {
    const char* name;
    void (*change)();
  } kChanges[] = {
      {"none", [] {}},
      {"row replaced by a copy",
       [] {
         const rt::Value holder = Var(var::kServers);
         holder.Set(1, rt::Value::ArrayOf(holder.At(1).Elements()));
       }},
      {"row replaced through MutableAt",
       [] {
         const rt::Value holder = Var(var::kServers);
         holder.MutableAt(1) = rt::Value::ArrayOf(holder.At(1).Elements());
       }},
      {"table replaced by a copy of its rows",
       [] {
         const rt::Value& old = Var(var::kServers);
         rt::Value rows = rt::Value::NewArray();
         for (const rt::Value& row : old.Elements())
           rows.Append(rt::Value::ArrayOf(row.Elements()));
         Var(var::kServers) = rows;
       }},
      {"rows appended through a second holder",
       [] {
         const rt::Value holder = Var(var::kServers);
         for (int n = 0; n < 40; ++n) holder.Append(rt::Value::ArrayOf(holder.At(2).Elements()));
       }},
      {"rows 1 and 2 swapped",
       [] {
         const rt::Value holder = Var(var::kServers);
         const rt::Value first = holder.At(1);
         holder.Set(1, holder.At(2));
         holder.Set(2, first);
       }},
      {"row grown by a cell",
       [] { Var(var::kServers).At(1).Resize(Var(var::kServers).At(1).Len() + 1); }},
  };
  for (const auto& change : kChanges) {
    for (int call = 0; call < 4; ++call) {
      const rt::Value row_before = ActiveServerRow();
      const rt::Value cells_before = copy_of(row_before);
      if (call == 2) change.change();
      Outcome("OW.INITB()");
      EXPECT_EQ(Outcome("O.WHERE()"), ".T. | .T.,'O' | .F. 'O' |")
          << change.name << ", call " << call;
      if (!ActiveServerRow().SameReference(row_before)) {
        for (const int cell : {server_row::kRunningAsMethod, server_row::kMethodObjectName}) {
          EXPECT_EQ(Literal(row_before.At(cell)), Literal(cells_before.At(cell)))
              << change.name << ", call " << call << ", cell " << cell;
        }
      }
    }
  }
}

// A server row cut short makes each switch write of a method call raise the
// bound error; a handler that replaces the server table then leaves the
// call nothing freed to write to (under ASan, the old row is read after its
// release).
TEST_F(MethodMemoTest, AHandlerReplacingTheServerTableDuringAMethodCallFreesNothingInUse) {
  Define();
  KV_NOBJECT("O1", "K1");
  Var(var::kServers).At(1).Resize(server_row::kRunningAsMethod - 1);
  int errors = 0;
  rt::ErrorHook previous = rt::SetErrorHook([&errors](const rt::Error&) {
    ++errors;
    rt::Value rows = rt::Value::NewArray();
    for (const rt::Value& row : Var(var::kServers).Elements()) {
      rows.Append(rt::Value::ArrayOf(row.Elements()));
    }
    Var(var::kServers) = rows;
    return rt::Value();
  });
  for (int call = 0; call < 3; ++call) KV_OOP2("O1.INITB()");
  rt::SetErrorHook(std::move(previous));
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace kv
