// The member declarations of classes: splitting texts into parts, and the
// names that an attribute spec ("atom:shell:subshell") or a method spec
// ("circuit\branch") declares.
//
// Every lookup is of the active server's rows. A level that is not found
// leaves the levels below it unmatched and gives an empty list; nothing is
// reported. A spec with too few parts raises the bound error (BASE/1132)
// when a row of the level that needs the missing part is about to be
// compared with it, and then gives an empty list.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_CLASS_SPECS_H_
#define ORBENTA_FRAMEWORK_OBJECTS_CLASS_SPECS_H_

#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace kv {

// The parts of `text` between the occurrences of `separator`, as views into
// `text`: parts are neither trimmed nor dropped when empty, an empty text
// gives one empty part, and a separator that is not one character long
// never splits.
std::vector<std::string_view> SplitParts(std::string_view text, std::string_view separator);

// SplitParts as a list of texts. An absent (empty) separator is ".". A text
// or separator that is not a text raises the argument error.
rt::Value KV_HOOP1(const rt::Value& text, const rt::Value& separator);

// The attribute names that `spec` declares: the names, as stored, of the
// variable electrons (type 1) in the subshell it names, in table order. Atom,
// shell and subshell are each the first row whose name, trimmed and
// upper-cased, begins with the part, trimmed and upper-cased; the shell is
// looked for under that atom, the subshell under that atom and shell.
rt::Value KV_HOOP2(const rt::Value& spec);

// The method names that `spec` declares: the names of the resistances of
// the branch it names, in table order. Circuit and branch are each the first
// row whose name, upper-cased (not trimmed), begins with the part
// upper-cased; the branch is looked for under that circuit.
rt::Value KV_HOOP3(const rt::Value& spec);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_CLASS_SPECS_H_
