// The rows of the kind trees as the browse and the printed list show them:
// the level orders, the outline of the hierarchy view with its drawing
// characters, the description order and the web-shop mark of goods
// categories.
#include <algorithm>
#include <string>

#include "base/kamenicky.h"
#include "codelists/kinds/kind_tree.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"

namespace orb::codelists {

namespace {

recfile::TRecordFile* Tree() { return KindTree().File; }
uint8_t Kind() { return KindTree().CurrentTreeKind; }
int Depth() { return KindTree().TreeCodeLength; }
// Falls back to the plain code order while no tree file is open.
int View() { return Tree() != nullptr ? Tree()->CurrentKey : kTreeCodeIndex; }

}  // namespace

// The entry after `code` in an index: the entry found for it when that is
// another code, else the one after it; false when there is none.
bool KindTreeEntryAfter(int index, std::string_view code, std::string& key) {
  recfile::TRecordFile* f = Tree();
  const std::string padded = Pad(code, kTreeCodeWidth);
  key = padded;
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(f, key, number, index);
  // The search stops on the code itself when the index holds it, so one more step is needed; when
  // it is absent, the entry found is already the one after it.
  if (found && key == padded) found = recfile::NextKeyEntry(f, key, number, index);
  recfile::ResetEngineStatus();
  return found;
}

namespace {

bool EntryAfter(int index, std::string_view code, std::string& key) { return KindTreeEntryAfter(index, code, key); }

bool InIndex(int index, std::string_view code) {
  int32_t number = 0;
  const bool found = recfile::FindKeyExact(Tree(), Pad(code, kTreeCodeWidth), number, index);
  recfile::ResetEngineStatus();
  return found;
}

// Descendants sort directly after their node, so looking at one entry is enough: after 12, the
// entry 121 shares two characters and is longer, while 13 ends the subtree.
bool HasDescendantIn(int index, std::string_view code, size_t length) {
  std::string key;
  return EntryAfter(index, code, key) && CodePrefixEqual(key, code, length) && UsedCodeLength(key) > length;
}

// Colour codes 4 and 5 give a visible mark only in the description order; in the outline they give
// a blank, which line building treats as no mark.
char FrontCharacter(uint16_t colourCode, bool descriptionOrder) {
  switch (colourCode) {
    case 1: return '\xFE';
    case 2: return 'x';
    case 3: return '\xFF';
    case 4: return descriptionOrder ? '!' : ' ';
    case 5: return descriptionOrder ? '\x10' : ' ';
    default: return ' ';
  }
}

std::string WebMark(const TKindTreeRecord& r) {
  if (Kind() != tkCategories) return "";
  return r.OnWeb != 0 ? "X " : "! ";
}

}  // namespace

// ---- Rows -----------------------------------------------------------------------

std::string OutlineLine(const TKindTreeRecord& r) {
  const shell::TTreeDrawingSettings& t = shell::TreeDrawingSettings();
  const std::string code = Pad(r.Code.view(), kTreeCodeWidth);
  const int L = UsedCodeLength(code);
  const int N = Depth();
  const int view = View();
  std::string marker;
  char front = ' ';
  // A node at full depth can have no descendants, so it is not searched. SpecZnakZ marks
  // descendants that the current view does not show, SpecZnakO those it does.
  if (L < N && HasDescendantIn(kTreeAllNodesIndex, code, size_t(L))) {
    marker = t.SpecZnakZ;
    front = FrontCharacter(t.KodBarvyP, false);
    if (HasDescendantIn(view, code, size_t(L))) marker = t.SpecZnakO;
  }
  std::string drawing;
  const std::string indent(std::min<int>(t.PocetMezerZleva, 5), ' ');
  int withoutFollower = 0;
  for (int i = t.PrvniUroven ? 1 : 2; i <= L; ++i) {
    // Index i + 1 holds nodes of at most i characters, so columns deeper than the view are left
    // out; in the plain code order nothing is drawn.
    if (i + 1 > view) break;
    const std::string in = i == 1 ? std::string() : indent;
    if (i < L) {
      const std::string ancestor = AncestorCode(code, size_t(i));
      // A level whose ancestor has no record of its own gets no column at all.
      if (!InIndex(i + 1, ancestor)) continue;
      // Only an ancestor column with no entry after it at all counts for
      // the node's own column; one followed by a non-sibling does not.
      std::string next;
      // Index i + 1 leaves out the ancestor's own descendants, so the entry after it is its next
      // sibling or lies outside its parent. For node 121 at level 2, a following 13 draws the line
      // through and a following 2 leaves a blank.
      if (!EntryAfter(i + 1, ancestor, next)) {
        drawing += in + "  ";
        ++withoutFollower;
      } else if (CodePrefixEqual(next, ancestor, size_t(i - 1))) {
        drawing += in + std::string("│ "_kam);
      } else {
        drawing += in + "  ";
      }
    } else {
      std::string column = in + std::string("└─"_kam);
      std::string next;
      // The tee needs a later node at least as long under the same parent: 122 after 121. Each
      // counted ancestor shortens the compared prefix by one, so with columns from level 2 and
      // nothing after 12 in its index, 131 also gives 121 a tee.
      if (InIndex(L + 1, code) && EntryAfter(L + 1, code, next) && UsedCodeLength(next) >= L &&
          CodePrefixEqual(next, code, size_t(std::max(0, L - 1 - withoutFollower))))
        column = in + std::string("├─"_kam);
      drawing += column;
    }
  }
  drawing = Cut(drawing, 100);
  std::string letter;
  // The letter is the last character of the code; the test of L keeps the subscript from going
  // below zero for a blank code.
  if (t.VlozZnak && L > 0) letter = Cut(t.SpecZnakL + code[size_t(L - 1)] + t.SpecZnakP, 4);
  if (front == ' ') letter = Cut(letter + t.SpecZnakX, 4);
  std::string left, right;
  if (t.RozpadZleva) left = marker;
  else right = marker;
  // Set only after the test of front above, so a category kept off the web still gets SpecZnakX.
  // The x replaces any colour mark.
  if (Kind() == tkCategories && r.OnWeb == 0) front = 'x';
  return Cut(
      std::string(1, front) + code + " " + drawing + left + letter + common::TrimText(r.Description.view()) + right,
      255);
}

std::string KindTreeRowText(const TKindTreeRecord& r) {
  const int view = View();
  if (view == kTreeDescriptionIndex) {
    char front = ' ';
    const std::string code = Pad(r.Code.view(), kTreeCodeWidth);
    if (HasHierarchyView(Kind()) && IsKindTreeOpen() && HasDescendantIn(kTreeAllNodesIndex, code, UsedCodeLength(code)))
      front = FrontCharacter(shell::TreeDrawingSettings().KodBarvyP, true);
    return std::string(1, front) + Pad(r.Description.view(), 50) + " " + code + WebMark(r);
  }
  // The outline gets no WebMark, because it shows a category kept off the web by its front
  // character.
  if (HasHierarchyView(Kind()) && IsKindTreeOpen()) return OutlineLine(r);
  return " " + Pad(r.Code.view(), kTreeCodeWidth) + " " + Pad(r.Description.view(), 100) + WebMark(r);
}

std::string KindTreeColumnHeading() {
  const int view = View();
  // The 52 columns are the front character, the 50 of the description and one space, which puts
  // DRUH above the code.
  if (view == kTreeDescriptionIndex) return Pad(" POPIS", 52) + "DRUH";
  return " DRUH-(" + std::to_string(IndexToLevel(view)) + ")        POPIS";
}

std::string SelectedCountText(int32_t count) {
  std::string n = std::to_string(count);
  n.resize(std::max<size_t>(n.size(), 4), ' ');
  // Czech has one form for 1, another for 2 to 4 and a third for 0 and from 5 up. All three are
  // five characters wide, so the text keeps its length up to 9999.
  const std::string_view word = count == 1 ? " věta"_kam : (count >= 2 && count <= 4 ? " věty"_kam : " vět "_kam);
  return std::string(" Vybráno : "_kam) + n + std::string(word);
}

}  // namespace orb::codelists
