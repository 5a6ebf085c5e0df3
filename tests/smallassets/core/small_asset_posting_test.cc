// The posting of the small-asset documents: the link record of one rule
// field by field and as bytes, the amounts by the posting amount and the
// movement type, the account of the card's kind for "999999", the pairs a
// period's documents write into the period's small-asset linking file, the
// error protocol of a document without a rule, and the copy of a closed
// period's file into the linking file of the monthly processing.
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "closing/core/document_transfer.h"
#include "common/dates.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "records/assets/asset_code_lists.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_posting.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

// Tests the path from a small-asset document to ledger link records at two levels. The early tests
// build a rule, a movement and a card in memory with the free functions below and hand them to
// BuildSmallAssetLinkRecord, after loading the movement kind, which that call does not take as an
// argument. The later ones store documents and rules through the fixture, close the document
// tables, run the posting and read the outcome back from the linking file or from the protocols
// collected in shown. The asset kinds added in SetUp are what the placeholder account is looked up
// in.
class SmallAssetPostingTest : public SmallAssetProcessingTest {
 protected:
  // The list has to be open before the two kinds are added, because AddSmallAssetKind writes
  // through the open list's File. TearDown undoes the steps in reverse order.
  void SetUp() override {
    SmallAssetProcessingTest::SetUp();
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    AddSmallAssetKind(" 3", "022100");
    // Deliberately has no state account: PlaceholderAccountTakesTheKindsStateAccount needs a kind
    // that is known but has nothing to offer.
    AddSmallAssetKind(" 4", "");
  }
  void TearDown() override {
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    SmallAssetProcessingTest::TearDown();
  }
  static void AddSmallAssetKind(std::string_view code, std::string_view account) {
    assets::TSmallAssetKind k{};
    k.Code = code;
    k.Name = "Druh";
    k.StateAccount = account;
    assets::NormalizeSmallAssetKind(k);
    // A failed ASSERT leaves only this helper, not its caller. As it is called from SetUp,
    // GoogleTest then skips the test body.
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Kinds).File,
                                           reinterpret_cast<uint8_t*>(&k)));
  }
  // The live records of the period's small-asset linking file.
  static std::vector<ledger::TLinkRecord> LinkRecords() {
    std::vector<ledger::TLinkRecord> out;
    recfile::PRecordFile f = nullptr;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; the null
    // check after it does the stopping. A file that cannot be opened therefore gives a failure and
    // an empty list.
    EXPECT_TRUE(ledger::OpenLinkFile(f, ledger::lfSmallAssets));
    if (f == nullptr) return out;
    // Data records begin at 1, while the size also counts slot 0. A file with two records reports
    // 3, which is why the last test subtracts 1.
    for (int32_t i = 1; i < recfile::FileSizeInRecords(f); ++i) {
      ledger::TLinkRecord r{};
      if (recfile::ReadRecordAt(f, ledger::LinkBytes(r), i) && !recfile::IsPointerSet(&r)) out.push_back(r);
    }
    ledger::CloseLinkFile(f);
    return out;
  }
  static std::string Field(const ledger::TLinkRecord& r, int n) { return ledger::GetLinkRecordField(r, n); }
};

// Only the amount has to be given; the accounts default to an ordinary pair without the
// placeholder. The DP " 7" is the same right-aligned code that Movement uses.
TSmallAssetPostingRule Rule(uint8_t amount, std::string_view md = "501000", std::string_view dal = "028000") {
  TSmallAssetPostingRule r{};
  NewSmallAssetPostingRuleDefaults(r);
  r.DP = " 7";
  r.AccountMD = md;
  r.AccountDAL = dal;
  r.Amount = amount;
  NormaliseSmallAssetPostingRule(r);
  return r;
}

// The two totals are the inputs of the amount calculation: the total after the movement and the
// total before it. Everything else is constant, so a difference between cases comes from the type,
// the totals, the rule or the card.
TSmallAssetMovement Movement(uint8_t type, double total, double oldTotal) {
  TSmallAssetMovement m{};
  NewSmallAssetMovementDefaults(m);
  m.PODDRPO = " 7";
  m.POTYPPOHYB = type;
  m.POFAKTURA = "0000012345";
  m.DMINVCIS = "     123";
  m.DMDRUH = " 3";
  m.DMSTREDISK = "12345";
  m.DMCELKCENA = total;
  m.DMSCELKCEN = oldTotal;
  m.DMDZMENY = common::DMYToDate(20, 3, 2024);
  return m;
}

TSmallAssetCard Card(std::string_view kind) {
  TSmallAssetCard c{};
  c.DMINVCIS = "     123";
  c.DMDRUH = kind;
  // The two leading blanks are there on purpose: the text expected in field 15 has the name
  // without them.
  c.DMNAZEV = "  Židle kancelářská"_kam;
  return c;
}

TEST_F(SmallAssetPostingTest, OneRuleFillsTheLinkRecord) {
  AddKind("7", smReceipt);
  LoadSmallAssetMovementKind("7");
  ledger::TLinkRecord r{};
  ASSERT_TRUE(BuildSmallAssetLinkRecord(Rule(paTotal), Movement(smReceipt, 1000, 0), Card(" 3"), r));
  const struct {
    int field;
    std::string text;
  } fields[] = {
      {1, "501000"},
      {2, "028000"},
      {3, "NM+"},
      {4, "  9103"},
      {5, " 12345"},
      {6, "0000"},
      {7, "0000"},
      {8, "000 "},  // a field of 4 takes the 3 characters padded
      {9, "00000"},
      {10, "12345"},
      {11, "000000"},
      {12, "12345"},
      {14, "000001230000000"},
      {15, std::string("Druh 7, 123, Židle kancelářská"_kam) + std::string(20, ' ')},
      {17, "0000012345"},
  };
  // The text of field 15 is 50 characters: 13 for "Druh 7, 123, ", 17 for the name and 20 blanks.
  // The Kamenicky code page has one byte per character, so these counts are also byte counts.
  for (const auto& f : fields) EXPECT_EQ(Field(r, f.field), f.text) << "field " << f.field;
  // The bytes where the ledger reads them: field 13 is the DP's number as
  // one byte, field 14 the inventory number's digits.
  const uint8_t* b = ledger::LinkBytes(r);
  EXPECT_EQ(b[96], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 97), 15), "000001230000000");
  int32_t date = 0;
  // The date is copied out with memcpy because a byte pointer should not be read as an int32_t
  // directly.
  std::memcpy(&date, b + 4, 4);
  EXPECT_EQ(date, common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(b[8] | (b[9] << 8), 12403);  // (24 + 100) x 100 + 3
  // Both sides are cut to 16 bits, since joining two bytes with | gives an int and a signed short
  // date could otherwise compare unequal.
  EXPECT_EQ(uint16_t(b[10] | (b[11] << 8)), uint16_t(common::DayNumberToShortDate(common::DMYToDate(20, 3, 2024))));
  EXPECT_DOUBLE_EQ(r.MD.ToDouble(), 1000);
  EXPECT_DOUBLE_EQ(r.DAL.ToDouble(), 0);
  for (int i = 24; i < 36; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(SmallAssetPostingTest, AmountsByPostingAmountAndMovementType) {
  AddKind("7", smReceipt);
  LoadSmallAssetMovementKind("7");
  // The total or the difference is computed first and the cancelled types then turn its sign. A
  // cancelled issue going from 500 to 300 gives 300 - 500 = -200, posted as 200; a cancelled
  // receipt of 1000 stays on the MD side as -1000 and does not move to DAL.
  const struct {
    const char* what;
    uint8_t type, amount;
    double total, oldTotal;
    bool posts;
    double md;
  } cases[] = {
      {"receipt, total", smReceipt, paTotal, 1000, 0, true, 1000},
      {"cancelled receipt, total", smCancelledReceipt, paTotal, 1000, 0, true, -1000},
      {"cancelled issue, change", smCancelledIssue, paTotalChange, 300, 500, true, 200},
      {"change, the difference", smChange, paTotalChange, 1500, 1000, true, 500},
      {"change of nothing", smChange, paTotalChange, 1000, 1000, false, 0},
      {"posting amount 0", smReceipt, paNone, 1000, 0, false, 0},
      {"issue, total", smIssue, paTotal, 250.5, 0, true, 250.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ledger::TLinkRecord r{};
    EXPECT_EQ(BuildSmallAssetLinkRecord(Rule(c.amount), Movement(c.type, c.total, c.oldTotal), Card(" 3"), r), c.posts);
    // When nothing is posted only the return value counts; the contents of the record are not
    // relied on.
    if (c.posts) {
      EXPECT_DOUBLE_EQ(r.MD.ToDouble(), c.md);
    }
  }
}

TEST_F(SmallAssetPostingTest, PlaceholderAccountTakesTheKindsStateAccount) {
  AddKind("7", smReceipt);
  LoadSmallAssetMovementKind("7");
  const struct {
    const char* kind;
    const char* md;
    const char* dal;
  } cases[] = {
      {" 3", "022100", "022100"},  // the kind's 'S' account on both sides
      {" 4", "999999", "999999"},  // a kind without it keeps the placeholder
      {"55", "999999", "999999"},  // a kind the list does not know keeps it too, never an empty account
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ledger::TLinkRecord r{};
    // The placeholder stands on both sides of the rule, so each case checks the replacement of MD
    // and of DAL.
    ASSERT_TRUE(
        BuildSmallAssetLinkRecord(Rule(paTotal, "999999", "999999"), Movement(smReceipt, 10, 0), Card(c.kind), r));
    EXPECT_EQ(Field(r, 1), c.md);
    EXPECT_EQ(Field(r, 2), c.dal);
  }
  // An account other than the placeholder passes through unchanged and the call succeeds, even for
  // a kind that has no state account.
  std::string account = "501000";
  EXPECT_TRUE(ResolveKindAccount(" 4", account));
  EXPECT_EQ(account, "501000");
}

TEST_F(SmallAssetPostingTest, PeriodDocumentsWritePairsIntoTheSmallAssetLinkFile) {
  AddKind("1", smReceipt);
  // Each document meets both rules and each rule writes a pair, so two documents give 2 x 2 x 2 =
  // 8 records.
  AddRule("1", " 0", "99", 1, "022000", paTotal, "321000");
  AddRule("1", " 0", "99", 2, "501000", paTotal, "022000");
  Store(NewDocument("1", "123", 2, 500));
  Store(NewDocument("1", "124", 1, 300));
  CloseDocumentTables();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);  // a repeated run makes the file anew
    ASSERT_TRUE(PostSmallAssetsWithProtocol(true));
    const std::vector<ledger::TLinkRecord> records = LinkRecords();
    // Stops the test here on a wrong count, as the indexes up to 6 below would otherwise run past
    // the end.
    ASSERT_EQ(records.size(), 8u);
    // The first pair: the record, then its mirror.
    EXPECT_EQ(Field(records[0], 1), "022000");
    EXPECT_EQ(Field(records[0], 2), "321000");
    EXPECT_EQ(Field(records[0], 3), "NM+");
    EXPECT_DOUBLE_EQ(records[0].MD.ToDouble(), 1000);
    // The mirror swaps the two accounts, turns NM+ into NM- and carries the same amount on the DAL
    // side. For the first document that is 2 pieces x 500 = 1000.
    EXPECT_EQ(Field(records[1], 1), "321000");
    EXPECT_EQ(Field(records[1], 2), "022000");
    EXPECT_EQ(Field(records[1], 3), "NM-");
    EXPECT_DOUBLE_EQ(records[1].DAL.ToDouble(), 1000);
    // The order is by document, then by rule, then record before mirror. Records 0 to 3 belong to
    // asset 123 and 4 to 7 to asset 124, so 4 is the second document's first rule and 6 its
    // second.
    EXPECT_EQ(Field(records[4], 14), "000001240000000");
    EXPECT_DOUBLE_EQ(records[6].MD.ToDouble(), 300);
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(SmallAssetUpdateFlagExists());
}

TEST_F(SmallAssetPostingTest, DocumentWithoutRuleGoesToTheProtocol) {
  // The movement kind exists but gets no posting rule, so the failure comes from the missing rule
  // and not from an unknown kind.
  AddKind("2", smReceipt);
  Store(NewDocument("2", "55", 1, 80));
  CloseDocumentTables();
  EXPECT_FALSE(PostSmallAssetsWithProtocol(true));
  ASSERT_EQ(shown.size(), 1u);
  const std::string protocol = shown[0];
  // The protocol is in the Kamenicky code page, so the UTF-8 literals are converted before the
  // search.
  for (const char* line : {"[Zaúčtování pohybů drobného majetku]", "  Druh pohybu :  2", "  Druh drobného majetku :  1",
                           "V číselníku zaúčtování pohybu drobného majetku chybí účetní předpis."})
    EXPECT_NE(protocol.find(Utf8ToKamenicky(line)), std::string::npos) << line;
  // The run fails but still leaves a linking file that can be opened, with no records in it;
  // LinkRecords would report a missing file as a failure of its own.
  EXPECT_TRUE(LinkRecords().empty());
}

TEST_F(SmallAssetPostingTest, ClosedPeriodIsCopiedIntoTheMonthlyLinkFile) {
  AddKind("1", smReceipt);
  AddRule("1", " 0", "99", 1, "022000", paTotal, "321000");
  Store(NewDocument("1", "123", 2, 500));
  CloseDocumentTables();
  ASSERT_TRUE(PostSmallAssetsWithProtocol(false));
  // The order matters: the period is posted first, so that its file has something to copy, and is
  // then marked closed before the monthly run.
  ASSERT_TRUE(WriteSmallAssetClosingFlag());
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  EXPECT_TRUE(SmallAssetsPostingRun(true));
  // One document with one rule makes one pair, hence 2 records after slot 0 is taken off. The size
  // is read through the shared LinkFiles().File, which the test itself opened.
  EXPECT_EQ(recfile::FileSizeInRecords(ledger::LinkFiles().File) - 1, 2);
}

}  // namespace
}  // namespace orb::smallassets::test
