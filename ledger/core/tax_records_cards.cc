// The tax-records account cards (395) and card totals (396): every
// classified part of the run becomes a card record in a sorted work file;
// the cards are printed account by account with the prefix sums, and the
// totals write PEN.LST, the account-set sums and the spreadsheet script.
#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/tax_records.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "base/progress.h"
#include "common/record_access.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
bool Totals() { return TaxWork().mode == tmCardTotals; }

// The card stores its columns zero-based, the block counts them from 1, hence the shift. The
// values are the ones ClassifyTaxCardAmount wrote into the record, so a card has to be classified
// before this reads it.
TTaxColumns CardColumns(const TTaxCardRecord& c) {
  TTaxColumns b;
  for (int i = 1; i <= 10; ++i) b(i) = c.Columns[i - 1].ToDouble();
  return b;
}

// Columns 5 to 10 of the card into (add) or onto (set) the block.
void TakeColumns(TTaxColumns& block, const TTaxColumns& card, bool add) {
  // Columns 1 to 4 are left alone. PrintTaxCards clears the blocks first, so those four stay zero
  // throughout the card print.
  for (int i = tcPZ; i <= tcPV; ++i) block(i) = (add ? block(i) : 0) + card(i);
}

// The chart's record of an account; false when it is missing.
bool ChartRecord(std::string_view account, codelists::TAccountRecord& r) {
  // The record serves as both search key and result: the account goes in, and a successful read
  // fills in the rest.
  r = codelists::TAccountRecord{};
  r.SuAu = account;
  codelists::TChartState& chart = codelists::Chart();
  if (chart.File != nullptr && recfile::ReadRecordByMainKey(chart.File, reinterpret_cast<uint8_t*>(&r))) return true;
  // A missing account is an ordinary case here, so the engine's error state must not linger into
  // the next file operation.
  recfile::ResetEngineStatus();
  return false;
}

// Only lengthens; a text already at or over the width comes back uncut.
std::string FillTo(std::string text, size_t width, char fill) {
  if (text.size() < width) text.resize(width, fill);
  return text;
}

}  // namespace

std::string FormatTaxCardColumns(const TTaxColumns& b) {
  // PP and PV have no printed column. Their difference is put into the text part of the line by
  // the callers that show it.
  return FormatAmount16Hash(b(tcPZ)) + FormatAmount16Hash(b(tcPN)) + FormatAmount16Hash(b(tcVZ)) +
         FormatAmount16Hash(b(tcVN));
}

void ClassifyTaxCardAmount(TTaxCardRecord& card, TTaxColumns& block) {
  block.Clear();
  // At most one column receives the amount. With class column 8, an amount of 500 gives Columns[7]
  // = 500 and zeros elsewhere. An account outside the classification sets leaves all ten at zero,
  // though its amount still counts in groupAmount.
  const TTaxClass c = ClassifyTaxAccount(card.Account.view(), card.Side);
  if (c.column != 0) block(c.column) = card.Amount.ToDouble();
  for (int i = 1; i <= 10; ++i) card.Columns[i - 1] = block(i);
}

void PrintTaxCardPageHeader() {
  common::PrintPageHeaderWide("Rozčlenění příjmů a výdajů podle druhu"_kam,
                              std::string("za období od "_kam) +
                                  common::TrimText(common::DateToText("dd.mm.rr", Ins().ReportDateFrom.Get())) +
                                  " do " + common::TrimText(common::DateToText("dd.mm.rr", Ins().ReportDateTo.Get())),
                              "");
  // The left part takes 68 characters and the four amount columns 16 each, 132 together; the
  // detail and total lines keep to the same layout.
  print::SetEmphasis(true);
  print::WriteReportLineRaw(std::string(68, ' ') +
                            std::string("          Příjmy          Příjmy          Výdaje          Výdaje"_kam));
  print::SetUnderline(true);
  const std::string title =
      Totals() ? std::string(" Účet    Text"_kam) : std::string(" Účet   Doklad     Faktura    Datum  Text platby"_kam);
  print::WriteReportTitleLine(PadRight(title, 68) +
                              std::string("      zahrnované    nezahrnované      zahrnované    nezahrnované"_kam));
  print::SetUnderline(false);
  print::SetEmphasis(false);
}

void PrintAccountPrefixTotal(int length) {
  TTaxJournalWork& w = TaxWork();
  // The cash journal's grand, day and document-group blocks are reused here as the sums for
  // prefixes of three, two and one characters.
  TTaxColumns& block = length == 3 ? w.grand : length == 2 ? w.dayBlock : w.groupBlock;
  std::string& current = length == 3 ? w.prefix3 : length == 2 ? w.prefix2 : w.prefix1;
  const char fill = length == 3 ? '=' : length == 2 ? '*' : '.';
  const std::string prefix = w.card.Account.str().substr(0, size_t(length));
  const TTaxColumns card = CardColumns(w.card);
  // A changed prefix prints the finished sum and restarts the block with the current card. For
  // accounts 501100, 501200, 502100 and length 3, the third card prints [501] with the first two
  // summed; for length 2 the prefix is still 50, so it is just added. This relies on the cards
  // arriving sorted by account.
  if (prefix != current) {
    if (!current.empty())
      print::WriteReportLineEmphasized(FillTo("[" + current + "]", 68, fill) + FormatTaxCardColumns(block));
    current = prefix;
    TakeColumns(block, card, false);
  } else {
    TakeColumns(block, card, true);
  }
}

void CloseTaxCardAccountGroup() {
  TTaxJournalWork& w = TaxWork();
  const std::string account = w.card.Account.str();
  const TTaxColumns card = CardColumns(w.card);
  TTaxColumns& group = w.totals;
  // The total of an account is printed only when a card of another account arrives, so the last
  // one needs an extra call with an empty card.
  if (account == w.cardAccount) {
    w.groupAmount += w.card.Amount.ToDouble();
    TakeColumns(group, card, true);
  } else {
    // Empty before the first card, when there is no group to print yet.
    if (!w.cardAccount.empty()) {
      const bool totals = Totals();
      const char fill = totals ? ' ' : '-';
      const std::string open = totals ? " " : "[", close = totals ? " " : "]";
      if (!totals) print::SetEmphasis(true);
      codelists::TAccountRecord r;
      const bool found = ChartRecord(w.cardAccount, r);
      const std::string name = found ? common::TrimText(r.Name.view()) : std::string();
      std::string text = found ? (open + w.cardAccount + close + " " + name + " ").substr(0, 100) : std::string();
      text = FillTo(text, 68, fill);
      // The last 15 characters of the caption give way to PP minus PV, which the four amount
      // columns do not show.
      if (codelists::IsInternalSettlementAccount(w.cardAccount)) {
        text = text.substr(0, text.size() - std::min<size_t>(15, text.size()));
        text += common::FormatNumberPicture(common::AmountPrintPicture(), group(tcPP) - group(tcPV));
      }
      if (!totals || TaxSessionSettings().sumAccounts) print::WriteReportLine(text + FormatTaxCardColumns(group));
      if (TaxSessionSettings().sumSets) {
        double all = 0;
        for (double v : group.c) all += v;
        // An account matching several selected sets is added to each of them.
        for (TAccountSetSum& s : w.sums)
          if (s.selected && codelists::AccountMatchesSet(w.cardAccount, s.accounts)) s.value += all;
      }
      // This amount is the plain sum of the card amounts, including those that fell into no tax
      // column, so it can differ from the printed columns.
      if (totals && w.penList.IsOpen())
        w.penList.WriteLine(w.cardAccount + "\t" + common::ConvertForPrinter(name) + "\t" +
                            common::TrimText(common::FormatNumberPicture("##########,##", w.groupAmount)));
    }
    // The card that ended the old group is the first of the new one, so the sums are set from it,
    // not cleared.
    w.groupAmount = w.card.Amount.ToDouble();
    TakeColumns(group, card, false);
    w.cardAccount = account;
    if (!Totals()) {
      print::SetEmphasis(false);
      if (!Ins().JU_Sum3 && !Ins().JU_Sum2 && !Ins().JU_Sum1) print::WriteReportLine("");
    }
  }
  // Runs for every card, after the account total, from the longest prefix to the shortest, so that
  // narrower sums print above the wider ones containing them.
  if (Ins().JU_Sum3) PrintAccountPrefixTotal(3);
  if (Ins().JU_Sum2) PrintAccountPrefixTotal(2);
  if (Ins().JU_Sum1) PrintAccountPrefixTotal(1);
}

namespace {

void PrintCardLine(const TTaxColumns& block) {
  const TTaxCardRecord& c = TaxWork().card;
  std::string text = PadRight(c.Text.view(), 27);
  // A nonzero PP minus PV replaces the card's text, as it has no column of its own. Either way ten
  // characters are kept, which brings the line to 68 before the amounts for a six-character
  // account.
  if (!common::IsZeroAmount(block(tcPP) - block(tcPV)))
    text = common::FormatNumberPicture("#######.##", block(tcPP) - block(tcPV));
  print::WriteReportLine(" " + c.Account.str() + " " + PadRight(c.Document.view(), 6) + " " + " " +
                         PadRight(c.Reference.view(), 10) + " " + common::DateToText("dd.mm.rr", c.Date.Get()) + " " +
                         " " + PadRight(c.PaymentText.view(), 20) + " " + PadRight(text, 10).substr(0, 10) +
                         FormatTaxCardColumns(block));
}

}  // namespace

void PrintTaxCards() {
  TTaxJournalWork& w = TaxWork();
  const bool totals = Totals();
  const bool sets = TaxSessionSettings().sumSets;
  progress::Open("Sestava");
  if (totals && w.exportSums && sets) PrepareSpreadsheetScript();
  // CloseTaxCardAccountGroup only adds to these values, so they must start at zero.
  if (sets)
    for (TAccountSetSum& s : w.sums) s.value = 0;
  // A negative count becomes 0; converted to unsigned it would give a huge progress total.
  w.total = uint32_t(std::max(recfile::UsedRecordCount(w.cardFile), 0));
  // These blocks are shared with the journal run that precedes the printing.
  for (TTaxColumns* b : {&w.cardGrand, &w.totals, &w.grand, &w.dayBlock, &w.groupBlock, &w.current, &w.monthBlock})
    b->Clear();
  w.cardAccount.clear();
  w.prefix3.clear();
  w.prefix2.clear();
  w.prefix1.clear();
  w.counter = 0;
  int32_t number = 0;
  std::string key;
  // Key 1 orders by account, document and reference, the order the group and prefix breaks depend
  // on.
  recfile::ClearKeyPosition(w.cardFile, 1);
  while (recfile::ReadNextByKey(w.cardFile, CardBytes(w.card), 1, number, key)) {
    progress::Step(w.counter, w.total);
    TTaxColumns block;
    ClassifyTaxCardAmount(w.card, block);
    TakeColumns(w.cardGrand, block, true);
    // Comes before the card's own line, so that the previous account's total prints above the new
    // account's first card.
    CloseTaxCardAccountGroup();
    if (!totals) PrintCardLine(block);
    if (progress::Interrupted()) {
      w.abort = true;
      break;
    }
  }
  recfile::ResetEngineStatus();
  // The empty card differs from the last account and from each open prefix, which makes the call
  // print their pending totals. With no cards at all nothing is open and nothing prints.
  w.card = TTaxCardRecord{};
  CloseTaxCardAccountGroup();
  print::WriteReportLine(std::string(132, '-'));
  print::WriteReportLineEmphasized(PadLeft("Celkem za výpis :"_kam, 68) + FormatTaxCardColumns(w.cardGrand));
  if (sets) {
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("Součty za výběr účtů (zaokrouhleno na celé koruny) ..."_kam);
    for (int row = 1; row <= 12; ++row) {
      TAccountSetSum& s = w.sums[size_t(row - 1)];
      // Rounded in place, after the last account has been added, so the report and the script row
      // use the same whole amount.
      common::RoundToUnits(s.value);
      if (!s.selected) continue;
      print::WriteReportLine(PadRight("[" + s.accounts + "]", 30) + PadRight(s.description, 38) +
                             FormatAmount16Hash(s.value));
      // The row number is the set's position among the twelve, so skipped sets do not shift the
      // later rows.
      if (w.scriptOpen) WriteSpreadsheetScriptRow(row);
    }
    print::WriteReportLine("");
  }
  if (w.scriptOpen) {
    WriteSpreadsheetScriptEnd();
    w.script.Close();
  }
  progress::Close();
}

void RunTaxCards() {
  TTaxJournalWork& w = TaxWork();
  w.abort = false;
  SetupTaxCardFile(w.cardFile);
  if (!common::OpenBrowserFile(w.cardFile)) {
    w.cardFile = nullptr;
    return;
  }
  print::ReportOutput().ReportFileName = shell::GetTaxRecordsExportName(w.mode);
  const bool failed = print::OpenReportOutput(PrintTaxCardPageHeader);
  if (!failed) {
    // Fills the card file that PrintTaxCards then reads, so the order is fixed.
    RunTaxJournal();
    print::SetCondenseCode(true);
    PrintTaxCards();
  }
  // The name is copied while the file object is still there; the work file is deleted after
  // closing, also when the report output failed to open.
  const std::string cardName = w.cardFile->Name;
  common::CloseBrowserFile(w.cardFile);
  w.cardFile = nullptr;
  shell::DeleteFilesByMask(cardName + ".*");
  if (failed) return;
  print::SetCondenseCode(false);
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  // An interrupted run leaves a partial report, which is deleted after closing and not shown.
  if (w.abort) {
    platform::DeleteFile(name);
    return;
  }
  if (w.scriptOpen) ReportSpreadsheetScript();
  print::ViewReport(name);
}

}  // namespace orb::ledger
