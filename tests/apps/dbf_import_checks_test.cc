// The DBF imports of the modules that read their own exports refuse a file
// with a faulty number or date as a whole, before anything of it is stored,
// naming the record and the field: the exchange rates, the price list, the
// VAT return, the annual depreciation, the small-asset movements, the code
// lists (the cost centres, the constant symbols, the workers), the price
// corrections, the order form blocks, the stock's posting tables, the
// saldokonto and the mikrosaldo. Each module's own export of an empty table
// gives the file with its layout; a record is appended to it by the file's
// bytes (dBASE III: the header's record count, header and record lengths and
// 32-byte field descriptors), all blank but the field under test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "assets/core/annual_depreciation.h"
#include "bank/screens/constant_symbols.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "codelists/codelists_fixture.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/exchange_rates.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/core/micro_saldo_dbf_exchange.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/small_lists.h"
#include "receivables/core/saldo_dbf.h"
#include "records/receivables/saldo_files.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "trade/core/order_form_blocks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/vat/vat_return.h"
#include "smallassets/core/small_asset_movement_dbf.h"
#include "smallassets/core/small_asset_movements.h"
#include "vat/core/vat_return_dbf.h"

namespace orb::test {
namespace {

struct TField {
  std::string name;
  char type = 0;
  int width = 0, decimals = 0;
};

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<TField> Fields(const std::string& dbf) {
  std::vector<TField> fields;
  for (size_t at = 32; at + 32 <= dbf.size() && dbf[at] != '\x0d'; at += 32) {
    TField f;
    f.name = std::string(dbf.c_str() + at);
    f.type = dbf[at + 11];
    f.width = uint8_t(dbf[at + 16]);
    f.decimals = uint8_t(dbf[at + 17]);
    fields.push_back(f);
  }
  return fields;
}

// The file with one more record: blanks, and text right-aligned in field.
void AppendRecord(const std::filesystem::path& p, const std::string& field, const std::string& text) {
  std::string dbf = Bytes(p);
  const uint32_t count = GetLE32(reinterpret_cast<const uint8_t*>(dbf.data()) + 4);
  const uint16_t headerLength = GetLE16(reinterpret_cast<const uint8_t*>(dbf.data()) + 8);
  const uint16_t recordLength = GetLE16(reinterpret_cast<const uint8_t*>(dbf.data()) + 10);
  std::string record(recordLength, ' ');
  size_t offset = 1;
  for (const TField& f : Fields(dbf)) {
    if (f.name == field) {
      ASSERT_LE(text.size(), size_t(f.width)) << field;
      record.replace(offset + size_t(f.width) - text.size(), text.size(), text);
    }
    offset += size_t(f.width);
  }
  dbf.resize(size_t(headerLength) + size_t(count) * recordLength);
  dbf += record;
  dbf += '\x1a';
  char n[4];
  PutLE32(n, count + 1);
  dbf.replace(4, 4, n, 4);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << dbf;
}

struct TImporter {
  const char* name;
  std::string dbf;  // the header file the export makes; empty: the one DBF it makes
  std::function<recfile::TRecordFile*()> table;
  std::function<void()> exportIt, importIt, close;
};

// The code lists' fixture: a unit's folder, the exchange reset, every
// question answered yes; the files named by a batch, so that no dialog asks.
class DbfImportChecksTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    batch.Folder = dir.path();
    exchange::DbfExchange().BatchDbfParams = &batch;
  }
  // A table of the module made in the test's folder under its own name.
  recfile::TRecordFile* Make(recfile::PRecordFile& file, std::function<void(recfile::PRecordFile&)> setup) {
    setup(file);
    const std::string& name = file->Name;
    file->Name = dir / name.substr(name.find_last_of("/\\") + 1);
    EXPECT_TRUE(recfile::CreateAndOpenRecordFile(file)) << file->Name;
    return file;
  }
  void Drop(recfile::PRecordFile& file) {
    if (file == nullptr) return;
    recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
  }

  exchange::TBatchDbfParams batch;
  std::vector<std::string> warnings;
  recfile::PRecordFile a = nullptr, b = nullptr;
};

TEST_F(DbfImportChecksTest, EveryImportRefusesAFaultyNumberOrDateWhole) {
  const std::vector<TImporter> importers = {
      {"exchange rates", codelists::ExchangeRateDbfName(0),
       [&] { return Make(a, [](recfile::PRecordFile& f) { codelists::SetupExchangeRateFile(f, 0); }); },
       [&] { codelists::ExportExchangeRateDbf(a); }, [&] { codelists::ImportExchangeRateDbf(a); }, [&] { Drop(a); }},
      {"price list", "CENIK.DBF", [&] { return Make(a, partners::SetupPriceListFile); },
       [&] { partners::ExportPriceListDbf(a); }, [&] { partners::ImportPriceListDbf(a); }, [&] { Drop(a); }},
      {"VAT return", "PRIZ_DPH.DBF", [&] { return Make(vat::VatReturnFiles().Dph2, vat::SetupVatReturnFileDph2); },
       [] { vat::ExportVatReturnsDbf(); }, [] { vat::ImportVatReturnsDbf(); },
       [&] { Drop(vat::VatReturnFiles().Dph2); }},
      {"annual depreciation", "ArchMaj.DBF",
       [] {
         assets::OpenAnnualDepreciation();
         return assets::AnnualDepreciationFile();
       },
       [] { assets::ExportAnnualDepreciationDbf(assets::AnnualDepreciationFile()); },
       [] { assets::ImportAnnualDepreciationDbf(assets::AnnualDepreciationFile()); },
       [] { assets::CloseAnnualDepreciation(); }},
      {"small-asset movements", smallassets::SmallAssetMovementDbfName(),
       [&] { return Make(smallassets::SmallAssetMovements().File, smallassets::SetupSmallAssetMovementFile); },
       [] { smallassets::ExportSmallAssetMovementsDbf(); }, [] { smallassets::ImportSmallAssetMovementsDbf(); },
       [&] { Drop(smallassets::SmallAssetMovements().File); }},
      {"cost centres", "STREDISK.DBF", [&] { return Make(a, codelists::SetupCostCentreFile); },
       [&] { codelists::ExportCostCentreDbf(a); }, [&] { codelists::ImportCostCentreDbf(a); }, [&] { Drop(a); }},
      {"constant symbols", "KSYMB.DBF", [&] { return Make(a, bank::SetupConstantSymbolFile); },
       [&] { bank::ExportConstantSymbolsDbf(a); }, [&] { bank::ImportConstantSymbolsDbf(a); }, [&] { Drop(a); }},
      {"price corrections", "CENIKSML.DBF", [&] { return Make(a, partners::SetupPriceCorrectionFile); },
       [&] { partners::ExportPriceCorrectionsDbf(a); }, [&] { partners::ImportPriceCorrectionsDbf(a); },
       [&] { Drop(a); }},
      {"workers", "PRACOVNI.DBF", [&] { return Make(a, partners::SetupWorkerFile); },
       [&] { partners::ExportWorkerDbf(a); }, [&] { partners::ImportWorkerDbf(a); }, [&] { Drop(a); }},
      {"order form blocks", "CISOBJED.DBF", [&] { return Make(a, trade::SetupOrderFormBlockFile); },
       [&] { trade::ExportOrderFormBlocksDbf(a); }, [&] { trade::ImportOrderFormBlocksDbf(a); }, [&] { Drop(a); }},
      {"stock sales posting", "SK_UCTOP.DBF", [&] { return Make(a, stock::SetupStockSalesPostingFile); },
       [&] { stock::ExportStockSalesPostingDbf(a); }, [&] { stock::ImportStockSalesPostingDbf(a); }, [&] { Drop(a); }},
      {"stock posting rules", "SK_UCTOZ.DBF", [&] { return Make(a, stock::SetupStockPostingRuleFile); },
       [&] { stock::ExportStockPostingRulesDbf(a); }, [&] { stock::ImportStockPostingRulesDbf(a); }, [&] { Drop(a); }},
      {"saldokonto", receivables::kSaldoDbfName.data(),
       [&] { return Make(a, [](recfile::PRecordFile& f) { receivables::SetupSaldoFile(f, "SALDO"); }); },
       [&] { receivables::ExportSaldoDbf(a); }, [&] { receivables::ImportSaldoDbf(a); }, [&] { Drop(a); }},
      {"mikrosaldo", "",
       [&] { return Make(a, [](recfile::PRecordFile& f) { ledger::SetupMicroSaldoFile(f, "MSALDO"); }); },
       [&] { ledger::ExportMicroSaldoDbf(a); }, [&] { ledger::ImportMicroSaldoDbf(a); }, [&] { Drop(a); }},
  };
  for (const TImporter& im : importers) {
    SCOPED_TRACE(im.name);
    recfile::TRecordFile* table = im.table();
    ASSERT_NE(table, nullptr);
    const auto dbfs = [&] {
      std::set<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().extension() == ".DBF") names.insert(e.path().filename().string());
      return names;
    };
    const std::set<std::string> before = dbfs();
    im.exportIt();
    std::string made = im.dbf;
    for (const std::string& n : dbfs())
      if (made.empty() && !before.count(n)) made = n;
    ASSERT_FALSE(made.empty()) << "no DBF made";
    const std::filesystem::path file(dir / made);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string empty = Bytes(file);
    // The widest number field and a date field of the module's layout.
    TField number, date;
    for (const TField& f : Fields(empty)) {
      if (f.type == 'N' && f.width > number.width) number = f;
      if (f.type == 'D' && date.name.empty()) date = f;
    }
    ASSERT_TRUE(number.width >= 2 || !date.name.empty()) << "a number or date field to put the faults in";
    std::vector<std::pair<std::string, std::string>> faults;
    for (const char* n : {"1e308", "nan", "-", "24,5"})
      if (std::string_view(n).size() <= size_t(number.width)) faults.push_back({number.name, n});
    if (number.decimals > 0) faults.push_back({number.name, std::string(size_t(number.width), '9')});  // too wide
    if (number.width >= number.decimals + 3)
      faults.push_back({number.name, "1." + std::string(size_t(number.decimals) + 1, '1')});  // too many decimals
    if (!date.name.empty())
      for (const char* d : {"20240231", "2024AB01", "20241301"}) faults.push_back({date.name, d});
    for (const auto& [field, value] : faults) {
      SCOPED_TRACE(field + " [" + value + "]");
      std::ofstream(file, std::ios::binary | std::ios::trunc) << empty;
      AppendRecord(file, field, value);
      warnings.clear();
      im.importIt();
      EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed);
      const std::string named = Utf8ToKamenicky("záznam 1, pole ") + field + " [" + value + "]";
      EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.find(named) != std::string::npos;
      })) << (warnings.empty() ? std::string("no warning") : KamenickyToUtf8(warnings.back()));
      EXPECT_EQ(recfile::UsedRecordCount(table), 0) << "nothing stored";
    }
    im.close();
  }
}

}  // namespace
}  // namespace orb::test
