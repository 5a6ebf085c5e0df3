/*
 * Asks for the conditions of the receivable reports, marks the invoices that meet them, makes
 * penalty invoices and prints reminders and inventory letters. The dialogs fill shared condition
 * records from the installation record and write confirmed values back to both. The Select
 * functions reach the dialogs through hooks, so InitReceivableReports must have run first, and
 * then mark invoices by a filter over a copy of the conditions. CreatePenaltyInvoices collects the
 * marked invoices in a sorted map, so that those of one customer follow each other and can share a
 * document. Printing works on a run's own files and marks, set up and taken down around it.
 */
#include "trade/screens/receivable_reports_screen.h"

#include "partners/screens/customer_register.h"
#include "partners/screens/supplier_register.h"
#include "ui/lists/code_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>

#include "base/kamenicky.h"
#include "records/codelists/code_list.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/supplier_register.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/books/penalty_invoices.h"
#include "trade/books/reminder_letters.h"
#include "trade/books/sales_document_print.h"
#include "print/screens/print_choice_screen.h"
#include "ui/lists/code_lookup.h"
#include "trade/screens/document_print_screen.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_lists.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/hint_lines.h"
#include "ui/entry/dialog_frames.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_commands.h"

namespace orb::trade {

namespace {
std::string Kam(std::string_view s) { return std::string(s); }
}  // namespace

// ---- Conditions dialog ----

namespace {
// The pick list of an IČ bound: the suppliers' for the received side, the
// customers' otherwise. A bound of nines (the open upper end) needs no
// partner.
ui::TFieldValidateProc IcoPick(uint8_t side) {
  if (side == rsSuppliers) return partners::PickSupplier;
  return [](ui::TEntryField& field, uint8_t& code, std::string& message) {
    // The look-up state is shared by all pick lists. Restoring the copy keeps the acceptance of
    // nines, and whatever else the pick changes there, from reaching the next look-up.
    const ui::TCodeLookupState kept = ui::CodeLookup;
    ui::CodeLookup.AcceptAllNines = true;
    const bool ok = partners::PickCustomer(field, code, message);
    ui::CodeLookup = kept;
    return ok;
  };
}
}  // namespace

namespace {

// A field of two values that Enter or the space bar switches: the first
// text for false, the second for true.
void AddToggleField(ui::TEntryScreen& s, std::string_view prompt, int row, int column, int valueColumn,
                    std::array<std::string, 2> texts, bool& value) {
  // Both texts are padded to the longer one, so the shorter text wipes the remains of the longer
  // when the value switches. A text of 50 characters and one of 33 give a cell of 50, the second
  // followed by 17 blanks.
  const size_t width = std::max(texts[0].size(), texts[1].size());
  ui::AddCustomField(
      s, prompt, row, column, std::string(width, 'X'), row, valueColumn, 0, 1,
      [texts, width](void* v, int, int step, std::string& text) {
        // A step of 0 is a plain request for the text; any other step flips the value first. The
        // texts are captured by copy because the field outlives this function, whereas the bool
        // belongs to the caller and must live until the dialog ends.
        bool& b = *static_cast<bool*>(v);
        if (step != 0) b = !b;
        text = codelists::Pad(texts[b ? 1 : 0], width);
      },
      &value);
}

// The hint of each field: the days, the date, the remaining amount, the
// period bounds and, in the reminders and penalty invoices, the minimal
// penalty and the handler.
std::string UnpaidConditionsHint(uint8_t type, int field) {
  // The numbers follow the order in which the dialog adds its fields. Fields 5 and 6 are the
  // penalty and the handler in types 1 and 2 alone; in types 3 to 5 the same numbers are the IČ
  // bounds, which get an empty hint.
  switch (field) {
    case 0: return std::string("Počet dnů překročení doby splatnosti faktury"_kam);
    case 1: return std::string("K tomuto datu se bude vztahovat počet dnů překročení doby splatnosti"_kam);
    case 2: return std::string("Rozdíl mezi fakturovanou a uhrazenou částkou"_kam);
    case 3: return std::string("Období <OD>"_kam);
    case 4: return std::string("Období <DO>"_kam);
    case 5: return type == 1 || type == 2 ? std::string("Minimální částka penalizační faktury"_kam) : std::string();
    case 6: return type == 1 || type == 2 ? std::string("Vystavil") : std::string();
    default: return std::string();
  }
}

// The window's rows by type, and one more for the buttons' shadow (the
// first type's five fields need three more to leave the buttons a row).
int WindowHeight(uint8_t type) {
  static constexpr int kHeights[6] = {12, 16, 15, 15, 18, 21};
  // A type above 5 takes the height of type 0, which keeps the index inside the table.
  return kHeights[type <= 5 ? type : 0];
}

}  // namespace

// Works in three stages: the saved values are loaded into the shared conditions, the user edits
// local copies, and a confirmed dialog writes them to the conditions and the installation record.
// Leaving without confirming drops what was typed, but the values loaded at the start stay in the
// shared conditions. The type decides which fields appear: 1 and 2 add the penalty and handler, 3
// and above the IČ bounds.
bool AskUnpaidInvoiceConditionsDialog(uint8_t type, bool referenceDateEditable) {
  TUnpaidInvoiceConditions& c = UnpaidInvoiceConditions();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The reference date starts from the working date at each opening; a date entered earlier is not
  // offered again.
  c.ReferenceDate = common::WorkingDate();
  // The periods compare with two-digit years below 50 in this century: the
  // initial pair of a new installation, "01-90" to "12-99", would select
  // nothing after 1999, so it proposes every period instead.
  const bool initialPair = ins.InsObd_Od.view() == "01-90" && ins.InsObd_Do.view() == "12-99";
  // An unset saved period leaves the one already in the conditions, instead of overwriting it with
  // a blank or with "00-00".
  const auto unset = [](std::string_view p) {
    const std::string t = common::TrimText(p);
    return t.empty() || t == "00-00";
  };
  if (!initialPair && !unset(ins.InsObd_Od.view())) c.PeriodFrom = ins.InsObd_Od.str();
  if (!initialPair && !unset(ins.InsObd_Do.view())) c.PeriodTo = ins.InsObd_Do.str();
  if (!common::TrimText(ins.InsIcoOd.view()).empty()) c.IcoFrom = ins.InsIcoOd.str();
  if (!common::TrimText(ins.InsIcoDo.view()).empty()) c.IcoTo = ins.InsIcoDo.str();
  c.ListAllOffsetInvoices = ins.InsZapocetNula != 0;
  c.SortByAmount = ins.InsSortZFCastka != 0;
  if (type <= 2 && common::TrimText(c.HandledBy).empty()) c.HandledBy = ins.UpominkuVystavil.str();
  c.ReminderSelection = ins.InsSelPenal;
  int32_t days = c.DaysPastDue, reference = c.ReferenceDate;
  // The conditions hold plain doubles while the real fields edit TReal48, so the amounts are
  // converted here and back again after confirmation.
  TReal48 limit(c.RemainingLimit), offsetFrom(c.OffsetFrom), offsetTo(c.OffsetTo), minimum(c.MinimumPenalty);
  std::string periodFrom = c.PeriodFrom, periodTo = c.PeriodTo, icoFrom = c.IcoFrom, icoTo = c.IcoTo;
  std::string handledBy = c.HandledBy;
  bool listAll = c.ListAllOffsetInvoices, byAmount = c.SortByAmount, notReminded = c.ReminderSelection != 0;
  // The IČ bounds and the handler as the report reads them.
  auto normalise = [&] {
    // Bringing both bounds to eight digits makes the text comparison below agree with the numeric
    // order: "12345" becomes "00012345". An empty lower bound becomes zeros and an empty upper one
    // nines. If the lower exceeds the upper, the upper is raised to it, so 50000000 to 00000123
    // ends as a range of one number.
    handledBy = codelists::Pad(handledBy, 20);
    icoFrom = common::TrimText(icoFrom).empty() ? "00000000" : common::ZeroPadNumber(common::TrimText(icoFrom), 8);
    icoTo = common::TrimText(icoTo).empty() ? "99999999" : common::ZeroPadNumber(common::TrimText(icoTo), 8);
    if (icoFrom > icoTo) icoTo = icoFrom;
  };
  // A zero upper limit stands for no limit. Left at zero, it would close the offset range from
  // above.
  if (common::IsZeroAmount(double(offsetTo))) offsetTo = TReal48(999999999.99);
  // Prompts at column 2, fields at column 38, a field a row from row 2 with
  // an empty row after the remaining amount, after the period and before
  // the offset values and the listing choices.
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    constexpr int kAt = 38;
    ui::AddLongIntField(s, Kam(" Počet dnů překročení splatnosti : "_kam), 2, 2, "#####", 2, kAt, 0, -99999, 99999,
                        days);
    ui::AddDateField(s, Kam("                          Ke dni : "_kam), 3, 2, date, 3, kAt, 0, 0, 0x7FFFFFFF,
                     reference);
    // Field 1 is the date. It remains visible when the caller does not allow a change, so the user
    // still sees which day the overdue days are counted to.
    if (!referenceDateEditable) ui::ProtectFieldRange(s, 1, 1, true);
    ui::AddRealField(s, Kam("                  Zbývá k úhradě : "_kam), 4, 2, "####,###,###.##", 4, kAt, 0, 0, 1e12, 2,
                     limit);
    ui::AddStringField(s, Kam("                  Za období <od> : "_kam), 6, 2, "99-99", 6, kAt, 5, 0, nullptr,
                       periodFrom);
    ui::AddStringField(s, Kam("                            <do> : "_kam), 7, 2, "99-99", 7, kAt, 5, 0, nullptr,
                       periodTo);
    // r follows the last row in use, so that the buttons can be placed below it whichever blocks
    // the type adds.
    int r = 7;
    if (type == 1 || type == 2) {
      ui::AddRealField(s, Kam(" Minimální částka penal. faktury : "_kam), 9, 2, "####,###,###.##", 9, kAt, 0, 0, 1e12,
                       2, minimum);
      ui::AddStringField(s, Kam("                        Vyřizuje : "_kam), 10, 2, std::string(20, 'X'), 10, kAt, 20, 0,
                         nullptr, handledBy);
      r = 10;
      if (type == 1) {
        // The first text belongs to false, so the unswitched choice takes all unpaid invoices and
        // the switched one those not yet reminded.
        AddToggleField(s, Kam("                      Typ výběru : "_kam), 12, 2, kAt,
                       {Kam("všechny neuhrazené"_kam), Kam("dosud neupomínané "_kam)}, notReminded);
        r = 12;
      }
    } else if (type >= 3) {
      // The side is read from the shared conditions when the dialog is set up, so the caller must
      // have set it before opening the dialog.
      const ui::TFieldValidateProc pick = IcoPick(c.Side);
      ui::AddStringField(s, Kam("       Výběr podle IČ firmy <od> : "_kam), 9, 2, "99999999", 9, kAt, 8, 0, pick,
                         icoFrom);
      ui::AddStringField(s, Kam("                            <do> : "_kam), 10, 2, "99999999", 10, kAt, 8, 0, pick,
                         icoTo);
      r = 10;
      if (type >= 4) {
        ui::AddRealField(s, Kam(" Hodnota vzájemného zápočtu <od> : "_kam), 12, 2, "####,###,###.##", 12, kAt, 0, 0,
                         1e12, 2, offsetFrom);
        ui::AddRealField(s, Kam("                            <do> : "_kam), 13, 2, "####,###,###.##", 13, kAt, 0, 0,
                         1e12, 2, offsetTo);
        r = 13;
      }
      if (type == 5) {
        AddToggleField(s, "", 15, 4, 4,
                       {Kam("Vypsat pouze faktury s nenulovou částkou k zápočtu"_kam),
                        Kam("Vypsat všechny neuhrazené faktury"_kam)},
                       listAll);
        AddToggleField(
            s, "", 16, 4, 4,
            {Kam("Třídit faktury podle variabilního symbolu"_kam), Kam("Třídit faktury podle neuhrazené částky"_kam)},
            byAmount);
        r = 16;
      }
    }
    s.preEdit = [type](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      MessageLineHook(UnpaidConditionsHint(type, n));
    };
    // normalise is captured by copy, but it holds references to the locals of the enclosing
    // function and so still changes the edited strings. All the fields are redrawn because leaving
    // one bound can change the other.
    s.postEdit = [normalise](ui::TEntryScreen& sc) {
      normalise();
      for (int n = 0; n < int(sc.fieldCount); ++n) ui::RedrawField(sc, n);
    };
    // The buttons on the window's last rows.
    column = 2;
    // For type 5 the last field is on row 16 and the height is 21, so both terms give 18. For type
    // 1 the last field is on row 12 and the height is 16: the second term gives 13, and the first
    // moves the buttons to 14, leaving an empty row above them.
    row = std::max(r + 2, WindowHeight(type) - 3);
  };
  // Run once before the dialog too, so that the first drawing shows complete bounds and a
  // confirmation without any edit stores them in the same form.
  normalise();
  ui::TButtonBar bar;
  if (type == 1 || type == 2) ui::ButtonsStartConditionsBack(bar);
  else ui::ButtonsPrintConditionsBack(bar);
  const bool confirmed =
      ui::RunDialog(nullptr, setup, bar, 60, WindowHeight(type), Kam("Podmínky pro výběr neuhrazených faktur"_kam));
  MessageLineHook("");
  if (!confirmed) return false;
  c.DaysPastDue = days;
  // The date field accepts an empty date, which is 0; the working date then takes its place.
  c.ReferenceDate = reference != 0 ? reference : common::WorkingDate();
  c.RemainingLimit = double(limit);
  c.PeriodFrom = periodFrom;
  c.PeriodTo = periodTo;
  c.IcoFrom = icoFrom;
  c.IcoTo = icoTo;
  c.OffsetFrom = double(offsetFrom);
  c.OffsetTo = double(offsetTo);
  c.MinimumPenalty = double(minimum);
  c.HandledBy = handledBy;
  c.ListAllOffsetInvoices = listAll;
  c.SortByAmount = byAmount;
  c.ReminderSelection = notReminded ? 1 : 0;
  // Must precede the writes below, so that the installation record receives the periods and bounds
  // in their normalised form.
  NormalizeUnpaidInvoiceConditions(c);
  ins.InsObd_Od = c.PeriodFrom;
  ins.InsObd_Do = c.PeriodTo;
  // The IČ bounds are saved just for the types that show them; a reminder or penalty run leaves
  // the saved range as it was.
  if (type >= 3) {
    ins.InsIcoOd = c.IcoFrom;
    ins.InsIcoDo = c.IcoTo;
  }
  ins.InsZapocetNula = listAll ? 1 : 0;
  ins.InsSortZFCastka = byAmount ? 1 : 0;
  ins.InsSelPenal = c.ReminderSelection;
  if (type <= 2) ins.UpominkuVystavil = c.HandledBy;
  return true;
}

// ---- Debtors options ----

bool DebtorsOptionsDialog(TDebtorsOptions& o) {
  // The dialog works on copies, so the caller's options stay untouched unless it is confirmed.
  bool items = o.ItemList;
  TReal48 from(o.RemainingFrom), to(o.RemainingTo);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int col = 4, r = 2;
    ui::AddCheckBoxField(s, Kam("Položkový - výpis jednotlivých faktur"_kam), col, r, items);
    ui::AddRealField(s, " Od : ", 5, 4, "####,###,###.##", 5, 11, 0, -1e12, 1e12, 2, from);
    ui::AddRealField(s, " do : ", 6, 4, "####,###,###.##", 6, 11, 0, -1e12, 1e12, 2, to);
    // The kind and the amount range, each in its box; the keys of the
    // dialog on the hint line.
    static const ui::TDialogFrame frames[] = {{2, 1, 48, 3, " Typ výpisu "_kam},
                                              {2, 4, 48, 7, " Celková výše pohledávky "_kam}};
    // The boxes are drawn when a field is entered. The frames are static, so the callback needs no
    // capture and can use them after the setup has returned.
    s.preEdit = [](ui::TEntryScreen& sc) {
      ui::DrawDialogFrames(sc, frames);
      ui::ShowHintsSaveEscape();
    };
    column = 2;
    row = 8;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 12, Kam("Výpis odběratelů"_kam))) return false;
  o.ItemList = items;
  o.RemainingFrom = double(from);
  o.RemainingTo = double(to);
  return true;
}

// ---- Penalty list ----

bool PenaltyListMarkAllowed(const TTradeDocumentHeader& h) {
  const TPenaltyMarkCheck check = CheckPenaltyMark(h);
  // A message does not imply a refusal: the check may warn and still allow the mark, so the result
  // depends on Refused alone.
  if (!check.Message.empty()) WarningHook(check.Message);
  return !check.Refused;
}

namespace {
// Plus of a list: marks (toggles) every issued invoice the filter accepts.
void SelectIssuedInvoices(recfile::TRecordFile* file, const std::function<bool(const TTradeDocumentHeader&)>& filter) {
  TTradeDocumentHeader buffer{};
  ui::SelectRecordsByFilter(file, HeaderBytes(buffer), [&filter](const uint8_t* record) {
    TTradeDocumentHeader h;
    // The filter is handed raw record bytes. Copying them into a real header gives the conditions
    // a properly typed object instead of a cast pointer.
    std::memcpy(HeaderBytes(h), record, sizeof h);
    return filter(h);
  });
}
}  // namespace

bool SelectPenaltyCandidates(recfile::TRecordFile* file) {
  // Type 2 brings up the penalty fields, and the reference date may be changed. False means there
  // was no file or the dialog was left; true says that the selection ran, even if no invoice met
  // the conditions.
  if (file == nullptr || !AskUnpaidInvoiceConditionsHook(2, true)) return false;
  const TUnpaidInvoiceConditions c = UnpaidInvoiceConditions();
  SelectIssuedInvoices(file, [&c](const TTradeDocumentHeader& h) { return PenaltyCandidateFilter(h, c); });
  return true;
}

namespace {

// The invoices of the run by customer number, IČ and invoice number.
std::map<std::string, int32_t> gRunInvoices;

bool AddSelectedInvoice(recfile::TRecordFile* table, uint8_t* record) {
  TTradeDocumentHeader h;
  std::memcpy(HeaderBytes(h), record, sizeof h);
  if (PenaltyDue(h)) {
    // The fixed width of 10 keeps the keys of one group comparable, and the number can be cut out
    // again from position 14. Invoices for which no penalty is due are passed over without a
    // message. A key already present keeps its first record.
    std::string number(h.CISLOFA.view());
    number.resize(10, ' ');
    gRunInvoices.emplace(InvoiceGroupKey(h) + number, table->CurrentRecord);
  }
  // Returning false when the user interrupts asks the walk over the marks to stop; what has been
  // collected until then remains in the map.
  return !progress::Interrupted();
}

// Stores the header with its lines as a new issued invoice; the record
// number of the stored header, 0 when the store failed.
int32_t StorePenaltyInvoice(recfile::TRecordFile* file, TTradeDocumentHeader h, int lines) {
  // A document is assembled so that RecalculateDocumentVat can compute the totals. Header and
  // lines then go back to the shared store images and line buffer, from which SaveTradeDocument
  // takes them, as it gets neither as an argument. The lines must already be in
  // TradeDocumentLineBuffer when this is called.
  invoices::TOpenTradeDocument doc;
  h.TYPFAKT = 1;
  h.OBDOBI = common::PeriodSettings.ucetniObdobi;
  std::memcpy(doc.Header.data(), HeaderBytes(h), sizeof h);
  for (int i = 0; i < lines; ++i) doc.Lines[size_t(i)] = TradeDocumentLineBuffer().Lines[size_t(i)];
  invoices::RecalculateDocumentVat(doc);
  // The header is copied back after the calculation so that it carries the computed totals. The
  // date and line count are set after this copy, which would otherwise overwrite them.
  std::memcpy(HeaderBytes(h), doc.Header.data(), sizeof h);
  h.DENPOVIN = common::WorkingDate();
  h.POCRADK = uint8_t(lines);
  NormalizeTradeDocumentHeader(h);
  TradeStoreImages().Current = h;
  for (int i = 0; i < lines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  if (!SaveTradeDocument(1, false, false)) return 0;
  // The files are flushed before the stored header is looked up by its key, which is how the
  // number of the new record is found.
  recfile::FlushRecordFile(file);
  if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
  int32_t number = 0;
  TTradeDocumentHeader stored = h;
  if (!recfile::ReadRecordByMainKeyRef(file, HeaderBytes(stored), number)) number = 0;
  // A failed look-up must not leave its error behind for the next file operation.
  recfile::ResetEngineStatus();
  return number;
}

}  // namespace

// Returns the number of penalty invoices stored. Its source is the marked invoices or, without
// marks, the current one. The result also shows in the list: the old marks are cleared and the new
// documents marked instead, unless the user backs out of the first dialog, in which case the old
// marks stay.
int CreatePenaltyInvoices(recfile::TRecordFile* file) {
  if (file == nullptr) return 0;
  gRunInvoices.clear();
  TTradeDocumentHeader buffer{};
  // A reference, so that the clearing and marking below act on the live selection.
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  if (recfile::SelectedRecordCount(selection) > 0) {
    recfile::ForEachSelectedRecord(selection, std::string(Kam("Třídění"_kam)), file, HeaderBytes(buffer),
                                   AddSelectedInvoice);
  } else if (file->CurrentRecord > 0 && recfile::ReadRecordAt(file, HeaderBytes(buffer), file->CurrentRecord)) {
    AddSelectedInvoice(file, HeaderBytes(buffer));
  }
  recfile::ResetEngineStatus();
  AllocateTradeDocumentLines();
  int created = 0;
  bool marksCleared = false;
  std::vector<int32_t> newRecords;
  progress::Open(Kam("Zpracování faktur"_kam));
  uint32_t done = 0;
  const uint32_t total = uint32_t(gRunInvoices.size());
  // The iterator is advanced by the inner loop alone, which takes one document's invoices at a
  // time.
  for (auto it = gRunInvoices.begin(); it != gRunInvoices.end() && !progress::Interrupted();) {
    const std::string group = it->first.substr(0, 14);
    // The invoices of one document: one customer, at most 99.
    std::vector<TTradeDocumentHeader> invoices;
    // The first invoice always opens the document; the next ones join it.
    for (bool first = true;
         it != gRunInvoices.end() && (first || JoinsRunDocument(group, it->first)) && invoices.size() < 99;
         ++it, first = false) {
      progress::Step(done, total);
      TTradeDocumentHeader h{};
      if (!recfile::ReadRecordAt(file, HeaderBytes(h), it->second)) {
        recfile::ResetEngineStatus();
        WarningHook(std::string(Kam("Fakturu nelze přečíst, do penalizace nebyla zahrnuta: "_kam)) +
                    common::TrimText(it->first.substr(14)));
        // Inside the for loop this still advances the iterator, so an unreadable invoice is
        // reported and skipped without ending its group.
        continue;
      }
      invoices.push_back(h);
    }
    // None of the group's invoices could be read. The iterator is already past them, so the run
    // goes on with the next group.
    if (invoices.empty()) continue;
    TTradeDocumentHeader h{};
    PrepareRunDocumentHeader(invoices.front(), h, 1);
    InitTradeDocumentHeader(file, 0, h);
    // The user is asked while nothing has been stored yet; once one document is saved, the rest
    // follow without a question. Backing out leaves the loop by break, so the progress window and
    // line buffer below are still released.
    if (created == 0 && !SelectInvoiceDialog(file, h, Kam("Penalizace"_kam))) break;
    // Done once, after the dialog has been accepted. The source invoices are no longer needed as
    // marks, because their record numbers are held in the map.
    if (!marksCleared) {
      recfile::ResetSelection(selection, file);
      marksCleared = true;
    }
    ApplyPenaltyHeaderTexts(h);
    // The line buffer is shared by all the documents of the run, so the lines of the previous one
    // must be cleared before the new ones are built, one line for each source invoice.
    ClearTradeDocumentLines();
    for (size_t n = 0; n < invoices.size(); ++n) BuildPenaltyLine(invoices[n], TradeDocumentLineBuffer().Lines[n]);
    const int32_t stored = StorePenaltyInvoice(file, h, int(invoices.size()));
    if (stored == 0) {
      WarningHook(std::string(Kam("Penalizační fakturu se nepodařilo uložit, odběratel "_kam)) +
                  common::TrimText(invoices.front().NAZODBE1.view()) + " (" +
                  common::TrimText(invoices.front().CISLODBE.view()) + ")");
      continue;
    }
    ++created;
    newRecords.push_back(stored);
  }
  progress::Close();
  // Toggling sets the mark here because the selection was emptied before the first document was
  // stored.
  for (int32_t n : newRecords) recfile::ToggleRecordMark(file, n, selection);
  FreeTradeDocumentLines();
  gRunInvoices.clear();
  return created;
}

// ---- Reminders and inventory letters ----

bool AskInventoryInvoiceConditionsDialog() {
  // Loads, edits and saves like the unpaid invoice dialog, but with conditions of its own. The IČ
  // range and the handler come from the same installation fields as there, so a value confirmed in
  // one is proposed in the other.
  TInventoryConditions& c = InventoryConditions();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  NormalizeInventoryConditions(c);
  if (!common::TrimText(ins.InsIcoOd.view()).empty()) c.IcoFrom = ins.InsIcoOd.str();
  if (!common::TrimText(ins.InsIcoDo.view()).empty()) c.IcoTo = ins.InsIcoDo.str();
  if (common::TrimText(c.HandledBy).empty()) c.HandledBy = ins.UpominkuVystavil.str();
  bool byPeriod = c.ByPeriod;
  int32_t stateDate = c.StateDate, date = c.Date;
  std::string period = c.StatePeriod, icoFrom = c.IcoFrom, icoTo = c.IcoTo, handledBy = c.HandledBy;
  // The remaining amount is shared with the unpaid invoice conditions and is written back to them
  // after confirmation.
  TReal48 limit(UnpaidInvoiceConditions().RemainingLimit);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string pic = common::LongDatePicture();
    int col = 4, r = 1;
    // Both radio buttons are bound to the same bool: true selects by posting period, false by date
    // of issue.
    ui::AddRadioTrue(s, Kam("období zaúčtování"_kam), col, r, byPeriod);
    ui::AddRadioFalse(s, Kam("data vystavení FA"_kam), col, r, byPeriod);
    ++r;
    ui::AddDateField(s, Kam("                 Stav ke dni : "_kam), r, 2, pic, r, 33, 0, 0, 0x7FFFFFFF, stateDate), ++r;
    ui::AddStringField(s, Kam("        Stav ke konci období : "_kam), r, 2, "99-99", r, 33, 5, 0, nullptr, period), ++r;
    ui::AddRealField(s, Kam(" Zbývá k úhradě je větší než : "_kam), r, 2, "####,###,###.##", r, 33, 0, -1e12, 1e12, 2,
                     limit),
        ++r;
    ui::AddStringField(s, Kam("                       IČ od : "_kam), r, 2, "99999999", r, 33, 8, 0, nullptr, icoFrom);
    ui::AddStringField(s, Kam(" do : "_kam), r, 43, "99999999", r, 49, 8, 0, nullptr, icoTo), ++r;
    ui::AddStringField(s, Kam("                    Vyřizuje : "_kam), r, 2, "", r, 33, 20, 0, nullptr, handledBy), ++r;
    ui::AddDateField(s, Kam("                       Datum : "_kam), r, 2, pic, r, 33, 0, 0, 0x7FFFFFFF, date), ++r;
    column = 2;
    row = r + 1;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 62, 14, Kam("Podmínky výběru faktur pro inventarizaci"_kam))) return false;
  c.ByPeriod = byPeriod;
  c.StateDate = stateDate;
  c.StatePeriod = period;
  c.Date = date;
  c.IcoFrom = icoFrom;
  c.IcoTo = icoTo;
  c.HandledBy = handledBy;
  c.Limit = double(limit);
  UnpaidInvoiceConditions().RemainingLimit = c.Limit;
  // The typed bounds are normalised here, after confirmation, and not field by field. The
  // installation record is written afterwards, so it gets the adjusted values.
  NormalizeInventoryConditions(c);
  ins.InsIcoOd = c.IcoFrom;
  ins.InsIcoDo = c.IcoTo;
  ins.UpominkuVystavil = c.HandledBy;
  return true;
}

bool SelectReminderCandidates(recfile::TRecordFile* file) {
  // Type 1 with the reference date closed: the overdue days of a reminder run count to the working
  // date that the dialog sets.
  if (file == nullptr || !AskUnpaidInvoiceConditionsHook(1, false)) return false;
  const TUnpaidInvoiceConditions c = UnpaidInvoiceConditions();
  SelectIssuedInvoices(file, [&c](const TTradeDocumentHeader& h) { return ReminderCandidateFilter(h, c); });
  return true;
}

bool SelectInventoryCandidates(recfile::TRecordFile* file) {
  if (file == nullptr || !AskInventoryInvoiceConditionsHook()) return false;
  // A copy, so the filter works with fixed conditions for the whole pass over the file.
  const TInventoryConditions c = InventoryConditions();
  SelectIssuedInvoices(file, [&c](const TTradeDocumentHeader& h) { return InventoryCandidateFilter(h, c); });
  return true;
}

namespace {
// Prints the letters of the run (the current pair is the temporary one)
// over the run's marks.
void PrintRunLetters(uint8_t mode, uint8_t moduleCode, bool standard) {
  // The print routines read the global selection, so the run's marks are swapped in for the
  // printing and the second swap returns the user's own. The two swaps belong together, and a
  // return added between them would leave the wrong marks in place.
  std::swap(recfile::SelectionState.Selection, RunSelection());
  recfile::TRecordFile* header = CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = CurrentTradeFiles().Lines;
  // The standard print does not depend on the mode. The form print chooses its form set by it:
  // mode 2 takes "PRN-UPOM", anything else "PRN-INVE".
  if (standard) PrintSalesDocument(3, header, lines);
  else PrintTradeDocumentsByForm(header, lines, mode == 2 ? "PRN-UPOM" : "PRN-INVE", mode == 2 ? 3 : 4, moduleCode);
  std::swap(recfile::SelectionState.Selection, RunSelection());
}

void PrintLetters(recfile::TRecordFile* header, uint8_t mode, uint8_t moduleCode, bool standard) {
  // The order is fixed: the work area must exist before the mode is set in it, BeforeRunPrint
  // prepares the run, and printing follows if it returns more than 0. AfterRunPrint is called even
  // when nothing was printed, and the work area is freed last.
  AllocReceivablesWork();
  ReceivablesWork().RunMode = mode;
  if (BeforeRunPrint(header, mode) > 0) PrintRunLetters(mode, moduleCode, standard);
  AfterRunPrint();
  FreeReceivablesWork();
}
}  // namespace

void PrintReminders(recfile::TRecordFile* header, recfile::TRecordFile*, uint8_t moduleCode) {
  if (header == nullptr) return;
  // Choice 0 prints the standard reminder and 1 the form from the form set; any other answer
  // prints nothing and prepares no run.
  switch (print::PrintOutputMenu()) {
    case 0: PrintLetters(header, 2, moduleCode, true); break;
    case 1: PrintLetters(header, 2, moduleCode, false); break;
    default: break;
  }
}

void PrintReceivableInventory(recfile::TRecordFile* header, recfile::TRecordFile*, uint8_t moduleCode) {
  // The inventory letters have no standard layout to choose, so they go straight to the form print
  // in mode 3.
  if (header != nullptr) PrintLetters(header, 3, moduleCode, false);
}

// ---- Commands ----

void InitReceivableReports() {
  // Until these hooks are set, the Select functions do not reach the dialogs of this module.
  AskUnpaidInvoiceConditionsHook.Set(AskUnpaidInvoiceConditionsDialog);
  AskInventoryInvoiceConditionsHook.Set(AskInventoryInvoiceConditionsDialog);
  DebtorsDialogHook.Set(DebtorsOptionsDialog);
  shell::RegisterModuleEntry("ReceivablesReport", [](const shell::TCommandCall& call) {
    // The arguments are read by position: the first character is the side, the third the kind, and
    // the second is a separator that is not looked at. "1,2" gives side 1 and kind 2. A missing
    // character counts as 0, so an empty argument opens side 0, kind 0.
    const std::string_view a = call.args;
    const uint8_t side = a.size() >= 1 ? uint8_t(a[0] - '0') : 0;
    const uint8_t kind = a.size() >= 3 ? uint8_t(a[2] - '0') : 0;
    ReceivablesReport(side, kind);
  });
  shell::RegisterModuleEntry("ReceivableInventoryReport", [](const shell::TCommandCall&) { DebtorsReport(); });
}

}  // namespace orb::trade
