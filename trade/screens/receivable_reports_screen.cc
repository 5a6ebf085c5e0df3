#include "trade/screens/receivable_reports_screen.h"

#include "partners/screens/customer_register.h"
#include "partners/screens/supplier_register.h"
#include "ui/lists/code_lookup.h"

#include <cstring>
#include <functional>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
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
#include "trade/core/penalty_invoices.h"
#include "trade/core/reminder_letters.h"
#include "trade/core/sales_document_print.h"
#include "print/screens/print_choice_screen.h"
#include "ui/lists/code_lookup.h"
#include "trade/screens/document_print_screen.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_lists.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/dialogs.h"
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
    const ui::TCodeLookupState kept = ui::CodeLookup;
    ui::CodeLookup.AcceptAllNines = true;
    const bool ok = partners::PickCustomer(field, code, message);
    ui::CodeLookup = kept;
    return ok;
  };
}
}  // namespace

bool AskUnpaidInvoiceConditionsDialog(uint8_t type, bool referenceDateEditable) {
  TUnpaidInvoiceConditions& c = UnpaidInvoiceConditions();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (c.ReferenceDate == 0 || !referenceDateEditable) c.ReferenceDate = common::WorkingDate();
  // The periods compare with two-digit years below 50 in this century: the
  // initial pair of a new installation, "01-90" to "12-99", would select
  // nothing after 1999, so it proposes every period instead.
  const bool initialPair = ins.InsObd_Od.view() == "01-90" && ins.InsObd_Do.view() == "12-99";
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
  TReal48 limit(c.RemainingLimit), offsetFrom(c.OffsetFrom), offsetTo(c.OffsetTo), minimum(c.MinimumPenalty);
  std::string periodFrom = c.PeriodFrom, periodTo = c.PeriodTo, icoFrom = c.IcoFrom, icoTo = c.IcoTo;
  std::string handledBy = c.HandledBy;
  bool listAll = c.ListAllOffsetInvoices, byAmount = c.SortByAmount, notReminded = c.ReminderSelection != 0;
  int height = 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int r = 1;
    const std::string date = common::LongDatePicture();
    ui::AddLongIntField(s, Kam("Počet dnů překročení splatnosti : "_kam), r, 2, "#####", r, 37, 0, -99999, 99999, days), ++r;
    ui::AddDateField(s, Kam("                        Ke dni : "_kam), r, 2, date, r, 37, 0, 0, 0x7FFFFFFF, reference);
    if (!referenceDateEditable) ui::ProtectFieldRange(s, 1, 1, true);
    ++r;
    ui::AddRealField(s, Kam("                Zbývá k úhradě : "_kam), r, 2, "####,###,###.##", r, 37, 0, 0, 1e12, 2, limit), ++r;
    ui::AddStringField(s, Kam("                     Období od : "_kam), r, 2, "99-99", r, 37, 5, 0, nullptr, periodFrom);
    ui::AddStringField(s, Kam(" do : "_kam), r, 44, "99-99", r, 50, 5, 0, nullptr, periodTo), ++r;
    if (type >= 3) {
      const ui::TFieldValidateProc pick = IcoPick(c.Side);
      ui::AddStringField(s, Kam("                         IČ od : "_kam), r, 2, "99999999", r, 37, 8, 0, pick, icoFrom);
      ui::AddStringField(s, Kam(" do : "_kam), r, 47, "99999999", r, 53, 8, 0, pick, icoTo), ++r;
    }
    if (type >= 4) {
      ui::AddRealField(s, Kam("Hodnota vzájemného zápočtu od : "_kam), r, 2, "####,###,###.##", r, 37, 0, 0, 1e12, 2, offsetFrom), ++r;
      ui::AddRealField(s, Kam("                            do : "_kam), r, 2, "####,###,###.##", r, 37, 0, 0, 1e12, 2, offsetTo), ++r;
    }
    if (type <= 2) {
      ui::AddRealField(s, Kam("Minimální částka penal. faktury: "_kam), r, 2, "####,###,###.##", r, 37, 0, 0, 1e12, 2, minimum), ++r;
      ui::AddStringField(s, Kam("                      Vyřizuje : "_kam), r, 2, "", r, 37, 20, 0, nullptr, handledBy), ++r;
    }
    int col = 4;
    ++r;
    if (type == 1) {
      ui::AddRadioFalse(s, Kam("všechny neuhrazené"_kam), col, r, notReminded);
      ui::AddRadioTrue(s, Kam("dosud neupomínané "_kam), col, r, notReminded);
    }
    if (type == 5) {
      ui::AddRadioTrue(s, Kam("Vypsat všechny neuhrazené faktury"_kam), col, r, listAll);
      ui::AddRadioFalse(s, Kam("Vypsat pouze faktury s nenulovou částkou k zápočtu"_kam), col, r, listAll);
      ui::AddRadioTrue(s, Kam("Třídit faktury podle neuhrazené částky"_kam), col, r, byAmount);
      ui::AddRadioFalse(s, Kam("Třídit faktury podle variabilního symbolu"_kam), col, r, byAmount);
    }
    column = 2;
    row = r + 1;
    height = r + 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  const int rows = 8 + (type >= 3 ? 1 : 0) + (type >= 4 ? 2 : 0) + (type <= 2 ? 2 : 0) + (type == 1 ? 2 : 0) +
                   (type == 5 ? 4 : 0);
  if (!ui::RunDialog(nullptr, setup, bar, 66, rows + 2, Kam("Podmínky pro výběr neuhrazených faktur"_kam))) return false;
  (void)height;
  c.DaysPastDue = days;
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
  NormalizeUnpaidInvoiceConditions(c);
  ins.InsObd_Od = c.PeriodFrom;
  ins.InsObd_Do = c.PeriodTo;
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
  bool items = o.ItemList;
  TReal48 from(o.RemainingFrom), to(o.RemainingTo);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int col = 3, r = 2;
    ui::AddCheckBoxField(s, Kam("Položkový - výpis jednotlivých faktur"_kam), col, r, items);
    ui::AddRealField(s, " Od : ", 5, 3, "####,###,###.##", 5, 10, 0, -1e12, 1e12, 2, from);
    ui::AddRealField(s, " do : ", 6, 3, "####,###,###.##", 6, 10, 0, -1e12, 1e12, 2, to);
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
  if (!check.Message.empty()) WarningHook(check.Message);
  return !check.Refused;
}

namespace {
// Plus of a list: marks (toggles) every issued invoice the filter accepts.
void SelectIssuedInvoices(recfile::TRecordFile* file, const std::function<bool(const TTradeDocumentHeader&)>& filter) {
  TTradeDocumentHeader buffer{};
  ui::SelectRecordsByFilter(file, HeaderBytes(buffer), [&filter](const uint8_t* record) {
    TTradeDocumentHeader h;
    std::memcpy(HeaderBytes(h), record, sizeof h);
    return filter(h);
  });
}
}  // namespace

bool SelectPenaltyCandidates(recfile::TRecordFile* file) {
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
    std::string number(h.CISLOFA.view());
    number.resize(10, ' ');
    gRunInvoices.emplace(InvoiceGroupKey(h) + number, table->CurrentRecord);
  }
  return !progress::Interrupted();
}

// Stores the header with its lines as a new issued invoice; the record
// number of the stored header, 0 when the store failed.
int32_t StorePenaltyInvoice(recfile::TRecordFile* file, TTradeDocumentHeader h, int lines) {
  invoices::TOpenTradeDocument doc;
  h.TYPFAKT = 1;
  h.OBDOBI = common::PeriodSettings.ucetniObdobi;
  std::memcpy(doc.Header.data(), HeaderBytes(h), sizeof h);
  for (int i = 0; i < lines; ++i) doc.Lines[size_t(i)] = TradeDocumentLineBuffer().Lines[size_t(i)];
  invoices::RecalculateDocumentVat(doc);
  std::memcpy(HeaderBytes(h), doc.Header.data(), sizeof h);
  h.DENPOVIN = common::WorkingDate();
  h.POCRADK = uint8_t(lines);
  NormalizeTradeDocumentHeader(h);
  TradeStoreImages().Current = h;
  for (int i = 0; i < lines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  if (!SaveTradeDocument(1, false, false)) return 0;
  recfile::FlushRecordFile(file);
  if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
  int32_t number = 0;
  TTradeDocumentHeader stored = h;
  if (!recfile::ReadRecordByMainKeyRef(file, HeaderBytes(stored), number)) number = 0;
  recfile::ResetEngineStatus();
  return number;
}

}  // namespace

int CreatePenaltyInvoices(recfile::TRecordFile* file) {
  if (file == nullptr) return 0;
  gRunInvoices.clear();
  TTradeDocumentHeader buffer{};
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
  for (auto it = gRunInvoices.begin(); it != gRunInvoices.end() && !progress::Interrupted();) {
    const std::string group = it->first.substr(0, 14);
    // The invoices of one document: one customer, at most 99.
    std::vector<TTradeDocumentHeader> invoices;
    // The first invoice always opens the document; the next ones join it.
    for (bool first = true; it != gRunInvoices.end() && (first || JoinsRunDocument(group, it->first)) &&
                            invoices.size() < 99;
         ++it, first = false) {
      progress::Step(done, total);
      TTradeDocumentHeader h{};
      if (!recfile::ReadRecordAt(file, HeaderBytes(h), it->second)) {
        recfile::ResetEngineStatus();
        WarningHook(std::string(Kam("Fakturu nelze přečíst, do penalizace nebyla zahrnuta: "_kam)) +
                    common::TrimText(it->first.substr(14)));
        continue;
      }
      invoices.push_back(h);
    }
    if (invoices.empty()) continue;
    TTradeDocumentHeader h{};
    PrepareRunDocumentHeader(invoices.front(), h, 1);
    InitTradeDocumentHeader(file, 0, h);
    if (created == 0 && !SelectInvoiceDialog(file, h, Kam("Penalizace"_kam))) break;
    if (!marksCleared) {
      recfile::ResetSelection(selection, file);
      marksCleared = true;
    }
    ApplyPenaltyHeaderTexts(h);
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
  for (int32_t n : newRecords) recfile::ToggleRecordMark(file, n, selection);
  FreeTradeDocumentLines();
  gRunInvoices.clear();
  return created;
}

// ---- Reminders and inventory letters ----

bool AskInventoryInvoiceConditionsDialog() {
  TInventoryConditions& c = InventoryConditions();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  NormalizeInventoryConditions(c);
  if (!common::TrimText(ins.InsIcoOd.view()).empty()) c.IcoFrom = ins.InsIcoOd.str();
  if (!common::TrimText(ins.InsIcoDo.view()).empty()) c.IcoTo = ins.InsIcoDo.str();
  if (common::TrimText(c.HandledBy).empty()) c.HandledBy = ins.UpominkuVystavil.str();
  bool byPeriod = c.ByPeriod;
  int32_t stateDate = c.StateDate, date = c.Date;
  std::string period = c.StatePeriod, icoFrom = c.IcoFrom, icoTo = c.IcoTo, handledBy = c.HandledBy;
  TReal48 limit(UnpaidInvoiceConditions().RemainingLimit);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string pic = common::LongDatePicture();
    int col = 4, r = 1;
    ui::AddRadioTrue(s, Kam("období zaúčtování"_kam), col, r, byPeriod);
    ui::AddRadioFalse(s, Kam("data vystavení FA"_kam), col, r, byPeriod);
    ++r;
    ui::AddDateField(s, Kam("                 Stav ke dni : "_kam), r, 2, pic, r, 33, 0, 0, 0x7FFFFFFF, stateDate), ++r;
    ui::AddStringField(s, Kam("        Stav ke konci období : "_kam), r, 2, "99-99", r, 33, 5, 0, nullptr, period), ++r;
    ui::AddRealField(s, Kam(" Zbývá k úhradě je větší než : "_kam), r, 2, "####,###,###.##", r, 33, 0, -1e12, 1e12, 2, limit), ++r;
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
  NormalizeInventoryConditions(c);
  ins.InsIcoOd = c.IcoFrom;
  ins.InsIcoDo = c.IcoTo;
  ins.UpominkuVystavil = c.HandledBy;
  return true;
}

bool SelectReminderCandidates(recfile::TRecordFile* file) {
  if (file == nullptr || !AskUnpaidInvoiceConditionsHook(1, false)) return false;
  const TUnpaidInvoiceConditions c = UnpaidInvoiceConditions();
  SelectIssuedInvoices(file, [&c](const TTradeDocumentHeader& h) { return ReminderCandidateFilter(h, c); });
  return true;
}

bool SelectInventoryCandidates(recfile::TRecordFile* file) {
  if (file == nullptr || !AskInventoryInvoiceConditionsHook()) return false;
  const TInventoryConditions c = InventoryConditions();
  SelectIssuedInvoices(file, [&c](const TTradeDocumentHeader& h) { return InventoryCandidateFilter(h, c); });
  return true;
}

namespace {
// Prints the letters of the run (the current pair is the temporary one)
// over the run's marks.
void PrintRunLetters(uint8_t mode, uint8_t moduleCode, bool standard) {
  std::swap(recfile::SelectionState.Selection, RunSelection());
  recfile::TRecordFile* header = CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = CurrentTradeFiles().Lines;
  if (standard) PrintSalesDocument(3, header, lines);
  else PrintTradeDocumentsByForm(header, lines, mode == 2 ? "PRN-UPOM" : "PRN-INVE", mode == 2 ? 3 : 4, moduleCode);
  std::swap(recfile::SelectionState.Selection, RunSelection());
}

void PrintLetters(recfile::TRecordFile* header, uint8_t mode, uint8_t moduleCode, bool standard) {
  AllocReceivablesWork();
  ReceivablesWork().RunMode = mode;
  if (BeforeRunPrint(header, mode) > 0) PrintRunLetters(mode, moduleCode, standard);
  AfterRunPrint();
  FreeReceivablesWork();
}
}  // namespace

void PrintReminders(recfile::TRecordFile* header, recfile::TRecordFile*, uint8_t moduleCode) {
  if (header == nullptr) return;
  switch (print::PrintOutputMenu()) {
    case 0: PrintLetters(header, 2, moduleCode, true); break;
    case 1: PrintLetters(header, 2, moduleCode, false); break;
    default: break;
  }
}

void PrintReceivableInventory(recfile::TRecordFile* header, recfile::TRecordFile*, uint8_t moduleCode) {
  if (header != nullptr) PrintLetters(header, 3, moduleCode, false);
}

// ---- Commands ----

void InitReceivableReports() {
  AskUnpaidInvoiceConditionsHook.Set(AskUnpaidInvoiceConditionsDialog);
  AskInventoryInvoiceConditionsHook.Set(AskInventoryInvoiceConditionsDialog);
  DebtorsDialogHook.Set(DebtorsOptionsDialog);
  shell::RegisterModuleEntry("ReceivablesReport", [](const shell::TCommandCall& call) {
    const std::string_view a = call.args;
    const uint8_t side = a.size() >= 1 ? uint8_t(a[0] - '0') : 0;
    const uint8_t kind = a.size() >= 3 ? uint8_t(a[2] - '0') : 0;
    ReceivablesReport(side, kind);
  });
  shell::RegisterModuleEntry("ReceivableInventoryReport", [](const shell::TCommandCall&) { DebtorsReport(); });
}

}  // namespace orb::trade
