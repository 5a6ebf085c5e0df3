// The stock reports over the stock files and the linking files: the
// movement of selected items with its two pairs of columns, the stock
// movement cards of the stock linking file, the consumption analysis by
// dimension groups, the sales analysis, the raw-material comparison, and
// the run of invoiced side costs with its protocol.
#include <algorithm>
#include <cstring>

#include "base/progress.h"
#include "ledger/core/link_files.h"
#include "ledger/link_fixture.h"
#include "records/ledger/link_record.h"
#include "records/shell/file_names.h"
#include "records/invoices/document_line.h"
#include "records/trade/document_header.h"
#include "stock/reports/consumption_comparison.h"
#include "stock/reports/link_reports.h"
#include "stock/core/posting_rules.h"
#include "stock/reports/selected_movements.h"
#include "stock/reports/side_costs.h"
#include "stock/reports/stock_analysis.h"
#include "stock/screens/stock_reports_screen.h"
#include "recfile/marks.h"
#include "stock/stock_report_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::stock::test {
namespace {

// Puts cards, movements or linking records into the files, runs a print function and compares the
// list it wrote, read back as UTF-8 lines. The helpers find a line by a label and cut it into
// words, so the checks look at the last columns and not at the spacing. MovementCardsTest adds the
// writing of a linking file, which has to be closed before the report runs, and SideCostsTest adds
// the conditions and the protocol of the side cost run. Where a rule is pure arithmetic or text,
// the test calls its function directly with a table of cases.
class StockReportsTest : public TStockReportTest {
 protected:
  static bool Has(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  }
  // Gives the first line with the part, so a label must not occur earlier in the list. Without a
  // match the result is empty, has no words and fails the column comparison that follows.
  static std::string LineWith(const std::vector<std::string>& lines, std::string_view part) {
    for (const auto& l : lines)
      if (l.find(part) != l.npos) return l;
    return {};
  }
  // The words of a line.
  static std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
  }
  // Takes the columns from the right, because a name or label before them may be one word or
  // several. A line with fewer than n words comes back whole, which keeps the iterator from going
  // before the beginning.
  static std::vector<std::string> Last(const std::vector<std::string>& w, size_t n) {
    return w.size() < n ? w : std::vector<std::string>(w.end() - long(n), w.end());
  }
};

// ---- Movement of selected stock items ---------------------------------------

TSelectedMovementConditions Selected(std::string_view from, std::string_view to, bool byWarehouse = false) {
  // The two ranges 0..99 let through the groups and movement kinds these tests use, so the periods
  // and the warehouse switch alone make the difference.
  TSelectedMovementConditions c;
  c.PeriodFrom = from;
  c.PeriodTo = to;
  c.MaterialGroups = "0..99";
  c.MovementKinds = "0..99";
  c.ByWarehouse = byWarehouse;
  FillSelectedMovementDefaults(c);
  return c;
}

// The receipt of period 01 counts as opening state for the range: 2 + 10 = 12.000 and 20 + 100 =
// 120.00. In the annual pair the opening stays 2.000 and the receipt is a movement, so the
// movements are 10 - 4 = 6.000. Both pairs must end in the same closing state, 12 - 4 = 8.000 and
// 2 + 6 = 8.000.
TEST_F(StockReportsTest, AReceiptBeforeTheRangeCountsInTheAnnualPairAndTheOpeningState) {
  AddItem("1", "1", "Hřebíky", 2, 20.00);
  Move(1, "01-25", 1, 10, 100.00);      // before the range
  Move(2, "02-25", 2, 4, 40.00, 5.00);  // an issue with side costs: only the value leaves
  ASSERT_EQ(PrintSelectedMovements(Selected("02-25", "02-25")), srShown);
  const auto lines = ReportLines(shell::GetStockSelectionListName());
  // Checked before the second print, since the viewer's names are collected in one vector over the
  // whole test.
  ASSERT_EQ(viewed.size(), 1u);
  struct TCase {
    const char* label;
    std::vector<std::string> columns;  // period quantity, value, annual quantity, value
  } cases[] = {
      {"POČÁTEČNÍ STAV", {"12.000", "120.00", "2.000", "20.00"}},
      {" 10 ", {"0.000", "0.00", "10.000", "100.00"}},
      {" 50 ", {"-4.000", "-40.00", "-4.000", "-40.00"}},
      {"CELKOVÉ POHYBY", {"-4.000", "-40.00", "6.000", "60.00"}},
      {"KONEČNÝ STAV", {"8.000", "80.00", "8.000", "80.00"}},
      {"CELKEM ***", {"8.000", "80.00", "8.000", "80.00"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Last(Words(LineWith(lines, c.label)), 4), c.columns) << c.label;
  // One bracketed period when both ends are equal, both when they differ.
  EXPECT_TRUE(Has(lines, "[02-25]")) << Joined(lines);
  EXPECT_FALSE(Has(lines, "..["));
  // The second print has to be read from the file again; the lines held above belong to the first
  // one.
  ASSERT_EQ(PrintSelectedMovements(Selected("01-25", "02-25")), srShown);
  EXPECT_TRUE(Has(ReportLines(shell::GetStockSelectionListName()), "[01-25]..[02-25]"));
}

TEST_F(StockReportsTest, WithoutTheWarehouseSwitchThreeCardsAreOneItem) {
  for (const char* store : {"1", "2", "3"}) {
    codelists::TWarehouseRecord w{};
    w.CisSklad = common::RightAlignNumber(store, 5);
    w.NazSklad = std::string("Sklad ") + store;
    w.CisStred = "0";
    codelists::NormalizeWarehouseRecord(w);
    // The fixture has already stored warehouse 1, so for the first store this is a repeated key
    // and the result is not asserted.
    recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w));
    AddItem("7", "1", "Šrouby", 1, 10.00, store);
  }
  TStockMovementLine l = Line(1, 1, 5, 50.00);
  l.SKLPOL = NormalizeStockItemNumber("7");
  l.SKLAD = "2";
  MoveLine(1, "02-25", l);
  ASSERT_EQ(PrintSelectedMovements(Selected("02-25", "02-25")), srShown);
  auto lines = ReportLines(shell::GetStockSelectionListName());
  // The opening states of all three cards are added up, 3 x 1 = 3.000 and 3 x 10.00 = 30.00,
  // although only the card in warehouse 2 has a movement.
  EXPECT_EQ(Last(Words(LineWith(lines, "POČÁTEČNÍ STAV")), 4),
            (std::vector<std::string>{"3.000", "30.00", "3.000", "30.00"}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.find("KONEČNÝ") != s.npos; }),
            1);
  // Kept apart, the card of the movement is its own item after its
  // warehouse line.
  ASSERT_EQ(PrintSelectedMovements(Selected("02-25", "02-25", true)), srShown);
  lines = ReportLines(shell::GetStockSelectionListName());
  EXPECT_TRUE(Has(lines, "Sklad 2"));
  // With the warehouses kept apart, the opening state is that of one card, 1.000 and 10.00, no
  // longer the sum of three.
  EXPECT_EQ(Last(Words(LineWith(lines, "POČÁTEČNÍ STAV")), 4),
            (std::vector<std::string>{"1.000", "10.00", "1.000", "10.00"}));
}

// The card has neither an opening state nor a movement. The print still counts as shown, and its
// list holds the conditions but no grand total.
TEST_F(StockReportsTest, NothingSelectedPrintsTheConditions) {
  AddItem("1", "1", "Hřebíky");
  ASSERT_EQ(PrintSelectedMovements(Selected("02-25", "02-25")), srShown);
  const auto lines = ReportLines(shell::GetStockSelectionListName());
  EXPECT_TRUE(Has(lines, "--- <PODMÍNKY VÝPISU> ---"));
  EXPECT_TRUE(Has(lines, "Období : 02-25..02-25"));
  EXPECT_FALSE(Has(lines, "CELKEM ***"));
}

// ---- Stock movement cards ----------------------------------------------------

class MovementCardsTest : public StockReportsTest {
 protected:
  // A posting of the stock linking file of the period.
  static ledger::TLinkRecord Posting(std::string_view md, std::string_view dal, double amount, bool onDal,
                                     std::string_view document, uint8_t kind) {
    using ledger::test::Set;
    ledger::TLinkRecord r;
    // The record is declared without an initializer, so it is cleared before the fields are set.
    // Fields not named below keep the cleared value.
    ledger::ClearLinkRecord(r);
    Set(r.SUAU_R, md);
    Set(r.SUAU_S, dal);
    Set(r.TYP, "Z +");
    Set(r.DOKLAD, common::RightAlignNumber(document, 6));
    Set(r.SKLAD, "    1");
    Set(r.TECHNOL, NormalizeStockItemNumber("1"));
    // The condition picks the field itself, not its value, so the amount is stored on one side and
    // the other side stays as cleared.
    r.POHYB = kind;
    (onDal ? r.DAL : r.MD) = amount;
    r.DATUM = common::DMYToDate(10, 2, 2025);
    // The linking record holds the period as a number, so the text 02-25 is converted first.
    r.OBDOBI = uint16_t(common::PeriodNumber("02-25"));
    return r;
  }
  // Creates the file, appends the records in the given order and closes it, so the report can open
  // it on its own. A failed ASSERT leaves only this helper; the test that called it goes on.
  static void WriteLinkFile(std::vector<ledger::TLinkRecord> records) {
    recfile::PRecordFile file = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfStock));
    for (auto& r : records) ASSERT_TRUE(ledger::AppendLinkRecord(file, r));
    ledger::CloseLinkFile(file);
  }
  static std::vector<std::string> Cards() { return ReportLines(shell::GetFileName(50)); }
};

TEST_F(MovementCardsTest, MirrorsStayOutAndADalAmountPrintsItsAccountFirst) {
  AddItem("1", "1", "Hřebíky");
  ledger::TLinkRecord issue = Posting("501000", "112000", 40.00, false, "2", 50);
  ledger::TLinkRecord mirror = issue;
  // After the swap the 40.00 stands on the DAL side and the accounts have changed places, as in
  // the second half of a double entry.
  ledger::SwapLinkRecordSides(mirror);
  WriteLinkFile({Posting("112000", "321000", 100.00, false, "1", 10), Posting("604000", "132000", 25.00, true, "3", 60),
                 issue, mirror});
  TMovementCardConditions c;
  ASSERT_EQ(PrintMovementCards(c), srShown);
  const auto lines = Cards();
  EXPECT_TRUE(Has(lines, "112000  321000       100,00")) << Joined(lines);
  // The posting has 604000 on MD and 132000 on DAL. Its amount is on DAL, so the pair is printed
  // the other way round, 132000 first.
  EXPECT_TRUE(Has(lines, "132000  604000        25,00")) << Joined(lines);
  // The mirror of the issue is not a line: its accounts never come DAL first.
  EXPECT_FALSE(Has(lines, "112000  501000"));
  // Four records were written and three lines name the item; a printed mirror would make it four.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.find("Hřebíky") != s.npos; }),
            3);
  // The grand total sums the MD amounts: 100 + 40 (the mirror's MD is 0).
  EXPECT_TRUE(Has(lines, std::string(85, '=') + "       140,00 " + std::string(33, '='))) << Joined(lines);
}

// Both postings have kind 10 and differ in document and warehouse. The kind total must still come
// twice, because a change of warehouse closes the levels inside it even when their own value stays
// the same.
TEST_F(MovementCardsTest, AWarehouseChangeClosesTheDocumentTheKindAndTheWarehouse) {
  AddItem("1", "1", "Hřebíky");
  ledger::TLinkRecord second = Posting("112000", "321000", 50.00, false, "2", 10);
  ledger::test::Set(second.SKLAD, "    2");
  WriteLinkFile({Posting("112000", "321000", 100.00, false, "1", 10), second});
  TMovementCardConditions c;
  c.ByWarehouse = c.PerDocument = true;
  ASSERT_EQ(PrintMovementCards(c), srShown);
  const auto lines = Cards();
  std::vector<std::string> totals;
  for (const auto& l : lines) {
    // A search from the end limited to position 0 is a test for the beginning of the line. In "-
    // DOKLAD 1" the number is the third word, in "=== 1 " the second.
    if (l.rfind("- DOKLAD ", 0) == 0) totals.push_back("document " + Words(l)[2]);
    else if (l.rfind("----- 10 ", 0) == 0) totals.push_back("kind");
    else if (l.rfind("=== 1 ", 0) == 0 || l.rfind("=== 2 ", 0) == 0) totals.push_back("warehouse " + Words(l)[1]);
  }
  EXPECT_EQ(totals,
            (std::vector<std::string>{"document 1", "kind", "warehouse 1", "document 2", "kind", "warehouse 2"}))
      << Joined(lines);
}

// A file without records is not a missing file: the result is srShown, with the title, the column
// heading and a total of 0,00. The next test has the case where the file itself is missing.
TEST_F(MovementCardsTest, AnEmptyLinkingFilePrintsTheHeaderAndAZeroTotal) {
  WriteLinkFile({});
  TMovementCardConditions c;
  ASSERT_EQ(PrintMovementCards(c), srShown);
  const auto lines = Cards();
  EXPECT_TRUE(Has(lines, "*** KARTY POHYBŮ ZÁSOB - období [02-25] ***"));
  EXPECT_TRUE(Has(lines, "DP DOKLAD    FAKTURA    DATUM"));
  EXPECT_TRUE(Has(lines, std::string(85, '=') + "         0,00 "));
}

TEST_F(MovementCardsTest, WithoutItsLinkingFileAReportShowsNothingAndLeavesNoFile) {
  TMovementCardConditions c;
  EXPECT_EQ(PrintMovementCards(c), srNoFile);
  TStockAnalysisWork w;
  PrepareSalesReportWork(w, false);
  EXPECT_EQ(PrintSalesReport(w, ledger::lfPeriod, false), srNoFile);
  // A report that cannot start must not hand a name to the viewer.
  EXPECT_TRUE(viewed.empty());
  // Opening the linking file for reading must not create it, so neither of the two data files may
  // exist after the failed prints.
  for (uint8_t kind : {ledger::lfStock, ledger::lfPeriod}) {
    platform::TDosError error = 0;
    EXPECT_FALSE(platform::FileExists(ledger::LinkFilePath(kind) + ".DAT", error)) << int(kind);
  }
}

// ---- Consumption analysis ------------------------------------------------------

TEST_F(StockReportsTest, GroupKeysOfTheVariants) {
  TStockMovementLine l{};
  l.CISZAVSTRE = "12345";
  l.CISVYKON = "  45";
  l.CISZAKAZ = "   7";
  l.CISPOZEM = "   99";
  TStockMovementLine blank{};
  blank.CISZAVSTRE = "    0";
  struct TCase {
    const TStockMovementLine* line;
    uint8_t variant;
    const char* separator;
    const char* key;
  } cases[] = {
      {&l, 0, " ", ""},
      {&l, 1, " ", "12"},
      {&l, 2, " ", "3"},
      {&blank, 2, " ", "0"},
      {&blank, 1, " ", "00"},
      {&l, 8, ".", "12345.  45.   7"},
      {&l, 14, " ", "12345    99   45"},
      {&l, 5, "", "12345  45"},
  };
  // Variant 1 takes the first two digits of the cost centre, 12 of 12345, and variant 2 the third,
  // 3. Blanks in the centre count as zeros, so "    0" gives 00 and 0. The longer variants join
  // whole fields with their padding, as in "12345.  45.   7", which keeps the parts of a key at
  // fixed positions.
  for (const auto& c : cases) EXPECT_EQ(DimensionGroupKey(*c.line, c.separator, c.variant), c.key) << int(c.variant);
}

TEST_F(StockReportsTest, ACostCentreChangeUnderVariantEightClosesFourGroupsInnermostFirst) {
  AddItem("1", "1", "Hřebíky", 100, 1000.00);
  // The two issues differ only in document number and cost centre. The other dimensions stay
  // equal, so the centre alone causes the change of groups.
  auto issue = [&](int document, std::string_view centre) {
    TStockMovementLine l = Line(document, 2, 1, 10.00);
    l.SKLPOL = NormalizeStockItemNumber("1");
    l.CISZAVSTRE = centre;
    l.CISVYKON = "1";
    l.CISZAKAZ = "2";
    MoveLine(document, "02-25", l);
  };
  issue(1, "10");
  issue(2, "20");
  TStockAnalysisWork w;
  w.Title = "Rozbor";
  w.Variant = 8;
  // Called after the variant is set, and before the print that works with the levels.
  SetConsumptionVariantLevels(w);
  ASSERT_EQ(PrintConsumptionAnalysis(w), srShown);
  const auto lines = ReportLines(shell::GetListFolder() + "SK_ROZB" + shell::GetPeriodListExt());
  // The lines after the first movement line up to the second one.
  size_t first = 0;
  while (first < lines.size() && lines[first].find("   10    1    2      1") != 0) ++first;
  // Stops the test if the first movement line was not found; the loop below would otherwise start
  // past the end and report only missing totals.
  ASSERT_LT(first, lines.size()) << Joined(lines);
  std::vector<char> fills;
  // Collects the fill character of each total line between the two movements. The order of the
  // characters shows the order in which the groups were closed.
  for (size_t i = first + 1; i < lines.size() && lines[i].find("   20 ") != 0; ++i) {
    const std::string& t = lines[i];
    if (t.find("..........") != t.npos) fills.push_back('.');
    else if (t.find("----------") != t.npos) fills.push_back('-');
    else if (t.find("==========") != t.npos) fills.push_back('=');
    else if (t.find("**********") != t.npos) fills.push_back('*');
  }
  // The dots belong to the innermost group and the stars to the cost centre. The inner groups
  // close too, although their own dimensions did not change.
  EXPECT_EQ(fills, (std::vector<char>{'.', '-', '=', '*'})) << Joined(lines);
  EXPECT_TRUE(Has(lines, "#####")) << Joined(lines);
}

TEST_F(StockReportsTest, SumsOnlyGiveOneLinePerItemOverItsWarehouses) {
  for (const char* store : {"1", "2"}) AddItem("1", "1", "Hřebíky", 10, 100.00, store);
  TStockMovementLine a = Line(1, 2, 2, 20.00);
  a.SKLPOL = NormalizeStockItemNumber("1");
  MoveLine(1, "02-25", a);
  TStockMovementLine b = Line(2, 2, 3, 30.00);
  b.SKLPOL = NormalizeStockItemNumber("1");
  b.SKLAD = "2";
  MoveLine(2, "02-25", b);
  TStockAnalysisWork w;
  w.Title = "Rozbor";
  w.SumsOnly = true;
  SetConsumptionVariantLevels(w);
  ASSERT_EQ(PrintConsumptionAnalysis(w), srShown);
  const auto lines = ReportLines(shell::GetListFolder() + "SK_ROZB" + shell::GetPeriodListExt());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Hřebíky") != l.npos; }),
            1)
      << Joined(lines);
  // The average price, the quantity and the value of both warehouses.
  EXPECT_EQ(Last(Words(LineWith(lines, "Hřebíky")), 3), (std::vector<std::string>{"10.000", "5.000", "50.00"}))
      << Joined(lines);
}

// ---- Sales analysis --------------------------------------------------------------

TEST_F(MovementCardsTest, TenSoldAndEightInvoicedLeaveTwoOnTheStockSide) {
  AddItem("1", "1", "Hřebíky");
  ledger::TLinkRecord sold = Posting("999998", "", 100.00, false, "1", 50);
  sold.MNOZSTVI = 10;
  // The invoiced record has its amount on the DAL side and movement kind 0, the sold one has it on
  // the MD side with kind 50. Both carry the same account and item, so the report sets them
  // against each other.
  ledger::TLinkRecord invoiced = Posting("999998", "", 96.00, true, "2", 0);
  invoiced.MNOZSTVI = 8;
  recfile::PRecordFile file = nullptr;
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfPeriod));
  ASSERT_TRUE(ledger::AppendLinkRecord(file, sold));
  ASSERT_TRUE(ledger::AppendLinkRecord(file, invoiced));
  ledger::CloseLinkFile(file);
  TStockAnalysisWork w;
  PrepareSalesReportWork(w, false);
  // The run shows its times in the range window: the report's after the
  // sorted walk, the whole run's at the end.
  int ranges = 0;
  std::vector<std::string> times;
  // The handlers write to the locals above through references. Those locals are declared before
  // the two scopes and therefore outlive them.
  THookScope range(progress::Hooks().OpenRange, [&] { ++ranges; });
  THookScope time(progress::Hooks().TotalTime, [&](std::string_view text, uint32_t, bool whole) {
    times.push_back(KamenickyToUtf8(text) + (whole ? " (celkem)" : ""));
  });
  ASSERT_EQ(PrintSalesReport(w, ledger::lfPeriod, false), srShown);
  EXPECT_EQ(ranges, 1);
  EXPECT_EQ(times, (std::vector<std::string>{"Vytvoření sestavy", "Celkový čas (celkem)"}));
  const auto lines = ReportLines(shell::GetFileName(51));
  const std::string difference = LineWith(lines, "Celkem za položku : ");
  // The difference is 10 - 8 = 2,00 in quantity and 100.00 - 96.00 = 4,00 in value, both in the
  // column of the stock side; the opposite columns stay 0,00.
  EXPECT_EQ(Last(Words(difference), 4), (std::vector<std::string>{"2,00", "0,00", "4,00", "0,00"})) << Joined(lines);
  // The realization overview of the same file: the invoiced share of the
  // sale in percent, and the difference on the sale side.
  TStockAnalysisWork r;
  PrepareSalesReportWork(r, true);
  ASSERT_EQ(PrintSalesReport(r, ledger::lfPeriod, true), srShown);
  const auto overview = ReportLines(shell::GetFileName(52));
  const std::string total = LineWith(overview, "Hřebíky");
  // The first figure is the share in quantity, 8 of 10, and the second the share in value, 96.00
  // of 100.00.
  EXPECT_EQ(Last(Words(total), 2), (std::vector<std::string>{"80,0", "96,0"})) << Joined(overview);
  EXPECT_EQ(Last(Words(LineWith(overview, "Celkem za položku : ")), 6),
            (std::vector<std::string>{"0", "2,00", "4,00", "0", "0,00", "0,00"}))
      << Joined(overview);
}

// ---- Raw-material comparison ---------------------------------------------------

TEST_F(StockReportsTest, FulfilmentOfTheRawMaterials) {
  struct TCase {
    double normed, actual;
    const char* text;
  } cases[] = {{0, 5, "  --,--%"}, {4, 0, "   0,00%"}, {8, 10, " 125,00%"}};
  for (const auto& c : cases) {
    TComparisonRecord r;
    r.NormedQty = c.normed;
    r.ActualQty = c.actual;
    EXPECT_EQ(FulfilmentText(r), c.text) << c.normed << " " << c.actual;
  }
}

TEST_F(StockReportsTest, RawMaterialsConsumedAgainstTheCostingOfTheProduct) {
  // The costings are opened through the issued invoice files, so the header and the lines below
  // are stored through CurrentTradeFiles. They stay open until the report has run.
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileKalkulH), shell::GetFileName(trade::kFileKalkulR));
  // The costing of product 5 (found by its item number): 2 of raw material
  // 1 and 1 of raw material 3, which has no card in the warehouse.
  trade::TTradeDocumentHeader h{};
  h.CISLOFA = common::RightAlignNumber("5", 10);
  h.POCRADK = 2;
  h.KURZ = 1;
  trade::NormalizeTradeDocumentHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, trade::HeaderBytes(h)));
  int order = 0;
  for (auto [item, quantity] : {std::pair{"1", 2.0}, {"3", 1.0}}) {
    invoices::TDocumentLine l{};
    // The line key joins the document number with an order that starts at 1, which ties each line
    // to its header.
    l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), ++order);
    l.SKLPOLOZ = NormalizeStockItemNumber(item);
    l.FAKTMNOZ = quantity;
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }
  AddItem("1", "1", "Mouka", 100, 1000.00);
  AddItem("2", "1", "Sůl", 100, 500.00);
  AddItem("5", "2", "Chléb");
  AddItem("6", "2", "Rohlík");
  // The kind is set per movement here because the comparison separates production, kind 20, from
  // consumption, kind 60.
  auto move = [&](int document, const char* item, const char* kind, uint8_t type, double quantity, double value) {
    TStockMovementLine l = Line(document, type, quantity, value);
    l.SKLPOL = NormalizeStockItemNumber(item);
    l.CISDRPOH = kind;
    MoveLine(document, "02-25", l);
  };
  move(1, "5", "20", 1, 3, 60.00);  // 3 produced: the norm is 6 of raw material 1
  move(2, "1", "60", 2, 5, 50.00);  // 5 of it consumed
  move(3, "2", "60", 2, 4, 20.00);  // raw material 2 only consumed
  move(4, "6", "20", 1, 1, 10.00);  // a product without a costing
  TConsumptionComparisonConditions c{"02-25", "02-25", "20", "60", "1"};
  ASSERT_EQ(PrintConsumptionComparison(c), srShown);
  ASSERT_EQ(viewed.size(), 1u);
  const auto lines = ReportLines(viewed[0]);
  // For Mouka the norm is 3 x 2 = 6,00 at the price 10,00, which is 60,00. Consumed were 5,00, so
  // the differences are -1,00 and -10,00 and the fulfilment is 5 / 6 = 83,33%. Sůl is in no
  // costing, so its norm is 0 and the whole consumption is the difference.
  struct TCase {
    const char* name;
    std::vector<std::string> columns;  // actual q, v, normed q, v, differences, fulfilment, price
  } cases[] = {
      {"Mouka", {"5,00", "50,00", "6,00", "60,00", "-1,00", "-10,00", "83,33%", "10,00"}},
      {"Sůl", {"4,00", "20,00", "0,00", "0,00", "4,00", "20,00", "--,--%", "5,00"}},
  };
  for (const auto& k : cases) EXPECT_EQ(Last(Words(LineWith(lines, k.name)), 8), k.columns) << Joined(lines);
  // Either message is enough: product 6 has no costing, and raw material 3 of product 5 has no
  // card.
  EXPECT_TRUE(Has(lines, " chybí kalkulace ...") || Has(lines, " chybí karta ...")) << Joined(lines);
  // A product only supplies the norm; the list has lines for raw materials, so the name of product
  // 5 must not appear.
  EXPECT_FALSE(Has(lines, "Chléb"));
  trade::CloseIssuedInvoiceFiles();
}

// ---- Invoiced side costs --------------------------------------------------------

TEST_F(StockReportsTest, AReceiptSplitsIntoItsRemainingAndConsumedParts) {
  struct TCase {
    const char* what;
    std::vector<double> issues;
    double consumed, remaining;
    bool hasRemaining, hasConsumed;
  } cases[] = {
      {"two issues below the receipt", {300, 400}, 700, 300, true, true},
      {"the walk stops after the issue that exceeds the receipt", {600, 600, 200}, 1000, 0, false, true},
      {"nothing issued", {}, 0, 1000, true, false},
  };
  for (const auto& c : cases) {
    const TReceiptSplit s = SplitReceipt(1000, c.issues);
    EXPECT_DOUBLE_EQ(s.Consumed, c.consumed) << c.what;
    EXPECT_DOUBLE_EQ(s.Remaining, c.remaining) << c.what;
    EXPECT_EQ(s.HasRemaining, c.hasRemaining) << c.what;
    EXPECT_EQ(s.HasConsumed, c.hasConsumed) << c.what;
  }
}

TEST_F(StockReportsTest, TheSharesAddUpToTheirTotal) {
  // Of a receipt of 1000 there are 300 left, so 30 percent of the side costs of 100 belong to the
  // stock. The consumption gets the rest.
  const TSideCostSplit split = SplitSideCosts(1000, 300, 100);
  EXPECT_DOUBLE_EQ(split.StockShare, 30.00);
  EXPECT_DOUBLE_EQ(split.ConsumptionShare, 70.00);
  // Each share is rounded to two places and the last one takes what is left of the total: 3.33 +
  // 3.33 = 6.66, and 10 - 6.66 = 3.34. Rounding all three alike would lose 0.01.
  EXPECT_EQ(DistributeShares({10, 10, 10}, 10.0 / 30.0, 10), (std::vector<double>{3.33, 3.33, 3.34}));
  EXPECT_EQ(DistributeShares({100, 100, 100.01}, 0.1, 30), (std::vector<double>{10, 10, 10}));
  // A base of zero is not divided; the shares and the coefficient stay 0 and Divided tells the
  // caller so.
  const TSideCostSplit none = SplitSideCosts(0, 0, 100);
  EXPECT_FALSE(none.Divided);
  EXPECT_DOUBLE_EQ(none.StockShare + none.ConsumptionShare + none.Coefficient, 0);
}

class SideCostsTest : public StockReportsTest {
 protected:
  // The document and invoice numbers are right-aligned to 6 and 10 characters.
  static TSideCostConditions Conditions(double sideCosts) {
    TSideCostConditions c;
    c.Kind = "30";
    c.Document = "    77";
    c.Invoice = "      2001";
    c.SideCosts = sideCosts;
    return c;
  }
  // Only the document number is filled in before the read; it serves as the key, and the record
  // found overwrites the rest.
  static TStockMovementHeader Header(int document) {
    TStockMovementHeader h{};
    h.DOKLAD = common::RightAlignNumber(std::to_string(document), 6);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    return h;
  }
  static std::vector<std::string> Protocol() {
    return ReportLines(shell::GetListFolder() + "ZAROZPVN" + shell::GetPeriodListExt());
  }
};

TEST_F(SideCostsTest, TheRunTakesTheMarkedDocumentsOrTheCurrentOneAndLeavesTheBrowserWhereItWas) {
  AddItem("1", "1", "Hřebíky");
  for (int d = 1; d <= 3; ++d) Move(d, "02-25", 1, 10, 100.00);
  recfile::TRecordFile* headers = MovementHeaders().File;
  // Four places for three documents, so that the index is the document number; place 0 is not
  // used.
  int32_t record[4] = {};
  for (int d = 1; d <= 3; ++d)
    ASSERT_TRUE(recfile::FindKeyExact(headers, common::RightAlignNumber(std::to_string(d), 6), record[d], 1));
  auto numbers = [](const std::vector<TStockMovementHeader>& documents) {
    std::vector<std::string> out;
    for (const TStockMovementHeader& h : documents) out.push_back(common::TrimText(h.DOKLAD.view()));
    return out;
  };
  // The browser stands on document 2.
  headers->CurrentRecord = record[2];
  headers->CurrentKey = 1;
  headers->CurrentKeyText = "     2";
  recfile::OpenSelectionFile();
  // Nothing is marked yet, so the run takes the document the browser stands on.
  EXPECT_EQ(numbers(SideCostDocuments(headers)), (std::vector<std::string>{"2"}));
  recfile::ToggleRecordMark(headers, record[1], recfile::SelectionState.Selection);
  recfile::ToggleRecordMark(headers, record[3], recfile::SelectionState.Selection);
  // Once there are marks they alone decide: document 2 is left out although it is the current one.
  EXPECT_EQ(numbers(SideCostDocuments(headers)), (std::vector<std::string>{"1", "3"}));
  // Reading the marked headers moves through the same file the browser uses, so record, key and
  // key text must be put back afterwards.
  EXPECT_EQ(headers->CurrentRecord, record[2]);
  EXPECT_EQ(headers->CurrentKey, 1);
  EXPECT_EQ(headers->CurrentKeyText, "     2");
  recfile::ResetSelection(recfile::SelectionState.Selection, headers);
  recfile::CloseSelectionFile();
}

TEST_F(SideCostsTest, TheProtocolSplitsTheSideCostsByWhatIsLeftInStock) {
  AddItem("1", "1", "Hřebíky");
  Move(1, "02-25", 1, 10, 1000.00);
  Move(2, "02-25", 2, 3, 300.00);
  Move(3, "02-25", 2, 4, 400.00);
  // The receipt is worth 1000.00 and the issues take 300.00 + 400.00 = 700.00. Of the side costs
  // of 100.00, 30 percent therefore go to the stock and 70 percent to the consumption.
  ASSERT_TRUE(DistributeInvoicedSideCosts(Conditions(100), {Header(1)}));
  const auto lines = Protocol();
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_TRUE(Has(lines, "T E S T"));
  const std::string rest = LineWith(lines, "Zůstatek  ");
  EXPECT_NE(rest.find("30,00%"), rest.npos) << Joined(lines);
  EXPECT_EQ(Last(Words(rest), 1), std::vector<std::string>{"30,00"}) << rest;
  const std::string used = LineWith(lines, "Rozdíl    ");
  EXPECT_NE(used.find("70,00%"), used.npos) << used;
  EXPECT_EQ(Last(Words(used), 1), std::vector<std::string>{"70,00"}) << used;
  EXPECT_TRUE(Has(lines, "*** Vytvoření dokladů zásob ***"));
  EXPECT_TRUE(Has(lines, " Ř SKLAD ")) << Joined(lines);
  EXPECT_EQ(Last(Words(LineWith(lines, "Zaúčtováno do zásob")), 1), std::vector<std::string>{"30,00"});
  EXPECT_EQ(Last(Words(LineWith(lines, "Zaúčtováno do spotřeby")), 1), std::vector<std::string>{"70,00"});
}

TEST_F(SideCostsTest, TheConsumedShareFollowsTheIssuesWithTheirAccounts) {
  OpenStockPostingRules();
  // Two posting rules for kind 50, the kind of the issues, with the same accounts and ranges and
  // different types.
  for (auto [order, type] : {std::pair{1, 1}, {2, 3}}) {
    TStockPostingRule r{};
    r.CISDRPOH = "50";
    r.CISMASKUOD = "0";
    r.CISMASKUDO = "99";
    r.CISVYKONOD = "0";
    r.CISVYKONDO = "9999";
    r.SUAUMD = "501000";
    r.SUAUDAL = "999999";
    r.TYP = uint8_t(type);
    r.PORADI = uint8_t(order);
    NormalizeStockPostingRule(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockPostingRules().File, reinterpret_cast<uint8_t*>(&r)));
  }
  struct TCase {
    const char* group;
    bool accounts;  // the group's account completes "999999"
  } cases[] = {{"1", true}, {"9", false}};
  // The document numbers run on through both cases, because the documents of the first case are
  // still in the files.
  int document = 0;
  for (const auto& c : cases) {
    const std::string item = c.group;
    AddItem(item, c.group, "Hřebíky", 10, 1000.00);
    // The receipt's number is kept apart, since the issues below move the counter on and the run
    // needs the receipt's header.
    const int receipt = ++document;
    Move(receipt, "02-25", 1, 10, 1000.00, 0, item);
    Move(++document, "02-25", 2, 6, 600.00, 0, item);
    Move(++document, "02-25", 2, 6, 600.00, 0, item);
    Move(++document, "02-25", 2, 2, 200.00, 0, item);
    ASSERT_TRUE(DistributeInvoicedSideCosts(Conditions(100), {Header(receipt)}));
    const auto lines = Protocol();
    // The issues consume the whole receipt, whose share is all 100.00: the
    // first issue takes 60.00, the second only the 40.00 left, and the walk
    // stops there: the third issue gets nothing.
    EXPECT_EQ(Has(lines, "60,00 501000 112000"), c.accounts) << Joined(lines);
    EXPECT_EQ(Has(lines, "40,00 501000 112000"), c.accounts) << Joined(lines);
    // Group 1 is in the fixture's list with account 112000, which takes the place of 999999. Group
    // 9 is not in the list, so the protocol prints the message and no completed pair of accounts.
    EXPECT_EQ(Has(lines, "Materiálová skupina nebyla v číselníku nalezena"), !c.accounts) << c.group;
    // The third issue of 200.00 would get 20,00 if the walk did not stop at the end of the
    // receipt.
    EXPECT_FALSE(Has(lines, "20,00 501000")) << Joined(lines);
    EXPECT_EQ(Words(LineWith(lines, " ============= ")).front(), "100,00") << Joined(lines);
  }
  CloseStockPostingRules();
}

TEST_F(SideCostsTest, AnIssueDocumentAmongTheMarkedOnesIsACheckError) {
  AddItem("1", "1", "Hřebíky");
  Move(1, "02-25", 1, 10, 1000.00);
  Move(2, "02-25", 2, 3, 300.00);
  // The run returns true even with a check error; the error is seen only in the protocol.
  ASSERT_TRUE(DistributeInvoicedSideCosts(Conditions(100), {Header(1), Header(2)}));
  const auto lines = Protocol();
  EXPECT_TRUE(Has(lines, "[!] Chyba [!]"));
  EXPECT_TRUE(Has(lines, "    Doklad [2] :"));
  EXPECT_TRUE(Has(lines, "Rozpouštění nákladů lze provést pouze pro typ pohybu: <Příjem>"));
  // The headings of the later steps must be missing: one wrong document stops the whole run,
  // including the correct receipt marked with it.
  EXPECT_FALSE(Has(lines, "Kontrola vstupních dokladů"));
  EXPECT_FALSE(Has(lines, "ZÁKLADNA"));
}

// The receipt has a quantity but no value, so there is no base for the shares. The run still
// succeeds and writes a protocol with 0,00 and the reason.
TEST_F(SideCostsTest, ZeroReceiptsDistributeNothing) {
  AddItem("1", "1", "Hřebíky");
  Move(1, "02-25", 1, 10, 0);
  ASSERT_TRUE(DistributeInvoicedSideCosts(Conditions(100), {Header(1)}));
  const auto lines = Protocol();
  EXPECT_TRUE(Has(lines, "vedlejší náklady nebyly rozpuštěny")) << Joined(lines);
  EXPECT_NE(LineWith(lines, "Zůstatek  ").find("0,00%"), std::string::npos);
  EXPECT_EQ(Last(Words(LineWith(lines, "CELKEM                 :")), 1), std::vector<std::string>{"0,00"});
}

TEST_F(SideCostsTest, TheDialogValuesAreCheckedInOrder) {
  struct TCase {
    uint8_t type;
    const char* document;
    const char* invoice;
    double sideCosts;
    int field;
  } cases[] = {
      {1, "1", "1", 10, 3}, {3, "     0", "1", 10, 5}, {3, "1", "         0", 10, 6},
      {3, "1", "1", 0, 7},  {3, "1", "1", 10, -1},
  };
  // Each case breaks one value and expects the number of its field; -1 means that all values
  // passed. A number of blanks and a zero, such as "     0", counts as not filled in.
  for (const auto& c : cases) {
    TSideCostConditions s = Conditions(c.sideCosts);
    s.Document = c.document;
    s.Invoice = c.invoice;
    EXPECT_EQ(CheckSideCostConditions(s, c.type, "Kind").Field, c.field) << c.field;
  }
}

}  // namespace
}  // namespace orb::stock::test
