// The ledger's place in the program: the table set "GL" that the dispatcher
// opens around a command, and the saldokonto services, which until the
// saldokonto is built answer that they did nothing and say so in the log.
#include "ledger/screens/ledger_module.h"

#include <fstream>
#include <sstream>

#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_saldo_services.h"
#include "link_fixture.h"
#include "shell/main/command_files.h"
#include "records/shell/program_log.h"

namespace orb::ledger::test {
namespace {

// Checks the ledger module through state shared by the whole process: the file set registry, the
// general ledger's global handle, the saldokonto services and the program log. Because that state
// outlives a test, the fixture resets it both before and after each one. The first test follows
// the set from registration through opening to closing; the others call the saldokonto functions
// directly and compare return values, texts and log content.
class LedgerModuleTest : public TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    shell::ResetFileSets();
    ResetSaldoServices();
    // The hook captures this fixture, so TearDown must reset it before the object is destroyed.
    shell::ProgramLogNameHook.Set([this] { return dir / "PROGRAM.LOG"; });
  }
  void TearDown() override {
    // A failed ASSERT can leave a test with the ledger still open, so it is closed here and not
    // only in the test body.
    CloseGeneralLedger();
    shell::ResetFileSets();
    shell::ProgramLogNameHook.Reset();
    TLinkTest::TearDown();
  }
  // Gives the raw bytes of the log, or an empty string when no log was written.
  std::string Log() {
    std::ifstream in(dir / "PROGRAM.LOG", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(LedgerModuleTest, TheGlSetOpensTheCurrentPeriodsLedger) {
  EXPECT_FALSE(shell::FileSetRegistered("GL"));
  InitLedgerModule();
  ASSERT_TRUE(shell::FileSetRegistered("GL"));
  // The receivables overview lists the ledger among its sets; GL is no
  // longer the one that makes the command unavailable.
  shell::TFileSetList overview = shell::ParseFileSets("TD 69/70,RI 85/86,BA,AL,TX,CA,ST,GL");
  const shell::TFileSetRef* missing = shell::FirstUnavailableFileSet(overview);
  ASSERT_NE(missing, nullptr);
  EXPECT_NE(missing->tag, "GL");

  shell::TFileSetList list = shell::ParseFileSets("GL");
  SetCurrentMonthType(1);
  ASSERT_TRUE(shell::OpenFileSets(list));
  recfile::TRecordFile* table = shell::FileSetTable("GL");
  ASSERT_NE(table, nullptr);
  // The set hands out the ledger's own handle, not a second opening of the file.
  EXPECT_EQ(table, GeneralLedger().File);
  // For period 03-24 the directory and the file name both end in 0324.
  EXPECT_EQ(table->Name, dir.path() + "\\DATA0324\\KNIH0324");
  EXPECT_EQ(table->IndexCount, 17);
  EXPECT_EQ(table->AccessArea, 681);
  shell::CloseFileSets(list);
  // Closing through the set must also clear the global handle, or later code would hold a closed
  // table.
  EXPECT_EQ(GeneralLedger().File, nullptr);
}

TEST_F(LedgerModuleTest, TheSaldokontoServicesDoNothingAndSaySo) {
  uint8_t header[8] = {}, line[8] = {}, record[8] = {};
  EXPECT_FALSE(MakeMicroSaldoFromDocumentLine(header, line, 1, record));
  const std::string log = Log();
  // The expected text goes through the same two conversions as the log, since the source literal
  // is UTF-8.
  EXPECT_NE(log.find(shell::ScreenTextForFile(Utf8ToKamenicky("Záznam mikrosalda z řádku dokladu"))),
            std::string::npos);
  size_t lines = 0;
  // Each search resumes one byte past the last hit, so the loop counts every notice and a doubled
  // one would fail.
  for (size_t at = log.find(" - neprovedeno"); at != std::string::npos; at = log.find(" - neprovedeno", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u);
}

TEST_F(LedgerModuleTest, TheSourceLettersOfTheSaldokontoHaveTheirNames) {
  const std::pair<char, const char*> names[] = {{'B', "banka"},
                                                {'D', "přijaté FA"},
                                                {'E', "majetek"},
                                                {'G', "generováno programem"},
                                                {'K', "kurzové rozdíly v průběhu roku"},
                                                {'M', "mzdy"},
                                                {'O', "vystavené FA"},
                                                {'P', "pokladna"},
                                                {'Q', "jiný zdroj"},
                                                {'R', "kurzové rozdíly - rozvahový den"},
                                                {'S', "zásoby"},
                                                {'U', "účetní doklady"},
                                                {'X', "počáteční stav"},
                                                {'Z', "zvířata"}};
  for (auto& [letter, name] : names) {
    EXPECT_EQ(SaldoSourceKindText(letter), Utf8ToKamenicky(name)) << letter;
    char c = letter;
    EXPECT_TRUE(PickSaldoSourceKind(c)) << letter;
  }
  // The lower-case 'b' shows that case matters, as 'B' is valid. Failures print the code, 32 for
  // the blank and 0 for the zero byte, as neither is readable as a character.
  for (char other : {'A', 'b', ' ', '\0'}) {
    EXPECT_EQ(SaldoSourceKindText(other), "") << int(other);
    char c = other;
    EXPECT_FALSE(PickSaldoSourceKind(c)) << int(other);
  }
}

}  // namespace
}  // namespace orb::ledger::test
