// The stored records of the asset movements: the kinds' default access
// flags by type and their older layouts, the posting rules' key, and the
// movement documents' keys, normal form and older layouts.
#include "records/assets/asset_movements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "recfile/key_encoders.h"

namespace orb::assets::test {
namespace {

constexpr uint8_t kGarbage = 2;

// Every flag offset of a kind.
std::vector<int> AllFlags() {
  std::vector<int> all;
  for (int o = 45; o <= 98; ++o) all.push_back(o);
  for (int o = 102; o <= 111; ++o) all.push_back(o);
  return all;
}
std::set<int> CardFlags() {
  std::set<int> s;
  for (int o = 51; o <= 98; ++o) s.insert(o);
  for (int o = 102; o <= 111; ++o) s.insert(o);
  return s;
}
std::set<int> Without(std::set<int> s, std::initializer_list<int> out) {
  for (int o : out) s.erase(o);
  return s;
}

TAssetMovementKind KindOf(uint8_t type, std::string_view number) {
  TAssetMovementKind k{};
  k.Number = number;
  k.Type = type;
  for (int o : AllFlags()) SetKindFlag(k, o, kGarbage);
  return k;
}

TEST(AssetMovementKind, DefaultAccessFlagsByTypeAndNumber) {
  struct TCase {
    uint8_t type;
    const char* number;
    std::set<int> readOnly;  // card and further flags at 1; every other one at 0
  };
  const std::set<int> all = CardFlags();
  const std::vector<TCase> cases = {
      {mtReceipt, "12", {54, 65, 66, 67, 68, 69, 74, 75, 76, 80, 81, 82, 89, 90, 91, 96, 97, 110}},
      {mtReceipt, " 1", {51, 66, 67, 68, 69, 76, 82, 89, 90, 91, 96, 110}},
      {mtReceipt, "A1", {54, 65, 66, 67, 68, 69, 74, 75, 76, 80, 81, 82, 89, 90, 91, 96, 97, 110}},
      {mtDisposal, " 5", Without(all, {52, 67, 68, 69, 92})},
      {mtChange, " 9", {51, 66, 76, 82, 89, 90, 91, 96, 110}},
      {mtChange, "10", Without(all, {52, 55, 56, 57, 58, 59, 60, 63, 68, 83, 84, 85, 86, 87, 88, 92})},
      {mtAddition, "20", Without(all, {51, 52, 97, 92})},
      {mtImprovement, "21", Without(all, {51, 52, 65, 97, 92})},
      {mtSkpChange, "22", Without(all, {52, 53, 54, 92})},
      {mtImprovementCancel, "23", Without(all, {52, 65, 97, 92})},
      {mtImprovementActivation, " 3", Without(all, {52, 65, 97, 92})},
      {mtSplit, "98", Without(all, {52, 92})},
      {mtSeparation, "97", Without(all, {52, 92})},
      {mtGenerated, "95", Without(all, {52, 92})},
      {mtReceiptCancel, "11", Without(all, {52, 92})},
      {mtDisposalCancel, " 4", Without(all, {52, 92})},
  };
  for (const TCase& c : cases) {
    // The kind starts with flags the user had set: the type replaces every one.
    TAssetMovementKind k = KindOf(c.type, c.number);
    SetDefaultFieldAccess(k);
    const int head[6] = {1, 1, 0, 1, 0, 0};
    for (int o = 45; o <= 50; ++o) EXPECT_EQ(KindFlag(k, o), head[o - 45]) << int(c.type) << " " << o;
    for (int o : all)
      EXPECT_EQ(KindFlag(k, o), c.readOnly.count(o) ? 1 : 0)
          << "type " << int(c.type) << " kind " << c.number << " flag " << o;
  }
  // Type 0 (and above 13) sets the head, Poznámky and CZ-CC only.
  for (uint8_t type : {uint8_t(0), uint8_t(14)}) {
    TAssetMovementKind k = KindOf(type, "30");
    SetDefaultFieldAccess(k);
    EXPECT_EQ(KindFlag(k, 92), 0);
    EXPECT_EQ(KindFlag(k, 110), 1);
    EXPECT_EQ(KindFlag(k, 52), kGarbage);
    EXPECT_EQ(KindFlag(k, 111), kGarbage);
  }
}

TEST(AssetMovementKind, AccessScreenTogglesAndTheNormalForm) {
  TAssetMovementKind k{};
  ToggleKindFlag(k, 52);  // "Inventární číslo": every card field
  for (int o : CardFlags()) {
    const bool follows = o >= 53 && o != 64 && o != 92 && !(o >= 104 && o <= 109);
    EXPECT_EQ(KindFlag(k, o), o == 52 || follows ? 1 : 0) << o;
  }
  SetKindFlag(k, 67, faHidden);  // a stored 2 toggles to 0, with its reason and price
  ToggleKindFlag(k, 67);
  EXPECT_EQ(KindFlag(k, 67), 0);
  EXPECT_EQ(KindFlag(k, 68), 0);
  EXPECT_EQ(KindFlag(k, 69), 0);
  ToggleKindFlag(k, 94);
  for (int o : {94, 61, 95, 62, 63}) EXPECT_EQ(KindFlag(k, o), 0) << o;
  // The form re-imposes DP 0 and Název pohybu 1.
  SetKindFlag(k, 47, 1);
  SetKindFlag(k, 48, 0);
  k.Number = "7";
  k.PostAs = "3";
  k.Name = "Příjem"_kam;
  NormalizeAssetMovementKind(k);
  EXPECT_EQ(KindFlag(k, 47), 0);
  EXPECT_EQ(KindFlag(k, 48), 1);
  EXPECT_EQ(k.Number.str(), " 7");
  EXPECT_EQ(k.PostAs.str(), " 3");
  EXPECT_EQ(k.Name.size(), 35u);
  EXPECT_EQ(AssetMovementTypeName(8), "Změna SKP                     "_kam);
  EXPECT_EQ(AssetMovementTypeName(14), std::string(30, ' '));
}

TEST(AssetMovementKind, OlderLayoutsAreBroughtToVersionSix) {
  auto convert = [](TAssetMovementKind old, uint16_t length = 258) {
    TAssetMovementKind out{};
    EXPECT_TRUE(
        ConvertAssetMovementKind(reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&out), length));
    EXPECT_EQ(length, kMovementKindLength);
    EXPECT_EQ(out.Version, 6);
    return out;
  };
  // Version 0: posting kind = own number, defaults of a receipt, then the
  // account flags of a receipt 0, land register and road tax 0.
  TAssetMovementKind v0{};
  v0.Number = "12";
  v0.Type = mtReceipt;
  const TAssetMovementKind a = convert(v0, 102);
  EXPECT_EQ(a.PostAs.str(), "12");
  EXPECT_EQ(KindFlag(a, 54), 1);
  for (int o : {102, 103, 104, 105, 106, 107, 108, 109, 111}) EXPECT_EQ(KindFlag(a, o), 0) << o;
  EXPECT_EQ(KindFlag(a, 110), 1);
  // Version 1 of a disposal: stopped flags from the interrupted ones, account flags 1.
  TAssetMovementKind v1{};
  v1.Version = 1;
  v1.Type = mtDisposal;
  SetKindFlag(v1, 71, 1);
  SetKindFlag(v1, 62, 1);
  const TAssetMovementKind b = convert(v1);
  EXPECT_EQ(KindFlag(b, 102), 1);
  EXPECT_EQ(KindFlag(b, 103), 0);
  for (int o : {104, 105, 106, 107, 110, 111}) EXPECT_EQ(KindFlag(b, o), 1) << o;
  // Version 3: CZ-CC 1 and the increase flag from the tax price's.
  TAssetMovementKind v3{};
  v3.Version = 3;
  SetKindFlag(v3, 104, 1);
  SetKindFlag(v3, 62, 1);
  const TAssetMovementKind c = convert(v3);
  EXPECT_EQ(KindFlag(c, 104), 1);
  EXPECT_EQ(KindFlag(c, 110), 1);
  EXPECT_EQ(KindFlag(c, 111), 1);
  // Version 5: only the increase flag; CZ-CC kept.
  TAssetMovementKind v5{};
  v5.Version = 5;
  SetKindFlag(v5, 110, 0);
  const TAssetMovementKind d = convert(v5);
  EXPECT_EQ(KindFlag(d, 110), 0);
  EXPECT_EQ(KindFlag(d, 111), 0);
  // Version 6 copied unchanged; a deleted slot dropped.
  TAssetMovementKind v6 = KindOf(mtChange, "33");
  v6.Version = 6;
  const TAssetMovementKind e = convert(v6);
  EXPECT_EQ(std::memcmp(&e, &v6, sizeof e), 0);
  v6.Link[0] = 1;
  TAssetMovementKind out{};
  uint16_t length = 258;
  EXPECT_FALSE(
      ConvertAssetMovementKind(reinterpret_cast<const uint8_t*>(&v6), reinterpret_cast<uint8_t*>(&out), length));
}

TEST(AssetPostingRule, KeysAndTheNormalForm) {
  TAssetPostingRule r{};
  r.CISMDRPO = "1";
  r.CISSKPOD = "01";
  r.CISSKPDO = "999999";
  r.SUAUMD = "22100";
  r.SUAUDAL = "082100";
  r.TYPMAOD = 0;
  r.TYPMADO = 1;
  r.PORADI = 2;
  NormalizeAssetPostingRule(r);
  EXPECT_EQ(r.CISMDRPO.str(), " 1");
  EXPECT_EQ(r.CISSKPOD.str(), "01    ");
  EXPECT_EQ(r.SUAUMD.str(), " 22100");
  EXPECT_EQ(r.SUAUDAL.str(), "082100");
  std::string k1, k2, k3;
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  BuildPostingRuleKey(k1, b, 1);
  BuildPostingRuleKey(k2, b, 2);
  BuildPostingRuleKey(k3, b, 3);
  EXPECT_EQ(k1, std::string(" 101") + "01    " + "999999" + "\x02");
  EXPECT_EQ(k1.size(), 17u);
  EXPECT_EQ(k2, std::string("01    ") + " 1");
  EXPECT_EQ(k3, std::string(" 1") + "01    " + "999999" + "\x02");
  EXPECT_EQ(PostingTypeName(25).substr(0, 14), "Celková daňová"_kam);
  EXPECT_EQ(PostingTypeName(26), std::string("???") + std::string(47, ' '));
  // Version 0: both signs "+"; another version reads as zero.
  TAssetPostingRule old = r;
  old.Version = 0;
  old.ZNMD = 1;
  old.ZNDAL = 1;
  TAssetPostingRule out{};
  uint16_t length = 64;
  ASSERT_TRUE(
      ConvertAssetPostingRule(reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(out.Version, 1);
  EXPECT_EQ(out.ZNMD + out.ZNDAL, 0);
  EXPECT_EQ(out.SUAUDAL.str(), "082100");
  old.Version = 7;
  ASSERT_TRUE(
      ConvertAssetPostingRule(reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&out), length));
  const TAssetPostingRule zero{};
  EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0);
}

class AssetMovementRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetDefaultAccountHook.Set([](std::string_view skp, uint8_t, bool main, char letter) {
      return std::string(1, letter) + (main ? "M" : "-") + std::string(skp.substr(1, 4));
    });
  }
  void TearDown() override { AssetDefaultAccountHook.Reset(); }
};

TEST_F(AssetMovementRecord, KeysAndTheNormalForm) {
  TAssetMovement m{};
  m.Period = "04-25";
  m.Kind = "1";
  m.Number = "42";
  m.Invoice = "";
  TAssetCard c{};
  c.MAINVCIS = "15";
  c.MASKP = "3100 1";
  c.MANAZEV = "Soustruh";
  c.MAUCETST = "000000";
  c.MAUCETOP = "082100";
  BlockOfCard(c, m.After);
  NormalizeAssetMovement(m, m.After);
  const TAssetCard after = CardOfBlock(m.After);
  EXPECT_EQ(m.Kind.str(), " 1");
  EXPECT_EQ(m.Number.str(), "    42");
  EXPECT_EQ(m.Invoice.str(), "         0");
  EXPECT_EQ(after.MAINVCIS.str(), "      15");
  EXPECT_EQ(after.MASKP.str(), " 31001");
  EXPECT_EQ(after.MAUMISTENI.str(), "     0");
  EXPECT_EQ(after.MANAZEV.size(), 35u);
  EXPECT_EQ(after.MAREOD.str(), "00");
  // A zero account takes the rules' one, a typed one stays.
  EXPECT_EQ(after.MAUCETST.str(), "PM3100");
  EXPECT_EQ(after.MAUCETOP.str(), "082100");
  EXPECT_EQ(after.MAUCETKST.str(), "P-3100");
  EXPECT_EQ(after.MAUCETKOP.str(), "O-3100");
  m.Sequence = 3;
  std::string key;
  const auto* b = reinterpret_cast<const uint8_t*>(&m);
  BuildAssetMovementKey(key, b, 4);
  EXPECT_EQ(key, "      15" + recfile::LongKey(3));
  BuildAssetMovementKey(key, b, 1);
  EXPECT_EQ(key, "    42");
  BuildAssetMovementKey(key, b, 3);
  EXPECT_EQ(key, " 1    42");
  BuildAssetMovementKey(key, b, 6);
  EXPECT_EQ(key, "");
  // The block at 354 is the card from offset 9.
  EXPECT_EQ(
      std::memcmp(reinterpret_cast<const uint8_t*>(&m) + 354 + 1, reinterpret_cast<const uint8_t*>(&after) + 10, 9), 0);
}

TEST_F(AssetMovementRecord, OlderLayoutsAreBroughtToVersionSix) {
  TAssetMovement old{};
  uint8_t* raw = reinterpret_cast<uint8_t*>(&old);
  old.Version = 2;
  raw[25] = 3;
  std::memcpy(raw + 26, "123", 3);
  TAssetCard before{};
  before.MAUCTOPRER = 1;
  before.MADANOPRER = 1;
  before.OldGroup = "2";
  BlockOfCard(before, old.Before);
  TAssetMovement out{};
  uint16_t length = 900;
  ASSERT_TRUE(ConvertAssetMovement(raw, reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(length, kAssetMovementLength);
  EXPECT_EQ(out.Version, 6);
  EXPECT_EQ(out.Invoice.str(), "       123");
  const TAssetCard b = CardOfBlock(out.Before);
  EXPECT_EQ(b.MAUCTOZAST, 1);
  EXPECT_EQ(b.MADANOZAST, 1);
  EXPECT_EQ(b.MAUCTOPRER + b.MADANOPRER, 0);
  EXPECT_EQ(b.MACZCC.str(), "      ");
  EXPECT_EQ(b.MAOS.str(), "2 ");
  EXPECT_EQ(b.MAREOD.str(), "00");
  // Version 5: only the group moves; a version-4 CZ-CC is cleared.
  old.Version = 5;
  before.MACZCC = "123456";
  before.MAUCTOPRER = 1;
  BlockOfCard(before, old.Before);
  ASSERT_TRUE(ConvertAssetMovement(raw, reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(CardOfBlock(out.Before).MACZCC.str(), "123456");
  EXPECT_EQ(CardOfBlock(out.Before).MAUCTOPRER, 1);
  EXPECT_EQ(CardOfBlock(out.Before).MAOS.str(), "2 ");
  // No layout is known for versions 0 and 1: kept as stored and counted.
  UnconvertedAssetMovements() = 0;
  old.Version = 1;
  ASSERT_TRUE(ConvertAssetMovement(raw, reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(std::memcmp(&out, &old, sizeof out), 0);
  EXPECT_EQ(UnconvertedAssetMovements(), 1u);
  old.Link[0] = 9;
  EXPECT_FALSE(ConvertAssetMovement(raw, reinterpret_cast<uint8_t*>(&out), length));
}

}  // namespace
}  // namespace orb::assets::test
