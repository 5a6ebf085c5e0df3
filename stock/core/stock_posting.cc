/*
 * Turns the movement documents of the current period into linking records and prints the report
 * over them. PostPeriodStockMovements opens the files and collects the period's header keys;
 * PostStockMovementDocument reads a header, its lines and their stock items and starts the rule
 * search, whose callback PostByStockRule writes the records. The callback receives just the rule
 * and its position, so document, line and item reach it through gContext, and one posting must end
 * before another starts. Findings are written to the report output that is open at the time, so a
 * report must be open before posting begins.
 */
#include "stock/core/stock_posting.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "records/codelists/code_list.h"
#include "records/stock/movement_records.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "stock/core/posting_rules.h"
#include "closing/core/monthly_processing.h"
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

namespace orb::stock {
namespace {

// Makes a std::string of a _kam literal, so that + can join it with the values of a report line.
std::string S(std::string_view kam) { return std::string(kam); }

// A rule of the posting prescription in the fields the posting reads.
struct TPostingRule {
  std::string CISDRPOH, CISMASKUOD, CISMASKUDO, CISVYKONOD, CISVYKONDO;
  std::string SUAUMD, SUAUDAL;  // 6; "999999": the account of the material group
  uint8_t TYP = 0;              // 1 value, 2 quantity, 3 not posted
  uint8_t PORADI = 0;           // 1 .. 99
};

// From here on the accounts are std::string, the form SubstituteGroupAccount needs to compare and
// replace them in place.
TPostingRule ToPostingRule(const TStockPostingRule& r) {
  TPostingRule c;
  c.CISDRPOH = r.CISDRPOH.str(), c.CISMASKUOD = r.CISMASKUOD.str(), c.CISMASKUDO = r.CISMASKUDO.str();
  c.CISVYKONOD = r.CISVYKONOD.str(), c.CISVYKONDO = r.CISVYKONDO.str();
  c.SUAUMD = r.SUAUMD.str(), c.SUAUDAL = r.SUAUDAL.str();
  c.TYP = r.TYP, c.PORADI = r.PORADI;
  return c;
}

// What the run opened, closed again at its end.
struct TOpenedForPosting {
  // True means that OpenStockPostingFiles opened the file itself and CloseStockPostingFiles has to
  // close it. False leaves a file alone that was open before the posting.
  bool rules = false, groups = false, kinds = false, items = false, lines = false, headers = false;
} gOpened;

// An extract of the stored header and not a full image of it, which is why MarkStockHeaderPosted
// reads the record again before it writes.
void FillHeader(const TStockMovementHeader& h, TStockPostingHeader& out) {
  out.CISDRPOH = h.CISDRPOH.str();
  out.DOKLAD = h.DOKLAD.str();
  out.FAKTURA = h.FAKTURA.str();
  out.DATPOHYB = h.DATPOHYB;
  out.DATUZA = h.DATUZA;
  out.LineCount = h.POCETPOLOZ;
}

// The document, line and item being posted, for the rule callback.
struct TPostingContext {
  // The pointers are borrowed. Header, Line and Item point at local variables of
  // PostStockMovementDocument and are set back to null once these are done with; LinkFile belongs
  // to the caller of PostPeriodStockMovements.
  recfile::TRecordFile* LinkFile = nullptr;
  const TStockPostingHeader* Header = nullptr;
  const TStockPostingLine* Line = nullptr;
  const TStockPostingItem* Item = nullptr;
  bool Errors = false;  // a finding in this posting run
};
TPostingContext gContext;

// Sets two flags with different readers: Errors stops the marking of headers in this posting,
// ProcessingErrors makes ProcessStockLinkFile show its protocol and return false.
void Finding() {
  gContext.Errors = true;
  closing::ProcessingRun().ProcessingErrors = true;
}

// An empty line and the emphasised title of every finding.
void FindingBlock() {
  Finding();
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("[Zaúčtování pohybu zásob]"_kam);
}

std::string Trim(std::string_view t) { return common::TrimText(t); }

void ReportRuleOrder(const TPostingRule& r) {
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
  // Header, Line and Item are dereferenced without a test, so they must be set before the rule
  // search starts, as PostStockMovementDocument does.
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
  // The kind as a number comes from the line, while the name in the text below is looked up by the
  // header's CISDRPOH.
  r.POHYB = uint8_t(common::TextToLongInt(Trim(l.CISDRPOH)));
  // Cut first and filled from the left afterwards: item "1234" becomes "000000000001234", and an
  // item of 18 characters keeps its first 15.
  std::string item = Trim(l.SKLPOL).substr(0, 15);
  ledger::SetLinkRecordField(r, 14, ledger::PadLeft(item, 15, '0'));
  const std::string kindName = Trim(codelists::LookupMovementKindName(h.CISDRPOH));
  const std::string text = kindName + " " + Trim(gContext.Item->Name) + S(" - zaúčtováno programem."_kam);
  ledger::SetLinkRecordField(r, 15, text.substr(0, 50));
  ledger::SetLinkRecordField(r, 17, h.FAKTURA);
  r.DATUM = h.DATPOHYB;
  r.DENSPLAT = common::DayNumberToShortDate(h.DATPOHYB);
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  r.KUSY = 0.0;
  r.MNOZSTVI = l.MNOZS;
}

// Posts the current line under one rule. The PORADI stored in the rule must equal the position
// handed over by the search; a rule with PORADI 3 met at position 2 is reported with its fields
// and not posted.
void PostByStockRule(const TPostingRule& rule, int position) {
  if (rule.PORADI != position) {
    ReportRuleOrder(rule);
    return;
  }
  const bool mdBlank = common::IsBlankOrZero(rule.SUAUMD);
  std::string account, counter;
  switch (rule.TYP) {
    case 1: account = rule.SUAUMD, counter = rule.SUAUDAL; break;
    case 2:
      // A quantity rule may have one side blank, and the record then goes under the side that is
      // filled. With SUAUMD blank, SUAUDAL "123456" and a quantity of 5 it gets account 123456, a
      // blank counter account, MD 0 and DAL 5. With both sides filled it gets MD 5 and DAL 5.
      if (mdBlank) account = rule.SUAUDAL, counter = rule.SUAUMD;
      else account = rule.SUAUMD, counter = rule.SUAUDAL;
      break;
    case 3: return;
    default: break;
  }
  const std::string& group = gContext.Item->MaterialGroup;
  // Has to come before FillRecord, which takes the final account numbers. The test stops at the
  // first side that fails, so a missing material group gives one finding per rule even when both
  // sides are "999999".
  if (!SubstituteGroupAccount(group, account) || !SubstituteGroupAccount(group, counter)) return;
  ledger::TLinkRecord r;
  FillRecord(r, account, counter);
  const TStockPostingLine& l = *gContext.Line;
  bool appended = true;
  if (rule.TYP == 1) {
    // The posted value is the sum of both amounts of the line: HODNOTA 100 and VEDLNAKL 20 give MD
    // 120. DAL stays 0 here because the pair call also adds the mirror record; a quantity rule
    // writes a single record.
    r.MD = l.HODNOTA + l.VEDLNAKL;
    r.DAL = 0.0;
    appended = ledger::AppendLinkRecordPair(gContext.LinkFile, r);
  } else if (rule.TYP == 2) {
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

// A header that cannot be read ends the document. A missing line or stock item is reported and the
// loop goes on, so the remaining lines are still posted. Line numbers are counted from 1 to
// LineCount and not searched for, so a gap in them shows up as a finding.
void PostStockMovementDocument(const TStockHeaderKey& key, bool mark) {
  TStockPostingHeader header;
  if (!ReadStockPostingHeader(key.Record, header)) {
    FindingBlock();
    print::WriteReportLine(S("=== Nelze načíst doklad pohybu číslo : "_kam) + key.Document);
    return;
  }
  gContext.Header = &header;
  for (int i = 1; i <= header.LineCount; ++i) {
    const std::string lineKey = LineKey(header.DOKLAD, i);
    TStockPostingLine line;
    if (!ReadStockPostingLine(lineKey, line)) {
      FindingBlock();
      print::WriteReportLine(S("=== Chybí řádek dokladu pohybu číslo : "_kam) + lineKey);
      continue;
    }
    TStockPostingItem item;
    if (!FindStockItemOfLine(line, item)) {
      FindingBlock();
      print::WriteReportLine(S("=== V matričním souboru chybí skladová položka : "_kam) + line.SKLPOL);
      continue;
    }
    // The callback below is a lambda without captures and sees the line and the item through these
    // pointers. They are cleared right after the search, because both objects live for one turn of
    // the loop.
    gContext.Line = &line;
    gContext.Item = &item;
    const bool covered = FindStockPostingRule(
        header.CISDRPOH, item.MaterialGroup, line.CISVYKON,
        [](const TStockPostingRule& rule, int position) { PostByStockRule(ToPostingRule(rule), position); });
    gContext.Line = nullptr;
    gContext.Item = nullptr;
    // covered is the answer of the search, as the callback returns nothing. A rule turned down
    // inside PostByStockRule has already written a finding of its own.
    if (!covered) {
      FindingBlock();
      print::WriteReportLine(S(" Druh pohybu  : ["_kam) + header.CISDRPOH + "]");
      print::WriteReportLine(S(" Mat. skupina : ["_kam) + item.MaterialGroup + "]");
      print::WriteReportLine(S(" Výkon        : ["_kam) + line.CISVYKON + "]");
      print::WriteReportLine("=== V číselníku zaúčtování pohybu zásob chybí účetní předpis ==="_kam);
    }
  }
  gContext.Header = nullptr;
  // Errors is not reset between documents: from the first finding on no further header of the run
  // gets a posting date, while headers marked earlier keep theirs. The installation record must
  // allow the marking as well.
  if (mark && !gContext.Errors && shell::InstallationRecord().InsOznacVetyUcetUza != 0) {
    header.DATUZA = common::WorkingDate();
    MarkStockHeaderPosted(key.Record, header);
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

std::string Amount(double v) { return common::FormatNumberPicture("#########,##", v); }

// The 34 spaces line the amounts up with the other rows: with accounts of six characters this row
// has 49 characters before its first amount, as have the account row and the total row with its 48
// equals signs and a space.
void WritePairLine(const ledger::TLinkRecord& g) {
  print::WriteReportLineEmphasized(" " + ledger::GetLinkRecordField(g, 1) + " " + ledger::GetLinkRecordField(g, 2) +
                                   " " + std::string(34, ' ') + Amount(g.MD.ToDouble()) + " " +
                                   Amount(g.DAL.ToDouble()) + " ");
}

void WriteAccountLine(const ledger::TLinkRecord& g) {
  const std::string account = ledger::GetLinkRecordField(g, 1);
  // The name ends in a space, is cut to 40 characters and filled up with hyphens: "Material" takes
  // 9 characters with its space and is followed by 31 hyphens.
  std::string name = Trim(codelists::GetAccountName(account)) + " ";
  name = name.substr(0, 40);
  name.resize(40, '-');
  print::WriteReportLineEmphasized(" " + account + " " + name + " " + Amount(g.MD.ToDouble()) + " " +
                                   Amount(g.DAL.ToDouble()) + " " + std::string(5, '-'));
  print::WriteReportLine("");
}

}  // namespace

// The flags start afresh on each call. A second call before the close would forget what the first
// one opened, so open and close have to be used in pairs.
bool OpenStockPostingFiles() {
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

// Closes in the reverse order of the opening and clears the flags at the end, so a repeated call
// closes nothing.
void CloseStockPostingFiles() {
  if (gOpened.headers) CloseMovementHeaders();
  if (gOpened.lines) CloseMovementLines();
  if (gOpened.items) CloseStockItemFile();
  if (gOpened.kinds) codelists::CloseMovementKinds();
  if (gOpened.groups) codelists::CloseMaterialGroups();
  if (gOpened.rules) CloseStockPostingRules();
  gOpened = TOpenedForPosting{};
}

// Index 5 has the period code in front of the document number. The search finds the first key not
// below the code, and the walk ends at the first key that begins differently; with code "AB" the
// key "AB   123" yields document "   123". A period without documents gives an empty list. The
// keys are gathered before any document is posted, so the update of a header cannot disturb the
// walk.
std::vector<TStockHeaderKey> StockHeadersOfPeriod(std::string_view code) {
  std::vector<TStockHeaderKey> out;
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

// A deleted slot counts as unreadable. The output is filled on success alone, and the engine
// status is reset in both cases so that a failed read does not carry over into later calls.
bool ReadStockPostingHeader(int32_t record, TStockPostingHeader& out) {
  TStockMovementHeader h{};
  const bool ok = recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), record) &&
                  !codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&h));
  recfile::ResetEngineStatus();
  if (ok) FillHeader(h, out);
  return ok;
}

// The record is read afresh and DATUZA alone is changed, so the fields that TStockPostingHeader
// does not carry keep their stored values.
bool MarkStockHeaderPosted(int32_t record, const TStockPostingHeader& changed) {
  recfile::TRecordFile* f = MovementHeaders().File;
  TStockMovementHeader old{};
  if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&old), record)) return false;
  TStockMovementHeader h = old;
  h.DATUZA = changed.DATUZA;
  return recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&h), record);
}

// The line key of the posting: the document number and the line number in
// two characters (either "01" or " 1"); the stored key is the latter.
bool ReadStockPostingLine(std::string_view lineKey, TStockPostingLine& out) {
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

bool FindStockItemOfLine(const TStockPostingLine& line, TStockPostingItem& out) {
  TStockItem i{};
  // The main key of the item is made of SKLAD and SKLPOL, so both are set before the read. No
  // finding is written here; the caller reports a missing item.
  i.SKLAD = line.SKLAD;
  i.SKLPOL = line.SKLPOL;
  const bool ok = recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&i));
  recfile::ResetEngineStatus();
  if (!ok) return false;
  out.MaterialGroup = i.MATSKUP.str();
  out.Name = i.NAZEVPOL.str();
  return true;
}

bool MaterialGroupAccount(std::string_view group, std::string& account) {
  codelists::TMaterialGroupRecord r{};
  r.CisMaSku = common::RightAlignNumber(group, 2);
  // The list is tested for being open before its file pointer is used. The account is left
  // unchanged when the group is not found.
  const bool ok = codelists::IsMaterialGroupListOpen() &&
                  recfile::ReadRecordByMainKey(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&r));
  recfile::ResetEngineStatus();
  if (ok) account = r.SuAu.str();
  return ok;
}

bool SubstituteGroupAccount(std::string_view group, std::string& account) {
  if (account != "999999") return true;
  std::string found;
  if (MaterialGroupAccount(common::RightAlignNumber(Trim(group), 2), found)) {
    account = found;
    return true;
  }
  FindingBlock();
  print::WriteReportLine(S("      MS : "_kam) + std::string(group));
  print::WriteReportLine("[!] Materiálová skupina nebyla v číselníku nalezena ..."_kam);
  return false;
}

bool PostPeriodStockMovements(recfile::TRecordFile* linkFile, bool mark) {
  // A fresh context drops the Errors flag of an earlier run, which would otherwise keep the
  // headers of this run unmarked.
  gContext = TPostingContext{};
  gContext.LinkFile = linkFile;
  progress::Open("SPOJOVACÍ SOUBOR"_kam);
  progress::SetLine1("Zaúčtování pohybu zásob"_kam);
  progress::SetLine2(common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi));
  const bool opened = OpenStockPostingFiles();
  if (opened) {
    const std::string code = common::PeriodCodeText(common::PeriodSettings.ucetniObdobi);
    // The count covers the whole header file and not just the period. It is held at 0 or above
    // before the cast, since -1 as uint32_t would become 4294967295.
    const uint32_t total = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(MovementHeaders().File)));
    uint32_t counter = 0;
    for (const TStockHeaderKey& key : StockHeadersOfPeriod(code)) {
      progress::Step(counter, total);
      PostStockMovementDocument(key, mark);
    }
    CloseStockPostingFiles();
  } else {
    FindingBlock();
    print::WriteReportLine("=== Soubory zásob nelze otevřít ..."_kam);
  }
  if (progress::OnTop()) progress::Close();
  return opened;
}

bool PostStockMovementsInRun() {
  // With mark false the posting leaves the posting dates of the headers as they are.
  PostPeriodStockMovements(ledger::LinkFiles().File, false);
  return true;
}

bool ProcessStockLinkFile(bool mark) {
  closing::TProcessingRunFlags& run = closing::ProcessingRun();
  // The run counts as failed until the linking file is open and, where exclusive access is used,
  // its write section is held. A return before that point, or a linking file that cannot be
  // created, therefore leaves the flag set.
  run.ProcessingErrors = true;
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
  // Kept in a string of its own, because the name is needed after the output has been closed.
  const std::string protocol = print::ReportOutput().ReportFileName;
  recfile::PRecordFile file = nullptr;
  if (ledger::CreateAndOpenLinkFile(file, ledger::lfStock)) {
    const bool section = closing::ExclusiveProcessingAccess();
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
    // The write section has to end before the file is closed. The nesting test skips the call when
    // no section is open any more.
    if (section && file->WriteNesting > 0) recfile::EndRecordFileWrite(file);
    ledger::CloseLinkFile(file);
  }
  print::CloseReportOutput();
  // Viewing and deleting both come after the close of the output. A run without findings leaves no
  // protocol behind.
  if (run.ProcessingErrors) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);
  return !run.ProcessingErrors;
}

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
  if (!ledger::SortLinkFile(file)) {
    ledger::CloseLinkFile(file);
    print::CloseReportOutput();
    platform::DeleteFile(output);
    ledger::SetCurrentMonthType(1);
    return;
  }
  {
    // WriteAccountLine looks up account names, the last time in the flush after the loop, so the
    // flush has to stay inside the block of this scope.
    ledger::TChartScope chart(false);
    progress::Open("ZAÚČTOVÁNÍ POHYBU ZÁSOB"_kam);
    progress::SetLine1("Vytvoření sestavy"_kam);
    const uint32_t total = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(file)));
    uint32_t counter = 0;
    double md = 0, dal = 0;
    // A group adds up the records of one key and prints its line when the key changes. It
    // therefore relies on the walk by key 1, which brings the records of an account together.
    ledger::TBookingGroup pairs, accounts;
    ledger::TLinkRecord& b = ledger::LinkFiles().Record;
    // Pairs come first, so that the last pair line of an account stands above the account's sum.
    // Debit amounts A/X 10, A/Y 5 and B/X 3 print as A/X 10, A/Y 5, A 15, B/X 3, B 3 and a total
    // of 18.
    auto add = [&](const ledger::TLinkRecord& r, const std::string& pairKey, const std::string& accountKey) {
      pairs.Add(r, pairKey, WritePairLine);
      accounts.Add(r, accountKey, WriteAccountLine);
    };
    ledger::ForEachByKey(file, 1, ledger::LinkBytes(b), [&](const std::string&) {
      progress::Step(counter, total);
      // Asked before the record is added. An interrupted report holds the sums of the records
      // before this one, and its last groups and total line are still written.
      if (progress::AskInterruptOnKey()) {
        closing::MonthlyRun().ProcessingInterrupted = true;
        return false;
      }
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

}  // namespace orb::stock
