// "Export faktur do SQL tvaru": every issued invoice with its lines as SQL
// statements in FAKT.SQL of the SQL export folder, one transaction per
// invoice (INSERT INTO FAKTURY_H, INSERT INTO FAKTURY_R per line, COMMIT
// WORK;), lines ended by CR LF, texts in the Windows code page.
//
// The file is written under a temporary name in the same folder and takes
// the name FAKT.SQL only when it is complete, so an export that fails or is
// stopped leaves the previous FAKT.SQL as it was.
//
// The invoice and accounting-document numbers go unquoted; a number that
// is not all digits (an imported document may hold any text) goes as a
// string literal instead, with a line in the program log.
#pragma once
#include <string>
#include <string_view>

namespace orb::trade {

inline constexpr std::string_view kInvoiceSqlName = "FAKT.SQL";

// The string literal: apostrophes and backslashes removed, Kamenický to the
// Windows code page, blanks at both ends removed, enclosed in apostrophes.
std::string SqlQuotedText(std::string_view text);
// The amount with two decimals, right-aligned in at least 10 characters.
std::string SqlAmount(double value);

// Writes FAKT.SQL from the issued invoices (the current pair when it is
// open, else FAKTURYH and FAKTURYR opened for the run). stop: set on entry,
// nothing is written; Esc during the walk sets it and ends the export.
// 0 when written or stopped, else the I/O error number that the file-error
// box titled "Export faktur do SQL tvaru" showed.
int ExportInvoicesSql(bool& stop);

}  // namespace orb::trade
