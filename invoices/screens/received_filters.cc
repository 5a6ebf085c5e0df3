/*
 * Selects received invoices for the archive and moves marked ones between the register and the
 * archive. The conditions live in the installation record: the dialog stores them there, and the
 * marking reads them back in normalised form. Marking only sets marks in the shared selection; the
 * move is a separate step that collects the marked headers and then transfers them one at a time.
 * A transfer stores everything in the target before it deletes anything from the source.
 */
#include "invoices/screens/received_filters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_invoice_save.h"
#include "invoices/core/services.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::invoices {

namespace {

// The record functions take raw bytes; these give the structure's own storage, so a read fills it
// in place.
uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
uint8_t* Bytes(TReceivedInvoiceLine& l) { return reinterpret_cast<uint8_t*>(&l); }

// Brings a limit to the form of the stored numbers, because the filter compares them as text. An
// empty limit becomes "0" at the upper end too; it does not leave the range open.
std::string NumberCondition(std::string_view t) {
  const std::string v = common::TrimText(t);
  return common::RightAlignNumber(v.empty() ? std::string("0") : v, 10);
}
// Zero stands for no date entered and becomes a far limit, since no positive date would be below
// zero.
int32_t DateLimit(int32_t d) { return d == 0 ? common::DMYToDate(31, 12, 2049) : d; }

// The base name of a table's file in upper case.
std::string BaseName(std::string_view path) {
  // Cuts after the last slash or backslash and at the first dot that follows: "data\dofaktuh.dat"
  // gives "DOFAKTUH".
  const size_t p = path.find_last_of("\\/");
  std::string b(p == std::string_view::npos ? path : path.substr(p + 1));
  const size_t dot = b.find('.');
  if (dot != std::string::npos) b.resize(dot);
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : b) c = char(std::toupper(uint8_t(c)));
  return b;
}

}  // namespace

// Normalises on reading too, so blank numbers or a zero date in the installation record still give
// usable limits.
TRecordSelectConditions RecordSelectConditions() {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  TRecordSelectConditions c;
  c.PeriodFrom = ir.ObdobiFakt_Od.str();
  c.PeriodTo = ir.ObdobiFakt_Do.str();
  c.NumberFrom = NumberCondition(ir.VyberFakt_Od10.view());
  c.NumberTo = NumberCondition(ir.VyberFakt_Do10.view());
  c.PaidBefore = DateLimit(ir.Invoice1004.Get());
  return c;
}

void StoreRecordSelectConditions(const TRecordSelectConditions& c) {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.ObdobiFakt_Od = c.PeriodFrom;
  ir.ObdobiFakt_Do = c.PeriodTo;
  ir.VyberFakt_Od10 = NumberCondition(c.NumberFrom);
  ir.VyberFakt_Do10 = NumberCondition(c.NumberTo);
  ir.Invoice1004 = DateLimit(c.PaidBefore);
}

// The fields edit a separate set of values, with the numbers trimmed for entry. Leaving the dialog
// stores nothing; starting stores through the normalising function, so a cleared date comes back
// as 31.12.2049.
bool SelectRecordsDialog() {
  TRecordSelectConditions c = RecordSelectConditions();
  struct {
    std::string from, to, numberFrom, numberTo;
    int32_t limit;
  } v{c.PeriodFrom, c.PeriodTo, common::TrimText(c.NumberFrom), common::TrimText(c.NumberTo), c.PaidBefore};
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Období"_kam, 2, 3, "99-99", 2, 27, 5, 0, ui::ValidatePeriodField, v.from);
    ui::AddStringField(s, "až"_kam, 2, 35, "99-99", 2, 39, 5, 0, ui::ValidatePeriodField, v.to);
    ui::AddStringField(s, "Číslo"_kam, 3, 3, "9999999999", 3, 27, 10, 0, nullptr, v.numberFrom);
    ui::AddStringField(s, "až"_kam, 3, 38, "9999999999", 3, 42, 10, 0, nullptr, v.numberTo);
    ui::AddDateField(s, "Datum úhrady menší než"_kam, 5, 3, common::LongDatePicture(), 5, 27, 0, 0, 0x7FFFFFFF,
                     v.limit);
    column = 3;
    row = 7;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 56, 9, "Výběr záznamů"_kam)) return false;
  c.PeriodFrom = v.from;
  c.PeriodTo = v.to;
  c.NumberFrom = v.numberFrom;
  c.NumberTo = v.numberTo;
  c.PaidBefore = v.limit;
  StoreRecordSelectConditions(c);
  return true;
}

// Expects normalised conditions. The limits of period and number are inclusive, the payment date
// limit is not.
bool ReceivedInvoicePassesArchiveFilter(const TReceivedInvoiceHeader& h, const TRecordSelectConditions& c) {
  if (h.VETYB141 == 0) return false;
  // Compared in whole hundredths so that a rounding remainder does not count as a debt: 0.004
  // rounds to 0 and passes, 0.01 gives 1 and fails.
  if (std::llround(ReceivedInvoiceBalance(h) * 100) != 0) return false;
  // Periods are compared as numbers because their text begins with the month: "02-24" sorts before
  // "11-23" although it is later.
  const int p = common::PeriodNumber(h.OBDOBI.view());
  if (p < common::PeriodNumber(c.PeriodFrom) || p > common::PeriodNumber(c.PeriodTo)) return false;
  const std::string number = h.CISLOFA.str();
  // A text comparison gives the numeric order only when both sides are aligned to the same width;
  // unaligned, "999" would come after "1000".
  if (number < c.NumberFrom || number > c.NumberTo) return false;
  // An invoice paid on the limit day itself fails, while a zero payment date passes.
  return h.DATUHRAD < c.PaidBefore;
}

// Adds to the marks already there and returns the number of new ones only; a null table gives 0
// without a warning.
int32_t MarkReceivedInvoicesForArchive(recfile::TRecordFile* table, const TRecordSelectConditions& c) {
  if (table == nullptr) return 0;
  int32_t marked = 0;
  TReceivedInvoiceHeader h{};
  std::string key;
  int32_t number = 0;
  // The shared header buffer is overwritten for every mark below, so its content is kept here and
  // put back after the walk.
  const TReceivedInvoiceHeader kept = ReceivedInvoiceHeaderBuffer();
  // Without this the walk could start from wherever the key was last left instead of at the first
  // invoice.
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, Bytes(h), 1, number, key)) {
    // Marked records must be skipped, since the toggle below would take their mark away.
    if (!ReceivedInvoicePassesArchiveFilter(h, c) || recfile::IsRecordMarked(recfile::SelectionState.Selection, number))
      continue;
    ReceivedInvoiceHeaderBuffer() = h;
    recfile::ToggleRecordMark(table, number, recfile::SelectionState.Selection);
    ++marked;
  }
  // The read that ends the loop may leave its status behind; later calls must not take it for
  // their own failure.
  recfile::ResetEngineStatus();
  ReceivedInvoiceHeaderBuffer() = kept;
  if (marked == 0) WarningHook("Nenašel jsem vyhovující záznam."_kam);
  return marked;
}

bool ReceivedInvoiceArchiveFilter(recfile::TRecordFile* table) {
  if (!SelectRecordsDialog()) return false;
  // The conditions are read again because the dialog hands back none, and the stored ones are
  // normalised.
  MarkReceivedInvoicesForArchive(table, RecordSelectConditions());
  return true;
}

// False ends the caller's walk: either the user declined to go on after a duplicate number or the
// write sections did not open. A failed store is reported and returns true, so the next invoice is
// still tried.
bool MoveReceivedInvoice(const TReceivedInvoiceHeader& header, TReceivedInvoiceFiles& source,
                         TReceivedInvoiceFiles& target) {
  TReceivedInvoiceHeader h = header;
  int32_t existing = 0;
  if (recfile::FindRecordByKey(target.Header, Bytes(h), existing, 1)) {
    recfile::ResetEngineStatus();
    return InvoiceExistsQuestion(common::TrimText(h.CISLOFA.view()));
  }
  recfile::ResetEngineStatus();
  // The lines that exist in the source, in order.
  std::vector<TReceivedInvoiceLine> lines;
  // The header says how many lines to expect. A missing one is announced and skipped, and the
  // invoice moves with the lines that were found.
  const int count = ReceivedInvoiceLineCount(h);
  for (int n = 1; n <= count; ++n) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    if (!recfile::ReadRecordByKey(source.Lines, Bytes(l), 1)) {
      recfile::ResetEngineStatus();
      WarningHook("Záznam nebyl nalezen !"_kam);
      continue;
    }
    NormalizeReceivedInvoiceLine(l);
    lines.push_back(l);
  }
  // The duplicate question and the missing-line warnings come before this point, so no write
  // section waits for those answers.
  TWriteSections sourceSections(source.Header, source.Lines);
  TWriteSections targetSections(target.Header, target.Lines);
  if (!sourceSections.Open() || !targetSections.Open()) return false;
  // Into the target first; a failure takes back what was stored there.
  size_t stored = 0;
  bool ok = true;
  for (; stored < lines.size(); ++stored)
    if (!recfile::AddRecordWithKeys(target.Lines, Bytes(lines[stored]))) {
      ok = false;
      break;
    }
  // The header goes in last, so it is added only when every collected line is already in the
  // target.
  if (ok && !recfile::AddRecordWithKeys(target.Header, Bytes(h))) ok = false;
  if (!ok) {
    // The removals below change the engine status, so the original failure is kept and put back
    // for the report.
    const recfile::TEngineStatus failure = recfile::EngineStatus();
    for (size_t i = 0; i < stored; ++i) {
      int32_t n = 0;
      if (recfile::FindRecordByKey(target.Lines, Bytes(lines[i]), n, 1))
        recfile::DeleteRecordWithKeys(target.Lines, Bytes(lines[i]), n);
    }
    recfile::EngineStatus() = failure;
    const recfile::TRecordFileView view = target.Header->View();
    recfile::ReportRecordFileError(&view);
    recfile::ResetEngineStatus();
    return true;
  }
  // Then out of the source.
  for (TReceivedInvoiceLine& l : lines) {
    // Only lines copied to the target are deleted here, each looked up by key to get its record
    // number.
    int32_t n = 0;
    if (recfile::FindRecordByKey(source.Lines, Bytes(l), n, 1))
      recfile::DeleteRecordWithKeys(source.Lines, Bytes(l), n);
  }
  int32_t n = 0;
  if (recfile::FindRecordByKey(source.Header, Bytes(h), n, 1))
    recfile::DeleteRecordWithKeys(source.Header, Bytes(h), n);
  recfile::ResetEngineStatus();
  return true;
}

namespace {
// Points to the caller's local vector during the collecting walk only and is null otherwise; the
// walk's callback has no captures to carry it.
std::vector<TReceivedInvoiceHeader>* gMoving = nullptr;
}  // namespace

// The table must be the header table of the open pair, because the transfer reads from that pair
// and not from the table given.
void MoveMarkedReceivedInvoices(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    WarningHook(std::string("Nebyl vybrán žádný záznam"_kam) +
                std::string("~Záznamy vyberte klávesou Enter nebo +."_kam));
    return;
  }
  // The file name decides the direction: DOFAKTUH means the register, so the files of codes 53 and
  // 54 are the target; any other name makes the register the target.
  const bool fromRegister = BaseName(table->Name) == "DOFAKTUH";
  const std::string_view question = fromRegister
                                        ? "Chcete provést převedení vybraných záznamů z evidence do archívu ?"_kam
                                        : "Chcete provést převedení vybraných záznamů z archívu do evidence ?"_kam;
  if (!QuestionHook(question)) return;
  const std::string headerName = shell::GetFileName(fromRegister ? 53 : kReceivedInvoiceHeaderFileCode);
  const std::string lineName = shell::GetFileName(fromRegister ? 54 : kReceivedInvoiceLineFileCode);
  OpenSecondReceivedInvoiceFiles(headerName, lineName);
  // The marked headers first: the walk must not read the records it moves.
  std::vector<TReceivedInvoiceHeader> moving;
  gMoving = &moving;
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, Bytes(buffer),
                                 [](recfile::TRecordFile*, uint8_t* r) {
                                   gMoving->push_back(*reinterpret_cast<TReceivedInvoiceHeader*>(r));
                                   return true;
                                 });
  gMoving = nullptr;
  recfile::ResetEngineStatus();
  recfile::ProgressHooks.Open("vyřazení faktur z evidence "_kam);
  // A false result leaves the remaining invoices in the source; those already moved stay moved.
  for (const TReceivedInvoiceHeader& h : moving) {
    recfile::ProgressHooks.Step();
    if (!MoveReceivedInvoice(h, ReceivedInvoiceFiles(), SecondReceivedInvoiceFiles())) break;
  }
  recfile::ProgressHooks.Close();
  CloseSecondReceivedInvoiceFiles();
  recfile::FlushRecordFile(ReceivedInvoiceFiles().Header);
  recfile::FlushRecordFile(ReceivedInvoiceFiles().Lines);
  // Marks refer to record numbers, and the moved records are deleted. The selection is cleared
  // even after an early stop, so invoices left behind have to be marked again.
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
  ResetReceivedInvoiceSelectionSummary();
}

}  // namespace orb::invoices
