/*
 * Turns a computed statement into text for the screen, a plain list file or the variables of a
 * print form. It reads the program-wide statement state, body and computed values, so these must
 * be ready before a call. Field values are laid over a copy of the stored body line, while header
 * and footer files have their words replaced; both ways share the keyword lookup and the clipped
 * overwrite. A print form asks for one variable at a time, and its cell list depends on a position
 * kept between calls.
 */
#include "print/core/statement_output.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/file_stream.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "common/level_names.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::print {

namespace {

// Positions count from 1. The text is cut at the end of the line, which never grows: three
// characters at position 79 of an 80-character line leave two.
void WriteOver(std::string& line, int position, std::string_view text) {
  for (size_t i = 0; i < text.size() && static_cast<size_t>(position - 1) + i < line.size(); ++i)
    line[static_cast<size_t>(position - 1) + i] = text[i];
}

}  // namespace

std::string StatementIdentityText(int keyword) {
  const shell::TUserRecord& u = shell::UserRecord();
  switch (keyword) {
    case 8: return u.Nazev1.str();
    case 9: return u.Nazev2.str();
    case 10: return u.Adresa.str();
    case 11: return u.Obec.str();
    case 12: return u.Psc.str();
    case 13: return u.Ico.str();
    case 14: return u.Dic.str();
    default: return {};
  }
}

std::string StatementSignatureText(int keyword) {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  switch (keyword) {
    case 18: return r.OdpZaUcetnic.str();
    case 19: return r.OdpZaZaverku.str();
    case 20: return r.Telefon.str();
    default: return {};
  }
}

void SetStatementSignatureText(int keyword, std::string_view text) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  switch (keyword) {
    case 18: r.OdpZaUcetnic = text; break;
    case 19: r.OdpZaZaverku = text; break;
    case 20: r.Telefon = text; break;
    default: break;
  }
}

// A known keyword with an empty value still sets found, so a caller that cares about empty texts
// must test both.
std::string StatementKeywordValue(std::string_view name, bool& found) {
  const TStatementState& s = StatementState();
  const TStatementValues& v = StatementCompute().values;
  found = true;
  int number = KeywordNumber(name);
  auto slot = [&](int n) { return n >= 1 && n <= 15 ? s.slotPeriod[static_cast<size_t>(n)] : std::string(); };
  switch (number) {
    case 15: return v.year.str();
    case 16: return v.month.str();
    case 21: return slot(1);
    case 22: return slot(2);
    case 40: return shell::GlobalSettings().Okec;
    case 18:
    case 19:
    case 20: return StatementSignatureText(number);
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return StatementIdentityText(number);
    default:
      // Keywords 23 to 37 map to slots 1 to 15, so 24 reads the same slot as 22.
      if (number >= 23 && number <= 37) return slot(number - 22);
      found = false;
      return {};
  }
}

std::string StatementScreenLine(int bodyLine) {
  const TStatementState& s = StatementState();
  if (bodyLine < 1 || bodyLine > static_cast<int>(s.body.size())) return {};
  std::string line = s.body[static_cast<size_t>(bodyLine - 1)].substr(0, static_cast<size_t>(s.formWidth));
  const TStatementComputeState& c = StatementCompute();
  for (const TStatementField& f : StatementBody().fields) {
    if (f.bodyLine != bodyLine) continue;
    // A cell field with a column out of range matches none of the later branches either, so the
    // body text under it stays.
    if (f.keyword == kCellFieldKeyword && f.column >= 1 && f.column <= kStatementColumns) {
      const std::string& picture = s.columns[static_cast<size_t>(f.column - 1)].picture;
      WriteOver(line, f.position, common::FormatNumberPicture(picture, StatementCellValue(c.values, f.row, f.column)));
    } else if (f.keyword == 38) {
      WriteOver(line, f.position, StatementBody().currentKey);
    } else if (f.keyword == 39) {
      WriteOver(line, f.position, c.keyText.substr(0, static_cast<size_t>(s.keyTextWidth)));
    } else if (f.keyword != kCellFieldKeyword) {
      bool found = false;
      std::string value = StatementKeywordValue(f.word, found);
      if (found) WriteOver(line, f.position, value);
    }
  }
  return line;
}

std::string ReplaceKeywordsInLine(std::string_view text) {
  std::string line(text);
  size_t width = static_cast<size_t>(StatementState().formWidth);
  // The padding gives a value near the end room, since the overwrite cannot lengthen the line. A
  // longer line keeps its length.
  if (line.size() < width) line.resize(width, ' ');
  size_t at;
  while ((at = line.find('@')) != std::string::npos) {
    // Sign and word are blanked before the value goes in, so no rest of a longer word remains. In
    // "@MM x" the word ends at index 3 and the value starts at index 0; a longer value runs on
    // over the text behind.
    line[at] = ' ';
    size_t end = at + 1;
    while (end < line.size() && line[end] != ' ') ++end;
    std::string word = common::KamUpCaseText(std::string_view(line).substr(at + 1, end - at - 1));
    for (size_t i = at + 1; i < end; ++i) line[i] = ' ';
    bool found = false;
    std::string value = StatementKeywordValue(word, found);
    if (found && !value.empty()) WriteOver(line, static_cast<int>(at) + 1, value);
  }
  return line;
}

void CopyFileWithKeywords(std::string_view name, std::ostream& out) {
  if (common::TrimText(name).empty()) return;
  std::optional<std::string> path = FindStatementTextFile(name);
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode leaves the carriage return of a DOS line end in place; kept, it would end up
    // inside the padded line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    out << ReplaceKeywordsInLine(line) << "\r\n";
  }
}

bool PrintStatementAsText(const std::string& listFile) {
  const TStatementState& s = StatementState();
  platform::TFileOutStream out(listFile);
  if (!out) {
    ReportStatementFileError("Tisk formuláře"_kam, listFile);
    return false;
  }
  CopyFileWithKeywords(s.headFile, out);
  for (int line = 1; line <= static_cast<int>(s.body.size()); ++line) out << StatementScreenLine(line) << "\r\n";
  CopyFileWithKeywords(s.footFile, out);
  // Closing writes out what is still buffered, so a failure may show only here, and the stream is
  // tested again.
  out.close();
  if (!out) {
    ReportStatementFileError("Tisk formuláře"_kam, listFile);
    return false;
  }
  return true;
}

namespace {
int gDataListPosition = 0;  // cells visited by DATALIST, 0..3750
}  // namespace

std::string StatementPrintVariable(std::string_view name, std::string_view picture, bool& found) {
  const TStatementState& s = StatementState();
  const TStatementValues& v = StatementCompute().values;
  std::string upper = common::KamUpCaseText(common::TrimText(name));
  found = true;
  if (upper == "DATALIST") {
    // The position moves on before the cell is tested, so skipped and returned cells do not come
    // up again. With 15 columns, index 17 is row 2, column 3.
    while (gDataListPosition < kStatementRows * kStatementColumns) {
      int index = gDataListPosition++;
      int row = index / kStatementColumns + 1, column = index % kStatementColumns + 1;
      double value = StatementCellValue(v, row, column);
      if (std::fabs(value) <= common::kAmountTolerance) continue;
      return "Data(\"" + CellName(row, column) + "\"," + common::TrimText(common::RealToDecimalText(value, 12, 2)) +
             ");";
    }
    found = false;
    return {};
  }
  int row = 0, column = 0;
  // Only a letter from A to O followed by digits alone is a cell: B12 is row 12, column 2. OBD1
  // fails the digit test and goes to the keywords, as does a row out of range.
  if (upper.size() >= 2 && upper[0] >= 'A' && upper[0] <= 'O' &&
      upper.find_first_not_of("0123456789", 1) == std::string::npos) {
    row = std::atoi(upper.c_str() + 1);
    column = upper[0] - 'A' + 1;
  }
  if (row >= 1 && row <= kStatementRows) {
    std::string p =
        common::TrimText(picture).empty() ? s.columns[static_cast<size_t>(column - 1)].picture : std::string(picture);
    if (p.empty()) p = "###########.##";
    return common::FormatNumberPicture(p, StatementCellValue(v, row, column));
  }
  return StatementKeywordValue(upper, found);
}

// Must run before a form lists its cells, or the list goes on from where an earlier print stopped.
// Both use the same tolerance for a zero amount.
int StatementRecordCount() {
  gDataListPosition = 0;
  const TStatementValues& v = StatementCompute().values;
  int count = 0;
  for (const TReal48& cell : v.cells)
    if (std::fabs(cell.ToDouble()) > common::kAmountTolerance) ++count;
  return count;
}

std::string LevelCaption(int level) {
  std::string text = common::DimensionTextHook(level);
  // toupper is undefined for negative values other than EOF, so the letter passes as unsigned
  // char.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace orb::print
