// The launcher's start-up under a file-size limit (RLIMIT_FSIZE), in a child
// process that has the limit: a fatal error whose log entry passes the limit
// must still show its stop box and leave the log ending in a whole entry.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "errors/error_trap.h"
#include "kit/headless/recording_backend.h"
#include "kit/state.h"
#include "launcher/startup.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace launcher {
namespace {

TEST(LauncherFileSizeLimit, AnEntryPastTheLimitIsCutBackAndTheStopBoxShows) {
  rt::ClearVariables();
  rt::ClearProcedures();
  kit::GetState() = kit::State{};
  platform::testing::ScratchFolder folder;
  kit::headless::RecordingBackend kit;
  kit.set_exe_file_name(folder.File("orbenta"));
  kit.FailOn("CreateOwnerButton", "btn3");
  const std::string log_path = folder.File("ErrorLog.htm");
  const std::string earlier = "<p>earlier entry<BR>\r\n<HR>\r\n</BODY></HTML>";
  std::ofstream(log_path, std::ios::binary) << earlier;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for the first lines of the entry, not for all of it.
    const rlim_t limit = earlier.size() + 100;
    const struct rlimit file_size { limit, limit };
    if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) _exit(2);
    int code = -1;
    try {
      RunOrbenta({});
    } catch (const kit::headless::ProcessExit& exit) {
      code = exit.code;
    }
    _exit(code == errors::kFatalExitCode && kit.CallsOf("StopBox").size() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "no stop box, or the process did not end through it";
  std::ifstream in(log_path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            earlier)
      << "the torn entry is cut off";
  rt::SetErrorHook(nullptr);
}

}  // namespace
}  // namespace launcher
