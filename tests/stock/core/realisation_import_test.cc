// Realisations of received orders returned as exchange files: the files an
// outside program writes into the import folder are read, paired with the
// stored orders and checked line by line against them and the stock; a
// rejected order goes back into the rejected folder with its reasons, and
// the corrections of stored orders zero or close their quantities.
#include "stock/core/realisation_import.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/dates.h"
#include "common/periods.h"
#include "print/core/report_output.h"
#include "recfile/marks.h"
#include "stock_files_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// Runs the system interpreter with these arguments and returns its standard output. A missing
// interpreter or a nonzero exit status is recorded as a non-fatal failure, so the caller still
// gets whatever text was printed, possibly none.
std::string Python(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), args.begin(), args.end());
  const orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}
std::string Fixture(const char* name) {
  return std::string(orb::test_folders::SourceDir()) + "/tests/stock/core/fixtures/" + name;
}

// A stored line: store 1, item, price, ordered, delivered before, stock line.
struct TStoredLine {
  const char* item;
  // The order quantity is stored as FAKTMNOZ and the quantity delivered before as POZADMNO.
  double price, ordered, delivered;
  // Becomes MATERIAL 1 or 0. Only a line with 1 is held to the quantity on its stock card.
  bool stock = true;
};

// What one run gives: the protocol and the deliveries of each order it
// would realise.
struct TRunResult {
  // The text after conversion to UTF-8, with line ends reduced to LF, so that expected strings can
  // be plain literals. It stays empty if the files were not ready.
  std::string Protocol;
  // Keyed by the trimmed order number, with one quantity per stored line. An order that was not
  // accepted has no key at all, which is how the tests tell it from one that delivers zero.
  std::map<std::string, std::vector<double>> Deliveries;
  std::map<std::string, std::string> Pole1;
};
// ApplyOne is handed over as a plain function and has no parameter for a result, so it reaches the
// running import's result through this pointer.
TRunResult* gRun = nullptr;

class RealisationImportTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockServices();
    common::PeriodSettings.ucetniObdobi = "03-24";
    // The corrections test expects this same day in DENXPORT after closing an order.
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
    trade::CurrentTradeModuleCode() = 15;
    // The issued invoice files are opened here under the names of the order files, so
    // CurrentTradeFiles() gives order headers and order lines throughout these tests.
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileObjednH), shell::GetFileName(trade::kFileObjednR));
    recfile::OpenSelectionFile();
    AddCard(100, 1000.00);  // A1: 100 in stock
    TStockItem a2{};
    a2.SKLAD = "1";
    a2.SKLPOL = "A2";
    // Two pieces at 5.00 make the value 10. An import of 3 therefore exceeds the stock of A2,
    // while the 100 pieces of A1 cover every quantity used here.
    a2.AKTUMNOZS = 2;
    a2.AKTUCENA = 5;
    a2.AKTUHODNOT = 10;
    // The starting point for the corrections test, which expects closing an order to bring it down
    // to 15.
    a2.OBJE_ODBER = 20;
    NormalizeStockItemRecord(a2);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&a2)));
  }
  void TearDown() override {
    // The selection is released while the order header file is still open, because the reset needs
    // that file. The trade files may close only after this.
    if (recfile::SelectionState.Selection != nullptr)
      recfile::ResetSelection(recfile::SelectionState.Selection, Orders());
    recfile::CloseSelectionFile();
    trade::CloseIssuedInvoiceFiles();
    TStockFilesTest::TearDown();
  }
  static recfile::TRecordFile* Orders() { return trade::CurrentTradeFiles().Header; }

  // Stores a header and its lines and returns the header's record number, which the corrections
  // need for reading and positioning.
  static int32_t AddOrder(int number, std::vector<TStoredLine> lines) {
    TTradeDocumentHeader h{};
    // Right-aligned to ten characters. StoredLine builds its key with the same alignment, and the
    // two must agree or the lines are not found.
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.OBDOBI = "03-24";
    // ApplyOne reads exactly this many lines, so the count must match the lines added below.
    h.POCRADK = uint8_t(lines.size());
    trade::NormalizeTradeDocumentHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(Orders(), trade::HeaderBytes(h)));
    int order = 0;
    for (const TStoredLine& s : lines) {
      TDocumentLine l{};
      // The line key joins the order number with a line number that starts at 1, not 0.
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), ++order);
      l.SKLAD = "1";
      l.SKLPOLOZ = s.item;
      l.CISLOPOL = "0";
      l.UPRJCENA = s.price;
      l.JEDNCENA = s.price;
      l.FAKTMNOZ = s.ordered;
      l.POZADMNO = s.delivered;
      l.MATERIAL = s.stock ? 1 : 0;
      trade::RecomputeTradeDocumentLine(l);
      EXPECT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    // The record number is looked up by the order number once the header is stored, and the engine
    // status is then reset so that the lookup leaves nothing behind for the code under test.
    int32_t record = 0;
    recfile::FindKeyExact(Orders(), h.CISLOFA.view(), record, 1);
    recfile::ResetEngineStatus();
    return record;
  }
  // Reads the line from the file again on each call, so a check made after a run sees what was
  // stored and not a copy held in memory.
  static TDocumentLine StoredLine(int number, int n) {
    TDocumentLine l{};
    l.CISRADKU = trade::TradeDocumentLineKey(common::RightAlignNumber(std::to_string(number), 10), n);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    return l;
  }
  // Each string describes one order: number, a flag that is 1 for a deleted order, the text
  // expected in POLE1, and the lines separated by semicolons. A line ends with its price and the
  // quantity to deliver, so "1,A1,0,12.50,3" delivers 3 at 12.50.
  static void WriteImport(const std::vector<std::string>& orders) {
    std::vector<std::string> args{Fixture("realisation_dbf_write.py"),
                                  shell::NativePath(trade::RealisationImportFolder())};
    args.insert(args.end(), orders.begin(), orders.end());
    Python(args);
  }
  // The order as the realisation prepares it, with the imported quantities
  // in place of the screen.
  static bool ApplyOne(recfile::TRecordFile*, uint8_t* record) {
    TTradeDocumentHeader h{};
    std::memcpy(&h, record, sizeof h);
    // Sized for the largest document, because the calls below take bare pointers and no length.
    std::vector<TDocumentLine> stored(invoices::kMaxDocumentLines);
    for (int n = 1; n <= int(h.POCRADK); ++n) stored[size_t(n - 1)] = StoredLine(std::stoi(h.CISLOFA.str()), n);
    // Two copies are needed: the stored lines stay as the basis for comparison while the working
    // lines are prepared and then take the imported quantities.
    std::vector<TDocumentLine> lines = stored;
    trade::TRealisationWork work;
    work.Target = trade::rtDeliveryNote;
    trade::PrepareRealisationLines(h, lines.data(), work, true);
    // Only an accepted order is entered in the result. FAKTMNOZ of the working lines then holds
    // the quantity to deliver, zeros included, and POLE1 is read from the local header.
    if (trade::ApplyImportedRealisation(h, stored.data(), lines.data(), work)) {
      std::vector<double>& d = gRun->Deliveries[common::TrimText(h.CISLOFA.view())];
      for (int n = 0; n < int(h.POCRADK); ++n) d.push_back(lines[size_t(n)].FAKTMNOZ);
      gRun->Pole1[common::TrimText(h.CISLOFA.view())] = common::TrimText(h.POLE1.view());
    }
    return true;
  }
  // The import run as the list runs it.
  TRunResult RunImport() {
    TRunResult r;
    gRun = &r;
    if (!trade::RealisationImportFilesReady()) return r;
    const std::string name = shell::GetOrdersFolder() + "PROTOKOL.LPO";
    print::ReportOutput().ReportFileName = name;
    print::ReportOutput().AppendOutput = false;
    EXPECT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
    EXPECT_TRUE(trade::PrepareRealisationImport(Orders()));
    TTradeDocumentHeader buffer{};
    // With nothing selected no order is visited, but the protocol is still closed and the import
    // finished, as for an order that is unknown here.
    if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0)
      recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", Orders(), trade::HeaderBytes(buffer),
                                     ApplyOne);
    // The protocol is closed before the finishing step gets its name, and read only after that
    // step.
    print::CloseReportOutput();
    trade::FinishRealisationImport(Orders(), name);
    std::ifstream in(shell::NativePath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.Protocol = KamenickyToUtf8(ss.str());
    // Erases only the CR. The position then points at the LF, so the next search moves on.
    for (size_t at = r.Protocol.find("\r\n"); at != std::string::npos; at = r.Protocol.find("\r\n", at))
      r.Protocol.erase(at, 1);
    gRun = nullptr;
    return r;
  }
  // Gives one field of a rejected file, one record per line. "(none)" means that the file does not
  // exist, which differs from a file whose field is blank.
  static std::string Rejected(const char* file, const char* field) {
    const std::string path = shell::NativePath(trade::RealisationRejectedFolder() + file);
    if (!std::filesystem::exists(path)) return "(none)";
    return Python({Fixture("dbf_field.py"), path, field});
  }
};

TEST_F(RealisationImportTest, EachImportedOrderIsCheckedAgainstTheStoredOneAndTheStock) {
  struct TCase {
    const char* name;
    std::vector<TStoredLine> stored;
    std::string imported;  // the order as the other side returns it
    std::string protocol;  // a line the protocol holds
    bool realised;
    std::vector<double> deliveries;
    // "(none)" demands that no rejected file exists, while an empty string skips the check.
    std::string rejectedNote;  // DOPLUDAJ of the rejected lines
  };
  // The two A2 cases differ only in the stock flag: 3 against 2 in stock is refused for a stock
  // line and delivered for the other. In the price case the second line is correct, so its note is
  // blank, yet it goes back with the first.
  const TCase cases[] = {
      {"delivered as ordered",
       {{"A1", 12.50, 10, 0}},
       "11|0|Jarda|1,A1,0,12.50,3",
       " *** řádek {1}\n     === [OK] ===",
       true,
       {3},
       "(none)"},
      {"another price rejects the whole order",
       {{"A1", 12.50, 10, 0}, {"A1", 12.50, 4, 0}},
       "11|0||1,A1,0,13.00,3;1,A1,0,12.50,1",
       "     rozdíl v údaji {cena} : původní [      12.50], importované [      13.00] [!]",
       false,
       {},
       "<> cena,\n\n"},
      {"more than the stock of a stock line",
       {{"A2", 5.00, 10, 0}},
       "11|0||1,A2,0,5.00,3",
       "     chybí množství [1/A2",
       false,
       {},
       "? množství.\n"},
      {"more than the stock of a line that keeps no stock",
       {{"A2", 5.00, 10, 0, false}},
       "11|0||1,A2,0,5.00,3",
       "Realizace objednávky provedena ...",
       true,
       {3},
       "(none)"},
      {"another item",
       {{"A1", 12.50, 10, 0}},
       "11|0||1,A2,0,12.50,1",
       "     rozdíl v údaji {číslo položky} : původní [A1",
       false,
       {},
       "<> číslo položky,\n"},
      {"a line missing from the import delivers nothing",
       {{"A1", 12.50, 10, 0}, {"A1", 12.50, 4, 0}},
       "11|0||1,A1,0,12.50,2",
       " *** řádek {2}\n     řádek v importu chybí, dodávka [0] [!]",
       true,
       {2, 0},
       "(none)"},
      {"deleted by the other side",
       {{"A1", 12.50, 10, 0}},
       "11|1||1,A1,0,12.50,3",
       " Objednávka [11] zrušena [!]",
       false,
       {},
       "(none)"},
      {"unknown here",
       {{"A1", 12.50, 10, 0}},
       "12|0||1,A1,0,12.50,3",
       " Objednávka [12] nenalezena [!]",
       false,
       {},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs empty files. Closing the current set first keeps the calls paired with the
    // set-up and tear-down that the test framework makes around the whole test.
    TearDown();
    SetUp();
    AddOrder(11, c.stored);
    WriteImport({c.imported});
    const TRunResult r = RunImport();
    EXPECT_NE(r.Protocol.find(c.protocol), std::string::npos) << r.Protocol;
    // Fatal, because the lookup of order 11 below would throw if the key were missing.
    ASSERT_EQ(r.Deliveries.count("11"), c.realised ? 1u : 0u) << r.Protocol;
    if (c.realised) {
      EXPECT_EQ(r.Deliveries.at("11"), c.deliveries);
      EXPECT_EQ(r.Protocol.front(), '*');
    }
    // A deleted order is neither realised nor rejected. It is recognised by the case name, so
    // renaming that case means changing this line too.
    const bool rejected = !c.realised && std::string(c.name) != "deleted by the other side";
    // A run that rejected an order says so in the first byte of its protocol.
    EXPECT_EQ(r.Protocol.front() == '!', rejected) << r.Protocol;
    if (!c.rejectedNote.empty()) {
      EXPECT_EQ(Rejected("OBJEDN_R.DBF", "DOPLUDAJ"), c.rejectedNote);
    }
    // The import folder is emptied; the stored order keeps its quantities.
    EXPECT_FALSE(shell::FileExists(trade::RealisationImportFolder() + "OBJEDN_H.DBF"));
    // Holds for accepted orders as well: the import fills only the working lines.
    EXPECT_NEAR(double(StoredLine(11, 1).POZADMNO), 0, 1e-9);
  }
}

TEST_F(RealisationImportTest, AcceptedOrdersTakeTheFreeFieldsAndOnlyRejectedOnesGoBack) {
  AddOrder(11, {{"A1", 12.50, 10, 0}});
  AddOrder(12, {{"A1", 12.50, 10, 0}});
  // Order 11 matches its stored price, while order 12 comes back with 9.99 against 12.50. One run
  // thus holds both outcomes.
  WriteImport({"11|0|Jarda|1,A1,0,12.50,3", "12|0||1,A1,0,9.99,3"});
  const TRunResult r = RunImport();
  EXPECT_EQ(r.Pole1.at("11"), "Jarda");
  EXPECT_EQ(r.Deliveries.count("12"), 0u);
  EXPECT_EQ(Rejected("OBJEDN_H.DBF", "CISLOFA"), "12\n");
  EXPECT_EQ(r.Protocol.front(), '!');
}

TEST_F(RealisationImportTest, NoImportWithoutFilesOrWhileRejectedOnesWait) {
  AddOrder(11, {{"A1", 12.50, 10, 0}});
  // No import file.
  EXPECT_FALSE(trade::RealisationImportFilesReady());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Soubory pro import nenalezeny."), std::string::npos) << warnings[0];
  // A rejected order left from a run blocks the next one; nothing changes.
  WriteImport({"11|0||1,A1,0,99.00,3"});
  RunImport();
  WriteImport({"11|0||1,A1,0,12.50,3"});
  // Drops the warnings of the earlier steps, so that the count below covers only the refused call.
  warnings.clear();
  EXPECT_FALSE(trade::RealisationImportFilesReady());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Soubory obsahují data objednávek, které byly vyřazeny ze zpracování."), std::string::npos)
      << warnings[0];
  // A refused import leaves its files in place, unlike a run, which empties the folder.
  EXPECT_TRUE(shell::FileExists(trade::RealisationImportFolder() + "OBJEDN_H.DBF"));
}

TEST_F(RealisationImportTest, CorrectionsZeroOrCloseTheQuantities) {
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 1;
  // 10 ordered, 4 delivered, 1 cancelled earlier; a line without stock.
  const int32_t record = AddOrder(11, {{"A2", 5.00, 10, 4}, {"A1", 12.50, 3, 1, false}});
  {
    // AddOrder sets no cancelled quantity, so the earlier cancellation of 1 is written afterwards.
    // The update takes the old image, the new image and the record number, hence the key lookup.
    TDocumentLine l = StoredLine(11, 1);
    int32_t n = 0;
    recfile::FindKeyExact(trade::CurrentTradeFiles().Lines, l.CISRADKU.view(), n, 1);
    TDocumentLine cancelled = l;
    cancelled.STORNO_MNO = 1.0;
    ASSERT_TRUE(recfile::UpdateRecord(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l),
                                      reinterpret_cast<uint8_t*>(&cancelled), n));
  }
  auto header = [&] {
    TTradeDocumentHeader h{};
    EXPECT_TRUE(recfile::ReadRecordAt(Orders(), trade::HeaderBytes(h), record));
    // The corrections receive the file as well as the record, so the file is positioned on this
    // header each time it is read.
    Orders()->CurrentRecord = record;
    return h;
  };
  // Closing: the stock line cancels its remaining 6 (10 − 4); the card's
  // ordered 20 drops by the 5 newly cancelled, not by all 6.
  TTradeDocumentHeader h = header();
  trade::CloseRemainingQuantities(Orders(), trade::HeaderBytes(h));
  EXPECT_EQ(int32_t(header().DENXPORT), common::DMYToDate(15, 3, 2024));
  // The cancelled quantity becomes the whole remainder of 6. It is not added to the earlier 1,
  // which would give 7.
  EXPECT_NEAR(double(StoredLine(11, 1).STORNO_MNO), 6, 1e-9);
  // The line without stock is not closed, although 2 of its 3 are still undelivered.
  EXPECT_NEAR(double(StoredLine(11, 2).STORNO_MNO), 0, 1e-9);
  EXPECT_NEAR(double(Card("A2").OBJE_ODBER), 15, 1e-9);
  // Zeroing: every line's delivered and cancelled quantities and the date.
  h = header();
  trade::ZeroDeliveredQuantities(Orders(), trade::HeaderBytes(h));
  EXPECT_EQ(int32_t(header().DENXPORT), 0);
  // Zeroing covers the line without stock too, whose delivered 1 also goes back to 0.
  for (int n : {1, 2}) {
    EXPECT_NEAR(double(StoredLine(11, n).POZADMNO), 0, 1e-9);
    EXPECT_NEAR(double(StoredLine(11, n).STORNO_MNO), 0, 1e-9);
  }
}

}  // namespace
}  // namespace orb::stock::test
