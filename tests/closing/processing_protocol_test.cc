// The monthly processing's protocol line that other modules' steps write
// (the saldokonto's company-ID fill): into the open protocol while the run
// writes it, to the program log when no protocol is open.
#include "closing/closing_module.h"

#include "transfer_fixture.h"

namespace orb::closing::test {
namespace {

class ProcessingProtocolTest : public TTransferTest {};

TEST_F(ProcessingProtocolTest, ALineGoesToTheOpenProtocolElseToTheProgramLog) {
  std::vector<std::string> logged;
  THookScope<void(std::string_view)> log(ProgramLogHook, [&](std::string_view t) { logged.emplace_back(t); });
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = dir.path() + "/PROTOKOL.TXT";
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  WriteProcessingProtocolLine("IČ 12345678 doplněno do 3 záznamů"_kam);
  const std::vector<std::string> p = Protocol();
  EXPECT_NE(std::find(p.begin(), p.end(), "IČ 12345678 doplněno do 3 záznamů"), p.end());
  EXPECT_TRUE(logged.empty());
  WriteProcessingProtocolLine("bez protokolu");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "bez protokolu");
}

}  // namespace
}  // namespace orb::closing::test
