// Makes the error module's public procedures known by name, for call texts
// and for the window kit, which reaches the module only that way.
#ifndef ORBENTA_ERRORS_PROCEDURES_H_
#define ORBENTA_ERRORS_PROCEDURES_H_

namespace errors {

// Registers ERRORSYS, SHOWERROR, _SETERRORLOGFILE, the HTML_ writers and the
// KV_ES step-map functions in the run time's procedure table. At start-up,
// in module order.
void RegisterErrorProcedures();

}  // namespace errors

#endif  // ORBENTA_ERRORS_PROCEDURES_H_
