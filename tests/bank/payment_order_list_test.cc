// The payment-order list: the row as the list shows it, and a row typed in
// the row editor, saved and exported to the bank's file.
#include <fstream>
#include <sstream>

#include "base/progress.h"
#include "bank/core/bank_export.h"
#include "bank/screens/bank_export_delivery.h"
#include "bank/screens/payment_order_actions.h"
#include "bank/screens/bank_init.h"
#include "bank/screens/constant_symbols.h"
#include "codelists/core/chart_of_accounts.h"
#include "bank/screens/payment_order_list.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include <filesystem>
#include "recfile/marks.h"
#include "bank_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class PaymentOrderListTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(5, 3, 2024));
    shell::InstallationRecord().InsEditacePrikazu = 1;
    ForgetPaymentOrderParameters();
    // The account and the constant symbol the rows typed here use.
    WriteBankChartAccount();
    OpenConstantSymbolFile();
    TConstantSymbolRecord k{};
    k.Symbol = "308";
    k.Name = "Platba za sluzby";
    NormalizeConstantSymbol(k);
    AddTo(ConstantSymbols().File, k);
    CloseConstantSymbolFile();
  }
  void TearDown() override {
    common::SetWorkingDate(0);
    codelists::CloseChartOfAccounts();
    TBankTest::TearDown();
  }
};

TEST_F(PaymentOrderListTest, TheRowStartsWithItsMarkAndKind) {
  TPaymentOrderRecord r{};
  r.SOUBOR = 1;
  r.CASTKA = 1234.5;
  r.DATSPLAT = common::DMYToDate(4, 3, 2024);
  r.SUBJPLATBY = "Dodavatel";
  NormalizePaymentOrderRecord(r);
  const std::string overdue = PaymentOrderListRow(r);
  EXPECT_EQ(overdue.substr(0, 13), "!f 04.03.2024");
  EXPECT_THAT(KamenickyToUtf8(overdue), HasSubstr("· Dodavatel"));
  r.DATZPRAC = common::DMYToDate(5, 3, 2024);
  r.DATUHR = common::DMYToDate(6, 3, 2024);
  const std::string settled = PaymentOrderListRow(r);
  EXPECT_EQ(uint8_t(settled[0]), 255);
  EXPECT_EQ(uint8_t(settled[13]), 251);
  EXPECT_THAT(settled, HasSubstr("U Dodavatel"));
  r.SOUBOR = 7;
  EXPECT_EQ(PaymentOrderListRow(r)[1], 'x');
}

TEST_F(PaymentOrderListTest, ARowTypedInTheEditorIsSavedAndExported) {
  codelists::OpenChartOfAccounts();
  OpenConstantSymbolFile();
  OpenPaymentOrderFiles();
  // A settled row already there, so that the list opens on its rows.
  TPaymentOrderRecord old{};
  InitNewPaymentOrder(old);
  old.DATSPLAT = common::DMYToDate(1, 2, 2024);
  old.KODBANKYV = "0300";
  old.CASTKA = 5;
  NormalizePaymentOrderRecord(old);
  AddTo(PaymentOrderContext().File, old);
  L(KeyF(3));
  Keys().Key(kKeyEnter).Pause(1);  // the parameters of the new row, as proposed
  Keys().Type("1234.50");          // the full decimals move on by themselves
  Keys().Type("2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  Keys().Type("1234567").Key(kKeyEnter);
  Keys().Type("0800");
  Keys().Key(kKeyEnter);  // the due date of the parameters
  Keys().Type("2024001").Key(kKeyEnter);
  Keys().Type("0308");
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // specific symbol and document
  Keys().Type("Sluzby").Key(kKeyEnter);
  Keys().Type("Novak, Dlouha 5, Praha").Key(kKeyEnter);
  Keys().Type("221000");
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new row, left unchanged
  L(kKeyEsc);
  RunPaymentOrderList();
  EXPECT_EQ(Keys().Pending(), 0u);
  recfile::TRecordFile* file = PaymentOrderContext().File;
  ASSERT_EQ(recfile::UsedRecordCount(file), 2) << (warnings.empty() ? "" : warnings[0]);
  std::vector<TExportRow> rows(1);
  recfile::ClearKeyPosition(file, 1);
  std::string key;
  ASSERT_TRUE(recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&rows[0].Row), 1, rows[0].Number, key));
  ASSERT_TRUE(recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&rows[0].Row), 1, rows[0].Number, key));
  EXPECT_EQ(rows[0].Row.DATSPLAT.Get(), common::DMYToDate(6, 3, 2024));

  std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
  std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary)
      << "[Exp_Polozka]\r\n@DSPL=D,,,'ddmmrrrr'\r\n@POLKC=N,10\r\n@KSPJ=N,4\r\n@NPJ2=Z,10\r\n!KonecRadku\r\n";
  OpenBankAccountFile();
  AddTo(BankAccounts().File, ExportAccount());
  std::string name;
  std::vector<std::string> passes;
  THookScope<void(std::string_view)> progress(progress::Hooks().Open,
                                              [&](std::string_view t) { passes.push_back(KamenickyToUtf8(t)); });
  ASSERT_TRUE(ExportPaymentOrderRows(rows, rows[0].Row, common::DMYToDate(5, 3, 2024), name));
  // The check pass and the payment pass each in its progress window.
  EXPECT_EQ(passes, (std::vector<std::string>{"Kontrola řádků příkazu", "Vytváření příkazu"}));
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "0603202400001234500308Dlouha 5  \r\n");
}

}  // namespace
}  // namespace orb::bank::test

namespace orb::bank::test {
namespace {

// The list's actions on a PRIKAZY of a few rows.
class PaymentOrderActionsTest : public PaymentOrderListTest {
 protected:
  void SetUp() override {
    PaymentOrderListTest::SetUp();
    OpenPaymentOrderFiles();
  }
  int32_t Add(int day, bool paid, bool issued, double amount = 10) {
    TPaymentOrderRecord r{};
    InitNewPaymentOrder(r);
    const int32_t internal = r.INTDOKLAD.Get();
    r = OrderRow(amount, common::DMYToDate(int16_t(day), 2, 2024));
    r.INTDOKLAD = internal;
    r.DATUHR = paid ? common::DMYToDate(1, 3, 2024) : 0;
    // Normalising fills an empty issue date from the list's parameters;
    // a row read from an exchange file may still have none.
    r.DATVYST = issued ? common::DMYToDate(1, 2, 2024) : 0;
    AddTo(PaymentOrderContext().File, r);
    return r.INTDOKLAD.Get();
  }
  std::vector<int32_t> InternalNumbers(recfile::TRecordFile* file) {
    std::vector<int32_t> out;
    TPaymentOrderRecord r{};
    int32_t n = 0;
    std::string key;
    recfile::ClearKeyPosition(file, 1);
    while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r.INTDOKLAD.Get());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<int32_t> Archived() {
    recfile::PRecordFile archive = nullptr;
    OpenPaymentOrderFile(archive, true);
    std::vector<int32_t> out = InternalNumbers(archive);
    ClosePaymentOrderFile(archive);
    return out;
  }
};

TEST_F(PaymentOrderActionsTest, TheArchiveRefusesNewRows) {
  recfile::TRecordFile* file = PaymentOrderContext().File;
  file->BrowseCommand = 35;
  Keys().Key(kKeyEnter);  // the parameters of the new row
  EXPECT_TRUE(PaymentOrderListCommand(file));
  PaymentOrderContext().ShownFile = 1;
  EXPECT_FALSE(PaymentOrderListCommand(file));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("V archivu nelze pořizovat nové údaje ..."));
}

TEST_F(PaymentOrderActionsTest, AMoveWithNothingMarkedTakesPaidIssuedRowsDueByTheLimitAndMovesBackTheLastBatch) {
  const int32_t due = Add(10, true, true);
  Add(10, false, true);                      // unpaid
  Add(10, true, false);                      // not issued
  const int32_t late = Add(25, true, true);  // due after the limit
  answer = true;
  recfile::TRecordFile* file = PaymentOrderContext().File;
  std::vector<std::string> passes;
  THookScope<void(std::string_view)> progress(progress::Hooks().Open,
                                              [&](std::string_view t) { passes.push_back(KamenickyToUtf8(t)); });
  EXPECT_EQ(MovePaymentOrdersBetweenFiles(file, false, common::DMYToDate(20, 2, 2024)), 1);
  EXPECT_EQ(passes, std::vector<std::string>{"Přesun řádků příkazu"});
  EXPECT_EQ(Archived(), std::vector<int32_t>{due});
  EXPECT_EQ(MovePaymentOrdersBetweenFiles(file, false, common::DMYToDate(28, 2, 2024)), 1);
  EXPECT_EQ(Archived(), (std::vector<int32_t>{due, late}));

  // Back from the archive: only the last batch.
  ClosePaymentOrderFile(PaymentOrderContext().File);
  OpenPaymentOrderFile(PaymentOrderContext().File, true);
  PaymentOrderContext().ShownFile = 1;
  EXPECT_EQ(MovePaymentOrdersBetweenFiles(PaymentOrderContext().File, true, 0), 1);
  EXPECT_EQ(InternalNumbers(PaymentOrderContext().File), std::vector<int32_t>{due});
  EXPECT_THAT(questions, ::testing::Contains(HasSubstr("Bude přesunuto celkem [1] záznamů.")));
}

TEST_F(PaymentOrderActionsTest, OnlyRowsThatWentOutAreStampedProcessed) {
  Add(20, false, false, 100);
  Add(20, false, false, 200);
  recfile::TRecordFile* file = PaymentOrderContext().File;
  for (int32_t n = 1; n <= 2; ++n) recfile::ToggleRecordMark(file, n, recfile::SelectionState.Selection);
  std::string listFile;
  // No bank account: the export fails and nothing is stamped.
  EXPECT_FALSE(ExportMarkedPaymentOrders(file, true, listFile));
  for (const TExportRow& r : MarkedPaymentOrders(file)) EXPECT_EQ(r.Row.DATZPRAC.Get(), 0);
  const std::vector<TExportRow> marked = MarkedPaymentOrders(file);
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(double(marked[0].Row.CASTKA), 200);  // amounts descending within a payer and day
  PaymentOrderContext().IssueDate = common::DMYToDate(4, 3, 2024);
  std::vector<std::string> passes;
  THookScope<void(std::string_view)> progress(progress::Hooks().Open,
                                              [&](std::string_view t) { passes.push_back(KamenickyToUtf8(t)); });
  EXPECT_TRUE(ExportMarkedPaymentOrders(file, false, listFile));
  // The marked rows taken, then the print made, each with its progress.
  EXPECT_EQ(passes, (std::vector<std::string>{"Zpracování řádků příkazu", "Vytváření příkazu"}));
  for (const TExportRow& r : MarkedPaymentOrders(file)) {
    EXPECT_EQ(r.Row.DATZPRAC.Get(), common::DMYToDate(5, 3, 2024));
    EXPECT_EQ(r.Row.DATVYST.Get(), common::DMYToDate(4, 3, 2024));
  }
}

}  // namespace
}  // namespace orb::bank::test

namespace orb::bank::test {
namespace {

// Command 123 from the dispatcher: the sets of the other modules stand by
// as sets that open nothing.
class PaymentOrderCommandTest : public PaymentOrderListTest {
 protected:
  void SetUp() override {
    PaymentOrderListTest::SetUp();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    shell::RegisterFileSet(
        "CA",
        [](const shell::TFileSetRef&) {
          codelists::OpenChartOfAccounts();
          return true;
        },
        [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
    for (const char* tag : {"CL", "AL", "SA", "SU", "TD", "RI", "PC"})
      shell::RegisterFileSet(
          tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
    InitBankModule();
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary)
        << "[Exp_Parametry]\r\nOddelovacVeFormulari=','\r\n!KonecSekce\r\n"
           "[Exp_Polozka]\r\n@DSPL=D,,,'ddmmrrrr'\r\n@POLKC=N,10\r\n@KSPJ=N,4\r\n@NPJ2=Z,10\r\n!KonecRadku\r\n"
           "[Exp_KonecSouboru]\r\n'KONEC'\r\n@POC=N,3\r\n!KonecRadku\r\n";
    for (const char* form : {"PRIKAZ.F01", "HRPRIKAZ.F01"})
      std::ofstream(shell::NativePath(shell::GetFormsFolder() + form), std::ios::binary)
          << "Prikaz\r\n@KCS\r\n'##,###.##'\r\n";
    OpenBankAccountFile();
    AddTo(BankAccounts().File, ExportAccount());
    CloseBankAccountFile();
    // A settled row already there, so that the list opens on its rows.
    OpenPaymentOrderFiles();
    TPaymentOrderRecord old = OrderRow(5, common::DMYToDate(1, 2, 2024));
    old.INTDOKLAD = 1;
    old.DATZPRAC = old.DATUHR = common::DMYToDate(2, 2, 2024);
    AddTo(PaymentOrderContext().File, old);
    ClosePaymentOrderFiles();
  }
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    PaymentOrderListTest::TearDown();
  }
};

TEST_F(PaymentOrderCommandTest, ARowTypedInTheListOfCommand123IsExportedToTheBanksFile) {
  std::vector<std::string> screens;
  ui::AfterSaveHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));
  Keys().Key(kKeyEnter).Pause(1);  // the parameters of the new row, as proposed
  Keys().Type("1234.50");
  Keys().Type("2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  Keys().Type("1234567").Key(kKeyEnter);
  Keys().Type("0800");
  Keys().Key(kKeyEnter);
  Keys().Type("2024001").Key(kKeyEnter);
  Keys().Type("0308");
  Keys().Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("Sluzby").Key(kKeyEnter);
  Keys().Type("Novak, Dlouha 5, Praha").Key(kKeyEnter);
  Keys().Type("221000");
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new row, left unchanged
  // The new row is marked once saved.
  L(KeyF(9));
  Keys().Key(platform::kKeyDown).Key(platform::kKeyDown).Key(platform::kKeyDown).Key(kKeyEnter);  // "4. Export příkazu"
  Keys().Pause(1).Key(kKeyEnter);  // the issue date of the parameters
  Keys().Pause(1).Key(kKeyEsc);    // the printout in the viewer
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(123));
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(screens[0], HasSubstr(" Řádek příkazu k úhradě "));
  // The groups of the fields in their frames, the payer account in its own.
  for (const char* frame : {"┌ Částka ─", "┌ Na vrub účtu ─", "┌ Datum splatnosti ┐", "┌ Ve prospěch účtu ─",
                            "┌ Symboly platby ─", "┌ Doklad ┐", "┌ Typ ─", "┌ Ostatní údaje platby─", "┌ Zaúčtování ─"})
    EXPECT_THAT(screens[0], HasSubstr(frame)) << screens[0];
  EXPECT_THAT(screens[0], HasSubstr("│      2000145399 / 0100")) << screens[0];
  // The due date in full, beside its weekday.
  EXPECT_THAT(screens[0], HasSubstr("středa· 06.03.2024")) << screens[0];
  const std::string folder = shell::NativePath(shell::ProgramDirectory() + "\\EXPORT");
  std::ifstream in(folder + "/PR05031.TXT", std::ios::binary);
  ASSERT_TRUE(in) << (warnings.empty() ? std::string("no warning") : warnings.back());
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "0603202400001234500308Dlouha 5  \r\nKONEC001\r\n");
  OpenPaymentOrderFiles();
  TPaymentOrderRecord r{};
  int32_t number = 0;
  ASSERT_TRUE(FindPaymentOrderByInternalNumber(2, number, r));
  EXPECT_EQ(r.DATZPRAC.Get(), common::DMYToDate(5, 3, 2024));
}

TEST_F(PaymentOrderCommandTest, F6SwitchesToTheArchiveWhereNewRowsAreRefused) {
  // An archived row, so that the archive opens on its rows.
  recfile::PRecordFile archive = nullptr;
  OpenPaymentOrderFile(archive, true);
  TPaymentOrderRecord old = OrderRow(7, common::DMYToDate(1, 1, 2024));
  old.INTDOKLAD = 9;
  old.ARCDOKLAD = 1;
  AddTo(archive, old);
  ClosePaymentOrderFile(archive);
  L(KeyF(6));
  Keys().Key(kKeyEnter);  // "1. Archív příkazů k úhradě"
  L(KeyF(3));
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(123));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("V archivu nelze pořizovat nové údaje ...")));
}

TEST(PaymentOrderFrameTest, TheFrameCountsAndSumsTheMarkedRows) {
  EXPECT_EQ(PaymentOrderSelectionText(2, 1234.5),
            std::string(" Vybráno :    2 za "_kam) +
                common::FormatRealByPicture(common::AmountPrintPicture(), "", 1234.5) + std::string(" Kč "_kam));
}

}  // namespace
}  // namespace orb::bank::test

namespace orb::bank::test {
namespace {

// The payer's account of a new row left empty: the bank accounts are
// offered and the picked one fills account and bank code.
TEST_F(PaymentOrderCommandTest, AnEmptyPayerAccountPicksTheBankAccount) {
  std::string shown;
  L(KeyF(3));
  Keys().Key(kKeyEnter).Pause(1);  // the parameters of the new row
  Keys().Type("1234.50");
  Keys().Key(kKeyEnter);                    // the empty payer account: the list of bank accounts
  Keys().Pause(1).Pause(1).Key(kKeyEnter);  // the one account picked
  Keys().Key(kKeyEsc);                      // the row left; the question below answers it
  QuestionHook.Set([&](std::string_view) {
    if (shown.empty()) shown = Screen();
    return true;
  });
  L(kKeyEsc).L(kKeyEsc);  // the next new row left unchanged, then the list
  EXPECT_FALSE(shell::CommandDispatcher(123));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_THAT(shown, HasSubstr("│      2000145399 / 0100")) << shown;
}

}  // namespace
}  // namespace orb::bank::test

namespace orb::bank::test {
namespace {

// F12 in the row editor opens the remaining amount, which is closed at first.
TEST_F(PaymentOrderCommandTest, F12OpensTheRemainingAmount) {
  std::string shown;
  L(KeyF(3));
  Keys().Key(kKeyEnter).Pause(1);  // the parameters of the new row
  Keys().Key(KeyF(12));            // in "Uhradit": the remaining amount opens
  Keys().Key(platform::kKeyUp);    // up to it
  Keys().Type("500.00");
  Keys().Key(kKeyEsc);  // the row left; the question below answers it
  QuestionHook.Set([&](std::string_view) {
    if (shown.empty()) shown = Screen();
    return true;
  });
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(123));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_THAT(shown, HasSubstr("│ Návrh ··         500.00 │")) << shown;
}

}  // namespace
}  // namespace orb::bank::test
