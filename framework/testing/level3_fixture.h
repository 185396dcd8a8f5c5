// For tests of the level-3 client: a recording stand-in for the message
// queue behind the level-3 routing, the client built in server S, and the
// current folder moved to a scratch folder for "VETOPATH.TXT".
//
// The stand-in writes down the record each send would append, one per peer
// of KV_SYSMEM cell 24, as "op sender>target 'text' #connection id": "1
// S>TCPIP #1" a connect, "2 S>TCPIP 'CLOSE' #1" a veto, "3 S>A 'data' #1"
// data, "4 S>TCPIP #1" a disconnect. A connect record's number (its place
// among the records) becomes the sender's connection id, as the queue makes
// it. Records are numbered from 1 from the start of the test or of
// StartClient on, as records of the message table are. An accept is written
// down as "accept".
#ifndef ORBENTA_FRAMEWORK_TESTING_LEVEL3_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_LEVEL3_FIXTURE_H_

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/messaging/queue/message_queue.h"
#include "framework/testing/messaging_fixture.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/compare.h"

namespace kv {

class Level3Test : public MessagingTest {
 protected:
  Level3Test() : previous_folder_(std::filesystem::current_path()) {
    Run("KV_GVSL()");  // the framework's procedures registered, with their seams
    std::filesystem::current_path(folder_.path());
    Records().clear();
    RecordCount() = 0;
    LevelTwoSeams seams = MessageQueueSeams();
    seams.connect = QueueConnect;
    seams.veto = [](const rt::Value& veto) { QueueSend("2", &veto); };
    seams.data = [](const rt::Value& data) { QueueSend("3", &data); };
    seams.disconnect = [] { QueueSend("4", nullptr); };
    seams.accept = [] { Records().push_back("accept"); };
    InstallLevelTwo(seams);
  }
  // Puts back the queue's seams, as every program has them.
  ~Level3Test() override {
    std::filesystem::current_path(previous_folder_);
    InstallMessageQueue();
  }

  // What the queue was given, in order.
  static Strings& Records() {
    static Strings records;
    return records;
  }

  // A fresh framework with the server S on level 3.
  static void BuildClient() {
    Run("KV_ON()");
    Server("S");
    Run("KV_SVSL('3')");
  }
  // BuildClient, then S's connection AB to the targets A and B selected, and
  // nothing written yet.
  static void StartClient() {
    BuildClient();
    Connection("AB", {"A", "B"});
    Select("AB");
    Records().clear();
    RecordCount() = 0;
  }

  static bool Linked() { return Sysmem(sysmem::kLevel3Linked).logical(); }
  static bool ClientOn() { return Sysmem(sysmem::kLevel3On).logical(); }
  // The access point loaded into VSL3 last, as "address:port".
  static std::string LoadedAccessPoint() {
    return Run("KV_OOP2('VSL3.SOCKET_ADDRESS')").text() + ":" +
           Run("KV_OOP2('VSL3.SOCKET_PORT')").text();
  }

  platform::testing::ScratchFolder folder_;

 private:
  static std::string Text(const rt::Value& value) {
    return value.is_text() ? value.text() : Literal(value);
  }
  // The number of the last record written, cleared or not.
  static double& RecordCount() {
    static double count = 0;
    return count;
  }
  static void Write(std::string record) {
    Records().push_back(std::move(record));
    ++RecordCount();
  }
  template <typename Visit>
  static void ForEachPeer(Visit&& visit) {
    const rt::Value peers = Sysmem(sysmem::kPeerNames);
    if (!peers.is_array()) return;
    for (size_t entry = 1; entry <= peers.Len(); ++entry) visit(Text(peers.At(entry)));
  }
  static void QueueConnect() {
    ForEachPeer([](const std::string& peer) {
      const double id = RecordCount() + 1;
      Write("1 " + Text(Sysmem(sysmem::kSourceServerName)) + ">" + peer + " #" +
            rt::NumberText(id));
      ActiveServerRow().Set(server_row::kCurrentConnection, id);
    });
  }
  // A veto, data (`text` set) or disconnect record per peer.
  static void QueueSend(const char* op, const rt::Value* text) {
    const rt::Value& sender = ActiveServerRow().At(server_row::kName);
    const rt::Value& id = ActiveServerRow().At(server_row::kCurrentConnection);
    ForEachPeer([&](const std::string& peer) {
      Write(std::string(op) + " " + Text(sender) + ">" + peer +
            (text ? " '" + Text(*text) + "'" : "") + " #" + Text(id));
    });
  }

  std::filesystem::path previous_folder_;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_LEVEL3_FIXTURE_H_
