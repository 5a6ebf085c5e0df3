// The Intrastat processing of a period over fixture files (stock items,
// movement documents, received and issued invoices, goods codes) and the
// IDES export of the goods movements: INTRAS.CSV byte by byte (iconv and
// Python's csv module as oracles), the rounding, the grouping by the
// declaration key and both protocols.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/global_register.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "base/tool_run.h"
#include "vat/core/ides_export.h"
#include "vat/core/intrastat_processing.h"
#include "vat/core/intrastat_settings.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_runs.h"
#include "vat/screens/intrastat_movements.h"
#include "vat/screens/intrastat_runs.h"
#include "vat/vat_lists_fixture.h"

namespace orb::vat::test {
namespace {

using invoices::TDocumentLine;
using stock::TStockItem;
using stock::TStockMovementHeader;
using stock::TStockMovementLine;

// Gives a record's own memory to the calls that take raw bytes. Nothing is copied, so the record
// has to outlive the use of the pointer.
template <typename T>
const uint8_t* Bytes(const T& t) {
  return reinterpret_cast<const uint8_t*>(&t);
}

// A stock item of store 1.
struct TItemSpec {
  const char* item;
  const char* name;
  // The first eight characters are the goods code and the last two the additional code: 8517120010
  // becomes 85171200 with 10. Both parts are looked up in the code lists that SetUp fills.
  const char* goods;  // the ten characters of CELNISAZEB
  double massPerUnit;
  // XX stands for a card without a known origin. It matters once the origin is taken from the
  // card, where a receipt reports it as an error.
  const char* origin = "XX";
  const char* region = "";
};
// A line of a movement document.
struct TLineSpec {
  const char* item;
  double quantity, value;
  // Side costs are added to the value of the movement. A dispatch with a sale price of zero is
  // refused, so dispatches meant to succeed have to set one.
  double sideCosts = 0, salePrice = 0;
  std::string invoiceLine = "";  // the issued-invoice line key (12)
};
struct TDocumentSpec {
  const char* number;
  const char* kind;
  int day;  // of March 2005
  const char* invoice;
  // Receipts here use 0 and dispatches from an issued invoice use 1; a dispatch with 2 is passed
  // over without a line in the protocol.
  uint8_t origin;  // TYP_EXTDOK
  std::vector<TLineSpec> lines;
  int lineCount = -1;  // POCETPOLOZ; -1: as many as lines
};

// Sets up stock numbering, code lists and report hooks for a processing run. Much of this is state
// of the whole program, not of the fixture object, so what SetUp and the tests change is put back
// in TearDown.
class IntrastatProcessingTest : public TVatListsTest {
 protected:
  void SetUp() override {
    TVatListsTest::SetUp();
    // The hook captures this fixture, so it must be reset before the object goes; a report after
    // that would write into a dead vector.
    ReportHook.Set([this](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
    // The page headers go out through the report output, as the program's
    // print module stores it.
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    common::WriteReportTitleLineHook.Set([](std::string_view t) { print::WriteReportTitleLine(t); });
    common::SetCondenseCodeHook.Set(print::SetCondenseCode);
    common::SetEmphasisHook.Set(print::SetEmphasis);
    common::WriteReportCode16Hook.Set(print::WriteReportCode16);
    common::WriteReportCode17Hook.Set(print::WriteReportCode17);
    shell::TInstallationRecord& r = shell::InstallationRecord();
    // Item numbers have fifteen places filled with zeros from the right, which is why item B1
    // appears in the protocol as B1 followed by thirteen zeros. The mask is applied after these
    // fields are set and before an item is stored.
    r.MaskaSklPol = std::string(15, '9');
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = '0';
    r.PocetMistMnozstvi = 3;
    stock::ApplyStockItemNumberMask(r);
    stock::ResetStockItemFile();
    stock::ResetMovementFiles();
    // Both directions are on by default; a test that looks at one of them switches the other off
    // before it processes the period.
    IntrastatSwitches().keepReceipts = true;
    IntrastatSwitches().keepDispatches = true;
    OpenIntrastatList(ilGoodsCodes);
    OpenIntrastatList(ilAdditionalGoodsCodes);
    // The unit ZZZ marks goods without a supplementary unit, so their movements carry quantity 0.
    // The telephones below have a real unit and keep their quantity.
    AddGoods("84713000", "Přenosné počítače", "ZZZ");
    AddGoods("85171200", "Telefony pro buňkové sítě", "p/st");
    // This is the one additional code on file, 10 for the telephones. A card with 8517120099
    // therefore fails on its last two places, while 8517120010 passes.
    TAdditionalGoodsCodeRecord a{};
    a.KOD = "85171200";
    a.TRIDA = "10";
    a.POPIS = "Mobilní";
    NormalizeIntrastatListRecord(ilAdditionalGoodsCodes, reinterpret_cast<uint8_t*>(&a));
    ASSERT_TRUE(recfile::AddRecordWithKeys(IntrastatCodeList(ilAdditionalGoodsCodes).File, Bytes(a)));
  }
  void TearDown() override {
    for (int l = 0; l < ilListCount; ++l) CloseIntrastatList(TIntrastatList(l));
    CloseIntrastatMovementFile();
    codelists::CloseGlobalRegister();
    FreeIntrastatSettings();
    ResetIntrastatSwitches();
    progress::Hooks().AskInterruptOnKey.Reset();
    ReportHook.Reset();
    common::WriteReportLineHook.Reset();
    common::WriteReportTitleLineHook.Reset();
    common::SetCondenseCodeHook.Reset();
    common::SetEmphasisHook.Reset();
    common::WriteReportCode16Hook.Reset();
    common::WriteReportCode17Hook.Reset();
    print::ResetReportOutput();
    // The user record is shared by the whole program, and the export tests put a tax number into
    // it; clearing it keeps the next test from inheriting it.
    shell::UserRecord().Dic = "";
    TVatListsTest::TearDown();
  }
  static void AddGoods(const char* code, const char* text, const char* unit) {
    TGoodsCodeRecord g{};
    g.KOD = code;
    g.POPIS = ToKamenicky(text);
    g.DMJ = unit;
    NormalizeIntrastatListRecord(ilGoodsCodes, reinterpret_cast<uint8_t*>(&g));
    // A failed assertion leaves just this helper, not its caller, so SetUp would go on without the
    // code although the test is marked as failed.
    ASSERT_TRUE(recfile::AddRecordWithKeys(IntrastatCodeList(ilGoodsCodes).File, Bytes(g)));
  }
  // Sets one Intrastat setting in the global register. The file is closed again here, and the call
  // has to come before ProcessIntrastatPeriod for the setting to count in that run.
  static void SetRegister(std::string_view key, std::string_view value) {
    codelists::OpenGlobalRegister();
    codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 1, kIntrastatSection, key, value, "");
    codelists::WriteGlobalRegisterValue(codelists::GlobalRegister().File, kIntrastatSection, key, value);
    codelists::CloseGlobalRegister();
  }

  // Writes the cards and documents as the program would hold them, normalizing each record before
  // it is added. The files are closed at the end, so processing opens them afresh.
  static void StoreStock(const std::vector<TItemSpec>& items, const std::vector<TDocumentSpec>& documents) {
    stock::OpenStockItemFile();
    stock::OpenMovementHeaders();
    stock::OpenMovementLines();
    for (const TItemSpec& s : items) {
      TStockItem i{};
      i.SKLAD = "1";
      i.SKLPOL = s.item;
      i.NAZEVPOL = ToKamenicky(s.name);
      i.CELNISAZEB = s.goods;
      i.HMOTNOSTMJ = s.massPerUnit;
      i.KOD_ZEME_P = s.origin;
      i.KRAJ = s.region;
      stock::NormalizeStockItemRecord(i);
      Add(stock::StockItems().File, i);
    }
    for (const TDocumentSpec& d : documents) {
      TStockMovementHeader h{};
      h.DOKLAD = d.number;
      h.CISDRPOH = d.kind;
      h.DATPOHYB = D(int16_t(d.day), 3, 2005);
      h.FAKTURA = d.invoice;
      h.TYP_EXTDOK = d.origin;
      // The header's count is what processing trusts when it looks for lines, so it is set apart
      // from the number of lines really stored.
      h.POCETPOLOZ = uint8_t(d.lineCount >= 0 ? d.lineCount : int(d.lines.size()));
      // Normalizing comes before the lines are built because their keys are made from the header's
      // number: the 1 of the test becomes a 1 right-aligned in six characters.
      stock::NormalizeMovementHeader(h);
      Add(stock::MovementHeaders().File, h);
      int n = 0;
      for (const TLineSpec& s : d.lines) {
        TStockMovementLine l{};
        // The line key is the aligned document number followed by the line number in two places,
        // counted from 1.
        l.CISVETY = stock::AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(++n));
        l.DOKLAD = h.DOKLAD.view();
        l.CISDRPOH = d.kind;
        l.SKLAD = "1";
        l.SKLPOL = s.item;
        l.MNOZS = s.quantity;
        l.HODNOTA = s.value;
        l.VEDLNAKL = s.sideCosts;
        l.REALIZCENA = s.salePrice;
        l.RAD_EXTDOK = s.invoiceLine;
        l.DATPOHYB = h.DATPOHYB;
        stock::NormalizeMovementLine(l);
        Add(stock::MovementLines().File, l);
      }
    }
    stock::CloseMovementLines();
    stock::CloseMovementHeaders();
    stock::CloseStockItemFile();
  }
  // Builds a header with the fields a foreign supplier's invoice needs here. It is not normalized
  // yet, so a test can still change a field, such as the dispatch country, before StoreReceived
  // writes it.
  static invoices::TReceivedInvoiceHeader Received(const char* number, const char* country) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.OBDOBI = "03-05";
    h.H_KOD_ZEME = country;
    h.KODMENY = "EUR";
    h.KURZ = 30.5;
    return h;
  }
  // The headers are taken by value because normalizing changes them; the caller's list stays as it
  // was.
  static void StoreReceived(std::vector<invoices::TReceivedInvoiceHeader> headers) {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    for (auto& h : headers) {
      invoices::NormalizeReceivedInvoiceHeader(h);
      Add(invoices::ReceivedInvoiceFiles().Header, h);
    }
    invoices::CloseReceivedInvoiceFiles();
  }
  // An issued invoice to a customer of the country with lines of the given
  // pieces and values.
  static void StoreIssuedInvoice(const char* number, const char* country,
                                 const std::vector<std::pair<double, double>>& lines) {
    // The count in the header comes from the same list as the stored lines, so an invoice made
    // here is complete. A missing line is played by a stock line whose key points past the end.
    trade::TTradeDocumentHeader h = Issued(number, int(lines.size()));
    h.ZEME_KOD = country;
    std::vector<TDocumentLine> stored;
    int k = 0;
    for (const auto& [pieces, value] : lines) {
      TDocumentLine l = IssuedLine(h, ++k, 0, value, "Zbozi");
      // Pieces are set after the line is built because IssuedLine takes none. Zero is a real case:
      // the movement then falls back on the stock quantity.
      l.KUSY = pieces;
      stored.push_back(l);
    }
    StoreIssued({h}, stored);
  }
  static std::string LineKey(const char* invoice, int k) {
    return trade::TradeDocumentLineKey(common::RightAlignNumber(invoice, 10), k);
  }
  // Reads back a whole direction in the order of key 1, so tests may rely on the position of a
  // record. The file is opened and closed here, so it is called after processing has finished.
  static std::vector<TIntrastatMovement> Movements(uint8_t direction) {
    OpenIntrastatMovementFile(direction);
    std::vector<TIntrastatMovement> out;
    recfile::TRecordFile* f = IntrastatMovementFile().File;
    // Without clearing the position the reading might go on from an earlier place in the file
    // instead of its first record.
    recfile::ClearKeyPosition(f, 1);
    TIntrastatMovement m{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&m), 1, n, key)) out.push_back(m);
    // The loop ends with a read that finds nothing; its status is cleared so that it is not taken
    // for an error of the next operation.
    recfile::ResetEngineStatus();
    CloseIntrastatMovementFile();
    return out;
  }
  // The protocol's lines without the printer tags, in UTF-8.
  std::vector<std::string> ProtocolLines(const std::string& name) {
    std::string bytes = Read(Native(name));
    std::vector<std::string> lines;
    size_t at = 0;
    // A line counts when it is closed by CR LF; text after the last line end is dropped, and an
    // empty file gives an empty list.
    for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
      std::string line = bytes.substr(at, end - at);
      // The tags are removed while the line is still in its one-byte encoding. After the
      // conversion an accented letter takes more than one byte, so tests that check columns
      // convert back first.
      print::StripPrintCodes(line);
      lines.push_back(KamenickyToUtf8(line));
    }
    return lines;
  }
  static bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Used for failure messages, so that a missing line is shown together with the whole protocol.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(Native(name)); }
  static std::string Kam(const char* utf8) { return ToKamenicky(utf8); }
  static std::string ToKamenicky(std::string_view utf8) { return Utf8ToKamenicky(utf8); }

  std::vector<std::string> reports;
};

TEST_F(IntrastatProcessingTest, AReceiptOfAForeignSupplierBecomesAMovementWithTheSuppliersCountries) {
  StoreStock({{"A1", "Počítač", "8471300000", 0.15, "CN"}}, {{"1", "10", 10, "201", 0, {{"A1", 2, 90.10, 10}}},
                                                             {"2", "20", 11, "201", 0, {{"A1", 5, 500}}},
                                                             {"3", "17", 12, "202", 0, {{"A1", 1, 10}}}});
  StoreReceived({Received("201", "DE"), Received("202", "CZ")});
  // Leaves receipts alone, so a fault in the dispatches could not turn the clean outcome into one
  // with errors.
  IntrastatSwitches().keepDispatches = false;
  IntrastatSwitches().protocol = true;
  // A marker of an earlier run with errors goes with this clean run.
  ASSERT_TRUE(shell::CreateDirectoryPath(shell::GetIntrastatYearFolder() + "LST"));
  std::ofstream(Native(shell::GetIntrastatErrorListName())) << "";
  const TIntrastatProcessingOutcome out = ProcessIntrastatPeriod(IntrastatCodeServices());
  ASSERT_TRUE(out.run);
  EXPECT_FALSE(out.errors);
  EXPECT_FALSE(Exists(shell::GetIntrastatErrorListName()));
  EXPECT_TRUE(out.protocol.ends_with("!_INTRAS\\INT_2005\\LST\\I_ZP0305.LST")) << out.protocol;

  const std::vector<TIntrastatMovement> receipts = Movements(idReceipts);
  ASSERT_EQ(receipts.size(), 1u);
  const TIntrastatMovement& m = receipts[0];
  EXPECT_EQ(m.KODZBOZI.str(), "84713000");
  EXPECT_EQ(m.STATODESL.str(), "DE");
  // The card says CN, but the origin is not taken from the card by default, so the supplier's
  // country fills this field as well as the country of dispatch.
  EXPECT_EQ(m.STATPUVURC.str(), "DE");
  // The expected number goes through TReal48 as the stored one did; compared as doubles, the two
  // could differ in their last bits. The mass is two pieces at 0.15 kg, so 0.3.
  EXPECT_EQ(m.HMOTNOST, TReal48(2 * 0.15));  // unrounded
  EXPECT_EQ(m.FAKTHODN, TReal48(90.10 + 10));
  EXPECT_EQ(double(m.MNOZDMJ), 0.0);  // the goods code has no supplementary unit
  // The defaults of receipts fill the fields the invoice leaves zero.
  EXPECT_EQ(m.TRANSAKCE.str(), " 1");
  EXPECT_EQ(m.DODPODM.str(), "XXX");
  EXPECT_EQ(m.DRUHDOPR.str(), "0");
  EXPECT_EQ(m.ZVLPOHYB.str(), "ST");
  EXPECT_EQ(m.STATZNAK.str(), "00");
  EXPECT_EQ(m.FAKTURA.str(), "       201");
  EXPECT_EQ(m.DOKLAD.str(), "     1");
  EXPECT_EQ(m.RADEK, 1);
  // The name counts 7 characters in the one-byte encoding and is filled with 53 blanks to the
  // field's 60.
  EXPECT_EQ(m.POPIS.str(), common::TrimText(Kam("Počítač")) + std::string(60 - 7, ' '));

  const std::vector<std::string> lines = ProtocolLines(out.protocol);
  ASSERT_FALSE(lines.empty());
  const std::string first = Utf8ToKamenicky(lines[0]);
  EXPECT_EQ(first.substr(0, 43), Utf8ToKamenicky("* Intrastat 2005-03  zpracování 20.04.2005 ")) << lines[0];
  // After 43 characters of title and date comes the time in 8 places. It changes from run to run,
  // so just its colons are checked, at 43 + 2 = 45 and 43 + 5 = 48.
  ASSERT_EQ(first.size(), 43u + 8u) << lines[0];
  EXPECT_EQ(first[45], ':');
  EXPECT_EQ(first[48], ':');
  EXPECT_TRUE(HasLine(lines, "IntraStat - přijetí zboží")) << Joined(lines);
  EXPECT_TRUE(HasLine(lines, "  DE  EUR 30,50000000   přijetí === [OK]")) << Joined(lines);
  // Kind 20 is not a receipt; the home supplier's invoice is no Intrastat.
  for (const std::string& l : lines) {
    // Searching backwards from position 0 can match at the start of the line and nowhere else, so
    // this asks whether the line begins with the document's number and kind.
    EXPECT_EQ(l.rfind("     2 20", 0), std::string::npos) << l;
    EXPECT_EQ(l.rfind("     3 17", 0), std::string::npos) << l;
  }
}

TEST_F(IntrastatProcessingTest, ProblemsAreProtocolledWithTheirMarkAndLeaveTheErrorMarker) {
  // Each card but A1 breaks one rule: B1 has no mass, C1 a goods code that is not on file, and D1
  // an additional code that is not listed. A1 is sound, so its errors come from the document
  // lines.
  StoreStock({{"A1", "Počítač", "8471300000", 0.15},
              {"B1", "Bez hmotnosti", "8471300000", 0},
              {"C1", "Neznámý kód", "9999999900", 1},
              {"D1", "Telefon", "8517120099", 0.2}},
             {{"1", "10", 10, "201", 0, {{"B1", 1, 100}, {"C1", 1, 100}, {"A1", 1, -5}, {"D1", 1, 10}}},
              {"2", "10", 10, "201", 0, {{"A1", 1, 100}}, 2},
              {"3", "10", 10, "", 0, {{"A1", 1, 100}}},
              {"4", "10", 10, "299", 0, {{"A1", 1, 100}}},
              {"5", "50", 12, "301", 1, {{"A1", 1, 80, 0, 0, LineKey("301", 1)}}},
              // The invoice's line 2 does not exist.
              {"6", "50", 12, "302", 1, {{"A1", 3, 80, 0, 120, LineKey("302", 2)}}},
              {"7", "50", 12, "301", 2, {{"A1", 1, 80, 0, 120, LineKey("301", 1)}}}});
  // Invoice 201 exists while 299, which document 4 names, does not. That separates a missing
  // invoice from document 3, which gives no invoice number.
  StoreReceived({Received("201", "AT")});
  StoreIssuedInvoice("301", "SK", {{1, 100}});
  StoreIssuedInvoice("302", "SK", {{1, 100}});
  const TIntrastatProcessingOutcome out = ProcessIntrastatPeriod(IntrastatCodeServices());
  ASSERT_TRUE(out.run);
  EXPECT_TRUE(out.errors);
  EXPECT_TRUE(Exists(shell::GetIntrastatErrorListName()));
  // The marker says by its existence that the run had errors; the details stand in the protocol,
  // so the file itself stays empty.
  EXPECT_EQ(Read(Native(shell::GetIntrastatErrorListName())), "");
  const std::vector<std::string> lines = ProtocolLines(out.protocol);
  const std::string all = Joined(lines);
  const char* expected[] = {
      "        1     1 B10000000000000 skladová položka nemá určenou hmotnost za MJ v kg [!]",
      "        2     1 C10000000000000 skladová položka nemá správný kód zboží (není v sazebníku) [!]",
      "        3     1 A10000000000000 Záporná realizační hodnota. [!]",
      "        4     1 D10000000000000 skladová položka má chybně definovaný sazebník (poslední dvě místa) [!]",
      "        2 chybí řádek skladového dokladu [!]",
      "Chybí číslo faktury",
      "přijatá faktura chybí v souboru faktur [!]",
      "        1     1 A10000000000000 Nulová realizační cena. Faktura musí být s přímým odpisem zásob. [!]",
      // The line number as the invoice's line key holds it (its characters 11 and 12).
      "        1     1 A10000000000000 Chybí [ 2] řádek vystavené faktury. [!]",
  };
  for (const char* e : expected) EXPECT_TRUE(HasLine(lines, e)) << e << "\n" << all;
  // Every error line stands under its document's line and the line heading.
  EXPECT_TRUE(HasLine(lines, "     1 10 10.03.2005        201   AT  EUR 30,50000000   přijetí === [OK]")) << all;
  // The document is marked OK because its invoice was found; the failure of one of its lines is
  // reported below it and does not change the heading.
  EXPECT_TRUE(HasLine(lines, "     6 50 12.03.2005        302   SK    0,00000000 odeslání === [OK]")) << all;
  // A dispatch of another origin than an issued invoice is not taken.
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("     7 50", 0), std::string::npos) << l;
  // Only the sound line 1 of document 2 became a movement.
  const std::vector<TIntrastatMovement> receipts = Movements(idReceipts);
  // A line with an error is left out but does not take its document with it: document 2 lacks its
  // second line and still delivers the first.
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0].DOKLAD.str(), "     2");
  EXPECT_TRUE(Movements(idDispatches).empty());
}

TEST_F(IntrastatProcessingTest, WithOriginFromTheCardAReceiptTakesTheCardsCountryAndReportsAnUnknownOne) {
  // With this setting the origin comes from the stock card. The country of dispatch still comes
  // from the invoice.
  SetRegister("IntrastatPuvodPodleSklPol", "1");
  StoreStock({{"A1", "Počítač", "8471300000", 0.15, "CN"}, {"B1", "Bez původu", "8471300000", 1}},
             {{"1", "17", 10, "201", 0, {{"A1", 1, 10}, {"B1", 1, 20}}}});
  invoices::TReceivedInvoiceHeader h = Received("201", "DE");
  // The invoice now has a dispatch country of its own, which goes before the supplier's DE.
  h.STAT_ODESL = "AT";
  StoreReceived({h});
  IntrastatSwitches().keepDispatches = false;
  const TIntrastatProcessingOutcome out = ProcessIntrastatPeriod(IntrastatCodeServices());
  ASSERT_TRUE(out.run);
  EXPECT_TRUE(out.errors);
  const std::vector<std::string> lines = ProtocolLines(out.protocol);
  EXPECT_TRUE(HasLine(lines, "        2     1 B10000000000000 skladová položka nemá definovaný stát původu... [!]"))
      << Joined(lines);
  // The invoice's dispatch country stands; the origin is the card's, "XX" too.
  const std::vector<TIntrastatMovement> r = Movements(idReceipts);
  // An unknown origin is reported and sets the error mark, yet the movement is written with XX. In
  // this it differs from the errors of mass, goods code or value, which drop the line.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].STATODESL.str(), "AT");
  EXPECT_EQ(r[0].STATPUVURC.str(), "CN");
  EXPECT_EQ(r[1].STATODESL.str(), "AT");
  EXPECT_EQ(r[1].STATPUVURC.str(), "XX");
}

TEST_F(IntrastatProcessingTest, DispatchesTakeTheInvoiceLineAndWithOriginFromTheCardTheRegion) {
  SetRegister("IntrastatPuvodPodleSklPol", "1");
  // The default region for dispatches, stored right-aligned as a blank and 7. It is used where the
  // card of home goods has no region.
  SetRegister("Odeslani_Kraj", "7");
  StoreStock({{"A1", "Počítač", "8471300000", 0.5, "CN", "3"},
              {"B1", "Telefon", "8517120010", 0.25, "CZ", "5"},
              {"C1", "Telefon bez kraje", "8517120010", 0.25, "CZ", ""}},
             {{"9",
               "50",
               20,
               "301",
               1,
               {{"A1", 4, 80, 1, 120, LineKey("301", 1)},
                {"B1", 6, 60, 0, 30, LineKey("301", 2)},
                {"C1", 2, 20, 0, 30, LineKey("301", 3)}}}});
  // The invoice's values differ from the stock values 80, 60 and 20 and from the sale prices, so a
  // movement shows which source its amount came from. The first line has no pieces, which does no
  // harm because its goods have no supplementary unit.
  StoreIssuedInvoice("301", "DE", {{0, 150.5}, {10, 70}, {3, 25}});
  IntrastatSwitches().keepReceipts = false;
  const TIntrastatProcessingOutcome out = ProcessIntrastatPeriod(IntrastatCodeServices());
  ASSERT_TRUE(out.run);
  EXPECT_FALSE(out.errors) << Joined(ProtocolLines(out.protocol));
  const std::vector<TIntrastatMovement> d = Movements(idDispatches);
  ASSERT_EQ(d.size(), 3u);
  struct {
    const char* goods;
    const char* region;
    double value, mass, quantity;
    const char* additional;
  } expected[] = {
      // Goods of foreign origin: region 99; no supplementary unit.
      {"84713000", "99", 150.5 + 1, 4 * 0.5, 0, "00"},
      // Home origin: the card's region; the invoice's pieces (the mass by the stock quantity).
      {"85171200", " 5", 70, 6 * 0.25, 10, "10"},
      // A card without a region keeps the default of dispatches.
      {"85171200", " 7", 25, 2 * 0.25, 3, "10"},
  };
  for (size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].KODZBOZI.str(), expected[i].goods);
    EXPECT_EQ(d[i].STATODESL.str(), "CZ");
    // For a dispatch this field holds the country of destination, and the one above it the home
    // country. For a receipt the same two fields hold the countries of dispatch and origin.
    EXPECT_EQ(d[i].STATPUVURC.str(), "DE");
    EXPECT_EQ(d[i].KRAJ.str(), expected[i].region);
    EXPECT_EQ(d[i].FAKTHODN, TReal48(expected[i].value));
    EXPECT_EQ(d[i].HMOTNOST, TReal48(expected[i].mass));
    EXPECT_EQ(d[i].STATZNAK.str(), expected[i].additional);
  }
  // Sorted by key 1: A1 first, then B1 (" 5") before C1 (" 7").
  EXPECT_EQ(double(d[0].MNOZDMJ), 0.0);
  EXPECT_EQ(double(d[1].MNOZDMJ), 10.0);
  EXPECT_EQ(double(d[2].MNOZDMJ), 3.0);
}

TEST_F(IntrastatProcessingTest, AnInvoiceLineWithoutPiecesTakesTheStockQuantity) {
  StoreStock({{"B1", "Telefon", "8517120010", 0.25, "CZ", "5"}},
             {{"9", "50", 20, "301", 1, {{"B1", 6, 60, 0, 30, LineKey("301", 1)}}}});
  StoreIssuedInvoice("301", "FR", {{0, 70}});
  IntrastatSwitches().keepReceipts = false;
  ASSERT_TRUE(ProcessIntrastatPeriod(IntrastatCodeServices()).run);
  const std::vector<TIntrastatMovement> d = Movements(idDispatches);
  ASSERT_EQ(d.size(), 1u);
  // The invoice line has zero pieces, so the six pieces of the stock line are taken.
  EXPECT_EQ(double(d[0].MNOZDMJ), 6.0);
  // Origin from the card is off: the invoice's zero region gives the empty
  // default region of dispatches.
  EXPECT_EQ(d[0].KRAJ.str(), "  ");
}

// ---- The IDES export ----

TIntrastatMovement Movement(const char* goods, const char* dispatch, const char* origin, double value, double mass,
                            double quantity, const char* text = "Počítač") {
  // Builds a movement directly, so the export can be tested without processing stock documents.
  // For a dispatch the argument called origin carries the destination.
  TIntrastatMovement m{};
  m.KODZBOZI = goods;
  m.STATODESL = dispatch;
  m.STATPUVURC = origin;
  m.KRAJ = "5";
  m.TRANSAKCE = "1";
  m.DRUHDOPR = "3";
  m.DODPODM = "EXW";
  m.ZVLPOHYB = "ST";
  m.STATZNAK = "00";
  m.DMJ = "p/st";
  m.POPIS = Utf8ToKamenicky(text);
  m.FAKTHODN = value;
  m.HMOTNOST = mass;
  m.MNOZDMJ = quantity;
  // Normalizing aligns the short texts, for example region 5 to a blank and 5. The tests expect
  // these aligned forms in the exported line.
  NormalizeIntrastatMovement(m);
  return m;
}

// Writes movement files by hand and exports them, using the files, hooks and code lists of the
// processing fixture.
class IdesExportTest : public IntrastatProcessingTest {
 protected:
  void SetUp() override {
    IntrastatProcessingTest::SetUp();
    // The export drops the country letters and writes 12345678 as the third field of the line. The
    // base TearDown clears the number again.
    shell::UserRecord().Dic = "CZ12345678";
  }
  // Adds records to the file of one direction and closes it before the export opens it. The tests
  // call it with an empty list too, so both directions are set up explicitly.
  static void StoreMovements(uint8_t direction, const std::vector<TIntrastatMovement>& records) {
    OpenIntrastatMovementFile(direction);
    for (const TIntrastatMovement& m : records) Add(IntrastatMovementFile().File, m);
    CloseIntrastatMovementFile();
  }
  std::string Csv() const { return Read(Native(IdesFileName())); }
};

TEST_F(IdesExportTest, ALineOfTheDeclarationIsWrittenByteForByte) {
  // The numbers need rounding: a mass of 0.3 becomes 1 and a value of 100.10 becomes 101, while
  // the quantity 2 stays. They appear in the line as mass, quantity and value.
  StoreMovements(idReceipts, {Movement("84713000", "DE", "CN", 100.10, 0.3, 2)});
  StoreMovements(idDispatches, {});
  const TIdesOutcome out = ExportIdes(IdesServices());
  ASSERT_EQ(out.result, irDone);
  EXPECT_TRUE(out.csvFile.ends_with("\\!_IDES\\INTRAS.CSV")) << out.csvFile;
  // The expected text comes from iconv and not from the program's own conversion, so a fault in
  // that conversion cannot hide on both sides. The test fails if the tool cannot be run.
  const orb::testing::TToolResult text =
      orb::testing::RunTool({"iconv", "-f", "UTF-8", "-t", "WINDOWS-1250"}, "Počítač");
  ASSERT_TRUE(text.started && text.status == 0) << "iconv is needed";
  const std::string expected =
      "\"03\";\"2005\";\"12345678\";\"1\";\"DE\";\" 5\";\"CN\";\" 1\";\"3\";\"EXW\";\"ST\";"
      "\"84713000\";\"\";\"" +
      text.out + "\";1;2;101;0;\"\";\"\";\r\n";
  EXPECT_EQ(Csv(), expected);
  // Python's csv module: 21 fields, the last empty (every field ends with ";").
  const orb::testing::TToolResult py =
      orb::testing::RunTool({"python3", "-c",
                             "import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],encoding='cp1250',newline=''),delimiter=';'))\n"
                             "print(len(rows), len(rows[0]), repr(rows[0][-1]), rows[0][13])",
                             Native(IdesFileName())},
                            "");
  ASSERT_TRUE(py.started && py.status == 0) << py.err;
  // The line has twenty fields, and the separator after the last one makes the reader see an empty
  // twenty-first. The goods text is the fourteenth, index 13.
  EXPECT_EQ(py.out, "1 21 '' Počítač\n");
}

TEST_F(IdesExportTest, ValuesMassesAndQuantitiesAreRoundedToWholeUnits) {
  // Expected values by Python's decimal: the value ROUND_UP at the first
  // decimal (quantize(Decimal('0.1'), ROUND_DOWN) then ROUND_UP to units),
  // the mass 1 below 1 and ROUND_HALF_UP above.
  struct {
    double mass, expectedMass;
  } masses[] = {{0.3, 1}, {0, 0}, {2.5, 3}, {2.505, 3}, {1.49, 1}, {0.004, 0.004}, {-0.4, 1}};
  // Mass and quantity follow the same rule, so each case is put into both fields. An amount of
  // 0.004 stays as it is instead of becoming 1, while -0.4 does become 1.
  for (const auto& c : masses) {
    SCOPED_TRACE(c.mass);
    TIntrastatMovement m = Movement("84713000", "DE", "CN", 0, c.mass, c.mass);
    // The record is changed in place, so each case starts from a new one.
    RoundIntrastatMovement(m);
    EXPECT_EQ(m.HMOTNOST, TReal48(c.expectedMass));
    EXPECT_EQ(m.MNOZDMJ, TReal48(c.expectedMass));
  }
  struct {
    // The first decimal decides alone, as in the EC sales list: 100.05 loses its decimals and
    // 100.10 goes up. A negative value moves away from zero, -100.10 to -101.
    double value, expected;
  } values[] = {{100.10, 101}, {100.05, 100}, {100.99, 101}, {100, 100}, {-100.10, -101}};
  for (const auto& c : values) {
    SCOPED_TRACE(c.value);
    TIntrastatMovement m = Movement("84713000", "DE", "CN", c.value, 0, 0);
    RoundIntrastatMovement(m);
    EXPECT_EQ(m.FAKTHODN, TReal48(c.expected));
  }
  // Three records of one key are summed first and rounded once.
  const TIntrastatMovement third = Movement("84713000", "DE", "CN", 33.40, 0.1, 0.1);
  StoreMovements(idReceipts, {third, third, third, Movement("85171200", "DE", "CN", 5, 5, 5)});
  StoreMovements(idDispatches, {});
  ASSERT_EQ(ExportIdes(IdesServices()).result, irDone);
  const std::string csv = Csv();
  // Summed first, the value is 3 x 33.40 = 100.20 and gives 101, and the mass 3 x 0.1 gives 1.
  // Rounding each record first would give 102 and 3. The start of the next line shows that the
  // summed one comes first.
  EXPECT_NE(csv.find(";1;1;101;0;\"\";\"\";\r\n\"03\""), std::string::npos) << csv;
  // Four records leave two lines, one for each goods code.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
}

TEST_F(IdesExportTest, TheProtocolCountsLinesOverBothDirectionsWithTotalsPerDirection) {
  // A dispatch with home country CZ and destination SK. Its region and additional code are set
  // after the build, already in their aligned form.
  TIntrastatMovement dispatch = Movement("85171200", "CZ", "SK", 200.2, 3.2, 4, "Telefon");
  dispatch.KRAJ = " 7";
  dispatch.STATZNAK = "10";
  StoreMovements(idReceipts,
                 {Movement("84713000", "DE", "CN", 100.10, 0.3, 2), Movement("84713000", "AT", "CN", 50, 10.5, 1)});
  StoreMovements(idDispatches, {dispatch});
  IntrastatSwitches().protocol = true;
  const TIdesOutcome out = ExportIdes(IdesServices());
  ASSERT_EQ(out.result, irDone);
  // The line number runs on from receipts into dispatches: two receipts and one dispatch make 3.
  EXPECT_EQ(out.lines, 3);
  EXPECT_TRUE(out.protocol.ends_with("!_INTRAS\\INT_2005\\LST\\I_EX0305.LST")) << out.protocol;
  const std::vector<std::string> lines = ProtocolLines(out.protocol);
  const std::string all = Joined(lines);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 43), "* Intrastat 2005-03 export IDES 20.04.2005 ") << lines[0];
  EXPECT_EQ(KamenickyToUtf8(Utf8ToKamenicky(lines[1])), "* Výstupní soubor : " + KamenickyToUtf8(out.csvFile));
  // The declaration lines: number in 7, then the columns of the line.
  std::vector<std::string> numbered;
  // Declaration lines are recognised by a number that ends in the seventh place with a blank
  // behind it. The length test comes first because the places 6 and 7 are read directly.
  for (const std::string& l : lines)
    if (l.size() > 8 && (l.rfind("      ", 0) == 0) && l[6] >= '1' && l[6] <= '9' && l[7] == ' ') numbered.push_back(l);
  ASSERT_EQ(numbered.size(), 3u) << all;
  // Key order within receipts: AT before DE.
  const std::string at = Utf8ToKamenicky(numbered[0]).substr(8), de = Utf8ToKamenicky(numbered[1]).substr(8),
                    cz = Utf8ToKamenicky(numbered[2]).substr(8);
  // Number and blank take the first eight characters and are cut off above, so the offsets below
  // count from the goods code.
  EXPECT_EQ(numbered[0].substr(0, 8), "      1 ");
  EXPECT_EQ(numbered[2].substr(0, 8), "      3 ");
  EXPECT_EQ(at.substr(0, 8), "84713000");
  EXPECT_EQ(at.substr(16, 2), "AT");
  EXPECT_EQ(at.substr(24, 2), "CN");
  // The DE receipt with its rounded numbers: value 100.10 as 101, mass 0.3 as 1 and quantity 2.
  // They stand in the same places as the sums of the total lines.
  EXPECT_EQ(de.substr(28, 11), "        101");
  EXPECT_EQ(de.substr(41, 11), "          1");
  EXPECT_EQ(de.substr(53, 11), "          2");
  EXPECT_EQ(de.substr(68, 2), " 1");
  EXPECT_EQ(de.substr(76, 3), "EXW");
  EXPECT_EQ(de.substr(86, 1), "3");
  EXPECT_EQ(de.substr(90, 2), " 0");
  EXPECT_EQ(de.substr(100, 2), "ST");
  EXPECT_EQ(de.substr(103, 21), Utf8ToKamenicky("Přenosné počítače    "));
  // Dispatches: destination at 17, region at 25, the additional code.
  EXPECT_EQ(cz.substr(16, 2), "SK");
  EXPECT_EQ(cz.substr(24, 2), " 7");
  EXPECT_EQ(cz.substr(90, 2), "10");
  // Totals: the caption padded with dots to 35, the sums at 29, 42 and 54.
  auto totals = [&](const std::string& caption) {
    // The caption is compared in UTF-8, then the line goes back to one byte per character so that
    // offsets are columns. Cutting eight characters removes the leading signs and makes the
    // offsets match those of the declaration lines.
    for (const std::string& l : lines)
      if (l.rfind("======= CELKEM ZA " + caption, 0) == 0) return Utf8ToKamenicky(l).substr(8);
    return std::string();
  };
  const std::string receipts = totals("PŘIJETÍ"), dispatches = totals("ODESLÁNÍ"), whole = totals("VÝPIS");
  // Checked before the columns are cut, since substr past the end of an empty string throws.
  ASSERT_FALSE(receipts.empty()) << all;
  EXPECT_EQ(receipts.substr(0, 28), Utf8ToKamenicky("CELKEM ZA PŘIJETÍ .........."));
  EXPECT_EQ(receipts.substr(28, 11), "        151");
  // Totals add the rounded lines, not the raw masses: 0.3 becomes 1 and 10.5 becomes 11, together
  // 12, where the raw sum of 10.8 would give 11.
  EXPECT_EQ(receipts.substr(41, 11), "         12");
  EXPECT_EQ(receipts.substr(53, 11), "          3");
  EXPECT_EQ(dispatches.substr(28, 36), "        201            3           4");
  EXPECT_EQ(whole.substr(0, 28), Utf8ToKamenicky("CELKEM ZA VÝPIS ............"));
  // Both directions together: 151 + 201 = 352, 12 + 3 = 15 and 3 + 4 = 7.
  EXPECT_EQ(whole.substr(28, 36), "        352           15           7");
  EXPECT_EQ(receipts.size(), 132u);
  // The dispatches start a new page: the page-end tag before their header.
  const std::string bytes = Read(Native(out.protocol));
  // Searched in the raw bytes because ProtocolLines strips the printer tags.
  const size_t page = bytes.find("^15^14");
  ASSERT_NE(page, std::string::npos);
  EXPECT_LT(bytes.find(Utf8ToKamenicky("CELKEM ZA PŘIJETÍ")), page);
  EXPECT_GT(bytes.find(Utf8ToKamenicky("IntraStat - export pro IDES - odeslání")), page);
}

// Without its protocol there is no declaration: an INTRAS.CSV of an earlier
// export is erased rather than left to be taken for this one's.
TEST_F(IdesExportTest, AProtocolThatCannotBeOpenedLeavesNoDeclaration) {
  namespace fs = std::filesystem;
  StoreMovements(idReceipts, {Movement("84713000", "DE", "CN", 100.10, 0.3, 2)});
  StoreMovements(idDispatches, {});
  // A good export comes first so that there is an old declaration to erase; without it the last
  // check would hold even if nothing were removed.
  ASSERT_EQ(ExportIdes(IdesServices()).result, irDone);
  ASSERT_TRUE(fs::exists(Native(IdesFileName())));
  // The protocol's name taken by a folder: the report output cannot open it.
  fs::remove(Native(IdesProtocolName()));
  // The protocol file of the first export is removed above because a folder cannot be created
  // under a name that a file still holds.
  fs::create_directories(Native(IdesProtocolName()));
  const TIdesOutcome out = ExportIdes(IdesServices());
  EXPECT_NE(out.result, irDone);
  EXPECT_FALSE(fs::exists(Native(IdesFileName())));
}

TEST_F(IdesExportTest, TheDoneBoxShowsTheDeclarationsPathWithTheSystemsSeparators) {
  StoreMovements(idReceipts, {Movement("84713000", "DE", "CN", 100.10, 0.3, 2)});
  StoreMovements(idDispatches, {});
  // With the protocol off, the run has one result to announce, and the test expects exactly one
  // report.
  IntrastatSwitches().protocol = false;
  // The key is queued before the run because RunIdesExport reads it from its own dialog.
  Keys().Key(platform::KeyF(2));  // the directions as they are, no protocol
  RunIdesExport();
  ASSERT_EQ(reports.size(), 1u);
  const std::string shown = platform::ShownPath(IdesFileName());
  EXPECT_TRUE(shown.ends_with("/!_IDES/INTRAS.CSV")) << shown;
  // The box shows the converted path, while the program itself keeps the name with backslashes;
  // the next check makes sure that none of them reaches the user.
  EXPECT_THAT(reports[0], ::testing::HasSubstr("Data pro IDES uložena do souboru:\n" + shown));
  EXPECT_EQ(reports[0].find('\\'), std::string::npos) << reports[0];
}

TEST_F(IdesExportTest, ADirectionWithoutRecordsSaysSoAndAddsNothing) {
  StoreMovements(idReceipts, {});
  // The dispatch goes from CZ to DE. In the declaration the partner country comes fifth and the
  // home country seventh, so the two fields of the record change places compared with a receipt.
  StoreMovements(idDispatches, {Movement("84713000", "CZ", "DE", 10, 1, 1)});
  const TIdesOutcome out = ExportIdes(IdesServices());
  ASSERT_EQ(out.result, irDone);
  const std::vector<std::string> lines = ProtocolLines(out.protocol);
  EXPECT_TRUE(HasLine(lines, "Žádná data pro EXPORT [!] ...")) << Joined(lines);
  const std::string csv = Csv();
  // The first line already has direction 2, which shows that the empty receipts wrote no line of
  // their own.
  EXPECT_EQ(csv.rfind("\"03\";\"2005\";\"12345678\";\"2\";\"DE\";\" 5\";\"CZ\";", 0), 0u) << csv;
}

TEST_F(IdesExportTest, ACancelledOrFailedExportLeavesNoDeclaration) {
  StoreMovements(idReceipts, {Movement("84713000", "DE", "CN", 100.10, 0.3, 2)});
  StoreMovements(idDispatches, {});
  ASSERT_EQ(ExportIdes(IdesServices()).result, irDone);
  ASSERT_TRUE(Exists(IdesFileName()));
  // Cancelled in the progress window: the old declaration goes too.
  progress::Hooks().AskInterruptOnKey.Set([] { return true; });
  EXPECT_EQ(ExportIdes(IdesServices()).result, irCancelled);
  EXPECT_FALSE(Exists(IdesFileName()));
  // The hook is reset before the next export, which would otherwise be cancelled again and never
  // reach the write that is meant to fail.
  progress::Hooks().AskInterruptOnKey.Reset();
  // A name that cannot be written (a link at it): the file-error box, and
  // nothing is written through the link.
  const std::string target = Native(shell::ExpandPath("\\elsewhere.csv"));
  std::ofstream(target) << "keep";
  // The link can be created because the cancelled export has removed the file of that name.
  std::filesystem::create_symlink(target, Native(IdesFileName()));
  warnings.clear();
  EXPECT_EQ(ExportIdes(IdesServices()).result, irWriteFailed);
  // The target keeps its content, so the export neither followed the link nor emptied the file
  // behind it.
  EXPECT_EQ(Read(target), "keep");
  // The failed write is announced once. Warnings were cleared just before the call, so the count
  // covers this export alone.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Export dat pro IDES"), std::string::npos);
}

}  // namespace
}  // namespace orb::vat::test
