// The forms of the trade documents' lists and entry screens chosen, and the
// import of documents on request.
#include "trade/screens/document_lists.h"
#include "trade/screens/trade_exchange.h"
#include "trade/screens/receivable_reports_screen.h"
#include "trade/screens/document_print_screen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "bank/core/statement_invoices.h"
#include "base/halt.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/text_lines.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "common/shell_values.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/document_reversal.h"
#include "invoices/screens/document_reversal_menu.h"
#include "ledger/screens/micro_saldo_browse.h"
#include "platform/console.h"
#include "platform/file.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "partners/core/price_list.h"
#include "recfile/marks.h"
#include "trade/core/costing_revaluation.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "trade/screens/trade_service_commands.h"
#include "shell/main/macros.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_archive.h"
#include "trade/screens/list_selection_dialogs.h"
#include "ui/entry/user_forms.h"
#include "trade/core/document_detail.h"
#include "trade/core/document_files.h"
#include "trade/core/document_list.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/record_helpers.h"
#include "trade/core/small_services.h"
#include "trade/core/stock_services.h"
#include "trade/screens/credit_note_orders.h"
#include "trade/screens/document_editor.h"
#include "trade/screens/document_list_screen.h"
#include "trade/screens/revenue_posting_documents_screen.h"
#include "trade/screens/revenue_posting_screen.h"
#include "trade/screens/unposted_selection.h"
#include "trade/screens/delivery_note_invoicing.h"
#include "trade/screens/order_realisation.h"
#include "trade/screens/production_screens.h"
#include "trade/core/stock_write_off.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

bool EntryScreenFormSelect(uint8_t code, bool pick) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  std::string name;
  if (code >= 11 && code <= 14) name = ir.InsFrmPorizeniDodList.str();
  else if (code >= 15 && code <= 18) name = ir.InsFrmPorizeniPrijateObjed.str();
  else if (code >= 19 && code <= 22) name = ir.InsFrmPorizeniVystaveneObjed.str();
  else if (code >= 23 && code <= 26) name = ir.InsFrmPorizeniProdejna.str();
  else if (code == 28) name = ir.InsFrmPorizeniNabidka.str();
  else if (code == 29) name = ir.InsFrmPorizeniKalkulace.str();
  else name = ir.InsFrmPorizeniFakt.str();
  name = common::TrimText(name);
  // A name whose extension names no form variant ("F", "P" ...) gets "F01".
  const size_t dot = name.rfind('.');
  const char variant = dot == std::string::npos || dot + 1 >= name.size() ? '\0' : char(std::toupper(name[dot + 1]));
  if (!name.empty() && variant != 'F' && variant != 'P' && variant != 'S' && variant != 'G')
    name = name.substr(0, dot == std::string::npos ? name.size() : dot) + ".F01";
  if (pick && !PickEntryScreenForm(name)) return false;
  TradeListState().EntryForm = name.substr(0, 12);
  return true;
}

bool PickEntryScreenForm(std::string& name) {
  // The chooser lists the variants of the form in the forms folder, the
  // given one proposed.
  const std::string stem = name.substr(0, name.rfind('.'));
  std::string chosen = name;
  if (!ui::PickFormHook(shell::GetFormsFolder() + stem + ".F??", chosen) || common::TrimText(chosen).empty())
    return false;
  name = common::TrimText(chosen);
  return true;
}

void ChooseListForm(recfile::TRecordFile* f) {
  TTradeListState& s = TradeListState();
  if (f == nullptr) return;
  std::string name = s.FileForm.empty() ? s.EntryForm : s.FileForm;
  if (PickEntryScreenForm(name)) {
    s.FileForm = name.substr(0, 12);
    s.EntryForm = s.FileForm;
  } else {
    s.FileForm.clear();
  }
}

void ImportOnRequest(recfile::TRecordFile* f) {
  if (f == nullptr) return;
  if (shell::GlobalSettings().Typ_ExportImport != 2) {
    ReportHook(BoxedLineHook(f->Description) + std::string("Import není povolen.~"_kam));
    return;
  }
  if (TradeListState().ModuleCode != 0) return;
  // The imported invoices keep their numbers.
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  const uint8_t kept = ir.PrecislovatFakt;
  ir.PrecislovatFakt = 0;
  ImportTradeDocuments(kFileFakturyH, f, CurrentTradeFiles().Lines);
  ir.PrecislovatFakt = kept;
  recfile::FlushRecordFile(f);
}

}  // namespace orb::trade
