// The bank documents in and out of the accounting unit: the dBASE pair
// UHR<MMRR>H.DBF / UHR<MMRR>R.DBF (commands 93 and 94), and the copy of one
// statement into the exchange tables of the station exchange (mode 2 of the
// list, command 92: bank/screens/bank_station_exchange.h).
#pragma once
#include <string>
#include <string_view>

#include "bank/core/bank_documents.h"
#include "exchange/core/dbf_file.h"

namespace orb::bank {

// The DBF names: the file parts of codes 64 and 63 with ".DBF".
std::string BankHeaderDbfName();
std::string BankLineDbfName();

// Record to columns and back (the reading normalises the record; the line
// key is DOKLAD followed by PORADI).
void WriteBankHeaderDbf(exchange::TDbfFile& dbf, const TBankDocumentHeader& h);
void WriteBankLineDbf(exchange::TDbfFile& dbf, const TBankDocumentLine& l);
void ReadBankHeaderDbf(exchange::TDbfFile& dbf, TBankDocumentHeader& h);
void ReadBankLineDbf(exchange::TDbfFile& dbf, TBankDocumentLine& l);

// Over the open bank-document tables, the range asked in the exchange
// dialog.
void ExportBankDocumentsDbf();
void ImportBankDocumentsDbf();

// One statement (at `record` of the open header table) appended without
// keys to the other station's tables. All its lines are read first: a
// missing one is reported and nothing is appended. Sent, the statement
// takes the working date as its export date.
bool AppendBankDocumentToExchange(TBankDocumentHeader& h, int32_t record, recfile::TRecordFile* otherHeaders,
                                  recfile::TRecordFile* otherLines);

}  // namespace orb::bank
