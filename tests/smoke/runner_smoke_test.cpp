// Runs natively and, in the Windows build, as a 32-bit program under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(RunnerSmoke, BuildsForTheTargetWordSize) {
#ifdef _WIN32
  EXPECT_EQ(sizeof(void*), 4u);
#else
  EXPECT_GE(sizeof(void*), 4u);
#endif
}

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
