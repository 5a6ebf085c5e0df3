/*
 * Runs the browse list of accounting documents with a panel of the current document's lines
 * beneath it, and serves the commands given in that list. DocumentMode and
 * DocumentListCommandNumber are set by the registered entry first; the list then takes its filter,
 * title, rights and allowed commands from them. As the list moves, the current header is read into
 * the shared DocumentWorkArea, from which the lines panel, the sort menu and the editor work. The
 * module changes settings of the shared header file and of the browse for its own run and puts
 * them back afterwards. Two further paths walk the stored documents: a check of amounts against
 * lines, and a change of the VAT deduction group.
 */
#include "ledger/screens/document_module.h"
#include "ledger/screens/documents_exchange.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/payment_forms.h"
#include "ledger/screens/document_editor.h"
#include "ledger/screens/document_fields.h"
#include "ledger/screens/document_print.h"
#include "ledger/core/document_services.h"
#include "ledger/screens/document_services_screen.h"
#include "recfile/marks.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "shell/main/macros.h"
#include "records/shell/folders.h"
#include "records/shell/login_values.h"
#include "common/page_header.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "ui/lists/browse_access.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "platform/console.h"
#include "codelists/core/dimension_texts.h"
#include "ui/entry/entry_screen.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/record_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"

namespace orb::ledger {

namespace {

// Gives exactly width bytes, cutting a longer text and padding a shorter one with blanks, so that
// columns stay aligned: "AB" in 4 becomes "AB  ".
std::string Cell(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

std::string Money(double v) { return common::FormatRealByPicture("########.##", "########.##", v); }

// A zero date gives blanks as long as the picture, so an unset date does not shift the columns
// after it.
std::string ShortDate(int32_t date) {
  const std::string picture = common::ShortDatePicture();
  return date == 0 ? std::string(picture.size(), ' ') : common::DateToText(picture, date);
}

// Three characters: L when the document has lines, then the closing number, then the sign for
// UZAVERKADP. The closing number is cut to its last digit to keep the width, so 3 lines with
// CISUZA 12 and no UZAVERKADP give "L2 "; 0 shows a dot and 255 the check sign.
std::string Marks(const TAccountingDocumentHeader& h) {
  std::string m;
  m += h.POCETRADKU > 0 ? 'L' : '.';
  m += h.CISUZA == 0 ? std::string(".") : h.CISUZA == 255 ? std::string("√"_kam) : std::to_string(h.CISUZA % 10);
  m += h.UZAVERKADP ? '\x7F' : ' ';
  return m;
}

// The content of a column 1..14, cut to 20.
std::string Column(const TAccountingDocumentHeader& h, int c) {
  std::string s;
  switch (c) {
    case 1: s = h.DOKLAD.str(); break;
    // Five blanks stand for a missing date, the width of "dd.mm".
    case 2: s = h.DATVYST == 0 ? "     " : common::DateToText("dd.mm", h.DATVYST); break;
    case 3: s = Cell(h.TEXTPLATBY.view(), 14); break;
    case 4: s = Cell(h.SUAUR.view(), 6); break;
    case 5: s = Cell(h.TEXTSUAUR.view(), 15); break;
    case 6: s = Money(h.KC_MADATI); break;
    case 7: s = Money(h.KC_DAL); break;
    case 8: s = Marks(h); break;
    case 9: s = ShortDate(h.DATUMEXPOR); break;
    case 10: s = ShortDate(h.DATUZA); break;
    case 11: s = Cell(h.JMENO.view(), 15); break;
    case 12: s = Cell(h.CISLOVETY.view(), 6); break;
    // Adds both sides, the same total the file check compares with the sum of the lines.
    case 13: s = Money(double(h.KC_MADATI) + double(h.KC_DAL)); break;
    case 14: s = Cell(h.EVIDOKLAD.view(), 10); break;
    default: break;
  }
  return s.substr(0, std::min<size_t>(s.size(), 20));
}

// Entry c - 1 heads column c of Column(). The padding inside the texts matches the width of the
// cells, so a column changed there needs its heading changed here.
const std::string_view kHeadings[14] = {"DOKLAD"_kam,          "DATUM"_kam,       "TEXT DOKLADU  "_kam,  "SUAUR "_kam,
                                        "TEXT ÚČTU      "_kam, "         MD"_kam, "        DAL"_kam,     "Li "_kam,
                                        "  EXPORT"_kam,        "UZÁVĚRKA"_kam,    "SUBJEKT PLATBY "_kam, "POŘADÍ"_kam,
                                        "    HODNOTA"_kam,     "EV. DOKLAD"_kam};

// One row for each sort key 1 to 8, listing column numbers from left to right. The sorted column
// comes first: key 4 sorts by date and starts with column 2, key 8 with column 14. Key 7 shows the
// total (13) in place of the two separate sides (6 and 7).
const int kOrders[8][11] = {{1, 2, 3, 11, 4, 6, 7, 8, 14, 9, 10},  {4, 1, 2, 3, 5, 6, 7, 8, 14, 9, 10},
                            {12, 2, 3, 4, 5, 6, 7, 8, 14, 9, 10},  {2, 1, 3, 4, 5, 6, 7, 8, 14, 9, 10},
                            {3, 1, 2, 4, 5, 6, 7, 8, 14, 9, 10},   {11, 1, 2, 3, 4, 6, 7, 8, 14, 9, 10},
                            {13, 4, 5, 1, 2, 3, 11, 8, 14, 9, 10}, {14, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

// A key outside 1 to 8 falls back to the layout of key 1, so kOrders is not read past its ends.
int OrderIndex(int order) { return order >= 1 && order <= 8 ? order - 1 : 0; }

// Asked by both the row and the heading, so the password part appears in both or in neither.
bool Passwords() { return shell::LoginValues().CurrentUserCode != 0; }

}  // namespace

// The mode shared by the whole list: 1 keeps documents of cash accounts, 2 those of the other
// accounts, 4 is the export mode. It starts at 2 and is set again each time the registered entry
// is called.
uint8_t& DocumentMode() {
  static uint8_t mode = 2;
  return mode;
}

std::string DocumentListTitle(uint8_t mode, bool archive) {
  std::string t;
  switch (mode) {
    case 1: t = std::string(" Pokladní doklady "_kam); break;
    case 2: t = std::string(" Účetní doklady "_kam); break;
    case 3: t = std::string(" Všeobecné doklady "_kam); break;
    default: t = std::string(" Účetní a pokladní doklady "_kam); break;
  }
  if (archive) t += std::string("- archív "_kam);
  return t;
}

// Puts one blank before each cell, as DocumentListHeading does, and takes the columns from the
// same kOrders row; the two must change together or the headings drift off their columns.
std::string FormatDocumentRow(const TAccountingDocumentHeader& h, int order) {
  std::string row;
  for (int c : kOrders[OrderIndex(order)]) row += " " + Column(h, c);
  return row + " " + codelists::FormatStationAndPassword(h.PUVOD, h.OPERATOR, Passwords());
}

std::string DocumentListHeading(int order) {
  std::string row;
  for (int c : kOrders[OrderIndex(order)]) {
    // A heading is as wide as its column's cells.
    TAccountingDocumentHeader blank{};
    // Formatting a zeroed header gives the cell width without a second table of widths; the larger
    // of cell and heading wins, so a heading is not cut.
    const size_t width = std::max(Column(blank, c).size(), std::string_view(kHeadings[c - 1]).size());
    row += " " + Cell(kHeadings[c - 1], width);
  }
  return row + " " + codelists::StationAndPasswordHeader(Passwords());
}

// Modes 1 and 2 split the documents by the account in SUAUR with no overlap; any other mode lets
// every document through.
bool DocumentShownInMode(const TAccountingDocumentHeader& h, uint8_t mode) {
  if (mode == 1) return codelists::IsCashAccount(h.SUAUR.view());
  if (mode == 2) return !codelists::IsCashAccount(h.SUAUR.view());
  return true;
}

// Clears the count, the size and both sums together, because MarkedDocumentsText shows them side
// by side. Without a work area there is nothing to clear.
void ResetDocumentSelection() {
  if (!IsDocumentWorkAreaAllocated()) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  w.MarkedCount = w.MarkedSize = 0;
  w.MarkedMd = w.MarkedDal = 0;
}

std::string MarkedDocumentsText() {
  const TDocumentWorkArea& w = DocumentWorkArea();
  const int n = w.MarkedCount;
  std::string count = std::to_string(n);
  count.resize(std::max<size_t>(count.size(), 4), ' ');
  // The Czech plural: 1 gives "doklad ", 2 to 4 give "doklady", and 0 or 5 and more take the third
  // ending.
  const std::string ending = n == 1 ? " " : n >= 2 && n <= 4 ? "y" : std::string("ů"_kam);
  std::string tail;
  // The export mode shows the size of the marked documents in bytes, the other modes their two
  // sums.
  if (DocumentMode() == 4) tail = " " + common::RightAlignNumber(std::to_string(w.MarkedSize), 8) + " Byte ";
  else
    tail = "/" + common::FormatRealByPicture("##########.##", "##########.##", w.MarkedMd) +
           common::FormatRealByPicture("##########.##", "##########.##", w.MarkedDal);
  return std::string("[Výběr:"_kam) + count + " doklad" + (ending + tail).substr(0, 40) + "]";
}

// Moves the bases and taxes of the reduced deduction group into the full deduction group of h;
// nothing is written to the file. Returns 0 when done, otherwise the number of the refusal, which
// ChangeDeductionOfRecord uses as an index into its reasons.
uint8_t MoveToFullDeduction(TAccountingDocumentHeader& h) {
  // Set before the refusals are tested, so h is altered even when the result is not 0. A caller
  // has to work on a copy and drop it on refusal.
  h.TYPODPOCTU = 0;
  if (h.CISUZA != 0 || h.UZAVERKADP != 0) return 1;
  if (h.TYPUNIVDOK == 7) return 2;
  if (common::IsZeroAmount(h.KC_DAL)) return 3;
  // Added to what the full group already holds, not written over it: a base of 100 there and 50
  // here gives 150.
  h.ZDPH_SS_1 = double(h.ZDPH_SS_1) + double(h.ZAKL_DPH_5);
  h.HDPH_SS_1 = double(h.HDPH_SS_1) + double(h.DPH_5);
  h.ZDPH_ZS_1 = double(h.ZDPH_ZS_1) + double(h.ZAKL_DPH_2);
  h.HDPH_ZS_1 = double(h.HDPH_ZS_1) + double(h.DPH_23);
  // Emptying the source fields keeps the document's totals unchanged, and a second run over the
  // same document then adds only zeros.
  h.ZAKL_DPH_5 = h.DPH_5 = h.ZAKL_DPH_2 = h.DPH_23 = 0.0;
  return 0;
}

// Returns the panel as finished text rows: a rule with the title in its middle, the heading, the
// lines and a closing rule. One row gives only the title rule, two add the heading. From three up
// the result has exactly the number of rows asked for.
std::vector<std::string> DocumentLinesPanel(const TAccountingDocumentHeader& h, int rows) {
  const int width = platform::ScreenColumns();
  std::vector<std::string> out;
  std::string top = std::string(size_t(width), '\xC4');
  const std::string title = std::string(" Řádky dokladu "_kam);
  top.replace(size_t((width - int(title.size())) / 2), title.size(), title);
  out.push_back(top);
  if (rows < 2) return out;
  std::string heading;
  const int levels[5] = {3, 4, 5, 6, 7};
  // The widths repeat those of the first five cells of a line row below (5, 4, 4, 4, 5), each
  // followed by one blank.
  const size_t widths[5] = {5, 4, 4, 4, 5};
  for (int i = 0; i < 5; ++i) heading += Cell(codelists::GetDimensionShortHeading(levels[i]), widths[i]) + " ";
  heading += std::string("Skl.položka JT O   SuAu   Kusy Množství          Kč"_kam);
  out.push_back(Cell(heading, size_t(width)));
  // Two rules and the heading take three rows, so 7 rows leave 4 lines. Further lines of the
  // document are not shown, and with fewer than four rows the loop does not run.
  const int lineRows = rows - 3;
  TDocumentWorkArea& w = DocumentWorkArea();
  for (int n = 1; n <= lineRows; ++n) {
    std::string row;
    // Past the last line of the document the row stays empty and is padded below, which wipes what
    // an earlier document left on the screen.
    if (n <= h.POCETRADKU) {
      TAccountingDocumentLine l{};
      // A line is found by the internal number of its document together with its position, counted
      // from 1.
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
      if (recfile::ReadRecordByKey(w.LineFile, Bytes(l), 1)) {
        std::string item = common::TrimText(l.SKLPOLOZKA.view());
        // Fills the stock item with zeros to 11 places, so "1234" shows as "00000001234" and an
        // empty item as eleven zeros; a longer one is cut when the row is put together.
        if (item.size() < 11) item = std::string(11 - item.size(), '0') + item;
        row = common::RightAlignNumber(l.ZAVSTRED.view(), 5) + " " + common::RightAlignNumber(l.VYKON.view(), 4) + " " +
              common::RightAlignNumber(l.ZAKAZKA.view(), 4) + " " + common::RightAlignNumber(l.STROJ.view(), 4) + " " +
              common::RightAlignNumber(l.POZEMSTAJ.view(), 5) + " " + item.substr(0, 11) + " " +
              Cell(l.JAKOST.view(), 2) + " " + Cell(l.ODBYTCESTA.view(), 1) + " " + Cell(l.SUAUS.view(), 6) + " " +
              common::FormatRealByPicture("######", "######", l.KUSY) + " " +
              common::FormatRealByPicture("########", "########", l.MNOZSTVI) + " " + Money(l.CASTKA);
      } else {
        // A line the header counts but the file does not hold shows as a row of question marks, so
        // the gap can be seen and the following lines keep their places.
        row = std::string(size_t(width), '?');
      }
      // Clears the status of the read, so a line that was not found is not taken for an error of a
      // later file operation.
      recfile::ResetEngineStatus();
    }
    out.push_back(Cell(row, size_t(width)));
  }
  if (rows >= 3) out.push_back(std::string(size_t(width), '\xC4'));
  return out;
}

// Walks the header file by position and returns the report as text. It reports documents without
// lines, lines that cannot be found, line amounts finer than hundredths, and documents whose
// amount differs from the sum of their lines. The last row gives the number of documents checked,
// also when nothing was found or the file is empty.
std::vector<std::string> DocumentFileCheckLines() {
  TDocumentWorkArea& w = DocumentWorkArea();
  std::vector<std::string> out;
  auto amount = [](double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%12.4f", x);
    return std::string(text);
  };
  const int32_t size = recfile::FileSizeInRecords(w.HeaderFile);
  int32_t count = 0;
  // Positions run from 1 to size - 1; position 0 is not read as a document.
  for (int32_t i = 1; i < size; ++i) {
    TAccountingDocumentHeader h{};
    // Slots that cannot be read or are deleted are passed over before the count, so the closing
    // total holds live documents only.
    if (!recfile::ReadRecordAt(w.HeaderFile, Bytes(h), i) || codelists::IsDeletedSlot(Bytes(h))) continue;
    ++count;
    const std::string doc = " doklad : " + h.DOKLAD.str();
    if (h.POCETRADKU == 0) {
      // With no lines at all one message is enough; going on would report the whole amount as a
      // difference too.
      out.push_back(doc + std::string(", chybí řádky zúčtování dokladu"_kam));
      continue;
    }
    double sum = 0;
    for (int n = 1; n <= h.POCETRADKU; ++n) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
      if (!recfile::ReadRecordByKey(w.LineFile, Bytes(l), 1)) {
        out.push_back(doc + std::string(", chybí řádek : "_kam) + std::to_string(n));
        // The missing line adds nothing to the sum, so if it carried an amount the document is
        // normally reported again below for the difference.
        continue;
      }
      const double value = double(l.CASTKA);
      sum += value;
      double rounded = value;
      common::RoundToHundredths(rounded);
      // Catches a line holding more than two decimals: 12.344 rounds to 12.34 and 0.0040 is
      // reported. The tolerance lets through the tiny errors of binary fractions.
      if (std::fabs(value - rounded) > 0.0001)
        out.push_back(doc + " R(" + common::IntToText2ZeroPad(n) + std::string("), chyba zaúčtování : "_kam) +
                      amount(value - rounded));
    }
    // Compares the header's two sides together with the sum of the lines: 1000.00 against lines of
    // 600.00 and 399.50 reports 0.5000. A negative figure means the lines hold more than the
    // header.
    const double difference = double(h.KC_MADATI) + double(h.KC_DAL) - sum;
    if (std::fabs(difference) > 0.0001)
      out.push_back(doc + std::string(", chyba zaúčtování : "_kam) + amount(difference));
  }
  recfile::ResetEngineStatus();
  out.push_back(std::string(" = celkem zpracováno : "_kam) + std::to_string(count) + std::string(" záznamů ..."_kam));
  return out;
}

namespace {

void FileCheckPageHeader() {
  common::PrintPageHeaderNarrow(
      std::string("Kontrola souboru za období ["_kam) + common::PeriodSettings.ucetniObdobi + "]", "", "");
}

}  // namespace

// Writes the check as a report file in the list folder and then opens it for viewing.
void CheckAccountingDocumentFile() {
  if (!IsDocumentWorkAreaAllocated()) return;
  const std::string name = shell::GetListFolder() + "UD_TEST" + shell::GetPeriodListExt();
  // The name has to be set before the output is opened. A true result from the opening means there
  // is no report to write, and the method ends there.
  print::ReportOutput().ReportFileName = name;
  if (print::OpenReportOutput(FileCheckPageHeader)) return;
  for (const std::string& line : DocumentFileCheckLines()) print::WriteReportLine(line);
  // Closed before the viewer is called, so that it finds the complete file.
  print::CloseReportOutput();
  recfile::ViewReportHook(name);
}

namespace {

// The last screen row of the list. The lines panel starts on the next row, so moving this value
// moves both.
constexpr int kListBottom = 16;

// Compares the folder part of the file's name, up to and including the last separator; a name
// without a folder does not count as archive.
bool OpenedFromArchive(const recfile::TRecordFile* file) {
  const std::string& name = file->Name;
  const size_t cut = name.find_last_of("/\\");
  return cut != std::string::npos && shell::IsArchiveFolder(name.substr(0, cut + 1));
}

void DrawLinesPanel(const TAccountingDocumentHeader& h) {
  // A screen of 25 rows leaves 7 for the panel, on rows 17 to 23. With 18 rows or fewer nothing is
  // drawn.
  const int rows = platform::ScreenRows() - 2 - kListBottom;
  if (rows < 1) return;
  const std::vector<std::string> panel = DocumentLinesPanel(h, rows);
  const uint8_t attr = ui::ColorSets().DocLineColors[0];
  for (size_t i = 0; i < panel.size(); ++i) WriteScreenText(1, kListBottom + 1 + int(i), panel[i], attr);
}

// Called by the list for its current record. It loads the document into the work area and draws
// its lines; a record that cannot be read leaves a zeroed header, so the previous document does
// not stay there.
void ReadDocumentForList(int32_t number) {
  TDocumentWorkArea& w = DocumentWorkArea();
  if (!recfile::ReadRecordAt(w.HeaderFile, Bytes(w.Header), number)) w.Header = TAccountingDocumentHeader{};
  recfile::ResetEngineStatus();
  // Saved and Header start out as the same image of the record.
  w.Saved = w.Header;
  DrawLinesPanel(w.Header);
  // A new screen size (with a form over the list, too) draws the lines of
  // this document again at that size.
  ui::SetWindowPane(static_cast<ui::TWindow*>(w.HeaderFile->BrowseWindow),
                    [header = w.Header] { DrawLinesPanel(header); });
}

// The search dialog's one field by the current key, entered into a zeroed
// header image.
struct TDocumentSearch {
  // Serves the keys searched by text; key 4 uses the date and key 7 the amount.
  std::string text;
  int32_t date = 0;
  TReal48 amount;
};
// Kept outside the two functions below because the form fills it and the key is built from it
// afterwards.
TDocumentSearch gSearch;

// Offers the one field that belongs to the current sort key. The values are cleared first, so an
// earlier search does not show up in the new form.
void BuildDocumentSearchField(ui::TEntryScreen& s, recfile::TRecordFile* file, bool) {
  gSearch = TDocumentSearch{};
  // The key numbers have to agree with those in BuildDocumentSearchKey, which reads the member
  // filled here.
  switch (file->CurrentKey) {
    case 1: ui::AddStringField(s, "Číslo dokladu : "_kam, 2, 3, "999999", 2, 19, 6, 0, nullptr, gSearch.text); break;
    case 2: ui::AddStringField(s, "SuAu : ", 2, 3, "999999", 2, 10, 6, 0, nullptr, gSearch.text); break;
    case 3: ui::AddStringField(s, "Vnitřní doklad : "_kam, 2, 3, "999999", 2, 20, 6, 0, nullptr, gSearch.text); break;
    case 4:
      ui::AddDateField(s, "Datum vystavení : "_kam, 2, 3, common::LongDatePicture(), 2, 21, 0, 0, 0, gSearch.date);
      break;
    case 5:
      ui::AddStringField(s, "Text platby : ", 2, 3, std::string(30, 'X'), 2, 17, 30, 0, nullptr, gSearch.text);
      break;
    case 6:
      ui::AddStringField(s, "Subjekt platby : ", 2, 3, std::string(22, 'X'), 2, 20, 22, 0, nullptr, gSearch.text);
      break;
    case 7: ui::AddRealField(s, "Hodnota dokladu : ", 2, 3, "########.##", 2, 21, 0, 0, 0, 2, gSearch.amount); break;
    default:
      ui::AddStringField(s, "Evidenční doklad : "_kam, 2, 3, std::string(10, '9'), 2, 22, 10, 0, nullptr, gSearch.text);
      break;
  }
}

// Puts the entered value into an otherwise zeroed header and lets the usual key builder make the
// search key from it, so it has the same form as the keys built for real documents.
void BuildDocumentSearchKey(std::string& key, int, recfile::TRecordFile* file) {
  TAccountingDocumentHeader h{};
  const int order = file->CurrentKey;
  switch (order) {
    // Numbers are right-aligned to the width of their field, so that a short entry lines up with
    // the stored numbers.
    case 1: h.DOKLAD = common::RightAlignNumber(gSearch.text, 6); break;
    case 2: h.SUAUR = gSearch.text; break;
    case 3: h.CISLOVETY = common::RightAlignNumber(gSearch.text, 6); break;
    case 4: h.DATVYST = gSearch.date; break;
    case 5: h.TEXTPLATBY = gSearch.text; break;
    case 6: h.JMENO = gSearch.text; break;
    // The other side stays zero, so the total of the two is the amount entered.
    case 7: h.KC_MADATI = gSearch.amount; break;
    default: h.EVIDOKLAD = common::RightAlignNumber(gSearch.text, 10); break;
  }
  // The search stops at the first document with the value entered.
  if (order == 2 || order >= 4) h.DOKLAD = "000000";
  NormalizeDocumentHeader(h);
  BuildDocumentHeaderKey(key, Bytes(h), order);
}

// The list's edit (F4) of one document: refused while another station
// edits it, marked as in use around the editor.
bool gEditLeftWithEsc = false;
// Returns false when the document is in use elsewhere or the editor was left without success; in a
// walk over marked documents that also ends the walk, so Esc skips the rest.
bool EditListedDocument(recfile::TRecordFile* file, uint8_t* record) {
  TDocumentWorkArea& w = DocumentWorkArea();
  if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(file)) return false;
  // The editor works on the work area's header, so the record has to be copied there before it is
  // called.
  std::memcpy(Bytes(w.Header), record, sizeof w.Header);
  ui::MarkRecordInUseHook(file);
  gEditLeftWithEsc = !EditAccountingDocument(true);
  ui::ReleaseRecordInUseHook(file);
  return !gEditLeftWithEsc;
}

// Edits the marked documents one after another or, with none marked, the current one.
void EditMarkedDocuments(recfile::TRecordFile* file) {
  TDocumentWorkArea& w = DocumentWorkArea();
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    // The width is changed only for the walk and put back after it. The editor is allocated once
    // for all the marked documents, not once for each.
    const uint8_t width = ZeroVatTypeWidth();
    ZeroVatTypeWidth() = 3;
    AllocDocumentEditor();
    TAccountingDocumentHeader buffer{};
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, Bytes(buffer),
                                   [](recfile::TRecordFile* f, uint8_t* r) { return EditListedDocument(f, r); });
    FreeDocumentEditor();
    ZeroVatTypeWidth() = width;
  } else if (file->CurrentRecord > 0 && recfile::ReadRecordAt(file, Bytes(w.Header), file->CurrentRecord)) {
    if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(file)) return;
    ui::MarkRecordInUseHook(file);
    EditDocumentFromList(true);
    ui::ReleaseRecordInUseHook(file);
  }
  recfile::ResetEngineStatus();
}

// A closed period passed by the check (data protection off) is written to
// the program log.
bool PeriodOpenForNewDocument() {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  // CheckPeriodOpen gives true when entry is refused, hence the reversed result.
  if (common::CheckPeriodOpen(period)) return false;
  // Reached only after the check let the period through; a period closed by accounting or by VAT
  // therefore means the user confirmed it.
  if (common::IsClosedByAccounting(period) || common::IsClosedByVat(period))
    WriteProgramLogLine(std::string("Uzavřené období "_kam) + period +
                        std::string(" - nový doklad pořízen po potvrzení uživatele"_kam));
  return true;
}

// The delete test of the list: a locked document deleted on the user's
// word (data protection off) is written to the program log.
bool DeleteTestLogged(const uint8_t* record) {
  const TAccountingDocumentHeader& h = AsDocumentHeader(record);
  const bool locked = h.DATUZA != 0 || h.UZAVERKADP != 0;
  // The test comes before the logging, so a refused deletion leaves no line in the program log.
  if (!CanDeleteAccountingDocument(record)) return false;
  if (locked)
    WriteProgramLogLine(std::string("Doklad ["_kam) + common::TrimText(h.DOKLAD.view()) +
                        std::string("] je uzamčen - zrušen po potvrzení uživatele"_kam));
  return true;
}

// Command 69 over one marked document: false ends the walk.
bool ChangeDeductionOfRecord(recfile::TRecordFile* file, uint8_t* record) {
  TAccountingDocumentHeader h{};
  std::memcpy(Bytes(h), record, sizeof h);
  // The unchanged image is needed later: the update is given both the old and the new record.
  const TAccountingDocumentHeader before = h;
  const uint8_t refused = MoveToFullDeduction(h);
  if (refused != 0) {
    // The position of a text is the refusal number returned by MoveToFullDeduction; a new refusal
    // there needs its text here.
    static const std::string_view reasons[] = {"", "Doklad je uzavřena daňovou nebo účetní uzávěrkou."_kam,
                                               "Doklad je typu <Vrácení daně>."_kam,
                                               "Doklad neobsahuje přijatá plnění DPH."_kam};
    // A refused document stays as stored. The answer becomes the result, so yes goes on with the
    // next marked document and no stops.
    return QuestionHook(BoxedLineHook("Zákaz změny typu odpočtu"_kam) + std::string("Doklad číslo : "_kam) +
                        common::TrimText(before.DOKLAD.view()) + "~" + std::string(reasons[refused]) + "~" +
                        std::string("Pokračovat v akci?"_kam));
  }
  recfile::UpdateRecord(file, Bytes(const_cast<TAccountingDocumentHeader&>(before)), Bytes(h), file->CurrentRecord);
  recfile::ResetEngineStatus();
  return true;
}

// The list's commands that the documents serve themselves; false when done.
bool DocumentListCommand(recfile::TRecordFile* file) {
  const uint8_t mode = DocumentMode();
  switch (file->BrowseCommand) {
    case 35:
      shell::SelectMacro(DocumentMacroNumber(2));
      // The conditions run from left to right: the check of the period, which may write to the
      // log, is reached only when a new record is allowed at all.
      if (mode != 4 && common::NewRecordAllowed(file) && PeriodOpenForNewDocument()) EditDocumentFromList(false);
      return false;
    case 36:
      shell::SelectMacro(DocumentMacroNumber(3));
      if (mode != 4) EditMarkedDocuments(file);
      return false;
    // Copying is not done for documents: the command selects its macro and counts as served, so
    // the list does not make a copy of its own.
    case 37: shell::SelectMacro(DocumentMacroNumber(4)); return false;
    case 38:
      // F6 of the export mode: the marked documents go to the exchange.
      if (mode != 4) return true;
      ExportSelectedAccountingDocuments(DocumentListCommandNumber());
      return false;
    // Left to the list except in the export mode, where it is swallowed without effect.
    case 40: return mode != 4;
    case 41: PrintDocument(file, mode); return false;
    case 52: CheckAccountingDocumentFile(); return false;
    case 69: ChangeVatDeductionGroup(file); return false;
    case 32:
      // The header file and then its lines.
      if (common::MayRebuild(file)) {
        // The lines are rebuilt only if the rebuild of the headers succeeded.
        if (ui::RebuildOpenTableHook(file)) ui::RebuildOpenTableHook(DocumentWorkArea().LineFile);
      } else {
        common::ReportActionNotAllowed(file, "Rekonstrukce dat");
      }
      return false;
    case 51: PlayEditorMacro(); return false;
    default: return true;
  }
}

void ToggleDocumentOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  static const std::vector<std::string> items = {"1. Doklad",
                                                 "2. SuAu + doklad",
                                                 "3. Datum pohybu + doklad",
                                                 "4. Text platby",
                                                 "5. Subjekt platby",
                                                 std::string("6. Částka"_kam),
                                                 std::string("7. Evidenční doklad"_kam),
                                                 std::string("8. Vnitřní číslo dokladu"_kam)};
  // Translates menu positions to file keys, since the menu has its own order: item 3 (date) is key
  // 4 and item 8 (internal number) is key 3.
  static const int keys[8] = {1, 2, 4, 5, 6, 7, 8, 3};
  int current = 1;
  for (int i = 0; i < 8; ++i)
    if (keys[i] == file->CurrentKey) current = i + 1;
  std::vector<std::string> padded;
  for (const std::string& s : items) padded.push_back(Cell(s, 25));
  // Each item's hint is its own text, but the internal number's says who assigns it.
  std::vector<std::string> hints = items;
  hints.back() = std::string("Program čísluje automaticky"_kam);
  const int chosen = codelists::ChooseFromMenu(40, 5, std::string(" Třídění "_kam), padded, current, hints);
  // Leaving the menu without a choice keeps the current order.
  if (chosen < 1) return;
  file->CurrentKey = uint8_t(keys[chosen - 1]);
  // The key text is made again from the current document under the new key, so the list stays on
  // that document after the change of order.
  BuildDocumentHeaderKey(file->CurrentKeyText, Bytes(DocumentWorkArea().Header), file->CurrentKey);
}

}  // namespace

// Prepares the header file and the browse for the mode, runs the list and restores what it
// changed. Each value saved in a kept... variable has its counterpart after the browse, so a
// setting added here needs both halves. Leaving at the first test is harmless to them, as nothing
// has been changed yet.
void AccountingDocumentsModule() {
  if (!IsDocumentWorkAreaAllocated()) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  const uint8_t mode = DocumentMode();
  ResetDocumentSelection();
  recfile::TRecordFile* file = w.HeaderFile;
  file->Description = common::TrimText(DocumentListTitle(mode, OpenedFromArchive(file)));
  codelists::TListBrowse b;
  b.left = 1, b.top = 2, b.right = 79, b.bottom = kListBottom;
  b.rowText = [](const uint8_t* r, int order) { return FormatDocumentRow(AsDocumentHeader(r), order); };
  b.heading = [](int order) { return DocumentListHeading(order); };
  b.currentRecord = ReadDocumentForList;
  b.searchForm = BuildDocumentSearchField;
  b.searchKey = BuildDocumentSearchKey;
  b.sort = ToggleDocumentOrder;
  b.markCount = &w.MarkedCount;
  b.frameText = [](int32_t) { return MarkedDocumentsText(); };
  // Modes 1 and 2 list only the documents of cash accounts, or of the others;
  // the filter stays also when no document passes it (the list then offers a
  // new document instead of showing the other kind).
  const bool keptKeepFilter = ui::BrowseAccessState.KeepFilterWhenEmpty;
  ui::BrowseAccessState.KeepFilterWhenEmpty = true;
  const auto keptTest = file->MarkTest;
  const uint8_t keptSelection = file->SelectionOnly;
  if (mode == 1 || mode == 2) {
    // The unary plus turns each lambda into a plain function pointer, giving both branches one
    // type. Such a function cannot capture the mode, so each mode has its own.
    file->MarkTest = mode == 1 ? +[](const uint8_t* r) { return DocumentShownInMode(AsDocumentHeader(r), 1); }
                               : +[](const uint8_t* r) { return DocumentShownInMode(AsDocumentHeader(r), 2); };
    // RestoreDocumentListFilter looks for this value to tell that the mode's filter is in force.
    file->SelectionOnly = 1;
  }
  // Mode 4 marks with + only the documents never exported.
  const auto keptSelectFilter = ui::BrowseCommands.BrowseSelectFilter;
  if (mode == 4)
    ui::BrowseCommands.BrowseSelectFilter = [](const uint8_t* r) { return AsDocumentHeader(r).DATUMEXPOR == 0; };
  const auto keptDeleteTest = file->CanDelete;
  // Replaces the file's delete test, so that deleting a locked document from this list is logged.
  file->CanDelete = DeleteTestLogged;
  const auto keptRights = file->AccessArea;
  file->AccessArea = DocumentRightsCommand(mode);
  shell::SelectMacro(DocumentMacroNumber(1));
  // An empty file has no list to browse: the first document is entered at
  // once, as after F3, and the list follows when it was saved.
  if (mode != 4 && !recfile::HasRecords(file) && common::NewRecordAllowed(file) && PeriodOpenForNewDocument())
    EditDocumentFromList(false);
  // The list's command hook only now: each browse takes it for its own call,
  // and the lists the first document's editor opens (the chart, the partners)
  // must keep their own commands. Scoped, so that an empty period does not
  // leave it to the next list.
  const auto outer = ui::BrowseCommandHook.Get();
  // The previous hook is captured and asked first; when it returns false the command is already
  // settled and the documents' own commands are not tried.
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, [outer](recfile::TRecordFile* f) {
    if (!outer(f)) return false;
    if (DocumentListCommand(f)) return true;
    f->BrowseCommand = 0;  // done here: the browse goes on without it
    return false;
  });
  // The export mode names its own keys; the others the list's keys but copy,
  // which the documents do not make.
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook, [mode](recfile::TRecordFile*, bool select) {
    if (mode == 4) ui::ShowHintsExportSortMark();
    else ui::ShowKeyHints(ui::BrowseHintsWithout(select, {"F5"}));
  });
  // The menu as the hint line: no copy (the export mode's menu is whole).
  const ui::TBrowseMenuLeftOut menu(file, mode != 4 ? std::vector<uint8_t>{37} : std::vector<uint8_t>{});
  TAccountingDocumentHeader saved{};
  // Asked again because the first document may have been abandoned; a file still empty ends the
  // module without a list.
  if (recfile::HasRecords(file)) codelists::BrowseCodeList(file, false, b, Bytes(saved), Bytes(w.Header));
  // These settings belong to the shared file and to the browse, so left as they are they would
  // filter the next list or apply this one's rights to it. The scoped hooks go back by themselves
  // at the end of the function.
  file->AccessArea = keptRights;
  file->CanDelete = keptDeleteTest;
  ui::BrowseCommands.BrowseSelectFilter = keptSelectFilter;
  file->MarkTest = keptTest;
  file->SelectionOnly = keptSelection;
  ui::BrowseAccessState.KeepFilterWhenEmpty = keptKeepFilter;
}

// The command that started the list, 0 until the registered entry sets it. It is handed to the
// export and serves as the rights number outside modes 1 to 3.
uint16_t& DocumentListCommandNumber() {
  static uint16_t command = 0;
  return command;
}

uint16_t DocumentRightsCommand(uint8_t mode) {
  switch (mode) {
    case 1: return 96;
    case 2: return 116;
    case 3: return 119;
    default: return DocumentListCommandNumber();
  }
}

// Only modes 1 and 2 have a print form; in the others the command does nothing.
void PrintDocument(recfile::TRecordFile* file, uint8_t mode) {
  if (mode == 1) PrintCashDocument(file);
  else if (mode == 2) PrintAccountingDocument(file);
}

// Moves the deduction group for the marked documents, or for the current one when none is marked,
// after checking the period and asking once for the whole run.
void ChangeVatDeductionGroup(recfile::TRecordFile* file) {
  // The limit is the last period number refused; the message gives 01-2001 as the first period
  // allowed.
  if (common::PeriodNumber(common::PeriodSettings.ucetniObdobi) <= 10100) {
    WarningHook(BoxedLineHook("Zákaz změny typu odpočtu DPH"_kam) +
                std::string("Opravovat typ odpočtu je možno pro období [01-2001] a vyšší."_kam));
    return;
  }
  if (!QuestionHook(BoxedLineHook("Změna typu odpočtu DPH"_kam) +
                    std::string("Program převede u všech označených dokladů údaje DPH ze skupiny <Krácení nároku> "
                                "do skupiny <Plný nárok na odpočet>.~Pokračovat v akci?"_kam)))
    return;
  TAccountingDocumentHeader buffer{};
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Změna odpočtu"_kam, file, Bytes(buffer),
                                   ChangeDeductionOfRecord);
  } else if (file->CurrentRecord > 0 && recfile::ReadRecordAt(file, Bytes(buffer), file->CurrentRecord)) {
    ChangeDeductionOfRecord(file, Bytes(buffer));
  }
  recfile::ResetEngineStatus();
}

// Puts the list's filter back in force. The mode's own test is used only while the file still
// carries the setting made by AccountingDocumentsModule; otherwise the standard filter applies.
void RestoreDocumentListFilter() {
  if (!IsDocumentWorkAreaAllocated()) return;
  recfile::TRecordFile* file = DocumentWorkArea().HeaderFile;
  const uint8_t mode = DocumentMode();
  if ((mode == 1 || mode == 2) && file->SelectionOnly == 1) ui::SetBrowseFilterMode(true, ui::TableMarkTest(file));
  else ui::UseStandardBrowseFilter();
}

void RegisterDocumentModuleEntry() {
  shell::RegisterModuleEntry("AccountingDocumentsModule", [](const shell::TCommandCall& c) {
    // The first character of the arguments is the mode as a digit, so "1" gives mode 1; without
    // arguments it is 2. Mode and command number must both be set before the module starts, as it
    // reads them while setting up the list.
    DocumentMode() = uint8_t(c.args.empty() ? 2 : c.args[0] - '0');
    DocumentListCommandNumber() = uint16_t(c.command);
    AccountingDocumentsModule();
  });
}

}  // namespace orb::ledger
