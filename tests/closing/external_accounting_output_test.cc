// The output files of the external-accounting closing, against goldens
// written by hand from their layouts: the text lines, the binary blocks and
// sectors, the UC1/UC3/UC7 files and UCE_DOKL.DBF (read by dbfread).
#include "closing/core/external_accounting_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "dbfread_dump.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/shell_util.h"
#include "common/dates.h"

namespace orb::closing {
namespace {

namespace fs = std::filesystem;

// Each test adjusts the settings in s, builds its items from the three factories and compares what
// TExternalOutput leaves in a temporary folder. The factories' values are traced through every
// layout, so a change to one of them alters goldens in several tests.
class ExternalOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    s.Folder = dir.path();
    s.Period = "12-99";
    s.Monthly = true;
    s.IdPodniku = 12;
    s.IdOkresu = 34;
    s.WorkingDate = common::DMYToDate(15, 1, 2000);
    // This code page is shared program state, not part of s, so TearDown has to restore it. It
    // must also match the cp852 that Dump reads with, or the accented texts of the DBF test would
    // not compare equal.
    exchange::ExchangeCodePage() = common::cpLatin2;
  }
  void TearDown() override {
    exchange::ResetDbfCodePageState();
    // The warning hook holds a pointer to this fixture, so it must be dropped before the fixture
    // is destroyed.
    ResetProgramHooks();
  }
  // The text fields are padded with spaces on the left, which the goldens show removed or replaced
  // by zeros. The amount is negative and below one whole unit, so a lost sign or a bad rounding to
  // hundredths would show.
  static TClosingItem Received() {
    TClosingItem i;
    i.Type = kReceivedItem;
    i.Document = "    17";
    i.IssueDate = common::DMYToDate(5, 12, 1999);
    i.DueDate = common::DMYToDate(20, 12, 1999);
    i.PartnerAccount = "321000";
    i.Invoice = "  19990042";
    i.Account = "501000";
    i.Amount = -0.05;
    i.CostCentre = "  120";
    i.Order = "  15";
    i.Machine = "   3";
    i.Performance = "  21";
    i.Plot = "    7";
    return i;
  }
  // Starts from Received, so the document number, dates, invoice and cost fields are the same in
  // both; only the accounts, amount and stock fields tell the two items apart.
  static TClosingItem Issued() {
    TClosingItem i = Received();
    i.Type = kIssuedItem;
    i.PartnerAccount = "311000";
    i.Account = "601000";
    i.Amount = 1234.5;
    i.StockItem = "MLEKO";
    i.Quality = " 2";
    i.SalesChannel = "1";
    i.Pieces = 3;
    i.Quantity = 1500;
    return i;
  }
  // The payment date is one day before the issue date, so the goldens show which date goes where:
  // 712 in the first text line, 61299 in the second.
  static TClosingItem Bank() {
    TClosingItem i;
    i.Type = kBankItem;
    i.Document = "     4";
    i.IssueDate = common::DMYToDate(7, 12, 1999);
    i.PartnerAccount = "221000";
    i.Account = "321000";
    i.Invoice = "  19990042";
    i.PaymentDate = common::DMYToDate(6, 12, 1999);
    i.Amount = 100;
    i.Side = 1;
    return i;
  }
  // Runs a whole Open, Write, Close cycle and returns the file's raw bytes; binary mode keeps the
  // line ends and the final 0x1A as written. It uses EXPECT because gtest's fatal ASSERT needs a
  // function returning void. Only for the text and binary kinds, since the DBF kinds use other
  // file names.
  std::string Write(const std::vector<TClosingItem>& items, std::string* path = nullptr) {
    TExternalOutput out(s);
    EXPECT_TRUE(out.Open());
    for (const TClosingItem& i : items) out.Write(i);
    EXPECT_EQ(out.WriteStatus(), 0);
    EXPECT_TRUE(out.Close());
    const std::string file = s.Kind == eoText ? out.TextPath() : dir.path() + "/" + s.BinaryName;
    if (path) *path = file;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Joins byte pairs into 16-bit words, low byte first. Both from and the bytes read must lie
  // inside the string, so callers assert the file size beforehand.
  static std::vector<uint16_t> Words(const std::string& bytes, size_t from, size_t count) {
    std::vector<uint16_t> w;
    for (size_t i = 0; i < count; ++i)
      w.push_back(uint16_t(uint8_t(bytes[from + 2 * i]) | uint8_t(bytes[from + 2 * i + 1]) << 8));
    return w;
  }
  static std::string Dump(const std::string& file) { return test::DbfreadDump(file, "cp852"); }
  shell::test::TTempFolder dir;
  TExternalOutputSettings s;
  std::vector<std::string> warnings;
};

TEST_F(ExternalOutputTest, AmountTextsNamesAndSlots) {
  // Amounts become whole hundredths without a decimal point: -1234.56 gives -123456, while 0.004
  // rounds to a plain 0.
  for (auto [amount, text] : std::initializer_list<std::pair<double, const char*>>{
           {0, "0"}, {0.004, "0"}, {0.05, "5"}, {-0.05, "-5"}, {-0.5, "-50"}, {2.5, "250"}, {-1234.56, "-123456"}})
    EXPECT_EQ(FormatAmountText(amount), text) << amount;
  // A slot holds the last twelve characters as three groups of four, aligned right: 3210000512
  // becomes 32, 1000, 512, and the thirteenth digit of 1234567890123 is dropped. Groups with
  // letters give 0. A minus sets the top bit of the last word, except for -0.
  struct {
    const char* text;
    uint16_t w[3];
  } slots[] = {{"5", {0, 0, 5}},
               {"-5", {0, 0, 5 | 0x8000}},
               {"3210000512", {32, 1000, 512}},
               {"0", {0, 0, 0}},
               {"-0", {0, 0, 0}},
               {"MLEKO0012", {0, 0, 12}},
               {"000150003021", {1, 5000, 3021}},
               {"1234567890123", {2345, 6789, 123}}};
  for (const auto& c : slots) {
    uint16_t w[3];
    PutSlotWords(c.text, w);
    EXPECT_EQ(std::vector<uint16_t>(w, w + 3), std::vector<uint16_t>(c.w, c.w + 3)) << c.text;
  }
  EXPECT_EQ(TextFileName(s), "UI2ORBUM.A9C");
  s.Monthly = false;
  s.ClosingNumber = 3;
  // Only the U of the monthly name changes, to the closing number 3.
  EXPECT_EQ(TextFileName(s), "UI2ORB3M.A9C");
  s.TextTemplate = "EXPORT.TXT";
  EXPECT_EQ(TextFileName(s), "EXPORT.TXT");
  s.TextTemplate = "UI2.TXT";  // too short for the marks: used as it is
  EXPECT_EQ(TextFileName(s), "UI2.TXT");
  s.WorkingDate = common::DMYToDate(15, 3, 2000);
  // The day 15 comes from the working date but its month does not: the DBF test below gets the
  // same name with a January date.
  EXPECT_EQ(DbfOneFileName("UC1", s), "UC115CA1.DBF");
}

TEST_F(ExternalOutputTest, TextFileLines) {
  std::string path;
  const std::string text = Write({Received(), Issued(), Bank()}, &path);
  EXPECT_EQ(fs::path(path).filename(), "UI2ORBUM.A9C");
  // In the item's second line, 150003021 is order 15, machine 0003 and performance 021 run
  // together, and 700120 is plot 7 before cost centre 00120. For the issued item, quality 2 and
  // channel 1 go before the account, giving 21601000. Each item's two amounts have opposite signs.
  EXPECT_EQ(text,
            "841,12,1,150100,34,0,0,0\r\n"
            "141,12,17,0512,321000,19990042,201299,5\r\n"
            "1,150003021,700120,0,501000,0,0,-5\r\n"
            "143,12,17,512,311000,19990042,201299,-123450\r\n"
            "1,150003021,700120,MLEKO,21601000,3,150000,123450\r\n"
            "147,12,4,712,221000,1,0,10000\r\n"
            "1,0,0,321000,19990042,61299,0,-10000\r\n"
            "\x1a");
}

TEST_F(ExternalOutputTest, TextFileWithoutUiNameQuantitiesAndWorkplace) {
  // A name without UI joins the partner account and the date into one field, 3210000512, and puts
  // 0 in the next, so the line still has eight fields.
  s.TextTemplate = "EXPORT.TXT";
  s.Phase = 2;
  // With recomputation, the quantity 1500 is written as 150 for MLEKO, which starts with the milk
  // prefix, and as 1500 for the item without stock. TextFileLines, without it, expects 150000.
  s.RecomputeQuantity = true;
  s.MilkPrefix = "MLE";
  TClosingItem noStock = Issued();
  noStock.StockItem = "";
  noStock.Quality = "0";
  noStock.SalesChannel = "0";
  const std::string text = Write({Received(), Issued(), noStock});
  EXPECT_EQ(text,
            "842,12,1,150100,34,0,0,0\r\n"
            "142,12,17,3210000512,0,19990042,201299,5\r\n"
            "1,150003021,700120,0,501000,0,0,-5\r\n"
            "144,12,17,3110000512,0,19990042,201299,-123450\r\n"
            "1,150003021,700120,MLEKO,21601000,3,150,123450\r\n"
            "144,12,17,3110000512,0,19990042,201299,-123450\r\n"
            "1,150003021,700120,0,601000,3,1500,123450\r\n"
            "\x1a");
  // With a "UI" name and /I: the workplace in six digits, zeros without one.
  s.TextTemplate = "UI2ORB??.???";
  s.WorkplaceSwitch = true;
  TClosingItem withWorkplace = Received();
  withWorkplace.HasWorkplace = true;
  withWorkplace.Workplace = 42;
  const std::string ui = Write({Received(), withWorkplace});
  // The leading line break ties the match to the start of a line. The workplace follows the usual
  // 1, so 42 gives 1000042.
  EXPECT_NE(ui.find("\r\n1000000,150003021,"), std::string::npos) << ui;
  EXPECT_NE(ui.find("\r\n1000042,150003021,"), std::string::npos) << ui;
}

TEST_F(ExternalOutputTest, BinaryBlocksAndSectors) {
  s.Kind = eoBinary;
  const std::string one = Write({Received()});
  // A sector is three blocks of 42 bytes plus one closing word, 128 bytes in all. One item fills
  // it exactly: the header block and the item's two blocks.
  ASSERT_EQ(one.size(), 128u);
  EXPECT_EQ(Words(one, 0, 21),
            (std::vector<uint16_t>{0, 1, 0, 34, 12, 1299, 0, 3, 1501, 1501, 0, 0, 0, 0, 0, 4, 8000, 0, 0, 0, 0}));
  // Seven slots of three words. The invoice keeps only its last six digits here, so 19990042 is
  // stored as 0, 99, 42, though the text file has it whole.
  EXPECT_EQ(Words(one, 42, 21),
            (std::vector<uint16_t>{1000, 1, 141, 0, 0, 17, 32, 1000, 512, 0, 0, 0, 0, 99, 42, 0, 20, 1299, 0, 0, 5}));
  EXPECT_EQ(Words(one, 84, 22), (std::vector<uint16_t>{2001, 5000, 3021, 0, 70, 120, 0, 0, 0, 0,          50,
                                                       1000, 0,    0,    0, 0,  0,   0, 0, 0, 5 | 0x8000, 0}));
  // Writes to the same path again; the size of 256 also shows that the earlier file was replaced
  // and not appended to.
  const std::string two = Write({Received(), Bank()});
  ASSERT_EQ(two.size(), 256u);
  // Word 7 of the header counts the blocks in use, header included: 3 for one item, 5 for two. The
  // filler block is not counted.
  EXPECT_EQ(Words(two, 14, 1)[0], 5);
  // The bank item's blocks: the statement's date, bank account and side.
  EXPECT_EQ(Words(two, 128, 21),
            (std::vector<uint16_t>{1000, 1, 147, 0, 0, 4, 0, 0, 712, 0, 22, 1000, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
  // The amount -10000 splits into 0, 1, 0, and the sign bit sits on the last word even though that
  // word is zero.
  EXPECT_EQ(Words(two, 170, 21), (std::vector<uint16_t>{2000, 0, 0, 0,    0, 0, 0, 32, 1000, 0,         99,
                                                        42,   0, 6, 1299, 0, 0, 0, 0,  1,    0 | 0x8000}));
  // The filler block and the sector's word 0.
  EXPECT_EQ(two.substr(212), std::string(44, '\0'));
}

TEST_F(ExternalOutputTest, DbfOneWritesThreeFiles) {
  s.Kind = eoDbf1;
  TExternalOutput out(s);
  ASSERT_TRUE(out.Open());
  out.Write(Received());
  out.Write(Issued());
  out.Write(Bank());
  EXPECT_EQ(out.WriteStatus(), 0);
  ASSERT_TRUE(out.Close());
  const std::string uc1 = Dump(dir.path() + "/UC115CA1.DBF");
  // Each expected line ends with its line break, so a value has to match to its end and not just
  // as a prefix.
  for (const char* line : {"F DOKLAD C 6 0\n",     "F KCS N 13 2\n",
                           "R 0 DOKLAD 000017\n",  "R 0 DATUM 1999-12-05\n",
                           "R 0 SUAUDAL 321000\n", "R 0 DODAV 00000000000\n",
                           "R 0 FAKT 990042\n",    "R 0 DATSPL 1999-12-20\n",
                           "R 0 POZST 00007\n",    "R 0 ZAKAZ 0015\n",
                           "R 0 STROJ 0003\n",     "R 0 VYKONB 021\n",
                           "R 0 ZASTRB 00120\n",   "R 0 SKLP 000000000000000\n",
                           "R 0 JAKOST 00\n",      "R 0 ODBC 00\n",
                           "R 0 SUAUMD 501000\n",  "R 0 KUSY 0\n",
                           "R 0 MNOZ 0.0\n",       "R 0 KCS -0.05\n"})
    EXPECT_NE(uc1.find(line), std::string::npos) << line << uc1;
  // The accounts change sides against UC1: the partner's 311000 is now in SUAUMD and the item's
  // 601000 in SUAUDAL.
  const std::string uc3 = Dump(dir.path() + "/UC315CA1.DBF");
  for (const char* line : {"R 0 SUAUMD 311000\n", "R 0 SKLP MLEKO0000000000\n", "R 0 JAKOST 02\n", "R 0 ODBC 01\n",
                           "R 0 SUAUDAL 601000\n", "R 0 KUSY 3\n", "R 0 MNOZ 1500.0\n", "R 0 KCS 1234.5\n"})
    EXPECT_NE(uc3.find(line), std::string::npos) << line << uc3;
  const std::string uc7 = Dump(dir.path() + "/UC715CA1.DBF");
  for (const char* line : {"R 0 DOKLAD 000004\n", "R 0 DATUM 1999-12-07\n", "R 0 SUAUA 221000\n", "R 0 ZNAKUC 1\n",
                           "R 0 SUAUB 321000\n", "R 0 FAKT 990042\n", "R 0 DATZAP 1999-12-06\n", "R 0 KCS -100.0\n"})
    EXPECT_NE(uc7.find(line), std::string::npos) << line << uc7;
}

TEST_F(ExternalOutputTest, DbfOneStopsAtTheFileThatCannotBeMade) {
  s.Kind = eoDbf1;
  // A directory under the second file's name makes its creation fail. UC1 already exists by then
  // and stays, while UC7 is not reached.
  fs::create_directory(dir.path() + "/UC315CA1.DBF");
  TExternalOutput out(s);
  EXPECT_FALSE(out.Open());
  EXPECT_NE(out.WriteStatus(), 0);
  EXPECT_TRUE(fs::exists(dir.path() + "/UC115CA1.DBF"));
  EXPECT_FALSE(fs::exists(dir.path() + "/UC715CA1.DBF"));
}

TEST_F(ExternalOutputTest, DbfTwoGivesTwoRecordsPerItem) {
  s.Kind = eoDbf2;
  TExternalOutput out(s);
  ASSERT_TRUE(out.Open());
  out.Write(Received());
  out.Write(Issued());
  out.Write(Bank());
  ASSERT_TRUE(out.Close());
  const std::string d = Dump(dir.path() + "/UCE_DOKL.DBF");
  // Accounts are split into SU and AU, so 501000 gives 501 and 0. For received and issued items
  // the item's account comes first and the partner's second; for the bank item it is the reverse.
  // KOD_STR is 1 for 501 and 311, the accounts the UC files put in SUAUMD, and 2 for their
  // counterparts.
  for (const char* line :
       {"F HODNOTA N 12 2\n", "R 0 CIS_DOKL 17\n", "R 0 SU 501\n", "R 0 AU 0\n", "R 0 TEXT Přij.fa,náklady\n",
        "R 0 MES 12\n", "R 0 DEN 5\n", "R 0 DOD_L_FAKT 90042\n", "R 0 STR_DOD_OD 120\n", "R 0 PROV_JEDN 21\n",
        "R 0 ZAKAZKA 15\n", "R 0 HODNOTA -0.05\n", "R 0 KOD_STR 1\n", "R 1 SU 321\n", "R 1 TEXT Přij.fa,dodavat\n",
        "R 1 KOD_STR 2\n", "R 2 SU 601\n", "R 2 TEXT Vyst.fa,tržby\n", "R 2 KOD_STR 2\n",
        // The issued item's records carry the line's amount.
        "R 2 HODNOTA 1234.5\n", "R 3 SU 311\n", "R 3 TEXT Vyst.fa,odběrat\n", "R 3 HODNOTA 1234.5\n", "R 3 KOD_STR 1\n",
        "R 4 SU 221\n", "R 4 TEXT Banka\n", "R 4 STR_DOD_OD 0\n", "R 4 HODNOTA -100.0\n", "R 4 KOD_STR 2\n",
        "R 5 SU 321\n", "R 5 KOD_STR 1\n"})
    EXPECT_NE(d.find(line), std::string::npos) << line << d;
  // Records count from 0, so three items end at record 5.
  EXPECT_EQ(d.find("R 6 "), std::string::npos);
}

}  // namespace
}  // namespace orb::closing
