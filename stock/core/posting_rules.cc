/*
 * Maintains the list of stock posting rules and finds the rules that apply to a movement's kind,
 * material group and performance. One shared state holds the open file; the code list framework is
 * given callbacks for marking, printing, filtering and DBF exchange. FindStockPostingRule does the
 * lookup through key 1 and depends on its layout and on space-padded codes, which is why new and
 * imported rules are normalised. The list test runs that same lookup on the limits of each stored
 * rule and so shows definitions it cannot reach.
 */
#include "stock/core/posting_rules.h"

#include "records/shell/install_record.h"

#include "records/codelists/account_kinds.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/code_list.h"
#include "codelists/core/dimension_texts.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"
#include "platform/file.h"

namespace orb::stock {

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr std::string_view kDbfName = "SK_UCTOZ.DBF";

std::string S(std::string_view kam) { return std::string(kam); }
// Reads the record buffer in place without copying, so the reference is good only as long as the
// buffer and needs a whole record behind it.
const TStockPostingRule& Rec(const uint8_t* p) { return *reinterpret_cast<const TStockPostingRule*>(p); }
uint8_t* Bytes(TStockPostingRule& r) { return reinterpret_cast<uint8_t*>(&r); }

void OnRuleMarked(bool marked) {
  TStockPostingRuleState& s = StockPostingRules();
  s.MarkCount += marked ? 1 : -1;
  // Unmarking after the count was reset must not drive it below zero.
  if (s.MarkCount < 0) s.MarkCount = 0;
  codelists::ShowBrowseFrameInfo(s.File, common::BracketedCountText(s.MarkCount), s.MarkCount > 0);
}
void OnRuleMarksCleared() { StockPostingRules().MarkCount = 0; }

void PrintRuleListHeader() {
  codelists::PrintListHeader("ÚČTOVÝ PŘEDPIS - SKLADY"_kam, 132, StockPostingRuleListHeader());
}
bool PrintRuleListLine(recfile::TRecordFile*, const uint8_t* record) {
  print::WriteReportLine(StockPostingRuleListLine(Rec(record)));
  return true;
}
void RunTestFromList(recfile::TRecordFile*) { TestStockPostingRules(); }

// Kind, material group from ... to and performance from ... to of a key 1
// text (16 characters).
struct TKeyParts {
  std::string_view kind, groupTo, groupFrom, perfTo, perfFrom;
};
// In the key the upper limits stand before the lower ones: " 320109999   0 1" is kind " 3", groups
// 10 to 20, performance 0 to 9999, order 1. The parts are views into the given text, which must
// outlive them unchanged. A text that is too short gives empty parts, which match no two-character
// kind.
TKeyParts Parts(std::string_view key) {
  TKeyParts p;
  if (key.size() < 14) return p;
  p.kind = key.substr(0, 2);
  p.groupTo = key.substr(2, 2);
  p.groupFrom = key.substr(4, 2);
  p.perfTo = key.substr(6, 4);
  p.perfFrom = key.substr(10, 4);
  return p;
}
// Limits are inclusive and compared as text. That agrees with the numeric order only while both
// sides are right-aligned to the same width, where " 5" sorts before "10".
bool GroupMatches(const TKeyParts& p, std::string_view kind, std::string_view group) {
  return p.kind == kind && p.groupFrom <= group && group <= p.groupTo;
}
bool CompleteMatch(std::string_view key, std::string_view kind, std::string_view group, std::string_view perf) {
  const TKeyParts p = Parts(key);
  return GroupMatches(p, kind, group) && p.perfFrom <= perf && perf <= p.perfTo;
}

// Pads on the right and does not align: "5" becomes "5 ", which is not the code " 5". Codes for a
// lookup must therefore arrive already right-aligned.
std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

}  // namespace

TStockPostingRuleState& StockPostingRules() {
  static TStockPostingRuleState s;
  return s;
}

// Works on the file it is given and not on the shared one, since the import from the previous year
// also receives this function.
void SetupStockPostingRuleFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = S("Účtování pohybu zásob"_kam);
  c.fileName = shell::GetStockAccountsName();
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kStockPostingRuleLength;
  c.keyBuilder = BuildStockPostingRuleKey;
  c.describeKeys = DescribeStockPostingRuleKeys;
  c.markCounter = OnRuleMarked;
  c.markCounterReset = OnRuleMarksCleared;
  c.printHeader = PrintRuleListHeader;
  c.printLine = PrintRuleListLine;
  c.rowFilter = StockPostingRuleMatchesFilter;
  c.convert = ConvertStockPostingRule;
  c.dbfImport = ImportStockPostingRulesDbf;
  c.dbfExport = ExportStockPostingRulesDbf;
  c.f11 = RunTestFromList;
  c.f11Caption = S("Test číselníku . ."_kam);
  c.accessCommand = kStockPostingRuleCommand;
  codelists::SetupCodeListFile(file, c);
}

bool StockPostingRulesOpen() {
  const TStockPostingRuleState& s = StockPostingRules();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// True only when this call did the opening, so a caller can close the file on true and leave alone
// one that was open before.
bool OpenStockPostingRulesForRun() {
  if (StockPostingRulesOpen()) return false;
  OpenStockPostingRules();
  return true;
}

void OpenStockPostingRules() {
  TStockPostingRuleState& s = StockPostingRules();
  if (StockPostingRulesOpen()) return;
  // A file object that exists but is not open is discarded before a new one is set up in its
  // place.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TStockPostingRule{};
  s.Search = TStockPostingRule{};
  s.MarkCount = 0;
  SetupStockPostingRuleFile(s.File);
  // Failure to open ends the program, so callers may rely on an open file after the return.
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  if (shell::UsesYearlyCodeLists()) codelists::ImportFromPreviousYear(s.File, SetupStockPostingRuleFile);
}

void CloseStockPostingRules() {
  TStockPostingRuleState& s = StockPostingRules();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TStockPostingRule{};
  s.Search = TStockPostingRule{};
}

// The lookup still walks all matching rules; the later ones are ignored. When nothing matches,
// rule keeps its previous content.
bool FindFirstStockPostingRule(std::string_view kind, std::string_view group, std::string_view performance,
                               TStockPostingRule& rule) {
  bool taken = false;
  return FindStockPostingRule(kind, group, performance, [&](const TStockPostingRule& r, int) {
    if (taken) return;
    rule = r;
    taken = true;
  });
}

// Delivers the matching rules in key order with a running number from 1, and returns true when at
// least one was delivered. A closed file gives false, the same answer as no match.
bool FindStockPostingRule(std::string_view kindArg, std::string_view groupArg, std::string_view perfArg,
                          const TStockRuleDeliver& deliver) {
  if (!StockPostingRulesOpen()) return false;
  recfile::TRecordFile* f = StockPostingRules().File;
  const std::string kind = Fit(kindArg, 2), group = Fit(groupArg, 2), perf = Fit(perfArg, 4);
  // The search starts at the wanted group as upper limit with everything after it at its lowest,
  // so it lands on the first range of this kind that ends at or after the group. For group 15 with
  // ranges 01 to 10 and 11 to 20 it passes the first and stops at the second, whose lower limit is
  // then checked.
  std::string key = kind + group + " 0" + "   0" + "   0" + " 0";
  int32_t number = 0;
  const bool found = recfile::SearchKeyAtLeast(f, key, number, 1);
  recfile::ResetEngineStatus();
  if (!found || !GroupMatches(Parts(key), kind, group)) return false;
  const TKeyParts first = Parts(key);
  // A first rule covering every performance needs no second search. Otherwise the found group
  // range is kept and the same step is made for the performance: with ranges 0 to 100 and 101 to
  // 9999, performance 250 lands on the one ending at 9999.
  if (!(first.perfFrom == "   0" && first.perfTo == "9999")) {
    key = key.substr(0, 6) + perf + "   0" + " 0";
    const bool second = recfile::SearchKeyAtLeast(f, key, number, 1);
    recfile::ResetEngineStatus();
    // The lower performance limit is checked only here, so a gap between two ranges ends as not
    // found.
    if (!second || !CompleteMatch(key, kind, group, perf)) return false;
  }
  int ordinal = 0;
  for (;;) {
    TStockPostingRule rule{};
    if (number == 0 || !recfile::ReadRecordAt(f, Bytes(rule), number)) break;
    // The file's current position is set before the call, so the receiver finds the delivered rule
    // as the current one.
    f->CurrentRecord = number;
    f->CurrentKeyText = key;
    deliver(rule, ++ordinal);
    // The next key after this one, found again from its text (the
    // delivery may have moved the index position).
    std::string next = key;
    if (!recfile::SearchKeyAtLeast(f, next, number, 1)) break;
    // Stepping on is needed only when the search found the same key again. If the receiver removed
    // that entry, the search already stands on the following one, and another step would skip it.
    if (next == key && !recfile::NextKeyEntry(f, next, number, 1)) break;
    // Rules with the same limits differ only in the order at the end of the key and so lie next to
    // each other; the first key that does not match ends the walk.
    if (!CompleteMatch(next, kind, group, perf)) break;
    key = next;
  }
  recfile::ResetEngineStatus();
  return ordinal > 0;
}

// Makes two passes and returns the report as text lines. The first asks whether each rule's own
// limits can be found, the second whether the ranges follow one another in order. A closed file
// gives the heading alone.
std::vector<std::string> StockPostingRuleTestLines() {
  std::vector<std::string> out;
  out.push_back(S("Test zaúčtování"_kam));
  out.push_back(std::string(80, '\xC4'));  // a line of "─"
  if (!StockPostingRulesOpen()) return out;
  recfile::TRecordFile* f = StockPostingRules().File;
  progress::Open("Test zaúčtování"_kam);
  const int32_t slots = recfile::FileSizeInRecords(f);
  uint32_t counter = 0;
  const std::string perfPrompt = Fit(codelists::GetDimensionPrompt(4), 15);
  // This pass goes by record number, so the lookups made inside it cannot disturb its place by
  // moving the index position.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots));
    TStockPostingRule r{};
    if (!recfile::ReadRecordAt(f, Bytes(r), n)) continue;
    // Reading by record number also meets deleted records, which must not be tested.
    if (codelists::IsDeletedSlot(Bytes(r))) continue;
    const std::string kind = r.CISDRPOH.str();
    const std::pair<std::string, std::string> corners[4] = {{r.CISMASKUOD.str(), r.CISVYKONOD.str()},
                                                            {r.CISMASKUDO.str(), r.CISVYKONOD.str()},
                                                            {r.CISMASKUOD.str(), r.CISVYKONDO.str()},
                                                            {r.CISMASKUDO.str(), r.CISVYKONDO.str()}};
    for (const auto& [group, perf] : corners) {
      // Any matching rule will do, not necessarily the tested one. With groups 10 to 30 and 15 to
      // 20 of one kind, the lookup for group 10 lands on the range ending at 20, fails on its
      // lower limit 15, and the corner is reported.
      if (FindStockPostingRule(kind, group, perf, [](const TStockPostingRule&, int) {})) continue;
      out.push_back("");
      out.push_back(S("  Druh pohybu : ["_kam) + kind + "]");
      out.push_back(S(" Mat. skupina : ["_kam) + group + "]");
      out.push_back(perfPrompt + " [" + perf + "]");
      out.push_back(S(" [!] Větu nelze zaúčtovat ..."_kam));
      out.push_back("");
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  std::string previous, key;
  int32_t number = 0;
  // The second pass has to start at the first index entry, wherever the lookups above left the
  // position.
  recfile::ClearKeyPosition(f, 1);
  while (recfile::NextKeyEntry(f, key, number, 1)) {
    TStockPostingRule r{};
    if (!recfile::ReadRecordAt(f, Bytes(r), number)) continue;
    // The same fields as in the key, but with the lower limits first and zero-padded. Separate
    // ranges rise in both arrangements, while nested ones do not: the index gives 15 to 20 before
    // 10 to 30, so the text falls from 1520 to 1030 and the second rule is reported.
    const std::string text =
        common::ZeroPadNumber(r.CISDRPOH.view(), 2) + common::ZeroPadNumber(r.CISMASKUOD.view(), 2) +
        common::ZeroPadNumber(r.CISMASKUDO.view(), 2) + common::ZeroPadNumber(r.CISVYKONOD.view(), 4) +
        common::ZeroPadNumber(r.CISVYKONDO.view(), 4) + common::ZeroPadNumber(std::to_string(r.PORADI), 2);
    if (!previous.empty() && previous > text) {
      out.push_back("");
      out.push_back(S(" Druh pohybu *** : ["_kam) + r.CISDRPOH.str() + "]");
      out.push_back(S(" Mat. skupina od : ["_kam) + r.CISMASKUOD.str() + "]");
      out.push_back(S(" Mat. skupina do : ["_kam) + r.CISMASKUDO.str() + "]");
      out.push_back(S(" Výkon od        : ["_kam) + r.CISVYKONOD.str() + "]");
      out.push_back(S(" Výkon do        : ["_kam) + r.CISVYKONDO.str() + "]");
      out.push_back(S(" [!] Chyba definice ..."_kam));
      out.push_back("");
    }
    previous = text;
  }
  recfile::ResetEngineStatus();
  return out;
}

int TestStockPostingRules() {
  const std::vector<std::string> lines = StockPostingRuleTestLines();
  int findings = 0;
  for (const std::string& l : lines)
    if (l.find("[!]") != std::string::npos) ++findings;
  if (findings == 0) return 0;
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  // When the open call returns true nothing is written or shown, but the number of findings is
  // still returned.
  if (print::OpenReportOutput(print::EmptyProcedure)) return findings;
  for (const std::string& l : lines) print::WriteReportLine(l);
  print::CloseReportOutput();
  recfile::ViewReportHook(print::ReportOutput().ReportFileName);
  return findings;
}

std::string StockPostingTypeName(uint8_t type) {
  std::string name;
  switch (type) {
    case 1: name = S("Hodnota  "_kam); break;
    case 2: name = S("Množství "_kam); break;
    case 3: name = S("Neúčtuje "_kam); break;
    default: break;
  }
  // The fixed width keeps the columns in place; an unknown type gives only spaces.
  name.resize(30, ' ');
  return name;
}

std::string StockPostingRuleListLine(const TStockPostingRule& r) {
  // The special account value is shown as a six-character label, as wide as the account field, in
  // place of its stored text.
  auto account = [](const TStr<6>& a) { return a.view() == kMaterialGroupAccount ? S("ÚčetMS"_kam) : a.str(); };
  return "  " + r.CISDRPOH.str() + "  " + r.CISMASKUOD.str() + ".." + r.CISMASKUDO.str() + "  " + r.CISVYKONOD.str() +
         ".." + r.CISVYKONDO.str() + "  " + account(r.SUAUMD) + "  " + account(r.SUAUDAL) + "  " +
         StockPostingTypeName(r.TYP).substr(0, 10) + std::to_string(r.PORADI);
}

std::string StockPostingRuleListHeader() {
  return S(" -DP- - MS -  - VÝKON --  - MD -  - DAL-  ÚČTUJE SE V POŘADÍ"_kam);
}

// Reports only the first fault, with field naming the input from 1 to 5 in the order kind, group
// from, group to, performance from, performance to. Message and field are left alone when the rule
// passes. The limits are compared as text, so the rule has to be normalised first.
bool CheckStockPostingRule(const TStockPostingRule& r, std::string& message, int& field) {
  const std::string caption = Fit(codelists::GetDimensionColumn(4, 9), 9);
  if (common::IsBlankOrZero(r.CISDRPOH.view())) {
    message = S("Druh pohybu nesmí být nulový"_kam), field = 1;
  } else if (common::IsBlankOrZero(r.CISMASKUDO.view())) {
    message = S("Materiálová skupina [Do] nesmí být nulová"_kam), field = 3;
  } else if (r.CISMASKUOD.view() > r.CISMASKUDO.view()) {
    message = S("Materiálová [Od] je větší než [Do]"_kam), field = 2;
  } else if (common::IsBlankOrZero(r.CISVYKONDO.view())) {
    message = caption + S(" [Do] nesmí být nula"_kam), field = 5;
  } else if (r.CISVYKONOD.view() > r.CISVYKONDO.view()) {
    message = caption + S(" [Od] je větší než [Do]"_kam), field = 4;
  } else {
    return true;
  }
  return false;
}

void NewStockPostingRule(TStockPostingRule& r) {
  r = TStockPostingRule{};
  r.TYP = 1;
  r.PORADI = 1;
  // The full performance range makes a new rule valid for every performance. Kind and upper group
  // limit stay empty, and CheckStockPostingRule refuses the rule until they are filled in.
  r.CISVYKONOD = "0";
  r.CISVYKONDO = "9999";
  NormalizeStockPostingRule(r);
}

bool StockPostingRuleMatchesFilter(const uint8_t* record) {
  const TStockPostingRule& r = Rec(record);
  return codelists::TextsHaveBrowseText({r.CISDRPOH.view(), r.CISMASKUOD.view(), r.CISMASKUDO.view(),
                                         r.CISVYKONOD.view(), r.CISVYKONDO.view(), r.SUAUMD.view(), r.SUAUDAL.view()});
}

// The writer and the reader address these columns by name, so a renamed column has to change in
// all three functions.
void DefineStockPostingRuleDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISDRPOH", 'N', 2, 0);
  dbf.DbfAddField("CISMASKUDO", 'N', 2, 0);
  dbf.DbfAddField("CISMASKUOD", 'N', 2, 0);
  dbf.DbfAddField("CISVYKONDO", 'N', 4, 0);
  dbf.DbfAddField("CISVYKONOD", 'N', 4, 0);
  dbf.DbfAddField("PORADI", 'N', 3, 0);
  dbf.DbfAddField("TYP", 'N', 1, 0);
  dbf.DbfAddField("SUAUMD", 'C', 6, 0);
  dbf.DbfAddField("SUAUDAL", 'C', 6, 0);
}

void WriteStockPostingRuleToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TStockPostingRule& r = Rec(record);
  dbf.DbfSetFieldText("CISDRPOH", r.CISDRPOH.view());
  dbf.DbfSetFieldText("CISMASKUDO", r.CISMASKUDO.view());
  dbf.DbfSetFieldText("CISMASKUOD", r.CISMASKUOD.view());
  dbf.DbfSetFieldText("CISVYKONDO", r.CISVYKONDO.view());
  dbf.DbfSetFieldText("CISVYKONOD", r.CISVYKONOD.view());
  dbf.DbfSetFieldText("PORADI", common::RightAlignNumber(std::to_string(r.PORADI), 3));
  // The column is one digit wide, so only the last digit is written.
  dbf.DbfSetFieldText("TYP", std::to_string(r.TYP % 10));
  dbf.DbfSetFieldText("SUAUMD", r.SUAUMD.view());
  dbf.DbfSetFieldText("SUAUDAL", r.SUAUDAL.view());
}

namespace {
// A trimmed whole number of the column; a non-number gives 0.
uint8_t DbfByte(exchange::TDbfFile& dbf, std::string_view name) {
  const std::string t = common::TrimText(dbf.DbfGetFieldText(name));
  if (t.empty()) return 0;
  long v = 0;
  for (char c : t) {
    // Only plain digits count: a sign or a decimal point makes the whole value 0.
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    // Checked at each digit, so a long number cannot overflow v, and 300 gives 0 and not the 44
    // that a cut to one byte would leave.
    if (v > 255) return 0;
  }
  return uint8_t(v);
}
}  // namespace

void ReadStockPostingRuleFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TStockPostingRule*>(record);
  r.CISDRPOH = codelists::Cut(dbf.DbfGetFieldText("CISDRPOH"), 2);
  r.CISMASKUDO = codelists::Cut(dbf.DbfGetFieldText("CISMASKUDO"), 2);
  r.CISMASKUOD = codelists::Cut(dbf.DbfGetFieldText("CISMASKUOD"), 2);
  r.CISVYKONDO = codelists::Cut(dbf.DbfGetFieldText("CISVYKONDO"), 4);
  r.CISVYKONOD = codelists::Cut(dbf.DbfGetFieldText("CISVYKONOD"), 4);
  r.PORADI = DbfByte(dbf, "PORADI");
  r.TYP = DbfByte(dbf, "TYP");
  r.SUAUMD = codelists::Cut(dbf.DbfGetFieldText("SUAUMD"), 6);
  r.SUAUDAL = codelists::Cut(dbf.DbfGetFieldText("SUAUDAL"), 6);
  // Comes last because the texts are taken over as the columns give them, while the key and the
  // range tests need the padded form.
  NormalizeStockPostingRule(r);
}

void ExportStockPostingRulesDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, kDbfName, S("klíče"_kam), std::string(16, 'X'), DefineStockPostingRuleDbfFields,
                        WriteStockPostingRuleToDbf);
}

void ImportStockPostingRulesDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, kDbfName, S("klíče"_kam), std::string(16, 'X'), ReadStockPostingRuleFromDbf,
                          DefineStockPostingRuleDbfFields);
}

// An empty answer means the line may be posted. ZakazKontrolyUctovani switches the whole check
// off, and a missing code matters only when the rule's debit or credit side is a profit and loss
// account.
std::string MissingPostingDimension(const TStockPostingRule& rule, std::string_view costCentre,
                                    std::string_view performance) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (ins.ZakazKontrolyUctovani != 0) return {};
  std::string message;
  // A line holds an empty code as "0", normalised as "    0".
  if (ins.PovinyStred != 0 && common::IsBlankOrZero(costCentre)) message = "Chybí středisko."_kam;
  // When both codes are required and missing, this message replaces the one about the cost centre.
  if (ins.PovinyVykon != 0 && common::IsBlankOrZero(performance)) message = "Chybí výkon."_kam;
  // The account kinds are looked up only when a dimension is missing.
  if (message.empty()) return {};
  if (!codelists::IsProfitLossAccount(rule.SUAUMD.view()) && !codelists::IsProfitLossAccount(rule.SUAUDAL.view()))
    return {};
  return message;
}

}  // namespace orb::stock
