/*
 * Gives the exchange engine the mikrosaldo's column definition, its record converters and its
 * range callback; the file name, the label and "000000" are the same in both calls.
 */
#include "ledger/core/micro_saldo_dbf_exchange.h"

#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/core/micro_saldo_dbf.h"

namespace orb::ledger {

namespace {

// Replaces the whole of text with the entry's account; export and import share it, so both range
// by the same field.
void RangeText(const uint8_t* image, std::string& text) { text = AsMicroSaldoRecord(image).SuAu.str(); }

}  // namespace

void ExportMicroSaldoDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 1, 1, kMicroSaldoDbfName, std::string("účtu"_kam), "000000", DefineMicroSaldoDbfFields,
                          exchange::FillDbfFromImage<TMicroSaldoRecord, WriteMicroSaldoToDbf>, RangeText);
}

void ImportMicroSaldoDbf(recfile::TRecordFile* file) {
  // Each image is filled by ReadMicroSaldoFromDbf and is therefore already normalised when the
  // engine gets it.
  exchange::ImportFromDbfEx(file, 1, kMicroSaldoDbfName, std::string("účtu"_kam), "000000",
                            exchange::ReadDbfIntoImage<TMicroSaldoRecord, ReadMicroSaldoFromDbf>, RangeText, nullptr,
                            DefineMicroSaldoDbfFields);
}

}  // namespace orb::ledger
