// The trade documents between two units through the exchange on the
// transfer diskette: issued invoices with lines and attached text lines
// leave unit A (the sent copy without its realisation date and stock flag,
// with the station's installation number; the working document stamped),
// arrive at unit B under their numbers or, with renumbering, after the last
// one, and the cash sales' import refuses a duplicate number before it
// writes anything.
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/dates.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/document_exchange.h"
#include "exchange/core/file_utils.h"
#include "recfile/marks.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "trade/core/document_store.h"
#include "trade/screens/trade_exchange.h"
#include "trade_fixture.h"
#include "exchange/document_exchange_fixture.h"

namespace orb::trade::test {
namespace {

namespace fs = std::filesystem;
using invoices::TDocumentLine;

// One process plays both units in turn. Unit() points the program directory at a unit's folder and
// opens that unit's files as the current pair, Store() fills them, MarkAll() selects the headers
// to export, and Records() reads back what an export or import left behind. Documents travel from
// A to B through the transfer folder. The selection, the hooks and the program directory are
// global state, so TearDown has to put them back.
class TradeExchangeTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // The export stamps the working documents with this date, so the first test expects 20 March
    // 2024 in DENXPORT.
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
    unitA = fs::path(dir.path()) / "A";
    unitB = fs::path(dir.path()) / "B";
    transfer = fs::path(dir.path()) / "disketa";
    for (const fs::path& p : {unitA, unitB, transfer}) fs::create_directories(p);
    exchange::test::UseExchangeDiskette(transfer);
    // This number must turn up in the ID of the imported copy. Being different from the 0 of a
    // freshly built header, it shows that the exchange wrote it.
    shell::UserRecord().CisloInstalace = 7;
    ReportHook.Set([](std::string_view) {});
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // Every warning question is answered with yes, so no test waits for a user.
    WarningQuestionHook.Set([](std::string_view) { return true; });
    exchange::ResetDocumentExchange();
    codelists::InstallTextLineExchange();
  }
  void TearDown() override {
    exchange::ResetTextLineDbfHooks();
    exchange::TransferDriveFolderHook.Reset();
    if (CurrentTradeFiles().Header != nullptr) {
      // The reset takes the header file as its argument, so it has to come before the pair is
      // closed.
      recfile::ResetSelection(recfile::SelectionState.Selection, CurrentTradeFiles().Header);
      CloseIssuedInvoiceFiles();
    }
    shell::SetProgramDirectoryOverride(dir.path());
    TTradeTest::TearDown();
  }
  // Switches the current pair to another unit. Marks made in the previous unit are dropped first,
  // so a following MarkAll() starts from an empty selection.
  void Unit(const fs::path& folder, uint8_t headerCode) {
    if (CurrentTradeFiles().Header != nullptr) {
      recfile::ResetSelection(recfile::SelectionState.Selection, CurrentTradeFiles().Header);
      CloseIssuedInvoiceFiles();
    }
    // The override comes before the file names are asked for, so that they are formed for the new
    // unit's folder.
    shell::SetProgramDirectoryOverride(folder.string());
    const TTradeExchangeKind k = TradeExchangeKindOf(headerCode);
    OpenIssuedInvoiceFiles(shell::GetFileName(k.headerCode), shell::GetFileName(k.lineCode));
  }
  // A document with n lines and `texts` lines of text block 2.
  void Store(TTradeDocumentHeader h, int n, uint16_t texts) {
    // The header carries its own counts of lines and text lines, and they have to agree with the
    // records added below. The array index is one less than the block number, so block 2 is
    // counted in element 1.
    h.POCRADK = uint8_t(n);
    h.POCRADTX[1] = texts;
    NormalizeTradeDocumentHeader(h);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    for (int i = 1; i <= n; ++i) {
      TDocumentLine l{};
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
      l.TEXRADKU = std::string("Zboží "_kam) + std::to_string(i);
      l.JEDNCENA = 100.0 * i;
      l.FAKTMNOZ = 2.0;
      // Line i amounts to 2 x 100 x i, so two lines give 200 + 400 = 600, the total the first test
      // puts in its header.
      l.KCS = 200.0 * i;
      l.SUAU = "604000";
      RecomputeTradeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    if (texts > 0) {
      ASSERT_TRUE(AddTextBlock(CurrentTradeFiles().Header->TextLines, h.CISLOFA.view(), 2, texts));
    }
  }
  // This toggles, so a record already marked would lose its mark. Call it once after Unit(), when
  // nothing is selected.
  void MarkAll() {
    recfile::TRecordFile* f = CurrentTradeFiles().Header;
    for (int32_t n = 1; n <= recfile::UsedRecordCount(f); ++n)
      recfile::ToggleRecordMark(f, n, recfile::SelectionState.Selection);
  }
  // R must be the record type of the file passed in, because the engine fills its bytes directly.
  // The result is in key 1 order, which the tests rely on when they pick records by position.
  template <class R>
  std::vector<R> Records(recfile::TRecordFile* f) {
    std::vector<R> out;
    recfile::ClearKeyPosition(f, 1);
    R r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
    // The loop ends on a failed read, whose status would otherwise remain for the next engine
    // call.
    recfile::ResetEngineStatus();
    return out;
  }
  bool Warned(std::string_view text) const {
    for (const std::string& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  fs::path unitA, unitB, transfer;
  std::vector<std::string> warnings;
};

TEST_F(TradeExchangeTest, IssuedInvoicesWithLinesAndTextsPassFromOneUnitToAnother) {
  for (const bool renumber : {false, true}) {
    SCOPED_TRACE(renumber ? "renumbered" : "under their numbers");
    // The second pass must not find the first pass's exchange files. The subfolders "1" and "2"
    // likewise give each pass its own data files.
    fs::remove_all(transfer);
    fs::create_directories(transfer);
    Unit(unitA / (renumber ? "2" : "1"), kFileFakturyH);
    TTradeDocumentHeader first = Invoice(common::RightAlignNumber("2024017", 10), 600.0, 0);
    // Both fields are filled on purpose, so that the zeros expected in unit B prove the export
    // cleared them in the copy.
    first.DENXPORT = common::DMYToDate(2, 3, 2024);
    first.SKLADOVAFA = 1;
    Store(first, 2, 3);
    Store(Invoice(common::RightAlignNumber("2024018", 10), 200.0, 0), 1, 0);
    MarkAll();
    ASSERT_TRUE(ExportTradeDocuments(kFileFakturyH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines))
        << (warnings.empty() ? "" : warnings.back());
    EXPECT_EQ(fs::file_size(transfer / "FAKTURYH.IDF"), exchange::kExchangeCoverSize);
    // The earlier realisation date of the first document is replaced as well, while ID stays 0
    // because the installation number goes only into the copy.
    for (const auto& h : Records<TTradeDocumentHeader>(CurrentTradeFiles().Header)) {
      EXPECT_EQ(int32_t(h.DENXPORT), common::DMYToDate(20, 3, 2024));
      EXPECT_EQ(h.ID, 0);
    }

    Unit(unitB / (renumber ? "2" : "1"), kFileFakturyH);
    // This document gives renumbering a last number to continue from: 2024017 becomes 2024031.
    Store(Invoice(common::RightAlignNumber("2024030", 10), 50.0, 0), 0, 0);
    shell::InstallationRecord().PrecislovatFakt = renumber ? 1 : 0;
    ASSERT_TRUE(ImportTradeDocuments(kFileFakturyH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines))
        << (warnings.empty() ? "" : warnings.back());
    const auto hs = Records<TTradeDocumentHeader>(CurrentTradeFiles().Header);
    ASSERT_EQ(hs.size(), 3u);
    const std::string number17 = renumber ? "2024031" : "2024017";
    // In key order the renumbered document follows 2024030 and is second; under its own number
    // 2024017 it comes first.
    const TTradeDocumentHeader& got = renumber ? hs[1] : hs[0];
    EXPECT_EQ(common::TrimText(got.CISLOFA.view()), number17);
    EXPECT_DOUBLE_EQ(double(got.FAKTUKCS), 600.0);
    // The copy left without its realisation date and stock flag, carrying
    // the exporting station's installation number.
    EXPECT_EQ(int32_t(got.DENXPORT), 0);
    EXPECT_EQ(got.SKLADOVAFA, 0);
    EXPECT_EQ(got.ID, 7);
    const auto ls = Records<TDocumentLine>(CurrentTradeFiles().Lines);
    ASSERT_EQ(ls.size(), 3u);
    const TDocumentLine& second = ls[1];
    // The line key is the document number in ten places followed by the order in two, so
    // renumbering has to rewrite the lines' keys too.
    EXPECT_EQ(second.CISRADKU.str(), common::RightAlignNumber(number17, 10) + " 2");
    EXPECT_DOUBLE_EQ(double(second.KCS), 400.0);
    const auto texts = Records<codelists::TTextLineRecord>(CurrentTradeFiles().Header->TextLines);
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& t : texts) {
      // The text lines must follow their document to its new number.
      EXPECT_TRUE(
          codelists::TextLineBelongsTo(reinterpret_cast<const uint8_t*>(&t), common::RightAlignNumber(number17, 10)));
      EXPECT_EQ(t.Typ, 2);
    }
    EXPECT_EQ(texts[2].Text.str(), "Radek 3");
    // The browse's row stands under its heading, the amount ending under "ČÁSTKA".
    const exchange::TDocumentExchangeKind k =
        TradeDocumentExchangeKind(kFileFakturyH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, false);
    const std::string row = k.rowText(HeaderBytes(got));
    EXPECT_EQ(row.size(), k.rowHeading.size());
    EXPECT_EQ(row.substr(row.size() - 7), " 600.00");
  }
}

// With the mikrosaldo kept, every imported issued invoice and its lines enter
// it as a stored invoice's do.
TEST_F(TradeExchangeTest, ImportedIssuedInvoicesEnterTheMikrosaldo) {
  Unit(unitA / "1", kFileFakturyH);
  Store(Invoice(common::RightAlignNumber("2024017", 10), 600.0, 0), 2, 0);
  MarkAll();
  ASSERT_TRUE(ExportTradeDocuments(kFileFakturyH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines))
      << (warnings.empty() ? "" : warnings.back());
  Unit(unitB / "1", kFileFakturyH);
  // The recorder is set after the export, so it sees just the calls made by the import.
  std::vector<std::string> entered;
  UpdateIssuedInvoiceMicroSaldo.Set([&](const TTradeDocumentHeader* h, const invoices::TDocumentLine* l,
                                        const TTradeDocumentHeader* old, const invoices::TDocumentLine*, int n,
                                        uint8_t operation) {
    EXPECT_EQ(old, nullptr);
    entered.push_back(std::to_string(operation) + " " + common::TrimText(h->CISLOFA.view()) + " " + std::to_string(n) +
                      (l ? " line" : ""));
    return TIssuedMicroSaldoChange{};
  });
  common::InsMSaldoHook.Set([] { return true; });
  const bool ok = ImportTradeDocuments(kFileFakturyH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  // Both hooks are reset before the ASSERT, which may leave the test early; the recorder refers to
  // local variables that would then be gone.
  common::InsMSaldoHook.Reset();
  UpdateIssuedInvoiceMicroSaldo.Reset();
  ASSERT_TRUE(ok) << (warnings.empty() ? "" : warnings.back());
  // The header enters first with order 0 and no line, then each line under its own order.
  EXPECT_EQ(entered, (std::vector<std::string>{"1 2024017 0", "1 2024017 1 line", "1 2024017 2 line"}));
}

// With nothing marked, the issued invoices of the chosen number range are
// the ones exported.
TEST_F(TradeExchangeTest, TheRangeOfIssuedInvoicesMarksTheNumbersWithinItsEnds) {
  Unit(unitA, kFileFakturyH);
  for (const char* n : {"5", "17", "2024017"}) Store(Invoice(common::RightAlignNumber(n, 10), 10.0, 0), 0, 0);
  // The last case has blanks around its ends and still takes 5 and 17. Compared as plain text, "5"
  // would sort after "17" and be missed.
  const struct {
    const char* from;
    const char* to;
    int32_t marked;
  } cases[] = {{"1", "9999999999", 3}, {"10", "20", 1}, {"17", "17", 1}, {"30", "40", 0}, {" 5", "17 ", 2}};
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  for (const auto& c : cases) {
    // Marks left by the previous case would be added to the count checked below.
    recfile::ResetSelection(recfile::SelectionState.Selection, f);
    EXPECT_EQ(MarkIssuedInvoicesInRange(f, c.from, c.to), c.marked) << c.from << ".." << c.to;
    EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), c.marked);
  }
}

TEST_F(TradeExchangeTest, ADuplicateCashSaleStopsTheImportBeforeAnythingIsWritten) {
  Unit(unitA, kFileProdejH);
  Store(Invoice(common::RightAlignNumber("501", 10), 100.0, 100.0), 1, 0);
  Store(Invoice(common::RightAlignNumber("502", 10), 100.0, 100.0), 1, 0);
  MarkAll();
  ASSERT_TRUE(ExportTradeDocuments(kFileProdejH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines));
  Unit(unitB, kFileProdejH);
  // The clash is with the second exported document. An import that checked while writing would
  // already have stored 501, so the single header and the absence of lines below show that the
  // check comes first.
  Store(Invoice(common::RightAlignNumber("502", 10), 1.0, 1.0), 0, 0);
  shell::InstallationRecord().PrecislovatFakt = 0;
  EXPECT_FALSE(ImportTradeDocuments(kFileProdejH, CurrentTradeFiles().Header, CurrentTradeFiles().Lines));
  EXPECT_TRUE(Warned("V souboru dat existuje záznam [502] se stejným číslem."));
  EXPECT_EQ(Records<TTradeDocumentHeader>(CurrentTradeFiles().Header).size(), 1u);
  EXPECT_TRUE(Records<TDocumentLine>(CurrentTradeFiles().Lines).empty());
}

}  // namespace
}  // namespace orb::trade::test
