// The interactive side of the kind trees: the browse with its level orders,
// the hierarchy view (an outline whose nodes are opened and closed), the
// description order, the sort menu, the count of marked nodes on the frame,
// the entry form of a node with the web-shop fields of goods categories,
// and the check of kind fields in other modules' forms.
#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/kind_tree.h"
#include "codelists/kinds/web_category.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/message_boxes.h"
#include "base/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "common/record_access.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

// Runs one open tree at a time through the shared state of KindTree(): its file, the record
// buffers Record and Saved, the tree kind and the pair OldCode/NewCode. BrowseKindTree hands the
// browse loop its callbacks, and KindTreeCommand then turns keys into view switches, outline
// changes or a noted deletion. The form edits the global gForm; LoadForm fills it from a record
// and StoreForm writes it back after a field. A deletion or a changed code leaves its codes in
// OldCode/NewCode, which KindTreeAfterStep passes on to CorrectKindTreeChildren after the step.
// The tree must be open before the browse starts, so the command and the field check open it
// themselves when needed.
constexpr uint8_t kCmdDelete = 40, kCmdToggle = 46, kCmdLevelUp = 57, kCmdResetTree = 58;
constexpr uint8_t kCmdImport = 48, kCmdRebuild = 32;

// The record file calls take raw bytes, so the typed record is passed as its own memory; Rec is
// the way back. Both rely on the buffer being a whole TKindTreeRecord.
uint8_t* Bytes(TKindTreeRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TKindTreeRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TKindTreeRecord*>(p); }

recfile::TRecordFile* Tree() { return KindTree().File; }
uint8_t Kind() { return KindTree().CurrentTreeKind; }
int Depth() { return KindTree().TreeCodeLength; }
// With no file open the view counts as the code order, so callers need no null check of their own.
int View() { return Tree() != nullptr ? Tree()->CurrentKey : kTreeCodeIndex; }
bool IsLevelOrder(int index) { return IndexToLevel(index) != 0; }

bool EntryAfter(int index, std::string_view code, std::string& key) { return KindTreeEntryAfter(index, code, key); }

}  // namespace

// ---- The hierarchy view ---------------------------------------------------------

void ToggleNodeChildren() {
  // Opens or closes the current node by flipping the Hierarchy flag of its descendants. Opening
  // sets the flag on direct children; closing clears it on the whole subtree.
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
  const std::string code = Pad(s.Record.Code.view(), kTreeCodeWidth);
  const int L = UsedCodeLength(code);
  // A node on the deepest level has nothing below it. The second test keeps L + 2, the index
  // walked below, within kTreeCodeWidth.
  if (L >= Depth() || L >= int(kTreeCodeWidth) - 1) return;
  const int32_t keptRecord = f->CurrentRecord;
  const std::string keptKey = f->CurrentKeyText;
  // -1 means undecided. The first record read settles the flag, and both walks share it, so
  // children flagged 1, 0, 1 all become 0 instead of being flipped one by one.
  int newFlag = -1;
  auto walk = [&](int index) {
    // The record numbers are gathered before the first update, so no write falls into the middle
    // of the index walk. The walk ends at the first key that no longer starts with the node's L
    // used characters.
    std::vector<int32_t> numbers;
    std::string key = code;
    int32_t number = 0;
    bool found = EntryAfter(index, code, key);
    if (found) found = recfile::FindKeyExact(f, key, number, index);
    while (found && CodePrefixEqual(key, code, size_t(L))) {
      numbers.push_back(number);
      found = recfile::NextKeyEntry(f, key, number, index);
    }
    // Running off the end of the index may leave a status behind; it is cleared so that the reads
    // and updates below start afresh.
    recfile::ResetEngineStatus();
    for (int32_t n : numbers) {
      TKindTreeRecord old{};
      if (!recfile::ReadRecordAt(f, Bytes(old), n)) break;
      if (newFlag < 0) newFlag = old.Hierarchy != 0 ? 0 : 1;
      TKindTreeRecord changed = old;
      changed.Hierarchy = uint8_t(newFlag);
      if (!recfile::UpdateRecord(f, Bytes(old), Bytes(changed), n)) break;
    }
    recfile::ResetEngineStatus();
  };
  // Level i has the index i + 1, so the children of a node with L used characters stand in index L
  // + 2: for a code of two characters that is index 4, the order of level 3.
  walk(L + 2);
  // When closing, the code order reaches deeper descendants too. Without this walk a grandchild
  // opened earlier would keep its flag after its parent was closed.
  if (newFlag == 0) walk(kTreeCodeIndex);
  // The walks and updates may move the file's position, so the saved one is put back. The record
  // is read again because its buffers must match what is now in the file; Saved follows Record so
  // that the difference is not taken for an edit.
  f->CurrentRecord = keptRecord;
  f->CurrentKeyText = keptKey;
  if (keptRecord > 0 && recfile::ReadRecordAt(f, Bytes(s.Record), keptRecord)) s.Saved = s.Record;
  recfile::ResetEngineStatus();
}

void ResetHierarchyView() {
  recfile::TRecordFile* f = Tree();
  // Nothing is touched until the question is answered with yes.
  if (!QuestionHook(BoxedLineHook("Nulování dynamického stromu"_kam) + std::string("Pokračovat v akci?"_kam))) return;
  progress::Open("Nulování dat"_kam);
  const int32_t size = recfile::FileSizeInRecords(f);
  // The file size counts slot 0, which the loop leaves out: with a size of 5 the records 1 to 4
  // are visited and the progress total is 4.
  for (int32_t n = 1; n < size; ++n) {
    progress::Show(uint32_t(n), uint32_t(size - 1));
    TKindTreeRecord old{};
    // Unreadable and deleted slots are passed over, as are nodes whose flag is already 0, which
    // saves a needless write. The status is cleared before going on so that one bad slot does not
    // affect the next read.
    if (!recfile::ReadRecordAt(f, Bytes(old), n) || IsDeletedSlot(Bytes(old)) || old.Hierarchy == 0) {
      recfile::ResetEngineStatus();
      continue;
    }
    TKindTreeRecord changed = old;
    changed.Hierarchy = 0;
    recfile::UpdateRecord(f, Bytes(old), Bytes(changed), n);
    recfile::ResetEngineStatus();
  }
  progress::Close();
}

namespace {

void OpenKindTreeForm(recfile::TRecordFile* table, bool paneMode);

// The view becomes `index`, positioned on the current node. The form below
// the list is built anew: its code field takes the level of the view.
void SwitchView(recfile::TRecordFile* f, int index) {
  // The order of steps matters: the new index must be in CurrentKey before the form is rebuilt,
  // because BuildKindTreeScreen derives the code picture from it.
  TKindTreeState& s = KindTree();
  f->CurrentKey = uint16_t(index);
  // A level order holds codes of that level, so the position is the current code cut to it: going
  // from level 3 to level 2 lands on the node's parent. Other orders take their key from the whole
  // record.
  if (IsLevelOrder(index)) f->CurrentKeyText = AncestorCode(s.Record.Code.view(), size_t(IndexToLevel(index)));
  else BuildKindTreeKey(f->CurrentKeyText, Bytes(s.Record), index);
  f->CurrentRecord = 0;
  // OpenKindTreeForm returns at once while table->Form is set, so the old form has to be disposed
  // of first. Without a browse window there is no pane to rebuild.
  if (f->Form != nullptr && f->BrowseWindow != nullptr) {
    ui::CloseRecordFormWindow(f);
    ui::DisposeRecordForm(f);
    OpenKindTreeForm(f, true);
  }
}

}  // namespace

// Handles a browse command before the browse acts on it. A false result comes with BrowseCommand
// set to 0; with true the browse goes on with the command, which may have been replaced here.
bool KindTreeCommand(recfile::TRecordFile* f) {
  TKindTreeState& s = KindTree();
  const int view = f->CurrentKey;
  const uint8_t cmd = f->BrowseCommand;
  const bool hierarchy = HasHierarchyView(Kind());
  // LookupMode is 255 while ValidateKindCode is picking a value. In a tree with the hierarchy
  // view, selecting in a level order first leads to the outline, and selecting a node with
  // descendants there opens or closes it instead of choosing it.
  if (s.LookupMode == 255 && cmd == ui::bcSelect && hierarchy) {
    if (IsLevelOrder(view)) {
      SwitchView(f, kTreeHierarchyIndex);
      // SwitchView has just placed the key on the current node; emptying it drops that position
      // for the outline.
      f->CurrentKeyText.clear();
      f->BrowseCommand = 0;
      return false;
    }
    if (view == kTreeHierarchyIndex && !IsLeafNode(s.Record.Code.view())) f->BrowseCommand = kCmdToggle;
  }
  // The switch reads f->BrowseCommand again, not cmd, because the lookup branch may have turned a
  // selection into a toggle.
  switch (f->BrowseCommand) {
    case kCmdResetTree:
      if (view == kTreeHierarchyIndex) ResetHierarchyView();
      break;
    case kCmdDelete: {
      // Deleting a node leaves host records behind: it needs full rights to
      // the host list.
      const PTreeHostLink link = HostLinkOfCurrentTree();
      // A tree without a host link needs no rights check, as there are no host records to leave
      // behind.
      if (link && !HostChangeAllowed(*link)) {
        common::ReportAccessDenied();
        f->BrowseCommand = 0;
        return false;
      }
      // An old code with an empty new one is how CorrectKindTreeChildren recognises a deletion. It
      // is noted now, while the buffer still holds the node.
      s.OldCode = s.Record.Code.str();
      s.NewCode.clear();
      break;
    }
    case kCmdToggle:
      // In a level order the toggle goes one level down, from index 2 (level 1) to index 3 (level
      // 2), and stops at the depth of the tree. In the outline it opens or closes the node.
      if (IsLevelOrder(view) && IndexToLevel(view) < Depth()) SwitchView(f, view + 1);
      else if (view == kTreeHierarchyIndex) ToggleNodeChildren();
      break;
    case kCmdLevelUp:
      if (IsLevelOrder(view) && IndexToLevel(view) >= 2) SwitchView(f, view - 1);
      break;
    default: break;
  }
  return true;
}

// Refuses a view that has no entries although the tree itself has some, and returns to the code
// order.
bool KindTreeOrderCheck(recfile::TRecordFile* f) {
  const int view = f->CurrentKey;
  const bool levelOrder = IndexToLevel(view) >= 1 && IndexToLevel(view) <= 9;
  // An empty tree is left to the browse's own handling, which offers new
  // records.
  if (recfile::KeyCount(f, kTreeCodeIndex) == 0) return true;
  // A level order can be empty in a filled tree, for example level 4 when no code reaches that
  // far. The command is dropped together with the view, since it was meant for the abandoned one.
  if ((levelOrder || view == kTreeHierarchyIndex) && recfile::KeyCount(f, view) == 0) {
    f->CurrentKey = kTreeCodeIndex;
    f->BrowseCommand = 0;
    return false;
  }
  return true;
}

// The conditions mirror those of KindTreeCommand, so a key is offered just where it has an effect:
// on level 1 there is no way up, on the deepest level no way down. A change of limits has to be
// made in both.
std::string KindTreeHint() {
  const int view = View();
  std::string h;
  if (IsLevelOrder(view)) {
    if (IndexToLevel(view) > 1)
      h += "\x01"
           "Bs\x02-O úroveň nahoru "_kam;
    if (IndexToLevel(view) < Depth())
      h += "\x01"
           "Enter\x02-O úrověň dolů "_kam;
  } else if (view == kTreeHierarchyIndex) {
    h += "\x01"
         "Enter\x02-Změna úrovně \x01<->\x02-Nuluj strom "_kam;
  }
  return h;
}

void KindTreeSortMenu(recfile::TRecordFile* f) {
  const int N = Depth();
  std::vector<std::string> items;
  std::vector<int> indexes;
  for (int i = 1; i <= N; ++i) {
    // The modulo keeps the hot key to one character: the tenth line gets the digit 0.
    items.push_back(std::string(1, char('0' + i % 10)) + std::string(". Druh - úroveň ("_kam) + std::to_string(i) +
                    "),  " + std::to_string(recfile::KeyCount(f, i + 1)) + std::string(" vět."_kam));
    indexes.push_back(i + 1);
  }
  int digit = N + 1;
  if (HasHierarchyView(Kind())) {
    items.push_back(std::string(1, char('0' + digit++ % 10)) + std::string(". Dynamický strom druhů"_kam));
    indexes.push_back(kTreeHierarchyIndex);
  }
  items.push_back(std::string(1, char('0' + digit % 10)) + ". Popis druhu");
  indexes.push_back(kTreeDescriptionIndex);
  // Menu lines count from 1; 0 remains when the present order is not among the lines offered.
  int current = 0;
  for (size_t i = 0; i < indexes.size(); ++i)
    if (indexes[i] == f->CurrentKey) current = int(i) + 1;
  const int width = 35, height = int(items.size()) + 2;
  // The box is centred on a screen of 80 by 25: with five lines the height is 7, so it starts at
  // column 22 and row 9.
  const int chosen = ChooseFromMenu((80 - width) / 2, std::max(1, (25 - height) / 2), " Třídění "_kam, items, current);
  if (chosen == 0) return;
  SwitchView(f, indexes[size_t(chosen - 1)]);
}

void KindTreeAfterStep(recfile::TRecordFile* f) {
  if (f == nullptr) return;
  TKindTreeState& s = KindTree();
  if (f->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(f, SelectedCountText(s.MarkCount), s.MarkCount > 0);
  // After an import or a rebuild the browse continues in the order of the deepest level.
  if (f->BrowseCommand == kCmdImport || f->BrowseCommand == kCmdRebuild)
    f->CurrentKey = uint16_t(LevelToIndex(Depth()));
  // Must run after each step, as it also clears the codes noted by the form or by a deletion; left
  // standing, they would be taken for those of a later step.
  CorrectKindTreeChildren();
}

// ---- The form ---------------------------------------------------------------------

namespace {

// The editable values of the form as plain strings and numbers. The entry fields work on these,
// not on the packed record.
struct TKindTreeForm {
  std::string code, description, image, webText[3];
  bool onWeb = false;
  int32_t dateAdded = 0, dateChanged = 0, webId = 0, parentId = 0;
};
// gForm belongs to the record form and gSearch to the search window, so typing a search does not
// overwrite the values shown below the list.
TKindTreeForm gForm, gSearch;

// Fills gForm from any record buffer, trimmed of padding; the first parameter is there for the
// signature of the file's PrepareForm callback.
void LoadForm(void*, uint8_t* record) {
  const TKindTreeRecord& r = Rec(record);
  gForm.code = common::TrimText(r.Code.view());
  gForm.description = common::TrimText(r.Description.view());
  gForm.onWeb = r.OnWeb != 0;
  gForm.dateAdded = r.DateAdded;
  gForm.dateChanged = r.DateChanged;
  gForm.image = common::TrimText(r.Image.view());
  for (int i = 0; i < 3; ++i) gForm.webText[i] = common::TrimText(r.WebText[i].view());
  gForm.webId = r.WebId;
  gForm.parentId = r.WebParentId;
}

// Copies gForm back into the shared record, cut to the field widths. The web identifiers are left
// out on purpose of the display: the form shows them protected, and the record's own values stay
// in force.
void StoreForm() {
  TKindTreeRecord& r = KindTree().Record;
  r.Code = Cut(gForm.code, 15);
  r.Description = Cut(gForm.description, 100);
  r.OnWeb = gForm.onWeb ? 1 : 0;
  r.DateAdded = gForm.dateAdded;
  r.DateChanged = gForm.dateChanged;
  r.Image = Cut(gForm.image, 20);
  for (int i = 0; i < 3; ++i) r.WebText[i] = Cut(gForm.webText[i], 30);
  // Comes last because it works on the complete record; KindTreeAfterField then reloads the form,
  // so the user sees the normalized values.
  NormalizeKindTreeRecord(r);
}

// The numbers are those given to the fields in BuildKindTreeScreen. Numbers without a field in
// this form, such as 6 or 8, have a text too.
std::string HelpText(uint16_t id) {
  switch (id) {
    case 1: return std::string("Nód kategorie(druhu)"_kam);
    case 2: return std::string("Název kategorie(druhu)"_kam);
    case 3: return "Vystavit na WEB";
    case 4: return std::string("ID-kategorie, přidělované automaticky"_kam);
    case 5: return std::string("ID-kategorie vlastníka, přidělované automaticky"_kam);
    case 6: return std::string("Pořadí třídění"_kam);
    case 7: return std::string("Datum přidání nové položky"_kam);
    case 8: return std::string("Čas přidání nové položky"_kam);
    case 9: return std::string("Datum poslední změny položky"_kam);
    case 10: return std::string("Čas poslední změny položky"_kam);
    case 11: return std::string("Jméno souboru s uloženým obrázkem"_kam);
    case 12:
    case 13:
    case 14: return std::string("Popis kategorie zboží"_kam);
    default: return std::string("Neznámá položka!"_kam);
  }
}

// Shows the field's help and highlights its prompt; KindTreeAfterField takes the highlight off
// again. Without a highlight colour of its own the screen uses the inverted prompt colour.
void KindTreeBeforeField(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(HelpText(s.current->helpNumber));
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

// Runs when a field is left: the form goes into the record, the record is completed, and the
// result is loaded back into the form.
void KindTreeAfterField(ui::TEntryScreen& s) {
  TKindTreeState& st = KindTree();
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  // On leaving without storing, the record must stay as it was, so StoreForm is not reached.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  StoreForm();
  const bool save = cmd == 38 || cmd == 48;
  recfile::TRecordFile* f = st.File;
  // UpdateMode tells an existing record from a new one, for which ClearKindTreeRecord set it to 0.
  // An existing record gets the change date and time as soon as a field is left, not just on
  // saving.
  if (f != nullptr && f->UpdateMode != 0) {
    st.Record.DateChanged = common::TodayDate();
    st.Record.TimeChanged = common::CurrentTime();
    if (save) {
      // A category already numbered keeps its identifier; a number is drawn when one going to the
      // web has none. Doing this on saving avoids using up numbers while the user moves between
      // fields.
      if (st.Record.OnWeb != 0 && st.Record.WebId == 0) st.Record.WebId = NextWebId();
      // A changed code is noted for the correction of the descendants, which still carry the old
      // prefix. A new record has no descendants to correct, so this is done for existing ones.
      if (st.Record.Code != st.Saved.Code) {
        st.OldCode = st.Saved.Code.str();
        st.NewCode = st.Record.Code.str();
      }
    }
  } else if (save && st.Record.OnWeb != 0) {
    st.Record.WebId = NextWebId();
  }
  // Brings back what the steps above changed, such as the date, the identifier or the normalized
  // code.
  LoadForm(nullptr, Bytes(st.Record));
  if (cmd != 23 && cmd != 24) ui::DrawEntryScreen(s);
}

// A form below the list takes the level of the list's view for its code; a
// form opened alone the whole code.
void BuildKindTreeScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours,
                         bool belowList) {
  // Builds the fields on gForm, attaches the field callbacks and fills the form from the shared
  // record. Categories get the web fields in addition; their rows shift with the number of
  // languages switched on.
  const uint8_t kind = Kind();
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + TreeKindTitle(kind) + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  const int level = belowList && IsLevelOrder(table->CurrentKey) ? IndexToLevel(table->CurrentKey) : Depth();
  std::string picture = KindCodePictureToLevel(kind, level);
  // A kind without a picture for its code still gets an input field, 15 characters wide like the
  // code itself.
  if (picture.empty()) picture = std::string(15, '!');
  // The required default is on for the code field and off again before the next one, so a
  // description may stay empty.
  ui::SetDefaultRequired(true);
  ui::AddPictureStringField(*s, " Druh  : ", 1, 1, picture, 1, 10, int(picture.size()), 1, nullptr, gForm.code);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Popis : ", 2, 1, std::string(100, 'X'), 2, 10, 60, 2, nullptr, gForm.description);
  if (kind == tkCategories) {
    const int32_t lo = 0, hi = 876581;
    ui::AddYesNoField(*s, Pad(" Katalog", 10) + ": ", 4, 1, "X", 4, 13, 3, gForm.onWeb);
    ui::AddDateField(*s, "Vloženo : "_kam, 4, 20, common::LongDatePicture(), 4, 30, 7, lo, hi, gForm.dateAdded);
    const bool protectDates = shell::GlobalSwitch("WebShop", "Orb.Kategorie.EditovatDatumAktualizace");
    if (protectDates) ui::SetFieldProtection(*s, s->last->number, true);
    ui::AddDateField(*s, "Upraveno : ", 4, 44, common::LongDatePicture(), 4, 55, 9, lo, hi, gForm.dateChanged);
    if (protectDates) ui::SetFieldProtection(*s, s->last->number, true);
    int row = 5;
    const std::array<TWebLanguage, 3> languages = WebLanguages();
    for (int i = 0; i < 3; ++i) {
      // Languages switched off take no row: with the first and third on, their texts stand in rows
      // 5 and 6 and the image in row 7. The help number follows the language's position, not its
      // row, so the third keeps 14.
      if (!languages[size_t(i)].on) continue;
      ui::AddStringField(*s, Pad(" " + languages[size_t(i)].caption, 10) + ": ", row, 1, std::string(30, 'X'), row, 13,
                         30, uint16_t(12 + i), nullptr, gForm.webText[i]);
      ++row;
    }
    ui::AddStringField(*s, Pad(" Obrázek"_kam, 10) + ": ", row, 1, std::string(20, 'X'), row, 13, 20, 11, nullptr,
                       gForm.image);
    // The prompt starts in column 36, so its first brackets enclose columns 42 to 45, where this
    // value is drawn. The second pair begins at column 53, the place of the parent's identifier.
    // Changing the prompt text means moving both values.
    ui::AddLongIntField(*s, std::string(" ID: [xxxx] ──"_kam) + std::string(1, '\x10') + " [xxxx]", row, 36, "####",
                        row, 42, 4, 0, 9999, gForm.webId);
    ui::SetFieldProtection(*s, s->last->number, true);
    // The parent's identifier: its prompt is the line under the description;
    // its value stands in the second brackets of the identifier's prompt.
    std::string line;
    for (int i = 0; i < 70; ++i) line += "─"_kam;
    ui::AddLongIntField(*s, line, 3, 1, "####", row, 53, 5, 0, 9999, gForm.parentId);
    ui::SetFieldProtection(*s, s->last->number, true);
  }
  s->preEdit = KindTreeBeforeField;
  s->postEdit = KindTreeAfterField;
  // From here on OpenKindTreeForm sees a form as open and builds no second one.
  table->Form = s;
  LoadForm(nullptr, Bytes(KindTree().Record));
  ui::DrawEntryScreen(*s);
}

// Rows needed by the form: 4 without web fields, otherwise 7 and one for each language switched
// on, so two languages give 9. It must agree with the rows laid out in BuildKindTreeScreen.
int FormHeight() {
  if (Kind() != tkCategories) return 4;
  int n = 0;
  for (const TWebLanguage& l : WebLanguages()) n += l.on ? 1 : 0;
  return 7 + n;
}

// Opens the form as a pane under the list or as a dialog of its own. With a height of 4 the pane
// spans rows 16 to 21 and the dialog rows 9 to 18, since a dialog has at least ten rows.
void OpenKindTreeForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  const int h = FormHeight();
  if (paneMode) {
    table->WindowHeight = uint16_t(h);
    BuildKindTreeScreen(table, 5, 20 - h, 76, 21, ui::ColorSets().FormColors, true);
  } else {
    BuildKindTreeScreen(table, 5, 12 - h / 2 - 1, 75, 12 - h / 2 + std::max(h, 10) - 2, ui::ColorSets().DialogColors,
                        false);
  }
}

// Shows the record under the list's cursor. The engine status is kept across the call, so the read
// for the form does not alter what the list sees of its own last operation.
void ReadForList(int32_t number) {
  TKindTreeState& s = KindTree();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  ui::ShowRecordInForm(s.File, Bytes(s.Record), number);
  recfile::EngineStatus() = kept;
}

// Offers the field that matches the order of the list, description or code; BuildFilterKey makes
// the same distinction and reads gSearch.
void BuildFilterField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TKindTreeForm{};
  if (table->CurrentKey == kTreeDescriptionIndex)
    ui::AddStringField(screen, " Popis : ", 2, 3, std::string(100, 'X'), 2, 12, 50, 0, nullptr, gSearch.description);
  else {
    std::string picture = FormatKindCode(Kind());
    if (picture.empty()) picture = std::string(15, '!');
    ui::AddPictureStringField(screen, " Druh  : ", 2, 3, picture, 2, 12, int(picture.size()), 0, nullptr, gSearch.code);
  }
}

void BuildFilterKey(std::string& key, int, recfile::TRecordFile* table) {
  if (table->CurrentKey == kTreeDescriptionIndex) {
    // The description order is searched by sort key, so the typed text goes through the same
    // conversion.
    key = common::MakeSortKey(common::TrimText(gSearch.description));
    return;
  }
  TKindTreeRecord r{};
  r.Code = NormalizeTreeCode(gSearch.code);
  // In a level order the trimmed code serves as the key; other orders build theirs from a record
  // that holds nothing but the code.
  if (IsLevelOrder(table->CurrentKey)) key = common::TrimText(r.Code.view());
  else BuildKindTreeKey(key, Bytes(r), table->CurrentKey);
}

}  // namespace

// UpdateMode 0 marks the record as new for KindTreeAfterField. Categories start with the web
// switch on.
void ClearKindTreeRecord() {
  TKindTreeState& s = KindTree();
  s.Record = TKindTreeRecord{};
  s.Record.DateAdded = common::TodayDate();
  s.Record.TimeAdded = common::CurrentTime();
  if (Kind() == tkCategories) s.Record.OnWeb = 1;
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

bool BrowseKindTree(recfile::TRecordFile* file, bool selectMode) {
  TKindTreeState& s = KindTree();
  // A file that is not open is no reason to hold up the caller: nothing is shown and the result is
  // true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  gForm = TKindTreeForm{};
  s.MarkCount = 0;
  // The hooks are set before the browse starts, so its first command, order check and hint line
  // already go through this tree's functions.
  ui::BrowseCommandHook.Set(KindTreeCommand);
  ui::BrowseFilterHook.Set(KindTreeOrderCheck);
  ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool select) {
    ui::ShowKeyHints(KindTreeHint() + std::string(select ? ui::BrowseSelectHints() : ui::BrowseKeepHints()));
  });
  TListBrowse b;
  b.form = OpenKindTreeForm;
  b.left = 5, b.top = 3, b.right = 80, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int) { return KindTreeRowText(Rec(r)); };
  b.heading = [](int) { return KindTreeColumnHeading(); };
  b.currentRecord = ReadForList;
  b.searchForm = BuildFilterField;
  b.searchKey = BuildFilterKey;
  b.newRecord = ClearKindTreeRecord;
  b.sort = KindTreeSortMenu;
  b.markCount = &s.MarkCount;
  b.frame = KindTreeAfterStep;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditKindTreeRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TKindTreeState& s = KindTree();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearKindTreeRecord, OpenKindTreeForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

// Checks a kind typed into another form and lets the user pick one. The loop repeats the lookup
// until it fails or yields a code the tree accepts.
bool ValidateKindCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TKindTreeState& s = KindTree();
  const bool openedHere = !IsKindTreeOpen();
  if (openedHere) OpenKindTree();
  // Switches KindTreeCommand to its picking behaviour for the whole loop; it is set back to 0
  // below, otherwise a later browse would treat a selection as a lookup.
  s.LookupMode = 255;
  bool result = false;
  for (;;) {
    result = ui::LookupCodeValue(
        s.File, Bytes(s.Record),
        [](std::string_view text, uint8_t* record) {
          // ClearKindTreeRecord works on the shared record, so another buffer passed by the lookup
          // gets a copy before the code is put in.
          ClearKindTreeRecord();
          auto& r = *reinterpret_cast<TKindTreeRecord*>(record);
          if (record != Bytes(KindTree().Record)) r = KindTree().Record;
          r.Code = NormalizeTreeCode(text);
        },
        [](std::string& text, const uint8_t* record) {
          text = common::TrimText(NormalizeTreeCode(Rec(record).Code.view()));
        },
        [](recfile::TRecordFile* list, bool select) { return BrowseKindTree(list, select); },
        [](recfile::TRecordFile* list, bool dialog, bool existing) {
          return EditKindTreeRecord(list, dialog, existing);
        },
        field, code, message);
    if (!result) break;
    const std::string chosen = NormalizeTreeCode(field.text);
    // In a tree with the hierarchy view a field may hold just a leaf. Trees without it accept any
    // node found.
    if (!HasHierarchyView(s.CurrentTreeKind) || IsLeafNode(chosen)) break;
    // A node with descendants: the picker opens again on it.
    ui::LastEntryCommand() = 41;
    if (!common::TrimText(field.text).empty()) {
      int32_t number = 0;
      // The list is set on the refused node through its record number and the key of the order in
      // use, so the user can go on from there to its descendants.
      if (recfile::FindKeyExact(s.File, chosen, number, kTreeCodeIndex) &&
          recfile::ReadRecordAt(s.File, Bytes(s.Record), number)) {
        s.File->CurrentRecord = number;
        BuildKindTreeKey(s.File->CurrentKeyText, Bytes(s.Record), s.File->CurrentKey);
      }
      recfile::ResetEngineStatus();
    }
  }
  s.LookupMode = 0;
  if (openedHere) {
    // The tree kind is carried over the close, so it is the same afterwards whatever the close
    // does to it. A tree the caller already had open is left open.
    const uint8_t kind = s.CurrentTreeKind;
    CloseKindTree();
    s.CurrentTreeKind = kind;
  }
  return result;
}

void RunKindTreeCommand(std::string_view args) {
  TKindTreeState& s = KindTree();
  const bool opened = !IsKindTreeOpen();
  // A tree that is already open is browsed as it is, and the argument then has no say in its kind.
  // The kind must be set before OpenKindTree. The tree is closed here just when it was opened
  // here.
  if (opened) {
    s.CurrentTreeKind = args == "eshop" ? tkCategories : tkStockKinds;
    OpenKindTree();
  }
  BrowseKindTree(s.File, false);
  if (opened) CloseKindTree();
}

}  // namespace orb::codelists

// ---- Start-up ------------------------------------------------------------------

namespace orb::codelists {

// Connects the trees to the rest of the program: the step hook, the export, the switches, the file
// set and the browse entry.
void InitKindTrees() {
  KindTreeMarkStepHook.Set(KindTreeAfterStep);
  RegisterCategoryExport();
  LoadChildCorrectionSwitches();
  // The stock kinds' table set of command 160; the web shop's categories
  // open their own tree.
  shell::RegisterFileSet(
      "KT",
      [](const shell::TFileSetRef&) {
        // A tree already open is kept, whatever its kind; opening is reported as successful in
        // both cases.
        if (!IsKindTreeOpen()) {
          KindTree().CurrentTreeKind = tkStockKinds;
          OpenKindTree();
        }
        return true;
      },
      [](const shell::TFileSetRef&) { CloseKindTree(); });
  shell::RegisterModuleEntry("BrowseKindTree", [](const shell::TCommandCall& call) { RunKindTreeCommand(call.args); });
}

void RegisterKindTreeModule() { shell::AddModuleInit(shell::isModules, "kind trees", InitKindTrees); }

}  // namespace orb::codelists
