// What the sends of messaging_sends.h leave to the rest of the folder:
// data arriving through the input channel (channels.h), the settings a
// server makes for itself (messaging_receiving.h), the server level and
// its seams (server_level.h, messaging_seams.h) and the operations that do
// nothing (messaging_noops.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/messaging/queue/message_queue.h"
#include "framework/testing/messaging_fixture.h"
#include "runtime/error.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// S sends to T, whose input channel IN names the subshell MAIL/BOX/IN.
class DataTest : public MessagingTest {
 protected:
  DataTest() {
    Server("S");
    Subshell("X", "X", "X");
    Subshell("Y", "Y", "Y");
    Subshell("MAIL", "BOX", "IN");  // S's ids 3, 3, 3: found first, for every server's data
    Connection("C", {"T"});
    Server("T");
    Subshell("MAIL", "BOX", "IN");  // T's ids 1, 1, 1
    // The channel's names are the prefixes MA, BO and I, matched upper-cased against every
    // server's rows in order, which is why S's MAIL row wins over T's.
    Channel("IN", "MA", "BO", "I");
    Run("KV_SICH('IN')");
    Activate(1);
    ServerCell(1, server_row::kConnectionAccepted) = true;
    Select("C");
    Run("KV_CCONNECT()");
  }
  // The whole last row of KV_VARS as a literal, which is the electron the latest send stored.
  static std::string LastRow() { return Literal(Var(var::kVars).At(Var(var::kVars).Len())); }
};

TEST_F(DataTest, DataOfEveryTypeIsStoredUnchangedWithTheTargetsNextElectronId) {
  // A public array, so the test can check that the stored value is this same list and not a copy.
  rt::CreatePublic("ALIST") = rt::Value::ArrayOf({1, "a"});
  const struct {
    const char* data;
    const char* stored;
  } kCases[] = {
      {"42", "42"}, {"' text '", "' text '"}, {".T.", ".T."}, {"NIL", "NIL"}, {"ALIST", "{1,'a'}"},
  };
  // Read from T's own cell. Each send adds one and puts the new value into the row, so a counter
  // of c before the five cases ends at c + 5.
  double counter = ServerCell(2, server_row::kElectronCounter).number();
  for (const auto& c : kCases) {
    EXPECT_EQ(Literal(Run(std::string("KV_CSD(") + c.data + ")")), "NIL") << c.data;
    ++counter;
    // Row layout: target 2, the three ids, the counter, then 2 and 'DATA_BLOCK', and last the data
    // exactly as passed.
    EXPECT_EQ(LastRow(),
              "{2,3,3,3," + rt::NumberText(counter) + ",2,'DATA_BLOCK'," + c.stored + "}")
        << c.data;
  }
  EXPECT_TRUE(Var(var::kVars)
                  .At(Var(var::kVars).Len())
                  .At(electron_row::kValue)
                  .SameReference(*rt::FindVariable("ALIST")));
  // Only the target's counter grows; the sender's stays as it was.
  EXPECT_EQ(ServerCell(1, server_row::kElectronCounter).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DataTest, TheInputChannelDecidesWhereDataGoes) {
  Activate(2);
  Subshell("QA", "QB", "QC");  // T's ids 2, 2, 2
  Channel("INX", "NOATOM", "QB", "QC");
  Channel("INS", "MAIL", "NOSHELL", "IN");
  Server("U");
  Channel("Z", "QA", "QB", "QC");  // another server's channel is not T's
  Activate(2);
  Channel("QUEUE", "QA", "QB", "QC");
  // '' and 'in' both take IN, T's first channel that begins with them. INX's atom NOATOM is found
  // nowhere, so all three ids stay NIL. INS finds MAIL (3) but not NOSHELL, and its subshell stays
  // NIL even though IN exists, because the lookup stops at the first miss. 'qu' takes QUEUE, whose
  // QA row is T's id 2. 'Z' is only U's channel and ' IN' is not trimmed, so neither stores
  // anything.
  const struct {
    const char* input_channel;
    const char* ids;  // of the stored block; nullptr: nothing stored
  } kCases[] = {
      {"", "3,3,3"},   {"in", "3,3,3"}, {"INX", "NIL,NIL,NIL"}, {"INS", "3,NIL,NIL"},
      {"qu", "2,2,2"}, {"Z", nullptr},  {" IN", nullptr},
  };
  for (const auto& c : kCases) {
    Activate(2);
    Run(std::string("KV_SICH('") + c.input_channel + "')");
    // Noted before the send so that a case which stores nothing can be checked against them.
    const double counter = ServerCell(2, server_row::kElectronCounter).number();
    const size_t rows = Var(var::kVars).Len();
    Activate(1);
    Run("KV_CSD('d')");
    if (c.ids == nullptr) {
      EXPECT_EQ(Var(var::kVars).Len(), rows) << c.input_channel;
      EXPECT_EQ(ServerCell(2, server_row::kElectronCounter).number(), counter) << c.input_channel;
      continue;
    }
    EXPECT_EQ(LastRow(), std::string("{2,") + c.ids + "," + rt::NumberText(counter + 1) +
                             ",2,'DATA_BLOCK','d'}")
        << c.input_channel;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(MessagingTest, OpeningTheInputChannelLoadsTheDataBlocksClosingStoresClearingDeletes) {
  Server("S");
  Connection("C", {"T"});
  Server("T");
  Subshell("MAIL", "BOX", "IN");
  // GREETING becomes row 1 of KV_VARS and the data block row 2; opening MINE puts both into the
  // electron domain.
  Run("KV_NEWVAR('GREETING', 1, 'hi')");
  Channel("MINE", "MAIL", "BOX", "IN");
  Run("KV_SICH('MINE')");
  Activate(1);
  ServerCell(1, server_row::kConnectionAccepted) = true;
  Select("C");
  Run("KV_CCONNECT()");
  Run("KV_CSD(42)");
  Activate(2);
  EXPECT_FALSE(Run("KV_OPCH('nope')").logical());
  EXPECT_EQ(Literal(Run("KV_GAAN()")), "0");
  // 'mi' matches MINE by upper-cased prefix. Opening makes MAIL the current atom and loads each
  // row's value into its variable, so GREETING reads 'hi'.
  EXPECT_TRUE(Run("KV_OPCH('mi')").logical());
  EXPECT_EQ(Literal(Run("KV_GAAN()")), "'MAIL'");
  EXPECT_EQ(Literal(Sysmem(sysmem::kElectronDomain)), "{1,2}");
  EXPECT_EQ(Literal(Run("GREETING")), "'hi'");
  // After KV_GTLE, KV_EVALUE gives the data block's value, 42.
  Run("KV_GTLE()");
  EXPECT_EQ(Literal(Run("KV_EVALUE()")), "42");

  rt::Assign("GREETING", "bye");
  // Closing writes the variables back into their rows, so row 1 now holds 'bye', and it empties
  // the domain.
  Run("KV_CLOSECH()");
  EXPECT_EQ(Literal(Sysmem(sysmem::kElectronDomain)), "{}");
  EXPECT_EQ(Literal(Cell(var::kVars, 1, electron_row::kValue)), "'bye'");

  Run("KV_OPCH('MINE')");
  // Clearing deletes every row of the open channel, the data block included.
  Run("KV_CLEARCH()");
  EXPECT_EQ(Var(var::kVars).Len(), 0u);
  EXPECT_EQ(Literal(Sysmem(sysmem::kElectronDomain)), "{}");

  Activate(1);  // S has no channel of its own
  // An empty name would match any channel of the active server, but S has none.
  EXPECT_FALSE(Run("KV_OPCH('')").logical());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(MessagingTest, ChannelsNeverGivenTheirSubshellRaiseWhereTheNamesAreRead) {
  EXPECT_FALSE(Run("KV_OPCH('')").logical());  // no channel at all
  Server("S");
  Connection("C", {"T"});
  Server("T");
  SetFlags(4, 0, 3);
  // Only the channel's own name is given; its atom, shell and subshell names keep non-text values.
  Run("KV_NEWCHANNEL('IN')");
  Subshell("A", "B", "C");
  Activate(1);
  ServerCell(1, server_row::kConnectionAccepted) = true;
  Select("C");
  Run("KV_CCONNECT()");
  Run("KV_CSD(1)");
  EXPECT_EQ(OnlyError(), "1/1100");  // the atom name; the later steps read nothing
  // The block is still stored, with all three ids NIL and the counter at 1.
  EXPECT_EQ(Literal(Var(var::kVars).At(1)), "{2,NIL,NIL,NIL,1,2,'DATA_BLOCK',1}");
  hook_.clear();
  Activate(2);
  // Opening the channel succeeds, but it raises an argument type error where it reads those names.
  EXPECT_TRUE(Run("KV_OPCH('IN')").logical());
  EXPECT_FALSE(hook_.errors().empty());
  EXPECT_EQ(hook_.errors().front().sub_code.number(), rt::kSubArgumentType);
}

TEST_F(MessagingTest, TheSettingsStoreTheirValuesUnchanged) {
  Server("S");
  const struct {
    const char* call;
    const VarName* table;  // nullptr: KV_SYSMEM
    int cell;
    // None of the settings trims or upper-cases: ' Rv ', ' in' and the trailing space of the
    // folder are kept.
    const char* stored;
  } kCases[] = {
      {"KV_RECVETO(' Rv ')", &var::kServers, server_row::kReceiveVeto, "' Rv '"},
      {"KV_SENVETO('send')", &var::kServers, server_row::kSendVeto, "'send'"},
      {"KV_SICH(' in')", &var::kServers, server_row::kInputChannel, "' in'"},
      {"KV_SVSP('C:\\share\\ ')", nullptr, sysmem::kSharedFolder, "'C:\\share\\ '"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Literal(Run(c.call)), "NIL") << c.call;
    const rt::Value& cell = c.table ? Cell(*c.table, 1, c.cell) : Sysmem(c.cell);
    EXPECT_EQ(Literal(cell), c.stored) << c.call;
  }
  EXPECT_EQ(Literal(Run("KV_GVSP()")), "'C:\\share\\ '");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(MessagingTest, TheOperationsThatDoNothingChangeNothing) {
  Server("S");
  const std::string before = Literal(Var(var::kSysmem)) + Literal(Var(var::kServers));
  // KV_CCPF is called both with three arguments and with none, and neither call raises.
  for (const char* call : {"KV_CBT()", "KV_CET()", "KV_CSIC()", "KV_CSOC()", "KV_GVDEC()",
                           "KV_CCPF(1, 'a', .T.)", "KV_CCGF(1, 'a', .T.)", "KV_CCPF()"}) {
    EXPECT_EQ(Literal(Run(call)), "NIL") << call;
  }
  // The literals of KV_SYSMEM and KV_SERVERS, compared before and after, show that no cell of
  // either changed.
  EXPECT_EQ(Literal(Var(var::kSysmem)) + Literal(Var(var::kServers)), before);
  EXPECT_TRUE(hook_.errors().empty());
}

// Records each seam call in Calls(), with the level cells as they stand.
// Starts with no seam set and puts back the seams it found (the queue's).
class LevelTest : public MessagingTest {
 protected:
  // saved_ is copied in the initialiser list, before the body clears every seam. The destructor
  // puts it back, so the seams found at construction are in place again after each test.
  LevelTest() : saved_(Seams()) { SetAll({}); }
  ~LevelTest() override { SetAll(saved_); }

  static void SetAll(const MessagingSeams& seams) {
    InstallLevelTwo(seams.level_two);
    SetLevelThreeOffers(seams.level_three);
    SetLevelThreeStart(seams.level_three_start);
  }
  // Appends the step together with the server level (cell 28) and the level-3 flag (cell 43) as
  // they stand when the seam runs.
  static void Record(const std::string& what) {
    Calls().push_back(what + "@" + Literal(Sysmem(sysmem::kServerLevel)) + "," +
                      Literal(Sysmem(sysmem::kLevel3On)));
  }
  // The level-3 offers of a test: each records what it is offered and
  // takes it when Taken() is true.
  static bool& Taken() {
    // A function-local static, because the seams are plain function pointers and a lambda that
    // captured a flag could not be converted to one.
    static bool taken = false;
    return taken;
  }
  static bool Offered(const std::string& what) {
    Calls().push_back("offer " + what);
    return Taken();
  }
  // The sends and answers recorded; KV_NEWSERVER's record and the poll
  // too when `all`.
  static LevelTwoSeams Recording(bool all) {
    // Designated initialisers must follow member order. registrar and poll are left nullptr here
    // and are set below only when `all` is true.
    LevelTwoSeams seams{
        .connect = [] { Record("connect " + Literal(Sysmem(sysmem::kSourceServerName))); },
        .veto = [](const rt::Value& veto) { Record("veto " + Literal(veto)); },
        .data = [](const rt::Value& data) { Record("data " + Literal(data)); },
        .disconnect = [] { Record("disconnect"); },
        .accept = [] { Record("accept"); },
        .refuse = [] { Record("refuse"); }};
    if (all) {
      seams.registrar = [](const rt::Value& row) {
        Record("register " + Literal(row.At(server_row::kName)));
      };
      seams.poll = [] { Record("poll"); };
    }
    return seams;
  }
  // Leaves the level-3 offers as SetAll({}) made them, nullptr, so on level 2 each send goes
  // straight to its queue seam.
  static void SetAllSeams() {
    InstallLevelTwo(Recording(false));
    SetLevelThreeStart([] { Record("level 3"); });
  }

 private:
  const MessagingSeams saved_;
};

// The level is the number the text begins with, after leading spaces: ' 12ab' gives 12, '2.9'
// gives 2, and 'x', '' and '-1' give 0. ' 3' stores 2 and sets cell 43.
TEST_F(LevelTest, TheLevelIsTheNumberTheTextBeginsWithAndThreeStartsTheLevelThreeClient) {
  const struct {
    const char* level;
    int stored;
    bool level_three;
  } kCases[] = {
      {"'2'", 2, false},   {"' 12ab'", 12, false}, {"'x'", 0, false}, {"''", 0, false},
      {"'2.9'", 2, false}, {"'-1'", 0, false},     {"'1'", 1, false}, {"' 3'", 2, true},
  };
  for (const auto& c : kCases) {
    Run("KV_ON()");
    EXPECT_EQ(Literal(Run(std::string("KV_SVSL(") + c.level + ")")), "NIL") << c.level;
    EXPECT_EQ(Run("KV_GVSL()").number(), c.stored) << c.level;
    EXPECT_EQ(Sysmem(sysmem::kLevel3On).logical(), c.level_three) << c.level;
  }
  EXPECT_TRUE(Calls().empty());  // no start seam set

  SetAllSeams();
  Run("KV_SVSL('3')");
  // The start seam runs after cell 28 has become 2 and cell 43 true, as Record shows.
  EXPECT_EQ(Calls(), Strings{"level 3@2,.T."});
  Run("KV_SVSL(2)");
  // A number level raises 1/1100, like the non-text names elsewhere here, and KV_GVSL still reads
  // 2 afterwards.
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_EQ(Run("KV_GVSL()").number(), 2);
}

TEST_F(LevelTest, LevelZeroTakesTheInProcessRoad) {
  Server("S");
  Connection("C", {"T"});
  Server("T");
  Veto("RV", "SEEN('T')");
  Activate(1);
  // 'none' begins with no digit, so the level is 0 and the connect runs in process.
  Run("KV_SVSL('none')");
  Select("C");
  Run("KV_CCONNECT()");
  EXPECT_EQ(Calls(), Strings{"SEEN('T')@2"});
  // Off level 2, KV_CONACC reads S's own flag, which nothing has set.
  EXPECT_FALSE(Run("KV_CONACC()").logical());
}

TEST_F(LevelTest, OnLevelTwoEveryOperationHandsOverToItsSeamAndTakesNoInProcessRoad) {
  Server("S");
  Connection("C", {"T"});
  Server("T");
  Subshell("A", "B", "C");
  Channel("IN", "A", "B", "C");
  Veto("RV", "SEEN('T')");
  Activate(1);
  Select("C");
  Run("KV_SVSL('2')");
  // On level 2 each step returns empty, with or without seams; only the recorded calls differ.
  const char* const kSteps[] = {"KV_CCONNECT()", "KV_CSV('RV')", "KV_CSD(5)",
                                "KV_ACCCON()",   "KV_REFCON()",  "KV_CDISCONNECT()"};
  for (int with_seams = 0; with_seams < 2; ++with_seams) {
    if (with_seams) SetAllSeams();
    Calls().clear();
    for (const char* step : kSteps) EXPECT_EQ(Literal(Run(step)), "NIL") << step;
    // None of the in-process effects happen: no electron, no accepted flag and no request type on
    // T. What KV_CCONNECT does before routing still stands: cell 24 holds T's list and the source
    // name is S. KV_CDISCONNECT leaves cells 23 and 24 as they were.
    EXPECT_TRUE(Run("KV_CONACC()").logical());
    EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'T'}");
    EXPECT_EQ(Literal(Sysmem(sysmem::kSelectedConnection)), "1");
    EXPECT_EQ(Literal(Run("KV_GSSNAME()")), "'S'");
    EXPECT_EQ(Var(var::kVars).Len(), 0u);
    EXPECT_FALSE(ServerCell(1, server_row::kConnectionAccepted).logical());
    EXPECT_EQ(ServerCell(2, server_row::kRequestType).number(), 0);
    if (with_seams) {
      EXPECT_EQ(Calls(), (Strings{"connect 'S'@2,.F.", "veto 'RV'@2,.F.", "data 5@2,.F.",
                                  "accept@2,.F.", "refuse@2,.F.", "disconnect@2,.F."}));
    } else {
      EXPECT_TRUE(Calls().empty());
    }
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(LevelTest, OnLevelTwoTheLevelThreeClientIsOfferedEachSendBeforeTheQueue) {
  Server("S");
  Connection("C", {"T"});
  Server("T");
  Activate(1);
  Select("C");
  Run("KV_SVSL('2')");
  SetAllSeams();
  // The four offers, in LevelThreeOffers order: connect, veto, data, disconnect. Each records
  // itself and takes the request when Taken() is true.
  SetLevelThreeOffers({[] { return Offered("connect"); },
                       [](const rt::Value& veto) { return Offered("veto " + Literal(veto)); },
                       [](const rt::Value& data) { return Offered("data " + Literal(data)); },
                       [] { return Offered("disconnect"); }});
  for (const bool take : {false, true}) {
    Taken() = take;
    Calls().clear();
    for (const char* step : {"KV_CCONNECT()", "KV_CSV('RV')", "KV_CSD(5)", "KV_CDISCONNECT()"}) {
      EXPECT_EQ(Literal(Run(step)), "NIL") << step;
    }
    // A taken request stops at the offer; otherwise the queue seam follows each offer.
    if (take) {
      EXPECT_EQ(Calls(),
                (Strings{"offer connect", "offer veto 'RV'", "offer data 5", "offer disconnect"}));
    } else {
      EXPECT_EQ(Calls(),
                (Strings{"offer connect", "connect 'S'@2,.F.", "offer veto 'RV'", "veto 'RV'@2,.F.",
                         "offer data 5", "data 5@2,.F.", "offer disconnect", "disconnect@2,.F."}));
    }
  }
  // Off level 2, neither the offers nor the seams are asked. T has no veto, so the in-process
  // connect records nothing either.
  Run("KV_SVSL('1')");
  Calls().clear();
  Run("KV_CCONNECT()");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

// The queue's seams go in as one table, which gives back the table it
// replaced; every level-2 road, KV_NEWSERVER's record and the poll
// included, then goes through the table installed.
TEST_F(LevelTest, OneInstallSetsEveryLevelTwoSeamAndReturnsTheTableItReplaced) {
  // The constructor cleared level two, so the first install returns an empty table; the defaulted
  // == compares each seam pointer.
  EXPECT_EQ(InstallLevelTwo(MessageQueueSeams()), LevelTwoSeams{});  // the fixture's
  EXPECT_EQ(Seams().level_two, MessageQueueSeams());
  const LevelTwoSeams recording = Recording(true);
  EXPECT_EQ(InstallLevelTwo(recording), MessageQueueSeams());

  // Level 2 is set before the servers are added, so adding each one calls the registrar.
  Run("KV_SVSL('2')");
  Server("S");
  Connection("C", {"T"});
  Server("T");
  Activate(1);
  Select("C");
  for (const char* step : {"KV_CCONNECT()", "KV_CSV('RV')", "KV_CSD(5)", "KV_ACCCON()",
                           "KV_REFCON()", "KV_CDISCONNECT()", "KV_CVSER()"}) {
    EXPECT_EQ(Literal(Run(step)), "NIL") << step;
  }
  EXPECT_EQ(Calls(), (Strings{"register 'S'@2,.F.", "register 'T'@2,.F.", "connect 'S'@2,.F.",
                              "veto 'RV'@2,.F.", "data 5@2,.F.", "accept@2,.F.", "refuse@2,.F.",
                              "disconnect@2,.F.", "poll@2,.F."}));
  // Installing an empty table hands back the recording one; the destructor then puts back the
  // seams saved at construction.
  EXPECT_EQ(InstallLevelTwo({}), recording);
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
