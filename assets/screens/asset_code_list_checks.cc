// The checks of the entry fields that take a code of an asset code list:
// the code looked up in its list (opened for the check where no command
// has it open), with the list offered to choose from or to add to.
#include "assets/screens/asset_code_list_screens.h"

#include <array>
#include <cstring>

#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/record_access.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_loop.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "records/codelists/code_list.h"
#include "records/shell/install_record.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "assets/screens/asset_code_list_form.h"

namespace orb::assets {

using codelists::Cut;

using namespace code_list_form;

namespace {

// The common check is given four callbacks over the list's own buffer: one writes a typed code
// into a record, one reads the code back as the field shows it, and two open the list or the
// record's form. ValidateListCode does the deciding; what is settled here is how each list forms
// its key.
bool LookUpAssetListCode(Id id, ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = L(id).File;
  l.record = L(id).Current();
  l.setKey = [id](std::string_view value, uint8_t* record) {
    // Zeroing first leaves nothing of an earlier record in the current buffer, and the next free
    // code that NewRecord puts there is then overwritten by the typed one. In another buffer only
    // the code is replaced.
    if (record == L(id).Current()) NewRecord(id);
    if (IsSimpleList(id)) {
      const TCodeListLayout& lay = SimpleListInfo(id).layout;
      SetCodeListCode(record, lay, common::RightAlignNumber(Cut(value, lay.codeWidth), lay.codeWidth));
    } else if (id == Id::TaxGroups) {
      // The field holds just the last two characters of a group number; the increase in front
      // comes from TaxGroupIncrease(), so with "00" in force a typed "1a" is looked up as "001a".
      reinterpret_cast<TTaxDepreciationGroup*>(record)->Number = TaxGroupNumberOf(TaxGroupIncrease(), value);
    } else if (id == Id::Plans) {
      reinterpret_cast<TAccountingDepreciationPlan*>(record)->Number = common::RightAlignNumber(Cut(value, 3), 3);
    }
  };
  l.keyText = [id](const uint8_t* record) {
    if (IsSimpleList(id)) return CodeListCode(record, SimpleListInfo(id).layout);
    // The counterpart of setKey: "001a" goes back to the field as "1a". Both must keep the same
    // split of two and two characters.
    if (id == Id::TaxGroups) return reinterpret_cast<const TTaxDepreciationGroup*>(record)->Number.str().substr(2, 2);
    return reinterpret_cast<const TAccountingDepreciationPlan*>(record)->Number.str();
  };
  l.browse = [id](recfile::TRecordFile*, bool select) { return BrowseAssetList(id, select); };
  l.edit = [id](recfile::TRecordFile*, bool dialog, bool existing) {
    return EditAssetListRecord(id, dialog, existing);
  };
  // Must live until ValidateListCode returns, because the list and the record's form are opened
  // from inside it. BrowseAssetList puts a guard of its own on the same file; that one ends first
  // and restores the read-only value, this one then restores the real access.
  const TGroupsLookOnly lookOnly(id);
  return codelists::ValidateListCode(field, code, message, l);
}

}  // namespace

bool ValidateAssetListCode(Id id, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // A list that no command has open is opened for the check alone.
  const bool opened = !IsAssetListOpen(id);
  if (opened) OpenAssetList(id);
  const bool accepted = LookUpAssetListCode(id, field, code, message);
  // Closed only when opened here, so a list that a command is browsing keeps its file and buffers.
  if (opened) CloseAssetList(id);
  return accepted;
}

bool ValidateAssetLocation(ui::TEntryField& f, uint8_t& c, std::string& m) {
  return ValidateAssetListCode(Id::Locations, f, c, m);
}
bool ValidateAcquisitionMethod(ui::TEntryField& f, uint8_t& c, std::string& m) {
  return ValidateAssetListCode(Id::Acquisition, f, c, m);
}
bool ValidateDisposalReason(ui::TEntryField& f, uint8_t& c, std::string& m) {
  return ValidateAssetListCode(Id::Disposal, f, c, m);
}
bool ValidateTaxDepreciationGroup(ui::TEntryField& f, uint8_t& c, std::string& m) {
  return ValidateAssetListCode(Id::TaxGroups, f, c, m);
}
bool ValidateAccountingDepreciationPlan(ui::TEntryField& f, uint8_t& c, std::string& m) {
  return ValidateAssetListCode(Id::Plans, f, c, m);
}
}  // namespace orb::assets
