// HL_KNIHA.DBF: the plain and the extended structure as python3-dbfread
// reads them, and the import that normalises what it reads (CO follows
// PS + MO, parts outside the level reset).
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/reports/ledger_dbf_exchange.h"

#include <cstdlib>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/synthetic_accounts.h"
#include "recfile/marks.h"
#include "records/shell/paths.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "records/shell/global_settings.h"
#include "ledger/ledger_reports_fixture.h"
#include "recfile/open_close.h"

namespace orb::ledger::test {
namespace {

// Runs a separate Python reader over the exported file, so the exporter is not checked by its own
// reading code. The dump has a line "F name ..." for a field and "R n name value" for a value of
// record n, counted from 0. Failures are non-fatal and the output is returned anyway, so the
// searches in the caller then fail too. The default cp852 matches the Latin 2 exchange code page
// chosen in SetUp; exports for the report tools need cp1250 passed in.
std::string DbfRead(const std::string& path, const std::string& encoding = "cp852") {
  const char* src = orb::test_folders::SourceDir();
  const std::string script = std::string(src) + "/tests/exchange/fixtures/dbfread_dump.py";
  orb::testing::TToolResult r = orb::testing::RunTool({"/usr/bin/python3", script, path, encoding}, "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

class LedgerDbfTest : public TLedgerReportsTest {
 protected:
  // The base set-up runs first, then the exchange settings and hooks are replaced, so that exports
  // and imports run without a user.
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    exchange::ExchangeCodePage() = common::cpLatin2;
    ReportHook.Set([](std::string_view) {});
    // The dialog confirms; on an export it chooses the structure.
    exchange::DbfExchangeDialogHook.Set([this](exchange::TDbfExchangeSettings& s) {
      // The hook captures the fixture and reads the flag when the dialog is asked for, so a test
      // can switch the structure between two exports. An import is set to update mode instead and
      // leaves the structure setting alone.
      if (!s.isExport) s.importMode = exchange::imUpdate;
      else exchange::DbfSettings().DbfExtendedStructure = extended;
      return true;
    });
  }
  bool extended = false;
  std::string DbfPath() const { return dir.path() + "/HL_KNIHA.DBF"; }
  // Joins the field names of a dump in file order, each followed by a comma, so one comparison
  // checks the names, their order and that none is missing or added.
  static std::string Fields(const std::string& dump) {
    std::string out;
    size_t at = 0;
    // A match counts only at the start of a line, and the first one elsewhere ends the loop. This
    // keeps an "F " inside a value from being taken for a field.
    while ((at = dump.find("F ", at)) != std::string::npos && (at == 0 || dump[at - 1] == '\n')) {
      const size_t end = dump.find('\n', at);
      // The name starts two characters after the match and runs to the next blank, so a line
      // beginning "F PS_UCET " adds "PS_UCET,".
      out += dump.substr(at + 2, dump.find(' ', at + 2) - at - 2) + ",";
      at = end;
    }
    return out;
  }
};

// The batch export of a book type writes the ledger records of that level
// only; without one, the company's (level 1).
TEST_F(LedgerDbfTest, TheBatchExportOfABookTypeHoldsThatLevelsRecords) {
  AddLedger("501000", 0, 0, 500, 0);
  TLedgerRecord r{};
  r.PS_UCET = "501000";
  r.TYPMATSOUB = 2;
  r.XZAVSTRED = "12";
  r.MO_MADATI = 70.0;
  // Has to come before the record is added: the level 2 key contains the cost centre, which must
  // be stored right-aligned as "   12", and CO is computed here as well.
  NormalizeLedgerKey(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  CloseGeneralLedger();
  ExportGeneralLedgerDbf(2);
  std::string dump = DbfRead(DbfPath());
  EXPECT_NE(dump.find("R 0 MO_MADATI 70.0\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("R 0 TYPMATSOUB 2\n"), std::string::npos) << dump;
  // Records are numbered from 0, so the absence of "R 1 " proves that exactly one was exported and
  // the level 1 record of 500 stayed out.
  EXPECT_EQ(dump.find("R 1 "), std::string::npos) << dump;
  // Writes to the same file name, so the dump below also shows that the level 2 record of the
  // first export is gone.
  ExportGeneralLedgerDbf();
  dump = DbfRead(DbfPath());
  EXPECT_NE(dump.find("R 0 MO_MADATI 500.0\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("R 1 "), std::string::npos) << dump;
}

TEST_F(LedgerDbfTest, PlainAndExtendedStructuresReadBackInDbfread) {
  // The last two amounts are the opening state: PS_MADATI 100 with turnovers 500 and 20, which
  // gives CO_MADATI 100 + 500 = 600 in the dump.
  AddLedger("501000", 0, 0, 500, 20, 100, 0);
  const std::string plain =
      "OBDOBI,PS_UCET,PS_MADATI,PS_DAL,MO_MADATI,MO_DAL,CO_MADATI,CO_DAL,PSR_MADATI,PSR_DAL,XZAVSTRED,XVYKON,"
      "XSTROJ,XZAKAZ,XPOZEM,XOJ2,TYPMATSOUB,PS_MNOZS,MO_MNOZS,PS_KUSY,MO_KUSY,TECHNOL,";
  ExportLedgerDbf(GeneralLedger().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  std::string dump = DbfRead(DbfPath());
  EXPECT_EQ(Fields(dump), plain);
  EXPECT_NE(dump.find("R 0 OBDOBI 03-24\nR 0 PS_UCET 501000\nR 0 PS_MADATI 100.0\nR 0 PS_DAL 0.0\n"
                      "R 0 MO_MADATI 500.0\nR 0 MO_DAL 20.0\nR 0 CO_MADATI 600.0\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("R 0 TYPMATSOUB 1\n"), std::string::npos) << dump;

  // Takes effect through the dialog hook at the next export; the ledger record itself is
  // unchanged.
  extended = true;
  ExportLedgerDbf(GeneralLedger().File);
  dump = DbfRead(DbfPath());
  EXPECT_EQ(Fields(dump),
            "OBDOBI,UCET_X,UCET_XX,UCET_XXX,UCET_XXXX,ZU_MADATI,ZU_DAL,ZUSTATEK,PS_UCET,PS_UCETXT,PS_MADATI,PS_DAL,"
            "MO_MADATI,MO_DAL,CO_MADATI,CO_DAL,PSR_MADATI,PSR_DAL,XZAVSTRED,XVYKON,XSTROJ,XZAKAZ,XPOZEM,XOJ2,"
            "TYPMATSOUB,PS_MNOZS,MO_MNOZS,PS_KUSY,MO_KUSY,TECHNOL,");
  // dbfread strips the blanks of a text, so the raw bytes show them.
  const orb::testing::TToolResult raw =
      orb::testing::RunTool({"/usr/bin/python3", "-c",
                             "import sys\nfrom dbfread import DBF\nr = next(iter(DBF(sys.argv[1], raw=True)))\n"
                             "print(repr(r['UCET_X']) + repr(r['UCET_XXX']) + repr(r['ZU_MADATI']))",
                             DbfPath()},
                            "");
  // The account prefixes are padded with blanks to six characters. The balance is 100 + 500 - 20 =
  // 580.00, on the debit side because 501000 is a cost account, and is right-aligned in its field.
  EXPECT_EQ(raw.out, "b'5     'b'501   'b'       580.00'\n") << raw.err;
}

TEST_F(LedgerDbfTest, ImportRecomputesTurnoversAndResetsPartsOutsideTheLevel) {
  ASSERT_TRUE(OpenGeneralLedger());
  {
    // The file is built by hand in its own block, so it is finished and the writer destroyed
    // before the import opens it.
    exchange::TDbfFile dbf(shell::GetWorkingFolder() + "HL_KNIHA.DBF");
    DefineLedgerDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    TLedgerRecord a{}, b{};
    a.PS_UCET = "211000";
    a.TYPMATSOUB = 1;
    a.PS_MADATI = 10;
    a.MO_MADATI = 5;
    // Deliberately inconsistent with PS + MO. The record is written without normalising, so 999
    // reaches the file and the import has to replace it with 10 + 5 = 15.
    a.CO_MADATI = 999;
    WriteLedgerDbfRecord(dbf, a);
    dbf.DbfAppendRecord();
    b.PS_UCET = "501000";
    b.TYPMATSOUB = 2;
    b.XZAVSTRED = "120";
    // Level 2 keeps the cost centre but not this part, so the import must turn "12" into the zero
    // text "   0", while the cost centre "120" becomes "  120".
    b.XVYKON = "12";
    b.MO_MADATI = 3;
    WriteLedgerDbfRecord(dbf, b);
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  ImportLedgerDbf(GeneralLedger().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  ASSERT_TRUE(FindLedgerAccount("211000"));
  EXPECT_DOUBLE_EQ(GeneralLedger().Record.CO_MADATI.ToDouble(), 15);
  TLedgerRecord key{};
  key.PS_UCET = "501000";
  key.TYPMATSOUB = 2;
  key.XZAVSTRED = "120";
  // The search record needs the same alignment as the stored one; with "120" left unpadded the
  // level 2 key would not match.
  NormalizeLedgerKey(key);
  SetCurrentMonthType(2);
  ASSERT_TRUE(recfile::ReadRecordByKey(GeneralLedger().File, LedgerBytes(key), 2));
  EXPECT_EQ(key.XVYKON.str(), "   0");
  EXPECT_EQ(key.XZAVSTRED.str(), "  120");
}

TEST_F(LedgerDbfTest, TheReportToolsExportNamesMissingAccountsOnlyInTheFile) {
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord known{};
  known.SuAu = "501000";
  known.Name = "Spotřeba materiálu"_kam;
  codelists::NormalizeAccountRecord(known);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&known)));
  // Limits the report to accounts beginning with 5, which is why 602000 must not appear in either
  // exported file.
  shell::InstallationRecord().UctyHlavniKniha = "5";
  AddLedger("501000", 0, 0, 500, 0);
  AddLedger("518000", 0, 0, 3000, 0);
  AddLedger("602000", 0, 0, 0, 6000);  // outside the report's accounts
  CloseGeneralLedger();
  shell::GlobalSettings().KodRB_Data = common::cpWindows;  // the code page of the report tools
  ASSERT_TRUE(ExportLedgerForReports());
  const std::string dump =
      DbfRead(platform::NativeFileName(shell::GetStatementDataFolder() + std::string(kLedgerDbfName)), "cp1250");
  // The Czech letters come back intact only if the text was really written in cp1250, the encoding
  // given to the reader.
  EXPECT_NE(dump.find("R 0 PS_UCET 501000\nR 0 PS_UCETXT Spotřeba materiálu\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("R 1 PS_UCET 518000\nR 1 PS_UCETXT ??? text ???\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("602000"), std::string::npos) << dump;
  // The exported chart names the missing account so; the stored chart is
  // not changed.
  const std::string chart = DbfRead(platform::NativeFileName(shell::GetStatementDataFolder()) + "/" +
                                        shell::FileNamePart(codelists::Chart().File->Name) + ".DBF",
                                    "cp1250");
  EXPECT_NE(chart.find("R 0 CISUCET 501000\n"), std::string::npos) << chart;
  EXPECT_NE(chart.find("R 1 CISUCET 518000\nR 1 NAZUCET ??? text ???\n"), std::string::npos) << chart;
  EXPECT_EQ(recfile::UsedRecordCount(codelists::Chart().File), 1) << "the stored chart is not changed";
  // PS_UCETXT belongs to the extended structure alone, so this export uses it although the
  // fixture's flag is false. Both switches must be off afterwards, or a later plain export would
  // get the extra columns.
  EXPECT_FALSE(exchange::DbfSettings().DbfExtendedStructure || LedgerDbfExtended());
  codelists::CloseChartOfAccounts();
}

// Beside HL_KNIHA.DBF go the accounts and the synthetic accounts the exported
// ledger records use, and only those; the program's marks are left empty.
TEST_F(LedgerDbfTest, TheReportToolsExportSendsOnlyTheAccountsTheLedgerUses) {
  codelists::OpenChartOfAccounts();
  // Two accounts are expected in the export: 311000 has no ledger record, and 602000 has one that
  // the account filter leaves out.
  for (const char* account : {"501000", "518000", "602000", "311000"}) {
    codelists::TAccountRecord r{};
    r.SuAu = account;
    r.Name = std::string("Ucet ") + account;
    codelists::NormalizeAccountRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&r)));
  }
  codelists::OpenSyntheticAccounts();
  // Codes are blank-padded to six characters. The shorter codes 5 and 50 are prefixes of used
  // accounts, yet only the three-digit 501 and 518 may be sent.
  for (const char* code : {"5     ", "50    ", "501   ", "518   ", "602   "}) {
    codelists::TSyntheticAccountRecord r{};
    r.Code = code;
    r.Name = std::string("Syntetika ") + code;
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::SyntheticList().File, reinterpret_cast<uint8_t*>(&r)));
  }
  shell::InstallationRecord().UctyHlavniKniha = "5";
  AddLedger("501000", 0, 0, 500, 0);
  AddLedger("518000", 0, 0, 3000, 0);
  AddLedger("602000", 0, 0, 0, 6000);  // outside the report's accounts
  CloseGeneralLedger();
  shell::GlobalSettings().KodRB_Data = common::cpWindows;
  ASSERT_TRUE(ExportLedgerForReports());
  const std::string folder = platform::NativeFileName(shell::GetStatementDataFolder());
  // Takes the DBF name from the record file's own name, so both lists stay open until the last
  // dump has been read.
  auto dumpOf = [&](recfile::TRecordFile* file) {
    return DbfRead(folder + "/" + shell::FileNamePart(file->Name) + ".DBF", "cp1250");
  };
  const std::string chart = dumpOf(codelists::Chart().File);
  EXPECT_NE(chart.find("R 0 CISUCET 501000\nR 0 NAZUCET Ucet 501000\n"), std::string::npos) << chart;
  EXPECT_NE(chart.find("R 1 CISUCET 518000\n"), std::string::npos) << chart;
  EXPECT_EQ(chart.find("R 2 "), std::string::npos) << chart;
  const std::string synthetic = dumpOf(codelists::SyntheticList().File);
  EXPECT_NE(synthetic.find("R 0 CISUCET 501\nR 0 NAZUCET Syntetika 501\n"), std::string::npos) << synthetic;
  EXPECT_NE(synthetic.find("R 1 CISUCET 518\n"), std::string::npos) << synthetic;
  EXPECT_EQ(synthetic.find("R 2 "), std::string::npos) << synthetic;
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);
  codelists::CloseSyntheticAccounts();
  codelists::CloseChartOfAccounts();
}

}  // namespace
}  // namespace orb::ledger::test
