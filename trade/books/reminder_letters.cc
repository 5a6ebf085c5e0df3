/*
 * Picks the invoices for reminder and inventory letters and turns the chosen ones into letters
 * stored in a temporary document pair. The two filters decide which invoices qualify, and
 * InventoryBalance supplies the amounts of inventory letters. BeforeRunPrint collects invoices in
 * a sorted map, fills the shared line buffer through BuildLetterLine and stores each letter with
 * SaveRunDocument. It leaves the temporary pair current for printing, so AfterRunPrint has to
 * follow to swap the files back, close them and delete them.
 */
#include "trade/books/reminder_letters.h"

#include <cstring>
#include <map>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "invoices/core/invoice_arithmetic.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/books/penalty_invoices.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

// The default answers true, so without a stored dialog the conditions count as accepted.
THook<bool()> AskInventoryInvoiceConditionsHook{[] { return true; }};

TInventoryConditions& InventoryConditions() {
  static TInventoryConditions c;
  return c;
}

// The state date has to be final before Date is raised to it. A period such as "04-24" gives the
// last day of April as the state date; a month outside 1 to 12 leaves StateDate as it was.
void NormalizeInventoryConditions(TInventoryConditions& c) {
  const int32_t today = common::WorkingDate();
  if (c.ByPeriod) {
    if (common::TrimText(c.StatePeriod).empty()) c.StatePeriod = common::PeriodSettings.ucetniObdobi;
    const int16_t month = int16_t(common::PeriodMonth(c.StatePeriod));
    const int16_t year = int16_t(common::YearOfPeriod(c.StatePeriod));
    if (month >= 1 && month <= 12) c.StateDate = common::DMYToDate(common::DaysInMonth(month, year), month, year);
  } else {
    if (c.StateDate == 0) c.StateDate = today;
    c.StatePeriod = FormatPeriodMMRR(c.StateDate);
  }
  if (c.Date == 0) c.Date = today;
  if (c.Date < c.StateDate) c.Date = c.StateDate;
  // The customer range is compared as text, so both ends need the same eight digits: "123" becomes
  // "00000123". An empty end takes the lowest or highest value and leaves that side open.
  const auto pad = [](std::string_view v, const char* blank) {
    const std::string t = common::TrimText(v);
    return t.empty() ? std::string(blank) : common::ZeroPadNumber(t, 8);
  };
  c.IcoFrom = pad(c.IcoFrom, "00000000");
  c.IcoTo = pad(c.IcoTo, "99999999");
}

bool ReminderCandidateFilter(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c) {
  if (!InvoicePeriodInRange(h.OBDOBI.view(), c)) return false;
  if (!(InvoiceRemainingAmount(h) > 0) || !(double(h.FAKTUKCS) > 0)) return false;
  // An invoice that already has a reminder date is dropped only when ReminderSelection is not 0.
  if (h.DATUPOMI > 0 && c.ReminderSelection != 0) return false;
  const int32_t reference = c.ReferenceDate != 0 ? c.ReferenceDate : common::WorkingDate();
  // A negative DaysPastDue also moves the start of the interest. With a due day of 1000 and -5 the
  // interest runs from 995, and from day 996 on the last test lets the invoice through before it
  // is due. A positive value leaves the start at the due day.
  const int32_t start = c.DaysPastDue < 0 ? h.DENSPLAT + c.DaysPastDue : h.DENSPLAT;
  // The interest test needs a rate (the invoice's or the installation's):
  // without one no penalty is charged and every overdue invoice is reminded.
  const double rate = InvoicePenaltyRate(h);
  if (rate != 0 && !(PenaltyInterest(reference, start, double(h.FAKTUKCS), rate) > c.MinimumPenalty)) return false;
  // The comparison is strict: a due day of 1000 with 10 days needs a reference day of at least
  // 1011. The sum is widened to 64 bits so that it cannot overflow.
  return int64_t(h.DENSPLAT) + c.DaysPastDue < reference;
}

TInventoryBalance InventoryBalance(const TTradeDocumentHeader& h, const TInventoryConditions& c) {
  recfile::TRecordFile* file = ledger::MicroSaldo().File;
  const ledger::TMicroSaldoSums s =
      c.ByPeriod ? ledger::SumMicroSaldoUpToPeriod(h.CISLOFA.view(), h.SUAUODBE.view(), c.StatePeriod, file)
                 : ledger::SumMicroSaldoUpToDate(h.CISLOFA.view(), h.SUAUODBE.view(), c.StateDate, file);
  // Clears any status left by the summing, so that the caller's next file operation does not take
  // it for its own.
  recfile::ResetEngineStatus();
  return {s.Debit, s.Credit};
}

// The header tests come first because the balance has to be summed from the mikrosaldo entries for
// each invoice that reaches it.
bool InventoryCandidateFilter(const TTradeDocumentHeader& h, const TInventoryConditions& c) {
  if (!common::InsMSaldoHook()) return false;
  if (!common::TextBetween(c.IcoFrom, common::ZeroPadNumber(common::TrimText(h.ICOODBER.view()), 8), c.IcoTo))
    return false;
  if (c.ByPeriod) {
    // Periods are written month first, so as plain text "12-23" would sort after "01-24". Both
    // sides go through PeriodCodeText before they are compared.
    if (common::PeriodCodeText(h.OBDOBI.view()) > common::PeriodCodeText(c.StatePeriod)) return false;
  } else if (h.DENODESL > c.StateDate) {
    return false;
  }
  const TInventoryBalance b = InventoryBalance(h, c);
  return b.Debit - b.Credit >= c.Limit;
}

namespace {
std::string DayText(int32_t date) { return common::DateToText("ddmmrr", date); }
}  // namespace

// The letter reuses the fields of an invoice line for other values: MNOZSTVI holds the days past
// due, CISLOPOL the issue date and SUAU the due date as text, not an account. Mode 2 takes its
// amounts from the invoice in the invoice's currency; any other mode takes the balance and the
// credit from the mikrosaldo.
void BuildLetterLine(const TTradeDocumentHeader& invoice, invoices::TDocumentLine& line, uint8_t mode,
                     const TInventoryConditions& inventory) {
  line.FAKTMNOZ = 1.0;
  if (mode == 2) {
    // Due on day 1000 and reminded on day 1015 gives 15; an invoice not yet due gives a negative
    // number.
    line.MNOZSTVI = double(int64_t(common::WorkingDate()) - invoice.DENSPLAT);
    line.JEDNCENA = InvoiceRemainingInCurrency(invoice);
    line.POZADMNO = InvoiceTotalInCurrency(invoice);
    line.NAKUPCEN = InvoicePaidInCurrency(invoice);
  } else {
    const TInventoryBalance b = InventoryBalance(invoice, inventory);
    line.MNOZSTVI = double(int64_t(inventory.StateDate) - invoice.DENSPLAT);
    line.JEDNCENA = b.Debit - b.Credit;
    line.POZADMNO = double(invoice.FAKTUKCS);
    line.NAKUPCEN = b.Credit;
  }
  // The quantity is 1, so price and line amount are both the remaining amount and the letter adds
  // up to what the customer owes.
  line.UPRJCENA = line.JEDNCENA;
  line.KCS = double(line.UPRJCENA);
  line.TEXRADKU = invoice.VARSYMB.view();
  line.PENALIFA = invoice.CISLOFA.view();
  line.CISLOPOL = DayText(invoice.DENODESL);
  line.SUAU = DayText(invoice.DENSPLAT);
  line.JKPOV = "";
  line.SKLPOLOZ = "";
  line.DOPLUDAJ = "";
}

// ---- The run ----

recfile::PRecordFile& RunSelection() {
  static recfile::PRecordFile selection = nullptr;
  return selection;
}

// Keeps only the part after the last slash or backslash, so "a/b/NAME" gives "NAME"; a name
// without either is taken whole. Nothing is put between folder and name, so the folder text must
// end with its own separator.
std::string RunHeaderFileName() {
  const std::string name = shell::GetFileName(81);
  return shell::GetTempFolder() +
         name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
}
std::string RunLineFileName() {
  const std::string name = shell::GetFileName(82);
  return shell::GetTempFolder() +
         name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
}

namespace {

void DeleteRunDocumentFiles() {
  // The mask takes in each file of that name whatever its extension, so the files must be closed
  // by then.
  shell::DeleteFilesByMask(RunHeaderFileName() + ".*");
  shell::DeleteFilesByMask(RunLineFileName() + ".*");
}

// Maps group key plus invoice number to the record number. The sorting puts the invoices of one
// customer next to each other, which the grouping loop relies on. The loop reads the first 14
// characters as the group and the rest as the number.
std::map<std::string, int32_t> gLetterInvoices;

bool AddLetterInvoice(recfile::TRecordFile* table, uint8_t* record) {
  TTradeDocumentHeader h;
  std::memcpy(HeaderBytes(h), record, sizeof h);
  std::string number(h.CISLOFA.view());
  // A fixed width keeps the numbers comparable within a group. An invoice met twice keeps its
  // first entry, as emplace does not overwrite.
  number.resize(10, ' ');
  gLetterInvoices.emplace(InvoiceGroupKey(h) + number, table->CurrentRecord);
  return !progress::Interrupted();
}

// Stores the letter into the temporary pair (made current for the store)
// and marks it in the run's selection; false when the store failed.
bool SaveRunDocument(TTradeDocumentHeader h, int lines) {
  invoices::TOpenTradeDocument doc;
  h.OBDOBI = common::PeriodSettings.ucetniObdobi;
  h.TYPFAKT = 0;
  h.LIKVI143 = 1;
  h.POCRADK = uint8_t(lines);
  std::memcpy(doc.Header.data(), HeaderBytes(h), sizeof h);
  for (int i = 0; i < lines; ++i) doc.Lines[size_t(i)] = TradeDocumentLineBuffer().Lines[size_t(i)];
  // The VAT is worked out on an open document, so header and lines are copied into one and the
  // results copied back afterwards.
  invoices::RecalculateDocumentVat(doc);
  std::memcpy(HeaderBytes(h), doc.Header.data(), sizeof h);
  NormalizeTradeDocumentHeader(h);
  // From here to the second swap the temporary pair is current. A return in between would leave
  // the invoice list working on the temporary files.
  SwapTradeDocumentFilePairs();
  TradeStoreImages().Current = h;
  for (int i = 0; i < lines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  // A plain store: the letters post nothing and reach no mikrosaldo.
  bool ok = SaveTradeDocument(1, false, true);
  if (ok) {
    int32_t number = 0;
    TTradeDocumentHeader stored = h;
    recfile::TRecordFile* file = CurrentTradeFiles().Header;
    // Finds the record number of the letter just stored by its main key; the mark needs that
    // number.
    ok = recfile::ReadRecordByMainKeyRef(file, HeaderBytes(stored), number);
    if (ok) {
      // The mark of a letter leaves the list's selection totals alone.
      const recfile::TAfterMarkProc kept = file->AfterMark;
      file->AfterMark = nullptr;
      // The toggle sets the mark because the record is new and still unmarked; a second call for
      // the same letter would clear it.
      recfile::ToggleRecordMark(file, number, RunSelection());
      file->AfterMark = kept;
    }
  }
  recfile::ResetEngineStatus();
  SwapTradeDocumentFilePairs();
  return ok;
}

}  // namespace

int BeforeRunPrint(recfile::TRecordFile* invoices, uint8_t mode) {
  if (invoices == nullptr) return 0;
  gLetterInvoices.clear();
  TTradeDocumentHeader buffer{};
  recfile::PRecordFile& marks = recfile::SelectionState.Selection;
  if (recfile::SelectedRecordCount(marks) > 0)
    recfile::ForEachSelectedRecord(marks, "", invoices, HeaderBytes(buffer), AddLetterInvoice);
  else if (invoices->CurrentRecord > 0 && recfile::ReadRecordAt(invoices, HeaderBytes(buffer), invoices->CurrentRecord))
    AddLetterInvoice(invoices, HeaderBytes(buffer));
  recfile::ResetEngineStatus();
  // Removes what an interrupted earlier run may have left, before the pair is opened under the
  // same names.
  DeleteRunDocumentFiles();
  OpenSecondIssuedInvoiceFiles(RunHeaderFileName(), RunLineFileName());
  recfile::InitSelectionFile(RunSelection(), shell::GetStationWorkName());
  recfile::OpenSelectionFileOrHalt(RunSelection());
  AllocateTradeDocumentLines();
  const TInventoryConditions& inventory = InventoryConditions();
  int letters = 0;
  progress::Open(std::string("Zpracování faktur"_kam));
  uint32_t done = 0;
  const uint32_t total = uint32_t(gLetterInvoices.size());
  // The inner loop moves the iterator. An interruption stops the run between letters, and those
  // already stored still count and can be printed.
  for (auto it = gLetterInvoices.begin(); it != gLetterInvoices.end() && !progress::Interrupted();) {
    const std::string group = it->first.substr(0, 14);
    std::vector<std::pair<int32_t, TTradeDocumentHeader>> invoicesOfLetter;
    // The first invoice is taken without asking JoinsRunDocument, so each pass moves on by at
    // least one entry. With 120 joining invoices the limit gives one letter of 99 and one of 21.
    for (bool first = true;
         it != gLetterInvoices.end() && (first || JoinsRunDocument(group, it->first)) && invoicesOfLetter.size() < 99;
         ++it, first = false) {
      progress::Step(done, total);
      TTradeDocumentHeader h{};
      if (!recfile::ReadRecordAt(invoices, HeaderBytes(h), it->second)) {
        recfile::ResetEngineStatus();
        WarningHook(std::string("Fakturu nelze přečíst: "_kam) + common::TrimText(it->first.substr(14)));
        continue;
      }
      invoicesOfLetter.emplace_back(it->second, h);
    }
    if (invoicesOfLetter.empty()) continue;
    TTradeDocumentHeader h{};
    PrepareRunDocumentHeader(invoicesOfLetter.front().second, h, mode);
    // The number comes from the count of stored letters, so a letter that fails to store leaves no
    // gap: the next one takes its number.
    h.CISLOFA = common::RightAlignNumber(std::to_string(letters + 1), 10);
    h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.view());
    if (mode == 3) {
      h.DENODESL = inventory.StateDate;
      h.DENPOVIN = inventory.Date;
    }
    // Without this the lines of a longer previous letter would stay behind those of a shorter one.
    ClearTradeDocumentLines();
    for (size_t n = 0; n < invoicesOfLetter.size(); ++n)
      BuildLetterLine(invoicesOfLetter[n].second, TradeDocumentLineBuffer().Lines[n], mode, inventory);
    // A letter that was not stored must not stamp its invoices, or they would count as reminded.
    if (!SaveRunDocument(h, int(invoicesOfLetter.size()))) continue;
    ++letters;
    if (mode != 2) continue;
    for (auto& [number, invoice] : invoicesOfLetter) {
      TTradeDocumentHeader reminded = invoice;
      reminded.DATUPOMI = common::WorkingDate();
      NormalizeTradeDocumentHeader(reminded);
      // The update takes the image as read and the changed one, so the original invoice is kept
      // untouched beside the copy.
      recfile::UpdateRecord(invoices, HeaderBytes(invoice), HeaderBytes(reminded), number);
      recfile::ResetEngineStatus();
    }
  }
  progress::Close();
  FreeTradeDocumentLines();
  gLetterInvoices.clear();
  recfile::FlushRecordFile(invoices);
  // SaveRunDocument has put the files back after each letter, so this single swap makes the
  // temporary pair current for printing.
  SwapTradeDocumentFilePairs();
  return letters;
}

// Swaps first so that the list's own files are current again, then closes the temporary pair and
// the selection, and deletes the files only once they are closed.
void AfterRunPrint() {
  SwapTradeDocumentFilePairs();
  CloseSecondIssuedInvoiceFiles();
  if (RunSelection() != nullptr) recfile::CloseSelectionFileSet(RunSelection());
  DeleteRunDocumentFiles();
}

}  // namespace orb::trade
