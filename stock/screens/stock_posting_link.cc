// The stock's side of the closing's stock posting (StockPostingServices):
// the posting rules, material groups, movement kinds, stock items and the
// movement files of the year opened for the run, the headers of the
// period, their lines and items, the rules of a movement and the header
// rewrite that marks a posted document; and the stock totals of the
// receivables overview.
#include "stock/screens/stock_init.h"

#include <optional>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "closing/core/stock_posting.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/stock/movement_records.h"
#include "receivables/screens/receivables_overview.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "stock/core/posting_rules.h"

namespace orb::stock {

namespace {

// What the run opened, closed again at its end.
struct TOpenedForPosting {
  bool rules = false, groups = false, kinds = false, items = false, lines = false, headers = false;
} gOpened;

bool OpenPostingFiles() {
  gOpened = TOpenedForPosting{};
  if (!StockPostingRulesOpen()) OpenStockPostingRules(), gOpened.rules = true;
  if (!codelists::IsMaterialGroupListOpen()) codelists::OpenMaterialGroups(), gOpened.groups = true;
  if (!codelists::IsMovementKindListOpen()) codelists::OpenMovementKinds(), gOpened.kinds = true;
  if (!StockItemFileIsOpen()) OpenStockItemFile(), gOpened.items = true;
  if (MovementLines().File == nullptr || recfile::IsRecordFileClosed(MovementLines().File))
    OpenMovementLines(), gOpened.lines = true;
  if (MovementHeaders().File == nullptr || recfile::IsRecordFileClosed(MovementHeaders().File))
    OpenMovementHeaders(), gOpened.headers = true;
  return true;
}

void ClosePostingFiles() {
  if (gOpened.headers) CloseMovementHeaders();
  if (gOpened.lines) CloseMovementLines();
  if (gOpened.items) CloseStockItemFile();
  if (gOpened.kinds) codelists::CloseMovementKinds();
  if (gOpened.groups) codelists::CloseMaterialGroups();
  if (gOpened.rules) CloseStockPostingRules();
  gOpened = TOpenedForPosting{};
}

closing::TStockPostingRule ToClosing(const TStockPostingRule& r) {
  closing::TStockPostingRule c;
  c.CISDRPOH = r.CISDRPOH.str(), c.CISMASKUOD = r.CISMASKUOD.str(), c.CISMASKUDO = r.CISMASKUDO.str();
  c.CISVYKONOD = r.CISVYKONOD.str(), c.CISVYKONDO = r.CISVYKONDO.str();
  c.SUAUMD = r.SUAUMD.str(), c.SUAUDAL = r.SUAUDAL.str();
  c.TYP = r.TYP, c.PORADI = r.PORADI;
  return c;
}

void FillHeader(const TStockMovementHeader& h, closing::TStockPostingHeader& out) {
  out.CISDRPOH = h.CISDRPOH.str();
  out.DOKLAD = h.DOKLAD.str();
  out.FAKTURA = h.FAKTURA.str();
  out.DATPOHYB = h.DATPOHYB;
  out.DATUZA = h.DATUZA;
  out.LineCount = h.POCETPOLOZ;
}

std::vector<closing::TStockHeaderKey> HeadersOfPeriod(std::string_view code) {
  std::vector<closing::TStockHeaderKey> out;
  recfile::TRecordFile* f = MovementHeaders().File;
  std::string key(code);
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(f, key, number, 5);
  while (found && key.compare(0, code.size(), code) == 0) {
    out.push_back({number, key.substr(code.size())});
    found = recfile::NextKeyEntry(f, key, number, 5);
  }
  recfile::ResetEngineStatus();
  return out;
}

bool ReadHeader(int32_t record, closing::TStockPostingHeader& out) {
  TStockMovementHeader h{};
  const bool ok = recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), record) &&
                  !codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&h));
  recfile::ResetEngineStatus();
  if (ok) FillHeader(h, out);
  return ok;
}

bool UpdateHeader(int32_t record, const closing::TStockPostingHeader&, const closing::TStockPostingHeader& changed) {
  recfile::TRecordFile* f = MovementHeaders().File;
  TStockMovementHeader old{};
  if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&old), record)) return false;
  TStockMovementHeader h = old;
  h.DATUZA = changed.DATUZA;
  return recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&h), record);
}

// The line key of the posting: the document number and the line number in
// two characters (either "01" or " 1"); the stored key is the latter.
bool ReadLine(std::string_view lineKey, closing::TStockPostingLine& out) {
  if (lineKey.size() < 2) return false;
  const std::string document(lineKey.substr(0, lineKey.size() - 2));
  const int number = int(common::TextToLongInt(common::TrimText(lineKey.substr(lineKey.size() - 2))));
  TStockMovementLine l{};
  l.CISVETY = AppendTwoDigitNumber(document, uint8_t(number));
  if (!recfile::ReadRecordByMainKeyOrReport(MovementLines().File, reinterpret_cast<uint8_t*>(&l))) {
    recfile::ResetEngineStatus();
    return false;
  }
  out.CISDRPOH = l.CISDRPOH.str(), out.SKLAD = l.SKLAD.str(), out.SKLPOL = l.SKLPOL.str();
  out.MNOZS = l.MNOZS, out.HODNOTA = l.HODNOTA, out.VEDLNAKL = l.VEDLNAKL;
  out.CISZAVSTRE = l.CISZAVSTRE.str(), out.CISVYKON = l.CISVYKON.str(), out.CISPOZEM = l.CISPOZEM.str();
  out.CISZAKAZ = l.CISZAKAZ.str(), out.CISSTROJ = l.CISSTROJ.str(), out.OJ2 = l.OJ2.str();
  return true;
}

bool FindItemOfLine(const closing::TStockPostingLine& line, closing::TStockPostingItem& out) {
  TStockItem i{};
  i.SKLAD = line.SKLAD;
  i.SKLPOL = line.SKLPOL;
  const bool ok = recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&i));
  recfile::ResetEngineStatus();
  if (!ok) return false;
  out.MaterialGroup = i.MATSKUP.str();
  out.Name = i.NAZEVPOL.str();
  return true;
}

bool GroupAccount(std::string_view group, std::string& account) {
  codelists::TMaterialGroupRecord r{};
  r.CisMaSku = common::RightAlignNumber(group, 2);
  const bool ok = codelists::IsMaterialGroupListOpen() &&
                  recfile::ReadRecordByMainKey(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&r));
  recfile::ResetEngineStatus();
  if (ok) account = r.SuAu.str();
  return ok;
}

std::optional<receivables::TStockTotals> StockTotals() {
  const bool wasOpen = StockItemFileIsOpen();
  if (!wasOpen) OpenStockItemFile();
  recfile::TRecordFile* f = StockItems().File;
  receivables::TStockTotals t;
  progress::Open("Stav zásob"_kam);
  const int32_t slots = recfile::FileSizeInRecords(f);
  uint32_t counter = 0;
  recfile::TRecordRunReader reader(f);
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots));
    TStockItem i{};
    if (!reader.Read(reinterpret_cast<uint8_t*>(&i), n)) break;
    if (codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&i))) continue;
    t.purchase += double(i.AKTUHODNOT);
    t.sale += double(i.AKTUMNOZS) * double(i.UPRJEDCENA);
  }
  recfile::ResetEngineStatus();
  progress::Close();
  if (!wasOpen) CloseStockItemFile();
  return t;
}

}  // namespace

void StoreStockPostingServices() {
  closing::TStockPostingServices& s = closing::StockPostingServices();
  s.Available.Set([] { return true; });
  s.OpenFiles.Set(OpenPostingFiles);
  s.CloseFiles.Set(ClosePostingFiles);
  s.HeadersOfPeriod.Set(HeadersOfPeriod);
  s.LiveHeaderCount.Set([] { return recfile::UsedRecordCount(MovementHeaders().File); });
  s.ReadHeader.Set(ReadHeader);
  s.UpdateHeader.Set(UpdateHeader);
  s.ReadLine.Set(ReadLine);
  s.FindStockItemOfLine.Set(FindItemOfLine);
  s.FindStockPostingRule.Set([](std::string_view kind, std::string_view group, std::string_view performance,
                                const closing::TStockRuleProc& proc) {
    return FindStockPostingRule(kind, group, performance,
                                [&proc](const TStockPostingRule& r, int n) { proc(ToClosing(r), n); });
  });
  s.MaterialGroupAccount.Set(GroupAccount);
  s.MovementKindName.Set([](std::string_view kind) { return codelists::LookupMovementKindName(kind); });
  receivables::StockTotalsHook.Set(StockTotals);
}

}  // namespace orb::stock
