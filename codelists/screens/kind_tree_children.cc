// The child correction of the kind trees: after a node was recoded or
// deleted in the tree browse, its descendants in the tree and the host
// records classified by them are recoded (or deleted and reset to the root
// code). The record numbers to rewrite are collected first and each is
// rewritten once, so a new code that begins with the old one (1 recoded as
// 12) does not bring the rewritten records back into the walk.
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

constexpr std::string_view kStockSection = "Zasoby_SkladoveKarty";
constexpr std::string_view kTreeSection = "Globalni_Druh";

// The new code of a descendant: the first newLength characters of the new
// code in place of the first oldLength characters of its code.
std::string Recoded(std::string_view code, std::string_view newCode, size_t oldLength, size_t newLength) {
  const std::string c = Pad(code, kTreeCodeWidth);
  const std::string rest = c.substr(std::min(oldLength, c.size()));
  return Pad(Cut(newCode, newLength) + common::TrimText(rest), kTreeCodeWidth);
}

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

void LoadChildCorrectionSwitches() {
  TKindTreeState& s = KindTree();
  if (s.SwitchesLoaded) return;
  const shell::TTreeDrawingSettings& t = shell::TreeDrawingSettings();
  s.RecodeTree = t.OpravaPotomku;
  s.DeleteTree = t.ZruseniPotomku;
  auto on = [](std::string_view key) {
    const std::string v = shell::GlobalText(kStockSection, key);
    return v.empty() || shell::GlobalSwitch(kStockSection, key);  // default 1
  };
  s.RecodeHost = on("OpravPotomkyDzSklKarty");
  s.ResetHost = on("NulujPotomkyDzSklKarty");
  s.SwitchesLoaded = true;
}

bool ConfirmChildCorrection(int mode) {
  TKindTreeState& s = KindTree();
  LoadChildCorrectionSwitches();
  bool tree = mode == 2 ? s.RecodeTree : s.DeleteTree;
  bool host = mode == 2 ? s.RecodeHost : s.ResetHost;
  if (!ChildCorrectionDialogHook(mode, tree, host)) return false;
  (mode == 2 ? s.RecodeTree : s.DeleteTree) = tree;
  (mode == 2 ? s.RecodeHost : s.ResetHost) = host;
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  shell::OpenGlobalRegisterHook();
  shell::WriteGlobalRegisterValueHook(kTreeSection, "DruhXOpravaPotomku", flag(s.RecodeTree));
  shell::WriteGlobalRegisterValueHook(kTreeSection, "DruhXZruseniPotomku", flag(s.DeleteTree));
  shell::WriteGlobalRegisterValueHook(kStockSection, "OpravPotomkyDzSklKarty", flag(s.RecodeHost));
  shell::WriteGlobalRegisterValueHook(kStockSection, "NulujPotomkyDzSklKarty", flag(s.ResetHost));
  shell::CloseGlobalRegisterHook();
  return true;
}

bool HostChangeAllowed(const TTreeHostLink& link) {
  return link.accessCommand == 0 || shell::GetAccessRight(link.accessCommand) == shell::atFullAccess;
}

PTreeHostLink HostLinkOfCurrentTree() {
  PTreeHostLink link;
  const uint8_t kind = KindTree().CurrentTreeKind;
  if (kind > tkPartnerKinds) return link;
  const TTreeHostHook& hook = TreeHostHooks()[kind];
  if (!hook || !hook(link)) link.reset();
  return link;
}

namespace {

void CorrectTree(int mode, size_t oldLength, size_t newLength) {
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
  const int32_t keptRecord = f->CurrentRecord;
  const std::string keptKey = f->CurrentKeyText;
  const std::string oldCode = Pad(s.OldCode, kTreeCodeWidth);
  const std::string newCode = mode == 2 ? Pad(s.NewCode, kTreeCodeWidth) : std::string();
  std::vector<int32_t> numbers;
  std::string key = oldCode;
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(f, key, number, kTreeAllNodesIndex);
  while (found && CodePrefixEqual(key, oldCode, oldLength)) {
    if (key != newCode) numbers.push_back(number);  // the recoded node itself is stored already
    found = recfile::NextKeyEntry(f, key, number, kTreeAllNodesIndex);
  }
  recfile::ResetEngineStatus();
  for (int32_t n : numbers) {
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&s.Saved), n)) break;
    s.Record = s.Saved;
    bool ok;
    if (mode == 2) {
      s.Record.Code = Recoded(s.Saved.Code.view(), s.NewCode, oldLength, newLength);
      ok = recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&s.Saved), reinterpret_cast<uint8_t*>(&s.Record), n);
    } else {
      ok = recfile::DeleteRecordWithKeys(f, reinterpret_cast<uint8_t*>(&s.Record), n);
    }
    if (!ok) break;
  }
  recfile::ResetEngineStatus();
  f->CurrentRecord = keptRecord;
  f->CurrentKeyText = keptKey;
  if (keptRecord > 0 && recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&s.Saved), keptRecord)) s.Record = s.Saved;
  recfile::ResetEngineStatus();
}

void CorrectHost(int mode, TTreeHostLink& link, size_t oldLength, size_t newLength) {
  if (link.hostFile == nullptr || link.recordLength == 0 || !link.accessor) return;
  std::vector<uint8_t> before(link.recordLength, 0), after(link.recordLength, 0);
  const bool openedHere = *link.hostFile == nullptr || recfile::IsRecordFileClosed(*link.hostFile);
  if (openedHere && link.open) link.open();
  recfile::TRecordFile* h = *link.hostFile;
  if (h != nullptr && !recfile::IsRecordFileClosed(h)) {
    const int32_t keptRecord = h->CurrentRecord;
    const std::string keptKey = h->CurrentKeyText;
    const std::string oldCode = Pad(KindTree().OldCode, kTreeCodeWidth), newCode = KindTree().NewCode;
    const int keyLength = recfile::KeyLength(h, link.keyIndex);
    std::string key = oldCode + std::string(size_t(std::max(0, keyLength - int(kTreeCodeWidth))), '\0');
    int32_t number = 0;
    std::vector<int32_t> numbers;
    bool found = recfile::SearchKeyAtLeast(h, key, number, link.keyIndex);
    while (found && CodePrefixEqual(key.substr(0, kTreeCodeWidth), oldCode, oldLength)) {
      numbers.push_back(number);
      found = recfile::NextKeyEntry(h, key, number, link.keyIndex);
    }
    recfile::ResetEngineStatus();
    for (int32_t n : numbers) {
      if (!recfile::ReadRecordAt(h, before.data(), n)) break;
      after = before;
      std::string code;
      if (mode == 2) {
        link.accessor(0, after.data(), code);
        code = Recoded(code, newCode, oldLength, newLength);
      } else {
        code = Pad(kRootCode, kTreeCodeWidth);
      }
      link.accessor(1, after.data(), code);
      if (!recfile::UpdateRecord(h, before.data(), after.data(), n)) break;
    }
    recfile::ResetEngineStatus();
    h->CurrentRecord = keptRecord;
    h->CurrentKeyText = keptKey;
  }
  if (openedHere && link.close) link.close();
}

}  // namespace

void RunChildCorrection(int mode) {
  TKindTreeState& s = KindTree();
  if (!IsKindTreeOpen() || (mode != 1 && mode != 2)) return;
  const size_t oldLength = UsedCodeLength(Pad(s.OldCode, kTreeCodeWidth));
  const size_t newLength = UsedCodeLength(Pad(s.NewCode, kTreeCodeWidth));
  if (oldLength == 0) return;
  if (mode == 2 ? s.RecodeTree : s.DeleteTree) CorrectTree(mode, oldLength, newLength);
  if (mode == 2 ? s.RecodeHost : s.ResetHost) {
    PTreeHostLink link = HostLinkOfCurrentTree();
    if (link && HostChangeAllowed(*link)) CorrectHost(mode, *link, oldLength, newLength);
  }
}

void CorrectKindTreeChildren() {
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
  int mode = 0;
  const bool bothCodes = !common::TrimText(s.OldCode).empty() && !common::TrimText(s.NewCode).empty();
  if (ui::LastEntryCommand() == ui::kFormSaved && bothCodes) mode = 2;
  else if (f != nullptr && f->BrowseCommand == 40 && !common::TrimText(s.OldCode).empty()) mode = 1;
  ui::LastEntryCommand() = 0;
  bool waitShown = false;
  if (mode != 0 && ConfirmChildCorrection(mode)) {
    WaitBoxHook("Aktualizuji potomky");
    waitShown = true;
    RunChildCorrection(mode);
  }
  if (waitShown) CloseWindowHook();
  s.OldCode.clear();
  s.NewCode.clear();
}

}  // namespace orb::codelists
