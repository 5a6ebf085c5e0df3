/*
 * Edits the VAT return of the current month on the text of its form. Named markers in the text
 * decide where fields stand, and the fields edit the working record directly. The form is drawn
 * once into a virtual screen behind the fields; after an edit the cells are recomputed and
 * everything is redrawn. The month is loaded at the start and, once the form has been shown,
 * stored on leaving, with no way to discard the changes.
 */
#include "vat/screens/vat_form_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "vat/core/vat_form_return.h"

namespace orb::vat {

namespace {

constexpr uint8_t kF5 = 41, kF6 = 42, kF8 = 44, kF9 = 45;

// The entry fields are bound to members of work, so this object must stay in place as long as the
// entry screen exists.
struct TFormScreen {
  TVatFormWork work;
  TVatFormText form;
  std::vector<TVatFormMarker> markers;
  int length = 0;  // the form's lines up to the END marker
};

// If a name occurs more than once, the first marker wins; nullptr means the form lacks it.
const TVatFormMarker* FirstMarker(const TFormScreen& f, std::string_view name) {
  for (const TVatFormMarker& m : f.markers)
    if (m.name == name) return &m;
  return nullptr;
}

void AddText(ui::TEntryScreen& s, const TFormScreen& f, std::string_view name, int width, std::string& value) {
  if (const TVatFormMarker* m = FirstMarker(f, name))
    ui::AddStringField(s, "", m->line, m->column, std::string(size_t(width), 'X'), m->line, m->column, width, 0,
                       nullptr, value);
}

void AddCell(ui::TEntryScreen& s, TFormScreen& f, std::string_view name, int cell) {
  const TVatFormMarker* m = FirstMarker(f, name);
  if (m == nullptr) return;
  // The limits fit the ten-character picture: -999999999 with its sign and 9999999999 both take
  // ten places.
  ui::AddRealField(s, "", m->line, m->column, "##########", m->line, m->column, 0, -999999999, 9999999999.0, 0,
                   f.work.Cells[size_t(cell)]);
  // s.last is the field just added, so its number must be taken before another one is added.
  f.work.CellField[size_t(cell)] = s.last->number;
}

// The fields in their fixed order; a marker the form lacks adds none.
void AddFields(ui::TEntryScreen& s, TFormScreen& f) {
  TVatFormHeader& h = f.work.Header;
  AddText(s, f, "FIN_URAD", 25, h.FIN_URAD);
  AddText(s, f, "DIC", 14, h.DIC);
  // The switch applies to fields added while it is on: month, quarter and year are shown but
  // cannot be edited. It must be turned off again before the taxpayer's fields follow.
  ui::SetDefaultProtected(true);
  if (const TVatFormMarker* m = FirstMarker(f, "M"))
    ui::AddByteField(s, "", m->line, m->column, "99", m->line, m->column, 0, 1, 12, h.M);
  if (const TVatFormMarker* m = FirstMarker(f, "Q"))
    ui::AddByteField(s, "", m->line, m->column, "9", m->line, m->column, 0, 1, 4, h.Q);
  if (const TVatFormMarker* m = FirstMarker(f, "ROK"))
    ui::AddWordField(s, "", m->line, m->column, "9999", m->line, m->column, 0, 0, 9999, h.ROK);
  ui::SetDefaultProtected(false);
  AddText(s, f, "FYZ_OS_PRIJM", 31, h.FYZ_OS_PRIJM);
  AddText(s, f, "FYZ_OS_JMENO", 15, h.FYZ_OS_JMENO);
  AddText(s, f, "OBCHOD_JMENO", 29, h.OBCHOD_JMENO);
  AddText(s, f, "DODATEK", 19, h.DODATEK);
  AddText(s, f, "ADRESA", 66, h.ADRESA);
  AddText(s, f, "PRIJMENI", 31, h.PRIJMENI);
  AddText(s, f, "JMENO", 14, h.JMENO);
  AddText(s, f, "POSTAVENI", 66, h.POSTAVENI);
  if (const TVatFormMarker* m = FirstMarker(f, "DATUM"))
    ui::AddDateField(s, "", m->line, m->column, common::LongDatePicture(), m->line, m->column, 0, 0,
                     common::DateUpperLimit(), h.DATUM);
  AddText(s, f, "NP", 1, h.NP);
  char name[8];
  for (int n = 1; n <= kFormReturnLines; ++n) {
    std::snprintf(name, sizeof name, "RAD%02d", n);
    AddCell(s, f, name, n);
  }
  // These lines have a second value, marked for example RAD32a, whose cell number comes from
  // VatFormSubRowCell.
  for (int line : {32, 35, 36, 37, 38}) AddCell(s, f, "RAD" + std::to_string(line) + "a", VatFormSubRowCell(line));
  AddText(s, f, "SESTAVIL", 25, h.SESTAVIL);
  AddText(s, f, "TELEFON", 15, h.TELEFON);
}

// The form text as the background: blanks and markers are not drawn, the
// box-drawing characters take the frame colour, the rest the prompt colour.
void DrawBackground(ui::TEntryScreen& s, const TFormScreen& f) {
  platform::ActivateVirtualScreen(&s.virtualScreen);
  for (size_t i = 0; i < f.form.lines.size(); ++i) {
    std::string line = f.form.lines[i];
    // Marker positions count from 1. Blanks replace a marker at equal length, so the columns after
    // it do not shift.
    for (const TVatFormMarker& m : f.markers)
      if (m.line == int(i) + 1) line.replace(size_t(m.column - 1), size_t(m.length), size_t(m.length), ' ');
    const std::string shown = common::ScreenCodePage(line);
    for (size_t c = 0; c < line.size() && c < size_t(kFormLineWidth); ++c) {
      const uint8_t b = uint8_t(line[c]);
      if (b == ' ') continue;
      // The colour is chosen from the original byte, where 179 to 218 are the box-drawing
      // characters, but the converted character is written.
      platform::FastWrite(int(c) + 1, int(i) + 1, shown.substr(c, 1),
                          b >= 179 && b <= 218 ? s.frameColor : s.promptColor);
    }
  }
  // Later output would land in the virtual screen without this switch back.
  platform::ActivateRealScreen();
}

// The header defaults are set before the cells are computed; the result is the coefficient for
// ShowCoefficient.
double Recompute(TFormScreen& f) {
  SetVatFormHeaderDefaults(f.work);
  return ComputeVatReturnForm(f.work.Cells);
}

void ShowCoefficient(double k) {
  const std::string text = "[M.Koeficient :" + common::FormatNumberPicture("###.####]", k);
  // Right-aligned on the bottom row: a text of 24 characters on 80 columns starts at column 57. On
  // a narrower screen the start stays at column 1 or more.
  platform::FastWrite(std::max(1, platform::ScreenColumns() - int(text.size()) + 1), platform::ScreenRows(), text,
                      ui::ColorSets().FormColors[0]);
}

std::string Hints() {
  auto k = [](std::string_view key, std::string_view label) {
    return "\x01" + std::string(key) + "\x02" + std::string(label) + " ";
  };
  // F5 and F6 also work in the editing loop, though they are not listed here.
  return k("F8", "-Nulování"_kam) + k("F9", "-Tisk") + k("ESC", "-Návrat"_kam);
}

// F9: the form's lines 1 to its length as the screen shows them, back in
// Kamenický, into the VAT list file, then the viewer.
void PrintShownForm(ui::TEntryScreen& s, const TFormScreen& f) {
  if (f.length == 0) return;  // a form without its END marker prints nothing
  // The text is read back from the virtual screen, so the screen is redrawn first to hold the
  // current values.
  ui::DrawEntryScreen(s);
  std::string text;
  for (int row = 1; row <= f.length && row <= s.virtualScreen.rows; ++row) {
    std::string line;
    for (int col = 1; col <= std::min(kFormLineWidth, s.virtualScreen.columns); ++col)
      line += char(s.virtualScreen.At(col, row).ch);
    text += common::ScreenTextToKamenicky(line) + "\r\n";
  }
  const std::string name = shell::GetVatListName();
  const platform::TDosError e = platform::ReplaceFileContents(name, text);
  if (e != platform::deNone) {
    // The viewer is not opened after a failed write, as the list file would not hold this form.
    exchange::ReportFileError("Přiznání k DPH"_kam, name, int(e));
    return;
  }
  print::ViewReport(name);
}

}  // namespace

void PrintVatReturnOnForm() {
  TFormScreen f;
  SetVatFormHeaderDefaults(f.work);
  // Taken once, so the month stored at the end is the one loaded here.
  const int month = common::PeriodMonth(common::PeriodSettings.ucetniObdobi);
  ReadVatReturnYear(f.work.Year);
  LoadVatReturnMonth(f.work, month);
  const std::string path = FindVatReturnForm();
  if (!ReadVatReturnFormText(path, f.form)) {
    WarningHook(BoxedLineHook(path) + std::string("Soubor nebyl nalezen !"_kam));
    // Leaves before anything is stored, so a missing form does not touch the yearly file.
    return;
  }
  if (f.form.cut)
    WarningHook(BoxedLineHook(path) +
                std::string("Formulář je delší než 200 řádků po 80 znacích, zbytek nebyl načten."_kam));
  // The rates are written into the text before the markers are looked up, so the positions found
  // belong to the text that is drawn.
  WriteVatFormRates(f.form.lines, invoices::FormatReducedVatRate(), invoices::FormatBasicVatRate());
  f.markers = FindVatFormMarkers(f.form.lines);
  f.length = VatFormLength(f.markers);

  const ui::TDialogColors& colours = ui::ColorSets().FormColors;
  const std::string title =
      std::string(" Daňové přiznání k DPH za období "_kam) + common::PeriodSettings.ucetniObdobi + " ";
  // On 25 rows the window covers rows 2 to 23, which keeps the bottom row free for the
  // coefficient.
  ui::TWindow* w = ui::MakeWindow(1, 2, platform::ScreenColumns(), std::max(4, platform::ScreenRows() - 2), true, true,
                                  true, colours[0], colours[1], colours[2], title);
  if (w == nullptr || !ui::DisplayWindow(w)) {
    ui::DisposeWindow(w);
    ui::OutOfMemoryHalt();
  }
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  const ui::TWindowArea a = w->Inner();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetWrapMode(s, 1);
  AddFields(s, f);
  // A changed cell can alter others, so the whole screen is redrawn, not just the edited field.
  s.postEdit = [&f](ui::TEntryScreen& sc) {
    const double k = Recompute(f);
    ui::DrawEntryScreen(sc);
    ShowCoefficient(k);
  };
  s.forceVirtual = 1;
  s.minVirtualColumns = kFormLineWidth;
  // Even an empty form text asks for one row.
  s.minVirtualRows = int16_t(std::max<size_t>(f.form.lines.size(), 1));
  ui::ComputeEntryWindow(s);
  // Drawn after ComputeEntryWindow, which needs the fields and the minimum sizes set above.
  DrawBackground(s, f);

  int start = 0;
  // A form whose markers gave no field skips the editing but still goes through the storing below.
  for (bool leave = s.first == nullptr; !leave;) {
    ShowCoefficient(Recompute(f));
    ui::ShowKeyHints(Hints());
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    // Remembers the field, so that editing resumes there after a function key.
    if (s.current != nullptr) start = s.current->number;
    switch (cmd) {
      case kF9: PrintShownForm(s, f); break;
      case kF5: CheckVatReturnBaseTax(f.work); break;
      case kF6: ExportVatReturnFormDbf(f.work); break;
      case kF8:
        // Zeroes cells 1 to kFormReturnLines; the recalculation at the top of the next pass then
        // brings the computed cells up to date.
        for (int n = 1; n <= kFormReturnLines; ++n) f.work.Cells[size_t(n)] = TReal48{};
        break;
      case 62:
      case 63:
      case 64:
      // These four results end the editing; an unlisted one returns to the form.
      case 66: leave = true; break;
      default: break;
    }
  }
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
  MessageLineHook("");
  // The month goes back into the yearly file; a failed write is reported.
  StoreVatReturnMonth(f.work, month);
  WriteVatReturnYear(f.work.Year);
}

}  // namespace orb::vat
