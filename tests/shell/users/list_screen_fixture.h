// The screen set-up of the users and station list tests: a headless 80 x 25
// console, the entry screens, pick lists, menus and the browse loop with
// their keys, and the selection file of the marks in the test's folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "shell/users/station_fixture.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"
#include "common/report_hooks.h"

namespace orb::shell::test {

class TListScreenTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    if (networkKind != 0) {
      // The engine of a station in a network, before any file is opened.
      if (recfile::EngineStarted()) recfile::EngineDone();
      recfile::ResetEngineState();
      ASSERT_GE(recfile::EngineInit(networkKind, 64), 8);
    }
    ui::ResetWindows();
    ui::ResetColorSets();
    common::ResetCodePageSettings();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::ResetMouse();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    ui::ResetKeyTables();
    ui::BindPickListKeys();
    ui::BindMenuKeys();
    ui::SetTextAttr(0x07);
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseRowsState();
    ui::ResetBrowseHooks();
    ui::SetStandardBrowseHooks();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    common::ResetReportHooks();
    ASSERT_TRUE(ui::SetBrowseKeyCommands());
    recfile::ResetSelectionState();
    recfile::ResetSelectionHooks();
    recfile::SelectionFileHook.Set([this] { return dir / "VYBER"; });
    recfile::OpenSelectionFile();
  }
  void TearDown() override {
    if (recfile::SelectionState.SelectionOpen) recfile::CloseSelectionFile();
    recfile::ResetSelectionState();
    recfile::ResetSelectionHooks();
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    common::ResetReportHooks();
    ui::ResetBrowseHooks();
    TUsersTest::TearDown();
  }

 public:
  // A key the list reads: around a form the list flushes type-ahead, so its
  // keys come after pauses of the user.
  TListScreenTest& L(uint16_t key) {
    Keys().Pause(1).Pause(1).Key(key).Pause(1);
    return *this;
  }

 protected:
  platform::THeadlessConsole& Keys() { return screen.console; }
  std::string Row(int row) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, row, 80));
  }
  std::string Screen() {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += Row(r) + "\n";
    return s;
  }
  ui::testing::THeadlessScreen screen;
  uint8_t networkKind = 0;  // set by a derived fixture's constructor
};

}  // namespace orb::shell::test
