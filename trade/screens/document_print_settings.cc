/*
 * Asks how a document or list is to be printed and keeps the answers. SaveAndPrintDialog fills the
 * shared settings, DocumentPrintDialog loads the stored section over them, lets the user edit and
 * stores them again, and a confirmed result goes on to the installation record and the copy count.
 * PrintOutputChoice asks just for an output and a range of lines. For cash sales the amounts are
 * also drawn in big digits, five text rows high. The dialogs share one dialog state, so each one
 * that changes its button hook or start field puts the old value back.
 */
#include "trade/screens/document_print_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "common/enum_names.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "platform/console.h"
#include "platform/file.h"
#include "print/core/print_choice.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "shell/settings/print_output_settings.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::trade {

namespace {

constexpr uint8_t kFileCode = 117;  // F_TISK_A.INI of the working folder

// One string for each screen row of the big characters. Digit d starts at column 5*d+1 and is four
// wide; the minus is read from column 50, the full stop from 58 and the comma from 63. The # in
// column 65 only closes the row, and the cut to 64 characters on loading drops it.
const std::array<std::string_view, 5> kDefaultBigDigits = {
    "▄▄▄▄   ▄  ▄▄▄▄ ▄▄▄▄ ▄    ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄               #"_kam,
    "█  █  ▄█  ▀  █    █ █    █    █       █ █  █ █  █               #"_kam,
    "█  █   █  ▄▄▄█  ▄▄█ █ ▄  ▀▀▀█ █▀▀█   █  █▄▄█ █▄▄█  ▄▄▄          #"_kam,
    "█  █   █  █       █ ▀▀█▀ ▄  █ █  █  █   █  █ ▄  █               #"_kam,
    "▀▀▀▀  ▀▀▀ ▀▀▀▀ ▀▀▀▀   ▀  ▀▀▀▀ ▀▀▀▀  ▀   ▀▀▀▀ ▀▀▀▀         ▀    █#"_kam,
};

TDocumentPrintSettings gSettings;

// Reads a short decimal number and answers -1 for anything else: blank text, a sign or letter,
// more than three characters, or a value outside low to high. The length limit also keeps
// std::stoi from overflowing. With limits 1 and 99, "07" gives 7 and "100" gives -1.
int ByteValue(const std::string& text, int low, int high) {
  const std::string t = common::TrimText(text);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 3) return -1;
  const int v = std::stoi(t);
  return v < low || v > high ? -1 : v;
}

// The amount as "##.###.###,&&": groups of thousands with full stops, two
// decimals after a comma, right-aligned in 13.
std::string BigAmountText(double amount) {
  const bool negative = amount < 0;
  // Rounding to whole hundredths comes before the split, so a carry reaches the whole part: 0.999
  // becomes 100 hundredths and prints as 1,00.
  const long long cents = std::llround(std::fabs(amount) * 100);
  std::string whole = std::to_string(cents / 100);
  // Works from the right so that earlier insertions don't shift later ones: 1234567 becomes
  // 1234.567 at position 4 and then 1.234.567 at position 1.
  for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(size_t(i), ".");
  char decimals[4];
  std::snprintf(decimals, sizeof decimals, "%02lld", cents % 100);
  std::string t = (negative ? "-" : "") + whole + "," + decimals;
  if (t.size() < 13) t.insert(0, 13 - t.size(), ' ');
  return t;
}

// Cuts count columns from the 1-based column from. A row that is too short, as one from the INI
// file may be, is filled with blanks, so a character keeps the same width in all five rows.
std::string Glyph(const std::string& row, int from, int count) {
  std::string g = from - 1 < int(row.size()) ? row.substr(size_t(from - 1), size_t(count)) : std::string();
  g.resize(size_t(count), ' ');
  return g;
}

// An output as its radio item names it: the slot's name, its output name
// and where its print goes (the printer, the CUPS queue, the device or the
// file), in at most 35 characters.
std::string OutputLabel(int output) {
  std::string name = shell::PrintOutputName(output);
  // Short names are filled to eight characters so that the braces line up; longer ones stay whole.
  name.resize(std::max<size_t>(name.size(), 8), char(250));
  std::string label = name + (output == 4 ? std::string(" {Soubor}") : " {" + common::PrinterOutputName(output) + "}");
  const std::string where = shell::PrintOutputDestination(output);
  if (!where.empty()) label += " " + where;
  return label.substr(0, 35);
}

// A frame round a group of a dialog's fields, in the entry screen's own
// columns and rows, with its title in the top edge.
struct TFieldGroupFrame {
  int left, top, right, bottom;
  std::string_view title;
};

// Goes through the entry screen's own coordinates, so the frames stay with the fields wherever the
// window stands.
void DrawFieldGroupFrames(const ui::TEntryScreen& s, std::initializer_list<TFieldGroupFrame> frames) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  for (const TFieldGroupFrame& f : frames)
    ui::DrawFrame(ui::EntryScreenColumn(s, f.left), ui::EntryScreenRow(s, f.top), ui::EntryScreenColumn(s, f.right),
                  ui::EntryScreenRow(s, f.bottom), ui::kSingleFrame, c[0], c[0], f.title);
}

// Draws each amount as a label with five rows of big digits under it, which is why the blocks step
// by six: labels on rows 1, 7 and 13, digits from rows 2, 8 and 14. On a screen of 25 rows or
// fewer the received amount is left out and the change moves up into its place. p.BigDigits must
// be loaded before.
void DrawCashAmounts(ui::TEntryScreen& s, const TDocumentPrintSettings& p) {
  const int column = ui::EntryScreenColumn(s, 2);
  const auto draw = [&](int row, std::string_view label, double amount, uint8_t attribute) {
    platform::FastWrite(column, ui::EntryScreenRow(s, row - 1), common::ScreenCodePage(label), s.promptColor);
    const auto lines = BigAmountLines(amount, p.BigDigits);
    for (int i = 0; i < 5; ++i)
      platform::FastWrite(column, ui::EntryScreenRow(s, row + i), common::ScreenCodePage(lines[size_t(i)]), attribute);
  };
  int row = 2;
  draw(row, "K úhradě"_kam, p.Total, 2);
  if (platform::ScreenRows() > 25) {
    row += 6;
    draw(row, "Přijato"_kam, p.Received, 10);
  }
  row += 6;
  draw(row, "Vrátit na zpět"_kam, p.Received - p.Total, 14);
}

bool PrintParametersDialog(TDocumentPrintSettings& p);

// The four outputs as radio items from row `first` on; the chosen one in
// outputs.
void AddOutputRadios(ui::TEntryScreen& s, int first, std::array<bool, 4>& outputs) {
  for (int o = 1; o <= 4; ++o) {
    ui::AddCustomField(
        s, OutputLabel(o), first + o, 8, "XXX", first + o, 4, 0, 1,
        [o, &outputs](void*, int, int step, std::string& t) {
          // A nonzero step chooses this output, clearing all four marks first so that just one
          // remains; step 0 only fetches the text. The array is held by reference and must outlive
          // the dialog.
          if (step != 0) outputs.fill(false), outputs[size_t(o - 1)] = true;
          t = ui::RadioButtonText(outputs[size_t(o - 1)]);
        },
        &outputs);
  }
  // A choice unmarks the output marked before: all of them are drawn anew.
  s.postEdit = [previous = s.postEdit](ui::TEntryScreen& sc) {
    // The handler installed earlier runs after the redraw, so whatever it draws itself stays on
    // the screen.
    ui::DrawEntryScreen(sc);
    if (previous) previous(sc);
  };
}
// Answers the first marked output, or output 1 when none is marked.
int ChosenOutput(const std::array<bool, 4>& outputs) {
  for (int o = 1; o <= 4; ++o)
    if (outputs[size_t(o - 1)]) return o;
  return 1;
}

// A dialog with four buttons whose command 5 opens the output settings.
bool RunOutputDialog(const ui::TDialogSetupProc& setup, std::string_view settings, int width, int height,
                     std::string_view title, std::string_view confirm) {
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, confirm, 1);
  ui::AddButton(bar, count, "Změna"_kam, 2);
  ui::AddButton(bar, count, settings, 5);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  ui::TDialogState& d = ui::DialogState();
  // The dialog state is shared, and this dialog can run on top of DocumentPrintDialog, whose own
  // hook for command 5 has to work again once this one closes.
  const auto savedHook = d.DialogButtonHook;
  d.DialogButtonHook = [](ui::TEntryScreen&, uint8_t command, int&) {
    if (command == 5) shell::OutputSettingsDialog();
  };
  // The dialog starts on its first button, whatever the dialog before it chose.
  const int16_t savedStart = d.DialogStartField;
  d.DialogStartField = -1;
  const bool ok = ui::RunDialog(nullptr, setup, bar, width, height, title);
  d.DialogStartField = savedStart;
  d.DialogButtonHook = savedHook;
  return ok;
}

}  // namespace

TDocumentPrintSettings& DocumentPrintSettings() { return gSettings; }

// The fourth character is replaced by # because SetStandardFormPath switches it between _ and -.
// Both variants of a form thus share one section: PRN-FAKT and PRN_FAKT at station 1 both give
// Tisk-PRN#FAKT.01.
std::string PrintSettingsSection(std::string_view formBase, int station) {
  std::string base(formBase);
  if (base.size() >= 4) base[3] = '#';
  char number[8];
  std::snprintf(number, sizeof number, "%02d", station);
  return "Tisk-" + base + "." + number;
}

// The description is the first line of the form file, taken from its first 256 bytes and at most
// 255 characters long. A blank name, or a file that can't be opened or read, gives the text that
// the form was not found.
std::string ReadFormDescription(std::string_view fileName) {
  const std::string missing("Formulář nebyl nalezen !"_kam);
  platform::TFileHandle handle{};
  if (common::TrimText(fileName).empty() ||
      platform::OpenFile(shell::GetFormsFolder() + common::TrimText(fileName), true, true, handle) != platform::deNone)
    return missing;
  char buffer[256];
  size_t done = 0;
  const platform::TDosError e = platform::ReadAt(handle, 0, buffer, sizeof buffer, done);
  platform::CloseFile(handle);
  if (e != platform::deNone) return missing;
  std::string line(buffer, done);
  const size_t end = line.find_first_of("\r\n");
  return line.substr(0, std::min<size_t>(end == std::string::npos ? line.size() : end, 255));
}

// FormBase must be set by the caller, since it names the section and the default form file. Other
// values come from the INI file, with fallbacks from the installation record, the current copy
// count and the print choice. CashSale and the amounts are left alone.
void LoadDocumentPrintSettings(TDocumentPrintSettings& s) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  s.Section = PrintSettingsSection(s.FormBase, shell::StationNumber());
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetFileName(kFileCode));
  const auto read = [&](std::string_view key, const std::string& fallback) {
    return common::ReadIniValue(ini, s.Section, key, fallback);
  };
  // Only a stored 0 means the standard type; other numbers and unreadable text, which ByteValue
  // turns into -1, both end as 1.
  const int type = ByteValue(read("TypTisku", "1"), 0, 255);
  s.PrintType = type == 0 ? 0 : 1;
  // A count outside 1 to 99 is not pulled to the nearest limit but replaced by 1, so 150 gives one
  // copy. The output below is handled alike with limits 1 to 4.
  const int copies = ByteValue(read("PocetVytisku", std::to_string(int(print::PrintCopies()))), 1, 99);
  s.Copies = uint8_t(copies < 0 ? 1 : copies);
  const int output = ByteValue(read("VystupTisku", std::to_string(int(ins.VystupSestavy))), 1, 4);
  s.Output = uint8_t(output < 0 ? 1 : output);
  // With the base PRN-FAKT and the letter F the default is PRN-FAKT.F01, which fills the 12
  // characters exactly.
  s.FormFile = common::TrimText(read("FrmTisku", s.FormBase + "." + print::PrintChoice().FormVariantLetter + "01"))
                   .substr(0, 12);
  // Has to follow the form file, because the fallback is read from that form. The form is opened
  // even when a description is stored, as the fallback is worked out before the call.
  s.Description = read("PopTisku", ReadFormDescription(s.FormFile).substr(0, 40)).substr(0, 40);
  // Only a stored 0 switches this off; a blank or any other text counts as on. The next setting
  // follows the same rule.
  s.Preview = common::TrimText(read("UkazTisk", "1")) != "0";
  s.ShowChangeAgain = common::TrimText(read("UkazZnovu_PV", "1")) != "0";
  // The big digits have a section of their own, shared by all forms and stations, with keys Z1 to
  // Z5.
  for (size_t i = 0; i < 5; ++i)
    s.BigDigits[i] =
        common::ReadIniValue(ini, "VelkeZnaky", "Z" + std::to_string(i + 1), std::string(kDefaultBigDigits[i]))
            .substr(0, 64);
  common::SaveIniFile(ini);
}

// Loads the file afresh and changes just the keys of this section, so the sections of other forms
// and stations are kept. s.Section is filled by LoadDocumentPrintSettings, which therefore has to
// run first. The big digits are not written back.
void StoreDocumentPrintSettings(const TDocumentPrintSettings& s) {
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetFileName(kFileCode));
  const auto write = [&](std::string_view key, const std::string& value) {
    common::WriteIniValue(ini, s.Section, key, value);
  };
  write("TypTisku", std::to_string(int(s.PrintType)));
  write("FrmTisku", s.FormFile);
  write("PopTisku", s.Description);
  write("PocetVytisku", std::to_string(int(s.Copies)));
  write("UkazTisk", s.Preview ? "1" : "0");
  write("UkazZnovu_PV", s.ShowChangeAgain ? "1" : "0");
  write("VystupTisku", std::to_string(int(s.Output)));
  common::SaveIniFile(ini);
}

// Builds the five screen rows of an amount by setting the glyphs side by side. Each result ends in
// one blank, which also gives a margin on the right.
std::array<std::string, 5> BigAmountLines(double amount, const std::array<std::string, 5>& rows) {
  const std::string text = BigAmountText(amount);
  std::array<std::string, 5> out;
  for (size_t r = 0; r < 5; ++r) {
    std::string line;
    for (char c : text) {
      // A digit takes five columns with its leading blank; digit 7, for example, is read from
      // column 36. A space takes six, a minus five, a full stop or comma two.
      if (c >= '0' && c <= '9') line += " " + Glyph(rows[r], 5 * (c - '0') + 1, 4);
      else if (c == ' ') line += std::string(6, ' ');
      else if (c == '-') line += Glyph(rows[r], 50, 5);
      else if (c == '.') line += Glyph(rows[r], 58, 2);
      else if (c == ',') line += Glyph(rows[r], 63, 2);
      else if (c == '*') line += r == 2 ? " ****" : "     ";
    }
    // A character is equally wide in all five rows, so cutting on the left keeps them aligned. The
    // text 1.234.567,50 with one leading blank makes 57 columns and loses one of padding;
    // 12.345.678,90 fills the 56 exactly.
    if (line.size() > 56) line.erase(0, line.size() - 56);
    out[r] = line + " ";
  }
  return out;
}

namespace {

// The standard ("_") or optional ("-") form of the kind.
void SetStandardFormPath(TDocumentPrintSettings& p) {
  // Type 0 turns PRN-FAKT into PRN_FAKT and type 1 turns it back. A base shorter than four
  // characters is left as it is. It has to run again whenever PrintType may have changed.
  if (p.FormBase.size() >= 4 && p.PrintType <= 1) p.FormBase[3] = p.PrintType == 0 ? '_' : '-';
}

// Edits a copy of the settings, and p changes only when the dialog is confirmed. Nothing is
// written to the INI file here; that is left to DocumentPrintDialog after its own confirmation.
bool PrintParametersDialog(TDocumentPrintSettings& p) {
  TDocumentPrintSettings edit = p;
  std::array<bool, 4> outputs{};
  bool preview = edit.Preview, again = edit.ShowChangeAgain;
  // The field takes one digit from 1 to 4, so a larger stored count is lowered before it is shown:
  // 12 becomes 4, and confirming keeps the 4.
  uint8_t copies = std::clamp<uint8_t>(edit.Copies, 1, 4);
  outputs[size_t(std::clamp<int>(edit.Output, 1, 4) - 1)] = true;
  const auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddCustomField(
        s, " Typ ······"_kam, 2, 4, std::string(12, 'X'), 2, 16, 0, 1,
        [](void* var, int, int step, std::string& t) {
          // A nonzero step in either direction flips between the two types; step 0 only fetches
          // the text.
          uint8_t& v = *static_cast<uint8_t*>(var);
          if (step != 0) v = v == 0 ? 1 : 0;
          t = v == 0 ? std::string("Standardní"_kam) : v == 1 ? std::string("Volitelný"_kam) : std::string("???");
        },
        &edit.PrintType);
    ui::AddStringField(s, " Soubor ···"_kam, 3, 4, std::string(12, 'X'), 3, 16, 12, 0, nullptr, edit.FormFile);
    ui::AddStringField(s, " Popis ····"_kam, 4, 4, std::string(40, 'X'), 4, 16, 40, 0, nullptr, edit.Description);
    AddOutputRadios(s, 6, outputs);
    int c = 4, r = 12;
    ui::AddCheckBoxField(s, "Prohlídka před tiskem"_kam, c, r, preview);
    if (edit.CashSale) ui::AddCheckBoxField(s, "Zobrazit [přijato/vráceno] po ukončení tisku"_kam, c, r, again);
    ui::AddByteField(s, " Počet výtisků :   x"_kam, r, 4, "9", r, 20, 0, 1, 4, copies);
    column = 3;
    row = r + 1;
  };
  const bool ok = RunOutputDialog(setup, "Nastavení výstupů"_kam, 60, 19, "Nastavení parametrů tisku"_kam, "OK");
  if (!ok) return false;
  edit.Preview = preview;
  edit.ShowChangeAgain = again;
  edit.Copies = copies;
  edit.Output = uint8_t(ChosenOutput(outputs));
  // The type may have been switched in the dialog, so the base is brought into line before the
  // copy is handed back.
  SetStandardFormPath(edit);
  p = edit;
  return true;
}

// The caller sets FormBase, CashSale, Total and Received beforehand. The fields edit local
// variables, and in a cash sale the handler after each edit carries the received amount over to p,
// where the checks read it. True means confirmed and stored.
bool DocumentPrintDialog(TDocumentPrintSettings& p, int width, int height, std::string_view title) {
  StatusLineHook("");
  // The order matters: the form path depends on the print type, which only loading supplies.
  LoadDocumentPrintSettings(p);
  SetStandardFormPath(p);
  TReal48 total(p.Total), received(p.Received), change(p.Received - p.Total);
  std::string description, output;
  uint8_t copies = p.Copies;
  const auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    description = p.Description;
    output = OutputLabel(p.Output);
    if (p.CashSale) {
      const int first = height - 2 - 5;
      // Total and change are for display only, so protection is switched on around them and off
      // for the amount received. It must end switched off, since it is a default for fields added
      // later.
      ui::SetDefaultProtected(true);
      ui::AddRealField(s, "K úhradě : "_kam, first, 3, "##,###,###.##", first, 14, 0, -1e12, 1e12, 2, total);
      ui::SetDefaultProtected(false);
      ui::AddRealField(s, "Přijato  : "_kam, first + 1, 3, "##,###,###.##", first + 1, 14, 0, -1e12, 1e12, 2, received);
      ui::SetDefaultProtected(true);
      ui::AddRealField(s, "Vrátit   : "_kam, first + 2, 3, "##,###,###.##", first + 2, 14, 0, -1e12, 1e12, 2, change);
      ui::SetDefaultProtected(false);
      // Too little received: the cursor goes back to the amount received
      // with a beep, whatever field the key was to go to.
      const int receivedField = s.last->number - 1;
      s.preEdit = [&p, receivedField](ui::TEntryScreen& sc) {
        // The 0.005 lets differences below half a hundredth pass: with a total of 100, a received
        // 99.996 is enough and 99.99 is not.
        if (sc.current != nullptr && sc.current->number != receivedField && p.Received + 0.005 < p.Total) {
          ui::EntryBeep();
          // Keys typed ahead are dropped, otherwise they would go on acting in the field the
          // cursor is sent back to.
          platform::FlushKeyboard();
          sc.current = ui::FieldByNumber(sc, receivedField);
        }
        DrawCashAmounts(sc, p);
      };
      s.postEdit = [&](ui::TEntryScreen& sc) {
        // p has to be updated first, as both the change and the big amounts are computed from it.
        // The big amounts are drawn last, over the redrawn screen.
        p.Received = received;
        change = TReal48(p.Received - p.Total);
        ui::DrawEntryScreen(sc);
        DrawCashAmounts(sc, p);
      };
      row = first + 3;
    } else {
      ui::SetDefaultProtected(true);
      ui::AddStringField(s, " Formulář :"_kam, 1, 3, std::string(40, 'X'), 1, 15, 40, 0, nullptr, description);
      ui::AddStringField(s, "Výstup na :"_kam, 2, 3, std::string(50, 'X'), 2, 15, 50, 0, nullptr, output);
      ui::SetDefaultProtected(false);
      ui::AddByteField(s, "   Výtisk :   x"_kam, 3, 3, "99", 3, 19, 0, 1, 99, copies);
      row = 4;
    }
    column = 3;
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Tisk", 1);
  ui::AddButton(bar, count, "Nastavení tisku"_kam, 5);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  ui::TDialogState& d = ui::DialogState();
  const auto savedHook = d.DialogButtonHook;
  d.DialogButtonHook = [&p](ui::TEntryScreen& s, uint8_t command, int&) {
    if (command != 5) return;
    // The settings can't be opened while too little is received, the same test as for leaving the
    // field and for confirming.
    if (p.CashSale && p.Received + 0.005 < p.Total) {
      ui::EntryBeep();
      return;
    }
    PrintParametersDialog(p);
    ui::DrawEntryScreen(s);
  };
  // A cash sale starts on the amount received.
  const int16_t savedStart = d.DialogStartField;
  if (p.CashSale) d.DialogStartField = 1;
  bool ok = false;
  // A refused confirmation runs the dialog again; the amounts live outside the loop, so what was
  // typed is still there.
  for (;;) {
    ok = ui::RunDialog(nullptr, setup, bar, width, height, title);
    // A confirmation by the button with too little received stays.
    if (ok && p.CashSale && p.Received + 0.005 < p.Total) {
      ui::EntryBeep();
      continue;
    }
    break;
  }
  d.DialogButtonHook = savedHook;
  d.DialogStartField = savedStart;
  if (!ok) return false;
  // A cash sale shows no copies field in this dialog, so its count comes from p; otherwise the
  // field's value counts.
  p.Copies = std::clamp<uint8_t>(p.CashSale ? p.Copies : copies, 1, 99);
  StoreDocumentPrintSettings(p);
  return true;
}

}  // namespace

// Answers false without a dialog when the form base is blank. received is changed only on
// confirmation, so a cancelled dialog leaves the caller's amount as it was.
bool SaveAndPrintDialog(bool cashSale, std::string_view formBase, double total, double& received) {
  if (common::TrimText(formBase).empty()) return false;
  TDocumentPrintSettings& p = gSettings;
  // The settings are shared and outlive the dialog, so everything from the document before is
  // cleared first.
  p = TDocumentPrintSettings{};
  p.CashSale = cashSale;
  p.FormBase = std::string(formBase).substr(0, 8);
  p.Total = total;
  p.Received = received;
  // The taller window for a cash sale makes room for the third block of big digits, by the same
  // limit of 25 screen rows as in DrawCashAmounts.
  const int height = cashSale ? (platform::ScreenRows() <= 25 ? 19 : 25) : 8;
  const bool ok = DocumentPrintDialog(p, 60, height, cashSale ? "Uložení a tisk dokladu"_kam : "Tisk");
  if (ok) {
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.VystupSestavy = p.Output;
    print::PrintCopies() = p.Copies;
    ins.InsTypTisku = p.PrintType;
    ins.InsFrmTisku = p.FormFile;
    ins.InsUkazTisk = p.Preview ? 1 : 0;
    // Called once all the fields above are set, so that the record is applied with the complete
    // choice.
    shell::ApplyInstallationRecordHook();
    received = p.Received;
  }
  return ok;
}

// Lets the user pick an output and a range of lines. from, to and the installation record change
// only when true is returned; leaving the dialog or declining another printer keeps them as they
// were.
bool PrintOutputChoice(int32_t& from, int32_t& to, int32_t count, uint8_t needsWindowsPrinter) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::array<bool, 4> outputs{};
  // A start below 1 becomes 1, and an end before the start means up to the last line: 0 and 0 with
  // a count of 120 propose 1 to 120.
  int32_t first = std::max<int32_t>(from, 1), last = to < first ? std::max<int32_t>(count, 1) : to;
  for (;;) {
    StatusLineHook("");
    outputs.fill(false);
    // Each pass starts from the stored output again, so a refused printer is not proposed a second
    // time unless it is the stored one. The typed lines are kept.
    outputs[size_t(std::clamp<int>(ins.VystupSestavy, 1, 4) - 1)] = true;
    const auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      AddOutputRadios(s, 2, outputs);
      // An empty list still gets the limits 1 to 1, so the fields have a valid range.
      const int32_t top = std::max<int32_t>(count, 1);
      ui::AddLongIntField(s, " Od řádku : "_kam, 10, 4, "9999999", 10, 16, 0, 1, top, first);
      ui::AddLongIntField(s, " Po řádek : "_kam, 11, 4, "9999999", 11, 16, 0, 1, top, last);
      s.afterDraw = [](ui::TEntryScreen& sc) {
        // The first frame encloses the radio items on rows 3 to 6, the second the line numbers on
        // rows 10 and 11; moving the fields means moving the frames.
        DrawFieldGroupFrames(sc, {{2, 2, 43, 7, " Výstup tisku "_kam}, {2, 9, 25, 12, " Tisk "}});
      };
      column = 3;
      row = 13;
    };
    const bool ok = RunOutputDialog(setup, "Nastavení"_kam, 50, 17, "Tisk", "Tisk");
    if (!ok) return false;
    const int chosen = ChosenOutput(outputs);
    if (needsWindowsPrinter != 0 && !common::WindowsPrinterHook(chosen)) {
      const std::string question = BoxedLineHook(shell::PrintOutputName(chosen)) +
                                   std::string("Výtup sestavy je možný pouze na WIN tiskárnu."_kam) + "~\x01" +
                                   std::string("Chcete vybrat jinou tiskárnu?"_kam) + "\x01";
      // Yes goes back to the dialog for another output, no gives up the print.
      if (QuestionHook(question)) continue;
      return false;
    }
    from = first;
    to = std::max(first, last);
    ins.VystupSestavy = uint8_t(chosen);
    shell::ApplyInstallationRecordHook();
    return true;
  }
}

// Shows the amounts of a sale again in big digits until the dialog is closed. It works on settings
// of its own and leaves the shared ones untouched; of the INI file it needs only the digit shapes,
// so no form base is required.
void CashChangeDisplay(std::string_view number, double total, double received) {
  TDocumentPrintSettings p;
  p.CashSale = true;
  p.Total = total;
  p.Received = received;
  StatusLineHook("");
  {
    common::TIniFile ini;
    common::LoadIniFile(ini, shell::GetFileName(kFileCode));
    for (size_t i = 0; i < 5; ++i)
      p.BigDigits[i] =
          common::ReadIniValue(ini, "VelkeZnaky", "Z" + std::to_string(i + 1), std::string(kDefaultBigDigits[i]))
              .substr(0, 64);
    common::SaveIniFile(ini);
  }
  const auto setup = [&p](ui::TEntryScreen& s, void*, int& column, int& row) {
    // The dialog has no fields, so the amounts are drawn by this handler alone.
    s.preEdit = [&p](ui::TEntryScreen& sc) { DrawCashAmounts(sc, p); };
    column = 3;
    // Two blocks of digits need 12 rows and three need 18, so the button row follows at 13 or 19;
    // the window height below depends on the same screen limit and has to change with it.
    row = platform::ScreenRows() <= 25 ? 13 : 19;
  };
  ui::TButtonBar bar;
  int n = 0;
  ui::ClearButtonBar(bar, n);
  ui::AddButton(bar, n, "Pokračovat"_kam, 1);
  ui::RunDialog(nullptr, setup, bar, 60, platform::ScreenRows() <= 25 ? 16 : 22,
                std::string(" Doklad : "_kam) + common::TrimText(number).substr(0, 10) + " ");
}

}  // namespace orb::trade
