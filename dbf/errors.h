// The table engine's errors: one row per kind, each raised through the run
// time's error hook (runtime/error.h) with its general code, subcode and
// default-allowed flag. The raising operation uses the hook's answer.
#ifndef ORBENTA_DBF_ERRORS_H_
#define ORBENTA_DBF_ERRORS_H_

#include <cstdint>
#include <string_view>

#include "runtime/error.h"
#include "runtime/value.h"

namespace dbf {

// The subsystem named in the engine's error records.
inline constexpr std::string_view kSubsystem = "DBF";

// Subcodes. Do not change: the error log shows them.
inline constexpr int kSubOpen = 1001;
inline constexpr int kSubRead = 1010;
inline constexpr int kSubWrite = 1011;
inline constexpr int kSubCorruption = 1012;
inline constexpr int kSubDataType = 1020;
inline constexpr int kSubUnlocked = 1022;
inline constexpr int kSubAppendLock = 1024;
inline constexpr int kSubNoTable = 1035;

enum class Fault {
  kOpen,        // the file cannot be opened (missing, held exclusively)
  kCorruption,  // the header or the field descriptors cannot be read as a table
  kAppendLock,  // the lock of a new record was refused
  kUnlocked,    // a write on a record that no lock of this work area covers
  kDataType,    // a value of the wrong type for the field
  kRead,        // reading the file failed
  kWrite,       // writing the file failed
  kNoTable,     // the selected work area holds no table
};

// Raises `fault` for `file_name` (may be empty). `detail` completes the
// description (what exactly went wrong); `operation` names what was being
// done (a field name, "append"); `os_code` is the Windows-numbered code of
// the failed system call, 0 when none.
rt::Value Raise(Fault fault, std::string_view file_name, std::string_view operation,
                std::string_view detail = {}, uint32_t os_code = 0);

// A field that the table does not have: the run time's undefined-variable
// error, as for any other name that does not resolve.
rt::Value RaiseNoField(std::string_view file_name, std::string_view field_name);

}  // namespace dbf

#endif  // ORBENTA_DBF_ERRORS_H_
