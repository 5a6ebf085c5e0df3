// Batch actions: a table of small action files with their result codes and
// protocol lines (section headers, keys before the first header, value
// words, ranges, missing "Akce", "!" and "[Konec]"), the period and the
// exchange code page kept by a menu run, the executor's dBASE frame with
// the file-name substitution and the directories' order, the refused
// imports, the unknown special action, a second "Protokol", the message to
// the stations without its quotes, the "System" section's AKCE.BAT run word
// by word, and UZIVATEL.DBF read back by dbfread.
#include "service/screens/action_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/exchange_util.h"
#include "records/shell/user_record.h"
#include "print/core/viewer.h"
#include "service/screens/action_runs.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/users/station_file.h"
#include "recfile/record_ops.h"
#include "recfile/engine_status.h"
#include "partners/core/customers.h"
#include "common/number_text.h"
#include "platform/keys.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class ActionFilesTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ResetBatchActions();
    shell::Naming().UcetniObdobi = "03-26";
    fs::create_directories(dir / "PROT");
    InstallActionRuns();
    WarningQuestionHook.Set([](std::string_view) { return false; });
  }
  void TearDown() override {
    ResetBatchActions();
    shell::SaveUserRecordDbfHook.Reset();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    shell::CloseStationFile();
    shell::ResetStationFile();
    partners::CloseCustomerFile();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    ServiceTest::TearDown();
  }
  // The record engine, for the tests whose actions open record files.
  static void StartEngine(uint8_t networkKind = recfile::nkNone) {
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(networkKind, 64), 8);
  }
  // Runs the file (Kamenický lines after the title) in a command-line run;
  // the result code and the protocol's lines in UTF-8.
  int Run(const std::string& body, bool* ok = nullptr) {
    Write(dir / "AKCE.F01", std::string("Zkusebni akce\r\n") + Kam(body));
    const bool result = ProcessActionFile((dir / "AKCE.F01").string(), 1);
    if (ok) *ok = result;
    return BatchActions().batchErrorCode;
  }
  static std::string Kam(const std::string& utf8) { return Utf8ToKamenicky(utf8); }
  // The protocol of the run; a station numbered on the network keeps its
  // own protocol folder (PROT01 of station 01).
  std::string Protocol(const char* folder = "PROT") const {
    const std::string bytes = Bytes((dir / folder / "AKCE.L01").string());
    return PlainMessageText(bytes);
  }
  static std::string Head() { return "[Protokol]\nAdresarProtokolu=" + std::string("PROT") + "\nAkce=\n"; }
};

// A repeated run keeps its protocol open after the run that opened it: the
// total time counts from the opening (across midnight too), never from the
// start of the day.
TEST_F(ActionFilesTest, TheTotalTimeCountsFromTheProtocolsOpeningAfterItsRun) {
  common::TClockReading now{2026, 3, 15, 23, 59, 50};
  common::SystemClockHook.Set([&] { return now; });
  TActionRun run;
  run.protocolFolder = (dir / "PROT").string();
  run.protocolName = "AKCE.L01";
  run.title = "Opakovaná akce"_kam;
  ASSERT_TRUE(OpenActionProtocol(run));
  now = common::TClockReading{2026, 3, 16, 0, 1, 5};
  CloseActionProtocol();  // outside any run, as after a repeated run
  common::SystemClockHook.Reset();
  EXPECT_NE(Protocol().find("*** Celková doba trvání : 00:01:15 ***"), std::string::npos) << Protocol();
}

TEST_F(ActionFilesTest, TheInterpreterAsATableOfFiles) {
  const struct {
    const char* name;
    std::string body;
    int code;
    bool ok;
    const char* line;  // expected in the protocol (UTF-8), or empty
  } cases[] = {
      {"only the title", "", 0, true, ""},
      {"a key before the first header", "Akce=\n" + Head(), 0, true, "* Zkusebni akce"},
      {"numbered and lower-case headers",
       Head() + "[Export_DBF.1]\nTypSouboru=OpravaZasob\nAkce=\n[export_dbf]\n"
                "TypSouboru=OpravaZasob\nAkce=\n",
       0, true, "2. Export do DBF tvaru ==="},
      {"a value word where text is due", Head() + "[Export_DBF]\nHodnotaOd=1\n", 4, false, "Neznámá hodnota : <1>"},
      {"Akce with a value word", Head() + "[GlobalniNastaveni]\nAkce=Ano\n", 4, false, "Neznámá hodnota : <Ano>"},
      {"a protocol code page no word", Head() + "[GlobalniNastaveni]\nKodProtokolu=XYZ\n", 4, false,
       "Neznámý parametr : <XYZ>"},
      {"Konec as a key", Head() + "[GlobalniNastaveni]\nKonec=nic\n", 4, false, "Neznámý parametr : <nic>"},
      {"repeat 0 (a value word)", Head() + "[GlobalniNastaveni]\nGPocetSekundCekani=0\n", 4, false,
       "Neznámá hodnota : <0>"},
      {"repeat 3601", Head() + "[GlobalniNastaveni]\nGPocetSekundCekani=3601\n", 4, false,
       "Počet sekund pro opakování akce je mimo rozsah 1..3600 : <3601>"},
      {"year 1989", Head() + "[GlobalniNastaveni]\nRokObdobi=1989\n", 4, false,
       "Rok mimo povolený rozsah 1990..2050 : <1989>"},
      {"month 13", Head() + "[GlobalniNastaveni]\nMesicObdobi=13\n", 4, false,
       "Měsíc mimo povolený rozsah 1..12 : <13>"},
      {"year 2050: the digits 50", Head() + "[GlobalniNastaveni]\nRokObdobi=2050\nAkce=\n", 0, true,
       "Období          : <03-1950>"},
      {"an unknown key", Head() + "[GlobalniNastaveni]\nNeco=1\n", 4, false, "Neznámý identifikátor : <Neco>"},
      {"an unknown section", Head() + "[Nesmysl]\n", 4, false, "Neznámý identifikátor : [NESMYSL]"},
      {"two sections, the first without Akce", Head() + "[GlobalniNastaveni]\nGKodSouboru=WIN\n[Konec]\n", 0, true, ""},
      {"a section without Akce before another", Head() + "[GlobalniNastaveni]\n[Export_DBF]\n", 4, false,
       "Chybí příkaz : <Akce>, pro ukončení sekce."},
      {"a ! line ends normally", Head() + "!\n[Nesmysl]\n", 0, true, "Konec zpracování souboru   : <"},
      {"a comment and blanks", Head() + "   ; nothing here\n\t\n", 0, true, "Celková doba trvání : "},
      {"a section passed over whole", Head() + "[_Vypnuto]\nAkce=\nNeco=1\n", 0, true, ""},
      {"an unknown special action", Head() + "[SpecialniAkce]\nTypAkce=Prevod_BaPo_RocniNaMesicni\nAkce=\n", 9, true,
       "[!] Neznámý typ akce [!]"},
      {"the import of the ledger refused", Head() + "[Import_DBF]\nTypSouboru=HlavniKniha\nAkce=\n", 0, true,
       "Typ souboru     : <Hlavní kniha>"},
      {"a value longer than 80", Head() + "[GlobalniNastaveni]\nGAdresar=" + std::string(81, 'x') + "\n", 4, false,
       "Neznámý parametr : <"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBatchActions();
    std::error_code ec;
    fs::remove(dir / "PROT" / "AKCE.L01", ec);
    warnings.clear();
    bool ok = false;
    EXPECT_EQ(Run(c.body, &ok), c.code);
    EXPECT_EQ(ok, c.ok);
    if (*c.line) {
      EXPECT_NE(Protocol().find(c.line), std::string::npos) << Protocol();
    }
  }
}

// An action file that opens but cannot be read (a folder of that name):
// a command-line run ends with code 5, a menu run shows the file-error box
// headed "Formulář" and keeps the error's number (access denied, 5, for a
// folder) as its code.
TEST_F(ActionFilesTest, AnActionFileThatCannotBeReadEndsTheRun) {
  fs::create_directories(dir / "AKCE.F02");
  EXPECT_FALSE(ProcessActionFile((dir / "AKCE.F02").string(), 1));
  EXPECT_EQ(BatchActions().batchErrorCode, 5);
  ResetBatchActions();
  warnings.clear();
  EXPECT_FALSE(ProcessActionFile((dir / "AKCE.F02").string(), 0));
  EXPECT_EQ(BatchActions().batchErrorCode, 5);
  std::string all;
  for (const std::string& w : warnings) all += w + "\n";
  EXPECT_NE(all.find("Formulář"), std::string::npos) << all;
  EXPECT_NE(all.find("AKCE.F02"), std::string::npos) << all;
}

TEST_F(ActionFilesTest, TheImportOfTheLedgerIsRefusedAndTheRunGoesOn) {
  EXPECT_EQ(Run(Head() + "[Import_DBF]\nTypSouboru=HlavniKniha\nAkce=\n[GlobalniNastaveni]\nAkce=\n"), 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find("Import hlavní knihy není povolen."), std::string::npos) << warnings.front();
  EXPECT_NE(Protocol().find("2. Globální nastavení ==="), std::string::npos) << Protocol();
}

TEST_F(ActionFilesTest, AMenuRunKeepsThePeriodAndTheCodePage) {
  exchange::ExchangeCodePage() = common::cpLatin2;
  Write(dir / "AKCE_ORB.F02", Kam("Menu\n" + Head() +
                                  "[GlobalniNastaveni]\nRokObdobi=2030\nMesicObdobi=7\n"
                                  "GKodSouboru=WIN\nAkce=\n"));
  EXPECT_TRUE(ProcessActionFile((dir / "AKCE_ORB.F02").string(), 0));
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-26");
  EXPECT_EQ(exchange::ExchangeCodePage(), common::cpLatin2);
  // The protocol went into PROT with its name from the extension.
  const std::string p = PlainMessageText(Bytes((dir / "PROT" / "AKCE_ORB.L02").string()));
  EXPECT_NE(p.find("Období          : <07-2030>"), std::string::npos) << p;
  EXPECT_NE(p.find("Kódování textu  : <Windows>"), std::string::npos) << p;
}

TEST_F(ActionFilesTest, TheDbfFrameNamesAndFolders) {
  fs::create_directories(dir / "DBFA");
  fs::create_directories(dir / "DBFG");
  // The two exports as the modules register them: each entry notes the file
  // sets it is run with and the names the executor's frame hands it.
  std::vector<std::string> ran;
  const auto exportEntry = [&ran](const shell::TCommandCall& call) {
    ran.push_back(std::string(call.files) + "|" + exchange::DbfExchange().BatchDbfParams->FileName + "|" +
                  exchange::DbfExchange().BatchDbfParams->Folder);
    return true;
  };
  shell::RegisterModuleStep("ExportDocumentsDbf", exportEntry);
  shell::RegisterModuleStep("ExportCustomersDbf", exportEntry);
  // The customers' export is the list's own routine: it writes the empty
  // customer file's ODBERATE.DBF into the global folder.
  StartEngine();
  for (const char* tag : {"TD", "CU"})
    shell::RegisterFileSet(
        tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
  const std::string body = Head() + "[GlobalniNastaveni]\nGAdresar=" + (dir / "DBFG").string() +
                           "\nAkce=\n[Export_DBF]\nTypSouboru=VystaveneFaktury\nJmenoSouboru=FAKTmmrr\n"
                           "AdresarSouboru=" +
                           (dir / "DBFA").string() +
                           "\nAkce=\n[Export_DBF]\n"
                           "TypSouboru=Odberatele\nAkce=\n";
  EXPECT_EQ(Run(body), 0);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], "TD 69/70,CU|FAKT0326|" + (dir / "DBFA").string());
  EXPECT_TRUE(fs::exists(dir / "DBFG" / "ODBERATE.DBF")) << Protocol();
  const std::string p = Protocol();
  EXPECT_NE(p.find("Jméno souboru   : <FAKT0326>"), std::string::npos) << p;
  EXPECT_NE(p.find("Typ souboru     : <Vystavené faktury>"), std::string::npos);

  // A missing operation goes into the protocol with the code 9; the run goes on.
  shell::ClearModuleEntries();
  ResetBatchActions();
  EXPECT_EQ(Run(Head() + "[Export_DBF]\nTypSouboru=VystaveneFaktury\nAkce=\n[GlobalniNastaveni]\nAkce=\n"), 9);
  EXPECT_NE(Protocol().find("Operace ExportDocumentsDbf není v této verzi k dispozici. [!]"), std::string::npos)
      << Protocol();
  EXPECT_NE(Protocol().find("2. Globální nastavení ==="), std::string::npos);
}

TEST_F(ActionFilesTest, TheUserRecordExportWritesUzivatelDbf) {
  fs::create_directories(dir / "OUT");
  shell::UserRecord().Nazev1 = "Ukazkova firma";
  const std::string body =
      Head() + "[Export_DBF]\nTypSouboru=UdajeUzivatele\nAdresarSouboru=" + (dir / "OUT").string() + "\nAkce=\n";
  EXPECT_EQ(Run(body), 0);
  ASSERT_TRUE(fs::exists(dir / "OUT" / "UZIVATEL.DBF")) << Protocol();
  // As python3-dbfread reads it: one record with the firm's name.
  const std::string out =
      exchange::testing::RunOracle("dbfread_dump.py", {(dir / "OUT" / "UZIVATEL.DBF").string(), "cp852"});
  EXPECT_NE(out.find("Ukazkova firma"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 "), std::string::npos) << out;
  EXPECT_EQ(out.find("R 1 "), std::string::npos) << out;
}

TEST_F(ActionFilesTest, MessagesSystemCommandsAndASecondProtocol) {
  // Station 01 runs the actions; station 02 is logged in beside it.
  StartEngine();
  shell::StartOptions().NetworkKind = shell::nkMsNet;
  shell::StartOptions().StationNumber = 1;
  shell::StartOptions().StationSuffix = "01";
  recfile::RecordLayer.NetworkKind = shell::nkMsNet;
  shell::InitStationFile();
  ASSERT_TRUE(shell::StationFileOpen());
  {
    shell::TStationSession session;
    ASSERT_TRUE(session.ok());
    shell::TStationRecord other{};
    other.Station = "02";
    other.LoggedIn = 1;
    shell::NormaliseStationRecord(other);
    ASSERT_TRUE(recfile::AddRecordWithKeys(shell::StationState().File, reinterpret_cast<const uint8_t*>(&other)));
  }
  Script("prikaz");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  const std::string body = Head() +
                           "[Protokol]\nAkce=\n[SpecialniAkce]\nOdeslatZpravu=\"Koncime v 16:00\"\nAkce=\n"
                           "[System]\nPrikaz=prikaz jedna dva\nPrikaz=prikaz tri\nAkce=\n";
  EXPECT_EQ(Run(body), 0);
  setenv("PATH", path.c_str(), 1);
  shell::TStationRecord other{};
  ASSERT_TRUE(shell::ReadStationRecord("02", shell::kStationKeyAll, other));
  EXPECT_EQ(other.MessagePending, 1);
  EXPECT_EQ(common::TrimText(other.Message.view()), "Koncime v 16:00");
  EXPECT_EQ(other.Sender.view(), "01");
  EXPECT_EQ(Ran(), "jedna dva\ntri\n");
  EXPECT_EQ(Bytes((dir / "AKCE.BAT").string()), "prikaz jedna dva\r\nprikaz tri\r\n");
  const std::string p = Protocol("PROT01");
  EXPECT_EQ(p.find("* Zkusebni akce"), p.rfind("* Zkusebni akce")) << "one protocol heading";
  EXPECT_NE(p.find("Odeslání zprávy : \"Koncime v 16:00\""), std::string::npos) << p;
  EXPECT_NE(p.find("3. Příkazy systému ==="), std::string::npos) << p;
  EXPECT_NE(p.find("prikaz jedna dva"), std::string::npos);
}

// The menu run of 832: the registered entry is one chooser and at most one
// run a call; the dispatcher brings the chooser back after a run and is left
// on Esc in the chooser.
TEST_F(ActionFilesTest, TheActionsMenuComesBackAfterARunAndIsLeftWithEsc) {
  const fs::path forms = platform::NativeFileName(shell::GetFormsFolder());
  fs::create_directories(forms);
  Write(forms / "AKCE_ORB.F01", Kam("Zkusebni akce\n" + Head() + "[GlobalniNastaveni]\nAkce=\n"));
  const fs::path protocol = dir / "PROT" / "AKCE_ORB.L01";
  // Esc in the first chooser: nothing runs and the menu comes back.
  Keys().Keys({platform::kKeyEsc});
  EXPECT_FALSE(shell::CommandDispatcher(832));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_FALSE(fs::exists(protocol));
  // The form picked runs and its protocol is shown (the viewer, as the
  // print module's start-up stores it, is left with Esc); after the viewer
  // the chooser comes back, and Esc there leaves the command.
  std::vector<std::string> viewed;
  print::ViewerScreen().Show.Set([&viewed](std::string_view name) {
    viewed.emplace_back(name);
    platform::ReadKeyWord();
  });
  Keys().Keys({platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter, platform::kKeyEsc, platform::kKeyEsc});
  EXPECT_FALSE(shell::CommandDispatcher(832));
  EXPECT_EQ(viewed.size(), 1u);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_TRUE(fs::exists(protocol));
  // A run that fails says why and ends the command: its protocol is shown,
  // the chooser is not offered again.
  Write(forms / "AKCE_ORB.F01", Kam("Zkusebni akce\n" + Head() + "[GlobalniNastaveni]\nNeco=1\n"));
  warnings.clear();
  Keys().Keys({platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter, platform::kKeyEsc});
  EXPECT_FALSE(shell::CommandDispatcher(832));
  print::ViewerScreen().Show.Reset();
  EXPECT_EQ(viewed.size(), 2u);
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Neznámý identifikátor : <Neco>"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace orb::service::test
