/*
 * Runs a small dialog over the two supply dates of a trade document header, its fields bound to
 * local copies of the dates. After an edit the printed date goes into the header, the header is
 * normalised as a whole, and both dates are read back, so the form shows what the normalising made
 * of the entry.
 */
#include "invoices/screens/document_dates_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "records/trade/document_files.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices {

bool AskTaxableSupplyDate(trade::TTradeDocumentHeader& header) {
  int32_t printed = header.DATUSKUT2;
  int32_t forVat = header.DENPOVIN;
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  const std::string picture = common::LongDatePicture();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddDateField(s, " Datum UZP pro výstup tisku : "_kam, 1, 3, picture, 1, 34, 0, 0, common::DateUpperLimit(),
                     printed);
    ui::AddDateField(s, " Datum UZP pro výpočet DPH  : "_kam, 2, 3, picture, 2, 34, 0, 0, common::DateUpperLimit(),
                     forVat);
    // Fields count from 0 in the order they were added, so 1 is the date for the VAT calculation.
    ui::SetFieldProtection(s, 1, true);
    // The header is normalised after each edit and the form drawn anew.
    s.postEdit = [&](ui::TEntryScreen& sc) {
      header.DATUSKUT2 = printed;
      trade::NormalizeTradeDocumentHeader(header);
      printed = header.DATUSKUT2;
      forVat = header.DENPOVIN;
      ui::RedrawField(sc, 0);
      ui::RedrawField(sc, 1);
    };
    column = 3;
    row = 5;
  };
  const int32_t before = header.DATUSKUT2;
  // The cursor starts on the printed DUZP, the one date that can change.
  const int16_t savedStart = ui::DialogState().DialogStartField;
  ui::DialogState().DialogStartField = 0;
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 58, 8, "Datum uskutečnění - DUZP"_kam);
  ui::DialogState().DialogStartField = savedStart;
  // The edits have already written to the header, so an unconfirmed dialog must put the entry
  // value back.
  header.DATUSKUT2 = accepted ? printed : before;
  return accepted;
}

}  // namespace orb::invoices
