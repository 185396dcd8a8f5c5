/*
 * Registers the launcher's eight public procedures by name, MAIN first, so that the start-up runs
 * MAIN as the start procedure.
 */
#include "launcher/procedures.h"
#include "runtime/procedures.h"

namespace launcher {

void RegisterLauncherProcedures() {
  // ORDER: MAIN first, as the start procedure.
  rt::RegisterProcedure("MAIN", MAIN);
  // The rest follow in any order; only the first position matters.
  rt::RegisterProcedure("STARTSERVER", STARTSERVER);
  rt::RegisterProcedure("WIN32EVENTS", WIN32EVENTS);
  rt::RegisterProcedure("R5139381072_1", R5139381072_1);
  rt::RegisterProcedure("CLOSE", CLOSE);
  rt::RegisterProcedure("BOOK1", BOOK1);
  rt::RegisterProcedure("BOOK2", BOOK2);
  rt::RegisterProcedure("PDF", PDF);
}

}  // namespace launcher
