// The kinds of received invoices CIS_UCDF ("Druhy přijatých faktur"): the
// defaults, normalisation and conversion of shorter records, the presets of
// the field access and the file. The record and its keys are in
// records/invoices/received_invoice_kind.h.
#pragma once
#include <cstdint>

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
// The file and its three buffers; a file that cannot be opened ends the
// program with 503.
struct TReceivedInvoiceKindFile {
  recfile::PRecordFile File = nullptr;
  TReceivedInvoiceKind Record{}, Saved{}, Work{};
};
TReceivedInvoiceKindFile& ReceivedInvoiceKindFile();
void OpenReceivedInvoiceKindFile();
void CloseReceivedInvoiceKindFile();

}  // namespace orb::invoices
