// What the form "Zaúčtování tržeb" edits, apart from its screens: the
// open issued invoice with its old version, the texts of the header and of
// the 99 posting lines loaded from it and stored back, the codes of a
// posting line by column, the columns the installation keeps, a fresh new
// invoice and the rules of a finished header field. The form itself is
// trade/screens/revenue_posting_screen.h.
#pragma once
#include <string>
#include <string_view>

#include "invoices/core/invoice_arithmetic.h"
#include "trade/core/document_header.h"
#include "trade/books/revenue_posting_checks.h"

namespace orb::trade {

inline constexpr int kPostingHeaderFields = 17;

// The texts the screens edit, beside the document they are loaded from.
struct TPostingLineTexts {
  std::string Codes[9];  // plot, order, machine, cost centre, performance, stock item, quality, route, account
};
struct TPostingHeaderTexts {
  std::string Number, VarSymbol, Document, RoundingAccount, Text, Customer, CustomerName, ReducedAccount, BasicAccount;
  int32_t Issued = 0, Due = 0;
};

// The open document, its old version and the texts edited over it.
struct TRevenuePostingEdit {
  invoices::TOpenTradeDocument Doc;
  TTradeDocumentHeader Old{};
  bool Existing = false;
  TPostingHeaderTexts H;
  TPostingLineTexts L[invoices::kMaxDocumentLines];
  // The dimension fields that a plot, order or machine filled and locked.
  bool Locked[invoices::kMaxDocumentLines][5] = {};
};

// The code of a posting line in column 0 ... 8 (plot ... account), and the
// code stored into the line (cut to its field, an account normalised).
std::string PostingCodeOf(const invoices::TDocumentLine& line, int column);
void SetPostingCode(invoices::TDocumentLine& line, int column, std::string_view value);
// Whether the installation keeps the dimension, quality or route of a column.
bool PostingColumnKept(int column);

// A fresh new invoice: a new header of kind 2 without customer account, no
// lines, nothing locked.
void PresetNewRevenueInvoice(TRevenuePostingEdit& edit);
// The texts from the document, and back.
void LoadPostingTexts(TRevenuePostingEdit& edit);
void StorePostingTexts(TRevenuePostingEdit& edit);
// The rules after header field `field` (0 ... 16) was left: numbers right
// aligned, texts padded, a new customer account's name, the due date from
// the issue date, the VAT of a changed base; then the texts are stored.
void PostingHeaderFieldDone(TRevenuePostingEdit& edit, int field, bool changed);

}  // namespace orb::trade
