/*
 * Lets the user edit the choices of an interactive installation on a text-mode form and returns
 * true once the start is confirmed. EditInstallChoices works in a loop: it builds window, frames
 * and fields, runs the entry loop, then looks at the command that ended it and either returns or
 * builds the form anew. Callbacks tie the parts together: one before a field's edit shows hint and
 * note, one after it derives the folders again, and the check boxes change the choices through
 * ToggleChoice. Texts stay in Kamenický until Shown converts them for drawing.
 */
#include "setup/install_screen.h"

#include <array>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "platform/console.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"

namespace orb::setup {

namespace {

using namespace orb::ui;

struct TNote {
  std::string_view line1, line2;
};

// Indexed by the field number of the entry screen, 0 to 21, so a field added or moved there needs
// its entry added or moved here.
const std::array<TNote, 22>& Notes() {
  static const std::array<TNote, 22> notes = {{
      {"Volbu \"PRVNÍ INSTALACE\" použijte v případech,"_kam, "kdy bude program ORBANEX poprvé provozován"_kam},
      {"", "Zdrojový disk"_kam},
      {"", "Cílový disk "_kam},
      {"Adresář pro program"_kam, "Soubory : orb_32, orb_print, deduvuv, setup"_kam},
      {"Adresář pro data"_kam, "Soubory : *.DAT,*.IX"_kam},
      {"Adresář, do kterého budou všechny"_kam, " soubory před instalací nejdříve zkopírovány"_kam},
      {"Orbanex pro Windows"_kam, "Soubory : ORB_32.EXE"_kam},
      {"Orbanex PROTECT MODE"_kam, "Soubory : ORB_PM.EXE"_kam},
      {"Účtové skupiny, třídy a syntetické účty"_kam, "Soubory : UCETX.DAT, UCETX.IX"_kam},
      {"Účtová osnova"_kam, "Soubory : UCET.DAT, UCET.IX"_kam},
      {"Měny, země"_kam, "Soubory : CIS_MENY.*, CIS_ZEME.*"_kam},
      {"Druhy přijatých faktur"_kam, "Soubory : CIS_UCDF.*"_kam},
      {"Datové soubory generátoru sestav"_kam, "Soubory : GENSES.* GENSESX.*"_kam},
      {"Formuláře"_kam, "Textové soubory : *.F??"_kam},
      {"Poštovní směrovací čísla"_kam, "Soubory : PSC.DAT,PSC.IX"_kam},
      {"Číselníky zásob"_kam, ""},
      {"Číselníky majetku"_kam, ""},
      {"Dokumentace"_kam, "Soubory : *.DOC - Změnová dokumentace k program"_kam},
      {"Definiční soubory tisku "_kam, "Soubory *.DFP"_kam},
      {"Ostatní pomocné programy"_kam, ""},
      {"Pomocná dokumentace"_kam, "Předpisy"_kam},
      {"Konstantní symboly"_kam, "KSYMB.DAT,IX"_kam},
  }};
  return notes;
}

// Commands of the screen: the function keys as the entry loop gives them.
constexpr uint8_t kStartCommand = 37;       // F10
constexpr uint8_t kDiacriticsCommand = 41;  // F5

struct TColours {
  uint8_t window, frame, prompt, field, edit, fixed, note;
};
// Text-mode attributes, background in the high digit and foreground in the low one: 0x1F is white
// on blue, 0x70 black on grey. The values stand in the order of TColours.
TColours Colours(const TInstallChoices& s) {
  if (s.monochrome) return {0x07, 0x0F, 0x07, 0x0F, 0x70, 0x07, 0x07};
  return {0x1F, 0x1E, 0x1F, 0x1E, 0x70, 0x17, 0x1B};
}

// Sets the shared code page setting before it converts, so a mode changed with F5 counts from the
// next text drawn.
std::string Shown(const TInstallChoices& s, std::string_view text) {
  common::CodePageSettings().screen = common::TCodePage(s.diacritics);
  return common::ScreenCodePage(text);
}

void WriteHint(const TInstallChoices& s, bool checkBox) {
  // The literals break after \x01 because a hex escape takes in all hex digits that follow: joined
  // with F5 it would be read as the one escape \x01F5.
  std::string hint =
      " \x01"
      "F5\x02-Diakritika \x01"
      "F10\x02-Start instalace \xB3 \x03";
  if (checkBox) hint += " Změna mezerníkem ..."_kam;
  // The bottom row of the screen, the keys in their own colour.
  const int row = platform::ScreenRows();
  const uint8_t colours[4] = {0x70, 0x74, 0x70, 0x70};
  // The whole row is filled first, or the end of the longer check box hint would stay behind the
  // short one.
  platform::FillRect(1, row, platform::ScreenColumns(), row, ' ', 0x70);
  platform::FastWriteColors(1, row, Shown(s, hint), colours);
}

// The frames of the three parts of the screen, in absolute columns and rows.
void DrawFrames(const TInstallChoices& s, const TColours& c) {
  // Kept here and set again after the loop, so that the caller finds the same current window
  // whatever the drawing did to it.
  const TWindowArea inner = CurrentWindow();
  struct TFrame {
    int top, bottom;
    std::string_view title;
  } frames[] = {{3, 7, " Cílové adresáře "_kam}, {8, 18, " Rozsah instalace "_kam}, {19, 22, " Poznámka "_kam}};
  for (const TFrame& f : frames) {
    DrawFrame(16, f.top, 64, f.bottom, FrameChars(), c.frame, c.frame, std::string_view{});
    platform::FastWrite(18, f.top, Shown(s, f.title), c.frame);
  }
  SetCurrentWindow(inner);
}

void ShowNotes(TEntryScreen& screen, const TInstallChoices& s, const TColours& c) {
  const int field = screen.currentNumber;
  // Fields 1 to 5 are drives and folders; the space bar hint goes with the check boxes, field 0
  // and those from 6 on.
  WriteHint(s, field == 0 || field >= 6);
  const TNote& n = Notes()[size_t(std::min(field, 21))];
  // The frame from column 16 to 64 leaves 47 inside. Cutting keeps a long note off the frame,
  // padding wipes what the note before it left.
  std::string l1(n.line1.substr(0, 47)), l2(n.line2.substr(0, 47));
  l1.resize(47, ' ');
  l2.resize(47, ' ');
  WriteInWindow(3, 19, Shown(s, l1), c.note);
  WriteInWindow(3, 20, Shown(s, l2), c.note);
}

void ReloadFields(TEntryScreen& screen) {
  for (TEntryField* f = screen.first; f != nullptr; f = f->next) DrawFieldValue(screen, *f, true);
}

}  // namespace

// A field outside the table gives an empty text; a line other than 1 gives the second one.
std::string_view FieldNoteLine(int field, int line) {
  if (field < 0 || field > 21) return {};
  return line == 1 ? Notes()[size_t(field)].line1 : Notes()[size_t(field)].line2;
}

bool EditInstallChoices(const TInstallState& state, TInstallChoices& s) {
  if (state.listMode) return true;
  const TColours c = Colours(s);
  // The field number outlives the form, so that after F5 or a declined start the editing resumes
  // where it stopped.
  int remembered = 0;
  // Drive letters name nothing on Linux: the two fields show C and stay.
  char sourceDrive = 'C', targetDrive = 'C';
  // Labels are converted when the fields are added, so a new diacritics mode needs the whole form
  // built again.
  for (;;) {
    TWindow* w = MakeWindow(14, 1, 66, 23, true, true, true, c.window, c.frame, c.frame,
                            Shown(s, " 4.0 Instalace programu ORBANEX "_kam));
    if (w == nullptr || !DisplayWindow(w)) {
      DisposeWindow(w);
      return false;
    }
    DrawFrames(s, c);
    TEntryScreen screen;
    InitEntryScreen(screen);
    const TWindowArea a = w->Inner();
    SetEntryWindow(screen, a.left, a.top, a.right, a.bottom, 0, c.window, c.window);
    SetPromptColor(screen, c.prompt);
    SetFieldColor(screen, c.field);
    SetEditColor(screen, c.edit);
    SetProtectedPromptColor(screen, c.prompt);
    SetProtectedFieldColor(screen, c.fixed);
    // Makes the handler of one check box. A step other than 0 changes the choice; with 0 only the
    // text is formatted. The screen is held by reference, so a handler must not outlive this pass
    // of the loop.
    auto checkBox = [&s, &screen](int field) {
      return [&s, &screen, field](void* var, int, int step, std::string& text) {
        if (step != 0) {
          // ToggleChoice may refuse the change; comparing the value before and after tells a
          // refusal, which beeps, from a change.
          const bool before = *static_cast<bool*>(var);
          ToggleChoice(s, field);
          const bool now = *static_cast<bool*>(var);
          if (now == before) {
            EntryBeep();
          } else {
            // A short high tone for a box turned on, a low one for off.
            platform::Sound(now ? 1000 : 500);
            platform::Delay(40);
            platform::NoSound();
          }
          if (field == 0) ReloadFields(screen);
        }
        text = FormatCheckBox(field, *static_cast<bool*>(var));
      };
    };
    AddCustomField(screen, Shown(s, "První instalace "_kam), 1, 2, "XXX", 1, 18, 0, 1, checkBox(0),
                   &s.firstInstallation);
    // Drive letters name nothing on Linux: the two fields stay as they are.
    SetDefaultProtected(true);
    AddCharField(screen, Shown(s, " z disku [ ] "), 1, 23, "!", 1, 33, 0, 'A', 'Z', sourceDrive);
    AddCharField(screen, Shown(s, " na disk [ ]"), 1, 38, "!", 1, 48, 0, 'C', 'Z', targetDrive);
    SetDefaultProtected(false);
    const std::string picture(64, 'X');
    AddStringField(screen, Shown(s, " Program "), 3, 3, picture, 3, 13, 37, 0, nullptr, s.folders.program);
    AddStringField(screen, Shown(s, " Data    "), 4, 3, picture, 4, 13, 37, 0, nullptr, s.folders.data);
    AddStringField(screen, Shown(s, " Instal  "), 5, 3, picture, 5, 13, 37, 0, nullptr, s.installFolder);
    for (int i = 0; i < int(kComponentCount); ++i) {
      // Fields 6 to 14 fill the left column from row 8, the later ones the right column: i = 9 is
      // field 15, row 8, box at column 28 and label at 31.
      const int field = 6 + i;
      const bool left = field <= 14;
      const int row = left ? 8 + (field - 6) : 8 + (field - 15);
      AddCustomField(screen, Shown(s, Component(size_t(i)).label), row, left ? 7 : 31, "XXX", row, left ? 4 : 28, 0, 1,
                     checkBox(field), &s.selected[i]);
      // A component that is not available keeps its place and number but cannot be entered.
      if (!s.available[i]) screen.last->options |= efoProtected;
    }
    SetPreEditProc(screen, [&s, c](TEntryScreen& sc) { ShowNotes(sc, s, c); });
    SetPostEditProc(screen, [&s](TEntryScreen& sc) {
      const uint8_t cmd = LastEntryCommand();
      if (cmd == ecLeave || cmd == ecCancel || cmd == ecLeaveNoStore) return;
      if (cmd == 21 || cmd == 22) return;
      // The folders follow what was just typed, and the redraw shows them before the next field is
      // edited.
      DeriveChosenFolders(s);
      ReloadFields(sc);
    });
    DrawEntryScreen(screen);
    const uint8_t cmd = EditEntryScreen(screen, remembered, false);
    // Read before the screen is disposed of.
    remembered = screen.currentNumber;
    DisposeEntryScreen(screen);
    if (cmd == kStartCommand || cmd == ecDone) {
      DeriveChosenFolders(s);
      for (const std::string* f : {&s.folders.program, &s.folders.data})
        if (IsRefusedInstallFolder(*f)) {
          WarningHook(std::string("Adresář ["_kam) + *f + std::string("] nelze pro instalaci použít."_kam));
          // Leaves the folder loop as well and returns to the form with the typed folders kept, so
          // they can be corrected.
          goto again;
        }
      if (QuestionHook(BoxedLineHook("Instalace  programu ORBANEX") + "Odkud : \x01" + state.sourceFolder + "\x01 ~" +
                       "Kam   : \x01" + s.folders.program + "\x01 ~~" +
                       std::string("\x02Pokračovat v instalaci programu ?"_kam))) {
        DisposeWindow(w);
        return true;
      }
    } else if (cmd == kDiacriticsCommand) {
      // Goes round 0, 1, 2, 0 and shows when the next pass converts the texts.
      s.diacritics = (s.diacritics + 1) % 3;
    } else if (cmd == ecLeave || cmd == ecCancel || cmd == ecLeaveNoStore || cmd == ecRestore) {
      DisposeWindow(w);
      return false;
    }
  // Reached by each pass that does not return: a refused folder, a declined question, F5. The
  // window goes, as the next pass makes its own.
  again:
    DisposeWindow(w);
  }
}

}  // namespace orb::setup
