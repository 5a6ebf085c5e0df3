/*
 * Builds the system report as a list of text lines and either hands the lines out or prints them.
 * ReportLines is the one source for both: it marks a heading with a first byte of 1, which
 * SystemInfoLines removes and WriteSystemInfoReport turns into emphasised print. A line added
 * there therefore appears in both.
 */
#include "service/core/system_report.h"

#include "base/kamenicky.h"
#include "common/page_header.h"
#include "print/core/report_output.h"
#include "records/shell/folders.h"

namespace orb::service {

namespace {

std::string Rule() {
  std::string r;
  for (int i = 0; i < 80; ++i) r += std::string("─"_kam);
  return r;
}

std::string Kb(uint64_t kb) { return std::to_string(kb) + " kB"; }

// A limit of 0 stands for none and prints as "neomezeno"; 4096 with the unit " kB" prints as "4096
// kB".
std::string Limit(uint64_t value, std::string_view unit) {
  return value == 0 ? std::string("neomezeno") : std::to_string(value) + std::string(unit);
}

// Lines whose first byte is 1 are headings (written emphasised).
constexpr char kHeading = '\x01';

std::vector<std::string> ReportLines(const platform::TSystemFacts& f, const std::string& machine) {
  std::vector<std::string> l;
  l.push_back(kHeading + std::string("Operační systém"_kam));
  l.push_back(Rule());
  // f.machine comes from the system facts and is left out with its brackets when empty; the
  // parameter machine is a different text and has its own line below.
  std::string system = f.systemName + " " + f.release;
  if (!f.machine.empty()) system += " (" + f.machine + ")";
  l.push_back(std::string("Systém : "_kam) + system);
  l.push_back(std::string("Počítač : "_kam) + machine);
  l.push_back(std::string("Sdílení souborů : zámky oblastí souborů"_kam));
  l.push_back("");
  l.push_back(kHeading + std::string("Paměť"_kam));
  l.push_back(Rule());
  l.push_back(std::string("Celková paměť : "_kam) + Kb(f.totalMemoryKb));
  l.push_back(std::string("Volná paměť   : "_kam) + Kb(f.freeMemoryKb));
  l.push_back("");
  l.push_back(kHeading + std::string("Limity programu"));
  l.push_back(Rule());
  // The two limits are judged separately, so "1024 / neomezeno" is possible.
  l.push_back(std::string("Otevřené soubory : "_kam) + Limit(f.openFilesLimit, "") + " / " +
              Limit(f.openFilesHardLimit, ""));
  l.push_back(std::string("Adresní prostor  : "_kam) + Limit(f.addressSpaceLimitKb, " kB"));
  l.push_back(Rule());
  l.push_back("Konec protokolu ...");
  return l;
}

}  // namespace

std::string SystemInfoReportName() { return shell::GetListFolder() + "SYS_INFO" + shell::GetPeriodListExt(); }

std::vector<std::string> SystemInfoLines(const platform::TSystemFacts& facts, const std::string& machine) {
  std::vector<std::string> lines = ReportLines(facts, machine);
  // The mark is one byte at the front; empty lines are tested first because they have no first
  // byte.
  for (std::string& s : lines)
    if (!s.empty() && s[0] == kHeading) s.erase(0, 1);
  return lines;
}

bool WriteSystemInfoReport(const platform::TSystemFacts& facts, const std::string& machine) {
  // A true result means here that the output did not open, the reverse of this function's own
  // answer.
  if (print::OpenReportOutputFile(SystemInfoReportName(), print::EmptyProcedure)) return false;
  common::PrintPageHeaderNarrow("Informace o systému"_kam, "", "");
  for (const std::string& line : ReportLines(facts, machine)) {
    if (!line.empty() && line[0] == kHeading) print::WriteReportLineEmphasized(line.substr(1));
    else print::WriteReportLine(line);
  }
  print::CloseReportOutput();
  return true;
}

bool WriteSystemInfoReport() {
  return WriteSystemInfoReport(platform::ReadSystemFacts(), platform::GetComputerNameText());
}

}  // namespace orb::service
