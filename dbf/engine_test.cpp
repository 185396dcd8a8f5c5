/*
 * Exercises the table engine against real files in a scratch folder, reached through a file system
 * that tests can make fail on chosen operations. Each test builds table bytes with TableBytes,
 * opens them in one or more work areas, and checks both the engine's answers and the bytes left on
 * disk. A fixed clock makes header dates predictable. A recording hook captures every raised error
 * and answers false unless a test sets another answer, so tests can check codes, file names and
 * the value an operation returns after an error.
 */
#include "dbf/engine.h"

#include <gtest/gtest.h>

#include <string>

#include "dbf/errors.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/clock.h"
#include "runtime/testing/test_hook.h"

namespace dbf {
namespace {

using testing::FieldSpec;
using testing::TableBytes;

// Two character fields give records of 10 bytes (a deletion-flag byte, then 1 and 8) and a header
// of 97 bytes: 32, plus 32 per descriptor, plus the terminator at offset 96; the offsets used in
// the tests below rest on these numbers.
const std::vector<FieldSpec> kMessageFields = {{"OP_CODE", 'C', 1}, {"KV_R1", 'C', 8}};

// A table of 40 fields "F1" to "F40" of one character each, whose header
// (1,313 bytes) is longer than the engine's first read, with `records`
// records whose fields hold "A".
std::string WideTable(int records) {
  std::vector<FieldSpec> fields;
  // Each record is 41 bytes: the flag byte plus forty one-byte fields.
  for (int i = 1; i <= 40; ++i) fields.push_back({"F" + std::to_string(i), 'C', 1});
  return TableBytes(fields,
                    std::vector<std::string>(static_cast<size_t>(records), std::string(40, 'A')));
}

class EngineTest : public ::testing::Test {
 protected:
  // Every header date the engine writes during a test comes from this fixed clock, so 2026-12-15
  // can be checked byte by byte; the previous source is kept so it can be restored.
  EngineTest()
      : previous_clock_(rt::SetClockSource(rt::FixedClock({rt::Date::FromYmd(2026, 12, 15), 0}))) {}
  ~EngineTest() override {
    // Closes every work area while the fixed clock is still set, so headers written on close still
    // take its date.
    engine_.CloseAll();
    rt::SetClockSource(std::move(previous_clock_));
  }

  std::string Write(const std::string& bytes, const std::string& name = "KV2.DBF") {
    return folder_.Write(name, bytes);
  }
  std::string Read(const std::string& name = "KV2.DBF") { return folder_.Read(name); }

  // Fails the test when nothing was raised but still returns: a static default error is handed
  // back then, so the field checks that follow never index an empty list.
  const rt::Error& LastError() {
    EXPECT_FALSE(hook_.errors().empty());
    static const rt::Error kNone;
    return hook_.errors().empty() ? kNone : hook_.errors().back();
  }

  platform::testing::ScratchFolder folder_;
  // Wraps the real file system; tests call FailOn to make chosen operations fail with a chosen OS
  // code.
  platform::FaultyFileSystem files_{platform::DefaultFileSystem()};
  // Declared after files_ because it keeps files_'s address, and members are built in declaration
  // order.
  Engine engine_{&files_};
  // Records each raised error and answers false, the value the raising operation then uses, unless
  // a test sets another answer.
  rt::RecordingHook hook_{rt::Value(false)};
  rt::ClockSource previous_clock_;
};

TEST_F(EngineTest, ReadsFieldsAtFullWidthAndPastTheEndBlank) {
  std::string path = Write(TableBytes(kMessageFields, {"1SERVER1", "2B"}));
  engine_.SelectFree();
  ASSERT_TRUE(engine_.OpenShared(path));
  EXPECT_EQ(engine_.Alias(), "KV2");
  EXPECT_EQ(engine_.RecordCount(), 2u);
  EXPECT_EQ(engine_.RecordNumber(), 1u);
  // Field names match without regard to case, and character fields come back at full width with
  // their trailing blanks.
  EXPECT_EQ(engine_.GetField("kv_r1").text(), "SERVER1 ");
  EXPECT_EQ(engine_.GetField("OP_CODE").text(), "1");

  engine_.GoTo(2);
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "B       ");
  // Going past the end lands on record count plus one, which reads blank and not deleted and
  // raises nothing.
  engine_.GoTo(7);
  EXPECT_EQ(engine_.RecordNumber(), 3u);
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "        ");
  EXPECT_FALSE(engine_.Deleted());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(EngineTest, CountComesFromTheFileSizeRoundedDown) {
  std::string bytes = TableBytes(kMessageFields, {"1A", "1B", "1C"});
  // Byte 4 holds the record count; the file still holds three records.
  bytes[4] = 2;  // the header lags behind another process's append
  // The literal is split because a hex escape takes every hex digit that follows, so "\x203" would
  // not be a blank followed by a 3.
  std::string path = Write(bytes +
                           "\x20"
                           "3");  // and a partial trailing record
  ASSERT_TRUE(engine_.OpenShared(path));
  // The count is (file size − 97) / 10 rounded down: 97 + 30 + 2 bytes give 3, so neither the
  // stale header count of 2 nor the two trailing bytes count.
  EXPECT_EQ(engine_.RecordCount(), 3u);
  engine_.GoTo(3);
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "C       ");
  engine_.GoTo(4);
  EXPECT_EQ(engine_.RecordNumber(), 4u);
  EXPECT_EQ(engine_.GetField("OP_CODE").text(), " ");
}

TEST_F(EngineTest, AppendWritesABlankRecordAndCommitRewritesTheHeader) {
  std::string original = TableBytes(kMessageFields, {"1A"});
  original[12] = 'x';                           // reserved bytes are written back as read
  original[28] = 0x03;                          // only the production-index bit survives
  original[29] = 0x57;                          // code page mark
  // The end mark follows the last record, so Append must write its blank record where the mark
  // stood.
  std::string path = Write(original + "\x1A");  // another writer's end mark
  ASSERT_TRUE(engine_.OpenShared(path));

  ASSERT_TRUE(engine_.LockTable());
  ASSERT_TRUE(engine_.Append());
  EXPECT_EQ(engine_.RecordNumber(), 2u);
  std::string after_append = Read();
  // The 10 blanks start where the end mark was, so the mark is overwritten and none follows the
  // new record.
  EXPECT_EQ(after_append.substr(original.size()), std::string(10, ' '));  // blank, no end mark
  EXPECT_EQ(after_append[4], 1) << "the header waits for the commit";

  engine_.PutField("OP_CODE", "3");
  // Longer than the 8-byte field, so it is cut to "A name l".
  engine_.PutField("KV_R1", "A name longer than the field");
  EXPECT_EQ(Read(), after_append) << "field writes wait for the commit";
  engine_.CommitAll();
  engine_.Unlock();

  std::string file = Read();
  ASSERT_EQ(file.size(), original.size() + 10);
  EXPECT_EQ(file.substr(original.size()), " 3A name l");
  // The commit writes the fixed clock's date as year minus 1900, month and day, then the new count
  // of 2.
  EXPECT_EQ(file[1], 126);  // 2026 - 1900
  EXPECT_EQ(file[2], 12);
  EXPECT_EQ(file[3], 15);
  EXPECT_EQ(file[4], 2);
  EXPECT_EQ(file[12], 'x');
  // Of 0x03, only the low bit is kept.
  EXPECT_EQ(file[28], 0x01);
  EXPECT_EQ(file[29], 0x57);
  // The field descriptors from offset 32 and the first record come back unchanged.
  EXPECT_EQ(file.substr(32, original.size() - 32), original.substr(32));
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(EngineTest, AppendWithoutTheTableLockLocksTheNewRecord) {
  std::string path = Write(TableBytes(kMessageFields, {"1A"}));
  ASSERT_TRUE(engine_.OpenShared(path, "ONE"));
  engine_.Select(2);
  ASSERT_TRUE(engine_.OpenShared(path, "TWO"));

  // Without the table lock, Append takes the new record's lock for this work area.
  ASSERT_TRUE(engine_.Append());  // holds record 2's lock
  engine_.PutField("KV_R1", "two");
  engine_.SelectAlias("one");
  engine_.GoTo(2);
  // ONE is refused both the record TWO holds and the whole table.
  EXPECT_FALSE(engine_.LockRecord());
  EXPECT_FALSE(engine_.LockTable());

  engine_.SelectAlias("TWO");
  engine_.Close();  // writes the record and lets go of its lock
  engine_.SelectAlias("ONE");
  engine_.GoTo(2);
  // The pending field reached the file when TWO closed, so ONE's read sees it at full width.
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "two     ");
  EXPECT_TRUE(engine_.LockTable());
}

TEST_F(EngineTest, WorkAreasOnOneFileExcludeEachOther) {
  std::string path = Write(TableBytes(kMessageFields, {"1A", "1B"}));
  ASSERT_TRUE(engine_.OpenShared(path, "A"));
  // Picks an area not in use; with A open in the first, the check below expects area 2.
  engine_.SelectFree();
  EXPECT_EQ(engine_.selected(), 2);
  ASSERT_TRUE(engine_.OpenShared(path, "B"));
  engine_.SelectFree();
  ASSERT_TRUE(engine_.OpenShared(path, "C"));

  engine_.SelectAlias("A");
  ASSERT_TRUE(engine_.LockRecord());  // record 1
  engine_.SelectAlias("B");
  EXPECT_FALSE(engine_.LockRecord());
  EXPECT_FALSE(engine_.LockTable());
  engine_.GoTo(2);
  EXPECT_TRUE(engine_.LockRecord());

  // Closing a third handle on the file keeps A's and B's locks.
  engine_.SelectAlias("C");
  engine_.Close();
  engine_.SelectAlias("A");
  engine_.GoTo(2);
  EXPECT_FALSE(engine_.LockRecord());  // B holds it; A's record 1 lock went with the try
  engine_.SelectAlias("B");
  engine_.GoTo(1);
  EXPECT_TRUE(engine_.LockRecord()) << "locking record 1 released B's record 2";
  engine_.SelectAlias("A");
  engine_.GoTo(2);
  EXPECT_TRUE(engine_.LockRecord());

  // The table lock: refused while another holds a record, then excludes all.
  EXPECT_FALSE(engine_.LockTable());
  engine_.SelectAlias("B");
  engine_.Unlock();
  engine_.SelectAlias("A");
  EXPECT_TRUE(engine_.LockTable());
  EXPECT_TRUE(engine_.LockRecord()) << "the table lock covers every record";
  engine_.SelectAlias("B");
  EXPECT_FALSE(engine_.LockRecord());

  engine_.SelectAlias("B");
  // A refused append raises an error that allows a default and names the file, and it leaves the
  // count at 2.
  EXPECT_FALSE(engine_.Append());
  EXPECT_EQ(LastError().gen_code, rt::kGenAppendLock);
  EXPECT_EQ(LastError().sub_code.number(), kSubAppendLock);
  EXPECT_TRUE(LastError().can_default);
  EXPECT_EQ(LastError().file_name.text(), path);
  EXPECT_EQ(engine_.RecordCount(), 2u) << "a refused append writes nothing";
}

TEST_F(EngineTest, WritesNeedALockAndTheRightType) {
  std::string path = Write(TableBytes({{"NAME", 'C', 4}, {"COUNT", 'N', 5, 1}}, {"ab"}));
  ASSERT_TRUE(engine_.OpenShared(path));

  // Writes with no lock covering the record raise Unlocked, and a deletion counts as a write.
  engine_.PutField("NAME", "xy");
  EXPECT_EQ(LastError().gen_code, rt::kGenUnlocked);
  EXPECT_EQ(LastError().sub_code.number(), kSubUnlocked);
  engine_.Delete();
  EXPECT_EQ(LastError().gen_code, rt::kGenUnlocked);

  ASSERT_TRUE(engine_.LockRecord());
  // Clears the two unlocked errors so the count below covers only the type errors.
  hook_.clear();
  // A number into a character field, then text into a numeric one: both are refused.
  engine_.PutField("NAME", 12);
  EXPECT_EQ(LastError().gen_code, rt::kGenDataType);
  EXPECT_EQ(LastError().sub_code.number(), kSubDataType);
  engine_.PutField("COUNT", "12");
  EXPECT_EQ(LastError().gen_code, rt::kGenDataType);
  EXPECT_EQ(hook_.errors().size(), 2u);

  engine_.PutField("COUNT", 12.34);
  engine_.Delete();
  engine_.Unlock();
  // Unlock writes the record: "*" for deleted, NAME "ab" padded to 4, and 12.34 at width 5 with 1
  // decimal as " 12.3".
  EXPECT_EQ(Read().substr(Read().size() - 10), "*ab   12.3");
  EXPECT_TRUE(engine_.Deleted());
}

TEST_F(EngineTest, MissingFieldIsAnUndefinedVariable) {
  std::string path = Write(TableBytes(kMessageFields, {"1A"}));
  ASSERT_TRUE(engine_.OpenShared(path));
  hook_.set_answer("substitute");
  // The hook's answer becomes the value GetField returns for the missing name.
  EXPECT_EQ(engine_.GetField("KV_R9").text(), "substitute");
  EXPECT_EQ(LastError().gen_code, rt::kGenNoVariable);
  EXPECT_EQ(LastError().sub_code.number(), rt::kSubUndefinedVariable);
  EXPECT_EQ(LastError().operation.text(), "KV_R9");
}

TEST_F(EngineTest, AnEmptyWorkAreaRaisesNotInUse) {
  EXPECT_FALSE(engine_.LockTable());
  EXPECT_EQ(LastError().gen_code, rt::kGenNoTable);
  EXPECT_FALSE(engine_.Append());
  engine_.GetField("KV_R1");
  // LockTable, Append and GetField each raise one error when the area holds no table.
  EXPECT_EQ(hook_.errors().size(), 3u);
  // Queries and closing are harmless.
  EXPECT_EQ(engine_.RecordCount(), 0u);
  EXPECT_EQ(engine_.Alias(), "");
  engine_.Close();
  engine_.Unlock();
  EXPECT_FALSE(engine_.SelectAlias("KV2"));
  EXPECT_EQ(hook_.errors().size(), 3u);
}

TEST_F(EngineTest, OpenErrorsCarryTheOsCodeAndFileName) {
  struct Case {
    const char* what;
    std::string path;
    uint32_t os_code;
  } cases[] = {
      {"missing file", folder_.File("KV2.DBF"), platform::kOsFileNotFound},
      {"missing folder", folder_.File("none") + "\\KV2.DBF", platform::kOsPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hook_.clear();
    // Set beforehand to show that an open attempt resets it even when the open fails.
    engine_.set_net_error(true);
    EXPECT_FALSE(engine_.OpenShared(c.path));
    EXPECT_FALSE(engine_.net_error()) << "an open clears the indicator";
    ASSERT_EQ(hook_.errors().size(), 1u);
    EXPECT_EQ(LastError().gen_code, rt::kGenOpen);
    EXPECT_EQ(LastError().sub_code.number(), kSubOpen);
    EXPECT_EQ(LastError().os_code, c.os_code);
    EXPECT_EQ(LastError().file_name.text(), c.path);
    EXPECT_TRUE(LastError().can_default);
    EXPECT_EQ(engine_.Alias(), "");
  }
}

TEST_F(EngineTest, SharingViolationLeavesTheWorkAreaEmpty) {
  std::string path = Write(TableBytes(kMessageFields, {"1A"}));
  ASSERT_TRUE(engine_.OpenShared(path));
  // From here on every open fails with a sharing violation; the open above succeeded before this.
  files_.FailOn(platform::FileOp::kOpen, platform::kOsSharingViolation);
  // The handler's answer for this case: set the indicator, give up.
  rt::ErrorHook previous = rt::SetErrorHook([this](const rt::Error& error) {
    if (error.gen_code == rt::kGenOpen && error.os_code == platform::kOsSharingViolation &&
        error.can_default) {
      engine_.set_net_error(true);
    }
    return rt::Value(false);
  });
  // Opening in the same work area first closes the table it held, so after the failure the area is
  // empty.
  EXPECT_FALSE(engine_.OpenShared(path));
  // The hook is restored before the checks, which only look at the indicator the handler set.
  rt::SetErrorHook(std::move(previous));
  EXPECT_TRUE(engine_.net_error());
  EXPECT_EQ(engine_.Alias(), "") << "the table held before was closed";
}

TEST_F(EngineTest, ReadAndWriteFailuresAreRaised) {
  std::string path = Write(TableBytes(kMessageFields, {"1A", "1B"}));
  ASSERT_TRUE(engine_.OpenShared(path));

  files_.FailOn(platform::FileOp::kRead, platform::kOsReadFault, 0, 1);
  // Moving to record 2 reads it from the file, so the forced read failure comes out as a Read
  // error with its OS code.
  engine_.GoTo(2);
  EXPECT_EQ(LastError().gen_code, rt::kGenRead);
  EXPECT_EQ(LastError().sub_code.number(), kSubRead);
  EXPECT_EQ(LastError().os_code, platform::kOsReadFault);

  ASSERT_TRUE(engine_.LockRecord());
  engine_.PutField("KV_R1", "new");
  files_.FailOn(platform::FileOp::kWrite, platform::kOsDiskFull, 0, 1);
  // The pending field write fails during the commit and raises a Write error.
  engine_.CommitAll();
  EXPECT_EQ(LastError().gen_code, rt::kGenWrite);
  EXPECT_EQ(LastError().sub_code.number(), kSubWrite);
  EXPECT_EQ(LastError().os_code, platform::kOsDiskFull);

  files_.FailOn(platform::FileOp::kRead, platform::kOsReadFault);
  engine_.Close();
  // Reading the header during a fresh open fails, and this is raised as a Read error, not an Open
  // error.
  EXPECT_FALSE(engine_.OpenShared(path));
  EXPECT_EQ(LastError().gen_code, rt::kGenRead);
}

// `bytes` (a table of kMessageFields) with its terminator at offset 96
// replaced by `filler`, the header length set to match.
std::string WithoutTerminator(const std::string& bytes, const std::string& filler) {
  // Bytes from 97 on are the records, kept after the filler.
  std::string changed = bytes.substr(0, 96) + filler + bytes.substr(97);
  const size_t header_length = 96 + filler.size();
  // The header length is stored little-endian at bytes 8 and 9: with a filler of 5, 96 + 5 = 101
  // gives 0x65 and 0x00.
  changed[8] = static_cast<char>(header_length & 0xFF);
  changed[9] = static_cast<char>(header_length >> 8);
  return changed;
}

TEST_F(EngineTest, CorruptTablesAreRefusedWithTheFileName) {
  std::string good = TableBytes(kMessageFields, {"1A"});
  // Returns a copy of the good table with one byte replaced.
  auto with = [&](size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  // Each case breaks one rule. The header length at bytes 8–9 must cover the 97 bytes and fit the
  // file (0x10 in byte 9 asks for 4,193 of 107). The record length at bytes 10–11 must equal the
  // fields' 10 (a flipped bit in byte 11 makes 522). The header must be whole descriptors ending
  // in a terminator, so 101 or 127 bytes fail.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"truncated header", good.substr(0, 20)},
      {"version 0x02", with(0, 0x02)},
      {"version 0x00", with(0, 0x00)},
      {"header length 0", with(8, 0)},
      {"header length 32", with(8, 32)},
      {"header length beyond the file", with(9, 0x10)},
      {"record length 0", with(10, 0)},
      {"fields longer than the record", with(10, 5)},
      {"record one byte longer than its fields", with(10, 11)},
      {"one bit flipped in the record length", with(11, 0x02)},
      {"no terminator", with(96, 'X')},
      {"no terminator in a header of 32 + 32 n + 5 bytes", WithoutTerminator(good, "XXXXX")},
      {"no terminator in a header of 32 + 32 n + 31 bytes",
       WithoutTerminator(good, std::string(31, '\0'))},
      {"header cut inside the descriptors", good.substr(0, 70)},
      {"header of 40 fields cut after 1,100 bytes", WideTable(1).substr(0, 1100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hook_.clear();
    std::string path = Write(c.bytes);
    EXPECT_FALSE(engine_.OpenShared(path));
    // Exactly one Corruption error, allowing a default and naming the path, and the work area is
    // left empty.
    ASSERT_EQ(hook_.errors().size(), 1u);
    EXPECT_EQ(LastError().gen_code, rt::kGenCorruption);
    EXPECT_EQ(LastError().sub_code.number(), kSubCorruption);
    EXPECT_EQ(LastError().file_name.text(), path);
    EXPECT_TRUE(LastError().can_default);
    EXPECT_EQ(engine_.Alias(), "");
  }
}

TEST_F(EngineTest, AHeaderOfWholeDescriptorsWithoutTerminatorOpens) {
  // A header of 96 bytes: 32 plus two descriptors, with no terminator.
  std::string path = Write(WithoutTerminator(TableBytes(kMessageFields, {"1abcdefgh"}), ""));
  ASSERT_TRUE(engine_.OpenShared(path))
      << (hook_.errors().empty() ? "" : LastError().operation.text());
  EXPECT_EQ(engine_.RecordCount(), 1u);
  EXPECT_EQ(engine_.GetField("OP_CODE").text(), "1");
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "abcdefgh");
  ASSERT_TRUE(engine_.LockTable());
  ASSERT_TRUE(engine_.Append());
  engine_.PutField("KV_R1", "appended");
  engine_.Close();
  const std::string bytes = Read();
  // Appending and closing leave the stored header length at 96 rather than adding a terminator.
  EXPECT_EQ(bytes.substr(8, 2), std::string("\x60\x00", 2)) << "the header length stays 96";
  // The first record follows at 96; the appended one has a blank flag and OP_CODE, then
  // "appended".
  EXPECT_EQ(bytes.substr(96), " 1abcdefgh  appended");
}

TEST_F(EngineTest, PaddingAfterTheDescriptorsStillOpens) {
  std::string base = TableBytes(kMessageFields, {});
  // 263 bytes of padding after the terminator, as some writers leave.
  std::string header = base;
  // 97 + 263 = 360, stored little-endian in bytes 8 and 9 as 0x68 and 0x01.
  int header_length = static_cast<int>(base.size()) + 263;
  header[8] = static_cast<char>(header_length & 0xFF);
  header[9] = static_cast<char>(header_length >> 8);
  header[0] = 0x30;
  // Records start at the stated header length, after the padding, not right after the terminator.
  std::string path = Write(header + std::string(263, '\0') + " 1abcdefgh" + " 2ijklmnop");
  ASSERT_TRUE(engine_.OpenShared(path));
  EXPECT_EQ(engine_.RecordCount(), 2u);
  engine_.GoTo(2);
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "ijklmnop");
}

TEST_F(EngineTest, NamesStoredWithBlankPaddingAreFound) {
  std::string path = Write(TableBytes({{"OP_CODE    ", 'C', 1}, {"KV_R1 ", 'C', 8}}, {"1SERVER1"}));
  ASSERT_TRUE(engine_.OpenShared(path));
  // Lookup trims blanks and ignores case on both the stored and the asked name.
  for (const char* asked : {"OP_CODE", "op_code  "}) {
    EXPECT_EQ(engine_.GetField(asked).text(), "1") << asked;
  }
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "SERVER1 ");
  ASSERT_TRUE(engine_.LockRecord());
  engine_.PutField("kv_r1", "changed");
  engine_.Close();
  EXPECT_EQ(Read().substr(Read().size() - 10), " 1changed ");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(EngineTest, CharacterFieldLengthTakesTwoBytes) {
  // 260 does not fit in one byte, so the layout must read the length from two bytes; the record is
  // 1 + 260 + 2 = 263 bytes.
  std::string path =
      Write(TableBytes({{"LONG", 'C', 260}, {"TAIL", 'C', 2}}, {std::string(260, 'x') + "ok"}));
  ASSERT_TRUE(engine_.OpenShared(path));
  ASSERT_EQ(engine_.table()->layout().fields[0].length, 260);
  EXPECT_EQ(engine_.GetField("LONG").text(), std::string(260, 'x'));
  EXPECT_EQ(engine_.GetField("TAIL").text(), "ok");
}

TEST_F(EngineTest, LockedRecordIsReadAfresh) {
  std::string path = Write(TableBytes(kMessageFields, {"1A"}));
  ASSERT_TRUE(engine_.OpenShared(path, "READER"));
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "A       ");
  engine_.Select(2);
  ASSERT_TRUE(engine_.OpenShared(path, "WRITER"));
  ASSERT_TRUE(engine_.LockRecord());
  engine_.PutField("KV_R1", "changed");
  engine_.Unlock();

  engine_.SelectAlias("READER");
  // READER still holds its earlier copy of the record; a read without a lock does not go back to
  // the file.
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "A       ") << "reading takes no lock";
  ASSERT_TRUE(engine_.LockRecord());
  // Taking the lock rereads the record and picks up WRITER's change.
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "changed ");
  engine_.PutField("OP_CODE", "2");
  engine_.Close();
  // Closing writes the copy read under the lock, with READER's own change on top of it.
  EXPECT_EQ(Read().substr(Read().size() - 10), " 2changed ");
}

TEST_F(EngineTest, AHeaderLongerThanTheFirstReadOpensAndCounts) {
  // Zero, one and three records: the count must come from the file size even when the 1,313-byte
  // header runs past the first read.
  for (int records : {0, 1, 3}) {
    SCOPED_TRACE(records);
    ASSERT_TRUE(engine_.OpenShared(Write(WideTable(records))));
    EXPECT_EQ(engine_.RecordCount(), static_cast<uint32_t>(records));
    EXPECT_EQ(engine_.RecordNumber(), 1u);
    // With no records, the current record is the blank one past the end.
    EXPECT_EQ(engine_.GetField("F40").text(), records == 0 ? " " : "A");
    // Closes so the next round can open in the same work area.
    engine_.Close();
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// A deletion mark taken under a fresh record lock writes the record as the
// file holds it then, and the work area reads it so afterwards.
TEST_F(EngineTest, ADeletionMarkKeepsWhatAnotherHandleWroteBeforeTheLock) {
  std::string path = Write(TableBytes(kMessageFields, {"1A", "1B"}));
  ASSERT_TRUE(engine_.OpenShared(path, "MARKER"));
  engine_.GoTo(2);
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "B       ");
  engine_.Select(2);
  ASSERT_TRUE(engine_.OpenShared(path, "WRITER"));
  engine_.GoTo(2);
  ASSERT_TRUE(engine_.LockRecord());
  engine_.PutField("KV_R1", "changed");
  engine_.Close();

  engine_.SelectAlias("MARKER");
  // The lock rereads record 2 with WRITER's change before the mark is set.
  ASSERT_TRUE(engine_.LockRecord());
  engine_.Delete();
  EXPECT_TRUE(engine_.Deleted());
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "changed ");
  engine_.Unlock();
  // Record 1 is untouched, and record 2 is written with the mark over WRITER's text, not over
  // MARKER's old copy.
  EXPECT_EQ(Read().substr(Read().size() - 20), " 1A       *1changed ");

  // Marked and then written: the whole record goes out with the mark.
  engine_.GoTo(1);
  ASSERT_TRUE(engine_.LockRecord());
  engine_.Delete();
  engine_.PutField("OP_CODE", "4");
  engine_.Close();
  // Record 1 goes out with both the mark and the new OP_CODE.
  EXPECT_EQ(Read().substr(Read().size() - 20), "*4A       *1changed ");
  EXPECT_TRUE(hook_.errors().empty());
}

// After changes in place the header reads as a rewrite would leave it:
// today's date and the count of the file's size.
TEST_F(EngineTest, ChangesInPlaceLeaveTheHeaderWithTodaysDateAndTheCount) {
  const std::string table = TableBytes(kMessageFields, {"1A", "1B"});
  // A copy of the table with the date bytes 1–3 and the count byte 4 replaced.
  auto header = [&](int year, int month, int day, int count) {
    std::string bytes = table;
    bytes[1] = static_cast<char>(year - 1900);
    bytes[2] = static_cast<char>(month);
    bytes[3] = static_cast<char>(day);
    bytes[4] = static_cast<char>(count);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"today and the count", header(2026, 12, 15, 2)},
      {"an older date", header(2026, 12, 14, 2)},
      {"a count that an append left behind", header(2026, 12, 15, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write(c.bytes);
    ASSERT_TRUE(engine_.OpenShared(path));
    EXPECT_EQ(engine_.RecordCount(), 2u);
    engine_.GoTo(2);
    ASSERT_TRUE(engine_.LockRecord());
    engine_.Delete();
    engine_.Close();
    std::string file = Read();
    // Whatever date and count were stored, the first 8 bytes come out with the clock's date and a
    // count of 2 taken from the file's size.
    EXPECT_EQ(file.substr(0, 8), header(2026, 12, 15, 2).substr(0, 8));
    // The other 89 header bytes and record 1 (89 + 10 = 99) stay as written; only record 2
    // changes, gaining its mark.
    EXPECT_EQ(file.substr(8), c.bytes.substr(8, 99) + "*1B       ");
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace dbf
