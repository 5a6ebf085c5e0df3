// The default print-control forms: names, contents and order, the protocol
// lines, and a second run that gives the same files again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "records/shell/install_fixture.h"
#include "records/shell/folders.h"
#include "records/shell/print_forms.h"

namespace orb::shell::test {
namespace {

using ::testing::ElementsAre;

// Writes the default forms into the forms folder of the fixture's temporary program directory and
// compares the files, the protocol lines and the list from DefaultPrintForms. Text is turned from
// the Kamenicky code into UTF-8 where it is compared as readable text, and left as raw bytes
// elsewhere.
class PrintFormsTest : public TInstallFilesTest {};

TEST_F(PrintFormsTest, StandardFormOfInvoicesByteForByte) {
  std::vector<std::string> protocol;
  // The callback gets one line per form, and the text is copied because a string_view does not own
  // its characters.
  WriteDefaultPrintForms([&](std::string_view l) { protocol.emplace_back(l); });
  // File names are appended directly, so the folder must end in a separator.
  const std::string folder = NativePath(GetFormsFolder());
  EXPECT_EQ(KamenickyToUtf8(ReadFile(folder + "PRN-FAKT.F_0")),
            "%00. Standardní tisk ...\r\n"
            "; První řádek formuláře začíná znakem <%>. To znamená, že se provede\r\n"
            "; akce definovaná v následující sekci ...\r\n"
            "\r\n"
            "[_STD_TISK]\r\n"
            "; Standardní tisk - podle nastaveného formuláře [PRN_????.F??].\r\n"
            "\r\n"
            "[Konec]\r\n");
  EXPECT_EQ(ReadFile(folder + "PRN-FAKT.FMU"),
            "\x10\xFE" + std::string(". Vlastní formuláře ..."_kam) + "\x19\r\n@MASKA=PRN-FAKT.U??;\r\n");
  // If a file has no CR LF, find answers npos and substr gives the whole text.
  auto firstLine = [&](const char* name) {
    std::string t = KamenickyToUtf8(ReadFile(folder + name));
    return t.substr(0, t.find("\r\n"));
  };
  EXPECT_EQ(firstLine("SK_POHYB.F_2"), "%41. Generátor sestav ...");
  EXPECT_EQ(firstLine("SK_POHYB.F_1"), "%51. Export do DBF souboru pro GS_EXT ...");
  EXPECT_EQ(firstLine("PRN-NBKY.U_0"), "%00. Standardní tisk - vlastní formuláře (*.U?\?)");
  EXPECT_EQ(firstLine("PRN-KALK.UMF"), "■\x11. Distribuční formuláře ...\x18");
  // The next check takes four elements by iterator, which would run past the end of a shorter
  // list.
  ASSERT_GE(protocol.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(protocol.begin(), protocol.begin() + 4),
              ElementsAre("FRM: PRN-FAKT.F_0", "FRM: PRN-FAKT.F_1", "FRM: PRN-FAKT.F_2", "FRM: PRN-FAKT.F_3"));
  EXPECT_EQ(protocol.back(), "FRM: PRN-BANK.F_3");
  EXPECT_EQ(protocol.size(), DefaultPrintForms().size());
}

TEST_F(PrintFormsTest, EveryCodeOfItsTemplatesAndNoOther) {
  std::set<std::string> names;
  // Insertion into the set fails on a name already there; two forms of one name would overwrite
  // each other's file.
  for (auto& f : DefaultPrintForms()) EXPECT_TRUE(names.insert(f.name).second) << "twice: " << f.name;
  for (const char* n : {"PRN-PENA.F_1", "PRN-PROD.F_3", "PRN-NBKY.U_0", "PRN-BANK.F_0", "AKCE_ORB.UMF", "SK_POHYB.F_1"})
    EXPECT_EQ(names.count(n), 1u) << n;
  for (const char* n : {"PRN-PENA.F_2", "PRN-PROD.F_0", "PRN-BANK.U_0", "PRN-PROD.U_0"})
    EXPECT_EQ(names.count(n), 0u) << n;
  EXPECT_EQ(names.count("SCR^PDPH.FMU"), 1u);
}

TEST_F(PrintFormsTest, SecondRunOverwritesChangesWithTheSameFiles) {
  WriteDefaultPrintForms();
  const std::string file = NativePath(GetFormsFolder()) + "PRN-OBJV.F_1";
  const std::string first = ReadFile(file);
  // The foreign text must vanish entirely, so the second run has to replace the file and not
  // append to it or skip it.
  WriteFile(file, "changed by the user");
  WriteDefaultPrintForms();
  EXPECT_EQ(ReadFile(file), first);
}

}  // namespace
}  // namespace orb::shell::test
