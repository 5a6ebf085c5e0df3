/*
 * Lists, edits, prints and pays VAT returns of two generations whose records differ in layout.
 * BrowseVatReturns resets the shared TScreenState, hangs its procedures on the record file and
 * runs the list with the return's form beneath it. The form edits texts, dates and the year in
 * shadows that LoadForm fills from the record and StoreForm writes back, while the cells are bound
 * to the record itself. The settings must be loaded and St().g must match the record before the
 * screen code runs, because it casts and dereferences without a test.
 */
#include "vat/screens/vat_return_screens.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "bank/core/payment_orders.h"
#include "bank/screens/payment_order_dialogs.h"
#include "bank/screens/payment_order_list.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "base/stand_ins.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/codepage.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "vat/core/vat_payment.h"
#include "vat/core/vat_return_dbf.h"
#include "vat/core/vat_return_compute.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_print.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

THook<void(int, std::string_view)> PrintVatCellItemsHook(
    [](int cell, std::string_view period) {
      // Cells count from 1 and the name table from 0, so cell 1 takes the name at index 0 and a
      // cell number of 0 must not be passed.
      WriteProgramLogLine(std::string("Výpis vstupních položek buňky "_kam) + kDph2CellNames[cell - 1] + " za " +
                          std::string(period) +
                          std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
    },
    TStandIn{"PrintVatCellItemsHook", "vat"});

namespace {

bool First(TVatGeneration g) { return g == TVatGeneration::Pdph; }
// The result can be null; the functions below that work with the file test it before they go on.
recfile::TRecordFile* FileOf(TVatGeneration g) { return First(g) ? VatReturnFiles().Pdph : VatReturnFiles().Dph2; }
int CellCount(TVatGeneration g) { return First(g) ? kPdphCells : kDph2Cells; }
bool Quarterly() { return shell::InstallationRecord().CtvrtletniZO != 0; }

// A text field of the record as the screen edits it: its shadow's key, its
// width and how it is read from and written to the record.
template <typename R>
struct TTextBinding {
  // Has to equal the name VatFormNames gives the field, because AddRecordField finds the binding
  // by it. A key spelled differently would leave the field off the form without a message.
  const char* key;
  int width;
  std::string (*get)(const R&);
  void (*set)(R&, const std::string&);
};

// The capacity is the field's size less one byte, so a field of 41 bytes takes 40 characters on
// the screen. The setter cuts a longer text to that length before it assigns it.
#define VAT_TEXT(R, KEY, FIELD)                                                              \
  TTextBinding<R> {                                                                          \
    KEY, int(sizeof(R::FIELD) - 1), [](const R& r) { return std::string(r.FIELD.view()); },  \
        [](R& r, const std::string& t) {                                                     \
          r.FIELD = std::string_view(t).substr(0, std::min(t.size(), sizeof(R::FIELD) - 1)); \
        }                                                                                    \
  }

// The general template has no body. A further record type needs its own specialization, placed
// before LoadShadows and the other templates that use it.
template <typename R>
const std::vector<TTextBinding<R>>& TextBindings();

template <>
const std::vector<TTextBinding<TVatReturnPdph>>& TextBindings() {
  using R = TVatReturnPdph;
  // Built at the first call and kept afterwards, so the reference returned to the loops over the
  // bindings stays valid.
  static const std::vector<TTextBinding<R>> b = {
      VAT_TEXT(R, "POZNAMKA", POZN),         VAT_TEXT(R, "DIC", DIC),
      VAT_TEXT(R, "FINURAD", FINURAD),       VAT_TEXT(R, "OBCHJMENO1", OBCHJMENO1),
      VAT_TEXT(R, "OBCHJMENO2", OBCHJMENO2), VAT_TEXT(R, "OBCHJMENO3", OBCHJMENO3),
      VAT_TEXT(R, "PRIJMENI", PRIJMENI),     VAT_TEXT(R, "JMENO", JMENO),
      VAT_TEXT(R, "TITUL", TITUL),           VAT_TEXT(R, "ADRESA", ADRESA),
      VAT_TEXT(R, "HLCINNOST1", HLCINNOST1), VAT_TEXT(R, "HLCINNOST2", HLCINNOST2),
      VAT_TEXT(R, "PPRIJMENI", PPRIJMENI),   VAT_TEXT(R, "PJMENO", PJMENO),
      VAT_TEXT(R, "PPOSTAVENI", PPOSTAVENI),
  };
  return b;
}

template <>
const std::vector<TTextBinding<TVatReturnDph2>>& TextBindings() {
  using R = TVatReturnDph2;
  // There is no ADRESA here, unlike in the first generation's list. A form field whose name has no
  // entry in this list is simply not added by AddRecordField.
  static const std::vector<TTextBinding<R>> b = {
      VAT_TEXT(R, "POZNAMKA", POZN),
      VAT_TEXT(R, "DIC", DIC),
      VAT_TEXT(R, "DICZASTUP", DICZASTUP),
      VAT_TEXT(R, "FINURAD", FINURAD),
      VAT_TEXT(R, "OBCHJMENO1", OBCHJMENO1),
      VAT_TEXT(R, "OBCHJMENO2", OBCHJMENO2),
      VAT_TEXT(R, "OBCHJMENO3", OBCHJMENO3),
      VAT_TEXT(R, "PRIJMENI", PRIJMENI),
      VAT_TEXT(R, "JMENO", JMENO),
      VAT_TEXT(R, "TITUL", TITUL),
      VAT_TEXT(R, "HLCINNOST1", HLCINNOST1),
      VAT_TEXT(R, "HLCINNOST2", HLCINNOST2),
      VAT_TEXT(R, "PPRIJMENI", PPRIJMENI),
      VAT_TEXT(R, "PJMENO", PJMENO),
      VAT_TEXT(R, "PPOSTAVENI", PPOSTAVENI),
      VAT_TEXT(R, "XOBEC", XOBEC),
      VAT_TEXT(R, "XPSC", XPSC),
      VAT_TEXT(R, "XTELEFON", XTELEFON),
      VAT_TEXT(R, "XULICE", XULICE),
      VAT_TEXT(R, "XFAX", XFAX),
      VAT_TEXT(R, "XOKRES", XOKRES),
      VAT_TEXT(R, "XSTAT", XSTAT),
      VAT_TEXT(R, "HSESTAVIL", HSESTAVIL),
      VAT_TEXT(R, "HTELEFON", HTELEFON),
  };
  return b;
}

#undef VAT_TEXT

// What the screens of a command keep: the generation, its file and
// settings, the shadows of the record's texts, dates and year and of the
// settings' numbers, the computed rates and the computed cells' fields.
struct TScreenState {
  // Decides which record layout the casts use, so it has to be set before a record is loaded into
  // the shadows.
  TVatGeneration g = TVatGeneration::Dph2;
  // Null until BrowseVatReturns sets it. CountMark then does nothing, and ScreenPostEdit treats
  // the return as a new one.
  recfile::TRecordFile* file = nullptr;
  std::map<std::string, std::string> texts;
  // In the order DUVOD, ZPRAC, ODESL, UHRADY, PRIKAZ, STORNO. LoadShadows, StoreShadows and the
  // six consecutive date numbers of the forms depend on it.
  std::array<int32_t, 6> dates{};
  uint16_t year = 0;
  // Shadows of OdchylkaDph and KoefZal, edited by the real fields as TReal48 and turned into
  // double when they are stored.
  TReal48 odch, koef;
  std::array<TReal48, 16> rates{};
  std::set<int> computed;              // cell numbers shown as computed
  std::map<int, uint8_t> rateColours;  // rate field tag -> its normal colour
  // Filled by the form loader and indexed by field tag, 0 to 255.
  ui::TVariableSet readOnly;
  // 1 sorts by period and 2 by note. The same number serves as the menu position and as the file's
  // key.
  int layout = 1;
  // The three search values live here because BuildSearchKey reads them after the entry that
  // BuildSearchField has set up.
  std::string searchText;
  uint16_t searchYear = 0;
  uint8_t searchPeriod = 0;
};

// One state serves the whole program. Entry fields are bound to variables inside it and the plain
// callbacks reach it without a capture, so it has to outlive the screens.
TScreenState& St() {
  static TScreenState s;
  return s;
}

// Dereferences the pointer at once. The public functions test CurrentVatReturnSettings() for null
// before they start a screen, and new entry points have to do the same.
TVatReturnSettings& Settings() { return *CurrentVatReturnSettings(); }
uint8_t* Record() { return CurrentVatReturn(); }

// The cast checks nothing: the caller has to pick the R that belongs to St().g, or the fields are
// read from wrong offsets.
template <typename R>
R& Rec() {
  return *reinterpret_cast<R*>(Record());
}

// Searches the names from the start; a number without a name gives an empty string, which matches
// none of the field names tested in AddRecordField.
std::string FieldName(TVatGeneration g, int number) {
  for (const auto& [name, n] : VatFormNames(g))
    if (n == number) return name;
  return {};
}

// Copies the record and the settings into the variables the entry fields are bound to, so a redraw
// is enough to show the new values. The rates come from the settings as last computed, which is
// why callers that need fresh ones compute them before loading.
template <typename R>
void LoadShadows(const R& r) {
  TScreenState& st = St();
  for (const auto& b : TextBindings<R>()) st.texts[b.key] = b.get(r);
  st.dates = {r.DAT_DUVOD, r.DAT_ZPRAC, r.DAT_ODESL, r.DAT_UHRADY, r.DAT_PRIKAZ, r.DAT_STORNO};
  st.year = r.ROK;
  st.odch = Settings().OdchylkaDph;
  st.koef = Settings().KoefZal;
  // The rates go one way: they are shown, and StoreShadows does not write them back.
  for (size_t i = 0; i < st.rates.size(); ++i) st.rates[i] = Settings().ComputedRates[i];
}

template <typename R>
void StoreShadows(R& r) {
  TScreenState& st = St();
  // The index creates an empty text for a missing key, so storing without an earlier LoadShadows
  // would blank the record's texts.
  for (const auto& b : TextBindings<R>()) b.set(r, st.texts[b.key]);
  r.DAT_DUVOD = st.dates[0];
  r.DAT_ZPRAC = st.dates[1];
  r.DAT_ODESL = st.dates[2];
  r.DAT_UHRADY = st.dates[3];
  r.DAT_PRIKAZ = st.dates[4];
  r.DAT_STORNO = st.dates[5];
  r.ROK = st.year;
  // These two belong to the settings and not to the record, so editing them in one return changes
  // them for the others too.
  Settings().OdchylkaDph = double(st.odch);
  Settings().KoefZal = double(st.koef);
}

// Fills the shadows through the layout of St().g. The first parameter is not used, and callers
// without a screen at hand pass null.
void LoadForm(void*, uint8_t* record) {
  if (First(St().g)) LoadShadows(*reinterpret_cast<TVatReturnPdph*>(record));
  else LoadShadows(*reinterpret_cast<TVatReturnDph2*>(record));
}

void StoreForm(uint8_t* record) {
  if (First(St().g)) StoreShadows(*reinterpret_cast<TVatReturnPdph*>(record));
  else StoreShadows(*reinterpret_cast<TVatReturnDph2*>(record));
}

// ---- Fields of the forms ----

void AddCheckBox(ui::TEntryScreen& s, int row, int column, void* flag) {
  ui::AddCustomField(
      s, "", row, column, "XXX", row, column, 0, 1,
      [](void* v, int, int step, std::string& text) {
        auto* b = static_cast<uint8_t*>(v);
        // Step 0 asks for the text alone and must leave the flag as it is. Another step flips it,
        // with a nonzero byte counting as set: 5 becomes 0, and 0 becomes 1.
        if (step != 0) *b = *b != 0 ? 0 : 1;
        text = ui::CheckBoxText(*b != 0);
      },
      flag);
}

// A choice field that steps through the return types (0..2, width 10) or
// the subject kinds (0..3, width 20).
void AddChoice(ui::TEntryScreen& s, int row, int column, uint8_t* value, bool subject) {
  ui::TCustomFieldTextProc proc;
  if (!subject)
    proc = [](void* v, int, int step, std::string& text) {
      // Unlike in the check box, the value is written back even when the step is 0, as StepChoice
      // decides what it becomes.
      auto* b = static_cast<uint8_t*>(v);
      *b = StepChoice(*b, step, 2);
      text = VatReturnTypeName(*b);
    };
  else
    proc = [](void* v, int, int step, std::string& text) {
      auto* b = static_cast<uint8_t*>(v);
      *b = StepChoice(*b, step, 3);
      text = VatSubjectTypeName(*b);
    };
  ui::AddCustomField(s, "", row, column, std::string(subject ? 20 : 10, 'X'), row, column, 0, 1, proc, value);
}

void AddText(ui::TEntryScreen& s, int row, int column, int width, std::string& variable,
             std::string_view picture = {}) {
  // Without a picture the field gets one X per character, so a width of 3 gives XXX.
  const std::string p = picture.empty() ? std::string(size_t(width), 'X') : std::string(picture);
  ui::AddStringField(s, "", row, column, p, row, column, width, 0, nullptr, variable);
}

// The settings' fields both forms may hold (switches, deviation, marks,
// payment template), by their number relative to the generation's.
bool AddSettingsField(ui::TEntryScreen& s, int row, int column, int number) {
  TScreenState& st = St();
  TVatReturnSettings& set = Settings();
  const bool first = First(st.g);
  const int zs = first ? pdph::kZs : dph2::kZs, odch = first ? pdph::kOdch : dph2::kOdch;
  const int va = first ? pdph::kVa : dph2::kVa, payment = first ? pdph::kFirstPayment : dph2::kFirstPayment;
  // The two switches have neighbouring numbers and are bound straight to the settings, so a change
  // needs no StoreForm to get there.
  if (number == zs || number == zs + 1) {
    AddCheckBox(s, row, column, number == zs ? &set.ZakazVstupu : &set.SoucetPriz);
  } else if (number == odch) {
    ui::AddRealField(s, "", row, column, "##.###%", row, column, 0, 0, 99.999, 3, st.odch);
  } else if (!first && number == dph2::kKoefZ) {
    ui::AddRealField(s, "", row, column, "#.####", row, column, 0, 0, 1, 4, st.koef);
  } else if (number == va || number == va + 1) {
    AddText(s, row, column, 3, number == va ? set.VyberAno : set.VyberNe);
    // Clears the trimming on the field AddText has just appended, so that blanks typed into the
    // marks stay part of them. It has to follow AddText directly, since s.last moves on with the
    // next field.
    s.last->options &= uint16_t(~ui::efoTrimBlanks);
  } else if (number >= payment && number <= payment + 10) {
    // Widths and variables run in parallel, in the order of the field numbers: payment + 2 is
    // index 2, the 16 characters of UcetBanky. A new field has to go into both arrays and into the
    // range test above.
    static const int kWidths[11] = {16, 4, 16, 4, 10, 4, 10, 40, 40, 6, 10};
    std::string* fields[11] = {&set.CisUctuV,   &set.KodBankyV, &set.UcetBanky, &set.KodBanky,
                               &set.VarSymb,    &set.KonstSymb, &set.SpecSymb,  &set.SubjPlatby,
                               &set.TextPlatby, &set.SuAu,      &set.CisFakt10};
    const int i = number - payment;
    // Index 9 and 10, SuAu and CisFakt10, get a picture made of the character 3. The others pass
    // an empty picture, which AddText replaces with X.
    AddText(s, row, column, kWidths[i], *fields[i], i >= 9 ? std::string(size_t(kWidths[i]), '3') : std::string());
  } else {
    // False sends AddRecordField on to its dates and named fields.
    return false;
  }
  return true;
}

// Turns a number from the form into an entry field, and the first test that matches wins. Cells,
// computed rates, settings and dates are recognized by ranges of numbers, the rest by the name
// that belongs to the number. A number that fits nowhere adds no field.
template <typename R>
void AddRecordField(ui::TEntryScreen& s, int row, int column, int number) {
  TScreenState& st = St();
  R& r = Rec<R>();
  const bool first = std::is_same_v<R, TVatReturnPdph>;
  const TVatGeneration g = first ? TVatGeneration::Pdph : TVatGeneration::Dph2;
  if (number >= 1 && number <= CellCount(g)) {
    const bool computed = first ? IsSumCellPdph(number) : IsComputedCell(number);
    const bool four = first ? number == 38 : IsFourDecimalCell(number);
    if (computed) {
      // Remembered even when the cell stays open, because ScreenPreEdit must not let a computed
      // cell be required.
      st.computed.insert(number);
      // Set before the field is added, so that the new field takes the protection. With
      // ZakazVstupu off, the sums can be typed into.
      if (Settings().ZakazVstupu) ui::SetDefaultProtected(true);
    }
    // Both kinds of cell are bound to the record through Cell and bypass the shadows. The
    // four-decimal cells reach 9.9999 either way, the others hold whole numbers.
    if (four) ui::AddRealField(s, "", row, column, "#.####", row, column, 0, -9.9999, 9.9999, 4, Cell(r, number));
    else
      ui::AddRealField(s, "", row, column, "##########", row, column, 0, -999999999, 9999999999.0, 0, Cell(r, number));
    return;
  }
  const int rateFirst = first ? pdph::kFirstRate : dph2::kRate, rateLast = first ? pdph::kLastRate : dph2::kRate;
  if (number >= rateFirst && number <= rateLast) {
    // Rates are results, so their fields are closed whatever the settings say.
    ui::SetDefaultProtected(true);
    ui::AddRealField(s, "", row, column, "####.##%", row, column, 0, -9999.99, 9999.99, 2,
                     st.rates[size_t(number - rateFirst)]);
    // The form may give the field its own colour; ColourRates needs it to undo the marking of a
    // deviating rate.
    st.rateColours[number] = s.last->fieldColor;
    return;
  }
  if (AddSettingsField(s, row, column, number)) return;
  const std::string name = FieldName(g, number);
  const int firstDate = first ? pdph::kFirstDate : dph2::kFirstDate;
  if (number >= firstDate && number < firstDate + 6) {
    // The offset from the first date number is the index in st.dates, so firstDate + 5 edits the
    // date of STORNO.
    ui::AddDateField(s, "", row, column, common::LongDatePicture(), row, column, 0, 0, common::DateUpperLimit(),
                     st.dates[size_t(number - firstDate)]);
  } else if (name == "TYP") {
    AddChoice(s, row, column, &r.TYP, false);
  } else if (name == "P") {
    ui::AddByteField(s, "", row, column, "99", row, column, 0, 0, 255, r.PORADI);
  } else if (name == "O") {
    // Zero is allowed, because a return without a period is the summary one that the list shows as
    // xx.
    ui::AddByteField(s, "", row, column, "99", row, column, 0, 0, 12, r.MESIC);
  } else if (name == "ROK") {
    ui::AddWordField(s, "", row, column, "9999", row, column, 0, 1990, 2050, st.year);
  } else if (name == "NE") {
    AddCheckBox(s, row, column, &r.ZADNEPLNE);
  } else if constexpr (first) {
    // The branch is chosen at compile time, so the code of one generation may name record fields
    // that the other type lacks.
    if (name == "EU") AddCheckBox(s, row, column, &r.PLNENI_EU);
    else
      for (const auto& b : TextBindings<R>())
        if (name == b.key) AddText(s, row, column, b.width, st.texts[b.key]);
  } else {
    if (name == "TYPSUBJ") {
      AddChoice(s, row, column, &r.TYPSUBJ, true);
      return;
    }
    // XDIC is a form name over the text DIC. Without the translation no binding would match it, as
    // the list knows the key DIC.
    const std::string key = name == "XDIC" ? std::string("DIC") : name;
    for (const auto& b : TextBindings<R>())
      if (key == b.key) AddText(s, row, column, b.width, st.texts[b.key]);
  }
}

void PlaceVatFormField(ui::TEntryScreen& s, int& row, int& column, int number) {
  if (First(St().g)) AddRecordField<TVatReturnPdph>(s, row, column, number);
  else AddRecordField<TVatReturnDph2>(s, row, column, number);
}

// A form file refers to fields and texts by words. The two fill procedures supply the numbers for
// these words, and addField and labelText later receive the numbers. The procedures read St() when
// they are called, so the generation must be set before a form is loaded.
ui::TUserFormProcs FormProcs() {
  ui::TUserFormProcs p;
  p.fillVariables = [](common::TStringHashTable& t) {
    for (const auto& [name, n] : VatFormNames(St().g)) common::HashTableAdd(t, name, uint32_t(n));
  };
  p.addField = PlaceVatFormField;
  p.fillLabels = [](common::TStringHashTable& t) {
    // Shifted by one, so the word numbered 0 is stored as 1; labelText below tests for that 1.
    for (const auto& [word, n] : VatFormTextWords(St().g)) common::HashTableAdd(t, word, uint32_t(n + 1));
  };
  // On the screen only TEXTOBD shows a text; the marks belong to the print.
  p.labelText = [](std::string& text, int label) { text = label == 1 ? VatReturnPeriodKindText() : std::string(); };
  return p;
}

// ---- The return screen ----

int TagOf(const ui::TEntryScreen& s) { return s.current != nullptr ? s.current->tag : -1; }

// The first generation caps the order at 255, the second names the end period instead.
std::string OrderHint() {
  return std::string(First(St().g) ? "Pořadí - pro Typ řádné = 1, jinak max. 255"_kam
                                   : "Pořadí - pro Typ řádné = 1, jinak Obdobi_DO. 255"_kam);
}

std::string FieldHint(int tag) {
  const TVatGeneration g = St().g;
  if (tag >= 1 && tag <= (First(g) ? 61 : 96)) {
    std::string h(("Data přiznání"_kam));
    // F10 is offered under the conditions ScreenPostEdit tests before it acts on the key, so the
    // two places have to change together. A return whose MESIC is 0 has no period to list and gets
    // no offer.
    if (!First(g) && Rec<TVatReturnDph2>().MESIC != 0 && IsDocumentCell(tag))
      h += " <F10> výpis vstupních položek ..."_kam;
    return h;
  }
  static const std::map<std::string, std::string_view> kHints = {
      {"POZNAMKA", "Poznámka"_kam},
      {"TYP", "Typ [řádné, opravné, dodatečné] - změna mezerníkem"_kam},
      {"O", "Období [1..12] pro měsíční, [1..4] pro čtvrtletní plátce"_kam},
      {"ROK", "Rok"},
      {"EU", "Plnění uskutečněná do země EU"_kam},
      {"DATMDUVOD", "Pro dodatečné přiznání - datum zjištění důvodu"_kam},
      {"DATMZPRAC", "Datum zpracování"_kam},
      {"DATMODESL", "Datum odeslání na FÚ"_kam},
      {"DATMUHRADY", "Datum úhrady"_kam},
      {"DATMPRIKAZ", "Datum příkazu k úhradě"_kam},
      {"DATMSTORN", "Datum zrušení uzávěrky"_kam},
      {"DIC", "DIČ"_kam},
      {"XDIC", "DIČ"_kam},
      {"FINURAD", "Finanční úřad"_kam},
      {"OBCHJMENO1", "Právnická osoba - obchodní jméno 1"_kam},
      {"OBCHJMENO2", "Právnická osoba - obchodní jméno 2"_kam},
      {"OBCHJMENO3", "Právnická osoba - obchodní jméno 3"_kam},
      {"PRIJMENI", "Fyzická osoba - příjmení"_kam},
      {"JMENO", "Fyzická osoba - jméno"_kam},
      {"TITUL", "Fyzická osoba - titul"_kam},
      {"ADRESA", "Právnická i fyzická osoba - adresa (FO), sídlo (PO)"_kam},
      {"HLCINNOST1", "Hlavní činnost 1"_kam},
      {"HLCINNOST2", "Hlavní činnost 2"_kam},
      {"PPRIJMENI", "Osoba oprávněná k podpisu - příjmení"_kam},
      {"PJMENO", "Osoba oprávněná k podpisu - jméno"_kam},
      {"PPOSTAVENI", "Osoba oprávněná k podpisu - postavení"_kam},
      {"ZS", "Zákaz vstupu na součtové položky"_kam},
      {"SP", "Součtové přiznání = roční vypořádání daně na vstupu"_kam},
      {"ODCH", "Maximální odchylka v [%] mezi daní uvedenou a vypočítanou ze základu"_kam},
  };
  const std::string name = FieldName(g, tag);
  // Answered outside the map because the text depends on the generation, while the map is built
  // once for both.
  if (name == "P") return OrderHint();
  if (name == "EU" && !First(g)) return {};
  auto it = kHints.find(name);
  return it != kHints.end() ? std::string(it->second) : std::string();
}

std::string DuplicateKeyText() {
  return std::string(
             "Stejná kombinace hodnot položek:~<\x01Rok\x01>+<\x01Období\x01>+<\x01Typ\x01>+<\x01Pořadí\x01>"_kam) +
         std::string(" už v souboru existuje.~~\x03Pravděpodobně budete muset změnit: ~~<Typ> nebo <Pořadí>.\x03"_kam);
}

void ScreenPreEdit(ui::TEntryScreen& s) {
  TVatReturnSettings& set = Settings();
  // The flag can still be set here when a save was asked for and the screen came back, since a
  // completed save clears it in the AfterSaveHook of BrowseVatReturns. It is dropped before the
  // report so that one refusal is explained once.
  if (set.SavePending) {
    set.SavePending = false;
    ReportHook(DuplicateKeyText());
  }
  const int tag = TagOf(s);
  MessageLineHook(FieldHint(tag));
  // A computed cell or a field the form closes is never required.
  if (s.current != nullptr &&
      (St().computed.count(tag) != 0 || (tag >= 0 && tag < 256 && St().readOnly.test(size_t(tag)))))
    s.current->options &= uint16_t(~ui::efoRequired);
}

// Null for the check puts the normal colours back, and so does a check of the second generation.
void ColourRates(ui::TEntryScreen& s, const TVatRateCheck* check) {
  for (const auto& [tag, colour] : St().rateColours) {
    // Looked up by tag, because the position of a field depends on the form in use. A negative
    // result means the screen has no such field.
    const int n = ui::FindFieldByTag(s, uint16_t(tag));
    if (n < 0) continue;
    // The array starts at 0 for the first rate's tag. The generation is tested before the index is
    // formed, because the other generation numbers its rate from a different base.
    const bool marked = check != nullptr && First(St().g) && check->deviates[size_t(tag - pdph::kFirstRate)];
    ui::SetFieldAttr(s, n, marked ? 78 : colour);
  }
}

// Recomputes the return (and the first generation's rates) after a change.
TVatRateCheck Recompute(bool changed) {
  TVatRateCheck check;
  TVatReturnSettings& set = Settings();
  if (First(St().g)) {
    auto& r = Rec<TVatReturnPdph>();
    // Without a change the cells keep their values. The rates below are still compared, as the
    // colouring needs a result after each edit.
    if (changed) ComputeVatReturnPdph(r);
    check = ComputeVatReturnRatesPdph(r, set);
    NormalizeVatReturnPdph(r);
  } else {
    auto& r = Rec<TVatReturnDph2>();
    if (changed) ComputeVatReturnDph2(r);
    // No rates are compared for this generation, so a flag that is still set must not survive. The
    // returned check keeps its defaults.
    set.RateDeviates = false;
    NormalizeVatReturnDph2(r);
  }
  return check;
}

// Runs when a field has been edited. LastEntryCommand() tells how it was left, and writing 0 there
// withdraws the command so that the screen stays open.
void ScreenPostEdit(ui::TEntryScreen& s) {
  TScreenState& st = St();
  TVatReturnSettings& set = Settings();
  const int tag = TagOf(s);
  uint8_t command = ui::LastEntryCommand();
  if (command == 37) {
    // F10: the items behind a cell of a period return; the screen stays.
    if (!First(st.g) && tag >= 1 && tag <= kDph2Cells && IsDocumentCell(tag) && Rec<TVatReturnDph2>().MESIC != 0) {
      const auto& r = Rec<TVatReturnDph2>();
      // A quarter is turned into its last month, so quarter 2 gives month 6. A monthly period is
      // taken as it is.
      const int month = Quarterly() ? 3 * r.MESIC : r.MESIC;
      std::string period = common::PeriodSettings.ucetniObdobi;
      // The accounting period is shared by the whole program. It is switched to the return's
      // period for the hook and put back afterwards, or later work would run in the wrong period.
      const std::string kept = period;
      common::SetPeriodMonth(month, period);
      common::SetPeriodYear(r.ROK, period);
      common::PeriodSettings.ucetniObdobi = period;
      PrintVatCellItemsHook(tag, period);
      common::PeriodSettings.ucetniObdobi = kept;
    }
    ui::LastEntryCommand() = 0;
    // The local copy is cleared too, because the tests for saving below read it.
    command = 0;
  }
  // Read before the screen is stored and redrawn. No current field counts as no change.
  const bool changed = s.current != nullptr && (s.current->flags & ui::effChanged) != 0;
  // The order matters. The computation reads the record, so the shadows go in first; it also
  // writes there, so they are loaded again before drawing. Loading without storing would lose what
  // was just typed.
  StoreForm(Record());
  const TVatRateCheck check = Recompute(changed);
  LoadForm(nullptr, Record());
  ColourRates(s, &check);
  ui::DrawEntryScreen(s);
  if (command == 38 && First(st.g)) {
    // The question over the screen that shows the marked rates.
    recfile::TRecordFile* file = st.file;
    // A missing file or an UpdateMode of 0 passes the return as a new one to the question.
    const bool isNew = file == nullptr || file->UpdateMode == 0;
    if (!ConfirmVatRateDeviationPdph(Rec<TVatReturnPdph>(), set, isNew)) {
      // A refused question withdraws the command, so the save does not go on and SavePending ends
      // up false below.
      ui::LastEntryCommand() = 0;
      command = 0;
    }
    // Loaded once more so that the screen shows what the record and the settings hold after the
    // question.
    LoadForm(nullptr, Record());
    ui::DrawEntryScreen(s);
  }
  // Raised for commands 38 and 48 and lowered for the others; ScreenPreEdit looks at it if the
  // screen comes back.
  set.SavePending = command == 38 || command == 48;
}

void BuildReturnScreen(recfile::TRecordFile* table, int top, int bottom) {
  TScreenState& st = St();
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Přiznání k DPH "_kam, ui::ColorSets().FormColors, 0);
  // Emptied because loading the form fills both again through AddRecordField, and another form may
  // place other fields.
  st.computed.clear();
  st.rateColours.clear();
  std::string& name = VatReturnFormName(st.g);
  // name is a reference, so the default picked here stays the generation's form for later calls.
  if (name.empty()) name = First(st.g) ? "SCR_PDPH.F01" : "SCR_DPH2.F01";
  // The shadows are filled before the fields are bound to them, so the first drawing has the
  // values of the record.
  LoadForm(nullptr, Record());
  ui::TVariableSet required, forbidden, used;
  uint16_t formNumber = 0;
  const bool loaded = ui::LoadUserEntryForm(0, name, true, 0, shell::GetFormsFolder(), formNumber, *s, st.readOnly,
                                            required, forbidden, used, FormProcs());
  if (!loaded) {
    // The note alone, and the default form next time.
    ui::AddStringField(*s, " Poznámka : "_kam, 2, 1, std::string(40, 'X'), 2, 12, 40, 0, nullptr, st.texts["POZNAMKA"]);
    name = First(st.g) ? "SCR_PDPH.F01" : "SCR_DPH2.F01";
  }
  // The protection can be set only now that the fields exist. A closed tag whose field the form
  // does not place gives a negative position and is passed over.
  for (int t = 0; t < 256; ++t)
    if (st.readOnly.test(size_t(t))) {
      const int n = ui::FindFieldByTag(*s, uint16_t(t));
      if (n >= 0) ui::SetFieldProtection(*s, n, true);
    }
  s->preEdit = ScreenPreEdit;
  s->postEdit = ScreenPostEdit;
  // Keeping the screen on the table is what lets OpenReturnScreen see that a form exists.
  table->Form = s;
  table->PrepareForm = [](void* screen, uint8_t* record) {
    LoadForm(screen, record);
    if (screen != nullptr) {
      // The rates are computed between two loads: the first fills the shadows from the record, and
      // the second picks up the rates from the settings after the computation. With no screen, the
      // first load is enough.
      const TVatRateCheck check =
          First(St().g) ? ComputeVatReturnRatesPdph(*reinterpret_cast<TVatReturnPdph*>(record), Settings())
                        : TVatRateCheck{};
      LoadForm(screen, record);
      ColourRates(*static_cast<ui::TEntryScreen*>(screen), &check);
    }
  };
  // No rates have been compared at this point, so null paints the normal colours.
  ColourRates(*s, nullptr);
  ui::DrawEntryScreen(*s);
}

void OpenReturnScreen(recfile::TRecordFile* table, bool) {
  // An existing form is kept. To have it built anew it must be disposed of first, as Procedure50
  // does after the settings were saved.
  if (table->Form != nullptr) return;
  // Rows 10 to 23 lie just under the list, which BrowseVatReturns ends at row 9; the two have to
  // be changed together.
  BuildReturnScreen(table, 10, 23);
}

// ---- The list ----

std::string Amount10(double v) { return common::FormatNumberPicture("##########", v); }

// Reads either layout into the same locals, so that the text below is put together once for both
// generations.
std::string DataColumns(TVatGeneration g, const uint8_t* record) {
  uint16_t year = 0;
  uint8_t period = 0, type = 0, order = 0;
  int32_t dates[4] = {};
  if (First(g)) {
    const auto& r = *reinterpret_cast<const TVatReturnPdph*>(record);
    year = r.ROK, period = r.MESIC, type = r.TYP, order = r.PORADI;
    // The dates follow the list heading, with the cancelling second, and not the order of the
    // shadows.
    dates[0] = r.DAT_ZPRAC, dates[1] = r.DAT_STORNO, dates[2] = r.DAT_ODESL, dates[3] = r.DAT_UHRADY;
  } else {
    const auto& r = *reinterpret_cast<const TVatReturnDph2*>(record);
    year = r.ROK, period = r.MESIC, type = r.TYP, order = r.PORADI;
    dates[0] = r.DAT_ZPRAC, dates[1] = r.DAT_STORNO, dates[2] = r.DAT_ODESL, dates[3] = r.DAT_UHRADY;
  }
  std::string typeName = period == 0 ? std::string("součtové"_kam) : VatReturnTypeName(type);
  // Nine characters keep the columns that follow under their headings; a longer name would be cut.
  typeName.resize(9, ' ');
  // March 2004 gives 2004-03, and a summary return of that year gives 2004-xx.
  std::string t = std::to_string(year) + "-" + (period == 0 ? std::string("xx") : common::IntToText2ZeroPad(period)) +
                  " " + typeName + " " + std::to_string(order) + " ";
  const TVatReturnTotals totals = VatReturnTotals(g, record);
  for (double v : {totals.input, totals.output, totals.excess, totals.liability}) t += Amount10(v) + " ";
  for (int i = 0; i < 4; ++i) {
    if (i > 0) t += " ";
    t += common::DateToText(common::LongDatePicture(), dates[i]);
  }
  return t;
}

// A return marked in the list adds its input and output tax to the sums,
// one unmarked takes them away (the record the list stands on).
void CountMark(bool marked) {
  TVatReturnSettings* set = CurrentVatReturnSettings();
  recfile::TRecordFile* file = St().file;
  // Without a current record there is nothing to read, and the sums stay as they are.
  if (set == nullptr || file == nullptr || file->CurrentRecord <= 0) return;
  // Read into a buffer of its own, because reading into Record() would overwrite the return shown
  // in the form.
  std::vector<uint8_t> buffer(file->RecordLength, 0);
  // The read below must not disturb the engine status of the caller, so the status is put back
  // whether the read succeeded or not.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(file, buffer.data(), file->CurrentRecord)) {
    const TVatReturnTotals t = VatReturnTotals(St().g, buffer.data());
    // Marking a return with 300 on input and 500 on output adds these amounts and one to the
    // count; unmarking takes the same away. After a failed read nothing is counted.
    const int sign = marked ? 1 : -1;
    set->ListCount += sign;
    set->ListInputTax += sign * t.input;
    set->ListOutputTax += sign * t.output;
  }
  recfile::EngineStatus() = kept;
  // The list goes on without a new pass: the frame shows the sums at once.
  if (file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, VatReturnListFrameText(set->ListCount, set->ListInputTax, set->ListOutputTax),
                            set->ListCount > 0);
}

void ChooseLayout(recfile::TRecordFile* file) {
  const int chosen = codelists::ChooseFromMenu(
      20, 6, std::string(" Třídění "_kam),
      {std::string("1. Zdaňovací období "_kam), std::string("2. Poznámka         "_kam)}, St().layout);
  // Zero means the menu was left without a choice, and the sorting stays.
  if (chosen == 0) return;
  St().layout = chosen;
  file->CurrentKey = uint16_t(chosen);
}

void BuildSearchField(ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
  TScreenState& st = St();
  if (st.layout == 2) {
    st.searchText.clear();
    ui::AddStringField(screen, "Text : ", 2, 3, std::string(40, 'X'), 2, 10, 40, 0, nullptr, st.searchText);
  } else {
    // The year starts from the accounting period, so a search within the current year needs the
    // period alone.
    st.searchYear = uint16_t(common::YearOfPeriod(common::PeriodSettings.ucetniObdobi));
    st.searchPeriod = 0;
    ui::AddWordField(screen, "Rok :", 2, 3, "9999", 2, 10, 0, 1990, 2050, st.searchYear);
    ui::AddByteField(screen, "Období : "_kam, 3, 3, "99", 3, 12, 0, 0, 12, st.searchPeriod);
  }
}

void BuildSearchKey(std::string& key, int, recfile::TRecordFile*) {
  TScreenState& st = St();
  if (st.layout == 2) {
    std::string note = st.searchText;
    // The text is padded to 40 characters before it becomes a sort key, and the blanks at the end
    // of the key are taken off afterwards. What remains is a beginning to search by, so part of a
    // note is enough.
    note.resize(40, ' ');
    key = common::MakeSortKey(note);
    while (!key.empty() && key.back() == ' ') key.pop_back();
  } else {
    // The last two arguments are 0 and the key is cut to seven characters, so the year and period
    // asked for are enough to search with.
    key = VatReturnKey1(st.searchYear, st.searchPeriod, 0, 0).substr(0, 7);
  }
}

void NewReturn() {
  if (First(St().g)) InitVatReturnPdph(Rec<TVatReturnPdph>(), Settings());
  else InitVatReturnDph2(Rec<TVatReturnDph2>(), Settings());
}

std::string ListHints() {
  auto k = [](std::string_view key, std::string_view label) {
    return "\x01" + std::string(key) + "\x02" + std::string(label) + " ";
  };
  return k("F2", "-Filtr") + k("\x11\xC4\xD9", "-Převzít údaj"_kam) + k("F3", "-Nový"_kam) + k("F4", "-Oprava") +
         k("F7", "-Třídění"_kam) + k("F8", "-Zruš"_kam) + k("ESC", "-Únik"_kam);
}

// The generations have separate flags, so saving the settings of one does not count for the other.
const char* SavedFlagKey(TVatGeneration g) { return First(g) ? "NastaveniDphUlozeno" : "NastaveniDph2004Ulozeno"; }

// Holds for the run of the program. EditVatReturnSettings sets it together with the register
// value, and SettingsEverSaved then need not read the register.
bool& SavedInMemory(TVatGeneration g) {
  static bool flags[2] = {false, false};
  return flags[First(g) ? 0 : 1];
}

bool SettingsEverSaved(TVatGeneration g) {
  if (SavedInMemory(g)) return true;
  // The trimmed value has to be exactly 1; another one counts as not saved.
  return common::TrimText(shell::WriteGlobalRegisterEntryHook(0, "DPH", SavedFlagKey(g), "0", "?")) == "1";
}

}  // namespace

// Handed out by reference so that callers can change it. It starts empty, and BuildReturnScreen
// then puts in the default form.
std::string& VatReturnFormName(TVatGeneration g) {
  static std::string names[2];
  return names[First(g) ? 0 : 1];
}

// Kept apart from the return's form name, so choosing a form for the settings leaves the return
// screen alone.
std::string& VatSettingsFormName(TVatGeneration g) {
  static std::string names[2];
  return names[First(g) ? 0 : 1];
}

uint32_t VatReturnFormForCurrentPeriod() {
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  // Has to come before the question about the accession, which is meant for the period's end date.
  // The rates of that date remain selected afterwards.
  invoices::SelectVatRatesForDate(common::PeriodEndDate(period));
  if (invoices::AfterEuAccession()) return 2;
  const uint8_t mode = common::PeriodSettings.dph2001;
  // Mode 2 gives form 1 in whatever year, mode 1 from the start year on. With a start year of
  // 2001, a period in 2000 gives 0 and one in 2001 gives 1.
  if (mode == 2 || (mode == 1 && common::YearOfPeriod(period) >= common::PeriodSettings.dph2001StartRok)) return 1;
  return 0;
}

std::string VatReturnListHeading(int layout) {
  const std::string columns(
      " OBDOBÍ  PŘIZNÁNÍ  X  NA VSTUPU NA VÝSTUPU    ODPOČET  POVINNOST ZPRACOVÁNO STORNOVÁNO ODESLÁNO   UHRAZENO   "_kam);
  std::string note(("POZNÁMKA"_kam));
  note.resize(41, ' ');
  // Drops the leading blank of the columns and puts one before the note, so the first position
  // stays over the row's mark. The 41 characters are the 40 of the note and the blank after it in
  // VatReturnListRow.
  if (layout == 2) return " " + note + columns.substr(1);
  return columns + note;
}

std::string VatReturnListRow(TVatGeneration g, const uint8_t* record, int layout) {
  uint8_t period = 0;
  int32_t storno = 0, processed = 0, sent = 0, paid = 0;
  std::string note;
  if (First(g)) {
    const auto& r = *reinterpret_cast<const TVatReturnPdph*>(record);
    period = r.MESIC, storno = r.DAT_STORNO, processed = r.DAT_ZPRAC, sent = r.DAT_ODESL, paid = r.DAT_UHRADY;
    note = r.POZN.str();
  } else {
    const auto& r = *reinterpret_cast<const TVatReturnDph2*>(record);
    period = r.MESIC, storno = r.DAT_STORNO, processed = r.DAT_ZPRAC, sent = r.DAT_ODESL, paid = r.DAT_UHRADY;
    note = r.POZN.str();
  }
  char mark = ' ';
  // The order of the tests is the priority. A summary return gets its sign even if cancelled, and
  // a cancelled one shows the exclamation mark even if sent and paid. The last sign needs all
  // three dates, so a return processed and sent but unpaid keeps the blank.
  if (period == 0) mark = char(254);
  else if (storno != 0) mark = '!';
  else if (processed != 0 && sent != 0 && paid != 0) mark = char(255);
  note.resize(40, ' ');
  const std::string data = DataColumns(g, record);
  std::string row = std::string(1, mark) + (layout == 2 ? note + " " + data : data + " " + note);
  if (row.size() > 150) row.resize(150);
  return row;
}

std::string VatReturnListFrameText(int32_t count, double input, double output) {
  // An input of 300 and an output of 500 over two marked returns read as 300-500=-200 [2], with
  // each amount set in a ten-character picture.
  std::string t = " " + Amount10(input) + "-" + Amount10(output) + "=" + Amount10(input - output) + " [" +
                  std::to_string(count) + "]";
  t.resize(38, ' ');
  return t;
}

bool EditVatReturnSettings(TVatGeneration g) {
  TScreenState& st = St();
  TVatReturnSettings* set = CurrentVatReturnSettings();
  if (set == nullptr || Record() == nullptr) return false;
  // Set before the record is touched, because LoadForm and the form procedures choose the layout
  // by it.
  st.g = g;
  MessageLineHook("");
  std::string& formName = VatSettingsFormName(g);
  const std::string mask = First(g) ? "SCR^PDPH.F??" : "SCR^DPH2.F??";
  // The taxpayer data of the settings in the current return while the dialog
  // edits them; the return comes back as it was.
  const size_t length = First(g) ? kVatReturnPdphLength : kVatReturnDph2Length;
  std::vector<uint8_t> kept(Record(), Record() + length);
  if (First(g)) CopyTaxpayerToRecordPdph(Rec<TVatReturnPdph>(), *set);
  else {
    // Cleared before the defaults are loaded, so that nothing of the current return shows in the
    // settings dialog.
    Rec<TVatReturnDph2>() = TVatReturnDph2{};
    LoadTaxpayerDefaults(Rec<TVatReturnDph2>(), *set);
  }
  LoadForm(nullptr, Record());
  ui::TVariableSet used, forbidden;
  // Closes the numbers of the return's own fields to a settings form. The first generation keeps
  // those above 108 open; the second closes everything up to 155 and then reopens the subject kind
  // and the run from kDic to kLastPayment.
  for (int n = 0; n <= (First(g) ? 108 : 155); ++n) forbidden.set(size_t(n));
  if (!First(g)) {
    forbidden.reset(dph2::kSubject);
    for (int n = dph2::kDic; n <= dph2::kLastPayment; ++n) forbidden.reset(size_t(n));
  }
  const bool saved = ui::EditWithUserForm(
      formName, mask, shell::GetFormsFolder(), ScreenPreEdit,
      [](ui::TEntryScreen& s) {
        // Unlike ScreenPostEdit, this does not store the shadows or recompute anything, so the
        // typed texts wait in the shadows until the dialog is saved.
        NormalizeVatPaymentTemplate(Settings());
        ui::DrawEntryScreen(s);
      },
      used, forbidden, FormProcs(), 0, "Uložit"_kam, " Nastavení "_kam);
  MessageLineHook("");
  if (saved) {
    // The shadows travel through the record into the settings, so this has to come before the copy
    // below.
    StoreForm(Record());
    if (First(g)) CopyTaxpayerFromRecordPdph(Rec<TVatReturnPdph>(), *set);
    else SaveTaxpayerDefaults(Rec<TVatReturnDph2>(), *set);
    // The flag in memory serves the rest of this run, the one in the register later runs.
    SavedInMemory(g) = true;
    shell::WriteGlobalRegisterValueHook("DPH", SavedFlagKey(g), "1");
  }
  // Done for a saved and an abandoned dialog alike, and after the settings were taken out of the
  // record, since it overwrites the data the dialog edited. The shadows are then loaded again to
  // match the return.
  std::copy(kept.begin(), kept.end(), Record());
  LoadForm(nullptr, Record());
  return saved;
}

void PrintVatReturns(TVatGeneration g) {
  recfile::TRecordFile* file = FileOf(g);
  TVatReturnSettings* set = CurrentVatReturnSettings();
  if (file == nullptr || set == nullptr) return;
  // With nothing marked, the current return is marked for this print and the selection is cleared
  // at the end. Marks the user has made are left standing.
  const bool noneMarked = recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0;
  // Kept because the printing may move through the file; it is put back so that the list stays on
  // its return.
  const int32_t current = file->CurrentRecord;
  if (noneMarked) {
    if (current <= 0) return;
    recfile::ToggleRecordMark(file, current, recfile::SelectionState.Selection);
  }
  TVatReturnPrint module(g, file, *set);
  const std::string stem = TVatReturnPrint::FormStem(g);
  print::MarkAndPrintRecords(true, shell::GetFormsFolder() + stem,
                             shell::GetListFolder() + stem + shell::GetPeriodListExt(), module, false);
  if (noneMarked) recfile::ResetSelection(recfile::SelectionState.Selection, file);
  file->CurrentRecord = current;
}

void RunVatPaymentOrdersWork(TVatGeneration g) {
  recfile::TRecordFile* file = FileOf(g);
  TVatReturnSettings* set = CurrentVatReturnSettings();
  // Also leaves when the payment orders are not open, so the bank's files have to be opened around
  // this call.
  if (file == nullptr || set == nullptr || !bank::PaymentOrdersOpen()) return;
  const std::vector<int32_t> marked = MarkedVatReturns(file);
  bool go = true;
  // With marked returns the order parameters are asked for, and leaving them ends the work.
  // Without them, a user of level 0 has to confirm, while other levels go straight to the list of
  // orders.
  if (!marked.empty()) {
    if (!bank::AskPaymentOrderParameters(bank::pmVatPayment)) return;
  } else if (shell::InstallationRecord().UserLevel == 0) {
    go = QuestionHook(BoxedLineHook(First(g) ? "Nebylo vybráno žádné přiznání k DPH"_kam
                                             : "Nebylo vybráno žádné přiznání k Dph"_kam) +
                      std::string("Chcete přesto pracovat s příkazy k úhradě?"_kam));
  }
  if (!go) return;
  std::vector<uint8_t> buffer(file->RecordLength, 0);
  const uint32_t total = uint32_t(marked.size());
  uint32_t done = 0;
  // The check of every marked return first: the first that fails stops the
  // pass before any order is made.
  progress::Open("Kontrola přiznání"_kam);
  bool checked = true;
  for (int32_t n : marked) {
    progress::Step(done, total);
    if (!recfile::ReadRecordAt(file, buffer.data(), n) || !CheckVatPayment(g, buffer.data(), *set)) {
      // Clears the status a failed read may have left, so that it is not taken for an error of a
      // later operation.
      recfile::ResetEngineStatus();
      checked = false;
      break;
    }
  }
  progress::Close();
  if (!checked) return;
  progress::Open(First(g) ? "Platba DPH" : "Platba Dph");
  done = 0;
  bool created = true;
  for (int32_t n : marked) {
    progress::Step(done, total);
    if (!recfile::ReadRecordAt(file, buffer.data(), n) || !CreateVatPaymentOrder(g, buffer.data(), n, file, *set)) {
      created = false;
      break;
    }
    // The current return also sits in the shared record. Creating the order can change the buffer,
    // and without the copy the screen would go on showing, and could save, the older state.
    if (n == file->CurrentRecord) std::copy(buffer.begin(), buffer.end(), Record());
  }
  progress::Close();
  if (!created) return;
  bank::MarkPaymentOrdersChanged();
  bank::RunPaymentOrderList();
  // The marks go after the orders were made and their list was left. The early returns above keep
  // them, so the same returns can be tried again.
  if (!marked.empty()) recfile::ResetSelection(recfile::SelectionState.Selection, file);
}

void RunVatPaymentOrders(TVatGeneration g) {
  recfile::TRecordFile* file = FileOf(g);
  St().g = g;
  TVatReturnSettings* set = CurrentVatReturnSettings();
  if (file == nullptr || set == nullptr) return;
  // The bank's files around the action, as its own list opens them.
  shell::RunCommandStep(291, "VatPaymentOrders", First(g) ? "1" : "2", "CL,AL,CA,SA,PO,KS,SU,BA", 11);
  // The request is withdrawn before the dialog opens, so it is acted on once. After a save the
  // form is filled again from the record and the new settings.
  if (set->OpenSettingsAfterOrders) {
    set->OpenSettingsAfterOrders = false;
    if (EditVatReturnSettings(g))
      codelists::RedrawListForm(file, [](ui::TEntryScreen&) { LoadForm(nullptr, Record()); });
  }
}

bool EnsureVatReturnSettings(TVatGeneration g) {
  recfile::TRecordFile* file = FileOf(g);
  if (file == nullptr) return false;
  // The tests stop at the first that holds: existing returns or settings saved earlier mean that
  // nothing is asked. Otherwise the dialog opens, and leaving it unsaved gives false, which makes
  // the callers stop.
  return recfile::HasRecords(file) || SettingsEverSaved(g) || EditVatReturnSettings(g);
}

bool BrowseVatReturns(TVatGeneration g) {
  TScreenState& st = St();
  // Clears what an earlier list, perhaps of the other generation, left behind. The generation and
  // the file must follow at once, as the callbacks below depend on them.
  st = TScreenState{};
  st.g = g;
  st.file = FileOf(g);
  recfile::TRecordFile* file = st.file;
  TVatReturnSettings* set = CurrentVatReturnSettings();
  if (file == nullptr || set == nullptr) return false;
  if (!EnsureVatReturnSettings(g)) return false;
  // Agrees with the layout of 1 that the reset state starts with.
  file->CurrentKey = 1;
  file->AfterMark = CountMark;
  file->Refresh = [] {
    if (TVatReturnSettings* s = CurrentVatReturnSettings()) {
      // CountMark changes the sums by one return at a time, so a refresh has to start them from
      // zero.
      s->ListCount = 0;
      s->ListInputTax = s->ListOutputTax = 0;
    }
  };
  file->PrintCommand = [] { PrintVatReturns(St().g); };
  file->Caption50 = "Nastavení uživatele"_kam;
  file->Procedure50 = [](recfile::TRecordFile* f) {
    if (EditVatReturnSettings(St().g)) {
      // The form is built anew because settings such as ZakazVstupu take effect when the fields
      // are created; a redraw would keep the old protection.
      ui::DisposeRecordForm(f);
      OpenReturnScreen(f, true);
    }
  };
  file->Caption51 = "Příkazy k úhradě"_kam;
  file->Procedure51 = [](recfile::TRecordFile*) { RunVatPaymentOrders(St().g); };
  file->Procedure48 = [](recfile::TRecordFile*) {
    if (First(St().g)) ImportVatReturnsDbfPdph();
    else ImportVatReturnsDbf();
  };
  file->Procedure49 = [](recfile::TRecordFile*) {
    if (First(St().g)) ExportVatReturnsDbfPdph();
    else ExportVatReturnsDbf();
  };
  set->ListCount = 0;
  set->ListInputTax = set->ListOutputTax = 0;
  // A save the record layer refuses comes back to the screen with the
  // explanation; a save that went through forgets it.
  THookScope<bool(recfile::TRecordFile*)> afterSave(ui::AfterSaveHook,
                                                    [outer = ui::AfterSaveHook.Get()](recfile::TRecordFile* t) {
                                                      if (TVatReturnSettings* s = CurrentVatReturnSettings())
                                                        s->SavePending = false;
                                                      // The hook that was in force before is still called,
                                                      // and its answer is passed on.
                                                      return outer(t);
                                                    });
  // Both hook scopes are local objects, so their replacements last until this function returns and
  // cover the whole browsing below.
  THookScope<void(recfile::TRecordFile*, bool)> hints(
      ui::BrowseHintHook, [](recfile::TRecordFile*, bool) { ui::ShowKeyHints(ListHints()); });
  codelists::TListBrowse b;
  b.form = OpenReturnScreen;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 9;
  // An order other than 2 is shown in the layout by period, and the heading follows the same rule
  // so that the columns match.
  b.rowText = [g](const uint8_t* r, int order) { return VatReturnListRow(g, r, order == 2 ? 2 : 1); };
  b.heading = [](int order) { return VatReturnListHeading(order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(St().file, Record(), number, [](ui::TEntryScreen& s) {
      TVatRateCheck check;
      // The rates come first, because LoadForm copies them from the settings; the other way round
      // the form would show the rates of the return left before.
      if (First(St().g)) check = ComputeVatReturnRatesPdph(Rec<TVatReturnPdph>(), Settings());
      LoadForm(nullptr, Record());
      ColourRates(s, &check);
    });
  };
  b.searchForm = BuildSearchField;
  b.searchKey = BuildSearchKey;
  b.newRecord = NewReturn;
  b.sort = ChooseLayout;
  // The list reads the count through this pointer, so it sees what CountMark changes.
  b.markCount = &set->ListCount;
  b.frame = [](recfile::TRecordFile* f) {
    const TVatReturnSettings* s = CurrentVatReturnSettings();
    if (s == nullptr || f == nullptr || f->BrowseWindow == nullptr) return;
    ui::DrawBrowseFrameInfo(f, VatReturnListFrameText(s->ListCount, s->ListInputTax, s->ListOutputTax),
                            s->ListCount > 0);
  };
  const std::string keptDescription = file->Description;
  codelists::BrowseCodeList(file, false, b, CurrentVatReturnCopy(), Record());
  // The form must not stay on the file, or OpenReturnScreen would find it next time and build none
  // for the new state.
  ui::DisposeRecordForm(file);
  file->Description = keptDescription;
  return true;
}

}  // namespace orb::vat
