/*
 * Turns engine faults into run-time error records and raises them through the run time, returning
 * the hook's answer to the caller. Raise takes each fault's codes, default-allowed flag and
 * description from a table. RaiseNoField reuses the run time's undefined-variable error, so a
 * missing field reports like any other unknown name.
 */
#include "dbf/errors.h"

#include <string>

namespace dbf {
namespace {

struct Row {
  int gen_code;
  int sub_code;
  bool can_default;
  const char* description;
};

// ORDER Fault
constexpr Row kRows[] = {
    {rt::kGenOpen, kSubOpen, true, "Open error"},
    {rt::kGenCorruption, kSubCorruption, true, "Corruption detected"},
    {rt::kGenAppendLock, kSubAppendLock, true, "Append lock failed"},
    {rt::kGenUnlocked, kSubUnlocked, false, "Record not locked"},
    {rt::kGenDataType, kSubDataType, false, "Data type error"},
    {rt::kGenRead, kSubRead, false, "Read error"},
    {rt::kGenWrite, kSubWrite, false, "Write error"},
    {rt::kGenNoTable, kSubNoTable, false, "Work area not in use"},
};

}  // namespace

rt::Value Raise(Fault fault, std::string_view file_name, std::string_view operation,
                std::string_view detail, uint32_t os_code) {
  // Because this indexes by the enum's value, kRows must keep Fault's declaration order; a row out
  // of place would give a fault another fault's codes.
  const Row& row = kRows[static_cast<size_t>(fault)];
  rt::Error error;
  error.subsystem = kSubsystem;
  error.gen_code = row.gen_code;
  error.sub_code = row.sub_code;
  error.os_code = os_code;
  error.severity = rt::kSeverityError;
  std::string description = row.description;
  // A detail of "x" turns "Open error" into "Open error (x)".
  if (!detail.empty()) description += " (" + std::string(detail) + ")";
  error.description = description;
  error.operation = operation;
  error.file_name = file_name;
  error.can_default = row.can_default;
  return rt::RaiseError(error);
}

rt::Value RaiseNoField(std::string_view file_name, std::string_view field_name) {
  rt::Error error = rt::BaseError(rt::kGenNoVariable, rt::kSubUndefinedVariable,
                                  "Variable does not exist", field_name);
  error.args.push_back(rt::Value(file_name));
  return rt::RaiseError(error);
}

}  // namespace dbf
