// A table read at length, which the engine reads through a mapping of its
// file, against writes, appends and cuts by other processes: each record
// gone to shows what the file holds at that moment, as one read per record
// would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/testing/test_hook.h"

namespace dbf {
namespace {

constexpr int kRecords = 200;
constexpr int kWidth = 100;  // with the flag, 101 bytes a record

using platform::testing::InChild;

// Record n holds the letter 'a' + n % 26 across its whole width.
std::string Letters(int n) { return std::string(kWidth, static_cast<char>('a' + n % 26)); }

// Whether this process maps the file at `path`.
bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.ends_with(path)) return true;
  }
  return false;
}

class LongReadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> records;
    for (int n = 1; n <= kRecords; ++n) records.push_back(Letters(n));
    path_ = folder_.Write("KV2.DBF", testing::TableBytes({{"KV_R1", 'C', kWidth}}, records));
    ASSERT_TRUE(engine_.OpenShared(path_));
    ASSERT_EQ(engine_.RecordCount(), static_cast<uint32_t>(kRecords));
  }

  // Goes to records 1 to `last`, checking each, so that the rest of the
  // table is read through the mapping.
  void ReadUpTo(int last) {
    for (int n = 1; n <= last; ++n) {
      engine_.GoTo(n);
      ASSERT_EQ(engine_.GetField("KV_R1").text(), Letters(n)) << n;
    }
    ASSERT_TRUE(Mapped(path_)) << "read at length, the table is mapped";
  }

  std::string Field(int n) {
    engine_.GoTo(n);
    return engine_.GetField("KV_R1").text();
  }

  platform::testing::ScratchFolder folder_;
  std::string path_;
  rt::RecordingHook hook_{rt::Value(false)};
  Engine engine_{platform::DefaultFileSystem()};
};

TEST_F(LongReadsTest, WritesAndAppendsOfAnotherProcessAreSeenAtTheNextGoTo) {
  ReadUpTo(40);
  ASSERT_EQ(InChild([&] {
              Engine writer(platform::DefaultFileSystem());
              if (!writer.OpenShared(path_)) return 1;
              for (int n : {5, 41, 150}) {
                writer.GoTo(n);
                if (!writer.LockRecord()) return 2;
                writer.PutField("KV_R1", "changed " + std::to_string(n));
              }
              writer.GoTo(150);
              writer.Delete();
              if (!writer.LockTable() || !writer.Append()) return 3;
              writer.PutField("KV_R1", "appended");
              writer.Close();
              return 0;
            }),
            0);

  EXPECT_EQ(Field(41), "changed 41" + std::string(kWidth - 10, ' ')) << "the next record";
  EXPECT_EQ(Field(5), "changed 5" + std::string(kWidth - 9, ' ')) << "a record read before";
  EXPECT_EQ(Field(150), "changed 150" + std::string(kWidth - 11, ' '));
  EXPECT_TRUE(engine_.Deleted());
  EXPECT_EQ(Field(42), Letters(42));
  EXPECT_EQ(engine_.RecordCount(), static_cast<uint32_t>(kRecords + 1));
  EXPECT_EQ(Field(kRecords + 1), "appended" + std::string(kWidth - 8, ' '));
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(LongReadsTest, AFileCutShortByAnotherProgramReadsBlankPastTheCut) {
  ReadUpTo(40);
  // The cut falls 30 bytes into record 51; records 52 on are gone, most of
  // them in pages the file no longer has.
  const std::string bytes = folder_.Read("KV2.DBF");
  const off_t cut = static_cast<off_t>(bytes.size() - (kRecords - 50) * (kWidth + 1) + 30);
  ASSERT_EQ(InChild([&] { return truncate(path_.c_str(), cut) == 0 ? 0 : 1; }), 0);

  // Records 51 and 52 share the file's new last page, where the mapping
  // shows zero bytes past the end; record 180 lies in a page gone whole.
  const std::string blank(kWidth, ' ');
  EXPECT_EQ(Field(51), Letters(51).substr(0, 29) + blank.substr(29)) << "the part still there";
  EXPECT_EQ(Field(52), blank);
  EXPECT_EQ(Field(50), Letters(50));
  EXPECT_EQ(Field(180), blank);
  EXPECT_FALSE(engine_.Deleted());
  EXPECT_EQ(engine_.RecordCount(), 50u);
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace dbf
