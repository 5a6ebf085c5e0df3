/*
 * Makes invoices from the marked delivery notes, or from the current one when none is marked. The
 * note files are the current trade pair and the invoice files are opened as the second pair; the
 * two are swapped around the writing of each invoice. In direct conversion each note is marked,
 * converted and linked to its invoice in one pass. In summing, the pass marks the notes and
 * collects their lines, which are then sorted and grouped by customer, one invoice per group. The
 * work area, the result and the line buffer are shared, so runs must not overlap.
 */
#include "trade/screens/delivery_note_invoicing.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/delivery_note_invoicing.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/dialogs.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

namespace {

constexpr int kLines = invoices::kMaxDocumentLines;

std::string Trimmed(std::string_view t) { return common::TrimText(t); }

// The run's work area.
struct TInvoicingRun {
  // Used for summed invoices only; a directly converted invoice keeps the supply date of its note.
  int32_t SupplyDate = 0;
  bool Summing = false;
  bool ByIco = false;
  // Number for the next invoice. It begins as the proposal for the invoice file, may be changed in
  // the conditions dialog and then follows the numbers actually stored.
  std::string Start;
};
TInvoicingRun& Run() {
  static TInvoicingRun run;
  return run;
}

// The summing-key choice, remembered between runs of the station.
bool& SumByIcoChoice() {
  static bool byIco = false;
  return byIco;
}
// The date-of-supply range of the selection.
int32_t& SupplyFrom() {
  static int32_t d = 0;
  return d;
}
int32_t& SupplyTo() {
  static int32_t d = 0;
  return d;
}

std::string Amount(double v) { return common::FormatRealByPicture("###,###,###.##", "###,###,###.##", v); }

int32_t MarkedCount() { return recfile::SelectedRecordCount(recfile::SelectionState.Selection); }

// The consecutive free invoice numbers from start on: up to the next number
// in use, or up to the largest number of 10 digits; 0 when start is taken.
double CountFreeNumbers(recfile::TRecordFile* invoices, std::string_view start) {
  // Held as a real because a ten-digit number can exceed the 32-bit integer range.
  const double first = common::TextToReal(Trimmed(start));
  if (invoices == nullptr) return 0;
  std::string key = common::RightAlignNumber(Trimmed(start), 10);
  int32_t n = 0;
  // Finds the first used number not below the start and returns it in key.
  const bool found = recfile::SearchKeyAtLeast(invoices, key, n, 1);
  recfile::ResetEngineStatus();
  // Nothing is used from the start upwards, so the rest of the range is free: a start of
  // 9999999990 leaves 10 numbers, both ends included.
  if (!found) return 9999999999.0 - first + 1;
  const double next = common::TextToReal(Trimmed(key));
  // With start 100 and the next used number 120, the numbers 100 to 119 are free, which is 20.
  // When the start itself is used, key comes back equal to it and the answer is 0.
  return next <= first ? 0 : next - first;
}

bool EnoughFreeNumbers(recfile::TRecordFile* invoices, std::string_view start) {
  // With nothing marked the current note is processed, so at least one number is needed. Summing
  // may use fewer numbers than notes, but the check asks for one per note.
  const int32_t marked = std::max<int32_t>(1, MarkedCount());
  if (CountFreeNumbers(invoices, start) >= marked) return true;
  WarningHook(BoxedLineHook("Vybrané doklady nelze zpracovat"_kam) +
              std::string("V cílovém souboru není v číselné řadě dostatek volného místa."_kam));
  return false;
}

// "Podmínky fakturace"; false when left without confirmation.
bool InvoicingConditionsDialog(recfile::TRecordFile* invoices) {
  TInvoicingRun& run = Run();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // One note has nothing to be summed with, so summing starts switched off and its choices are
  // protected.
  const bool single = MarkedCount() < 2;
  bool summing = !single && ins.InsFaktDL != 0;
  bool byIco = SumByIcoChoice();
  std::string number = Trimmed(run.Start);
  const std::string proposed = number;
  int32_t supply = run.SupplyDate;
  // When the number series has too little room the dialog opens again. The edited values live
  // outside the loop, so the user returns to what was entered.
  for (;;) {
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      int c = 3, r = 2;
      ui::AddRadioFalse(s, "Přímým převodem [1 : 1]"_kam, c, r, summing);
      c = 3, r = 3;
      ui::AddRadioTrue(s, "Součtováním dodacích listů"_kam, c, r, summing);
      c = 3, r = 5;
      ui::AddRadioFalse(s, "Součtovat za číslo odběratele"_kam, c, r, byIco);
      c = 3, r = 6;
      ui::AddRadioTrue(s, "Součtovat za IČo odběratele"_kam, c, r, byIco);
      ui::AddDateField(s, "Datum uskutečnění zdanitelného plnění :"_kam, 8, 3, "dd.mm.rrrr", 8, 43, 0, 0, 0, supply);
      ui::AddStringField(
          s, "Počáteční číslo faktury : "_kam, 9, 3, "9999999999", 9, 43, 10, 0,
          [&](ui::TEntryField&, uint8_t&, std::string&) {
            // The untouched proposal passes without a check. A changed number is tested against
            // the main key of the invoice file, and the number the check hands back replaces the
            // entered one.
            if (Trimmed(number) == proposed) return true;
            TTradeDocumentHeader probe{};
            probe.CISLOFA = common::RightAlignNumber(Trimmed(number), 10);
            std::string free = number;
            if (!ui::CheckNewRecordNumber(invoices, HeaderBytes(probe), nullptr, 1, free)) return false;
            number = Trimmed(free);
            return true;
          },
          number);
      if (single) ui::ProtectFieldRange(s, 0, 3, true);
      ui::ProtectFieldRange(s, 2, 4, !summing);
      // Fields 2 to 4 are the two grouping choices and the supply date, which matter only for
      // summing. The protection is set again after each edit because the first two fields switch
      // summing on and off.
      s.postEdit = [&](ui::TEntryScreen& sc) { ui::ProtectFieldRange(sc, 2, 4, !summing || single); };
      column = 3;
      row = 11;
    };
    ui::TButtonBar bar;
    ui::ButtonsStartConditionsBack(bar);
    if (!ui::RunDialog(nullptr, setup, bar, 64, 14, "Podmínky fakturace"_kam)) return false;
    if (!EnoughFreeNumbers(invoices, number)) continue;
    break;
  }
  // Reached only after confirmation and the free-number check, so a cancelled dialog leaves the
  // run and the remembered settings as they were.
  ins.InsFaktDL = summing ? 1 : 0;
  SumByIcoChoice() = byIco;
  run.Summing = summing && !single;
  run.ByIco = byIco;
  run.SupplyDate = supply;
  run.Start = common::RightAlignNumber(Trimmed(number), 10);
  ins.StartFaktura = run.Start;
  return true;
}

enum class TInvoiceOutcome { Skipped, Stored, Failed };

// The invoice from the header of a delivery note and its lines (99 slots);
// the pairs are swapped for the time, so the invoice pair is current.
TInvoiceOutcome WriteInvoiceFromDeliveryNotes(const TTradeDocumentHeader& source, std::vector<TDocumentLine> lines,
                                              std::string& invoiceNumber) {
  // A document whose first line has no quantity makes no invoice. This exit must stay ahead of the
  // swap below, otherwise the file pairs would remain exchanged for the caller.
  if (std::fabs(double(lines[0].FAKTMNOZ)) < 0.00001) return TInvoiceOutcome::Skipped;
  TInvoicingRun& run = Run();
  TDeliveryNoteInvoicingResult& result = DeliveryNoteInvoicingResult();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // From here to the second swap the invoice files are the current pair, which the store services
  // work on. Both the stored and the failed path run through that second swap, and a new early
  // return between them would break this.
  SwapTradeDocumentFilePairs();
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  file->UpdateMode = 0;
  TTradeDocumentHeader h = source;
  std::memset(h.POCRADTX, 0, sizeof h.POCRADTX);
  ++result.Invoices;
  // The first invoice takes the number from the dialog and later ones ask the invoice file for a
  // new proposal. A failed save lowers the counter again, so if the first one fails, the next
  // attempt still uses the dialog's number.
  if (result.Invoices > 1) {
    TTradeDocumentHeader probe{};
    InitTradeDocumentHeader(file, 0, probe);
    run.Start = probe.CISLOFA.str();
  }
  // For a document calculated in foreign currency the amounts are exchanged before the VAT
  // calculation and exchanged back before storing. The two blocks must stay paired and cover both
  // header and lines.
  const bool currency = std::fabs(double(h.KURZ)) > 0.00001 && h.VYPOCET_CM != 0;
  if (currency) {
    SwapHeaderCurrencyAmounts(h);
    for (TDocumentLine& l : lines) SwapLineCurrencyAmounts(l);
  }
  invoices::TOpenTradeDocument doc;
  // Copies the header and lines into the invoice module's document, recalculates there and copies
  // the results back, so h and lines hold the new amounts afterwards.
  const auto recompute = [&] {
    std::memcpy(doc.Header.data(), HeaderBytes(h), sizeof h);
    std::copy(lines.begin(), lines.end(), doc.Lines.begin());
    doc.ModuleCode = 0;
    doc.PartnerRules = doc.AmountDiscountRule = ins.SlevaCilovyDoklad != 0;
    invoices::RecalculateDocumentVat(doc);
    std::memcpy(HeaderBytes(h), doc.Header.data(), sizeof h);
    std::copy(doc.Lines.begin(), doc.Lines.end(), lines.begin());
  };
  // The VAT rates are chosen from the dates the header brings from the note, and before the
  // calculation that uses them.
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  recompute();
  h.SKLADOVAFA = 0;
  // The stock document belongs to the delivery note.
  h.DOKLAD_ZAS = "";
  const int32_t today = common::WorkingDate();
  const int32_t supply = run.Summing ? run.SupplyDate : source.DENPOVIN;
  // The due date counts from the working date, not from the date of supply: a customer with 14 due
  // days gets a date 14 days after today.
  NewTradeDocumentFromSource(h, run.Start, supply,
                             common::IncDate(today, partners::GetCustomerDueDays(h.CISLODBE.view()), 0, 0));
  h.PENALEPR = partners::GetCustomerPenaltyRate(h.CISLODBE.view());
  // A summed invoice can come from several notes, so only direct conversion records a single note
  // number in it.
  if (!run.Summing) h.CISDODLIST = source.CISLOFA;
  // The header was copied from a note. These two fields link a note to its successor, as LinkNotes
  // fills them, so the new invoice starts with them empty.
  h.CISPOTOMKA = "0";
  h.TYPPOTOMKA = 0;
  if (currency) {
    SwapHeaderCurrencyAmounts(h);
    for (TDocumentLine& l : lines) SwapLineCurrencyAmounts(l);
  }
  NormalizeTradeDocumentHeader(h);
  // Stored as a new invoice; its goods left the stock with the delivery note.
  TTradeStoreImages& images = TradeStoreImages();
  // The save takes no document as argument; it works on these shared images and on the line
  // buffer, so both are filled before the call.
  images.Current = h;
  images.Old = h;
  images.OldHeaderRecord = 0;
  if (!TradeDocumentLineBuffer().Allocated) AllocateTradeDocumentLines();
  std::copy(lines.begin(), lines.end(), TradeDocumentLineBuffer().Lines.get());
  // The module code and the stock setting are replaced for this one save. They are put back before
  // the result is looked at, so a failed save cannot leave them changed.
  const uint8_t keptModule = CurrentTradeModuleCode();
  const uint8_t keptStock = ins.VystavenouFakturou;
  CurrentTradeModuleCode() = 0;
  ins.VystavenouFakturou = 0;
  const bool stored = SaveTradeDocument(1, false);
  ins.VystavenouFakturou = keptStock;
  CurrentTradeModuleCode() = keptModule;
  if (stored) {
    recfile::FlushRecordFile(file);
    recfile::FlushRecordFile(CurrentTradeFiles().Lines);
    // The stored image is read back rather than h, so the number and total reported are those of
    // the document as saved.
    const TTradeDocumentHeader& saved = images.Current;
    invoiceNumber = saved.CISLOFA.str();
    result.SumInvoices += double(saved.FAKTUKCS);
    result.InvoiceNumbers.push_back(Trimmed(invoiceNumber));
    RememberDocumentDefaults(file, 0, saved, true);
    run.Start = invoiceNumber;
    ins.StartFaktura = invoiceNumber;
  } else {
    // Takes back the count made before the save, so the result counts stored invoices only.
    --result.Invoices;
    recfile::ResetEngineStatus();
  }
  SwapTradeDocumentFilePairs();
  return stored ? TInvoiceOutcome::Stored : TInvoiceOutcome::Failed;
}

// A note of the current pair changed and stored over its record; false when
// the record was changed elsewhere (the record services have said so).
bool RewriteNote(recfile::TRecordFile* f, int32_t number, const std::function<void(TTradeDocumentHeader&)>& change) {
  TTradeDocumentHeader stored{};
  if (!recfile::ReadRecordAt(f, HeaderBytes(stored), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The change is applied to a freshly read record, because MarkNoteInvoiced has rewritten the
  // note since the pass read it. An update from the older image would not match the file.
  TTradeDocumentHeader changed = stored;
  change(changed);
  NormalizeTradeDocumentHeader(changed);
  const bool ok = recfile::UpdateRecord(f, HeaderBytes(stored), HeaderBytes(changed), number);
  if (!ok) recfile::ResetEngineStatus();
  return ok;
}

void LinkNotes(recfile::TRecordFile* f, const std::vector<TInvoicedNote>& notes, TInvoiceOutcome outcome,
               const std::string& invoiceNumber) {
  TDeliveryNoteInvoicingResult& result = DeliveryNoteInvoicingResult();
  for (const TInvoicedNote& n : notes) {
    if (outcome == TInvoiceOutcome::Stored) {
      // A stored invoice puts its number and type 2 into every note it was made from. A note that
      // cannot be rewritten is listed for the final report.
      if (!RewriteNote(f, n.HeaderRecord, [&](TTradeDocumentHeader& h) {
            h.CISPOTOMKA = invoiceNumber;
            h.TYPPOTOMKA = 2;
          }))
        result.NotInvoiced.push_back(Trimmed(n.Number));
    } else if (outcome == TInvoiceOutcome::Failed) {
      // No invoice: the note is not invoiced after all.
      RewriteNote(f, n.HeaderRecord, [](TTradeDocumentHeader& h) { h.DENXPORT = 0; });
      result.NotInvoiced.push_back(Trimmed(n.Number));
    }
  }
}

// Dates the note before its invoice is made. If the record cannot be updated, the note goes to the
// NotMarked list and the callers leave it out, so no invoice is made from it.
bool MarkNoteInvoiced(recfile::TRecordFile* f, const TTradeDocumentHeader& note, int32_t number) {
  TTradeDocumentHeader stored = note;
  TTradeDocumentHeader marked = note;
  marked.DENXPORT = common::WorkingDate();
  NormalizeTradeDocumentHeader(marked);
  if (recfile::UpdateRecord(f, HeaderBytes(stored), HeaderBytes(marked), number)) return true;
  recfile::ResetEngineStatus();
  DeliveryNoteInvoicingResult().NotMarked.push_back(Trimmed(note.CISLOFA.view()));
  return false;
}

bool InvoiceOneNote(recfile::TRecordFile* f, uint8_t* record) {
  TTradeDocumentHeader note{};
  std::memcpy(&note, record, sizeof note);
  // Taken before any other file service runs, because the marking and the later linking must both
  // address this same record.
  const int32_t number = f->CurrentRecord;
  std::vector<TDocumentLine> lines(kLines);
  ReadTradeDocumentLines(CurrentTradeFiles().Lines, note, lines.data());
  recfile::ResetEngineStatus();
  // Returns true although the note was left out, so that the pass goes on to the remaining notes.
  if (!MarkNoteInvoiced(f, note, number)) return true;
  DeliveryNoteInvoicingResult().SumNotes += double(note.FAKTUKCS);
  TTradeDocumentHeader marked = note;
  marked.DENXPORT = common::WorkingDate();
  std::string invoice;
  const TInvoiceOutcome outcome = WriteInvoiceFromDeliveryNotes(marked, lines, invoice);
  LinkNotes(f, {{note.CISLOFA.str(), number}}, outcome, invoice);
  return true;
}

std::vector<TInvoicingSortRecord>& SortRecords() {
  static std::vector<TInvoicingSortRecord> records;
  return records;
}

// First step of summing: marks one note and puts its lines on the sort list. No invoice is written
// here, since lines of the same customer may still come from later notes.
bool SortOneNote(recfile::TRecordFile* f, uint8_t* record) {
  TTradeDocumentHeader note{};
  std::memcpy(&note, record, sizeof note);
  const int32_t number = f->CurrentRecord;
  if (!MarkNoteInvoiced(f, note, number)) return true;
  TTradeDocumentHeader h = note;
  h.DENXPORT = common::WorkingDate();
  // The grouping keys are brought to one form, so that a customer number entered with different
  // padding still compares equal. The product number of each line is treated the same way below.
  h.CISLODBE = common::RightAlignNumberOrZero(Trimmed(h.CISLODBE.view()), 6);
  h.ICOODBER = Trimmed(h.ICOODBER.view());
  DeliveryNoteInvoicingResult().SumNotes += double(note.FAKTUKCS);
  // The line count stored in the note is capped at the number of lines one document can hold.
  const int count = std::min<int>(note.POCRADK, kLines);
  for (int i = 1; i <= count; ++i) {
    TInvoicingSortRecord r;
    r.Line.CISRADKU = TradeDocumentLineKey(note.CISLOFA.view(), i);
    int32_t n = 0;
    // Lines are fetched one by one by a key made of the note number and the line order. A line
    // that cannot be read is reported and skipped, and the others are still summed.
    if (!recfile::ReadRecordByMainKeyRefOrReport(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&r.Line), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    r.Line.CISLOPOL = common::RightAlignNumberOrZero(Trimmed(r.Line.CISLOPOL.view()), 6);
    // Every line carries its note's header and record number, so after sorting the invoice header
    // can still be built and the source notes linked.
    r.Header = h;
    r.HeaderRecord = number;
    SortRecords().push_back(r);
  }
  return true;
}

void RunSumming(recfile::TRecordFile* f) {
  SortRecords().clear();
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Třídění dat"_kam, f, HeaderBytes(buffer),
                                 SortOneNote);
  recfile::ResetEngineStatus();
  // Must come before the summing, which receives the records one after another and needs those of
  // one group next to each other, by customer number or by ICOODBER as chosen.
  SortInvoicingRecords(SortRecords(), Run().ByIco);
  // Called by the summer with the header, the summed lines and the contributing notes of a
  // finished group. All those notes share the outcome of the one invoice.
  TDeliveryNoteSummer summer(Run().ByIco, [f](const TTradeDocumentHeader& header, std::vector<TDocumentLine>& lines,
                                              int, const std::vector<TInvoicedNote>& notes) {
    std::string invoice;
    const TInvoiceOutcome outcome = WriteInvoiceFromDeliveryNotes(header, lines, invoice);
    LinkNotes(f, notes, outcome, invoice);
  });
  progress::Open("Vytvářím faktury"_kam);
  uint32_t done = 0;
  const uint32_t total = uint32_t(SortRecords().size());
  for (const TInvoicingSortRecord& r : SortRecords()) {
    summer.Add(r);
    progress::Step(done, total);
  }
  // Closes the last group, which no following record would end.
  summer.Finish();
  progress::Close();
  SortRecords().clear();
}

std::string NoteList(const std::vector<std::string>& notes) {
  std::string t;
  for (const std::string& n : notes) t += (t.empty() ? "" : ", ") + n;
  return t;
}

}  // namespace

TDeliveryNoteInvoicingResult& DeliveryNoteInvoicingResult() {
  static TDeliveryNoteInvoicingResult result;
  return result;
}

// Lets a note that has no invoicing date through silently; a dated one needs the user's consent.
bool DeliveryNoteInvoicedQuery(const TTradeDocumentHeader& h) {
  if (h.DENXPORT <= 0) return true;
  return QuestionHook(BoxedLineHook("Fakturace dodacích listů"_kam) +
                      std::string("Dodací list byl fakturován dne ["_kam) + "\x01" +
                      common::DateToText("dd.mm.rrrr", h.DENXPORT) + "\x01" + "]. ~" +
                      std::string("Chcete jej znovu vybrat pro fakturaci ?"_kam));
}

// For orders the same field DENXPORT marks full delivery, hence the same test with a different
// question.
bool OrderFullyDeliveredQuery(const TTradeDocumentHeader& h) {
  if (h.DENXPORT <= 0) return true;
  return QuestionHook(BoxedLineHook("Upozornění"_kam) + std::string("Tato objednávka je vykrytá v plné výšI."_kam) +
                      "~" + std::string("Chcete ji znovu vybrat pro realizaci ?"_kam));
}

// Marked notes are accepted without a question here. With no marks the current record must exist
// and be readable, and the user is asked if it was invoiced before.
bool HasDeliveryNotesToInvoice(recfile::TRecordFile* f) {
  if (MarkedCount() > 0) return true;
  TTradeDocumentHeader h{};
  if (f == nullptr || f->CurrentRecord <= 0 || !recfile::ReadRecordAt(f, HeaderBytes(h), f->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return false;
  }
  return DeliveryNoteInvoicedQuery(h);
}

void SelectDeliveryNotesForInvoicing(recfile::TRecordFile* f) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // A stored upper type of 0 means no limit has been set and is offered as 99, the largest value
  // the field takes.
  uint8_t typeFrom = ins.TypOdberateleOd, typeTo = ins.TypOdberateleDo == 0 ? 99 : ins.TypOdberateleDo;
  std::string icoFrom = Trimmed(ins.InsIcoOd.view()), icoTo = Trimmed(ins.InsIcoDo.view());
  int32_t from = SupplyFrom(), to = SupplyTo();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddByteField(s, "Typ odběratele"_kam, 2, 3, "99", 2, 25, 0, 0, 99, typeFrom);
    ui::AddByteField(s, "až"_kam, 2, 30, "99", 2, 34, 0, 0, 99, typeTo);
    ui::AddDateField(s, "Datum plnění"_kam, 3, 3, "dd.mm.rrrr", 3, 25, 0, 0, 0, from);
    ui::AddDateField(s, "až"_kam, 3, 37, "dd.mm.rrrr", 3, 41, 0, 0, 0, to);
    ui::AddStringField(s, "IČ odběratele"_kam, 4, 3, "99999999", 4, 25, 8, 0, nullptr, icoFrom);
    ui::AddStringField(s, "až"_kam, 4, 37, "99999999", 4, 41, 8, 0, nullptr, icoTo);
    column = 3;
    row = 6;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 56, 9, "Výběr dokladů"_kam);
  // The numbers compare as text, so empty limits become the lowest and highest eight-digit
  // strings, and limits entered in reverse order are exchanged.
  if (Trimmed(icoFrom).empty()) icoFrom = "00000000";
  if (Trimmed(icoTo).empty()) icoTo = "99999999";
  if (icoFrom > icoTo) std::swap(icoFrom, icoTo);
  ins.TypOdberateleOd = typeFrom;
  ins.TypOdberateleDo = typeTo;
  ins.InsIcoOd = icoFrom;
  ins.InsIcoDo = icoTo;
  SupplyFrom() = from;
  SupplyTo() = to;
  // The limits are remembered above even when the dialog is left; only the marking of notes
  // depends on the confirmation.
  if (!confirmed) return;
  TTradeDocumentHeader buffer{};
  ui::SelectRecordsByFilter(f, HeaderBytes(buffer), [&](const uint8_t* record) {
    TTradeDocumentHeader h{};
    std::memcpy(&h, record, sizeof h);
    const std::string ico(h.ICOODBER.view());
    // Already invoiced notes are left out. An upper date of 0 leaves the range open: from 1 March
    // with no end takes every later supply date. The other limits are inclusive.
    return h.DENXPORT == 0 && h.DENPOVIN >= from && (to == 0 || h.DENPOVIN <= to) && h.TYPODBER >= typeFrom &&
           h.TYPODBER <= typeTo && ico >= icoFrom && ico <= icoTo;
  });
}

void InvoiceDeliveryNotes(recfile::TRecordFile* f) {
  if (f == nullptr || !HasDeliveryNotesToInvoice(f)) return;
  TDeliveryNoteInvoicingResult& result = DeliveryNoteInvoicingResult();
  result = TDeliveryNoteInvoicingResult{};
  // The line buffer is shared with other code. It is allocated here only when missing, and freed
  // at the end only in that case, so a caller's buffer survives.
  const bool allocated = TradeDocumentLineBuffer().Allocated;
  if (!allocated) AllocateTradeDocumentLines();
  TInvoicingRun& run = Run();
  run = TInvoicingRun{};
  run.SupplyDate = common::WorkingDate();
  // The second pair must be open before a number is proposed, since the proposal is made for that
  // header file.
  OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  recfile::TRecordFile* invoices = SecondTradeFiles().Header;
  TTradeDocumentHeader proposed{};
  InitTradeDocumentHeader(invoices, 0, proposed);
  run.Start = proposed.CISLOFA.str();
  if (InvoicingConditionsDialog(invoices)) {
    if (run.Summing) RunSumming(f);
    else {
      TTradeDocumentHeader buffer{};
      recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Fakturace", f, HeaderBytes(buffer),
                                     InvoiceOneNote);
      recfile::ResetEngineStatus();
    }
    // Both pairs are written out before the report, as the notes and the invoices have both
    // changed.
    recfile::FlushRecordFile(f);
    if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
    recfile::FlushRecordFile(SecondTradeFiles().Header);
    recfile::FlushRecordFile(SecondTradeFiles().Lines);
    // The marks are dropped after processing, so the same notes are not offered again by the next
    // run.
    if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, f);
    const std::string currency = " " + shell::GlobalSettings().UcetniMena_Znak;
    // The difference is invoices minus notes: notes of 1000.00 and invoices of 1002.50 show 2.50.
    // Notes that could not be marked are not in the first sum.
    std::string text = BoxedLineHook("Fakturace dodacích listů"_kam) + std::string("Součet dodacích listů :"_kam) +
                       "\x01" + Amount(result.SumNotes) + currency + "\x01~" +
                       std::string("Součet faktur         :"_kam) + "\x02" + Amount(result.SumInvoices) + currency +
                       "\x02~" + std::string("Rozdíl                :"_kam) + "\x04" +
                       Amount(result.SumInvoices - result.SumNotes) + currency + "\x04";
    if (!result.NotMarked.empty())
      text += std::string("~~Neoznačeny jako fakturované : "_kam) + NoteList(result.NotMarked);
    if (!result.NotInvoiced.empty()) text += std::string("~~Nefakturovány : "_kam) + NoteList(result.NotInvoiced);
    ReportHook(text);
  }
  // Runs after a cancelled dialog as well, so the second pair does not stay open.
  CloseSecondIssuedInvoiceFiles();
  if (!allocated) FreeTradeDocumentLines();
}

}  // namespace orb::trade
