// The print conditions' screen: the entry screen built from the adders'
// field descriptions, its last values, the printed list of conditions and
// the conditions step before the first pass.
#include "print/screens/report_cond_screen.h"

#include <algorithm>
#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/header_form.h"
#include "print/core/report_files.h"
#include "print/core/report_gen.h"
#include "print/core/report_output.h"
#include "print/screens/report_files_screen.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "records/shell/user_record.h"
#include "common/date_text.h"
#include "common/shell_values.h"

namespace orb::print {

namespace {

// The one conditions screen, null while none is being built. ConditionsScreen makes it on demand
// and DisposeConditionsScreenWindow drops it. ForEachField does nothing without it, so saving with
// no screen writes an empty text.
std::unique_ptr<ui::TEntryScreen> gScreen;

// The next condition's row.
int NextRow() {
  // Conditions take every second row: counting from 0, the first gets row 2 and the second row 4,
  // so n conditions end on row 2n. The dialog's height and the row of its button rest on this
  // step.
  ReportGen().ConditionsRow = uint8_t(ReportGen().ConditionsRow + 2);
  return ReportGen().ConditionsRow;
}

const std::string kTo = " do : ";
// The Enter key of the hint lines (drawn as a left triangle and a corner).
const std::string kEnterGlyph = "\x11\xD9";

// Fields without a variable carry no value, so saving, loading and the printed list pass them
// over.
bool IsDataField(const ui::TEntryField& f) { return f.variable != nullptr; }

template <typename F>
void ForEachField(F&& f) {
  // The walk stops at last as well as at null, so it does not depend on what the next link of the
  // last field holds.
  if (!gScreen) return;
  for (ui::TEntryField* p = gScreen->first; p != nullptr; p = p->next) {
    f(*p);
    if (p == gScreen->last) break;
  }
}

// The field's text from its variable.
std::string FieldText(ui::TEntryField& f) {
  // convert with false goes from the variable to the text; LoadConditionValues passes true for the
  // other way. A field with neither function keeps the text it has.
  if (f.convert != nullptr) f.convert(f, false);
  else if (f.customText) f.customText(f.variable, f.number, 0, f.text);
  return f.text;
}

// One field of a range (from or to) of the description's kind.
void AddRangeField(ui::TEntryScreen& s, const TConditionField& c, void* v, std::string_view p, int pr, int pc, int fr,
                   int fc) {
  // v is cast by kind without a check, so the description must point to the type its kind expects:
  // int32_t for ckDate and ckTime, TReal48 for ckNumber, uint16_t for ckWord.
  const std::string& pic = c.picture;
  switch (c.kind) {
    case ckChar: ui::AddCharField(s, p, pr, pc, pic, fr, fc, 0, char(0), char(0xFF), *static_cast<char*>(v)); break;
    case ckText:
      ui::AddStringField(s, p, pr, pc, pic, fr, fc, int(pic.size()), 0, nullptr, *static_cast<std::string*>(v));
      break;
    case ckPictureText:
      ui::AddPictureStringField(s, p, pr, pc, pic, fr, fc, int(pic.size()), 0, nullptr, *static_cast<std::string*>(v));
      break;
    case ckDate: ui::AddDateField(s, p, pr, pc, pic, fr, fc, 0, 0, 0x7FFFFFFF, *static_cast<int32_t*>(v)); break;
    case ckTime: ui::AddTimeField(s, p, pr, pc, pic, fr, fc, 0, 0, 86399, *static_cast<int32_t*>(v)); break;
    case ckNumber: ui::AddRealField(s, p, pr, pc, pic, fr, fc, 0, -1e15, 1e15, 2, *static_cast<TReal48*>(v)); break;
    case ckByte: ui::AddByteField(s, p, pr, pc, pic, fr, fc, 0, 0, 255, *static_cast<uint8_t*>(v)); break;
    case ckWord: ui::AddWordField(s, p, pr, pc, pic, fr, fc, 0, 0, 65535, *static_cast<uint16_t*>(v)); break;
    case ckLongInt:
      ui::AddLongIntField(s, p, pr, pc, pic, fr, fc, 0, INT32_MIN, INT32_MAX, *static_cast<int32_t*>(v));
      break;
    // AddConditionField hands choices to AddChoice before it gets here, so this case only
    // completes the switch.
    case ckChoice: break;
  }
}

void AddChoice(std::string_view label, bool& flag) {
  ui::TEntryScreen& s = ConditionsScreen();
  const int row = NextRow();
  std::string l(label.substr(0, 40));
  if (l.size() < 35) l.insert(0, 35 - l.size(), ' ');
  ui::AddCustomField(
      s, l + ":", row, 1, "XXX", row, 38, 0, 1,
      [](void* variable, int, int step, std::string& text) {
        bool& v = *static_cast<bool*>(variable);
        // A non-zero step flips the flag, while step 0 only builds the text. FieldText relies on
        // that: reading the value for a file must not change it.
        if (step != 0) v = !v;
        text = ui::CheckBoxText(v);
      },
      &flag);
}

// The adders' descriptions as fields of the conditions screen.
void AddConditionField(const TConditionField& c) {
  if (c.kind == ckChoice) {
    AddChoice(c.label, *static_cast<bool*>(c.from));
    return;
  }
  ui::TEntryScreen& s = ConditionsScreen();
  const int row = NextRow();
  // Dates and times count as 10 columns whatever their picture. With width 10 the first field
  // fills columns 43 to 52, the " do : " prompt starts at 54 and the second field at 61.
  const int width = c.kind == ckDate || c.kind == ckTime ? 10 : int(c.picture.size());
  AddRangeField(s, c, c.from, ConditionPrompt(c.label), row, 1, row, 43);
  AddRangeField(s, c, c.to, kTo, row, width + 44, row, width + 51);
}

}  // namespace

ui::TEntryScreen& ConditionsScreen() {
  if (!gScreen) {
    gScreen = std::make_unique<ui::TEntryScreen>();
    ui::InitEntryScreen(*gScreen);
    // The count restarts with the new screen, so its first condition lands on row 2 again.
    ReportGen().ConditionsRow = 0;
  }
  return *gScreen;
}

void DisposeConditionsScreenWindow() {
  // The fields are released while the screen object still exists, and only then is the object
  // dropped. With no screen this just resets the row.
  if (gScreen) ui::DisposeEntryScreen(*gScreen);
  gScreen.reset();
  ReportGen().ConditionsRow = 0;
}

void SaveConditionValues() {
  // One line for each field with a variable, in field order and without names. Loading matches by
  // position alone, which is why EditReportDefinition deletes this file when it stores a
  // definition.
  std::string text;
  ForEachField([&](ui::TEntryField& f) {
    if (IsDataField(f)) text += FieldText(f) + "\r\n";
  });
  WriteWholeTextFile(ConditionValuesFileName(), text);
}

void LoadConditionValues() {
  std::string text;
  // Without a file the variables keep the values they already have.
  if (!ReadWholeTextFile(ConditionValuesFileName(), text)) return;
  const std::vector<std::string> lines = TextLines(text);
  size_t i = 0;
  ForEachField([&](ui::TEntryField& f) {
    if (!IsDataField(f)) return;
    if (i >= lines.size()) return;
    // The line is used up even when its length turns out wrong below, so one unfit line costs one
    // field and the later lines still meet their own fields.
    const std::string& line = lines[i++];
    const size_t width = std::max<size_t>(f.width, f.picture.size());
    if (line.size() != width) return;
    f.text = line;
    if (f.convert != nullptr) f.convert(f, true);
  });
}

void WriteConditionsList() {
  std::string text(std::string_view("^28*** Podmínky výpisu:^29"_kam));
  // No field has row -1, so the first condition also starts on a new line. The two fields of a
  // range share a row and therefore stay on one line.
  int previousRow = -1;
  ForEachField([&](ui::TEntryField& f) {
    if (!IsDataField(f)) return;
    const std::string value = FieldText(f);
    if (int(f.fieldRow) != previousRow) text += "\r\n";
    previousRow = f.fieldRow;
    // Just the literal ^28 and ^29 go out as tags; the prompt and the value pass through
    // EscapeReportData first.
    text +=
        EscapeReportData(common::TrimText(f.prompt)) + " [^28" + EscapeReportData(common::TrimText(value)) + "^29] ";
  });
  text += "\r\n";
  WriteWholeTextFile(ConditionsListFileName(), text);
}

bool PrepareReportPrint() {
  TReportGenState& g = ReportGen();
  TReportJob& job = ReportJob();
  TReportGenHooks& h = ReportGenHooks();
  const TReportDefinition& d = g.CurrentDefinition;
  const uint8_t form = d.Options.HeaderForm == 0 ? 1 : d.Options.HeaderForm;
  if (!ReadReportFormFile(form)) {
    WarningHook(std::string("Nenalezen soubor pro tisk sestavy ["_kam) + ReportFormFileName(form) + "!");
    return false;
  }
  std::string title = common::TrimText(d.Name.view());
  // Centres the name in 50 columns: 20 characters get (50 - 20) / 2 = 15 blanks in front, and
  // resize fills the rest. A longer name is cut to 50.
  const size_t pad = title.size() < 50 ? (50 - title.size()) / 2 : 0;
  title.insert(0, pad, ' ');
  title.resize(50, ' ');
  ReportHeaderVariables(title, common::TrimText(shell::UserRecord().Nazev1.view()),
                        common::TrimText(common::ProgramTitleTextHook()).substr(0, 15),
                        common::DateToTextWorking("dd.mm.rrrr"), common::CurrentTimeText("hh:mm"), kReportAuthorText);
  // The four bottom rows (hint and status lines) come back as they were;
  // meanwhile the bottom row previews the report's column headings.
  const int rows = platform::ScreenRows(), columns = platform::ScreenColumns();
  // On a 25-row screen this is row 22, so rows 22 to 25 are kept.
  const int savedTop = std::max(1, rows - 3);
  platform::TScreenBuffer savedRows;
  platform::SaveRect(1, savedTop, columns, rows, savedRows);
  BottomLineHook(ColumnHeadingsText(columns));
  bool go = true;
  const std::string name = common::TrimText(d.Name.view());
  if (!h.MarkedRecords().empty()) {
    go = QuestionHook(BoxedLineHook(name) + "\x01" + std::string("Sestava bude obsahovat pouze vybrané záznamy."_kam) +
                      "~~\x03" + std::string("Pokračovat v tisku?"_kam) + "\x03");
  } else {
    // Drops the fields of an earlier run, otherwise the adders would append to them and go on from
    // their last row.
    DisposeConditionsScreen();
    const int n = ReportListCount(d, rlConditions);
    if (n > 0) {
      ui::TEntryScreen& s = ConditionsScreen();
      for (int i = 0; i < n; ++i) CallColumn(d.Lists[rlConditions][i], crAddCondition);
      ui::AddButtonField(s, "Vytvořit sestavu"_kam, g.ConditionsRow + 2, 27, 0, true);
      const int width = std::min(platform::ScreenColumns() - 4, 90);
      // The height allows two rows per condition column, matching NextRow, plus four more for the
      // button and the space around it.
      ui::TWindow* window = OpenDialogScreen(s, width, 4 + 2 * n, " " + name + " ");
      ui::ShowKeyHints(std::string("\x01"
                                   "F2\x02,\x01"
                                   "F9\x02-Tisk \x01"
                                   "F8\x02-Krajní meze \x01"_kam) +
                       kEnterGlyph +
                       std::string("\x02 Potvrzení hodnot \x01"
                                   "ESC\x02-Únik"_kam));
      // Must follow the adders, since it fills existing fields, and precede editing, so that the
      // last values are what the user sees.
      LoadConditionValues();
      uint8_t cmd = 0;
      for (;;) {
        cmd = ui::EditEntryScreen(s, 0, false);
        if (cmd != 44) break;  // F8: the widest range, then edit on
        if (job.SetExtremeLimitsProc) job.SetExtremeLimitsProc();
      }
      go = cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
      if (go) {
        SaveConditionValues();
        WriteConditionsList();
      }
      // Closes just the window; the fields stay in gScreen until the screen is disposed.
      CloseDialogWindow(window);
    }
  }
  // Runs on a cancelled print too, because go is not looked at before the return.
  if (job.PrepareRecordProc) job.PrepareRecordProc();
  platform::RestoreRect(1, savedTop, savedRows);
  platform::FlushKeyboard();
  return go;
}

void StoreConditionsScreen() {
  // AddConditionField is local to this file, so this hook is how the adders' descriptions reach
  // it.
  TConditionsScreenHooks& h = ConditionsScreenHooks();
  h.Add = AddConditionField;
  h.Dispose = DisposeConditionsScreenWindow;
  h.Prepare = PrepareReportPrint;
}

}  // namespace orb::print
