// The posting-key dialog " Zaúčtování ": nothing asked without mandatory
// dimensions, the key remembered per caller in its settings file, and a
// cancelled dialog that leaves the key and the file alone.
#include "ledger/screens/result_statement_settings.h"

#include <gmock/gmock.h>

#include "base/tool_run.h"
#include "ledger/result_statement_fixture.h"
#include "platform/file.h"

namespace orb::ledger::test {
namespace {

using ::testing::HasSubstr;

class PostingKeyDialogTest : public TResultStatementTest {
 protected:
  std::string IniPath() const { return dir.path() + "/LONGCALL.INI"; }
  std::string Ini() const { return orb::testing::ReadWholeFile(IniPath()); }
  bool IniExists() const {
    platform::TDosError e{};
    return platform::FileExists(PostingKeyFileName("LONGCALLERNAME"), e);
  }
};

TEST_F(PostingKeyDialogTest, WithoutMandatoryDimensionsNothingIsAsked) {
  TPostingKey key{"7", "", "", "", "", ""};
  EXPECT_TRUE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "7");
  EXPECT_FALSE(IniExists());
}

TEST_F(PostingKeyDialogTest, TheKeyComesFromAndGoesBackToTheCallersFile) {
  shell::InstallationRecord().PovinyStred = 1;
  SavePostingKey("Vyroba", "LONGCALLERNAME", TPostingKey{"12", "", "", "", "", ""});
  ASSERT_TRUE(IniExists());
  EXPECT_THAT(Ini(), HasSubstr("[Vyroba]\r\nStredisko=12\r\n"));

  TPostingKey key;
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "") << "a cancelled dialog leaves the caller's key";

  Keys().Key(platform::KeyF(2));
  EXPECT_TRUE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "   12");
  EXPECT_EQ(key.vykon, "   0");
  EXPECT_EQ(key.oj2, "     0");
  EXPECT_THAT(Ini(), HasSubstr("Stredisko=12\r\n"));
  shell::InstallationRecord().PovinyStred = 0;
}

}  // namespace
}  // namespace orb::ledger::test
