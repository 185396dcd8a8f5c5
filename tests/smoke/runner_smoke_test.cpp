// Runs natively and, in the Windows build, as a Windows program under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(RunnerSmoke, WritesAndReadsAFileInTheWorkingFolder) {
  const char* name = "runner_smoke.tmp";
  {
    std::ofstream out(name, std::ios::binary);
    out << "ORBENTA\r\n";
  }
  std::ifstream in(name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(name);
  EXPECT_EQ(text, "ORBENTA\r\n");
}
