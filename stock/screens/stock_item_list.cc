/*
 * Runs the stock item file as a browse list and offers the same list as a pick list behind entry
 * fields. StockItemsBrowser hangs its callbacks on the record file and gives the browse loop its
 * functions for rows, frame, search and sorting; commands come back through StockListCommand,
 * where true leaves the work to the loop. The functions pass data through shared state: the
 * Current and Second buffers of StockItems(), the list state, gContext, gSearch and gCorrection.
 * The context therefore has to be set before the procedures are hung, and the search form has to
 * run before the search key is built. Revaluation and the copying of trade data run as bulk passes
 * and report the records they could not write.
 */
#include "stock/screens/stock_item_list.h"

#include <array>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/code_list.h"
#include "codelists/core/price_groups.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "platform/console.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_measures.h"
#include "shell/main/desk_functions.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/sale_prices.h"
#include "stock/core/stock_item_dbf.h"
#include "stock/core/stock_list.h"
#include "stock/core/card_variables.h"
#include "stock/reports/movement_analysis.h"
#include "stock/screens/movement_analysis_screen.h"
#include "stock/screens/stock_item_card.h"
#include "stock/screens/stock_report_hooks.h"
#include "trade/core/order_filling.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"

namespace orb::stock {

namespace {

std::string S(std::string_view kam) { return std::string(kam); }
// The record calls take raw bytes, so this gives a view of the item itself and not a copy:
// whatever is read through the pointer lands in r.
uint8_t* Bytes(TStockItem& r) { return reinterpret_cast<uint8_t*>(&r); }

void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + S(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

// The card is issue of its own module part: until it is stored the list
// has no form, and its new, copy and edit say so.
void CardStandIn(recfile::TRecordFile*, bool create) {
  // The call with create true only announces the start of the list, so it stays silent; a log line
  // is written just for a real request to build the card.
  if (!create) LogNotDone("OpenStockItemCard");
}

// The card counts as available once something other than CardStandIn has been stored in the hook.
bool CardAvailable() { return !StockItemCardHook().IsDefault(); }

void CardNotAvailable() {
  LogNotDone("OpenStockItemCard");
  WarningHook(BoxedLineHook(S("Skladová karta"_kam)) +
              S("Skladová karta zatím není v této verzi programu k dispozici."_kam));
}

// Context of the running list, set on entry to StockItemsBrowser and put back to 0 when it ends.
// It decides whether the movement analysis is offered, whether the card forms are in the sort menu
// and whether the F6 message is shown.
uint8_t gContext = 0;

std::string CtrlHints() {
  // The literals are split on purpose: a hex escape takes in every hex digit that follows, so
  // "\x01F3" written in one piece would be read as a single escape and not as the byte 1 before
  // the text F3.
  return "\x01"
         "F3"
         "\x02" +
         S("-FRM "_kam) +
         "\x01"
         "F4"
         "\x02" +
         S("-Hr.oprava "_kam) +
         "\x01"
         "F5"
         "\x02" +
         S("-Přij.OBJ "_kam) +
         "\x01"
         "F6"
         "\x02" +
         S("-Vyst.OBJ "_kam);
}

// The current item read again (the browse's buffer holds the row under the cursor).
bool ReadCurrent(recfile::TRecordFile* file, TStockItem& item) {
  // Zero or a negative number means there is no current row, as in an empty list; the item is then
  // left untouched.
  if (file->CurrentRecord <= 0) return false;
  const bool ok = recfile::ReadRecordAt(file, Bytes(item), file->CurrentRecord);
  // The result is taken before the reset, so the caller still learns of a failed read while the
  // engine status does not carry it into later calls.
  recfile::ResetEngineStatus();
  return ok;
}

// True means the protection test turned the item down and the user has been told why. A row that
// cannot be read gives false, the same as an allowed one, so false is no proof that a record is
// there.
bool Refused(recfile::TRecordFile* file) {
  TStockItem item{};
  if (!ReadCurrent(file, item)) return false;
  std::string message;
  if (!ProtectForeignStockItem(item, message)) return false;
  WarningHook(message);
  return true;
}

// The title line: the analysis settings reloaded first (the analysed period
// of the analysis keys), then the marks, the balance note or the period; for
// the analysis keys the falling movement dates of the last run on the
// frame, two columns in from its left corner.
std::string gShownTitle;

void DrawTitleLine(recfile::TRecordFile* f) {
  if (f == nullptr || f->BrowseWindow == nullptr) return;
  // The settings have to be published before the title is built and the falling date count is
  // read, since both depend on the list state.
  PublishStockAnalysisSettings();
  DrawStockListTitleText(f, gShownTitle);
  if (!IsStockAnalysisKey(f->CurrentKey)) return;
  const ui::TWindow* w = static_cast<const ui::TWindow*>(f->BrowseWindow);
  const int16_t falling = StockListState().FallingDateCount;
  // With a count of zero the place is filled with 22 pieces of the frame's own line, which wipes
  // an earlier note. The width matches a three-digit count: 17 characters of text, 3 digits and
  // the closing "x ".
  const std::string note =
      falling != 0 ? S(" Klesající datum "_kam) + std::to_string(falling) + "x " : std::string(22, char(w->frame.c[4]));
  platform::FastWrite(w->left + 2, w->bottom, common::ScreenCodePage(note), f->Colours[falling != 0 ? 0 : 1]);
}

void OnMarked(bool marked) {
  // Marking comes first because the title drawn next shows the count and value of the marks.
  MarkStockItem(StockItems().Current, marked);
  DrawTitleLine(StockItems().File);
}

bool FilterTest(const uint8_t* record) {
  // The text typed in the browse is copied into the list state for each record tested, so
  // StockListFilterTest works with the present text.
  StockListState().FilterText = ui::BrowseRowsState().TextFilterSearch;
  return StockListFilterTest(ItemOf(record));
}

// Lower case of a Kamenický text: each upper-case letter back to the letter
// whose upper case it is.
std::string LowerCaseText(std::string_view text) {
  // The table is built once, on the first call. It starts as an identity map, so characters
  // without case pass unchanged; then each letter with a different upper case is entered under
  // that upper case. For 'a' (97) the upper case is 'A' (65), so t[65] becomes 'a'.
  static const auto kLower = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = char(c);
    // Counting down makes the lowest code win when several letters share one upper case, because
    // the last write stays.
    for (int c = 255; c >= 0; --c) {
      const uint8_t up = uint8_t(common::KamUpCase(char(c)));
      if (up != c) t[up] = char(c);
    }
    return t;
  }();
  std::string r(text);
  for (char& ch : r) ch = kLower[uint8_t(ch)];
  return r;
}

void PriceGroupsCommand(recfile::TRecordFile*) { codelists::EditPriceGroupCorrections(); }

// Needs gContext to be set already, since the analysis command depends on it. Colours must be in
// place before the title is drawn, as DrawTitleLine takes its colours from there.
void SetListProcedures(recfile::TRecordFile* f) {
  f->CanDelete = CheckStockItemDelete;
  f->AfterMark = OnMarked;
  f->Refresh = ClearStockItemMarks;
  // The list's colours are the program's browse colours.
  f->Colours = codelists::CodeListBrowseColoursHook();
  f->MarkTest = FilterTest;
  f->Procedure38 = CopyTradeDataFromCentral;
  f->Caption38 = S("Kopie obchodních údajů"_kam);
  // The menu's DBF exchange of the items, over the list's open file.
  f->Procedure48 = [](recfile::TRecordFile*) { ImportStockItemsDbf(); };
  f->Procedure49 = [](recfile::TRecordFile*) { ExportStockItemsDbf(); };
  // F11: the movement analysis, in the stock module's own list only.
  f->Procedure50 = nullptr;
  // The pointer is cleared above and set again only in context 0, so a file record used earlier in
  // the stock menu does not bring the analysis into another context.
  if (gContext == 0) {
    f->Procedure50 = [](recfile::TRecordFile*) { StockMovementAnalysis(); };
    f->Caption50 = S("Analýza pohybu zásob"_kam);
  }
  f->Procedure51 = PriceGroupsCommand;
  f->Caption51 = S("Skupinové korekce"_kam);
  // The print command: the report generator over the stock items.
  f->PrintCommand = [] { StockItemReportHook(); };
}

// The search form's values.
struct TSearch {
  std::string item, store, name, ean, note, ico, kind, plu, customs;
} gSearch;

void SearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
  // Both the typed values and the two record buffers are emptied, so a search by one field cannot
  // pick up remains of an earlier search by another.
  gSearch = TSearch{};
  gSearch.store = "0";
  StockItems().Current = TStockItem{};
  StockItems().Second = TStockItem{};
  const int key = table->CurrentKey;
  const int length = StockItemNumberLength();
  std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  // Without a mask in the installation record the item field accepts any characters up to the
  // length of an item number: a length of 15 gives fifteen 'X'. The mask's size is also the width
  // of the field.
  if (mask.empty()) mask = std::string(size_t(length), 'X');
  auto item = [&](int row) {
    ui::AddStringField(s, "Položka :"_kam, row, 3, mask, row, 14, int(mask.size()), 0, nullptr, gSearch.item);
  };
  auto store = [&](int row) {
    ui::AddStringField(s, "Sklad :", row, 3, "99999", row, 14, 5, 0, nullptr, gSearch.store);
  };
  // The fields follow the sort order. Keys 2 and 5 start with the warehouse and so ask for it
  // first; keys without a case of their own, such as 1, 4 and the analysis keys 15 to 29, ask for
  // the item and then the warehouse.
  switch (key) {
    case 2:
    case 5:
      store(2);
      item(3);
      break;
    case 3:
    case 6:
      ui::AddStringField(s, "Název : "_kam, 2, 3, std::string(35, 'X'), 2, 14, 35, 0, nullptr, gSearch.name);
      break;
    case 7:
      ui::AddStringField(s, "Čárový kód :"_kam, 2, 3, std::string(13, '9'), 2, 16, 13, 0, nullptr, gSearch.ean);
      break;
    case 8:
      ui::AddStringField(s, "Poznámka :"_kam, 2, 3, std::string(35, 'X'), 2, 14, 35, 0, nullptr, gSearch.note);
      break;
    case 9:
    case 10: ui::AddStringField(s, " IČ :"_kam, 2, 3, std::string(8, '9'), 2, 9, 8, 0, nullptr, gSearch.ico); break;
    case 11:
      ui::AddStringField(s, "Druh položky :"_kam, 2, 3, std::string(15, 'X'), 2, 18, 15, 0, nullptr, gSearch.kind);
      break;
    case 12: ui::AddStringField(s, "Kód pokladny :"_kam, 2, 3, "9999", 2, 18, 4, 0, nullptr, gSearch.plu); break;
    case 13:
      ui::AddStringField(s, "Položka celního sazebníku : "_kam, 2, 3, "9999-99-9999", 2, 31, 12, 0, nullptr,
                         gSearch.customs);
      break;
    default:
      item(2);
      store(3);
      break;
  }
}

void SearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  // Selector 0 fills the Current buffer, any other value the Second one, so two keys can be built
  // without one overwriting the other's record.
  TStockItem& r = which == 0 ? StockItems().Current : StockItems().Second;
  // All fields are copied, whichever form was shown; those not asked for hold the reset values
  // from SearchForm. BuildStockItemKey then picks what the current sort order needs.
  r.SKLPOL = NormalizeStockItemNumber(gSearch.item);
  r.SKLAD = gSearch.store;
  r.NAZEVPOL = gSearch.name;
  r.EAN13 = gSearch.ean;
  r.POZNAMKA = gSearch.note;
  r.ICO = gSearch.ico;
  r.CISDRUHX = gSearch.kind;
  r.KOD_PLU = gSearch.plu;
  r.CELNISAZEB = common::RemoveBlanks(gSearch.customs, 12);
  // Must come after the last field is filled and before the key is built, so that the key is made
  // from the normalized form of the values.
  NormalizeStockItemRecord(r);
  BuildStockItemKey(key, Bytes(r), table->CurrentKey);
}

void SortProc(recfile::TRecordFile* table) {
  const int key = StockListSortMenu(table);
  // Zero means the menu was left or that it already did an action itself, such as the analysis
  // run; the sort order then stays as it is.
  if (key <= 0) return;
  // The order that stands may differ from the one chosen, so both the key number and the key text
  // are set from the checked value. The text is built from the current item, which gives the list
  // its place in the new order.
  const int kept = CheckStockListSort(table, key);
  table->CurrentKey = uint16_t(kept);
  BuildStockItemKey(table->CurrentKeyText, Bytes(StockItems().Current), kept);
}

void DrawFrame(recfile::TRecordFile* f) {
  if (f == nullptr || f->BrowseWindow == nullptr) return;
  DrawTitleLine(f);
  if (gContext == 0) MessageLineHook(S("F6-Kopie obchodních údajů ..."_kam));
}

}  // namespace

void DrawStockListTitleText(recfile::TRecordFile* f, std::string& shown) {
  if (f == nullptr || f->BrowseWindow == nullptr) return;
  const std::string text = StockListTitleText(f->CurrentKey);
  // The old title is taken off with its own text, and only when it differs from the new one. An
  // empty new title is passed with the flag off, so nothing stays highlighted. The caller's copy
  // is updated last because this comparison needs the previous text.
  if (!shown.empty() && shown != text) ui::DrawBrowseFrameInfo(f, shown, false);
  ui::DrawBrowseFrameInfo(f, text, !text.empty());
  shown = text;
}

namespace {
THook<void(recfile::TRecordFile*, bool)> gCardHook{CardStandIn, TStandIn{"StockItemCardHook", "stock"}};
}  // namespace

THook<void(recfile::TRecordFile* table, bool create)>& StockItemCardHook() { return gCardHook; }

void StockListSearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool fromMenu) {
  SearchForm(s, table, fromMenu);
}
void StockListSearchKey(std::string& key, int which, recfile::TRecordFile* table) { SearchKey(key, which, table); }
void StockListSort(recfile::TRecordFile* table) { SortProc(table); }

namespace {
// The sort menu's items beside the sort keys (1 .. 29).
constexpr uint32_t kAnalysisMenu = 100, kAnalysisRun = 101, kCardFormMenu = 102, kFirstCardForm = 110;
}  // namespace

// Menu numbers 1 to 29 are sort keys and go back to the caller. Numbers from 100 up are submenus
// and actions; the actions are carried out here and give 0, so the caller does not change the
// order.
int StockListSortMenu(recfile::TRecordFile* file) {
  struct TItem {
    std::string_view text;
    int key;
    bool mayBeEmpty;
    std::string_view hint;
  };
  static constexpr TItem kItems[] = {
      {"1. Položka + sklad "_kam, 1, false, ""},
      {"2. Sklad + položka "_kam, 2, false, ""},
      {"3. Název položky "_kam, 3, false, ""},
      {"4. Položka + sklad {zůstatek > 0}"_kam, 4, true, ""},
      {"5. Sklad + položka {zůstatek > 0}"_kam, 5, true, ""},
      {"6. Název položky   {zůstatek > 0}"_kam, 6, true, ""},
      {"7. Čárový kód + sklad {EAN > 0}"_kam, 7, true, ""},
      {"8. Poznámka {nenulová}"_kam, 8, true, ""},
      {"9. IČ"_kam, 9, false, ""},
      {"A. IČ + {objednat > 0}"_kam, 10, true, ""},
      {"B. Druh zásob"_kam, 11, false, ""},
      {"C. PLU kód {nenulový} + sklad"_kam, 12, true, "Kód zboží pro pokladní systémy"_kam},
      {"D. Sazebník {nenulový}"_kam, 13, true, "Položka celního sazebníku {nenulová} + skladová položka + sklad"_kam},
  };
  ui::TMenu m;
  ui::InitMenu(m, 30, 5, false, true);
  m.root.title = S(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  int row = 1;
  for (const TItem& i : kItems) {
    ui::TMenuItem& item = ui::AddMenuItem(m, i.text, row++, 1, uint32_t(i.key), i.hint);
    // Items 4 .. 6 hang on key 4.
    const int probe = i.key >= 4 && i.key <= 6 ? 4 : i.key;
    // An order that may have no entries is switched off when its index is empty, so the user
    // cannot change to a blank list. The other orders are not counted.
    if (i.mayBeEmpty && recfile::KeyCount(file, probe) == 0) item.enabled = false;
  }
  recfile::ResetEngineStatus();
  // The movement analysis: its sort orders over the results of a run of
  // this year, and the run itself.
  PublishStockAnalysisSettings();
  const TStockListState& state = StockListState();
  const bool analysed = StockAnalysisOfCurrentYear();
  const std::string cur = common::CurrencyPrefix();
  const std::string in = state.ReceiptGroupName, out = state.IssueGroupName;
  const std::string share = state.AnalysisBasis == 0 ? out : state.AnalysisBasis == 1 ? S("marže"_kam) : S("???");
  const std::string outLower = LowerCaseText(out);
  // The second value is the sort key, which does not follow the position in the menu: the first
  // line gives key 16 and the second key 15. Reordering the lines is harmless as long as each text
  // keeps its number.
  const std::pair<std::string, int> kAnalysis[] = {
      {S("1. Hodnota marže ["_kam) + cur + "]", 16},
      {S("2. Procento marže [%]"_kam), 15},
      {S("3. Podíl "_kam) + share + "[" + cur + S("] za položku / "_kam) + share + "[" + cur + "] celkem", 29},
      {S("4. Průměr : Zásoba [Mj] / den"_kam), 17},
      {S("5. Průměr : Zásoba ["_kam) + cur + "] / den", 18},
      {S("6. Průměr : "_kam) + in + " [Mj] / den", 19},
      {S("7. Průměr : "_kam) + in + " [" + cur + "] / den", 20},
      {S("8. Průměr : "_kam) + out + " [Mj] / den", 21},
      {S("9. Průměr : "_kam) + out + " [" + cur + "] / den", 22},
      {S("A. Počet obrátek = "_kam) + out + S(" celkem / Průměrný stav"_kam), 23},
      {S("B. Doba obratu = Průměrný stav / Průměrný "_kam) + outLower, 24},
      {S("C. Vázanost .... Mj = Zásoba[Mj] / "_kam) + out + "[" + cur + "]", 25},
      {S("D. Efektivnost . "_kam) + cur + " = " + out + "[" + cur + S("] / Zásoba[Mj]"_kam), 26},
      {S("E. Dny ....... Aktuální stav[Mj] / "_kam) + out + "[Mj]", 27},
      {S("F. Podíl "_kam) + in + "[Mj] / " + out + "[Mj]", 28},
  };
  const TStockItem& item = StockItems().Current;
  ui::AddMenuItem(m, S("X. Analýza pohybu zásob ..."_kam), row++, 1, kAnalysisMenu);
  // The heading shows the analysed period of the current item, its end worked out as the starting
  // date plus the number of days.
  ui::OpenSubMenu(m, 20, 4, 0,
                  "Od " + common::DateToText("dd.mm.rr", item.DATUMOD) + " do " +
                      common::DateToText("dd.mm.rr", item.DATUMOD + item.CELKEMDNU));
  int subRow = 1;
  // Sort orders over analysis results stay visible but can be chosen only when the last run
  // belongs to the current year.
  for (const auto& [text, key] : kAnalysis) ui::AddMenuItem(m, text, subRow++, 1, uint32_t(key)).enabled = analysed;
  const std::string runText = analysed ? S("X. Zpracování provedeno dne : "_kam) +
                                             common::DateToText(common::LongDatePicture(), state.AnalysisDate)
                                       : S("X. Naplnění položek pro analýzu pohybu"_kam);
  // The increment before use leaves an empty row: the fifteen orders fill rows 1 to 15, subRow
  // then stands at 16 and the run item goes to row 17. It is enabled in context 0 only, like the
  // list's analysis command.
  ui::AddMenuItem(m, runText, ++subRow, 1, kAnalysisRun).enabled = gContext == 0;
  ui::CloseSubMenu(m);
  // The built-in card forms (not in the lookups' context).
  if (gContext != 1) {
    ui::AddMenuItem(m, S("Y. Formulář skladové karty"_kam), row++, 1, kCardFormMenu);
    ui::OpenSubMenu(m, 30, 6, 0, S(" Formulář skladové karty "_kam));
    const std::vector<std::string> forms = StockCardFormTitles();
    for (size_t k = 0; k < forms.size(); ++k)
      ui::AddMenuItem(m, std::to_string(k + 1) + forms[k], int(k) + 1, 1, kFirstCardForm + uint32_t(k));
    ui::CloseSubMenu(m);
  }
  ui::SetMenuPosition(m, file->CurrentKey);
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  if (chosen == kAnalysisRun) {
    StockMovementAnalysis();
    return 0;
  }
  // Numbers 110 to 113 stand for the forms 0 to 3, so 112 chooses form 2.
  if (chosen >= kFirstCardForm && chosen < kFirstCardForm + 4) {
    ChooseBuiltInStockCardForm(uint8_t(chosen - kFirstCardForm));
    return 0;
  }
  // Whatever is not a sort key, including a menu left without a choice, becomes 0.
  return chosen >= 1 && chosen <= 29 ? int(chosen) : 0;
}

namespace {
bool ListCommand(recfile::TRecordFile* file, uint8_t cmd);
}  // namespace

bool StockListCommand(recfile::TRecordFile* file) {
  // A command the list did or dropped is not the browse's next one.
  if (ListCommand(file, file->BrowseCommand)) return true;
  file->BrowseCommand = 0;
  return false;
}

namespace {

// The group correction under way: the pattern edited on the correction form
// and the fields the form placed, copied into every item of the pass.
struct TGroupCorrection {
  TStockItem pattern{};
  TStockCardFieldSet placed;
  int32_t refused = 0;
} gCorrection;

bool CorrectOneItem(recfile::TRecordFile* table, uint8_t* record) {
  TStockItemFileState& s = StockItems();
  // The image as read is kept apart from the corrected copy, since UpdateRecord is given both and
  // can refuse when the stored record no longer matches the old one.
  s.Second = ItemOf(record);  // the old image
  TStockItem corrected = s.Second;
  // When the correction reports nothing to apply, the record is not written. True is returned in
  // every case, so one skipped or refused item does not end the pass.
  if (!ApplyStockGroupCorrection(gCorrection.pattern, gCorrection.placed, corrected)) return true;
  if (!recfile::UpdateRecord(table, Bytes(s.Second), Bytes(corrected), table->CurrentRecord)) ++gCorrection.refused;
  recfile::ResetEngineStatus();
  return true;
}

// Command 47: the current item is the pattern; the user picks a correction
// form "SCR_ZAOK" and fills it in; the fields the form placed go from the
// pattern into every marked item (or the current one), each rewritten over
// the image it was read as.
void GroupCorrection(recfile::TRecordFile* file) {
  TStockItem current{};
  if (!ReadCurrent(file, current)) return;
  StockItems().Second = current;
  // Starts with no placed fields and a refused count of 0, so only what this form places is copied
  // into the items.
  gCorrection = TGroupCorrection{};
  gCorrection.pattern = current;
  if (EditStockGroupCorrectionForm(gCorrection.pattern, gCorrection.placed)) {
    TStockItem buffer{};
    // The pass runs only after the form was confirmed. The local buffer receives the records, so
    // the pattern in gCorrection stays unchanged while the items are worked through.
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Oprava", file, Bytes(buffer), CorrectOneItem);
    if (gCorrection.refused > 0)
      WarningHook(BoxedLineHook(S("Oprava"_kam)) + S("Nezapsáno (změněno na jiné stanici) : "_kam) +
                  std::to_string(gCorrection.refused));
  }
  gCorrection = TGroupCorrection{};
}

bool ListCommand(recfile::TRecordFile* file, uint8_t cmd) {
  THookScope<std::string()> noHints(shell::ScreenCtrlHintsHook, [] { return std::string(); });
  // True hands the command on to the browse, false means it was finished or dropped here. Commands
  // 47, 52, 53 and 59 are done entirely in this function and so give false even when they succeed.
  switch (cmd) {
    case 35:
    case 37:
      if (!CardAvailable()) {
        CardNotAvailable();
        return false;
      }
      if (cmd == 37) {
        // The copy is a new item: its movement-dependent state goes.
        ClearStockAnalysis(StockItems().Current);
      }
      return true;
    case 36:
      // The protection is asked before the card, so for another station's item the user sees the
      // refusal and not the message about the missing card. Commands 35 and 37 skip this test.
      if (Refused(file)) return false;
      if (!CardAvailable()) {
        CardNotAvailable();
        return false;
      }
      return true;
    case 40: return !Refused(file);
    case 47: GroupCorrection(file); return false;
    case 52:
    case 53: {
      // The received (52) or issued (53) orders still to deliver the item.
      TStockItem item{};
      if (file->CurrentRecord > 0 &&
          recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&item), file->CurrentRecord))
        trade::FindOrders(item, cmd == 52 ? 0 : 1);
      recfile::ResetEngineStatus();
      return false;
    }
    case 59: ChooseStockCardForm(); return false;
    default: return true;
  }
}
}  // namespace

bool StockItemsBrowser(recfile::TRecordFile* file, bool selectMode, uint8_t context) {
  // Returns true, the value for "nothing picked", so callers that negate the result do not take a
  // closed file for a choice.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  // Has to precede SetListProcedures, which reads it to decide on the analysis command.
  gContext = context;
  gShownTitle.clear();
  SetListProcedures(file);
  ClearStockItemMarks();
  const bool keptMarks = ui::BrowseRowsState().ShowMarks;
  ui::BrowseRowsState().ShowMarks = true;
  THookScope<std::string()> hints(shell::ScreenCtrlHintsHook, CtrlHints);
  ui::BrowseCommandHook.Set(StockListCommand);
  // The remembered order may no longer be usable. If another one takes its place, the key text is
  // emptied, because it was built for the old key and would not fit the new one.
  const int kept = CheckStockListSort(file, file->CurrentKey);
  if (kept != file->CurrentKey) {
    file->CurrentKey = uint16_t(kept);
    file->CurrentKeyText.clear();
  }
  auto& card = StockItemCardHook();
  const bool result = ui::BrowseLoop(
      file, selectMode, [&card](recfile::TRecordFile* t, bool create) { card(t, create); }, 1, 2, 80, 13,
      StockListTitle(),
      [file](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        std::string text;
        // Record number -1 marks a row without an item; its text stays empty and the buffer is not
        // read.
        if (row.record != -1) text = StockListLine(ItemOf(buffer), file->CurrentKey);
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [file](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(file, StockListHeader(file->CurrentKey), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      [](int32_t) {}, DrawFrame, SearchForm, SearchKey, codelists::MarkedRecordsRowFilter(),
      [] {
        // A new item: zeroed, this station's, the next free number when
        // numbers are not completed on the right.
        TStockItem& r = StockItems().Current;
        r = TStockItem{};
        if (shell::InstallationRecord().DoplnitZPrava == 0) {
          std::string next = "1";
          common::NextFreeNumberText(next, StockItems().File);
          r.SKLPOL = NormalizeStockItemNumber(next);
        }
        r.STANICE = shell::InstallationRecord().InsStanice;
        // Mode 0 is also what LookupStockItem sets before it opens the card on a new number.
        if (StockItems().File != nullptr) StockItems().File->UpdateMode = 0;
      },
      SortProc, Bytes(StockItems().Second), Bytes(StockItems().Current));
  ui::BrowseRowsState().ShowMarks = keptMarks;
  MessageLineHook("");
  // Back to the stock menu's value, because StockListSortMenu is also reached through
  // StockListSort from other browsers and reads the context there.
  gContext = 0;
  return result;
}

bool PickStockItem(TStockItem& item, bool storeFilter) {
  TStockItemFileState& s = StockItems();
  if (!StockItemFileIsOpen()) return false;
  recfile::TRecordFile* f = s.File;
  s.Current = item;
  NormalizeStockItemRecord(s.Current);
  ApplyStoreFilter();
  // The order and the range limits are saved before the filter may change them and put back after
  // the browse, whether or not an item was picked, so the shared file record is left as the caller
  // had it.
  const uint16_t keptKey = f->CurrentKey;
  const std::string keptLow = f->LowKey, keptHigh = f->HighKey;
  const TStockListState& state = StockListState();
  // The store filter: only the line's warehouse, by key 2 (warehouse first).
  if (storeFilter && state.StoreFilterOn && shell::InstallationRecord().InsFiltrSklad != 0) {
    f->CurrentKey = 2;
    // The range starts at the bare warehouse text and ends at the same text followed by fifteen
    // 0xFF bytes, so with the warehouse leading in key 2 it spans that warehouse's item numbers.
    f->LowKey = s.Current.SKLAD.str();
    f->HighKey = s.Current.SKLAD.str() + std::string(15, char(0xFF));
  }
  // Built only now, because the filter above may have switched the file to key 2 and the text must
  // belong to the key in use.
  BuildStockItemKey(f->CurrentKeyText, Bytes(s.Current), f->CurrentKey);
  const bool picked = !StockItemsBrowser(f, true);
  f->CurrentKey = keptKey;
  f->LowKey = keptLow;
  f->HighKey = keptHigh;
  StockListState().StoreFilterOn = false;
  StockListState().StoreFilterWarehouse.clear();
  // The caller's item is overwritten only on a pick; when the list is left without one, it keeps
  // its contents.
  if (picked) item = s.Current;
  return picked;
}

namespace {

// The lookup of an entered item number (key 1) or bar code (key 7) by the
// current record's warehouse; the protection test of the found item. The
// flag tells whether that test ran and allowed the item.
bool LookupStockItem(ui::TEntryField& field, uint8_t& code, std::string& message, int keyNumber, bool& allowed) {
  allowed = false;
  TStockItemFileState& s = StockItems();
  // With the file not open, the entry is accepted without a lookup, and allowed stays false to
  // show that no test was made.
  if (!StockItemFileIsOpen()) return true;
  // Copied before the lookup because setKey works on the same record and zeroes it; the warehouse
  // would be lost if it were read there.
  const std::string store = s.Current.SKLAD.str();
  const bool ean = keyNumber == 7;
  codelists::TListLookup l;
  l.file = s.File;
  l.record = Bytes(s.Current);
  l.setKey = [store, ean](std::string_view value, uint8_t* record) {
    TStockItem& r = ItemOf(record);
    r = TStockItem{};
    r.SKLAD = common::RightAlignNumberOrZero(store, 5);
    if (ean) r.EAN13 = NormalizeEan13(value);
    else r.SKLPOL = NormalizeStockItemNumber(value);
    r.STANICE = shell::InstallationRecord().InsStanice;
  };
  l.keyText = [ean](const uint8_t* record) { return ean ? ItemOf(record).EAN13.str() : ItemOf(record).SKLPOL.str(); };
  l.browse = [](recfile::TRecordFile* f, bool select) { return StockItemsBrowser(f, select); };
  // A number not in the file may be entered as a new item: the card opens
  // on the typed warehouse and number; 0 when the item was stored.
  l.edit = [](recfile::TRecordFile* f, bool, bool) -> uint8_t {
    if (!CardAvailable()) {
      CardNotAvailable();
      return 1;
    }
    f->UpdateMode = 0;
    // The card gives no result of its own, so success is read from the number of records: 500
    // before and 501 after means the item was stored and gives 0, an unchanged count gives 1.
    const int32_t before = recfile::UsedRecordCount(f);
    StockItemCardHook()(f, false);
    return recfile::UsedRecordCount(f) > before ? 0 : 1;
  };
  const uint16_t keptKey = ui::CodeLookup.LookupKeyNumber;
  ui::CodeLookup.LookupKeyNumber = uint16_t(keyNumber);
  // Taken before the validation, which may replace the field's text with the code it found.
  const std::string entered = field.text;
  bool ok = codelists::ValidateListCode(field, code, message, l);
  ui::CodeLookup.LookupKeyNumber = keptKey;
  StockListState().StoreFilterOn = false;
  // An in-store bar code goes back into the field as it was entered.
  if (ean && !common::TrimText(entered).empty() && common::TrimText(entered)[0] == '2') field.text = entered;
  const std::string_view found = ean ? s.Current.EAN13.view() : s.Current.SKLPOL.view();
  // The protection is tested only for a found, non-blank code in a field whose value has changed.
  // Leaving an unchanged field gives ok without a test, and allowed stays false.
  if (ok && !common::IsBlankOrZero(found) && (field.flags & ui::effValueDiffers) != 0) {
    std::string refusal;
    if (ProtectForeignStockItem(s.Current, refusal)) {
      code = 11;
      message = refusal;
      ok = false;
    } else {
      allowed = true;
    }
  }
  return ok;
}

}  // namespace

bool ValidateStockItemNumber(ui::TEntryField& field, uint8_t& code, std::string& message) {
  bool allowed = false;
  return LookupStockItem(field, code, message, 1, allowed);
}

bool ValidateStockItemEan(ui::TEntryField& field, uint8_t& code, std::string& message) {
  bool allowed = false;
  return LookupStockItem(field, code, message, 7, allowed);
}

bool ValidateStockItemKeepRecord(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TStockListState& state = StockListState();
  state.LastStockItemWarehouse.clear();
  // A full copy, since the lookup writes into the Current record. The found warehouse must be
  // taken before the copy is put back, and it is taken only when the protection test ran and
  // passed, so otherwise it stays empty.
  const TStockItem kept = StockItems().Current;
  bool allowed = false;
  const bool ok = LookupStockItem(field, code, message, 1, allowed);
  if (allowed) state.LastStockItemWarehouse = StockItems().Current.SKLAD.str();
  StockItems().Current = kept;
  return ok;
}

// The mark-up last entered in the dialog, kept for the program run.
static TReal48& RevaluationMarkUp() {
  static TReal48 markUp{};
  return markUp;
}

void RevalueStockItems() {
  // The dialog edits a copy. The remembered mark-up changes only on confirmation, so leaving the
  // dialog keeps the earlier value; the first time it offers zero.
  TReal48 value = RevaluationMarkUp();
  auto setup = [&value](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddRealField(s, "Přirážka k prodejní ceně :"_kam, 2, 4, "####.##%", 2, 32, 0, -9999.99, 9999.99, 2, value);
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 6, S("Přecenění položek"_kam))) return;
  RevaluationMarkUp() = value;
  // The file is closed again only if it was opened here, so a list that already has it open keeps
  // it.
  const bool wasOpen = StockItemFileIsOpen();
  if (!wasOpen) OpenStockItemFile();
  const TStockPassResult r = RevaluePrices(double(value));
  if (!wasOpen) CloseStockItemFile();
  // Writes refused because another station changed the item meanwhile are
  // counted and told; unreadable records are skipped.
  if (r.refused > 0 || r.unreadable > 0)
    WarningHook(BoxedLineHook(S("Přecenění položek"_kam)) + S("Přeceněno položek : "_kam) + std::to_string(r.changed) +
                "~" + S("Nezapsáno (změněno na jiné stanici) : "_kam) + std::to_string(r.refused) + "~" +
                S("Nečitelných vět : "_kam) + std::to_string(r.unreadable));
}

void CopyTradeDataFromCentral(recfile::TRecordFile*) {
  const std::string question =
      BoxedLineHook(S("Hromadné kopírování"_kam)) +
      S("Program u stejných položek provede zkopírování obchodních údajů z hlavního skladu"_kam) +
      S(" do všech karet ostatních skladů.~~"_kam) + S("Hlavní sklad musí být v číselníku skladů označen jako "_kam) +
      "\x01\"" + S("centrální"_kam) + "\"\x02.~~" + "\x01" + S("Pokračovat v akci?"_kam) + "\x02";
  if (!WarningQuestionHook(question)) return;
  // The copying gets the warehouse test as a function, so the pass itself decides from
  // IsCentralWarehouse which cards are the source. Unlike the revaluation, a report follows even
  // when every write succeeded.
  const TStockPassResult r = CopyTradeDataFromCentralCard(IsCentralWarehouse);
  std::string text = S("Hotovo."_kam);
  if (r.refused > 0) text += "~" + S("Nezapsáno (změněno na jiné stanici) : "_kam) + std::to_string(r.refused);
  if (r.unreadable > 0) text += "~" + S("Nečitelných vět : "_kam) + std::to_string(r.unreadable);
  ReportHook(BoxedLineHook(S("Hromadné kopírování"_kam)) + text);
}

}  // namespace orb::stock
