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

}  // namespace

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

namespace {

bool SameStockItem(const TDocumentLine& l, std::string_view store, std::string_view item) {
  return l.SKLAD.view() == store.substr(0, std::min<size_t>(store.size(), 5)) &&
         l.SKLPOLOZ.view() == item.substr(0, std::min<size_t>(item.size(), 15));
}

}  // namespace

std::string StockItemLines(const std::string& store, const std::string& item) {
  return std::string("              Sklad : \x01") + store + "\x01~" + std::string("   Skladová položka : \x01"_kam) +
         item + "\x01";
}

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
      AddLine([](const TStockMovementLine&, bool) { return NotDone("AddStockMovementLine"); }),
      UpdateStockItem([](TStockItem&, TStockMovementLine&, double&) { return NotDone("UpdateStockItem"); }),
      DeleteMovementOfDocumentLine(
          [](double&, const TStockMovementLine&) { return NotDone("DeleteMovementOfDocumentLine"); }),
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
    WarningHook(BoxedLineHook("Duplicitní položka"_kam) + StockItemLines(std::string(store), std::string(item)) + "~~" +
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
                StockItemLines(std::string(store), std::string(item)) + "~~" +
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
  if (!stock::ReadStockItem(item)) return;
  const TStockItem before = item;
  ApplyOrderQuantities(item, moduleCode, lineState, newLine, oldLine);
  stock::WriteStockItem(before, item);
}

double AvailableLineQuantity(const TDocumentLine& line, const TStockItem& item) {
  const double free = stock::StockItemFreeQuantity(item);
  return free < double(line.FAKTMNOZ) ? free : double(line.FAKTMNOZ);
}

}  // namespace orb::trade
