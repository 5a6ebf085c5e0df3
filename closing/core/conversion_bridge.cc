/*
 * Carries the closing balances of the previous period into the current one, renumbering accounts
 * by a text file of old and new masks. The masks are loaded, then checked for overlaps, and only a
 * list without errors is applied to the linking file; the saldo part follows through a hook.
 * Without a mask file the data file is simply copied. Loading, checking and converting report
 * through a callback, so the same code serves a plain check of the definition and the real run.
 */
#include "closing/core/conversion_bridge.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "closing/core/period_closing.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/year_end.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/variables_text_io.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"
#include "common/document_services.h"

namespace orb::closing {
namespace {

constexpr size_t kMaskLimit = 50;
constexpr size_t kLineLimit = 255;

std::string Rule(std::string_view c, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += c;
  return s;
}
std::string ThinRule(int n) { return Rule("─"_kam, n); }
std::string DoubleRule(int n) { return Rule("═"_kam, n); }

std::string Right2(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%2d", n);
  return b;
}

// The findings of one mask, each ending in a blank.
std::string MaskFindings(std::string_view mask, bool& error) {
  // Only the first finding of a mask is returned, length before characters. The flag is set but
  // never cleared here, so one faulty mask marks the whole list.
  if (mask.size() != 6) {
    error = true;
    return std::string("[!] Délka účtu není 6 znaků. "_kam);
  }
  for (char c : mask) {
    if ((c < '0' || c > '9') && c != '?') {
      error = true;
      return std::string("[!] Znak mimo rozsah [0..9,?] "_kam);
    }
  }
  return {};
}

// Each position equal, or "?" in the mask.
bool MaskMatches(std::string_view mask, std::string_view account) {
  // Equal length is required first, which also keeps the index below within both texts.
  if (mask.size() != account.size()) return false;
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != account[i]) return false;
  return true;
}

// Splits a pair line into the old mask (up to the first blank, upper-cased)
// and the new mask (what is left after blanks and "=", as written).
void ParsePair(std::string_view line, std::string& oldMask, std::string& newMask) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const size_t start = i;
  while (i < line.size() && line[i] != ' ') ++i;
  oldMask = common::KamUpCaseText(line.substr(start, i - start)).substr(0, kMaskLimit);
  while (i < line.size() && (line[i] == ' ' || line[i] == '=')) ++i;
  newMask = std::string(line.substr(i)).substr(0, kMaskLimit);
}

void ReportWrite(std::string_view line) { print::WriteReportLine(line); }

std::string Amount(double x) { return common::FormatNumberPicture("###.###.###,##", x); }

void WriteTotals(double t1, double t2) {
  print::WriteReportLine("   " + DoubleRule(62));
  print::WriteReportLine(std::string(21, ' ') + Amount(t1) + "  " + Amount(t2) + " ");
  print::WriteReportLine("");
}

void WriteSectionHead(std::string_view title, std::string_view columns) {
  print::WriteReportLineEmphasized(title);
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(columns);
  print::WriteReportLine("   " + ThinRule(62));
}

// The balance-sheet closing records of period 13 into period 14's file,
// each account converted by the bridge.
void CarryClosingRecords(const TConversionBridge& list) {
  progress::Open("Převodový můstek"_kam);
  progress::SetLine3(common::PeriodSettings.ucetniObdobi);
  WriteSectionHead("[Převody účtů hlavní knihy]"_kam, "    STARÝ      NOVÝ              MD             DAL"_kam);
  recfile::PRecordFile source = nullptr, target = nullptr;
  {
    // File names follow the previous period only inside this block. The target is opened after it
    // and so belongs to the current period.
    shell::TPeriodScope previous(common::PreviousPeriodWithClosing(common::PeriodSettings.ucetniObdobi));
    const std::string name = ledger::LinkFilePath(ledger::lfClosingBalance);
    // Without a previous file the source stays null: the target is still created, but no record is
    // carried and the totals are zero.
    if (!name.empty() && shell::FileExists(name + ".DAT")) ledger::OpenLinkFile(source, ledger::lfClosingBalance);
  }
  ledger::CreateAndOpenLinkFile(target, ledger::lfClosingBalance);
  double t1 = 0, t2 = 0;
  if (source != nullptr && target != nullptr) {
    ledger::TLinkRecord r;
    ForEachLiveRecord(source, ledger::LinkBytes(r), [&](int32_t) {
      std::string account(ledger::FieldView(r.SUAU_R));
      ConvertAccountByBridge(list, account, r.DAL.ToDouble(), r.MD.ToDouble(), t1, t2, "", ReportWrite);
      // Only the account changes. Records that no mask matches are written too, with the account
      // they had.
      ledger::SetLinkRecordField(r, 1, account);
      if (!recfile::AddRecordWithKeys(target, ledger::LinkBytes(r))) {
        // A record that cannot be added marks the run as faulty, but the callback answers as it
        // does for a stored one. The caller learns of it only through ProcessingErrors.
        recfile::ResetEngineStatus();
        ledger::WriteProcessingStopped("převod spojovacího souboru [můstek] ... "_kam);
        ProcessingRun().ProcessingErrors = true;
      }
      return true;
    });
  }
  WriteTotals(t1, t2);
  ledger::CloseLinkFile(source);
  ledger::CloseLinkFile(target);
  progress::Close();
}

}  // namespace

THook<bool(const TConversionBridge&, double&, double&)> CarrySaldoThroughBridgeHook(
    [](const TConversionBridge&, double&, double&) {
      WriteProgramLogLine(
          std::string("Převodový můstek saldokonta - neprovedeno: tato část programu zatím není k "
                      "dispozici"_kam));
      print::WriteReportLine(" - saldokonto nepřevedeno: tato část programu zatím není k dispozici"_kam);
      return true;
    },
    TStandIn{"CarrySaldoThroughBridgeHook", "receivables"});

std::string ConversionBridgeFileName() { return shell::GetPreviousFormName(); }

// The result tells whether the file exists, error whether its content can be used. A missing file
// gives false without an error; an unreadable one gives true with error set and an empty list, so
// callers must look at both.
bool LoadConversionBridge(TConversionBridge& list, const TBridgeProtocol& protocol, bool& error) {
  error = false;
  list.clear();
  const std::string name = ConversionBridgeFileName();
  if (!shell::FileExists(name)) {
    protocol(std::string("[!] Soubor nenalezen : "_kam) + name);
    return false;
  }
  std::vector<std::string> lines;
  if (const int e = print::ReadTextFileLines(name, lines); e != 0) {
    common::SmallDialogSources().reportFileError("Převodový můstek"_kam, name, e);
    protocol(std::string("[!] Chyba při čtení  : "_kam) + name);
    error = true;
    protocol(ThinRule(80));
    return true;
  }
  for (std::string& line : lines)
    if (line.size() > kLineLimit) line.resize(kLineLimit);
  if (!lines.empty()) {
    protocol(ThinRule(80));
    protocol(std::string("Načtení souboru : "_kam) + name);
    protocol(std::string("Výpis definice  : "_kam) + lines[0]);
    protocol(ThinRule(80));
  }
  uint16_t n = 0;
  // The first line is the title shown in the protocol and is never read as a pair, even if it
  // contains "=".
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    const size_t comment = line.find(';');
    // The comment is cut off before "=" is looked for, so a pair behind a semicolon is ignored.
    if (comment != std::string::npos) line.resize(comment);
    if (line.empty() || line.find('=') == std::string::npos) continue;
    TBridgeEntry entry;
    ParsePair(line, entry.Old, entry.New);
    // Numbers count the accepted pairs, not the lines of the file; the overlap messages refer to
    // these numbers.
    entry.Line = ++n;
    std::string out = Right2(n) + ". " + entry.Old + " => " + entry.New;
    out += MaskFindings(entry.Old, error);
    out += MaskFindings(entry.New, error);
    protocol(out);
    // Cut only after the listing and the length test, so the protocol shows the mask as read.
    // "2211001" is reported as faulty and stored as "221100".
    entry.Old.resize(std::min<size_t>(entry.Old.size(), 6));
    entry.New.resize(std::min<size_t>(entry.New.size(), 6));
    list.push_back(std::move(entry));
  }
  protocol(ThinRule(80));
  return true;
}

void CheckConversionBridge(const TConversionBridge& list, const TBridgeProtocol& protocol, bool& error) {
  for (const TBridgeEntry& e : list) {
    std::vector<std::string> probes;
    if (e.Old.find('?') != std::string::npos) {
      std::string low = e.Old, high = e.Old;
      for (size_t i = 0; i < e.Old.size(); ++i) {
        if (e.Old[i] != '?') continue;
        low[i] = '0';
        high[i] = '9';
      }
      probes = {low, high};
    } else {
      probes = {e.Old};
    }
    for (const std::string& probe : probes) {
      for (const TBridgeEntry& f : list) {
        // An entry is told from itself by its number, so the same old mask given twice is still
        // reported.
        if (f.Line == e.Line || !MaskMatches(f.Old, probe)) continue;
        protocol(std::string("*Chyba na řádku : ["_kam) + Right2(e.Line) + "/" + Right2(f.Line) + "] " +
                 std::string(" ... průnik množin [!]"_kam));
        error = true;
      }
    }
  }
  // The flag may already be set from loading, so the rule is also drawn when no overlap was found.
  if (error) protocol(ThinRule(80));
}

void ConvertAccountByBridge(const TConversionBridge& list, std::string& account, double amount1, double amount2,
                            double& total1, double& total2, std::string_view note, const TBridgeProtocol& protocol) {
  const TBridgeEntry* hit = nullptr;
  // The first matching entry wins, so file order would decide between overlapping masks.
  for (const TBridgeEntry& e : list) {
    if (MaskMatches(e.Old, account)) {
      hit = &e;
      break;
    }
  }
  // An account without a match stays unchanged, is not listed and adds nothing to the totals.
  if (hit == nullptr) return;
  const std::string before = account;
  for (size_t i = 0; i < account.size() && i < hit->New.size(); ++i)
    if (hit->New[i] != '?') account[i] = hit->New[i];
  total1 += amount1;
  total2 += amount2;
  common::RoundToHundredthsIfOn(total1);
  common::RoundToHundredthsIfOn(total2);
  protocol("   " + before + " => " + account + "  " + Amount(amount1) + "  " + Amount(amount2) + " " +
           std::string(note.substr(0, 10)));
}

// Swapping with an empty list also releases the memory, which clear() need not do.
void FreeConversionBridge(TConversionBridge& list) { TConversionBridge().swap(list); }

// Checks the definition only: no account is converted, and the error flag is local, so the outcome
// shows just in the protocol.
void RunConversionBridge(const TBridgeProtocol& protocol) {
  TConversionBridge list;
  bool error = false;
  if (LoadConversionBridge(list, protocol, error)) CheckConversionBridge(list, protocol, error);
  FreeConversionBridge(list);
}

bool CarryOverThroughBridge() {
  const std::string name = ConversionBridgeFileName();
  if (!shell::FileExists(name)) {
    // The target name is taken before the scope switches to the previous period, the source name
    // inside it.
    std::string source, target = ledger::LinkFilePath(ledger::lfClosingBalance);
    {
      shell::TPeriodScope previous(common::PreviousPeriodWithClosing(common::PeriodSettings.ucetniObdobi));
      source = ledger::LinkFilePath(ledger::lfClosingBalance);
    }
    return !source.empty() && !target.empty() && platform::CopyFile(source + ".DAT", target + ".DAT", false) == 0;
  }
  const uint32_t start = RunClockSeconds();
  TConversionBridge list;
  bool& errors = ProcessingRun().ProcessingErrors;
  bool ok = LoadConversionBridge(list, ReportWrite, errors);
  if (ok) {
    CheckConversionBridge(list, ReportWrite, errors);
    // Any finding stops the step before the first record is converted, so a faulty list never
    // produces a partly renumbered file.
    if (errors) {
      ledger::WriteProcessingStopped("chyba při zpracování převodového můstku ... "_kam);
      ok = false;
    }
  }
  if (ok) {
    CarryClosingRecords(list);
    progress::Open("Převodový můstek(saldo)"_kam);
    progress::SetLine3(common::PeriodSettings.ucetniObdobi);
    WriteSectionHead("[Převody účtů saldokonta]"_kam,
                     "    STARÝ      NOVÝ              MD             DAL    FAKTURA"_kam);
    double t1 = 0, t2 = 0;
    // The hook's answer becomes the result of the whole step, replacing the one from loading and
    // checking.
    ok = CarrySaldoThroughBridgeHook(list, t1, t2);
    progress::Close();
    WriteTotals(t1, t2);
  }
  // Reached on success and on failure alike, as is the step time below.
  FreeConversionBridge(list);
  ShowRunStepTime("Převodový můstek"_kam, start);
  return ok;
}

}  // namespace orb::closing
