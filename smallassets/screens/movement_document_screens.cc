/*
 * Enters, corrects, lists, prints and bulk-generates small-asset movement documents.
 * SmallAssetMovementsCommand opens the needed files and runs SmallAssetMovementList, which hooks
 * the row, form, search and save functions into the shared browse. Data goes from the current
 * document (Doc) and the looked-up names (W) through LoadForm into gForm, and back through
 * StoreForm; AfterField makes that round when a field is left, and BeforeSave hands the document
 * to the save. The current card and movement-kind records are shared state as well: the
 * inventory-number check sets the card from which AfterField fills the document.
 */
#include "smallassets/screens/movement_document_screens.h"

#include <algorithm>
#include <cstring>

#include "assets/core/asset_code_lists.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_form_fields.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "codelists/core/synthetic_accounts.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movement_dbf.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/location3_screens.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"
#include "ui/tools/notes.h"

namespace orb::smallassets {

namespace {

auto& T() { return SmallAssetMovements(); }
TSmallAssetMovement& Doc() { return T().Record; }
TSmallAssetMovementWork& W() { return SmallAssetMovementWork(); }

// Cuts or pads to exactly width characters, which keeps the columns of a row in place.
std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}
// Pads on the left only; a number longer than width is kept whole and not cut.
std::string Right(long value, int width) {
  std::string t = std::to_string(value);
  if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), ' ');
  return t;
}
std::string Real(std::string_view picture, double value) { return common::FormatRealByPicture(picture, "", value); }
// Date 0 means no date and gives ten spaces, so the column keeps its width.
std::string LongDate(int32_t d) {
  return Fit(d == 0 ? std::string() : common::DateToText(common::LongDatePicture(), d), 10);
}

// The form's variables.
struct TForm {
  // The name texts here, and closing and total below, are for display: LoadForm fills them, but
  // StoreForm does not write them back into the document.
  std::string period, dp, kindName, number, invoice, inv, name, kind, smallKindName, item, person, personName, loc1,
      loc1Name, loc2, loc2Name, loc3, loc3Name, cost, costName;
  int32_t closing = 0, date = 0, classified = 0, changed = 0, disposed = 0;
  TReal48 quantity, unitPrice, total;
};
TForm gForm;

// The access flag of each field of the form (0: none).
constexpr uint8_t kFieldFlags[29] = {1,  2, 3,  4, 5,  6, 7,  9, 10, 8, 0,  18, 19, 20, 11,
                                     16, 0, 12, 0, 13, 0, 14, 0, 15, 0, 17, 21, 22, 23};

// Looks up the names of the codes in the document and keeps them in W. LoadForm copies them from
// there, so this has to run before LoadForm whenever a code may have changed.
void RefreshNames() {
  const TSmallAssetMovement& m = Doc();
  W().Location1Name = assets::Location1Name(m.DMUMISTEN1.view());
  W().Location2Name = assets::Location2Name(m.DMUMISTEN2.view());
  W().Location3Name = Location3Name(m.DMUMISTEN3.view());
  W().CostCentreName = codelists::GetCostCentreName(m.DMSTREDISK.view());
  W().PersonName = partners::GetWorkerName(m.DMODPOSOBA.view());
  W().KindName = assets::SmallAssetKindName(m.DMDRUH.view());
}

// The names of the asset kind, person, places and cost centre come from W and not from the record,
// so they fit it when RefreshNames has run for the same document. The name of the movement kind is
// the exception: it is looked up here by the record's DP and cut to the 23 columns of its field.
void LoadForm(void*, uint8_t* record) {
  const auto& m = *reinterpret_cast<const TSmallAssetMovement*>(record);
  gForm.period = m.POOBDOBI.str();
  gForm.closing = m.PODATUZA;
  gForm.dp = m.PODDRPO.str();
  gForm.kindName = SmallAssetMovementKindName(m.PODDRPO.view()).substr(0, 23);
  gForm.number = m.PODOKLAD.str();
  gForm.date = m.PODATUMPO;
  gForm.invoice = m.POFAKTURA.str();
  gForm.inv = m.DMINVCIS.str();
  gForm.name = m.DMNAZEV.str();
  gForm.kind = m.DMDRUH.str();
  gForm.smallKindName = W().KindName;
  gForm.quantity = m.DMMNOZSTVI;
  gForm.unitPrice = m.DMJEDNCENA;
  gForm.total = m.DMCELKCENA;
  gForm.item = m.DMSKLPOL.str();
  gForm.person = m.DMODPOSOBA.str();
  gForm.personName = W().PersonName;
  gForm.loc1 = m.DMUMISTEN1.str();
  gForm.loc1Name = W().Location1Name;
  gForm.loc2 = m.DMUMISTEN2.str();
  gForm.loc2Name = W().Location2Name;
  gForm.loc3 = m.DMUMISTEN3.str();
  gForm.loc3Name = W().Location3Name;
  gForm.cost = m.DMSTREDISK.str();
  gForm.costName = W().CostCentreName;
  gForm.classified = m.DMDZARAZEN;
  gForm.changed = m.DMDZMENY;
  gForm.disposed = m.DMDVYRAZEN;
}

// The form into the document, the total recomputed (quantity x unit price).
void StoreForm() {
  TSmallAssetMovement& m = Doc();
  m.POOBDOBI = codelists::Cut(gForm.period, 5);
  m.PODDRPO = codelists::Cut(gForm.dp, 2);
  m.PODOKLAD = codelists::Cut(gForm.number, 6);
  m.PODATUMPO = gForm.date;
  m.POFAKTURA = codelists::Cut(gForm.invoice, 10);
  m.DMINVCIS = codelists::Cut(gForm.inv, 8);
  m.DMNAZEV = codelists::Cut(gForm.name, 55);
  m.DMDRUH = codelists::Cut(gForm.kind, 2);
  m.DMMNOZSTVI = gForm.quantity;
  m.DMJEDNCENA = gForm.unitPrice;
  m.DMSKLPOL = codelists::Cut(gForm.item, 15);
  m.DMODPOSOBA = codelists::Cut(gForm.person, 6);
  m.DMUMISTEN1 = codelists::Cut(gForm.loc1, 2);
  m.DMUMISTEN2 = codelists::Cut(gForm.loc2, 3);
  m.DMUMISTEN3 = codelists::Cut(gForm.loc3, 6);
  m.DMSTREDISK = codelists::Cut(gForm.cost, 5);
  m.DMDZARAZEN = gForm.classified;
  m.DMDZMENY = gForm.changed;
  m.DMDVYRAZEN = gForm.disposed;
  // Has to follow the quantity and unit price stored above, as the amount is worked out from them.
  ui::SmallAssetMovementAmount();
}

// The protection of the fields by the flags of the document's kind; nothing
// while the DP names no kind.
void ApplyMovementKindAccess(ui::TEntryScreen& s) {
  // The name is looked up before the kind record is used: the flags below are read from the record
  // that then stands in the kind table.
  const std::string name = SmallAssetMovementKindName(Doc().PODDRPO.view());
  if (common::TrimText(name).empty()) return;
  const TSmallAssetMovementKind& k = SmallAssetMovementKinds().Record;
  // The type is kept in the document too, because AfterField chooses by it what to take from the
  // card.
  Doc().POTYPPOHYB = k.Type;
  // Flag 0 marks the name fields (10, 16, 18, 20, 22, 24); they are skipped and keep the
  // protection BuildForm gave them. Example: field 7 has flag 9, so it is protected when
  // KindAccessFlag(k, 9) gives faReadOnly and opened otherwise.
  for (int n = 0; n < 29; ++n)
    if (kFieldFlags[n] != 0) ui::SetFieldProtection(s, n, KindAccessFlag(k, kFieldFlags[n]) == faReadOnly);
  // Stands after the loop so that it wins over the kind's flag: with PovinyStred 0 the cost-centre
  // field is open whatever the kind says.
  if (shell::InstallationRecord().PovinyStred == 0) ui::SetFieldProtection(s, 23, false);
}

constexpr std::string_view kHints[29] = {"Zpracovávané období"_kam,
                                         "Datum poslední uzávěrky"_kam,
                                         "Číslo druhu pohybu"_kam,
                                         "Název druhu pohybu"_kam,
                                         "Číslo dokladu"_kam,
                                         "Datum pořízení dokladu"_kam,
                                         "Číslo faktury"_kam,
                                         "Inventární číslo drobného majetku [F6 = Hromadný výběr]"_kam,
                                         "Název drobného majetku"_kam,
                                         "Druh drobného majetku"_kam,
                                         "",
                                         "Množství"_kam,
                                         "Cena za jednotku množství"_kam,
                                         "Celková cena (množství * poř.cena)"_kam,
                                         "Číslo skladové položky"_kam,
                                         "Odpovědná osoba"_kam,
                                         "",
                                         "Umístění drobného majetku 1 (např. budova)"_kam,
                                         "",
                                         "Umístění drobného majetku 2 (např. patro)"_kam,
                                         "",
                                         "Umístění drobného majetku 3 (např. místnost)"_kam,
                                         "",
                                         "",
                                         "",
                                         "Poznámka"_kam,
                                         "Datum zařazení"_kam,
                                         "Datum poslední změny"_kam,
                                         "Datum vyřazení"_kam};

// Before a field is entered the form's values make a full round through the document, so that a
// code just changed shows its name and the total matches the quantity and price.
void PreEdit(ui::TEntryScreen& s) {
  StoreForm();
  RefreshNames();
  LoadForm(nullptr, T().Bytes());
  const int n = s.current != nullptr ? s.current->number : -1;
  std::string hint = n >= 0 && n < 29 ? std::string(kHints[n]) : std::string();
  // This hint is put together from the captions of dimensions 1 and 3, which is why its entry in
  // kHints is empty.
  if (n == 23)
    hint = codelists::CapitalizeFirst(common::TrimText(codelists::GetDimensionCaption(1))) + " a " +
           common::TrimText(codelists::GetDimensionCaption(3));
  codelists::ShowListFieldHint(s, hint);
}

// Stores the form, completes and checks what belongs to the field just left, takes over the card
// and the dates, and shows the result. The checks work on the stored document, so StoreForm comes
// before them; the form is loaded again near the end, so that aligned and filled-in values are
// seen.
void AfterField(ui::TEntryScreen& s) {
  const int n = s.current != nullptr ? s.current->number : -1;
  TSmallAssetMovement& m = Doc();
  // Taken before StoreForm overwrites the document's date; the steps for field 5 compare with it
  // and act just on a real change.
  const int32_t dateBefore = m.PODATUMPO;
  StoreForm();
  // An emptied period falls back to the current accounting period.
  if (common::TrimText(m.POOBDOBI.view()).empty()) m.POOBDOBI = shell::Naming().UcetniObdobi;
  // A new DP brings a new movement type, by which the card and date steps below choose.
  if (n == 2) m.POTYPPOHYB = LoadSmallAssetMovementKind(m.PODDRPO.view());
  if (n == 4) m.PODOKLAD = common::RightAlignNumber(m.PODOKLAD.view(), 6);
  // The field checks of beginners and advanced users; a refused value
  // cancels the command that left the field.
  if (shell::InstallationRecord().UserLevel <= 1) {
    auto refuse = [](std::string_view title, std::string_view text) {
      ReportHook(BoxedLineHook(title) + std::string(text));
      ui::LastEntryCommand() = 0;
    };
    if (n == 4) {
      // The check works on a copy of the number, and the document takes it back from there,
      // aligned again to six places.
      std::string text = m.PODOKLAD.str();
      if (!ui::CheckNewRecordNumber(T().File, T().Bytes(), T().SavedBytes(), 1, text)) ui::LastEntryCommand() = 0;
      m.PODOKLAD = common::RightAlignNumber(text, 6);
    } else if (n == 5 && m.PODATUMPO == 0) {
      refuse("Datum pořízení dokladu"_kam, "Údaj nesmí být nulový"_kam);
    } else if (n == 8 && common::TrimText(m.DMNAZEV.view()).empty()) {
      refuse("Název"_kam, "Název musí být vyplněn."_kam);
    } else if (n == 12 && !CheckSmallAssetUnitPriceLimits(m.DMDRUH.view(), m.DMJEDNCENA, true)) {
      ui::LastEntryCommand() = 0;
    }
  }
  // The date of change follows a changed document date; a zero date leaves it as it was.
  if (n == 5 && m.PODATUMPO != dateBefore && m.PODATUMPO != 0) m.DMDZMENY = m.PODATUMPO;
  // The note is filed under the inventory number and not the document number, so documents of one
  // inventory number share it.
  if (n == 25 && ui::LastEntryCommand() == 35) {
    ui::TNotesState& notes = ui::NotesState();
    if (notes.file != nullptr) ui::EditRecordNote(notes.file, m.DMINVCIS.view());
  }
  // F6 in the inventory number: the cards are marked in their list (Enter
  // marks, Esc ends); with cards marked the save generates a document for
  // each of them, the last one seen stands in the field.
  if (n == 7 && ui::LastEntryCommand() == 42 && recfile::UsedRecordCount(SmallAssetCards().File) > 0) {
    recfile::TRecordFile* cards = SmallAssetCards().File;
    recfile::ResetSelection(recfile::SelectionState.Selection, cards);
    SmallAssetStateBrowser(false, 11);
    // The command has been served by the card list, so it is cleared before the form goes on. If
    // nothing was marked, the steps below leave the field and the bulk flag alone.
    ui::LastEntryCommand() = 0;
    if (recfile::SelectionState.Selection != nullptr &&
        recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
      // BeforeSave reads this flag and then generates documents for the marked cards in place of
      // saving the form as one document.
      W().BulkGeneration = true;
      m.DMINVCIS = SmallAssetCards().Record.DMINVCIS;
    }
  }
  // A correction keeps the state the document was entered with: only a new
  // document takes the card's.
  if (n == 7 && !W().CorrectionMode) {
    // Both tests below are needed: a blank card record has no name, and a card left from another
    // number has a name but not this number. A typed "123" is compared as five spaces and "123".
    const TSmallAssetCard& card = SmallAssetCards().Record;
    // The field holds the number as typed; the card's is right-aligned.
    const bool haveCard = !common::TrimText(card.DMNAZEV.view()).empty() &&
                          card.DMINVCIS.view() == common::RightAlignNumberOrZero(m.DMINVCIS.view(), 8);
    // A receipt is classified, and an issue disposed, on the document's own date. These dates are
    // set after the card's values are filled in, so that they stand whatever the card brought. A
    // generated document takes nothing here.
    switch (m.POTYPPOHYB) {
      case smReceipt:
        if (haveCard) FillMovementFromCard(card, m);
        m.DMDZARAZEN = m.PODATUMPO;
        m.DMDVYRAZEN = 0;
        break;
      case smIssue:
        if (haveCard) FillMovementFromCard(card, m);
        m.DMDVYRAZEN = m.PODATUMPO;
        break;
      case smGenerated: break;
      default:
        if (haveCard) FillMovementFromCard(card, m);
        break;
    }
  }
  // Works in a correction too, where the card step above is skipped: a receipt's classification
  // date moves along with a changed document date.
  if (n == 5 && m.POTYPPOHYB == smReceipt && m.PODATUMPO != dateBefore) m.DMDZARAZEN = m.PODATUMPO;
  // From here each step reads what the one before left in the document: the normalised values give
  // the amount and the names, and LoadForm shows both. The access comes last, by the DP as it now
  // stands.
  NormaliseSmallAssetMovement(m);
  ui::SmallAssetMovementAmount();
  RefreshNames();
  LoadForm(nullptr, T().Bytes());
  ApplyMovementKindAccess(s);
}

// Adds the 29 fields in the order of their numbers, given at the end of each. kHints, kFieldFlags,
// AfterField, ApplyMovementKindAccess and the protection list below all go by these numbers, so a
// field added or moved here has to be carried into each of them.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Doklad pohybu drobného majetku "_kam, colours, 1);
  const std::string dateL = common::LongDatePicture(), dateS = common::ShortDatePicture();
  // The quantity's decimals are a setting of the installation; the picture and the field take the
  // same value, so that they agree.
  const uint8_t decimals = shell::InstallationRecord().PocetMistMnozstvi;
  constexpr int32_t kMaxDate = 0x7FFFFFFF;
  ui::AddStringField(*s, "Období"_kam, 1, 3, "99-99", 2, 4, 5, 0, nullptr, gForm.period);                          // 0
  ui::AddDateField(*s, "Uzávěrka"_kam, 1, 10, dateS, 2, 10, 0, 0, kMaxDate, gForm.closing);                        // 1
  ui::AddStringField(*s, "DP", 1, 20, "99", 2, 20, 2, 0, LookupSmallAssetMovementKind, gForm.dp);                  // 2
  ui::AddStringField(*s, "Název pohybu"_kam, 1, 23, std::string(23, 'X'), 2, 23, 23, 0, nullptr, gForm.kindName);  // 3
  ui::AddStringField(*s, "Doklad", 1, 47, "999999", 2, 47, 6, 0, nullptr, gForm.number);                           // 4
  ui::AddDateField(*s, "Datum", 1, 55, dateS, 2, 55, 0, 0, kMaxDate, gForm.date);                                  // 5
  ui::AddStringField(*s, "Faktura", 1, 67, std::string(10, '9'), 2, 67, 10, 0, nullptr, gForm.invoice);            // 6
  ui::AddStringField(*s, " Inventární číslo :     "_kam, 4, 2, "99999999", 4, 25, 8, 0, CheckSmallAssetCardInvNumber,
                     gForm.inv);  // 7
  ui::AddStringField(*s, " Název dr.majetku : "_kam, 5, 2, std::string(55, 'X'), 5, 22, 55, 0, nullptr,
                     gForm.name);  // 8
  ui::AddStringField(*s, " Druh : "_kam, 7, 2, "XX", 7, 9, 2, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Kinds>,
                     gForm.kind);                                                                       // 9
  ui::AddStringField(*s, "", 7, 13, std::string(20, 'X'), 7, 13, 20, 0, nullptr, gForm.smallKindName);  // 10
  ui::AddRealField(*s, " Množství        :  "_kam, 8, 2, common::NumberPicture(11, decimals), 8, 22, 0, -1e12, 1e12,
                   decimals, gForm.quantity);  // 11
  ui::AddRealField(*s, " Jednotková cena :  "_kam, 9, 2, AmountPictureOfWidth(12), 9, 21, 0, -1e12, 1e12, 2,
                   gForm.unitPrice);  // 12
  ui::AddRealField(*s, " Celková cena    :  "_kam, 10, 2, AmountPictureOfWidth(12), 10, 21, 0, -1e12, 1e12, 2,
                   gForm.total);  // 13
  ui::AddStringField(*s, " Sklad.položka :  "_kam, 11, 2, std::string(15, '9'), 11, 18, 15, 0, nullptr,
                     gForm.item);  // 14
  ui::AddStringField(*s, " Odpověd.osoba:  "_kam, 7, 34, "999999", 7, 49, 6, 0, partners::PickWorker,
                     gForm.person);                                                                  // 15
  ui::AddStringField(*s, "", 7, 57, std::string(20, 'X'), 7, 57, 20, 0, nullptr, gForm.personName);  // 16
  ui::AddStringField(*s, " Umístění 1   :    "_kam, 8, 34, "99", 8, 53, 2, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Location1>, gForm.loc1);  // 17
  ui::AddStringField(*s, "", 8, 57, std::string(22, 'X'), 8, 57, 22, 0, nullptr, gForm.loc1Name);   // 18
  ui::AddStringField(*s, " Umístění 2   :    "_kam, 9, 34, "999", 9, 52, 3, 0,
                     assets::ValidateAssetListField<assets::TAssetListId::Location2>, gForm.loc2);               // 19
  ui::AddStringField(*s, "", 9, 57, std::string(22, 'X'), 9, 57, 22, 0, nullptr, gForm.loc2Name);                // 20
  ui::AddStringField(*s, " Umístění 3   :  "_kam, 10, 34, "999999", 10, 49, 6, 0, LookupLocation3, gForm.loc3);  // 21
  ui::AddStringField(*s, "", 10, 57, std::string(22, 'X'), 10, 57, 22, 0, nullptr, gForm.loc3Name);              // 22
  ui::AddStringField(
      *s, " " + Fit(codelists::GetDimensionCaption(1), 5) + "/" + Fit(codelists::GetDimensionCaption(3), 6) + " :   ",
      11, 34, "99999", 11, 50, 5, 0, codelists::ValidateCostCentreCode, gForm.cost);                             // 23
  ui::AddStringField(*s, "", 11, 57, std::string(22, 'X'), 11, 57, 22, 0, nullptr, gForm.costName);              // 24
  assets::AddAssetButton(*s, "P o z n á m k a"_kam, 12, 57);                                                     // 25
  ui::AddDateField(*s, " Datum zařazení  :      "_kam, 13, 2, dateL, 13, 23, 0, 0, kMaxDate, gForm.classified);  // 26
  ui::AddDateField(*s, " Změny :     "_kam, 13, 34, dateL, 13, 45, 0, 0, kMaxDate, gForm.changed);               // 27
  ui::AddDateField(*s, " Vyřazení:    "_kam, 13, 56, dateL, 13, 67, 0, 0, kMaxDate, gForm.disposed);             // 28
  // Fields that are shown but not typed. ApplyMovementKindAccess, called below, can open those
  // with an access flag (0, 1, 13 and 28) again; the name fields have none and stay protected,
  // which is why this line has to come before that call.
  for (int n : {0, 1, 10, 13, 16, 18, 20, 22, 24, 28}) ui::SetFieldProtection(*s, n, true);
  s->preEdit = PreEdit;
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, [&sc] { AfterField(sc); }); };
  table->Form = s;
  ApplyMovementKindAccess(*s);
  LoadForm(nullptr, T().Bytes());
  ui::DrawEntryScreen(*s);
}

void ShowSaveError(std::string_view message) {
  ReportHook(BoxedLineHook("Chyba při ukládání"_kam) + std::string(message));
}

// Copies the card out of the pass's buffer first, so the generation works from an unchanged card
// even if that buffer is read into meanwhile.
bool GenerateOne(recfile::TRecordFile*, uint8_t* record) {
  TSmallAssetCard card{};
  std::memcpy(&card, record, sizeof card);
  GenerateSmallAssetMovement(card);
  return true;
}

// The save of the form: the bulk generation for the marked cards, or the
// save check with the document applied to the cards.
bool BeforeSave(recfile::TRecordFile* table) {
  // The save works from the document and not from the form, so the typed values are stored and
  // normalised there first.
  StoreForm();
  NormaliseSmallAssetMovement(Doc());
  recfile::TRecordFile* cards = SmallAssetCards().File;
  // Asked before anything is saved; the answer decides at the end whether the update flag is
  // touched.
  const bool closed = SmallAssetPeriodClosed();
  bool store = true;
  // The flag alone is not enough: with no card marked any more, the form is saved as a single
  // document.
  if (W().BulkGeneration && recfile::SelectionState.Selection != nullptr &&
      recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Generování dokladů "_kam, cards,
                                   SmallAssetCards().Bytes(), GenerateOne);
    // Marks and flag are dropped as soon as the pass ends; left standing, they would make the next
    // save generate documents for the same cards again.
    recfile::ResetSelection(recfile::SelectionState.Selection, cards);
    W().BulkGeneration = false;
    // The template is not stored itself: the form is left unchanged.
    T().Record = T().Saved;
    LoadForm(nullptr, T().Bytes());
    store = false;
  } else {
    int field = 0;
    std::string message;
    // When the check refuses, the user gets the message and the reloaded form, with the current
    // field set to the one the check named. The return comes before the update flag is handled,
    // because a refused document gives no reason for an update.
    if (!SaveSmallAssetMovementDocument(field, message)) {
      ShowSaveError(message);
      LoadForm(nullptr, T().Bytes());
      table->FormCurrentField = int16_t(field);
      return false;
    }
    // The document is stored with its cards: the form's own store that
    // follows finds the record as it is and writes nothing.
    T().Saved = T().Record;
    // The record now counts as an existing one, in place of the 0 that a new record starts with.
    table->UpdateMode = 1;
    LoadForm(nullptr, T().Bytes());
  }
  // Deleting the flag is what brings up the recalculation later: SmallAssetMovementsCommand finds
  // it missing when the list is left and asks whether to update the small assets.
  if (closed) RefuseClosedSmallAssetPeriod();
  else if (SmallAssetUpdateFlagExists()) DeleteSmallAssetUpdateFlag();
  return store;
}

// The items stand in the order of the key numbers, so the chosen position is the new key itself:
// "4. Inventární číslo" gives key 4. A new item must therefore match a case in the key, heading,
// row and search functions.
void SortMenu(recfile::TRecordFile* table) {
  const std::vector<std::string> items = {
      std::string("1. Číslo dokladu"_kam),        std::string("2. Období + doklad"_kam),
      std::string("3. Druh pohybu + doklad"_kam), std::string("4. Inventární číslo"_kam),
      std::string("5. Název dr.majetku"_kam),     std::string("6. Pořadí aktualizace"_kam)};
  const int chosen = codelists::ChooseFromMenu(25, 6, " Třídění "_kam, items, table->CurrentKey);
  // Leaving the menu without a choice keeps the present order.
  if (chosen <= 0) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text is rebuilt from the current document, so that the list keeps its place on it in
  // the new order.
  BuildSmallAssetMovementKey(table->CurrentKeyText, T().Bytes(), chosen);
}

// The one or two values of the search window. Which document field each stands for depends on the
// order, so AddSearchFields and SearchKey must pair them alike.
std::string gFilter1, gFilter2;

void AddSearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table) {
  // Cleared for each search, so that an order with one field has no second value left over from an
  // earlier one.
  gFilter1.clear();
  gFilter2.clear();
  switch (table->CurrentKey) {
    case 2:
      ui::AddStringField(screen, " Období : "_kam, 2, 2, "99-99", 2, 12, 5, 0, nullptr, gFilter1);
      ui::AddStringField(screen, " Doklad : ", 3, 2, "999999", 3, 12, 6, 0, nullptr, gFilter2);
      break;
    case 3:
      ui::AddStringField(screen, " DP : ", 2, 2, "99", 2, 8, 2, 0, LookupSmallAssetMovementKind, gFilter1);
      ui::AddStringField(screen, " Doklad : ", 3, 2, "999999", 3, 12, 6, 0, nullptr, gFilter2);
      break;
    case 4:
    case 6: ui::AddStringField(screen, " Inv.číslo : "_kam, 2, 2, "99999999", 2, 15, 8, 0, nullptr, gFilter1); break;
    case 5:
      ui::AddStringField(screen, " Název : "_kam, 2, 2, std::string(45, 'X'), 2, 11, 45, 0, nullptr, gFilter1);
      break;
    default: ui::AddStringField(screen, " Doklad : ", 2, 2, "999999", 2, 12, 6, 0, nullptr, gFilter1); break;
  }
}

// Puts the searched values into a blank document and builds the key from that, so nothing of the
// current document gets into it. Numbers are right-aligned: in order 3, "5" and "123" become one
// space and "5", and three spaces and "123". Both values of which give the same key.
void SearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TSmallAssetMovement m{};
  switch (table->CurrentKey) {
    case 2:
      m.POOBDOBI = codelists::Cut(gFilter1, 5);
      m.PODOKLAD = common::RightAlignNumber(gFilter2, 6);
      break;
    case 3:
      m.PODDRPO = common::RightAlignNumber(gFilter1, 2);
      m.PODOKLAD = common::RightAlignNumber(gFilter2, 6);
      break;
    case 4:
    case 6: m.DMINVCIS = common::RightAlignNumber(gFilter1, 8); break;
    case 5: m.DMNAZEV = codelists::Cut(gFilter1, 55); break;
    default: m.PODOKLAD = common::RightAlignNumber(gFilter1, 6); break;
  }
  (void)which;
  BuildSmallAssetMovementKey(key, reinterpret_cast<const uint8_t*>(&m), table->CurrentKey);
}

// Takes the layout from the same CurrentKey as the page heading, so printed rows and headings
// belong to one order.
bool PrintLine(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(
      SmallAssetMovementRow(*reinterpret_cast<const TSmallAssetMovement*>(record), table->CurrentKey));
  return true;
}

// A mark or unmark shows the new count on the list's frame at once: the
// list is browsed on without drawing its frame again.
void AfterMark(bool marked) {
  // Unmarking the last document brings the count to 0; the text is then empty and the last
  // argument false, so that the frame shows no count.
  T().MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(T().File, SmallAssetMovementMarkText(T().MarkCount), T().MarkCount > 0);
}

// The browse's commands the list serves itself.
bool gInMenuCommand = false;

}  // namespace

// Shows the list's menu and gives the command code of the chosen line, 0 when none was chosen.
// Text and code stand in one entry so that they cannot drift apart: the third line gives
// kEntries[2], which is 35, the command of a new document.
uint8_t SmallAssetMovementMenuCommand() {
  static const struct {
    std::string_view text;
    uint8_t command;
  } kEntries[] = {{"1. Nápověda  . . . . . <F1>"_kam, 33},   {"2. Filtr - výběr . . . <F2>"_kam, 34},
                  {"3. Nový doklad   . . . <F3>"_kam, 35},   {"4. Oprava dokladu. . . <F4>"_kam, 36},
                  {"5. Třídění . . . . . . <F7>"_kam, 39},   {"6. Zrušení dokladu . . <F8>"_kam, 40},
                  {"7. Tisk dokladu. . . . <F9>"_kam, 41},   {"8. Jednotlivý výběr <ENTER>"_kam, 2},
                  {"9. Hromadný výběr . . . <+>"_kam, 42},   {"A. Zrušení výběru . . . <->"_kam, 43},
                  {"B. Import dat z formátu (DBF)"_kam, 48}, {"C. Export dat do formátu(DBF)"_kam, 49},
                  {"D. Rekonstrukce dat . . ."_kam, 32},     {"E. Návrat . . . . . . <ESC>"_kam, 4}};
  std::vector<std::string> items;
  for (const auto& e : kEntries) items.emplace_back(e.text);
  const int chosen = codelists::ChooseFromMenu(25, 4, " MENU ", items, 1);
  return chosen > 0 ? kEntries[chosen - 1].command : 0;
}

namespace {

// Sees each browse command before the browse carries it out: true lets it go on, false ends it
// here. Commands without a case of their own pass unchanged.
bool ListCommand(recfile::TRecordFile* table) {
  if (table->BrowseCommand == 32 && !gInMenuCommand) {
    table->BrowseCommand = SmallAssetMovementMenuCommand();
    if (table->BrowseCommand == 0) return false;
    // The chosen command goes the way of its key; the rebuild item comes
    // back as 32 and is the loop's own.
    gInMenuCommand = true;
    // The chosen code has replaced 32 in BrowseCommand, so this second call gives a menu choice
    // the same checks as its key. Code 32 itself is passed on without the call.
    const bool pass = table->BrowseCommand == 32 || ListCommand(table);
    gInMenuCommand = false;
    return pass;
  }
  switch (table->BrowseCommand) {
    case 35:
      // New documents and copies are stopped here in a closed period, before a form is opened for
      // them.
      if (RefuseClosedSmallAssetPeriod()) return false;
      W().CorrectionMode = false;
      // A new document starts with no card; one left from the row last shown would otherwise still
      // stand as the current card.
      SmallAssetCards().Record = TSmallAssetCard{};
      return true;
    case 36:
      // In this mode AfterField does not refill the document from the card, and the
      // inventory-number check lets a card of zero quantity pass.
      W().CorrectionMode = true;
      // With documents marked the browse loop opens each marked one in
      // turn: the document under the cursor is not the one edited.
      if (recfile::SelectionState.Selection != nullptr &&
          recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0)
        return true;
      // For a single document the card is looked up now, and without it the correction does not
      // start.
      return SmallAssetMovementCardForCorrection();
    case 37:
      // The current document becomes a new one of no card and no number.
      if (RefuseClosedSmallAssetPeriod()) return false;
      // A copy is treated as a new document, so the card chosen for it fills in its values.
      W().CorrectionMode = false;
      Doc().TargetCard = 0;
      Doc().DMINVCIS = "       0";
      Doc().PODOKLAD = "     0";
      return true;
    default: return true;
  }
}

}  // namespace

// The second argument makes no difference: the form stands at rows 9 to 24, right below the list
// that ends at row 8. A form that is open already is kept.
void OpenSmallAssetMovementForm(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  BuildForm(table, 9, 24, ui::ColorSets().FormColors);
}

// Finds the card the document points to, for a single correction and for each marked document in
// turn. Without a card the user is told and false stops that correction.
bool SmallAssetMovementCardForCorrection() {
  if (FindTargetCard(Doc())) return true;
  ReportHook(BoxedLineHook("Pohyb dr.majetku") +
             std::string("K inventárnímu číslu v pohybu neexistuje karta drobného majetku."_kam));
  return false;
}

std::string SmallAssetMovementHeading(int order) {
  const std::string tail = std::string("  CELKOVÁ CENA  UZÁVĚRKA       FAKTURA  ČK.NOVE ČK.STARE POŘ"_kam);
  switch (order) {
    // This heading starts with a space like its row and is one character longer than the others
    // (58 against 57), so one of the tail's two leading spaces is dropped and the shared columns
    // start at the same place.
    case 2: return std::string(" OBDOBÍ  DOKLAD DP  N Á Z E V         DATUM      INV.ČÍSLO"_kam) + tail.substr(1);
    case 3: return std::string("DP DOKLAD  N Á Z E V         DATUM      INV.ČÍSLO  OBDOBÍ"_kam) + tail;
    case 4:
    case 6: return std::string("INV.ČÍSLO DP DOKLAD  N Á Z E V         DATUM       OBDOBÍ"_kam) + tail;
    case 5: return std::string("N Á Z E V         DATUM       DOKLAD DP INV.ČÍSLO  OBDOBÍ"_kam) + tail;
    default: return std::string("DOKLAD DP  N Á Z E V         DATUM      INV.ČÍSLO  OBDOBÍ"_kam) + tail;
  }
}

// The same columns in each order, with the sorted ones in front; the cases have to match those of
// SmallAssetMovementHeading. Orders 4 and 6 share a layout, as both lead with the inventory
// number. An unknown order gets the layout of order 1.
std::string SmallAssetMovementRow(const TSmallAssetMovement& m, int order) {
  const std::string number = Fit(m.PODOKLAD.view(), 6), dp = Fit(m.PODDRPO.view(), 2);
  const std::string nameDate = Fit(m.DMNAZEV.view(), 16) + "  " + LongDate(m.PODATUMPO);
  const std::string inv = Fit(m.DMINVCIS.view(), 8);
  const std::string period = Fit(common::PeriodWithCentury(m.POOBDOBI.view()), 7);
  // The part that is the same in all orders, from the total price to the update sequence number.
  const std::string tail = "  " + Real(AmountPictureOfWidth(12), m.DMCELKCENA) + "  " + LongDate(m.PODATUZA) + "  " +
                           Fit(m.POFAKTURA.view(), 10) + "  " + Right(m.TargetCard, 7) + "  " + Right(m.SourceCard, 7) +
                           " " + Right(m.DMPORADIAK, 3);
  switch (order) {
    case 2: return " " + period + " " + number + " " + dp + "  " + nameDate + "  " + inv + tail;
    case 3: return dp + " " + number + "  " + nameDate + "  " + inv + "  " + period + tail;
    case 4:
    case 6: return inv + "  " + dp + " " + number + "  " + nameDate + "  " + period + tail;
    case 5: return nameDate + "  " + number + " " + dp + " " + inv + "  " + period + tail;
    default: return number + " " + dp + "  " + nameDate + "  " + inv + "  " + period + tail;
  }
}

std::string SmallAssetMovementMarkText(int32_t count) {
  if (count <= 0) return {};
  // The Czech ending after the number: 1 gives "věta", 2 to 4 "věty", and from 5 on "vět" with a
  // space, which keeps the text equally long.
  const char* ending = count == 1 ? "a" : count <= 4 ? "y" : " ";
  return std::string(" Vybráno : "_kam) + Fit(std::to_string(count), 4) + std::string(" vět"_kam) + ending;
}

// Settles which card the typed number means and leaves it as the current card record. A receipt
// may bring a number that is not in the file yet and then gets a new card with defaults; other
// types have to choose an existing card. False keeps the field unaccepted, and AfterField later
// fills the document from the card left here.
bool CheckSmallAssetCardInvNumber(ui::TEntryField& field, uint8_t&, std::string&) {
  // Spaces are taken out, so a number shown right-aligned and one just typed are treated alike.
  std::string typed;
  for (char c : field.text)
    if (c != ' ') typed += c;
  const std::string inv = common::RightAlignNumberOrZero(typed, 8);
  // The type is read anew from the document's DP, since it decides below whether a new card may be
  // started.
  const uint8_t type = LoadSmallAssetMovementKind(Doc().PODDRPO.view());
  recfile::TRecordFile* cards = SmallAssetCards().File;
  // Accepts a number by writing it to the field, the form's text and the document together; with
  // one of them left out, the next StoreForm or LoadForm would bring the old number back.
  auto take = [&field](std::string_view number) {
    ui::StoreFieldText(field, number);
    gForm.inv = std::string(number);
    Doc().DMINVCIS = number;
    return true;
  };
  // With no cards there is nothing to look up or list, so just a receipt with a number other than
  // 0 can go on.
  const bool empty = recfile::UsedRecordCount(cards) == 0;
  if (empty) {
    if (type == smReceipt && typed != "" && typed != "0") {
      NewSmallAssetCardDefaults();
      SmallAssetCards().Record.DMINVCIS = inv;
      return take(inv);
    }
    WarningHook(BoxedLineHook("Položka drobného majetku"_kam) + std::string("Soubor stavů je prázdný !"_kam));
    return false;
  }
  // A reference to the table's record: after the search or the list below it shows the card that
  // was found or chosen.
  TSmallAssetCard& card = SmallAssetCards().Record;
  card = TSmallAssetCard{};
  card.DMINVCIS = inv;
  int32_t found = 0;
  // An empty or zero number skips the search and goes straight on to the choice from the list.
  if (typed.empty() || typed == "0" || !recfile::ReadRecordByMainKeyRef(cards, SmallAssetCards().Bytes(), found)) {
    // Not finding a card is an expected outcome here, so the engine's status is cleared before the
    // files are used again.
    recfile::ResetEngineStatus();
    if (type == smReceipt && !typed.empty() && typed != "0") {
      NewSmallAssetCardDefaults();
      SmallAssetCards().Record.DMINVCIS = inv;
      return take(inv);
    }
    // The list gives 0 after a choice; any other result means it was left, and the field is
    // refused.
    if (SmallAssetStateBrowser(true, 11) != 0) return false;
  } else {
    // A card of the number exists: the list of the cards from it, or a new
    // card of the same number (receipts only), or back to the field.
    const std::string text = BoxedLineHook(cards->Description) + std::string("Údaj : [\x01Invent.číslo\x01]"_kam) +
                             std::string("~~\x02Uvedený údaj byl v seznamu nalezen !\x02"_kam);
    switch (ui::ListOrNewCodeHook(text)) {
      case 3:
        // Opens the list in order 1 right at the card found, so that other cards of the same
        // number can be chosen near it.
        cards->CurrentKey = 1;
        cards->CurrentKeyText = inv;
        cards->CurrentRecord = found;
        if (SmallAssetStateBrowser(true, 11) != 0) return false;
        break;
      case 4:
        // A second card of an existing number may also be started by a cancelled issue, unlike a
        // number not found above, where a receipt is required.
        if (type == smReceipt || type == smCancelledIssue) {
          NewSmallAssetCardDefaults();
          SmallAssetCards().Record.DMINVCIS = inv;
          return take(inv);
        }
        WarningHook(BoxedLineHook("Položka drobného majetku"_kam) + std::string("Není příjmový druh pohybu!"_kam));
        return false;
      default: return false;
    }
  }
  // Reached with an existing card, as the branches for new cards have returned already; the saved
  // copy is set to match it.
  SmallAssetCards().Saved = SmallAssetCards().Record;
  // Nothing can be issued from a card of zero quantity, nor a receipt cancelled on it. A
  // correction is let through, because the document being corrected may itself have brought the
  // quantity to zero.
  if ((type == smIssue || type == smCancelledReceipt) && double(card.DMMNOZSTVI) == 0.0 && !W().CorrectionMode) {
    WarningHook(BoxedLineHook("Položka drobného majetku"_kam) +
                std::string("Karta drobného majetku tohoto inventárního čísla je vyřazena !"_kam));
    return false;
  }
  return take(card.DMINVCIS.view());
}

void AskForMissingSmallAssetRule(std::string_view dp, std::string_view kind) {
  const std::string text = std::string("Druh pohybu : [\x01"_kam) + std::string(dp) + "\x01] ~" +
                           std::string("Druh dr.majetku : [\x01"_kam) + std::string(kind) + "\x01] ~" +
                           std::string("\x02Pro tuto údaje nebyl nalezen účetní předpis.\x02~"_kam) +
                           std::string(
                               "\x03"
                               "Chcete nabídnout číselník zaúčtování ?\x03"_kam);
  // Answering no leaves the posting rules unopened.
  if (!QuestionHook(text)) return;
  // Experts get the whole list, others the rules of this kind.
  if (shell::InstallationRecord().UserLevel >= 2) SmallAssetPostingRulesCommand();
  else SmallAssetPostingRulesOfKind(dp);
}

// Fills in the file's callbacks and the browse's hooks, runs the list and puts the hooks and the
// filter back. The table has to be open. The result is 1 after the list is left, and also when
// there is no file.
int SmallAssetMovementList() {
  recfile::TRecordFile* file = T().File;
  if (file == nullptr) return 1;
  file->ListPageHeader = [] {
    codelists::PrintListHeader(" SOUPIS POHYBU DR.MAJETKU "_kam, 80, SmallAssetMovementHeading(T().File->CurrentKey));
  };
  file->ListPrintRecord = PrintLine;
  file->AfterMark = AfterMark;
  file->PrepareForm = LoadForm;
  file->Procedure48 = [](recfile::TRecordFile*) { ImportSmallAssetMovementsDbf(); };
  file->Procedure49 = [](recfile::TRecordFile*) { ExportSmallAssetMovementsDbf(); };
  // Works on the marked documents, not on the one under the cursor.
  file->Procedure50 = [](recfile::TRecordFile* table) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Nulování "_kam, table, T().Bytes(),
                                   ZeroSmallAssetMovement);
  };
  file->Caption50 = std::string("Nulování"_kam);
  // Only documents of periods up to the current one show.
  ui::BrowseLoopState.BrowseStartStandard = false;
  // An empty file gets no filter of its own.
  if (recfile::UsedRecordCount(file) > 0)
    ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t number, const std::string&) {
      // The filter reads into a local record, so that passing over rows does not disturb the
      // current document. A record that cannot be read is let through. Example: with the current
      // period's number 30, a document of 30 or less shows and one of 31 does not.
      TSmallAssetMovement m{};
      if (!recfile::ReadRecordAt(T().File, reinterpret_cast<uint8_t*>(&m), number)) return true;
      return common::PeriodNumber(shell::Naming().UcetniObdobi) >= common::PeriodNumber(m.POOBDOBI.view());
    });
  ui::BrowseCommandHook.Set(ListCommand);
  ui::BrowseMenuKeyHook.Set([](recfile::TRecordFile*) { return true; });  // F10 opens the list's own menu
  // F4 over marked documents: each one without its card is told and passed over.
  ui::BrowseEditMarkedHook.Set([](recfile::TRecordFile*) { return SmallAssetMovementCardForCorrection(); });
  // The document's save check is the document table's; a code-list form
  // opened from one of its fields keeps the check it had (its own).
  const auto outerSave = ui::BeforeSaveHook.Get();
  // Every other table goes to the check that stood before, which is why that one is fetched before
  // this scope replaces it.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, [outerSave](recfile::TRecordFile* table) {
    return table == T().File ? BeforeSave(table) : outerSave(table);
  });
  codelists::TListBrowse b;
  b.form = OpenSmallAssetMovementForm;
  // The list ends at row 8 because the form takes the rows from 9 on.
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 8;
  b.rowText = [](const uint8_t* r, int order) {
    return SmallAssetMovementRow(*reinterpret_cast<const TSmallAssetMovement*>(r), order);
  };
  b.heading = SmallAssetMovementHeading;
  b.currentRecord = [](int32_t number) {
    // Run for the row the cursor comes to. The saved copy is taken before the amount and the type
    // are worked out again, and the names are looked up before the form that shows them is loaded.
    codelists::ReadListRecordForForm(T().File, T().Bytes(), number, [](ui::TEntryScreen& s) {
      T().Saved = Doc();
      FindTargetCard(Doc());
      RefreshNames();
      ui::SmallAssetMovementAmount();
      ApplyMovementKindAccess(s);
      LoadForm(nullptr, T().Bytes());
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { AddSearchFields(screen, table); };
  b.searchKey = SearchKey;
  // Besides the document's defaults, the card and kind records are emptied, so that the form does
  // not show or use those of the row last visited. The names are refreshed from the now new codes.
  b.newRecord = [] {
    NewSmallAssetMovementDefaults(Doc());
    SmallAssetCards().Record = TSmallAssetCard{};
    SmallAssetMovementKinds().Record = TSmallAssetMovementKind{};
    RefreshNames();
    if (T().File != nullptr) T().File->UpdateMode = 0;
  };
  b.sort = SortMenu;
  b.markCount = &T().MarkCount;
  b.frameText = SmallAssetMovementMarkText;
  const bool left = codelists::BrowseCodeList(file, false, b, T().SavedBytes(), T().Bytes());
  // The browse hooks and the start setting are shared by all lists, so they are put back before
  // another list runs.
  ui::BrowseCommandHook.Reset();
  ui::BrowseMenuKeyHook.Reset();
  ui::BrowseEditMarkedHook.Reset();
  ui::BrowseLoopState.BrowseStartStandard = true;
  ui::UseStandardBrowseFilter();
  return left ? 1 : 0;
}

// The opening order is undone in reverse at the end. The period's state file is created while the
// files are still open, and the recalculation is offered after they are closed.
void SmallAssetMovementsCommand() {
  // Without the cards nothing else is opened, so there is nothing to close on this way out.
  if (!OpenSmallAssetCards(true, false, false)) return;
  using assets::TAssetListId;
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::OpenAssetList(id);
  OpenLocation3();
  OpenSmallAssetMovementKinds();
  partners::OpenWorkerFile();
  // The cost centres the form names and checks, and the accounts.
  codelists::OpenCostCentres();
  codelists::OpenChartOfAccounts();
  codelists::OpenSyntheticAccounts();
  ui::OpenNotesFile(SmallAssetFileName(19));
  OpenSmallAssetPostingRules();
  OpenSmallAssetMovements();
  SmallAssetMovementList();
  // Leaving the list: the current period's state file is made empty when
  // documents stand from an earlier period and it is missing.
  const int first = FirstSmallAssetMovementPeriod();
  platform::TDosError e{};
  // Applies when there are documents, the current period is not before the first of them, and its
  // state file does not exist yet.
  if (first != 0 && common::PeriodNumber(shell::Naming().UcetniObdobi) >= first &&
      !platform::FileExists(SmallAssetPeriodStateName() + ".DAT", e)) {
    // A shared switch that is set for the setup of the card file and must be back on Live
    // afterwards, as the card functions called later go by the live table.
    SmallAssetStateTable() = TSmallAssetStateTable::PeriodState;
    recfile::PRecordFile state = nullptr;
    SetupSmallAssetCardFile(state);
    // A file that cannot be created ends the program.
    if (!recfile::CreateRecordFile(state)) Halt(1);
    recfile::DisposeRecordFile(state);
    SmallAssetStateTable() = TSmallAssetStateTable::Live;
  }
  CloseSmallAssetMovements();
  CloseSmallAssetPostingRules();
  ui::FreeNoteBuffers();
  codelists::CloseSyntheticAccounts();
  codelists::CloseChartOfAccounts();
  codelists::CloseCostCentres();
  partners::CloseWorkerFile();
  CloseSmallAssetMovementKinds();
  CloseLocation3();
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::CloseAssetList(id);
  CloseSmallAssetCards();
  // The flag is missing after a document was saved in an open period, as BeforeSave deletes it.
  // With the flag in place the question is not asked.
  if (!SmallAssetUpdateFlagExists() &&
      QuestionHook(BoxedLineHook("Aktualizace") + std::string("\x03"
                                                              "Chcete provést aktualizaci drobného majetku?\x03"_kam)))
    RecalculateSmallAssets(false, true, false);
}

}  // namespace orb::smallassets
