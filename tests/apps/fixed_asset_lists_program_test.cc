// The fixed-asset edition's card form and lists (headless): the card's buttons,
// the depreciation fields' checks and pick lists, the groups and parcels, the
// SKP entry and pick list, the export dialog's hints, the movement kinds' form
// and the classification with its orders, marks and import menu.
#include <gtest/gtest.h>

#include "fixed_assets_program_fixture.h"

namespace orb::testing {
namespace {

using namespace platform;

// The buttons at the foot of the card under the state browser show their
// whole captions, also while the cursor stands on one of them.
TEST_F(FixedAssetsProgramTest, TheCardsButtonsShowTheirWholeCaptions) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::TAssetCard card;
    assets::ClearAssetCard(card, false);
    card.MAINVCIS = "       5";
    card.MAOBDOBIOD = 202501;
    card.MAOBDOBIDO = 999912;
    assets::NormalizeAssetCard(card);
    AddStateCard(card);
    // The screen as the cursor came to the last button.
    std::string screen;
    MessageLineHook.Set([&screen](std::string_view t) {
      if (screen.empty() && t.find("Evidence silniční daně - stiskni"_kam) != std::string_view::npos) screen = Screen();
    });
    // F4 edits the card; Shift+Tab on its first field wraps to the last;
    // Esc leaves the card, Esc the browser (after the pause the browser's
    // flush of the keys typed ahead leaves it).
    con.Keys({KeyF(4), kKeyShiftTab, kKeyEsc}).Pause(1000).Key(kKeyEsc);
    shell::CommandDispatcher(191);
    MessageLineHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_FALSE(screen.empty());
    // Above the hint line each caption stands whole.
    const std::string above = screen.substr(0, screen.rfind('\n', screen.size() - 2));
    for (const char* caption : {"  Poznámka  ", "  Evidence pozemků  ", "  Evidence silniční daně  "})
      EXPECT_NE(above.find(caption), std::string::npos) << caption << "\n" << screen;
  });
  EXPECT_EQ(code, 0);
}

// The checks of the depreciation fields: a value of the field's range stands
// as typed (blanks dropped); anything else opens the pick list " Výběr ",
// whose chosen value goes into the field (and a byte field's variable),
// while Esc refuses the field.
TEST_F(FixedAssetsProgramTest, TheDepreciationFieldChecksOfferThePickList) {
  const int code = RunAssets([&] {
    using TCheck = bool (*)(ui::TEntryField&, uint8_t&, std::string&);
    const struct {
      TCheck check;
      const char* typed;
      std::initializer_list<uint16_t> keys;
      bool accepted;
      const char* text;
      uint8_t variable;
    } cases[] = {
        {assets::ValidateTaxMethod, " 3", {}, true, " 3", 9},
        {assets::ValidateTaxMethod, "7", {kKeyDown, kKeyEnter}, true, "1", 1},
        {assets::ValidateAccountingMethod, "4", {}, true, "4", 9},
        {assets::ValidateAccountingMethod, "x", {kKeyEsc}, false, "x", 9},
        {assets::ValidateAssetKind, "4", {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, true, "3", 3},
        {assets::ValidateDepreciationIncrease, "15", {}, true, "15", 9},
        {assets::ValidateDepreciationIncrease, "5", {kKeyDown, kKeyDown, kKeyEnter}, true, "15", 9},
        {assets::ValidateDepreciationIncrease, "", {kKeyEnter}, true, "00", 9},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.typed);
      ui::TEntryField field;
      field.text = k.typed;
      uint8_t variable = 9;
      if (k.check != assets::ValidateDepreciationIncrease) field.variable = &variable;
      con.Keys(k.keys);
      uint8_t error = 0;
      std::string message;
      EXPECT_EQ(k.check(field, error, message), k.accepted);
      EXPECT_EQ(con.Pending(), 0u);
      EXPECT_EQ(field.text, k.text);
      EXPECT_EQ(variable, k.variable);
    }
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// Command 235: the tax depreciation groups listed under their heading; a
// user below level 2 can only look at them, from level 2 on a new group is
// added through the form under the list.
TEST_F(FixedAssetsProgramTest, TheGroupsAreListedUnderTheirHeadingAndBelowLevelTwoOnlyLookedAt) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::TaxGroups);
    assets::TTaxDepreciationGroup g{};
    g.Version = 1;
    g.Number = "001";
    g.Name = "Stroje";
    g.Rates[0] = 14.2;
    g.Rates[1] = 21.8;
    g.Rates[3] = 3.0;
    assets::NormalizeTaxDepreciationGroup(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File,
                                           reinterpret_cast<const uint8_t*>(&g)));
    assets::CloseAssetList(assets::TAssetListId::TaxGroups);
    auto groups = [] {
      assets::OpenAssetList(assets::TAssetListId::TaxGroups);
      const int32_t n = recfile::UsedRecordCount(assets::AssetList(assets::TAssetListId::TaxGroups).File);
      assets::CloseAssetList(assets::TAssetListId::TaxGroups);
      return n;
    };
    std::vector<std::string> screens, reports;
    ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    auto run = [&](int level, std::initializer_list<uint16_t> keys, std::string_view typed = {},
                   std::initializer_list<uint16_t> after = {}) {
      shell::InstallationRecord().UserLevel = uint8_t(level);
      screens.clear();
      reports.clear();
      ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
        screens.push_back(Screen());
        return true;
      });
      con.Keys(keys);
      if (!typed.empty()) con.Type(typed);
      con.Keys(after);
      shell::CommandDispatcher(235);
      EXPECT_EQ(con.Pending(), 0u);
    };
    run(1, {KeyF(3), kKeyEsc});
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" Odpisové skupiny "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  SKUPINA NÁZEV                ROVNOM.ODPIS 1.ROK  DALŠÍ ROKY  ZE ZVÝ"),
              std::string::npos)
        << screens[0];
    EXPECT_NE(screens[0].find(" 001     Stroje"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find(" 14.20 %"), std::string::npos) << screens[0];
    EXPECT_EQ(groups(), 1);
    ReportHook.Reset();
    WarningHook.Reset();
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// The parcel window of a card: Esc on a card without a parcel adds an empty
// parcel with its inventory number; a kind 5 typed offers the pick list,
// whose third item (PK) puts 2 into the field; an existing parcel is
// updated, not added again.
TEST_F(FixedAssetsProgramTest, TheParcelWindowStoresWhicheverKeyEndsIt) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::LandRegister);
    auto& p = assets::AssetList(assets::TAssetListId::LandRegister).As<assets::TLandParcel>();
    con.Key(kKeyEsc);
    assets::EditLandParcel("12");
    EXPECT_EQ(con.Pending(), 0u);
    // The calling form carries on as after Enter, not with the window's Esc.
    EXPECT_EQ(ui::LastEntryCommand(), ui::ecEnter);
    ASSERT_TRUE(assets::ReadLandParcel("12"));
    EXPECT_EQ(p.INVCISEP.str(), "      12");
    EXPECT_EQ(p.TYPEP, 0);
    EXPECT_EQ(common::TrimText(p.CISEP.view()), "");
    EXPECT_EQ(common::TrimText(p.LV.view()), "");

    con.Type("5").Keys({kKeyDown, kKeyDown, kKeyEnter});  // a full field moves on
    con.Type("815").Keys({kKeyEnter, kKeyEsc});
    assets::EditLandParcel("12");
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_TRUE(assets::ReadLandParcel("12"));
    EXPECT_EQ(p.TYPEP, 2);
    EXPECT_EQ(p.CISEP.str(), "   815");
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetList(assets::TAssetListId::LandRegister).File), 1);
    assets::CloseAssetList(assets::TAssetListId::LandRegister);
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// An SKP entry of 01 offers the items whose SKP begins with 01, never the
// sections; a full code found stands, looked up by the SKP alone; zeros
// pass unchecked at level 2 only.
TEST_F(FixedAssetsProgramTest, AnSkpEntryOfTwoDigitsOffersTheItemsBeginningWithThem) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("01", 1, "Oddil");
    AddClassification("0102", 0, "Polozka");
    AddClassification("02", 0, "Jina");
    std::vector<std::string> screens;
    ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    ui::TEntryField field;
    field.text = "01";
    uint8_t error = 0;
    std::string message;
    con.Key(kKeyEnter);
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(field.text, "010200");
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find("01-02-00"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("Oddil"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("Jina"), std::string::npos) << screens[0];
    field.text = "020000";
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    // A full code is found whatever CZ-CC and OS the record read before
    // left in the buffer (02's OS 1 against 03's OS 2 with its CZ-CC).
    {
      assets::TProductClassification c{};
      c.Version = 2;
      c.Skp = "030000";
      c.CzCc = "111111";
      c.Os = "2 ";
      c.Name = "Budova";
      assets::NormalizeClassification(c);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                             reinterpret_cast<const uint8_t*>(&c)));
    }
    int questions = 0;
    QuestionHook.Set([&questions](std::string_view) { return ++questions < 0; });
    field.text = "030000";
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(assets::AssetList(assets::TAssetListId::Classification).As<assets::TProductClassification>().Os.str(),
              "2 ");
    QuestionHook.Reset();
    field.text = "000000";
    shell::InstallationRecord().UserLevel = 2;
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// A code the check refuses after the boxes of its own (the code not found
// and the list declined; a new record's form left with Esc) is refused with
// the silent error code: the entry screen shows no box of its own then.
TEST_F(FixedAssetsProgramTest, AnSkpCodeRefusedAfterTheCheckBoxesGetsNoBoxOfTheEntryScreen) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    int warnings = 0;
    WarningHook.Set([&warnings](std::string_view) { ++warnings; });
    QuestionHook.Set([](std::string_view) { return false; });
    ui::TEntryField field;
    field.text = "050505";
    uint8_t error = 0;
    std::string message;
    EXPECT_FALSE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(error, 10);
    ui::TEntryScreen screen;
    ui::ShowEntryFieldError(screen, error, message);
    // The record form for a new code (the entry screen's new-record
    // command), left with Esc unsaved.
    QuestionHook.Set([](std::string_view) { return true; });
    ui::LastEntryCommand() = 39;
    field.text = "060606";
    error = 0;
    con.Key(kKeyEsc);
    EXPECT_FALSE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(error, 10);
    EXPECT_EQ(con.Pending(), 0u);
    EXPECT_EQ(warnings, 0);
    QuestionHook.Reset();
    WarningHook.Reset();
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// F2 in the pick list of an SKP entry does not give up the prefix: the
// first row (Home) is still the first item beginning with the entry, not
// the section before it nor an item of another prefix.
TEST_F(FixedAssetsProgramTest, F2InTheSkpPickListKeepsTheItemsOfThePrefix) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("01", 1, "Oddil");
    AddClassification("0102", 0, "Polozka");
    AddClassification("0103", 0, "Dalsi");
    ui::TEntryField field;
    field.text = "01";
    ui::LastEntryCommand() = ui::ecEnter;  // typed and left with Enter
    uint8_t error = 0;
    std::string message;
    con.Keys({KeyF(2), kKeyDown, kKeyHome, kKeyEnter});
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(field.text, "010200");
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// Each field of the export dialog tells on the message line what it holds.
TEST_F(FixedAssetsProgramTest, TheExportDialogShowsTheHintOfEachField) {
  const int code = RunAssets([&] {
    std::vector<std::string> hints;
    MessageLineHook.Set([&hints](std::string_view t) {
      if (!t.empty() && (hints.empty() || hints.back() != t)) hints.emplace_back(t);
    });
    assets::TAssetExportConditions c;
    c.from = "       0";
    c.to = "99999999";
    c.fileName = "MA_MA.DBF";
    c.exportType = assets::etAllCards;
    con.Keys({kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyEsc});
    ui::DialogState().DialogStartField = 0;
    EXPECT_FALSE(assets::RunAssetExportDialog(c, false));
    ui::DialogState().DialogStartField = -1;
    MessageLineHook.Reset();
    const std::vector<std::string> expected = {"Hodnota OD",
                                               "Hodnota DO",
                                               std::string("Jméno souboru"_kam),
                                               std::string("Adresář"_kam),
                                               std::string("Kódovací tabulka - změna mezerníkem"_kam),
                                               std::string("Změna mezerníkem"_kam)};
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
}

// The form of a small-asset kind shows each account's name from the chart
// beside it, and an account field takes only accounts of the chart.
TEST_F(FixedAssetsProgramTest, TheKindFormNamesItsAccountsAndChecksThemAgainstTheChart) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    codelists::OpenChartOfAccounts();
    codelists::TAccountRecord a{};
    a.SuAu = "022000";
    a.Name = "Stroje a zarizeni";
    codelists::NormalizeAccountRecord(a);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&a)));
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    assets::TSmallAssetKind k{};
    k.Code = "1";
    k.Name = "Pocitace";
    k.StateAccount = "022000";
    k.DepreciationAccount = "082000";
    assets::NormalizeSmallAssetKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Kinds).File,
                                           reinterpret_cast<const uint8_t*>(&k)));
    std::string screen;
    bool known = false, unknown = true;
    int questions = 0;
    ui::BrowseCommandHook.Set([&](recfile::TRecordFile* table) {
      if (!screen.empty()) return true;
      screen = Screen();
      ui::TEntryScreen* form = static_cast<ui::TEntryScreen*>(table->Form);
      if (form == nullptr) return true;
      ui::TEntryField* state = ui::FieldByNumber(*form, 4);
      if (state == nullptr || !state->validate) return true;
      ui::ListOrNewCodeHook.Set([&questions](std::string_view) {
        ++questions;
        return uint8_t(0);
      });
      uint8_t error = 0;
      std::string message;
      ui::TEntryField probe = *state;
      probe.flags |= ui::effValueDiffers;
      probe.text = "022000";
      known = state->validate(probe, error, message);
      probe.text = "999999";
      unknown = state->validate(probe, error, message);
      ui::ListOrNewCodeHook.Reset();
      return true;
    });
    con.Key(kKeyEsc);
    assets::BrowseAssetList(assets::TAssetListId::Kinds, false);
    ui::BrowseCommandHook.Reset();
    EXPECT_NE(screen.find("Stroje a zarizeni"), std::string::npos) << screen;
    EXPECT_TRUE(known);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    codelists::CloseChartOfAccounts();
  });
  EXPECT_EQ(code, 0);
}

// F7 in the classification offers its six orders in " Třídění : " at
// row 10; the order chosen there becomes the list's key.
TEST_F(FixedAssetsProgramTest, TheClassificationOrdersArePickedFromTheirMenu) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    std::string menu;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      if (menu.empty()) menu = Screen();
      return uint16_t('5');
    });
    con.Keys({KeyF(7)}).Pause(1).Keys({kKeyEsc});
    assets::BrowseAssetList(assets::TAssetListId::Classification, false);
    ui::SetMenuKeyReader(nullptr);
    const size_t at = menu.find(" Třídění : ");
    ASSERT_NE(at, std::string::npos) << menu;
    EXPECT_EQ(std::count(menu.begin(), menu.begin() + at, '\n'), 9) << menu;
    EXPECT_NE(menu.find("6. OS,Číslo CZCC"), std::string::npos) << menu;
    EXPECT_EQ(assets::AssetList(assets::TAssetListId::Classification).File->CurrentKey, 5);
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// Marking a location shows the count on the list's frame between square
// brackets at once, not only after the next browse step.
TEST_F(FixedAssetsProgramTest, AMarkShowsTheBracketedCountOnTheFrame) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Locations);
    for (const char* place : {"Sklad", "Kancelar"}) {
      std::vector<uint8_t> r(128, 0);
      assets::SetCodeListCode(r.data(), assets::kLocationLayout,
                              assets::NextFreeAssetListCode(assets::TAssetListId::Locations));
      assets::SetCodeListName(r.data(), assets::kLocationLayout, place);
      assets::NormalizeCodeListRecord(r.data(), assets::kLocationLayout);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Locations).File, r.data()));
    }
    std::string screen;
    ui::BrowseCommandHook.Set([&screen](recfile::TRecordFile* table) {
      if (table->BrowseCommand == 4) screen = Screen();
      return true;
    });
    con.Keys({kKeyIns, kKeyEsc});
    assets::BrowseAssetList(assets::TAssetListId::Locations, false);
    ui::BrowseCommandHook.Reset();
    EXPECT_NE(screen.find("═[1]═"), std::string::npos) << screen;
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Locations);
  });
  EXPECT_EQ(code, 0);
}

// The classification's import menu (F10, "Import dat ve formátu (DBF)")
// tells on the hint line the layout each item reads.
TEST_F(FixedAssetsProgramTest, TheClassificationImportMenuNamesTheLayoutOfEachItem) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    assets::CloseAssetList(assets::TAssetListId::Classification);
    std::vector<std::string> hints;
    int menus = 0;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      const std::string screen = Screen();
      if (menus == 0) {
        // The browse's F10 menu: the import item by its select character.
        const size_t at = screen.find(". Import dat ve formátu");
        if (at == std::string::npos || at == 0) return kKeyEsc;
        ++menus;
        return uint16_t(uint8_t(screen[at - 1]));
      }
      const size_t last = screen.rfind('\n', screen.size() - 2);
      hints.push_back(screen.substr(last + 1));
      return hints.size() < 3 ? kKeyDown : kKeyEsc;
    });
    con.Keys({KeyF(10)}).Pause(1).Keys({kKeyEsc});
    Reports(232);
    ui::SetMenuKeyReader(nullptr);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_NE(hints[0].find("Import z SKP.TXT tvaru >99,,99.99<,od1.poziceSKP,od13.pozice6znakůCZCC"),
              std::string::npos)
        << hints[0];
    EXPECT_NE(hints[1].find("Import z SKP.TXT tvaru >(1--1)<,2.poziceOS,od8pozice8znakůSKP"), std::string::npos)
        << hints[1];
    EXPECT_NE(hints[2].find("Import z DBF >CIS C 6, CZCC C 6, NAZ C 250, OS N 1, TYP N 1<"), std::string::npos)
        << hints[2];
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {}  // namespace
}  // namespace orb::testing
