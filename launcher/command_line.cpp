/*
 * Splits a command-line text into words by the run time's quoting rules, then applies the argument
 * limits. Both sources are cut to kMaxArguments before reserved // arguments are removed, so
 * reserved ones still use up places.
 */
#include "launcher/command_line.h"

#include <algorithm>

namespace launcher {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Blanks run to the end here, so an empty or all-blank text gives no words.
    if (at == text.size()) return words;
    std::string word;
    while (at < text.size() && text[at] != ' ') {
      if (text[at] == '"') {
        const std::size_t close = text.find('"', at + 1);
        // Without a closing quote, the rest of the text joins the word.
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        word.append(text.substr(at + 1, end - at - 1));
        at = close == std::string_view::npos ? text.size() : close + 1;
        break;  // the closing quote ends the word
      }
      word += text[at++];
    }
    words.push_back(std::move(word));
  }
}

std::vector<std::string> ArgumentsFromCommandLine(std::string_view command_line) {
  std::vector<std::string> words = SplitWords(command_line);
  if (!words.empty()) words.erase(words.begin());
  return ArgumentsFromList(std::move(words));
}

std::vector<std::string> ArgumentsFromList(std::vector<std::string> arguments) {
  if (arguments.size() > kMaxArguments) arguments.resize(kMaxArguments);
  std::erase_if(arguments, [](const std::string& argument) { return argument.starts_with("//"); });
  return arguments;
}

}  // namespace launcher
