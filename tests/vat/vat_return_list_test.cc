// The list of VAT returns of command 291: the settings dialog first on an
// empty unit (Esc: no list), the new return with its note and the rows
// recomputed after every field of the screen form, the save, the marks and
// their sums in the frame, the rows of a summary return, the generation of
// a period and the F10 items of a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bank/core/payment_orders.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/core/viewer.h"
#include "print/screens/print_choice_screen.h"
#include "print/screens/record_form_print.h"
#include "ui/lists/record_form.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/user_forms.h"
#include "vat/core/vat_return_default_forms.h"
#include "vat/core/vat_return_forms.h"
#include "vat/screens/vat_return_screens.h"
#include "common/periods.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class VatReturnListTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    std::filesystem::create_directories(Native(shell::GetFormsFolder()));
    WriteDefaultVatReturnForms(shell::GetFormsFolder());
    // The chooser takes the form it is offered.
    ui::PickFormHook.Set([](std::string_view mask, std::string& name) {
      const std::string m(mask);
      name = m.substr(m.find_last_of("\\/") + 1);
      if (name.size() > 4 && name.substr(name.size() - 3) == "F??") name.replace(name.size() - 2, 2, "01");
      return true;
    });
    VatReturnFormName(TVatGeneration::Dph2).clear();
    VatSettingsFormName(TVatGeneration::Dph2).clear();
  }
  void TearDown() override {
    ui::PickFormHook.Reset();
    shell::WriteGlobalRegisterEntryHook.Reset();
    TVatTest::TearDown();
  }
  // The screens shown when the message line changes.
  std::vector<std::string> screens;
  void Watch() {
    MessageLineHook.Set([this](std::string_view) { screens.push_back(Screen()); });
  }
  // The settings of the second generation saved before.
  static void SettingsSaved() {
    shell::WriteGlobalRegisterEntryHook.Set(
        [](uint8_t, std::string_view, std::string_view key, std::string_view def, std::string_view) {
          return key == "NastaveniDph2004Ulozeno" ? std::string("1") : std::string(def);
        });
  }
  bool Shown(std::string_view text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(VatReturnListTest, TheFirstCallOnAnEmptyFileOpensTheSettingsAndEscLeaves) {
  Watch();
  Keys().Key(kKeyEsc);
  shell::CommandDispatcher(291);
  MessageLineHook.Reset();
  EXPECT_TRUE(Shown(" Nastavení ")) << (screens.empty() ? "" : screens.back());
  EXPECT_FALSE(Shown("NA VSTUPU"));
}

// Saved settings open the list; the new return carries the period's note,
// the cells typed on the screen form give the derived rows, F2 stores it.
TEST_F(VatReturnListTest, ANewReturnTypedOnItsScreenFormIsComputedAndStored) {
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @R210B      @R210C      @R310A      @R310B      @R310C      @R550B\r\n"
         " @R750B      @R730C      @R753C      @POZNAMKA\r\n[KONEC]\r\n";
  std::vector<std::string> written, asked;
  THookScope<void(std::string_view, std::string_view, std::string_view)> reg(
      shell::WriteGlobalRegisterValueHook, [&](std::string_view s, std::string_view k, std::string_view v) {
        written.push_back(std::string(s) + "/" + std::string(k) + "=" + std::string(v));
      });
  // The empty file's questions: no import, new records.
  THookScope<bool(std::string_view)> question(WarningQuestionHook, [&](std::string_view t) {
    asked.emplace_back(t);
    return false;
  });
  THookScope<bool(std::string_view)> question2(QuestionHook, [&](std::string_view t) {
    asked.emplace_back(t);
    return true;
  });
  Keys().Key(KeyF(2));  // "Uložit" of the settings
  for (const char* v : {"10000", "1900", "3000", "380", "190", "0.8"}) Keys().Type(v).Key(platform::kKeyTab);
  // Saved; the next new return is left, then the list.
  Keys().Key(KeyF(2)).Pause(1).Pause(1).Key(kKeyEsc).Pause(1).Pause(1).Key(kKeyEsc).Key(kKeyEsc);
  shell::CommandDispatcher(291);
  EXPECT_EQ(written, std::vector<std::string>{"DPH/NastaveniDph2004Ulozeno=1"});
  OpenVatReturnFileDph2();
  ASSERT_EQ(recfile::UsedRecordCount(VatReturnFiles().Dph2), 1);
  TVatReturnDph2 r{};
  ASSERT_TRUE(recfile::ReadRecordAt(VatReturnFiles().Dph2, reinterpret_cast<uint8_t*>(&r), 1));
  EXPECT_EQ(common::TrimText(r.POZN.view()), std::string("Přiznání k DPH za 2005-03"_kam));
  EXPECT_EQ(r.ROK.Get(), 2005);
  EXPECT_EQ(r.MESIC, 3);
  const std::pair<const char*, double> cells[] = {{"R380C", 190}, {"R390B", 380},  {"R550C", 152}, {"R730C", 1900},
                                                  {"R750B", 532}, {"R753C", 1368}, {"R754B", 0}};
  for (const auto& [name, value] : cells) EXPECT_EQ(CellValue(r, Dph2CellNumber(name)), value) << name;
}

// Two marked returns: their input and output tax summed in the frame.
TEST_F(VatReturnListTest, MarkedReturnsShowTheirSumsInTheFrame) {
  SettingsSaved();
  LoadVatReturnDph2Settings();
  for (auto [period, input] : {std::pair<uint8_t, double>{1, 532}, {2, 420}}) {
    auto r = Return<TVatReturnDph2>(2005, period);
    Cell(r, Dph2CellNumber("R750B")) = input;
    Cell(r, Dph2CellNumber("R730C")) = 1900.0;
    ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  }
  // F11 opens the settings: the chooser sees the list with both marked.
  std::string shown;
  ui::PickFormHook.Set([&](std::string_view, std::string&) {
    shown = Screen();
    return false;
  });
  // The list stands on the return stored last: up to the first, both
  // marked.
  Keys().Key(platform::kKeyUp).Key(platform::kKeyIns).Key(platform::kKeyIns).Key(KeyF(11)).Key(kKeyEsc);
  BrowseVatReturnsDph2();
  SaveVatReturnDph2Settings();
  EXPECT_NE(shown.find("═        952-      3800=     -2848 [2] ═"), std::string::npos) << shown;
  EXPECT_EQ(VatReturnListFrameText(2, 952, 3800).size(), 38u);
  EXPECT_EQ(VatReturnListFrameText(0, 0, 0), " " + std::string(10, ' ').replace(9, 1, "0") + "-" + std::string(9, ' ') +
                                                 "0=" + std::string(9, ' ') + "0 [0]" + " ");
}

// F9 in the list prints the current return on the print form PRN-DPH2 into
// PRN-DPH2 with the period's list extension and shows it in the viewer; F9
// in the return's screen form prints the form as the screen shows it into
// PRI_DPH2.LST.
TEST_F(VatReturnListTest, F9PrintsTheReturnOnItsPrintFormAndTheScreenForm) {
  SettingsSaved();
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @R750B      @R753C      @R550B\r\n @POZNAMKA\r\n[KONEC]\r\n";
  std::ofstream(Native(shell::GetFormsFolder() + "PRN-DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[ZAHLAVI]\r\nDPH @ROK-@MS @TEXTOBD\r\n750B @R750B     753C @R753C\r\n"
         "550B @R550B  @POZNAMKA\r\n[KONEC]\r\n";
  LoadVatReturnDph2Settings();
  auto r = Return<TVatReturnDph2>(2005, 3);
  r.POZN = "Brezen";
  Cell(r, Dph2CellNumber("R750B")) = 532.0;
  Cell(r, Dph2CellNumber("R753C")) = 1368.0;
  Cell(r, Dph2CellNumber("R550B")) = 0.8;
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  SaveVatReturnDph2Settings();
  ui::PrintRecordFormHook.Set(print::PrintRecordForm);
  std::vector<std::string> viewed;
  print::ViewerScreen().Show.Set([&](std::string_view name) { viewed.emplace_back(name); });
  // The one print form, "Tisk" in the copies dialog.
  Keys().Pause(1).Pause(1).Key(KeyF(9)).Key(kKeyEnter).Key(platform::kKeyCtrlEnter);
  Keys().Pause(1).Pause(1).Key(KeyF(4)).Pause(1).Pause(1).Key(KeyF(9)).Key(kKeyEsc);
  Keys().Pause(1).Pause(1).Key(kKeyEsc);
  shell::CommandDispatcher(291);
  EXPECT_EQ(Keys().Pending(), 0u);
  print::ViewerScreen().Show.Reset();
  ui::PrintRecordFormHook.Reset();
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "PRN-DPH2" + shell::GetPeriodListExt());
  EXPECT_EQ(viewed[1], shell::GetListFolder() + "PRI_DPH2.LST");
  auto read = [this](const std::string& name) {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The print form's lines with each variable's text at its marker (a text
  // shorter than its marker padded to the marker's length): the year, the
  // month by "##", the period kind of a monthly payer, the cells by
  // "##########" and R550B by "#.####", the note; then the closing codes of
  // the report output.
  EXPECT_EQ(read(viewed[0]), "DPH 2005- 3  " + std::string("   Měsíc"_kam) + "\r\n" +
                                 "750B        532 753C       1368\r\n550B 0.8000  Brezen   \r\n^15^14");
  // The screen form's rows as its virtual screen holds them: each field at
  // its marker's place, the rows as wide as the note field reaches.
  auto row = [](std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line(41, ' ');
    for (const auto& [column, text] : fields) line.replace(size_t(column - 1), text.size(), text);
    return line + "\r\n";
  };
  EXPECT_EQ(read(viewed[1]), row({{2, "       532"}, {14, "      1368"}, {26, "0.8000"}}) + row({{2, "Brezen"}}));
}

TEST_F(VatReturnListTest, RowsOfTheList) {
  TVatReturnDph2 sum{};
  sum.ROK = 2005;
  sum.MESIC = 0;
  sum.PORADI = 1;
  sum.POZN = "Souhrn";
  Cell(sum, Dph2CellNumber("R753C")) = 1368.0;
  const std::string row = VatReturnListRow(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&sum), 1);
  EXPECT_EQ(uint8_t(row[0]), 254);
  EXPECT_EQ(row.substr(1, 28), std::string("2005-xx součtové  1 "_kam) + "        ");
  EXPECT_EQ(row.substr(21, 44),
            std::string(9, ' ') + "0" + " " + std::string(9, ' ') + "0 " + std::string(9, ' ') + "0       1368 ");
  TVatReturnDph2 done = sum;
  done.MESIC = 3;
  done.DAT_ZPRAC = D(10, 4, 2005);
  done.DAT_ODESL = D(11, 4, 2005);
  done.DAT_UHRADY = D(12, 4, 2005);
  EXPECT_EQ(uint8_t(VatReturnListRow(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&done), 1)[0]), 255);
  done.DAT_STORNO = D(13, 4, 2005);
  const std::string cancelled = VatReturnListRow(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&done), 2);
  EXPECT_EQ(cancelled.substr(0, 8), "!Souhrn ");
  EXPECT_EQ(cancelled.substr(42, 16), std::string("2005-03 řádné   "_kam));
  EXPECT_EQ(VatReturnListHeading(1).substr(0, 23), std::string(" OBDOBÍ  PŘIZNÁNÍ  X  N"_kam));
  EXPECT_EQ(VatReturnListHeading(2).substr(0, 9), std::string(" POZNÁMKA"_kam));
}

// F10 on a cell with source items prints its items for the return's period
// (the current period switched meanwhile and restored); on the coefficient
// R550B nothing.
TEST_F(VatReturnListTest, F10PrintsTheItemsOfACellForTheReturnsPeriod) {
  SetPeriod("06-05");
  SettingsSaved();
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @R210B      @R550B\r\n[KONEC]\r\n";
  LoadVatReturnDph2Settings();
  auto r = Return<TVatReturnDph2>(2005, 3);
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  std::vector<std::string> printed;
  THookScope<void(int, std::string_view)> items(PrintVatCellItemsHook, [&](int cell, std::string_view period) {
    printed.push_back(std::to_string(cell) + " " + std::string(period) + " " + common::PeriodSettings.ucetniObdobi);
  });
  Keys().Key(KeyF(4)).Key(KeyF(10)).Key(platform::kKeyTab).Key(KeyF(10)).Key(kKeyEsc).Pause(1).Pause(1).Key(kKeyEsc);
  BrowseVatReturnsDph2();
  SaveVatReturnDph2Settings();
  EXPECT_EQ(printed, std::vector<std::string>{"1 03-05 03-05"});
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "06-05");
}

// A first-generation rate that deviates: the rate field marked, the save
// question, and "Ne" keeps the return on the screen unsaved.
TEST_F(VatReturnListTest, ADeviatingRateAsksBeforeTheSave) {
  SetPeriod("03-03");
  shell::WriteGlobalRegisterEntryHook.Set(
      [](uint8_t, std::string_view, std::string_view key, std::string_view def, std::string_view) {
        return key == "NastaveniDphUlozeno" ? std::string("1") : std::string(def);
      });
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_PDPH.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @R303A      @R303B      @R303K\r\n[KONEC]\r\n";
  LoadVatReturnPdphSettings();
  auto stored = Return<TVatReturnPdph>(2003, 1);
  ASSERT_TRUE(Store(VatReturnFiles().Pdph, &stored));
  std::vector<std::string> asked;
  std::string screen;
  uint8_t rateAttr = 0;
  THookScope<bool(std::string_view)> question(WarningQuestionHook, [&](std::string_view t) {
    asked.emplace_back(t);
    if (screen.empty()) {
      screen = Screen();
      // The rate field: its "%" on the form's first row (screen row 11).
      for (int c = 1; c <= 80; ++c)
        if (platform::GetCell(c, 11).ch == '%') rateAttr = platform::GetCell(c, 11).attr;
    }
    return false;
  });
  THookScope<bool(std::string_view)> discard(QuestionHook, [](std::string_view) { return true; });
  Keys().Key(KeyF(3)).Type("1000").Key(platform::kKeyTab).Type("250").Key(platform::kKeyTab).Key(KeyF(2));
  Keys().Pause(1).Key(kKeyEsc).Pause(1).Pause(1).Key(kKeyEsc).Key(kKeyEsc);
  BrowseVatReturnsPdph();
  EXPECT_EQ(recfile::UsedRecordCount(VatReturnFiles().Pdph), 1);
  SaveVatReturnPdphSettings();
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked[0].find("Chcete uložit přiznání na disk ?"_kam), std::string::npos) << asked[0];
  EXPECT_NE(screen.find("  25.00%"), std::string::npos) << screen;
  EXPECT_EQ(rateAttr, 78);
}

// With ZakazVstupu on, the computed cell R380C between two typed cells is
// passed over; with it off the cursor stops there.
class VatReturnZakazTest : public VatReturnListTest, public testing::WithParamInterface<bool> {};

TEST_P(VatReturnZakazTest, ComputedCellsAreClosedWhileZakazVstupuIsOn) {
  const bool closed = GetParam();
  SettingsSaved();
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @R310B      @R380C      @R310C\r\n[KONEC]\r\n";
  LoadVatReturnDph2Settings();
  CurrentVatReturnSettings()->ZakazVstupu = closed;
  auto r = Return<TVatReturnDph2>(2005, 3);
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.emplace_back(t); });
  Keys().Key(KeyF(4)).Key(kKeyEnter).Key(kKeyEsc).Pause(1).Pause(1).Key(kKeyEsc);
  BrowseVatReturnsDph2();
  MessageLineHook.Reset();
  SaveVatReturnDph2Settings();
  // The second field entered: R310C (source items) or R380C (none).
  std::vector<std::string> cells;
  for (const std::string& h : hints)
    if (h.rfind("Data přiznání"_kam, 0) == 0) cells.push_back(h);
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[1].find("<F10>") != std::string::npos, closed) << cells[1];
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, VatReturnZakazTest, testing::Bool());

// The order field's hint of the second generation names the end period.
TEST_F(VatReturnListTest, TheOrderHintOfTheSecondGeneration) {
  SettingsSaved();
  std::ofstream(Native(shell::GetFormsFolder() + "SCR_DPH2.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @P   @R310B\r\n[KONEC]\r\n";
  LoadVatReturnDph2Settings();
  auto r = Return<TVatReturnDph2>(2005, 3);
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.emplace_back(t); });
  Keys().Key(KeyF(4)).Key(kKeyEsc).Pause(1).Pause(1).Key(kKeyEsc);
  BrowseVatReturnsDph2();
  MessageLineHook.Reset();
  SaveVatReturnDph2Settings();
  EXPECT_NE(std::find(hints.begin(), hints.end(), "Pořadí - pro Typ řádné = 1, jinak Obdobi_DO. 255"_kam), hints.end());
}

// A first-generation settings form may not hold the return's own fields:
// the loader reports the taxpayer field DIC as forbidden.
TEST_F(VatReturnListTest, AFirstGenerationSettingsFormMayNotUseTheReturnsFields) {
  std::ofstream(Native(shell::GetFormsFolder() + "SCR^PDPH.F01"), std::ios::binary)
      << "Fixture\r\n[FORMULAR_H]\r\n @ODCH     @DIC\r\n[KONEC]\r\n";
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  LoadVatReturnPdphSettings();
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(EditVatReturnSettings(TVatGeneration::Pdph));
  SaveVatReturnPdphSettings();
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("Použití proměnné je zakázáno"_kam), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("@DIC"), std::string::npos) << warnings[0];
}

// "Příkazy k úhradě" with nothing marked: a beginner is asked first.
TEST_F(VatReturnListTest, NothingMarkedAsksABeginnerFirst) {
  shell::InstallationRecord().UserLevel = 0;
  LoadVatReturnDph2Settings();
  std::vector<std::string> asked;
  THookScope<bool(std::string_view)> q(QuestionHook, [&](std::string_view t) {
    asked.emplace_back(t);
    return false;
  });
  bank::OpenPaymentOrderFiles();
  RunVatPaymentOrdersWork(TVatGeneration::Dph2);
  bank::ClosePaymentOrderFiles();
  SaveVatReturnDph2Settings();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Nebylo vybráno žádné přiznání k Dph"_kam), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("Chcete přesto pracovat s příkazy k úhradě?"_kam), std::string::npos);
}

// The default forms of both generations load without a word of the loader.
TEST_F(VatReturnListTest, TheDefaultFormsLoadCleanly) {
  shell::WriteGlobalRegisterEntryHook.Set(
      [](uint8_t, std::string_view, std::string_view, std::string_view, std::string_view) { return std::string("1"); });
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  SetPeriod("03-03");
  LoadVatReturnPdphSettings();
  auto p = Return<TVatReturnPdph>(2003, 3);
  ASSERT_TRUE(Store(VatReturnFiles().Pdph, &p));
  Keys().Key(KeyF(11)).Key(kKeyEsc).Pause(1).Key(kKeyEsc);
  BrowseVatReturnsPdph();
  SaveVatReturnPdphSettings();
  SetPeriod("03-05");
  LoadVatReturnDph2Settings();
  auto r = Return<TVatReturnDph2>(2005, 3);
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  Keys().Key(KeyF(11)).Key(kKeyEsc).Pause(1).Key(kKeyEsc);
  BrowseVatReturnsDph2();
  SaveVatReturnDph2Settings();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(VatReturnFormName(TVatGeneration::Pdph), "SCR_PDPH.F01");
  EXPECT_EQ(VatSettingsFormName(TVatGeneration::Dph2), "SCR^DPH2.F01");
}

// The generation of the period: the second from the VAT regime change, the
// first by the register's mode and start year, else neither.
TEST_F(VatReturnListTest, TheGenerationOfThePeriod) {
  struct TCase {
    const char* period;
    uint8_t mode;
    uint32_t form;
  };
  for (const TCase& c : {TCase{"03-05", 1, 2}, TCase{"05-04", 0, 2}, TCase{"04-04", 1, 1}, TCase{"04-04", 0, 0},
                         TCase{"06-00", 1, 0}, TCase{"06-00", 2, 1}, TCase{"12-03", 1, 1}}) {
    SetPeriod(c.period);
    common::PeriodSettings.dph2001 = c.mode;
    common::PeriodSettings.dph2001StartRok = 2001;
    EXPECT_EQ(VatReturnFormForCurrentPeriod(), c.form) << c.period << " mode " << int(c.mode);
  }
}

}  // namespace
}  // namespace orb::vat::test
