/*
 * Posts the stock movements of a period into a linking file and prints a report from the stock
 * linking file. PostPeriodStockMovements walks the document headers, PostStockMovementDocument
 * their lines, and the stock services call PostByStockRule back for the posting rules of a line.
 * The callback receives only a rule and its position, so document, line and item reach it through
 * the shared gContext. Faults do not stop the walk: each is written to the open report output and
 * raises flags that later decide on stamping documents and showing the protocol. The stock files
 * are reached only through StockPostingServices, whose defaults do nothing but refuse.
 */
#include "closing/core/stock_posting.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/report_link_files.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

void LogStockMissing(std::string_view what) {
  WriteProgramLogLine(std::string(what) + S(" - neprovedeno: zásoby zatím nejsou k dispozici"_kam));
}

// The document, line and item being posted, for the rule callback.
struct TPostingContext {
  recfile::TRecordFile* LinkFile = nullptr;
  // These three point to local variables of PostStockMovementDocument, so they may be used only
  // while its rule callback runs.
  const TStockPostingHeader* Header = nullptr;
  const TStockPostingLine* Line = nullptr;
  const TStockPostingItem* Item = nullptr;
  bool Errors = false;  // a finding in this posting run
};
// There is one context for the whole program, so one posting run must not be started inside
// another.
TPostingContext gContext;

// Two flags with different readers: the one in the context holds back the posting date of
// documents, the one of the processing run decides whether the protocol is shown.
void Finding() {
  gContext.Errors = true;
  ProcessingRun().ProcessingErrors = true;
}

// An empty line and the emphasised title of every finding.
void FindingBlock() {
  Finding();
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("[Zaúčtování pohybu zásob]"_kam);
}

std::string Trim(std::string_view t) { return common::TrimText(t); }

void ReportRuleOrder(const TStockPostingRule& r) {
  FindingBlock();
  print::WriteReportLine(S("      DP : "_kam) + r.CISDRPOH);
  print::WriteReportLine(S("   MS od : "_kam) + r.CISMASKUOD);
  print::WriteReportLine(S("   MS do : "_kam) + r.CISMASKUDO);
  print::WriteReportLine(S("Vykon od : "_kam) + r.CISVYKONOD);
  print::WriteReportLine(S("Vykon do : "_kam) + r.CISVYKONDO);
  print::WriteReportLine(S("  SuAuMD : "_kam) + r.SUAUMD);
  print::WriteReportLine(S(" SuAuDal : "_kam) + r.SUAUDAL);
  print::WriteReportLine(S("    TypU : "_kam) + std::to_string(r.TYP));
  print::WriteReportLine(S("  Poradi : "_kam) + std::to_string(r.PORADI));
  print::WriteReportLine("");
  print::WriteReportLine("Chybné pořadí účtování ..."_kam);
}

// The linking record of one line under one rule, without its amounts.
void FillRecord(ledger::TLinkRecord& r, std::string_view account, std::string_view counter) {
  const TStockPostingHeader& h = *gContext.Header;
  const TStockPostingLine& l = *gContext.Line;
  ledger::ClearLinkRecord(r);
  ledger::SetLinkRecordField(r, 1, account);
  ledger::SetLinkRecordField(r, 2, counter);
  ledger::SetLinkRecordField(r, 3, "SK+");
  ledger::SetLinkRecordField(r, 4, h.DOKLAD);
  ledger::SetLinkRecordField(r, 6, l.CISZAKAZ);
  ledger::SetLinkRecordField(r, 7, l.CISSTROJ);
  ledger::SetLinkRecordField(r, 8, l.CISVYKON);
  ledger::SetLinkRecordField(r, 9, l.CISPOZEM);
  ledger::SetLinkRecordField(r, 10, l.CISZAVSTRE);
  ledger::SetLinkRecordField(r, 11, l.OJ2);
  ledger::SetLinkRecordField(r, 12, l.SKLAD);
  r.POHYB = uint8_t(common::TextToLongInt(Trim(l.CISDRPOH)));
  // The code is cut to 15 characters before it is padded, so the field is filled exactly: "123"
  // becomes twelve zeros and "123".
  std::string item = Trim(l.SKLPOL).substr(0, 15);
  ledger::SetLinkRecordField(r, 14, ledger::PadLeft(item, 15, '0'));
  const std::string kindName = Trim(StockPostingServices().MovementKindName(h.CISDRPOH));
  const std::string text = kindName + " " + Trim(gContext.Item->Name) + S(" - zaúčtováno programem."_kam);
  // The cut at 50 comes off the end, so long movement and item names push out the closing words
  // first.
  ledger::SetLinkRecordField(r, 15, text.substr(0, 50));
  ledger::SetLinkRecordField(r, 17, h.FAKTURA);
  r.DATUM = h.DATPOHYB;
  r.DENSPLAT = common::DayNumberToShortDate(h.DATPOHYB);
  // The period is the one being processed; it is not derived from the date of the movement.
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  r.KUSY = 0.0;
  r.MNOZSTVI = l.MNOZS;
}

// Called back by FindStockPostingRule with a rule and the position it should have. A rule with
// PORADI 3 arriving at position 2 is reported and not posted, while the line's other rules still
// get their turn.
void PostByStockRule(const TStockPostingRule& rule, int position) {
  if (rule.PORADI != position) {
    ReportRuleOrder(rule);
    return;
  }
  const bool mdBlank = common::IsBlankOrZero(rule.SUAUMD);
  std::string account, counter;
  // Type 1 takes the accounts as they stand. Type 2 may have just one account, and if SUAUMD is
  // blank the other moves to the front, so that the record is filed under a real account. Type 3
  // posts nothing, and an unlisted type reaches the end without an append.
  switch (rule.TYP) {
    case 1: account = rule.SUAUMD, counter = rule.SUAUDAL; break;
    case 2:
      if (mdBlank) account = rule.SUAUDAL, counter = rule.SUAUMD;
      else account = rule.SUAUMD, counter = rule.SUAUDAL;
      break;
    case 3: return;
    default: break;
  }
  const std::string& group = gContext.Item->MaterialGroup;
  // The failed lookup has already been reported as a finding, so the rule is simply dropped here
  // before anything is written.
  if (!SubstituteGroupAccount(group, account) || !SubstituteGroupAccount(group, counter)) return;
  ledger::TLinkRecord r;
  FillRecord(r, account, counter);
  const TStockPostingLine& l = *gContext.Line;
  bool appended = true;
  if (rule.TYP == 1) {
    // Type 1 posts value: HODNOTA 1000 and VEDLNAKL 50 give MD 1050, written as a pair.
    r.MD = l.HODNOTA + l.VEDLNAKL;
    r.DAL = 0.0;
    appended = ledger::AppendLinkRecordPair(gContext.LinkFile, r);
  } else if (rule.TYP == 2) {
    // Type 2 posts the quantity as a single record, on each side whose account is given. With a
    // blank SUAUMD and a quantity of 8, MD is 0 and DAL is 8.
    r.MD = mdBlank ? 0.0 : l.MNOZS;
    r.DAL = common::IsBlankOrZero(rule.SUAUDAL) ? 0.0 : l.MNOZS;
    appended = ledger::AppendLinkRecord(gContext.LinkFile, r);
  }
  // The engine has reported the failed write; the run must not count as clean.
  if (!appended) Finding();
}

std::string LineKey(std::string_view document, int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return std::string(document) + b;
}

// A line that is missing, has no stock item or has no rule is reported and skipped, so the
// remaining lines of the document are still posted.
void PostStockMovementDocument(const TStockHeaderKey& key, bool mark) {
  TStockPostingServices& s = StockPostingServices();
  TStockPostingHeader header;
  if (!s.ReadHeader(key.Record, header)) {
    FindingBlock();
    print::WriteReportLine(S("=== Nelze načíst doklad pohybu číslo : "_kam) + key.Document);
    return;
  }
  // Kept unchanged because UpdateHeader takes both the old and the new state of the header.
  const TStockPostingHeader old = header;
  gContext.Header = &header;
  for (int i = 1; i <= header.LineCount; ++i) {
    const std::string lineKey = LineKey(header.DOKLAD, i);
    TStockPostingLine line;
    if (!s.ReadLine(lineKey, line)) {
      FindingBlock();
      print::WriteReportLine(S("=== Chybí řádek dokladu pohybu číslo : "_kam) + lineKey);
      continue;
    }
    TStockPostingItem item;
    if (!s.FindStockItemOfLine(line, item)) {
      FindingBlock();
      print::WriteReportLine(S("=== V matričním souboru chybí skladová položka : "_kam) + line.SKLPOL);
      continue;
    }
    gContext.Line = &line;
    gContext.Item = &item;
    const bool covered = s.FindStockPostingRule(header.CISDRPOH, item.MaterialGroup, line.CISVYKON, PostByStockRule);
    // Cleared at once, since line and item go out of scope at the end of this pass.
    gContext.Line = nullptr;
    gContext.Item = nullptr;
    if (!covered) {
      FindingBlock();
      print::WriteReportLine(S(" Druh pohybu  : ["_kam) + header.CISDRPOH + "]");
      print::WriteReportLine(S(" Mat. skupina : ["_kam) + item.MaterialGroup + "]");
      print::WriteReportLine(S(" Výkon        : ["_kam) + line.CISVYKON + "]");
      print::WriteReportLine("=== V číselníku zaúčtování pohybu zásob chybí účetní předpis ==="_kam);
    }
  }
  gContext.Header = nullptr;
  // The error flag covers the run so far, not just this document: after a finding in one document,
  // the later ones get no posting date either, even if they have no faults themselves. The
  // installation switch must be on as well.
  if (mark && !gContext.Errors && shell::InstallationRecord().InsOznacVetyUcetUza != 0) {
    header.DATUZA = common::WorkingDate();
    s.UpdateHeader(key.Record, old, header);
  }
}

// The report of command 140.
void PrintStockPostingHeader() {
  common::PrintPageHeaderNarrow(
      "ZAÚČTOVÁNÍ POHYBU ZÁSOB"_kam,
      S("Za období ["_kam) + common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi) + "]", "");
  print::WriteReportTitleLine("  SuAuR  SuAuS                                        MÁ DÁTI          DAL"_kam);
  print::WriteReportLine(std::string(80, '-'));
}

// The lines of the report keep the amounts in the same columns: with six-character accounts, the
// pair, account and total lines each put 49 characters before the first amount.
std::string Amount(double v) { return common::FormatNumberPicture("#########,##", v); }

void WritePairLine(const ledger::TLinkRecord& g) {
  print::WriteReportLineEmphasized(" " + ledger::GetLinkRecordField(g, 1) + " " + ledger::GetLinkRecordField(g, 2) +
                                   " " + std::string(34, ' ') + Amount(g.MD.ToDouble()) + " " +
                                   Amount(g.DAL.ToDouble()) + " ");
}

void WriteAccountLine(const ledger::TLinkRecord& g) {
  const std::string account = ledger::GetLinkRecordField(g, 1);
  // The space after the name separates it from the dashes that fill the column up to 40
  // characters.
  std::string name = Trim(codelists::GetAccountName(account)) + " ";
  name = name.substr(0, 40);
  name.resize(40, '-');
  print::WriteReportLineEmphasized(" " + account + " " + name + " " + Amount(g.MD.ToDouble()) + " " +
                                   Amount(g.DAL.ToDouble()) + " " + std::string(5, '-'));
  print::WriteReportLine("");
}

}  // namespace

// These defaults stand until the services are assigned. Available answers false, which the two
// processing entry points check before they touch anything else; the lookups report "not found"
// and the list of headers is empty.
TStockPostingServices::TStockPostingServices()
    : Available([] { return false; }, TStandIn{"StockPostingServices()", "stock"}),
      OpenFiles([] {
        LogStockMissing("Soubory zásob"_kam);
        return false;
      }),
      CloseFiles([] {}),
      HeadersOfPeriod([](std::string_view) { return std::vector<TStockHeaderKey>{}; }),
      LiveHeaderCount([] { return int32_t(0); }),
      ReadHeader([](int32_t, TStockPostingHeader&) { return false; }),
      UpdateHeader([](int32_t, const TStockPostingHeader&, const TStockPostingHeader&) { return false; }),
      ReadLine([](std::string_view, TStockPostingLine&) { return false; }),
      FindStockItemOfLine([](const TStockPostingLine&, TStockPostingItem&) { return false; }),
      FindStockPostingRule(
          [](std::string_view, std::string_view, std::string_view, const TStockRuleProc&) { return false; }),
      MaterialGroupAccount([](std::string_view, std::string&) { return false; }),
      MovementKindName([](std::string_view) { return std::string(); }) {}

// Built at the first call, so the services can be assigned even during static initialisation,
// whatever the order of the source files.
TStockPostingServices& StockPostingServices() {
  static TStockPostingServices s;
  return s;
}
void ResetStockPostingServices() { StockPostingServices() = TStockPostingServices(); }

bool SubstituteGroupAccount(std::string_view group, std::string& account) {
  // "999999" in a rule stands for the account of the item's material group. Any other account, a
  // blank one included, passes through unchanged.
  if (account != "999999") return true;
  std::string found;
  if (StockPostingServices().MaterialGroupAccount(common::RightAlignNumber(Trim(group), 2), found)) {
    account = found;
    return true;
  }
  // On failure account keeps "999999", so a caller must not post with it after a false result.
  FindingBlock();
  print::WriteReportLine(S("      MS : "_kam) + std::string(group));
  print::WriteReportLine("[!] Materiálová skupina nebyla v číselníku nalezena ..."_kam);
  return false;
}

bool PostPeriodStockMovements(recfile::TRecordFile* linkFile, bool mark) {
  TStockPostingServices& s = StockPostingServices();
  // Starts each run without errors, so a finding of an earlier run cannot hold back the posting
  // dates of this one.
  gContext = TPostingContext{};
  gContext.LinkFile = linkFile;
  progress::Open("SPOJOVACÍ SOUBOR"_kam);
  progress::SetLine1("Zaúčtování pohybu zásob"_kam);
  progress::SetLine2(common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi));
  const bool opened = s.OpenFiles();
  if (opened) {
    const std::string code = common::PeriodCodeText(common::PeriodSettings.ucetniObdobi);
    // Used only for the progress display; a negative count would turn into a huge number when made
    // unsigned.
    const uint32_t total = uint32_t(std::max<int32_t>(0, s.LiveHeaderCount()));
    uint32_t counter = 0;
    for (const TStockHeaderKey& key : s.HeadersOfPeriod(code)) {
      progress::Step(counter, total);
      PostStockMovementDocument(key, mark);
    }
    s.CloseFiles();
  } else {
    FindingBlock();
    print::WriteReportLine("=== Soubory zásob nelze otevřít ..."_kam);
  }
  if (progress::OnTop()) progress::Close();
  // Tells only whether the stock files could be opened. Findings in the documents show in the
  // flags set by Finding.
  return opened;
}

// True in every case, so neither absent stock services nor faulty documents stop the caller
// through this result. It writes into the linking file already open in the shared state and never
// stamps documents.
bool PostStockMovementsInRun() {
  if (!StockPostingServices().Available()) {
    LogStockMissing("Zaúčtování skladových pohybů"_kam);
    return true;
  }
  PostPeriodStockMovements(ledger::LinkFiles().File, false);
  return true;
}

bool ProcessStockLinkFile(bool mark) {
  if (!StockPostingServices().Available()) {
    LogStockMissing("Zaúčtování zásob"_kam);
    WarningHook(BoxedLineHook(S("Zaúčtování pohybu zásob"_kam)) +
                S("Zásoby nejsou v této verzi programu k dispozici."_kam));
    return false;
  }
  TProcessingRunFlags& run = ProcessingRun();
  // Assumed faulty until the file and its lock are there, so a linking file that cannot be created
  // also ends in a shown protocol and a false result.
  run.ProcessingErrors = true;
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
  const std::string protocol = print::ReportOutput().ReportFileName;
  recfile::PRecordFile file = nullptr;
  if (ledger::CreateAndOpenLinkFile(file, ledger::lfStock)) {
    // Remembered so that ending the write below depends on the same answer as beginning it.
    const bool section = ExclusiveProcessingAccess();
    if (section) {
      recfile::BeginRecordFileWrite(file);
      if (!recfile::EngineStatus().ok) {
        ledger::CloseLinkFile(file);
        print::CloseReportOutput();
        return false;
      }
    }
    run.ProcessingErrors = false;
    ledger::SetCurrentMonthType(30);
    PostPeriodStockMovements(file, mark);
    if (section && file->WriteNesting > 0) recfile::EndRecordFileWrite(file);
    ledger::CloseLinkFile(file);
  }
  // The protocol must be closed before it is viewed or deleted.
  print::CloseReportOutput();
  if (run.ProcessingErrors) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);
  return !run.ProcessingErrors;
}

// Posts nothing, whatever its name: it sorts the existing stock linking file and prints its sums
// by account pair and by account, followed by the grand totals.
void PostStockMovements() {
  if (!QuestionHook(BoxedLineHook("Zaúčtování pohybu zásob"_kam) + S("Pokračovat ve zpracování ?"_kam))) return;
  ledger::ClearLinkRecord(ledger::LinkFiles().Record);
  ledger::SetCurrentMonthType(32);
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = shell::GetFileName(50);
  if (print::OpenReportOutput(PrintStockPostingHeader)) return;
  const std::string output = print::ReportOutput().ReportFileName;
  recfile::PRecordFile file = nullptr;
  if (!ledger::OpenLinkFile(file, ledger::lfStock)) {
    print::CloseReportOutput();
    return;
  }
  // The groups below rely on equal accounts and pairs standing together, so without a sorted file
  // there is no report and the started output is deleted.
  if (!ledger::SortLinkFile(file)) {
    ledger::CloseLinkFile(file);
    print::CloseReportOutput();
    platform::DeleteFile(output);
    ledger::SetCurrentMonthType(1);
    return;
  }
  {
    ledger::TChartScope chart(false);
    progress::Open("ZAÚČTOVÁNÍ POHYBU ZÁSOB"_kam);
    progress::SetLine1("Vytvoření sestavy"_kam);
    const uint32_t total = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(file)));
    uint32_t counter = 0;
    double md = 0, dal = 0;
    ledger::TBookingGroup pairs, accounts;
    // The walk reads each record into this shared record, so b shows the current one inside the
    // callback.
    ledger::TLinkRecord& b = ledger::LinkFiles().Record;
    // Pairs are added before accounts, so when the account changes, its last pair line is printed
    // before its sum. For the records A-B, A-C, D-B the third one brings out the line A-C and then
    // the sum of A.
    auto add = [&](const ledger::TLinkRecord& r, const std::string& pairKey, const std::string& accountKey) {
      pairs.Add(r, pairKey, WritePairLine);
      accounts.Add(r, accountKey, WriteAccountLine);
    };
    ledger::ForEachByKey(file, 1, ledger::LinkBytes(b), [&](const std::string&) {
      progress::Step(counter, total);
      if (progress::AskInterruptOnKey()) {
        MonthlyRun().ProcessingInterrupted = true;
        // False ends the walk, but the groups and totals of the records read so far are still
        // printed.
        return false;
      }
      // The grand totals are summed from the records themselves, independently of the groups.
      md += b.MD.ToDouble();
      dal += b.DAL.ToDouble();
      const std::string account = ledger::GetLinkRecordField(b, 1);
      add(b, account + ledger::GetLinkRecordField(b, 2), account);
      return true;
    });
    // A key no record has flushes both groups.
    ledger::TLinkRecord cleared;
    ledger::ClearLinkRecord(cleared);
    add(cleared, std::string(1, '\xFF'), std::string(1, '\xFF'));
    print::WriteReportLineEmphasized(std::string(48, '=') + " " + Amount(md) + " " + Amount(dal) + " " +
                                     std::string(5, '='));
    if (progress::OnTop()) progress::Close();
  }
  ledger::CloseLinkFile(file);
  ledger::SetCurrentMonthType(1);
  print::CloseReportOutput();
  recfile::ViewReportHook(output);
}

}  // namespace orb::closing
