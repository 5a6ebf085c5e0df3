// The editor of trade documents: a new invoice entered with its lines and
// saved with F2 (the number series, the completeness of the lines, the
// taken number), a correction and a copy of a stored one.
#include <gtest/gtest.h>

#include <filesystem>
#include <array>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/dates.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "partners/screens/packaging.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/document_store.h"
#include "trade/core/editor_hooks.h"
#include "trade/core/screen_definition.h"
#include "trade/screens/document_editor.h"
#include "trade/screens/document_entry_screen.h"
#include "trade/screens/document_print_settings.h"
#include "trade/screens/document_setup.h"
#include "print/core/print_choice.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "trade_fixture.h"
#include "ui/lists/browse_loop.h"
#include "ui/tools/number_series.h"

namespace orb::trade {
namespace {

using namespace platform;
using invoices::TDocumentLine;

// Drives the editor through a headless console: a test queues its keys first, then calls the
// editor, which consumes them and returns, and the result is read back from the files. Keys left
// out or in excess therefore shift everything that follows them in the script.
class TDocumentEditorTest : public test::TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // The date and the period are fixed because they flow into the expected values: the due date,
    // the period "03-05" and the year 2005 of new documents.
    common::SetWorkingDate(test::D(1, 3, 2005));
    common::PeriodSettings.ucetniObdobi = "03-05";
    // The folder has to exist before the definition is written, since an output stream does not
    // create directories and would fail without a message.
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    // Header: number and customer; a line of text, quantity and price.
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary)
        << "Faktura\r\n[FORMULAR_H]\r\n"
           "Faktura @CISFA      Odberatel @CODBE\r\n"
           "[FORMULAR_R]\r\n"
           "@TEXTFA                             @MNOZS         @CENA\r\n";
    OpenPair();
    partners::OpenCustomerFile();
    partners::TCustomerRecord r{};
    r.CislOdbe = "1";
    r.NazOdbe1 = "Alfa s.r.o.";
    r.IcoOdber = "12345678";
    r.SuAuOdbe = "311000";
    // Fourteen days to pay turn the working date 1.3.2005 into the due date 15.3.2005 that the
    // first test expects.
    r.SmlSplat = 14.0;
    partners::NormalizeCustomerRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&r)));
    CurrentTradeModuleCode() = 0;
  }
  // The number series is opened on demand, so it is closed here only when a test got that far. The
  // store images and the VAT settings are shared state and are emptied so that the next test does
  // not start from them.
  void TearDown() override {
    if (ui::IsNumberSeriesOpen()) ui::CloseNumberSeriesFile();
    partners::CloseCustomerFile();
    TradeStoreImages() = {};
    invoices::ResetVatSettings();
    TTradeTest::TearDown();
  }
  // Walks the header file by key 1 and returns the headers in key order, so back() is the document
  // with the highest key, not necessarily the one written last. Records that cannot be read are
  // left out.
  std::vector<TTradeDocumentHeader> Stored() {
    std::vector<TTradeDocumentHeader> out;
    recfile::TRecordFile* f = CurrentTradeFiles().Header;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      TTradeDocumentHeader h{};
      if (recfile::ReadRecordAt(f, HeaderBytes(h), n)) out.push_back(h);
    }
    // The walk ends with a step that finds no further entry; the status is cleared so that this
    // normal end does not count against later calls.
    recfile::ResetEngineStatus();
    return out;
  }
  // Customer 1, then the lines typed: (text, quantity, price) each.
  THeadlessConsole& TypeLine(THeadlessConsole& k, const std::string& text, const std::string& quantity,
                             const std::string& price) {
    // Each Enter closes a field in the order of the screen definition, text, quantity, price, and
    // the last one leads on to the text of the next line. Returning the console lets the caller go
    // on with more keys.
    return k.Type(text).Key(kKeyEnter).Type(quantity).Key(kKeyEnter).Type(price).Key(kKeyEnter);
  }
  std::string LastWarning() const { return warnings.empty() ? std::string() : PlainMessageText(warnings.back()); }
  // Invoice `number` of customer 1 stored with its lines as the editor's
  // save stores it; its record number.
  int32_t StoreInvoice(const std::string& number, const std::vector<TDocumentLine>& lines) {
    // The module code and the new-document flag are set before the screen is prepared, and the
    // images and lines are filled after it. The save reads the shared images and the line buffer,
    // so no key has to be queued.
    TradeEntryState().ModuleCode = 0;
    TradeEntryState().NewDocument = true;
    EXPECT_TRUE(PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0)));
    // A reference, so the assignments below go straight into the image that the save writes. It
    // refers to the store images, which are still used for the lookup after the screen is freed.
    TTradeDocumentHeader& h = TradeStoreImages().Current;
    h = Invoice(number, 0, 0);
    h.OBDOBI = "03-05";
    h.ROK = 2005;
    h.DENODESL = h.DENPOVIN = test::D(1, 3, 2005);
    h.CISLODBE = "1";
    // The old image is emptied so that nothing from an earlier save in the same test is compared
    // with this document.
    TradeStoreImages().Old = TTradeDocumentHeader{};
    for (size_t i = 0; i < lines.size(); ++i) TradeDocumentLineBuffer().Lines[i] = lines[i];
    uint8_t exit = 38;
    EXPECT_TRUE(SaveDocumentFromEditor(*TradeEntryState().Screen, exit, true));
    FreeTradeDocumentScreen();
    int32_t record = 0;
    // The record is looked up again by key 1 from the header's own bytes, because callers need its
    // number to select the document for a correction.
    EXPECT_TRUE(recfile::FindRecordByKey(CurrentTradeFiles().Header, HeaderBytes(h), record, 1));
    return record;
  }
  static TDocumentLine Line(const char* text, const char* item, double quantity, double price) {
    TDocumentLine l{};
    l.TEXRADKU = text;
    l.CISLOPOL = item;
    l.FAKTMNOZ = quantity;
    // Both price fields get the same value and the amount is computed here, because a line put
    // into the buffer directly has not passed through the editor's fields: 2 at 99.90 gives
    // 199.80.
    l.JEDNCENA = l.UPRJCENA = price;
    l.KCS = quantity * price;
    return l;
  }
  std::vector<TDocumentLine> StoredLines(const TTradeDocumentHeader& h) {
    // The read gets a buffer of the largest allowed size, since it takes a bare pointer; the
    // vector is then cut to the line count in the header.
    std::vector<TDocumentLine> out(invoices::kMaxDocumentLines);
    ReadTradeDocumentLines(CurrentTradeFiles().Lines, h, out.data());
    out.resize(size_t(h.POCRADK));
    return out;
  }
  // Reads line n, counted from 1, of text block 1, whose length is kept in POCRADTX[0], and trims
  // the padding so that it can be compared with what was typed.
  std::string StoredText(const TTradeDocumentHeader& h, uint16_t n) {
    return common::TrimText(codelists::GetTextLine(CurrentTradeFiles().Header->TextLines, 1, h.CISLOFA.view(), n));
  }
};

TEST_F(TDocumentEditorTest, ANewInvoiceWithItsLinesIsStoredAndTheNextStartsOnTheFollowingNumber) {
  // The first Enter accepts the number proposed by the series, then customer 1 is entered. After
  // F2 the editor opens the next new document, and the Esc closes that one.
  THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
  TypeLine(k, "Servis", "2", "99.90");
  k.Key(KeyF(2)).Key(kKeyEsc);
  // The result is true although the editor is left with Esc, since a document was saved before it.
  // Without a save the same Esc gives false, as the test of the leaving keys shows.
  EXPECT_TRUE(TradeDocumentEditor(0, temNew));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].CISLOFA.str(), "         1");
  EXPECT_EQ(stored[0].POCRADK, 1);
  EXPECT_NEAR(double(stored[0].SUMATRZEB), 199.80, 0.001);
  EXPECT_EQ(int32_t(stored[0].DENSPLAT), test::D(15, 3, 2005));
  // The fresh header of the next document takes the next number.
  EXPECT_EQ(TradeStoreImages().Current.CISLOFA.str(), "         2");
}

// A saved invoice leaves its history when the kind's switches ask for it;
// a correction of a stock document stored without its write-off asks
// whether to write the goods off now.
TEST_F(TDocumentEditorTest, TheSaveWritesTheHistoryAndACorrectionOffersTheLateWriteOff) {
  shell::GlobalSettings().Historie[0] = "101";  // history on, new documents logged
  StoreInvoice("31", {Line("Servis", "", 1, 10)});
  int32_t entry = 0;
  EXPECT_TRUE(recfile::FindKeyExact(CurrentTradeFiles().Header->TextLines, "        31", entry, 2));
  shell::GlobalSettings().Historie[0] = "";
  EXPECT_FALSE(recfile::FindKeyExact(CurrentTradeFiles().Header->TextLines, "        32", entry, 2));
  // Clears the status of the lookup that found nothing, so that it does not reach the second half
  // of the test.
  recfile::ResetEngineStatus();

  // The offer depends on several conditions at once: this switch, the setting below, the kind of
  // document, a stock line and no earlier write-off. The test first meets them together, then
  // takes them away one by one.
  shell::InstallationRecord().VystavenouFakturou = 1;
  shell::GlobalSettings().Values["Zasoby_AutOdpis/DodatecnyOdpis"] = "1";
  // The line buffer has to be allocated before Lines is touched; it is freed again at the end, as
  // no screen does it here.
  AllocateTradeDocumentLines();
  TradeStoreImages().Current = Invoice("31", 0, 0);
  TradeStoreImages().Current.OBDOBI = "03-05";
  TDocumentLine goods = Line("Hrebiky", "", 2, 5);
  goods.MATERIAL = 1;
  TradeDocumentLineBuffer().Lines[0] = goods;
  // The reply that the fixture gives to the editor's questions.
  answer = true;
  EXPECT_TRUE(AskLateStockWriteOff(0, false));
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), ::testing::HasSubstr("Chcete odepsat skladové položky ze stavu zásob ?"));
  // Emptied so that the check further down proves that the refused cases did not even ask.
  questions.clear();
  EXPECT_FALSE(AskLateStockWriteOff(0, true));    // stored with its write-off
  EXPECT_FALSE(AskLateStockWriteOff(11, false));  // delivery notes do not write off here
  EXPECT_TRUE(questions.empty());
  TradeDocumentLineBuffer().Lines[0].MATERIAL = 0;
  EXPECT_FALSE(AskLateStockWriteOff(0, false));  // no stock line
  // The stock line is restored before the setting is turned off, so that the last refusal has the
  // setting as its single cause.
  TradeDocumentLineBuffer().Lines[0].MATERIAL = 1;
  shell::GlobalSettings().Values["Zasoby_AutOdpis/DodatecnyOdpis"] = "0";
  EXPECT_FALSE(AskLateStockWriteOff(0, false));  // late write-offs not offered
  FreeTradeDocumentLines();
}

// ---- completeness of the lines ----

TEST_F(TDocumentEditorTest, FaultyEmptyAndMissingLinesAtTheSave) {
  struct TLine {
    const char* text;
    double quantity, price;
  };
  struct TCase {
    const char* what;
    std::vector<TLine> lines;
    const char* warning;  // "" when the document is stored
    int storedLines;
  } cases[] = {
      {"a line without its price names the price",
       {{"Servis", 2, 99.90}, {"Prace", 3, 0}},
       "Chyba na řádku číslo : [2]",
       0},
      {"lines 1 and 3 with line 2 empty save", {{"Servis", 2, 99.90}, {"", 0, 0}, {"Prace", 3, 10}}, "", 2},
      {"no complete line", {}, "Doklad nemá vyplněn žádný řádek.", 0},
  };
  TradeEntryState().ModuleCode = 0;
  TradeEntryState().NewDocument = true;
  // Counts the documents stored so far over the cases, and with it picks the number: the first
  // case uses 10 and is refused, the second uses 10 again and is stored, the third uses 11.
  int stored = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    ASSERT_TRUE(PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0)));
    TTradeDocumentHeader& h = TradeStoreImages().Current;
    h = Invoice(std::to_string(10 + stored), 0, 0);
    TradeStoreImages().Old = TTradeDocumentHeader{};
    for (size_t i = 0; i < c.lines.size(); ++i) {
      TDocumentLine& l = TradeDocumentLineBuffer().Lines[i];
      l.TEXRADKU = c.lines[i].text;
      l.FAKTMNOZ = c.lines[i].quantity;
      l.JEDNCENA = c.lines[i].price;
      l.UPRJCENA = c.lines[i].price;
      l.KCS = c.lines[i].quantity * c.lines[i].price;
    }
    // Passed by reference, so it has to be a variable; each case starts again from the same value.
    uint8_t exit = 38;
    const bool saved = SaveDocumentFromEditor(*TradeEntryState().Screen, exit, true);
    // The screen is released before the outcome is checked, so that an ASSERT leaving the test
    // early does not leave it allocated.
    FreeTradeDocumentScreen();
    const auto now = Stored();
    if (*c.warning == 0) {
      EXPECT_TRUE(saved);
      ASSERT_EQ(now.size(), size_t(stored + 1));
      EXPECT_EQ(now.back().POCRADK, c.storedLines);
      ++stored;
      continue;
    }
    EXPECT_FALSE(saved);
    // A refused save must leave the file as it was, with the documents of the earlier cases and no
    // header of this one.
    EXPECT_EQ(now.size(), size_t(stored));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
    // Of the refused cases, the one with two lines is the one with a missing price, so the warning
    // has to name that field; the case without lines has no field to name.
    if (c.lines.size() == 2) {
      EXPECT_NE(warnings.front().find("cena za jednotku"), std::string::npos) << warnings.front();
    }
  }
}

// ---- set-up of a new document, a copy, a correction ----

TEST_F(TDocumentEditorTest, TheSeriesGivesTheNumberAndTheDaysSupplyDate) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  TTradeDocumentHeader first{};
  first.DENODESL = test::D(1, 3, 2005);
  // Fills the header from the defaults and the series; the document is not stored by this call,
  // which is why the test adds it itself.
  InitTradeDocumentHeader(f, 0, first);
  EXPECT_EQ(first.CISLOFA.str(), "         1");
  // The first invoice of the day, supplied on 28.02.
  first.DENPOVIN = test::D(28, 2, 2005);
  NormalizeTradeDocumentHeader(first);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(first)));
  // Called after the add, it keeps the supply date of the stored document. The second header then
  // gets 28.2. although its own issue date is 1.3.
  RememberDocumentDefaults(f, 0, first, true);
  TTradeDocumentHeader second{};
  second.DENODESL = test::D(1, 3, 2005);
  InitTradeDocumentHeader(f, 0, second);
  EXPECT_EQ(second.CISLOFA.str(), "         2");
  EXPECT_EQ(int32_t(second.DENPOVIN), test::D(28, 2, 2005));
  // The next day the supply date is the new document's own.
  common::SetWorkingDate(test::D(2, 3, 2005));
  TTradeDocumentHeader third{};
  InitTradeDocumentHeader(f, 0, third);
  EXPECT_EQ(int32_t(third.DENPOVIN), 0);
  // A number already taken (2, stored past the series) moves on to the
  // next free one.
  TTradeDocumentHeader taken = Invoice("2", 10, 0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(taken)));
  TTradeDocumentHeader fourth{};
  InitTradeDocumentHeader(f, 0, fourth);
  EXPECT_EQ(fourth.CISLOFA.str(), "         3");
}

TEST_F(TDocumentEditorTest, ACopyOfAPaidInvoiceStartsUnpaidInTheCurrentPeriod) {
  // The payment date, the settlement fields and the print date are filled on purpose, so that the
  // zeros expected below prove that the copy cleared them.
  TTradeDocumentHeader h = Invoice("7", 121.0, 121.0);
  h.DATUHRAD = test::D(10, 3, 2024);
  h.LIKVI143 = 1;
  h.DENTISKU = test::D(2, 3, 2024);
  h.CISUZ143 = 3;
  NewTradeDocumentFromSource(h, "8", test::D(1, 3, 2005), test::D(15, 3, 2005));
  EXPECT_EQ(h.CISLOFA.str(), "         8");
  // The period and the year follow the current settings of SetUp, while the due date is the one
  // handed over as the last argument.
  EXPECT_EQ(h.OBDOBI.str(), "03-05");
  EXPECT_EQ(int(h.ROK), 2005);
  EXPECT_EQ(double(h.UHRADKCS), 0.0);
  EXPECT_EQ(int32_t(h.DATUHRAD), 0);
  EXPECT_EQ(h.LIKVI143, 0);
  EXPECT_EQ(h.CISUZ143, 0);
  EXPECT_EQ(int32_t(h.DENTISKU), 0);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(15, 3, 2005));
  EXPECT_EQ(h.STORNOFA.str(), "0");
}

TEST_F(TDocumentEditorTest, OldDocumentsAndTooManyLinesAreNotEdited) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  TTradeDocumentHeader old = Invoice("1", 100, 0);
  // The year alone decides here; the document is otherwise an ordinary one and is really stored,
  // so that the editor can open it.
  old.ROK = 1992;
  old.OBDOBI = "12-92";
  NormalizeTradeDocumentHeader(old);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(old)));
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindRecordByKey(f, HeaderBytes(old), number, 1));
  // The editor takes the document to correct from the file's current record, so it has to be set
  // before the call. No keys are queued, because the refusal comes before the first input.
  f->CurrentRecord = number;
  EXPECT_FALSE(TradeDocumentEditor(0, temEdit));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Faktura obsahuje staré DPH, rok 1992!");
  // A header claiming 120 lines: refused with the document named.
  AllocateTradeDocumentLines();
  TTradeDocumentHeader big = Invoice("5", 100, 0);
  // The count in the header is enough for the refusal; no lines are stored for this document.
  // Loading them would exceed the line buffer.
  big.POCRADK = 120;
  EXPECT_FALSE(LoadTradeDocumentLines(CurrentTradeFiles().Lines, big));
  // The warnings add up over the test, so the second one stands at index 1.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("Překročení max. počtu řádků"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("Doklad  : 120"), std::string::npos) << warnings[1];
  FreeTradeDocumentLines();
}

// ---- print settings ----

class TPrintSettingsTest : public TDocumentEditorTest {
 protected:
  // Reads in binary mode, so that the CR LF line ends are compared as they are. A file that does
  // not exist gives an empty text.
  std::string Ini() {
    std::ifstream in(dir / "F_TISK_A.INI", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The expected section of one station, in the order in which the keys are written. The output,
  // form and title are fixed to the values set up by the first test; the name and the copies vary.
  static std::string Section(const std::string& name, const std::string& copies) {
    return "[" + name + "]\r\nTypTisku=1\r\nPocetVytisku=" + copies +
           "\r\nVystupTisku=2\r\nFrmTisku=PRN-FAKT.F01\r\nPopTisku=Faktura - volitelny\r\nUkazTisk=1\r\n"
           "UkazZnovu_PV=1\r\n";
  }
};

TEST_F(TPrintSettingsTest, TheSettingsOfEachStationInTheirOwnSection) {
  // The first line of the form is its title and comes back as PopTisku in the settings.
  std::ofstream(shell::NativePath(shell::GetFormsFolder() + "PRN-FAKT.F01"), std::ios::binary)
      << "Faktura - volitelny\r\n@FORMULAR\r\n";
  // With no settings file yet, the defaults come from here: output 2 becomes VystupTisku=2 and 3
  // copies become PocetVytisku=3.
  shell::InstallationRecord().VystupSestavy = 2;
  print::PrintCopies() = 3;
  double received = 0;
  // The station number ends up as the two-digit suffix of the section name, 5 as ".05".
  shell::StartOptions().StationNumber = 5;
  Keys().Key(kKeyEnter);  // "Tisk"
  ASSERT_TRUE(SaveAndPrintDialog(false, "PRN-FAKT", 0, received));
  std::string digits;
  const char* rows[5] = {
      "▄▄▄▄   ▄  ▄▄▄▄ ▄▄▄▄ ▄    ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄               #",
      "█  █  ▄█  ▀  █    █ █    █    █       █ █  █ █  █               #",
      "█  █   █  ▄▄▄█  ▄▄█ █ ▄  ▀▀▀█ █▀▀█   █  █▄▄█ █▄▄█  ▄▄▄          #",
      "█  █   █  █       █ ▀▀█▀ ▄  █ █  █  █   █  █ ▄  █               #",
      "▀▀▀▀  ▀▀▀ ▀▀▀▀ ▀▀▀▀   ▀  ▀▀▀▀ ▀▀▀▀  ▀   ▀▀▀▀ ▀▀▀▀         ▀    █#",
  };
  // The missing rows are written with their defaults.
  for (int i = 0; i < 5; ++i) digits += "Z" + std::to_string(i + 1) + "=" + Utf8ToKamenicky(rows[i]) + "\r\n";
  // The digits follow as a section of their own, without a station number, after an empty line.
  // The comparison is of the whole file, so the order and the line ends count too.
  const std::string fives = Section("Tisk-PRN#FAKT.05", "3") + "\r\n[VelkeZnaky]\r\n" + digits;
  EXPECT_EQ(Ini(), fives);
  // Station 06: its own section; a cancelled dialog writes nothing.
  shell::StartOptions().StationNumber = 6;
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(SaveAndPrintDialog(false, "PRN_FAKT", 0, received));
  const std::string afterCancel = Ini();
  EXPECT_NE(afterCancel.find("[Tisk-PRN#FAKT.06]"), std::string::npos);  // the defaults read
  // The beginning of the former file is still in its place, so the new section was added without
  // moving that of station 05.
  EXPECT_EQ(afterCancel.find(fives.substr(0, 40)), 0u);
  Keys().Key(kKeyEnter);
  // The "-" of the optional form and the "_" of the standard one both become "#" in the section
  // name. PRN-FAKT and PRN_FAKT thus share one section, and FrmTisku tells which form was used
  // last.
  ASSERT_TRUE(SaveAndPrintDialog(false, "PRN_FAKT", 0, received));
  // The standard form of the kind shares the section of its optional form.
  EXPECT_NE(Ini().find("[Tisk-PRN#FAKT.06]\r\nTypTisku=1\r\nPocetVytisku=3\r\nVystupTisku=2\r\n"
                       "FrmTisku=PRN_FAKT.F01\r\n"),
            std::string::npos)
      << Ini();
  EXPECT_NE(Ini().find(Section("Tisk-PRN#FAKT.05", "3")), std::string::npos);
  // Out of range: 100 copies read as 1, output 7 as 1, type 5 as 1.
  std::ofstream(dir / "F_TISK_A.INI", std::ios::binary)
      << "[Tisk-PRN#FAKT.06]\r\nTypTisku=5\r\nPocetVytisku=100\r\nVystupTisku=7\r\n";
  // The file was overwritten with the one section of station 06, which is still the current
  // station, so these faulty values are the ones read.
  TDocumentPrintSettings p;
  p.FormBase = "PRN-FAKT";
  LoadDocumentPrintSettings(p);
  EXPECT_EQ(p.Copies, 1);
  EXPECT_EQ(p.Output, 1);
  EXPECT_EQ(p.PrintType, 1);
  // The start options outlive the test, so the station number is put back for the tests after it.
  shell::StartOptions().StationNumber = 0;
}

TEST_F(TPrintSettingsTest, ACashSaleIsNotLeftWithLessReceivedThanItsTotal) {
  double received = 0;
  // 300.00 on 374.49: Enter beeps and stays (the type-ahead is dropped up
  // to the user's pause), Esc leaves.
  Keys().Type("300").Key(kKeyEnter).Key(kKeyTab).Pause(1).Key(kKeyEnter).Pause(1).Key(kKeyEsc);
  EXPECT_FALSE(SaveAndPrintDialog(true, "PRN-PROD", 374.49, received));
  // A dialog left with Esc does not hand over the amount typed: received keeps its zero although
  // 300 was entered.
  EXPECT_EQ(received, 0.0);
  // 400.00: the change is 25.51 and the dialog is confirmed.
  Keys().Type("400").Key(kKeyEnter).Key(kKeyEnter);
  // The first Enter closes the amount field, which now covers the total, and the second confirms
  // the dialog.
  ASSERT_TRUE(SaveAndPrintDialog(true, "PRN-PROD", 374.49, received));
  EXPECT_NEAR(received, 400.0, 0.001);
  // The change in big digits: "25,51" is wider than 56 columns, so its
  // first blanks are dropped; each row ends with the glyph of "1" (columns
  // 6 to 9 of the font's row) and a blank.
  const auto lines = BigAmountLines(400.0 - 374.49, DocumentPrintSettings().BigDigits);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 57u);
  // The row is cut before it is converted, because in the code page one character is one byte.
  // From 57 columns, substr(51) leaves the last six; in UTF-8 the same index could fall inside a
  // block character.
  EXPECT_EQ(KamenickyToUtf8(lines[0].substr(51)), "   ▄  ");
  EXPECT_EQ(KamenickyToUtf8(lines[2].substr(51)), "   █  ");
  EXPECT_EQ(KamenickyToUtf8(lines[4].substr(51)), "  ▀▀▀ ");
}

TEST_F(TDocumentEditorTest, F6OnAHeaderFieldEditsTheIntrastatDataOfTheDocument) {
  int calls = 0;
  // The hook stands in for the Intrastat dialog and counts its calls. It captures a local variable
  // by reference, so it has to be reset before the test ends.
  IntrastatDocumentHook.Set([&calls](TTradeDocumentHeader& h) {
    ++calls;
    EXPECT_EQ(h.CISLOFA.str(), "         1");
  });
  // F6 on the number (a header field), then on the text of line 1.
  Keys().Key(KeyF(6)).Key(kKeyEnter).Key(kKeyEnter).Key(KeyF(6)).Key(kKeyEsc);
  TradeDocumentEditor(0, temNew);
  // One call for two F6 keys: the second was pressed on a line, where F6 has another meaning.
  EXPECT_EQ(calls, 1);
  IntrastatDocumentHook.Reset();
}

TEST_F(TPrintSettingsTest, TheViewersOutputChoiceGivesTheLinesAndTheOutput) {
  shell::InstallationRecord().VystupSestavy = 2;
  int32_t from = 0, to = 0;
  Keys().Key(kKeyEnter);  // "Tisk"
  ASSERT_TRUE(PrintOutputChoice(from, to, 40, 0));
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 40);
  EXPECT_EQ(shell::InstallationRecord().VystupSestavy, 2);
  // Output 3 chosen (back from the button over the two line fields and
  // output 4), lines 5 to 7.
  from = 5;
  to = 7;
  // The choice made here is also written back to the installation record, so output 3 becomes the
  // default of later prints. F2 confirms from the output field without going back to the button.
  Keys().Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeySpace).Key(KeyF(2));
  ASSERT_TRUE(PrintOutputChoice(from, to, 40, 0));
  EXPECT_EQ(from, 5);
  EXPECT_EQ(to, 7);
  EXPECT_EQ(shell::InstallationRecord().VystupSestavy, 3);
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PrintOutputChoice(from, to, 40, 0));
}

// ---- the editor's keys ----

TEST_F(TDocumentEditorTest, TheAdditionalTextIsStoredWithTheDocumentAndEditedInItsCorrection) {
  // F4 on a new invoice: the text typed and saved in the text editor, then
  // the invoice saved with F2.
  THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
  TypeLine(k, "Servis", "2", "99.90");
  // The first F2 and Esc belong to the text editor, the second pair to the invoice editor: save
  // the text, leave it, save the invoice, leave the next new one.
  k.Key(KeyF(4)).Type("Dekujeme").Key(KeyF(2)).Key(kKeyEsc).Key(KeyF(2)).Key(kKeyEsc);
  ASSERT_TRUE(TradeDocumentEditor(0, temNew));
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].POCRADTX[0], 1);
  EXPECT_EQ(StoredText(stored[0], 1), "Dekujeme");
  // The next new document starts without the text.
  EXPECT_FALSE(shell::FileExists(shell::GetTextsWorkFileName(1)));
  // The correction opens on the stored text.
  int32_t record = 0;
  ASSERT_TRUE(recfile::FindRecordByKey(CurrentTradeFiles().Header, HeaderBytes(stored[0]), record, 1));
  CurrentTradeFiles().Header->CurrentRecord = record;
  // The cursor starts before the stored text, so the typed words come in front of it. One F2 after
  // the text editor is enough, as a correction does not go on to a new document.
  Keys().Key(KeyF(4)).Type("Mnohokrat ").Key(KeyF(2)).Key(kKeyEsc).Key(KeyF(2));
  ASSERT_TRUE(TradeDocumentEditor(0, temEdit));
  stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].POCRADTX[0], 1);
  EXPECT_EQ(StoredText(stored[0], 1), "Mnohokrat Dekujeme");
}

TEST_F(TDocumentEditorTest, EscAndCtrlKDAndCtrlKQLeaveAChangedDocumentAfterTheQuestion) {
  // The Ctrl codes have the scan code in the high byte and the control character in the low one:
  // 0x250B is K with 0x0B, 0x2004 is D with 0x04, 0x1011 is Q with 0x11.
  const struct {
    const char* what;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"Esc", {kKeyEsc}},
      {"Ctrl+K D", {0x250B, 0x2004}},
      {"Ctrl+K Q", {0x250B, 0x1011}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    questions.clear();
    // Entering the customer makes the document a changed one, which is what brings up the
    // question.
    THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
    for (uint16_t key : c.keys) k.Key(key);
    EXPECT_FALSE(TradeDocumentEditor(0, temNew));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("bez uložení na disk"), std::string::npos) << questions[0];
    EXPECT_TRUE(Stored().empty());
  }
}

TEST_F(TDocumentEditorTest, PackagesSetTheQuantityOfALineAndNameThemInItsText) {
  shell::InstallationRecord().PovinyObaly = 1;
  partners::OpenPackagingFiles();
  // Two sizes for item 1, 10 and 4, so that a quantity can need both; item 2 gets no record and
  // serves as the case without packages.
  for (const auto& [size, name] : {std::pair{10.0, "Karton"}, std::pair{4.0, "Krabice"}}) {
    partners::TPackagingRecord r{};
    r.CisCenik = "1";
    r.Mnozstvi = size;
    r.NazObalu = name;
    partners::NormalizePackagingRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::Packaging().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // The quantity rule of a line: 23 spread over the packages of item 1 is
  // 2 cartons and 3 pieces over, so one more box: 24.
  const struct {
    const char* what;
    bool packaging;
    const char* item;
    double quantity;
    const char* text;
  } cases[] = {
      {"packages of the item", true, "1", 24, "2 x Karton, 1 x Krabice"},
      {"packaging not in use", false, "1", 23, ""},
      {"an item without packages", true, "2", 23, ""},
  };
  TradeEntryState().ModuleCode = 0;
  TradeEntryState().NewDocument = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shell::InstallationRecord().PovinyObaly = c.packaging ? 1 : 0;
    ASSERT_TRUE(PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0)));
    TDocumentLine& l = TradeDocumentLineBuffer().Lines[0];
    l = Line("Servis", c.item, 23, 2);
    TradeEntryState().CurrentLine = 1;
    // The key is queued only where the dialog is expected; in the other cases nothing would
    // consume it.
    if (*c.text != 0) Keys().Key(KeyF(2));  // the dialog " Obaly " taken as proposed
    TradeLineTagAction(*TradeEntryState().Screen, 106, true);
    EXPECT_DOUBLE_EQ(double(l.FAKTMNOZ), c.quantity);
    EXPECT_EQ(common::TrimText(l.DOPLUDAJ.view()), c.text);
    FreeTradeDocumentScreen();
  }
  // F6 on the line of a stored invoice: the same packages, saved.
  shell::InstallationRecord().PovinyObaly = 1;
  // The files are closed here so that the editor has to open them itself, which the last check of
  // the test relies on.
  partners::ClosePackagingFiles();
  CurrentTradeFiles().Header->CurrentRecord = StoreInvoice("5", {Line("Servis", "1", 23, 2)});
  // Two Enters lead from the number over the customer to the line, F6 opens the packages, the
  // first F2 accepts them and the second saves the invoice.
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(KeyF(6)).Key(KeyF(2)).Key(KeyF(2));
  ASSERT_TRUE(TradeDocumentEditor(0, temEdit));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  const auto lines = StoredLines(stored[0]);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(double(lines[0].FAKTMNOZ), 24);
  // The amount has to follow the new quantity: 24 x 2 = 48, no longer the 46 the line was stored
  // with.
  EXPECT_NEAR(double(lines[0].KCS), 48.0, 0.001);
  EXPECT_EQ(common::TrimText(lines[0].DOPLUDAJ.view()), "2 x Karton, 1 x Krabice");
  EXPECT_FALSE(partners::IsPackagingFileOpen());  // the editor closed what it opened
}

TEST_F(TDocumentEditorTest, TheAuxiliaryFormWritesTheTextTheEditorThenOpens) {
  const std::string forms = shell::NativePath(shell::GetFormsFolder());
  // The form lists the sums of the lines by goods code.
  const std::string form =
      "Rekapitulace\r\n[TYPVYPISU]\r\nC_SAZEBNIK\r\n[ZAHLAVI]\r\nRekapitulace\r\n"
      "[RADEK]\r\nCelkem @CELK\r\n[KONEC]\r\n";
  const struct {
    const char* what;
    bool formThere;
    std::vector<std::string> text;  // the stored text lines that hold "Celkem"
  } cases[] = {
      {"the form ran into the text", true, {"Celkem         199,80"}},
      {"no form: no text and no text editor", false, {}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The form is written or removed in the loop, so the second case really runs without the file
    // left by the first.
    if (c.formThere) std::ofstream(forms + "/PRN-^AKT.F01", std::ios::binary) << form;
    else std::filesystem::remove(forms + "/PRN-^AKT.F01");
    THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
    TypeLine(k, "Servis", "2", "99.90");
    k.Key(KeyCtrlF(4));
    // Without the form no text editor opens. These two keys would then go to the invoice editor,
    // where F2 would save too early, so they are left out.
    if (c.formThere) k.Key(KeyF(2)).Key(kKeyEsc);  // the text editor on the form's text
    k.Key(KeyF(2)).Key(kKeyEsc);
    ASSERT_TRUE(TradeDocumentEditor(0, temNew));
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), size_t(++number));
    std::vector<std::string> sums;
    // The text lines count from 1. With no text the count is 0, the loop does not run and sums
    // stays empty, as the second case expects.
    for (uint16_t n = 1; n <= stored.back().POCRADTX[0]; ++n) {
      const std::string t = StoredText(stored.back(), n);
      if (t.find("Celkem") != std::string::npos) sums.push_back(t);
    }
    EXPECT_EQ(sums, c.text);
  }
  // Ctrl+F5: the "&" form into the list folder, shown in the viewer.
  std::ofstream(forms + "/PRN-&AKT.F01", std::ios::binary) << form;
  // The first Esc closes the viewer and the second the editor; the pauses keep them from being
  // dropped with the type-ahead.
  Keys().Key(KeyCtrlF(5)).Pause(1).Key(kKeyEsc).Pause(1).Key(kKeyEsc);
  TradeDocumentEditor(0, temNew);
  EXPECT_TRUE(shell::FileExists(shell::GetListFolder() + "PRN-&AKT" + shell::GetPeriodListExt()));
}

TEST_F(TDocumentEditorTest, F11OnTheHeaderAsksTheDateOfTaxableSupply) {
  // The dialog drops the keys typed ahead of it and after it: pauses.
  THeadlessConsole& k = Keys().Key(KeyF(11)).Pause(1).Type("28022005").Key(kKeyEnter).Key(KeyF(2)).Pause(1);
  // After the date is confirmed the cursor is back on the number, so from here on the invoice is
  // entered as usual.
  k.Key(kKeyEnter).Type("1").Key(kKeyEnter);
  TypeLine(k, "Servis", "2", "99.90");
  k.Key(KeyF(2)).Key(kKeyEsc);
  ASSERT_TRUE(TradeDocumentEditor(0, temNew));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(int32_t(stored[0].DATUSKUT2), test::D(28, 2, 2005));
}

TEST_F(TDocumentEditorTest, ADeliveryNoteAndACashSaleLeaveTheEditorOnAFreshHeader) {
  const std::string definition =
      "Doklad\r\n[FORMULAR_H]\r\nDoklad @CISFA      Odberatel @CODBE\r\n"
      "[FORMULAR_R]\r\n@TEXTFA                             @MNOZS         @CENA\r\n";
  for (const uint8_t code : {uint8_t(11), uint8_t(23)}) {
    SCOPED_TRACE(int(code));
    CloseIssuedInvoiceFiles();
    // Each kind gets its own pair of files in the test folder, so Stored() finds one document and
    // its number starts at 1 in both rounds.
    OpenIssuedInvoiceFiles(dir.path() + "/DOKL" + std::to_string(code) + "H",
                           dir.path() + "/DOKL" + std::to_string(code) + "R");
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(code)), std::ios::binary) << definition;
    THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
    TypeLine(k, "Servis", "2", "99.90");
    k.Key(KeyF(2)).Key(kKeyEsc);
    EXPECT_TRUE(TradeDocumentEditor(code, temNew));
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].CISLOFA.str(), "         1");
    EXPECT_NEAR(double(stored[0].SUMATRZEB), 199.80, 0.001);
    // After the save the image already holds the header of the next document, which shows that the
    // editor moved on before the Esc.
    EXPECT_EQ(TradeStoreImages().Current.CISLOFA.str(), "         2");
  }
}

TEST_F(TDocumentEditorTest, TheInUseMarkOfACorrectionLivesAsLongAsTheEditor) {
  const int32_t record = StoreInvoice("5", {Line("Servis", "", 2, 99.90)});
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  std::vector<std::string> events;
  bool inUse = false;
  // The hooks capture local variables by reference, so they are reset at the end of the test.
  // inUse is read at the time of the call, and each case sets it.
  recfile::CheckRecordInUseHook.Set([&](recfile::TRecordFile*) { return inUse; });
  ui::MarkRecordInUseHook.Set([&](recfile::TRecordFile*) { events.push_back("mark"); });
  ui::ReleaseRecordInUseHook.Set([&](recfile::TRecordFile*) { events.push_back("release"); });
  const std::string definition = shell::NativePath(TradeScreenDefinitionPath(0));
  std::string kept;
  {
    std::ifstream in(definition, std::ios::binary);
    // The definition is kept in memory because one case deletes it and the later ones need it
    // again.
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Mark and release come in pairs, also when the entry screen cannot be opened. A document held
  // by another station is refused before the mark, so nothing has to be released.
  const struct {
    const char* what;
    bool otherStation, definitionThere;
    std::vector<uint16_t> keys;
    bool result;
    std::vector<std::string> events;
  } cases[] = {
      {"edited at another station: refused", true, true, {}, false, {}},
      {"the entry screen's definition missing", false, false, {}, false, {"mark", "release"}},
      {"left with Esc: the run over the documents ends", false, true, {kKeyEsc}, false, {"mark", "release"}},
      {"saved with F2: the run goes on", false, true, {KeyF(2)}, true, {"mark", "release"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    inUse = c.otherStation;
    if (c.definitionThere) std::ofstream(definition, std::ios::binary) << kept;
    else std::filesystem::remove(definition);
    for (uint16_t key : c.keys) Keys().Key(key);
    // Emptied for each case, since the check below looks at the first report.
    reports.clear();
    EXPECT_EQ(EditSelectedDocument(f, record, 0), c.result);
    EXPECT_EQ(events, c.events);
    // A missing definition is named as a missing form.
    EXPECT_EQ(!reports.empty() && reports[0].find("Chybí formulář") != std::string::npos, !c.definitionThere);
  }
  recfile::CheckRecordInUseHook.Reset();
  ui::MarkRecordInUseHook.Reset();
  ui::ReleaseRecordInUseHook.Reset();
}

// Needs no fixture and no files, because the hints depend on the two arguments alone.
TEST(TradeEditorCtrlHintsTest, TheKeysOfTheKind) {
  const struct {
    TTradeDocumentKind kind;
    bool writtenOff;
    bool writeOff, order;
  } cases[] = {
      {dkFaktura, false, true, false},
      {dkFaktura, true, false, false},
      {dkVystavenaObjednavka, false, true, true},
  };
  for (const auto& c : cases) {
    const std::string hints = PlainMessageText(TradeEditorCtrlHints(c.kind, c.writtenOff));
    SCOPED_TRACE(hints);
    // For an invoice the write-off key is offered until the goods are written off; the key for
    // ordering appears with the issued order.
    EXPECT_EQ(hints.find("F3-Vlož řádek F2") != std::string::npos, c.writeOff);
    EXPECT_EQ(hints.find("F6-Objednat") != std::string::npos, c.order);
    EXPECT_NE(hints.find("F4-Vlož text F5-Přehled"), std::string::npos);
    EXPECT_NE(hints.find("F7-Třídit"), std::string::npos);
  }
}

}  // namespace
}  // namespace orb::trade
