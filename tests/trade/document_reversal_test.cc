// Reversal (storno) documents stored over a real issued-invoice pair: the
// lines and amounts negated, both headers marked, the supply date by the VAT
// rates of the source's and the working date, and the marked documents
// reversed under consecutive numbers of the series.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "store_fixture.h"
#include "trade/core/document_store.h"
#include "trade/screens/document_lists.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::trade {
namespace {

using test::D;

class TReversalTest : public test::TStoreTest {
 protected:
  void SetUp() override {
    TStoreTest::SetUp();
    workingDate = common::WorkingDate();
    common::SetWorkingDate(D(15, 3, 2024));
    invoices::ResetVatSettings();
    // DPH_NAST with the Czech rates of 2013 and 2024.
    recfile::PRecordFile f = nullptr;
    invoices::InitVatSettingsFile(f);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    for (auto [from, reduced] : {std::pair{D(1, 1, 2013), 15.0}, std::pair{D(1, 1, 2024), 12.0}}) {
      invoices::TVatSettingsRecord s{};
      s.Country = "CZ";
      s.ValidFrom = from;
      s.ReducedRate = reduced;
      s.BasicRate = 21;
      s.RoundingOn = 1;
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&s)));
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  void TearDown() override {
    invoices::ResetVatSettings();
    invoices::CurrentVatSetting() = invoices::TCurrentVatSetting{};
    common::SetWorkingDate(workingDate);
    TStoreTest::TearDown();
  }
  // A stored document of three lines, the middle one without purchase
  // price; its header as the list hands it to the reversal.
  TTradeDocumentHeaderImage Source(std::string_view number, common::TDayNumber duzp) {
    ClearTradeDocumentLines();
    for (int i = 0; i < 3; ++i) {
      TDocumentLine l = Line("radek " + std::to_string(i + 1), double(i + 1), 10);
      l.KCSDANE = 2.1 * (i + 1);
      l.NAKUPCEN = i == 1 ? 0.0 : 5.0;
      TradeDocumentLineBuffer().Lines[size_t(i)] = l;
    }
    TTradeDocumentHeader h = Header(number, 121);
    h.SUMATRZEB = 100.0;
    h.ZAKL23PR = 100.0;
    h.DPH_23PR = 21.0;
    h.DENPOVIN = duzp;
    h.DENODESL = duzp;
    EXPECT_TRUE(Store(h));
    const TTradeDocumentHeader stored = Stored(number);
    TTradeDocumentHeaderImage image{};
    std::memcpy(image.data(), HeaderBytes(stored), sizeof(stored));
    return image;
  }
  static TTradeDocumentHeaderImage Prepared(std::string_view number) {
    TTradeDocumentHeaderImage p{};
    HeaderOf(p).CISLOFA = common::RightAlignNumber(number, 10);
    HeaderOf(p).DOKLA143 = "000777";
    return p;
  }
  static double V(const TReal48& r) { return r.ToDouble(); }
  invoices::TOpenTradeDocument doc;
  int32_t workingDate = 0;
};

TEST_F(TReversalTest, ThreeLinesNegatedAndBothHeadersMarked) {
  // Documents numbered apart from their accounting documents keep the
  // prepared accounting number.
  shell::InstallationRecord().RozdilneCislovaniFF = 1;
  ASSERT_TRUE(ReverseOneDocument(doc, Source("25", D(10, 3, 2024)), Prepared("26")));
  bool found = false;
  const TTradeDocumentHeader h = Stored("26", &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(h.POCRADK, 3);
  for (int i = 0; i < 3; ++i) {
    TDocumentLine l;
    ASSERT_TRUE(StoredLine("26", i + 1, l));
    EXPECT_DOUBLE_EQ(V(l.FAKTMNOZ), -(i + 1));
    EXPECT_DOUBLE_EQ(V(l.KCS), -10.0 * (i + 1));
    // A zero stays a plain zero, never a negative one.
    if (i == 1) {
      EXPECT_TRUE(l.NAKUPCEN == TReal48(0.0));
      EXPECT_TRUE(l.KUSY == TReal48(0.0));
    }
  }
  EXPECT_EQ(h.TEXTFAKT.view(), "Storno-25           ");
  EXPECT_EQ(h.STORNOFA.view(), "        25");
  EXPECT_EQ(h.VARSYMB.view(), "        26");
  EXPECT_EQ(h.DOKLA143.view(), "   777");  // in its stored form
  EXPECT_DOUBLE_EQ(V(h.FAKTUKCS), -121);
  EXPECT_DOUBLE_EQ(V(h.DPH_23PR), -21);
  EXPECT_TRUE(h.ZAKL05PR == TReal48(0.0));
  EXPECT_DOUBLE_EQ(V(h.UHRADKCS), -121);
  EXPECT_EQ(int32_t(h.DENODESL), D(15, 3, 2024));
  EXPECT_EQ(h.OBDOBI.view(), "03-24");
  // The source is settled without the mikrosaldo and names its reversal.
  const TTradeDocumentHeader s = Stored("25");
  EXPECT_EQ(s.TEXTFAKT.view(), "Storno+26           ");
  EXPECT_DOUBLE_EQ(V(s.UHRADKCS), 121);
  EXPECT_EQ(int32_t(s.DATUHRAD), D(15, 3, 2024));
}

TEST_F(TReversalTest, TwoMarkedDocumentsGetConsecutiveNumbers) {
  std::vector<TTradeDocumentHeaderImage> marked = {Source("10", D(1, 3, 2024)), Source("11", D(2, 3, 2024))};
  EXPECT_EQ(ReverseSelectedDocuments(doc, marked, Prepared("1")), 2);
  // The second takes the series' next number: 1 is taken by the first.
  EXPECT_EQ(Stored("1").TEXTFAKT.view(), "Storno-10           ");
  EXPECT_EQ(Stored("2").TEXTFAKT.view(), "Storno-11           ");
  EXPECT_EQ(Stored("10").TEXTFAKT.view(), "Storno+1            ");
  EXPECT_EQ(Stored("11").TEXTFAKT.view(), "Storno+2            ");
}

TEST_F(TReversalTest, SupplyDateAfterAChangeOfRates) {
  // Same rates: the DUZP is today and no printed DUZP.
  ASSERT_TRUE(ReverseOneDocument(doc, Source("25", D(10, 2, 2024)), Prepared("26")));
  EXPECT_EQ(int32_t(Stored("26").DENPOVIN), D(15, 3, 2024));
  EXPECT_EQ(int32_t(Stored("26").DATUSKUT2), 0);
  // The source was taxed at 15 %: it keeps its DUZP, today is printed.
  ASSERT_TRUE(ReverseOneDocument(doc, Source("23", D(20, 12, 2023)), Prepared("27")));
  EXPECT_EQ(int32_t(Stored("27").DENPOVIN), D(20, 12, 2023));
  EXPECT_EQ(int32_t(Stored("27").DATUSKUT2), D(15, 3, 2024));
}

TEST_F(TReversalTest, WithoutAnOpenHeaderFileNothingIsStored) {
  const TTradeDocumentHeaderImage source = Source("25", D(10, 3, 2024));
  CloseIssuedInvoiceFiles();
  EXPECT_FALSE(ReverseOneDocument(doc, source, Prepared("26")));
}

}  // namespace
}  // namespace orb::trade
