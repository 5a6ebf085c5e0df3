// The VAT return kept on form files: the bytes of the yearly record, the form
// chosen for a period, the markers of a form, the arithmetic against a
// decimal oracle, the closing run over the documents of a month and of a
// quarter with its cancelling and protocol, and the editor on a small form
// (the check file, the print of the form as shown, the dBASE export).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "common/dates.h"
#include "common/periods.h"
#include "exchange/exchange_util.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_form_closing.h"
#include "vat/core/vat_form_return.h"
#include "vat/vat_fixture.h"
#include "vat/vat_form_documents_util.h"

namespace orb::vat::test {
namespace {

using platform::KeyF;
using platform::kKeyEsc;
using platform::kKeyTab;

using exchange::testing::Hex;

// Steps by three characters, two digits and a separator, so "06 02" gives the bytes 6 and 2. The
// last pair needs no separator after it.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// Opened as binary so that line ends and control bytes are compared as stored. A file that cannot
// be opened reads as an empty text.
std::string ReadAll(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VatFormTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    // The rates of 5 and 22 percent are what the form tests later expect in place of @SS and @HS.
    Prepare({Setting("CZ", D(1, 1, 1995), 5, 22)});
    // Has to follow the base SetUp, which sets the period to 03-05.
    SetPeriod("06-99");
    common::SetWorkingDate(D(30, 6, 1999));
    // With this setting on, the closing run marks the documents it has processed; one closing test
    // turns it off to see the marks stay clear.
    shell::InstallationRecord().InsOznacVetyDphUza = 1;
    // Collects the names of the files given to the viewer instead of showing them. The hook holds
    // a pointer to this fixture, so TearDown takes it off before anything else.
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.push_back(std::string(name)); });
  }
  void TearDown() override {
    print::ViewerScreen().Show.Reset();
    TVatTest::TearDown();
  }
  std::string YearFile() const { return Native(VatFormYearFileName()); }
  // The result of the read is ignored on purpose of the callers' checks: without a file the record
  // stays all zero, and each line then reads as 0.
  static TVatFormYear StoredYear() {
    TVatFormYear y{};
    ReadVatReturnYear(y);
    return y;
  }
  static double Line(const TVatFormYear& y, int month, int line) { return y.Months[month - 1][line - 1].ToDouble(); }
  // Creates the forms folder when needed and replaces a form of the same name, which lets a test
  // swap the form its fixture wrote. Binary mode keeps the CR LF of the text as given.
  void WriteForm(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(Native(shell::GetFormsFolder()));
    std::ofstream(Native(shell::GetFormsFolder()) + "/" + name, std::ios::binary) << text;
  }
  std::vector<std::string> viewed;
};

// ---- The yearly record ----

TEST_F(VatFormTest, TheYearlyRecordHoldsJuneAtItsOffsetsAndAMissingFileStartsAtZero) {
  // Compares the whole file byte by byte, so a shifted field or a stray value anywhere in the
  // record fails the test. Twelve months of 75 six-byte numbers take 12 x 450 = 5400 bytes; the
  // twelve dates of four bytes and the header follow.
  TVatFormWork work;
  EXPECT_FALSE(ReadVatReturnYear(work.Year));
  EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(&work.Year), sizeof work.Year)), std::string(2 * 5820, '0'));
  SetVatFormHeaderDefaults(work);
  work.Cells[53] = TReal48(1989.0);
  work.Cells[75] = TReal48(700.0);
  work.Header.DIC = "CZ12345678";
  work.Header.TELEFON = "123456";
  StoreVatReturnMonth(work, 6);
  ASSERT_TRUE(WriteVatReturnYear(work.Year));

  std::string expected(5820, '\0');
  auto put = [&](size_t at, const std::string& bytes) { expected.replace(at, bytes.size(), bytes); };
  put(450 * 5 + 6 * 52, FromHex("8b 00 00 00 a0 78"));  // June line 53: 1989 at 2562
  put(450 * 5 + 6 * 74, FromHex("8a 00 00 00 00 2f"));  // June line 75 (32a): 700
  const int32_t june30 = D(30, 6, 1999);
  std::string date(4, '\0');
  std::memcpy(date.data(), &june30, 4);
  put(5400 + 4 * 5, date);  // the month's date
  put(5774, date);          // DATUM
  // Strings are stored with a length byte in front: 0A for the ten characters of the DIC.
  put(5476, std::string("\x0A") + "CZ12345678");
  // Month and quarter take one byte each, the year two with the low byte first: cf 07 is 07CF,
  // which is 1999.
  put(5491, FromHex("06 02 cf 07"));  // month 6, quarter 2, 1999
  put(5804, std::string("\x06") + "123456");
  EXPECT_EQ(2562, 450 * 5 + 6 * 52);
  const std::string stored = ReadAll(YearFile());
  ASSERT_EQ(stored.size(), 5820u);
  EXPECT_EQ(Hex(stored), Hex(expected));
}

// A write that fails shows the file-error box and leaves the old file whole
// (here a link stands at the name, which the file layer never writes through).
TEST_F(VatFormTest, AFailedWriteIsReportedAndTheOldFileStays) {
  const std::string target = Native(shell::GetWorkingFolder()) + "/OTHER.BIN";
  std::ofstream(target, std::ios::binary) << "old bytes";
  std::filesystem::create_symlink(target, YearFile());
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  TVatFormYear year{};
  year.ROK = 1999;
  EXPECT_FALSE(WriteVatReturnYear(year));
  // Exactly one box, naming the yearly file. The two checks after it look at both ends of the
  // link: the target's text shows that nothing was written through it, the link itself that
  // nothing was put in its place.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("PRIZ_DPH.D99"), std::string::npos);
  EXPECT_EQ(ReadAll(target), "old bytes");
  EXPECT_TRUE(std::filesystem::is_symlink(YearFile()));
}

// ---- The form of a period ----

TEST_F(VatFormTest, ThePeriodChoosesTheLastFormNotAfterIt) {
  // The name carries the first year and month the form holds for, here 01-98 and 07-99. The third
  // file differs only by an X where the P belongs and must not be taken, although it would fit the
  // same periods.
  WriteForm("D1998P01.FRM", "first\r\n");
  WriteForm("D1999P07.FRM", "second\r\n");
  WriteForm("D1999X07.FRM", "no form\r\n");
  const struct {
    const char* period;
    const char* form;
  } cases[] = {{"07-99", "D1999P07.FRM"}, {"12-99", "D1999P07.FRM"}, {"03-05", "D1999P07.FRM"},
               {"06-99", "D1998P01.FRM"}, {"01-98", "D1998P01.FRM"}, {"12-97", "PRIZ_DPH.FRM"}};
  // The cases cover the month a form starts in (07-99), the month before it (06-99) and a year
  // after 1999: 03-05 must count as March 2005, later than 07-99, though 05 is less than 99.
  // Before the first form, at 12-97, the answer is the plain name PRIZ_DPH.FRM, even though no
  // such file was written.
  for (const auto& c : cases) {
    SetPeriod(c.period);
    EXPECT_EQ(FindVatReturnForm(), shell::GetFormsFolder() + c.form) << c.period;
  }
}

TEST_F(VatFormTest, AFormKeepsTwoHundredLinesOfEightyCharacters) {
  // Exceeds both limits at once: 85 characters in the first line and 211 lines in all. The one
  // flag, cut, reports the loss; short lines come back padded with spaces to 80, so that columns
  // can be addressed in every line.
  std::string text = std::string(85, 'x') + "\r\n";
  for (int i = 0; i < 210; ++i) text += "line\r\n";
  WriteForm("LONG.FRM", text);
  TVatFormText form;
  ASSERT_TRUE(ReadVatReturnFormText(shell::GetFormsFolder() + "LONG.FRM", form));
  EXPECT_TRUE(form.cut);
  ASSERT_EQ(form.lines.size(), 200u);
  EXPECT_EQ(form.lines[0], std::string(80, 'x'));
  EXPECT_EQ(form.lines[1], "line" + std::string(76, ' '));
  EXPECT_FALSE(ReadVatReturnFormText(shell::GetFormsFolder() + "NONE.FRM", form));
}

TEST(VatFormMarkers, MarkersBecomePlacesAndCells) {
  std::vector<std::string> lines = {"  @RAD01 x @RAD10    @RAD70", "@RAD32a @SS @HS", "",
                                    "   @DIC @RAD75 @rad01 @ @END"};
  // The text reader returns lines of 80 characters, so the markers are searched in lines of that
  // length here too.
  for (std::string& l : lines) l.resize(80, ' ');
  const std::vector<TVatFormMarker> m = FindVatFormMarkers(lines);
  // The fourth line also holds @rad01 and a lone @, which are no markers: names are matched by
  // case and need a known word. That leaves nine.
  ASSERT_EQ(m.size(), 9u);
  const struct {
    const char* name;
    int line, column, cell;
  } expected[] = {{"RAD01", 1, 3, 1}, {"RAD10", 1, 12, 10}, {"RAD70", 1, 22, 70}, {"RAD32a", 2, 1, 75}, {"SS", 2, 9, 0},
                  {"HS", 2, 13, 0},   {"DIC", 4, 4, 0},     {"RAD75", 4, 9, 75},  {"END", 4, 25, 0}};
  for (size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i].name, expected[i].name);
    // The place follows the text held as lines of 81 bytes.
    const int position = (expected[i].line - 1) * 81 + expected[i].column;
    EXPECT_EQ(m[i].line, position / 81 + 1) << m[i].name;
    EXPECT_EQ(m[i].column, position % 81) << m[i].name;
    EXPECT_EQ(m[i].line, expected[i].line) << m[i].name;
    EXPECT_EQ(m[i].column, expected[i].column) << m[i].name;
    EXPECT_EQ(VatFormMarkerCell(m[i].name), expected[i].cell) << m[i].name;
  }
  // The length of a form is the line of its END marker; without that marker it is 0, and the
  // editor then prints nothing.
  EXPECT_EQ(VatFormLength(m), 4);
  EXPECT_EQ(VatFormLength({}), 0);
  // The sub-rows use the cells above the printed numbers, in falling order from 32a at 75 to 38a
  // at 71. RAD76, RAD33a and RAD00 look like markers but have no cell and give 0.
  for (const char* name : {"RAD35a", "RAD36a", "RAD37a", "RAD38a", "RAD76", "RAD33a", "RAD00"})
    EXPECT_EQ(VatFormMarkerCell(name), std::string(name) == "RAD35a"   ? 74
                                       : std::string(name) == "RAD36a" ? 73
                                       : std::string(name) == "RAD37a" ? 72
                                       : std::string(name) == "RAD38a" ? 71
                                                                       : 0)
        << name;
  // The rates replace @SS and @HS in place. They are three characters long like the markers, so
  // the columns after them do not move.
  WriteVatFormRates(lines, "05%", "22%");
  EXPECT_EQ(lines[1].substr(0, 16), "@RAD32a 05% 22% ");
}

// ---- The arithmetic ----

// Expected values from Python's decimal: k = S1 / S2 quantized to 0.0001
// with ROUND_HALF_UP, then the limits 0.05 and 0.95; line 20 = line 3 x k
// quantized to units with ROUND_HALF_UP.
TEST(VatFormCompute, CoefficientAndDerivedLines) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> cells;
    double k;
    std::vector<std::pair<int, double>> expected;
  };
  const Case cases[] = {
      {"0.951 gives 1", {{35, 951}, {31, 49}, {19, 1000}}, 1, {{3, 1000}, {20, 1000}}},
      {"0.049 gives 0", {{35, 49}, {31, 951}, {19, 1000}}, 0, {{3, 1000}, {20, 0}}},
      {"0.5 stays", {{35, 500}, {31, 500}, {19, 1001}}, 0.5, {{3, 1001}, {20, 501}}},
      {"0.05 gives 0", {{35, 50}, {31, 950}}, 0, {}},
      {"line 31 with S2 at or below zero", {{31, 100}, {35, -200}, {19, 100}}, 0, {{20, 0}}},
      {"no taxable supplies", {{19, 300}}, 1, {{20, 300}}},
      {"cells rounded half up", {{18, 49.5}, {19, 440.49}, {36, 0.5}}, 1, {{18, 50}, {19, 440}, {36, 1}, {3, 490}}},
      {"0.8378 of the closing run",
       {{14, 1000},
        {15, 2000},
        {18, 50},
        {19, 440},
        {31, 3000},
        {32, 1500},
        {35, 4000},
        {36, 10000},
        {37, 200},
        {38, 2200}},
       0.8378,
       {{3, 490}, {20, 411}, {51, 411}, {52, 2400}, {53, 1989}, {54, 0}}},
      {"line 52 below line 51",
       {{19, 500}, {38, 200}, {21, 10}, {41, 5}},
       1,
       {{51, 515}, {52, 200}, {53, 0}, {54, 315}}},
      {"sub-rows 37a and 38a reduce line 52",
       {{37, 100}, {38, 900}, {42, 50}, {72, 30}, {71, 20}},
       1,
       {{52, 1000}, {53, 1000}}},
  };
  for (const Case& c : cases) {
    TVatFormCells cells{};
    // The cells are indexed by the line number itself, unlike the months of the yearly record,
    // which start at 0.
    for (auto [n, v] : c.cells) cells[size_t(n)] = TReal48(v);
    EXPECT_DOUBLE_EQ(ComputeVatReturnForm(cells), c.k) << c.what;
    EXPECT_NEAR(cells[4].ToDouble(), c.k, 1e-9) << c.what;
    for (auto [n, v] : c.expected) EXPECT_DOUBLE_EQ(cells[size_t(n)].ToDouble(), v) << c.what << " line " << n;
  }
}

TEST(VatFormCompute, ZeroRateReasonsChooseTheirLines) {
  const int expected[] = {30, 31, 32, 29, 32, 33, 34, 75, 0, 0};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(VatFormZeroRateLine(uint8_t(r)), expected[r]) << r;
}

// ---- The closing run ----

class VatFormClosingTest : public VatFormTest {
 protected:
  template <typename T>
  static bool Add(recfile::TRecordFile* file, const T& record) {
    return recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&record));
  }
  static invoices::TReceivedInvoiceHeader Received(std::string_view number, std::string_view period, uint8_t kind) {
    invoices::TReceivedInvoiceHeader r{};
    r.CISLOFA = number;
    r.OBDOBI = period;
    r.TYPFAKT = kind;
    return r;
  }
  // The ASSERT macros leave only this function when they fail, so the calling test runs on and
  // fails at its own checks as well. Records are taken by value because normalizing changes them.
  static void StoreReceived(std::initializer_list<invoices::TReceivedInvoiceHeader> invoices) {
    recfile::PRecordFile file = nullptr;
    invoices::InitReceivedInvoiceHeaderFile(file, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
    ASSERT_TRUE(recfile::OpenRecordFile(file));
    for (invoices::TReceivedInvoiceHeader r : invoices) {
      invoices::NormalizeReceivedInvoiceHeader(r);
      ASSERT_TRUE(Add(file, r));
    }
    recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
  }
  static void StoreMonthFixture() {
    EXPECT_EQ(StoreFormReceivedInvoices(), "");
    EXPECT_EQ(StoreFormTradeDocuments("06-99"), "");
  }
  // The marks of the three groups of documents in record order, 1 for processed and 0 for not,
  // held together so that one comparison covers them all.
  struct TMarks {
    std::vector<int> received, trade, documents;
    bool operator==(const TMarks&) const = default;
  };
  static TMarks Marks(std::initializer_list<const char*> documentPeriods = {}) {
    TMarks m;
    recfile::PRecordFile file = nullptr;
    invoices::InitReceivedInvoiceHeaderFile(file, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
    if (recfile::OpenRecordFile(file)) {
      invoices::TReceivedInvoiceHeader h{};
      // Data records are numbered from 1, and the size counts record 0 as well, so the last one is
      // size - 1.
      for (int32_t n = 1; n < recfile::FileSizeInRecords(file); ++n)
        if (recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n)) m.received.push_back(h.UZAV_DPH);
      recfile::CloseRecordFile(file);
    }
    recfile::DisposeRecordFile(file);
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
    trade::TTradeDocumentHeader t{};
    for (int32_t n = 1; n < recfile::FileSizeInRecords(trade::CurrentTradeFiles().Header); ++n)
      if (recfile::ReadRecordAt(trade::CurrentTradeFiles().Header, reinterpret_cast<uint8_t*>(&t), n))
        m.trade.push_back(t.UZAV_DPH);
    trade::CloseIssuedInvoiceFiles();
    for (const char* p : documentPeriods) {
      // Accounting documents lie in separate files for each period. The scope switches the period
      // for one turn of the loop, and the marks of all given periods are appended in the order of
      // the argument.
      shell::TPeriodScope scope(p);
      if (ledger::OpenAccountingDocumentFiles() == 0) {
        ledger::TAccountingDocumentHeader d{};
        recfile::TRecordFile* f = ledger::DocumentWorkArea().HeaderFile;
        for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n)
          if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&d), n)) m.documents.push_back(d.UZAVERKADP);
      }
      ledger::CloseAccountingDocumentFiles();
    }
    // Clears whatever status the opens and reads above left in the record engine, so that the next
    // run does not start with it.
    recfile::ResetEngineStatus();
    return m;
  }
  std::string ProtocolName() const { return shell::GetListFolder() + "PROT_DPH" + shell::GetPeriodListExt(); }
};

TEST_F(VatFormClosingTest, TheMonthIsProcessedIntoItsLinesAndStored) {
  StoreMonthFixture();
  std::vector<std::string> notices;
  // The texts are compared without their screen formatting. The same list also collects the notice
  // of the cancelling further down.
  THookScope<void(std::string_view)> report(ReportHook,
                                            [&](std::string_view t) { notices.push_back(PlainMessageText(t)); });
  const TVatClosingOutcome outcome = PrintVatProcessingProtocol();
  EXPECT_TRUE(outcome.ran);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(
      notices[0].find("Bylo provedeno zpracování dokladů do přiznání k dani z přidané hodnoty za období [06-99]."),
      std::string::npos)
      << notices[0];
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions.back().find(" Zpracovat daňové přiznání za období [06-99] ?"), std::string::npos);
  const TVatFormYear y = StoredYear();
  const std::pair<int, double> lines[] = {{14, 1000},  {15, 2000}, {18, 50},   {19, 440},  {35, 4000}, {36, 10000},
                                          {37, 200},   {38, 2200}, {31, 3000}, {32, 1500}, {75, 700},  {3, 490},
                                          {4, 0.8378}, {20, 411},  {51, 411},  {52, 2400}, {53, 1989}, {54, 0},
                                          {12, 0},     {13, 0},    {11, 0}};
  for (auto [line, value] : lines) EXPECT_NEAR(Line(y, 6, line), value, 1e-9) << "line " << line;
  EXPECT_EQ(y.MonthDates[5], D(30, 6, 1999));
  for (int line = 1; line <= 75; ++line) EXPECT_EQ(Line(y, 5, line), 0) << "May line " << line;
  // Kind 0 and the document of VAT type 6 are marked, the July invoice not.
  EXPECT_EQ(Marks(), (TMarks{{1, 1, 0}, {1, 1}, {}}));
  // No protocol line: the protocol is deleted, not shown.
  platform::TDosError e;
  EXPECT_FALSE(platform::FileExists(ProtocolName(), e));
  EXPECT_TRUE(viewed.empty());

  // Cancelling leaves the values and clears the marks.
  const std::string before = ReadAll(YearFile());
  EXPECT_TRUE(CancelVatClosing().ran);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(
      notices[1].find("U všech dokladů bylo provedeno zrušení označení o provedení uzávěrky DPH za období [06-99]."),
      std::string::npos)
      << notices[1];
  EXPECT_EQ(ReadAll(YearFile()), before);
  EXPECT_EQ(Marks(), (TMarks{{0, 0, 0}, {0, 0}, {}}));
}

TEST_F(VatFormClosingTest, WithoutTheMarkSettingTheReturnIsStoredAndNoDocumentWritten) {
  StoreMonthFixture();
  shell::InstallationRecord().InsOznacVetyDphUza = 0;
  RunVatClosing(0);
  EXPECT_EQ(Marks(), (TMarks{{0, 0, 0}, {0, 0}, {}}));
  EXPECT_EQ(Line(StoredYear(), 6, 53), 1989);
  // No: nothing is done.
  std::filesystem::remove(YearFile());
  answer = false;
  EXPECT_FALSE(RunVatClosing(0).ran);
  EXPECT_FALSE(std::filesystem::exists(YearFile()));
  // Month 00 is turned down before any question is asked, so the count stays at two: one from the
  // run that was confirmed and one from the run answered with No.
  SetPeriod("00-99");
  EXPECT_FALSE(RunVatClosing(0).ran);
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(VatFormClosingTest, AQuarterlyPayerProcessesTheQuarterIntoItsLastMonth) {
  SetQuarterly(true);
  // The middle month of the quarter, so that the run has to move the period to 06-99 by itself.
  SetPeriod("05-99");
  invoices::TReceivedInvoiceHeader april = Received("201", "04-99", 2);
  april.ZAKL2DPH = 1000;
  april.CAST2DPH = 220;
  invoices::TReceivedInvoiceHeader july = Received("202", "07-99", 2);
  july.ZAKL2DPH = 3000;
  StoreReceived({april, july});
  EXPECT_EQ(StoreFormTradeDocuments("06-99"), "");
  {
    // A cash sale of April in April's files, a purchase of May in May's.
    shell::TPeriodScope scope("04-99");
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    ledger::TAccountingDocumentHeader sale{};
    sale.DOKLAD = "1";
    sale.UCETOBDOBI = "04-99";
    sale.KC_MADATI = 122;
    sale.ZAKL_DPH_2 = 100;
    sale.DPH_23 = 22;
    sale.ZAKL_DPH_0 = 40;
    sale.PRIZNAKPLN = 5;
    ledger::NormalizeDocumentHeader(sale);
    EXPECT_TRUE(Add(ledger::DocumentWorkArea().HeaderFile, sale));
    ledger::CloseAccountingDocumentFiles();
  }
  {
    shell::TPeriodScope scope("05-99");
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    ledger::TAccountingDocumentHeader purchase{};
    purchase.DOKLAD = "2";
    purchase.UCETOBDOBI = "05-99";
    purchase.ZAKL_DPH_5 = 300;
    purchase.DPH_5 = 15;
    purchase.CISLOVETY = "1";
    ledger::TAccountingDocumentHeader returned = purchase;
    returned.DOKLAD = "3";
    returned.CISLOVETY = "2";
    returned.TYPUNIVDOK = 7;
    ledger::NormalizeDocumentHeader(purchase);
    ledger::NormalizeDocumentHeader(returned);
    EXPECT_TRUE(Add(ledger::DocumentWorkArea().HeaderFile, purchase));
    EXPECT_TRUE(Add(ledger::DocumentWorkArea().HeaderFile, returned));
    ledger::CloseAccountingDocumentFiles();
  }
  RunVatClosing(0);
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions.back().find(" [2].čtvrtletí ?"), std::string::npos);
  // The new period must reach both the running settings and the installation record.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "06-99");
  EXPECT_EQ(shell::InstallationRecord().UcetniObdobi.view(), "06-99");
  const TVatFormYear y = StoredYear();
  const std::pair<int, double> lines[] = {{13, 1000}, {17, 220}, {36, 10100}, {38, 2222}, {33, 40},
                                          {14, 300},  {18, 15},  {74, 300},   {72, 15}};
  for (auto [line, value] : lines) EXPECT_EQ(Line(y, 6, line), value) << "line " << line;
  // The whole quarter is stored under June; the two earlier months must stay empty, or their
  // amounts would stand in the year twice.
  for (int line = 1; line <= 75; ++line) {
    EXPECT_EQ(Line(y, 4, line), 0) << "April line " << line;
    EXPECT_EQ(Line(y, 5, line), 0) << "May line " << line;
  }
  EXPECT_EQ(Marks({"04-99", "05-99"}), (TMarks{{1, 0}, {1, 1}, {1, 1, 1}}));
  const std::string before = ReadAll(YearFile());
  CancelVatClosing();
  EXPECT_EQ(ReadAll(YearFile()), before);
  EXPECT_EQ(Marks({"04-99", "05-99"}), (TMarks{{0, 0}, {0, 0}, {0, 0, 0}}));
}

// In SKK before the return records a paid invoice without a VAT period
// takes the current one; the protocol says so and is shown.
TEST_F(VatFormClosingTest, TheSkkVatPeriodCompletionIsWrittenIntoTheShownProtocol) {
  common::PeriodSettings.homeCurrency = "SKK";
  invoices::TReceivedInvoiceHeader paid = Received("301", "05-99", 1);
  // Month 00 stands for a VAT period not yet filled in.
  paid.OBDOBI_DPH = "00-99";
  paid.DATUHRAD = D(10, 6, 1999);
  paid.CAST2DPH = -100;
  paid.CAST1DPH = 20;
  paid.ZAKL2DPH = 1000;
  // The amount paid, 120, equals the two VAT amounts taken without their signs, 100 + 20. The
  // second invoice is the same but for 119.99, a hundredth short, which shows where paid begins.
  paid.UHRADKCS = 120;
  invoices::TReceivedInvoiceHeader unpaid = paid;
  unpaid.CISLOFA = "302";
  unpaid.UHRADKCS = 119.99;
  StoreReceived({paid, unpaid});
  const TVatClosingOutcome outcome = PrintVatProcessingProtocol();
  EXPECT_EQ(outcome.protocolLines, 5);
  ASSERT_EQ(viewed.size(), 1u);
  const std::string protocol = ReadAll(Native(ProtocolName()));
  EXPECT_NE(protocol.find("*********** FAKTURA :        301 ****"), std::string::npos) << protocol;
  // The protocol is stored in the Kamenicky encoding, so the expected text is converted before the
  // search.
  EXPECT_NE(protocol.find("Doplnění období DPH : 06-99"_kam), std::string::npos);
  EXPECT_EQ(protocol.find("302"), std::string::npos);
  // Had the unpaid invoice been completed as well, these would be 2000 and -200.
  EXPECT_EQ(Line(StoredYear(), 6, 15), 1000);
  EXPECT_EQ(Line(StoredYear(), 6, 19), -100);
}

// ---- The editor ----

class VatFormEditorTest : public VatFormTest {
 protected:
  void SetUp() override {
    VatFormTest::SetUp();
    // Valid from 01-99, hence the form found for 06-99. The line after the END marker is there to
    // show that it is not printed.
    WriteForm("D1999P01.FRM",
              "DIC @DIC          tel. @TELEFON\r\n"
              "14 @RAD14     18 @RAD18     @SS\r\n"
              "15 @RAD15     19 @RAD19     @HS\r\n"
              "20 @RAD20     53 @RAD53\r\n"
              "@END\r\n"
              "after the end\r\n");
  }
  // Reads the exported file with a separate script, so the export is not checked by the program's
  // own code. The result is three lines: the field descriptions, the header and record lengths,
  // and the chosen fields of the one record.
  std::vector<std::string> Layout() {
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
         Native(shell::GetStatementDataFolder() + "PRIZ_DPH.DBF"),
         "DIC,MESIC,CTVRTLETI,ROK,DATUM,RP14,RP19,RP32A,RP53"},
        "");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

TEST_F(VatFormEditorTest, TheFormIsEditedCheckedPrintedExportedAndStored) {
  Keys().Type("CZ1").Key(kKeyTab).Type("1000").Key(kKeyTab).Type("2000").Key(kKeyTab).Type("50").Key(kKeyTab);
  Keys().Type("440").Key(kKeyTab).Key(KeyF(5)).Key(KeyF(9)).Key(KeyF(6)).Key(kKeyEsc);
  shell::CommandDispatcher(291);

  // The check file.
  const std::string check = ReadAll(Native(shell::GetWorkingFolder() + "PRIZ_TST.TXT"));
  EXPECT_NE(check.find("   Kontrola vazeb mezi základem DPH a výší DPH pro celkové součty \r\n"_kam),
            std::string::npos);
  // The percentage is the VAT over its base: 50 / 1000 is 5.00 and 440 / 2000 is 22.00. A pair
  // with a zero base shows 0.00 rather than dividing by it.
  EXPECT_NE(check.find("14 / 18 \xB3      1000 \xB3        50 \xB3    5.00 %"), std::string::npos) << check;
  EXPECT_NE(check.find("15 / 19 \xB3      2000 \xB3       440 \xB3   22.00 %"), std::string::npos) << check;
  EXPECT_NE(check.find("12 / 16 \xB3         0 \xB3         0 \xB3    0.00 %"), std::string::npos) << check;
  EXPECT_EQ(check.substr(check.size() - 7), "\r\n\r\n\r\n\x0C");

  // The print: lines 1 to the END line as shown, 80 characters each with
  // the markers blank and the values at their places, the rates written
  // over @SS and @HS.
  const std::string print = ReadAll(Native(shell::GetVatListName()));
  std::string expected;
  for (std::string l : {"DIC CZ1           tel.", "14       1000 18         50 05%", "15       2000 19        440 22%",
                        "20        490 53          0", ""}) {
    l.resize(80, ' ');
    expected += l + "\r\n";
  }
  EXPECT_EQ(print, expected);
  // The check file and the print were shown; the export opens no viewer.
  ASSERT_EQ(viewed.size(), 2u);

  // The export: 48 fields, record 770, header 1569.
  const std::vector<std::string> layout = Layout();
  ASSERT_EQ(layout.size(), 3u);
  std::vector<std::string> names;
  std::istringstream fields(layout[0]);
  for (std::string f; std::getline(fields, f, ',');) names.push_back(f);
  ASSERT_EQ(names.size(), 48u);
  std::vector<std::string> expectedNames = {
      "FIN_URAD C 25 0",   "DIC C 14 0",        "MESIC N 2 0",    "CTVRTLETI N 1 0", "ROK N 4 0",     "FO_JMENO C 15 0",
      "FO_PRIJMEN C 31 0", "OBCH_JMENO C 29 0", "DODATEK C 19 0", "ADRESA C 66 0",   "JMENO C 14 0",  "PRIJMENI C 31 0",
      "POSTAVENI C 66 0",  "DATUM D 8 0",       "NP C 1 0",       "SESTAVIL C 25 0", "TELEFON C 15 0"};
  auto rp = [&](const std::string& n) { expectedNames.push_back("RP" + n + " N 13 2"); };
  // The sub-rows follow their main rows here, 32A after 32, although their cells lie at 71 to 75.
  rp("1");
  rp("2");
  for (int n = 11; n <= 20; ++n) rp(std::to_string(n));
  for (const char* n : {"31", "32", "32A", "33", "34", "35", "35A", "36", "36A", "37", "37A", "38", "38A", "41", "42",
                        "51", "52", "53", "54"})
    rp(n);
  EXPECT_EQ(names, expectedNames);
  // The header is 32 bytes, 32 for each of the 48 fields and one closing byte: 1569. The record is
  // the sum of the field widths, 769, and the deletion mark.
  EXPECT_EQ(layout[1], "1569 770");
  EXPECT_EQ(layout[2], "CZ1           | 6|2|1999|19990630|      1000.00|       440.00|         0.00|         0.00");

  // Esc stored the month.
  const TVatFormYear y = StoredYear();
  EXPECT_EQ(Line(y, 6, 14), 1000);
  EXPECT_EQ(Line(y, 6, 19), 440);
  EXPECT_EQ(Line(y, 6, 3), 490);
  EXPECT_EQ(Line(y, 6, 20), 490);
  EXPECT_EQ(y.DIC.str(), "CZ1");
}

TEST_F(VatFormEditorTest, AFormWithoutItsEndMarkerPrintsNothing) {
  WriteForm("D1999P01.FRM", "14 @RAD14\r\n");
  Keys().Type("7").Key(KeyF(9)).Key(kKeyEsc);
  shell::CommandDispatcher(291);
  EXPECT_TRUE(viewed.empty());
  platform::TDosError e;
  EXPECT_FALSE(platform::FileExists(shell::GetVatListName(), e));
  // The missing END marker stops only the print; Esc stores the month as usual.
  EXPECT_EQ(Line(StoredYear(), 6, 14), 7);
}

TEST_F(VatFormEditorTest, AMissingFormIsReportedAndNothingIsStored) {
  std::filesystem::remove(Native(shell::GetFormsFolder() + "D1999P01.FRM"));
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  // No keys are queued: the command has to return by itself after the warning. With the dated form
  // gone the search falls back to PRIZ_DPH.FRM, which is the name the warning gives.
  shell::CommandDispatcher(291);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Soubor nebyl nalezen !"), std::string::npos);
  EXPECT_NE(warnings[0].find("PRIZ_DPH.FRM"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(YearFile()));
}

}  // namespace
}  // namespace orb::vat::test
