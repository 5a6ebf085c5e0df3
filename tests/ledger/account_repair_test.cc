// The account-number repair: a character that is not a digit becomes "0",
// the stored length becomes 6; over every file it counts each record (and
// setting) it changed, so a second run finds nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/core/account_repair.h"
#include "ledger/tax_records_fixture.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAre;

TEST(AccountRepairTest, ANonDigitBecomesZeroAndTheLengthSix) {
  struct TCase {
    std::string stored;  // length byte and six characters as they lie
    std::string repaired;
    bool changed;
  } cases[] = {
      {std::string("\x06"
                   "501.10",
                   7),
       "501010", true},
      {std::string("\x06"
                   "518000",
                   7),
       "518000", false},
      {std::string("\x03"
                   "311\0\0\0",
                   7),
       "311000", true},
      {std::string("\x03"
                   "311   ",
                   7),
       "311000", true},
      {std::string("\x03"
                   "311999",
                   7),
       "311999", false},
      {std::string("\x06"
                   "A-1 2x",
                   7),
       "001020", true},
  };
  for (const TCase& c : cases) {
    uint8_t field[7];
    std::memcpy(field, c.stored.data(), 7);
    EXPECT_EQ(RepairAccountNumber(field), c.changed) << c.repaired;
    EXPECT_EQ(field[0], 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), 6), c.repaired);
  }
}

class AccountRepairRunTest : public TTaxRecordsTest {};

TEST_F(AccountRepairRunTest, TheSecondRunFindsNothingTheFirstRepaired) {
  // A received invoice with a dotted supplier and two dotted lines (three
  // records), a clean issued invoice, a statement with a dotted bank
  // account, a document line, a chart account and two settings.
  AddReceived("7001", "321.00", 300, {{"501.00", 100}, {"501000", 100}, {"5.1000", 100}});
  AddIssued("2401", "311000", 100, {{"602000", 100}});
  AddStatement("1", "221.00", common::DMYToDate(10, 1, 2024), {{0, "", "518000", -10, "x"}});
  AddCashDocument(2, "2", common::DMYToDate(10, 1, 2024), 0, 5, {{"518.00", 5}}, "y");
  codelists::TAccountRecord a{};
  a.SuAu = "604.00";
  a.Name = "Tržby";
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&a)));
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  for (TStr<6>* s :
       {&ins.OdUctu, &ins.DoUctu, &ins.SuAuR_UD, &ins.SuAuPenale, &ins.SuAuKurzovniZisk, &ins.SuAuKurzovniZtrata,
        &ins.UcDPH_Tuz5in, &ins.SuAuDphTuz23in, &ins.SuAuDphZah5in, &ins.SuAuDphZah23in, &ins.SuAuZaokrVynosy,
        &ins.SuAuZaokrNaklady, &ins.SuAuDphTuz5out, &ins.SuAuDphTuz23out, &ins.SuAuR_UD_P})
    *s = "000000";
  ins.SuAuPenale = "644.00";
  ins.DoUctu = "31.000";
  CloseWrittenFiles();
  EXPECT_EQ(RepairJournalAccounts(), 3 + 1 + 1 + 1 + 2);
  EXPECT_EQ(ins.SuAuPenale.str(), "644000");
  EXPECT_EQ(RepairJournalAccounts(), 0);

  // The records as they are stored now.
  {
    std::vector<uint8_t> h(647);
    int32_t n = 0;
    invoices::TReceivedInvoiceFilesScope received;
    recfile::TRecordFile* recvH = invoices::ReceivedInvoiceFiles().Header;
    recfile::TRecordFile* recvL = invoices::ReceivedInvoiceFiles().Lines;
    ASSERT_TRUE(recfile::FindKeyExact(recvH, "      7001", n, 1));
    ASSERT_TRUE(recfile::ReadRecordAt(recvH, h.data(), n));
    EXPECT_EQ(ImageText(h.data(), 186, 6), "321000");
    std::vector<std::string> lines;
    for (int i = 1; i <= 3; ++i) {
      std::vector<uint8_t> l(136);
      ASSERT_TRUE(recfile::FindKeyExact(recvL, common::MakeCodeWithSuffix("7001", i), n, 1));
      ASSERT_TRUE(recfile::ReadRecordAt(recvL, l.data(), n));
      lines.push_back(ImageText(l.data(), 48, 6));
    }
    EXPECT_THAT(lines, ElementsAre("501000", "501000", "501000"));
  }

  reports.clear();
  RenumberJournalAccounts();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Konec"), std::string::npos);
  EXPECT_NE(reports[0].find("Nebyl nalezen žádný účet pro opravu"), std::string::npos);
}

}  // namespace
}  // namespace orb::ledger::test
