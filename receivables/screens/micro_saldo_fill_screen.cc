/*
 * Runs the two mikrosaldo commands from the user's side, the fill and the check. Each sets Kind,
 * lets the shared settings dialog load, edit and save the settings, asks for confirmation and
 * starts its run with a protocol file name. The counters that come back decide whether the
 * protocol is shown or deleted and supply the numbers of the closing message.
 */
#include "receivables/screens/micro_saldo_fill_screen.h"

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/ledger/micro_saldo.h"
#include "platform/file.h"
#include "recfile/rebuild.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"

namespace orb::receivables {

// Kind must be set by the caller beforehand, as it selects the help text and the title: 0 for the
// fill, otherwise the check. The result tells whether the dialog was confirmed.
bool EditMicroSaldoFillSettings(TMicroSaldoFillSettings& s) {
  LoadMicroSaldoFillSettings(s);
  const std::string help =
      s.Kind == 0 ? std::string(
                        "Tato služba programu naplní databázi mikrosalda ze všech dostupných souborů. Před "
                        "opakovaným naplněním záznamy mikrosalda vynuluje. Po naplnění provede kontrolu. Případné "
                        "rozdíly mezi údaji ve faktuře a záznamy mikrosalda uvede do protokolu."_kam)
                  : std::string(
                        "Tato služba programu projde všechny dostupné faktury. Ke každé faktuře vyhledá v souboru "
                        "mikrosalda všechny záznamy. Případné rozdíly mezi údaji ve faktuře a záznamy mikrosalda "
                        "uvede do protokolu."_kam);
  const std::string periodNote(
      "Je-li období ve faktuře menší, než období nastavené, opraví program mikrosaldo podle faktury, jinak opraví "
      "fakturu podle mikrosalda."_kam);
  std::vector<std::string> helpLines = ui::WrapWords(help, 66);
  // The note of mode 3, wrapped like the help text; its rows stay blank in
  // the other modes.
  const std::vector<std::string> noteText = ui::WrapWords(periodNote, 66);
  // Sized once for the wrapped note, so the dialog has the same number of rows in every mode and
  // only their texts change.
  std::vector<std::string> note(noteText.size());
  const auto showNote = [&note, &noteText](uint8_t mode) {
    for (size_t i = 0; i < note.size(); ++i) note[i] = mode == 3 ? noteText[i] : std::string();
  };
  showNote(s.Mode);
  auto setup = [&](ui::TEntryScreen& screen, void*, int& column, int& row) {
    column = 3;
    row = 1;
    // The help text, wrapped to the dialog's width (display only).
    ui::AddTextLines(screen, helpLines, row, column);
    // Field numbers follow the order of the Add calls, counted from 0: with 4 help lines the mode
    // is field 4, the period 5 and the note starts at 6. A field inserted between them shifts
    // these numbers.
    const int field = int(helpLines.size());
    row += field + 1;
    // The mode shows its name and steps to the next or previous one; the
    // period is open only in mode 3, which also shows its note.
    const int periodField = field + 1, noteField = field + 2;
    ui::AddCustomField(
        screen, "Režim naplnění : "_kam, row, column, std::string(45, 'X'), row, column + 17, 0, 1,
        [&s, &showNote, &note, &screen, periodField, noteField](void*, int, int step, std::string& text) {
          // Adding 3 modulo 4 steps back without going negative: 0 becomes 3, and forward from 3
          // gives 0. A step of 0 only refreshes the text and the protection.
          if (step != 0) s.Mode = uint8_t((s.Mode + (step > 0 ? 1 : 3)) % 4);
          text = MicroSaldoModeName(s.Mode);
          showNote(s.Mode);
          ui::SetFieldProtection(screen, periodField, s.Mode != 3);
          // A step shows or blanks the note at once.
          if (step != 0)
            for (size_t i = 0; i < note.size(); ++i) ui::RedrawField(screen, noteField + int(i));
        },
        &s.Mode);
    ++row;
    ui::AddStringField(screen, "Účetní období  : "_kam, row, column, "99-99", row, column + 17, 5, 0,
                       ui::ValidatePeriod, s.Period);
    // Gives the period its state for the loaded mode, before any step is made.
    ui::SetFieldProtection(screen, periodField, s.Mode != 3);
    row += 2;
    for (size_t i = 0; i < note.size(); ++i, ++row) {
      ui::AddStringField(screen, "", row, column, std::string(66, 'X'), row, column, 66, 0, nullptr, note[i]);
      ui::SetFieldProtection(screen, noteField + int(i), true);
    }
    screen.preEdit = [](ui::TEntryScreen&) { MessageLineHook(""); };
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool confirmed =
      ui::RunDialog(nullptr, setup, bar, 72, 16,
                    s.Kind == 0 ? std::string("Naplnění mikrosalda"_kam) : std::string("Kontrola úhrad faktur"_kam));
  // Steps keep the mode within 0 to 3, so this catches a larger loaded value that was never
  // stepped.
  if (s.Mode > 3) s.Mode = 3;
  // Saved before the answer is looked at, so leaving the dialog without confirming also reaches
  // this call.
  SaveMicroSaldoFillSettings(s);
  return confirmed;
}

namespace {

std::string Number(uint32_t n) { return "\x02" + std::to_string(n) + "\x02"; }

}  // namespace

// False means the user declined the dialog or the question and no run was started; an interrupted
// run still returns true.
bool FillMicroSaldo() {
  TMicroSaldoFillSettings s;
  s.Kind = 0;
  if (!EditMicroSaldoFillSettings(s)) return false;
  if (!QuestionHook(BoxedLineHook("Aktualizace mikrosalda") + std::string("Provést aktualizaci mikrosalda ?"_kam)))
    return false;
  const std::string protocol = MicroSaldoProtocolName();
  const TMicroSaldoRunCounters c = RunMicroSaldoFill(s, protocol);
  // Tested before the error count, so an interrupted run drops its protocol even if errors were
  // already counted.
  if (c.Stop) {
    platform::DeleteFile(protocol);
    WarningHook(BoxedLineHook("Aktualizace mikrosalda") + std::string("Akce přerušena."_kam));
    return true;
  }
  if (c.Errors != 0) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);
  // The first number comes from the run's counters, the second is the record count of the whole
  // mikrosaldo file read after the run.
  ReportHook(BoxedLineHook("Aktualizace mikrosalda") + std::string("Hotovo.~"_kam) + std::string("Prohledáno "_kam) +
             Number(c.Total) + std::string(" záznamů.~"_kam) + std::string("Do souboru mikrosalda uloženo "_kam) +
             Number(uint32_t(ledger::MicroSaldoRecordCount())) + std::string(" záznamů."_kam));
  return true;
}

void CheckMicroSaldo() {
  // With no records there is nothing to compare the invoices with, so the user is pointed to the
  // fill before any settings are asked.
  if (ledger::MicroSaldoRecordCount() == 0) {
    WarningHook(BoxedLineHook("Kontrola mikrosalda") + std::string("Soubor mikrosalda je prázdný.~"_kam) +
                std::string("Musíte jej nechat naplnit v nabídce :~"_kam) +
                HighlightedLineHook(std::string("Mikrosaldo - vytvoření počátečního stavu..."_kam)));
    return;
  }
  TMicroSaldoFillSettings s;
  s.Kind = 1;
  if (!EditMicroSaldoFillSettings(s)) return;
  if (!QuestionHook(BoxedLineHook("Kontrola mikrosalda") + std::string("Provést kontrolu mikrosalda ?"_kam))) return;
  const std::string protocol = MicroSaldoProtocolName();
  const TMicroSaldoRunCounters c = RunMicroSaldoCheck(s, protocol);
  if (c.Stop) {
    platform::DeleteFile(protocol);
    WarningHook(BoxedLineHook("Kontrola mikrosalda") + std::string("Akce přerušena."_kam));
    return;
  }
  // Corrections count as well as errors: with 0 errors and 2 changed payments the protocol is
  // still shown, and it is deleted only when all three counters are 0.
  if (c.Errors != 0 || c.Changed != 0 || c.Created != 0) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);
  ReportHook(BoxedLineHook("Kontrola mikrosalda") + std::string("Hotovo.~"_kam) + std::string("Zkontrolováno "_kam) +
             Number(c.Total) + std::string(" faktur.~"_kam) + "Nalezeno " + Number(c.Errors) +
             std::string(" chybných faktur.~"_kam) + "Opraveno " + Number(c.Changed) +
             std::string(" chybných úhrad faktur.~"_kam) + std::string("Vytvořeno "_kam) + Number(c.Created) +
             std::string(" nových záznamů do mikrosalda."_kam));
}

}  // namespace orb::receivables
