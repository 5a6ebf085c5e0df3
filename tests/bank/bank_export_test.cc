// The payment export: a whole file from a definition form against bytes
// written out by hand, the value of single definition lines, the coding of
// diacritics against iconv, the file names by date with their limit, the
// counter and the interval, and the refusals before any file is made.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bank/core/bank_export.h"
#include "bank/screens/bank_export_delivery.h"
#include "bank_fixture.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/date_text.h"

namespace orb::bank::test {
namespace {

// The form of the file test, in the program's code page.
const std::string kForm = std::string(
    "Platby pro banku\r\n"
    "; the export sections\r\n"
    "[Exp_Parametry]\r\n"
    "OddelovacVeFormulari=','\r\n"
    "PovoleneZnaky_1=V\r\n"
    "!KonecSekce\r\n"
    "[Exp_HlavickaSouboru]\r\n"
    "'UHL1'\r\n"
    "@DVYST=D,,,'ddmmrr'\r\n"
    "'0'=F,8\r\n"
    "@CISS=N,3\r\n"
    "!KonecRadku\r\n"
    "[Exp_HlavickaSkupiny]\r\n"
    "'G '=K\r\n"
    "@DSPL=D,,,'rrrrmmdd'\r\n"
    "@CKC=N,12\r\n"
    "!KonecRadku\r\n"
    "[Exp_Polozka]\r\n"
    "@POC=N,6\r\n"
    "@POLKC=N,12\r\n"
    "@POLKC=R,12,0,'#########.##'\r\n"
    "@NPJ1=Z,12,1      ; the recipient in upper-case letters only\r\n"
    "!KonecRadku\r\n"
    "@NPJ1=Z,8\r\n"
    "'|'\r\n"
    "@NPJ2=Z,8\r\n"
    "'|'\r\n"
    "@NPJ3=Z,6\r\n"
    "@XYZ=Z,3\r\n"
    "!KonecSekce\r\n"
    "!KonecRadku\r\n"
    "[Exp_KonecSkupiny]\r\n"
    "'K '\r\n"
    "@POC=N,3\r\n"
    "!KonecRadku\r\n"
    "[Exp_KonecSouboru]\r\n"
    "'END'\r\n"
    "@KSS=N,14\r\n"
    "@POC=N,4\r\n"
    "!KonecRadku\r\n"
    "[Konec]\r\n"
    "junk that is never read\r\n"
    "[Exp_Polozka]\r\n"
    "'NEVER'\r\n"_kam);

// The fixture prepares a working date, a definition form and an account that is not stored yet. A
// test changes the account or the form first, calls SaveAccount() and then exports, because the
// export reads the account from the file and not from this object.
class BankExportTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    // The working date differs from the due date of the rows, 20 March, so a form variable that
    // takes the wrong one of the two shows in the output.
    common::SetWorkingDate(common::DMYToDate(5, 3, 2024));
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    WriteForm("BANKY_EI.F01", kForm);
    OpenBankAccountFile();
    account = ExportAccount();
    account.NazevUctu = "Běžný"_kam;
    account.NazevBanky = "Banka";
    account.NazevKlienta = "ABCDEFG";
    // This is the program's own code page, so by default the text reaches the file without
    // recoding.
    account.Kodovani = common::cpKamenicky;
  }
  void TearDown() override {
    // The date is shared state and is cleared before the base takes its own setup down.
    common::SetWorkingDate(0);
    TBankTest::TearDown();
  }
  void WriteForm(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line ends and the code page bytes as given. The stream is a temporary
    // that closes at the end of the statement, so the form is complete on disk when the export
    // reads it.
    std::ofstream(shell::NativePath(shell::GetFormsFolder() + name), std::ios::binary) << bytes;
  }
  void SaveAccount() {
    // The record is normalised before it is added, so that its key has the stored form a search
    // looks for.
    NormalizeBankAccountRecord(account);
    AddTo(BankAccounts().File, account);
  }
  // The export keeps its counter and date in the stored account, so they have to be read back from
  // the file; the member does not change.
  TBankAccountRecord Stored() {
    TBankAccountRecord r{};
    EXPECT_TRUE(FindBankAccount(account.KodBanky.view(), account.CisloUctu.view(), r));
    return r;
  }
  static TExportRow Row(double amount, std::string_view recipient, int32_t number) {
    TExportRow e{OrderRow(amount, common::DMYToDate(20, 3, 2024)), number};
    e.Row.SUBJPLATBY = recipient;
    return e;
  }
  std::vector<TExportRow> ThreeRows() const {
    // The amounts add up to 1435.50, which the form writes in hundredths as 143550. The second
    // recipient has commas, so it falls into three parts, while the others fill just the first.
    return {Row(1234.50, "Žluťoučký kůň"_kam, 1), Row(200, "Novák, Dlouhá 5, Praha"_kam, 2), Row(1, "Firma", 3)};
  }
  bool Export(const std::vector<TExportRow>& rows, std::string& name) {
    // The last row stands for the order as a whole, so the list must not be empty here. The case
    // without rows calls the export directly.
    return ExportPaymentOrderRows(rows, rows.back().Row, common::DMYToDate(5, 3, 2024), name);
  }
  std::string Read(const std::string& name) {
    std::ifstream in(shell::NativePath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string ExportFolder() const { return shell::NativePath(shell::ProgramDirectory() + "\\EXPORT"); }
  std::vector<std::string> ExportFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception, so "no file" can be checked before the first export.
    for (const auto& e : std::filesystem::directory_iterator(ExportFolder(), ec))
      out.push_back(e.path().filename().string());
    // The order of a directory listing is not defined, so the names are sorted before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
  }
  TBankAccountRecord account{};
};

TEST_F(BankExportTest, ThreeOrdersOfOnePayerGiveTheFileTheFormDescribes) {
  SaveAccount();
  std::string name;
  ASSERT_TRUE(Export(ThreeRows(), name));
  EXPECT_EQ(shell::FileNamePart(name), "PR05031.TXT");
  // Width and kind decide the result. 1234.50 as N,12 is 000000123450 and through the mask "
  // 1234.50". The recipient loses its accents and its blank under set 1 and fills twelve places;
  // with Z,8 and no set it is cut to "Žluťoučk". The unknown @XYZ is written as its own text, cut
  // to "@XY".
  const std::string expected = std::string(
      "UHL1050324"
      "00000000"
      "001\r\n"
      "G 20240320000000143550\r\n"
      "001001000000123450     1234.50ZLUTOUCKYKUN\r\n"
      "Žluťoučk|        |      @XY\r\n"
      "001002000000020000      200.00NOVAK       \r\n"
      "Novák   |Dlouhá 5|Praha @XY\r\n"
      "001003000000000100        1.00FIRMA       \r\n"
      "Firma   |        |      @XY\r\n"
      "K 003\r\n"
      "END000000001435500003\r\n"_kam);
  // The first comparison is in UTF-8, which makes a difference readable; the second compares the
  // bytes themselves. Equality also shows that the section after [Konec], with 'NEVER' in it, was
  // not used.
  EXPECT_EQ(KamenickyToUtf8(Read(name)), KamenickyToUtf8(expected));
  EXPECT_EQ(Read(name), expected);
  // The unknown variable stands in the item section, which runs once for each of the three orders,
  // and it warns each time.
  ASSERT_EQ(warnings.size(), 3u);
  for (const std::string& w : warnings) EXPECT_THAT(w, HasSubstr("Neznámá proměnná : [@XYZ]."));
  EXPECT_EQ(DefinitionSeparator(), ',');
}

TEST_F(BankExportTest, EachLineFormatsItsValueByKindWidthAndSet) {
  TBankExportParameters parameters;
  size_t error = 0;
  // The number in a line counts sets from 1 while the array counts from 0, so "Z,0,2" uses Sets[1]
  // and "Z,0,3" uses Sets[2].
  ASSERT_TRUE(ParseAllowedCharacters("VC' -./'", parameters.Sets[1], error));
  ASSERT_TRUE(ParseAllowedCharacters("X-D", parameters.Sets[2], error));
  TBankAccountRecord a = account;
  a.CisloKlienta = "12345678";
  // The run holds pointers, so the account and the parameters must outlive it. A change to the
  // account is seen by the next call, which the short name below relies on.
  TBankExportRun run;
  run.Account = &a;
  run.Parameters = &parameters;
  run.IssueDate = common::DMYToDate(5, 3, 2024);
  TPaymentOrderRecord r = Row(1234.50, "Novák, Dlouhá 5, Praha"_kam, 1).Row;
  // Numbers and texts treat a narrow width differently: N,3 leaves 123450 whole, while Z,5 cuts
  // ABCDEFG to ABCDE. Width 0 means the full length. In "@SUBJ=Z,0,2" the sign @ is not in the
  // set, but the blank is, so a blank takes its place. The faulty lines at the end give an empty
  // value and a warning.
  struct TCase {
    const char* line;
    std::string value;
  } cases[] = {
      {"'0'=F,8", "00000000"},
      {"'HDR'", "HDR"},
      {"@POLKC=N,12", "000000123450"},
      {"@POLKC=N,3", "123450"},
      {"@POLKC=R,12,0,'#########.##'", "     1234.50"},
      {"@NUZ=Z,5", "ABCDE"},
      {"@NUZ=Z", "ABCD"},  // no width: the length of the name
      {"@NPJ1=Z,0", std::string("Novák"_kam)},
      {"@NPJ2=Z,0", std::string("Dlouhá 5"_kam)},
      {"@NPJ3=Z,0", "Praha"},
      {"@NPJ1=Z,0,2", "NOVAK"},
      {"@SUBJ=Z,0,2", " SUBJ"},
      {"@NPJ2=Z,0,3", "Dlouha 5"},
      {"@VSPJ=N,10", "0002024001"},
      {"@KSPJ=N,4", "0308"},
      {"@DSPL=D,,,'dd.mm.rrrr'", "20.03.2024"},
      {"@CISU=Z", "12345"},  // a shortened name takes the first variable it begins
      {"@NUCPJ=Z,0", "BANKOVNI UCET"},
      {"'X'=Q", ""},
      {"@POLKC", ""},
      {"POLKC=N", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExportLineValue(std::string(c.line), r, 7, run), c.value) << c.line;
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Neznámá proměnná : [@SUBJ].")));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Neznámý typ slova: <Q>")));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Řádek musí obsahovat znak přiřazení <=>.")));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Řádek musí začínat znakem <@> nebo <'>.")));
  a.NazevKlienta = "AB";
  // A text shorter than its width is filled with blanks on the right.
  EXPECT_EQ(ExportLineValue("@NUZ=Z,5", r, 7, run), "AB   ");
  EXPECT_FALSE(ParseAllowedCharacters("V#", parameters.Sets[0], error));
  // The position of the error counts from 0, so 1 points at the # after the V.
  EXPECT_EQ(error, 1u);
}

TEST_F(BankExportTest, TheSeparatorOfTheFormHoldsForItsExportOnly) {
  std::string form = kForm;
  // The 24 characters replaced are the name, the equals sign and the quoted comma; the new
  // separator stands without quotes.
  form.replace(form.find("OddelovacVeFormulari=','"), 24, "OddelovacVeFormulari=|");
  // Each replacement removes one match, so the loop ends. Just the numeric lines get the new
  // separator, and the check at the end therefore looks at a numeric value, K 003.
  std::string::size_type p;
  while ((p = form.find("=N,")) != std::string::npos) form.replace(p, 3, "=N|");
  WriteForm("BANKY_EI.F01", form);
  SaveAccount();
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadDefinitionFile("BANKY_EI.F01", lines, "x"));
  TBankExportParameters parameters;
  ReadBankExportParameters(lines, parameters);
  EXPECT_EQ(parameters.Separator, '|');
  // The separator is shared state, and reading the parameters alone leaves the form's value in it.
  // A whole export sets it back to the comma, as the last check shows.
  EXPECT_EQ(DefinitionSeparator(), '|');
  std::string name;
  ASSERT_TRUE(Export(ThreeRows(), name));
  EXPECT_THAT(Read(name), HasSubstr("K 003\r\n"));
  EXPECT_EQ(DefinitionSeparator(), ',');
}

// Each coding gets an account number of its own, because every pass adds another account to the
// same file. The row has to name that account as payer, since the export finds the account, and
// with it the coding, through the row.
TEST_F(BankExportTest, DiacriticsFollowTheCodingOfTheAccount) {
  WriteForm("BANKY_EI.F01", std::string("[Exp_Polozka]\r\n@NPJ1=Z,0\r\n!KonecRadku\r\n"));
  struct TCase {
    uint8_t coding;
    const char* iconv;
  } cases[] = {{common::cpLatin2, "CP852"}, {common::cpWindows, "CP1250"}};
  for (const TCase& c : cases) {
    account.Kodovani = c.coding;
    account.CisloUctu = c.coding == common::cpLatin2 ? "19-2000145399" : "1000";
    SaveAccount();
    std::vector<TExportRow> rows = {Row(10, "Žluťoučký kůň"_kam, 1)};
    rows[0].Row.CISUCTUV = account.CisloUctu;
    std::string name;
    ASSERT_TRUE(Export(rows, name)) << c.iconv;
    // The exported bytes go to iconv as its input, so the expected text does not depend on the
    // program's own code tables.
    const orb::testing::TToolResult r =
        orb::testing::RunTool({"/usr/bin/iconv", "-f", c.iconv, "-t", "UTF-8"}, Read(name));
    EXPECT_EQ(r.out, "Žluťoučký kůň\r\n") << c.iconv;
  }
  account.Kodovani = common::cpAscii;
  account.CisloUctu = "2000";
  SaveAccount();
  std::vector<TExportRow> rows = {Row(10, "Žluťoučký kůň"_kam, 1)};
  rows[0].Row.CISUCTUV = account.CisloUctu;
  std::string name;
  ASSERT_TRUE(Export(rows, name));
  const std::string ascii = Read(name);
  EXPECT_EQ(ascii, "Zlutoucky kun\r\n");
  // The cast matters: where char is signed, a byte of 0x80 or more would be negative and pass the
  // comparison.
  for (char ch : ascii) EXPECT_LT(uint8_t(ch), 0x80);
}

TEST_F(BankExportTest, FilesAreNamedByTheIssueDateAtMostNineADay) {
  SaveAccount();
  std::string name;
  ASSERT_TRUE(Export(ThreeRows(), name));
  ASSERT_TRUE(Export(ThreeRows(), name));
  // The name is PR, the day and month of issue, and a single digit counting the files of that day:
  // 05, 03 and 2 for the second one.
  EXPECT_EQ(shell::FileNamePart(name), "PR05032.TXT");
  // Number 9 is placed by hand while 3 to 8 are free. The refusal shows that the next number
  // follows the highest one present and does not fill gaps.
  std::ofstream(ExportFolder() + "/PR05039.TXT") << "x";
  EXPECT_FALSE(Export(ThreeRows(), name));
  EXPECT_THAT(warnings.back(), HasSubstr("V jednom dni je možno provést maximálně [9] exportů."));
  EXPECT_EQ(ExportFiles(), (std::vector<std::string>{"PR05031.TXT", "PR05032.TXT", "PR05039.TXT"}));
}

// The stored batch number 5 belongs to 4 March, so an export on 5 March starts again at 1 and not
// at 6. The interval starts at 3, so batch 1 is written as 003 and batch 2 as 004, while the
// account keeps the plain 1 and 2.
TEST_F(BankExportTest, TheCounterStartsEachDayAtOneAndTheIntervalShiftsTheNumber) {
  WriteForm("BANKY_EI.F01", std::string("[Exp_HlavickaSouboru]\r\n@CISS=N,3\r\n!KonecRadku\r\n"));
  account.CislovaniDavky = 1;
  account.DatumExportu = common::DMYToDate(4, 3, 2024);
  account.CisloDavky = 5;
  account.IntervalOd = 3;
  SaveAccount();
  std::string name;
  ASSERT_TRUE(Export(ThreeRows(), name));
  EXPECT_EQ(shell::FileNamePart(name), "PR05031.TXT");
  EXPECT_EQ(Read(name), "003\r\n");
  EXPECT_EQ(Stored().CisloDavky, 1);
  EXPECT_EQ(Stored().DatumExportu.Get(), common::DMYToDate(5, 3, 2024));
  ASSERT_TRUE(Export(ThreeRows(), name));
  EXPECT_EQ(Read(name), "004\r\n");
  EXPECT_EQ(Stored().CisloDavky, 2);
}

// Zero is a real upper limit here and not a sign for "no limit": file number 1 already lies beyond
// it.
TEST_F(BankExportTest, AnIntervalEndOfZeroRefusesEveryExport) {
  account.IntervalDo = 0;
  SaveAccount();
  std::string name;
  EXPECT_FALSE(Export(ThreeRows(), name));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Číslo souboru [1] je mimo povolený interval!"));
  EXPECT_TRUE(ExportFiles().empty());
}

TEST_F(BankExportTest, RefusalsComeBeforeAnyFileIsMade) {
  struct TCase {
    const char* what;
    // The changes are plain function pointers, so the lambdas cannot capture anything and get the
    // account and the rows as arguments.
    void (*change)(TBankAccountRecord&, std::vector<TExportRow>&);
    const char* message;
  } cases[] = {
      {"two banks", [](TBankAccountRecord&, std::vector<TExportRow>& rows) { rows[0].Row.KODBANKYV = "0800"; },
       "Řádky příkazu k úhradě musí být určeny pouze pro jednu banku."},
      {"no transfer", [](TBankAccountRecord& a, std::vector<TExportRow>&) { a.Prenos = 0; },
       "Tento bankovní účet nemá v číselníku povolen export dat !"},
      {"no name", [](TBankAccountRecord& a, std::vector<TExportRow>&) { a.ExportSoubor = ""; }, "Chybí jméno souboru"},
      {"no rows", [](TBankAccountRecord&, std::vector<TExportRow>& rows) { rows.clear(); },
       "U žádného z účtů položek příkazu není povolen export do banky"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    TBankAccountRecord a = account;
    // The accounts 3001 to 3004 keep the cases apart, so none of them finds an account stored by
    // an earlier one.
    a.CisloUctu = std::to_string(3000 + ++n);
    std::vector<TExportRow> rows = ThreeRows();
    for (TExportRow& r : rows) r.Row.CISUCTUV = a.CisloUctu;
    // The change comes after the rows got their account number and before the account is
    // normalised and stored, so the export meets it in the file.
    c.change(a, rows);
    NormalizeBankAccountRecord(a);
    AddTo(BankAccounts().File, a);
    // Warnings of the earlier cases are dropped, so the last one checked below belongs to this
    // case.
    warnings.clear();
    std::string name;
    EXPECT_FALSE(ExportPaymentOrderRows(rows, ThreeRows().back().Row, common::DMYToDate(5, 3, 2024), name)) << c.what;
    ASSERT_FALSE(warnings.empty()) << c.what;
    EXPECT_THAT(warnings.back(), HasSubstr(c.message)) << c.what;
    EXPECT_TRUE(ExportFiles().empty()) << c.what;
  }
}

TEST_F(BankExportTest, TheDayCodeIsReadFromTheBanksTable) {
  // The table has a line per month and six characters per day. For 5 March that is the third line,
  // characters 25 to 30, MAR005; for 2 January the first line, characters 7 to 12, JAN002.
  std::ofstream(shell::NativePath(shell::ProgramDirectory() + "\\KODY.TXT"))
      << "JAN001JAN002\nFEB001\nMAR001MAR002MAR003MAR004MAR005MAR006\n";
  account.TabulkaKodu = "\\KODY.TXT";
  EXPECT_EQ(ReadBankDayCode(account, common::DMYToDate(5, 3, 2024)), "MAR005");
  EXPECT_EQ(ReadBankDayCode(account, common::DMYToDate(2, 1, 2024)), "JAN002");
  // An account without a table has no day code, and the result is an empty text.
  account.TabulkaKodu = "";
  EXPECT_EQ(ReadBankDayCode(account, common::DMYToDate(5, 3, 2024)), "");
}

}  // namespace
}  // namespace orb::bank::test
