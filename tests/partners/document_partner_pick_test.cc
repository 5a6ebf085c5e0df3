// What an accounting document takes of the supplier or the customer picked
// in its editor: the name, the address joined from its parts, the tax
// office, the numbers and the natural-person flag.
#include <gtest/gtest.h>

#include "ledger/core/document_services.h"
#include "partners/screens/document_partner_pick.h"
#include "partners/screens/small_lists.h"
#include "partners_fixture.h"

namespace orb::partners {
namespace {

TEST(DocumentPartnerPick, SupplierAndCustomerAddressesAreJoinedFromTheirParts) {
  TSupplierRecord s{};
  s.CisDoda = "    42";
  s.NazDoda1 = "Papirnictvi U Lipy      ";
  s.Adresa1 = "Lipova 5   ";
  s.Psc = "11000";
  s.Adresa2 = "Praha 1  ";
  s.FinUrad = "FU Praha 1   ";
  s.IcoDoda = "12345678";
  s.FyzOsoba = 1;
  const ledger::TDocumentPartner p = DocumentPartnerOfSupplier(s);
  EXPECT_EQ(p.name, "Papirnictvi U Lipy");
  EXPECT_EQ(p.address, "Lipova 5, 11000 Praha 1");
  EXPECT_EQ(p.taxOffice, "FU Praha 1");
  EXPECT_EQ(p.partnerNumber, "42");
  EXPECT_TRUE(p.naturalPerson);

  TCustomerRecord c{};
  c.NazOdbe1 = "Pekarna";
  c.NazOdbe2 = "";
  c.Adresa1 = "Na Mustku 2 ";
  c.Psc = "60200";
  c.Adresa2 = " Brno";
  c.DicOdber = "CZ87654321";
  const ledger::TDocumentPartner q = DocumentPartnerOfCustomer(c);
  EXPECT_EQ(q.address, "Na Mustku 2 60200 Brno");
  EXPECT_EQ(q.taxNumber, "CZ87654321");
  EXPECT_EQ(q.taxOffice, "");
  EXPECT_FALSE(q.naturalPerson);
}

class DocumentPlantNameTest : public test::TPartnersTest {
 protected:
  void TearDown() override {
    ledger::ResetDocumentServices();
    test::TPartnersTest::TearDown();
  }
};

// The documents' plant headings read the plant list, opened for the look-up.
TEST_F(DocumentPlantNameTest, ThePlantNameComesFromThePlantList) {
  OpenPlantFile();
  TPlantRecord r{};
  r.Cislo = " 1";
  r.Nazev = "Zavod Sever";
  NormalizePlantRecord(r);
  test::AddTo(PlantList().File, r);
  ClosePlantFile();
  InstallDocumentPartnerPick();
  const std::string name = ledger::DocumentServices.GetPlantName("1");
  EXPECT_EQ(name.size(), 35u);
  EXPECT_EQ(common::TrimText(name), "Zavod Sever");
  EXPECT_EQ(common::TrimText(ledger::DocumentServices.GetPlantName("7")), "");
  EXPECT_FALSE(IsPlantFileOpen());
}

}  // namespace
}  // namespace orb::partners
