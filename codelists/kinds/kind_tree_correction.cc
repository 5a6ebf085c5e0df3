// The child correction of the kind trees: after a node was recoded or
// deleted in the tree browse, its descendants in the tree and the host
// records classified by them are recoded (or deleted and reset to the root
// code). The record numbers to rewrite are collected first and each is
// rewritten once, so a new code that begins with the old one (1 recoded as
// 12) does not bring the rewritten records back into the walk.
#include <algorithm>
#include <functional>
#include <vector>

#include "codelists/kinds/kind_tree.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::codelists {

namespace {

// The new code of a descendant: the first newLength characters of the new
// code in place of the first oldLength characters of its code.
std::string Recoded(std::string_view code, std::string_view newCode, size_t oldLength, size_t newLength) {
  const std::string c = Pad(code, kTreeCodeWidth);
  const std::string rest = c.substr(std::min(oldLength, c.size()));
  return Pad(Cut(newCode, newLength) + common::TrimText(rest), kTreeCodeWidth);
}

}  // namespace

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

void RunChildCorrection(int mode, const std::function<bool(const TTreeHostLink&)>& hostAllowed) {
  TKindTreeState& s = KindTree();
  if (!IsKindTreeOpen() || (mode != 1 && mode != 2)) return;
  const size_t oldLength = UsedCodeLength(Pad(s.OldCode, kTreeCodeWidth));
  const size_t newLength = UsedCodeLength(Pad(s.NewCode, kTreeCodeWidth));
  if (oldLength == 0) return;
  if (mode == 2 ? s.RecodeTree : s.DeleteTree) CorrectTree(mode, oldLength, newLength);
  if (mode == 2 ? s.RecodeHost : s.ResetHost) {
    PTreeHostLink link = HostLinkOfCurrentTree();
    if (link && hostAllowed && hostAllowed(*link)) CorrectHost(mode, *link, oldLength, newLength);
  }
}

}  // namespace orb::codelists
