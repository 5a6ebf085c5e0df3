/*
 * Moves saldokonto records between the open record file and SALDO.DBF through the exchange engine,
 * which calls the adapters here with raw record images. They copy the image into a typed record
 * and leave the field mapping to the core functions.
 */
#include "receivables/screens/saldo_dbf_screen.h"

#include <cstring>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"

namespace orb::receivables {

namespace {

void FillRecord(exchange::TDbfFile& dbf, const uint8_t* image) {
  TSaldoRecord r;
  std::memcpy(&r, image, sizeof r);
  WriteSaldoToDbf(dbf, r);
}

void ReadRecord(exchange::TDbfFile& dbf, uint8_t* image) {
  TSaldoRecord r;
  // Loading the image first keeps the old value of whatever ReadSaldoFromDbf does not set.
  std::memcpy(&r, image, sizeof r);
  ReadSaldoFromDbf(dbf, r);
  std::memcpy(image, &r, sizeof r);
}

void RangeText(const uint8_t* image, std::string& text) { text = SaldoRangeText(AsSaldoRecord(image)); }

}  // namespace

void ExportSaldoDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 1, 1, kSaldoDbfName, std::string("účtu"_kam), "000000", DefineSaldoDbfFields,
                          FillRecord, RangeText);
}

void ImportSaldoDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(file, 1, kSaldoDbfName, std::string("účtu"_kam), "000000", ReadRecord, RangeText, nullptr);
}

}  // namespace orb::receivables
