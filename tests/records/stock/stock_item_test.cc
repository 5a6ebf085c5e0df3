// The stock card as it is stored: its layout, the 30 keys and the entries a
// record has in them, the stored form, the conversion of records of an
// older length, the item-number rules of the mask settings, and the
// item-length check every opening of the file runs.
#include "records/stock/stock_item.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"

namespace orb::stock::test {
namespace {

// Tests the stock card both as a record in memory and through a real record file in a temporary
// folder. In memory, records are normalised, turned into key entries and converted from older
// forms; in the file, they are added, refused and read back after a reopening. Normalising, key
// building and opening all depend on the mask in the shared installation record, so the fixture
// resets the global state and applies a 15-character mask before each test. Messages are collected
// through hooks, which lets the tests check what an opening reported.
const uint8_t* Bytes(const TStockItem& r) { return reinterpret_cast<const uint8_t*>(&r); }
// An empty result means that the record has no entry in key n.
std::string Key(const TStockItem& r, int n) {
  std::string k;
  BuildStockItemKey(k, Bytes(r), n);
  return k;
}

// Normalising pads the texts to their stored widths, so store "1" becomes "    1" and item "123"
// becomes "000000000000123" under the fixture's mask. Keys are built from these padded forms.
TStockItem Item(std::string_view store, std::string_view number, std::string_view name) {
  TStockItem r{};
  r.SKLAD = store;
  r.SKLPOL = number;
  r.NAZEVPOL = name;
  NormalizeStockItemRecord(r);
  return r;
}

// Each test gets its own folder and an engine set up anew, as the stock file, the start options
// and the installation record are shared by the whole process.
class StockItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A halt becomes an exception that the test framework can report, instead of ending the test
    // process.
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    // mkdtemp writes the real name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/orb_stock_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    shell::SetProgramDirectoryOverride(dir);
    shell::Naming().UcetniObdobi = "03-24";
    // The hooks go in after ResetProgramHooks, which would remove them again.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    // The mask must follow ResetInstallationState, or the reset would undo it.
    Mask("999999999999999");
    ResetStockItemFile();
  }
  void TearDown() override {
    // The file is closed while its folder still exists and the engine state is still the one it
    // was opened with.
    CloseStockItemFile();
    ResetStockItemFile();
    shell::SetProgramDirectoryOverride("");
    shell::ResetInstallationState();
    shell::ResetStartOptions();
    ResetProgramHooks();
    // With an error code remove_all does not throw, so a failed clean-up cannot break the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Setting the fields is not enough: ApplyStockItemNumberMask works out the lengths and fill
  // rules that normalising uses.
  static void Mask(std::string_view mask, bool right = false, char fill = '0') {
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = mask;
    r.DoplnitZPrava = right;
    r.StockItemFillChar = fill;
    ApplyStockItemNumberMask(r);
  }
  // The engine takes a writable buffer, so it gets a copy and the caller's record stays as it was.
  // A failed ASSERT leaves just this helper, and the calling test runs on.
  void Add(const TStockItem& r) {
    TStockItem copy = r;
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&copy)));
  }

  std::string dir;
  std::vector<std::string> warnings, reports;
};

TEST_F(StockItemTest, TheKeyDescriptorsOfTheThirtyKeys) {
  recfile::TKeyDescriptors d{};
  // A leftover beyond the last key, to show that the call clears descriptors it does not use.
  d[35] = {7, 1, 1, 0};
  StockItemKeyDescriptors(d);
  // length, duplicates, complete for keys 1 .. 30
  const int expected[31][3] = {{},         {20, 0, 1}, {20, 0, 1}, {25, 1, 1}, {20, 0, 0}, {20, 0, 0}, {25, 1, 0},
                               {18, 0, 0}, {25, 1, 0}, {28, 1, 0}, {34, 1, 0}, {35, 1, 0}, {9, 0, 0},  {30, 0, 0},
                               {4, 0, 0},  {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0},
                               {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0}, {33, 1, 0},
                               {33, 1, 0}, {33, 1, 0}, {30, 1, 0}};
  // The empty first row of the table stands for index 0, so the row number equals the key number.
  for (int k = 1; k <= 30; ++k) {
    EXPECT_EQ(d[k].length, expected[k][0]) << k;
    EXPECT_EQ(d[k].duplicates, expected[k][1]) << k;
    EXPECT_EQ(d[k].complete, expected[k][2]) << k;
  }
  // The bitwise OR is 0 just when all three fields are 0.
  for (int k = 31; k <= 40; ++k) EXPECT_EQ(d[k].length | d[k].duplicates | d[k].complete, 0) << k;
}

TEST_F(StockItemTest, WhichKeysARecordHasEntriesIn) {
  TStockItem r = Item("1", "123", "Šroub M8");
  EXPECT_EQ(Key(r, 1), "000000000000123    1");
  EXPECT_EQ(Key(r, 2), "    1000000000000123");
  struct TCase {
    double quantity;
    bool stockKeys;
  };
  // Keys 4 to 6 hold items with a quantity. A negative stock of -2 counts, while 0.000001 is
  // treated as zero and gives no entry.
  for (const TCase& c : {TCase{-2, true}, TCase{5, true}, TCase{0.000001, false}, TCase{0, false}}) {
    r.AKTUMNOZS = c.quantity;
    for (int k : {4, 5, 6}) EXPECT_EQ(!Key(r, k).empty(), c.stockKeys) << c.quantity << " key " << k;
    EXPECT_EQ(Key(r, 4), c.stockKeys ? Key(r, 1) : "");
  }
  // No EAN, PLU code, customs code or note: no entries in keys 7, 8, 12, 13;
  // key 30 is never filled, and the analysis keys only for analysed items.
  for (int k : {7, 8, 12, 13, 30}) EXPECT_EQ(Key(r, k), "") << k;
  for (int k = 15; k <= 29; ++k) EXPECT_EQ(Key(r, k), "") << k;
  // This flag switches on keys 15 to 29 for the record.
  r.ABC_OK = 1;
  // The entries have 31 bytes, and key 29 one more, which fits the 33 bytes that the descriptors
  // allow.
  for (int k = 15; k <= 28; ++k) EXPECT_EQ(Key(r, k).size(), 6u + 25u) << k;
  EXPECT_EQ(Key(r, 29).size(), 1u + 6u + 25u);
  // Key 23 loses its entry although the record is still marked for analysis.
  r.A_STOP = 1;
  EXPECT_EQ(Key(r, 23), "");
  // Twelve digits are given and normalising adds the check digit: 37 from the odd places plus 3
  // times 30 from the even ones is 127, and 3 more reach 130.
  r.EAN13 = "859123456789";
  r.KOD_PLU = "17";
  r.CELNISAZEB = "8481801100";
  r.POZNAMKA = "pozn";
  NormalizeStockItemRecord(r);
  EXPECT_EQ(Key(r, 7), "8591234567893    1");
  EXPECT_EQ(Key(r, 12), "  17    1");
  // Customs code (10), item number (15) and store (5) fill the 30 bytes of key 13.
  EXPECT_EQ(Key(r, 13), "8481801100000000000000123    1");
  EXPECT_FALSE(Key(r, 8).empty());
  EXPECT_EQ(Key(r, 30), "");
}

// Key 7 joins the bar code with the store and allows no duplicates, so a code may repeat between
// stores but not within one.
TEST_F(StockItemTest, TheSameBarCodeIsRefusedInOneWarehouseAndStoredInTwo) {
  OpenStockItemFile();
  TStockItem a = Item("1", "1", "A"), b = Item("1", "2", "B"), c = Item("2", "3", "C");
  for (TStockItem* r : {&a, &b, &c}) {
    r->EAN13 = "8591234567895";
    NormalizeStockItemRecord(*r);
  }
  Add(a);
  // The Add helper expects success, so the refused record goes to the engine directly.
  TStockItem copy = b;
  EXPECT_FALSE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&copy)));
  // The refusal leaves an error status behind, which is cleared before the next operation.
  recfile::ResetEngineStatus();
  Add(c);
  // The refused record must not stay behind as data without keys.
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 2);
}

TEST_F(StockItemTest, TheStoredFormIsReachedOnceAndKept) {
  // The fields not set here show the defaults that normalising gives to an empty record, for
  // example store "    0" and bar code "0000000000000".
  TStockItem r{};
  r.SKLPOL = "42";
  r.KOD_ZEME = "3";
  r.ICO = "4567";
  r.CELNISAZEB = "";
  r.NAZEVPOL = "Hřebík";
  NormalizeStockItemRecord(r);
  EXPECT_EQ(r.SKLAD.view(), "    0");
  EXPECT_EQ(r.MATSKUP.view(), " 0");
  EXPECT_EQ(r.KOD_ZEME_P.view(), "XX");
  EXPECT_EQ(r.KOD_ZEME.view(), "003");
  EXPECT_EQ(r.ICO.view(), "00004567");
  EXPECT_TRUE(common::IsBlankOrZero(r.CELNISAZEB.view()));
  EXPECT_EQ(r.CISDRUHX.view(), "0              ");
  EXPECT_EQ(r.SKLPOL.view(), "000000000000042");
  EXPECT_EQ(r.NAZEVPOL.size(), 35u);
  EXPECT_EQ(r.EAN13.view(), "0000000000000");
  EXPECT_EQ(r.TRIDA, ' ');
  const TStockItem once = r;
  NormalizeStockItemRecord(r);
  // Comparing all bytes also covers the ones behind the end of each string; a second normalising
  // must change none of them.
  EXPECT_EQ(std::memcmp(&once, &r, sizeof r), 0);
  // A lower-case letter, a digit and a zero byte are no valid class and become a blank, while the
  // capital B below is kept.
  for (char c : {'a', '1', '\0'}) {
    r.TRIDA = c;
    NormalizeStockItemRecord(r);
    EXPECT_EQ(r.TRIDA, ' ') << int(c);
  }
  r.TRIDA = 'B';
  NormalizeStockItemRecord(r);
  EXPECT_EQ(r.TRIDA, 'B');
}

// A missing station is taken from byte 349, or from byte 470 when 349 is empty, and the byte used
// is cleared. With 5 and 7 stored, the station becomes 5 and the 7 stays; with station 3 already
// set, nothing moves.
TEST_F(StockItemTest, TheConversionOfOlderRecords) {
  struct TCase {
    uint8_t stanice, byte349, byte470, wantStation, want349, want470;
  };
  for (const TCase& c :
       {TCase{0, 5, 0, 5, 0, 0}, TCase{0, 0, 7, 7, 0, 0}, TCase{0, 5, 7, 5, 0, 7}, TCase{3, 5, 0, 3, 5, 0}}) {
    // The output starts as 0xAA, so a byte that the conversion forgets to write cannot pass for a
    // zero.
    std::vector<uint8_t> old(1024, 0), out(1024, 0xAA);
    old[1023] = c.stanice;
    old[349] = c.byte349;
    old[470] = c.byte470;
    uint16_t length = 1024;
    ASSERT_TRUE(ConvertStockItemRecord(old.data(), out.data(), length));
    EXPECT_EQ(out[1023], c.wantStation);
    EXPECT_EQ(out[349], c.want349);
    EXPECT_EQ(out[470], c.want470);
    EXPECT_EQ(ItemOf(out.data()).SKLAD.view(), "    0");
  }
  // A shorter record is copied over zeros.
  std::vector<uint8_t> shortOld(600, 0), out(1024, 0xAA);
  uint16_t length = 600;
  // The call must also raise the length from 600 to 1024 and clear the tail: byte 1020 was 0xAA
  // before it.
  ASSERT_TRUE(ConvertStockItemRecord(shortOld.data(), out.data(), length));
  EXPECT_EQ(out[1020], 0);
  EXPECT_EQ(length, 1024);
  // A deleted slot (its engine word set) is refused.
  std::vector<uint8_t> deleted(1024, 0);
  // A non-zero engine word at the start of the slot marks it as deleted.
  deleted[0] = 9;
  EXPECT_FALSE(ConvertStockItemRecord(deleted.data(), out.data(), length));
}

// A price of 100 with 21 percent gives 121.00. The stored 120.50 is off by 0.50 and is replaced,
// 121.05 is off by 0.05 and stays, and a missing price is filled in. Records that already have the
// current length go through this too.
TEST_F(StockItemTest, ThePriceWithVatIsMendedOnlyWhenItIsOffByMoreThanATenth) {
  struct TCase {
    double stored, want;
  };
  for (const TCase& c : {TCase{120.50, 121.0}, TCase{121.00, 121.0}, TCase{121.05, 121.05}, TCase{0, 121.0}}) {
    TStockItem r{};
    r.UPRJEDCENA = 100.0;
    r.SAZBADPH = 21.0;
    r.CENA_S_DPH = c.stored;
    std::vector<uint8_t> out(1024);
    uint16_t length = 1024;
    ASSERT_TRUE(ConvertStockItemRecord(Bytes(r), out.data(), length));
    EXPECT_NEAR(double(ItemOf(out.data()).CENA_S_DPH), c.want, 1e-9) << c.stored;
  }
}

// The mask length counts every character, the item length leaves out separators. In "X!La-Al#9/"
// the dash and the slash drop out, so 10 characters give an item length of 8.
TEST_F(StockItemTest, TheMaskGivesTheItemLengthAndTheMaskLength) {
  struct TCase {
    std::string_view mask;
    int itemLength, maskLength;
  };
  for (const TCase& c : {TCase{"99-9999", 6, 7}, TCase{"AAA-99999", 8, 9}, TCase{"999999999999999", 15, 15},
                         TCase{"X!La-Al#9/", 8, 10}}) {
    Mask(c.mask);
    EXPECT_EQ(shell::InstallationRecord().XLenSklPol, c.itemLength) << c.mask;
    EXPECT_EQ(shell::InstallationRecord().LenMaskSklPol, c.maskLength) << c.mask;
  }
}

// The mask 99-9999 gives six places. Blanks inside a number are filled as well, so "1 3" becomes
// "103000", and a longer text keeps its first six characters. With a blank as fill, an empty
// number still gets one 0, so it cannot be all blanks.
TEST_F(StockItemTest, TheStoredFormOfAnItemNumberBySideAndFillCharacter) {
  struct TCase {
    bool right;
    char fill;
    std::string_view text, stored;
  };
  for (const TCase& c : {
           TCase{false, '0', "123", "000123"},
           TCase{false, ' ', "123", "   123"},
           TCase{true, '0', "123", "123000"},
           TCase{true, '0', "1 3", "103000"},
           TCase{true, ' ', "123", "123   "},
           TCase{false, '0', "", "000000"},
           TCase{true, '0', "  ", "000000"},
           TCase{false, ' ', "", "     0"},
           TCase{true, ' ', "", "0     "},
           TCase{false, '0', "12345678", "123456"},
       }) {
    Mask("99-9999", c.right, c.fill);
    EXPECT_EQ(NormalizeStockItemNumber(c.text), c.stored) << c.right << " '" << c.fill << "' " << c.text;
  }
}

TEST_F(StockItemTest, AnOpeningCorrectsTheItemLengthFromTheFirstRecordOrReportsItWithZ) {
  for (bool z : {false, true}) {
    SCOPED_TRACE(z ? "/Z" : "no /Z");
    warnings.clear();
    reports.clear();
    std::filesystem::remove(dir + "/SK_MAT24.DAT");
    std::filesystem::remove(dir + "/SK_MAT24.IX");
    // Emptying the folder gives the second pass a file of its own, whose first record again
    // decides the stored length.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    Mask("9999999999");  // items stored ten characters long
    OpenStockItemFile();
    Add(Item("1", "77", "Deset"));
    CloseStockItemFile();
    // The settings now say 15 while the first record holds 10 characters; this difference is what
    // the next opening has to find.
    Mask("999999999999999");
    // The option is read during the opening, so it is set before that call.
    shell::StartOptions().StockNameLengthChangeable = z;
    OpenStockItemFile();
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    // With the option on, the difference is reported and the settings stay at 15. With it off, a
    // warning is given and the mask is shortened to ten nines, together with both lengths worked
    // out from it.
    if (z) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find("Změna délky skladové položky"), std::string::npos);
      EXPECT_NE(reports[0].find("Délka skladové položky v souboru je [10], v nastavení je [15]."), std::string::npos);
      EXPECT_TRUE(warnings.empty());
      EXPECT_EQ(ins.MaskaSklPol.view(), "999999999999999");
      EXPECT_EQ(ins.XLenSklPol, 15);
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("Chybná délka skladové položky"), std::string::npos);
      EXPECT_NE(warnings[0].find("Byla provedena úprava délky položky v nastavení provozu zásob !"), std::string::npos);
      EXPECT_EQ(ins.MaskaSklPol.view(), "9999999999");
      EXPECT_EQ(ins.XLenSklPol, 10);
      EXPECT_EQ(ins.LenMaskSklPol, 10);
    }
    // The stored record is not touched.
    TStockItem stored{};
    // Whichever way the settings go, record 1 keeps its ten-character number; the opening does not
    // rewrite the data.
    ASSERT_TRUE(recfile::ReadRecordAt(StockItems().File, reinterpret_cast<uint8_t*>(&stored), 1));
    EXPECT_EQ(stored.SKLPOL.view(), "0000000077");
    CloseStockItemFile();
  }
}

TEST_F(StockItemTest, AnEmptyFileOrAnEqualLengthChangesNothing) {
  OpenStockItemFile();
  EXPECT_EQ(StockItemOpenContext, 0);
  Add(Item("1", "77", "Patnáct"));
  CloseStockItemFile();
  // The context serves one opening: it is passed to the file as PlaceVariant and set back to 0, so
  // a later opening does not inherit it.
  StockItemOpenContext = 12;
  OpenStockItemFile();
  EXPECT_EQ(StockItems().File->PlaceVariant, 12);
  EXPECT_EQ(StockItemOpenContext, 0);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(shell::InstallationRecord().XLenSklPol, 15);
}

TEST_F(StockItemTest, TheFileSetUp) {
  recfile::PRecordFile f = nullptr;
  // Set-up fills in the description of the file without opening it, so a bare name of 100 letters
  // will do.
  InitStockItemFile(f, std::string(100, 'A'));
  EXPECT_EQ(f->Name.size(), 100u) << "the name is kept whole";
  EXPECT_EQ(f->Description, std::string("Skladové položky"_kam));
  EXPECT_EQ(f->IndexCount, 30);
  EXPECT_EQ(f->RecordLength, 1024);
  EXPECT_EQ(f->AccessArea, 125);
  recfile::DisposeRecordFile(f);
  EXPECT_EQ(StockItemKeyName(4), std::string("Položka + sklad"_kam));
  EXPECT_EQ(StockItemKeyName(13), std::string("Celní sazebník"_kam));
  // Key 14 is described with a length of 4 but has no name, and the answer is then an empty text.
  EXPECT_EQ(StockItemKeyName(14), "");
}

TEST_F(StockItemTest, TheBarCodeStoredForm) {
  struct TCase {
    std::string_view code, stored;
    int cls;
  };
  // Blanks are dropped and short codes filled with zeros before the check digit: "27" becomes
  // 270000000000, whose weighted sum 23 needs a 7. A code starting with 28 keeps its first six
  // digits and loses the quantity, so packs of different weight share one stored code.
  for (const TCase& c : {TCase{"859123456789", "8591234567893", 0}, TCase{" 123", "1230000000000", 0},
                         TCase{"2812345012505", "2812340000002", 3}, TCase{"27", "2700000000007", 1}}) {
    EXPECT_EQ(NormalizeEan13(c.code), c.stored) << c.code;
    EXPECT_EQ(InStoreBarcodeClass(c.code), c.cls) << c.code;
  }
  // The digits 01250 before the check digit are thousandths, which makes 1.25. A code starting
  // with 20 carries no quantity and gives 0.
  EXPECT_DOUBLE_EQ(InStoreBarcodeQuantity("2800000012505"), 1.25);
  EXPECT_DOUBLE_EQ(InStoreBarcodeQuantity("2000000012505"), 0.0);
}

}  // namespace
}  // namespace orb::stock::test
