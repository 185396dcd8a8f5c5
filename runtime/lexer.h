// Splits a call text or condition into tokens.
//
// Tokens: names (a letter or "_", then letters, digits and "_"); numbers
// (digits with an optional fraction, or a fraction alone: ".5"); texts in
// double or single quotes, without escapes; .T. .F. .Y. .N. NIL .AND. .OR.
// .NOT. in any case; and the operators ( ) [ ] , + - * / % ** ^ = == != <>
// # < <= > >= $ and "!" for .NOT. Blanks, tabs, carriage returns and line
// feeds separate tokens.
#ifndef ORBENTA_RUNTIME_LEXER_H_
#define ORBENTA_RUNTIME_LEXER_H_

#include <cstddef>
#include <string_view>

namespace rt {

// The bytes that may begin a name: a to z, A to Z and "_".
constexpr bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The bytes that may follow in a name: those that begin one, and digits.
constexpr bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

enum class Token : unsigned char {
  kEnd,
  kInvalid,  // a byte that starts no token, or a text without its closing quote
  kName,
  kNumber,
  kText,
  kTrue,
  kFalse,
  kNil,
  kAnd,
  kOr,
  kNot,
  kLeftParen,
  kRightParen,
  kLeftBracket,
  kRightBracket,
  kComma,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kPower,
  kEqual,       // =
  kExactEqual,  // ==
  kNotEqual,    // != <> #
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kContains,  // $
};

class Lexer {
 public:
  // REQUIRES: `text` outlives the lexer.
  explicit Lexer(std::string_view text) : text_(text) { Next(); }

  // The current token and its spelling; for a text, the spelling is what
  // stands between the quotes.
  Token token() const { return token_; }
  std::string_view spelling() const { return spelling_; }
  // Byte offset of the current token in the text.
  size_t offset() const { return start_; }
  // For kNumber: its value.
  double number() const { return number_; }

  // Moves to the next token; stays on kEnd and kInvalid.
  void Next();

 private:
  void ReadDotWord();
  void ReadNumber();

  std::string_view text_;
  size_t position_ = 0;
  size_t start_ = 0;
  Token token_ = Token::kEnd;
  std::string_view spelling_;
  double number_ = 0;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_LEXER_H_
