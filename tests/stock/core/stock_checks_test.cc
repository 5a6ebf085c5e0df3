// The check and the repair of the stock files on a unit: the protocol, the
// header and line passes, the replay of the cards and its repair, the
// update-order repair, the renumbering of the documents, the carry-over
// into the next year, the VAT change and the batch repair of line dates.
#include "stock/core/stock_checks.h"

#include <filesystem>

#include "base/tool_run.h"
#include "common/periods.h"
#include "partners/core/countries.h"
#include "codelists/core/movement_kinds.h"
#include "records/invoices/document_line.h"
#include "records/trade/document_header.h"
#include "stock/core/stock_closing_marks.h"
#include "trade/core/document_files.h"
#include "platform/file.h"
#include "recfile/key_encoders.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "stock/core/stock_document_checks.h"
#include "stock/core/stock_rebuild.h"
#include "stock/core/stock_year.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

// Runs the check, repair, reorder, renumber and year-change routines on small stock files on disk
// and compares the records and messages they leave. A test builds headers, lines and cards with
// the helpers, spoils some of them, calls a routine and reads the stored records back. Text
// written to the protocol reaches the assertions through the view hook, which reads the shown file
// into a member. Settings, run flags and hooks are process-wide, so they are set before a test and
// the hooks are reset after it. Data stored through the engine has its card updated, while data
// added raw leaves the card alone, and tests pick one or the other on purpose.
class StockChecksTest : public TStockFilesTest {
 protected:
  // The base fixture goes first, since the folders, the hook and the installation settings below
  // build on what it prepares.
  void SetUp() override {
    TStockFilesTest::SetUp();
    std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
    std::filesystem::create_directories(platform::NativeFileName(shell::GetTempFolder()));
    // Instead of showing the report, the hook keeps its name and its text. The text is converted
    // from Kamenicky to UTF-8, so assertions can use plain literals with Czech letters. If no
    // report is shown, both members stay empty, which tests use as a sign that nothing was found.
    recfile::ViewReportHook.Set([this](std::string_view name) {
      viewed = std::string(name);
      protocol = KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(name)));
    });
    // The first three switches turn on the card replay, the header and line passes and the order
    // pass. The comparison of line dates with the header starts off, and so does the restoring of
    // lost headers. Tests that need another mix change single switches after this point.
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.InsTestMatZas = r.InsTestPohZas = r.InsTestPorZas = 1;
    r.InsTestMatZas_Prev = r.InsTestPohZas_Prev = r.InsTestDtmZasHR = 0;
    r.ObnovitDokladZas = 0;
    // The run flags, such as PeriodOrder and DateOrder, are global, so a flag set by one test
    // would otherwise still be on in the next.
    StockCheckRun() = TStockCheckRun{};
  }
  // The view hook captures this object, so it has to be gone before the fixture is destroyed. The
  // base teardown comes last, mirroring SetUp.
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    StockRebuildHooks() = TStockRebuildHooks{};
    StockYearHooks() = TStockYearHooks{};
    StockVatRates() = TStockVatRates{};
    TStockFilesTest::TearDown();
  }
  static recfile::TRecordFile* Headers() { return MovementHeaders().File; }
  // Document numbers are text of width 6 with blanks in front, so Doc(5) is five blanks and a 5.
  // Lookups by number need exactly this form.
  static std::string Doc(int d) { return common::RightAlignNumber(std::to_string(d), 6); }

  // Builds a header that claims the given number of lines without adding any, so a test can make
  // the count disagree with the lines. Receipts get kind 10 and other types kind 50. Without a
  // date the header gets 157000 plus its number, so document 5 is dated 157005 and higher numbers
  // are later.
  void AddHeader(int document, uint8_t lines, uint8_t type = 1, int32_t date = 0) {
    TStockMovementHeader h{};
    h.DOKLAD = Doc(document);
    h.OBDOBI = "03-24";
    h.CISDRPOH = type == 1 ? "10" : "50";
    h.TYPPOHYBU = type;
    h.POCETPOLOZ = lines;
    h.DATPOHYB = date != 0 ? date : 157000 + document;
    h.ZPRACOVANO = 1;
    // Normalizing comes before adding, because the index keys are made from the record as it
    // stands at that moment.
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Headers(), reinterpret_cast<uint8_t*>(&h)));
  }
  // Line j of the document, of item A1 (or another).
  static TStockMovementLine LineOf(int document, int j, uint8_t type, double quantity, double value,
                                   std::string_view item = "A1", int32_t date = 0) {
    TStockMovementLine l = Line(document, type, quantity, value);
    // The key of a line is its document number followed by two digits for the line. This is how a
    // line finds its header, and how gaps such as 1, 2, 4 can be seen.
    l.CISVETY = AppendTwoDigitNumber(Doc(document), uint8_t(j));
    l.SKLPOL = item;
    // A date of 0 means the date chosen by Line is kept.
    if (date != 0) l.DATPOHYB = date;
    NormalizeMovementLine(l);
    return l;
  }
  // Goes through the engine, which applies the line to its card and gives it an update order. The
  // line is a copy, so the caller's record does not show those results; use ReadLine to get them.
  void Store(TStockMovementLine l) {
    double quantity = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, quantity)) << l.CISVETY.str();
  }
  // Writes the record and its keys only. The card does not learn of the line, so a card replay
  // would disagree with it; tests that use this often switch the replay off before the repair.
  void AddRaw(const TStockMovementLine& l) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<const uint8_t*>(&l)));
  }
  // A document of one line applied to the card.
  void StoreDocument(int document, uint8_t type, double quantity, double value, std::string_view item = "A1",
                     int32_t date = 0) {
    // The header claims one line and exactly one follows, so the pair is consistent until a test
    // spoils it. Update orders on a card follow the order of these calls, not the dates.
    AddHeader(document, 1, type, date);
    Store(LineOf(document, 1, type, quantity, value, item, date));
  }
  // The opening and the current state are set to the same figures, as on a card without movements.
  // AddItem("N1", 3, 4) gives 3 pieces worth 12 in both.
  void AddItem(std::string_view number, double opening = 0, double price = 0) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = number;
    r.NAZEVPOL = "Polozka";
    r.POCMNOZS = opening;
    r.POCCENA = price;
    r.POCHODNOTA = opening * price;
    r.AKTUMNOZS = opening;
    r.AKTUCENA = price;
    r.AKTUHODNOT = opening * price;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }

 public:
  // Rewrites the stored card through the change.
  template <typename F>
  void ChangeCard(std::string_view item, F&& change) {
    // The card is read, found again by its key to learn its record number, changed and written
    // back at that place. Nothing is normalized or recalculated, so a callback can store a state
    // that the engine would not produce.
    TStockItem r = Card(item);
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&r), n));
    change(r);
    ASSERT_TRUE(recfile::WriteRecordAt(Items(), reinterpret_cast<uint8_t*>(&r), n));
  }
  static bool HasLine(int document, int j) {
    TStockMovementLine l{};
    // Only the key field is filled, since the lookup reads the rest of the record.
    l.CISVETY = AppendTwoDigitNumber(Doc(document), uint8_t(j));
    const bool found = recfile::ReadRecordByMainKey(Lines(), reinterpret_cast<uint8_t*>(&l));
    // A miss is an expected answer here, so the engine status is cleared before the next file
    // operation can see it.
    recfile::ResetEngineStatus();
    return found;
  }
  static TStockMovementLine ReadLine(int document, int j) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(Doc(document), uint8_t(j));
    // A value-returning function cannot use ASSERT_TRUE, which returns without a value. A missing
    // line therefore fails the test but still yields a record holding little more than its key.
    EXPECT_TRUE(recfile::ReadRecordByMainKey(Lines(), reinterpret_cast<uint8_t*>(&l))) << document << "/" << j;
    return l;
  }
  // Rewrites the stored header through the change.
  template <typename F>
  static void ChangeHeader(int document, F&& change) {
    TStockMovementHeader h{};
    ASSERT_TRUE(ReadHeader(document, h));
    // The image before the change is kept because the record is located by its old number and the
    // update takes both images. With the new one alone, a callback that changes an indexed field
    // could leave keys that no longer fit the record.
    const TStockMovementHeader old = h;
    change(h);
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindKeyExact(Headers(), old.DOKLAD.str(), n, 1));
    ASSERT_TRUE(
        recfile::UpdateRecord(Headers(), reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&h), n));
  }
  static bool ReadHeader(int document, TStockMovementHeader& h) {
    // The caller's record is blanked first, so fields from an earlier read into the same variable
    // cannot pass for new ones when the header is missing.
    h = TStockMovementHeader{};
    h.DOKLAD = Doc(document);
    const bool found = recfile::ReadRecordByMainKey(Headers(), reinterpret_cast<uint8_t*>(&h));
    recfile::ResetEngineStatus();
    return found;
  }
  // Searches the last captured protocol. Tests clear it between runs, otherwise a text from the
  // former run would still be found.
  bool ProtocolHas(std::string_view text) const { return protocol.find(text) != std::string::npos; }

  std::string viewed, protocol;
};

// ---- Protocol, header and line passes ------------------------------------------------

TEST_F(StockChecksTest, ACleanUnitDeletesTheProtocolAndReportsHotovo) {
  // The issue of 4 is stored with value 0 and the engine prices it from the card. Both documents
  // are consistent, so the check ends with its message of success, shows no protocol and leaves no
  // protocol file behind.
  AddCard();
  StoreDocument(1, 1, 10, 100.00);
  StoreDocument(2, 2, 4, 0);
  CheckStockFiles();
  EXPECT_TRUE(viewed.empty()) << protocol;
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Hotovo\nKontrola souborů zásob proběhla bez závad.");
  platform::TDosError err;
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), err));
}

TEST_F(StockChecksTest, AMissingLineIsReportedAndTheRepairCountsAndRenumbersTheLines) {
  AddCard();
  AddHeader(5, 4);
  for (int j : {1, 2, 4}) AddRaw(LineOf(5, j, 1, 1, 10));
  CheckStockFiles();
  EXPECT_TRUE(ProtocolHas("[!] Chyba : (05) - chybí řádek dokladu.\r\nDoklad [     5/ 3")) << protocol;
  EXPECT_FALSE(ProtocolHas("/ 1\r\n")) << protocol;

  // The raw lines were never applied to the card, so the card replay and the order pass are
  // switched off to leave only the header and line repair at work.
  shell::InstallationRecord().InsTestMatZas = 0;
  shell::InstallationRecord().InsTestPorZas = 0;
  protocol.clear();
  RepairStockFiles(false);
  TStockMovementHeader h{};
  ASSERT_TRUE(ReadHeader(5, h));
  EXPECT_EQ(h.POCETPOLOZ, 3);
  EXPECT_TRUE(HasLine(5, 3));
  EXPECT_FALSE(HasLine(5, 4));
  EXPECT_TRUE(ProtocolHas("Uvedený počet řádků  --- : [4]\r\nNalezený počet řádků === : [3]")) << protocol;
}

// A line of document 123 has no header. With ObnovitDokladZas at 0 the repair deletes the line,
// with 1 it creates a header for it; the check reports the line in the same words either way.
TEST_F(StockChecksTest, AnOrphanLineIsDeletedOrGetsAHeaderBack) {
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    CloseFiles();
    // The files are closed, erased and created anew in each round. Otherwise the second round
    // would meet the card and the results of the first.
    for (uint8_t code : {kMovementLineFileCode, kMovementHeaderFileCode, kStockItemFileCode})
      recfile::EraseRecordFileSet(shell::GetFileName(code));
    OpenFiles();
    AddCard();
    AddRaw(LineOf(123, 1, 1, 2, 20));
    shell::InstallationRecord().ObnovitDokladZas = restore ? 1 : 0;
    shell::InstallationRecord().InsTestMatZas = 0;
    CheckStockFiles();
    EXPECT_TRUE(ProtocolHas("Řádek nepatří žádné hlavičce dokladu :    123/ 1")) << protocol;
    protocol.clear();
    RepairStockFiles(false);
    TStockMovementHeader h{};
    if (restore) {
      ASSERT_TRUE(ReadHeader(123, h));
      // A restored header cannot know its invoice, so it carries ten nines in that field. Its line
      // count is taken from the one line that was found.
      EXPECT_EQ(h.FAKTURA.str(), "9999999999");
      EXPECT_EQ(h.POCETPOLOZ, 1);
      EXPECT_TRUE(HasLine(123, 1));
      EXPECT_TRUE(ProtocolHas("Obnovení dokladu :    123/ 1")) << protocol;
    } else {
      EXPECT_FALSE(ReadHeader(123, h));
      EXPECT_FALSE(HasLine(123, 1));
      EXPECT_TRUE(ProtocolHas("Zrušení ztraceného řádku :   123/ 1")) << protocol;
    }
  }
}

TEST_F(StockChecksTest, APurchaseDocumentNeedsItsReceivedInvoiceEvenWithoutTheInvoiceFile) {
  // The unit keeps no received invoices: a purchase kind still asks for its
  // invoice number and finds no invoice; another kind is not asked.
  shell::GlobalSettings().Values["Zasoby_Test/TestObdobi"] = "1";
  // Lists the movement kinds that count as purchases. AddHeader gives documents 7 and 8 kind 10,
  // which is on the list, and document 9 kind 50, which is not.
  shell::GlobalSettings().Values["Zasoby_Test/TestDrPohNakup"] = "10,11";
  AddHeader(7, 0);
  AddHeader(8, 0);
  ChangeHeader(8, [](TStockMovementHeader& h) {
    h.FAKTURA = "555";
    NormalizeMovementHeader(h);
  });
  AddHeader(9, 0, 2);
  bool errors = false;
  // A pass called directly writes into a protocol that is already open, so the test opens and
  // closes it itself. Closing it with true hands it to the view hook, which fills the text checked
  // below.
  OpenCheckProtocol("x");
  CheckMovementHeaders(errors, 0, "x");
  CloseCheckProtocol("x", true);
  EXPECT_TRUE(errors);
  EXPECT_TRUE(
      ProtocolHas("[!] Chyba : (18) - chybí číslo faktury.\r\n=== Dodavatelské faktury\r\n"
                  "    doklad zásob [     7] ..."))
      << protocol;
  EXPECT_TRUE(
      ProtocolHas("[!] Chyba : (19) - faktura nenalezena.\r\n=== Dodavatelské faktury : [555]\r\n"
                  "    doklad zásob [     8] ..."))
      << protocol;
  EXPECT_FALSE(ProtocolHas("[     9]")) << protocol;
}

// Each case spoils one thing, in the line or in the item. The check must report it. The repair
// changes only the origin of the line; a negative price and a foreign item stay as they are, and
// of the three only the foreign item is reported again while repairing.
TEST_F(StockChecksTest, TheLinePassReportsPriceOriginAndForeignItemAndRepairsOnlyTheOrigin) {
  const struct {
    const char* what;
    void (*change)(TStockMovementLine&, TStockItem&);
    const char* entry;
    bool repaired;  // the repair gives the line the header's origin
    bool inRepair;  // the repair reports it too
  } cases[] = {
      {"negative price", [](TStockMovementLine& l, TStockItem&) { l.CENA = -5.0; }, "(12) - záporná cena.", false,
       false},
      {"origin of the line", [](TStockMovementLine& l, TStockItem&) { l.TYP_EXTDOK = 6; },
       " ===    řádek dokladu : externího dokladu [", true, false},
      {"item of another station", [](TStockMovementLine&, TStockItem& i) { i.STANICE = 3; },
       "která náleží stanici číslo: [3].\r\n=== Zákaz použití cizí skladové položky ===", false, true},
  };
  // The lines are added raw and do not match the card, so the card replay is left out.
  shell::InstallationRecord().InsTestMatZas = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseFiles();
    for (uint8_t code : {kMovementLineFileCode, kMovementHeaderFileCode, kStockItemFileCode})
      recfile::EraseRecordFileSet(shell::GetFileName(code));
    OpenFiles();
    AddCard();
    // A case has one callback for both records. It is run here on the stored card with a dummy
    // line and again below on the line with a dummy card, so whichever record it touches, the
    // change arrives.
    ChangeCard("A1", [&](TStockItem& i) {
      TStockMovementLine unused{};
      c.change(unused, i);
    });
    AddHeader(4, 1);
    TStockMovementLine l = LineOf(4, 1, 1, 2, 20);
    TStockItem unused{};
    c.change(l, unused);
    AddRaw(l);
    for (const bool repair : {false, true}) {
      protocol.clear();
      repair ? RepairStockFiles(false) : CheckStockFiles();
      // In the check, repair is false and the entry must be there. In the repair it must be there
      // exactly when inRepair is set.
      EXPECT_EQ(ProtocolHas(c.entry), !repair || c.inRepair) << repair << protocol;
    }
    const TStockMovementLine after = ReadLine(4, 1);
    // The header was created with origin 0, so the repaired case goes from 6 to 0. In the other
    // cases the value must equal what was stored.
    EXPECT_EQ(after.TYP_EXTDOK, c.repaired ? 0 : l.TYP_EXTDOK);
    EXPECT_EQ(double(after.CENA), double(l.CENA));
    EXPECT_EQ(after.STANICE, l.STANICE);
  }
}

// Document 1 comes first in the update order. Moving it to period 04-24 makes the period fall to
// 03-24 at document 2, and moving the header of document 2 to 157021 leaves its line one day
// behind.
TEST_F(StockChecksTest, TheOrderPassReportsAndRepairsLineDatesAndDecreasingPeriods) {
  AddCard();
  StoreDocument(1, 1, 10, 100.00, "A1", 157010);
  StoreDocument(2, 2, 4, 0, "A1", 157020);
  ChangeHeader(1, [](TStockMovementHeader& h) { h.OBDOBI = "04-24"; });
  ChangeHeader(2, [](TStockMovementHeader& h) { h.DATPOHYB = 157021; });
  // Both findings are optional: this switch turns on the comparison of line dates with the header,
  // and PeriodOrder turns on the test for falling periods.
  shell::InstallationRecord().InsTestDtmZasHR = 1;
  StockCheckRun().PeriodOrder = true;
  bool errors = false;
  OpenCheckProtocol("x");
  CheckMovementOrder("x", 0, errors);
  CloseCheckProtocol("x", true);
  EXPECT_TRUE(errors);
  EXPECT_TRUE(ProtocolHas("(10) - klesající období.")) << protocol;
  EXPECT_TRUE(ProtocolHas("        2    03-24 <=== [*]")) << protocol;
  EXPECT_TRUE(ProtocolHas("(20) - datum pohybu v řádku je jiný než v hlavičce dokladu.")) << protocol;
  // Mode 0 only reports, so the line still has its old date although the difference is in the
  // protocol.
  EXPECT_EQ(int32_t{ReadLine(2, 1).DATPOHYB}, 157020);

  protocol.clear();
  errors = false;
  OpenCheckProtocol("x");
  // Mode 1 repairs. The line takes 157021 from its header, and the period of document 2 is raised
  // to 04-24, so the periods no longer fall along the update order.
  CheckMovementOrder("x", 1, errors);
  CloseCheckProtocol("x", true);
  EXPECT_TRUE(ProtocolHas("(20) + datum pohybu v řádku byla nastaven podle hlavičky dokladu.")) << protocol;
  EXPECT_TRUE(ProtocolHas("OPRAVENO ...")) << protocol;
  EXPECT_EQ(int32_t{ReadLine(2, 1).DATPOHYB}, 157021);
  TStockMovementHeader h{};
  ASSERT_TRUE(ReadHeader(2, h));
  EXPECT_EQ(h.OBDOBI.str(), "04-24");
}

// The errors argument is read as well as set. If it comes in true, the pass writes no finding of
// its own; if it comes in false, the same data gives entry (11). Document 2 is second in the
// update order but five days earlier than document 1.
TEST_F(StockChecksTest, TheOrderPassDoesNotRunAfterAnEarlierFinding) {
  AddCard();
  StoreDocument(1, 1, 10, 100.00, "A1", 157010);
  StoreDocument(2, 2, 4, 0, "A1", 157005);  // an earlier date later in the update order
  StockCheckRun().DateOrder = true;
  bool errors = false;
  CheckMovementOrder("Kontrola souborů zásob"_kam, 0, errors);
  EXPECT_TRUE(errors);
  // Stands for a finding of an earlier pass. The protocol must then hold no entry about the dates.
  errors = true;
  OpenCheckProtocol("x");
  CheckMovementOrder("x", 0, errors);
  CloseCheckProtocol("x", true);
  EXPECT_FALSE(ProtocolHas("(11)")) << protocol;
  protocol.clear();
  // The data is unchanged, so the entry that appears now shows that the silence before came from
  // the incoming flag alone.
  errors = false;
  OpenCheckProtocol("x");
  CheckMovementOrder("x", 0, errors);
  CloseCheckProtocol("x", true);
  EXPECT_TRUE(ProtocolHas("(11) - klesající datum pohybu.")) << protocol;
}

// ---- Card replay --------------------------------------------------------------------

TEST_F(StockChecksTest, TheReplayStartsFromTheOpeningValueComputedFromQuantityAndPrice) {
  // The card is given 10 pieces at 5.00 with an opening value of 0. The replay computes the
  // opening value from quantity and price, so it starts from 50.00 and not from the stored 0.
  AddItem("B1", 0, 0);
  ChangeCard("B1", [](TStockItem& r) {
    r.POCMNOZS = 10.0;
    r.POCCENA = 5.0;
    r.POCHODNOTA = 0.0;
  });
  bool errors = false;
  OpenCheckProtocol("x");
  // Although the mode is 0, a card without lines is written: the opening value and the current
  // state are filled in, and this does not count as an error.
  CheckStockItemStates("x", 0, errors);  // no lines: the card is set to its opening state
  CloseCheckProtocol("x", errors, false);
  EXPECT_FALSE(errors);
  const TStockItem card = Card("B1");
  EXPECT_DOUBLE_EQ(double(card.POCHODNOTA), 50.00);
  EXPECT_DOUBLE_EQ(double(card.AKTUHODNOT), 50.00);
  EXPECT_DOUBLE_EQ(double(card.AKTUMNOZS), 10);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 0);
  // A receipt of 2 worth 12.00 replayed in the repair: 62.00 for 12 pieces.
  AddHeader(1, 1);
  Store(LineOf(1, 1, 1, 2, 12.00, "B1"));
  // Only the current value is spoiled. The replay must arrive at 50.00 + 12.00 = 62.00 from the
  // opening state and the line, without using the 0 stored here.
  ChangeCard("B1", [](TStockItem& r) { r.AKTUHODNOT = 0.0; });
  OpenCheckProtocol("x");
  CheckStockItemStates("x", 1, errors);
  CloseCheckProtocol("x", errors, false);
  EXPECT_DOUBLE_EQ(double(Card("B1").AKTUHODNOT), 62.00);
  EXPECT_DOUBLE_EQ(double(Card("B1").AKTUMNOZS), 12);
}

// The sound card takes in 3 and 2 pieces and issues 5, so it ends at zero with 3 updates. Each
// case breaks one part of that, and the check must name the fault while leaving the card
// untouched.
TEST_F(StockChecksTest, TheCheckReportsAWrongStateAWrongCountAndARefusedIssue) {
  struct Case {
    const char* name;
    void (*spoil)(StockChecksTest&);
    const char* expected;
  };
  // The callbacks capture nothing, so they fit a plain function pointer and reach the fixture
  // through their argument. That is why ChangeCard and ReadLine are public: a test class may not
  // call protected members through a reference to the base.
  const Case cases[] = {
      {"value 0.01 off",
       [](StockChecksTest& t) {
         t.ChangeCard("A1", [](TStockItem& r) { r.AKTUHODNOT = double(r.AKTUHODNOT) + 0.01; });
       },
       "[!] Chyba : (01) - chybný aktuální stav."},
      {"one update too many", [](StockChecksTest& t) { t.ChangeCard("A1", [](TStockItem& r) { r.POCETDOKL += 1; }); },
       "[!] Chyba : (02) - chybný počet dokladů aktualizace."},
      {"issue of 5 from 3",
       [](StockChecksTest& t) {
         // Without the receipt of 2 the issue of 5 meets a card of 3.
         TStockMovementLine l = t.ReadLine(2, 1);
         // The record number is looked up by the line key before deleting, as the deletion needs
         // it together with the record image. Without this receipt the replay goes 3 - 5 = -2, the
         // balance quoted in the expected text.
         int32_t n = 0;
         ASSERT_TRUE(recfile::FindKeyExact(Lines(), l.CISVETY.str(), n, 1));
         ASSERT_TRUE(recfile::DeleteRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l), n));
       },
       "Kartu nelze aktualizovat - zůstatek :    -2.000000\r\n[!] Nelze opravit kartu [!]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseFiles();
    for (uint8_t code : {kMovementLineFileCode, kMovementHeaderFileCode, kStockItemFileCode})
      recfile::EraseRecordFileSet(shell::GetFileName(code));
    OpenFiles();
    AddCard();
    StoreDocument(1, 1, 3, 30.00);
    StoreDocument(2, 1, 2, 20.00);
    StoreDocument(3, 2, 5, 0);
    c.spoil(*this);
    // The image is taken after the spoiling, so the comparison below asks whether the check itself
    // wrote anything.
    const TStockItem before = Card();
    protocol.clear();
    bool errors = false;
    OpenCheckProtocol("x");
    CheckStockItemStates("x", 0, errors);
    CloseCheckProtocol("x", errors);
    EXPECT_TRUE(errors);
    EXPECT_TRUE(ProtocolHas(c.expected)) << protocol;
    // The check leaves the card as it was.
    const TStockItem after = Card();
    // The whole record is compared, so a change in a field that the test does not think of would
    // show too.
    EXPECT_TRUE(recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&before),
                                           reinterpret_cast<const uint8_t*>(&after), sizeof before));
  }
}

// The receipts give 15 pieces worth 167.00, or 11.13 apiece at two decimals. The issue of 4 takes
// 44.52 and leaves 122.48; with the unrounded price 122.47 would be left. The repair must reach
// this figure from the lines, whatever the spoiled card says.
TEST_F(StockChecksTest, TheRepairRestoresACorruptedCardFromItsLines) {
  // Receipts 10 worth 100.00 and 5 worth 67.00, an issue of 4: card 11 / 122.48.
  AddCard();
  StoreDocument(1, 1, 10, 100.00);
  StoreDocument(2, 1, 5, 67.00);
  StoreDocument(3, 2, 4, 0);
  ChangeCard("A1", [](TStockItem& r) {
    r.AKTUHODNOT = 999.0;
    r.AKTUMNOZS = 3.0;
    r.CHYBAAKTU = 1;
  });
  // Leaves only the card replay switched on, so the restored card is the work of that pass.
  shell::InstallationRecord().InsTestPohZas = 0;
  shell::InstallationRecord().InsTestPorZas = 0;
  RepairStockFiles(false);
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUHODNOT), 122.48, 1e-6);
  EXPECT_DOUBLE_EQ(double(card.AKTUMNOZS), 11);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 3);
  EXPECT_EQ(card.CHYBAAKTU, 0);
  // A second check finds nothing.
  protocol.clear();
  warnings.clear();
  CheckStockFiles();
  // The member viewed is not cleared after the repair and may still hold a name from it. An empty
  // protocol is therefore accepted as proof that the second check had nothing to show.
  EXPECT_TRUE(viewed.empty() || protocol.empty()) << protocol;
}

// ---- Update-order repair --------------------------------------------------------------

TEST_F(StockChecksTest, TheUpdateOrderFollowsTheDateWithReceiptsFirstAndLeavesAnUnreplayableCard) {
  // Card A1 (opening 10): an issue of document 5 and a receipt of document 7 on one date.
  AddItem("A1", 10, 5);
  // The issue is stored first and so has update order 1, the receipt has 2. On an equal date the
  // receipt must come first, so the two change places and the card still ends at 10 + 3 - 4 = 9.
  StoreDocument(5, 2, 4, 0, "A1", 157100);
  StoreDocument(7, 1, 3, 18.00, "A1", 157100);
  // Card B1: a receipt dated after the issue it covers cannot go by date.
  AddItem("B1");
  // B1 opens with nothing. In stored order it goes 5 and then 0; by date the issue would come
  // first and take it to -5, so the card is counted as not repairable.
  StoreDocument(8, 1, 5, 50.00, "B1", 157200);
  StoreDocument(9, 2, 5, 0, "B1", 157150);
  const TStockMovementLine bReceipt = ReadLine(8, 1);
  // Answers yes to the question whether the reordering should be carried out; the counts it shows
  // are read back from the asked question below.
  ScriptAnswers({true});
  OpenCheckProtocol("x");
  bool errors = false;
  const TReorderResult r = ReorderStockCards("x", errors);
  CloseCheckProtocol("x", errors);
  EXPECT_FALSE(r.Refused) << (warnings.empty() ? "" : warnings.back());
  // The errors flag is set although A1 was repaired, since findings were made.
  EXPECT_TRUE(errors);
  EXPECT_EQ(r.Repairable, 1);
  EXPECT_EQ(r.NotRepairable, 1);
  EXPECT_TRUE(r.Applied);
  ASSERT_FALSE(AskedQuestions().empty());
  const std::string question = PlainMessageText(AskedQuestions().back());
  EXPECT_NE(question.find("Možno opravit [1] záznamů."), std::string::npos) << question;
  EXPECT_NE(question.find("Nelze opravit [1] záznamů."), std::string::npos) << question;
  EXPECT_TRUE(ProtocolHas("Kartu nelze přesunout - zůstatek :    -5.000000")) << protocol;
  EXPECT_EQ(int32_t{ReadLine(7, 1).PORADIAKT}, 1);
  EXPECT_EQ(int32_t{ReadLine(5, 1).PORADIAKT}, 2);
  EXPECT_DOUBLE_EQ(double(Card("A1").AKTUMNOZS), 9);
  // Card B1 keeps its lines and state.
  const TStockMovementLine after = ReadLine(8, 1);
  // One card that cannot be replayed must not stop the others, nor be left half changed, so its
  // receipt is compared as a full record and its issue keeps order 2.
  EXPECT_TRUE(recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&bReceipt),
                                         reinterpret_cast<const uint8_t*>(&after), sizeof after));
  EXPECT_EQ(int32_t{ReadLine(9, 1).PORADIAKT}, 2);
}

// The key is text whose plain comparison gives the order: date first, then movement type, then the
// line key. So document 7 as a receipt precedes document 5 as an issue on the same day, and
// document 3 comes last because it is a day later.
TEST_F(StockChecksTest, TheReorderKeyOrdersByDateTypeAndLine) {
  const std::string a = BuildReorderKey(LineOf(7, 1, 1, 1, 1, "A1", 157100));
  const std::string b = BuildReorderKey(LineOf(5, 1, 2, 1, 1, "A1", 157100));
  const std::string c = BuildReorderKey(LineOf(5, 2, 2, 1, 1, "A1", 157100));
  const std::string d = BuildReorderKey(LineOf(3, 1, 1, 1, 1, "A1", 157101));
  // A fixed length matters, as keys of different lengths would compare fields at different places.
  EXPECT_EQ(a.size(), 33u);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
}

// ---- Renumbering ------------------------------------------------------------------------

TEST_F(StockChecksTest, RenumberingClosesTheGapsAndKeepsTheFormerNumbers) {
  AddCard();
  for (int d : {5, 9, 12}) AddHeader(d, 2);
  for (int d : {5, 9, 12})
    for (int j : {1, 2}) AddRaw(LineOf(d, j, 1, 1, 10));
  // Document 12 is a transfer whose counterpart is document 40.
  {
    // Document 40 has no header among those renumbered, so the reference to it must come through
    // unchanged.
    ChangeHeader(12, [&](TStockMovementHeader& h) { h.DOKLADPREV = Doc(40); });
  }
  // Numbers are given out from 5 in the old number order: 5 stays 5, 9 becomes 6 and 12 becomes 7.
  // Each former number is kept in EV_DOKLAD. With true as the second argument the order would be
  // by date.
  ASSERT_TRUE(RenumberMovementDocuments(Doc(5), false));
  TStockMovementHeader h{};
  ASSERT_TRUE(ReadHeader(6, h));
  EXPECT_EQ(h.EV_DOKLAD.str(), Doc(9));
  ASSERT_TRUE(ReadHeader(7, h));
  EXPECT_EQ(h.EV_DOKLAD.str(), Doc(12));
  EXPECT_EQ(h.DOKLADPREV.str(), Doc(40));
  EXPECT_FALSE(ReadHeader(9, h));
  EXPECT_FALSE(ReadHeader(12, h));
  for (int d : {5, 6, 7})
    for (int j : {1, 2}) EXPECT_TRUE(HasLine(d, j)) << d << "/" << j;
  EXPECT_FALSE(HasLine(9, 1));
  // Three documents of two lines make six keys before and after. More would mean that old keys
  // stayed behind, fewer that lines were lost on the way.
  EXPECT_EQ(recfile::KeyCount(Lines(), 1), 6);
  // No scratch entry stays in index 9: every document is processed.
  EXPECT_EQ(recfile::KeyCount(Headers(), 9), 0);
}

// Document 12 is dated two days before document 7, so it gets number 1 and document 7 gets number
// 2, the reverse of their old numbers. The lines carry the same dates question only through their
// headers, which decide the order.
TEST_F(StockChecksTest, RenumberingByDatePutsTheEarlierDocumentFirst) {
  AddHeader(12, 1, 1, 157003);  // 3 March
  AddHeader(7, 1, 1, 157005);   // 5 March
  AddRaw(LineOf(12, 1, 1, 1, 10));
  AddRaw(LineOf(7, 1, 1, 1, 10));
  ASSERT_TRUE(RenumberMovementDocuments(Doc(1), true));
  TStockMovementHeader h{};
  ASSERT_TRUE(ReadHeader(1, h));
  EXPECT_EQ(h.EV_DOKLAD.str(), Doc(12));
  ASSERT_TRUE(ReadHeader(2, h));
  EXPECT_EQ(h.EV_DOKLAD.str(), Doc(7));
}

// The places offered are 999999 minus the first number: 1 for 999998 and 2 for 999997. Three
// documents do not fit into either, so the renumbering must end with a single warning before any
// header is changed.
TEST_F(StockChecksTest, AFirstNumberWithoutRoomForEveryDocumentIsRefused) {
  for (int d : {5, 9, 12}) AddHeader(d, 0);
  const struct {
    const char* first;
    const char* places;
  } cases[] = {{"999998", "[1] dokladů."}, {"999997", "[2] dokladů."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    warnings.clear();
    // Replaces the dialog: it enters the first number of the case, leaves the order switch alone
    // and returns true as if confirmed.
    StockRebuildHooks().RenumberDialog.Set([&](std::string& first, bool&) {
      first = c.first;
      return true;
    });
    RenumberStockDocuments();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("V souboru je celkem [3] dokladů."), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.places), std::string::npos) << warnings[0];
    TStockMovementHeader h{};
    EXPECT_TRUE(ReadHeader(12, h));
  }
}

// ---- Next year and VAT --------------------------------------------------------------------

TEST_F(StockChecksTest, TheNextYearReceivesEveryItemWithThisYearsStateAsItsOpening) {
  AddCard();
  StoreDocument(1, 1, 10, 100.00);
  StoreDocument(2, 2, 4, 0);
  // The year change is started with this year's files closed, and the test opens the files of
  // either year again afterwards to look at them.
  CloseFiles();
  ScriptAnswers({true});
  OpeningBalanceNextYear();
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
  // The one scripted answer was used up, and the list of questions below shows that no second one
  // was asked.
  EXPECT_EQ(PendingAnswers(), 0u);
  EXPECT_EQ(AskedQuestions().size(), 1u);  // no question of an existing file
  {
    // Within this block file names refer to January 2025. The file must be closed before the block
    // ends, when the former period returns.
    shell::TPeriodScope next("01-25");
    OpenStockItemFile();
    const TStockItem card = Card();
    // This year ends with 10 - 4 = 6 pieces worth 60.00. These become the opening and the current
    // state of the new year, with no updates counted yet.
    EXPECT_DOUBLE_EQ(double(card.POCMNOZS), 6);
    EXPECT_DOUBLE_EQ(double(card.POCHODNOTA), 60.00);
    EXPECT_DOUBLE_EQ(double(card.POCCENA), 10.00);
    EXPECT_DOUBLE_EQ(double(card.AKTUMNOZS), 6);
    EXPECT_DOUBLE_EQ(double(card.AKTUHODNOT), 60.00);
    EXPECT_EQ(int32_t{card.POCETDOKL}, 0);
    CloseStockItemFile();
  }
  OpenFiles();
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 2);  // this year is not touched
}

// The new year already has its own data. Its opening state is replaced, its movements are replayed
// on top, and what this year does not decide, such as the item name, must survive.
TEST_F(StockChecksTest, AnExistingNextYearKeepsItsItemsDataAndReplaysItsMovements) {
  AddCard();
  StoreDocument(1, 1, 10, 100.00);
  StoreDocument(2, 2, 4, 0);  // 6 pieces worth 60.00 at the year's end
  CloseFiles();
  {
    // The next year has the item under another name, a receipt of 2 pieces
    // worth 20.00 on it, and an item of its own.
    shell::TPeriodScope next("01-25");
    OpenFiles();
    AddCard();
    ChangeCard("A1", [](TStockItem& r) { r.NAZEVPOL = "Dalsi rok"; });
    AddItem("N1", 3, 4);
    StoreDocument(1, 1, 2, 20.00);
    CloseFiles();
  }
  // The answers are used in the order of the questions, so their sequence is part of the test. The
  // last one keeps items that only the next year knows.
  ScriptAnswers({true, true, false});  // create, go on over the existing file, no zeroing
  OpeningBalanceNextYear();
  EXPECT_EQ(PendingAnswers(), 0u);
  ASSERT_EQ(AskedQuestions().size(), 3u);
  const std::string existing = PlainMessageText(AskedQuestions()[1]);
  EXPECT_NE(existing.find("Soubor stavu zásob za rok [2025] už existuje."), std::string::npos) << existing;
  // The two records are A1 and N1, and the single document is the receipt stored above. This pins
  // down that the counts are those of the next year's files.
  EXPECT_NE(existing.find("Obsahuje celkem [2] záznamů."), std::string::npos) << existing;
  EXPECT_NE(existing.find("V souboru pohybů je [1] dokladů."), std::string::npos) << existing;
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
  shell::TPeriodScope next("01-25");
  OpenFiles();
  const TStockItem card = Card();
  EXPECT_EQ(card.NAZEVPOL.str(), "Dalsi rok");
  // The opening is now 6 pieces worth 60.00; replaying the receipt of 2 worth 20.00 gives 8 worth
  // 80.00 and one counted update.
  EXPECT_DOUBLE_EQ(double(card.POCMNOZS), 6);
  EXPECT_NEAR(double(card.POCHODNOTA), 60.00, 1e-6);
  EXPECT_DOUBLE_EQ(double(card.AKTUMNOZS), 8);
  EXPECT_NEAR(double(card.AKTUHODNOT), 80.00, 1e-6);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 1);
  // The item of the next year alone keeps its state (no zeroing).
  EXPECT_DOUBLE_EQ(double(Card("N1").AKTUMNOZS), 3);
}

// Both rate fields of an item are compared, and only an exact 22 is replaced. A rate of 21.9 stays
// although it is close.
TEST_F(StockChecksTest, TheVatChangeReplacesOnlyTheExactRate) {
  const struct {
    const char* item;
    double rate1, rate2, expect1, expect2;
  } cases[] = {
      {"V1", 22, 0, 21, 0},
      {"V2", 21.9, 22, 21.9, 21},
      {"V3", 22, 22, 21, 21},
      {"V4", 15, 15, 15, 15},
  };
  for (const auto& c : cases) {
    AddItem(c.item);
    ChangeCard(c.item, [&](TStockItem& r) {
      r.SAZBADPH = c.rate1;
      r.SAZBA2DPH = c.rate2;
    });
  }
  // The result counts items and not fields: V1, V2 and V3 make 3, although V3 has both of its
  // rates replaced.
  EXPECT_EQ(ReplaceStockItemVatRate(Items(), 22, 21), 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const TStockItem r = Card(c.item);
    // The record keeps a rate in the shorter TReal48 format, where 21.9 is not the same number as
    // the double. The expected value takes the same way through that format, so the comparison can
    // be exact.
    EXPECT_DOUBLE_EQ(double(r.SAZBADPH), double(TReal48(c.expect1)));
    EXPECT_DOUBLE_EQ(double(r.SAZBA2DPH), double(TReal48(c.expect2)));
  }
  // The price list's question takes the same dialog, preset 22 and 19.
  double seenOld = 0, seenNew = 0;
  // Records the rates that the dialog is opened with, then changes only the new one. The old rate
  // must therefore come back as preset, 22, and the new one as 21.
  StockYearHooks().VatRateDialog.Set([&](TStockVatRates& r) {
    seenOld = r.Old;
    seenNew = r.New;
    r.New = 21;
    return true;
  });
  double oldRate = 0, newRate = 0;
  EXPECT_TRUE(AskStockVatRateChange(oldRate, newRate));
  EXPECT_EQ(seenOld, 22);
  EXPECT_EQ(seenNew, 19);
  EXPECT_EQ(oldRate, 22);
  EXPECT_EQ(newRate, 21);
}

// ---- Batch repair of line dates -------------------------------------------------------------

TEST_F(StockChecksTest, LineDatesAndKindsFollowTheirHeader) {
  AddCard();
  AddHeader(1, 1);
  TStockMovementLine l = LineOf(1, 1, 1, 1, 10);
  // Date and kind both differ from the header, which has 157001 and kind 10. The repair takes both
  // from the header.
  l.DATPOHYB = 157500;
  l.CISDRPOH = "11";
  AddRaw(l);
  std::vector<std::string> log;
  auto sink = [&](std::string_view t) { log.push_back(KamenickyToUtf8(t)); };
  RepairMovementLineDates(sink);
  const TStockMovementLine after = ReadLine(1, 1);
  EXPECT_EQ(after.DATPOHYB, 157001);
  EXPECT_EQ(after.CISDRPOH.str(), "10");
  int headings = 0;
  // Counts the entries that begin with the heading. Two are expected, one for the date and one for
  // the kind, though both belong to the same line.
  for (const std::string& s : log) headings += s.find("Doklad pohybu zásob [     1] - provedena oprava :") == 0;
  EXPECT_EQ(headings, 2);
  log.clear();
  // A second run on the repaired data must find nothing to do and say so in a single message.
  RepairMovementLineDates(sink);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "=== Řádky pohybu zásob jsou OK, bez oprav ===");
}

// ---- Transfer pairs -----------------------------------------------------------------------

class TransferPairTest : public StockChecksTest {
 protected:
  // The comparison needs the list of movement kinds, so it is opened and filled with the two kinds
  // that AddHeader uses: 10 as a receipt and 50 as an issue.
  void SetUp() override {
    StockChecksTest::SetUp();
    codelists::OpenMovementKinds();
    for (const char* kind : {"10", "50"}) {
      codelists::TMovementKindRecord k{};
      k.CisDrPoh = kind;
      k.TypPohybu = kind[0] == '1' ? 1 : 2;
      codelists::NormalizeMovementKindRecord(k);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<uint8_t*>(&k)));
    }
    // Turns on the single comparisons of a transfer pair. A comparison left off could not report
    // its difference, and a test expecting no entry would pass for the wrong reason.
    for (const char* key : {"TestMnozstvi", "TestCena", "TestHodnota", "TestSklPol", "TestSklad", "TestDokladPrevod",
                            "TestPohyb", "TestPuvod", "TestObdobi"})
      Set(key, "1");
    Set("TestTolerance", "0.01");
  }
  void TearDown() override {
    codelists::CloseMovementKinds();
    StockChecksTest::TearDown();
  }
  static void Set(std::string_view key, std::string_view value) {
    shell::GlobalSettings().Values["Zasoby_Test/" + std::string(key)] = std::string(value);
  }
  // Document 20 issues one piece of A1 at 10.00 to B1 of store 2; document
  // 21 is its counterpart with the price and type given.
  void AddPair(double counterpartPrice, uint8_t counterpartType) {
    for (int d : {20, 21}) {
      AddHeader(d, 1, d == 20 ? 2 : 1);
      // The two headers point at each other through DOKLADPREV, 20 to 21 and 21 to 20, which makes
      // them a pair.
      ChangeHeader(d, [&](TStockMovementHeader& h) { h.DOKLADPREV = Doc(d == 20 ? 21 : 20); });
    }
    TStockMovementLine source = LineOf(20, 1, 2, 1, 10.00);
    source.CENA = 10.0;
    // The source line names the store and item it goes to. The target line below must have the
    // same two as its own SKLAD and SKLPOL, or other differences than price and type would be
    // reported.
    source.NSKLAD = "2";
    source.NSKLPOL = "B1";
    NormalizeMovementLine(source);
    AddRaw(source);
    TStockMovementLine target = LineOf(21, 1, counterpartType, 1, 10.00, "B1");
    target.SKLAD = "2";
    target.CENA = counterpartPrice;
    NormalizeMovementLine(target);
    AddRaw(target);
  }
  std::string Check() {
    protocol.clear();
    TStockMovementHeader cpHeader{}, header{};
    TStockMovementLine cpLine{};
    TTransferStatistics stats{};
    bool errors = false;
    OpenCheckProtocol("x");
    CheckTransferPair(true, errors, stats, cpHeader, header, cpLine, ReadLine(20, 1));
    // Closed with true whatever was found, so an empty result in the text means no entry rather
    // than a protocol that was not shown.
    CloseCheckProtocol("x", true);
    return protocol;
  }
};

TEST_F(TransferPairTest, PriceToleranceAndMovementTypeOfTheCounterpart) {
  const struct {
    const char* tolerance;
    double price;
    uint8_t type;
    const char* difference;  // nullptr: no (07)
  } cases[] = {
      {"1.0", 9.50, 1, nullptr},
      {"0.1", 9.50, 1, "Rozdíl v {B} ceně, "},
      {"1.0", 10.00, 2, "Rozdíl v {G} typu pobybu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tolerance) + " " + std::to_string(c.type));
    CloseFiles();
    for (uint8_t code : {kMovementLineFileCode, kMovementHeaderFileCode, kStockItemFileCode})
      recfile::EraseRecordFileSet(shell::GetFileName(code));
    OpenFiles();
    Set("TestToleranceCeny", c.tolerance);
    AddPair(c.price, c.type);
    const std::string text = Check();
    if (c.difference == nullptr) {
      EXPECT_EQ(text.find("(07)"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find("[!] Chyba : (07) - rozdíl v řádku dokladu převodu."), std::string::npos) << text;
      EXPECT_NE(text.find(c.difference), std::string::npos) << text;
    }
  }
}

// ---- Closing marks ---------------------------------------------------------------------------

TEST_F(StockChecksTest, ClosingAndExportMarksOfTheHeaders) {
  AddHeader(1, 0);
  AddHeader(2, 0);
  {
    // Period 05-24 lies just outside the range 03-24 to 04-24 set below, so only document 1 may
    // get the closing date.
    ChangeHeader(2, [&](TStockMovementHeader& h) { h.OBDOBI = "05-24"; });
  }
  closing::TClosingMarksWork w;
  w.Date = 157100;
  w.First = common::PeriodNumber("03-24");
  w.Last = common::PeriodNumber("04-24");
  MarkStockMovementHeaders(w);
  EXPECT_EQ(w.Changed, 1);
  TStockMovementHeader h{};
  ASSERT_TRUE(ReadHeader(1, h));
  EXPECT_EQ(int32_t{h.DATUZA}, 157100);
  ASSERT_TRUE(ReadHeader(2, h));
  EXPECT_EQ(int32_t{h.DATUZA}, 0);
  // The export date: set on both, then cleared on both; each counts once.
  closing::TClosingMarksWork e;
  e.Date = 157200;
  SetStockMovementExportDates(e, true);
  EXPECT_EQ(e.Changed, 2);
  closing::TClosingMarksWork again;
  // A header that already has an export date keeps it. The later date is not written and the count
  // stays 0.
  again.Date = 157201;
  SetStockMovementExportDates(again, true);
  EXPECT_EQ(again.Changed, 0);
  // No date is needed for clearing; the false argument resets the field to 0, and only headers
  // that had a date are counted.
  closing::TClosingMarksWork clear;
  SetStockMovementExportDates(clear, false);
  EXPECT_EQ(clear.Changed, 2);
  ASSERT_TRUE(ReadHeader(1, h));
  EXPECT_EQ(int32_t{h.DATUMEXPOR}, 0);
}

// ---- Movements against trade documents -------------------------------------------------------

TEST_F(StockChecksTest, IssuedInvoicesAgainstTheirStockDocuments) {
  recfile::PRecordFile th = nullptr, tl = nullptr;
  trade::OpenTradeDocumentFiles(th, tl, shell::GetFileName(trade::kFileFakturyH),
                                shell::GetFileName(trade::kFileFakturyR));
  // Writes an invoice with one stock line. The line key is the invoice number with the suffix 1,
  // the same form that a stock line uses to refer to it.
  auto invoice = [&](int number, std::string_view period, bool stock, double quantity) {
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.OBDOBI = period;
    h.SKLADOVAFA = stock ? 1 : 0;
    h.POCRADK = 1;
    ASSERT_TRUE(recfile::AddRecordWithKeys(th, reinterpret_cast<uint8_t*>(&h)));
    invoices::TDocumentLine l{};
    l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), 1);
    l.MATERIAL = 1;
    l.FAKTMNOZ = quantity;
    ASSERT_TRUE(recfile::AddRecordWithKeys(tl, reinterpret_cast<uint8_t*>(&l)));
  };
  invoice(17, "03-24", true, 4.0005);  // its stock line holds 4.000
  invoice(18, "03-24", true, 1);       // no stock document
  invoice(19, "03-23", true, 1);       // last year: passed over
  invoice(20, "03-24", false, 1);      // no stock write-off: passed over
  trade::CloseTradeDocumentFiles(th, tl);
  AddCard();
  AddHeader(30, 1, 2);
  {
    ChangeHeader(30, [&](TStockMovementHeader& h) {
      h.TYP_EXTDOK = 1;
      // The invoice number must be aligned to 10 characters as in the invoice file; the bare text
      // 17 would not match.
      h.FAKTURA = common::RightAlignNumber("17", 10);
      NormalizeMovementHeader(h);
    });
  }
  TStockMovementLine l = LineOf(30, 1, 2, 4.000, 0);
  l.TYP_EXTDOK = 1;
  l.RAD_EXTDOK = common::MakeCodeWithSuffix(common::RightAlignNumber("17", 10), 1);
  NormalizeMovementLine(l);
  AddRaw(l);
  int32_t count = 0;
  OpenCheckProtocol("x");
  CheckDocumentKindMovements(1, count);
  CloseCheckProtocol("x", true);
  // One finding is the quantity of 17 and the other the missing document of 18; 19 and 20 must not
  // add to it.
  EXPECT_EQ(count, 2) << protocol;
  EXPECT_TRUE(ProtocolHas("Vystavené faktury : doklad [17] -  1. řádek - rozdíl v množství.")) << protocol;
  EXPECT_TRUE(ProtocolHas("Vystavené faktury : doklad [18] - chybí celý doklad v pohybu zásob.")) << protocol;
  EXPECT_FALSE(ProtocolHas("[19]")) << protocol;
  EXPECT_FALSE(ProtocolHas("[20]")) << protocol;
  trade::OpenTradeDocumentFiles(th, tl, shell::GetFileName(trade::kFileFakturyH),
                                shell::GetFileName(trade::kFileFakturyR));
  // The check also writes to the invoices: 17 gets the number of its stock document, while 18,
  // which has none, gets 999999.
  for (const auto& [number, expected] : {std::pair{17, "    30"}, std::pair{18, "999999"}}) {
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(th, reinterpret_cast<uint8_t*>(&h)));
    EXPECT_EQ(h.DOKLAD_ZAS.str(), expected) << number;
  }
  trade::CloseTradeDocumentFiles(th, tl);
}

// ---- Rebuilds while another station holds the files -----------------------------------------

class SharedStockChecksTest : public StockChecksTest {
 protected:
  // Makes the fixture open the files as shared, so that a second handle can stand for another
  // station.
  uint8_t NetworkKind() const override { return 2; }
};

// Both rebuilds must refuse while a second handle has the lines open, and must leave the documents
// as they are. Once it is closed, the same calls succeed.
TEST_F(SharedStockChecksTest, TheRebuildsRefuseToStartWhileAnotherStationHasAFileOpen) {
  AddCard();
  StoreDocument(5, 1, 3, 30.00);
  StoreDocument(9, 2, 1, 0);
  // Another station keeps the movement lines open.
  recfile::PRecordFile other = nullptr;
  InitMovementLineFile(other, shell::GetFileName(kMovementLineFileCode));
  ASSERT_TRUE(recfile::OpenRecordFile(other));
  bool errors = false;
  const TReorderResult r = ReorderStockCards("x", errors);
  EXPECT_TRUE(r.Refused);
  EXPECT_FALSE(r.Applied);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Soubor je již otevřen jinou stanicí."), std::string::npos) << warnings.back();
  warnings.clear();
  EXPECT_FALSE(RenumberMovementDocuments(Doc(1), false));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Soubor je již otevřen jinou stanicí."), std::string::npos) << warnings.back();
  // Closing releases the file for the rebuilds below; disposing then frees the handle, which
  // belongs to this test.
  recfile::CloseRecordFile(other);
  recfile::DisposeRecordFile(other);
  TStockMovementHeader h{};
  EXPECT_TRUE(ReadHeader(9, h));
  // Alone again, both run on shared files: the update order stays, the
  // numbers close up.
  errors = false;
  EXPECT_TRUE(ReorderStockCards("x", errors).Applied);
  EXPECT_FALSE(errors);
  // Documents 5 and 9 become 1 and 2. The line keeps its update order 2 under the new number, and
  // the card stays at 3 - 1 = 2 pieces.
  EXPECT_TRUE(RenumberMovementDocuments(Doc(1), false));
  EXPECT_TRUE(ReadHeader(2, h));
  EXPECT_EQ(h.EV_DOKLAD.str(), Doc(9));
  EXPECT_EQ(int32_t{ReadLine(2, 1).PORADIAKT}, 2);
  EXPECT_DOUBLE_EQ(double(Card().AKTUMNOZS), 2);
}

// Index 9 holds only headers whose ZPRACOVANO is 0, under an exclamation mark and the number.
// Rebuilding must drop the foreign entry and bring back the one for document 2, so exactly one key
// remains.
TEST_F(StockChecksTest, HeaderIndex9IsBuiltAgainFromTheHeaders) {
  AddHeader(1, 0);
  AddHeader(2, 0);
  {
    ChangeHeader(2, [&](TStockMovementHeader& h) { h.ZPRACOVANO = 0; });
  }
  ASSERT_TRUE(recfile::AddKeyEntry(Headers(), "scratch", 1, 9));
  RebuildHeaderIndex9(Headers());
  EXPECT_EQ(recfile::KeyCount(Headers(), 9), 1);
  int32_t n = 0;
  EXPECT_TRUE(recfile::FindKeyExact(Headers(), "!" + Doc(2), n, 9));
}

// ---- Batch repairs of partner data and country codes -------------------------------------------

TEST_F(StockChecksTest, HandEnteredReceiptsTakeTheSupplierOfTheirHeader) {
  AddCard(10, 100);
  for (int d : {1, 2}) {
    AddHeader(d, 1, d == 1 ? 1 : 2);
    ChangeHeader(d, [&](TStockMovementHeader& h) { h.PARTNER = "   777"; });
    // Both lines carry partner 111 while their headers say 777. Only the receipt may follow its
    // header, so one log entry is expected.
    TStockMovementLine l = LineOf(d, 1, d == 1 ? 1 : 2, 1, 10);
    l.CISPARTNER = "   111";
    AddRaw(l);
  }
  std::vector<std::string> log;
  RepairLineSupplierNumbers([&](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
  EXPECT_EQ(ReadLine(1, 1).CISPARTNER.str(), "   777");
  EXPECT_EQ(ReadLine(1, 1).TYPPARTNER, 1);
  EXPECT_EQ(ReadLine(2, 1).CISPARTNER.str(), "   111");  // an issue keeps its partner
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Oprava čísla dodavatele :    111 =>    777");
}

TEST_F(StockChecksTest, TheLetterCountryCodeFollowsTheNumericOne) {
  // Opening the empty country list raises a question. Answering no keeps the list empty, so that
  // 276 is the only number known to it.
  ScriptAnswers({false});  // no EU countries filled into the empty list
  partners::OpenCountryFile();
  {
    partners::TCountryRecord c{};
    c.Cislo = "276";
    c.Kod = "DE";
    partners::NormalizeCountryRecord(c);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CountryFile().File, reinterpret_cast<uint8_t*>(&c)));
  }
  const struct {
    const char* item;
    const char* number;
    const char* letters;
    const char* expected;
  } cases[] = {
      {"C1", "276", "CZ", "DE"},  // the home code: replaced
      {"C2", "276", "AT", "AT"},  // another country's code: kept
      {"C3", "000", "CZ", "CZ"},  // no numeric code: kept
      {"C4", "999", "CZ", "CZ"},  // unknown number: kept and logged
  };
  for (const auto& c : cases) {
    AddItem(c.item);
    ChangeCard(c.item, [&](TStockItem& r) {
      r.KOD_ZEME = c.number;
      r.KOD_ZEME_P = c.letters;
    });
  }
  std::vector<std::string> log;
  RepairStockItemCountryCodes([&](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
  partners::CloseCountryFile();
  for (const auto& c : cases) EXPECT_EQ(Card(c.item).KOD_ZEME_P.str(), c.expected) << c.item;
  // The log is checked by position: the second entry must be the one about the unknown number 999.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "[!] Chyba :  Kód země [999] není v číselníku zemí ...");
}

}  // namespace
}  // namespace orb::stock::test
