/*
 * Maintains the yearly plan of accounts: list and form, DBF exchange, import from another year and
 * printing. Records of level 17 carry the full set of dimensions and are the source;
 * RebuildAnnualPlan derives levels 1 to 16 and the twelve monthly plan ledgers from them. The open
 * file, the current record and the Changed flag live in the state returned by AnnualPlan(), which
 * the editor, the imports and the rebuild share. Changes in the editor only set that flag, and the
 * rebuild follows when the editor is left. File names depend on the station period, so code that
 * moves the period has to restore it.
 */
#include "ledger/screens/annual_plan.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/screens/yearly_result.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "base/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
uint8_t* Bytes(TAnnualLedgerRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TAnnualLedgerRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TAnnualLedgerRecord*>(p); }

constexpr std::string_view kPlanDescription = "Roční plán"_kam;

// The switches that keep the ledger levels 2..16.
uint8_t shell::TInstallationRecord::*const kLevelSwitches[kLedgerLevels + 1] = {
    nullptr,
    nullptr,
    &shell::TInstallationRecord::InsVyslStred,
    &shell::TInstallationRecord::InsVyslStrVyk,
    &shell::TInstallationRecord::InsVyslVykon,
    &shell::TInstallationRecord::InsVyslZakaz,
    &shell::TInstallationRecord::InsVyslStroj,
    &shell::TInstallationRecord::InsVyslPozem,
    &shell::TInstallationRecord::InsVyslStrStroj,
    &shell::TInstallationRecord::InsVyslStrVykonStroj,
    &shell::TInstallationRecord::InsVyslStrZakaz,
    &shell::TInstallationRecord::InsVyslStrVykonZakaz,
    &shell::TInstallationRecord::InsVyslStrPozem,
    &shell::TInstallationRecord::InsVyslStrPozemVykon,
    &shell::TInstallationRecord::InsVyslZavod,
    &shell::TInstallationRecord::InsVyslOJ2,
    &shell::TInstallationRecord::InsVyslSkStred,
    &shell::TInstallationRecord::InsKomplKlic,
};

// Sets the two amounts only; quantity and pieces of the slot keep their values.
void SetSlot(TAnnualSlot& s, double md, double dal) {
  s.MD = md;
  s.DAL = dal;
}

// The temporary name beside a monthly plan ledger ("\PLAN" becomes "\PLNT").
std::string TemporaryPlanName(const std::string& name) {
  std::string t = name;
  // The last occurrence is replaced, so a folder of that name earlier in the path stays as it is.
  // A name without it gets a T at the end, which still keeps the two names apart.
  const size_t at = t.rfind("\\PLAN");
  if (at != std::string::npos) t.replace(at, 5, "\\PLNT");
  else t += "T";
  return t;
}

// The finished temporary file set takes the place of the old one.
bool ReplacePlanLedger(const std::string& temporary, const std::string& name) {
  // The old set has to go first to free the names. Parts that do not exist are skipped, and .DAT
  // comes last, so the data file appears under its final name only after the other parts were
  // moved. The first failed rename ends the work with false.
  recfile::EraseRecordFileSet(name);
  for (const char* ext : {".IX", ".DIA", ".DAT"}) {
    platform::TDosError e = platform::deNone;
    if (!platform::FileExists(temporary + ext, e)) continue;
    if (platform::RenameFile(temporary + ext, name + ext) != platform::deNone) return false;
  }
  return true;
}

// One month's plan ledger, written into the temporary file and renamed.
void DistributeMonth(recfile::TRecordFile* plan, int month) {
  // The name comes from the station period and not from month, so the caller must have set the
  // period to the same month.
  const std::string name = shell::GetPeriodPlanName();
  if (name.empty()) return;
  const std::string temporary = TemporaryPlanName(name);
  // Removes what an interrupted run may have left, since its records would otherwise mix with the
  // new ones.
  recfile::EraseRecordFileSet(temporary);
  recfile::ResetEngineStatus();
  recfile::PRecordFile ledger = nullptr;
  if (!OpenGeneralLedgerIn(ledger, temporary)) {
    recfile::ResetEngineStatus();
    return;
  }
  bool complete = true;
  {
    TReportProgress progress("Doplnení měsíčních obratů plánu"_kam, "", common::PeriodSettings.ucetniObdobi);
    const int32_t slots = recfile::FileSizeInRecords(plan);
    progress.total = uint32_t(std::max(slots - 1, 0));
    TAnnualLedgerRecord p{};
    for (int32_t n = 1; n < slots; ++n) {
      progress.Step();
      if (!recfile::ReadRecordAt(plan, Bytes(p), n) || recfile::IsPointerSet(&p)) continue;
      TLedgerRecord r{};
      r.TYPMATSOUB = p.Level;
      r.PS_UCET = p.SuAu.view();
      r.XZAVSTRED = p.XZAVSTRED.view();
      r.XVYKON = p.XVYKON.view();
      r.XSTROJ = p.XSTROJ.view();
      r.XZAKAZ = p.XZAKAZ.view();
      r.XPOZEM = p.XPOZEM.view();
      r.XOJ2 = p.XOJ2.view();
      r.TECHNOL = p.TECHNOL.view();
      r.PSR_MADATI = p.Slot[0].MD.ToDouble();
      r.PSR_DAL = p.Slot[0].DAL.ToDouble();
      // The months before this one make up the PS fields, this month the MO fields, and both
      // together the CO fields. With 100 MD planned in each month, March gets PS 200, MO 100 and
      // CO 300. The opening state of slot 0 goes to the PSR fields alone and is not part of these
      // sums.
      double md = 0, dal = 0, quantity = 0, pieces = 0;
      for (int m = 1; m < month; ++m) {
        md += p.Slot[m].MD.ToDouble();
        dal += p.Slot[m].DAL.ToDouble();
        quantity += p.Slot[m].MNOZS.ToDouble();
        pieces += p.Slot[m].KUSY.ToDouble();
      }
      r.PS_MADATI = md;
      r.PS_DAL = dal;
      r.PS_MNOZS = quantity;
      r.PS_KUSY = pieces;
      r.MO_MADATI = p.Slot[month].MD.ToDouble();
      r.MO_DAL = p.Slot[month].DAL.ToDouble();
      r.MO_MNOZS = p.Slot[month].MNOZS.ToDouble();
      r.MO_KUSY = p.Slot[month].KUSY.ToDouble();
      r.CO_MADATI = md + p.Slot[month].MD.ToDouble();
      r.CO_DAL = dal + p.Slot[month].DAL.ToDouble();
      // A failed add does not end the loop, but it marks the month as incomplete, and then the
      // temporary file is not put in place.
      if (!recfile::AddRecordWithKeys(ledger, LedgerBytes(r))) complete = false;
      if (ProcessingStopped()) {
        complete = false;
        break;
      }
    }
  }
  // The temporary file must be closed before its parts can be renamed or erased.
  recfile::CloseRecordFile(ledger);
  recfile::DisposeRecordFile(ledger);
  recfile::ResetEngineStatus();
  // Only a complete month replaces the earlier plan ledger. After a stop or a failed add the
  // temporary set is erased and the earlier ledger stays as it was.
  if (complete) ReplacePlanLedger(temporary, name);
  else recfile::EraseRecordFileSet(temporary);
  recfile::ResetEngineStatus();
}

}  // namespace

// One state for the whole program, created at the first call. The reference stays valid, but
// ResetAnnualPlan replaces the contents.
TAnnualPlanState& AnnualPlan() {
  static TAnnualPlanState s;
  return s;
}

void ResetAnnualPlan() {
  // Closing comes first, because assigning a fresh state would lose the pointer to the open file.
  CloseAnnualPlan();
  AnnualPlan() = TAnnualPlanState{};
}

void OpenAnnualPlan() {
  TAnnualPlanState& s = AnnualPlan();
  ClearAnnualLedgerRecord(s.Record);
  ClearAnnualLedgerRecord(s.Saved);
  // A plan that cannot be opened ends the program, so callers go on without testing the result.
  // The name follows the station period, which must already be set to the wanted year.
  if (!OpenAnnualLedgerFile(s.File, shell::GetYearPlanName(), std::string(kPlanDescription))) Halt(8);
}

void CloseAnnualPlan() { CloseAnnualLedgerFile(AnnualPlan().File); }

bool LedgerKeepsLevel(int level) {
  // Level 1 has no switch and is always kept. The range test also keeps the empty entries 0 and 1
  // of the table from being used. For the others the level is the index, so the order of the table
  // must not change.
  if (level == 1) return true;
  if (level < 2 || level > kLedgerLevels) return false;
  return Ins().*kLevelSwitches[level] != 0;
}

// Works in three steps: delete the derived levels, sum them up again from level 17, then write the
// monthly plan ledgers. Running it again does not double the amounts, because the old sums are
// gone before the new ones are built. It does nothing without an open plan or without records.
void RebuildAnnualPlan() {
  recfile::TRecordFile* plan = AnnualPlan().File;
  if (plan == nullptr) return;
  const int32_t slots = recfile::FileSizeInRecords(plan);
  if (slots < 2) return;
  TAnnualLedgerRecord r{};
  {
    TReportProgress progress("Úprava dat ročního plánu"_kam, "", common::PeriodSettings.ucetniObdobi);
    progress.total = uint32_t(slots - 1);
    for (int32_t n = 1; n < slots; ++n) {
      progress.Step();
      // Level 17 is the source of the sums and must survive this pass.
      if (!recfile::ReadRecordAt(plan, Bytes(r), n) || recfile::IsPointerSet(&r) || r.Level == 17) continue;
      // A failed delete stops everything, since adding to sums that are still there would count
      // them twice. The monthly ledgers are then left as they were.
      if (!recfile::DeleteRecordWithKeys(plan, Bytes(r), n)) {
        recfile::ResetEngineStatus();
        progress::Close();
        WarningHook("Chyba při nulování dat plánu !"_kam);
        return;
      }
    }
  }
  recfile::ResetEngineStatus();
  {
    TReportProgress progress("Zpracování dat ročního plánu"_kam, "", common::PeriodSettings.ucetniObdobi);
    // The end is fixed before the loop adds records. A new record may still land on a number not
    // yet visited, but it has a level below 17 and the test in the loop passes over it.
    const int32_t total = recfile::FileSizeInRecords(plan);
    progress.total = uint32_t(std::max(total - 1, 0));
    for (int32_t n = 1; n < total; ++n) {
      progress.Step();
      if (!recfile::ReadRecordAt(plan, Bytes(r), n) || recfile::IsPointerSet(&r) || r.Level != 17) continue;
      for (int j = 1; j <= 16; ++j) {
        if (!LedgerKeepsLevel(j)) continue;
        TAnnualLedgerRecord copy = r;
        // The level is set before normalising and before the key is built, so that both work on
        // the derived record and not on the level-17 source.
        copy.Level = uint8_t(j);
        NormalizeAnnualLedgerRecord(copy);
        const std::string key = BuildAnnualLedgerKey(copy, j);
        if (key.empty()) continue;
        int32_t at = 0;
        TAnnualLedgerRecord old{};
        if (recfile::FindKeyExact(plan, key, at, j) && recfile::ReadRecordAt(plan, Bytes(old), at)) {
          // Source records that meet at the same key of a level are added up: 100 and 50 give one
          // record of 150. old is kept unchanged because the update needs the earlier state beside
          // the new one.
          TAnnualLedgerRecord sum = old;
          AddAnnualSlots(sum, copy);
          recfile::UpdateRecord(plan, Bytes(old), Bytes(sum), at);
        } else {
          recfile::ResetEngineStatus();
          recfile::AddRecordWithKeys(plan, Bytes(copy));
        }
      }
    }
  }
  recfile::ResetEngineStatus();
  // DistributeMonth finds its file through the period, so the period walks through the year and
  // the saved value is put back at the end.
  const std::string saved = common::PeriodSettings.ucetniObdobi;
  for (int month = 1; month <= 12; ++month) {
    SetCurrentPeriodMonth(month);
    TReportProgress progress(std::string("Rozdělení ročního plánu - "_kam) + common::PeriodSettings.ucetniObdobi, "",
                             common::PeriodSettings.ucetniObdobi);
    DistributeMonth(plan, month);
  }
  SetStationPeriod(saved);
}

// The valorisation is a percentage: 5 gives the factor 1.05, and -100 clears the amounts. Each
// month is rounded on its own and the total is summed from the rounded months, so the two agree. A
// month of 33.33 becomes 34.9965 and then 35.00, and twelve of them give 420.00. Quantities and
// pieces are not raised.
void ValoriseAnnualPlanRecord(TAnnualLedgerRecord& r, double valorisation) {
  const double factor = valorisation / 100 + 1;
  SetSlot(r.Slot[0], 0, 0);
  double md = 0, dal = 0;
  for (int m = 1; m <= 12; ++m) {
    double a = r.Slot[m].MD.ToDouble() * factor, b = r.Slot[m].DAL.ToDouble() * factor;
    common::RoundToHundredths(a);
    common::RoundToHundredths(b);
    SetSlot(r.Slot[m], a, b);
    md += a;
    dal += b;
  }
  SetSlot(r.Slot[13], md, dal);
}

// The months decide: the total is computed again from them on both sides, and the opening state is
// set to zero.
void ApplyPlanMonthChange(TAnnualLedgerRecord& r) {
  double md = 0, dal = 0;
  for (int m = 1; m <= 12; ++m) {
    md += r.Slot[m].MD.ToDouble();
    dal += r.Slot[m].DAL.ToDouble();
  }
  SetSlot(r.Slot[13], md, dal);
  SetSlot(r.Slot[0], 0, 0);
}

void ApplyPlanTotalChange(TAnnualLedgerRecord& r, bool dal) {
  SetSlot(r.Slot[0], 0, 0);
  // Spreads the total of the chosen side evenly and leaves the other side alone. The share is not
  // rounded, so a total of 1000 puts 83.333... into each month. The earlier distribution over the
  // months is lost, which is why CompletePlanField calls this only when the total really differs.
  const double share = (dal ? r.Slot[13].DAL : r.Slot[13].MD).ToDouble() / 12;
  for (int m = 1; m <= 12; ++m) (dal ? r.Slot[m].DAL : r.Slot[m].MD) = share;
}

// The order decides which dimensions stand in front of the account. Order 14 shows the first two
// characters of the centre and order 16 the third, so centre 12345 gives 12 and 3. Order 1 and
// values outside 2..17 show no dimension. The amounts are the yearly totals of slot 13.
std::string AnnualPlanLine(const TAnnualLedgerRecord& r, int order) {
  std::vector<std::string> parts;
  const std::string c = r.XZAVSTRED.str();
  switch (order) {
    case 2: parts = {c}; break;
    case 3: parts = {c, r.XVYKON.str()}; break;
    case 4: parts = {r.XVYKON.str()}; break;
    case 5: parts = {r.XZAKAZ.str()}; break;
    case 6: parts = {r.XSTROJ.str()}; break;
    case 7: parts = {r.XPOZEM.str()}; break;
    case 8: parts = {c, r.XSTROJ.str()}; break;
    case 9: parts = {c, r.XVYKON.str(), r.XSTROJ.str()}; break;
    case 10: parts = {c, r.XZAKAZ.str()}; break;
    case 11: parts = {c, r.XVYKON.str(), r.XZAKAZ.str()}; break;
    case 12: parts = {c, r.XPOZEM.str()}; break;
    case 13: parts = {c, r.XPOZEM.str(), r.XVYKON.str()}; break;
    case 14: parts = {c.substr(0, 2)}; break;
    case 15: parts = {r.XOJ2.str()}; break;
    case 16: parts = {c.size() > 2 ? c.substr(2, 1) : std::string()}; break;
    case 17: parts = {c, r.XVYKON.str(), r.XZAKAZ.str(), r.XSTROJ.str(), r.XPOZEM.str(), r.XOJ2.str()}; break;
    default: break;
  }
  std::string line;
  for (size_t i = 0; i < parts.size(); ++i) line += (i ? " " : "") + parts[i];
  std::string name;
  // An account without a name in the chart gets a blank name, padded so that the line keeps its
  // width.
  if (!ReadChartAccountName(r.SuAu.view(), name)) name.clear();
  line += " " + r.SuAu.str() + " " + FormatPrintedAmount(r.Slot[13].MD.ToDouble()) +
          FormatPrintedAmount(r.Slot[13].DAL.ToDouble()) + " " + PadRight(name.substr(0, 40), 40) + " ";
  return line;
}

std::string AnnualPlanHeading(int order) {
  // Orders and dimension columns are numbered differently, so the order is translated before the
  // heading is looked up. Order 1 has no dimension and gets no such heading.
  const int column = MonthTypeToColumn(order);
  const std::string dims = order == 1 ? std::string() : codelists::GetDimensionComboShortHeading(column);
  return dims + std::string("   SUAU              MD            DAL NÁZEV ÚČTU"_kam) + std::string(40, ' ');
}

// PLAN.DBF -------------------------------------------------------------------

void DefineAnnualPlanDbfFields(exchange::TDbfFile& dbf) {
  // The amount names written out here must match those built by SlotField, because the writer and
  // the reader address the columns by name.
  dbf.DbfAddField("SUAU", 'C', 6, 0);
  DefineDimensionDbfFields(dbf);
  dbf.DbfAddField("TYPMATSOUB", 'N', 2, 0);
  dbf.DbfAddField("MD_PS", 'N', 15, 2);
  dbf.DbfAddField("DAL_PS", 'N', 15, 2);
  for (int m = 1; m <= 12; ++m) {
    const std::string mm = std::string(1, char('0' + m / 10)) + char('0' + m % 10);
    dbf.DbfAddField("MD_" + mm, 'N', 15, 2);
    dbf.DbfAddField("DAL_" + mm, 'N', 15, 2);
  }
  dbf.DbfAddField("MD_CELKEM", 'N', 15, 2);
  dbf.DbfAddField("DAL_CELKEM", 'N', 15, 2);
}

namespace {

// Slot 0 gives MD_PS, slot 7 MD_07 and slot 13 MD_CELKEM, with DAL_ in front for the other side.
// DAL_CELKEM uses all ten characters a DBF field name may have.
std::string SlotField(int slot, bool dal) {
  const std::string side = dal ? "DAL_" : "MD_";
  if (slot == 0) return side + "PS";
  if (slot == 13) return side + "CELKEM";
  return side + char('0' + slot / 10) + char('0' + slot % 10);
}

double FieldNumber(const exchange::TDbfFile& dbf, const std::string& name) {
  // A blank field or a text that does not start with a number counts as 0. Of a text such as 12x
  // the leading 12 is taken.
  const std::string t = common::TrimText(dbf.DbfGetFieldText(name));
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

}  // namespace

void WriteAnnualPlanDbfRecord(exchange::TDbfFile& dbf, const TAnnualLedgerRecord& r) {
  dbf.DbfSetFieldText("SUAU", r.SuAu.view());
  WriteDimensionDbfFields(dbf, r);
  dbf.DbfSetFieldText("TYPMATSOUB", common::RightAlignNumber(std::to_string(int(r.Level)), 2));
  // Only the two amounts have columns. Quantity, pieces and TECHNOL are not written, so a plan
  // sent out and read back does not carry them.
  for (int s = 0; s < kAnnualSlots; ++s) {
    dbf.DbfSetFieldText(SlotField(s, false), common::RealToDecimalText(r.Slot[s].MD.ToDouble(), 15, 2));
    dbf.DbfSetFieldText(SlotField(s, true), common::RealToDecimalText(r.Slot[s].DAL.ToDouble(), 15, 2));
  }
}

void ReadAnnualPlanDbfRecord(exchange::TDbfFile& dbf, TAnnualLedgerRecord& r) {
  // The record is cleared first because the DBF fills just a part of it.
  ClearAnnualLedgerRecord(r);
  r.SuAu = common::TrimText(dbf.DbfGetFieldText("SUAU"));
  r.XZAVSTRED = common::TrimText(dbf.DbfGetFieldText("XZAVSTRED"));
  r.XVYKON = common::TrimText(dbf.DbfGetFieldText("XVYKON"));
  r.XSTROJ = common::TrimText(dbf.DbfGetFieldText("XSTROJ"));
  r.XZAKAZ = common::TrimText(dbf.DbfGetFieldText("XZAKAZ"));
  r.XPOZEM = common::TrimText(dbf.DbfGetFieldText("XPOZEM"));
  r.XOJ2 = common::TrimText(dbf.DbfGetFieldText("XOJ2"));
  // The level is stored in one byte, so a number outside it is limited and does not wrap round:
  // 300 becomes 255 and -1 becomes 0.
  r.Level = uint8_t(std::clamp(int(FieldNumber(dbf, "TYPMATSOUB")), 0, 255));
  for (int s = 0; s < kAnnualSlots; ++s)
    SetSlot(r.Slot[s], FieldNumber(dbf, SlotField(s, false)), FieldNumber(dbf, SlotField(s, true)));
  NormalizeAnnualLedgerRecord(r);
}

void ExportAnnualPlanDbf() {
  recfile::TRecordFile* plan = AnnualPlan().File;
  if (plan == nullptr) return;
  // The range of the dialog is a range of accounts.
  const exchange::TDbfKeyTextProc account = [](const uint8_t* record, std::string& text) {
    text = Rec(record).SuAu.str();
  };
  exchange::ExportToDbfEx(
      plan, 17, 17, kAnnualPlanDbfName, "účtu"_kam, "000000", DefineAnnualPlanDbfFields,
      [](exchange::TDbfFile& dbf, const uint8_t* record) { WriteAnnualPlanDbfRecord(dbf, Rec(record)); }, account);
}

void ImportAnnualPlanDbf() {
  recfile::TRecordFile* plan = AnnualPlan().File;
  if (plan == nullptr) return;
  const exchange::TDbfKeyTextProc account = [](const uint8_t* record, std::string& text) {
    text = Rec(record).SuAu.str();
  };
  exchange::ImportFromDbfEx(
      plan, 17, kAnnualPlanDbfName, "účtu"_kam, "000000",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        // The row is put together in a record of its own and then copied as bytes into the buffer
        // of the import.
        TAnnualLedgerRecord r;
        ReadAnnualPlanDbfRecord(dbf, r);
        std::memcpy(record, &r, sizeof r);
      },
      account, nullptr, DefineAnnualPlanDbfFields);
  // Set whatever the import brought in, so that leaving the editor rebuilds the derived levels and
  // the monthly ledgers.
  AnnualPlan().Changed = true;
}

// Imports from another year -----------------------------------------------------

int CompleteImportYear(int year) {
  // Years from 100 up are taken as complete. Below that the last two digits of the pivot decide
  // the century: if they were 50, year 49 would become 2049 and year 50 would become 1950.
  if (year >= 100) return year;
  return year + (year < common::kTwoDigitYearPivot % 100 ? 2000 : 1900);
}

bool ImportAnnualPlanFromYear(int item, int year, double valorisation) {
  const std::string title(item == 2 ? "Import plánu z plánu minulých let"_kam : "Import plánu z roční výsledovky"_kam);
  const std::string saved = common::PeriodSettings.ucetniObdobi;
  year = CompleteImportYear(year);
  // Only the last two digits are compared, so years exactly a century apart count as the same. The
  // test also protects the current plan, which is erased further down and must not be the source
  // at the same time.
  if (year % 100 == common::YearOfPeriod(saved) % 100) {
    ReportHook(BoxedLineHook("Import plánu"_kam) +
               std::string("Rok období importu musí být jiný, než je rok aktuálního období."_kam));
    return false;
  }
  std::string period = saved;
  common::SetPeriodYear(year, period);
  // The file names are derived from the station period, so it is moved to the source year while
  // the source is found and opened.
  SetStationPeriod(period);
  const std::string sourceName = item == 2 ? shell::GetYearPlanName() : shell::GetYearLedgerName();
  const std::string description = item == 2 ? std::string(kPlanDescription) : std::string("Roční hlavní kniha"_kam);
  recfile::PRecordFile source = nullptr;
  bool done = false;
  if (OpenAnnualLedgerFile(source, sourceName, description)) {
    // The source needs records of level 17, the only ones imported. This is tested before the
    // question, so the user is not asked to overwrite the plan for an empty source.
    if (recfile::KeyCount(source, 17) <= 0) {
      ReportHook(BoxedLineHook(title) + "\x01" + sourceName + "\x01~\x02" + description + ".\x02~" +
                 std::string("~Soubor neobsahuje požadované údaje."_kam));
    } else if (WarningQuestionHook(BoxedLineHook(title) +
                                   std::string("Touto akcí se přepíší data aktuálního plánu. "_kam) + "~~\x01" +
                                   std::string("Pokračovat v akci ?"_kam))) {
      // The period must be back in the current year before the erase; otherwise GetYearPlanName
      // would still name the plan of the source year. The source stays open meanwhile. The current
      // plan is closed, erased and opened again, which leaves it empty for the import.
      SetStationPeriod(saved);
      CloseAnnualPlan();
      recfile::EraseRecordFileSet(shell::GetYearPlanName());
      OpenAnnualPlan();
      TReportProgress progress("Import dat ročního plánu"_kam, "", saved);
      progress.total = uint32_t(std::max(recfile::KeyCount(source, 17), 0));
      TAnnualLedgerRecord r{};
      ForEachByKey(source, 17, Bytes(r), [&](const std::string&) {
        progress.Step();
        // Valorising also clears the opening state and computes the total again, so slots 0 and 13
        // of a yearly ledger are not taken over.
        ValoriseAnnualPlanRecord(r, valorisation);
        if (!recfile::AddRecordWithKeys(AnnualPlan().File, Bytes(r))) {
          WarningHook("Chyba při importu dat plánu !"_kam);
          return false;
        }
        return true;
      });
      recfile::ResetEngineStatus();
      RebuildAnnualPlan();
      done = true;
    }
    CloseAnnualLedgerFile(source);
  }
  recfile::ResetEngineStatus();
  // Needed for the paths that did not get as far as the import: a source that would not open, an
  // empty one, or a refused question.
  SetStationPeriod(saved);
  return done;
}

// Menus and the editor -------------------------------------------------------------

namespace {

// A menu of the dimension columns in use; the chosen column, or -1.
int ChooseDimensionColumn(std::string_view title, int lastColumn, const std::function<bool(int column)>& offered) {
  // Column 0, the account alone, is offered without asking whether a dimension is in use; the
  // others must be in use and accepted by the caller. With no column left, or when the menu is
  // left without a choice, the result is -1.
  std::vector<int> columns;
  for (int c = 0; c <= lastColumn; ++c)
    if ((c == 0 || codelists::IsDimensionComboUsed(c)) && offered(c)) columns.push_back(c);
  if (columns.empty()) return -1;
  ui::TPickList p;
  // The window grows with the list and stops at row 23: three columns end it at row 9.
  p.left = 20, p.top = 5, p.right = 62, p.bottom = std::min<int>(5 + int(columns.size()) + 1, 23);
  p.title = " " + std::string(title) + " ";
  p.colors = ui::ColorSets().PickColors;
  p.items = int(columns.size());
  p.line = [&columns](int i) {
    const int c = columns[size_t(i - 1)];
    return ui::TPickItem{std::string(" ") + common::DigitChar(c) + ". " +
                         codelists::CapitalizeFirst(codelists::GetDimensionText(c))};
  };
  if (!ui::RunPickList(p) || (p.command != ui::pkSelect && p.command != 33)) return -1;
  // Choices count from 1 and the vector from 0. The column number is returned, not the position,
  // because unused columns leave gaps.
  return columns[size_t(p.choice - 1)];
}

// Holds only the texts of the form. The amount fields edit the slots of the current record
// directly and are not copied here.
struct TPlanForm {
  std::string account, centre, performance, machine, order, plot, oj2, name;
};
TPlanForm gForm;

void LoadPlanForm(void*, uint8_t* record) {
  const TAnnualLedgerRecord& r = Rec(record);
  gForm.account = r.SuAu.str();
  gForm.centre = r.XZAVSTRED.str();
  gForm.performance = r.XVYKON.str();
  gForm.machine = r.XSTROJ.str();
  gForm.order = r.XZAKAZ.str();
  gForm.plot = r.XPOZEM.str();
  gForm.oj2 = r.XOJ2.str();
  // The name is looked up for display and is not stored back with the record.
  if (!ReadChartAccountName(r.SuAu.view(), gForm.name)) gForm.name.clear();
}

void StorePlanForm() {
  TAnnualLedgerRecord& r = AnnualPlan().Record;
  r.SuAu = gForm.account;
  r.XZAVSTRED = gForm.centre;
  r.XVYKON = gForm.performance;
  r.XSTROJ = gForm.machine;
  r.XZAKAZ = gForm.order;
  r.XPOZEM = gForm.plot;
  r.XOJ2 = gForm.oj2;
  NormalizeAnnualLedgerRecord(r);
}

int CurrentPlanOrder() { return AnnualPlan().File != nullptr ? AnnualPlan().File->CurrentKey : 17; }

void CompletePlanField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  // A cancelled field leaves the record untouched, at least as far as the texts are concerned,
  // because nothing has been stored yet.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  TAnnualPlanState& st = AnnualPlan();
  // The save commands of the record form (F2, Ctrl+Enter) and of a dialog.
  const bool save = cmd == 38 || cmd == 48 || cmd == ui::ecDone;
  // Set before the checks below, so even a save that is sent back leads to a rebuild later.
  if (save) st.Changed = true;
  const int n = s.current != nullptr ? s.current->number : -1;
  StorePlanForm();
  // Fields 7..30 are the months (MD and DAL in turn), 31 and 32 the totals;
  // a total that no longer equals its months was changed.
  if (n >= 7 && n <= 30) ApplyPlanMonthChange(st.Record);
  if (n == 31 || n == 32) {
    const bool dal = n == 32;
    // The total is compared with the sum of its months, so merely passing through the field keeps
    // an uneven plan. With January 100 and February 200, a total left at 300 changes nothing,
    // while entering 360 puts 30 into each of the twelve months.
    double months = 0;
    for (int m = 1; m <= 12; ++m) months += (dal ? st.Record.Slot[m].DAL : st.Record.Slot[m].MD).ToDouble();
    if (!common::IsZeroAmount(months - (dal ? st.Record.Slot[13].DAL : st.Record.Slot[13].MD).ToDouble()))
      ApplyPlanTotalChange(st.Record, dal);
  }
  // Loading again shows the normalised codes, the name of the account and the recomputed amounts.
  LoadPlanForm(nullptr, reinterpret_cast<uint8_t*>(&st.Record));
  ui::DrawEntryScreen(s);
  if (CurrentPlanOrder() == 1) return;
  const std::string account = st.Record.SuAu.str();
  // Shows the warning, drops the command that ended the field and goes back to the field at fault.
  auto back = [&s](int field, std::string_view text) {
    WarningHook(text);
    ui::LastEntryCommand() = 0;
    s.current = ui::FieldByNumber(s, field);
  };
  // This check runs after every field that is not cancelled, while the dimensions below are
  // checked only on saving. A blank account is not reported here.
  if (!common::TrimText(account).empty() && !codelists::IsProfitLossAccount(account) &&
      !codelists::IsNaturalAccount(account)) {
    back(0, BoxedLineHook(account) + std::string("Účet musí být výsledkový nebo naturální "_kam));
    return;
  }
  if (!save) return;
  // A dimension is demanded only when both of its switches are on, the same condition that makes
  // its field editable below. Zero counts as missing, which matters because a new record starts
  // with zeros. Only the first missing one is reported.
  if (Ins().PovinyStred && Ins().InsPlanStred && common::IsBlankOrZero(gForm.centre))
    back(1, codelists::MissingDimensionText(3));
  else if (Ins().PovinyVykon && Ins().InsPlanVykon && common::IsBlankOrZero(gForm.performance))
    back(2, codelists::MissingDimensionText(4));
}

void BuildPlanEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                          const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " Roční plán "_kam, colours, 1);
  const shell::TInstallationRecord& ins = Ins();
  TAnnualLedgerRecord& r = AnnualPlan().Record;
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " SuAu : ", 1, 1, "999999", 1, 10, 6, 0, codelists::ValidateAccountCode, gForm.account);
  ui::SetDefaultRequired(false);
  struct TDim {
    int level, width, promptColumn, fieldColumn, fieldWidth;
    const char* picture;
    std::string* value;
    bool editable, required;
    uint16_t help;
    bool (*validate)(ui::TEntryField&, uint8_t&, std::string&);
  };
  // The fields are created in the order of this table, and CompletePlanField tests them by number.
  // A line added or moved here shifts the months and totals behind it, so the numbers there must
  // be changed too.
  const TDim dims[] = {
      {3, 9, 4, 7, 5, "99999", &gForm.centre, ins.PovinyStred && ins.InsPlanStred, ins.InsVyslStred != 0, 213,
       codelists::ValidateCostCentreCode},
      {4, 5, 17, 17, 4, "9999", &gForm.performance, ins.PovinyVykon && ins.InsPlanVykon, ins.InsVyslVykon != 0, 214,
       codelists::ValidateLinkedPerformanceCode},
      {6, 5, 26, 26, 4, "9999", &gForm.machine, ins.PovinyStroj && ins.InsPlanStroj, false, 212,
       codelists::ValidateMachineCode},
      {5, 7, 33, 35, 4, "9999", &gForm.order, ins.PovinyZakaz && ins.InsPlanZakaz, false, 211,
       codelists::ValidateOrderCode},
      {7, 7, 46, 47, 5, "99999", &gForm.plot, ins.PovinyPozem && ins.InsPlanPozem, false, 210,
       codelists::ValidatePlotCode},
      {8, 6, 59, 58, 6, "999999", &gForm.oj2, ins.PovinyOJ2 && ins.InsPlanOJ2, false, 0, codelists::ValidateOj2Code},
  };
  for (const TDim& d : dims) {
    ui::SetDefaultRequired(d.editable && d.required);
    ui::AddStringField(*s, codelists::GetDimensionColumn(d.level, d.width), 2, d.promptColumn, d.picture, 3,
                       d.fieldColumn, d.fieldWidth, d.help, d.editable ? d.validate : nullptr, *d.value);
    if (!d.editable) ui::SetFieldProtection(*s, s->fieldCount - 1, true);
  }
  ui::SetDefaultRequired(false);
  const std::string picture = common::AmountEntryPicture();
  static constexpr const char* kMonthMarks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"};
  for (int m = 1; m <= 12; ++m) {
    // Two blocks of six rows: months 1 to 6 on the left, 7 to 12 on the right. Month 8 lands on
    // row 6 of the right block, with MD at column 40 and DAL at column 57. The totals stand below
    // in the same two columns.
    const int row = 5 + (m - 1) % 6;
    const int base = m <= 6 ? 2 : 38;
    ui::AddRealField(*s, kMonthMarks[m - 1], row, base, picture, row, base + 2, 0, -1e12, 1e12, 2, r.Slot[m].MD);
    ui::AddRealField(*s, "", row, base + 19, picture, row, base + 19, 0, -1e12, 1e12, 2, r.Slot[m].DAL);
  }
  ui::AddRealField(*s, "CELKEM", 11, 31, picture, 11, 40, 0, -1e12, 1e12, 2, r.Slot[13].MD);
  ui::AddRealField(*s, "", 11, 57, picture, 11, 57, 0, -1e12, 1e12, 2, r.Slot[13].DAL);
  // One field serves two purposes: its prompt is the heading line above the amounts, and its value
  // is the name of the account on the top row, protected from editing.
  ui::AddStringField(*s, "m┌───── MD ──────┐┌────── DAL ────┐ m┌───── MD ──────┐┌────── DAL ────┐"_kam, 4, 2,
                     std::string(60, 'X'), 1, 21, 53, 0, nullptr, gForm.name);
  ui::SetFieldProtection(*s, s->fieldCount - 1, true);
  s->postEdit = CompletePlanField;
  table->Form = s;
  LoadPlanForm(nullptr, reinterpret_cast<uint8_t*>(&r));
  ui::DrawEntryScreen(*s);
}

void OpenPlanForm(recfile::TRecordFile* table, bool paneMode) {
  // A form that exists is kept. Pane and dialog use the same place and differ only in colours.
  if (table->Form != nullptr) return;
  const ui::TDialogColors& colours = paneMode ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  BuildPlanEntryScreen(table, 3, 5, 77, 22, colours);
}

void NewPlanRecord() {
  TAnnualPlanState& s = AnnualPlan();
  ClearAnnualLedgerRecord(s.Record);
  ClearAnnualLedgerRecord(s.Saved);
  s.Record.Level = s.NewLevel;
  // The dimensions start at zero, but the account is not reset, so a new record begins with the
  // account last held by the form.
  for (auto* f : {&gForm.centre, &gForm.performance, &gForm.machine, &gForm.order, &gForm.plot, &gForm.oj2}) *f = "0";
  StorePlanForm();
  // Taken after the form values were stored, so the saved copy equals the record the user starts
  // from.
  s.Saved = s.Record;
}

void ChoosePlanOrder(recfile::TRecordFile* table) {
  const int column = ChooseDimensionColumn("Klíč třídění : SuAu +"_kam, 16, [table](int c) {
    // Only orders that have records are offered, so an unused level does not open an empty list.
    return recfile::KeyCount(table, c == 0 ? 1 : ColumnToMonthType(c)) > 0;
  });
  if (column < 0) return;
  const int order = column == 0 ? 1 : ColumnToMonthType(column);
  table->CurrentKey = uint16_t(order);
  // New records take their level from the chosen order, so both are changed together.
  AnnualPlan().NewLevel = uint8_t(order);
}

// The list print: "Roční plán" with the header of the order as its title
// line, then the lines.
void PrintPlanHeader() {
  common::PrintPageHeaderWide(kPlanDescription, "", "");
  common::SetEmphasis(true);
  common::WriteReportLine(AnnualPlanHeading(CurrentPlanOrder()));
  common::SetEmphasis(false);
}

bool PrintPlanLine(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(AnnualPlanLine(Rec(record), table->CurrentKey));
  return true;
}

}  // namespace

void EditAnnualPlan(recfile::TRecordFile* file, bool selectMode) {
  if (file == nullptr) return;
  TAnnualPlanState& s = AnnualPlan();
  // Editing starts on level 17, the only one whose records survive a rebuild.
  s.NewLevel = 17;
  file->CurrentKey = 17;
  file->PrepareForm = LoadPlanForm;
  file->Procedure48 = [](recfile::TRecordFile*) { ImportAnnualPlanDbf(); };
  file->Procedure49 = [](recfile::TRecordFile*) { ExportAnnualPlanDbf(); };
  file->Procedure50 = [](recfile::TRecordFile*) { RebuildAnnualPlan(); };
  file->Caption50 = "Zpracování plánu"_kam;
  file->KeepPlace = 1;
  file->ListPageHeader = PrintPlanHeader;
  file->ListPrintRecord = PrintPlanLine;
  ui::BrowseCommandHook.Set([](recfile::TRecordFile* t) {
    const uint8_t cmd = t->BrowseCommand;
    // Outside order 17 these commands are refused: the list is switched to order 17 and the user
    // is told, but the command itself has to be given again. A change made to a derived level
    // would be lost at the next rebuild.
    if (cmd >= 35 && cmd <= 37 && t->CurrentKey != 17) {
      ReportHook(std::string("Editace plánu je možná pouze přes data komplexního klíče.~~"_kam) + "\x01" +
                 std::string("Bylo nastaveno třídění podle komplexního klíče."_kam) + "\x01");
      t->CurrentKey = 17;
      AnnualPlan().NewLevel = 17;
      return false;
    }
    // An order may lose its records while the list is open, for instance after a rebuild with
    // other switches. Orders 1 and 17 are kept even when empty.
    if (t->CurrentKey != 1 && t->CurrentKey != 17 && recfile::KeyCount(t, t->CurrentKey) <= 0) t->CurrentKey = 17;
    if (cmd == 40) AnnualPlan().Changed = true;
    return true;
  });
  codelists::TListBrowse b;
  b.form = OpenPlanForm;
  b.left = 3, b.top = 2, b.right = 79, b.bottom = 11;
  b.rowText = [](const uint8_t* r, int order) { return AnnualPlanLine(Rec(r), order); };
  b.heading = [](int order) { return AnnualPlanHeading(order); };
  b.currentRecord = [](int32_t number) {
    TAnnualPlanState& st = AnnualPlan();
    codelists::ReadListRecordForForm(st.File, Bytes(st.Record), number,
                                     [&st] { LoadPlanForm(nullptr, Bytes(st.Record)); });
  };
  b.newRecord = NewPlanRecord;
  b.sort = ChoosePlanOrder;
  b.markCount = &s.MarkCount;
  codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
  // The hook is shared by the lists, so it must be removed or the rules of the plan would apply to
  // the next list too.
  ui::BrowseCommandHook.Reset();
  // One rebuild covers all changes of the session. Until then, or until the processing command is
  // used, the derived orders show the earlier sums.
  if (s.Changed) {
    RebuildAnnualPlan();
    s.Changed = false;
  }
}

void EditAnnualPlanCommand() { EditAnnualPlan(AnnualPlan().File, false); }

void PrintAnnualPlan() {
  platform::TDosError e = platform::deNone;
  const std::string name = shell::GetYearPlanName();
  // Tested by file name because the plan need not be open here. Without the data file the user
  // gets a message and no menu.
  if (!platform::FileExists(name + ".DAT", e)) {
    ReportHook(BoxedLineHook(kPlanDescription) + "\x01" + name + ".DAT\x01~" +
               std::string("Soubor plánu nebyl nalezen."_kam));
    return;
  }
  for (;;) {
    // The menu returns after each print until it is left. Columns go up to 15 here, so the full
    // key that the sort menu offers is not among them.
    const int column = ChooseDimensionColumn("Tisk plánu"_kam, 15, [](int) { return true; });
    if (column < 0) return;
    ListResultStatements(1, column == 0 ? 1 : ColumnToMonthType(column));
  }
}

void ImportAnnualPlan() {
  static constexpr std::string_view kItems[] = {
      "Import plánu z DBF souboru"_kam, "Import plánu z plánu minulých let"_kam, "Import plánu z roční výsledovky"_kam};
  ui::TPickList p;
  p.left = 20, p.top = 6, p.right = 62, p.bottom = 10;
  p.title = " Import plánu "_kam;
  p.colors = ui::ColorSets().PickColors;
  p.items = 3;
  p.line = [](int i) {
    return ui::TPickItem{std::string(" ") + common::DigitChar(i) + ". " + std::string(kItems[i - 1])};
  };
  if (!ui::RunPickList(p) || p.command != ui::pkSelect) return;
  TAnnualPlanState& s = AnnualPlan();
  // The plan is opened only if it was closed, and closed only if it was opened here, so an editor
  // that is using it keeps its file.
  const bool wasOpen = s.File != nullptr;
  if (p.choice == 1) {
    if (!wasOpen) OpenAnnualPlan();
    ImportAnnualPlanDbf();
    // The import only marks the plan as changed. Outside the editor nobody would act on the mark,
    // so the rebuild is called directly.
    RebuildAnnualPlan();
    if (!wasOpen) CloseAnnualPlan();
    return;
  }
  // The first time, the year before the current period is offered, 2023 for a period in 2024.
  // Later the last confirmed entry comes back.
  if (s.ImportYear == 0)
    s.ImportYear = uint16_t(std::stoi(common::PeriodYearText(common::PeriodSettings.ucetniObdobi)) - 1);
  // The dialog edits local copies, so leaving it without confirming does not alter the remembered
  // year and percentage.
  uint16_t year = s.ImportYear;
  TReal48 valorisation;
  valorisation = s.Valorisation;
  for (;;) {
    auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
      column = 3;
      row = 2;
      ui::AddWordField(sc, " Rok období : "_kam, row, 3, "9999", row, 18, 0, 0, 9999, year);
      ++row;
      ui::AddRealField(sc, " Valorizace : ", row, 3, "####.##%", row, 18, 0, -999.99, 9999.99, 2, valorisation);
      ++row;
    };
    ui::TButtonBar bar;
    ui::ButtonsOkSettingsBack(bar);
    if (!ui::RunDialog(nullptr, setup, bar, 50, 7, kItems[p.choice - 1])) return;
    year = uint16_t(CompleteImportYear(year));
    s.ImportYear = year;
    s.Valorisation = valorisation.ToDouble();
    // The import makes the same test, but there it would end the action; here the dialog opens
    // again with the values just entered.
    if (year % 100 == common::YearOfPeriod(common::PeriodSettings.ucetniObdobi) % 100) {
      ReportHook(BoxedLineHook("Import plánu"_kam) +
                 std::string("Rok období importu musí být jiný, než je rok aktuálního období."_kam));
      continue;
    }
    break;
  }
  if (!wasOpen) OpenAnnualPlan();
  ImportAnnualPlanFromYear(p.choice, year, s.Valorisation);
  if (!wasOpen) CloseAnnualPlan();
}

}  // namespace orb::ledger
