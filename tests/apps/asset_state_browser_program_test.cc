// The asset state's browser of the fixed-asset edition (headless): the card
// register with its deletions, marks and zeroed month, the movement list and its
// receipts, the card views, the split, the inventory numbers, the documents of
// the marked cards and the user screen forms of a card.
#include <gtest/gtest.h>

#include "fixed_assets_program_fixture.h"

namespace orb::testing {
namespace {

using namespace platform;

// Command 191 over two cards: the list of order 1 with its header and the
// retired card's "!", the card form below it with its sections, the retired
// card read-only but for its buttons and computed values, the deletion test
// refusing a card with movements, the marks' count and price sum, and the
// zeroing of the month of the marked cards not retired.
class AssetStateBrowserTest : public FixedAssetsProgramTest {
 protected:
  static assets::TAssetCard StateCard(std::string_view inventory, double price, int32_t documents, bool retired) {
    assets::TAssetCard c;
    assets::ClearAssetCard(c, true);
    c.MAINVCIS = inventory;
    c.MANAZEV = retired ? "Lis" : "Soustruh";
    c.MASKP = "310000";
    c.MAOS = "2";
    c.MAUPORICEN = c.MADPORICEN = c.MACELKUCEN = c.MACELKDCEN = price;
    c.MADNAKUPU = c.MADZARAZEN = common::DMYToDate(2, 1, 2024);
    c.MAOBDOBIOD = 202401;
    c.MAOBDOBIDO = retired ? 202501 : assets::kOpenEndPeriod;
    c.MAZRUSEN = retired ? 1 : 0;
    c.MAPOCETDOK = documents;
    c.MAUOOPR[0] = c.MAUOOPR[1] = c.MADOOPR[0] = c.MADOOPR[1] = 10.0;
    assets::NormalizeAssetCard(c);
    return c;
  }
  // A rule of the kind for every asset type and SKP, debit on the account
  // against 321000 (the rule file open).
  static void AddOpenPostingRule(std::string_view kind, std::string_view debit) {
    assets::TAssetPostingRule rule{};
    assets::NewAssetPostingRule(rule);
    rule.CISMDRPO = kind;
    rule.TYPMADO = 3;
    rule.CISSKPOD = "000000";
    rule.CISSKPDO = "999999";
    rule.PORADI = 1;
    rule.SUAUMD = debit;
    rule.SUAUDAL = "321000";
    assets::NormalizeAssetPostingRule(rule);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)));
  }
  // A posting rule of the kind for every SKP, the classification 31-00-00
  // in group 1 and that group's rates: what the save checks of a document
  // of machines ask for.
  static void AddPostingRuleAndMachines(std::string_view kind) {
    AddPostingRule(kind, "000000", "999999", "022000", "321000", 3);
    assets::OpenAssetList(assets::TAssetListId::Classification);
    assets::TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = "310000";
    cl.Os = "1";
    cl.Name = "Stroje";
    assets::NormalizeClassification(cl);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                           reinterpret_cast<const uint8_t*>(&cl)));
    assets::CloseAssetList(assets::TAssetListId::Classification);
    AddMachineTaxGroup();
  }
  // A movement kind of the type with the access its type grants by default.
  static void AddMovementKind(std::string_view number, std::string_view name, uint8_t type) {
    assets::OpenAssetMovements();
    assets::TAssetMovementKind k{};
    k.Version = assets::kMovementKindVersion;
    k.Number = number;
    k.Name = name;
    k.Type = type;
    assets::NormalizeAssetMovementKind(k);
    assets::SetDefaultFieldAccess(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)));
    assets::CloseAssetMovements();
  }
  static void WriteCards(std::initializer_list<assets::TAssetCard> cards) {
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    for (const assets::TAssetCard& c : cards)
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&c)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  static assets::TAssetCard StoredCard(std::string_view inventory) {
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    EXPECT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetCard c{};
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&c)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return c;
  }
};

TEST_F(AssetStateBrowserTest, TheBrowserListsRefusesDeletionsMarksAndZeroesTheMonth) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 1, false), StateCard("200", 2500.0, 2, true)});
    std::vector<std::string> screens, warnings;
    std::vector<std::vector<bool>> protections;
    WarningHook.Set([&](std::string_view t) {
      warnings.push_back(PlainMessageText(t));
      screens.push_back(Screen());
      std::vector<bool> p;
      if (auto* s = ui::RecordFormScreen(assets::AssetState().File))
        for (ui::TEntryField* f = s->first; f != nullptr; f = f->next)
          p.push_back((f->options & ui::efoProtected) != 0);
      protections.push_back(p);
    });
    // Yes to deleting each card alone, no to deleting the marked ones.
    int asked = 0;
    auto question = [&](std::string_view) {
      screens.push_back(Screen());
      return ++asked != 3;
    };
    QuestionHook.Set(question);
    WarningQuestionHook.Set(question);
    con.Keys({KeyF(8), kKeyDown, KeyF(8), kKeyUp, kKeyEnter, kKeyEnter});
    con.Keys({KeyF(8)});  // the question over the marked cards is answered no
    // The zeroing's progress window drops the keys typed ahead: Esc comes
    // after a pause, and is the browser's, not an interruption of the pass.
    con.Keys({KeyCtrlF(4)}).Pause(1).Keys({kKeyEsc});
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    EXPECT_TRUE(Reports(191).empty());
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    WarningQuestionHook.Reset();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Zrušení zakázáno !"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Kartu majetku [100] nelze zrušit, protože je na ní evidován pohyb : [1] dokladů."),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Kartu majetku [200] nelze zrušit"), std::string::npos) << warnings[1];
    // The screen at the first refusal: the list, its header and lines, the form below.
    const std::string& first = screens[1];
    EXPECT_NE(first.find(" Stav majetku "), std::string::npos) << first;
    EXPECT_NE(first.find("  INV.ČÍSLO  NÁZEV POLOŽKY              S K P -  OS    POŘÍZENÍ  CELK.ÚČ.CENA"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("       100  Soustruh                   31-00-00 2   02.01.2024      1,000.00"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("!       200  Lis                        31-00-00 2 "), std::string::npos) << first;
    EXPECT_NE(first.find(" Položka majetku "), std::string::npos) << first;
    for (const char* section : {" Identifikace ", " Pořízení ", " Účetní odpis ", " Zhodnocení "})
      EXPECT_NE(first.find(section), std::string::npos) << section << "\n" << first;
    // The retired card: every field read-only but the buttons and the two values of the year.
    ASSERT_EQ(protections.size(), 2u);
    ASSERT_GE(protections[1].size(), 61u);
    for (int tag = 0; tag <= 60; ++tag) {
      const bool open = tag == 28 || tag == 37 || tag == 53 || tag == 59 || tag == 60;
      EXPECT_EQ(protections[1][size_t(tag)], !open) << tag;
    }
    EXPECT_FALSE(protections[0][7]);  // the name of the card in use
    // The marked cards' summary on the list's frame.
    EXPECT_NE(screens.back().find(" Výběr     2 za        3,500.00 Kč "), std::string::npos) << screens.back();
    // The zeroing took February of the card in use only.
    const assets::TAssetCard live = StoredCard("100"), retired = StoredCard("200");
    EXPECT_EQ(double(live.MAUOOPR[1]), 0.0);
    EXPECT_EQ(double(live.MADOOPR[1]), 0.0);
    EXPECT_EQ(double(live.MAUOOPR[0]), 10.0);
    EXPECT_EQ(double(retired.MAUOOPR[1]), 10.0);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(AssetStateBrowserTest, AnEmptyStatePointsToTheMovementsAndLeaves) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const std::vector<std::string> reports = Reports(191);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Stav majetku"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("Zařazení nové karty majetku se provádí v akci \"Pohyb majetku\"."), std::string::npos)
        << reports[0];
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
}

// Command 192 in the edition /MAJ: F3, a kind of the type "Příjem", a new
// inventory number, its name, price and group, F2: the document is stored,
// the card exists with the price and one document, and leaving the list
// without the update flag recalculates the state.
TEST_F(AssetStateBrowserTest, AReceiptEnteredInTheMovementListCreatesItsCard) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const common::TDayNumber today = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 2, 2025));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddPostingRuleAndMachines("1");
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    // A dealer: no immediate field checks, only the save checks.
    shell::InstallationRecord().UserLevel = 2;
    // Leaving the list recalculates the state, with the period's data
    // processing, whose protocol of faults is shown.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    // F3, the kind, the number, date and asset kind as offered, a new
    // inventory number, the SKP (a full field moves on), the group, the name, the date put into use
    // as offered and the price (the unit suppresses the accounting
    // depreciation: the tax price is the one typed); F2 saves.
    con.Keys({KeyF(3)}).Pause(1);
    con.Type("1").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("500").Keys({kKeyEnter});
    con.Type("310000");  // the full picture moves on by itself
    con.Type("1").Keys({kKeyEnter});
    con.Type("Soustruh").Keys({kKeyEnter, kKeyEnter});
    con.Type("100000").Keys({kKeyEnter, KeyF(2)}).Pause(1);
    // The first save stops at the accounting method that follows a tax
    // method not set: the tax method became straight-line; saved again.
    con.Keys({KeyF(2)}).Pause(1);
    con.Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    const std::vector<std::string> reports = Reports(192);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nelze nastavit účetní odpis v závislosti na daňovém odpisu"), std::string::npos)
        << warnings[0];
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    common::SetWorkingDate(today);
    const assets::TAssetCard card = StoredCard("500");
    EXPECT_EQ(double(card.MACELKUCEN), 100000.0);
    EXPECT_EQ(double(card.MACELKDCEN), 100000.0);
    EXPECT_EQ(int32_t(card.MAPOCETDOK), 1);
    EXPECT_EQ(card.MANAZEV.str().substr(0, 8), "Soustruh");
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetMovements().File), 1);
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    recfile::ViewReportHook.Reset();
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0], shell::GetErrorProtocolName());
  });
  EXPECT_EQ(code, 0);
}

// A Začátečník typing a tax price below the unit's minimum (40 000 by
// default) is told the limit when the field is left, and the cursor stays
// in the price; leaving the form drops the document.
TEST_F(AssetStateBrowserTest, ATypedPriceBelowTheMinimumIsToldOnLeavingTheField) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const common::TDayNumber today = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 2, 2025));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddPostingRuleAndMachines("1");
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    shell::InstallationRecord().UserLevel = 0;
    std::vector<std::string> messages;
    WarningHook.Set([&](std::string_view t) { messages.push_back("warning " + PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({KeyF(3)}).Pause(1);
    con.Type("1").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("500").Keys({kKeyEnter});
    con.Type("310000");
    con.Type("1").Keys({kKeyEnter});
    con.Type("Soustruh").Keys({kKeyEnter, kKeyEnter});
    con.Type("100").Keys({kKeyEnter}).Pause(1);
    // Esc drops the document; the list without documents closes with it.
    con.Keys({kKeyEsc});
    const std::vector<std::string> reports = Reports(192);
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    common::SetWorkingDate(today);
    int told = 0;
    for (const std::string& r : reports)
      if (r.find("Daňová pořizovací cena") != std::string::npos &&
          r.find("Pořizovací cena je menší než minimální hranice. Hranice je nastavena na    40000.00") !=
              std::string::npos)
        ++told;
    EXPECT_EQ(told, 1) << ::testing::PrintToString(reports) << ::testing::PrintToString(messages);
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetMovements().File), 0);
    assets::CloseAssetMovements();
    assets::CloseAssetState();
  });
  EXPECT_EQ(code, 0);
}

// Command 192 on a unit without any document: the empty list opens a new
// document, Esc leaves it and the list; no recalculation is tried (it has no opening state
// to start from) and no warning shows.
TEST_F(AssetStateBrowserTest, LeavingTheMovementListOfAUnitWithoutDocumentsRecalculatesNothing) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    recfile::ViewReportHook.Reset();
    EXPECT_TRUE(viewed.empty()) << ::testing::PrintToString(viewed);
    EXPECT_FALSE(fs::exists(platform::NativeFileName(assets::AssetPeriodSnapshotName() + ".DAT")));
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  });
  EXPECT_EQ(code, 0);
}

// The rules of one kind, as a receipt without a rule offers them to a
// Začátečník: " Účtový předpis " lists that kind's rules only and is looked
// at (new, edit and delete do nothing); the rule list's title comes back.
TEST_F(AssetStateBrowserTest, TheRulesOfOneKindAreOnlyLookedAt) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::OpenAssetPostingRules();
    AddOpenPostingRule("1", "022000");
    AddOpenPostingRule("2", "501000");
    recfile::TRecordFile* file = assets::AssetPostingRuleFile();
    const std::string description = file->Description;
    // F3, F4 and F8 change nothing; the screen is taken at the first key
    // that reaches the hook (Esc).
    std::vector<std::string> screens;
    ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    con.Keys({KeyF(3)}).Pause(1).Keys({KeyF(4)}).Pause(1).Keys({KeyF(8)}).Pause(1).Keys({kKeyEsc});
    assets::BrowseKindPostingRules("1", "310000");
    ui::BrowseCommandHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" Účtový předpis "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("022000"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("501000"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("F3-Nový"), std::string::npos) << screens[0];
    EXPECT_EQ(recfile::UsedRecordCount(file), 2);
    EXPECT_EQ(file->Description, description);
    EXPECT_TRUE(file->LowKey.empty());
    assets::CloseAssetPostingRules();
  });
  EXPECT_EQ(code, 0);
}

// F4 over marked documents opens them one after the other in the order of
// period and number, whatever the order of marking; a document whose card is
// missing is passed over after the message, Esc in a form ends the sequence.
TEST_F(AssetStateBrowserTest, F4OverMarkedDocumentsOpensEachInTheOrderOfPeriodAndNumber) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    AddMovementKind("30", "Změna"_kam, assets::mtChange);
    const assets::TAssetCard card = StateCard("100", 1000.0, 1, false);
    WriteCards({card});
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    for (const char* inventory : {"900", "100"}) {
      assets::TAssetMovement m{};
      assets::ClearAssetMovement(m);
      m.Kind = "30";
      m.Type = assets::mtChange;
      m.Sequence = 1;
      assets::TAssetCard after = card;
      after.MAINVCIS = common::RightAlignNumber(inventory, 8);
      assets::BlockOfCard(after, m.After);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
    }
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    std::vector<std::string> events;
    MessageLineHook.Set([&events](std::string_view t) {
      if (!t.empty() && (events.empty() || events.back().rfind("form", 0) != 0)) events.push_back("form\n" + Screen());
    });
    // The second document marked first, then the first; F4; Esc leaves its
    // form and the list.
    con.Keys({kKeyDown, kKeyEnter, kKeyUp, kKeyEnter, KeyF(4)}).Pause(1).Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    ReportHook.Set([&events](std::string_view t) { events.push_back("report " + PlainMessageText(t)); });
    QuestionHook.Set([&events](std::string_view t) {
      events.push_back("question " + PlainMessageText(t));
      return false;
    });
    WarningHook.Set([&events](std::string_view t) { events.push_back("warning " + PlainMessageText(t)); });
    shell::CommandDispatcher(192);
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    ReportHook.Reset();
    QuestionHook.Reset();
    WarningHook.Reset();
    MessageLineHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    std::vector<std::string> afterF4;
    bool seen = false;
    for (const std::string& e : events) {
      if (e.find("K inventárnímu číslu v pohybu neexistuje karta majetku.") != std::string::npos) seen = true;
      if (seen) afterF4.push_back(e);
    }
    ASSERT_GE(afterF4.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(afterF4[1].rfind("form", 0), 0u) << afterF4[1];
    // The form shows the document of card 100.
    EXPECT_NE(afterF4[1].find("Inventární číslo        100"), std::string::npos) << afterF4[1];
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const std::string& e) { return e.find("neexistuje karta majetku") != std::string::npos; }),
        1);
  });
  EXPECT_EQ(code, 0);
}

// Command 193: below the cards the current card's movements by their
// sequence (a missing one leaves its row blank), and after the choice of the
// view its annual depreciation.
TEST_F(AssetStateBrowserTest, TheCardViewShowsTheMovementsByTheirSequenceAndTheAnnualView) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const assets::TAssetCard card = StateCard("100", 1000.0, 3, false);
    WriteCards({card});
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    for (int sequence : {1, 3}) {
      assets::TAssetMovement m{};
      assets::ClearAssetMovement(m);
      m.Number = common::RightAlignNumber(std::to_string(sequence), 6);
      m.Kind = " 1";
      m.Sequence = sequence;
      assets::BlockOfCard(card, m.After);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
    }
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    AddArchiveRecord("100", 1000.0, 0.0, 200.0);
    // The view menu's keys: the screen is taken each time it opens.
    std::vector<std::string> screens;
    std::deque<uint16_t> menuKeys = {kKeyEsc, kKeyDown, kKeyEnter, kKeyEsc};
    ui::SetMenuKeyReader([&]() -> uint16_t {
      if (screens.size() < 3 && (menuKeys.size() == 4 || menuKeys.size() == 2 || menuKeys.size() == 1))
        screens.push_back(Screen());
      const uint16_t k = menuKeys.empty() ? kKeyEsc : menuKeys.front();
      if (!menuKeys.empty()) menuKeys.pop_front();
      return k;
    });
    con.Keys({KeyCtrlF(7), KeyCtrlF(7), KeyCtrlF(7), kKeyEsc});
    EXPECT_TRUE(Reports(193).empty());
    ui::SetMenuKeyReader(nullptr);
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_EQ(screens.size(), 3u);
    const std::string& movements = screens[0];
    EXPECT_NE(movements.find("  Karta majetku  "), std::string::npos) << movements;
    EXPECT_NE(movements.find("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU"), std::string::npos) << movements;
    auto rowOf = [](const std::string& screen, std::string_view text) {
      const size_t at = screen.find(text);
      return at == std::string::npos ? -1 : int(std::count(screen.begin(), screen.begin() + long(at), '\n'));
    };
    const int first = rowOf(movements, "  1  02-25      1 ");
    const int third = rowOf(movements, "  3  02-25      3 ");
    ASSERT_GE(first, 0) << movements;
    EXPECT_EQ(third, first + 2) << movements;
    const std::string& annual = screens[2];
    EXPECT_NE(annual.find(" POŘADÍ  ROK TYP    CELKOVÁ CENA"), std::string::npos) << annual;
    EXPECT_NE(annual.find("      1 2024   1        1,000.00          0.00        200.00           800.00 "),
              std::string::npos)
        << annual;
  });
  EXPECT_EQ(code, 0);
}

// A document of the type "Rozdělení karty": Enter on the inventory number of
// a card of 1000.00 opens the dialog; ratios 33 and 33 give the prices
// 330.00, 330.00 and 340.00, which go into the document with the cards'
// numbers.
TEST_F(AssetStateBrowserTest, TheSplitDialogDividesTheCardByRatios) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 1, false)});
    AddMovementKind("30", "Rozdělení"_kam, assets::mtSplit);
    shell::InstallationRecord().UserLevel = 2;
    // The document as the save found it (its checks stop it: no
    // classification of the card's SKP in this unit).
    std::vector<std::string> warnings;
    assets::TAssetMovement saved{};
    WarningHook.Set([&](std::string_view t) {
      if (warnings.empty()) saved = assets::AssetMovements().Current;
      warnings.push_back(PlainMessageText(t));
    });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({KeyF(3)}).Pause(1);
    // The kind (a full field moves on), the number and the date as offered.
    con.Type("30").Keys({kKeyEnter, kKeyEnter});
    con.Type("100").Keys({kKeyEnter}).Pause(1);
    // Card 1: document, inventory number, ratio, price; card 2 the same;
    // card 3 its numbers; F2 leaves the dialog.
    con.Type("11").Keys({kKeyEnter}).Type("201").Keys({kKeyEnter}).Type("33").Keys({kKeyEnter, kKeyEnter});
    con.Type("12").Keys({kKeyEnter}).Type("202").Keys({kKeyEnter}).Type("33").Keys({kKeyEnter, kKeyEnter});
    con.Type("13").Keys({kKeyEnter}).Type("203").Keys({KeyF(2)}).Pause(1);
    // The save stops at its checks; Esc leaves the form, and with it the
    // list that holds no document.
    con.Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    WarningHook.Reset();
    QuestionHook.Reset();
    shell::InstallationRecord().UserLevel = 0;
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("Chyba při ukládání"), std::string::npos) << warnings[0];
    EXPECT_EQ(con.Pending(), 0u);
    const assets::TAssetMovement& m = saved;
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[0]), 330.0);
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[1]), 330.0);
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[2]), 340.0);
    EXPECT_EQ(m.SplitDocument[0].str(), "    11");
    EXPECT_EQ(m.SplitInventory[2].str(), "     203");
  });
  EXPECT_EQ(code, 0);
}

// The inventory number of a document by its type: a receipt gets the next
// free number offered for an empty entry and for the number of a card; the
// other types pick a card from the list, and a retired card is refused.
TEST_F(AssetStateBrowserTest, TheInventoryNumberOffersTheFreeNumbersOrTheCards) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::TAssetCard retired = StateCard("3", 500.0, 1, false);
    retired.MADVYRAZEN = common::DMYToDate(5, 1, 2025);
    WriteCards({StateCard("1", 1000.0, 1, false), StateCard("2", 2500.0, 1, false), retired});
    // The cards stood before the period: its opening state holds them, as
    // the period's first document would have left it.
    ASSERT_TRUE(assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetPeriodSnapshotName()));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddMovementKind("2", "Prodej"_kam, assets::mtDisposal);
    shell::InstallationRecord().UserLevel = 2;
    // The walks over the numbers and the cards show progress windows, which
    // drop the keys typed ahead unless nothing interrupts them.
    // Leaving the list recalculates the state with the period's data
    // processing, whose protocol of faults is shown once.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    // The keys after the number: Enter takes the first free range or the
    // first card of the list (0 stands for a pause), Esc leaves the form.
    const std::vector<uint16_t> pick = {0, kKeyEnter, 0, kKeyEsc}, leave = {kKeyEsc};
    struct TCase {
      const char* kind;  // a receipt edits the asset kind before the number, a disposal does not
      const char* typed;
      std::vector<uint16_t> after;
      const char* inventory;  // the document's number after the field
      const char* warning;    // the first warning, or empty
    } cases[] = {
        {"1", "", pick, "       4", ""},
        {"1", "2", pick, "       4", "Inventární číslo :2 už existuje !!"},
        {"1", "0", leave, "", "Inventární číslo nesmí být nulové !"},
        {"2", "", pick, "       1", ""},
        {"2", "3", leave, "", "Karta majetku tohoto inventárního čísla je vyřazena."},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " [" + c.typed + "]");
      std::vector<std::string> warnings;
      std::string inventory;
      WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
      QuestionHook.Set([](std::string_view) { return true; });
      MessageLineHook.Set([&](std::string_view t) {
        if (!t.empty()) inventory = assets::CardOfBlock(assets::AssetMovements().Current.After).MAINVCIS.str();
      });
      // F3, the kind, the number and the date as offered; then the
      // inventory number, where the free numbers or the cards' list take
      // Enter; Esc leaves the form and the empty list.
      con.Keys({KeyF(3)}).Pause(1).Type(c.kind).Keys({kKeyEnter, kKeyEnter, kKeyEnter});
      if (*c.kind == '1') con.Key(kKeyEnter);
      con.Type(c.typed).Keys({kKeyEnter});
      for (uint16_t k : c.after) k == 0 ? con.Pause(1) : con.Key(k);
      EXPECT_TRUE(Reports(192).empty());
      EXPECT_EQ(con.Pending(), 0u);
      MessageLineHook.Reset();
      WarningHook.Reset();
      QuestionHook.Reset();
      if (*c.warning != 0) {
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
      } else {
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
      }
      if (*c.inventory != 0) {
        EXPECT_EQ(inventory, c.inventory);
      }
    }
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    recfile::ViewReportHook.Reset();
    EXPECT_EQ(viewed, std::vector<std::string>{shell::GetErrorProtocolName()});
    shell::InstallationRecord().UserLevel = 0;
  });
  EXPECT_EQ(code, 0);
}

// F6 in the inventory number marks cards; the save then stores a document
// for each marked card, built from the entered one and the card, applied
// to it, and the form ends without storing the entered document itself.
TEST_F(AssetStateBrowserTest, TheMarkedCardsEachGetADocumentOnSaving) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    auto machine = [this](std::string_view inventory, double price) {
      assets::TAssetCard c = StateCard(inventory, price, 1, false);
      c.MAOS = "1";
      c.MATYPUCTO = 1;
      c.MATYPDANO = 1;
      assets::NormalizeAssetCard(c);
      return c;
    };
    WriteCards({machine("1", 1000.0), machine("2", 2500.0)});
    // The cards are the period's opening state too, as the period's
    // recalculation starts from it.
    ASSERT_TRUE(assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetPeriodSnapshotName()));
    AddMovementKind("3", "Změna"_kam, assets::mtChange);
    AddPostingRuleAndMachines("3");
    shell::InstallationRecord().UserLevel = 2;
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    // Leaving the list recalculates the state with the period's data
    // processing, whose protocol of faults is shown once.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    // F3, the kind, the number, the date and the asset kind; F6 in the
    // inventory number opens the cards' list, where Enter marks the card
    // and steps down (the list takes the keys as they come after its pauses)
    // and Esc ends the marking; F2 saves and the next new document opens:
    // Esc leaves it, and the list of the two documents.
    con.Keys({KeyF(3)}).Pause(1).Type("3").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, KeyF(6)}).Pause(1);
    con.Keys({kKeyEnter}).Pause(1).Keys({kKeyEnter}).Pause(1).Keys({kKeyEnter}).Pause(1).Keys({kKeyEsc}).Pause(1);
    con.Keys({kKeyEsc}).Pause(1).Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    EXPECT_EQ(con.Pending(), 0u);
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    recfile::ViewReportHook.Reset();
    EXPECT_EQ(viewed, std::vector<std::string>{shell::GetErrorProtocolName()});
    WarningHook.Reset();
    QuestionHook.Reset();
    shell::InstallationRecord().UserLevel = 0;
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    std::vector<std::string> inventories, numbers;
    recfile::TRecordFile* f = assets::AssetMovements().File;
    for (int32_t n = 1; n <= recfile::UsedRecordCount(f) + 2; ++n) {
      assets::TAssetMovement m{};
      if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&m), n)) continue;
      inventories.push_back(common::TrimText(assets::CardOfBlock(m.After).MAINVCIS.view()));
      numbers.push_back(m.Number.str());
    }
    recfile::ResetEngineStatus();
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    std::sort(inventories.begin(), inventories.end());
    EXPECT_EQ(inventories, (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(int32_t(StoredCard("1").MAPOCETDOK), 2);
    EXPECT_EQ(int32_t(StoredCard("2").MAPOCETDOK), 2);
  });
  EXPECT_EQ(code, 0);
}

// The slots a user form may place beside the built-in layout: read-only
// but the monthly depreciation of months 1 .. 12, which a retired card
// protects too; the computed values of the year stay open.
TEST(AssetCardProtectionTest, TheSlotsBeyondTheLayoutAreReadOnlyButTheMonthsOfTheYear) {
  assets::TAssetCard active;
  assets::ClearAssetCard(active, true);
  assets::TAssetCard retired = active;
  retired.MAZRUSEN = 1;
  const struct {
    int tag;
    bool active, retired;
  } cases[] = {{28, false, false}, {53, false, false}, {61, true, true},  {65, true, true},  {66, false, true},
               {77, false, true},  {78, true, true},   {89, true, true},  {90, false, true}, {101, false, true},
               {102, true, true},  {113, true, true},  {114, true, true}, {118, true, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(assets::AssetCardFieldProtected(c.tag, active), c.active) << c.tag;
    EXPECT_EQ(assets::AssetCardFieldProtected(c.tag, retired), c.retired) << c.tag;
  }
}

// Ctrl+F7 in the card register shows the card in a user screen form of the
// forms folder: its fields where the form puts them, its month caption, the
// depreciation slots of months 13 .. 24 read-only, the variable without a
// field leaving the field before it alone; saving with a required field
// empty stops at that field, and the accounts the form names are the card's.
TEST_F(AssetStateBrowserTest, AUserScreenFormShowsTheCardAndStopsASaveWithARequiredFieldEmpty) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 0, false)});
    WriteUnitFile(
        shell::GetFormsFolder() + "SCR_KMAJ.F01",
        "Karta majetku\r\n[POVINNEVYPLNENIPOLE]\r\n@VYRCISLO\r\n[FORMULAR_H]\r\n"
        "Cislo @INVCIS   @TEXTOBD\r\nNazev @NAZEV\r\nVyr.cislo @VYRCISLO\r\n"
        "Opravky @UCETOP  Korekce stavu @UCETKST\r\nLeden @UOO01         Mesic 13 @UOO13\r\nPlan @PDODPIS\r\n!\r\n");
    std::string offered;
    ui::PickFormHook.Set([&](std::string_view mask, std::string& name) {
      offered = mask;
      name = "SCR_KMAJ.F01";
      return true;
    });
    std::vector<std::string> warnings, screens;
    std::vector<int> tags;
    std::vector<bool> protections;
    std::string ctrlHints;
    WarningHook.Set([&](std::string_view t) {
      warnings.push_back(PlainMessageText(t));
      screens.push_back(Screen());
      ctrlHints = PlainMessageText(shell::CtrlHintText());
      if (auto* s = ui::RecordFormScreen(assets::AssetState().File)) {
        tags.clear();
        protections.clear();
        for (ui::TEntryField* f = s->first; f != nullptr; f = f->next) {
          tags.push_back(f->tag);
          protections.push_back((f->options & ui::efoProtected) != 0);
        }
      }
    });
    // The form chosen; F4 and Enter through the number, the name and the
    // empty serial number, the two accounts typed; F2 stops at the serial
    // number, which is typed before F2 again.
    con.Keys({KeyCtrlF(7)}).Pause(1).Keys({KeyF(4)}).Pause(1).Keys({kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("0821").Keys({kKeyEnter}).Type("0221").Keys({kKeyEnter, KeyF(2)}).Pause(1);
    con.Type("A77").Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(191).empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    ui::PickFormHook.Reset();
    const bool loaded = assets::AssetCardFormLoaded();
    assets::AssetCardFormName().clear();
    EXPECT_NE(offered.find("SCR_KMAJ.F??"), std::string::npos) << offered;
    EXPECT_TRUE(loaded);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Povinné vyplnění pole"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Výrobní číslo majetku [max 14 znaků]"), std::string::npos) << warnings[0];
    EXPECT_NE(screens[0].find("Nazev Soustruh"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Cislo      100  Měsíc"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Leden        10.00   Mesic 13         0.00"), std::string::npos) << screens[0];
    EXPECT_EQ(tags, (std::vector<int>{1, 7, 49, 57, 56, 66, 78}));
    EXPECT_NE(ctrlHints.find("F7-Změna pohledu"), std::string::npos) << ctrlHints;
    EXPECT_EQ(protections, (std::vector<bool>{false, false, false, false, false, false, true}));
    const assets::TAssetCard stored = StoredCard("100");
    EXPECT_EQ(common::TrimText(stored.MAVYRCISLO.view()), "A77");
    EXPECT_EQ(common::TrimText(stored.MAUCETOP.view()), "000821");
    EXPECT_EQ(common::TrimText(stored.MAUCETKST.view()), "000221");
  });
  EXPECT_EQ(code, 0);
}

// The card view opens again in the view chosen last; F6 browses the card's
// history in the window below and F6 goes back to the cards.
TEST_F(AssetStateBrowserTest, TheCardViewKeepsTheViewChosenAndF6BrowsesTheHistory) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const assets::TAssetCard card = StateCard("100", 1000.0, 1, false);
    WriteCards({card});
    AddArchiveRecord("100", 1000.0, 0.0, 200.0);
    std::vector<std::string> screens;
    std::deque<uint16_t> menuKeys = {kKeyDown, kKeyEnter, kKeyEsc};
    std::string ctrlHints;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      screens.push_back(Screen());
      ctrlHints = PlainMessageText(shell::CtrlHintText());
      const uint16_t k = menuKeys.empty() ? kKeyEsc : menuKeys.front();
      if (!menuKeys.empty()) menuKeys.pop_front();
      return k;
    });
    // The annual view chosen; the view left.
    con.Keys({KeyCtrlF(7)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(193).empty());
    // Again: F6 into the history and back, then the view menu shows the
    // annual view in force.
    con.Keys({KeyF(6)}).Pause(1).Keys({KeyF(6)}).Pause(1).Keys({KeyCtrlF(7)}).Pause(1).Keys({kKeyEsc});
    const auto r2 = Reports(193);
    EXPECT_TRUE(r2.empty()) << ::testing::PrintToString(r2);
    ui::SetMenuKeyReader(nullptr);
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_NE(ctrlHints.find("F7-Pohled"), std::string::npos) << ctrlHints;
    EXPECT_NE(screens[0].find("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU"), std::string::npos) << screens[0];
    EXPECT_NE(screens[2].find(" POŘADÍ  ROK TYP    CELKOVÁ CENA"), std::string::npos) << screens[2];
    EXPECT_NE(screens[2].find("      1 2024   1        1,000.00          0.00        200.00           800.00 "),
              std::string::npos)
        << screens[2];
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing
