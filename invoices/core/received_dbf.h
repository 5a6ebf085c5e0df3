// Received invoices in dBASE form: DOFAKTUH.DBF with one record per header
// (92 fields) and DOFAKTUR.DBF with one record per line (15 fields), each
// invoice's lines 1 to VETYB141 after the lines of the invoices before it.
// Export and import run through the header-and-lines engine of exchange/
// with the procedures below; the import adds new invoices and updates
// stored ones, keeps the mikrosaldo in step while it is kept, and refuses
// an invoice that claims more than 99 lines (the engine's question decides
// whether the rest is imported).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "invoices/core/received_invoice.h"

namespace orb::invoices {

inline constexpr std::string_view kReceivedHeaderDbfName = "DOFAKTUH.DBF";
inline constexpr std::string_view kReceivedLineDbfName = "DOFAKTUR.DBF";
inline constexpr int kReceivedHeaderDbfFieldCount = 92;
inline constexpr int kReceivedLineDbfFieldCount = 15;

// The names of the header fields 4 to 7, 53 to 62 and 86 to 92 by their
// number 0 to 20; empty for any other number.
std::string ReceivedExtendedFieldName(int n);

void DefineReceivedHeaderDbfFields(exchange::TDbfFile& dbf);
void DefineReceivedLineDbfFields(exchange::TDbfFile& dbf);
void WriteReceivedHeaderDbf(exchange::TDbfFile& dbf, const TReceivedInvoiceHeader& h);
void WriteReceivedLineDbf(exchange::TDbfFile& dbf, const TReceivedInvoiceLine& l);
// The record is cleared first, gets VERZE 1 and is normalised.
void ReadReceivedHeaderDbf(const exchange::TDbfFile& dbf, TReceivedInvoiceHeader& h);
void ReadReceivedLineDbf(const exchange::TDbfFile& dbf, TReceivedInvoiceLine& l);

// The line count as stored (the import refuses more than 99).
int32_t ReceivedDbfLineCount(const TReceivedInvoiceHeader& h);
// The invoice number followed by n right-aligned in two characters.
std::string ReceivedDbfLineKey(const TReceivedInvoiceHeader& h, int32_t n);
// The first 10 characters of the line key equal the invoice number.
bool ReceivedLineBelongsToInvoice(const TReceivedInvoiceHeader& h, const TReceivedInvoiceLine& l);

// Commands 21 and 22 over the open received-invoice tables.
void ExportReceivedInvoicesDbf();
void ImportReceivedInvoicesDbf();

}  // namespace orb::invoices
