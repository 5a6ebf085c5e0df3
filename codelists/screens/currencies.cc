/*
 * Keeps the currency list: opening and closing its file, looking up and converting a code,
 * printing, browsing, editing and checking a currency field. Callers reach the file and the two
 * record buffers through CurrencyList(), and lookups, conversion and the form overwrite the same
 * Record. The form copies it to gForm with LoadForm and back with StoreForm, which also normalises
 * it. Lookup and conversion need the list open beforehand and report a closed one, while the field
 * check and the menu command open it themselves and close only what they opened. The current key,
 * 1 to 3, decides the order of columns, headings and search.
 */
#include "codelists/screens/currencies.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/exchange_rates.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TCurrencyRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TCurrencyRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCurrencyRecord*>(p); }

// Turns the file's current key into a usable order. A null file or a key outside 1 to 3 counts as
// 1, the order by currency code.
int CurrentOrder(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

// Called for each mark set or taken off. The count is kept even when no browse window is open;
// only the drawing on the frame needs one.
void OnCurrencyMarked(bool marked) {
  TCurrencyListState& s = CurrencyList();
  s.MarkCount += marked ? 1 : -1;
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, CurrencyMarkCountText(s.MarkCount), s.MarkCount > 0);
}

void OnCurrencySelectionReset() { CurrencyList().MarkCount = 0; }

}  // namespace

// Built on the first call and kept to the end of the program, so references to it stay valid while
// the file and buffers inside come and go.
TCurrencyListState& CurrencyList() {
  static TCurrencyListState s;
  return s;
}

// The data-file-name table names the file in the working folder; the list
// lives in the program folder beside the exchange-rate lists.
std::string CurrencyFileName() {
  const std::string name = shell::GetFileName(kCurrencyFileCode);
  const size_t slash = name.find_last_of("\\/");
  // Keeps only what follows the last slash of either kind; a name without one is used whole. For
  // example, a table entry DATA\X.DAT becomes X.DAT in the program folder.
  return shell::ProgramDirectory() + "\\" + (slash == std::string::npos ? name : name.substr(slash + 1));
}

void SetupCurrencyFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = std::string("Měny"_kam);
  c.fileName = CurrencyFileName();
  // Order 3 is the order by name, so that is how the list first appears. The key count has to
  // agree with CurrentOrder and CycleCurrencyOrder, which both have 3 written in.
  c.initialOrder = 3;
  c.keyCount = 3;
  c.recordLength = kCurrencyRecordLength;
  c.keyBuilder = BuildCurrencyKey;
  c.describeKeys = DescribeCurrencyKeys;
  c.markCounter = OnCurrencyMarked;
  c.markCounterReset = OnCurrencySelectionReset;
  c.printHeader = PrintCurrencyListHeader;
  c.printLine = PrintCurrencyListLine;
  c.convert = ConvertCurrencyRecord;
  c.accessCommand = kCurrencyAccessCommand;
  SetupCodeListFile(file, c);
}

// Buffer, file object and open mark must all be there. A file object whose opening did not succeed
// therefore does not count as open.
bool IsCurrencyListOpen() {
  const TCurrencyListState& s = CurrencyList();
  return s.Record != nullptr && s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Does nothing if the list is already open. Otherwise remains of an earlier state are released
// first, so that the new buffers and file object do not leak the old ones. A file that cannot be
// opened ends the program, so callers need not test for failure.
void OpenCurrencies() {
  TCurrencyListState& s = CurrencyList();
  if (IsCurrencyListOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  delete s.Record;
  delete s.Saved;
  s.Record = new TCurrencyRecord{};
  s.Saved = new TCurrencyRecord{};
  SetupCurrencyFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseCurrencies() {
  TCurrencyListState& s = CurrencyList();
  delete s.Record;
  delete s.Saved;
  // Clearing the pointers makes IsCurrencyListOpen answer false at once and makes a second close
  // harmless for the buffers.
  s.Record = s.Saved = nullptr;
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

// Reads the currency through key 1, the code, and returns its quantity and coefficient. Both are
// zeroed first, so a closed list or an unknown code gives false with two zeros. The shared Record
// is overwritten, which matters to a caller that is editing it.
bool FindCurrency(std::string_view code, double& quantity, double& coefficient) {
  quantity = 0;
  coefficient = 0;
  TCurrencyListState& s = CurrencyList();
  if (!IsCurrencyListOpen()) return false;
  *s.Record = TCurrencyRecord{};
  s.Record->Kod = Cut(code, 3);
  if (!recfile::ReadRecordByKey(s.File, Bytes(s.Record), 1)) {
    recfile::ResetEngineStatus();
    return false;
  }
  NormalizeCurrencyRecord(*s.Record);
  quantity = s.Record->Mnozstvi;
  coefficient = s.Record->Koeficient;
  return true;
}

bool IsEuroLegacyCurrency(std::string_view code) {
  // One of the twelve codes whole: a shorter code or a piece of the table
  // such as "M,N" would otherwise be found inside it.
  const std::string c = Cut(code, 3);
  if (c.size() != 3) return false;
  // The table holds three-letter codes with one separator between them, so codes start at 0, 4, 8
  // and so on. Comparing at + 3 with the size lets the last code match without a separator after
  // it.
  for (size_t at = 0; at + 3 <= kEuroLegacyCurrencies.size(); at += 4)
    if (kEuroLegacyCurrencies.substr(at, 3) == c) return true;
  return false;
}

// Decides whether a currency has passed into another one by the given period. The tests run from
// the general to the particular: list open, code convertible, record found, then target, end date
// and coefficient filled in. The first one that fails gives the result. Coefficient and target are
// set only with crConverted; otherwise they stay zero and empty.
TConversionResult ConvertCurrencyCode(std::string_view code, double& coefficient, std::string& target,
                                      std::string_view period) {
  coefficient = 0;
  target.clear();
  TCurrencyListState& s = CurrencyList();
  if (!IsCurrencyListOpen()) return crListClosed;
  const std::string c = Cut(code, 3);
  if (c == "EUR" || !IsEuroLegacyCurrency(c)) return crNotConverted;
  *s.Record = TCurrencyRecord{};
  s.Record->Kod = c;
  if (!recfile::ReadRecordByKey(s.File, Bytes(s.Record), 1)) {
    recfile::ResetEngineStatus();
    return crMissingCurrency;
  }
  const TCurrencyRecord& r = *s.Record;
  if (common::IsBlankOrZero(r.PrevestNa.view())) return crMissingTarget;
  if (r.PlatiDo == 0) return crMissingValidTo;
  if (common::IsZeroReal(r.Koeficient)) return crMissingCoefficient;
  // The closing periods 13 and 14 belong to December of their year.
  const int month = std::clamp(common::PeriodMonth(period), 1, 12);
  const common::TDayNumber first = common::DMYToDate(1, int16_t(month), int16_t(common::YearOfPeriod(period)));
  // The first day of the period's month is compared with the last day of validity, so the month in
  // which validity ends still counts as valid. With an end on 15 March, March gives crStillValid
  // and April gives crConverted.
  if (first > r.PlatiDo) {
    coefficient = r.Koeficient;
    target = r.PrevestNa.str();
    return crConverted;
  }
  return crStillValid;
}

// The texts are chosen by bare numbers, so a change in the numbering of the results has to be made
// here too. An unknown number gives an empty text.
std::string CurrencyConversionText(int result) {
  switch (result) {
    case 0: return std::string("Měna převedena"_kam);
    case 1: return std::string("Měna se nepřevádí"_kam);
    case 2: return std::string("Měna ješte platí"_kam);
    case 3: return std::string("Měna není v číselníku"_kam);
    case 4: return std::string("V číselníku chybí měna převodu"_kam);
    case 5: return std::string("V číselníku chybí datum platnosti měny"_kam);
    case 6: return std::string("V číselníku chybí koeficient převodu měny"_kam);
    case 7: return std::string("Čísleník měn není otevřen"_kam);
    default: return std::string();
  }
}

// Gives a code a fixed width of three: a blank or zero code becomes 0 and two spaces. Letter case
// is left as it came.
std::string NormalizeCurrencyCode(std::string_view code) {
  std::string c = Cut(code, 3);
  if (common::IsBlankOrZero(c)) c = "0";
  return Pad(c, 3);
}

// The column of the current order comes first. With three-character codes and a name of thirty,
// each layout is 40 characters long (order 1: 1+3+2+3+1+30), so the rate columns start at the same
// place in all three. CurrencyListHeaderText has to follow any change of widths.
std::string FormatCurrencyListLine(const TCurrencyRecord& r, int order) {
  const std::string name = Pad(r.Nazev.view(), 30);
  std::string line;
  if (order == 2) line = " " + r.CiselnyKod.str() + " " + r.Kod.str() + "  " + name;
  else if (order == 3) line = " " + name + " " + r.Kod.str() + "  " + r.CiselnyKod.str();
  else line = " " + r.Kod.str() + "  " + r.CiselnyKod.str() + " " + name;
  return line + RateColumnsText(r.Kod.view());
}

std::string CurrencyListHeaderText(int order) {
  std::string h;
  if (order == 2) h = std::string(" KÓD MĚNA NÁZEV MĚNY                     "_kam);
  else if (order == 3) h = std::string(" NÁZEV MĚNY                     MĚNA KÓD "_kam);
  else h = std::string(" MĚNA KÓD NÁZEV MĚNY                     "_kam);
  return h + RateColumnsHeader();
}

// Steps through the orders 1, 2, 3 and back to 1. The key text is then rebuilt from the record in
// the buffer, because the old text belongs to the former order.
void CycleCurrencyOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey >= 3 ? 1 : file->CurrentKey + 1;
  if (CurrencyList().Record != nullptr)
    BuildCurrencyKey(file->CurrentKeyText, Bytes(CurrencyList().Record), file->CurrentKey);
}

// Takes the order from the list's own file, while PrintCurrencyListLine takes it from the file it
// is given; heading and lines agree when both are the same file.
void PrintCurrencyListHeader() {
  common::PrintPageHeaderWide(std::string("Měna"_kam), "", "");
  common::WriteReportLine(CurrencyListHeaderText(CurrentOrder(CurrencyList().File)));
}

bool PrintCurrencyListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatCurrencyListLine(Rec(record), CurrentOrder(file)));
  return true;
}

// Czech needs three endings: 1 věta, 2 to 4 věty, otherwise vět, also for 0. The number is padded
// to four places so the text keeps its width as the count grows, apart from the ending.
std::string CurrencyMarkCountText(int32_t count) {
  std::string ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : "";
  std::string n = std::to_string(count);
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + ending;
}

// ---- The form -------------------------------------------------------------------

namespace {

struct TCurrencyForm {
  std::string code, number, name, target;
  TReal48 quantity, coefficient;
  int32_t validTo = 0;
};
// gForm stands behind the fields of the open form and gSearch behind the search field, so a search
// leaves the form's values alone.
TCurrencyForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TCurrencyRecord& r = Rec(record);
  gForm.code = r.Kod.str();
  gForm.number = r.CiselnyKod.str();
  gForm.name = r.Nazev.str();
  gForm.quantity = r.Mnozstvi;
  gForm.validTo = r.PlatiDo;
  gForm.target = r.PrevestNa.str();
  gForm.coefficient = r.Koeficient;
}

// Code and target currency are put in upper case and cut to three characters before the record is
// normalised. The result is in the buffer only; gForm still holds the typed text until LoadForm
// runs.
void StoreForm() {
  TCurrencyRecord& r = *CurrencyList().Record;
  r.Kod = Cut(common::KamUpCaseText(gForm.code), 3);
  r.CiselnyKod = Cut(gForm.number, 3);
  r.Nazev = Cut(gForm.name, 40);
  r.Mnozstvi = gForm.quantity;
  r.PlatiDo = gForm.validTo;
  r.PrevestNa = Cut(common::KamUpCaseText(gForm.target), 3);
  r.Koeficient = gForm.coefficient;
  NormalizeCurrencyRecord(r);
}

constexpr int kCoefficientField = 7;  // fields are numbered from 1

// The coefficient can be edited only when a target currency is given. The target is read from the
// record and not from gForm, so a typed target takes effect only after StoreForm.
void ProtectCoefficient(ui::TEntryScreen& s) {
  ui::SetFieldProtection(s, kCoefficientField, common::IsBlankOrZero(CurrencyList().Record->PrevestNa.view()));
}

// A cancelled or unsaved field leaves the record as it was; any other is stored and loaded back in
// normalised form. The protection is set after that, since the field just left may be the target
// currency, and the redraw comes last to show both.
void CompleteCurrencyField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm();
    LoadForm(nullptr, Bytes(CurrencyList().Record));
  }
  ProtectCoefficient(s);
  ui::DrawEntryScreen(s);
}

// The order of the fields is fixed by their numbers: the target is sixth, as the hint expects, and
// the coefficient seventh, as kCoefficientField says. A field inserted before them means changing
// both. The first three fields are required and the rest may stay empty.
void BuildCurrencyEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                              const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Typ měny "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "       Měna : "_kam, 1, 1, "!AA", 1, 15, 3, 0, nullptr, gForm.code);
  // The code can be typed only in the pane below the list; in the separate dialog it is shown but
  // locked.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "Číselný kód : "_kam, 2, 1, "999", 2, 15, 3, 0, nullptr, gForm.number);
  ui::AddStringField(*s, " Název měny : "_kam, 3, 1, std::string(40, 'X'), 3, 15, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  ui::AddRealField(*s, "   Množství : "_kam, 4, 1, "####", 4, 15, 0, 0, 9999, 0, gForm.quantity);
  ui::AddDateField(*s, "   Platí do : "_kam, 5, 1, common::LongDatePicture(), 5, 15, 0, 0, 0x7fffffff, gForm.validTo);
  ui::AddStringField(*s, " Převést na : "_kam, 6, 1, "!AA", 6, 15, 3, 0, nullptr, gForm.target);
  ui::AddRealField(*s, " Koeficient : "_kam, 7, 1, "9999.999999", 7, 15, 0, 0, 9999.999999, 6, gForm.coefficient);
  s->postEdit = CompleteCurrencyField;
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current != nullptr && sc.current->number == 6)
      MessageLineHook(std::string("Měna státu, patřícího k Evropské unii * EU"_kam));
  };
  table->Form = s;
  LoadForm(nullptr, Bytes(CurrencyList().Record));
  // The record must be loaded before this point and the screen drawn after it, so that the first
  // picture already shows the right state of the coefficient.
  ProtectCoefficient(*s);
  ui::DrawEntryScreen(*s);
}

void OpenCurrencyForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildCurrencyEntryScreen(table, 14, 15, 66, 23, ui::ColorSets().FormColors, true);
  } else {
    BuildCurrencyEntryScreen(table, 14, 8, 66, 16, ui::ColorSets().DialogColors, false);
  }
}

// Another record may or may not have a target currency, so loading it also means setting the
// coefficient's protection again.
void LoadAndProtect(ui::TEntryScreen& s) {
  LoadForm(nullptr, Bytes(CurrencyList().Record));
  ProtectCoefficient(s);
}

// Prepares an empty record for a new entry. It is normalised at once, so that blank fields have
// the same shape as in a stored record. Without a buffer the call does nothing.
void ClearCurrencyRecord() {
  TCurrencyListState& s = CurrencyList();
  if (s.Record == nullptr) return;
  *s.Record = TCurrencyRecord{};
  NormalizeCurrencyRecord(*s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void ReadCurrencyForList(int32_t number) {
  ReadListRecordForForm(CurrencyList().File, Bytes(CurrencyList().Record), number, LoadAndProtect);
}

void BuildCurrencySearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TCurrencyForm{};
  const int order = CurrentOrder(table);
  if (order == 2) ui::AddStringField(screen, "Kód měny : "_kam, 2, 3, "999", 2, 14, 3, 0, nullptr, gSearch.number);
  else if (order == 3)
    ui::AddStringField(screen, "Název měny : "_kam, 2, 3, std::string(40, 'X'), 2, 16, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Měna : "_kam, 2, 3, "!AA", 2, 10, 3, 0, nullptr, gSearch.code);
}

// Builds the key from gSearch alone, so the middle argument is not used. The value is brought to
// the form of the order: number 36 becomes 036, a name becomes its sort key, and a code is put in
// upper case.
void BuildCurrencySearchKey(std::string& key, int, recfile::TRecordFile* table) {
  const int order = CurrentOrder(table);
  if (order == 2) key = common::ZeroPadNumber(common::TrimText(gSearch.number), 3);
  else if (order == 3) key = common::MakeSortKey(common::TrimText(gSearch.name));
  else key = common::KamUpCaseText(common::TrimText(gSearch.code));
}

// Clears the whole record first, so nothing of the previous currency remains beside the code being
// looked up.
void SetCurrencyLookupKey(std::string_view value, uint8_t* record) {
  auto& r = *reinterpret_cast<TCurrencyRecord*>(record);
  r = TCurrencyRecord{};
  r.Kod = Pad(common::KamUpCaseText(Cut(value, 3)), 3);
  NormalizeCurrencyRecord(r);
}

}  // namespace

bool BrowseCurrencies(recfile::TRecordFile* file, bool selectMode) {
  TCurrencyListState& s = CurrencyList();
  // A closed list is not opened here; the call returns true at once, so callers have to open it
  // before.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic || s.Record == nullptr) return true;
  file->PrepareForm = LoadForm;
  gForm = TCurrencyForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenCurrencyForm;
  b.left = 1, b.top = 2, b.right = 79, b.bottom = 14;
  b.rowText = [](const uint8_t* r, int order) { return FormatCurrencyListLine(Rec(r), order); };
  b.heading = [](int order) { return CurrencyListHeaderText(order); };
  b.currentRecord = ReadCurrencyForList;
  b.searchForm = BuildCurrencySearchField;
  b.searchKey = BuildCurrencySearchKey;
  b.newRecord = ClearCurrencyRecord;
  b.sort = CycleCurrencyOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditCurrencyRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TCurrencyListState& s = CurrencyList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearCurrencyRecord, OpenCurrencyForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

// Checks a currency field against the list, with the browse for picking and the form for a new
// entry at hand. The list is opened before its file and buffer are passed on, as both may be null
// until then, and is closed only if this call opened it. The result is held in ok so that closing
// comes after the lookup.
bool ValidateCurrencyCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const bool opened = !IsCurrencyListOpen();
  if (opened) OpenCurrencies();
  TCurrencyListState& s = CurrencyList();
  const bool ok = ui::LookupCodeValue(
      s.File, Bytes(s.Record), SetCurrencyLookupKey,
      [](std::string& text, const uint8_t* record) { text = Rec(record).Kod.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseCurrencies(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditCurrencyRecord(list, dialog, existing); },
      field, code, message);
  if (opened) CloseCurrencies();
  return ok;
}

void RunCurrencyListCommand() {
  // The dispatcher's table set may have opened the list already.
  const bool opened = !IsCurrencyListOpen();
  if (opened) OpenCurrencies();
  // The rate lists are opened before the browse because each row and the heading take their last
  // columns from them.
  OpenUsedRateLists();
  BrowseCurrencies(CurrencyList().File, false);
  if (opened) CloseCurrencies();
  CloseAllRateLists();
}

// The currency form has no note field (" Poznámka "): there is no text editor window for the
// 512-byte note; its bytes are kept as stored.
const TStandInNote kCurrencyNoteEditorStandIn{TStandIn{"CurrencyNoteEditor", "ui"}};

}  // namespace orb::codelists
