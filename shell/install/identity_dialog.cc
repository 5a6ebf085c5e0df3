/*
 * Lets the user edit a working copy of the identity settings in one entry screen. The fields are
 * bound directly to the copy's members, and the copy goes back through StoreIdentitySettings only
 * after confirmation, so a cancelled dialog needs no undo.
 */
#include "shell/install/identity_dialog.h"

#include <string>

#include "base/kamenicky.h"
#include "records/shell/user_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::shell {

bool IdentitySettingsDialog() {
  TIdentitySettings d = ReadIdentitySettings();
  // Captures nothing: the working copy arrives through the data pointer, which is the &d given to
  // RunDialog below. The cast holds only while both name the same type.
  auto setup = [](ui::TEntryScreen& s, void* data, int& column, int& row) {
    TIdentitySettings& v = *static_cast<TIdentitySettings*>(data);
    // One width serves both the picture of X characters and the field length, so the two cannot
    // drift apart.
    auto text = [&](std::string_view prompt, int r, int pc, int fc, int width, std::string& var) {
      ui::AddStringField(s, prompt, r, pc, std::string(size_t(width), 'X'), r, fc, width, 0, nullptr, var);
    };
    text("IČ :"_kam, 1, 2, 22, 8, v.Ico);
    text("DIČ :"_kam, 1, 36, 42, 16, v.Dic);
    text("Název firmy :"_kam, 2, 2, 22, 30, v.Nazev1);
    text("Název - 2. řádek :"_kam, 3, 2, 22, 30, v.Nazev2);
    text("Ulice :", 4, 2, 22, 30, v.Adresa);
    text("Obec :", 5, 2, 22, 20, v.Obec);
    ui::AddStringField(s, "PSČ :"_kam, 5, 44, "99999", 5, 50, 5, 0, nullptr, v.Psc);
    text("Telefon :", 6, 2, 22, 15, v.Telefon);
    text("Fax :", 6, 44, 50, 15, v.Fax);
    text("Pracoviště :"_kam, 7, 2, 22, 30, v.NazevStanice);
    // The limits 0 to 255 here, and 0 to 65535 for the two word fields, are the full ranges of a
    // byte and a 16-bit word.
    ui::AddByteField(s, "Číslo instalace :"_kam, 8, 2, "999", 8, 22, 0, 0, 255, v.CisloInstalace);
    ui::AddWordField(s, "Okres :", 8, 27, "99999", 8, 35, 0, 0, 65535, v.IdOkresu);
    ui::AddWordField(s, "Podnik :", 8, 42, "99999", 8, 51, 0, 0, 65535, v.IdPodniku);
    text("Poznámka :"_kam, 9, 2, 22, 40, v.Poznamka);
    text("Činnost :"_kam, 10, 2, 22, 40, v.Cinnost);
    text("Místo registrace :"_kam, 11, 2, 22, 50, v.Register.Misto);
    text("Číslo spisu :"_kam, 12, 2, 22, 50, v.Register.Spis);
    text("E-mail :", 13, 2, 22, 40, v.Register.EMail);
    text("WWW :", 14, 2, 22, 40, v.Register.WWW);
    // Three pairs on rows 15 to 17: for i = 2 the prompt is "Pole 3 :" on row 17, bound to element
    // 2 of both arrays.
    for (int i = 0; i < 3; ++i) {
      text("Pole " + std::to_string(i + 1) + " :", 15 + i, 2, 10, 20, v.Register.TxtPole[i]);
      text("Text :", 15 + i, 31, 38, 35, v.Register.TxtData[i]);
    }
    column = 22;
    // The row just below the last pair (15 + 2 = 17); another row of fields has to move it.
    row = 18;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  // The entry starts on the first field, not on the buttons.
  const int16_t savedStart = ui::DialogState().DialogStartField;
  ui::DialogState().DialogStartField = 0;
  const bool accepted = ui::RunDialog(&d, setup, bar, 76, 21, "Identifikace firmy"_kam);
  // Put back before the result is tested, because the start field is shared dialog state and a
  // cancelled dialog must restore it too.
  ui::DialogState().DialogStartField = savedStart;
  if (!accepted) return false;
  StoreIdentitySettings(d);
  return true;
}

}  // namespace orb::shell
