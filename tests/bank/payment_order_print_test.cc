// Payment orders on the bank's forms: a work file of three rows of one payer
// printed as one collective order and one single order, against text
// written out by hand, and the export note of a print that goes with an
// export.
#include <filesystem>
#include <fstream>

#include "bank/core/payment_order_print.h"
#include "invoices/core/received_invoice.h"
#include "recfile/record_ops.h"
#include "bank_fixture.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "records/shell/user_record.h"

namespace orb::bank::test {
namespace {

// Prints payment order rows on small forms written to the forms folder and compares the resulting
// lines with expected text. PaymentOrderPrintLines divides the rows into collective and single
// orders according to the run settings, and SinglePaymentOrderLines gives one order alone. Both
// work with the bank account that SetUp stores, because an order whose payer account is not found
// there is not printed. Printing also writes to the received invoices, so one test opens those
// files first and reads the headers back afterwards.
class PaymentOrderPrintTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(5, 3, 2024));
    const std::string forms = shell::NativePath(shell::GetFormsFolder());
    std::filesystem::create_directories(forms);
    // The first line is a title and the quoted pictures at the end set the formats; neither
    // reaches the printout. A value is laid over its variable, so 0308 covers all four characters
    // of "@KS|" and VS follows at once.
    std::ofstream(forms + "/PRIKAZ.F01", std::ios::binary) << std::string(
        "Jednorazovy prikaz\r\n"
        "PRIKAZ K UHRADE  @BANKA\r\n"
        "Z uctu: @UCETVRUB              splatnost @SPLAT\r\n"
        "Na ucet: @UCET                 castka @KCS\r\n"
        "KS @KS|VS @VARS\r\n"
        "V @OBEC dne @DNE\r\n"
        "'###,###.##'\r\n"
        "'0'\r\n"
        "'dd.mm.rrrr'\r\n"
        "'dd.mm.rr'\r\n"
        "not a picture\r\n");
    // The line after "!" is repeated for each row of the order, between the heading and the total.
    // The second picture is a blank here and '0' in the single form, which is why the constant
    // symbol prints as " 308" here and as "0308" there.
    std::ofstream(forms + "/HRPRIKAZ.F01", std::ios::binary) << std::string(
        "Hromadny prikaz\r\n"
        "HROMADNY PRIKAZ @XUCETVRUB      /@XKV k @SPLAT     celkem @SUMKCS\r\n"
        "!\r\n"
        " @XUCET          /@XKD @KCS       @KS|\r\n"
        "Celkem @CELKEM\r\n"
        "'###,###.##'\r\n"
        "' '\r\n"
        "'dd.mm.rrrr'\r\n"
        "'dd.mm.rr'\r\n");
    shell::UserRecord().Obec = "Praha";
    OpenBankAccountFile();
    TBankAccountRecord a{};
    // Bank code and account number must match the payer in the rows that OrderRow makes;
    // NazevBanky is what @BANKA prints.
    a.KodBanky = "0100";
    a.CisloUctu = "2000145399";
    a.NazevBanky = "Banka";
    a.Prenos = 1;
    a.SuAu = "221000";
    NormalizeBankAccountRecord(a);
    AddTo(BankAccounts().File, a);
  }
  void TearDown() override {
    // The user record is shared by the whole program, so the town set for @OBEC must not stay for
    // later tests.
    shell::ResetUserRecord();
    common::SetWorkingDate(0);
    TBankTest::TearDown();
  }
  static TExportRow Row(double amount, int day, int32_t number) {
    return TExportRow{OrderRow(amount, common::DMYToDate(int16_t(day), 3, 2024)), number};
  }
  static std::string Text(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

TEST_F(PaymentOrderPrintTest, ThreeRowsOfOnePayerGiveACollectiveOrderOfTwoAndASingleOne) {
  TPaymentOrderPrintRun run;
  run.IssueDate = common::DMYToDate(5, 3, 2024);
  // Two rows fill a collective order, 1000 + 250.50 = 1,250.50, and the third is left over and
  // goes on the single form.
  run.GroupRows = 2;
  const std::vector<TExportRow> rows = {Row(1000, 20, 1), Row(250.5, 20, 2), Row(99, 20, 3)};
  EXPECT_EQ(Text(PaymentOrderPrintLines(rows, run)),
            "HROMADNY PRIKAZ       2000145399/0100 k 20.03.2024 celkem   1,250.50\n"
            "          1234567/0800   1,000.00  308\n"
            "          1234567/0800     250.50  308\n"
            "Celkem   1,250.50\n"
            "\f\n"
            "PRIKAZ K UHRADE  Banka\n"
            "Z uctu:       2000145399/0100  splatnost 20.03.2024\n"
            "Na ucet:          1234567/0800 castka      99.00\n"
            "KS 0308VS    2024001\n"
            "V Praha dne 05.03.24\n"
            "\f\n");
  // Two orders come out, each closed by a form feed, and the counter stands at 3 after them.
  EXPECT_EQ(run.Sheets, 3);
}

// Every printed order stamps the working date into its received invoice
// (SOUBOR 1), in a collective order line by line; a row typed in (SOUBOR
// 0) and an order whose payer account is missing stamp nothing.
TEST_F(PaymentOrderPrintTest, APrintedOrderStampsItsReceivedInvoice) {
  const std::string base = dir.path() + "/";
  invoices::OpenReceivedInvoiceFiles(base + "DOFAKTUH", base + "DOFAKTUR");
  for (const char* number : {"11", "12", "13", "14", "15"}) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.SUAUDODA = "321000";
    h.FAKTKCS = 100.0;
    invoices::NormalizeReceivedInvoiceHeader(h);
    AddTo(invoices::ReceivedInvoiceFiles().Header, h);
  }
  auto row = [](const char* invoice, uint8_t source, int32_t number) {
    TExportRow r = Row(100, 20, number);
    r.Row.SOUBOR = source;
    // The invoice number is right-aligned to ten characters, the same form the lookup by key uses
    // below.
    r.Row.CISFAKT = common::RightAlignNumber(invoice, 10);
    return r;
  };
  // This row has SOUBOR 1 like the stamped ones, so only the unknown account 999 can keep invoice
  // 15 unstamped. Its own due date keeps it out of the orders of the other rows.
  TExportRow missingPayer = row("15", 1, 5);
  missingPayer.Row.CISUCTUV = "999";
  missingPayer.Row.DATSPLAT = common::DMYToDate(21, 3, 2024);
  TPaymentOrderPrintRun run;
  run.GroupRows = 2;
  // Rows 13 and 14 share payer and due date but differ in SOUBOR, which shows that the stamp is
  // decided for each line and not for the whole order.
  PaymentOrderPrintLines({row("11", 1, 1), row("12", 1, 2), row("13", 1, 3), row("14", 0, 4), missingPayer}, run);
  // The first entry names std::pair because the bare braces after it give the compiler no type to
  // deduce. A date of 0 means not stamped.
  for (const auto& [number, date] : {std::pair{"11", common::DMYToDate(5, 3, 2024)},
                                     {"12", common::DMYToDate(5, 3, 2024)},
                                     {"13", common::DMYToDate(5, 3, 2024)},
                                     {"14", 0},
                                     {"15", 0}}) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    ASSERT_TRUE(recfile::ReadRecordByKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1));
    EXPECT_EQ(int32_t(h.DATPRIKA), date) << number;
  }
  invoices::CloseReceivedInvoiceFiles();
}

TEST_F(PaymentOrderPrintTest, OnlyAPrintWithAnExportCarriesTheExportNote) {
  TPaymentOrderPrintRun run;
  run.IssueDate = common::DMYToDate(5, 3, 2024);
  const TPaymentOrderRecord row = Row(10, 20, 1).Row;
  EXPECT_THAT(Text(SinglePaymentOrderLines(row, run)), Not(HasSubstr("Export")));
  run.WithExport = true;
  run.ExportFileName = "C:\\EXPORT\\PR05031.TXT";
  const std::vector<std::string> lines = SinglePaymentOrderLines(row, run);
  // An assertion that stops the test, since the lines below are read by index.
  ASSERT_GE(lines.size(), 6u);
  // The note stands at the head of the order, before the form's own text.
  EXPECT_EQ(lines[0], common::HorizontalLine(80));
  EXPECT_EQ(KamenickyToUtf8(lines[1]), "Export příkazu do souboru -> C:\\EXPORT\\PR05031.TXT");
  EXPECT_EQ(lines[3], common::SharedText(52));
  EXPECT_EQ(lines[4], common::SharedText(53));
  EXPECT_THAT(KamenickyToUtf8(lines[3]), HasSubstr("Upozornění : Údaje z tohoto příkazu"));
}

TEST_F(PaymentOrderPrintTest, ARowWhosePayerAccountIsMissingPrintsNoOrder) {
  TPaymentOrderPrintRun run;
  // The different due dates show in the text which of the two orders was printed.
  std::vector<TExportRow> rows = {Row(10, 20, 1), Row(20, 21, 2)};
  rows[0].Row.CISUCTUV = "999";
  NormalizePaymentOrderRecord(rows[0].Row);
  const std::string text = Text(PaymentOrderPrintLines(rows, run));
  EXPECT_THAT(text, HasSubstr("splatnost 21.03.2024"));
  EXPECT_THAT(text, Not(HasSubstr("splatnost 20.03.2024")));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Záznam nebyl nalezen !")));
}

TEST(PaymentOrderFormTest, AVariableIsWrittenOverItsNameAndTheAccountGetsItsDash) {
  std::vector<std::string> lines = {"KS: @KS|", "@VARSYMBOL"};
  EXPECT_TRUE(FillFormVariable(lines, "KS", "0308"));
  EXPECT_EQ(lines[0], "KS: 0308");
  EXPECT_TRUE(FillFormVariable(lines, "VARS", "12"));
  // "@VARSYMBOL" is found by the beginning of its name, and only as many characters as the value
  // has are overwritten: "12" replaces "@V" and the rest stays.
  EXPECT_EQ(lines[1], "12ARSYMBOL");
  EXPECT_FALSE(FillFormVariable(lines, "OBEC", "Praha"));
  // Sixteen digits are split after the sixth. A number that already has its dash, or holds
  // something other than digits, comes back unchanged.
  EXPECT_EQ(FormatAccountWithPrefixDash("0000192000145399"), "000019-2000145399");
  EXPECT_EQ(FormatAccountWithPrefixDash("19-2000145399"), "19-2000145399");
  EXPECT_EQ(FormatAccountWithPrefixDash("000019200014539X"), "000019200014539X");
}

}  // namespace
}  // namespace orb::bank::test
