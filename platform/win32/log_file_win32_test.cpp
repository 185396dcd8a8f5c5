// Windows names that open something other than a disk file.
#include <gtest/gtest.h>

#include "platform/log_file.h"

namespace platform {
namespace {

TEST(LogFileWin32Test, ADeviceIsRefusedAsALog) {
  for (const char* device : {"NUL", "\\\\.\\NUL"}) {
    std::unique_ptr<LogFile> file;
    const Status opened = LogFile::Open(device, LogFile::Mode::kExisting, &file);
    EXPECT_EQ(opened.os_code(), kOsAccessDenied) << device << ": " << opened.message();
    EXPECT_EQ(file, nullptr);
  }
}

}  // namespace
}  // namespace platform
