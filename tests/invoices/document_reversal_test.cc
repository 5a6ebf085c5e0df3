// Reversal documents over a small in-memory store of trade documents, and
// the rounding and VAT lines.
#include "invoices/core/document_reversal.h"
#include "invoices/screens/document_reversal_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "invoices_fixture.h"
#include "common/shell_values.h"

namespace orb::invoices::test {
namespace {

struct TStoredDocument {
  TTradeDocumentHeaderImage header{};
  std::vector<TDocumentLine> lines;
};

class TReversalTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    common::SetWorkingDate(D(15, 3, 2026));
    common::PeriodSettings.ucetniObdobi = "03-26";
    Prepare({Setting("CZ", D(1, 1, 2013), 15, 21), Setting("CZ", D(1, 1, 2024), 12, 21)});
    TTradeDocumentStoreHooks& s = TradeDocumentStoreHooks();
    s.InitHeader.Set([this](TTradeDocumentHeaderImage& h) {
      h = {};
      trade::HeaderOf(h).CISLOFA = "  " + std::to_string(nextNumber++);
      return true;
    });
    s.ReadLines.Set([this](TOpenTradeDocument& doc, std::string_view number) {
      const TStoredDocument& d = store.at(std::string(number));
      for (size_t i = 0; i < d.lines.size(); ++i) doc.Lines[i] = d.lines[i];
      return true;
    });
    s.UpdateHeader.Set([this](const TTradeDocumentHeaderImage& h) {
      store[std::string(HeaderOf(h).CISLOFA.view())].header = h;
      return true;
    });
    s.StoreNew.Set([this](TOpenTradeDocument& doc) {
      stored.push_back(doc);
      return true;
    });
  }
  void TearDown() override {
    TradeDocumentStoreHooks() = TTradeDocumentStoreHooks{};
    common::InsMSaldoHook.Reset();
    TInvoicesTest::TearDown();
  }
  // A document of three lines, the middle one without purchase price.
  TTradeDocumentHeaderImage Source(const std::string& number, common::TDayNumber duzp) {
    TStoredDocument d;
    trade::TTradeDocumentHeader& h = trade::HeaderOf(d.header);
    h.CISLOFA = number;
    h.FAKTUKCS = 121.0;
    h.SUMATRZEB = 100.0;
    h.ZAKL23PR = 100.0;
    h.DPH_23PR = 21.0;
    h.DENPOVIN = duzp;
    h.DENODESL = duzp;
    for (int i = 0; i < 3; ++i) {
      TDocumentLine l{};
      l.CISRADKU = number + " " + std::to_string(i + 1);
      l.FAKTMNOZ = double(i + 1);
      l.KCS = 10.0 * (i + 1);
      l.KCSDANE = 2.1 * (i + 1);
      l.NAKUPCEN = i == 1 ? 0.0 : 5.0;
      d.lines.push_back(l);
    }
    store[number] = d;
    return d.header;
  }
  TTradeDocumentHeaderImage Prepared(const std::string& number) {
    TTradeDocumentHeaderImage p{};
    trade::HeaderOf(p).CISLOFA = number;
    trade::HeaderOf(p).DOKLA143 = "000777";
    return p;
  }
  std::map<std::string, TStoredDocument> store;
  std::vector<TOpenTradeDocument> stored;
  int nextNumber = 26000002;
  TOpenTradeDocument doc;
};

double V(const TReal48& r) { return r.ToDouble(); }

TEST_F(TReversalTest, ThreeLinesNegatedAndBothHeadersMarked) {
  ASSERT_TRUE(ReverseOneDocument(doc, Source("  25000010", D(10, 3, 2026)), Prepared("  26000001")));
  ASSERT_EQ(stored.size(), 1u);
  TOpenTradeDocument& r = stored[0];
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(V(r.Lines[size_t(i)].FAKTMNOZ), -(i + 1));
    EXPECT_DOUBLE_EQ(V(r.Lines[size_t(i)].KCS), -10.0 * (i + 1));
  }
  // A zero stays a plain zero, never a negative one.
  EXPECT_TRUE(r.Lines[1].NAKUPCEN == TReal48(0.0));
  EXPECT_TRUE(r.Lines[1].KUSY == TReal48(0.0));
  trade::TTradeDocumentHeader& h = r.H();
  EXPECT_EQ(h.TEXTFAKT.view(), "Storno-25000010     ");
  EXPECT_EQ(h.STORNOFA.view(), "  25000010");
  EXPECT_EQ(h.CISLOFA.view(), "  26000001");
  EXPECT_EQ(h.VARSYMB.view(), "  26000001");
  EXPECT_EQ(h.DOKLA143.view(), "000777");
  EXPECT_DOUBLE_EQ(V(h.FAKTUKCS), -121);
  EXPECT_DOUBLE_EQ(V(h.DPH_23PR), -21);
  EXPECT_TRUE(h.ZAKL05PR == TReal48(0.0));
  EXPECT_DOUBLE_EQ(V(h.UHRADKCS), -121);
  EXPECT_EQ(int32_t(h.DENODESL), D(15, 3, 2026));
  EXPECT_EQ(h.OBDOBI.view(), "03-26");
  // The source is settled without the mikrosaldo and names its reversal.
  trade::TTradeDocumentHeader& s = trade::HeaderOf(store["  25000010"].header);
  EXPECT_EQ(s.TEXTFAKT.view(), "Storno+26000001     ");
  EXPECT_DOUBLE_EQ(V(s.UHRADKCS), 121);
  EXPECT_EQ(int32_t(s.DATUHRAD), D(15, 3, 2026));
}

TEST_F(TReversalTest, TwoMarkedDocumentsGetConsecutiveNumbers) {
  std::vector<TTradeDocumentHeaderImage> marked = {Source("  25000010", D(1, 3, 2026)),
                                                   Source("  25000011", D(2, 3, 2026))};
  EXPECT_EQ(ReverseSelectedDocuments(doc, marked, Prepared("  26000001")), 2);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].H().CISLOFA.view(), "  26000001");
  EXPECT_EQ(stored[0].H().TEXTFAKT.view(), "Storno-25000010     ");
  EXPECT_EQ(stored[1].H().CISLOFA.view(), "  26000002");
  EXPECT_EQ(stored[1].H().TEXTFAKT.view(), "Storno-25000011     ");
}

TEST_F(TReversalTest, SupplyDateAfterAChangeOfRates) {
  // Same rates: the DUZP is today and no printed DUZP.
  ASSERT_TRUE(ReverseOneDocument(doc, Source("  25000010", D(10, 2, 2026)), Prepared("  26000001")));
  EXPECT_EQ(int32_t(stored[0].H().DENPOVIN), D(15, 3, 2026));
  EXPECT_EQ(int32_t(stored[0].H().DATUSKUT2), 0);
  // The source was taxed at 15 %: it keeps its DUZP, today is printed.
  ASSERT_TRUE(ReverseOneDocument(doc, Source("  23000010", D(20, 12, 2023)), Prepared("  26000002")));
  EXPECT_EQ(int32_t(stored[1].H().DENPOVIN), D(20, 12, 2023));
  EXPECT_EQ(int32_t(stored[1].H().DATUSKUT2), D(15, 3, 2026));
}

TEST_F(TReversalTest, WithoutTheTradeDocumentsNothingIsStored) {
  TradeDocumentStoreHooks() = TTradeDocumentStoreHooks{};
  EXPECT_FALSE(ReverseOneDocument(doc, Source("  25000010", D(10, 3, 2026)), Prepared("  26000001")));
}

TEST_F(TReversalTest, RoundingAndVatLines) {
  RoundingLineSettings() = {"548100", "S1", "V1"};
  doc.H().ROZDILFAKT = -0.4;
  doc.H().DPH_23PR = 21.0;
  CurrentVatSetting().OutputBasic = "343021";
  TDocumentLine w{};
  AddRoundingLine(doc, w);
  EXPECT_EQ(w.SUAU.view(), "548100");
  EXPECT_DOUBLE_EQ(V(w.KCS), V(TReal48(-0.4)));
  EXPECT_EQ(w.TEXRADKU.view(), std::string("Zaokrouhlení"_kam) + "       ");
  EXPECT_EQ(w.JEDNOTKA.view(), "x");
  AddVatLine(doc, 1, w);
  EXPECT_EQ(w.SUAU.view(), "343021");
  EXPECT_DOUBLE_EQ(V(w.KCS), 21);
  EXPECT_EQ(w.TEXRADKU.size(), 35u);
  // No reduced-rate VAT, and an export document: empty lines.
  AddVatLine(doc, 0, w);
  EXPECT_TRUE(w.SUAU.empty());
  EXPECT_TRUE(w.KCS.IsZero());
  EXPECT_EQ(w.TEXRADKU.view().substr(0, 18), std::string("DPH-snížená sazba "_kam));
  doc.H().VYVOZ = 1;
  AddVatLine(doc, 1, w);
  EXPECT_TRUE(w.SUAU.empty());
  EXPECT_TRUE(w.KCS.IsZero());
}

TEST_F(TReversalTest, CancelOrReverseMenu) {
  int deleted = 0, reversed = 0;
  auto del = [&] { ++deleted; };
  auto rev = [&] { ++reversed; };
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  CancelOrReverseDocument(del, rev);
  EXPECT_EQ(reversed, 1);
  Keys().Key(platform::kKeyEnter);
  CancelOrReverseDocument(del, rev);
  EXPECT_EQ(deleted, 1);
  Keys().Key(platform::kKeyEsc);
  CancelOrReverseDocument(del, rev);
  EXPECT_EQ(deleted + reversed, 2);
}

}  // namespace
}  // namespace orb::invoices::test
