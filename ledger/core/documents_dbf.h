// The accounting documents of the period in dBASE form: the header file
// DOK<suffix>H.DBF (69 fields, 672-byte records) and the line file
// DOK<suffix>R.DBF (20 fields, 184-byte records), each document's lines in
// line order after the lines of the documents before it. This unit gives
// the fields, the conversions in both directions, the checks of an imported
// document and the keys; the two commands (documents_dbf_exchange.h) run
// them through the header-and-lines engine of exchange/.
//
// The import takes only sound documents: a document with more than 99
// lines, an account that is not digits, an amount beyond 1E11, a date or a
// byte value that does not decode, both sides filled, or lines that do not
// sum to the header's amount is left out with a line in the program log;
// the records taken are normalised as the editor would save them. An
// imported document is matched by its internal number (CISLOVETY) or, when
// it comes without one, by its account and document number where exactly
// one document has them; the renumbering mode numbers it anew after the
// last internal number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_file.h"
#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

// "DOK<suffix>H.DBF" and "DOK<suffix>R.DBF".
std::string DocumentHeaderDbfName();
std::string DocumentLineDbfName();

void DefineDocumentHeaderDbfFields(exchange::TDbfFile& dbf);
void DefineDocumentLineDbfFields(exchange::TDbfFile& dbf);
void WriteDocumentHeaderDbf(exchange::TDbfFile& dbf, const TAccountingDocumentHeader& h);
void WriteDocumentLineDbf(exchange::TDbfFile& dbf, const TAccountingDocumentLine& l);
// One document's DBF records read once for both its check and its import:
// how the header's columns read when the header was read, and the lines as
// the check read them (each into a cleared record). An import keeps one over
// its run; what it holds counts only for the files and records it names.
struct TDocumentDbfReadings {
  const exchange::TDbfFile* headerDbf = nullptr;
  int32_t headerRecord = -1;  // the header DBF's current record when read
  std::vector<exchange::TColumnReading> header;
  const exchange::TDbfFile* linesDbf = nullptr;
  int32_t firstLine = 0;
  std::vector<TAccountingDocumentLine> lines;  // from record firstLine on
};

// The record is expected cleared; fields without a column stay as they are.
// With readings, how the columns read is kept for DocumentDbfFaults.
void ReadDocumentHeaderDbf(exchange::TDbfFile& dbf, TAccountingDocumentHeader& h,
                           TDocumentDbfReadings* readings = nullptr);
void ReadDocumentLineDbf(exchange::TDbfFile& dbf, TAccountingDocumentLine& l);
// The line at the line DBF's current record (just read) into a cleared
// record: the one the check read where readings hold it, else read anew.
void TakeDocumentLineDbf(exchange::TDbfFile& dbf, TAccountingDocumentLine& l, const TDocumentDbfReadings& readings);

// What is wrong with the current record of the header DBF and with the
// lines that belong to it (empty: sound). One text per fault. With readings,
// the header's are used where they belong to this record, and the lines read
// are kept in them.
std::vector<std::string> DocumentDbfFaults(exchange::TDbfFile& headerDbf, exchange::TDbfFile* linesDbf,
                                           int32_t firstLine, int32_t lines, TDocumentDbfReadings* readings = nullptr);

int32_t GetDocumentLineCount(const TAccountingDocumentHeader& h);
// CISLOVETY as stored followed by the line number in two columns.
std::string BuildExchangeLineKey(const TAccountingDocumentHeader& h, int32_t line);
void SetImportedHeaderNumber(std::string_view number, TAccountingDocumentHeader& h);
void SetImportedLineNumber(std::string_view key, TAccountingDocumentLine& l);
bool LineBelongsToHeader(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l);

}  // namespace orb::ledger
