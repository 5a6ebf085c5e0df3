// The print of VAT returns through PRN-DPH2 and PRN-PDPH: the variables of
// the form answered from the return and its settings by the default
// pictures (golden text), the text words of a quarterly payer, and the
// print of the current return when nothing is marked, which leaves no mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "print/core/form_interp.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/marks.h"
#include "records/shell/folders.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_print.h"
#include "vat/screens/vat_return_screens.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

class VatReturnPrintTest : public TVatTest {
 protected:
  // The form in the forms folder; the text printed from it for record n.
  std::string Print(TVatGeneration g, const std::string& body, int32_t n) {
    WriteForm(TVatReturnPrint::FormStem(g), body);
    TVatReturnPrint module(g, g == TVatGeneration::Pdph ? VatReturnFiles().Pdph : VatReturnFiles().Dph2,
                           *CurrentVatReturnSettings());
    const std::string out = Native(shell::GetListFolder() + "OUT.LST");
    print::TFormList list{{TVatReturnPrint::FormStem(g) + ".F01"}};
    print::PrintWithForm(false, shell::GetFormsFolder() + TVatReturnPrint::FormStem(g), list, out, module, false, n,
                         false);
    return Read(out);
  }
  void WriteForm(const std::string& stem, const std::string& body) {
    const std::string forms = Native(shell::GetFormsFolder());
    std::filesystem::create_directories(forms);
    std::ofstream(forms + "/" + stem + ".F01", std::ios::binary) << "Fixture\r\n[ZAHLAVI]\r\n" << body << "[KONEC]\r\n";
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(VatReturnPrintTest, SecondGenerationVariablesOfAQuarterlyRegularReturn) {
  SetQuarterly(true);
  LoadVatReturnDph2Settings();
  auto r = Return<TVatReturnDph2>(2005, 1);
  Cell(r, Dph2CellNumber("R753C")) = 1368.0;
  Cell(r, Dph2CellNumber("R550B")) = 0.8;
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  const int32_t n = VatReturnFiles().Dph2->CurrentRecord > 0 ? VatReturnFiles().Dph2->CurrentRecord : 1;
  const std::string text = Print(TVatGeneration::Dph2,
                                 "A<@R753C         >\r\nB<@RP >\r\nC<@CT >\r\nD<@MS >\r\nE<@TEXTOBD    >\r\n"
                                 "F<@R550B     >\r\nG<@OP >\r\n",
                                 n);
  // R753C and R550B by the default pictures "##########" and "#.####", the
  // marks of the type, the quarter by "##", no month, the period kind.
  const std::string expected = std::string("A<      1368     >\r\nB< X  >\r\nC< 1  >\r\nD<    >\r\nE<") +
                               std::string("Čvrtletí"_kam) + "    >\r\nF<0.8000     >\r\nG< -  >\r\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  SaveVatReturnDph2Settings();
}

TEST_F(VatReturnPrintTest, FirstGenerationVariablesOfAMonthlyReturn) {
  SetQuarterly(false);
  LoadVatReturnPdphSettings();
  auto r = Return<TVatReturnPdph>(2003, 3);
  r.PLNENI_EU = 1;
  r.DAT_ZPRAC = D(15, 4, 2003);
  Cell(r, PdphCellNumber("R360A")) = 0.8;
  Cell(r, PdphCellNumber("R305A")) = 2000.0;
  Cell(r, PdphCellNumber("R305B")) = 380.0;
  Cell(r, PdphCellNumber("R753C")) = 1480.0;
  ASSERT_TRUE(Store(VatReturnFiles().Pdph, &r));
  const std::string text = Print(TVatGeneration::Pdph,
                                 "A<@R360A     >\r\nB<@R305K  >\r\nC<@MS >\r\nD<@CT >\r\nE<@EA >\r\nF<@EN >\r\n"
                                 "G<@DATMZPRAC >\r\nH<@TEXTOBD    >\r\nI<@R753C         >\r\nJ<@EU >\r\n",
                                 1);
  const std::string expected = std::string("A<0.8000     >\r\nB<19.00%  >\r\nC< 3  >\r\nD<    >\r\nE< X  >\r\n") +
                               "F< -  >\r\nG<15.04.2003 >\r\nH<" + std::string("   Měsíc"_kam) +
                               "    >\r\nI<      1480     >\r\nJ<    >\r\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  SaveVatReturnPdphSettings();
}

// With nothing marked the print takes the current return and leaves the
// selection empty; a marked return is printed in its place.
TEST_F(VatReturnPrintTest, NothingMarkedPrintsTheCurrentReturnAndLeavesNoMark) {
  LoadVatReturnDph2Settings();
  recfile::TRecordFile* file = VatReturnFiles().Dph2;
  for (uint8_t period : {1, 2}) {
    auto r = Return<TVatReturnDph2>(2005, period);
    r.POZN = "Obdobi " + std::to_string(period);
    ASSERT_TRUE(Store(file, &r));
  }
  WriteForm("PRN-DPH2", "Poznamka @POZNAMKA\r\n");
  file->CurrentRecord = 2;
  // The one form, "Tisk" in the copies dialog (no viewer runs here).
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyCtrlEnter);
  PrintVatReturns(TVatGeneration::Dph2);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);
  const std::string out = Read(Native(shell::GetListFolder() + "PRN-DPH2" + shell::GetPeriodListExt()));
  EXPECT_NE(out.find("Poznamka Obdobi 2"), std::string::npos) << out;
  EXPECT_EQ(out.find("Obdobi 1"), std::string::npos) << out;
  SaveVatReturnDph2Settings();
}

}  // namespace
}  // namespace orb::vat::test
