// The system-information report: its file in the list folder with the
// period's list extension and its text below the page header, with the
// fixed facts of a system given to the writer.
#include "service/core/system_report.h"

#include <gtest/gtest.h>

#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "print/screens/viewer_screen.h"
#include "service/screens/service_tools.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class SystemInfoTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    print::InitReportOutput();
    f.systemName = "Linux";
    f.release = "6.1.0-18-amd64";
    f.machine = "x86_64";
    f.totalMemoryKb = 16318524;
    f.freeMemoryKb = 912044;
    f.openFilesLimit = 1024;
    f.openFilesHardLimit = 524288;
    f.addressSpaceLimitKb = 0;
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
  }
  void TearDown() override {
    print::ViewerScreen().Show.Reset();
    print::ResetReportOutput();
    ServiceTest::TearDown();
  }
  platform::TSystemFacts f;
  std::vector<std::string> viewed;
};

// A list folder whose path passes 57 characters: the report is written to
// the whole name the viewer opens.
TEST_F(SystemInfoTest, ALongListFolderTakesTheWholeReportName) {
  shell::Naming().Folders.InsPathLst = dir.string() + "\\" + std::string(60, 'L');
  const std::string name = SystemInfoReportName();
  ASSERT_GT(name.size(), 67u);
  ASSERT_TRUE(WriteSystemInfoReport(f, "pokladna"));
  EXPECT_NE(KamenickyToUtf8(Bytes(name)).find("Počítač : pokladna"), std::string::npos);
}

TEST_F(SystemInfoTest, TheReportGoesToSysInfoOfTheListFolderAndIsShown) {
  ShowSystemInfo();
  const std::string name = SystemInfoReportName();
  EXPECT_EQ(name, shell::GetListFolder() + "SYS_INFO" + shell::GetPeriodListExt());
  ASSERT_EQ(viewed, std::vector<std::string>{name});
  // The command reports this computer.
  const platform::TSystemFacts here = platform::ReadSystemFacts();
  EXPECT_NE(KamenickyToUtf8(Bytes(name)).find("Systém : " + here.systemName + " " + here.release), std::string::npos);
  ASSERT_TRUE(WriteSystemInfoReport(f, "pokladna"));
  const std::string text = KamenickyToUtf8(Bytes(name));
  // Below the page header (which carries the title), the report's lines.
  std::string line80;
  for (int i = 0; i < 80; ++i) line80 += "─";
  const std::string expected = "^28Operační systém^29\r\n" + line80 +
                               "\r\n"
                               "Systém : Linux 6.1.0-18-amd64 (x86_64)\r\n"
                               "Počítač : pokladna\r\n"
                               "Sdílení souborů : zámky oblastí souborů\r\n"
                               "\r\n"
                               "^28Paměť^29\r\n" +
                               line80 +
                               "\r\n"
                               "Celková paměť : 16318524 kB\r\n"
                               "Volná paměť   : 912044 kB\r\n"
                               "\r\n"
                               "^28Limity programu^29\r\n" +
                               line80 +
                               "\r\n"
                               "Otevřené soubory : 1024 / 524288\r\n"
                               "Adresní prostor  : neomezeno\r\n" +
                               line80 + "\r\nKonec protokolu ...\r\n";
  const size_t body = text.find("^28Operační systém");
  ASSERT_NE(body, std::string::npos) << text;
  EXPECT_NE(text.substr(0, body).find("Informace o systému"), std::string::npos) << text;
  EXPECT_EQ(text.substr(body, expected.size()), expected) << text;
}

}  // namespace
}  // namespace orb::service::test
