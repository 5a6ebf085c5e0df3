// The key reading of the main screen: the idle loop (with the key of a
// browse list and of the viewer), the reduced reading inside desk
// functions, the filtered key and the end request of another station.
#include <functional>
#include <string>

#include "platform/keys.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/ended_input.h"
#include "shell/main/desk_functions.h"
#include "records/shell/install_record.h"
#include "shell/main/macros.h"
#include "shell/main/screen_saver.h"
#include "shell/settings/settings_render.h"
#include "shell/users/station_file.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/editing_count.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/character_table.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/status_line.h"
#include "shell/users/records_in_use.h"
#include "shell/main/main_loop.h"
#include "shell/main/main_loop_internal.h"

namespace orb::shell {

using namespace main_loop;

namespace {

constexpr uint16_t kAltHome = 0x9700, kAltEnd = 0x9F00, kEsc = 0x011B;
constexpr uint16_t kShiftCtrlEsc = 0xFF00;
constexpr uint64_t kDiaryCheckPeriodMs = 5000;
constexpr uint16_t kAltInsert = 0xA200;
constexpr uint16_t kCtrlX = 0x2D18;  // the browse lists' refresh key

}  // namespace

void SetIdleHook(TKeyReading reading) {
  S().reading = reading;
  std::function<uint16_t()> reader;
  switch (reading) {
    case krMainIdle: reader = MainIdleLoop; break;
    case krHotKeys: reader = ReadKeyWithHotKeys; break;
    case krEndRequest: reader = EndRequestCountdown; break;
  }
  ui::SetMenuKeyReader(reader);
  ui::SetEntryKeyReader(reader);
  ui::SetPickKeyReader(reader);
  ui::SetMemoKeyReader(reader);
  ui::SetPaletteKeyReader(reader);
}

TKeyReading CurrentKeyReading() { return S().reading; }

TDeskFunctionScope::TDeskFunctionScope() : saved_(S().reading) { SetIdleHook(krHotKeys); }
TDeskFunctionScope::~TDeskFunctionScope() { SetIdleHook(saved_); }

uint16_t ReadKeyFiltered() {
  AskEndRequest();
  uint16_t key = platform::ReadKeyWord();
  if (key == kAltHome) {
    StartMacroRecording();
    return 0;
  }
  if (key == kAltEnd) {
    StopMacroRecording();
    return 0;
  }
  key = ui::TranslateKey(key);
  ui::KeyClick();
  if (key == kEsc && (platform::KeyboardFlags() & 0x07)) key = kShiftCtrlEsc;
  RecordMacroKey(key);
  return key;
}

namespace {

// The reduced wait: end requests and macros go on, nothing else.
void WaitReduced() {
  while (!platform::KeyPressed()) {
    if (platform::KeyInputEnded()) return;  // no key will come
    AskEndRequest();
    MacroIdleStep();
    if (platform::KeyPressed()) break;
    platform::WaitForInput(100);
  }
}

// "Konec" in large letters across the middle of the screen.
void ShowLargeEnd() {
  static const char* const kRows[5] = {
      "#  #  ###  #   # #### ####", "# #  #   # ##  # #    #   ", "##   #   # # # # ###  #   ",
      "# #  #   # #  ## #    #   ", "#  #  ###  #   # #### ####",
  };
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  platform::FillRect(1, 1, C, R, ' ', 0x07);
  const int left = (C - 26) / 2 + 1, top = (R - 5) / 2 + 1;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 26; ++c)
      if (kRows[r][c] == '#') platform::PutCell(left + c, top + r, platform::TCell{219, 0x0F});
}

}  // namespace

bool OfferSpecialCharacters(uint16_t key) {
  if (key != kAltInsert || !InstallationRecord().InsUseSpecChar) return false;
  // The chosen character is typed as if from the keyboard.
  char c = 0;
  if (ui::CharacterTable(128, 255, c)) platform::StuffKey(uint8_t(c));
  return true;
}

uint16_t ReadKeyWithHotKeys() {
  for (;;) {
    WaitReduced();
    uint16_t key = ReadKeyFiltered();
    if (key == 0 && platform::KeyInputEnded()) return 0;  // the input ended: the key word 0
    if (key == 0 || OfferSpecialCharacters(key) || HandleGlobalHotKey(key)) continue;
    return key;
  }
}

std::string EndCountdownText(int secondsLeft) {
  std::string t = std::string("Do rozhodnutí zbývá "_kam) + std::to_string(secondsLeft) + " sekund";
  if (secondsLeft == 1) t += "a";
  else if (secondsLeft >= 2 && secondsLeft <= 4) t += "y";
  t += " ...";
  if (t.size() < 30) t.resize(30, ' ');
  return t;
}

uint16_t EndRequestCountdown() {
  for (;;) {
    if (platform::KeyPressed()) return platform::ReadKeyWord();
    if (platform::KeyInputEnded()) return platform::EndedInputKey();
    if (StationState().EndRequested) {
      const uint64_t elapsed = (platform::ConsoleMillis() - S().endRequestStart) / 1000;
      const int left = elapsed >= 5 ? 0 : int(5 - elapsed);
      if (left == 0 && EndRequestMayTimeOut()) {
        ui::CloseAllWindows();
        ShowLargeEnd();
        platform::Delay(250);
        RememberCurrentCommand();
        Halt(0);
      }
      platform::FastWrite(15, 9, common::ScreenCodePage(EndCountdownText(left)), 126);
    }
    platform::WaitForInput(100);
  }
}

void AskEndRequest() {
  TStationState& st = StationState();
  if (!st.EndRequested || S().askingEnd) return;
  S().askingEnd = true;
  const TKeyReading saved = S().reading;
  S().endRequestStart = platform::ConsoleMillis();
  SetIdleHook(krEndRequest);
  // A form being edited keeps the program from ending on the time-out.
  S().formOpenAtEndRequest = ui::EntryScreensEditing() > 0;
  std::string sender = st.EndSender;
  while (!sender.empty() && sender.back() == ' ') sender.pop_back();
  const bool yes = WarningQuestionHook(
      Boxed("Požadavek na ukončení práce s programem"_kam,
            std::string("~Od stanice : "_kam) + sender + std::string("~~\x01Ukončit práci s programem ?\x01"_kam)));
  if (yes) {
    RememberCurrentCommand();
    Halt(0);
  }
  st.EndRequested = false;
  SetIdleHook(saved);
  S().askingEnd = false;
  S().formOpenAtEndRequest = false;
}

namespace {

// Who waits for the key the idle loop gives: a screen of the program (a
// menu, an entry screen, a pick list, ...), a browse list waiting for its
// command, or a screen that covers the whole screen (the viewer).
enum TIdleFor : uint8_t { ifScreen, ifBrowser, ifFullScreen };

uint16_t IdleLoopFor(TIdleFor who) {
  for (;;) {
    const uint64_t start = platform::ConsoleMillis();
    if (S().lastPollMs == 0) S().lastPollMs = start;
    ScreenSaverActivity();
    // The bar is drawn anew as the menu moves; the title mark goes back over it.
    if (S().menuWaiting && S().reading == krMainIdle) ShowProgramTitleMark();
    // The screen took a new size (drawn anew at once in the wait that took
    // it): the main menu is built again, its tree naming the new size.
    auto resized = [] {
      return S().menuWaiting && S().reading == krMainIdle && S().menuColumns != 0 &&
             (S().menuColumns != platform::ScreenColumns() || S().menuRows != platform::ScreenRows());
    };
    if (resized()) return ui::kKeyScreenResized;
    while (!platform::KeyPressed()) {
      if (resized()) return ui::kKeyScreenResized;
      AskEndRequest();
      MacroIdleStep();
      const uint64_t now = platform::ConsoleMillis();
      StatusLineIdleStep();
      HintIdleStep();
      ScreenSaverIdleStep();
      if (S().lastDiaryMs == 0) S().lastDiaryMs = now;
      if (!MacroBusy() && !S().diarySuppressed && !ui::MessageBoxState().ReminderCheckOff &&
          now - S().lastDiaryMs >= kDiaryCheckPeriodMs) {
        S().lastDiaryMs = now;
        S().diarySuppressed = true;
        TimedDiaryCheckHook();
        S().diarySuppressed = false;
        S().lastDiaryMs = platform::ConsoleMillis();
      }
      if (StationFileOpen() && !MacroBusy() && now - S().lastPollMs >= NetworkPollingIntervalHook()) {
        S().lastPollMs = now;
        // Another station marked a record in use or released one: a browse
        // list that waits for its command reads its rows again (Ctrl+X, its
        // refresh key), so that its blocked rows are shown as they are now.
        // The key is given to the list directly, never put into the
        // keyboard buffer, where a key typed meanwhile would bring it to
        // another screen (an entry screen takes it as its field-down key).
        const bool refresh = RecordProtectionOn() && InUseTableChangedSinceLastLook() && who == ifBrowser;
        StationMessageHook();
        if (refresh) {
          CloseHintWindows();
          return kCtrlX;
        }
      }
      if (platform::KeyPressed()) break;
      // The input ended (no key will ever come): the key word 0, with which
      // the screen waiting for it ends.
      if (platform::KeyInputEnded()) return platform::EndedInputKey();
      platform::WaitForInput(100);
    }
    const bool hintsPinned = HeldKeyHintsPinned();
    CloseHintWindows();
    uint16_t key = ReadKeyFiltered();
    ScreenSaverActivity();
    if (key == 0) continue;
    // Esc takes down the hints that Shift+F1 or Shift+F2 showed, and only
    // them: the menu under them never sees it.
    if (hintsPinned && key == platform::kKeyEsc) continue;
    if (OfferSpecialCharacters(key)) continue;
    if (key == kKeyAltHints || key == kKeyCtrlHints) {
      ShowHeldKeyHints(key == kKeyAltHints);
      continue;
    }
    // A browse list and the viewer show their own help.
    if (key == platform::KeyF(1) && S().reading == krMainIdle && who == ifScreen) {
      ui::EntryHelpHook(0, 0, 0, 0);  // the program's help
      continue;
    }
    if (HandleGlobalHotKey(key) || HandleDeskHotKey(key)) continue;
    return key;
  }
}

// A key through the key-reading procedure in force, for a reader that the
// idle hook does not store (a browse list, the viewer): the main idle loop,
// the reduced one inside a desk function (desk functions do not nest), or
// the count of an end request.
uint16_t ReadKeyInForce(TIdleFor who) {
  switch (S().reading) {
    case krHotKeys: return ReadKeyWithHotKeys();
    case krEndRequest: return EndRequestCountdown();
    case krMainIdle: break;
  }
  return IdleLoopFor(who);
}

}  // namespace

uint16_t MainIdleLoop() { return IdleLoopFor(ifScreen); }

uint16_t ReadBrowseKey() { return ReadKeyInForce(ifBrowser); }

uint16_t ReadViewerKey() {
  // Before the end of the start-up the keyboard is read as it is.
  if (!S().idleInstalled) return platform::ReadKeyWord();
  struct TFullScreenRead {
    TFullScreenRead() { ++S().fullScreenReads; }
    ~TFullScreenRead() { --S().fullScreenReads; }
  } fullScreen;
  return ReadKeyInForce(ifFullScreen);
}

}  // namespace orb::shell
