// The stock write-off of delivery notes over the stock files of a unit:
// each marked note becomes a movement document whose lines left the cards,
// a failing note is taken back whole while the others stay written off,
// and the test only writes its protocol.
#include "stock/core/stock_write_off.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/dates.h"
#include "common/periods.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "print/core/report_output.h"
#include "recfile/marks.h"
#include "records/stock/stock_files.h"
#include "stock_files_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

class StockWriteOffTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockServices();
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
    trade::CurrentTradeModuleCode() = 11;
    shell::InstallationRecord().StartDoklad = "41";
    // Every movement of the issue kind finds its rule (the test looks for
    // the kind as stored, the run as the register gives it).
    AddIssueRules();
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileDodlistH), shell::GetFileName(trade::kFileDodlistR));
    recfile::OpenSelectionFile();
    AddCard(100, 1000.00);
    AddItem("A2", 50, 100.00);
  }
  void TearDown() override {
    if (recfile::SelectionState.Selection != nullptr)
      recfile::ResetSelection(recfile::SelectionState.Selection, Notes());
    recfile::CloseSelectionFile();
    trade::CloseIssuedInvoiceFiles();
    common::ResetStringCache();
    TStockFilesTest::TearDown();
  }
  static recfile::TRecordFile* Notes() { return trade::CurrentTradeFiles().Header; }
  static void AddIssueRules() { AddPostingRules({shell::InstallationRecord().PohybVydej.view(), "0"}); }

  void AddItem(const char* item, double quantity, double value) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = item;
    r.NAZEVPOL = "Srouby";
    r.AKTUMNOZS = quantity;
    r.AKTUHODNOT = value;
    r.AKTUCENA = value / quantity;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  // A delivery note with goods lines (item, quantity); a line with an empty
  // item is a text line.
  int32_t AddNote(int number, std::vector<std::pair<std::string, double>> lines, const char* period = "03-24") {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.OBDOBI = period;
    h.TEXTFAKT = "Dodavka";
    h.CISLODBE = "1";
    h.POCRADK = uint8_t(lines.size());
    trade::NormalizeTradeDocumentHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(Notes(), trade::HeaderBytes(h)));
    int32_t record = 0;
    recfile::FindKeyExact(Notes(), h.CISLOFA.view(), record, 1);
    int order = 0;
    for (const auto& [item, quantity] : lines) {
      TDocumentLine l{};
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), ++order);
      l.SKLAD = "1";
      l.SKLPOLOZ = item;
      l.CISLOPOL = "0";
      l.TEXRADKU = "Radek";
      l.FAKTMNOZ = quantity;
      EXPECT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
    return record;
  }
  TTradeDocumentHeader ReadNote(int number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(Notes(), trade::HeaderBytes(h)));
    return h;
  }
  TDocumentLine ReadLine(int number, int order) {
    TDocumentLine l{};
    l.CISRADKU = trade::TradeDocumentLineKey(common::RightAlignNumber(std::to_string(number), 10), order);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    return l;
  }
  void Mark(int32_t record) { recfile::ToggleRecordMark(Notes(), record, recfile::SelectionState.Selection); }
  // The protocol's lines after its page header, printer codes taken out.
  std::vector<std::string> Protocol() {
    std::string name = shell::GetFileName(113);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    std::istringstream text(ss.str());
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      print::StripPrintCodes(line);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(KamenickyToUtf8(line));
    }
    // The page header block, when the output wrote one.
    size_t start = 0;
    while (start < lines.size() && lines[start].find("aktualizace stavu") == std::string::npos) ++start;
    if (start < lines.size()) lines.erase(lines.begin(), lines.begin() + std::min(lines.size(), start + 3));
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    return lines;
  }
  std::string Joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  }
  // The register's series: the run's first number is 41.
  TStockSeriesScope series{"40"};
};

TEST_F(StockWriteOffTest, NotesBecomeMovementDocumentsAndAFailingOneIsTakenBack) {
  // Note 1 issues A1 × 10 and A2 × 5; note 2 A1 × 3 and A2 × 60 (more than
  // the 50 in stock); note 3 only a text line.
  const int32_t n1 = AddNote(1, {{"A1", 10}, {"A2", 5}});
  const int32_t n2 = AddNote(2, {{"A1", 3}, {"A2", 60}});
  const int32_t n3 = AddNote(3, {{"", 1}});
  for (int32_t r : {n1, n2, n3}) Mark(r);
  ASSERT_TRUE(trade::WriteOffSelectedDocuments(Notes(), false));
  EXPECT_EQ(Joined(Protocol()),
            "Spotřeba stavu zásob provedena dokladem pohybu zásob [41]\n"
            "\n"
            "Dodací list: [2] - Dodavka\n"
            "Nelze aktualizovat položku {1/A2} vznikl by záporný stav {-15.00}.\n"
            "\n"
            "\n"
            "[?] Odpis ze stavu zásob nebyl proveden, v dokladu není skladová položka.\n"
            "\n"
            "\n"
            "Konec zpracování ...\n");
  // Note 1 written off: linked, its lines priced by the cards.
  const TTradeDocumentHeader h1 = ReadNote(1);
  EXPECT_EQ(int(h1.SKLADOVAFA), 1);
  EXPECT_EQ(h1.DOKLAD_ZAS.str(), "    41");
  EXPECT_NEAR(double(ReadLine(1, 1).NAKUPCEN), 10.00, 1e-9);
  EXPECT_EQ(int(ReadLine(1, 2).MATERIAL), 1);
  TStockMovementHeader m{};
  ASSERT_TRUE(FindMovementHeader("    41", m));
  EXPECT_EQ(int(m.POCETPOLOZ), 2);
  EXPECT_NEAR(double(m.SUMCENA), 110.00, 1e-9);  // 10 × 10.00 + 5 × 2.00
  // Note 2 taken back: its A1 issue undone, no movement document, lines as
  // they were; its number 42 is not used again.
  const TTradeDocumentHeader h2 = ReadNote(2);
  EXPECT_EQ(int(h2.SKLADOVAFA), 0);
  EXPECT_TRUE(common::IsBlankOrZero(h2.DOKLAD_ZAS.view()));
  EXPECT_FALSE(FindMovementHeader("    42", m));
  EXPECT_EQ(int(ReadLine(2, 1).MATERIAL), 0);
  EXPECT_NEAR(double(ReadLine(2, 1).NAKUPCEN), 0, 1e-9);
  EXPECT_NEAR(double(Card("A1").AKTUMNOZS), 90, 1e-9);
  EXPECT_NEAR(double(Card("A2").AKTUMNOZS), 45, 1e-9);
  EXPECT_EQ(shell::InstallationRecord().StartDoklad.str(), "    44");

  // A second run over note 1: refused, nothing changes.
  recfile::ResetSelection(recfile::SelectionState.Selection, Notes());
  Mark(n1);
  ASSERT_TRUE(trade::WriteOffSelectedDocuments(Notes(), false));
  EXPECT_EQ(Joined(Protocol()),
            "Dodací list: [1] - Dodavka\n"
            "Zboží na dokladu bylo už dříve odepsáno ze stavu zásob.\n"
            "\n"
            "[!] Hromadný odpis ze stavu zásob nelze provést [!]\n"
            "\n"
            "\n"
            "Konec zpracování ...\n");
  EXPECT_NEAR(double(Card("A1").AKTUMNOZS), 90, 1e-9);
}

// The list reads a document before the write-off takes its files: a save
// on another station may change or delete it in between, and the write-off
// works on the document as it is stored by then.
TEST_F(StockWriteOffTest, TheDocumentIsWrittenOffAsStoredNotAsTheListReadIt) {
  const struct {
    const char* what;
    bool deleted;
  } cases[] = {{"a line added since", false}, {"deleted since", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int number = c.deleted ? 2 : 1;
    const int32_t record = AddNote(number, {{"A1", 10}, {"A2", 5}});
    // The note as the list read it: one line, another text.
    TTradeDocumentHeader listed = ReadNote(number);
    listed.POCRADK = 1;
    listed.TEXTFAKT = "Drive";
    trade::NormalizeTradeDocumentHeader(listed);
    if (c.deleted) {
      TTradeDocumentHeader stored = ReadNote(number);
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(Notes(), trade::HeaderBytes(stored), record));
    }
    const double a1 = double(Card("A1").AKTUMNOZS), a2 = double(Card("A2").AKTUMNOZS);
    trade::WriteOffRun() = trade::TWriteOffRun{};
    trade::WriteOffRun().DeliveryNumber = "0";
    print::ReportOutput().ReportFileName = shell::GetFileName(113);
    print::ReportOutput().AppendOutput = false;
    ASSERT_FALSE(print::OpenReportOutput(trade::WriteOffProtocolHeader));
    Notes()->CurrentRecord = record;
    EXPECT_TRUE(trade::WriteOffDocument(Notes(), trade::HeaderBytes(listed)));
    print::CloseReportOutput();
    if (c.deleted) {
      EXPECT_EQ(trade::WriteOffRun().Written, 0);
      EXPECT_EQ(trade::WriteOffRun().Failed, 1);
      EXPECT_NEAR(double(Card("A1").AKTUMNOZS), a1, 1e-9);
      EXPECT_NEAR(double(Card("A2").AKTUMNOZS), a2, 1e-9);
      continue;
    }
    EXPECT_EQ(trade::WriteOffRun().Written, 1);
    const TTradeDocumentHeader h = ReadNote(number);
    EXPECT_EQ(int(h.SKLADOVAFA), 1);
    EXPECT_EQ(common::TrimText(h.TEXTFAKT.view()), "Dodavka");
    EXPECT_EQ(int(h.POCRADK), 2);
    EXPECT_NEAR(double(Card("A1").AKTUMNOZS), a1 - 10, 1e-9);
    EXPECT_NEAR(double(Card("A2").AKTUMNOZS), a2 - 5, 1e-9);
    TStockMovementHeader m{};
    ASSERT_TRUE(FindMovementHeader(h.DOKLAD_ZAS.view(), m));
    EXPECT_EQ(int(m.POCETPOLOZ), 2);
  }
}

TEST_F(StockWriteOffTest, TheDocumentChecksBeforeAnyLine) {
  struct TCase {
    const char* name;
    const char* period;
    bool rule;
    uint8_t centre, performance;
    std::string message;
  };
  const TCase cases[] = {
      {"other period", "03-05", true, 0, 0, "Období na dokladu {03-2005} je jiné než aktuální {03-2024}."},
      {"no rule", "03-24", false, 0, 0,
       "Dodací list: [7] - Dodavka\n--- DrPoh : []\n--- MatSk : [ 0]\n--- Výkon : [   0]\n"
       "Pohyb nelze zaúčtovat, chybí předpis pro zaúčtování pohybu zásob."},
      // Both dimensions missing: only the performance is named.
      {"dimensions", "03-24", true, 1, 1, "Chybí výkon  pro zaúčtování : 504000-MD, 132000-DAL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPostingRules();
    if (c.rule) AddIssueRules();
    shell::InstallationRecord().PovinyStred = c.centre;
    shell::InstallationRecord().PovinyVykon = c.performance;
    common::StringCacheState.loading = true;
    common::StoreCachedString(11, "504???");
    common::StringCacheState.loading = false;
    recfile::EraseRecordFileSet(shell::GetFileName(113));
    const int32_t n = AddNote(7, {{"A1", 4}}, c.period);
    Mark(n);
    ASSERT_TRUE(trade::WriteOffSelectedDocuments(Notes(), false));
    const std::string protocol = Joined(Protocol());
    EXPECT_NE(protocol.find(c.message), std::string::npos) << protocol;
    EXPECT_EQ(int(ReadNote(7).SKLADOVAFA), 0);
    EXPECT_NEAR(double(Card("A1").AKTUMNOZS), 100, 1e-9);
    recfile::ResetSelection(recfile::SelectionState.Selection, Notes());
    TTradeDocumentHeader h = ReadNote(7);
    int32_t record = 0;
    recfile::FindKeyExact(Notes(), h.CISLOFA.view(), record, 1);
    recfile::DeleteRecordWithKeys(Notes(), trade::HeaderBytes(h), record);
    TDocumentLine l = ReadLine(7, 1);
    recfile::FindKeyExact(trade::CurrentTradeFiles().Lines, l.CISRADKU.view(), record, 1);
    recfile::DeleteRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), record);
    recfile::ResetEngineStatus();
  }
}

TEST_F(StockWriteOffTest, TheTestSumsTheIssuesAndWritesOnlyItsProtocol) {
  // 60 + 50 of A1 against the 100 in stock: short, though each note alone
  // would pass.
  Mark(AddNote(1, {{"A1", 60}}));
  Mark(AddNote(2, {{"A1", 50}, {"A2", 5}}));
  shell::GlobalSettings().Values["Zasoby_AutOdpis/TestPohybuZasob"] = "1";
  // The dialog's choice: the test.
  trade::TWriteOffStart start = trade::BeginWriteOff();
  EXPECT_TRUE(start.Asked);
  start.TestChoice = 1;
  ASSERT_TRUE(trade::RunWriteOff(Notes(), start, false));
  const std::vector<std::string> p = Protocol();
  ASSERT_GE(p.size(), 6u) << Joined(p);
  EXPECT_EQ(p[0], "=== Test : kontrola odpisu ===");
  EXPECT_EQ(p[1], "KONTROLA MNOŽSTVÍ NA SKLADOVÉ KARTY - STAV ZÁSOB ...");
  std::string doubleLine;
  for (int i = 0; i < 80; ++i) doubleLine += "═";
  EXPECT_EQ(p[2], doubleLine);
  // Only A1 is short: 110 issued, 100 in stock, 10 missing.
  EXPECT_NE(p[4].find("Hrebiky"), std::string::npos) << p[4];
  // Issue, stock and shortage in the quantity print picture of 12.
  EXPECT_NE(p[4].find("      110,00       100,00        10,00"), std::string::npos) << p[4];
  EXPECT_EQ(p[4].substr(0, 6), "1     ");
  EXPECT_EQ(p.size(), 10u) << Joined(p);
  EXPECT_EQ(p[6], "*** Tyto skladové položky nemají dostatečný množství ***");
  EXPECT_EQ(p[8], "[!] Hromadný odpis ze stavu zásob nelze provést [!]");
  // Nothing but the protocol: the cards, notes and movement files as they were.
  EXPECT_NEAR(double(Card("A1").AKTUMNOZS), 100, 1e-9);
  EXPECT_EQ(int(ReadNote(1).SKLADOVAFA), 0);
  EXPECT_TRUE(History().empty());
}

}  // namespace
}  // namespace orb::stock::test
