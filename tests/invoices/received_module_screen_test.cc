// The received-invoices module on the headless screen: on an empty file the
// list offers new records and the invoice entered in the form is saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

#include "invoices/received_fixture.h"
#include "invoices/screens/received_browse.h"
#include "invoices/screens/received_marks_screen.h"
#include "invoices/screens/received_module.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "platform/keys.h"
#include "common/periods.h"
#include "ui/tools/number_series.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class TReceivedModuleScreenTest : public TReceivedScreenTest {
 protected:
  void SetUp() override {
    TReceivedScreenTest::SetUp();
    // A firm that pays no VAT: the form asks for no VAT data.
    shell::InstallationRecord().PlatceSpotDane = 0;
  }
  void TearDown() override {
    ui::ResetNumberSeriesState();
    TReceivedScreenTest::TearDown();
  }
};

TEST_F(TReceivedModuleScreenTest, AnInvoiceIsEnteredFromTheEmptyList) {
  using namespace platform;
  OpenTables();
  AddChartAccounts({{"321000", "Dodavatele"}});
  ReceivedInvoiceFiles().Header->Description = "Dodavatelské faktury"_kam;
  // New records: yes; save an invoice of no amount: no.
  answers = {true, false};
  // Each refusal puts the cursor on the field it names: the supplier's
  // SuAu, the variable and the constant symbol, the due date.
  for (const char* typed : {"321000", "2006001", "0308"}) {
    Keys().Key(KeyF(2));
    Keys().Key(0x1519);  // Ctrl+Y clears the field's "0"
    Keys().Type(typed);
    Keys().Key(kKeyEnter);
  }
  Keys().Key(KeyF(2));  // refused: no due date; the cursor goes there
  Keys().Type("29032006");
  Keys().Key(kKeyEnter);
  Keys().Key(KeyF(2));  // the amount is zero: not saved
  Keys().Key(0x1519);   // Ctrl+Y clears the amount
  Keys().Type("1234.56");
  Keys().Key(kKeyEnter);
  Keys().Key(KeyF(2));  // saved; the next new invoice
  Keys().Key(kKeyEsc);
  L(kKeyEsc);  // the list left
  ReceivedInvoicesModule(rmEntry, ReceivedInvoiceFiles().Header);

  EXPECT_THAT(said.at(0), HasSubstr("Chcete pořizovat nové záznamy?")) << said.at(0);
  ASSERT_GE(said.size(), 5u);
  EXPECT_THAT(said[1], HasSubstr("SuAu dodavatele nesmí být nulový !"));
  EXPECT_THAT(said[2], HasSubstr("Variabilní symbol nesmí být nulový !"));
  EXPECT_THAT(said[3], HasSubstr("Konstantní symbol nesmí být nulový !"));
  EXPECT_THAT(said[4], HasSubstr("Datum splatnosti nesmi byt nulové !"));
  TReceivedInvoiceHeader h;
  std::string all;
  for (const std::string& t : said) all += t + "\n--\n";
  ASSERT_TRUE(ReadStored("1", h)) << all << Screen();
  EXPECT_EQ(Cents(h.FAKTKCS), 123456);
  EXPECT_EQ(int32_t(h.DENSPLAT), D(29, 3, 2006));
  EXPECT_EQ(h.SUAUDODA.str(), "321000");
  EXPECT_EQ(common::TrimText(h.VARSYMB.view()), "2006001");
  EXPECT_EQ(common::TrimText(h.KONSTSYM.view()), "308");
  // The module ended with the list: no key is left over.
  EXPECT_LE(Keys().Pending(), 1u) << all;
  // The list's row of the invoice.
  EXPECT_THAT(KamenickyToUtf8(ReceivedInvoiceRowText(h, 1, false)), HasSubstr("1.234,56 29-03"));
}

TEST_F(TReceivedModuleScreenTest, F10InTheEntryModeIsThePeriodChangeNotTheListMenu) {
  using namespace platform;
  OpenTables();
  StoreHeader(Invoice("1", 100));
  // F10 with nothing marked: the warning, not the list's function menu.
  L(KeyF(10));
  L(kKeyEsc);
  ReceivedInvoicesModule(rmEntry, ReceivedInvoiceFiles().Header);
  std::string all;
  for (const std::string& t : said) all += t + "\n--\n";
  EXPECT_THAT(all, HasSubstr("Vyberte záznamy pro změnu období")) << Screen();
  EXPECT_LE(Keys().Pending(), 1u) << all;
}

// Gray + in the export list marks the invoices not exported yet; an invoice
// with its export date stays unmarked.
TEST_F(TReceivedModuleScreenTest, GrayPlusOfTheExportListMarksTheInvoicesNotExportedYet) {
  using namespace platform;
  OpenTables();
  StoreHeader(Invoice("1", 100));
  TReceivedInvoiceHeader sent = Invoice("2", 200);
  sent.DATEXPRT = D(20, 3, 2006);
  StoreHeader(sent);
  StoreHeader(Invoice("3", 300));
  // The marks as they stand when the list takes its next key, before it ends.
  std::vector<std::string> marked;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile* file) {
    marked.clear();
    TReceivedInvoiceHeader h{};
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(file, 1);
    while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&h), 1, n, key))
      if (recfile::IsRecordMarked(recfile::SelectionState.Selection, n))
        marked.push_back(common::TrimText(h.CISLOFA.view()));
    recfile::ResetEngineStatus();
    return true;
  });
  L(kKeyGreyPlus);
  L(kKeyEsc);
  ReceivedInvoicesModule(rmExport, ReceivedInvoiceFiles().Header);
  ui::BrowseCommandHook.Reset();
  EXPECT_EQ(marked, (std::vector<std::string>{"1", "3"})) << Screen();
}

// The bottom frame of the bank's pick list under the unpaid order: the
// number of unpaid invoices from its second column, and the currency amount
// of the invoice under the cursor, redrawn with the move.
TEST_F(TReceivedModuleScreenTest, TheBankPickFrameCountsTheUnpaidAndShowsTheCurrencyOfTheCurrentInvoice) {
  using namespace platform;
  OpenTables();
  TReceivedInvoiceHeader euro = Invoice("1", 30000);
  euro.KODMENY = "EUR";
  euro.HODMENY = 1234.5;
  euro.KURZ = 24.3;
  StoreHeader(euro);
  StoreHeader(Invoice("2", 100));
  ReceivedInvoiceFiles().Header->CurrentKey = 12;
  std::vector<std::string> frames;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    frames.push_back(Row(12));
    return true;
  });
  // The list starts on the last invoice, the domestic one; Ctrl+F5 does
  // nothing in the bank's pick.
  L(KeyCtrlF(5));
  L(kKeyUp);
  L(kKeyEsc);
  ReceivedInvoicesModule(rmBankPick, ReceivedInvoiceFiles().Header);
  ui::BrowseCommandHook.Reset();
  ASSERT_EQ(frames.size(), 2u) << Screen();
  const std::string counter = " N : 2 ";
  EXPECT_EQ(frames[0].find(counter), std::string("╚").size()) << frames[0];
  EXPECT_EQ(frames[0].find('['), std::string::npos) << frames[0];
  EXPECT_THAT(frames[1], HasSubstr("[1.234,50 EUR]╝")) << frames[1];
}

// The payment-order limits: a dialog under its shared title with the
// buttons Start, Podmínky and Zpět; the invoice numbers take their stored
// form and are kept in the installation record, so that the next program
// run offers them again.
TEST_F(TReceivedModuleScreenTest, PaymentOrderLimitsDialogKeepsTheNumbersInTheInstallationRecord) {
  using namespace platform;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.VyberFakt_Od10 = "";
  ins.VyberFakt_Do10 = "";
  std::string shown;
  ui::SetEntryKeyReader([&] {
    if (shown.empty()) shown = Screen();
    return platform::ReadKeyWord();
  });
  ui::DialogState().DialogStartField = 0;
  // From "5"; "to" emptied (Ctrl+Y); accepted from the field with Ctrl+Enter.
  Keys().Type("5").Key(kKeyEnter).Key(0x1519).Key(kKeyCtrlEnter);
  EXPECT_TRUE(PaymentOrderLimitsDialog());
  ui::DialogState().DialogStartField = -1;
  ui::SetEntryKeyReader(nullptr);
  EXPECT_THAT(shown, HasSubstr("Výběr faktur pro tisk příkazu k úhradě")) << shown;
  for (const char* text : {"Start", "Podmínky", "Zpět", "Číslo faktury    :", "Datum splatnosti :",
                           "Maximální částka u jedné faktury      :", "Celková maximální částka všech faktur :"})
    EXPECT_THAT(shown, HasSubstr(text)) << shown;
  EXPECT_EQ(PaymentOrderCriteria().NumberFrom, "         5");
  EXPECT_EQ(PaymentOrderCriteria().NumberTo, "9999999999");
  EXPECT_EQ(ins.VyberFakt_Od10.str(), "         5");
  EXPECT_EQ(ins.VyberFakt_Do10.str(), "9999999999");
  // A new run: the criteria of the run are gone, the record offers the
  // numbers again; leaving the dialog starts nothing.
  PaymentOrderCriteria() = TPaymentOrderCriteria{};
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PaymentOrderLimitsDialog());
  EXPECT_EQ(PaymentOrderCriteria().NumberFrom, "         5");
  EXPECT_EQ(ins.VyberFakt_Od10.str(), "         5");
  PaymentOrderCriteria() = TPaymentOrderCriteria{};
}

}  // namespace
}  // namespace orb::invoices::test
