#include "errors/error_message.h"

#include "runtime/compare.h"

namespace errors {

namespace {

bool IsFilledText(const rt::Value& value) { return value.is_text() && !rt::IsBlank(value.text()); }

}  // namespace

std::string ERRORMESSAGE(const rt::Error& error) {
  std::string message = error.severity > rt::kSeverityWarning ? "Error" : "Warning";
  message += ' ';
  message += error.subsystem.is_text() ? error.subsystem.text() : "???";
  message += '/';
  message += error.sub_code.is_number() ? rt::NumberText(error.sub_code.number()) : "???";
  if (error.description.is_text()) message += "  " + error.description.text();
  // The file name wins over the operation; a blank name, such as " \t", falls through to the
  // operation.
  if (IsFilledText(error.file_name)) {
    message += ": " + error.file_name.text();
  } else if (IsFilledText(error.operation)) {
    message += ": " + error.operation.text();
  }
  return message;
}

}  // namespace errors
