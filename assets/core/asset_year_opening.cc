/*
 * Builds the opening state of a new asset year from the live cards of the closed one, and a
 * smaller snapshot after a liquidation. OpenNewAssetYear notes the closed month, loads the
 * optional conversion bridge and switches the current period; live cards then pass one by one
 * through land parcel, archive, roll-over and account conversion into the new table, and the
 * posting rules are converted last. The old card table is opened before the switch and the new
 * tables are set up after it. Bridge and closed month are shared through Opening().
 */
#include "assets/core/asset_year_opening.h"

#include <cmath>
#include <cstdio>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/period_closing.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/assets/annual_depreciation.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

// The working state of one year opening.
struct TYearOpening {
  closing::TConversionBridge Bridge;
  bool BridgeError = false;
  // True only when the bridge was read and neither the load nor the check reported an error;
  // accounts are converted only then.
  bool BridgeLoaded = false;
  int Month = 12;
  int Year2 = 0;
};
// One instance for the whole program, so ConvertAccountByAssetBridge needs no bridge parameter.
// OpenNewAssetYear resets it, or values of an earlier opening would remain.
TYearOpening& Opening() {
  static TYearOpening s;
  return s;
}

std::string Current() { return shell::Naming().UcetniObdobi; }
void SetCurrent(std::string_view p) { closing::SetCurrentPeriod(p); }

std::string Line(int count, std::string_view piece) {
  std::string s;
  for (int i = 0; i < count; ++i) s += piece;
  return s;
}
std::string Rule(int count) { return "   " + Line(count, "─"_kam); }

void Emphasized(std::string_view line) { print::WriteReportLineEmphasized(line); }

bool ConvertAndReport(std::string& account, const std::string& tail) {
  const std::string before = account;
  if (!ConvertAccountByAssetBridge(account)) return false;
  print::WriteReportLine("   " + before + " => " + account + tail);
  return true;
}

void ConvertCardAccount(TStr<6>& field, double amount, std::string_view inventoryNumber) {
  std::string account = field.str();
  const std::string tail = std::string(11, ' ') + common::FormatByTextPicture("########", inventoryNumber) + "    " +
                           common::FormatNumberPicture("###.###.###,##", amount);
  if (ConvertAndReport(account, tail)) field = account;
}

void ConvertRuleAccount(TStr<6>& field, std::string_view side, const TAssetPostingRule& rule) {
  std::string account = field.str();
  char order[8];
  std::snprintf(order, sizeof order, "%2d", int(rule.PORADI) % 100);
  const std::string tail = "  " + std::string(side) + std::string(12, ' ') +
                           common::FormatByTextPicture("##", rule.CISMDRPO.view()) + std::string(7, ' ') + order;
  if (ConvertAndReport(account, tail)) field = account;
}

// The opening goes on without a usable bridge; the accounts then keep their numbers. Otherwise the
// heading for the card lines is printed here, before the first card is converted.
void LoadAssetConversionBridge() {
  TYearOpening& o = Opening();
  const closing::TBridgeProtocol protocol = [](std::string_view line) { print::WriteReportLine(line); };
  const bool loaded = closing::LoadConversionBridge(o.Bridge, protocol, o.BridgeError);
  if (loaded) closing::CheckConversionBridge(o.Bridge, protocol, o.BridgeError);
  if (loaded && o.BridgeError) print::WriteReportLine(Line(80, "─"_kam));
  if (o.BridgeError || !loaded) {
    if (o.BridgeError)
      WarningHook(std::string("Chyba při zpracování převodového můstku v Majetku."_kam) + "\x01" +
                  std::string(" Uzávěrka pokračuje."_kam) + "\x01" +
                  std::string(" Opravte převodový můstek a akci zopakujte."_kam));
    // OpenNewAssetYear frees the bridge only when BridgeLoaded is set, so a rejected one has to be
    // freed here.
    closing::FreeConversionBridge(o.Bridge);
  }
  o.BridgeLoaded = loaded && !o.BridgeError;
  if (!o.BridgeLoaded) return;
  Emphasized("[Převody účtů ve stavu majetku]"_kam);
  print::WriteReportLine("");
  Emphasized("    STARÝ      NOVÝ   Inventární číslo   Pořizovací cena"_kam);
  print::WriteReportLine(Rule(53));
}

// A table of the new year set up, created anew and opened; the program ends
// when that fails.
void CreateNewTable(recfile::PRecordFile& file) {
  if (recfile::CreateRecordFile(file) && recfile::OpenRecordFile(file)) return;
  recfile::DisposeRecordFile(file);
  Halt(kYearOpeningHaltCode);
}

void CloseTable(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

void CarryLandParcel(const TAssetCard& card, recfile::TRecordFile* newRegister) {
  ClearLandParcel();
  if (!ReadLandParcel(card.MAINVCIS.view())) {
    // A card without a parcel is normal. An engine status left in error would make ForEachLiveCard
    // stop after this card.
    recfile::ResetEngineStatus();
    return;
  }
  const TLandParcel old = AssetList(TAssetListId::LandRegister).As<TLandParcel>();
  TLandParcel present = old;
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(newRegister, reinterpret_cast<uint8_t*>(&present), number)) {
    // A parcel already in the new register is replaced only when the carried one has an LV that is
    // neither blank nor zero.
    if (!common::IsBlankOrZero(old.LV.view()))
      recfile::UpdateRecord(newRegister, reinterpret_cast<const uint8_t*>(&present),
                            reinterpret_cast<const uint8_t*>(&old), number);
  } else {
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(newRegister, reinterpret_cast<const uint8_t*>(&old));
  }
  recfile::ResetEngineStatus();
}

// Must run before RollCardToNewYear, which moves the monthly amounts into the accumulated ones and
// clears them; the sums of the closed year could not be formed afterwards.
void ArchiveCardYear(const TAssetCard& card, recfile::TRecordFile* newArchive) {
  recfile::TRecordFile* old = AnnualDepreciationFile();
  const std::string inventory = card.MAINVCIS.str();
  std::string key = inventory + "    ";
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(old, key, number, 1);
  while (found && key.compare(0, inventory.size(), inventory) == 0) {
    TAnnualDepreciation a{};
    // The key test compares only the beginning, so number 12 could also meet keys of 123; INVCIS
    // decides. Records with the pointer set are skipped.
    if (recfile::ReadRecordAt(old, reinterpret_cast<uint8_t*>(&a), number) && !recfile::IsPointerSet(&a) &&
        a.INVCIS == card.MAINVCIS)
      recfile::AddRecordWithKeys(newArchive, reinterpret_cast<const uint8_t*>(&a));
    found = recfile::NextKeyEntry(old, key, number, 1);
  }
  recfile::ResetEngineStatus();
  TAnnualDepreciation a{};
  a.INVCIS = card.MAINVCIS;
  // The current period is already in the new year: in 1999 the record is written for 1998.
  a.ROKODP = int16_t(common::YearOfPeriod(Current()) - 1);
  a.TYPUO = card.MATYPUCTO;
  a.TYPDO = card.MATYPDANO;
  a.ROKYUO = card.MAROKYUCTO;
  a.ROKYDO = card.MAROKYDANO;
  a.CUCENA = card.MACELKUCEN;
  a.CDCENA = card.MACELKDCEN;
  a.UOKPR = card.MAUOKPR;
  a.DOKPR = card.MADOKPR;
  a.UOOPR = AssetMonthlySum(card, 12, false, 'U');
  a.DOOPR = AssetMonthlySum(card, 12, false, 'D');
  NormalizeAnnualDepreciation(a);
  recfile::AddRecordWithKeys(newArchive, reinterpret_cast<const uint8_t*>(&a));
  recfile::ResetEngineStatus();
}

// The card added to the table, or written over the card of its inventory
// number already there.
void PutCard(recfile::TRecordFile* table, const TAssetCard& card) {
  // A match in a newly created table means that an inventory number occurs twice; the later card
  // in record order then remains.
  TAssetCard present = card;
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(table, reinterpret_cast<uint8_t*>(&present), number)) {
    recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&present), reinterpret_cast<const uint8_t*>(&card),
                          number);
  } else {
    recfile::ResetEngineStatus();
    // The status is not reset after the write, so an error here ends the loop of ForEachLiveCard.
    recfile::AddRecordWithKeys(table, reinterpret_cast<const uint8_t*>(&card));
  }
}

// Every live, not retired card of the open state in record order handed to
// visit; the loop stops after a card on an interruption or an engine error.
template <class F>
void ForEachLiveCard(std::string_view title, F&& visit) {
  recfile::TRecordFile* cards = AssetState().File;
  const int32_t size = recfile::FileSizeInRecords(cards);
  progress::Open(title);
  for (int32_t n = 1; n < size; ++n) {
    progress::Show(uint32_t(n), uint32_t(std::max(size - 1, 0)));
    TAssetCard card{};
    if (!recfile::ReadRecordAt(cards, reinterpret_cast<uint8_t*>(&card), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(&card) || card.MAZRUSEN != 0) continue;
    visit(card);
    if (progress::Interrupted() || !recfile::EngineStatus().ok) break;
  }
  progress::Close();
}

// Card table and archive are created anew, while an existing land register is kept and added to.
// In the loop the accounts are converted before PutCard, so the stored card already carries the
// new numbers.
void BuildNewYearOpeningState() {
  recfile::PRecordFile newCards = nullptr, newArchive = nullptr, newRegister = nullptr;
  SetUpAssetCardFile(newCards, AssetStateFileName());
  CreateNewTable(newCards);
  SetUpAssetListFile(TAssetListId::AnnualArchive, newArchive);
  CreateNewTable(newArchive);
  SetUpAssetListFile(TAssetListId::LandRegister, newRegister);
  if (!recfile::OpenRecordFile(newRegister)) {
    recfile::ResetEngineStatus();
    if (!recfile::CreateRecordFile(newRegister) || !recfile::OpenRecordFile(newRegister)) Halt(kLandRegisterHaltCode);
  }
  const int month = Opening().Month;
  ForEachLiveCard("Vytvoření počátečního stavu majetku."_kam, [&](TAssetCard& card) {
    CarryLandParcel(card, newRegister);
    ArchiveCardYear(card, newArchive);
    RollCardToNewYear(card, month);
    if (Opening().BridgeLoaded) {
      ConvertCardAccount(card.MAUCETST, card.MACELKUCEN.ToDouble(), card.MAINVCIS.view());
      ConvertCardAccount(card.MAUCETOP, 0, "");
      ConvertCardAccount(card.MAUCETKST, 0, "");
      ConvertCardAccount(card.MAUCETKOP, 0, "");
    }
    PutCard(newCards, card);
  });
  CloseTable(newCards);
  CloseTable(newArchive);
  CloseTable(newRegister);
}

// Rules are rewritten in place by record number, whether changed or not, and no interruption is
// asked for between them. A failed write is noted in the protocol and the loop goes on.
void ConvertPostingRuleAccounts() {
  recfile::TRecordFile* rules = AssetPostingRuleFile();
  progress::Open("Převod účtů"_kam);
  print::WriteReportLine(Rule(53));
  print::WriteReportLine("");
  Emphasized("[Převody účtů v číselníku zaúčtování v majetku]"_kam);
  print::WriteReportLine("");
  Emphasized("    STARÝ      NOVÝ        Druh pohybu   Pořadí"_kam);
  print::WriteReportLine(Rule(45));
  const int32_t size = recfile::FileSizeInRecords(rules);
  for (int32_t n = 1; n < size; ++n) {
    progress::Show(uint32_t(n), uint32_t(std::max(size - 1, 0)));
    TAssetPostingRule r{};
    if (!recfile::ReadRecordAt(rules, reinterpret_cast<uint8_t*>(&r), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(&r)) continue;
    ConvertRuleAccount(r.SUAUMD, "MD ", r);
    ConvertRuleAccount(r.SUAUDAL, "DAL", r);
    if (!recfile::WriteRecordAt(rules, reinterpret_cast<const uint8_t*>(&r), n)) {
      recfile::ResetEngineStatus();
      Emphasized("!!! Chyba převodového můstku, při zápisu do souboru !!! "_kam);
    }
  }
  print::WriteReportLine(Rule(45));
  progress::Close();
}

}  // namespace

// Only the account matters here: amounts go in as 0, the totals are dropped and the bridge's
// messages are swallowed. A pair leading to the same account counts as no conversion. The bridge
// has to be loaded and not yet freed.
bool ConvertAccountByAssetBridge(std::string& account) {
  const std::string before = account;
  double t1 = 0, t2 = 0;
  closing::ConvertAccountByBridge(Opening().Bridge, account, 0, 0, t1, t2, "", [](std::string_view) {});
  return account != before;
}

// The order is binding: sums are taken before the months are cleared, and the monthly rates come
// after the new year counts, accumulated amounts and MAPROCVYU, from which they are computed. The
// current period must already be in the new year, while m belongs to the closed one.
void RollCardToNewYear(TAssetCard& card, int m) {
  card.MAUPORICEN = card.MACELKUCEN;
  card.MADPORICEN = card.MACELKDCEN;
  card.MAKCZVYSEN = 0.0;
  card.MANAVYSENO = 0.0;
  card.AZ = 0;
  card.MAPROCVYU = 100.0;
  const double t = AssetMonthlySum(card, m, false, 'D');
  card.MADOKPR = card.MADOKPR.ToDouble() + t;
  for (int i = 0; i < 12; ++i) card.MADOOPR[i] = 0.0;
  // An interrupted card with no depreciation in the closed year keeps its year count; one
  // depreciated before the interruption still moves on. The tolerance absorbs rounding remainders
  // of the sum.
  if (!(card.MADANOPRER != 0 && std::fabs(t) < 1e-6)) {
    int16_t d = 0, mm = 0, y = 0;
    if (card.MADZVYSENI != 0) common::DateToDMY(card.MADZVYSENI, d, mm, y);
    // An increase in the closed year restarts the count: raised in 1998 and rolled into 1999, the
    // card gets 1. Later years add 1 again.
    if (card.MADZVYSENI != 0 && y + 1 == common::YearOfPeriod(Current())) {
      card.MADPRVZVYS = card.MADZVYSENI;
      card.MAROKYDANO = 1;
    } else {
      card.MAROKYDANO = uint8_t(card.MAROKYDANO + 1);
    }
  }
  card.MAPDODPIS = RemainingMonthlyTaxDepreciation(card);
  const double a = AssetMonthlySum(card, m, false, 'U');
  card.MAUOKPR = card.MAUOKPR.ToDouble() + a;
  for (int i = 0; i < 12; ++i) card.MAUOOPR[i] = 0.0;
  // The accounting count is not restarted by a price increase.
  if (!(card.MAUCTOPRER != 0 && std::fabs(a) < 1e-6)) card.MAROKYUCTO = uint8_t(card.MAROKYUCTO + 1);
  card.MAPUODPIS = MonthlyAccountingDepreciation(card);
  card.MAPOCETDOK = 0;
}

// Unlike in RollCardToNewYear, the price fields and year counts stay. YearlyDepreciationByGroup
// multiplies by MAPROCVYU, so a yearly 12 000 becomes 6 000 from here on.
void RollCardAfterLiquidation(TAssetCard& card, int m) {
  card.MAPROCVYU = 50.0;
  card.MADOKPR = card.MADOKPR.ToDouble() + AssetMonthlySum(card, m, false, 'D');
  for (int i = 0; i < 12; ++i) card.MADOOPR[i] = 0.0;
  card.MAUOKPR = card.MAUOKPR.ToDouble() + AssetMonthlySum(card, m, false, 'U');
  for (int i = 0; i < 12; ++i) card.MAUOOPR[i] = 0.0;
}

void OpenNewAssetYear() {
  if (!OpenAssetState(0, true, 0)) return;
  TYearOpening& o = Opening();
  o = TYearOpening{};
  common::SplitPeriod(Current(), o.Year2, o.Month);
  OpenAnnualDepreciation();
  OpenAssetList(TAssetListId::Plans);
  const bool protocol = OpenAssetErrorProtocol("Protokol o převodu účtů podle načteného převodového můstku"_kam);
  if (shell::FileExists(closing::ConversionBridgeFileName())) LoadAssetConversionBridge();
  // The archive year, the roll-over and the tax groups opened next work in the new period, whereas
  // AssetState() still holds the card table opened before.
  SetCurrent(common::NextPeriod(Current(), 12));
  OpenAssetList(TAssetListId::TaxGroups);
  BuildNewYearOpeningState();
  CloseAssetList(TAssetListId::TaxGroups);
  CloseAssetList(TAssetListId::Plans);
  CloseAnnualDepreciation();
  CloseAssetState();
  OpenAssetPostingRules();
  // Has to follow the cards: its first printed line closes their section of the protocol.
  if (o.BridgeLoaded) ConvertPostingRuleAccounts();
  CloseAssetPostingRules();
  if (protocol) {
    const std::string name = print::ReportOutput().ReportFileName;
    print::CloseReportOutput();
    if (o.BridgeLoaded) {
      closing::FreeConversionBridge(o.Bridge);
      recfile::ViewReportHook(name);
    }
  }
}

void OpenAfterLiquidation() {
  if (!OpenAssetState(0, true, 0)) return;
  // Read before the switch, since the sums run up to the month of the closed period.
  const int m = common::PeriodMonth(Current());
  OpenAssetList(TAssetListId::Plans);
  SetCurrent(common::NextPeriod(Current(), 12));
  OpenAssetList(TAssetListId::TaxGroups);
  // AssetStateTableName is asked under this setting, so the snapshot gets its name; it is put back
  // to Live before the state is closed. The cards still come from the table opened above.
  AssetStateTable() = TAssetStateTable::PeriodSnapshot;
  recfile::PRecordFile snapshot = nullptr;
  SetUpAssetCardFile(snapshot, AssetStateTableName());
  CreateNewTable(snapshot);
  ForEachLiveCard("Vytvoření počátečního stavu majetku po likvidaci."_kam, [&](TAssetCard& card) {
    RollCardAfterLiquidation(card, m);
    PutCard(snapshot, card);
  });
  CloseTable(snapshot);
  AssetStateTable() = TAssetStateTable::Live;
  CloseAssetList(TAssetListId::TaxGroups);
  CloseAssetList(TAssetListId::Plans);
  CloseAssetState();
}

}  // namespace orb::assets
