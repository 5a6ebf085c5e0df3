// The lines of a received invoice while it is edited: the 99 slots and the
// names of their accounts, their generation from the kind, the remainder
// still to post, and the loading, saving (renumbered 1..n) and deleting of
// the stored lines with their mikrosaldo entries.
#pragma once
#include <array>
#include <string>

#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_kind.h"
#include "recfile/record_file.h"

namespace orb::invoices {

struct TReceivedInvoiceLines {
  // Slot n − 1 holds line n; a slot is in use while its KCS is not zero.
  std::array<TReceivedInvoiceLine, kMaxReceivedInvoiceLines> Slots{};
  // 17 characters of the name of each slot's account, blank without one.
  std::array<std::string, kMaxReceivedInvoiceLines> AccountNames;
};

// The array of the module's form and cost posting; nullptr while not
// allocated.
TReceivedInvoiceLines* ReceivedInvoiceLineArray();
void AllocateReceivedInvoiceLines();
void FreeReceivedInvoiceLines();
void ClearReceivedInvoiceLines(TReceivedInvoiceLines& a);
void ClearAccountNames(TReceivedInvoiceLines& a);

void MakeFreshLine(TReceivedInvoiceLine& l);
bool IsLineInUse(const TReceivedInvoiceLine& l);
// Slot n (1..99): blank without an account, else the first 17 characters of
// its name in the chart (unchanged when the account is not found).
void FetchLineAccountName(TReceivedInvoiceLines& a, int n);

// Lines 1..VETYB141 read by their keys ("Záznam nebyl nalezen !" for a
// missing one, whose slot stays fresh); the dimension codes trimmed of
// leading blanks for editing. False when a line was missing.
bool LoadReceivedInvoiceLines(TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h, recfile::TRecordFile* lines);

// The lines from the kind while line 1 has no amount: the VAT lines first
// (unless the recipient declares the VAT), then one line a row of the kind
// until the first row without a value; the rounding difference of the
// allocation goes to the last generated line.
void GenerateReceivedInvoiceLines(TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h,
                                  const TReceivedInvoiceKind& kind);

// FAKTKCS less the line amounts, in hundredths.
double InvoiceCostRemainder(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h);
int CountUsedLines(const TReceivedInvoiceLines& a);

// Sets VETYB141 (and DOKLA141, DATLIKVI) and adds the used slots as lines
// 1, 2, ... of the header. False on the first failed add; added counts the
// lines written.
bool SaveReceivedInvoiceLines(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, recfile::TRecordFile* lines,
                              int* added = nullptr);
// Deletes lines 1..VETYB141 of the header; a missing line asks whether to go
// on ("Zrušení řádku faktury"). False when the user refused or a delete
// failed.
bool DeleteReceivedInvoiceLines(const TReceivedInvoiceHeader& h, recfile::TRecordFile* lines);

}  // namespace orb::invoices
