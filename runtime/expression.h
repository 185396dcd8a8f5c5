// The parsed form of a call text or condition, as the parser builds it and
// the evaluator runs it: a program for a stack machine, with constants,
// names and call sites kept beside it.
//
// Each instruction takes its operands from the top of the stack and leaves
// its result there. The instructions stand in the order in which the text's
// parts are evaluated, left to right, so evaluation is one loop over them:
// however long the text, it needs no recursion and no more native stack.
#ifndef ORBENTA_RUNTIME_EXPRESSION_H_
#define ORBENTA_RUNTIME_EXPRESSION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/procedures.h"
#include "runtime/value.h"

namespace rt {

// ORDER: the binary operators from kAdd to kContains stay together, last.
enum class Op : unsigned char {
  kConstant,      // push constants[a]
  kVariable,      // push the variable names[a]
  kCallee,        // find calls[a]'s procedure; when there is none, push the
                  // hook's answer to the error and go on at b
  kCall,          // calls[a] with the top calls[a].arg_count values, which
                  // its result replaces
  kCallConstant,  // push the result of calls[a] with its fixed_args
  kIndex,         // pop a position; the element at it replaces the array
  kNegate,        // -top
  kNot,           // .NOT. top
  kAndLeft,       // top .AND. ...: when the left side alone decides, go on
                  // at a with it; else pop it and evaluate the right side
  kOrLeft,        // top .OR. ...: the same
  kAndRight,      // the right side on top is the result when it is logical
  kOrRight,
  kAdd,  // binary: pop the right operand; the result replaces the left one
  kSubtract,
  kMultiply,
  kDivide,
  kModulus,
  kPower,
  kEqual,       // prefix equality of texts
  kExactEqual,  // exact equality
  kNotEqual,    // not kEqual
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kContains,  // left $ right: the left text occurs in the right text
};

// Where a binary operator finds its operands.
enum class Source : unsigned char {
  kStack,     // both on the stack
  kConstant,  // constants[a] (left) or constants[b] (right)
  kVariable,  // the variable names[a] (left) or names[b] (right)
};

struct Instruction {
  Op op = Op::kConstant;
  // Binary operators whose operands are both constants or variables name
  // them in a and b instead of taking them from the stack: a variable that
  // exists is read where it is, without a copy.
  Source left = Source::kStack;
  Source right = Source::kStack;
  uint32_t a = 0;
  uint32_t b = 0;
};

// One procedure call, with its lookup cached until the table changes.
struct CallSite {
  std::string name;
  uint32_t arg_count = 0;
  bool constant_args = false;       // every argument is a constant...
  std::vector<Value> fixed_args;    // ...and these are their values
  Procedure procedure = nullptr;    // cached lookup
  uint64_t version = ~uint64_t{0};  // ProcedureTableVersion() of the lookup
};

struct Expression {
  std::string text;
  bool valid = false;
  // The call of `calls` that is the whole text, when the text is one call
  // with constant arguments, the most common text; else -1. Beside the
  // text, which every evaluation of a cached text has just compared.
  int32_t only_call = -1;
  std::string problem;  // why the text is not valid
  std::vector<Instruction> code;
  uint32_t stack_size = 0;  // the most values the stack holds while it runs
  std::vector<Value> constants;
  std::vector<std::string> names;
  std::vector<CallSite> calls;
  // The variable each name found, kept while VariablesVersion() is
  // `variables_version`: until a variable is created or released, a name
  // names the same variable.
  std::vector<Value*> variables;
  uint64_t variables_version = ~uint64_t{0};
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EXPRESSION_H_
