// The trade-document header: its layout and normal form, the 22 keys in a
// real header file, the conversion of older headers, the selection totals,
// the record helpers and the document history.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "base/kamenicky.h"
#include "records/stock/item_numbers.h"
#include "trade_fixture.h"
#include "codelists/core/text_lines.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/core/document_history.h"
#include "trade/core/document_store.h"
#include "records/stock/item_numbers.h"
#include "trade/core/record_helpers.h"
#include "common/dates.h"
#include "common/document_services.h"

namespace orb::trade {
namespace {

using test::D;
using test::TTradeTest;

TEST_F(TTradeTest, NormalisedHeaderBytesSitAtTheirOffsets) {
  TTradeDocumentHeader h{};
  h.CISLOFA6 = "123";  // the long number is rebuilt from the short form
  h.OBDOBI = "00-00";
  h.DENODESL = D(1, 3, 2024);
  h.DENSPLAT = D(15, 3, 2024);
  NormalizeTradeDocumentHeader(h);
  const uint8_t* b = HeaderBytes(h);
  const auto text = [&](size_t off) { return std::string(reinterpret_cast<const char*>(b + off + 1), b[off]); };
  EXPECT_EQ(text(838), "       123");         // CISLOFA
  EXPECT_EQ(text(5), "   123");               // CISLOFA6
  EXPECT_EQ(text(956), "         0");         // ODKAZFA of a period "00"
  EXPECT_EQ(b[1213] | (b[1214] << 8), 2024);  // ROK from the date of issue
  EXPECT_EQ(int32_t(h.SMLUVSPLAT), 14);
  EXPECT_EQ(b[409], 1);                      // PLATPODM without export
  EXPECT_EQ(text(1295), "000");              // DODACIPODM
  EXPECT_EQ(text(1304), " 0");               // KRAJ_PUVOD
  EXPECT_EQ(text(1124), "    0");            // SKLADPREVO
  EXPECT_EQ(text(1132), "0              ");  // SKLPOLKALK
  EXPECT_EQ(int32_t(h.DATVZNIKU), D(1, 3, 2024));
}

TEST_F(TTradeTest, KeysAndDescriptors) {
  recfile::TKeyDescriptors keys{};
  TradeDocumentHeaderKeyDescriptors(keys);
  const struct {
    int key, length;
    bool duplicates, complete;
  } shapes[] = {{1, 10, false, true},   {5, 31, true, true},    {11, 10, true, false},  {13, 18, true, false},
                {17, 20, false, false}, {18, 10, false, false}, {19, 41, false, false}, {22, 20, false, false}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(keys[size_t(s.key)].length, s.length);
    EXPECT_EQ(keys[size_t(s.key)].duplicates != 0, s.duplicates);
    EXPECT_EQ(keys[size_t(s.key)].complete != 0, s.complete);
  }
  TTradeDocumentHeader h = Invoice("77", 1000, 0);
  EXPECT_EQ(Key(h, 1), "        77");
  EXPECT_EQ(Key(h, 11), "        77");
  EXPECT_EQ(Key(h, 13), "00000000        77");
  EXPECT_EQ(Key(h, 14), "");  // no order number
  EXPECT_EQ(Key(h, 17), "");  // no product
  EXPECT_EQ(Key(h, 18), "        77");
  EXPECT_EQ(Key(h, 23), "");
  h.DENXPORT = D(2, 3, 2024);
  EXPECT_EQ(Key(h, 18), "");
  EXPECT_EQ(Key(h, 19), "");
  // Key 21: a paid document whose payment reminder note is not fulfilled;
  // a note of zeros or blanks is no note.
  TTradeDocumentHeader paid = Invoice("78", 1000, 1000);
  ASSERT_DOUBLE_EQ(InvoiceRemainingAmount(paid), 0.0);
  paid.PRIPOMINKA = "Zavolat";
  EXPECT_EQ(Key(paid, 21), "        78");
  h.PRIPOMINKA = "Zavolat";
  EXPECT_EQ(Key(h, 21), "");  // unpaid
  for (const char* none : {"", "   ", "0", "000"}) {
    paid.PRIPOMINKA = none;
    EXPECT_EQ(Key(paid, 21), "") << "[" << none << "]";
  }
}

TEST_F(TTradeTest, AHeaderFileTakesTheBrowseColoursOfTheDocumentLists) {
  std::array<uint8_t, 17> colours{};
  colours.fill(0x1E);
  colours[5] = 0x1B;
  const THookScope<std::array<uint8_t, 17>()> scope(TradeDocumentListColoursHook, [colours] { return colours; });
  EXPECT_EQ(OpenPair()->Colours, colours);
}

// The records floor's set-up of a header file has the keys, the conversion
// and the change test; the trade documents' open adds the list colours, the
// mark totals and the delete of a whole document.
TEST_F(TTradeTest, TheDocumentsOpenAddsTheBrowseProceduresToThePlainSetUp) {
  std::array<uint8_t, 17> colours{};
  colours.fill(0x1E);
  const THookScope<std::array<uint8_t, 17>()> scope(TradeDocumentListColoursHook, [colours] { return colours; });
  recfile::PRecordFile plain = nullptr, lines = nullptr;
  OpenTradeDocumentRecordFiles(plain, lines, dir.path() + "/DODLISTH", dir.path() + "/DODLISTR");
  recfile::TRecordFile* full = OpenPair();
  for (recfile::TRecordFile* f : {plain, full}) {
    EXPECT_EQ(f->IndexCount, kTradeDocumentKeyCount);
    EXPECT_EQ(f->RecordLength, kTradeDocumentHeaderLength);
    EXPECT_EQ(f->CanDelete, &TradeDocumentChangeAllowed);
    EXPECT_EQ(f->ConvertRecord, &ConvertTradeDocumentHeader);
    EXPECT_NE(f->TextLines, nullptr);
  }
  EXPECT_EQ(plain->DeleteMethod, &recfile::DeleteRecordWithKeys);
  EXPECT_EQ(plain->Colours, (std::array<uint8_t, 17>{}));
  EXPECT_EQ(full->DeleteMethod, &DeleteTradeDocumentHook);
  EXPECT_EQ(full->Colours, colours);
  EXPECT_EQ(full->Refresh, &ResetTradeDocumentHookState);
  EXPECT_NE(full->AfterMark, plain->AfterMark);
  CloseTradeDocumentFiles(plain, lines);
}

TEST_F(TTradeTest, PaidDocumentLeavesTheUnpaidKeysUntilItsRemainderGrows) {
  recfile::TRecordFile* f = OpenPair();
  TTradeDocumentHeader h = Invoice("1", 1000, 1005);
  h.SUMKROZDIL = 5.0;
  NormalizeTradeDocumentHeader(h);
  EXPECT_DOUBLE_EQ(InvoiceRemainingAmount(h), 0.0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(h)));
  EXPECT_EQ(recfile::KeyCount(f, 11), 0);
  EXPECT_EQ(recfile::KeyCount(f, 13), 0);
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(f, Key(h, 1), number, 1));
  TTradeDocumentHeader changed = h;
  changed.UHRADKCS = 900.0;
  NormalizeTradeDocumentHeader(changed);
  ASSERT_TRUE(recfile::UpdateRecord(f, HeaderBytes(h), HeaderBytes(changed), number));
  EXPECT_EQ(recfile::KeyCount(f, 11), 1);
  EXPECT_EQ(recfile::KeyCount(f, 13), 1);
}

TEST_F(TTradeTest, UniqueKeysRefuseASecondNumberAndASecondCosting) {
  recfile::TRecordFile* f = OpenPair();
  TTradeDocumentHeader a = Invoice("1", 10, 0), b = Invoice("2", 10, 0), c = Invoice("1", 10, 0);
  a.SKLPOLKALK = "55";
  a.SKLADPREVO = "3";
  b.SKLPOLKALK = "55";
  b.SKLADPREVO = "3";
  NormalizeTradeDocumentHeader(a);
  NormalizeTradeDocumentHeader(b);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(a)));
  recfile::ResetEngineStatus();
  EXPECT_FALSE(recfile::AddRecordWithKeys(f, HeaderBytes(b)));  // key 17
  recfile::ResetEngineStatus();
  c.DENXPORT = 1;  // keeps key 18 out of the way: key 1 alone refuses it
  c.SKLPOLKALK = "";
  NormalizeTradeDocumentHeader(c);
  EXPECT_FALSE(recfile::AddRecordWithKeys(f, HeaderBytes(c)));
  recfile::ResetEngineStatus();
  EXPECT_EQ(recfile::UsedRecordCount(f), 1);
}

TEST_F(TTradeTest, ARewriteOverAnImageAnotherStationChangedIsRefused) {
  recfile::TRecordFile* f = OpenPair();
  const TTradeDocumentHeader h = Invoice("5", 100, 0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(h)));
  ASSERT_TRUE(recfile::FlushRecordFile(f));
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(f, Key(h, 1), number, 1));
  // This station keeps the image it read; the other station changes the
  // document while this one has the files closed.
  CloseIssuedInvoiceFiles();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other station: its own pair over the same files.
    OpenSecondIssuedInvoiceFiles(dir.path() + "/FAKTURYH", dir.path() + "/FAKTURYR");
    TTradeDocumentHeader other = h;
    other.FAKTUKCS = 300.0;
    const bool ok = recfile::UpdateRecord(SecondTradeFiles().Header, HeaderBytes(h), HeaderBytes(other), number);
    CloseSecondIssuedInvoiceFiles();
    _exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  f = OpenPair();
  ExpectRewriteOverTheOldImageRefused(f, h, number);
}

// Two stations that both hold the files open need the engine of a station
// in a network (byte-range locks): without one every open is exclusive and
// the second station can only wait for the first. The other station answers
// "no" when asked to retry a lock, so a lock that never clears ends it
// instead of retrying for ever.
class TNetworkTradeTest : public TTradeTest {
 protected:
  TNetworkTradeTest() { networkKind = recfile::nkDosRegions; }
};

TEST_F(TNetworkTradeTest, BothStationsHoldTheFilesOpen) {
  recfile::RecordLayer.NetworkModeSwitch = 1;
  recfile::TRecordFile* f = OpenPair();
  ASSERT_TRUE(recfile::IsRecordFileShared(f));
  const TTradeDocumentHeader h = Invoice("6", 100, 0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(h)));
  ASSERT_TRUE(recfile::FlushRecordFile(f));
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(f, Key(h, 1), number, 1));
  ASSERT_EQ(OtherStationSetsTotal(h, number, 300.0), 0);
  // This station still holds its image of the document: its rewrite is
  // refused and the other station's change stays.
  ExpectRewriteOverTheOldImageRefused(f, h, number);
}

TEST_F(TTradeTest, SelectionTotalsCountBytesAndLines) {
  TTradeDocumentHeader empty = Invoice("1", 100, 0), full = Invoice("2", 50, 0);
  full.POCRADK = 99;
  AddToSelectionTotals(empty, true);
  EXPECT_EQ(TradeSelectionTotals().Bytes, 1307);
  AddToSelectionTotals(full, true);
  EXPECT_EQ(TradeSelectionTotals().Bytes, 1307 + 52490);
  EXPECT_EQ(TradeSelectionTotals().Count, 2);
  EXPECT_EQ(TradeSelectionTotals().Lines, 99);
  EXPECT_DOUBLE_EQ(TradeSelectionTotals().Sum, 150.0);
  AddToSelectionTotals(empty, false);
  EXPECT_EQ(TradeSelectionTotals().Bytes, 52490);
  ResetTradeDocumentHookState();
  EXPECT_EQ(TradeSelectionTotals().Count, 0);
}

// A document counts as imported when it carries the installation number of
// another unit (the exchange stamps the sender's installation number), not
// when it carries this unit's own; the network station number plays no part.
TEST_F(TTradeTest, ImportLockFollowsTheInstallationNumber) {
  shell::UserRecord().CisloInstalace = 3;
  shell::InstallationRecord().InsStanice = 5;
  TTradeDocumentHeader h = Invoice("2024001", 100, 0);
  h.ROK = 2024;
  const struct {
    uint8_t id;
    bool imported;
  } cases[] = {{0, false}, {3, false}, {5, true}, {7, true}};
  for (const auto& c : cases) {
    h.ID = c.id;
    EXPECT_EQ((TradeDocumentLockReasons(h) & common::dlImport) != 0, c.imported) << int(c.id);
  }
  shell::UserRecord().CisloInstalace = 0;
  shell::InstallationRecord().InsStanice = 0;
}

TEST_F(TTradeTest, ConversionOfOlderHeaders) {
  TTradeDocumentHeader old = Invoice("4567", 100, 0);
  old.CISLOFA6 = "4567";
  old.VARSYMB6 = "891";
  old.CISLOFA = "garbage";
  old.VARSYMB = "garbage";
  old.HALROZDIL = -37;
  TTradeDocumentHeader out{};
  uint16_t length = 977;
  ASSERT_TRUE(ConvertTradeDocumentHeader(HeaderBytes(old), HeaderBytes(out), length));
  EXPECT_EQ(length, 1307);
  EXPECT_EQ(out.CISLOFA.str(), "      4567");
  EXPECT_EQ(out.VARSYMB.str(), "       891");
  EXPECT_TRUE(TextFilesToConvert());
  TextFilesToConvert() = false;

  TTradeDocumentHeader out2{};
  length = 1220;
  ASSERT_TRUE(ConvertTradeDocumentHeader(HeaderBytes(old), HeaderBytes(out2), length));
  EXPECT_NEAR(double(out2.ROZDILFAKT), -0.37, 1e-9);
  EXPECT_NEAR(double(out2.CMCELKCAST), 100.0, 1e-9);  // rate 1 without KURZ

  old.Link[0] = 1;  // a deleted record is not converted
  length = 1220;
  EXPECT_FALSE(ConvertTradeDocumentHeader(HeaderBytes(old), HeaderBytes(out2), length));
}

// With stock records kept, the stored item number of a line follows the
// stock settings of the installation record; without them it is
// zero-filled to 15.
TEST_F(TTradeTest, StoredStockItemNumbersFollowTheStockSettings) {
  auto& ins = shell::InstallationRecord();
  struct TCase {
    const char* mask;
    bool right;
    char fill;
    const char* text;
    const char* stored;
  } cases[] = {
      {"999999999999999", true, '0', "A1", "A10000000000000"},
      {"99-9999", true, '0', "12 3", "120300"},
      {"99-9999", false, ' ', "123", "   123"},
      {"99-9999", false, '0', "123", "000123"},
      {"AAA-99999", true, ' ', "", "0       "},
  };
  for (const auto& c : cases) {
    ins.MaskaSklPol = c.mask;
    stock::ApplyStockItemNumberMask(ins);
    ins.DoplnitZPrava = c.right;
    ins.StockItemFillChar = c.fill;
    StockItemNumberSettings().StockKept = true;
    TDocumentLine line{};
    line.SKLPOLOZ = c.text;
    RecomputeTradeDocumentLine(line);
    EXPECT_EQ(line.SKLPOLOZ.str(), c.stored) << c.mask << " '" << c.text << "'";
    EXPECT_EQ(StockItemNumberLength(), int(std::string_view(c.stored).size()));
    EXPECT_EQ(StockItemNumberPicture(), c.mask);
    StockItemNumberSettings().StockKept = false;
    RecomputeTradeDocumentLine(line);
    EXPECT_EQ(line.SKLPOLOZ.size(), 15u);
    EXPECT_EQ(StockItemNumberPicture(), std::string(15, '9'));
  }
}

TEST_F(TTradeTest, HelperValues) {
  TTradeDocumentHeader h = Invoice("1", 1000, 1005);
  h.SUMKROZDIL = 5.0;
  EXPECT_DOUBLE_EQ(InvoiceRemainingAmount(h), 0.0);
  EXPECT_EQ(int32_t(Invoice("2", 10, 0).SMLUVSPLAT), 14);
  const std::string elevenZeros(11, '0');
  EXPECT_EQ(ZeroFillStockItemNumber("12 3"), "1203" + elevenZeros);
  EXPECT_EQ(ZeroFillStockItemNumber(""), "0" + std::string(14, ' '));
  EXPECT_EQ(EanCheckDigit("200000000000"), '8');
  EXPECT_DOUBLE_EQ(EanEmbeddedQuantity("2800000012505"), 1.25);
  EXPECT_DOUBLE_EQ(EanEmbeddedQuantity("2000000012505"), 0.0);
  EXPECT_EQ(EanLookupCode("2812345012505").substr(0, 12), "281234000000");

  TDocumentLine margin{};
  margin.TYPZAKLDPH = 1;
  margin.UPRJCENA = 80.0;
  margin.NAKUPCEN = 100.0;
  margin.FAKTMNOZ = 1.0;
  margin.KCS = 80.0;
  EXPECT_DOUBLE_EQ(LineVatBase(margin), 0.0);
  margin.UPRJCENA = 121.0;
  margin.KCS = 121.0;
  margin.PROCDANE = 21.0;
  // margin 21.00, coefficient 0.1736, tax 3.65
  EXPECT_DOUBLE_EQ(LineVatBase(margin), 17.35);

  TTradeDocumentHeader late = Invoice("3", 100, 0);
  EXPECT_EQ(InvoiceOverdueDays(late, D(20, 3, 2024)), 5);
  EXPECT_EQ(InvoiceOverdueDaysText(late, D(15, 3, 2024) + 12345), " ****");
  TTradeDocumentHeader early = Invoice("4", 100, 100);
  early.DATUHRAD = D(10, 3, 2024);
  EXPECT_EQ(InvoiceOverdueDays(early, D(20, 3, 2024)), -5);

  TTradeDocumentHeader swapped = Invoice("5", 100, 0);
  swapped.CMCELKCAST = 4.0;
  SwapHeaderCurrencyAmounts(swapped);
  EXPECT_DOUBLE_EQ(double(swapped.FAKTUKCS), 4.0);
  SwapHeaderCurrencyAmounts(swapped);
  EXPECT_DOUBLE_EQ(double(swapped.FAKTUKCS), 100.0);
}

TEST_F(TTradeTest, HistoryOfNewAndChangedInvoice) {
  OpenPair();
  recfile::TRecordFile* text = CurrentTradeFiles().Header->TextLines;
  ASSERT_NE(text, nullptr);
  shell::GlobalSettings().Historie[0] = "10110000000000";
  codelists::SelectHistoryFlags(dkFaktura);
  TTradeDocumentHeader h = Invoice("9", 100, 0), changed = h;
  changed.FAKTUKCS = 200.0;
  WriteDocumentHistory(text, h, h, false, kHistoryNewDocument);
  WriteDocumentHistory(text, changed, h, false, kHistoryChangedDocument);
  std::vector<codelists::TTextLineRecord> lines;
  codelists::TTextLineRecord r{};
  for (int32_t n = 1; recfile::ReadRecordAt(text, reinterpret_cast<uint8_t*>(&r), n); ++n)
    if (r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 && r.Link[3] == 0) lines.push_back(r);
  recfile::ResetEngineStatus();
  ASSERT_EQ(lines.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i].Druh, 1);
    EXPECT_EQ(lines[i].Text.str().substr(20, 1), i == 0 ? "2" : "3");  // event
    EXPECT_EQ(lines[i].Text.str().substr(21, 3), "  0");               // no field
  }
  // A kind whose switches are missing keeps nothing.
  shell::GlobalSettings().Historie[1] = "";
  codelists::SelectHistoryFlags(dkDodaciList);
  WriteDocumentHistory(text, h, h, false, kHistoryNewDocument);
  EXPECT_EQ(recfile::UsedRecordCount(text), 2);
}

}  // namespace
}  // namespace orb::trade
