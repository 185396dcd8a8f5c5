/*
 * Tests ModulePath, StartProcess with Wait, and StartSelfDeletion against real child processes in
 * a scratch folder. The fixture writes a shell script that records its arguments, reads files back
 * whole, and polls until a file is gone or a time limit passes.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/self_deletion.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ProcessTest : public ::testing::Test {
 protected:
  // A script that writes its arguments, one a line, to `record`.
  std::string RecordingScript(const fs::path& record) {
    const fs::path script = root_ / "Vellumex.exe";
    // printf '%s\n' writes each argument on its own line, so an argument holding spaces shows as a
    // single line; owner_all makes the script executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool GoneWithin(const fs::path& path, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // symlink_status does not follow links, so a dangling link still counts as present; the file
    // is checked every 20 ms until it is gone or the limit passes.
    while (fs::exists(fs::symlink_status(path))) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(ProcessTest, ModulePathIsThisProgram) {
  std::string path;
  ASSERT_TRUE(ModulePath(&path).ok());
  EXPECT_EQ(fs::path(path), fs::canonical("/proc/self/exe"));
}

TEST_F(ProcessTest, StartsWithArgumentsKeptWholeAndWaits) {
  const fs::path record = root_ / "args";
  ProcessStart start;
  start.program = RecordingScript(record);
  // The second argument holds a space and must reach the child as one argument, not split in two.
  start.arguments = {"-p", "/opt/Pellow Reader/"};
  Process process;
  ASSERT_TRUE(StartProcess(start, &process).ok());
  ASSERT_TRUE(process.Wait().ok());
  EXPECT_EQ(Read(record), "-p\n/opt/Pellow Reader/\n");
  // Wait resets the process once the child has ended, so started() is false again.
  EXPECT_FALSE(process.started());
}

TEST_F(ProcessTest, StartingAMissingProgramFails) {
  ProcessStart start;
  start.program = (root_ / "Vellumex.exe").string();
  Process process;
  EXPECT_EQ(StartProcess(start, &process).os_code(), kOsFileNotFound);
  EXPECT_FALSE(process.started());
}

// This process keeps running, but the file is not its program: the shell
// deletes it at once. The name would break a command pasted together.
TEST_F(ProcessTest, SelfDeletionRemovesAFileWhoseNameLooksLikeCommands) {
  // Quotes, a semicolon and $( ) in the name: if it were pasted into a shell command, pwned or
  // pwned2 would appear in the working folder or in root_.
  const fs::path file = root_ / "pel\"; touch pwned; \"$(touch pwned2) 'x'.exe";
  std::ofstream(file) << "copy";
  ASSERT_TRUE(StartSelfDeletion(file.string()).ok());
  EXPECT_TRUE(GoneWithin(file, std::chrono::seconds(10)));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

}  // namespace
}  // namespace platform
