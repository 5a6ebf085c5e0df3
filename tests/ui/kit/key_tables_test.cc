/*
 * Binds key sequences to command numbers in byte tables and reads them back through a scripted key
 * source. The fixture fills a small table with one sequence of two keys and three single keys, and
 * the tests then read, rebind, unbind and overfill tables. Several tests walk the raw bytes, so
 * they depend on the entry layout as well as on the results. The last test checks the start-up
 * bindings of the pick list and menu tables.
 */
#include "ui/kit/key_tables.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/keys.h"

namespace orb::ui {
namespace {

using namespace orb::platform;

// The high byte is the key's scan code and the low byte its character; for Ctrl with a letter that
// is the letter's place in the alphabet, so K gives 0x0B.
constexpr uint16_t kCtrlK = 0x250B, kCtrlD = 0x2004, kCtrlA = 0x1E01;

// Gives the queued key words in order and then 0 for good, so a script that is too short can't
// wait for a real key. It is passed with std::ref, so keys are taken from this queue and not from
// a copy.
struct Reader {
  std::deque<uint16_t> keys;
  int reads = 0;
  uint16_t operator()() {
    ++reads;
    if (keys.empty()) return 0;
    uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
};

class KeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKeyTables();
    // After the table and its size come the command, the number of keys in the sequence, and the
    // first and second key; the second is 0 for a single key.
    ASSERT_TRUE(BindCommandKey(t, t.bytes.size(), 63, 2, kCtrlK, kCtrlD));
    ASSERT_TRUE(BindCommandKey(t, t.bytes.size(), 8, 1, kCtrlA, 0));
    ASSERT_TRUE(BindCommandKey(t, t.bytes.size(), 30, 1, kKeyPgUp, 0));
    ASSERT_TRUE(BindCommandKey(t, t.bytes.size(), 14, 1, kKeyEsc, 0));
  }
  uint8_t Read(std::initializer_list<uint16_t> keys, uint16_t* last = nullptr) {
    Reader r{keys};
    uint16_t l = 0;
    uint8_t c = ReadCommand(t, std::ref(r), l);
    if (last) *last = l;
    return c;
  }
  TKeyTable t{64};
};

TEST_F(KeyTableTest, ReadCommandMatchesSequencesCharactersAndUnboundKeys) {
  struct Case {
    std::initializer_list<uint16_t> keys;
    uint8_t command;
  } cases[] = {
      {{kCtrlK, kCtrlD}, 63}, {{kCtrlK, 0x2064}, 63},                  // d
      {{kCtrlK, 0x2044}, 63},                                          // D
      {{kCtrlK, 0x2D58}, 0},                                           // X
      {{0x1E61}, 1},                                                   // a typed character
      {{kCtrlA}, 8},          {{kKeyPgUp}, 30},       {{KeyF(7)}, 0},  // unbound extended key
      {{0x0E7F}, 0},                                                   // 127 is no typed character
      {{0x0000}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.keys), c.command) << int(c.keys.begin()[0]);
  uint16_t last = 0;
  EXPECT_EQ(Read({kCtrlK, 0x2064}, &last), 63);
  // The caller gets the key word as it was read, not the Ctrl+D it was matched with.
  EXPECT_EQ(last, 0x2064);
  // Without this setting a plain d no longer stands for the bound Ctrl+D.
  SetSecondKeyControl(false);
  EXPECT_EQ(Read({kCtrlK, 0x2064}), 0);
}

TEST_F(KeyTableTest, BindingReplacesInPlaceAndRefusesPrefixes) {
  // An entry starts with a length byte that doesn't count itself, and a zero length ends the
  // table. The walk therefore stops at the end byte, and equal offsets before and after show that
  // no entry was added.
  size_t before = 0;
  while (t.bytes[before] != 0) before += t.bytes[before] + 1u;
  EXPECT_TRUE(BindCommandKey(t, t.bytes.size(), 33, 1, kKeyPgUp, 0));
  EXPECT_EQ(Read({kKeyPgUp}), 33);
  size_t after = 0;
  while (t.bytes[after] != 0) after += t.bytes[after] + 1u;
  EXPECT_EQ(after, before);
  EXPECT_FALSE(BindCommandKey(t, t.bytes.size(), 40, 1, kCtrlK, 0));       // Ctrl+K Ctrl+D exists
  EXPECT_FALSE(BindCommandKey(t, t.bytes.size(), 40, 2, kCtrlA, kCtrlD));  // Ctrl+A exists
  EXPECT_FALSE(BindCommandKey(t, t.bytes.size(), 40, 3, kCtrlA, kCtrlD));
}

TEST_F(KeyTableTest, UnbindingDisablesAndTheNextBindingOfThatLengthReusesTheEntry) {
  // Command 0 unbinds the key, but its entry keeps its place for a later key of the same length.
  EXPECT_TRUE(BindCommandKey(t, t.bytes.size(), 0, 1, kCtrlA, 0));
  EXPECT_EQ(Read({kCtrlA}), 0);
  size_t end = 0;
  while (t.bytes[end] != 0) end += t.bytes[end] + 1u;
  EXPECT_TRUE(BindCommandKey(t, t.bytes.size(), 9, 1, 0x3062, 0));  // b: one byte like Ctrl+A
  size_t end2 = 0;
  while (t.bytes[end2] != 0) end2 += t.bytes[end2] + 1u;
  EXPECT_EQ(end2, end);
  EXPECT_EQ(Read({0x3062}), 9);
  int n;
  uint16_t a, b;
  KeysOfCommand(t, 9, n, a, b);
  EXPECT_EQ(n, 1);
  // An ordinary key is stored by its character alone, so the scan code 0x30 is gone; an extended
  // key such as PgUp comes back as its whole word.
  EXPECT_EQ(a, 0x62);
  KeysOfCommand(t, 63, n, a, b);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(a, 0x0B);
  EXPECT_EQ(b, 0x04);
  KeysOfCommand(t, 30, n, a, b);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(a, kKeyPgUp);
  KeysOfCommand(t, 99, n, a, b);
  EXPECT_EQ(n, 0);
}

TEST_F(KeyTableTest, AFullTableRefusesAndStaysTerminated) {
  TKeyTable small(12);
  EXPECT_TRUE(BindCommandKey(small, 12, 5, 1, KeyF(1), 0));   // 4 bytes
  EXPECT_TRUE(BindCommandKey(small, 12, 6, 1, KeyF(2), 0));   // 8 bytes
  EXPECT_FALSE(BindCommandKey(small, 12, 7, 1, KeyF(3), 0));  // 12 + the end byte: no room
  // A character key needs one byte less than a function key: length, character and command. 8 + 3
  // = 11 leaves index 11 for the end byte.
  EXPECT_TRUE(BindCommandKey(small, 12, 7, 1, 0x1E61, 0));    // 3 bytes fit: 11 + end
  EXPECT_EQ(small.bytes[11], 0);
  Reader r{{KeyF(3)}};
  uint16_t l;
  EXPECT_EQ(ReadCommand(small, std::ref(r), l), 0);
}

TEST(KeyTableBindings, StartUpBindingsOfPickListsAndMenus) {
  ResetKeyTables();
  BindPickListKeys();
  BindMenuKeys();
  // The two tables number their commands independently: F10 gives 21 in pick lists but 27 in
  // menus.
  struct Case {
    TKeyTable* table;
    uint16_t key;
    uint8_t command;
  } cases[] = {
      {&PickListKeyTable(), KeyF(10), 21},
      {&PickListKeyTable(), KeyF(2), 22},
      {&PickListKeyTable(), KeyF(9), 29},
      {&PickListKeyTable(), kKeyGreyPlus, 30},
      {&PickListKeyTable(), 0x0C2D, 31},
      {&PickListKeyTable(), kKeyIns, 32},
      {&PickListKeyTable(), kKeySpace, 33},
      {&PickListKeyTable(), kKeyTab, 34},
      {&PickListKeyTable(), kKeyCtrlEnter, 35},
      {&PickListKeyTable(), kKeyGreyStar, 36},
      {&PickListKeyTable(), KeyCtrlF(2), 37},
      {&PickListKeyTable(), KeyCtrlF(5), 38},
      {&PickListKeyTable(), KeyCtrlF(8), 39},
      {&PickListKeyTable(), kKeyEnter, pkSelect},
      {&MenuKeyTable(), 0x1800, 14},
      {&MenuKeyTable(), 0x1600, 15},
      {&MenuKeyTable(), KeyCtrlF(10), 16},
      {&MenuKeyTable(), kKeyTab, 17},
      {&MenuKeyTable(), kKeyMousePseudo, 18},
      {&MenuKeyTable(), 0x2000, 19},
      {&MenuKeyTable(), KeyF(11), 20},
      {&MenuKeyTable(), KeyF(12), 21},
      {&MenuKeyTable(), 0x0D2B, 22},
      {&MenuKeyTable(), kKeyGreyMinus, 23},
      {&MenuKeyTable(), 0x092A, 24},
      {&MenuKeyTable(), 0x1100, 25},
      {&MenuKeyTable(), KeyF(9), 26},
      {&MenuKeyTable(), KeyF(10), 27},
      {&MenuKeyTable(), kKeyDown, mkDown},
  };
  for (const auto& c : cases) {
    Reader r{{c.key}};
    uint16_t l;
    EXPECT_EQ(ReadCommand(*c.table, std::ref(r), l), c.command) << std::hex << c.key;
  }
  // Only the low five bits of a letter or of the underscore stay: 0x6B gives 0x0B and 0x5F gives
  // 0x1F. A digit comes back unchanged.
  EXPECT_EQ(CtrlKeyOf('k'), 0x0B);
  EXPECT_EQ(CtrlKeyOf('_'), 0x1F);
  EXPECT_EQ(CtrlKeyOf('1'), '1');
}

}  // namespace
}  // namespace orb::ui
