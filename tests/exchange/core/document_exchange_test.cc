// The document exchange's computation: the diskette code of a stem (the
// same whatever the case of its letters, Czech ones too), the folder and
// stem of a table's name, the comparison of folders on disks, and the cover
// record written and read back at its offsets; a short cover file is a read
// fault.
#include "exchange/core/document_exchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/kamenicky.h"
#include "base/tool_run.h"

namespace orb::exchange::test {
namespace {

TEST(DocumentExchangeCore, TheDisketteCodeIsTheSumOfTheUpperCasedStem) {
  const struct {
    const char* stem;
    uint32_t code;
  } cases[] = {
      {"DOK0324H", 'D' + 'O' + 'K' + '0' + '3' + '2' + '4' + 'H'},
      {"dok0324h", 'D' + 'O' + 'K' + '0' + '3' + '2' + '4' + 'H'},
      {"FAKTURYH", 'F' + 'A' + 'K' + 'T' + 'U' + 'R' + 'Y' + 'H'},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DisketteCode(c.stem), c.code) << c.stem;
  // A Czech letter counts as its capital in the program's code page.
  EXPECT_EQ(DisketteCode("č"_kam), DisketteCode("Č"_kam));
  EXPECT_NE(DisketteCode("Č"_kam), DisketteCode("C"));
}

TEST(DocumentExchangeCore, FolderAndStemOfATableName) {
  EXPECT_EQ(TableFolder("C:\\UCTO\\DOK0324H"), "C:\\UCTO\\");
  EXPECT_EQ(FileStem("C:\\UCTO\\DOK0324H"), "DOK0324H");
  EXPECT_EQ(FileStem("/data/ei_/FAKTURYH.DAT"), "FAKTURYH");
  EXPECT_EQ(TableFolder("FAKTURYH"), "");
  EXPECT_TRUE(SameFolderOnSameDisk("C:\\Ucto\\", 7, "c:\\UCTO", 7));
  EXPECT_FALSE(SameFolderOnSameDisk("C:\\UCTO\\", 7, "C:\\UCTO\\", 8));
  EXPECT_FALSE(SameFolderOnSameDisk("C:\\UCTO\\", 7, "C:\\UCTO2\\", 7));
}

TEST(DocumentExchangeCore, TheCoverRecordTravelsAtItsOffsets) {
  orb::testing::TTempDir dir;
  ASSERT_TRUE(dir.ok());
  TExchangeCover c{};
  c.SourceFolder = "C:\\UCTO\\";
  c.SourceSerial = 0x12345678u;
  c.Description = "Účetní doklady"_kam;
  c.ExportDate = 739000;
  c.DocumentCount = 3;
  c.UserText = "Pobočka"_kam;
  c.InstallationRecord[3583] = 0xAB;
  const std::string name = dir.path() + "/DOK0324H.IDF";
  int err = -1;
  ASSERT_TRUE(WriteExchangeCover(name, c, err)) << err;
  std::ifstream f(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), kExchangeCoverSize);
  EXPECT_EQ(uint8_t(bytes[0]), 8);  // the folder's length byte
  EXPECT_EQ(bytes.substr(1, 8), "C:\\UCTO\\");
  EXPECT_EQ(bytes.substr(256, 4), std::string("\x78\x56\x34\x12", 4));
  EXPECT_EQ(uint8_t(bytes[260]), std::string("Účetní doklady"_kam).size());
  EXPECT_EQ(bytes.substr(305, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(uint8_t(bytes[309]), 0);  // no import yet
  EXPECT_EQ(uint8_t(bytes[4685]), 0xAB);
  TExchangeCover back{};
  ASSERT_TRUE(ReadExchangeCover(name, back, err));
  EXPECT_EQ(back.Description.str(), "Účetní doklady"_kam);
  EXPECT_EQ(back.DocumentCount.Get(), 3);
  EXPECT_EQ(back.ExportDate.Get(), 739000);

  std::filesystem::resize_file(name, kExchangeCoverSize - 1);
  EXPECT_FALSE(ReadExchangeCover(name, back, err));
  EXPECT_EQ(err, 30);
}

}  // namespace
}  // namespace orb::exchange::test
