// The rules of the received-invoice form that need no screen: the defaults
// of a new invoice, of the next one and of a copy, the number from the
// number series, the kind's template, the currency rate, the origin stamp, the VAT settings of
// the supply date and the rules after single fields.
#pragma once
#include <cstdint>
#include <string>

#include "invoices/screens/received_invoice.h"
#include "invoices/screens/received_invoice_kind.h"
#include "invoices/screens/received_supplier.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// Clears the header to the defaults of a new invoice and numbers it.
void PrepareNewReceivedInvoice(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable);
// After a save with Ctrl+F2: the saved data stay, a new number.
void PrepareNextReceivedInvoice(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable);
// DOKLA141, CISLOFA and DRUHFAKT from the number series, the number moved to
// the first free one of key 1; true when the series names a kind.
bool AssignReceivedInvoiceNumber(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable, bool newRecord);
void StoreReceivedInvoiceNumberSeries(const TReceivedInvoiceHeader& h);
// A copy of the stored invoice as a new one (today's dates, no due date,
// no payment, closing or posting data), numbered anew.
void PrepareReceivedInvoiceCopy(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable);

// The kind's template into the header (the kind read already): class,
// symbols, bank details, text, currency, own account, SuAu, amounts and the
// VAT split into the set of its claim kind.
void ApplyKindToReceivedInvoice(const TReceivedInvoiceKind& kind, TReceivedInvoiceHeader& h);
// The rate of a foreign currency at DATMENY from the rate list and the euro
// coefficient; false for the home currency.
bool RefreshReceivedInvoiceRate(TReceivedInvoiceHeader& h);
void ReceivedInvoiceOriginStamp(TReceivedInvoiceHeader& h);
// The VAT rates of DATUSKUT (today when empty) and the allowed classes.
void RefreshReceivedInvoiceVatSettings(const TReceivedInvoiceHeader& h);

// Post-edit rules of single fields.
void AfterReceivedInvoicePaymentForm(TReceivedInvoiceHeader& h);              // 20: "D" turns the amount negative
void AfterReceivedInvoiceAmount(TReceivedInvoiceHeader& h);                   // 30: negative sets "D"
void AfterReceivedInvoiceIssueDate(TReceivedInvoiceHeader& h, bool changed);  // 22: the due date

}  // namespace orb::invoices
