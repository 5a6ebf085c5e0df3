/*
 * Runs a dialog that chooses whether, to what unit and in which direction amounts are rounded, and
 * shows the effect on a test value. The marks behave as radio buttons: choosing one stores its
 * value for the whole group in a shared work record, and each mark draws itself by comparing its
 * own value with the stored one. After an edit the result is recomputed and the other fields are
 * redrawn. The caller's three settings are overwritten only when the dialog is accepted.
 */
#include "invoices/screens/rounding_dialog.h"

#include <memory>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::invoices {

namespace {

constexpr int kTestField = 9;
constexpr int kResultField = 10;
constexpr int kUpField = 6;
constexpr int kDownField = 8;
// The unit code of halves, the one unit that also fixes the direction.
constexpr uint8_t kHalves = 15;

// One check mark: the group's value and the value the mark sets.
struct TMark {
  int row, column;
  std::string_view text;
  int group;  // 0 switch, 1 unit, 2 direction
  uint8_t value;
};

// The position in this table is also the field number, since the setup adds the marks in this
// order before the two amounts. The constants for the up and down fields, GroupOfField and
// RoundingFieldHint rely on it: entry 4 is the halves, and entries 6 and 8 are the directions
// locked with them.
const TMark kMarks[] = {
    {3, 9, "vypnuto", 0, 0},
    {4, 9, "zapnuto", 0, 1},
    {3, 31, "haléře"_kam, 1, 0},
    {4, 31, "desetihaléře"_kam, 1, 1},
    {5, 31, "padesátihaléře"_kam, 1, kHalves},
    {6, 31, "koruny", 1, 2},
    {3, 51, "\x18 nahoru", 2, 0},
    {4, 51, "matematicky", 2, 1},
    {5, 51, "\x19 dolů"_kam, 2, 2},
};

// The groups' frames (window-relative corners) and titles.
struct TGroupFrame {
  int left, top, right, bottom;
  std::string_view title;
};
const TGroupFrame kFrames[] = {
    {5, 2, 24, 7, " Zaokrouhlení "_kam},
    {28, 2, 49, 7, " Na "},
    {50, 2, 67, 7, " Směrem "_kam},
};

// Returns a reference, so the same function serves for reading, for setting and as the address
// bound to the mark's field. A group other than 0 or 1 means the direction.
uint8_t& GroupValue(TRoundingDialogWork& w, int group) {
  return group == 0 ? w.Switch : group == 1 ? w.UnitCode : w.Direction;
}

// The test value, the result and "no field" (-1) belong to no group and give -1, which highlights
// no frame and makes Enter choose nothing.
int GroupOfField(int field) { return field >= 0 && field <= 8 ? kMarks[field].group : -1; }

void Recompute(TRoundingDialogWork& w) { w.Result = RoundedTestValue(w); }

// A mark chosen sets its group's value; halves are always rounded to the
// nearest half.
void ChooseMark(TRoundingDialogWork& w, const TMark& m) {
  GroupValue(w, m.group) = m.value;
  // Direction 1 has to be set here because the marks for up and down become protected with halves,
  // and a direction left at 0 or 2 could not be corrected. Choosing another unit later does not
  // bring the earlier direction back.
  if (m.group == 1 && m.value == kHalves) w.Direction = 1;
}

}  // namespace

// RoundReal changes its argument, so it works on a copy and the test value stays as entered.
double RoundedTestValue(const TRoundingDialogWork& w) {
  double v = w.TestValue;
  common::RoundReal(v, w.Switch != 0, int8_t(w.UnitCode), w.Direction);
  return v;
}

std::string_view RoundingFieldHint(int field) {
  switch (field) {
    case 0:
    case 1: return "Nastavení zaokrouhlení"_kam;
    case 2: return "Na dvě desetinné místa"_kam;
    case 3: return "Na jedno desetinné místo"_kam;
    case 4: return "Na polovinu celého čísla"_kam;
    case 5: return "Na celé čísla"_kam;
    case 6: return "Nahoru";
    case 7: return "Od pětky nahoru, jinak dolů"_kam;
    case 8: return "Dolů"_kam;
    // The test value and the result have no hint, so the message line is emptied on them.
    default: return {};
  }
}

namespace {

// The frames round the groups, the one that holds the cursor highlighted.
void DrawGroupFrames(const ui::TEntryScreen& s, int currentField) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  const int group = GroupOfField(currentField);
  for (int g = 0; g < 3; ++g) {
    const TGroupFrame& f = kFrames[g];
    const uint8_t attr = g == group ? c[12] : c[0];
    ui::DrawFrame(s.windowLeft + f.left, s.windowTop + f.top, s.windowLeft + f.right, s.windowTop + f.bottom,
                  ui::kSingleFrame, attr, attr, f.title);
  }
}

// The protection of the two directions that halves do not take, the result
// and every mark drawn anew after a change.
void Refresh(ui::TEntryScreen& s, TRoundingDialogWork& w) {
  // The result comes first, because the redraw below shows it. All fields are covered, as a choice
  // can alter another group: taking halves while the direction is up clears mark 6 and sets mark
  // 7.
  Recompute(w);
  const bool halves = w.UnitCode == kHalves;
  ui::ChangeFieldProtection(s, kUpField, halves);
  ui::ChangeFieldProtection(s, kDownField, halves);
  const int current = s.current != nullptr ? s.current->number : -1;
  for (int n = 0; n <= kResultField; ++n)
    if (n != current) ui::RedrawField(s, n);
}

}  // namespace

bool RoundingSettingsDialog(std::string_view title, uint8_t& roundingSwitch, uint8_t& unitCode, uint8_t& direction) {
  auto work = std::make_unique<TRoundingDialogWork>();
  // The field callbacks and handlers keep this reference, so the record has to live until
  // RunDialog returns.
  TRoundingDialogWork& w = *work;
  w.TestValue = kRoundingTestValue;
  w.Switch = roundingSwitch;
  w.UnitCode = unitCode;
  w.Direction = direction;
  Recompute(w);
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&w](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (const TMark& m : kMarks) {
      // The mark is captured by value and the work record by reference: each callback needs its
      // own mark but the common settings.
      ui::AddCustomField(
          s, m.text, m.row, m.column + 4, "XXX", m.row, m.column, 0, 1,
          [&w, m](void*, int, int step, std::string& text) {
            // A step of zero only asks for the text; any other step chooses the mark. Choosing a
            // mark that is already set leaves it set, so a group cannot be emptied this way.
            if (step != 0) ChooseMark(w, m);
            Recompute(w);
            text = ui::CheckBoxText(GroupValue(w, m.group) == m.value);
          },
          &GroupValue(w, m.group));
    }
    ui::AddRealField(s, " Test : ", 9, 2, "##,###,###,###.#######", 9, 10, 0, 0, 0, 7, w.TestValue);
    ui::AddRealField(s, " Výsledek : "_kam, 9, 32, "##,###,###,###.#######", 9, 44, 0, 0, 0, 7, w.Result);
    ui::SetFieldProtection(s, kResultField, true);
    // Set here as well as in Refresh, which runs only after an edit; otherwise a dialog opened
    // with halves would at first let the cursor into the two locked directions.
    const bool halves = w.UnitCode == kHalves;
    ui::SetFieldProtection(s, kUpField, halves);
    ui::SetFieldProtection(s, kDownField, halves);
    s.preEdit = [&w](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      // The frames are drawn once the screen stands; afterwards only their
      // highlight follows the cursor.
      w.Redraw = 0;
      // Drawn before each edit, so the highlight moves with the cursor from group to group.
      DrawGroupFrames(sc, n);
      MessageLineHook(std::string(RoundingFieldHint(n)));
    };
    // Enter on a mark chooses it as the space bar does, then moves on.
    s.postEdit = [&w](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      // The group test also guards the index: only fields 0 to 8 have an entry in kMarks. The
      // choice is made before Refresh, so the result and the marks already show it.
      if (ui::LastEntryCommand() == ui::ecEnter && GroupOfField(n) >= 0) ChooseMark(w, kMarks[n]);
      Refresh(sc, w);
    };
    column = 3;
    row = 10;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 70, 13, title);
  MessageLineHook("");
  if (!accepted) return false;
  roundingSwitch = w.Switch;
  unitCode = w.UnitCode;
  direction = w.Direction;
  return true;
}

}  // namespace orb::invoices
