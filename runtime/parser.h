// Parses a call text or condition into an Expression.
//
//   expression := or
//   or         := and { .OR. and }
//   and        := not { .AND. not }
//   not        := ( .NOT. | "!" ) not | compare
//   compare    := sum { ( = | == | != <> # | < | <= | > | >= | $ ) sum }
//   sum        := product { ( + | - ) product }
//   product    := power { ( * | / | % ) power }
//   power      := unary { ( ** | ^ ) unary }
//   unary      := ( - | + ) unary | postfix
//   postfix    := primary { "[" expression { "," expression } "]" }
//   primary    := number | text | .T. | .F. | NIL | name [ "(" [ args ] ")" ]
//               | "(" expression ")"
//   args       := [ expression ] { "," [ expression ] }   (a left-out argument is passed empty)
//
// The whole text must be one expression. Each parenthesis, call, subscript
// and unary operator (-, +, .NOT.) nests one level inside the ones around
// it; a text nested deeper than kMaxParseNesting levels is refused, so a
// hostile text cannot exhaust the stack. Chains of operators and of
// subscripts are parsed in loops and may be of any length.
#ifndef ORBENTA_RUNTIME_PARSER_H_
#define ORBENTA_RUNTIME_PARSER_H_

#include <string_view>

#include "runtime/expression.h"

namespace rt {

inline constexpr int kMaxParseNesting = 200;

// Never fails: a malformed text gives an Expression with valid false and
// the reason in `problem`.
Expression Parse(std::string_view text);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_PARSER_H_
