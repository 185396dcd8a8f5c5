// Array-based classes and objects: rows of KV_CLASSES and KV_OBJECTS of the
// active server. A class names its parent class, an attribute spec (the
// subshell whose variable electrons name its attributes) and a method spec
// (the branch whose resistances name its methods); an object belongs to one
// class and keeps its attribute values in slots of its own row. Members are
// reached through dotted texts (framework/objects/dotted_walk.h).
//
// Names are stored as passed; nothing checks for duplicates or that the
// specs name existing definitions. Class ids and object numbers come from
// the active server's counters (cells 33 and 34), which deleting a row
// never lowers.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_CLASSES_H_
#define ORBENTA_FRAMEWORK_OBJECTS_CLASSES_H_

#include "runtime/value.h"

namespace kv {

// Defines a class (an absent parent is ""), then its class object: an object
// of the class's own name, made by KV_NOBJECT(name, name), which runs the
// method CLASSINIT. Returns empty.
rt::Value KV_NCLASS(const rt::Value& name, const rt::Value& parent, const rt::Value& attribute_spec,
                    const rt::Value& method_spec);

// Creates an object of the first class of the active server whose name,
// trimmed, begins with `class_name` trimmed (letter case counts; "" finds
// the first class) and runs its method CLASSINIT when the object's name and
// the class name are equal trimmed and upper-cased, its method INIT
// otherwise (a missing one is no error). An absent name becomes "OBJ_" and
// the object number. Returns the reference {"OBJECT", object number}, also
// when the method made further objects. No such class: the framework's quit
// with "Error : class not found".
rt::Value KV_NOBJECT(const rt::Value& name, const rt::Value& class_name);

// The WITH object: its name as passed, and the number of the first object
// of the active server whose name, trimmed, begins with it trimmed (letter
// case counts), 0 when none. A dotted text that begins with "." is read as
// the WITH object's name, trimmed, followed by the text. Each returns empty.
rt::Value KV_WITHOBJ(const rt::Value& name);
rt::Value KV_EWITHOBJECT();

// Removes the first class (object) row of the active server whose name,
// trimmed, begins with `name` trimmed (letter case counts; "" removes the
// first); later rows move up. A removed class's objects stay, and so do
// references to a removed object. Each returns empty.
rt::Value KV_DELCLASS(const rt::Value& name);
rt::Value KV_DELOBJECT(const rt::Value& name);

// True while a method called through a dotted text runs. A method called
// from inside another leaves it false for the rest of the outer one.
rt::Value KV_CASMETHOD();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_CLASSES_H_
