// The error log where the file system works against it: a log path that is
// not a regular file, a disk that fills up in the middle of an entry, and a
// reader that holds a lock on the log.
// Each case runs in a child process, so a hang ends in a failure and a file
// size limit stays with the child.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "errors/error_trap.h"
#include "errors/testing/log_test_fixture.h"

namespace errors {
namespace {

constexpr int kHung = -1;

// Runs `body` in a child and gives its exit code, or kHung when it has not
// ended within 10 s (it is killed then).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return kHung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Holds a shared lock on the whole of `path` from another process, as any
// reader of the file may, until the holder is destroyed.
class ReadLockHolder {
 public:
  explicit ReadLockHolder(const std::string& path) {
    int locked[2];
    if (pipe(locked) != 0 || pipe(release_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(locked[0]);
      close(release_[1]);
      const int fd = open(path.c_str(), O_RDONLY);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
      if (write(locked[1], "L", 1) != 1) _exit(1);
      char ignored;
      while (read(release_[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(locked[1]);
    close(release_[0]);
    char byte = 0;
    holding_ = read(locked[0], &byte, 1) == 1;
    close(locked[0]);
  }
  ~ReadLockHolder() {
    close(release_[1]);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

class LogFaultsTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    rt::SetErrorHook([](const rt::Error& error) { return DEFERROR(error); });
    LSHOWDETAILERROR(true);
  }

  // Raises a fatal error; 0 when the handler ended the process after one
  // stop box that shows the error, else what went wrong.
  int RaiseAndCheckTheBox() {
    try {
      rt::RaiseError(
          rt::BaseError(rt::kGenBound, rt::kSubArrayRead, "Bound error", "array access"));
    } catch (const kit::headless::ProcessExit&) {
      const auto boxes = kit_.CallsOf("StopBox");
      if (boxes.size() != 1) return 2;
      return boxes[0].args[0].rfind("Error BASE/1132  Bound error: array access", 0) == 0 ? 0 : 3;
    }
    return 4;  // the handler returned
  }

  // The log after one error in an empty folder.
  std::string OneEntryLog() {
    EXPECT_EQ(InChild([this] { return RaiseAndCheckTheBox(); }), 0);
    std::string log = ReadLog();
    std::filesystem::remove(log_path_);
    return log;
  }
};

TEST_F(LogFaultsTest, APathThatIsNotARegularFileGivesNoEntryAndTheStopBox) {
  const struct {
    const char* what;
    std::function<std::string()> make;
  } cases[] = {
      {"a FIFO without a reader",
       [&] {
         const std::string fifo = (folder_ / "fifo.htm").string();
         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
       }},
      {"a folder",
       [&] {
         std::filesystem::create_directory(folder_ / "folder.htm");
         return (folder_ / "folder.htm").string();
       }},
      {"a device", [] { return std::string("/dev/null"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kit::GetState().ErrorLogFile = c.make();
    EXPECT_EQ(InChild([this] { return RaiseAndCheckTheBox(); }), 0) << "(" << kHung << ": hung)";
  }
}

TEST_F(LogFaultsTest, AFullDiskCutsTheLogBackToItsLastWholeEntry) {
  const std::string one = OneEntryLog();
  const std::string entry = one.substr(Head().size());
  ASSERT_EQ(entry.rfind("<p class=", 0), 0u);
  const struct {
    const char* what;
    bool earlier_entry;  // the log already holds one entry
    size_t room;         // bytes the disk takes beyond the log's size
    bool reader_lock;    // a reader holds a lock: the entry is written without one
  } cases[] = {
      {"no room for a new log's head", false, 100, false},
      {"the entry cut in its message line", true, 80, false},
      {"only the closing text missing", true, entry.size() - 5, false},
      {"the entry cut, written without the lock", true, 80, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(log_path_);
    if (c.earlier_entry) std::ofstream(log_path_, std::ios::binary) << one;
    const std::string before = LogExists() ? ReadLog() : std::string();
    std::optional<ReadLockHolder> reader;
    if (c.reader_lock) {
      ASSERT_TRUE(reader.emplace(log_path_).holding());
    }
    const int full_disk = InChild([&] {
      const rlim_t limit = before.size() + c.room;
      const struct rlimit file_size { limit, limit };
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
      if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) return 5;
      return RaiseAndCheckTheBox();
    });
    EXPECT_EQ(full_disk, 0) << "the stop box still reports the error";
    EXPECT_EQ(ReadLog(), before) << "the torn entry is cut off";
    reader.reset();

    // The next error, with room again, appends a whole entry.
    EXPECT_EQ(InChild([this] { return RaiseAndCheckTheBox(); }), 0);
    EXPECT_EQ(ReadLog(), c.earlier_entry ? one + entry : one);
  }
}

// What a program meets that installs the handler and nothing else: the
// size limit's signal is left to its default action, which ends the process.
TEST_F(LogFaultsTest, AFileSizeLimitInsideTheEntryIsAFullDiskForAnyProgramWithTheHandler) {
  const std::string one = OneEntryLog();
  const std::string entry = one.substr(Head().size());
  const size_t offsets[] = {0, 1, 40, entry.size() / 2, entry.size() - 2, entry.size() - 1};
  for (const size_t offset : offsets) {
    SCOPED_TRACE("limit " + std::to_string(offset) + " bytes into the entry");
    std::ofstream(log_path_, std::ios::binary | std::ios::trunc) << one;
    const int code = InChild([&] {
      signal(SIGXFSZ, SIG_DFL);
      const rlim_t limit = one.size() + offset;
      const struct rlimit file_size { limit, limit };
      if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) return 5;
      ERRORSYS();
      kit::GetState().ErrorLogFile = log_path_;  // the kit's start-up put it beside the program
      try {
        rt::RaiseError(
            rt::BaseError(rt::kGenBound, rt::kSubArrayRead, "Bound error", "array access"));
      } catch (const kit::headless::ProcessExit& exit) {
        return exit.code;
      }
      return 4;  // the handler returned
    });
    EXPECT_EQ(code, kFatalExitCode) << "(" << 128 + SIGXFSZ << ": ended by the size limit)";
    EXPECT_EQ(ReadLog(), one) << "the torn entry is cut off";
  }
}

TEST_F(LogFaultsTest, AReaderHoldingALockDelaysTheEntryButNeitherLosesNorTearsIt) {
  const std::string one = OneEntryLog();
  const std::string entry = one.substr(Head().size());
  std::ofstream(log_path_, std::ios::binary) << one;
  {
    ReadLockHolder reader(log_path_);
    ASSERT_TRUE(reader.holding());
    EXPECT_EQ(InChild([this] { return RaiseAndCheckTheBox(); }), 0) << "(" << kHung << ": hung)";
  }
  EXPECT_EQ(ReadLog(), one + entry);
}

}  // namespace
}  // namespace errors
