/*
 * Keeps the asset cards in step with the documents that move them. A new document is booked on its
 * source card, then on a target card that is found or created. A corrected one puts the card back
 * to the old state stored in the document, applies it again and replays the card's later
 * documents. The card counts its documents and stamps the count into them, which gives the order
 * of the replay. Cards, movements and kinds are shared tables with one current record, so the
 * right kind must be loaded before a document is applied. Interactive saving runs all this inside
 * one save unit.
 */
#include "smallassets/core/small_asset_movements.h"

#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "common/virtual_arrays.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_posting_rules.h"

namespace orb::smallassets {

namespace {

constexpr int kWorkArrayHaltCode = 8;

auto& Cards() { return SmallAssetCards(); }
recfile::TRecordFile* CardFile() { return SmallAssetCards().File; }
recfile::TRecordFile* MovementFile() { return SmallAssetMovements().File; }
// The kind loaded last. Full and everything built on it answer for this record, whatever document
// is in hand.
const TSmallAssetMovementKind& Kind() { return SmallAssetMovementKinds().Record; }
// The record layer works on raw bytes, so the record types must keep their fixed layout.
uint8_t* Bytes(TSmallAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
uint8_t* Bytes(TSmallAssetMovement& m) { return reinterpret_cast<uint8_t*>(&m); }

int16_t CurrentPeriodNumber() { return common::PeriodNumber(shell::Naming().UcetniObdobi); }

// A field the kind leaves to the document (full access).
bool Full(int flag) { return KindAccessFlag(Kind(), flag) == faFull; }

std::string Inventory8(std::string_view inventory) {
  // Inventory numbers fill exactly eight places in the keys: "123" gets five blanks behind it, a
  // longer text is cut. Without the padding a comparison with a key would fail.
  std::string k(inventory.substr(0, std::min<size_t>(inventory.size(), 8)));
  k.resize(8, ' ');
  return k;
}

// Compares the stored bytes with no tolerance, so amounts that differ in the last bit count as
// different.
bool SameReal(const TReal48& a, const TReal48& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads the card of internal number `internal` by index 10.
bool ReadCardByInternal(int32_t internal, TSmallAssetCard& card, int32_t& number) {
  // Internal number 0 stands for no card, as in a document that was never applied.
  if (internal == 0) return false;
  if (!recfile::FindKeyExact(CardFile(), recfile::LongKey(internal), number, 10) ||
      !recfile::ReadRecordAt(CardFile(), Bytes(card), number)) {
    // A miss is an ordinary answer here, so its status is cleared and does not reach later calls
    // of the engine.
    recfile::ResetEngineStatus();
    return false;
  }
  return true;
}

// Walks the cards of an inventory number in key-1 order; the first one the
// test accepts is read.
template <class Test>
bool WalkInventory(std::string_view inventory, TSmallAssetCard& card, int32_t& number, Test test) {
  const std::string inv = Inventory8(inventory);
  std::string key = inv;
  int32_t n = 0;
  bool found = recfile::SearchKeyAtLeast(CardFile(), key, n, 1);
  // Cards of one inventory number lie together in index 1, so the first different key ends the
  // walk. The number is set only on a hit, while the card may hold a rejected one after a miss.
  for (; found && key == inv; found = recfile::NextKeyEntry(CardFile(), key, n, 1)) {
    // An unreadable card is passed over and the walk goes on.
    if (!recfile::ReadRecordAt(CardFile(), Bytes(card), n)) continue;
    if (test(card)) {
      number = n;
      recfile::ResetEngineStatus();
      return true;
    }
  }
  recfile::ResetEngineStatus();
  return false;
}

// The card found into the card buffer and its image, the file on it.
bool TakeCard(const TSmallAssetCard& card, int32_t number) {
  Cards().Record = card;
  // The image stays as read from the file. Callers change a copy and give this image to
  // RewriteCard as the state before the change.
  Cards().Saved = card;
  CardFile()->CurrentRecord = number;
  return true;
}

bool RewriteCard(const TSmallAssetCard& asRead, const TSmallAssetCard& card, int32_t number) {
  return recfile::UpdateRecord(CardFile(), reinterpret_cast<const uint8_t*>(&asRead),
                               reinterpret_cast<const uint8_t*>(&card), number);
}

// A new card from the document's new state, added with its keys; found
// again into the buffer.
bool CreateTargetCard(const TSmallAssetMovement& m, int32_t internal) {
  // Works in the shared card buffer and overwrites it. Quantity, prices and dates are not copied,
  // because the caller applies the document next and would otherwise count the amounts twice.
  NewSmallAssetCardDefaults();
  TSmallAssetCard& c = Cards().Record;
  c.DMDRUH = m.DMDRUH;
  c.DMINVCIS = m.DMINVCIS;
  c.DMNAZEV = m.DMNAZEV;
  c.DMSKLPOL = m.DMSKLPOL;
  c.DMUMISTEN1 = m.DMUMISTEN1;
  c.DMUMISTEN2 = m.DMUMISTEN2;
  c.DMUMISTEN3 = m.DMUMISTEN3;
  c.DMODPMISTO = m.DMODPOSOBA.view();
  c.DMSTREDISK = m.DMSTREDISK;
  // A number the document already names is used again, so its link stays valid; 0 draws the next
  // one after the last in index 10.
  c.DMINTCIS = internal != 0 ? internal : common::NextNumberAfterLastKey(CardFile(), 10);
  NormaliseSmallAssetCard(c);
  // Kept apart because c refers to the shared buffer.
  const int32_t made = c.DMINTCIS;
  if (!recfile::AddRecordWithKeys(CardFile(), Bytes(c))) return false;
  TSmallAssetCard read{};
  int32_t number = 0;
  // Reading the card back gives its record number and its image as stored, both needed for the
  // rewrite that follows.
  if (!ReadCardByInternal(made, read, number)) return false;
  return TakeCard(read, number);
}

// Stores what RestoreCardFromMovement needs to undo the document. The old name is kept for
// LocateSourceCard to compare and is not put back on the card.
void TakeOldStateFromCard(TSmallAssetMovement& m, const TSmallAssetCard& c) {
  m.DMSDRUH = c.DMDRUH;
  m.DMSINVCIS = c.DMINVCIS;
  m.DMSUMISTEN1 = c.DMUMISTEN1;
  m.DMSUMISTEN2 = c.DMUMISTEN2;
  m.DMSUMISTEN3 = c.DMUMISTEN3;
  m.DMSODPOSOB = c.DMODPMISTO.view();
  m.DMSSTREDIS = c.DMSTREDISK;
  m.DMSSKLPOL = c.DMSKLPOL;
  m.DMSMNOZSTV = c.DMMNOZSTVI;
  m.DMSJEDNCEN = c.DMJEDNCENA;
  m.DMSCELKCEN = c.DMCELKCENA;
  m.OldName = c.DMNAZEV;
}

}  // namespace

TSmallAssetTable<TSmallAssetMovement>& SmallAssetMovements() {
  static TSmallAssetTable<TSmallAssetMovement> t;
  return t;
}
TSmallAssetMovementWork& SmallAssetMovementWork() {
  static TSmallAssetMovementWork w;
  return w;
}

TSmallAssetMovementProcs& SmallAssetMovementProcs() {
  static TSmallAssetMovementProcs p;
  return p;
}

// Until a handler is installed, a missing rule has no effect beyond the failed check.
THook<void(std::string_view, std::string_view)> MissingSmallAssetRuleHook([](std::string_view, std::string_view) {});

// ---- The file --------------------------------------------------------------------------

void SetupSmallAssetMovementFile(recfile::PRecordFile& file) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Doklady pohybu drobného majetku"_kam);
  file->Name = SmallAssetMovementFileName();
  file->CurrentKey = 1;
  file->IndexCount = kSmallAssetMovementKeyCount;
  file->RecordLength = kSmallAssetMovementLength;
  file->KeyBuilder = BuildSmallAssetMovementKey;
  file->DescribeKeys = DescribeSmallAssetMovementKeys;
  file->CanDelete = CheckSmallAssetMovementDelete;
  file->ConvertRecord = ConvertSmallAssetMovement;
  // The procedures are copied into the file at setup, so one changed later takes effect only when
  // the file is opened again.
  const TSmallAssetMovementProcs& p = SmallAssetMovementProcs();
  file->ListPageHeader = p.printHeader;
  file->ListPrintRecord = p.printLine;
  file->AfterMark = p.mark;
  file->AccessArea = kSmallAssetMovementAccess;
  file->KeepPlace = 1;
}

bool OpenSmallAssetMovements() {
  // A second opening leaves the buffers and the work state untouched; only a real opening clears
  // them.
  if (SmallAssetMovements().IsOpen()) return true;
  SmallAssetMovementWork() = TSmallAssetMovementWork{};
  OpenSmallAssetTable(SmallAssetMovements(), SetupSmallAssetMovementFile);
  return true;
}

void CloseSmallAssetMovements() {
  DisposeSmallAssetTable(SmallAssetMovements());
  SmallAssetMovementWork() = TSmallAssetMovementWork{};
}

int FirstSmallAssetMovementPeriod() {
  const bool wasOpen = SmallAssetMovements().IsOpen();
  OpenSmallAssetMovements();
  recfile::TRecordFile* file = MovementFile();
  std::string key;
  int32_t number = 0;
  int result = 0;
  // An empty key finds the first entry of index 2. The result stays 0 when the file has no entry
  // or the record cannot be read.
  if (recfile::SearchKeyAtLeast(file, key, number, 2)) {
    TSmallAssetMovement m{};
    if (recfile::ReadRecordAt(file, Bytes(m), number)) result = common::PeriodNumber(m.POOBDOBI.view());
  }
  recfile::ResetEngineStatus();
  // Closed afterwards, also when the caller had it open: the caller's
  // buffers are kept.
  const TSmallAssetMovement keep = SmallAssetMovements().Record, keepSaved = SmallAssetMovements().Saved;
  CloseSmallAssetMovements();
  if (wasOpen) {
    OpenSmallAssetMovements();
    SmallAssetMovements().Record = keep;
    SmallAssetMovements().Saved = keepSaved;
  }
  return result;
}

bool CanCancelSmallAssetMovement(const TSmallAssetMovement& m, uint8_t& reason) {
  // The period is tested first: a closed document of another period gives reason 1, not 2. Reason
  // 0 means it may be cancelled.
  if (m.POOBDOBI.view() != std::string_view(shell::Naming().UcetniObdobi)) reason = 1;
  else if (m.PODATUZA != 0) reason = 2;
  else reason = 0;
  return reason == 0;
}

bool CheckSmallAssetMovementDelete(const uint8_t* record) {
  const auto& m = *reinterpret_cast<const TSmallAssetMovement*>(record);
  uint8_t reason = 0;
  if (!CanCancelSmallAssetMovement(m, reason)) {
    WarningHook(BoxedLineHook("Rušení"_kam) + std::string(reason == 1 ? "Nelze zrušit. Doklad je z jiného období."_kam
                                                                      : "Nelze zrušit. Doklad je uzavřen."_kam));
    return false;
  }
  // Without the document the period's update no longer fits the data, so its flag is withdrawn.
  if (SmallAssetUpdateFlagExists()) DeleteSmallAssetUpdateFlag();
  return true;
}

bool ZeroSmallAssetMovement(recfile::TRecordFile* file, uint8_t* record) {
  // The record is changed in place, so the state before must be copied first for the update.
  TSmallAssetMovement asRead{};
  std::memcpy(&asRead, record, sizeof asRead);
  auto& m = *reinterpret_cast<TSmallAssetMovement*>(record);
  // With both links at 0 the cards are looked up by inventory number again.
  m.TargetCard = 0;
  m.SourceCard = 0;
  recfile::UpdateRecord(file, Bytes(asRead), record, file->CurrentRecord);
  return true;  // the pass goes on; only Esc in the progress stops it
}

// ---- Documents from cards ---------------------------------------------------------------------

void NewSmallAssetMovementDefaults(TSmallAssetMovement& m) {
  m = TSmallAssetMovement{};
  m.Version = kSmallAssetMovementVersion;
  m.POOBDOBI = shell::Naming().UcetniObdobi;
  // Needs the movement file open, since the next free number is taken from it.
  m.PODOKLAD = NextFreeCode(MovementFile(), 6);
  const common::TDayNumber today = common::WorkingDate();
  // The working date serves as document, entry and change date, while the disposal date stays 0.
  m.PODATUMPO = today;
  m.DMDZARAZEN = today;
  m.DMDZMENY = today;
  m.POFAKTURA = "0";
  m.DMDRUH = " 1";
  m.DMODPOSOBA = "0";
  m.DMUMISTEN1 = "0";
  m.DMUMISTEN2 = "0";
  m.DMUMISTEN3 = "0";
  m.DMSTREDISK = "0";
  m.DMSKLPOL = "0";
  NormaliseSmallAssetMovement(m);
}

void FillMovementFromCard(const TSmallAssetCard& c, TSmallAssetMovement& m) {
  m.Version = kSmallAssetMovementVersion;
  m.DMDRUH = c.DMDRUH;
  m.DMINVCIS = c.DMINVCIS;
  m.DMNAZEV = c.DMNAZEV;
  m.DMSKLPOL = c.DMSKLPOL;
  m.DMUMISTEN1 = c.DMUMISTEN1;
  m.DMUMISTEN2 = c.DMUMISTEN2;
  m.DMUMISTEN3 = c.DMUMISTEN3;
  m.DMODPOSOBA = c.DMODPMISTO.view();
  m.DMSTREDISK = c.DMSTREDISK;
  m.DMDZARAZEN = c.DMDZARAZEN;
  m.DMDZMENY = c.DMDZMENY;
  m.DMDVYRAZEN = c.DMDVYRAZEN;
  m.DMMNOZSTVI = c.DMMNOZSTVI;
  m.DMJEDNCENA = c.DMJEDNCENA;
  m.DMCELKCENA = c.DMCELKCENA;
  // New and old state start out equal; whatever is edited afterwards is the change the document
  // makes.
  TakeOldStateFromCard(m, c);
  // Both take the card's present count. Stamping later overwrites DMPORADIAK, while DMSPORADIA
  // keeps the count from before the document.
  m.DMPORADIAK = c.DMPOCETDOK;
  m.DMSPORADIA = c.DMPOCETDOK;
  m.SourceCard = c.DMINTCIS;
}

void TakeKindFieldsFromCard(TSmallAssetMovement& m, const TSmallAssetCard& c) {
  // Must come first, since every Full below reads the loaded kind.
  LoadSmallAssetMovementKind(m.PODDRPO.view());
  m.PODOKLAD = NextFreeCode(MovementFile(), 6);
  m.DMINVCIS = c.DMINVCIS;
  // A field with full access keeps the value entered in the document, any other is taken from the
  // card. For codes and dates ApplyMovementToCard asks the same flag numbers, so change both
  // places together.
  if (!Full(8)) m.DMDRUH = c.DMDRUH;
  if (!Full(10)) m.DMNAZEV = c.DMNAZEV;
  if (!Full(11)) m.DMSKLPOL = c.DMSKLPOL;
  if (!Full(12)) m.DMUMISTEN1 = c.DMUMISTEN1;
  if (!Full(13)) m.DMUMISTEN2 = c.DMUMISTEN2;
  if (!Full(14)) m.DMUMISTEN3 = c.DMUMISTEN3;
  if (!Full(16)) m.DMODPOSOBA = c.DMODPMISTO.view();
  if (!Full(15)) m.DMSTREDISK = c.DMSTREDISK;
  if (!Full(21)) m.DMDZARAZEN = c.DMDZARAZEN;
  if (!Full(22)) m.DMDZMENY = c.DMDZMENY;
  if (!Full(23)) m.DMDVYRAZEN = c.DMDVYRAZEN;
  if (!Full(18)) m.DMMNOZSTVI = c.DMMNOZSTVI;
  if (!Full(20)) m.DMCELKCENA = c.DMCELKCENA;
  if (!Full(19)) m.DMJEDNCENA = c.DMJEDNCENA;
  TakeOldStateFromCard(m, c);
  m.SourceCard = c.DMINTCIS;
}

// ---- Finding the cards -------------------------------------------------------------------------

namespace {

// The card the document's new state finds: by its internal number when the
// inventory number (and, but for a unit-price change, the unit price) still
// agree, else the first card of the inventory number that matches it.
bool LocateTargetCard(const TSmallAssetMovement& m, TSmallAssetCard& c, int32_t& number) {
  if (!Cards().IsOpen()) return false;
  // The link alone is not enough, because the card may carry another inventory number or price by
  // now. A unit-price change is let through without the price test, since its price differs from
  // the card's until it is applied.
  if (ReadCardByInternal(m.TargetCard, c, number) && c.DMINVCIS.view() == m.DMINVCIS.view() &&
      (m.POTYPPOHYB == smUnitPriceChange || SameReal(c.DMJEDNCENA, m.DMJEDNCENA)))
    return true;
  return WalkInventory(m.DMINVCIS.view(), c, number,
                       [&m](const TSmallAssetCard& k) { return MovementMatchesCard(k, m); });
}

// The card the document's old state names, the same way.
bool LocateSourceCard(const TSmallAssetMovement& m, TSmallAssetCard& c, int32_t& number) {
  if (!Cards().IsOpen()) return false;
  // Compares with the old state of the document. The price goes through RealsEqual here and not
  // through the byte comparison used for the target.
  if (ReadCardByInternal(m.SourceCard, c, number) && c.DMINVCIS.view() == m.DMSINVCIS.view() &&
      (m.POTYPPOHYB == smUnitPriceChange || common::RealsEqual(c.DMJEDNCENA, m.DMSJEDNCEN)))
    return true;
  // The old name of a document is the card's name when it was entered; a
  // document without one is compared by its own name.
  const std::string_view name = common::TrimText(m.OldName.view()).empty() ? m.DMNAZEV.view() : m.OldName.view();
  // Quantity and price are left out of the test, so a card is still recognised after other
  // documents have changed its amounts.
  auto test = [&m, name](const TSmallAssetCard& k) {
    return k.DMDRUH.view() == m.DMSDRUH.view() && k.DMNAZEV.view() == name &&
           k.DMUMISTEN1.view() == m.DMSUMISTEN1.view() && k.DMUMISTEN2.view() == m.DMSUMISTEN2.view() &&
           k.DMUMISTEN3.view() == m.DMSUMISTEN3.view() && k.DMODPMISTO.view() == m.DMSODPOSOB.view() &&
           k.DMSKLPOL.view() == m.DMSSKLPOL.view() && k.DMSTREDISK.view() == m.DMSSTREDIS.view();
  };
  return WalkInventory(m.DMSINVCIS.view(), c, number, test);
}

}  // namespace

// On success the card buffer, its image and the file's current record all move to the card found.
// On failure they stay as they were, because the search reads into a local card.
bool FindTargetCard(const TSmallAssetMovement& m) {
  TSmallAssetCard c{};
  int32_t number = 0;
  return LocateTargetCard(m, c, number) && TakeCard(c, number);
}

bool FindSourceCard(const TSmallAssetMovement& m) {
  TSmallAssetCard c{};
  int32_t number = 0;
  return LocateSourceCard(m, c, number) && TakeCard(c, number);
}

void InstallSmallAssetMovementConversion() {
  // The card buffers are left alone: the conversion runs while the file
  // opens, under whatever the caller holds in them.
  SmallAssetMovementConversionContext().targetCard = [](const TSmallAssetMovement& m, std::string& name) {
    TSmallAssetCard c{};
    int32_t number = 0;
    // Returning 0 reports that no card was found, and the name is then left alone.
    if (!LocateTargetCard(m, c, number)) return int32_t(0);
    name = c.DMNAZEV.str();
    return c.DMINTCIS;
  };
  SmallAssetMovementConversionContext().sourceCard = [](const TSmallAssetMovement& m) {
    TSmallAssetCard c{};
    int32_t number = 0;
    return LocateSourceCard(m, c, number) ? c.DMINTCIS : int32_t(0);
  };
}

// ---- Changing a card -------------------------------------------------------------------------------

void ApplyMovementToCard(TSmallAssetCard& c, TSmallAssetMovement& m) {
  // Relies on the document's kind being loaded. The document can change too: one that empties the
  // card takes over its remaining value.
  const uint8_t type = m.POTYPPOHYB;
  // The range test depends on the order of the type constants. Types outside it, and smGenerated,
  // skip the fields and amounts and only reach the steps after this block.
  if (type >= smReceipt && type <= smTransfer && type != smGenerated) {
    // Inventory number and name are written whatever the kind's access says.
    c.DMINVCIS = m.DMINVCIS;
    c.DMNAZEV = m.DMNAZEV;
    if (Full(8)) c.DMDRUH = m.DMDRUH;
    if (Full(11)) c.DMSKLPOL = m.DMSKLPOL;
    if (Full(12)) c.DMUMISTEN1 = m.DMUMISTEN1;
    if (Full(13)) c.DMUMISTEN2 = m.DMUMISTEN2;
    if (Full(14)) c.DMUMISTEN3 = m.DMUMISTEN3;
    if (Full(16)) c.DMODPMISTO = m.DMODPOSOBA.view();
    if (Full(15)) c.DMSTREDISK = m.DMSTREDISK;
    if (Full(21)) c.DMDZARAZEN = m.DMDZARAZEN;
    if (Full(22)) c.DMDZMENY = m.DMDZMENY;
    if (Full(23)) c.DMDVYRAZEN = m.DMDVYRAZEN;
    switch (type) {
      case smIssue:
      case smCancelledReceipt: {
        // With 10 pieces worth 1000.00 on the card, an issue of 4 worth 400.00 leaves 6 pieces
        // worth 600.00 at 100.00 each.
        const double q = double(c.DMMNOZSTVI) - double(m.DMMNOZSTVI);
        c.DMMNOZSTVI = q;
        if (common::IsZeroRealAlt(q)) {
          // When nothing is left, the document takes the card's whole value. A card worth 1000.01
          // emptied by a document of 1000.00 thus keeps no stray 0.01, and the document shows
          // 1000.01.
          m.DMCELKCENA = c.DMCELKCENA;
          c.DMCELKCENA = 0.0;
        } else {
          const double total = double(c.DMCELKCENA) - double(m.DMCELKCENA);
          c.DMCELKCENA = total;
          c.DMJEDNCENA = total / q;
        }
        break;
      }
      case smUnitPriceChange:
        // The document's amounts replace those of the card; nothing is added.
        c.DMMNOZSTVI = m.DMMNOZSTVI;
        c.DMJEDNCENA = m.DMJEDNCENA;
        c.DMCELKCENA = m.DMCELKCENA;
        break;
      default: {
        // The unit price becomes the average: 6 pieces worth 600.00 plus 4 worth 500.00 give 10
        // worth 1100.00 at 110.00 each. A sum of zero skips the division and leaves total and
        // price alone.
        const double q = double(c.DMMNOZSTVI) + double(m.DMMNOZSTVI);
        c.DMMNOZSTVI = q;
        if (!common::IsZeroRealAlt(q)) {
          const double total = double(c.DMCELKCENA) + double(m.DMCELKCENA);
          c.DMCELKCENA = total;
          c.DMJEDNCENA = total / q;
        }
        break;
      }
    }
  }
  switch (type) {
    case smReceipt:
    case smChange:
    case smTransfer:
      // These types start the card's span anew in the current period with an open end. A cancelled
      // issue only opens the end again and keeps the start.
      c.DMOBDOBIOD = CurrentPeriodNumber();
      c.DMOBDOBIDO = kSmallAssetHeldPeriod;
      break;
    case smCancelledIssue: c.DMOBDOBIDO = kSmallAssetHeldPeriod; break;
    case smIssue:
    case smCancelledReceipt: c.DMOBDOBIDO = CurrentPeriodNumber(); break;
    default: break;
  }
  c.DMPOSLPOHY = m.PODDRPO;
  c.DMPOSLDOKL = m.PODOKLAD;
  c.DMFAKTURA = m.POFAKTURA;
  // Worked out from the quantity for every type, so it follows the card in both directions.
  c.Disposed = double(c.DMMNOZSTVI) == 0.0 ? 1 : 0;
}

void StampAndApplyMovement(TSmallAssetCard& c, TSmallAssetMovement& m) {
  // Raised before it is stored: a card with 3 documents gives this one order 4. The card must be
  // the one the document is to point to.
  ++c.DMPOCETDOK;
  m.DMPORADIAK = c.DMPOCETDOK;
  m.TargetCard = c.DMINTCIS;
  ApplyMovementToCard(c, m);
}

void ReleaseSourceCard(TSmallAssetCard& c, TSmallAssetMovement& m) {
  // The source counts the document as well. If it is also the target, a count of 3 becomes 4 here
  // and 5 in StampAndApplyMovement, and the document ends with order 5.
  ++c.DMPOCETDOK;
  m.DMPORADIAK = c.DMPOCETDOK;
  m.SourceCard = c.DMINTCIS;
  // Only a change or transfer takes quantity off here. Other types just raise the count and note
  // the last document, since ApplyMovementToCard books their amounts.
  if (m.POTYPPOHYB == smChange || m.POTYPPOHYB == smTransfer) {
    const double q = double(c.DMMNOZSTVI) - double(m.DMMNOZSTVI);
    c.DMMNOZSTVI = q;
    if (common::IsZeroRealAlt(q)) {
      // As with a full issue, the remaining value goes to the document, so the target card
      // receives it all.
      m.DMCELKCENA = c.DMCELKCENA;
      c.DMCELKCENA = 0.0;
      c.DMOBDOBIDO = CurrentPeriodNumber();
    } else {
      const double total = double(c.DMCELKCENA) - double(m.DMCELKCENA);
      c.DMCELKCENA = total;
      c.DMJEDNCENA = total / q;
    }
  }
  c.DMPOSLPOHY = m.PODDRPO;
  c.DMPOSLDOKL = m.PODOKLAD;
}

void RestoreCardFromMovement(TSmallAssetCard& c, const TSmallAssetMovement& m) {
  c.DMMNOZSTVI = m.DMSMNOZSTV;
  c.DMJEDNCENA = m.DMSJEDNCEN;
  c.DMCELKCENA = m.DMSCELKCEN;
  // The count goes back too, so the next stamp continues from the state before the document: a
  // stored 3 gives order 4.
  c.DMPOCETDOK = m.DMSPORADIA;
  c.DMDRUH = m.DMSDRUH;
  c.DMINVCIS = m.DMSINVCIS;
  c.DMUMISTEN1 = m.DMSUMISTEN1;
  c.DMUMISTEN2 = m.DMSUMISTEN2;
  c.DMUMISTEN3 = m.DMSUMISTEN3;
  c.DMODPMISTO = m.DMSODPOSOB.view();
  c.DMSTREDISK = m.DMSSTREDIS;
  c.DMSKLPOL = m.DMSSKLPOL;
}

// ---- Re-applying later documents ------------------------------------------------------------------

bool ReapplyLaterMovements(TSmallAssetCard& card, int32_t afterOrder, int32_t own, bool expected) {
  recfile::TRecordFile* file = MovementFile();
  // The walk below moves the file's key and position, which the later storing of the document and
  // the list still need.
  const std::string savedKey = file->CurrentKeyText;
  const int32_t savedRecord = file->CurrentRecord;
  const uint16_t savedIndex = file->CurrentKey;
  auto restore = [&] {
    file->CurrentKeyText = savedKey;
    file->CurrentRecord = savedRecord;
    file->CurrentKey = savedIndex;
  };
  // The card's documents stand in index 4 under its inventory number and
  // internal number, in the order they were applied. A card's orders have
  // gaps (a document whose source and target card coincide counts twice)
  // and the stored version of the corrected document may stand after the
  // new order, so the later documents are those stored after the corrected
  // document's stored order, the document itself left out.
  const std::string prefix = Inventory8(card.DMINVCIS.view()) + recfile::LongKey(card.DMINTCIS);
  // The search starts one past the given order: after order 4, the first key looked for carries 5.
  std::string key = prefix + recfile::LongKey(afterOrder + 1);
  int32_t n = 0;
  bool found = recfile::SearchKeyAtLeast(file, key, n, 4);
  const std::string workName = shell::GetTempFolder() + "VARRAY.TMP";
  common::TVArray* rows = nullptr;
  int32_t count = 0;
  bool tooMany = false;
  for (; found && key.compare(0, prefix.size(), prefix) == 0; found = recfile::NextKeyEntry(file, key, n, 4)) {
    if (n == own) continue;
    // Tested before adding, so exactly the permitted number of documents still passes and the next
    // one stops the walk.
    if (count == kMaxSmallAssetCardMovements) {
      tooMany = true;
      break;
    }
    // Created with the first document found, so a card without later documents makes no temporary
    // file.
    if (rows == nullptr) {
      // The work array in the temporary folder; one that cannot be created
      // ends the program with run-time error 8.
      platform::TFileHandle probe = platform::InvalidFileHandle;
      if (platform::CreateFile(workName, probe) != platform::deNone) Halt(kWorkArrayHaltCode);
      platform::CloseFile(probe);
      common::VArrayCreate(rows, uint16_t(kMaxSmallAssetCardMovements), 1, 4, workName, 65536);
    }
    // Only record numbers are collected here. The order is part of the index 4 key, so rewriting
    // documents during the walk would move entries under it.
    common::VArrayPut(rows, uint16_t(count), 0, &n);
    ++count;
  }
  recfile::ResetEngineStatus();
  bool ok = true;
  if (tooMany) {
    // A cut list would leave the card wrong: nothing is applied.
    WarningHook(BoxedLineHook("Akci nelze provést !"_kam) + std::string("Karta inv.číslo ["_kam) +
                common::TrimText(card.DMINVCIS.view()) + std::string("] má příliš mnoho dokladů pohybu."_kam));
    ok = false;
  } else if (count == 0 && expected) {
    // The caller saw from the card's count that later documents exist. Finding none means count
    // and index disagree, and the correction is refused.
    ok = false;
  }
  // The documents are applied to a copy of the card first and rewritten
  // only when every one was read, so a failure leaves nothing half done.
  struct TPending {
    int32_t number;
    TSmallAssetMovement asRead, applied;
  };
  std::vector<TPending> pending;
  TSmallAssetCard work = card;
  // Each replayed document loads its own kind into the shared record, so the caller's kind is kept
  // and put back after the loop.
  const TSmallAssetMovementKind keptKind = SmallAssetMovementKinds().Record;
  for (int32_t i = 0; ok && i < count; ++i) {
    TPending p{};
    common::VArrayGet(rows, uint16_t(i), 0, &p.number);
    if (!recfile::ReadRecordAt(file, Bytes(p.asRead), p.number)) {
      recfile::ResetEngineStatus();
      continue;  // a document that cannot be read is skipped
    }
    p.applied = p.asRead;
    // Must precede the stamping, because the access flags of this document's kind decide which
    // card fields it writes.
    LoadSmallAssetMovementKind(p.applied.PODDRPO.view());
    // Each document acts on the card as the one before left it and gets a new order on the way.
    StampAndApplyMovement(work, p.applied);
    pending.push_back(p);
  }
  SmallAssetMovementKinds().Record = keptKind;
  if (rows != nullptr) common::VArrayDispose(rows, true);
  for (TPending& p : pending) {
    if (!ok) break;
    if (!recfile::UpdateRecord(file, Bytes(p.asRead), Bytes(p.applied), p.number)) ok = false;
  }
  restore();
  // The caller's card changes only on success.
  if (ok) card = work;
  return ok;
}

// ---- New and corrected documents --------------------------------------------------------------------

bool ApplyNewMovement(TSmallAssetMovement& m) {
  if (CardFile() == nullptr) return false;
  const uint8_t type = m.POTYPPOHYB;
  // The source is released and written before the target is looked up. When both are the same
  // card, the target is then read with that change in it.
  if (FindSourceCard(m)) {
    const TSmallAssetCard asRead = Cards().Saved;
    TSmallAssetCard c = asRead;
    ReleaseSourceCard(c, m);
    if (!RewriteCard(asRead, c, CardFile()->CurrentRecord)) return false;
  } else if (type == smChange || type == smUnitPriceChange || type == smTransfer) {
    WarningHook(std::string("Chyba aktualizace. Nemohu najít původní kartu. Doklad č."_kam) +
                common::TrimText(m.PODOKLAD.view()));
  }
  // Finding and creating both leave the card in the buffers with the file on it, so the steps
  // below need not tell them apart.
  if (!FindTargetCard(m) && !CreateTargetCard(m, m.TargetCard)) return false;
  const TSmallAssetCard asRead = Cards().Saved;
  TSmallAssetCard c = asRead;
  StampAndApplyMovement(c, m);
  if (!RewriteCard(asRead, c, CardFile()->CurrentRecord)) return false;
  Cards().Record = c;
  Cards().Saved = c;
  return true;
}

bool ApplyCorrectedMovement(TSmallAssetMovement& m, const TSmallAssetMovement& stored, int32_t number) {
  if (CardFile() == nullptr) return false;
  // Here m is the edited document, stored its image before the edit and number its record in the
  // movement file.
  if (!FindTargetCard(m)) {
    if (FindSourceCard(m)) {
      // The corrected document no longer names its card. The card is made
      // anew from the document only when nothing but this document ever
      // reached it; a card that carries other documents is kept, and the
      // correction is refused, since deleting it would lose their state.
      TSmallAssetCard gone = Cards().Saved;
      // A card with count 1, made by a document of order 1 with old count 0, passes. A count of 2
      // means another document has reached it, and the correction is refused.
      if (gone.DMPOCETDOK != stored.DMPORADIAK || stored.DMSPORADIA != 0) {
        WarningHook(BoxedLineHook("Akci nelze provést !"_kam) + std::string("Doklad č."_kam) +
                    common::TrimText(m.PODOKLAD.view()) + std::string(" mění kartu inv.číslo ["_kam) +
                    common::TrimText(gone.DMINVCIS.view()) +
                    std::string("], která nese i další doklady. Kartu změňte novým dokladem pohybu."_kam));
        return false;
      }
      recfile::DeleteRecordWithKeys(CardFile(), Bytes(gone), CardFile()->CurrentRecord);
      recfile::ResetEngineStatus();
    }
    if (!CreateTargetCard(m, 0)) return false;
    const TSmallAssetCard& made = Cards().Record;
    // The new card's codes become the old state as well, so the restore below does not bring back
    // the codes of the deleted card. The old amounts stay as they are.
    m.DMSDRUH = m.DMDRUH;
    m.DMSINVCIS = m.DMINVCIS;
    m.DMSSKLPOL = m.DMSKLPOL;
    m.OldName = m.DMNAZEV;
    m.DMSUMISTEN1 = m.DMUMISTEN1;
    m.DMSUMISTEN2 = m.DMUMISTEN2;
    m.DMSUMISTEN3 = m.DMUMISTEN3;
    m.DMSODPOSOB = m.DMODPOSOBA;
    m.DMSSTREDIS = m.DMSTREDISK;
    m.TargetCard = made.DMINTCIS;
    m.SourceCard = made.DMINTCIS;
  }
  const TSmallAssetCard asRead = Cards().Saved;
  const int32_t cardNumber = CardFile()->CurrentRecord;
  // A count of 5 against a stored order of 3 means later documents have built on this one.
  const bool later = asRead.DMPOCETDOK > stored.DMPORADIAK;
  TSmallAssetCard c = asRead;
  // The old state goes back first, so the document acts on the card as it stood before its first
  // application and is not counted twice.
  RestoreCardFromMovement(c, m);
  StampAndApplyMovement(c, m);
  // The second test covers a new order below the stored one. A document that counted twice has
  // order 2 and gets 1 on correction; with a card count of 2 the search runs, but finding nothing
  // is no failure.
  if (later || asRead.DMPOCETDOK > m.DMPORADIAK) {
    // The card as found keeps its inventory and internal number for the
    // look-up of its documents.
    TSmallAssetCard keyed = c;
    keyed.DMINVCIS = asRead.DMINVCIS;
    if (!ReapplyLaterMovements(keyed, stored.DMPORADIAK, number, later)) return false;
    // The inventory number from the corrected document stands, whatever the replay wrote.
    keyed.DMINVCIS = c.DMINVCIS;
    c = keyed;
  }
  RewriteCard(asRead, c, cardNumber);  // a refused rewrite was reported by the record layer
  Cards().Record = c;
  Cards().Saved = c;
  return true;
}

bool SaveSmallAssetMovement(bool correction) {
  // Bulk generation leaves out the wait box, which would otherwise open and close for every
  // document.
  const bool quiet = SmallAssetMovementWork().BulkGeneration;
  if (!quiet) WaitBoxHook("Ukládám doklad o pohybu na disk"_kam);
  TSmallAssetTable<TSmallAssetMovement>& t = SmallAssetMovements();
  // For a correction the table's image must be the document as stored, and the movement file must
  // stand on its record.
  const bool ok = correction ? ApplyCorrectedMovement(t.Record, t.Saved, MovementFile()->CurrentRecord)
                             : ApplyNewMovement(t.Record);
  if (!quiet) CloseWindowHook();
  return ok;
}

// ---- The save check ------------------------------------------------------------------------------

std::string LoadPostingMovementKind(const TSmallAssetMovement& m) {
  // Apart from giving the posting code, this leaves the document's kind loaded, and the applying
  // that follows the check depends on it. The document's own code is returned when PostAs is blank
  // or zero.
  LoadSmallAssetMovementKind(m.PODDRPO.view());
  std::string postAs = SmallAssetMovementKinds().Record.PostAs.str();
  if (common::IsBlankOrZero(postAs)) postAs = m.PODDRPO.str();
  return postAs;
}

bool CheckSmallAssetMovementDocument(int& field, std::string& message) {
  TSmallAssetMovement& m = SmallAssetMovements().Record;
  // The first failed check ends the run with the number of the field concerned; 0 is used when no
  // single field is at fault.
  auto fail = [&](int f, std::string_view text) {
    field = f;
    message = std::string(text);
    return false;
  };
  if (common::IsBlankOrZero(m.PODDRPO.view())) return fail(2, "Druh pohybu drobného majetku musí být vyplněn."_kam);
  if (common::TrimText(m.DMNAZEV.view()).empty()) return fail(8, "Název musí být vyplněn."_kam);
  if (m.DMDZARAZEN == 0) return fail(26, "Datum zařazení musí být zadaný."_kam);
  if (m.POTYPPOHYB == smIssue && m.DMDVYRAZEN == 0) return fail(28, "Datum vyřazení musí být zadaný."_kam);
  if (m.POTYPPOHYB == smIssue && double(m.DMMNOZSTVI) == 0.0)
    return fail(11, "Při výdeji musí být množství větší než nula."_kam);
  // Disposal on the day of entry is accepted; only an earlier day is refused.
  if (m.DMDVYRAZEN != 0 && m.DMDVYRAZEN < m.DMDZARAZEN)
    return fail(28, "Datum vyřazení je menší než datum zařazení."_kam);
  if (shell::InstallationRecord().PovinyStred != 0 && common::IsBlankOrZero(m.DMSTREDISK.view()))
    return fail(23, std::string("Chybí zařazení na "_kam) + common::TrimText(codelists::GetDimensionCaption(3)) + ".");
  const std::string postAs = LoadPostingMovementKind(m);
  // The empty callback asks merely whether a matching rule exists. The check fails even if the
  // hook adds one, so the document has to be saved again.
  if (!ForEachMatchingPostingRule(postAs, m.DMDRUH.view(), [](const TSmallAssetPostingRule&) {})) {
    MissingSmallAssetRuleHook(postAs, m.DMDRUH.view());
    return fail(0, "Chyba v účetním předpisu."_kam);
  }
  return true;
}

bool CheckAndApplySmallAssetMovement(int& field, std::string& message) {
  if (!CheckSmallAssetMovementDocument(field, message)) return false;
  TSmallAssetMovement& m = SmallAssetMovements().Record;
  auto fail = [&](int f, std::string_view text) {
    field = f;
    message = std::string(text);
    return false;
  };
  if (!SaveSmallAssetMovement(SmallAssetMovementWork().CorrectionMode)) return fail(0, "Chyba v aktualizaci."_kam);
  // Both card numbers are known only after applying, so this test cannot come earlier. The cards
  // are written by then; SaveSmallAssetMovementDocument ends its save unit as failed on this
  // result.
  if ((m.POTYPPOHYB == smChange || m.POTYPPOHYB == smTransfer) && m.TargetCard == m.SourceCard) {
    // Clears the link so that the next attempt looks for the target by the corrected fields.
    m.TargetCard = 0;
    return fail(7, "Nebyla provedena žádná změna na kartě. Opravte doklad nebo ukončete pořízení."_kam);
  }
  return true;
}

bool SaveSmallAssetMovementDocument(int& field, std::string& message) {
  TSmallAssetTable<TSmallAssetMovement>& t = SmallAssetMovements();
  recfile::TRecordFile* file = MovementFile();
  const TSmallAssetCard keptRecord = Cards().Record, keptSaved = Cards().Saved;
  // Taken before the cards are worked on, so that the storing below hits the same document even if
  // the file's position has moved.
  const int32_t record = file->CurrentRecord;
  const bool correction = SmallAssetMovementWork().CorrectionMode;
  // The checks come before the save unit: a posting rule added from the
  // missing rule's question is the user's own record and stays.
  if (!CheckSmallAssetMovementDocument(field, message)) return false;
  // Spans the cards, the replayed documents and the document itself, which must be written
  // together or not at all.
  recfile::TSaveUnit unit;
  bool ok = CheckAndApplySmallAssetMovement(field, message);
  if (ok) {
    // Mode 1 rewrites the current record, 0 adds a new one.
    file->UpdateMode = correction ? 1 : 0;
    file->CurrentRecord = record;
    ok = recfile::StoreEditedRecord(file, t.SavedBytes(), t.Bytes());
    if (!ok) {
      field = 0;
      message = std::string("Chyba v aktualizaci."_kam);
    }
  }
  // The unit is ended whatever the result. Its own failure is reported only if all went well
  // before, so an earlier message is not overwritten.
  if (!unit.End(ok) && ok) {
    ok = false;
    field = 0;
    message = std::string("Chyba v aktualizaci."_kam);
  }
  if (!ok) {
    recfile::ResetEngineStatus();
    // The cards are as they were: so are the card buffers.
    Cards().Record = keptRecord;
    Cards().Saved = keptSaved;
  }
  return ok;
}

bool GenerateSmallAssetMovement(const TSmallAssetCard& card) {
  TSmallAssetTable<TSmallAssetMovement>& t = SmallAssetMovements();
  Cards().Record = card;
  Cards().Saved = card;
  // The buffer holds the values entered for the whole run. They are kept here because the next
  // step overwrites part of them with this card's.
  const TSmallAssetMovement templ = t.Record;
  TakeKindFieldsFromCard(t.Record, card);
  // Reads the kind that TakeKindFieldsFromCard has just loaded, so the two steps cannot be
  // swapped.
  t.Record.POTYPPOHYB = SmallAssetMovementKinds().Record.Type;
  NormaliseSmallAssetMovement(t.Record);
  const bool wasCorrection = SmallAssetMovementWork().CorrectionMode;
  // A generated document is always new, even if the screen was left correcting one.
  SmallAssetMovementWork().CorrectionMode = false;
  int field = 0;
  std::string message;
  bool added = false;
  {
    recfile::TSaveUnit unit;
    CheckAndApplySmallAssetMovement(field, message);  // a failed check leaves the cards unchanged
    added = recfile::AddRecordWithKeys(MovementFile(), Bytes(t.Record));
    // End stands first because a false value on the left of && would skip it and leave the unit
    // without its result.
    added = unit.End(added) && added;
  }
  SmallAssetMovementWork().CorrectionMode = wasCorrection;
  if (!added) recfile::ResetEngineStatus();
  TSmallAssetMovement next = templ;
  // The entered values return for the next card and only the document number is carried on, so
  // nothing of this card slips into the next document.
  next.PODOKLAD = t.Record.PODOKLAD;
  t.Record = next;
  return added;
}

}  // namespace orb::smallassets
