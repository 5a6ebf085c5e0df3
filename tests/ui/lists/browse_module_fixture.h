// A small module over a real table for the list and form tests: the
// partner table of the record-layer fixture (code 4..11, name 12..31) on a
// headless 80 x 25 console, with its form procedure (a form window below the
// list with two fields), its new-record procedure and its row procedures.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/kit/kit_snapshot.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "recfile/record_layer_fixture.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"

namespace orb::ui::testing {
using namespace orb::common;

using namespace orb::recfile;
using namespace orb::recfile::testing;
using namespace orb::platform;

// Moves a partner record between three places: the bytes in record, the variables code and name,
// and the two form fields bound to those variables. The PrepareForm callback runs LoadVars to go
// from bytes to variables, and the entry screen's postEdit callback runs StoreVars to go back.
// SetUp opens the table and installs default procedures, which a test may replace before it runs a
// list. Stored and FindName read the table into buffers of their own, so their results do not
// depend on record.
class BrowseModuleTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetWindows();
    ResetColorSets();
    ResetCodePageSettings();
    ResetEntryState();
    ResetPictureState();
    ResetDialogState();
    ResetMouse();
    InitPictureCharSets();
    BindEntryScreenKeys();
    SetTextAttr(0x07);
    ResetBrowseAccess();
    ResetRecordForm();
    ResetBrowseRowsState();
    ResetBrowseHooks();
    SetStandardBrowseHooks();
    current = this;
    OpenPartners(t);
    // The lambda captures nothing and finds the fixture through the static current, which
    // therefore has to be set before a form is prepared.
    t->PrepareForm = [](void*, uint8_t* r) { current->LoadVars(r); };
    newRecord = [this] { ClearRecord(); };
    formProc = [this](TRecordFile* table, bool) { BuildForm(table); };
  }
  void TearDown() override {
    // t is still null when the setup stopped before the table was opened.
    if (t != nullptr) {
      CloseRecordFormWindow(t);
      DisposeRecordForm(t);
    }
    ResetWindows();
    ResetEntryState();
    ResetBrowseAccess();
    ResetRecordForm();
    current = nullptr;
    RecordLayerTest::TearDown();
  }

  void SetLevel(uint8_t level) {
    // The hook ignores its argument, so one level answers for every number asked about.
    BrowseAccessHooks.Level.Set([level](uint16_t) { return level; });
  }
  void ClearRecord() {
    std::memset(record.data(), 0, record.size());
    // The 28 blanks cover code and name (bytes 4..31); bytes 0..3 stay zero.
    std::memset(record.data() + 4, ' ', 28);
    code.clear();
    name.clear();
  }
  void LoadVars(const uint8_t* r) {
    code = TrimRight(std::string(reinterpret_cast<const char*>(r) + 4, 8));
    name = TrimRight(std::string(reinterpret_cast<const char*>(r) + 12, 20));
  }
  void StoreVars() {
    // Works on copies, so padding does not reach the variables: "P001" is stored with four blanks
    // after it while code stays "P001". Longer text is cut to the field width.
    std::string c = code, n = name;
    c.resize(8, ' ');
    n.resize(20, ' ');
    std::memcpy(record.data() + 4, c.data(), 8);
    std::memcpy(record.data() + 12, n.data(), 20);
  }
  // The form window below the list (rows 18..23) and its entry screen.
  void BuildForm(TRecordFile* table) {
    TWindow* w = MakeWindow(1, 18, 80, 23, true, true, true, 0x1F, 0x1E, 0x1E, "");
    ASSERT_NE(w, nullptr);
    DisplayWindow(w);
    table->FormWindow = w;
    auto* s = new TEntryScreen;
    InitEntryScreen(*s);
    const TWindowArea in = w->Inner();
    SetEntryWindow(*s, in.left, in.top, in.right, in.bottom, 0, 0x1F, 0x1F);
    AddStringField(*s, "Kód"_kam, 1, 2, "", 1, 10, 8, 0, nullptr, code);
    AddStringField(*s, "Název"_kam, 2, 2, "", 2, 10, 20, 0, nullptr, name);
    // Without this step the typed text would stay in code and name and never reach record.
    s->postEdit = [this](TEntryScreen&) { StoreVars(); };
    table->Form = s;
  }
  std::string Stored(int32_t n) {
    std::string buf(kPartnerLength, '\0');
    // A failed read gives "", while a record with blank fields gives "|".
    if (!ReadRecordAt(t, Img(buf), n)) return "";
    return TrimRight(buf.substr(4, 8)) + "|" + TrimRight(buf.substr(12, 20));
  }
  std::string FindName(std::string_view c) {
    std::string probe = Partner(c, "");
    int32_t n = 0;
    if (!FindRecordByKey(t, Img(probe), n, 1)) {
      // A missing key is an expected answer here, so its status is cleared before later engine
      // calls.
      ResetEngineStatus();
      return "";
    }
    return Stored(n);
  }
  std::string ScreenRow(int row) { return CellBytesToUtf8(gsKamenicky, ReadScreenText(1, row, ScreenColumns())); }
  THeadlessConsole& Keys() { return screen.console; }

  static inline BrowseModuleTest* current = nullptr;
  THeadlessScreen screen;
  PRecordFile t = nullptr;
  std::string record = std::string(kPartnerLength, '\0');
  std::string saved = std::string(kPartnerLength, '\0');
  std::string code, name;
  TNewRecordProc newRecord;
  TFormProc formProc;
};

}  // namespace orb::ui::testing
