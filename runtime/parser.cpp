#include "runtime/parser.h"

#include <string>
#include <utility>

#include "runtime/compare.h"
#include "runtime/lexer.h"

namespace rt {
namespace {

class Parser {
 public:
  explicit Parser(Expression* out) : out_(out), lexer_(out->text) {}

  void Run() {
    const uint32_t root = ParseExpression();
    if (failed_) return;
    if (lexer_.token() != Token::kEnd) return Fail("unexpected text");
    out_->root = root;
    out_->valid = true;
  }

 private:
  // Counts one level of nesting for as long as a rule runs.
  class Nesting {
   public:
    explicit Nesting(Parser* parser) : parser_(parser) {
      if (++parser_->depth_ > kMaxParseNesting) parser_->Fail("nested too deeply");
    }
    ~Nesting() { --parser_->depth_; }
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

  uint32_t Add(Node node) {
    out_->nodes.push_back(node);
    return static_cast<uint32_t>(out_->nodes.size() - 1);
  }

  uint32_t Binary(Op op, uint32_t left, uint32_t right) {
    Node node;
    node.op = op;
    node.left = left;
    node.right = right;
    return Add(node);
  }

  uint32_t Constant(Value value) {
    out_->constants.push_back(std::move(value));
    Node node;
    node.op = Op::kConstant;
    node.index = static_cast<uint32_t>(out_->constants.size() - 1);
    return Add(node);
  }

  bool Accept(Token token) {
    if (lexer_.token() != token) return false;
    lexer_.Next();
    return true;
  }

  void Expect(Token token, const char* what) {
    if (!Accept(token)) Fail(std::string("expected ") + what);
  }

  uint32_t ParseExpression() {
    Nesting nesting(this);
    if (failed_) return 0;
    uint32_t left = ParseAnd();
    while (!failed_ && Accept(Token::kOr)) left = Binary(Op::kOr, left, ParseAnd());
    return left;
  }

  uint32_t ParseAnd() {
    uint32_t left = ParseNot();
    while (!failed_ && Accept(Token::kAnd)) left = Binary(Op::kAnd, left, ParseNot());
    return left;
  }

  uint32_t ParseNot() {
    Nesting nesting(this);
    if (failed_) return 0;
    if (Accept(Token::kNot)) return Binary(Op::kNot, ParseNot(), 0);
    return ParseCompare();
  }

  static bool CompareOp(Token token, Op* op) {
    switch (token) {
      case Token::kEqual:
        *op = Op::kEqual;
        return true;
      case Token::kExactEqual:
        *op = Op::kExactEqual;
        return true;
      case Token::kNotEqual:
        *op = Op::kNotEqual;
        return true;
      case Token::kLess:
        *op = Op::kLess;
        return true;
      case Token::kLessEqual:
        *op = Op::kLessEqual;
        return true;
      case Token::kGreater:
        *op = Op::kGreater;
        return true;
      case Token::kGreaterEqual:
        *op = Op::kGreaterEqual;
        return true;
      case Token::kContains:
        *op = Op::kContains;
        return true;
      default:
        return false;
    }
  }

  uint32_t ParseCompare() {
    uint32_t left = ParseSum();
    Op op;
    while (!failed_ && CompareOp(lexer_.token(), &op)) {
      lexer_.Next();
      left = Binary(op, left, ParseSum());
    }
    return left;
  }

  uint32_t ParseSum() {
    uint32_t left = ParseProduct();
    while (!failed_) {
      if (Accept(Token::kPlus)) {
        left = Binary(Op::kAdd, left, ParseProduct());
      } else if (Accept(Token::kMinus)) {
        left = Binary(Op::kSubtract, left, ParseProduct());
      } else {
        break;
      }
    }
    return left;
  }

  uint32_t ParseProduct() {
    uint32_t left = ParsePower();
    while (!failed_) {
      if (Accept(Token::kStar)) {
        left = Binary(Op::kMultiply, left, ParsePower());
      } else if (Accept(Token::kSlash)) {
        left = Binary(Op::kDivide, left, ParsePower());
      } else if (Accept(Token::kPercent)) {
        left = Binary(Op::kModulus, left, ParsePower());
      } else {
        break;
      }
    }
    return left;
  }

  uint32_t ParsePower() {
    uint32_t left = ParseUnary();
    while (!failed_ && Accept(Token::kPower)) left = Binary(Op::kPower, left, ParseUnary());
    return left;
  }

  uint32_t ParseUnary() {
    Nesting nesting(this);
    if (failed_) return 0;
    if (Accept(Token::kMinus)) return Binary(Op::kNegate, ParseUnary(), 0);
    if (Accept(Token::kPlus)) return ParseUnary();
    return ParsePostfix();
  }

  uint32_t ParsePostfix() {
    uint32_t value = ParsePrimary();
    while (!failed_ && Accept(Token::kLeftBracket)) {
      std::vector<uint32_t> indexes;
      do {
        indexes.push_back(ParseExpression());
      } while (!failed_ && Accept(Token::kComma));
      Expect(Token::kRightBracket, "\"]\"");
      Node node;
      node.op = Op::kIndex;
      node.left = value;
      node.first = static_cast<uint32_t>(out_->lists.size());
      node.count = static_cast<uint32_t>(indexes.size());
      out_->lists.insert(out_->lists.end(), indexes.begin(), indexes.end());
      value = Add(node);
    }
    return value;
  }

  uint32_t ParsePrimary() {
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
        if (Accept(Token::kLeftParen)) return ParseCall(std::move(name));
        out_->names.push_back(std::move(name));
        Node node;
        node.op = Op::kVariable;
        node.index = static_cast<uint32_t>(out_->names.size() - 1);
        return Add(node);
      }
      case Token::kLeftParen: {
        lexer_.Next();
        const uint32_t inner = ParseExpression();
        Expect(Token::kRightParen, "\")\"");
        return inner;
      }
      case Token::kEnd:
        Fail("unexpected end");
        return 0;
      default:
        Fail("unexpected \"" + std::string(lexer_.spelling()) + "\"");
        return 0;
    }
  }

  // After "name(": the arguments and the closing parenthesis.
  uint32_t ParseCall(std::string name) {
    CallSite call;
    call.name = std::move(name);
    if (!Accept(Token::kRightParen)) {
      do {
        const Token token = lexer_.token();
        call.args.push_back(token == Token::kComma || token == Token::kRightParen
                                ? Constant(Value())
                                : ParseExpression());
      } while (!failed_ && Accept(Token::kComma));
      Expect(Token::kRightParen, "\")\"");
    }
    Node node;
    node.op = Op::kCall;
    node.index = static_cast<uint32_t>(out_->calls.size());
    out_->calls.push_back(std::move(call));
    return Add(node);
  }

  Expression* out_;
  Lexer lexer_;
  bool failed_ = false;
  int depth_ = 0;
};

// A call whose arguments are all constants gets them as one ready list, so
// evaluating it copies nothing.
void FixConstantArguments(Expression* expression) {
  for (CallSite& call : expression->calls) {
    call.constant_args = true;
    for (uint32_t arg : call.args) {
      if (expression->nodes[arg].op != Op::kConstant) call.constant_args = false;
    }
    if (!call.constant_args) continue;
    for (uint32_t arg : call.args) {
      call.fixed_args.push_back(expression->constants[expression->nodes[arg].index]);
    }
  }
}

}  // namespace

Expression Parse(std::string_view text) {
  Expression expression;
  expression.text = text;
  Parser(&expression).Run();
  if (expression.valid) FixConstantArguments(&expression);
  return expression;
}

}  // namespace rt
