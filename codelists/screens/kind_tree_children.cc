// The child correction's dialog " Oprava potomků ", its switches in the
// global register and the run after a browse step with the user's rights on
// the host file (the correction itself is codelists/kinds/kind_tree_correction).
#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/kind_tree.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "shell/users/access_rights.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

// Decides after a browse step whether a node was recoded or deleted, asks the user what to do with
// its descendants and starts the correction. CorrectKindTreeChildren reads the mode from the last
// commands and from OldCode/NewCode, which the form and the browse filled in beforehand.
// ConfirmChildCorrection offers the remembered switches and stores the answer in the state and the
// global register. The run itself receives HostChangeAllowed as its rights check.
constexpr std::string_view kStockSection = "Zasoby_SkladoveKarty";
constexpr std::string_view kTreeSection = "Globalni_Druh";

// The dialog edits these copies, so leaving it changes neither the codes nor the caller's
// switches.
struct TDialogCopies {
  std::string oldCode, newCode;
  bool tree = false, host = false;
};

bool RunChildCorrectionDialog(int mode, bool& tree, bool& host) {
  TDialogCopies d{Pad(KindTree().OldCode, 15), Pad(KindTree().NewCode, 15), tree, host};
  const std::string plural = TreeKindPluralName(KindTree().CurrentTreeKind);
  auto setup = [mode, &plural](ui::TEntryScreen& s, void* data, int& column, int& row) {
    auto& v = *static_cast<TDialogCopies*>(data);
    ui::AddStringField(s, "Původní hodnota :"_kam, 2, 3, std::string(15, 'X'), 2, 21, 15, 0, nullptr, v.oldCode);
    // Both codes are shown for information; protection keeps the user from editing them.
    ui::SetFieldProtection(s, s.last->number, true);
    ui::AddStringField(s, "Nová hodnota    :"_kam, 3, 3, std::string(15, 'X'), 3, 21, 15, 0, nullptr, v.newCode);
    ui::SetFieldProtection(s, s.last->number, true);
    column = 3;
    row = 5;
    if (mode == 2) {
      ui::AddCheckBoxField(s, "Opravit potomky v tomto číselníku "_kam, column, row, v.tree);
      ui::AddCheckBoxField(s, std::string("Opravit potomky v souboru "_kam) + plural, column, row, v.host);
    } else {
      ui::AddCheckBoxField(s, "Zrušit všechny potomky v tomto číselníku "_kam, column, row, v.tree);
      ui::AddCheckBoxField(s, std::string("Vynulovat potomky druhu v souboru "_kam) + plural, column, row, v.host);
    }
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  if (!ui::RunDialog(&d, setup, bar, 60, 10, " Oprava potomků "_kam)) return false;
  tree = d.tree;
  host = d.host;
  return true;
}

}  // namespace

THook<bool(int mode, bool& tree, bool& host)> ChildCorrectionDialogHook{RunChildCorrectionDialog};

// Loads the switches once; later calls return at once and keep what the user last confirmed.
void LoadChildCorrectionSwitches() {
  TKindTreeState& s = KindTree();
  if (s.SwitchesLoaded) return;
  const shell::TTreeDrawingSettings& t = shell::TreeDrawingSettings();
  s.RecodeTree = t.OpravaPotomku;
  s.DeleteTree = t.ZruseniPotomku;
  auto on = [](std::string_view key) {
    const std::string v = shell::GlobalText(kStockSection, key);
    // A missing or empty value counts as on, and a value that is present goes through
    // GlobalSwitch.
    return v.empty() || shell::GlobalSwitch(kStockSection, key);  // default 1
  };
  s.RecodeHost = on("OpravPotomkyDzSklKarty");
  s.ResetHost = on("NulujPotomkyDzSklKarty");
  s.SwitchesLoaded = true;
}

// Mode 2 works with the two recoding switches, mode 1 with the two for deletion. A refusal returns
// before anything is remembered or written.
bool ConfirmChildCorrection(int mode) {
  TKindTreeState& s = KindTree();
  LoadChildCorrectionSwitches();
  bool tree = mode == 2 ? s.RecodeTree : s.DeleteTree;
  bool host = mode == 2 ? s.RecodeHost : s.ResetHost;
  if (!ChildCorrectionDialogHook(mode, tree, host)) return false;
  (mode == 2 ? s.RecodeTree : s.DeleteTree) = tree;
  (mode == 2 ? s.RecodeHost : s.ResetHost) = host;
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  // The four switches are written together, including the pair this mode did not touch, whose
  // values come from the state. That is why they must be loaded first. The writes stand between
  // opening and closing the register.
  shell::OpenGlobalRegisterHook();
  shell::WriteGlobalRegisterValueHook(kTreeSection, "DruhXOpravaPotomku", flag(s.RecodeTree));
  shell::WriteGlobalRegisterValueHook(kTreeSection, "DruhXZruseniPotomku", flag(s.DeleteTree));
  shell::WriteGlobalRegisterValueHook(kStockSection, "OpravPotomkyDzSklKarty", flag(s.RecodeHost));
  shell::WriteGlobalRegisterValueHook(kStockSection, "NulujPotomkyDzSklKarty", flag(s.ResetHost));
  shell::CloseGlobalRegisterHook();
  return true;
}

// Access command 0 means the host list has no right to check; otherwise nothing less than full
// access will do.
bool HostChangeAllowed(const TTreeHostLink& link) {
  return link.accessCommand == 0 || shell::GetAccessRight(link.accessCommand) == shell::atFullAccess;
}

void RunChildCorrection(int mode) { RunChildCorrection(mode, HostChangeAllowed); }

void CorrectKindTreeChildren() {
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
  int mode = 0;
  // A recoding needs both codes: from "12" to "13" gives mode 2 after a saved form. A deletion has
  // an empty new code and gives mode 1 under command 40.
  const bool bothCodes = !common::TrimText(s.OldCode).empty() && !common::TrimText(s.NewCode).empty();
  if (ui::LastEntryCommand() == ui::kFormSaved && bothCodes) mode = 2;
  else if (f != nullptr && f->BrowseCommand == 40 && !common::TrimText(s.OldCode).empty()) mode = 1;
  // The command is used up here, so the next step does not take it for another saved form.
  ui::LastEntryCommand() = 0;
  bool waitShown = false;
  if (mode != 0 && ConfirmChildCorrection(mode)) {
    WaitBoxHook("Aktualizuji potomky");
    waitShown = true;
    RunChildCorrection(mode);
  }
  if (waitShown) CloseWindowHook();
  // Cleared even when nothing was run or the user refused, so the correction is offered once for a
  // change.
  s.OldCode.clear();
  s.NewCode.clear();
}

}  // namespace orb::codelists
