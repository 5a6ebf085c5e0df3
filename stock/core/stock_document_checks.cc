/*
 * Compares the stock movements with the trade documents they came from, repairs the data that both
 * sides repeat, and totals order quantities on the stock items. Documents and movement lines meet
 * in index 3 of the movement lines, whose key is a kind byte, ten characters of document number
 * and two of line number. The check runs in both directions, from documents to movements and back.
 * The item and movement files are shared and reached through small accessors, while the trade
 * files are opened for one kind at a time. A missing record is skipped or reported and the pass
 * goes on.
 */
#include "stock/core/stock_document_checks.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "base/stand_ins.h"
#include "closing/core/closing_marks.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "partners/core/countries.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/stock/movement_records.h"
#include "records/trade/document_header.h"
#include "stock/core/stock_checks.h"
#include "stock/core/stock_passes.h"
#include "stock/core/stock_rebuild.h"
#include "trade/core/document_files.h"

namespace orb::stock {

namespace {

template <typename T>
auto Bytes(T& r) {
  return RecordBytes(r);
}

// The file pointer is fetched anew at each use, so a batch that opens the files itself, as
// RepairMovementLineDates does, need not pass them on.
recfile::TRecordFile* Items() { return StockItems().File; }
recfile::TRecordFile* Lines() { return MovementLines().File; }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }

// LogTitle ends in an open bracket; RepairDocumentLinePartners adds the document number and the
// closing bracket.
struct TKindFiles {
  uint8_t HeaderCode, LineCode;
  std::string_view Title;
  std::string_view LogTitle;
};
// Kinds count from 1 and the array from 0, so kind 2 selects kinds[1], the delivery notes. The
// index is not checked here: a caller must pass 1 to 3.
const TKindFiles& KindFiles(uint8_t kind) {
  static const TKindFiles kinds[3] = {
      {trade::kFileFakturyH, trade::kFileFakturyR, "Vystavené faktury"_kam, "*** Faktura : ["},
      {trade::kFileDodlistH, trade::kFileDodlistR, "Dodací listy"_kam, "*** Dodací list : ["_kam},
      {trade::kFileProdejH, trade::kFileProdejR, "Prodejní doklady"_kam, "*** Prodejka : ["},
  };
  return kinds[kind - 1];
}

// The kind's document files, open while the object lives; a kind whose
// header file does not exist is not opened (no empty file of the trade
// documents is made by a check).
class TKindDocuments {
 public:
  // The title is set before the early return because the check still names the kind in its message
  // when the files do not exist.
  explicit TKindDocuments(uint8_t kind) {
    const TKindFiles& k = KindFiles(kind);
    title_ = std::string(k.Title);
    if (!closing::DocumentFileExists(k.HeaderCode)) return;
    trade::OpenTradeDocumentFiles(header_, lines_, shell::GetFileName(k.HeaderCode), shell::GetFileName(k.LineCode));
  }
  // Closing depends on the header pointer alone while Open asks for both, so a pair that came up
  // without its lines file is still released.
  ~TKindDocuments() {
    if (header_ != nullptr) trade::CloseTradeDocumentFiles(header_, lines_);
    recfile::ResetEngineStatus();
  }
  bool Open() const { return header_ != nullptr && lines_ != nullptr; }
  recfile::TRecordFile* Header() const { return header_; }
  recfile::TRecordFile* Lines() const { return lines_; }
  const std::string& Title() const { return title_; }
  std::string BaseName() const { return header_ != nullptr ? FileNameWithoutFolder(header_->Name) : std::string(); }

 private:
  recfile::PRecordFile header_ = nullptr, lines_ = nullptr;
  std::string title_;
};

std::string DocumentRef(const std::string& title, std::string_view number) {
  return title + " : doklad [" + common::TrimText(number) + "]";
}

// Reads a document line by its whole key, number and line together, into a cleared record. On
// success n holds the record number, which RepairDocumentLinePartners needs later for its update.
bool ReadDocumentLine(recfile::TRecordFile* lines, std::string_view key, invoices::TDocumentLine& l, int32_t& n) {
  l = invoices::TDocumentLine{};
  l.CISRADKU = key;
  const bool found = recfile::ReadRecordByMainKeyRef(lines, Bytes(l), n);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// The movement lines of index 3 of the kind: (the rest of the key, record).
template <typename F>
void WalkKindLines(uint8_t kind, F&& visit) {
  // An index without keys and one that cannot be positioned both mean there is nothing to walk,
  // which is not treated as an error.
  if (recfile::KeyCount(Lines(), 3) <= 0 || !recfile::ClearKeyPosition(Lines(), 3)) {
    recfile::ResetEngineStatus();
    return;
  }
  std::string key;
  int32_t n = 0;
  while (recfile::NextKeyEntry(Lines(), key, n, 3)) {
    // The walk runs through the whole index and passes over the entries of other kinds. The kind
    // is a raw byte and not a digit: kind 2 is the character with code 2.
    if (key.empty() || uint8_t(key[0]) != kind) continue;
    // The callback gets the key without its kind byte, so characters 0 to 9 of it are the document
    // number and 10 to 11 the line number. Returning false ends the walk.
    if (!visit(key.substr(1, 12), n)) break;
  }
  recfile::ResetEngineStatus();
}

// The check and the repair share this text and differ only in mark and end. The origin's number is
// cut from the index key, because the document line that would supply it is the one not found.
void WriteMissingOrigin(const TLogLine& out, const TStockMovementLine& l, std::string_view rest, uint8_t kind,
                        const std::string& baseName, std::string_view mark, std::string_view end) {
  out(std::string("Chybí původní doklad - přímý odpis ze stavu zásob "_kam) + std::string(mark));
  out(std::string("  - řádek dokladu pohybu zásob : ["_kam) + l.CISVETY.str() + std::string("] byl vytvořen z "_kam) +
      MovementOriginText(kind) + " : [" + common::TrimText(rest.substr(0, 10)) + "],");
  out(std::string("    který nebyl v souboru : ["_kam) + baseName + "] - " + ", nalezen " + std::string(end));
  out("");
}

}  // namespace

// ---- Check of command 172 ----------------------------------------------------------

void CheckDocumentKindMovements(uint8_t kind, int32_t& count) {
  // Two passes are needed because each finds what the other cannot: the first a document that is
  // absent from the movements, the second a movement whose document line is gone. The count is
  // only added to, never reset, so a caller can sum it over several kinds.
  TKindDocuments docs(kind);
  if (!docs.Open()) {
    WriteCheckLine(docs.Title() + std::string(" - kontrola nebyla provedena: soubor dokladů neexistuje."_kam));
    return;
  }
  const std::string& title = docs.Title();
  // Offsets 3 and 4 of the accounting period hold the year. The same offsets of each document's
  // period are compared with it, so the rest of the period plays no part in the choice.
  const std::string year = shell::Naming().UcetniObdobi.substr(3, 2);
  progress::Open(std::string("1. kontrola : "_kam) + title);
  if (recfile::ClearKeyPosition(docs.Header(), 8)) {
    std::string key;
    int32_t hn = 0;
    trade::TTradeDocumentHeader h{};
    while (!progress::Interrupted() && recfile::ReadNextByKey(docs.Header(), Bytes(h), 8, hn, key)) {
      // The image is taken before DOKLAD_ZAS can change. It serves as the old state for the update
      // and shows at the end whether there is anything to write.
      const trade::TTradeDocumentHeader image = h;
      if (h.OBDOBI.view().substr(3, 2) != year || !h.SKLADOVAFA) continue;
      int32_t mn = 0;
      TStockMovementHeader m{};
      // The key of index 8 is the document number followed by the kind as a raw byte, so an
      // invoice and a delivery note with the same number stay apart.
      const std::string mkey = h.CISLOFA.str() + char(kind);
      if (recfile::FindKeyExact(Headers(), mkey, mn, 8) && recfile::ReadRecordAt(Headers(), Bytes(m), mn)) {
        // The check also writes: the number of the movement document it found is noted in the
        // trade header, which replaces an outdated link.
        h.DOKLAD_ZAS = m.DOKLAD;
        if (!(m.OBDOBI == h.OBDOBI)) {
          ++count;
          WriteCheckLine(DocumentRef(title, h.CISLOFA.view()) + std::string(" - období v zásobách :["_kam) +
                         m.OBDOBI.str() + "] v dokladu : [" + h.OBDOBI.str() + "]");
        }
        // Lines are numbered from 1 to POCRADK and each is read by its key. For document 123 the
        // number is right-aligned to ten characters and the suffix for the line follows. A number
        // without a record is passed over and does not raise the count.
        for (int i = 1; i <= h.POCRADK; ++i) {
          invoices::TDocumentLine dl{};
          int32_t dn = 0;
          dl.CISRADKU = common::MakeCodeWithSuffix(common::RightAlignNumber(common::TrimText(h.CISLOFA.view()), 10), i);
          if (!recfile::ReadRecordByMainKeyRefOrReport(docs.Lines(), Bytes(dl), dn)) {
            recfile::ResetEngineStatus();
            continue;
          }
          if (!dl.MATERIAL) continue;
          int32_t ln = 0;
          // This builds the same key that WalkKindLines takes apart: the kind byte, then the full
          // line key.
          if (!recfile::FindKeyExact(Lines(), std::string(1, char(kind)) + dl.CISRADKU.str(), ln, 3)) {
            recfile::ResetEngineStatus();
            ++count;
            WriteCheckLine(DocumentRef(title, h.CISLOFA.view()) + std::string(" - chybí "_kam) + common::IntToText2(i) +
                           std::string(". řádek dokladu v pohybu zásob."_kam));
            continue;
          }
          TStockMovementLine ml{};
          // The quantities are compared exactly, with no tolerance, so 5 in stock against 5.001 on
          // the document is a finding. A movement line that cannot be read gives no finding here.
          if (recfile::ReadRecordAt(Lines(), Bytes(ml), ln) && double(ml.MNOZS) != double(dl.FAKTMNOZ)) {
            ++count;
            WriteCheckLine(DocumentRef(title, h.CISLOFA.view()) + " - " + common::IntToText2(i) +
                           std::string(". řádek - rozdíl v množství."_kam));
          }
          recfile::ResetEngineStatus();
        }
      } else {
        recfile::ResetEngineStatus();
        // This value stands for a document with no movement at all. A later run that does find the
        // movement puts its real number in place of it.
        h.DOKLAD_ZAS = "999999";
        ++count;
        WriteCheckLine(DocumentRef(title, h.CISLOFA.view()) + std::string(" - chybí celý doklad v pohybu zásob."_kam));
      }
      // Only a changed link causes a write; differences in period, lines or quantities are
      // reported but leave the header as it is.
      if (!(h.DOKLAD_ZAS == image.DOKLAD_ZAS)) recfile::UpdateRecord(docs.Header(), Bytes(image), Bytes(h), hn);
      recfile::ResetEngineStatus();
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  progress::Open(std::string("2. kontrola : "_kam) + title);
  WalkKindLines(kind, [&](const std::string& rest, int32_t n) {
    invoices::TDocumentLine dl{};
    int32_t dn = 0;
    if (ReadDocumentLine(docs.Lines(), rest, dl, dn)) return true;
    // The count goes up before the movement line is read, so the finding still counts when the
    // details for the protocol cannot be read.
    ++count;
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(Lines(), Bytes(l), n)) {
      recfile::ResetEngineStatus();
      return true;
    }
    WriteMissingOrigin(WriteCheckLine, l, rest, kind, docs.BaseName(), "[!]", "***");
    return true;
  });
  progress::Close();
}

// One counter runs through all three kinds, and the protocol is closed with the answer to whether
// it rose above zero. A declined question returns before the protocol is opened.
void CheckMovementsAgainstDocuments() {
  const std::string title("Kontrola pohybu zásob na externí doklady"_kam);
  if (!QuestionHook(
          BoxedLineHook(title) + std::string("Program provede pro všechny faktury, dodací listy a prodejky "_kam) +
          std::string("s přímým odpisem ze stavu zásob, kontrolu na existenci adekvátních "_kam) +
          std::string("skladových dokladů za rok "_kam) + common::PeriodYearText(shell::Naming().UcetniObdobi) + "."))
    return;
  OpenCheckProtocol(title);
  int32_t count = 0;
  for (uint8_t kind = 1; kind <= 3; ++kind) CheckDocumentKindMovements(kind, count);
  CloseCheckProtocol(title, count > 0);
}

// ---- Partner data of the movement lines -----------------------------------------------

void RepairLineSupplierNumbers(const TLogLine& log) {
  // Lines() is dereferenced at once, so the caller must have the movement files open; this batch
  // does not open them itself.
  progress::Open(std::string("Oprava čísla dodavatele : "_kam) + Lines()->Description);
  ForEachLiveRecord<TStockMovementLine>(
      Lines(),
      [&](TStockMovementLine& l, int32_t n) {
        if (progress::Interrupted()) return false;
        // Lines that stem from an external document are left to RepairDocumentLinePartners, which
        // also sets TYPPARTNER to 2 for customers. Such lines must not receive a supplier number
        // here.
        if (l.TYP_EXTDOK != 0 || l.TYPPOHYBU == 2 || l.TYPPARTNER == 2) return true;
        TStockMovementHeader h{};
        // The first six characters of a movement line's key are the number of its document, which
        // is the main key of the header.
        h.DOKLAD = l.CISVETY.view().substr(0, 6);
        if (!recfile::ReadRecordByMainKey(Headers(), Bytes(h))) {
          recfile::ResetEngineStatus();
          return true;
        }
        // A header without a partner must not wipe the number on the line, and an equal number
        // needs no write.
        if (common::IsBlankOrZero(h.PARTNER.view()) || h.PARTNER == l.CISPARTNER) return true;
        const TStockMovementLine image = l;
        // Logged before the assignment, while the line still holds the old number.
        log(std::string("Oprava čísla dodavatele : "_kam) + l.CISPARTNER.str() + " => " + h.PARTNER.str());
        l.CISPARTNER = h.PARTNER;
        l.TYPPARTNER = 1;
        recfile::UpdateRecord(Lines(), Bytes(image), Bytes(l), n);
        recfile::ResetEngineStatus();
        return true;
      },
      true);
  recfile::ResetEngineStatus();
  progress::Close();
}

void RepairDocumentLinePartners(uint8_t kind, int32_t& count, const TLogLine& log) {
  // Data flows both ways here: the partner and the sale price go from the document to the movement
  // line, the purchase price from the movement line to the document.
  TKindDocuments docs(kind);
  if (!docs.Open()) return;
  progress::Open(std::string("Oprava : "_kam) + docs.Header()->Description);
  bool changed = false;
  WalkKindLines(kind, [&](const std::string& rest, int32_t n) {
    invoices::TDocumentLine dl{};
    int32_t dn = 0;
    TStockMovementLine l{};
    if (!ReadDocumentLine(docs.Lines(), rest, dl, dn)) {
      ++count;
      if (!recfile::ReadRecordAt(Lines(), Bytes(l), n)) {
        recfile::ResetEngineStatus();
        return true;
      }
      WriteMissingOrigin(log, l, rest, kind, docs.BaseName(), "!", "...");
      return true;
    }
    if (!recfile::ReadRecordAt(Lines(), Bytes(l), n)) {
      recfile::ResetEngineStatus();
      return true;
    }
    // Both images must be copied before the first assignment below, because each of the two
    // records is later updated against its own old state.
    const TStockMovementLine lineImage = l;
    const invoices::TDocumentLine docImage = dl;
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = rest.substr(0, 10);
    if (!recfile::ReadRecordByMainKey(docs.Header(), Bytes(h))) {
      recfile::ResetEngineStatus();
      return true;
    }
    dl.ICO = h.ICOODBER;
    dl.CISPARTNER = h.CISLODBE;
    // Each logged correction repeats this heading, cut to 50 characters, so that it can be matched
    // to its document line on its own.
    const std::string heading =
        (std::string(KindFiles(kind).LogTitle) + h.CISLOFA.str() + std::string("] - řádek : "_kam) + rest.substr(10, 2))
            .substr(0, 50);
    if (l.TYPPARTNER != 2) {
      l.TYPPARTNER = 2;
      changed = true;
    }
    if (!(l.ICO == h.ICOODBER)) {
      log(heading);
      log(std::string("Oprava IČ v zásobách : "_kam) + l.ICO.str() + " => " + h.ICOODBER.str());
      l.ICO = h.ICOODBER;
      changed = true;
    }
    if (!(l.CISPARTNER == h.CISLODBE)) {
      log(heading);
      log(std::string("Oprava čísla odběratele v zásobách : "_kam) + l.CISPARTNER.str() + " => " + h.CISLODBE.str());
      l.CISPARTNER = h.CISLODBE;
      changed = true;
    }
    // KCS is the amount of the whole line and the movement holds a price per unit: 300 for a
    // quantity of 4 gives 75. A zero quantity gives 0 and avoids the division.
    const double sale = common::IsZeroAmount(dl.FAKTMNOZ) ? 0.0 : double(dl.KCS) / double(dl.FAKTMNOZ);
    if (!common::AmountsEqual(l.REALIZCENA, sale)) {
      log(heading);
      log(std::string("Oprava prodejní ceny v zásobách : "_kam) + common::RealToDecimalText(l.REALIZCENA, 10, 2) +
          " => " + common::RealToDecimalText(sale, 10, 2) + std::string(", rozdíl :"_kam) +
          common::RealToDecimalText(sale - double(l.REALIZCENA), 10, 2));
      l.REALIZCENA = sale;
      changed = true;
    }
    // The logged difference is new minus old, so a purchase price going from 10.00 to 12.50 shows
    // 2.50.
    if (!common::AmountsEqual(dl.NAKUPCEN, l.CENA)) {
      log(heading);
      log(std::string("Oprava nákupní ceny v dokladu   : "_kam) + common::RealToDecimalText(dl.NAKUPCEN, 10, 2) +
          " => " + common::RealToDecimalText(l.CENA, 10, 2) + std::string(", rozdíl : "_kam) +
          common::RealToDecimalText(double(l.CENA) - double(dl.NAKUPCEN), 10, 2));
      dl.NAKUPCEN = l.CENA;
      changed = true;
    }
    if (changed) {
      recfile::UpdateRecord(Lines(), Bytes(lineImage), Bytes(l), n);
      recfile::ResetEngineStatus();
      recfile::UpdateRecord(docs.Lines(), Bytes(docImage), Bytes(dl), dn);
      recfile::ResetEngineStatus();
    }
    return true;
  });
  progress::Close();
}

void RepairSupplierNumbers(const TLogLine& log) {
  RepairLineSupplierNumbers(log);
  int32_t count = 0;
  for (uint8_t kind = 1; kind <= 3; ++kind) RepairDocumentLinePartners(kind, count, log);
}

// ---- Undelivered orders ----------------------------------------------------------

namespace {

// Seeks the first order line of the item in index 2 and adds up lines until the key no longer
// begins with the item's store and number. The results replace the item's totals in memory; the
// caller writes the record.
void SumItemUndeliveredOrders(TStockItem& item, uint8_t kind, recfile::TRecordFile* header,
                              recfile::TRecordFile* lines) {
  double quantity = 0, value = 0;
  const std::string itemKey = (item.SKLAD.str() + item.SKLPOL.str()).substr(0, 20);
  std::string key = itemKey;
  int32_t n = 0;
  recfile::ResetEngineStatus();
  recfile::ClearKeyPosition(lines, 2);
  if (recfile::SearchKeyAtLeast(lines, key, n, 2)) {
    do {
      if (key.compare(0, itemKey.size(), itemKey) != 0) break;
      invoices::TDocumentLine l{};
      // In this loop a continue jumps to the NextKeyEntry test, so a line that is skipped still
      // moves the walk forward.
      if (!recfile::ReadRecordAt(lines, Bytes(l), n)) continue;
      trade::TTradeDocumentHeader h{};
      h.CISLOFA = l.CISRADKU.view().substr(0, 10);
      if (!recfile::ReadRecordByMainKey(header, Bytes(h))) {
        recfile::ResetEngineStatus();
        continue;
      }
      // Both ends of the window belong to it: with DATUMOD 100 and CELKEMDNU 30, the days 100 to
      // 130 are taken.
      if (item.DATUMOD <= h.DENXPORT && h.DENXPORT <= item.DATUMOD + item.CELKEMDNU) {
        quantity += double(l.STORNO_MNO);
        // The value is weighted by quantity: 2 at 50 and 3 at 40 give a quantity of 5 and a value
        // of 220.
        value += double(l.STORNO_MNO) * double(l.UPRJCENA);
      }
    } while (recfile::NextKeyEntry(lines, key, n, 2));
  }
  recfile::ResetEngineStatus();
  if (kind == 0) {
    item.STORMNOZPO = quantity;
    item.STORHODNPO = value;
  } else {
    item.STORMNOZVO = quantity;
    item.STORHODNVO = value;
  }
}

}  // namespace

// Each order kind takes a full pass over the items. The items are zeroed and written even when the
// order files of that kind do not exist, so no totals from an earlier run stay behind.
void ComputeUndeliveredOrders() {
  if (!StockItemFileIsOpen()) return;
  const uint8_t codes[2][2] = {{trade::kFileObjednH, trade::kFileObjednR}, {trade::kFileObjedvH, trade::kFileObjedvR}};
  for (uint8_t kind = 0; kind < 2; ++kind) {
    recfile::PRecordFile h = nullptr, l = nullptr;
    const bool open = closing::DocumentFileExists(codes[kind][0]);
    if (open)
      trade::OpenTradeDocumentFiles(h, l, shell::GetFileName(codes[kind][0]), shell::GetFileName(codes[kind][1]));
    progress::Open(std::string(kind == 0 ? "Přijaté objednávky"_kam : "Vystavené objednávky"_kam) +
                   std::string(" - nedodáno"_kam));
    ForEachLiveRecord<TStockItem>(Items(), [&](TStockItem& item, int32_t n) {
      if (kind == 0) {
        item.STORMNOZPO = 0.0;
        item.STORHODNPO = 0.0;
      } else {
        item.STORMNOZVO = 0.0;
        item.STORHODNVO = 0.0;
      }
      if (open && h != nullptr) SumItemUndeliveredOrders(item, kind, h, l);
      recfile::WriteRecordAt(Items(), Bytes(item), n);
      recfile::ResetEngineStatus();
      return true;
    });
    progress::Close();
    if (open && h != nullptr) trade::CloseTradeDocumentFiles(h, l);
    recfile::ResetEngineStatus();
  }
}

// ---- Batch repairs of lines and country codes ---------------------------------------

void RepairMovementLineDates(const TLogLine& log) {
  // Files that were open already are left open at the end; the flag remembers who opened them.
  const bool opened = !MovementFilesOpen();
  if (opened) {
    OpenMovementLines();
    OpenMovementHeaders();
  }
  bool repaired = false;
  progress::Open("OPRAVA : Řádky dokladů pohybu zásob - DATUM POHYBU"_kam);
  recfile::ResetEngineStatus();
  ForEachLiveRecord<TStockMovementLine>(Lines(), [&](TStockMovementLine& l, int32_t n) {
    TStockMovementHeader h{};
    h.DOKLAD = l.CISVETY.view().substr(0, 6);
    if (!recfile::ReadRecordByMainKey(Headers(), Bytes(h))) {
      recfile::ResetEngineStatus();
      return true;
    }
    const TStockMovementLine image = l;
    // Each corrected field writes its own blank line and document heading, so a movement line with
    // three corrections makes three entries.
    auto entry = [&](const std::string& text) {
      log("");
      log(std::string("Doklad pohybu zásob ["_kam) + h.DOKLAD.str() + "] - provedena oprava :");
      log(text);
    };
    // The header is the authority. Five fields that the line repeats are compared one by one and
    // taken over where they differ.
    if (l.STANICE != h.STANICE) {
      l.STANICE = h.STANICE;
      entry("- stanice : " + std::to_string(h.STANICE));
    }
    if (l.TYP_EXTDOK != h.TYP_EXTDOK) {
      l.TYP_EXTDOK = h.TYP_EXTDOK;
      entry("- typ ext. dokladu : " + std::to_string(h.TYP_EXTDOK));
    }
    if (l.DATPOHYB != h.DATPOHYB) {
      l.DATPOHYB = h.DATPOHYB;
      entry("- datum pohybu : " + common::DateToText(common::LongDatePicture(), h.DATPOHYB));
    }
    if (!(l.CISDRPOH == h.CISDRPOH)) {
      l.CISDRPOH = h.CISDRPOH;
      entry("- druh pohybu : " + h.CISDRPOH.str());
    }
    if (l.TYPPOHYBU != h.TYPPOHYBU) {
      l.TYPPOHYBU = h.TYPPOHYBU;
      entry("- typ pohybu : " + std::to_string(h.TYPPOHYBU));
    }
    // Comparing the whole record decides about the write, so a line that already agrees with its
    // header is not touched.
    if (!recfile::RecordImagesEqual(Bytes(image), Bytes(l), sizeof l)) {
      recfile::UpdateRecord(Lines(), Bytes(image), Bytes(l), n);
      recfile::ResetEngineStatus();
      repaired = true;
      log("");
    }
    return true;
  });
  if (!repaired) log("=== Řádky pohybu zásob jsou OK, bez oprav ==="_kam);
  progress::Close();
  if (opened) {
    CloseMovementHeaders();
    CloseMovementLines();
  }
}

void WriteItemErrorToLog(const TLogLine& log, const TStockItem& item, std::string_view text) {
  log("");
  // The cut to 92 characters covers the prefix and the message together.
  log((std::string("[!] Chyba : "_kam) + std::string(text)).substr(0, 12 + 80));
  log(std::string("Sklad : "_kam) + item.SKLAD.str() + ", " + std::string("Skladová položka ["_kam) +
      item.SKLPOL.str() + "]" + " " + item.NAZEVPOL.str());
}

void RepairStockItemCountryCodes(const TLogLine& log) {
  std::string home = common::TrimText(shell::GlobalText("FGlobal", "KodZemePuvodu_2"));
  // The letters from the settings decide which items are looked at, so an empty setting needs a
  // fallback.
  if (home.empty()) home = "CZ";
  progress::Open("Skladové položky - oprava kódu země"_kam);
  ForEachLiveRecord<TStockItem>(
      Items(),
      [&](TStockItem& item, int32_t n) {
        // Only items that have a numeric code and still carry the home country's letters are
        // looked at; other letters are kept even if they disagree with the number. An item whose
        // number really is the home country's gets the same letters again and is not written.
        if (common::IsBlankOrZero(item.KOD_ZEME.view()) || item.KOD_ZEME_P.view() != home) return true;
        std::string letters = partners::GetCountryCodeByNumber(item.KOD_ZEME.view());
        // The field takes two characters, so a shorter answer is padded. An empty answer becomes
        // two blanks, which the test below treats as an unknown country.
        letters.resize(2, ' ');
        if (common::TrimText(letters).empty()) {
          WriteItemErrorToLog(
              log, item,
              std::string(" Kód země ["_kam) + item.KOD_ZEME.str() + std::string("] není v číselníku zemí ..."_kam));
          return true;
        }
        const TStockItem image = item;
        item.KOD_ZEME_P = letters;
        if (!recfile::RecordImagesEqual(Bytes(image), Bytes(item), sizeof item))
          recfile::UpdateRecord(Items(), Bytes(image), Bytes(item), n);
        recfile::ResetEngineStatus();
        return true;
      },
      true);
  progress::Close();
}

}  // namespace orb::stock
