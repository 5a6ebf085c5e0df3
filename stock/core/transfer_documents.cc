/*
 * Builds the receiving side of a stock transfer. For a source document it writes a counterpart
 * with the same lines, source and target exchanged, either straight into the station's stock or,
 * for an exporting movement kind, into the stack files; the import later turns such a stack
 * document into a receipt at the receiving station. Both ways hold a write block over the files
 * they write and record each stored piece in a TStoredTransfer. When a step fails, TakeBack uses
 * that record to undo the work, so a piece must be noted as soon as it is stored and not before.
 */
#include "stock/core/transfer_documents.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/movement_kinds.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_measures.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"
#include "records/stock/stock_files.h"
#include "stock/core/movement_services.h"

namespace orb::stock {

namespace {

template <typename R>
uint8_t* Bytes(R& r) {
  return reinterpret_cast<uint8_t*>(&r);
}
template <typename R>
const uint8_t* Bytes(const R& r) {
  return reinterpret_cast<const uint8_t*>(&r);
}

bool IsOpen(recfile::TRecordFile* f) { return f != nullptr && !recfile::IsRecordFileClosed(f); }

// A record by its exact key; a miss is no error.
template <typename R>
bool ReadByKey(recfile::TRecordFile* f, std::string_view key, int index, R& record, int32_t& number) {
  number = 0;
  if (!IsOpen(f)) return false;
  const bool found = recfile::FindKeyExact(f, key, number, index) && recfile::ReadRecordAt(f, Bytes(record), number);
  // A failed read counts as a miss too: the status is cleared, so callers cannot tell the two
  // apart.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// The number of a document number text: its digits read as an integer.
int64_t NumberValue(std::string_view text) {
  // Reading stops at the first character that is not a digit: "123A7" gives 123, and a blank text
  // or one starting with a letter gives 0.
  int64_t v = 0;
  for (char c : common::TrimText(text)) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string SixDigits(int64_t n) { return common::RightAlignNumber(std::to_string(n), 6); }

// The item of key 1 for store + item number as a line names them.
bool FindItem(recfile::TRecordFile* items, std::string_view store, std::string_view number, TStockItem& item,
              int32_t& record) {
  TStockItem probe{};
  probe.SKLAD = store;
  probe.SKLPOL = number;
  std::string key;
  BuildStockItemKey(key, Bytes(probe), 1);
  return ReadByKey(items, key, 1, item, record);
}

// What a transfer or an import has stored, so that it can be taken back.
struct TStoredTransfer {
  recfile::TRecordFile* headerFile = nullptr;  // where the new header went
  recfile::TRecordFile* lineFile = nullptr;    // where the new lines went
  bool headerAdded = false;
  std::string headerNumber;
  bool applied = false;                  // the lines went into the stock (not the stack)
  std::vector<std::string> lineKeys;     // CISVETY of the stored lines, in order
  std::vector<TStockItem> createdItems;  // new items (store and number)
  std::vector<TStockItem> changedItems;  // items whose commercial data changed, as they were
};

void LogUndoFailure(std::string_view what) {
  WriteProgramLogLine(std::string("Převod zásob - nelze vrátit: "_kam) + std::string(what));
}

// Takes back what the transfer stored: the lines (with their effect on the
// items), the items it created or changed, the new header.
void TakeBack(const TStoredTransfer& t, recfile::TRecordFile* items) {
  // The status of the original failure is put aside and restored at the end, so that the undo
  // steps, which reset it repeatedly, do not hide the cause from the caller.
  const recfile::TEngineStatus failure = recfile::EngineStatus();
  recfile::ResetEngineStatus();
  // Lines go first and in reverse order, the last stored being the first removed. The items must
  // still be there at this point, since removing an applied line also corrects its card.
  for (auto it = t.lineKeys.rbegin(); it != t.lineKeys.rend(); ++it) {
    TStockMovementLine line{};
    int32_t n = 0;
    if (!ReadByKey(t.lineFile, *it, 1, line, n)) continue;
    double quantity = 0;
    // Lines on the stack never reached a card, so deleting the record is enough for them.
    const bool removed = t.applied ? DeleteMovementOfDocumentLine(line, n, items, t.lineFile, quantity)
                                   : recfile::DeleteRecordWithKeys(t.lineFile, Bytes(line), n);
    if (!removed) LogUndoFailure(std::string("řádek "_kam) + *it);
    recfile::ResetEngineStatus();
  }
  for (const TStockItem& made : t.createdItems) {
    TStockItem stored{};
    int32_t n = 0;
    // The card is read again because the receipts may have changed it since it was created; the
    // deletion gets the image that is in the file now.
    if (!FindItem(items, made.SKLAD.view(), made.SKLPOL.view(), stored, n) ||
        !recfile::DeleteRecordWithKeys(items, Bytes(stored), n))
      LogUndoFailure(std::string("položka "_kam) + made.SKLAD.str() + " " + made.SKLPOL.str());
    recfile::ResetEngineStatus();
  }
  for (const TStockItem& before : t.changedItems) {
    TStockItem stored{};
    int32_t n = 0;
    bool ok = FindItem(items, before.SKLAD.view(), before.SKLPOL.view(), stored, n);
    if (ok) {
      TStockItem restored = stored;
      // Only the commercial data go back, onto the card as it stands now. Writing the whole old
      // image would also overwrite the quantities that the removal of the lines has just settled.
      CopyItemCommercialData(before, restored);
      ok = recfile::UpdateRecord(items, Bytes(stored), Bytes(restored), n);
    }
    if (!ok) LogUndoFailure(std::string("položka "_kam) + before.SKLAD.str() + " " + before.SKLPOL.str());
    recfile::ResetEngineStatus();
  }
  if (t.headerAdded) {
    TStockMovementHeader stored{};
    int32_t n = 0;
    if (!ReadByKey(t.headerFile, t.headerNumber, 1, stored, n) ||
        !recfile::DeleteRecordWithKeys(t.headerFile, Bytes(stored), n))
      LogUndoFailure(std::string("doklad "_kam) + t.headerNumber);
    recfile::ResetEngineStatus();
  }
  recfile::EngineStatus() = failure;
}

// The write sections of every file the transfer touches.
recfile::TWriteBlock WriteBlockOf(const TTransferFiles& f, bool stack) {
  // The stack files join the block only when the document goes there; otherwise they may not even
  // be open.
  if (stack) return recfile::TWriteBlock({f.headers, f.lines, f.items, f.stackHeaders, f.stackLines});
  return recfile::TWriteBlock({f.headers, f.lines, f.items});
}

bool KindHasCounterpart(const codelists::TMovementKindRecord& kind) {
  return !common::IsBlankOrZero(kind.CisDrPohPr.view());
}

// A received line: type 1, the item's saved state of the engine cleared.
void MakeReceiptLine(TStockMovementLine& line) {
  line.TYPPOHYBU = 1;
  line.OLDCENA = 0.0;
  line.OLDMNOZS = 0.0;
  line.OLDMNOZSP = 0.0;
  line.OLDMNOZSV = 0.0;
  line.OLDHODNOTA = 0.0;
  line.OLDDATPOHY = 0;
  line.OLDPORADIA = 0;
}

// The counterpart line i of the source document: read, target and source
// exchanged, the engine's saved state cleared. False when the source line is
// missing (it is skipped).
bool CounterpartLine(const TTransferFiles& f, const TStockMovementHeader& source, const std::string& number,
                     const std::string& kind, uint8_t i, uint8_t station, TStockMovementLine& line) {
  line = TStockMovementLine{};
  int32_t n = 0;
  if (!ReadByKey(f.lines, AppendTwoDigitNumber(source.DOKLAD.view(), i), 1, line, n)) return false;
  line.RAD_EXTDOK = "";
  line.ZPRACOVANO = 1;
  line.TYP_EXTDOK = 0;
  line.CISVETY = AppendTwoDigitNumber(number, i);
  line.CISDRPOH = kind;
  MakeReceiptLine(line);
  line.PORADIAKT = 0;
  // A line from store 1 to store 2 arrives with SKLAD 1 and NSKLAD 2 and leaves with SKLAD 2 and
  // NSKLAD 1. From here on SKLAD and SKLPOL name the receiving item, NSKLAD and NSKLPOL the
  // issuing one; the lookups in CreateTransferDocument rely on this.
  std::swap(line.SKLAD, line.NSKLAD);
  std::swap(line.SKLPOL, line.NSKLPOL);
  line.STANICE = station;
  return true;
}

void WarnIfLineKeyTaken(recfile::TRecordFile* lines, const TStockMovementLine& line) {
  TStockMovementLine stored{};
  int32_t n = 0;
  // This only warns; the caller goes on to store the line.
  if (ReadByKey(lines, line.CISVETY.view(), 1, stored, n)) WarningHook("Chyba modifikace !"_kam);
}

}  // namespace

TTransferSettings CurrentTransferSettings() {
  TTransferSettings s;
  // The two switches are read differently: any value but 0 turns the first on, while the second
  // needs exactly 1.
  s.NumberAtEnd = shell::GlobalNumber("Zasoby_AutOdpis", "PrevodNaKonecRady") != 0;
  s.KeepImportedItemData = shell::GlobalNumber("Zasoby_SkladoveKarty", "ZakazOpravyKartyImpPrev") == 1;
  s.Station = shell::InstallationRecord().InsStanice;
  return s;
}

std::string NextDocumentNumber(recfile::TRecordFile* file) {
  int64_t highest = 0;
  if (IsOpen(file) && recfile::HasRecords(file)) {
    std::string key;
    int32_t n = 0;
    // With the position cleared, stepping back lands on the last key. Only its first six
    // characters count, so this works on the header file and on the line file alike: a last line
    // key 10041212 gives 100412 and the result 100413. An empty or closed file gives number 1.
    recfile::ClearKeyPosition(file, 1);
    if (recfile::PrevKeyEntry(file, key, n, 1)) highest = NumberValue(std::string_view(key).substr(0, 6));
    recfile::ResetEngineStatus();
  }
  return SixDigits(highest + 1);
}

void EnsureUnusedDocumentNumber(std::string& number, recfile::TRecordFile* lines) {
  if (!IsOpen(lines) || !recfile::HasRecords(lines)) return;
  const std::string six = common::RightAlignNumber(number, 6);
  // Two zero bytes sort before any two digits, so the search lands on the first line of this
  // document if it has one. Comparing the first six characters then tells whether the line found
  // belongs to it or to a later document.
  std::string key = six + std::string(2, '\0');
  int32_t n = 0;
  const bool taken = recfile::SearchKeyAtLeast(lines, key, n, 1) && key.compare(0, six.size(), six) == 0;
  recfile::ResetEngineStatus();
  // The replacement follows the highest number in the line file, not the next gap. A number
  // without lines is left exactly as the caller passed it.
  if (taken) number = NextDocumentNumber(lines);
}

std::string FirstFreeDocumentNumber(recfile::TRecordFile* headers, std::string_view number) {
  const std::string wanted = common::RightAlignNumber(number, 6);
  if (!IsOpen(headers) || !recfile::HasRecords(headers)) return wanted;
  std::string key = wanted;
  int32_t n = 0;
  if (!recfile::SearchKeyAtLeast(headers, key, n, 1) || key != wanted) {
    recfile::ResetEngineStatus();
    return wanted;
  }
  int64_t previous = NumberValue(key);
  // Walks the run of consecutive numbers from the wanted one up to the first gap. With 100005,
  // 100006 and 100008 stored and 100005 wanted, the walk stops at 100008 and returns 100007;
  // without a gap the result follows the last number.
  while (recfile::NextKeyEntry(headers, key, n, 1)) {
    const int64_t k = NumberValue(key);
    if (k > previous + 1) break;
    previous = k;
  }
  recfile::ResetEngineStatus();
  return SixDigits(previous + 1);
}

// Leaves store, item number, quantities and stock values of the target alone, so it can be applied
// to a card in use. TakeBack uses the same function to restore a card, so a field added here is
// both imported and restored.
void CopyItemCommercialData(const TStockItem& s, TStockItem& t) {
  t.CISMERJED = s.CISMERJED;
  t.NAZEVPOL = s.NAZEVPOL;
  t.JEDNCENA = s.JEDNCENA;
  t.ODBYTOVAPR = s.ODBYTOVAPR;
  t.KCPRIRAZKY = s.KCPRIRAZKY;
  t.UPRJEDCENA = s.UPRJEDCENA;
  t.UCTSKUP = s.UCTSKUP;
  t.SAZBADPH = s.SAZBADPH;
  t.PRIZNAKPLN = s.PRIZNAKPLN;
  t.CELNISAZEB = s.CELNISAZEB;
  t.KOD_ZEME_P = s.KOD_ZEME_P;
  t.INVENTCISL = s.INVENTCISL;
  t.SAZBASPD = s.SAZBASPD;
  t.HMOTNOSTMJ = s.HMOTNOSTMJ;
  t.OBJEMMJ = s.OBJEMMJ;
  t.KUSUNABALI = s.KUSUNABALI;
  t.CENA_S_DPH = s.CENA_S_DPH;
  t.SAZBA2DPH = s.SAZBA2DPH;
  t.INDEX = s.INDEX;
  t.ZIVOTNOST = s.ZIVOTNOST;
  t.EXPIRACE = s.EXPIRACE;
  t.SARZE = s.SARZE;
  t.POZNAMKA = s.POZNAMKA;
  std::memcpy(t.CENA, s.CENA, sizeof(t.CENA));
  t.ZAKAZSLEVY = s.ZAKAZSLEVY;
  t.BLOKACEVN = s.BLOKACEVN;
}

// On success the header becomes the counterpart document; on failure the caller gets back what it
// passed in. Every return before the source header is updated leaves the files unchanged and needs
// no undo; once the counterpart is being written, each failure has to go through fail().
bool CreateTransferDocument(TStockMovementHeader& header, const TTransferFiles& f, const TTransferSettings& settings) {
  recfile::ResetEngineStatus();
  codelists::TMovementKindRecord kind{}, counterpartKind{};
  if (!codelists::FindMovementKind(header.CISDRPOH.view(), kind) || !KindHasCounterpart(kind) ||
      !codelists::FindMovementKind(kind.CisDrPohPr.view(), counterpartKind))
    return false;
  const bool exporting = kind.ExportPrev != 0;
  if (exporting && (!IsOpen(f.stackHeaders) || !IsOpen(f.stackLines))) {
    WriteProgramLogLine(
        std::string("Převod zásob - neprovedeno: soubory převodních dokladů nejsou otevřeny, doklad "_kam) +
        header.DOKLAD.str());
    return false;
  }
  recfile::TWriteBlock block = WriteBlockOf(f, exporting);
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  const TStockMovementHeader given = header;
  const std::string counterpartKindNumber = kind.CisDrPohPr.str();

  // The counterpart's number.
  std::string number;
  if (exporting) {
    number = NextDocumentNumber(f.stackHeaders);
  } else {
    // The search starts from the source's own number. By default the counterpart takes the first
    // gap after it, say 100006 for source 100005. With NumberAtEnd the number is still the
    // source's own here, and it is the source's lines in the file that make
    // EnsureUnusedDocumentNumber move it behind the last one.
    number = common::RightAlignNumber(header.DOKLAD.view(), 6);
    if (!settings.NumberAtEnd) number = FirstFreeDocumentNumber(f.headers, number);
    EnsureUnusedDocumentNumber(number, f.lines);
  }

  TStoredTransfer stored;
  stored.headerFile = exporting ? f.stackHeaders : f.headers;
  stored.lineFile = exporting ? f.stackLines : f.lines;
  stored.applied = !exporting;

  // The source names its counterpart.
  TStockMovementHeader sourceAsStored{};
  int32_t sourceRecord = 0;
  // The header is read from the file again: this image serves as the old one for the update, as
  // the base of the counterpart and as what fail() writes back, rather than the caller's copy.
  if (!ReadByKey(f.headers, header.DOKLAD.view(), 1, sourceAsStored, sourceRecord)) {
    WriteProgramLogLine(std::string("Převod zásob - neprovedeno: zdrojový doklad nenalezen "_kam) +
                        header.DOKLAD.str());
    return false;
  }
  TStockMovementHeader source = sourceAsStored;
  source.CISDRPOHPR = counterpartKindNumber;
  source.DOKLADPREV = number;
  if (!recfile::UpdateRecord(f.headers, Bytes(sourceAsStored), Bytes(source), sourceRecord)) return false;

  auto fail = [&] {
    TakeBack(stored, f.items);
    const recfile::TEngineStatus failure = recfile::EngineStatus();
    recfile::ResetEngineStatus();
    TStockMovementHeader now{};
    int32_t n = 0;
    // The present record is read first, since the update needs the image that is now in the file
    // and not the one written at the start.
    if (!ReadByKey(f.headers, source.DOKLAD.view(), 1, now, n) ||
        !recfile::UpdateRecord(f.headers, Bytes(now), Bytes(sourceAsStored), n))
      LogUndoFailure(std::string("doklad "_kam) + source.DOKLAD.str());
    recfile::EngineStatus() = failure;
    progress::Close();
    header = given;
    return false;
  };

  progress::Open("Vytvářím doklad o převodu"_kam);
  // The two headers end up naming each other: if source 100005 got DOKLADPREV 100006, the
  // counterpart 100006 gets DOKLADPREV 100005, and the movement kinds are crossed in the same way.
  TStockMovementHeader counterpart = source;
  counterpart.TYP_EXTDOK = 0;
  counterpart.DOKLADPREV = source.DOKLAD;
  counterpart.DOKLAD = number;
  counterpart.CISDRPOHPR = source.CISDRPOH;
  counterpart.CISDRPOH = counterpartKindNumber;
  counterpart.TYPPOHYBU = 1;
  counterpart.ZPRACOVANO = 1;
  counterpart.STANICE = settings.Station;
  if (!recfile::AddRecordWithKeys(stored.headerFile, Bytes(counterpart))) return fail();
  // Set only after the add succeeded. Otherwise a refused add would make TakeBack delete a header
  // that already stood under this number.
  stored.headerAdded = true;
  stored.headerNumber = number;

  // Dry run of the receipts into items that exist: a refused one stops the
  // transfer before any line of it is stored.
  if (!exporting) {
    // The counter has eight bits: with 255 lines it goes from 255 to 0 and would stay within the
    // limit for ever, so reaching 0 ends the loop. The same condition is used in the other line
    // loops.
    for (uint8_t i = 1; i <= source.POCETPOLOZ && i != 0; ++i) {
      TStockMovementLine line{};
      if (!CounterpartLine(f, source, number, counterpartKindNumber, i, settings.Station, line)) continue;
      TStockItem target{};
      int32_t n = 0;
      // An item that does not exist yet has no card to check against; the storing loop below
      // creates it.
      if (!FindItem(f.items, line.SKLAD.view(), line.SKLPOL.view(), target, n)) continue;
      double quantity = 0;
      if (!CanApplyMovementLine(line, f.items, f.lines, quantity)) return fail();
    }
  }

  for (uint8_t i = 1; i <= source.POCETPOLOZ && i != 0; ++i) {
    progress::Show(i, source.POCETPOLOZ);
    TStockMovementLine line{};
    if (!CounterpartLine(f, source, number, counterpartKindNumber, i, settings.Station, line)) continue;
    // The source's item is the pattern of a target that does not exist yet.
    TStockItem sourceItem{};
    int32_t n = 0;
    // After the exchange NSKLAD and NSKLPOL name the source's item. If it is missing, a new target
    // card starts from an empty record.
    if (!FindItem(f.items, line.NSKLAD.view(), line.NSKLPOL.view(), sourceItem, n)) sourceItem = TStockItem{};
    TStockItem target{};
    if (!FindItem(f.items, line.SKLAD.view(), line.SKLPOL.view(), target, n)) {
      target = sourceItem;
      ClearStockAnalysis(target);
      target.STANICE = settings.Station;
      target.SKLPOL = NormalizeStockItemNumber(line.SKLPOL.view());
      target.SKLAD = line.SKLAD;
      if (exporting) target.STANICE = 99;
      NormalizeStockItemRecord(target);
      if (!recfile::AddRecordWithKeys(f.items, Bytes(target))) return fail();
      stored.createdItems.push_back(target);
    }
    // The line has to carry the item number as the card holds it. For a new card that is the
    // normalised form, which may differ from the text in the source line.
    line.SKLPOL = target.SKLPOL;
    WarnIfLineKeyTaken(stored.lineFile, line);
    if (exporting) {
      line.PORADIAKT = 0;
      if (!recfile::AddRecordWithKeys(f.stackLines, Bytes(line))) return fail();
    } else {
      double quantity = 0;
      // Stores the line and applies it to its card in one call, unlike the stack branch above,
      // which only adds the record.
      if (!StoreMovementLine(f.headers, f.lines, f.items, line, false, quantity)) return fail();
    }
    stored.lineKeys.push_back(line.CISVETY.str());
  }
  progress::Close();
  header = counterpart;
  return true;
}

bool CreateTransferDocument(TStockMovementHeader& header, const TTransferFiles& files) {
  return CreateTransferDocument(header, files, CurrentTransferSettings());
}

// Takes a document from the stack into this station's stock under a new number. The stack files
// are only read, so the write block leaves them out.
bool ImportTransferDocument(const TStockMovementHeader& stackHeader, const TTransferFiles& f,
                            const TTransferSettings& settings) {
  recfile::ResetEngineStatus();
  recfile::TWriteBlock block({f.headers, f.lines, f.items});
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  TStockMovementHeader h = stackHeader;
  h.ZPRACOVANO = 1;
  h.TYP_EXTDOK = 5;
  // Kept before the number is replaced, because the lines on the stack are still stored under the
  // old one.
  const std::string stackNumber = h.DOKLAD.str();
  h.DOKLAD = NextDocumentNumber(f.headers);
  h.STANICE = settings.Station;
  if (!recfile::AddRecordWithKeys(f.headers, Bytes(h))) return false;

  TStoredTransfer stored;
  stored.headerFile = f.headers;
  stored.lineFile = f.lines;
  stored.applied = true;
  stored.headerAdded = true;
  stored.headerNumber = h.DOKLAD.str();
  auto fail = [&] {
    TakeBack(stored, f.items);
    return false;
  };

  for (uint8_t i = 1; i <= h.POCETPOLOZ && i != 0; ++i) {
    TStockMovementLine line{};
    int32_t n = 0;
    // A missing line is skipped without renumbering the rest, so the imported document keeps the
    // gap.
    if (!ReadByKey(f.stackLines, AppendTwoDigitNumber(stackNumber, i), 1, line, n)) continue;
    TStockItem sent{};
    int32_t sentRecord = 0;
    // SKLAD and SKLPOL already name the receiving item, as CounterpartLine exchanged the sides
    // when the document was made, so no exchange follows here. The sender's card is required even
    // if the item exists here and its data are to be kept; without it the whole import is undone.
    const bool sentFound = FindItem(f.stackItems, line.SKLAD.view(), line.SKLPOL.view(), sent, sentRecord);
    TStockItem item{};
    int32_t itemRecord = 0;
    if (FindItem(f.items, line.SKLAD.view(), line.SKLPOL.view(), item, itemRecord)) {
      if (!sentFound) {
        WriteProgramLogLine(std::string("Import převodu - chybí karta odesílající stanice: "_kam) + line.SKLAD.str() +
                            " " + line.SKLPOL.str());
        return fail();
      }
      if (!settings.KeepImportedItemData) {
        TStockItem updated = item;
        CopyItemCommercialData(sent, updated);
        // A card whose commercial data already match is not rewritten. Otherwise the former image
        // is noted for TakeBack, but only after the update succeeded.
        if (std::memcmp(&updated, &item, sizeof(item)) != 0) {
          if (!recfile::UpdateRecord(f.items, Bytes(item), Bytes(updated), itemRecord)) return fail();
          stored.changedItems.push_back(item);
        }
      }
    } else {
      if (!sentFound) {
        WriteProgramLogLine(std::string("Import převodu - chybí karta odesílající stanice: "_kam) + line.SKLAD.str() +
                            " " + line.SKLPOL.str());
        return fail();
      }
      item = sent;
      // The copied quantities and values describe the sender's stock, so they are cleared and the
      // receipt builds the state from zero. If the sent card shows 40 pieces and the line brings
      // 5, the new card must end with 5 and not 45.
      item.REZERVACE = 0.0;
      item.OBJE_ODBER = 0.0;
      item.OBJE_DODAV = 0.0;
      item.AKTUMNOZS = 0.0;
      item.AKTUMNOZSP = 0.0;
      item.AKTUMNOZSV = 0.0;
      item.AKTUCENA = 0.0;
      item.AKTUHODNOT = 0.0;
      item.POCMNOZS = 0.0;
      item.POCMNOZSP = 0.0;
      item.POCMNOZSV = 0.0;
      item.POCCENA = 0.0;
      item.POCHODNOTA = 0.0;
      item.POCETDOKL = 0;
      item.DATPOSLPOH = 0;
      item.STANICE = settings.Station;
      if (!recfile::AddRecordWithKeys(f.items, Bytes(item))) return fail();
      stored.createdItems.push_back(item);
    }
    // The line moves to the new document but keeps its line number: 10000712 on the stack becomes
    // 10021312 in document 100213.
    line.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), i);
    MakeReceiptLine(line);
    line.ZPRACOVANO = 1;
    line.STANICE = settings.Station;
    double quantity = 0;
    if (!StoreMovementLine(f.headers, f.lines, f.items, line, false, quantity)) return fail();
    stored.lineKeys.push_back(line.CISVETY.str());
  }
  return true;
}

bool ImportTransferDocument(const TStockMovementHeader& stackHeader, const TTransferFiles& files) {
  return ImportTransferDocument(stackHeader, files, CurrentTransferSettings());
}

// Works on the station's shared stock files, which must already be open, and on a copy of the
// header, so the caller does not learn the counterpart's number. The stack files are opened only
// for an exporting kind and closed again whether or not the transfer succeeded.
bool CreateTransferCounterpart(const TStockMovementHeader& stored) {
  if (!StockFilesOpen()) return false;
  TTransferFiles f;
  f.headers = MovementHeaders().File;
  f.lines = MovementLines().File;
  f.items = StockItems().File;
  codelists::TMovementKindRecord kind{};
  const bool exporting = codelists::FindMovementKind(stored.CISDRPOH.view(), kind) && kind.ExportPrev != 0;
  recfile::PRecordFile stackHeaders = nullptr, stackLines = nullptr;
  // An unknown kind counts as not exporting here; CreateTransferDocument looks it up again and
  // returns false.
  if (exporting) {
    OpenTransferDocumentFiles(stackHeaders, stackLines);
    f.stackHeaders = stackHeaders;
    f.stackLines = stackLines;
  }
  TStockMovementHeader h = stored;
  const bool ok = CreateTransferDocument(h, f);
  if (exporting) CloseTransferDocumentFiles(stackHeaders, stackLines);
  return ok;
}

}  // namespace orb::stock
