/*
 * Presents the asset cards as a list with the card form beneath it. AssetStateCommand opens the
 * code lists and the state, and BrowseAssetState wires the list's callbacks and hooks and runs the
 * browse. The current card lives in the shared buffer returned by Card(): numbers and amounts are
 * mostly edited there directly, while texts and dates go through gText and gDate. LoadCardTexts
 * fills these copies, StoreCardTexts writes them back, and RefreshDerived recomputes names, sums
 * and residual prices from the card. Fields are known by tag, which ties together layout, hints,
 * protection and user forms.
 */
#include "assets/screens/asset_card_screens.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_entry.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "assets/screens/asset_card_exchange_screens.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_form_fields.h"
#include "assets/screens/asset_report_screens.h"
#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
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
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "platform/console.h"
#include "recfile/header_check.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"
#include "assets/screens/asset_card_form.h"

namespace orb::assets {

using namespace card_form;

namespace {

// Converts the period now set in the program into the numbering of the cards' MAOBDOBIOD, so that
// the period filter of BrowseAssetState can compare the two.
int32_t CurrentPeriodNumber() { return AssetPeriodNumber(shell::Naming().UcetniObdobi); }

// ---- The card entry screen --------------------------------------------------------

// The tags of the card's fields: 0 .. 60 the built-in layout, 61 .. 118
// the slots a user screen form may place besides; 119 .. 131 name values
// without a field of their own.
constexpr int kLayoutTags = 61, kFieldTags = 119, kFormTags = 132;

// The texts of the screen's text fields by tag; the numbers and amounts are
// edited in the card buffer itself.
std::string gText[kFieldTags];
// The computed values of tags 28, 29, 37 and 38.
TReal48 gYearAccounting, gResidualAccounting, gYearTax, gResidualTax;
// The dates (by tag), the month count and the document count: the card's
// packed fields are edited through aligned copies.
int32_t gDate[kFieldTags];
// An edited copy that goes both ways: loaded from the card and written back by StoreCardTexts.
int16_t gMonths = 0;
// For display: StoreCardTexts does not write it back, and its field, tag 54, is protected whatever
// the card.
int32_t gDocuments = 0;
// The card's periods, shown by a user form.
int32_t gPeriodFrom = 0, gPeriodTo = 0;
struct TDateTag {
  int tag;
  int32_t TAssetCard::*field;
};
// Loading and storing both walk this table, and the date cases of AddCardField name the same tags.
// A new date field needs an entry in both places, or its edits stay in gDate and never reach the
// card.
constexpr TDateTag kDateTags[] = {
    {8, &TAssetCard::MADNAKUPU},   {9, &TAssetCard::MADZARAZEN},  {14, &TAssetCard::MADZVYSENI},
    {18, &TAssetCard::MADVYRAZEN}, {50, &TAssetCard::MADPORIZEN}, {51, &TAssetCard::MADODPISU},
    {52, &TAssetCard::MADUCTOVAN}, {62, &TAssetCard::MADPRVZVYS}, {63, &TAssetCard::DPOSZ}};

// Pairs a tag with the two conversions between a card field and its text in gText, so loading and
// storing cannot disagree about which tags take part.
struct TTextTag {
  int tag;
  size_t width;
  std::function<std::string(const TAssetCard&)> get;
  std::function<void(TAssetCard&, const std::string&)> set;
};
// Builds the usual entry: the text is read as it stands and cut to the field's width on the way
// back. Fields that need a conversion, such as tag 2, write out their own TTextTag.
#define ORB_CARD_TEXT(tag, field, width)                                                \
  TTextTag {                                                                            \
    tag, width, [](const TAssetCard& c) { return c.field.str(); },                      \
        [](TAssetCard& c, const std::string& t) { c.field = codelists::Cut(t, width); } \
  }
const std::vector<TTextTag>& TextTags() {
  // Built at the first call and reused. The name tags 3, 6, 22 and 31 are left out on purpose of
  // the table: their texts come from RefreshDerived and have no field in the card to return to.
  static const std::vector<TTextTag> tags = {
      ORB_CARD_TEXT(1, MAINVCIS, 8),
      TTextTag{2, 6, [](const TAssetCard& c) { return c.MASKP.str(); },
               [](TAssetCard& c, const std::string& t) { c.MASKP = codelists::Cut(SkpFromPictureText(t), 6); }},
      ORB_CARD_TEXT(4, MACZCC, 6),
      ORB_CARD_TEXT(5, MAOS, 2),
      ORB_CARD_TEXT(7, MANAZEV, 35),
      ORB_CARD_TEXT(12, MAREOD, 2),
      ORB_CARD_TEXT(13, MANABYTI, 2),
      ORB_CARD_TEXT(19, MADUVODVYR, 2),
      ORB_CARD_TEXT(25, MAHARMON, 3),
      ORB_CARD_TEXT(39, MASTREDISK, 5),
      ORB_CARD_TEXT(40, MAVYKON, 4),
      ORB_CARD_TEXT(41, MASTROJ, 4),
      ORB_CARD_TEXT(42, MAOJ2, 6),
      ORB_CARD_TEXT(43, MAZAKAZ, 4),
      ORB_CARD_TEXT(44, MAPOZEM, 5),
      ORB_CARD_TEXT(45, MAUMISTENI, 6),
      ORB_CARD_TEXT(46, MAODPMISTO, 6),
      ORB_CARD_TEXT(47, MAVYROBCE, 6),
      ORB_CARD_TEXT(48, MAROKVYR, 4),
      ORB_CARD_TEXT(49, MAVYRCISLO, 14),
      ORB_CARD_TEXT(55, MAUCETST, 6),
      ORB_CARD_TEXT(56, MAUCETKST, 6),
      ORB_CARD_TEXT(57, MAUCETOP, 6),
      ORB_CARD_TEXT(58, MAUCETKOP, 6)};
  return tags;
}
#undef ORB_CARD_TEXT

// The names and computed values of the card.
void RefreshDerived(const TAssetCard& c) {
  const int month = CurrentPeriodMonth();
  gText[3] = Fit(ClassificationName(c.MASKP.view(), c.MACZCC.view(), c.MAOS.view(), 1), 26);
  // The group is looked up under a joined code, the depreciation increase from MAREOD followed by
  // the group from MAOS, so the same group can carry a different name for each increase.
  gText[6] = Fit(TaxDepreciationGroupName(c.MAREOD.str() + c.MAOS.str()), 20);
  gText[22] = Fit(AccountingMethodName(c.MATYPUCTO), 25);
  gText[31] = Fit(TaxMethodName(c.MATYPDANO), 25);
  gYearAccounting = AssetMonthlySum(c, month, false, 'U');
  gYearTax = AssetMonthlySum(c, month, false, 'D');
  // Both residual prices are taken after the current period's month. With a total price of 120000,
  // 40000 at the start of the year and 10000 over the months so far, the field shows 70000.
  gResidualAccounting = AccountingResidualPrice(c, month);
  gResidualTax = TaxResidualPrice(c, month);
}

void LoadCardTexts(const TAssetCard& c) {
  for (const TTextTag& t : TextTags()) gText[t.tag] = t.get(c);
  for (const TDateTag& d : kDateTags) {
    int32_t v = 0;
    // Copied bytewise because the card's fields are packed: an entry field needs an aligned
    // int32_t to refer to, and the member may not be one.
    std::memcpy(&v, &(c.*d.field), sizeof v);
    gDate[d.tag] = v;
  }
  gMonths = c.MAPOCETODP;
  gDocuments = c.MAPOCETDOK;
  gPeriodFrom = c.MAOBDOBIOD;
  gPeriodTo = c.MAOBDOBIDO;
  // Loaded outside the table of text tags, so tags 117 and 118 are shown but not stored.
  gText[117] = c.PDP.str();
  gText[118] = c.PDOKL.str();
  RefreshDerived(c);
}

// The inverse of LoadCardTexts for the table's texts, the dates and the month count. The periods,
// the document count and the derived values stay out, so whatever stands in their copies leaves
// the card unchanged.
void StoreCardTexts(TAssetCard& c) {
  for (const TTextTag& t : TextTags()) t.set(c, gText[t.tag]);
  for (const TDateTag& d : kDateTags) std::memcpy(&(c.*d.field), &gDate[d.tag], sizeof(int32_t));
  c.MAPOCETODP = gMonths;
}

void LoadForm(void*, uint8_t* record) { LoadCardTexts(CardAt(record)); }

// Indexed by tag, so an entry must not be removed or moved. The empty places 39 to 44 keep the
// later texts in position; Hint composes those lines from the captions of the dimensions.
constexpr std::string_view kHints[61] = {
    "Typ majetku"_kam,
    "Inventární číslo majetku"_kam,
    "Zařazení majetku do standardní klasifikace produktů (SKP)"_kam,
    "Název standardní klasifikace produktů (SKP)"_kam,
    "Zařazení stavebních děl podle číselníku CZ-CC"_kam,
    "Odpisová skupina vázaná na SKP [1..9]"_kam,
    "Název odpisové skupiny"_kam,
    "Název majetku [max 35 znaků]"_kam,
    "Datum pořízení, od tohoto datumu se počítají účetní odpisy"_kam,
    "Datum zařazení do používání, od tohoto datumu se počítají daňové odpisy"_kam,
    "Účetní pořizovací cena majetku bez daně"_kam,
    "Daňová pořizovací cena majetku bez daně"_kam,
    "Procento zvyseneho odpisu v prvnim roce u noveho majetku",
    "Způsob nabytí - nákup, restituce, ..., [1..99]"_kam,
    "Poslední datum technického zhodnocení, které navýšilo pořizovací cenu"_kam,
    "Celková částka evidovaného technického zhodnocení v aktuálním roce"_kam,
    "Celková účetní cena (účetní pořiz.cena + zhodnocení v roce)"_kam,
    "Celková daňová cena (daňová pořiz.cena + zhodnocení v roce)"_kam,
    "Datum vyřazení z používání"_kam,
    "Důvod vyřazení - prodej, likvidace, ..., [1..99]"_kam,
    "Prodejní cena nebo účetní zůstatková cena"_kam,
    "Typ úč.odpisu (0=bez odpisu, 1=lineární, 2=opis daňového, 3=plán, 4=dle daňového"_kam,
    "Název typu účetního odpisu"_kam,
    "Přerušení účetních odpisů (odpisy od poč.roku se odstornují)"_kam,
    "Zastavení účetních odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Číselník odpisového plánu (harmonogram odpisů)"_kam,
    "Roky účetních odpisů (tj. počet uskutečněných ročních odpisů)"_kam,
    "Účetní odpisy k počátku roku"_kam,
    "Účetní odpisy od počátku roku do aktuálního období"_kam,
    "Účetní zůstatková cena k aktuálnímu období"_kam,
    "Typ odpisu (0=bez odpisu,1=rovnoměrný,2=zrychlený,3=speciální,4=dle účetního)"_kam,
    "Název typu daňového odpisu"_kam,
    "Počet odpisů (měsíců), za které se majetek úplně odepíše"_kam,
    "Přerušení daňových odpisů (odpisy od poč.roku se odstornují)"_kam,
    "Zastavení daňových odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Roky daňových odpisů (tj. počet uskutečněných ročních odpisů)"_kam,
    "Daňové odpisy k počátku roku"_kam,
    "Daňové odpisy od počátku roku do aktuálního období"_kam,
    "Daňová zůstatková cena k aktuálnímu období"_kam,
    "",
    "",
    "",
    "",
    "",
    "",  // 39 .. 44: the dimensions' captions
    "Umístění majetku [1..999999]"_kam,
    "Odpovědný pracovník [1..99999]"_kam,
    "Výrobce nebo dodavatel"_kam,
    "Rok výroby majetku"_kam,
    "Výrobní číslo majetku [max 14 znaků]"_kam,
    "Datum posledního pořízení"_kam,
    "Datum posledního výpočtu odpisů"_kam,
    "Datum posledního zaúčtování"_kam,
    "Poznámka - k zobrazení poznámky stiskni MEZERNÍK"_kam,
    "Neznámá položka!"_kam,
    "Účet stavu"_kam,
    "Účet korekce stavu"_kam,
    "Účet oprávek"_kam,
    "Účet korekce oprávek"_kam,
    "Evidence pozemků - stiskni MEZERNÍK"_kam,
    "Evidence silniční daně - stiskni MEZERNÍK"_kam};

// The same levels serve the hints and the test whether a dimension is in use. Tag 42, for example,
// has index 3 and so belongs to level 8.
constexpr int kDimensionLevels[6] = {3, 4, 6, 8, 5, 7};  // tags 39 .. 44

constexpr std::string_view kSlotHints[] = {
    "Procento využití"_kam, "Datum prvního technického zhodnocení"_kam, "Datum posledního technického zhodnocení"_kam,
    "Poslední navýšení technickkého zhodnocení"_kam, "Příznak, zda zhodnocení v roce překročilo hranici"_kam};
constexpr std::string_view kPeriodHints[] = {"Období, od kdy se mají počítat odpisy"_kam,
                                             "Období, do kdy se mají počítat odpisy"_kam, "Příznak rozdělení karty"_kam,
                                             "Číslo posledního druhu pohybu"_kam, "Číslo posledního dokladu"_kam};
constexpr std::string_view kMonthNames[12] = {"leden"_kam,  "únor"_kam,   "březen"_kam,   "duben"_kam,
                                              "květen"_kam, "červen"_kam, "červenec"_kam, "srpen"_kam,
                                              "září"_kam,   "říjen"_kam,  "listopad"_kam, "prosinec"_kam};

std::string Hint(int tag) {
  // Tested before the general table, where these six tags have empty texts.
  if (tag >= 39 && tag <= 44)
    return std::string("Nákladový údaj "_kam) + codelists::GetDimensionCaption(kDimensionLevels[tag - 39]);
  if (tag >= 0 && tag < kLayoutTags) return std::string(kHints[tag]);
  if (tag >= 61 && tag <= 65) return std::string(kSlotHints[tag - 61]);
  if (tag >= 66 && tag <= 113) {
    // Tags 66 to 89 are the 24 accounting months and 90 to 113 the 24 tax months. Tag 90 gives
    // slot 0, January of the tax scheme; tag 79 gives slot 13, and 13 % 12 = 1 makes it February
    // of the second half of the accounting array.
    const int slot = (tag - 66) % 24;
    return std::string(tag < 90 ? "Měsíční účetní odpisy OPR za "_kam : "Měsíční daňové odpisy OPR za "_kam) +
           std::string(kMonthNames[slot % 12]);
  }
  if (tag >= 114 && tag <= 118) return std::string(kPeriodHints[tag - 114]);
  // Reached by tags without a hint of their own, such as the names from 119 upwards.
  return std::string("Neznámá položka!"_kam);
}

// The section lines of the built-in layout: row, first and last column, title.
struct TSection {
  int row, from, to;
  std::string_view title;
};
constexpr TSection kSections[] = {
    {1, 3, 46, " Identifikace "_kam},     {1, 49, 76, " Pořízení "_kam},      {6, 3, 46, " Účetní odpis "_kam},
    {8, 49, 76, " Zhodnocení "_kam},      {11, 49, 76, " Celková cena "_kam}, {11, 3, 46, " Daňový odpis "_kam},
    {14, 49, 76, " Vyřazení "_kam},       {16, 3, 19, " Náklady "_kam},       {16, 22, 46, " Umístění "_kam},
    {18, 49, 76, " Poslední datum "_kam}, {22, 3, 46, " Účtování "_kam}};

void DrawSections(ui::TEntryScreen& s) {
  // On a virtual screen the lines are drawn for every section. Otherwise those below the window
  // are left out: a pane on rows 13 to 23 has 11 rows, so the sections starting at rows 14, 16, 18
  // and 22 are skipped.
  const bool virt = s.virtualState == 1;
  const int rows = s.windowBottom - s.windowTop + 1;
  for (const TSection& t : kSections) {
    if (!virt && t.row > rows) continue;
    std::string line;
    const int width = t.to - t.from + 1;
    // Centres the title in its line. For " Identifikace " the section spans columns 3 to 46, 44
    // wide, and the title has 14 characters, so (44 - 14) / 2 = 15 line characters come before it
    // and the loop below adds the 15 after it.
    const int before = std::max(0, (width - int(t.title.size())) / 2);
    for (int i = 0; i < before; ++i) line += "─"_kam;
    line += t.title;
    while (int(line.size()) < width) line += "─"_kam;
    platform::FastWrite(ui::EntryScreenColumn(s, t.from), ui::EntryScreenRow(s, t.row),
                        common::ScreenCodePage(line.substr(0, size_t(width))), s.promptColor);
  }
}

// Captions are configurable, so they are cut or padded to fixed widths to keep the layout. Tags
// 39, 40 and 41 give five characters each and fit side by side at columns 3, 9 and 15 with a blank
// column between them.
std::string DimensionPrompt(int tag) {
  auto cap = [](int level, size_t width) { return Fit(codelists::GetDimensionCaption(level), width); };
  switch (tag) {
    case 39: return cap(1, 2) + cap(3, 3);
    case 40: return cap(4, 5);
    case 41: return cap(6, 5);
    case 42: return Fit(codelists::CapitalizeFirst(codelists::GetDimensionCaption(8)), 10) + "  ";
    case 43: return cap(5, 7) + "      ";
    default: return cap(7, 7) + "      ";
  }
}

// Where the built-in layout puts a field: its prompt and the field itself.
struct TPlace {
  // Prompt and field have separate positions because they need not share a row: tags 39 to 41 have
  // their captions on row 17 and the fields below them on row 18. A user form gives both the same
  // place and an empty prompt.
  int promptRow, promptColumn, row, column;
};
struct TLayoutField {
  std::string_view prompt;
  TPlace at;
};
// Tags 39 .. 44 take their prompts from the dimensions' captions.
constexpr TLayoutField kLayout[kLayoutTags] = {{"Typ majetku   "_kam, {2, 3, 2, 17}},
                                               {"Inventární číslo   "_kam, {2, 20, 2, 39}},
                                               {"S K P  ", {3, 3, 3, 10}},
                                               {"", {3, 20, 3, 20}},
                                               {"CZ-CC ", {4, 3, 4, 12}},
                                               {"OS ", {4, 20, 4, 23}},
                                               {"", {4, 26, 4, 26}},
                                               {"Název     "_kam, {5, 3, 5, 12}},
                                               {"Datum pořízení    "_kam, {2, 49, 2, 67}},
                                               {"Datum zařazení    "_kam, {3, 49, 3, 67}},
                                               {"Účetní cena     "_kam, {4, 49, 4, 64}},
                                               {"Daňová cena     "_kam, {5, 49, 5, 64}},
                                               {"Procento navýšení odpisu  "_kam, {6, 49, 6, 75}},
                                               {"Způsob nabytí             "_kam, {7, 49, 7, 75}},
                                               {"Datum zvýšení     "_kam, {9, 49, 9, 67}},
                                               {"Zvýšení v roce  "_kam, {10, 49, 10, 65}},
                                               {"Účetní cena     "_kam, {12, 49, 12, 64}},
                                               {"Daňová cena     "_kam, {13, 49, 13, 64}},
                                               {"Datum vyřazení    "_kam, {15, 49, 15, 67}},
                                               {"Důvod vyřazení            "_kam, {16, 49, 16, 75}},
                                               {"Cena vyřazení   "_kam, {17, 49, 17, 65}},
                                               {"Typ odpisu      ", {7, 3, 7, 19}},
                                               {"", {7, 22, 7, 22}},
                                               {"Přeruš/        /"_kam, {8, 3, 8, 17}},
                                               {"Zastav", {8, 10, 8, 19}},
                                               {"Odpisový plán "_kam, {9, 3, 9, 17}},
                                               {"Roky odpisu    ", {10, 3, 10, 18}},
                                               {"K poč.roku   "_kam, {8, 22, 8, 34}},
                                               {"Od poč.roku  "_kam, {9, 22, 9, 35}},
                                               {"Zůstat.cena  "_kam, {10, 22, 10, 34}},
                                               {"Typ odpisu      ", {12, 3, 12, 19}},
                                               {"", {12, 22, 12, 22}},
                                               {"Počet měsíců  "_kam, {13, 3, 13, 16}},
                                               {"Přeruš/        /"_kam, {14, 3, 14, 17}},
                                               {"Zastav", {14, 10, 14, 19}},
                                               {"Roky odpisu    ", {15, 3, 15, 18}},
                                               {"K poč.roku   "_kam, {13, 22, 13, 34}},
                                               {"Od poč.roku  "_kam, {14, 22, 14, 35}},
                                               {"Zůstat.cena  "_kam, {15, 22, 15, 34}},
                                               {"", {17, 3, 18, 3}},
                                               {"", {17, 9, 18, 10}},
                                               {"", {17, 15, 18, 16}},
                                               {"", {19, 3, 19, 14}},
                                               {"", {20, 3, 20, 16}},
                                               {"", {21, 3, 21, 15}},
                                               {"Umístění           "_kam, {17, 22, 17, 41}},
                                               {"Odp.pracovník       "_kam, {18, 22, 18, 41}},
                                               {"Výrobce/Dodavatel   "_kam, {19, 22, 19, 41}},
                                               {"Rok výroby            "_kam, {20, 22, 20, 43}},
                                               {"Výr.číslo    "_kam, {21, 22, 21, 33}},
                                               {"Pořízení            "_kam, {19, 49, 19, 67}},
                                               {"Odpisu              ", {20, 49, 20, 67}},
                                               {"Zaúčtování          "_kam, {21, 49, 21, 67}},
                                               {"", {22, 49, 22, 49}},
                                               {"Doklady   ", {22, 64, 22, 72}},
                                               {"Stav       ", {23, 3, 23, 14}},
                                               {"Korekce stavu      ", {23, 22, 23, 41}},
                                               {"Oprávky    "_kam, {24, 3, 24, 14}},
                                               {"Korekce oprávek    "_kam, {24, 22, 24, 41}},
                                               {"", {23, 49, 23, 49}},
                                               {"", {24, 49, 24, 49}}};

// The field of a tag with its kind, width, picture and check, its prompt at
// the place given; the tags without a field of their own add nothing.
// Answers whether a field was added.
bool AddCardField(ui::TEntryScreen& s, int tag, std::string_view prompt, const TPlace& p) {
  // Byte and amount fields are bound to this shared buffer, so the form follows the card when
  // another one is read into it, without being rebuilt.
  TAssetCard& c = Card();
  // The card's field checks hold for every user level.
  TAssetFormFields f{s, gText, gDate, true};
  const int pr = p.promptRow, pc = p.promptColumn, fr = p.row, fc = p.column;
  const std::string date = common::LongDatePicture();
  const std::string amount13 = AmountPicture(13), amount12 = AmountPicture(12);
  auto button = [&](std::string_view caption) { AddAssetButton(s, caption, pr, pc); };
  constexpr int kDimensionWidths[6] = {5, 4, 4, 6, 4, 5};
  // Cost centre, performance, machine, OJ2, order, plot.
  static const ui::TFieldValidateProc kDimensionChecks[6] = {
      codelists::ValidateCostCentreCode, codelists::ValidateLinkedPerformanceCode,
      codelists::ValidateMachineCode,    codelists::ValidateOj2Code,
      codelists::ValidateOrderCode,      codelists::ValidatePlotCode};
  // Remembered to tell afterwards whether the switch added anything.
  const uint16_t before = s.fieldCount;
  switch (tag) {
    case 0: f.Byte(prompt, pr, pc, fr, fc, "9", c.MATYPMAJET, ValidateAssetKind); break;
    case 1: f.Digits(1, prompt, pr, pc, fr, fc, 8); break;
    case 2: f.Text(2, prompt, pr, pc, fr, fc, 8, "99-99-99", ValidateSkpCode); break;
    case 3: f.Text(3, prompt, pr, pc, fr, fc, 26, ""); break;
    case 4: f.Digits(4, prompt, pr, pc, fr, fc, 6); break;
    case 5: f.Text(5, prompt, pr, pc, fr, fc, 2, "9X", ValidateTaxDepreciationGroup); break;
    case 6: f.Text(6, prompt, pr, pc, fr, fc, 20, ""); break;
    case 7: f.Text(7, prompt, pr, pc, fr, fc, 35, ""); break;
    case 8:
    case 9:
    case 14:
    case 18:
    case 50:
    case 51:
    case 52:
    case 62:
    case 63: f.Date(tag, prompt, pr, pc, fr, fc, date); break;
    case 10: f.Real(prompt, pr, pc, fr, fc, amount13, c.MAUPORICEN); break;
    case 11: f.Real(prompt, pr, pc, fr, fc, amount13, c.MADPORICEN); break;
    case 12: f.Text(12, prompt, pr, pc, fr, fc, 2, "99"); break;
    case 13: f.Digits(13, prompt, pr, pc, fr, fc, 2, ValidateAcquisitionMethod); break;
    case 15: f.Real(prompt, pr, pc, fr, fc, amount12, c.MANAVYSENO); break;
    case 16: f.Real(prompt, pr, pc, fr, fc, amount13, c.MACELKUCEN); break;
    case 17: f.Real(prompt, pr, pc, fr, fc, amount13, c.MACELKDCEN); break;
    case 19: f.Digits(19, prompt, pr, pc, fr, fc, 2, ValidateDisposalReason); break;
    case 20: f.Real(prompt, pr, pc, fr, fc, amount12, c.MAVYSTCENA); break;
    case 21: f.Byte(prompt, pr, pc, fr, fc, "9", c.MATYPUCTO, ValidateAccountingMethod); break;
    case 22: f.Text(22, prompt, pr, pc, fr, fc, 25, ""); break;
    case 23: f.Byte(prompt, pr, pc, fr, fc, "9", c.MAUCTOPRER); break;
    case 24: f.Byte(prompt, pr, pc, fr, fc, "9", c.MAUCTOZAST); break;
    case 25: f.Digits(25, prompt, pr, pc, fr, fc, 3, ValidateAccountingDepreciationPlan); break;
    case 26: f.Byte(prompt, pr, pc, fr, fc, "99", c.MAROKYUCTO); break;
    case 27: f.Real(prompt, pr, pc, fr, fc, amount13, c.MAUOKPR); break;
    // The sums and residual prices, tags 28, 29, 37 and 38, are bound to the computed globals,
    // which RefreshDerived sets anew before a field is edited; nothing typed there gets into the
    // card.
    case 28: f.Real(prompt, pr, pc, fr, fc, amount12, gYearAccounting); break;
    case 29: f.Real(prompt, pr, pc, fr, fc, amount13, gResidualAccounting); break;
    case 30: f.Byte(prompt, pr, pc, fr, fc, "9", c.MATYPDANO, ValidateTaxMethod); break;
    case 31: f.Text(31, prompt, pr, pc, fr, fc, 25, ""); break;
    case 32: ui::AddIntegerField(s, prompt, pr, pc, "####", fr, fc, 0, 0, 9999, gMonths); break;
    case 33: f.Byte(prompt, pr, pc, fr, fc, "9", c.MADANOPRER); break;
    case 34: f.Byte(prompt, pr, pc, fr, fc, "9", c.MADANOZAST); break;
    case 35: f.Byte(prompt, pr, pc, fr, fc, "99", c.MAROKYDANO); break;
    case 36: f.Real(prompt, pr, pc, fr, fc, amount13, c.MADOKPR); break;
    case 37: f.Real(prompt, pr, pc, fr, fc, amount12, gYearTax); break;
    case 38: f.Real(prompt, pr, pc, fr, fc, amount13, gResidualTax); break;
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    // The tag less 39 indexes both the width and the check, so those two arrays must keep the
    // order of the tags: tag 41 takes width 4 and the machine check.
    case 44: f.Digits(tag, prompt, pr, pc, fr, fc, kDimensionWidths[tag - 39], kDimensionChecks[tag - 39]); break;
    case 45: f.Digits(45, prompt, pr, pc, fr, fc, 6, ValidateAssetLocation); break;
    case 46: f.Digits(46, prompt, pr, pc, fr, fc, 6, partners::PickWorker); break;
    case 47: f.Digits(47, prompt, pr, pc, fr, fc, 6, partners::ValidateSupplierNumber); break;
    case 55:
    case 56:
    case 57:
    case 58: f.Digits(tag, prompt, pr, pc, fr, fc, 6); break;
    case 48: f.Digits(48, prompt, pr, pc, fr, fc, 4); break;
    case 49: f.Text(49, prompt, pr, pc, fr, fc, 14, ""); break;
    case 53: button("Poznámka"_kam); break;
    case 54: ui::AddLongIntField(s, prompt, pr, pc, "#####", fr, fc, 0, 0, 99999, gDocuments); break;
    case 59: button("Evidence pozemků"_kam); break;
    case 60: button("Evidence silniční daně"_kam); break;
    case 61: f.Real(prompt, pr, pc, fr, fc, "###.##", c.MAPROCVYU); break;
    case 64: f.Real(prompt, pr, pc, fr, fc, amount12, c.MANAVYSENO); break;
    case 65: f.Byte(prompt, pr, pc, fr, fc, "9", c.AZ); break;
    case 114: ui::AddLongIntField(s, prompt, pr, pc, "######", fr, fc, 0, 0, 999999, gPeriodFrom); break;
    case 115: ui::AddLongIntField(s, prompt, pr, pc, "######", fr, fc, 0, 0, 999999, gPeriodTo); break;
    case 116: f.Byte(prompt, pr, pc, fr, fc, "9", c.R); break;
    case 117: f.Text(117, prompt, pr, pc, fr, fc, 2, ""); break;
    case 118: f.Text(118, prompt, pr, pc, fr, fc, 6, ""); break;
    default:
      // The month tags map straight onto the arrays: 66 is element 0 of MAUOOPR and 89 element 23,
      // 90 is element 0 of MADOOPR and 113 element 23.
      if (tag >= 66 && tag <= 89) f.Real(prompt, pr, pc, fr, fc, amount12, c.MAUOOPR[tag - 66]);
      else if (tag >= 90 && tag <= 113) f.Real(prompt, pr, pc, fr, fc, amount12, c.MADOOPR[tag - 90]);
      break;
  }
  // A tag without a field leaves s.last pointing at the field added before, or at none. Returning
  // here keeps that earlier field's tag from being overwritten.
  if (s.fieldCount == before) return false;
  // Hints, protection, the buttons and the required-field check all recognise the field by this
  // tag, not by its number, which depends on the layout in use.
  s.last->tag = uint16_t(tag);
  return true;
}

// The names of the tags in a user screen form.
constexpr std::string_view kFormNames[kFormTags] = {
    "T",         "INVCIS",   "SKP",       "SKPNAZEV",   "CZCC",       "OS",        "OSNAZEV",  "NAZEV",     "DNAKUP",
    "DZARAZ",    "UPORCENA", "DPORCENA",  "PZO",        "NAB",        "DZVYSEN",   "KCZVYSEN", "UCELKCENA", "DCELKCENA",
    "DVYRAZEN",  "VYR",      "VYSTCENA",  "TUO",        "TUONAZEV",   "UP",        "UZ",       "HAR",       "RUO",
    "UOKPR",     "UOOPR",    "UZUSTCENA", "TDO",        "TDONAZEV",   "PM",        "DP",       "DZ",        "RDO",
    "DOKPR",     "DOOPR",    "DZUSTCENA", "STRE",       "VYK",        "STROJ",     "OJ2",      "ZAKAZ",     "POZEM",
    "UMIS",      "ODPM",     "VYROBCE",   "ROKV",       "VYRCISLO",   "DPORIZ",    "DODPIS",   "DUCTOV",    "POZNAMKA",
    "POCETD",    "UCETST",   "UCETKST",   "UCETOP",     "UCETKOP",    "EVPOZ",     "EVSIL",    "PRVYU",     "DPRVZ",
    "DPOSZ",     "NAVYSO",   "AZ",        "UOO01",      "UOO02",      "UOO03",     "UOO04",    "UOO05",     "UOO06",
    "UOO07",     "UOO08",    "UOO09",     "UOO10",      "UOO11",      "UOO12",     "UOO13",    "UOO14",     "UOO15",
    "UOO16",     "UOO17",    "UOO18",     "UOO19",      "UOO20",      "UOO21",     "UOO22",    "UOO23",     "UOO24",
    "DOO01",     "DOO02",    "DOO03",     "DOO04",      "DOO05",      "DOO06",     "DOO07",    "DOO08",     "DOO09",
    "DOO10",     "DOO11",    "DOO12",     "DOO13",      "DOO14",      "DOO15",     "DOO16",    "DOO17",     "DOO18",
    "DOO19",     "DOO20",    "DOO21",     "DOO22",      "DOO23",      "DOO24",     "OBDOD",    "OBDDO",     "R",
    "PDP",       "PDOKL",    "PDODPIS",   "PUODPIS",    "UMISNAZEV",  "ODPMNAZEV", "VYRNAZEV", "NABNAZEV",  "DVNAZEV",
    "STRENAZEV", "OJ2NAZEV", "VYKNAZEV",  "STROJNAZEV", "ZAKAZNAZEV", "POZEMNAZEV"};

// The user screen form chosen for the card (empty: the built-in layout),
// kept for the program's run, and the sets the last load gave.
struct TCardFormState {
  std::string name;
  // True while the last load of a user form succeeded; the two sets below count only then.
  bool loaded = false;
  ui::TVariableSet readOnly, required;
};
TCardFormState& CardForm() {
  static TCardFormState state;
  return state;
}

ui::TUserFormProcs CardFormProcs() {
  ui::TUserFormProcs procs;
  procs.fillVariables = [](common::TStringHashTable& t) {
    // The position of a name in kFormNames is its tag, so a new name must stand at the index that
    // AddCardField and Hint use for it.
    for (int tag = 0; tag < kFormTags; ++tag) common::HashTableAdd(t, kFormNames[tag], uint32_t(tag));
  };
  procs.addField = [](ui::TEntryScreen& s, int& row, int& column, int tag) {
    // The form supplies its own captions, hence the empty prompt. Names of tags 119 to 131 are
    // accepted but place no field.
    AddCardField(s, tag, "", TPlace{row, column, row, column});
  };
  procs.fillLabels = [](common::TStringHashTable& t) { common::HashTableAdd(t, "TEXTOBD", 1); };
  procs.labelText = [](std::string& text, int label) { text = label == 1 ? std::string("Měsíc"_kam) : std::string(); };
  return procs;
}

bool LoadCardForm(ui::TEntryScreen& s) {
  TCardFormState& form = CardForm();
  // The previous state is cleared first, so a form that fails to load leaves no read-only or
  // required tags behind for the built-in layout.
  form.loaded = false;
  form.readOnly.reset();
  form.required.reset();
  if (form.name.empty()) return false;
  ui::TVariableSet readOnly, required, forbidden, used;
  uint16_t formNumber = 0;
  if (!ui::LoadUserEntryForm(0, form.name, false, 0, shell::GetFormsFolder(), formNumber, s, readOnly, required,
                             forbidden, used, CardFormProcs()))
    return false;
  form.loaded = true;
  // The sets are kept only after a successful load. The other two, forbidden and used, are dropped
  // here.
  form.readOnly = readOnly;
  form.required = required;
  return true;
}

// Adding the tags in ascending order makes that the fields' order on the screen. The section lines
// are hung on afterDraw here alone, so a user form is shown without them.
void BuildBuiltInLayout(ui::TEntryScreen& s) {
  for (int tag = 0; tag < kLayoutTags; ++tag) {
    const std::string prompt = tag >= 39 && tag <= 44 ? DimensionPrompt(tag) : std::string(kLayout[tag].prompt);
    AddCardField(s, tag, prompt, kLayout[tag].at);
  }
  s.afterDraw = DrawSections;
}

ui::TEntryField* FieldOfTag(ui::TEntryScreen& s, int tag) {
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    if (f->tag == tag) return f;
  // A user form need not place every tag, so callers must expect a null answer.
  return nullptr;
}

// On saving: the first required field of the user form (in tag order) that
// is on the screen and shows nothing but blanks, zeros, points or percent
// signs stops the save and takes the cursor.
bool CardRequiredFieldsFilled(ui::TEntryScreen& s) {
  const TCardFormState& form = CardForm();
  // Only a user form can name required fields; with the built-in layout the check passes at once.
  if (!form.loaded) return true;
  for (int tag = 0; tag < kFormTags; ++tag) {
    if (!form.required.test(size_t(tag))) continue;
    ui::TEntryField* f = FieldOfTag(s, tag);
    if (f == nullptr || !common::IsZeroPercentText(f->text)) continue;
    WarningHook(BoxedLineHook("Povinné vyplnění pole"_kam) + Hint(tag).substr(0, 50));
    // Three changes belong together: the current field and its number move the cursor, and
    // clearing the last command takes back the save that led here.
    s.current = f;
    s.currentNumber = f->number;
    ui::LastEntryCommand() = 0;
    return false;
  }
  return true;
}

void BuildCardScreen(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Položka majetku "_kam, colours, 1);
  // With no form chosen, or one that cannot be loaded, the card is shown in the built-in layout.
  if (!LoadCardForm(*s)) BuildBuiltInLayout(*s);
  s->preEdit = [](ui::TEntryScreen& e) {
    // The texts go into the card first because RefreshDerived reads the card, not gText. In the
    // other order a code just typed would still show the name of the former one.
    StoreCardTexts(Card());
    RefreshDerived(Card());
    if (e.current != nullptr) codelists::ShowListFieldHint(e, Hint(e.current->tag));
  };
  s->postEdit = [](ui::TEntryScreen& e) {
    const int tag = e.current != nullptr ? e.current->tag : -1;
    // Read once, before a button opens a window of its own, so the tests below go by the command
    // that ended this field.
    const uint8_t cmd = ui::LastEntryCommand();
    TAssetCard& c = Card();
    // Command 35 on one of the button tags 53, 59 and 60 starts the button's function; on other
    // tags it has no special effect here.
    if (cmd == 35 && tag == 53) {
      ui::TNotesState& notes = ui::NotesState();
      if (notes.file != nullptr) ui::EditRecordNote(notes.file, c.MAINVCIS.view());
    } else if (cmd == 35 && tag == 59) {
      EditLandParcel(c.MAINVCIS.view());
    } else if (cmd == 35 && tag == 60) {
      // The button "Evidence silniční daně": the program keeps no road-tax
      // register; the button answers with its fixed report box.
      ReportHook("Modul ve vývoji"_kam);
    }
    // Leaving without saving ends here, before the texts are written into the card and normalized.
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
    // The order matters: the texts go into the card, the card is normalized, and the result is
    // loaded back so the screen shows what is held. Protection comes last since it depends on
    // values just entered; choosing accounting method 3, for instance, opens the plan field.
    StoreCardTexts(c);
    NormalizeAssetCard(c);
    LoadCardTexts(c);
    SetAssetCardProtection(e, c);
    if (cmd != 23 && cmd != 24) ui::DrawEntryScreen(e);
    // The answer is not needed, because the check itself clears the command when a required field
    // is empty.
    if (cmd == 38 || cmd == 48) CardRequiredFieldsFilled(e);
  };
  table->Form = s;
  LoadCardTexts(Card());
  SetAssetCardProtection(*s, Card());
  ui::DrawEntryScreen(*s);
}

void OpenCardForm(recfile::TRecordFile* table, bool pane) {
  if (table->Form != nullptr) return;
  const int last = platform::ScreenRows();
  // The pane starts at row 13, right below a list that ends at row 12 as in AssetStateCommand, and
  // stops two rows above the bottom of the screen. As a dialog the form takes rows 2 to 23
  // whatever the screen's height.
  if (pane) BuildCardScreen(table, 13, last - 2, ui::ColorSets().FormColors);
  else BuildCardScreen(table, 2, 23, ui::ColorSets().DialogColors);
}

// ---- The browser --------------------------------------------------------------------

}  // namespace

namespace card_form {

// The module's part of the hint line while Ctrl is held: Ctrl+F7 and what it does.
std::string CtrlF7Hint(std::string_view text) {
  // The literal is split after the control character because F and 7 are hexadecimal digits:
  // written together they would be read as part of the escape.
  return "\x01"
         "F7\x01\x02" +
         std::string(text) + "\x02";
}

}  // namespace card_form

namespace {

struct TBrowserState {
  // The count and the sum of the marked cards are kept in step by AfterMark and cleared together
  // when the marks are.
  int32_t marked = 0;
  double sum = 0;
  std::string search1, search2;
  int32_t searchDate = 0;
  TReal48 searchPrice;
};
TBrowserState gBrowser;

void AfterMark(bool marked) {
  const int sign = marked ? 1 : -1;
  gBrowser.marked += sign;
  // The amount comes from the shared buffer, so Card() must hold the card whose mark has just
  // changed.
  gBrowser.sum += sign * double(Card().MACELKUCEN);
  // When the last mark goes the sum is set to exactly 0. Adding and subtracting amounts in
  // floating point can leave a remainder: 0.1 + 0.2 - 0.1 - 0.2 does not give zero.
  if (gBrowser.marked <= 0) gBrowser.marked = 0, gBrowser.sum = marked ? gBrowser.sum : 0.0;
  recfile::TRecordFile* file = S().File;
  // The frame is redrawn only while a browse window is open.
  if (file != nullptr && file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, AssetSelectionText(gBrowser.marked, gBrowser.sum), gBrowser.marked > 0);
}

bool CanDeleteCard(const uint8_t* record) {
  // The rule itself is in AssetCardDeletionRefusal: an empty text permits the deletion, anything
  // else is the reason shown to the user.
  const std::string refusal = AssetCardDeletionRefusal(CardAt(record));
  if (refusal.empty()) return true;
  WarningHook(BoxedLineHook("Zrušení zakázáno !"_kam) + refusal);
  return false;
}

bool ZeroCard(recfile::TRecordFile* table, uint8_t* record) {
  TAssetCard& c = *reinterpret_cast<TAssetCard*>(record);
  // The image before the change is kept, since UpdateRecord is given the old and the new record.
  // The record number is taken from the table, so CurrentRecord must stand on this card when the
  // function is called.
  const TAssetCard old = c;
  // A card with nothing to clear counts as done and is not written.
  if (!ZeroMonthDepreciation(c, CurrentPeriodMonth())) return true;
  return recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&old), record, table->CurrentRecord);
}

void ZeroMarkedCards(recfile::TRecordFile* table) {
  // A local card is used so that going through the records does not disturb the one shown in the
  // form.
  TAssetCard c{};
  // Marked cards take precedence; without marks the function works on the card under the cursor,
  // provided the table has a current record that can be read.
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Nulování odpisů "_kam, table, Bytes(c),
                                   ZeroCard);
  } else if (table->CurrentRecord > 0 && recfile::ReadRecordAt(table, Bytes(c), table->CurrentRecord)) {
    ZeroCard(table, Bytes(c));
  }
}

}  // namespace

namespace card_form {

void SortMenu(recfile::TRecordFile* table) {
  std::vector<std::string> items;
  // The items are added in key order, so the position chosen in the menu is itself the number of
  // the key.
  for (int k = 1; k <= 10; ++k) items.push_back(AssetCardKeyCaption(k, codelists::GetDimensionCaption(3)));
  const int chosen = codelists::ChooseFromMenu(25, 5, " Třídění "_kam, items, table->CurrentKey);
  if (chosen <= 0) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text is rebuilt from the current card under the new order, so that the list can
  // continue from the same card.
  BuildAssetCardKey(table->CurrentKeyText, Bytes(Card()), chosen);
}

void SearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table) {
  // The previous search is wiped, including the fields the current order does not ask for, because
  // SearchKey reads from the same variables.
  gBrowser.search1.clear();
  gBrowser.search2.clear();
  gBrowser.searchDate = 0;
  gBrowser.searchPrice = 0.0;
  auto field = [&screen](int row, std::string_view prompt, std::string_view picture, int width, std::string& v) {
    // The field starts right after its prompt: " Název : " has 9 characters and starts at column
    // 2, so the input begins at column 11.
    ui::AddStringField(screen, prompt, row, 2, picture, row, int(2 + prompt.size()), width, 0, nullptr, v);
  };
  const std::string inv(" Inv.číslo : "_kam);
  // The key in use decides what is asked for; keys 5, 6 and 7 are composed and need two values.
  // The cases must match those of SearchKey, which puts the same variables into the card.
  switch (table->CurrentKey) {
    case 2: field(2, " Název : "_kam, std::string(35, 'X'), 35, gBrowser.search1); break;
    case 3: field(2, " SKP : ", "99-99-99", 8, gBrowser.search1); break;
    case 4: field(2, " OS  : ", "99", 2, gBrowser.search1); break;
    case 5:
      field(2, " Umístění : "_kam, "999999", 6, gBrowser.search1);
      field(3, inv, "99999999", 8, gBrowser.search2);
      break;
    case 6:
    case 7: {
      const std::string p =
          " " + Fit(codelists::GetDimensionCaption(1), 3) + "/" + Fit(codelists::GetDimensionCaption(3), 6) + " : ";
      field(2, p, "99999", 5, gBrowser.search1);
      if (table->CurrentKey == 6) field(3, " SKP : ", "99-99-99", 8, gBrowser.search2);
      else field(3, inv, "99999999", 8, gBrowser.search2);
      break;
    }
    case 8:
      ui::AddDateField(screen, " Datum pořízení : "_kam, 2, 2, common::LongDatePicture(), 2, 20, 0, 0, 0x7FFFFFFF,
                       gBrowser.searchDate);
      break;
    case 9:
      ui::AddRealField(screen, " Účetní cena : "_kam, 2, 2, AmountPicture(13), 2, 17, 0, -1e12, 1e12, 2,
                       gBrowser.searchPrice);
      break;
    case 10: field(2, " Účet : "_kam, "XXXXXX", 6, gBrowser.search1); break;
    default: field(2, inv, "99999999", 8, gBrowser.search1); break;
  }
}

// Turns the typed picture into the six digits of the code by dropping the two separators.
// "12-34-5" is padded to eight characters, split into 12, 34 and "5 ", and becomes 123450. Padding
// first guarantees that the pieces exist; an empty search gives 000000.
std::string SkpDigits(std::string_view text) {
  std::string t = Fit(text, 8);
  std::string d = t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
  for (char& ch : d)
    if (ch == ' ') ch = '0';
  return d;
}

void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  // The key is built from an otherwise zeroed card, so only the fields searched for take part.
  // Using BuildAssetCardKey, as SortMenu does, keeps the search key in the same form as the
  // list's.
  TAssetCard c{};
  const int order = table->CurrentKey;
  auto inventory = [](const std::string& t) { return common::RightAlignNumber(t, 8); };
  switch (order) {
    case 2: c.MANAZEV = Fit(gBrowser.search1, 25); break;
    case 3: c.MASKP = SkpDigits(gBrowser.search1); break;
    case 4: c.MAOS = codelists::Cut(gBrowser.search1, 2); break;
    case 5:
      // Codes made of digits are right-aligned as in the card; left as typed, a short number would
      // be compared from the wrong position.
      c.MAUMISTENI = common::RightAlignNumber(gBrowser.search1, 6);
      c.MAINVCIS = inventory(gBrowser.search2);
      break;
    case 6:
      c.MASTREDISK = common::RightAlignNumber(gBrowser.search1, 5);
      c.MASKP = SkpDigits(gBrowser.search2);
      break;
    case 7:
      c.MASTREDISK = common::RightAlignNumber(gBrowser.search1, 5);
      c.MAINVCIS = inventory(gBrowser.search2);
      break;
    case 8: c.MADNAKUPU = gBrowser.searchDate; break;
    case 9: c.MACELKUCEN = gBrowser.searchPrice; break;
    case 10: c.MAUCETST = codelists::Cut(gBrowser.search1, 6); break;
    default: c.MAINVCIS = inventory(gBrowser.search1); break;
  }
  BuildAssetCardKey(key, Bytes(c), order);
}

}  // namespace card_form

namespace {

std::string BrowserHints(bool pick) {
  const std::string enter = std::string(1, char(17)) + std::string("─┘"_kam);
  // Choosing a card for another task offers no deletion or menu in the hints. During a mass
  // selection Esc is described as ending the selection rather than as an escape.
  const bool mass = ui::LastEntryCommand() == 42 || AssetMovements().MassSelection;
  if (pick || mass)
    return AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F4", "-Prohlížení"_kam) + AssetKeyHint("F7", "-Třídení"_kam) +
           AssetKeyHint("F9", "-Tisk") + AssetKeyHint(enter, "-Výběr"_kam) +
           AssetKeyHint("ESC", mass ? "-Konec výběru"_kam : "-Únik"_kam);
  return AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F4", "-Prohlížení"_kam) + AssetKeyHint("F7", "-Třídení"_kam) +
         AssetKeyHint("F8", "-Zruš"_kam) + AssetKeyHint("F9", "-Tisk") + AssetKeyHint("F10", "-Menu") +
         AssetKeyHint("ESC", "-Únik"_kam);
}

}  // namespace

namespace card_form {

void EmptyStateNotice() {
  ReportHook(BoxedLineHook("Stav majetku"_kam) +
             std::string("Zařazení nové karty majetku se provádí v akci \x01\"Pohyb majetku\"\x01."_kam));
}

}  // namespace card_form

namespace {

// Commands dealt with here are set to 0 and answered with false; the others keep their number and
// are answered with true. Case 0 differs, as it may replace the command with 4 after the notice.
bool BrowserCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 0:
      // The browse found no card to show. A menu left with Esc gives 0 too:
      // the list stays then.
      if (table->BrowseResult != 1 && recfile::UsedRecordCount(table) > 0) return true;
      EmptyStateNotice();
      table->BrowseCommand = 4;
      return true;
    // These commands have no function in this list and are simply discarded.
    case 35:
    case 37:
    case 38:
    case 46:
    case 51: table->BrowseCommand = 0; return false;
    case 47:
      ZeroMarkedCards(table);
      table->BrowseCommand = 0;
      return false;
    case 50:
      // The import is done on the open table; the state is reopened only after the browse, in
      // FinishStateBrowserImport.
      ImportCardsFromStateBrowser();
      table->BrowseCommand = 0;
      return false;
    case 52:
      recfile::RebuildOpenTable(table);
      table->BrowseCommand = 0;
      return false;
    case 54:
      ChooseAssetCardForm(table);
      table->BrowseCommand = 0;
      return false;
    default: return true;
  }
}

}  // namespace

// Decides by tag first and by the card afterwards, so the order of the tests matters. Computed
// names, residual prices and the program's own dates are locked for every card, while the buttons
// and the two yearly sums are let through before the test of MAZRUSEN and so stay reachable on a
// card where it is set.
bool AssetCardFieldProtected(int tag, const TAssetCard& c) {
  switch (tag) {
    case 3:
    case 6:
    case 22:
    case 29:
    case 31:
    case 38:
    case 50:
    case 51:
    case 52:
    case 54: return true;
    case 53:
    case 59:
    case 60:
    case 28:
    case 37: return false;
    default: break;
  }
  // The extra slots 61 to 65 and the tags from 114 upwards can be placed on a user form, but just
  // for viewing.
  if ((tag >= 61 && tag <= 65) || tag >= 114) return true;
  // The months 13 .. 24 of the depreciation are kept at zero.
  if ((tag >= 78 && tag <= 89) || (tag >= 102 && tag <= 113)) return true;
  // From here on a card with MAZRUSEN set is locked completely, whatever its methods.
  if (c.MAZRUSEN != 0) return true;
  // A plan has a meaning only with the accounting method by plan, and the number of months below
  // only with the special tax method, so each field opens with its own method.
  if (tag == 25) return c.MATYPUCTO != amByPlan;
  if (tag == 32) return c.MATYPDANO != tmSpecial;
  // A dimension that is not in use cannot be filled in, although its field keeps its place in the
  // layout.
  if (tag >= 39 && tag <= 44) return !codelists::IsDimensionUsed(kDimensionLevels[tag - 39]);
  return false;
}

void SetAssetCardProtection(ui::TEntryScreen& screen, const TAssetCard& card) {
  // A user form's read-only fields stay so, whatever the card.
  const TCardFormState& form = CardForm();
  // The state is set for each field in both directions, so a field locked for the previous card
  // opens again when the next one allows it.
  for (ui::TEntryField* f = screen.first; f != nullptr; f = f->next) {
    const bool formReadOnly = form.loaded && form.readOnly.test(f->tag);
    ui::SetFieldProtection(screen, f->number, formReadOnly || AssetCardFieldProtected(f->tag, card));
  }
}

// Returned by reference, so a caller can also set the form. A new name takes effect when the card
// screen is next built.
std::string& AssetCardFormName() { return CardForm().name; }

bool AssetCardFormLoaded() { return CardForm().loaded; }

void ChooseAssetCardForm(recfile::TRecordFile* table) {
  std::string dir = shell::GetFormsFolder();
  // Both separators are accepted at the end of the folder; a backslash is added only when neither
  // is there.
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::string chosen = CardForm().name;
  // Leaving the choice without a form clears the name, and that is the way back to the built-in
  // layout.
  if (!ui::PickFormHook(dir + "SCR_KMAJ.F??", chosen)) chosen.clear();
  CardForm().name = std::string(common::TrimText(chosen));
  // Without a table just the name is kept. Otherwise the old form is removed and built anew at
  // once, because OpenCardForm leaves an existing form as it is.
  if (table == nullptr) return;
  ui::CloseRecordFormWindow(table);
  ui::DisposeRecordForm(table);
  OpenCardForm(table, true);
}

void UseAssetStateSelection(codelists::TListBrowse& b) {
  // The marks are counted from zero for each browse. The browse then points at this object, which
  // is why it is a file-level variable and not a local one.
  gBrowser = TBrowserState{};
  S().File->AfterMark = AfterMark;
  S().File->Refresh = [] { gBrowser.marked = 0, gBrowser.sum = 0.0; };  // the marks cleared
  b.markCount = &gBrowser.marked;
  b.frameText = [](int32_t count) { return AssetSelectionText(count, gBrowser.sum); };
}

void UseAssetStateTextFilter(recfile::TRecordFile* file) {
  // The search text is read at each test, not when the filter is installed, so a text entered
  // later in the browse is used without setting the test again.
  file->MarkTest = [](const uint8_t* record) {
    return AssetCardMatchesText(CardAt(record), ui::BrowseRowsState().TextFilterSearch);
  };
}

bool BrowseAssetState(int bottomRow, bool pickMode) {
  recfile::TRecordFile* file = S().File;
  if (file == nullptr) return false;
  file->PrepareForm = LoadForm;
  file->CanDeleteRecord = CanDeleteCard;
  UseAssetStateTextFilter(file);
  file->ListPageHeader = [] {
    codelists::PrintListHeader("Výpis stavu majetku"_kam, 125, AssetStateHeader(S().File->CurrentKey));
  };
  file->ListPrintRecord = [](recfile::TRecordFile* table, const uint8_t* record) {
    common::WriteReportLine(AssetStateLine(CardAt(record), table->CurrentKey));
    return true;
  };
  // With the report generator in the program F9 runs it over the cards.
  if (!AssetStateReportHook.IsDefault()) file->PrintCommand = [] { AssetStateReportHook(); };
  // In an earlier period than the asset data's, the cards acquired later hide.
  const bool periodFilter = common::PeriodNumber(shell::Naming().UcetniObdobi) != PeekAssetPeriodNumber() &&
                            recfile::UsedRecordCount(file) > 0;
  if (periodFilter) {
    // Stops the browse from starting with its standard filter in place of the one set on the next
    // line. Both are put back to standard after the browse.
    ui::BrowseLoopState.BrowseStartStandard = false;
    ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t number, const std::string&) {
      TAssetCard c{};
      // A record that cannot be read is treated as not belonging to the list.
      if (!recfile::ReadRecordAt(S().File, Bytes(c), number)) return false;
      // A card stays visible when its first period is the current one or earlier.
      return int32_t(c.MAOBDOBIOD) <= CurrentPeriodNumber();
    });
  }
  // The hooks of a list the browser runs from (the movement documents' pick
  // of a card) come back afterwards.
  THookScope<bool(recfile::TRecordFile*)> filterHook(ui::BrowseFilterHook, [](recfile::TRecordFile*) { return false; });
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, BrowserCommand);
  // Held Ctrl shows the key of the card form's choice.
  THookScope<std::string()> ctrlHints(shell::ScreenCtrlHintsHook, [] { return CtrlF7Hint("-Změna pohledu"_kam); });
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(
      ui::BrowseHintHook, [](recfile::TRecordFile*, bool pick) { ui::ShowKeyHints(BrowserHints(pick)); });
  codelists::TListBrowse b;
  b.form = OpenCardForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = uint8_t(std::max(bottomRow, 4));
  b.rowText = [](const uint8_t* r, int order) { return AssetStateLine(CardAt(r), order); };
  b.heading = AssetStateHeader;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(S().File, Bytes(Card()), number, [](ui::TEntryScreen& s) {
      // The copy is taken as soon as the card is read, before any edit, and is handed to
      // BrowseCodeList as the saved image. Texts and protection follow, as both depend on the new
      // card.
      S().Old = Card();
      LoadCardTexts(Card());
      SetAssetCardProtection(s, Card());
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { SearchFields(screen, table); };
  b.searchKey = SearchKey;
  b.newRecord = [] { ClearAssetCard(Card(), true); };
  b.sort = SortMenu;
  // Sets the mark count and the frame text in b, so it has to run before the browse starts.
  UseAssetStateSelection(b);
  const bool left = codelists::BrowseCodeList(file, pickMode, b, Bytes(S().Old), Bytes(Card()));
  // Outside pick mode this may close and reopen the state after an import, so the local file
  // pointer must not be used below this line.
  FinishStateBrowserImport(pickMode);
  ui::BrowseLoopState.BrowseStartStandard = true;
  ui::UseStandardBrowseFilter();
  // BrowseCodeList answers false when a record was chosen, so the result is turned round: true
  // here means that a card was picked.
  return !left;
}

void AssetStateCommand() {
  // The lists the card's names and checks read: the dimensions, workers and
  // suppliers, the classification, the depreciation groups and plans and the
  // card's other code lists, with the annual archive and the movements.
  common::OpenSharedCodeLists();
  // The shared lists are the only thing opened so far, so they are all that has to be closed when
  // the state is not available.
  if (!OpenAssetState(1, false, 0)) {
    common::CloseSharedCodeLists();
    return;
  }
  partners::OpenWorkerFile();
  using Id = TAssetListId;
  // One array serves both opening and closing, so a list added here is closed as well.
  const Id lists[] = {Id::Classification, Id::TaxGroups, Id::Plans, Id::Locations, Id::Acquisition, Id::Disposal};
  for (Id id : lists) OpenAssetList(id);
  partners::OpenSupplierFile();
  OpenAnnualDepreciation();
  OpenAssetMovements();
  // An empty state has no card to show, so the user just gets the notice; the opened tables are
  // still closed below. The list's bottom row 12 leaves the rows from 13 down to the card form.
  if (recfile::UsedRecordCount(S().File) == 0) EmptyStateNotice();
  else BrowseAssetState(12, false);
  CloseAssetMovements();
  CloseAnnualDepreciation();
  partners::CloseSupplierFile();
  for (Id id : lists) CloseAssetList(id);
  partners::CloseWorkerFile();
  // The state is closed after the tables opened on top of it, and the shared code lists, opened
  // first, go last.
  CloseAssetState();
  common::CloseSharedCodeLists();
}

}  // namespace orb::assets
