// The notice of payments to natural persons (command 304): the suppliers
// over the limit from received invoices and documents marked for the tax
// office, one letter per tax office, the protocol of invoices without a
// supplier, and a golden letter.
#include "receivables/screens/payment_notice_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/source_tree.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "partners/core/suppliers.h"
#include "platform/keys.h"
#include "print/screens/viewer_screen.h"
#include "receivables/micro_saldo_fixture.h"
#include "receivables/screens/receivables_init.h"
#include "recfile/record_ops.h"
#include "print/core/report_output.h"
#include "common/ini_file.h"
#include "common/report_hooks.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

TEST(PaymentNoticeLayoutTest, ItemIs204BytesWithItsOffsets) {
  EXPECT_EQ(sizeof(TPaymentNoticeItem), 204u);
  const size_t offsets[] = {offsetof(TPaymentNoticeItem, VarSymbol),   offsetof(TPaymentNoticeItem, Ico),
                            offsetof(TPaymentNoticeItem, Dic),         offsetof(TPaymentNoticeItem, Name1),
                            offsetof(TPaymentNoticeItem, Name2),       offsetof(TPaymentNoticeItem, Address1),
                            offsetof(TPaymentNoticeItem, Address2),    offsetof(TPaymentNoticeItem, PostCode),
                            offsetof(TPaymentNoticeItem, PaymentDate), offsetof(TPaymentNoticeItem, Reason),
                            offsetof(TPaymentNoticeItem, Amount)};
  const size_t expected[] = {26, 37, 46, 63, 89, 115, 141, 167, 173, 177, 198};
  for (size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
}

struct TSupplier {
  std::string_view name, office, account;
  bool natural = true;
  std::string_view address1 = "Polní 12"_kam, address2 = "Brno", ico = "87654321", dic = "CZ7001011234";
};

struct TPayment {
  std::string_view invoice, account, varSymbol, text;
  double paid;
  int32_t date;
  std::string_view supplierName = "";
};

class PaymentNoticeTest : public TMicroSaldoUpdateTest {
 protected:
  void SetUp() override {
    TMicroSaldoUpdateTest::SetUp();
    common::InsMSaldoHook.Set([] { return false; });
    ResetEntryScreens();
    print::ResetReportOutput();
    print::InitReportOutput();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    InitSaldoBrowseUnit();
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    StorePaymentNoticeConditions({});
    common::SetWorkingDate(Day(31, 3));
    shell::TUserRecord& firm = shell::UserRecord();
    firm.Nazev1 = "Stavby Novák s.r.o."_kam;
    firm.Ico = "12345678";
    firm.Adresa = "Hlavní 5"_kam;
    firm.Psc = "60200";
    firm.Obec = "Brno";
    StorePaymentNoticeConditions({Day(1, 1), Day(31, 3), 1000});
    print::ViewerHooks().ViewerKey.Set([this] {
      std::string all;
      for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
      viewed.push_back(all);
      return uint16_t(platform::kKeyEsc);
    });
  }
  void TearDown() override {
    print::ViewerHooks().ViewerKey.Reset();
    StorePaymentNoticeConditions({});
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    print::ResetReportOutput();
    common::ResetReportHooks();
    common::IniProgramDirectoryHook.Reset();
    TMicroSaldoUpdateTest::TearDown();
  }

  static void WriteSuppliers(const std::vector<TSupplier>& suppliers) {
    partners::OpenSupplierFile();
    for (const TSupplier& s : suppliers) {
      partners::TSupplierRecord r{};
      r.CisDoda = std::to_string(&s - suppliers.data() + 1);
      r.NazDoda1 = s.name;
      r.FinUrad = s.office;
      r.UcetBa = s.account;
      r.KodBanky = "0100";
      r.SpecSymb = "0";
      r.FyzOsoba = s.natural ? 1 : 0;
      r.Adresa1 = s.address1;
      r.Adresa2 = s.address2;
      r.IcoDoda = s.ico;
      r.DicDoda = s.dic;
      r.Psc = "60200";
      partners::NormalizeSupplierRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&r)));
    }
    partners::CloseSupplierFile();
  }

  // The year's archive of received invoices (codes 53 and 54).
  static void WriteArchivedPayment(const TPayment& p) {
    invoices::TReceivedInvoiceHeader h = Header(p);
    invoices::NormalizeReceivedInvoiceHeader(h);
    recfile::PRecordFile file = nullptr;
    invoices::InitReceivedInvoiceHeaderFile(file, shell::GetFileName(invoices::kReceivedInvoiceYearHeaderFileCode));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(file));
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, reinterpret_cast<uint8_t*>(&h)));
    recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
  }
  static invoices::TReceivedInvoiceHeader Header(const TPayment& p) {
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice(p.invoice, "321000", 5000, p.paid);
    h.UCTBANKY = p.account;
    h.KODBANKY = "0100";
    h.SPECSYMB = "0";
    h.VARSYMB = p.varSymbol;
    h.TEXTFAKT = p.text;
    h.DATUHRAD = p.date;
    h.NAZEDODA = p.supplierName;
    return h;
  }

  static void WritePayments(const std::vector<TPayment>& payments) {
    std::vector<invoices::TReceivedInvoiceHeader> headers;
    for (const TPayment& p : payments) headers.push_back(Header(p));
    WriteReceivedInvoices(headers, {});
  }

  // Accounting documents of the period marked for the tax office.
  static void WriteDocuments(std::vector<ledger::TAccountingDocumentHeader> documents) {
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    for (ledger::TAccountingDocumentHeader& h : documents) {
      ledger::NormalizeDocumentHeader(h);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(h)));
    }
    ledger::CloseAccountingDocumentFiles();
  }

  static ledger::TAccountingDocumentHeader Document(std::string_view number, std::string_view office,
                                                    std::string_view name, double amount, int32_t date) {
    ledger::TAccountingDocumentHeader h{};
    h.DOKLAD = number;
    h.CISLOVETY = number;
    h.DATVYST = date;
    h.HLASENIFU = 1;
    h.FINURAD = office;
    h.JMENO = name;
    h.ADRESA = "Lesní 3"_kam;
    h.ICO = "11223344";
    h.VARSYMBOL = number;
    h.TEXTPLATBY = "autorský honorář"_kam;
    h.KC_DAL = amount;
    return h;
  }

  // Command 304 through the dispatcher: "Tisk" in the dialog, Esc in each
  // viewer.
  void RunCommand() {
    screen.console.Key(platform::kKeyEnter);
    try {
      shell::CommandDispatcher(304);
    } catch (...) {
      std::string all;
      for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
      ADD_FAILURE() << "the keys ran out on this screen:\n" << all;
    }
  }
  static std::string NoticeFile() { return shell::GetListFolder() + shell::GetFileName(kPaymentNoticeListFileCode); }
  static std::string ProtocolFile() { return shell::GetErrorProtocolName(); }
  static std::string Fixture(const std::string& name) {
    const char* src = orb::test_folders::SourceDir();
    std::ifstream in(std::string(src) + "/tests/receivables/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> viewed;
};

// The dialog with no key left: its three fields and, below them, the
// buttons, none over another.
TEST_F(PaymentNoticeTest, DialogShowsTheRangeTheLimitAndTheButtons) {
  EXPECT_ANY_THROW(EditPaymentNoticeConditions());
  const std::vector<std::string> lines = ui::testing::SnapText(0, 0, 79, 24);
  auto row = [&lines](std::string_view text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return int(i);
    return -1;
  };
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  const int range = row("Datum úhrady od : 01.01.24   do : 31.03.24"), limit = row("Celková úhrada přesáhne částku :");
  const int buttons = row("Tisk");
  ASSERT_GE(range, 0) << all;
  EXPECT_GT(limit, range) << all;
  EXPECT_GT(buttons, limit) << all;
  EXPECT_NE(lines[size_t(buttons)].find("Zpět"), std::string::npos) << all;
  EXPECT_NE(lines[size_t(limit)].find("1000"), std::string::npos) << all;
}

// The buttons of "Oznámení", each pressed once: "Tisk" confirms,
// "Podmínky" puts the cursor back on the first field, where a new from date
// is typed before Ctrl+Enter confirms, "Zpět" leaves.
TEST_F(PaymentNoticeTest, EachButtonOfTheDialogDoesWhatItSays) {
  const struct {
    const char* button;
    std::vector<uint16_t> keys;
    std::string_view typed;  // after the keys, then Enter and Ctrl+Enter
    bool confirmed;
    int32_t from;
  } cases[] = {{"Tisk", {platform::kKeyEnter}, "", true, Day(1, 1)},
               {"Podmínky", {platform::kKeyTab, platform::kKeyEnter, 0}, "010224", true, Day(1, 2)},
               {"Zpět", {platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter}, "", false, 0}};
  for (const auto& c : cases) {
    StorePaymentNoticeConditions({});
    // A 0 is a pause: a pressed button drops the keys typed ahead.
    for (uint16_t k : c.keys) k == 0 ? screen.console.Pause(1) : screen.console.Key(k);
    if (!c.typed.empty()) screen.console.Type(c.typed).Key(platform::kKeyEnter).Key(platform::kKeyCtrlEnter);
    bool confirmed = false;
    try {
      confirmed = EditPaymentNoticeConditions();
    } catch (...) {
      ADD_FAILURE() << c.button << ": the keys ran out";
    }
    EXPECT_EQ(confirmed, c.confirmed) << c.button;
    EXPECT_EQ(screen.console.Pending(), 0u) << c.button;
    if (c.confirmed) {
      EXPECT_EQ(PaymentNoticeConditions().DateFrom, c.from) << c.button;
    }
  }
}

// The conditions typed into the dialog of command 304 stay in the station's
// installation record (the payment-date range in bytes 1404 and 1408, the
// limit in 1199), which the program saves and reads at its next start: the
// dialog opened again shows them.
TEST_F(PaymentNoticeTest, ConditionsTypedStayInTheSettingsRecord) {
  StorePaymentNoticeConditions({});
  // "Podmínky", the range and the limit typed, Ctrl+Enter: the notice runs
  // (it finds nothing here).
  screen.console.Key(platform::kKeyTab).Key(platform::kKeyEnter).Pause(1);
  // A date field full moves on by itself.
  screen.console.Type("010224").Type("290224").Type("500");
  screen.console.Key(platform::kKeyCtrlEnter);
  try {
    shell::CommandDispatcher(304);
  } catch (...) {
    ADD_FAILURE() << "the keys ran out";
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nenašel jsem vyhovující doklad !"), std::string::npos) << warnings[0];
  const auto* bytes = reinterpret_cast<const uint8_t*>(&shell::InstallationRecord());
  auto day = [bytes](size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  EXPECT_EQ(day(1404), Day(1, 2));
  EXPECT_EQ(day(1408), Day(29, 2));
  TReal48 limit;
  std::memcpy(&limit, bytes + 1199, 6);
  EXPECT_EQ(limit.ToDouble(), 500);
  // Opened again, with no key left: the conditions stand.
  EXPECT_ANY_THROW(EditPaymentNoticeConditions());
  std::string all;
  for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
  EXPECT_NE(all.find("Datum úhrady od : 01.02.24   do : 29.02.24"), std::string::npos) << all;
  EXPECT_NE(all.find("Celková úhrada přesáhne částku :      500"), std::string::npos) << all;
}

// A new installation record's limit, 999999999.99, is wider than the
// field: the dialog shows and confirms the field's largest value.
TEST_F(PaymentNoticeTest, ANewRecordsLimitIsTheFieldsLargest) {
  StorePaymentNoticeConditions({Day(1, 1), Day(31, 12), 999999999.99});
  EXPECT_ANY_THROW(EditPaymentNoticeConditions());
  std::string all;
  for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
  EXPECT_NE(all.find("Celková úhrada přesáhne částku : 99999999"), std::string::npos) << all;
  ResetEntryScreens();
  screen.console.Key(platform::kKeyEnter);
  EXPECT_TRUE(EditPaymentNoticeConditions());
  EXPECT_EQ(PaymentNoticeConditions().Limit, 99999999);
}

TEST_F(PaymentNoticeTest, GoldenLetterOfOneTaxOffice) {
  WriteSuppliers({{"Jan Dvořák"_kam, "Brno-venkov", "19-2000145399"}});
  // Entered out of order: the letter lists them by variable symbol.
  WritePayments({{"2024000002", "19-2000145399", "2024002", "oprava střechy"_kam, 650, Day(5, 2)},
                 {"2024000001", "19-2000145399", "2024001", "nátěr oken"_kam, 400, Day(20, 1)}});
  RunCommand();
  const std::vector<std::string> lines = ReportFileLines(NoticeFile());
  EXPECT_EQ(JoinedLines(lines), Fixture("payment_notice_letter.txt"));
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_NE(viewed[0].find("Oznámení uskutečněných úhrad"), std::string::npos) << viewed[0];
  // Every supplier was found: no protocol is left; no archive appeared.
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(ProtocolFile(), err));
  EXPECT_FALSE(platform::FileExists(shell::GetFileName(invoices::kReceivedInvoiceYearHeaderFileCode) + ".DAT", err));
}

TEST_F(PaymentNoticeTest, SuppliersOverTheLimitByTaxOffice) {
  WriteSuppliers({{"Alena Přesná"_kam, "Brno I", "111-1"},
                  {"Bohumil Krajní"_kam, "Brno-venkov", "222-2"},
                  {"Cyril Firma", "Brno I", "333-3", false},
                  {"David Dlužný"_kam, "Brno I", "444-4"}});
  WritePayments({
      // Exactly the limit: not reported.
      {"1", "111-1", "11", "a", 500, Day(10, 2)},
      {"2", "111-1", "12", "a", 500, Day(11, 2)},
      // On the from date and the to date: both counted.
      {"3", "222-2", "31", "b", 600, Day(1, 1)},
      {"4", "222-2", "32", "b", 500, Day(31, 3)},
      // Outside the range.
      {"5", "222-2", "33", "b", 9000, Day(1, 4)},
      // Not a natural person.
      {"6", "333-3", "61", "c", 5000, Day(1, 2)},
      // Not paid at all.
      {"7", "444-4", "71", "d", 0, Day(1, 2)},
      // No supplier with this account.
      {"8", "999-9", "81", "e", 2000, Day(1, 2), "Neznámý dodavatel"_kam},
  });
  // A payment of the year's archive counts as well.
  WriteArchivedPayment({"9", "222-2", "34", "b", 250, Day(2, 2)});
  // A document marked for the tax office, its office typed with blanks:
  // it forms one group with the supplier office of the same name.
  // The same name under two offices is two suppliers, each summed apart.
  WriteDocuments({Document("51", "  Brno-venkov ", "Bohumil Krajní"_kam, 100, Day(15, 3)),
                  Document("52", "Praha 3", "Eva Horáková"_kam, 1500, Day(16, 3)),
                  Document("53", "Praha 2", "Eva Horáková"_kam, 1100, Day(17, 3))});
  RunCommand();
  const std::string raw = FileBytes(NoticeFile());
  const std::string text = JoinedLines(ReportFileLines(NoticeFile()));
  EXPECT_EQ(text.find("Alena"), std::string::npos) << text;
  EXPECT_EQ(text.find("Cyril"), std::string::npos) << text;
  EXPECT_EQ(text.find("David"), std::string::npos) << text;
  EXPECT_NE(text.find("Celkem za dodavatele Bohumil Krajní" + std::string(20, ' ') + "1.450,00 Kč"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Celkem za dodavatele Eva Horáková" + std::string(22, ' ') + "1.500,00 Kč"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Celkem za dodavatele Eva Horáková" + std::string(22, ' ') + "1.100,00 Kč"), std::string::npos)
      << text;
  // Three offices, three letters; each after the first starts a page,
  // the first not even when suppliers below the limit sort before it.
  EXPECT_NE(text.find("*         Brno-venkov         *"), std::string::npos) << text;
  EXPECT_NE(text.find("*           Praha 2           *"), std::string::npos) << text;
  EXPECT_NE(text.find("*           Praha 3           *"), std::string::npos) << text;
  // The page break of the report output (the form feed of the printer).
  const std::string pageBreak = print::FormatCodeTag(15);
  const size_t first = raw.find(pageBreak);
  ASSERT_NE(first, std::string::npos) << raw;
  const size_t second = raw.find(pageBreak, first + 1);
  ASSERT_NE(second, std::string::npos) << raw;
  EXPECT_EQ(raw.find(pageBreak, second + 1), std::string::npos) << raw;
  EXPECT_LT(raw.find("Brno-venkov"), first);
  EXPECT_GT(raw.find("Praha 2"), first);
  EXPECT_LT(raw.find("Praha 2"), second);
  EXPECT_GT(raw.find("Praha 3"), second);
  // The invoice without a supplier is in the protocol, which was shown
  // before the notice.
  const std::string protocol = JoinedLines(ReportFileLines(ProtocolFile()));
  EXPECT_NE(protocol.find(" 8  Neznámý dodavatel"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Dodavatelé, kteří nejsou v číselníku,"), std::string::npos) << protocol;
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_NE(viewed[0].find("FAKTURA  DODAVATEL"), std::string::npos) << viewed[0];
}

TEST_F(PaymentNoticeTest, NothingFoundWarnsAndTheCleanUpTakesOnlyItsOwnFiles) {
  WriteSuppliers({{"Alena Přesná"_kam, "Brno I", "111-1"}});
  WritePayments({{"1", "111-1", "11", "a", 5000, Day(10, 2)}});
  // The clean-up after a printed notice: the stem of code 108 with any
  // extension, nothing that only begins like it.
  const std::string stem = shell::GetFileName(kPaymentNoticeCleanupFileCode);
  for (const std::string& name : {stem + ".TMP", stem + ".X1", stem + "X.TMP"}) {
    std::ofstream(platform::NativeFileName(name)) << "x";
  }
  RunCommand();
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(stem + ".TMP", err));
  EXPECT_FALSE(platform::FileExists(stem + ".X1", err));
  EXPECT_TRUE(platform::FileExists(stem + "X.TMP", err));
  EXPECT_TRUE(warnings.empty());

  // A range with no payment: the warning, no notice.
  platform::DeleteFile(NoticeFile());
  viewed.clear();
  StorePaymentNoticeConditions({Day(1, 5), Day(31, 5), 1000});
  RunCommand();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nenašel jsem vyhovující doklad !"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Oznamovací povinnost"), std::string::npos) << warnings[0];
  EXPECT_FALSE(platform::FileExists(NoticeFile(), err));
  EXPECT_TRUE(viewed.empty());
}

}  // namespace
}  // namespace orb::receivables
