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
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_movements.h"
#include "trade/core/stock_services.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::stock {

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
trade::TStockServices& S() { return trade::StockServices(); }
std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Quantity(double q) { return common::TrimText(common::FormatQuantity(q)); }

void Fail(TTradeDocumentStoreRequest& r, std::string_view message) { FailTradeStore(r, message); }

void CheckStockPeriodCollision(TTradeDocumentStoreRequest& r);
void StockUpdateRefused(TTradeDocumentStoreRequest& r);
void ReportStockRefusal(TTradeDocumentStoreRequest& r);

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
  NormalizeStockItemRecord(W().Item);
  if (!ReadStockItem(W().Item)) {
    r.Failed = true;
    return;
  }
  W().ItemCopy = W().Item;
  W().ItemRead = true;
}

void WriteLineStockItem(TTradeDocumentStoreRequest& r) {
  if (r.Quiet || r.TestOnly || r.PlainStore || !W().ItemRead || r.Failed) return;
  if (std::memcmp(&W().Item, &W().ItemCopy, sizeof(TStockItem)) == 0) return;
  if (!WriteStockItem(W().ItemCopy, W().Item)) {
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
  if (!MovementLineKeysCollide(W().NewLine)) return true;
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
  W().NewLine = fresh;
  double& balance = r.StockShortfall;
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
    if (!FindMovementLineOfDocumentLine(source, key, W().OldLine)) {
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
        r.Written = true;
        r.StockErrorKind = 4;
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
      CopyLineValuesToStockItem(W().Item, W().OldLine);
      if (!UpdateStockItem(W().Item, W().NewLine, balance)) {
        StockUpdateRefused(r);
        W().Item = copy;
        return;
      }
      if (std::memcmp(&W().NewLine, &W().OldLine, sizeof(TStockMovementLine)) == 0) {
        W().Item = copy;
        return;
      }
      if (!UpdateMovementLine(W().OldLine, W().NewLine)) {
        Fail(r, "Řádek nelze opravit"_kam);
        return;
      }
      r.Written = true;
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
    NormalizeMovementHeader(W().NewHeader);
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
    NormalizeMovementHeader(m);
  }
  if (r.TestOnly) return;
  switch (r.StockOperation) {
    case 1: {
      TStockMovementHeader existing{};
      if (FindMovementHeader(m.DOKLAD.view(), existing)) {
        Fail(r, "Hlavička dokladu zásob se stejným číslem již existuje."_kam);
        return;
      }
      if (!AddMovementHeader(m)) {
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
  const std::string items = StockItemLines(std::string(line.SKLAD.view()), std::string(line.SKLPOLOZ.view()));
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

}  // namespace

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
