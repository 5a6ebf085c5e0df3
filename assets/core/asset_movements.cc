/*
 * Applies asset movement documents to asset cards, and can take them back and apply them again.
 * Each document carries an image of the card before and after it and its sequence number on that
 * card; ApplyMovementToCard fills in the before image and the number, and RestoreCardFromMovement
 * steps back by them. Changing or deleting a document therefore restores the card, applies the
 * changed document if there is one, runs the later documents again and then stores the card.
 * Splits, separations and classification changes also write generated documents. The card and
 * movement files and their current records are shared state, so helpers put the position back.
 * Storing and deleting a whole document run inside a save unit, so cards and documents change
 * together.
 */
#include "assets/core/asset_movements.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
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

namespace orb::assets {

// Receives an inventory number and a note text when a card is split, separated or created from
// another. The default does nothing, so without a handler the notes are dropped.
THook<void(std::string_view, std::string_view)> AssetCardNoteHook([](std::string_view, std::string_view) {});

TAssetMovementFiles& AssetMovements() {
  static TAssetMovementFiles files;
  return files;
}

namespace {

// Prices below this count as zero. SplitCard and SeparateFromCard divide by the card's price and
// leave the card alone when it is smaller, which rules out a division by zero.
constexpr double kZeroPrice = 0.0095;
constexpr int kWorkArrayHaltCode = 8;
constexpr uint8_t kExpertLevel = 3;  // the user level that may delete any document

// An inventory number as key 4 begins: padded to 8.
std::string InventoryKey(std::string_view inventory) {
  // A longer number is cut first, so the result has exactly the 8 characters that KeyBelongsToCard
  // compares: "123" gets five blanks.
  std::string k(inventory.substr(0, std::min<size_t>(inventory.size(), 8)));
  k.resize(8, ' ');
  return k;
}

uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
uint8_t* Bytes(TAssetMovement& m) { return reinterpret_cast<uint8_t*>(&m); }
recfile::TRecordFile* Cards() { return AssetState().File; }
recfile::TRecordFile* Movements() { return AssetMovements().File; }

int32_t CurrentPeriodNumber() { return AssetPeriodNumber(shell::Naming().UcetniObdobi); }

// The flags of the document's kind (all full access when it is missing).
TAssetMovementKind KindOfMovement(const TAssetMovement& m) {
  // The kind is read into a shared record and returned by value, so a later lookup of another kind
  // does not change the copy a caller works with.
  if (ReadAssetMovementKind(m.Kind.view())) return AssetMovementKindRecord();
  return TAssetMovementKind{};
}

bool SuppressedAccounting() { return AssetPeriodSettings().SuppressAccountingDepreciation == ynYes; }

// Writes the card over its stored record (number), prev its image as read;
// prev becomes the card.
bool StoreCard(TAssetCard& card, TAssetCard& prev, int32_t number) {
  if (!recfile::UpdateRecord(Cards(), Bytes(prev), Bytes(card), number)) return false;
  // One operation may store the card twice, for example in SplitCard and then in
  // SaveMovementDocument. Moving prev forward gives the second update the image that is now on
  // disk.
  prev = card;
  return true;
}

// Overwrites the card of its inventory number, or adds it; the card file's
// current record stays where it was.
bool PutCard(TAssetCard& card) {
  // Callers such as ApplyAssetMovementsToCards take the number of the card in work from
  // CurrentRecord, so adding or changing another card must not move it.
  const int32_t keep = Cards()->CurrentRecord;
  TAssetCard found = card;
  int32_t number = 0;
  bool ok;
  if (recfile::ReadRecordByMainKeyRef(Cards(), Bytes(found), number)) {
    ok = recfile::UpdateRecord(Cards(), Bytes(found), Bytes(card), number);
  } else {
    recfile::ResetEngineStatus();
    ok = recfile::AddRecordWithKeys(Cards(), Bytes(card));
  }
  Cards()->CurrentRecord = keep;
  return ok;
}

// Stores a generated movement: over the one of its number (key 1), else of
// its key 4, else added.
bool PutMovement(TAssetMovement& g) {
  const int32_t keep = Movements()->CurrentRecord;
  TAssetMovement found = g;
  int32_t number = 0;
  bool ok;
  if (recfile::ReadRecordByKeyRef(Movements(), Bytes(found), 1, number) ||
      (recfile::ResetEngineStatus(), found = g, recfile::ReadRecordByKeyRef(Movements(), Bytes(found), 4, number))) {
    ok = recfile::UpdateRecord(Movements(), Bytes(found), Bytes(g), number);
  } else {
    recfile::ResetEngineStatus();
    ok = recfile::AddRecordWithKeys(Movements(), Bytes(g));
  }
  Movements()->CurrentRecord = keep;
  return ok;
}

void PlannedDepreciation(TAssetCard& c, bool wholeYear) {
  // The tax amount is worked out for the whole year or for what remains of it; the accounting
  // amount makes no such difference.
  c.MAPDODPIS = wholeYear ? MonthlyTaxDepreciation(c) : RemainingMonthlyTaxDepreciation(c);
  c.MAPUODPIS = MonthlyAccountingDepreciation(c);
}

// The amount set of a card as pointers.
std::vector<TReal48*> AmountSet(TAssetCard& c) {
  // The order matters: the seven price amounts come first, then twelve accounting and twelve tax
  // months, 31 in all. The scaling and subtracting functions pair two cards by position. The
  // pointers lead into the card passed in and are valid only as long as it lives.
  std::vector<TReal48*> v = {&c.MADPORICEN, &c.MAUPORICEN, &c.MAKCZVYSEN, &c.MACELKDCEN,
                             &c.MACELKUCEN, &c.MAUOKPR,    &c.MADOKPR};
  for (int m = 0; m < 12; ++m) v.push_back(&c.MAUOOPR[m]);
  for (int m = 0; m < 12; ++m) v.push_back(&c.MADOOPR[m]);
  return v;
}
// The number of leading AmountSet entries that are rounded to hundredths; the monthly entries
// after them go through RoundDepreciation. It has to follow any change to the first list in
// AmountSet.
constexpr size_t kPriceAmounts = 7;

// The fields of the transfer table for the types 2, 3, 4, 5, 12 and 13.
void TransferFields(TAssetCard& c, const TAssetCard& a, const TAssetMovementKind& k, uint8_t type) {
  // A field tested with full is taken from the document only if its kind gives full access to it;
  // otherwise the card keeps its own value. NewMovementFromCard applies the opposite test when it
  // fills a document from the card.
  auto full = [&k](int offset) { return KindFieldFull(k, offset); };
  c.MAZRUSEN = 0;
  c.MAINVCIS = a.MAINVCIS;
  if (full(53)) c.MASKP = a.MASKP;
  c.MACZCC = a.MACZCC;
  c.MAOS = a.MAOS;
  if (full(111)) c.MAREOD = a.MAREOD;
  if (full(55)) c.MANAZEV = a.MANAZEV;
  if (full(56)) c.MAUMISTENI = a.MAUMISTENI;
  if (full(57)) c.MAROKVYR = a.MAROKVYR;
  if (full(58)) c.MAVYRCISLO = a.MAVYRCISLO;
  if (full(59)) c.MAODPMISTO = a.MAODPMISTO;
  if (full(60)) c.MAVYROBCE = a.MAVYROBCE;
  c.Code105 = a.Code105;
  c.MADZARAZEN = a.MADZARAZEN;
  if (full(94)) c.MADNAKUPU = a.MADNAKUPU;
  if (full(63)) c.MANABYTI = a.MANABYTI;
  c.MAPROCVYU = a.MAPROCVYU;
  // The date is copied here for mtChange alone; an improvement puts the same document field into
  // DPOSZ further down.
  if (type == mtChange && full(65)) c.MADZVYSENI = a.MADZVYSENI;
  if (full(67)) c.MADVYRAZEN = a.MADVYRAZEN;
  if (full(68)) c.MADUVODVYR = a.MADUVODVYR;
  c.MAVYSTCENA = a.MAVYSTCENA;
  if (full(70)) c.MATYPUCTO = a.MATYPUCTO;
  if (full(71)) c.MAUCTOPRER = a.MAUCTOPRER;
  if (full(102)) c.MAUCTOZAST = a.MAUCTOZAST;
  if (full(72)) c.MAHARMON = a.MAHARMON;
  c.MAROKYUCTO = a.MAROKYUCTO;
  if (full(74)) c.MAUOKPR = a.MAUOKPR;
  c.MAPUODPIS = a.MAPUODPIS;
  if (full(77)) c.MATYPDANO = a.MATYPDANO;
  if (full(78)) c.MADANOPRER = a.MADANOPRER;
  if (full(103)) c.MADANOZAST = a.MADANOZAST;
  c.MAROKYDANO = a.MAROKYDANO;
  if (full(80)) c.MADOKPR = a.MADOKPR;
  c.MAPDODPIS = a.MAPDODPIS;
  if (full(83)) c.MASTREDISK = a.MASTREDISK;
  if (full(84)) c.MAOJ2 = a.MAOJ2;
  if (full(85)) c.MAVYKON = a.MAVYKON;
  if (full(86)) c.MASTROJ = a.MASTROJ;
  if (full(87)) c.MAZAKAZ = a.MAZAKAZ;
  if (full(88)) c.MAPOZEM = a.MAPOZEM;
  c.MADPORIZEN = a.MADPORIZEN;
  c.MADODPISU = a.MADODPISU;
  c.MADUCTOVAN = a.MADUCTOVAN;
  c.MAPOCETODP = a.MAPOCETODP;
  c.MADPRVZVYS = a.MADPRVZVYS;
  c.MATYPMAJET = a.MATYPMAJET;
  if (full(104)) c.MAUCETST = a.MAUCETST;
  if (full(105)) c.MAUCETOP = a.MAUCETOP;
  if (full(106)) c.MAUCETKST = a.MAUCETKST;
  if (full(107)) c.MAUCETKOP = a.MAUCETKOP;
  // Prices by type.
  const double amount = a.MANAVYSENO.ToDouble();
  auto add = [amount](TReal48& field) { field = field.ToDouble() + amount; };
  switch (type) {
    // An addition raises all four prices by the same amount: 500 on prices of 2000 makes each of
    // them 2500.
    case mtAddition:
      add(c.MAUPORICEN);
      add(c.MACELKUCEN);
      add(c.MADPORICEN);
      add(c.MACELKDCEN);
      break;
    // An improvement leaves the four prices as they are and adds to the two increase fields
    // instead.
    case mtImprovement:
      add(c.MAKCZVYSEN);
      add(c.MANAVYSENO);
      c.DPOSZ = a.MADZVYSENI;
      break;
    case mtDisposal:
    case mtChange:
      // These types replace prices and do not add to them. With accounting depreciation
      // suppressed, access to the tax price also brings the accounting price along.
      if (full(62)) {
        c.MADPORICEN = a.MADPORICEN;
        if (SuppressedAccounting()) c.MAUPORICEN = a.MAUPORICEN;
      }
      if (full(95)) c.MAUPORICEN = a.MAUPORICEN;
      c.MACELKDCEN = a.MACELKDCEN;
      c.MACELKUCEN = a.MACELKUCEN;
      break;
    default: break;
  }
}

// The new card of a split or separation, with its note and its generated
// movement (kind "98" for a split, "97" for a separation).
bool CreateCardFromMovement(TAssetCard& card, TAssetMovement& m, std::string_view inventory, std::string_view document,
                            bool split, const TAssetCard& source) {
  // The note is sent first, while the source card's number is at hand to tell where the new card
  // came from.
  AssetCardNoteHook(inventory, std::string(" Karta vznikla dokladem číslo : "_kam) + m.Number.str() +
                                   std::string(" z karty inv.číslo : "_kam) + source.MAINVCIS.str());
  card.MAINVCIS = inventory;
  card.MAZRUSEN = 0;
  card.MAOBDOBIOD = CurrentPeriodNumber();
  card.MAOBDOBIDO = kOpenEndPeriod;
  card.R = 0;
  // The new card starts with one document, its generated movement, which gets sequence 1 and
  // previous 0 below. Later documents on this card continue from 2.
  card.MAPOCETDOK = 1;
  // This has to come before the card is copied into the generated movement, so that its after
  // image holds the planned amounts too.
  PlannedDepreciation(card, true);
  TAssetCard after = CardOfBlock(m.After);
  after.MAINVCIS = inventory;
  BlockOfCard(after, m.After);
  if (!PutCard(card)) return false;
  TAssetMovement g{};
  ClearAssetMovement(g);
  g.Period = m.Period;
  g.ClosingDate = m.ClosingDate;
  g.Kind = split ? "98" : "97";
  g.Number = document;
  g.Invoice = m.Invoice;
  g.Type = mtGenerated;
  // The inventory number is the one value put into the blank before image. Taking the generated
  // document back thus leaves a card without SKP and name, which DeleteEmptyCard recognises.
  TAssetCard before = CardOfBlock(g.Before);
  before.MAINVCIS = inventory;
  BlockOfCard(before, g.Before);
  // The after image is the complete new card, since this document is what brought the card into
  // being.
  BlockOfCard(card, g.After);
  g.Sequence = 1;
  g.Previous = 0;
  g.Imported = 1;
  g.Station = 0;
  g.Date = m.Date;
  for (int i = 0; i < 3; ++i) {
    g.SplitInventory[i] = m.SplitInventory[i];
    g.SplitPrice[i] = m.SplitPrice[i];
    g.SplitDocument[i] = m.SplitDocument[i];
  }
  return PutMovement(g);
}

bool SplitCard(TAssetCard& card, TAssetCard& prev, TAssetMovement& m, int32_t number) {
  const double c = card.MAUPORICEN.ToDouble();
  if (std::fabs(c) < kZeroPrice) return true;
  const double p[3] = {m.SplitPrice[0].ToDouble(), m.SplitPrice[1].ToDouble(), m.SplitPrice[2].ToDouble()};
  // The parts are copied before the source is closed below, so they do not inherit its cancelled
  // state or its end period.
  TAssetCard x = card, y = card, z = card;
  std::string note = std::string(" Karta rozdělena dokladem číslo : "_kam) + m.Number.str();
  for (int i = 0; i < 3; ++i) note += std::string("  na kartu inv.číslo : "_kam) + m.SplitInventory[i].str();
  AssetCardNoteHook(card.MAINVCIS.view(), note);
  const TAssetCard source = card;
  card.MAOBDOBIDO = CurrentPeriodNumber();
  card.R = 1;
  card.MAZRUSEN = 1;
  const TAssetCard after = CardOfBlock(m.After);
  const int32_t disposal = after.MADVYRAZEN, date = m.Date;
  // The disposal date entered in the document wins; without one the date of the document is used.
  card.MADVYRAZEN = disposal != 0 ? disposal : date;
  // The closed source card is stored before the parts are created, with its price and the other
  // amounts unchanged.
  if (!StoreCard(card, prev, number)) return false;
  const bool n1 = p[0] != 0, n2 = p[1] != 0, n3 = p[2] != 0;
  if (!n1 && !n2 && !n3) return true;
  if (n1) ScaleCardAmounts(x, source, p[0] / c);
  if (n2) ScaleCardAmounts(y, source, p[1] / c);
  if (n3) {
    // The third part is the remainder after the rounded others, so the parts add up to the source.
    // An amount of 10.00 split in thirds gives 3.33, 3.33 and 3.34, where rounding each alone
    // would lose 0.01.
    if (n1 && n2) SubtractTwoCardAmounts(z, source, x, y);
    else if (n1) SubtractCardAmounts(z, source, x);
    else if (n2) SubtractCardAmounts(z, source, y);
    else ScaleCardAmounts(z, source, 1.0);
  }
  TAssetCard* parts[3] = {&x, &y, &z};
  for (int i = 0; i < 3; ++i) {
    // A part with a zero price was not asked for, so it gets neither a card nor a document.
    if (p[i] == 0) continue;
    if (!CreateCardFromMovement(*parts[i], m, m.SplitInventory[i].view(), m.SplitDocument[i].view(), true, source))
      return false;
  }
  return true;
}

// Moves a share of the card to one new card while the source stays in use. With a price of 1000
// and a part of 250 the ratio is 0.25, so an amount of 400 becomes 100 on the new card and 300 on
// the old.
bool SeparateFromCard(TAssetCard& card, TAssetCard& prev, TAssetMovement& m, int32_t number) {
  const double c = card.MAUPORICEN.ToDouble();
  const double p1 = m.SplitPrice[0].ToDouble();
  if (std::fabs(c) < kZeroPrice || p1 == 0) return true;
  const TAssetCard source = card;
  TAssetCard x = card;
  ScaleCardAmounts(x, source, p1 / c);
  // The old card gets the difference from the unscaled copy, not its own scaled amount, so
  // rounding cannot make the two cards drift from the original sum.
  SubtractCardAmounts(card, source, x);
  if (!CreateCardFromMovement(x, m, m.SplitInventory[0].view(), m.SplitDocument[0].view(), false, source)) return false;
  AssetCardNoteHook(card.MAINVCIS.view(), std::string(" Od karty oddělena dokladem číslo : "_kam) + m.Number.str() +
                                              std::string(" karta inv.číslo : "_kam) + m.SplitInventory[0].str());
  return StoreCard(card, prev, number);
}

bool ChangeCardClassification(TAssetCard& card, TAssetCard& prev, TAssetMovement& m) {
  // The card takes over the whole after image, whatever the field access of the document's kind
  // says.
  CopyBlockIntoCard(m.After, card);
  PlannedDepreciation(card, true);
  // The card of the after image's number: overwritten, else added.
  TAssetCard found = card;
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(Cards(), Bytes(found), number)) {
    if (!recfile::UpdateRecord(Cards(), Bytes(prev), Bytes(card), number)) return false;
  } else {
    recfile::ResetEngineStatus();
    const int32_t keep = Cards()->CurrentRecord;
    if (!recfile::AddRecordWithKeys(Cards(), Bytes(card))) return false;
    Cards()->CurrentRecord = keep;
  }
  prev = card;
  TAssetMovement g = m;
  g.Kind = "95";
  g.Type = mtGenerated;
  // The generated document mirrors the change: its after image is the card as it was before, so
  // the former state stays on record under its own number.
  std::memcpy(g.After, m.Before, kCardBlockLength);
  // It takes the sequence right after the document that caused it and names that document as its
  // predecessor.
  g.Sequence = m.Sequence + 1;
  g.Previous = m.Sequence;
  // While editing, the number given at first entry is used again, so PutMovement overwrites the
  // earlier generated document. Otherwise a free number is drawn and noted in the source document,
  // where DeleteGeneratedMovements looks for it.
  if (AssetMovements().Editing) {
    g.Number = m.SplitDocument[0];
  } else {
    std::string next = "1";
    common::NextFreeNumberText(next, Movements());
    g.Number = common::RightAlignNumber(next, 6);
    m.SplitDocument[0] = g.Number;
  }
  return PutMovement(g);
}

}  // namespace

// Does nothing when the file is already open. A closed leftover is disposed of before a new one is
// set up, the buffers start blank, and a file that cannot be opened ends the program.
void OpenAssetMovements() {
  TAssetMovementFiles& s = AssetMovements();
  if (s.File != nullptr && !recfile::IsRecordFileClosed(s.File)) return;
  s.Current = TAssetMovement{};
  s.Old = TAssetMovement{};
  s.Saved = TAssetMovement{};
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  SetUpAssetMovementFile(s.File, AssetMovementFileName());
  if (!recfile::OpenRecordFile(s.File)) Halt(kAssetMovementHaltCode);
  OpenAssetMovementKinds();
}

void CloseAssetMovements() {
  TAssetMovementFiles& s = AssetMovements();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  // The null pointer is what AssetMovementsOpen and the next OpenAssetMovements test.
  s.File = nullptr;
  CloseAssetMovementKinds();
}

bool AssetMovementsOpen() {
  const TAssetMovementFiles& s = AssetMovements();
  return s.File != nullptr && !recfile::IsRecordFileClosed(s.File);
}

// Gives the period of the first entry in key 2, or 0 when there is no document. A file that was
// closed is opened for the lookup and closed again, so the caller finds it as it was.
int FirstMovementPeriod() {
  const bool wasOpen = AssetMovementsOpen();
  if (!wasOpen) OpenAssetMovements();
  TAssetMovement m{};
  int32_t number = 0;
  std::string key;
  int period = 0;
  if (recfile::ClearKeyPosition(Movements(), 2) && recfile::ReadNextByKey(Movements(), Bytes(m), 2, number, key))
    period = common::PeriodNumber(m.Period.view());
  // An empty file ends the read with an error status, which must not reach the next file
  // operation.
  recfile::ResetEngineStatus();
  if (!wasOpen) CloseAssetMovements();
  return period;
}

// Prepares a blank document with the current period, working date and next free number. When the
// movement file is not open the number stays "1", right aligned to six characters.
void ClearAssetMovement(TAssetMovement& m) {
  m = TAssetMovement{};
  m.Version = kAssetMovementVersion;
  m.Period = shell::Naming().UcetniObdobi;
  std::string next = "1";
  if (AssetMovementsOpen()) common::NextFreeNumberText(next, Movements());
  m.Number = common::RightAlignNumber(next, 6);
  m.Date = common::WorkingDate();
  m.Invoice = "0";
  TAssetCard a{};
  a.MATYPMAJET = 0;
  a.MAPROCVYU = 100.0;
  a.MAREOD = "00";
  a.MANABYTI = "0";
  a.MADUVODVYR = "0";
  // With accounting depreciation suppressed the type starts as 2 instead of 0.
  a.MATYPUCTO = SuppressedAccounting() ? 2 : 0;
  a.MAHARMON = "0";
  a.MAUMISTENI = "0";
  a.MAODPMISTO = "0";
  a.MAVYROBCE = "0";
  BlockOfCard(a, m.After);
  ZeroMovementDimensions(m);
}

// Fills the after image of a new document from the card. Fields open to full access keep what the
// document holds, the others show the card's value. The document's kind must be set beforehand,
// because it decides about each field.
void NewMovementFromCard(TAssetMovement& m, const TAssetCard& card) {
  std::string next = "1";
  if (AssetMovementsOpen()) common::NextFreeNumberText(next, Movements());
  m.Number = common::RightAlignNumber(next, 6);
  const TAssetMovementKind k = KindOfMovement(m);
  auto notFull = [&k](int offset) { return !KindFieldFull(k, offset); };
  TAssetCard a = CardOfBlock(m.After);
  const TAssetCard& c = card;
  a.MAZRUSEN = 0;
  a.MAINVCIS = c.MAINVCIS;
  if (notFull(53)) a.MASKP = c.MASKP;
  if (notFull(110)) a.MACZCC = c.MACZCC;
  if (notFull(54)) a.MAOS = c.MAOS;
  if (notFull(111)) a.MAREOD = c.MAREOD;
  if (notFull(55)) a.MANAZEV = c.MANAZEV;
  if (notFull(56)) a.MAUMISTENI = c.MAUMISTENI;
  if (notFull(57)) a.MAROKVYR = c.MAROKVYR;
  if (notFull(58)) a.MAVYRCISLO = c.MAVYRCISLO;
  if (notFull(59)) a.MAODPMISTO = c.MAODPMISTO;
  if (notFull(60)) a.MAVYROBCE = c.MAVYROBCE;
  a.Code105 = c.Code105;
  if (notFull(61)) a.MADZARAZEN = c.MADZARAZEN;
  if (notFull(94)) a.MADNAKUPU = c.MADNAKUPU;
  if (notFull(62)) a.MADPORICEN = c.MADPORICEN;
  if (notFull(95)) a.MAUPORICEN = c.MAUPORICEN;
  if (notFull(63)) a.MANABYTI = c.MANABYTI;
  a.MAPROCVYU = c.MAPROCVYU;
  if (notFull(65)) a.MADZVYSENI = c.MADZVYSENI;
  if (notFull(66)) a.MACELKDCEN = c.MACELKDCEN;
  if (notFull(96)) a.MACELKUCEN = c.MACELKUCEN;
  if (notFull(67)) a.MADVYRAZEN = c.MADVYRAZEN;
  if (notFull(68)) a.MADUVODVYR = c.MADUVODVYR;
  if (notFull(69)) a.MAVYSTCENA = c.MAVYSTCENA;
  if (notFull(70)) a.MATYPUCTO = c.MATYPUCTO;
  if (notFull(71)) a.MAUCTOPRER = c.MAUCTOPRER;
  if (notFull(102)) a.MAUCTOZAST = c.MAUCTOZAST;
  if (notFull(72)) a.MAHARMON = c.MAHARMON;
  if (notFull(73)) a.MAROKYUCTO = c.MAROKYUCTO;
  if (notFull(74)) a.MAUOKPR = c.MAUOKPR;
  a.MAPUODPIS = c.MAPUODPIS;
  if (notFull(77)) a.MATYPDANO = c.MATYPDANO;
  if (notFull(78)) a.MADANOPRER = c.MADANOPRER;
  if (notFull(103)) a.MADANOZAST = c.MADANOZAST;
  if (notFull(79)) a.MAROKYDANO = c.MAROKYDANO;
  if (notFull(80)) a.MADOKPR = c.MADOKPR;
  a.MAPDODPIS = c.MAPDODPIS;
  if (notFull(83)) a.MASTREDISK = c.MASTREDISK;
  if (notFull(84)) a.MAOJ2 = c.MAOJ2;
  if (notFull(85)) a.MAVYKON = c.MAVYKON;
  if (notFull(86)) a.MASTROJ = c.MASTROJ;
  if (notFull(87)) a.MAZAKAZ = c.MAZAKAZ;
  if (notFull(88)) a.MAPOZEM = c.MAPOZEM;
  a.MADPORIZEN = c.MADPORIZEN;
  a.MADODPISU = c.MADODPISU;
  a.MADUCTOVAN = c.MADUCTOVAN;
  if (notFull(93)) a.MAPOCETODP = c.MAPOCETODP;
  a.MADPRVZVYS = c.MADPRVZVYS;
  if (notFull(98)) a.MATYPMAJET = c.MATYPMAJET;
  a.DPOSZ = c.DPOSZ;
  a.AZ = c.AZ;
  if (notFull(104)) a.MAUCETST = c.MAUCETST;
  if (notFull(105)) a.MAUCETOP = c.MAUCETOP;
  if (notFull(106)) a.MAUCETKST = c.MAUCETKST;
  if (notFull(107)) a.MAUCETKOP = c.MAUCETKOP;
  // The image was edited in a decoded copy, so without this step none of the changes would reach
  // the document.
  BlockOfCard(a, m.After);
}

void ScaleCardAmounts(TAssetCard& target, const TAssetCard& source, double ratio) {
  // AmountSet needs a card it may point into for writing, so the constant source is copied first.
  // The copy also lets source and target be the same card.
  TAssetCard s = source;
  std::vector<TReal48*> from = AmountSet(s), to = AmountSet(target);
  for (size_t i = 0; i < to.size(); ++i) {
    double v = from[i]->ToDouble() * ratio;
    // Prices are rounded to hundredths and months by the depreciation rule: 1000.00 at a ratio of
    // 0.333 gives a price of 333.00.
    if (i < kPriceAmounts) common::RoundToHundredths(v);
    else RoundDepreciation(v);
    *to[i] = v;
  }
}

void SubtractCardAmounts(TAssetCard& target, const TAssetCard& card, const TAssetCard& part) {
  TAssetCard c = card, p = part;
  std::vector<TReal48*> a = AmountSet(c), b = AmountSet(p), to = AmountSet(target);
  // The difference is stored without rounding. With target and card the same object it still
  // works, because the operands were copied above.
  for (size_t i = 0; i < to.size(); ++i) *to[i] = a[i]->ToDouble() - b[i]->ToDouble();
}

void SubtractTwoCardAmounts(TAssetCard& target, const TAssetCard& card, const TAssetCard& part1,
                            const TAssetCard& part2) {
  TAssetCard c = card, p = part1, q = part2;
  std::vector<TReal48*> a = AmountSet(c), b = AmountSet(p), d = AmountSet(q), to = AmountSet(target);
  for (size_t i = 0; i < to.size(); ++i) *to[i] = a[i]->ToDouble() - b[i]->ToDouble() - d[i]->ToDouble();
}

// Finds the card by the inventory number in the document's after image. On success card and prev
// both hold the stored record; prev has to stay untouched until the card is written, as the update
// needs the old image.
bool ReadMovementCard(const TAssetMovement& m, TAssetCard& card, TAssetCard& prev, int32_t& number) {
  card = TAssetCard{};
  card.MAINVCIS = CardOfBlock(m.After).MAINVCIS;
  if (!recfile::ReadRecordByMainKeyRef(Cards(), Bytes(card), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  prev = card;
  return true;
}

bool ReadMovementCardOrReport(const TAssetMovement& m, TAssetCard& card, TAssetCard& prev, int32_t& number) {
  card = TAssetCard{};
  card.MAINVCIS = CardOfBlock(m.After).MAINVCIS;
  // Unlike ReadMovementCard, a failure here does not reset the engine status.
  if (!recfile::ReadRecordByMainKeyRefOrReport(Cards(), Bytes(card), number)) return false;
  prev = card;
  return true;
}

// Undoes one document in memory. Setting the count back to Previous makes the next document
// applied take the freed sequence number.
void RestoreCardFromMovement(TAssetCard& card, const TAssetMovement& m) {
  CopyBlockIntoCard(m.Before, card);
  card.MAPOCETDOK = m.Previous;
}

bool KeyBelongsToCard(const TAssetCard& card, std::string_view key) {
  const std::string own = InventoryKey(card.MAINVCIS.view());
  return key.substr(0, 8) == own;
}

// Turns the card into its state after the document and completes the document in memory. Neither
// the document nor the final card is written here; the caller stores them. Splits, separations and
// classification changes do write cards and generated documents on the way.
bool ApplyMovementToCard(TAssetCard& card, TAssetCard& prev, TAssetMovement& m, int32_t number) {
  // A generated document already describes a finished card, so there is nothing to apply and its
  // sequence stays as it is.
  if (m.Type == mtGenerated) return true;
  // The before image has to be taken before anything on the card changes, the document count
  // included, since a later rollback depends on it.
  BlockOfCard(card, m.Before);
  m.Previous = card.MAPOCETDOK;
  card.MAPOCETDOK += 1;
  // On a card with three documents this one gets Previous 3 and Sequence 4, and the card's count
  // becomes 4.
  m.Sequence = card.MAPOCETDOK;
  TAssetCard after = CardOfBlock(m.After);
  after.MADPORIZEN = m.Date;
  BlockOfCard(after, m.After);
  switch (m.Type) {
    // These types take the after image over whole; the default branch goes field by field through
    // the access flags.
    case mtReceipt:
    case mtReceiptCancel:
    case mtDisposalCancel: CopyBlockIntoCard(m.After, card); break;
    case mtSplit:
      if (!SplitCard(card, prev, m, number)) return false;
      break;
    case mtSeparation:
      if (!SeparateFromCard(card, prev, m, number)) return false;
      break;
    case mtSkpChange:
      if (!ChangeCardClassification(card, prev, m)) return false;
      break;
    default: TransferFields(card, after, KindOfMovement(m), m.Type); break;
  }
  const int32_t period = CurrentPeriodNumber();
  if (m.Type == mtReceipt) {
    card.MAOBDOBIOD = period;
    card.MAOBDOBIDO = kOpenEndPeriod;
  } else if (m.Type == mtDisposal || m.Type == mtReceiptCancel) {
    card.MAOBDOBIDO = period;
  } else if (m.Type == mtDisposalCancel) {
    card.MAOBDOBIDO = kOpenEndPeriod;
  }
  const int kind = AssetMovementKindValue(m.Kind.view());
  // Kinds 1 to 9 plan the tax depreciation for the whole year, the others for the remaining
  // months.
  PlannedDepreciation(card, kind >= 1 && kind <= 9);
  // The image is decoded again because creating a card from the document writes into m.After; the
  // older copy would overwrite that.
  after = CardOfBlock(m.After);
  after.MAPDODPIS = card.MAPDODPIS;
  after.MAPUODPIS = card.MAPUODPIS;
  BlockOfCard(after, m.After);
  // The card remembers the kind, number and station of the document applied last.
  card.PDP = m.Kind;
  card.PDOKL = m.Number;
  card.MASTANICE = m.Station;
  return true;
}

// Runs the documents of one card again from firstSequence on, each starting from the card as the
// one before left it. The card is changed in memory and the documents are updated on disk; storing
// the card is left to the caller. Without a document of that sequence it returns false.
bool ApplyAssetMovementsToCards(TAssetCard& card, TAssetCard& prev, int32_t firstSequence) {
  recfile::TRecordFile* file = Movements();
  const std::string savedKey = file->CurrentKeyText;
  const int32_t savedRecord = file->CurrentRecord;
  const uint16_t savedIndex = file->CurrentKey;
  // The caller may be browsing the movement file, so its key, record and index are put back on the
  // way out.
  auto restore = [&] {
    file->CurrentKeyText = savedKey;
    file->CurrentRecord = savedRecord;
    file->CurrentKey = savedIndex;
  };
  std::string key = InventoryKey(card.MAINVCIS.view()) + recfile::LongKey(firstSequence);
  int32_t number = 0;
  if (!recfile::FindKeyExact(file, key, number, 4)) {
    recfile::ResetEngineStatus();
    restore();
    return false;
  }
  // The record numbers first: every application renumbers the key.
  // The work array in the temporary folder; one that cannot be created ends
  // the program with run-time error 8.
  const std::string workName = shell::GetTempFolder() + "VARRAY.TMP";
  platform::TFileHandle probe = platform::InvalidFileHandle;
  if (platform::CreateFile(workName, probe) != platform::deNone) Halt(kWorkArrayHaltCode);
  platform::CloseFile(probe);
  common::TVArray* rows = nullptr;
  common::VArrayCreate(rows, uint16_t(kMaxCardMovements), 1, 4, workName, 65536);
  int32_t count = 0;
  bool tooMany = false;
  int32_t n = 0;
  recfile::SearchKeyAtLeast(file, key, n, 4);
  // Walks key 4 until the inventory number changes. Only record numbers are collected, since
  // applying a document can change the sequence that this key is built from.
  for (bool found = true; found && KeyBelongsToCard(card, key); found = recfile::NextKeyEntry(file, key, n, 4)) {
    if (count == kMaxCardMovements) {
      tooMany = true;
      break;
    }
    common::VArrayPut(rows, uint16_t(count), 0, &n);
    ++count;
  }
  recfile::ResetEngineStatus();
  // With too many documents the loop below does not start, so none is half applied.
  bool ok = !tooMany;
  if (tooMany)
    WarningHook(BoxedLineHook("Akci nelze provést !"_kam) + std::string("Karta inv.číslo ["_kam) +
                common::TrimText(card.MAINVCIS.view()) + std::string("] má příliš mnoho dokladů pohybu."_kam));
  for (int32_t i = 0; ok && i < count; ++i) {
    int32_t record = 0;
    common::VArrayGet(rows, uint16_t(i), 0, &record);
    TAssetMovement m{}, asRead{};
    if (!recfile::ReadRecordAt(file, Bytes(asRead), record)) {
      recfile::ResetEngineStatus();
      continue;
    }
    m = asRead;
    // CurrentRecord of the card file must hold the number of this card; ReplaceMovement and
    // DeleteMovementWithRollback set it before calling.
    if (!ApplyMovementToCard(card, prev, m, Cards()->CurrentRecord)) ok = false;
    else if (!recfile::UpdateRecord(file, Bytes(asRead), Bytes(m), record) || !recfile::EngineStatus().ok) ok = false;
  }
  common::VArrayDispose(rows, true);
  restore();
  return ok;
}

// Applies an edited document in place of its earlier form. The card goes back to the before image,
// takes the new form, and the documents after it are run again on top. The edited document itself
// is left for the caller to store.
bool ReplaceMovement(TAssetMovement& m) {
  TAssetCard card{}, prev{};
  int32_t number = 0;
  if (!ReadMovementCard(m, card, prev, number)) return false;
  Cards()->CurrentRecord = number;
  // This has to be read before the rollback lowers the count. A card with 4 documents and one of
  // sequence 2 gives true, so 3 and 4 are applied again.
  const bool later = card.MAPOCETDOK > m.Sequence;
  RestoreCardFromMovement(card, m);
  if (!ApplyMovementToCard(card, prev, m, number)) return false;
  if (later && !ApplyAssetMovementsToCards(card, prev, m.Sequence + 1)) return false;
  // The card is stored once, after the last document, and prev still holds the image on disk
  // unless a split or similar step has moved it on.
  if (!StoreCard(card, prev, number)) return false;
  AssetState().Current = card;
  AssetState().Old = card;
  return true;
}

// Removes a document and its effect. With documents 1 to 4 and number 2 deleted, the count falls
// to 1, and the former 3 and 4 are applied again as 2 and 3.
bool DeleteMovementWithRollback(TAssetMovement& m) {
  TAssetCard card{}, prev{};
  int32_t cardNumber = 0;
  const bool found = ReadMovementCard(m, card, prev, cardNumber);
  bool later = false;
  if (found) {
    Cards()->CurrentRecord = cardNumber;
    later = card.MAPOCETDOK > m.Sequence;
    RestoreCardFromMovement(card, m);
  }
  TAssetMovement stored = m;
  int32_t number = 0;
  if (!recfile::ReadRecordByKeyRef(Movements(), Bytes(stored), 1, number)) return false;
  // The document is deleted before the later ones run again, because the next one takes over its
  // sequence number in key 4.
  if (!recfile::DeleteRecordWithKeys(Movements(), Bytes(stored), number)) return false;
  // Without a card there is nothing to roll back, so removing the document is the whole job.
  if (!found) return true;
  if (later && !ApplyAssetMovementsToCards(card, prev, m.Sequence + 1)) return false;
  if (!StoreCard(card, prev, cardNumber)) return false;
  AssetState().Current = card;
  AssetState().Old = card;
  return true;
}

namespace {
// The card of the document deleted when it holds nothing but what the
// document brought (blank SKP and name).
void DeleteEmptyCard(const TAssetMovement& m) {
  TAssetCard card{}, prev{};
  int32_t number = 0;
  if (!ReadMovementCard(m, card, prev, number)) return;
  // A SKP or a name shows that the card holds more than its number, so it is kept. This is reached
  // after a rollback, when a card made by the deleted document is back to its bare before image.
  if (!common::TrimText(card.MASKP.view()).empty() || !common::TrimText(card.MANAZEV.view()).empty()) return;
  recfile::DeleteRecordWithKeys(Cards(), Bytes(card), number);
}
}  // namespace

// Follows the document numbers noted in the split fields and deletes each generated document
// together with its effect. Other types have none, so they return true at once.
bool DeleteGeneratedMovements(const TAssetMovement& m) {
  if (m.Type != mtSplit && m.Type != mtSeparation && m.Type != mtSkpChange) return true;
  bool result = true;
  const int slots = m.Type == mtSeparation ? 2 : 3;
  for (int i = 0; i < slots; ++i) {
    if (common::TrimText(m.SplitDocument[i].view()).empty()) continue;
    // The shared current document serves as the read buffer, so its former content is replaced.
    TAssetMovement& g = AssetMovements().Current;
    g = TAssetMovement{};
    g.Number = m.SplitDocument[i];
    int32_t number = 0;
    if (!recfile::ReadRecordByKeyRef(Movements(), Bytes(g), 1, number)) {
      // A generated document that is already gone is no error; the loop moves on to the next slot.
      recfile::ResetEngineStatus();
      continue;
    }
    result = DeleteMovementWithRollback(g);
    DeleteEmptyCard(g);
  }
  return result;
}

// Keeps the card as the entry first saw it. SaveMovementDocument compares this image with the
// stored card to notice a change made in between.
void HoldMovementCard(const TAssetCard& card) {
  AssetMovements().Held = card;
  AssetMovements().HeldValid = true;
}

void DropHeldMovementCard() {
  AssetMovements().Held = TAssetCard{};
  AssetMovements().HeldValid = false;
}

namespace {
// Whether the card the entry holds for the document is still the stored one;
// a card not held, or held under another number, is not looked at.
bool HeldCardUnchanged(const TAssetMovement& m) {
  TAssetMovementFiles& s = AssetMovements();
  if (!s.HeldValid) return true;
  const TAssetCard& held = s.Held;
  // An image left from another inventory number says nothing about this document's card, so it
  // does not block saving.
  if (held.MAINVCIS.view() != CardOfBlock(m.After).MAINVCIS.view()) return true;
  TAssetCard probe{};
  probe.MAINVCIS = held.MAINVCIS;
  int32_t number = 0;
  if (!recfile::ReadRecordByKeyRef(Cards(), Bytes(probe), 1, number)) {
    recfile::ResetEngineStatus();
    return true;  // a held image of a card not stored yet (a new receipt)
  }
  return recfile::CheckRecordUnchanged(Cards(), reinterpret_cast<const uint8_t*>(&held), 1);
}
}  // namespace

// Applies the current document to its card, either as a new one or as an edit. It does not write
// the document itself; SaveAndStoreMovementDocument does that inside one save unit.
bool SaveMovementDocument(bool editing) {
  TAssetMovementFiles& s = AssetMovements();
  TAssetMovement& m = s.Current;
  const bool unchanged = HeldCardUnchanged(m);
  // The held image is dropped whatever the outcome, so a later save is not compared with an
  // outdated card.
  DropHeldMovementCard();
  if (!unchanged) return false;
  const bool wait = !s.Quiet;
  if (wait) WaitBoxHook("Ukládám doklad o pohybu na disk"_kam);
  bool ok = false;
  if (editing) {
    ok = ReplaceMovement(m);
  } else {
    s.Saved = m;
    TAssetCard card{}, prev{};
    int32_t number = 0;
    bool have = ReadMovementCard(m, card, prev, number);
    if (!have) {
      // The first document of an unknown inventory number creates a blank card. It is added and
      // then looked up again, since the steps below need its record number.
      ClearAssetCard(card, !SuppressedAccounting());
      card.MAINVCIS = CardOfBlock(m.After).MAINVCIS;
      NormalizeAssetCard(card);
      have = recfile::AddRecordWithKeys(Cards(), Bytes(card)) &&
             recfile::FindKeyExact(Cards(), card.MAINVCIS.view(), number, 1);
      prev = card;
    }
    if (have) {
      Cards()->CurrentRecord = number;
      ok = ApplyMovementToCard(card, prev, m, number) && StoreCard(card, prev, number);
      // The store is tried only after a successful application, and the shared card images change
      // only after both have worked.
      if (ok) {
        AssetState().Current = card;
        AssetState().Old = card;
      }
    }
  }
  if (!ok) {
    WarningHook(BoxedLineHook("Akci nelze provést !"_kam) + std::string("Vznikla nějaká chyba !~"_kam) +
                std::string("Inventární číslo ["_kam) + "\x02" +
                common::TrimText(CardOfBlock(m.After).MAINVCIS.view()) + "\x02" + "] ~");
  }
  if (wait) CloseWindowHook();
  return ok;
}

bool SaveAndStoreMovementDocument(bool editing, const TAssetMovement& asRead) {
  TAssetMovementFiles& s = AssetMovements();
  recfile::TRecordFile* file = Movements();
  const TAssetCard keptCurrent = AssetState().Current, keptOld = AssetState().Old;
  // Applying documents moves the position in the movement file, so the number is kept and set
  // again before the document is stored.
  const int32_t record = file->CurrentRecord;
  recfile::TSaveUnit unit;
  bool ok = SaveMovementDocument(editing);
  if (ok) {
    file->UpdateMode = editing ? 1 : 0;
    file->CurrentRecord = record;
    ok = recfile::StoreEditedRecord(file, reinterpret_cast<const uint8_t*>(&asRead), Bytes(s.Current));
  }
  // End stands first in the condition so that the unit is closed in every case, also after a
  // failure.
  ok = unit.End(ok) && ok;
  if (!ok) {
    recfile::ResetEngineStatus();
    // The cards are as they were: so is the entry's image of the card.
    AssetState().Current = keptCurrent;
    AssetState().Old = keptOld;
  }
  return ok;
}

// The document is added to the file whether or not it was applied; the result is true only when
// both took place.
bool SaveGeneratedMovementDocument(bool apply) {
  TAssetMovementFiles& s = AssetMovements();
  recfile::TSaveUnit unit;
  const bool applied = apply && SaveMovementDocument(false);
  const bool added = recfile::AddRecordWithKeys(Movements(), Bytes(s.Current));
  const bool kept = unit.End(added) && added;
  recfile::ResetEngineStatus();
  return applied && kept;
}

// Deletes a document, the documents generated from it and their effect on the cards. When it
// returns false with refusal still at mdNone, no rule forbade the deletion but the file work
// failed.
bool DeleteMovementDocument(TAssetMovement& m, uint8_t& refusal) {
  refusal = mdNone;
  // The period lock holds for users of any level; the two tests after it are skipped from the
  // expert level up.
  if (AssetClosedPeriodLock()) {
    refusal = mdPeriodClosed;
    return false;
  }
  if (shell::InstallationRecord().UserLevel < kExpertLevel) {
    if (AssetPeriodNumber(m.Period.view()) < CurrentPeriodNumber()) {
      refusal = mdEarlierPeriod;
      return false;
    }
    if (m.ClosingDate != 0) {
      refusal = mdClosed;
      return false;
    }
  }
  recfile::TSaveUnit unit;
  // The generated documents go first, while the source document with their numbers still exists.
  DeleteGeneratedMovements(m);
  TAssetMovement doc{};
  doc.Number = m.Number;
  int32_t number = 0;
  // The document is read afresh, so the rollback uses the before image and sequence that are on
  // disk. If it cannot be found, the unit is ended with false.
  if (!recfile::ReadRecordByKeyRef(Movements(), Bytes(doc), 1, number)) {
    unit.End(false);
    return false;
  }
  const bool ok = DeleteMovementWithRollback(doc);
  // A card that came into being with this document has neither SKP nor name after the rollback and
  // is removed as well.
  DeleteEmptyCard(doc);
  return unit.End(ok) && ok;
}

}  // namespace orb::assets
