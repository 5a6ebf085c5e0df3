/*
 * Adds, corrects and deletes trade documents, a header with its numbered lines, as one save unit.
 * Callers put the new state into the shared Current image and the line buffer, the stored state
 * into Old, and describe the job in a request whose Operation is 1 for a new document, 2 for a
 * correction and 3 for a deletion. StoreTradeDocument then reads the stored header, walks the
 * lines, moves the text lines and writes the header last, since the line walk decides its line
 * count. Saving and deleting run this chain twice, first as a dry run that can refuse and then for
 * real. Reversal documents are built as negated copies of their source and go through the same
 * chain.
 */
#include "trade/core/document_store.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/micro_saldo.h"
#include "print/core/report_output.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "common/dates.h"
#include "common/amount_pictures.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_movements.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::trade {

// Until another body is set, a call just logs that nothing was done and returns a default change
// record. The callers pass null for a side that does not exist: no new side on deletion, no old
// side for something new. Null lines with slot 0 mean that the call concerns the header.
THook<TIssuedMicroSaldoChange(const TTradeDocumentHeader*, const TDocumentLine*, const TTradeDocumentHeader*,
                              const TDocumentLine*, int, uint8_t)>
    UpdateIssuedInvoiceMicroSaldo(
        [](const TTradeDocumentHeader*, const TDocumentLine*, const TTradeDocumentHeader*, const TDocumentLine*, int,
           uint8_t) {
          WriteProgramLogLine(
              std::string("UpdateIssuedInvoiceMicroSaldo - neprovedeno: mikrosaldo zatím není k dispozici"_kam));
          return TIssuedMicroSaldoChange{};
        },
        TStandIn{"UpdateIssuedInvoiceMicroSaldo", "receivables"});

// The stock side is called at named steps of the chain and gets the request by reference, so it
// can set Failed and stop the store. The default body does nothing, which lets documents be stored
// without stock.
THook<void(TStockStoreStep, TTradeDocumentStoreRequest&)> StockSideOfStoreHook(
    [](TStockStoreStep, TTradeDocumentStoreRequest&) {}, TStandIn{"StockSideOfStoreHook", "stock"});

namespace {

// Line orders run from 1 to this limit while the line arrays start at 0, so line n sits at index n
// - 1 throughout.
constexpr int kMaxLines = invoices::kMaxDocumentLines;

// Amounts up to 0.0095 count as zero, so 0.009 is nothing while 0.01 is an amount. Quantities need
// the finer limit of the next function.
bool MoneyZero(double x) { return std::fabs(x) <= 0.0095; }
bool QuantityZero(double x) { return std::fabs(x) < 0.00001; }
uint8_t Module() { return CurrentTradeModuleCode(); }
bool Mikrosaldo() { return shell::InstallationRecord().InsMSaldo != 0; }
TTradeStoreImages& I() { return TradeStoreImages(); }
recfile::TRecordFile* HeaderFile() { return CurrentTradeFiles().Header; }
recfile::TRecordFile* LineFile() { return CurrentTradeFiles().Lines; }
uint8_t* Bytes(TDocumentLine& l) { return reinterpret_cast<uint8_t*>(&l); }
// Null means that no line buffer is allocated; callers must handle it before indexing.
TDocumentLine* BufferLines() {
  TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  return b.Allocated ? b.Lines.get() : nullptr;
}
std::string Number(const TTradeDocumentHeader& h) { return common::TrimText(h.CISLOFA.view()); }

void Fail(TTradeDocumentStoreRequest& r, std::string_view message) { FailTradeStore(r, message); }

// Reads the record of key `key` (index 1) into image; found or reported.
bool ReadByMainKey(recfile::TRecordFile* f, uint8_t* image, int32_t& number) {
  // The result is taken before the engine status is reset, so a record that was not found leaves
  // no error behind for the next file operation.
  const bool found = recfile::ReadRecordByMainKeyRefOrReport(f, image, number);
  recfile::ResetEngineStatus();
  return found;
}

// Clears the line before setting its key, so after a miss the caller holds nothing but the key.
// With report false a missing line passes without a message, for callers to whom a miss is an
// ordinary answer.
bool ReadLineByKey(std::string_view number, int order, TDocumentLine& line, int32_t& record, bool report) {
  line = TDocumentLine{};
  line.CISRADKU = TradeDocumentLineKey(number, order);
  bool found = false;
  if (report) {
    found = recfile::ReadRecordByMainKeyRefOrReport(LineFile(), Bytes(line), record);
  } else {
    found = recfile::ReadRecordByMainKeyRef(LineFile(), Bytes(line), record);
  }
  recfile::ResetEngineStatus();
  return found;
}

// ---- Penalty links ------------------------------------------------------------

// Writes the changed side of a penalty link over its stored image.
void WritePenaltyLink(TTradeDocumentStoreRequest& r, recfile::TRecordFile* f, const uint8_t* stored,
                      const uint8_t* changed, int32_t number) {
  if (!recfile::UpdateRecord(f, stored, changed, number)) Fail(r, "Penalizovanou fakturu nelze uložit"_kam);
  else r.Written = true;
  recfile::ResetEngineStatus();
}

// A line's PENALIFA names another document, and that document's header points back through
// CISPENFA and DENPENAL. Storing the line writes the current number and date there; deleting it
// resets them to "0" and 0. Dry runs, quiet tests and plain stores leave the link alone.
void PenaltyLinkOfLine(TTradeDocumentStoreRequest& r) {
  if (r.TestOnly || r.Quiet || r.PlainStore) return;
  TDocumentLine& line = r.LineState == 1 ? I().CurrentLine : I().OldLine;
  if (common::IsBlankOrZero(line.PENALIFA.view())) return;
  TTradeDocumentHeader penalised{};
  penalised.CISLOFA = common::RightAlignNumber(common::TrimText(line.PENALIFA.view()), 10);
  int32_t number = 0;
  // A link to a document that cannot be read is blanked in the line image, and the store goes on
  // without it.
  if (!ReadByMainKey(HeaderFile(), HeaderBytes(penalised), number)) {
    line.PENALIFA = "";
    return;
  }
  TTradeDocumentHeader changed = penalised;
  if (r.LineState == 3) {
    changed.DENPENAL = 0;
    changed.CISPENFA = "0";
  } else {
    changed.DENPENAL = I().Current.DENPOVIN;
    changed.CISPENFA = I().Current.CISLOFA;
  }
  NormalizeTradeDocumentHeader(changed);
  WritePenaltyLink(r, HeaderFile(), HeaderBytes(penalised), HeaderBytes(changed), number);
}

// The opposite direction of PenaltyLinkOfLine: CISPENFA of this header names a document, one of
// whose lines carries this document's number in PENALIFA. That line gets the current number, so
// the link survives renumbering, or a blank when this document is deleted.
void PenaltyLinkOfHeader(TTradeDocumentStoreRequest& r) {
  if (r.TestOnly || r.Quiet || r.PlainStore) return;
  const TTradeDocumentHeader& h = r.Operation == 1 ? I().Current : I().Old;
  if (common::IsBlankOrZero(h.CISPENFA.view())) return;
  const std::string penalty(h.CISPENFA.view());
  for (int order = 1; order <= kMaxLines; ++order) {
    TDocumentLine line{};
    int32_t record = 0;
    // Stored lines are numbered without gaps, so the first missing one ends the search; it is the
    // normal end and therefore not reported.
    if (!ReadLineByKey(penalty, order, line, record, false)) return;
    // The comparison uses the number in h, which for a correction is the old one, because the line
    // on file still carries it.
    if (common::TrimText(line.PENALIFA.view()) != Number(h)) continue;
    TDocumentLine changed = line;
    changed.PENALIFA = r.Operation == 3 ? std::string() : std::string(I().Current.CISLOFA.view());
    RecomputeTradeDocumentLine(changed);
    WritePenaltyLink(r, LineFile(), Bytes(line), Bytes(changed), record);
    return;
  }
}

// ---- Mikrosaldo ----------------------------------------------------------------

void RefreshAdvanceBalances(const TIssuedMicroSaldoChange& c) {
  // Asks for the balances of the other invoices touched by a line's change. The document's own
  // number is left out here, as StoreTradeDocumentHeader asks for its balance once the header is
  // written.
  if (!c.Changed) return;
  if (!c.NewInvoice.empty() && common::TrimText(c.NewInvoice) != Number(I().Current))
    receivables::GetIssuedInvoiceBalance(c.NewInvoice, c.NewAccount);
  if (!c.OldInvoice.empty() && common::TrimText(c.OldInvoice) != Number(I().Old))
    receivables::GetIssuedInvoiceBalance(c.OldInvoice, c.OldAccount);
}

// ---- Lines ----------------------------------------------------------------------

void WriteLine(TTradeDocumentStoreRequest& r) {
  TDocumentLine& line = I().CurrentLine;
  bool ok = true;
  std::string failure;
  // LineState decides the file operation: 1 adds, 2 updates the record found for the old line, 3
  // deletes that record. StoreTradeDocumentLine has set it together with both line images.
  switch (r.LineState) {
    case 1:
      if (!recfile::CheckUniqueKeys(LineFile(), Bytes(line), false)) {
        // A line left behind by an interrupted store: the question names
        // the document and the line, so that no other document's line is
        // overwritten blindly.
        const std::string text = BoxedLineHook(LineFile()->Description) +
                                 std::string("Mám přepsat ztracený řádek dokladu?"_kam) + "~" +
                                 std::string("Doklad \x01"_kam) + Number(I().Current) + "\x01, " +
                                 std::string("řádek \x01"_kam) + std::to_string(r.LinesStored) + "\x01";
        // A refusal fails the store without a further message, because the user has just answered
        // the question. Consent saves over the existing record instead of adding one with the same
        // key.
        if (!QuestionHook(text)) {
          r.Failed = true;
          return;
        }
        ok = recfile::SaveRecord(LineFile(), Bytes(line));
      } else {
        ok = recfile::AddRecordWithKeys(LineFile(), Bytes(line));
      }
      failure = "Řádek dokladu nelze uložit"_kam;
      break;
    case 2:
      // An unchanged line is not written and does not set Written, which later tells whether a
      // failed store may have left something in the files.
      if (recfile::RecordImagesEqual(Bytes(line), Bytes(I().OldLine), sizeof(TDocumentLine))) return;
      ok = recfile::UpdateRecord(LineFile(), Bytes(I().OldLine), Bytes(line), I().OldLineRecord);
      failure = "Řádek dokladu nelze opravit"_kam;
      break;
    case 3:
      ok = recfile::DeleteRecordWithKeys(LineFile(), Bytes(I().OldLine), I().OldLineRecord);
      failure = "Řádek dokladu nelze zrušit"_kam;
      break;
    default: return;
  }
  recfile::ResetEngineStatus();
  if (ok) r.Written = true;
  else Fail(r, failure);
}

void StoreTradeDocumentLine(TTradeDocumentStoreRequest& r, int slot) {
  if (r.Failed) return;
  r.LineSlot = uint8_t(slot);
  r.LineState = 0;
  bool kept = false;
  TTradeDocumentHeader& h = I().Current;
  TDocumentLine* buffer = BufferLines();
  if (r.Operation == 1 || r.Operation == 2) {
    I().CurrentLine = buffer != nullptr ? buffer[slot - 1] : TDocumentLine{};
    RecomputeTradeDocumentLine(I().CurrentLine);
    // A quiet request keeps even an incomplete line, so that TestCurrentTradeDocumentLine can test
    // the line while it is being edited.
    kept = r.Quiet || LineIsValid(I().CurrentLine) == 0;
    if (kept) {
      r.LinesStored = uint8_t(r.LinesStored + 1);
      I().CurrentLine.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), r.LinesStored);
      // MNOZSTVI normally follows FAKTMNOZ. It stays as it is when LIKVI143 is set and
      // AutUctovatVystFakt is not 1: with LIKVI143 = 1 and the setting 0 it is kept, with the
      // setting 1 it is copied. A plain store keeps it as well.
      const bool postedKeepsQuantity = h.LIKVI143 != 0 && shell::InstallationRecord().AutUctovatVystFakt != 1;
      if (!r.PlainStore && !postedKeepsQuantity) I().CurrentLine.MNOZSTVI = I().CurrentLine.FAKTMNOZ;
    }
  }
  I().OldLineFound = false;
  // Slots beyond the old line count have no stored line, so they are not looked up; the reading
  // lookup below would report each as missing.
  const bool oldExists = r.Operation == 3 || (r.Operation == 2 && slot <= I().Old.POCRADK);
  if (oldExists) {
    I().OldLineFound = ReadLineByKey(I().Old.CISLOFA.view(), slot, I().OldLine, I().OldLineRecord, true);
    // On deletion the old line also becomes the current one, so the steps below that work on
    // CurrentLine have its contents.
    if (I().OldLineFound && r.Operation == 3) I().CurrentLine = I().OldLine;
  }
  // A kept line with a stored counterpart is updated, without one it is added. A line not kept is
  // deleted if it was stored; otherwise there is nothing to do and the slot ends here.
  if (kept) r.LineState = I().OldLineFound ? 2 : 1;
  else if (I().OldLineFound) r.LineState = 3;
  else return;

  // Both values are taken from the header at every store, so a change in the header reaches lines
  // the user never touched: their images then differ and WriteLine updates them.
  I().CurrentLine.ICO = h.ICOODBER;
  I().CurrentLine.CISPARTNER = h.CISLODBE;
  PenaltyLinkOfLine(r);
  if (r.Failed) return;
  StockSideOfStoreHook(ssOrderQuantities, r);
  StockSideOfStoreHook(ssLineMovement, r);
  // Dry runs and quiet tests end here. They have passed the stock steps, which can refuse the
  // line, but have written neither mikrosaldo nor line.
  if (r.Failed || r.TestOnly || r.Quiet) return;
  // Computed again because the stock steps may have changed the line's quantities.
  RecomputeTradeDocumentLine(I().CurrentLine);

  // The old side must still be the stored line at this point, so the mikrosaldo is updated before
  // WriteLine replaces it.
  if (KindKeepsMikrosaldo()) {
    const bool hasNew = r.LineState != 3, hasOld = r.LineState != 1;
    RefreshAdvanceBalances(UpdateIssuedInvoiceMicroSaldo(hasNew ? &h : nullptr, hasNew ? &I().CurrentLine : nullptr,
                                                         hasOld ? &I().Old : nullptr, hasOld ? &I().OldLine : nullptr,
                                                         slot, r.LineState));
  }
  WriteLine(r);
}

void StoreTradeDocumentLines(TTradeDocumentStoreRequest& r) {
  if (r.Failed) return;
  const TDocumentLine* buffer = BufferLines();
  const int last = buffer != nullptr ? LastValidLine(buffer) : 1;
  switch (r.Operation) {
    case 1: r.LinesToWalk = uint8_t(last); break;
    // A correction walks to the longer of the two documents, so that surplus old lines are
    // reached: with 5 stored and 3 valid lines it walks 5 slots, and slots 4 and 5 are deleted.
    case 2: r.LinesToWalk = uint8_t(std::max<int>(last, I().Old.POCRADK)); break;
    default: r.LinesToWalk = I().Old.POCRADK; break;
  }
  r.LinesStored = 0;
  for (int slot = 1; slot <= r.LinesToWalk && !r.Failed; ++slot) StoreTradeDocumentLine(r, slot);
  // The count goes into the header image only; StoreTradeDocumentHeader writes it later. It can be
  // lower than the number of slots walked, since invalid lines are left out.
  if (!r.Failed) I().Current.POCRADK = r.LinesStored;
}

// ---- Text lines -----------------------------------------------------------------

void MoveTradeDocumentTextLines(TTradeDocumentStoreRequest& r) {
  // Text lines are keyed by the document number. Deletion removes them, and a correction has to
  // touch them only when the number changed, by giving each one the new number.
  if (r.Failed || r.TestOnly || r.Quiet) return;
  recfile::TRecordFile* text = HeaderFile()->TextLines;
  if (text == nullptr) return;
  if (r.Operation == 3) {
    codelists::DeleteTextLines(text, I().Old.CISLOFA.view());
    recfile::ResetEngineStatus();
    return;
  }
  if (r.Operation != 2 || I().Current.CISLOFA.view() == I().Old.CISLOFA.view()) return;
  // The header keeps a text line count for each of 15 blocks. The block number is the Typ part of
  // the key, and Poradi counts from 1 within the block.
  for (int block = 1; block <= 15; ++block) {
    for (uint16_t n = 1; n <= I().Old.POCRADTX[block - 1]; ++n) {
      codelists::TTextLineRecord stored;
      codelists::ClearTextLineRecord(stored);
      stored.Typ = uint8_t(block);
      stored.Klic = I().Old.CISLOFA.view();
      stored.Poradi = n;
      codelists::NormalizeTextLineKey(stored);
      std::string key;
      codelists::BuildTextLineKey(key, reinterpret_cast<const uint8_t*>(&stored), 1);
      int32_t record = 0;
      // A text line that the header counts but the file lacks is skipped, and the remaining ones
      // are still moved.
      if (!recfile::FindKeyExact(text, key, record, 1) ||
          !recfile::ReadRecordAt(text, reinterpret_cast<uint8_t*>(&stored), record)) {
        recfile::ResetEngineStatus();
        continue;
      }
      codelists::TTextLineRecord moved = stored;
      moved.Klic = I().Current.CISLOFA.view();
      codelists::NormalizeTextLineKey(moved);
      recfile::UpdateRecord(text, reinterpret_cast<const uint8_t*>(&stored), reinterpret_cast<const uint8_t*>(&moved),
                            record);
      recfile::ResetEngineStatus();
      r.Written = true;
    }
  }
}

// ---- Header ----------------------------------------------------------------------

void ReadStoredHeader(TTradeDocumentStoreRequest& r) {
  TTradeDocumentHeader& h = I().Current;
  NormalizeTradeDocumentHeader(h);
  // A document whose period has month zero moves no stock, whatever the caller asked for. This
  // must be settled before the stock side's ssPrepare step sees the request.
  if (common::IsPeriodMonthZero(h.OBDOBI.view())) {
    r.MoveStock = false;
    r.MakeMovementsNow = false;
  }
  if (r.Operation == 1) {
    // For a new document the number must be free before the first line is written. A dry run skips
    // this test, so a taken number shows only in the real store.
    if (!r.TestOnly && !recfile::CheckUniqueKeys(HeaderFile(), HeaderBytes(h), true)) r.Failed = true;
    recfile::ResetEngineStatus();
    return;
  }
  TTradeDocumentHeader stored{};
  stored.CISLOFA = I().Old.CISLOFA;
  if (!ReadByMainKey(HeaderFile(), HeaderBytes(stored), I().OldHeaderRecord)) {
    Fail(r, "Hlavičku dokladu nelze nahrát"_kam);
    return;
  }
  // From here on Old is what the file holds, not what the caller had in it. Its line count bounds
  // the line walk, so a count over the limit stops the store.
  I().Old = stored;
  if (!CheckTradeDocumentLineCount(stored, r.Quiet)) r.Failed = true;
}

void StoreTradeDocumentHeader(TTradeDocumentStoreRequest& r) {
  // Runs last in the chain: by now the line walk has set POCRADK and the stock side has had its
  // ssHeader step, so the image is complete. A dry run never gets here.
  if (r.Failed || r.TestOnly) return;
  TTradeDocumentHeader& h = I().Current;
  PenaltyLinkOfHeader(r);
  if (r.Failed) return;
  if (h.SKLADOVAFA == 0) h.DOKLAD_ZAS = "     0";
  NormalizeTradeDocumentHeader(h);
  const bool keeps = KindKeepsMikrosaldo();
  // The call for the header as a whole, with null lines and slot 0. Kinds that do not keep the
  // mikrosaldo just take FAKTUKCS as SUMPREDPIS.
  if (keeps) {
    const bool hasNew = r.Operation != 3, hasOld = r.Operation != 1;
    UpdateIssuedInvoiceMicroSaldo(hasNew ? &h : nullptr, nullptr, hasOld ? &I().Old : nullptr, nullptr, 0, r.Operation);
  } else {
    h.SUMPREDPIS = h.FAKTUKCS;
  }
  recfile::TRecordFile* f = HeaderFile();
  bool ok = true;
  std::string failure;
  if (r.Operation == 1) {
    if (!recfile::CheckUniqueKeys(f, HeaderBytes(h), true)) {
      recfile::ResetEngineStatus();
      r.Failed = true;
      return;
    }
    ok = recfile::AddRecordWithKeys(f, HeaderBytes(h));
    failure = "Hlavičku dokladu nelze uložit"_kam;
  } else if (r.Operation == 2) {
    // An unchanged header is not written, which still counts as success.
    if (!recfile::RecordImagesEqual(HeaderBytes(h), HeaderBytes(I().Old), sizeof(TTradeDocumentHeader))) {
      NormalizeTradeDocumentHeader(h);
      TTradeDocumentHeader stored{};
      stored.CISLOFA = I().Old.CISLOFA;
      // The header is read again under its old number, so that the update starts from what is on
      // file now and not from the image read before the lines were stored. The old number is
      // needed because the new one may differ.
      ok = ReadByMainKey(f, HeaderBytes(stored), I().OldHeaderRecord) &&
           recfile::UpdateRecord(f, HeaderBytes(stored), HeaderBytes(h), I().OldHeaderRecord);
      failure = "Hlavičku dokladu nelze opravit"_kam;
    }
  } else {
    ok = recfile::DeleteRecordWithKeys(f, HeaderBytes(I().Old), I().OldHeaderRecord);
    failure = "Hlavičku dokladu nelze zrušit"_kam;
  }
  recfile::ResetEngineStatus();
  if (!ok) {
    Fail(r, failure);
    return;
  }
  r.Written = true;
  if (keeps) {
    // A cancelling document affects the balance of the document it cancels, so that number is used
    // instead of its own.
    const bool reversal = !common::IsBlankOrZero(h.STORNOFA.view());
    receivables::GetIssuedInvoiceBalance(reversal ? h.STORNOFA.view() : h.CISLOFA.view(), h.SUAUODBE.view());
  }
}

int LineCountToCompare() {
  const TDocumentLine* b = BufferLines();
  return b != nullptr ? LastValidLine(b) : 0;
}

}  // namespace

// The common way to fail: the message is shown unless the request is quiet or the text is empty,
// and Failed is set in either case. The later steps of the chain test Failed and do nothing.
void FailTradeStore(TTradeDocumentStoreRequest& r, std::string_view message) {
  if (!r.Quiet && !message.empty()) WarningHook(message);
  r.Failed = true;
}

// ---- Line keys and reading ----------------------------------------------------

std::string TradeDocumentLineKey(std::string_view documentNumber, int order) {
  // Reading and writing of lines both build the key here; a second way of building it would lose
  // lines.
  return common::MakeCodeWithSuffix(common::TrimText(documentNumber), order);
}

// Line arrays have kMaxLines places, so a larger count must be refused before anything loops over
// it. The log gets the refusal even when quiet suppresses the warning.
bool CheckTradeDocumentLineCount(const TTradeDocumentHeader& h, bool quiet) {
  if (h.POCRADK <= kMaxLines) return true;
  if (!quiet)
    WarningHook(BoxedLineHook("Chybný počet řádků dokladu"_kam) + std::string("Doklad \x01"_kam) + Number(h) +
                std::string("\x01 uvádí v hlavičce \x01"_kam) + std::to_string(int(h.POCRADK)) +
                std::string("\x01 řádků.~Doklad může mít nejvýše 99 řádků, jeho řádky nebudou načteny."_kam));
  WriteProgramLogLine(std::string("Doklad "_kam) + Number(h) + std::string(": počet řádků "_kam) +
                      std::to_string(int(h.POCRADK)) + std::string(" je větší než 99"_kam));
  return false;
}

bool ReadTradeDocumentLines(recfile::TRecordFile* lineFile, const TTradeDocumentHeader& h, TDocumentLine* lines) {
  // The whole array is cleared before the count is checked, so lines must have room for kMaxLines
  // entries even for a short document. After a refused count the caller holds empty lines.
  std::memset(static_cast<void*>(lines), 0, sizeof(TDocumentLine) * kMaxLines);
  if (!CheckTradeDocumentLineCount(h)) return false;
  for (int order = 1; order <= h.POCRADK; ++order) {
    TDocumentLine& l = lines[order - 1];
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), order);
    const bool found = recfile::ReadRecordByMainKeyOrReport(lineFile, Bytes(l));
    recfile::ResetEngineStatus();
    // The first missing line ends the reading with false; the lines before it stay filled.
    if (!found) return false;
  }
  return true;
}

// ---- Line tests --------------------------------------------------------------------

int LineIsValid(const TDocumentLine& l) {
  // Returns 0 for a valid line, otherwise the code of the first test that fails, in the order
  // text, quantity, unit price, amount. Module 5 needs just the amount, while module 29 needs the
  // other three and no amount.
  const uint8_t m = Module();
  if (m != 5 && common::TrimText(l.TEXRADKU.view()).empty()) return 5;
  if (m != 5 && QuantityZero(l.FAKTMNOZ)) return 3;
  if (m != 5 && QuantityZero(l.UPRJCENA)) return 4;
  if (m != 29 && MoneyZero(l.KCS)) return 6;
  return 0;
}

// Unlike LineIsValid this names everything missing at once: without quantity and text it gives
// "Chybí množství, text řádku."
std::string LineMissingText(const TDocumentLine& l) {
  std::string parts;
  const auto add = [&](std::string_view p) {
    if (!parts.empty()) parts += ", ";
    parts += p;
  };
  if (QuantityZero(l.FAKTMNOZ)) add("množství"_kam);
  if (MoneyZero(l.UPRJCENA)) add("cena za jednotku"_kam);
  if (common::TrimText(l.TEXRADKU.view()).empty()) add("text řádku"_kam);
  return std::string("Chybí "_kam) + parts + ".";
}

// Empty is stricter than invalid: a line with a text but no price is invalid and yet not empty.
bool LineIsEmpty(const TDocumentLine& l) {
  return QuantityZero(l.FAKTMNOZ) && MoneyZero(l.UPRJCENA) && MoneyZero(l.KCS) &&
         common::TrimText(l.TEXRADKU.view()).empty();
}
bool LineHasAmount(const TDocumentLine& l) { return !MoneyZero(l.KCS); }

int LastValidLine(const TDocumentLine* lines) {
  for (int i = kMaxLines; i >= 1; --i)
    if (LineIsValid(lines[i - 1]) == 0) return i;
  return 1;
}

bool HasStockLines(const TDocumentLine* lines) {
  // Null is accepted and means no stock lines. Every place of the buffer is searched, including
  // lines that are not valid and would not be stored.
  if (lines == nullptr) return false;
  for (int i = 0; i < kMaxLines; ++i)
    if (!common::IsBlankOrZero(lines[i].SKLPOLOZ.view())) return true;
  return false;
}

bool KindKeepsMikrosaldo() {
  const uint8_t m = Module();
  return Mikrosaldo() && (m == 0 || m == 5 || m == 7);
}

// The installation settings decide for new documents only. A stored document follows its own
// SKLADOVAFA, so changing a setting does not alter how it is corrected or deleted.
bool NewDocumentMovesStock() {
  const shell::TInstallationRecord& s = shell::InstallationRecord();
  switch (Module()) {
    case 0: return s.VystavenouFakturou != 0;
    case 11: return s.DodacimListem != 0;
    case 23: return s.OdpisProdejnou != 0;
    default: return false;
  }
}

// ---- The chain -----------------------------------------------------------------------

TTradeStoreImages& TradeStoreImages() {
  // One set of images serves the whole program. A store overwrites it, so callers must fill
  // Current and Old just before and cannot nest stores.
  static TTradeStoreImages images;
  return images;
}

void StoreTradeDocument(TTradeDocumentStoreRequest& r) {
  if (HeaderFile() == nullptr || LineFile() == nullptr) {
    Fail(r, "Soubory dokladů nejsou otevřeny."_kam);
    return;
  }
  // A store holds the header file's write section from its start to its
  // stored header: a second station saving a new document of the same
  // number at the same moment waits, then finds the number taken and is
  // refused, instead of finding the first one's lines and taking them for
  // lines left behind. The header file comes first for every store, before
  // the lines and the stock files its save unit takes on the way, the order
  // in which the stock write-off takes them too: two stations never wait
  // each for the other.
  const bool claim = !r.TestOnly;
  if (claim) {
    recfile::BeginRecordFileWrite(HeaderFile());
    if (!recfile::EngineStatus().ok) {
      r.Failed = true;
      recfile::ReportRecordFileError(HeaderFile());
      return;
    }
  }
  // The document, its lines, its stock movements and what it pays are one
  // save unit: a failure or a crash half-way leaves none of it.
  recfile::TSaveUnit unit;
  // The order matters: the line walk needs the old line count from the stored header, the text
  // lines need both numbers, and the header needs the new line count.
  ReadStoredHeader(r);
  StockSideOfStoreHook(ssPrepare, r);
  StoreTradeDocumentLines(r);
  StockSideOfStoreHook(ssHeader, r);
  MoveTradeDocumentTextLines(r);
  StoreTradeDocumentHeader(r);
  // The result has two readings. After a successful store it says that the unit was made durable,
  // after a failed one that it was rolled back in full.
  const bool kept = unit.End(!r.Failed);
  // The write section ends only after the save unit, so a waiting station finds either the
  // finished document or none.
  if (claim) recfile::EndRecordFileWrite(HeaderFile());
  // A failed store rolled back in full leaves nothing to name.
  const bool undone = r.Failed && kept;
  if (!r.Failed && !kept) {
    // The store could not be made durable: it was rolled back.
    r.Failed = true;
    recfile::ReportRecordFileError(HeaderFile());
  }
  if (r.Failed && r.Written && !undone) {
    // The unit could not be rolled back: the document stays as far as it
    // was written, and the log names it so that the check of the document
    // files finds it.
    const std::string number = Number(r.Operation == 3 ? I().Old : I().Current);
    const std::string text = std::string("Doklad "_kam) + number +
                             std::string(" zůstal uložen neúplně (uložení bylo přerušeno chybou)."_kam);
    WriteProgramLogLine(text);
    if (!r.Quiet) WarningHook(text + std::string("~Spusťte kontrolu souborů dokladů."_kam));
  }
}

namespace {
// A dry run leaves the header images as they were (it normalises and counts
// them); the reduced quantities of a refused stock update stay in the line
// buffer for the editor.
void DryRun(TTradeDocumentStoreRequest& r) {
  // The chain replaces Old by the stored header and sets the line count in Current, so both images
  // are kept aside and put back.
  const TTradeDocumentHeader current = I().Current;
  const TTradeDocumentHeader old = I().Old;
  r.TestOnly = true;
  StoreTradeDocument(r);
  I().Current = current;
  I().Old = old;
}
bool StoredDocumentMovesStock(uint8_t operation) {
  return operation == 1 ? NewDocumentMovesStock() : I().Old.SKLADOVAFA != 0;
}
}  // namespace

bool TestTradeDocumentStore(bool makeMovementsNow, uint8_t& resultCode, uint8_t& failingLine, bool fromEditor) {
  TTradeDocumentStoreRequest r;
  r.FromEditor = fromEditor;
  r.MakeMovementsNow = makeMovementsNow;
  recfile::TRecordFile* f = HeaderFile();
  // The header file's UpdateMode tells a correction from a new document.
  r.Operation = f != nullptr && f->UpdateMode != 0 ? 2 : 1;
  r.MoveStock = StoredDocumentMovesStock(r.Operation);
  DryRun(r);
  // Both results are handed over even when the test passes, so the return value must be checked to
  // know whether they stand for a refusal.
  resultCode = r.ResultCode;
  failingLine = r.FailingLine;
  return !r.Failed;
}

// Must run before the store, since it fills fields of the header that is going to be written. A
// new document gets its creation date and time, a correction the change date and time, leaving the
// other pair untouched.
void StampTradeDocumentForStore(TTradeDocumentHeader& h, bool newDocument) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (newDocument) {
    // DATVY143 takes the working date, which can differ from today's date used for the creation
    // stamp.
    if (ins.AutUctovatVystFakt != 0) {
      h.LIKVI143 = 1;
      h.DATVY143 = common::WorkingDate();
    }
    h.DATVZNIKU = common::TodayDate();
    h.CASVZNIKU = common::CurrentTime();
  } else {
    h.DATOPRAVY = common::TodayDate();
    h.CASOPRAVY = common::CurrentTime();
  }
  NormalizeTradeDocumentHeader(h);
  // Without separate numbering DOKLA143 is derived from CISLOFA at each save and overwrites what
  // was entered. The header is then normalised once more with the new value.
  if (ins.RozdilneCislovaniFF == 0) {
    h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.view());
    NormalizeTradeDocumentHeader(h);
  }
  StampHeaderStation(h);
  // A cancelling document is settled by what it cancels: its paid amount
  // is the balance left after its payments.
  if (Mikrosaldo() && !common::IsBlankOrZero(h.STORNOFA.view())) h.UHRADKCS = InvoiceBalanceAfterPayments(h);
}

void StampHeaderStation(TTradeDocumentHeader& h) {
  h.PUVOD = shell::InstallationRecord().InsStanice;
  h.OPERATOR = int32_t(shell::LoginValues().CurrentUserCode);
}

// Takes operation 1 or 2 with the images and line buffer already filled. The dry run lets a
// refusal, for example by the stock side, come before anything is written. The real store gets a
// new request, so no counter or state of the test carries over.
bool SaveTradeDocument(uint8_t operation, bool makeMovementsNow, bool plainStore) {
  const bool correction = operation == 2;
  // A correction of a paid document whose customer account changes leaves
  // its payment documents on the old account.
  const bool hadPayments = correction && std::fabs(InvoicePaidAmount(I().Old)) >= 0.005;
  StampTradeDocumentForStore(I().Current, operation == 1);
  TTradeDocumentStoreRequest test;
  test.Operation = operation;
  test.PlainStore = plainStore;
  test.MakeMovementsNow = makeMovementsNow;
  test.MoveStock = StoredDocumentMovesStock(operation);
  DryRun(test);
  if (test.Failed) return false;
  TTradeDocumentStoreRequest r;
  r.Operation = operation;
  r.PlainStore = plainStore;
  r.MakeMovementsNow = makeMovementsNow;
  r.MoveStock = test.MoveStock;
  StoreTradeDocument(r);
  if (r.Failed) return false;
  // Old now holds the stored header, so this compares the account on file before the correction
  // with the one just saved. The reminder appears only after the store succeeded.
  if (hadPayments && common::TrimText(I().Old.SUAUODBE.view()) != common::TrimText(I().Current.SUAUODBE.view()))
    WarningHook(BoxedLineHook(std::string("Změna Suau odběratele"_kam)) +
                std::string("Nezapomeňte opravit související doklady úhrad."_kam));
  return true;
}

bool DeleteTradeDocumentHook(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  // The chain works on the current pair; a document of the second pair is
  // deleted with that pair made current for the time.
  if (table != HeaderFile()) {
    // A table of neither pair is refused. After the swap the table is the current header file, so
    // the inner call takes the direct path, and the second swap restores the pairs whether or not
    // the deletion succeeded.
    if (table != SecondTradeFiles().Header) return false;
    SwapTradeDocumentFilePairs();
    const bool deleted = DeleteTradeDocumentHook(table, record, number);
    SwapTradeDocumentFilePairs();
    return deleted;
  }
  std::memcpy(HeaderBytes(I().Old), record, sizeof(TTradeDocumentHeader));
  // Current gets the same contents because the chain reads the document number and other header
  // fields from it even on deletion.
  I().Current = I().Old;
  TTradeDocumentStoreRequest test;
  test.Operation = 3;
  test.MoveStock = StoredDocumentMovesStock(3);
  DryRun(test);
  if (test.Failed) return false;
  TTradeDocumentStoreRequest r;
  r.Operation = 3;
  r.MoveStock = test.MoveStock;
  StoreTradeDocument(r);
  return !r.Failed;
}

// Tests a single line from the editor without storing anything. The request is quiet during the
// test, so that an incomplete line is accepted and messages are held back.
bool TestCurrentTradeDocumentLine(uint8_t slot) {
  TTradeDocumentStoreRequest r;
  r.TestOnly = true;
  r.Quiet = true;
  recfile::TRecordFile* f = HeaderFile();
  r.Operation = f != nullptr && f->UpdateMode != 0 ? 2 : 1;
  r.MoveStock = StoredDocumentMovesStock(r.Operation);
  NormalizeTradeDocumentHeader(I().Current);
  StockSideOfStoreHook(ssPrepare, r);
  if (!r.Failed) {
    // The lines before the slot count as stored, so slot 4 starts from 3 and the line gets number
    // 4 as it would in a full store.
    r.LinesStored = uint8_t(slot - 1);
    StoreTradeDocumentLine(r, slot);
  }
  r.Quiet = false;
  // Quiet is lifted first, so that the stock side can now report a refusal it found during the
  // test.
  StockSideOfStoreHook(ssReportRefusal, r);
  return !r.Failed;
}

// Answers true in doubt: without a buffer, or when a stored line cannot be read, the document
// counts as changed.
bool TradeDocumentStockChanged() {
  TDocumentLine* buffer = BufferLines();
  if (buffer == nullptr) return true;
  TTradeDocumentHeader& h = I().Current;
  NormalizeTradeDocumentHeader(h);
  // The cheap header comparison comes first. Equal line counts also mean that the loop below can
  // pair lines by position.
  if (LineCountToCompare() != I().Old.POCRADK || h.CISLOFA.view() != I().Old.CISLOFA.view() ||
      h.OBDOBI.view() != I().Old.OBDOBI.view())
    return true;
  if (I().Old.POCRADK == 0) return false;
  for (int i = 1; i <= I().Old.POCRADK; ++i) {
    TDocumentLine stored{};
    int32_t record = 0;
    if (!ReadLineByKey(I().Old.CISLOFA.view(), i, stored, record, false)) return true;
    TDocumentLine& l = buffer[i - 1];
    // Lines with MATERIAL set are compared field by field. Other lines just have to remain valid,
    // because an invalid one would be dropped and renumber the lines after it.
    if (stored.MATERIAL != 0) {
      RecomputeTradeDocumentLine(l);
      if (std::fabs(double(l.FAKTMNOZ) - double(stored.FAKTMNOZ)) >= 0.00001 ||
          l.SKLPOLOZ.view() != stored.SKLPOLOZ.view() || l.SKLAD.view() != stored.SKLAD.view() ||
          l.ICO.view() != stored.ICO.view() || std::fabs(double(l.UPRJCENA) - double(stored.UPRJCENA)) >= 0.00001 ||
          l.CISPARTNER.view() != stored.CISPARTNER.view())
        return true;
    } else if (LineIsValid(l) != 0) {
      return true;
    }
  }
  return false;
}

// ---- Services for other units --------------------------------------------------------

// ---- Protocol helpers ----------------------------------------------------------------

bool CheckDuplicateKeysToProtocol(recfile::TRecordFile* file, const uint8_t* record) {
  recfile::TKeyDescriptors keys{};
  if (file->DescribeKeys != nullptr) file->DescribeKeys(keys);
  bool ok = true;
  for (int i = 1; i <= file->IndexCount; ++i) {
    // Indexes that allow duplicates cannot clash and are skipped, as are empty keys below. The
    // loop does not stop at the first clash, so the protocol names every clashing index.
    if (keys[size_t(i)].duplicates != 0) continue;
    std::string key;
    file->KeyBuilder(key, record, i);
    int32_t n = 0;
    if (key.empty() || !recfile::FindKeyExact(file, key, n, i)) continue;
    print::WriteReportLine(std::string("Chyba   : duplicitní klíč ["_kam) + std::to_string(i) + "]");
    print::WriteReportLine("Soubor  : " + file->Name);
    print::WriteReportLine("");
    ok = false;
  }
  recfile::ResetEngineStatus();
  return ok;
}

std::string DocumentKindTitle() {
  switch (CurrentDocumentKind()) {
    case dkFaktura: return "Faktura";
    case dkDodaciList: return std::string("Dodací list"_kam);
    case dkProdejka: return "Prodejka";
    case dkNabidka: return std::string("Nabídka"_kam);
    case dkKalkulace: return "Kalkulace";
    case dkPrijataObjednavka:
    case dkVystavenaObjednavka: return std::string("Objednávka"_kam);
    default: return "";
  }
}

// Writes three report lines, the first in the form "Faktura: [123] - " followed by the document
// text, then the message and a blank line as separator.
void WriteDocumentProtocolLine(std::string_view message, const TTradeDocumentHeader& h) {
  print::WriteReportLineEmphasized(DocumentKindTitle() + ": [" + Number(h) + "] - " + h.TEXTFAKT.str());
  print::WriteReportLine(message);
  print::WriteReportLine("");
}

// ---- Start-up -----------------------------------------------------------------------

void TradeDocumentStoreInit() { TradeStoreImages() = TTradeStoreImages{}; }

// ---- Reversal documents -------------------------------------------------------------

namespace {

// The reminder, penalty and mikrosaldo payment state of a header.
void ClearPaymentState(TTradeDocumentHeader& h) {
  // A reversal starts as a copy of its source's header and would otherwise carry over the source's
  // reminders, penalty links and payments.
  h.DATUPOMI = 0;
  h.DENPENAL = 0;
  h.CISPENFA = "";
  h.PENFACIS = "";
  h.SUMPREDPIS = 0.0;
  h.SUM_UHRADA = 0.0;
}

// The stored header of the same number takes the image's contents.
bool UpdateStoredHeader(const TTradeDocumentHeaderImage& image) {
  recfile::TRecordFile* f = HeaderFile();
  if (f == nullptr) return false;
  TTradeDocumentHeader h{};
  std::memcpy(HeaderBytes(h), image.data(), sizeof(h));
  TTradeDocumentHeader stored{};
  // The record is looked up by the number in the image, so the image must keep the CISLOFA under
  // which the document is stored.
  stored.CISLOFA = h.CISLOFA;
  int32_t record = 0;
  const bool ok = recfile::ReadRecordByMainKeyRefOrReport(f, HeaderBytes(stored), record) &&
                  recfile::UpdateRecord(f, HeaderBytes(stored), HeaderBytes(h), record);
  recfile::ResetEngineStatus();
  return ok;
}

// The lines of the stored document of the number, with the line-count check.
bool ReadStoredLines(invoices::TOpenTradeDocument& doc, std::string_view number) {
  recfile::TRecordFile* f = HeaderFile();
  if (f == nullptr || LineFile() == nullptr) return false;
  TTradeDocumentHeader h{};
  h.CISLOFA = number.substr(0, std::min<size_t>(number.size(), 10));
  // The header has to be read first, because its POCRADK tells how many lines to fetch.
  if (!recfile::ReadRecordByMainKeyOrReport(f, HeaderBytes(h))) {
    recfile::ResetEngineStatus();
    return false;
  }
  recfile::ResetEngineStatus();
  return ReadTradeDocumentLines(LineFile(), h, doc.Lines.data());
}

// The open document stored as a new one with its lines.
bool StoreNewDocument(invoices::TOpenTradeDocument& doc) {
  if (HeaderFile() == nullptr) return false;
  if (!TradeDocumentLineBuffer().Allocated) AllocateTradeDocumentLines();
  std::memcpy(HeaderBytes(I().Current), doc.Header.data(), sizeof(TTradeDocumentHeader));
  // The whole buffer is overwritten, so no line of a document edited earlier can slip into the new
  // one.
  for (int i = 0; i < kMaxLines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  // Stored as a plain new document: penalty links are not touched and MNOZSTVI of the lines stays
  // as prepared.
  return SaveTradeDocument(1, false, true);
}

}  // namespace

// Works in two passes over the same open document: first the source header is marked and written
// back, then doc is refilled with the negated copy and stored under the prepared number. It
// returns false at the first step that fails.
bool ReverseOneDocument(invoices::TOpenTradeDocument& doc, const TTradeDocumentHeaderImage& sourceImage,
                        const TTradeDocumentHeaderImage& preparedImage) {
  // The copy keeps the source header without the marks set below, for the second pass to start
  // from.
  TTradeDocumentHeaderImage sourceCopy = sourceImage;
  TTradeDocumentHeaderImage prepared = preparedImage;
  TTradeDocumentHeader& p = HeaderOf(prepared);
  std::string reversalNumber = common::TrimText(p.CISLOFA.view());
  common::TDayNumber today = common::WorkingDate();

  // The source counts as reversed (and, without the mikrosaldo, settled).
  doc.Header = sourceCopy;
  TTradeDocumentHeader& h = doc.H();
  std::string sourceNumber(h.CISLOFA.view());
  // The two documents name each other: if 57 is reversed by 81, the source gets "Storno+81" and
  // the reversal "Storno-57", both padded to 20 characters.
  h.TEXTFAKT = fieldform::Padded("Storno+" + reversalNumber, 20);
  if (!common::InsMSaldoHook()) {
    h.UHRADKCS = h.UHRADKCS.ToDouble() + h.FAKTUKCS.ToDouble();
    h.DATUHRAD = today;
  }
  NormalizeTradeDocumentHeader(h);
  if (!UpdateStoredHeader(doc.Header)) return false;

  doc.Lines.fill(TDocumentLine{});
  if (!ReadStoredLines(doc, sourceNumber)) return false;
  invoices::NegateDocumentLines(doc);

  // Starts again from the unmarked header, so the text and settlement just written to the source
  // do not get into the reversal. The reference h stays bound to doc.Header and now sees the copy.
  doc.Header = sourceCopy;
  // The header amounts get the opposite sign like the lines before them, so 1210 becomes -1210;
  // zeros are left alone.
  for (invoices::THeaderAmount a :
       {&TTradeDocumentHeader::FAKTUKCS, &TTradeDocumentHeader::ZAKL05PR, &TTradeDocumentHeader::ZAKL23PR,
        &TTradeDocumentHeader::ROZDILFAKT, &TTradeDocumentHeader::SUMATRZEB, &TTradeDocumentHeader::ZAKL00PR,
        &TTradeDocumentHeader::DPH_05PR, &TTradeDocumentHeader::DPH_23PR})
    invoices::NegateUnlessZero(h.*a);
  h.TEXTFAKT = fieldform::Padded("Storno-" + common::TrimText(sourceNumber), 20);
  h.STORNOFA = sourceNumber;
  h.CISLOFA = p.CISLOFA;
  h.VARSYMB = p.CISLOFA;
  h.DOKLA143 = p.DOKLA143;
  // FAKTUKCS is already negated here, so the reversal counts as paid in full. With the mikrosaldo
  // kept, StampTradeDocumentForStore replaces this by the balance left, because STORNOFA is
  // filled.
  h.UHRADKCS = h.FAKTUKCS;
  h.DATUHRAD = today;
  h.DENODESL = today;

  // The reversal is taxed at the source's rates: when the rates of the
  // working date differ, the DUZP stays and the printed DUZP is today.
  int32_t sourceDuzp = h.DENPOVIN;
  // Selecting a date changes the shared current VAT setting, so both rates are copied before the
  // second selection. The rates of the working date remain selected afterwards.
  invoices::SelectVatRatesForDate(sourceDuzp);
  double reduced = invoices::CurrentVatSetting().ReducedRate, basic = invoices::CurrentVatSetting().BasicRate;
  invoices::SelectVatRatesForDate(today);
  // Rates are compared as whole numbers: 21 against 21 is the same, 15 against 12 is not. If
  // either rate differs, DENPOVIN keeps the source's date.
  bool sameRates = int(reduced) == int(invoices::CurrentVatSetting().ReducedRate) &&
                   int(basic) == int(invoices::CurrentVatSetting().BasicRate);
  if (sameRates) {
    h.DENPOVIN = today;
    h.DATUSKUT2 = 0;
  } else {
    h.DATUSKUT2 = today;
  }
  h.DENSPLAT = today;
  // The reversal belongs to the accounting period now set, not to that of its source.
  h.OBDOBI = common::PeriodSettings.ucetniObdobi;
  ClearPaymentState(h);

  NormalizeTradeDocumentHeader(h);
  if (!StoreNewDocument(doc)) return false;
  // Asks for the cancelled document's balance once the reversal is stored. Here the module does
  // not matter, whereas StoreTradeDocumentHeader does this only for the kinds that keep the
  // mikrosaldo.
  if (common::InsMSaldoHook() && !common::TrimText(h.STORNOFA.view()).empty())
    receivables::GetIssuedInvoiceBalance(h.STORNOFA.view(), h.SUAUODBE.view());
  return true;
}

}  // namespace orb::trade
