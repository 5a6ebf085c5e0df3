// The invoice's history in the received-invoice list: the detail pane of
// the mikrosaldo view, the "!" of the mikrosaldo check, the new history
// entry prepared from the invoice, the view chosen on the screen; and the
// own bank account written into the invoices of a payment order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/screens/received_browse.h"
#include "invoices/core/received_changes.h"
#include "invoices/received_fixture.h"
#include "invoices/screens/received_module.h"
#include "ledger/core/micro_saldo.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

std::string U(std::string_view kam) { return KamenickyToUtf8(kam); }

ledger::TMicroSaldoRecord Entry(char type, int32_t date, std::string_view document, double md, double dal,
                                std::string_view text) {
  ledger::TMicroSaldoRecord r;
  ledger::ClearMicroSaldoRecord(r);
  r.FAKTURA.Assign("7");
  r.SuAu.Assign("321");
  r.OBDOBI.Assign("03-06");
  r.TYP = type;
  r.DATUM = date;
  r.DOKLAD.Assign(document);
  r.MD = md;
  r.DAL = dal;
  r.TEXT.Assign(text);
  ledger::NormalizeMicroSaldoRecord(r);
  return r;
}

class TReceivedHistoryTest : public TReceivedScreenTest {
 protected:
  void TearDown() override {
    PickPayingBankAccountHook.Reset();
    common::InsMSaldoHook.Reset();
    shell::InstallationRecord().KontrolaMSaldo = 0;
    if (ledger::IsMicroSaldoOpen()) ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    TReceivedScreenTest::TearDown();
  }
  // A received invoice of 1190.00 with 500.00 paid, as the mikrosaldo
  // totals keep it in the header.
  static TReceivedInvoiceHeader Kept() {
    TReceivedInvoiceHeader h = Invoice("7", 1190);
    h.FORMAUHR = "P";
    h.SUMPREDPIS = 1190.0;
    h.SUM_UHRADA = 500.0;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
};

TEST_F(TReceivedHistoryTest, TheHistoryPaneListsTheEntriesOfTheInvoice) {
  common::InsMSaldoHook.Set([] { return true; });
  const std::vector<ledger::TMicroSaldoRecord> entries = {
      Entry('D', D(15, 3, 2006), "401", 0, 1190, "Faktura 7 - oprava střechy a okapu"_kam),
      Entry('B', D(25, 3, 2006), "12", 500, 0, "Úhrada"_kam),
  };
  const std::vector<std::string> pane = ReceivedInvoiceHistoryLines(Kept(), entries, 10, 80);
  ASSERT_EQ(pane.size(), 10u);
  for (const std::string& row : pane) EXPECT_EQ(row.size(), 80u);
  // The first six rows are those of the lines view.
  EXPECT_THAT(U(pane[4]), HasSubstr("Předpis celkem  :       1.190,00 █"));
  auto shown = [&pane](int row) { return common::TrimText(U(pane[size_t(row)])); };
  EXPECT_EQ(shown(6), "Datum│Doklad│T│Období│     Předpis│      Úhrada│   Zbývá :         690,00");
  EXPECT_EQ(shown(7), "█ 15.03.06│   401│D│ 03-06│     1190.00│        0.00│Faktura 7 - oprava střechy█");
  EXPECT_EQ(shown(8), "█ 25.03.06│    12│B│ 03-06│        0.00│      500.00│Úhrada                    █");
  // After the last entry the rows stay empty.
  EXPECT_EQ(pane[9], std::string(80, ' '));
}

TEST_F(TReceivedHistoryTest, TheMikrosaldoCheckMarksAnInvoiceWhoseSumsDiffer) {
  common::InsMSaldoHook.Set([] { return true; });
  ledger::OpenMicroSaldoFile();
  const struct {
    double prescribed, paid;
    char status;
  } cases[] = {
      {1190.0, 500.0, ' '},       // the sums agree: the open invoice's blank
      {1190.0, 500.000001, ' '},  // within 0.00001
      {1190.0, 499.99, '!'},      // a payment missing
      {1100.0, 500.0, '!'},       // the prescription differs
  };
  TReceivedInvoiceHeader h = Kept();
  int number = 10;
  for (const auto& c : cases) {
    // The invoice's own entry carries the prescription, the bank's the
    // payment; each case is an invoice of its own in the mikrosaldo.
    h.CISLOFA = std::to_string(++number);
    NormalizeReceivedInvoiceHeader(h);
    for (ledger::TMicroSaldoRecord e : {Entry('D', D(15, 3, 2006), "401", 0, c.prescribed, "Faktura"),
                                        Entry('B', D(25, 3, 2006), "12", c.paid, 0, "Úhrada"_kam)}) {
      e.FAKTURA.Assign(std::to_string(number));
      ledger::NormalizeMicroSaldoRecord(e);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(e)));
    }
    EXPECT_EQ(ReceivedInvoiceStatusChar(h, true), c.status) << c.prescribed << " " << c.paid;
    EXPECT_EQ(ReceivedInvoiceRowText(h, 1, false, true)[0], c.status);
    // With the check off the row shows only the balance.
    EXPECT_EQ(ReceivedInvoiceStatusChar(h, false), ' ');
  }

  // The check runs only with the mikrosaldo kept, the history view and the
  // installation's check on.
  recfile::TRecordFile table;
  const struct {
    bool kept;
    uint16_t view;
    uint8_t check;
    bool on;
  } when[] = {
      {true, rvHistory, 1, true}, {false, rvHistory, 1, false}, {true, rvLines, 1, false}, {true, rvHistory, 0, false}};
  for (const auto& w : when) {
    common::InsMSaldoHook.Set([&w] { return w.kept; });
    table.PlaceWord = w.view;
    shell::InstallationRecord().KontrolaMSaldo = w.check;
    EXPECT_EQ(ReceivedInvoiceMicroSaldoCheckOn(&table), w.on) << w.kept << w.view << int(w.check);
  }
}

TEST_F(TReceivedHistoryTest, ANewHistoryEntryIsTheInvoicesOwnEntryWithoutAmounts) {
  // The invoice's own entry, built from a header of another period.
  TReceivedInvoiceHeader h = Kept();
  h.OBDOBI = "02-06";
  h.ICO = "12345678";
  h.DOKLA141 = "401";
  NormalizeReceivedInvoiceHeader(h);
  ledger::TMicroSaldoRecord r;
  PrepareMicroSaldoEntry(h, r);
  EXPECT_EQ(common::TrimText(r.FAKTURA.view()), "7");
  EXPECT_EQ(r.SuAu.str(), "321000");
  EXPECT_EQ(r.ICO.str(), "12345678");
  EXPECT_EQ(r.DOKLAD.str(), "   401");
  EXPECT_EQ(r.OBDOBI.str(), "03-06");
  EXPECT_EQ(r.DATUM.Get(), common::WorkingDate());
  EXPECT_EQ(double(r.MD), 0.0);
  EXPECT_EQ(double(r.DAL), 0.0);
  EXPECT_EQ(common::TrimText(r.TEXT.view()), "Oprava");
  EXPECT_EQ(r.DRUH.Get(), 0);
  EXPECT_EQ(r.TYP, 'X');
}

TEST_F(TReceivedHistoryTest, TheViewChosenOnTheListShowsTheHistoryOfTheCurrentInvoice) {
  using namespace platform;
  common::InsMSaldoHook.Set([] { return true; });
  OpenTables();
  StoreHeader(Kept());
  ledger::OpenMicroSaldoFile();
  for (ledger::TMicroSaldoRecord e : {Entry('D', D(15, 3, 2006), "401", 0, 1190, "Faktura dodavatele"),
                                      Entry('B', D(25, 3, 2006), "12", 500, 0, "Platba z banky")})
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(e)));
  // Ctrl+F7, the second view; F10 with nothing marked warns, and the
  // screen under the warning is kept; then the list is left.
  std::string seen;
  WarningHook.Set([&](std::string_view) { seen = Screen(); });
  L(0x6400);
  Keys().Key(kKeyDown);
  Keys().Key(kKeyEnter);
  L(KeyF(10));
  L(kKeyEsc);
  ReceivedInvoicesModule(rmEntry, ReceivedInvoiceFiles().Header);
  EXPECT_EQ(ReceivedInvoiceView(ReceivedInvoiceFiles().Header), rvHistory);
  EXPECT_THAT(seen, HasSubstr("     Datum│Doklad│T│Období│     Předpis│      Úhrada│   Zbývá :         690,00"))
      << seen;
  EXPECT_THAT(seen, HasSubstr("█ 15.03.06│   401│D│ 03-06│     1190.00│        0.00│Faktura dodavatele")) << seen;
  EXPECT_THAT(seen, HasSubstr("█ 25.03.06│    12│B│ 03-06│        0.00│      500.00│Platba z banky")) << seen;
  // The module closes the mikrosaldo only when it opened it.
  EXPECT_TRUE(ledger::IsMicroSaldoOpen());
}

TEST_F(TReceivedHistoryTest, TheHistoryOfTheCurrentInvoiceTakesANewEntryPreparedFromIt) {
  using namespace platform;
  common::InsMSaldoHook.Set([] { return true; });
  OpenTables();
  StoreHeader(Kept());
  ledger::OpenMicroSaldoFile();
  ledger::TMicroSaldoRecord other = Entry('D', D(15, 3, 2006), "402", 0, 300, "Jina faktura");
  other.FAKTURA.Assign("8");
  ledger::NormalizeMicroSaldoRecord(other);
  for (ledger::TMicroSaldoRecord e : {Entry('D', D(15, 3, 2006), "401", 0, 1190, "Faktura dodavatele"), other})
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(e)));
  // Ctrl+F6; in the history F3, the prepared entry saved with F2.
  L(0x6300);
  L(KeyF(3));
  Keys().Key(KeyF(2));
  L(kKeyEsc).L(kKeyEsc);  // the history, then the list
  ReceivedInvoicesModule(rmEntry, ReceivedInvoiceFiles().Header);
  std::string all;
  for (const std::string& t : said) all += t + "\n--\n";
  std::vector<ledger::TMicroSaldoRecord> stored =
      ledger::MicroSaldoEntriesOfInvoice("7", "321", ledger::MicroSaldo().File, 10);
  ASSERT_EQ(stored.size(), 2u) << all << Screen();
  const ledger::TMicroSaldoRecord& added = stored[0].TYP == 'X' ? stored[0] : stored[1];
  EXPECT_EQ(added.TYP, 'X');
  EXPECT_EQ(common::TrimText(added.TEXT.view()), "Oprava");
  EXPECT_EQ(added.OBDOBI.str(), "03-06");
  EXPECT_EQ(double(added.MD), 0.0);
  EXPECT_EQ(double(added.DAL), 0.0);
  // The other invoice's entry stays as it was, and the list its range.
  EXPECT_EQ(ledger::MicroSaldoEntriesOfInvoice("8", "321", ledger::MicroSaldo().File, 10).size(), 1u);
  EXPECT_TRUE(ledger::MicroSaldo().File->LowKey.empty());
  EXPECT_LE(Keys().Pending(), 1u) << all;
}

TEST_F(TReceivedHistoryTest, TheChosenBankAccountGoesIntoEachMarkedInvoice) {
  OpenTables();
  const int32_t first = StoreHeader(Kept());
  TReceivedInvoiceHeader other = Invoice("8", 300);
  other.FORMAUHR = "P";
  NormalizeReceivedInvoiceHeader(other);
  const int32_t second = StoreHeader(other);
  StoreHeader(Invoice("9", 200));
  recfile::TRecordFile* table = ReceivedInvoiceFiles().Header;
  ReceivedInvoiceHeaderBuffer() = other;
  recfile::ToggleRecordMark(table, second, recfile::SelectionState.Selection);

  // Left without a choice: nothing is written, but the current payable
  // invoice is marked for the order.
  int picks = 0;
  PickPayingBankAccountHook.Set([&](std::string&, std::string&) { return ++picks, false; });
  ReceivedInvoiceHeaderBuffer() = Kept();
  table->CurrentRecord = first;
  ChangeMarkedInvoicesPayingAccount(table);
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(recfile::IsRecordMarked(recfile::SelectionState.Selection, first));
  TReceivedInvoiceHeader h;
  ASSERT_TRUE(ReadStored("7", h));
  EXPECT_EQ(common::TrimText(h.UCETVRUB.view()), "0");

  PickPayingBankAccountHook.Set([](std::string& code, std::string& account) {
    code = "0300";
    account = "123456789";
    return true;
  });
  ChangeMarkedInvoicesPayingAccount(table);
  for (const char* number : {"7", "8"}) {
    ASSERT_TRUE(ReadStored(number, h));
    EXPECT_EQ(common::TrimText(h.UCETVRUB.view()), "123456789") << number;
    EXPECT_EQ(h.KODVRUB.str(), "0300") << number;
  }
  // The unmarked invoice keeps its own account.
  ASSERT_TRUE(ReadStored("9", h));
  EXPECT_EQ(common::TrimText(h.UCETVRUB.view()), "0");
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
}

}  // namespace
}  // namespace orb::invoices::test
