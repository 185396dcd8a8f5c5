// The run time's rules for comparing, trimming, upper-casing and emptiness,
// kept in one place so that every lookup applies the same ones. Upper-casing
// and trimming are the byte rules of platform/text_rules.h, which the layers
// below the run time share.
#ifndef ORBENTA_RUNTIME_COMPARE_H_
#define ORBENTA_RUNTIME_COMPARE_H_

#include <string>
#include <string_view>

#include "platform/text_rules.h"
#include "runtime/value.h"

namespace rt {

// How two texts are compared.
enum class Equality {
  kExact,   // same length and bytes
  kPrefix,  // the left text begins with the right one; an empty right side equals anything
};

bool TextEquals(std::string_view left, std::string_view right, Equality equality);

// Value equality as lookups use it: numbers equal when they are the same
// number; texts by `equality`; dates and logicals by value; arrays and code
// blocks when they are the same reference; an empty value equals another
// empty value and differs from any other value. Values of two other
// different types raise the argument error (BASE/1101); the answer is then
// the hook's value when it is a logical, else false.
bool ValuesEqual(const Value& left, const Value& right, Equality equality);

// Orders two values of one type as the evaluator's <, <=, > and >= do:
// *order := negative, 0 or positive. Texts compare by their bytes, a left
// text that begins with the right one counting as equal; numbers, dates and
// logicals (false first) by value. False, *order untouched, for values of
// two types or of a type without an order; raises nothing.
bool OrderValues(const Value& left, const Value& right, int* order);

// Leading blanks, tabs, carriage returns and line feeds removed, and
// trailing blanks (byte 32 only) removed.
std::string Trimmed(std::string_view text);
// The letters a to z made capitals; every other byte unchanged.
using platform::UpperCased;
// Trimmed(UpperCased(text)), the form most name lookups compare.
std::string TrimmedUpper(std::string_view text);

// True for a text of nothing but blanks, tabs, carriage returns and line
// feeds.
bool IsBlank(std::string_view text);
// Emptiness as the framework asks it: a blank text, an array without
// elements, the number 0, false, the empty date, and the empty value are
// empty; a code block never is.
bool IsEmpty(const Value& value);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_COMPARE_H_
