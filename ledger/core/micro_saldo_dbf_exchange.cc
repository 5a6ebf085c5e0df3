#include "ledger/core/micro_saldo_dbf_exchange.h"

#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/core/micro_saldo_dbf.h"

namespace orb::ledger {

namespace {

void FillRecord(exchange::TDbfFile& dbf, const uint8_t* image) {
  TMicroSaldoRecord r;
  std::memcpy(&r, image, sizeof r);
  WriteMicroSaldoToDbf(dbf, r);
}

void ReadRecord(exchange::TDbfFile& dbf, uint8_t* image) {
  TMicroSaldoRecord r;
  std::memcpy(&r, image, sizeof r);
  ReadMicroSaldoFromDbf(dbf, r);
  std::memcpy(image, &r, sizeof r);
}

void RangeText(const uint8_t* image, std::string& text) { text = AsMicroSaldoRecord(image).SuAu.str(); }

}  // namespace

void ExportMicroSaldoDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 1, 1, kMicroSaldoDbfName, std::string("účtu"_kam), "000000", DefineMicroSaldoDbfFields,
                          FillRecord, RangeText);
}

void ImportMicroSaldoDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(file, 1, kMicroSaldoDbfName, std::string("účtu"_kam), "000000", ReadRecord, RangeText,
                            nullptr);
}

}  // namespace orb::ledger
