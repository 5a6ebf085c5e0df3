// The monthly transfer of the period's bank statements into the month's
// linking file: a pair per line on the side of its direction (the records
// compared byte for byte with the pair table), the protocol lines of a
// missing line and of a line without its account, the processed mark; the
// exchange-rate difference of a line paying a foreign-currency invoice (the
// gain of money received and the loss of money paid out of the same
// values); the currency pairs of a foreign-currency statement, one per line
// or summed into one per statement; Escape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bank/core/bank_documents.h"
#include "bank/screens/bank_module.h"
#include "bank/core/bank_transfer.h"
#include "closing/core/monthly_processing.h"
#include "closing/transfer_fixture.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::bank {
namespace {

using closing::test::FieldText;
using closing::test::SetField;
using ledger::TLinkRecord;
using ::testing::ElementsAre;

const int32_t kStatement = common::DMYToDate(20, 3, 2024);
const int32_t kPaid = common::DMYToDate(19, 3, 2024);

class TBankTransferTest : public closing::test::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ASSERT_TRUE(OpenBankDocumentFiles());
  }
  void TearDown() override {
    CloseBankDocumentFiles();
    TTransferTest::TearDown();
  }
  static TBankDocumentHeader Statement(std::string_view number) {
    TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber(number, 6);
    h.DATZUST = kStatement;
    h.SUAU = "221000";
    h.NAZEVUCTU = Utf8ToKamenicky("Běžný účet");
    h.KODMENY = "CZK";
    h.KURZMENY = 1.0;
    h.OBDOBI = "03-24";
    NormalizeBankDocumentHeader(h);
    return h;
  }
  // A line of the direction (1: money out) and the home amount, positive
  // for money in.
  static TBankDocumentLine Line(std::string_view account, uint8_t side, double amount, std::string_view invoice = "") {
    TBankDocumentLine l{};
    l.SUAU = account;
    l.STRANA = side;
    l.CASTKA = amount;
    l.DATUHRADY = kPaid;
    l.TEXTUHR = "Platba";
    l.VARSYMBOL = std::string(invoice);
    l.FAKTURA = std::string(invoice);
    l.TYPDAT = 1;
    return l;
  }
  // The header with the line count, its lines numbered from 1 (`skip`
  // leaves line n out).
  void Store(TBankDocumentHeader h, std::vector<TBankDocumentLine> lines, int skip = 0) {
    h.POCETVET = uint16_t(lines.size());
    TBankContext& c = GetBankContext();
    ASSERT_TRUE(recfile::AddRecordWithKeys(c.HeaderFile, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      if (int(i) + 1 == skip) continue;
      TBankDocumentLine& l = lines[i];
      l.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), int(i) + 1);
      NormalizeBankDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(c.LineFile, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  TBankDocumentHeader Stored(std::string_view number) {
    TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber(number, 6);
    EXPECT_TRUE(recfile::ReadRecordByKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), 1));
    return h;
  }
  // Accounts "R/S", MD and DAL of a record.
  static std::string Posting(const TLinkRecord& r) {
    char b[64];
    std::snprintf(b, sizeof b, "%s/%s %.2f %.2f", FieldText(r.SUAU_R).c_str(), FieldText(r.SUAU_S).c_str(),
                  double(r.MD), double(r.DAL));
    return b;
  }
};

TEST_F(TBankTransferTest, LinesGivePairsOnTheSideOfTheirDirection) {
  shell::InstallationRecord().InsUlozPriznakZprac = 1;
  common::SetWorkingDate(common::DMYToDate(2, 4, 2024));
  TBankDocumentLine in = Line("311000", 0, 1210, "2024001");
  in.CISSTRED = "10";
  in.OJ2 = "5";
  Store(Statement("1"), {in, Line("321000", 1, -500, "3001")});
  EXPECT_TRUE(TransferBankDocuments());
  EXPECT_FALSE(closing::ProcessingRun().ProcessingErrors);
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 4u);
  // The first line's record as the pair table has it.
  TLinkRecord want;
  ledger::ClearLinkRecord(want);
  want.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  SetField(want.TYP, "BA+");
  SetField(want.DOKLAD, "     1");
  SetField(want.SUAU_R, "221000");
  SetField(want.SUAU_S, "311000");
  SetField(want.FAKTURA, "2024001");
  SetField(want.VARSYMBOL, "2024001");
  SetField(want.TEXT, Utf8ToKamenicky("Běžný účet, Platba"));
  SetField(want.STREDISKO, "10");
  SetField(want.OJ2, "5");
  want.DATUM = kPaid;
  want.DENSPLAT = common::DayNumberToShortDate(kPaid);
  want.DATUM_VYST = kStatement;
  want.MD = 1210.0;
  ledger::NormalizeLinkRecord(want);
  TLinkRecord first = got[0];
  ledger::NormalizeLinkRecord(first);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first), sizeof first),
            std::string(reinterpret_cast<const char*>(&want), sizeof want));
  EXPECT_EQ(FieldText(got[1].TYP), "BA-");
  EXPECT_EQ(Posting(got[1]), "311000/221000 0.00 1210.00");
  // Money out: the amount, sign reversed, on the DAL side of the bank.
  EXPECT_EQ(Posting(got[2]), "221000/321000 0.00 500.00");
  EXPECT_EQ(Posting(got[3]), "321000/221000 500.00 0.00");
  EXPECT_EQ(Stored("1").CISUZA, 255);
  EXPECT_EQ(int32_t(Stored("1").DATUZA.Get()), common::DMYToDate(2, 4, 2024));
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Bankovní doklady]^29", " = celkem zpracováno : 1 záznamů ..."));
}

TEST_F(TBankTransferTest, MissingLinesAndAccountsAreProtocolLinesWithoutAMark) {
  shell::InstallationRecord().InsUlozPriznakZprac = 1;
  Store(Statement("2"), {Line("311000", 0, 100), Line("", 0, 50), Line("311000", 0, 25)}, 3);
  EXPECT_TRUE(TransferBankDocuments());
  EXPECT_TRUE(closing::ProcessingRun().ProcessingErrors);
  EXPECT_EQ(LinkRecords().size(), 2u);
  EXPECT_EQ(Stored("2").CISUZA, 0);
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Bankovní doklady]^29", " - doklad : 2, chybí <SuAuB> v řádku : 2",
                                      " - doklad : 2, chybí řádek : 3", " = celkem zpracováno : 1 záznamů ..."));
}

TEST_F(TBankTransferTest, ExchangeDifferenceOfALinePayingAForeignCurrencyInvoice) {
  // Issued at 25, paid at 26: 1 000 EUR valued 26 000 against 25 000.
  auto paying = [](std::string_view account, uint8_t side) {
    const double sign = side == 1 ? -1 : 1;
    TBankDocumentLine l = Line(account, side, sign * 26000, "2024007");
    l.KURZMENY1 = 25.0;
    l.HODNMENY1 = sign * 1000;
    l.KURZMENY2 = 26.0;
    l.HODNMENY2 = sign * 1000;
    l.KURZMENY3 = 26.0;
    l.CASTKACM = sign * 1000;
    l.KRSUAUZISK = "663000";
    l.KRSUAUZTRA = "563000";
    return l;
  };
  // Money received for an issued invoice gains; money paid out for a
  // received invoice of the same values loses.
  Store(Statement("3"), {paying("311000", 0), paying("321000", 1)});
  EXPECT_TRUE(TransferBankDocuments());
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(Posting(got[0]), "221000/311000 26000.00 0.00");
  EXPECT_DOUBLE_EQ(double(got[0].CM_KURZ), 26.0);
  EXPECT_DOUBLE_EQ(double(got[0].CM_MADATI), 0.0);  // a home-currency statement
  EXPECT_EQ(FieldText(got[2].TYP), "KA+");
  EXPECT_EQ(Posting(got[2]), "311000/663000 1000.00 0.00");
  EXPECT_EQ(FieldText(got[2].TEXT), "Kurzový zisk - zaúčtováno programem.              ");
  EXPECT_EQ(Posting(got[4]), "221000/321000 0.00 26000.00");
  EXPECT_EQ(Posting(got[6]), "321000/563000 0.00 1000.00");
  EXPECT_EQ(FieldText(got[6].TEXT), "Kurzová ztráta - zaúčtováno programem.            ");
  EXPECT_EQ(common::TrimText(FieldText(got[6].FAKTURA)), "2024007");
}

// A statement in EUR at 25: 100 EUR in, 40 EUR and 60 EUR out.
struct TCurrencyCase {
  bool summed;
  std::vector<std::string> pairs;  // the currency pairs before mirroring
};

TEST_F(TBankTransferTest, CurrencyPairsOfAForeignCurrencyStatement) {
  const std::vector<TCurrencyCase> cases = {
      {false, {"261000/261100 100.00 0.00", "261000/261100 0.00 40.00", "261000/261100 0.00 60.00"}},
      {true, {}},  // the three cancel out
  };
  for (const TCurrencyCase& c : cases) {
    SCOPED_TRACE(c.summed);
    shell::InstallationRecord().InsSumObratyCM = c.summed;
    // A linking file of its own for each case.
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ledger::ResetLinkFiles();
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    TBankDocumentHeader h = Statement(c.summed ? "5" : "4");
    h.CIZIMENA = 1;
    h.KODMENY = "EUR";
    h.KURZMENY = 25.0;
    h.CISUCETX1 = "261000";
    h.CISUCETX2 = "261100";
    auto eur = [](uint8_t side, double cm) {
      TBankDocumentLine l = Line(side == 1 ? "321000" : "311000", side, cm * 25);
      l.CASTKACM = cm;
      l.KURZMENY3 = 25.0;
      return l;
    };
    Store(h, {eur(0, 100), eur(1, -40), eur(1, -60)});
    EXPECT_TRUE(TransferBankDocuments());
    std::vector<std::string> pairs;
    const std::vector<TLinkRecord> got = LinkRecords();
    for (size_t i = 0; i < got.size(); i += 2)
      if (FieldText(got[i].SUAU_R) == "261000") pairs.push_back(Posting(got[i]));
    EXPECT_EQ(pairs, c.pairs);
    // The line pairs carry the foreign amounts on their side.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].CM_KOD.str(), "EUR");
    EXPECT_DOUBLE_EQ(double(got[0].CM_MADATI), 100.0);
  }
}

TEST_F(TBankTransferTest, SummedCurrencyPairIsTheNetOfTheStatement) {
  shell::InstallationRecord().InsSumObratyCM = 1;
  TBankDocumentHeader h = Statement("6");
  h.CIZIMENA = 1;
  h.KODMENY = "EUR";
  h.KURZMENY = 25.0;
  h.CISUCETX1 = "261000";
  h.CISUCETX2 = "261100";
  TBankDocumentLine in = Line("311000", 0, 2500);
  in.CASTKACM = 100.0;
  in.KURZMENY3 = 25.0;
  TBankDocumentLine out = Line("321000", 1, -3750);
  out.CASTKACM = -150.0;
  out.KURZMENY3 = 25.0;
  Store(h, {in, out});
  EXPECT_TRUE(TransferBankDocuments());
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(Posting(got[4]), "261000/261100 0.00 50.00");
  EXPECT_DOUBLE_EQ(double(got[2].CM_DAL), 150.0);
  const std::vector<std::string> p = Protocol();
  EXPECT_EQ(std::count(p.begin(), p.end(), "=== Kurzové rozdíly, cizí měna ..."), 1);
}

TEST_F(TBankTransferTest, EscapeStopsTheSourceAndTheCountIsOfTheHeaderFile) {
  Store(Statement("7"), {Line("311000", 0, 100)});
  Store(Statement("8"), {Line("311000", 0, 100)});
  EXPECT_EQ(BankDocumentHeaderCount(), 2u);
  progress::Interrupted() = true;
  EXPECT_FALSE(TransferBankDocuments());
  ui::ResetProgressState();
  EXPECT_TRUE(LinkRecords().empty());
}

}  // namespace
}  // namespace orb::bank
