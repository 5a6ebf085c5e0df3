// The access of the received-invoice form's fields: what each access byte
// of a kind governs, the states the form applies (the kind's bytes, the
// VAT-class overrides, the protection after the accounting or VAT closing),
// the access screen on which a kind's bytes are set, the loading of a kind
// by its code and the message that states the VAT tolerance.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/received_invoice_vat.h"
#include "ui/kit/colors.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::invoices {

// Field states: editable, shown but protected, hidden.
enum : uint8_t { faEditable = 0, faProtected = 1, faHidden = 2 };

inline constexpr int kReceivedInvoiceFormFields = 50;

// The kind byte (294..341) that governs a form field, 0 for the fields
// without one (28 the euro coefficient, 31 the claim kind, 49 the VAT
// period).
int KindAccessByteOfFormField(int formField);

using TReceivedInvoiceFieldStates = std::array<uint8_t, kReceivedInvoiceFormFields>;
// The states of the form's fields for the invoice under the kind: the
// kind's bytes, the euro coefficient always protected, the amount to pay
// protected while the amount in currency is not zero, the VAT-class
// overrides, and the protection of a header that went through the monthly
// processing or the VAT closing.
TReceivedInvoiceFieldStates ReceivedInvoiceFieldStates(const TReceivedInvoiceKind& kind,
                                                       const TReceivedInvoiceHeader& h);
// Applies the states to a form built with the 50 fields of the entry form
// in their order (field n is the screen's field n + 1).
void ApplyReceivedInvoiceFieldAccess(ui::TEntryScreen& form, const TReceivedInvoiceKind& kind,
                                     const TReceivedInvoiceHeader& h);
void SetReceivedInvoiceFieldState(ui::TEntryScreen& form, int field, uint8_t state);

// "Rozdíl mezi vypočítanou částkou DPH a uvedenou částkou je větší než
// [1.00] !" with the number highlighted.

// The shared kind buffer cleared, its code set and the kind read by key 1
// (the kinds file open); the name, 30 blanks when the kind is missing.
std::string LoadReceivedInvoiceKind(std::string_view code);
TReceivedInvoiceKind& CurrentReceivedInvoiceKind();

// ---- The access screen ----
// The kind byte of a field of the access screen: bytes 295..322, then 294,
// then 323..341.
int KindAccessByteOfScreenField(int screenField);
// Whether the field may only be toggled between editable and protected.
bool AccessFieldCannotBeHidden(int screenField);
// One step of the field's state (direction 1 forward, -1 backward), with the
// related bytes set to the same state.
void StepKindAccess(TReceivedInvoiceKind& kind, int screenField, int direction);
// The section captions of the form's window (the received-invoice form and
// the access screen share its layout): lines through the window with
// " D o d a v a t e l ", " O d b ě r a t e l ", " Cizí měna ",
// " Úhrada faktury " and " DPH ", drawn in the colours' frame colour; the
// " DPH " caption in the protected-prompt colour when the kind's VAT class
// is protected, and in the background colour (unseen) when it is hidden.
void DrawReceivedInvoiceFrame(const ui::TEntryScreen& s, const ui::TDialogColors& colours,
                              const TReceivedInvoiceKind& kind);
// The access screen over the kind; false when left with Esc (the bytes are
// then as they were).
bool EditReceivedInvoiceKindAccess(TReceivedInvoiceKind& kind);

}  // namespace orb::invoices
