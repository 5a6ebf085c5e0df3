/*
 * Builds the screen on which the user limits a report, and carries the entered limits into files
 * and into the report itself. PrepareReportPrint drives it: the report's columns add their
 * conditions to one shared screen, earlier values are loaded, the user edits them, and on
 * confirmation they are saved and also written as a readable list. CopyConditionsListIntoReport
 * later prints that list and deletes it. The fields are bound to the callers' variables by
 * reference, so those must outlive the screen.
 */
#include "print/screens/report_cond.h"

#include <algorithm>
#include <memory>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/header_form.h"
#include "print/core/report_files.h"
#include "print/screens/report_files_screen.h"
#include "print/screens/report_gen.h"
#include "print/core/report_output.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::print {

namespace {

// The owner of the conditions screen. ReportGen().ConditionsScreen is only a plain pointer to the
// same object, so the two must be set and cleared together.
std::unique_ptr<ui::TEntryScreen> gScreen;

// The next condition's row.
int NextRow() {
  // Rows run 2, 4, 6 and so on, leaving an empty row between conditions. ConditionsScreen must be
  // called before this, because creating the screen sets the row back to 0.
  ReportGen().ConditionsRow = uint8_t(ReportGen().ConditionsRow + 2);
  return ReportGen().ConditionsRow;
}

const std::string kTo = " do : ";
// The Enter key of the hint lines (drawn as a left triangle and a corner).
const std::string kEnterGlyph = "\x11\xD9";

// Adds the two prompts and fields of a range with the fixed columns.
template <typename AddFrom, typename AddTo>
void AddRange(std::string_view label, int width, AddFrom addFrom, AddTo addTo) {
  // The screen is fetched before the row is taken, as a new screen restarts the rows. The second
  // prompt follows the first field after one free column: with width 10 the first field covers
  // columns 43 to 52, " do : " stands at 54 to 59 and the second field begins at 61.
  ui::TEntryScreen& s = ConditionsScreen();
  const int row = NextRow();
  addFrom(s, ConditionPrompt(label), row, 1, row, 43);
  addTo(s, kTo, row, width + 44, row, width + 51);
}

// The picture repeats one character for the whole width, at least once, so a width of 0 or less
// still gives a field of one character.
void AddTextRange(std::string_view label, std::string& from, std::string& to, char pictureChar, int width) {
  const std::string picture(size_t(std::max(width, 1)), pictureChar);
  AddRange(
      label, int(picture.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddStringField(s, p, pr, pc, picture, fr, fc, int(picture.size()), 0, nullptr, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddStringField(s, p, pr, pc, picture, fr, fc, int(picture.size()), 0, nullptr, to);
      });
}

bool IsDataField(const ui::TEntryField& f) { return f.variable != nullptr; }

// Walks the fields in the order they were added and stops after the last one, even if its next
// pointer is not null. Saving, loading and listing all rely on this same order. Without a screen
// nothing is visited.
template <typename F>
void ForEachField(F&& f) {
  if (!gScreen) return;
  for (ui::TEntryField* p = gScreen->first; p != nullptr; p = p->next) {
    f(*p);
    if (p == gScreen->last) break;
  }
}

// The field's text from its variable.
std::string FieldText(ui::TEntryField& f) {
  // False takes the direction from variable to text, true the opposite, as LoadConditionValues
  // uses it. For a custom field the step 0 only asks for the text and changes no value.
  if (f.convert != nullptr) f.convert(f, false);
  else if (f.customText) f.customText(f.variable, f.number, 0, f.text);
  return f.text;
}

}  // namespace

// Both limits belong to the range, and the comparison is made on sort keys, not on the raw
// characters. When from sorts after to, no value fits and the answer is "N".
std::string TextInRange(std::string_view from, std::string_view value, std::string_view to) {
  // The Czech sort keys: letter case and accents as the collation weighs
  // them, CH as the letter after H.
  const std::string k = common::MakeSortKey(value);
  return common::MakeSortKey(from) <= k && k <= common::MakeSortKey(to) ? "A" : "N";
}

// Creates the screen on first use, so the first condition added after a disposal starts a fresh
// screen with its rows at 0.
ui::TEntryScreen& ConditionsScreen() {
  if (!gScreen) {
    gScreen = std::make_unique<ui::TEntryScreen>();
    ui::InitEntryScreen(*gScreen);
    ReportGen().ConditionsScreen = gScreen.get();
    ReportGen().ConditionsRow = 0;
  }
  return *gScreen;
}

void DisposeConditionsScreen() {
  // The screen's own contents are released while the object still exists; only then is the object
  // freed and the shared pointer cleared.
  if (gScreen) ui::DisposeEntryScreen(*gScreen);
  gScreen.reset();
  ReportGen().ConditionsScreen = nullptr;
  ReportGen().ConditionsRow = 0;
}

// Right-aligns the label to 35 characters, so the colons stand under each other: "Datum" gets 30
// spaces in front and the prompt is 41 characters long, ending before the field at column 43.
std::string ConditionPrompt(std::string_view label) {
  std::string l(label.substr(0, 40));
  if (l.size() < 35) l.insert(0, 35 - l.size(), ' ');
  return l + " od : ";
}

// Turns a picture with a decimal comma into one with a decimal point. The last separator decides:
// "999.999,99" becomes "999,999.99", while "999,999.99" and a picture without separators stay. The
// cut to 15 characters comes first, so a separator beyond it does not count.
std::string NormaliseNumberPicture(std::string_view picture) {
  std::string p(picture.substr(0, 15));
  const size_t last = p.find_last_of(",.");
  if (last == std::string::npos || p[last] != ',') return p;
  for (size_t i = 0; i < last; ++i)
    if (p[i] == '.') p[i] = ',';
  p[last] = '.';
  return p;
}

// Returns the shared picture itself, so a caller may change it. Conditions take a copy when they
// are added, and a later change reaches only those added after it.
std::string& StockItemPicture() {
  static std::string p(15, 'X');
  return p;
}

void AddCharRangeCondition(std::string_view label, char& from, char& to) {
  AddRange(
      label, 1,
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddCharField(s, p, pr, pc, "!", fr, fc, 0, char(0), char(0xFF), from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddCharField(s, p, pr, pc, "!", fr, fc, 0, char(0), char(0xFF), to);
      });
}

void AddTextRangeCondition(std::string_view label, std::string& from, std::string& to, int width) {
  AddTextRange(label, from, to, 'X', width);
}

void AddDigitsRangeCondition(std::string_view label, std::string& from, std::string& to, int width) {
  AddTextRange(label, from, to, '9', width);
}

void AddStockItemRangeCondition(std::string& from, std::string& to) {
  const std::string picture = StockItemPicture();
  AddRange(
      "Skladová položka"_kam, int(picture.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddPictureStringField(s, p, pr, pc, picture, fr, fc, int(picture.size()), 0, nullptr, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddPictureStringField(s, p, pr, pc, picture, fr, fc, int(picture.size()), 0, nullptr, to);
      });
}

void AddPeriodRangeCondition(std::string& from, std::string& to) {
  AddRange(
      "Období "_kam, 5,
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddPictureStringField(s, p, pr, pc, "99-99", fr, fc, 5, 0, nullptr, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddPictureStringField(s, p, pr, pc, "99-99", fr, fc, 5, 0, nullptr, to);
      });
}

void AddPeriodRangeConditionAlt(std::string& from, std::string& to) { AddPeriodRangeCondition(from, to); }

void AddDateRangeCondition(std::string_view label, int32_t& from, int32_t& to) {
  const std::string picture = common::LongDatePicture();
  AddRange(
      label, 10,
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddDateField(s, p, pr, pc, picture, fr, fc, 0, 0, 0x7FFFFFFF, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddDateField(s, p, pr, pc, picture, fr, fc, 0, 0, 0x7FFFFFFF, to);
      });
}

void AddTimeRangeCondition(std::string_view label, int32_t& from, int32_t& to) {
  AddRange(
      label, 10,
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        // The upper limit is the last second of a day, 24 * 3600 - 1 = 86399, which is 23:59:59.
        // The range is laid out with width 10 although the picture has 8 characters, so its second
        // field lines up with that of a date range.
        ui::AddTimeField(s, p, pr, pc, "99:99:99", fr, fc, 0, 0, 86399, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddTimeField(s, p, pr, pc, "99:99:99", fr, fc, 0, 0, 86399, to);
      });
}

void AddNumberRangeCondition(std::string_view label, TReal48& from, TReal48& to, std::string_view picture) {
  // Normalised before the layout, because the length of the cut picture also places the second
  // field.
  const std::string pic = NormaliseNumberPicture(picture);
  AddRange(
      label, int(pic.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddRealField(s, p, pr, pc, pic, fr, fc, 0, -1e15, 1e15, 2, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddRealField(s, p, pr, pc, pic, fr, fc, 0, -1e15, 1e15, 2, to);
      });
}

void AddByteRangeCondition(std::string_view label, uint8_t& from, uint8_t& to, std::string_view picture) {
  const std::string pic(picture.substr(0, 15));
  AddRange(
      label, int(pic.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddByteField(s, p, pr, pc, pic, fr, fc, 0, 0, 255, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddByteField(s, p, pr, pc, pic, fr, fc, 0, 0, 255, to);
      });
}

void AddWordRangeCondition(std::string_view label, uint16_t& from, uint16_t& to, std::string_view picture) {
  const std::string pic(picture.substr(0, 15));
  AddRange(
      label, int(pic.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddWordField(s, p, pr, pc, pic, fr, fc, 0, 0, 65535, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddWordField(s, p, pr, pc, pic, fr, fc, 0, 0, 65535, to);
      });
}

void AddLongIntRangeCondition(std::string_view label, int32_t& from, int32_t& to, std::string_view picture) {
  const std::string pic(picture.substr(0, 9));
  AddRange(
      label, int(pic.size()),
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddLongIntField(s, p, pr, pc, pic, fr, fc, 0, INT32_MIN, INT32_MAX, from);
      },
      [&](ui::TEntryScreen& s, std::string_view p, int pr, int pc, int fr, int fc) {
        ui::AddLongIntField(s, p, pr, pc, pic, fr, fc, 0, INT32_MIN, INT32_MAX, to);
      });
}

// A single check box instead of a range: the label takes 35 characters plus the colon and the box
// stands at column 38. The flag is kept by address and flipped on the spot whenever the step is
// not 0.
void AddChoiceCondition(std::string_view label, bool& flag) {
  ui::TEntryScreen& s = ConditionsScreen();
  const int row = NextRow();
  std::string l(label.substr(0, 40));
  if (l.size() < 35) l.insert(0, 35 - l.size(), ' ');
  ui::AddCustomField(
      s, l + ":", row, 1, "XXX", row, 38, 0, 1,
      [](void* variable, int, int step, std::string& text) {
        bool& v = *static_cast<bool*>(variable);
        if (step != 0) v = !v;
        text = ui::CheckBoxText(v);
      },
      &flag);
}

std::string ConditionValuesFileName() {
  std::string key = ReportGen().CurrentDefinition.Key.str();
  // The key is brought to exactly five characters and every space becomes a zero, so the file name
  // holds no gaps: "12" gives "GS_12000.T" and the station suffix. Each definition thus keeps its
  // own values on each station.
  key.resize(5, ' ');
  std::replace(key.begin(), key.end(), ' ', '0');
  return FolderWithSeparator(ReportGenHooks().ReportGenFolder()) + "GS_" + key + ".T" +
         ReportGenHooks().StationSuffix();
}

// The name depends on the station alone, so all reports of a station share one list file and a new
// list overwrites the old.
std::string ConditionsListFileName() {
  return FolderWithSeparator(ReportGenHooks().TempFolder()) + "GS_" + ReportGenHooks().StationSuffix() + ".TMP";
}

void SaveConditionValues() {
  std::string text;
  ForEachField([&](ui::TEntryField& f) {
    // One line for each field with a variable, without names. LoadConditionValues matches the
    // lines by position, so the button, which holds no value, must be left out in both.
    if (IsDataField(f)) text += FieldText(f) + "\r\n";
  });
  WriteWholeTextFile(ConditionValuesFileName(), text);
}

// Without a saved file the fields keep the values their variables already have.
void LoadConditionValues() {
  std::string text;
  if (!ReadWholeTextFile(ConditionValuesFileName(), text)) return;
  const std::vector<std::string> lines = TextLines(text);
  size_t i = 0;
  ForEachField([&](ui::TEntryField& f) {
    if (!IsDataField(f)) return;
    if (i >= lines.size()) return;
    // The line is used up before its length is checked. A line that does not fit its field is
    // passed over, and the following lines still meet their own fields.
    const std::string& line = lines[i++];
    const size_t width = std::max<size_t>(f.width, f.picture.size());
    if (line.size() != width) return;
    f.text = line;
    if (f.convert != nullptr) f.convert(f, true);
  });
}

void WriteConditionsList() {
  std::string text(std::string_view("^28*** Podmínky výpisu:^29"_kam));
  // No field has row -1, so the first one also starts a new line. After that only a change of row
  // breaks the line, which keeps both ends of a range together.
  int previousRow = -1;
  ForEachField([&](ui::TEntryField& f) {
    if (!IsDataField(f)) return;
    const std::string value = FieldText(f);
    if (int(f.fieldRow) != previousRow) text += "\r\n";
    previousRow = f.fieldRow;
    text +=
        EscapeReportData(common::TrimText(f.prompt)) + " [^28" + EscapeReportData(common::TrimText(value)) + "^29] ";
  });
  text += "\r\n";
  WriteWholeTextFile(ConditionsListFileName(), text);
}

void CopyConditionsListIntoReport() {
  const std::string name = ConditionsListFileName();
  std::string text;
  if (!ReadWholeTextFile(name, text)) return;
  for (const std::string& line : TextLines(text)) {
    // The list's own tags (^28, ^29) stay tags; its texts go through the
    // writers, which keep a caret of the data literal.
    std::string piece;
    // Sends out the text gathered so far before a code is written, so that the code takes effect
    // at its exact place in the line.
    auto flush = [&] {
      WriteReportText(piece);
      piece.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
      // The doubled caret is tested before the tags, so "^^28" prints as the text "^28". A line
      // "^28A^^B^29" gives code 28, the text "A^B" and code 29.
      if (line[i] == '^' && i + 1 < line.size() && line[i + 1] == '^') {
        piece += '^';
        ++i;
      } else if (line[i] == '^' && i + 2 < line.size() && isdigit(uint8_t(line[i + 1])) &&
                 isdigit(uint8_t(line[i + 2]))) {
        flush();
        WriteReportCode((line[i + 1] - '0') * 10 + (line[i + 2] - '0'));
        i += 2;
      } else {
        piece += line[i];
      }
    }
    // Writes what follows the last code and ends the line, even when nothing is left to write.
    WriteReportLine(piece);
  }
  // A report printed without conditions writes no list, so a file left here would put the old
  // conditions into it.
  platform::DeleteFile(name);
}

std::string ColumnHeadingsText(int screenWidth) {
  const TReportDefinition& d = ReportGen().CurrentDefinition;
  std::string text;
  const int n = ReportListCount(d, rlContents);
  for (int i = 0; i < n; ++i) {
    const uint8_t slot = d.Lists[rlContents][i];
    // A slot without a column shows an error text in its place instead of being called, and the
    // headings after it keep their order.
    if (!ReportGen().Columns[slot]) text += std::string("!- Chyba - smazat chybný záznam -!"_kam);
    else text += common::TrimText(CallColumn(slot, crHeading));
    text += "\xB3";  // │
  }
  // Fills the line with spaces or cuts it to the screen's width; a negative width gives an empty
  // text.
  text.resize(size_t(std::max(screenWidth, 0)), ' ');
  return text;
}

// Reads the header form, sets the header variables and asks for the limits; false means the report
// is not to be printed. Marked records take the place of conditions: with them only a confirmation
// is asked and no conditions screen is built.
bool PrepareReportPrint() {
  TReportGenState& g = ReportGen();
  TReportJob& job = ReportJob();
  TReportGenHooks& h = ReportGenHooks();
  const TReportDefinition& d = g.CurrentDefinition;
  const uint8_t form = d.Options.HeaderForm == 0 ? 1 : d.Options.HeaderForm;
  // Checked before anything is drawn, so this early return leaves no heading preview on the bottom
  // line.
  if (!ReadReportFormFile(form)) {
    WarningHook(std::string("Nenalezen soubor pro tisk sestavy ["_kam) + ReportFormFileName(form) + "!");
    return false;
  }
  std::string title = common::TrimText(d.Name.view());
  // Centres the title in 50 characters: a name of 20 gets 15 spaces in front and the rest behind.
  // A longer name gets none and is cut at 50.
  const size_t pad = title.size() < 50 ? (50 - title.size()) / 2 : 0;
  title.insert(0, pad, ' ');
  title.resize(50, ' ');
  ReportHeaderVariables(title, h.FirmName(), h.EditionText(), h.DateText(), h.TimeText(), kReportAuthorText);
  BottomLineHook(ColumnHeadingsText(platform::ScreenColumns()));
  bool go = true;
  const std::string name = common::TrimText(d.Name.view());
  if (!h.MarkedRecords().empty()) {
    go = QuestionHook(BoxedLineHook(name) + "\x01" + std::string("Sestava bude obsahovat pouze vybrané záznamy."_kam) +
                      "~~\x03" + std::string("Pokračovat v tisku?"_kam) + "\x03");
  } else {
    // Drops the screen of an earlier report, whose fields and row count would otherwise mix with
    // the new conditions.
    DisposeConditionsScreen();
    const int n = ReportListCount(d, rlConditions);
    if (n > 0) {
      ui::TEntryScreen& s = ConditionsScreen();
      for (int i = 0; i < n; ++i) CallColumn(d.Lists[rlConditions][i], crAddCondition);
      // The button goes two rows under the last condition. With three conditions at rows 2, 4 and
      // 6 it stands at row 8, within the window height of 4 + 2 * 3 = 10; this counts on each
      // column adding one row.
      ui::AddButtonField(s, "Vytvořit sestavu"_kam, g.ConditionsRow + 2, 27, 0, true);
      const int width = std::min(platform::ScreenColumns() - 4, 90);
      ui::TWindow* window = OpenDialogScreen(s, width, 4 + 2 * n, " " + name + " ");
      ui::ShowKeyHints(std::string("\x01"
                                   "F2\x02,\x01"
                                   "F9\x02-Tisk \x01"
                                   "F8\x02-Krajní meze \x01"_kam) +
                       kEnterGlyph +
                       std::string("\x02 Potvrzení hodnot \x01"
                                   "ESC\x02-Únik"_kam));
      // Must follow the adding of all conditions, as the lines are matched to existing fields, and
      // come before editing, so the user starts from the last confirmed values.
      LoadConditionValues();
      uint8_t cmd = 0;
      for (;;) {
        cmd = ui::EditEntryScreen(s, 0, false);
        if (cmd != 44) break;  // F8: the widest range, then edit on
        if (job.SetExtremeLimitsProc) job.SetExtremeLimitsProc();
      }
      // Only the two leaving commands cancel; any other end of editing confirms. After a cancel
      // neither the values nor the list is written, so the earlier saved limits remain.
      go = cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
      if (go) {
        SaveConditionValues();
        WriteConditionsList();
      }
      CloseDialogWindow(window);
    }
  }
  if (job.PrepareRecordProc) job.PrepareRecordProc();
  BottomLineHook("");
  // Drops keys still waiting, so that they do not act on whatever reads the keyboard next.
  platform::FlushKeyboard();
  return go;
}

// The four bottom screen rows are not saved around the conditions screen: the heading preview goes
// through BottomLineHook.
const TStandInNote kConditionsScreenBottomRowsStandIn{TStandIn{"ConditionsScreenBottomRows", "ui"}};

}  // namespace orb::print
