// The forms of the trade documents' lists and entry screens chosen, and the
// import of documents on request.
#include "trade/screens/document_lists.h"
#include "trade/screens/trade_exchange.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/program_hooks.h"
#include "common/number_text.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "ui/entry/user_forms.h"
#include "trade/core/document_files.h"

namespace orb::trade {

// Sets the entry form for a document code from the installation settings; codes outside the listed
// ranges, 27 among them, use the invoice form. With pick the user may change the proposal, and
// leaving the chooser returns false with EntryForm unchanged.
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
  // "ABC", "ABC." and "ABC.X1" all become "ABC.F01", while "ABC.f02" stays because the letter is
  // compared in upper case. A blank setting stays blank.
  if (!name.empty() && variant != 'F' && variant != 'P' && variant != 'S' && variant != 'G')
    name = name.substr(0, dot == std::string::npos ? name.size() : dot) + ".F01";
  if (pick && !PickEntryScreenForm(name)) return false;
  // Twelve characters hold a name of eight, the dot and an extension of three.
  TradeListState().EntryForm = name.substr(0, 12);
  return true;
}

// Changes name just when a form was chosen; a refused or blank choice returns false and leaves it
// alone.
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

// A chosen form is kept in both FileForm and EntryForm. Leaving the chooser clears FileForm but
// not EntryForm, which is then the next proposal.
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
  // This test comes before the module test, so the refusal is reported in a list of any module.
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
  // The setting belongs to the shared installation record, so it is put back as soon as the import
  // returns.
  ir.PrecislovatFakt = kept;
  recfile::FlushRecordFile(f);
}

}  // namespace orb::trade
