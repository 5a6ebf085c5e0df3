// The kinds of received invoices CIS_UCDF ("Druhy přijatých faktur"): the
// defaults, normalisation and conversion of shorter records, the presets of
// the field access and the file. The record and its keys are in
// records/invoices/received_invoice_kind.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/invoices/received_invoice_kind.h"

namespace orb::invoices {

void NormalizeReceivedInvoiceKind(TReceivedInvoiceKind& k);
void InitReceivedInvoiceKind(TReceivedInvoiceKind& k);
void SetFullItemAccess(TReceivedInvoiceKind& k);
// The VAT-related access by the VAT class and whether the firm pays VAT.
void AdjustKindItemAccess(TReceivedInvoiceKind& k, bool vatPayer);
void AdjustKindItemAccess(TReceivedInvoiceKind& k);  // the installation setting

bool ConvertReceivedInvoiceKind(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

void InitReceivedInvoiceKindFile(recfile::PRecordFile& file);

// A kind's row in the list and the column heading, by the order (1: code,
// 2: name first).
std::string KindRowText(const TReceivedInvoiceKind& k, int order);
std::string KindHeading(int order);
// The number of marked kinds in the list.
int32_t& ReceivedInvoiceKindMarkCount();
// The list's marks, its print (page header "Druhy faktur" 70 wide, the
// column header emphasised, one row text a kind).
void CountReceivedInvoiceKindMark(bool marked);
// The frame text of the count: " Vybráno : " + the count in 4 + " věta",
// " věty" (2 to 4) or " vět ".
std::string ReceivedInvoiceKindMarkText(int32_t count);
void ResetReceivedInvoiceKindMarks();
void PrintReceivedInvoiceKindListHeader();
bool PrintReceivedInvoiceKindListLine(recfile::TRecordFile* file, const uint8_t* record);

// The file and its three buffers; a file that cannot be opened ends the
// program with 503.
struct TReceivedInvoiceKindFile {
  recfile::PRecordFile File = nullptr;
  TReceivedInvoiceKind Record{}, Saved{}, Work{};
};
TReceivedInvoiceKindFile& ReceivedInvoiceKindFile();
void OpenReceivedInvoiceKindFile();
void CloseReceivedInvoiceKindFile();
// The kind of a code (blank or zero: "0") read by key 1 from the open file
// into k; false, with k the empty kind of that code, when the file is closed
// or holds no such kind.
bool ReadReceivedInvoiceKind(std::string_view code, TReceivedInvoiceKind& k);

}  // namespace orb::invoices
