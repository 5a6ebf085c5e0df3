/*
 * Gathers small, mostly independent dialogs and the text output to the customer display. The
 * notices and questions build a text and pass it to the program's hooks, while the two pickers
 * fill a pick list and run it until the user chooses or leaves. Display output goes through
 * DisplayText, which prepares the device before each text and gives up quietly when there is no
 * port or a device error is pending. The one value kept between calls is the chart-language check
 * box.
 */
#include "ui/entry/small_dialogs.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/marks.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/currency.h"
#include "common/devices/device_output.h"
#include "ui/entry/dialogs.h"
#include "common/enum_names.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TSmallDialogState g_state;

}  // namespace

TSmallDialogState& SmallDialogState() { return g_state; }

// Resets the check box and also the replaceable sources, among them the one that supplies the
// customer display's port.
void ResetSmallDialogs() {
  g_state = TSmallDialogState{};
  ResetSmallDialogSources();
}

bool RequireSelectedRecords() {
  using namespace recfile;
  // The order matters: records are counted after the selection is known to be open and not null.
  if (SelectionState.SelectionOpen && SelectionState.Selection != nullptr &&
      SelectedRecordCount(SelectionState.Selection) > 0)
    return true;
  // The literal is split after \x02 because the E of Enter is a hexadecimal digit and would be
  // read as part of the escape.
  WarningHook(BoxedLineHook("Vyberte záznamy pro změnu období"_kam) + std::string("Můžete použít klávesy :~~"_kam) +
              "<\x02"
              "Enter\x02> nebo <\x02" +
              std::string("Mezerník"_kam) + "\x02> nebo <\x02Insert\x02> ");
  return false;
}

void ShowPeriodClosed(std::string_view title) {
  WarningHook(BoxedLineHook(title.substr(0, 30)) + std::string("Období [\x02"_kam) +
              PeriodWithCentury(PeriodSettings.ucetniObdobi) + std::string("\x02] je uzavřeno."_kam) + "~~" +
              std::string("\x01Musíte nejdříve provést zrušení uzávěrky.\x01"_kam));
}

// True means go on with the remaining work; the invoice itself is skipped either way. Just the
// first six characters of the number are shown.
bool AskInvoiceExistsContinue(std::string_view number) {
  return QuestionHook("Faktura [" + std::string(number.substr(0, 6)) +
                      std::string("] už existuje, proto nebude převzata."_kam) + "~" +
                      std::string("Chcete ještě pokračovat ve zpracování ?"_kam));
}

bool AskCheckDataFiles() { return QuestionHook("Provést kontrolu datových souborů?"_kam); }

void ShowDirectoryHint() {
  TWindow* w = nullptr;
  TitledWindowHook(w, ColorSets().DialogColors, 2, 3, 45, 7, " Nápověda "_kam, false);
  const uint8_t attr = ColorSets().DialogColors[0];
  WriteInWindow(2, 1, ScreenCodePage("Adresář, který začíná <\\> doplní program"_kam), attr);
  WriteInWindow(2, 2, ScreenCodePage("před otevřením souboru zleva aktuálním  "_kam), attr);
  WriteInWindow(2, 3, ScreenCodePage("adresářem (včetně aktuálního disku) ... "_kam), attr);
}

// Each set lists one-byte characters in the order the picker offers them. Set 6 is sets 4 and 5
// joined.
std::string SpecialCharacterSet(int set) {
  switch (set) {
    case 0: return std::string("äÄüÜöÖôÔĺĹ■~«»"_kam);
    case 1: return std::string("äÄüÜöÖôÔ"_kam);
    case 2: return std::string("äÄüÜôÔöÖĺĹ■~"_kam);
    case 3: return std::string("#$%&§«»░▒░Σ≥≤"_kam);
    case 4: return std::string("┌┐│─└┘"_kam);
    case 5: return std::string("╔╗║═╚╝"_kam);
    case 6: return std::string("┌┐│─└┘╔╗║═╚╝"_kam);
    case 7: return std::string("┌┬┐├┼┤└┴┘│─"_kam);
    case 8: return std::string("╔╦╗╠╬╣╚╩╝║═"_kam);
    case 9: return std::string("┌┬┐├┼┤└┴┘╔╦╗╠╬╣╚╩╝"_kam);
    default: return {};
  }
}

std::string SpecialCharacterFileName(int set) { return "_ZNAKY" + std::to_string(set) + ".INS"; }

// Lets the user replace a built-in set: the first use writes it to a file, and later uses take
// that file's first line, up to 20 characters. An empty file or first line keeps the built-in set.
// Returns 0 when the set is empty or nothing is chosen.
uint8_t PickSpecialCharacter(int set) {
  std::string chars = SpecialCharacterSet(set);
  std::vector<std::string> lines;
  const std::string file = SpecialCharacterFileName(set);
  if (!ReadTextFileLines(file, lines)) {
    WriteTextFileLines(file, {chars});
  } else if (!lines.empty() && !lines[0].empty()) {
    chars = lines[0].substr(0, 20);
  }
  const int count = int(chars.size());
  if (count == 0) return 0;
  // An even count up to 16 gets two columns, other counts above one get three: 8 characters make 2
  // columns, 13 make 3.
  const int columns = count == 1 ? 1 : (count % 2 == 0 && count <= 16) ? 2 : 3;
  TPickList p;
  CenterBox(columns * 5 + 1, count / columns + 3, p.left, p.top, p.right, p.bottom);
  p.framed = true;
  p.title = "\x10" + std::to_string(set) + "\x11";
  p.colors = ColorSets().PickColors;
  p.items = count;
  p.columns = columns;
  // Items count from 1, the string from 0. The reference to chars holds because the list finishes
  // running before this function returns.
  p.line = [&chars](int i) {
    TPickItem it;
    it.text = std::string(" ") + chars[size_t(i - 1)] + " ";
    return it;
  };
  if (!RunPickList(p) || p.command != pkSelect) return 0;
  return uint8_t(chars[size_t(p.choice - 1)]);
}

// code is both the starting position and the result; it stays unchanged when the range is reversed
// or the user leaves without choosing.
bool PickCharacterCode(uint8_t first, uint8_t last, uint8_t& code) {
  if (last < first) return false;
  TPickList p;
  p.left = 10;
  p.top = 6;
  p.right = 71;
  p.bottom = 20;
  p.framed = true;
  p.colors = ColorSets().PickColors;
  p.items = last - first + 1;
  p.columns = 20;
  // A code outside the range starts at the first item; with first 128, code 130 starts at item 3.
  p.choice = code >= first && code <= last ? code - first + 1 : 1;
  p.line = [&p, first](int i) {
    TPickItem it;
    const uint8_t c = uint8_t(first + i - 1);
    it.text = std::string(" ") + char(c) + " ";
    // Drawing the current item also writes its code into the top frame, so the number follows the
    // cursor. The padding keeps the bracket in place: 65 gives [#65 ].
    if (i == p.choice) {
      std::string t = "[#" + std::to_string(c);
      t.resize(5, ' ');
      t += "]";
      platform::FastWrite(p.left + 53 - 1, p.top, t, p.colors[1]);
    }
    return it;
  };
  if (!RunPickList(p) || p.command != pkSelect) return false;
  code = uint8_t(first + p.choice - 1);
  return true;
}

void ChartLanguageCheckBox(TEntryScreen& s, int row, int column) {
  std::string prompt = std::string("Účtová osnova : "_kam) + std::string(DocumentLanguageName(ChartLanguageHook()));
  // The field takes the column before the row, the reverse of this function's own parameters.
  AddCheckBoxField(s, prompt, column, row, g_state.chartLanguageTexts);
}

char BoolToChar(bool value) { return value ? char(127) : ' '; }

std::string CustomerDisplayTable() {
  std::string t = "CuedaDTceELIllAAEzZooOuUyOUSLYRtaiounNUOsrrRCS";
  // Codes beyond the listed letters come out as blanks.
  t.resize(128, ' ');
  return t;
}

void InitCustomerDisplay() {
  TSerialPort* port = SmallDialogSources().customerDisplayPort();
  if (port == nullptr || LastDeviceError() != 0) return;
  SendToDevice(port, std::string("\x04\x01\x43\x31\x58\x17", 6), kCustomerDisplayTimeOut);
  platform::Delay(1);
}

void DisplayText(std::string_view text) {
  TSerialPort* port = SmallDialogSources().customerDisplayPort();
  if (port == nullptr || LastDeviceError() != 0) return;
  InitCustomerDisplay();
  // Tested again because the preparation sends to the device itself and may have failed.
  if (LastDeviceError() != 0) return;
  SendToDevice(port, ConvertByTable(text, CustomerDisplayTable()), kCustomerDisplayTimeOut);
  platform::Delay(1);
}

void DisplayGreeting() { DisplayText("Dobry den ..."); }

}  // namespace orb::ui
