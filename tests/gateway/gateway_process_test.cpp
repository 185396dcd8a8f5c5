// The level-3 client end to end: a framework program on level 3 reaches the
// server REMOTE through a stand-in for the gateway "TCPIP" in another
// process, on one shared folder that the client's VETOPATH.TXT names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/testing/queue_fixture.h"
#include "tests/queue/peer_processes.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

Strings Lines(const std::string& text) { return peer::NonEmptyLines(text); }

class GatewayProcessTest : public QueueTest {
 protected:
  // Starts gateway_peer ROLE FOLDER in FOLDER, its standard output going to
  // FOLDER/ROLE.txt.
  pid_t StartPeer(const std::string& role) const {
    const std::string folder = folder_.path().string();
    const std::string output = folder_.File(role + ".txt");
    return peer::StartPeer(GATEWAY_PEER, {role, folder}, output, folder);
  }

  static int ExitCode(pid_t pid) { return peer::ExitCode(pid); }

  void AwaitFile(const std::string& name) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(folder_.path() / name)) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "no " << name;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  Strings OutputLines(const std::string& name) const { return Lines(folder_.Read(name)); }

  // Every record of `file` as python3-dbfread reads it, live and deleted
  // in file order, in the form of QueueTest::Records.
  Strings DbfRead(const std::string& file) const {
    folder_.Write("dbfread_records.py",
                  "import sys, dbfread\n"
                  "t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='strict')\n"
                  "live = iter(t.records)\n"
                  "deleted = iter(t.deleted)\n"
                  "for flag in open(sys.argv[1], 'rb').read()[t.header.headerlen:]"
                  "[::t.header.recordlen][:t.header.numrecords]:\n"
                  "    r = next(deleted if flag == 0x2a else live)\n"
                  "    print('|'.join(['*' if flag == 0x2a else ' '] + "
                  "[str(v).strip() for v in r.values()]))\n");
    const std::string command = "cd '" + folder_.path().string() +
                                "' && /usr/bin/python3 dbfread_records.py " + file +
                                " > dbfread.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << folder_.Read("dbfread.txt");
    return Lines(folder_.Read("dbfread.txt"));
  }
  // Runs the gateway and the client `role` to their end and checks what
  // each side saw and what the tables hold.
  void RunClientThroughGateway(const std::string& role) {
    const pid_t gateway = StartPeer("gateway");
    AwaitFile("gateway-ready");
    folder_.Write("VETOPATH.TXT", folder_.path().string() + "\n");
    const pid_t client = StartPeer(role);
    EXPECT_EQ(ExitCode(client), 0);
    EXPECT_EQ(ExitCode(gateway), 0);

    EXPECT_EQ(OutputLines("gateway-records.txt"),
              (Strings{"1 CLIENT #1", "3 CLIENT '192.0.2.7' #1", "3 CLIENT '7000' #1",
                       "2 CLIENT 'CONNECT' #1", "3 CLIENT 'hello gateway' #1",
                       "2 CLIENT 'SENDDATA' #1", "3 CLIENT 'PING' #1", "2 CLIENT 'SENDVETO' #1",
                       "2 CLIENT 'CLOSE' #1", "4 CLIENT #1"}));
    EXPECT_EQ(OutputLines("gateway.txt"),
              (Strings{"NOTE accepts 'CLIENT" + std::string(24, ' ') + "'"}));
    EXPECT_EQ(OutputLines(role + ".txt"), (Strings{"NOTE DATA_ARRIVAL", "data hello client"}));

    const Strings records = {
        "*|1|CLIENT|Slave|000|TCPIP|TRUE",        "*|3|CLIENT|TCPIP|192.0.2.7|1|FALSE",
        "*|3|CLIENT|TCPIP|7000|1|FALSE",          "*|2|CLIENT|TCPIP|CONNECT|1|FALSE",
        "*|3|CLIENT|TCPIP|hello gateway|1|FALSE", "*|2|CLIENT|TCPIP|SENDDATA|1|FALSE",
        "*|3|CLIENT|TCPIP|PING|1|FALSE",          "*|2|CLIENT|TCPIP|SENDVETO|1|FALSE",
        "*|3|TCPIP|CLIENT|hello client|1|FALSE",  "*|2|TCPIP|CLIENT|DATA_ARRIVAL|1|FALSE",
        "*|2|CLIENT|TCPIP|CLOSE|1|FALSE",         "*|4|CLIENT|TCPIP||1|"};
    EXPECT_EQ(DbfRead("KV2.DBF"), records);
    EXPECT_EQ(DbfRead("KV1.DBF"), Records("KV1.DBF"));
  }
};

TEST_F(GatewayProcessTest, AClientOnLevel3ConnectsSendsReceivesAndClosesThroughTheGateway) {
  RunClientThroughGateway("client");
}

// The gateway's answer is in the table before the client's first poll: the
// client started polling at its CONNECT, so the answer still reaches it.
TEST_F(GatewayProcessTest, AnAnswerBeforeTheClientsFirstPollReachesIt) {
  RunClientThroughGateway("late-client");
}

}  // namespace
}  // namespace kv
