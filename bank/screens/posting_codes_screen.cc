// The list of the bank posting codes and its form (menu command 428).
#include "bank/screens/posting_codes_screen.h"

#include "bank/core/posting_codes.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using partners::RecordAt;
using partners::RecordBytes;

const TBankPostingCodeRecord& Rec(const uint8_t* p) { return RecordAt<TBankPostingCodeRecord>(p); }

// Any current key other than 2, and a null file, count as order 1, so the code below only ever
// deals with order 1 (the code) or 2 (the name).
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

void RequireOpen() {
  if (!IsBankPostingCodeFileOpen()) Halt(502);
}

// The values as the entry fields edit them: gForm belongs to the form, gSearch to the search box
// of the list. They are kept apart so that typing a search leaves the record on the card alone.
struct TPostingForm {
  std::string code, name, symbol, text, suau, invoice, plot, order, machine, centre, performance, oj2;
  TReal48 amount;
} gForm, gSearch;

// Has the signature of the file's PrepareForm callback, and the other functions here call it
// directly with no first argument. It fills gForm whatever table is passed; a form already on the
// screen shows the new values only after it is drawn again.
void LoadForm(void*, uint8_t* record) {
  const TBankPostingCodeRecord& r = Rec(record);
  gForm.code = r.Kod.str();
  gForm.name = r.Nazev.str();
  gForm.symbol = r.VarSymbol.str();
  gForm.amount = r.Castka;
  gForm.text = r.TextUhrady.str();
  gForm.suau = r.SuAu.str();
  gForm.invoice = r.Faktura.str();
  gForm.plot = r.Pozemek.str();
  gForm.order = r.Zakazka.str();
  gForm.machine = r.Stroj.str();
  gForm.centre = r.Stredisko.str();
  gForm.performance = r.Vykon.str();
  gForm.oj2 = r.Oj2.str();
}

// The way back from the text fields to a record. The lengths given to Cut equal the entry lengths
// in OpenPostingForm, so a field widened there needs the same change here. Normalising comes last,
// so that it works on the complete record; the search key relies on this as well.
void StoreForm(TBankPostingCodeRecord& r, const TPostingForm& f) {
  r.Kod = Cut(f.code, 6);
  r.Nazev = Cut(f.name, 30);
  r.VarSymbol = Cut(f.symbol, 10);
  r.Castka = f.amount;
  r.TextUhrady = Cut(f.text, 20);
  r.SuAu = Cut(f.suau, 6);
  r.Faktura = Cut(f.invoice, 10);
  r.Pozemek = Cut(f.plot, 5);
  r.Zakazka = Cut(f.order, 4);
  r.Stroj = Cut(f.machine, 4);
  r.Stredisko = Cut(f.centre, 5);
  r.Vykon = Cut(f.performance, 4);
  r.Oj2 = Cut(f.oj2, 6);
  NormalizeBankPostingCode(r);
}

// Runs after a field has been edited. The whole form goes into the shared record and is read back,
// so the user sees the values as normalised and cut, not as typed. After a cancel or a leave
// without storing, the record keeps what it had; the screen is drawn again in either case.
void CompletePostingField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm(PostingCodes().Record, gForm);
    LoadForm(nullptr, RecordBytes(PostingCodes().Record));
  }
  ui::DrawEntryScreen(s);
}

// Only the code (field 0) and the name (field 1) have a hint; for the other fields an empty text
// replaces the previous one.
void ShowPostingHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  MessageLineHook(n == 0 ? std::string("Číslo"_kam) : n == 1 ? std::string("Název"_kam) : std::string());
}

// Rows 3 and 7 are the ones OpenPostingForm leaves without a field: the code and name stand above,
// the search conditions between, the posting result below. The titles are written after the lines
// because they overwrite part of them.
void DrawPostingBars(ui::TEntryScreen& s) {
  std::string line;
  for (int i = 0; i < 48; ++i) line += "─"_kam;
  for (int row : {3, 7}) ui::WriteInWindow(1, row, line, s.promptColor);
  ui::WriteInWindow(16, 3, " Klíč pro hledání "_kam, s.promptColor);
  ui::WriteInWindow(18, 7, " Zaúčtování "_kam, s.promptColor);
}

// The list's columns, shared by the card below it.
constexpr uint8_t kListLeft = 15, kListRight = 65, kListBottom = 18;

// A table that already has its form keeps it, so repeated calls are harmless. The fields are bound
// to gForm and the values come from the shared record of PostingCodes(), not from the table passed
// in.
void OpenPostingForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  // Below the list the card shows its first rows (as many as the list's
  // pane gives) and grows upwards while it is edited; alone it is a dialog.
  const ui::TDialogColors& colours = paneMode ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  const int top = paneMode ? codelists::PaneFormTop(table, kListBottom + 1) : 4;
  const int bottom = paneMode ? 23 : 20;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, kListLeft, top, kListRight, bottom, " Účtování banky "_kam, colours, 1);
  constexpr int v = 18;
  // Prompts start at column 2; with 15 characters and the space added by the lambda the value
  // begins at column 2 + 15 + 1 = 18, which is v.
  codelists::PromptWidth = 15;
  auto prompt = [](int level) { return codelists::GetDimensionPrompt(level) + " "; };
  // This is a default for the fields added after it, so the order of the calls matters: the code
  // and the name must be filled in, and everything added after the switch back to false may stay
  // empty.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "Kód"_kam, 1, 2, "999999", 1, v, 6, 0, nullptr, gForm.code);
  ui::AddStringField(*s, "Název"_kam, 2, 2, std::string(30, 'X'), 2, v, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "Var. symbol", 4, 2, std::string(10, '9'), 4, v, 10, 0, nullptr, gForm.symbol);
  ui::AddRealField(*s, "Částka"_kam, 5, 2, "###,###,###.##", 5, v, 0, -1e12, 1e12, 2, gForm.amount);
  ui::AddStringField(*s, "Text úhrady"_kam, 6, 2, std::string(20, 'X'), 6, v, 20, 0, nullptr, gForm.text);
  ui::AddStringField(*s, "SuAu", 8, 2, "999999", 8, v, 6, 0, codelists::ValidateAccountCode, gForm.suau);
  ui::AddStringField(*s, "Faktura", 9, 2, std::string(10, '9'), 9, v, 10, 0, nullptr, gForm.invoice);
  ui::AddStringField(*s, prompt(7), 10, 2, "99999", 10, v, 5, 0, codelists::ValidatePlotCode, gForm.plot);
  ui::AddStringField(*s, prompt(5), 11, 2, "9999", 11, v, 4, 0, codelists::ValidateOrderCode, gForm.order);
  ui::AddStringField(*s, prompt(6), 12, 2, "9999", 12, v, 4, 0, codelists::ValidateMachineCode, gForm.machine);
  ui::AddStringField(*s, prompt(3), 13, 2, "99999", 13, v, 5, 0, codelists::ValidateCostCentreCode, gForm.centre);
  ui::AddStringField(*s, prompt(4), 14, 2, "9999", 14, v, 4, 0, codelists::ValidateLinkedPerformanceCode,
                     gForm.performance);
  ui::AddStringField(*s, prompt(8), 15, 2, "999999", 15, v, 6, 0, codelists::ValidateOj2Code, gForm.oj2);
  // The fields of plot, order, machine, cost centre, performance and OJ2.
  const int levels[6] = {7, 5, 6, 3, 4, 8};
  // Fields are numbered from 0 in the order they were added, so the plot is field 7 and OJ2 field
  // 12. The levels must stand in that same order: for i = 2, level 6 decides about field 9, the
  // machine. A field inserted above the plot shifts the 7. Dimensions not in use are protected
  // from entry.
  for (int i = 0; i < 6; ++i) ui::SetFieldProtection(*s, 7 + i, !codelists::IsDimensionUsed(levels[i]));
  s->preEdit = ShowPostingHint;
  s->postEdit = CompletePostingField;
  s->afterDraw = DrawPostingBars;
  table->Form = s;
  // The values must be in gForm before the first drawing; the fields were added while it still
  // held those of an earlier record.
  LoadForm(nullptr, RecordBytes(PostingCodes().Record));
  ui::DrawEntryScreen(*s);
}

// The record is read into the shared buffer, and the callback then copies it from there into
// gForm, so the card follows the row of the list.
void ReadPostingCodeForList(int32_t number) {
  TPostingCodeState& s = PostingCodes();
  codelists::ReadListRecordForForm(s.File, RecordBytes(s.Record), number,
                                   [](ui::TEntryScreen&) { LoadForm(nullptr, RecordBytes(PostingCodes().Record)); });
}

// The search box has one field, chosen by the current order. The old search is cleared first, so
// nothing typed under the other order can get into the key.
void BuildPostingSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TPostingForm{};
  if (CurrentOrder(table) == 1)
    ui::AddStringField(screen, "Kód : "_kam, 2, 3, "999999", 2, 11, 6, 0, nullptr, gSearch.code);
  else ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(30, '!'), 2, 11, 30, 0, nullptr, gSearch.name);
}

// The name is turned into a sort key directly. The code goes through an otherwise empty record, so
// that it gets the same normalisation and the same key layout as the stored records; a key made
// from the raw typed text could miss them.
void BuildPostingSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (CurrentOrder(table) == 2) {
    key = common::MakeSortKey(common::TrimText(gSearch.name));
    return;
  }
  TBankPostingCodeRecord r{};
  StoreForm(r, gSearch);
  BuildBankPostingCodeKey(key, RecordBytes(r), 1);
}

// After the switch the key text still belongs to the old order. It is built again from the current
// record, so that the list stays on the same record: from 1 the order goes to 2 and the key
// becomes that of the name, and the next call goes back to 1.
void SwitchPostingOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = CurrentOrder(file) == 1 ? 2 : 1;
  BuildBankPostingCodeKey(file->CurrentKeyText, RecordBytes(PostingCodes().Record), file->CurrentKey);
}

}  // namespace

// The open check comes before the file pointer is used, since the menu command passes
// PostingCodes().File as it is; a closed file ends in Halt(502). The callbacks work on the shared
// state of PostingCodes(), so the file passed should be the one held there. The mark count starts
// from zero on each entry.
bool BrowseBankPostingCodes(recfile::TRecordFile* file, bool selectMode) {
  RequireOpen();
  TPostingCodeState& s = PostingCodes();
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenPostingForm;
  b.left = kListLeft, b.top = 3, b.right = kListRight, b.bottom = kListBottom;  // the card stands below
  b.rowText = [](const uint8_t* r, int order) { return PostingCodeListRow(Rec(r), order); };
  b.heading = [](int order) { return PostingCodeListHeader(order); };
  b.currentRecord = ReadPostingCodeForList;
  b.searchForm = BuildPostingSearchField;
  b.searchKey = BuildPostingSearchKey;
  b.newRecord = InitNewBankPostingCodeRecord;
  b.sort = SwitchPostingOrder;
  b.markCount = &s.MarkCount;
  return codelists::BrowseCodeList(file, selectMode, b, RecordBytes(s.Saved), RecordBytes(s.Record));
}

// Edits the shared record, with Saved as the second buffer. A caller that has prepared a new
// record itself must switch off ui::RecordFormState.ClearNewRecord around the call, as
// SaveLinePostingPattern does.
uint8_t EditBankPostingCode(recfile::TRecordFile* file, bool dialog, bool existing) {
  RequireOpen();
  TPostingCodeState& s = PostingCodes();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, InitNewBankPostingCodeRecord, OpenPostingForm, RecordBytes(s.Saved),
                            RecordBytes(s.Record));
}

void RunBankPostingCodesCommand() { BrowseBankPostingCodes(PostingCodes().File, false); }

}  // namespace orb::bank
