// The stock exchange between a branch station and the central site, two
// units in folders of their own sharing a transfer medium (diskette drive A
// stands for a folder), with a small archiver script that packs with zip and
// unpacks with unzip: the package the station sends (unzip -l lists it) and
// its information file, the refusal of a package with other item-number
// settings, the merge at the central site (twice, items marked 99, the
// station byte and TYP_EXTDOK), a key collision that leaves the live files
// byte for byte, a package member that would leave its folder, and the
// transfer documents from one unit's stack to the other's stores with the
// marker file that makes a second import ask.
#include "stock/screens/station_exchange_screen.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "base/progress.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/core/warehouses.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "records/codelists/warehouses.h"
#include "stock/core/movement_documents.h"
#include "stock/core/station_exchange.h"
#include "stock/core/stock_files_fixture.h"
#include "ui/kit/programs.h"

namespace orb::stock::test {
namespace {

namespace fs = std::filesystem;

class StationExchangeTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    CloseFiles();
    progress::Hooks() = progress::THooks{};  // no progress windows without a screen
    root = dir;
    transfer = root + "/transfer";
    fs::create_directories(transfer);
    fs::create_directories(root + "/arch");
    const char* src = orb::test_folders::SourceDir();
    fs::copy_file(std::string(src) + "/tests/stock/fixtures/station_archiver.sh", root + "/arch/ARCHIVER");
    ui::OutsideProgramFolderHook.Set([this] { return root + "/arch"; });
    exchange::TransferDriveFolderHook.Set([this](char) { return transfer + "/"; });
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.ProgAr = "ARCHIVER";
    r.ComAr = "a";
    r.ComDeArc = "x";
    r.ExtArc = "ZIP";
    r.InsExtDrive = 0;
    r.CopyDataDrive = 'A';
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return true;
    });
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return repeatAnswer;
    });
  }
  void TearDown() override {
    codelists::CloseWarehouses();
    ui::OutsideProgramFolderHook.Reset();
    exchange::TransferDriveFolderHook.Reset();
    CloseFiles();
    dir = root;
    shell::SetProgramDirectoryOverride(dir);
    TStockFilesTest::TearDown();
  }
  // Works in the unit of the folder as the station (0 the central site).
  void Enter(const std::string& unit, uint8_t station) {
    CloseFiles();
    codelists::CloseWarehouses();
    dir = root + "/" + unit;
    fs::create_directories(dir);
    shell::SetProgramDirectoryOverride(dir);
    shell::InstallationRecord().InsStanice = station;
    shell::Naming().InsStanice = station;
    fs::create_directories(platform::NativeFileName(shell::GetExportImportFolder()));
    OpenFiles();
  }
  static void AddItem(std::string_view store, std::string_view number, double quantity, uint8_t station) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = number;
    r.AKTUMNOZS = quantity;
    r.AKTUHODNOT = quantity * 10;
    r.AKTUCENA = 10.0;
    NormalizeStockItemRecord(r);
    r.STANICE = station;
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  static void AddDocument(int number, uint8_t station, uint8_t external = 0) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(number);
    h.CISDRPOH = "10";
    h.TYPPOHYBU = 1;
    h.POCETPOLOZ = 1;
    h.OBDOBI = "03-24";
    h.TYP_EXTDOK = external;
    NormalizeMovementHeader(h);
    h.STANICE = station;
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    TStockMovementLine l = Line(number, 1, 1, 10);
    l.TYP_EXTDOK = external;
    l.STANICE = station;
    ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l)));
  }
  template <typename R>
  static std::vector<R> All(recfile::TRecordFile* f) {
    std::vector<R> all;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      R r{};
      EXPECT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n));
      all.push_back(r);
    }
    recfile::ResetEngineStatus();
    return all;
  }
  // Store, the first two characters of the item number (the rest is the
  // completion) and station of every item of the open unit.
  static std::map<std::string, int> ItemStations() {
    std::map<std::string, int> m;
    for (const TStockItem& r : All<TStockItem>(Items()))
      m[common::TrimText(r.SKLAD.view()) + "/" + r.SKLPOL.str().substr(0, 2)] = r.STANICE;
    return m;
  }
  // The bytes of the central site's stock files of the year.
  std::map<std::string, std::string> LiveFiles() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("SK_", 0) == 0 && name.find("24.") == 5) m[name] = orb::testing::ReadWholeFile(e.path().string());
    }
    return m;
  }
  // The station's package made from the station unit as it stands.
  void SendFromStation() {
    Enter("station", 3);
    CloseFiles();  // the command runs with the stock files closed
    ExportStockToDiskette();
    OpenFiles();
  }
  void ImportAtCentral() {
    Enter("central", 0);
    CloseFiles();
    ImportStockFromStation();
    OpenFiles();
  }
  std::string Package() const { return transfer + "/SK_ARC24.ZIP"; }
  static std::string Run(const std::vector<std::string>& argv) {
    const orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
    EXPECT_TRUE(r.started) << argv[0];
    return r.out;
  }

  std::string root, transfer;
  std::vector<std::string> questions;
  bool repeatAnswer = false;
};

TEST_F(StationExchangeTest, TheStationSendsItsStockFilesOfTheYearWithTheInformationFile) {
  Enter("station", 3);
  AddItem("1", "A1", 5, 3);
  AddDocument(100, 3);
  CloseFiles();
  ExportStockToDiskette();
  OpenFiles();
  ASSERT_TRUE(fs::exists(Package())) << (warnings.empty() ? "" : warnings.back());
  const std::string listing = Run({"/usr/bin/unzip", "-l", Package()});
  for (const char* name :
       {"S03MAT24.DAT", "S03MAT24.IX", "S03POH24.DAT", "S03POH24.IX", "S03POR24.DAT", "S03POR24.IX", "SK$SET24.DAT"})
    EXPECT_NE(listing.find(name), std::string::npos) << name << "\n" << listing;
  const std::string info = Run({"/usr/bin/unzip", "-p", Package(), "SK$SET24.DAT"});
  ASSERT_EQ(info.size(), 4100u);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  EXPECT_EQ(info.substr(512, sizeof ins), std::string(reinterpret_cast<const char*>(&ins), sizeof ins));
  EXPECT_EQ(uint8_t(info[512 + 1661]), ins.DoplnitZPrava);
  EXPECT_EQ(info[512 + 1662], ins.StockItemFillChar);
  EXPECT_EQ(uint8_t(info[512 + 1663]), ins.XLenSklPol);
  EXPECT_EQ(info.substr(0, 512), std::string(512, '\0'));
  // Every header carries the export date; nothing of the run stays behind.
  for (const TStockMovementHeader& h : All<TStockMovementHeader>(MovementHeaders().File))
    EXPECT_EQ(int32_t{h.DATUMEXPOR}, common::WorkingDate());
  EXPECT_FALSE(fs::exists(dir + "/SK$SET24.DAT"));
  EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder())));
}

TEST_F(StationExchangeTest, APackageWithOtherItemNumberSettingsIsRefusedBeforeAnythingIsOpened) {
  const struct {
    const char* what;
    void (*change)(shell::TInstallationRecord&);
    const char* message;
  } cases[] = {
      {"length", [](shell::TInstallationRecord& r) { r.XLenSklPol = uint8_t(r.XLenSklPol - 1); },
       "Délka čísla skladové položky v nastavení provozu zásob v tomto programu je jiná než na disketě."},
      {"completion", [](shell::TInstallationRecord& r) { r.DoplnitZPrava = uint8_t(!r.DoplnitZPrava); },
       "Doplnění čísla skladové položky v nastavení provozu zásob v tomto programu je jiné než na disketě."},
      {"character", [](shell::TInstallationRecord& r) { r.StockItemFillChar = '#'; },
       "Znak pro doplnění čísla skladové položky v nastavení provozu zásob v tomto programu je jiný než na disketě."},
  };
  Enter("central", 0);
  AddItem("1", "C1", 1, 0);
  const auto before = LiveFiles();
  for (const auto& c : cases) {
    const shell::TInstallationRecord kept = shell::InstallationRecord();
    Enter("station", 3);
    c.change(shell::InstallationRecord());
    CloseFiles();
    ExportStockToDiskette();
    shell::InstallationRecord() = kept;
    warnings.clear();
    ImportAtCentral();
    bool said = false;
    for (const std::string& w : warnings) said = said || w.find(c.message) != std::string::npos;
    EXPECT_TRUE(said) << c.what << ": " << (warnings.empty() ? "" : warnings.back());
    EXPECT_EQ(LiveFiles(), before) << c.what;
    EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder()))) << c.what;
  }
}

TEST_F(StationExchangeTest, ImportingAStationTwiceReplacesOnlyItsRecords) {
  Enter("central", 0);
  AddItem("1", "C1", 1, 0);
  AddDocument(1, 0);
  Enter("station", 3);
  AddItem("1", "A1", 5, 0);  // the station tool never stamped it
  AddItem("1", "B2", 2, 0);
  AddItem("2", "T9", 0, 99);  // made for a transfer to another computer
  AddDocument(100, 0, 5);
  CloseFiles();
  ExportStockToDiskette();
  ImportAtCentral();
  EXPECT_EQ(ItemStations(), (std::map<std::string, int>{{"1/A1", 3}, {"1/B2", 3}, {"1/C1", 0}}));
  for (const TStockMovementHeader& h : All<TStockMovementHeader>(MovementHeaders().File)) {
    if (common::TrimText(h.DOKLAD.view()) != "100") continue;
    EXPECT_EQ(h.STANICE, 3);
    EXPECT_EQ(h.TYP_EXTDOK, 0);
  }
  const auto lines = All<TStockMovementLine>(Lines());
  ASSERT_EQ(lines.size(), 2u);
  for (const TStockMovementLine& l : lines)
    if (l.CISVETY.str().substr(0, 6) == "   100") {
      EXPECT_EQ(l.STANICE, 3);
      EXPECT_EQ(l.TYP_EXTDOK, 0);
    }

  // The station drops B2 and adds D4; the second import replaces its part.
  Enter("station", 3);
  {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = "B2";
    NormalizeStockItemRecord(r);
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&r), n));
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r), n));
  }
  AddItem("1", "D4", 4, 0);
  SendFromStation();
  ImportAtCentral();
  EXPECT_EQ(ItemStations(), (std::map<std::string, int>{{"1/A1", 3}, {"1/C1", 0}, {"1/D4", 3}}));
  EXPECT_EQ(All<TStockMovementHeader>(MovementHeaders().File).size(), 2u);
  EXPECT_EQ(All<TStockMovementLine>(Lines()).size(), 2u);
  EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder())));
}

// A central site that has no stock files of the year yet gets the merged
// ones the import made.
TEST_F(StationExchangeTest, ACentralSiteWithoutStockFilesTakesTheStationsRecords) {
  Enter("station", 3);
  AddItem("1", "A1", 5, 3);
  SendFromStation();
  CloseFiles();
  fs::create_directories(root + "/central");
  shell::SetProgramDirectoryOverride(root + "/central");
  dir = root + "/central";
  shell::InstallationRecord().InsStanice = shell::Naming().InsStanice = 0;
  fs::create_directories(platform::NativeFileName(shell::GetExportImportFolder()));
  ASSERT_TRUE(LiveFiles().empty());
  ImportStockFromStation();
  OpenFiles();
  EXPECT_EQ(ItemStations(), (std::map<std::string, int>{{"1/A1", 3}}));
}

TEST_F(StationExchangeTest, AKeyCollisionDiscardsTheWholeImport) {
  Enter("central", 0);
  AddItem("1", "C1", 1, 0);
  AddDocument(100, 0);  // the station's document number is taken here
  Enter("station", 3);
  AddItem("1", "A1", 5, 3);
  AddDocument(100, 3);
  SendFromStation();
  Enter("central", 0);
  const auto before = LiveFiles();
  QuestionHook.Set([this](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return false;  // no search for further faults
  });
  warnings.clear();
  ImportAtCentral();
  bool collision = false, cancelled = false;
  for (const std::string& w : warnings) {
    const std::string& t = w;
    collision = collision || (t.find("Klíč [1] už v souboru existuje.") != std::string::npos);
    cancelled = cancelled || (t.find("akce byla kompletně stornována.") != std::string::npos);
  }
  EXPECT_TRUE(collision) << (warnings.empty() ? "" : warnings.front());
  EXPECT_TRUE(cancelled);
  CloseFiles();
  EXPECT_EQ(LiveFiles(), before);
  OpenFiles();
  EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder())));
}

TEST_F(StationExchangeTest, APackageMemberOutsideItsFolderIsRefused) {
  Enter("central", 0);
  const auto before = LiveFiles();
  fs::create_directories(root + "/evil/inner");
  orb::testing::RunTool(
      {"/bin/sh", "-c",
       "cd " + root + "/evil/inner && echo x > ../S03MAT24.DAT && zip -q " + Package() + " ../S03MAT24.DAT"},
      "");
  ASSERT_TRUE(fs::exists(Package()));
  warnings.clear();
  ImportAtCentral();
  bool refused = false;
  for (const std::string& w : warnings) refused = refused || w.find("nepřípustné názvy souborů") != std::string::npos;
  EXPECT_TRUE(refused);
  EXPECT_EQ(LiveFiles(), before);
  EXPECT_FALSE(fs::exists(platform::NativeFileName(shell::GetExportImportFolder()) + "/../S03MAT24.DAT"));
  EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder())));
}

// The archiver's exit status is not taken for what it unpacked: a package
// with one byte of a member's packed data flipped, unpacked by an archiver
// that ends with 0 whatever it met, is refused whole and leaves the live
// files and the exchange folder as they were.
TEST_F(StationExchangeTest, APackageWithADamagedMemberIsRefusedWhole) {
  Enter("central", 0);
  AddItem("1", "C1", 1, 0);
  Enter("station", 3);
  AddItem("1", "A1", 5, 3);
  SendFromStation();
  std::string bytes = orb::testing::ReadWholeFile(Package());
  ASSERT_GT(bytes.size(), 64u);
  const size_t data =
      30 + uint8_t(bytes[26]) + (uint8_t(bytes[27]) << 8) + uint8_t(bytes[28]) + (uint8_t(bytes[29]) << 8);
  bytes[data + 8] = char(bytes[data + 8] ^ 0x40);  // inside the first member's packed data
  std::ofstream(Package(), std::ios::binary | std::ios::trunc) << bytes;
  std::ofstream(root + "/arch/ARCHIVER", std::ios::trunc)
      << ("#!/bin/sh\nmode=$1; archive=$2\nshift 2\n"
          "case \"$mode\" in\n  a) zip -q -j \"$archive\" \"$@\" ;;\n"
          "  x) unzip -q -o \"$archive\" >/dev/null 2>&1; exit 0 ;;\nesac\n");
  fs::permissions(root + "/arch/ARCHIVER", fs::perms::owner_all);
  Enter("central", 0);
  const auto before = LiveFiles();
  warnings.clear();
  ImportAtCentral();
  bool refused = false;
  for (const std::string& w : warnings) refused = refused || w.find("Balík nelze přečíst") != std::string::npos;
  EXPECT_TRUE(refused) << (warnings.empty() ? "no warning" : warnings.back());
  CloseFiles();
  EXPECT_EQ(LiveFiles(), before);
  OpenFiles();
  EXPECT_EQ(ItemStations(), (std::map<std::string, int>{{"1/C1", 0}}));
  EXPECT_TRUE(fs::is_empty(platform::NativeFileName(shell::GetExportImportFolder())));
}

TEST_F(StationExchangeTest, ATransferGoesFromOneStackToTheStoreOfTheOtherUnitAndAsksTheSecondTime) {
  // The sending unit: card A1 of store 1, and in its transfer stack document
  // 1, a receipt of 4 into item B7 of store 2 from A1 of store 1.
  Enter("sender", 0);
  AddItem("1", "A1", 10, 0);
  recfile::PRecordFile stackHeaders = nullptr, stackLines = nullptr;
  OpenTransferDocumentFiles(stackHeaders, stackLines);
  {
    TStockMovementHeader h{};
    h.DOKLAD = "1";
    h.CISDRPOH = "15";
    h.TYPPOHYBU = 1;
    h.POCETPOLOZ = 1;
    h.SKLAD = 2;
    h.OBDOBI = "03-24";
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(stackHeaders, reinterpret_cast<uint8_t*>(&h)));
    TStockMovementLine l = Line(1, 1, 4, 40);
    l.CISDRPOH = "15";
    l.SKLAD = "2";
    l.SKLPOL = "B7";
    l.NSKLAD = "1";
    l.NSKLPOL = "A1";
    NormalizeMovementLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(stackLines, reinterpret_cast<uint8_t*>(&l)));
  }
  // The documents list of the stack: its files stand as the movement files.
  CloseTransferDocumentFiles(stackHeaders, stackLines);
  CloseMovementLines();
  CloseMovementHeaders();
  OpenTransferHeaders();
  OpenTransferLines();
  MovementHeaders().File->CurrentRecord = 1;
  ExportStockTransfers();
  ASSERT_TRUE(fs::exists(transfer + "/SK_EXP24.ZIP")) << (warnings.empty() ? "" : warnings.back());
  const auto stamped = All<TStockMovementHeader>(MovementHeaders().File);
  ASSERT_EQ(stamped.size(), 1u);
  EXPECT_EQ(int32_t{stamped[0].DATUMEXPOR}, common::WorkingDate());
  CloseMovementLines();
  CloseMovementHeaders();
  OpenMovementHeaders();
  OpenMovementLines();

  // The receiving unit: store 2 allows import.
  Enter("receiver", 0);
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = "2";
  w.NazSklad = "Pobocka";
  w.ImportSkl = 1;
  codelists::NormalizeWarehouseRecord(w);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w)));
  ImportStockTransfers();
  const auto received = All<TStockMovementHeader>(MovementHeaders().File);
  ASSERT_EQ(received.size(), 1u) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(received[0].TYPPOHYBU, 1);
  EXPECT_EQ(ItemStations().count("2/B7"), 1u);
  {
    TStockItem r{};
    r.SKLAD = "2";
    r.SKLPOL = "B7";
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(Items(), reinterpret_cast<uint8_t*>(&r)));
    EXPECT_DOUBLE_EQ(double(r.AKTUMNOZS), 4.0);
  }
  const std::string marker = orb::testing::ReadWholeFile(transfer + "/2.IMP");
  EXPECT_EQ(marker, common::DateToText("dd.mm.rrrr", common::WorkingDate()) + "\r\nORBANEX\r\n" +
                        std::string("Tento soubor blokuje import převodek pro sklad : "_kam) + "    2\r\n\r\n");

  // Again from the same medium: the question comes first ("Ne" leaves it).
  questions.clear();
  ImportStockTransfers();
  bool asked = false;
  for (const std::string& q : questions)
    asked = asked || q.find("Převodky tohoto skladu již byly na tomto počítači importovány.") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_EQ(All<TStockMovementHeader>(MovementHeaders().File).size(), 1u);
}

}  // namespace
}  // namespace orb::stock::test
