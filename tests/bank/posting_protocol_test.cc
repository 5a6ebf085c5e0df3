// The posting protocol of a statement as golden text written from the
// rules of the protocol: a statement in the home currency has no
// foreign-currency row and shows the home values only in its closing
// lines; a side-1 line paying an invoice at a loss prints the payment, the
// loss and the transfer of the difference. The payment-document variables
// of a line and of the header; the print command with a standard-print
// form prints the current statement and leaves no marks.
#include "bank/core/posting_protocol.h"
#include "bank/screens/posting_protocol_screen.h"

#include "bank/screens/bank_module.h"

#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "base/tool_run.h"
#include "partners/core/customers.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "recfile/marks.h"
#include "recfile/rebuild.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "statement_fixture.h"
#include "common/amount_pictures.h"
#include "common/document_services.h"

namespace orb::bank::test {
namespace {

class PostingProtocolTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    common::AmountPictureSettings.insTypMasky = 2;  // "############,&&": whole amounts end ",--"
    shell::InstallationRecord().SuAuKurzovniPrevod = "395000";
    print::InitReportOutput();
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    // The footer form of bank documents is made in the unit's forms folder.
    common::SmallDialogSources().formsFolder.Set([this] { return shell::GetFormsFolder(); });
    header.DOKLAD = "1";
    header.DATZUST = kDate;
    header.PORADOVECI = "7";
    header.KODBANKY = "0100";
    header.UCETBANKY = "19-2000145399";
    header.NAZEVUCTU = Utf8ToKamenicky("Běžný");
    header.NAZEVBANKY = "KB Praha";
    header.SUAU = "221000";
    header.SZUSTATEK = 5000.0;
    header.DEBET = -2600.0;
    header.ZUSTATEK = 2400.0;
    header.POCETVET = 1;
    NormalizeBankDocumentHeader(header);
    // 100 EUR of an invoice issued at 25 paid at 26: a loss of 100.
    line.DOKLADPORADI = BankLineKey("1", 1);
    line.DRUHUHRADY = 1;
    line.VARSYMBOL = "2024001";
    line.FAKTURA = "2024001";
    line.TEXTUHR = "Dodavatel s.r.o.";
    line.SUAU = "321000";
    line.DATUHRADY = kDate;
    line.CASTKA = -2600.0;
    line.STRANA = 1;
    line.KURZMENY1 = 25.0;
    line.KURZMENY2 = 26.0;
    line.KURZMENY3 = 26.0;
    line.HODNMENY1 = -100.0;
    line.HODNMENY2 = -100.0;
    line.CASTKACM = -100.0;
    line.KRSUAUZISK = "663000";
    line.KRSUAUZTRA = "563000";
    line.TYPDAT = 1;
    NormalizeBankDocumentLine(line);
  }
  void TearDown() override {
    common::SmallDialogSources().formsFolder.Reset();
    recfile::ViewReportHook.Reset();
    common::AmountPictureSettings = common::TAmountPictureSettings{};
    TStatementTest::TearDown();
  }
  void Store() {
    AddTo(GetBankContext().HeaderFile, header);
    AddTo(GetBankContext().LineFile, line);
    int32_t record = 0;
    TBankDocumentHeader h = header;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));
    GetBankContext().HeaderFile->CurrentRecord = record;
  }
  // The protocol from its first document line to the new balance.
  std::vector<std::string> Protocol() {
    return ReportLines(shell::GetListFolder() + shell::GetFileName(22), "Účetní doklad číslo", "Nový zůstatek");
  }
  TBankDocumentHeader header{};
  TBankDocumentLine line{};
  std::vector<std::string> viewed;
};

TEST_F(PostingProtocolTest, AHomeCurrencyStatementPayingAtALoss) {
  Store();
  PrintStatementPosting();
  ASSERT_EQ(viewed.size(), 1u);
  const std::string heading =
      "[Ř] MĚNA     MD    DAL         ČÁSTKA    FAKTURA VAR.SYMBOL TEXT                      DATUM";
  std::string rule;
  for (size_t i = 0; i < 91; ++i) rule += "─";
  const std::vector<std::string> expected = {
      "Účetní doklad číslo :      1       SuAu : 221000          Počet položek : 1",
      "Výpis - pořad.číslo :      7     ze dne : 14.03.2024",
      "     ",
      "K účtu : 19-2000145399/0100 : Běžný KB Praha",
      rule,
      heading,
      "  1 CZK  321000 221000        2600,--    2024001    2024001 Dodavatel s.r.o.          14.03.2024",
      "  . CZK  563000 395000         100,--    2024001    2024001 Kurzová ztráta            14.03.2024",
      "  . CZK  321000 395000        -100,--    2024001    2024001 Převod kurz. rozdílů      14.03.2024",
      rule,
      "Poslední stav    :         5000,-- CZK",
      "Na vrub účtu     :         2600,-- CZK",
      "Ve prospěch účtu :            0,-- CZK",
      "Nový zůstatek    :         2400,-- CZK",
  };
  EXPECT_EQ(Protocol(), expected);
}

TEST_F(PostingProtocolTest, TheStandardPrintOfTheCurrentStatementLeavesNoMarks) {
  Store();
  const std::string forms = platform::NativeFileName(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  std::ofstream(forms + "/PRN-BANK.F01", std::ios::binary) << "%Standard\r\n[_STD_TISK]\r\n";
  // The chooser runs under the right to the module's command (88).
  int32_t rights = -1;
  BankModuleMode() = 1;
  THookScope<void(std::string_view)> view(recfile::ViewReportHook, [&](std::string_view name) {
    rights = print::PrintChoice().RightsCommand;
    viewed.emplace_back(name);
  });
  Keys().Key(platform::kKeyEnter);  // the one form of the chooser (its print asks no copies)
  PrintBankDocuments();
  EXPECT_EQ(rights, 88);
  EXPECT_EQ(print::PrintChoice().RightsCommand, 0);
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_EQ(viewed.size(), 1u) << Screen();
  EXPECT_EQ(Protocol().size(), 14u);
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);
}

TEST_F(PostingProtocolTest, TheRowsOfAGainBySide) {
  struct TCase {
    uint8_t side;
    double amount, cm, k2;
    std::vector<std::string> rows;  // text: md / dal amount
  };
  // Side 0 receives 100 EUR of an invoice issued at 25: at 26 a gain of 100.
  const TCase cases[] = {
      {0,
       2600.0,
       100.0,
       26.0,
       {"Dodavatel s.r.o.    : 221000/321000 2600", "Kurzový zisk        : 395000/663000 100",
        "Převod kurz. rozdílů: 395000/321000 -100"}},
      {0, 2400.0, 100.0, 24.0, {"Dodavatel s.r.o.    : 221000/321000 2400", "Kurzová ztráta      : 563000/321000 100"}},
      {1,
       -2400.0,
       -100.0,
       24.0,
       {"Dodavatel s.r.o.    : 321000/221000 2400", "Kurzový zisk        : 321000/663000 100"}},
      {2, -2400.0, -100.0, 24.0, {"Dodavatel s.r.o.    : 000000/000000 0"}},
  };
  for (const TCase& c : cases) {
    TBankDocumentLine l = line;
    l.STRANA = c.side;
    l.CASTKA = c.amount;
    l.CASTKACM = c.cm;
    l.HODNMENY1 = l.HODNMENY2 = c.cm;
    l.KURZMENY2 = l.KURZMENY3 = c.k2;
    std::vector<std::string> rows;
    for (const TPostingRow& r : LinePostingRows(header, l)) {
      char amount[32];
      std::snprintf(amount, sizeof amount, "%g", r.amount);
      rows.push_back(KamenickyToUtf8(r.text.substr(0, 20)) + ": " + r.md + "/" + r.dal + " " + amount);
    }
    EXPECT_EQ(rows, c.rows) << int(c.side) << " " << c.k2;
  }
}

TEST_F(PostingProtocolTest, AForeignStatementPostsItsCurrencyFirst) {
  header.KODMENY = "EUR";
  header.KURZMENY = 26.0;
  header.CISUCETX1 = "221100";
  header.CISUCETX2 = "221200";
  NormalizeBankDocumentHeader(header);
  ASSERT_TRUE(header.CIZIMENA);
  line.KURZMENY1 = line.KURZMENY2 = 26.0;  // no difference
  const std::vector<TPostingRow> rows = LinePostingRows(header, line);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].currency, "EUR");
  EXPECT_EQ(KamenickyToUtf8(rows[0].text), "Zaúčtování cizí měny");
  EXPECT_EQ(rows[0].md, "221200");  // side 1: CISUCETX2 / CISUCETX1, amount negated
  EXPECT_EQ(rows[0].dal, "221100");
  EXPECT_DOUBLE_EQ(rows[0].amount, 100.0);
  EXPECT_EQ(rows[1].currency, "CZK");
}

TEST_F(PostingProtocolTest, PaymentDocumentVariables) {
  Store();
  invoices::TReceivedInvoiceHeader paid = ReceivedInvoice("2024001", "2024001", 3000.0);
  paid.UHRADKCS = 2600.0;  // the statement's save applied the line
  AddTo(invoices::ReceivedInvoiceFiles().Header, paid);
  GetBankContext().Header = StoredHeader("1");
  struct TCase {
    const char* variable;
    int line;
    const char* value;
  };
  const TCase cases[] = {
      {"@DOKLAD", 0, "     1"},
      {"@UMSZUST", 0, "      5.000,00"},
      {"@UMDEBET", 0, "      2.600,00"},
      {"@UCEBKODB", 0, "19-2000145399/0100"},
      {"@CM", 0, "???"},
      {"@UM", 0, "CZK"},
      {"@TF", 1, "Vaše faktura   "},
      {"@UCTMD", 1, "321000"},
      {"@UCDAL", 1, "221000"},
      {"@UMHODNO", 1, "      2.600,00"},
      {"@CR", 1, "  1"},
      {"@HODNFAKT", 1, "      3.000,00"},
      {"@ZAPOFAKT", 1, "      2.600,00"},
      {"@ZUSTFAKT", 1, "      3.000,00"},
      {"@UHRAFAKT", 1, "          0,00"},
      {"@NEZNAMA", 1, "???"},
      {"@UMHODNO", 2, "???"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(KamenickyToUtf8(BankPrintVariable(c.variable, "", c.line)), c.value) << c.variable << " " << c.line;
}

// An offsetting statement names its partner by IČ; the print fills the
// partner's lines from the customer register and has no value for an IČ the register does not know.
TEST_F(PostingProtocolTest, OffsettingPartnerComesFromTheCustomerRegister) {
  partners::OpenCustomerFile();
  partners::TCustomerRecord r{};
  r.CislOdbe = "7";
  r.NazOdbe1 = Utf8ToKamenicky("Zápočet a.s.");
  r.NazOdbe2 = "Divize Sever";
  r.NazOdbe3 = "Sklad 2";
  r.Adresa1 = Utf8ToKamenicky("Dlouhá 5");
  r.Adresa2 = Utf8ToKamenicky("Liberec");
  r.Psc = "46001";
  r.IcoOdber = "00012345";
  r.DicOdber = "CZ00012345";
  partners::NormalizeCustomerRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&r)));
  partners::CloseCustomerFile();
  GetBankContext().Header.ICOZAPOCET = "12345";
  const std::pair<const char*, const char*> cases[] = {
      {"@ICOSUBJ", "12345"},
      {"@DICSUBJ", "CZ00012345"},
      {"@NAZ1SUBJ", "Zápočet a.s."},
      {"@NAZ2SUBJ", "Divize Sever"},
      {"@NAZ3SUBJ", "Sklad 2"},
      {"@OBECSUBJ", "Liberec"},
      {"@PSCS", "46001"},
  };
  for (const auto& [variable, value] : cases)
    EXPECT_EQ(common::TrimText(KamenickyToUtf8(BankPrintVariable(variable, "", 0))), value) << variable;
  GetBankContext().Header.ICOZAPOCET = "99999999";
  EXPECT_EQ(BankPrintVariable("@NAZ1SUBJ", "", 0), "???");
  partners::CloseCustomerFile();
}

}  // namespace
}  // namespace orb::bank::test
