// The linking records the saldokonto's hooks write: the balance-day
// exchange difference of an open item on each side and of each kind, and
// the corrections made outside accounting with their record numbers.
#include "closing/core/saldo_link_postings.h"

#include "transfer_fixture.h"
#include "common/dates.h"

namespace orb::closing::test {
namespace {

// The cases of a test share one linking file; seen_ marks how far it has been read, so each case
// is checked against its own records alone.
class SaldoLinkPostingsTest : public TTransferTest {
 protected:
  // The records written since the last call, mirrors left out.
  std::vector<TLinkRecord> NewPostings() {
    // The whole file is read again on each call and seen_ moves past the mirrors too. A second
    // call for the same case therefore returns an empty list.
    std::vector<TLinkRecord> all = LinkRecords(), out;
    for (size_t i = seen_; i < all.size(); ++i)
      if (all[i].TYP[2] == '+') out.push_back(all[i]);
    seen_ = all.size();
    return out;
  }
  // The foreign amount stays 40 at rate 25.5 whatever the side amounts are. DATUM and DATUM_EVID
  // differ so that the checks can tell which of them lands in which field.
  static TSaldoEntry Entry(double md, double dal) {
    TSaldoEntry e;
    e.SUAU = "311100";
    e.TYP = 'O';
    e.OBDOBI = "12-24";
    e.DOKLAD = "   501";
    e.DATUM = common::DMYToDate(31, 12, 2024);
    e.DATUM_EVID = common::DMYToDate(15, 11, 2024);
    e.MD = md;
    e.DAL = dal;
    e.TEXT = "Faktura EUR";
    e.ICO = "12345678";
    e.VARSYMBOL = "2024101";
    e.FAKT = "   2024101";
    e.CM_KOD = "EUR";
    e.CM_MADATI = 40;
    e.CM_KURZ = 25.5;
    return e;
  }
  size_t seen_ = 0;
};

struct TPairWant {
  const char* r;
  const char* s;
  double md, dal;
  const char* text;
};

TEST_F(SaldoLinkPostingsTest, BalanceDayDifferencesTakeTheirPairsBySideAndKind) {
  TBalanceDayParams p;
  p.Document = "  9000";
  p.GainAccount = "663000";
  p.LossAccount = "563000";
  p.TransferAccount = "395100";
  p.CostCentre = "  120";
  p.Order = "  33";
  const std::string gain = "Kurzový zisk k rozvahovému dni 31.12.2024";
  const std::string loss = "Kurzová ztráta k rozvahovému dni 31.12.2024";
  const std::string move = "Přeúčtování kurzových rozdílů - zaúčtováno program";  // cut to 50
  // A debit loss and a credit gain pass through the transfer account in two records; the other two
  // cases need one. For the debit of -40, 311100 against 395100 carries -40 and 563000 against
  // 395100 carries 40, so nothing remains on 395100.
  struct TCase {
    const char* name;
    double md, dal;
    std::vector<TPairWant> want;
  } const cases[] = {
      {"debit, gain", 100, 0, {{"311100", "663000", 100, 0, gain.c_str()}}},
      {"debit, loss", -40, 0, {{"311100", "395100", -40, 0, loss.c_str()}, {"563000", "395100", 40, 0, move.c_str()}}},
      {"credit, gain (X < 0)",
       0,
       -25,
       {{"311100", "395100", 0, -25, gain.c_str()}, {"395100", "663000", 25, 0, move.c_str()}}},
      {"credit, loss (X >= 0)", 0, 30, {{"311100", "563000", 0, 30, loss.c_str()}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PostBalanceDayExchangeDifferences(Entry(c.md, c.dal), p);
    const std::vector<TLinkRecord> got = NewPostings();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const TLinkRecord& r = got[i];
      EXPECT_EQ(FieldText(r.SUAU_R), c.want[i].r);
      EXPECT_EQ(FieldText(r.SUAU_S), c.want[i].s);
      EXPECT_DOUBLE_EQ(r.MD.ToDouble(), c.want[i].md);
      EXPECT_DOUBLE_EQ(r.DAL.ToDouble(), c.want[i].dal);
      std::string text = Utf8ToKamenicky(c.want[i].text);
      // The cut is made in Kamenický, where a letter is one byte, so 50 bytes are 50 characters.
      // Shorter texts are padded with spaces to the same width.
      text.resize(50, ' ');
      EXPECT_EQ(FieldText(r.TEXT), KamenickyToUtf8(text));
      EXPECT_EQ(std::string(r.TYP, 3), "RA+");
      EXPECT_EQ(FieldText(r.DOKLAD), "  9000");
      EXPECT_EQ(FieldText(r.FAKTURA), "   2024101");
      EXPECT_EQ(FieldText(r.STREDISKO), "  120");
      EXPECT_EQ(FieldText(r.ZAKAZKA), "  33");
      EXPECT_EQ(r.CM_KOD.str(), "EUR");
      EXPECT_DOUBLE_EQ(r.CM_KURZ.ToDouble(), 25.5);
      // The difference is in home currency only: the entry's code and rate are carried over, its
      // foreign amount of 40 is not.
      EXPECT_DOUBLE_EQ(r.CM_MADATI.ToDouble(), 0);
      EXPECT_EQ(int32_t(r.DATUM), common::DMYToDate(15, 11, 2024));
      EXPECT_EQ(int32_t(r.DATUM_VYST), common::DMYToDate(15, 11, 2024));
      EXPECT_EQ(common::ShortDateToDayNumber(r.DENSPLAT), common::DMYToDate(31, 12, 2024));
    }
  }
}

TEST_F(SaldoLinkPostingsTest, CorrectionsAreNumberedAdditionsAndReplacements) {
  TSaldoEntry old = Entry(100, 0), now = Entry(90, 0);
  now.CM_MADATI = 36;
  struct TWant {
    double md, foreign;
    uint8_t kind;
  };
  // Kind 0 adds the new entry, kind 1 takes back the old one and adds the new, kind 2 takes back
  // the entry passed as new, hence -90 and -36 rather than -100 and -40. CorrectionKind is 1 for
  // the plain addition and 2 for the rest.
  struct TCase {
    uint8_t kind;
    std::vector<TWant> want;
  } const cases[] = {
      {0, {{90, 36, 1}}},
      {1, {{-100, -40, 2}, {90, 36, 2}}},
      {2, {{-90, -36, 2}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.kind));
    const size_t before = LinkRecords().size();
    RecordSaldoCorrection(old, now, c.kind);
    const std::vector<TLinkRecord> all = LinkRecords();
    // Each wanted record is written with its mirror, so kind 1 with two wanted records adds four.
    ASSERT_EQ(all.size(), before + 2 * c.want.size());
    // Every record, mirrors too, carries its own number, one after another.
    for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(int32_t(all[i].RecordNo), int32_t(i + 1));
    const std::vector<TLinkRecord> got = NewPostings();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].MD.ToDouble(), c.want[i].md);
      EXPECT_DOUBLE_EQ(got[i].CM_MADATI.ToDouble(), c.want[i].foreign);
      EXPECT_EQ(got[i].CorrectionKind, c.want[i].kind);
      EXPECT_EQ(FieldText(got[i].SUAU_R), "311100");
      EXPECT_EQ(FieldText(got[i].SUAU_S), "395999");
      EXPECT_EQ(std::string(got[i].TYP, 3), "OA+");
      EXPECT_EQ(got[i].OBDOBI, common::PeriodNumber("12-24"));
    }
  }
  EXPECT_FALSE(ledger::LinkFiles().Numbering);
}

}  // namespace
}  // namespace orb::closing::test
