/*
 * Checks the DBF exchange of the saldokonto against an independent Python reader and writer, so a
 * mistake shared by the program's own export and import cannot hide itself. One test writes
 * entries, exports them and searches a text dump of the file; the other has a script write the
 * DBF, imports it into an empty saldokonto and compares the stored records. Both open the
 * saldokonto before the exchange and read its outcome from DbfExchangeStatus, with the last
 * warning as the failure text.
 */
#include "receivables/core/saldo_dbf.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "receivables/saldo_fixture.h"
#include "common/ini_file.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// The name is appended as it is, so "../../exchange/fixtures/..." reaches the scripts under
// tests/exchange.
std::string Fixture(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  return std::string(src) + "/tests/receivables/fixtures/" + name;
}

// The first argument is the script, which a failure message also names, so the list must not be
// empty. Failures are only EXPECTs: the caller goes on with whatever output came.
std::string RunPython(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), args.begin(), args.end());
  orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << args[0] << " failed:\n" << r.err;
  return r.out;
}

class SaldoDbfTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    // Matches the cp852 that the export test passes to the Python reader.
    exchange::ExchangeCodePage() = common::cpLatin2;
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    ReportHook.Set([](std::string_view) {});
    // Stands in for the dialog by confirming it: an export keeps its settings, an import is
    // switched to update mode.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
      if (!s.isExport) s.importMode = exchange::imUpdate;
      return true;
    });
  }
  // The directory hook captures the fixture, so it is dropped before the fixture goes away.
  void TearDown() override {
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Reset();
    TSaldoTest::TearDown();
  }
  // The exchange calls are given no path; the tests look for the file, or put it, under this name.
  std::string DbfPath() const { return dir.path() + "/" + std::string(kSaldoDbfName); }
};

TEST_F(SaldoDbfTest, ExportReadsInDbfreadWithTheFieldsOfTheForm) {
  // The amounts agree with each other: 100 USD at 25.5 make 2550 in the home currency.
  TSaldoRecord carried = Entry("315000", "2024002", "78", 'O', 0, 2550, 0);
  carried.Prenos = 1;
  carried.DATUM = common::DMYToDate(20, 3, 2024);
  carried.TEXT.Assign("faktura");
  carried.CM_KOD.Assign("USD");
  carried.CM_DAL = 100;
  carried.CM_KURZ = 25.5;
  TSaldoRecord turnover = Entry("311000", "2024001", "77", 'B', 1234.5, 0, 0);
  // The higher account is passed first, so the row numbers below show the order of the export.
  WriteSaldoFile(PeriodSaldo(), {carried, turnover});
  ASSERT_TRUE(OpenSaldo());
  ExportSaldoDbf(SaldoFiles().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());

  const std::string out = RunPython({Fixture("../../exchange/fixtures/dbfread_dump.py"), DbfPath(), "cp852"});
  // The closing "V " belongs to the match, so an extra field after CM_ZDOKL would fail it too.
  EXPECT_NE(out.find("F OBDOBI C 5 0\nF DOKLAD N 6 0\nF SUAU C 6 0\nF FAKT N 10 0\nF VARSYMBOL N 10 0\n"
                     "F ICO C 8 0\nF DATUM D 8 0\nF DATUM_EVID D 8 0\nF MD N 13 2\nF DAL N 13 2\n"
                     "F TYP C 1 0\nF POC_STAV L 1 0\nF TEXT C 50 0\nF CM_KOD C 3 0\nF CM_MADATI N 13 2\n"
                     "F CM_DAL N 13 2\nF CM_KURZ N 13 8\nF CM_ZDOKL L 1 0\nV "),
            std::string::npos)
      << out;
  // Key 1 order: account 311000 first.
  EXPECT_NE(out.find("R 0 OBDOBI 03-24\nR 0 DOKLAD 77\nR 0 SUAU 311000\nR 0 FAKT 2024001\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 MD 1234.5\nR 0 DAL 0.0\nR 0 TYP B\nR 0 POC_STAV F\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 1 SUAU 315000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 1 DATUM 2024-03-20\nR 1 DATUM_EVID 2024-03-20\nR 1 MD 0.0\nR 1 DAL 2550.0\n"
                     "R 1 TYP O\nR 1 POC_STAV T\nR 1 TEXT faktura\nR 1 CM_KOD USD\nR 1 CM_MADATI 0.0\n"
                     "R 1 CM_DAL 100.0\nR 1 CM_KURZ 25.5\nR 1 CM_ZDOKL F\n"),
            std::string::npos)
      << out;
}

TEST_F(SaldoDbfTest, ImportOfAFileWrittenByAnotherProgramNormalisesItsRecords) {
  RunPython({Fixture("saldo_dbf_write.py"), DbfPath()});
  // With no stored entries, both imported records have to arrive as new ones, even in update mode.
  WriteSaldoFile(PeriodSaldo(), {});
  ASSERT_TRUE(OpenSaldo());
  ImportSaldoDbf(SaldoFiles().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  CloseSaldo();
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  // An ASSERT, because the records are indexed below.
  ASSERT_EQ(got.size(), 2u);

  const TSaldoRecord& a = got[0];
  EXPECT_EQ(Account(a), "311000");
  // The invoice number is right-aligned to ten characters: three spaces and seven digits.
  EXPECT_EQ(a.FAKT.str(), "   2024001");
  EXPECT_EQ(a.CM_KOD.str(), "CZK");  // empty currency: home, the rate 25 dropped
  EXPECT_EQ(double(a.CM_KURZ), 0.0);
  EXPECT_EQ(a.TYP, 'Q');   // "x" is no known letter
  EXPECT_EQ(a.Prenos, 0);  // "t" is not "T"
  EXPECT_DOUBLE_EQ(Md(a), 1500.5);
  EXPECT_EQ(a.DATUM.Get(), common::DMYToDate(15, 3, 2024));
  EXPECT_EQ(a.DATUM_EVID.Get(), a.DATUM.Get());  // an empty registration date takes the date
  EXPECT_EQ(a.Correction, 0);
  EXPECT_EQ(a.Corrected, 0);

  // The counterpart of the first record: a foreign currency keeps its rate and amount, and a known
  // type letter stays.
  const TSaldoRecord& b = got[1];
  EXPECT_EQ(Account(b), "315000");
  EXPECT_EQ(b.CM_KOD.str(), "USD");
  EXPECT_DOUBLE_EQ(double(b.CM_KURZ), 25.5);
  EXPECT_DOUBLE_EQ(double(b.CM_DAL), 100.0);
  EXPECT_EQ(b.TYP, 'O');
  EXPECT_EQ(b.Prenos, 1);
  EXPECT_EQ(b.CM_ZDOKL, 1);
  EXPECT_EQ(b.DATUM_EVID.Get(), common::DMYToDate(1, 3, 2024));
  EXPECT_EQ(Text(b), "USD faktura");
}

}  // namespace
}  // namespace orb::receivables
