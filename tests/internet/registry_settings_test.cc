// The registry settings for network work (command 495): the one-time backup
// of the service keys, the values written below the services key, the
// protocol SETNET.LST in the form of a registry export, shown in the viewer,
// and the two questions that stop the command or end the program.
#include "internet/screens/registry_settings.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "internet/core/network_registry.h"
#include "platform/key_store.h"
#include "platform/scratch_folder.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "service/service_fixture.h"

namespace orb::internet {
namespace {

using platform::TNTRegistry;

const std::string kSvc = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
const std::string kBak = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnol\\Orbanex\\Lan\\BackUp\\";

class RegistrySettingsTest : public service::test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    platform::SetKeyStoreFolder(store_.Path());
    print::InitReportOutput();
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
  }
  void TearDown() override {
    print::ViewerScreen().Show.Reset();
    print::ResetReportOutput();
    platform::SetKeyStoreFolder("");
    ServiceTest::TearDown();
  }
  // The protocol's lines from its first value or key line on.
  std::vector<std::string> Protocol() const {
    const std::string text = KamenickyToUtf8(Bytes(NetworkRegistryProtocolName()));
    std::vector<std::string> lines;
    size_t at = text.find("\"BackupIsOk\"");
    if (at == std::string::npos) at = text.find("\r\n\r\n") + 2;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  static std::vector<std::string> KeyLines(const std::vector<std::string>& values) {
    std::vector<std::string> l;
    auto key = [&](const std::string& name) {
      l.push_back("");
      l.push_back("^28[" + kSvc + name + "]^29");
    };
    key("VxD\\VREDIR");
    l.push_back("\"DiscardCacheOnOpen\"=hex:01,00,00,00");
    size_t i = 0;
    for (const auto& [name, count] : std::vector<std::pair<std::string, size_t>>{
             {"MRxSmb\\Parameters", 2}, {"LanmanServer\\Parameters", 6}, {"LanmanWorkstation\\Parameters", 4}}) {
      key(name);
      for (size_t n = 0; n < count; ++n) l.push_back(values[i++]);
    }
    return l;
  }
  static int32_t Value(const std::string& key, const std::string& name) {
    TNTRegistry r;
    r.SetRootKey(platform::kHkeyLocalMachine);
    EXPECT_TRUE(r.OpenKey("\\" + key, false)) << key;
    return r.ReadInteger(name);
  }
  orb::testing::TScratchFolder store_;
  std::vector<std::string> viewed;
};

const std::vector<std::string> kValueLines = {
    "\"OplocksDisabled\"=dword:00000001",         "\"InfoCacheLevel\"=dword:0000000a",
    "\"EnableOpLocks\"=dword:00000000",           "\"EnableOplockForceClose\"=dword:00000001",
    "\"CachedOpenLimit\"=dword:00000000",         "\"AutoDisconnect\"=dword:ffffffff",
    "\"SharingViolationRetries\"=dword:00000000", "\"SharingViolationDelay\"=dword:00000000",
    "\"UseOpportunisticLocking\"=dword:00000000", "\"UseLockReadUnlock\"=dword:00000000",
    "\"UseUnlockBehind\"=dword:00000000",         "\"CacheFileTimeout\"=dword:00000001"};

// On a unit whose list folder path passes 57 characters the protocol is
// written to the whole name, the one the viewer opens.
TEST_F(RegistrySettingsTest, ALongListFolderGetsTheWholeProtocolName) {
  shell::Naming().Folders.InsPathLst = dir.string() + "\\" + std::string(60, 'L');
  ScriptAnswers({true, false});
  ShowRegistrySettings();
  const std::string name = shell::GetListFolder() + "SETNET.LST";
  ASSERT_GT(name.size(), 67u);
  ASSERT_EQ(viewed, std::vector<std::string>{name});
  EXPECT_NE(KamenickyToUtf8(Bytes(name)).find("Nastavení registru"), std::string::npos);
}

TEST_F(RegistrySettingsTest, TheFirstRunBacksUpTheKeysThatExistAndEveryRunWritesTheValues) {
  {
    TNTRegistry r;
    r.SetRootKey(platform::kHkeyLocalMachine);
    ASSERT_TRUE(r.OpenKey("\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters", true));
    r.WriteInteger("UseOpportunisticLocking", 1);
  }
  ScriptAnswers({true, false});
  ShowRegistrySettings();
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_EQ(PlainMessageText(AskedQuestions()[0]).find("Registr WINDOWS"), 0u) << PlainMessageText(AskedQuestions()[0]);
  EXPECT_NE(PlainMessageText(AskedQuestions()[1]).find("Chcete Orbanex ukončit restartovat PC?"), std::string::npos)
      << PlainMessageText(AskedQuestions()[1]);
  ASSERT_EQ(viewed, std::vector<std::string>{shell::GetListFolder() + "SETNET.LST"});
  EXPECT_NE(KamenickyToUtf8(Bytes(viewed[0])).find("Nastavení registru"), std::string::npos);

  std::vector<std::string> expected = {"\"BackupIsOk\"=dword:00000001", "^28Záloha upravovaných položek registru:^29"};
  for (const char* key : {"LanmanWorkstation\\Parameters", "MRxSmb\\Parameters", "VxD\\VREDIR"}) {
    expected.push_back("Odkud: " + kSvc + key);
    expected.push_back("  Kam: " + kBak + key);
    expected.push_back("------ ");
  }
  for (const std::string& l : KeyLines(kValueLines)) expected.push_back(l);
  EXPECT_EQ(Protocol(), expected);

  // The backup holds the key as it was; a key that did not exist has none.
  EXPECT_EQ(Value(kBak.substr(19) + "LanmanWorkstation\\Parameters", "UseOpportunisticLocking"), 1);
  {
    TNTRegistry r;
    r.SetRootKey(platform::kHkeyLocalMachine);
    EXPECT_FALSE(r.KeyExists("\\" + kBak.substr(19) + "VxD\\VREDIR"));
    ASSERT_TRUE(r.OpenKey("\\" + kSvc.substr(19) + "VxD\\VREDIR", false));
    platform::TRegDataInfo info;
    ASSERT_TRUE(r.GetDataInfo("DiscardCacheOnOpen", info));
    EXPECT_EQ(info.kind, platform::rdBinary);
    EXPECT_EQ(info.size, 4);
  }
  EXPECT_EQ(Value(kSvc.substr(19) + "LanmanWorkstation\\Parameters", "UseOpportunisticLocking"), 0);
  EXPECT_EQ(Value(kSvc.substr(19) + "LanmanServer\\Parameters", "AutoDisconnect"), -1);
  EXPECT_EQ(Value(kSvc.substr(19) + "MRxSmb\\Parameters", "InfoCacheLevel"), 10);

  // A later run: no backup, the protocol begins with the key lines.
  ScriptAnswers({true, false});
  ShowRegistrySettings();
  EXPECT_EQ(Protocol(), KeyLines(kValueLines));
}

TEST_F(RegistrySettingsTest, NoToTheFirstQuestionChangesNothingAndYesToTheRestartEndsTheProgram) {
  ScriptAnswers({false});
  ShowRegistrySettings();
  EXPECT_TRUE(viewed.empty());
  {
    TNTRegistry r;
    r.SetRootKey(platform::kHkeyLocalMachine);
    EXPECT_FALSE(r.KeyExists("\\" + kBak.substr(19, kBak.size() - 20)));
  }
  ScriptAnswers({true, true});
  try {
    ShowRegistrySettings();
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 0);
  }
  EXPECT_EQ(viewed.size(), 1u);
  EXPECT_EQ(Value(kSvc.substr(19) + "LanmanServer\\Parameters", "EnableOpLocks"), 0);
}

}  // namespace
}  // namespace orb::internet
