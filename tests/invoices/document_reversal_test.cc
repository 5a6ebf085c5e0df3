// The rounding and VAT lines of a document, and the menu of deleting or
// reversing one.
#include "invoices/core/document_reversal.h"
#include "invoices/screens/document_reversal_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "invoices_fixture.h"

namespace orb::invoices::test {
namespace {

// Checks the lines derived from a document's rounding and VAT, and that the menu runs the callback
// of the chosen item. One line variable serves successive calls, so a call must also clear what
// the previous one left in it.
class TReversalTest : public TInvoicesTest {
 protected:
  TOpenTradeDocument doc;
};

double V(const TReal48& r) { return r.ToDouble(); }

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
  // The document's basic VAT is still 21, so the export flag alone must keep the line empty.
  doc.H().VYVOZ = 1;
  AddVatLine(doc, 1, w);
  EXPECT_TRUE(w.SUAU.empty());
  EXPECT_TRUE(w.KCS.IsZero());
}

TEST_F(TReversalTest, CancelOrReverseMenu) {
  int deleted = 0, reversed = 0;
  auto del = [&] { ++deleted; };
  auto rev = [&] { ++reversed; };
  // Down moves to the second item, the reversal; Enter alone takes the first, the deletion.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  CancelOrReverseDocument(del, rev);
  EXPECT_EQ(reversed, 1);
  Keys().Key(platform::kKeyEnter);
  CancelOrReverseDocument(del, rev);
  EXPECT_EQ(deleted, 1);
  Keys().Key(platform::kKeyEsc);
  CancelOrReverseDocument(del, rev);
  // Esc calls neither, so the sum stays at 2.
  EXPECT_EQ(deleted + reversed, 2);
}

}  // namespace
}  // namespace orb::invoices::test
