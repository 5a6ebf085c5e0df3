/*
 * Shows the synthetic accounts in a browse and an entry form and checks the account field of other
 * forms against them. The file and record buffers come from SyntheticList(), while the typed texts
 * live in gForm and gSearch. A browse row is read into the shared record by ShowCurrent, goes to
 * the form through LoadForm and returns through CompleteField. The field check opens the list for
 * itself through TSyntheticListScope when needed, whereas the menu command expects the file to be
 * allocated already.
 */
#include "codelists/screens/synthetic_accounts_screen.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/chart_of_accounts.h"
#include "records/shell/install_record.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

uint8_t* Bytes(TSyntheticAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TSyntheticAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TSyntheticAccountRecord*>(p); }
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }

}  // namespace

// The tree label looks up the next entry in the index, so formatting a row in order 1 also reads
// the file; order 2 uses just the record.
std::string FormatSyntheticListLine(const TSyntheticAccountRecord& r, int order) {
  if (order == 1) return Pad(SyntheticTreeLabelInList(r.Code.view()), 20) + Pad(r.Name.view(), 60);
  return " " + Pad(r.Name.view(), 60) + " " + Pad(r.Code.view(), 6);
}

std::string SyntheticListHeaderText(int order) {
  if (order == 1) return std::string(" ÚČET   TEXT"_kam);
  return " TEXT" + std::string(57, ' ') + std::string("ÚČET"_kam);
}

// ---- Browse and form ----------------------------------------------------------------

namespace {

struct TForm {
  std::string code, name;
};
TForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  gForm.code = Rec(record).Code.str();
  gForm.name = Rec(record).Name.str();
}

void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(s.current->number == 0 ? std::string("Třída, skupina nabo syntetická část účtu "_kam)
                                         : std::string("Název"_kam));
}

// Leaving a field by cancel, or without storing, must not touch the record. In other cases the
// normalized values are loaded back and redrawn, so the form never shows text that differs from
// the record.
void CompleteField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  TSyntheticAccountRecord& r = SyntheticList().Record;
  r.Code = Cut(gForm.code, 6);
  r.Name = Cut(gForm.name, 60);
  NormalizeSyntheticRecord(r);
  LoadForm(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

// An existing form is reused, since its fields are already tied to gForm. The final LoadForm gives
// a new form the current record at once.
void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 5, 5, 76, 8, std::string(" Třída - skupina "_kam), ui::ColorSets().FormColors, 0);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "   TSU ", 1, 1, "999999", 1, 9, 6, 0, nullptr, gForm.code);
  ui::AddStringField(*s, "  Text ", 2, 1, std::string(60, 'X'), 2, 9, 60, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, Bytes(SyntheticList().Record));
}

void ShowCurrent(int32_t number) {
  TSyntheticListState& s = SyntheticList();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  // The engine status is saved around the read so that a failure here does not look like a failure
  // of the browse.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  recfile::ReadRecordAt(s.File, Bytes(s.Record), number);
  recfile::EngineStatus() = kept;
}

void SearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TForm{};
  if (Order(table) == 1)
    ui::AddStringField(screen, "Syntetický účet : "_kam, 2, 3, "999999", 2, 21, 6, 0, nullptr, gSearch.code);
  else ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(60, 'X'), 2, 16, 25, 0, nullptr, gSearch.name);
}

// Typing 39 in order 1 searches for 39 and four blanks, the full width of the code index.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (Order(table) == 1) key = Pad(common::TrimText(gSearch.code), 6);
  else key = common::MakeSortKey(common::TrimText(gSearch.name));
}

// Any order other than 1 turns into 1. The key text follows the new order and is built from the
// record last read.
void ToggleOrder(recfile::TRecordFile* file) {
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  BuildSyntheticKey(file->CurrentKeyText, Bytes(SyntheticList().Record), file->CurrentKey);
}

}  // namespace

bool BrowseSyntheticAccounts(recfile::TRecordFile* file, bool selectMode) {
  TSyntheticListState& s = SyntheticList();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  TListBrowse b;
  b.form = BuildForm;
  b.left = 5, b.top = 3, b.right = 80, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int order) { return FormatSyntheticListLine(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return SyntheticListHeaderText(order == 1 ? 1 : 2); };
  b.currentRecord = ShowCurrent;
  b.searchForm = SearchForm;
  b.searchKey = SearchKey;
  b.newRecord = ClearSyntheticRecord;
  b.sort = ToggleOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

// The file must not be null here; unlike the browse, this function uses it without a check.
uint8_t EditSyntheticAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing) {
  TSyntheticListState& s = SyntheticList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, ClearSyntheticRecord, BuildForm, Bytes(s.Saved), Bytes(s.Record));
}

// opened_ is set before the list is opened and remembers who did it, so in nested scopes just the
// one that found the list closed will close it.
TSyntheticListScope::TSyntheticListScope() : opened_(!IsSyntheticListOpen()) {
  if (opened_) OpenSyntheticAccounts();
}

// Closing also blanks the shared record, so anything needed from it must be copied out before the
// scope ends.
TSyntheticListScope::~TSyntheticListScope() {
  if (opened_) CloseSyntheticAccounts();
}

bool ValidateSyntheticAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (shell::InstallationRecord().ZakazKontrolyUctovani != 0) return true;
  const std::string kept = Cut(field.text, 6);
  // The check runs in the chart's form wherever that form is opened (from an
  // account field of another form too): the list is opened for it when its
  // caller did not, and the chart's right applies to it, as in command 423,
  // so a missing synthetic account can be added on the spot.
  const TSyntheticListScope list;
  TSyntheticListState& s = SyntheticList();
  // The file can be used without a null check, because the scope has opened it or the program has
  // halted with the open failure.
  const uint16_t keptAccess = s.File->AccessArea;
  s.File->AccessArea = kChartAccessCommand;
  const bool ok = ui::LookupCodeValue(
      s.File, Bytes(s.Record),
      [](std::string_view text, uint8_t* record) {
        auto& r = *reinterpret_cast<TSyntheticAccountRecord*>(record);
        r = TSyntheticAccountRecord{};
        // Only the first three characters are looked up, so 399100 is checked as account 399.
        r.Code = SyntheticCodeOfAccount(text);
      },
      [](std::string& text, const uint8_t* record) { text = common::TrimText(Rec(record).Code.view()); },
      [](recfile::TRecordFile* list, bool select) { return BrowseSyntheticAccounts(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) {
        return EditSyntheticAccountRecord(list, dialog, existing);
      },
      field, code, message);
  // The right goes back before either return, so a refused code does not leave the lent one behind
  // in a list that stays open.
  if (s.File != nullptr) s.File->AccessArea = keptAccess;
  if (!ok) return false;
  // The kept text comes back with its leading part taken from the picked
  // code: 399100 with 395 picked becomes 395100.
  const std::string picked = field.text;
  const size_t blank = picked.find(' ');
  // The smaller length keeps the replacement inside the kept text: picked 395 and kept 399100 give
  // n = 3, and 100 stays.
  const size_t n = std::min({blank == std::string::npos ? picked.size() : blank, kept.size()});
  std::string result = kept;
  result.replace(0, n, picked.substr(0, n));
  field.text = result;
  return true;
}

// The chart's right is in force just for this browse. Without an allocated file the command does
// nothing.
void RunSyntheticAccountsCommand() {
  TSyntheticListState& s = SyntheticList();
  if (s.File == nullptr) return;
  const uint16_t kept = s.File->AccessArea;
  s.File->AccessArea = kChartAccessCommand;
  BrowseSyntheticAccounts(s.File, false);
  if (s.File != nullptr) s.File->AccessArea = kept;
}

}  // namespace orb::codelists
