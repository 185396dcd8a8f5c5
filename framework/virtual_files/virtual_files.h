// Virtual data files: record tables that generated programs build on the
// variable store, with a record cursor, loading into named variables and a
// search by a condition text.
//
// A file is registered in KV_VDFSA under its name with two subshells: the
// details subshell, whose variable electrons describe the fields by their
// names (FIELD_TYPE_LENGTH), and the data subshell, whose electrons are the
// records. Record k is the k-th electron of KV_VARS, in row order, whose
// atom, shell and subshell ids equal KV_SYSMEM cells 15 to 17, of any type
// and any server; its value is the list of the record's field values, in
// the order of the field descriptors (cell 9). At most one file is open; its
// state is KV_SYSMEM cells 7 to 19 (framework/core/layout.h names them).
//
// Names: the registry matches file names by prefix (the stored name begins
// with the one asked for), case kept, the LAST matching row; the atoms,
// shells and subshells of every server by the upper-cased prefix, FIRST
// row, nothing trimmed.
//
// Every access finds the current record again, through the positions that
// framework/virtual_files/record_positions.h keeps while KV_VARS and the data ids stay as
// they were: a search costs a few reads per record, however large the
// store. KV_UR tells KV_VARS's watchers that values changed.
//
// Failures raise the run time's errors through the hook and go on with its
// answer (runtime/error.h); none is reported by a result.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_VIRTUAL_FILES_VIRTUAL_FILES_H_
#define ORBENTA_FRAMEWORK_VIRTUAL_FILES_VIRTUAL_FILES_H_

#include "runtime/value.h"

namespace kv {

// Appends the VDF_ROW {file, details atom, shell, subshell, data atom,
// shell, subshell} to KV_VDFSA, values as passed; then the trace display
// " Creating New Virtual Data File..." when KV_VISIBLE is true (a name that
// is not a text then raises the argument error). Returns empty.
rt::Value KV_NVDF(const rt::Value& file, const rt::Value& details_atom,
                  const rt::Value& details_shell, const rt::Value& details_subshell,
                  const rt::Value& data_atom, const rt::Value& data_shell,
                  const rt::Value& data_subshell);

// Opens the file `name`. When the open file's name begins with `name` (an
// empty text always does), nothing happens. Otherwise: appends the AREA_ROW
// {area number, name} to KV_AREAS; cell 7 := name; takes the names of the
// LAST registry row whose file name begins with `name` (none: absent names,
// which raise the argument error as soon as an atom is compared with them);
// looks up the data subshell, then the details subshell, storing each id
// found into its cell (15-17, then 10-12) and leaving the cell of a step
// that finds nothing as it was, the ids carrying over from step to step and
// from the data to the details lookup; appends, without emptying cell 9, one
// FIELD_DESCRIPTOR {field, type, length} per variable electron of the
// details subshell (as the lookup's ids found it), cut from its name: the
// text before the first underscore, the text between the first and the
// second, all the text after the second (FIRST_NAME_C_20 gives FIRST, NAME,
// C_20), a part that the name does not reach keeping the previous
// electron's (absent before the first); cursor := 0, count := the number
// of records; then the trace display " Open Virtual Data File..." when
// KV_VISIBLE is true. Returns empty.
rt::Value KV_OVDF(const rt::Value& name);

// Cell 7 := "", cell 8 := 0, cell 9 := a new empty list; the cursor, the
// count, the ids and the search cells stay. Returns empty.
rt::Value KV_CVDF();

rt::Value KV_GAVDFNAME();                     // cell 7
rt::Value KV_GAANUM();                        // cell 8
rt::Value KV_SAREA(const rt::Value& number);  // cell 8 := number; returns empty

// Appends a blank record as the electron {KV_AS, cell 15, cell 16, cell 17,
// the active server's next electron id, 2, "DATA_BLOCK", values} and makes
// it current: count := count + 1, cursor := count. The values follow the
// descriptors: "" for a type that, upper-cased, begins with "C", 0 for "N",
// the blank date for "D", false for "L", the empty value for any other; a
// type that is not a text raises the argument error and gives the empty
// value. Checks no open file; with no active server the bound error is
// raised. Returns empty.
rt::Value KV_ADDNR();

// With the cursor on record k (nothing for 0 or for a number no record
// has): removes its electron from KV_VARS, cursor := k - 1, count := count
// - 1. No list of row indexes (the electron domain, id lists) is adjusted.
// Returns empty.
rt::Value KV_DELTR();

rt::Value KV_GOTOFR();  // cursor := 1 when the count is not 0
rt::Value KV_GOTOLR();  // cursor := count
rt::Value KV_GOTONR();  // cursor + 1 unless it equals the count
rt::Value KV_GOTOPR();  // cursor - 1 when above 1
rt::Value KV_GRN();     // the cursor
rt::Value KV_GRC();     // the count

// With the cursor on a record, for each descriptor i in order: the visible
// named variable of the field's name (a new public one when none exists)
// := the record's value at position i. A record list without position i
// (or a record value that is no list) raises the bound error for i and
// ends the load; a field name that is not a text raises the argument error
// and its field is left out. Returns empty.
rt::Value KV_LR();

// With the cursor on a record, for each descriptor i in order: the record's
// value at position i := the value of the named variable of the field's
// name; the list is changed in place. A missing position raises the bound
// error and ends the store; a missing variable raises the undefined-variable
// error and its position is left as it was. Returns empty.
rt::Value KV_UR();

// Cell 19 := condition; cursor := 1 (KV_GOTOFR); then the search: for each
// record from the cursor on while the pass is within the count (read again
// at every pass), KV_LR, then the condition evaluated; a logical true is a
// match: cell 18 := true, the cursor stays on it. Otherwise KV_GOTONR and
// on. No match: cell 18 := false, the cursor on the last record. With a
// count below 1, cell 18 := false and nothing is evaluated. The text is
// parsed once per search. A condition that is not a text, is no valid
// expression, or gives anything but a logical or the empty value raises a
// run-time error at that record; a logical true from the hook counts as a
// match. Returns empty.
rt::Value KV_SEARABOUT(const rt::Value& condition);

// With the cursor on the last record or a count below 1: cell 18 := false,
// nothing evaluated. Otherwise KV_GOTONR, then the search of KV_SEARABOUT
// from the cursor, with the condition of cell 19. Returns empty.
rt::Value KV_SEAROTHER();

rt::Value KV_TAR();  // cell 18: the last search's result, 0 before any

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VIRTUAL_FILES_VIRTUAL_FILES_H_
