/*
 * Puts the settings dialogs on the screen: choice menus that write one value of the installation
 * record, the foreign language menu, and the entry of one character on the line of its menu item.
 * A choice goes from a menu description through RunChoiceMenu and ChoiceMenuHook, which answers
 * with an item index, and comes back as that item's value. The dialogs change the shared record in
 * memory; the command handler set by RegisterSettingsDialogs then applies, redraws or saves as the
 * command needs. The character entry works on a live menu instead, so it first finds and covers
 * the item's line and restores the screen and the key reader before it ends.
 */
#include "shell/settings/settings_dialogs.h"

#include <algorithm>
#include <functional>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/settings/apply_settings.h"
#include "shell/settings/desktop_settings.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "records/shell/services.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_screens.h"
#include "common/amount_pictures.h"
#include "ui/kit/character_table.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "common/enum_names.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/page_header.h"
#include "common/codepage.h"

namespace orb::shell {
namespace {

std::string K(std::string_view s) { return std::string(s); }

// Kept apart from the installation record: the text is derived from UserLevel and is empty until
// UserLevelDialog has run for the first time.
struct TDialogsState {
  std::string userLevelText;
};
TDialogsState& S() {
  static TDialogsState s;
  return s;
}

// Shows the menu and returns the zero-based index of the chosen item, or -1 when the menu was
// left. Menu commands are the index plus one, because RunMenu answers 0 for no choice: the third
// item is command 3 and comes back as 2.
int DefaultChoiceMenu(const TChoiceMenu& c) {
  ui::TMenu m;
  ui::InitMenu(m, c.column, c.row, false, true);
  m.root.title = c.title;
  ui::TMenuColors colors = ui::ColorSets().MenuColors;
  // Colours that are all zero count as not filled yet; the menu then gets those of scheme 2 for
  // itself, and the shared colour sets stay as they are.
  bool zero = true;
  for (uint8_t b : colors) zero = zero && b == 0;
  if (zero) ui::FillMenuColors(2, colors);
  m.colors = colors;
  int row = 1;
  for (size_t i = 0; i < c.items.size(); ++i) {
    ui::TMenuItem& it = ui::AddMenuItem(m, c.items[i].text, row, 1, uint32_t(i + 1), c.items[i].hint);
    it.enabled = c.items[i].enabled;
    // Rows count from 1 and a gap leaves one row empty, so after an item on row 2 with gapAfter
    // the next one stands on row 4.
    row += c.items[i].gapAfter ? 2 : 1;
  }
  m.root.current = c.start;
  // The sample beside the menu follows the cursor; what lay under it comes
  // back when the menu closes, whichever way it ends.
  struct TSampleArea {
    const TChoiceMenu& c;
    platform::TScreenBuffer under;
    explicit TSampleArea(const TChoiceMenu& menu) : c(menu) {
      // Runs before RunMenu, so the area is saved before the first sample can cover it. The
      // destructor tests the same condition and restores only what was saved here.
      if (c.sample) platform::SaveRect(c.sampleLeft, c.sampleTop, c.sampleRight, c.sampleBottom, under);
    }
    ~TSampleArea() {
      if (c.sample) platform::RestoreRect(c.sampleLeft, c.sampleTop, under);
    }
  } sampleArea(c);
  if (c.sample)
    m.cursorMoved = [&c](uint32_t command) {
      // The sample gets the item's value, not its index; the range test keeps command numbers
      // outside the list from reaching the array.
      if (command >= 1 && command <= c.items.size()) c.sample(c.items[command - 1].value);
    };
  // The literals are split after \x01 on purpose: a hex escape takes every hex digit that follows,
  // so the E of Enter or ESC would become part of the character code.
  const std::string hint =
      K("\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam);
  // Hint row 24: the hint line above the bottom row; 25: the bottom row.
  if (c.hintRow == 25) ui::ShowKeyHintsAlt(hint);
  else ui::ShowKeyHints(hint);
  for (;;) {
    uint8_t exit = 0;
    const uint32_t chosen = ui::RunMenu(m, exit);
    if (chosen == 0) return -1;
    const size_t index = chosen - 1;
    // A disabled item can still come back from RunMenu. It is refused with a message and the menu
    // runs again with the cursor on that item, so this function does not return the index of a
    // disabled item.
    if (index < c.items.size() && !c.items[index].enabled) {
      ReportAccessDenied();
      m.root.current = int(index);
      continue;
    }
    return int(index);
  }
}

TChoiceItem Item(std::string text, int value, bool gap = false) {
  TChoiceItem i;
  i.text = std::move(text);
  i.value = value;
  i.gapAfter = gap;
  return i;
}

// A reference to the one shared record, so an assignment through it is seen at once by the other
// users of the record.
TInstallationRecord& R() { return InstallationRecord(); }

// Writes the field only when an item was taken; picking the value already set counts as taken too.
// The field is a byte, so a negative item value wraps: -3 is stored as 253 and must be read back
// through int8_t.
bool Choose(TChoiceMenu menu, uint8_t& field, bool startOnFirst = false) {
  int v = field;
  if (!RunChoiceMenu(std::move(menu), v, startOnFirst)) return false;
  field = uint8_t(v);
  return true;
}

}  // namespace

// A replacement must answer with an index into the items, not with an item's value; a negative
// answer means nothing was chosen.
THook<int(const TChoiceMenu&)> ChoiceMenuHook(DefaultChoiceMenu);

// Opens the menu on the item that holds the current value, or on the first one when no item
// matches or startOnFirst is set. With duplicate values the last match wins. The value is
// untouched when false is returned.
bool RunChoiceMenu(TChoiceMenu menu, int& value, bool startOnFirst) {
  menu.start = 0;
  if (!startOnFirst)
    for (size_t i = 0; i < menu.items.size(); ++i)
      if (menu.items[i].value == value) menu.start = int(i);
  const int index = ChoiceMenuHook(menu);
  // The index comes from a replaceable hook, so both ends are checked before it is used on the
  // list.
  if (index < 0 || index >= int(menu.items.size())) return false;
  value = menu.items[size_t(index)].value;
  return true;
}

TChoiceMenu KeyRepeatMenu() {
  TChoiceMenu m;
  m.title = K("Opakování"_kam);
  m.column = 32;
  m.row = 11;
  const char* texts[] = {"1.  5.0 zn", "2.  7.5 zn", "3.  9.2 zn", "4. 10.0 zn", "5. 15.0 zn",
                         "6. 20.0 zn", "7. 24.0 zn", "8. 26.7 zn", "9. 30.0 zn"};
  // Values run from -3 to 5, with 0 at "4. 10.0 zn". The first item is stored as byte 253 and
  // becomes -3 again in the int8_t cast of KeyRepeatDialog.
  for (int i = 0; i < 9; ++i) m.items.push_back(Item(texts[i], i - 3));
  return m;
}

TChoiceMenu KeyDelayMenu() {
  TChoiceMenu m;
  m.title = K(" Prodleva "_kam);
  m.column = 32;
  m.row = 11;
  const char* texts[] = {"1.  250 ms", "2.  500 ms", "3.  750 ms", "4. 1000 ms"};
  // Values run from -1 to 2: "1.  250 ms" gives -1, kept as byte 255, and "2.  500 ms" gives 0.
  for (int i = 0; i < 4; ++i) m.items.push_back(Item(texts[i], i - 1));
  return m;
}

TChoiceMenu UserLevelMenu() {
  TChoiceMenu m;
  m.title = K(" Uživatel "_kam);
  m.column = 25;
  m.row = 13;
  m.items = {Item(K("1. Začátečník"_kam), 0), Item(K("2. Pokročilý"_kam), 1), Item("3. Dealer", 2),
             Item("4. Expert", 3)};
  return m;
}

TChoiceMenu HeaderCharsMenu() {
  TChoiceMenu m;
  m.title = K(" Znaky záhlaví "_kam);
  m.column = 31;
  m.row = 8;
  // The value is the separator type itself, 1 to 6, and the label shows ten of its characters, so
  // the user picks by the look of the line.
  for (int t = 1; t <= 6; ++t)
    m.items.push_back(Item(std::to_string(t) + ".  " + std::string(10, common::SeparatorCharOfType(uint8_t(t))), t));
  return m;
}

TChoiceMenu ColourSchemeMenu(std::string_view title) {
  TChoiceMenu m;
  m.title = std::string(title.substr(0, 15));
  m.column = 22;
  m.row = 8;
  // The label counts from 1 and the value from 0. The gap after each odd value sets the schemes in
  // pairs, which puts the ninth on row 13: eight rows and four gaps lie above it.
  for (int s = 0; s <= 8; ++s)
    m.items.push_back(Item(std::to_string(s + 1) + ". " + ui::ColorSchemeName(uint8_t(s)), s, s % 2 == 1));
  m.sample = [](int value) { DrawColourSchemeSample(uint8_t(value)); };
  // These bounds must cover all that DrawColourSchemeSample draws, since only this rectangle is
  // restored. They end at column 19, left of the menu's column 22.
  m.sampleLeft = 3;
  m.sampleTop = 3;
  m.sampleRight = 19;
  m.sampleBottom = 11;
  return m;
}

// Draws with colour tables filled on the spot, so moving the cursor over the schemes changes
// neither the theme nor the record. The coordinates are fixed and match the sample area given in
// ColourSchemeMenu.
void DrawColourSchemeSample(uint8_t scheme) {
  ui::TColorScheme s = scheme;
  ui::TDialogColors dialog{};
  ui::FillDialogColors(s, dialog);
  // The scheme number is set again so that the list colours start from the requested scheme,
  // whatever the call above left in s.
  s = scheme;
  ui::TBrowseColors list{};
  ui::FillBrowseColors(s, list);
  ui::TMenuColors menu{};
  ui::FillMenuColors(scheme, menu);
  // The window: its area, its frame and title in the dialog colours.
  for (int row = 4; row <= 10; ++row) platform::FastWrite(4, row, std::string(15, ' '), dialog[0]);
  ui::DrawFrame(3, 3, 19, 11, ui::kDoubleFrame, dialog[1], dialog[2], " Test ");
  // A menu line: the cursor's item and a plain one.
  platform::FastWrite(4, 4, " Menu ", menu[4]);
  platform::FastWrite(10, 4, " Vstupy  ", menu[3]);
  // The inner window with a list row and an entry field.
  ui::DrawFrame(5, 6, 17, 10, ui::kSingleFrame, dialog[1], dialog[2], " Okno ");
  platform::FastWrite(6, 7, "Seznam : ", list[5]);
  platform::FastWrite(15, 7, "  ", list[3]);
  platform::FastWrite(6, 9, "Vstupy : ", dialog[10]);
  platform::FastWrite(15, 9, "  ", dialog[5]);
}

TChoiceMenu ResolutionMenu() {
  TChoiceMenu m;
  m.title = K(" Rozlišení "_kam);
  m.column = 25;
  m.row = 4;
  const char* texts[] = {"1. 25x80", "2. 30x80", "3. 34x80", "4. 25x94", "5. 30x94", "6. 34x94",
                         "7. 43x80", "8. 50x80", "9. 60x80", "A. 43x94", "B. 50x94", "C. 60x94"};
  for (int i = 0; i < 12; ++i) m.items.push_back(Item(texts[i], i + 1));
  // Value 13 is the one that ResolutionDialog tests for; the two must stay equal if resolutions
  // are added before it.
  TChoiceItem inherit = Item(K("Z. Zdědit rozměry"_kam), 13);
  inherit.hint = K("Pro provoz v okně (WIN2000,WIN-NT). Program použije vlastnosti nastavení okna."_kam);
  m.items.push_back(inherit);
  return m;
}

TChoiceMenu FontMenu() {
  TChoiceMenu m;
  m.title = K(" Písmo "_kam);
  m.column = 25;
  m.row = 13;
  m.items = {Item("1. Font (1)  ", 0), Item("2. Font (2)  ", 1), Item("3. Font (3)  ", 2)};
  return m;
}

TChoiceMenu NumberFormatMenu() {
  TChoiceMenu m;
  m.title = K(" Formát čísel "_kam);
  m.column = 25;
  m.row = 13;
  const char* ends[] = {" [1.000,--]", " [1.000,00]", " [ 1000,--]", " [ 1000,00]"};
  // Each sample is printed in its own format: the amount pictures read the
  // format the settings gave them, so it is set for the sample and put back.
  const uint8_t applied = common::AmountPictureSettings.insTypMasky;
  for (int i = 0; i < 4; ++i) {
    common::AmountPictureSettings.insTypMasky = uint8_t(i);
    // For i = 1 the label is "2. " followed by 1000 printed in format 1, and the hint ends in
    // "[1.000,00]". The format must be set before this call, which reads it from the shared
    // settings.
    TChoiceItem it = Item(std::to_string(i + 1) + ". " + common::FormatAmountForPrint(1000.0), i);
    it.hint = K("Vzor výpisu čísla : [1000] ──"_kam) + "\x10" + ends[i];
    m.items.push_back(it);
  }
  common::AmountPictureSettings.insTypMasky = applied;
  return m;
}

TChoiceMenu CodePageMenu() {
  TChoiceMenu m;
  m.title = K(" Znaková sada "_kam);
  m.column = 10;
  m.row = 11;
  m.items = {Item("1. ASCII ..... PC-850 ", 0), Item(K("2. Kamenický          "_kam), 1),
             Item("3. Latin 2 ... PC-852 ", 2)};
  return m;
}

bool KeyRepeatDialog() {
  // Starts on the first item because the lookup compares plain ints: a stored 253 would not match
  // the item value -3.
  if (!Choose(KeyRepeatMenu(), R().KeyRepeatRate, true)) return false;
  // The call takes rate and delay together, so the unchanged delay is passed along with the new
  // rate.
  ui::SetTypematicRate(int8_t(R().KeyRepeatRate), int8_t(R().KeyRepeatDelay));
  return true;
}

bool KeyDelayDialog() {
  if (!Choose(KeyDelayMenu(), R().KeyRepeatDelay, true)) return false;
  ui::SetTypematicRate(int8_t(R().KeyRepeatRate), int8_t(R().KeyRepeatDelay));
  return true;
}

const std::string& UserLevelText() { return S().userLevelText; }

bool UserLevelDialog() {
  const bool taken = Choose(UserLevelMenu(), R().UserLevel);
  // Done after a cancelled choice as well, so the text names the level that is in the record. It
  // is cut to 30 characters.
  S().userLevelText = std::string(common::UserLevelName(R().UserLevel).substr(0, 30));
  return taken;
}

bool HeaderCharsDialog() { return Choose(HeaderCharsMenu(), R().InsTypRamecku); }

bool ColourSchemeChoice(uint8_t& scheme, std::string_view title) { return Choose(ColourSchemeMenu(title), scheme); }

// The chosen value stays in the record even when the user declines to end the program after
// choosing 13; the result is then still true.
bool ResolutionDialog() {
  if (!Choose(ResolutionMenu(), R().InsVideoMode)) return false;
  if (R().InsVideoMode == 13) {
    ReportHook(BoxedLineHook("WIN2000/WIN-NT") +
               K("Nastavení je určeno pro provoz v okně. Dědí se jeho rozměry. "
                 "~~Levým tlačítkem myši klikněte na levý horní roh okna: \x02Vlastnosti\x02. "
                 "V záložce \x01OBRAZOVKA\x01 upravte rozměry. ~~Poté je nutno znovu spustit program "
                 "\x04ORB\x04."_kam));
    if (QuestionHook(BoxedLineHook(K("Změna v nastavení se projeví až po startu."_kam)) +
                     K("Chcete ukončit program \x03ORBANEX\x03? "_kam)))
      Halt(500);
  }
  return true;
}

bool FontDialog() { return Choose(FontMenu(), R().InsFonty); }
bool NumberFormatDialog() { return Choose(NumberFormatMenu(), R().InsTypMasky); }

bool CodePageDialog() {
  if (!Choose(CodePageMenu(), R().CrtVystKod)) return false;
  // Follows the code page and is not a choice of its own: it is 1 for Kamenický, value 1, and 0
  // for PC-850 and PC-852.
  R().InsUseSpecChar = R().CrtVystKod == 1 ? 1 : 0;
  return true;
}

THook<void(int)> ForeignLanguageActionHook([](int item) { LogStandIn(K("Cizí jazyk "_kam) + std::to_string(item)); });

namespace {
std::string LanguageCodeText(uint8_t code) {
  switch (code) {
    case 1: return "DE";
    case 2: return "EN";
    case 3: return "IT";
    // Two blanks keep the brackets as wide as with a code, matching the "[  ]" of the switched-off
    // item in LanguageChoiceMenu.
    default: return "  ";
  }
}
}  // namespace

TChoiceMenu ForeignLanguageMenu() {
  TChoiceMenu m;
  m.title = K("Cizí jazyk"_kam);
  m.column = 40;
  m.row = 10;
  const uint8_t code = Naming().ForeignLanguageCode;
  m.items = {Item(K("1. Výběr jazyka : ["_kam) + LanguageCodeText(code) + "]", 1), Item(K("2. Skupiny účtů"_kam), 2),
             Item(K("3. Účtová osnova"_kam), 3), Item(K("4. Definice textů"_kam), 4)};
  // The text definitions need a language, so the item is disabled while the code is 0. The account
  // groups and the chart of accounts stay open.
  m.items[3].enabled = code != 0;
  return m;
}

TChoiceMenu LanguageChoiceMenu() {
  TChoiceMenu m;
  m.title = K("Výběr jazyka"_kam);
  m.column = 30;
  m.row = 13;
  m.items = {Item("1. Vypnuto  [  ]", 0), Item(std::string("2. Německy  [DE]"_kam), 1), Item("3. Anglicky [EN]", 2),
             Item("4. Italsky  [IT]", 3)};
  return m;
}

// Keeps three places in step: the naming settings in use, the global settings in memory and the
// register value. The write must stand between opening and closing the register.
void SetForeignLanguage(uint8_t code) {
  Naming().ForeignLanguageCode = code;
  GlobalSettings().InsJazykTyp = code;
  OpenGlobalRegisterHook();
  WriteGlobalRegisterValueHook("FGlobal", "InsJazykTyp", std::to_string(code));
  CloseGlobalRegisterHook();
}

void ForeignLanguageDialog() {
  int item = 1;
  for (;;) {
    // Built anew in each round, so that a language just chosen shows in the brackets and enables
    // or disables item 4. The variable item keeps the cursor on the last choice.
    TChoiceMenu menu = ForeignLanguageMenu();
    if (!RunChoiceMenu(menu, item)) return;
    // ChoiceMenuHook may be replaced by one that lets a disabled item through, so the state is
    // checked here too. Item values are 1 to 4 in list order, hence the index item - 1.
    if (!menu.items[size_t(item - 1)].enabled) {
      ReportAccessDenied();
      continue;
    }
    if (item == 1) {
      int code = Naming().ForeignLanguageCode;
      if (RunChoiceMenu(LanguageChoiceMenu(), code)) SetForeignLanguage(uint8_t(code));
      continue;
    }
    // The mode is on just for the length of the action, so code reached from the hook can tell a
    // foreign language edit from a normal one.
    Naming().ForeignLanguageMode = true;
    ForeignLanguageActionHook(item);
    Naming().ForeignLanguageMode = false;
  }
}

namespace {

// Where the item with the command stands: its submenu and its index there.
bool FindMenuItemPlace(ui::TSubMenu& s, uint32_t command, ui::TSubMenu*& sub, size_t& index) {
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].command == command && !s.items[i].sub) {
      sub = &s;
      index = i;
      return true;
    }
    if (s.items[i].sub && FindMenuItemPlace(*s.items[i].sub, command, sub, index)) return true;
  }
  return false;
}

// The item chosen last (the menu's remembered path) when it has the command.
bool LastChosenIs(ui::TMenu& m, uint32_t command) {
  ui::TSubMenu* s = &m.root;
  ui::TMenuItem* it = nullptr;
  for (int idx : m.lastPath) {
    if (s == nullptr || idx < 0 || idx >= int(s->items.size())) return false;
    it = &s->items[size_t(idx)];
    s = it->sub.get();
  }
  return it != nullptr && it->command == command && !it->sub;
}

std::string MenuItemText(const ui::TMenu& m, const ui::TMenuItem& it) {
  return m.itemValue ? m.itemValue(it.command, it.text) : it.text;
}

// PgDn ends the one-field entry as Enter does; the key read last is kept.
uint16_t PgDnAsEnter(const std::function<uint16_t()>& inner, uint16_t& last) {
  last = inner ? inner() : platform::ReadKeyWord();
  return last == platform::kKeyPgDn ? platform::kKeyEnter : last;
}

constexpr uint8_t kEntryF3 = 39;
constexpr uint8_t kEntryEscape = 64;
constexpr uint8_t kEntryMouseCancel = 66;

}  // namespace

// Finds the line of a command's item, saves what is there and draws the item in the cursor colour.
// On false nothing was saved or drawn, so CloseMenuLine belongs only after true. Items of a
// horizontal menu are refused.
bool OpenMenuLine(ui::TMenu& m, uint32_t command, TMenuLine& place) {
  ui::TSubMenu* sub = nullptr;
  size_t index = 0;
  if (!FindMenuItemPlace(m.root, command, sub, index) || sub->horizontal) return false;
  const ui::TMenuItem& item = sub->items[index];
  // The item's line as the menu draws it.
  const int frame = sub->framed ? 1 : 0;
  // Item rows count from 1 inside the frame. With a framed submenu at left 10, top 5 and the item
  // on row 3, the line starts in column 11 on row 5 + 1 + 3 - 1 = 8.
  const int left = sub->left + frame, row = sub->top + frame + item.row - 1;
  int width = sub->width;
  // A submenu without a set width is as wide as its longest item, measured with the shown values
  // included.
  if (width <= 0)
    for (const ui::TMenuItem& it : sub->items) width = std::max(width, int(MenuItemText(m, it).size()));
  width = std::max(width, 1);
  const int right = std::min(left + width - 1, platform::ScreenColumns());
  // A line wholly outside the screen is refused here; one that merely runs past the right edge was
  // already clipped to the last column above.
  if (row < 1 || row > platform::ScreenRows() || left > right) return false;
  place.left = left;
  place.right = right;
  place.row = row;
  platform::SaveRect(left, row, right, row, place.under);
  std::string line = MenuItemText(m, item);
  // Padded or cut to the exact width of the saved rectangle, so the write stays within what
  // CloseMenuLine restores.
  line.resize(size_t(right - left + 1), ' ');
  platform::FastWrite(left, row, common::ScreenCodePage(line), m.colors[4]);
  // An item that shows its value as "[...]" at its end keeps the brackets:
  // the field takes the value's place between them.
  place.fieldRight = right;
  place.fieldLeft = left;
  const size_t open = line.rfind('[');
  // Tested on the padded line, so it holds only when the bracket stands in the line's last column.
  // A shorter text ends in blanks and leaves the whole line to the field.
  if (line.size() >= 3 && line.back() == ']' && open != std::string::npos) {
    place.fieldRight = right - 1;
    place.fieldLeft = left + int(open);
  }
  return true;
}

void CloseMenuLine(const TMenuLine& place) { platform::RestoreRect(place.left, place.row, place.under); }

// Shows the editor's keys for as long as the object lives: the row above the bottom one is saved
// here and put back by the destructor, whichever way the editor is left.
TEditorHintLine::TEditorHintLine(bool characterTable) : row_(platform::ScreenRows() - 1) {
  if (row_ < 1) return;
  platform::SaveRect(1, row_, platform::ScreenColumns(), row_, under_);
  std::string text(
      K("\x01"
        "Enter\x02-Potvrzení "_kam));
  if (characterTable)
    text +=
        K("\x01"
          "F3\x02-Tabulka znaků "_kam);
  text +=
      K("\x01"
        "ESC\x02-Únik beze změny"_kam);
  ui::ShowKeyHints(text);
}

TEditorHintLine::~TEditorHintLine() {
  if (row_ >= 1) platform::RestoreRect(1, row_, under_);
}

// Edits a copy of the setting in a field one column wide at the right end of the item's line. The
// copy is stored after Enter, PgDn or a choice from the table; only the confirmed entry also saves
// the installation files.
TCharacterEditEnd EditCharacterSetting(ui::TMenu& m, uint32_t command, uint8_t lowest, uint8_t highest, char& setting) {
  TMenuLine place;
  if (!OpenMenuLine(m, command, place)) return ceLeft;
  if (LastChosenIs(m, command) && m.ChosenKey == platform::kKeySpace) setting = ' ';
  // For an item ending in "[x]" fieldRight is the column just before the closing bracket, where
  // the single character stands.
  const int row = place.row, fieldColumn = place.fieldRight;

  const ui::TDialogColors colours = ui::ColorSets().DialogColors;
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  ui::SetEntryWindow(s, fieldColumn, row, fieldColumn, row, 0, colours[0], colours[1]);
  ui::SetWrapMode(s, 2);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  char value = setting;
  ui::AddCharField(s, "", 1, 1, "X", 1, 1, 0, char(lowest), char(highest), value);
  // The range is checked when the value is confirmed; F3 opens the table
  // whatever the field holds (a blank after Space may lie outside it).
  uint16_t lastKey = 0;
  if (ui::TEntryField* f = s.last) {
    ui::TFieldValidateProc rangeCheck = f->validate;
    // Wraps the field's own range check. It refers to lastKey, a local variable, so the screen has
    // to be disposed of before this function returns.
    f->validate = [rangeCheck, &lastKey](ui::TEntryField& field, uint8_t& code, std::string& message) {
      return lastKey == platform::KeyF(3) || !rangeCheck || rangeCheck(field, code, message);
    };
  }
  MessageLineHook(K("F3-tabulka znaků"_kam));
  const TEditorHintLine hints(true);
  // The reader in force is kept so that the wrapper can call it and it can be put back later.
  auto keptReader = ui::EntryState().keyReader;
  ui::SetEntryKeyReader([keptReader, &lastKey] { return PgDnAsEnter(keptReader, lastKey); });

  TCharacterEditEnd end = ceLeft;
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
    if (cmd == kEntryF3) {
      // The table runs with the original reader; with the wrapper, PgDn would reach it as Enter.
      ui::SetEntryKeyReader(keptReader);
      char chosen = value;
      const bool taken = ui::CharacterTable(lowest, highest, chosen);
      ui::SetEntryKeyReader([keptReader, &lastKey] { return PgDnAsEnter(keptReader, lastKey); });
      if (!taken) continue;  // back to the field
      value = chosen;
      end = ceFromTable;
      break;
    }
    // Any exit code other than these two cancels, or the F3 handled above, counts as confirmed.
    end = cmd == kEntryEscape || cmd == kEntryMouseCancel ? ceLeft : ceConfirmed;
    break;
  }
  // Must happen on the way out: the installed reader holds a reference to the local lastKey, which
  // is gone once the function returns.
  ui::SetEntryKeyReader(keptReader);
  ui::DisposeEntryScreen(s);
  MessageLineHook("");
  CloseMenuLine(place);
  if (end == ceLeft) return ceLeft;
  setting = value;
  // A character from the table is kept in memory; it is saved with the
  // installation record at the normal end of the program.
  if (end == ceConfirmed) SaveInstallationFilesHook();
  return end;
}

TCharacterEditEnd EditCharacterSetting(uint32_t command, uint8_t lowest, uint8_t highest, char& setting) {
  // Before the main menu is built there is no line to edit on, so the entry ends with nothing
  // taken.
  if (!MainMenuBuilt()) return ceLeft;
  return EditCharacterSetting(MainMenu(), command, lowest, highest, setting);
}

void RegisterSettingsDialogs() {
  RegisterModuleEntry("ForeignLanguageDialog", [](const TCommandCall&) { ForeignLanguageDialog(); });
  // The handler set before is kept and gets the commands not handled here, so units that
  // registered earlier go on working. The result tells the caller whether a value was taken.
  auto previous = SettingsDialogHook.Get();
  SettingsDialogHook.Set([previous](uint16_t command) {
    switch (command) {
      case 506:
      case 507:
      case 508:
      case 510: {
        // The four palette commands share one path: pick the theme field and the title, let the
        // user choose, then apply the theme. A cancelled choice leaves before anything is applied
        // or redrawn.
        TColourTheme& t = EditedTheme();
        uint8_t& field = command == 506   ? t.Paleta_HlMenu
                         : command == 507 ? t.Paleta_Seznam
                         : command == 508 ? t.Paleta_Sestav
                                          : t.Paleta_Formul;
        const char* title = command == 506   ? " Menu "
                            : command == 507 ? " Seznamy "
                            : command == 508 ? " Sestavy "
                                             : "";
        // A named string, since string_view owns no text: it has to live until ColourSchemeChoice
        // returns.
        const std::string formTitle = K(" Formuláře "_kam);
        if (!ColourSchemeChoice(field, command == 510 ? std::string_view(formTitle) : std::string_view(title)))
          return false;
        ApplyColourTheme();
        if (command == 506) {
          // The menu reopens at the same item.
          RedrawMainMenu();
          platform::StuffKey(platform::kKeyEnter);
        }
        // The main menu was redrawn in full for 506; for the lists and reports a refresh of the
        // values beside the items is enough.
        if (command == 507 || command == 508) RefreshMenuValues();
        return true;
      }
      case 515: return ScreenSaverColourDialog();
      case 512:
        if (!CodePageDialog()) return false;
        RedrawMainMenu();
        ApplyInstallationRecordHook();
        return true;
      case 518: return ResolutionDialog();
      case 520:
        if (!FontDialog()) return false;
        ApplyInstallationRecordHook();
        RefreshMenuValues();
        return true;
      case 523: return KeyRepeatDialog();
      case 524: return KeyDelayDialog();
      case 689:
        if (!HeaderCharsDialog()) return false;
        RefreshMenuValues();
        return true;
      case 706:
        if (!NumberFormatDialog()) return false;
        RefreshMenuValues();
        // Saves at once; the other commands handled in this switch contain no such call here.
        SaveInstallationFilesHook();
        return true;
      case 773: {
        // A cancelled choice still renews UserLevelText, but the menu values are refreshed only
        // when a level was taken.
        const bool taken = UserLevelDialog();
        if (taken) RefreshMenuValues();
        return taken;
      }
      default: return previous(command);
    }
  });
}

}  // namespace orb::shell
