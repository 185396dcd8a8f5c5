// Members of objects through dotted texts such as "VSL3.SOCKET_ADDRESS" or
// "VSL3.CONNECT(1, 2)": the first part names the object, middle parts name
// attributes that hold object references ({"OBJECT", n} leads to the object
// named "OBJ_" + n), the last part names an attribute or a method. A text
// that begins with "." while a WITH object is set (framework/objects/classes.h) is
// read as that object's name, trimmed, followed by the text.
//
// For each part after the first the walk looks the current object up (the
// first of the active server whose name, trimmed and upper-cased, equals
// it), follows its class's parents, and takes the attribute names and
// method names that the chain declares (framework/objects/class_chain.h). Attribute
// and method names are compared trimmed and upper-cased.
//
// Failed lookups end the program through the framework's quit
// (framework/core/quit.h) with one of these console lines:
//   " ERROR : OBJECT NOT FOUND "
//   " Error Mother Class not found ! ", then " Mother Class Name :- " + name
//   " Error Mother Class loop ! ", then " Mother Class Name :- " + name,
//       when parent names lead back to a class already in the chain
//   "Error : Method " + last part + " Not Found"       (KV_OOP2)
//   "Error : Attribute " + last part + " Not Found"    (KV_OOP1)
// Run-time errors go through the error hook, and when the hook returns the
// operation gives up (KV_OOP2 returns empty, KV_OOP1 assigns nothing): a
// text without "." and MYSUPER on a chain of one class (the bound error), an
// object whose class row was removed (the no-method error, BASE/1004), a
// middle attribute whose value is no reference (the argument or bound
// error).
#ifndef ORBENTA_FRAMEWORK_OBJECTS_DOTTED_WALK_H_
#define ORBENTA_FRAMEWORK_OBJECTS_DOTTED_WALK_H_

#include "runtime/value.h"

namespace kv {

// Reads an attribute or calls a method. A first part THIS or THISOBJ
// (trimmed, any case) is the method object (the active server's cell 38);
// MYSUPER is the method object with the second method of the name in its
// chain taken instead of the first. The last part is an attribute when the
// chain declares it and the object has a slot of that name: its value is
// returned. Otherwise it is a method: the name before its last "(", looked
// up in the chain's methods; the call runs KV_CALLR("CIRCUITS\" + the
// declaring class's method spec + "\" + the part, argument list included)
// with cell 37 true and cell 38 the object's name, then sets cell 38 to it
// again and cell 37 false (the values from before are not restored), and
// returns the call's result. A missing method whose name begins with INIT
// or CLASSINIT (any case) returns empty without a message.
rt::Value KV_OOP2(const rt::Value& text);

// Assigns an attribute. A first part that begins with THIS (trimmed, any
// case) is the method object. The last part must begin with an attribute
// name of the object's chain. The first slot whose name begins with the
// part (trimmed, upper-cased) takes the value, else a slot {part as
// written, type, 50, value} is appended; the type is "OBJECT" for a
// two-cell array whose first cell begins with "OBJECT" (a first cell that
// is not a text raises the compare error), else the value's type letter.
// Returns empty.
rt::Value KV_OOP1(const rt::Value& text, const rt::Value& value);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_DOTTED_WALK_H_
