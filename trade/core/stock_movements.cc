#include "trade/core/stock_movements.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/movement_kinds.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "records/stock/stock_files.h"
#include "trade/core/production_run.h"
#include "trade/core/record_helpers.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

namespace {

bool NotDone(std::string_view service) {
  WriteProgramLogLine(std::string(service) + std::string(" - neprovedeno: zásoby zatím nejsou k dispozici"_kam));
  return false;
}

TTradeStoreImages& I() { return TradeStoreImages(); }
TStockWorkImages& W() { return StockWorkImages(); }
TStockServices& S() { return StockServices(); }
bool MoneyZero(double x) { return std::fabs(x) <= 0.0095; }
std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Quantity(double q) { return common::TrimText(common::FormatQuantity(q)); }

void Fail(TTradeDocumentStoreRequest& r, std::string_view message) { FailTradeStore(r, message); }

// The line whose stock the current line step moves: the current line for a
// new line, else the stored one.
const TDocumentLine& LineOfState(uint8_t state) { return state == 1 ? I().CurrentLine : I().OldLine; }

void LoadLineStockItem(TTradeDocumentStoreRequest& r) {
  W().Item = TStockItem{};
  W().ItemCopy = TStockItem{};
  W().ItemRead = false;
  if (!IsGoodsLine()) return;
  const TDocumentLine& l = LineOfState(r.LineState);
  W().Item.SKLAD = l.SKLAD;
  W().Item.SKLPOL = l.SKLPOLOZ;
  stock::NormalizeStockItemRecord(W().Item);
  if (!S().ReadItem(W().Item)) {
    r.Failed = true;
    return;
  }
  W().ItemCopy = W().Item;
  W().ItemRead = true;
}

void WriteLineStockItem(TTradeDocumentStoreRequest& r) {
  if (r.Quiet || r.TestOnly || r.PlainStore || !W().ItemRead || r.Failed) return;
  if (std::memcmp(&W().Item, &W().ItemCopy, sizeof(TStockItem)) == 0) return;
  if (!S().WriteItem(W().ItemCopy, W().Item)) {
    r.Failed = true;
    return;
  }
  r.Written = true;
  W().ItemCopy = W().Item;
}

// A new line whose unique keys collide with a stored one (a line lost by
// an earlier run) is stored over it when the user says so; false when not.
bool MayStoreMovementLine(TTradeDocumentStoreRequest& r, bool& overwrite) {
  overwrite = false;
  if (!stock::MovementLineKeysCollide(W().NewLine)) return true;
  const std::string text = BoxedLineHook("Řádky pohybů zásob"_kam) +
                           std::string("Mám přepsat ztracený řádek dokladu?"_kam) + "~" +
                           std::string("Doklad zásob \x01"_kam) + Trimmed(W().NewLine.CISVETY.view()) +
                           std::string("\x01, doklad \x01"_kam) + Trimmed(W().NewLine.RAD_EXTDOK.view()) + "\x01";
  if (!QuestionHook(text)) {
    r.Failed = true;
    return false;
  }
  overwrite = true;
  return true;
}

bool AddMovementLine(TTradeDocumentStoreRequest& r) {
  bool overwrite = false;
  if (!MayStoreMovementLine(r, overwrite)) return false;
  if (!S().AddLine(W().NewLine, overwrite)) {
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
  W().NewLine = fresh;
  double& balance = r.StockShortfall;
  balance = 0;
  if (!S().StoreMovementLine(W().NewLine, overwrite, balance)) {
    if (balance < 0) StockUpdateRefused(r);
    else Fail(r, "Řádek dokladu zásob nelze uložit"_kam);
    return;
  }
  r.Written = true;
  // The item has been written with the movement.
  W().ItemRead = false;
}

void StoreLineMovement(TTradeDocumentStoreRequest& r) {
  r.FailingLine = 0;
  if (!r.MoveStock || r.Failed) return;
  r.LineStockOperation = r.LineState;
  if (r.MakeMovementsNow && r.Operation == 2) r.LineStockOperation = 1;
  const TDocumentLine& stockLine = r.LineStockOperation == 1 ? I().CurrentLine : I().OldLine;
  if (stockLine.MATERIAL == 0) return;
  W().NewLine = TStockMovementLine{};
  W().OldLine = TStockMovementLine{};
  const uint8_t source = StockSourceType();
  if (r.LineStockOperation == 2 || r.LineStockOperation == 3) {
    const std::string key = TradeDocumentLineKey(I().Old.CISLOFA.view(), r.LineSlot);
    if (!S().FindLineOfDocumentLine(source, key, W().OldLine)) {
      Fail(r, "V souboru řádků pohybů zásob není záznam o odpisu zásob"_kam);
      return;
    }
    W().NewLine = W().OldLine;
  }
  TDocumentLine& line = I().CurrentLine;
  if (r.LineStockOperation == 1 || r.LineStockOperation == 2) {
    r.MovementLines = uint8_t(r.MovementLines + 1);
    line.NAKUPCEN = W().Item.AKTUCENA;
    r.MovementValue += double(W().Item.AKTUCENA) * double(line.FAKTMNOZ);
    const TStockMovementLine kept = W().NewLine;
    NewMovementLineFromDocumentLine(line, r.MovementLines, W().NewHeader, W().NewLine);
    if (I().Current.TYP_PREVOD == 1 || I().Current.TYP_PREVOD == 2) {
      W().NewLine.NSKLAD = I().Current.SKLADPREVO;
      W().NewLine.NSKLPOL = line.SKLPOLOZ;
    }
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
  r.StockErrorKind = 0;
  double& balance = r.StockShortfall;
  switch (r.LineStockOperation) {
    case 1: {
      r.StockErrorKind = 1;
      const TStockMovementLine fresh = W().NewLine;
      if (!S().UpdateStockItem(W().Item, W().NewLine, balance)) {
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
      if (moved) {
        r.StockErrorKind = 3;
        if (!S().ReverseMovementOfDocumentLine(balance, W().OldLine)) {
          StockUpdateRefused(r);
          return;
        }
        r.StockErrorKind = 4;
        if (!S().MovementLineFromDocumentLine(balance, W().NewLine)) {
          StockUpdateRefused(r);
          return;
        }
        if (r.TestOnly) return;
        r.StockErrorKind = 3;
        if (!S().DeleteMovementOfDocumentLine(balance, W().OldLine)) {
          StockUpdateRefused(r);
          return;
        }
        r.Written = true;
        r.StockErrorKind = 4;
        TStockItem target{};
        target.SKLAD = W().NewLine.SKLAD;
        target.SKLPOL = W().NewLine.SKLPOL;
        stock::NormalizeStockItemRecord(target);
        if (!S().ReadItem(target)) {
          StockUpdateRefused(r);
          return;
        }
        const TStockItem before = target;
        if (!S().UpdateStockItem(target, W().NewLine, balance)) {
          StockUpdateRefused(r);
          return;
        }
        if (!S().WriteItem(before, target)) {
          r.Failed = true;
          return;
        }
        AddMovementLine(r);
        // The item of the line is now the target item: nothing more of the
        // former item is written back.
        W().ItemRead = false;
        return;
      }
      r.StockErrorKind = 2;
      if (!S().MovementLineFromDocumentLine(balance, W().NewLine)) {
        StockUpdateRefused(r);
        return;
      }
      if (r.TestOnly) return;
      const TStockItem copy = W().Item;
      S().CopyLineValuesToStockItem(W().Item, W().OldLine);
      if (!S().UpdateStockItem(W().Item, W().NewLine, balance)) {
        StockUpdateRefused(r);
        W().Item = copy;
        return;
      }
      if (std::memcmp(&W().NewLine, &W().OldLine, sizeof(TStockMovementLine)) == 0) {
        W().Item = copy;
        return;
      }
      if (!S().UpdateLine(W().OldLine, W().NewLine)) {
        Fail(r, "Řádek nelze opravit"_kam);
        return;
      }
      r.Written = true;
      if (W().NewLine.PORADIAKT < W().Item.POCETDOKL &&
          !S().UpdateMovementOfDocumentLine(balance, W().NewLine.PORADIAKT + 1, W().Item))
        Fail(r, "Řádek nelze opravit"_kam);
      return;
    }
    case 3:
      r.StockErrorKind = 5;
      if (!S().ReverseMovementOfDocumentLine(balance, W().OldLine)) {
        StockUpdateRefused(r);
        return;
      }
      if (r.TestOnly) return;
      if (!S().DeleteMovementOfDocumentLine(balance, W().OldLine)) StockUpdateRefused(r);
      else r.Written = true;
      // The engine has written the item without the movement.
      W().ItemRead = false;
      return;
    default: return;
  }
}

// Takes the old line's remaining quantities away (line states 2 and 3) and
// adds the new line's (1 and 2): received orders (15) their reservation and
// the quantity ordered by customers, issued orders (19) the quantity
// ordered from suppliers.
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

bool SameStockItem(const TDocumentLine& l, std::string_view store, std::string_view item) {
  return l.SKLAD.view() == store.substr(0, std::min<size_t>(store.size(), 5)) &&
         l.SKLPOLOZ.view() == item.substr(0, std::min<size_t>(item.size(), 15));
}

std::string PeriodLines() {
  return std::string("Aktuální období : \x01"_kam) + common::PeriodSettings.ucetniObdobi + "\x01~" +
         std::string(" Období dokladu : \x01"_kam) + I().Current.OBDOBI.str() + "\x01~~";
}

std::string ItemLines(const std::string& store, const std::string& item) {
  return std::string("              Sklad : \x01") + store + "\x01~" + std::string("   Skladová položka : \x01"_kam) +
         item + "\x01";
}

}  // namespace

TStockServices::TStockServices()
    : AssignStockDocumentNumber(
          [](TStockMovementHeader&) {
            WriteProgramLogLine(std::string(
                "AssignStockDocumentNumber - neprovedeno: číslo dokladu zásob z číselné řady nebylo přiděleno"_kam));
          },
          TStandIn{"StockServices().AssignStockDocumentNumber", "stock"}),
      FindHeader([](std::string_view, TStockMovementHeader&) { return NotDone("FindStockMovementHeader"); },
                 TStandIn{"StockServices()", "stock"}),
      CreateTransferDocument([](const TStockMovementHeader&, bool) { return NotDone("CreateTransferDocument"); }),
      ReadItem([](TStockItem&) { return NotDone("ReadStockItem"); }),
      WriteItem([](const TStockItem&, const TStockItem&) { return NotDone("WriteStockItem"); }),
      FindLineOfDocumentLine(
          [](uint8_t, std::string_view, TStockMovementLine&) { return NotDone("FindStockMovementLine"); }),
      AddLine([](const TStockMovementLine&, bool) { return NotDone("AddStockMovementLine"); }),
      UpdateLine(
          [](const TStockMovementLine&, const TStockMovementLine&) { return NotDone("UpdateStockMovementLine"); }),
      // Until the stock stores its own: the item read, the line applied, the
      // item written and the line added through the services above.
      StoreMovementLine([](TStockMovementLine& line, bool overwrite, double& balance) {
        TStockServices& s = StockServices();
        TStockItem item{};
        item.SKLAD = line.SKLAD;
        item.SKLPOL = line.SKLPOL;
        stock::NormalizeStockItemRecord(item);
        if (!s.ReadItem(item)) return false;
        const TStockItem before = item;
        return s.UpdateStockItem(item, line, balance) && s.WriteItem(before, item) && s.AddLine(line, overwrite);
      }),
      UpdateStockItem([](TStockItem&, TStockMovementLine&, double&) { return NotDone("UpdateStockItem"); }),
      MovementLineFromDocumentLine(
          [](double&, const TStockMovementLine&) { return NotDone("MovementLineFromDocumentLine"); }),
      ReverseMovementOfDocumentLine(
          [](double&, const TStockMovementLine&) { return NotDone("ReverseMovementOfDocumentLine"); }),
      DeleteMovementOfDocumentLine(
          [](double&, const TStockMovementLine&) { return NotDone("DeleteMovementOfDocumentLine"); }),
      UpdateMovementOfDocumentLine(
          [](double&, int32_t, TStockItem&) { return NotDone("UpdateMovementOfDocumentLine"); }),
      StockDocumentNumberDialog(
          [](std::string_view, std::string&, std::string&) {
            // The number proposed stays; the log says that it was not offered.
            WriteProgramLogLine(
                std::string("StockDocumentNumberDialog - neprovedeno: číslo dokladu zásob nebylo nabídnuto"_kam));
            return true;
          },
          TStandIn{"StockServices().StockDocumentNumberDialog", "trade-documents"}) {}

bool MovementKindsOpen() { return codelists::IsMovementKindListOpen(); }

TMovementKind GetMovementKind(std::string_view number) {
  TMovementKind k;
  codelists::TMovementKindRecord r{};
  if (!codelists::FindMovementKind(number, r)) return k;
  k.Found = true;
  k.MovementType = r.TypPohybu;
  k.MirrorKind = r.CisDrPohPr.str();
  k.TransferFiles = r.ExportPrev != 0;
  return k;
}

TStockServices& StockServices() {
  static TStockServices services;
  return services;
}
void ResetStockServices() { StockServices() = TStockServices{}; }

TStockWorkImages& StockWorkImages() {
  static TStockWorkImages images;
  return images;
}

bool StockRecordsKept() { return StockItemNumberSettings().StockKept && stock::StockFilesOpen(); }

uint8_t StockSourceType() {
  switch (CurrentTradeModuleCode()) {
    case 0: return 1;
    case 11: return 2;
    case 23: return 3;
    default: return 0;
  }
}

bool IsGoodsLine() {
  const TDocumentLine& l = I().CurrentLine;
  return !common::IsBlankOrZero(l.SKLPOLOZ.view()) && common::IsBlankOrZero(l.CISLOPOL.view());
}

// ---- Chain steps --------------------------------------------------------------

void PrepareStockMovementDocument(TTradeDocumentStoreRequest& r) {
  r.StockDocumentReady = false;
  if (r.Failed || r.PlainStore || I().Current.TYPFAKT != 0) return;
  if (!StockRecordsKept()) {
    // Stock is not kept here (or its files are not open): the document is
    // stored without stock movements, and the log says so once per store.
    if (r.MoveStock && !r.TestOnly && StockItemNumberSettings().StockKept)
      WriteProgramLogLine(std::string("Doklad "_kam) + Trimmed(I().Current.CISLOFA.view()) +
                          std::string(" uložen bez pohybů zásob: soubory zásob nejsou otevřeny"_kam));
    return;
  }
  if (common::IsPeriodMonthZero(I().Current.OBDOBI.view())) {
    r.MoveStock = false;
    r.MakeMovementsNow = false;
    return;
  }
  r.StockOperation = r.Operation;
  if (r.MakeMovementsNow && r.Operation == 2) {
    if (I().Old.SKLADOVAFA != 0) {
      r.MakeMovementsNow = false;
    } else {
      r.StockOperation = 1;
      r.MoveStock = true;
    }
  }
  if (r.StockOperation == 2 || r.StockOperation == 3) {
    if (I().Old.SKLADOVAFA == 0) return;
    r.MoveStock = true;
  }
  if (!r.MoveStock) return;
  if (r.StockOperation == 2 && !TradeDocumentStockChanged()) {
    r.MoveStock = false;
    return;
  }
  if (r.TestOnly) {
    CheckStockPeriodCollision(r);
    if (r.Failed) return;
  }
  r.MovementValue = 0;
  r.MovementLines = 0;
  W().NewHeader = TStockMovementHeader{};
  W().OldHeader = TStockMovementHeader{};
  W().DeliveryText.clear();
  const uint8_t source = StockSourceType();
  if (r.StockOperation == 2 || r.StockOperation == 3) {
    if (r.TestOnly && (I().Current.TYP_PREVOD == 1 || I().Current.TYP_PREVOD == 2)) {
      TStockMovementHeader existing{};
      if (S().FindHeader(I().Current.DOKLAD_ZAS.view(), existing)) {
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
    if (!stock::FindMovementHeaderOfDocument(I().Old.CISLOFA.view(), source, W().NewHeader)) {
      Fail(r, BoxedLineHook("Chyba souboru pohybů zásob"_kam) + std::string("Doklad zásob nenalezen.~"_kam) +
                  std::string("\x02"
                              "Aktualizace stavu skladu nemůže být provedena.\x02"_kam));
      return;
    }
    W().OldHeader = W().NewHeader;
  }
  if (r.StockOperation == 1) {
    S().NewMovementHeader(W().NewHeader);
    S().AssignStockDocumentNumber(W().NewHeader);
    if (!r.TestOnly &&
        HasStockLines(TradeDocumentLineBuffer().Allocated ? TradeDocumentLineBuffer().Lines.get() : nullptr)) {
      shell::InstallationRecord().StartDoklad = W().NewHeader.DOKLAD;
      if (shell::GlobalNumber("Zasoby_AutOdpis", "TestDokladuZasob") == 1) {
        std::string number = shell::InstallationRecord().StartDoklad.str();
        if (!S().StockDocumentNumberDialog("Odpis ze stavu zásob"_kam, number, W().DeliveryText)) {
          r.Failed = true;
          return;
        }
        shell::InstallationRecord().StartDoklad = number;
      }
      W().NewHeader.DOKLAD = shell::InstallationRecord().StartDoklad;
      S().ChangeNumberSeries(W().NewHeader);
    }
  }
  if (r.StockOperation == 1 || r.StockOperation == 2) {
    FillMovementHeaderFromDocument(I().Current, W().NewHeader);
    stock::NormalizeMovementHeader(W().NewHeader);
  }
  r.StockDocumentReady = true;
}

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
  WriteLineStockItem(r);
}

void StoreStockMovementHeader(TTradeDocumentStoreRequest& r) {
  if (r.Failed || !r.MoveStock || !r.StockDocumentReady || I().Current.TYPFAKT != 0 || !StockRecordsKept()) return;
  TTradeDocumentHeader& h = I().Current;
  TStockMovementHeader& m = W().NewHeader;
  if (r.StockOperation == 1 || r.StockOperation == 2) {
    if (r.MovementLines == 0) {
      h.SKLADOVAFA = 0;
      return;
    }
    h.SKLADOVAFA = 1;
    m.POCETPOLOZ = r.MovementLines;
    m.SUMCENA = r.MovementValue;
    FillMovementHeaderFromDocument(h, m);
    stock::NormalizeMovementHeader(m);
  }
  if (r.TestOnly) return;
  switch (r.StockOperation) {
    case 1: {
      TStockMovementHeader existing{};
      if (S().FindHeader(m.DOKLAD.view(), existing)) {
        Fail(r, "Hlavička dokladu zásob se stejným číslem již existuje."_kam);
        return;
      }
      if (!stock::AddMovementHeader(m)) {
        Fail(r, "Hlavičku dokladu zásob nelze uložit"_kam);
        return;
      }
      r.Written = true;
      S().RegisterStockDocumentNumber(m);
      h.DOKLAD_ZAS = m.DOKLAD;
      if (MovementKindsOpen() && (h.TYP_PREVOD == 1 || h.TYP_PREVOD == 2))
        S().CreateTransferDocument(m, h.TYP_PREVOD == 1);
      return;
    }
    case 2:
      if (std::memcmp(&m, &W().OldHeader, sizeof(TStockMovementHeader)) == 0) return;
      if (!stock::UpdateMovementHeader(W().OldHeader, m)) Fail(r, "Hlavičku dokladu zásob nelze opravit"_kam);
      else r.Written = true;
      return;
    case 3:
      if (!stock::DeleteMovementHeader(W().OldHeader)) Fail(r, "Hlavičku dokladu zásob nelze zrušit"_kam);
      else r.Written = true;
      return;
    default: return;
  }
}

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
  if (!r.Failed) r.FailingLine = r.LineSlot;
  r.Failed = true;
  if (r.Quiet) return;
  ReportStockRefusal(r);
}

void ReportStockRefusal(TTradeDocumentStoreRequest& r) {
  if (!r.Failed) return;
  r.ResultCode = 5;
  TDocumentLine& line = I().CurrentLine;
  const std::string title = BoxedLineHook(Trimmed(W().Item.NAZEVPOL.view()));
  const std::string items = ItemLines(std::string(line.SKLAD.view()), std::string(line.SKLPOLOZ.view()));
  switch (r.StockErrorKind) {
    case 1:
    case 2:
    case 4: {
      r.ResultCode = 3;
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
  if (b.Allocated && r.LineSlot >= 1 && r.LineSlot <= invoices::kMaxDocumentLines)
    b.Lines[size_t(r.LineSlot - 1)] = line;
}

// ---- Mapping ----------------------------------------------------------------------

// The movement header of a step of the production run: the run's kind and
// direction, today's date, the current period.
void FillProductionMovementHeader(const TProductionRun& run, TTradeDocumentHeader& h, TStockMovementHeader& m) {
  const shell::TInstallationRecord& s = shell::InstallationRecord();
  m.OBDOBI = common::PeriodSettings.ucetniObdobi;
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
    WarningHook("Chybí typ : produkce - spotřeba"_kam);
  }
  m.DATPOHYB = common::WorkingDate();
  m.FAKTURA = h.CISLOFA;
  m.STANICE = s.InsStanice;
  m.ZPRACOVANO = 1;
  S().StampMovementHeader(m);
}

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
      if (!common::TrimText(kind.MirrorKind).empty()) h.TYP_PREVOD = kind.TransferFiles ? 1 : 2;
    } else {
      m.TYPPOHYBU = 2;
    }
  } else {
    m.CISDRPOH = s.PohybVydej;
    m.TYPPOHYBU = 2;
  }
  m.DATPOHYB = h.DENPOVIN;
  m.FAKTURA = h.CISLOFA;
  m.PARTNER = h.CISLODBE;
  m.DODAVKA = common::TrimText(W().DeliveryText).empty() ? std::string("Automat. pohyb ") : W().DeliveryText;
  m.STANICE = s.InsStanice;
  m.TYP_EXTDOK = StockSourceType();
  m.ZPRACOVANO = 1;
  S().StampMovementHeader(m);
}

void NewMovementLineFromDocumentLine(const TDocumentLine& line, int order, const TStockMovementHeader& m,
                                     TStockMovementLine& ml) {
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

bool DuplicateStockItemInLines(std::string_view store, std::string_view item, int currentSlot, int lineCount) {
  if ((common::IsBlankOrZero(store) && common::IsBlankOrZero(item)) || !StockItemNumberSettings().StockKept)
    return false;
  if (shell::StartOptions().DuplicateStockItemAllowed) return false;
  const TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  if (!b.Allocated) return false;
  for (int slot = 1; slot <= std::min(lineCount, invoices::kMaxDocumentLines); ++slot) {
    if (slot == currentSlot || !SameStockItem(b.Lines[size_t(slot - 1)], store, item)) continue;
    WarningHook(BoxedLineHook("Duplicitní položka"_kam) + ItemLines(std::string(store), std::string(item)) + "~~" +
                std::string("\x02Číslo skladové položky lze v dokladu použít pouze jednou.\x02"_kam));
    return true;
  }
  return false;
}

bool HeaderStockItemInLines(std::string_view store, std::string_view item, int lineCount) {
  if ((common::IsBlankOrZero(store) && common::IsBlankOrZero(item)) || !StockItemNumberSettings().StockKept)
    return false;
  const TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  if (!b.Allocated) return false;
  for (int slot = 1; slot <= std::min(lineCount, invoices::kMaxDocumentLines); ++slot) {
    if (!SameStockItem(b.Lines[size_t(slot - 1)], store, item)) continue;
    WarningHook(BoxedLineHook("Skladová položka v hlavičce dokladu"_kam) +
                ItemLines(std::string(store), std::string(item)) + "~~" +
                std::string("Skladová položka z hlavičky dokladu nesmí být použita v jeho řádcích.~~"_kam) +
                std::string("\x02Stejná položka je na řádku č. ["_kam) + std::to_string(slot) + "]\x02");
    return true;
  }
  return false;
}

void OrderLineReservationHook(uint8_t lineState, const TDocumentLine& newLine, const TDocumentLine& oldLine,
                              bool active, uint8_t moduleCode) {
  if (!active || !stock::StockFilesOpen()) return;
  TStockItem item{};
  item.SKLAD = newLine.SKLAD;
  item.SKLPOL = newLine.SKLPOLOZ;
  stock::NormalizeStockItemRecord(item);
  if (!S().ReadItem(item)) return;
  const TStockItem before = item;
  ApplyOrderQuantities(item, moduleCode, lineState, newLine, oldLine);
  S().WriteItem(before, item);
}

double AvailableLineQuantity(const TDocumentLine& line, const TStockItem& item) {
  const double free = stock::StockItemFreeQuantity(item);
  return free < double(line.FAKTMNOZ) ? free : double(line.FAKTMNOZ);
}

}  // namespace orb::trade
