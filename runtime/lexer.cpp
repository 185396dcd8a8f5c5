/*
 * Turns the text into one token at a time on demand: Next skips leading spaces, records where the
 * token starts, then picks a reader by the first byte, with names and NIL, numbers, dot words,
 * quoted texts and one- or two-byte operators. ReadDotWord and ReadNumber are called only from
 * Next, which has already set start_. Once a token is kInvalid, the lexer stays on it.
 */
#include "runtime/lexer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/text_rules.h"
#include "runtime/compare.h"

namespace rt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Lexer::Next() {
  // Staying put keeps offset() on the bad byte, so a caller's error message names the right place.
  if (token_ == Token::kInvalid) return;
  while (position_ < text_.size() && platform::IsLeadingSpace(text_[position_])) ++position_;
  // start_ is taken after the spaces, so for "  x" offset() is 2, not 0.
  start_ = position_;
  if (position_ >= text_.size()) {
    token_ = Token::kEnd;
    spelling_ = {};
    return;
  }
  const char c = text_[position_];
  // Past the end, after is '\0', which no two-byte check below matches, so the one-byte token is
  // chosen.
  const char after = position_ + 1 < text_.size() ? text_[position_ + 1] : '\0';
  auto single = [this](Token token, size_t length) {
    token_ = token;
    spelling_ = text_.substr(start_, length);
    position_ += length;
  };
  if (IsNameStart(c)) {
    size_t end = position_ + 1;
    while (end < text_.size() && IsNamePart(text_[end])) ++end;
    spelling_ = text_.substr(start_, end - start_);
    position_ = end;
    // NIL is a keyword in any case: nil, Nil and NIL all give kNil.
    token_ = UpperCased(spelling_) == "NIL" ? Token::kNil : Token::kName;
    return;
  }
  // A dot followed by a digit starts a number such as ".5"; any other dot starts a dot word.
  if (IsDigit(c) || (c == '.' && IsDigit(after))) return ReadNumber();
  if (c == '.') return ReadDotWord();
  switch (c) {
    case '"':
    case '\'': {
      // With no escapes, the text ends at the next matching quote. An unclosed quote consumes only
      // that quote, as kInvalid.
      const size_t close = text_.find(c, position_ + 1);
      if (close == std::string_view::npos) return single(Token::kInvalid, 1);
      token_ = Token::kText;
      spelling_ = text_.substr(position_ + 1, close - position_ - 1);
      position_ = close + 1;
      return;
    }
    case '(':
      return single(Token::kLeftParen, 1);
    case ')':
      return single(Token::kRightParen, 1);
    case '[':
      return single(Token::kLeftBracket, 1);
    case ']':
      return single(Token::kRightBracket, 1);
    case ',':
      return single(Token::kComma, 1);
    case '+':
      return single(Token::kPlus, 1);
    case '-':
      return single(Token::kMinus, 1);
    case '*':
      // The second byte is checked first, so "**" is one power token and not two stars.
      return after == '*' ? single(Token::kPower, 2) : single(Token::kStar, 1);
    case '/':
      return single(Token::kSlash, 1);
    case '%':
      return single(Token::kPercent, 1);
    case '^':
      return single(Token::kPower, 1);
    case '=':
      return after == '=' ? single(Token::kExactEqual, 2) : single(Token::kEqual, 1);
    case '!':
      return after == '=' ? single(Token::kNotEqual, 2) : single(Token::kNot, 1);
    case '#':
      return single(Token::kNotEqual, 1);
    case '$':
      return single(Token::kContains, 1);
    case '<':
      if (after == '=') return single(Token::kLessEqual, 2);
      // "<>" is a third spelling of not-equal, beside "!=" and "#".
      if (after == '>') return single(Token::kNotEqual, 2);
      return single(Token::kLess, 1);
    case '>':
      return after == '=' ? single(Token::kGreaterEqual, 2) : single(Token::kGreater, 1);
    default:
      return single(Token::kInvalid, 1);
  }
}

// A word between dots: .T. .F. .Y. .N. .AND. .OR. .NOT.
void Lexer::ReadDotWord() {
  // The word runs to the next dot. If it is not one of the known words, only the first dot is
  // consumed, as kInvalid.
  const size_t close = text_.find('.', position_ + 1);
  const std::string word = close == std::string_view::npos
                               ? std::string()
                               : UpperCased(text_.substr(position_ + 1, close - position_ - 1));
  Token token = Token::kInvalid;
  if (word == "T" || word == "Y") token = Token::kTrue;
  if (word == "F" || word == "N") token = Token::kFalse;
  if (word == "AND") token = Token::kAnd;
  if (word == "OR") token = Token::kOr;
  if (word == "NOT") token = Token::kNot;
  token_ = token;
  if (token == Token::kInvalid) {
    spelling_ = text_.substr(position_, 1);
    ++position_;
    return;
  }
  spelling_ = text_.substr(position_, close + 1 - position_);
  position_ = close + 1;
}

void Lexer::ReadNumber() {
  size_t end = position_;
  while (end < text_.size() && IsDigit(text_[end])) ++end;
  // A fraction needs a digit after its dot, so "5.AND." reads 5 and then .AND.
  if (end + 1 < text_.size() && text_[end] == '.' && IsDigit(text_[end + 1])) {
    ++end;
    while (end < text_.size() && IsDigit(text_[end])) ++end;
  }
  spelling_ = text_.substr(start_, end - start_);
  position_ = end;
  token_ = Token::kNumber;
  // from_chars reads "5" and "1.25" but not ".5": give it a leading zero.
  std::string digits;
  if (spelling_.front() == '.') digits = '0';
  digits.append(spelling_);
  number_ = 0;
  // A value too large for a double, such as a 400-digit number, becomes HUGE_VAL.
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number_).ec ==
      std::errc::result_out_of_range) {
    number_ = HUGE_VAL;
  }
}

}  // namespace rt
