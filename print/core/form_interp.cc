/*
 * Prints a module's documents through text forms into one report file. PrintWithForm loads a form,
 * checks its page geometry, installs the page header and footer hooks and calls PrintDocument for
 * the chosen records and copies. PrintDocument gets the item count from the module and sends the
 * form's sections through PrintSection, which fills a line by way of LookupField and then writes
 * it. The page hooks take no arguments, so the running form and module sit in g_run, which means
 * that prints cannot be nested. The sheet and slot counts come from the section lengths alone, so
 * they hold only for a form that passed CheckFormGeometry.
 */
#include "print/core/form_interp.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "print/core/print_choice.h"
#include "print/core/report_output.h"
#include "print/core/variables_file.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::print {

std::vector<TMarkedRecord> SelectedRecordsOf(recfile::TRecordFile* table, uint8_t* buffer) {
  std::vector<TMarkedRecord> out;
  // The callback is a lambda without captures, so it reaches the result through this static
  // pointer. It is set before the walk and cleared after it; a nested call would redirect the
  // outer one.
  static std::vector<TMarkedRecord>* gOut = nullptr;
  gOut = &out;
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0)
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, buffer,
                                   [](recfile::TRecordFile* t, uint8_t*) {
                                     gOut->push_back({t->CurrentRecord, 0});
                                     return true;
                                   });
  recfile::ResetEngineStatus();
  gOut = nullptr;
  return out;
}

namespace {

struct TPrintRun {
  IPrintModule* module = nullptr;
  TPrintFormState* st = nullptr;
  // Set by LookupField while a line is being filled and read by PrintSection right after: the line
  // is then not written.
  bool dropLine = false;
};
// st points to a form owned by one pass of the loop in PrintWithForm, so nothing may hold on to it
// beyond that pass.
TPrintRun g_run;

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

std::string Number(std::string_view picture, std::string_view fallback, int32_t value) {
  return common::FormatIntegerPicture(picture.empty() ? fallback : picture, value);
}

std::string ShortName(std::string_view path) {
  const size_t p = path.find_last_of("\\/");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

int32_t SheetsOfDocument(const TPrintFormState& st) {
  if (st.pagingOff) return 1;
  return SheetsForItems(GeometryOf(st), st.items);
}

// With DirectOutput nothing is laid over the item rows; PrintDocument then reserves no slots for
// the text either.
bool AuxToMerge(const TPrintFormState& st) {
  return !ViewerSettings().DirectOutput && !st.noAuxText && st.auxLines > 0;
}

void WriteLine(const std::string& text, bool paged) {
  if (paged) WriteReportTaggedLine(text);
  else WriteReportTaggedLineRaw(text);
}

// The value of a field of an ordinary section.
bool LookupField(TPrintFormState& st, const std::string& field, int32_t item, std::string& value) {
  // Rows past the document's own items, such as padding or rows for the auxiliary text, resolve no
  // field. Headers and footers ask with item 0 and get through.
  if (item > st.ownItems) return false;
  IPrintModule& m = *g_run.module;
  const std::string picture = FieldPicture(st, field);
  TReportOutputState& out = ReportOutput();
  // "@@&" gives the variable's text without a picture, "@&" formats it. This test must stay ahead
  // of the stripping below, which would turn "@@&X" into "@&X".
  if (field.rfind("@@&", 0) == 0) {
    VariableLookupHook(value, field.substr(3), 0);
    return !value.empty();
  }
  const std::string name = field.rfind("@@", 0) == 0 ? field.substr(1) : field;
  if (name.rfind("@&", 0) == 0) {
    std::string raw;
    VariableLookupHook(raw, name.substr(2), 0);
    if (raw.empty()) return false;
    value = picture.empty() ? raw : common::FormatByTextPicture(picture, raw);
    return true;
  }
  if (name == "@PZT") {
    value = Number(picture, "####", st.documents);
    return true;
  }
  if (name == "@PRD") {
    std::string aux;
    int32_t items = 0;
    m.Document(1, aux, items);
    // The count of record 1 replaces the document's own count, so the test at the top and the
    // place of the moving footer in PrintItems follow the new number. st.items keeps its value.
    st.ownItems = items;
    value = Number(picture, "####", items);
    return true;
  }
  if (name == "@SOUBOR") {
    value = common::FormatByTextPicture(picture, ShortName(out.ReportFileName));
    return true;
  }
  if (name == "@POZN") {
    value = common::FormatByTextPicture(picture, std::string(35, '.'));
    return true;
  }
  if (name == "@STRANA") {
    value = Number(picture, "##", out.PageCounter);
    return true;
  }
  if (name == "@LISTU") {
    value = Number(picture, "##", SheetsOfDocument(st));
    return true;
  }
  if (name == "@STRN") {
    value = Number("", "##", out.PageCounter) + "/" + Number("", "##", SheetsOfDocument(st));
    return true;
  }
  if (name == "@R") {
    if (item < 1 || item > st.ownItems) return false;
    value = Number(picture, "##.", item);
    return true;
  }
  // The auxiliary text is written at once, ahead of the line being filled, and that line is
  // dropped. auxNext ends up past the last line, so nothing is left for a second such field or for
  // the item rows.
  if (name == "@POMTEXT" && !st.noAuxText && st.auxLines > 0) {
    while (st.auxNext < st.auxText.size()) WriteReportLine(st.auxText[st.auxNext++]);
    g_run.dropLine = true;
    return false;
  }
  // The built-in names come first, then the hook; the module is asked only for what neither
  // resolved. The value is emptied in between so that nothing the hook left in it reaches the
  // module.
  if (FormVariableHook(name, picture, value)) return true;
  value.clear();
  return m.Field(name, item, picture, value);
}

// FillFormLine: fields, then the auxiliary text laid over the item slots.
std::string FillFormLine(TPrintFormState& st, const std::string& source, int32_t item) {
  std::string line = FillFields(source, st.insertMode, [&](const std::string& name, std::string& value) {
    return LookupField(st, name, item, value);
  });
  // PrintItems turns mergeActive on only after the moving footer, so the text never covers the
  // document's own items.
  if (st.mergeActive && AuxToMerge(st) && item > st.ownItems) {
    // Without its tags the line is the plain text it shows; the auxiliary
    // text is laid over that by its columns, and the whole is data again.
    StripPrintCodes(line);
    if (st.auxNext < st.auxText.size()) {
      const std::string& t = st.auxText[st.auxNext++];
      // The text starts in column 2 until one of its lines is longer than the row; from then on
      // column 1 is used for the rest of the document. A 60-character line over a 40-character row
      // widens the row to 60 and covers it from column 1.
      if (t.size() > line.size()) {
        line.resize(t.size(), ' ');
        st.mergeColumn = 1;
      }
      const size_t col = size_t(st.mergeColumn - 1);
      if (line.size() < col + t.size()) line.resize(col + t.size(), ' ');
      line.replace(col, t.size(), t);
    }
    line = EscapeReportData(line);
    // Taking the last text line ends the overlay, and later rows print as the form has them.
    if (st.auxNext >= st.auxText.size()) st.mergeActive = false;
  }
  return line;
}

// Summary lines know only the item number, the page number and the module's fields. The limit to
// ownItems in LookupField does not apply, because the items here are those of a linked record.
std::string FillSummaryLine(TPrintFormState& st, const std::string& source, int32_t item) {
  return FillFields(source, st.insertMode, [&](const std::string& name, std::string& value) {
    const std::string picture = FieldPicture(st, name);
    if (name == "@R") {
      if (item < 1) return false;
      value = Number(picture, "##.", item);
      return true;
    }
    if (name == "@STRANA") {
      value = Number(picture, "##", ReportOutput().PageCounter);
      return true;
    }
    value.clear();
    return g_run.module->Field(name, item, picture, value);
  });
}

void PrintSection(int section, int32_t item, bool paged) {
  TPrintFormState& st = *g_run.st;
  const int n = st.SectionLines(section);
  for (int i = 0; i < n; ++i) {
    if (ReportOutput().OutputFailed) return;
    g_run.dropLine = false;
    const std::string line = FillFormLine(st, st.Line(section, i), item);
    // The test is made on the filled line. A line that is exactly STOP prints nothing, yet it
    // still counts as a line of its section and so enters the geometry.
    if (g_run.dropLine || line == "STOP") continue;
    WriteLine(line, paged);
  }
}

void PrintSummarySection(int section, int32_t item) {
  TPrintFormState& st = *g_run.st;
  for (int i = 0; i < st.SectionLines(section); ++i) {
    const std::string line = FillSummaryLine(st, st.Line(section, i), item);
    if (line != "STOP") WriteReportTaggedLine(line);
  }
}

// The header for further pages is taken only when the form has one and the page is not the first.
// Otherwise each page repeats the first header, which SheetsForItems reckons with as well.
void PrintPageHeader() {
  TPrintFormState& st = *g_run.st;
  const bool next = st.SectionLines(fsDalsiZahlavi) > 0 && ReportOutput().PageCounter != 1;
  PrintSection(next ? fsDalsiZahlavi : fsZahlavi, 0, false);
}
void PrintPageFooter() { PrintSection(fsPata, 0, false); }

void PrintSummaryHeader() {
  TPrintFormState& st = *g_run.st;
  for (int i = 0; i < st.SectionLines(fsSumHlava); ++i)
    WriteReportTaggedLineRaw(FillSummaryLine(st, st.Line(fsSumHlava, i), 0));
}

// Without PARAMETRY lines the module is not asked. With them only the answer byte 3 leaves an item
// out; a module that does not answer leaves the value empty and the item is printed.
bool ItemPrintAllowed(int32_t m) {
  TPrintFormState& st = *g_run.st;
  if (st.SectionLines(fsParametry) == 0) return true;
  std::string value;
  g_run.module->Field("\x02", m, "", value);
  return value != "\x03";
}

void PrintItems() {
  TPrintFormState& st = *g_run.st;
  TReportOutputState& out = ReportOutput();
  const TFormGeometry g = GeometryOf(st);
  const int32_t r = g.item;
  // Past ownItems the loop goes on over the slots added for the auxiliary text or, on a fixed
  // page, over the slots that fill its sheets.
  const int32_t last = st.fixedPage ? FixedPageItemSlots(g, st.items) : st.items;
  auto freeBlocks = [&] { return r > 0 ? (int32_t(out.PageLength) - int32_t(out.LineCounter) - g.footer + 1) / r : 0; };
  for (int32_t m = 1; m <= last && !out.OutputFailed; ++m) {
    // A single document moves the progress by items; with several, PrintDocument moves it once per
    // copy.
    if (st.documents == 1) recfile::ProgressHooks.Step();
    if (ItemPrintAllowed(m)) PrintSection(fsRadek, m, true);
    if (!(st.movingFooter && m == st.ownItems)) continue;
    if (st.fixedPage && g.movingFooter + g.footer + int32_t(out.LineCounter) - int32_t(out.PageLength) - 1 > 0)
      PrintSection(st.SectionLines(fsPokracovani) > 0 ? fsPokracovani : fsRadek, m + 1, true);
    PrintSection(fsPohyblivaPata, 0, true);
    st.movingFooterPrinted = true;
    int32_t next = m + 1;
    if (AuxToMerge(st)) {
      // If the rest of the page is too short for the whole text, its free blocks are printed while
      // mergeActive is still off. They carry no text, which then begins after them.
      const int32_t free = freeBlocks();
      if (free < st.auxSlots)
        for (int32_t k = 0; k < free; ++k) PrintSection(fsRadek, next++, true);
      st.mergeActive = true;
    }
    if (st.fixedPage) {
      // The fixed page is padded with item blocks down to its footer. The loop must end here, or
      // the remaining slots would be printed in addition to the padding.
      const int32_t n = freeBlocks();
      for (int32_t k = 0; k < n; ++k) PrintSection(fsRadek, next, true);
      return;
    }
  }
}

void PrintFormSummary() {
  TPrintFormState& st = *g_run.st;
  IPrintModule& m = *g_run.module;
  if (!m.HasSummary() || (st.SectionLines(fsSumRadek) == 0 && st.SectionLines(fsSumHlava) == 0)) return;
  TReportOutputState& out = ReportOutput();
  // The summary has its own page header and no footer. The document's hooks are put back at the
  // end, so a return added in between would leave the next pages under the summary's header.
  const TProc savedHeader = out.PageHeaderProc, savedEnd = out.PageEndProc, savedChanged = out.PrinterChangedHook;
  out.PageHeaderProc = PrintSummaryHeader;
  out.PageEndProc = EmptyProcedure;
  out.PrinterChangedHook = EmptyProcedure;
  int32_t record = 0;
  m.Summary(0, record);
  m.Summary(2, record);
  ResetPageCounters();
  int32_t linked = 0;
  while (m.Summary(3, record)) ++linked;
  if (linked > 1) {
    std::string aux;
    int32_t items = 0;
    while (m.Summary(3, record) && m.Document(record, aux, items)) {
      PrintSummarySection(fsSumZahlavi, 0);
      for (int32_t i = 1; i <= items; ++i) PrintSummarySection(fsSumRadek, i);
      PrintSummarySection(fsSumPata, 0);
    }
  }
  m.Summary(1, record);
  m.Summary(2, record);
  out.PageHeaderProc = savedHeader;
  out.PageEndProc = savedEnd;
  out.PrinterChangedHook = savedChanged;
  if (linked > 0) NewPage();
}

// One copy of one document.
void PrintDocument(int32_t record, bool hasSelection, bool printItems, int32_t& counted, int32_t total) {
  TPrintFormState& st = *g_run.st;
  IPrintModule& m = *g_run.module;
  std::string auxName;
  if (st.SectionLines(fsTypVypisu) > 0) auxName = common::TrimText(st.Line(fsTypVypisu, 0));
  std::string none;
  m.Field("NULUJ", -1, "", none);
  st.movingFooter = st.SectionLines(fsPohyblivaPata) > 0;
  st.movingFooterPrinted = false;
  ++counted;
  if (st.documents > 1) recfile::ProgressHooks.Step();
  (void)total;
  ResetPageCounters();
  int32_t items = 0;
  const bool ok = m.Document(record, auxName, items);
  // The TYPVYPISU line only tells the module what is wanted. Clearing the name here means that a
  // form with that section never reads an auxiliary file.
  if (st.SectionLines(fsTypVypisu) > 0) auxName.clear();
  if (!ok) return;
  // ownItems stays the module's count, while items grows below by the slots reserved for the
  // auxiliary text.
  st.ownItems = st.items = items;
  st.auxLines = st.auxSlots = 0;
  st.auxText.clear();
  st.auxNext = 0;
  st.mergeColumn = 2;
  st.mergeActive = false;
  if (!st.noAuxText && !common::TrimText(auxName).empty()) {
    st.auxName = common::TrimText(auxName);
    if (!ReadTextLines(st.auxName, st.auxText)) {
      if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, st.auxName, 2))
        WarningHook(std::string("Formuláře~"_kam) + st.auxName);
      // An unreadable auxiliary file leaves out this copy before any of its lines is written; the
      // caller goes on with the next one.
      st.formError = true;
      st.auxText.clear();
      return;
    }
    st.auxLines = int32_t(st.auxText.size());
    const int32_t r = st.SectionLines(fsRadek);
    // Rounded up to whole item blocks: 7 text lines at 3 lines an item take (7 + 2) / 3 = 3 slots.
    if (!ViewerSettings().DirectOutput && r > 0) st.auxSlots = (st.auxLines + r - 1) / r;
    st.items += st.auxSlots;
  }
  if (ReportOutput().OutputFailed) return;
  if (st.SectionLines(fsUvodniList) > 0) {
    PrintSection(fsUvodniList, 0, false);
    NewPage();
    // PrintPageHeader chooses the header by PageCounter and @STRANA prints it, so the cover sheet
    // must not count as a page of the document.
    ResetPageCounters();
  }
  // The first header and the last footer are printed by direct calls, not through the page hooks.
  // On a continuous form, whose hooks are empty, they are the only ones.
  PrintPageHeader();
  if (printItems) PrintItems();
  PrintPageFooter();
  if (hasSelection && !st.fixedPage) NewPage();
  st.auxText.clear();
  st.auxName.clear();
  st.auxLines = 0;
  PrintFormSummary();
}

// Runs once per record, after all its copies. What follows a semicolon is cut off, so "tisk ; x"
// reaches the module as "TISK". Empty lines are passed on too, unlike in PassFormParameters.
void RunFormActions() {
  TPrintFormState& st = *g_run.st;
  for (int i = 0; i < st.SectionLines(fsAkce); ++i) {
    std::string a = st.Line(fsAkce, i);
    const size_t semi = a.find(';');
    if (semi != std::string::npos) a.resize(semi);
    a = Upper(common::TrimText(a));
    std::string none;
    g_run.module->Field(a, -1, "", none);
  }
}

// Sent once per form, before its first document. The leading byte 1 tells a parameter from a field
// name or an action.
void PassFormParameters() {
  TPrintFormState& st = *g_run.st;
  for (int i = 0; i < st.SectionLines(fsParametry); ++i) {
    const std::string p = common::TrimText(st.Line(fsParametry, i));
    if (p.empty()) continue;
    std::string none;
    g_run.module->Field("\x01" + p, -1, "", none);
  }
}

// Per-group forms: one entry per run of marks with the same group key.
void GroupRecordsByForm(TFormList& forms, const TPrintFormState& st, IPrintModule& m) {
  // Copied before the list is cleared, because its name is the pattern for the names built below.
  const TFormListEntry firstEntry = forms.empty() ? TFormListEntry{} : forms.front();
  forms.clear();
  const std::string name = firstEntry.name;
  const size_t dot = name.find('.');
  const std::string stem = name.substr(0, std::min<size_t>(dot == std::string::npos ? name.size() : dot, 8));
  const char letter = dot != std::string::npos && dot + 1 < name.size() ? name[dot + 1] : 'F';
  for (const TMarkedRecord& r : m.MarkedRecords()) {
    // Only neighbouring marks are joined, so the marks must come sorted or grouped by key. A key
    // that returns later would get a second entry, and PrintWithForm prints all records of a key
    // for each entry that has it.
    if (!forms.empty() && forms.back().groupKey == r.groupKey) {
      ++forms.back().recordCount;
      continue;
    }
    if (int(forms.size()) >= kMaxFormListEntries) break;
    TFormListEntry e;
    e.groupKey = r.groupKey;
    e.recordCount = 1;
    if (r.groupKey == 0) {
      e.name = st.groupFormName;
    } else {
      // Only the last two digits of the key go into the name: with a first form "FORM.P01", key
      // 107 gives "FORM.P07".
      const int k = r.groupKey % 100;
      e.name = stem + "." + letter + char('0' + k / 10) + char('0' + k % 10);
    }
    forms.push_back(e);
  }
}

// The separator is kept so that a file name can be appended directly; a mask without a folder
// gives an empty string.
std::string FolderOfMask(std::string_view mask) {
  const size_t p = mask.find_last_of("\\/");
  return p == std::string_view::npos ? std::string() : std::string(mask.substr(0, p + 1));
}

}  // namespace

TPrintFormState* CurrentFormState() { return g_run.st; }

TFormGeometry GeometryOf(const TPrintFormState& st) {
  TFormGeometry g;
  g.pageLength = ReportOutput().PageLength;
  g.header = st.SectionLines(fsZahlavi);
  g.nextHeader = st.SectionLines(fsDalsiZahlavi);
  g.footer = st.SectionLines(fsPata);
  g.item = st.SectionLines(fsRadek);
  g.movingFooter = st.SectionLines(fsPohyblivaPata);
  return g;
}

// Without a second header all sheets offer the same area: page 64, header 10 and footer 4 leave 50
// lines, and 30 items of 2 lines need 60, so (60 + 49) / 50 = 2 sheets. With a second header of 4
// lines further sheets offer 56, giving 1 + (60 - 50 + 55) / 56 = 2. An area without lines gives 1
// and avoids a division by zero.
int32_t SheetsForItems(const TFormGeometry& g, int32_t n) {
  const int32_t need = g.Need(n), first = g.FirstArea(), next = g.NextArea();
  if (first <= 0) return 1;
  if (g.nextHeader == 0) return std::max<int32_t>(1, (need + first - 1) / first);
  if (need <= first) return 1;
  if (next <= 0) return 1;
  return 1 + (need - first + next - 1) / next;
}

// Item slots that fill all sheets, less those the moving footer covers. For the same page with 30
// items and a moving footer of 4 lines, two sheets hold 2 * 25 slots, less 4 / 2, which is 48.
// With a second header of 4 lines it is 28 + 25 - 2 = 51.
int32_t FixedPageItemSlots(const TFormGeometry& g, int32_t n) {
  if (g.item <= 0 || g.FirstArea() <= 0) return 0;
  const int32_t first = g.FirstArea() / g.item;
  int32_t slots;
  if (g.nextHeader > 0) {
    if (g.Need(n) <= g.FirstArea() || g.NextArea() <= 0) slots = first;
    else slots = (SheetsForItems(g, n) - 1) * (g.NextArea() / g.item) + first;
  } else {
    slots = SheetsForItems(g, n) * first;
  }
  return slots - g.movingFooter / g.item;
}

// Item blocks must fill each area without a remainder, since PrintItems and FixedPageItemSlots
// count in whole blocks. An area of 51 lines with 2 lines an item fails with remainder 1. A form
// that is continuous and has paging off needs no such check.
TGeometryCheck CheckFormGeometry(const TPrintFormState& st) {
  TGeometryCheck c;
  if (st.lines.empty()) {
    c.failed = 1;
    return c;
  }
  if (st.pagingOff && st.continuous) return c;
  const TFormGeometry g = GeometryOf(st);
  const int32_t r = g.item;
  auto fail = [&](int which, int32_t count) {
    c.failed = which;
    c.count = count;
    c.lines = r;
    c.remainder = r > 0 ? count % r : 0;
    return c;
  };
  // A fixed page needs item lines, and no area may be empty: both would
  // divide by zero when the pages are counted.
  if ((st.fixedPage && r == 0) || (r > 0 && g.FirstArea() <= 0) || (r > 0 && g.nextHeader > 0 && g.NextArea() <= 0)) {
    c.failed = 6;
    c.lines = r;
    c.count = g.FirstArea() <= 0 ? g.FirstArea() : g.NextArea();
    return c;
  }
  if (g.movingFooter > 0 && r > 0 && g.movingFooter % r != 0) return fail(2, g.movingFooter);
  const int32_t p = st.SectionLines(fsPokracovani);
  if (p > 0 && r > 0 && p % r != 0) return fail(3, p);
  if (r > 0 && g.FirstArea() % r != 0) return fail(4, g.FirstArea());
  if (g.nextHeader > 0 && r > 0 && g.NextArea() % r != 0) return fail(5, g.NextArea());
  return c;
}

bool CheckPrintForm(const TPrintFormState& st) {
  const TGeometryCheck c = CheckFormGeometry(st);
  if (c.failed == 0) return true;
  static constexpr std::string_view kSentences[] = {
      "",
      "Soubor nelze použít jako formulář pro tisk."_kam,
      "Počet řádků pohyblivé paty musí být celistvým násobkem počtu řádků položky výpisu."_kam,
      "Počet řádků položky pro pokračování na další stránce musí být celistvým násobkem počtu řádků položky výpisu."_kam,
      "Počet řádků stránky mínus první záhlaví mínus počet řádků pevné paty musí být beze zbytku dělitelná počtem řádků položky výpisu."_kam,
      "Počet řádků stránky mínus další záhlaví mínus počet řádků pevné paty musí být beze zbytku dělitelná počtem řádků položky výpisu."_kam,
      "Formulář s pevnou délkou stránky musí mít řádky položky a každá plocha stránky musí mít aspoň jeden řádek."_kam,
  };
  // Both tables are indexed by TGeometryCheck::failed, so a new check number needs a row in each.
  static constexpr std::string_view kLabels[][4] = {
      {},
      {},
      {"Pohyblivá pata : \x01"_kam, "Logický řádek  : \x01"_kam, "Zbytek dělení  : \x01"_kam,
       "\x02Upravte délku pohyblivé paty...\x02"_kam},
      {"Pokračování * : \x01"_kam, "Logický řádek : \x01"_kam, "Zbytek dělení : \x01"_kam,
       "\x02Upravte délku pokračování...\x02"_kam},
      {"Volná plocha  : \x01"_kam, "Logický řádek : \x01"_kam, "Zbytek dělení : \x01"_kam,
       "\x02Upravte délku záhlaví nebo paty...\x02"_kam},
      {"Další plocha  : \x01"_kam, "Logický řádek : \x01"_kam, "Zbytek dělení : \x01"_kam,
       "\x02Upravte délku druhého záhlaví nebo paty...\x02"_kam},
      {"Volná plocha  : \x01"_kam, "Logický řádek : \x01"_kam, "Zbytek dělení : \x01"_kam,
       "\x02Upravte délku záhlaví nebo paty...\x02"_kam},
  };
  // Failure 1 has no numbers to show; the others report them first and then give the warning.
  if (c.failed >= 2) {
    const auto& l = kLabels[c.failed];
    ReportHook(std::string(l[0]) + std::to_string(c.count) + "\x01~" + std::string(l[1]) + std::to_string(c.lines) +
               "\x01~" + std::string(l[2]) + std::to_string(c.remainder) + "\x01~" + std::string(l[3]));
  }
  WarningHook(std::string("Chyba v zadání formuláře"_kam) + "\x01" + st.formFileName + "\x01~~" +
              std::string(kSentences[c.failed]));
  return false;
}

// Does nothing unless a form is being printed. The lines are written without filling their fields.
void ReadFirstFormSection() {
  if (!g_run.st) return;
  for (int i = 0; i < g_run.st->SectionLines(fsText1); ++i) WriteReportTaggedLine(g_run.st->Line(fsText1, i));
}
void ReadSecondFormSection() {
  if (!g_run.st) return;
  for (int i = 0; i < g_run.st->SectionLines(fsText2); ++i) WriteReportTaggedLine(g_run.st->Line(fsText2, i));
}

// Once the report file is open, leave the loop by break or continue and not by return: the code
// after it closes the file, deletes it after a failure and restores the printer and viewer
// settings.
void PrintWithForm(bool hasSelection, std::string_view mask, TFormList& forms, std::string_view outputFile,
                   IPrintModule& module, bool printItems, int32_t record, bool view) {
  TReportOutputState& out = ReportOutput();
  TViewerSettings& vs = ViewerSettings();
  TFormOutputSettings& fo = FormOutputSettings();
  CurrentPrintForm().kind = okForm;
  module.BeforePrint();
  OpenReportOutputFile(outputFile, EmptyProcedure);
  const uint16_t savedLength = out.PageLength;
  const std::string savedDef = out.PrinterDefFileName;
  const uint8_t savedPrinter = out.PrinterNumber;
  const std::string savedProgram = vs.OutputProgramName;
  const bool savedRunProgram = vs.RunOutputProgram;
  // The form's own port, folder and printer name answer while it prints.
  const bool savedPrinting = fo.printing;
  fo.printing = true;
  const std::string folder = FolderOfMask(mask);
  bool failed = false, stop = false;
  for (size_t e = 0; e < forms.size() && !stop; ++e) {
    if (out.OutputFailed) continue;
    auto st = std::make_unique<TPrintFormState>();
    g_run.module = &module;
    g_run.st = st.get();
    const TFormListEntry entry = forms[e];
    if (!LoadPrintForm(*st, folder + entry.name)) {
      if (st->unusable) {
        WarningHook(std::string("Chyba v zadání formuláře"_kam) + "\x01" + st->formFileName + "\x01~~");
        failed = true;
        break;
      }
      continue;  // a file error: the next form
    }
    // A form of this kind is not printed itself. It turns the list into one entry per group, and
    // the loop then starts again on that list.
    if (CurrentPrintForm().kind == okGroupForms) {
      platform::TDosError err = 0;
      const std::string groupForm = folder + st->groupFormName;
      if (st->groupFormName.empty() || !platform::FileExists(groupForm, err)) {
        if (!common::SmallDialogSources().reportFileError("Formulář pro tisk"_kam, groupForm, 2)) {}
        ReportHook(std::string("Formulář pro tisk~Soubor:~\x01"_kam) + st->groupFormName +
                   std::string("\x01~~je definován v tiskovém formuláři~\x01"_kam) + entry.name + "\x01~");
        // The kind is still okGroupForms here, which tells the caller what happened and keeps the
        // viewer closed.
        break;
      }
      module.BeforeGroupPrint();
      GroupRecordsByForm(forms, *st, module);
      if (forms.empty()) break;
      CurrentPrintForm().kind = okForm;
      // The loop's ++e wraps this value to 0, so the rebuilt list is walked from its first entry.
      e = size_t(-1);
      continue;
    }
    if (CurrentPrintForm().kind != okForm) break;
    if (!CheckPrintForm(*st)) {
      failed = true;
      break;
    }
    PassFormParameters();
    // Ports 1 to 3 become the codes 91 to 93; any other value writes no code.
    if (st->lpt >= 1 && st->lpt <= 3) WriteReportCode(90 + st->lpt);
    const std::vector<TMarkedRecord> marked =
        record > 0 || !hasSelection ? std::vector<TMarkedRecord>{} : module.MarkedRecords();
    st->documents = record > 0 || !hasSelection ? 1 : int32_t(marked.size());
    if (st->SectionLines(fsZahlaviSouboru) > 0) {
      // With both hooks empty, a page break inside the file header brings no document header or
      // footer, for which no document is set up yet.
      out.PageHeaderProc = EmptyProcedure;
      out.PageEndProc = EmptyProcedure;
      PrintSection(fsZahlaviSouboru, 0, false);
    }
    out.PageHeaderProc = st->continuous ? EmptyProcedure : PrintPageHeader;
    out.PageEndProc = st->continuous ? EmptyProcedure : PrintPageFooter;
    recfile::ProgressHooks.Open("Tisk dokladů"_kam);
    out.FooterLines = uint16_t(st->SectionLines(fsPata));
    const int32_t total = int32_t(PrintCopies()) * st->documents;
    int32_t counted = 0;
    std::vector<TMarkedRecord> records = marked;
    // A single record takes the entry's own group key. Without a selection, record 0 means record
    // 1.
    if (record > 0 || !hasSelection) records = {TMarkedRecord{record > 0 ? record : 1, entry.groupKey}};
    for (const TMarkedRecord& r : records) {
      // The group filter applies only when all marks are printed; a record asked for by number is
      // printed whatever its group.
      if (hasSelection && record == 0 && r.groupKey != entry.groupKey) continue;
      // A copy count of 0 still prints one copy.
      for (int copy = 1; copy <= std::max<int>(1, PrintCopies()); ++copy)
        PrintDocument(r.record, hasSelection, printItems, counted, total);
      RunFormActions();
      // The answer to the interrupt question: the print ends after this
      // document and the output is closed.
      if (recfile::ProgressHooks.Interrupted()) {
        stop = true;
        break;
      }
    }
    if (st->SectionLines(fsPataSouboru) > 0) {
      out.PageHeaderProc = EmptyProcedure;
      PrintSection(fsPataSouboru, 0, false);
    }
    recfile::ProgressHooks.Close();
    ResetPageCounters();
    out.FooterLines = 0;
    out.PageEndProc = EmptyProcedure;
    out.PageHeaderProc = EmptyProcedure;
    // The form is destroyed at the end of this pass, so the hooks are emptied and the pointer is
    // cleared first.
    g_run.st = nullptr;
  }
  g_run.st = nullptr;
  // The module is told while the report file is still open, but CurrentFormState already answers
  // null.
  module.AfterPrint();
  CloseReportOutput();
  // The file is deleted only after it has been closed. A report with an output error or a rejected
  // form is never shown.
  if (out.OutputFailed || failed) platform::DeleteFile(out.ReportFileName);
  else if (view && CurrentPrintForm().kind == okForm) ViewReport(out.ReportFileName);
  out.PageBreaksOff = false;
  out.PageLength = savedLength;
  out.PrinterDefFileName = savedDef;
  out.PrinterNumber = savedPrinter;
  fo.portText.clear();
  fo.outputFolder.clear();
  fo.printerName.clear();
  fo.printing = savedPrinting;
  vs.OutputProgramName = savedProgram;
  vs.RunOutputProgram = savedRunProgram;
  g_run.module = nullptr;
}

}  // namespace orb::print
