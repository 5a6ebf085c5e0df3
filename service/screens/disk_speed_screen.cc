/*
 * Shows the dialog of the five test values and runs the measurement from its Test button.
 * RunDiskSpeedTest keeps one TDiskTestState on its stack: the fields are built on its values, and
 * the button hook hands the same state to Measure, which repeats MeasurePass until a key is
 * pressed or a pass fails. The hook sits in the shared dialog state, so it must be cleared before
 * that local state is gone.
 */
#include "service/screens/disk_speed_screen.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "service/core/disk_speed_test.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/kit_window.h"

namespace orb::service {

namespace {

constexpr uint8_t kTestButton = 100;
// The prompts fill columns 1 to 28 of the window, the fields follow.
constexpr int kFieldColumn = 29;

uint32_t NowMs() { return uint32_t(platform::Clock().MonotonicMs()); }

void ShowCounter(int row, std::string_view label, const std::string& value) {
  const uint8_t attr = ui::TextAttr();
  ui::WriteInWindow(1, row, std::string(label) + value, attr);
}

// The measurement: until a key is waiting, then the counters stay until
// the next key.
void Measure(TDiskTestState& s) {
  ApplyLockPolicy(s.values);
  const std::string_view labels[] = {"  Čtení    : "_kam, "  Zápis    : "_kam, "  Celkem   : "_kam,
                                     "  Konflikt : "_kam};
  // The zeros are drawn before the open, so a failed open leaves them standing and returns at
  // once, without the close and the wait for a key.
  for (int i = 0; i < 4; ++i) ShowCounter(8 + i, labels[i], "       0");
  if (!OpenTestFile(s)) return;
  StartMeasurement(s, NowMs());
  int failure = 0;
  for (;;) {
    // The time is read before the pass, so the rates drawn after it leave out that pass's own
    // duration, and the total in row 10 shows the counts up to the pass before.
    const uint32_t elapsed = NowMs() - s.startMs;
    ShowCounter(10, labels[2], CountWithRate(s.reads + s.writes, elapsed));
    const uint32_t reads = s.reads, writes = s.writes, conflicts = s.conflicts;
    failure = MeasurePass(s);
    if (failure != 0) break;
    if (s.reads != reads) ShowCounter(8, labels[0], CountWithRate(s.reads, elapsed));
    if (s.writes != writes) ShowCounter(9, labels[1], CountWithRate(s.writes, elapsed));
    if (s.conflicts != conflicts) {
      char b[16];
      std::snprintf(b, sizeof b, "%9u", unsigned(s.conflicts));
      ShowCounter(11, labels[3], b);
    }
    // A key is looked for only after the sleep, so with an operation length of 9999 the loop may
    // take about ten seconds to react.
    platform::Clock().SleepMs(s.values.operationLength);
    if (platform::KeyPressed()) {
      // The stopping key is consumed here; otherwise the ReadKeyWord at the end would take it and
      // the counters would not stay.
      platform::ReadKeyWord();
      break;
    }
  }
  if (failure != 0) WarningHook(std::string("Chyba : "_kam) + std::to_string(failure));
  CloseTestFile(s);
  platform::ReadKeyWord();
}

}  // namespace

void RunDiskSpeedTest() {
  TDiskTestState state;
  state.values = CurrentDiskTestValues();
  TDiskTestValues& v = state.values;
  ui::TButtonBar bar;
  int buttons = 0;
  ui::ClearButtonBar(bar, buttons);
  ui::AddButton(bar, buttons, "Test", kTestButton);
  ui::AddButton(bar, buttons, "Podmínky"_kam, 2);
  ui::AddButton(bar, buttons, "Zpět"_kam, 3);
  std::string hints[5] = {"[768ms]", "[4x]", "[64ms]", "[5ms]", ": 1"};
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    ui::DialogState().DialogButtonHook = [&state](ui::TEntryScreen&, uint8_t command, int&) {
      if (command == kTestButton) Measure(state);
    };
    struct TRow {
      std::string_view prompt;
      uint16_t max;
      uint16_t* value;
    };
    const TRow rows[] = {
        {"Čas pro opakování operace > "_kam, 9999, &v.retryTime},
        {"Počet pokusů o přístup ---> "_kam, 99, &v.attempts},
        {"Doba na zotavenou --------> "_kam, 9999, &v.recoveryDelay},
        {"Simulace délky operace ---> "_kam, 9999, &v.operationLength},
        {"Poměr [čtení : zápis]  ---> "_kam, 9999, &v.ratio},
    };
    for (int i = 0; i < 5; ++i) {
      const int r = 2 + i;
      ui::AddWordField(sc, rows[i].prompt, r, 1, "9999", r, kFieldColumn, 0, 0, rows[i].max, *rows[i].value);
      // The hint's own length sets the mask and the width: "[4x]" gives four X and 4.
      ui::AddStringField(sc, "", r, kFieldColumn + 5, std::string(hints[i].size(), 'X'), r, kFieldColumn + 5,
                         int(hints[i].size()), 0, nullptr, hints[i]);
      ui::SetFieldProtection(sc, sc.last->number, true);
    }
    // The buttons below the rows of the measurement (8 to 11).
    column = 3;
    row = 13;
  };
  ui::RunDialog(nullptr, setup, bar, 50, 17, "Testování rychlosti disku"_kam);
  // The hook refers to the local state and would dangle after the return.
  ui::DialogState().DialogButtonHook = nullptr;
  StoreDiskTestValues(v);
}

}  // namespace orb::service
