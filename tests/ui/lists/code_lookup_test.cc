// Code lookup in an entry field over a real code list: codes found in their
// normal form, the list or a new record offered for a missing code, F3 and
// F5 in the field, and the rights of the code list.
#include "ui/lists/code_lookup.h"

#include <gtest/gtest.h>

#include "ui/lists/browse_module_fixture.h"
#include "common/number_text.h"

namespace orb::ui::testing {
using namespace orb::common;
namespace {

class CodeLookupTest : public BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetCodeLookup();
    LastEntryCommand() = 0;
    toRecord = [](std::string_view text, uint8_t* r) {
      std::string c = KamUpCaseText(TrimText(text));
      c.resize(8, ' ');
      std::memcpy(r + 4, c.data(), 8);
    };
    toText = [](std::string& text, const uint8_t* r) {
      text = TrimRight(std::string(reinterpret_cast<const char*>(r) + 4, 8));
    };
    pick = [this](TRecordFile* list, bool) {
      ++picks;
      keptAtPick = list->KeepCurrent;
      if (pickCode.empty()) return true;
      std::string probe = Partner(pickCode, "");
      return !ReadRecordByKey(list, Img(probe), 1) || (std::memcpy(record.data(), probe.data(), probe.size()), false);
    };
    addNew = [this](TRecordFile* list, bool dialog, bool existing) -> uint8_t {
      ++news;
      EXPECT_TRUE(dialog);
      EXPECT_FALSE(existing);
      EXPECT_FALSE(RecordFormState.ClearNewRecord) << "the new record keeps the typed code";
      if (!saveNew) return 1;
      return AddRecordWithKeys(list, Img(record)) ? 0 : 1;
    };
  }
  void TearDown() override {
    ResetCodeLookup();
    BrowseModuleTest::TearDown();
  }
  bool Lookup(std::string_view text, bool changed = true, uint8_t command = 25) {
    field = TEntryField{};
    field.text = std::string(text);
    field.flags = changed ? effValueDiffers : 0;
    LastEntryCommand() = command;
    uint8_t code = 0;
    std::string message;
    const bool ok = LookupCodeValue(t, Img(record), toRecord, toText, pick, addNew, field, code, message);
    EXPECT_EQ(code, 10);
    EXPECT_FALSE(RecordFormState.LookupInProgress);
    return ok;
  }

  TCodeToRecordProc toRecord;
  TRecordToCodeProc toText;
  TCodePickProc pick;
  TCodeNewRecordProc addNew;
  TEntryField field;
  std::string pickCode;
  int picks = 0, news = 0;
  uint8_t keptAtPick = 0;
  bool saveNew = true;
};

TEST_F(CodeLookupTest, CodesAreFoundInTheirNormalFormAndUnchangedOnesAreNotLookedUp) {
  Add(t, Partner("P001", "Alfa"));
  EXPECT_TRUE(Lookup(" p001 "));
  EXPECT_EQ(field.text, "P001");
  EXPECT_EQ(picks, 0);
  // An unchanged code is accepted even when it is gone from the list.
  EXPECT_TRUE(Lookup("X999", false));
  EXPECT_EQ(field.text, "X999");
  EXPECT_TRUE(AskedQuestions().empty());
}

TEST_F(CodeLookupTest, EmptyFieldOrF5OpensTheListAndThePickedCodeIsWritten) {
  Add(t, Partner("P001", "Alfa"));
  Add(t, Partner("P002", "Beta"));
  pickCode = "P002";
  EXPECT_TRUE(Lookup("", false));
  EXPECT_EQ(field.text, "P002");
  EXPECT_EQ(LastEntryCommand(), 25);
  EXPECT_TRUE(Lookup("P001", false, 41));
  EXPECT_EQ(field.text, "P002");
  pickCode.clear();
  EXPECT_FALSE(Lookup(""));
  EXPECT_EQ(LastEntryCommand(), 3) << "nothing picked";
  EXPECT_EQ(picks, 3);
}

TEST_F(CodeLookupTest, MissingCodeOffersTheListOrANewRecord) {
  Add(t, Partner("P001", "Alfa"));
  Add(t, Partner("P005", "Beta"));
  uint8_t answer = 4;
  ListOrNewCodeHook.Set([&](std::string_view text) {
    EXPECT_NE(text.find("nebyl v "), std::string::npos);
    return answer;
  });
  EXPECT_TRUE(Lookup("p003"));
  EXPECT_EQ(news, 1);
  EXPECT_EQ(FindName("P003"), "P003|") << "the new record starts with the typed code";
  EXPECT_TRUE(RecordFormState.ClearNewRecord);

  answer = 2;
  EXPECT_FALSE(Lookup("P004"));
  // The list opens at the code typed.
  answer = 3;
  pickCode = "P005";
  EXPECT_TRUE(Lookup("P004"));
  EXPECT_EQ(keptAtPick, 1);
  EXPECT_EQ(TrimRight(t->CurrentKeyText), "P005");
  EXPECT_EQ(field.text, "P005");

  // F3 in the field enters a new record at once.
  EXPECT_TRUE(Lookup("P007", true, 39));
  EXPECT_EQ(FindName("P007").substr(0, 5), "P007|");
}

// The question of a code not found is Kamenický like every text.
TEST_F(CodeLookupTest, CodeNotFoundQuestionIsInKamenicky) {
  std::string asked;
  QuestionHook.Set([&](std::string_view t) {
    asked = std::string(t);
    return false;
  });
  EXPECT_FALSE(AskCodeNotFound("Odběratel", "12"));
  EXPECT_NE(asked.find(std::string("~\x03"
                                   "Chcete se podívat do seznamu ?\x03"_kam)),
            std::string::npos);
  EXPECT_EQ(asked.find("í"), std::string::npos);  // no UTF-8 left
  QuestionHook.Reset();
}

TEST_F(CodeLookupTest, RightsOfTheCodeList) {
  Add(t, Partner("P001", "Alfa"));
  // Read only: the list can be looked at, nothing added.
  SetLevel(kAccessReadOnly);
  ScriptAnswers({true});
  pickCode = "P001";
  EXPECT_TRUE(Lookup("P009"));
  EXPECT_NE(AskedQuestions().back().find("Hodnota vstupn"), std::string::npos);
  EXPECT_EQ(field.text, "P001");
  EXPECT_FALSE(Lookup("P009", true, 39));
  EXPECT_EQ(news, 0);
  EXPECT_EQ(warnings.size(), 1u);
  // Denied: refused at once.
  SetLevel(kAccessDenied);
  EXPECT_FALSE(Lookup("P001"));
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(picks, 1);
}

TEST_F(CodeLookupTest, EmptyCodeListOffersNewRecords) {
  ScriptAnswers({false});
  EXPECT_FALSE(Lookup("P001"));
  EXPECT_EQ(news, 0);
  ScriptAnswers({true});
  EXPECT_TRUE(Lookup("P001"));
  EXPECT_EQ(FindName("P001"), "P001|");
  EXPECT_FALSE(IsAllNines(""));
  EXPECT_TRUE(IsAllNines("999"));
  EXPECT_FALSE(IsAllNines("909"));
}

// F5 in a code field of a form: the list opens, the user corrects the
// record under the cursor (F4, F2) and picks it. The field is left as by
// Enter (F5 does not reach the form as its own command), and it counts as
// changed although the code stayed, so the form takes the record anew.
TEST_F(CodeLookupTest, APickFromTheListMovesOnAndASaveMeanwhileCountsAsAChange) {
  Add(t, Partner("P001", "Alfa"));
  BuildForm(t);  // the code list's form, as its list keeps it
  pick = [this](TRecordFile* list, bool) {
    ++picks;
    EXPECT_TRUE(ReadRecordAt(list, Img(record), 1));
    list->CurrentRecord = 1;
    LoadVars(Img(record));
    EXPECT_EQ(EditRecordForm(list, false, true, newRecord, formProc, Img(saved), Img(record)), 0);
    EXPECT_TRUE(ReadRecordAt(list, Img(record), 1));  // Enter in the list reads it again
    return false;                                     // and picks it
  };
  TEntryScreen s;
  InitEntryScreen(s);
  std::string partner = "P001", note;
  AddStringField(
      s, "Partner", 1, 1, "", 1, 10, 8, 0,
      [this](TEntryField& f, uint8_t& code, std::string& message) {
        return LookupCodeValue(t, Img(record), toRecord, toText, pick, addNew, f, code, message);
      },
      partner);
  AddStringField(s, "Pozn", 2, 1, "", 2, 10, 10, 0, nullptr, note);
  std::vector<std::pair<int, bool>> left;  // field, counted as changed
  s.postEdit = [&](TEntryScreen& sc) { left.emplace_back(sc.current->number, CurrentFieldChanged(sc)); };
  Keys().Key(KeyF(5));                                                // the partner field: the list
  Keys().Pause(1).Key(kKeyEnter).Type("Kovo").Key(KeyF(2)).Pause(1);  // the record corrected and saved
  Keys().Pause(1).Key(kKeyEsc);                                       // the next field
  EXPECT_EQ(EditEntryScreen(s, 0, false), ecCancel);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(Stored(1), "P001|Kovo");
  EXPECT_EQ(partner, "P001");
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left[0], std::make_pair(0, true));
  EXPECT_EQ(s.currentNumber, 1) << "F5 and the pick left the field as Enter does";
  DisposeEntryScreen(s);
}

TEST_F(CodeLookupTest, ValueReachedThroughAFieldProcedure) {
  Add(t, Partner("P001", "Alfa"));
  Add(t, Partner("P002", "Beta"));
  struct TItem {
    std::string code, original;
  } item{"p002", "P001"};
  TCodeFieldProc fieldProc = [](std::string& text, int op, void* p) {
    auto* it = static_cast<TItem*>(p);
    switch (op) {
      case 0: text = it->code.empty() ? "x" : ""; break;
      case 1: text = it->code == it->original ? "x" : ""; break;
      case 2: text = it->code; break;
      default: text = "Partner"; break;
    }
  };
  TRecordToItemProc toItem = [](void* p, void*, const uint8_t* r) {
    static_cast<TItem*>(p)->code = TrimRight(std::string(reinterpret_cast<const char*>(r) + 4, 8));
  };
  auto alt = [&](uint8_t command) {
    LastEntryCommand() = command;
    return LookupCodeValueAlt(&item, nullptr, t, toRecord, toItem, pick, 1, addNew, fieldProc, Img(record));
  };
  EXPECT_TRUE(alt(25));
  EXPECT_EQ(item.code, "P002") << "written back in its normal form";
  // Unchanged: accepted without a lookup; Esc and leave accept at once.
  item = {"GONE", "GONE"};
  EXPECT_TRUE(alt(25));
  item = {"GONE", "X"};
  EXPECT_TRUE(alt(64));
  EXPECT_TRUE(alt(66));
  // A missing code: the list is offered, the picked code is written. The
  // caption heads the question on a line of its own, before the value.
  ListOrNewCodeHook.Set([](std::string_view text) {
    const std::string head = BoxedLineHook("Partner") + std::string("Údaj : ["_kam);
    EXPECT_EQ(std::string(text.substr(0, head.size())), head);
    return uint8_t(3);
  });
  pickCode = "P001";
  EXPECT_TRUE(alt(25));
  EXPECT_EQ(item.code, "P001");
}

}  // namespace
}  // namespace orb::ui::testing
