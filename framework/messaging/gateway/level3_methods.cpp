#include "framework/messaging/gateway/level3_methods.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/messaging/messaging_receiving.h"
#include "framework/messaging/messaging_sends.h"
#include "framework/messaging/server_level.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_walk.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/console.h"

namespace kv {
namespace {

constexpr char kSharedFolderFile[] = "VETOPATH.TXT";
constexpr char kEndOfFile = '\x1a';

int running_bodies = 0;

// Marks a body as running for as long as it lives. A count, not a flag:
// MAIN runs STARTUP inside itself.
class BodyRuns {
 public:
  BodyRuns() { ++running_bodies; }
  ~BodyRuns() { --running_bodies; }
  BodyRuns(const BodyRuns&) = delete;
  BodyRuns& operator=(const BodyRuns&) = delete;
};

bool CalledAsMethod() {
  const rt::Value flag = KV_CASMETHOD();
  return flag.is_logical() && flag.logical();
}

// `value` == .T. as a call text compares it: the empty value is false, and
// any other value that is no logical raises the compare error, the hook's
// logical answer deciding.
bool EqualsTrue(const rt::Value& value) {
  return rt::ValuesEqual(value, true, rt::Equality::kExact);
}

// Trailing carriage returns and line feeds go with the trailing blanks: a
// folder name never ends in a line break, and every editor ends the file
// with one.
bool IsTrailingSpace(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The shared folder as "VETOPATH.TXT" names it.
std::string SharedFolderFromFile() {
  std::ifstream in(kSharedFolderFile, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == kEndOfFile) text.pop_back();
  std::string_view folder = platform::WithoutLeadingSpace(text);
  while (!folder.empty() && IsTrailingSpace(folder.back())) folder.remove_suffix(1);
  return std::string(folder);
}

// The opening of CONNECT and LISTEN: MYCON selected and connected, then the
// access point loaded last sent as two data records.
void ConnectAndSendAccessPoint() {
  KV_SCC("DATA", "K", "P", "MYCON");
  KV_CCONNECT();
  KV_CSD(KV_OOP2("VSL3.SOCKET_ADDRESS"));
  KV_CSD(KV_OOP2("VSL3.SOCKET_PORT"));
}

// SENDDATA and SENDVETO: the text to be sent, then the veto that tells the
// gateway what it is.
void SendTextThenVeto(const char* veto) {
  KV_CSD(KV_OOP2("VSL3.DATASTR"));
  KV_CSV(veto);
}

}  // namespace

bool LevelThreeCodeRuns() { return running_bodies > 0; }

rt::Value QELMIX1() {
  const BodyRuns runs;
  if (!CalledAsMethod()) return rt::Value();
  ConnectAndSendAccessPoint();
  KV_CSV("CONNECT");
  return rt::Value();
}

rt::Value QELMIX2() {
  const BodyRuns runs;
  if (CalledAsMethod()) SendTextThenVeto("SENDDATA");
  return rt::Value();
}

rt::Value QELMIX3() { return rt::Value(); }

rt::Value QELMIX4() {
  const BodyRuns runs;
  KV_CSV("CLOSE");
  KV_CDISCONNECT();
  return rt::Value();
}

rt::Value QELMIX5() {
  const BodyRuns runs;
  const std::string folder = SharedFolderFromFile();
  KV_SVSL("2");
  KV_SVSP(folder);
  return rt::Value();
}

rt::Value QELMIX7() {
  const BodyRuns runs;
  if (CalledAsMethod()) SendTextThenVeto("SENDVETO");
  return rt::Value();
}

rt::Value QELMIX8() {
  const BodyRuns runs;
  if (KV_RTCON().logical()) {
    rt::ConsoleWriteLine("THERE ARE CONNECTION");
    KV_ACCCON();
  }
  return rt::Value();
}

rt::Value QELMIX9() {
  const BodyRuns runs;
  KV_NCLASS("VSL3", rt::Value(), "DATA:L:S", "SYS_C1\\B1");
  KV_OOP2("VSL3.STARTUP()");
  KV_OOP1("VSL3.FEEDBACK", false);
  KV_OOP1("VSL3.MULTISEND", false);
  return rt::Value();
}

rt::Value QELMIX10() {
  const BodyRuns runs;
  ConnectAndSendAccessPoint();
  KV_CSV("BIND");
  KV_CSV(EqualsTrue(KV_OOP2("VSL3.MULTISEND")) ? "MULTISENDON" : "MULTISENDOFF");
  KV_CSV(EqualsTrue(KV_OOP2("VSL3.FEEDBACK")) ? "FEEDBACKON" : "FEEDBACKOFF");
  return rt::Value();
}

}  // namespace kv
