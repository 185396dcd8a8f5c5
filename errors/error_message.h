// The one-line message of an error record.
#ifndef ORBENTA_ERRORS_ERROR_MESSAGE_H_
#define ORBENTA_ERRORS_ERROR_MESSAGE_H_

#include <string>

#include "runtime/error.h"

namespace errors {

// "Error" (severity above 1) or "Warning", " ", the subsystem or "???",
// "/" and the subcode or "/???", then "  " and the description when there
// is one, then ": " and the file name, or else the operation, when not
// blank. Example: "Error BASE/1132  Bound error: array access".
std::string ERRORMESSAGE(const rt::Error& error);

}  // namespace errors

#endif  // ORBENTA_ERRORS_ERROR_MESSAGE_H_
