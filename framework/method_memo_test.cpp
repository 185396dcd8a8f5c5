#include "framework/method_memo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/classes.h"
#include "framework/dotted_walk.h"
#include "framework/layout.h"
#include "framework/name_match.h"
#include "framework/registry.h"
#include "framework/rows.h"
#include "framework/table_watch.h"
#include "framework/testing/class_fixture.h"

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
// attributes renamed in place, attributes assigned, rows appended by a second holder of the
// object table, and the active server switched between calls:
// a one-step call, made twice so that the second may be the remembered one,
// does what the same call through a middle part that names nothing (which
// is never remembered) does.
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
  Define();
  for (int step = 0; step < 800; ++step) {
    switch (pick(14)) {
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
        const size_t row = 1 + pick(res.Len());
        res.At(row).Set(resistance_row::kName, pick(2) == 0 ? "INITC" : "INITX");
        NoteChanged(var::kRes);
        break;
      }
      case 6:  // the attribute that BASE declares, assigned
        if (FindNamed(Var(var::kObjects), object_row::kName, rt::Value("O1"), kExactTrimmedUpper,
                      Pick::kFirst, &Var(var::kActiveServer)) != 0) {
          KV_OOP1("O1." + Cell(var::kVars, 1, electron_row::kName).text(), step);
        }
        break;
      case 8:  // and renamed in place, and told
        Var(var::kVars).At(1).Set(electron_row::kName, pick(2) == 0 ? "INITB" : "INITC");
        NoteChanged(var::kVars);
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
      case 10:
        if (pick(40) == 0) Define();
        break;
      default:
        break;
    }
    for (const char* object : kObjects) {
      if (FindNamed(Var(var::kObjects), object_row::kName, rt::Value(object), kExactTrimmedUpper,
                    Pick::kFirst, &Var(var::kActiveServer)) == 0) {
        continue;  // the walk would end the program
      }
      const std::string method = any(kMethods);
      const std::string text = std::string(object) + "." + method;
      Outcome(text);
      const std::string remembered = Outcome(text);
      const std::string walked = Outcome(std::string(object) + ".NOSUCH." + method);
      ASSERT_EQ(remembered, walked) << "step " << step << " text " << text;
    }
  }
}

}  // namespace
}  // namespace kv
