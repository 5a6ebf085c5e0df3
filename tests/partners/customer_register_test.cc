// The customer register and card: row marks and texts, the information
// line and the marked sums, the own-selection menu and captions, the text
// filter, the save checks in their order, the IČ → DIČ copy and the country
// of an EU DIČ, the bulk change, and the pick by number and by IČ.
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "partners/screens/customer_card.h"
#include "partners/screens/customer_register.h"
#include "partners_fixture.h"
#include "recfile/record_ops.h"
#include "common/currency.h"
#include "common/dates.h"
#include "ui/kit/kit_menu.h"

namespace orb::partners::test {
namespace {

// Checks the customer register and card mostly by calling their functions directly with hand-made
// records and settings, without opening a screen. Marked sums, card options and required fields
// live in state shared by the whole program, so SetUp puts them back to their defaults. Messages,
// questions and log lines arrive through hooks, which the tests point at local variables and
// TearDown clears. The order check, the save checks and the bulk change also need the customer
// file and open it themselves.
class CustomerRegisterTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    CustomerRegister() = TCustomerRegisterState{};
    CustomerCardOptions() = TCustomerCardOptions{};
    CustomerCardSets() = TCustomerCardSets{};
  }
  // The hooks are set to lambdas that refer to local variables of a test, so they must be gone
  // before the next test can trigger them.
  void TearDown() override {
    WarningHook.Reset();
    WarningQuestionHook.Reset();
    ProgramLogHook.Reset();
    IssuedInvoicesIcoHook.Reset();
    TPartnersTest::TearDown();
  }
};

TEST_F(CustomerRegisterTest, TheRowMarkTellsWarningRemovalAndSelection) {
  struct TCase {
    const char* what;
    void (*set)(TCustomerRecord&);
    char mark;
  };
  // Each case with two conditions fixes a precedence: a warning text wins over removal from the
  // register, and removal wins over selection 0. Only selection 0 has a mark; selection 1 leaves
  // the column blank.
  const TCase cases[] = {
      {"plain", [](TCustomerRecord&) {}, ' '},
      {"warning",
       [](TCustomerRecord& r) {
         r.Varovani = "pozor";
         r.StopEvid = 1;
       },
       '!'},
      {"removed",
       [](TCustomerRecord& r) {
         r.StopEvid = 1;
         r.Vyber[0] = 1;
       },
       char(255)},
      {"trade ban", [](TCustomerRecord& r) { r.StopObch = 1; }, char(255)},
      {"selection 0", [](TCustomerRecord& r) { r.Vyber[0] = 1; }, char(254)},
      {"selection 1 only", [](TCustomerRecord& r) { r.Vyber[1] = 1; }, ' '},
  };
  for (const TCase& c : cases) {
    TCustomerRecord r = Customer("7", "Alfa");
    c.set(r);
    // The mark is the first character of the row; the text after it is checked separately.
    EXPECT_EQ(CustomerListLine(r, 1)[0], c.mark) << c.what;
  }
}

TEST_F(CustomerRegisterTest, TheRowTextFollowsTheKey) {
  TCustomerRecord r = Customer("7", "Alfa", "12345678");
  r.Adresa1 = "Dlouhá 5"_kam;
  r.Adresa2 = "Brno";
  // The part common to the orders that begin with a number: name, street and town, padded to 25,
  // 16 and 16 characters.
  const std::string tail = " " + Pad("Alfa", 25) + " " + Pad("Dlouhá 5"_kam, 16) + " " + Pad("Brno", 16);
  // The leading blank is the mark column of a customer with nothing to mark.
  EXPECT_EQ(CustomerListLine(r, 1), " " + r.CislOdbe.str() + tail);
  EXPECT_EQ(CustomerListLine(r, 12), " " + r.CislOdbe.str() + tail);
  // Order 2 puts the IČ where the customer number stood, so the number does not appear in this
  // row.
  EXPECT_EQ(CustomerListLine(r, 2), " 12345678" + tail);
  // In order 4 the name leads and the customer number moves to the end of the row.
  EXPECT_EQ(CustomerListLine(r, 4),
            " " + Pad("Alfa", 25) + " " + Pad("Dlouhá 5"_kam, 16) + " " + Pad("Brno", 16) + " " + r.CislOdbe.str());
  // Order 8 has no row layout: only the mark column remains and the header is empty.
  EXPECT_EQ(CustomerListLine(r, 8), " ");
  EXPECT_EQ(CustomerListHeader(8), "");
  EXPECT_EQ(CustomerListHeader(9), CustomerListHeader(1));
  EXPECT_EQ(CustomerListHeader(1).substr(0, 7), std::string("  ČÍSLO"_kam));
}

TEST_F(CustomerRegisterTest, TheInformationLineShowsTheConditionUntilACustomerIsMarked) {
  TPartnerAnalysisSettings settings;
  // Orders 10 to 14 stand for the own selections 0 to 4, so the caption at index 2 is the one
  // shown for order 12.
  settings.selectionCaptions[2] = "Velcí"_kam;
  TCustomerInfoLine info = CustomerListInfo(9, settings);
  EXPECT_EQ(info.text, std::string("Pouze:odběratelé vyřazení z evidence"_kam));
  EXPECT_TRUE(info.highlight);
  EXPECT_EQ(CustomerListInfo(12, settings).text, std::string("Pouze: Velcí"_kam));
  // Order 16 depends on the analysis, and these settings hold no processing date, so the line says
  // it has not been done.
  EXPECT_EQ(CustomerListInfo(16, settings).text, std::string("Zpracování nebylo provedeno/dokončeno"_kam));
  info = CustomerListInfo(1, settings);
  EXPECT_FALSE(info.highlight);
  TCustomerRecord r = Customer("7", "Alfa");
  // The second argument gives the direction: true adds the customer to the marked sums, false
  // takes it out.
  AddMarkedCustomerSums(r, true);
  info = CustomerListInfo(9, settings);
  // The same order 9 that showed its condition above now shows the number of marked customers,
  // right-aligned in seven places.
  EXPECT_EQ(info.text, std::string("Výběr ["_kam) + "      1]");
  EXPECT_TRUE(CustomerListInfo(1, settings).highlight);
}

TEST_F(CustomerRegisterTest, MarkingAndUnmarkingRestoresTheSums) {
  TCustomerRecord a = Customer("1", "A"), b = Customer("2", "B");
  a.APodilP = 12.5, a.AFaktura = 1000.0, a.AUhrada = 400.0, a.AMarzeH = 70.0, a.ADlVysta = 90.0, a.ADlFaktu = 30.0;
  b.AFaktura = 200.0;
  // Customer b stays marked throughout, so the sums have to return to its values and not merely to
  // zero.
  AddMarkedCustomerSums(b, true);
  // A copy on purpose: it keeps the sums as they are now, while the reference taken after
  // unmarking reads the live state.
  const TCustomerRegisterState before = CustomerRegister();
  AddMarkedCustomerSums(a, true);
  EXPECT_EQ(CustomerRegister().markedCount, 2);
  // Customer a still owes 1000 - 400 = 600 and b owes 200. The uninvoiced sum is 90 - 30 = 60 from
  // a alone.
  EXPECT_DOUBLE_EQ(CustomerRegister().stillToPaySum, 800.0);
  EXPECT_DOUBLE_EQ(CustomerRegister().uninvoicedSum, 60.0);
  AddMarkedCustomerSums(a, false);
  const TCustomerRegisterState& after = CustomerRegister();
  EXPECT_EQ(after.markedCount, before.markedCount);
  // The sums are reals that were added to and then subtracted from, so they are compared with a
  // small tolerance; only the count is compared exactly.
  EXPECT_DOUBLE_EQ(after.shareSum, before.shareSum);
  EXPECT_DOUBLE_EQ(after.stillToPaySum, before.stillToPaySum);
  EXPECT_DOUBLE_EQ(after.marginSum, before.marginSum);
  EXPECT_DOUBLE_EQ(after.uninvoicedSum, before.uninvoicedSum);
  EXPECT_DOUBLE_EQ(after.invoicedSum, before.invoicedSum);
  // With b still marked, order 18 shows the invoiced sum, which is back to b's 200.
  EXPECT_EQ(CustomerListInfo(18, TPartnerAnalysisSettings{}).text,
            std::string("Faktury celkem = "_kam) + common::FormatRealByPicture("####.###.###,&&", "", 200.0));
}

TEST_F(CustomerRegisterTest, MenuBShowsTheSelectionsWhoseFlagIsOnRenumbered) {
  TPartnerAnalysisSettings s;
  for (bool& f : s.menuFlags) f = true;
  // Selection 3 is left out, so selections 0, 1, 2 and 4 remain. The printed number follows the
  // position in the menu while the item keeps its real selection: the fourth item reads 4. Export
  // and still means selection 4.
  s.menuFlags[3] = false;
  s.selectionCaptions[4] = "Export";
  const std::vector<TSelectionItem> items = SelectionMenuItems(s);
  ASSERT_EQ(items.size(), 4u);
  // The default caption appears although FillSelectionLabels has not run yet, so the menu supplies
  // it itself.
  EXPECT_EQ(items[0].text, std::string("1. Výběr.0"_kam));
  EXPECT_EQ(items[2].text, std::string("3. Výběr.2"_kam));
  EXPECT_EQ(items[3].selection, 4);
  EXPECT_EQ(items[3].text, "4. Export");
  // Fills in the missing captions, also for selections beyond the five that have a menu flag.
  FillSelectionLabels(s);
  EXPECT_EQ(s.selectionCaptions[7], std::string("Výběr.7"_kam));
  EXPECT_EQ(s.selectionCaption, std::string("Vlastní výběr"_kam));
}

// The order menu offers every order and disables what cannot be listed: an
// empty index, and the analysis orders until an analysis was processed.
TEST_F(CustomerRegisterTest, TheOrderMenuDisablesEmptyOrdersAndTheAnalysisUntilProcessed) {
  TPartnerAnalysisSettings s;
  for (bool& f : s.menuFlags) f = true;
  s.menuFlags[1] = false;
  FillSelectionLabels(s);
  // An item that is not in the menu also gives false here, so being absent and being disabled have
  // to be told apart with FindMenuItem.
  auto enabled = [](ui::TMenu& m, uint32_t command) {
    const ui::TMenuItem* it = ui::FindMenuItem(m, command);
    return it != nullptr && it->enabled;
  };
  // Stands in for looking into the indexes: only orders 7 and 12 are reported as empty.
  const auto emptyKeys = [](int key) { return key == 7 || key == 12; };
  {
    ui::TMenu m;
    BuildCustomerSortMenu(m, s, 4, emptyKeys);
    for (uint32_t key : {2u, 3u, 1u, 4u, 5u, 6u, 9u, 10u, 13u, 14u}) EXPECT_TRUE(enabled(m, key)) << key;
    EXPECT_FALSE(enabled(m, 7));
    EXPECT_FALSE(enabled(m, 12));
    EXPECT_EQ(ui::FindMenuItem(m, 11), nullptr);  // its menu flag is off
    // No processing date is set yet, so the analysis orders are disabled even though their indexes
    // are not reported as empty.
    for (uint32_t key : {15u, 16u, 17u, 18u, 19u}) EXPECT_FALSE(enabled(m, key)) << key;
    EXPECT_TRUE(enabled(m, kCustomerAnalysisRun));
    EXPECT_EQ(ui::FindMenuItem(m, kCustomerAnalysisRun)->text, std::string("X. Naplnění položek pro analýzu "_kam));
    ASSERT_EQ(m.root.items.size(), 11u);
    // Entry 9 of the main menu opens the analysis submenu. Without a period each date is eight
    // blanks, the width of a date with a two-digit year, so the title keeps its length.
    EXPECT_EQ(m.root.items[9].sub->title,
              std::string(" Od ") + std::string(8, ' ') + " do " + std::string(8, ' ') + " ");
    // The cursor starts on the order passed in as the current one.
    EXPECT_EQ(ui::MenuPosition(m), 4u);
  }
  // Setting the processing date is what enables orders 15 to 19; the two period dates feed the
  // submenu title.
  s.processed = common::DMYToDate(1, 12, 2026);
  s.from = common::DMYToDate(1, 1, 2026);
  s.to = common::DMYToDate(30, 11, 2026);
  ui::TMenu m;
  BuildCustomerSortMenu(m, s, 16, emptyKeys);
  for (uint32_t key : {15u, 16u, 17u, 18u, 19u}) EXPECT_TRUE(enabled(m, key)) << key;
  EXPECT_EQ(m.root.items[9].sub->title, " Od 01.01.26 do 30.11.26 ");
  // The same item that offered to run the analysis now tells when it was done, with a four-digit
  // year, unlike the title.
  EXPECT_EQ(ui::FindMenuItem(m, kCustomerAnalysisRun)->text,
            std::string("X. Zpracování provedeno dne : 01.12.2026"_kam));
}

// The order check names an order whose condition leaves nothing out of a
// filled file; an empty file is no such case: it keeps its order and goes
// on to the empty list's questions.
TEST_F(CustomerRegisterTest, TheOrderCheckFallsBackOnlyWhenTheFileHoldsCustomers) {
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  OpenCustomerFile();
  recfile::TRecordFile* file = CustomerFile().File;
  file->CurrentKey = 2;
  // A recognisable value: it must survive when the check changes nothing and be cleared when the
  // check falls back.
  file->BrowseCommand = 35;
  EXPECT_TRUE(CheckCustomerSortKey(file));
  EXPECT_EQ(file->CurrentKey, 2);
  EXPECT_EQ(file->BrowseCommand, 35);
  EXPECT_TRUE(reports.empty());
  // A customer with no recipient: the recipient-name order holds none of it.
  TCustomerRecord r = Customer("1", "Alfa");
  // The record is stored together with its index entries, because the order check depends on what
  // each index holds.
  ASSERT_TRUE(recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&r)));
  file->CurrentKey = 6;
  // The file holds one customer but order 6 has no entry for it. The check therefore refuses,
  // returns to order 1, clears the browse command and reports once.
  EXPECT_FALSE(CheckCustomerSortKey(file));
  EXPECT_EQ(file->CurrentKey, 1);
  EXPECT_EQ(file->BrowseCommand, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Vybraný klíč třídění s filtrem neobsahuje žádné údaje."));
  // Order 2 does contain the customer, so the same file passes without falling back.
  file->CurrentKey = 2;
  EXPECT_TRUE(CheckCustomerSortKey(file));
  CloseCustomerFile();
  // TearDown of this class does not clear this hook, and its lambda refers to the local reports
  // list.
  ReportHook.Reset();
}

TEST_F(CustomerRegisterTest, TheTextFilterLooksThroughTheListedFieldsUpperCased) {
  TCustomerRecord r = Customer("7", "Alfa");
  // The text lies in the middle of an auxiliary field and in small letters. It still matches ŽLUT,
  // so the search finds parts of a field and raises accented letters too.
  r.Pole[4] = "kontakt: žlutá"_kam;
  r.UcetBa = "19-123";
  EXPECT_TRUE(CustomerTextFilter(r, "ŽLUT"_kam));
  // The searched text is raised as well, so it may be typed in small letters.
  EXPECT_TRUE(CustomerTextFilter(r, "alf"));
  EXPECT_TRUE(CustomerTextFilter(r, "19-1"));
  EXPECT_FALSE(CustomerTextFilter(r, "beta"));
}

TEST_F(CustomerRegisterTest, ADisplayedTextOfBlanksZerosPointsAndPercentIsEmpty) {
  // A single other character makes the text count as filled: the 1 in 0.001%, or the minus sign in
  // -0.
  const std::pair<const char*, bool> cases[] = {{"", true},        {"   ", true}, {"0.000%", true}, {" 0 ", true},
                                                {"0.001%", false}, {"a", false},  {"-0", false}};
  for (const auto& [text, empty] : cases) EXPECT_EQ(IsEmptyDisplayedText(text), empty) << text;
}

TEST_F(CustomerRegisterTest, TheIcoIsCopiedIntoABlankDicOnlyWhenChangedOutsideTheSave) {
  struct TCase {
    const char* dic;
    uint8_t command;
    bool changed;
    const char* expected;
  };
  // A DIČ of 0 counts as blank and is overwritten, while CZ999 is kept. Command 38 suppresses the
  // copy even if the IČ changed, and so does an unchanged IČ.
  const TCase cases[] = {
      {"", 0, true, "12345678"}, {"0", 0, true, "12345678"},  {"", 38, true, ""},
      {"", 0, false, ""},        {"CZ999", 0, true, "CZ999"},
  };
  for (const TCase& c : cases) {
    TCustomerRecord r{};
    r.IcoOdber = "12345678";
    r.DicOdber = c.dic;
    CopyIcoToDic(r, c.command, c.changed);
    // Building a std::string makes this compare the characters; two plain pointers would be
    // compared by address.
    EXPECT_EQ(common::TrimText(r.DicOdber.view()), c.expected == std::string("") ? common::TrimText(c.dic) : c.expected)
        << c.dic << " " << int(c.command);
  }
}

TEST_F(CustomerRegisterTest, AnEuPrefixGivesTheCountryAndLocksItsField) {
  // The table translates prefixes that differ from the country code, here EL to GR. SK needs no
  // entry, and a number without letters gives no country.
  common::CurrencyState().intrastatCodes = "EL=GR,";
  EXPECT_EQ(CountryOfVatId("EL123456789"), "GR");
  EXPECT_EQ(CountryOfVatId("SK2020123456"), "SK");
  EXPECT_EQ(CountryOfVatId("12345678"), "");
  TCustomerRecord r{};
  r.DicOdber = "SK2020123456";
  // SetUp left euMode at its default, which is on. The field is locked only while that option is
  // on and the DIČ yields a country.
  EXPECT_TRUE(IsCountryLocked(r));
  r.DicOdber = "12345678";
  EXPECT_FALSE(IsCountryLocked(r));
  r.DicOdber = "SK2020123456";
  CustomerCardOptions().euMode = false;
  EXPECT_FALSE(IsCountryLocked(r));
}

TEST_F(CustomerRegisterTest, TheSaveChecksRunInTheirOrder) {
  OpenCustomerFile();
  // This stored customer owns the IČ 11111111 that the duplicate cases below run into.
  AddTo(CustomerFile().File, Customer("1", "Stávající", "11111111"));
  std::vector<std::string> warnings, questions, log;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(std::string(t)); });
  bool answer = false;
  WarningQuestionHook.Set([&](std::string_view t) {
    questions.push_back(std::string(t));
    return answer;
  });
  ProgramLogHook.Set([&](std::string_view t) { log.push_back(std::string(t)); });
  // Tag 8 is the name field, which the card now insists on.
  CustomerCardSets().required = {8};
  CustomerCardOptions().requireVatId = true;
  std::map<int, std::string> shown = {{8, "Nový"}};
  // Stands in for the card's screen: it supplies the displayed text of a tag and returns false for
  // a tag that is not shown. The required check judges this text and not the record.
  const auto displayed = [&](int tag, std::string& text) {
    auto it = shown.find(tag);
    if (it == shown.end()) return false;
    text = it->second;
    return true;
  };
  struct TCase {
    const char* what;
    std::string name, ico, dic;
    uint8_t type;
    bool existing, answer;
    TCustomerCardCheck check;
    int tag;
  };
  // The name .0% consists only of characters that count as empty, so the required check stops at
  // tag 8. A missing DIČ stops type 3 but not type 1. A duplicate IČ asks a question: no returns
  // to tag 2, yes lets the save go on.
  const TCase cases[] = {
      {"required name", " .0%", "22222222", "CZ22222222", 0, false, true, ccRequired, 8},
      {"VAT payer without DIČ", "Nový", "22222222", "0", 3, false, true, ccVatId, 3},
      {"type 1 without DIČ", "Nový", "22222222", "", 1, false, true, ccOk, 0},
      {"duplicate refused", "Nový", "11111111", "CZ1", 1, false, false, ccDuplicate, 2},
      {"duplicate accepted", "Nový", "11111111", "CZ1", 1, false, true, ccOk, 0},
  };
  for (const TCase& c : cases) {
    warnings.clear(), questions.clear();
    shown[8] = c.name;
    answer = c.answer;
    TCustomerRecord r = Customer("2", c.name, c.ico);
    r.DicOdber = c.dic;
    r.Typ = c.type;
    // These are new customers, so the record before the change is a blank one.
    const TCustomerCardCheckResult res = CheckCustomerCardRecord(r, TCustomerRecord{}, c.existing, displayed);
    EXPECT_EQ(res.check, c.check) << c.what;
    EXPECT_EQ(res.tag, c.tag) << c.what;
    if (c.check == ccVatId) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr(std::string("Chybí daňové identifikační číslo."_kam)));
    }
    if (c.ico == std::string("11111111")) {
      // The question is asked exactly once, whichever way it is answered.
      ASSERT_EQ(questions.size(), 1u) << c.what;
      EXPECT_THAT(questions[0], HasSubstr(std::string("Odběratel se stejným údajem už v souboru existuje."_kam)));
    }
  }
  // An existing customer whose IČ changed: the offer, and the walk's count
  // in the program log; answering no saves all the same.
  TCustomerRecord old = Customer("1", "Stávající", "11111111");
  // Only the IČ and DIČ differ from the stored customer, and 33333333 belongs to nobody else, so
  // the duplicate question stays out of the way.
  TCustomerRecord changed = old;
  changed.IcoOdber = "33333333";
  changed.DicOdber = "CZ33333333";
  int walks = 0;
  // Replaces the walk through the issued invoices. It receives the new IČ and the customer number,
  // and the 4 it returns must end up in the log line.
  IssuedInvoicesIcoHook.Set([&](std::string_view ico, std::string_view number) {
    ++walks;
    EXPECT_EQ(ico, "33333333");
    EXPECT_EQ(common::TrimText(number), "1");
    return int32_t(4);
  });
  // The list still holds the question from the last duplicate case and has to be emptied before
  // counting again.
  questions.clear();
  answer = true;
  EXPECT_EQ(CheckCustomerCardRecord(changed, old, true, displayed).check, ccOk);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr(std::string("do všech vystavených faktur"_kam)));
  EXPECT_EQ(walks, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log.back(), HasSubstr(": 4"));
  answer = false;
  EXPECT_EQ(CheckCustomerCardRecord(changed, old, true, displayed).check, ccOk);
  // After a refusal the walk count stays at 1: the save is accepted but the invoices are left
  // alone.
  EXPECT_EQ(walks, 1);
}

TEST_F(CustomerRegisterTest, TheIcoWalkStandInChangesNothingAndSaysSo) {
  std::vector<std::string> log;
  ProgramLogHook.Set([&](std::string_view t) { log.push_back(std::string(t)); });
  // No invoice hook is set in this test, so the built-in answer runs: one log line says nothing
  // was filled in, the next gives a count of 0.
  SetIssuedInvoicesCompanyId("33333333", "     1");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], HasSubstr(std::string("nebylo doplněno"_kam)));
  EXPECT_THAT(log[1], HasSubstr(": 0"));
}

TEST_F(CustomerRegisterTest, TheBulkChangeCopiesOnlyTheChosenTagsAndNeverTheNumber) {
  OpenCustomerFile();
  AddTo(CustomerFile().File, Customer("1", "Alfa", "11111111"));
  AddTo(CustomerFile().File, Customer("2", "Beta", "22222222"));
  recfile::TRecordFile* file = CustomerFile().File;
  TCustomerRecord probe = Customer("2", "");
  // Reading customer 2 by its number makes it the current record. The bulk change is given no
  // customer and nothing is marked, so this is the one it alters.
  ASSERT_TRUE(recfile::ReadRecordByKey(file, RecordBytes(probe), 1));
  // Number, name and IČ differ from the stored customer on purpose, so a field copied without
  // being chosen would show.
  TCustomerRecord tmpl = Customer("9", "Nové jméno", "99999999");
  tmpl.Oblast = "JIH";
  // Of the three tags only 24, the region, takes effect: tag 1 is the customer number, which is
  // never copied, and the last call shows that 1 and 96 alone change nothing. The result is the
  // number of customers changed.
  EXPECT_EQ(ApplyCustomerBulkChange(tmpl, {1, 24, 96}), 1);
  // Read back in number order, so the first entry is the untouched customer 1 and the second the
  // changed one.
  const std::vector<TCustomerRecord> all = InKeyOrder<TCustomerRecord>(file, 1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(common::TrimText(all[0].Oblast.view()), "");
  EXPECT_EQ(common::TrimText(all[1].CislOdbe.view()), "2");
  EXPECT_EQ(common::TrimText(all[1].Oblast.view()), "JIH");
  EXPECT_EQ(common::TrimText(all[1].NazOdbe1.view()), "Beta");
  // With no tag left that may be copied, no customer counts as changed.
  EXPECT_EQ(ApplyCustomerBulkChange(tmpl, {1, 96}), 0);
}

}  // namespace
}  // namespace orb::partners::test
