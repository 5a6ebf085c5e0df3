/*
 * Moves stock for a trade document as part of storing it. StoreDocumentStockSide installs one
 * handler that the trade store calls step by step: prepare decides whether goods move and builds
 * the movement header, the line step checks and posts a line's movement, and the header step
 * stores the header with the count and value the lines added up. Order quantities on the stock
 * item and the report of a refusal are further steps. The steps share the request and two sets of
 * static images, so the prepare step has to come before the lines and the lines before the header.
 * A test run goes through the same checks but stops before a movement line or header is stored.
 */
#include "stock/core/document_stock.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/stock_files.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_services.h"
#include "stock/core/transfer_documents.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_movements.h"
#include "stock/core/movement_documents.h"
#include "stock/core/production_run.h"
#include "common/dates.h"
#include "trade/core/stock_services.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

namespace {

TTradeStoreImages& I() { return TradeStoreImages(); }
TStockWorkImages& W() { return StockWorkImages(); }
// Amounts up to 0.0095 either way count as zero, so 0.009 is zero and 0.01 is not. It guards the
// division by the line quantity.
bool MoneyZero(double x) { return std::fabs(x) <= 0.0095; }

}  // namespace

// One static instance, built at the first call. The header and item images put here by one step
// are read by the next, so the steps of two documents must not be interleaved.
TStockWorkImages& StockWorkImages() {
  static TStockWorkImages images;
  return images;
}

bool StockRecordsKept() { return StockItemNumberSettings().StockKept && stock::StockFilesOpen(); }

// The value goes into TYP_EXTDOK of the movements, and stored headers and lines are later searched
// by it together with the document's number. Changing a value here would cut documents off from
// movements already stored. A production run does not use it and writes 9 or 8 itself.
uint8_t StockSourceType() {
  switch (CurrentTradeModuleCode()) {
    case 0: return 1;
    case 11: return 2;
    case 23: return 3;
    default: return 0;
  }
}

// A line counts as goods when it has a stock item number and no CISLOPOL. The test reads the
// current line, whatever the line state.
bool IsGoodsLine() {
  const TDocumentLine& l = I().CurrentLine;
  return !common::IsBlankOrZero(l.SKLPOLOZ.view()) && common::IsBlankOrZero(l.CISLOPOL.view());
}

// Takes out what the old line still had open and adds what the new one has: state 1 only adds,
// state 3 only takes out, state 2 does both. A remaining quantity changed from 10 to 7 gives -10
// and +7, so the item moves by -3. Module 15 changes the reservation and OBJE_ODBER; any other
// module changes OBJE_DODAV, so the caller must let only order modules through.
void ApplyOrderQuantities(TStockItem& item, uint8_t moduleCode, uint8_t state, const TDocumentLine& newLine,
                          const TDocumentLine& oldLine) {
  const auto apply = [&](const TDocumentLine& l, int sign) {
    if (moduleCode == 15) {
      item.REZERVACE = double(item.REZERVACE) + sign * LineRemainingReservation(l);
      item.OBJE_ODBER = double(item.OBJE_ODBER) + sign * LineRemainingQuantity(l);
    } else {
      item.OBJE_DODAV = double(item.OBJE_DODAV) + sign * LineRemainingQuantity(l);
    }
  };
  if (state == 2 || state == 3) apply(oldLine, -1);
  if (state == 1 || state == 2) apply(newLine, +1);
}

// ---- Mapping ----------------------------------------------------------------------

// The movement header of a step of the production run: the run's kind and
// direction, today's date, the current period.
void FillProductionMovementHeader(const TProductionRun& run, TTradeDocumentHeader& h, TStockMovementHeader& m) {
  const shell::TInstallationRecord& s = shell::InstallationRecord();
  // The period comes from the program's settings here, while an ordinary document passes on its
  // own period.
  m.OBDOBI = common::PeriodSettings.ucetniObdobi;
  // Zero keeps the header step from creating a transfer counterpart for a production movement.
  h.TYP_PREVOD = 0;
  if (run.Mode == 1) {
    m.CISDRPOH = run.ConsumptionKind;
    m.TYPPOHYBU = 2;
    m.DODAVKA = "Výroba-spotřeba"_kam;
    m.TYP_EXTDOK = 9;
  } else if (run.Mode == 2) {
    m.CISDRPOH = run.ProductionKind;
    m.TYPPOHYBU = 1;
    m.DODAVKA = "Výroba-produkce"_kam;
    m.TYP_EXTDOK = 8;
  } else {
    // The run goes on after the warning, with the movement kind, type and delivery text left as
    // they were.
    WarningHook("Chybí typ : produkce - spotřeba"_kam);
  }
  m.DATPOHYB = common::WorkingDate();
  m.FAKTURA = h.CISLOFA;
  m.STANICE = s.InsStanice;
  m.ZPRACOVANO = 1;
  stock::StampMovementHeader(m);
}

// Called in the prepare step, so that the lines can copy type, kind and date from the header, and
// again in the header step. It also writes to the document: TYP_PREVOD is set anew at each call.
// An active production run replaces the whole mapping.
void FillMovementHeaderFromDocument(TTradeDocumentHeader& h, TStockMovementHeader& m) {
  if (const TProductionRun* run = ActiveProductionRun()) {
    FillProductionMovementHeader(*run, h, m);
    return;
  }
  const shell::TInstallationRecord& s = shell::InstallationRecord();
  m.OBDOBI = h.OBDOBI;
  m.SKLAD = int32_t(common::TextToReal(common::TrimText(h.SKLADPREVO.view())));
  h.TYP_PREVOD = 0;
  if (MovementKindsOpen() && !common::TrimText(h.DRUHPOHYBU.view()).empty()) {
    m.CISDRPOH = h.DRUHPOHYBU;
    const TMovementKind kind = GetMovementKind(h.DRUHPOHYBU.view());
    if (kind.Found) {
      m.TYPPOHYBU = kind.MovementType;
      // A kind with a mirror kind makes the document a transfer: 1 when the kind has TransferFiles
      // set, else 2. Either value gives the movement lines a target item and makes the header step
      // create the counterpart.
      if (!common::TrimText(kind.MirrorKind).empty()) h.TYP_PREVOD = kind.TransferFiles ? 1 : 2;
    } else {
      // A kind that is not found is posted as type 2, the same type as the default kind below and
      // the consumption of a production run.
      m.TYPPOHYBU = 2;
    }
  } else {
    m.CISDRPOH = s.PohybVydej;
    m.TYPPOHYBU = 2;
  }
  m.DATPOHYB = h.DENPOVIN;
  m.FAKTURA = h.CISLOFA;
  m.PARTNER = h.CISLODBE;
  // The text may come from the number dialog of the prepare step; the fixed text stands in when it
  // is blank.
  m.DODAVKA = common::TrimText(W().DeliveryText).empty() ? std::string("Automat. pohyb ") : W().DeliveryText;
  m.STANICE = s.InsStanice;
  m.TYP_EXTDOK = StockSourceType();
  m.ZPRACOVANO = 1;
  stock::StampMovementHeader(m);
}

// The header must already have its number, type, kind and date, because the line copies them and
// builds its own number CISVETY from the header's DOKLAD and the order.
void NewMovementLineFromDocumentLine(const TDocumentLine& line, int order, const TStockMovementHeader& m,
                                     TStockMovementLine& ml) {
  // Everything in ml is cleared first, so a caller that needs values of the former movement has to
  // copy them beforehand.
  ml = TStockMovementLine{};
  ml.ZPRACOVANO = 1;
  ml.CISVETY = stock::AppendTwoDigitNumber(m.DOKLAD.view(), uint8_t(order));
  ml.TYPPOHYBU = m.TYPPOHYBU;
  ml.DATPOHYB = m.DATPOHYB;
  ml.CISDRPOH = m.CISDRPOH;
  ml.TYP_EXTDOK = m.TYP_EXTDOK;
  FillMovementLineFromDocumentLine(line, ml);
  stock::NormalizeMovementLine(ml);
}

// During a production run the dimensions come from the run's posting key, and partner and price
// are not touched. Otherwise they come from the document line and the current document header.
void FillMovementLineFromDocumentLine(const TDocumentLine& line, TStockMovementLine& ml) {
  if (const TProductionRun* run = ActiveProductionRun()) {
    // The run's posting key in place of the line's dimensions.
    if (run->Mode == 1) ml.TYP_EXTDOK = 9;
    else if (run->Mode == 2) ml.TYP_EXTDOK = 8;
    else WarningHook("Chybí typ : produkce - spotřeba"_kam);
    ml.RAD_EXTDOK = line.CISRADKU;
    ml.SKLAD = line.SKLAD;
    ml.SKLPOL = line.SKLPOLOZ;
    ml.MNOZS = line.FAKTMNOZ;
    const ledger::TPostingKey& k = run->PostingKey;
    ml.CISZAVSTRE = k.stred;
    ml.CISVYKON = k.vykon;
    ml.CISPOZEM = k.pozem;
    ml.CISZAKAZ = k.zakaz;
    ml.CISSTROJ = k.stroj;
    ml.OJ2 = k.oj2;
    stock::NormalizeMovementLine(ml);
    return;
  }
  const TTradeDocumentHeader& h = I().Current;
  ml.ICO = h.ICOODBER;
  ml.CISPARTNER = h.CISLODBE;
  // The unit price is the line's amount divided by its quantity: 150 for 3 pieces gives 50. A
  // quantity that counts as zero gives the price 0 instead of a division.
  ml.REALIZCENA = MoneyZero(line.FAKTMNOZ) ? 0.0 : double(line.KCS) / double(line.FAKTMNOZ);
  ml.TYPPARTNER = 2;
  ml.TYP_EXTDOK = StockSourceType();
  ml.RAD_EXTDOK = line.CISRADKU;
  ml.SKLAD = line.SKLAD;
  ml.SKLPOL = line.SKLPOLOZ;
  ml.MNOZS = line.FAKTMNOZ;
  ml.CISZAVSTRE = line.ZAVSTRED;
  ml.CISVYKON = line.VYKON;
  ml.CISPOZEM = line.POZSTAJ;
  ml.CISZAKAZ = line.ZAKAZKA;
  ml.CISSTROJ = line.STROJ;
  ml.OJ2 = line.OJ2;
  stock::NormalizeMovementLine(ml);
}

// The item is looked up by newLine in every state, so for a removed line newLine must still name
// the item although only oldLine's quantities are used. An item that cannot be read ends the call
// without a message.
void OrderLineReservationHook(uint8_t lineState, const TDocumentLine& newLine, const TDocumentLine& oldLine,
                              bool active, uint8_t moduleCode) {
  if (!active || !stock::StockFilesOpen()) return;
  TStockItem item{};
  item.SKLAD = newLine.SKLAD;
  item.SKLPOL = newLine.SKLPOLOZ;
  stock::NormalizeStockItemRecord(item);
  if (!stock::ReadStockItem(item)) return;
  // The image as read is handed to the writer together with the changed one.
  const TStockItem before = item;
  ApplyOrderQuantities(item, moduleCode, lineState, newLine, oldLine);
  stock::WriteStockItem(before, item);
}

}  // namespace orb::trade

namespace orb::stock {

// A handler may change the number and the delivery text in place. When it answers false, the
// prepare step marks the request as failed and no stock document is set up.
THook<bool(std::string_view title, std::string& number, std::string& deliveryText)> StockDocumentNumberDialogHook{
    [](std::string_view, std::string&, std::string&) {
      // The number proposed stays; the log says that it was not offered.
      WriteProgramLogLine(
          std::string("StockDocumentNumberDialog - neprovedeno: číslo dokladu zásob nebylo nabídnuto"_kam));
      return true;
    }};

namespace {

using trade::ApplyOrderQuantities;
using trade::CurrentTradeModuleCode;
using trade::FailTradeStore;
using trade::FillMovementHeaderFromDocument;
using trade::HasStockLines;
using trade::IsGoodsLine;
using trade::MovementKindsOpen;
using trade::NewMovementLineFromDocumentLine;
using trade::StockItemLines;
using trade::StockItemNumberSettings;
using trade::StockRecordsKept;
using trade::StockSourceType;
using trade::TDocumentLine;
using trade::TradeDocumentLineBuffer;
using trade::TradeDocumentLineKey;
using trade::TradeDocumentStockChanged;
using trade::TTradeDocumentHeader;
using trade::TTradeDocumentLineBuffer;
using trade::TTradeDocumentStoreRequest;

trade::TTradeStoreImages& I() { return trade::TradeStoreImages(); }
trade::TStockWorkImages& W() { return trade::StockWorkImages(); }
std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Quantity(double q) { return common::TrimText(common::FormatQuantity(q)); }

void Fail(TTradeDocumentStoreRequest& r, std::string_view message) { FailTradeStore(r, message); }

void CheckStockPeriodCollision(TTradeDocumentStoreRequest& r);
void StockUpdateRefused(TTradeDocumentStoreRequest& r);
void ReportStockRefusal(TTradeDocumentStoreRequest& r);

// The line whose stock the current line step moves: the current line for a
// new line, else the stored one.
const TDocumentLine& LineOfState(uint8_t state) { return state == 1 ? I().CurrentLine : I().OldLine; }

// ItemRead tells the later steps whether W().Item holds a record that may be written back. A line
// without goods leaves it false without being an error, while a goods item that cannot be read
// fails the request. For a changed or removed line the item is that of the stored line.
void LoadLineStockItem(TTradeDocumentStoreRequest& r) {
  W().Item = TStockItem{};
  W().ItemCopy = TStockItem{};
  W().ItemRead = false;
  if (!IsGoodsLine()) return;
  const TDocumentLine& l = LineOfState(r.LineState);
  W().Item.SKLAD = l.SKLAD;
  W().Item.SKLPOL = l.SKLPOLOZ;
  NormalizeStockItemRecord(W().Item);
  if (!ReadStockItem(W().Item)) {
    r.Failed = true;
    return;
  }
  W().ItemCopy = W().Item;
  W().ItemRead = true;
}

// Writes only an item that was read and whose bytes differ from the copy taken at reading. Where
// the engine has already written the item, ItemRead has been cleared, which keeps this older image
// from overwriting the newer record.
void WriteLineStockItem(TTradeDocumentStoreRequest& r) {
  if (r.Quiet || r.TestOnly || r.PlainStore || !W().ItemRead || r.Failed) return;
  if (std::memcmp(&W().Item, &W().ItemCopy, sizeof(TStockItem)) == 0) return;
  if (!WriteStockItem(W().ItemCopy, W().Item)) {
    r.Failed = true;
    return;
  }
  r.Written = true;
  // The copy follows the record just written, so another call without a change writes nothing.
  W().ItemCopy = W().Item;
}

// A new line whose unique keys collide with a stored one (a line lost by
// an earlier run) is stored over it when the user says so; false when not.
bool MayStoreMovementLine(TTradeDocumentStoreRequest& r, bool& overwrite) {
  overwrite = false;
  // The keys are taken from W().NewLine, which the caller must have filled before.
  if (!MovementLineKeysCollide(W().NewLine)) return true;
  const std::string text = BoxedLineHook("Řádky pohybů zásob"_kam) +
                           std::string("Mám přepsat ztracený řádek dokladu?"_kam) + "~" +
                           std::string("Doklad zásob \x01"_kam) + Trimmed(W().NewLine.CISVETY.view()) +
                           std::string("\x01, doklad \x01"_kam) + Trimmed(W().NewLine.RAD_EXTDOK.view()) + "\x01";
  if (!QuestionHook(text)) {
    // A refusal fails the whole request, not just this line.
    r.Failed = true;
    return false;
  }
  overwrite = true;
  return true;
}

// Adds the line only. The caller must already have applied it to the target item and written that
// item.
bool AddTargetMovementLine(TTradeDocumentStoreRequest& r) {
  bool overwrite = false;
  if (!MayStoreMovementLine(r, overwrite)) return false;
  if (!AddMovementLine(W().NewLine, overwrite)) {
    Fail(r, "Řádek dokladu zásob nelze uložit"_kam);
    return false;
  }
  r.Written = true;
  return true;
}

// A new movement: the stock's store service reads the item again under the
// locks of the stock files, applies the line, writes the item and adds the
// line, so that no other station's movement of the item comes in between.
void StoreNewMovementLine(TTradeDocumentStoreRequest& r, const TStockMovementLine& fresh) {
  bool overwrite = false;
  if (!MayStoreMovementLine(r, overwrite)) return;
  // The line has been through the check on the item in memory; the service gets the copy made
  // before that check and applies it to the item it reads itself.
  W().NewLine = fresh;
  double& balance = r.StockShortfall;
  // Cleared so that its sign tells the two failures apart: below zero means the stock did not
  // suffice and the refusal names the quantity, otherwise the storing itself failed.
  balance = 0;
  if (!StoreMovementLine(W().NewLine, overwrite, balance)) {
    if (balance < 0) StockUpdateRefused(r);
    else Fail(r, "Řádek dokladu zásob nelze uložit"_kam);
    return;
  }
  r.Written = true;
  // The item has been written with the movement.
  W().ItemRead = false;
}

// Operation 1 posts a new movement, 2 corrects the stored one and 3 removes it. The item must have
// been loaded before, since its current price values the line. The checks come before the first
// write, and a test run ends after them.
void StoreLineMovement(TTradeDocumentStoreRequest& r) {
  r.FailingLine = 0;
  if (!r.MoveStock || r.Failed) return;
  r.LineStockOperation = r.LineState;
  // A document that had no movements until now has none to correct, so its lines are posted as new
  // whatever their line state.
  if (r.MakeMovementsNow && r.Operation == 2) r.LineStockOperation = 1;
  const TDocumentLine& stockLine = r.LineStockOperation == 1 ? I().CurrentLine : I().OldLine;
  if (stockLine.MATERIAL == 0) return;
  W().NewLine = TStockMovementLine{};
  W().OldLine = TStockMovementLine{};
  const uint8_t source = StockSourceType();
  if (r.LineStockOperation == 2 || r.LineStockOperation == 3) {
    // The key uses the stored document number, because the number may have been changed in this
    // correction.
    const std::string key = TradeDocumentLineKey(I().Old.CISLOFA.view(), r.LineSlot);
    if (!FindMovementLineOfDocumentLine(source, key, W().OldLine)) {
      Fail(r, "V souboru řádků pohybů zásob není záznam o odpisu zásob"_kam);
      return;
    }
    // Starting from the stored movement gives the correction below its former values to keep.
    W().NewLine = W().OldLine;
  }
  TDocumentLine& line = I().CurrentLine;
  if (r.LineStockOperation == 1 || r.LineStockOperation == 2) {
    // The counter numbers the movement lines in sequence and ends up as the header's item count.
    // Removed lines do not raise it.
    r.MovementLines = uint8_t(r.MovementLines + 1);
    line.NAKUPCEN = W().Item.AKTUCENA;
    // The document is valued at the item's current price, not the selling price: 4 pieces at 12.50
    // add 50.
    r.MovementValue += double(W().Item.AKTUCENA) * double(line.FAKTMNOZ);
    // The call below clears W().NewLine, so the former values are saved here.
    const TStockMovementLine kept = W().NewLine;
    NewMovementLineFromDocumentLine(line, r.MovementLines, W().NewHeader, W().NewLine);
    if (I().Current.TYP_PREVOD == 1 || I().Current.TYP_PREVOD == 2) {
      W().NewLine.NSKLAD = I().Current.SKLADPREVO;
      W().NewLine.NSKLPOL = line.SKLPOLOZ;
    }
    // On the same item the movement keeps its place in the item's sequence and the earlier values
    // stored with it. When the item changes they belong to the former item and must not be carried
    // over.
    if (r.LineStockOperation == 2 && kept.SKLAD.view() == W().NewLine.SKLAD.view() &&
        kept.SKLPOL.view() == W().NewLine.SKLPOL.view()) {
      W().NewLine.OLDCENA = kept.OLDCENA;
      W().NewLine.OLDMNOZS = kept.OLDMNOZS;
      W().NewLine.OLDHODNOTA = kept.OLDHODNOTA;
      W().NewLine.OLDDATPOHY = kept.OLDDATPOHY;
      W().NewLine.OLDPORADIA = kept.OLDPORADIA;
      W().NewLine.PORADIAKT = kept.PORADIAKT;
    }
  }
  // The kind is set before each check because a refusal picks its message and the repair of the
  // line by it: 1 new line, 2 changed line, 3 former item, 4 new item, 5 removed line.
  r.StockErrorKind = 0;
  double& balance = r.StockShortfall;
  switch (r.LineStockOperation) {
    case 1: {
      r.StockErrorKind = 1;
      const TStockMovementLine fresh = W().NewLine;
      // Applied to the item in memory as a check only. The real posting is done by the store
      // service on a freshly read item, and this changed image is not written.
      if (!UpdateStockItem(W().Item, W().NewLine, balance)) {
        StockUpdateRefused(r);
        return;
      }
      if (r.TestOnly) return;
      StoreNewMovementLine(r, fresh);
      return;
    }
    case 2: {
      const bool moved = W().OldLine.SKLAD.view() != W().NewLine.SKLAD.view() ||
                         W().OldLine.SKLPOL.view() != W().NewLine.SKLPOL.view();
      // The line now names another item: the movement is taken from the former item and posted to
      // the new one. Both sides are checked before the first write, so a shortage found on the new
      // item leaves the former movement in place.
      if (moved) {
        r.StockErrorKind = 3;
        if (!CanReverseDocumentMovement(balance, W().OldLine)) {
          StockUpdateRefused(r);
          return;
        }
        r.StockErrorKind = 4;
        if (!CanApplyDocumentMovement(balance, W().NewLine)) {
          StockUpdateRefused(r);
          return;
        }
        if (r.TestOnly) return;
        r.StockErrorKind = 3;
        if (!DeleteDocumentMovement(balance, W().OldLine)) {
          StockUpdateRefused(r);
          return;
        }
        // Set at once, because stored data has changed even if the posting to the new item fails
        // after this.
        r.Written = true;
        r.StockErrorKind = 4;
        // W().Item holds the former item, so the new one is read into its own record.
        TStockItem target{};
        target.SKLAD = W().NewLine.SKLAD;
        target.SKLPOL = W().NewLine.SKLPOL;
        NormalizeStockItemRecord(target);
        if (!ReadStockItem(target)) {
          StockUpdateRefused(r);
          return;
        }
        const TStockItem before = target;
        if (!UpdateStockItem(target, W().NewLine, balance)) {
          StockUpdateRefused(r);
          return;
        }
        if (!WriteStockItem(before, target)) {
          r.Failed = true;
          return;
        }
        AddTargetMovementLine(r);
        // The item of the line is now the target item: nothing more of the
        // former item is written back.
        W().ItemRead = false;
        return;
      }
      r.StockErrorKind = 2;
      if (!CanApplyDocumentMovement(balance, W().NewLine)) {
        StockUpdateRefused(r);
        return;
      }
      if (r.TestOnly) return;
      const TStockItem copy = W().Item;
      // The item first takes the values held in the stored movement, and the corrected line is
      // applied from there rather than on top of the current state.
      CopyLineValuesToStockItem(W().Item, W().OldLine);
      if (!UpdateStockItem(W().Item, W().NewLine, balance)) {
        StockUpdateRefused(r);
        W().Item = copy;
        return;
      }
      // The correction changed nothing. The item gets back the image from before the trial, so the
      // write that follows finds no difference.
      if (std::memcmp(&W().NewLine, &W().OldLine, sizeof(TStockMovementLine)) == 0) {
        W().Item = copy;
        return;
      }
      if (!UpdateMovementLine(W().OldLine, W().NewLine)) {
        Fail(r, "Řádek nelze opravit"_kam);
        return;
      }
      r.Written = true;
      // Later movements of the item build on this one and have to be replayed: with POCETDOKL 6,
      // correcting movement 4 replays from 5, while correcting movement 6 replays none. The
      // resulting item is written by the caller, MoveLineStock.
      if (W().NewLine.PORADIAKT < W().Item.POCETDOKL &&
          !ReplayDocumentMovements(balance, W().NewLine.PORADIAKT + 1, W().Item))
        Fail(r, "Řádek nelze opravit"_kam);
      return;
    }
    case 3:
      r.StockErrorKind = 5;
      if (!CanReverseDocumentMovement(balance, W().OldLine)) {
        StockUpdateRefused(r);
        return;
      }
      if (r.TestOnly) return;
      if (!DeleteDocumentMovement(balance, W().OldLine)) StockUpdateRefused(r);
      else r.Written = true;
      // The engine has written the item without the movement.
      W().ItemRead = false;
      return;
    default: return;
  }
}

std::string PeriodLines() {
  return std::string("Aktuální období : \x01"_kam) + common::PeriodSettings.ucetniObdobi + "\x01~" +
         std::string(" Období dokladu : \x01"_kam) + I().Current.OBDOBI.str() + "\x01~~";
}

// StockDocumentReady is set only at the very end, so each early return makes the line and header
// steps do nothing. The operation on the stock document may differ from the one on the trade
// document, as a correction can create the first movements.
void PrepareStockMovementDocument(TTradeDocumentStoreRequest& r) {
  r.StockDocumentReady = false;
  if (r.Failed || r.PlainStore || I().Current.TYPFAKT != 0) return;
  if (!StockRecordsKept()) {
    // Stock is not kept here (or its files are not open): the document is
    // stored without stock movements, and the log says so once per store of
    // a document whose goods would have moved (a corrected document whose
    // lines and number stay as stored moves none).
    const bool goodsChanged = r.Operation != 2 || TradeDocumentStockChanged();
    if (r.MoveStock && !r.TestOnly && StockItemNumberSettings().StockKept && goodsChanged)
      WriteProgramLogLine(std::string("Doklad "_kam) + Trimmed(I().Current.CISLOFA.view()) +
                          std::string(" uložen bez pohybů zásob: soubory zásob nejsou otevřeny"_kam));
    return;
  }
  // A document whose period has month zero moves no stock, even when movements were asked for.
  if (common::IsPeriodMonthZero(I().Current.OBDOBI.view())) {
    r.MoveStock = false;
    r.MakeMovementsNow = false;
    return;
  }
  r.StockOperation = r.Operation;
  if (r.MakeMovementsNow && r.Operation == 2) {
    // SKLADOVAFA marks a stored document that already has movements. The request to make them now
    // is then dropped and an ordinary correction follows; without the mark the correction creates
    // a new stock document.
    if (I().Old.SKLADOVAFA != 0) {
      r.MakeMovementsNow = false;
    } else {
      r.StockOperation = 1;
      r.MoveStock = true;
    }
  }
  if (r.StockOperation == 2 || r.StockOperation == 3) {
    // Without movements there is nothing to correct or remove. With them the stock must follow the
    // document, whatever MoveStock was on entry.
    if (I().Old.SKLADOVAFA == 0) return;
    r.MoveStock = true;
  }
  if (!r.MoveStock) return;
  if (r.StockOperation == 2 && !TradeDocumentStockChanged()) {
    r.MoveStock = false;
    return;
  }
  // The period question belongs to the test run, so the storing run does not ask it again.
  if (r.TestOnly) {
    CheckStockPeriodCollision(r);
    if (r.Failed) return;
  }
  // The line steps add to these two and the header step reads them, so they must start from zero
  // for each document.
  r.MovementValue = 0;
  r.MovementLines = 0;
  W().NewHeader = TStockMovementHeader{};
  W().OldHeader = TStockMovementHeader{};
  W().DeliveryText.clear();
  const uint8_t source = StockSourceType();
  if (r.StockOperation == 2 || r.StockOperation == 3) {
    // The counterpart made for a transfer is not changed along with this document, so the test run
    // asks whether to go on. A refusal fails the request.
    if (r.TestOnly && (I().Current.TYP_PREVOD == 1 || I().Current.TYP_PREVOD == 2)) {
      TStockMovementHeader existing{};
      if (FindMovementHeader(I().Current.DOKLAD_ZAS.view(), existing)) {
        const std::string text = BoxedLineHook("Vazba na doklady převodu"_kam) +
                                 std::string("K dokladu byla vytvořena převodka : [\x01"_kam) +
                                 Trimmed(existing.DOKLADPREV.view()) + "\x01], " +
                                 std::string("která nebude aktualizována (opravena, zrušena).~"_kam) + "~" +
                                 std::string(
                                     "\x03"
                                     "Chcete pokračovat v akci?\x03"_kam);
        if (!WarningQuestionHook(text)) {
          r.Failed = true;
          return;
        }
      }
    }
    if (!FindMovementHeaderOfDocument(I().Old.CISLOFA.view(), source, W().NewHeader)) {
      Fail(r, BoxedLineHook("Chyba souboru pohybů zásob"_kam) + std::string("Doklad zásob nenalezen.~"_kam) +
                  std::string("\x02"
                              "Aktualizace stavu skladu nemůže být provedena.\x02"_kam));
      return;
    }
    // The stored header stays as the old image: the header step compares with it, and updates or
    // deletes by it.
    W().OldHeader = W().NewHeader;
  }
  if (r.StockOperation == 1) {
    NewMovementHeader(W().NewHeader);
    AssignStockDocumentNumber(W().NewHeader);
    if (!r.TestOnly &&
        HasStockLines(TradeDocumentLineBuffer().Allocated ? TradeDocumentLineBuffer().Lines.get() : nullptr)) {
      shell::InstallationRecord().StartDoklad = W().NewHeader.DOKLAD;
      // Only with this setting at 1 is the proposed number offered for change. It travels through
      // StartDoklad and returns to the header from there, changed or not.
      if (shell::GlobalNumber("Zasoby_AutOdpis", "TestDokladuZasob") == 1) {
        std::string number = shell::InstallationRecord().StartDoklad.str();
        if (!StockDocumentNumberDialogHook("Odpis ze stavu zásob"_kam, number, W().DeliveryText)) {
          r.Failed = true;
          return;
        }
        shell::InstallationRecord().StartDoklad = number;
      }
      W().NewHeader.DOKLAD = shell::InstallationRecord().StartDoklad;
      ChangeNumberSeries(W().NewHeader);
    }
  }
  if (r.StockOperation == 1 || r.StockOperation == 2) {
    // The header has to be complete before the first line step, as the lines copy from it.
    FillMovementHeaderFromDocument(I().Current, W().NewHeader);
    NormalizeMovementHeader(W().NewHeader);
  }
  r.StockDocumentReady = true;
}

// Only modules 15 and 19 change order quantities, and only with both settings on. It works on the
// same item images as the movement step but does not depend on a prepared stock document.
void UpdateOrderReservations(TTradeDocumentStoreRequest& r) {
  if (r.Failed || r.TestOnly || r.Quiet || r.PlainStore) return;
  const uint8_t m = CurrentTradeModuleCode();
  if (m != 15 && m != 19) return;
  const shell::TInstallationRecord& s = shell::InstallationRecord();
  if (s.PovinyObjedna == 0 || s.InsEvidObjedNaSklKarte == 0 || !StockRecordsKept()) return;
  LoadLineStockItem(r);
  if (r.Failed || !W().ItemRead) return;
  ApplyOrderQuantities(W().Item, m, r.LineState, I().CurrentLine, I().OldLine);
  WriteLineStockItem(r);
}

void MoveLineStock(TTradeDocumentStoreRequest& r) {
  if (!r.StockDocumentReady || r.Failed) return;
  LoadLineStockItem(r);
  if (r.Failed) return;
  StoreLineMovement(r);
  // Takes effect mainly after a correction on the same item. The other paths have had the item
  // written already and cleared ItemRead.
  WriteLineStockItem(r);
}

void StoreStockMovementHeader(TTradeDocumentStoreRequest& r) {
  if (r.Failed || !r.MoveStock || !r.StockDocumentReady || I().Current.TYPFAKT != 0 || !StockRecordsKept()) return;
  TTradeDocumentHeader& h = I().Current;
  TStockMovementHeader& m = W().NewHeader;
  if (r.StockOperation == 1 || r.StockOperation == 2) {
    // No line moved stock, so no header is written and the mark is cleared. The next correction
    // reads that mark to learn whether movements exist.
    if (r.MovementLines == 0) {
      h.SKLADOVAFA = 0;
      return;
    }
    h.SKLADOVAFA = 1;
    m.POCETPOLOZ = r.MovementLines;
    m.SUMCENA = r.MovementValue;
    FillMovementHeaderFromDocument(h, m);
    NormalizeMovementHeader(m);
  }
  if (r.TestOnly) return;
  switch (r.StockOperation) {
    case 1: {
      TStockMovementHeader existing{};
      // A number already in use fails the store instead of replacing the other document's header.
      if (FindMovementHeader(m.DOKLAD.view(), existing)) {
        Fail(r, "Hlavička dokladu zásob se stejným číslem již existuje."_kam);
        return;
      }
      if (!AddMovementHeader(m)) {
        Fail(r, "Hlavičku dokladu zásob nelze uložit"_kam);
        return;
      }
      r.Written = true;
      // The number is registered and noted in the document only after the header has been stored.
      // A later correction finds the transfer through DOKLAD_ZAS.
      RegisterStockDocumentNumber(m);
      h.DOKLAD_ZAS = m.DOKLAD;
      if (MovementKindsOpen() && (h.TYP_PREVOD == 1 || h.TYP_PREVOD == 2)) CreateTransferCounterpart(m);
      return;
    }
    case 2:
      // A header equal to the stored one byte for byte is not written again.
      if (std::memcmp(&m, &W().OldHeader, sizeof(TStockMovementHeader)) == 0) return;
      if (!UpdateMovementHeader(W().OldHeader, m)) Fail(r, "Hlavičku dokladu zásob nelze opravit"_kam);
      else r.Written = true;
      return;
    case 3:
      if (!DeleteMovementHeader(W().OldHeader)) Fail(r, "Hlavičku dokladu zásob nelze zrušit"_kam);
      else r.Written = true;
      return;
    default: return;
  }
}

// Applies only to documents from the editor. Another year is refused outright because the stock
// files are yearly; another month of the same year is left to the user. ResultCode is 1 as soon as
// the periods differ, even if the user agrees.
void CheckStockPeriodCollision(TTradeDocumentStoreRequest& r) {
  if (!r.FromEditor) return;
  const std::string current = common::PeriodSettings.ucetniObdobi;
  const std::string period = I().Current.OBDOBI.str();
  if (period == current) return;
  r.ResultCode = 1;
  if (common::YearOfPeriod(period) != common::YearOfPeriod(current)) {
    WarningHook(BoxedLineHook("Kolize období"_kam) + PeriodLines() +
                std::string("\x02Soubory zásob jsou roční. Právě teď jsou otevřeny pro rok ["_kam) +
                current.substr(3, 2) + "].\x02~~" + std::string("Akci nelze provést, doklad zásob patří "_kam) +
                std::string("do ročního souboru pro rok ["_kam) + period.substr(3, 2) + "].");
    r.Failed = true;
    return;
  }
  if (!WarningQuestionHook(BoxedLineHook("Období mimo rozsah"_kam) + PeriodLines() +
                           std::string("Období v dokladu je jiné než období aktuální.~"_kam) +
                           std::string("\x03"
                                       "Chcete opravdu doklad uložit na disk ?\x03"_kam)))
    r.Failed = true;
}

void StockUpdateRefused(TTradeDocumentStoreRequest& r) {
  // Only the first refusal sets the failing line. In quiet mode nothing is shown and the line
  // stays as it is; the separate report step can do both later from the values left in the
  // request.
  if (!r.Failed) r.FailingLine = r.LineSlot;
  r.Failed = true;
  if (r.Quiet) return;
  ReportStockRefusal(r);
}

// Besides the message it repairs the current line and its copy in the line buffer. It relies on
// the error kind, shortfall and line slot left by the refused check. ResultCode is 3 for a reduced
// quantity, 2 for a restored line and 5 for any other kind.
void ReportStockRefusal(TTradeDocumentStoreRequest& r) {
  if (!r.Failed) return;
  r.ResultCode = 5;
  TDocumentLine& line = I().CurrentLine;
  const std::string title = BoxedLineHook(Trimmed(W().Item.NAZEVPOL.view()));
  const std::string items = StockItemLines(std::string(line.SKLAD.view()), std::string(line.SKLPOLOZ.view()));
  switch (r.StockErrorKind) {
    case 1:
    case 2:
    case 4: {
      r.ResultCode = 3;
      // The shortfall is negative, so adding it gives what the stock allows: 10 requested with a
      // shortfall of -3 leaves 7.
      const double allowed = double(line.FAKTMNOZ) + r.StockShortfall;
      WarningHook(title + items + "~~" + std::string("Požadované množství : \x01"_kam) + Quantity(line.FAKTMNOZ) +
                  "\x01~" + std::string("  Povolené množství : \x01"_kam) + Quantity(allowed) + "\x01~~" +
                  std::string("\x02Požadované množství bylo upraveno.\x02"_kam));
      line.FAKTMNOZ = allowed;
      break;
    }
    case 3:
      r.ResultCode = 2;
      WarningHook(BoxedLineHook("Nedovolená změna skladové položky"_kam) + std::string("Původní : \x01"_kam) +
                  Trimmed(W().OldLine.SKLAD.view()) + "/" + Trimmed(W().OldLine.SKLPOL.view()) + "\x01~" +
                  std::string("   Nová : \x01"_kam) + Trimmed(line.SKLAD.view()) + "/" + Trimmed(line.SKLPOLOZ.view()) +
                  "\x01~~" + std::string("Požadovaná změna by způsobila u původní položky nedovolený zůstatek ("_kam) +
                  Quantity(r.StockShortfall) + ").~~" +
                  std::string("\x02Nová položka nahrazena původní položkou.\x02"_kam));
      // The whole stored line comes back, not just its item number, so other edits of the line are
      // dropped too.
      line = I().OldLine;
      break;
    case 5:
      r.ResultCode = 2;
      WarningHook(title + items + "~" + std::string("~Zrušení "_kam) + std::to_string(int(r.LineSlot)) +
                  std::string(". řádku by způsobilo u skladové položky nedovolený zůstatek ("_kam) +
                  Quantity(r.StockShortfall) + ").~" + "~" + std::string("\x02Zrušení dokladu není možné.\x02"_kam));
      line = I().OldLine;
      break;
    default: break;
  }
  TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  // Slots count from 1 and the buffer from 0, so slot 1 is element 0. A slot outside the buffer's
  // range changes only the current line.
  if (b.Allocated && r.LineSlot >= 1 && r.LineSlot <= invoices::kMaxDocumentLines)
    b.Lines[size_t(r.LineSlot - 1)] = line;
}

}  // namespace

// Has to run before the first document is stored, as the trade side reaches these steps only
// through the hook. The handler captures nothing; what the steps pass on lies in the request and
// the static images.
void StoreDocumentStockSide() {
  trade::StockSideOfStoreHook.Set([](trade::TStockStoreStep step, TTradeDocumentStoreRequest& r) {
    switch (step) {
      case trade::ssPrepare: PrepareStockMovementDocument(r); break;
      case trade::ssOrderQuantities: UpdateOrderReservations(r); break;
      case trade::ssLineMovement: MoveLineStock(r); break;
      case trade::ssHeader: StoreStockMovementHeader(r); break;
      case trade::ssReportRefusal: ReportStockRefusal(r); break;
    }
  });
}

}  // namespace orb::stock
