// Set-up of the mikrosaldo tests: the linking-file set-up (a working folder
// of its own, the record engine, period 03-24) with a headless screen for
// the progress windows, the mikrosaldo accounts 311 and 321 (set 21) and
// the cash account 211 (set 15); helpers write mikrosaldo entries into the
// open file and read them back in key order.
#pragma once
#include <string>
#include <vector>

#include "ledger/link_fixture.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger::test {

// An entry of the period 03-24 (not normalised).
inline TMicroSaldoRecord MsEntry(std::string_view invoice, std::string_view suau, char type, int32_t date, double md,
                                 double dal, std::string_view document = "1") {
  TMicroSaldoRecord r;
  ClearMicroSaldoRecord(r);
  r.FAKTURA.Assign(invoice);
  r.SuAu.Assign(suau);
  r.TYP = type;
  r.DATUM = date;
  r.MD = md;
  r.DAL = dal;
  r.DOKLAD.Assign(document);
  r.KLIC.Assign(invoice);
  r.OBDOBI.Assign("03-24");
  r.ICO.Assign("12345678");
  return r;
}

class TMicroSaldoTest : public TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
    ResetMicroSaldoState();
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???,321???");
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
  }
  void TearDown() override {
    CloseMicroSaldoFile();
    ResetMicroSaldoState();
    ui::ResetWindows();
    ui::ResetProgressState();
    TLinkTest::TearDown();
  }
  // Opens _MSALDO (made empty when missing) and adds the entries.
  static void AddEntries(std::vector<TMicroSaldoRecord> entries) {
    OpenMicroSaldoFile();
    for (TMicroSaldoRecord& e : entries) {
      NormalizeMicroSaldoRecord(e);
      ASSERT_TRUE(recfile::AddRecordWithKeys(MicroSaldo().File, MicroSaldoBytes(e)));
    }
  }
  // The live entries of the open file in key 1 order.
  static std::vector<TMicroSaldoRecord> Entries() {
    std::vector<TMicroSaldoRecord> out;
    recfile::TRecordFile* f = MicroSaldo().File;
    std::string key;
    int32_t n = 0;
    if (f != nullptr && recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        TMicroSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, MicroSaldoBytes(r), n));
        out.push_back(r);
      }
    recfile::ResetEngineStatus();
    return out;
  }

  ui::testing::THeadlessScreen screen;
};

}  // namespace orb::ledger::test
