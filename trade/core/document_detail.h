// The detail area under a trade-document list: six header rows, a heading
// row and the rows of the current view (the lines in three layouts with the
// VAT and rounding rows of an invoice, the invoice's mikrosaldo entries, the
// extended block with the text blocks, the history), each with its colour
// class. The screen draws them (trade/screens/document_lists.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"
#include "trade/core/document_list_rows.h"

namespace orb::trade {

// The rows shown after the last line of an invoice: one per VAT amount that
// is not zero to two decimals and one for a rounding difference (compared
// with 0 exactly); none for a document without lines.
int DetailExtraRows(const TTradeDocumentHeader& h);

// The VAT pseudo-lines of the reduced and the basic rate.
void FillReducedVatLine(const TTradeDocumentHeader& h, invoices::TDocumentLine& line);
void FillBasicVatLine(const TTradeDocumentHeader& h, invoices::TDocumentLine& line);

// Where the rows are read from; any of the files may be missing (its rows
// stay empty).
struct TDetailSources {
  recfile::TRecordFile* Lines = nullptr;
  recfile::TRecordFile* TextLines = nullptr;
  recfile::TRecordFile* MicroSaldo = nullptr;
  bool StockLinked = false;
  // The blanks for the columns beyond 80 of a wider screen.
  std::string Padding;
};

struct TDetailRow {
  std::string Text;
  uint8_t Class = 1;  // 1 135, 2 120, 3 112 (text attribute)
};

// Content rows 1 .. count of the document in the view (rows 1-6 the header,
// 7 the heading, 8 and on the view's rows).
std::vector<TDetailRow> DetailContentRows(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t moduleCode,
                                          uint8_t view, int count, const TDetailSources& sources);
// The detail rows of an area of n rows: costing documents skip the six
// header rows.
std::vector<TDetailRow> DetailAreaRows(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t moduleCode,
                                       uint8_t view, int n, const TDetailSources& sources);
// The attribute of every character of a detail row (row number 1 ... n of
// the area, as drawn).
std::vector<uint8_t> DetailRowAttributes(const TDetailRow& row, int areaRow, TTradeDocumentKind kind, uint8_t view);

// The views the view menu offers a list, in menu order.
std::vector<uint8_t> DetailViewsOffered(uint8_t moduleCode, bool microSaldoKept);
std::string DetailViewName(uint8_t view);

}  // namespace orb::trade
