/*
 * Shows the annual depreciation archive as a list with an edit form, a search and a printed
 * listing. BrowseAnnualDepreciation fills a TListBrowse with callbacks and hands it to
 * codelists::BrowseCodeList, which then drives them. The callbacks share the archive's state from
 * AssetList: the open table, the record buffer with its saved copy, and the mark count. Amounts
 * and byte values are edited in the record itself, while the number and the year pass through
 * gForm, so LoadTexts has to follow a change of record and StoreTexts an edit.
 */
#include "assets/screens/annual_depreciation_screens.h"

#include <algorithm>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "records/assets/asset_card.h"
#include "records/codelists/code_list.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/record_form.h"

namespace orb::assets {

namespace {

constexpr TAssetListId kArchive = TAssetListId::AnnualArchive;

TAssetListState& State() { return AssetList(kArchive); }
TAnnualDepreciation& Current() { return AnnualDepreciationRecord(); }
int Order() { return codelists::ListOrder(State().File); }

std::string Number(std::string_view picture, double value) { return common::FormatRealByPicture(picture, "", value); }

// The values of the form and of the search that are not bytes or amounts.
struct TTexts {
  std::string number;
  int16_t year = 0;
};
// The entry fields are bound to these variables and the form stays in table->Form after BuildForm
// returns, so they live at file scope. The search has a pair of its own, so typing a search leaves
// the form's texts alone.
TTexts gForm, gSearch;

void LoadTexts() {
  // With an empty record buffer there is nothing to read, and the texts keep their former values.
  if (State().Record.empty()) return;
  gForm.number = Current().INVCIS.str();
  gForm.year = Current().ROKODP;
}

// The form's values into the record, its number right-aligned, and back.
void StoreTexts() {
  Current().INVCIS = codelists::Cut(gForm.number, 8);
  Current().ROKODP = gForm.year;
  NormalizeAnnualDepreciation(Current());
  LoadTexts();
}

// The record passed in is ignored: the texts come from the archive's shared buffer, which must
// already hold the current record.
void LoadFormProc(void*, uint8_t*) { LoadTexts(); }

// Runs after the fields are drawn. The two frames are 37 columns wide and stand side by side; the
// five rows between their top and bottom lines take the form's rows 3 to 7, accounting values on
// the left and tax values on the right.
void DrawFrames(ui::TEntryScreen& s) {
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  ui::DrawFrame(s.windowLeft + 1, s.windowTop + 2, s.windowLeft + 37, s.windowTop + 8, ui::kSingleFrame, c[0], c[0],
                " Účetní hodnoty "_kam);
  ui::DrawFrame(s.windowLeft + 39, s.windowTop + 2, s.windowLeft + 75, s.windowTop + 8, ui::kSingleFrame, c[0], c[0],
                " Daňové hodnoty "_kam);
}

std::string_view Hint(int field) {
  // Indexed by field number, so the texts must keep the order of the Add calls in BuildForm; a
  // field inserted there needs its hint at the same position here.
  static constexpr std::string_view kHints[12] = {"Inventární číslo - vazba na matriční soubor"_kam,
                                                  "Rok odpisu",
                                                  "Typ účetního odpisu"_kam,
                                                  "Pořadový rok odpisu"_kam,
                                                  "Celková účetní cena pro výpočet odpisu"_kam,
                                                  "Účetní odpis k počátku roku"_kam,
                                                  "Účetní odpis od počátku roku"_kam,
                                                  "Typ daňového odpisu"_kam,
                                                  "Pořadový rok odpisu"_kam,
                                                  "Celková daňová cena pro výpočet odpisu"_kam,
                                                  "Daňový odpis k počátku roku"_kam,
                                                  "Daňový odpis od počátku roku"_kam};
  return field >= 0 && field < 12 ? kHints[field] : std::string_view();
}

void BuildForm(recfile::TRecordFile* table, bool pane) {
  const ui::TDialogColors& colours = pane ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  ui::TEntryScreen* sc = ui::OpenRecordFormScreen(table, 2, pane ? codelists::PaneFormTop(table, 15) : 8, 78,
                                                  pane ? 24 : 17, " Roční odpis "_kam, colours, 1);
  ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
  // The required setting is a default for fields added from now on, not a property of this screen.
  // It is switched off again after the last field so that forms built later do not inherit it.
  ui::SetDefaultRequired(true);
  TAnnualDepreciation& r = Current();
  const std::string amount = AmountPicture(12);
  ui::AddStringField(*sc, "Inventární číslo  : "_kam, 1, 3, "99999999", 1, 23, 8, 0, nullptr, gForm.number);
  ui::AddIntegerField(*sc, "Rok odpisování    : "_kam, 1, 41, "####", 1, 61, 0, 0, 9999, gForm.year);
  ui::AddByteField(*sc, "Typ odpisu        : ", 3, 3, "#", 3, 23, 0, 0, 255, r.TYPUO);
  ui::AddByteField(*sc, "Pořadí roku       : "_kam, 4, 3, "##", 4, 23, 0, 0, 255, r.ROKYUO);
  ui::AddRealField(*sc, "Celková cena      : "_kam, 5, 3, amount, 5, 23, 0, 0, 0, 2, r.CUCENA);
  ui::AddRealField(*sc, "Oprávky k poč.roku: "_kam, 6, 3, amount, 6, 23, 0, 0, 0, 2, r.UOKPR);
  ui::AddRealField(*sc, "Odpis od poč.roku : "_kam, 7, 3, amount, 7, 23, 0, 0, 0, 2, r.UOOPR);
  ui::AddByteField(*sc, "Typ odpisu        : ", 3, 41, "#", 3, 61, 0, 0, 255, r.TYPDO);
  ui::AddByteField(*sc, "Pořadí roku       : "_kam, 4, 41, "##", 4, 61, 0, 0, 255, r.ROKYDO);
  ui::AddRealField(*sc, "Celková cena      : "_kam, 5, 41, amount, 5, 61, 0, 0, 0, 2, r.CDCENA);
  ui::AddRealField(*sc, "Oprávky k poč.roku: "_kam, 6, 41, amount, 6, 61, 0, 0, 0, 2, r.DOKPR);
  ui::AddRealField(*sc, "Odpis od poč.roku : "_kam, 7, 41, amount, 7, 61, 0, 0, 0, 2, r.DOOPR);
  ui::SetDefaultRequired(false);
  sc->afterDraw = DrawFrames;
  sc->preEdit = [](ui::TEntryScreen& e) {
    if (e.current != nullptr) codelists::ShowListFieldHint(e, Hint(e.current->number));
  };
  sc->postEdit = [](ui::TEntryScreen& e) { codelists::CompleteListField(e, StoreTexts); };
  // OpenFormProc builds a form only while this pointer is null, so from here on the same screen is
  // reused for the following records.
  table->Form = sc;
  LoadTexts();
  ui::DrawEntryScreen(*sc);
}

void OpenFormProc(recfile::TRecordFile* table, bool pane) {
  if (table->Form == nullptr) BuildForm(table, pane);
}

// A new record: zeroed, update mode new.
void NewRecord() {
  // The bytes are overwritten in place and the buffer keeps its size and address, which matters
  // because the form's fields are bound to the record. LoadTexts then blanks the number and sets
  // the year to 0.
  std::fill(State().Record.begin(), State().Record.end(), 0);
  if (State().File != nullptr) State().File->UpdateMode = 0;
  LoadTexts();
}

// ---- Procedures of the control record ----

void Marked(bool marked) {
  State().MarkCount += marked ? 1 : -1;
  codelists::ShowSelectedRecords(State().File, State().MarkCount);
}
void MarksReset() { State().MarkCount = 0; }
bool Filter(const uint8_t* record) { return codelists::RecordImageHasBrowseText(record, kAnnualDepreciationLength); }
void PrintHeader() { codelists::PrintListHeader("ROČNÍ ODPISY"_kam, 100, AnnualDepreciationHeading(Order())); }
bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(
      AnnualDepreciationLine(*reinterpret_cast<const TAnnualDepreciation*>(record), codelists::ListOrder(file)));
  return true;
}

}  // namespace

// Both orders give a lead of 14 characters, so the columns after it stay put: a blank, 8 digits, a
// blank and 4 digits for the number first, or a blank, 4 digits, a blank and 8 digits for the year
// first. The headings follow the same widths, so change them together.
std::string AnnualDepreciationLine(const TAnnualDepreciation& r, int order) {
  const std::string amount = AmountPicture(12);
  const std::string number = common::FormatByTextPicture("########", r.INVCIS.view());
  const std::string year = Number("####", r.ROKODP);
  const std::string lead = order == 2 ? " " + year + " " + number : " " + number + " " + year;
  // The last column is calculated from the record by AnnualTaxResidual rather than read from a
  // field. The accounting values appear in the form but not on this line.
  return lead + "  " + Number("##", r.TYPDO) + "  " + Number("##", r.ROKYDO) + "  " + Number(amount, r.CDCENA) + " " +
         Number(amount, r.DOKPR) + " " + Number(amount, r.DOOPR) + " " + Number(amount, AnnualTaxResidual(r));
}

std::string AnnualDepreciationHeading(int order) {
  if (order == 2) return std::string(" ROK INV.ČÍSLO TYP POŘ. CELKOVÁ CENA   K POČ.ROKU  OD POČ.ROKU  ZŮSTAT.CENA"_kam);
  return std::string("INV.ČÍSLO  ROK TYP POŘ. CELKOVÁ CENA   K POČ.ROKU  OD POČ.ROKU  ZŮSTAT.CENA"_kam);
}

void StoreAnnualDepreciationProcs() {
  TAssetListProcs& p = AssetListProcs(kArchive);
  p.rowFilter = Filter;
  p.printHeader = PrintHeader;
  p.printLine = PrintLine;
  p.mark = Marked;
  p.markReset = MarksReset;
}

bool BrowseAnnualDepreciation(bool selectMode) {
  TAssetListState& s = State();
  // When the browse cannot be started the answer is the same as for a list left without a choice,
  // so a caller in select mode treats it as nothing chosen.
  if (!codelists::StartListBrowse(s.File, LoadFormProc, s.MarkCount)) return true;
  gForm = TTexts{};
  codelists::TListBrowse b;
  b.form = OpenFormProc;
  b.left = 2, b.top = 4, b.right = 78, b.bottom = 13;
  b.rowText = [](const uint8_t* r, int order) {
    return AnnualDepreciationLine(*reinterpret_cast<const TAnnualDepreciation*>(r), order);
  };
  b.heading = AnnualDepreciationHeading;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(State().File, State().Current(), number, [](ui::TEntryScreen&) { LoadTexts(); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    std::fill(State().Record.begin(), State().Record.end(), 0);
    // Both images are cleared because searchKey writes into one or the other; fields left over
    // from a browsed record would otherwise get into the search key.
    std::fill(State().Saved.begin(), State().Saved.end(), 0);
    gSearch = TTexts{};
    // The field that leads the current order comes first. In order 2 the number goes to row 3 and
    // the year to 5 - 3 = row 2; in the other order the number takes row 2 and the year row 3.
    const int numberRow = Order() == 2 ? 3 : 2;
    ui::AddStringField(screen, " Inventární číslo : "_kam, numberRow, 2, "99999999", numberRow, 22, 8, 0, nullptr,
                       gSearch.number);
    ui::AddIntegerField(screen, "Rok odpisování : "_kam, 5 - numberRow, 2, "####", 5 - numberRow, 22, 0, 0, 9999,
                        gSearch.year);
  };
  // The typed year is kept in the record; the key carries the ordinal year,
  // so the search stands on the card's first record.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    uint8_t* target = which == 0 ? State().Current() : State().Saved.data();
    auto* r = reinterpret_cast<TAnnualDepreciation*>(target);
    // Aligned the way StoreTexts leaves the stored number, since keys compare character by
    // character: a typed 12 has to end in the seventh and eighth positions to meet its record.
    r->INVCIS = common::RightAlignNumber(codelists::Cut(gSearch.number, 8), 8);
    r->ROKODP = gSearch.year;
    table->KeyBuilder(key, target, table->CurrentKey);
  };
  b.newRecord = NewRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, State().Current()); };
  b.markCount = &s.MarkCount;
  b.frameText = codelists::SelectedRecordsText;
  return codelists::BrowseCodeList(s.File, selectMode, b, s.Saved.data(), s.Current());
}

void AnnualDepreciationCommand() {
  // The browse runs without select mode, so its answer carries no choice and is dropped; the
  // archive is closed whichever way the list ends.
  OpenAnnualDepreciation();
  BrowseAnnualDepreciation(false);
  CloseAnnualDepreciation();
}

}  // namespace orb::assets
