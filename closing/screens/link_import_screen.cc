/*
 * Runs the import as two nested loops in ImportLinkFiles: the outer one reads the prescription,
 * the inner one shows the list and acts on the code ChooseImportFiles returns. Both share one
 * TImportState, so ticks and the path display set in the list are seen by the import and by the
 * next showing. While the list is open its extra keys are bound in the shared pick-list key table,
 * and they are bound back before it returns.
 */
#include "closing/screens/link_import_screen.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/screens/form_files.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"

namespace orb::closing {

int ChooseImportFiles(TImportState& s) {
  if (s.Lines.empty()) return 0;
  const int columns = platform::ScreenColumns(), rows = platform::ScreenRows();
  // With paths the row needs both columns and their gaps: a caption of 30 and a mask of 40 give 30
  // + 2 + 43 = 75. The next line caps this at the screen width less 4, which is 76 on 80 columns.
  size_t width = s.LongestCaption + 2 + (s.ShowPaths ? s.LongestMask + 3 : 1);
  width = std::min<size_t>(width, size_t(columns - 4));
  const int height = std::min<int>(int(s.Lines.size()), rows - 4);
  ui::ShowKeyHints(
      "\x01"
      "F4\x02-Soubor \x01"
      "F10\x02-Okno <\x01Ins\x02,\x01Mezerník\x02,\x01+\x02,\x01-\x02>-Výběr \x03"
      "Enter-Import \x01"
      "ESC\x02-Únik"_kam);
  const bool anyChoosable =
      std::any_of(s.Lines.begin(), s.Lines.end(), [](const TImportLine& l) { return !l.Disabled && !l.Heading; });
  ui::TKeyTable& t = ui::PickListKeyTable();
  struct TSaved {
    uint16_t key;
    uint8_t command;
  };
  // What each key did before is looked up here, ahead of the binding below; looking later would
  // find the list's own commands.
  TSaved saved[] = {
      {'+', 0}, {'-', 0}, {platform::kKeyIns, 0}, {' ', 0}, {platform::KeyF(4), 0}, {platform::KeyF(10), 0}};
  for (TSaved& k : saved) {
    uint8_t bytes[2];
    int n = 0;
    // The table is searched by byte sequence: a key with a nonzero low byte is that one byte, any
    // other is a zero followed by its high byte.
    if (k.key & 0xFF) {
      bytes[n++] = uint8_t(k.key);
    } else {
      bytes[n++] = 0;
      bytes[n++] = uint8_t(k.key >> 8);
    }
    size_t pos = 0;
    if (ui::MatchKeySequence(t, bytes, n, k.command, pos) != 2) k.command = 0;
  }
  // Commands are numbered by the order of saved: '+' 30, '-' 31, Ins 32, space 33, F4 34, F10 35.
  // The switch below relies on this, so a key inserted in the middle shifts the cases after it.
  uint8_t command = 30;
  for (const TSaved& k : saved) ui::BindCommandKey(t, t.bytes.size(), command++, 1, k.key, 0);

  ui::TPickList p;
  p.left = std::max(1, (columns - int(width)) / 2);
  p.right = p.left + int(width) + 1;
  p.top = std::max(1, (rows - height) / 2);
  p.bottom = p.top + height + 1;
  p.title = " " + s.Title + " ";
  p.colors = ui::ColorSets().PickColors;
  p.items = int(s.Lines.size());
  p.line = [&s, anyChoosable](int i) {
    // Pick-list rows count from 1, the lines from 0.
    const TImportLine& l = s.Lines[size_t(i - 1)];
    ui::TPickItem it;
    if (s.ShowPaths) {
      it.text =
          l.Heading ? "\x01" + l.Caption + "\x02 \x01" + l.Mask : "\x01" + ImportLineText(s, l) + "\x02 \x01 " + l.Mask;
    } else {
      it.text = ImportLineText(s, l) + (l.Heading ? "" : " ");
    }
    // With nothing to choose the first line still takes the cursor.
    it.selectable = (!l.Disabled && !l.Heading) || (!anyChoosable && i == 1);
    return it;
  };
  int result = 0;
  for (bool done = false; !done;) {
    if (!ui::RunPickList(p)) break;
    const size_t at = size_t(p.choice - 1);
    switch (p.command) {
      case 30:
        for (TImportLine& l : s.Lines) l.Selected = l.Selected || (!l.Disabled && !l.Heading);
        break;
      case 31:
        for (TImportLine& l : s.Lines) l.Selected = false;
        break;
      case 32:
      case 33:
        if (at < s.Lines.size() && !s.Lines[at].Disabled && !s.Lines[at].Heading)
          s.Lines[at].Selected = !s.Lines[at].Selected;
        // The cursor steps on even from a line that can't be ticked, and wraps: of 5 items, 4 goes
        // to 5 and 5 goes to 1.
        p.choice = p.choice % p.items + 1;
        break;
      case 34: {
        std::string chosen = common::TrimText(shell::InstallationRecord().InsFrmExtSpoj.view());
        if (print::ManageFormFiles(shell::GetFormsFolder() + "EXT_SPOJ.F??", s.Title, chosen, false)) {
          // The record keeps the bare name, cut to 12 characters, the length of an 8.3 name with
          // its dot.
          shell::InstallationRecord().InsFrmExtSpoj = shell::FileNamePart(chosen).substr(0, 12);
          // Kept as the installation's prescription, as the settings menu keeps it.
          shell::SaveInstallationFilesHook();
          result = 1;
          done = true;
        }
        break;
      }
      case 35:
        s.ShowPaths = !s.ShowPaths;
        result = 2;
        done = true;
        break;
      case ui::pkSelect:
        // Enter with nothing ticked counts as leaving, not as an empty import.
        result = std::any_of(s.Lines.begin(), s.Lines.end(), [](const TImportLine& l) { return l.Selected; }) ? 3 : 0;
        done = true;
        break;
      default:
        result = 0;
        done = true;
        break;
    }
  }
  // The loop above ends by break or done and never returns, so every way out of the list passes
  // this restoring.
  for (const TSaved& k : saved) ui::BindCommandKey(t, t.bytes.size(), k.command, 1, k.key, 0);
  return result;
}

void ImportLinkFiles(std::string_view period) {
  TImportState s;
  s.Title = "Import spojovacích souborů"_kam;
  while (ReadImportPrescription(s, period)) {
    // Code 2, a refused question and a finished import all come round to the list again without
    // rereading the prescription; only code 1 leads back to the reading.
    for (;;) {
      const int choice = ChooseImportFiles(s);
      if (choice == 0) return;
      if (choice == 1) break;  // another prescription: read it
      if (choice == 3 && QuestionHook(BoxedLineHook(s.Title) + std::string("Za období : "_kam) + "\x02[" +
                                      std::string(period) + "]\x02 ~" + std::string("Pokračovat v akci ?"_kam)))
        ImportSelectedFiles(s, period);
    }
  }
}

}  // namespace orb::closing
