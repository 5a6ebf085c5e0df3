// The print variables of received invoices: the header's amounts, the VAT
// by rate over the three claim groups, the amount in words, the rates of
// the supply date, the supplier's values and the lines; and one invoice
// printed through a fixture form.
#include "invoices/screens/received_print.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "invoices/received_fixture.h"
#include "print/core/form_interp.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"
#include "records/shell/user_record.h"
#include "common/amount_words.h"
#include "platform/console.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class TReceivedPrintTest : public TReceivedTest {
 protected:
  std::string V(TReceivedInvoicePrint& p, std::string_view name, int32_t line = 0, std::string_view picture = "") {
    std::string v;
    p.ReceivedInvoicePrintVariable(name, line, picture, v);
    return KamenickyToUtf8(v);
  }
  static TReceivedInvoiceHeader Sample() {
    TReceivedInvoiceHeader h = Invoice("123", 1234.56);
    h.DATUSKUT = 0;
    h.ZDPH_ZS_0 = 100.0;
    h.ZDPH_ZS_1 = 200.0;
    h.ZAKL2DPH = 50.0;
    h.HDPH_ZS_0 = 19.0;
    h.HDPH_ZS_1 = 38.0;
    h.CAST2DPH = 9.5;
    h.VETYB141 = 1;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
};

TEST_F(TReceivedPrintTest, TheVariablesOfOneInvoice) {
  OpenTables();
  TReceivedInvoiceHeader h = Sample();
  const int32_t n = StoreHeader(h);
  TReceivedInvoiceLine l{};
  l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), 1);
  l.SUAUB = "518100";
  l.KCS = 1000.0;
  NormalizeReceivedInvoiceLine(l);
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));

  TReceivedInvoicePrint p(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
  ASSERT_EQ(p.PrepareReceivedInvoicePrint(n), 1);
  EXPECT_EQ(V(p, "@CISFAKT"), "123       ");
  EXPECT_EQ(V(p, "@CASTKA"), "      1.234,56");
  EXPECT_EQ(V(p, "@DPHZB"), "        350,00");
  EXPECT_EQ(V(p, "@DPHXB"), "         66,50");
  EXPECT_EQ(V(p, "@DPHZB1"), "        200,00");
  EXPECT_EQ(V(p, "@DPHXBK"), "          9,50");
  EXPECT_EQ(V(p, "@H"), "56");
  EXPECT_THAT(V(p, "@CCASTKA"), EndsWith("1234"));
  EXPECT_EQ(V(p, "@CCASTKA").find(','), std::string::npos);
  EXPECT_EQ(V(p, "@SLOVY"), KamenickyToUtf8(common::AmountInWords(1234.56)));
  EXPECT_FALSE(V(p, "@SLOVY").empty());
  // No supply date: the rates of the working date.
  EXPECT_EQ(V(p, "@SS"), " 5%");
  EXPECT_EQ(V(p, "@HS"), "19%");
  // No supplier in the register: its values are empty.
  for (const char* name : {"@PSC", "@ULICE", "@OBEC", "@NAZBANKY", "@OBECBANKY"})
    EXPECT_EQ(common::TrimText(V(p, name)), "") << name;
  // The lines by their number; a missing one answers false.
  EXPECT_EQ(V(p, "@SUAUMD", 1), "518100");
  EXPECT_EQ(V(p, "@MD", 1), "      1.000,00");
  std::string v;
  EXPECT_FALSE(p.ReceivedInvoicePrintVariable("@MD", 2, "", v));
  EXPECT_TRUE(p.ReceivedInvoicePrintVariable("@NEZNAMA", 0, "", v));
  EXPECT_EQ(v, "");
}

TEST_F(TReceivedPrintTest, TheFirmAsTheCustomerComesFromTheUnitAndItsBankAccount) {
  OpenTables();
  shell::TUserRecord& u = shell::UserRecord();
  u.Dic = "CZ87654321";
  u.Psc = "11000";
  u.Obec = "Praha 1";
  TReceivedInvoiceHeader h = Sample();
  h.UCETVRUB = "19-2000145399";
  h.KODVRUB = "0800";
  NormalizeReceivedInvoiceHeader(h);
  const int32_t n = StoreHeader(h);
  std::string askedCode, askedAccount;
  FindOwnBankAccountNameHook.Set([&](std::string_view code, std::string_view account, std::string& name) {
    askedCode = code;
    askedAccount = account;
    name = "Provozni ucet u Ceske sporitelny";
    return true;
  });
  TReceivedInvoicePrint p(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
  ASSERT_EQ(p.PrepareReceivedInvoicePrint(n), 1);
  EXPECT_EQ(V(p, "@DICODBER"), "CZ87654321");
  EXPECT_EQ(V(p, "@PSCO"), "11000");
  EXPECT_EQ(V(p, "@OBECODBE"), "Praha 1");
  // The account's name cut to 20; 20 blanks when the register lacks it.
  EXPECT_EQ(V(p, "@BANKODBE"), "Provozni ucet u Cesk");
  EXPECT_EQ(common::TrimText(askedAccount), "19-2000145399");
  EXPECT_EQ(common::TrimText(askedCode), "0800");
  FindOwnBankAccountNameHook.Reset();
  EXPECT_EQ(V(p, "@BANKODBE"), std::string(20, ' '));
  shell::ResetUserRecord();
}

TEST_F(TReceivedPrintTest, ACreditNoteKeepsTheSignOfItsHundredths) {
  OpenTables();
  TReceivedInvoiceHeader h = Sample();
  h.FAKTKCS = -1234.56;
  TReceivedInvoicePrint p(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
  ASSERT_EQ(p.PrepareReceivedInvoicePrint(StoreHeader(h)), 1);
  EXPECT_EQ(V(p, "@H"), "-56");
  EXPECT_EQ(p.PrepareReceivedInvoicePrint(999), -1);
}

TEST_F(TReceivedPrintTest, OneInvoicePrintedThroughItsForm) {
  OpenTables();
  const int32_t n = StoreHeader(Sample());
  const std::string forms = dir.path() + "/forms";
  std::filesystem::create_directories(forms);
  {
    std::ofstream f(forms + "/PRN-DOFA.F01", std::ios::binary);
    f << "Fixture\r\n[ZAHLAVI]\r\nFaktura @CISFAKT                 \r\nCelkem @CASTKA                   \r\n"
         "Zaklad @DPHZB                    \r\nDan @DPHXB                       \r\n[KONEC]\r\n";
  }
  TReceivedInvoicePrint p(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
  const std::string out = dir.path() + "/PRN-DOFA.LST";
  print::TFormList list{{"PRN-DOFA.F01"}};
  print::PrintWithForm(false, forms + "/PRN-DOFA", list, out, p, true, n, false);
  std::ifstream in(out, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("Faktura 123"));
  EXPECT_THAT(text.str(), HasSubstr("1.234,56"));
  EXPECT_THAT(text.str(), HasSubstr("350,00"));
  EXPECT_THAT(text.str(), HasSubstr("66,50"));
}

// The chooser of the print guards the forms by the right to the module's
// own command (the command the table carries), not by full access.
TEST_F(TReceivedPrintTest, TheFormChooserRunsUnderTheModulesCommand) {
  OpenTables();
  recfile::TRecordFile* table = ReceivedInvoiceFiles().Header;
  table->CurrentRecord = StoreHeader(Sample());
  table->AccessArea = 3;
  const std::string forms = platform::NativeFileName(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  std::ofstream(forms + "/PRN-DOFA.F01", std::ios::binary) << "Fixture\r\n[ZAHLAVI]\r\n@CISFAKT\r\n[KONEC]\r\n";
  int32_t rights = -1;
  // The copies dialog (left with Esc) reads its keys under the right.
  ui::SetEntryKeyReader([&] {
    rights = print::PrintChoice().RightsCommand;
    return platform::ReadKeyWord();
  });
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEsc);  // the one form of the chooser, then the dialog
  PrintReceivedInvoice(table);
  ui::SetEntryKeyReader(nullptr);
  EXPECT_EQ(rights, 3) << Screen();
  EXPECT_EQ(print::PrintChoice().RightsCommand, 0);
}

}  // namespace
}  // namespace orb::invoices::test
