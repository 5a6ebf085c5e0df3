// The movement documents in dBASE form: the export's columns as python3-
// dbfread reads them, and the import of stock movements from files another
// program wrote: the test of every header and line listed in the protocol
// before anything is booked, the same files imported twice as new, and the
// booking document by document where an issue that would make the stock
// negative takes its whole document back.
#include "stock/core/movement_dbf.h"

#include <filesystem>

#include "base/hooks.h"
#include "partners/core/suppliers.h"
#include "platform/file.h"
#include "recfile/marks.h"
#include "records/shell/user_record.h"
#include "stock/core/stock_item_dbf.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "stock/core/movement_documents.h"
#include "stock/core/document_stock.h"
#include "stock_dbf_fixture.h"

namespace orb::stock::test {
namespace {

class MovementDbfTest : public TStockDbfTest {
 protected:
  void SetUp() override {
    TStockDbfTest::SetUp();
    std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
    std::filesystem::create_directories(platform::NativeFileName(shell::GetExportImportFolder()));
    recfile::ViewReportHook.Set([this](std::string_view name) {
      protocol = KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(name)));
    });
    StockSeriesAccess().Read.Set([](std::string& first, std::string& second) {
      first = "100";
      second = "0";
      return true;
    });
    AddCard(20, 200);  // 20 pieces at 10.00
  }
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    StockSeriesAccess() = TStockSeriesAccess{};
    TStockFilesTest::TearDown();
  }
  void WriteFiles(const std::vector<std::string>& documents) {
    std::vector<std::string> args{Source("stock/fixtures/movement_dbf_write.py"), dir};
    args.insert(args.end(), documents.begin(), documents.end());
    RunPython(args);
  }
  static bool HeaderExists(std::string_view number) {
    int32_t n = 0;
    const bool found = recfile::FindKeyExact(MovementHeaders().File, common::RightAlignNumber(number, 6), n, 1);
    recfile::ResetEngineStatus();
    return found;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::string protocol;
};

TEST_F(MovementDbfTest, ExportWritesTheDocumentAndTheLineKeyColumns) {
  TStockMovementHeader h{};
  h.DOKLAD = "42";
  h.CISDRPOH = "10";
  h.TYPPOHYBU = 1;
  h.POCETPOLOZ = 1;
  NormalizeMovementHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
  TStockMovementLine l = Line(42, 1, 2, 20);
  l.SKLAD = "5";
  l.DOKLAD = "999";  // the column comes from the line key, not from here
  NormalizeMovementLine(l);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l)));
  ExportStockDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::string heads = Dump("SK_POH.DBF"), lines = Dump("SK_POR.DBF");
  EXPECT_NE(heads.find("F OBDOBI C 5 0\nF DATUZA D 8 0\nF CISDRPOH N 2 0\nF DOKLAD N 6 0\n"), std::string::npos);
  EXPECT_NE(heads.find("F STANICE N 3 0\nV "), std::string::npos) << heads;
  EXPECT_NE(heads.find("R 0 DOKLAD 42\n"), std::string::npos) << heads;
  EXPECT_NE(lines.find("F CISVETY C 8 0\nF DOKLAD N 6 0\nF PORADI N 3 0\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("F TYPPARTNER N 1 0\nV "), std::string::npos) << lines;
  EXPECT_NE(lines.find("R 0 DOKLAD 42\nR 0 PORADI 1\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("R 0 SKLDSKLPOL 00005" + l.SKLPOL.str() + "\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("R 0 MATSKUP None\n"), std::string::npos) << lines;
}

TEST_F(MovementDbfTest, TheSameFilesImportedTwiceAsNewAreListedAsImportedBefore) {
  WriteFiles({"7=1:10:5:10:50", "8=2:50:3:10:30"});
  std::string registered, evidence;
  StockSeriesAccess().Write.Set([&](std::string_view a, std::string_view b, const TStockDocumentWork*) {
    registered = common::TrimText(a);
    evidence = common::TrimText(b);
    return true;
  });
  std::string dialogTitle;
  THookScope numberDialog(StockDocumentNumberDialogHook, [&](std::string_view title, std::string&, std::string&) {
    dialogTitle = KamenickyToUtf8(title);
    return true;
  });
  TMovementImportResult first = ImportStockMovements(true);
  EXPECT_EQ(dialogTitle, "Import z DBF souboru");
  // The series' last number is the last one booked; its evidence number stays.
  EXPECT_EQ(registered, "102");
  EXPECT_EQ(evidence, "0");
  ASSERT_FALSE(first.Error) << protocol;
  EXPECT_EQ(first.Booked, 2);
  EXPECT_TRUE(HeaderExists("101"));
  EXPECT_TRUE(HeaderExists("102"));
  EXPECT_DOUBLE_EQ(double(Card().AKTUMNOZS), 22.0);
  TStockMovementHeader h{};
  h.DOKLAD = common::RightAlignNumber("101", 6);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
  EXPECT_EQ(h.TYP_EXTDOK, 7);
  EXPECT_EQ(common::TrimText(h.FAKTURA.view()), "7");
  EXPECT_EQ(common::TrimText(h.EV_DOKLAD.view()), "7");

  TMovementImportResult second = ImportStockMovements(true);
  EXPECT_TRUE(second.Error);
  EXPECT_EQ(second.Booked, 0);
  EXPECT_EQ(Count(protocol, "*** Doklad už byl jednou importován ***"), 2) << protocol;
  EXPECT_NE(protocol.find("Doklad [     7] :"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Doklad [     8] :"), std::string::npos) << protocol;
  EXPECT_FALSE(HeaderExists("103"));
  EXPECT_DOUBLE_EQ(double(Card().AKTUMNOZS), 22.0);
}

TEST_F(MovementDbfTest, AnIssueThatWouldMakeStockNegativeTakesItsWholeDocumentBack) {
  WriteFiles({"10=1:10:5:10:50", "11=2:50:1:10:10,2:50:100:10:1000", "12=2:50:2:10:20"});
  const TMovementImportResult r = ImportStockMovements(false);
  EXPECT_TRUE(r.Error);
  EXPECT_EQ(r.Booked, 2);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_TRUE(HeaderExists("10"));
  EXPECT_FALSE(HeaderExists("11"));
  EXPECT_TRUE(HeaderExists("12"));
  // 20 + 5 - 2: the first line of document 11 was taken back with it.
  const TStockItem card = Card();
  EXPECT_DOUBLE_EQ(double(card.AKTUMNOZS), 23.0);
  EXPECT_DOUBLE_EQ(double(card.AKTUHODNOT), 230.0);
  for (const auto& [n, l] : History()) EXPECT_NE(l.CISVETY.str().substr(0, 6), "    11") << n;
  EXPECT_NE(protocol.find("=== Kartu nelze aktualizovat, vznikl by zůstatek"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Doklad :     11"), std::string::npos) << protocol;
}

TEST_F(MovementDbfTest, TheTestListsEveryFaultyLineAndBooksNothing) {
  // Types 0 and 4 lie outside 1..3 (the engine knows 4, the import does not);
  // not as new, a zero price and a zero value are faults too, a zero
  // quantity is not.
  WriteFiles({"20=0:10:1:10:10", "21=4:10:1:10:10", "22=1:10:0:0:10", "23=1:10:0:10:0", "24=1:10:0:10:10"});
  const TMovementImportResult r = ImportStockMovements(false);
  EXPECT_TRUE(r.Error);
  EXPECT_EQ(r.Booked, 0);
  EXPECT_NE(protocol.find("Typ pohybu [0] je mimo povolený rozsah: <1-příjem, 2-výdej, 3-změna ceny>"),
            std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("Typ pohybu [4] je mimo povolený rozsah"), std::string::npos) << protocol;
  EXPECT_EQ(Count(protocol, "*** Nulová cena ***"), 1) << protocol;
  EXPECT_EQ(Count(protocol, "*** Nulová hodnota ***"), 1) << protocol;
  EXPECT_EQ(Count(protocol, "Nulové množství"), 0) << protocol;
  EXPECT_EQ(Count(protocol, "[!] Chyba [!]"), 4) << protocol;
  for (const char* n : {"20", "21", "22", "23", "24"}) EXPECT_FALSE(HeaderExists(n)) << n;
  EXPECT_DOUBLE_EQ(double(Card().AKTUMNOZS), 20.0);
}

// The export for outside statistics: every document into the statement
// folder whatever the list has marked, only the stock items its lines name
// and the partners its headers name (each once), the unit's identity, one
// report of the whole series, and the list's marks current again after.
TEST_F(MovementDbfTest, TheStatisticsExportWritesTheDocumentsWithTheItemsAndPartnersTheyName) {
  TStockItem other{};
  other.SKLAD = "2";
  other.SKLPOL = "B7";
  NormalizeStockItemRecord(other);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&other)));
  ASSERT_TRUE(partners::OpenSupplierFile());
  for (const char* number : {"31", "32"}) {
    partners::TSupplierRecord s{};
    s.CisDoda = number;
    s.NazDoda1 = std::string("Dodavatel ") + number;
    partners::NormalizeSupplierRecord(s);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&s)));
  }
  StoreOneLineDocument(5, "10", 1, 4, 40);
  StoreOneLineDocument(6, "50", 2, 1, 10);
  for (const char* number : {"5", "6"}) {
    TStockMovementHeader h{};
    h.DOKLAD = common::RightAlignNumber(number, 6);
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
    TStockMovementHeader changed = h;
    changed.PARTNER = "32";
    NormalizeMovementHeader(changed);
    ASSERT_TRUE(recfile::UpdateRecord(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h),
                                      reinterpret_cast<uint8_t*>(&changed), n));
  }
  // The list has marked document 6 only; the export still takes both.
  recfile::OpenSelectionFile();
  recfile::PRecordFile listMarks = recfile::SelectionState.Selection;
  int32_t six = 0;
  ASSERT_TRUE(recfile::FindKeyExact(MovementHeaders().File, common::RightAlignNumber("6", 6), six, 1));
  recfile::ToggleRecordMark(MovementHeaders().File, six, recfile::SelectionState.Selection);
  int identities = 0;
  THookScope identity(shell::ExportUserRecordDbfHook, [&] { ++identities; });
  warnings.clear();

  ExportStockStatisticsDbf();

  const std::string folder = platform::NativeFileName(shell::GetStatementDataFolder());
  auto dump = [&](const char* name) {
    return RunPython({Source("exchange/fixtures/dbfread_dump.py"), folder + name, "cp852"});
  };
  const std::string heads = dump("SK_POH.DBF"), lines = dump("SK_POR.DBF"), items = dump("MAT.DBF"),
                    suppliers = dump("DODAVATE.DBF");
  EXPECT_NE(heads.find("R 0 DOKLAD 5\n"), std::string::npos) << heads;
  EXPECT_NE(heads.find("R 1 DOKLAD 6\n"), std::string::npos) << heads;
  EXPECT_EQ(Count(lines, " SKLDSKLPOL 00001A1"), 2) << lines;
  EXPECT_NE(items.find("R 0 SKLPOL A1"), std::string::npos) << items;
  EXPECT_EQ(items.find("R 1 "), std::string::npos) << items;
  EXPECT_NE(suppliers.find("R 0 CIS_DODA 32\n"), std::string::npos) << suppliers;
  EXPECT_EQ(suppliers.find("R 1 "), std::string::npos) << suppliers;
  EXPECT_EQ(identities, 1);
  ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings.back());
  for (const char* name : {"SK_POH.DBF (2)", "SK_POR.DBF (2)", "MAT.DBF (1)", "DODAVATE.DBF (1)"})
    EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
  EXPECT_EQ(recfile::SelectionState.Selection, listMarks);
  EXPECT_EQ(recfile::SelectedRecordCount(listMarks), 1);
  EXPECT_EQ(StockCardsExportFile(), nullptr);
  EXPECT_EQ(partners::SupplierWorkFile(), nullptr);
  EXPECT_FALSE(exchange::DbfExchange().DbfReportGeneratorMode);
  recfile::CloseSelectionFile();
  partners::CloseSupplierFile();
}

// From the documents' list the stock items may be closed: the export opens
// them for the items its lines name and closes them again.
TEST_F(MovementDbfTest, TheStatisticsExportOpensTheStockItemsItNeeds) {
  StoreOneLineDocument(5, "10", 1, 4, 40);
  CloseStockItemFile();
  ExportStockStatisticsDbf();
  EXPECT_FALSE(StockItemFileIsOpen());
  const std::string folder = platform::NativeFileName(shell::GetStatementDataFolder());
  const std::string items = RunPython({Source("exchange/fixtures/dbfread_dump.py"), folder + "MAT.DBF", "cp852"});
  EXPECT_NE(items.find("R 0 SKLPOL A1"), std::string::npos) << items;
  OpenStockItemFile();
}

}  // namespace
}  // namespace orb::stock::test
