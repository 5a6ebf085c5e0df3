// The payments of issued invoices carried between stations (commands 80
// "Export úhrad" and 84 "Import úhrad"): a small record file UHRAD_OF of
// every paid invoice's number, variable symbol, total, paid amount and date
// of payment, packed by the station's archiver into a package in the
// transfer folder; the import unpacks a package into a fresh temporary
// folder and takes the paid amount and date over into each local invoice
// of the same variable symbol and total, and lists the invoices whose total
// differs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/bank/payment_exchange.h"

namespace orb::bank {

// Key 1: the variable symbol (10) and the total as RealKey (6), 16 in all;
// key 2: the invoice number (10); both with duplicates.
void PaymentsKey(std::string& result, const uint8_t* record, int keyNumber);
void PaymentsKeyDescriptors(recfile::TKeyDescriptors& keys);
// "Úhrady faktur" at `name` (temporary folder + "UHRAD_OF" by default).
void SetUpPaymentsFile(recfile::PRecordFile& file, std::string_view name);

// The archiver (ProgAr with the words of ComAr, ComDeArc) run with an
// argument vector; false after a message when it is missing or fails.
bool PackPaymentsFile(std::string_view target);
bool UnpackPaymentsFile(std::string_view source, std::string& folder);

void ExportInvoicePayments();
void ImportInvoicePayments();

}  // namespace orb::bank
