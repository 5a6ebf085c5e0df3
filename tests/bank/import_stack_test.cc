// The stack records 074 and 075 built from lines of a delimited bank file
// by the import sections of the form: every position of both layouts, the
// amount, text, account and sign rules, the posting-code translation, the
// bank-code check, unknown accounts, and the records read back.
#include <filesystem>
#include <fstream>

#include "bank/screens/import_stack.h"
#include "bank_fixture.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "statement_fixture.h"

namespace orb::bank::test {
namespace {

// Header: 074,account,name,old,new,debit,credit,date,number,bank code,old date,
// Item:   075,account,amount,code,symbol,value date,text,spare text,due date,counter,bank code,
const std::string kDelimitedForm =
    "[Imp_Parametry]\r\n"
    "PocatekVariabFormatu=0\r\n"
    "[Imp_KodUctovani]\r\n"
    "Debet=D,11\r\n"
    "Kredit=C\r\n"
    "!KonecSekce\r\n"
    "[Imp_TypHlavicka]\r\n"
    "'074'=V,3,1\r\n"
    "@CUPK=V,,2\r\n"
    "@NUCPK=V,,3\r\n"
    "@STZUST=V,,4\r\n"
    "@NOZUST=V,,5\r\n"
    "@OBRDEB=V,,6\r\n"
    "@OBRKRE=V,,7\r\n"
    "@DVYST=V,,8,'dd.mm.rrrr'\r\n"
    "@PORCIS=V,,9\r\n"
    "@KODPK=V,,10\r\n"
    "@DZUST=V,,11,'dd.mm.rrrr'\r\n"
    "!KonecSekce\r\n"
    "[Imp_TypPolozka]\r\n"
    "'075'=V,3,1\r\n"
    "@CUPK=V,,2\r\n"
    "@POLKC=V,,3\r\n"
    "@KODUCTO=V,,4\r\n"
    "@VSPK=V,,5\r\n"
    "@VALUTA=V,,6,'dd.mm.rrrr'\r\n"
    "@DUDAJ=V,,7\r\n"
    "@XDUDAJ=V,,8\r\n"
    "@DSPL=V,,9,'dd.mm.rrrr'\r\n"
    "@CUPJ=V,,10\r\n"
    "@KODPK=V,,11\r\n"
    "!KonecSekce\r\n";

// Fixture that runs single bank-file lines through the real form reader and stack writers.
// WriteForm loads the form into the parameters and row definitions, Record converts one line, and
// At cuts columns out of the result, so each test checks fixed record positions.
class ImportStackTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    // The folder has to exist before WriteForm runs, because an ofstream creates the file but not
    // its directory.
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    WriteForm(kDelimitedForm);
  }
  // Writes the form and reads it back through the production readers, then resets the conversion.
  // The binary mode keeps the CR LF pairs as given, and the temporary stream closes at the end of
  // its statement, so the readers see the whole file.
  void WriteForm(const std::string& text) {
    std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary) << text;
    ASSERT_TRUE(ReadBankImportParameters("BANKY_EI.F01", parameters, work));
    ReadImportRowDefinitions("BANKY_EI.F01", "[Imp_Typ", table);
    conversion = TStackConversion{};
    // The conversion holds pointers to the fixture's own members, so a later change to parameters
    // or work takes effect without rebuilding it.
    conversion.Parameters = &parameters;
    conversion.Table = &table;
    conversion.Work = &work;
    conversion.BankCode = "0100";
    conversion.FormName = "BANKY_EI.F01";
  }
  // Settings are stored as the texts "1" and "0" under the "Banka/" prefix; pass the key without
  // that prefix.
  static void Switch(std::string_view key, bool on) {
    shell::GlobalSettings().Values["Banka/" + std::string(key)] = on ? "1" : "0";
  }
  // The record a line gives (without its CR LF).
  std::string Record(const std::string& line) {
    // Output grows with every record written, so the offset taken here separates this line's
    // record from the earlier ones.
    const size_t before = conversion.Output.size();
    const int section = IdentifyImportLine(line, table, parameters);
    EXPECT_GE(section, 0) << line;
    // Section 0 is the header because [Imp_TypHlavicka] is the first [Imp_Typ section of the form.
    // Swapping the sections in the form would send lines to the wrong writer.
    const bool ok = section == 0 ? WriteStackHeaderRecord(conversion, line, section)
                                 : WriteStackItemRecord(conversion, line, section);
    EXPECT_TRUE(ok) << line;
    const std::string out = conversion.Output.substr(before);
    EXPECT_EQ(out.size(), kStackRecordBytes);
    EXPECT_EQ(out.substr(kStackRecordLength), "\r\n");
    return out.substr(0, kStackRecordLength);
  }
  // Positions from..to (1-based, inclusive).
  static std::string At(const std::string& r, size_t from, size_t to) { return r.substr(from - 1, to - from + 1); }
  // An item line with the amount, posting code and both texts open to the test. The other columns
  // are fixed, and the bank code 0100 equals the conversion's, so a line from here raises no
  // bank-code warning.
  std::string Item(const std::string& amount, const std::string& code = "", const std::string& text = "Platba",
                   const std::string& spare = "") {
    // The amount is quoted because its decimal comma would otherwise split the column.
    return "075,19-2000145399,\"" + amount + "\"," + code + ",2024001,15.03.2024," + text + "," + spare +
           ",16.03.2024,,0100,";
  }
  TBankImportParameters parameters;
  TImportDefinitionTable table;
  TBankAccountWork work;
  TStackConversion conversion;
};

TEST_F(ImportStackTest, AHeaderLineFillsEveryPositionOfTheHeaderRecord) {
  // The amounts lose their separators and are read as hundredths: "-500" is stored as 500 with a
  // minus and reads back as -5.00, while "4.000,00" becomes 400000 and reads back as 4000.00.
  const std::string r = Record(
      "074,19-2000145399,Bezny ucet s dlouhym jmenem,\"-500\",\"4.000,00\",\"1.500,00\",\"1000,00\",14.03.2024,"
      " 7,0100,13.03.2024,");
  EXPECT_EQ(ClassifyStackRecord(r), srHeader);
  EXPECT_EQ(At(r, 1, 3), "074");
  // The account is filled with zeros from the left to 16 characters and keeps its dash: 13
  // characters get three zeros.
  EXPECT_EQ(At(r, 4, 19), "00019-2000145399");
  EXPECT_EQ(At(r, 20, 39), "cet s dlouhym jmenem");  // the last 20 of 27
  // This date comes from the line's last column, the old balance date; the statement date of
  // column 8 goes to positions 109 to 114.
  EXPECT_EQ(At(r, 40, 45), "130324");
  EXPECT_EQ(At(r, 46, 59), "00000000000500");
  EXPECT_EQ(At(r, 60, 60), "-");
  EXPECT_EQ(At(r, 61, 75), "00000000400000+");
  EXPECT_EQ(At(r, 76, 90), "00000000150000+");
  EXPECT_EQ(At(r, 91, 105), "00000000100000+");
  EXPECT_EQ(At(r, 106, 108), "007");
  EXPECT_EQ(At(r, 109, 114), "140324");
  EXPECT_EQ(At(r, 115, 118), "0100");
  EXPECT_EQ(At(r, 119, 199), std::string(81, ' '));
  // At counts from 1 but the index counts from 0, so this is position 200, the end mark that a
  // valid record must carry.
  EXPECT_EQ(r[199], '!');
  EXPECT_EQ(conversion.Written, 1);
  EXPECT_EQ(conversion.Unknown, 0);

  const TStackHeader h = ParseStackHeaderRecord(r);
  EXPECT_EQ(h.Kind, srHeader);
  EXPECT_EQ(h.Account, "00019-2000145399");
  EXPECT_EQ(h.OldBalanceDate, common::DMYToDate(13, 3, 2024));
  EXPECT_DOUBLE_EQ(h.OldBalance, -5.0);
  EXPECT_DOUBLE_EQ(h.NewBalance, 4000.0);
  EXPECT_DOUBLE_EQ(h.DebitTurnover, 1500.0);
  EXPECT_DOUBLE_EQ(h.CreditTurnover, 1000.0);
  EXPECT_EQ(h.StatementNumber, 7);
  EXPECT_EQ(h.StatementDate, common::DMYToDate(14, 3, 2024));
  EXPECT_EQ(h.BankCode, "0100");
}

// The bank code 0800 differs from the conversion's 0100 on purpose. The mismatch warns and sets
// ImportError, yet the record is still written with the code from the file.
TEST_F(ImportStackTest, AnItemLineFillsEveryPositionOfTheItemRecord) {
  const std::string r =
      Record("075,19-2000145399,\"-1.234,50\",,12345678901,15.03.2024,0815 Platba,,16.03.2024,1234567,0800,");
  EXPECT_EQ(ClassifyStackRecord(r), srItem);
  EXPECT_EQ(At(r, 4, 19), "00019-2000145399");
  EXPECT_EQ(At(r, 20, 35), "0000000001234567");
  EXPECT_EQ(At(r, 36, 48), "0000000000000");
  EXPECT_EQ(At(r, 49, 60), "000000123450");
  EXPECT_EQ(At(r, 61, 61), "1");  // no code: the minus makes it a debit
  // The symbol keeps its last ten digits, so the leading 1 of 12345678901 is dropped.
  EXPECT_EQ(At(r, 62, 71), "2345678901");
  EXPECT_EQ(At(r, 72, 77), "000000");
  EXPECT_EQ(At(r, 92, 97), "150324");
  EXPECT_EQ(At(r, 98, 117), "Platba              ");
  EXPECT_EQ(At(r, 118, 122), "01501");
  EXPECT_EQ(At(r, 123, 128), "160324");
  EXPECT_EQ(At(r, 129, 132), "0800");
  EXPECT_EQ(At(r, 133, 199), std::string(67, ' '));
  EXPECT_EQ(r[199], '!');
  EXPECT_TRUE(work.ImportError);  // 0800 is not the account's bank
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("V souboru   : <0800>"));
  EXPECT_THAT(warnings.back(), HasSubstr("V číselníku : <0100>"));

  const TStackItem i = ParseStackItemRecord(r);
  EXPECT_EQ(i.Kind, srItem);
  // The record stores 000000123450 without a minus; the sign returns from posting code 1 when the
  // record is parsed.
  EXPECT_DOUBLE_EQ(i.Amount, -1234.5);
  EXPECT_EQ(i.PostingCode, 1);
  EXPECT_EQ(i.VariableSymbol, "2345678901");
  EXPECT_EQ(i.CounterAccount, "0000000001234567");
  EXPECT_EQ(i.Text, "Platba              ");
  EXPECT_EQ(i.BankCode, "0800");
  EXPECT_EQ(i.DueDate, common::DMYToDate(16, 3, 2024));
  EXPECT_EQ(i.Operation, 1);
}

// A leading sign and the separators are dropped, and the remaining digits are fitted to the width
// from the right. With width 14, "1234567890123456" therefore keeps only 34567890123456. An empty
// text is accepted here as zeros; refusing a blank amount is left to the record writers.
TEST_F(ImportStackTest, AmountTextsBecomeHundredths) {
  struct TCase {
    std::string text;
    size_t width;
    std::string hundredths;
  } cases[] = {
      {"-1.234,50", 12, "000000123450"}, {"12,5", 12, "000000000125"}, {"1.234.567,89", 12, "000123456789"},
      {"+100", 14, "00000000000100"},    {"", 12, "000000000000"},     {"1234567890123456", 14, "34567890123456"},
  };
  for (const TCase& c : cases) {
    std::string out;
    EXPECT_TRUE(StackAmountText(c.text, c.width, out)) << c.text;
    EXPECT_EQ(out, c.hundredths) << c.text;
  }
  // A sign is accepted only once and only at the start; inner spaces, letters and currency texts
  // are refused too.
  for (const char* bad : {"12a", "--5", "1 000,00", "1,00 Kč", "12-34", "1.2-00,00", "1+0"}) {
    std::string out;
    EXPECT_FALSE(StackAmountText(bad, 12, out)) << bad;
  }
  EXPECT_DOUBLE_EQ(StackAmountToReal("00000000000005", '-'), -0.05);
  EXPECT_DOUBLE_EQ(StackAmountToReal("000000123450", '+'), 1234.5);
}

TEST_F(ImportStackTest, AnAmountThatIsNoNumberStopsWithTheLineNumber) {
  conversion.LineNumber = 7;
  const std::string line = Item("12a");
  // The writer is called directly because Record expects success. A refused line must leave
  // neither a partial record nor a raised count.
  EXPECT_FALSE(WriteStackItemRecord(conversion, line, IdentifyImportLine(line, table, parameters)));
  EXPECT_TRUE(conversion.Output.empty());
  EXPECT_EQ(conversion.Written, 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("12a"));
  EXPECT_THAT(warnings.back(), HasSubstr(" 7 "));
}

// Values the stack cannot hold are refused with the line number, never
// stored as zero or as no date.
TEST_F(ImportStackTest, ABlankAmountABadDateOrAStrayMinusStopsWithTheLineNumber) {
  // A header line that is valid as it stands, so each case below fails through the one value it
  // replaces.
  const std::string header =
      "074,19-2000145399,Ucet,\"-500\",\"4.000,00\",\"1.500,00\",\"1000,00\",14.03.2024, 7,0100,13.03.2024,";
  // Only the first occurrence is replaced, and the searched text must be in the line: a failed
  // find would make replace throw std::out_of_range.
  auto replaced = [](std::string line, const std::string& from, const std::string& to) {
    return line.replace(line.find(from), from.size(), to);
  };
  struct TCase {
    std::string line, shown;
  } cases[] = {
      {Item(""), "@POLKC="},
      {Item("   "), "@POLKC="},
      {Item("12-50"), "@POLKC=12-50"},
      {replaced(Item("100,00"), "15.03.2024", "35.13.2024"), "@VALUTA=35.13.2024"},
      {replaced(Item("100,00"), "16.03.2024", "xx.03.2024"), "@DSPL=xx.03.2024"},
      {replaced(header, "\"4.000,00\"", "\"\""), "@NOZUST="},
      {replaced(header, "14.03.2024", "14.3."), "@DVYST=14.3."},
      {replaced(header, "14.03.2024", ""), "@DVYST="},
      {replaced(header, "13.03.2024", "99.99.9999"), "@DZUST=99.99.9999"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one conversion, so its output, count and warnings are cleared for each;
    // otherwise a leftover could hide or fake a result.
    conversion.Output.clear();
    conversion.Written = 0;
    conversion.LineNumber = 12;
    warnings.clear();
    const int section = IdentifyImportLine(c.line, table, parameters);
    ASSERT_GE(section, 0);
    EXPECT_FALSE(section == 0 ? WriteStackHeaderRecord(conversion, c.line, section)
                              : WriteStackItemRecord(conversion, c.line, section));
    EXPECT_TRUE(conversion.Output.empty());
    ASSERT_EQ(warnings.size(), 1u);
    // The message shows the form's field name with the offending value, such as <@POLKC=12-50>.
    // For blank values only the part up to the equals sign is compared.
    EXPECT_THAT(warnings.back(), HasSubstr("<" + c.shown));
    EXPECT_THAT(warnings.back(), HasSubstr("> na řádku 12 souboru"));
  }
  // A date the file leaves out (blank or zeros) is no date, as before.
  EXPECT_EQ(At(Record(replaced(Item("100,00"), "15.03.2024", "")), 92, 97), "      ");
  // The old balance date may be missing and becomes six spaces, whereas a blank statement date was
  // refused above.
  EXPECT_EQ(At(Record(replaced(header, "13.03.2024", "00.00.0000")), 40, 45), "      ");
}

// With no code the sign decides, 1 for minus and 2 for plus. A code wins over the sign: D and 11
// give 1 even for a positive amount. The codes 4 and 5 pass through unchanged although the form
// does not list them.
TEST_F(ImportStackTest, PostingCodesAreTranslatedByTheFormsCodes) {
  struct TCase {
    std::string amount, code, result;
  } cases[] = {
      {"100,00", "", "2"},  {"-100,00", "", "1"}, {"100,00", "D", "1"}, {"100,00", "11", "1"},
      {"100,00", "C", "2"}, {"100,00", "4", "4"}, {"100,00", "5", "5"},
  };
  for (const TCase& c : cases) EXPECT_EQ(At(Record(Item(c.amount, c.code)), 61, 61), c.result) << c.code;
  EXPECT_FALSE(work.ImportError);
  // An unknown code does not stop the line: the record is written with 2 for this positive amount,
  // and ImportError with the warning reports it.
  EXPECT_EQ(At(Record(Item("100,00", "X")), 61, 61), "2");
  EXPECT_TRUE(work.ImportError);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Neznámý kód účtování  : <X>"));
  EXPECT_THAT(warnings.back(), HasSubstr("Definováno formulářem : <D,11,C,4,5>"));
}

TEST_F(ImportStackTest, TheItemTextDropsItsLeadingNumber) {
  EXPECT_EQ(At(Record(Item("1,00", "", "0815 Platba")), 98, 117), "Platba" + std::string(14, ' '));
  // Nothing remains of a text that is only a number, so the spare text column takes its place.
  EXPECT_EQ(At(Record(Item("1,00", "", " 4711 ", "Nahradni text")), 98, 117), "Nahradni text       ");
  EXPECT_EQ(At(Record(Item("1,00", "", "Text delsi nez dvacet znaku")), 98, 117), "Text delsi nez dvace");
}

TEST_F(ImportStackTest, TheSettingsChangeTheDueDateAndTheSign) {
  Switch("ImportDatumHlava", true);
  const std::string r = Record(Item("-100,00"));
  // With the switch on, the line's own 16.03.2024 is ignored and zeros are stored, which parse
  // back as date 0.
  EXPECT_EQ(At(r, 123, 128), "000000");
  EXPECT_EQ(ParseStackItemRecord(r).DueDate, 0);
  Switch("ImportDatumHlava", false);
  // Setting 0 makes codes 1 and 5 negative, setting 1 makes 4 and 5 negative. A code outside 1, 2,
  // 4 and 5 has no sign and gives 0.
  struct TCase {
    uint8_t sides, code;
    char sign;
  } cases[] = {{0, 1, '-'}, {0, 2, '+'}, {0, 4, '+'}, {0, 5, '-'}, {1, 1, '+'},
               {1, 2, '+'}, {1, 4, '-'}, {1, 5, '-'}, {0, 3, 0},   {1, 0, 0}};
  for (const TCase& c : cases) {
    shell::InstallationRecord().InsBankaTxtStrany = c.sides;
    EXPECT_EQ(ItemAmountSign(c.code), c.sign) << int(c.sides) << "/" << int(c.code);
  }
}

TEST_F(ImportStackTest, RecordsOfAnUnknownAccountAreCountedAndFilteredOut) {
  const std::string other = "075,1234567,\"5,00\",,1,15.03.2024,x,,16.03.2024,,0100,";
  EXPECT_EQ(Record(other)[0], '0');
  EXPECT_EQ(conversion.Unknown, 1);
  Switch("ImportFiltr", true);
  // The filter does not drop the line: the record is still written and counted, but its first
  // character marks it as done. That is why Written ends at 3 with Unknown at 2.
  EXPECT_EQ(Record(other)[0], '*');
  EXPECT_EQ(Record(Item("5,00"))[0], '0');
  EXPECT_EQ(conversion.Unknown, 2);
  EXPECT_EQ(conversion.Written, 3);
}

// The last six internal digits are the prefix and the first ten are the account number in another
// order, its first digit moving to the end: 9394200015 becomes 2000145399. Leading zeros go, and a
// zero prefix goes together with its dash.
TEST_F(ImportStackTest, InternalAccountsAreTurnedIntoTheStandardOrder) {
  struct TCase {
    std::string internal, standard;
  } cases[] = {
      {"1000000000000000", "1"},
      {"0000000000000000", "0"},
      {"9394200015123456", "1234562000145399"},  // six prefix digits: no room for the dash
      {"9394200015000019", "19-2000145399"},
      {"9394200015000000", "2000145399"},
  };
  for (const TCase& c : cases) EXPECT_EQ(InternalToStandardAccount(c.internal), c.standard) << c.internal;
  // In this format the writer converts both the own account (positions 4 to 19) and the counter
  // account (20 to 35), then fills them with zeros.
  parameters.AccountFormat = 0;
  EXPECT_EQ(At(Record("075,1000000000000000,\"5,00\",,1,15.03.2024,x,,16.03.2024,9394200015123456,0100,"), 4, 35),
            "0000000000000001"
            "1234562000145399");
}

// The first character gives the state and the next two the kind; the body is not examined, so an
// item's body behind "074" counts as a header. A record that is one character short or lacks the
// closing mark is srOther.
TEST_F(ImportStackTest, RecordsAreClassifiedByTheirStartAndLength) {
  const std::string r = Record(Item("5,00"));
  struct TCase {
    std::string text;
    uint8_t kind;
  } cases[] = {
      {r, srItem},
      {"*" + r.substr(1), srItemDone},
      {"!" + r.substr(1), srItemStopped},
      {"074" + r.substr(3), srHeader},
      {"*74" + r.substr(3), srHeaderDone},
      {"!74" + r.substr(3), srHeaderStopped},
      {"076" + r.substr(3), srOther},
      {r.substr(0, 199), srOther},
      {r.substr(0, 199) + " ", srOther},
      {StackRecordToText(r.substr(0, 199)), srOther},
  };
  for (const TCase& c : cases) EXPECT_EQ(ClassifyStackRecord(c.text), c.kind) << c.text.substr(0, 3);
}

}  // namespace
}  // namespace orb::bank::test
