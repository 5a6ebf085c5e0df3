#include "stock/core/stock_write_off.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "base/kamenicky.h"
#include "records/stock/stock_files.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/computed_values.h"
#include "stock/core/production_run.h"
#include "trade/core/record_helpers.h"
#include "stock/core/document_stock.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_services.h"
#include "stock/core/posting_rules.h"
#include "stock/core/transfer_documents.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

namespace {

constexpr int kLines = invoices::kMaxDocumentLines;

std::string Trimmed(std::string_view t) { return common::TrimText(t); }
double Round2(double x) { return std::floor(x * 100.0 + 0.5 + 1e-9) / 100.0; }
uint8_t* Bytes(TDocumentLine& l) { return reinterpret_cast<uint8_t*>(&l); }

// The movement header, line and card the current step works on, and the
// document they come from.
struct TWriteOffImages {
  TStockMovementHeader Header{};
  TStockMovementLine Line{};
  TStockItem Item{};
  TTradeDocumentHeader Document{};
};
TWriteOffImages& W() {
  static TWriteOffImages images;
  return images;
}

bool IsGoodsLine(const TDocumentLine& l) {
  return !common::IsBlankOrZero(l.SKLPOLOZ.view()) && common::IsBlankOrZero(l.CISLOPOL.view());
}

std::string ItemText(const TDocumentLine& l) { return Trimmed(l.SKLAD.view()) + "/" + Trimmed(l.SKLPOLOZ.view()); }

std::string QuantityText(double q) { return Trimmed(common::FormatQuantity(q)); }
std::string Quantity12(double q) { return common::FormatNumberPicture(common::QuantityPrintPicture(12), q); }

std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

// A protocol entry of the current document made of several lines.
void WriteDocumentEntryHeadFirst(const std::vector<std::string>& lines) {
  const TTradeDocumentHeader& h = W().Document;
  print::WriteReportLineEmphasized(DocumentKindTitle() + ": [" + Trimmed(h.CISLOFA.view()) + "] - " + h.TEXTFAKT.str());
  for (const std::string& l : lines) print::WriteReportLine(l);
  print::WriteReportLine("");
}

std::string PeriodText(std::string_view period) { return common::PeriodWithCentury(period); }

std::string OtherPeriodText(bool test) {
  const std::string current = common::PeriodSettings.ucetniObdobi;
  return std::string(test ? "Období {"_kam : "Období na dokladu {"_kam) + PeriodText(W().Document.OBDOBI.view()) +
         std::string("} je jiné než aktuální {"_kam) + PeriodText(current) + "}.";
}

bool OtherPeriod(const TTradeDocumentHeader& h) {
  return h.OBDOBI.view() != std::string_view(common::PeriodSettings.ucetniObdobi);
}

// The movement header of the document as the store chain fills it.
void PrepareHeaderOf(TTradeDocumentHeader& h, TStockMovementHeader& m) {
  m = TStockMovementHeader{};
  stock::NewMovementHeader(m);
  m.DOKLAD = shell::InstallationRecord().StartDoklad;
  std::string delivery = WriteOffRun().DeliveryNumber;
  delivery.resize(15, ' ');
  TStockWorkImages& images = StockWorkImages();
  const std::string keptDelivery = images.DeliveryText;
  images.DeliveryText = delivery;
  FillMovementHeaderFromDocument(h, m);
  images.DeliveryText = keptDelivery;
  stock::NormalizeMovementHeader(m);
}

std::string NextNumber(std::string_view number) {
  std::string t = Trimmed(number);
  if (t.empty()) t = "0";
  common::IncrementNumberText(t);
  return common::RightAlignNumberOrZero(t, 6);
}

// Takes the next number from StartDoklad for the document; a number that a
// movement document has already moves on to the next free one.
std::string TakeStockDocumentNumber() {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::string number = common::RightAlignNumberOrZero(Trimmed(ins.StartDoklad.view()), 6);
  TStockMovementHeader existing{};
  for (int guard = 0; guard < 10000 && stock::FindMovementHeader(number, existing); ++guard) {
    const std::string next = NextNumber(number);
    WriteProgramLogLine(std::string("Odpis ze stavu zásob: číslo dokladu zásob "_kam) + Trimmed(number) +
                        std::string(" je obsazeno, použito "_kam) + Trimmed(next));
    number = next;
  }
  recfile::ResetEngineStatus();
  ins.StartDoklad = NextNumber(number);
  WriteOffRun().LastNumberTaken = number;
  return number;
}

bool WriteDocumentLine(const TDocumentLine& line) {
  recfile::TRecordFile* f = CurrentTradeFiles().Lines;
  if (f == nullptr) return false;
  TDocumentLine stored = line;
  int32_t n = 0;
  if (!recfile::ReadRecordByMainKeyRef(f, Bytes(stored), n)) return false;
  TDocumentLine fresh = line;
  return recfile::UpdateRecord(f, Bytes(stored), Bytes(fresh), n);
}

// Reads lines 1 .. POCRADK by their keys; a missing line stays empty.
int ReadLinesByKey(const TTradeDocumentHeader& h, std::vector<TDocumentLine>& lines) {
  lines.assign(kLines, TDocumentLine{});
  recfile::TRecordFile* f = CurrentTradeFiles().Lines;
  const int count = std::min<int>(h.POCRADK, kLines);
  if (f == nullptr) return 0;
  for (int i = 1; i <= count; ++i) {
    TDocumentLine& l = lines[size_t(i - 1)];
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
    int32_t n = 0;
    if (!recfile::ReadRecordByMainKeyRef(f, Bytes(l), n)) {
      recfile::ResetEngineStatus();
      l = TDocumentLine{};
    }
  }
  return count;
}

// The current document in the store images while its lines are mapped (the
// line mapping reads the partner from there).
struct TCurrentDocument {
  TTradeDocumentHeader kept;
  explicit TCurrentDocument(const TTradeDocumentHeader& h) : kept(TradeStoreImages().Current) {
    TradeStoreImages().Current = h;
  }
  ~TCurrentDocument() { TradeStoreImages().Current = kept; }
};

}  // namespace

void WriteOffProtocolHeader() {
  common::PrintPageHeaderNarrow(
      "Protokol - aktualizace stavu zásob."_kam,
      std::string("Účetní datum : "_kam) + common::DateToText("dd.mm.rrrr", common::WorkingDate()), "");
}

namespace {

// ---- The test ---------------------------------------------------------------------

struct TSummedIssue {
  std::string Store, Item;
  double Quantity = 0;
};
std::map<std::string, TSummedIssue>& Tree() {
  static std::map<std::string, TSummedIssue> tree;
  return tree;
}

bool TestDocumentWriteOff(recfile::TRecordFile*, uint8_t* record) {
  TTradeDocumentHeader h{};
  std::memcpy(&h, record, sizeof h);
  W().Document = h;
  TCurrentDocument current(h);
  TWriteOffRun& run = WriteOffRun();
  const bool production = ActiveProductionRun() != nullptr;
  const double demand = production ? ProductionDemand(h) : 1.0;
  if (production) {
    if (std::fabs(demand) < 0.00001) {
      WriteDocumentProtocolLine("Chybí množství pro výrobu (výroba v hlavičce kalkulace) ..."_kam, h);
      run.CheckWord |= kWriteOffNoProductionQuantity;
    }
    PrepareHeaderOf(h, W().Header);
  } else {
    if (h.SKLADOVAFA != 0) {
      WriteDocumentProtocolLine("Zboží bylo už dříve odepsáno ze stavu zásob."_kam, h);
      run.CheckWord |= kWriteOffDoneBefore;
    }
    if (OtherPeriod(h)) {
      WriteDocumentProtocolLine(OtherPeriodText(true), h);
      run.CheckWord |= kWriteOffOtherPeriod;
    }
    PrepareHeaderOf(h, W().Header);
    TStockMovementHeader earlier{};
    if (stock::FindMovementHeaderOfDocument(h.CISLOFA.view(), StockSourceType(), earlier)) {
      WriteDocumentProtocolLine(std::string("Odpis ze stavu zásob byl už proveden dokladem pohybu zásob : "_kam) +
                                    Trimmed(earlier.DOKLAD.view()),
                                h);
      run.CheckWord |= kWriteOffDoneBefore;
    }
  }
  recfile::ResetEngineStatus();
  std::vector<TDocumentLine> lines;
  const int count = ReadLinesByKey(h, lines);
  bool goods = false;
  for (int i = 1; i <= count; ++i) {
    TDocumentLine& l = lines[size_t(i - 1)];
    if (!IsGoodsLine(l)) continue;
    goods = true;
    if (production) {
      l.FAKTMNOZ = double(l.FAKTMNOZ) * demand;
      RecomputeTradeDocumentLine(l);
    }
    const std::string key = std::string(l.SKLAD.view()) + "\x01" + std::string(l.SKLPOLOZ.view());
    TSummedIssue& s = Tree()[key];
    s.Store = l.SKLAD.view();
    s.Item = l.SKLPOLOZ.view();
    s.Quantity += double(l.FAKTMNOZ);
    NewMovementLineFromDocumentLine(l, i, W().Header, W().Line);
    W().Item = TStockItem{};
    W().Item.SKLAD = l.SKLAD;
    W().Item.SKLPOL = l.SKLPOLOZ;
    stock::NormalizeStockItemRecord(W().Item);
    if (stock::ReadStockItem(W().Item)) {
      if (!CheckMovementPosting()) run.CheckWord |= kWriteOffNoPostingRule;
      if (run.DimensionFailed) run.CheckWord |= kWriteOffDimensionMissing;
    }
  }
  if (!goods) {
    WriteDocumentProtocolLine("V řádcích dokladu není žádná skladová položka."_kam, h);
    run.CheckWord |= kWriteOffNoGoodsLine;
  }
  return true;
}

void PrintShortageHeading() {
  TWriteOffRun& run = WriteOffRun();
  if (run.ShortageHeadingPrinted) return;
  run.ShortageHeadingPrinted = true;
  print::WriteReportLineEmphasized("KONTROLA MNOŽSTVÍ NA SKLADOVÉ KARTY - STAV ZÁSOB ..."_kam);
  print::WriteReportLine(std::string(80, char(205)));
  print::WriteReportLineEmphasized("SKLAD " + Fit("SKL.POLOŽKA"_kam, size_t(StockItemNumberLength())) + " " +
                                   Fit("NÁZEV POLOŽKY"_kam, 20) + " " + std::string(" MNOŽS.VÝDEJ"_kam) + " " +
                                   std::string(" AKTUÁL.STAV"_kam) + " " + std::string("       CHYBÍ"_kam) + " ");
}

bool CheckItemStock(const TSummedIssue& issue) {
  TWriteOffRun& run = WriteOffRun();
  TStockItem item{};
  item.SKLAD = issue.Store;
  item.SKLPOL = issue.Item;
  stock::NormalizeStockItemRecord(item);
  const std::string item15 = Fit(FormatStockItemNumberByMask(issue.Item), size_t(StockItemNumberLength()));
  if (!stock::ReadStockItem(item)) {
    recfile::ResetEngineStatus();
    PrintShortageHeading();
    print::WriteReportLine(Fit(issue.Store, 5) + " " + item15 + " " + Fit("Chybí skladová karta ..."_kam, 20));
    run.CheckWord |= kWriteOffCardMissing;
    return false;
  }
  TStockItem trial = item;
  TStockMovementLine l{};
  l.TYPPOHYBU = 2;
  l.SKLAD = item.SKLAD;
  l.SKLPOL = item.SKLPOL;
  l.MNOZS = issue.Quantity;
  l.DATPOHYB = common::WorkingDate();
  stock::NormalizeMovementLine(l);
  double balance = 0;
  if (stock::UpdateStockItem(trial, l, balance)) return true;
  run.CheckWord |= kWriteOffShortage;
  PrintShortageHeading();
  const double stock = double(item.AKTUMNOZS);
  print::WriteReportLine(Fit(issue.Store, 5) + " " + item15 + " " + Fit(Trimmed(item.NAZEVPOL.view()), 20) + " " +
                         Quantity12(issue.Quantity) + " " + Quantity12(stock) + " " +
                         Quantity12(issue.Quantity - stock));
  return false;
}

// ---- One document ------------------------------------------------------------------

struct TStoredLine {
  int Slot = 0;
  TStockMovementLine Line{};
};

// The one line of the production step: the product in its store, the
// quantity to produce, the fixed price or else the costing's total.
TDocumentLine ProductLineOf(const TTradeDocumentHeader& h) {
  TDocumentLine l{};
  l.CISRADKU = std::string(h.CISLOFA.view()) + "00";
  l.SKLAD = h.SKLADPREVO.view();
  l.SKLPOLOZ = h.SKLPOLKALK.view();
  l.CISLOPOL = "0";
  l.FAKTMNOZ = ProductionDemand(h);
  const double fixed = h.PEVNACENA;
  l.UPRJCENA = std::fabs(fixed) > 0.0095 ? fixed : double(h.SUMATRZEB);
  l.JEDNCENA = l.UPRJCENA;
  RecomputeTradeDocumentLine(l);
  return l;
}

bool ProductCardFound(const TTradeDocumentHeader& h) {
  TStockItem& item = W().Item;
  item = TStockItem{};
  item.SKLAD = h.SKLADPREVO.view();
  item.SKLPOL = h.SKLPOLKALK.view();
  stock::NormalizeStockItemRecord(item);
  const bool found = stock::ReadStockItem(item);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// The checks of a costing in place of the document checks; false: the
// costing fails (the reason is in the protocol).
bool ProductionDocumentChecks(const TProductionRun& run, const TTradeDocumentHeader& h) {
  if (std::fabs(ProductionDemand(h)) < 0.00001) {
    WriteDocumentProtocolLine("Chybí množství pro výrobu (výroba v hlavičce kalkulace) ..."_kam, h);
    return false;
  }
  if (run.Mode != 2) return true;
  if (common::IsBlankOrZero(h.SKLPOLKALK.view())) {
    WriteDocumentProtocolLine("Skladová položka v hlavičce kalkulace je nulová ..."_kam, h);
    return false;
  }
  if (!ProductCardFound(h)) {
    WriteDocumentProtocolLine("Skladová položka kalkulace není ve stavu zásob ..."_kam, h);
    return false;
  }
  // A costing whose raw materials did not leave the stock in this run is
  // not produced either.
  if (run.ConsumptionFailed.count(Trimmed(h.CISLOFA.view())) != 0) {
    WriteDocumentProtocolLine("Spotřeba surovin kalkulace nebyla provedena, produkce se neprovádí."_kam, h);
    return false;
  }
  return true;
}

// After a costing's step was stored: the quantity zeroed after the last
// step of the run when the register asks for it, and the closing line.
void FinishProductionDocument(TProductionRun& run, recfile::TRecordFile* headerFile,
                              const TTradeDocumentHeader& unchanged, TTradeDocumentHeader& h, int32_t headerRecord,
                              const std::string& number) {
  const bool lastStep = run.Mode == 2 || (run.Mode == 1 && !run.Production);
  if (lastStep && shell::GlobalNumber("Zasoby_AutOdpis", "NulovaniVyroby") == 1) {
    run.QuantityZeroed = true;
    print::WriteReportLine(std::string("Množství pro výrobu : ["_kam) + QuantityText(ProductionDemand(h)) +
                           std::string("] - vynulováno."_kam));
    h.POZADAVEK = 0;
    NormalizeTradeDocumentHeader(h);
    TTradeDocumentHeader old = unchanged;
    if (!recfile::UpdateRecord(headerFile, HeaderBytes(old), HeaderBytes(h), headerRecord))
      recfile::ResetEngineStatus();
  }
  print::WriteReportLine(std::string(run.Mode == 2 ? "Produkce stavu zásob provedena dokladem pohybu zásob ["_kam
                                                   : "Spotřeba stavu zásob provedena dokladem pohybu zásob ["_kam) +
                         number + "]");
}

}  // namespace

TWriteOffRun& WriteOffRun() {
  static TWriteOffRun run;
  return run;
}

bool CheckMovementPosting() {
  TWriteOffRun& run = WriteOffRun();
  run.DimensionFailed = false;
  const TStockMovementHeader& m = W().Header;
  const TStockMovementLine& l = W().Line;
  stock::TStockPostingRule rule{};
  if (!stock::FindFirstStockPostingRule(m.CISDRPOH.view(), W().Item.MATSKUP.view(), l.CISVYKON.view(), rule)) {
    WriteDocumentEntryHeadFirst({"--- DrPoh : [" + std::string(m.CISDRPOH.view()) + "]",
                                 "--- MatSk : [" + std::string(W().Item.MATSKUP.view()) + "]",
                                 std::string("--- Výkon : ["_kam) + std::string(l.CISVYKON.view()) + "]",
                                 std::string("Pohyb nelze zaúčtovat, chybí předpis pro zaúčtování pohybu zásob."_kam)});
    return false;
  }
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const std::string debit = Trimmed(rule.SUAUMD.view()), credit = Trimmed(rule.SUAUDAL.view());
  if (ins.ZakazKontrolyUctovani == 0 &&
      (codelists::IsProfitLossAccount(debit) || codelists::IsProfitLossAccount(credit))) {
    std::string text;
    if (ins.PovinyStred != 0 && common::IsBlankOrZero(l.CISZAVSTRE.view())) text = "Chybí středisko "_kam;
    if (ins.PovinyVykon != 0 && common::IsBlankOrZero(l.CISVYKON.view())) text = "Chybí výkon "_kam;
    if (!text.empty()) {
      WriteDocumentProtocolLine(text + std::string(" pro zaúčtování : "_kam) + debit + "-MD, " + credit + "-DAL",
                                W().Document);
      run.DimensionFailed = true;
    }
  }
  return !run.DimensionFailed;
}

bool TestCostingProduction(recfile::TRecordFile*, uint8_t* record) {
  TTradeDocumentHeader h{};
  std::memcpy(&h, record, sizeof h);
  W().Document = h;
  TCurrentDocument current(h);
  TWriteOffRun& run = WriteOffRun();
  if (std::fabs(ProductionDemand(h)) < 0.00001) run.ProductionWord |= kWriteOffNoProductionQuantity;
  if (common::IsBlankOrZero(h.SKLPOLKALK.view())) {
    WriteDocumentProtocolLine("Skladová položka v hlavičce kalkulace je nulová ..."_kam, h);
    run.ProductionWord |= kWriteOffNoGoodsLine;
    return true;
  }
  if (!ProductCardFound(h)) {
    WriteDocumentProtocolLine("Skladová karta kalkulace není ve stavu zásob ..."_kam, h);
    run.ProductionWord |= kWriteOffCardMissing;
    return true;
  }
  PrepareHeaderOf(h, W().Header);
  NewMovementLineFromDocumentLine(ProductLineOf(h), 1, W().Header, W().Line);
  if (!CheckMovementPosting()) run.ProductionWord |= kWriteOffNoPostingRule;
  if (run.DimensionFailed) run.ProductionWord |= kWriteOffDimensionMissing;
  return true;
}

uint16_t TestWriteOff(recfile::TRecordFile* headerFile) {
  TWriteOffRun& run = WriteOffRun();
  run.ShortageHeadingPrinted = false;
  if (TProductionRun* production = ActiveProductionRun()) {
    print::WriteReportLine("=== Test : spotřeba ==="_kam);
    production->Mode = 1;
  } else {
    print::WriteReportLine("=== Test : kontrola odpisu ===");
  }
  Tree().clear();
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", headerFile, HeaderBytes(buffer),
                                 TestDocumentWriteOff);
  recfile::ResetEngineStatus();
  bool shortage = false;
  for (const auto& [key, issue] : Tree())
    if (!CheckItemStock(issue)) shortage = true;
  Tree().clear();
  if (shortage) {
    print::WriteReportLine(std::string(80, char(196)));
    print::WriteReportLine("*** Tyto skladové položky nemají dostatečný množství ***"_kam);
    print::WriteReportLine("");
  }
  if (run.CheckWord != 0) {
    print::WriteReportLine("[!] Hromadný odpis ze stavu zásob nelze provést [!]"_kam);
    print::WriteReportLine("");
  } else {
    print::WriteReportLine("*** Pro hromadný odpis mají použité skladové položky dostatečný stav ***"_kam);
  }
  return run.CheckWord;
}

namespace {

// Reading the document, taking the next free number and writing the
// document under it are one step for the stations: the write sections of
// the document's header file and of the three stock files are held from
// the read of the document to its end, so that a station writing off at
// the same moment waits and then finds the number taken, no save of the
// document comes between the read of its lines and their write, and no
// other station's movement comes between the read of a card and its
// write. They are taken in the order of a document save that moves stock
// (its header file first, then the stock files in the order of their
// names), so that a save and a write-off at the same moment wait for each
// other in turn and never each for the other.
struct TDocumentSections {
  recfile::TRecordFile* header;
  recfile::TWriteBlock stockFiles;
  explicit TDocumentSections(recfile::TRecordFile* h)
      : header(Begin(h)),
        stockFiles({stock::StockItems().File, stock::MovementHeaders().File, stock::MovementLines().File}) {
    recfile::ResetEngineStatus();
  }
  static recfile::TRecordFile* Begin(recfile::TRecordFile* f) {
    if (f != nullptr) recfile::BeginRecordFileWrite(f);
    if (f != nullptr && !recfile::EngineStatus().ok) f = nullptr;
    recfile::ResetEngineStatus();
    return f;
  }
  ~TDocumentSections() {
    stockFiles.End();
    if (header != nullptr) recfile::EndRecordFileWrite(header);
  }
};

// The run's delivery number in every filling of the movement header; the
// text it held comes back at the end.
struct TRunDelivery {
  TStockWorkImages& images = StockWorkImages();
  const std::string kept = images.DeliveryText;
  explicit TRunDelivery(const std::string& number) {
    images.DeliveryText = number;
    images.DeliveryText.resize(15, ' ');
  }
  ~TRunDelivery() { images.DeliveryText = kept; }
};

// The write-off of one document, in stages: the document read as it is now,
// its lines, the movement header's number, the checks, each goods line moved
// off the stock, and the movement finished or every step of it taken back.
struct TDocumentWriteOff {
  recfile::TRecordFile* headerFile;
  int32_t headerRecord;
  TWriteOffRun& run = WriteOffRun();
  TTradeDocumentHeader h{};
  TTradeDocumentHeader unchanged{};
  TProductionRun* production = nullptr;
  bool productStep = false;
  double demand = 1.0;
  std::vector<TDocumentLine> lines;
  int count = 0;
  // The movement header with the next number of the run.
  TStockMovementHeader& m = W().Header;
  TStockMovementHeader written{};
  bool failed = false, headerWritten = false, postingFailed = false;
  int movementLines = 0;
  double total = 0;
  std::vector<TStoredLine> stored;
  std::vector<std::pair<int, TDocumentLine>> rewritten;  // the document lines as they were

  TDocumentWriteOff(recfile::TRecordFile* file, int32_t record) : headerFile(file), headerRecord(record) {}
  bool ReadCurrent(uint8_t* record);
  void ReadLines();
  void NumberMovementHeader();
  bool DocumentFails();
  void WriteLines();
  bool WriteLine(int i, TDocumentLine& line);
  void FillMovementLine(TDocumentLine& line, const TStockItem& item);
  bool StoreMovement(int i, const TDocumentLine& line, const TStockItem& itemCopy, TStockItem& item);
  bool WriteHeaderOnce();
  bool FinishWritten();
  void TakeBack();
};

// The document as it is now: the list read it before the sections were
// taken, and a save on another station may have changed or deleted it
// since. False: it is gone or another document (counted as failed).
bool TDocumentWriteOff::ReadCurrent(uint8_t* record) {
  std::memcpy(&h, record, sizeof h);
  const std::string listed = h.CISLOFA.str();
  if (!recfile::ReadRecordAt(headerFile, record, headerRecord) || recfile::IsPointerSet(record)) {
    recfile::ResetEngineStatus();
    ++run.Failed;
    return false;
  }
  std::memcpy(&h, record, sizeof h);
  if (h.CISLOFA.str() != listed) {
    ++run.Failed;
    return false;
  }
  unchanged = h;
  return true;
}

// The lines to move: the document's, or the product alone in a production step.
void TDocumentWriteOff::ReadLines() {
  production = ActiveProductionRun();
  productStep = production != nullptr && production->Mode == 2;
  demand = production != nullptr ? ProductionDemand(h) : 1.0;
  if (productStep) {
    lines.assign(1, ProductLineOf(h));
    count = 1;
  } else {
    count = ReadLinesByKey(h, lines);
  }
}

// The movement header with the next number of the run.
void TDocumentWriteOff::NumberMovementHeader() {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  TakeStockDocumentNumber();
  // PrepareHeaderOf takes StartDoklad, which now already holds the next.
  const std::string next = ins.StartDoklad.str();
  ins.StartDoklad = run.LastNumberTaken;
  PrepareHeaderOf(h, m);
  ins.StartDoklad = next;
}

// The checks before any line moves: true when the document fails one (the
// reason is in the protocol).
bool TDocumentWriteOff::DocumentFails() {
  if (production != nullptr) return !ProductionDocumentChecks(*production, h);
  if (h.SKLADOVAFA != 0) {
    WriteDocumentProtocolLine("Zboží na dokladu bylo už dříve odepsáno ze stavu zásob."_kam, h);
    return true;
  }
  bool fails = false;
  if (OtherPeriod(h)) {
    WriteDocumentProtocolLine(OtherPeriodText(false), h);
    fails = true;
  }
  TStockMovementHeader earlier{};
  if (stock::FindMovementHeaderOfDocument(h.CISLOFA.view(), StockSourceType(), earlier)) {
    WriteDocumentProtocolLine(std::string("Odpis ze stavu zásob byl už proveden dokladem pohybu zásob : "_kam) +
                                  Trimmed(earlier.DOKLAD.view()),
                              h);
    fails = true;
  }
  recfile::ResetEngineStatus();
  return fails;
}

void TDocumentWriteOff::WriteLines() {
  for (int i = 1; i <= count; ++i) {
    TDocumentLine line = lines[size_t(i - 1)];
    if (!IsGoodsLine(line)) continue;
    if (!WriteLine(i, line)) {
      failed = true;
      return;
    }
  }
}

// One goods line moved off its card; false: it failed and the run stops.
bool TDocumentWriteOff::WriteLine(int i, TDocumentLine& line) {
  TStockItem& item = W().Item;
  item = TStockItem{};
  item.SKLAD = line.SKLAD;
  item.SKLPOL = line.SKLPOLOZ;
  stock::NormalizeStockItemRecord(item);
  if (!stock::ReadStockItem(item)) {
    recfile::ResetEngineStatus();
    WriteDocumentProtocolLine(std::string("Chybí skladová karta {"_kam) + ItemText(line) + "}.", h);
    return false;
  }
  const TStockItem itemCopy = item;
  ++movementLines;
  FillMovementLine(line, item);
  return StoreMovement(i, line, itemCopy, item) && WriteHeaderOnce();
}

// The line's price, quantity and the movement line built from it.
void TDocumentWriteOff::FillMovementLine(TDocumentLine& line, const TStockItem& item) {
  line.NAKUPCEN = item.AKTUCENA;
  line.MATERIAL = 1;
  if (production != nullptr && !productStep) {
    line.FAKTMNOZ = double(line.FAKTMNOZ) * demand;
    RecomputeTradeDocumentLine(line);
  }
  if (productStep) total = Round2(double(line.UPRJCENA) * double(line.FAKTMNOZ));
  else total = Round2(total + double(item.AKTUCENA) * double(line.FAKTMNOZ));
  NewMovementLineFromDocumentLine(line, movementLines, m, W().Line);
  FillMovementHeaderFromDocument(h, m);
  if (productStep) {
    W().Line.CENA = line.UPRJCENA;
    W().Line.HODNOTA = total;
  }
  if (!CheckMovementPosting()) postingFailed = true;
  if (h.TYP_PREVOD == 1 || h.TYP_PREVOD == 2) {
    W().Line.NSKLAD = h.SKLADPREVO;
    W().Line.NSKLPOL = line.SKLPOLOZ;
  }
}

// The card updated, the movement line stored, the card and the document line
// written; each step kept to be taken back.
bool TDocumentWriteOff::StoreMovement(int i, const TDocumentLine& line, const TStockItem& itemCopy, TStockItem& item) {
  double balance = 0;
  if (!stock::UpdateStockItem(item, W().Line, balance)) {
    WriteDocumentProtocolLine(std::string("Nelze aktualizovat položku {"_kam) + ItemText(line) +
                                  std::string("} vznikl by záporný stav {"_kam) + QuantityText(balance) + "}.",
                              h);
    return false;
  }
  recfile::TRecordFile* lineFile = stock::MovementLines().File;
  if (lineFile != nullptr && !CheckDuplicateKeysToProtocol(lineFile, reinterpret_cast<const uint8_t*>(&W().Line)))
    return false;
  if (!stock::AddMovementLine(W().Line, false)) {
    recfile::ResetEngineStatus();
    return false;
  }
  stored.push_back({i, W().Line});
  if (!stock::WriteStockItem(itemCopy, item)) {
    recfile::ResetEngineStatus();
    return false;
  }
  if (production == nullptr) {
    rewritten.emplace_back(i, lines[size_t(i - 1)]);
    if (!WriteDocumentLine(line)) {
      recfile::ResetEngineStatus();
      rewritten.pop_back();
      return false;
    }
    lines[size_t(i - 1)] = line;
  }
  return true;
}

// The movement header, stored with the first line.
bool TDocumentWriteOff::WriteHeaderOnce() {
  if (headerWritten) return true;
  FillMovementHeaderFromDocument(h, m);
  stock::NormalizeMovementHeader(m);
  h.DOKLAD_ZAS = m.DOKLAD;
  if (!stock::AddMovementHeader(m)) {
    recfile::ResetEngineStatus();
    return false;
  }
  headerWritten = true;
  written = m;
  if (stock::MovementHeaders().File != nullptr) recfile::FlushRecordFile(stock::MovementHeaders().File);
  return true;
}

// The stored header with its count and sum, and the document marked written
// off; true when the write-off is done.
bool TDocumentWriteOff::FinishWritten() {
  const std::string number = Trimmed(m.DOKLAD.view());
  m.POCETPOLOZ = uint8_t(movementLines);
  m.SUMCENA = total;
  stock::NormalizeMovementHeader(m);
  if (!stock::UpdateMovementHeader(written, m)) {
    recfile::ResetEngineStatus();
    m = written;
    failed = true;
  }
  if (!failed && production != nullptr) {
    FinishProductionDocument(*production, headerFile, unchanged, h, headerRecord, number);
    ++run.Written;
    return true;
  }
  if (!failed) {
    if (MovementKindsOpen() && (h.TYP_PREVOD == 1 || h.TYP_PREVOD == 2)) stock::CreateTransferCounterpart(m);
    h.SKLADOVAFA = 1;
    NormalizeTradeDocumentHeader(h);
    TTradeDocumentHeader old = unchanged;
    if (!recfile::UpdateRecord(headerFile, HeaderBytes(old), HeaderBytes(h), headerRecord))
      recfile::ResetEngineStatus();
    print::WriteReportLine(std::string("Spotřeba stavu zásob provedena dokladem pohybu zásob ["_kam) + number + "]");
    ++run.Written;
    return true;
  }
  return false;
}

// A failed document: counted, and every stored line with its effect on the
// cards taken back.
void TDocumentWriteOff::TakeBack() {
  if (failed) ++run.Failed;
  if (failed && production != nullptr && production->Mode == 1)
    production->ConsumptionFailed.insert(Trimmed(h.CISLOFA.view()));
  // Taken back: every stored line with its effect on the cards (the latest
  // first), the prices written into the document lines, the header.
  bool removed = true;
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
    double balance = 0;
    if (!stock::DeleteDocumentMovement(balance, it->Line)) {
      recfile::ResetEngineStatus();
      removed = false;
    }
  }
  for (auto& [slot, line] : rewritten)
    if (!WriteDocumentLine(line)) recfile::ResetEngineStatus();
  if (headerWritten && removed && !stock::DeleteMovementHeader(m)) recfile::ResetEngineStatus();
  if (!headerWritten) {
    if (failed) print::WriteReportLine("[!] Hromadný odpis ze stavu zásob nelze provést [!]"_kam);
    else print::WriteReportLine("[?] Odpis ze stavu zásob nebyl proveden, v dokladu není skladová položka."_kam);
    print::WriteReportLine("");
  }
}

}  // namespace

bool WriteOffDocument(recfile::TRecordFile* headerFile, uint8_t* record) {
  const int32_t headerRecord = headerFile->CurrentRecord;
  const TDocumentSections sections{headerFile};
  TDocumentWriteOff w(headerFile, headerRecord);
  if (!w.ReadCurrent(record)) return true;
  W().Document = w.h;
  TCurrentDocument current(w.h);
  const TRunDelivery delivery(w.run.DeliveryNumber);
  w.ReadLines();
  if (print::ReportOutput().LineCounter > 1) print::WriteReportLine("");
  w.NumberMovementHeader();
  w.failed = w.DocumentFails();
  if (!w.failed) w.WriteLines();
  w.failed = w.failed || w.postingFailed;
  if (w.headerWritten && w.FinishWritten()) return true;
  w.TakeBack();
  return true;
}

TWriteOffStart BeginWriteOff() {
  TWriteOffRun& run = WriteOffRun();
  const std::string delivery = run.DeliveryNumber;
  const uint8_t choice = run.TestChoice;
  run = TWriteOffRun{};
  run.DeliveryNumber = delivery.empty() ? std::string("0") : delivery;
  run.TestChoice = choice;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  TStockMovementHeader m{};
  stock::NewMovementHeader(m);
  stock::AssignStockDocumentNumber(m);
  if (!common::IsBlankOrZero(m.DOKLAD.view())) ins.StartDoklad = m.DOKLAD;
  TWriteOffStart start;
  start.Number = ins.StartDoklad.str();
  start.Delivery = run.DeliveryNumber;
  start.TestChoice = run.TestChoice;
  start.Asked = shell::GlobalNumber("Zasoby_AutOdpis", "TestPohybuZasob") == 1;
  return start;
}

bool WriteOffSelectedDocuments(recfile::TRecordFile* headerFile, bool show) {
  if (headerFile == nullptr) return false;
  TWriteOffStart start = BeginWriteOff();
  start.TestChoice = 0;
  return RunWriteOff(headerFile, start, show);
}

bool RunWriteOff(recfile::TRecordFile* headerFile, const TWriteOffStart& start, bool show) {
  if (headerFile == nullptr) return false;
  TWriteOffRun& run = WriteOffRun();
  uint8_t testChoice = 0;
  if (start.Asked) {
    shell::InstallationRecord().StartDoklad = common::RightAlignNumberOrZero(Trimmed(start.Number), 6);
    testChoice = start.TestChoice;
    run.TestChoice = testChoice;
    run.DeliveryNumber = start.Delivery;
  }
  print::ReportOutput().ReportFileName = shell::GetFileName(113);
  print::ReportOutput().AppendOutput = false;
  if (print::OpenReportOutput(WriteOffProtocolHeader)) return false;
  const bool keptLock = stock::OpenStockPostingRulesForRun();
  if (start.Asked && testChoice == 1) {
    TestWriteOff(headerFile);
  } else {
    TTradeDocumentHeader buffer{};
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Odpis ze stavu zásob"_kam, headerFile,
                                   HeaderBytes(buffer), WriteOffDocument);
    recfile::ResetEngineStatus();
    recfile::FlushRecordFile(headerFile);
    if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
    print::WriteReportLine("");
    print::WriteReportLine("Konec zpracování ..."_kam);
    // The series goes on after the last number the run took.
    if (!run.LastNumberTaken.empty()) {
      TStockMovementHeader last{};
      stock::NewMovementHeader(last);
      last.DOKLAD = run.LastNumberTaken;
      last.EV_DOKLAD = run.LastNumberTaken;
      stock::RegisterStockDocumentNumber(last);
    }
  }
  if (keptLock) stock::CloseStockPostingRules();
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  if (show) recfile::ViewReportHook(name);
  return true;
}

}  // namespace orb::trade
