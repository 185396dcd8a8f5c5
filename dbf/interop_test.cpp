// Tables written by other programs (shapelib's dbfcreate/dbfadd, python3-dbf)
// are opened, read, appended to and rewritten by the engine, then read back
// by programs that no one here wrote (python3-dbfread, GDAL's ogrinfo).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dbf/engine.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/clock.h"
#include "runtime/testing/test_hook.h"

namespace dbf {
namespace {

class InteropTest : public ::testing::Test {
 protected:
  // A fixed clock makes the last-update date that the engine stamps into the header known in
  // advance. The check after PythonDbfTableOfEveryTypeRoundTrips compares it.
  InteropTest()
      : previous_clock_(rt::SetClockSource(rt::FixedClock({rt::Date::FromYmd(2026, 12, 15), 0}))) {}
  // Restores the clock source that was replaced in the constructor.
  ~InteropTest() override { rt::SetClockSource(std::move(previous_clock_)); }

  // Runs a shell command in the scratch folder; its standard output.
  std::string Run(const std::string& command) {
    std::string out = folder_.File("out.txt");
    // The cd makes relative table names resolve inside the scratch folder. Only standard output
    // goes to out.txt, and it is read back afterward.
    std::string line = "cd '" + folder_.path().string() + "' && " + command + " > '" + out + "'";
    // A nonzero exit fails the test but the output is still returned, so the failing check can
    // show it.
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return folder_.Read("out.txt");
  }

  // Runs a Python program with Debian's python3, which sees python3-dbf and
  // python3-dbfread (a python3 earlier on the PATH may not).
  std::string Python(const std::string& program) {
    folder_.Write("program.py", program);
    return Run("/usr/bin/python3 program.py");
  }

  // Every record as dbfread sees it, one line each: deleted flag, then the values.
  std::string DbfRead(const std::string& file) {
    return Python(
        "import dbfread\n"
        "t = dbfread.DBF('" +
        file +
        "', load=True)\n"
        "print(len(t.records), len(t.deleted))\n"
        "for r in t.records: print('live', list(r.values()))\n"
        "for r in t.deleted: print('deleted', list(r.values()))\n");
  }

  platform::testing::ScratchFolder folder_;
  Engine engine_{platform::DefaultFileSystem()};
  // Collects the errors the engine raises. Each test expects none after its writes.
  rt::RecordingHook hook_{rt::Value(false)};
  rt::ClockSource previous_clock_;
};

TEST_F(InteropTest, ShapelibTableAppendedToAndReadBack) {
  Run("dbfcreate kv2.dbf -s OP_CODE 1 -s KV_R1 12 -n SEQ 6 2 && "
      "dbfadd kv2.dbf 1 hello 3.5 && dbfadd kv2.dbf 2 world 12");
  ASSERT_TRUE(engine_.OpenShared(folder_.File("kv2.dbf")));
  EXPECT_EQ(engine_.Alias(), "KV2");
  // Shapelib ends the file with an end mark. The count comes from the file size in whole records,
  // so that byte is not counted.
  EXPECT_EQ(engine_.RecordCount(), 2u) << "the end mark is not a record";
  // KV_R1 is 12 wide, so "hello" comes back padded with seven blanks.
  EXPECT_EQ(engine_.GetField("KV_R1").text(), "hello       ");
  EXPECT_EQ(engine_.GetField("SEQ").number(), 3.5);

  ASSERT_TRUE(engine_.LockTable());
  ASSERT_TRUE(engine_.Append());
  engine_.PutField("OP_CODE", "3");
  engine_.PutField("KV_R1", "third");
  engine_.PutField("SEQ", 7.25);
  // Writes the appended record and a header whose count includes it, so other readers see three
  // records.
  engine_.CommitAll();
  engine_.Unlock();
  engine_.GoTo(1);
  // GoTo releases nothing, but Delete needs a lock covering record 1, and the table lock was
  // dropped by Unlock.
  ASSERT_TRUE(engine_.LockRecord());
  engine_.Delete();
  engine_.Close();
  EXPECT_TRUE(hook_.errors().empty());

  // dbfread lists live records first, then deleted ones. So record 1 appears last with the counts
  // "2 1".
  EXPECT_EQ(DbfRead("kv2.dbf"),
            "2 1\n"
            "live ['2', 'world', 12.0]\n"
            "live ['3', 'third', 7.25]\n"
            "deleted ['1', 'hello', 3.5]\n");
  std::string dump = Run("dbfdump kv2.dbf");
  EXPECT_NE(dump.find("third"), std::string::npos) << dump;
}

TEST_F(InteropTest, PythonDbfTableOfEveryTypeRoundTrips) {
  Python(
      "import dbf\n"
      "t = dbf.Table('msgs.dbf', 'NAME C(20); QTY N(5,0); BORN D; OK L', dbf_type='db3')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('abc', 5, dbf.Date(2020, 1, 2), True))\n"
      "t.close()\n");
  ASSERT_TRUE(engine_.OpenShared(folder_.File("msgs.dbf")));
  EXPECT_EQ(engine_.GetField("NAME").text(), "abc" + std::string(17, ' '));
  EXPECT_EQ(engine_.GetField("QTY").number(), 5);
  EXPECT_EQ(engine_.GetField("BORN").date(), rt::Date::FromYmd(2020, 1, 2));
  EXPECT_TRUE(engine_.GetField("OK").logical());

  // The open left the engine on record 1, so this locks record 1.
  ASSERT_TRUE(engine_.LockRecord());
  engine_.PutField("NAME", "changed");
  // Append flushes the changed NAME of record 1 before it drops that record's lock and locks
  // record 2.
  ASSERT_TRUE(engine_.Append());  // no table lock: locks the new record itself
  engine_.PutField("NAME", "new");
  engine_.PutField("QTY", -12);
  engine_.PutField("BORN", rt::Date::FromYmd(1999, 12, 31));
  engine_.PutField("OK", false);
  // Close flushes record 2 and rewrites the header, because an append took place.
  engine_.Close();
  EXPECT_TRUE(hook_.errors().empty());

  EXPECT_EQ(DbfRead("msgs.dbf"),
            "2 0\n"
            "live ['changed', 5, datetime.date(2020, 1, 2), True]\n"
            "live ['new', -12, datetime.date(1999, 12, 31), False]\n");
  // The count and last_update come from the header that Close stamped with the fixed clock.
  EXPECT_EQ(Python("import dbf\n"
                   "t = dbf.Table('msgs.dbf'); t.open()\n"
                   "print(len(t), t.last_update)\n"),
            "2 2026-12-15\n");
  std::string ogr = Run("ogrinfo -ro -al -q msgs.dbf");
  EXPECT_NE(ogr.find("NAME (String) = new"), std::string::npos) << ogr;
  EXPECT_NE(ogr.find("QTY (Integer) = -12"), std::string::npos) << ogr;
}

TEST_F(InteropTest, ReadsWhatOtherWritersAppendLater) {
  Run("dbfcreate t.dbf -s NAME 8");
  ASSERT_TRUE(engine_.OpenShared(folder_.File("t.dbf")));
  EXPECT_EQ(engine_.RecordCount(), 0u);
  // The table grows while it is open. RecordCount reads the file size on every call, and GoTo past
  // the known count reads it again, so both records are found.
  Run("dbfadd t.dbf first && dbfadd t.dbf second");
  EXPECT_EQ(engine_.RecordCount(), 2u);
  engine_.GoTo(2);
  EXPECT_EQ(engine_.GetField("NAME").text(), "second  ");
}

}  // namespace
}  // namespace dbf
