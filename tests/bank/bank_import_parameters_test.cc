// The import sections of the data-link form: the general settings with
// their defaults, the record-type sections with their limits and row
// errors, the "[Konec]" line, and the extraction of variables from fixed
// and delimited lines of the bank's file.
#include <filesystem>
#include <fstream>

#include "bank/screens/bank_import_parameters.h"
#include "common/document_services.h"
#include "platform/file_system.h"
#include "bank_fixture.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::bank::test {
namespace {

// Writes small data-link forms into the forms folder and checks what two readers make of them:
// ReadBankImportParameters fills the general settings, ReadImportRowDefinitions the table of
// record-type sections. Settings and table then go to IdentifyImportLine, which finds the section
// a bank line belongs to, and to GetImportVariable, which cuts one value out of the line. The
// fixture rewrites one form file for each reading, and row errors show up in the inherited list of
// warnings. The extraction tests at the end build their table in memory and need no form.
class BankImportParametersTest : public TBankTest {
 protected:
  // An output stream creates no folder, so without this step WriteForm would write nothing and
  // give no sign of it.
  void SetUp() override {
    TBankTest::SetUp();
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
  }
  // Replaces the whole form, so a test can read several forms one after the other. Binary mode
  // keeps the "\r\n" line ends exactly as given.
  void WriteForm(const std::string& text) {
    std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary) << text;
  }
  TBankImportParameters Read(const std::string& text) {
    WriteForm(text);
    TBankImportParameters p;
    p.FieldSeparator = 'x';  // the reader must put every default back
    // The mode for the loaded file is kept in the work record, not in the parameters, so it gets
    // its own wrong start value; 9 is none of the modes 1 to 3 that the tests expect.
    work.AfterLoadMode = 9;
    EXPECT_TRUE(ReadBankImportParameters("BANKY_EI.F01", p, work));
    return p;
  }
  // The prefix "[Imp_Typ" selects the sections to read, so "[Imp_Parametry]" in the same form adds
  // nothing to the table. The reader's messages are left in the warnings for the test to check.
  TImportDefinitionTable Rows(const std::string& text) {
    WriteForm(text);
    TImportDefinitionTable t;
    ReadImportRowDefinitions("BANKY_EI.F01", "[Imp_Typ", t);
    return t;
  }
  TBankAccountWork work;
};

TEST_F(BankImportParametersTest, AFormWithoutTheGeneralSectionsGivesEveryDefault) {
  // The only separator stands in an export section, so the ',' expected below also shows that
  // export settings do not reach the import.
  const TBankImportParameters p = Read("[Exp_Parametry]\r\nOddelovacVeFormulari=';'\r\n!KonecSekce\r\n");
  EXPECT_EQ(p.AccountFormat, 1);
  EXPECT_EQ(p.RecordStructure, 1);
  EXPECT_EQ(p.ContinuityOff, 0);
  EXPECT_EQ(p.FieldSeparator, ',');
  EXPECT_EQ(p.TextDelimiter, '"');
  EXPECT_EQ(p.DelimitedStart, 1);
  EXPECT_EQ(p.DebitCode, "1");
  EXPECT_EQ(p.CreditCode, "2");
  EXPECT_EQ(p.StornoDebitCode, "4");
  EXPECT_EQ(p.StornoCreditCode, "5");
  EXPECT_EQ(p.PaymentCode, "01");
  EXPECT_EQ(p.CollectionCode, "02");
  EXPECT_EQ(work.AfterLoadMode, 1);
}

TEST_F(BankImportParametersTest, TheGeneralSectionsSetTheirValues) {
  // Section names, keys and word values are written here in mixed case and are still recognised.
  // The last section has no "!KonecSekce" and ends with the file.
  const TBankImportParameters p = Read(
      "[imp_parametry]\r\n"
      "formatuctu=vnitrni\r\n"
      "StruktZaznamu=SHlavickami\r\n"
      "KontrolaNavaznosti=Ne\r\n"
      "OddelovacProm=';'\r\n"
      "OddelovacText='|'\r\n"
      "PocatekVariabFormatu=0\r\n"
      "ImpSoubor=vymazat\r\n"
      "!KonecSekce\r\n"
      "Debet=9 ; outside every section: ignored\r\n"
      "[Imp_KodUctovani]\r\n"
      "Debet=1,11\r\n"
      "StornoKredit=55\r\n"
      "!KonecSekce\r\n"
      "[Imp_KodOperace]\r\n"
      "Uhrada=0111\r\n"
      "Inkaso=22\r\n");
  EXPECT_EQ(p.AccountFormat, 0);
  EXPECT_EQ(p.RecordStructure, 0);
  EXPECT_EQ(p.ContinuityOff, 1);
  EXPECT_EQ(p.FieldSeparator, '\'');  // the line is cut at its ";"
  // No ";" cuts this line, so the character between the apostrophes is taken, unlike the separator
  // above.
  EXPECT_EQ(p.TextDelimiter, '|');
  EXPECT_EQ(p.DelimitedStart, 0);
  EXPECT_EQ(work.AfterLoadMode, 2);
  // A list of codes is kept as one text with its comma; the "Debet=9" between the sections has
  // left no trace.
  EXPECT_EQ(p.DebitCode, "1,11");
  EXPECT_EQ(p.StornoCreditCode, "55");
  EXPECT_EQ(p.PaymentCode, "01");
  EXPECT_EQ(p.CollectionCode, "22");
}

TEST_F(BankImportParametersTest, SwitchValuesAreReadAsTheTableSays) {
  struct TCase {
    std::string line;
    uint8_t continuityOff, afterLoad;
  } cases[] = {
      {"KontrolaNavaznosti=ano", 0, 1},
      {"KontrolaNavaznosti=", 1, 1},
      {"ImpSoubor=Kopie", 0, 1},
      {"ImpSoubor=PONECHAT", 0, 3},
  };
  // An empty "KontrolaNavaznosti=" switches the check off, while a form without the line leaves it
  // on. Read puts the wrong start values back each time, so no case can pass on what the one
  // before it left.
  for (const TCase& c : cases) {
    const TBankImportParameters p = Read("[Imp_Parametry]\r\n" + c.line + "\r\n");
    EXPECT_EQ(p.ContinuityOff, c.continuityOff) << c.line;
    EXPECT_EQ(work.AfterLoadMode, c.afterLoad) << c.line;
  }
}

TEST_F(BankImportParametersTest, AMissingFormIsReportedAndRefused) {
  TBankImportParameters p;
  EXPECT_FALSE(ReadBankImportParameters("CHYBI.F01", p, work));
  EXPECT_FALSE(warnings.empty());
}

TEST_F(BankImportParametersTest, RecordTypeSectionsHoldTheirRows) {
  const TImportDefinitionTable t = Rows(
      "[Imp_Parametry]\r\nStruktZaznamu=SHlavickami\r\n!KonecSekce\r\n"
      "[Imp_TypHlavicka] header lines\r\n"
      "'074'=P,3,1\r\n"
      "@CUPK=P,16,4\r\n"
      "@DVYST=P,6,109,'ddmmrr'\r\n"
      "@PORCIS=P\r\n"
      "!KonecSekce\r\n"
      "@IGNORED=P,1,1\r\n"
      "[Imp_TypPolozka]\r\n"
      "'075'=P,3,1\r\n"
      "@DSPL=X,6,123\r\n"
      "!KonecSekce\r\n");
  // Two sections count, because the general section does not begin with the prefix.
  ASSERT_EQ(t.Count, 2);
  const auto& header = t.Sections[0];
  // Text behind the closing bracket is not part of the section's name.
  EXPECT_EQ(header[0].Section, "[Imp_TypHlavicka]");
  // An identification row loses its apostrophes in the table, while a variable keeps its "@".
  EXPECT_EQ(header[0].Key, "074");
  EXPECT_EQ(header[0].WordType, 'P');
  EXPECT_EQ(header[0].Length, 3);
  EXPECT_EQ(header[0].Position, 1);
  EXPECT_EQ(header[2].Key, "@DVYST");
  EXPECT_EQ(header[2].Picture, "ddmmrr");
  EXPECT_EQ(header[3].Length, 7);  // the key's length
  EXPECT_EQ(header[3].Position, 0);
  EXPECT_EQ(header[4].WordType, 0);  // the row after the section end is not read
  EXPECT_EQ(header[3].Section, "[Imp_TypHlavicka]");
  const auto& item = t.Sections[1];
  EXPECT_EQ(item[1].WordType, 'X');  // stored after the message
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Chybný typ slova: <X>, platí pouze <P,V>."));
  EXPECT_THAT(warnings[0], HasSubstr("Import bankovních transakcí"));
  TBankImportParameters p;
  // The line has 130 characters and the field would take 123 to 128, so the empty result comes
  // from the word type X and not from a short line.
  EXPECT_EQ(GetImportVariable(std::string(130, '1'), "@DSPL", 1, t, p), "");
}

TEST_F(BankImportParametersTest, AnEleventhSectionStopsTheReadingAndTheTenStay) {
  std::string form;
  for (int n = 1; n <= 11; ++n) form += "[Imp_Typ" + std::to_string(n) + "]\r\n'" + std::to_string(n) + "'=P,2,1\r\n";
  const TImportDefinitionTable t = Rows(form);
  EXPECT_EQ(t.Count, 10);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Překročení max. počtu sekcí: <10>."));
  EXPECT_THAT(warnings.back(), HasSubstr("[Imp_Typ11]"));
  TBankImportParameters p;
  // Section indexes start at 0, so the tenth section is 9. The rows compare two characters: "10"
  // does not match the key "1" of the first section.
  EXPECT_EQ(IdentifyImportLine("10 line", t, p), 9);
  // The eleventh section was not stored, and "11" is not taken for section "1" either.
  EXPECT_EQ(IdentifyImportLine("11 line", t, p), -1);
}

TEST_F(BankImportParametersTest, ATwentyFirstRowStopsTheReading) {
  std::string form = "[Imp_TypA]\r\n";
  for (int n = 1; n <= 21; ++n) form += "@V" + std::to_string(n) + "=P,1," + std::to_string(n) + "\r\n";
  const TImportDefinitionTable t = Rows(form);
  // The twentieth row, at index 19, is the last one stored; the next one only brings the warning.
  EXPECT_EQ(t.Sections[0][19].Key, "@V20");
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Překročení max. počtu řádků sekce: <20>."));
}

TEST_F(BankImportParametersTest, AKonecLineEndsBothReaders) {
  const std::string form =
      "[Imp_Parametry]\r\nStruktZaznamu=SHlavickami\r\n"
      "[Imp_TypA]\r\n'A'=P,1,1\r\n!KonecSekce\r\n"
      "  [Konec]  \r\n"
      "[Imp_Parametry]\r\nKontrolaNavaznosti=Ne\r\n"
      "[Imp_TypB]\r\n'B'=P,1,1\r\n";
  // Blanks around "[Konec]" do not matter. The settings before it hold, while the "Ne" after it is
  // not read, so the continuity check stays on.
  const TBankImportParameters p = Read(form);
  EXPECT_EQ(p.RecordStructure, 0);
  EXPECT_EQ(p.ContinuityOff, 0);
  EXPECT_EQ(Rows(form).Count, 1);
}

// A file whose reads fail from a byte on (a disk error in the middle).
class TReadsFailFrom : public platform::TFileSystem {
 public:
  explicit TReadsFailFrom(off_t from) : from_(from) {}
  // Only the start of a read decides: one that begins below the limit is passed on whole, even if
  // it reaches past it. The error is returned as a negative code, not through errno.
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    return pos >= from_ ? -EIO : platform::TFileSystem::PRead(fd, buf, n, pos);
  }

 private:
  off_t from_;
};

// A read error inside the form shows the file-error box with the error and
// ends both readers with the lines read before it.
TEST_F(BankImportParametersTest, AReadErrorInsideTheFormEndsTheReadingWithTheErrorBox) {
  // These sections lie at the very start of the form, well below the failing offset 4096.
  std::string form = "[Imp_Parametry]\r\nFormatUctu=Vnitrni\r\n[Imp_TypA]\r\n'A'=P,1,1\r\n!KonecSekce\r\n";
  while (form.size() < 5000) form += "; komentar ..........................................\r\n";
  // The padding has brought the form to at least 5000 bytes, so everything added here lies behind
  // the offset where reads fail.
  form += "[Imp_Parametry]\r\nStruktZaznamu=SHlavickami\r\n!KonecSekce\r\n[Imp_TypB]\r\n'B'=P,1,1\r\n";
  WriteForm(form);
  std::vector<int> errors;
  common::SmallDialogSources().reportFileError.Set([&](std::string_view, std::string_view, int e) {
    errors.push_back(e);
    return true;
  });
  TReadsFailFrom failing(4096);
  TBankImportParameters p;
  TImportDefinitionTable t;
  {
    const platform::TFileSystemScope scope(failing);
    // An error in the middle is no refusal: the reader still returns true with what it has, unlike
    // for a missing form.
    EXPECT_TRUE(ReadBankImportParameters("BANKY_EI.F01", p, work));
    ReadImportRowDefinitions("BANKY_EI.F01", "[Imp_Typ", t);
  }
  // The hook is global and refers to the local list of errors, so it must be taken off before the
  // test ends.
  common::SmallDialogSources().reportFileError.Reset();
  // One report for each reader; the EIO of the file system arrives as the drive-not-ready code.
  EXPECT_EQ(errors, (std::vector<int>{platform::deDriveNotReady, platform::deDriveNotReady}));
  EXPECT_EQ(p.AccountFormat, 0);    // read before the error
  EXPECT_EQ(p.RecordStructure, 1);  // after it: the default
  EXPECT_EQ(t.Count, 1);
  // The whole file reads as before.
  warnings.clear();
  EXPECT_EQ(Read(form).RecordStructure, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BankImportParametersTest, RowErrorsAreWarnedAndTheRestIsRead) {
  const TImportDefinitionTable t =
      Rows("[Imp_TypA]\r\n'A'=P,1,1\r\n@CUPK\r\nBEZ=P,1,1\r\n@VSPK=P,x,2\r\n@KSPK=P,4,5\r\n");
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_THAT(warnings[0], HasSubstr("Řádek musí obsahovat znak přiřazení <=>."));
  EXPECT_THAT(warnings[1], HasSubstr("Řádek musí začínat znakem <@> nebo <'>."));
  EXPECT_THAT(warnings[2], HasSubstr("Chyba formátu čísla <x>"));
  // A faulty row keeps its place in the section, marked '?', so the rows after it do not move up:
  // "@VSPK" is at index 3, behind the rows "@CUPK" and "BEZ".
  EXPECT_EQ(t.Sections[0][1].WordType, '?');
  EXPECT_EQ(t.Sections[0][3].Key, "@VSPK");
  EXPECT_EQ(t.Sections[0][3].Length, 5);  // the key's length in place of the bad number
  EXPECT_EQ(t.Sections[0][4].Position, 5);
}

// Variables of fixed and delimited lines.
class ImportVariableTest : public ::testing::Test {
 protected:
  // Fills section 0 only. A test that wants more sections sets Count itself, and the rows must fit
  // into the 20 of a section.
  static TImportDefinitionTable Table(std::vector<TImportRowDefinition> rows) {
    TImportDefinitionTable t;
    t.Count = 1;
    for (size_t i = 0; i < rows.size(); ++i) t.Sections[0][i] = rows[i];
    return t;
  }
  static TImportRowDefinition Row(std::string key, char type, int16_t length, int16_t position) {
    TImportRowDefinition r;
    r.Key = key;
    r.WordType = type;
    r.Length = length;
    r.Position = position;
    return r;
  }
};

TEST_F(ImportVariableTest, DelimitedFieldsEndAtTheirSeparator) {
  // For type V the last number is the field's number in the line, not a character position.
  const TImportDefinitionTable t =
      Table({Row("H", 'V', 1, 0), Row("@F1", 'V', 0, 1), Row("@F2", 'V', 0, 2), Row("@F3", 'V', 0, 3)});
  TBankImportParameters start0;
  start0.DelimitedStart = 0;
  // Left at its defaults, where DelimitedStart is 1: the first field then comes back empty, while
  // the second keeps its number.
  const TBankImportParameters start1;
  struct TCase {
    std::string line;
    const TBankImportParameters* p;
    std::string f1, f2, f3;
  } cases[] = {
      {"a,b", &start0, "a", "", ""},
      {"a,b,", &start0, "a", "b", ""},
      {"a,\"b,c\",d", &start0, "a", "b,c", ""},
      {"a,\"b,c\",d", &start1, "", "b,c", ""},
      {"x, \"two\" ,\"\",", &start1, "", "two", ""},
  };
  // A field without a separator behind it is not found: "a,b" gives no second field, "a,b," gives
  // "b". A comma between text delimiters does not end a field, and the delimiters and outer blanks
  // are removed.
  for (const TCase& c : cases) {
    EXPECT_EQ(GetImportVariable(c.line, "@F1", 0, t, *c.p), c.f1) << c.line;
    EXPECT_EQ(GetImportVariable(c.line, "@F2", 0, t, *c.p), c.f2) << c.line;
    EXPECT_EQ(GetImportVariable(c.line, "@F3", 0, t, *c.p), c.f3) << c.line;
  }
  // Field number 0 never finds its field; a name not in the section is empty.
  EXPECT_EQ(GetImportVariable("a,b,c,", "H", 0, t, start0), "");
  EXPECT_EQ(GetImportVariable("a,b,c,", "@F9", 0, t, start0), "");
}

TEST_F(ImportVariableTest, LinesAreRecognisedByTheirIdentificationRows) {
  TImportDefinitionTable t = Table({Row("074", 'P', 3, 1), Row("@CUPK", 'P', 16, 4)});
  // Table has set Count to 1; without this the two sections added below would not be searched.
  t.Count = 3;
  t.Sections[1][0] = Row("075", 'P', 3, 1);
  t.Sections[2][0] = Row("\"P\"", 'V', 0, 2);  // field 2 with its delimiters, as written
  TBankImportParameters p;
  p.DelimitedStart = 0;
  EXPECT_EQ(IdentifyImportLine("0741234", t, p), 0);
  EXPECT_EQ(IdentifyImportLine("0751234", t, p), 1);
  EXPECT_EQ(IdentifyImportLine("x,\"P\",y", t, p), 2);
  EXPECT_EQ(IdentifyImportLine("x,P,y", t, p), -1);  // the identification is not cleaned
  EXPECT_EQ(IdentifyImportLine("07", t, p), -1);
  // Position 4 and length 16 cover the three blanks and the first 13 digits; the last three
  // digits, "890", lie outside the field.
  EXPECT_EQ(GetImportVariable("074   0000001234567890", "@CUPK", 0, t, p), "0000001234567");  // trimmed
  EXPECT_EQ(GetImportVariable("074", "@CUPK", 0, t, p), "");  // past the end of the line
  t.Sections[0][0].Position = 0;                              // an identification row at position 0 never matches
  EXPECT_EQ(IdentifyImportLine("0741234", t, p), -1);
}

}  // namespace
}  // namespace orb::bank::test
