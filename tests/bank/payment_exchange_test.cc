// The payments of issued invoices between two stations: the payments file
// and its keys, the package the archiver makes (a test script taking the
// program's argument order and packing with zip; unzip -l lists it), and
// the import at the other station: the latest paid amount taken over, a
// differing total listed and left, nothing without a paid invoice, and a
// failing archiver reported with nothing changed.
#include "bank/screens/payment_exchange.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "bank/core/statement_invoices.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "invoices/core/invoice_arithmetic.h"
#include "platform/file.h"
#include "print/screens/viewer_screen.h"
#include "recfile/key_encoders.h"
#include "recfile/rebuild.h"
#include "statement_fixture.h"
#include "ui/kit/programs.h"

namespace orb::bank::test {
namespace {

namespace fs = std::filesystem;

// The issued invoices of one station: its issued-invoice pair in its own
// folder, the current pair while the station is served.
struct TStationInvoices {
  std::string folder;
  bool served = false;
  // The header file of the station: the current pair while served, else
  // its pair opened for the call.
  template <typename F>
  void WithHeaders(F use) {
    if (served) {
      use(trade::CurrentTradeFiles().Header);
      return;
    }
    trade::TTradeDocumentFilePair own;
    trade::OpenTradeDocumentRecordFiles(own.Header, own.Lines, folder + "/FAKTURYH", folder + "/FAKTURYR");
    use(own.Header);
    trade::CloseTradeDocumentFiles(own.Header, own.Lines);
  }
  void Add(std::string_view number, std::string_view symbol, double total, double paid, int32_t date) {
    trade::TTradeDocumentHeader f{};
    f.CISLOFA = common::RightAlignNumber(number, 10);
    f.VARSYMB = common::RightAlignNumber(symbol, 10);
    f.FAKTUKCS = total;
    f.UHRADKCS = paid;
    f.DATUHRAD = date;
    trade::NormalizeTradeDocumentHeader(f);
    WithHeaders([&](recfile::TRecordFile* file) { AddTo(file, f); });
  }
  trade::TTradeDocumentHeader Stored(std::string_view number) {
    trade::TTradeDocumentHeader f{};
    f.CISLOFA = common::RightAlignNumber(number, 10);
    WithHeaders([&](recfile::TRecordFile* file) {
      EXPECT_TRUE(recfile::ReadRecordByMainKey(file, trade::HeaderBytes(f))) << number;
    });
    return f;
  }
  double Paid(std::string_view number) { return Stored(number).UHRADKCS; }
  int32_t Date(std::string_view number) { return Stored(number).DATUHRAD; }
};

class PaymentExchangeTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    const std::string source = orb::test_folders::SourceDir();
    fs::create_directories(dir / "arch");
    fs::copy_file(source + "/tests/bank/fixtures/archiver.sh", dir / "arch/ARCHIVER",
                  fs::copy_options::overwrite_existing);
    ui::OutsideProgramFolderHook.Set([this] { return dir / "arch"; });
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.ProgAr = "ARCHIVER";
    ins.ComAr = "a";
    ins.ComDeArc = "x";
    ins.ExtArc = "ZIP";
    fs::create_directories(platform::NativeFileName(shell::GetTempFolder()));
    fs::create_directories(dir / "transfer");
    // Without device definitions the package goes through the diskette
    // drive A, which DISKY.INI maps to the folder.
    shell::InstallationRecord().InsExtDrive = 0;
    shell::InstallationRecord().CopyDataDrive = 'A';
    fs::create_directories(platform::NativeFileName(shell::GetIniFolder()));
    std::ofstream(platform::NativeFileName(shell::GetIniFolder() + "\\DISKY.INI"), std::ios::binary)
        << "[Jednotky]\r\nA=" << (dir / "transfer") << "\r\n";
    print::InitReportOutput();
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    ReportHook.Set([this](std::string_view t) { boxes.push_back(PlainMessageText(t)); });
    for (TStationInvoices* s : {&here, &there}) {
      s->folder = dir / (s == &here ? "here" : "there");
      fs::create_directories(s->folder);
    }
    Serve(here);
  }
  void TearDown() override {
    TTestIssuedInvoices::Stop();
    ui::OutsideProgramFolderHook.Reset();
    recfile::ViewReportHook.Reset();
    ReportHook.Reset();
    unsetenv("ARCHIVER_FAIL");
    unsetenv("ARCHIVER_EXIT0");
    TStatementTest::TearDown();
  }
  // The station's issued invoices made the current pair.
  void Serve(TStationInvoices& s) {
    TTestIssuedInvoices::Stop();
    here.served = there.served = false;
    TTestIssuedInvoices().Serve(s.folder);
    s.served = true;
  }
  std::string Package() { return dir / "transfer/UHRAD_OF.ZIP"; }
  bool PaymentsFilesGone() {
    for (const auto& e : fs::directory_iterator(platform::NativeFileName(shell::GetTempFolder())))
      if (e.path().filename().string().rfind("UHRAD_OF", 0) == 0) return false;
    return true;
  }
  TStationInvoices here, there;
  std::vector<std::string> viewed, boxes;
  const int32_t kFirst = common::DMYToDate(10, 3, 2024), kSecond = common::DMYToDate(20, 3, 2024);
};

TEST_F(PaymentExchangeTest, TheRecordAndItsKeys) {
  TPaymentRecord r{};
  r.CISLOFA = "  20240007";
  r.VARSYMB = "    777001";
  r.FAKTKCS = 1210.0;
  std::string k1, k2;
  PaymentsKey(k1, reinterpret_cast<const uint8_t*>(&r), 1);
  PaymentsKey(k2, reinterpret_cast<const uint8_t*>(&r), 2);
  EXPECT_EQ(k1.size(), 16u);
  EXPECT_EQ(k1.substr(0, 10), "    777001");
  EXPECT_EQ(k1.substr(10), recfile::RealKey(1210.0));
  EXPECT_EQ(k2, "  20240007");
  recfile::TKeyDescriptors keys{};
  PaymentsKeyDescriptors(keys);
  EXPECT_EQ(keys[1].length, 16);
  EXPECT_EQ(keys[2].length, 10);
}

TEST_F(PaymentExchangeTest, TheLatestPaymentIsTakenOverAndADifferingTotalListed) {
  // Paid in two steps at this station: the latest total and date travel.
  here.Add("1", "777001", 1000.0, 1000.0, kSecond);
  here.Add("2", "777002", 500.0, 0.0, 0);         // unpaid: not exported
  here.Add("3", "777003", 300.0, 300.0, kFirst);  // its total differs there
  ExportInvoicePayments();
  ASSERT_TRUE(fs::exists(Package())) << (warnings.empty() ? "" : warnings.back());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("Export úhrad proveden pro [2] faktur."));
  EXPECT_TRUE(PaymentsFilesGone());
  const orb::testing::TToolResult list = orb::testing::RunTool({"/usr/bin/unzip", "-l", Package()}, "");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr("UHRAD_OF"));

  there.Add("1", "777001", 1000.0, 1200.0, kFirst);  // higher here: still overwritten
  there.Add("2", "777002", 500.0, 50.0, kFirst);     // keeps its own
  there.Add("3", "777003", 330.0, 0.0, 0);           // total corrected after the export
  Serve(there);
  boxes.clear();
  ImportInvoicePayments();
  EXPECT_DOUBLE_EQ(there.Paid("1"), 1000.0);
  EXPECT_EQ(there.Date("1"), kSecond);
  EXPECT_DOUBLE_EQ(there.Paid("2"), 50.0);
  EXPECT_DOUBLE_EQ(there.Paid("3"), 0.0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("Změna uhrazené částky byla provedena u [1] faktur."));
  ASSERT_EQ(viewed.size(), 1u);
  const std::string protocol = KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(viewed[0])));
  EXPECT_THAT(protocol, HasSubstr("* Import úhrad"));
  EXPECT_THAT(protocol, HasSubstr("U faktury [3] s variabilním symbolem [777003] nesouhlasí fakturovaná částka."));
  EXPECT_THAT(protocol, HasSubstr(" -> faktura z tohoto počítače : "));
  EXPECT_THAT(protocol, HasSubstr(" -> faktura ze souboru úhrad  : "));
  EXPECT_THAT(protocol, HasSubstr("330"));
  EXPECT_THAT(protocol, HasSubstr("300"));
}

TEST_F(PaymentExchangeTest, NoPaidInvoiceNoPackage) {
  here.Add("2", "777002", 500.0, 0.0, 0);
  ExportInvoicePayments();
  EXPECT_FALSE(fs::exists(Package()));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(PaymentsFilesGone());
}

TEST_F(PaymentExchangeTest, AFailingArchiverIsReportedAndNothingChanges) {
  here.Add("1", "777001", 1000.0, 1000.0, kSecond);
  ExportInvoicePayments();
  ASSERT_TRUE(fs::exists(Package()));
  there.Add("1", "777001", 1000.0, 0.0, 0);
  Serve(there);
  boxes.clear();
  setenv("ARCHIVER_FAIL", "1", 1);
  ImportInvoicePayments();
  EXPECT_DOUBLE_EQ(there.Paid("1"), 0.0);
  EXPECT_TRUE(boxes.empty());  // never "V žádné z faktur nedodošlo ..."
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("skončil s chybou [3]"));
}

// A package with one flipped byte in its payments file, unpacked by an
// archiver that ends with 0 over it, is refused whole: no invoice changes,
// no report of "no change", and the import's folder is gone.
TEST_F(PaymentExchangeTest, ADamagedPackageIsRefusedWhole) {
  here.Add("1", "777001", 1000.0, 1000.0, kSecond);
  ExportInvoicePayments();
  ASSERT_TRUE(fs::exists(Package()));
  const std::string good = orb::testing::ReadWholeFile(Package());
  // The first member's data: after its local header (30 bytes, its name
  // and its extra field).
  ASSERT_EQ(good.compare(0, 4, "PK\x03\x04"), 0);
  const size_t name = uint8_t(good[26]) | uint8_t(good[27]) << 8, extra = uint8_t(good[28]) | uint8_t(good[29]) << 8;
  const size_t packed = uint8_t(good[18]) | uint8_t(good[19]) << 8;
  ASSERT_GT(packed, 4u);
  std::string bad = good;
  bad[30 + name + extra + packed / 2] ^= 0x20;
  there.Add("1", "777001", 1000.0, 0.0, 0);
  Serve(there);
  setenv("ARCHIVER_EXIT0", "1", 1);
  const auto tempEntries = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(platform::NativeFileName(shell::GetTempFolder()))) ++n;
    return n;
  };
  const size_t before = tempEntries();
  for (const auto& [what, bytes] :
       {std::pair<const char*, std::string>{"a flipped byte", bad}, {"cut short", good.substr(0, good.size() / 2)}}) {
    SCOPED_TRACE(what);
    std::ofstream(Package(), std::ios::binary | std::ios::trunc) << bytes;
    boxes.clear();
    warnings.clear();
    ImportInvoicePayments();
    EXPECT_DOUBLE_EQ(there.Paid("1"), 0.0);
    EXPECT_TRUE(boxes.empty());
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings.back(), HasSubstr("Balík úhrad nelze přečíst nebo je poškozen"));
    EXPECT_EQ(tempEntries(), before);
  }
  // The sound package through the same archiver is taken.
  std::ofstream(Package(), std::ios::binary | std::ios::trunc) << good;
  boxes.clear();
  ImportInvoicePayments();
  EXPECT_DOUBLE_EQ(there.Paid("1"), 1000.0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("Změna uhrazené částky byla provedena u [1] faktur."));
}

}  // namespace
}  // namespace orb::bank::test
