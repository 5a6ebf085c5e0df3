/*
 * Adds up saldokonto entries per account and invoice and turns a small remaining balance into a
 * bank-document line, and on request also into a B entry that clears it. SettlePennyDifferences
 * passes each finished group to TSettlement, which holds the document being built and its line
 * counter and closes a full document with a balancing line before starting the next.
 * PostSaldoPennyDifferences feeds it from the open saldokonto and writes the protocol. Entries
 * must come sorted by account and invoice, and End must follow the last Settle, or the last
 * document stays unbalanced and unstored.
 */
#include "receivables/core/penny_rounding.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "receivables/core/invoice_books.h"
#include "records/receivables/saldo_files.h"
#include "records/bank/bank_documents.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "base/progress.h"
#include "recfile/engine_status.h"

namespace orb::receivables {

THook<bool(const TPennyBankDocument&)> StorePennyBankDocumentHook{[](const TPennyBankDocument& d) {
  WriteProgramLogLine(std::string("StoreBankDocument - neprovedeno: bankovní doklad "_kam) + d.Document +
                      std::string(" nebyl uložen, bankovní doklady nejsou k dispozici"_kam));
  return false;
}};

namespace {

constexpr std::string_view kAmount = "###,###,###.##";

// Sums are rounded after each addition, so that binary fractions do not build up and upset the
// comparisons with 0.005.
double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}
std::string Amount(double x) { return common::FormatNumberPicture(kAmount, x); }

// The running sums of one account and invoice. The first entry supplies both keys; type stays 'X'
// until a D or O entry turns up.
struct TGroup {
  TSaldoRecord first{};
  double md = 0, dal = 0, foreignMd = 0, foreignDal = 0;
  std::string currency = std::string(kHomeCurrency), varSymbol, companyId;
  char type = 'X';
  int count = 0;
};

class TSettlement {
 public:
  TSettlement(const TPennyRoundingSettings& s, TPennyRoundingRun& run) : s_(s), run_(run) {
    document_ = s.FirstDocument;
    statement_ = s.StatementNumber;
    StartDocument();
  }

  void Settle(const TGroup& g) {
    const double difference = Round2(std::fabs(g.dal - g.md));
    // The 1e-9 lets a difference equal to the maximum pass despite binary rounding: with a maximum
    // of 1.00, 1.00 is settled and 1.01 is left. Below 0.005 the group is already even.
    if (difference > s_.MaximumDeviation + 1e-9 || difference < 0.005) return;
    const std::string account = g.first.SuAu.str();
    uint8_t side = 0;
    // An account of neither kind is corrected by a negative amount on its larger side: MD 100.40
    // and DAL 100.00 give side 1 and h = -0.40, and the entry's MD of -0.40 brings both sides to
    // 100.00.
    if (codelists::IsAssetAccount(account)) side = 0;
    else if (codelists::IsLiabilityAccount(account)) side = 1;
    else side = g.md > g.dal ? 1 : 0;
    const double h = Round2(side == 0 ? g.md - g.dal : g.dal - g.md);
    const double fh = Round2(side == 0 ? g.foreignMd - g.foreignDal : g.foreignDal - g.foreignMd);
    const bool home = g.currency == kHomeCurrency;
    if (home && !s_.HomeDifferences) return;
    // A foreign-currency group is settled only when its foreign sides already cancel out, so just
    // a home-currency remainder is cleared; 0.01 still open in the foreign currency leaves the
    // group alone.
    if (!home && (!s_.ForeignDifferences || std::fabs(fh) >= 0.005)) return;
    if (std::fabs(h) < 0.005) return;
    const bool full = counter_ == s_.MaximumLines - 1;
    ++run_.SettledGroups;

    TPennyBankDocument& d = doc_;
    d.LineCount = counter_;
    TPennyBankLine l;
    l.Key = LineKey(counter_);
    l.VarSymbol = g.varSymbol;
    l.Invoice = g.first.FAKT.str();
    l.Account = account;
    l.Text = s_.DifferenceText;
    l.Date = s_.Date;
    l.Side = side;
    // Side 1 is kept negative in the line and in Debet: h = 0.30 there gives an Amount and a Debet
    // of -0.30.
    l.Amount = side == 0 ? h : -h;
    d.Lines.push_back(l);
    if (side == 1) d.Debet = Round2(d.Debet - h);
    else d.Kredit = Round2(d.Kredit + h);

    std::string remark("... Není faktura"_kam);
    if (g.type == 'D' || g.type == 'O') {
      const auto rest = FindPennyInvoiceRemainder(g.type, g.first.FAKT.view());
      remark = rest ? "  " + Amount(*rest) : std::string("[!]Chybí faktura"_kam);
    }
    run_.Protocol.push_back(account + " " + l.Invoice + " " + Amount(g.md) + " " + Amount(g.dal) + " " + Amount(h) +
                            " " + std::string("Kč "_kam) + " " + Amount(g.foreignMd) + " " + Amount(g.foreignDal) +
                            " " + Amount(fh) + " " + g.currency + " " + remark);
    if (s_.Generate) AddEntry(g, side, h);
    // Set before Close, which clears it again, so that End does not close the same document twice.
    // Close must also precede Advance, which may replace doc_ with an empty document.
    open_ = true;
    if (full) Close();
    Advance();
  }

  void End() {
    if (open_) Close();
  }

 private:
  std::string LineKey(int32_t line) const { return bank::BankLineKey(document_, line); }

  void StartDocument() {
    doc_ = TPennyBankDocument{};
    doc_.Document = document_;
    doc_.Statement = statement_;
    doc_.Period = CurrentPeriod();
    doc_.BankCode = s_.BankCode;
    doc_.BankAccount = s_.BankAccount;
    doc_.Account = s_.SettlementAccount;
    doc_.Date = s_.Date;
    open_ = false;
  }

  void AddEntry(const TGroup& g, uint8_t side, double h) {
    TSaldoRecord e;
    ClearSaldoRecord(e);
    e.OBDOBI.Assign(CurrentPeriod());
    e.TYP = 'B';
    e.DOKLAD.Assign(document_);
    e.DATUM = s_.Date;
    e.DATUM_EVID = s_.Date;
    // The entry goes to the side opposite an asset balance: MD 100.40 against DAL 100.00 gives DAL
    // 0.40, and the group then sums to zero.
    e.MD = side == 0 ? 0.0 : h;
    e.DAL = side == 0 ? h : 0.0;
    e.TEXT.Assign(s_.DifferenceText);
    e.SuAu = g.first.SuAu;
    e.ICO.Assign(g.companyId);
    e.VARSYMBOL.Assign(g.varSymbol);
    e.FAKT = g.first.FAKT;
    NormalizeSaldoRecord(e);
    // Without an open saldokonto the entry is still returned in run_.Entries, but written nowhere.
    if (recfile::TRecordFile* f = SaldoFiles().File) recfile::AddRecordWithKeys(f, SaldoBytes(e));
    run_.Entries.push_back(e);
  }

  // The balancing line takes the document's balance to other revenues or
  // other costs.
  void Close() {
    TPennyBankDocument& d = doc_;
    d.LineCount += 1;
    TPennyBankLine l;
    l.Key = LineKey(d.LineCount);
    l.VarSymbol = "0";
    l.Invoice = "0";
    l.Text = s_.GroupText;
    l.Date = s_.Date;
    for (int i = 0; i < 6; ++i) l.Dimensions[i] = s_.Dimensions[i];
    // Both totals are compared as positive numbers. Kredit 0.40 and Debet -0.30 give t = 0.40 and
    // u = 0.30, so a line of -0.10 goes to the cost account, Debet becomes -0.40 and the lines sum
    // to zero. Equal totals also take that branch, with a zero line.
    const double t = d.Kredit, u = -d.Debet;
    if (u > t) {
      const double v = Round2(u - t);
      d.Kredit = Round2(d.Kredit + v);
      l.Side = 0;
      l.Account = s_.RevenueAccount;
      l.Amount = v;
    } else {
      const double v = Round2(t - u);
      d.Debet = Round2(d.Debet - v);
      l.Side = 1;
      l.Account = s_.CostAccount;
      l.Amount = -v;
    }
    d.Lines.push_back(l);
    if (s_.Generate) StorePennyBankDocumentHook(d);
    run_.Documents.push_back(d);
    open_ = false;
    // Counts the balancing line, so that the following Advance passes the maximum and opens a new
    // document.
    ++counter_;
  }

  // The next line; past the maximum the next document and statement.
  void Advance() {
    ++counter_;
    if (counter_ <= s_.MaximumLines) return;
    counter_ = 1;
    // A blank statement number stays blank in the following documents; otherwise it rises together
    // with the document number.
    statement_ =
        common::TrimText(statement_).empty() ? std::string() : std::to_string(common::TextToLongInt(statement_) + 1);
    document_ = common::RightAlignNumber(std::to_string(common::TextToLongInt(document_) + 1), 6);
    StartDocument();
  }

  // Both are references, so the settings and the run must outlive this object.
  const TPennyRoundingSettings& s_;
  TPennyRoundingRun& run_;
  TPennyBankDocument doc_;
  std::string document_, statement_;
  // The number of the next line to be written, from 1.
  int32_t counter_ = 1;
  bool open_ = false;
};

}  // namespace

TPennyRoundingSettings DefaultPennyRoundingSettings() {
  TPennyRoundingSettings s;
  s.Date = common::WorkingDate();
  s.DifferenceText = std::string("Haléřové vyrovnání"_kam);
  s.GroupText = std::string("Převod h.vyrovnání"_kam);
  return s;
}

std::vector<std::string> PennyProtocolHeader(const TPennyRoundingSettings& s) {
  return {std::string("Zaúčtování haléřových rozdílů"_kam),
          std::string("do rozdílu : "_kam) + common::TrimText(Amount(s.MaximumDeviation)),
          std::string("SuAu      FAKTURA     MA DÁTI-um         DAL-um       ZÚSTATEK-UM      MA DÁTI-cm         "
                      "DAL-cm    ZÚSTATEK-cm Měna   ZBÝVÁ UHRADIT"_kam)};
}

TPennyRoundingRun SettlePennyDifferences(const TPennyRoundingSettings& s, const std::vector<TSaldoRecord>& entries) {
  TPennyRoundingRun run;
  TSettlement settlement(s, run);
  std::optional<TGroup> group;
  for (const TSaldoRecord& e : entries) {
    // Filtered entries are skipped before grouping, so they neither add to a group nor end one.
    if (!codelists::AccountInSetExpression(e.SuAu.view(), s.AccountFilter)) continue;
    // Only neighbouring entries are joined; an account and invoice that came back later in
    // unsorted input would be settled as a second group.
    if (group && group->first.SuAu == e.SuAu && group->first.FAKT == e.FAKT) {
      TGroup& g = *group;
      g.md = Round2(g.md + double(e.MD));
      g.dal = Round2(g.dal + double(e.DAL));
      g.foreignMd = Round2(g.foreignMd + double(e.CM_MADATI));
      g.foreignDal = Round2(g.foreignDal + double(e.CM_DAL));
    } else {
      if (group) settlement.Settle(*group);
      group = TGroup{};
      group->first = e;
      group->md = double(e.MD);
      group->dal = double(e.DAL);
      group->foreignMd = double(e.CM_MADATI);
      group->foreignDal = double(e.CM_DAL);
    }
    TGroup& g = *group;
    ++g.count;
    const std::string currency = common::TrimText(e.CM_KOD.view());
    // An entry without a foreign code leaves the currency as it is, so one foreign entry makes the
    // whole group foreign. Of several codes the last wins, as with the symbol and company number
    // below.
    if (common::IsForeignCurrencyCode(currency)) g.currency = currency;
    if (!common::TrimText(e.VARSYMBOL.view()).empty() && common::TrimText(e.VARSYMBOL.view()) != "0")
      g.varSymbol = e.VARSYMBOL.str();
    if (e.ICO.view() != kNoCompanyId && !common::TrimText(e.ICO.view()).empty()) g.companyId = e.ICO.str();
    if (e.TYP == 'D' || e.TYP == 'O') g.type = e.TYP;
  }
  // The loop settles a group only when the next one begins, so the last is settled here; with no
  // accepted entry there is none.
  if (group) settlement.Settle(*group);
  settlement.End();
  return run;
}

TPennyRoundingRun PostSaldoPennyDifferences(const TPennyRoundingSettings& s) {
  TPennyRoundingRun run;
  recfile::TRecordFile* f = SaldoFiles().File;
  if (f == nullptr) return run;
  // The remainders of the D groups' invoices.
  const TReceivedInvoiceBooks books;
  OpenSaldoProgress("Zaúčtování haléřových rozdílů"_kam);
  // All entries are read before any is settled, because AddEntry adds records to this same file
  // and the walk along key 1 could otherwise meet them.
  std::vector<TSaldoRecord> entries;
  {
    std::string key;
    int32_t n = 0;
    TSaldoRecord r;
    if (recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1))
        if (recfile::ReadRecordAt(f, SaldoBytes(r), n)) entries.push_back(r);
    recfile::ResetEngineStatus();
  }
  run = SettlePennyDifferences(s, entries);
  recfile::FlushRecordFile(f);
  progress::Close();
  // The switch governs only the output; run.Protocol is filled either way.
  if (s.Report) {
    const std::vector<std::string> header = PennyProtocolHeader(s);
    common::WriteReportLine(header[0]);
    common::WriteReportLine(header[1]);
    common::SetEmphasis(true);
    common::WriteReportLine(header[2]);
    common::SetEmphasis(false);
    for (const std::string& line : run.Protocol) common::WriteReportLine(line);
    common::WriteReportLine("");
  }
  return run;
}

}  // namespace orb::receivables
