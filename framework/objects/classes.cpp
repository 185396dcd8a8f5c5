/*
 * Keeps classes and objects as rows of the active server's class and object tables. KV_NCLASS
 * appends a class row and then makes its class object through KV_NOBJECT. KV_NOBJECT appends the
 * object row and then calls CLASSINIT or INIT as a dotted text through KV_OOP2. The WITH switches
 * and the deletions find rows by trimmed, case-sensitive prefix.
 */
#include "framework/objects/classes.h"

#include <string>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/quit.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/objects/class_lookups.h"
#include "framework/objects/dotted_walk.h"
#include "runtime/error.h"

namespace kv {
namespace {

// The first row of the active server in `table` whose name cell, trimmed,
// begins with `name` trimmed; 0 when none.
size_t FindByPrefix(const VarName& table, int name_cell, const rt::Value& name) {
  return FindNamed(StateVar(table), name_cell, name, kPrefixTrimmed, Pick::kFirst,
                   &StateVar(var::kActiveServer));
}

// Removes row `found` of `table`, unless it is 0.
void Delete(const VarName& table, size_t found) {
  if (found != 0) DeleteRow(table, found);
}

}  // namespace

rt::Value KV_NCLASS(const rt::Value& name, const rt::Value& parent, const rt::Value& attribute_spec,
                    const rt::Value& method_spec) {
  // Only an absent parent becomes ""; any given value is stored unchanged.
  const rt::Value stored_parent = parent.is_empty() ? rt::Value("") : parent;
  const rt::Value id = NextId(server_row::kClassCounter);
  AppendRow(var::kClasses,
            {StateVar(var::kActiveServer), id, name, stored_parent, attribute_spec, method_spec});
  KV_NOBJECT(name, name);
  return rt::Value();
}

rt::Value KV_NOBJECT(const rt::Value& name, const rt::Value& class_name) {
  // The number is drawn before the class lookup, so it is used up even when no class is found.
  const rt::Value number = NextId(server_row::kObjectCounter);
  const size_t found = FindClass(class_name);
  if (found == 0) Quit({"Error : class not found"});
  const rt::Value class_id = StateVar(var::kClasses).At(found).At(class_row::kClassId);
  // Only an absent name becomes OBJ_n, for example OBJ_4 for the fourth object; a name of "" is
  // kept as it is.
  const rt::Value object_name =
      name.is_empty() ? rt::Value("OBJ_" + rt::NumberText(number.number())) : name;
  // The row is stored before the method runs, and the reference uses the local number. So when the
  // INIT of object 3 makes objects 4 and 5, the call still returns {"OBJECT",3}.
  AppendRow(var::kObjects, {StateVar(var::kActiveServer), number, object_name, class_name, class_id,
                            rt::Value::NewArray()});
  if (!object_name.is_text()) {
    rt::RaiseArgumentError("text expected", {object_name});  // no method can be named on it
  } else {
    const bool class_object = NameMatches(object_name, class_name, kExactTrimmedUpper);
    // The dotted text is resolved by name, so an earlier object whose name matches first gets the
    // method instead.
    KV_OOP2(object_name.text() + (class_object ? ".CLASSINIT()" : ".INIT()"));
  }
  return rt::Value::ArrayOf({"OBJECT", number});
}

rt::Value KV_WITHOBJ(const rt::Value& name) {
  SetActiveSwitch(ServerSwitch::kWithObjectName, name);
  const size_t found = FindByPrefix(var::kObjects, object_row::kName, name);
  SetActiveSwitch(
      ServerSwitch::kWithObjectNumber,
      found == 0 ? rt::Value(0) : StateVar(var::kObjects).At(found).At(object_row::kObjectNumber));
  return rt::Value();
}

rt::Value KV_EWITHOBJECT() {
  SetActiveSwitch(ServerSwitch::kWithObjectName, "");
  SetActiveSwitch(ServerSwitch::kWithObjectNumber, 0);
  return rt::Value();
}

rt::Value KV_DELCLASS(const rt::Value& name) {
  Delete(var::kClasses, FindClass(name));
  return rt::Value();
}

rt::Value KV_DELOBJECT(const rt::Value& name) {
  Delete(var::kObjects, FindByPrefix(var::kObjects, object_row::kName, name));
  return rt::Value();
}

rt::Value KV_CASMETHOD() { return ActiveServerRow().At(server_row::kRunningAsMethod); }

}  // namespace kv
