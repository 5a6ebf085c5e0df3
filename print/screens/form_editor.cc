/*
 * Runs the text editor for forms, variable texts and other plain files, and prints or stores what
 * is edited. EditTextFile loads a file, then loops: the kit editor returns a command, the switch
 * saves, inserts, prints or erases, and control goes back to the editor until done is set. The
 * variable and printer code lists are text files, chosen from the form's name or the printer slot,
 * shown as a pick list and reduced to the piece of text to insert. Printing first turns the text
 * into report lines, then sends them through the shared report output to a list file that opens in
 * the viewer. The cursor place is kept in MEMO.INI between sessions, and FormEditor() holds the
 * settings shared with the callers. InstallFormEditor must run before the hooks can open this
 * editor.
 */
#include "print/screens/form_editor.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/form_chooser.h"
#include "print/screens/form_files.h"
#include "print/screens/print_choice_screen.h"
#include "print/screens/statement_window.h"
#include "print/core/report_output.h"
#include "print/core/variables_definition.h"
#include "print/core/variables_file.h"
#include "print/core/variables_text_io.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "shell/startup/unit_selection.h"
#include "common/ini_file.h"
#include "base/progress.h"
#include "common/document_services.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::print {
namespace {

// One control byte of the text with the caret codes that replace it. The same byte switches the
// font on and off, so which code applies depends on how often the byte has occurred.
struct TFontCode {
  uint8_t byte;
  const char* on;
  const char* off;
};

// An off code may serve several bytes, and byte 14 has the same code both ways, so the state must
// come from counting the bytes and cannot be read back from the codes written.
constexpr TFontCode kFontCodes[] = {
    {1, "^16", "^17"},  {2, "^28", "^29"},  {3, "^18", "^19"},  {4, "^33", "^34"},
    {14, "^17", "^17"}, {15, "^20", "^21"}, {16, "^22", "^23"}, {19, "^35", "^36"},
    {20, "^30", "^32"}, {22, "^31", "^32"}, {29, "^46", "^47"},
};

// Gives null for a byte without an entry; the caller then copies that byte unchanged, so a tab,
// for example, stays in the line.
const TFontCode* FindFontCode(uint8_t byte) {
  for (const TFontCode& c : kFontCodes)
    if (c.byte == byte) return &c;
  return nullptr;
}

}  // namespace

// The state belongs to the caller and lasts from line to line, so a font opened in one line can be
// closed in a later one. Use a fresh state for each text. The first byte 2 becomes "^28", the next
// one "^29", the third "^28" again.
std::string ConvertFontControlBytes(std::string_view line, TFontCodeState& state) {
  std::string out;
  out.reserve(line.size());
  for (const char ch : line) {
    const uint8_t b = uint8_t(ch);
    const TFontCode* code = b < 32 ? FindFontCode(b) : nullptr;
    if (!code) {
      out += ch;
      continue;
    }
    // The flag is flipped before the code is chosen, so it tells the state after this byte.
    bool& on = state.on[b];
    on = !on;
    out += on ? code->on : code->off;
  }
  return out;
}

// The first rule that fits wins, so a name starting with "VY" gets the "VY$RO$KA.VAR" list even if
// its extension has "#" in second place. "DOPIS.FRM" fits no rule and gives "DOPIS.VAR". The
// result stays in the form's folder.
std::string DefaultVariablesFileName(std::string_view formFile) {
  std::string folder, name;
  SplitFormMask(formFile, folder, name);
  const size_t dot = name.find('.');
  const std::string part = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  // Changes a to z only; accented letters keep their bytes. The upper-case copy serves the tests,
  // while the fallback name keeps the case of the original.
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
  };
  const std::string p = upper(part);
  std::string file;
  // The length test must come before p[5], the sixth character of the name part.
  if (!p.empty() && p[0] == 'U' && p.size() >= 6 && p[5] == 'A') file = "U$$$$A$$.VAR";
  else if (p.rfind("VY", 0) == 0 || p.rfind("KALKUL", 0) == 0 || p.rfind("ROZBOR", 0) == 0) file = "VY$RO$KA.VAR";
  else if (ext.size() >= 2 && ext[1] == '#') file = "VY#RO#KA.VAR";
  else file = part + ".VAR";
  return JoinFormPath(folder, file);
}

namespace {

// The full buffer (the free memory is no limit here) and the small one.
constexpr size_t kEditorBuffer = 65520, kSmallEditorBuffer = 5120;
// #INCLUDE may nest this deep; a file that includes itself stops there.
constexpr int kIncludeDepth = 8;

// These share one switch in EditTextFile with the editor's own ui::me commands, so no value may
// equal one handled there. The three fcVariable values must stay consecutive, because the slot
// number is computed as cmd - fcVariable0.
enum : uint8_t {
  fcVariables = 23,
  fcPrinterCodes,
  fcFontHelp,
  fcErase,
  fcPrint,
  fcVariable0,
  fcVariable1,
  fcVariable2,
  fcReplace,
};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Strips spaces only, not tabs or line ends. A text of nothing but spaces gives an empty string.
std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string NamePart(std::string_view file) {
  std::string folder, name;
  SplitFormMask(file, folder, name);
  return name;
}

std::string FolderPart(std::string_view file) {
  std::string folder, name;
  SplitFormMask(file, folder, name);
  return folder;
}

// A folder setting ends with its separator; a bare one gets it.
std::string InFolder(const std::string& folder, std::string_view name) {
  // An empty folder leaves the bare name, which is then relative; adding the separator would point
  // to the root of the drive instead.
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + std::string(name);
  return folder + "\\" + std::string(name);
}

std::string Titled(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

// 0 read (or no such file: an empty text), 2 a bad name, 3 a read error,
// 4 larger than the buffer.
int LoadText(std::string_view fileName, size_t room, std::string& text, bool& exists) {
  // Both outputs are reset first, so an early return leaves an empty text and exists false.
  text.clear();
  exists = false;
  const std::string name = NamePart(fileName);
  if (Trim(name).empty() || name == "." || name == "..") return 2;
  platform::TDosError e = platform::deNone;
  // A missing file is result 0 with exists false, which lets the user start a new text under that
  // name. Any other error of the check is a read error.
  if (!platform::FileExists(fileName, e)) return e == platform::deFileNotFound ? 0 : 3;
  exists = true;
  std::ifstream in(platform::NativeFileName(fileName), std::ios::binary);
  if (!in) return 3;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return 3;
  text = ss.str();
  // Byte 26 is the DOS end-of-file mark. The text is cut there before its size is tested, so bytes
  // behind the mark do not count against the room.
  const size_t end = text.find(char(26));
  if (end != std::string::npos) text.resize(end);
  // With result 4 the text is still filled in, so the caller must look at the result before using
  // it. A text of exactly room bytes is accepted.
  return text.size() > room ? 4 : 0;
}

// The load warnings; true when editing may start.
void ReportLoadResult(int result, std::string_view name) {
  const std::string n(name);
  switch (result) {
    case 2: WarningHook(n + std::string("- chybné jméno souboru "_kam)); break;
    case 3: WarningHook(std::string("Chyba čtení souboru ["_kam) + n + "]"); break;
    case 4: WarningHook(std::string(" Soubor ["_kam) + n + std::string("] je příliš velký !"_kam)); break;
    case 8: WarningHook(std::string("Chyba přI uzavření souboru ["_kam) + n + "]"); break;
    default: break;
  }
}

// Also set as the editor's onError callback, so it serves errors during typing as well as those of
// a load. Each known value returns from the switch; the last line is reached only by a value
// without a case.
void ReportEditorError(ui::TEditorError e) {
  switch (e) {
    case ui::eeNone: return;
    case ui::eeNoRoom: WarningHook(std::string("Nedostatek místa v paměti pro soubor"_kam)); return;
    case ui::eeLineShortened: WarningHook(std::string("Dlouhý řádek, provedeno jeho zkrácení"_kam)); return;
    case ui::eeLinesReached: WarningHook("Limit on number of lines has been reached"); return;
    case ui::eeLinesExceeded: WarningHook("Limit on number of lines has been exceeded"); return;
  }
  WarningHook("Unknown error");
}

// Loads the file into the editor, or gives the warning of a failed load and
// leaves the editor as it was (a text cut to the buffer, saved, would lose
// its end).
bool LoadIntoEditor(ui::TTextEditor& editor, std::string_view fileName, std::string_view shownName, bool& exists) {
  std::string text;
  const int result = LoadText(fileName, editor.room, text, exists);
  ReportLoadResult(result, shownName);
  if (result != 0) return false;
  // What SetText reports, such as a shortened line, is only shown to the user; the load still
  // counts as done.
  ReportEditorError(editor.SetText(text));
  return true;
}

// Reads the leading digits only: "12x" gives 12, while an empty value or "-5" gives 0. The limit
// of 2^30 is applied at each digit, so a long row of digits cannot grow without bound.
size_t IniNumber(common::TIniFile& ini, std::string_view section, std::string_view key, std::string_view def) {
  const std::string v = Trim(common::ReadIniValue(ini, section, key, def));
  size_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = std::min<size_t>(n * 10 + size_t(c - '0'), 1u << 30);
  }
  return n;
}

// The stored numbers may lie beyond the end of a text that has since become shorter, so ClampPlace
// has to come after all of them are set. Without a loaded INI file the editor keeps its starting
// place.
void RestorePlace(ui::TTextEditor& editor, std::string_view section) {
  common::TIniFile ini;
  common::LoadIniFile(ini, MemoIniName());
  if (!ini.Loaded()) return;
  editor.lineAtTop = IniNumber(ini, section, "LineAtTop", "0");
  editor.curLine = IniNumber(ini, section, "CurLine", "0");
  editor.colDelta = IniNumber(ini, section, "ColDelta", "0");
  editor.curCol = IniNumber(ini, section, "CurCol", "0");
  // The insert state belongs to the whole kit, not to this editor. A missing key means insert; a
  // value other than "1" means overwrite.
  ui::SetInsertState(Trim(common::ReadIniValue(ini, section, "Insert", "1")) == "1");
  editor.ClampPlace();
}

// The INI file is loaded again before it is changed, so sections written meanwhile are kept. For a
// file that no longer exists zeros are stored, and a later file of the same name starts at its
// top.
void StorePlace(const ui::TTextEditor& editor, std::string_view section, bool exists) {
  common::TIniFile ini;
  common::LoadIniFile(ini, MemoIniName());
  if (!ini.Loaded()) return;
  auto put = [&](std::string_view key, size_t v) {
    common::WriteIniValue(ini, section, key, std::to_string(exists ? v : 0));
  };
  put("LineAtTop", editor.lineAtTop);
  put("CurLine", editor.curLine);
  put("ColDelta", editor.colDelta);
  put("CurCol", editor.curCol);
  // The condition reads as (!exists || InsertState()), so a file that is gone also gets insert
  // mode back.
  common::WriteIniValue(ini, section, "Insert", !exists || ui::InsertState() ? "1" : "0");
  common::SaveIniFile(ini);
}

// " xxxxx:xxx 100%  Vkládání     Změna (■)"
std::string StatusText(const ui::TTextEditor& e) {
  // Each line before the cursor counts two more bytes for its line end. With a first line of 10
  // characters and the cursor at index 3 of the second, the offset is 10 + 2 + 3 = 15; in a text
  // of 20 bytes that shows 75%.
  size_t offset = 0;
  for (size_t i = 0; i < e.curLine; ++i) offset += e.Lines()[i].size() + 2;
  offset += e.curCol;
  const size_t size = e.TextSize();
  // The empty text is handled apart to avoid dividing by zero and shows 100%.
  const size_t percent = size == 0 ? 100 : std::min<size_t>(100, offset * 100 / size);
  char head[32];
  std::snprintf(head, sizeof head, " %5zu:%3zu %3zu%%  ", e.curLine + 1, e.curCol + 1, percent);
  return head + std::string(ui::InsertState() ? "Vkládání"_kam : "Přepis  "_kam) + std::string("     Změna ("_kam) +
         (e.modified ? '\xFE' : ' ') + ")";
}

// The value of the variable under the cursor for the bottom row; empty when
// the word is none.
std::string VariableLine(const ui::TTextEditor& e) {
  // Only a word starting with "@" or "&" is looked up. A word starting with "@&" passes 0 to the
  // hook, the others 1.
  const std::string word = e.WordAtCursor();
  if (word.empty() || (word[0] != '@' && word[0] != '&')) return {};
  std::string value;
  VariableLookupHook(value, word, word.rfind("@&", 0) == 0 ? 0 : 1);
  std::string line = word + ": " + value;
  // Exactly 80 characters: the blanks wipe what the bottom row showed before, and a longer value
  // is cut.
  line.resize(80, ' ');
  return line;
}

std::string FontHelpText() {
  return std::string(
      " A Elite                O Široké~"
      " B Tučné                P Vysoké písmo~"
      " C Kondenzované         S Podtržené~"
      " D Kurzíva              T Horní index~"
      " N Pica                 V Dolní index~"
      " ] Velké písmo          L Nová stránka~~"
      "Změnu písma zapne Ctrl+P a písmeno, stejný příkaz ji opět vypne.~"
      "Příklad: ^PB\x01tučný text\x01^PB a ^PS\x01podtržený text\x01^PS"_kam);
}

TEditorListItem ListItem(const std::string& line, bool printerCodes) {
  TEditorListItem item;
  if (printerCodes) {
    // The code's name in brackets; a line without one shows whole.
    const size_t bracket = line.find('[');
    // The blank in front makes the pick list draw the line in its alternate way, and
    // EditorListInsertion trims it off again.
    item.text = " " + line.substr(bracket == std::string::npos ? 0 : bracket, 60) + " ";
  } else {
    // A leading ~ marks a highlighted line and is not shown.
    item.highlight = line.starts_with('~');
    item.text = line.substr(item.highlight ? 1 : 0);
  }
  return item;
}

// Calls itself for #INCLUDE lines and appends to the same items, so an included list appears at
// the place of its line. An included file that cannot be read is reported, but the outer list goes
// on, since the inner result is not used.
bool ReadListFile(const std::string& file, bool printerCodes, std::vector<TEditorListItem>& items, int depth) {
  std::vector<std::string> lines;
  const int e = ReadTextFileLines(file, lines);
  if (e != 0) {
    common::SmallDialogSources().reportFileError("Generátor dokladů"_kam, file, e);
    return false;
  }
  const size_t skip = printerCodes ? 3 : 1;
  for (size_t i = skip; i < lines.size(); ++i) {
    // Counts from 1 after the header and starts anew in each included file.
    const size_t number = i - skip + 1;
    // An empty line becomes one blank, so line[0] can be read below and a variable list shows it
    // as an empty row.
    std::string line = lines[i].empty() ? std::string(" ") : lines[i];
    const size_t include = line.find("#INCLUDE=");
    if (include != std::string::npos) {
      // Thirteen characters hold an 8.3 name of up to twelve and one blank; anything further on
      // the line is ignored.
      const std::string name = Trim(line.substr(include + 9, 13));
      // The list itself has depth 0, so includes are followed down to depth 8; an #INCLUDE found
      // there only gives the warning.
      if (depth >= kIncludeDepth) {
        WarningHook(Titled("Generátor dokladů"_kam, "#INCLUDE=" + name));
        continue;
      }
      if (!name.empty() && name.find_first_of("\\/:") == std::string::npos)
        ReadListFile(JoinFormPath(FolderPart(file), name), printerCodes, items, depth + 1);
      continue;
    }
    if (printerCodes) {
      if (number > 100) break;
      if (number <= 15 || line[0] == ' ' || line.find('[') == std::string::npos) continue;
    }
    items.push_back(ListItem(line, printerCodes));
  }
  return true;
}

// The firm's identity fields of a line in a print range.
std::string IdentityValue(const std::string& field) {
  // Expects the field in upper case. An unknown field gives an empty value, and FillIdentityFields
  // then leaves blanks in its place.
  const shell::TUserRecord& u = shell::UserRecord();
  if (field == "@NAZEV_1") return Trim(u.Nazev1.view());
  if (field == "@NAZEV_2") return Trim(u.Nazev2.view());
  if (field == "@NAZEV_3") return Trim(u.Adresa.view());
  if (field == "@OBEC") return Trim(u.Obec.view());
  if (field == "@PSC") return Trim(u.Psc.view());
  if (field == "@ICO") return Trim(u.Ico.view());
  if (field == "@DIC") return Trim(u.Dic.view());
  return {};
}

// "@" is itself a field character, so "@ICO@DIC" without a gap is read as one unknown field and
// not as two.
bool FieldChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '%' || c == '&' ||
         c == '@' || c == '_';
}

std::string FillIdentityFields(std::string line) {
  // Values overwrite columns and never shift the rest of the line, which keeps tables aligned. In
  // "IC @ICO" the field takes columns 3 to 6; the value "12345678" widens the line to 11 and gives
  // "IC 12345678". A value longer than its field covers the text that follows it.
  for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
    size_t end = at + 1;
    while (end < line.size() && FieldChar(line[end])) ++end;
    // A lone "@" without a field name stays in the text; stepping over it keeps the loop moving.
    if (end == at + 1) {
      ++at;
      continue;
    }
    const std::string value = IdentityValue(Upper(line.substr(at, end - at)));
    std::fill(line.begin() + long(at), line.begin() + long(end), ' ');
    if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
    line.replace(at, value.size(), value);
    // Continues behind both the field and the value, so an "@" inside a value is not expanded
    // again.
    at = std::max(end, at + value.size());
  }
  return line;
}

// Both are needed: the OchranaFrm switch and a protected name. With the switch off every form is
// saved under its own name without a question.
bool ProtectedForm(std::string_view name) {
  return PrintChoice().OchranaFrm && IsProtectedFormName(Upper(std::string(name)));
}

// A typed name: a plain file name, no folder part, no "." or "..".
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

TFormEditorState& FormEditor() {
  // One state for the whole program, created at the first call. The hook for the variable texts
  // sets the replacement file here and EditTextFile reads it.
  static TFormEditorState s;
  return s;
}

std::string MemoIniName() { return InFolder(shell::GetIniFolder(), "MEMO.INI"); }

// Asks for a name for "save as" and for a protected form; otherwise it writes straight over the
// file. False means that nothing was taken over: fileName and modified are as before, so the
// caller can go on editing. After success fileName is the new name, and later saves go there.
bool SaveEditedFile(bool askName, ui::TTextEditor& editor, std::string& fileName) {
  const std::string folder = FolderPart(fileName), name = NamePart(fileName);
  const bool isProtected = ProtectedForm(name);
  std::string target = fileName;
  if (askName || isProtected) {
    std::string proposed = Upper(name);
    const size_t dot = proposed.rfind('.');
    // A protected form is offered under a user extension: "FAKT.F01" is proposed as "FAKT.U01".
    // Other extensions are proposed unchanged.
    if (isProtected && dot != std::string::npos && dot + 1 < proposed.size() && proposed[dot + 1] == 'F')
      proposed[dot + 1] = 'U';
    // Repeats until a name is accepted; leaving the dialog ends the whole save with false. After a
    // bad name the former proposal comes back, after a refused overwrite the typed name does.
    for (;;) {
      std::string newName = proposed;
      if (!AskFileCopyName(name, newName, "    Původní : "_kam, "       Nové : "_kam)) return false;
      const std::string typed = Upper(Trim(newName));
      if (!PlainName(typed)) {
        WarningHook(std::string("Jméno souboru~"_kam) + typed);
        continue;
      }
      // The new file stays in the folder of the old one, as PlainName has refused a typed folder
      // or drive.
      target = JoinFormPath(folder, typed);
      platform::TDosError e = platform::deNone;
      if (platform::FileExists(target, e) && !WarningQuestionHook(Titled(target,
                                                                         "Soubor stejného jména už na disku existuje!~"
                                                                         "\x01"
                                                                         "Chcete jej nahradit?\x01"_kam))) {
        proposed = typed;
        continue;
      }
      break;
    }
  }
  WaitBoxHook(std::string("Ukládám soubor \x01["_kam) + target + std::string("]\x01 na disk ..."_kam));
  const platform::TDosError e = platform::ReplaceFileContents(target, editor.Text());
  // The wait box is closed before the result is tested, so it is gone on both paths and does not
  // lie under the warning.
  CloseWindowHook();
  if (e != platform::deNone) {
    WarningHook(
        Titled(target, e == platform::deDiskFull ? "Chyba zápisu do souboru."_kam : "Soubor nelze vytvořit."_kam));
    return false;
  }
  const std::string saved = NamePart(target);
  const size_t dot = saved.rfind('.');
  // The notice appears only if a protected form really ended up with an extension starting with
  // "U"; the user may have typed another.
  if (isProtected && dot != std::string::npos && dot + 1 < saved.size() && saved[dot + 1] == 'U')
    ReportHook(
        Titled("Uložení pod novým jménem"_kam, "Formulář byl uložen do skupiny \x01vlastní formuláře\x01.~"_kam));
  fileName = target;
  editor.modified = false;
  return true;
}

// Looks the form up in "__SEZNAM.FRM" of its own folder, whose lines read mask=file;remark. The
// first matching line wins, so narrow masks must stand above wide ones. fileName changes only when
// true is returned.
bool FormListFile(std::string& fileName) {
  const std::string folder = FolderPart(fileName), name = Upper(NamePart(fileName));
  std::vector<std::string> lines;
  if (ReadTextFileLines(JoinFormPath(folder, "__SEZNAM.FRM"), lines) != 0) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i].substr(0, lines[i].find(';'));
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The file name is trimmed but the mask is not, so a blank before "=" counts towards the
    // mask's length and prevents a match.
    const std::string mask = Upper(line.substr(0, eq)), file = Trim(line.substr(eq + 1));
    if (mask.size() != name.size() || file.empty() || !PlainName(file)) continue;
    bool match = true;
    for (size_t k = 0; k < mask.size() && match; ++k) match = mask[k] == '?' || mask[k] == name[k];
    if (!match) continue;
    fileName = JoinFormPath(folder, file);
    return true;
  }
  return false;
}

bool DocumentGenerator(std::string_view listFile, bool printerCodes, std::vector<TEditorListItem>& items) {
  items.clear();
  if (!ReadListFile(std::string(listFile), printerCodes, items, 0)) return false;
  // The port entries carry their number in brackets like the codes from the file, so choosing [91]
  // inserts "^91" by the same path.
  if (printerCodes)
    for (std::string_view port : {" [91] - Výstup LPT1"_kam, " [92] - Výstup LPT2"_kam, " [93] - Výstup LPT3"_kam})
      items.push_back({std::string(port), false});
  return true;
}

std::string EditorListFileName(std::string_view formFile, bool printerCodes) {
  if (printerCodes) {
    const shell::TInstallationRecord& r = shell::InstallationRecord();
    // Keeps the slot within 1 to 4 whatever the record holds, because it indexes PrinterSlots
    // after subtracting 1.
    const int slot = std::clamp<int>(r.VystupSestavy, 1, 4);
    return InFolder(shell::GetPrinterDefFolder(), Trim(r.PrinterSlots[slot - 1].LptDefSoubor.view()) + ".DFP");
  }
  // Works on a copy, since FormListFile replaces its argument. An entry in the folder's list goes
  // before the name derived from the form.
  std::string file(formFile);
  if (FormListFile(file)) return file;
  return DefaultVariablesFileName(formFile);
}

// For printer codes it takes the two characters after the bracket: " [92] - Výstup LPT2" gives
// "^92", and no bracket gives nothing. For variables the text up to and including the first ";" is
// taken, or else the first word.
std::string EditorListInsertion(std::string_view item, bool printerCodes) {
  const std::string text = Trim(item);
  if (printerCodes) {
    const size_t bracket = text.find('[');
    return bracket == std::string::npos ? std::string() : "^" + text.substr(bracket + 1, 2);
  }
  const size_t semi = text.find(';');
  if (semi != std::string::npos) return text.substr(0, semi + 1);
  return text.substr(0, text.find(' '));
}

// On false pending is empty, so the caller has nothing to insert. True is returned only when a
// choice gave some text.
bool PickEditorListItem(std::string_view formFile, bool printerCodes, std::string& pending) {
  pending.clear();
  std::vector<TEditorListItem> items;
  if (!DocumentGenerator(EditorListFileName(formFile, printerCodes), printerCodes, items) || items.empty())
    return false;
  ui::TPickList p;
  p.left = 3;
  p.top = 3;
  p.right = platform::ScreenColumns() - 2;
  p.bottom = platform::ScreenRows() - 2;
  p.title = std::string(" Seznam proměnných  "_kam);
  p.colors = ui::ColorSets().PickColors;
  p.items = int(items.size());
  // The pick list counts its rows from 1, the vector from 0; p.choice is shifted in the same way
  // below.
  p.line = [&](int i) {
    const TEditorListItem& it = items[size_t(i - 1)];
    ui::TPickItem item;
    item.text = it.highlight ? "\x02" + it.text + "\x02" : it.text;
    item.alternate = !it.text.empty() && it.text[0] == ' ';
    return item;
  };
  ui::ShowKeyHints(
      "\x01\x18\x19\x02-Výběr  \x01\x11─┘\x02 Převezmi \x01"
      "ESC\x02-Únik"_kam);
  if (!ui::RunPickList(p)) {
    // sysconf can return -1, so the product is used only when both values are positive; otherwise
    // 0 is shown.
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    WarningHook(Titled("Akce nelze provést"_kam, std::string("Nedostatek volné paměti RAM ..."_kam) + "~\x01Volno :" +
                                                     std::to_string(pages > 0 && size > 0 ? pages * size : 0)));
    return false;
  }
  if (p.command != ui::pkSelect) return false;
  pending = EditorListInsertion(items[size_t(p.choice - 1)].text, printerCodes);
  return !pending.empty();
}

// With a [ZacatekTisku] line only the lines between it and [KonecTisku] are printed and identity
// fields are filled in; without one the whole text is printed and the fields stay as typed. From
// A, [ZacatekTisku], B, [KonecTisku], C only B remains.
std::vector<std::string> EditedTextPrintLines(const std::vector<std::string>& lines) {
  bool ranged = false;
  for (const std::string& l : lines)
    if (l.find("[ZacatekTisku]") != std::string::npos) ranged = true;
  bool begun = false;
  TFontCodeState font;
  std::vector<std::string> out;
  for (const std::string& source : lines) {
    if (!source.empty() && source[0] == ';') continue;
    std::string line = source;
    if (!line.empty() && (line[0] == '!' || line[0] == '[')) line += " [!]";
    if (ranged) {
      // The end mark counts only after the start mark, and its own line is not printed.
      if (begun && line.find("[KonecTisku]") != std::string::npos) break;
      line = FillIdentityFields(line);
    }
    // Lines before the range are converted too, although they are dropped, so that the font state
    // is right when the range begins.
    line = ConvertFontControlBytes(line, font);
    // The line is added before begun is set, which keeps the start mark itself out of the print.
    if (!ranged || begun) out.push_back(line);
    if (line.find("[ZacatekTisku]") != std::string::npos) begun = true;
  }
  return out;
}

void PrintEditedText(const std::vector<std::string>& lines, std::string_view fileName, std::string_view title) {
  (void)title;
  std::string name = NamePart(fileName);
  name = name.substr(0, name.find('.'));
  TReportOutputState& out = ReportOutput();
  if (OpenReportOutputFile(InFolder(shell::GetListFolder(), name + ".LST"), EmptyProcedure) || out.OutputFailed) return;
  progress::Open("Tisk");
  const std::vector<std::string> print = EditedTextPrintLines(lines);
  for (size_t i = 0; i < print.size(); ++i) {
    // The text's font codes and the tags typed into it are meant.
    WriteReportTaggedLine(print[i]);
    // A form feed or "^15" in the text starts a page, so the counters of the shared output are
    // moved on by hand.
    if (print[i].find('\x0c') != std::string::npos || print[i].find("^15") != std::string::npos) {
      out.LineCounter = 1;
      ++out.PageCounter;
    }
    if (out.OutputFailed) break;
    progress::Show(uint32_t(i + 1), uint32_t(print.size()));
  }
  progress::Close();
  FlushReportOutput();
  // Read after the flush, which may itself fail, and before the output is closed; the viewer opens
  // only for a complete list.
  const bool failed = out.OutputFailed;
  CloseReportOutput();
  if (!failed) ViewReport(out.ReportFileName);
}

void EditTextFile(std::string_view fileName, int left, int top, int right, int bottom, std::string_view title,
                  bool simple) {
  std::string file(fileName);
  // The INI section is the file name without its folder, at most 12 characters, so files of the
  // same name in different folders share one stored place.
  const std::string section = NamePart(file).substr(0, 12);
  ui::TTextEditor editor(FormEditor().EditorSmallBuffer ? kSmallEditorBuffer : kEditorBuffer);
  editor.frameDrawing = true;
  editor.onError = ReportEditorError;
  // Built once and kept for the whole run, because the editor holds only a pointer to it. The
  // bindings are added behind those of the memo table.
  static const ui::TKeyTable keys = [] {
    ui::TKeyTable k = ui::MemoKeyTable();
    auto bind = [&](uint8_t cmd, uint16_t key) { ui::BindCommandKey(k, k.bytes.size(), cmd, 1, key, 0); };
    bind(ui::meSave, platform::CtrlKeyWordOf('S'));
    bind(ui::meSaveAs, platform::KeyCtrlF(2));
    bind(ui::meEscape, platform::KeyAltF(2));
    bind(fcVariables, platform::KeyF(3));
    bind(fcPrinterCodes, platform::KeyF(4));
    bind(fcFontHelp, platform::KeyF(5));
    bind(fcErase, platform::KeyF(8));
    bind(fcPrint, platform::KeyF(9));
    bind(fcVariable0, platform::KeyF(10));
    bind(fcVariable1, platform::KeyF(11));
    bind(fcVariable2, platform::KeyF(12));
    bind(fcReplace, platform::KeyCtrlF(5));
    return k;
  }();
  editor.keys = &keys;

  bool exists = false;
  // A failed load leaves before any window is opened, so there is nothing to clean up.
  if (!LoadIntoEditor(editor, file, file, exists)) return;
  if (exists) RestorePlace(editor, section);

  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* back = ui::MakeWindow(1, 1, cols, rows, false, true, true, colours[0], colours[0], colours[0], "");
  ui::TWindow* w =
      simple ? ui::MakeWindow(left, top, right, bottom, true, true, true, colours[0], colours[1], colours[2],
                              std::string(title))
             : ui::MakeWindow(left, top, right, bottom, false, true, true, colours[0], colours[0], colours[0], "");
  if (back) ui::DisplayWindow(back);
  if (w) ui::DisplayWindow(w);
  // The text area: inside the frame, or from the window's second row to its
  // third-last with the status line below.
  const int textLeft = simple ? left + 1 : left, textRight = simple ? right - 1 : right;
  const int textTop = top + 1, textBottom = simple ? bottom - 1 : bottom - 2;
  if (!simple && !title.empty()) {
    std::string t = " " + std::string(title) + " ";
    t.resize(std::min<size_t>(t.size(), size_t(std::max(1, right - left + 1))));
    // Centres the title: in a window 80 wide a title of 20 characters starts 30 columns from the
    // left edge.
    platform::FastWrite(left + std::max(0, (right - left + 1 - int(t.size())) / 2), top, common::ScreenCodePage(t),
                        colours[2]);
  }
  const std::string hints = simple ? std::string(
                                         "\x01"
                                         "F2\x02-Ulož \x01"
                                         "F8-\x02Zruš \x01"
                                         "F9-\x02Tisk \x01"
                                         "ESC\x02-Únik"_kam)
                                   : std::string(
                                         "\x01"
                                         "F2\x02-Ulož \x01"
                                         "F3\x02-Proměnné \x01"
                                         "F4,F5\x02-Kód \x03Shift\x01\x1b\x18\x19\x1a\x02Rám \x01"
                                         "F9-\x02Tisk "_kam) +
                                         (!StatementFormsRunning() ? ""
                                                                   : "\x01"
                                                                     "F10,F11,F12\x02-Var");
  if (!simple)
    editor.afterDraw = [&](const ui::TTextEditor& e) {
      std::string status = StatusText(e);
      // Padded to the window's width so that a shorter status wipes the longer one before it.
      status.resize(size_t(std::max(1, right - left + 1)), ' ');
      platform::FastWrite(left, bottom - 1, common::ScreenCodePage(status), colours[2]);
      const std::string variable = VariableLine(e);
      // The bottom row is shared: the key hints give way to the variable's value while the cursor
      // stands on one.
      if (variable.empty()) ui::ShowKeyHintsAlt(hints);
      else platform::FastWrite(1, rows, common::ScreenCodePage(variable.substr(0, size_t(cols))), colours[2]);
    };
  else ui::ShowKeyHintsAlt(hints);

  const ui::TKeyReader reader = [] { return platform::ReadKeyWord(); };
  bool done = false;
  while (!done) {
    const uint8_t cmd = editor.Edit(textLeft, textTop, textRight, textBottom, colours[0], reader);
    std::string pending;
    switch (cmd) {
      case ui::meSave:
        // Saving closes the simple window but leaves the full editor open.
        if (SaveEditedFile(false, editor, file) && simple) done = true;
        break;
      case ui::meSaveAs: SaveEditedFile(true, editor, file); break;
      // The tests run in order: an unchanged text closes at once, the answer no closes without
      // saving, and after yes the window closes only if the save succeeded.
      case ui::meEscape:
        // A save that fails or is left keeps the text in the editor.
        if (!editor.modified ||
            !QuestionHook(Titled(NamePart(file),
                                 "Soubor byl upraven.~~\x02"
                                 "Chcete jej uložit na disk ?"_kam)) ||
            SaveEditedFile(false, editor, file))
          done = true;
        break;
      case fcVariables:
      case fcPrinterCodes:
        if (PickEditorListItem(file, cmd == fcPrinterCodes, pending)) editor.InsertText(pending);
        break;
      case fcFontHelp: ReportHook(Titled("Zkrácené příkazy pro změnu písma"_kam, FontHelpText())); break;
      case fcErase:
        if (WarningQuestionHook(Titled(NamePart(file),
                                       "Soubor bude ostraněn z disku.~~\x02"
                                       "Chcete jej opravdu zrušit ?"_kam))) {
          // A text that was never saved has no file, so "not found" is not reported as an error.
          const platform::TDosError e = platform::DeleteFile(file);
          if (e != platform::deNone && e != platform::deFileNotFound)
            common::SmallDialogSources().reportFileError("Zrušení"_kam, file, int(e));
          done = true;
        }
        break;
      case fcPrint: PrintEditedText(editor.Lines(), file, title); break;
      case fcVariable0:
      case fcVariable1:
      case fcVariable2:
        // The statement engine's variables; elsewhere the keys do nothing.
        if (StatementFormsRunning()) ReadVariableForEntry(editor, pending, cmd - fcVariable0);
        else ReportHook(std::string("Klávesa není aktivní ..."_kam));
        editor.InsertText(pending);
        break;
      case fcReplace: {
        const std::string replacement = FormEditor().EditorReplacementFile;
        if (Trim(replacement).empty()) break;
        // A text of fewer than two lines is replaced without asking.
        if (editor.Lines().size() >= 2 && !QuestionHook("Text bude nahrazen textem ze souboru.~~\x02"
                                                        "Chcete provést nahrazení textu?"_kam))
          break;
        bool there = false;
        // The new text is not yet on disk under this name, so it is marked as modified to make
        // leaving ask about saving.
        if (LoadIntoEditor(editor, replacement, file, there)) editor.modified = true;
        break;
      }
      default: break;
    }
  }
  platform::TDosError e = platform::deNone;
  // Under the name the text has now (a protected form's copy after a save).
  StorePlace(editor, NamePart(file).substr(0, 12), platform::FileExists(file, e));
  ui::ShowKeyHintsAlt("");
  ui::DisposeWindow(w);
  ui::DisposeWindow(back);
}

// Connects both ways into the editor: the shell's built-in text editor and the editing of the
// variables' texts.
void InstallFormEditor() {
  const auto edit = [](const std::string& file) {
    EditTextFile(file, 1, 2, platform::ScreenColumns(), platform::ScreenRows(), "", false);
  };
  shell::BuiltInTextEditorHook.Set(edit);
  // The variables' texts: Ctrl+F5 puts the example text in place.
  DefinitionSources().EditTextFile.Set([](const std::string& file, std::string_view title, const std::string& example) {
    // Set only while this call runs and cleared after it, so that Ctrl+F5 does nothing in files
    // opened through the other hook.
    FormEditor().EditorReplacementFile = example;
    EditTextFile(file, 1, 2, platform::ScreenColumns(), platform::ScreenRows(), title, false);
    FormEditor().EditorReplacementFile.clear();
  });
}

}  // namespace orb::print
