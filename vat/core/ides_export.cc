/*
 * Adds up a period's goods movements by key and writes each group twice, as a CSV line and as a
 * protocol line. ExportIdes opens the protocol, then takes receipts and dispatches in turn;
 * ExportDirection reads the movement file in key order and hands each finished group to
 * WriteGroup. The run's state sits in one TExportRun on the stack, which the page header callback
 * reaches through gRun. The CSV text is gathered in memory and goes to disk in one step after both
 * directions, so a cancelled run has no half-written file to undo.
 */
#include "vat/core/ides_export.h"

#include <algorithm>
#include <cmath>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "vat/core/intrastat_settings.h"

namespace orb::vat {

namespace {

constexpr int kFileHalt = 501;
// The part of a protocol line that Lay fills. Eight more characters go in front of it, so column 1
// here is column 9 on the page.
constexpr size_t kLineWidth = 132;

// The record engine reads into raw bytes, so T has to be a plain record laid out exactly as in the
// file.
template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\";"; }
std::string Whole(double x, int width) { return common::RealToDecimalText(x, width, 0); }
std::string Plain(double x, int width) { return common::TrimText(Whole(x, width)) + ";"; }

// Lays text onto the line at a 1-based column.
void Lay(std::string& line, size_t column, std::string_view text) {
  // The column must be at least 1, as 0 would wrap to a huge offset. Text overwrites what is
  // there, and text past the end lengthens the line: 11 characters at column 29 fill columns 29 to
  // 39.
  const size_t at = column - 1;
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

// Decides when an additional code counts as none: the CSV then gets an empty field and the
// protocol " 0".
bool ZeroAdditional(std::string_view code) { return code == "00" || common::IsBlankOrZero(code); }

// A small mass must not vanish from the declaration: 0.3 would round to 0 and becomes 1 instead,
// while 2.6 becomes 3.
void RoundMass(TReal48& x) {
  double v = x;
  if (common::IsZeroAmount(v)) return;
  if (std::fabs(v) < 1) v = 1;
  else common::RoundToUnits(v);
  x = v;
}

// One run covers both directions, so csv and lineNumber carry on from receipts to dispatches:
// after 5 receipt lines the first dispatch line is number 6. The services are held by reference
// and must outlive the run.
struct TExportRun {
  explicit TExportRun(const TIdesServices& s) : services(s) {}
  const TIdesServices& services;
  std::string period, vatNumber, csv;
  uint8_t direction = idNone;
  int32_t lineNumber = 0;
  bool cancelled = false;

  // Rounds the group in place before anything uses it, so that CSV, protocol and totals agree. Two
  // groups of 10.6 kg are written as 11 and 11 and total 22, not 21.
  void WriteGroup(TIntrastatMovement& group, TIntrastatMovement& totals) {
    ++lineNumber;
    RoundIntrastatMovement(group);
    csv += IdesCsvLine(group, direction, period, vatNumber);
    print::WriteReportLine(
        IdesProtocolLine(group, direction, lineNumber, services.goodsCodeText(group.KODZBOZI.view())));
    AddIntrastatMovementTotals(group, totals);
  }

  // Relies on key 1 order: records of one key must follow each other, or a key would give several
  // lines. The totals passed in should start at zero, since groups are only added to them.
  void ExportDirection(recfile::TRecordFile* file, TIntrastatMovement& totals) {
    if (!recfile::ClearKeyPosition(file, 1)) {
      recfile::ResetEngineStatus();
      return;
    }
    progress::Open("Export pro IDES");
    // A negative count would turn into a huge unsigned total, so it is held at 0.
    const uint32_t total = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(file)));
    uint32_t counter = 0;
    TIntrastatMovement record{}, group{};
    std::string key, groupKey;
    // Tells "no group yet" apart from a group whose key happens to be empty.
    bool held = false;
    int32_t number = 0;
    while (recfile::ReadNextByKey(file, Bytes(record), 1, number, key)) {
      progress::Step(counter, total);
      if (progress::AskInterruptOnKey()) {
        // The group collected so far is still written to the protocol below, but the flag makes
        // ExportIdes drop the whole CSV.
        cancelled = true;
        break;
      }
      // A change of key closes the group. With keys A, A, B the second A is added to the first, B
      // writes line A and starts its own group, and the write after the loop puts out B. Texts
      // come from the group's first record; only the three amounts are summed.
      if (!held || key != groupKey) {
        if (held) WriteGroup(group, totals);
        groupKey = key;
        group = record;
        held = true;
      } else {
        AddIntrastatMovementTotals(record, group);
      }
    }
    recfile::ResetEngineStatus();
    if (held) WriteGroup(group, totals);
    progress::Close();
    print::WriteReportLineEmphasized(IdesTotalsLine(direction == idReceipts ? "PŘIJETÍ"_kam : "ODESLÁNÍ"_kam, totals));
  }
};

// The page header callback takes no arguments, so it finds the run here. The pointer refers to a
// local of ExportIdes and has to be cleared before that function returns.
TExportRun* gRun = nullptr;

void ExportPageHeader() {
  if (gRun == nullptr) return;
  const bool receipts = gRun->direction != idDispatches;
  common::PrintPageHeaderWide(
      std::string("IntraStat - export pro IDES - "_kam) + std::string(receipts ? "přijetí"_kam : "odeslání"_kam),
      std::string("za období ["_kam) + gRun->period + "]", "Protokol o průběhu zpracování"_kam);
  print::WriteReportLineEmphasized(
      "     ID       01        02      03           04           05          06    07       08      09   10        11");
  std::string second(
      "  ČÍSLO      KÓD      STÁT    STÁT  FAKTUROVANÁ      VLASTNÍ    MNOŽSTVÍ TRANS   DODACÍ    DRUH STAT  ZVLÁŠTNÍ"_kam);
  std::string third(
      "   VĚTY    ZBOŽÍ  ODESLÁNÍ  PŮVODU      HODNOTA     HMOTNOST   DOPLŇKOVÉ  AKCE PODMÍNKY DOPRAVY ZNAK     POHYB POPIS"_kam);
  if (!receipts) {
    // Dispatches show the state of destination and the region where receipts show the states of
    // dispatch and origin, so the two captions are overlaid. These columns count from the page
    // edge, eight more than those in IdesProtocolLine.
    Lay(second, 31, "KRAJ");
    Lay(third, 19, "  URCENÍ"_kam);
  }
  print::WriteReportLineEmphasized(second);
  print::WriteReportLineEmphasized(third);
}

}  // namespace

void RoundIntrastatMovement(TIntrastatMovement& m) {
  common::RoundReal(m.FAKTHODN, true, 2, common::rmUp);
  RoundMass(m.HMOTNOST);
  RoundMass(m.MNOZDMJ);
}

// Adds the amounts alone and leaves codes and texts of the target as they are, so it serves both
// for records into a group and for groups into totals.
void AddIntrastatMovementTotals(const TIntrastatMovement& from, TIntrastatMovement& to) {
  to.FAKTHODN = double(to.FAKTHODN) + double(from.FAKTHODN);
  to.HMOTNOST = double(to.HMOTNOST) + double(from.HMOTNOST);
  to.MNOZDMJ = double(to.MNOZDMJ) + double(from.MNOZDMJ);
}

std::string VatNumberWithoutPrefix(std::string_view vat) {
  auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string_view rest = vat;
  // "CZ12345678" gives "12345678". The min keeps substr within bounds when the text is a single
  // letter.
  if ((rest.size() > 0 && capital(rest[0])) || (rest.size() > 1 && capital(rest[1])))
    rest = rest.substr(std::min<size_t>(2, rest.size()));
  return Cut(common::TrimText(rest), 10);
}

std::string IdesCsvLine(const TIntrastatMovement& g, uint8_t direction, std::string_view period,
                        std::string_view firmVatNumber) {
  const bool receipts = direction == idReceipts;
  const std::string p(period);
  // Period "03-24" gives "03" and "2024". The length test keeps substr from throwing on a period
  // too short to hold a year.
  std::string line = Quoted(p.substr(0, 2)) + Quoted("20" + (p.size() >= 5 ? p.substr(3, 2) : std::string())) +
                     Quoted(firmVatNumber) + Quoted(receipts ? "1" : "2");
  // The two state fields change places with the direction: on dispatches STATPUVURC holds the
  // destination and comes first.
  line += Quoted(receipts ? g.STATODESL.view() : g.STATPUVURC.view());
  line += Quoted(g.KRAJ.view());
  line += Quoted(receipts ? g.STATPUVURC.view() : g.STATODESL.view());
  line += Quoted(g.TRANSAKCE.view()) + Quoted(g.DRUHDOPR.view()) + Quoted(g.DODPODM.view()) +
          Quoted(g.ZVLPOHYB.view()) + Quoted(g.KODZBOZI.view());
  line += Quoted(ZeroAdditional(g.STATZNAK.view()) ? std::string_view() : g.STATZNAK.view());
  line += Quoted(common::TrimText(common::ConvertCodePage(g.POPIS.view(), 6)));
  line += Plain(g.HMOTNOST, 9) + Plain(g.MNOZDMJ, 9) + Plain(g.FAKTHODN, 14) + "0;" + Quoted("") + Quoted("");
  return line + "\r\n";
}

std::string IdesProtocolLine(const TIntrastatMovement& g, uint8_t direction, int32_t lineNumber,
                             std::string_view goodsCodeText) {
  const bool receipts = direction == idReceipts;
  std::string line(kLineWidth, ' ');
  Lay(line, 1, g.KODZBOZI.view());
  Lay(line, 17, receipts ? g.STATODESL.view() : g.STATPUVURC.view());
  Lay(line, 25, receipts ? g.STATPUVURC.view() : g.KRAJ.view());
  Lay(line, 29, Whole(g.FAKTHODN, 11));
  Lay(line, 42, Whole(g.HMOTNOST, 11));
  Lay(line, 54, Whole(g.MNOZDMJ, 11));
  Lay(line, 69, g.TRANSAKCE.view());
  Lay(line, 77, g.DODPODM.view());
  Lay(line, 87, g.DRUHDOPR.view());
  Lay(line, 91, ZeroAdditional(g.STATZNAK.view()) ? std::string_view(" 0") : g.STATZNAK.view());
  Lay(line, 101, g.ZVLPOHYB.view());
  Lay(line, 104, Cut(goodsCodeText, 21));
  // Seven characters and a blank go in front, the same width as the "======= " of the totals line,
  // which keeps the sums under their columns.
  std::string number = std::to_string(lineNumber);
  if (number.size() < 7) number.insert(0, 7 - number.size(), ' ');
  return number + " " + line;
}

std::string IdesTotalsLine(std::string_view caption, const TIntrastatMovement& t) {
  std::string text = std::string("CELKEM ZA ") + std::string(caption) + " ";
  // Dots run to column 35, and the value laid at column 29 then covers the last of them, so they
  // lead up to the sum.
  if (text.size() < 35) text.resize(35, '.');
  if (text.size() < kLineWidth) text.resize(kLineWidth, ' ');
  Lay(text, 29, Whole(t.FAKTHODN, 11));
  Lay(text, 42, Whole(t.HMOTNOST, 11));
  Lay(text, 54, Whole(t.MNOZDMJ, 11));
  return "======= " + text;
}

std::string IdesFolder() { return shell::ExpandPath("\\!_IDES") + "\\"; }
std::string IdesFileName() { return IdesFolder() + "INTRAS.CSV"; }
std::string IdesProtocolName() {
  return shell::GetIntrastatYearFolder() + "LST\\I_EX" + shell::GetPeriodFileSuffix() + ".LST";
}

TIdesOutcome ExportIdes(const TIdesServices& services) {
  const TIntrastatSwitches sw = IntrastatSwitches();
  TIdesOutcome outcome;
  outcome.csvFile = IdesFileName();
  outcome.protocol = IdesProtocolName();
  if (!shell::CreateDirectoryPath(IdesFolder())) return outcome;
  if (!shell::CreateDirectoryPath(shell::GetIntrastatYearFolder() + "LST")) return outcome;
  TExportRun run(services);
  run.period = shell::Naming().UcetniObdobi;
  run.vatNumber = VatNumberWithoutPrefix(shell::UserRecord().Dic.view());
  run.direction = sw.keepReceipts ? idReceipts : idDispatches;
  print::ReportOutput().ReportFileName = outcome.protocol;
  // Set before the output is opened, because the header callback is handed over in that call.
  gRun = &run;
  // A true result means that the protocol could not be opened; the outcome keeps its initial
  // irStopped.
  if (print::OpenReportOutput(ExportPageHeader)) {
    // No protocol, no declaration: the file of an earlier export would be
    // taken for this one's.
    gRun = nullptr;
    platform::DeleteFile(outcome.csvFile);
    return outcome;
  }
  print::WriteReportLineRaw("* Intrastat " + common::PeriodToYearMonth(run.period) + " export IDES " +
                            common::DateToText("dd.mm.rrrr", common::WorkingDate()) + " " +
                            common::CurrentTimeText("hh:mm:ss"));
  print::WriteReportLineRaw(std::string("* Výstupní soubor : "_kam) + outcome.csvFile);
  TIntrastatMovement all{};
  const uint8_t savedDirection = IntrastatSwitches().currentDirection;
  auto direction = [&](uint8_t d, bool newPage) {
    run.direction = d;
    // Must precede setupMovementFile, which picks the file by the current direction. The caller's
    // value is put back after both directions.
    IntrastatSwitches().currentDirection = d;
    recfile::PRecordFile file = nullptr;
    services.setupMovementFile(file);
    if (!recfile::OpenRecordFile(file)) {
      recfile::DisposeRecordFile(file);
      Halt(kFileHalt);
    }
    if (newPage) print::NewPage();
    ExportPageHeader();
    if (recfile::UsedRecordCount(file) > 0) {
      TIntrastatMovement totals{};
      run.ExportDirection(file, totals);
      AddIntrastatMovementTotals(totals, all);
    } else {
      print::WriteReportLine("Žádná data pro EXPORT [!] ..."_kam);
    }
    recfile::ResetEngineStatus();
    recfile::CloseRecordFile(file);
    recfile::ResetEngineStatus();
    recfile::DisposeRecordFile(file);
  };
  if (sw.keepReceipts) direction(idReceipts, false);
  // Dispatches start a new page only when receipts were printed before them.
  if (sw.keepDispatches) direction(idDispatches, sw.keepReceipts);
  print::WriteReportLineEmphasized(IdesTotalsLine("VÝPIS"_kam, all));
  print::CloseReportOutput();
  gRun = nullptr;
  IntrastatSwitches().currentDirection = savedDirection;
  outcome.lines = run.lineNumber;
  // A declaration is either whole or not there at all: a cancelled run or
  // a failed write leaves no INTRAS.CSV, so none is filed half-made.
  if (run.cancelled) {
    platform::DeleteFile(outcome.csvFile);
    outcome.result = irCancelled;
    return outcome;
  }
  // With no movements at all the text is empty, and the result is still irDone with 0 lines.
  const platform::TDosError e = platform::ReplaceFileContents(outcome.csvFile, run.csv);
  if (e != 0) {
    exchange::ReportFileError("Export dat pro IDES", outcome.csvFile, e);
    platform::DeleteFile(outcome.csvFile);
    outcome.result = irWriteFailed;
    return outcome;
  }
  outcome.result = irDone;
  return outcome;
}

}  // namespace orb::vat
