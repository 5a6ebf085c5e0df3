// The payment-order list: the row as the list shows it, and a row typed in
// the row editor, saved and exported to the bank's file.
#include <fstream>
#include <sstream>

#include "bank/bank_export.h"
#include "bank/payment_order_list.h"
#include "bank_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/install/install_record.h"
#include "shell/startup/folders.h"
#include "shell/startup/paths.h"
#include "ui/common/date_text.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class PaymentOrderListTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    ui::SetWorkingDate(ui::DMYToDate(5, 3, 2024));
    shell::InstallationRecord().InsEditacePrikazu = 1;
  }
  void TearDown() override {
    ui::SetWorkingDate(0);
    TBankTest::TearDown();
  }
};

TEST_F(PaymentOrderListTest, TheRowStartsWithItsMarkAndKind) {
  TPaymentOrderRecord r{};
  r.SOUBOR = 1;
  r.CASTKA = 1234.5;
  r.DATSPLAT = ui::DMYToDate(4, 3, 2024);
  r.SUBJPLATBY = "Dodavatel";
  NormalizePaymentOrderRecord(r);
  const std::string overdue = PaymentOrderListRow(r);
  EXPECT_EQ(overdue.substr(0, 13), "!f 04.03.2024");
  EXPECT_THAT(KamenickyToUtf8(overdue), HasSubstr("· Dodavatel"));
  r.DATZPRAC = ui::DMYToDate(5, 3, 2024);
  r.DATUHR = ui::DMYToDate(6, 3, 2024);
  const std::string settled = PaymentOrderListRow(r);
  EXPECT_EQ(uint8_t(settled[0]), 255);
  EXPECT_EQ(uint8_t(settled[13]), 251);
  EXPECT_THAT(settled, HasSubstr("U Dodavatel"));
  r.SOUBOR = 7;
  EXPECT_EQ(PaymentOrderListRow(r)[1], 'x');
}

TEST_F(PaymentOrderListTest, ARowTypedInTheEditorIsSavedAndExported) {
  OpenPaymentOrderFiles();
  // A settled row already there, so that the list opens on its rows.
  TPaymentOrderRecord old{};
  InitNewPaymentOrder(old);
  old.DATSPLAT = ui::DMYToDate(1, 2, 2024);
  old.KODBANKYV = "0300";
  old.CASTKA = 5;
  NormalizePaymentOrderRecord(old);
  AddTo(PaymentOrderContext().File, old);
  L(KeyF(3));
  Keys().Type("1234.50");  // the full decimals move on by themselves
  Keys().Type("2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  Keys().Type("1234567").Key(kKeyEnter);
  Keys().Type("0800");
  Keys().Key(kKeyEnter);  // the due date of the parameters
  Keys().Type("2024001").Key(kKeyEnter);
  Keys().Type("0308");
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // specific symbol and document
  Keys().Type("Sluzby").Key(kKeyEnter);
  Keys().Type("Novak, Dlouha 5, Praha").Key(kKeyEnter);
  Keys().Type("221000");
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new row, left unchanged
  L(kKeyEsc);
  RunPaymentOrderList();
  EXPECT_EQ(Keys().Pending(), 0u);
  recfile::TRecordFile* file = PaymentOrderContext().File;
  ASSERT_EQ(recfile::UsedRecordCount(file), 2) << (warnings.empty() ? "" : warnings[0]);
  std::vector<TExportRow> rows(1);
  recfile::ClearKeyPosition(file, 1);
  std::string key;
  ASSERT_TRUE(recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&rows[0].Row), 1, rows[0].Number, key));
  ASSERT_TRUE(recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&rows[0].Row), 1, rows[0].Number, key));
  EXPECT_EQ(rows[0].Row.DATSPLAT.Get(), ui::DMYToDate(6, 3, 2024));

  std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
  std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary)
      << "[Exp_Polozka]\r\n@DSPL=D,,,'ddmmrrrr'\r\n@POLKC=N,10\r\n@KSPJ=N,4\r\n@NPJ2=Z,10\r\n!KonecRadku\r\n";
  OpenBankAccountFile();
  TBankAccountRecord a{};
  a.KodBanky = "0100";
  a.CisloUctu = "2000145399";
  a.Formular = "BANKY_EI.F01";
  a.Prenos = 1;
  a.VystupDisk = 1;
  a.ExportAdresar = "\\EXPORT";
  a.ExportSoubor = "PRddmmx.TXT";
  a.IntervalDo = 999;
  a.SuAu = "221000";
  NormalizeBankAccountRecord(a);
  AddTo(BankAccounts().File, a);
  std::string name;
  ASSERT_TRUE(ExportPaymentOrderRows(rows, rows[0].Row, ui::DMYToDate(5, 3, 2024), name));
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "0603202400001234500308Dlouha 5  \r\n");
}

}  // namespace
}  // namespace orb::bank::test
