// The stored bytes of a unit's month, checked against files kept in
// tests/apps/fixtures/month_books/: a regression fixture for changes that
// must not alter a stored byte (records moved between folders, layouts
// declared once where they were declared twice).
//
// The real program headless, with every clock it reads standing still: a
// fresh unit with the demo books (the chart of accounts, the VAT rates, the
// bank account 221000 and the payment-order forms), a VAT payer in period
// 03-24 with an empty saldokonto opening state; a received invoice with two
// lines, the bank statement whose line pays it, a cash document with VAT
// and an accounting document; command 314 (the month's processing: the
// linking file, the general ledger, the yearly ledger, the saldokonto),
// with the mikrosaldo kept (the entries of the invoice and of its payment,
// made before the processing as the saves make them). Every file of the
// unit folder is then compared byte for byte with its fixture (but for what
// Normalise below makes equal), and no file may be missing or extra.
//
// When the stored bytes change on purpose, write the fixtures again and
// review the difference:
//
//   ORB_WRITE_FIXTURES=1 build/tests/apps_stored_books_bytes_test
//
// (the fixtures are written into the source folder the test was built from).
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "base/source_tree.h"
#include "apps/demo_books.h"
#include "apps/month_books_util.h"
#include "apps/program_fixture.h"
#include "bank/core/bank_documents.h"
#include "bank/core/statement_invoices.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "platform/clock.h"
#include "recfile/user_env.h"
#include "records/shell/install_record.h"
#include "shell/main/menu_tree.h"
#include "shell/users/station_file.h"
#include "records/shell/file_names.h"
#include "common/dates.h"
#include "common/devices/ticks.h"
#include "common/group_totals.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

using testing::LiveRecords;
using TFiles = std::map<std::string, std::string>;  // path in the unit → bytes

std::string FixtureFolder() {
  const char* src = orb::test_folders::SourceDir();
  return (fs::path(src) / "tests" / "apps" / "fixtures" / "month_books").string();
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one thing that varies from run to run though every clock stands
// still, made equal: the station rows of a shared table's change marks (a
// dialog file with the signature 2000 at offset 1 and 51 rows of R bytes
// from offset 3). Which rows are clear tells which station slots looked at
// the table since its last change, and the slot a station claims is drawn
// at random (seeded by the process id). Row 0, the signature and the
// length stay compared; the station rows read as zeros. The change marks
// are the tables' DIA files and the station file's own (AAA__NET.00A).
bool IsChangeMarksFile(const std::string& name) {
  const std::string stationMarks = "." + shell::StationFileExtensions().dialog;
  for (const std::string& ext : {std::string(".DIA"), stationMarks})
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) return true;
  return false;
}

void Normalise(const std::string& name, std::string& bytes) {
  if (!IsChangeMarksFile(name)) return;
  if (bytes.size() < 3 + 51 || (bytes.size() - 3) % 51 != 0) return;
  if (uint8_t(bytes[1]) != 0xD0 || uint8_t(bytes[2]) != 0x07) return;
  const size_t row = (bytes.size() - 3) / 51;
  std::fill(bytes.begin() + std::ptrdiff_t(3 + row), bytes.end(), '\0');
}

TFiles FilesUnder(const fs::path& root) {
  TFiles out;
  if (!fs::exists(root)) return out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), root).generic_string();
    // The program's log is not part of the books: it names the unit folder
    // (a temporary folder named by the process id) and the steps the
    // program does not do yet.
    if (name == "ORB.L01") continue;
    std::string bytes = ReadAll(e.path());
    Normalise(name, bytes);
    out[name] = std::move(bytes);
  }
  return out;
}

// The first offset where two byte strings differ (the shorter one's length
// when one is the other's beginning).
size_t FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// The mikrosaldo entries the saves make where the mikrosaldo is kept (the
// customer and supplier accounts): the invoice's header and each line, then
// the statement's line, which refreshes the invoice's payment.
void AddMicroSaldoEntries() {
  common::StringCacheState.loading = true;
  common::StoreCachedString(21, "311???,321???");
  common::StringCacheState.loading = false;
  ledger::OpenMicroSaldoFile();
  ASSERT_TRUE(ledger::IsMicroSaldoOpen());
  using namespace invoices;
  OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                           shell::GetFileName(kReceivedInvoiceLineFileCode));
  for (const TReceivedInvoiceHeader& h : LiveRecords<TReceivedInvoiceHeader>(ReceivedInvoiceFiles().Header)) {
    UpdateReceivedInvoiceMicroSaldo(1, nullptr, &h, nullptr, nullptr, 0);
    int k = 0;
    for (const TReceivedInvoiceLine& l : LiveRecords<TReceivedInvoiceLine>(ReceivedInvoiceFiles().Lines))
      UpdateReceivedInvoiceMicroSaldo(1, &h, &h, nullptr, &l, ++k);
  }
  ASSERT_TRUE(bank::OpenBankDocumentFiles());
  const auto headers = LiveRecords<bank::TBankDocumentHeader>(bank::GetBankContext().HeaderFile);
  const auto lines = LiveRecords<bank::TBankDocumentLine>(bank::GetBankContext().LineFile);
  ASSERT_EQ(headers.size(), 1u);
  int n = 0;
  for (const bank::TBankDocumentLine& l : lines) {
    std::array<uint8_t, ledger::kMicroSaldoRecordLength> record{};
    ASSERT_TRUE(bank::MakeMicroSaldoFromBankLine(headers[0], l, ++n, false, record.data()));
    ledger::TMicroSaldoRecord none, entry = ledger::AsMicroSaldoRecord(record.data());
    ledger::ClearMicroSaldoRecord(none);
    ledger::UpdateMicroSaldo(ledger::kMsInsert, none, entry);
    RefreshReceivedInvoicePayment(l.FAKTURA.view(), l.SUAU.view());
  }
  bank::CloseBankDocumentFiles();
  CloseReceivedInvoiceFiles();
  // The invoice's charge and its payment.
  EXPECT_EQ(LiveRecords<ledger::TMicroSaldoRecord>(ledger::MicroSaldo().File).size(), 2u);
  ledger::CloseMicroSaldoFile();
}

// The user-environment file's disk record holds the identity of the disk it
// was written on (its device number): the file made here is compared with
// the identity of the disk the fixtures were written on in its place.
void TakeStoredDiskIdentity(std::string& got, const std::string& want) {
  const std::string tag = std::string(1, char(recfile::kDiskRecordName.size())) + std::string(recfile::kDiskRecordName);
  const size_t g = got.find(tag), w = want.find(tag);
  if (g == std::string::npos || w == std::string::npos) return;
  const size_t at = g + tag.size(), from = w + tag.size();
  if (at + 4 <= got.size() && from + 4 <= want.size()) got.replace(at, 4, want, from, 4);
}

class StoredBooksBytesTest : public testing::TProgramTest {
 protected:
  // Every clock the program reads stands at 28.3.2024 10:15:30.
  void SetUp() override {
    clock.SetLocal({2024, 3, 28, 4, 10, 15, 30, 0});
    platform::SetClock(&clock);
    common::SystemClockHook.Set([] {
      common::TClockReading r;
      r.year = 2024;
      r.month = 3;
      r.day = 28;
      r.hours = 10;
      r.minutes = 15;
      r.seconds = 30;
      return r;
    });
    common::TickCounterHook.Set([] { return int32_t((10 * 3600 + 15 * 60 + 30) * 1675LL / 92); });
    TProgramTest::SetUp();
  }
  void TearDown() override {
    shell::ResetMenuTree();  // the main menu each command's end built again
    TProgramTest::TearDown();
    common::SystemClockHook.Reset();
    common::TickCounterHook.Reset();
    platform::SetClock(nullptr);
  }
  platform::TManualClock clock;
};

TEST_F(StoredBooksBytesTest, TheMonthsFilesAreTheStoredOnes) {
  std::string messages;
  int runsFinished = 0;
  const int code = Run([&] {
    testing::StartVatPayerMonth();
    shell::InstallationRecord().InsVyslRok = 1;
    shell::InstallationRecord().InsMSaldo = 1;
    apps::WriteDemoChartOfAccounts();
    apps::WriteDemoVatRates();
    apps::WriteDemoBankAccount();
    apps::WriteDemoPaymentOrderForms();
    testing::StoreReceivedInvoice();
    testing::StoreBankStatement();
    testing::StoreDocuments();
    testing::RecordMessages(messages);
    AddMicroSaldoEntries();

    testing::ProcessMonth(con, runsFinished);
  });
  ASSERT_EQ(code, 0) << messages;
  ASSERT_EQ(runsFinished, 1) << messages;

  TFiles got = FilesUnder(unit);
  const std::string fixtures = FixtureFolder();
  const char* write = std::getenv("ORB_WRITE_FIXTURES");
  if (write && std::string_view(write) == "1") {
    fs::remove_all(fixtures);
    for (const auto& [name, bytes] : got) {
      const fs::path p = fs::path(fixtures) / name;
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << bytes;
    }
    GTEST_SKIP() << "fixtures written to " << fixtures;
  }
  const TFiles want = FilesUnder(fixtures);
  ASSERT_FALSE(want.empty()) << "no fixtures in " << fixtures;
  std::vector<std::string> gotNames, wantNames;
  for (const auto& f : got) gotNames.push_back(f.first);
  for (const auto& f : want) wantNames.push_back(f.first);
  EXPECT_EQ(gotNames, wantNames);
  for (const auto& [name, bytes] : want) {
    const auto g = got.find(name);
    if (g == got.end()) continue;
    if (name.starts_with("ENV/")) TakeStoredDiskIdentity(g->second, bytes);
    EXPECT_TRUE(g->second == bytes) << name << ": " << g->second.size() << " bytes against " << bytes.size()
                                    << ", first difference at offset " << FirstDifference(g->second, bytes);
  }
}

}  // namespace
}  // namespace orb
