// MAT.DBF, the stock items in dBASE form: the file python3-dbfread reads
// (its 177 columns, the store and item column, the customs code in ten
// characters, the rates without decimals, a measure that cannot be computed
// written as 0), and the import of a file written by another program: an
// existing item takes the exchangeable data and keeps its quantities,
// values and counters; a new item keeps the characters of the item number
// the configured length allows.
#include "stock/core/stock_item_dbf.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/file.h"
#include "recfile/engine_file.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "records/stock/stock_measures.h"
#include "trade/core/document_dbf.h"
#include "stock_dbf_fixture.h"

namespace orb::stock::test {
namespace {

class StockItemDbfTest : public TStockDbfTest {
 protected:
  // The values of record `row` of the dump by column name, and the
  // columns as "name type length decimals".
  static std::map<std::string, std::string> Row(const std::string& dump, int row) {
    std::map<std::string, std::string> values;
    std::istringstream in(dump);
    std::string line;
    const std::string lead = "R " + std::to_string(row) + " ";
    while (std::getline(in, line)) {
      if (line.rfind(lead, 0) != 0) continue;
      const std::string rest = line.substr(lead.size());
      const size_t blank = rest.find(' ');
      values[rest.substr(0, blank)] = blank == std::string::npos ? "" : rest.substr(blank + 1);
    }
    return values;
  }
  static std::vector<std::string> Columns(const std::string& dump) {
    std::vector<std::string> columns;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("F ", 0) == 0) columns.push_back(line.substr(2));
    return columns;
  }
};

TEST_F(StockItemDbfTest, ExportWritesTheColumnsOfTheFileAndNoMarkerOfAMeasure) {
  TStockItem r{};
  r.SKLAD = "5";
  r.SKLPOL = "A1";
  r.NAZEVPOL = "Hrebiky";
  r.CELNISAZEB = "7318150000";
  r.SAZBADPH = 21.0;
  r.AKTUMNOZS = 4;
  r.AKTUCENA = 2.5;
  r.UPRJEDCENA = 3.75;
  r.PRUMMNOZS = 2;  // issues and days unknown: turnover period and days of stock cannot be computed
  NormalizeStockItemRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  ASSERT_EQ(StockAnalysisMeasure24(r), -999999999.0);  // the marker, before the export
  ExportStockItemsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(StockMeasureSettings().StockMeasureMarker, 999999999.0);  // put back

  const std::string dump = Dump("MAT.DBF");
  const std::vector<std::string> columns = Columns(dump);
  ASSERT_EQ(columns.size(), 177u) << dump;
  EXPECT_EQ(columns[0], "SKLAD N 5 0");
  EXPECT_EQ(columns[3], "SKLDSKLPOL C 20 0");
  EXPECT_EQ(columns[28], "CELNISAZEB C 10 0");
  EXPECT_EQ(columns[25], "SAZBADPH N 3 0");
  EXPECT_EQ(columns[170], "W_ObjedPol N 4 0");
  EXPECT_EQ(columns[176], "W_ZOBRAPOL N 4 0");

  std::map<std::string, std::string> v = Row(dump, 0);
  EXPECT_EQ(v["SKLAD"], "5");
  EXPECT_EQ(v["SKLDSKLPOL"], "00005" + r.SKLPOL.str());
  EXPECT_EQ(v["CELNISAZEB"], "7318150000");
  EXPECT_EQ(v["SAZBADPH"], "21");
  EXPECT_EQ(v["XMARZEH"], "1.25");
  EXPECT_EQ(v["STANICE"], "0");
  for (const char* measure : {"XDOBAOBRA", "XDNYZASOBY", "XPOBRATEKH", "XDOBAOBRAH"})
    EXPECT_EQ(v[measure], "0.0") << measure;
  for (const auto& [name, value] : v) {
    EXPECT_EQ(value.find("999999999"), std::string::npos) << name << " " << value;
  }
  // No list of units open: the unit names are blank.
  EXPECT_EQ(v["XNAZMJBAL"], "");
  EXPECT_EQ(v["XNAZVMJ"], "");
}

TEST_F(StockItemDbfTest, ImportOntoAnExistingItemKeepsItsStateAndTakesItsData) {
  AddCard(10, 100);
  {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = "A1";
    NormalizeStockItemRecord(r);
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&r), n));
    const TStockItem before = r;
    r.POCETDOKL = 3;
    r.REZERVACE = 2;
    ASSERT_TRUE(recfile::UpdateRecord(Items(), reinterpret_cast<const uint8_t*>(&before),
                                      reinterpret_cast<const uint8_t*>(&r), n));
  }
  RunPython(
      {Source("stock/fixtures/mat_dbf_write.py"), dir + "/MAT.DBF", "1:A1:Novy nazev:12.5:99:7", "1:B2:Druha:1:5:1"});
  ImportStockItemsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());

  const TStockItem a = Card("A1");
  EXPECT_EQ(common::TrimText(a.NAZEVPOL.view()), "Novy nazev");
  EXPECT_DOUBLE_EQ(double(a.JEDNCENA), 12.5);
  EXPECT_EQ(a.CELNISAZEB.str().substr(0, 10), "8471300000");
  // The state, the counter and the reservation stay the stored item's.
  EXPECT_DOUBLE_EQ(double(a.AKTUMNOZS), 10.0);
  EXPECT_DOUBLE_EQ(double(a.AKTUHODNOT), 100.0);
  EXPECT_EQ(a.POCETDOKL, 3);
  EXPECT_DOUBLE_EQ(double(a.REZERVACE), 2.0);
  // A new item is added as the file gives it.
  const TStockItem b = Card("B2");
  EXPECT_DOUBLE_EQ(double(b.AKTUMNOZS), 5.0);
  EXPECT_EQ(b.POCETDOKL, 1);
}

// A file with a number that is none by dBASE's rules, one that does not fit
// its field of MAT.DBF, or a field whose type or decimals differ from MAT.DBF
// is refused as a whole: error 601 with the record or the field, status 2,
// and not even the sound first item is imported. The same file with a
// sound price is taken.
TEST_F(StockItemDbfTest, AFileWithABadNumberOrAnotherLayoutIsRefusedWhole) {
  const std::string wide = std::string(16, '9') + ".00";
  const struct {
    std::string kind, value;
    std::string fault;  // UTF-8; "" for a file that is taken
  } cases[] = {
      {"price", "-", "záznam 2, pole JEDNCENA [-]"},
      {"price", "nan", "záznam 2, pole JEDNCENA [nan]"},
      {"price", "inf", "záznam 2, pole JEDNCENA [inf]"},
      {"price", "0x10", "záznam 2, pole JEDNCENA [0x10]"},
      {"price", "1.2.3", "záznam 2, pole JEDNCENA [1.2.3]"},
      {"price", "--5", "záznam 2, pole JEDNCENA [--5]"},
      {"price", "1e308", "záznam 2, pole JEDNCENA [1e308]"},
      {"price", "12.345", "záznam 2, pole JEDNCENA [12.345]"},
      {"price", "+5.00", "záznam 2, pole JEDNCENA [+5.00]"},
      {"price", "éé", "záznam 2, pole JEDNCENA [??]"},  // two bytes 0xE9
      {"wide", wide, "záznam 2, pole JEDNCENA [" + wide + "]"},
      {"type", "C", "pole JEDNCENA: C místo N(12,2)"},
      {"decimals", "3", "pole JEDNCENA: N(12,3) místo N(12,2)"},
      {"price", "-12345678.50", ""},
      {"price", "", ""},
  };
  for (const auto& c : cases) {
    const std::string what = c.kind + " [" + c.value + "]";
    std::filesystem::remove(dir + "/MAT.DBF");
    RunPython({Source("stock/fixtures/mat_dbf_hostile.py"), dir + "/MAT.DBF", c.kind, c.value});
    warnings.clear();
    ImportStockItemsDbf();
    if (c.fault.empty()) {
      EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone)
          << what << ": " << (warnings.empty() ? "" : warnings.back());
      EXPECT_EQ(recfile::UsedRecordCount(Items()), 2) << what;
      continue;
    }
    EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed) << what;
    EXPECT_EQ(recfile::UsedRecordCount(Items()), 0) << what;
    ASSERT_FALSE(warnings.empty()) << what;
    const std::string& warning = warnings.back();  // UTF-8
    EXPECT_NE(warning.find("601 : "), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.fault), std::string::npos) << what << ": " << warning;
  }
}

TEST_F(StockItemDbfTest, ImportKeepsTheConfiguredLengthOfALongerItemNumber) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.MaskaSklPol = "XXXXXX";
  ins.DoplnitZPrava = 0;
  ApplyStockItemNumberMask(ins);
  ASSERT_EQ(StockItemNumberLength(), 6);
  RunPython({Source("stock/fixtures/mat_dbf_write.py"), dir + "/MAT.DBF", "1:ABCDEFGHIJ:Dlouha:1:1:0"});
  ImportStockItemsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const TStockItem r = Card("ABCDEF");
  EXPECT_EQ(common::TrimText(r.NAZEVPOL.view()), "Dlouha");
}

// The master-data export of the trade documents: the items its lines name
// (store zero-padded, as a line's SKLDSKLPOL) are marked once in the
// KARTY_ selection file and go to MAT.DBF in store and item order, an
// unknown item is left out, and the file is gone after the close.
TEST_F(StockItemDbfTest, TheItemsMarkedByDocumentLinesAreExportedOnce) {
  AddCard(1, 10);
  TStockItem other{};
  other.SKLAD = "12";
  other.SKLPOL = "Z9";
  NormalizeStockItemRecord(other);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&other)));
  StoreDocumentExchangeStockRoutines();
  trade::TDocumentExchangeStockHooks& h = trade::DocumentExchangeStockHooks();
  ASSERT_TRUE(h.ItemsAvailable());
  h.OpenMarks();
  ASSERT_NE(StockCardsExportFile(), nullptr);
  const std::string name = StockCardsExportFile()->Name;
  EXPECT_NE(name.find("KARTY_00"), std::string::npos) << name;
  for (const std::string& line : {"00012" + other.SKLPOL.str(), "00001" + Card().SKLPOL.str(),
                                  "00012" + other.SKLPOL.str(), std::string("00007NEZNAMA")})
    h.MarkItem(line);
  EXPECT_EQ(recfile::SelectedRecordCount(StockCardsExportFile()), 2);
  ASSERT_TRUE(h.ExportMarkedItems(dir + "/"));
  h.CloseMarks();
  EXPECT_EQ(StockCardsExportFile(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(platform::NativeFileName(recfile::MakeFileName(name, "DAT"))));
  const std::string dump = Dump("MAT.DBF");
  EXPECT_EQ(Row(dump, 0)["SKLAD"], "1");
  EXPECT_EQ(Row(dump, 1)["SKLAD"], "12");
  EXPECT_TRUE(Row(dump, 2).empty()) << dump;
  trade::ResetDocumentExchangeStockHooks();
}

}  // namespace
}  // namespace orb::stock::test
