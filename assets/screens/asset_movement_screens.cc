/*
 * Runs the entry form of an asset movement document, from opening and per-field reactions to the
 * save and its two side paths: one document per marked card, and the dialog that divides a card.
 * The document in Doc() holds the card after the movement as a block. LoadFormFrom unpacks that
 * block into the form's variables and StoreForm packs it back, so code that changes the document
 * must reload the form before the next StoreForm, or the old values return. SaveDocument
 * normalizes, checks and stores the document together with its card.
 */
#include "assets/screens/asset_movement_screens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_entry.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_form_fields.h"
#include "assets/screens/asset_movement_kind_screens.h"
#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/group_totals.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/table_passes.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"
#include "assets/screens/asset_movement_form.h"

namespace orb::assets {

using namespace movement_form;

namespace {

// Levels 0 and 1 get a check as each field is left; from level 2 up the document is checked as a
// whole when it is saved.
bool ImmediateChecks() { return shell::InstallationRecord().UserLevel < 2; }

// ---- The form's variables ------------------------------------------------------------

// The after image as a card: its numbers and amounts edited in place, its
// texts and dates through the copies below (the record's fields are packed).
TAssetCard gAfter;
// Indexed by the form's field number. Slots 3, 10, 13, 29 and 38 hold names that RefreshShown
// looks up; they have no entry in TextFields, so nothing stores them back.
std::string gText[67];
// Also indexed by field number; only the slots named in kDates and the document's own dates, 1 and
// 5, carry a value.
int32_t gDate[67];
// Derived amounts behind fields 35, 36, 44 and 45. RefreshShown recomputes them and StoreForm
// ignores them.
TReal48 gMonthAccounting, gResidualAccounting, gMonthTax, gResidualTax;
int16_t gMonths = 0;
// The number that stood in field 8 when it was entered; the field's end compares it with the text
// to decide whether a card must be loaded.
std::string gInventoryBefore;

// Ties a form field to the place its text is kept, so that loading and storing run over one table
// and cannot drift apart.
struct TTextField {
  int field;
  // The stored length, to which the setter cuts the text.
  size_t width;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};
// The lambdas capture nothing: they reach the global gAfter at call time, so the table stays valid
// when gAfter is assigned a new card.
#define ORB_AFTER_TEXT(n, member, width)                                       \
  TTextField {                                                                 \
    n, width, [] { return gAfter.member.str(); },                              \
        [](const std::string& t) { gAfter.member = codelists::Cut(t, width); } \
  }
// The same for texts of the document itself, which are read and written through Doc() and never
// pass through gAfter.
#define ORB_HEAD_TEXT(n, member, width)                                                                                \
  TTextField {                                                                                                         \
    n, width, [] { return Doc().member.str(); }, [](const std::string& t) { Doc().member = codelists::Cut(t, width); } \
  }
// Built once, on the first call. Field 9 is the one with its own setter, because the SKP is
// entered under an eight-character picture with dashes while the card keeps six characters. A new
// text field of the form needs a line here, otherwise what is typed in it is lost at the next
// load.
const std::vector<TTextField>& TextFields() {
  static const std::vector<TTextField> fields = {
      ORB_HEAD_TEXT(0, Period, 5),
      ORB_HEAD_TEXT(2, Kind, 2),
      ORB_HEAD_TEXT(4, Number, 6),
      ORB_HEAD_TEXT(6, Invoice, 10),
      ORB_AFTER_TEXT(8, MAINVCIS, 8),
      TTextField{9, 6, [] { return gAfter.MASKP.str(); },
                 [](const std::string& t) { gAfter.MASKP = codelists::Cut(SkpFromPictureText(t), 6); }},
      ORB_AFTER_TEXT(11, MACZCC, 6),
      ORB_AFTER_TEXT(12, MAOS, 2),
      ORB_AFTER_TEXT(14, MANAZEV, 35),
      ORB_AFTER_TEXT(19, MAREOD, 2),
      ORB_AFTER_TEXT(20, MANABYTI, 2),
      ORB_AFTER_TEXT(26, MADUVODVYR, 2),
      ORB_AFTER_TEXT(32, MAHARMON, 3),
      ORB_AFTER_TEXT(46, MASTREDISK, 5),
      ORB_AFTER_TEXT(47, MAVYKON, 4),
      ORB_AFTER_TEXT(48, MASTROJ, 4),
      ORB_AFTER_TEXT(49, MAOJ2, 6),
      ORB_AFTER_TEXT(50, MAZAKAZ, 4),
      ORB_AFTER_TEXT(51, MAPOZEM, 5),
      ORB_AFTER_TEXT(52, MAUMISTENI, 6),
      ORB_AFTER_TEXT(53, MAODPMISTO, 6),
      ORB_AFTER_TEXT(54, MAVYROBCE, 6),
      ORB_AFTER_TEXT(55, MAROKVYR, 4),
      ORB_AFTER_TEXT(56, MAVYRCISLO, 14),
      ORB_AFTER_TEXT(61, MAUCETST, 6),
      ORB_AFTER_TEXT(62, MAUCETKST, 6),
      ORB_AFTER_TEXT(63, MAUCETOP, 6),
      ORB_AFTER_TEXT(64, MAUCETKOP, 6)};
  return fields;
}
#undef ORB_AFTER_TEXT
#undef ORB_HEAD_TEXT

struct TDateField {
  int field;
  int32_t TAssetCard::*member;
};
// Dates of the card only; the closing date and the document date belong to the movement and are
// handled by name in LoadFormFrom and StoreForm.
constexpr TDateField kDates[] = {{15, &TAssetCard::MADNAKUPU},  {16, &TAssetCard::MADZARAZEN},
                                 {21, &TAssetCard::MADZVYSENI}, {25, &TAssetCard::MADVYRAZEN},
                                 {57, &TAssetCard::MADPORIZEN}, {58, &TAssetCard::MADODPISU},
                                 {59, &TAssetCard::MADUCTOVAN}};

// Copies the bytes instead of reading through an int32_t pointer, since a member of a packed
// record need not be aligned.
int32_t Load32(const void* p) {
  int32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The names, monthly amounts and residuals shown beside the values.
void RefreshShown() {
  TAssetMovement& m = Doc();
  const TAssetCard& card = AssetState().Current;
  // The month counts from 1 and the monthly arrays from 0, so month 3 reads element 2.
  const int month = MovementPeriodMonth(m);
  gText[3] = Fit(AssetMovementKindName(m.Kind.view()), 23);
  // The names are looked up from the codes in gAfter, so a code just typed must have gone through
  // StoreForm first. The amounts below come from the current card instead and do not follow
  // unsaved edits of the after image.
  gText[10] = Fit(ClassificationName(gAfter.MASKP.view(), gAfter.MACZCC.view(), gAfter.MAOS.view(), 1), 27);
  gText[13] = Fit(TaxDepreciationGroupName(gAfter.MAREOD.str() + gAfter.MAOS.str()), 20);
  gText[29] = Fit(AccountingMethodName(gAfter.MATYPUCTO), 25);
  gText[38] = Fit(TaxMethodName(gAfter.MATYPDANO), 25);
  gMonthAccounting = card.MAUOOPR[month - 1];
  gMonthTax = card.MADOOPR[month - 1];
  gResidualAccounting = MovementAccountingResidual(m, card);
  gResidualTax = MovementTaxResidual(m, card);
}

}  // namespace

namespace movement_form {

// The card is unpacked first because most getters read gAfter. The four head texts come from Doc()
// through their getters, not from m. RefreshShown runs last, when the codes it looks up are in
// place.
void LoadFormFrom(const TAssetMovement& m) {
  gAfter = CardOfBlock(m.After);
  for (const TTextField& f : TextFields()) gText[f.field] = f.get();
  for (const TDateField& d : kDates) gDate[d.field] = Load32(&(gAfter.*d.member));
  gDate[1] = m.ClosingDate;
  gDate[5] = m.Date;
  gMonths = gAfter.MAPOCETODP;
  RefreshShown();
}

}  // namespace movement_form

namespace {

// The reverse of LoadFormFrom. Everything is collected in gAfter before BlockOfCard packs it into
// the document, so that call has to stay last. The closing date is shown but not written back.
void StoreForm() {
  TAssetMovement& m = Doc();
  for (const TTextField& f : TextFields()) f.set(gText[f.field]);
  for (const TDateField& d : kDates) std::memcpy(&(gAfter.*d.member), &gDate[d.field], sizeof(int32_t));
  m.Date = gDate[5];
  gAfter.MAPOCETODP = gMonths;
  BlockOfCard(gAfter, m.After);
}

}  // namespace

namespace movement_form {

void LoadForm(void*, uint8_t* record) { LoadFormFrom(DocAt(record)); }

}  // namespace movement_form

namespace {

// ---- The entry form ----------------------------------------------------------------------

constexpr std::string_view kHints[67] = {
    "Zpracovávané období"_kam,
    "Datum poslední uzávěrky"_kam,
    "Číslo druhu pohybu"_kam,
    "Název druhu pohybu"_kam,
    "Číslo dokladu"_kam,
    "Datum pořízení dokladu"_kam,
    "Číslo faktury"_kam,
    "Typ majetku"_kam,
    "Inventární číslo majetku [F6 = Hromadný výběr]"_kam,
    "Zařazení majetku do klasifikace produktů"_kam,
    "",
    "Zařazení majetku do číselníku stavebních děl CZ-CC"_kam,
    "Odpisová skupina vázaná na zařazení do SKP a CZ-CC "_kam,
    "",
    "Název majetku [max 35 znaků]"_kam,
    "Datum nákupu -  od tohoto datumu se počítají účetní odpisy"_kam,
    "Datum zařazení do používání, od tohoto datumu se počítají daňové odpisy"_kam,
    "Účetní pořizovací cena majetku bez daně"_kam,
    "Daňová pořizovací cena majetku bez daně"_kam,
    "Procento zvýšeného odpisu v prvnim roce u nového majetku"_kam,
    "Způsob nabytí - nákup, restituce, ..., [1..99]"_kam,
    "Poslední datum technického zhodnocení"_kam,
    "Částka, o kterou se pořizovací cena změní"_kam,
    "Celková účetní cena (účetní pořizovací cena + zhodnocení)"_kam,
    "Celková daňová cena (daňová pořizovací cena + zhodnocení)"_kam,
    "Datum vyřazení z používání"_kam,
    "Důvod vyřazení - prodej, likvidace, ..., [1..99]"_kam,
    "Prodejní cena nebo účetní zůstatková cena"_kam,
    "Typ úč.odpisu (0=bez odpisu, 1=lineární, 2=opis daňového, 3=plán, 4=dle daňového"_kam,
    "",
    "Přerušení účetních odpisů (odpisy od počátku roku se odstornují)"_kam,
    "Zastavení účetních odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Číselník odpisového plánu (harmonogram odpisů)"_kam,
    "Roky účetních odpisů (tj. počet uskutečněných ročních odpisů)"_kam,
    "Účetní odpisy k počátku roku"_kam,
    "Měsíční účetní odpis za aktuální období"_kam,
    "Účetní zůstatková cena k aktuálnímu období"_kam,
    "Typ odpisu (0=bez odpisu,1=rovnoměrný,2=zrychlený,3=speciální,4=dle účetního)"_kam,
    "",
    "Počet odpisů (měsíců), za které se majetek úplně odepíše"_kam,
    "Přerušení daňových odpisů (odpisy od počátku roku se odstornují)"_kam,
    "Zastavení daňových odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Roky daňových odpisů (tj. počet uskutečněných ročních odpisů)"_kam,
    "Daňové odpisy k počátku roku"_kam,
    "Měsíční daňový odpis za aktuální období."_kam,
    "Daňová zůstatková cena k aktuálnímu období"_kam,
    "",
    "",
    "",
    "",
    "",
    "",  // 46 .. 51: the dimensions' captions
    "Umístění majetku [1..999999]"_kam,
    "Odpovědný pracovník [1..99999]"_kam,
    "Výrobce nebo dodavatel"_kam,
    "Rok výroby majetku"_kam,
    "Výrobní číslo majetku [max 14 znaků]"_kam,
    "Datum posledního pořízení"_kam,
    "Datum posledního výpočtu odpisů"_kam,
    "Datum posledního zaúčtování"_kam,
    "Poznámka - k zobrazení poznámky stiskni MEZERNÍK"_kam,
    "Účet stavu"_kam,
    "Účet korekce stavu"_kam,
    "Účet oprávek"_kam,
    "Účet korekce oprávek"_kam,
    "Evidence pozemků - stiskni MEZERNÍK"_kam,
    "Evidence silniční daně - stiskni MEZERNÍK"_kam};

// Fields 46 to 51 are named by the dimension captions, for example field 47 by
// kDimensionLevels[1]. The range test lets the caller pass -1 when no field is current and get an
// empty hint.
std::string Hint(int n) {
  if (n >= 46 && n <= 51)
    return std::string("Nákladový údaj "_kam) + codelists::GetDimensionCaption(kDimensionLevels[n - 46]);
  return n >= 0 && n < 67 ? std::string(kHints[n]) : std::string();
}

// The card of a chosen inventory number loaded into the document by its type.
void LoadInventoryCard() {
  TAssetMovement& m = Doc();
  TAssetCard& card = AssetState().Current;
  // The number as its check right-aligned it.
  gAfter.MAINVCIS = common::RightAlignNumber(gAfter.MAINVCIS.view(), 8);
  // The number enters the document before the table is searched, so TakeCardIntoMovement works on
  // a block that carries it even when no card is found.
  BlockOfCard(gAfter, m.After);
  TAssetCard probe{};
  probe.MAINVCIS = gAfter.MAINVCIS;
  int32_t number = 0;
  const bool exists = recfile::ReadRecordByKeyRef(AssetState().File, Bytes(probe), 1, number);
  // A number without a card is an ordinary answer here, so the status left by the search must not
  // reach the next file operation.
  recfile::ResetEngineStatus();
  // Current, Old and the held card are changed together: all three take the card found, or the
  // current one is cleared and the hold dropped. A hold left over from the previous number would
  // belong to a different card than the document.
  if (exists) {
    card = probe;
    AssetState().Old = probe;
    HoldMovementCard(probe);
  } else {
    ClearAssetCard(card, !Suppressed());
    DropHeldMovementCard();
  }
  TakeCardIntoMovement(m, card, exists);
  // gAfter still has the values from before the card was taken; without this reload the next
  // StoreForm would write them over the card's data.
  LoadFormFrom(m);
}

// Returns false in every case, so a check can refuse and leave in one statement.
bool RefuseInventory(uint8_t& code, std::string_view text) {
  WarningHook(BoxedLineHook("Položka majetku"_kam) + std::string(text));
  code = 10;  // said already
  return false;
}

// Why a card may not take a movement of the type: a disposal cancellation
// needs a retired card, the other types one that is not.
std::string DisposalRefusal(const TAssetCard& card, uint8_t type) {
  // A non-zero disposal date is what marks a card as retired. With a date, only a disposal
  // cancellation passes; with date 0, everything but a cancellation does. An empty result means
  // the card may be used.
  const bool disposed = card.MADVYRAZEN != 0;
  if (type == mtDisposalCancel && !disposed)
    return std::string("Karta majetku tohoto inventárního čísla není vyřazena."_kam);
  if (type != mtDisposalCancel && disposed)
    return std::string("Karta majetku tohoto inventárního čísla je vyřazena."_kam);
  return {};
}

// The cards' list in pick mode; the chosen card's number goes into the
// field. Without a choice the card buffer is cleared and the field refused.
bool PickInventoryCard(ui::TEntryField& field, uint8_t& code, uint8_t type, bool disposalChecks) {
  TAssetStateFiles& st = AssetState();
  // The list hands over the chosen card in st.Current, which is why the code below reads it there.
  if (!BrowseAssetState(12, true)) {
    st.Current = TAssetCard{};
    code = 10;
    return false;
  }
  if (disposalChecks) {
    const std::string refusal = DisposalRefusal(st.Current, type);
    // The field keeps the text it had, so a refused choice does not replace the number.
    if (!refusal.empty()) return RefuseInventory(code, refusal);
  }
  field.text = st.Current.MAINVCIS.str();
  return true;
}

// The next free inventory number, proposed by the new-record number check
// of the card table (the free numbers offered).
bool ProposeInventoryNumber(ui::TEntryField& field, uint8_t& code) {
  TAssetCard blank{};
  std::string text;
  // The check fills text with its proposal. A blank or zero proposal is treated like a refusal,
  // because zero is not a valid inventory number.
  if (!ui::CheckNewRecordNumber(AssetState().File, Bytes(blank), nullptr, 1, text) || common::IsBlankOrZero(text)) {
    code = 10;
    return false;
  }
  field.text = common::RightAlignNumber(text, 8);
  return true;
}

// The inventory number's check, by the movement type of the document: a
// receipt takes a new number (an empty entry or one that a card has gets
// the next free one proposed), the other types a card of the table (an
// empty entry, F5 or a number without a card opens the cards' list). F6
// is left to the field's end, which marks the cards.
bool CheckInventory(ui::TEntryField& field, uint8_t& code, std::string& /*message*/) {
  code = 0;
  const uint8_t cmd = ui::LastEntryCommand();
  // The trimmed text is kept beside the aligned one: typed tells an empty entry, which leads to a
  // proposal or to the list, from a typed zero, which is refused.
  const std::string typed = common::TrimText(field.text);
  field.text = common::RightAlignNumber(typed, 8);
  if (!typed.empty() && common::IsBlankOrZero(field.text))
    return RefuseInventory(code, "Inventární číslo nesmí být nulové !"_kam);
  // Command 42 is F6. It passes before any table lookup, so cards can be marked with the field
  // still empty.
  if (cmd == 42) return true;
  TAssetStateFiles& st = AssetState();
  const uint8_t type = AssetMovementKindType(Doc().Kind.view());
  // With no cards there is nothing to pick from or to compare with. A receipt with a number is
  // accepted and its number is noted in Old; every other case is warned about, yet the field may
  // be left.
  if (recfile::UsedRecordCount(st.File) == 0) {
    if (type == mtReceipt && !typed.empty()) {
      st.Old = TAssetCard{};
      st.Old.MAINVCIS = field.text;
      return true;
    }
    WarningHook(BoxedLineHook("Položka majetku"_kam) + std::string("Soubor stavů je prázdný !"_kam));
    return true;
  }
  TAssetCard probe{};
  probe.MAINVCIS = field.text;
  // An empty entry skips the search and counts as not existing.
  const bool exists = !typed.empty() && recfile::ReadRecordByMainKey(st.File, Bytes(probe));
  recfile::ResetEngineStatus();
  // A copied receipt does not enter this branch: its number comes from the model document, so an
  // existing card is no conflict for it.
  if (type == mtReceipt && !gCopying) {
    if (cmd == 41) return PickInventoryCard(field, code, type, false);
    if (typed.empty()) return ProposeInventoryNumber(field, code);
    // When a stored receipt is being edited, its number already has a card, so the duplicate
    // warning applies to new documents only.
    if (exists && !M().Editing) {
      WarningHook(BoxedLineHook("Položka majetku"_kam) + std::string("Inventární číslo :"_kam) + typed +
                  std::string(" už existuje !!"_kam));
      st.Current = TAssetCard{};
      return ProposeInventoryNumber(field, code);
    }
    return true;
  }
  // The last argument turns the disposal checks off for a copy, in line with the empty refusal a
  // copy gets below.
  if (typed.empty() || cmd == 41) return PickInventoryCard(field, code, type, !gCopying);
  if (exists) {
    const std::string refusal = gCopying ? std::string() : DisposalRefusal(probe, type);
    return refusal.empty() ? true : RefuseInventory(code, refusal);
  }
  if (type == mtReceipt) return true;  // a copied receipt of a new card
  // A typed number that no card has leads to the list instead of a refusal.
  return PickInventoryCard(field, code, type, !gCopying);
}

// F6 in the inventory number: the cards are marked in their list; the last
// one marked stands in the field and the save generates a document for each.
void MarkCardsForDocuments() {
  recfile::TRecordFile* cards = AssetState().File;
  if (cards == nullptr || recfile::UsedRecordCount(cards) == 0) return;
  // Marks left from an earlier selection would otherwise get documents too.
  recfile::ResetSelection(recfile::SelectionState.Selection, cards);
  // The flag is on while the list runs, off when it returns, and on again at the end only if
  // something was marked. Leaving the list without marks therefore keeps the following save an
  // ordinary one.
  M().MassSelection = true;
  BrowseAssetState(12, false);
  M().MassSelection = false;
  if (recfile::SelectionState.Selection == nullptr ||
      recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0)
    return;
  static TAssetCard last;
  // The callback only asks to go on; the pass is made for its side effect, that the buffer ends up
  // holding the last marked record.
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", cards, Bytes(last),
                                 [](recfile::TRecordFile*, uint8_t*) { return true; });
  AssetState().Current = last;
  // Both copies of the number are needed. The changed text makes the field's end see a new number
  // and call LoadInventoryCard, and that function takes the number from gAfter.
  gText[8] = last.MAINVCIS.str();
  gAfter.MAINVCIS = last.MAINVCIS;
  M().MassSelection = true;
}

// One document of the mass generation: the entered document as the template,
// the card's data where the kind does not open the field to the user. The
// document is stored whatever its checks say; a failed check stops the run.
TAssetMovement gTemplate;
bool gGenerationFailed = false;

// Called once for each marked card with the card's record. Returning false ends the pass, so the
// cards after the failing one get no document.
bool GenerateMovementForCard(recfile::TRecordFile*, uint8_t* record) {
  TAssetStateFiles& st = AssetState();
  st.Current = *reinterpret_cast<const TAssetCard*>(record);
  st.Old = st.Current;
  TAssetMovement& m = Doc();
  // Each card starts from the untouched template, so data taken from the previous card cannot leak
  // into this document.
  m = gTemplate;
  NewMovementFromCard(m, st.Current);
  NormalizeAssetMovement(m, m.After);
  // The card is held before the check, and the hold is dropped again when the check fails, so that
  // the save which follows does not run with a rejected card.
  HoldMovementCard(st.Current);
  const TMovementCheck check = CheckMovementDocument(m, st.Current);
  if (check.number != 0) DropHeldMovementCard();
  const bool applied = SaveGeneratedMovementDocument(check.number == 0);
  M().Old = m;
  // The number this document ended with goes into the template, and the next card's document
  // starts from it.
  gTemplate.Number = m.Number;
  if (applied) return true;
  gGenerationFailed = true;
  // A failed check supplies its own title and text; when the check passed but the save did not,
  // the general update message is shown.
  WarningHook(BoxedLineHook(check.number != 0 ? check.title : std::string("Chyba při ukládání"_kam)) +
              (check.number != 0 ? check.text : std::string("Chyba v aktualizaci."_kam)));
  return false;
}

// The generation over the marked cards; true when a document was stored.
bool GenerateMarkedMovements() {
  // The template is taken from Doc(), which the generation then overwrites, so StoreForm must have
  // run before.
  recfile::TRecordFile* cards = AssetState().File;
  gTemplate = Doc();
  gGenerationFailed = false;
  M().Quiet = true;
  // The result is judged by the growth of the table, not by the end of the run. With 120 documents
  // before and a stop after the third stored one, 123 > 120 still reports true.
  const int32_t before = recfile::UsedRecordCount(M().File);
  static TAssetCard buffer;
  if (recfile::SelectionState.Selection != nullptr &&
      recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0)
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Generování dokladů "_kam, cards, Bytes(buffer),
                                   GenerateMovementForCard);
  M().Quiet = false;
  // The selection and the flag are cleared whatever the result, so another save of the same form
  // stores a single document.
  recfile::ResetSelection(recfile::SelectionState.Selection, cards);
  M().MassSelection = false;
  return recfile::UsedRecordCount(M().File) > before;
}

// The immediate check of the field just left (the levels Začátečník and
// Pokročilý): its message shown; false when the field is not to be left
// (the command that left it cancelled).
bool ImmediateFieldCheck(TAssetMovement& m, int n, bool changed) {
  TMovementCheck c;
  // The document number has its own path: the check may put another number into text, which is
  // then aligned to six characters. It is given Old as well, the document as it was before the
  // edit.
  if (n == mfNumber) {
    std::string text = m.Number.str();
    if (!ui::CheckNewRecordNumber(M().File, Bytes(m), Bytes(M().Old), 1, text)) return false;
    m.Number = common::RightAlignNumber(text, 6);
    return true;
  }
  const TAssetCard a = CardOfBlock(m.After);
  // Both prices share one check and differ in the captions and the amount handed over.
  if (n == mfPrice)
    c = CheckMovementPrice(m, "Účetní pořizovací cena"_kam, "Účetní"_kam, double(a.MAUPORICEN), changed);
  else if (n == mfTaxPrice)
    c = CheckMovementPrice(m, "Daňová pořizovací cena"_kam, "Daňová"_kam, double(a.MADPORICEN), changed);
  else c = CheckMovementField(m, n, changed);
  // Text and number are independent. A text with number 0 is shown and the field may still be
  // left; a number other than 0 keeps the user in the field.
  if (!c.text.empty()) {
    const std::string text = BoxedLineHook(c.title) + c.text;
    if (c.information) ReportHook(text);
    else WarningHook(text);
  }
  if (c.number == 0) return true;
  // LastEntryCommand() gives access to the stored command itself; with the command zeroed the form
  // does not act on the key that left the field.
  ui::LastEntryCommand() = 0;
  return false;
}

// The classification record of the document's SKP (the one the SKP check
// chose, else the first of the code) or of its changed CZ-CC.
bool ClassificationOfField(int n, const TAssetCard& a, TProductClassification& c) {
  if (!IsAssetListOpen(TAssetListId::Classification)) return false;
  if (n == mfCzcc) return ClassificationOfCzcc(a.MACZCC.view(), a.MASKP.view(), c);
  TAssetListState& list = AssetList(TAssetListId::Classification);
  const TProductClassification& chosen = list.As<TProductClassification>();
  // Several classification records can share one SKP. The record still in the list's buffer is
  // preferred when its code matches, because a search would return the first of them and lose the
  // user's choice.
  if (chosen.Skp.view() == a.MASKP.view()) {
    c = chosen;
    return true;
  }
  std::string key = a.MASKP.str();
  int32_t number = 0;
  // The search stops at the first key equal or greater and puts that key into key, so its first
  // six characters must be compared again. Looking for 012345 in a table that goes on with 012346
  // finds a record, but not one of this code.
  const bool found = recfile::SearchKeyAtLeast(list.File, key, number, 1) && key.substr(0, 6) == a.MASKP.view() &&
                     recfile::ReadRecordAt(list.File, reinterpret_cast<uint8_t*>(&c), number);
  recfile::ResetEngineStatus();
  return found;
}

}  // namespace

namespace movement_form {

// The save: the checks, the posting rule, the application to the card.
bool SaveDocument(recfile::TRecordFile* table) {
  // The texts and dates last typed may exist only in the form's variables, and both branches below
  // work from the document.
  StoreForm();
  TAssetMovement& m = Doc();
  if (M().MassSelection) {
    // One document for each marked card; the form then ends without
    // storing the template.
    const bool generated = GenerateMarkedMovements();
    // Done even when nothing was generated, as long as the closed period lock is not set.
    if (!AssetClosedPeriodLock()) DeleteAssetUpdateFlag();
    if (!generated) return false;
    // The form stores the last document generated over itself, which
    // changes nothing, and ends as after a save.
    m = M().Old;
    TAssetMovement probe = m;
    int32_t number = 0;
    // The last generated document is looked up by its key to learn its record number. Together
    // with UpdateMode 1 this turns the form's own store into a rewrite of that record; without it
    // the form would add the document once more.
    if (!recfile::ReadRecordByMainKeyRef(table, Bytes(probe), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
    table->UpdateMode = 1;
    table->CurrentRecord = number;
    return true;
  }
  // Normalizing comes before the check, so that the values checked are the ones stored, and the
  // form is reloaded before the verdict, so that the user sees them even when the save is refused.
  NormalizeAssetMovement(m, m.After);
  const TMovementCheck check = CheckMovementDocument(m, AssetState().Current);
  LoadFormFrom(m);
  if (check.number != 0) {
    // A missing posting rule gets an offer to open the rules first. The save is refused in any
    // case, also when a rule has been entered meanwhile; the user has to save again.
    if (check.noRule) {
      const std::string h = "\x01", second = "\x02", third = "\x03";
      const TAssetCard a = CardOfBlock(m.After);
      const std::string question = std::string("Druh pohybu : ["_kam) + h + m.Kind.str() + h + "]~" +
                                   std::string("Typ majetku : ["_kam) + h + std::to_string(a.MATYPMAJET) + h + "]~" +
                                   "S K P : [" + h + SkpPictureText(a.MASKP.view()) + h + "]~" + second +
                                   std::string("Pro tuto údaje nebyl nalezen účetní předpis."_kam) + second + "~" +
                                   third + std::string("Chcete nabídnout číselník zaúčtování ?"_kam) + third;
      // Začátečník and Pokročilý look at the rules of the kind, Dealer and
      // Expert get the whole list.
      if (QuestionHook(question)) {
        if (shell::InstallationRecord().UserLevel < 2) BrowseKindPostingRules(m.Kind.view(), a.MASKP.view());
        else BrowseAssetPostingRules(false);
      }
    }
    WarningHook(BoxedLineHook(check.title) + check.text);
    // Hands the form the field the check complained about.
    table->FormCurrentField = int16_t(check.field);
    return false;
  }
  M().Quiet = false;
  // UpdateMode tells a changed document from a new one. For a change, Old is the state before the
  // edit, so it must not be replaced until this call has succeeded.
  if (!SaveAndStoreMovementDocument(table->UpdateMode != 0, M().Old)) {
    WarningHook(BoxedLineHook("Chyba při ukládání"_kam) + std::string("Chyba v aktualizaci."_kam));
    return false;
  }
  // The document is stored with its card: the form's own store that follows
  // finds the record as it is and writes nothing.
  M().Old = m;
  table->UpdateMode = 1;
  if (!AssetClosedPeriodLock()) DeleteAssetUpdateFlag();
  // Runs after the document is stored, so its message is a notice and does not undo the save.
  const TMovementCheck made = CheckMovementYearMade(m);
  if (made.number != 0) {
    WarningHook(BoxedLineHook(made.title) + made.text);
    table->FormCurrentField = int16_t(made.field);
  }
  return true;
}

}  // namespace movement_form

namespace {

// ---- The split and separation dialog ------------------------------------------------

// The dialog's values: the numbers of the cards as texts and the amounts of
// the four columns (index 0 the source card, 1 .. 3 the resulting cards).
struct TSplitDialog {
  // The values calculated with. The TReal48 arrays below are what the fields edit, and
  // ShowSplitValues copies from here into them.
  TSplitValues v;
  std::string document[4], inventory[4];
  TReal48 ratio[4], price[4], startA[4], yearA[4], residualA[4], taxPrice[4], startT[4], yearT[4], residualT[4];
  // True when one part is separated from the card, false when the card is split in up to three; it
  // decides the titles and the open fields.
  bool separation = false;
};
// Global because the drawing and field callbacks receive only the entry screen, and because the
// fields refer to its members while the dialog runs.
TSplitDialog gSplit;

// Copies in one direction only. A value typed in the dialog has to be taken into v before this
// call, or it is replaced by the old one.
void ShowSplitValues(TSplitDialog& d) {
  for (int i = 0; i < 4; ++i) {
    d.ratio[i] = d.v.ratio[i];
    d.price[i] = d.v.price[i];
    d.startA[i] = d.v.startAccounting[i];
    d.yearA[i] = d.v.yearAccounting[i];
    d.residualA[i] = d.v.residualAccounting[i];
    d.taxPrice[i] = d.v.taxPrice[i];
    d.startT[i] = d.v.startTax[i];
    d.yearT[i] = d.v.yearTax[i];
    d.residualT[i] = d.v.residualTax[i];
  }
}

// The card numbers and prices written into the document.
void StoreSplitDialog(const TSplitDialog& d, TAssetMovement& m) {
  // Index 0 is the source card and is not stored; card 1 goes to element 0 of the document's
  // arrays and card 3 to element 2.
  for (int i = 1; i <= 3; ++i) {
    m.SplitDocument[i - 1] = common::RightAlignNumber(d.document[i], 6);
    m.SplitInventory[i - 1] = common::RightAlignNumber(d.inventory[i], 8);
  }
  StoreSplitPrices(d.v, m);
}

// The check of a resulting card's number: right-aligned; unless it is then
// zero, it must not be a number the table already holds (the new-record
// number check, which may offer the free numbers instead).
ui::TFieldValidateProc NewNumberCheck(bool document) {
  // The flag is captured by value, so the returned check can outlive this call. It selects both
  // the width, 6 or 8, and the table searched.
  return [document](ui::TEntryField& field, uint8_t& code, std::string&) {
    code = 0;
    const int width = document ? 6 : 8;
    field.text = common::RightAlignNumber(field.text, width);
    // An unused resulting card may stay without a number here; the cards are checked together when
    // the dialog is confirmed.
    if (common::IsBlankOrZero(field.text)) return true;
    std::string text = field.text;
    bool ok = true;
    if (document) {
      TAssetMovement probe{};
      probe.Number = field.text;
      ok = ui::CheckNewRecordNumber(M().File, Bytes(probe), nullptr, 1, text);
    } else {
      TAssetCard probe{};
      probe.MAINVCIS = field.text;
      ok = ui::CheckNewRecordNumber(AssetState().File, Bytes(probe), nullptr, 1, text);
    }
    if (!ok) {
      code = 10;  // the check has said why
      return false;
    }
    // The number is taken back from text because the check may have replaced it.
    field.text = common::RightAlignNumber(text, width);
    return true;
  };
}

void DrawSplitTitles(ui::TEntryScreen& e) {
  // These columns must match the ones in RunSplitCardDialog. Rows 1, 5 and 10 are the rows left
  // free between the blocks of fields.
  static constexpr int kColumns[4] = {16, 31, 46, 61};
  const std::string_view heads[4] = {"Původní"_kam, gSplit.separation ? "Oddělovaná"_kam : "První"_kam,
                                     gSplit.separation ? "" : "Druhá"_kam,
                                     gSplit.separation ? "Zůstatková"_kam : "Třetí"_kam};
  const uint8_t attr = e.promptColor;
  for (int c = 0; c < 4; ++c)
    platform::FastWrite(ui::EntryScreenColumn(e, kColumns[c] + 3), ui::EntryScreenRow(e, 1),
                        common::ScreenCodePage(std::string(heads[c])), attr);
  platform::FastWrite(ui::EntryScreenColumn(e, 2), ui::EntryScreenRow(e, 5),
                      common::ScreenCodePage("Účetní hodnoty"_kam), attr);
  platform::FastWrite(ui::EntryScreenColumn(e, 2), ui::EntryScreenRow(e, 10),
                      common::ScreenCodePage("Daňové hodnoty"_kam), attr);
}

// After a field of the dialog: a ratio or a price divides the card anew; a
// leave with F2 or Ctrl+F2 runs the checks of the cards.
void SplitFieldDone(ui::TEntryScreen& e) {
  TSplitDialog& d = gSplit;
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || e.current == nullptr) return;
  // Each column has 11 fields, numbered down the column. Field 25 gives card 25 / 11 = 2 and row
  // 25 % 11 = 3, the price of the second resulting card; row 2 is the ratio.
  const int n = e.current->number, card = n / 11, row = n % 11;
  // Nothing is divided while the source card has no acquisition price.
  if (card >= 1 && std::fabs(d.v.price[0]) >= 0.005) {
    // The value typed is taken over first and the other side is derived from it, so a ratio sets
    // the prices and a price sets the ratios. Starting with the opposite call would work from the
    // side that was not edited. The shares are divided last, when ratios and prices agree.
    if (row == 2) {
      d.v.ratio[card] = d.ratio[card];
      SplitPricesFromRatios(d.v);
      SplitRatiosFromPrices(d.v);
      SplitShares(d.v);
    } else if (row == 3) {
      d.v.price[card] = d.price[card];
      SplitRatiosFromPrices(d.v);
      SplitPricesFromRatios(d.v);
      SplitShares(d.v);
    }
    ShowSplitValues(d);
  }
  if (cmd == 38 || cmd == 48) {
    // The check works on a copy, so a refused set of cards leaves the document as it was.
    TAssetMovement probe = Doc();
    StoreSplitDialog(d, probe);
    std::string text;
    const int field = CheckSplitCards(probe, text);
    // A result of 0 or more is the number of the field at fault; a negative one means the cards
    // are accepted. Zeroing the command keeps the dialog open with the cursor on that field.
    if (field >= 0) {
      WarningHook(BoxedLineHook("Chyba při ukládání"_kam) + text);
      ui::LastEntryCommand() = 0;
      if (ui::TEntryField* f = ui::FieldByNumber(e, field)) e.current = f;
    }
  }
  ui::DrawEntryScreen(e);
}

// The dialog over the document's split cards, run until it is left; the
// numbers and prices typed stay in the document.
void RunSplitCardDialog(bool separation) {
  TAssetMovement& m = Doc();
  TSplitDialog& d = gSplit;
  // Values of an earlier dialog are dropped, since gSplit outlives each run.
  d = TSplitDialog{};
  d.separation = separation;
  // The amounts start from the current card, so the card of the document must be loaded before the
  // dialog is opened.
  StartSplitValues(d.v, AssetState().Current, m, CurrentPeriodMonth());
  d.document[0] = m.Number.str();
  d.inventory[0] = CardOfBlock(m.After).MAINVCIS.str();
  for (int i = 1; i <= 3; ++i) {
    d.document[i] = m.SplitDocument[i - 1].str();
    d.inventory[i] = m.SplitInventory[i - 1].str();
  }
  // The remaining card of a separation keeps the document's own numbers.
  if (separation) d.document[3] = d.document[0], d.inventory[3] = d.inventory[0];
  ShowSplitValues(d);
  const ui::TDialogColors& colours = ui::ColorSets().FormColors;
  ui::TWindow* w = ui::MakeWindow(3, 6, 77, 21, true, true, true, colours[0], colours[1], colours[2],
                                  separation ? " Oddělení karty "_kam : " Rozdělení karty "_kam);
  // Without a window the document stays unchanged.
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  ui::TEntryScreen sc;
  ui::PrepareDialogEntryScreen(sc, colours, w->Inner());
  const std::string amount = "#########.##";
  static constexpr int kColumns[4] = {16, 31, 46, 61};
  // Eleven fields are added for each column in the order that SplitFieldDone decodes; a row added
  // or moved here changes the field numbers there and in the protection below.
  for (int c = 0; c < 4; ++c) {
    const int col = kColumns[c];
    // The captions stand once, at the left edge, with the fields of the source card.
    auto label = [c](std::string_view text) { return c == 0 ? std::string(text) : std::string(); };
    ui::TFieldValidateProc document = c > 0 ? NewNumberCheck(true) : nullptr;
    ui::TFieldValidateProc inventory = c > 0 ? NewNumberCheck(false) : nullptr;
    ui::AddStringField(sc, label("Číslo dokladu "_kam), 2, 2, "999999", 2, col + 6, 6, 0, document, d.document[c]);
    ui::AddStringField(sc, label("Invent.číslo"_kam), 3, 2, "99999999", 3, col + 4, 8, 0, inventory, d.inventory[c]);
    ui::AddRealField(sc, label("Poměr v %"_kam), 4, 2, amount, 4, col, 0, -1e12, 1e12, 2, d.ratio[c]);
    ui::AddRealField(sc, label("Celková cena"_kam), 6, 2, amount, 6, col, 0, -1e12, 1e12, 2, d.price[c]);
    ui::AddRealField(sc, label("Oprávky KPR"_kam), 7, 2, amount, 7, col, 0, -1e12, 1e12, 2, d.startA[c]);
    ui::AddRealField(sc, label("Odpisy OPR"), 8, 2, amount, 8, col, 0, -1e12, 1e12, 2, d.yearA[c]);
    ui::AddRealField(sc, label("Zůst.cena"_kam), 9, 2, amount, 9, col, 0, -1e12, 1e12, 2, d.residualA[c]);
    ui::AddRealField(sc, label("Celková cena"_kam), 11, 2, amount, 11, col, 0, -1e12, 1e12, 2, d.taxPrice[c]);
    ui::AddRealField(sc, label("Oprávky KPR"_kam), 12, 2, amount, 12, col, 0, -1e12, 1e12, 2, d.startT[c]);
    ui::AddRealField(sc, label("Odpisy OPR"), 13, 2, amount, 13, col, 0, -1e12, 1e12, 2, d.yearT[c]);
    ui::AddRealField(sc, label("Zůst.cena"_kam), 14, 2, amount, 14, col, 0, -1e12, 1e12, 2, d.residualT[c]);
    // A split opens number, inventory number, ratio and price of cards 1 and 2, and only the two
    // numbers of card 3: fields 11 to 14, 22 to 25, 33 and 34. A separation opens fields 11 to 14
    // alone. The source card and the calculated rows are protected.
    for (int row = 0; row < 11; ++row) {
      const bool split = !separation && (c == 1 || c == 2) && row < 4;
      const bool third = !separation && c == 3 && row < 2;
      const bool separated = separation && c == 1 && row < 4;
      ui::SetFieldProtection(sc, c * 11 + row, !(split || third || separated));
    }
  }
  sc.afterDraw = DrawSplitTitles;
  sc.postEdit = SplitFieldDone;
  ui::EditEntryScreen(sc, 11, false);
  // Stored however the dialog was left, including a cancel.
  StoreSplitDialog(d, m);
  ui::DisposeEntryScreen(sc);
  ui::DisposeWindow(w);
}

}  // namespace

std::string MovementInventoryKeyHints() {
  // Each text carries its own separating blank.
  auto key = [](std::string_view k, std::string_view text) {
    // The two control bytes mark where the key's name starts and where its description starts.
    return "\x01" + std::string(k) + "\x02" + std::string(text);
  };
  return key("F2", "-Ulož "_kam) + key("Ctrl+F2", "-Ulož bez nulování "_kam) + key("F6", "-Hromadný výběr "_kam) +
         key("F9", "-Tisk ") + key("ESC", "-Únik"_kam);
}

// Has to be called between fields 45 and 57. The number given to each call is the slot of gText
// and must agree with the position of the field on the form.
void AddMovementCostFields(TAssetFormFields& f) {
  // Captions are fitted to a fixed width so that the values stay in line. For field 50, 7
  // characters and 6 blanks from column 3 reach column 15, next to the value in column 16.
  auto dim = [](int level, size_t width) { return Fit(codelists::GetDimensionCaption(level), width); };
  f.Digits(46, dim(1, 2) + dim(3, 3), 19, 3, 20, 3, 5, codelists::ValidateCostCentreCode);  // 46
  f.Digits(47, dim(4, 5), 19, 9, 20, 10, 4, codelists::ValidateLinkedPerformanceCode);      // 47
  f.Digits(48, dim(6, 5), 19, 15, 20, 16, 4, codelists::ValidateMachineCode);               // 48
  f.Digits(49, Fit(codelists::CapitalizeFirst(codelists::GetDimensionCaption(8)), 10) + "  ", 21, 3, 21, 14, 6,
           codelists::ValidateOj2Code);                                                           // 49
  f.Digits(50, dim(5, 7) + "      ", 22, 3, 22, 16, 4, codelists::ValidateOrderCode);             // 50
  f.Digits(51, dim(7, 7) + "      ", 23, 3, 23, 15, 5, codelists::ValidatePlotCode);              // 51
  f.Digits(52, "Umístění           "_kam, 19, 22, 19, 41, 6, ValidateAssetLocation);              // 52
  f.Digits(53, "Odp.pracovník       "_kam, 20, 22, 20, 41, 6, partners::PickWorker);              // 53
  f.Digits(54, "Výrobce/Dodavatel   "_kam, 21, 22, 21, 41, 6, partners::ValidateSupplierNumber);  // 54
  f.Digits(55, "Rok výroby            "_kam, 22, 22, 22, 43, 4);                                  // 55
  f.Text(56, "Výr.číslo    "_kam, 23, 22, 23, 33, 14, "");                                        // 56
}

namespace {

void BuildMovementForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Doklad pohybu majetku "_kam, colours, 1);
  // Bytes and amounts are bound straight to the after image, so an edit changes gAfter at once,
  // before StoreForm runs.
  TAssetCard& a = gAfter;
  const bool checks = ImmediateChecks();
  const std::string date = common::LongDatePicture(), amount = "#########.##";
  TAssetFormFields f{*s, gText, gDate, checks};
  // Byte, amount and button fields are given no number, so the order of these calls fixes the
  // numbering. A field inserted in the middle shifts all that follow, and kHints, TextFields,
  // kDates and the comparisons with n in the two callbacks must shift with it.
  f.Text(0, "Období"_kam, 1, 3, 2, 4, 5, "99-99");                                                              // 0
  f.Date(1, "Uzávěrka"_kam, 1, 10, 2, 10, common::ShortDatePicture());                                          // 1
  f.Digits(2, "DP", 1, 20, 2, 20, 2, ValidateAssetMovementKind);                                                // 2
  f.Text(3, "Název pohybu          "_kam, 1, 23, 2, 23, 23, "");                                                // 3
  f.Digits(4, "Doklad", 1, 47, 2, 47, 6);                                                                       // 4
  f.Date(5, "Datum     ", 1, 55, 2, 55, date);                                                                  // 5
  f.Digits(6, "Faktura", 1, 67, 2, 67, 10);                                                                     // 6
  f.Byte("Typ majetku   "_kam, 4, 3, 4, 17, "9", a.MATYPMAJET, ValidateAssetKind);                              // 7
  // Added directly and not through the helper, which was given the level-dependent checks flag;
  // the inventory number keeps its check at every user level.
  ui::AddStringField(*s, "Inventární číslo   "_kam, 4, 20, "99999999", 4, 39, 8, 0, CheckInventory, gText[8]);  // 8
  f.Text(9, "S K P  ", 5, 3, 5, 10, 8, "99-99-99", ValidateSkpCode);                                            // 9
  f.Text(10, "", 5, 20, 5, 20, 27, "");                                                                         // 10
  f.Digits(11, "CZ-CC ", 6, 3, 6, 10, 6);                                                                       // 11
  f.Text(12, "OS ", 6, 20, 6, 24, 2, "9X", ValidateTaxDepreciationGroup);                                       // 12
  f.Text(13, "", 6, 27, 6, 27, 20, "");                                                                         // 13
  f.Text(14, "Název     "_kam, 7, 3, 7, 12, 35, "");                                                            // 14
  f.Date(15, "Datum pořízení    "_kam, 4, 49, 4, 67, date);                                                     // 15
  f.Date(16, "Datum zařazení    "_kam, 5, 49, 5, 67, date);                                                     // 16
  f.Real("Účetní cena     "_kam, 6, 49, 6, 65, amount, a.MAUPORICEN);                                           // 17
  f.Real("Daňová cena     "_kam, 7, 49, 7, 65, amount, a.MADPORICEN);                                           // 18
  f.Text(19, "Procento navýšení odpisu  "_kam, 8, 49, 8, 75, 2, "99", ValidateDepreciationIncrease);            // 19
  f.Digits(20, "Způsob nabytí             "_kam, 9, 49, 9, 75, 2, ValidateAcquisitionMethod);                   // 20
  f.Date(21, "Datum zvýšení     "_kam, 11, 49, 11, 67, date);                                                   // 21
  f.Real("Změna ceny o "_kam, 12, 49, 12, 65, amount, a.MANAVYSENO);                                            // 22
  f.Real("Účetní cena     "_kam, 14, 49, 14, 65, amount, a.MACELKUCEN);                                         // 23
  f.Real("Daňová cena     "_kam, 15, 49, 15, 65, amount, a.MACELKDCEN);                                         // 24
  f.Date(25, "Datum vyřazení    "_kam, 17, 49, 17, 67, date);                                                   // 25
  f.Digits(26, "Důvod vyřazení            "_kam, 18, 49, 18, 75, 2, ValidateDisposalReason);                    // 26
  f.Real("Cena vyřazení   "_kam, 19, 49, 19, 65, amount, a.MAVYSTCENA);                                         // 27
  f.Byte("Typ odpisu      ", 9, 3, 9, 19, "9", a.MATYPUCTO, ValidateAccountingMethod);                          // 28
  f.Text(29, "", 9, 22, 9, 22, 25, "");                                                                         // 29
  f.Byte("Přeruš/        /"_kam, 10, 3, 10, 17, "9", a.MAUCTOPRER);                                             // 30
  f.Byte("Zastav", 10, 10, 10, 19, "9", a.MAUCTOZAST);                                                          // 31
  f.Digits(32, "Odpisový plán "_kam, 11, 3, 11, 17, 3, ValidateAccountingDepreciationPlan);                     // 32
  f.Byte("Roky odpisu    ", 12, 3, 12, 18, "99", a.MAROKYUCTO);                                                 // 33
  f.Real("K poč.roku   "_kam, 10, 22, 10, 35, amount, a.MAUOKPR);                                               // 34
  f.Real("Měsíční odpis "_kam, 11, 22, 11, 35, amount, gMonthAccounting);                                       // 35
  f.Real("Zůstat.cena  "_kam, 12, 22, 12, 35, amount, gResidualAccounting);                                     // 36
  f.Byte("Typ odpisu      ", 14, 3, 14, 19, "9", a.MATYPDANO, ValidateTaxMethod);                               // 37
  f.Text(38, "", 14, 22, 14, 22, 25, "");                                                                       // 38
  // Edits the copy gMonths, which StoreForm carries into the card.
  ui::AddIntegerField(*s, "Počet měsíců  "_kam, 15, 3, "####", 15, 16, 0, 0, 9999, gMonths);                    // 39
  f.Byte("Přeruš/        /"_kam, 16, 3, 16, 17, "9", a.MADANOPRER);                                             // 40
  f.Byte("Zastav", 16, 10, 16, 19, "9", a.MADANOZAST);                                                          // 41
  f.Byte("Roky odpisu    ", 17, 3, 17, 18, "99", a.MAROKYDANO);                                                 // 42
  f.Real("K poč.roku   "_kam, 15, 22, 15, 35, amount, a.MADOKPR);                                               // 43
  f.Real("Měsíční odpis "_kam, 16, 22, 16, 35, amount, gMonthTax);                                              // 44
  f.Real("Zůstat.cena  "_kam, 17, 22, 17, 35, amount, gResidualTax);                                            // 45
  AddMovementCostFields(f);                                     // 46 .. 56
  f.Date(57, Fit("Pořízení"_kam, 20), 21, 49, 21, 67, date);    // 57
  f.Date(58, Fit("Odpisu", 20), 22, 49, 22, 67, date);          // 58
  f.Date(59, Fit("Zaúčtování"_kam, 20), 23, 49, 23, 67, date);  // 59
  AddAssetButton(*s, "Poznámka"_kam, 24, 49);                   // 60
  f.Digits(61, "Stav       ", 25, 3, 25, 14, 6);                // 61
  f.Digits(62, "Korekce stavu      ", 25, 22, 25, 41, 6);       // 62
  f.Digits(63, "Oprávky    "_kam, 26, 3, 26, 14, 6);            // 63
  f.Digits(64, "Korekce oprávek    "_kam, 26, 22, 26, 41, 6);   // 64
  AddAssetButton(*s, "Evidence pozemků"_kam, 25, 49);           // 65
  AddAssetButton(*s, "Evidence silniční daně"_kam, 26, 49);     // 66
  s->preEdit = [](ui::TEntryScreen& e) {
    // A document with a closing date can be looked at but not changed.
    e.readOnly = Doc().ClosingDate != 0 ? 1 : 0;
    // The codes go into gAfter first, so that the names refreshed next belong to what is on the
    // screen.
    StoreForm();
    RefreshShown();
    const int n = e.current != nullptr ? e.current->number : -1;
    if (n == 8) gInventoryBefore = gText[8];
    // The performance list offers the performances of the document's cost centre.
    if (n == mfPerformance) codelists::SetCostCentreBrowseFilter(gAfter.MASTREDISK.view());
    if (n == 8) ui::ShowKeyHints(MovementInventoryKeyHints());
    codelists::ShowListFieldHint(e, Hint(n));
  };
  s->postEdit = [](ui::TEntryScreen& e) {
    const uint8_t cmd = ui::LastEntryCommand();
    const int n = e.current != nullptr ? e.current->number : -1;
    // Stands before the cancel test so that the filter set on entering the field is removed
    // however the field is left.
    if (n == mfPerformance) codelists::ClearCostCentreBrowseFilter();
    if (cmd == ui::ecCancel) return;
    TAssetMovement& m = Doc();
    // Taken before StoreForm, so the later comparison shows which texts and dates the field
    // changed. Amounts and bytes are already in gAfter by now and leave no difference, which is
    // why the field's own mark is needed too.
    const TAssetCard before = gAfter;
    StoreForm();
    if (common::TrimText(m.Period.view()).empty()) m.Period = std::string_view(shell::Naming().UcetniObdobi);
    // The split dialog below depends on the type, so it follows the kind as soon as that field is
    // left.
    if (n == 2) m.Type = AssetMovementKindType(m.Kind.view());
    if (n == 4) m.Number = common::RightAlignNumber(m.Number.view(), 6);
    // The amounts and bytes are edited in the after image itself: their
    // change is the field's own mark.
    const bool typed = ui::CurrentFieldChanged(e);
    const bool fieldChanged = typed || std::memcmp(&before, &gAfter, sizeof before) != 0;
    // F6 in the inventory number skips the check, since the cards are still to be marked. After a
    // failed check the form is only redrawn from the document; none of the reactions below run on
    // a refused value.
    if (ImmediateChecks() && !(n == mfInventory && cmd == 42) && !ImmediateFieldCheck(m, n, fieldChanged)) {
      LoadFormFrom(m);
      ApplyKindProtection(e, m);
      ui::DrawEntryScreen(e);
      return;
    }
    // The button fields 60, 65 and 66 act on command 35 alone; passing over them with another key
    // opens nothing.
    if (n == 60 && cmd == 35) {
      ui::TNotesState& notes = ui::NotesState();
      if (notes.file != nullptr) ui::EditRecordNote(notes.file, gAfter.MAINVCIS.view());
    }
    if (n == 65 && cmd == 35) EditLandParcel(gAfter.MAINVCIS.view());
    if (n == 66 && cmd == 35) ReportHook("Modul ve vývoji"_kam);
    // Has to come before the comparison of the numbers, so that the last marked card is loaded in
    // the same pass.
    if (n == 8 && cmd == 42) {
      MarkCardsForDocuments();
      ui::LastEntryCommand() = 0;  // the edit goes on in the field
    }
    // An unchanged number is not loaded again, so passing through the field keeps the data already
    // entered on the after image.
    if (n == 8 && gText[8] != gInventoryBefore) LoadInventoryCard();
    // The split or separation of the card chosen is entered with Enter.
    if (n == 8 && cmd == ui::ecEnter && (m.Type == mtSplit || m.Type == mtSeparation)) {
      RunSplitCardDialog(m.Type == mtSeparation);
      ui::LastEntryCommand() = ui::ecEnter;  // the form goes on as after Enter
      LoadFormFrom(m);
    }
    // Compared again because loading a card or the split dialog may have changed gAfter since the
    // first comparison.
    const bool changed = std::memcmp(&before, &gAfter, sizeof before) != 0;
    TProductClassification classification{};
    // The SKP is taken on each leave of its field, as another record of the same code may have
    // been chosen; the CZ-CC only when something changed. The third argument tells whether the SKP
    // itself is different.
    if ((n == mfSkp || (n == mfCzcc && changed)) && ClassificationOfField(n, gAfter, classification)) {
      TakeClassificationIntoMovement(m, n, before.MASKP.view() != gAfter.MASKP.view(), classification);
      LoadFormFrom(m);
    }
    if (changed || typed) {
      // This and the other steps change the document's block, not gAfter, so each is followed by
      // LoadFormFrom before the next one reads gAfter.
      ReactToMovementField(m, n, Suppressed());
      LoadFormFrom(m);
    }
    // Runs after every accepted field, changed or not, so the form shows the normalized document;
    // the protection follows because kind and type may be new.
    NormalizeAssetMovement(m, m.After);
    LoadFormFrom(m);
    ApplyKindProtection(e, m);
    ui::DrawEntryScreen(e);
  };
  // From here on OpenMovementForm finds a form on the table and builds no second one.
  table->Form = s;
  LoadFormFrom(Doc());
  ApplyKindProtection(*s, Doc());
  ui::DrawEntryScreen(*s);
}

}  // namespace

namespace movement_form {

void OpenMovementForm(recfile::TRecordFile* table, bool pane) {
  if (table->Form != nullptr) return;
  const int last = platform::ScreenRows();
  // As a pane the form runs from row 9 to the row above the last, so to row 49 on a screen of 50
  // rows; on its own it takes rows 2 to 23.
  if (pane) BuildMovementForm(table, 9, last - 1, ui::ColorSets().FormColors);
  else BuildMovementForm(table, 2, 23, ui::ColorSets().DialogColors);
}

void PrepareNewMovement() {
  // The cards are cleared before the form is loaded, because LoadFormFrom shows monthly amounts
  // and residuals of the current card and would otherwise show those of the previous document.
  AssetState().Current = TAssetCard{};
  AssetState().Old = TAssetCard{};
  DropHeldMovementCard();
  ClearAssetMovement(Doc());
  ZeroMovementDimensions(Doc());
  // Mode 0 makes SaveDocument store the document as a new one.
  if (M().File != nullptr) M().File->UpdateMode = 0;
  LoadFormFrom(Doc());
}

// Whether the document is entered as a copy of another (F5 of the list): a
// copy keeps the inventory number of its model without the checks.
bool gCopying = false;

}  // namespace movement_form
}  // namespace orb::assets
