/*
 * Carries the closing state of the stock cards into the next fiscal year's item file as opening
 * state, and replaces one VAT rate by another on the cards. The carry-over opens this year's items
 * first and then switches the station's period, so that file names resolve to the next year's
 * files from there on. Documents that already exist in the next year are replayed afterwards on
 * top of the new opening state. The VAT change shares its pair of rates with the dialog through
 * StockVatRates.
 */
#include "stock/core/stock_year.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/stock_checks.h"
#include "stock/core/stock_passes.h"

namespace orb::stock {

namespace {

template <typename T>
auto Bytes(T& r) {
  return RecordBytes(r);
}

constexpr int kNextYearFileHalt = 501;

// The current period of the station (naming state and installation
// record) for the scope; every way out puts the former one back.
class TStationPeriod {
 public:
  // Members are built in the order of their declaration, so the former period is saved before
  // anything changes it. The destructor body restores the installation record and the scope then
  // ends by itself, on an early return too.
  explicit TStationPeriod(std::string_view period)
      : saved_(shell::InstallationRecord().UcetniObdobi.str()), scope_(period) {
    shell::InstallationRecord().UcetniObdobi = period;
  }
  ~TStationPeriod() { shell::InstallationRecord().UcetniObdobi = saved_; }

 private:
  std::string saved_;
  shell::TPeriodScope scope_;
};

std::string Colour1(std::string_view t) { return "\x01" + std::string(t) + "\x01"; }

// Works on a file variable of its own beside the shared StockItems() one, so the item files of
// both years can be open together.
void OpenNextYearFile(recfile::PRecordFile& file, void (*init)(recfile::PRecordFile&, std::string_view), uint8_t code) {
  init(file, shell::GetFileName(code));
  if (!recfile::OpenRecordFile(file)) Halt(kNextYearFileHalt);
}

void CloseFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  recfile::ResetEngineStatus();
}

void ZeroStockState(TStockItem& r) {
  r.POCMNOZS = 0.0;
  r.POCCENA = 0.0;
  r.POCHODNOTA = 0.0;
  r.AKTUMNOZS = 0.0;
  r.AKTUCENA = 0.0;
  r.AKTUHODNOT = 0.0;
  r.POCMNOZSP = 0.0;
  r.POCMNOZSV = 0.0;
  r.AKTUMNOZSP = 0.0;
  r.AKTUMNOZSV = 0.0;
}

// This year's current state as the opening state.
void TakeOpening(TStockItem& next, const TStockItem& now) {
  next.POCMNOZS = now.AKTUMNOZS;
  next.POCMNOZSP = now.AKTUMNOZSP;
  next.POCMNOZSV = now.AKTUMNOZSV;
  next.POCCENA = now.AKTUCENA;
  next.POCHODNOTA = now.AKTUHODNOT;
}

}  // namespace

TStockVatRates& StockVatRates() {
  static TStockVatRates r;
  return r;
}

// Until a dialog is installed the answer is no, and ChangeStockVatRates then returns without
// touching a card.
TStockYearHooks::TStockYearHooks() : VatRateDialog([](TStockVatRates&) { return false; }) {}

TStockYearHooks& StockYearHooks() {
  static TStockYearHooks h;
  return h;
}

void OpeningBalanceNextYear() {
  const std::string title("Aktualizace počátečního stavu zásob"_kam);
  if (!QuestionHook(BoxedLineHook(title) + std::string("Vytvořit počáteční stav zásob pro příští rok ?"_kam))) return;
  const std::string current = shell::Naming().UcetniObdobi;
  OpenStockItemFile();
  // Taken while the current period still holds: this handle stays on this year's cards after the
  // switch below.
  recfile::TRecordFile* items = StockItems().File;
  bool errors = false;
  const std::string next = common::NextFiscalYearFirstPeriod(current);
  TStationPeriod period(next);
  const std::string year = common::PeriodYearText(next);
  recfile::PRecordFile nextItems = nullptr, nextHeaders = nullptr;
  OpenNextYearFile(nextItems, InitStockItemFile, kStockItemFileCode);
  const int32_t itemCount = recfile::UsedRecordCount(nextItems);
  const bool itemsExist = itemCount > 0;
  OpenNextYearFile(nextHeaders, InitMovementHeaderFile, kMovementHeaderFileCode);
  const int32_t documentCount = recfile::UsedRecordCount(nextHeaders);
  const bool documentsExist = documentCount > 0;
  if (itemsExist) {
    const std::string text =
        BoxedLineHook(title) + std::string("Soubor stavu zásob za rok ["_kam) + Colour1(year) +
        std::string("] už existuje. "_kam) + std::string("Obsahuje celkem ["_kam) + Colour1(std::to_string(itemCount)) +
        std::string("] záznamů. "_kam) +
        (documentsExist ? std::string("V souboru pohybů je ["_kam) + Colour1(std::to_string(documentCount)) +
                              std::string("] dokladů. "_kam)
                        : std::string("V souboru pohybů nebyl nalezen žádný doklad. "_kam)) +
        "\x02" + std::string("Pokračovat v akci ?"_kam);
    if (!WarningQuestionHook(text)) {
      CloseFile(nextHeaders);
      CloseFile(nextItems);
      CloseStockItemFile();
      return;
    }
  }
  CloseFile(nextHeaders);
  OpenCheckProtocol(title);
  // Zeroing matters for cards found only in the next year's file: the carry-over overwrites the
  // state of cards present in both years but does not visit the others. A refusal leaves those
  // figures standing and the carry-over still runs.
  if (itemsExist &&
      WarningQuestionHook(BoxedLineHook(title) +
                          std::string("Provést vynulování množství a hodnoty všech položek stavu zásob pro rok "_kam) +
                          "[" + Colour1(year) + "] ?")) {
    progress::Open(title);
    progress::SetLine1("Vynulování stavu."_kam);
    ForEachLiveRecord<TStockItem>(nextItems, [&](TStockItem& r, int32_t n) {
      const TStockItem old = r;
      ZeroStockState(r);
      recfile::UpdateRecord(nextItems, Bytes(old), Bytes(r), n);
      recfile::ResetEngineStatus();
      return true;
    });
    progress::Close();
  }
  progress::Open(title);
  progress::SetLine1("Vytvoření počátečního stavu zásob."_kam);
  ForEachLiveRecord<TStockItem>(items, [&](TStockItem& now, int32_t) {
    TStockItem r{};
    r.SKLAD = now.SKLAD;
    r.SKLPOL = now.SKLPOL;
    int32_t found = 0;
    bool ok = true;
    // The lookup needs only store and item number; a hit reads the whole next-year card into r, so
    // its other data stay as they are. Opening and current state both take the closing figures: a
    // closing quantity of 12 gives POCMNOZS 12 and AKTUMNOZS 12, whatever stood there before.
    if (recfile::ReadRecordByMainKeyRef(nextItems, Bytes(r), found)) {
      const TStockItem old = r;
      TakeOpening(r, now);
      r.AKTUMNOZS = r.POCMNOZS;
      r.AKTUMNOZSP = r.POCMNOZSP;
      r.AKTUMNOZSV = r.POCMNOZSV;
      r.AKTUCENA = r.POCCENA;
      r.AKTUHODNOT = r.POCHODNOTA;
      ok = recfile::UpdateRecord(nextItems, Bytes(old), Bytes(r), found);
    } else {
      recfile::ResetEngineStatus();
      // The copy brings the current state along, so after TakeOpening it already equals the
      // opening state.
      r = now;
      TakeOpening(r, now);
      r.POCETDOKL = 0;
      ok = recfile::AddRecordWithKeys(nextItems, Bytes(r));
    }
    recfile::ResetEngineStatus();
    if (progress::Interrupted() || !ok) {
      errors = true;
      return false;
    }
    return true;
  });
  // This year's shared item file has to be closed here, because OpenStockItemFile below must open
  // it anew under the next year's period.
  CloseFile(nextItems);
  CloseStockItemFile();
  progress::Close();
  if (itemsExist && documentsExist) {
    // Under the next year's period the stock files are the next year's:
    // every card is replayed from its new opening state.
    OpenStockItemFile();
    OpenMovementLines();
    OpenMovementHeaders();
    CheckStockItemStates(title, 1, errors);
    CloseMovementHeaders();
    CloseMovementLines();
    CloseStockItemFile();
  }
  CloseCheckProtocol(title, errors);
}

// The two rates of a card are tested separately and by exact equality. Going from 22 to 19, a card
// with 22 and 12 becomes 19 and 12, and one with 22 twice counts once. A failed update is not
// counted.
int32_t ReplaceStockItemVatRate(recfile::TRecordFile* items, double oldRate, double newRate) {
  int32_t changed = 0;
  ForEachLiveRecord<TStockItem>(items, [&](TStockItem& r, int32_t n) {
    const TStockItem image = r;
    if (double(r.SAZBADPH) == oldRate) r.SAZBADPH = newRate;
    if (double(r.SAZBA2DPH) == oldRate) r.SAZBA2DPH = newRate;
    if (!recfile::RecordImagesEqual(Bytes(image), Bytes(r), sizeof r) &&
        recfile::UpdateRecord(items, Bytes(image), Bytes(r), n))
      ++changed;
    recfile::ResetEngineStatus();
    return true;
  });
  return changed;
}

bool AskStockVatRateChange(double& oldRate, double& newRate) {
  TStockVatRates& rates = StockVatRates();
  if (rates.Old == 0) {
    rates.Old = 22;
    rates.New = 19;
  }
  if (!StockYearHooks().VatRateDialog(rates)) return false;
  oldRate = rates.Old;
  newRate = rates.New;
  return true;
}

void ChangeStockVatRates() {
  double oldRate = 0, newRate = 0;
  if (!AskStockVatRateChange(oldRate, newRate)) return;
  // A file the caller already had open stays open; only one opened here is closed at the end.
  const bool opened = !StockItemFileIsOpen();
  if (opened) OpenStockItemFile();
  progress::Open("Změna sazeb DPH"_kam);
  ReplaceStockItemVatRate(StockItems().File, oldRate, newRate);
  progress::Close();
  if (opened) CloseStockItemFile();
  ReportHook(BoxedLineHook("Oprava DPH - hotovo"_kam));
}

}  // namespace orb::stock
