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
#include "codelists/screens/stock_list_screens.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "platform/console.h"
#include "recfile/header_check.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"

namespace orb::assets {

// The button "Evidence silniční daně" of the card and of the movement
// document: the road-tax register is not a part of the program yet; the
// button says so.
const TStandInNote kRoadTaxPending{TStandIn{"AssetRoadTaxRegister", "assets"}};

namespace {

TAssetStateFiles& S() { return AssetState(); }
TAssetCard& Card() { return S().Current; }
uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
const TAssetCard& CardAt(const uint8_t* r) { return *reinterpret_cast<const TAssetCard*>(r); }

std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

int32_t CurrentPeriodNumber() { return AssetPeriodNumber(shell::Naming().UcetniObdobi); }

bool ImmediateChecks() { return shell::InstallationRecord().UserLevel < 2; }

// ---- The card entry screen --------------------------------------------------------

// The texts of the screen's text fields by tag; the numbers and amounts are
// edited in the card buffer itself.
std::string gText[61];
// The computed values of tags 28, 29, 37 and 38.
TReal48 gYearAccounting, gResidualAccounting, gYearTax, gResidualTax;
// The dates (by tag), the month count and the document count: the card's
// packed fields are edited through aligned copies.
int32_t gDate[61];
int16_t gMonths = 0;
int32_t gDocuments = 0;
struct TDateTag {
  int tag;
  int32_t TAssetCard::*field;
};
constexpr TDateTag kDateTags[] = {{8, &TAssetCard::MADNAKUPU},  {9, &TAssetCard::MADZARAZEN},
                                  {14, &TAssetCard::MADZVYSENI}, {18, &TAssetCard::MADVYRAZEN},
                                  {50, &TAssetCard::MADPORIZEN}, {51, &TAssetCard::MADODPISU},
                                  {52, &TAssetCard::MADUCTOVAN}};

struct TTextTag {
  int tag;
  size_t width;
  std::function<std::string(const TAssetCard&)> get;
  std::function<void(TAssetCard&, const std::string&)> set;
};
#define ORB_CARD_TEXT(tag, field, width)                                        \
  TTextTag {                                                                    \
    tag, width, [](const TAssetCard& c) { return c.field.str(); },              \
        [](TAssetCard& c, const std::string& t) { c.field = codelists::Cut(t, width); } \
  }
const std::vector<TTextTag>& TextTags() {
  static const std::vector<TTextTag> tags = {
      ORB_CARD_TEXT(1, MAINVCIS, 8),    TTextTag{2, 6, [](const TAssetCard& c) { return c.MASKP.str(); },
               [](TAssetCard& c, const std::string& t) { c.MASKP = codelists::Cut(SkpFromPictureText(t), 6); }},       ORB_CARD_TEXT(4, MACZCC, 6),
      ORB_CARD_TEXT(5, MAOS, 2),        ORB_CARD_TEXT(7, MANAZEV, 35),    ORB_CARD_TEXT(12, MAREOD, 2),
      ORB_CARD_TEXT(13, MANABYTI, 2),   ORB_CARD_TEXT(19, MADUVODVYR, 2), ORB_CARD_TEXT(25, MAHARMON, 3),
      ORB_CARD_TEXT(39, MASTREDISK, 5), ORB_CARD_TEXT(40, MAVYKON, 4),    ORB_CARD_TEXT(41, MASTROJ, 4),
      ORB_CARD_TEXT(42, MAOJ2, 6),      ORB_CARD_TEXT(43, MAZAKAZ, 4),    ORB_CARD_TEXT(44, MAPOZEM, 5),
      ORB_CARD_TEXT(45, MAUMISTENI, 6), ORB_CARD_TEXT(46, MAODPMISTO, 6), ORB_CARD_TEXT(47, MAVYROBCE, 6),
      ORB_CARD_TEXT(48, MAROKVYR, 4),   ORB_CARD_TEXT(49, MAVYRCISLO, 14), ORB_CARD_TEXT(55, MAUCETST, 6),
      ORB_CARD_TEXT(56, MAUCETKST, 6),  ORB_CARD_TEXT(57, MAUCETOP, 6),   ORB_CARD_TEXT(58, MAUCETKOP, 6)};
  return tags;
}
#undef ORB_CARD_TEXT

// The names and computed values of the card.
void RefreshDerived(const TAssetCard& c) {
  const int month = CurrentPeriodMonth();
  gText[3] = Fit(ClassificationName(c.MASKP.view(), c.MACZCC.view(), c.MAOS.view(), 1), 26);
  gText[6] = Fit(TaxDepreciationGroupName(c.MAREOD.str() + c.MAOS.str()), 20);
  gText[22] = Fit(AccountingMethodName(c.MATYPUCTO), 25);
  gText[31] = Fit(TaxMethodName(c.MATYPDANO), 25);
  gYearAccounting = AssetMonthlySum(c, month, false, 'U');
  gYearTax = AssetMonthlySum(c, month, false, 'D');
  gResidualAccounting = AccountingResidualPrice(c, month);
  gResidualTax = TaxResidualPrice(c, month);
}

void LoadCardTexts(const TAssetCard& c) {
  for (const TTextTag& t : TextTags()) gText[t.tag] = t.get(c);
  for (const TDateTag& d : kDateTags) {
    int32_t v = 0;
    std::memcpy(&v, &(c.*d.field), sizeof v);
    gDate[d.tag] = v;
  }
  gMonths = c.MAPOCETODP;
  gDocuments = c.MAPOCETDOK;
  RefreshDerived(c);
}

void StoreCardTexts(TAssetCard& c) {
  for (const TTextTag& t : TextTags()) t.set(c, gText[t.tag]);
  for (const TDateTag& d : kDateTags) std::memcpy(&(c.*d.field), &gDate[d.tag], sizeof(int32_t));
  c.MAPOCETODP = gMonths;
}

void LoadForm(void*, uint8_t* record) { LoadCardTexts(CardAt(record)); }

constexpr std::string_view kHints[61] = {
    "Typ majetku"_kam, "Inventární číslo majetku"_kam, "Zařazení majetku do standardní klasifikace produktů (SKP)"_kam,
    "Název standardní klasifikace produktů (SKP)"_kam, "Zařazení stavebních děl podle číselníku CZ-CC"_kam,
    "Odpisová skupina vázaná na SKP [1..9]"_kam, "Název odpisové skupiny"_kam, "Název majetku [max 35 znaků]"_kam,
    "Datum pořízení, od tohoto datumu se počítají účetní odpisy"_kam,
    "Datum zařazení do používání, od tohoto datumu se počítají daňové odpisy"_kam,
    "Účetní pořizovací cena majetku bez daně"_kam, "Daňová pořizovací cena majetku bez daně"_kam,
    "Procento zvyseneho odpisu v prvnim roce u noveho majetku", "Způsob nabytí - nákup, restituce, ..., [1..99]"_kam,
    "Poslední datum technického zhodnocení, které navýšilo pořizovací cenu"_kam,
    "Celková částka evidovaného technického zhodnocení v aktuálním roce"_kam,
    "Celková účetní cena (účetní pořiz.cena + zhodnocení v roce)"_kam,
    "Celková daňová cena (daňová pořiz.cena + zhodnocení v roce)"_kam, "Datum vyřazení z používání"_kam,
    "Důvod vyřazení - prodej, likvidace, ..., [1..99]"_kam, "Prodejní cena nebo účetní zůstatková cena"_kam,
    "Typ úč.odpisu (0=bez odpisu, 1=lineární, 2=opis daňového, 3=plán, 4=dle daňového"_kam,
    "Název typu účetního odpisu"_kam, "Přerušení účetních odpisů (odpisy od poč.roku se odstornují)"_kam,
    "Zastavení účetních odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Číselník odpisového plánu (harmonogram odpisů)"_kam,
    "Roky účetních odpisů (tj. počet uskutečněných ročních odpisů)"_kam, "Účetní odpisy k počátku roku"_kam,
    "Účetní odpisy od počátku roku do aktuálního období"_kam, "Účetní zůstatková cena k aktuálnímu období"_kam,
    "Typ odpisu (0=bez odpisu,1=rovnoměrný,2=zrychlený,3=speciální,4=dle účetního)"_kam,
    "Název typu daňového odpisu"_kam, "Počet odpisů (měsíců), za které se majetek úplně odepíše"_kam,
    "Přerušení daňových odpisů (odpisy od poč.roku se odstornují)"_kam,
    "Zastavení daňových odpisů (odpisy zůstanou tak, jak se spočítaly)"_kam,
    "Roky daňových odpisů (tj. počet uskutečněných ročních odpisů)"_kam, "Daňové odpisy k počátku roku"_kam,
    "Daňové odpisy od počátku roku do aktuálního období"_kam, "Daňová zůstatková cena k aktuálnímu období"_kam,
    "", "", "", "", "", "",  // 39 .. 44: the dimensions' captions
    "Umístění majetku [1..999999]"_kam, "Odpovědný pracovník [1..99999]"_kam, "Výrobce nebo dodavatel"_kam,
    "Rok výroby majetku"_kam, "Výrobní číslo majetku [max 14 znaků]"_kam, "Datum posledního pořízení"_kam,
    "Datum posledního výpočtu odpisů"_kam, "Datum posledního zaúčtování"_kam,
    "Poznámka - k zobrazení poznámky stiskni MEZERNÍK"_kam, "Neznámá položka!"_kam, "Účet stavu"_kam,
    "Účet korekce stavu"_kam, "Účet oprávek"_kam, "Účet korekce oprávek"_kam,
    "Evidence pozemků - stiskni MEZERNÍK"_kam, "Evidence silniční daně - stiskni MEZERNÍK"_kam};

constexpr int kDimensionLevels[6] = {3, 4, 6, 8, 5, 7};  // tags 39 .. 44

std::string Hint(int tag) {
  if (tag >= 39 && tag <= 44) return std::string("Nákladový údaj "_kam) + codelists::GetDimensionCaption(kDimensionLevels[tag - 39]);
  return tag >= 0 && tag < 61 ? std::string(kHints[tag]) : std::string("Neznámá položka!"_kam);
}

// The section lines of the built-in layout: row, first and last column, title.
struct TSection {
  int row, from, to;
  std::string_view title;
};
constexpr TSection kSections[] = {
    {1, 3, 46, " Identifikace "_kam},   {1, 49, 76, " Pořízení "_kam},     {6, 3, 46, " Účetní odpis "_kam},
    {8, 49, 76, " Zhodnocení "_kam},     {11, 49, 76, " Celková cena "_kam}, {11, 3, 46, " Daňový odpis "_kam},
    {14, 49, 76, " Vyřazení "_kam},      {16, 3, 19, " Náklady "_kam},       {16, 22, 46, " Umístění "_kam},
    {18, 49, 76, " Poslední datum "_kam}, {22, 3, 46, " Účtování "_kam}};

void DrawSections(ui::TEntryScreen& s) {
  const bool virt = s.virtualState == 1;
  const int rows = s.windowBottom - s.windowTop + 1;
  for (const TSection& t : kSections) {
    if (!virt && t.row > rows) continue;
    std::string line;
    const int width = t.to - t.from + 1;
    const int before = std::max(0, (width - int(t.title.size())) / 2);
    for (int i = 0; i < before; ++i) line += "─"_kam;
    line += t.title;
    while (int(line.size()) < width) line += "─"_kam;
    platform::FastWrite(ui::EntryScreenColumn(s, t.from), ui::EntryScreenRow(s, t.row),
                        common::ScreenCodePage(line.substr(0, size_t(width))), s.promptColor);
  }
}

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

void BuildCardScreen(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, 80, bottom, " Položka majetku "_kam, colours, 1);
  TAssetCard& c = Card();
  const std::string date = common::LongDatePicture();
  const bool checks = ImmediateChecks();
  TAssetFormFields f{*s, gText, gDate, checks};
  const std::string amount13 = AmountPicture(13), amount12 = AmountPicture(12);
  f.Byte("Typ majetku   "_kam, 2, 3, 2, 17, "9", c.MATYPMAJET, ValidateAssetKind);                    // 0
  f.Digits(1, "Inventární číslo   "_kam, 2, 20, 2, 39, 8);                                         // 1
  f.Text(2, "S K P  ", 3, 3, 3, 10, 8, "99-99-99", ValidateSkpCode);                              // 2
  f.Text(3, "", 3, 20, 3, 20, 26, "");                                                             // 3
  f.Digits(4, "CZ-CC ", 4, 3, 4, 12, 6);                                                           // 4
  f.Text(5, "OS ", 4, 20, 4, 23, 2, "9X", ValidateTaxDepreciationGroup);                          // 5
  f.Text(6, "", 4, 26, 4, 26, 20, "");                                                             // 6
  f.Text(7, "Název     "_kam, 5, 3, 5, 12, 35, "");                                                // 7
  f.Date(8, "Datum pořízení    "_kam, 2, 49, 2, 67, date);  // 8
  f.Date(9, "Datum zařazení    "_kam, 3, 49, 3, 67, date);  // 9
  f.Real("Účetní cena     "_kam, 4, 49, 4, 64, amount13, c.MAUPORICEN);                                  // 10
  f.Real("Daňová cena     "_kam, 5, 49, 5, 64, amount13, c.MADPORICEN);                                  // 11
  f.Text(12, "Procento navýšení odpisu  "_kam, 6, 49, 6, 75, 2, "99");                             // 12
  f.Digits(13, "Způsob nabytí             "_kam, 7, 49, 7, 75, 2, ValidateAcquisitionMethod);    // 13
  f.Date(14, "Datum zvýšení     "_kam, 9, 49, 9, 67, date);  // 14
  f.Real("Zvýšení v roce  "_kam, 10, 49, 10, 65, amount12, c.MANAVYSENO);                                // 15
  f.Real("Účetní cena     "_kam, 12, 49, 12, 64, amount13, c.MACELKUCEN);                                // 16
  f.Real("Daňová cena     "_kam, 13, 49, 13, 64, amount13, c.MACELKDCEN);                                // 17
  f.Date(18, "Datum vyřazení    "_kam, 15, 49, 15, 67, date);  // 18
  f.Digits(19, "Důvod vyřazení            "_kam, 16, 49, 16, 75, 2, ValidateDisposalReason);      // 19
  f.Real("Cena vyřazení   "_kam, 17, 49, 17, 65, amount12, c.MAVYSTCENA);                                // 20
  f.Byte("Typ odpisu      ", 7, 3, 7, 19, "9", c.MATYPUCTO, ValidateAccountingMethod);            // 21
  f.Text(22, "", 7, 22, 7, 22, 25, "");                                                            // 22
  f.Byte("Přeruš/        /"_kam, 8, 3, 8, 17, "9", c.MAUCTOPRER);                                  // 23
  f.Byte("Zastav", 8, 10, 8, 19, "9", c.MAUCTOZAST);                                               // 24
  f.Digits(25, "Odpisový plán "_kam, 9, 3, 9, 17, 3, ValidateAccountingDepreciationPlan);         // 25
  f.Byte("Roky odpisu    ", 10, 3, 10, 18, "99", c.MAROKYUCTO);                                    // 26
  f.Real("K poč.roku   "_kam, 8, 22, 8, 34, amount13, c.MAUOKPR);                                        // 27
  f.Real("Od poč.roku  "_kam, 9, 22, 9, 35, amount12, gYearAccounting);                                  // 28
  f.Real("Zůstat.cena  "_kam, 10, 22, 10, 34, amount13, gResidualAccounting);                            // 29
  f.Byte("Typ odpisu      ", 12, 3, 12, 19, "9", c.MATYPDANO, ValidateTaxMethod);                 // 30
  f.Text(31, "", 12, 22, 12, 22, 25, "");                                                          // 31
  ui::AddIntegerField(*s, "Počet měsíců  "_kam, 13, 3, "####", 13, 16, 0, 0, 9999, gMonths);  // 32
  f.Byte("Přeruš/        /"_kam, 14, 3, 14, 17, "9", c.MADANOPRER);                                // 33
  f.Byte("Zastav", 14, 10, 14, 19, "9", c.MADANOZAST);                                             // 34
  f.Byte("Roky odpisu    ", 15, 3, 15, 18, "99", c.MAROKYDANO);                                    // 35
  f.Real("K poč.roku   "_kam, 13, 22, 13, 34, amount13, c.MADOKPR);                                      // 36
  f.Real("Od poč.roku  "_kam, 14, 22, 14, 35, amount12, gYearTax);                                       // 37
  f.Real("Zůstat.cena  "_kam, 15, 22, 15, 34, amount13, gResidualTax);                                   // 38
  f.Digits(39, DimensionPrompt(39), 17, 3, 18, 3, 5);                                              // 39
  f.Digits(40, DimensionPrompt(40), 17, 9, 18, 10, 4);                                             // 40
  f.Digits(41, DimensionPrompt(41), 17, 15, 18, 16, 4);                                            // 41
  f.Digits(42, DimensionPrompt(42), 19, 3, 19, 14, 6);                                             // 42
  f.Digits(43, DimensionPrompt(43), 20, 3, 20, 16, 4);                                             // 43
  f.Digits(44, DimensionPrompt(44), 21, 3, 21, 15, 5);                                             // 44
  f.Digits(45, "Umístění           "_kam, 17, 22, 17, 41, 6, ValidateAssetLocation);               // 45
  f.Digits(46, "Odp.pracovník       "_kam, 18, 22, 18, 41, 6);                                     // 46
  f.Digits(47, "Výrobce/Dodavatel   "_kam, 19, 22, 19, 41, 6);                                     // 47
  f.Digits(48, "Rok výroby            "_kam, 20, 22, 20, 43, 4);                                   // 48
  f.Text(49, "Výr.číslo    "_kam, 21, 22, 21, 33, 14, "");                                         // 49
  f.Date(50, "Pořízení            "_kam, 19, 49, 19, 67, date);  // 50
  f.Date(51, "Odpisu              ", 20, 49, 20, 67, date);  // 51
  f.Date(52, "Zaúčtování          "_kam, 21, 49, 21, 67, date);  // 52
  ui::AddActionField(*s, "Poznámka"_kam, 22, 49, "X", 22, 49, 8, 0);                             // 53
  ui::AddLongIntField(*s, "Doklady   ", 22, 64, "#####", 22, 72, 0, 0, 99999, gDocuments);     // 54
  f.Digits(55, "Stav       ", 23, 3, 23, 14, 6);                                                   // 55
  f.Digits(56, "Korekce stavu      ", 23, 22, 23, 41, 6);                                          // 56
  f.Digits(57, "Oprávky    "_kam, 24, 3, 24, 14, 6);                                               // 57
  f.Digits(58, "Korekce oprávek    "_kam, 24, 22, 24, 41, 6);                                      // 58
  ui::AddActionField(*s, "Evidence pozemků"_kam, 23, 49, "X", 23, 49, 16, 0);                    // 59
  ui::AddActionField(*s, "Evidence silniční daně"_kam, 24, 49, "X", 24, 49, 22, 0);              // 60
  s->afterDraw = DrawSections;
  s->preEdit = [](ui::TEntryScreen& e) {
    StoreCardTexts(Card());
    RefreshDerived(Card());
    if (e.current != nullptr) codelists::ShowListFieldHint(e, Hint(e.current->number));
  };
  s->postEdit = [](ui::TEntryScreen& e) {
    const int tag = e.current != nullptr ? e.current->number : -1;
    const uint8_t cmd = ui::LastEntryCommand();
    TAssetCard& c = Card();
    if (cmd == 35 && tag == 53) {
      ui::TNotesState& notes = ui::NotesState();
      if (notes.file != nullptr) ui::EditRecordNote(notes.file, c.MAINVCIS.view());
    } else if (cmd == 35 && tag == 59) {
      EditLandParcel(c.MAINVCIS.view());
    } else if (cmd == 35 && tag == 60) {
      ReportHook("Modul ve vývoji"_kam);
    }
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
    StoreCardTexts(c);
    NormalizeAssetCard(c);
    LoadCardTexts(c);
    SetAssetCardProtection(e, c);
    if (cmd != 23 && cmd != 24) ui::DrawEntryScreen(e);
  };
  table->Form = s;
  LoadCardTexts(Card());
  SetAssetCardProtection(*s, Card());
  ui::DrawEntryScreen(*s);
}

void OpenCardForm(recfile::TRecordFile* table, bool pane) {
  if (table->Form != nullptr) return;
  const int last = platform::ScreenRows();
  if (pane) BuildCardScreen(table, 13, last - 2, ui::ColorSets().FormColors);
  else BuildCardScreen(table, 2, 23, ui::ColorSets().DialogColors);
}

// ---- The browser --------------------------------------------------------------------

struct TBrowserState {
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
  gBrowser.sum += sign * double(Card().MACELKUCEN);
  if (gBrowser.marked <= 0) gBrowser.marked = 0, gBrowser.sum = marked ? gBrowser.sum : 0.0;
  recfile::TRecordFile* file = S().File;
  if (file != nullptr && file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, AssetSelectionText(gBrowser.marked, gBrowser.sum), gBrowser.marked > 0);
}

bool CanDeleteCard(const uint8_t* record) {
  const std::string refusal = AssetCardDeletionRefusal(CardAt(record));
  if (refusal.empty()) return true;
  WarningHook(BoxedLineHook("Zrušení zakázáno !"_kam) + refusal);
  return false;
}

bool ZeroCard(recfile::TRecordFile* table, uint8_t* record) {
  TAssetCard& c = *reinterpret_cast<TAssetCard*>(record);
  const TAssetCard old = c;
  if (!ZeroMonthDepreciation(c, CurrentPeriodMonth())) return true;
  return recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&old), record, table->CurrentRecord);
}

void ZeroMarkedCards(recfile::TRecordFile* table) {
  TAssetCard c{};
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Nulování odpisů "_kam, table, Bytes(c), ZeroCard);
  } else if (table->CurrentRecord > 0 && recfile::ReadRecordAt(table, Bytes(c), table->CurrentRecord)) {
    ZeroCard(table, Bytes(c));
  }
}

void SortMenu(recfile::TRecordFile* table) {
  std::vector<std::string> items;
  for (int k = 1; k <= 10; ++k) items.push_back(AssetCardKeyCaption(k, codelists::GetDimensionCaption(3)));
  const int chosen = codelists::ChooseFromMenu(25, 5, " Třídění "_kam, items, table->CurrentKey);
  if (chosen <= 0) return;
  table->CurrentKey = uint16_t(chosen);
  BuildAssetCardKey(table->CurrentKeyText, Bytes(Card()), chosen);
}

void SearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table) {
  gBrowser.search1.clear();
  gBrowser.search2.clear();
  gBrowser.searchDate = 0;
  gBrowser.searchPrice = 0.0;
  auto field = [&screen](int row, std::string_view prompt, std::string_view picture, int width, std::string& v) {
    ui::AddStringField(screen, prompt, row, 2, picture, row, int(2 + prompt.size()), width, 0, nullptr, v);
  };
  const std::string inv(" Inv.číslo : "_kam);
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
      const std::string p = " " + Fit(codelists::GetDimensionCaption(1), 3) + "/" + Fit(codelists::GetDimensionCaption(3), 6) + " : ";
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
      ui::AddRealField(screen, " Účetní cena : "_kam, 2, 2, AmountPicture(13), 2, 17, 0, -1e12, 1e12, 2, gBrowser.searchPrice);
      break;
    case 10: field(2, " Účet : "_kam, "XXXXXX", 6, gBrowser.search1); break;
    default: field(2, inv, "99999999", 8, gBrowser.search1); break;
  }
}

std::string SkpDigits(std::string_view text) {
  std::string t = Fit(text, 8);
  std::string d = t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
  for (char& ch : d)
    if (ch == ' ') ch = '0';
  return d;
}

void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TAssetCard c{};
  const int order = table->CurrentKey;
  auto inventory = [](const std::string& t) { return common::RightAlignNumber(t, 8); };
  switch (order) {
    case 2: c.MANAZEV = Fit(gBrowser.search1, 25); break;
    case 3: c.MASKP = SkpDigits(gBrowser.search1); break;
    case 4: c.MAOS = codelists::Cut(gBrowser.search1, 2); break;
    case 5:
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


std::string BrowserHints(bool pick) {
  const std::string enter = std::string(1, char(17)) + std::string("─┘"_kam);
  const bool mass = ui::LastEntryCommand() == 42 || AssetMovements().MassSelection;
  if (pick || mass)
    return AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F4", "-Prohlížení"_kam) + AssetKeyHint("F7", "-Třídení"_kam) + AssetKeyHint("F9", "-Tisk") +
           AssetKeyHint(enter, "-Výběr"_kam) + AssetKeyHint("ESC", mass ? "-Konec výběru"_kam : "-Únik"_kam);
  return AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F4", "-Prohlížení"_kam) + AssetKeyHint("F7", "-Třídení"_kam) + AssetKeyHint("F8", "-Zruš"_kam) +
         AssetKeyHint("F9", "-Tisk") + AssetKeyHint("F10", "-Menu") + AssetKeyHint("ESC", "-Únik"_kam);
}

void EmptyStateNotice() {
  ReportHook(BoxedLineHook("Stav majetku"_kam) +
             std::string("Zařazení nové karty majetku se provádí v akci \x01\"Pohyb majetku\"\x01."_kam));
}

bool BrowserCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 0:
      EmptyStateNotice();
      table->BrowseCommand = 4;
      return true;
    case 35: case 37: case 38: case 46: case 51:
      table->BrowseCommand = 0;
      return false;
    case 47:
      ZeroMarkedCards(table);
      table->BrowseCommand = 0;
      return false;
    case 50:
      ImportCardsFromStateBrowser();
      table->BrowseCommand = 0;
      return false;
    case 52:
      recfile::RebuildOpenTable(table);
      table->BrowseCommand = 0;
      return false;
    case 54:
      // The built-in layout is the only one: the screen is built anew.
      table->BrowseCommand = 0;
      return false;
    default: return true;
  }
}

}  // namespace

bool AssetCardFieldProtected(int tag, const TAssetCard& c) {
  switch (tag) {
    case 3: case 6: case 22: case 29: case 31: case 38: case 50: case 51: case 52: case 54: return true;
    case 53: case 59: case 60: case 28: case 37: return false;
    default: break;
  }
  if (c.MAZRUSEN != 0) return true;
  if (tag == 25) return c.MATYPUCTO != amByPlan;
  if (tag == 32) return c.MATYPDANO != tmSpecial;
  if (tag >= 39 && tag <= 44) return !codelists::IsDimensionUsed(kDimensionLevels[tag - 39]);
  return false;
}

void SetAssetCardProtection(ui::TEntryScreen& screen, const TAssetCard& card) {
  for (int tag = 0; tag < int(screen.fieldCount) && tag < 61; ++tag)
    ui::SetFieldProtection(screen, tag, AssetCardFieldProtected(tag, card));
}

bool BrowseAssetState(int bottomRow, bool pickMode) {
  recfile::TRecordFile* file = S().File;
  if (file == nullptr) return false;
  gBrowser = TBrowserState{};
  file->AfterMark = AfterMark;
  file->PrepareForm = LoadForm;
  file->CanDeleteRecord = CanDeleteCard;
  file->MarkTest = [](const uint8_t* record) {
    return AssetCardMatchesText(CardAt(record), ui::BrowseRowsState().TextFilterSearch);
  };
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
  const bool periodFilter =
      common::PeriodNumber(shell::Naming().UcetniObdobi) != PeekAssetPeriodNumber() && recfile::UsedRecordCount(file) > 0;
  if (periodFilter) {
    ui::BrowseLoopState.BrowseStartStandard = false;
    ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t number, const std::string&) {
      TAssetCard c{};
      if (!recfile::ReadRecordAt(S().File, Bytes(c), number)) return false;
      return int32_t(c.MAOBDOBIOD) <= CurrentPeriodNumber();
    });
  }
  // The hooks of a list the browser runs from (the movement documents' pick
  // of a card) come back afterwards.
  THookScope<bool(recfile::TRecordFile*)> filterHook(ui::BrowseFilterHook, [](recfile::TRecordFile*) { return false; });
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, BrowserCommand);
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(
      ui::BrowseHintHook, [](recfile::TRecordFile*, bool pick) { ui::ShowKeyHints(BrowserHints(pick)); });
  codelists::TListBrowse b;
  b.form = OpenCardForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = uint8_t(std::max(bottomRow, 4));
  b.rowText = [](const uint8_t* r, int order) { return AssetStateLine(CardAt(r), order); };
  b.heading = AssetStateHeader;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(S().File, Bytes(Card()), number, [](ui::TEntryScreen& s) {
      S().Old = Card();
      LoadCardTexts(Card());
      SetAssetCardProtection(s, Card());
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { SearchFields(screen, table); };
  b.searchKey = SearchKey;
  b.newRecord = [] { ClearAssetCard(Card(), true); };
  b.sort = SortMenu;
  b.markCount = &gBrowser.marked;
  b.frameText = [](int32_t count) { return AssetSelectionText(count, gBrowser.sum); };
  const bool left = codelists::BrowseCodeList(file, pickMode, b, Bytes(S().Old), Bytes(Card()));
  FinishStateBrowserImport(pickMode);
  ui::BrowseLoopState.BrowseStartStandard = true;
  ui::UseStandardBrowseFilter();
  return !left;
}

namespace {

// ---- The card view ----------------------------------------------------------------------

int gView = 0;                  // 0 the movements, 1 the annual depreciation (kept in the table's PlaceWord)
std::string gHistory[60];       // the header and the rows of the history window

// The rows below the header that the window holds.
int HistoryRows(int top) { return std::clamp(platform::ScreenRows() - top - 5, 1, 58); }

void LoadHistory(const TAssetCard& card, int rows) {
  gHistory[0] = Fit(CardHistoryHeader(gView), 78);
  for (int n = 1; n <= rows; ++n) gHistory[n] = Fit(CardHistoryRow(card, gView, n), 78);
}

// The history window below the cards: one shown line per row.
void OpenHistoryForm(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  const int top = 13, rows = HistoryRows(top);
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, platform::ScreenColumns(), platform::ScreenRows() - 2,
                                                 gView == 1 ? " Roční odpisy "_kam : " Doklady pohybů "_kam,
                                                 ui::ColorSets().FormColors, 1);
  for (int n = 0; n <= rows; ++n) {
    ui::AddStringField(*s, "", n + 1, 1, std::string(78, 'X'), n + 1, 1, 78, 0, nullptr, gHistory[n]);
    ui::SetFieldProtection(*s, n, true);
  }
  table->Form = s;
  LoadHistory(Card(), rows);
  ui::DrawEntryScreen(*s);
}

void ChooseCardViewKind(recfile::TRecordFile* table) {
  const std::vector<std::string> items = {std::string("1. Měsíční pohyby "_kam), std::string("2. Roční odpisy   "_kam)};
  const int chosen = codelists::ChooseFromMenu(30, 10, " Pohled ", items, gView + 1);
  if (chosen <= 0) return;
  gView = chosen - 1;
  table->PlaceWord = uint16_t(gView);
}

// F6: the current card's history browsed in a list of its own in the
// window below the cards, between the card's first and last key; F6 or Esc
// goes back to the cards. Nothing is edited there.
void BrowseCardHistory() {
  recfile::TRecordFile* file = gView == 1 ? (AnnualDepreciationOpen() ? AnnualDepreciationFile() : nullptr)
                                          : AssetMovements().File;
  if (file == nullptr || recfile::IsRecordFileClosed(file)) return;
  const std::string inventory = Fit(Card().MAINVCIS.view(), 8);
  const uint16_t key = gView == 1 ? 1 : 4;
  // A card without history has nothing to browse.
  std::string first = inventory;
  int32_t number = 0;
  const bool any = recfile::SearchKeyAtLeast(file, first, number, key) && first.compare(0, 8, inventory) == 0;
  recfile::ResetEngineStatus();
  if (!any) return;
  const uint16_t keptKey = file->CurrentKey;
  const std::string keptLow = file->LowKey, keptHigh = file->HighKey, keptText = file->CurrentKeyText;
  file->CurrentKey = key;
  file->LowKey = inventory;
  file->HighKey = inventory;
  file->CurrentKeyText = inventory + recfile::LongKey(1);
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, [](recfile::TRecordFile* t) {
    switch (t->BrowseCommand) {
      case 38: t->BrowseCommand = 4; return true;  // back to the cards
      case 32: case 35: case 36: case 37: case 40: case 41: t->BrowseCommand = 0; return false;
      default: return true;
    }
  });
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(ui::BrowseHintHook, [](recfile::TRecordFile*, bool) {
    ui::ShowKeyHints(AssetKeyHint("F6", "-Karty "_kam) + AssetKeyHint("ESC", "-Únik "_kam));
  });
  codelists::TListBrowse b;
  b.left = 1, b.top = 13, b.right = uint8_t(platform::ScreenColumns()), b.bottom = uint8_t(platform::ScreenRows() - 2);
  b.rowText = [](const uint8_t* r, int) {
    return gView == 1 ? CardArchiveLine(r) : CardMovementLine(*reinterpret_cast<const TAssetMovement*>(r), Card());
  };
  b.heading = [](int) { return CardHistoryHeader(gView); };
  std::vector<uint8_t> record(file->RecordLength), saved(file->RecordLength);
  const std::string description = file->Description;
  file->Description = std::string(gView == 1 ? "Roční odpisy"_kam : "Doklady pohybů"_kam);
  codelists::BrowseCodeList(file, true, b, saved.data(), record.data());
  file->Description = description;
  file->CurrentKey = keptKey;
  file->LowKey = keptLow;
  file->HighKey = keptHigh;
  file->CurrentKeyText = keptText;
}

bool CardViewCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 54:
      ChooseCardViewKind(table);
      ui::DisposeRecordForm(table);
      OpenHistoryForm(table, true);
      table->BrowseCommand = 0;
      return false;
    case 38:
      BrowseCardHistory();
      table->BrowseCommand = 0;
      return false;
    case 41:
      PrintAssetCards();
      table->BrowseCommand = 0;
      return false;
    case 32: case 35: case 36: case 37: case 40:
      table->BrowseCommand = 0;
      return false;
    default: return true;
  }
}

}  // namespace

void ResetAssetCardView() { gView = 0; }

void AssetCardViewCommand() {
  if (!OpenAssetState(0, false, 0)) return;
  OpenAssetMovements();
  OpenAnnualDepreciation();
  recfile::TRecordFile* file = S().File;
  // The view chosen last: kept for the program's run and in the table's
  // remembered word.
  file->PlaceWord = uint16_t(gView);
  if (recfile::UsedRecordCount(file) == 0) {
    ReportHook(BoxedLineHook(" Karta majetku "_kam) +
               std::string("Zařazení nové karty majetku se provádí v akci \x01\"Pohyb majetku\"\x01."_kam));
  } else {
    file->PrepareForm = [](void*, uint8_t*) { LoadHistory(Card(), HistoryRows(13)); };
    ui::BrowseCommandHook.Set(CardViewCommand);
    ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool) {
      ui::ShowKeyHints(AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F6", "-Řádky "_kam) + AssetKeyHint("F7", "-Třídění"_kam) +
                       AssetKeyHint("F9", "-Tisk") + AssetKeyHint("ESC", "-Únik "_kam));
    });
    codelists::TListBrowse b;
    b.form = OpenHistoryForm;
    b.left = 1, b.top = 2, b.right = uint8_t(platform::ScreenColumns()), b.bottom = 12;
    b.rowText = [](const uint8_t* r, int order) { return AssetStateLine(CardAt(r), order); };
    b.heading = AssetStateHeader;
    b.currentRecord = [](int32_t number) {
      codelists::ReadListRecordForForm(S().File, Bytes(Card()), number, [](ui::TEntryScreen&) {
        S().Old = Card();
        LoadHistory(Card(), HistoryRows(13));
      });
    };
    b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { SearchFields(screen, table); };
    b.searchKey = SearchKey;
    b.sort = SortMenu;
    const std::string description = file->Description;
    file->Description = std::string(" Karta majetku "_kam);
    codelists::BrowseCodeList(file, false, b, Bytes(S().Old), Bytes(Card()));
    file->Description = description;
    ui::BrowseHintHook.Reset();
    ui::BrowseCommandHook.Reset();
  }
  CloseAnnualDepreciation();
  CloseAssetMovements();
  CloseAssetState();
}

void AssetStateCommand() {
  if (!OpenAssetState(0, false, 0)) return;
  OpenAnnualDepreciation();
  if (recfile::UsedRecordCount(S().File) == 0) EmptyStateNotice();
  else BrowseAssetState(12, false);
  CloseAnnualDepreciation();
  CloseAssetState();
}

}  // namespace orb::assets
