/*
 * Shows the supplier register as a list with a card, lets other forms look a supplier up and
 * checks a card before it is saved. The card edits texts held in a module-wide form; after each
 * field they go into the file's current record, are normalised and read back. List, card and
 * lookups share that one record buffer. The subject types on offer are a program-wide set, saved
 * on entry to the list or card and restored on leaving. The supplier table gets its marking,
 * filter, conversion, exchange and report functions through hooks set by an install call.
 */
#include "partners/screens/supplier_register.h"

#include <array>
#include <bitset>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/payment_forms.h"
#include "codelists/screens/stock_list_screens.h"
#include "partners/core/countries.h"
#include "partners/core/price_corrections.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/small_lists.h"
#include "partners/core/supplier_columns.h"
#include "partners/core/suppliers_dbf.h"
#include "records/invoices/received_invoice_files.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/currency.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

const TSupplierRecord& Rec(const uint8_t* p) { return RecordAt<TSupplierRecord>(p); }

// A key outside 1 to 5, or no file, counts as 2, the order by name. The result less one indexes
// the search table, so it has to stay within that range.
int CurrentOrder(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 5 ? file->CurrentKey : 2;
}

// ---- The card ---------------------------------------------------------------

constexpr int kTypeField = 7;
constexpr int kPersonField = 8;
constexpr int kCardFields = 26;

struct TCardField {
  std::string_view prompt;
  int promptRow, promptColumn, fieldRow, fieldColumn, width;
  std::string_view picture;  // empty: the DIČ picture setting
  std::string_view field;    // the record's text; empty for the type and the flag
  std::string_view hint;
};

constexpr std::string_view k25X = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr std::string_view k16Hash = "################";
constexpr std::string_view k15X = "XXXXXXXXXXXXXXX";

// The position in this table is the field's number on the card, and the code below uses the
// numbers directly: 0 the supplier number, 1 the account, 3 the DIČ, 4 the payment form, 6 the
// country, 9 the tax office, 18 the postal code. Moving or inserting a row means changing those
// numbers too, along with kTypeField and kPersonField.
const TCardField kCard[kCardFields] = {
    {"Číslo:"_kam, 1, 2, 1, 9, 6, "999999", "CIS_DODA", "Číslo dodavatele"_kam},
    {"SuAu :", 2, 2, 2, 9, 6, "999999", "SUAU_DODA", "Účet"_kam},
    {"IČ:"_kam, 1, 18, 1, 22, 8, "99999999", "ICO_DODA", "IČ"_kam},
    {"DIČ:"_kam, 2, 17, 2, 22, 16, "", "DIC_DODA", "Daňové identifikační číslo"_kam},
    {"Forma úhrady:"_kam, 1, 35, 1, 50, 1, "1", "FORMAUHR",
     "[P]-převodním příkazem  [H]-platba v hotovosti  [I]-inkaso  [D]-dobropis"_kam},
    {"Oblast:", 1, 54, 1, 63, 5, "XXXXX", "OBLAST", "Kód území dodavatele"_kam},
    {"Země:"_kam, 2, 40, 2, 46, 2, "!!", "ZEME", "Kód země dodavatele [dva znaky]"_kam},
    {"", 2, 50, 2, 50, 18, "", "", "Typ subjektu [změna mezerníkem]"_kam},
    {" Fyzická osoba : "_kam, 3, 1, 3, 19, 1, "!", "", "Fyzická osoba, u ní platí oznamovací povinnost"_kam},
    {" Finanční úřad :  "_kam, 3, 24, 3, 43, 25, k25X, "FINURAD", "Finanční úřad"_kam},
    {" Číslo bankovního účtu : "_kam, 5, 1, 5, 27, 16, k16Hash, "UCETBA", "Bankovní účet"_kam},
    {"/", 5, 44, 5, 46, 4, "9999", "KODBANKY", "Kód banky"_kam},
    {"", 5, 52, 5, 52, 16, k16Hash, "SPECSYMB", "Specifický symbol"_kam},
    {" Název "_kam, 6, 1, 6, 9, 25, k25X, "NAZBANKY", "Název banky"_kam},
    {" Sídlo "_kam, 6, 36, 6, 43, 25, k25X, "OBECBANKY", "Sídlo banky"_kam},
    {"", 8, 3, 8, 3, 25, k25X, "NAZDODA1", "Název"_kam},
    {"", 9, 3, 9, 3, 25, k25X, "NAZDODA2", "Jméno"_kam},
    {"", 8, 43, 8, 43, 25, k25X, "ADRESA1", "Ulice"},
    {"  PSČ: "_kam, 8, 34, 9, 35, 5, "99999", "PSC", "PSČ"_kam},
    {"", 9, 43, 9, 43, 25, k25X, "ADRESA2", "Obec"},
    {"", 11, 3, 11, 3, 25, k25X, "SZASTUPCE", "Jméno statutárního zástupce"_kam},
    {" Telefon : ", 12, 1, 12, 13, 15, k15X, "STELEFON", "Telefon statutárního zástupce"_kam},
    {"     Fax : ", 13, 1, 13, 13, 15, k15X, "SFAX", "Fax"},
    {"", 11, 43, 11, 43, 25, k25X, "OZASTUPCE", "Jméno obchodního zástupce"_kam},
    {" Telefon : ", 12, 41, 12, 53, 15, k15X, "OTELEFON", "Telefon obchodního zástupce"_kam},
    {"     Fax : ", 13, 41, 13, 53, 15, k15X, "OFAX", "Fax"},
};

// The entry fields are bound to these members, so LoadForm and StoreForm are the bridges between
// the screen and the record. beforeField lets PostEditSupplier tell a changed value from one
// merely passed through.
struct TSupplierForm {
  std::array<std::string, kCardFields> text;
  uint8_t kind = 0;
  bool person = false;
  TSupplierRecord beforeField{};  // the record when the current field was entered
};
TSupplierForm gForm;
TSupplierRecord gSearch{};
std::string gSearchText;

// The DIČ picture setting (sixteen "!" when it is not set).
std::string TaxIdPicture() {
  const std::string& p = shell::GlobalSettings().DIC_Maska;
  return p.empty() ? std::string(16, '!') : p;
}

// The found entry is dereferenced without a test, so each field name given in kCard must be one
// FindSupplierText knows, and the type and person rows, which have no name, must not be asked for.
const TSupplierText& TextOfCard(int n) { return *FindSupplierText(kCard[n].field); }

void LoadForm(void*, uint8_t* record) {
  const TSupplierRecord& r = Rec(record);
  for (int n = 0; n < kCardFields; ++n)
    if (!kCard[n].field.empty()) gForm.text[size_t(n)] = std::string(SupplierTextValue(r, TextOfCard(n)));
  gForm.kind = r.Typ;
  gForm.person = r.FyzOsoba != 0;
}

void StoreForm() {
  TSupplierRecord& r = SupplierFile().Record;
  for (int n = 0; n < kCardFields; ++n)
    if (!kCard[n].field.empty()) SetSupplierTextValue(r, TextOfCard(n), gForm.text[size_t(n)]);
  r.Typ = gForm.kind;
  r.FyzOsoba = gForm.person ? 1 : 0;
  NormalizeSupplierRecord(r);
}

ui::TEntryField* FieldNumber(ui::TEntryScreen& s, int number) {
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    if (f->number == number) return f;
  return nullptr;
}

void Protect(ui::TEntryScreen& s, int number, bool on) {
  if (ui::TEntryField* f = FieldNumber(s, number)) {
    if (on) f->options |= ui::efoProtected;
    else f->options &= uint16_t(~ui::efoProtected);
  }
}

// The country is locked while the DIČ carries a country prefix and the setting ties the two
// together; the tax office is locked for anyone but a natural person. Both depend on the current
// record, so this has to run again after a change to it.
void ApplyProtection(ui::TEntryScreen& s) {
  const TSupplierRecord& r = SupplierFile().Record;
  Protect(s, 6, CountryLockedByTaxId(r.DicDoda.view()));
  Protect(s, 9, r.FyzOsoba == 0);
}

// The subject type: a step moves to the next or previous allowed type.
void KindText(void* variable, int, int step, std::string& text) {
  uint8_t& kind = *static_cast<uint8_t*>(variable);
  const std::string_view name = common::CycleVatPayerKind(kind, step);
  // Padded to the 18 characters of the field's picture, so that a shorter name covers the whole of
  // a longer one.
  text = Pad(name, 18);
}

void DrawCardFrame(ui::TEntryScreen& s) {
  const uint8_t colour = s.promptColor;
  std::string line;
  // The card spans columns 6 to 76, 71 in all; without the two borders 69 are left for the line.
  // The captions are written after the lines, because they lie over them.
  for (int i = 0; i < 69; ++i) line += "─"_kam;
  for (int row : {4, 7, 10}) ui::WriteInWindow(1, row, line, colour);
  ui::WriteInWindow(31, 4, " Banka ", colour);
  ui::WriteInWindow(8, 7, " Dodavatel ", colour);
  ui::WriteInWindow(46, 7, " Adresa ", colour);
  ui::WriteInWindow(5, 10, " Statutární zástupce "_kam, colour);
  ui::WriteInWindow(46, 10, " Obchodní zástupce "_kam, colour);
  ui::WriteInWindow(30, 11, " < Jméno > "_kam, colour);
}

void PreEditSupplier(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  MessageLineHook(n < kCardFields ? kCard[n].hint : std::string_view());
  if (n == 1) codelists::SetAccountBrowseFilter(24, "SuAu - dodavatelé"_kam);
  // Taken afresh at each field, so a later comparison shows what changed in this field alone.
  gForm.beforeField = SupplierFile().Record;
  ApplyProtection(s);
  // The tax office belongs to a natural person only: for anyone else it is
  // neither shown nor edited.
  const bool hide = SupplierFile().Record.FyzOsoba == 0;
  if (ui::TEntryField* office = FieldNumber(s, 9);
      office != nullptr && ((office->flags & ui::effHidden) != 0) != hide) {
    ui::SetFieldHidden(s, 9, hide);
    ui::RedrawField(s, 9);
  }
}

// The commands after which PostEditSupplier runs the save checks; after any other it stops once
// the card is redrawn.
bool IsSaveCommand(uint8_t command) { return command == 38 || command == 48; }

// The order matters: the account filter is cleared before the early return, the form is stored
// before anything is compared, and what follows from the postal code and the DIČ is set before the
// second normalising and the reload. The save check comes last, on the finished record.
void PostEditSupplier(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (s.current == nullptr) return;
  TSupplierFileState& st = SupplierFile();
  const int n = s.current->number;
  // The account list's limit ends with the account field, however it was
  // left: Esc included, or the supplier list would go on filtered by it.
  if (n == 1) codelists::ClearAccountBrowseFilter();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  StoreForm();
  if (n == 0) {
    std::string number = st.Record.CisDoda.str();
    // A number that is not accepted ends the step here, before anything is derived, redrawn or
    // checked for saving.
    if (!ui::CheckNewRecordNumber(st.File, RecordBytes(st.Record), RecordBytes(st.Saved), 1, number)) return;
  }
  const TSupplierRecord& before = gForm.beforeField;
  // PickPostalCode leaves the found record in the postal-code buffer, and the town is taken from
  // there. Only a changed code does this, so passing through the field does not overwrite a town
  // typed by hand; with the setting off the buffer was not filled for this code.
  if (n == 18 && st.Record.Psc.view() != before.Psc.view() && shell::InstallationRecord().PovinyPSC != 0) {
    // A town may have up to 30 characters and the address line takes 25: a town of 28 loses its
    // last three. An empty town leaves the address as it is.
    const std::string town = common::TrimText(PostalCodeList().Record.Obec.view());
    if (!town.empty()) st.Record.Adresa2 = Pad(Cut(town, 25), 25);
  }
  if (n == 3 && st.Record.DicDoda.view() != before.DicDoda.view()) TakeCountryFromTaxId(st.Record);
  // Needed a second time, because the town and the country may have been set after StoreForm
  // normalised the record.
  NormalizeSupplierRecord(st.Record);
  SetAllowedSubjectTypes(common::TrimText(st.Record.Zeme.view()));
  ApplyProtection(s);
  LoadForm(nullptr, RecordBytes(st.Record));
  // The stored state becomes the new point of comparison, so the same change is not acted on twice
  // if the field is edited again without being entered anew.
  gForm.beforeField = st.Record;
  ui::DrawEntryScreen(s);
  if (!IsSaveCommand(cmd)) return;
  // UpdateMode tells a changed record from a new one, and only for a changed one can the offer to
  // rewrite the invoices be made.
  if (!CheckSupplierSave(st.Saved, st.Record, st.File != nullptr && st.File->UpdateMode != 0)) {
    // The save is refused: the edit goes on in the DIČ field.
    ui::LastEntryCommand() = 0;
    if (ui::TEntryField* f = FieldNumber(s, 3)) s.current = f;
  }
}

// The supplier's account, within the suppliers' accounts, whichever command
// opened the card (the documents' partner pick opens no chart).
bool ValidateSupplierAccount(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return codelists::ValidateAccountCodeOfKind(field, code, message, 24, "SuAu - dodavatelé"_kam);
}

// The payment-form letter is kept in upper case, however it was typed.
bool UpperCasePaymentForm(ui::TEntryField& field, uint8_t&, std::string&) {
  for (char& c : field.text) c = char(common::KamUpCase(c));
  return true;
}

void BuildSupplierCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " Dodavatel ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  const std::string taxIdPicture = TaxIdPicture();
  for (int n = 0; n < kCardFields; ++n) {
    const TCardField& c = kCard[n];
    if (n == kTypeField) {
      ui::AddCustomField(*s, c.prompt, c.promptRow, c.promptColumn, std::string(18, 'X'), c.fieldRow, c.fieldColumn, 0,
                         1, KindText, &gForm.kind);
    } else if (n == kPersonField) {
      ui::AddYesNoField(*s, c.prompt, c.promptRow, c.promptColumn, c.picture, c.fieldRow, c.fieldColumn, 0,
                        gForm.person);
    } else {
      // A field with no assignment below gets an empty check. The postal-code check is more than a
      // test: its lookup fills the buffer the town is later copied from.
      ui::TFieldValidateProc check;
      if (n == 1) check = ValidateSupplierAccount;
      if (n == 6) check = PickCountry;
      if (n == 18) check = PickPostalCode;
      if (n == 4) check = UpperCasePaymentForm;
      ui::AddStringField(*s, c.prompt, c.promptRow, c.promptColumn, c.picture.empty() ? taxIdPicture : c.picture,
                         c.fieldRow, c.fieldColumn, c.width, 0, check, gForm.text[size_t(n)]);
    }
  }
  s->preEdit = PreEditSupplier;
  s->postEdit = PostEditSupplier;
  s->afterDraw = DrawCardFrame;
  table->Form = s;
  LoadForm(nullptr, RecordBytes(SupplierFile().Record));
  // Comes after the load and before the drawing, so the card first appears with the right fields
  // already locked.
  ApplyProtection(*s);
  ui::DrawEntryScreen(*s);
}

void OpenSupplierCard(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    // A height above 12 counts as none: with 12 the pane reaches from row 6 to 22, with 13 it
    // falls back to rows 18 to 22.
    if (table->WindowHeight > 12) table->WindowHeight = 0;
    BuildSupplierCard(table, 6, 18 - int(table->WindowHeight), 76, 22, ui::ColorSets().FormColors);
  } else {
    BuildSupplierCard(table, 6, 5, 76, 19, ui::ColorSets().DialogColors);
  }
}

void ShowSupplierRecord(int32_t number) {
  TSupplierFileState& s = SupplierFile();
  // The set of types may still be narrowed to the country of a supplier edited before; it is
  // widened so that this record is not shown under another one's limits.
  common::AllowAllVatPayerKinds();
  codelists::ReadListRecordForForm(s.File, RecordBytes(s.Record), number, [](ui::TEntryScreen& screen) {
    LoadForm(nullptr, RecordBytes(SupplierFile().Record));
    ApplyProtection(screen);
  });
}

// ---- Search and order -------------------------------------------------------

struct TSearchField {
  std::string_view prompt;
  std::string_view picture;  // empty: the DIČ picture setting
  int column, width;
  std::string_view field;
};
// The position is the key number less one: number, name, bank account, IČ, DIČ. It has to keep
// step with the key numbers BuildSupplierKey takes.
const TSearchField kSearch[5] = {
    {"Číslo dodavatele : "_kam, "999999", 22, 6, "CIS_DODA"}, {"Název dodavatele : "_kam, k25X, 22, 25, "NAZDODA1"},
    {"Číslo účtu : "_kam, k16Hash, 16, 16, "UCETBA"},         {"IČ dodavatele : "_kam, "99999999", 19, 8, "ICO_DODA"},
    {"DIČ dodavatele : "_kam, "", 20, 16, "DIC_DODA"},
};

void BuildSupplierSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  const TSearchField& f = kSearch[CurrentOrder(table) - 1];
  gSearch = TSupplierRecord{};
  gSearchText.clear();
  const std::string picture = f.picture.empty() ? TaxIdPicture() : std::string(f.picture);
  ui::AddStringField(screen, f.prompt, 2, 3, picture, 2, f.column, f.width, 0, nullptr, gSearchText);
}

void BuildSupplierSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  const int order = CurrentOrder(table);
  // A local record takes the typed text, so the current record is not disturbed. Normalising gives
  // the text the same form as in the stored records, which the key has to match.
  TSupplierRecord r{};
  SetSupplierTextValue(r, *FindSupplierText(kSearch[order - 1].field), gSearchText);
  NormalizeSupplierRecord(r);
  key.clear();
  // A name is searched by its beginning: the padding is not part of it.
  if (order == 2) key = common::MakeSortKey(common::TrimText(gSearchText));
  else BuildSupplierKey(key, RecordBytes(r), order);
}

void ChooseSupplierOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  static constexpr int kKeys[5] = {4, 5, 2, 1, 3};
  int current = 1;
  for (int i = 0; i < 5; ++i)
    if (kKeys[i] == CurrentOrder(file)) current = i + 1;
  const int chosen =
      codelists::ChooseFromMenu(22, 8, " Klíč třídění "_kam,
                                {std::string("1. IČ dodavatele"_kam), std::string("2. DIČ dodavatele"_kam),
                                 std::string("3. Název dodavatele "_kam), std::string("4. Číslo dodavatele "_kam),
                                 std::string("5. Číslo bankovního účtu "_kam)},
                                current);
  if (chosen <= 0) return;
  file->CurrentKey = uint16_t(kKeys[chosen - 1]);
  BuildSupplierKey(file->CurrentKeyText, RecordBytes(SupplierFile().Record), file->CurrentKey);
}

// The types the card offers, kept over the register and restored after it.
struct TKindSetKeeper {
  // The member is initialised before the constructor's body runs, so it holds the set as it was
  // before the body changes it.
  std::bitset<256> kept = common::EnumNamesState().allowedVatPayerKinds;
  TKindSetKeeper() {
    common::AllowStandardVatPayerKinds();
    common::EnumNamesState().allowedVatPayerKinds.reset(2);
  }
  ~TKindSetKeeper() { common::EnumNamesState().allowedVatPayerKinds = kept; }
};

}  // namespace

TSupplierRegisterState& SupplierRegister() {
  static TSupplierRegisterState s;
  return s;
}

void CountSupplierMark(bool marked) {
  TSupplierFileState& s = SupplierFile();
  s.MarkCount += marked ? 1 : -1;
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, SupplierMarkSummary(s.MarkCount), s.MarkCount > 0);
}
void ResetSupplierMarks() { SupplierFile().MarkCount = 0; }

std::string SupplierMarkSummary(int32_t count) { return MarkedRecordsFrameText(count); }

bool SupplierMatchesFilter(const uint8_t* record) {
  // The text filter looks in these columns only; the supplier number, the SuAu account, the
  // country and the telephone and fax numbers are left out. Each name must be known to
  // FindSupplierText, as the result is dereferenced at once.
  static constexpr std::string_view kSearched[] = {
      "ICO_DODA", "DIC_DODA", "FORMAUHR", "OBLAST",  "FINURAD",   "UCETBA",    "KODBANKY", "SPECSYMB", "NAZDODA1",
      "NAZDODA2", "ADRESA1",  "PSC",      "ADRESA2", "SZASTUPCE", "OZASTUPCE", "NAZBANKY", "OBECBANKY"};
  const TSupplierRecord& r = Rec(record);
  std::vector<std::string_view> texts;
  for (std::string_view name : kSearched) texts.push_back(SupplierTextValue(r, *FindSupplierText(name)));
  return codelists::TextsHaveSearchText(texts);
}

bool ConvertSupplierTaxId(TSupplierRecord& r) {
  std::string taxId = r.DicDoda.str();
  std::string office = r.KodFu.str();
  codelists::ConvertOldTaxId(taxId, office, true);
  // Nothing is written when the DIČ comes out unchanged, so the tax office code is not updated on
  // its own either.
  if (taxId == r.DicDoda.view()) return false;
  r.DicDoda = Pad(taxId, 16);
  r.KodFu = office;
  return true;
}

void ConvertSupplierTaxIds(recfile::TRecordFile* file) {
  codelists::ConvertTaxIdsInFile(
      [](uint8_t* record, bool convert) {
        if (convert) ConvertSupplierTaxId(*reinterpret_cast<TSupplierRecord*>(record));
      },
      file);
}

bool EuCountryLockOn() {
  const std::string v = shell::GlobalText("DPH", "EU_KodZemeVerzusDic");
  // An empty entry counts as on; only a value that is present and does not read as on switches the
  // lock off.
  return v.empty() || shell::GlobalSwitch("DPH", "EU_KodZemeVerzusDic");
}

bool CountryLockedByTaxId(std::string_view taxId) { return EuCountryLockOn() && codelists::HasCountryPrefix(taxId); }

void TakeCountryFromTaxId(TSupplierRecord& r) {
  if (!CountryLockedByTaxId(r.DicDoda.view())) return;
  r.Zeme = common::IntrastatCountryCode(codelists::CountryPrefixOfTaxId(r.DicDoda.view()));
}

void SetAllowedSubjectTypes(std::string_view country) {
  const uint8_t mask =
      codelists::PartnerCountryScope(common::VatCountryCode(country), common::CurrencyState().homeCountryCode.view(),
                                     // "Omezení výběru: subjekty podle zemí, doklady podle subjektů"
                                     shell::InstallationRecord().InsOmezeniVyberu != 0);
  auto& set = common::EnumNamesState().allowedVatPayerKinds;
  set.reset();
  // Bit k of the mask allows type k: a mask of 9, bits 0 and 3, leaves types 0 and 3. Types above
  // 6 stay off, as the set was emptied first.
  for (int k = 0; k <= 6; ++k)
    if (mask & (1u << k)) set.set(size_t(k));
}

bool SupplierTaxIdPresent(const TSupplierRecord& r) {
  // A missing DIČ is refused for types 0 and 3 only; a DIČ of blanks or zeros counts as missing.
  if (!common::IsBlankOrZero(r.DicDoda.view()) || (r.Typ != 0 && r.Typ != 3)) return true;
  WarningHook(BoxedLineHook("DPH") + std::string("Chybí daňové identifikační číslo."_kam));
  return false;
}

bool CheckSupplierSave(const TSupplierRecord& saved, const TSupplierRecord& r, bool existing) {
  // A refused save leaves the received invoices with their IČ.
  if (!SupplierTaxIdPresent(r)) return false;
  if (existing) OfferIcoChange(saved, r);
  return true;
}

void OfferIcoChange(const TSupplierRecord& before, const TSupplierRecord& after) {
  // RunSuppliersCommand raises this flag for its own run; without it, as when a document's lookup
  // opens the card, no offer is made.
  if (!SupplierRegister().MenuCommand) return;
  if (after.IcoDoda.view() == before.IcoDoda.view() || common::IsBlankOrZero(after.IcoDoda.view())) return;
  const std::string question = BoxedLineHook("Změna údaje < IČ>"_kam) + "\x01[" + before.IcoDoda.str() + "]\x01" +
                               "\x02 -> \x02" + "\x01[" + after.IcoDoda.str() + "]\x01~" +
                               std::string("Chcete abych doplnil nové < IČ> do všech přijatých faktur ?"_kam);
  if (!QuestionHook(question)) return;
  invoices::SetReceivedInvoicesCompanyId(after.IcoDoda.view(), after.UcetBa.view(), after.KodBanky.view(),
                                         after.SpecSymb.view());
}

std::string SupplierListHeader(int order) {
  static constexpr std::string_view kHeaders[5] = {
      "  ČÍSLO NÁZEV                ADRESA               OBEC                   BANKOVNÍ ÚČET  KÓD SPECIFICKÝ SYMBOL "_kam,
      " NÁZEV                ADRESA               OBEC                 ČÍSLO    BANKOVNÍ ÚČET  KÓD SPECIFICKÝ SYMBOL "_kam,
      "    BANKOVNÍ ÚČET  KÓD SPECIFICKÝ SYMBOL NÁZEV                ADRESA               OBEC                 ČÍSLO "_kam,
      "       IČ NÁZEV                ADRESA               OBEC                 ČÍSLO    BANKOVNÍ ÚČET  KÓD SPECIFICKÝ SYMBOL "_kam,
      " DIČ              NÁZEV                ADRESA               OBEC                 ČÍSLO    BANKOVNÍ ÚČET  KÓD SPECIFICKÝ SYMBOL "_kam,
  };
  // An order outside 1 to 5 gives the heading by name, matching the default case of the row.
  return std::string(kHeaders[(order >= 1 && order <= 5 ? order : 2) - 1]);
}

std::string SupplierListRow(const TSupplierRecord& r, int order) {
  // The three parts take 20, 20 and 19 characters with a blank between them, 61 in all. The
  // headings are spaced for this, so a change of width here means respacing all five of them.
  const std::string name = Pad(Cut(r.NazDoda1.view(), 20), 20) + " " + Pad(Cut(r.Adresa1.view(), 20), 20) + " " +
                           Pad(Cut(r.Adresa2.view(), 19), 19);
  const std::string bank = r.UcetBa.str() + " " + r.KodBanky.str() + " " + r.SpecSymb.str() + " ";
  const std::string number = r.CisDoda.str();
  switch (order) {
    case 1: return " " + number + " " + name + " " + bank;
    case 3: return " " + bank + " " + name + " " + number;
    case 4: return " " + r.IcoDoda.str() + " " + name + " " + number + " " + bank;
    case 5: return " " + r.DicDoda.str() + " " + name + " " + number + " " + bank;
    default: return " " + name + " " + number + " " + bank;
  }
}

bool BrowseSuppliers(recfile::TRecordFile* file, bool selectMode) {
  TSupplierFileState& s = SupplierFile();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return false;
  const TKindSetKeeper kinds;
  file->PrepareForm = LoadForm;
  gForm = TSupplierForm{};
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenSupplierCard;
  b.left = 6, b.top = 2, b.right = 76, b.bottom = 17;
  b.rowText = [](const uint8_t* r, int order) { return SupplierListRow(Rec(r), order); };
  b.heading = [](int order) { return SupplierListHeader(order); };
  b.currentRecord = ShowSupplierRecord;
  b.searchForm = BuildSupplierSearchField;
  b.searchKey = BuildSupplierSearchKey;
  b.newRecord = InitNewSupplierRecord;
  b.sort = ChooseSupplierOrder;
  b.markCount = &s.MarkCount;
  b.frameText = SupplierMarkSummary;
  return codelists::BrowseCodeList(file, selectMode, b, RecordBytes(s.Saved), RecordBytes(s.Record));
}

void OpenSupplierCardForm(recfile::TRecordFile* table) { OpenSupplierCard(table, false); }

uint8_t EditSupplierRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TSupplierFileState& s = SupplierFile();
  // The guard also covers a card opened on its own: PostEditSupplier narrows the types to the
  // supplier's country, and that limit would otherwise outlast the card.
  const TKindSetKeeper kinds;
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, InitNewSupplierRecord, OpenSupplierCard,
                            RecordBytes(s.Saved), RecordBytes(s.Record));
}

void RunSuppliersCommand() {
  // The flag is up just while the list runs; it lets the cards opened from it offer to carry a
  // changed IČ over to the received invoices.
  SupplierRegister().MenuCommand = true;
  BrowseSuppliers(SupplierFile().File, false);
  SupplierRegister().MenuCommand = false;
}

namespace {

// The lookup of a supplier field by an index: a value not in the file offers
// the list; a supplier created there takes the value entered.
bool LookUpSupplier(int index, ui::TEntryField& field, uint8_t& code, std::string& message) {
  TSupplierFileState& s = SupplierFile();
  return ui::LookupCodeValue(
      s.File, RecordBytes(s.Record),
      [index](std::string_view value, uint8_t* record) {
        InitNewSupplierRecord();
        auto& r = *reinterpret_cast<TSupplierRecord*>(record);
        // InitNewSupplierRecord fills the file's own buffer, so a lookup working in another buffer
        // needs a copy before the code is put in.
        if (record != RecordBytes(SupplierFile().Record)) r = SupplierFile().Record;
        if (index == 1) r.CisDoda = Cut(value, 6);
        else r.IcoDoda = Cut(value, 8);
        NormalizeSupplierRecord(r);
      },
      [index](std::string& text, const uint8_t* record) {
        text = index == 1 ? common::TrimText(Rec(record).CisDoda.view()) : Rec(record).IcoDoda.str();
      },
      [](recfile::TRecordFile* list, bool select) { return BrowseSuppliers(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditSupplierRecord(list, dialog, existing); },
      field, code, message);
}

}  // namespace

bool ValidateSupplierNumber(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // The register is opened for the check when no command has it open.
  const bool opened = !IsSupplierFileOpen();
  if (opened) OpenSupplierFile();
  const bool accepted = LookUpSupplier(1, field, code, message);
  if (opened) CloseSupplierFile();
  return accepted;
}

bool PickSupplier(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const bool opened = !IsSupplierFileOpen();
  if (opened) OpenSupplierFile();
  // The lookup's settings are shared, so they are saved, changed for this one call to search by
  // key 4, the IČ, and put back; otherwise a later lookup of another code would use the wrong key.
  const ui::TCodeLookupState kept = ui::CodeLookup;
  ui::CodeLookup.LookupKeyNumber = 4;
  ui::CodeLookup.AcceptAllNines = true;
  const bool ok = LookUpSupplier(4, field, code, message);
  ui::CodeLookup = kept;
  if (opened) CloseSupplierFile();
  return ok;
}

// Has to run before the supplier table is used with marks, the filter, the conversion, the
// exchange or the report, since these hooks are how it reaches the functions.
void InstallSupplierTableHooks() {
  TSupplierTableHooks& h = SupplierTableHooks();
  h.AfterMark = CountSupplierMark;
  h.ResetMarks = ResetSupplierMarks;
  h.TaxIdConversion = ConvertSupplierTaxIds;
  h.TextFilter = SupplierMatchesFilter;
  h.DbfImport = ImportSuppliersDbf;
  h.DbfExport = ExportSuppliersDbf;
  h.Report = RunSupplierReport;
}

}  // namespace orb::partners
