/*
 * Prints the allowance listing by walking the saldokonto in key 2 order and passing the selected
 * entries through control-break totals. The closing of the levels drives the check: level 3 adds
 * the receivable to the shared AllowanceCheck() state, level 4 takes the booked allowances, prints
 * its total and then the check block, which clears the state for the next invoice.
 * AddComputedAllowance fills the computed side by the link type of the account and has to run
 * after the totals of the same entry, because it reads the balance they leave.
 */
#include "receivables/core/saldo_allowances.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/normalisers.h"
#include "ledger/core/account_links.h"
#include "print/core/report_output.h"
#include "receivables/core/listing_text.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::receivables {

// Reads through the ledger's shared account-link record and overwrites it. The result is none when
// the links are not open, just as for an account without a link.
std::optional<uint8_t> AccountLinkType(std::string_view account) {
  if (!ledger::AccountLinksOpen()) return std::nullopt;
  ledger::TAccountLinksContext& c = ledger::GetAccountLinks();
  c.Record = ledger::TAccountLink{};
  c.Record.SUAU = codelists::NormalizeAccount(account);
  if (!recfile::ReadRecordByMainKey(c.File, reinterpret_cast<uint8_t*>(&c.Record))) {
    recfile::ResetEngineStatus();
    return std::nullopt;
  }
  return c.Record.TYP_SUAU;
}

namespace {

// "[" + invoice + "]" left-padded with the fill to 12.
std::string InvoiceLabel(std::string_view key, char fill) {
  return PadLeftWith("[" + common::TrimText(key.substr(0, std::min<size_t>(10, key.size()))) + "]", 12, fill);
}

// Reports at most one finding: booked above the balance is looked at only when booked is not above
// computed. Balance 1000, booked 600 and computed 500 print the first block with a difference of
// 100. Rounding first keeps binary remainders from counting as a difference.
void WriteCheckBlock(TSaldoListing&) {
  TAllowanceCheck& c = AllowanceCheck();
  c.computed = RoundedToHundredths(c.computed);
  c.booked = RoundedToHundredths(c.booked);
  c.balance = RoundedToHundredths(c.balance);
  const std::string head =
      std::string("[!]  FAKTURA ["_kam) + common::TrimText(c.invoice) + std::string("] - chyba účtování"_kam);
  const std::string rule = "     " + std::string(127, '=');
  // computedSet becomes true only with an entry on an account of link type 2; until then the
  // comparison with the computed allowances is left out.
  if (c.computedSet && c.computed < c.booked) {
    print::WriteReportLine("");
    print::WriteReportLine(head);
    print::WriteReportLine(std::string("     Zůstatek pohledávky : "_kam) + ListingAmount(c.balance));
    print::WriteReportLine(std::string("     Opravné položky UCT : "_kam) + ListingAmount(c.booked));
    print::WriteReportLine(std::string("     Opravné položky PRG : "_kam) + ListingAmount(c.computed));
    print::WriteReportLine(std::string("     Rozdíl ............ : "_kam) + ListingAmount(c.booked - c.computed));
    print::WriteReportLine(std::string(
        " === Hodnota účtovaných opravných položek je větší, než hodnota vypočítaných opravných položek ==="_kam));
    print::WriteReportLine(rule);
  } else if (c.booked > c.balance) {
    print::WriteReportLine("");
    print::WriteReportLine(head);
    print::WriteReportLine(std::string("     Zůstatek pohledávky : "_kam) + ListingAmount(c.balance));
    print::WriteReportLine(std::string("     Opravné položky ... : "_kam) + ListingAmount(c.booked));
    print::WriteReportLine(std::string("     Rozdíl ............ : "_kam) + ListingAmount(c.balance - c.booked));
    print::WriteReportLine(std::string(" === Hodnota opravných položek je větší, než zůstatek pohledávky ==="_kam));
    print::WriteReportLine(rule);
  }
  // These values belong to one invoice. Balance and computed are only added to and the due date is
  // taken only while it is 0, so leftovers would spoil the next check.
  c.balance = c.booked = c.computed = 0;
  c.computedSet = false;
  c.firstDueDate = 0;
  print::WriteReportLine("");
}

// The name of the account of key characters 11 to 16.
std::string KeyAccountName(std::string_view key) {
  if (key.size() <= 10) return {};
  const std::string code = common::TrimText(key.substr(10, 6));
  if (code.empty()) return {};
  return " " + common::TrimText(code.size() >= 6 ? codelists::GetAccountName(code)
                                                 : codelists::GetAccountNameWidth(code, uint8_t(code.size())));
}

// The keys of levels 2 and 4 are invoice plus account and need at least ten characters, as
// substr(10) throws on a shorter one. The short keys of levels 0 and 1 get no account name.
void PrintAllowanceLevel(TSaldoListing& l, int level, const TSaldoListingLevel& v) {
  const size_t width = size_t(l.conditions.leftWidth) + 1;
  std::string label, after;
  switch (level) {
    case 0: label = PadRightWith("CELKEM za sestavu ", width, '*'); break;
    case 1: label = PadRightWith(std::string("CELKEM za opravné položky "_kam), width, '='); break;
    case 2:
      label = PadRightWith(InvoiceLabel(v.key, '-') + "[" + common::TrimText(v.key.substr(10)) + "]", width, '-');
      break;
    case 4:
      label = PadRightWith(InvoiceLabel(v.key, '=') + "[" + common::TrimText(v.key.substr(10)) + "]", width, '=');
      after = std::string(" CELKEM za opravné položky ..."_kam);
      break;
    case 5: label = PadRightWith(InvoiceLabel(v.key, '.'), width, '.'); break;
    default: return;
  }
  l.totalLine = label + FormatBalanceColumns(l, v.md, v.dal) + after + KeyAccountName(v.key);
  print::WriteReportLineEmphasized(l.totalLine);
}

}  // namespace

TAllowanceCheck& AllowanceCheck() {
  static TAllowanceCheck check;
  return check;
}

int AllowanceBandOfAge(const TSaldoListingConditions& c, int32_t months, int32_t days) {
  if (days <= 0) return 0;
  // The first band from the top whose months are set and reached wins, so the bands are expected
  // in ascending order. With band 1 at 6 and band 2 at 12 months, 8 months and 3 days give band 1.
  // A band with 0 months is unused.
  for (int band = 6; band >= 1; --band) {
    const uint16_t m = c.allowanceBands[band - 1].months;
    if (m != 0 && m <= months) return band;
  }
  return 0;
}

void AccumulateAllowanceTotal(TSaldoListing& l, int level, std::string_view key) {
  ControlBreakStep(l, level, key, [&l, level](const TSaldoListingLevel& v) {
    TAllowanceCheck& c = AllowanceCheck();
    if (level == 3) {
      c.balance += v.md - v.dal;
      c.invoice = v.key.substr(0, 10);
      return;
    }
    if (level == 4) {
      c.invoice = v.key.substr(0, 10);
      c.booked = v.dal - v.md;
    }
    PrintAllowanceLevel(l, level, v);
    if (level == 4) WriteCheckBlock(l);
  });
}

// On link type 2 a percentage of the receivable balance is added: 1000 in a band of 20 percent
// gives 200. On types 1 and 3 it is the entry's own DAL minus MD; other types and accounts without
// a link add nothing.
void AddComputedAllowance(const TSaldoRecord& entry, TSaldoListing& l) {
  const std::string account = common::TrimText(entry.SuAu.view());
  if (account.empty()) return;
  const std::optional<uint8_t> type = AccountLinkType(account);
  if (!type) return;
  TAllowanceCheck& c = AllowanceCheck();
  if (*type == 2) {
    c.computedSet = true;
    const int32_t date = l.conditions.listingDate;
    if (date > c.firstDueDate) {
      // INT_MAX months and one day reach any band that is set, so the highest-numbered band in use
      // applies.
      int32_t months = INT_MAX, days = 1;
      // Without a first due date the receivable is as old as can be.
      if (c.firstDueDate != 0) {
        int16_t d = 0, m = 0, y = 0;
        common::DateDiff(c.firstDueDate, date, d, m, y);
        months = int32_t(y) * 12 + m;
        days = d;
      }
      const int band = AllowanceBandOfAge(l.conditions, months, days);
      if (band > 0 && l.conditions.allowanceBands[band - 1].percent > 0)
        c.computed += RoundedToHundredths(c.balance * l.conditions.allowanceBands[band - 1].percent / 100);
    }
  } else if (*type == 1 || *type == 3) {
    c.computed += double(entry.DAL) - double(entry.MD);
  }
  c.computed = RoundedToHundredths(c.computed);
}

void WriteAllowanceListing(TSaldoListing& l) {
  recfile::TRecordFile* saldo = SaldoFiles().File;
  if (l.failed || saldo == nullptr || !recfile::ClearKeyPosition(saldo, 2)) return;
  l.progressTotal = uint32_t(std::max<int32_t>(recfile::KeyCount(saldo, 2), 0));
  // The listing counts as failed until the walk has ended normally; an interruption or a failed
  // read returns with the flag still set and without the closing totals.
  l.failed = true;
  l.conditions.leftWidth = 42;
  AllowanceCheck() = TAllowanceCheck{};
  const TSaldoListingConditions& cond = l.conditions;
  std::string key, found;
  int32_t number = 0, at = 0;
  while (recfile::NextKeyEntry(saldo, key, number, 2)) {
    progress::Step(l.progressCount, l.progressTotal);
    if (progress::Interrupted()) return;
    TSaldoRecord& e = l.merged;
    if (!recfile::ReadRecordAt(saldo, SaldoBytes(e), number)) return;
    l.recordText = " " + e.TEXT.str();
    const std::string invoice = e.FAKT.str();
    if (!common::TrimText(cond.invoiceNumbers).empty() &&
        !codelists::AccountInSetExpression(common::TrimText(invoice), cond.invoiceNumbers))
      continue;
    if (!recfile::FindKeyExact(saldo, invoice, at, 3)) {
      recfile::ResetEngineStatus();
      continue;
    }
    TAllowanceEntryType type = it_Ostatni;
    // The receivable set is tested first, so an account in both sets counts as a receivable.
    if (codelists::AccountMatchesSet(e.SuAu.view(), cond.receivableAccounts)) type = it_Pohled;
    else if (codelists::AccountMatchesSet(e.SuAu.view(), cond.allowanceAccounts)) type = it_OprPol;
    else continue;
    l.anyItemPrinted = true;
    const std::string synthetic = invoice + e.SuAu.str().substr(0, 3);
    // A constant key keeps level 0 open over the whole listing, as "391" does for level 1; the
    // empty key after the loop closes both.
    AccumulateAllowanceTotal(l, 0, "X");
    AccumulateAllowanceTotal(l, 5, invoice);
    AccumulateAllowanceTotal(l, 2, invoice + e.SuAu.str());
    if (type == it_Pohled) {
      AccumulateAllowanceTotal(l, 3, synthetic);
      // The empty key closes an open allowance group, which writes its check block and clears the
      // state. The due date below must be set after that, or it would be wiped out.
      AccumulateAllowanceTotal(l, 4, "");
      TAllowanceCheck& c = AllowanceCheck();
      if (c.firstDueDate == 0 && !IsDebitZero(e)) c.firstDueDate = e.DATUM.Get();
    } else {
      AccumulateAllowanceTotal(l, 1, "391");
      // Closing level 3 before level 4 is stepped brings the receivables into the balance ahead of
      // the check block and of AddComputedAllowance.
      AccumulateAllowanceTotal(l, 3, "");
      AccumulateAllowanceTotal(l, 4, synthetic);
    }
    AddComputedAllowance(e, l);
    print::WriteReportLine(" " + invoice + "  " + e.SuAu.str() + " " + ListingDate(e.DATUM_EVID.Get()) + " " +
                           e.DOKLAD.str() + " " + e.OBDOBI.str() + " " + ListingAmount(double(e.MD)) + " " +
                           ListingAmount(double(e.DAL)) + " " +
                           PadRightWith(SaldoSourceKindName(e.TYP).substr(0, 15), 15, ' ') + l.recordText);
  }
  recfile::ResetEngineStatus();
  ClearSaldoRecord(l.merged);
  // Level 3 goes before 4 here too, so that the last invoice's balance is complete when its check
  // block is written. The totals of levels 1 and 0 follow that block.
  for (int level : {5, 2, 3, 4}) AccumulateAllowanceTotal(l, level, "");
  AddComputedAllowance(l.merged, l);
  for (int level : {1, 0}) AccumulateAllowanceTotal(l, level, "");
  l.failed = false;
}

}  // namespace orb::receivables
