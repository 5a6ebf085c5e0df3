// Command 291 while neither return generation of the records is in force:
// the VAT return of the current month on the text image of its official
// form (vat/core/vat_form_return.h). The form text is the screen's
// background, a field stands at each marker; after every field the return
// is computed again and the coefficient shown. F9 prints the form as shown,
// F5 checks base against tax, F6 exports the month to PRIZ_DPH.DBF, F8
// clears the cells, Esc stores the month into the yearly file.
#pragma once

namespace orb::vat {

void PrintVatReturnOnForm();

}  // namespace orb::vat
