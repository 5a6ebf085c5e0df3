/*
 * Runs the variables screens with scripted keys and checks what they show and store. The fixture
 * writes two text variables into the user file and closes the files again. A test queues all its
 * keys, starts the screen, which runs until the script leaves it, and then compares captured rows
 * or the records read back from the file.
 */
#include "print/screens/variables_browse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "print/core/variables_file.h"
#include "print/variables_fixture.h"
#include "print/screens/variables_init.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/users/list_screen_fixture.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"

namespace orb::print {
namespace {

using platform::KeyF;

class VariablesBrowseTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    // Clears the shared file state before the files are opened for seeding.
    ResetVariablesFiles();
    InstallExpressionsAndVariables();
    ASSERT_TRUE(OpenVariablesFiles());
    ASSERT_TRUE(StoreVariable(VariablesFiles().UserVariablesFile, Var("FIRMA", "Název firmy"_kam, "Orbis s.r.o.")));
    ASSERT_TRUE(StoreVariable(VariablesFiles().UserVariablesFile, Var("ADRESA", "Adresa", "Praha 1")));
    // Closed again so that the code under test has to open the files itself.
    CloseVariablesFiles();
  }
  void TearDown() override {
    ResetVariablesFiles();
    TListScreenTest::TearDown();
  }
  static TVariableRecord Var(std::string_view key, std::string_view popis, std::string_view hodnota) {
    return testing::Var(key, vtTEXT, popis, hodnota);
  }
  // Returns "key=value" texts in the order of key 1, from the user file or, on request, the
  // distribution file. It opens and closes the files itself.
  std::vector<std::string> Keys1(bool distribution = false) {
    std::vector<std::string> out;
    // An ASSERT macro cannot be used here because the function returns a value.
    EXPECT_TRUE(OpenVariablesFiles());
    recfile::TRecordFile* f =
        distribution ? VariablesFiles().DistributionVariablesFile : VariablesFiles().UserVariablesFile;
    // Without a cleared position the reading would not be sure to start at the first record.
    recfile::ClearKeyPosition(f, 1);
    TVariableRecord r{};
    int32_t n = 0;
    std::string k;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, k))
      out.push_back(common::TrimText(r.KLIC.view()) + "=" + common::TrimText(r.HODNOTA.view()));
    CloseVariablesFiles();
    return out;
  }
};

TEST_F(VariablesBrowseTest, ListAndFormOfTheUserFile) {
  std::vector<std::string> shot;
  // Takes the picture just before the first key is read, when the list is fully drawn, and then
  // passes on to the normal key reading. Later calls leave the first picture alone.
  ui::BrowserState().BrowseReadKey = [&]() -> uint16_t {
    if (shot.empty())
      for (int r = 1; r <= 25; ++r) shot.push_back(Row(r));
    return platform::ReadKeyWord();
  };
  // Queued beforehand, because the dispatcher returns only after the list has been left.
  Keys().Key(platform::kKeyEsc);
  // Command 430 through the dispatcher's entry.
  ASSERT_TRUE(shell::ModuleEntryRegistered("EditVariablesFile"));
  shell::CommandDispatcher(430);
  ASSERT_FALSE(shot.empty());
  const std::string all = [&] {
    std::string s;
    for (const std::string& l : shot) s += l + "\n";
    return s;
  }();
  // The rows are stored from index 0, so index 2 is screen row 3.
  EXPECT_NE(shot[2].find(" Opravy proměnných "), std::string::npos) << all;
  EXPECT_NE(all.find(" KLÍČ                 POPIS"), std::string::npos) << all;
  EXPECT_NE(all.find(" ADRESA               Adresa"), std::string::npos) << all;
  EXPECT_NE(all.find(" FIRMA                Název firmy"), std::string::npos) << all;
  // ADRESA was stored second but comes first by key, so the form shows its values.
  EXPECT_NE(all.find(" Klíč    : ADRESA"), std::string::npos) << all;
  EXPECT_NE(all.find(" Typ : Text"), std::string::npos) << all;
  EXPECT_NE(all.find(" Hodnota : Praha 1"), std::string::npos) << all;
  EXPECT_FALSE(VariablesFilesOpen());  // closed after the command
}

TEST_F(VariablesBrowseTest, NewVariableTypedIntoTheForm) {
  L(KeyF(3));
  Keys().Type("TELEFON").Key(platform::kKeyEnter);  // key
  Keys().Key(platform::kKeyEnter);                  // type
  Keys().Key(platform::kKeyEnter);                  // width
  Keys().Key(platform::kKeyEnter);                  // description
  Keys().Type("123 456 789").Key(KeyF(2));
  Keys().Pause(1).Key(platform::kKeyEsc);
  L(platform::kKeyEsc);
  // Here 1 goes with the user file that Keys1 reads by default; the next test passes 0 and reads
  // the distribution file.
  EditVariablesFile(1, true);
  // The new record lands last because the list is in key order, not because it was added last.
  EXPECT_EQ(Keys1(), (std::vector<std::string>{"ADRESA=Praha 1", "FIRMA=Orbis s.r.o.", "TELEFON=123 456 789"}));
}

// In the foreign-language mode only the expert (level 3) may key a new
// text definition; for the others the key field is protected and what is
// typed goes into the description.
TEST_F(VariablesBrowseTest, ForeignTextKeyIsTypedOnlyAtTheHighestUserLevel) {
  shell::Naming().ForeignLanguageMode = true;
  shell::Naming().ForeignLanguageCode = 1;
  ASSERT_TRUE(OpenVariablesFiles());
  ASSERT_TRUE(StoreVariable(VariablesFiles().DistributionVariablesFile, Var("ROZVAHA", "Rozvaha", "Bilanz")));
  CloseVariablesFiles();
  // Level 1 must come first: it stores nothing, whereas the TELEFON record left by level 3 would
  // spoil the count of a later pass.
  for (uint8_t level : {1, 3}) {
    shell::InstallationRecord().UserLevel = level;
    // Without the key the record is refused; Esc then asks to leave the form
    // without saving.
    if (level == 1) ScriptAnswers({true});
    L(KeyF(3));
    Keys().Type("TELEFON").Key(KeyF(2));
    Keys().Pause(1).Key(platform::kKeyEsc);
    L(platform::kKeyEsc);
    EditVariablesFile(0, true);
    int keyed = 0;
    // The prefix includes the equals sign, so only the exact key counts, whatever its value.
    for (const std::string& k : Keys1(true))
      if (k.rfind("TELEFON=", 0) == 0) ++keyed;
    EXPECT_EQ(keyed, level == 3 ? 1 : 0) << int(level);
    // Proves that the question about leaving was really asked at level 1 and used up its scripted
    // answer.
    EXPECT_EQ(PendingAnswers(), 0u) << int(level);
  }
  // These settings are global, so they are put back for the tests that follow.
  shell::Naming().ForeignLanguageMode = false;
  shell::Naming().ForeignLanguageCode = 0;
  shell::InstallationRecord().UserLevel = 0;
}

}  // namespace
}  // namespace orb::print
