/*
 * Compares the saldokonto with the general ledger, the sides of ledger accounts with each other
 * and closing balances with the next opening states, and writes the differences beyond the
 * tolerance into the open report. The checks are built from scoped helpers: TCheckRun counts
 * findings, TOpenedFiles opens what is not yet open, TCheckProgress shows the window. They are
 * declared in that order, so on leaving the window closes first, then the files, and the summary
 * line is written last. Findings also set the shared SaldoChecks().ErrorFlag, which stays set
 * through later checks.
 */
#include "receivables/core/saldo_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "records/receivables/saldo_files.h"
#include "records/receivables/saldo_record.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::receivables {
namespace {

constexpr std::string_view kArrow = "\x10";  // the right-pointing triangle of the screen set
constexpr int kAccountSetSaldo = 13;
constexpr int kAccountSetInternalSettlement = 29;

// One check's error counter and its summary lines.
class TCheckRun {
 public:
  // The lines of one difference, then an empty line.
  void Finding(std::initializer_list<std::string> lines) {
    ++errors_;
    SaldoChecks().ErrorFlag = true;
    for (const std::string& l : lines) print::WriteReportLine(l);
    print::WriteReportLine("");
  }
  ~TCheckRun() {
    if (errors_ == 0) print::WriteReportLine("... kontrola proběhla bez chyb"_kam);
    else print::WriteReportLine(std::string("... počet chyb = "_kam) + std::to_string(errors_));
    print::WriteReportLine("");
  }

 private:
  int32_t errors_ = 0;
};

// The saldokonto and the general ledger opened for one check when they are
// not open; closed again at the end of the scope when opened here.
struct TOpenedFiles {
  // A flag is set only when the file was opened here, so a book the caller already had open stays
  // open.
  bool saldoOpened = false, ledgerOpened = false;
  bool Saldo() {
    if (IsSaldoOpen()) return true;
    saldoOpened = BookFileExists(shell::GetPeriodSaldoName()) && OpenSaldo();
    return saldoOpened;
  }
  bool Ledger() {
    if (ledger::GeneralLedger().File != nullptr) return true;
    ledgerOpened = BookFileExists(shell::GetPeriodLedgerName()) && ledger::OpenGeneralLedger();
    return ledgerOpened;
  }
  ~TOpenedFiles() {
    if (saldoOpened) CloseSaldo();
    if (ledgerOpened) ledger::CloseGeneralLedger();
  }
};

// The progress window of one check, closed at the end of the scope.
struct TCheckProgress {
  TCheckProgress(std::string_view title, std::string_view line2) {
    progress::Open(title);
    progress::SetLine2(line2);
    progress::SetLine3(CurrentPeriod());
  }
  ~TCheckProgress() { progress::Close(); }
};

std::string Pair(double md, double dal) { return CheckAmountText(md) + "-Md" + CheckAmountText(dal) + "-Dal"; }

double RoundedIfOn(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

// The raw sides of the ledger balance: PSR + PS + MO, rounded while the
// rounding setting is on.
void LedgerSums(const ledger::TLedgerRecord& r, double& md, double& dal) {
  md = RoundedIfOn(double(r.PSR_MADATI) + double(r.PS_MADATI) + double(r.MO_MADATI));
  dal = RoundedIfOn(double(r.PSR_DAL) + double(r.PS_DAL) + double(r.MO_DAL));
}

// Every level-1 record of a ledger in key 1 order, until Esc.
template <typename F>
void WalkLedger(recfile::TRecordFile* file, F&& visit) {
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  std::string key;
  int32_t number = 0;
  // One record buffer serves the whole walk, so a visitor that wants to keep a record has to copy
  // it.
  ledger::TLedgerRecord r{};
  if (recfile::ClearKeyPosition(file, 1))
    while (!progress::Interrupted() && recfile::NextKeyEntry(file, key, number, 1) &&
           recfile::ReadRecordAt(file, ledger::LedgerBytes(r), number)) {
      visit(r);
      progress::Show(++done, total);
    }
  recfile::ResetEngineStatus();
}

std::string Account(const ledger::TLedgerRecord& r) { return r.PS_UCET.str(); }

}  // namespace

TSaldoCheckState& SaldoChecks() {
  static TSaldoCheckState s;
  return s;
}

void ResetSaldoChecks() { SaldoChecks() = TSaldoCheckState{}; }

bool BookFileExists(std::string_view name) {
  platform::TDosError error;
  return platform::FileExists(std::string(name) + ".DAT", error);
}

double BookCheckTolerance() {
  const double t = double(shell::BookCheckToleranceReal(shell::InstallationRecord()));
  // A value that is not finite counts as 0, since clamp would let a NaN through; a stored 150 is
  // read as 99.99.
  return std::isfinite(t) ? std::clamp(t, 0.0, 99.99) : 0.0;
}

void SetBookCheckTolerance(double tolerance) {
  // Rounds first, then clamps: 0.256 is stored as 0.26 and 120 as 99.99.
  common::RoundToHundredths(tolerance);
  shell::SetBookCheckToleranceReal(shell::InstallationRecord(), TReal48(std::clamp(tolerance, 0.0, 99.99)));
}

std::string CheckAmountText(double amount) { return common::FormatNumberPicture("##########.##", amount); }

bool IsReportedDifference(double difference, double tolerance) {
  // With a tolerance of 1.00 a difference of 0.50 is not reported and one of 1.50 is. The callers
  // here pass the absolute difference.
  return !common::IsZeroAmount(difference) && !common::AmountsEqualWithin(difference, 0, tolerance);
}

void SumSaldoForAccount(recfile::TRecordFile* file, std::string_view suAu, std::string_view invoice, double& md,
                        double& dal) {
  md = 0;
  dal = 0;
  if (file == nullptr) return;
  TSaldoRecord e;
  ClearSaldoRecord(e);
  e.SuAu.Assign(suAu);
  e.FAKT.Assign(invoice);
  NormalizeSaldoRecord(e);
  // Key 1 begins with the account (6 characters) and the invoice (10). A blank invoice shortens
  // the compared prefix to 6, which takes in the entries of the whole account.
  const size_t prefix = common::TrimText(invoice).empty() ? 6 : 16;
  const std::string wanted = SaldoKey(e, 1).substr(0, prefix);
  // The search and the steps overwrite key with the key they find, so the wanted prefix is kept
  // apart.
  std::string key = wanted;
  int32_t number = 0;
  TSaldoRecord r;
  for (bool found = recfile::SearchKeyAtLeast(file, key, number, 1); found && key.compare(0, prefix, wanted) == 0;
       found = recfile::NextKeyEntry(file, key, number, 1)) {
    // A record that cannot be read ends the walk; the caller gets the sums added up so far.
    if (!recfile::ReadRecordAt(file, SaldoBytes(r), number)) break;
    md += double(r.MD);
    dal += double(r.DAL);
  }
  recfile::ResetEngineStatus();
}

// Groups the entries by account while walking key 1, where the entries of one account follow each
// other, and compares the sums of a group when the account changes. An account whose saldokonto
// nets to zero is passed over here; a ledger balance on it is found by CompareLedgerToSaldo,
// provided the account belongs to that check's set.
void CompareSaldoToLedger() {
  TCheckRun run;
  TOpenedFiles files;
  if (!files.Saldo() || !files.Ledger()) return;
  const double tolerance = BookCheckTolerance();
  TCheckProgress progress("Kontrola souborů"_kam, std::string("SALDO -") + std::string(kArrow) + " HL.KNIHA");
  print::WriteReportLine("=== Porovnání zůstatků na účtech // Saldo -> Hlavní kniha //"_kam);

  auto compare = [&](const std::string& account, double saldoMd, double saldoDal) {
    double sMd = 0, sDal = 0, lMd = 0, lDal = 0;
    ledger::SplitBalanceBySide(account, saldoMd, saldoDal, sMd, sDal);
    if (common::IsZeroAmount(sMd - sDal)) return;
    // Without a ledger record both ledger sides stay 0 and the whole saldokonto balance is the
    // difference.
    if (ledger::FindLedgerAccount(account)) ledger::ComputeAccountBalance(ledger::GeneralLedger().Record, lMd, lDal);
    // The nets are compared, not the single sides: a saldokonto net of 300 and a ledger net of 250
    // give 50, however the amounts are spread over Md and Dal.
    if (!IsReportedDifference(std::fabs((sMd - sDal) - (lMd - lDal)), tolerance)) return;
    run.Finding({std::string("= SuAu ["_kam) + account + std::string("] rozdíl zůstatků saldo -> hlavní kniha [!]"_kam),
                 "  ****  SALDO : " + Pair(sMd, sDal), "  ****  KNIHA : " + Pair(lMd, lDal),
                 std::string("  ---- Rozdíl : "_kam) + Pair(sMd - lMd, sDal - lDal)});
  };

  recfile::TRecordFile* file = SaldoFiles().File;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  std::string account, key;
  TReal48 md, dal;
  int32_t number = 0;
  TSaldoRecord r;
  if (recfile::ClearKeyPosition(file, 1))
    while (!progress::Interrupted() && recfile::NextKeyEntry(file, key, number, 1) &&
           recfile::ReadRecordAt(file, SaldoBytes(r), number)) {
      progress::Show(++done, total);
      if (!codelists::IsSaldokontoAccount(r.SuAu.view())) continue;
      if (r.SuAu.str() != account) {
        if (!account.empty()) compare(account, double(md), double(dal));
        account = r.SuAu.str();
        md = r.MD;
        dal = r.DAL;
      } else {
        AddRoundedAmount(md, double(r.MD));
        AddRoundedAmount(dal, double(r.DAL));
      }
    }
  recfile::ResetEngineStatus();
  // No change of account follows the last group, so it is compared after the loop.
  if (!account.empty()) compare(account, double(md), double(dal));
}

// Starts from the ledger and sums the saldokonto for each account of the set by a search of its
// own. An account without entries gets 0 there and is reported when its ledger balance exceeds the
// tolerance.
void CompareLedgerToSaldo() {
  TCheckRun run;
  TOpenedFiles files;
  if (!files.Saldo() || !files.Ledger()) return;
  const double tolerance = BookCheckTolerance();
  TCheckProgress progress("Kontrola souborů"_kam, std::string("HL.KNIHA-") + std::string(kArrow) + " SALDO");
  print::WriteReportLine("=== Porovnání zůstatků na účtech // Hlavní kniha -> Saldo //"_kam);
  WalkLedger(ledger::GeneralLedger().File, [&](const ledger::TLedgerRecord& r) {
    const std::string account = Account(r);
    if (!codelists::AccountInKindSet(account, kAccountSetSaldo)) return;
    double lMd = 0, lDal = 0, md = 0, dal = 0, sMd = 0, sDal = 0;
    ledger::ComputeAccountBalance(r, lMd, lDal);
    SumSaldoForAccount(SaldoFiles().File, account, "", md, dal);
    ledger::SplitBalanceBySide(account, md, dal, sMd, sDal);
    if (common::IsZeroAmount(lMd - lDal)) return;
    if (!IsReportedDifference(std::fabs((sMd - sDal) - (lMd - lDal)), tolerance)) return;
    run.Finding(
        {std::string("= SuAu ["_kam) + account + std::string("] rozdíl zůstatků hlavní kniha  -> saldo [!]"_kam),
         "  ****  KNIHA : " + Pair(lMd, lDal), "  ****  SALDO : " + Pair(sMd, sDal),
         std::string("  ---- Rozdíl : "_kam) + Pair(lMd - sMd, lDal - sDal)});
  });
}

void CheckLedgerSideBalance() {
  TCheckRun run;
  TOpenedFiles files;
  if (!files.Ledger()) return;
  const double tolerance = BookCheckTolerance();
  const std::string set = codelists::GetAccountSetText(kAccountSetInternalSettlement);
  TCheckProgress progress("Kontrola hlavní knihy"_kam, std::string("Vyrovnání stran účtů {"_kam) + set + "}");
  print::WriteReportLine(std::string("=== Kontrola vyrovnání stran na účtech // "_kam) + set + " //");
  WalkLedger(ledger::GeneralLedger().File, [&](const ledger::TLedgerRecord& r) {
    const std::string account = Account(r);
    if (!codelists::AccountInKindSet(account, kAccountSetInternalSettlement)) return;
    double md = 0, dal = 0, rawMd = 0, rawDal = 0;
    ledger::ComputeAccountBalance(r, md, dal);
    // Puts the printed difference on one side only: 100 Md and 60 Dal give 40 Md and 0 Dal, while
    // 0 Md and 60 Dal give 0 Md and 60 Dal.
    const bool onMd = !common::IsZeroAmount(md);
    const double diffMd = onMd ? md - dal : 0, diffDal = onMd ? 0 : dal - md;
    // The sides split by the account's kind differ by what the raw sums
    // differ; the raw sums keep the scale of the amounts for the comparison.
    LedgerSums(r, rawMd, rawDal);
    if (common::AmountsEqualWithin(rawMd, rawDal, tolerance)) return;
    run.Finding({std::string("= SuAu ["_kam) + account + std::string("] rozdíl stran [!]"_kam),
                 "  ****  KNIHA : " + Pair(md, dal), std::string("  ---- Rozdíl : "_kam) + Pair(diffMd, diffDal)});
  });
}

// Expects the closing net of an account, PSR + PS + MO, to equal the net of PS + PSR in the next
// period. Two ledgers are open at once, and the second is read through the shared ledger unit by
// exchanging the unit's file for the time of the comparison.
void CheckBalancesAgainstOpeningStates() {
  const std::string period = CurrentPeriod();
  const int month = common::PeriodMonth(period);
  // These months return before TCheckRun exists, so nothing is written for them, not even a
  // summary line.
  if (month == 13 || month == 14) return;
  TCheckRun run;
  TOpenedFiles files;
  if (!files.Ledger()) return;
  const std::string next = common::NextPeriodWithClosing(period);
  if (common::PeriodMonth(next) == 13) return;
  recfile::PRecordFile nextLedger = nullptr;
  {
    // The next period is set only inside this block, long enough to form the name of its ledger
    // and open it.
    TCurrentPeriodScope scope(next);
    const std::string name = shell::GetPeriodLedgerName();
    if (!BookFileExists(name) || !ledger::OpenGeneralLedgerIn(nextLedger, name)) return;
  }
  // Closes the second ledger on each return below. Being declared after files, it does so before
  // the period's own ledger is closed.
  struct TCloseNext {
    recfile::PRecordFile& f;
    ~TCloseNext() {
      recfile::CloseRecordFile(f);
      recfile::DisposeRecordFile(f);
    }
  } closeNext{nextLedger};
  if (recfile::UsedRecordCount(nextLedger) <= 0) return;

  const double tolerance = BookCheckTolerance();
  const std::string range = "[" + period + std::string("] na počáteční stavy ["_kam) + next + "]";
  TCheckProgress progress("Kontrola hlavní knihy"_kam, std::string("Kontrola zůstatků "_kam) + range);
  print::WriteReportLine(std::string("=== Kontrola zůstatků "_kam) + range + std::string("// Hlavní kniha //"_kam));

  // The period's ledger is walked on a copy of its records, so that the
  // look-ups in the next period's ledger can take the unit's file.
  std::vector<ledger::TLedgerRecord> records;
  WalkLedger(ledger::GeneralLedger().File, [&](const ledger::TLedgerRecord& r) { records.push_back(r); });
  ledger::TGeneralLedgerUnit& unit = ledger::GeneralLedger();
  recfile::PRecordFile own = unit.File;
  // From here FindLedgerAccount searches the next period's ledger and fills unit.Record from it; r
  // comes from the copied records and is not touched.
  unit.File = nextLedger;
  for (const ledger::TLedgerRecord& r : records) {
    const std::string account = Account(r);
    if (!ledger::FindLedgerAccount(account)) continue;
    const ledger::TLedgerRecord& o = unit.Record;
    double cMd = 0, cDal = 0;
    // PS 1000 Md with MO 200 Md and 50 Dal closes at 1200 Md and 50 Dal. An opening state of 1150
    // Md matches it, as 1200 + 0 equals 1150 + 50.
    LedgerSums(r, cMd, cDal);
    const double oMd = RoundedIfOn(double(o.PS_MADATI) + double(o.PSR_MADATI));
    const double oDal = RoundedIfOn(double(o.PS_DAL) + double(o.PSR_DAL));
    // The nets compared as cMd - cDal against oMd - oDal, in the scale of the amounts.
    if (common::AmountsEqualWithin(cMd + oDal, oMd + cDal, tolerance)) continue;
    run.Finding({std::string("= SuAu ["_kam) + account + std::string("] rozdíl [!]"_kam),
                 "  **** [" + period + "] " + Pair(cMd, cDal), "  **** [" + next + "] " + Pair(oMd, oDal),
                 std::string("  ----  Rozdíl:"_kam) + Pair(oMd - cMd, oDal - cDal)});
  }
  // The period's own file must be back before the function ends, as later users of the unit and
  // the closing in TOpenedFiles expect it there. A return added inside the loop would skip this.
  unit.File = own;
}

// The findings are cleared once, before the first check, so afterwards ErrorFlag tells whether one
// of the checks run here had a finding. The comparison with the opening states is not among them
// and has to be called separately.
void RunLedgerChecks(bool saldoToLedger, bool ledgerToSaldo, bool sideBalance) {
  ResetSaldoChecks();
  if (saldoToLedger) CompareSaldoToLedger();
  if (ledgerToSaldo) CompareLedgerToSaldo();
  if (sideBalance) CheckLedgerSideBalance();
}

}  // namespace orb::receivables
