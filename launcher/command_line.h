// The program's arguments, from a Windows command-line text or from the list
// a POSIX process is given, by the run time's rules: arguments are split at
// blanks only; a double quote opens a quoted part in which blanks belong to
// the argument, and the next double quote ends the argument at once (what
// follows it begins the next one), so a pair of double quotes gives an empty
// argument; at most kMaxArguments are taken and the rest is ignored; of
// those, arguments that begin with "//" are reserved for the run time and
// are handed to no procedure.
#ifndef ORBENTA_LAUNCHER_COMMAND_LINE_H_
#define ORBENTA_LAUNCHER_COMMAND_LINE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

inline constexpr std::size_t kMaxArguments = 127;

// The words of `text` split by the rules above, every one of them.
std::vector<std::string> SplitWords(std::string_view text);

// The arguments for the program's procedures from a whole Windows command
// line: its first word is the program and is dropped.
std::vector<std::string> ArgumentsFromCommandLine(std::string_view command_line);

// The arguments for the program's procedures from the arguments a POSIX
// process gets after its own name.
std::vector<std::string> ArgumentsFromList(std::vector<std::string> arguments);

}  // namespace launcher

#endif  // ORBENTA_LAUNCHER_COMMAND_LINE_H_
