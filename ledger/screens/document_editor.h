// The editor of one accounting or cash document: the header screen with the
// VAT data above, the screen of 99 lines below, the keys that move between
// them and open the side views, the preparation of a new document and the
// loading of an existing one, and the save on F2 (checks, number series,
// the write with its wait box).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/hooks.h"
#include "ledger/core/accounting_documents.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::ledger {

// The document-entry hook: set by a module that enters a document on the
// user's behalf (the bank and cash documents) and cleared by it afterwards.
// It fills the header and the lines; with it set, F2 ends the editor after
// one document.
using TDocumentEntryProc = std::function<void(TDocumentWorkArea& w)>;
TDocumentEntryProc& DocumentEntryHook();

// Allocates the lines array and builds both entry screens.
void AllocDocumentEditor();
// Disposes both screens, closes the editor window, frees the lines array.
void FreeDocumentEditor();
bool IsDocumentEditorAllocated();

// Runs the editor on the work area: existing true edits the header image
// (read by the list), false starts a new document. False when the editor
// is left with Esc, true when it ends after a save (an existing document,
// a hooked entry).
bool EditAccountingDocument(bool existing);
// The list's F3 and F4: the editor allocated around one call.
bool EditDocumentFromList(bool existing);

// Prepares the work area for a new document (also after every save).
void NewDocument();
// Clears the lines array and reads lines 1..POCETRADKU of the header image.
void LoadDocumentLines();
// TEXTSUAUR := the name of SUAUR in the chart of accounts, "???" when the
// account is not there.
void FillAccountName();

// SaveDocument: the wait box, the write, the flush of both files and the
// next new document. False (the editor keeps its document) when the write
// failed.
bool SaveDocument(uint8_t mode, bool existing);

// Binds the four VAT entry fields of the header to a VAT group (group K for
// an output document or one without amounts, else group 1 for deduction
// group 0 and group 0 for deduction group 1). Returns the four fields:
// base reduced, tax reduced, base basic, tax basic.
struct TVatFieldBinding {
  TReal48* field[4] = {};
};
TVatFieldBinding SelectVatAmountFields(TAccountingDocumentHeader& h, uint8_t group);

// The header's post-edit VAT rules of one field (12 the VAT date, 15..18
// the bases and taxes) after its value changed: a base gives its tax, a tax
// typed over an empty base is split as a gross amount, a cleared VAT date
// clears the bases. reduced / basic: the current rates.
void ApplyVatFieldEdit(TAccountingDocumentHeader& h, const TVatFieldBinding& b, int field, double reduced,
                       double basic);
// The grey + in fields 15..19: a zero field takes the VAT difference
// (a base its share at the rate); false when nothing was taken.
bool TakeVatDifference(TAccountingDocumentHeader& h, const TVatFieldBinding& b, int field, double reduced,
                       double basic);

// The editor's current state for the group totals of other units: the
// document under entry's MD and DAL; false while no editor runs.
bool DocumentEntryAmounts(double& md, double& dal);

}  // namespace orb::ledger
