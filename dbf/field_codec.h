// Field bytes to run-time Values and back.
//
//   "C" character  text, full width, trailing blanks kept; takes a text,
//                  cut to the width or padded with blanks
//   "N", "F"       number; blank reads as 0; written right-aligned with the
//                  field's decimals, all "*" when it does not fit
//   "D" date       "YYYYMMDD"; blank reads as the empty date
//   "L" logical    "T", "t", "Y", "y" read as true; written "T" or "F"
//   other types    as "C" (the engine keeps no memo files)
#ifndef ORBENTA_DBF_FIELD_CODEC_H_
#define ORBENTA_DBF_FIELD_CODEC_H_

#include <cstdint>

#include "dbf/layout.h"
#include "runtime/value.h"

namespace dbf {

// The Value of `field` whose bytes start at `bytes`.
rt::Value DecodeField(const Field& field, const uint8_t* bytes);

// Writes `value` into the field's `field.length` bytes at `bytes`. Returns
// false, leaving the bytes as they were, when the value's type does not fit
// the field.
bool EncodeField(const Field& field, const rt::Value& value, uint8_t* bytes);

}  // namespace dbf

#endif  // ORBENTA_DBF_FIELD_CODEC_H_
