// The VAT arithmetic of the document editor's header and the checks a
// document passes before it is saved (F2): each failure names its message
// and the field of the header or of the lines screen it leads back to.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

// (KC_MADATI + KC_DAL) minus the sum of CASTKA over all lines, to hundredths.
double RemainingAmount(const TAccountingDocumentHeader& h, const TDocumentLines& lines);

// The amount of the document not covered by its VAT data (0 without a VAT
// date): the side amount minus the zero-rate base and every base and tax of
// groups K, 0 and 1, to hundredths.
double VatDifference(const TAccountingDocumentHeader& h);
// For VAT document types below 4 the difference, 0 when below 0.1 in
// absolute value; 0 for the other types.
double VatCheckDifference(const TAccountingDocumentHeader& h);

// Where a failed check leads back to.
enum class TCheckScreen { None, Header, Lines };
struct TDocumentCheck {
  bool ok = true;
  std::string title;    // "Chyba" unless the check names another
  std::string message;  // Kamenický; lines separated by '\n'
  TCheckScreen screen = TCheckScreen::None;
  int field = -1;              // header field, or the line's column
  int line = 0;                // 1..99 on the lines screen
  bool exchangeTable = false;  // the exchange-difference table is to open
};

// The questions of the last step: answers yes to save anyway.
using TSaveQuestion = std::function<bool(std::string_view title, std::string_view message)>;

}  // namespace orb::ledger
