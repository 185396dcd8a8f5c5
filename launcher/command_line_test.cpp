/*
 * Checks the splitting rules case by case, the dropping of the program word and of reserved
 * arguments, and that the limit applies before reserved ones are dropped.
 */
#include "launcher/command_line.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsAtBlanksWithQuotedParts) {
  struct Case {
    const char* text;
    Words words;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b  c", {"a", "b", "c"}},
      {"a\tb", {"a\tb"}},  // blanks only: a tab is part of the word
      {"\"a b\" c", {"a b", "c"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"ab\"cd", {"ab", "cd"}},        // the closing quote ends the word at once
      {"ab\"c d\"ef", {"abc d", "ef"}},  // a quote inside a word opens a quoted part
      {"\"open to the end", {"open to the end"}},
      {"\"\"\"\"", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitWords(c.text), c.words) << c.text;
  }
}

TEST(CommandLine, DropsTheProgramAndTheReservedArguments) {
  EXPECT_EQ(ArgumentsFromCommandLine("\"C:\\Program Files\\Orbenta.exe\" one //INFO two"),
            (Words{"one", "two"}));
  EXPECT_EQ(ArgumentsFromCommandLine("Orbenta.exe"), Words{});
  EXPECT_EQ(ArgumentsFromCommandLine(""), Words{});
  // Only a leading // reserves an argument, so a bare // is dropped and a//b is kept.
  EXPECT_EQ(ArgumentsFromList({"/x", "//", "a//b"}), (Words{"/x", "a//b"}));
}

TEST(CommandLine, TakesAtMost127ArgumentsBeforeDroppingReservedOnes) {
  std::string line = "orbenta";
  Words list;
  // There are 130 words, the first of them reserved. The cut to 127 keeps //first through 127, and
  // dropping //first leaves 126 words, from 2 to 127.
  for (int i = 1; i <= 130; ++i) {
    const std::string word = i == 1 ? "//first" : std::to_string(i);
    line += " " + word;
    list.push_back(word);
  }
  // The command-line text and the list must give the same result.
  for (const Words& arguments : {ArgumentsFromCommandLine(line), ArgumentsFromList(list)}) {
    ASSERT_EQ(arguments.size(), 126u);
    EXPECT_EQ(arguments.front(), "2");
    EXPECT_EQ(arguments.back(), "127");
  }
}

}  // namespace
}  // namespace launcher
