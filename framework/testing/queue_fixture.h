// For tests of the message queue in one process: "KV1.DBF" and "KV2.DBF"
// in a fresh shared folder, server level 2, and servers that reach each
// other through the tables as servers of other processes would (each poll
// runs for the server made active first).
#ifndef ORBENTA_FRAMEWORK_TESTING_QUEUE_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_QUEUE_FIXTURE_H_

#include <string>
#include <vector>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/messaging/messaging_receiving.h"
#include "framework/testing/messaging_fixture.h"
#include "framework/testing/queue_tables.h"
#include "platform/testing/scratch_folder.h"
#include "platform/text_rules.h"
#include "runtime/procedures.h"

namespace kv {

class QueueTest : public MessagingTest {
 protected:
  QueueTest() {
    folder_.Write("KV1.DBF", testing::ServerTableBytes());
    folder_.Write("KV2.DBF", testing::MessageTableBytes());
    Run("KV_SVSL('2')");
    Sysmem(sysmem::kSharedFolder) = folder_.path().string();
    // ACCEPTS() and REFUSES(): receive veto handlers that record the request
    // as SEEN does and answer a connect request.
    rt::RegisterProcedure("ACCEPTS", [](rt::Args) { return Answer("ACCEPTS", true); });
    rt::RegisterProcedure("REFUSES", [](rt::Args) { return Answer("REFUSES", false); });
  }
  ~QueueTest() override { dbf::DefaultEngine().CloseAll(); }

  // Every record of the table `file` as "F|field|field|...": F is "*" for
  // a deleted record and " " for a live one, each field without its
  // trailing blanks. Read through a handle of its own.
  std::vector<std::string> Records(const char* file = "KV2.DBF") const {
    dbf::Engine reader(platform::DefaultFileSystem());
    std::vector<std::string> records;
    if (!reader.OpenShared(folder_.File(file))) return {"cannot open"};
    for (uint32_t number = 1; number <= reader.RecordCount(); ++number) {
      reader.GoTo(number);
      std::string record = reader.Deleted() ? "*" : " ";
      for (const dbf::Field& field : reader.table()->layout().fields) {
        record +=
            "|" + std::string(platform::WithoutTrailingBlanks(reader.GetField(field.name).text()));
      }
      records.push_back(record);
    }
    return records;
  }

  // Appends a record with these field texts to "KV2.DBF" through a handle
  // of its own, as another process does: under the table lock, committed.
  void Append(const std::vector<std::string>& fields) const {
    dbf::Engine writer(platform::DefaultFileSystem());
    ASSERT_TRUE(writer.OpenShared(folder_.File("KV2.DBF")));
    ASSERT_TRUE(writer.LockTable());
    ASSERT_TRUE(writer.Append());
    for (size_t i = 0; i < fields.size(); ++i) {
      writer.PutField(testing::MessageTableFields()[i].name, fields[i]);
    }
    writer.CommitAll();
    writer.Close();
  }

  // One poll for `server`, which stays active.
  static void Poll(int server) {
    Activate(server);
    Run("KV_CVSER()");
  }

  // Polls for `server` until its mark has passed every record there is.
  void CatchUp(int server) const {
    const size_t count = Records().size();
    for (size_t poll = 0; poll <= count + 1; ++poll) {
      if (ServerCell(server, server_row::kPollMark).number() >= static_cast<double>(count)) return;
      Poll(server);
    }
    ADD_FAILURE() << "server " << server << " does not catch up";
  }

  // The console's lines that hold anything.
  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    for (const std::string& row : console_.rows()) {
      if (!row.empty()) lines.push_back(row);
    }
    return lines;
  }

  // A server named `name` whose receive veto "RV" runs `handler`.
  static void Receiver(const std::string& name, const std::string& handler) {
    Server(name);
    Run("KV_RECVETO('RV')");
    Veto("RV", handler);
  }

  platform::testing::ScratchFolder folder_;

 private:
  static rt::Value Answer(const char* name, bool accept) {
    Calls().push_back(std::string(name) + "(" +
                      Literal(ActiveServerRow().At(server_row::kRequestType)) + ")@" +
                      Literal(Var(var::kActiveServer)));
    if (KV_RTCON().logical()) accept ? KV_ACCCON() : KV_REFCON();
    return rt::Value();
  }
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_QUEUE_FIXTURE_H_
