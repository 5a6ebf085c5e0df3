// ODBERATE.DBF: the customer file as a dBASE III table (94 fields, the
// analysis values included, the record's last byte left out), its export
// and import through the exchange engine, and the temporary customer work
// file of the trade-document exchange.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "partners/core/customers.h"
#include "recfile/record_file.h"

namespace orb::partners {

inline constexpr std::string_view kCustomerDbfName = "ODBERATE.DBF";
inline constexpr int kCustomerDbfFieldCount = 94;

// The 94 field descriptors in order.
void DefineCustomerDbfFields(exchange::TDbfFile& dbf);
// One customer into the DBF record buffer.
void WriteCustomerDbfRecord(exchange::TDbfFile& dbf, const TCustomerRecord& r);
// The current DBF record into a customer (cleared to zero bytes first).
void ReadCustomerDbfRecord(const exchange::TDbfFile& dbf, TCustomerRecord& r);
// The names of fields 55 ... 94 by index 0 ... 39; empty for others.
std::string CustomerDbfFieldName(int index);

// An imported number kept in n bits: clamped in a 64-bit integer before the
// low bits are taken; empty or not a number gives 0.
uint64_t DbfNumberLowBits(std::string_view text, int bits);

void ExportCustomersDbf(recfile::TRecordFile* table);
void ImportCustomersDbf(recfile::TRecordFile* table);

}  // namespace orb::partners
