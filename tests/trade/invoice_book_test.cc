// The book of issued invoices: the golden 132-column book of seven
// invoices of the working date in every summary group (a negative invoice
// among the credit notes whatever its form), the two-line book in the
// order of the variable symbol, the bounds of the dialog and the print of
// the current invoice from the list. Golden amounts by the picture
// "####.###.###,##" (Python: format(v, ",.2f") with the separators
// swapped).
#include "trade/books/invoice_book.h"

#include <algorithm>

#include "platform/keys.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "service_fixture.h"
#include "trade/screens/trade_service_commands.h"
#include "ui/entry/dialogs.h"

namespace orb::trade::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr uint16_t kCtrlY = 0x1519;

class InvoiceBook : public TTradeServiceTest {
 protected:
  void SetUp() override {
    TTradeServiceTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    keptDate = common::WorkingDate();
    common::SetWorkingDate(D(1, 3, 2024));
    shell::TInstallationRecord& ir = shell::InstallationRecord();
    ir.VypisPodleFaktury = 1;
    ir.DvaRadkyKnihyOF = 0;
    header = OpenPair();
    // One invoice of each payment form of 1 March 2024, a credit note of
    // form 0 and an invoice of 2 March.
    Add("11", 0, 1000, 400, D(5, 3, 2024));
    Add("12", 4, 200, 200, D(1, 3, 2024));
    Add("13", 1, 300);
    Add("14", 5, 50);
    Add("15", 2, 70);
    Add("16", 0, -100);
    Add("17", 6, 40);
    Add("18", 0, 999, 0, 0, D(2, 3, 2024));
    ui::SetEntryKeyReader([] { return platform::ReadKeyWord(); });
  }
  void TearDown() override {
    ui::SetEntryKeyReader(nullptr);
    ui::DialogState().DialogStartField = -1;
    common::SetWorkingDate(keptDate);
    TTradeServiceTest::TearDown();
  }
  void Add(std::string_view number, uint8_t form, double total, double paid = 0, int32_t paidOn = 0,
           int32_t issued = 0) {
    TTradeDocumentHeader h = Invoice(common::RightAlignNumber(number, 10), total, paid);
    h.FORMAUHR = form;
    h.SUAUODBE = "311000";
    h.TEXTFAKT = "Zbozi";
    h.DATUHRAD = paidOn;
    if (issued != 0) h.DENODESL = issued;
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
  }
  std::string Book() const { return shell::GetListFolder() + shell::GetFileName(kInvoiceBookFileCode); }
  // The invoice lines of the viewed book: the lines between the column
  // line and the single rule.
  std::vector<std::string> InvoiceLines() const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : ReportLines(viewed.back())) {
      if (l.rfind("─", 0) == 0) break;
      if (in && !l.empty()) out.push_back(l);
      if (l.find("ODBĚRATEL") != std::string::npos) in = true;
    }
    return out;
  }
  // The first column of the invoice lines.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const std::string& l : InvoiceLines())
      if (l.rfind("                      ", 0) != 0) out.push_back(l.substr(0, 10));
    return out;
  }
  // The dialog from the field of number "from": both numbers typed anew.
  void PrintWithNumbers(std::string_view from, std::string_view to) {
    ui::DialogState().DialogStartField = 4;
    Keys().Key(kCtrlY).Type(std::string(from)).Key(platform::kKeyEnter).Key(kCtrlY).Type(std::string(to));
    Keys().Key(platform::kKeyCtrlEnter);
    viewed.clear();
    IssuedInvoiceBookPrint(false);
  }

  recfile::TRecordFile* header = nullptr;
  int32_t keptDate = 0;
};

TEST_F(InvoiceBook, TheDefaultBookListsTheWorkingDatesInvoicesWithTheirSummary) {
  ui::DialogState().DialogStartField = 0;
  Keys().Key(platform::kKeyCtrlEnter);
  IssuedInvoiceBookPrint(false);
  ASSERT_THAT(viewed, ElementsAre(Book()));
  const std::vector<std::string> report = ReportLines(viewed.back());
  EXPECT_FALSE(LinesWith(report, "K N I H A   V Y S T A V E N Ý C H  F A K T U R").empty());
  EXPECT_THAT(LinesWith(report, "ODBĚRATEL"),
              ElementsAre("   FAKTURA VAR.SYMBOL ODBĚRATEL                 SUAU   TEXT FAKTURY               CELKEM "
                          "KČ U DAT.SPLAT        ÚHRADA KČ DNE        "));
  const std::vector<std::string> lines = InvoiceLines();
  ASSERT_EQ(lines.size(), 7u) << "invoice 18 of 2 March is not listed";
  EXPECT_EQ(lines[0],
            "        11         11 Odberatel                 311000 Zbozi                       1.000,00 P 15.03.2024 "
            "         400,00 05.03.2024");
  // The credit note of form 0 carries the letter of "Dobropis".
  EXPECT_EQ(lines[5].substr(76, 17), "        -100,00 D");

  std::string rule;
  for (int i = 0; i < 57; ++i) rule += "═";
  std::string single;
  for (int i = 0; i < 132; ++i) single += "─";
  auto at = std::find(report.begin(), report.end(), single);
  ASSERT_NE(at, report.end());
  const std::vector<std::string> summary(at, std::min(at + 11, report.end()));
  EXPECT_THAT(summary, ElementsAreArray(std::vector<std::string>{
                           single, std::string(76, ' ') + "       1.560,00" + std::string(14, ' ') + "         600,00",
                           rule, "   Převodní příkaz :    1 faktur za        1.000,00 Kč",
                           "       V hotovosti :    1 faktur za          200,00 Kč",
                           "         Složenkou :    2 faktur za          350,00 Kč",
                           "    Inkasní příkaz :    1 faktur za           70,00 Kč",
                           "          Dobropis :    1 faktur za         -100,00 Kč",
                           "   Srážkou ze mzdy :    1 faktur za           40,00 Kč", rule,
                           "            Celkem :    7 faktur za        1.560,00 Kč"}));
}

TEST_F(InvoiceBook, TwoLinesInTheOrderOfTheVariableSymbol) {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.VypisPodleFaktury = 0;
  ir.DvaRadkyKnihyOF = 1;
  // Invoice 19 with the lowest variable symbol and the address lines.
  TTradeDocumentHeader h = Invoice("        19", 10, 0);
  h.VARSYMB = "         5";
  h.NAZODBE2 = "Odberatel 2";
  h.ADRESA1 = "Ulice 1";
  h.ADRESA2 = "Mesto";
  h.CISOBJ = "OBJ-1234567890";
  h.VYSTAVIL = "Novak";
  NormalizeTradeDocumentHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
  ui::DialogState().DialogStartField = 0;
  Keys().Key(platform::kKeyCtrlEnter);
  IssuedInvoiceBookPrint(false);
  ASSERT_THAT(viewed, ElementsAre(Book()));
  EXPECT_FALSE(LinesWith(ReportLines(viewed.back()), "VAR.SYMBOL    FAKTURA ODBĚRATEL").empty());
  const std::vector<std::string> lines = InvoiceLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 22), "         5         19 ");
  std::string second = lines[1];
  while (!second.empty() && second.back() == ' ') second.pop_back();
  EXPECT_EQ(second,
            std::string(22, ' ') +
                "Odberatel 2, Ulice 1, Mesto                                Obj:OBJ-123456 Vyst:01.03.2024 Novak");
  EXPECT_THAT(Numbers(), ElementsAre("         5", "        11", "        12", "        13", "        14", "        15",
                                     "        16", "        17"));
}

TEST_F(InvoiceBook, NumbersBoundAsTheirRightAlignedFormAndAClearedDateLetsEveryDatePass) {
  for (const auto& [from, to] : {std::pair{"17", "0000000017"}, std::pair{"0000000017", "17"}}) {
    SCOPED_TRACE(std::string(from) + " .. " + to);
    PrintWithNumbers(from, to);
    ASSERT_THAT(viewed, ElementsAre(Book()));
    EXPECT_THAT(Numbers(), ElementsAre("        17"));
  }
  // "Date to" emptied: invoice 18 of 2 March joins.
  ui::DialogState().DialogStartField = 3;
  Keys().Key(kCtrlY).Key(platform::kKeyCtrlEnter);
  viewed.clear();
  IssuedInvoiceBookPrint(false);
  ASSERT_THAT(viewed, ElementsAre(Book()));
  EXPECT_EQ(Numbers().size(), 8u);
  // Bounds no invoice passes: nothing is shown.
  PrintWithNumbers("90", "99");
  EXPECT_TRUE(viewed.empty());
  EXPECT_THAT(reports, ::testing::Contains("Žádná z faktur nevyhovovala zadaným podmínkám"));
}

// A number typed into the dialog stands right-aligned in its 10 places as
// soon as its field is left, before the dialog ends.
TEST_F(InvoiceBook, ANumberTypedStandsRightAlignedOnceItsFieldIsLeft) {
  ui::DialogState().DialogStartField = 4;
  Keys().Key(kCtrlY).Type("17").Key(platform::kKeyEnter);  // on to number "to"
  Keys().Key(platform::kKeyEsc);
  std::string shown;
  ui::SetEntryKeyReader([&] {
    shown = Screen();
    return platform::ReadKeyWord();
  });
  IssuedInvoiceBookPrint(false);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_NE(shown.find("Číslo faktury  :         17 až"), std::string::npos) << shown;
}

TEST_F(InvoiceBook, FromTheListTheCurrentInvoiceIsPrintedWithoutAsking) {
  TTradeDocumentHeader h{};
  h.CISLOFA = "        13";
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindRecordByKey(header, HeaderBytes(h), number, 1));
  header->CurrentRecord = number;
  IssuedInvoiceBookPrint(true);
  ASSERT_THAT(viewed, ElementsAre(Book()));
  EXPECT_THAT(Numbers(), ElementsAre("        13"));
  const std::vector<std::string> report = ReportLines(viewed.back());
  EXPECT_FALSE(LinesWith(report, "         Složenkou :    1 faktur za          300,00 Kč").empty());
}

}  // namespace
}  // namespace orb::trade::test
