/*
 * Loads an entry form that the user has defined in a text file and runs it in a window.
 * LoadUserEntryForm reads the file, and TUserFormReader takes it line by line: a section name
 * switches the state, and tags beginning with "@" place fields, insert label texts or name fields
 * to protect, require or order. The order of sections matters, because placing a field looks at
 * the protections read so far and ordering looks for fields already placed. The lines are gathered
 * and drawn on the virtual screen after the whole definition is read, and EditWithUserForm adds a
 * button and a window around the result.
 */
#include "ui/entry/user_forms.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

// Field numbers in the order the definition lists them, 255 for a variable that has no field; it
// keeps its content until the next load clears it.
std::vector<uint8_t> g_order;

// The numbers follow the order of kNames in SectionNumber, which returns the index plus 1; a
// section added to one must go to the same place in the other.
enum : int { sNone = 0, sParametry = 1, sFormular = 2, sZakaz = 3, sPovinne = 4, sPoradi = 5, sKonec = 6 };

int SectionNumber(std::string_view name) {
  static const char* const kNames[] = {"PARAMETRY",           "FORMULAR_H",    "ZAKAZEDITACE",
                                       "POVINNEVYPLNENIPOLE", "PORADIPOLOZEK", "KONEC"};
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) return i + 1;
  return 0;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(uint8_t(c)));
  return r;
}

bool IdentChar(char c) { return std::isalnum(uint8_t(c)) || c == '_'; }

// Splits at line feeds, drops carriage returns and 1Ah bytes, and cuts lines at 255 bytes. False
// comes from a failed opening alone, with its error in io.
bool ReadFileLines(const std::string& name, std::vector<std::string>& lines, int& io) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(name, true, true, h);
  if (e != platform::deNone) {
    io = e;
    return false;
  }
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  std::string data(size_t(size), '\0');
  size_t done = 0;
  platform::ReadAt(h, 0, data.data(), data.size(), done);
  platform::CloseFile(h);
  // Cut to the bytes really read, so that a short read leaves no zero bytes at the end.
  data.resize(done);
  std::string line;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(line.substr(0, 255));
      line.clear();
    } else if (c != '\r' && c != '\x1A') {
      line += c;
    }
  }
  // A last line without a line feed still counts.
  if (!line.empty()) lines.push_back(line.substr(0, 255));
  io = 0;
  return true;
}

}  // namespace

THook<bool(std::string_view, std::string&)> PickFormHook{
    [](std::string_view, std::string&) {
      WriteProgramLogLine("Výběr formuláře - neprovedeno: tato část programu zatím není k dispozici"_kam);
      return false;
    },
    TStandIn{"PickFormHook", "print"}};
THook<void()> ShowMissingFormHook{[] { WarningHook("Chybí formulář"_kam); }};

std::vector<uint8_t>& UserFormOrder() { return g_order; }

TFormDrawColors FormDrawColorsOfScheme(TColorScheme scheme) {
  TDialogColors set{};
  FillDialogColors(scheme, set);
  TFormDrawColors c;
  c.text = set[0];
  c.brackets = set[2];
  c.frame = set[1];
  c.doubleLine = set[3];
  c.block = set[4];
  // Entries 13 to 20 of the dialog colours serve the mark-up letters A to H, in that order.
  for (int i = 0; i < 8; ++i) c.markup[i] = set[size_t(13 + i)];
  return c;
}

// Marks and frame characters are recognised by the original byte, while the converted byte is what
// appears. Both strings are walked with one index, so the conversion must keep one byte per
// character.
void DrawFormLine(std::string_view text, int row, const TFormDrawColors& c) {
  // Equal places in the two tables belong together: 186, the second entry, is drawn as 179.
  static const uint8_t kDouble[] = {185, 186, 187, 188, 200, 201, 202, 203, 204, 205, 206};
  static const uint8_t kSingle[] = {180, 179, 191, 217, 192, 218, 193, 194, 195, 196, 197};
  int column = 1;
  int markup = -1;        // the mark-up colour in force, -1 none
  bool atColour = false;  // "@" colour up to the next blank
  const std::string t = ScreenCodePage(text);
  for (size_t i = 0; i < t.size(); ++i) {
    uint8_t b = uint8_t(t[i]);
    uint8_t orig = uint8_t(text[i]);
    if ((orig == '^' || orig == '~') && i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'H') {
      if (markup < 0) {
        // The opening mark takes no column: in "^AText" the "T" is drawn where "^" stood. That
        // character is not tested as a mark itself.
        markup = text[i + 1] - 'A';
        ++i;  // the letter's place shows the next character
        if (i + 1 < t.size()) {
          ++i;
          b = uint8_t(t[i]);
          orig = uint8_t(text[i]);
        } else {
          continue;
        }
      } else {
        // While a colour is in force, either sign with a letter from A to H ends it, whichever
        // letter opened it, and again no column is used.
        markup = -1;
        ++i;
        continue;
      }
    } else if (orig >= 1 && orig <= 8) {
      // The bytes 1 to 8 also switch a colour on and off, but each takes one column as a blank, so
      // the text after it keeps its place.
      markup = markup < 0 ? orig - 1 : -1;
      platform::PutCell(column++, row, {' ', markup < 0 ? c.text : c.markup[markup]});
      continue;
    }
    // Decided before the colour is chosen, so the "@" is already highlighted and the blank that
    // ends the run is not.
    if (orig == '@') atColour = true;
    else if (orig == ' ') atColour = false;
    uint8_t attr = c.text;
    if (markup >= 0) attr = c.markup[markup];
    if (atColour) attr = 0x4E;
    uint8_t ch = b;
    if ((orig == '[' || orig == ']') && markup < 0 && !atColour) attr = c.brackets;
    // 179 is handled apart from the other frame characters because it takes the mark-up colour
    // when one is in force.
    if (orig == 179) {
      attr = markup >= 0 ? c.markup[markup] : c.frame;
    } else if (orig >= 180 && orig <= 218 && markup < 0) {
      const uint8_t* d = std::find(kDouble, kDouble + 11, orig);
      if (d != kDouble + 11) {
        ch = kSingle[d - kDouble];
        attr = c.doubleLine;
      } else {
        attr = c.frame;
      }
    } else if (orig >= 219 && orig <= 223) {
      attr = c.block;
    } else if (orig == 254) {
      ch = ' ';
    }
    platform::PutCell(column++, row, {ch, attr});
  }
}

// Links the listed fields into a ring, passing over the 255 entries. For the list 4, 7, 2 field 4
// gets 7 after it and 2 before it; adding k keeps the index from going negative at i = 0. A single
// field becomes its own neighbour.
void ApplyFieldOrder(TEntryScreen& s) {
  std::vector<int> list;
  for (uint8_t n : g_order)
    if (n != 255) list.push_back(n);
  const int k = int(list.size());
  for (int i = 0; i < k; ++i)
    SetFieldOrder(s, list[size_t(i)], list[size_t((i + 1) % k)], list[size_t((i - 1 + k) % k)]);
}

namespace {

// A line of the form's own text, its tags replaced, and its row.
struct TFormLine {
  int row;
  std::string text;
};

// A user form's definition read line by line: the form's lines with the
// fields of their variables placed and their labels' texts put in, the
// sections that protect, require and order the fields, and each fault
// reported as it is met.
struct TUserFormReader {
  TEntryScreen& s;
  TVariableSet& readOnly;
  TVariableSet& required;
  const TVariableSet& forbidden;
  TVariableSet& used;
  const TUserFormProcs& procs;
  // The two tables belong to LoadUserEntryForm, which frees them after the last line; from then on
  // no line may be given to the reader.
  const TStringHashTable& variables;
  const TStringHashTable& labels;
  const std::string file;
  std::vector<TFormLine> formLines{};
  // The rows count from 1 within the form section, longest is its widest line, and placed counts
  // variable tags taken, even those that added no field.
  int section = sNone, row = 0, longest = 0, placed = 0;
  // prgForm says the file names a form of the program instead of defining one; stop ends the
  // reading at an unknown section.
  bool allReadOnly = false, prgForm = false, stop = false;

  void Report(std::string_view message, std::string_view ident, int line, int column, bool sectionName = false) const;
  bool ReadLine(std::string line, int lineNumber, uint16_t& formNumber);
  size_t TakeTag(std::string& kept, size_t i, size_t j, const std::string& ident, int lineNumber);
  void PlaceVariable(uint32_t v, std::string& kept, size_t i, size_t j);
  size_t PutLabel(uint32_t l, std::string& kept, size_t i, size_t j);
};

// Column 0 means the fault concerns the whole line and its row is left out; a section name is
// shown without the "@" that a tag gets.
void TUserFormReader::Report(std::string_view message, std::string_view ident, int line, int column,
                             bool sectionName) const {
  std::string t = BoxedLineHook(message) + "Soubor   : \x01" + file + "\x01~~" + std::string("Proměnná : "_kam) +
                  (sectionName ? "\x01" : "\x01@") + std::string(ident) + "\x01~~" +
                  std::string("\x02Řádek    : \x02\x01"_kam) + std::to_string(line) + "\x01~";
  if (column > 0) t += "\x02Sloupec  : \x02\x01" + std::to_string(column) + "\x01~";
  WarningHook(t);
}

// One line of the definition: a comment, a section's name, or a line of
// the current section with its tags taken. False where the definition ends
// (its end mark, or a program's form named before any field: formNumber).
bool TUserFormReader::ReadLine(std::string line, int lineNumber, uint16_t& formNumber) {
  // A comment line does not count as a row of the form, whereas an empty line does and shows as an
  // empty row.
  if (!line.empty() && line[0] == ';') return true;
  if (!line.empty() && line[0] == '!') return false;
  if (placed == 0) {
    const size_t at = Upper(line).find("@PRGFORM");
    if (at != std::string::npos) {
      // 8 is the length of "@PRGFORM"; what lies between it and the first digit is skipped, so
      // "@PRGFORM 12" gives 12. Without digits the number is 0.
      size_t p = at + 8;
      while (p < line.size() && !std::isdigit(uint8_t(line[p]))) ++p;
      std::string digits;
      while (p < line.size() && std::isdigit(uint8_t(line[p])) && digits.size() < 20) digits += line[p++];
      formNumber = uint16_t(std::strtoul(digits.c_str(), nullptr, 10));
      prgForm = true;
      return false;
    }
  }
  if (!line.empty() && line[0] == '[') {
    const size_t close = line.find(']');
    // For "[KONEC]" the bracket is at 6 and five characters are taken; without a closing bracket
    // the rest of the line is the name.
    const std::string name = Upper(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    section = SectionNumber(name);
    if (section == 0) {
      Report("Neznámý identifikátor"_kam, name, lineNumber, 0, true);
      // Reading ends here, but fields placed before this line still make a form.
      stop = true;
    }
    return true;
  }
  if (section == sNone || section == sKonec) return true;
  // A semicolon ends the line in every section, so the form's own text cannot contain one.
  const size_t semi = line.find(';');
  if (semi != std::string::npos) line.resize(semi);
  if (section == sFormular) ++row;
  // Tags are looked for in line while the changes go into kept. Replacements overwrite characters
  // and never shift them, so a position in one is the same position in the other.
  std::string kept = line;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '@') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < line.size() && IdentChar(line[j])) ++j;
    // The name is compared by its first 20 characters in capitals, but the whole run of letters is
    // skipped.
    std::string ident = Upper(line.substr(i + 1, std::min<size_t>(j - i - 1, 20)));
    i = TakeTag(kept, i, j, ident, lineNumber);
  }
  if (section == sFormular) {
    longest = std::max(longest, int(kept.size()));
    formLines.push_back({row, kept});
  }
  return true;
}

// The tag ident at [i, j) of the line, by the section it stands in; where
// the line goes on after it.
size_t TUserFormReader::TakeTag(std::string& kept, size_t i, size_t j, const std::string& ident, int lineNumber) {
  const int column = int(i) + 1;
  uint32_t v = 0, l = 0;
  // A name found in both tables is taken as a variable.
  const bool isVar = HashTableFind(variables, ident, v);
  const bool isLabel = !isVar && HashTableFind(labels, ident, l);
  switch (section) {
    case sParametry:
      if (ident != "MAXROZMER_X") Report("Neznámý identifikátor"_kam, ident, lineNumber, column);
      break;
    case sFormular:
      if (isVar) {
        // A refused variable keeps its tag in the form's text, where DrawFormLine shows it in the
        // "@" colour.
        if (v < 256 && forbidden.test(v)) {
          Report("Použití proměnné je zakázáno"_kam, ident, lineNumber, column);
        } else if (v < 256 && used.test(v)) {
          Report("Proměnná už byla ve formuláři použita"_kam, ident, lineNumber, column);
        } else {
          PlaceVariable(v, kept, i, j);
        }
      } else if (isLabel) {
        return PutLabel(l, kept, i, j);
      } else {
        Report("Neznámá proměnná"_kam, ident, lineNumber, column);
      }
      break;
    case sZakaz:
      if (isVar) readOnly.set(v);
      else if (ident == "VSECHNY_POLOZKY") allReadOnly = true;
      else Report("Neznámý identifikátor"_kam, ident, lineNumber, column);
      break;
    case sPovinne:
      if (isVar) required.set(v);
      break;
    case sPoradi:
      if (isVar) {
        const int n = FindFieldByTag(s, uint16_t(v));
        // The field is found by the tag PlaceVariable gave it, so a variable listed before it is
        // placed goes in as 255. Numbers above 254 are taken as not found because 255 is the mark.
        g_order.push_back(n < 0 || n > 254 ? 255 : uint8_t(n));
      } else {
        Report("Neznámý identifikátor"_kam, ident, lineNumber, column);
      }
      break;
  }
  return j;
}

// Variable v's field placed where its tag at [i, j) stands, the tag blanked
// in the form's text.
void TUserFormReader::PlaceVariable(uint32_t v, std::string& kept, size_t i, size_t j) {
  const int column = int(i) + 1;
  used.set(v);
  // The protect-all word acts as each field is placed, so it covers fields that come after it in
  // the file.
  if (allReadOnly) readOnly.set(v);
  // As many blanks as the tag was long, so the text to the right stays in its columns.
  kept.replace(i, j - i, std::string(j - i, ' '));
  int r = row, c = column;
  const uint16_t fieldsBefore = s.fieldCount;
  if (procs.addField) procs.addField(s, r, c, int(v));
  // A variable without a field of its own adds none: the field
  // placed before keeps its tag.
  if (s.last != nullptr && s.fieldCount != fieldsBefore) {
    s.last->tag = uint16_t(v);
    if (readOnly.test(v)) s.last->flags |= effHighlighted;
  }
  // Both defaults are reset so that what was set for this field does not pass to the next one.
  SetDefaultProtected(false);
  SetDefaultRequired(false);
  ++placed;
}

// Label l's text in place of its tag at [i, j) (50 characters at most, at
// least as long as the tag); where the line goes on after it.
size_t TUserFormReader::PutLabel(uint32_t l, std::string& kept, size_t i, size_t j) {
  std::string text;
  if (procs.labelText) procs.labelText(text, int(l));
  text = text.substr(0, 50);
  const size_t identLength = j - i;
  // Padded to the tag's length, otherwise the end of the tag would stay visible behind a short
  // text.
  if (text.size() < identLength) text.resize(identLength, ' ');
  if (i + text.size() > kept.size()) kept.resize(i + text.size(), ' ');
  kept.replace(i, text.size(), text);
  // Goes on behind the text put in: a tag at 10 to 14 with a text of 8 covers 10 to 17, and
  // reading resumes at 18. A tag that the text has covered is therefore not taken.
  return std::max(j, i + text.size());
}

// The form's lines drawn on its virtual screen, which takes the longest line
// and every row (and the rows the caller adds).
void ShowUserForm(TEntryScreen& s, const TUserFormReader& reader, int extraRows, TColorScheme scheme) {
  s.forceVirtual = 1;
  // The minimum size must be set before ComputeEntryWindow, which works from it. A form of 20 rows
  // with 3 extra asks for at least 23; a larger minimum set earlier stands.
  s.minVirtualColumns = int16_t(std::max<int>(s.minVirtualColumns, reader.longest));
  s.minVirtualRows = int16_t(std::max<int>(s.minVirtualRows, reader.row + extraRows));
  ComputeEntryWindow(s);
  const TFormDrawColors colours = FormDrawColorsOfScheme(scheme);
  // What is drawn between the two calls goes to the form's virtual screen; leaving the real one
  // inactive would send later output there as well.
  platform::ActivateVirtualScreen(&s.virtualScreen);
  for (const TFormLine& fl : reader.formLines) DrawFormLine(fl.text, fl.row, colours);
  platform::ActivateRealScreen();
}

}  // namespace

// True when a form with at least one variable tag was read and drawn. False covers an empty name,
// a file that cannot be opened, a definition without fields, and a file that names a program form,
// in which case formNumber holds its number.
bool LoadUserEntryForm(TColorScheme scheme, std::string_view fileName, bool reportMissing, int extraRows,
                       std::string_view directory, uint16_t& formNumber, TEntryScreen& s, TVariableSet& readOnly,
                       TVariableSet& required, const TVariableSet& forbidden, TVariableSet& used,
                       const TUserFormProcs& procs) {
  g_order.clear();
  if (fileName.empty()) return false;
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  // 12 characters hold a DOS name of eight, a point and three.
  path += std::string(fileName.substr(0, 12));
  std::vector<std::string> lines;
  int io = 0;
  if (!ReadFileLines(path, lines, io)) {
    if (!reportMissing) return false;
    WarningHook(std::string("Formulář"_kam) + "~" + path + "~" + std::string("Chyba "_kam) + std::to_string(io));
    ShowMissingFormHook();
    return false;
  }
  TStringHashTable variables, labels;
  HashTableInit(variables, 101, 0, 2);
  HashTableInit(labels, 101, 0, 2);
  if (procs.fillVariables) procs.fillVariables(variables);
  if (procs.fillLabels) procs.fillLabels(labels);
  readOnly.reset();
  required.reset();
  used.reset();
  TUserFormReader reader{s, readOnly, required, forbidden, used, procs, variables, labels, std::string(fileName)};
  // The file's first line is not taken as part of the definition, and the line numbers in messages
  // count from the line after it as 1.
  for (size_t li = 1; li < lines.size() && !reader.stop; ++li)
    if (!reader.ReadLine(lines[li], int(li), formNumber)) break;
  HashTableFree(variables);
  HashTableFree(labels);
  if (reader.prgForm) return false;
  if (reader.placed == 0) {
    WarningHook(BoxedLineHook("Chyba v definici formuláře"_kam) + "Soubor : \x01" + reader.file + "\x01~" +
                std::string("Bude nastaven formulář definovaný programem."_kam));
    return false;
  }
  // If the first name listed has no field, the whole list is ignored and the fields keep the order
  // they were placed in.
  if (!g_order.empty() && g_order[0] != 255) ApplyFieldOrder(s);
  ShowUserForm(s, reader, extraRows, scheme);
  return true;
}

bool EditWithUserForm(std::string& formName, std::string_view defaultMask, std::string_view directory,
                      TEntryScreenProc preEdit, TEntryScreenProc postEdit, TVariableSet& used,
                      const TVariableSet& forbidden, const TUserFormProcs& procs, TColorScheme scheme,
                      std::string_view buttonText, std::string_view title) {
  MessageLineHook("");
  if (formName.empty()) formName = std::string(defaultMask.substr(0, 12));
  std::string dir(directory);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::string chosen = formName;
  // Nothing has been built yet, so a cancelled choice can return at once. An accepted one is
  // written back to formName and stays there even if the edit is later cancelled.
  if (!PickFormHook(dir + formName, chosen)) return false;
  formName = chosen;
  TEntryScreen s;
  InitEntryScreen(s);
  TDialogColors colours{};
  TColorScheme sc = scheme;
  FillDialogColors(sc, colours);
  ApplyEntryColors(s, colours);
  s.preEdit = std::move(preEdit);
  s.postEdit = std::move(postEdit);
  SetWrapMode(s, 1);
  TVariableSet readOnly, required;
  uint16_t formNumber = 0;
  bool result = false;
  // The 3 extra rows leave room below the form's lines for the button.
  if (LoadUserEntryForm(scheme, formName, true, 3, directory, formNumber, s, readOnly, required, forbidden, used,
                        procs)) {
    int left, top, right, bottom;
    CenterBox(s.virtualScreen.columns + 1, s.virtualScreen.rows + 1, left, top, right, bottom);
    // Used to centre the button: width 40 and a text of 6 give (40 - 6 - 4) / 2 = 15, and a long
    // text still starts no further left than column 2.
    const int boxWidth = right - left + 1;
    // Two rows above the bottom edge: the row below it takes the shadow.
    AddButtonField(s, buttonText, bottom - top - 2, std::max(2, (boxWidth - int(buttonText.size()) - 4) / 2), 0, true);
    s.last->tagChar = 1;
    TWindow* w = MakeWindow(left, top, right, bottom, true, true, true, colours[0], colours[1], colours[2], title);
    if (w == nullptr || !DisplayWindow(w)) OutOfMemoryHalt();
    // The entry screen takes the area of the window just displayed, so the window has to be on the
    // screen before this.
    const TWindowArea a = CurrentWindow();
    SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
    const uint8_t cmd = EditEntryScreen(s, s.current ? s.current->number : 0, false);
    // 64 and 66 are the commands that drop the entry; any other ending counts as accepted.
    result = cmd != 64 && cmd != 66;
    EraseTopWindow();
    DisposeWindow(w);
  }
  // Reached whether or not the form loaded, so fields already added are released on both paths.
  DisposeEntryScreen(s);
  return result;
}

}  // namespace orb::ui
