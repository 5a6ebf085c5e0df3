// The key store: keys opened relative to the open key or from the root,
// trees deleted and moved, values of each kind, the refusals of the
// registry's interface, and two processes writing at once.
#include "platform/key_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/scratch_folder.h"

namespace orb::platform {
namespace {

class KeyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetKeyStoreFolder(folder_.Path() + "/store"); }
  void TearDown() override { SetKeyStoreFolder(""); }
  orb::testing::TScratchFolder folder_;
};

TEST_F(KeyStoreTest, KeysOpenRelativeToTheOpenKeyOrFromTheRoot) {
  TNTRegistry r;
  EXPECT_FALSE(r.OpenKey("Console", false));  // nothing there yet
  ASSERT_TRUE(r.OpenKey("Console", true));
  EXPECT_EQ(r.CurrentPath(), "Console");
  ASSERT_TRUE(r.OpenKey("C:_ORB_ORB_32.EXE", true));
  EXPECT_EQ(r.CurrentPath(), "Console\\C:_ORB_ORB_32.EXE");
  ASSERT_TRUE(r.OpenKey("\\Software\\Orbanex", true));
  EXPECT_EQ(r.CurrentPath(), "Software\\Orbanex");
  // The create flag with an empty path only opens the base key again.
  ASSERT_TRUE(r.OpenKey("", true));
  EXPECT_EQ(r.CurrentPath(), "Software\\Orbanex");
  r.CloseKey();
  EXPECT_TRUE(r.KeyExists("console\\c:_orb_orb_32.exe"));  // any case
  EXPECT_TRUE(r.KeyExists("Software"));                    // the keys above a created one are made too
  // Another root has keys of its own.
  r.SetRootKey(kHkeyLocalMachine);
  EXPECT_FALSE(r.KeyExists("Console"));
}

TEST_F(KeyStoreTest, ValuesKeepTheirKindsAndRefuseTheWrongOne) {
  TNTRegistry r;
  ASSERT_TRUE(r.OpenKey("Console\\T", true));
  r.WriteInteger("!_Orb_PocetSpusteni", 2);
  r.WriteInteger("AutoDisconnect", -1);
  r.WriteString("FaceName", "Lucida \"Console\"");
  const uint8_t bytes[] = {1, 0, 0, 0};
  r.WriteBinaryData("DiscardCacheOnOpen", bytes, sizeof bytes);

  TNTRegistry again;  // a fresh object reads what the file holds
  ASSERT_TRUE(again.OpenKey("Console\\T", false));
  EXPECT_EQ(again.ReadInteger("!_orb_pocetspusteni"), 2);
  EXPECT_EQ(again.ReadInteger("AutoDisconnect"), -1);
  EXPECT_EQ(again.ReadString("FaceName"), "Lucida \"Console\"");
  EXPECT_EQ(again.GetDataSize("FaceName"), 17);  // with its terminating null
  EXPECT_EQ(again.GetDataSize("DiscardCacheOnOpen"), 4);
  EXPECT_EQ(again.GetDataSize("Missing"), -1);
  TRegDataInfo info;
  ASSERT_TRUE(again.GetDataInfo("DiscardCacheOnOpen", info));
  EXPECT_EQ(info.kind, rdBinary);
  EXPECT_FALSE(again.GetDataInfo("Missing", info));

  struct {
    const char* name;
    const char* raised;
  } refusals[] = {{"FaceName", "SInvalidRegType"}, {"Missing", "SRegGetDataFailed"}};
  for (const auto& c : refusals) {
    try {
      again.ReadInteger(c.name);
      ADD_FAILURE() << c.name << " read as an integer";
    } catch (const ERegistryException& e) {
      EXPECT_STREQ(e.what(), c.raised) << c.name;
    }
  }
  // A key another object deleted takes no more values.
  TNTRegistry other;
  ASSERT_TRUE(other.DeleteKey("Console\\T"));
  EXPECT_THROW(again.WriteInteger("x", 1), ERegistryException);

  std::ifstream in(KeyStoreFolder() + "/current_user.reg");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[Console]"), std::string::npos) << text.str();
}

TEST_F(KeyStoreTest, DeleteAndMoveTakeWholeTrees) {
  TNTRegistry r;
  for (const char* k : {"A\\B1\\C", "A\\B2\\C\\D", "A\\B3\\C"}) ASSERT_TRUE(r.CreateKey(k));
  ASSERT_TRUE(r.OpenKey("A\\B2\\C\\D", false));
  r.WriteInteger("v", 7);
  r.CloseKey();
  ASSERT_TRUE(r.OpenKey("A", false));
  TRegKeyInfo info;
  ASSERT_TRUE(r.GetKeyInfo(info));
  EXPECT_EQ(info.numSubKeys, 3u);
  r.CloseKey();

  // Moving onto an existing key changes nothing.
  r.CreateKey("Taken");
  r.MoveKey("A", "Taken", true);
  EXPECT_TRUE(r.KeyExists("A\\B2\\C\\D"));
  EXPECT_FALSE(r.KeyExists("Taken\\B2"));
  // A move copies values and subkeys and, asked to, deletes the old tree.
  r.MoveKey("A", "Copy", false);
  EXPECT_TRUE(r.KeyExists("A\\B1\\C"));
  ASSERT_TRUE(r.OpenKey("Copy\\B2\\C\\D", false));
  EXPECT_EQ(r.ReadInteger("v"), 7);
  r.CloseKey();
  r.MoveKey("Copy", "Moved", true);
  EXPECT_FALSE(r.KeyExists("Copy"));
  EXPECT_TRUE(r.KeyExists("Moved\\B3\\C"));

  EXPECT_TRUE(r.DeleteKey("A"));
  for (const char* k : {"A", "A\\B1", "A\\B2\\C\\D", "A\\B3\\C"}) EXPECT_FALSE(r.KeyExists(k)) << k;
  EXPECT_FALSE(r.DeleteKey("A"));
  EXPECT_TRUE(r.KeyExists("Taken"));
}

TEST_F(KeyStoreTest, TwoProcessesWritingAtOnceKeepBothValues) {
  constexpr int kValues = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TNTRegistry r;
      if (!r.OpenKey("Stations", true)) _exit(2);
      try {
        for (int i = 0; i < kValues; ++i) r.WriteInteger("s" + std::to_string(p) + "_" + std::to_string(i), i);
      } catch (const ERegistryException&) {
        _exit(3);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t c : children) {
    int status = 0;
    ASSERT_EQ(waitpid(c, &status, 0), c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TNTRegistry r;
  ASSERT_TRUE(r.OpenKey("Stations", false));
  EXPECT_EQ(r.ValueNames().size(), size_t(2 * kValues));
  EXPECT_EQ(r.ReadInteger("s1_149"), 149);
}

}  // namespace
}  // namespace orb::platform
