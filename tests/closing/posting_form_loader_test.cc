// The loader of posting forms: the error block of a faulty form as the
// protocol holds it, the three work files with their records at the
// offsets other steps read, and the section rules (what a closing keyword
// stores, what stays unstored).
#include "closing/core/base_item_file.h"
#include "closing/core/posting_form_loader.h"

#include "posting_form_fixture.h"
#include "common/document_services.h"

namespace orb::closing::test {
namespace {

class PostingFormLoaderTest : public TPostingFormTest {
 protected:
  // The folder name is kept in Kamenický, while ProtocolLines returns UTF-8, so it is converted
  // before it is used in expected lines.
  std::string FormsFolder() const { return KamenickyToUtf8(shell::GetFormsFolder()); }
};

// The form also lacks @ISUAUS, yet only one block is expected: after the first fault the closing
// of the section adds no complaint about the account.
TEST_F(PostingFormLoaderTest, AFaultyStatementWritesItsErrorBlockAndNoLoadLine) {
  WriteForm("U2024A03.F01", {"Rozpouštění režie", "[ZACATEK]", "@GPOPIS 4", "[VSTUP]", "@ISUAUR 518000", "[KONEC]"});
  LoadPostingForm(1, "U2024A03.F01", work);
  const std::vector<std::string> expected = {
      "Soubor    : " + FormsFolder() + "U2024A03.F01",
      "Řádek --- : 3",
      "Proměnná  : GPOPIS",
      "Hodnota   : 4",
      "Chyba *** : Hodnota [4] je mimo povolený rozsah <1..3>",
      "",
  };
  EXPECT_EQ(ProtocolLines(), expected);
  EXPECT_TRUE(work.ErrorFlag);
  // Once the form is faulty nothing more is stored.
  EXPECT_TRUE(Definitions<TInputDefinition>(1, true).empty());
}

TEST_F(PostingFormLoaderTest, AMissingAccountIsFoundWhenTheSectionCloses) {
  struct TCase {
    std::vector<std::string> input;
    std::string variable, message;
  };
  // Two-sided posting needs both accounts and names the one that is absent. One-sided posting with
  // neither account names iSuAuR and has its own message. The protocol writes these names in mixed
  // case, so the comparison must keep it.
  const std::vector<TCase> cases = {
      {{"@ISUAUR 518000"}, "iSuAuS", "Chybí číslo účtu"},
      {{"@ISUAUS 599000"}, "iSuAuR", "Chybí číslo účtu"},
      {{"@ITYPZPRAC JEDNOSTR"}, "iSuAuR", "Chybí účet pro jednostranný zápis"},
  };
  for (const TCase& c : cases) {
    work = TPostingWorkArea{};
    work.Protocol.Name = dir.path() + "/_P000001.TXT";
    platform::DeleteFile(work.Protocol.Name);
    std::vector<std::string> lines = {"[ZACATEK]", "[VSTUP]"};
    lines.insert(lines.end(), c.input.begin(), c.input.end());
    lines.push_back("[KONEC]");
    WriteForm("U2024A03.F01", lines);
    LoadPostingForm(1, "U2024A03.F01", work);
    const std::vector<std::string> expected = {
        "Soubor    : " + FormsFolder() + "U2024A03.F01",
        "Řádek --- : " + std::to_string(lines.size()),  // the line of KONEC
        "Proměnná  : " + c.variable,
        "Hodnota   : ",
        "Chyba *** : " + c.message,
        "",
    };
    EXPECT_EQ(ProtocolLines(), expected) << c.input[0];
    EXPECT_TRUE(Definitions<TInputDefinition>(1, true).empty()) << c.input[0];
  }
}

TEST_F(PostingFormLoaderTest, TheWorkFilesHoldTheRecordsAtTheirOffsets) {
  WriteForm("U2024A03.F01", {"[ZACATEK]", "@GIMETN 2", "@GSTOPZPRAC ANO", "[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000",
                             "@IZAKAZ 12", "[VYSTUP]", "@OSUAUF 5", "@OMETZ 6", "[KONEC]"});
  LoadPostingForm(2, "U2024A03.F01", work);
  ASSERT_TRUE(ErrorMessages().empty());
  // A form without faults leaves just the load line.
  EXPECT_EQ(ProtocolLines(), std::vector<std::string>{" - načtení formuláře : " + FormsFolder() + "U2024A03.F01"});

  const std::string name = CompiledFormFileName(2);
  // The A is the place-of-entry code set by the fixture and 02 is the form number, so forms do not
  // overwrite each other's files.
  EXPECT_EQ(name.substr(name.size() - 12), "U____A__.X02");
  const std::string g = ReadFileBytes(name);
  // The size is 4 single bytes, 10 methods of 101 bytes, 4 method numbers and 5 accounts of 7
  // bytes: 4 + 1010 + 4 + 35 = 1053.
  ASSERT_EQ(g.size(), 1053u);
  // The explicit length is needed because the text contains zero bytes, at which a plain literal
  // would end.
  EXPECT_EQ(g.substr(0, 4), std::string("\x00\x01\x00\x01", 4));  // mode, stop, 0, detail
  // Strings are stored as a length byte followed by the characters. The literal is split after the
  // length because B is a hexadecimal digit and would otherwise be read as part of the escape;
  // digits in the accounts below need the same split.
  EXPECT_EQ(g.substr(4, 8),
            "\x07"
            "BrMdDal");
  // A method slot is a length byte and 100 characters, so the second method starts 101 bytes after
  // the first.
  EXPECT_EQ(g.substr(4 + 101, 8),
            "\x07"
            "BrDalMd");
  EXPECT_EQ(g.substr(4 + 6 * 101, 1), std::string(1, '\0'));  // GM7 empty
  // The first number comes from @GIMETN 2; the others are the defaults for the remaining method
  // choices.
  EXPECT_EQ(g.substr(1014, 4), "\x02\x02\x03\x04");
  EXPECT_EQ(g.substr(1018, 35),
            "\x06"
            "611111\x06"
            "611110\x06"
            "611120\x06"
            "121100\x06"
            "121200");

  const std::vector<TInputDefinition> in = Definitions<TInputDefinition>(2, true);
  // Definitions overwrites storedLength with the length of the file it has just read, so this
  // check must precede the reading of the outputs.
  EXPECT_EQ(storedLength, 4911);
  ASSERT_EQ(in.size(), 1u);
  const std::string i(reinterpret_cast<const char*>(RecordBytes(in[0])), sizeof in[0]);
  EXPECT_EQ(i.substr(0, 12), std::string(12, '\0'));
  // The condition defaults to 1, so an input without @IPODM always applies. Its field takes a
  // length byte and 128 characters, which leads from offset 12 to the switches at 141.
  EXPECT_EQ(i.substr(12, 2),
            "\x01"
            "1");                                   // IPODM
  EXPECT_EQ(i.substr(141, 4), "\x01\x01\x01\x02");  // NORMAL, NA_DAL, minus on, turn off
  EXPECT_EQ(i.substr(403, 3),
            "\x02"
            "12");                                            // IZAKAZ
  EXPECT_EQ(i.substr(4663, 6), std::string(RealBytes(1.0)));  // the real 1.0
  EXPECT_EQ(i.substr(4833, 14),
            "\x06"
            "518000\x06"
            "599000");                       // ISUAUR, ISUAUS
  EXPECT_EQ(i.substr(4847, 2), "\x02\x02");  // IMETN from GIMETN, IMETZ
  EXPECT_EQ(i.substr(4849, 1), "\x32");      // ITEXT of 50
  // The last eleven bytes are the document number (1 + 6) and the posting type (1 + 3), ending
  // exactly at the record length of 4911.
  EXPECT_EQ(i.substr(4900, 11),
            "\x06"
            "  9415\x03GAI");

  const std::vector<TOutputDefinition> out = Definitions<TOutputDefinition>(2, false);
  EXPECT_EQ(storedLength, 2789);
  ASSERT_EQ(out.size(), 1u);
  const std::string o(reinterpret_cast<const char*>(RecordBytes(out[0])), sizeof out[0]);
  // The ordinal is a four-byte integer with its lowest byte first.
  EXPECT_EQ(o.substr(4, 4), std::string("\x01\x00\x00\x00", 4));  // follows input 1
  EXPECT_EQ(o.substr(782, 2),
            "\x01"
            "5");                                             // OSUAUF
  EXPECT_EQ(o.substr(2719, 6), std::string(RealBytes(1.0)));  // OKOEF
  EXPECT_EQ(o.substr(2776, 11),
            "\x06"
            "  9415\x03GAO");
  // OMETN was not given and takes the global default 3, while @OMETZ 6 replaces the default 4.
  EXPECT_EQ(o.substr(2787, 2), "\x03\x06");  // OMETN, OMETZ
}

TEST_F(PostingFormLoaderTest, SectionKeywordsDecideWhatIsStored) {
  struct TCase {
    std::string title;
    std::vector<std::string> lines;
    size_t inputs, outputs;
    int firstOrdinal;  // of the first output
  };
  // VYSTUP before any input is stored with ordinal 0. Returning to ZACATEK drops the open input
  // although both its accounts are filled. Two empty VYSTUP sections give two outputs made of
  // defaults, both belonging to input 1, and that form shows that ZACATEK may be left out.
  const std::vector<TCase> cases = {
      {"only ZACATEK and KONEC", {"[ZACATEK]", "[KONEC]"}, 0, 0, 0},
      {"VYSTUP before VSTUP",
       {"[ZACATEK]", "[VYSTUP]", "[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000", "[KONEC]"},
       1,
       1,
       0},
      {"ZACATEK after VSTUP",
       {"[ZACATEK]", "[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000", "[ZACATEK]", "[KONEC]"},
       0,
       0,
       0},
      {"two outputs", {"[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000", "[VYSTUP]", "[VYSTUP]", "[KONEC]"}, 1, 2, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.title);
    work = TPostingWorkArea{};
    WriteForm("U2024A03.F01", c.lines);
    LoadPostingForm(1, "U2024A03.F01", work);
    EXPECT_FALSE(work.ErrorFlag);
    // The globals file is written at full size even when the form defines no inputs or outputs.
    EXPECT_EQ(ReadFileBytes(CompiledFormFileName(1)).size(), 1053u);
    EXPECT_EQ(Definitions<TInputDefinition>(1, true).size(), c.inputs);
    const std::vector<TOutputDefinition> out = Definitions<TOutputDefinition>(1, false);
    // The count is asserted first because the first record is read right after it.
    ASSERT_EQ(out.size(), c.outputs);
    if (!out.empty()) {
      EXPECT_EQ(out[0].InputOrdinal, c.firstOrdinal);
    }
  }
}

TEST_F(PostingFormLoaderTest, StatementsOutsideTheSectionsAreCheckedButNotKept) {
  WriteForm("U2024A03.F01", {"@GPOPIS 2", "@GPOPIS 9", "[ZACATEK]", "[KONEC]", "@GPOPIS 3"});
  LoadPostingForm(1, "U2024A03.F01", work);
  // The statement before ZACATEK is still checked, so the 9 is refused although a valid 2 there
  // would have no effect.
  EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"Hodnota [9] je mimo povolený rozsah <1..3>"});
  TPostingFormGlobals g{};
  ASSERT_TRUE(ReadFormGlobals(1, g));
  // The detail level is the default 1, so neither the 2 before ZACATEK nor the 3 after KONEC was
  // taken over. The globals can be read even though the form was refused.
  EXPECT_EQ(g.GPOPIS, 1);
}

TEST_F(PostingFormLoaderTest, AFaultInTheFirstFormKeepsTheSecondFromStoringItsDefinitions) {
  WriteForm("U2024A03.F01", {"[ZACATEK]", "@GNEZNAMA 1", "[KONEC]"});
  WriteForm("U2024A03.F02", {"[VSTUP]", "@ISUAUR 518000", "@ISUAUS 599000", "@IMETN 12", "[KONEC]"});
  LoadPostingForm(1, "U2024A03.F01", work);
  // Both loads share one work area and one protocol. The second form is still checked after the
  // first has failed, and its message is appended behind the earlier one.
  LoadPostingForm(2, "U2024A03.F02", work);
  EXPECT_EQ(ErrorMessages(),
            (std::vector<std::string>{"Neznámý identifikátor proměnné", "Metoda mimo povolený rozsah <1..10>"}));
  EXPECT_TRUE(Definitions<TInputDefinition>(2, true).empty());
}

TEST_F(PostingFormLoaderTest, AFormThatCannotBeReadShowsTheFileErrorAndWritesNoDefinitions) {
  std::vector<std::string> boxes;
  // The handler stands in for the dialog and records its title and path. It captures a local list
  // by reference, so it has to be removed before the test ends; Reset is called ahead of the
  // assertions.
  common::SmallDialogSources().reportFileError.Set([&](std::string_view title, std::string_view path, int) {
    boxes.push_back(KamenickyToUtf8(std::string(title)) + " " + KamenickyToUtf8(std::string(path)));
    return false;
  });
  LoadPostingForm(1, "U2024A03.F07", work);
  common::SmallDialogSources().reportFileError.Reset();
  EXPECT_EQ(boxes, std::vector<std::string>{"Automatické účtování " + FormsFolder() + "U2024A03.F07"});
  // An unreadable file is reported in the dialog only: the protocol gets neither a load line nor
  // an error block.
  EXPECT_TRUE(ProtocolLines().empty());
}

TEST_F(PostingFormLoaderTest, BaseItemsAreKeyedLikeTheLedgersLevel17) {
  recfile::PRecordFile f = nullptr;
  ASSERT_TRUE(OpenBaseItemFile(f, 3, true));
  EXPECT_EQ(recfile::StoredRecordLength(f), 2129);
  EXPECT_EQ(recfile::StoredKeyCount(f), 5);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(recfile::KeyLength(f, k), 35) << k;
    EXPECT_FALSE(recfile::KeyAllowsDuplicates(f, k)) << k;
  }
  TBaseItem input{};
  // The short account is filled with zeros on the right to 518100 in the key, whereas the
  // dimensions are aligned to the right with blanks and an empty one becomes 0.
  input.Account = "5181";
  input.Stred = "100";
  input.Zakaz = "12";
  input.InputItem = 1;
  TBaseItem output = input;
  output.Account = "599000";
  // The item was copied from the input, so its input mark must be cleared, or it would also be
  // entered under key 2.
  output.InputItem = 0;
  output.OutputItem = 1;
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, RecordBytes(input)));
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, RecordBytes(output)));
  // Cost centre 5, performance 4, order 4, machine 4, plot 5, OJ2 6,
  // account 6 and the level byte.
  const std::string key = BaseItemKeyText(input);
  // The widths add up to 5 + 4 + 4 + 4 + 5 + 6 + 6 + 1 = 35, the key length checked above; the
  // last byte is the level 17.
  EXPECT_EQ(key, std::string("  100   0  12   0    0     0518100") + char(17));
  // Key 1 holds both items, key 2 only the one marked as input and key 3 only the one marked as
  // output. Neither item qualifies for key 4.
  EXPECT_EQ(recfile::KeyCount(f, 1), 2);
  EXPECT_EQ(recfile::KeyCount(f, 2), 1);
  EXPECT_EQ(recfile::KeyCount(f, 3), 1);
  EXPECT_EQ(recfile::KeyCount(f, 4), 0);
  int32_t number = 0;
  EXPECT_TRUE(recfile::FindKeyExact(f, key, number, 2));
  // The name is copied now because closing sets f to null. Checking that the file exists
  // beforehand gives meaning to its absence afterwards: closing also deletes it.
  const std::string name = f->Name;
  platform::TDosError e{};
  EXPECT_TRUE(platform::FileExists(name + ".DAT", e));
  CloseBaseItemFile(f);
  EXPECT_EQ(f, nullptr);
  EXPECT_FALSE(platform::FileExists(name + ".DAT", e));
}

}  // namespace
}  // namespace orb::closing::test
