// The record form over a real table: saving a new record starts the next
// one, Ctrl+F2 keeps the values, Esc asks only about a changed record,
// rights refuse what they must and a refused save keeps the form and its
// edit, in dialog mode too.
#include "ui/lists/record_form.h"

#include <gtest/gtest.h>

#include "ui/lists/browse_module_fixture.h"

namespace orb::ui::testing {
namespace {

class RecordForm : public BrowseModuleTest {
 protected:
  uint8_t RunNew(bool dialog = false) {
    return EditRecordForm(t, dialog, false, newRecord, formProc, Img(saved), Img(record));
  }
  uint8_t RunExisting(int32_t n, bool dialog = false) {
    EXPECT_TRUE(ReadRecordAt(t, Img(record), n));
    t->CurrentRecord = n;
    LoadVars(Img(record));
    return EditRecordForm(t, dialog, true, newRecord, formProc, Img(saved), Img(record));
  }
  // A form over the list, as the list keeps it.
  void OpenListForm() { BuildForm(t); }
};

TEST_F(RecordForm, F2SavesANewRecordAndTheListStartsTheNext) {
  OpenListForm();
  Keys().Type("P001").Key(kKeyEnter).Type("Kovo Brno").Key(KeyF(2));
  EXPECT_EQ(RunNew(), 0);
  EXPECT_EQ(LastEntryCommand(), kFormSaved);
  EXPECT_EQ(FindName("P001"), "P001|Kovo Brno");
  EXPECT_TRUE(RecordFormState.ClearNewRecord);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyWord(), KeyF(3)) << "the list receives F3 for the next new record";

  // Ctrl+F2: saved, and the next new record keeps the values just saved.
  Keys().Type("P002").Key(KeyCtrlF(2));
  EXPECT_EQ(RunNew(), 0);
  EXPECT_FALSE(RecordFormState.ClearNewRecord);
  ASSERT_TRUE(KeyPressed());
  ReadKeyWord();
}

TEST_F(RecordForm, EscAsksOnlyAboutAChangedRecord) {
  Add(t, Partner("P001", "Kovo"));
  OpenListForm();
  Keys().Key(kKeyEsc);
  EXPECT_EQ(RunExisting(1), 1);
  EXPECT_TRUE(AskedQuestions().empty());

  // Changed: No keeps the form with the edit, F2 then saves it.
  Keys().Key(kKeyEnter).Type("X").Key(kKeyShiftTab).Key(kKeyEsc).Key(KeyF(2));
  ScriptAnswers({false});
  EXPECT_EQ(RunExisting(1), 0);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("Chcete opravdu ukončit pořízení záznamu bez uložení na disk?"_kam)),
            std::string::npos);
  EXPECT_EQ(Stored(1), "P001|X");
  EXPECT_FALSE(KeyPressed()) << "an existing record goes back to the list";

  // Changed and Yes: nothing is stored.
  Keys().Key(kKeyEnter).Type("Y").Key(kKeyShiftTab).Key(kKeyEsc);
  ScriptAnswers({true});
  EXPECT_EQ(RunExisting(1), 1);
  EXPECT_EQ(Stored(1), "P001|X");
}

TEST_F(RecordForm, RightsRefuseSavesAndTheFormStays) {
  Add(t, Partner("P001", "Kovo"));
  OpenListForm();
  // Read only: the fields do not change and F2 is refused; Esc leaves.
  SetLevel(kAccessReadOnly);
  Keys().Type("Z").Key(KeyF(2)).Key(kKeyEsc);
  EXPECT_EQ(RunExisting(1), 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(std::string("Uložení záznamu"_kam)), std::string::npos);
  EXPECT_EQ(Stored(1), "P001|Kovo");
  EXPECT_TRUE(AskedQuestions().empty()) << "nothing was changed";

  // Read and new: a new record is saved, an existing one is refused.
  SetLevel(kAccessReadNew);
  reports.clear();
  Keys().Type("P002").Key(KeyF(2));
  EXPECT_EQ(RunNew(), 0);
  EXPECT_EQ(FindName("P002"), "P002|");
  ReadKeyWord();
  Keys().Key(kKeyEnter).Type("Q").Key(KeyF(2)).Key(kKeyEsc);
  ScriptAnswers({true});
  EXPECT_EQ(RunExisting(1), 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Stored(1), "P001|Kovo");
}

TEST_F(RecordForm, DialogSavesOnAnyExitButEscAndARefusedSaveKeepsTheEdit) {
  Add(t, Partner("P001", "Kovo"));
  // A duplicate code is refused by the record layer: the dialog stays open
  // with the typed name; the code is mended and F2 saves.
  Keys().Type("P001").Key(kKeyEnter).Type("Nova").Key(KeyF(2));
  Keys().Key(kKeyEnd).Key(kKeyBackspace).Type("2").Key(KeyF(10));
  EXPECT_EQ(RunNew(true), 0);
  EXPECT_EQ(FindName("P002"), "P002|Nova");
  EXPECT_FALSE(warnings.empty()) << "the duplicate was reported";
  EXPECT_EQ(t->Form, nullptr) << "the dialog's form is disposed of";
  EXPECT_EQ(t->FormWindow, nullptr);

  // Esc in a dialog does not save.
  Keys().Type("P003").Key(kKeyEsc);
  ScriptAnswers({true});
  EXPECT_EQ(RunNew(true), 1);
  EXPECT_EQ(FindName("P003"), "");
}

TEST_F(RecordForm, ACopyStartsFromTheCurrentRecordAndReturnsAfterSaving) {
  Add(t, Partner("P001", "Kovo"));
  OpenListForm();
  ASSERT_TRUE(ReadRecordAt(t, Img(record), 1));
  LoadVars(Img(record));
  RecordFormState.ClearNewRecord = false;
  bool newCalled = false;
  newRecord = [&] { newCalled = true; };
  Keys().Key(kKeyEnd).Key(kKeyBackspace).Type("2").Key(KeyF(2));
  EXPECT_EQ(RunNew(), 0);
  EXPECT_FALSE(newCalled);
  EXPECT_EQ(FindName("P002"), "P002|Kovo");
  EXPECT_FALSE(KeyPressed()) << "a copy goes back to the list";
}

TEST_F(RecordForm, ATallFormGrowsItsWindowUpwardsAndGivesTheRowsBack) {
  TWindow* list = MakeWindow(1, 2, 80, 17, true, true, true, 0x1F, 0x1E, 0x1E, "");
  OpenListForm();  // rows 18..23: 4 inner rows
  DisplayWindow(list);
  t->BrowseWindow = list;
  std::string extra[5];
  for (int i = 0; i < 5; ++i)
    AddStringField(*RecordFormScreen(t), "X", 3 + i, 2, "", 3 + i, 10, 5, 0, nullptr, extra[i]);  // rows up to 7
  int formTopSeen = 0, listBottomSeen = 0;
  t->PrepareForm = [](void*, uint8_t*) {};
  AfterSaveHook.Set([&](TRecordFile* table) {
    formTopSeen = static_cast<TWindow*>(table->FormWindow)->top;
    listBottomSeen = static_cast<TWindow*>(table->BrowseWindow)->bottom;
    return false;
  });
  Keys().Type("P001").Key(KeyF(2));
  EXPECT_EQ(RunNew(), 0);
  EXPECT_EQ(formTopSeen, 15) << "three more rows";
  EXPECT_EQ(listBottomSeen, 14);
  EXPECT_EQ(static_cast<TWindow*>(t->FormWindow)->top, 18) << "shrunk back";
  EXPECT_EQ(static_cast<TWindow*>(t->BrowseWindow)->bottom, 17);
  TWindow* l = static_cast<TWindow*>(t->BrowseWindow);
  DisposeWindow(l);
  t->BrowseWindow = nullptr;
}

// The lists' forms share one builder: the window kept in the table, shown
// in the colours (or the window's own), the entry screen over its inner
// area with the wrap mode and error reporting asked for.
TEST_F(RecordForm, TheFormBuilderShowsTheWindowAndSetsUpTheEntryScreen) {
  TDialogColors colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(0x10 + i);
  struct Case {
    int wrap;
    bool reportErrors;
    const TFormWindowColors* window;
    uint8_t base, frame, title;
  };
  const TFormWindowColors own{0x4E, 0x4F, 0x4A};
  const Case cases[] = {
      {0, true, nullptr, 0x10, 0x11, 0x12},
      {1, true, &own, 0x4E, 0x4F, 0x4A},
      {kEntryOwnWrap, false, nullptr, 0x10, 0x11, 0x12},
  };
  TEntryScreen fresh;
  InitEntryScreen(fresh);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    TEntryScreen* s = OpenRecordFormScreen(t, 20, 5, 60, 22, " Den ", colours, c.wrap, c.reportErrors, c.window);
    ASSERT_NE(s, nullptr);
    t->Form = s;
    auto* w = static_cast<TWindow*>(t->FormWindow);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->shown);
    EXPECT_EQ((std::array<int, 4>{w->left, w->top, w->right, w->bottom}), (std::array<int, 4>{20, 5, 60, 22}));
    EXPECT_EQ(GetCell(20, 5).attr, c.frame);
    EXPECT_EQ(GetCell(30, 10).attr, c.base);
    EXPECT_EQ(ReadScreenText(38, 5, 5), " Den ");
    EXPECT_EQ(GetCell(38, 5).attr, c.title);
    const TWindowArea in = w->Inner();
    EXPECT_EQ((std::array<int, 4>{s->windowLeft + 1, s->windowTop + 1, s->windowRight + 1, s->windowBottom + 1}),
              (std::array<int, 4>{in.left, in.top, in.right, in.bottom}));
    EXPECT_EQ(s->wrapMode, c.wrap == kEntryOwnWrap ? fresh.wrapMode : uint8_t(c.wrap));
    EXPECT_EQ(bool(s->errorProc), c.reportErrors);
    DisposeRecordForm(t);
    CloseRecordFormWindow(t);
  }
  // A window that cannot be made halts the program and keeps no window.
  EXPECT_THROW(OpenRecordFormScreen(t, 20, 5, 90, 22, " Den ", colours, 0), ProgramHalt);
  EXPECT_EQ(t->FormWindow, nullptr);
}

}  // namespace
}  // namespace orb::ui::testing
