/*
 * Presents the register of small-asset cards: the list with its rows, orders, search and marks,
 * the card form, and the import and export menus. SmallAssetStateCommand opens the tables and
 * calls SmallAssetStateBrowser, which hangs the procedures on the control record and the browse
 * hooks. A card goes from the file into the shared Record buffer, through LoadForm into gForm,
 * where the entry fields edit it, and through StoreForm back into the buffer. The names belonging
 * to its codes lie in the work area and must be refreshed before LoadForm copies them.
 */
#include "smallassets/screens/card_register_screens.h"

#include <algorithm>

#include "assets/core/asset_code_lists.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_form_fields.h"
#include "codelists/screens/cost_centres_screen.h"
#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/record_file_copy.h"
#include "partners/screens/small_lists.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/install_record.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/core/small_asset_card_exchange.h"
#include "smallassets/screens/location3_screens.h"
#include "smallassets/screens/small_asset_report_screens.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/status_line.h"
#include "ui/tools/notes.h"

namespace orb::smallassets {

namespace {

// These three reach the single card table and work area, so the form, the list and the marks all
// work on the same buffer, and overwriting it in one place shows in the others.
auto& T() { return SmallAssetCards(); }
TSmallAssetCard& Card() { return T().Record; }
TSmallAssetCardWork& W() { return SmallAssetCardWork(); }

// Returns exactly the given width, cutting or padding on the right. The list columns rely on this,
// because rows are put together by plain concatenation.
std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

std::string CostCaption(size_t width) { return Fit(codelists::GetDimensionCaption(1), width); }

std::string Real(std::string_view picture, double value) { return common::FormatRealByPicture(picture, "", value); }

// The columns that stay together in every order: quantity, unit price, total and the
// classification date. The quantity's decimals come from the installation record, so they differ
// between installations while the picture's width argument stays 10.
std::string Middle(const TSmallAssetCard& c) {
  const uint8_t decimals = shell::InstallationRecord().PocetMistMnozstvi;
  return " " + Real(common::NumberPicture(10, decimals), c.DMMNOZSTVI) + " " +
         Real(AmountPictureOfWidth(11), c.DMJEDNCENA) + " " + Real(AmountPictureOfWidth(13), c.DMCELKCENA) + " " +
         Fit(common::DateToText(common::ShortDatePicture(), c.DMDZARAZEN), 8);
}

std::string Locations(const TSmallAssetCard& c) {
  return " " + Fit(c.DMUMISTEN1.view(), 6) + "  " + Fit(c.DMUMISTEN2.view(), 6) + "  " + Fit(c.DMUMISTEN3.view(), 6);
}

// Right-aligned in 8: 42 gets six blanks in front. A number longer than 8 characters is kept
// whole, since the subtraction is made for shorter ones only and cannot go below zero.
std::string Internal(const TSmallAssetCard& c) {
  std::string n = std::to_string(c.DMINTCIS);
  return std::string(n.size() < 8 ? 8 - n.size() : 0, ' ') + n;
}

// The form's variables.
struct TForm {
  std::string inv, name, kind, kindName, item, person, personName, loc1, loc1Name, loc2, loc2Name, loc3, loc3Name, cost,
      costName;
  TReal48 quantity, unitPrice, total;
  int32_t classified = 0, changed = 0, disposed = 0;
};
// The entry fields are created on these variables and StoreForm reads the edited values back from
// them, so they have to outlive the form.
TForm gForm;
std::string gSearch1, gSearch2;
int32_t gSearchNumber = 0;

// Looks up the six names for the codes of the card in the buffer. Call it after the codes have
// changed and before LoadForm, which takes the names from the work area and not from the lists.
void RefreshNames() {
  TSmallAssetCard& c = Card();
  W().Location1Name = assets::Location1Name(c.DMUMISTEN1.view());
  W().Location2Name = assets::Location2Name(c.DMUMISTEN2.view());
  W().Location3Name = Location3Name(c.DMUMISTEN3.view());
  W().CostCentreName = codelists::GetCostCentreName(c.DMSTREDISK.view());
  W().PersonName = partners::GetWorkerName(c.DMODPMISTO.view());
  W().KindName = assets::SmallAssetKindName(c.DMDRUH.view());
}

// The codes and amounts come from the record passed in, but the names come from the work area. The
// two match only if RefreshNames has run for the same card.
void LoadForm(void*, uint8_t* record) {
  const auto& c = *reinterpret_cast<const TSmallAssetCard*>(record);
  gForm.inv = c.DMINVCIS.str();
  gForm.name = c.DMNAZEV.str();
  gForm.kind = c.DMDRUH.str();
  gForm.item = c.DMSKLPOL.str();
  gForm.person = c.DMODPMISTO.str();
  gForm.loc1 = c.DMUMISTEN1.str();
  gForm.loc2 = c.DMUMISTEN2.str();
  gForm.loc3 = c.DMUMISTEN3.str();
  gForm.cost = c.DMSTREDISK.str();
  gForm.quantity = c.DMMNOZSTVI;
  gForm.unitPrice = c.DMJEDNCENA;
  gForm.total = c.DMCELKCENA;
  gForm.classified = c.DMDZARAZEN;
  gForm.changed = c.DMDZMENY;
  gForm.disposed = c.DMDVYRAZEN;
  gForm.kindName = W().KindName;
  gForm.loc1Name = W().Location1Name;
  gForm.loc2Name = W().Location2Name;
  gForm.loc3Name = W().Location3Name;
  gForm.costName = W().CostCentreName;
  gForm.personName = W().PersonName;
}

// Moves the edited form into the card in the buffer and derives the dependent fields. Writing the
// card to the file is not done here.
void StoreForm() {
  TSmallAssetCard& c = Card();
  // The untouched copy serves two comparisons below: whether anything was changed, and whether the
  // quantity has just dropped to zero.
  const TSmallAssetCard before = c;
  c.DMINVCIS = codelists::Cut(gForm.inv, 8);
  c.DMNAZEV = codelists::Cut(gForm.name, 55);
  c.DMDRUH = codelists::Cut(gForm.kind, 2);
  c.DMSKLPOL = codelists::Cut(gForm.item, 15);
  c.DMODPMISTO = codelists::Cut(gForm.person, 6);
  c.DMUMISTEN1 = codelists::Cut(gForm.loc1, 2);
  c.DMUMISTEN2 = codelists::Cut(gForm.loc2, 3);
  c.DMUMISTEN3 = codelists::Cut(gForm.loc3, 6);
  c.DMSTREDISK = codelists::Cut(gForm.cost, 5);
  // The total typed into the form is not taken over; ComputeSmallAssetCardTotal below sets it.
  c.DMMNOZSTVI = gForm.quantity;
  c.DMJEDNCENA = gForm.unitPrice;
  c.DMDZARAZEN = gForm.classified;
  c.DMDZMENY = gForm.changed;
  c.DMDVYRAZEN = gForm.disposed;
  NormaliseSmallAssetCard(c);
  // Compared after normalising, so a code that merely regains its stored form is no change, and
  // before the disposed flag and the total are set, so these derived fields do not move the date
  // either.
  if (std::memcmp(&before, &c, sizeof c) != 0) c.DMDZMENY = common::WorkingDate();
  // The disposal date is stamped on the step to zero alone: going from 5 to 0 sets the working
  // date, while saving a card that already stood at 0 keeps the earlier date.
  if (double(c.DMMNOZSTVI) == 0.0 && double(before.DMMNOZSTVI) != 0.0) c.DMDVYRAZEN = common::WorkingDate();
  c.Disposed = double(c.DMMNOZSTVI) == 0.0 ? 1 : 0;
  ComputeSmallAssetCardTotal(c);
  RefreshNames();
  // The form is filled again from the card, so the user sees the cut and normalised codes, the
  // computed total and the new names.
  LoadForm(nullptr, T().Bytes());
}

// Indexed by field number, which is the order of the Add calls in BuildForm. The empty entries
// belong to the name fields beside the codes and to field 16, whose help CostCentreHint puts
// together at run time.
constexpr std::string_view kHints[22] = {"Inventární číslo drobného majetku"_kam,
                                         "Název drobného majetku [50 znaků]"_kam,
                                         "Typ drobného majetku (do 500 kč, nad 500 kč, ...)"_kam,
                                         "",
                                         "Množství"_kam,
                                         "Cena za jednotku množství"_kam,
                                         "Celková cena (množství * jednotková cena)"_kam,
                                         "Číslo skladové položky ze zásob"_kam,
                                         "Odpovědná osoba, např. číslo pracovníka"_kam,
                                         "",
                                         "Umístění drobného majetku 1, např. budova"_kam,
                                         "",
                                         "Umístění drobného majetku 2, např. patro"_kam,
                                         "",
                                         "Umístění drobného majetku 3, např. místnost"_kam,
                                         "",
                                         "",
                                         "",
                                         "Poznámka k drobného majetku"_kam,
                                         "Datum zařazení do drobného majetku"_kam,
                                         "Datum poslední změny"_kam,
                                         "Datum vyřazení"_kam};

// The help of the cost-centre field: the caption of dimension level 1 with a
// capital first letter, " a " and the caption of level 3.
std::string CostCentreHint() {
  return codelists::CapitalizeFirst(common::TrimText(codelists::GetDimensionCaption(1))) + " a " +
         common::TrimText(codelists::GetDimensionCaption(3));
}

// The order in which the fields are added gives them their numbers 0 to 21. kHints,
// SmallAssetCardFieldProtected and the tests for 5, 16 and 18 below depend on these numbers, so a
// field inserted in the middle shifts them all.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Položka drobného majetku "_kam, colours, 1);
  const std::string dateP = common::LongDatePicture();
  const uint8_t decimals = shell::InstallationRecord().PocetMistMnozstvi;
  ui::AddStringField(*s, " Inventární číslo :     "_kam, 1, 2, "99999999", 1, 25, 8, 0, nullptr, gForm.inv);
  ui::AddStringField(*s, " Název dr.majetku : "_kam, 2, 2, std::string(55, 'X'), 2, 22, 55, 0, nullptr, gForm.name);
  ui::AddStringField(*s, " Druh : "_kam, 4, 2, "XX", 4, 9, 2, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Kinds>, gForm.kind);
  ui::AddStringField(*s, "", 4, 13, std::string(20, 'X'), 4, 13, 20, 0, nullptr, gForm.kindName);
  ui::AddRealField(*s, " Množství        :  "_kam, 5, 2, common::NumberPicture(11, decimals), 5, 22, 0, -1e12, 1e12,
                   decimals, gForm.quantity);
  ui::AddRealField(*s, " Jednotková cena :  "_kam, 6, 2, AmountPictureOfWidth(12), 6, 21, 0, -1e12, 1e12, 2,
                   gForm.unitPrice);
  ui::AddRealField(*s, " Celková cena    :  "_kam, 7, 2, AmountPictureOfWidth(12), 7, 21, 0, -1e12, 1e12, 2,
                   gForm.total);
  ui::AddStringField(*s, " Sklad.položka :  "_kam, 8, 2, std::string(15, '9'), 8, 18, 15, 0, nullptr, gForm.item);
  ui::AddStringField(*s, " Odpověd.osoba:  "_kam, 4, 34, "999999", 4, 49, 6, 0, partners::PickWorker, gForm.person);
  ui::AddStringField(*s, "", 4, 57, std::string(20, 'X'), 4, 57, 20, 0, nullptr, gForm.personName);
  ui::AddStringField(*s, " Umístění 1   :    "_kam, 5, 34, "99", 5, 53, 2, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Location1>, gForm.loc1);
  ui::AddStringField(*s, "", 5, 57, std::string(22, 'X'), 5, 57, 22, 0, nullptr, gForm.loc1Name);
  ui::AddStringField(*s, " Umístění 2   :    "_kam, 6, 34, "999", 6, 52, 3, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Location2>, gForm.loc2);
  ui::AddStringField(*s, "", 6, 57, std::string(22, 'X'), 6, 57, 22, 0, nullptr, gForm.loc2Name);
  ui::AddStringField(*s, " Umístění 3   :  "_kam, 7, 34, "999999", 7, 49, 6, 0, LookupLocation3, gForm.loc3);
  ui::AddStringField(*s, "", 7, 57, std::string(22, 'X'), 7, 57, 22, 0, nullptr, gForm.loc3Name);
  // Both captions are fitted to fixed widths, 5 and 6, so the prompt keeps its length and the
  // field its column whatever the dimensions are called.
  ui::AddStringField(
      *s, " " + Fit(codelists::GetDimensionCaption(1), 5) + "/" + Fit(codelists::GetDimensionCaption(3), 6) + " :   ",
      8, 34, "99999", 8, 50, 5, 0, codelists::ValidateCostCentreCode, gForm.cost);
  ui::AddStringField(*s, "", 8, 57, std::string(22, 'X'), 8, 57, 22, 0, nullptr, gForm.costName);
  assets::AddAssetButton(*s, "P o z n á m k a"_kam, 9, 57);
  ui::AddDateField(*s, " Datum zařazení  :      "_kam, 10, 2, dateP, 10, 23, 0, 0, 0x7FFFFFFF, gForm.classified);
  ui::AddDateField(*s, " Změny :     "_kam, 10, 34, dateP, 10, 45, 0, 0, 0x7FFFFFFF, gForm.changed);
  ui::AddDateField(*s, " Vyřazení:    "_kam, 10, 56, dateP, 10, 67, 0, 0, 0x7FFFFFFF, gForm.disposed);
  // Protection depends on the card in the buffer at this moment; the browser sets it again for
  // each card it shows, since the form itself is built once.
  const bool zero = double(Card().DMMNOZSTVI) == 0.0;
  const bool costRequired = shell::InstallationRecord().PovinyStred != 0;
  for (int n = 0; n < 22; ++n) ui::SetFieldProtection(*s, n, SmallAssetCardFieldProtected(n, zero, costRequired));
  // Read-only is worked out anew before each field, so a change of the setting or of the forced
  // edit takes effect without rebuilding the form.
  s->preEdit = [](ui::TEntryScreen& sc) {
    sc.readOnly = SmallAssetCardReadOnly() ? 1 : 0;
    const int n = sc.current != nullptr ? sc.current->number : -1;
    if (n == 16) codelists::ShowListFieldHint(sc, CostCentreHint());
    else if (n >= 0 && n < 22) codelists::ShowListFieldHint(sc, kHints[n]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) {
    const int n = sc.current != nullptr ? sc.current->number : -1;
    // Taken before CompleteListField, which is handed StoreForm and may thereby write a new price
    // into the card. The comparison further down then tells a changed price from one merely passed
    // over.
    const double price = Card().DMJEDNCENA;
    // Field 18 is the note button. The note is filed under the card's inventory number, and
    // nothing happens in a read-only form or when no notes file is open.
    if (n == 18 && ui::LastEntryCommand() == 35 && !sc.readOnly) {
      ui::TNotesState& notes = ui::NotesState();
      if (notes.file != nullptr) ui::EditRecordNote(notes.file, Card().DMINVCIS.view());
    }
    // The limit check after this call passes false, so at most one message appears. Clearing the
    // last command is what keeps the form from closing.
    codelists::CompleteListField(sc, StoreForm);
    // A price outside the kind's limits is kept, but the form stays open.
    if (n == 5 && double(Card().DMJEDNCENA) != price &&
        !CheckSmallAssetUnitPriceLimits(Card().DMDRUH.view(), Card().DMJEDNCENA, false))
      ui::LastEntryCommand() = 0;
  };
  // Storing the screen here is what makes OpenForm skip a second build.
  table->Form = s;
  LoadForm(nullptr, T().Bytes());
  ui::DrawEntryScreen(*s);
  DrawSmallAssetSeparators(colours, 0, false);
}

void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  // The form is kept on the control record and reused from card to card; building it again would
  // replace a screen already in use.
  if (table->Form != nullptr) return;
  // Both modes use rows 12 to 23 and differ in their colours alone. The list above must therefore
  // end by row 11.
  BuildForm(table, paneMode ? 12 : 12, 23, paneMode ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors);
}

void SortMenu(recfile::TRecordFile* table) {
  // The menu's item number is the key number, so item 4 switches to key 4. The items and the keys
  // have to stay in the same order.
  const int chosen = codelists::ChooseFromMenu(25, 6, " Třídění "_kam, SmallAssetCardSortItems(), table->CurrentKey);
  if (chosen <= 0) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text is rebuilt from the card in the buffer, so that it belongs to the new order and
  // still describes the same card.
  BuildSmallAssetCardKey(table->CurrentKeyText, T().Bytes(), chosen);
}

void AddSearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table) {
  // The previous search is dropped each time; the fields added below then start empty.
  gSearch1.clear();
  gSearch2.clear();
  gSearchNumber = 0;
  // The field begins right behind its prompt: " Název : " has 9 characters and starts in column 2,
  // so the input starts in column 11.
  auto text = [&screen](std::string_view prompt, std::string_view picture, int width) {
    ui::AddStringField(screen, prompt, 2, 2, picture, 2, int(2 + prompt.size()), width, 0, nullptr, gSearch1);
  };
  switch (table->CurrentKey) {
    case 2: text(" Název : "_kam, std::string(45, 'X'), 45); break;
    case 3: text(" Skladová položka : "_kam, std::string(15, '9'), 15); break;
    case 4: text(" Umístění 1 : "_kam, "99", 2); break;
    case 5: text(" Umístění 2 : "_kam, "999", 3); break;
    case 6: text(" Umístění 3 : "_kam, "999999", 6); break;
    case 7: text(" Odpovědná osoba : "_kam, "999999", 6); break;
    case 8: text(" Druh drobného majetku : "_kam, "99", 2); break;
    // Key 9 consists of the cost centre and the inventory number, so this order asks for both
    // values on two rows.
    case 9: {
      const std::string p = " " + codelists::GetDimensionCaption(1) + " : ";
      ui::AddStringField(screen, p, 2, 2, "99999", 2, int(2 + p.size()), 5, 0, nullptr, gSearch1);
      ui::AddStringField(screen, " Inventární číslo : "_kam, 3, 2, "99999999", 3, 22, 8, 0, nullptr, gSearch2);
      break;
    }
    case 10:
      ui::AddLongIntField(screen, " Interní číslo : "_kam, 2, 2, "########", 2, 19, 0, 0, 0x7FFFFFFF, gSearchNumber);
      break;
    default: text(" Inventární číslo : "_kam, "99999999", 8); break;
  }
}

void SearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  // The limits of a search are built in the table's own buffers, the first in Record and any other
  // in Saved. Both lose the card they held and have to be read again afterwards.
  TSmallAssetCard& c = which == 0 ? T().Record : T().Saved;
  // Starting from an empty card keeps fields of the last shown card out of the key.
  c = TSmallAssetCard{};
  switch (table->CurrentKey) {
    case 2: c.DMNAZEV = codelists::Cut(gSearch1, 55); break;
    case 3: c.DMSKLPOL = codelists::Cut(gSearch1, 15); break;
    case 4: c.DMUMISTEN1 = codelists::Cut(gSearch1, 2); break;
    case 5: c.DMUMISTEN2 = codelists::Cut(gSearch1, 3); break;
    case 6: c.DMUMISTEN3 = codelists::Cut(gSearch1, 6); break;
    case 7: c.DMODPMISTO = codelists::Cut(gSearch1, 6); break;
    case 8: c.DMDRUH = codelists::Cut(gSearch1, 2); break;
    case 9:
      c.DMSTREDISK = codelists::Cut(gSearch1, 5);
      c.DMINVCIS = codelists::Cut(gSearch2, 8);
      break;
    case 10: c.DMINTCIS = gSearchNumber; break;
    default: c.DMINVCIS = codelists::Cut(gSearch1, 8); break;
  }
  NormaliseSmallAssetCard(c);
  // These orders have the name in their key. It is set after normalising, so that the key gets
  // precisely the trimmed search text or, for keys 4 to 8, an empty name.
  if (table->CurrentKey == 2 || (table->CurrentKey >= 4 && table->CurrentKey <= 8)) {
    // A name left empty searches from the first card of the code.
    c.DMNAZEV = std::string_view(table->CurrentKey == 2 ? common::TrimText(gSearch1) : std::string());
  }
  BuildSmallAssetCardKey(key, reinterpret_cast<const uint8_t*>(&c), table->CurrentKey);
}

bool PrintLine(recfile::TRecordFile* table, const uint8_t* record) {
  // Prints the same row as the list shows in the current order, which keeps it under the heading
  // the page header picks by the same key.
  common::WriteReportLine(SmallAssetCardRow(*reinterpret_cast<const TSmallAssetCard*>(record), table->CurrentKey));
  return true;
}

// The frame's text of the selection: its count, quantity and total.
std::string SelectionText(int32_t count) {
  // The count is the caller's, while the quantity and the total come from the work area; they
  // agree as long as AfterMark and the reset of the marks change all of them together.
  return std::string(" Výběr "_kam) + Fit(std::to_string(count), 5) + "," + Real("########.##", W().MarkedQuantity) +
         " ks " + Real(AmountPictureOfWidth(15), W().MarkedTotal) + std::string(" Kč "_kam);
}

// A mark or unmark moves the selection's sums and shows them on the list's
// frame at once: the list is browsed on without drawing its frame again.
void AfterMark(bool marked) {
  // Works from the card in the buffer, which must be the one being marked. Marking a card with
  // quantity 2 and total 300 adds 2 and 300; unmarking it takes the same amounts off again.
  TSmallAssetCardWork& w = W();
  const int sign = marked ? 1 : -1;
  w.MarkedCount += sign;
  w.MarkedQuantity += sign * double(Card().DMMNOZSTVI);
  w.MarkedTotal += sign * double(Card().DMCELKCENA);
  // The browser is given a pointer to this second count, so it has to follow the one in the work
  // area.
  T().MarkCount = w.MarkedCount;
  codelists::ShowBrowseFrameInfo(T().File, SelectionText(w.MarkedCount), w.MarkedCount > 0);
}

// The register's menus of imports (F11, and Yes to the question over an
// empty file), exports (F12) and special actions; the choice stays in the
// work area, an import that went through marks the cards changed.
void ImportMenu(recfile::TRecordFile*) {
  const int chosen = codelists::ChooseFromMenu(21, 8, " Výběr importu "_kam,
                                               {std::string("1. Import dat z obecného tvaru  (DBF) "_kam),
                                                std::string("2. Import dat z vlastního tvaru (DBF) "_kam),
                                                std::string("3. Import dat z starých DKP     (TXT) "_kam)},
                                               1);
  W().MenuChoice = uint8_t(chosen);
  // The flag is set here and not cleared, so a later import that is cancelled or fails does not
  // hide an earlier one that went through.
  if (chosen != 0 && RunSmallAssetCardImport(chosen)) W().ImportChanged = true;
}

void ExportMenu(recfile::TRecordFile*) {
  const int chosen = codelists::ChooseFromMenu(21, 8, " Výběr exportu "_kam,
                                               {std::string("1. Export dat do obecného tvaru  (DBF) "_kam),
                                                std::string("2. Export dat do vlastního tvaru (DBF) "_kam)},
                                               1);
  // Leaving the menu gives 0, which matches neither branch, so nothing is exported.
  W().MenuChoice = uint8_t(chosen);
  if (chosen == 1) ExportSmallAssetCardsGeneral();
  else if (chosen == 2) ExportSmallAssetCardsDbf();
}

void SpecialMenu(recfile::TRecordFile*) {
  W().MenuChoice = uint8_t(codelists::ChooseFromMenu(
      21, 8, " Výběr akce "_kam, {std::string("1. Žádná speciální akce není implementována"_kam)}, 1));
}

// Puts the key's name between two control characters and a blank after the label, so the hints can
// simply be joined.
std::string Key(std::string_view key, std::string_view label) {
  return "\x01" + std::string(key) + "\x02" + std::string(label) + " ";
}

}  // namespace

std::string SmallAssetCardHints(bool selectMode) {
  const std::string enter = std::string(1, char(17)) + std::string("─┘"_kam);
  // Selecting and the state after command 42 share this line; they differ in the label of ESC
  // alone.
  if (selectMode || ui::LastEntryCommand() == 42)
    return Key("F2", "-Filtr") + Key("F4", "-Prohlížení"_kam) + Key("F7", "-Třídení"_kam) + Key("F9", "-Tisk") +
           Key(enter, "-Výběr"_kam) + Key("ESC", ui::LastEntryCommand() == 42 ? "-Konec výběru"_kam : "-Únik"_kam);
  // No new-card key: new cards come from movement documents only.
  if (SmallAssetConfig().EditThroughState == syYes)
    return Key("F2", "-Filtr") + Key("F4", "-Oprava") + Key("F7", "-Třídení"_kam) + Key("F8", "-Zruš"_kam) +
           Key("F9", "-Tisk") + Key("F10", "-Menu") + Key("ESC", "-Únik"_kam);
  return Key("F2", "-Filtr") + Key("F4", "-Prohlížení"_kam) + Key("F7", "-Třídení"_kam) + Key("F8", "-Zruš"_kam) +
         Key("F9", "-Tisk") + Key("F10", "-Menu") + Key("ESC", "-Únik"_kam);
}

std::string SmallAssetCardRow(const TSmallAssetCard& c, int order) {
  // The mark stands first in every order and is decided by a zero quantity, not by the stored
  // disposed flag.
  const std::string mark = DisposedMark(double(c.DMMNOZSTVI) == 0.0);
  const std::string inv = " " + Fit(c.DMINVCIS.view(), 8) + "  " + Fit(c.DMDRUH.view(), 2) + "  ";
  const std::string name = Fit(c.DMNAZEV.view(), 20);
  const std::string person = "  " + Fit(c.DMODPMISTO.view(), 6) + "   ";
  const std::string cost = "  " + Fit(c.DMSTREDISK.view(), 5) + " ";
  // Each order moves its sort column to the front and leaves it out further on.
  // SmallAssetCardHeading has to follow the same sequence of columns, so change both together.
  switch (order) {
    case 2: return mark + name + " " + inv + Middle(c) + person + Locations(c) + cost + Internal(c);
    case 3:
      return mark + Fit(c.DMSKLPOL.view(), 15) + " " + name + " " + inv + Middle(c) + person + Locations(c) + cost +
             Internal(c);
    case 4:
    case 5:
    case 6: return mark + Locations(c) + "  " + name + " " + inv + Middle(c) + person + cost + Internal(c);
    case 7:
      return mark + " " + Fit(c.DMODPMISTO.view(), 6) + "    " + name + " " + inv + Middle(c) + Locations(c) + cost +
             Internal(c);
    // The kind already leads the row, so the number is fitted here on its own instead of taking
    // the combined piece that would repeat the kind.
    case 8:
      return mark + " " + Fit(c.DMDRUH.view(), 2) + "   " + name + " " + Fit(c.DMINVCIS.view(), 8) + Middle(c) +
             person + Locations(c) + cost + Internal(c);
    // The inventory number follows the cost centre directly, as it is the second part of this
    // order.
    case 9:
      return mark + " " + Fit(c.DMSTREDISK.view(), 5) + inv + name + Middle(c) + person + Locations(c) + " " +
             Internal(c);
    // The internal number leads here, and the inventory number takes its usual place at the end.
    case 10:
      return mark + " " + Internal(c) + "  " + Fit(c.DMDRUH.view(), 2) + "  " + name + Middle(c) + person +
             Locations(c) + cost + Fit(c.DMINVCIS.view(), 8);
    default: return mark + inv + name + Middle(c) + person + Locations(c) + cost + Internal(c);
  }
}

std::string SmallAssetCardHeading(int order) {
  const std::string middle = std::string("  MNOŽSTVÍ  JEDN.CENA CELKOVÁ CENA ZAŘAZENÍ"_kam);
  const std::string tail = std::string("  ODP.OSOBA UMÍST1  UMÍST2  UMÍST3  "_kam);
  // The heading of the cost-centre column is the caption of dimension level 1, so it changes with
  // the installation's naming.
  const std::string cap = CostCaption(9);
  switch (order) {
    case 2:
      return std::string(" NÁZEV POLOŽKY         INV.ČÍSLO DRUH"_kam) + middle + tail + cap +
             std::string(" INT.ČÍSLO"_kam);
    case 3:
      return std::string(" SKLADOV.POLOŽKA NÁZEV POLOŽKY         INV.ČÍSLO DRUH"_kam) + middle + tail + cap +
             std::string(" INT.ČÍSLO"_kam);
    case 4:
    case 5:
    case 6:
      return std::string(" UMÍST1  UMÍST2  UMÍST3  NÁZEV POLOŽKY         INV.ČÍSLO DRUH"_kam) + middle +
             std::string("  ODP.MÍSTO  "_kam) + cap + std::string(" INT.ČÍSLO"_kam);
    case 7:
      return std::string(" ODP.OSOBA  NÁZEV POLOŽKY        INV.ČÍSLO DRUH"_kam) + middle +
             std::string("  UMÍST1  UMÍST2  UMÍST3  "_kam) + cap + std::string(" INT.ČÍSLO"_kam);
    case 8:
      return std::string(" DRUH NÁZEV POLOŽKY        INV.ČÍSLO "_kam) + middle + tail + cap +
             std::string(" INT.ČÍSLO"_kam);
    case 9:
      return " " + cap + std::string(" INV.ČÍSLO DRUH NÁZEV POLOŽKY        "_kam) + middle +
             std::string("  ODP.OSOBA UMÍST1  UMÍST2  UMÍST3"_kam) + std::string(" INT.ČÍSLO"_kam);
    case 10:
      return std::string(" INT.ČÍSLO DRUH NÁZEV POLOŽKY        "_kam) + middle + tail + cap +
             std::string(" INV.ČÍSLO"_kam);
    default:
      return std::string(" INV.ČÍSLO DRUH NÁZEV POLOŽKY        "_kam) + middle + tail + cap +
             std::string(" INT.ČÍSLO"_kam);
  }
}

std::vector<std::string> SmallAssetCardSortItems() {
  // The position in this list is the key number, so the item labelled A is key 10. The fitted
  // caption keeps item 9 as wide as the rest: 3 + 9 + 14 = 26 characters.
  return {std::string("1. Inventární číslo       "_kam),
          std::string("2. Název drobného majetku "_kam),
          std::string("3. Skladová položka       "_kam),
          std::string("4. Umístění 1 + název     "_kam),
          std::string("5. Umístění 2 + název     "_kam),
          std::string("6. Umístění 3 + název     "_kam),
          std::string("7. Odpovědná osoba + název"_kam),
          std::string("8. Druh dr.majetku + název"_kam),
          "9. " + CostCaption(9) + std::string(" + inv.číslo  "_kam),
          std::string("A. Interní číslo          "_kam)};
}

void DrawSmallAssetSeparators(const ui::TDialogColors& colours, int topRow, bool firstLine) {
  // The line character is taken as a single byte of the Kamenický code page, the form in which the
  // drawing routine wants it.
  const uint8_t line = uint8_t("─"_kam[0]);
  const uint8_t frame = colours[1];
  if (firstLine) ui::DrawTitleBarInWindow(topRow, 3, 76, frame, frame, "", line);
  // For the form, with top row 0, the lines fall on rows 3 and 9, which hold no input fields; row
  // 9 also carries the note button in column 57.
  ui::DrawTitleBarInWindow(topRow + 3, 3, 76, frame, frame, "", line);
  ui::DrawTitleBarInWindow(topRow + 9, 3, 32, frame, frame, "", line);
  ui::DrawTitleBarInWindow(topRow + 9, 35, 54, frame, frame, "", line);
}

bool SmallAssetCardReadOnly() { return SmallAssetConfig().EditThroughState == syNo && !W().ForcedEdit; }

// With quantity zero every field closes except the quantity and the unit price, so such a card can
// still be given a quantity again. The numbers are those of BuildForm.
bool SmallAssetCardFieldProtected(int field, bool zero, bool costRequired) {
  switch (field) {
    case 4:
    case 5: return false;
    // The total and the names beside the codes are derived values and stay closed for every card.
    case 3:
    case 6:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17: return true;
    // The cost centre opens only when the installation requires it and the card has a quantity.
    case 16: return zero || !costRequired;
    default: return zero;
  }
}

// Writes into the control record, so the card file must be set up before the call. The mark
// procedure given here replaces the one the set-up copied from SmallAssetCardProcs.
void UseSmallAssetCardRegister(codelists::TListBrowse& b) {
  T().File->AfterMark = AfterMark;
  // The sums are cleared together with the count; otherwise the next mark would add to the amounts
  // of cards no longer selected.
  T().File->Refresh = [] {  // the marks cleared
    W().MarkedCount = 0;
    W().MarkedQuantity = 0.0;
    W().MarkedTotal = 0.0;
    T().MarkCount = 0;
  };
  b.rowText = [](const uint8_t* r, int order) {
    return SmallAssetCardRow(*reinterpret_cast<const TSmallAssetCard*>(r), order);
  };
  b.heading = SmallAssetCardHeading;
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { AddSearchFields(screen, table); };
  b.searchKey = SearchKey;
  b.newRecord = NewSmallAssetCardDefaults;
  b.sort = SortMenu;
  b.markCount = &T().MarkCount;
  b.frameText = SelectionText;
}

int SmallAssetStateBrowser(bool selectMode, int rows) {
  recfile::TRecordFile* file = T().File;
  if (file == nullptr) return 1;
  file->ListPageHeader = [] {
    codelists::PrintListHeader("Výpis stavu drobného majetku"_kam, 125, SmallAssetCardHeading(T().File->CurrentKey));
  };
  file->ListPrintRecord = PrintLine;
  file->PrepareForm = LoadForm;
  file->Procedure50 = ImportMenu;
  file->Caption50 = std::string("Importy do stavu"_kam);
  file->Procedure51 = ExportMenu;
  file->Caption51 = std::string("Exporty ze stavu"_kam);
  file->Procedure38 = SpecialMenu;
  file->Caption38 = std::string("Speciální akce"_kam);
  // Only the cards held (quantity not zero) show.
  ui::BrowseLoopState.BrowseStartStandard = false;
  // The card is read into a local copy, so testing rows does not disturb the one in the shared
  // buffer. A record that cannot be read is let through.
  ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t number, const std::string&) {
    TSmallAssetCard c{};
    if (!recfile::ReadRecordAt(T().File, reinterpret_cast<uint8_t*>(&c), number)) return true;
    return double(c.DMMNOZSTVI) != 0.0;
  });
  ui::BrowseCommandHook.Set([](recfile::TRecordFile* table) {
    // Cleared at every command, so a forced edit lasts for the one command that asked for it and
    // the next card opens under the normal setting.
    W().ForcedEdit = false;
    switch (table->BrowseCommand) {
      case 35:  // new cards come from movement documents only
      case 37: return false;
      case 64:
        // Command 64 is turned into 36 with the flag set; SmallAssetCardReadOnly then leaves the
        // form open for editing.
        W().ForcedEdit = true;
        table->BrowseCommand = 36;
        return true;
      default: return true;
    }
  });
  codelists::TListBrowse b;
  UseSmallAssetCardRegister(b);
  b.form = OpenForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = uint8_t(std::max(rows, 3));  // the card form stands from row 12
  // Runs for each card shown. The names and the total come first because LoadForm copies them, and
  // the protection is set anew because it depends on the quantity of this card.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(T().File, T().Bytes(), number, [](ui::TEntryScreen& s) {
      RefreshNames();
      ComputeSmallAssetCardTotal(Card());
      // Saved is taken after the total is computed, so a recomputed total does not by itself make
      // the two images differ.
      T().Saved = Card();
      const bool zero = double(Card().DMMNOZSTVI) == 0.0;
      const bool costRequired = shell::InstallationRecord().PovinyStred != 0;
      for (int n = 0; n < 22; ++n) ui::SetFieldProtection(s, n, SmallAssetCardFieldProtected(n, zero, costRequired));
      LoadForm(nullptr, T().Bytes());
    });
  };
  ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool select) { ui::ShowKeyHints(SmallAssetCardHints(select)); });
  const bool left = codelists::BrowseCodeList(file, selectMode, b, T().SavedBytes(), T().Bytes());
  // The hooks, the start mode and the filter are shared by all lists. Left in place, they would
  // make the next list use the card filter and refuse commands 35 and 37.
  ui::BrowseHintHook.Reset();
  ui::BrowseCommandHook.Reset();
  ui::BrowseLoopState.BrowseStartStandard = true;
  ui::UseStandardBrowseFilter();
  return left ? 1 : 0;
}

bool CheckSmallAssetUnitPriceLimits(std::string_view kindCode, double price, bool both) {
  // Called for its effect: it reads the kind into the list's buffer, which is examined below. The
  // returned name is not needed.
  assets::SmallAssetKindName(kindCode);
  const auto& k = assets::AssetList(assets::TAssetListId::Kinds);
  // With the list closed or its buffer empty there are no limits to compare with, so the price
  // passes.
  if (!assets::IsAssetListOpen(assets::TAssetListId::Kinds) || k.Record.empty()) return true;
  const auto& kind = *reinterpret_cast<const assets::TSmallAssetKind*>(k.Record.data());
  if (kind.Name.view().empty()) return true;  // a kind not in the list sets no limits
  const std::string pic = AmountPictureOfWidth(12);
  auto report = [&pic](std::string_view text, double limit) {
    ReportHook(BoxedLineHook("Jednotková cena"_kam) + std::string(text) + "\x02" +
               std::string(" Hranice je nastavena na "_kam) + "\x02" + Real(pic, limit));
  };
  bool ok = true;
  // Both limits belong to the permitted range: with 500 to 3000, the prices 500 and 3000 pass
  // while 499.99 and 3000.01 are reported.
  if (price < double(kind.ValueFrom)) {
    report("Jednotková cena je menší než minimální hranice druhu drobného majetku."_kam, kind.ValueFrom);
    ok = false;
  }
  // After a price below the minimum, the upper limit is still tested only when both is set.
  if ((both || ok) && price > double(kind.ValueTo)) {
    report("Jednotková cena je větší než maximální hranice druhu drobného majetku."_kam, kind.ValueTo);
    ok = false;
  }
  return ok;
}

bool SmallAssetPostingAmountPicker(uint8_t& value) {
  std::vector<std::string> items;
  for (uint8_t v = 0; v <= paTotal; ++v)
    items.push_back("  " + Fit(std::to_string(v), 2) + ". " + SmallAssetPostingAmountText(v));
  // Menu items count from 1 and the codes from 0: code 2 opens on item 3, and choosing item 3
  // returns 2. A code beyond paTotal opens on the first item.
  const int chosen = codelists::ChooseFromMenu(20, 8, " Výběr "_kam, items, value <= paTotal ? value + 1 : 1);
  // Leaving the menu keeps the caller's value as it was.
  if (chosen == 0) return false;
  value = uint8_t(chosen - 1);
  return true;
}

bool CheckSmallAssetPostingAmount(ui::TEntryField& field, uint8_t& code, std::string&) {
  // Blanks are removed wherever they stand, so " 2" and "2 " are both checked as "2".
  std::string t;
  for (char ch : field.text)
    if (ch != ' ') t += ch;
  field.text = t;
  return assets::ValidateByPickList(field, code, paTotal + 1, SmallAssetPostingAmountPicker);
}

bool RunSmallAssetCardImport(int choice) {
  switch (choice) {
    // The two DBF imports return nothing themselves, so success is read from the exchange status
    // right after the call.
    case 1: ImportSmallAssetCardsGeneral(); return exchange::DbfExchangeStatus() == exchange::kExchangeDone;
    case 2: ImportSmallAssetCardsDbf(); return exchange::DbfExchangeStatus() == exchange::kExchangeDone;
    case 3: return ImportOldSmallAssetState();
    default: return false;
  }
}

void SmallAssetStateCommand() {
  // Opened first because this step can refuse; at that point nothing else is open and the command
  // can simply return.
  if (!OpenSmallAssetCards(true, false, false)) return;
  using assets::TAssetListId;
  // The form takes its names from these lists, location 3 and the workers, so they must be open
  // before the first card is shown.
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::OpenAssetList(id);
  OpenLocation3();
  partners::OpenWorkerFile();
  ui::OpenNotesFile(SmallAssetFileName(19));
  W().ImportChanged = false;
  // An empty file has no row to browse, so the import is offered directly; when it is declined, a
  // message says where new cards are made.
  if (recfile::UsedRecordCount(T().File) == 0) {
    if (ui::AskImportRecords(T().File)) {
      ImportMenu(T().File);
    } else {
      // New cards come from movement documents only.
      ReportHook(BoxedLineHook("Stav drobného majetku"_kam) +
                 std::string(
                     "Zařazení nové karty drobného majetku se provádí v akci \"\x01Pohyb drobného majetku\x01\"."_kam));
    }
  } else {
    SmallAssetStateBrowser(false, 11);
  }
  if (W().ImportChanged) {
    // The imported cards become the period's saved state, and the period
    // counts as updated.
    CloseSmallAssetCards();
    // Copied while the card file is closed. The source name still follows the state chosen at the
    // open, because closing does not reset that choice.
    exchange::CopyRecordFilePair(SmallAssetStateTableName(), SmallAssetPeriodStateName());
    // Reopens the live cards, and the update flag is written only if that succeeds.
    if (OpenSmallAssetCards(false, true, false)) WriteSmallAssetUpdateFlag();
    W().ImportChanged = false;
  }
  // From here on everything opened above is closed, with the cards last. The final close also
  // copes with a reopening that was refused, as it skips a null file.
  ui::FreeNoteBuffers();
  partners::CloseWorkerFile();
  CloseLocation3();
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::CloseAssetList(id);
  CloseSmallAssetCards();
}

}  // namespace orb::smallassets
