// Customer price corrections: stored records with their five unique keys,
// old records, the customer price and the amount a typed price sets, the
// scope protection, the lookup cascade of a document line, the customer
// filter, and CENIKSML.DBF as python3-dbfread reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "partners/screens/packaging.h"
#include "partners/screens/partners_init.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/kit/kit_menu.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_loop.h"
#include "partners/core/price_corrections.h"
#include "partners/screens/stock_item_checks.h"
#include "partners/core/price_list.h"
#include "partners_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_item.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::partners::test {
namespace {

// Checks the price corrections from the stored record up to the screens of commands 419 and 420.
// Correction builds a normalised record from its scope (an item, a store with a stock item, a
// price group or the whole customer) and its percent and amount. The first tests call keys,
// conversion, prices, protection, lookup and DBF exchange directly. The later ones call
// RegisterWithOneCorrection, set out their keys, run the dispatcher, which returns once the list
// is left, and then compare the screens or the reopened files. Hooks and registrations are global,
// so the tests that set them take them back.
TPriceCorrectionRecord Correction(std::string_view customer, std::string_view item, std::string_view store,
                                  std::string_view stock, int32_t group, double percent, double amount,
                                  bool change = true) {
  TPriceCorrectionRecord r{};
  r.CisOdber = customer;
  r.CisPol = item;
  r.Sklad = store;
  r.SklPol = stock;
  r.CenSkZas = group;
  r.Prirazka = percent;
  r.CKorekce = amount;
  r.UpravCenu = change ? 1 : 0;
  // Normalising gives a blank number the stored form of zero, so "" and "0" for the store both
  // become "    0" and lead to the same key. The tests rely on this when they leave parts of the
  // scope blank.
  NormalizePriceCorrectionRecord(r);
  return r;
}

class PriceCorrectionsTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    // The base fixture closes the customer, supplier, country, worker, postal-code and plant files
    // but not the three handled here, so they are closed on their own before and after each test.
    Close();
    ResetPriceListHooks();
    // Has to follow the base set-up, which puts the installation record back to its start values.
    // The expected keys below count on stock items of 15 characters.
    shell::InstallationRecord().XLenSklPol = 15;
  }
  void TearDown() override {
    Close();
    ResetPriceListHooks();
    TPartnersTest::TearDown();
  }
  // The module's commands registered with the stock sets of the stand-in,
  // and one stored correction of customer 15 for price-list item 7.
  void RegisterWithOneCorrection() {
    // Earlier registrations are dropped first, so that InitPartners registers the commands into
    // empty tables and the outcome does not depend on the test before.
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    // These sets report a successful open and do nothing on close, so the commands get past the
    // opening of their stock sets without any stock files behind them.
    for (const char* tag : {"CA", "SA", "WH", "UL", "MG"})
      shell::RegisterFileSet(
          tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
    InitPartners();
    OpenPriceCorrectionFile();
    AddTo(PriceCorrections().File, Correction("15", "7", "0", "0", 0, 5, 10));
    // Closed again because the command opens the file itself and closes it when its list is left.
    // The tests open it anew to see what was stored.
    ClosePriceCorrectionFile();
  }
  static void Close() {
    ClosePriceListFile();
    ClosePriceCorrectionFile();
    ClosePackagingFiles();
  }
};

TEST_F(PriceCorrectionsTest, KeysAreUniqueAndOldRecordsGetTheChangeFlag) {
  const TPriceCorrectionRecord r = Correction("15", "7", "", "", 0, 5, 10);
  EXPECT_EQ(r.CisOdber.str(), "    15");
  EXPECT_EQ(r.CisPol.str(), "     7");
  EXPECT_EQ(r.Sklad.str(), "    0");
  EXPECT_EQ(r.SklPol.str(), "0");
  std::string key;
  const std::string stock = Pad("0", 15), group = recfile::LongKey(0);
  BuildPriceCorrectionKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  // Key 1 runs item, store, stock item, customer, price group: 6 + 5 + 15 + 6 + 4 = 36 bytes. The
  // widths are fixed, so the parts need no separators.
  EXPECT_EQ(key, "     7    0" + stock + "    15" + group);
  EXPECT_EQ(key.size(), 36u);
  BuildPriceCorrectionKey(key, reinterpret_cast<const uint8_t*>(&r), 4);
  // The same parts with the customer in front, so the corrections of one customer lie next to each
  // other in this order.
  EXPECT_EQ(key, "    15     7    0" + stock + group);
  BuildPriceCorrectionKey(key, reinterpret_cast<const uint8_t*>(&r), 5);
  EXPECT_EQ(key, "");  // no price group, no key 5
  // Only the price group is set here. The parts left blank still enter key 5 in their zero form,
  // behind the group and the customer.
  const TPriceCorrectionRecord g = Correction("15", "", "", "", 4, 3, 0);
  BuildPriceCorrectionKey(key, reinterpret_cast<const uint8_t*>(&g), 5);
  EXPECT_EQ(key, recfile::LongKey(4) + "    15" + "     0" + "    0" + stock);

  OpenPriceCorrectionFile();
  AddTo(PriceCorrections().File, r);
  TPriceCorrectionRecord noted = r;
  noted.Poznamka = Pad("jiná poznámka"_kam, 35);
  // The note is the only difference and is part of none of the keys, so the record counts as a
  // duplicate and the add is refused. The refusal leaves a status that is cleared before the file
  // is read again.
  EXPECT_FALSE(recfile::AddRecordWithKeys(PriceCorrections().File, RecordBytes(noted)));
  recfile::ResetEngineStatus();
  EXPECT_EQ(InKeyOrder<TPriceCorrectionRecord>(PriceCorrections().File, 1).size(), 1u);

  // The lengths 60 and 73 stand for records without a change flag of their own, which get it set
  // to 1. At 74 the stored value is kept, here the 0 that Correction was given with change =
  // false.
  for (const auto& [length, want] : std::vector<std::pair<uint16_t, uint8_t>>{{60, 1}, {73, 1}, {74, 0}}) {
    TPriceCorrectionRecord old = Correction("1", "2", "", "", 0, 0, 0, false);
    // Blanked again after normalising, so that the zeros expected in the result can come only from
    // the conversion.
    old.Sklad = "";
    old.SklPol = "";
    uint8_t image[kPriceCorrectionRecordLength] = {};
    uint16_t n = length;
    ASSERT_TRUE(ConvertPriceCorrectionRecord(RecordBytes(old), image, n));
    const auto& got = *reinterpret_cast<const TPriceCorrectionRecord*>(image);
    EXPECT_EQ(got.UpravCenu, want) << length;
    EXPECT_EQ(got.Sklad.str(), "    0");
    EXPECT_EQ(got.SklPol.str(), "0");
  }
}

TEST_F(PriceCorrectionsTest, CustomerPriceAndTheAmountATypedPriceSets) {
  // 200 plus 5 percent is 210, and the amount of 10 is added after the percentage: 220.
  EXPECT_DOUBLE_EQ(CustomerPrice(200, 5, 10), 220);
  // The reverse way: the percentage stays, and the amount takes up the rest, 230 - 210 = 20.
  // Putting that amount back in on the next line returns the typed 230.
  EXPECT_DOUBLE_EQ(CorrectionAmountFor(230, 200, 5), 20);
  EXPECT_DOUBLE_EQ(CustomerPrice(200, 5, CorrectionAmountFor(230, 200, 5)), 230);
  // A negative percentage is a discount: 12.5 percent of 80 is 10, which leaves 70.
  EXPECT_DOUBLE_EQ(CustomerPrice(80, -12.5, 0), 70);

  // The display takes the item's prices from the price list.
  OpenPriceListFile();
  OpenPriceCorrectionFile();
  TPriceListRecord item{};
  item.CisCenik = "7";
  item.NazCenik = "Deska";
  item.JednCena = 200;
  item.OdbytovaPr = 10;
  item.KcPrirazky = 1;
  NormalizePriceListRecord(item);
  AddTo(PriceList().File, item);
  // Item, store and stock item are all filled in on purpose. The item takes precedence, and
  // loading the display also clears the other two in the record itself.
  PriceCorrections().Record = Correction("15", "7", "3", "44", 0, 5, 10);
  LoadPriceCorrectionDisplay();
  const TPriceCorrectionDisplay& d = PriceCorrections().Display;
  EXPECT_EQ(d.itemName, Pad("Deska", 32));
  EXPECT_DOUBLE_EQ(d.basePrice, 200);
  // The selling price comes from the price list's own surcharges: 200 plus 10 percent plus 1 is
  // 221.
  EXPECT_DOUBLE_EQ(d.sellingPrice, 221);
  // The customer price starts from the base price of 200 and not from the selling price of 221, so
  // it is 200 plus 5 percent plus 10 = 220.
  EXPECT_DOUBLE_EQ(d.customerPrice, 220);
  // An item clears the store and the stock item.
  EXPECT_EQ(PriceCorrections().Record.Sklad.str(), "    0");
  EXPECT_EQ(PriceCorrections().Record.SklPol.str(), "0");
  // A stock item the stand-in cannot find: an empty name and no prices.
  PriceCorrections().Record = Correction("15", "0", "3", "44", 0, 5, 10);
  LoadPriceCorrectionDisplay();
  EXPECT_EQ(PriceCorrections().Display.itemName, std::string(32, ' '));
  // Without a stock item the base price is 0, so the 5 percent add nothing and only the amount of
  // 10 remains.
  EXPECT_DOUBLE_EQ(PriceCorrections().Display.customerPrice, 10);
}

TEST_F(PriceCorrectionsTest, ScopeProtectsTheOtherParts) {
  struct TCase {
    const char *item, *store, *stock;
    int32_t group;
    bool change;
    TPriceCorrectionProtection want;
  };
  // The flags are in the order of the checks below: item, store with stock item, price group,
  // amounts, change flag with alias. Filling one scope protects the other two, so a correction
  // keeps a single scope. A price group also protects the change flag and the alias, and a change
  // flag that is off protects the amounts. With nothing filled in, all parts are open.
  const TCase cases[] = {
      {"7", "0", "0", 0, true, {false, true, true, false, false}},
      {"0", "3", "0", 0, true, {true, false, true, false, false}},
      {"0", "3", "44", 0, false, {true, false, true, true, false}},
      {"0", "0", "0", 4, true, {true, true, false, true, true}},
      {"0", "0", "0", 0, true, {false, false, false, false, false}},
  };
  for (const TCase& c : cases) {
    const TPriceCorrectionProtection p =
        PriceCorrectionProtection(Correction("1", c.item, c.store, c.stock, c.group, 0, 0, c.change));
    EXPECT_EQ(p.item, c.want.item) << c.item << c.store << c.stock << c.group;
    EXPECT_EQ(p.storeAndStockItem, c.want.storeAndStockItem) << c.item << c.store << c.group;
    EXPECT_EQ(p.priceGroup, c.want.priceGroup) << c.item << c.store << c.group;
    EXPECT_EQ(p.amounts, c.want.amounts) << c.item << c.store << c.group;
    EXPECT_EQ(p.changeFlagAndAlias, c.want.changeFlagAndAlias) << c.group;
  }
  std::vector<std::string> warnings;
  // The lambda refers to the local warnings, which hides the fixture's list of the same name, so
  // the hook is reset before the checks.
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  // Customer 0 is refused with a warning, while the accepted record on the next line adds none,
  // which leaves exactly one.
  EXPECT_FALSE(PriceCorrectionSaveAllowed(Correction("0", "7", "", "", 0, 0, 0)));
  EXPECT_TRUE(PriceCorrectionSaveAllowed(Correction("5", "7", "", "", 0, 0, 0)));
  WarningHook.Reset();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Číslo odběratele musí být různé do nuly."_kam));
}

TEST_F(PriceCorrectionsTest, DocumentLinesFollowTheLookupCascade) {
  // The amounts of 99 in the wider records are there to be noticed: a fallback hands on the
  // percentage only, so none of them may show up in a line.
  OpenPriceCorrectionFile();
  AddTo(PriceCorrections().File, Correction("15", "7", "0", "0", 0, 5, 10));        // the exact item
  AddTo(PriceCorrections().File, Correction("15", "0", "3", "0", 0, 8, 99));        // the whole store 3
  AddTo(PriceCorrections().File, Correction("15", "0", "0", "0", 4, 12, 99));       // price group 4
  AddTo(PriceCorrections().File, Correction("16", "0", "0", "0", 0, 2, 99));        // everything of 16
  AddTo(PriceCorrections().File, Correction("17", "0", "0", "0", 0, 9, 9, false));  // no price change
  // The price group of a line's item is known while the stock-item file is open.
  stock::OpenStockItemFile();
  struct TCase {
    const char *customer, *item, *store, *stock;
    int32_t group;
    bool changed;
    double percent, amount;
  };
  // The exact scope gives percentage and amount. Without it the records of the store, of the price
  // group or of the whole customer can supply a percentage. The last of these serves group 0 only:
  // a line of customer 16 in group 6 stays unchanged although that customer has a record for
  // everything.
  const TCase cases[] = {
      {"15", "7", "0", "0", 0, true, 5, 10},  // exact: % and Kč
      {"15", "8", "3", "0", 0, true, 8, 0},   // fallback to the store: % only, Kč cleared
      {"15", "8", "5", "0", 4, true, 12, 0},  // fallback to the stock item's price group
      {"15", "8", "5", "0", 0, false, 1, 1},  // nothing for group 0 of customer 15
      {"16", "8", "5", "0", 6, false, 1, 1},  // the group is searched, not "everything"
      {"16", "8", "5", "0", 0, true, 2, 0},   // everything of the customer
      {"17", "8", "0", "0", 0, false, 1, 1},  // found without "Upravit cenu"
      {"18", "7", "0", "0", 0, false, 1, 1},  // another customer
  };
  for (const TCase& c : cases) {
    TDocumentLinePrice line;
    line.customer = c.customer;
    line.item = c.item;
    line.store = c.store;
    line.stockItem = c.stock;
    line.stockPriceGroup = c.group;
    // Both values start at 1, so a line left alone still shows 1 and 1, while a fallback shows its
    // percentage and an amount of 0.
    line.surchargePercent = 1;
    line.surchargeAmount = 1;
    EXPECT_EQ(ApplyPriceCorrection(line), c.changed) << c.customer << "/" << c.item << "/" << c.store;
    EXPECT_DOUBLE_EQ(line.surchargePercent, c.percent) << c.customer << "/" << c.item;
    EXPECT_DOUBLE_EQ(line.surchargeAmount, c.amount) << c.customer << "/" << c.item;
  }
  // Without the stock-item file the price group is unknown: group 0.
  stock::CloseStockItemFile();
  // Group 4 would bring 12 percent, as in the third case. Taken as group 0, the line finds
  // nothing, because customer 15 has no record for everything.
  TDocumentLinePrice line{"15", "8", "5", "0", 4, 1, 1};
  EXPECT_FALSE(ApplyPriceCorrection(line));
}

// The stock item of a price line: by store and item, or by the item alone
// (its first store) when the store is blank; nothing while the stock-item
// file is closed.
TEST_F(PriceCorrectionsTest, TheStockItemOfALineIsReadByStoreOrByItemAlone) {
  TStockItemInfo info;
  stock::OpenStockItemFile();
  stock::TStockItem item{};
  item.SKLAD = "3";
  item.SKLPOL = "7";
  item.NAZEVPOL = "Sroub";
  item.JEDNCENA = 12.5;
  item.CENSKUPZAS = 4;
  // Normalised before the add, because the keys are built from the bytes of the record and the
  // later search uses the normalised form.
  stock::NormalizeStockItemRecord(item);
  ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<uint8_t*>(&item)));
  const struct {
    // A given store is binding: item 7 is not found in store 5 although store 3 has it. Only a
    // blank store lets the search go by the item alone, and info.store then tells where it was
    // found.
    const char *store, *item;
    bool found;
  } cases[] = {{"3", "7", true}, {"", "7", true}, {"5", "7", false}, {"3", "8", false}};
  for (const auto& c : cases) {
    // Emptied for each case, so that values of an earlier hit cannot pass as the result of this
    // one.
    info = TStockItemInfo{};
    ASSERT_EQ(ReadStockItem(c.store, c.item, info), c.found) << c.store << "/" << c.item;
    if (!c.found) continue;
    EXPECT_EQ(common::TrimText(info.name), "Sroub");
    EXPECT_EQ(common::TrimText(info.store), "3");
    EXPECT_DOUBLE_EQ(info.basePrice, 12.5);
    EXPECT_EQ(info.priceGroup, 4);
  }
  stock::CloseStockItemFile();
  EXPECT_FALSE(ReadStockItem("3", "7", info));
}

TEST_F(PriceCorrectionsTest, TextsRowsAndTheCustomerFilter) {
  OpenPriceCorrectionFile();
  TPriceCorrectionRecord r = Correction("15", "0", "3", "44", 0, 0, 0);
  r.AliasSklPo = "Krabice A";
  r.Poznamka = "Dodat do skladu B";
  NormalizePriceCorrectionRecord(r);
  AddTo(PriceCorrections().File, r);
  EXPECT_EQ(GetPriceCorrectionText20("15", "3", "44"), Pad("Krabice A", 20));
  EXPECT_EQ(GetPriceCorrectionText35("15", "3", "44"), Pad("Dodat do skladu B", 35));
  // A miss returns blanks of the full width and not an empty text, and so does the closed file
  // below. The length of the result is therefore the same whether or not a correction exists.
  EXPECT_EQ(GetPriceCorrectionText20("15", "3", "45"), std::string(20, ' '));
  ClosePriceCorrectionFile();
  EXPECT_EQ(GetPriceCorrectionText35("15", "3", "44"), std::string(35, ' '));

  struct TFilter {
    const char *filter, *customer;
    bool in;
  };
  // An empty filter takes in both 100000 and 999999, so it means no restriction. A range lets in a
  // number between its ends, such as 15 for 10..20, and turns away 21.
  for (const TFilter& f :
       {TFilter{"", "100000", true}, TFilter{"", "999999", true}, TFilter{"0..999999", "5", true},
        TFilter{"10..20", "21", false}, TFilter{"10..20", "15", true}, TFilter{"100..250", "300", false}})
    EXPECT_EQ(CustomerInFilter(f.filter, f.customer), f.in) << f.filter << " " << f.customer;
  // Czech needs one form for 1, another for 3 and a third for 9. The last form ends in a blank,
  // which keeps the three texts equally wide.
  EXPECT_EQ(MarkedRecordsFrameText(1), std::string(" Vybráno : 1    věta"_kam));
  EXPECT_EQ(MarkedRecordsFrameText(3), std::string(" Vybráno : 3    věty"_kam));
  EXPECT_EQ(MarkedRecordsFrameText(9), std::string(" Vybráno : 9    vět "_kam));
}

TEST_F(PriceCorrectionsTest, CeniksmlDbfIsReadByDbfreadAndComesBack) {
  OpenPriceCorrectionFile();
  // The fractions and the minus sign try out the numeric fields with four decimals, and the note
  // has a letter outside ASCII for the conversion of the code page.
  TPriceCorrectionRecord r = Correction("15", "7", "0", "0", 0, 2.5, -1.25);
  r.AliasSklPo = "Alias";
  r.Poznamka = "Poznámka"_kam;
  NormalizePriceCorrectionRecord(r);
  AddTo(PriceCorrections().File, r);
  // The second record covers the values the first one lacks: a change flag that is off, read back
  // as F, and a nonzero price group.
  AddTo(PriceCorrections().File, Correction("16", "0", "0", "0", 12, 3, 0, false));
  // Must be set before the export, which turns the Kamenicky text of the records into this code
  // page. A wrong one would show up in the word Poznámka that dbfread returns.
  exchange::ExchangeCodePage() = common::cpWindows;
  ExportPriceCorrectionsDbf(PriceCorrections().File);
  const std::string dump = DbfDump(dir / "CENIKSML.DBF");
  // Compared as one joined text, so the order of the fields is checked together with their names,
  // types, widths and decimals.
  EXPECT_THAT(dump, HasSubstr("F CISODBER N 6 0\nF CISPOL N 6 0\nF CKOREKCE N 11 4\nF SKLAD N 5 0\n"
                              "F SKLPOL C 15 0\nF PRIRAZKA N 11 4\nF ALIASSKLPO C 20 0\nF UPRAVCENU L 1 0\n"
                              "F POZNAMKA C 35 0\nF CENSKZAS N 3 0\n"));
  for (const char* line :
       {"R 0 CISODBER 15\n", "R 0 CISPOL 7\n", "R 0 CKOREKCE -1.25\n", "R 0 SKLAD 0\n", "R 0 SKLPOL 0\n",
        "R 0 PRIRAZKA 2.5\n", "R 0 ALIASSKLPO Alias\n", "R 0 UPRAVCENU T\n", "R 0 POZNAMKA Poznámka\n",
        "R 0 CENSKZAS 0\n", "R 1 CISODBER 16\n", "R 1 UPRAVCENU F\n", "R 1 CENSKZAS 12\n"})
    EXPECT_THAT(dump, HasSubstr(line));
  // Runs the import as well, together with the functions that open and close the file, and expects
  // the same records to come back.
  codelists::test::ExpectRoundTrip<TPriceCorrectionRecord>(PriceCorrections().File, ExportPriceCorrectionsDbf,
                                                           ImportPriceCorrectionsDbf, OpenPriceCorrectionFile,
                                                           ClosePriceCorrectionFile, dir / "CENIKSML");
}

// Commands 419 and 420 reach their lists from the dispatcher, with the stock
// sets of the stand-in.
TEST_F(PriceCorrectionsTest, Commands419And420ShowTheirLists) {
  // This registers both commands. The packaging list still needs a record of its own, which is
  // stored below and its files closed before the command opens them.
  RegisterWithOneCorrection();
  OpenPackagingFiles();
  TPackagingRecord box{};
  box.CisCenik = "7";
  box.Mnozstvi = 6;
  box.NazObalu = "Krabice";
  NormalizePackagingRecord(box);
  AddTo(Packaging().File, box);
  ClosePackagingFiles();
  std::vector<std::string> screens;
  const auto capture = [&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  };
  // The hook holds for one browse.
  ui::BrowseCommandHook.Set(capture);
  L(platform::kKeyEsc);
  // The dispatcher returns only when the list is left, so the Esc has to be given before this
  // call.
  EXPECT_FALSE(shell::CommandDispatcher(419));
  ui::BrowseCommandHook.Set(capture);
  L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(420));
  ui::BrowseCommandHook.Reset();
  // Taken down before the ASSERT, which would end the test early and leave the registrations for
  // the next one.
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_THAT(screens[0], HasSubstr(" Cenové korekce "));
  EXPECT_THAT(screens[0], HasSubstr("     7     0"));
  EXPECT_THAT(screens[0], HasSubstr(" Číslo odběratele :      15"));
  EXPECT_THAT(screens[1], HasSubstr(" Typ obalu "));
  EXPECT_THAT(screens[1], HasSubstr("      7 "));
  EXPECT_THAT(screens[1], HasSubstr("6.00 Krabice"));
  // Each command has to close the files it opened, or the next one would start with them open.
  EXPECT_FALSE(IsPriceCorrectionFileOpen());
  EXPECT_FALSE(IsPackagingFileOpen());
}

// The order menu sets the price-group order one row below the other four.
TEST_F(PriceCorrectionsTest, TheOrderMenuSetsThePriceGroupOrderOneRowLower) {
  RegisterWithOneCorrection();
  std::vector<std::string> menus;
  // Records the screen each time a menu asks for a key, so the first entry shows the menu as
  // drawn, before any key has acted on it.
  ui::SetMenuKeyReader([this, &menus] {
    menus.push_back(Screen());
    return platform::ReadKeyWord();
  });
  // F7 opens the order menu, the first Esc leaves the menu and the second one leaves the list.
  L(platform::KeyF(7)).L(platform::kKeyEsc).L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(419));
  ui::SetMenuKeyReader({});
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  ASSERT_FALSE(menus.empty());
  std::vector<std::string> rows;
  std::string row;
  // Cuts the screen into rows at the line ends; characters after the last line end would not form
  // a row.
  for (char c : menus.front()) {
    if (c != '\n') {
      row += c;
      continue;
    }
    rows.push_back(row);
    row.clear();
  }
  // A text that is not on the screen gives -1. The row of the customer order is asserted first,
  // because the other two rows are measured from it.
  auto rowOf = [&rows](std::string_view text) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(text) != std::string::npos) return int(i);
    return -1;
  };
  const int customer = rowOf("4. Číslo odběratele");
  ASSERT_GE(customer, 0) << menus.front();
  EXPECT_EQ(rowOf("3. Číslo skladu"), customer - 1);
  // Order 3 stands right above order 4, but order 5 stands two rows below it, which leaves one row
  // between them.
  EXPECT_EQ(rowOf("5. Cenová skupina {CS > 0}"), customer + 2) << menus.front();
}

// F2 saves a correction only with its customer: without one the form stays
// open with the warning and the stored record keeps its customer.
TEST_F(PriceCorrectionsTest, F2RefusesACorrectionWithoutItsCustomer) {
  RegisterWithOneCorrection();
  answer = true;  // leaving the refused edit drops it
  L(platform::KeyF(4)).L(platform::kKeyEnter);
  // Overwrites the customer 15 of the stored correction with 0, the value that saving refuses.
  Keys().Type("0");
  // The refused F2 leaves the form open, so it takes one Esc more to get out than in the tests
  // below where F2 saves.
  L(platform::KeyF(2)).L(platform::kKeyEsc).L(platform::kKeyEsc).L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(419));
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  // This is the fixture's own list of warnings, since the test declares none itself.
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Číslo odběratele musí být různé do nuly.")));
  OpenPriceCorrectionFile();
  std::string key;
  int32_t number = 0;
  // Without a position in key 1 the next read starts at the first record, which is the only one in
  // this file.
  ASSERT_TRUE(recfile::ClearKeyPosition(PriceCorrections().File, 1));
  TPriceCorrectionRecord stored{};
  ASSERT_TRUE(recfile::ReadNextByKey(PriceCorrections().File, reinterpret_cast<uint8_t*>(&stored), 1, number, key));
  EXPECT_EQ(common::TrimText(stored.CisOdber.view()), "15");
  ClosePriceCorrectionFile();
}

// The stock-item field is checked by the stock's check in the correction's
// store; the store of the item the check found becomes the correction's.
TEST_F(PriceCorrectionsTest, TheStockItemIsCheckedInTheCorrectionsStore) {
  RegisterWithOneCorrection();
  OpenPriceCorrectionFile();
  // Gives the store and the stock item nonzero values, unlike the correction of customer 15, so a
  // change of either can be seen.
  AddTo(PriceCorrections().File, Correction("16", "0", "2", "ABC", 0, 5, 10));
  ClosePriceCorrectionFile();
  TPartnerStockItemChecks& checks = PartnerStockItemChecks();
  std::vector<std::string> looked;
  std::string workStore;
  // The form reports the store first and the item afterwards. Keeping the store here lets the next
  // hook note both, and so shows which store was in force when the item was checked.
  checks.WorkStore.Set([&](std::string_view store) { workStore = common::TrimText(store); });
  checks.ItemNumber.Set([&](ui::TEntryField& f, uint8_t&, std::string&) {
    looked.push_back(workStore + "/" + common::TrimText(f.text));
    return true;
  });
  // Answers with store 3 where the record has 2, so the store found later tells whether the form
  // took over the answer.
  checks.CheckedItemStore.Set([](std::string& store) {
    store = "    3";
    return true;
  });
  // The stock-item order: the correction of customer 16 comes first.
  L(platform::KeyF(7)).L(platform::kKeyDown).L(platform::kKeyEnter);
  L(platform::KeyF(4)).L(platform::kKeyEnter);
  Keys().Type("XYZ");
  L(platform::kKeyEnter).L(platform::KeyF(2)).L(platform::kKeyEsc).L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(419));
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  // The hooks refer to locals of this test, so the shared object is replaced by a fresh one before
  // they go out of scope.
  checks = TPartnerStockItemChecks{};
  // A single entry with store 2: the check ran once, and it ran before the store was changed to 3.
  EXPECT_EQ(looked, std::vector<std::string>{"2/XYZ"});
  OpenPriceCorrectionFile();
  std::string key;
  int32_t number = 0;
  std::vector<std::string> stored;
  ASSERT_TRUE(recfile::ClearKeyPosition(PriceCorrections().File, 4));
  TPriceCorrectionRecord r{};
  while (recfile::ReadNextByKey(PriceCorrections().File, reinterpret_cast<uint8_t*>(&r), 4, number, key))
    stored.push_back(common::TrimText(r.CisOdber.view()) + ":" + common::TrimText(r.Sklad.view()) + "/" +
                     common::TrimText(r.SklPol.view()));
  ClosePriceCorrectionFile();
  // Key 4 begins with the customer, so 15 comes before 16. Its correction is listed as well to
  // show that the edit touched only the record of customer 16.
  EXPECT_EQ(stored, (std::vector<std::string>{"15:0/0", "16:3/XYZ"}));
}

// The packaging form checks its stock item the same way; the item found
// moves the package to its store.
TEST_F(PriceCorrectionsTest, ThePackagingStockItemIsCheckedInItsStore) {
  RegisterWithOneCorrection();
  OpenPackagingFiles();
  TPackagingRecord box{};
  // The price-list number is 0, so the package is tied to its stock item ABC in store 2, the field
  // under test.
  box.CisCenik = "0";
  box.Sklad = "2";
  box.SklPol = "ABC";
  box.Mnozstvi = 6;
  box.NazObalu = "Krabice";
  NormalizePackagingRecord(box);
  AddTo(Packaging().File, box);
  ClosePackagingFiles();
  TPartnerStockItemChecks& checks = PartnerStockItemChecks();
  std::vector<std::string> looked;
  std::string workStore;
  checks.WorkStore.Set([&](std::string_view store) { workStore = common::TrimText(store); });
  checks.ItemNumber.Set([&](ui::TEntryField& f, uint8_t&, std::string&) {
    looked.push_back(workStore + "/" + common::TrimText(f.text));
    return true;
  });
  checks.CheckedItemStore.Set([](std::string& store) {
    store = "    3";
    return true;
  });
  // The second Enter steps one field further than in the correction form, so that XYZ is typed
  // into the stock item.
  L(platform::KeyF(4)).L(platform::kKeyEnter).L(platform::kKeyEnter);
  Keys().Type("XYZ");
  L(platform::kKeyEnter).L(platform::KeyF(2)).L(platform::kKeyEsc).L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(420));
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  checks = TPartnerStockItemChecks{};
  // The check saw the typed item together with the store the package had before the answer.
  EXPECT_EQ(looked, std::vector<std::string>{"2/XYZ"});
  OpenPackagingFiles();
  std::string key;
  int32_t number = 0;
  ASSERT_TRUE(recfile::ClearKeyPosition(Packaging().File, 1));
  TPackagingRecord r{};
  ASSERT_TRUE(recfile::ReadNextByKey(Packaging().File, reinterpret_cast<uint8_t*>(&r), 1, number, key));
  // Both parts are joined for one comparison: the store comes from the check's answer and the item
  // from the keyboard.
  EXPECT_EQ(common::TrimText(r.Sklad.view()) + "/" + common::TrimText(r.SklPol.view()), "3/XYZ");
  ClosePackagingFiles();
}

// The select-by-filter command asks " Filtr pro výběr " for a set of
// customers and marks the corrections of those customers only.
TEST_F(PriceCorrectionsTest, SelectByFilterMarksTheCorrectionsOfTheCustomerSet) {
  RegisterWithOneCorrection();
  OpenPriceCorrectionFile();
  // Of the three customers only 200 lies within 100..250; 300 is above the range and the 15 stored
  // before is below it.
  AddTo(PriceCorrections().File, Correction("200", "7", "0", "0", 0, 1, 0));
  AddTo(PriceCorrections().File, Correction("300", "8", "0", "0", 0, 1, 0));
  ClosePriceCorrectionFile();
  std::vector<std::string> marked;
  std::string dialog;
  ui::SetEntryKeyReader([&] {
    // Keeps only the first screen that shows the dialog, so the proposed set is seen before typing
    // changes it.
    if (dialog.empty() && Screen().find(" Filtr pro výběr ") != std::string::npos) dialog = Screen();
    return platform::ReadKeyWord();
  });
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile* file) {
    // Begins again at each call, so that the result holds the marks of the latest walk only and no
    // customer appears twice.
    marked.clear();
    TPriceCorrectionRecord r{};
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(file, 1);
    while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&r), 1, n, key))
      if (recfile::IsRecordMarked(recfile::SelectionState.Selection, n))
        marked.push_back(common::TrimText(r.CisOdber.view()));
    // The walk ends with a read that finds no further record. The status it leaves is cleared
    // before the list carries on.
    recfile::ResetEngineStatus();
    return true;
  });
  // The dialog starts on its OK button; the typed set goes in front of the
  // proposed one, which is deleted.
  L(platform::kKeyGreyPlus).L(platform::kKeyUp);
  Keys().Type("100..250");
  // The proposed 0..999999 has nine characters, and they follow the typed text. One Del too few
  // would leave a remainder attached to 100..250.
  for (int i = 0; i < 9; ++i) L(platform::kKeyDel);
  L(platform::KeyF(2)).L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(419));
  ui::BrowseCommandHook.Reset();
  ui::SetEntryKeyReader(nullptr);
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  EXPECT_THAT(dialog, HasSubstr("Odběratel : 0..999999 "));
  EXPECT_EQ(marked, (std::vector<std::string>{"200"})) << Screen();
}

}  // namespace
}  // namespace orb::partners::test
