/*
 * Turns a flat pre-order table of entries into the program's main menu, then sets which items can
 * be chosen. BuildMainMenu picks the table of the current edition, and BuildTree composes each
 * text, opens and closes pull-downs as the depth changes, and fits each box to the screen. Later
 * calls find an item by its command number, never by its place. A rebuild makes new items, so
 * EnableMenuCommands and ApplyRightsToMainMenu have to run again after it. All of this works on
 * one static state, and what belongs to other modules comes in through the hooks.
 */
#include "shell/main/menu_tree.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "recfile/record_file.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "common/memory.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "shell/settings/settings_render.h"

namespace orb::shell {

namespace {

// Stand-in plurals of the analytic levels until the code lists give theirs.
constexpr std::string_view kLevelPlurals[9] = {"podniky"_kam,   "závody"_kam,  "skupiny středisek"_kam,
                                               "střediska"_kam, "výkony"_kam,  "zakázky"_kam,
                                               "stroje"_kam,    "pozemky"_kam, "OJ2"_kam};

// Any level outside 0 to 8 gives an empty text, so a composed item then shows only its prefix.
std::string LevelPlural(int level) {
  return level >= 0 && level < 9 ? std::string(kLevelPlurals[level]) : std::string();
}

// The menu's items and submenus are taken from the checked heap, one block
// each, held while the tree stands; when the heap is short the build stops
// and the tree stays as far as it got.
struct TMenuBlock {
  void* p;
  // DisposeBlock wants the size back, so it is kept beside the pointer.
  uint32_t size;
};

struct TMenuTreeState {
  ui::TMenu menu;
  // Set at the end of BuildMainMenu and cleared only by ResetMenuTree.
  bool built = false;
  TMenuEdition edition = meFull;
  std::vector<TMenuBlock> blocks;
};
TMenuTreeState& S() {
  static TMenuTreeState s;
  return s;
}

// The block only charges the heap for an item or a submenu: nothing is written into it, and the
// items themselves live in the menu object. False tells BuildTree to stop before it adds what the
// block was meant for.
bool TakeMenuBlock(size_t size) {
  void* p = nullptr;
  if (!common::TryGetMem(p, uint32_t(size))) return false;
  S().blocks.push_back({p, uint32_t(size)});
  return true;
}

// Clearing the list after the blocks are given back lets this run again at once without disposing
// of any block twice.
void FreeMenuBlocks() {
  for (TMenuBlock& b : S().blocks) common::DisposeBlock(b.p, b.size);
  S().blocks.clear();
}

std::string CapitalizeFirst(std::string s) {
  if (!s.empty()) s[0] = common::KamUpCase(s[0]);
  return s;
}

// The default frame title: the opening item's text without "n. ", and
// without the dotted leader of the " Různé " items.
std::string DefaultFrameTitle(const std::string& itemText) {
  std::string t = itemText;
  // "2. Sklad" becomes "Sklad". A text of three characters or fewer is left alone, so an item that
  // is nothing but its number keeps it.
  if (t.size() > 3 && t[1] == '.' && t[2] == ' ') t.erase(0, 3);
  size_t dot = t.find(char(0xFA));
  if (dot != std::string::npos) t.resize(dot);
  return common::TrimText(t);
}

// The comparison is strict: a period that starts on the entry date itself already counts as after
// the entry.
bool PeriodBeforeEuEntry() {
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  return common::PeriodStartDate(p) < common::PeriodSettings.euEntryDate;
}

// The settings, miscellaneous and program menus cascade to the left.
bool CascadesLeft(uint16_t barCommand) { return barCommand >= 496; }

std::string ScreenSizeTitle() {
  return std::string("Obrazovka ["_kam) + std::to_string(platform::ScreenRows()) + "x" +
         std::to_string(platform::ScreenColumns()) + "]";
}

void ComposeItem(const TMenuEntry& e, std::string& text, std::string& hint, bool& disabled) {
  text = ComposeMenuText(e);
  hint = std::string(e.hint);
  disabled = false;
  // Item 295 has two faces. Before the EU entry it keeps the text with the entry date and is
  // disabled without a hint; from then on it names the quarter and is enabled only when there is
  // report data. EnableMenuCommands does not touch 295, so a change of period shows here only
  // after a rebuild.
  if (e.command == 295 && e.compose == ckEuDate) {
    if (PeriodBeforeEuEntry()) {
      hint.clear();
      disabled = true;
    } else {
      text =
          std::string("3. Sestavy k přiznání za "_kam) + common::PeriodQuarterText(common::PeriodSettings.ucetniObdobi);
      hint = "Data pro sestavy jsou vytvářeny uzávěrkou DPH pro aktuální období"_kam;
      disabled = VatReportCountHook() == 0;
    }
  }
  // The reduced editions build this hint from the current plurals; with the default names, levels
  // 5, 6 and 7 are "zakázky", "stroje" and "pozemky", and 3 and 4 are "střediska" and "výkony".
  if (e.command == 719 && S().edition != meFull) {
    hint = std::string("Přiřazovat v dokladu pro "_kam) + DimensionPluralHook(5) + ", " + DimensionPluralHook(6) +
           " a " + DimensionPluralHook(7) + std::string(" jejich "_kam) + DimensionPluralHook(3) + " a " +
           DimensionPluralHook(4) + " ?";
  }
  // EnableMenuCommands leaves 724 out of its lists, so this value stands.
  if (e.command == 724) disabled = true;
}

// Expects strict pre-order: an entry deeper than 1 must come after its parent, and that parent
// must have `sub` set, because open.back() is read as the parent's box.
void BuildTree(const std::vector<TMenuEntry>& tree) {
  ui::TMenu& m = S().menu;
  const int rows = platform::ScreenRows();
  struct TOpen {
    int left, top, width;
  };
  std::vector<TOpen> open;  // the pull-downs opened so far, below the bar
  uint16_t barCommand = 0;
  std::vector<std::string> texts(tree.size());
  for (size_t i = 0; i < tree.size(); ++i) texts[i] = ComposeMenuText(tree[i]);

  for (size_t i = 0; i < tree.size(); ++i) {
    const TMenuEntry& e = tree[i];
    // An entry of depth d needs exactly d - 1 open pull-downs. Going from depth 4, with three
    // open, to depth 2 closes two and leaves the bar title's own.
    while (int(open.size()) > e.depth - 1) {
      ui::CloseSubMenu(m);
      open.pop_back();
    }
    // Every entry below a bar title keeps that title's command here; it decides the cascade
    // direction and whether the settings width applies.
    if (e.depth == 1) barCommand = e.command;
    std::string text, hint;
    bool disabled;
    ComposeItem(e, text, hint, disabled);
    texts[i] = text;
    // Pull-down items are padded to their menu's width: the settings values
    // are written over their ends.
    // An item that opens a submenu keeps its last column for the mark "»",
    // so a value written over its end stays whole.
    if (e.depth > 1) PadPullDownItem(text, open.back().width - (e.sub ? 1 : 0));
    // Taken before the item is added, so a short heap never leaves an item without its block.
    if (!TakeMenuBlock(sizeof(ui::TMenuItem) + text.size() + hint.size())) return;
    ui::TMenuItem& item = ui::AddMenuItem(m, text, e.row, 1, e.command, hint);
    if (disabled) item.enabled = false;
    if (!e.sub) continue;

    // The submenu's items: the following entries one level deeper.
    // An item that shows a value at its end (the period of "2. Zrušení
    // uzávěrky") needs room for its text, a leader and the value, so that the
    // value is never written over the text.
    int longest = 1, lastRow = 1, need = 0;
    // Looks ahead because the box must have its size before its first item is added. The scan ends
    // at the first entry that is not deeper, and grandchildren are passed over since they get
    // boxes of their own.
    for (size_t j = i + 1; j < tree.size() && tree[j].depth > e.depth; ++j) {
      if (tree[j].depth != e.depth + 1) continue;
      std::string t = ComposeMenuText(tree[j]);
      if (tree[j].command == 295)
        t = std::string("3. Sestavy k přiznání za "_kam) +
            common::PeriodQuarterText(common::PeriodSettings.ucetniObdobi);
      longest = std::max(longest, int(t.size()));
      // The highest row counts, not the number of items, because rows may have gaps: items on rows
      // 1, 2, 3, 5 and 6 give a height of 8 with the frame.
      lastRow = std::max(lastRow, int(tree[j].row));
      // The settings menu reserves the fixed kSettingsValueRoom instead of measuring each value.
      if (barCommand == 496) continue;
      const int value = int(SettingValueSuffix(tree[j].command, t).size());
      // A text of 20 with a value of 7 needs 20 + 2 + 7 = 29 columns, or 30 when the item also
      // carries the submenu mark.
      if (value > 0) need = std::max(need, int(t.size()) + 2 + value + (tree[j].sub ? 1 : 0));
    }
    int height = lastRow + 2;
    int left, top;
    if (e.depth == 1) {
      // For a bar title `row` is its column, and the box hangs right under it; 805 and 831 have
      // fixed columns instead.
      left = e.command == 805 ? 43 : e.command == 831 ? 54 : e.row;
      top = 3;
    } else {
      const TOpen& p = open.back();
      // A deeper box is shifted five columns from its parent and starts just below the opening
      // item: parent top 3 and row 2 give top 6.
      left = CascadesLeft(barCommand) ? p.left - 5 : p.left + 5;
      top = p.top + e.row + 1;
    }
    // Settings items get room for the value shown at their end.
    int width = 0;
    FitPullDown(longest, barCommand == 496 ? kSettingsValueRoom : 2, need, left, width);
    // Moves a box that would run off the bottom up: on 25 rows a height of 14 gives a top of 11 at
    // most. The limit of 3 wins over this, so a box never covers the rows above.
    top = std::max(3, std::min(top, rows - height));
    std::string title;
    // The marker is itself a non-empty frame title, so it has to be tested before the general
    // case.
    if (e.frameTitle == kScreenSizeTitle) title = ScreenSizeTitle();
    else if (!e.frameTitle.empty()) title = std::string(e.frameTitle);
    else title = DefaultFrameTitle(text);
    if (!TakeMenuBlock(sizeof(ui::TSubMenu) + title.size())) return;
    ui::OpenSubMenu(m, left, top, width, title);
    open.push_back({left, top, width});
  }
  // The last entry may lie several levels deep; closing what is still open ends the build back at
  // the bar.
  while (!open.empty()) {
    ui::CloseSubMenu(m);
    open.pop_back();
  }
}

// Calls f on an item before its submenu, which is the order of the tables. ApplyRightsToMainMenu
// relies on two walks giving the same sequence.
template <typename F>
void WalkItems(ui::TSubMenu& s, int depth, F&& f) {
  for (auto& it : s.items) {
    f(it, depth);
    if (it.sub) WalkItems(*it.sub, depth + 1, f);
  }
}

}  // namespace

THook<std::string(int)> DimensionPluralHook(LevelPlural);
THook<int()> VatReportCountHook([] { return 0; }, TStandIn{"VatReportCountHook", "vat"});
THook<void()> FixedAssetsMenuStateHook(
    [] {
      // Without the fixed-asset module: 190 on, its closing items as for an open
      // period of an open year, the year closing never.
      ShowOrHideMenuCommand(190, true);
      ShowOrHideMenuCommand(216, true);
      ShowOrHideMenuCommand(217, false);
      ShowOrHideMenuCommand(195, true);
      ShowOrHideMenuCommand(219, false);
    },
    TStandIn{"FixedAssetsMenuStateHook", "assets"});
THook<void()> SmallAssetsMenuStateHook(
    [] {
      ShowOrHideMenuCommand(247, true);
      ShowOrHideMenuCommand(260, true);
      ShowOrHideMenuCommand(261, false);
    },
    TStandIn{"SmallAssetsMenuStateHook", "smallassets"});
// The console takes every screen size of the resolution dialog (a terminal
// smaller than the size chosen shows it clipped), as a VGA display did.
THook<bool()> VgaDisplayHook([] { return true; });
THook<bool()> TaxRecordsModeHook([] { return UserRecord().DanovaEvidence != 0; });
// The network kind the record layer was started with.
THook<uint8_t()> NetworkKindHook([] { return recfile::RecordLayer.NetworkKind; });

// Only stores the choice; the menu on hand stays as it is until the next BuildMainMenu.
void SetMenuEdition(TMenuEdition edition) { S().edition = edition; }
TMenuEdition MenuEdition() { return S().edition; }
ui::TMenu& MainMenu() { return S().menu; }
bool MainMenuBuilt() { return S().built; }

// The width is settled first because the left column depends on it. On 80 columns a longest text
// of 30 with room 14 gives width 44, and a left of 54 is moved to 80 - 44 - 1 = 35. On a very
// narrow screen both stop at 1.
void FitPullDown(int longest, int room, int need, int& left, int& width) {
  const int columns = platform::ScreenColumns();
  width = std::max(longest + room, need);
  width = std::max(1, std::min(width, std::min(68, columns - 2)));
  left = std::max(1, std::min(left, columns - width - 1));
}

// Only lengthens: a text already wider than the box is not cut.
void PadPullDownItem(std::string& text, int width) {
  if (int(text.size()) < width) text.resize(size_t(width), ' ');
}

// Runs once to measure a pull-down and again when the item is added, so the hooks must give the
// same answer throughout a build or the box will not fit its texts.
std::string ComposeMenuText(const TMenuEntry& e) {
  std::string t(e.text);
  switch (e.compose) {
    case ckNone: break;
    case ckDimension: t += CapitalizeFirst(DimensionTextHook(e.composeArg)); break;
    case ckDimensionStored: t += DimensionTextHook(e.composeArg); break;
    case ckPlural: t += CapitalizeFirst(DimensionPluralHook(e.composeArg)); break;
    case ckVatPeriod: t += common::PeriodQuarterText(common::PeriodSettings.ucetniObdobi); break;
    case ckEuDate: t += common::DateToText(common::LongDatePicture(), common::PeriodSettings.euEntryDate); break;
  }
  return t;
}

void BuildMainMenu() {
  TMenuTreeState& s = S();
  // The itemValue member must outlive the fresh TMenu assigned below, so it is saved here and put
  // back.
  auto itemValue = s.menu.itemValue;
  FreeMenuBlocks();
  s.menu = ui::TMenu{};
  s.menu.itemValue = itemValue;
  ui::InitMenu(s.menu, 1, 2, true, false);
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  // A colour set of nothing but zeros counts as not filled in and is replaced in this copy only.
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  s.menu.colors = c;
  BuildTree(s.edition == meFixedAssets   ? FixedAssetsEditionTree()
            : s.edition == meSmallAssets ? SmallAssetsEditionTree()
                                         : FullMenuTree());
  s.built = true;
}

void ShowOrHideMenuCommand(uint32_t command, bool enable) { ui::SetMenuItemEnabled(S().menu, command, enable); }

void EnableMenuCommands() {
  const TInstallationRecord& r = InstallationRecord();
  // One list serves all editions, since a number the current tree lacks is simply passed over.
  auto set = [](std::initializer_list<uint32_t> cmds, bool on) {
    for (uint32_t c : cmds) ShowOrHideMenuCommand(c, on);
  };
  auto on = [](uint8_t v) { return v != 0; };
  const bool ordinary = common::IsOrdinaryPeriod();
  const bool tax = TaxRecordsModeHook();

  // These run before the lists below; the closing list writes 190 and 247 again, and the later
  // value wins.
  FixedAssetsMenuStateHook();
  SmallAssetsMenuStateHook();
  set({708, 738}, false);

  set({533, 534, 536}, !on(r.InsEditacePrikazu));
  set({518}, VgaDisplayHook());
  set({694}, !on(r.InsBankaTxtStrany));
  set({309}, r.VystupniSoubor != 6);
  set({398, 72}, on(r.InsMSaldo));
  set({778}, NetworkKindHook() != 0);
  set({423}, !tax);
  set({126}, !on(r.PocatecniStav));
  set({680}, on(r.InsHlavKniha));
  set({683}, on(r.InsSaldo));
  set({27}, on(r.PovinyObjedna));
  set({48}, on(r.PovinyDodList));
  set({26}, on(r.PovinyNabidka));
  set({25}, on(r.PovinyKalkulace));
  set({317, 319}, on(r.InsHlavKniha));
  set({320}, on(r.InsVyslZavod));
  set({321}, on(r.InsVyslSkStred));
  set({322}, on(r.InsVyslStred));
  set({338}, on(r.InsVyslOJ2));
  set({325}, on(r.InsVyslStrVyk));
  set({323, 324}, on(r.InsVyslVykon));
  set({327}, on(r.InsVyslZakaz));
  set({331}, on(r.InsVyslStroj));
  set({335}, on(r.InsVyslPozem));
  // Each of these is true when any one of its three settings is on. They drive 326, 330 and 334
  // and again 362, 366 and 370, while the neighbouring numbers follow single settings.
  const bool zakazAny = on(r.InsVyslZakaz) || on(r.InsVyslStrZakaz) || on(r.InsVyslStrVykonZakaz);
  const bool strojAny = on(r.InsVyslStroj) || on(r.InsVyslStrStroj) || on(r.InsVyslStrVykonStroj);
  const bool pozemAny = on(r.InsVyslPozem) || on(r.InsVyslStrPozem) || on(r.InsVyslStrPozemVykon);
  set({326}, zakazAny);
  set({330}, strojAny);
  set({334}, pozemAny);
  set({328}, on(r.InsVyslStrZakaz));
  set({332}, on(r.InsVyslStrStroj));
  set({336}, on(r.InsVyslStrPozem));
  // InsVyslOJ2 is not part of this sum: with that setting alone, 318 is enabled in an ordinary
  // period and 354 is not.
  const bool common = on(r.InsHlavKniha) || on(r.InsVyslZavod) || on(r.InsVyslStrVyk) || on(r.InsVyslVykon) ||
                      on(r.InsVyslZakaz) || on(r.InsVyslStroj) || on(r.InsVyslPozem) || on(r.InsSaldo);
  set({318}, (common || on(r.InsVyslOJ2)) && ordinary);
  set({353}, true);
  set({355}, on(r.InsHlavKniha));
  set({356}, on(r.InsVyslZavod));
  set({358}, on(r.InsVyslStred));
  set({374}, on(r.InsVyslOJ2));
  set({361}, on(r.InsVyslStrVyk));
  set({359, 360}, on(r.InsVyslVykon));
  set({363}, on(r.InsVyslZakaz));
  set({367}, on(r.InsVyslStroj));
  set({371}, on(r.InsVyslPozem));
  set({362}, zakazAny);
  set({366}, strojAny);
  set({370}, pozemAny);
  set({364}, on(r.InsVyslStrZakaz));
  set({368}, on(r.InsVyslStrStroj));
  set({372}, on(r.InsVyslStrPozem));
  set({354}, common && ordinary);
  set({1, 289, 408}, ordinary);
  set({305}, r.VystupniSoubor != 5);
  set({557, 588}, on(r.PovinyStred));
  set({558, 589}, on(r.PovinyVykon));
  set({142}, r.InsStanice != 0);
  set({143}, r.InsStanice == 0);
  set({678, 679}, on(r.InsSpecKontrOn));
  set({313}, !tax);
  set({393}, tax);
  set({24}, on(r.PovinyObjedna) || on(r.PovinyDodList) || on(r.PovinyNabidka) || on(r.PovinyKalkulace));
  set({433}, on(r.PovinyStred));
  set({434}, on(r.PovinyVykon));
  set({435}, on(r.PovinyStroj));
  set({436}, on(r.PovinyPozem));
  set({437}, on(r.PovinyZakaz));
  set({438}, on(r.PovinyOJ2));
  set({123}, on(r.InsEditacePrikazu));

  set({2, 22, 23, 85, 87, 95, 115, 124, 190, 247, 351, 390, 449, 450, 457, 458, 482, 656, 657, 658, 721, 722, 723, 725},
      true);
}

// A flat copy: changing it does not change the menu.
std::vector<TMenuTreeItem> MainMenuItems() {
  std::vector<TMenuTreeItem> out;
  WalkItems(S().menu.root, 1, [&](ui::TMenuItem& it, int depth) {
    TMenuTreeItem t;
    t.depth = uint8_t(depth);
    t.text = it.text;
    t.hasSubmenu = it.sub != nullptr;
    t.command = uint16_t(it.command);
    t.disabled = !it.enabled;
    t.access = it.access;
    out.push_back(std::move(t));
  });
  return out;
}

// The rights are worked out on the flat copy and carried back by position, so ApplyRightsToMenu
// must keep the order of the items. The bound check leaves the remaining items as they were if the
// list comes back shorter.
void ApplyRightsToMainMenu() {
  std::vector<TMenuTreeItem> items = MainMenuItems();
  ApplyRightsToMenu(items);
  size_t i = 0;
  WalkItems(S().menu.root, 1, [&](ui::TMenuItem& it, int) {
    if (i < items.size()) it.access = items[i++].access;
  });
}

void ResetMenuTree() {
  // Must come before the state is replaced, because the block list is the only record of the
  // pointers.
  FreeMenuBlocks();
  // Unlike a rebuild, this also drops itemValue and returns the edition to meFull.
  S() = TMenuTreeState{};
  DimensionTextHook.Reset();
  DimensionPluralHook.Reset();
  VatReportCountHook.Reset();
  FixedAssetsMenuStateHook.Reset();
  SmallAssetsMenuStateHook.Reset();
  VgaDisplayHook.Reset();
  TaxRecordsModeHook.Reset();
  NetworkKindHook.Reset();
}

}  // namespace orb::shell
