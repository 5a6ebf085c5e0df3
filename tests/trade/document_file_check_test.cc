// The check and repair of the document file pairs: a damaged trade-document
// pair built here is brought into agreement with its lines (counts, the
// zero-line documents, lines of no header, text-line counts) and a second
// run reports what only the user can correct; an orderly pair says so; a
// failed rename keeps the old line file; the received-invoice pair loses
// the cost posting of an invoice whose line count was wrong.
#include "trade/core/document_file_check.h"

#include <filesystem>

#include "invoices/core/received_invoice.h"
#include "recfile/open_close.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "service_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DocumentFileCheck : public TTradeServiceTest {
 protected:
  void SetUp() override {
    TTradeServiceTest::SetUp();
    header = OpenPair();
    lines = CurrentTradeFiles().Lines;
  }
  void AddDocument(std::string_view number, uint8_t count, std::initializer_list<int> orders, double total = 100) {
    TTradeDocumentHeader h = Invoice(common::RightAlignNumber(number, 10), total, 0);
    h.POCRADK = count;
    h.TEXTFAKT = "Zbozi";
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
    AddLines(number, orders);
  }
  void AddLines(std::string_view number, std::initializer_list<int> orders) {
    for (int n : orders) ASSERT_TRUE(AddLine(lines, DocumentLine(number, n)));
  }
  // The damaged pair: 17 counts 2 over lines 01, 02 and 04; 18 counts 3
  // and has no line; 19 is stored with 0 lines and has none; 20 is in
  // order but its header counts no text lines of block 1 while two are
  // stored; lines 01 and 02 of 21 belong to no header.
  void BuildDamagedPair() {
    AddDocument("17", 2, {1, 2, 4});
    AddDocument("18", 3, {});
    AddDocument("19", 0, {});
    AddDocument("20", 1, {1});
    ASSERT_TRUE(AddTextBlock(header->TextLines, common::RightAlignNumber("20", 10), 1, 2));
    AddLines("21", {1, 2});
  }
  std::vector<std::string> Findings() { return LinesWith(ReportLines(viewed.back()), "faktu"); }
  std::string Protocol() const { return shell::GetListFolder() + shell::GetFileName(kTradeCheckProtocolCode); }

  recfile::TRecordFile* header = nullptr;
  recfile::TRecordFile* lines = nullptr;
};

const char kGap17[] =
    "Ve faktuře [17] chybí řádky [3]: řádky zůstávají pod svými čísly, každá další kontrola je ohlásí, dokud doklad "
    "neopravíte.";

TEST_F(DocumentFileCheck, TheRepairMakesTheDamagedPairAgreeAndASecondRunReportsWhatStays) {
  BuildDamagedPair();
  const TTradeDocumentHeader before19 = Stored(header, "19");

  EXPECT_FALSE(CheckTradeDocumentFiles(false));
  EXPECT_THAT(questions, ElementsAre("Provést kontrolu datových souborů?"));
  ASSERT_THAT(viewed, ElementsAre(Protocol()));
  const std::vector<std::string> protocol = ReportLines(viewed.back());
  EXPECT_FALSE(LinesWith(protocol, "PROTOKOL Z KONTROLY DAT").empty());
  EXPECT_THAT(Findings(), ElementsAre("Oprava počtu řádků ve faktuře [17] na [4] řádků", kGap17,
                                      "U faktury [18] je nulový počet řádku - proveďte opravu.",
                                      "Nulový počet vět ve faktuře [19]"));

  // 17 keeps its three lines under their orders and counts to the highest.
  EXPECT_EQ(Stored(header, "17").POCRADK, 4);
  const TTradeDocumentHeader h18 = Stored(header, "18");
  EXPECT_EQ(h18.POCRADK, 0);
  EXPECT_DOUBLE_EQ(double(h18.FAKTUKCS), 0.0);
  EXPECT_EQ(h18.TEXTFAKT.str(), " Opravit fakturu    ");  // filled to the field's 20
  const TTradeDocumentHeader h19 = Stored(header, "19");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h19), sizeof h19),
            std::string(reinterpret_cast<const char*>(&before19), sizeof before19));
  EXPECT_EQ(int(Stored(header, "20").POCRADTX[0]), 2);
  // The lines of 21 are gone; nothing of the work files is left.
  EXPECT_THAT(KeysOf(lines), ElementsAre(TradeDocumentLineKey("17", 1), TradeDocumentLineKey("17", 2),
                                         TradeDocumentLineKey("17", 4), TradeDocumentLineKey("20", 1)));
  EXPECT_EQ(recfile::UsedRecordCount(lines), 4);
  for (const char* left : {"OPRAVA.DAT", "OPRAVA.IX", "FAKTURYR.DAT~", "FAKTURYR.IX~"})
    EXPECT_FALSE(Exists(dir.path() + "/" + left)) << left;

  // What the repair cannot mend is named again at every run.
  viewed.clear();
  reports.clear();
  EXPECT_FALSE(CheckTradeDocumentFiles(false));
  ASSERT_THAT(viewed, ElementsAre(Protocol()));
  EXPECT_THAT(Findings(), ElementsAre(kGap17, "Nulový počet vět ve faktuře [18]", "Nulový počet vět ve faktuře [19]"));
  EXPECT_THAT(reports, ::testing::Not(::testing::Contains("Soubory jsou v pořádku.")));
  EXPECT_EQ(recfile::UsedRecordCount(lines), 4);
}

TEST_F(DocumentFileCheck, AnOrderlyPairIsReportedInOrderAndNoLeavesItAlone) {
  AddDocument("20", 1, {1});
  ASSERT_TRUE(AddTextBlock(header->TextLines, common::RightAlignNumber("20", 10), 2, 3));
  answer = false;
  EXPECT_FALSE(CheckTradeDocumentFiles(false));
  EXPECT_FALSE(Exists(Protocol()));
  EXPECT_EQ(int(Stored(header, "20").POCRADTX[1]), 0);

  answer = true;
  EXPECT_TRUE(CheckTradeDocumentFiles(false));
  EXPECT_TRUE(viewed.empty());
  EXPECT_THAT(reports, ElementsAre("Soubory jsou v pořádku."));
  // The text-line count is corrected without a finding.
  EXPECT_EQ(int(Stored(header, "20").POCRADTX[1]), 3);
  EXPECT_THAT(KeysOf(lines), ElementsAre(TradeDocumentLineKey("20", 1)));
}

TEST_F(DocumentFileCheck, UnattendedTheRunAsksNothingAndShowsNothing) {
  BuildDamagedPair();
  EXPECT_FALSE(CheckTradeDocumentFiles(true));
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(viewed.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Stored(header, "17").POCRADK, 4);
  EXPECT_EQ(recfile::UsedRecordCount(lines), 4);
  EXPECT_FALSE(LinesWith(ReportLines(Protocol()), "Nulový počet vět ve faktuře [19]").empty());
}

TEST_F(DocumentFileCheck, ALineFileThatCannotStepAsideStaysWithAllItsLines) {
  BuildDamagedPair();
  // The backup name of the data file is taken by a folder.
  std::filesystem::create_directory(std::filesystem::path(dir.path()) / "FAKTURYR.DAT~");

  EXPECT_FALSE(CheckTradeDocumentFiles(false));
  ASSERT_THAT(viewed, ElementsAre(Protocol()));
  EXPECT_FALSE(LinesWith(ReportLines(viewed.back()), "nelze přejmenovat").empty());
  EXPECT_EQ(recfile::UsedRecordCount(lines), 6);
  EXPECT_THAT(KeysOf(lines),
              ElementsAre(TradeDocumentLineKey("17", 1), TradeDocumentLineKey("17", 2), TradeDocumentLineKey("17", 4),
                          TradeDocumentLineKey("20", 1), TradeDocumentLineKey("21", 1), TradeDocumentLineKey("21", 2)));
  EXPECT_FALSE(Exists(dir.path() + "/OPRAVA.DAT"));
  // The headers were corrected before the lines were replaced.
  EXPECT_EQ(Stored(header, "17").POCRADK, 4);
}

class ReceivedInvoiceFileCheck : public TTradeServiceTest {
 protected:
  void SetUp() override {
    TTradeServiceTest::SetUp();
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/DOFAKTUH", dir.path() + "/DOFAKTUR");
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    TTradeServiceTest::TearDown();
  }
  void Add(std::string_view number, uint8_t count, std::initializer_list<int> orders, bool withHeader = true) {
    invoices::TReceivedInvoiceFiles& f = invoices::ReceivedInvoiceFiles();
    if (withHeader) {
      invoices::TReceivedInvoiceHeader h{};
      h.CISLOFA = common::RightAlignNumber(number, 10);
      h.OBDOBI = "03-24";
      h.VERZE = 1;
      h.VETYB141 = count;
      h.DATLIKVI = D(20, 3, 2024);
      invoices::NormalizeReceivedInvoiceHeader(h);
      ASSERT_TRUE(recfile::AddRecordWithKeys(f.Header, reinterpret_cast<const uint8_t*>(&h)));
    }
    for (int n : orders) {
      invoices::TReceivedInvoiceLine l{};
      l.CISRADKU = invoices::ReceivedInvoiceLineKey(common::RightAlignNumber(number, 10), n);
      l.KCS = 10.0 * n;
      invoices::NormalizeReceivedInvoiceLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(f.Lines, reinterpret_cast<const uint8_t*>(&l)));
    }
  }
  invoices::TReceivedInvoiceHeader StoredReceived(std::string_view number) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    int32_t n = 0;
    recfile::TRecordFile* f = invoices::ReceivedInvoiceFiles().Header;
    if (!recfile::FindRecordByKey(f, reinterpret_cast<uint8_t*>(&h), n, 1) ||
        !recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n))
      ADD_FAILURE() << "no received invoice " << number;
    recfile::ResetEngineStatus();
    return h;
  }
};

TEST_F(ReceivedInvoiceFileCheck, AWrongLineCountCostsTheInvoiceItsCostPosting) {
  Add("31", 3, {1, 2});
  Add("32", 1, {1});
  Add("33", 0, {1}, false);

  EXPECT_FALSE(CheckReceivedInvoiceFiles(false));
  ASSERT_THAT(viewed, ElementsAre(shell::GetListFolder() + shell::GetFileName(kReceivedCheckProtocolCode)));
  EXPECT_THAT(LinesWith(ReportLines(viewed.back()), "faktu"),
              ElementsAre("U faktury  [        31] si doplnte likvidaci nakladu"));
  const invoices::TReceivedInvoiceHeader h31 = StoredReceived("31");
  EXPECT_EQ(h31.VETYB141, 2);
  EXPECT_EQ(int(h31.DATLIKVI), 0);
  const invoices::TReceivedInvoiceHeader h32 = StoredReceived("32");
  EXPECT_EQ(h32.VETYB141, 1);
  EXPECT_EQ(int(h32.DATLIKVI), int(D(20, 3, 2024)));
  EXPECT_THAT(
      KeysOf(invoices::ReceivedInvoiceFiles().Lines),
      ElementsAre(invoices::ReceivedInvoiceLineKey("        31", 1), invoices::ReceivedInvoiceLineKey("        31", 2),
                  invoices::ReceivedInvoiceLineKey("        32", 1)));

  viewed.clear();
  EXPECT_TRUE(CheckReceivedInvoiceFiles(false));
  EXPECT_TRUE(viewed.empty());
  EXPECT_THAT(reports, ::testing::Contains("Soubory jsou v pořádku."));
}

}  // namespace
}  // namespace orb::trade::test
