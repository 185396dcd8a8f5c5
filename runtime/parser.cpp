#include "runtime/parser.h"

#include <string>
#include <utility>

#include "runtime/lexer.h"

namespace rt {
namespace {

class Parser {
 public:
  explicit Parser(Expression* out) : out_(out), lexer_(out->text) {}

  void Run() {
    ParseExpression();
    if (!failed_ && lexer_.token() != Token::kEnd) Fail("unexpected text");
    if (failed_) {
      out_->code.clear();
      out_->stack_size = 0;
      return;
    }
    out_->valid = true;
    if (out_->code.size() == 1 && out_->code[0].op == Op::kCallConstant) {
      out_->only_call = static_cast<int32_t>(out_->code[0].a);
    }
  }

 private:
  // Counts one level of nesting for as long as a rule runs: each
  // parenthesis, call, subscript and unary operator opens one, before its
  // first token is taken, so that a refusal names that token's offset.
  // Every recursion of the rules passes through one of them.
  class Nesting {
   public:
    explicit Nesting(Parser* parser) : parser_(parser) {
      if (++parser_->nesting_ > kMaxParseNesting) parser_->Fail("nested too deeply");
    }
    ~Nesting() { --parser_->nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser* parser_;
  };

  void Fail(std::string what) {
    if (failed_) return;
    failed_ = true;
    out_->problem = std::move(what) + " at offset " + std::to_string(lexer_.offset());
  }

  // Where the next instruction goes.
  uint32_t Here() const { return static_cast<uint32_t>(out_->code.size()); }

  // Appends an instruction that takes `pops` values from the stack and then
  // pushes `pushes`, keeping count of the most values the stack holds.
  uint32_t Emit(Instruction instruction, uint32_t pops, uint32_t pushes) {
    out_->code.push_back(instruction);
    stack_depth_ -= pops;
    stack_depth_ += pushes;
    if (stack_depth_ > out_->stack_size) out_->stack_size = stack_depth_;
    return Here() - 1;
  }

  uint32_t Emit(Op op, uint32_t a, uint32_t pops, uint32_t pushes) {
    Instruction instruction;
    instruction.op = op;
    instruction.a = a;
    return Emit(instruction, pops, pushes);
  }

  void Constant(Value value) {
    out_->constants.push_back(std::move(value));
    Emit(Op::kConstant, static_cast<uint32_t>(out_->constants.size() - 1), 0, 1);
  }

  // A constant or a variable: its operand source, or kStack for any other
  // code.
  static Source SourceOf(const Instruction& instruction) {
    if (instruction.op == Op::kConstant) return Source::kConstant;
    if (instruction.op == Op::kVariable) return Source::kVariable;
    return Source::kStack;
  }

  // The operator after the code of its left operand (from `left`) and of its
  // right operand (from `right`). A right operand that is a lone constant or
  // variable is named by the operator instead, and read in place once the
  // left one has been evaluated; so is a left one of that kind beside it.
  void Binary(Op op, uint32_t left, uint32_t right) {
    Instruction instruction;
    instruction.op = op;
    if (Here() == right + 1 && SourceOf(out_->code[right]) != Source::kStack) {
      instruction.right = SourceOf(out_->code[right]);
      instruction.b = out_->code[right].a;
      uint32_t first = right;  // the code the operator replaces
      uint32_t pops = 1;
      if (right == left + 1 && SourceOf(out_->code[left]) != Source::kStack) {
        instruction.left = SourceOf(out_->code[left]);
        instruction.a = out_->code[left].a;
        first = left;
        pops = 0;
      }
      // The operands' pushes go; the count of the most stays, as the
      // operator pushes them itself when a variable is missing.
      stack_depth_ -= Here() - first;
      out_->code.resize(first);
      Emit(instruction, pops, 1);
      return;
    }
    Emit(instruction, 2, 1);
  }

  bool Accept(Token token) {
    if (lexer_.token() != token) return false;
    lexer_.Next();
    return true;
  }

  void Expect(Token token, const char* what) {
    if (!Accept(token)) Fail(std::string("expected ") + what);
  }

  // `left .OR. right`, `left .AND. right`: the right side runs only when
  // the left one leaves the answer open.
  template <void (Parser::*side)()>
  void Logic(Token token, Op left_op, Op right_op) {
    (this->*side)();
    while (!failed_ && Accept(token)) {
      const uint32_t decided = Emit(left_op, 0, 1, 0);
      (this->*side)();
      Emit(right_op, 0, 0, 0);
      out_->code[decided].a = Here();
    }
  }

  void ParseExpression() { Logic<&Parser::ParseAnd>(Token::kOr, Op::kOrLeft, Op::kOrRight); }

  void ParseAnd() { Logic<&Parser::ParseNot>(Token::kAnd, Op::kAndLeft, Op::kAndRight); }

  void ParseNot() {
    if (lexer_.token() != Token::kNot) return ParseCompare();
    Nesting nesting(this);
    if (failed_) return;
    lexer_.Next();
    ParseNot();
    Emit(Op::kNot, 0, 1, 1);
  }

  // Accepts the token when it spells one of `ops`, giving its operator.
  struct Spelling {
    Token token;
    Op op;
  };
  template <size_t n>
  bool Operator(const Spelling (&ops)[n], Op* op) {
    for (const Spelling& spelling : ops) {
      if (Accept(spelling.token)) {
        *op = spelling.op;
        return true;
      }
    }
    return false;
  }

  // `operand { op operand }`, left-associative: a chain of any length is
  // parsed in this one loop.
  template <void (Parser::*operand)(), size_t n>
  void Chain(const Spelling (&ops)[n]) {
    const uint32_t left = Here();
    (this->*operand)();
    Op op;
    while (!failed_ && Operator(ops, &op)) {
      const uint32_t right = Here();
      (this->*operand)();
      Binary(op, left, right);
    }
  }

  void ParseCompare() {
    static constexpr Spelling kOps[] = {
        {Token::kEqual, Op::kEqual},
        {Token::kExactEqual, Op::kExactEqual},
        {Token::kNotEqual, Op::kNotEqual},
        {Token::kLess, Op::kLess},
        {Token::kLessEqual, Op::kLessEqual},
        {Token::kGreater, Op::kGreater},
        {Token::kGreaterEqual, Op::kGreaterEqual},
        {Token::kContains, Op::kContains},
    };
    Chain<&Parser::ParseSum>(kOps);
  }

  void ParseSum() {
    static constexpr Spelling kOps[] = {{Token::kPlus, Op::kAdd}, {Token::kMinus, Op::kSubtract}};
    Chain<&Parser::ParseProduct>(kOps);
  }

  void ParseProduct() {
    static constexpr Spelling kOps[] = {{Token::kStar, Op::kMultiply},
                                        {Token::kSlash, Op::kDivide},
                                        {Token::kPercent, Op::kModulus}};
    Chain<&Parser::ParsePower>(kOps);
  }

  void ParsePower() {
    static constexpr Spelling kOps[] = {{Token::kPower, Op::kPower}};
    Chain<&Parser::ParseUnary>(kOps);
  }

  void ParseUnary() {
    const Token token = lexer_.token();
    if (token != Token::kPlus && token != Token::kMinus) return ParsePostfix();
    Nesting nesting(this);
    if (failed_) return;
    lexer_.Next();
    ParseUnary();
    if (token == Token::kPlus) return;
    Emit(Op::kNegate, 0, 1, 1);
  }

  // Each position indexes the value so far as soon as it is evaluated, so
  // `a[i, j]` is `a[i][j]`.
  void ParsePostfix() {
    ParsePrimary();
    while (!failed_ && lexer_.token() == Token::kLeftBracket) {
      Nesting nesting(this);
      if (failed_) return;
      lexer_.Next();
      do {
        ParseExpression();
        Emit(Op::kIndex, 0, 2, 1);
      } while (!failed_ && Accept(Token::kComma));
      Expect(Token::kRightBracket, "\"]\"");
    }
  }

  void ParsePrimary() {
    switch (lexer_.token()) {
      case Token::kNumber: {
        const double number = lexer_.number();
        lexer_.Next();
        return Constant(number);
      }
      case Token::kText: {
        Value text(lexer_.spelling());
        lexer_.Next();
        return Constant(std::move(text));
      }
      case Token::kTrue:
        lexer_.Next();
        return Constant(true);
      case Token::kFalse:
        lexer_.Next();
        return Constant(false);
      case Token::kNil:
        lexer_.Next();
        return Constant(Value());
      case Token::kName: {
        std::string name(lexer_.spelling());
        lexer_.Next();
        if (lexer_.token() == Token::kLeftParen) {
          Nesting nesting(this);
          if (failed_) return;
          lexer_.Next();
          return ParseCall(std::move(name));
        }
        out_->names.push_back(std::move(name));
        Emit(Op::kVariable, static_cast<uint32_t>(out_->names.size() - 1), 0, 1);
        return;
      }
      case Token::kLeftParen: {
        Nesting nesting(this);
        if (failed_) return;
        lexer_.Next();
        ParseExpression();
        Expect(Token::kRightParen, "\")\"");
        return;
      }
      case Token::kEnd:
        return Fail("unexpected end");
      default:
        return Fail("unexpected \"" + std::string(lexer_.spelling()) + "\"");
    }
  }

  // After "name(": the arguments and the closing parenthesis. The procedure
  // is looked up before the arguments are evaluated; a call whose arguments
  // are all constants gets them as one ready list, so that calling it copies
  // nothing.
  void ParseCall(std::string name) {
    // The site is placed first: the arguments may hold calls of their own.
    const uint32_t site = static_cast<uint32_t>(out_->calls.size());
    out_->calls.emplace_back().name = std::move(name);
    // When the procedure is missing, kCallee pushes the hook's answer in
    // place of the arguments, at least one of which pushes a value.
    const uint32_t callee = Emit(Op::kCallee, site, 0, 0);
    uint32_t arg_count = 0;
    if (!Accept(Token::kRightParen)) {
      do {
        const Token token = lexer_.token();
        if (token == Token::kComma || token == Token::kRightParen) {
          Constant(Value());
        } else {
          ParseExpression();
        }
        ++arg_count;
      } while (!failed_ && Accept(Token::kComma));
      Expect(Token::kRightParen, "\")\"");
    }
    CallSite& call = out_->calls[site];
    call.arg_count = arg_count;
    call.constant_args = Here() - (callee + 1) == call.arg_count;
    for (uint32_t i = callee + 1; call.constant_args && i < Here(); ++i) {
      call.constant_args = out_->code[i].op == Op::kConstant;
    }
    if (call.constant_args) {
      for (uint32_t i = callee + 1; i < Here(); ++i) {
        call.fixed_args.push_back(out_->constants[out_->code[i].a]);
      }
      out_->code.resize(callee);
      stack_depth_ -= call.arg_count;
      Emit(Op::kCallConstant, site, 0, 1);
    } else {
      Emit(Op::kCall, site, call.arg_count, 1);
      out_->code[callee].b = Here();
    }
  }

  Expression* out_;
  Lexer lexer_;
  bool failed_ = false;
  int nesting_ = 0;
  uint32_t stack_depth_ = 0;
};

}  // namespace

Expression Parse(std::string_view text) {
  Expression expression;
  expression.text = text;
  Parser(&expression).Run();
  return expression;
}

}  // namespace rt
