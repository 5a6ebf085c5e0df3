/*
 * Copies the IČ of entries on accounts of the kind sets 23 and 24 to the entries of the same
 * account and invoice that have none. FillSaldoCompanyIds reads the file by record number and
 * leaves each source as a pattern in the shared s.Old buffer, from which FillCompanyIdGroup builds
 * its search in key 4. Both use the same two record buffers, so the source is gone after a fill.
 * When two sources disagree, the lower record number wins, because its fill leaves no blank entry
 * for the other.
 */
#include "receivables/core/saldo_company_ids.h"

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::receivables {
namespace {

constexpr int kRuleWidth = 54;
constexpr int kCompanyIdKey = 4;

bool HasCompanyId(const TSaldoRecord& r) { return !common::IsBlankOrZero(r.ICO.view()); }

bool SameMissingGroup(const TSaldoRecord& a, const TSaldoRecord& b) {
  return a.ICO == b.ICO && a.SuAu == b.SuAu && a.FAKT == b.FAKT;
}

// Gives every entry without IČ of the source's account and invoice the
// kept IČ. The unedited buffer holds the source with the IČ "00000000";
// each filled entry leaves the key range, so the search from the range's
// start finds the next one.
void FillCompanyIdGroup(const std::string& keptId, const TProtocolWriter& protocol) {
  TSaldoFilesState& s = SaldoFiles();
  TSaldoRecord& current = *s.Record;
  TSaldoRecord& unedited = *s.Old;
  const std::string start =
      std::string(kNoCompanyId) + std::string(unedited.SuAu.s, 6) + std::string(unedited.FAKT.s, 10);
  while (true) {
    std::string key = start;
    int32_t number = 0;
    if (!recfile::SearchKeyAtLeast(s.File, key, number, kCompanyIdKey)) break;
    if (!recfile::ReadRecordAt(s.File, SaldoBytes(current), number)) break;
    if (!SameMissingGroup(current, unedited)) break;
    unedited = current;
    if (HasCompanyId(current)) break;
    // The kept IČ must be neither blank nor zero: only a changed key takes the entry out of the
    // range and lets the loop end.
    current.ICO.Assign(keptId);
    protocol(CompanyIdProtocolLine(current));
    // After a failed update the entry would keep its old key and the search would find it again
    // without end.
    if (!recfile::UpdateRecord(s.File, SaldoBytes(unedited), SaldoBytes(current), number)) break;
  }
  recfile::ResetEngineStatus();
}

}  // namespace

std::string CompanyIdProtocolHeading() {
  return std::string("T       IČ   SUAU    FAKTURA DOKLAD      DATUM  OBDOBÍ"_kam);
}

std::string CompanyIdProtocolRule() { return std::string(kRuleWidth, '\xC4'); }

std::string CompanyIdProtocolLine(const TSaldoRecord& r) {
  std::string line(1, r.TYP);
  line += ' ';
  line.append(r.ICO.view()).append(" ").append(r.SuAu.view()).append(" ").append(r.FAKT.view()).append(" ");
  line.append(r.DOKLAD.view()).append(" ").append(common::DateToText(common::LongDatePicture(), int32_t(r.DATUM)));
  line.append("   ").append(r.OBDOBI.view());
  return line;
}

void FillSaldoCompanyIds(const TProtocolWriter& protocol) {
  TSaldoFilesState& s = SaldoFiles();
  if (s.File == nullptr || !s.Record || !s.Old) return;
  TSaldoRecord& current = *s.Record;
  TSaldoRecord& unedited = *s.Old;
  // The data records are numbered from 1, so record 0 is left out of the count.
  const int32_t n = recfile::FileSizeInRecords(s.File) - 1;
  OpenSaldoProgress("Doplnění a kontrola IČ"_kam);
  protocol("");
  protocol("*** [Doplnění IČ do saldokonta - banka, pokladna] ***"_kam);
  protocol(CompanyIdProtocolHeading());
  protocol(CompanyIdProtocolRule());
  for (int32_t i = 1; i <= n; ++i) {
    progress::Show(uint32_t(i), uint32_t(n));
    if (!recfile::ReadRecordAt(s.File, SaldoBytes(current), i)) break;
    unedited = current;
    const std::string_view account = current.SuAu.view();
    if (recfile::IsPointerSet(&current) || !HasCompanyId(current) ||
        !(codelists::AccountInKindSet(account, 23) || codelists::AccountInKindSet(account, 24)))
      continue;
    // The source's IČ is replaced in memory only, to form the pattern of the group; the source
    // record itself is not written back.
    const std::string keptId = current.ICO.str();
    current.ICO.Assign(kNoCompanyId);
    unedited = current;
    FillCompanyIdGroup(keptId, protocol);
    if (progress::Interrupted()) MonthlyProcessing().Stopped = true;
  }
  recfile::ResetEngineStatus();
  protocol(CompanyIdProtocolRule());
  protocol("");
  progress::Close();
}

}  // namespace orb::receivables
