// The statement as text: its screen lines with the values in their fields,
// the "@" keywords of header and footer files and the plain-text printout.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace orb::print {

// Body line (1-based) as it stands on the screen: form width characters,
// the cell values in the columns' pictures and the key in its fields.
std::string StatementScreenLine(int bodyLine);
// The accounting unit's identity text of a keyword (NAZEV_1, NAZEV_2,
// NAZEV_3, OBEC, PSC, ICO, DIC: 8..14).
std::string StatementIdentityText(int keyword);
// The program-wide signature texts of the statements (ODP_UCET, ODP_UZAV:
// 24 characters; TELEFON: 14; keywords 18..20), kept in the station's
// installation record and saved with it; other keywords give an empty text
// and store nothing.
std::string StatementSignatureText(int keyword);
void SetStatementSignatureText(int keyword, std::string_view text);
// The value of a keyword of header and footer files (RR, MM, OBDS, OBDM,
// OBD1..OBDF, OKEC, the signature texts and the identity texts); found is
// false for others. KLC and KLC_TXT have none.
std::string StatementKeywordValue(std::string_view name, bool& found);
// Every "@" word of the line blanked, a known keyword's value written over
// the line from the "@" on; the line padded to the form width.
std::string ReplaceKeywordsInLine(std::string_view line);
// Each line of the forms-folder file (lines beginning ";" left out) with
// its keywords replaced; nothing for an empty name or a missing file.
void CopyFileWithKeywords(std::string_view name, std::ostream& out);
// The list file of the statement: @SOUBOR_HLAVA, the screen lines,
// @SOUBOR_PATA; false after a file error.
bool PrintStatementAsText(const std::string& listFile);
// A variable of a statement's print form: "DATALIST" the next non-zero
// cell as Data("B12",value); (cells in row order from where the previous
// call stopped), a cell name its value in the picture (the column's when
// the form gives none), any other name a keyword's value. found is false
// for a name with no value.
std::string StatementPrintVariable(std::string_view name, std::string_view picture, bool& found);
// The number of non-zero cells; restarts the DATALIST position.
int StatementRecordCount();
// The caption of a ledger level (its dimension text, first letter in upper
// case).
std::string LevelCaption(int level);

}  // namespace orb::print
