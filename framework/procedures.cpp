#include "framework/procedures.h"

#include "framework/circuit_verbs.h"
#include "framework/class_specs.h"
#include "framework/classes.h"
#include "framework/counters.h"
#include "framework/dotted_walk.h"
#include "framework/idle.h"
#include "framework/link_verbs.h"
#include "framework/matter_verbs.h"
#include "framework/registry.h"
#include "framework/selection.h"
#include "framework/servers.h"
#include "framework/state.h"
#include "framework/vessel_verbs.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

template <rt::Value (*kFunction)()>
rt::Value NoArguments(rt::Args) {
  return kFunction();
}

template <rt::Value (*kFunction)(const rt::Value&)>
rt::Value OneArgument(rt::Args args) {
  return kFunction(args[0]);
}

template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&)>
rt::Value TwoArguments(rt::Args args) {
  return kFunction(args[0], args[1]);
}

template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&)>
rt::Value ThreeArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2]);
}

template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&,
                                 const rt::Value&)>
rt::Value FourArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2], args[3]);
}

}  // namespace

void RegisterFrameworkProcedures() {
  const struct {
    const char* name;
    rt::Procedure procedure;
  } kProcedures[] = {
      {"KV_ON", NoArguments<KV_ON>},
      {"KV_NEWSERVER", ThreeArguments<KV_NEWSERVER>},
      {"KV_AC", NoArguments<KV_AC>},
      {"KV_SC", NoArguments<KV_SC>},
      {"KV_SSC", NoArguments<KV_SSC>},
      {"KV_EC", NoArguments<KV_EC>},
      {"KV_VC", NoArguments<KV_VC>},
      {"KV_RC", NoArguments<KV_RC>},
      {"KV_CC", NoArguments<KV_CC>},
      {"KV_BC", NoArguments<KV_BC>},
      {"KV_RESC", NoArguments<KV_RESC>},
      {"KV_VETOSC", NoArguments<KV_VETOSC>},
      {"KV_CHC", NoArguments<KV_CHC>},
      {"KV_CONC", NoArguments<KV_CONC>},
      {"KV_NEWR", TwoArguments<KV_NEWR>},
      {"KV_GRFUNC", OneArgument<KV_GRFUNC>},
      {"KV_CALLR", OneArgument<KV_CALLR>},
      {"KV_ADDRES", OneArgument<KV_ADDRES>},
      {"KV_DOEVENTS", NoArguments<KV_DOEVENTS>},
      {"KV_SLEEPT", OneArgument<KV_SLEEPT>},
      {"KV_NEWATOM", OneArgument<KV_NEWATOM>},
      {"KV_NEWSHELL", OneArgument<KV_NEWSHELL>},
      {"KV_NEWSUBSHELL", OneArgument<KV_NEWSUBSHELL>},
      {"KV_NEWVAR", KV_NEWVAR},
      {"KV_NEWVESSEL", OneArgument<KV_NEWVESSEL>},
      {"KV_NEWREACTION", OneArgument<KV_NEWREACTION>},
      {"KV_NEWRITEM", TwoArguments<KV_NEWRITEM>},
      {"KV_NEWCIRCUIT", OneArgument<KV_NEWCIRCUIT>},
      {"KV_MRESIS", OneArgument<KV_MRESIS>},
      {"KV_MSWITCH", OneArgument<KV_MSWITCH>},
      {"KV_NEWBRANCH", OneArgument<KV_NEWBRANCH>},
      {"KV_BPATO", OneArgument<KV_BPATO>},
      {"KV_BSWITCH", OneArgument<KV_BSWITCH>},
      {"KV_NRESIS", OneArgument<KV_NRESIS>},
      {"KV_NEWVETO", OneArgument<KV_NEWVETO>},
      {"KV_VTYPE", OneArgument<KV_VTYPE>},
      {"KV_NEWCHANNEL", OneArgument<KV_NEWCHANNEL>},
      {"KV_CHTYPE", OneArgument<KV_CHTYPE>},
      {"KV_NEWCONNECTION", OneArgument<KV_NEWCONNECTION>},
      {"KV_CONTYPE", OneArgument<KV_CONTYPE>},
      {"KV_CONSET", TwoArguments<KV_CONSET>},
      {"KV_CONSERVER", OneArgument<KV_CONSERVER>},
      {"KV_SELECT", TwoArguments<KV_SELECT>},
      {"KV_GAAN", NoArguments<KV_GAAN>},
      {"KV_GASN", NoArguments<KV_GASN>},
      {"KV_GASSN", NoArguments<KV_GASSN>},
      // Classes and objects.
      {"KV_NCLASS", FourArguments<KV_NCLASS>},
      {"KV_NOBJECT", TwoArguments<KV_NOBJECT>},
      {"KV_WITHOBJ", OneArgument<KV_WITHOBJ>},
      {"KV_EWITHOBJECT", NoArguments<KV_EWITHOBJECT>},
      {"KV_DELCLASS", OneArgument<KV_DELCLASS>},
      {"KV_DELOBJECT", OneArgument<KV_DELOBJECT>},
      {"KV_OOP2", OneArgument<KV_OOP2>},
      {"KV_OOP1", TwoArguments<KV_OOP1>},
      {"KV_HOOP1", TwoArguments<KV_HOOP1>},
      {"KV_HOOP2", OneArgument<KV_HOOP2>},
      {"KV_HOOP3", OneArgument<KV_HOOP3>},
      {"KV_CASMETHOD", NoArguments<KV_CASMETHOD>},
  };
  for (const auto& entry : kProcedures) rt::RegisterProcedure(entry.name, entry.procedure);
}

}  // namespace kv
