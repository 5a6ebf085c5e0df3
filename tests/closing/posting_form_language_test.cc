// The posting-form language: how lines split into identifier and value,
// and one table of statements, each loaded in its section of a small
// valid form, accepted or refused with the exact message of its error
// block; the values a form stores (type merge, references, defaults of
// the input-only mode).
#include "closing/core/posting_form_language.h"

#include "posting_form_fixture.h"

namespace orb::closing::test {
namespace {

TEST(PostingFormLine, SplitsStatementsAndIgnoresTheRest) {
  struct TCase {
    std::string line;
    bool statement;
    std::string identifier, value;
  };
  // Blanks around the value and one leading equals sign are dropped, while later equals signs
  // belong to the value, so @IPODM = MESIC=3 gives MESIC=3. A name with nothing after it is no
  // statement, but @IPODM = is one with an empty value, which the loader can then refuse. The
  // identifier keeps the case it was written in.
  const std::vector<TCase> cases = {
      {"@GTEXT Rozpuštění režie", true, "GTEXT", "Rozpuštění režie"},
      {"   @gtext = Režie   ", true, "gtext", "Režie"},
      {"@GTEXT =Režie", true, "GTEXT", "Režie"},
      {"@GTEXT= Režie", true, "GTEXT", "Režie"},
      {"@IPODM = MESIC=3", true, "IPODM", "MESIC=3"},
      {"@ID=v", false, "", ""},  // no blank after the name
      {"@IPODM", false, "", ""},
      {"; @GTEXT Režie", false, "", ""},  // the whole line is a comment
      {"@GTEXT Režie ; poznámka", true, "GTEXT", "Režie"},
      {"[VSTUP]", true, "VSTUP", ""},
      {"[ vystup ] zbytek", true, "vystup", ""},
      {"[VSTUP", false, "", ""},
      {"Rozpouštění nákladů střediska", false, "", ""},
      {"text @GTEXT Režie", false, "", ""},
      {"@IPODM =", true, "IPODM", ""},
  };
  for (const TCase& c : cases) {
    std::string identifier, value;
    // The splitter works on Kamenický bytes as they stand in a form file; the value is converted
    // back to UTF-8 only for the comparison.
    EXPECT_EQ(SplitFormLine(Utf8ToKamenicky(c.line), identifier, value), c.statement) << c.line;
    // For a line that is no statement the two output strings are not checked, so callers should
    // not rely on them.
    if (!c.statement) continue;
    EXPECT_EQ(identifier, c.identifier) << c.line;
    EXPECT_EQ(KamenickyToUtf8(value), c.value) << c.line;
  }
}

TEST(PostingFormLine, IdentifiersAreFoundInAnyCaseAndSortedIntoTheirClass) {
  // The lookup returns a null pointer for an unknown name, so this is asserted before the results
  // below are dereferenced.
  ASSERT_NE(FindFormVariable("isuaur"), nullptr);
  EXPECT_EQ(FindFormVariable("isuaur")->cls, fcInput);
  EXPECT_EQ(FindFormVariable("GOSTREDB")->cls, fcGlobal);
  EXPECT_FALSE(FindFormVariable("GOSTREDB")->tableG1);
  EXPECT_EQ(FindFormVariable("OOJ2X")->cls, fcOutput);
  EXPECT_EQ(FindFormVariable("Vystup")->section, fsVystup);
  EXPECT_EQ(FindFormVariable("ISTREDY"), nullptr);
}

// One letter replaces the last letter of the type. With two letters the first goes to the last
// place and the second to the front, so GAI with XY becomes YAX; the middle letter stays.
TEST(PostingFormLine, TypeLettersMergeIntoThePostingType) {
  EXPECT_EQ(MergePostingType("GAI", "X"), "GAX");
  EXPECT_EQ(MergePostingType("GAI", "XY"), "YAX");
}

// One statement in the section named, inside a form that is valid without it.
class PostingFormStatementTest : public TPostingFormTest {
 protected:
  std::vector<std::string> Load(const std::string& section, const std::string& statement) {
    auto at = [&](const std::string& s) { return section == s ? statement : std::string(); };
    WriteForm("U2024A03.F01", {"Rozpouštění režie", "[ZACATEK]", at("G"), "[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000",
                               at("I"), "[VYSTUP]", at("O"), "[KONEC]"});
    LoadPostingForm(1, "U2024A03.F01", work);
    // The messages are read back from the protocol file, so a case must start without an old
    // protocol.
    return ErrorMessages();
  }
};

TEST_F(PostingFormStatementTest, EachStatementIsAcceptedOrRefusedWithItsMessage) {
  // One character over the limit of 128.
  const std::string long129(129, 'x');
  struct TCase {
    std::string section, statement, message;  // an empty message: accepted
  };
  // Boundary values sit on both sides of the limits, such as 0.001 and 0,0009 for the coefficient,
  // which accepts a comma or a point. ITEXT has two limits: more than 128 characters is too long a
  // text, and 51 to 128 too long a description. With 300 characters the line is cut at 255, and
  // without the seven characters of the name and blank 248 remain. IMETN 7 is in range but refused
  // because GM7 is empty, while IMETN 6 has a default method.
  const std::vector<TCase> cases = {
      {"G", "@GPOPIS 4", "Hodnota [4] je mimo povolený rozsah <1..3>"},
      {"G", "@GPOPIS 3", ""},
      {"I", "@ISUAUR 51800", "Číslo účtu musí být uvedeno na 6 míst"},
      {"I", "@ISUAUR 000999", "Číslo účtu mimo povolený rozsah <001000..999999>"},
      {"I", "@ISUAUR 51800A", "Číslo účtu mimo povolený rozsah <001000..999999>"},
      {"O", "@OKOEF 0,5", ""},
      {"O", "@OKOEF 0.001", ""},
      {"O", "@OKOEF 1000", "Koeficient mimo povolený rozsah <0,001..999>"},
      {"O", "@OKOEF 0,0009", "Koeficient mimo povolený rozsah <0,001..999>"},
      {"I", "@IMETN 7", "Metoda není ještě definována ..."},
      {"I", "@IMETN 11", "Metoda mimo povolený rozsah <1..10>"},
      {"I", "@IMETN 6", ""},
      {"I", "@ITEXT " + long129, "Příliš dlouhý text. Délka textu je [129] znaků, maximum je [128]."},
      // A line is read to 255 characters.
      {"I", "@ITEXT " + std::string(300, 'x'), "Příliš dlouhý text. Délka textu je [248] znaků, maximum je [128]."},
      {"I", "@ITEXT " + std::string(51, 'x'), "Příliš dlouhý popis. Délka je [51] znaků, maximum je [50]."},
      {"I", "@IPODM =", "Proměnná nemá přiřazenu žádnou hodnotu"},
      {"I", "@GTEXT Režie", "Proměnná není v sekci povolena"},
      {"G", "@ISUAUR 518000", "Proměnná není v sekci povolena"},
      {"I", "@ISUAUX 518000", "Neznámý identifikátor proměnné"},
      {"I", "@ID=v", ""},
      {"G", "@GSTOPZPRAC mozna", "Hodnota přepínače není povolena"},
      {"G", "@GSTOPZPRAC Zap", ""},
      {"G", "@GTYPZPRAC OBA", "Neznámá hodnota. Povoleno [VSTUP_VYSTUP, POUZE_VSTUP]."},
      {"I", "@ITYPZPRAC ROZPUSTIT", "Neznámá hodnota. Povoleno [Normal, Uzaverka, Jednostr]."},
      {"I", "@IUCTOVAT NA_STRANU", "Neznámá hodnota. Povoleno [Na_Md, Na_Dal]."},
      {"I", "@IUCTOVAT na_md", ""},
      {"I", "@IDOKLAD 1000000", "Číslo dokladu mimo povolený rozsah <1..999999>"},
      {"I", "@IDOKLAD 0", "Číslo dokladu mimo povolený rozsah <1..999999>"},
      {"I", "@ISTRED 12a", "Chyba v definici množiny."},
      {"I", "@ISTRED 100..199,-150", ""},
      {"I", "@ITYP ABC", "Délka [3], je mimo povolený rozsah <1..2>"},
      {"G", "@GM1 NEZNAME", "Metodu nelze vyhodnotit ..."},
      {"G", "@GM7 ZuMd*2", ""},
      {"G", "@GM7 " + std::string(101, '1'), "Příliš dlouhý text. Délka textu je [101] znaků, maximum je [100]."},
      {"O", "@OTEXT @GM1", "Odkaz na neznámou proměnnou [GM1]"},
      {"O", "@OTEXT Režie @GTEXT", "Odkaz na neznámou proměnnou [GTEXT]"},
      {"O", "@OTEXT @gp3", "Odkaz na nenaplněnou proměnou [gp3]"},
      {"O", "@OTEXT @GKOEF", ""},
      {"I", "@IPODM MESIC>2", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.statement);
    // The error flag lives in the work area and would carry over from a refused statement, so a
    // fresh area is needed, and with it the protocol name has to be set again.
    work = TPostingWorkArea{};
    work.Protocol.Name = dir.path() + "/_P000001.TXT";
    platform::DeleteFile(work.Protocol.Name);
    const std::vector<std::string> errors = Load(c.section, c.statement);
    if (c.message.empty()) {
      EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
      EXPECT_FALSE(work.ErrorFlag);
    } else {
      // Comparing the whole list also proves that one fault produces a single error block.
      EXPECT_EQ(errors, std::vector<std::string>{c.message});
      EXPECT_TRUE(work.ErrorFlag);
    }
  }
}

// The first input relies mostly on defaults and the second sets its own type and blocking, so the
// two records show which values come from the form, the globals or the built-in defaults.
TEST_F(PostingFormStatementTest, StoredValuesFollowTheDefaultsAndTheMerge) {
  WriteForm("U2024A03.F01",
            {"[ZACATEK]", "@GIOJ2X 5", "@GKOEF 2,5", "@GM7 ZuMd*2", "[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000",
             "@ITYP X", "@IMETN 7", "[VSTUP]", "@ISUAUR 518100", "@ISUAUS 599000", "@ITYP XY", "@IPODMB 1",
             "@ISTREDB 100", "[VYSTUP]", "@OTEXT @GKOEF", "@OKOEF 0,5", "[KONEC]"});
  LoadPostingForm(1, "U2024A03.F01", work);
  ASSERT_TRUE(ErrorMessages().empty());
  const std::vector<TInputDefinition> in = Definitions<TInputDefinition>(1, true);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].ITYP.str(), "GAX");
  EXPECT_EQ(in[1].ITYP.str(), "YAX");
  // Method 7 can be chosen because @GM7 was filled earlier in the form; the second input names no
  // method and gets 1.
  EXPECT_EQ(in[0].IMETN, 7);
  EXPECT_EQ(in[1].IMETN, 1);
  EXPECT_EQ(in[0].IMETZ, 2);
  EXPECT_EQ(in[0].IPODM.str(), "1");
  // The default text has 20 characters and is padded with blanks to 50. The padding is counted in
  // characters of the one-byte encoding, not in UTF-8 bytes.
  EXPECT_EQ(KamenickyToUtf8(in[0].ITEXT.str()), "Automatické účtování" + std::string(30, ' '));
  // The document number is a text of six characters aligned to the right.
  EXPECT_EQ(in[0].IDOKLAD.str(), "  9415");
  EXPECT_EQ(in[0].ITYPZPRAC, imNormal);
  EXPECT_EQ(in[0].IUCTOVAT, sdCredit);
  EXPECT_EQ(in[0].IMINUSN, swOn);
  EXPECT_EQ(in[0].IOTOCSTRANU, swOff);
  EXPECT_EQ(double(in[0].One), 1.0);
  // The OJ2 zeroing default of table G2 sets the flag; blocking needs a set
  // and the condition.
  EXPECT_EQ(in[0].X[fdOj2].str(), "5");
  EXPECT_EQ(in[0].KeyZeroing, 1);
  EXPECT_EQ(in[0].Blocking, 0);
  // The second input has both @IPODMB and @ISTREDB, the first has neither.
  EXPECT_EQ(in[1].Blocking, 1);
  const std::vector<TOutputDefinition> out = Definitions<TOutputDefinition>(1, false);
  ASSERT_EQ(out.size(), 1u);
  // The output belongs to the input section before it, here the second, counted from 1.
  EXPECT_EQ(out[0].InputOrdinal, 2);
  // The reference @GKOEF is replaced while the form is loaded, so the record holds the number and
  // not the name: 2.5 in ten characters with five decimals, then 40 blanks up to 50.
  EXPECT_EQ(out[0].OTEXT.str(), "   2.50000" + std::string(40, ' '));
  EXPECT_EQ(double(out[0].OKOEF), 0.5);
  EXPECT_EQ(out[0].OTYP.str(), "GAO");
  EXPECT_EQ(out[0].OMETN, 3);
  EXPECT_EQ(out[0].OMETZ, 4);
}

TEST_F(PostingFormStatementTest, InputOnlyModeResetsTheDefaultsThatLaterStatementsMayChange) {
  // The mode statement stands before @GM2, so the explicit method remains over what the mode sets.
  // An output section is not needed here.
  WriteForm("U2024A03.F01", {"[ZACATEK]", "@GTYPZPRAC POUZE_VSTUP", "@GM2 ZuMd", "[VSTUP]", "@ISUAUR 518000",
                             "@ISUAUS 599000", "[KONEC]"});
  LoadPostingForm(1, "U2024A03.F01", work);
  ASSERT_TRUE(ErrorMessages().empty());
  TPostingFormGlobals g{};
  // The globals are read from the compiled file of form 1 and not from work, which also checks
  // that they were saved.
  ASSERT_TRUE(ReadFormGlobals(1, g));
  EXPECT_EQ(g.GTYPZPRAC, fmInputOnly);
  // Method 1 is ZuMdDal in this mode, whereas the two-sided mode starts with BrMdDal.
  EXPECT_EQ(g.GM[0].str(), "ZuMdDal");
  EXPECT_EQ(g.GM[1].str(), "ZuMd");
  EXPECT_EQ(g.GM[5].str(), "ZuDal");
  const std::vector<TInputDefinition> in = Definitions<TInputDefinition>(1, true);
  ASSERT_EQ(in.size(), 1u);
  // The mode also changes input defaults: the document number is 9411 instead of 9415, and the
  // minus switch is off instead of on.
  EXPECT_EQ(in[0].IDOKLAD.str(), "  9411");
  EXPECT_EQ(in[0].IMINUSN, swOff);
}

}  // namespace
}  // namespace orb::closing::test
