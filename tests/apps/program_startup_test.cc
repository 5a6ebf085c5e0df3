// The real start-up of the accounting program (RunProgram with the
// program's own module list), headless, as a station of a network: every
// hook that has a real routine in the program points at it once the
// start-up is done, and every hook still at its stand-in has its row in
// docs/stand-ins.md. A hook built and never stored fails here.
#include "common/period_checks.h"
#include "invoices/core/received_supplies.h"
#include "invoices/screens/zero_vat_screen.h"
#include "partners/core/price_list.h"
#include "invoices/core/received_invoice_payment.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/cash_flow.h"
#include "ledger/screens/documents_exchange.h"
#include "records/vat/vat_return.h"
#include "apps/program_fixture.h"
#include "apps/stand_ins_doc.h"

#include <array>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "bank/core/statement_invoices.h"
#include "base/source_tree.h"
#include "print/screens/form_chooser.h"
#include "invoices/core/document_reversal.h"
#include "ledger/core/tax_records.h"
#include "partners/screens/document_partner_pick.h"
#include "partners/screens/customer_register.h"
#include "partners/core/customers.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_fields.h"
#include "print/core/variables_definition.h"
#include "print/core/variables_file.h"
#include "print/core/viewer.h"
#include "recfile/file_extensions.h"
#include "trade/core/document_dbf.h"
#include "trade/screens/credit_note_orders.h"
#include "ui/entry/period_checks.h"
#include "common/document_services.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/main_panels.h"
#include "bank/core/bank_transfer.h"
#include "bank/screens/cash_book_screen.h"
#include "bank/core/document_exchange_services.h"
#include "bank/core/exchange_differences.h"
#include "bank/screens/saldo_bank_documents.h"
#include "bank/screens/statement_documents.h"
#include "bank/core/statement_save.h"
#include "base/halt.h"
#include "base/stand_ins.h"
#include "base/period_processing_hooks.h"
#include "closing/screens/closing_module.h"
#include "closing/screens/closing_settings.h"
#include "closing/core/document_transfer.h"
#include "closing/core/saldo_link_postings.h"
#include "invoices/core/received_transfer.h"
#include "ledger/core/ledger_saldo_services.h"
#include "receivables/core/invoice_books.h"
#include "closing/core/daxo_import.h"
#include "partners/screens/customer_card.h"
#include "trade/books/issued_invoice_books.h"
#include "trade/books/issued_micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "receivables/core/penny_rounding.h"
#include "receivables/screens/saldo_browse.h"
#include "receivables/core/saldo_statement.h"
#include "receivables/screens/saldo_statement_conditions.h"
#include "trade/books/revenue_posting_transfer.h"
#include "base/kamenicky.h"
#include "bank/core/bank_closing_sources.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/period_closing.h"
#include "invoices/core/received_closing_source.h"
#include "receivables/screens/receivables_init.h"
#include "receivables/screens/receivables_overview.h"
#include "receivables/core/saldo_initial_state.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "records/shell/command_line.h"
#include "shell/startup/demo_unit.h"
#include "records/codelists/global_register.h"
#include "invoices/core/document_vat_services.h"
#include "invoices/screens/received_supplies_dialog.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/screens/received_module.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/document_services.h"
#include "recfile/engine_status.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "records/shell/plain_console.h"
#include "shell/settings/print_helper.h"
#include "shell/users/records_in_use.h"
#include "records/shell/services.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "records/shell/user_record.h"
#include "shell/users/users.h"
#include "trade/screens/document_payment_services.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/tools/calendar.h"
#include "ui/kit/colors.h"
#include "common/shell_values.h"
#include "ui/kit/kit_window.h"
#include "common/devices/serial_ports.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

// The hook's routine is the plain function fn.
template <typename Sig, typename F>
bool PointsAt(const THook<Sig>& hook, F* fn) {
  auto* target = hook.Get().template target<F*>();
  return target != nullptr && *target == fn;
}

// The hook still runs its default (function pointers compared by value,
// anything else by its type).
template <typename Sig>
bool AtDefault(const THook<Sig>& hook) {
  using Ptr = std::add_pointer_t<Sig>;
  auto* now = hook.Get().template target<Ptr>();
  auto* def = hook.Default().template target<Ptr>();
  if (now && def) return *now == *def;
  return hook.IsDefault();
}

// The keys a stand-in may name as the module that replaces it: the modules
// of the program, built or not, and the layers below them.
constexpr const char* kModuleKeys[] = {
    "recfile",  "ui",          "shell",       "exchange",     "print",    "codelists", "ledger",          "closing",
    "partners", "invoices",    "receivables", "bank",         "vat",      "trade",     "trade-documents", "stock",
    "assets",   "smallassets", "catalogues",  "servicetools", "internet", "win32",
};

// Stand-ins in force whose replacing module is built: the part of that
// module they wait for is not built yet (docs/stand-ins.md says which).
// Each one closed leaves this list with its row; a new one would mean a
// built module stopped short. None is open now.
constexpr std::array<const char*, 0> kOpenSeams{};

class ProgramStartupTest : public testing::TProgramTest {
 protected:
  static std::string StandInsDoc() {
    const char* src = orb::test_folders::SourceDir();
    std::ifstream in(fs::path(src) / "docs" / "stand-ins.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(ProgramStartupTest, HooksPointAtTheirRoutinesAndStandInsAreListed) {
  std::vector<std::string> wrong;
  bool checked = false;
  const int code = Run([&] {
    checked = true;
    auto real = [&](const char* what, bool ok) {
      if (!ok) wrong.push_back(what);
    };
    // Records in use (a network station with protection on).
    real("records in use: protection on in the network", shell::RecordProtectionOn());
    real("recfile::CheckRecordInUseHook", PointsAt(recfile::CheckRecordInUseHook, &shell::CheckRecordInUse));
    real("recfile::MarkInUseTableChangedHook", !AtDefault(recfile::MarkInUseTableChangedHook));
    real("ui::MarkRecordInUseHook", PointsAt(ui::MarkRecordInUseHook, &shell::MarkRecordInUse));
    real("ui::ReleaseRecordInUseHook", PointsAt(ui::ReleaseRecordInUseHook, &shell::ReleaseRecordInUse));
    real("recfile::RecordLayer.RecordInUseChecks", recfile::RecordLayer.RecordInUseChecks);
    {
      auto* t = ui::BrowseRowsState().RecordInUseTest.target<bool (*)(std::string_view, int32_t)>();
      real("ui::BrowseRowsState().RecordInUseTest", t && *t == &shell::IsRecordInUse);
    }
    real("shell::ClearInUseMarksHook", PointsAt(shell::ClearInUseMarksHook, &shell::ClearInUseMarksAtExit));
    // The station file and its services.
    real("shell::StationFileOpenHook (open)", shell::StationFileOpenHook());
    real("shell::StationMessageHook", PointsAt(shell::StationMessageHook, &shell::HandleStationMessage));
    real("shell::NetworkKindHook (item 778)", shell::NetworkKindHook() != 0);
    real("shell::UserLoginHook", PointsAt(shell::UserLoginHook, &shell::UserLogin));
    // The dispatcher's handlers and entries.
    real("shell::SettingsCommandHook", PointsAt(shell::SettingsCommandHook, &shell::SettingsCommand));
    real("shell::PrinterSettingsCommandHook",
         PointsAt(shell::PrinterSettingsCommandHook, &shell::PrinterSettingsCommand));
    real("shell::LogMenuCommandHook", PointsAt(shell::LogMenuCommandHook, &shell::LogMenuCommand));
    real("shell::RefreshMainMenuHook", !AtDefault(shell::RefreshMainMenuHook));
    for (const char* entry :
         {"TestOpenFileCount", "EditTextFile", "BrowseStations", "BrowsePhraseBook", "SelectAccountingUnit",
          "ChooseNumberSeries", "AskTimeData", "ShowProcessingOverview", "PrintLinkAccountCards", "AnalyseSales"})
      real(entry, shell::ModuleEntryRegistered(entry));
    // The period closing: the carry through the conversion bridge.
    real("closing::CarrySaldoThroughBridgeHook",
         PointsAt(closing::CarrySaldoThroughBridgeHook, &receivables::CarrySaldoThroughBridge));
    // The customer card and the partner analysis over the issued invoices.
    real("partners::IssuedInvoicesIcoHook", PointsAt(partners::IssuedInvoicesIcoHook, &trade::WriteIssuedInvoicesIco));
    real("partners::PartnerAnalysisSourceHook",
         PointsAt(partners::PartnerAnalysisSourceHook, &trade::TradeAnalysisSource));
    // Desk functions, printing, the serial ports.
    real("shell::OpenDeskTextFileHook", !AtDefault(shell::OpenDeskTextFileHook));
    real("ui::CalendarFileNameHook", PointsAt(ui::CalendarFileNameHook, &shell::GetCalendarFileName));
    real("shell::ExternalPrintHook", PointsAt(shell::ExternalPrintHook, &shell::ExtprintPrintFile));
    real("trade::AskPaymentOrderSelection",
         PointsAt(trade::AskPaymentOrderSelection, &trade::AskPaymentOrderSelectionDialog));
    real("partners::PickZeroVatType", PointsAt(partners::PickZeroVatType, &invoices::PickPriceListZeroVatType));
    real("partners::ReleaseZeroVatType", PointsAt(partners::ReleaseZeroVatType, &invoices::ReleaseZeroVatTypeTexts));
    real("partners::CustomerTableHooks().AfterMark",
         partners::CustomerTableHooks().AfterMark == &partners::CustomerAfterMark &&
             partners::CustomerTableHooks().ResetMarks == &partners::ClearMarkedCustomerSums);
    real("print::StatementKeyNameHook", PointsAt(print::StatementKeyNameHook, &partners::StatementKeyName));
    // The viewer reads its keys through the idle loop; the station file has
    // its own names.
    real("print::ViewerHooks().ViewerKey", PointsAt(print::ViewerHooks().ViewerKey, &shell::ReadViewerKey));
    real("shell::StationFileExtensions", recfile::FileExtensions().data == "DAT" &&
                                             fs::exists(fs::path(unit) / "AAA__NET.00D") &&
                                             !fs::exists(fs::path(unit) / "AAA__NET.DAT"));
    real("common::InitPortInterface (exit procedure chained)", common::SerialState().exitChained);
    common::LastDeviceError() = 0;
    common::TSerialPort port;
    common::PortInterface().PortCharReady(&port);
    real("common::PortInterface (the serial driver)", common::LastDeviceError() != common::kNoSerialDriverError);

    // The sources of the monthly run's linking file.
    {
      closing::TTransferHooks& t = closing::TransferHooks;
      real("TransferHooks.FindInvoiceCurrency", PointsAt(t.FindInvoiceCurrency, &trade::FindTransferInvoiceCurrency));
      real("TransferHooks.ReverseChargeVatAccounts",
           PointsAt(t.ReverseChargeVatAccounts, &invoices::PeriodReverseChargeAccounts));
      // The VAT closing of a period and the VAT settings dialog of the received supplies.
      real("PeriodCheckHooks().VatClosingTestA",
           PointsAt(common::PeriodCheckHooks().VatClosingTestA, &vat::IsVatReturnClosedDph2));
      real("PeriodCheckHooks().VatClosingTestB",
           PointsAt(common::PeriodCheckHooks().VatClosingTestB, &vat::IsVatReturnClosedPdph));
      real("VatSettingsDialogHook", !AtDefault(invoices::VatSettingsDialogHook));
    }

    // The accounting and cash documents joined to the invoices, the bank
    // and the trade documents.
    {
      ledger::TDocumentServiceHooks& d = ledger::DocumentServices;
      real("ledger::DocumentServices.EditReceivedSupplies",
           PointsAt(d.EditReceivedSupplies, &invoices::EditDocumentReceivedSupplies));
      real("ledger::DocumentServices.MatchPaymentToInvoice",
           PointsAt(d.MatchPaymentToInvoice, &trade::MatchDocumentPaymentToInvoice));
      real("ledger::DocumentServices.ComputeExchangeRateDifferences",
           PointsAt(d.ComputeExchangeRateDifferences, &bank::EditDocumentExchangeDifference));
      real("invoices::ReceivedModuleHooks().MakePaymentOrders",
           !AtDefault(invoices::ReceivedModuleHooks().MakePaymentOrders));
      real("invoices::ReceivedFormBankHooks().ValidateConstantSymbol",
           !AtDefault(invoices::ReceivedFormBankHooks().ValidateConstantSymbol));
      real("invoices::ReceivedFormBankHooks().ConstantSymbolName",
           !AtDefault(invoices::ReceivedFormBankHooks().ConstantSymbolName));
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(checked);
  std::string w;
  for (const auto& s : wrong) w += "\n  " + s;
  EXPECT_TRUE(wrong.empty()) << "hooks not pointing at their routine after the start-up:" << w;
}

// Every stand-in in force after the start-up has its row in
// docs/stand-ins.md, every row names a stand-in in force, and no stand-in
// waits for a module that has registered itself.
TEST_F(ProgramStartupTest, StandInsInForceAreTheRowsOfTheList) {
  const std::string doc = StandInsDoc();
  ASSERT_FALSE(doc.empty()) << "docs/stand-ins.md not found under " << orb::test_folders::SourceDir();
  std::vector<TStandInInForce> inForce;
  std::vector<std::string> built;
  std::vector<std::string> problems;
  const int code = Run([&] {
    // The hook sets made on their first use, so that their stand-ins are
    // declared before the list is taken.
    trade::DocumentExchangeStockHooks();
    ledger::TaxRecordSources();
    print::DefinitionSources();
    common::SmallDialogSources();
    ui::MainScreenSources();
    ui::AltHelpSources();
    common::PeriodCheckHooks();
    print::VariablesSources();
    print::ViewerHooks();
    invoices::ReceivedModuleHooks();
    receivables::OverviewSources();
    inForce = StandInsInForce();
    built = BuiltModules();
  });
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(built.empty()) << "no module declared itself built";
  // Every module and layer of the program declares itself built, but the
  // stock (its registration is still being finished) and the Windows
  // programs, which this system does not have.
  for (const char* key : kModuleKeys)
    if (std::string_view(key) != "stock" && std::string_view(key) != "win32" &&
        std::find(built.begin(), built.end(), key) == built.end())
      problems.push_back(std::string("module that does not declare itself built: ") + key);
  // The seams into built modules still open are named here one by one, so
  // that none is added unseen and each closed one leaves the list.
  std::vector<std::string> open;
  for (const auto& s : inForce)
    if (std::find(std::begin(kOpenSeams), std::end(kOpenSeams), s.service) != std::end(kOpenSeams))
      open.push_back(s.service);
  for (const char* seam : kOpenSeams)
    if (std::find(open.begin(), open.end(), seam) == open.end())
      problems.push_back(std::string("open seam no longer in force, take it out of kOpenSeams: ") + seam);
  for (auto& p : testing::StandInProblems(testing::StandInRows(doc), inForce, built, open)) problems.push_back(p);
  for (const auto& s : inForce)
    if (std::find(std::begin(kModuleKeys), std::end(kModuleKeys), s.replacedBy) == std::end(kModuleKeys))
      problems.push_back("stand-in replaced by an unknown module key: " + s.service + " (" + s.replacedBy + ")");
  std::string p;
  for (const auto& s : problems) p += "\n  " + s;
  for (const auto& s : inForce) std::printf("stand-in in force: %s (%s)\n", s.service.c_str(), s.replacedBy.c_str());
  EXPECT_TRUE(problems.empty()) << "docs/stand-ins.md does not match the stand-ins in force:" << p;
}

// The saldokonto's hooks into the invoice books, the bank and the closing,
// and the bank statements' own, after the real start-up.
TEST_F(ProgramStartupTest, SaldokontoAndBankStatementHooksPointAtTheirRoutines) {
  std::vector<std::string> wrong;
  const int code = Run([&] {
    auto real = [&](const char* what, bool ok) {
      if (!ok) wrong.push_back(what);
    };
    real("bank::NewAccountingDocumentForLineHook",
         PointsAt(bank::NewAccountingDocumentForLineHook, &bank::EnterAccountingDocumentForLine));
    real("bank::CashBookConditionsHook", PointsAt(bank::CashBookConditionsHook, &bank::EditCashBookConditions));
    real("receivables::BankLineExchangeDifferenceHook",
         PointsAt(receivables::BankLineExchangeDifferenceHook, &bank::MicroSaldoBankLineDifference));
    real("receivables::StorePennyBankDocumentHook",
         PointsAt(receivables::StorePennyBankDocumentHook, &bank::StorePennyBankDocument));
    real("receivables::PennyDocumentNumberCheckHook",
         PointsAt(receivables::PennyDocumentNumberCheckHook, &bank::PennyDocumentNumberMessage));
    real("ledger::PickSaldoSourceKind", PointsAt(ledger::PickSaldoSourceKind, &receivables::PickSaldoSourceKindLetter));
    real("closing::BalanceDayInvoiceHook",
         PointsAt(closing::BalanceDayInvoiceHook, &receivables::KeepBalanceDayInvoice));
    real("ProcessingProtocolLineHook", PointsAt(ProcessingProtocolLineHook, &closing::WriteProcessingProtocolLine));
    real("closing::ClosingSettingsHooks.ResetSaldoCorrections",
         PointsAt(closing::ClosingSettingsHooks.ResetSaldoCorrections, &receivables::ResetSaldoMonthlyCorrections));
    // The statement list is drawn in the document lists' colours, not the code lists'.
    real("bank statement list in the document list colours",
         ui::ColorSets().DocListColors != ui::ColorSets().BrowseColors && bank::OpenBankDocumentList() &&
             bank::GetBankContext().HeaderFile->Colours == ui::ColorSets().DocListColors);
    bank::CloseBankDocumentFiles();
    // The report language of the register is the document and chart language.
    shell::Naming().ForeignLanguageCode = 2;
    real("common::DocumentLanguageHook and ChartLanguageHook follow InsJazykTyp",
         common::DocumentLanguageHook() == 2 && common::ChartLanguageHook() == 2);
    shell::Naming().ForeignLanguageCode = 0;
  });
  EXPECT_EQ(code, 0);
  std::string w;
  for (const auto& s : wrong) w += "\n  " + s;
  EXPECT_TRUE(wrong.empty()) << "hooks not pointing at their routine after the start-up:" << w;
}

// One byte through a pipe; 0 when the other side is gone or has said
// nothing for a minute (a station that ended early fails the test, it
// does not hang it).
char ReadByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 60000) != 1) return 0;
  char c = 0;
  return ::read(fd, &c, 1) == 1 ? c : 0;
}
void WriteByte(int fd, char c) { (void)!::write(fd, &c, 1); }

// Two stations (two processes) through the program's start-up in one unit:
// a record station 1 edits is in use on station 2, which sees station 1
// logged in; when station 1 ends, its mark is gone.
TEST_F(ProgramStartupTest, TwoStationsShareTheInUseMarksThroughTheStationFile) {
  int toParent[2], toFirst[2], toSecond[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toFirst), 0);
  ASSERT_EQ(::pipe(toSecond), 0);
  const std::string table = unit + "\\CIS_FRAZ";
  auto station = [&](int number, std::function<void()> check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int code = Run(std::move(check), number);
      std::fflush(nullptr);
      ::_exit(code == 0 ? 0 : 1);
    }
    return pid;
  };
  const pid_t first = station(1, [&] {
    recfile::PRecordFile t = nullptr;
    recfile::InitRecordFile(t);
    t->Name = table;
    t->CurrentRecord = 5;
    ui::MarkRecordInUseHook(t);  // what the browse loop does around an edit
    WriteByte(toParent[1], 'm');
    ReadByte(toFirst[0]);  // until the parent lets station 1 end
    recfile::DisposeRecordFile(t);
  });
  ASSERT_GT(first, 0);
  ASSERT_EQ(ReadByte(toParent[0]), 'm');
  const pid_t second = station(2, [&] {
    WriteByte(toParent[1], shell::IsRecordInUse(table, 5) && !shell::IsOnlyStation() ? 'y' : 'n');
    ReadByte(toSecond[0]);  // until station 1 has ended
    WriteByte(toParent[1], !shell::IsRecordInUse(table, 5) && shell::IsOnlyStation() ? 'y' : 'n');
  });
  ASSERT_GT(second, 0);
  EXPECT_EQ(ReadByte(toParent[0]), 'y') << "station 2 does not see the mark of station 1";
  WriteByte(toFirst[1], 'g');
  int status = -1;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  WriteByte(toSecond[1], 'g');
  EXPECT_EQ(ReadByte(toParent[0]), 'y') << "the mark of station 1 outlived its end";
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : {toParent[0], toParent[1], toFirst[0], toFirst[1], toSecond[0], toSecond[1]}) ::close(fd);
}

}  // namespace
}  // namespace orb
