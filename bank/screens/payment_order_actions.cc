// What the payment-order list does with its marked rows: the print of the
// orders and the export to the bank (F9), the stamp of the rows that went
// out, and the archive (F6): switching between PRIKAZY and PRIKAZYA and
// moving rows between them.
#include "bank/screens/payment_order_actions.h"

#include <algorithm>

#include "records/bank/account_number.h"
#include "bank/core/bank_export.h"
#include "bank/screens/bank_export_delivery.h"
#include "bank/screens/payment_order_dialogs.h"
#include "bank/screens/payment_order_listing.h"
#include "bank/core/payment_order_print.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/record_browser.h"

namespace orb::bank {

namespace {

uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

std::string Title() { return std::string("Příkaz k úhradě"_kam); }

}  // namespace

// Builds the sort key of the orders: due date first, then the bank code and account of one side,
// then those of the other, and last the amount in descending order. Accounts are normalized so
// that different spellings of one number fall together. Of two rows alike but for amounts of 500
// and 1200, the 1200 comes first.
std::string PaymentWorkFileKey(const TPaymentOrderRecord& r) {
  return recfile::LongKey(r.DATSPLAT.Get()) + r.KODBANKYV.str() + NormalizeBankAccountNumber(r.CISUCTUV.view()) +
         r.KODBANKY.str() + NormalizeBankAccountNumber(r.UCETBANKY.view()) +
         recfile::DescendingKey(recfile::RealKey(r.CASTKA), 6);
}

// Walks the whole file by key 1 and keeps the rows whose record number is marked. Each row carries
// its record number along, which the stamping later needs to find the record again after the sort.
// A missing file or selection gives an empty list.
std::vector<TExportRow> MarkedPaymentOrders(recfile::TRecordFile* file) {
  std::vector<TExportRow> rows;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (file == nullptr || selection == nullptr) return rows;
  recfile::ClearKeyPosition(file, 1);
  TExportRow r;
  std::string key;
  progress::Open("Zpracování řádků příkazu"_kam);
  // Clamped at zero before the cast, since a size of 0 would give -1 and turn into a huge unsigned
  // total.
  const uint32_t total = uint32_t(std::max(recfile::FileSizeInRecords(file) - 1, 0));
  uint32_t done = 0;
  while (recfile::ReadNextByKey(file, Bytes(r.Row), 1, r.Number, key)) {
    progress::Step(done, total);
    if (recfile::IsRecordMarked(selection, r.Number)) rows.push_back(r);
  }
  progress::Close();
  // Stable, so rows with equal sort keys stay in the order of key 1.
  std::stable_sort(rows.begin(), rows.end(), [](const TExportRow& a, const TExportRow& b) {
    return PaymentWorkFileKey(a.Row) < PaymentWorkFileKey(b.Row);
  });
  return rows;
}

void StampProcessedPaymentOrders(recfile::TRecordFile* file, const std::vector<TExportRow>& rows, int32_t issueDate) {
  WaitBoxHook("Zapisuji datum zpracování"_kam);
  for (const TExportRow& e : rows) {
    TPaymentOrderRecord old{};
    // Each record is read afresh by its number, and the update gets this image along with the
    // changed one. A record that can't be read is skipped and the rest are still stamped.
    if (!recfile::ReadRecordAt(file, Bytes(old), e.Number)) continue;
    TPaymentOrderRecord stamped = old;
    // A nonzero DATZPRAC is what makes MarkRow ask before the row is selected again.
    stamped.DATZPRAC = common::WorkingDate();
    stamped.DATVYST = issueDate;
    recfile::UpdateRecord(file, Bytes(old), Bytes(stamped), e.Number);
  }
  CloseWindowHook();
}

// Runs the export first, then the print, then the stamp. A failed export returns before anything
// is printed or stamped, so the rows can be sent again. False also means that nothing was marked.
bool ExportMarkedPaymentOrders(recfile::TRecordFile* file, bool withExport, std::string& listFile) {
  TPaymentOrderContext& c = PaymentOrderContext();
  const std::vector<TExportRow> rows = MarkedPaymentOrders(file);
  if (rows.empty()) return false;
  // A date set in the parameter dialog is kept; only an empty one falls back to the working date.
  // The same date goes to the export, the print and the stamp.
  if (c.IssueDate == 0) c.IssueDate = common::WorkingDate();
  TPaymentOrderPrintRun run;
  run.IssueDate = c.IssueDate;
  run.GroupRows = shell::InstallationRecord().PocetRadkuDokladuUhrady;
  if (withExport) {
    run.WithExport = true;
    if (!ExportPaymentOrderRows(rows, c.Current, c.IssueDate, run.ExportFileName)) return false;
  }
  // The paper orders go to the list file of the payment orders.
  print::TReportOutputState& out = print::ReportOutput();
  listFile = shell::GetListFolder() + "PRIK_UHR" + shell::GetPeriodListExt();
  out.ReportFileName = listFile;
  // OpenReportOutput answers true on failure, so the print is written and closed only when it
  // answers false.
  const bool failed = print::OpenReportOutput(print::EmptyProcedure);
  if (!failed) {
    CreatePaymentOrderPrint(rows, run);
    print::CloseReportOutput();
  }
  out.PageBreaksOff = false;
  // Rows go out once their export was delivered or their print written.
  if (withExport || !failed) StampProcessedPaymentOrders(file, rows, c.IssueDate);
  return withExport || !failed;
}

namespace {

int32_t MarkedCount() {
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  return selection == nullptr ? 0 : recfile::SelectedRecordCount(selection);
}

// The row marked last, or when it is no longer marked the first marked one.
bool ReadLastMarkedRow(recfile::TRecordFile* table, TPaymentOrderRecord& row) {
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  // The remembered number may be out of date, as the row can have been unmarked since, so it
  // counts only while the selection still holds it.
  const int32_t last = PaymentOrderContext().LastMarked;
  if (last != 0 && recfile::IsRecordMarked(selection, last) && recfile::ReadRecordAt(table, Bytes(row), last))
    return true;
  // The loop leaves on its first pass. The first row here is the first in PaymentWorkFileKey
  // order, so the one with the earliest due date and not the one with the lowest record number.
  for (const TExportRow& r : MarkedPaymentOrders(table)) {
    row = r.Row;
    return true;
  }
  return false;
}

// F3: the parameters of the new row, from the row marked last or anew from
// the working date, confirmed in the dialog.
bool PrepareNewRow(recfile::TRecordFile* table) {
  // Fills the shared context that the dialog then works on. Copying the whole marked row into
  // Current lets a new row start from its data. With nothing marked, a new document number is
  // taken and the due date is set to the day after the working date.
  TPaymentOrderContext& c = PaymentOrderContext();
  TPaymentOrderRecord last{};
  if (MarkedCount() > 0 && ReadLastMarkedRow(table, last)) {
    c.Current = last;
    c.DocumentNumber = last.DOKLAD.str();
    c.PaymentDate = last.DATSPLAT.Get();
    c.IssueDate = last.DATVYST.Get();
  } else {
    c.DocumentNumber = NextPaymentOrderDocumentNumber(table);
    c.PaymentDate = common::WorkingDate() + 1;
    c.IssueDate = common::WorkingDate();
  }
  return AskPaymentOrderParameters(pmNewRow);
}

// Enter, Ins or space: a processed row is marked again only after the
// question.
bool MarkRow(recfile::TRecordFile* table) {
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  const int32_t number = table->CurrentRecord;
  // True lets the list carry on with the command. A row already marked, or no row under the
  // cursor, needs no question.
  if (selection == nullptr || number <= 0 || recfile::IsRecordMarked(selection, number)) return true;
  TPaymentOrderRecord row{};
  if (recfile::ReadRecordAt(table, Bytes(row), number) && row.DATZPRAC.Get() != 0 &&
      !QuestionHook(BoxedLineHook("Výběr do příkazu k úhradě"_kam) +
                    std::string("Tento řádek příkazu už byl zahrnut do zpracování. ~"_kam) +
                    HighlightedLineHook("Chcete jej opět vybrat ?"_kam)))
    return false;
  // Remembered only once the marking is allowed, so a refused row never becomes the model for the
  // next new row.
  c.LastMarked = number;
  return true;
}

// F9: the print, the listings and the export of the marked rows.
void PrintMenu(recfile::TRecordFile* table) {
  if (MarkedCount() == 0) {
    WarningHook(BoxedLineHook("Nejsou vybrány žádné záznamy"_kam) +
                std::string("K označení záznamů pro zpracování použijte klávesu "_kam) + HighlightedLineHook("<+>") +
                std::string(" na numerické klávesnici.~"_kam));
    return;
  }
  ui::ShowKeyHints(std::string("\x01\x18\x19\x02-Výběr  "_kam) +
                   "\x01"
                   "Enter"
                   "\x02-Akce  \x01"
                   "ESC"
                   "\x02" +
                   std::string("-Návrat"_kam));
  const int choice = codelists::ChooseFromMenu(
      20, 8, " Příkaz k úhradě "_kam,
      {std::string("1. Tisk příkazu k úhradě"_kam), std::string("2. Tisk předběžného návrhu příkazu"_kam),
       std::string("3. Kontrolní opis položek příkazu"_kam), std::string("4. Export příkazu"_kam),
       std::string("5. Návrat beze změny (ESC) ... "_kam)},
      1);
  ui::ShowKeyHints("");
  // The two listings need no parameters and leave the rows unstamped and marked.
  if (choice == 2 || choice == 3) {
    const std::string listFile = PrintPaymentOrderListing(table, choice == 2 ? plProposal : plControl);
    if (!listFile.empty()) print::ViewReport(listFile);
    return;
  }
  if (choice != 1 && choice != 4) return;
  // Choices 1 and 4 share this path and differ only in the export flag. Leaving the dialog stops
  // here, before any output.
  if (!AskPaymentOrderParameters(pmPrint)) return;
  std::string listFile;
  if (ExportMarkedPaymentOrders(table, choice == 4, listFile)) print::ViewReport(listFile);
  // Only at user level 0 is unmarking offered; at other levels the marks stay.
  if (shell::InstallationRecord().UserLevel == 0 &&
      QuestionHook(BoxedLineHook("Zpracování příkazu k úhradě"_kam) +
                   std::string("Zrušit označení (výběr) řádků příkazu k úhradě ?"_kam)))
    recfile::ResetSelection(recfile::SelectionState.Selection, table);
}

// True passes the command on to the list; false means it was dealt with or refused here, and
// PaymentOrderListCommand then turns it into a redraw.
bool ListCommand(recfile::TRecordFile* table) {
  TPaymentOrderContext& c = PaymentOrderContext();
  switch (table->BrowseCommand) {
    case 2: return MarkRow(table);
    case 35:
      if (c.ShownFile == 1) {
        WarningHook(BoxedLineHook(Title()) + std::string("V archivu nelze pořizovat nové údaje ..."_kam));
        return false;
      }
      return PrepareNewRow(table);
    case 41: PrintMenu(table); return false;
    case 42: SelectPaymentOrdersByConditions(table); return false;
    case 38:
      // F6: an archive switch ends the list, which reopens on the other file.
      PaymentOrderActionsMenu(table);
      if (!c.SwitchFileRequest) return false;
      // The command is rewritten to the leaving one and passed on directly. The question about
      // remaining marks in case 4 is not asked, as the menu has already asked it and cleared them.
      table->BrowseCommand = 4;
      return true;
    case 4: {
      const int32_t marked = MarkedCount();
      if (c.SwitchFileRequest || marked == 0) return true;
      return QuestionHook(BoxedLineHook(Title()) +
                          std::string("Zůstaly ještě označeny některé položky příkazu k úhradě, celkem ["_kam) +
                          std::to_string(marked) + "].~~" +
                          std::string("Chcete přesto ukončit práci s příkazy k úhradě ?"_kam));
    }
    default: return true;
  }
}

}  // namespace

bool PaymentOrderListCommand(recfile::TRecordFile* table) {
  if (ListCommand(table)) return true;
  // Done here: the list is drawn again, the command is not repeated.
  table->BrowseCommand = ui::bcRefresh;
  return false;
}

void PaymentOrderActionsMenu(recfile::TRecordFile* table) {
  TPaymentOrderContext& c = PaymentOrderContext();
  const bool archive = c.ShownFile == 1;
  const int choice =
      codelists::ChooseFromMenu(20, 8, " Akce ",
                                archive ? std::vector<std::string>{std::string("1. Evidence příkazů k úhradě"_kam),
                                                                   std::string("2. Přesun z archívu do evidence"_kam)}
                                        : std::vector<std::string>{std::string("1. Archív příkazů k úhradě"_kam),
                                                                   std::string("2. Přesun z evidence do archívu "_kam)},
                                1);
  // Marks are record numbers of the shown file and would point at unrelated rows in the other one,
  // so they are dropped before the switch, after a question if there are any.
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  const int32_t marked = selection == nullptr ? 0 : recfile::SelectedRecordCount(selection);
  if (choice == 1) {
    if (marked > 0 &&
        !QuestionHook(BoxedLineHook(Title()) +
                      std::string("Zůstaly ještě vybrány položky příkazu k úhradě, celkem ["_kam) +
                      std::to_string(marked) + std::string("]. Pokračováním akce bude výběr zrušen.~~"_kam) +
                      std::string(archive ? "Chcete přejít z archívu do evidence příkazů ?"_kam
                                          : "Chcete si prohlédnout archív příkazů ?"_kam)))
      return;
    recfile::ResetSelection(recfile::SelectionState.Selection, table);
    // Only a request: ListCommand sees it when this menu returns and closes the list.
    c.SwitchFileRequest = true;
  } else if (choice == 2) {
    // From PRIKAZY with nothing marked the limit of the due dates is asked.
    if (!archive && marked == 0 && !AskPaymentOrderParameters(pmArchive)) return;
    // The limit has an effect only when nothing is marked and the move goes into the archive;
    // marked rows move whatever their due date.
    MovePaymentOrdersBetweenFiles(table, archive, PaymentOrderArchiveLimit());
  }
}

// Moves the marked rows or, with none marked, a default set, and returns how many were moved. Zero
// also stands for no selection, no fitting row or a refused question.
int MovePaymentOrdersBetweenFiles(recfile::TRecordFile* table, bool fromArchive, int32_t dueLimit) {
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (selection == nullptr) return 0;
  // Record numbers are gathered in full before anything moves, so no deletion disturbs the walk
  // along the key, and the question can state the count.
  std::vector<int32_t> numbers;
  TPaymentOrderRecord r{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, Bytes(r), 1, number, key))
    if (recfile::IsRecordMarked(selection, number)) numbers.push_back(number);
  if (numbers.empty()) {
    if (!fromArchive) {
      // Paid, issued rows due by the limit.
      recfile::ClearKeyPosition(table, 1);
      while (recfile::ReadNextByKey(table, Bytes(r), 1, number, key))
        if (r.DATUHR.Get() != 0 && r.DATVYST.Get() != 0 && r.DATSPLAT.Get() <= dueLimit) numbers.push_back(number);
    } else {
      // The last archive batch.
      int32_t batch = -1;
      recfile::ClearKeyPosition(table, 1);
      // The highest batch is known only after the whole file is read, so the pairs are kept and
      // filtered afterwards. With batches 3, 5 and 5, the two rows of batch 5 are moved.
      std::vector<std::pair<int32_t, int32_t>> all;
      while (recfile::ReadNextByKey(table, Bytes(r), 1, number, key)) {
        all.emplace_back(r.ARCDOKLAD.Get(), number);
        batch = std::max(batch, r.ARCDOKLAD.Get());
      }
      for (const auto& [b, n] : all)
        if (b == batch) numbers.push_back(n);
    }
  }
  const std::string heading =
      fromArchive ? std::string("Přesun příkazů : [archív ══"_kam) + "\x1a" + " evidence]"
                  : std::string("Přesun příkazů : [evidence ══"_kam) + "\x1a" + std::string(" archív]"_kam);
  if (numbers.empty()) {
    WarningHook(BoxedLineHook(heading) + std::string("Žádný z řádků příkazu nevyhovoval podmínkám výběru."_kam));
    return 0;
  }
  if (!QuestionHook(BoxedLineHook(heading) + std::string("Bude přesunuto celkem ["_kam) +
                    std::to_string(numbers.size()) + std::string("] záznamů.~"_kam) +
                    std::string("Pokračovat v akci"_kam) + "\xfe" + "?"))
    return 0;
  recfile::PRecordFile other = nullptr;
  // The second argument selects the archive, so the file opened is always the opposite of the one
  // being left.
  OpenPaymentOrderFile(other, !fromArchive);
  int32_t batch = 0;
  // All rows of one move get the same new batch number, one above the highest in the archive; an
  // empty archive starts at 1. That shared number is what lets the latest move be taken back as a
  // whole.
  if (!fromArchive) {
    TPaymentOrderRecord a{};
    int32_t n = 0;
    std::string k;
    recfile::ClearKeyPosition(other, 1);
    while (recfile::ReadNextByKey(other, Bytes(a), 1, n, k)) batch = std::max(batch, a.ARCDOKLAD.Get());
    ++batch;
  }
  int moved = 0;
  progress::Open("Přesun řádků příkazu"_kam);
  uint32_t done = 0;
  for (int32_t n : numbers) {
    progress::Step(done, uint32_t(numbers.size()));
    TPaymentOrderRecord row{};
    if (!recfile::ReadRecordAt(table, Bytes(row), n)) continue;
    // The changes go into a copy, because the delete below needs the row as it stands in the
    // source file.
    TPaymentOrderRecord copy = row;
    if (!fromArchive) {
      copy.ARCDATUM = common::WorkingDate();
      copy.ARCDOKLAD = batch;
    }
    NormalizePaymentOrderRecord(copy);
    // Added to the target before it is deleted from the source, so a failed add leaves the row
    // where it was. Only a row that passed both steps is counted.
    if (!recfile::AddRecordWithKeys(other, Bytes(copy))) continue;
    if (recfile::DeleteRecordWithKeys(table, Bytes(row), n)) ++moved;
  }
  progress::Close();
  ClosePaymentOrderFile(other);
  // The marked record numbers no longer fit the table once rows have been deleted from it, so the
  // selection is cleared.
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
  if (shell::InstallationRecord().UserLevel == 0)
    ReportHook(BoxedLineHook(heading) + std::string("Přesunuto celkem ["_kam) + std::to_string(moved) +
               std::string("] řádků ..."_kam));
  return moved;
}

}  // namespace orb::bank
