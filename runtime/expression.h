// The parsed form of a call text or condition, as the parser builds it and
// the evaluator runs it: a flat list of nodes that refer to each other by
// index, with constants, names and call sites kept beside them.
#ifndef ORBENTA_RUNTIME_EXPRESSION_H_
#define ORBENTA_RUNTIME_EXPRESSION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/procedures.h"
#include "runtime/value.h"

namespace rt {

enum class Op : unsigned char {
  kConstant,  // constants[index]
  kVariable,  // names[index]
  kCall,      // calls[index]
  kIndex,     // left[ list... ]: list holds one node per index
  kNegate,    // -left
  kNot,       // .NOT. left
  kAnd,       // left .AND. right, right only when left is true
  kOr,        // left .OR. right, right only when left is false
  kAdd,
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

struct Node {
  Op op = Op::kConstant;
  uint32_t left = 0;   // node index of the (first) operand
  uint32_t right = 0;  // node index of the second operand
  uint32_t index = 0;  // constant, name or call index, per op
  uint32_t first = 0;  // kIndex: first entry in Expression::lists
  uint32_t count = 0;  // kIndex: number of entries
};

// One procedure call, with its lookup cached until the table changes.
struct CallSite {
  std::string name;
  std::vector<uint32_t> args;       // node index of each argument
  bool constant_args = false;       // every argument is a constant...
  std::vector<Value> fixed_args;    // ...and these are their values
  Procedure procedure = nullptr;    // cached lookup
  uint64_t version = ~uint64_t{0};  // ProcedureTableVersion() of the lookup
};

struct Expression {
  std::string text;
  bool valid = false;
  std::string problem;  // why the text is not valid
  uint32_t root = 0;
  std::vector<Node> nodes;
  std::vector<uint32_t> lists;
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
