/*
 * Checks helpers that work on plain values, on the shared entry key table, on a raw record and on
 * texts built from hooks. The key table and the help sources are global, so the fixture resets
 * both before and after a test. The "+" key tests compare the whole table byte for byte, which
 * also shows bindings left over or added twice.
 */
#include "ui/entry/small_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/key_tables.h"

namespace orb::ui {
namespace {

class SmallHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSmallHelpers();
    ResetEntryState();
  }
  void TearDown() override {
    ResetSmallHelpers();
    ResetEntryState();
  }
};

TEST_F(SmallHelpersTest, ExclusiveCommands) {
  const uint16_t yes[] = {143, 145, 152, 154, 166, 168, 170, 171, 401, 443, 450, 455, 489, 490, 491};
  // Holds direct neighbours of the accepted numbers, such as 142 and 144 around 143, so a check
  // that used ranges in place of single values would fail.
  const uint16_t no[] = {0, 142, 144, 153, 167, 169, 172, 400, 402, 442, 456, 488, 492, 65535};
  for (uint16_t c : yes) EXPECT_TRUE(IsExclusiveCommand(c)) << c;
  for (uint16_t c : no) EXPECT_FALSE(IsExclusiveCommand(c)) << c;
}

TEST_F(SmallHelpersTest, RangeAndBits) {
  EXPECT_TRUE(InRange(5, 5, 5));
  EXPECT_FALSE(InRange(0, 1, 65535));
  EXPECT_TRUE(InRange(65535, 1, 65535));
  EXPECT_FALSE(InRange(uint16_t(-1), 0, 32767));  // unsigned, not -1
  uint16_t w = 0x00F0;
  // 0x00F0 with 0x0101 set gives 0x01F1; clearing 0x0011 then takes away bits 0 and 4 and leaves
  // 0x01E0.
  SetBits(w, 0x0101);
  EXPECT_EQ(w, 0x01F1);
  ClearBits(w, 0x0011);
  EXPECT_EQ(w, 0x01E0);
  std::vector<std::function<void()>> table;
  int hit = 0;
  // The table starts empty and grows to index + 1 entries, here 3, so a slot can be filled without
  // sizing the table first.
  SetHandlerSlot<std::function<void()>>([&] { ++hit; }, table, 2);
  ASSERT_EQ(table.size(), 3u);
  table[2]();
  EXPECT_EQ(hit, 1);
}

// Looks "+" (0x2B) up in the current entry key table. A result of 2 from the matcher counts as a
// full match; anything else gives 0, which the tests read as "not bound".
uint8_t CommandOfPlus() {
  uint8_t keys[1] = {0x2B};
  uint8_t cmd = 0;
  size_t pos = 0;
  return MatchKeySequence(EntryState().EntryKeyTable, keys, 1, cmd, pos) == 2 ? cmd : 0;
}

TEST_F(SmallHelpersTest, PlusKeyIsBoundOnceAndUnboundOnlyWhenBound) {
  // A copy, not a reference, because the table is changed in place below.
  const std::vector<uint8_t> before = EntryState().EntryKeyTable.bytes;
  const uint8_t plusCommand = CommandOfPlus();  // the entry screens' own plus command
  ASSERT_NE(plusCommand, 0);
  UnbindPlusKey();  // nothing bound: nothing happens
  EXPECT_EQ(EntryState().EntryKeyTable.bytes, before);
  BindPlusKeyExit();
  EXPECT_EQ(CommandOfPlus(), kPlusKeyExitCommand);
  const std::vector<uint8_t> once = EntryState().EntryKeyTable.bytes;
  // A second bind must leave the table as it is. If it added another entry or saved its own
  // command as the old one, a single unbind could not bring the original back.
  BindPlusKeyExit();
  EXPECT_EQ(EntryState().EntryKeyTable.bytes, once);
  UnbindPlusKey();
  EXPECT_FALSE(PlusKeyBound());
  EXPECT_EQ(CommandOfPlus(), plusCommand);  // "+" works in number fields again
  BindPlusKeyExit();
  EXPECT_EQ(CommandOfPlus(), kPlusKeyExitCommand);
  UnbindPlusKey();

  // A table without a binding of "+" gets none back.
  TKeyTable& t = EntryState().EntryKeyTable;
  BindCommandKey(t, t.bytes.size(), 0, 1, '+', 0);
  BindPlusKeyExit();
  UnbindPlusKey();
  EXPECT_EQ(CommandOfPlus(), 0);
}

TEST_F(SmallHelpersTest, StatementDefaults) {
  TStatementCharacters c;
  SetStatementCharacterDefaults(c);
  EXPECT_EQ(std::string({c.openBracket, c.closeBracket, c.debitLine, c.creditLine, c.totalLine, c.mark}), "[]--=*");
  // The cast is needed where char is signed: there 240 would be stored as a negative number.
  EXPECT_EQ(uint8_t(c.separator), 240);
  EXPECT_TRUE(c.switch1 && c.switch2);
  EXPECT_FALSE(c.switch3);
}

// Drops bytes 0 to 3, among them the marks \x01, \x02 and \x03 that the help texts carry, and
// converts the rest to UTF-8. The comparison is unsigned, since accented letters above 127 could
// otherwise count as negative and be dropped too.
std::string Plain(const std::string& t) {
  std::string out;
  for (char ch : t)
    if (uint8_t(ch) > 3) out += ch;
  return KamenickyToUtf8(out);
}

TEST_F(SmallHelpersTest, AltKeyHelpFollowsRightsAndPhrasesMode) {
  // Starts at a value that is no working date, so the check below proves that the VAT rates were
  // selected for 737000.
  int32_t askedDate = -1;
  AltHelpSources().workingDate.Set([] { return int32_t(737000); });
  AltHelpSources().selectVatRatesForDate.Set([&](int32_t d) { askedDate = d; });
  AltHelpSources().reducedVatRate.Set([] { return std::string("15%"); });
  AltHelpSources().basicVatRate.Set([] { return std::string("21%"); });
  AltHelpSources().printerPort.Set([] { return 2; });
  // Here 0 stands for full access and 2 for less, so commands 808 and 497 are the restricted ones.
  AltHelpSources().accessRight.Set([](int16_t c) { return uint8_t(c == 808 || c == 497 ? 2 : 0); });

  std::vector<std::string> lines = AltKeyHelpTexts();
  EXPECT_EQ(askedDate, 737000);
  std::vector<std::string> keys;
  // Reduces a line to its key, the text up to the first space. An empty line stays empty and so
  // shows up as a separator in the expected list.
  for (const auto& l : lines) keys.push_back(l.empty() ? "" : Plain(l).substr(0, Plain(l).find(' ')));
  // C (808) lacks full access, O needs 825 and 497; A needs the phrases mode.
  EXPECT_EQ(keys, (std::vector<std::string>{"Ins", "B", "D", "E", "F", "G", "I", "L", "M", "N", "P", "Q", "S", "V", "Y",
                                            "Z", "", "[1,2,3,4]"}));
  EXPECT_EQ(lines[0], std::string("\x01Ins\x02") + std::string(" Speciální znaky"_kam));
  // The literal is split after \x03 because D, B and F are hex digits and would become part of the
  // escape. The same holds for \x01 before "A" further down.
  EXPECT_EQ(lines[11], std::string("\x01Q\x02") + std::string(" - Prohlížení "_kam) +
                           "\x03"
                           "DBF"
                           "\x02" +
                           std::string(" souborů"_kam));
  EXPECT_EQ(Plain(lines[14]), "Y - Základ pro 15% DPH z částky s daní");
  // Port number 2 appears as LPT2.
  EXPECT_EQ(lines.back(), std::string("\x01[1,2,3,4]\x02 Výstup tisku -> "_kam) + "\x03LPT2 \x02");

  AltHelpSources().phrasesMode.Set([] { return true; });
  AltHelpSources().accessRight.Reset();
  lines = AltKeyHelpTexts();
  EXPECT_EQ(lines[1], std::string("\x01"
                                  "A\x02") +
                          std::string(" - Fráze  ["_kam) +
                          "\x03"
                          "Ctrl_Tab"
                          "\x02]");
  for (const auto& l : lines) {
    // A search from the end limited to position 0 tests the start of the line alone.
    EXPECT_NE(Plain(l).rfind("D ", 0), 0u);
    EXPECT_NE(Plain(l).rfind("O ", 0), 0u);
  }
  // Guards the two index calculations below, which need at least three lines.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[lines.size() - 2].empty());
  EXPECT_TRUE(lines[lines.size() - 3].empty());
}

TEST_F(SmallHelpersTest, SmallAssetAmountIsTheProduct) {
  // The record is raw bytes with three 6-byte reals: the factors at 152 and 158 and their product
  // at 164. The product field starts with 99, so 3 times 12.5 = 37.5 shows that it was
  // overwritten.
  uint8_t rec[200] = {};
  TReal48 q(3.0), price(12.5), junk(99.0);
  std::memcpy(rec + 152, &q, 6);
  std::memcpy(rec + 158, &price, 6);
  std::memcpy(rec + 164, &junk, 6);
  SmallAssetMovementAmount();  // no record: nothing
  SmallAssetMovementRecordHook.Set([&] { return rec; });
  SmallAssetMovementAmount();
  TReal48 r;
  std::memcpy(&r, rec + 164, 6);
  EXPECT_EQ(r.ToDouble(), 37.5);
  // The byte right after the product must stay 0: the write covers exactly six bytes.
  EXPECT_EQ(rec[170], 0);
}

TEST_F(SmallHelpersTest, MemoryLineShape) {
  // The numbers depend on the machine, so just the fixed parts of the line are checked.
  std::string t = MemoryLineText();
  EXPECT_EQ(t.rfind("MemAV ", 0), 0u);
  EXPECT_NE(t.find("b MaxAV "), std::string::npos);
  EXPECT_EQ(t.back(), ' ');
}

}  // namespace
}  // namespace orb::ui
