// The dialogs of the payment-order list: the parameters of new rows, of the
// print and of the move to the archive; the selection conditions and the
// selection; the sort menu and the search by the current order.
#include "bank/screens/payment_order_dialogs.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/code_list_browse.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/browse_commands.h"

namespace orb::bank {

namespace {

using codelists::Cut;

// The record calls of recfile take plain bytes, so the typed row is passed as its own memory and
// is filled or read in place.
uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// A date moved to a new base keeps its distance from the old base, never
// falling before the new one.
int32_t KeepDistance(int32_t date, int32_t oldBase, int32_t newBase) {
  // With either date unset there is no distance to keep, so the later of the date and the new base
  // is taken. Otherwise an old base on day 100, a date on day 103 and a new base of 110 give 113;
  // a date on day 95 would give 105 and is raised to 110.
  if (date == 0 || oldBase == 0) return std::max(date, newBase);
  return std::max(newBase + (date - oldBase), newBase);
}

// Document numbers are compared as text, so both sides must be aligned to the same six places: a
// blank sorts below a digit, which puts 42 before 100.
std::string Digits6(std::string_view text) { return common::RightAlignNumber(common::TrimText(text), 6); }

}  // namespace

// Zero means that no limit was confirmed yet; the archive dialog then offers its default and
// stores it here only after OK.
int32_t& PaymentOrderArchiveLimit() {
  static int32_t limit = 0;
  return limit;
}

// Both ends start at zero, which KeepDistance takes as unset, so the first selection is offered
// the working date at both ends.
TPaymentOrderDueRange& PaymentOrderDueRange() {
  static TPaymentOrderDueRange range;
  return range;
}

// The dialog edits local copies and writes them back after OK, so a cancelled dialog leaves the
// dates and the document number as they were. The archive mode has its own one-field dialog and
// returns before the context's dates are touched.
bool AskPaymentOrderParameters(int mode) {
  TPaymentOrderContext& c = PaymentOrderContext();
  const int32_t today = common::WorkingDate();
  const std::string picture = common::LongDatePicture();
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (mode == pmArchive) {
    int32_t& limit = PaymentOrderArchiveLimit();
    int32_t value = limit != 0 ? limit : today - 30;
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      ui::AddDateField(s, "Datum splatnosti do :", 1, 3, picture, 1, 25, 0, 0, common::DateUpperLimit(), value);
      column = 3;
      row = 3;
    };
    if (!ui::RunDialog(nullptr, setup, bar, 44, 6, " Přesun do archívu "_kam)) return false;
    limit = value;
    return true;
  }
  int32_t issue = c.IssueDate, payment = c.PaymentDate;
  // The payment date moves first, because it is measured from the old issue date that the next
  // step replaces. Issue day 1000, payment day 1002 and today 1010 give payment day 1012. A new
  // row is offered the stored dates unchanged.
  if (mode != pmNewRow) {
    payment = KeepDistance(payment, issue, today);
    issue = today;
  }
  std::string document = c.DocumentNumber;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddDateField(s, "Datum vystavení  :"_kam, 1, 3, picture, 1, 22, 0, 0, common::DateUpperLimit(), issue);
    ui::AddDateField(s, "Datum úhrady     :"_kam, 2, 3, picture, 2, 22, 0, 0, common::DateUpperLimit(), payment);
    if (mode == pmPrint) ui::SetFieldHidden(s, 1, true);
    if (mode == pmNewRow)
      ui::AddStringField(s, "Číslo dokladu   : "_kam, 3, 3, "999999", 3, 22, 6, 0, nullptr, document);
    // Each field says what its date is for.
    s.preEdit = [](ui::TEntryScreen& sc) {
      // Fields count from zero in the order they were added. The document number, or no current
      // field at all, clears the hint.
      const int field = sc.current == nullptr ? -1 : sc.current->number;
      if (field == 0) ui::ShowKeyHints("Toto datum se zapisuje jako datum vystavení příkazu k úhradě"_kam);
      else if (field == 1) ui::ShowKeyHints("Datum úhrady - datum, ke kterému by měla banka provést úhradu"_kam);
      else ui::ShowKeyHints("");
    };
    column = 3;
    row = mode == pmNewRow ? 5 : 4;
  };
  const bool accepted =
      ui::RunDialog(nullptr, setup, bar, 50, mode == pmNewRow ? 8 : 7, " Parametry příkazu k úhradě "_kam);
  // The hint of the last field would otherwise stay on the line after the dialog, on OK and on
  // cancel alike.
  ui::ShowKeyHints("");
  if (!accepted) return false;
  c.IssueDate = issue;
  // The print mode hid the payment date, so its moved value is dropped and the context keeps the
  // earlier one.
  if (mode != pmPrint) c.PaymentDate = payment;
  if (mode == pmNewRow)
    c.DocumentNumber = common::IsBlankOrZero(document) ? NextPaymentOrderDocumentNumber(c.File) : Digits6(document);
  return true;
}

bool AskPaymentOrderConditions() {
  TPaymentOrderContext& c = PaymentOrderContext();
  TPaymentOrderDueRange& due = PaymentOrderDueRange();
  // The fields and the post-edit step refer to these local copies, so the callbacks must not
  // outlive this call. The context and the due range change after OK.
  std::string from = c.DocumentFrom, to = c.DocumentTo;
  bool processed = c.IncludeProcessed;
  int32_t dueFrom = due.From, dueTo = due.To;
  const std::string picture = common::LongDatePicture();
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, " Od : ", 2, 4, "999999", 2, 10, 6, 0, nullptr, from);
    ui::AddStringField(s, " Do : ", 3, 4, "999999", 3, 10, 6, 0, nullptr, to);
    ui::AddDateField(s, " Od : ", 2, 24, picture, 2, 30, 0, 0, common::DateUpperLimit(), dueFrom);
    ui::AddDateField(s, " Do : ", 3, 24, picture, 3, 30, 0, 0, common::DateUpperLimit(), dueTo);
    column = 4;
    row = 6;
    ui::AddCheckBoxField(s, "Vybrat i zpracované"_kam, column, row, processed);
    // After each field: an empty range end takes its bound, a due date to
    // before the from becomes the from.
    s.postEdit = [&](ui::TEntryScreen& sc) {
      // An empty or zero start becomes the lowest number. The end is tested for empty text alone,
      // so a typed 0 stays 0, while an empty end becomes 999999.
      if (common::IsBlankOrZero(from)) from = "     0";
      else from = Digits6(from);
      if (common::TrimText(to).empty()) to = "999999";
      else to = Digits6(to);
      if (dueTo < dueFrom) dueTo = dueFrom;
      // Fields 0 to 3 may just have been corrected and are redrawn; the check box, field 4, is not
      // changed here.
      for (int f = 0; f < 4; ++f) ui::RedrawField(sc, f);
    };
    s.afterDraw = [](ui::TEntryScreen& sc) {
      const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
      ui::DrawFrame(sc.windowLeft + 2, sc.windowTop + 1, sc.windowLeft + 19, sc.windowTop + 4, ui::kSingleFrame,
                    colours[0], colours[0], " Číslo dokladu "_kam);
      ui::DrawFrame(sc.windowLeft + 22, sc.windowTop + 1, sc.windowLeft + 43, sc.windowTop + 4, ui::kSingleFrame,
                    colours[0], colours[0], " Datum splatnosti ");
      ui::DrawFrame(sc.windowLeft + 2, sc.windowTop + 5, sc.windowLeft + 43, sc.windowTop + 7, ui::kSingleFrame,
                    colours[0], colours[0], " Typ ");
    };
    // The two variables served the check box as its position and are set anew before the setup
    // returns.
    column = 4;
    row = 9;
  };
  if (!ui::RunDialog(nullptr, setup, bar, 50, 12, " Podmínky výběru "_kam)) return false;
  c.DocumentFrom = from;
  c.DocumentTo = to;
  c.IncludeProcessed = processed;
  due.From = dueFrom;
  due.To = dueTo;
  return true;
}

int SelectPaymentOrders(recfile::TRecordFile* file) {
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (file == nullptr || selection == nullptr) return 0;
  const TPaymentOrderDueRange& due = PaymentOrderDueRange();
  // The bounds are aligned in the same way as the number of each row below, whatever form the
  // context carries them in.
  const std::string from = Digits6(c.DocumentFrom), to = Digits6(c.DocumentTo);
  WaitBoxHook("Probíhá výběr záznamů ..."_kam);
  int marked = 0;
  TPaymentOrderRecord r{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(file, 1);
  while (recfile::ReadNextByKey(file, Bytes(r), 1, number, key)) {
    // Rows before the start are passed over one by one. The first row past the end stops the walk,
    // since in due-date order no later row can qualify.
    if (r.DATSPLAT.Get() < due.From) continue;
    if (r.DATSPLAT.Get() > due.To) break;
    // The mark call is a toggle, so without this test a row marked earlier would lose its mark.
    if (recfile::IsRecordMarked(selection, number)) continue;
    const std::string document = Digits6(r.DOKLAD.view());
    if (document < from || document > to) continue;
    if (r.DATZPRAC.Get() != 0 && !c.IncludeProcessed) continue;
    // The mark hook sums the amount of the context's current row.
    c.Current = r;
    recfile::ToggleRecordMark(file, number, selection);
    // The first hit is left for DrawListFrame of the list, which moves to that record and then
    // clears the field.
    if (marked++ == 0) c.ReturnRecord = number;
  }
  // Running off the end of the index can leave a status in the engine, which must not reach the
  // next file operation.
  recfile::ResetEngineStatus();
  CloseWindowHook();
  return marked;
}

void SelectPaymentOrdersByConditions(recfile::TRecordFile* file) {
  TPaymentOrderContext& c = PaymentOrderContext();
  TPaymentOrderDueRange& due = PaymentOrderDueRange();
  const int32_t today = common::WorkingDate();
  // The end moves before the start, because the distance is measured from the old start: 1000 to
  // 1007 with today 1020 becomes 1020 to 1027. Range and document bounds change before the dialog,
  // so they stay changed when it is cancelled.
  due.To = KeepDistance(due.To, due.From, today);
  due.From = today;
  c.DocumentFrom = "     0";
  c.DocumentTo = "999999";
  if (!AskPaymentOrderConditions()) return;
  // The marks are cleared after OK, so a cancelled dialog keeps the present selection.
  recfile::ResetSelection(recfile::SelectionState.Selection, file);
  SelectPaymentOrders(file);
}

// The key numbers skip 8 and 9, so from the eighth item on the menu position is not the key: item
// 8 carries key 10.
const std::vector<TPaymentOrderSortItem>& PaymentOrderSortItems() {
  static const std::vector<TPaymentOrderSortItem> items = {
      {1, std::string("1. Splatnost, všechny záznamy ..."_kam)},
      {2, std::string("2. Splatnost, pouze neuhrazené ..."_kam)},
      {3, std::string("3. Splatnost, plánované platby ..."_kam)},
      {4, std::string("4. Splatnost, plánované, neuhrazené ..."_kam)},
      {5, "5. Doklad"},
      {6, std::string("6. Variabilní symbol"_kam)},
      {7, "7. Faktura"},
      {10, std::string("A. Částka + příjemce platby"_kam)},
      {11, std::string("B. Příjemce platby + do banky"_kam)},
      {12, std::string("C. Příjemce platby + částka"_kam)},
      {13, std::string("D. Do banky -> číslo účtu"_kam)},
  };
  return items;
}

bool CheckPaymentOrderSortOrder(recfile::TRecordFile* file) {
  // Order 1 is the fallback itself, so it is not tested even when the file is empty.
  if (file == nullptr || file->CurrentKey <= 1) return false;
  std::string key;
  int32_t number = 0;
  // One step from the start of the index tells whether it holds an entry. The engine status is
  // reset before either way out.
  recfile::ClearKeyPosition(file, file->CurrentKey);
  const bool any = recfile::NextKeyEntry(file, key, number, file->CurrentKey);
  recfile::ResetEngineStatus();
  if (any) return false;
  ReportHook(BoxedLineHook("Změna klíče třídění ..."_kam) + std::string("Pro zvolený typ třídění nejsou údaje. "_kam) +
             std::string("~Bude nastaveno třídění podle data splanosti. "_kam));
  // A key text fits only the order it was built for, so it is rebuilt from the current row
  // together with the change of order.
  file->CurrentKey = 1;
  BuildPaymentOrderKey(file->CurrentKeyText, Bytes(PaymentOrderContext().Current), 1);
  return true;
}

void ChoosePaymentOrderSortOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  const auto& items = PaymentOrderSortItems();
  std::vector<std::string> texts;
  // The first item is offered when the file's present order is not in the menu.
  int current = 1;
  for (size_t i = 0; i < items.size(); ++i) {
    texts.push_back(items[i].text);
    if (items[i].key == file->CurrentKey) current = int(i) + 1;
  }
  ui::ShowKeyHints("Třídění : [Vybraná položka nabídky] + splatnost + na vrub účtu + pořadí ..."_kam);
  const int chosen = codelists::ChooseFromMenu(20, 5, " Třídění "_kam, texts, current);
  ui::ShowKeyHints("");
  if (chosen < 1) return;
  // The menu counts from one: choice 8 reads element 7 and sets key 10. Anything below one was a
  // cancel and has already returned.
  file->CurrentKey = uint16_t(items[size_t(chosen - 1)].key);
  // The list stays on the current row, found by its key in the new order.
  TPaymentOrderRecord& r = PaymentOrderContext().Current;
  // The row is normalised before its key is built, and the check comes last, because it may
  // replace both the order and the key text set here.
  NormalizePaymentOrderRecord(r);
  BuildPaymentOrderKey(file->CurrentKeyText, Bytes(r), file->CurrentKey);
  CheckPaymentOrderSortOrder(file);
}

namespace {

// The search field writes here and BuildPaymentOrderSearchKey reads from here, so both functions
// must use the same member for an order: the amount for 10, the text for 5 to 7 and 11 to 13, the
// date otherwise.
struct TSearchValues {
  std::string text;
  int32_t date = 0;
  TReal48 amount;
} gSearch;

}  // namespace

void BuildPaymentOrderSearchField(ui::TEntryScreen& s, recfile::TRecordFile* file, bool) {
  const int order = file != nullptr ? file->CurrentKey : 1;
  gSearch = TSearchValues{};
  auto text = [&](std::string_view prompt, std::string_view picture, int width) {
    // Prompt, field and eight more columns, but at least 30: the document search needs 9 + 6 + 8 =
    // 23 and gets 30.
    ui::SearchDialogWidth = uint8_t(std::max<size_t>(30, prompt.size() + size_t(width) + 8));
    ui::AddStringField(s, prompt, 2, 3, picture, 2, 3 + int(prompt.size()), width, 0, nullptr, gSearch.text);
  };
  switch (order) {
    case 5: text("Doklad : ", "999999", 6); break;
    case 6: text("Variabilní symbol : "_kam, std::string(10, '9'), 10); break;
    case 7: text("Faktura : ", std::string(10, '9'), 10); break;
    case 10: {
      const std::string_view prompt = "Uhradit : ";
      ui::SearchDialogWidth = 36;
      ui::AddRealField(s, prompt, 2, 3, common::AmountEntryPicture(), 2, 3 + int(prompt.size()), 0, -1e12, 1e12, 2,
                       gSearch.amount);
      break;
    }
    case 11:
    case 12: text("Příjemce : "_kam, std::string(40, 'X'), 40); break;
    case 13: text("Kod banky : ", "9999", 4); break;
    default: {
      const std::string_view prompt = "Splatnost : ";
      ui::SearchDialogWidth = 36;
      ui::AddDateField(s, prompt, 2, 3, common::LongDatePicture(), 2, 3 + int(prompt.size()), 0, 0,
                       common::DateUpperLimit(), gSearch.date);
      break;
    }
  }
}

void BuildPaymentOrderSearchKey(std::string& key, int, recfile::TRecordFile* file) {
  const int order = file != nullptr ? file->CurrentKey : 1;
  TPaymentOrderRecord r{};
  switch (order) {
    case 5: r.DOKLAD = Cut(gSearch.text, 6); break;
    case 6: r.VARSYMB = Cut(gSearch.text, 10); break;
    case 7: r.CISFAKT = Cut(gSearch.text, 10); break;
    case 10: r.CASTKA = gSearch.amount; break;
    case 11:
    case 12: r.SUBJPLATBY = Cut(gSearch.text, 40); break;
    case 13: r.KODBANKY = Cut(gSearch.text, 4); break;
    default: r.DATSPLAT = gSearch.date; break;
  }
  // The typed value has to pass the same normalising as a row of the list, or the key could hold
  // it in another form than the index does.
  NormalizePaymentOrderRecord(r);
  // A date search starts at the first row of the day, whatever its accounts.
  if (order <= 4) {
    r.CISUCTUV = std::string(16, ' ');
    r.KODBANKYV = std::string(4, ' ');
  }
  BuildPaymentOrderKey(key, Bytes(r), order);
  // Four bytes are the date at the head of the key; without the rest the search depends on the day
  // alone.
  if (order <= 4) key = key.substr(0, 4);
}

}  // namespace orb::bank
