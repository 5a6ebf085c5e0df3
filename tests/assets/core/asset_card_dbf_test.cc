// The asset cards in dBASE form: the own layout as python3-dbfread reads it
// and back card for card, its ranges, marks and export types, its opening
// receipt documents (none for a card the import skipped), its conditions in
// DBF_EXIM.INI; the general layout's conversions both ways, a file written
// by python3-dbf imported, and the state brought up to date after an import.
#include "assets/core/asset_card_dbf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets_core_fixture.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets::test {
namespace {

class CardDbfTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ResetAssetState();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetMovements();
    folder = shell::GetWorkingFolder();
    exchange::DbfExchangeDialogHook.Set([this](exchange::TDbfExchangeSettings& s) {
      s.importMode = mode;
      if (!fileName.empty()) s.fileName = fileName;
      return true;
    });
    AssetExportDialogHook.Set([this](TAssetExportConditions& c, bool) {
      c.from = from;
      c.to = to;
      c.exportType = exportType;
      if (!fileName.empty()) c.fileName = fileName;
      return true;
    });
  }
  void TearDown() override {
    AssetExportDialogHook.Reset();
    exchange::ResetDbfSettings();
    exchange::InitDbfExchange();
    recfile::CloseSelectionFile();
    recfile::ResetSelectionState();
    CloseAssetMovements();
    CloseAssetState();
    ResetAssetState();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }

  // A card with every field of the own layout set, each to its own value.
  static TAssetCard FullCard(std::string_view inventory) {
    TAssetCard c{};
    c.CardLayoutVersion = kAssetCardLayoutVersion;
    c.MAZRUSEN = 1;
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    c.MASKP = "123456";
    c.MACZCC = "2111  ";
    c.MAOS = "2 ";
    c.MANAZEV = "Soustruh SV 18";
    c.MAUMISTENI = "     5";
    c.MAROKVYR = "2019";
    c.MAVYRCISLO = "SN-4411       ";
    c.MAODPMISTO = "    42";
    c.MAVYROBCE = "   777";
    c.MADZARAZEN = common::DMYToDate(2, 2, 2020);
    c.MADNAKUPU = common::DMYToDate(15, 1, 2020);
    c.MADPORICEN = 120000.0;
    c.MAUPORICEN = 118000.5;
    c.MANABYTI = " 1";
    c.MAPROCVYU = 50.0;
    c.MADZVYSENI = common::DMYToDate(1, 7, 2023);
    c.MAKCZVYSEN = 5000.0;
    c.MACELKDCEN = 125000.0;
    c.MACELKUCEN = 123000.5;
    c.MADVYRAZEN = common::DMYToDate(31, 1, 2024);
    c.MADUVODVYR = "99";
    c.MAVYSTCENA = 1500.25;
    c.MATYPDANO = 2;
    c.MADANOPRER = 1;
    c.MADANOZAST = 0;
    c.MAROKYDANO = 4;
    c.MAPDODPIS = 1250.0;
    c.MADOKPR = 60000.0;
    for (int m = 0; m < 12; ++m) c.MADOOPR[m] = 100.0 * (m + 1);
    c.MATYPUCTO = 1;
    c.MAUCTOPRER = 0;
    c.MAUCTOZAST = 1;
    c.MAHARMON = "  7";
    c.MAROKYUCTO = 3;
    c.MAPUODPIS = 980.0;
    c.MAUOKPR = 55000.0;
    for (int m = 0; m < 12; ++m) c.MAUOOPR[m] = 10.5 * (m + 1);
    c.MASTREDISK = "  123";
    c.MAOJ2 = "    12";
    c.MAVYKON = "  45";
    c.MASTROJ = "   6";
    c.MAZAKAZ = "  17";
    c.MAPOZEM = "    8";
    c.MADPORIZEN = common::DMYToDate(3, 3, 2024);
    c.MADODPISU = common::DMYToDate(29, 2, 2024);
    c.MADUCTOVAN = common::DMYToDate(1, 3, 2024);
    c.MAPOCETODP = 49;
    c.MADPRVZVYS = common::DMYToDate(1, 6, 2021);
    c.MAPOCETDOK = 3;
    c.MASTANICE = 7;
    c.MAOBDOBIOD = 202001;
    c.MAOBDOBIDO = 202401;
    c.MANAVYSENO = 2500.0;
    c.MATYPMAJET = 3;
    c.MAUCETST = "022100";
    c.MAUCETOP = "082100";
    c.MAUCETKST = "022900";
    c.MAUCETKOP = "082900";
    c.MAREOD = "10";
    NormalizeAssetCard(c);
    return c;
  }
  static TAssetCard Card(std::string_view inventory, bool retired = false, std::string_view reason = "0") {
    TAssetCard c = FullCard(inventory);
    c.MAZRUSEN = retired ? 1 : 0;
    c.MADUVODVYR = common::RightAlignNumber(reason, 2);
    return c;
  }
  static int32_t Add(const TAssetCard& c) {
    EXPECT_TRUE(recfile::AddRecordWithKeys(AssetState().File, reinterpret_cast<const uint8_t*>(&c)));
    return AssetState().File->CurrentRecord;
  }
  static bool ReadCard(std::string_view inventory, TAssetCard& card) {
    card = TAssetCard{};
    card.MAINVCIS = common::RightAlignNumber(inventory, 8);
    const bool ok = recfile::ReadRecordByMainKey(AssetState().File, reinterpret_cast<uint8_t*>(&card));
    recfile::ResetEngineStatus();
    return ok;
  }
  static void EmptyCards() {
    recfile::TRecordFile* f = AssetState().File;
    TAssetCard c{};
    int32_t n = 0;
    std::string key;
    std::vector<int32_t> numbers;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&c), 1, n, key)) numbers.push_back(n);
    for (int32_t number : numbers) {
      ASSERT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&c), number));
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(f, reinterpret_cast<uint8_t*>(&c), number));
    }
  }
  static std::vector<TAssetMovement> Movements() {
    std::vector<TAssetMovement> out;
    TAssetMovement m{};
    int32_t n = 0;
    std::string key;
    recfile::ClearKeyPosition(AssetMovements().File, 1);
    while (recfile::ReadNextByKey(AssetMovements().File, reinterpret_cast<uint8_t*>(&m), 1, n, key)) out.push_back(m);
    return out;
  }
  // The file as python3-dbfread reads it (tests/exchange/fixtures/dbf_layout.py).
  std::vector<std::string> Dump(const std::string& dosName, const std::string& fields) {
    const orb::testing::TToolResult t = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
         platform::NativeFileName(dosName), fields},
        "");
    EXPECT_EQ(t.status, 0) << t.err;
    std::vector<std::string> lines;
    std::istringstream in(t.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The inventory numbers of the file's records, trimmed.
  std::vector<std::string> Inventories(const std::string& dosName, const std::string& field) {
    std::vector<std::string> out;
    const std::vector<std::string> lines = Dump(dosName, field);
    for (size_t i = 2; i < lines.size(); ++i) out.push_back(common::TrimText(lines[i]));
    return out;
  }

  std::string folder, fileName;
  std::string from = "       0", to = "99999999";
  uint8_t exportType = etAllCards;
  exchange::TImportMode mode = exchange::imUpdate;
};

constexpr const char* kOwnFields =
    "MAZRUSEN C 1 0,MAINVCIS C 8 0,MASKP C 8 0,MACZCC C 6 0,MAOS C 4 0,MANAZEV C 35 0,MAUMISTENI C 6 0,"
    "MAROKVYR C 4 0,MAVYRCISLO C 14 0,MAODPMISTO C 6 0,MAVYROBCE C 6 0,MADZARAZEN D 8 0,MADNAKUPU D 8 0,"
    "MADPORICEN N 13 2,MAUPORICEN N 13 2,MANABYTI C 2 0,MAPROCVYU N 6 2,MADZVYSENI D 8 0,MAKCZVYSEN N 13 2,"
    "MACELKDCEN N 13 2,MACELKUCEN N 13 2,MADVYRAZEN D 8 0,MADUVODVYR C 2 0,MAVYSTCENA N 13 2,MATYPDANO C 1 0,"
    "MADANOPRER C 1 0,MADANOZAST C 1 0,MAROKYDANO N 2 0,MAPDODPIS N 13 2,MADOKPR N 13 2,MADOOPR1 N 13 2,"
    "MADOOPR2 N 13 2,MADOOPR3 N 13 2,MADOOPR4 N 13 2,MADOOPR5 N 13 2,MADOOPR6 N 13 2,MADOOPR7 N 13 2,"
    "MADOOPR8 N 13 2,MADOOPR9 N 13 2,MADOOPR10 N 13 2,MADOOPR11 N 13 2,MADOOPR12 N 13 2,MADZUSTCEN N 13 2,"
    "MATYPUCTO C 1 0,MAUCTOPRER C 1 0,MAUCTOZAST C 1 0,MAHARMON C 3 0,MAROKYUCTO N 2 0,MAPUODPIS N 13 2,"
    "MAUOKPR N 13 2,MAUOOPR1 N 13 2,MAUOOPR2 N 13 2,MAUOOPR3 N 13 2,MAUOOPR4 N 13 2,MAUOOPR5 N 13 2,"
    "MAUOOPR6 N 13 2,MAUOOPR7 N 13 2,MAUOOPR8 N 13 2,MAUOOPR9 N 13 2,MAUOOPR10 N 13 2,MAUOOPR11 N 13 2,"
    "MAUOOPR12 N 13 2,MAUZUSTCEN N 13 2,MASTREDISK C 5 0,MAOJ2 C 6 0,MAVYKON C 4 0,MASTROJ C 4 0,MAZAKAZ C 4 0,"
    "MAPOZEM C 5 0,MADPORIZEN D 8 0,MADODPISU D 8 0,MADUCTOVAN D 8 0,MAPOCETODP N 5 0,MADPRVZVYS D 8 0,"
    "MAPOCETDOK N 2 0,MASTANICE N 2 0,MAOBDOBIOD N 6 0,MAOBDOBIDO N 6 0,MANAVYSENO N 13 2,MATYPMAJET C 1 0,"
    "MAUCETST C 6 0,MAUCETOP C 6 0,MAUCETKST C 6 0,MAUCETKOP C 6 0,MAREOD C 2 0";

TEST_F(CardDbfTest, OwnLayoutAsDbfreadReadsItAndBackFieldForField) {
  const TAssetCard card = FullCard("321");
  Add(card);
  ExportAssetCardsOwnDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings[0]);
  const std::string dbf = folder + DefaultCardDbfName(AssetState().File->Name);
  EXPECT_EQ(DefaultCardDbfName(AssetState().File->Name), "MA_MA.DBF");
  const std::vector<std::string> lines =
      Dump(dbf,
           "MAZRUSEN,MAINVCIS,MASKP,MAOS,MADZARAZEN,MAPROCVYU,MATYPDANO,MAROKYDANO,MADOOPR3,MADZUSTCEN,"
           "MAUZUSTCEN,MAPOCETODP,MAPOCETDOK,MAOBDOBIDO,MAREOD");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kOwnFields);
  EXPECT_EQ(lines[1], "2753 743");
  // Period 03-24: residual = total - start of the year - months 1..3
  // (tax 125000 - 60000 - 600; accounting 123000.50 - 55000 - 63).
  EXPECT_EQ(
      lines[2],
      "T|     321|123456  |2   |20200202|    50|2| 4|       300.00|     64400.00|     67937.50|   49| 3|202401|10");

  // Imported into an empty table the card comes back as it was.
  EmptyCards();
  ImportAssetCardsOwnDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings[0]);
  TAssetCard back{};
  ASSERT_TRUE(ReadCard("321", back));
  back.Link[0] = back.Link[1] = back.Link[2] = back.Link[3] = 0;
  EXPECT_EQ(std::memcmp(&back, &card, sizeof back), 0);
  EXPECT_EQ(back.MANAZEV.str(), card.MANAZEV.str());
  // Its opening receipt: kind 01, type receipt, a new card before, the card after.
  const std::vector<TAssetMovement> m = Movements();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(common::TrimText(m[0].Kind.view()), "1");
  EXPECT_EQ(m[0].Type, mtReceipt);
  EXPECT_EQ(+m[0].Sequence, 1);
  EXPECT_EQ(+m[0].Previous, 0);
  EXPECT_EQ(m[0].Imported, 1);
  EXPECT_EQ(CardOfBlock(m[0].After).MAINVCIS.str(), card.MAINVCIS.str());
  EXPECT_EQ(CardOfBlock(m[0].Before).MAINVCIS.str(), "");
  EXPECT_EQ(m[0].Period.str(), "03-24");
}

TEST_F(CardDbfTest, OwnExportRangeMarksAndTypes) {
  for (const char* n : {"99", "100", "150", "200", "1000"}) Add(Card(n));
  const int32_t retired = Add(Card("300", true, "5"));
  const int32_t handedOver = Add(Card("400", true, "99"));
  const std::string dbf = folder + "MA_MA.DBF";
  QuestionHook.Set([](std::string_view) { return true; });  // the file of the run before is replaced
  // The range by right-aligned numbers: 1000 is not between 100 and 200.
  from = "100";
  to = "200";
  ExportAssetCardsOwnDbf();
  EXPECT_EQ(Inventories(dbf, "MAINVCIS"), (std::vector<std::string>{"100", "150", "200"}));
  from = "0";
  to = "99999999";

  // Type 2 leaves the retired cards out; the counter still counts them.
  exportType = etWithoutRetired;
  reports.clear();
  shell::InstallationRecord().dbx_Message = 1;  // the final report is asked for
  ExportAssetCardsOwnDbf();
  EXPECT_EQ(Inventories(dbf, "MAINVCIS"), (std::vector<std::string>{"99", "100", "150", "200", "1000"}));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Záznamů : [7]"), std::string::npos) << reports.back();

  // Type 3: only the card handed over with reason 99, as a card in use.
  exportType = etSuccessor;
  ExportAssetCardsOwnDbf();
  const std::vector<std::string> successor =
      Dump(dbf, "MAINVCIS,MAZRUSEN,MADVYRAZEN,MAVYSTCENA,MAOBDOBIDO,MAPOCETDOK,MADUVODVYR");
  ASSERT_EQ(successor.size(), 3u);
  EXPECT_EQ(successor[2], "     400|F|        |         0.00|999912| 0|99");
  TAssetCard stored{};
  ASSERT_TRUE(ReadCard("400", stored));
  EXPECT_EQ(stored.MAZRUSEN, 1);  // the table is not changed
  EXPECT_EQ(+stored.MAOBDOBIDO, 202401);

  // Marked cards go out in the order of marking, whatever the range.
  exportType = etAllCards;
  from = to = "150";
  recfile::OpenSelectionFile();
  for (int32_t n : {handedOver, 1, retired})
    recfile::ToggleRecordMark(AssetState().File, n, recfile::SelectionState.Selection);
  ExportAssetCardsOwnDbf();
  EXPECT_EQ(Inventories(dbf, "MAINVCIS"), (std::vector<std::string>{"400", "99", "300"}));
}

TEST_F(CardDbfTest, OwnImportWritesOneReceiptPerCardItStores) {
  Add(Card("10"));
  Add(Card("20"));
  ExportAssetCardsOwnDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  // Both cards exist: a mode that adds only new records skips them both and
  // writes no document (the question about existing records answered yes).
  QuestionHook.Set([](std::string_view) { return true; });
  mode = exchange::imAddNew;
  ImportAssetCardsOwnDbf();
  ImportAssetCardsOwnDbf();
  EXPECT_TRUE(Movements().empty());
  // The update mode replaces them: one opening document each.
  mode = exchange::imUpdate;
  ImportAssetCardsOwnDbf();
  EXPECT_EQ(Movements().size(), 2u);
  // A new card in the file is added once; the existing ones are skipped.
  EmptyCards();
  Add(Card("10"));
  mode = exchange::imAddNew;
  ImportAssetCardsOwnDbf();
  const std::vector<TAssetMovement> m = Movements();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(common::TrimText(CardOfBlock(m[2].After).MAINVCIS.view()), "20");
}

TEST_F(CardDbfTest, AFileThatIsNoDbaseFileIsRefusedAndWritesNothing) {
  {
    std::ofstream out(dir + "/MA_MA.DBF", std::ios::binary);
    out << std::string("\x03\x7c\x01\x01\x05\x00\x00\x00\xff\xff\x10\x00", 12) << std::string(40, 'x');
  }
  ImportAssetCardsOwnDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("Soubor není typu DBASE III."), std::string::npos) << warnings[0];
  EXPECT_TRUE(Movements().empty());
  EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 0);
  // After a failed import the state is not touched.
  FinishAssetCardImport();
  EXPECT_FALSE(AssetUpdateFlagExists());
}

// The own layout's file of one card, changed as a damaged or hostile file
// is: a number that is none, one that does not fit MAPROCVYU N(6,2), a
// field's type or decimals. Each is refused as a whole (601 with the record
// or the field) and leaves neither a card nor a receipt.
TEST_F(CardDbfTest, AnOwnFileWithABadNumberOrAnotherLayoutIsRefusedWhole) {
  Add(FullCard("321"));
  ExportAssetCardsOwnDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  const std::string path = shell::NativePath(folder + DefaultCardDbfName(AssetState().File->Name));
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    good = ss.str();
  }
  ASSERT_GT(good.size(), 64u) << path;
  const struct {
    const char* name;
    const char* change;  // "T<letter>" type, "D<digit>" decimals, else the value's text
    const char* fault;
  } cases[] = {
      {"MAPROCVYU", "inf", "záznam 1, pole MAPROCVYU [inf]"},
      {"MAPROCVYU", "1.2.3", "záznam 1, pole MAPROCVYU [1.2.3]"},
      {"MADZUSTCEN", "-", "záznam 1, pole MADZUSTCEN [-]"},
      {"MAPROCVYU", "Tc", "pole MAPROCVYU: C místo N(6,2)"},
      {"MAPROCVYU", "D1", "pole MAPROCVYU: N(6,1) místo N(6,2)"},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    // The field's descriptor and where its value stands in record 1.
    const size_t header = uint8_t(good[8]) | uint8_t(good[9]) << 8;
    const std::string stored = std::string(c.name) + std::string(1, '\0');
    size_t descriptor = 32, value = header + 1, width = 0;
    for (; descriptor + 32 <= header; descriptor += 32) {
      width = uint8_t(good[descriptor + 16]);
      if (good.compare(descriptor, stored.size(), stored) == 0) break;
      value += width;
    }
    ASSERT_LT(descriptor + 32, header) << c.name;
    if (c.change[0] == 'T' && c.change[1] >= 'a') bytes[descriptor + 11] = char(std::toupper(c.change[1]));
    else if (c.change[0] == 'D' && std::isdigit(c.change[1])) bytes[descriptor + 17] = char(c.change[1] - '0');
    else {
      std::string text(c.change);
      bytes.replace(value, width, std::string(width - text.size(), ' ') + text);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EmptyCards();
    warnings.clear();
    ImportAssetCardsOwnDbf();
    EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed) << c.change;
    ASSERT_FALSE(warnings.empty()) << c.change;
    EXPECT_NE(warnings[0].find(c.fault), std::string::npos) << warnings[0];
    EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 0) << c.change;
    EXPECT_TRUE(Movements().empty()) << c.change;
  }
}

TEST_F(CardDbfTest, ExportConditionsAreRememberedAndTheFileStaysInItsFolder) {
  {
    common::TIniFile ini;
    common::LoadIniFile(ini, exchange::kDbfExchangeIniName);
    common::WriteIniValue(ini, kAssetExportSection, "JmenoSouboruProExport", "..\\ven.dbf");
    common::WriteIniValue(ini, kAssetExportSection, "TypExportu", "dva");
    common::SaveIniFile(ini);
  }
  TAssetExportConditions c;
  c.fileName = "MA_MA.DBF";
  LoadAssetExportConditions(c);
  EXPECT_EQ(c.fileName, "MA_MA.DBF");   // a name with a folder in it is not taken
  EXPECT_EQ(c.exportType, etAllCards);  // no number: type 1
  // The dialog's name with a folder part is refused and the dialog asked again.
  std::vector<std::string> offered = {"..\\ven.dbf", "C:KARTY.DBF", "KARTY.DBF"};
  size_t asked = 0;
  AssetExportDialogHook.Set([&](TAssetExportConditions& k, bool) {
    k.fileName = offered[asked++];
    k.folder = "";
    k.exportType = etSuccessor;
    return true;
  });
  TAssetExportConditions d;
  ASSERT_TRUE(EditAssetExportConditions(d));
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(d.fileName, "KARTY.DBF");
  common::TIniFile ini;
  common::LoadIniFile(ini, exchange::kDbfExchangeIniName);
  EXPECT_EQ(common::ReadIniValue(ini, kAssetExportSection, "JmenoSouboruProExport", ""), "KARTY.DBF");
  EXPECT_EQ(common::ReadIniValue(ini, kAssetExportSection, "TypExportu", ""), "2");
  // An existing file is replaced only after the question.
  Add(Card("5"));
  Write(dir + "/KARTY.DBF", "old");
  QuestionHook.Set([](std::string_view) { return false; });
  AssetExportDialogHook.Set([](TAssetExportConditions& k, bool) {
    k.fileName = "KARTY.DBF";
    return true;
  });
  ExportAssetCardsOwnDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeCancelled);
  EXPECT_EQ(Bytes(dir + "/KARTY.DBF"), "old");
}

// ---- The general layout ---------------------------------------------------------------

TEST(GeneralCardLayout, Conversions) {
  struct TSkp {
    const char* skp;
    const char* section;
    const char* special;
  };
  for (const TSkp& t : {TSkp{"123456", "12", "34.56"}, TSkp{"120100", "12", "01"}, TSkp{"123450", "12", "34.5"}}) {
    std::string a, b;
    SplitSkpCode(t.skp, a, b);
    EXPECT_EQ(a, t.section) << t.skp;
    EXPECT_EQ(b, t.special) << t.skp;
  }
  EXPECT_EQ(JoinSkpCode("12", "34.56 "), "123456");
  EXPECT_EQ(JoinSkpCode("12", "01    "), "1201  ");
  // The accounting method out and back, the tax method in.
  const char out[] = {'0', '5', '7', '2', '1', '0'};
  for (uint8_t m = 0; m < 6; ++m) EXPECT_EQ(AccountingMethodToGeneral(m), out[m]) << int(m);
  const uint8_t in[] = {0, 4, 3, 3, 3, 1, 3, 2, 0, 0};
  for (long code = 0; code < 10; ++code) EXPECT_EQ(AccountingMethodFromGeneral(code), in[code]) << code;
  const uint8_t tax[] = {0, 1, 2, 3, 3, 3, 3, 0, 0, 0};
  for (long code = 0; code < 10; ++code) EXPECT_EQ(TaxMethodFromGeneral(code), tax[code]) << code;
  EXPECT_EQ(ZeroPadded("   123", 8), "00000123");
  EXPECT_EQ(ZeroPadded("123456", 9), "000123456");
  EXPECT_EQ(ZeroPadded("1234567", 5), "1234567");
}

TEST_F(CardDbfTest, GeneralExportAsDbfreadReadsIt) {
  TAssetCard c = FullCard("321");
  c.MAVYROBCE = "123456";
  c.MAZAKAZ = "1234";
  c.MATYPUCTO = 2;
  Add(c);
  TAssetCard other = FullCard("322");
  other.MATYPMAJET = 1;
  other.MASKP = "120100";
  Add(other);
  ExportAssetCardsGeneralDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings[0]);
  const std::vector<std::string> lines =
      Dump(folder + "EMA00020.DBF",
           "INVCTYP,INVCISLO,SKPODDIL,SKPSPEC,ODPSKUP,MISTO3,DODAVAT,VYROBCE,ODPPRAC,TDANODP,DODPSTOP,DOBAODP,"
           "PROCVYUZ,DODPOPR,DUCODP,UODPOPR,ZAVOD,STRED,VYKON,ZAKAZKA,TYPOFADD,DATPOSLZ,MNOZSTVI");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ',') + 1, 71);
  EXPECT_EQ(lines[0].substr(0, 56), "INVCTYP C 1 0,INVCDRUH C 3 0,INVCISLO C 8 0,NAZEV C 35 0");
  EXPECT_NE(lines[0].find("ODECETDP C 1 0,PDRODPIS N 13 2,PURODPIS N 13 2"), std::string::npos);
  EXPECT_EQ(lines[1], "2305 485");
  // Period 03-24: the year's depreciation is months 1..3 (tax 600, accounting 63).
  EXPECT_EQ(lines[2],
            "9|00000321|12|34.56 |2|000005|000123456|000123456|00042|2|A|  49|       100.00|       600.00|7|"
            "        63.00|00|123|045|00001234|0 |        |         1.00");
  EXPECT_EQ(lines[3].substr(0, 20), "0|00000322|12|01    ");
}

TEST_F(CardDbfTest, AGeneralFileWrittenByPythonDbfIsImported) {
  const orb::testing::TToolResult t = orb::testing::RunTool(
      {"/usr/bin/python3",
       std::string(orb::test_folders::SourceDir()) + "/tests/assets/core/fixtures/card_dbf_write.py",
       dir + "/EMA00020.DBF"},
      "");
  ASSERT_EQ(t.status, 0) << t.err;
  shell::Naming().UcetniObdobi = "04-24";
  ImportAssetCardsGeneralDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings[0]);
  TAssetCard a{}, b{};
  ASSERT_TRUE(ReadCard("123", a));
  ASSERT_TRUE(ReadCard("124", b));
  EXPECT_EQ(a.MANAZEV.str().substr(0, 19), std::string("Soustruh č. 1 dílna"_kam));
  EXPECT_EQ(a.MASKP.str(), "123456");
  EXPECT_EQ(common::TrimText(b.MASKP.view()), "1201");
  EXPECT_EQ(a.MATYPDANO, 3);  // 5 becomes 3
  EXPECT_EQ(b.MATYPDANO, 0);  // 9 becomes 0
  EXPECT_EQ(+a.MAPOCETODP, 0);
  EXPECT_EQ(a.MATYPUCTO, 2);   // 7 back to 2
  EXPECT_EQ(b.MATYPUCTO, 3);   // 6 becomes 3
  EXPECT_EQ(a.MADANOPRER, 1);  // "a"
  EXPECT_EQ(a.MAUCTOPRER, 0);  // "N"
  EXPECT_EQ(b.MADANOPRER, 1);
  EXPECT_EQ(b.MAUCTOPRER, 1);
  // The year-to-date sums land wholly in April.
  for (int m = 0; m < 24; ++m) {
    EXPECT_EQ(a.MADOOPR[m].ToDouble(), m == 3 ? 6000.0 : 0.0) << m;
    EXPECT_EQ(a.MAUOOPR[m].ToDouble(), m == 3 ? 5000.0 : 0.0) << m;
  }
  // No retirement date: in use without end; 15.06.2024: retired in 202406.
  EXPECT_EQ(a.MAZRUSEN, 0);
  EXPECT_EQ(+a.MAOBDOBIDO, kOpenEndPeriod);
  EXPECT_EQ(b.MAZRUSEN, 1);
  EXPECT_EQ(+b.MAOBDOBIDO, 202406);
  EXPECT_EQ(+b.MADVYRAZEN, common::DMYToDate(15, 6, 2024));
  // One date completes the other; the first period follows the acquisition.
  EXPECT_EQ(+a.MADZARAZEN, common::DMYToDate(10, 5, 2023));
  EXPECT_EQ(+a.MAOBDOBIOD, 202305);
  EXPECT_EQ(+b.MADNAKUPU, common::DMYToDate(2, 1, 2020));
  EXPECT_EQ(+b.MAOBDOBIOD, 202001);
  // The manufacturer: characters 2..7 ("001234", in the card's normal form)
  // and the first 8.
  EXPECT_EQ(a.MAVYROBCE.str(), "  1234");
  EXPECT_EQ(a.Code105.str(), "00012345");
  // Dimensions: the centre joined, the order's first four "0000" become 0.
  EXPECT_EQ(a.MASTREDISK.str(), " 1234");  // "01234" normalised
  EXPECT_EQ(common::TrimText(a.MAZAKAZ.view()), "0");
  EXPECT_EQ(common::TrimText(b.MASTREDISK.view()), "0");
  EXPECT_EQ(a.MAREOD.str(), "00");
  EXPECT_EQ(a.MADPORICEN.ToDouble(), 120000.0);
  // The second card's start of the year differs between tax and accounting:
  // the switch is turned off once, with one report.
  EXPECT_EQ(AssetPeriodSettings().SuppressAccountingDepreciation, ynNo);
  size_t said = 0;
  for (const std::string& r : reports)
    if (r.find("Potlačit účetní odpisy") != std::string::npos) ++said;
  EXPECT_EQ(said, 1u);
  // The general import writes no document.
  EXPECT_TRUE(Movements().empty());
}

TEST_F(CardDbfTest, AnImportBringsTheOpeningSnapshotAndTheUpdateFlag) {
  Add(Card("1"));
  recfile::FlushRecordFile(AssetState().File);
  ASSERT_FALSE(AssetUpdateFlagExists());
  platform::TDosError err = platform::deNone;
  ASSERT_FALSE(platform::FileExists(AssetPeriodSnapshotName() + ".DAT", err));
  exchange::DbfExchange().DbfExchangeStatus = exchange::kExchangeDone;
  CloseAssetState();
  FinishAssetCardImport();
  EXPECT_TRUE(platform::FileExists(AssetPeriodSnapshotName() + ".DAT", err));
  EXPECT_TRUE(AssetUpdateFlagExists());
}

}  // namespace
}  // namespace orb::assets::test
