// The screens of the kind and category trees: the browse and its form, the
// child correction's dialog and the trees' start-up (the trees' records and
// computation are in codelists/kinds/kind_tree.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "codelists/kinds/kind_tree.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// ---- The browse and its form (kind_tree_browser.cc) ------------------------------
void ToggleNodeChildren();
void ResetHierarchyView();
bool KindTreeCommand(recfile::TRecordFile* file);
bool KindTreeOrderCheck(recfile::TRecordFile* file);
std::string KindTreeHint();
void KindTreeSortMenu(recfile::TRecordFile* file);
void KindTreeAfterStep(recfile::TRecordFile* file);
void ClearKindTreeRecord();
bool BrowseKindTree(recfile::TRecordFile* file, bool selectMode);
uint8_t EditKindTreeRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateKindCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 160 (stock kinds) and the web shop's categories ("eshop").
void RunKindTreeCommand(std::string_view args);

// ---- The child correction (kind_tree_children.cc) --------------------------------
// The dialog " Oprava potomků " (mode 1 deletion, 2 change); replaceable in
// tests. True when confirmed.
bool ConfirmChildCorrection(int mode);
// The dialog's editing of the two switches of the mode (tests replace it).
extern THook<bool(int mode, bool& tree, bool& host)> ChildCorrectionDialogHook;
// The user may change the host file's records.
bool HostChangeAllowed(const TTreeHostLink& link);
// The run after a browse step (mode from the last commands).
void CorrectKindTreeChildren();
// The correction with the user's rights on the host file's list.
void RunChildCorrection(int mode);
void LoadChildCorrectionSwitches();

// The start-up of the trees: the web export's handler, the correction
// switches, the table set "KT" and the entry "BrowseKindTree" (command 160
// and the web shop's categories); RegisterKindTreeModule adds it to the
// program's start-up.
void InitKindTrees();
void RegisterKindTreeModule();

}  // namespace orb::codelists
