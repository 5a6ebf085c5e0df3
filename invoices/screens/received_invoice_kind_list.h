// The list "Druhy přijatých faktur" and the editor " Druh přijaté faktury "
// of the kinds of received invoices: the amounts the editor keeps in step
// (VAT of a base, the split of a VAT amount, the class-dependent amounts),
// the check of the sums before a save, the lookup of a kind code from other
// forms and the menu command.
#pragma once
#include <cstdint>
#include <string>

#include "invoices/core/received_invoice_kind.h"
#include "recfile/record_file.h"

namespace orb::ui {
struct TEntryField;
}

namespace orb::invoices {

// Editor field numbers of the amounts.
enum : int {
  kfKindClass = 11,
  kfKindDeduction = 12,
  kfKindAmount = 15,
  kfKindNoDeduction = 16,
  kfKindReducedBase = 17,
  kfKindReducedVat = 18,
  kfKindBasicBase = 19,
  kfKindBasicVat = 20,
  kfKindPostOnEntry = 21,
  kfKindAccess = 22,
  kfKindFirstRow = 23
};
inline constexpr int kKindRowFields = 7;

// Amount to pay less the amount without deduction, both bases and both VAT
// amounts, in hundredths.
double KindVatRemainder(const TReceivedInvoiceKind& k);
// The sum of the 50 row values less 100 (per-cent mode, amount to pay 0) or
// less the amount to pay without its VAT, in hundredths.
double KindRowsDifference(const TReceivedInvoiceKind& k);

struct TKindSumsCheck {
  bool ok = true;
  int field = -1;
  std::string message;  // without the leading "Nechci se hádat, ..."
};
TKindSumsCheck CheckReceivedInvoiceKindSums(const TReceivedInvoiceKind& k);
// The check with its warning "Nechci se hádat, ale není to správně ...".
bool CheckReceivedInvoiceKindSumsOrWarn(const TReceivedInvoiceKind& k, int& field);

// The fill key on fields 16..20: a zero field takes the VAT remainder (a
// base without the VAT of its rate); false when nothing was filled.
bool FillKindVatField(TReceivedInvoiceKind& k, int field);
// After a changed amount: 15 in per-cent mode clears 16..20, a base sets its
// VAT, a VAT amount with a zero base is split as an amount including VAT.
void AfterKindAmountChanged(TReceivedInvoiceKind& k, int field);
// The class-dependent amounts (and class 0 for a firm that pays no VAT).
void ApplyKindClassAmounts(TReceivedInvoiceKind& k, bool vatPayer);
// Which of the fields 11 and 16..20 the class protects (index: field − 11;
// entries 1..4 unused).
struct TKindVatProtection {
  bool classField = false;
  bool amounts[5] = {};  // fields 16..20
};
TKindVatProtection KindVatFieldProtection(uint8_t& vatClass, bool vatPayer);

bool BrowseReceivedInvoiceKinds(recfile::TRecordFile* file, bool selectMode);
uint8_t EditReceivedInvoiceKind(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of a kind-code field of another form: found by key 1, or the
// list offered (a new kind created there gets the defaults and the code).
bool LookupReceivedInvoiceKind(ui::TEntryField& field, uint8_t& code, std::string& message);
// Command 427.
void RunReceivedInvoiceKindsCommand();

}  // namespace orb::invoices
