// The line rules of the document editor as one table of cases: the
// quantity of a secondary unit, the minimum stock, the margin, the line
// commands F8 and Ctrl+F3 and the sort; and the rules of the entry screen
// over a stock item (the duplicate, the refused margin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/price_groups.h"
#include "records/shell/folders.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "trade/core/document_store.h"
#include "trade/core/line_rules.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"
#include "trade/screens/document_entry_screen.h"
#include "trade_fixture.h"

namespace orb::trade {
namespace {

using invoices::TDocumentLine;

TDocumentLine Line(const char* text, double quantity, double price) {
  TDocumentLine l{};
  l.TEXRADKU = text;
  l.FAKTMNOZ = quantity;
  l.UPRJCENA = price;
  l.KCS = quantity * price;
  return l;
}

// Item A1 of store 1 with its stock and minimum.
TStockItem Card(double stock, double minimum) {
  TStockItem item{};
  item.SKLAD = "    1";
  item.SKLPOL = "1";
  item.NAZEVPOL = "A1";
  item.AKTUMNOZS = stock;
  item.MINIMUM = minimum;
  return item;
}

class TLineRulesTest : public test::TTradeTest {};

TEST_F(TLineRulesTest, SecondaryUnitsMinimumStockAndMargins) {
  struct TSecondary {
    uint8_t direction;
    double coefficient, secondary, quantity;
  } secondary[] = {{1, 4, 10, 2.5}, {0, 4, 10, 40}, {1, 0, 10, 0}, {1, 3, 10, 3.3333}};
  for (const TSecondary& c : secondary) {
    TDocumentLine l{};
    l.VMJNASOHMJ = c.direction;
    l.VMJKOEF = c.coefficient;
    l.VMJMNOZS = c.secondary;
    EXPECT_NEAR(QuantityFromSecondaryUnit(l), c.quantity, 0.00001) << int(c.direction) << " " << c.coefficient;
  }
  // Stock 100, minimum 10: a quantity that leaves less than the minimum warns.
  TStockItem item = Card(100, 10);
  const std::string warning = PlainMessageText(MinimumStockWarning(item, 95));
  EXPECT_NE(warning.find("Zůstatek na položce bude menší než minimální zásoba."), std::string::npos) << warning;
  EXPECT_NE(warning.find("Požadavek : 95"), std::string::npos) << warning;
  EXPECT_EQ(MinimumStockWarning(item, 90), "");
  item.MINIMUM = 0.0;
  EXPECT_EQ(MinimumStockWarning(item, 150), "");
  // Purchase 100.00, minimum margin 10 % (of the price): 105.00 is refused,
  // 112.00 passes.
  TDocumentLine l = Line("A1", 1, 105.00);
  l.NAKUPCEN = 100.0;
  const TMarginCheck below = MinimumMarginCheck(l, 10);
  EXPECT_NE(PlainMessageText(below.Warning).find("Cena včetně minimální marže : [110,00]"), std::string::npos)
      << PlainMessageText(below.Warning);
  EXPECT_NE(PlainMessageText(below.Question).find("Chcete skutečně prodat pod cenou?"), std::string::npos);
  l.UPRJCENA = 112.0;
  EXPECT_EQ(MinimumMarginCheck(l, 10).Warning, "");
  EXPECT_NE(PlainMessageText(MaximumMarginCheck(l, 5).Warning).find("Cena včetně maximální marže : [105,00]"),
            std::string::npos);
  l.NAKUPCEN = 0.0;  // no purchase price: no check
  l.UPRJCENA = 1.0;
  EXPECT_EQ(MinimumMarginCheck(l, 10).Warning, "");
}

TEST_F(TLineRulesTest, ClearInsertAndSortKeepTheOtherLinesInPlace) {
  AllocateTradeDocumentLines();
  TDocumentLine* lines = TradeDocumentLineBuffer().Lines.get();
  const char* texts[] = {"Jedna", "Dva", "Tri", "Ctyri", "Pet"};
  for (int i = 0; i < 5; ++i) lines[i] = Line(texts[i], 1, 10);
  // F8 on line 3 of 5: lines 4 and 5 stay where they are.
  ClearTradeDocumentLine(lines, 3);
  EXPECT_TRUE(LineIsEmpty(lines[2]));
  EXPECT_EQ(common::TrimText(lines[3].TEXRADKU.view()), "Ctyri");
  EXPECT_EQ(common::TrimText(lines[4].TEXRADKU.view()), "Pet");
  // Ctrl+F3 on line 2: an empty line 2, the complete lines move down.
  lines[2] = Line("Tri", 1, 10);
  ASSERT_TRUE(InsertTradeDocumentLine(lines, 2));
  EXPECT_TRUE(LineIsEmpty(lines[1]));
  EXPECT_EQ(common::TrimText(lines[2].TEXRADKU.view()), "Dva");
  EXPECT_EQ(common::TrimText(lines[5].TEXRADKU.view()), "Pet");
  // With 99 complete lines nothing is inserted.
  for (int i = 0; i < invoices::kMaxDocumentLines; ++i) lines[i] = Line("Radek", 1, 10 + i);
  EXPECT_FALSE(InsertTradeDocumentLine(lines, 5));
  EXPECT_NEAR(double(lines[4].UPRJCENA), 14, 0.001);
  EXPECT_NEAR(double(lines[98].UPRJCENA), 108, 0.001);
  // The sort: lines with a price-list item first (by item, then text),
  // lines without one after them, empty lines last.
  for (int i = 0; i < invoices::kMaxDocumentLines; ++i) lines[i] = TDocumentLine{};
  lines[0] = Line("Zeta", 1, 1);
  lines[1] = Line("Beta", 1, 1);
  lines[1].CISLOPOL = "     2";
  lines[2] = Line("Alfa", 1, 1);
  lines[3] = Line("Gama", 1, 1);
  lines[3].CISLOPOL = "     1";
  SortTradeDocumentLines(lines);
  std::vector<std::string> sorted;
  for (int i = 0; i < 5; ++i) sorted.push_back(common::TrimText(lines[i].TEXRADKU.view()));
  EXPECT_EQ(sorted, (std::vector<std::string>{"Gama", "Beta", "Alfa", "Zeta", ""}));
  FreeTradeDocumentLines();
}

// What a stock line takes besides the card: the price-group correction as
// its surcharge, the proposed quantity of a new issued order; and the
// reserved quantity held to what the item can give (the sales posting
// group's dimensions over its file: tests/stock/core/posting_rules_test.cc).
TEST_F(TLineRulesTest, PriceGroupOrderProposalAndReservationLimit) {
  TDocumentLine l{};
  EXPECT_EQ(ApplySalesPostingGroup(l, "     9"), "");  // the list is not open: the rule is off

  // Stock groups 1..2 by customer groups 1..2; group 2 of customers 2 gets -5 %.
  auto groups = std::make_unique<codelists::TPriceGroupTable>();
  groups->StockCount = 2;
  groups->CustomerCount = 2;
  groups->Matrix = {0, 0, 0, -5};
  l.JEDNCENA = 200.0;
  ASSERT_TRUE(ApplyPriceGroupDiscount(l, groups, 2, 2));
  EXPECT_DOUBLE_EQ(double(l.OPRIRAZKA), -5);
  EXPECT_DOUBLE_EQ(double(l.KCPRIRAZKY), 0);
  EXPECT_NEAR(double(l.UPRJCENA), 190.0, 1e-9);
  EXPECT_FALSE(ApplyPriceGroupDiscount(l, groups, 3, 1));

  // A new issued order proposes what the card lacks to its minimum.
  TStockItem item = Card(4, 10);
  TTradeDocumentHeader h{};
  TDocumentLine order{};
  FillLineFromStockItem(order, item, h, 19, true, 1, false);
  EXPECT_NEAR(double(order.FAKTMNOZ), 6, 1e-9);
  FillLineFromStockItem(order, item, h, 0, true, 1, false);
  EXPECT_NEAR(double(order.FAKTMNOZ), 1, 1e-9);

  // Free 6, line quantity 8: a reservation of 7 becomes 6, one of 5 stays.
  TDocumentLine reserved{};
  reserved.FAKTMNOZ = 8.0;
  reserved.REZERVACE = 7.0;
  const std::string warning = PlainMessageText(ReservationLimitWarning(reserved, item, 6));
  EXPECT_NE(warning.find("Rezervované množství bylo upraveno."), std::string::npos) << warning;
  EXPECT_NE(warning.find("Volné množství : 6"), std::string::npos) << warning;
  EXPECT_DOUBLE_EQ(double(reserved.REZERVACE), 6);
  reserved.REZERVACE = 5.0;
  EXPECT_EQ(ReservationLimitWarning(reserved, item, 6), "");
  EXPECT_DOUBLE_EQ(double(reserved.REZERVACE), 5);
}

// The rules of the entry screen over a line with a stock item: the item is
// read through the stock services of the test.
class TLineScreenRulesTest : public test::TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary)
        << "Faktura\r\n[FORMULAR_H]\r\n@CISFA\r\n[FORMULAR_R]\r\n@TEXTFA                             @MNOZS  @CENA\r\n";
    StockItemNumberSettings().StockKept = true;
    // Item 1 of store 1, coded in store as 280000 (weight codes).
    OpenStockFiles();
    TStockItem item{};
    item.SKLAD = "    1";
    item.SKLPOL = "1";
    item.NAZEVPOL = "A1";
    item.AKTUMNOZS = 100.0;
    item.AKTUCENA = 10.0;
    item.UPRJEDCENA = 12.5;
    item.JEDNCENA = 12.5;
    item.SAZBADPH = 19.0;
    item.EAN13 = "2800001000004";
    AddStockItem(item);
    OpenPair();
    TradeEntryState().ModuleCode = 0;
    TradeEntryState().NewDocument = true;
    ASSERT_TRUE(PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0)));
  }
  void TearDown() override {
    FreeTradeDocumentScreen();
    TradeStoreImages() = {};
    TTradeTest::TearDown();
  }
  // The invoice's entry screen built again from these header and line rows.
  bool UseScreen(const std::string& header, const std::string& line) {
    FreeTradeDocumentScreen();
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary) << "Faktura\r\n[FORMULAR_H]\r\n"
                                                                                     << header << "\r\n[FORMULAR_R]\r\n"
                                                                                     << line << "\r\n";
    return PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0));
  }
  TDocumentLine& At(int line) {
    TradeEntryState().CurrentLine = uint8_t(line);
    return TradeDocumentLineBuffer().Lines[size_t(line - 1)];
  }
};

TEST_F(TLineScreenRulesTest, AnItemPickedFromAnotherStoreGivesTheLineItsStore) {
  // Item 1 lies in store 2 only; the field's check found it there.
  TStockItem moved{};
  moved.SKLAD = "    1";
  moved.SKLPOL = NormalizeStockItemNumber("1");
  int32_t number = 0;
  recfile::TRecordFile* items = stock::StockItems().File;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(items, reinterpret_cast<uint8_t*>(&moved), number));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(items, reinterpret_cast<uint8_t*>(&moved), number));
  moved.SKLAD = "    2";
  AddStockItem(moved);
  const THookScope<bool(TStockItem&)> checked(TradeStockFieldChecks().CheckedItem, [](TStockItem& item) {
    item = TStockItem{};
    item.SKLAD = "    2";
    item.SKLPOL = NormalizeStockItemNumber("1");
    return true;
  });
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  TDocumentLine& line = At(1);
  line.SKLAD = "    1";
  line.SKLPOLOZ = "1";
  TradeLineTagAction(s, 92, true);
  EXPECT_EQ(line.MATERIAL, 1);
  EXPECT_EQ(line.SKLAD.str(), "    2");
  EXPECT_EQ(common::TrimText(line.TEXRADKU.view()), "A1");
  // An item the check did not find stays no stock item.
  TDocumentLine& other = At(2);
  other.SKLAD = "    1";
  other.SKLPOLOZ = "7";
  TradeLineTagAction(s, 92, true);
  EXPECT_EQ(other.MATERIAL, 0);
}

TEST_F(TLineScreenRulesTest, AStockItemTwiceInOneStoreAndASalePriceUnderTheMinimumMargin) {
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  TDocumentLine& first = At(1);
  first.SKLAD = "    1";
  first.SKLPOLOZ = "1";
  TradeLineTagAction(s, 92, true);
  EXPECT_EQ(first.MATERIAL, 1);
  EXPECT_EQ(common::TrimText(first.TEXRADKU.view()), "A1");
  EXPECT_NEAR(double(first.UPRJCENA), 12.5, 0.001);
  EXPECT_NEAR(double(first.PROCDANE), 19, 0.001);
  EXPECT_TRUE(warnings.empty());
  // The same item of the same store on line 2 is refused.
  TDocumentLine& second = At(2);
  second.SKLAD = "    1";
  second.SKLPOLOZ = "1";
  TradeLineTagAction(s, 92, true);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Duplicitní položka"), std::string::npos);
  EXPECT_TRUE(common::IsBlankOrZero(second.SKLPOLOZ.view()));
  EXPECT_EQ(second.MATERIAL, 0);
  // Purchase 100.00, minimum margin 10 %, price 105.00: "Ne" sets the price 0.
  shell::InstallationRecord().InsTestMinMarze = 1;
  shell::InstallationRecord().InsMinMarze = 10.0;
  TDocumentLine& line = At(1);
  line.NAKUPCEN = 100.0;
  line.FAKTMNOZ = 1.0;
  line.UPRJCENA = 105.0;
  answer = false;
  TradeLineTagAction(s, 110, true);
  EXPECT_NE(warnings.back().find("Cena včetně minimální marže : [110,00]"), std::string::npos);
  EXPECT_EQ(double(line.UPRJCENA), 0.0);
  EXPECT_EQ(double(line.JEDNCENA), 0.0);
}

// A bar code read with Enter fills the line from its item, jumps to the
// quantity and takes the weight an in-store code carries.
TEST_F(TLineScreenRulesTest, ABarcodeFillsTheLineAndJumpsToTheQuantity) {
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  const std::string weighed = "2800001001505";  // class 3: 0.150 of the item coded 280000
  TDocumentLine& l = At(1);
  l.EAN13 = weighed;
  ui::LastEntryCommand() = 25;
  TradeLineTagAction(s, 87, true);
  EXPECT_EQ(l.MATERIAL, 1);
  EXPECT_EQ(common::TrimText(l.TEXRADKU.view()), "A1");
  EXPECT_NEAR(double(l.FAKTMNOZ), 0.15, 1e-9);
  EXPECT_EQ(ui::LastEntryCommand(), 0);
  ASSERT_NE(s.current, nullptr);
  EXPECT_EQ(s.current->tag, 106);
  // An unknown code leaves no stock line; a blank one clears the item.
  TDocumentLine& other = At(2);
  other.EAN13 = "8590000000001";
  ui::LastEntryCommand() = 25;
  TradeLineTagAction(s, 87, true);
  EXPECT_EQ(other.MATERIAL, 0);
  EXPECT_EQ(ui::LastEntryCommand(), 25);
  other.EAN13 = "";
  other.SKLPOLOZ = "7";
  TradeLineTagAction(s, 87, true);
  EXPECT_TRUE(common::IsBlankOrZero(other.SKLPOLOZ.view()));
}

// The product of a costing names the document and gives its store; a
// product already used in a line is refused.
TEST_F(TLineScreenRulesTest, TheHeaderProductNamesTheDocumentAndMustNotStandInALine) {
  ASSERT_TRUE(UseScreen("@CISFA @HSKLP", "@TEXTFA                             @MNOZS"));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  const int product = ui::FindFieldByTag(s, 13);
  ASSERT_GE(product, 0);
  TTradeDocumentHeader& h = TradeStoreImages().Current;
  h.SKLADPREVO = "    1";
  h.SKLPOLKALK = "1";
  s.current = ui::FieldByNumber(s, product);
  s.current->flags |= ui::effChanged;
  ui::LastEntryCommand() = 25;
  TradeDocumentPostEdit(s);
  EXPECT_EQ(common::TrimText(h.TEXTFAKT.view()), "A1");
  EXPECT_EQ(ui::LastEntryCommand(), 25);
  // The same item in line 1 refuses the header's product.
  At(1).SKLAD = "    1";
  At(1).SKLPOLOZ = NormalizeStockItemNumber("1");
  s.current = ui::FieldByNumber(s, product);
  s.current->flags |= ui::effChanged;
  ui::LastEntryCommand() = 25;
  TradeDocumentPostEdit(s);
  EXPECT_EQ(ui::LastEntryCommand(), 0);
  EXPECT_TRUE(common::IsBlankOrZero(h.SKLPOLKALK.view()));
  EXPECT_NE(warnings.back().find("Skladová položka z hlavičky dokladu nesmí být použita v jeho řádcích."),
            std::string::npos);
}

TEST(TCustomerDisplayTest, TheCustomerOnAHeaderFieldTheLineOnALineField) {
  TTradeDocumentHeader h{};
  h.NAZODBE1 = "Odberatel Alfa s.r.o. Praha";
  TDocumentLine l{};
  l.TEXRADKU = "Hrebiky pozinkovane 50 mm";
  l.HODN_S_DPH = 1234.5;
  EXPECT_EQ(CustomerDisplayLine(true, 1, h, l), "Odberatel Alfa s.r.o" + std::string(20, ' '));
  EXPECT_EQ(CustomerDisplayLine(false, 3, h, l), "3.Hrebiky pozinkova" + std::string(1, ' ') + "         1,234.50 Kc");
}

// The supply-code field shows only on a line with a quantity and no VAT.
TEST_F(TLineScreenRulesTest, TheSupplyCodeFieldHidesOnALineWithVatOrWithoutQuantity) {
  ASSERT_TRUE(UseScreen("@CISFA", "@TEXTFA                             @MNOZS  @PRIZPLNE"));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  At(1) = TDocumentLine{};
  At(1).FAKTMNOZ = 2.0;  // no VAT: shown
  At(2) = TDocumentLine{};
  At(2).FAKTMNOZ = 2.0;
  At(2).PROCDANE = 21.0;  // VAT: hidden
  ui::TDialogColors& colors = ui::ColorSets().DocFormColors;
  const uint8_t kept = colors[0];
  colors[0] = 0x1E;  // yellow on blue
  s.fieldColor = 0x70;
  HideSupplyCodeFields(s);
  colors[0] = kept;
  std::vector<ui::TEntryField*> fields;
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    if (f->tag == 98) fields.push_back(f);
  ASSERT_GE(fields.size(), 3u);
  const auto invisible = [](const ui::TEntryField* f) { return (f->fieldColor >> 4) == (f->fieldColor & 0x0F); };
  EXPECT_EQ(fields[0]->fieldColor, s.fieldColor);
  EXPECT_EQ(fields[1]->fieldColor, 0x11);
  EXPECT_TRUE(invisible(fields[2]));  // an empty line has no quantity
  EXPECT_NE(fields[0]->fieldColor, fields[1]->fieldColor);
  EXPECT_EQ(fields[1]->promptColor, fields[1]->fieldColor);
}

}  // namespace
}  // namespace orb::trade
