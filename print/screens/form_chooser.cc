/*
 * Lists the forms that match a file mask and lets the user choose, edit, copy, move or delete
 * them. TChooser::Run settles the mask, the caller's or a group remembered in the INI file, then
 * loops: draw, take a key, act on it, and read the list again after an action that may change
 * files. ReadChooserItems builds the list from the first two lines of each file. A choice goes
 * into the caller's list and into the shared PrintChoice() state. The archive is the same chooser
 * run once more on the STK subfolder.
 */
#include "print/screens/form_chooser.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/form_editor.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"
#include "shell/main/main_loop.h"
#include "shell/users/access_rights.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "common/document_services.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::print {

namespace {

// Indexed by the chooser's mode, so the words must keep the order of the TChooserMode values.
constexpr std::string_view kModeWords[] = {"pořízení"_kam, "tisk", "výpočty"_kam, "nastavení"_kam, "akce"};

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

void SplitMask(std::string_view mask, std::string& folder, std::string& pattern) {
  SplitFormMask(mask, folder, pattern);
}

std::string Join(const std::string& folder, std::string_view name) { return JoinFormPath(folder, name); }

// Cuts at the first dot, as ExtensionPart does: "A.B.C" splits into "A" and "B.C".
std::string NamePart(std::string_view name) {
  const size_t d = name.find('.');
  return std::string(name.substr(0, d));
}
std::string ExtensionPart(std::string_view name) {
  const size_t d = name.find('.');
  return d == std::string_view::npos ? std::string() : std::string(name.substr(d + 1));
}

bool FileThere(const std::string& path) {
  platform::TDosError e = 0;
  return platform::FileExists(path, e);
}

// Rights of the command that runs the chooser: level 0 for moving and
// deleting, 0 or 1 for editing, 0, 1 or 3 for copying.
bool Allowed(int kind) { return FormFileRightAllowed(PrintChoice().RightsCommand, kind); }

bool DefaultCopyName(std::string_view source, std::string& newName) {
  return AskFileCopyName(source, newName, "    Původní : "_kam, "       Nové : "_kam);
}

// One run of the chooser. The form list and the list procedure are held by reference, so both must
// outlive the object. The window is a plain pointer that Draw replaces and Run disposes of at its
// end.
class TChooser {
 public:
  TChooser(std::string_view mask, TFormList& forms, bool archive, TChooserMode mode, const TChooserListProc& proc)
      : forms_(forms), archive_(archive), mode_(mode), proc_(proc) {
    callerMask_ = std::string(mask);
    std::string folder, pattern;
    SplitMask(callerMask_, folder, pattern);
    if (pattern.find('.') == std::string::npos) callerMask_ += ".F??";
    mask_ = callerMask_;
  }
  bool Run();

 private:
  // The archive neither reads nor writes the INI file, so a visit there leaves the remembered
  // group and form alone.
  bool UsesIni() const { return !archive_ && (mode_ == cmPrint || mode_ == cmAction); }
  std::string CallerSection() const {
    std::string f, p;
    SplitMask(callerMask_, f, p);
    return NamePart(p);
  }
  std::string MaskSection() const {
    std::string f, p;
    SplitMask(mask_, f, p);
    return p;
  }
  bool Reread();
  void Draw();
  void GroupSwitch(const std::string& groupMask);
  void MissingGroup(const std::string& groupMaskPath, bool onSwitch);
  void Copy(bool move);
  void Delete();
  void Choose();
  void MoveTo(int at, int step);
  // Points into items_ and is no longer valid once Reread has filled the list again.
  TFormChooserItem* Current() { return items_.empty() ? nullptr : &items_[size_t(current_)]; }

  TFormList& forms_;
  bool archive_;
  TChooserMode mode_;
  const TChooserListProc& proc_;
  // preselect_ is the form name the next Reread looks for; it serves once and is then cleared.
  std::string callerMask_, mask_, preselect_;
  std::vector<TFormChooserItem> items_;
  int current_ = 0;
  common::TIniFile ini_;
  ui::TWindow* window_ = nullptr;
  bool chosen_ = false;
};

// A group without files: the caller's mask again. The start and the switch
// name the change each in its own words.
void TChooser::MissingGroup(const std::string& groupMaskPath, bool onSwitch) {
  // When the file error reporter answers false, the plain warning takes its place.
  if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, groupMaskPath, 2))
    WarningHook(std::string("Formuláře~"_kam) + groupMaskPath);
  ReportHook(
      std::string(onSwitch ? "Změna masky pro hledání formulářů~"_kam : "Změna masky pro hlednání formulářů~"_kam) +
      callerMask_);
  mask_ = callerMask_;
  // Clears the remembered group, or the next start would try the same missing group again.
  if (UsesIni() && PrintChoice().NavratDoSkupFrm) common::WriteIniValue(ini_, CallerSection(), "Skupina", "");
}

// The cursor rests on entries only, never on a separator line: from the
// wanted place it goes on in the direction of the move (back the other way
// at the end of the list).
void TChooser::MoveTo(int at, int step) {
  const int n = int(items_.size());
  if (n == 0) {
    current_ = 0;
    return;
  }
  at = std::clamp(at, 0, n - 1);
  // The first pass goes in the direction of the move, the second back the other way. With entries
  // at 0 and 1 and a separator at 2, a wish for 2 with step 1 ends on 1. The step must be 1 or -1,
  // as 0 would never leave a separator.
  for (int dir : {step, -step})
    for (int i = at; i >= 0 && i < n; i += dir)
      if (items_[size_t(i)].kind == 1) {
        current_ = i;
        return;
      }
  // Reached only when the list holds nothing but separators.
  current_ = at;
}

bool TChooser::Reread() {
  std::string folder, pattern;
  SplitMask(mask_, folder, pattern);
  if (mode_ == cmPrint) WaitBoxHook("Hledám formuláře"_kam);
  items_ = ReadChooserItems(folder, pattern, mode_, proc_);
  if (mode_ == cmPrint) CloseWindowHook();
  // After a deletion the list may be shorter, so a cursor beyond its end goes to the last item.
  if (current_ >= int(items_.size())) current_ = std::max(0, int(items_.size()) - 1);
  if (!preselect_.empty()) {
    // Item names are upper case, so the wanted name is raised before comparing. A name that is not
    // in the list leaves the cursor where it was.
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].kind == 1 && items_[i].fileName == Upper(preselect_)) current_ = int(i);
    // Cleared so that later readings keep the place the user has moved to.
    preselect_.clear();
  }
  // The item now at the cursor's index may be a separator, so the cursor is put on an entry again.
  MoveTo(current_, 1);
  return !items_.empty();
}

void TChooser::Draw() {
  // Without a console nothing is drawn and window_ stays null, which the rest of the class allows
  // for.
  if (!platform::ConsoleBackend()) return;
  // The window is made anew each time, because its size depends on the titles and the number of
  // items.
  if (window_) ui::DisposeWindow(window_);
  size_t width = 20;
  for (const auto& it : items_) width = std::max(width, it.title.size());
  int w = int(width) + 5 + ((mode_ == cmCompute || mode_ == cmSettings) ? 15 : 0);
  w = std::min(w, platform::ScreenColumns() - 4);
  const int h = std::min(int(items_.size()), platform::ScreenRows() - 5);
  const int left = (platform::ScreenColumns() - w) / 2, top = (platform::ScreenRows() - h) / 2;
  const std::string title = archive_ ? std::string("Zásobník formulářů -"_kam) + std::string(kModeWords[mode_])
                                     : std::string("Formuláře pro "_kam) + std::string(kModeWords[mode_]);
  window_ = ui::MakeWindow(left, top, left + w + 1, top + h + 1, true, true, true, 0x70, 0x70, 0x70, " " + title + " ");
  if (!window_) return;
  ui::DisplayWindow(window_);
  // The list scrolls only when the cursor passes the last row: with 20 rows, item 25 gives a first
  // item of 6 and the cursor stands on the bottom row.
  const int first = std::max(0, current_ - h + 1);
  for (int r = 0; r < h && first + r < int(items_.size()); ++r) {
    const TFormChooserItem& it = items_[size_t(first + r)];
    std::string line;
    if (it.kind != 1) {
      line = std::string(size_t(w), char(196));
    } else {
      line = std::string(1, it.mark ? char(16) : ' ') + it.title;
      line.resize(size_t(w), ' ');
      // The sign for an item that opens a group takes the last column and covers a title character
      // standing there.
      if (!it.groupMask.empty()) line.back() = char(175);
    }
    // A mark outranks the highlight, and the cursor's colour on the next line outranks both.
    uint8_t attr = it.mark ? 0x7E : it.highlight ? 0x71 : 0x70;
    if (first + r == current_) attr = 0x1F;
    ui::WriteInWindow(1, r + 1, line, attr);
  }
  ui::ShowKeyHintsAlt(archive_ ? std::string("\x01"
                                             "F4\x02-Oprava \x01"
                                             "F6\x02-Přesun \x01Ins,<+>,<->\x02-Výběr \x01"
                                             "ESC\x02-Zpět"_kam)
                               : std::string("\x01"
                                             "F4\x02-Oprava \x01"
                                             "F5\x02-Kopie \x01"
                                             "F6\x02-Přesun \x01"
                                             "F10\x02-Archív \x01"
                                             "Enter\x02-Akce \x01Ins,<+>,<->\x02-Výběr"_kam));
}

void TChooser::GroupSwitch(const std::string& groupMask) {
  std::string folder, pattern;
  SplitMask(mask_, folder, pattern);
  const std::string newMask = Join(folder, groupMask);
  std::string gf, gp;
  SplitMask(newMask, gf, gp);
  // A trial reading that only asks whether the group has files, so the list procedure is left out;
  // it runs when Reread fills the list for display.
  if (!ReadChooserItems(gf, gp, mode_, {}).empty()) {
    mask_ = newMask;
    if (UsesIni()) {
      // Must follow the change of mask_, because MaskSection names the section after the new mask.
      preselect_ = common::ReadIniValue(ini_, MaskSection(), "Formular", "");
      if (PrintChoice().NavratDoSkupFrm) common::WriteIniValue(ini_, CallerSection(), "Skupina", groupMask);
    }
  } else {
    MissingGroup(newMask, true);
  }
  // The cursor starts at the top, and Reread then moves it to the group's remembered form if that
  // is still there.
  current_ = 0;
  Reread();
}

void TChooser::Choose() {
  forms_.clear();
  // Marked forms are taken in list order, not in the order they were marked, and those beyond
  // kMaxFormListEntries are left out.
  for (const TFormChooserItem& it : items_) {
    if (!it.mark || it.kind != 1) continue;
    if (int(forms_.size()) >= kMaxFormListEntries) break;
    forms_.push_back({it.fileName, it.highlight, 0, 0});
  }
  // A separator line is no form: with nothing marked only a form is taken.
  if (forms_.empty() && Current() && Current()->kind == 1)
    forms_.push_back({Current()->fileName, Current()->highlight, 0, 0});
  if (forms_.empty()) return;
  // With several forms chosen, the last one gives the name and the variant letter.
  PrintChoice().ChosenFormName = forms_.back().name;
  if (mode_ == cmPrint || mode_ == cmAction) {
    const std::string ext = ExtensionPart(forms_.back().name);
    // "PRN.U01" gives the letter U; a name without an extension counts as F.
    PrintChoice().FormVariantLetter = ext.empty() ? 'F' : ext[0];
  }
  chosen_ = true;
}

// Works on the form under the cursor. Copying stays in the same folder; moving goes into the STK
// subfolder or, from the archive, back to the folder above it. The caller reads the list again
// afterwards.
void TChooser::Copy(bool move) {
  TFormChooserItem* it = Current();
  if (!it || it->kind != 1) return;
  // Moving takes the source away and so needs the same right as deleting; copying asks for the
  // weaker kind 2.
  if (!Allowed(move ? 0 : 2)) return;
  std::string folder, pattern;
  SplitMask(mask_, folder, pattern);
  std::string targetFolder = folder;
  if (move) {
    if (archive_) {
      // Drops the last part of the path, so "FRM/STK" leads back to "FRM".
      const size_t p = folder.find_last_of("\\/");
      targetFolder = p == std::string::npos ? std::string() : folder.substr(0, p);
    } else {
      targetFolder = Join(folder, "STK");
      common::CreateDirectoryPath(targetFolder);
    }
  }
  // For a protected form the dialog offers a name in the user's group: "PRN.F01" is proposed as
  // "PRN.U01". It is only a proposal, and the user may type another name.
  const bool protect = PrintChoice().OchranaFrm && IsProtectedFormName(it->fileName);
  std::string newName = it->fileName;
  if (protect) {
    const size_t d = newName.find('.');
    if (d != std::string::npos && d + 1 < newName.size() && newName[d + 1] == 'F') newName[d + 1] = 'U';
  }
  if (!DefaultCopyName(it->fileName, newName)) return;
  newName = Upper(common::TrimText(newName));
  // Only a bare file name is accepted; a separator, a drive colon or two dots could lead out of
  // the target folder, and wildcards name no single file.
  if (newName.empty() || newName.find_first_of("\\/:*?") != std::string::npos ||
      newName.find("..") != std::string::npos) {
    WarningHook(std::string("Formuláře~Neplatné jméno souboru: "_kam) + newName);
    return;
  }
  const std::string source = Join(folder, it->fileName), target = Join(targetFolder, newName);
  // The unchanged name in the same folder ends here, before the question whether the file should
  // replace itself.
  if (source == target) return;
  if (FileThere(target) && !WarningQuestionHook(newName + "~" +
                                                std::string("Soubor stejného jména už na disku existuje.~~\x01"
                                                            "Chcete jej nahradit ?"_kam)))
    return;
  const platform::TDosError e = move ? platform::RenameFile(source, target) : platform::CopyFile(source, target, false);
  if (e != platform::deNone) {
    if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, target, int(e)))
      WarningHook(std::string("Formuláře~"_kam) + target);
    return;
  }
  // The message appears only when a protected form really ended in the user's group, not when
  // another extension was typed.
  if (protect && IsUserFormName(newName))
    ReportHook(
        std::string("Uložení pod novým jménem~Formulář byl uložen do skupiny \x01vlastní formuláře\x01.~~\x01"_kam) +
        newName + "\x01");
}

// Does not erase the form but moves it into the DEL subfolder under a free number, after the right
// and the user's consent have been checked.
void TChooser::Delete() {
  TFormChooserItem* it = Current();
  if (!it || it->kind != 1) return;
  if (!Allowed(0)) return;
  if (!WarningQuestionHook(std::string("Formuláře~Formulář : [\x01"_kam) + it->fileName + "\x01] " +
                           std::string("~Akce : [\x01zrušení\x01] ~\x02Pokračovat v akci ?"_kam)))
    return;
  std::string folder, pattern;
  SplitMask(mask_, folder, pattern);
  const std::string del = Join(folder, "DEL");
  if (!common::DirectoryExists(del)) common::CreateDirectoryPath(del);
  bool free = false;
  const std::string name = FindFreeFormNumber(del, it->fileName, free);
  // Every number up to 99 is taken: the form stays where it is, no
  // archived form is overwritten.
  if (!free) {
    WarningHook(std::string("Formuláře~V adresáři DEL není volné jméno pro formulář \x01"_kam) + it->fileName +
                std::string("\x01.~Formulář nebyl zrušen."_kam));
    return;
  }
  const platform::TDosError e = platform::RenameFile(Join(folder, it->fileName), Join(del, name));
  if (e != platform::deNone && !common::SmallDialogSources().reportFileError("Formuláře"_kam, it->fileName, int(e)))
    WarningHook(std::string("Formuláře~"_kam) + it->fileName);
}

bool TChooser::Run() {
  // Only a choice of this run names a form (a list that cannot be shown
  // chooses nothing).
  if (!archive_) PrintChoice().ChosenFormName.clear();
  // Serves the modes without the INI file; for the others the form remembered for the mask
  // replaces it further down.
  preselect_ = CurrentPrintForm().name;
  if (UsesIni()) {
    common::LoadIniFile(ini_, FormularIniName());
    if (PrintChoice().NavratDoSkupFrm) {
      const std::string group = common::TrimText(common::ReadIniValue(ini_, CallerSection(), "Skupina", ""));
      if (!group.empty()) {
        std::string folder, pattern;
        SplitMask(callerMask_, folder, pattern);
        const std::string m = Join(folder, group);
        std::string gf, gp;
        SplitMask(m, gf, gp);
        // The remembered group is used only while it still has files; otherwise MissingGroup
        // reports it and returns to the caller's mask.
        if (!ReadChooserItems(gf, gp, mode_, {}).empty()) mask_ = m;
        else MissingGroup(m, false);
      }
    }
    // Read only after the group is settled, since the section depends on mask_.
    preselect_ = common::ReadIniValue(ini_, MaskSection(), "Formular", "");
  }
  bool result = false;
  if (!Reread()) {
    std::string folder, pattern;
    SplitMask(mask_, folder, pattern);
    if (archive_) {
      WarningHook(std::string("Formuláře~\x01"_kam) + common::TrimText(mask_) +
                  std::string("\x01 ~V zásobníku nejsou žádné formuláře■!"_kam));
    } else if (common::SmallDialogSources().reportFileError("Formuláře"_kam, common::TrimText(mask_), 2)) {
      ShowMissingFormMessage();
    }
  } else {
    bool done = false;
    bool first = true;
    while (!done) {
      Draw();
      uint16_t key;
      // A single item is chosen as if Enter had been pressed, but only in the first round: a list
      // that shrinks to one item later waits for a key.
      if (first && PrintChoice().AutoChooseSingleForm && items_.size() == 1 && !archive_) key = platform::kKeyEnter;
      else key = platform::ReadKeyWord();
      first = false;
      // In the compute mode Enter edits the form as F4 does; F9 is not changed and still chooses.
      if (key == platform::kKeyEnter && mode_ == cmCompute) key = platform::KeyF(4);
      TFormChooserItem* it = Current();
      if (key == platform::kKeyEsc) {
        // Cleared so that a caller who looks at the name after Esc finds no choice.
        PrintChoice().ChosenFormName.clear();
        done = true;
      } else if (key == platform::KeyF(1)) {
        ui::PickHelpHook(0, 0, 0, 0);  // the help its hint line names
      } else if (key == platform::kKeyEnter || key == platform::KeyF(9)) {
        // An item with a group mask opens its group instead of being chosen, in the archive too. A
        // plain entry in the archive does nothing on Enter.
        if (it && !it->groupMask.empty()) {
          GroupSwitch(it->groupMask);
        } else if (!archive_) {
          Choose();
          // When only separators are left nothing is chosen, and the loop goes on.
          result = chosen_;
          done = chosen_;
        }
      } else if (key == platform::KeyF(4)) {
        if (it && it->kind == 1 && Allowed(1)) {
          std::string folder, pattern;
          SplitMask(mask_, folder, pattern);
          EditTextFile(Join(folder, it->fileName), 1, 2, platform::ScreenColumns(), platform::ScreenRows(), "", false);
          // The title and group mask come from the file's first two lines, which the editing may
          // have changed.
          Reread();
        }
      } else if (key == platform::KeyF(5) && !archive_) {
        Copy(false);
        Reread();
      } else if (key == platform::KeyF(6) || key == platform::KeyF(8)) {
        // F8 does nothing in the archive. Elsewhere a list of one item refuses both F6 and F8, so
        // that its group does not become empty; the archive may give up its last form through F6.
        if (key == platform::KeyF(8) && archive_) {
        } else if (items_.size() == 1 && !(archive_ && key == platform::KeyF(6))) {
          WarningHook(std::string("Formuláře~S posledním formulářem ve s skupině nelze bohužel manipulovat■!"_kam));
        } else {
          if (key == platform::KeyF(6)) Copy(true);
          else Delete();
          // Moving the last form out of the archive empties the list and ends the run.
          if (!Reread()) done = true;
        }
      } else if (key == platform::KeyF(10) && !archive_) {
        std::string folder, pattern;
        SplitMask(mask_, folder, pattern);
        TFormList archived;
        const std::string stk = Join(folder, "STK");
        FormChooser(Join(stk, NamePart(pattern) + ".*"), archived, true, mode_, proc_);
        Reread();
      } else if (key == platform::kKeyGreyPlus) {
        for (auto& x : items_)
          if (!x.fixed && x.kind == 1) x.mark = true;
      } else if (key == platform::kKeyGreyMinus) {
        for (auto& x : items_) x.mark = false;
      } else if (key == platform::kKeyIns || key == platform::kKeySpace) {
        if (it && !it->fixed && it->kind == 1) it->mark = !it->mark;
        // Goes on to the next entry and from the last item round to the first, so pressing the key
        // repeatedly marks a run of forms. The test for an empty list keeps the remainder from
        // dividing by zero.
        if (!items_.empty()) MoveTo((current_ + 1) % int(items_.size()), 1);
      } else if (key == platform::kKeyDown) {
        if (current_ + 1 < int(items_.size())) MoveTo(current_ + 1, 1);
      } else if (key == platform::kKeyUp) {
        if (current_ > 0) MoveTo(current_ - 1, -1);
      } else if (key == platform::kKeyHome) {
        MoveTo(0, 1);
      } else if (key == platform::kKeyEnd) {
        MoveTo(int(items_.size()) - 1, -1);
      }
      // Runs after each key, Esc included, so the last place is remembered even when nothing was
      // chosen.
      if (UsesIni() && Current() && Current()->kind == 1)
        common::WriteIniValue(ini_, MaskSection(), "Formular", Current()->fileName);
      if (items_.empty()) done = true;
    }
  }
  if (window_) ui::DisposeWindow(window_);
  // An INI file that was not loaded is not written back, as that could replace its other sections.
  if (UsesIni() && ini_.Loaded()) common::SaveIniFile(ini_);
  return result;
}

}  // namespace

std::string FormularIniName() {
  std::string folder = shell::GetIniFolder();
  // An empty folder gets no slash, which would turn the name into one in the root folder.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
  return folder + "FORMULAR.INI";
}

// Reads the marks in a form's first two lines. The separator answer is 1 for none, otherwise 0 or
// 2, the kind of the separator item that ReadChooserItems adds.
TFormChooserItem ParseChooserItem(std::string_view fileName, std::string_view line1, std::string_view line2,
                                  uint8_t& separator) {
  TFormChooserItem it;
  it.fileName = Upper(fileName).substr(0, 12);
  // The extension comes first: "PRN.F01" gives "F01PRN".
  it.sortName = ExtensionPart(it.fileName) + NamePart(it.fileName);
  std::string title(line1.substr(0, 80));
  separator = 1;
  if (!title.empty()) {
    const char f = title[0];
    // Each of these first characters makes the item fixed, so it cannot be marked; only "%" also
    // highlights it and is taken off the title.
    it.fixed = f == char(16) || f == '%' || f == char(254);
    if (f == '%') {
      it.highlight = true;
      title.erase(0, 1);
    }
  }
  // Code 24 asks for a line above the form and code 25 for one below it. The numbers 0 and 2
  // enclose the entry's own kind 1, which is what places the line when the list is sorted.
  if (!title.empty() && (title.back() == char(24) || title.back() == char(25))) {
    separator = title.back() == char(24) ? 0 : 2;
    title.pop_back();
  }
  it.title = title;
  std::string l2(line2.substr(0, 90));
  if (l2.rfind("@MASKA=", 0) == 0) {
    l2 = l2.substr(7);
    const size_t semi = l2.find(';');
    if (semi != std::string::npos) l2.resize(semi);
    it.groupMask = common::TrimText(l2).substr(0, 12);
  }
  return it;
}

std::vector<TFormChooserItem> ReadChooserItems(std::string_view folder, std::string_view pattern, TChooserMode mode,
                                               const TChooserListProc& listProc) {
  std::vector<TFormChooserItem> items;
  const std::vector<std::string> names = MatchingFormFileNames(folder, pattern);
  for (const std::string& n : names) {
    std::vector<std::string> lines;
    const std::string path = folder.empty() ? n : std::string(folder) + "/" + n;
    if (!ReadTextLines(path, lines)) {
      if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, path, 5))
        WarningHook(std::string("Formuláře~"_kam) + path);
      // The first file that cannot be read ends the reading; the items found before it are kept
      // and shown.
      break;
    }
    uint8_t sep = 1;
    // A file with no lines still gives an item, with an empty title.
    TFormChooserItem it = ParseChooserItem(n, lines.empty() ? "" : lines[0], lines.size() > 1 ? lines[1] : "", sep);
    if (mode == cmCompute || mode == cmSettings) it.title = "\x01 " + it.fileName + " \x01 " + Upper(it.title);
    items.push_back(it);
    if (sep != 1) {
      // The separator is a copy with the same title and file name, so sorting keeps it beside its
      // form and only the kind decides the side. It must be made after the title is rewritten
      // above, or the two would drift apart.
      TFormChooserItem s = it;
      s.kind = sep;
      s.fixed = true;
      // Without this the separator would count as the way into the form's group.
      s.groupMask.clear();
      items.push_back(s);
    }
  }
  if (items.empty()) return items;
  // Runs before the sort, so titles it changes take part in the order; it is not called for an
  // empty list.
  if (listProc) listProc(items);
  std::stable_sort(items.begin(), items.end(), [](const TFormChooserItem& a, const TFormChooserItem& b) {
    if (a.title != b.title) return a.title < b.title;
    if (a.fileName != b.fileName) return a.fileName < b.fileName;
    return a.kind < b.kind;
  });
  return items;
}

bool IsUserFormName(std::string_view name) {
  const std::string ext = Upper(ExtensionPart(name));
  return !ext.empty() && ext[0] == 'U';
}

bool IsProtectedFormName(std::string_view name) {
  const std::string ext = Upper(ExtensionPart(name));
  // Tested before the prefixes, so "PRN.U01" is free while "PRN.F01" is protected.
  if (ext == "FMU" || (!ext.empty() && ext[0] == 'U')) return false;
  const std::string n = Upper(name);
  for (std::string_view p : {"AKCE", "PRN", "SCR", "SK_", "MA_", "DM_"})
    if (n.rfind(p, 0) == 0) return true;
  return false;
}

// Counts up from the form's own number: "PRN.F07" tries "PRN.F08" to "PRN.F99", and a form without
// two digits there starts with F01. The result always has the letter F, so "PRN.U07" also tries
// "PRN.F08". The caller must look at the free flag, because the last name tried is returned even
// when it is taken.
std::string FindFreeFormNumber(std::string_view delFolder, std::string_view fileName, bool& free) {
  WaitBoxHook("Hledám volné jméno souboru"_kam);
  const std::string name(fileName);
  const std::string ext = ExtensionPart(name);
  int n = 0;
  if (ext.size() >= 3 && std::isdigit(uint8_t(ext[1])) && std::isdigit(uint8_t(ext[2])))
    n = (ext[1] - '0') * 10 + (ext[2] - '0');
  std::string candidate;
  free = false;
  for (int k = n + 1; k <= 99; ++k) {
    candidate = NamePart(name) + ".F" + char('0' + k / 10) + char('0' + k % 10);
    if (!FileThere(std::string(delFolder) + "/" + candidate)) {
      free = true;
      break;
    }
  }
  CloseWindowHook();
  return candidate;
}

bool FormChooser(std::string_view mask, TFormList& forms, bool archive, TChooserMode mode,
                 const TChooserListProc& listProc) {
  TChooser c(mask, forms, archive, mode, listProc);
  return c.Run();
}

void ShowMissingFormMessage() {
  ReportHook(std::string("Chybí formulář~Je třeba doplnit adresář \x01"_kam) + "FRM" +
             std::string("\x01 o nové formuláře.~\x02Informujte se u dodavatele programu Orbanex.\x02"_kam));
}

// Kind 0 asks for full access, 1 also accepts the right to change, and any other value also the
// right to add. A refusal is reported here, so callers simply stop.
bool FormFileRightAllowed(int32_t command, int kind) {
  const shell::TAccessType a = shell::GetAccessRight(command);
  bool ok = false;
  if (kind == 0) ok = a == shell::atFullAccess;
  else if (kind == 1) ok = a == shell::atFullAccess || a == shell::atReadNewChange;
  else ok = a == shell::atFullAccess || a == shell::atReadNewChange || a == shell::atReadNew;
  if (!ok) shell::ReportAccessDenied();
  return ok;
}

// Shows the old name as a protected field and lets the new one be edited below it; the text passed
// in newName is the proposal.
bool AskFileCopyName(std::string_view source, std::string& newName, std::string_view originalLabel,
                     std::string_view copyLabel) {
  std::string original(source);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, originalLabel, 2, 3, "", 2, 17, 12, 0, nullptr, original);
    // Acts on the field added last, so it must stay directly behind the call that adds the old
    // name.
    s.last->options |= ui::efoProtected;
    ui::AddPictureStringField(s, copyLabel, 3, 3, "!!!!!!!!.!!!", 3, 17, 12, 0, nullptr, newName);
    column = 10;
    row = 5;
  };
  ui::TButtonBar bar;
  int n = 0;
  ui::ClearButtonBar(bar, n);
  ui::AddButton(bar, n, "   OK   ", 1);
  ui::DialogState().DialogStartField = 1;
  // A blank name counts as a cancelled dialog, even after OK.
  return ui::RunDialog(nullptr, setup, bar, 34, 7, " Jméno souboru "_kam) && !common::TrimText(newName).empty();
}

void SplitFormMask(std::string_view mask, std::string& folder, std::string& pattern) {
  const size_t p = mask.find_last_of("\\/");
  folder = p == std::string_view::npos ? std::string() : std::string(mask.substr(0, p));
  pattern = std::string(p == std::string_view::npos ? mask : mask.substr(p + 1));
}

std::string JoinFormPath(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

}  // namespace orb::print
