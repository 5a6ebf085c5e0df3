// Production from costings over the stock files of a unit: the quantities
// to produce filled from delivery notes (after every costing was zeroed),
// the settings file of the runs, and the production run whose consumption
// and production steps become movement documents of their own kinds.
#include "stock/core/production_run.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/dates.h"
#include "common/periods.h"
#include "print/core/report_output.h"
#include "recfile/marks.h"
#include "records/stock/stock_files.h"
#include "stock_files_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "stock/core/stock_write_off.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// The text of a file written by the report output, printer codes taken
// out, trailing blanks cut, in UTF-8.
std::string ReportText(std::string name) {
  // The program's file names may hold backslashes, which the stream on this platform would take
  // for ordinary characters.
  std::replace(name.begin(), name.end(), '\\', '/');
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string out, line;
  std::istringstream text(ss.str());
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The order matters: trailing blanks are cut after the printer codes are gone, since a code at
    // the end of the line would otherwise shield the blanks before it.
    print::StripPrintCodes(line);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Each line ends with a line feed here even if the last one in the file has none, so expected
    // texts can close with one.
    out += KamenickyToUtf8(line) + "\n";
  }
  return out;
}

// Returns the bytes unchanged, for a comparison in which the line ends count as well.
std::string FileBytes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Costings are the current trade files and delivery notes the second pair. A test stores
// documents, marks the costings it wants, runs the production and then checks the protocol, the
// movements and the cards.
class ProductionTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockServices();
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
    trade::CurrentTradeModuleCode() = 29;
    // Demand is stored as a whole number with this many decimals: with 3, a POZADAVEK of 2500
    // means 2.5 pieces. The filling test switches to 2.
    shell::InstallationRecord().InsVyrobKonst = 3;
    // Lets the run set the demand of a costing to zero once it has been processed; several tests
    // check whether that happened.
    shell::GlobalSettings().Values["Zasoby_AutOdpis/NulovaniVyroby"] = "1";
    // The consumption (60) and the production (20) find their rules.
    AddPostingRules({"60", "20"});
    // Makes the costing files the current trade files, which Costings returns from here on.
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileKalkulH), shell::GetFileName(trade::kFileKalkulR));
    // The marks are kept in this file, so it must be open before Mark is called.
    recfile::OpenSelectionFile();
    AddCard(100, 1000.00);  // A1: 100 at 10.00
    AddItem("P", 0, 0);
  }
  void TearDown() override {
    // The marks are reset against the costings file, so this has to happen while both that file
    // and the selection file are still open. The test for null covers a selection that does not
    // exist.
    if (recfile::SelectionState.Selection != nullptr)
      recfile::ResetSelection(recfile::SelectionState.Selection, Costings());
    recfile::CloseSelectionFile();
    trade::CloseIssuedInvoiceFiles();
    TStockFilesTest::TearDown();
  }
  static recfile::TRecordFile* Costings() { return trade::CurrentTradeFiles().Header; }

  void AddItem(const char* item, double quantity, double value) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = item;
    r.NAZEVPOL = "Vyrobek";
    r.AKTUMNOZS = quantity;
    r.AKTUHODNOT = value;
    // The average price is set just for a card with stock, which avoids a division by zero for
    // products that start empty.
    if (quantity != 0) r.AKTUCENA = value / quantity;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  // A document of the given pair with goods lines (item, quantity).
  static int32_t AddDocument(const trade::TTradeDocumentFilePair& pair, int number, const char* product, int32_t demand,
                             std::vector<std::pair<std::string, double>> lines, int32_t date = 0) {
    TTradeDocumentHeader h{};
    // The number is the key and is stored right aligned in ten characters; ReadCosting builds the
    // same text to find the document.
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.OBDOBI = "03-24";
    h.TEXTFAKT = "Kalkulace";
    h.SKLADPREVO = "1";
    h.SKLPOLKALK = product;
    h.POZADAVEK = demand;
    // The price at which the production step receives the product: 2.5 pieces are booked at
    // 200.00.
    h.PEVNACENA = 80.00;
    h.DENPOVIN = date;
    h.POCRADK = uint8_t(lines.size());
    trade::NormalizeTradeDocumentHeader(h);
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(recfile::AddRecordWithKeys(pair.Header, trade::HeaderBytes(h)));
    int32_t record = 0;
    // Adding a record tells whether it succeeded but not where it went, so the record number,
    // which Mark needs, is looked up by the key.
    recfile::FindKeyExact(pair.Header, h.CISLOFA.view(), record, 1);
    int order = 0;
    for (const auto& [item, quantity] : lines) {
      TDocumentLine l{};
      // Line keys join the document number with an order counted from 1, which ties the lines to
      // their header.
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), ++order);
      l.SKLAD = "1";
      l.SKLPOLOZ = item;
      l.CISLOPOL = "0";
      l.FAKTMNOZ = quantity;
      EXPECT_TRUE(recfile::AddRecordWithKeys(pair.Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
    return record;
  }
  // The number alone is filled in; the read finds the record by it and puts the whole header into
  // the same variable.
  TTradeDocumentHeader ReadCosting(int number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(Costings(), trade::HeaderBytes(h)));
    return h;
  }
  // This is a toggle: marking the same costing twice would take the mark away.
  void Mark(int32_t record) { recfile::ToggleRecordMark(Costings(), record, recfile::SelectionState.Selection); }
  static std::string Protocol() { return ReportText(shell::GetFileName(113)); }
  // The movement lines of a movement document.
  static std::vector<TStockMovementLine> MovementLinesOf(std::string_view doklad) {
    std::vector<TStockMovementLine> out;
    // The first condition alone would accept 310 when 31 is asked for. The second compares the
    // whole six-character document number at the start of the key and rules that out.
    for (const auto& [n, l] : History())
      if (common::TrimText(l.CISVETY.view()).rfind(common::TrimText(doklad), 0) == 0 &&
          l.CISVETY.view().substr(0, 6) == common::RightAlignNumber(std::string(doklad), 6))
        out.push_back(l);
    return out;
  }
  // The numbers are those of the first document of each step; a second costing takes the next one,
  // as 32 in the test of the failed consumption. The movement kinds stay at the defaults of
  // TProductionRun.
  trade::TProductionRun Run(bool test, bool consumption, bool production) {
    trade::TProductionRun run;
    run.TestOnly = test;
    run.Consumption = consumption;
    run.Production = production;
    run.ConsumptionNumber = "    31";
    run.ProductionNumber = "    51";
    return run;
  }
};

TEST_F(ProductionTest, TheTestWritesOnlyItsProtocol) {
  // Product P, 2500 thousandths at 80.00; one unit takes 4 of A1.
  Mark(AddDocument(trade::CurrentTradeFiles(), 7, "P", 2500, {{"A1", 4}}));
  trade::TProductionRun run = Run(true, true, true);
  trade::RunProduction(Costings(), run, false);
  const std::string p = Protocol();
  EXPECT_NE(p.find("=== Test : spotřeba ===\n"), std::string::npos) << p;
  EXPECT_NE(p.find("=== Test : produkce ===\n"), std::string::npos) << p;
  EXPECT_NE(p.find("*** Vytvoření dokladů produkce lze provést automaticky ***\n"), std::string::npos) << p;
  TStockMovementHeader m{};
  // The test run leaves no trace in the data: no header under either number, no movement lines,
  // and the demand stays at 2500 although zeroing is switched on.
  EXPECT_FALSE(FindMovementHeader("    31", m));
  EXPECT_FALSE(FindMovementHeader("    51", m));
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(int32_t(ReadCosting(7).POZADAVEK), 2500);
}

TEST_F(ProductionTest, TheRunIssuesTheMaterialAndReceivesTheProduct) {
  // NulovaniVyroby on: the quantity goes to zero after the last chosen step.
  struct TCase {
    const char* name;
    bool production;
  } cases[] = {{"consumption only", false}, {"both steps", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs untouched stock and free document numbers, so the fixture is rebuilt by
    // hand. The calls stay balanced, as the framework's own SetUp comes before the loop and its
    // TearDown after it.
    TearDown();
    SetUp();
    Mark(AddDocument(trade::CurrentTradeFiles(), 7, "P", 2500, {{"A1", 4}}));
    trade::TProductionRun run = Run(false, true, c.production);
    trade::RunProduction(Costings(), run, false);
    const std::string p = Protocol();
    // Consumption: kind 60, A1 × 4 × 2.5 = 10 issued at 10.00.
    TStockMovementHeader m{};
    ASSERT_TRUE(FindMovementHeader("    31", m)) << p;
    EXPECT_EQ(m.CISDRPOH.str(), "60");
    EXPECT_EQ(int(m.TYPPOHYBU), 2);
    // TYP_EXTDOK tells the documents of the two steps apart, 9 for the consumption and 8 for the
    // production, in the header and in the lines alike.
    EXPECT_EQ(int(m.TYP_EXTDOK), 9);
    std::vector<TStockMovementLine> issued = MovementLinesOf("31");
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(common::TrimText(issued[0].SKLPOL.view()).substr(0, 2), "A1");
    EXPECT_NEAR(double(issued[0].MNOZS), 10.00, 1e-9);
    EXPECT_EQ(int(issued[0].TYP_EXTDOK), 9);
    // 100 pieces less the 10 issued.
    EXPECT_NEAR(double(Card("A1").AKTUMNOZS), 90, 1e-9);
    EXPECT_NE(p.find("Spotřeba stavu zásob provedena dokladem pohybu zásob [31]"), std::string::npos) << p;
    if (c.production) {
      // Production: kind 20, P × 2.5 at the fixed price 80.00, worth 200.00.
      ASSERT_TRUE(FindMovementHeader("    51", m)) << p;
      EXPECT_EQ(m.CISDRPOH.str(), "20");
      EXPECT_EQ(int(m.TYPPOHYBU), 1);
      EXPECT_EQ(int(m.TYP_EXTDOK), 8);
      EXPECT_NEAR(double(m.SUMCENA), 200.00, 1e-9);
      std::vector<TStockMovementLine> received = MovementLinesOf("51");
      ASSERT_EQ(received.size(), 1u);
      EXPECT_NEAR(double(received[0].MNOZS), 2.5, 1e-9);
      EXPECT_NEAR(double(received[0].CENA), 80.00, 1e-9);
      EXPECT_NEAR(double(received[0].HODNOTA), 200.00, 1e-9);
      EXPECT_EQ(int(received[0].TYP_EXTDOK), 8);
      EXPECT_NEAR(double(Card("P").AKTUMNOZS), 2.5, 1e-9);
      EXPECT_NE(p.find("Produkce stavu zásob provedena dokladem pohybu zásob [51]"), std::string::npos) << p;
    } else {
      // Without the production step the number 51 stays unused, yet the demand is zeroed below,
      // since the consumption was then the last chosen step.
      EXPECT_FALSE(FindMovementHeader("    51", m));
    }
    // Zeroed once, after the last step.
    EXPECT_EQ(int32_t(ReadCosting(7).POZADAVEK), 0);
    const size_t zeroed = p.find("Množství pro výrobu : [2.50] - vynulováno.");
    EXPECT_NE(zeroed, std::string::npos) << p;
    // The second search starts at the end of the line just found, so any further zeroing message
    // would be caught.
    EXPECT_EQ(p.find("- vynulováno", p.find('\n', zeroed)), std::string::npos) << p;
    if (c.production) {
      // The zeroing follows the consumption document in the protocol. Zeroing earlier would leave
      // the production step no quantity to produce.
      EXPECT_GT(zeroed, p.find("[31]"));
    }
    EXPECT_EQ(int(ReadCosting(7).SKLADOVAFA), 0);
  }
}

TEST_F(ProductionTest, ACostingWithoutProductBlocksTheProductionOfEveryCosting) {
  Mark(AddDocument(trade::CurrentTradeFiles(), 7, "P", 2500, {{"A1", 4}}));
  Mark(AddDocument(trade::CurrentTradeFiles(), 8, "", 1000, {{"A1", 1}}));
  // Production alone is requested, so no consumption result can influence the outcome.
  trade::TProductionRun run = Run(false, false, true);
  trade::RunProduction(Costings(), run, false);
  const std::string p = Protocol();
  EXPECT_NE(p.find("Kalkulace: [8] - Kalkulace\nSkladová položka v hlavičce kalkulace je nulová ...\n"),
            std::string::npos)
      << p;
  EXPECT_NE(p.find("Vytvoření dokladů produkce nelze provést [!]"), std::string::npos) << p;
  TStockMovementHeader m{};
  // Costing 7 could be produced by itself, but the marked costings are checked together before the
  // first document is written. Its product stays at 0 and its demand at 2500, ready for another
  // run.
  EXPECT_FALSE(FindMovementHeader("    51", m));
  EXPECT_NEAR(double(Card("P").AKTUMNOZS), 0, 1e-9);
  EXPECT_EQ(int32_t(ReadCosting(7).POZADAVEK), 2500);
}

TEST_F(ProductionTest, ACostingWhoseConsumptionFailedGetsNoProduction) {
  // Costing 7 takes A1, costing 8 takes A2; the store of A2's movement line
  // is refused in the run (the test cannot see that coming): a stray line
  // without its header already holds the key 32/1 that costing 8's
  // consumption document takes.
  AddItem("A2", 100, 100.00);
  AddItem("Q", 0, 0);
  Mark(AddDocument(trade::CurrentTradeFiles(), 7, "P", 1000, {{"A1", 1}}));
  Mark(AddDocument(trade::CurrentTradeFiles(), 8, "Q", 1000, {{"A2", 1}}));
  TStockMovementLine stray = Line(32, 1, 1, 0);
  // The item differs from A2, so the stray line does not count among that card's own movements;
  // the clash is in the line key alone.
  stray.SKLPOL = "Z";
  NormalizeMovementLine(stray);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&stray)));
  // The real run is made straight away, with both steps chosen, because the failure appears just
  // when the line is stored.
  trade::TProductionRun run = Run(false, true, true);
  trade::RunProduction(Costings(), run, false);
  const std::string p = Protocol();
  // The refused line must leave the card as it was: no quantity is taken without a movement to
  // account for it.
  EXPECT_NEAR(double(Card("A2").AKTUMNOZS), 100, 1e-9);
  // Costing 7 produced, costing 8 not.
  EXPECT_NEAR(double(Card("P").AKTUMNOZS), 1, 1e-9) << p;
  EXPECT_NEAR(double(Card("Q").AKTUMNOZS), 0, 1e-9) << p;
  // The production step names the costing it skipped and the reason, so the result of the
  // consumption is carried from one step to the other for each costing.
  EXPECT_NE(p.find("Kalkulace: [8] - Kalkulace\nSpotřeba surovin kalkulace nebyla provedena"), std::string::npos) << p;
  // The demand is kept, so the costing can be run again once the obstacle is gone.
  EXPECT_EQ(int32_t(ReadCosting(8).POZADAVEK), 1000);
}

TEST_F(ProductionTest, AFirstReadWritesTheSettingsFileWithItsDefaults) {
  // The dialog of the filling left: nothing confirmed.
  trade::PrepareFillingRequest();
  // Leaving the dialog gives false, and the caller then has no filling to carry out.
  EXPECT_FALSE(trade::FinishFillingRequest(false));
  trade::TProductionRun run;
  // With no settings file yet, the load creates one from the defaults and fills the run with the
  // same values.
  trade::LoadProductionSettings(run);
  // The comparison is by bytes, so the order of the sections, the blank lines between them and the
  // CR LF line ends are fixed as well.
  EXPECT_EQ(FileBytes(trade::ProductionIniFileName()),
            "[_Naplneni_]\r\nSklady=0..99999\r\n"
            "\r\n[_Zauctovani_]\r\nStred=0\r\nVykon=0\r\nZakaz=0\r\nStroj=0\r\nPozem=0\r\nOJ2=0\r\n"
            "\r\n[_Start_]\r\nTest=1\r\nProdukce=0\r\nSpotreba=1\r\nVymaz_PK=1\r\n"
            "\r\n[_Spotreba_]\r\nPohyb=60\r\nDoklad=1\r\n"
            "\r\n[_Produkce_]\r\nPohyb=20\r\nDoklad=1\r\n");
  // The defaults choose a test of the consumption, so a run started without changing anything
  // writes no movements.
  EXPECT_TRUE(run.TestOnly);
  EXPECT_TRUE(run.Consumption);
  EXPECT_FALSE(run.Production);
  EXPECT_EQ(run.ConsumptionKind, "60");
  EXPECT_EQ(run.ProductionKind, "20");
}

TEST_F(ProductionTest, FillingZeroesFirstAndAddsTheTruncatedDemand) {
  // Two decimals are kept here, so 1.239 becomes 123, and rounding instead of cutting would be
  // noticed.
  shell::InstallationRecord().InsVyrobKonst = 2;
  const int32_t day = common::DMYToDate(10, 3, 2024);
  // Costing 1 of P1 holds an old demand no note asks for any more; costing
  // 2 of P2 is asked for by two lines of two notes; P3 has no costing.
  AddDocument(trade::CurrentTradeFiles(), 1, "P1", 777, {});
  AddDocument(trade::CurrentTradeFiles(), 2, "P2", 50, {});
  trade::OpenSecondIssuedInvoiceFiles(shell::GetFileName(trade::kFileDodlistH),
                                      shell::GetFileName(trade::kFileDodlistR));
  AddDocument(trade::SecondTradeFiles(), 11, "", 0, {{"P2", 1.239}, {"P3", 2}}, day);
  AddDocument(trade::SecondTradeFiles(), 12, "", 0, {{"P2", 1}}, day);
  AddDocument(trade::SecondTradeFiles(), 13, "", 0, {{"P2", 5}}, day + 1);  // outside the range
  // The notes are on disk and the second pair is closed again, so the filling starts with just the
  // costings open.
  trade::CloseSecondIssuedInvoiceFiles();

  // The dialog confirmed with the notes of the day.
  trade::TFillingRequest& r = trade::PrepareFillingRequest();
  r.FromDeliveryNotes = 1;
  r.DateFrom = day;
  r.DateTo = day;
  ASSERT_TRUE(trade::FinishFillingRequest(true));
  EXPECT_TRUE(trade::FillProductionRequirements(Costings(), false));
  // No note asks for P1, so its old 777 must not survive the filling.
  EXPECT_EQ(int32_t(ReadCosting(1).POZADAVEK), 0);
  // 1.239 is cut to 123 and 1 adds 100; rounding would give 224. The note of the next day would
  // have added another 500.
  EXPECT_EQ(int32_t(ReadCosting(2).POZADAVEK), 223);  // 123 + 100
  // One costing was filled and one is marked, so the production can follow without marking by
  // hand.
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 1);
  // P3 was delivered but has no costing; it is listed, and the filling still succeeds.
  EXPECT_EQ(ReportText(shell::GetListFolder() + "KALKUL.LST"),
            "Naplnění požadavků na výrobu\n"
            "U skladové položky : [P3] chybí kalkulace ...\n");

  // Nothing in the range: the message, nothing filled.
  warnings.clear();
  trade::TFillingRequest& later = trade::PrepareFillingRequest();
  later.DateFrom = day + 10;
  later.DateTo = day + 20;
  ASSERT_TRUE(trade::FinishFillingRequest(true));
  // Finding no document in the range is reported by false and a warning, not by an empty success.
  EXPECT_FALSE(trade::FillProductionRequirements(Costings(), false));
  // The 223 of the first filling is gone although nothing replaced it: the zeroing is done before
  // the notes are searched, and a search without a result does not bring the old demand back.
  EXPECT_EQ(int32_t(ReadCosting(2).POZADAVEK), 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Pro uvedená omezení nebyly nalezeny žádné doklady."), std::string::npos)
      << warnings.back();
  // The warning repeats the limits of the request, here 10 March plus 10 days.
  EXPECT_NE(warnings.back().find("Datum od : 20.03.2024"), std::string::npos) << warnings.back();
}

}  // namespace
}  // namespace orb::stock::test
