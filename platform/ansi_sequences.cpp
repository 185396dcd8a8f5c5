#include "platform/ansi_sequences.h"

namespace platform {
namespace {

// ANSI colour numbers in the order of the attribute's colours (black, blue,
// green, cyan, red, magenta, brown, white): ANSI numbers red as 1, blue as 4.
constexpr char kAnsiDigit[] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

std::string AnsiColorSequence(TextAttribute attribute) {
  std::string sequence = "\x1b[0;";
  if (attribute & 0x08) sequence += "1;";
  sequence += '3';
  sequence += kAnsiDigit[attribute & 0x07];
  sequence += ';';
  if (attribute & 0x80) sequence += "5;";
  sequence += '4';
  sequence += kAnsiDigit[(attribute >> 4) & 0x07];
  sequence += 'm';
  return sequence;
}

}  // namespace platform
