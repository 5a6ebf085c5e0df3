// orb_demo: prepares the demo accounting unit of "make run" in a folder.
//   orb_demo [--books] <folder> [station]
//   orb_demo --chart <folder>
// The folder gets what a fresh installation writes into a new unit (the
// user record, the global register and the default print forms); a folder that
// already holds a unit is left as it is. The program's help file ORB.HLP
// is written beside the unit when it is missing. A station number 1..50 gives that
// station its user record as well. A new unit also gets the saldokonto
// opening state of its first period (the current month, which the first
// start takes as the period), as the closing of the empty month before it
// leaves it, so that the first monthly processing runs. With --books a new
// unit also gets the books a user posts in at once, and the station its
// installation record with the unit a VAT payer (apps/demo_books.h): make run
// asks for them. With --lists after --books a new unit's lists also hold
// records, as a unit in use does (stock, fixed and small assets, customers,
// invoices, documents): make run asks for them too. --chart writes only the
// chart of accounts and its synthetic accounts into the folder, in the files
// without a year (UCET, UCETX), which the installation archives of a first
// installation carry into a new unit (setup/make_dist.sh).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "apps/demo_books.h"
#include "apps/program_help.h"
#include "base/kamenicky.h"
#include "codelists/core/global_register.h"
#include "receivables/core/saldo_initial_state.h"
#include "recfile/engine_status.h"
#include "shell/startup/demo_unit.h"
#include "records/shell/folders.h"

namespace {

bool MakeFirstPeriodOpeningState() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char period[32];
  std::snprintf(period, sizeof period, "%02d-%02d", local.tm_mon + 1, local.tm_year % 100);
  orb::shell::Naming().UcetniObdobi = period;
  if (orb::recfile::EngineInit(0, 16) < 8) return false;
  const bool made = orb::receivables::CreateEmptySaldoInitialState();
  orb::recfile::EngineDone();
  return made;
}

// The chart and the synthetic accounts of a first installation: no global
// register is read, so the files carry no year.
int WriteInstallationChart(const char* folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || chdir(folder) != 0) {
    std::fprintf(stderr, "orb_demo: %s cannot be used\n", folder);
    return 1;
  }
  if (orb::recfile::EngineInit(0, 16) < 8) {
    std::fprintf(stderr, "orb_demo: the record-file engine did not start\n");
    return 1;
  }
  orb::apps::WriteDemoChartOfAccounts();
  orb::apps::WriteDemoSyntheticAccounts();
  orb::recfile::EngineDone();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orb;
  if (argc == 3 && std::strcmp(argv[1], "--chart") == 0) return WriteInstallationChart(argv[2]);
  bool books = false, lists = false;
  if (argc >= 2 && std::strcmp(argv[1], "--books") == 0) {
    books = true;
    --argc;
    ++argv;
    if (argc >= 2 && std::strcmp(argv[1], "--lists") == 0) {
      lists = true;
      --argc;
      ++argv;
    }
  }
  int station = 0;
  if (argc == 3) {
    char* end = nullptr;
    station = int(std::strtol(argv[2], &end, 10));
    if (!*argv[2] || *end || station < 1 || station > 50) station = -1;
  }
  if (argc < 2 || argc > 3 || station < 0) {
    std::fprintf(stderr, "usage: orb_demo [--books [--lists]] <folder> [station 1..50] | --chart <folder>\n");
    return 2;
  }
  // The opening state and the books go only into a unit made now; a
  // station joining later gets its installation record.
  const bool newUnit = !std::filesystem::exists(std::filesystem::path(argv[1]) / "ORB.$NS");
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(argv[1], ec).string();
  std::string why;
  if (!orb::shell::PrepareDemoUnit(argv[1], "Ukázková účetní jednotka"_kam, &why, station)) {
    std::fprintf(stderr, "orb_demo: %s\n", why.c_str());
    return 1;
  }
  // The program's help file, as an installation ships it beside the unit.
  if (!apps::WriteProgramHelpFile(folder)) {
    std::fprintf(stderr, "orb_demo: the help file ORB.HLP could not be written\n");
    return 1;
  }
  if (!codelists::PrepareInstalledRegister()) {
    std::fprintf(stderr, "orb_demo: the global register could not be written\n");
    return 1;
  }
  if (newUnit && !MakeFirstPeriodOpeningState()) {
    std::fprintf(stderr, "orb_demo: the saldokonto opening state could not be made\n");
    return 1;
  }
  if (books && !apps::WriteDemoBooks(station, newUnit, &why, lists && newUnit)) {
    std::fprintf(stderr, "orb_demo: %s\n", why.c_str());
    return 1;
  }
  if (lists && newUnit && !apps::WriteDemoListsInProgram(folder, station)) {
    std::fprintf(stderr, "orb_demo: the program did not start in the unit to write its lists\n");
    return 1;
  }
  return 0;
}
