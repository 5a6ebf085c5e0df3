// The partner analysis over a fixture source of trade-document images:
// interest on late payments and the average days to payment, the ABC
// classes, the documents and customers that are skipped, the lines that go
// to the zero-price supplies, the error protocol "!CHYBY!" of a run with a
// missing line (and an earlier protocol left alone by a clean run), a stop,
// the stand-in source without documents, and the settings the dialog
// writes to F_ANASUB.INI.
#include "partners/core/partner_analysis.h"
#include "partners/screens/partner_analysis_dialog.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/progress.h"
#include "base/tool_run.h"
#include "partners_fixture.h"
#include "platform/file.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/core/viewer.h"
#include "ui/entry/entry_screen.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/dates.h"

namespace orb::partners::test {
namespace {

// Runs the partner analysis on documents held in memory and compares the customer records, the INI
// file and the messages it leaves with worked values. Header and Line turn each TDoc into a stored
// image, which TFixtureSource hands out slot by slot and line by line. PartnerAnalysisTest puts
// that source, a dialog that confirms itself and recorders for viewer, reports and log around
// RunPartnerAnalysis. A test adds customers and fills source.files before the run, since the run
// reads both; abc, restore, limits and stopAt steer it. The last tests call the settings, the form
// check and the dialog directly.
std::string Real(double v) { return Bytes(TReal48(v)); }
// Stores the low byte first, so Long(1) gives the bytes 1, 0, 0, 0. The cast to unsigned keeps the
// bit pattern of a negative value.
std::string Long(int32_t v) {
  std::string b(4, '\0');
  PutLE32(reinterpret_cast<uint8_t*>(b.data()), uint32_t(v));
  return b;
}

// Dates are plain day numbers, so kDay + 10 is ten days later. The first of March lies inside the
// year 2024 that the replaced dialog sets as the period, so a document with default dates is
// counted.
const int32_t kDay = common::DMYToDate(1, 3, 2024);

// The tests fill this with designated initialisers, which must name the fields in the order
// declared here, so moving a field breaks them. With its defaults a document is issued, taxed and
// due on kDay and has no payment date.
struct TDoc {
  std::string number;    // document number
  std::string customer;  // customer number
  int32_t taxDate = kDay, issue = kDay, due = kDay, paid = 0;
  double total = 0, paidAmount = 0, rate = 0;
  // An empty entry still counts in the size that Header stores, so the analysis asks for that line
  // and ReadLine refuses it.
  std::vector<std::string> lines = {};  // empty image: a missing line
  int32_t invoiceLink = 0;
  bool deleted = false;
  std::string name = "Odberatel";
};

// The header image at the trade-document layout's offsets.
std::string Header(const TDoc& d) {
  // The offsets must agree with the reading side: Get takes the amounts from 20 and 499, and
  // DeliveryNoteInvoiceLink takes the length byte of the number from 838. Text puts that length
  // byte in front, so a field of width 6 fills 7 bytes. The line count has a single byte, which
  // limits a document to 255 lines.
  return Image(1307, {{0, Long(d.deleted ? 7 : 0)},
                      {19, std::string(1, char(d.lines.size()))},
                      {20, Real(d.total)},
                      {129, Text(d.customer, 6)},
                      {136, Text(d.name, 25)},
                      {214, Text("Brno", 25)},
                      {240, Text("12345678", 8)},
                      {411, Long(d.due)},
                      {415, Long(d.issue)},
                      {419, Long(d.taxDate)},
                      {439, Real(d.rate)},
                      {494, Long(d.paid)},
                      {499, Real(d.paidAmount)},
                      {838, Text(d.number, 10)}});
}

// The purchase price is for one unit but the sale value for the whole line: Line(2, 50, 150) is
// bought for 2 x 50 = 100 and sold for 150. The arguments do not follow the order of the offsets.
std::string Line(double quantity, double purchasePrice, double saleValue) {
  return Image(517, {{234, Real(quantity)}, {240, Real(saleValue)}, {252, Real(purchasePrice)}});
}

// Serves the documents of one kind at a time. ReadHeader, ReadLine and DeliveryNoteInvoiceLink
// look only in the kind that Open chose, so they must be called between Open and Close.
class TFixtureSource : public TPartnerAnalysisSource {
 public:
  // Asking with files[kind] adds an empty entry for a kind without documents. Once RecordCount has
  // done so, Open succeeds for that kind and SlotCount gives 1, which means no documents.
  std::map<int, std::vector<TDoc>> files;
  std::map<std::string, std::string> headersByNumber;
  int open = -1;
  int unreadableSlot = 0;

  int32_t RecordCount(TAnalysisSourceKind kind) override { return int32_t(files[kind].size()); }
  bool Open(TAnalysisSourceKind kind) override {
    open = kind;
    return files.count(kind) != 0;
  }
  void Close() override { open = -1; }
  // Slot 0 holds no document but is counted: three documents take the slots 1 to 3 and the count
  // is 4.
  int32_t SlotCount() override { return int32_t(files[open].size()) + 1; }
  bool ReadHeader(int32_t slot, std::string& image) override {
    // With the default of 0 this turns slot 0 away before slot - 1 could wrap round as an unsigned
    // index.
    if (slot == unreadableSlot) return false;
    image = Header(files[open][size_t(slot) - 1]);
    return true;
  }
  // Lines are numbered from 1. An empty image does not match, so the loop runs out and the result
  // is false, which the analysis reports as a missing line.
  bool ReadLine(std::string_view number, int line, std::string& image) override {
    for (const TDoc& d : files[open])
      if (d.number == number && line >= 1 && size_t(line) <= d.lines.size() && !d.lines[size_t(line) - 1].empty()) {
        image = d.lines[size_t(line) - 1];
        return true;
      }
    return false;
  }
  double InvoicedAmount(const std::string& h) override { return Get<TReal48>(h, 20); }
  double InvoicePaidAmount(const std::string& h) override { return Get<TReal48>(h, 499); }
  int32_t DeliveryNoteInvoiceLink(const std::string& h) override {
    // The length is read as unsigned because a plain char may be negative and would become a huge
    // count. For "D1" it is 2, and the characters start at 839.
    const std::string number(h.substr(839, uint8_t(h[838])));
    for (const TDoc& d : files[open])
      if (d.number == number) return d.invoiceLink;
    return 0;
  }
  // Copies the bytes because a value at such an offset need not be aligned for a direct read. The
  // caller must keep at + sizeof(V) within the image.
  template <class V>
  static V Get(const std::string& h, size_t at) {
    V v;
    std::memcpy(&v, h.data() + at, sizeof v);
    return v;
  }
};

// The hooks capture this and read the members when they are called, so a test can change abc,
// restore or stopAt between two runs without installing anything again.
class PartnerAnalysisTest : public TPartnersTest {
 protected:
  // The base set-up comes first because it closes the partner files; the customer file is opened
  // last, for AddCustomer and the run.
  void SetUp() override {
    TPartnersTest::SetUp();
    // The run stores the working date as its processed date, hence Datum_Zprac=15-06-2024 in the
    // checks below.
    common::SetWorkingDate(common::DMYToDate(15, 6, 2024));
    ::mkdir(platform::NativeFileName(shell::GetListFolder()).c_str(), 0777);
    PartnerAnalysisSourceHook.Set([this]() -> TPartnerAnalysisSource& { return source; });
    // Copied before Dialog and WaitForKey are overwritten, so that TearDown can put the whole
    // screen back.
    keptScreen = PartnerAnalysisScreen();
    TPartnerAnalysisScreen& u = PartnerAnalysisScreen();
    // Does what a confirmed dialog does: it loads the stored settings, changes them, saves them
    // and returns true.
    u.Dialog = [this](TPartnerAnalysisSettings& s) {
      ResetPartnerAnalysis(s);
      s.from = common::DMYToDate(1, 1, 2024);
      s.to = common::DMYToDate(31, 12, 2024);
      s.interestRate = 10;
      for (bool& b : s.sources) b = true;
      s.abcDivision = abc;
      s.restoreCustomers = restore;
      // A nonzero first limit puts all three in force; otherwise the limits that
      // ResetPartnerAnalysis loaded stay.
      if (limits[0] != 0)
        for (int i = 0; i < 3; ++i) s.classLimit[i] = limits[i];
      SavePartnerAnalysisSettings(s);
      return true;
    };
    // The user stops the run at the stopAt-th step of the progress.
    keptProgress = progress::Hooks();
    progress::Hooks().Show.Set([this](uint32_t, uint32_t) {
      // The default stopAt of -1 is not reached by a count that rises from 0, so runs go through
      // unless a test sets it.
      if (++steps == stopAt) progress::Interrupted() = true;
    });
    u.WaitForKey = [] {};
    print::ViewerScreen().Show.Set([this](std::string_view name) {
      viewed = std::string(name);
      // Read at the moment of showing, so protocol holds what the user would have seen, whatever
      // happens to the file later.
      protocol = orb::testing::ReadWholeFile(platform::NativeFileName(name));
    });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    ProgramLogHook.Set([this](std::string_view t) { logLines.push_back(KamenickyToUtf8(t)); });
    OpenCustomerFile();
  }
  // The hooks hold this, so they must go before the fixture object does. Interrupted is global as
  // well: left true, it would reach into the next test.
  void TearDown() override {
    PartnerAnalysisSourceHook.Reset();
    PartnerAnalysisScreen() = keptScreen;
    print::ViewerScreen().Show.Reset();
    progress::Hooks() = keptProgress;
    progress::Interrupted() = false;
    ReportHook.Reset();
    ProgramLogHook.Reset();
    TPartnersTest::TearDown();
  }
  void AddCustomer(std::string_view number, uint8_t removed = 0, uint8_t excluded = 0) {
    TCustomerRecord r{};
    r.CislOdbe = number;
    r.NazOdbe1 = "Zákazník"_kam;
    r.StopEvid = removed;
    r.StopAnal = excluded;
    r.AFaktura = 12345.0;  // a value of an earlier run
    // No check expects Q, so a blank or an X found later proves that the run has rewritten the
    // field.
    r.Abc = 'Q';
    NormalizeCustomerRecord(r);
    AddTo(CustomerFile().File, r);
  }
  // A record with only its number filled is the search key and then receives the record found. A
  // miss fails the test but lets it go on, so this suits only customers that should exist.
  TCustomerRecord Customer(std::string_view number) {
    TCustomerRecord r{};
    r.CislOdbe = common::RightAlignNumber(number, 6);
    EXPECT_TRUE(recfile::ReadRecordByKey(CustomerFile().File, RecordBytes(r), 1)) << number;
    return r;
  }
  std::string Settings() { return KamenickyToUtf8(orb::testing::ReadWholeFile(dir / "F_ANASUB.INI")); }
  TFixtureSource source;
  bool abc = false, restore = false;
  double limits[3] = {};
  progress::THooks keptProgress;
  TPartnerAnalysisScreen keptScreen;
  // The count runs on through all runs of a test, so a test that stops a later run must set steps
  // back to 0 first.
  int steps = 0, stopAt = -1;
  std::string viewed, protocol;
  std::vector<std::string> reports, logLines;
};

// 101 and 102 were paid on their due dates, so only 103 earns interest. 102 was paid with 200 of
// its 500, and the open 300 adds nothing to the expected 100.00.
TEST_F(PartnerAnalysisTest, LatePaymentsAndDaysToPayment) {
  AddCustomer("1");
  source.files[askInvoices] = {
      {.number = "101", .customer = "1", .due = kDay + 10, .paid = kDay + 10, .total = 1000, .paidAmount = 1000},
      {.number = "102", .customer = "1", .due = kDay + 20, .paid = kDay + 20, .total = 500, .paidAmount = 200},
      // Paid 10 days after its due date: 36 500 x 10 % x 10 / 365.
      {.number = "103",
       .customer = "1",
       .taxDate = kDay + 5,
       .due = kDay + 20,
       .paid = kDay + 30,
       .total = 36500,
       .paidAmount = 36500},
  };
  const TPartnerAnalysisResult result = RunPartnerAnalysis();
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.documentsCounted, 3);
  const TCustomerRecord c = Customer("1");
  EXPECT_DOUBLE_EQ(c.Uver.ToDouble(), 100.00);
  // Each payment is averaged with the mean so far, so the order of documents matters; a plain mean
  // of 10, 20 and 30 would be 20. The days run from the issue date: for 103 that is 30, while its
  // tax date would give 25.
  EXPECT_DOUBLE_EQ(c.PrumSplatn.ToDouble(), 22.5);  // (10 + 20) / 2, then (15 + 30) / 2
  EXPECT_DOUBLE_EQ(c.AFaktura.ToDouble(), 38000);
  // 1000 + 200 + 36500: the amounts paid, which differ from the 38000 invoiced by the open 300 of
  // document 102.
  EXPECT_DOUBLE_EQ(c.AUhrada.ToDouble(), 37700);
  EXPECT_DOUBLE_EQ(c.APodilP.ToDouble(), 100);
  EXPECT_NEAR(c.APrumerFa.ToDouble(), 38000.0 / 3, 1e-6);
  EXPECT_EQ(+c.APocetFa, 3);
  EXPECT_EQ(+c.DatPoprve, kDay);
  // First and last date follow the tax date, the only one of its dates in which 103 differs from
  // the issue on kDay by five days.
  EXPECT_EQ(+c.DatNaposle, kDay + 5);
  // The difference of both ends leaves one day out: 365 for the leap year 2024, which has 366
  // days.
  EXPECT_EQ(+c.ADnyCelkm, common::DMYToDate(31, 12, 2024) - common::DMYToDate(1, 1, 2024));
  EXPECT_EQ(c.Abc, ' ');  // no ABC division asked
  // The processed date is the working date; the user is asked about the report.
  EXPECT_THAT(Settings(), HasSubstr("Datum_Zprac=15-06-2024\r\n"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete vypsat výsledky zpracování generátorem sestav?"));
  EXPECT_TRUE(viewed.empty());
}

// The limits 70, 20 and 10 are summed up, so A ends at 70 and B at 90. Shares of 50, 30 and 20 run
// up to 50, 80 and 100, which gives A, B, C. Shares of 80, 15 and 5 run up to 80, 95 and 100,
// which gives B, C, C. A sole customer is at 100 at once and falls into C.
TEST_F(PartnerAnalysisTest, AbcClassesFollowTheCumulativeShare) {
  struct Case {
    const char* what;
    std::vector<double> totals;
    std::string classes;
  } cases[] = {
      {"a sole customer", {100}, "C"},
      {"shares 50/30/20", {50, 30, 20}, "ABC"},
      {"a share alone above the A limit", {80, 15, 5}, "BCC"},
  };
  abc = true;
  for (const Case& k : cases) {
    // The name is taken while the file is open. The file is then closed, erased and opened anew,
    // so that no customer of the previous case takes part in the shares.
    const std::string file = CustomerFile().File->Name;
    CloseCustomerFile();
    recfile::EraseRecordFileSet(file);
    OpenCustomerFile();
    source.files.clear();
    for (size_t i = 0; i < k.totals.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      AddCustomer(n);
      source.files[askInvoices].push_back({.number = "2" + n, .customer = n, .total = k.totals[i]});
    }
    AddCustomer("9");        // no business case: class X
    AddCustomer("7", 0, 1);  // excluded from the analysis: class X as well
    AddCustomer("8", 1);     // removed: not in the share order, its class blank
    // These two documents must not move the shares. If both counted, the sole customer would hold
    // 100 of 120, about 83 percent, and would come out as B.
    source.files[askInvoices].push_back({.number = "27", .customer = "7", .total = 10});
    source.files[askInvoices].push_back({.number = "28", .customer = "8", .total = 10});
    RunPartnerAnalysis();
    EXPECT_EQ(Customer("7").Abc, 'X') << k.what;
    EXPECT_EQ(Customer("8").Abc, ' ') << k.what;
    std::string got;
    for (size_t i = 0; i < k.totals.size(); ++i) got += Customer(std::to_string(i + 1)).Abc;
    EXPECT_EQ(got, k.classes) << k.what;
    EXPECT_EQ(Customer("9").Abc, 'X') << k.what;
  }
}

TEST_F(PartnerAnalysisTest, LimitsNotAddingUpTo100AreReplacedAndStored) {
  abc = true;
  // The sum is 90, so the run replaces all three limits with 70, 20 and 10 and writes those to the
  // INI file.
  limits[0] = 50, limits[1] = 30, limits[2] = 10;
  AddCustomer("1");
  source.files[askInvoices] = {{.number = "1", .customer = "1", .total = 10}};
  RunPartnerAnalysis();
  const std::string ini = Settings();
  EXPECT_THAT(ini, HasSubstr("ATrida=70.0000\r\n"));
  EXPECT_THAT(ini, HasSubstr("BTrida=20.0000\r\n"));
  EXPECT_THAT(ini, HasSubstr("CTrida=10.0000\r\n"));
  // The sole customer reaches 100 percent, beyond the 90 where B ends, and is the one subject of
  // class C.
  EXPECT_THAT(ini, HasSubstr("CTridaPocetSubj=1.0000\r\n"));
  EXPECT_THAT(ini, HasSubstr("CTridaSum=0.0000\r\n"));
}

TEST_F(PartnerAnalysisTest, SkippedCustomersAndDocuments) {
  AddCustomer("1");
  AddCustomer("2", 1);     // removed from the register
  AddCustomer("3", 0, 1);  // excluded from the analysis
  source.files[askInvoices] = {
      {.number = "1", .customer = "1", .total = 100},
      {.number = "2", .customer = "2", .total = 100},
      {.number = "3", .customer = "3", .total = 100},
      {.number = "4", .customer = "1", .taxDate = common::DMYToDate(31, 12, 2023), .total = 100},  // before the period
      {.number = "5", .customer = "1", .taxDate = common::DMYToDate(1, 1, 2025), .total = 100},    // after it
      {.number = "6", .customer = "1", .total = 100, .deleted = true},
      {.number = "7", .customer = "0", .total = 100},
      {.number = "8", .customer = "77", .total = 100},  // not in the file, restoring off
  };
  // Only document 1 meets all conditions, and the others each fail for one reason, so a count
  // above 1 means that a filter has let a document through.
  const TPartnerAnalysisResult r = RunPartnerAnalysis();
  EXPECT_EQ(r.documentsCounted, 1);
  EXPECT_DOUBLE_EQ(Customer("1").AFaktura.ToDouble(), 100);
  // The others are reset from their earlier values.
  for (const char* n : {"2", "3"}) {
    EXPECT_DOUBLE_EQ(Customer(n).AFaktura.ToDouble(), 0) << n;
    EXPECT_EQ(+Customer(n).APocetFa, 0) << n;
  }
  TCustomerRecord missing{};
  // Aligned by hand to the six characters of the key, because the helper Customer would fail the
  // test on the miss wanted here.
  missing.CislOdbe = "    77";
  EXPECT_FALSE(recfile::ReadRecordByKey(CustomerFile().File, RecordBytes(missing), 1));
  // Clears what the expected miss left in the engine status, so that it does not carry over into
  // the next run.
  recfile::ResetEngineStatus();
  // With restoring on, the missing customer is made from the document.
  restore = true;
  source.files[askInvoices] = {{.number = "8", .customer = "77", .total = 40, .name = "Novy odberatel"}};
  // The list's selection file is open (the fixture opens it).
  ASSERT_TRUE(recfile::SelectionState.SelectionOpen);
  EXPECT_EQ(RunPartnerAnalysis().documentsCounted, 1);
  const TCustomerRecord made = Customer("77");
  int32_t at = 0;
  TCustomerRecord probe = made;
  // This read also yields the record number in at, by which the mark is looked up. It works on a
  // copy, so made stays as it is for the checks below.
  ASSERT_TRUE(recfile::ReadRecordByKeyRef(CustomerFile().File, RecordBytes(probe), 1, at));
  EXPECT_TRUE(recfile::IsRecordMarked(recfile::SelectionState.Selection, at));
  EXPECT_EQ(made.NazOdbe1.str(), Pad("Novy odberatel", 25));
  EXPECT_EQ(made.Adresa2.str(), Pad("Brno", 25));
  EXPECT_EQ(made.IcoOdber.str(), "12345678");
  EXPECT_DOUBLE_EQ(made.AFaktura.ToDouble(), 40);
}

// The first line costs 2 x 50 = 100 and sells for 150, a margin of 50. The line without a purchase
// price gives its 30 and the foreign-currency document its 20 to the zero-price supplies, 50 in
// all.
TEST_F(PartnerAnalysisTest, LinesAndDeliveryNotes) {
  AddCustomer("1");
  source.files[askInvoices] = {
      {.number = "1", .customer = "1", .total = 300, .lines = {Line(2, 50, 150), Line(1, 0, 30)}},
      {.number = "2", .customer = "1", .total = 500, .rate = 25.5, .lines = {Line(1, 10, 20)}},  // foreign currency
  };
  source.files[askDeliveryNotes] = {
      {.number = "D1", .customer = "1", .total = 70, .invoiceLink = 12},
      {.number = "D2", .customer = "1", .total = 30},
  };
  RunPartnerAnalysis();
  const TCustomerRecord c = Customer("1");
  EXPECT_DOUBLE_EQ(c.ANakupH.ToDouble(), 100);
  EXPECT_DOUBLE_EQ(c.AProdejH.ToDouble(), 150);
  EXPECT_DOUBLE_EQ(c.AProdejH0.ToDouble(), 50);  // zero purchase price and the foreign-currency line
  EXPECT_DOUBLE_EQ(c.AMarzeH.ToDouble(), 50);
  EXPECT_DOUBLE_EQ(c.AMarzeP.ToDouble(), common::PercentOfChange(100, 150));
  // Both notes are issued, 70 + 30 = 100. Only D1 carries a link to an invoice, so 70 is invoiced
  // and one note remains without an invoice.
  EXPECT_DOUBLE_EQ(c.ADlVysta.ToDouble(), 100);
  EXPECT_DOUBLE_EQ(c.ADlFaktu.ToDouble(), 70);
  EXPECT_EQ(+c.ADlNFakt, 1);
  EXPECT_EQ(+c.APocetFa, 2);  // delivery notes are no business cases
}

TEST_F(PartnerAnalysisTest, AMissingLineGoesToTheProtocolAndResetsEveryCustomer) {
  AddCustomer("1");
  // The list folder in this name was made in SetUp. The stream that writes to it below is a
  // temporary, closed at the end of its statement, so the text is on disk before the run.
  const std::string name = PartnerAnalysisProtocolName();
  EXPECT_EQ(name, shell::GetListFolder() + "!CHYBY!" + shell::GetPeriodListExt());
  // An earlier protocol of another run survives a clean run untouched.
  std::ofstream(platform::NativeFileName(name), std::ios::binary) << "earlier lines\r\n";
  source.files[askInvoices] = {{.number = "1", .customer = "1", .total = 100, .lines = {Line(1, 1, 2)}}};
  RunPartnerAnalysis();
  EXPECT_EQ(orb::testing::ReadWholeFile(platform::NativeFileName(name)), "earlier lines\r\n");
  EXPECT_TRUE(viewed.empty());
  // Taken after the clean run, which wrote its processed date and asked its question. The failed
  // run must add to neither.
  const std::string before = Settings();
  const size_t asked = questions.size();
  source.files[askInvoices] = {{.number = "55", .customer = "1", .total = 100, .lines = {Line(1, 1, 2), ""}}};
  const TPartnerAnalysisResult r = RunPartnerAnalysis();
  EXPECT_TRUE(r.error);
  EXPECT_EQ(viewed, name);
  EXPECT_THAT(protocol, HasSubstr(std::string("Záznam : [55], chybí řádek [2]"_kam)));
  EXPECT_THAT(protocol, HasSubstr("Soubor: " + std::string("Vystavené faktury"_kam)));
  EXPECT_THAT(protocol, Not(HasSubstr("earlier lines")));
  EXPECT_DOUBLE_EQ(Customer("1").AFaktura.ToDouble(), 0);  // partial results dropped
  EXPECT_EQ(Settings(), before);                           // processed date unchanged
  EXPECT_EQ(questions.size(), asked);
}

TEST_F(PartnerAnalysisTest, AStopDropsTheResultsAndClearsTheProcessedDate) {
  AddCustomer("1");
  source.files[askInvoices] = {{.number = "1", .customer = "1", .total = 100}};
  // This run has to succeed first, so that there is a processed date for the stop to clear.
  RunPartnerAnalysis();
  ASSERT_THAT(Settings(), HasSubstr("Datum_Zprac=15-06-2024"));
  steps = 0;
  stopAt = 2;  // the reset walk over the one customer, then the first document
  const TPartnerAnalysisResult r = RunPartnerAnalysis();
  EXPECT_TRUE(r.stopped);
  EXPECT_DOUBLE_EQ(Customer("1").AFaktura.ToDouble(), 0);
  // A stop clears the date of the earlier run, whereas a missing line leaves it as it was.
  EXPECT_THAT(Settings(), HasSubstr("Datum_Zprac=00-00-0000"));
}

TEST_F(PartnerAnalysisTest, NoDocumentsAndTheStandIn) {
  AddCustomer("1");
  // The walk that resets the customers takes place even without documents, so the 12345 of
  // AddCustomer ends as 0.
  const TPartnerAnalysisResult r = RunPartnerAnalysis();
  EXPECT_EQ(r.documentsCounted, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Žádný doklad nenalezen."));
  EXPECT_THAT(Settings(), HasSubstr("Datum_Zprac=00-00-0000"));
  EXPECT_DOUBLE_EQ(Customer("1").AFaktura.ToDouble(), 0);
  // The stand-in offers nothing: the customers are reset, the user told, the log written.
  PartnerAnalysisSourceHook.Reset();
  reports.clear();
  RunPartnerAnalysis();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Doklady k analýze nejsou k dispozici."));
  // The log is not emptied between the two runs, so a single line also shows that the first run
  // logged nothing.
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(PartnerAnalysisTest, TheTotalTimeGoesIntoTheRangeWindowThatHoldsItsLine) {
  std::vector<std::string> calls;
  progress::THooks& h = progress::Hooks();
  // These lambdas refer to the local calls, so they are reset before the test ends.
  h.Open.Set([&](std::string_view) { calls.push_back("Open"); });
  h.Close.Set([&] { calls.push_back("Close"); });
  h.OpenRange.Set([&] { calls.push_back("OpenRange"); });
  h.CloseRange.Set([&] { calls.push_back("CloseRange"); });
  h.TotalTime.Set([&](std::string_view, uint32_t, bool label) { calls.push_back(label ? "Time+label" : "Time"); });
  const auto keep = PartnerAnalysisScreen().WaitForKey;
  PartnerAnalysisScreen().WaitForKey = [&] { calls.push_back("Key"); };
  ShowPartnerAnalysisTotalTime(0);
  PartnerAnalysisScreen().WaitForKey = keep;
  h.Open.Reset();
  h.Close.Reset();
  h.OpenRange.Reset();
  h.CloseRange.Reset();
  h.TotalTime.Reset();
  // The key comes before CloseRange, so the time stays readable until the user answers. Open and
  // Close must not appear at all.
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenRange", "Time+label", "Key", "CloseRange"}));
}

TEST_F(PartnerAnalysisTest, TheDialogSettingsAreWrittenAndReadBack) {
  TPartnerAnalysisSettings s;
  ResetPartnerAnalysis(s);
  s.from = common::DMYToDate(2, 1, 2024);
  s.to = common::DMYToDate(30, 11, 2024);
  s.interestRate = 7.5;
  s.classLimit[0] = 0;  // zero falls back on 70 when read
  s.classLimit[1] = 0;  // and on 20
  s.classLimit[2] = 0;  // C keeps its zero
  s.classSum[0] = 1234.5;
  s.classShare[3] = 55;  // never written
  SavePartnerAnalysisSettings(s);
  const std::string ini = Settings();
  for (const char* line : {"Datum_Od=02-01-2024\r\n", "Datum_Do=30-11-2024\r\n", "Urok=7.50\r\n",
                           "ATridaSum=1234.5000\r\n", "CTrida=0.0000\r\n"})
    EXPECT_THAT(ini, HasSubstr(line));
  // The shares of X and Z are read (the reading adds their default), never
  // written from the record.
  EXPECT_THAT(ini, HasSubstr("XTridaProc=0\r\n"));
  std::string edited = orb::testing::ReadWholeFile(dir / "F_ANASUB.INI");
  // The lengths 12 and 13 are those of the texts searched for. If the written format changed, find
  // would return npos and replace would throw.
  edited.replace(edited.find("XTridaProc=0"), 12, "XTridaProc=12.5");
  edited.replace(edited.find("BTrida=0.0000"), 13, "BTrida=xyz");
  Write("F_ANASUB.INI", edited);
  SavePartnerAnalysisSettings(s);
  EXPECT_THAT(Settings(), HasSubstr("XTridaProc=12.5\r\n"));
  // The save above has written BTrida anew, so the edited text goes back in for the reading to
  // meet xyz.
  Write("F_ANASUB.INI", edited);
  TPartnerAnalysisSettings t;
  ResetPartnerAnalysis(t);
  EXPECT_EQ(t.from, s.from);
  EXPECT_EQ(t.to, s.to);
  EXPECT_DOUBLE_EQ(t.interestRate, 7.5);
  EXPECT_EQ(t.classLimit[0], 70);
  // A text that is no number ends at the same default of 20 as a zero.
  EXPECT_EQ(t.classLimit[1], 20);
  EXPECT_EQ(t.classLimit[2], 0);
  EXPECT_DOUBLE_EQ(t.classShare[3], 12.5);
  // The check of the dialog: record counts of the chosen sources, class shares.
  int32_t counts[kAnalysisSources] = {10, 20, 30, 40, 50, 60}, total = 0;
  // Sources 0 and 4 are chosen, so the total is 10 + 50 = 60.
  t.sources[0] = true, t.sources[1] = false, t.sources[4] = true;
  for (int i : {2, 3, 5}) t.sources[i] = false;
  // One and three of four customers give 25 and 75 percent; the other counts are set to 0 to keep
  // the sum at 4.
  t.classCount[0] = 1, t.classCount[1] = 3;
  for (int i = 2; i < 5; ++i) t.classCount[i] = 0;
  t.from = 0;
  CheckPartnerAnalysisForm(t, counts, total);
  EXPECT_EQ(total, 60);
  EXPECT_DOUBLE_EQ(t.classShare[0], 25);
  EXPECT_DOUBLE_EQ(t.classShare[1], 75);
  EXPECT_EQ(t.from, common::WorkingDate());
  EXPECT_EQ(t.to, s.to);
}

}  // namespace
}  // namespace orb::partners::test

namespace orb::partners::test {
namespace {

// The dialog on the headless screen: Esc leaves the settings as they were,
// Ctrl+Enter saves them after the check (a missing start of the period
// becomes the working date).
TEST_F(PartnerAnalysisTest, TheDialogSavesOnlyWhenConfirmed) {
  // Default documents are enough, since the dialog shows only their numbers, 3 + 2 = 5.
  source.files[askInvoices].resize(3);
  source.files[askCashSales].resize(2);
  TPartnerAnalysisSettings s;
  ResetPartnerAnalysis(s);
  std::string edited = orb::testing::ReadWholeFile(dir / "F_ANASUB.INI");
  edited.replace(edited.find("Datum_Od=01-01-1990"), 19, "Datum_Od=00-00-0000");
  Write("F_ANASUB.INI", edited);
  // The key must be waiting before the call, because the dialog returns only once it has been
  // left.
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(PartnerAnalysisDialog(s));
  EXPECT_EQ(orb::testing::ReadWholeFile(dir / "F_ANASUB.INI"), edited);
  std::string shown;
  ui::SetEntryKeyReader([&] {
    // Keeps the first screen only, drawn before Ctrl+Enter is handed over.
    if (shown.empty()) shown = Screen();
    return platform::ReadKeyWord();
  });
  Keys().Key(platform::kKeyCtrlEnter);
  EXPECT_TRUE(PartnerAnalysisDialog(s));
  // The reader refers to the local shown and must be removed before the test ends.
  ui::SetEntryKeyReader(nullptr);
  // The record counts of the sources and the records to process.
  EXPECT_THAT(shown, HasSubstr("[X] Vystavené faktury . 3"));
  EXPECT_THAT(shown, HasSubstr("[X] Prodejky .......... 2"));
  EXPECT_THAT(shown, HasSubstr("Celkem : 5"));
  EXPECT_THAT(shown, HasSubstr("├─ A:     70.00%"));
  EXPECT_THAT(Settings(), HasSubstr("Datum_Od=15-06-2024\r\n"));
  EXPECT_EQ(s.from, common::WorkingDate());
}

}  // namespace
}  // namespace orb::partners::test
