// The tax-records account cards and card totals over a small year (written
// by hand from the card rules), PEN.LST, the account-set sums, the settings
// file F_J_UCTO.INI and the spreadsheet script: golden for ordinary values,
// well-formed for any description (checked with node --check), written only
// inside the program folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ledger/tax_records_fixture.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/ini_file.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string S(size_t n, char c = ' ') { return std::string(n, c); }
// Arguments follow the headings: income included and not included, then expenses included and not
// included. Four columns of 16 after a label of 68 make the line width of 132.
std::string Cols(std::string_view pz, std::string_view pn, std::string_view vz, std::string_view vn) {
  return H16(pz) + H16(pn) + H16(vz) + H16(vn);
}

// Runs the cards or the card totals over the year entered by FixtureYear and reads the printed
// list back as lines. FixtureYear comes first in each such test, then Run or RunTotals, then Lines
// with the number of the list, 2 for the cards and 3 for the totals.
class TaxCardsTest : public TTaxRecordsTest {
 protected:
  // The card totals with the account lines, the sums per first character
  // and the account-set sums (5 and 6 selected, 395 not).
  void RunTotals() {
    shell::InstallationRecord().JU_Sum1 = 1;
    TaxSessionSettings().sumAccounts = true;
    TaxSessionSettings().sumSets = true;
    // Files of an earlier run are closed before the work block is freed and allocated anew. The
    // reference to the block is taken only after that, since one taken earlier would point to
    // freed memory.
    CloseWrittenFiles();
    FreeTaxJournalWork();
    AllocTaxJournalWork();
    TTaxJournalWork& w = TaxWork();
    w.mode = tmCardTotals;
    // Descriptions are stored in Kamenicky, the encoding of the work block, and converted back to
    // UTF-8 for comparison. The zero is the row's starting value, which the run fills in.
    w.sums[0] = {true, "5", Utf8ToKamenicky("Náklady"), 0, "A1", "B1", "C1"};
    w.sums[1] = {true, "6", Utf8ToKamenicky("Výnosy"), 0, "A2", "B2", "C2"};
    w.sums[2] = {false, "395", Utf8ToKamenicky("Převody"), 0, "A3", "B3", "C3"};
    // PEN.LST has to be open before the cards run, because the run writes its rows, and closed
    // afterwards so that the test reads the complete file.
    w.penList.Create(shell::GetListFolder() + "PEN.LST");
    ASSERT_TRUE(OpenTaxJournalFiles());
    RunTaxCards();
    CloseTaxJournalFiles();
    w.penList.Close();
  }
  std::vector<std::string> Lines(int mode) { return ListLines(shell::GetTaxRecordsExportName(mode)); }
  const std::string heading1 = S(68) + "          Příjmy          Příjmy          Výdaje          Výdaje";
  const std::string heading2tail = "      zahrnované    nezahrnované      zahrnované    nezahrnované";
};

// "[account] name " filled up to 68 with the character.
std::string AccountLine(std::string_view open, std::string_view account, std::string_view close, std::string_view name,
                        char fill) {
  const std::string text =
      std::string(open) + std::string(account) + std::string(close) + " " + std::string(name) + " ";
  // Kamenicky uses one byte per character, so its size is the printed width; the UTF-8 size would
  // count "ž" twice and make the fill too short. The text must not exceed 68 characters, as the
  // subtraction is unsigned.
  const size_t length = Utf8ToKamenicky(text).size();
  return text + S(68 - length, fill);
}
// The same line of a transit account: its last 15 characters give way to
// the transit difference.
std::string TransitLine(std::string_view open, std::string_view account, std::string_view close, std::string_view name,
                        char fill, std::string_view difference) {
  // Cut in Kamenicky, where 53 bytes are 53 characters and no letter can be split. 53 plus the 15
  // of the difference restores the label width of 68.
  const std::string full = Utf8ToKamenicky(AccountLine(open, account, close, name, fill));
  return KamenickyToUtf8(full.substr(0, 53)) + A15(difference);
}

TEST_F(TaxCardsTest, TheAccountCardsOfAYear) {
  FixtureYear(false);
  Run(tmCards);
  // One posting line. With a six-character account and document and an eight-character date, the
  // parts before the columns add up to 68, so the amounts fall under the headings.
  auto card = [](std::string_view account, std::string_view doc, std::string_view ref, std::string_view date,
                 std::string_view payment, std::string_view text, const std::string& columns) {
    return " " + std::string(account) + " " + std::string(doc) + "  " + PadU(ref, 10) + " " + std::string(date) + "  " +
           PadU(payment, 20) + " " + PadU(text, 10) + columns;
  };
  const std::string zero = Cols("0,00", "0,00", "0,00", "0,00");
  // Cards follow the account, not the document: document 2 on 501000 stands before document 1 on
  // 518000. The transit postings -500 and 500 cancel out to a difference of 0,00 and leave the
  // four columns at zero. Expenses total 200 + 300 = 500.
  const std::vector<std::string> expected = {
      heading1,
      PadU(" Účet   Doklad     Faktura    Datum  Text platby", 68) + heading2tail,
      "",
      card("395000", "     3", "", "05.02.24", "Převod do pokladny", "   -500.00", zero),
      card("395000", "     4", "", "05.02.24", "Příjem z banky", "    500.00", zero),
      TransitLine("[", "395000", "]", "Vnitřní zúčtování", '-', "0,00") + zero,
      "",
      card("501000", "     2", "", "10.01.24", "Nákup materiálu", "", Cols("0,00", "0,00", "200,00", "0,00")),
      AccountLine("[", "501000", "]", "Spotřeba materiálu", '-') + Cols("0,00", "0,00", "200,00", "0,00"),
      "",
      card("518000", "     1", "", "10.01.24", "Poplatky", "", Cols("0,00", "0,00", "300,00", "0,00")),
      AccountLine("[", "518000", "]", "Ostatní služby", '-') + Cols("0,00", "0,00", "300,00", "0,00"),
      "",
      card("602000", "     1", "      2401", "10.01.24", "Úhrada FA 2401", "Služby",
           Cols("1.000,00", "0,00", "0,00", "0,00")),
      AccountLine("[", "602000", "]", "Tržby z prodeje služeb", '-') + Cols("1.000,00", "0,00", "0,00", "0,00"),
      "",
      S(132, '-'),
      S(51) + "Celkem za výpis :" + Cols("1.000,00", "0,00", "500,00", "0,00"),
  };
  EXPECT_EQ(Lines(2), expected);
}

TEST_F(TaxCardsTest, TheCardTotalsWithPrefixesSetsAndPenLst) {
  FixtureYear(false);
  RunTotals();
  const std::string zero = Cols("0,00", "0,00", "0,00", "0,00");
  auto prefix = [](std::string_view p, const std::string& columns) {
    return "[" + std::string(p) + "]" + S(65, '.') + columns;
  };
  // A prefix line follows the accounts that share its first digit, so [5] closes 501000 and 518000
  // with 200 + 300 = 500. The sets are printed after the grand total, and 395 is missing there
  // because its row is not selected.
  const std::vector<std::string> expected = {
      heading1,
      PadU(" Účet    Text", 68) + heading2tail,
      TransitLine(" ", "395000", " ", "Vnitřní zúčtování", ' ', "0,00") + zero,
      prefix("3", zero),
      AccountLine(" ", "501000", " ", "Spotřeba materiálu", ' ') + Cols("0,00", "0,00", "200,00", "0,00"),
      AccountLine(" ", "518000", " ", "Ostatní služby", ' ') + Cols("0,00", "0,00", "300,00", "0,00"),
      prefix("5", Cols("0,00", "0,00", "500,00", "0,00")),
      AccountLine(" ", "602000", " ", "Tržby z prodeje služeb", ' ') + Cols("1.000,00", "0,00", "0,00", "0,00"),
      prefix("6", Cols("1.000,00", "0,00", "0,00", "0,00")),
      S(132, '-'),
      S(51) + "Celkem za výpis :" + Cols("1.000,00", "0,00", "500,00", "0,00"),
      "",
      "Součty za výběr účtů (zaokrouhleno na celé koruny) ...",
      PadU("[5]", 30) + PadU("Náklady", 38) + H16("500,00"),
      PadU("[6]", 30) + PadU("Výnosy", 38) + H16("1.000,00"),
  };
  EXPECT_EQ(Lines(3), expected);
  // Compared with its tabs and line ends, and without thousands separators. 395000 is expected
  // with 1000,00 although its columns above are zero, which equals its two postings of 500 added
  // without regard to sign.
  const std::string pen = orb::testing::ReadWholeFile(platform::NativeFileName(shell::GetListFolder() + "PEN.LST"));
  EXPECT_EQ(KamenickyToUtf8(pen),
            "395000\tVnitřní zúčtování\t1000,00\r\n"
            "501000\tSpotřeba materiálu\t200,00\r\n"
            "518000\tOstatní služby\t300,00\r\n"
            "602000\tTržby z prodeje služeb\t1000,00\r\n");
  // The row that is not selected is not printed but still rounded.
  EXPECT_EQ(TaxWork().sums[2].value, 0);
}

TEST_F(TaxCardsTest, OnlyAccountsOfTheCardSetAreCarded) {
  FixtureYear(false);
  // The set "5" takes accounts by their beginning, so 501000 and 518000 stay while 395000 and
  // 602000 drop out.
  shell::InstallationRecord().InsUctyJU = "5";
  Run(tmCards);
  std::vector<std::string> accounts;
  // A posting line starts with a blank and a digit. Account totals start with "[" and the heading
  // has a letter after its blank, so neither is collected. The length test comes first and keeps
  // the indexing within the line.
  for (const std::string& l : Lines(2))
    if (l.size() > 7 && l[0] == ' ' && l[1] >= '0' && l[1] <= '9') accounts.push_back(l.substr(1, 6));
  EXPECT_THAT(accounts, ElementsAre("501000", "518000"));
}

// ---- Settings and the script ----

TEST_F(TaxCardsTest, TheSettingsFileGetsItsDefaultsAndRefusesBadCells) {
  AllocTaxJournalWork();
  {
    // The inner block closes the stream, so the text is on disk before the settings are loaded.
    // Binary mode keeps the line ends as written.
    std::ofstream ini(dir / "F_J_UCTO.INI", std::ios::binary);
    ini << "[Soucty_3]\r\nXlsUcty=A1\");x(\"\r\nXlsHodnota=c7\r\n[Excel]\r\nXlsDatum=\r\nXlsObdobi=1E\r\n";
  }
  LoadTaxJournalSettings();
  const TTaxJournalWork& w = TaxWork();
  EXPECT_EQ(w.overpayReceived, "599100");
  EXPECT_EQ(w.overpayIssued, "599200");
  // Section [Soucty_3] is sums[2], as the file counts from 1 and the array from 0. The malformed
  // XlsUcty gives way to the default A3, while c7 is accepted as C7.
  EXPECT_EQ(w.sums[2].cellSet, "A3");
  EXPECT_EQ(w.sums[2].cellValue, "C7");
  EXPECT_EQ(w.sums[11].cellValue, "C12");
  EXPECT_EQ(w.dateCell, "");
  // "1E" has its digit before the letter and is refused, so E1 stands.
  EXPECT_EQ(w.yearCell, "E1");
  EXPECT_EQ(w.workbookSetting, "\\!_EXCEL\\DANErrrr.XLS");
  EXPECT_FALSE(w.exportSums);
  // Every key is in the file after the first load.
  const std::string text = orb::testing::ReadWholeFile(dir / "F_J_UCTO.INI");
  // The file started with only a few keys; the load has to add the others with their defaults,
  // down to the twelfth section.
  for (const char* key : {"SuAuPreplatky_DoFa=599100", "SuAuPreplatky_Fakt=599200", "[Soucty_12]", "XlsPopis=B12",
                          "XlsSoubor=\\!_EXCEL\\DANErrrr.XLS", "XlsUlozit=Ne"})
    EXPECT_THAT(text, HasSubstr(key)) << key;
  struct TCase {
    const char* cell;
    bool valid;
  } cells[] = {{"A1", true}, {"XFD99999", true}, {"ABCD1", false}, {"A123456", false}, {"1A", false},
               {"A", false}, {"a1", false},      {"A1\"", false},  {"", false}};
  // A name is one to three capitals followed by one to five digits: XFD99999 just fits, ABCD1 has
  // a letter too many and A123456 a digit too many. Lower case fails here, so the c7 of a settings
  // file must be raised to capitals before this check.
  for (const TCase& c : cells) EXPECT_EQ(IsValidCellName(c.cell), c.valid) << c.cell;
}

class TaxScriptTest : public TaxCardsTest {
 protected:
  // The script of the card totals' sums with the given descriptions.
  std::string WriteScript(std::string_view description, bool existing) {
    AllocTaxJournalWork();
    TTaxJournalWork& w = TaxWork();
    w.workbookSetting = "\\!_EXCEL\\DANErrrr.XLS";
    w.exportSums = true;
    w.sums[0] = {true, "5", Utf8ToKamenicky("Náklady"), 500, "A1", "B1", "C1"};
    w.sums[1] = {true, "6", Utf8ToKamenicky(description), 1000, "A2", "B2", "C2"};
    if (existing) {
      EXPECT_TRUE(shell::CreateDirectoryPath(shell::ProgramDirectory() + "\\!_EXCEL"));
      // Only the presence of the workbook matters, so a single character will do. It has to exist
      // before the script is prepared, because that step chooses between opening a workbook and
      // adding one.
      std::ofstream(platform::NativeFileName(shell::ProgramDirectory() + "\\!_EXCEL\\DANE2024.XLS")) << "x";
    }
    PrepareSpreadsheetScript();
    EXPECT_TRUE(w.scriptOpen);
    // Rows count from 1, so row 1 writes sums[0] into A1, B1 and C1. The end is written last: it
    // closes the block holding the ranges and saves the workbook.
    WriteSpreadsheetScriptRow(1);
    WriteSpreadsheetScriptRow(2);
    WriteSpreadsheetScriptEnd();
    // Closed before reading, so that the whole script is in the file.
    w.script.Close();
    return orb::testing::ReadWholeFile(platform::NativeFileName(w.scriptName));
  }
  // Takes an expected text through the same encodings as a description, from UTF-8 to Kamenicky
  // and on to the one used in the script.
  static std::string Windows(std::string_view utf8) { return common::ConvertCodePage(Utf8ToKamenicky(utf8), 6); }
};

TEST_F(TaxScriptTest, TheScriptOfOrdinaryValues) {
  // Fixes the date that the script writes into D1 as 15.03.2024; without it the expected text
  // would depend on the day of the run.
  common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
  const std::string script = WriteScript("Výnosy", false);
  const TTaxJournalWork& w = TaxWork();
  EXPECT_EQ(w.scriptName, shell::ProgramDirectory() + "\\!_EXCEL\\DANE2024.JS");
  EXPECT_EQ(w.workbookName, shell::ProgramDirectory() + "\\!_EXCEL\\DANE2024.XLS");
  std::string book;
  // The path stands inside JavaScript string literals, where a backslash must be doubled. It
  // occurs twice in the script, as the value of fn and in the error message.
  for (char c : w.workbookName) book += c == '\\' ? std::string("\\\\") : std::string(1, c);
  // The "rrrr" of the setting has become 2024 in the path. Amounts are written as bare numbers and
  // account sets as quoted text in braces. With no workbook on disk, the script adds one and saves
  // it under the name in fn.
  const std::string expected = "var fn=\"" + book + "\";\r\n" +
                               "var xlo;\r\n"
                               "try{\r\n"
                               "  xlo=new ActiveXObject(\"Excel.Application\");\r\n"
                               "}\r\n"
                               "catch(e){\r\n"
                               "  WScript.Echo(\"" +
                               Windows("Nelze otevřít aplikační server Excelu nebo Excel není naistalován. Soubor [") +
                               book +
                               "] nelze exportovat.\");\r\n"
                               "  WScript.Quit(1);\r\n"
                               "};\r\n"
                               "xlo.Visible=false;\r\n"
                               "var wb;\r\n"
                               "wb=xlo.WorkBooks.Add();\r\n"
                               "\r\n"
                               "with(xlo){\r\n"
                               "Range(\"A1\").Value=\"{5}\";\r\n"
                               "Range(\"B1\").Value=\"" +
                               Windows("Náklady") +
                               "\";\r\n"
                               "Range(\"C1\").Value=500;\r\n"
                               "Range(\"A2\").Value=\"{6}\";\r\n"
                               "Range(\"B2\").Value=\"" +
                               Windows("Výnosy") +
                               "\";\r\n"
                               "Range(\"C2\").Value=1000;\r\n"
                               "Range(\"E1\").Value=\"2024\";\r\n"
                               "Range(\"D1\").Value=\"15.03.2024\";\r\n"
                               "};\r\n"
                               "wb.SaveAs(fn);\r\n"
                               "xlo.Quit();\r\n";
  EXPECT_EQ(script, expected);
}

TEST_F(TaxScriptTest, AnExistingWorkbookIsOpenedAndSavedInPlace) {
  const std::string script = WriteScript("Výnosy", true);
  // Opening has its own try block, since an existing file may still fail to open. Save then writes
  // back to the opened workbook, where the other branch needs SaveAs with a name.
  EXPECT_THAT(script, HasSubstr("try{\r\n  wb=xlo.WorkBooks.Open(fn);\r\n}\r\ncatch(e){\r\n"));
  EXPECT_THAT(script, HasSubstr("\r\nwb.Save();\r\n"));
  EXPECT_THAT(script, Not(HasSubstr("WorkBooks.Add")));
}

TEST_F(TaxScriptTest, ADescriptionWithQuotesBackslashesAndLineBreaksStaysAString) {
  // The description holds a quote, a backslash, a line break and a control character. A bare quote
  // would end the JavaScript string early and a bare line break is a syntax error, so each has to
  // arrive as an escape sequence.
  const std::string script = WriteScript("A\"B\\C\r\nD\x01", false);
  EXPECT_THAT(script, HasSubstr("Range(\"B2\").Value=\"A\\\"B\\\\C\\r\\nD\\x01\";\r\n"));
  const std::string file = (dir / "script.js");
  // The unnamed stream is closed at the end of the statement, so node finds the complete file.
  std::ofstream(file, std::ios::binary) << script;
  // A missing node fails the test instead of skipping it, so the syntax check cannot drop out
  // unnoticed.
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_FAIL() << "node (Debian package nodejs) is missing";
  // --check only parses the script and does not run it, so neither Excel nor ActiveXObject is
  // needed.
  EXPECT_EQ(std::system(("node --check '" + file + "' 2>&1").c_str()), 0);
}

TEST_F(TaxScriptTest, AScriptOutsideTheProgramFolderIsRefused) {
  std::vector<std::string> warnings;
  // The hook holds a reference to the local vector, so it is reset at the end, before the vector
  // goes out of scope.
  WarningHook.Set([&warnings](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  // One path climbs out directly, one is absolute, and the last goes down one folder and up two.
  // The last shows that the place where a path ends counts, not how it begins.
  for (const char* setting : {"\\..\\DANErrrr.XLS", "/tmp/DANErrrr.XLS", "\\A\\..\\..\\X.XLS"}) {
    SCOPED_TRACE(setting);
    // Each setting gets a new work block, so scriptOpen cannot carry over from the one before.
    FreeTaxJournalWork();
    AllocTaxJournalWork();
    TaxWork().workbookSetting = setting;
    PrepareSpreadsheetScript();
    EXPECT_FALSE(TaxWork().scriptOpen);
  }
  // One warning for each refused setting, so none is turned down silently or reported twice.
  EXPECT_EQ(warnings.size(), 3u);
  WarningHook.Reset();
}

}  // namespace
}  // namespace orb::ledger::test
