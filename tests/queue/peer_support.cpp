/*
 * Shared runtime for the peer programs: RunRole records the folder, registers the framework with
 * ACCEPTS and an error hook that prints each run-time error as one line, runs the role, then
 * closes every table. Call texts go through the evaluator, each output line is flushed at once,
 * and DataBlocks scans the state variables for rows named DATA_BLOCK.
 */
#include "tests/queue/peer_support.h"

#include <cstdio>
#include <cstdlib>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/messaging/messaging_receiving.h"
#include "framework/procedures.h"
#include "framework/testing/test_procedures.h"
#include "platform/file_operations.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace peer {

std::string& Folder() {
  // A function-local static, so it exists before RunRole sets it and InFolder can read it from
  // anywhere in the peer.
  static std::string folder;
  return folder;
}

std::string InFolder(const std::string& name) {
  return Folder() + platform::PathSeparator() + name;
}

void Line(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Shown(const rt::Value& value) { return kv::testing::Literal(value); }

rt::Value Run(const std::string& call_text) { return rt::Evaluate(call_text); }

void SetFlags(int flag, int flag2, int flag3) {
  rt::Assign("KV_FLAG", flag);
  rt::Assign("KV_FLAG2", flag2);
  rt::Assign("KV_FLAG3", flag3);
}

void GiveUp(const std::string& what) {
  Line("timeout " + what);
  // _Exit skips atexit handlers and stream flushing, which is why Line has already flushed the
  // timeout line.
  std::_Exit(3);
}

rt::Value Accepts(rt::Args) {
  if (kv::KV_RTCON().logical()) {
    Line("NOTE accepts " + Shown(kv::KV_GSSNAME()));
    kv::KV_ACCCON();
  }
  return rt::Value();
}

std::vector<std::string> DataBlocks() {
  std::vector<std::string> blocks;
  for (const rt::Value& row : kv::StateVar(kv::var::kVars).Elements()) {
    if (row.At(kv::electron_row::kName).text() == "DATA_BLOCK") {
      blocks.push_back(row.At(kv::electron_row::kValue).text());
    }
  }
  return blocks;
}

void StartFramework() {
  kv::RegisterFrameworkProcedures();
  rt::RegisterProcedure("ACCEPTS", Accepts);
  rt::SetErrorHook([](const rt::Error& error) {
    Line("error " + std::to_string(error.gen_code) + "/" + Shown(error.sub_code) + " " +
         Shown(error.description) + " " + Shown(error.file_name));
    return rt::Value(false);
  });
}

// Selects a connection of the running server to `target`.
void ConnectionTo(const std::string& target) {
  SetFlags(4, 0, 4);
  Run("KV_NEWCONNECTION('LINK')");
  Run("KV_NEWATOM('LINK')");
  Run("KV_NEWSHELL('LINK')");
  Run("KV_NEWSUBSHELL('LINK')");
  Run("KV_CONSET('LINK', 8)");
  Run("KV_CONSERVER('" + target + "')");
  // KV_SCC names the four LINK entries defined just above, so it must come after them.
  Run("KV_SCC('LINK', 'LINK', 'LINK', 'LINK')");
}

int RunRole(const std::string& folder, const std::function<int()>& role) {
  Folder() = folder;
  StartFramework();
  const int status = role();
  // Tables are closed before the status goes back to main, whichever status the role returned.
  dbf::DefaultEngine().CloseAll();
  std::fflush(stdout);
  return status;
}

}  // namespace peer
