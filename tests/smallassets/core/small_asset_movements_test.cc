// Movement documents applied to the cards: each movement type's change of a
// card, the cards found and made by a saved document, a correction that
// re-applies the card's later documents, the posting rules that apply to a
// document, bulk generation and the movement DBF as python3-dbfread reads
// it and as it reads back.
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/header_check.h"
#include "recfile/open_close.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movement_dbf.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using SmallAssetMovementsTest = SmallAssetDocumentsTest;

// One document on one card, by movement type: the card and the document
// after ApplyMovementToCard.
TEST_F(SmallAssetMovementsTest, EachMovementTypeChangesTheCardItsWay) {
  // The period the documents fall in. The cases expect it as the card's end after an issue and as
  // its new start after a receipt.
  const int16_t now = common::PeriodNumber("03-24");
  struct TCase {
    const char* what;
    uint8_t type;
    double docQuantity, docUnit, docTotal;
    double quantity, unit, total;  // the card after
    uint8_t disposed;
    int16_t from, to;
    double documentTotal;  // the document's total after
  };
  // The card before: 5 pieces at 100, 500, held since period 100.
  const TCase cases[] = {
      {"issue of all", smIssue, 5, 100, 450, 0, 100, 0, 1, 100, now, 500},
      {"issue of 2", smIssue, 2, 100, 200, 3, 100, 300, 0, 100, now, 200},
      {"receipt of -5", smReceipt, -5, 100, -500, 0, 100, 500, 1, now, kSmallAssetHeldPeriod, -500},
      {"receipt of 3", smReceipt, 3, 200, 600, 8, 137.5, 1100, 0, now, kSmallAssetHeldPeriod, 600},
      {"unit price", smUnitPriceChange, 4, 90, 360, 4, 90, 360, 0, 100, kSmallAssetHeldPeriod, 360},
      {"generated", smGenerated, 9, 1, 9, 5, 100, 500, 0, 100, kSmallAssetHeldPeriod, 9},
      {"cancelled issue", smCancelledIssue, 1, 100, 100, 6, 100, 600, 0, 100, kSmallAssetHeldPeriod, 100},
      {"cancelled receipt", smCancelledReceipt, 1, 100, 100, 4, 100, 400, 0, 100, now, 100},
  };
  // Worked cases. Receipt of 3 at 200: 5 + 3 = 8 pieces, 500 + 600 = 1100, and the unit price is
  // averaged to 1100 / 8 = 137.5. Issue of 2: 3 pieces and 500 - 200 = 300 remain at the old
  // price. Issue of all: the document says 450 but the card holds 500, so the document's total is
  // raised to 500 and the card ends at exactly 0.
  for (const TCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    SmallAssetMovementKinds().Record = TSmallAssetMovementKind{};  // every field open
    TSmallAssetCard c{};
    // The defaults go into the shared card record, not into a parameter, so the next line has to
    // copy them out before the case sets its own values.
    NewSmallAssetCardDefaults();
    c = SmallAssetCards().Record;
    c.DMINVCIS = "       7";
    c.DMNAZEV = "Stůl"_kam;
    c.DMMNOZSTVI = 5.0;
    c.DMJEDNCENA = 100.0;
    c.DMCELKCENA = 500.0;
    c.DMOBDOBIOD = 100;
    c.DMOBDOBIDO = kSmallAssetHeldPeriod;
    c.DMPOCETDOK = 4;
    // Kept for the generated type, which has to leave nearly the whole card as it stood here.
    const TSmallAssetCard before = c;
    TSmallAssetMovement m{};
    NewSmallAssetMovementDefaults(m);
    m.PODDRPO = "12";
    m.PODOKLAD = "    42";
    m.POFAKTURA = "      9999";
    m.POTYPPOHYB = tc.type;
    // Number, name and kind differ from the card's, so a field taken over from the document can be
    // told from one left alone.
    m.DMINVCIS = "       8";
    m.DMNAZEV = "Skříň"_kam;
    m.DMDRUH = " 3";
    m.DMMNOZSTVI = tc.docQuantity;
    m.DMJEDNCENA = tc.docUnit;
    m.DMCELKCENA = tc.docTotal;
    // Both arguments may change: the card takes the movement, and the document's total may be
    // rewritten to match what the card held.
    ApplyMovementToCard(c, m);
    EXPECT_DOUBLE_EQ(double(c.DMMNOZSTVI), tc.quantity);
    EXPECT_DOUBLE_EQ(double(c.DMJEDNCENA), tc.unit);
    EXPECT_DOUBLE_EQ(double(c.DMCELKCENA), tc.total);
    EXPECT_DOUBLE_EQ(double(m.DMCELKCENA), tc.documentTotal);
    EXPECT_EQ(c.Disposed, tc.disposed);
    EXPECT_EQ(int(c.DMOBDOBIOD), tc.from);
    EXPECT_EQ(int(c.DMOBDOBIDO), tc.to);
    // Every type takes the last-movement fields; the counter is the stamp's.
    EXPECT_EQ(c.DMPOSLPOHY.view(), "12");
    EXPECT_EQ(c.DMPOSLDOKL.view(), "    42");
    EXPECT_EQ(c.DMFAKTURA.view(), "      9999");
    EXPECT_EQ(int(c.DMPOCETDOK), 4);
    if (tc.type == smGenerated) {
      // Nothing else of the card changes.
      TSmallAssetCard expected = before;
      // The fields already checked above are copied over, so the comparison that follows speaks
      // only for the rest of the card.
      expected.DMPOSLPOHY = c.DMPOSLPOHY;
      expected.DMPOSLDOKL = c.DMPOSLDOKL;
      expected.DMFAKTURA = c.DMFAKTURA;
      expected.Disposed = c.Disposed;
      // Compared as raw bytes, so a change to any field not copied just above fails the case, even
      // one that this test does not name.
      EXPECT_EQ(std::memcmp(&expected, &c, sizeof c), 0);
    } else {
      EXPECT_EQ(c.DMINVCIS.view(), "       8");
      EXPECT_EQ(c.DMDRUH.view(), " 3");
    }
  }
  // A field the kind keeps read-only stays the card's.
  std::memset(SmallAssetMovementKinds().Record.Access, faReadOnly, kKindAccessFlagCount);
  TSmallAssetCard c{};
  c.DMDRUH = " 1";
  TSmallAssetMovement m{};
  m.POTYPPOHYB = smReceipt;
  m.DMDRUH = " 3";
  // With the flags read-only the document's kind 3 must not reach the card, although a receipt
  // took the kind over in the loop above, where the fields were open.
  ApplyMovementToCard(c, m);
  EXPECT_EQ(c.DMDRUH.view(), " 1");
}

// Each step works on the cards the one before left, so the documents cannot be reordered. Card 10
// runs through quantities 5, 6, 4, 4 and totals 500, 600, 400, 320, and new cards take the
// internal numbers 1, 2, 3 in the order they are made.
TEST_F(SmallAssetMovementsTest, SavedDocumentsFindAndMakeTheirCards) {
  AddKind("1", smReceipt);
  AddKind("8", smTransfer);
  AddKind("7", smUnitPriceChange);
  // A receipt in an empty card file makes internal number 1.
  TSmallAssetMovement& m = NewDocument("1", "10", 5, 100);
  Store(m);
  TSmallAssetCard a = CardOf("10");
  EXPECT_EQ(int(a.DMINTCIS), 1);
  EXPECT_EQ(int(a.DMPOCETDOK), 1);
  EXPECT_DOUBLE_EQ(double(a.DMMNOZSTVI), 5);
  EXPECT_DOUBLE_EQ(double(a.DMCELKCENA), 500);
  // The save writes its results back into the document: the internal number of the card it found
  // or made, and the document's order on that card.
  EXPECT_EQ(int(m.TargetCard), 1);
  EXPECT_EQ(int(m.DMPORADIAK), 1);

  // A document from the card is its source and target: the counter goes
  // up by two.
  TSmallAssetMovement& more = DocumentFromCard("1", "10");
  more.DMMNOZSTVI = 1.0;
  more.DMCELKCENA = 100.0;
  Store(more);
  a = CardOf("10");
  EXPECT_EQ(int(a.DMPOCETDOK), 3);
  // The document's order is the counter's new value, 1 + 2 = 3, so no document on this card has
  // order 2. The correction test further down depends on such gaps.
  EXPECT_EQ(int(more.DMPORADIAK), 3);
  EXPECT_EQ(int(more.SourceCard), 1);
  EXPECT_EQ(int(more.TargetCard), 1);
  EXPECT_DOUBLE_EQ(double(a.DMMNOZSTVI), 6);

  // A transfer to a new inventory number moves the quantity.
  TSmallAssetMovement& t = DocumentFromCard("8", "10");
  // No card has this number yet, so the transfer has to make one. Card 10 stays the source because
  // the document was started from it.
  t.DMINVCIS = "      11";
  t.DMMNOZSTVI = 2.0;
  t.DMCELKCENA = 200.0;
  Store(t);
  a = CardOf("10");
  const TSmallAssetCard b = CardOf("11");
  EXPECT_DOUBLE_EQ(double(a.DMMNOZSTVI), 4);
  EXPECT_DOUBLE_EQ(double(a.DMCELKCENA), 400);
  EXPECT_DOUBLE_EQ(double(b.DMMNOZSTVI), 2);
  EXPECT_DOUBLE_EQ(double(b.DMCELKCENA), 200);
  EXPECT_EQ(int(b.DMINTCIS), 2);
  EXPECT_EQ(int(t.SourceCard), 1);
  EXPECT_EQ(int(t.TargetCard), 2);
  EXPECT_TRUE(warnings.empty());

  // A unit-price change finds its card by the internal number whatever the
  // price, and replaces quantity and both prices.
  TSmallAssetMovement& price = DocumentFromCard("7", "10");
  // The card's price is 100, so a lookup that compared the old unit price would miss it. The new
  // total is 4 pieces at 80, 320.
  price.DMSJEDNCEN = 1.0;
  price.DMJEDNCENA = 80.0;
  price.DMCELKCENA = 320.0;
  Store(price);
  a = CardOf("10");
  EXPECT_DOUBLE_EQ(double(a.DMMNOZSTVI), 4);
  EXPECT_DOUBLE_EQ(double(a.DMJEDNCENA), 80);
  EXPECT_DOUBLE_EQ(double(a.DMCELKCENA), 320);
  EXPECT_EQ(int(price.SourceCard), 1);
  EXPECT_EQ(int(price.TargetCard), 1);
  EXPECT_TRUE(warnings.empty());

  // A transfer whose source card is gone warns and still makes its target.
  TSmallAssetMovement& lost = NewDocument("8", "12", 1, 50);
  // No card 99 exists. The source side can then only warn, while the target side still makes card
  // 12 with the next internal number.
  lost.DMSINVCIS = "      99";
  Store(lost);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nemohu najít původní kartu. Doklad č."), std::string::npos);
  EXPECT_EQ(int(CardOf("12").DMINTCIS), 3);
}

// The movement file in each older record length, written with documents of
// the older layouts, opens converted: the fields each step fills and the
// cards the documents are found on.
TEST_F(SmallAssetMovementsTest, OlderDocumentLayoutsOpenUpgraded) {
  // The conversion and the rebuild services have to be in place before a file of an older length
  // is opened, and the hook answers yes to any question asked on the way, since nobody is there to
  // reply.
  InstallSmallAssetMovementConversion();
  recfile::InstallRebuildServices();
  QuestionHook.Set([](std::string_view) { return true; });
  AddKind("1", smReceipt);
  AddKind("8", smTransfer);
  // Both documents are first stored in today's layout, so that cards 10 and 11 exist when the
  // conversion looks for them. They are kept as copies because the older images below are cut from
  // them.
  TSmallAssetMovement receipt = NewDocument("1", "10", 5, 100);
  Store(receipt);
  TSmallAssetMovement transfer = DocumentFromCard("8", "10");
  transfer.DMINVCIS = "      11";
  transfer.DMMNOZSTVI = 2.0;
  transfer.DMCELKCENA = 200.0;
  Store(transfer);
  // The conversion is expected to write these two internal numbers into the documents, so the test
  // stops here if the cards were numbered otherwise.
  ASSERT_EQ(int(CardOf("10").DMINTCIS), 1);
  ASSERT_EQ(int(CardOf("11").DMINTCIS), 2);

  using Image = std::vector<uint8_t>;
  auto bytes = [](const TSmallAssetMovement& m) {
    const auto* p = reinterpret_cast<const uint8_t*>(&m);
    return Image(p, p + sizeof m);
  };
  // Today's document in the 291-byte layout of versions 0 and 1.
  auto layout1 = [&bytes](TSmallAssetMovement m, uint8_t version, std::string_view invoice) {
    // The document is taken by value, so the older version number does not touch the caller's
    // copy.
    m.Version = version;
    const Image now = bytes(m);
    Image old(kSmallAssetMovementLength1, 0);
    // Bytes 0 to 28 stand at the same place in both layouts. The invoice then takes bytes 29 to 35
    // in the old layout and 29 to 39 in today's, so everything after it lies 4 bytes lower in the
    // old image.
    std::memcpy(old.data(), now.data(), 29);
    const TStr<6> inv(invoice);
    std::memcpy(old.data() + 29, &inv, sizeof inv);
    // Copies the 253 bytes up to old offset 289. The last two of the 291 bytes keep the zero they
    // were filled with.
    std::memcpy(old.data() + 36, now.data() + 40, 289 - 36);
    return old;
  };
  auto cut = [&bytes](TSmallAssetMovement m, uint8_t version, size_t length) {
    m.Version = version;
    Image old = bytes(m);
    // From version 2 on the record only grew at its end, so an older image is today's record with
    // the tail cut off.
    old.resize(length);
    return old;
  };
  // The file written anew in the record length, opened (converted) and
  // read in document order.
  auto reopen = [](uint16_t length, const std::vector<Image>& records) {
    // The file has to be closed before it is removed, and the index goes together with the data,
    // so that no key of the earlier contents survives into the new file.
    CloseSmallAssetMovements();
    for (const char* ext : {".DAT", ".IX"}) fs::remove(platform::NativeFileName(SmallAssetMovementFileName() + ext));
    recfile::PRecordFile f = nullptr;
    SetupSmallAssetMovementFile(f);
    // Set between setup and creation, so that the file is created with the older length and the
    // later open finds a file that needs converting.
    f->RecordLength = length;
    EXPECT_TRUE(recfile::CreateAndOpenRecordFile(f));
    for (const Image& r : records) {
      // Padded with zeros to today's length, so that code which treats the buffer as a whole
      // record does not read past the end of a shorter image.
      Image buffer(kSmallAssetMovementLength, 0);
      std::memcpy(buffer.data(), r.data(), r.size());
      EXPECT_TRUE(recfile::AddRecordWithKeys(f, buffer.data()));
    }
    recfile::CloseRecordFile(f);
    // This descriptor served only to write the old file. It is closed and released before the
    // module opens the same file through its own.
    recfile::DisposeRecordFile(f);
    OpenSmallAssetMovements();
    // Proof that the open converted the file: it was created with the shorter length and now has
    // today's.
    EXPECT_EQ(SmallAssetMovements().File->RecordLength, kSmallAssetMovementLength);
    std::vector<TSmallAssetMovement> read;
    std::string key;
    int32_t number = 0;
    // An empty key finds the first entry of key 1, and each step moves to the next, so the result
    // follows the document numbers and not the order of writing.
    for (bool found = recfile::SearchKeyAtLeast(SmallAssetMovements().File, key, number, 1); found;
         found = recfile::NextKeyEntry(SmallAssetMovements().File, key, number, 1)) {
      read.emplace_back();
      EXPECT_TRUE(recfile::ReadRecordAt(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&read.back()), number));
    }
    // The walk ends on a search that finds nothing. The status is cleared so that this expected
    // end is not taken for an error by the next call.
    recfile::ResetEngineStatus();
    return read;
  };

  // Versions 1 and 0 (291 bytes).
  TSmallAssetMovement oldReceipt = receipt;
  // The fields the upgrade has to fill are emptied here: the type comes from the movement kind,
  // the date from the document's period, and the old stock item from the new one.
  oldReceipt.POTYPPOHYB = 0;
  oldReceipt.PODATUMPO = 0;
  oldReceipt.DMSTREDISK = "   ";
  oldReceipt.DMSSKLPOL = "";
  // A marker value. Version 1 has to keep it, while the same 7 in the version 0 document below has
  // to be cleared.
  oldReceipt.DMSMNOZSTV = 7.0;
  TSmallAssetMovement oldTransfer = transfer;
  oldTransfer.DMSMNOZSTV = 7.0;
  oldTransfer.DMSJEDNCEN = 8.0;
  oldTransfer.DMSCELKCEN = 56.0;
  std::vector<TSmallAssetMovement> read =
      reopen(kSmallAssetMovementLength1, {layout1(oldReceipt, 1, "123"), layout1(oldTransfer, 0, "45")});
  ASSERT_EQ(read.size(), 2u);
  const TSmallAssetMovement& r1 = read[0];
  EXPECT_EQ(int(r1.Version), 5);
  EXPECT_EQ(r1.POFAKTURA.view(), "       123");
  EXPECT_EQ(int(r1.POTYPPOHYB), smReceipt);
  // The empty date becomes the first day of the period 03-24. The second document had a date of
  // its own and keeps it, as checked below.
  EXPECT_EQ(int32_t(r1.PODATUMPO), int32_t(common::DMYToDate(1, 3, 2024)));
  EXPECT_EQ(r1.DMSTREDISK.view(), "    0");
  EXPECT_EQ(r1.DMSSKLPOL.view(), r1.DMSKLPOL.view());
  EXPECT_DOUBLE_EQ(double(r1.DMSMNOZSTV), 7.0);  // version 1 keeps its old state
  EXPECT_EQ(r1.DMINVCIS.view(), receipt.DMINVCIS.view());
  EXPECT_DOUBLE_EQ(double(r1.DMCELKCENA), 500);
  EXPECT_EQ(int(r1.DMPORADIAK), int(receipt.DMPORADIAK));
  EXPECT_EQ(int(r1.TargetCard), 1);
  EXPECT_EQ(int(r1.SourceCard), 0);  // a receipt names no card
  EXPECT_EQ(r1.OldName.view(), CardOf("10").DMNAZEV.view());
  const TSmallAssetMovement& r2 = read[1];
  EXPECT_EQ(r2.POFAKTURA.view(), "        45");
  EXPECT_EQ(int(r2.POTYPPOHYB), smTransfer);
  EXPECT_EQ(int32_t(r2.PODATUMPO), int32_t(transfer.PODATUMPO));
  // Version 0 loses the markers 7, 8 and 56: the old quantity, price and total all come back as
  // zero.
  EXPECT_DOUBLE_EQ(double(r2.DMSMNOZSTV), 0.0);
  EXPECT_DOUBLE_EQ(double(r2.DMSJEDNCEN), 0.0);
  EXPECT_DOUBLE_EQ(double(r2.DMSCELKCEN), 0.0);
  EXPECT_EQ(int(r2.TargetCard), 2);
  EXPECT_EQ(int(r2.SourceCard), 1);

  // Version 2 (293 bytes): its unused bytes where the card numbers now
  // stand are never taken for them.
  TSmallAssetMovement v2 = transfer;
  // Only cards 1 and 2 exist, so a 55 or 66 that came through would show at once. The right
  // numbers have to be found again from the inventory numbers.
  v2.TargetCard = 55;
  v2.SourceCard = 66;
  read = reopen(kSmallAssetMovementLength2, {cut(v2, 2, kSmallAssetMovementLength2)});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(int(read[0].TargetCard), 2);
  EXPECT_EQ(int(read[0].SourceCard), 1);
  EXPECT_EQ(read[0].POFAKTURA.view(), transfer.POFAKTURA.view());
  EXPECT_EQ(int(read[0].POSTANICE), int(transfer.POSTANICE));

  // Versions 3 and 4 (294 bytes): the old name from the card the new state
  // finds, empty when there is none; the card numbers kept.
  TSmallAssetMovement lost = receipt;
  // Its own document number keeps it from clashing with the receipt on the main key and sorts it
  // second, which is why it is expected in read[1].
  lost.PODOKLAD = "     9";
  lost.DMINVCIS = "      77";
  // No card has inventory number 77, so the document names none and the lookup of the old name has
  // nothing to find.
  lost.TargetCard = 0;
  read = reopen(kSmallAssetMovementLength4,
                {cut(receipt, 3, kSmallAssetMovementLength4), cut(lost, 4, kSmallAssetMovementLength4)});
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(int(read[0].Version), 5);
  EXPECT_EQ(read[0].OldName.view(), CardOf("10").DMNAZEV.view());
  EXPECT_EQ(int(read[0].TargetCard), 1);
  EXPECT_EQ(read[1].OldName.view(), "");
  EXPECT_EQ(read[1].DMINVCIS.view(), "      77");
  // The conversion context is shared state that outlives this test, so it is put back to its
  // default values.
  SmallAssetMovementConversionContext() = TSmallAssetMovementConversionContext{};
}

// Three documents on one card; the middle one corrected. The middle one was
// entered from the card (its source and target coincide, so the card's
// orders have a gap after it).
TEST_F(SmallAssetMovementsTest, CorrectionReappliesTheLaterDocumentsOnce) {
  AddKind("1", smReceipt);
  AddKind("2", smIssue);
  // The save check refuses a document that no posting rule matches, so both movement kinds get a
  // rule over the whole range 0 to 99.
  AddRule("1", " 0", "99", 1);
  AddRule("2", " 0", "99", 1);
  TSmallAssetMovement& d1 = NewDocument("1", "5", 5, 100);
  Store(d1);
  TSmallAssetMovement& d2 = DocumentFromCard("2", "5");
  d2.DMMNOZSTVI = 2.0;
  d2.DMCELKCENA = 200.0;
  // An issue without a disposal date is refused by the save check, so the correction below would
  // fail for the wrong reason.
  d2.DMDVYRAZEN = common::WorkingDate();
  const int32_t d2Number = Store(d2);
  // The orders on card 5 now run 1, 3 and, after the next document, 5, because each document made
  // from the card raises the counter by two.
  EXPECT_EQ(int(d2.DMPORADIAK), 3);
  TSmallAssetMovement& d3 = DocumentFromCard("2", "5");
  d3.DMMNOZSTVI = 1.0;
  d3.DMCELKCENA = 100.0;
  d3.DMDVYRAZEN = common::WorkingDate();
  const int32_t d3Number = Store(d3);
  EXPECT_DOUBLE_EQ(double(CardOf("5").DMMNOZSTVI), 2);

  // The correction: the issue of 2 becomes an issue of 3.
  auto& t = SmallAssetMovements();
  ASSERT_TRUE(recfile::ReadRecordAt(t.File, t.Bytes(), d2Number));
  // The saved copy is the state whose effect the correction takes back, so it has to be made after
  // the read and before the first edit.
  t.Saved = t.Record;
  // Tells the correction which stored record is being changed. Together with the saved copy and
  // the correction mode it separates this save from that of a new document.
  t.File->CurrentRecord = d2Number;
  t.Record.DMMNOZSTVI = 3.0;
  t.Record.DMCELKCENA = 300.0;
  SmallAssetMovementWork().CorrectionMode = true;
  int field = -1;
  std::string message;
  ASSERT_TRUE(CheckAndApplySmallAssetMovement(field, message)) << message;
  t.File->UpdateMode = 1;
  // The check has only changed the cards and the other documents. The corrected record itself is
  // stored here, and the old image is passed along with the new one.
  ASSERT_TRUE(recfile::StoreEditedRecord(t.File, t.SavedBytes(), t.Bytes()));
  const TSmallAssetCard card = CardOf("5");
  EXPECT_DOUBLE_EQ(double(card.DMMNOZSTVI), 1);  // 5 - 3 - 1: the third document once
  EXPECT_DOUBLE_EQ(double(card.DMCELKCENA), 100);
  // The correction closes the gaps: the orders 1, 3, 5 become 1, 2, 3 and the card's counter drops
  // to 3 with them.
  EXPECT_EQ(int(t.Record.DMPORADIAK), 2);
  TSmallAssetMovement third{};
  ASSERT_TRUE(recfile::ReadRecordAt(t.File, reinterpret_cast<uint8_t*>(&third), d3Number));
  EXPECT_EQ(int(third.DMPORADIAK), 3);
  EXPECT_EQ(int(card.DMPOCETDOK), 3);

  // The later document gone: "Chyba v aktualizaci." and the card as before.
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(t.File, reinterpret_cast<uint8_t*>(&third), d3Number));
  ASSERT_TRUE(recfile::ReadRecordAt(t.File, t.Bytes(), d2Number));
  t.Saved = t.Record;
  t.File->CurrentRecord = d2Number;
  t.Record.DMMNOZSTVI = 4.0;
  t.Record.DMCELKCENA = 400.0;
  EXPECT_FALSE(CheckAndApplySmallAssetMovement(field, message));
  EXPECT_EQ(message, "Chyba v aktualizaci."_kam);
  EXPECT_EQ(field, 0);
  const TSmallAssetCard after = CardOf("5");
  // A refused correction must leave no half-done work: the card is byte for byte what the first
  // correction left, with quantity 1 and total 100.
  EXPECT_EQ(std::memcmp(&after, &card, sizeof card), 0);
}

// A correction whose new state names no card (the inventory number typed
// anew): the card it came from carries other documents, so it is kept and
// the correction refused, where deleting it would lose their state.
TEST_F(SmallAssetMovementsTest, CorrectionWithoutItsCardKeepsTheSourceCard) {
  AddKind("1", smReceipt);
  AddKind("2", smIssue);
  AddRule("1", " 0", "99", 1);
  AddRule("2", " 0", "99", 1);
  Store(NewDocument("1", "5", 5, 100));
  TSmallAssetMovement& issue = DocumentFromCard("2", "5");
  issue.DMMNOZSTVI = 2.0;
  issue.DMCELKCENA = 200.0;
  issue.DMDVYRAZEN = common::WorkingDate();
  const int32_t issueNumber = Store(issue);
  // The state the refusal has to preserve: 5 received and 2 issued leave 3.
  const TSmallAssetCard before = CardOf("5");
  ASSERT_DOUBLE_EQ(double(before.DMMNOZSTVI), 3);

  auto& t = SmallAssetMovements();
  ASSERT_TRUE(recfile::ReadRecordAt(t.File, t.Bytes(), issueNumber));
  t.Saved = t.Record;
  t.File->CurrentRecord = issueNumber;
  // Only the new inventory number changes, and no card 7 exists. The document's old side still
  // points to card 5, which also carries the receipt.
  t.Record.DMINVCIS = "       7";
  SmallAssetMovementWork().CorrectionMode = true;
  int field = -1;
  std::string message;
  EXPECT_FALSE(CheckAndApplySmallAssetMovement(field, message));
  // The mode is shared state, so it is switched off before the checks that could end the test
  // early.
  SmallAssetMovementWork().CorrectionMode = false;
  EXPECT_EQ(message, "Chyba v aktualizaci."_kam);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("mění kartu inv.číslo [5], která nese i další doklady"), std::string::npos) << warnings[0];
  const TSmallAssetCard kept = CardOf("5");
  EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
  // The count is still 1: card 5 was not deleted, and no card 7 was made for the refused document.
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetCards().File), 1);
}

// A rule applies when its DP equals the document's and the card's kind lies within its range, both
// ends included. Kind 12 lies in 0 to 99 and 10 to 20 but not in 0 to 9, so it gets the accounts
// 200000 and 300000; kind 5 gets 100000 and 200000. "03" has to match the rules of "3".
TEST_F(SmallAssetMovementsTest, PostingRulesApplyByKindRange) {
  AddRule("3", " 0", " 9", 1, "100000");
  AddRule("3", " 0", "99", 1, "200000");
  AddRule("3", "10", "20", 2, "300000");
  AddRule("4", " 0", "99", 1, "400000");
  struct TCase {
    const char* dp;
    const char* kind;
    std::vector<std::string> accounts;
  };
  const TCase cases[] = {
      {"3", "12", {"200000", "300000"}},
      {"03", "15", {"200000", "300000"}},
      {"3", "5", {"100000", "200000"}},
      {"3", "21", {"200000"}},
      {"5", "1", {}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> got;
    // The callback gets the matching rules one by one, and the list comparison checks their order
    // as well. The return value says whether there was a match, which is false for DP 5.
    const bool any = ForEachMatchingPostingRule(
        c.dp, c.kind, [&got](const TSmallAssetPostingRule& r) { got.push_back(r.AccountMD.str()); });
    EXPECT_EQ(got, c.accounts) << c.dp << "/" << c.kind;
    EXPECT_EQ(any, !c.accounts.empty());
  }
  // The save check of a rule.
  TSmallAssetPostingRule r{};
  NewSmallAssetPostingRuleDefaults(r);
  int field = -1;
  EXPECT_EQ(ValidateSmallAssetPostingRule(r, field), "Druh pohybu nesmí být nulový."_kam);
  EXPECT_EQ(field, 0);
  r.DP = " 3";
  r.KindFrom = "12";
  // The blank in front matters: as text " 9" sorts below "12", just as 9 is below 12, whereas "9"
  // without it would sort above.
  r.KindTo = " 9";
  EXPECT_EQ(ValidateSmallAssetPostingRule(r, field), "Druh drob.majetku [Od] je větší než drob.majetku [Do]."_kam);
  EXPECT_EQ(field, 2);
  r.KindTo = "12";
  // Equal bounds are accepted: a range of 12 to 12 covers the single kind 12.
  EXPECT_EQ(ValidateSmallAssetPostingRule(r, field), "");
  // The list row: the accounts of the card's kind as "ÚčetDM".
  r.AccountMD = "999999";
  r.AccountDAL = "501";
  r.Amount = paTotal;
  r.Order = 7;
  NormaliseSmallAssetPostingRule(r);
  // The row shows the word in place of the account 999999, while 501 appears as it is. The range
  // is the 12 to 12 accepted above.
  EXPECT_EQ(SmallAssetPostingRuleRow(r),
            "  3  12..12  " + std::string("ÚčetDM"_kam) + "  501          7  " + SmallAssetPostingAmountText(paTotal));
}

// The check stops at the first fault, so each case has to satisfy the checks that run before its
// own. The untouched document already fails for want of a disposal date, yet the first three cases
// report their own fault, which shows that those checks come earlier.
TEST_F(SmallAssetMovementsTest, SaveCheckRefusesInOrder) {
  AddKind("2", smIssue);
  struct TCase {
    const char* what;
    void (*change)(TSmallAssetMovement&);
    int field;
    std::string_view message;
  };
  const TCase cases[] = {
      {"no DP", [](TSmallAssetMovement& m) { m.PODDRPO = " 0"; }, 2,
       "Druh pohybu drobného majetku musí být vyplněn."_kam},
      {"no name", [](TSmallAssetMovement& m) { m.DMNAZEV = ""; }, 8, "Název musí být vyplněn."_kam},
      {"no classification", [](TSmallAssetMovement& m) { m.DMDZARAZEN = 0; }, 26,
       "Datum zařazení musí být zadaný."_kam},
      {"issue without disposal", [](TSmallAssetMovement&) {}, 28, "Datum vyřazení musí být zadaný."_kam},
      {"issue of 0",
       [](TSmallAssetMovement& m) {
         // With a valid disposal date set, the check gets past the dates and reaches the quantity.
         m.DMDVYRAZEN = m.DMDZARAZEN;
         m.DMMNOZSTVI = 0.0;
       },
       11, "Při výdeji musí být množství větší než nula."_kam},
      {"disposal before classification", [](TSmallAssetMovement& m) { m.DMDVYRAZEN = m.DMDZARAZEN - 1; }, 28,
       "Datum vyřazení je menší než datum zařazení."_kam},
      {"no rule", [](TSmallAssetMovement& m) { m.DMDVYRAZEN = m.DMDZARAZEN; }, 0, "Chyba v účetním předpisu."_kam},
  };
  std::vector<std::string> asked;
  MissingSmallAssetRuleHook.Set([&asked](std::string_view dp, std::string_view kind) {
    // The views are copied into a string of their own, because the list is read long after the
    // call that passed them has ended.
    asked.push_back(std::string(dp) + "/" + std::string(kind));
  });
  for (const TCase& c : cases) {
    TSmallAssetMovement& m = NewDocument("2", "5", 1, 10);
    c.change(m);
    int field = -1;
    std::string message;
    EXPECT_FALSE(CheckAndApplySmallAssetMovement(field, message)) << c.what;
    EXPECT_EQ(field, c.field) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
  // One entry for the whole table: the rules are looked up only when the field checks have passed,
  // so only the last case gets as far as the question.
  EXPECT_EQ(asked, std::vector<std::string>{" 2/ 1"});
  // The hook holds a reference to a local list, so it has to be taken out before the test returns.
  MissingSmallAssetRuleHook.Reset();
  // None of the refused saves may leave a card behind, not even the last one, which failed only on
  // the missing rule.
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetCards().File), 0);
}

// A rule added while the save asks for the missing one is the user's own
// record: it stays though that save fails, and the next save finds it.
TEST_F(SmallAssetMovementsTest, ARuleAddedFromTheMissingRulesQuestionStays) {
  AddKind("1", smReceipt);
  int asked = 0;
  // The rule is stored from inside the running save, so what undoes that save must not take the
  // rule along.
  MissingSmallAssetRuleHook.Set([&asked](std::string_view, std::string_view) {
    ++asked;
    AddRule("1", " 0", "99", 1, "501000", paTotal, "321000");
  });
  NewDocument("1", "5", 2, 100);
  int field = -1;
  std::string message;
  // The rule added meanwhile does not rescue this save: it still ends with the error, and only a
  // new attempt looks the rules up again.
  EXPECT_FALSE(SaveSmallAssetMovementDocument(field, message));
  EXPECT_EQ(message, "Chyba v účetním předpisu."_kam);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetPostingRules().File), 1);
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetCards().File), 0);
  // The same document is still in the shared record and can be saved again without being entered
  // anew. This time the rule is found, so the question is not asked a second time.
  EXPECT_TRUE(SaveSmallAssetMovementDocument(field, message)) << message;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetMovements().File), 1);
  EXPECT_DOUBLE_EQ(double(CardOf("5").DMMNOZSTVI), 2);
  MissingSmallAssetRuleHook.Reset();
}

// Three marked cards, a rule for kinds 1 to 5 only: the card of kind 7
// keeps its state, and all three documents are stored.
TEST_F(SmallAssetMovementsTest, BulkGenerationStoresEveryDocument) {
  AddKind("1", smReceipt);
  AddRule("1", " 1", " 5", 1);
  for (auto [inv, kind] : {std::pair{"1", "1"}, std::pair{"2", "2"}, std::pair{"3", "7"}}) {
    TSmallAssetMovement& m = NewDocument("1", inv, 2, 50);
    m.DMDRUH = kind;
    NormaliseSmallAssetMovement(m);
    // No document is stored here, so the movement file is still empty when the generation starts
    // and the count of 3 below belongs to the generated documents alone.
    ASSERT_TRUE(ApplyNewMovement(m));  // cards only
  }
  // The generating kind leaves only the quantity and total to the template.
  AddKind("5", smReceipt, faReadOnly);
  {
    TSmallAssetMovementKind k{};
    k.Code = " 5";
    ASSERT_TRUE(recfile::ReadRecordByMainKey(SmallAssetMovementKinds().File, reinterpret_cast<uint8_t*>(&k)));
    // The update takes the old and the new image, so the record is copied before its flags change.
    const TSmallAssetMovementKind old = k;
    // Fields are numbered from 1 and the array from 0, hence the minus one. Fields 18 and 20 are
    // the two left open, quantity and total.
    k.Access[18 - 1] = faFull;
    k.Access[20 - 1] = faFull;
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindKeyExact(SmallAssetMovementKinds().File, " 5", n, 1));
    ASSERT_TRUE(recfile::UpdateRecord(SmallAssetMovementKinds().File, reinterpret_cast<const uint8_t*>(&old),
                                      reinterpret_cast<const uint8_t*>(&k), n));
  }
  AddRule("5", " 1", " 5", 1);
  int missing = 0;
  MissingSmallAssetRuleHook.Set([&missing](std::string_view, std::string_view) { ++missing; });
  // The template adds 1 piece and a total of 50 to each card. Its inventory number and unit price
  // are not meant for the cards, as those fields are read-only for this kind.
  TSmallAssetMovement& templ = NewDocument("5", "0", 1, 0);
  templ.DMCELKCENA = 50.0;
  SmallAssetMovementWork().BulkGeneration = true;
  // The return value is true for the card of kind 7 as well: in bulk mode a missing rule does not
  // stop the document from being stored.
  for (const char* inv : {"1", "2", "3"}) EXPECT_TRUE(GenerateSmallAssetMovement(CardOf(inv))) << inv;
  MissingSmallAssetRuleHook.Reset();
  // Only kind 7 lies outside the range 1 to 5, so the question is asked once for three cards.
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(recfile::UsedRecordCount(SmallAssetMovements().File), 3);
  EXPECT_DOUBLE_EQ(double(CardOf("1").DMMNOZSTVI), 3);
  EXPECT_DOUBLE_EQ(double(CardOf("2").DMMNOZSTVI), 3);
  EXPECT_DOUBLE_EQ(double(CardOf("3").DMMNOZSTVI), 2);
  // 2 pieces at 50 made 100, and the template's 50 brings it to 150. Card 3 has no rule and stays
  // at 2 pieces.
  EXPECT_DOUBLE_EQ(double(CardOf("1").DMCELKCENA), 150);
  // The documents carry their cards and the next numbers.
  for (auto [number, inv] :
       {std::pair{"     1", "       1"}, std::pair{"     2", "       2"}, std::pair{"     3", "       3"}}) {
    TSmallAssetMovement d{};
    d.PODOKLAD = number;
    // The document number alone makes up the main key, so filling PODOKLAD is enough for the read.
    ASSERT_TRUE(recfile::ReadRecordByMainKey(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&d))) << number;
    EXPECT_EQ(d.DMINVCIS.view(), inv);
    EXPECT_EQ(d.PODDRPO.view(), " 5");
  }
  // The shared record keeps the last number given out.
  EXPECT_EQ(SmallAssetMovements().Record.PODOKLAD.view(), "     3");
}

TEST_F(SmallAssetMovementsTest, DeletionRuleAndFirstPeriod) {
  // With no document stored the first period is 0, and asking for it leaves the movement file
  // open.
  EXPECT_EQ(FirstSmallAssetMovementPeriod(), 0);
  EXPECT_TRUE(SmallAssetMovements().IsOpen());
  TSmallAssetMovement m{};
  NewSmallAssetMovementDefaults(m);
  // Starts at a value that is neither expected result, so the 0 below must have been written by
  // the call.
  uint8_t reason = 9;
  EXPECT_TRUE(CanCancelSmallAssetMovement(m, reason));
  EXPECT_EQ(reason, 0);
  // The working period has not changed, but a document that has this date set may no longer be
  // deleted.
  m.PODATUZA = common::WorkingDate();
  EXPECT_FALSE(CheckSmallAssetMovementDelete(reinterpret_cast<uint8_t*>(&m)));
  m.POOBDOBI = "02-24";
  EXPECT_FALSE(CanCancelSmallAssetMovement(m, reason));
  EXPECT_EQ(reason, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nelze zrušit. Doklad je uzavřen."), std::string::npos);
  // Added straight to the file without the save check, so a document of an earlier period can be
  // stored and the first period moves from 0 to February.
  ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
  EXPECT_EQ(FirstSmallAssetMovementPeriod(), common::PeriodNumber("02-24"));
  // Key 7 stays empty whatever is stored.
  std::string key = "x";
  // The key goes in with text in it, so an empty result shows that the builder clears it and does
  // not merely leave it alone.
  BuildSmallAssetMovementKey(key, reinterpret_cast<uint8_t*>(&m), 7);
  EXPECT_TRUE(key.empty());
}

// One document goes out to a DBF, is read by a reader independent of this code, and comes back
// through our own reader to be compared byte for byte. A second file then holds numbers that do
// not fit their fields.
TEST_F(SmallAssetMovementsTest, MovementDbfAsDbfreadReadsItAndBack) {
  TSmallAssetMovement m{};
  NewSmallAssetMovementDefaults(m);
  m.PODDRPO = "3";
  m.POTYPPOHYB = smChange;
  m.DMINVCIS = "77";
  m.DMNAZEV = "Lampa"_kam;
  // The quantity and the negative price below one try the decimals, the sign and the zero before
  // the point in a column 14 wide.
  m.DMMNOZSTVI = 1234.5;
  m.DMJEDNCENA = -0.25;
  // The old state at full width, as the entry fills it from a card.
  m.DMSDRUH = " 1";
  m.DMSINVCIS = "      77";
  m.DMSODPOSOB = "     0";
  m.DMSSTREDIS = "    0";
  m.DMSSKLPOL = "000000000000000";
  m.DMSUMISTEN1 = "12";
  m.DMSUMISTEN2 = "345";
  m.DMSUMISTEN3 = "678901";
  m.DMPORADIAK = 123456789;
  m.DMSPORADIA = 7;
  m.POSTANICE = 12;
  // Brings the short texts such as "3" and "77" into their stored form before writing. Without it
  // the byte comparison at the end would set an unpadded text against a padded one.
  NormaliseSmallAssetMovement(m);
  const std::string dbfName = shell::GetWorkingFolder() + "DM_PODBF";
  {
    exchange::TDbfFile dbf(dbfName);
    DefineSmallAssetMovementDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    WriteSmallAssetMovementDbfRecord(dbf, reinterpret_cast<const uint8_t*>(&m));
    dbf.DbfAppendRecord();
    // The file is finished here and the object leaves its scope, so the reader started below finds
    // it complete on disk.
    dbf.DbfDone();
  }
  const orb::testing::TToolResult t = orb::testing::RunTool(
      {"/usr/bin/python3",
       std::string(orb::test_folders::SourceDir()) + "/tests/smallassets/core/fixtures/dbf_columns.py",
       platform::NativeFileName(dbfName)},
      "");
  ASSERT_EQ(t.status, 0) << t.err;
  const std::string header = t.out.substr(0, t.out.find('\n'));
  std::vector<std::string> columns;
  // Splits at the commas. When none is left, the position is held to the end of the line, the last
  // column is taken, and the next start lies past the end, which stops the loop.
  for (size_t at = 0; at <= header.size();) {
    const size_t comma = std::min(header.find(',', at), header.size());
    columns.push_back(header.substr(at, comma - at));
    at = comma + 1;
  }
  ASSERT_EQ(columns.size(), 36u);
  EXPECT_EQ(columns[16], "DMMNOZSTVI N 14 2");
  EXPECT_EQ(columns[1], "PODATUZA D 8 0");
  // DBF column names hold ten characters, so DMSUMISTEN1, 2 and 3 all lose their digit. The three
  // columns share one name and can be told apart only by position and width.
  EXPECT_EQ(columns[27], "DMSUMISTEN N 2 0");
  EXPECT_EQ(columns[28], "DMSUMISTEN N 3 0");
  EXPECT_EQ(columns[29], "DMSUMISTEN N 6 0");
  const std::string row = t.out.substr(header.size() + 1);
  std::vector<std::string> values;
  for (size_t at = 0; at < row.size();) {
    // A value ends at a bar or at the end of its line.
    const size_t bar = std::min(row.find_first_of("|\n", at), row.size());
    values.push_back(row.substr(at, bar - at));
    at = bar + 1;
  }
  ASSERT_GE(values.size(), 36u);
  // The date that was never set is written as eight blanks.
  EXPECT_EQ(values[1], "        ");
  EXPECT_EQ(values[4], "20240320");
  EXPECT_EQ(values[16], "       1234.50");
  EXPECT_EQ(values[17], "         -0.25");
  EXPECT_EQ(values[27], "12");
  EXPECT_EQ(values[28], "345");
  EXPECT_EQ(values[29], "678901");
  EXPECT_EQ(values[33], "123456789");
  EXPECT_EQ(values[35], " 12");

  exchange::TDbfFile in(dbfName);
  in.DbfOpen();
  ASSERT_EQ(in.DbfTakeError(), 0);
  in.DbfReadNext();
  TSmallAssetMovement back{};
  // Starts at a wrong value, so the blank date in the file has to be written back as 0 and not
  // skipped.
  back.PODATUZA = 99;
  ReadSmallAssetMovementDbfRecord(in, reinterpret_cast<uint8_t*>(&back));
  EXPECT_EQ(int(back.PODATUZA), 0);
  // Compared one byte at a time, so a failure names the offset and with it the field that did not
  // survive the trip.
  for (size_t i = 0; i < sizeof m; ++i)
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&back)[i], reinterpret_cast<const uint8_t*>(&m)[i]) << "byte " << i;
  EXPECT_EQ(SmallAssetMovementDbfName(), "DM_PODBF");

  // Numbers a file holds outside their field's range are held to it, not
  // wrapped round: type 999 is no receipt (999 % 256 = 231, 257 % 256 = 1).
  const std::string wild = shell::GetWorkingFolder() + "WILD.DBF";
  {
    exchange::TDbfFile dbf(wild);
    DefineSmallAssetMovementDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    WriteSmallAssetMovementDbfRecord(dbf, reinterpret_cast<const uint8_t*>(&m));
    // The record is first written as usual and three columns are then overwritten as text, because
    // numbers outside the field's range cannot come from the document itself.
    for (const exchange::TDbfField& f : dbf.Fields()) {
      if (f.Name() == "POTYPPOHYB") dbf.DbfSetFieldText(&f, "257");
      if (f.Name() == "POSTANICE") dbf.DbfSetFieldText(&f, " -5");
      if (f.Name() == "DMPORADIAK") dbf.DbfSetFieldText(&f, "-99999999");
    }
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  exchange::TDbfFile odd(wild);
  odd.DbfOpen();
  ASSERT_EQ(odd.DbfTakeError(), 0);
  odd.DbfReadNext();
  TSmallAssetMovement held{};
  ReadSmallAssetMovementDbfRecord(odd, reinterpret_cast<uint8_t*>(&held));
  // 257 is held to 255, the most a byte can hold. Wrapped round it would have become 1.
  EXPECT_EQ(int(held.POTYPPOHYB), 255);
  // The field has no negative values, so -5 is held to the lower end, 0.
  EXPECT_EQ(int(held.POSTANICE), 0);
  // This one is odd but fits a signed 32-bit number, so it has to come through unchanged.
  EXPECT_EQ(int(held.DMPORADIAK), -99999999);
}

}  // namespace
}  // namespace orb::smallassets::test
