// Shared set-up of the entry-screen tests: a headless 80 x 25 console, the
// entry-screen units at their program start, and a recorder of the field
// errors a screen reports.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/kit/status_line.h"

namespace orb::ui::testing {
using namespace orb::common;

struct TFieldError {
  uint8_t code;
  std::string message;  // Kamenický
};

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ResetColorSets();
    ResetCodePageSettings();
    ResetEntryState();
    ResetPictureState();
    ResetDialogState();
    ResetProgramHooks();
    ResetMouse();
    InitPictureCharSets();
    BindEntryScreenKeys();
    SetTextAttr(0x07);
  }
  void TearDown() override {
    ResetWindows();
    ResetEntryState();
    ResetPictureState();
    ResetDialogState();
    ResetMouse();
  }
  // A screen over the whole console that records its field errors.
  void Init(TEntryScreen& s) {
    InitEntryScreen(s);
    s.errorProc = [this](TEntryScreen&, uint8_t code, std::string_view m) { errors.push_back({code, std::string(m)}); };
  }
  platform::THeadlessConsole& Keys() { return screen.console; }
  std::string Row(int row, int col, int count) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(col, row, count));
  }

  THeadlessScreen screen;
  std::vector<TFieldError> errors;
};

}  // namespace orb::ui::testing
