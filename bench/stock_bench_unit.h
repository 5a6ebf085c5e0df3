// The unit of the stock benchmarks: a fresh folder of the run's own under
// ORB_BENCH_DIR (default /tmp, FreshBenchFolder), the record engine started, the current period 03-24 and
// stock items numbered in 15 characters filled with zeros on the right.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"

namespace orb::bench {

// The stock item numbers of the benches' units: 15 characters, filled
// with zeros on the right, three decimals of quantity.
inline void SetStockItemNumbers() {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.MaskaSklPol = std::string(15, '9');
  r.DoplnitZPrava = 1;
  r.StockItemFillChar = '0';
  r.PocetMistMnozstvi = 3;
  stock::ApplyStockItemNumberMask(r);
}

// The folder of the unit; empty when the engine could not start.
inline std::string OpenStockBenchUnit(const char* name) {
  const std::string dir = FreshBenchFolder(std::string(name) + "_");
  if (dir.empty()) return {};
  ProgramLogHook.Set([](std::string_view) {});
  WarningHook.Set([](std::string_view t) { std::fprintf(stderr, "warning: %.*s\n", int(t.size()), t.data()); });
  if (recfile::EngineInit(0, 128) < 8) return {};
  recfile::ResetRecordLayer();
  shell::SetProgramDirectoryOverride(dir);
  shell::Naming().UcetniObdobi = "03-24";
  SetStockItemNumbers();
  return dir;
}

}  // namespace orb::bench
