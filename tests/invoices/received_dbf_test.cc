// DOFAKTUH.DBF and DOFAKTUR.DBF: the layout of both files as python3-dbfread
// reads them, the values of an exported invoice with five lines, the
// import's readings of foreign forms and its refusals, and the round trip
// of a register into empty tables.
#include <cstring>
#include <filesystem>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "invoices/screens/invoices_init.h"
#include "invoices/core/received_dbf.h"
#include "invoices/received_fixture.h"
#include "ledger/core/micro_saldo.h"
#include "common/shell_values.h"
#include "platform/console.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"
#include "common/amounts.h"

namespace orb::invoices::test {
namespace {

// Fields "name type length decimals", then the header and record lengths,
// then the raw values of the named fields of every record.
std::string DbfLayout(const std::string& path, const std::string& fields = "") {
  // The script gets the field list even when it is empty. Neither check below stops the caller:
  // after a failed run it gets whatever output there was, and its own check of the line count then
  // fails.
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py", path,
       fields},
      "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Despite the name, printable ASCII stays as it is and any other byte becomes its decimal value in
// angle brackets, so a line feed prints as <10>. Failure messages with accented bytes stay
// readable on any terminal.
std::string Hex(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c >= 32 && c < 127 ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
  return out;
}

// A line counts once its line feed is found, so text after the last line feed is dropped: "a\nb"
// gives one line, "a". Empty lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1)
    out.push_back(text.substr(start, p - start));
  return out;
}

// The layout of the Part, field by field.
constexpr const char* kHeaderLayout =
    "DRUHFAKT C 3 0,CISLOFA N 10 0,VARSYMB N 10 0,H_KOD_ZEME C 2 0,TYPSUBJDPH N 1 0,TYPSUBJPOP C 18 0,PRIZNATDPH L 1 0,"
    "ICO C 8 0,OBDOBI C 5 0,FAKTKCS N 11 2,KONSTSYM N 4 0,CISPRAC N 6 0,NAZPRAC C 20 0,DATPREVZ D 8 0,DATVRACE D 8 0,"
    "KODBANKY C 4 0,UCTBANKY C 16 0,SPECSYMB C 16 0,KODVRUB C 4 0,UCETVRUB C 16 0,CISLOBJE N 10 0,TEXTFAKT C 20 0,"
    "DENSPLAT D 8 0,DENVYSTA D 8 0,FORMAUHR C 1 0,VETYB141 N 2 0,NAZEDODA C 25 0,NAZEDOD2 C 25 0,ADRESA1 C 25 0,"
    "ADRESA2 C 25 0,PSC C 5 0,SUAUDODA C 6 0,DATLIKVI D 8 0,DOKLA141 C 6 0,DATUZ141 D 8 0,CISUZ141 N 3 0,"
    "DATPRIKA D 8 0,UHRADKCS N 11 2,SUMPREDPIS N 11 2,SUM_UHRADA N 11 2,DATUHRAD D 8 0,DATUZ147 D 8 0,CISUZ147 N 3 0,"
    "UZAV_DPH L 1 0,ZAPOCET_OK L 1 0,DIC_DODA C 16 0,DATUSKUT D 8 0,ZAKL0DPH N 11 2,ZAKL1DPH N 11 2,ZAKL2DPH N 11 2,"
    "CAST1DPH N 11 2,CAST2DPH N 11 2,TYPDOKLDPH N 1 0,OBDOBI_DPH C 5 0,ZDPH_SS_0 N 14 2,ZDPH_ZS_0 N 14 2,"
    "HDPH_SS_0 N 14 2,HDPH_ZS_0 N 14 2,ZDPH_SS_1 N 14 2,ZDPH_ZS_1 N 14 2,HDPH_SS_1 N 14 2,HDPH_ZS_1 N 14 2,"
    "DATEXPRT D 8 0,DATPORIZ D 8 0,DATVYRAZ D 8 0,DATLI147 D 8 0,KURZ N 11 8,KODMENY C 3 0,KOEFEURO N 11 8,"
    "HODNEURO N 11 2,CISUCETY1 C 6 0,CISUCETY2 C 6 0,ZEME N 3 0,DATMENY D 8 0,HODMENY N 11 2,UHRMENY N 11 2,"
    "TYPFAKT N 1 0,ODKAZFA N 10 0,STORNOFA N 10 0,HSTRED N 5 0,FYZOSOBA L 1 0,ZAKDPH L 1 0,ODPOCET L 1 0,"
    "PUVOD N 3 0,OPERATOR N 6 0,STAT_ODESL C 2 0,STAT_PUVOD C 2 0,TRANSAKCE C 2 0,DODACIPODM C 3 0,"
    "DRUHDOPRAV C 1 0,ZVLAPOHYB C 2 0,KRAJ_URCEN C 2 0";
constexpr const char* kLineLayout =
    "CISLOFA N 10 0,PORADI N 2 0,CISRADKU C 12 0,ZAKAZKA C 4 0,STROJ C 4 0,VYKON C 4 0,POZSTAJ C 5 0,ZAVSTRED C 5 0,"
    "SUAUB C 6 0,KCS N 11 2,OJ2 N 6 0,PRACOVISTE N 6 0,AKCE N 6 0,RCISLOFA C 10 0,TEXTRADKU C 35 0";

// The sum of the lengths of a layout.
int RecordLength(const std::string& layout) {
  // A DBF record starts with one byte for the deletion mark, so the sum begins at 1. "CISLOFA N 10
  // 0,PORADI N 2 0" gives 1 + 10 + 2 = 13.
  int sum = 1;
  size_t p = 0;
  while (p < layout.size()) {
    size_t end = layout.find(',', p);
    // The last field has no comma after it. Its end becomes the end of the text, and p then moves
    // past the size, which ends the loop.
    if (end == std::string::npos) end = layout.size();
    const std::string f = layout.substr(p, end - p);
    // The text after the second space is "10 0" for CISLOFA. atoi stops at the next space, so the
    // decimals do not enter the sum.
    sum += std::atoi(f.substr(f.find(' ', f.find(' ') + 1) + 1).c_str());
    p = end + 1;
  }
  return sum;
}

class ReceivedDbfTest : public TReceivedTest {
 protected:
  // The base fixture goes first, and the hooks set here then stand in for the dialogs, so that
  // nothing waits for a user.
  void SetUp() override {
    TReceivedTest::SetUp();
    exchange::ExchangeCodePage() = common::cpLatin2;
    // Takes the place of the settings dialog: true accepts it. Update mode matters to the tests
    // that import over records already stored.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
      s.importMode = exchange::imUpdate;
      return true;
    });
    ReportHook.Set([](std::string_view) {});
    // Collected so that a test can check the wording, or print the last warning when an import
    // fails unexpectedly.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // Each question is answered no. The test of the 120 lines depends on it, and the menu test
    // puts its own hook in place of this one.
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return false;
    });
  }
  void TearDown() override {
    exchange::InitDbfExchange();
    TReceivedTest::TearDown();
  }
  std::string Path(std::string_view name) {
    // The name is joined with a DOS backslash and then turned into a path of the host system, so
    // C++ streams and the Python script can use it too.
    return shell::NativePath(shell::ProgramDirectory() + "\\" + std::string(name));
  }
  // An invoice with n lines stored in the open tables.
  void StoreInvoice(TReceivedInvoiceHeader h, int n) {
    // The header has to announce as many lines as the loop stores. h is a copy, so the caller's
    // header keeps its own count.
    h.VETYB141 = uint8_t(n);
    StoreHeader(h);
    for (int i = 1; i <= n; ++i) {
      TReceivedInvoiceLine l{};
      l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), i);
      l.SUAUB = "501";
      // Each line has its own amount, so lines that are swapped or repeated show up in a
      // comparison.
      l.KCS = 100.0 * i;
      l.TEXTRADKU = std::string("Řádek "_kam) + std::to_string(i);
      l.VERZE = 1;
      // Runs after the last field is set, since the record is then added as raw bytes just as it
      // stands.
      NormalizeReceivedInvoiceLine(l);
      // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
      // with fewer lines than the header announces.
      ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  // A DBF pair of our own making: the header fields given (name, type,
  // length, text) and lines with CISRADKU only.
  struct TField {
    const char* name;
    char type;
    uint8_t length;
    // The tests pass odd text here on purpose: "123" for a width of 10, or "abc" for a numeric
    // field.
    std::string text;
  };
  // headers must hold at least one record, because the first one also defines the fields of the
  // file. Further records have to use the same field names.
  void WriteForeign(const std::vector<std::vector<TField>>& headers, const std::vector<std::string>& lineKeys) {
    {
      // The block ends the life of the header file's object before the line file is made, and both
      // are gone before the import reads the pair.
      exchange::TDbfFile dbf(Path(kReceivedHeaderDbfName));
      // Zero decimals for each field, also for amounts and rates, which differs from the layout
      // our own export writes.
      for (const TField& f : headers.front()) dbf.DbfAddField(f.name, f.type, f.length, 0);
      dbf.DbfCreate();
      ASSERT_EQ(dbf.DbfTakeError(), 0);
      for (const auto& record : headers) {
        for (const TField& f : record) dbf.DbfSetFieldText(f.name, f.text);
        dbf.DbfAppendRecord();
      }
    }
    exchange::TDbfFile lines(Path(kReceivedLineDbfName));
    // There is no CISLOFA or PORADI here, so the import has to find the invoice and the line
    // number from CISRADKU alone.
    lines.DbfAddField("CISRADKU", 'C', 12, 0);
    lines.DbfAddField("KCS", 'N', 11, 2);
    lines.DbfCreate();
    for (const std::string& k : lineKeys) {
      lines.DbfSetFieldText("CISRADKU", k);
      // Eleven characters, the full width of the field, with the decimal point in the text itself.
      lines.DbfSetFieldText("KCS", "     100.00");
      lines.DbfAppendRecord();
    }
  }
  std::vector<std::string> warnings, questions;
};

TEST_F(ReceivedDbfTest, ExportWritesTheLayoutAndAnInvoiceWithItsFiveLines) {
  OpenTables();
  // The amount, the rate and the two types below are chosen so that their text in the file can be
  // checked character by character.
  TReceivedInvoiceHeader h = Invoice("2006017", 1210.5);
  h.TYPSUBJDPH = 3;
  h.TYPDOKLDPH = 3;
  // KURZ is N 11 8, and "25.00000000" fills its 11 characters exactly.
  h.KURZ = 25.0;
  StoreInvoice(h, 5);
  // A second invoice shows that the lines of the first end where the next number begins.
  StoreInvoice(Invoice("2006018", 10), 1);
  ExportReceivedInvoicesDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);

  const std::vector<std::string> head =
      Lines(DbfLayout(Path(kReceivedHeaderDbfName), "CISLOFA,VETYB141,TYPSUBJDPH,TYPSUBJPOP,TYPDOKLDPH,KURZ,FAKTKCS"));
  // The field list, the two lengths and one row for each of the two invoices.
  ASSERT_EQ(head.size(), 4u);
  EXPECT_EQ(head[0], kHeaderLayout);
  // A DBF header has 32 bytes for the file, 32 for each field descriptor and one closing byte. The
  // count constant is thus checked against the lengths in the file.
  EXPECT_EQ(head[1], std::to_string(32 + 32 * kReceivedHeaderDbfFieldCount + 1) + " " +
                         std::to_string(RecordLength(kHeaderLayout)));
  // The values keep their padding. The text "EU osoba registr" was not set by the test: the export
  // adds it from TYPSUBJDPH 3, filled with blanks to 18 characters.
  EXPECT_EQ(head[2], "   2006017| 5|3|EU osoba registr  |3|25.00000000|    1210.50");
  // 14 characters cover the number (10), a bar, the line count (2) and a bar.
  EXPECT_EQ(head[3].substr(0, 14), "   2006018| 1|");

  const std::vector<std::string> lines = Lines(DbfLayout(Path(kReceivedLineDbfName), "CISLOFA,PORADI,CISRADKU,KCS"));
  ASSERT_EQ(lines.size(), 2u + 6u);
  EXPECT_EQ(lines[0], kLineLayout);
  // The 15 fields of kLineLayout make 32 + 480 + 1 = 513 for the header, and their lengths add up
  // to 127 for a record.
  EXPECT_EQ(lines[1],
            std::to_string(32 + 32 * kReceivedLineDbfFieldCount + 1) + " " + std::to_string(RecordLength(kLineLayout)));
  // Rows 0 and 1 hold the layout and the lengths, so line i stands in row i + 1. Row 7 is then the
  // single line of the second invoice.
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(lines[size_t(i) + 1], "   2006017| " + std::to_string(i) + "|   2006017 " + std::to_string(i) + "|" +
                                        common::RealToDecimalText(100.0 * i, 11, 2));
  EXPECT_EQ(lines[7].substr(0, 14), "   2006018| 1|");
}

TEST_F(ReceivedDbfTest, ImportReadsPaddedNumbersAndIgnoresTheSubjectName) {
  OpenTables();
  // Eight of the header fields, some in other widths than ours: KURZ is N 3 without decimals here
  // and N 11 8 in our export. Fields that are absent must not stop the import.
  WriteForeign({{{"CISLOFA", 'N', 10, "123"},
                 {"ICO", 'C', 8, "12345"},
                 {"KURZ", 'N', 3, " 25"},
                 {"VETYB141", 'N', 2, " 1"},
                 {"TYPSUBJDPH", 'N', 1, "4"},
                 {"TYPSUBJPOP", 'C', 18, std::string("tuzemský plátce"_kam)},
                 {"FAKTKCS", 'N', 11, "abc"},
                 {"OBDOBI", 'C', 5, "03-06"}}},
               {"00012301"});
  ImportReceivedInvoicesDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  TReceivedInvoiceHeader h{};
  ASSERT_TRUE(ReadStored("123", h));
  // Five digits come in, and the stored ICO is filled up with zeros on the left to 8.
  EXPECT_EQ(h.ICO.str(), "00012345");
  EXPECT_DOUBLE_EQ(double(h.KURZ), 25.0);
  EXPECT_EQ(h.TYPSUBJDPH, 4) << "TYPSUBJPOP is not read";
  EXPECT_EQ(Cents(h.FAKTKCS), 0) << "a text that is no number gives 0";
  // The file has no VERZE field, so this value comes from the import itself.
  EXPECT_EQ(h.VERZE, 1);
  const std::vector<TReceivedInvoiceLine> stored = StoredLines();
  ASSERT_EQ(stored.size(), 1u);
  // The last two characters of "00012301" are the line number 01 and the six before them the
  // invoice 123. Number right-aligned to 10, then "01", gives the stored key.
  EXPECT_EQ(stored[0].CISRADKU.str(), "       12301") << "the 8-character key becomes the 12-character one";
}

TEST_F(ReceivedDbfTest, ImportRefusesStrangeLinesAndTooManyLines) {
  OpenTables();
  // The header is invoice 123 with one line, but the line's key names invoice 124.
  WriteForeign({{{"CISLOFA", 'N', 10, "123"}, {"VETYB141", 'N', 2, " 1"}}}, {"       124 1"});
  ImportReceivedInvoicesDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find("Řádek nepatří k hlavičce dokladu."), std::string::npos) << Hex(warnings.front());
  EXPECT_TRUE(StoredLines().empty());

  // 120 lines claimed: the question, nothing stored, the loop never runs.
  CloseReceivedInvoiceFiles();
  std::filesystem::remove_all(dir.path() + "/b");
  std::filesystem::create_directory(dir.path() + "/b");
  OpenReceivedInvoiceFiles(dir.path() + "/b/DOFAKTUH", dir.path() + "/b/DOFAKTUR");
  warnings.clear();
  // VETYB141 is three characters wide here, as 120 would not fit the usual two. The maximum of 99
  // is the largest number that fits the two characters of a line key.
  WriteForeign({{{"CISLOFA", 'N', 10, "555"}, {"VETYB141", 'N', 3, "120"}}}, {"       555 1"});
  ImportReceivedInvoicesDbf();
  // One question in all, which also proves that the first import asked none.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("obsahuje [120] řádků, maximum je [99]"), std::string::npos) << Hex(questions[0]);
  TReceivedInvoiceHeader h{};
  EXPECT_FALSE(ReadStored("555", h));
  EXPECT_TRUE(StoredLines().empty());
  EXPECT_EQ(exchange::DbfExchange().MaxLinesPerDocument, 50) << "the engine's maximum is put back";
}

TEST_F(ReceivedDbfTest, RoundTripIntoEmptyTablesKeepsEveryRecord) {
  OpenTables();
  // As many kinds of field as possible get a value: texts with accents, amounts, flags, dates and
  // codes. A field that the export or the import loses then shows as a differing byte.
  TReceivedInvoiceHeader a = Invoice("2006021", 1234.56);
  a.DRUHFAKT = "001";
  a.NAZEDODA = "Dodavatel s.r.o."_kam;
  a.ADRESA1 = "Lipová 12"_kam;
  a.ICO = "12345678";
  a.ZAKL1DPH = 100.0;
  a.CAST1DPH = 5.0;
  a.ZAKL2DPH = 1000.0;
  a.CAST2DPH = 190.0;
  a.KURZ = 27.5;
  a.KODMENY = "EUR";
  // Agrees with the rate: 1234.56 / 27.5 is 44.89 when rounded.
  a.HODMENY = 44.89;
  a.FYZOSOBA = 1;
  a.UZAV_DPH = 1;
  a.OPERATOR = 123456;
  a.TYPDOKLDPH = 2;
  a.DATLIKVI = D(21, 3, 2006);
  a.STAT_ODESL = "DE";
  // The comparison below goes byte by byte, so the fields set by hand are brought into the
  // register's form before storing.
  NormalizeReceivedInvoiceHeader(a);
  StoreInvoice(a, 3);
  // An invoice without lines has to make the journey too.
  StoreInvoice(Invoice("2006022", 99.9), 0);
  ExportReceivedInvoicesDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  std::vector<std::vector<uint8_t>> headers;
  for (const char* n : {"2006021", "2006022"}) {
    TReceivedInvoiceHeader h{};
    ASSERT_TRUE(ReadStored(n, h));
    // The first four bytes of a record stay out of the comparison, here as well as for the lines
    // below.
    headers.emplace_back(Bytes(h) + 4, Bytes(h) + sizeof h);
  }
  // Read while the source tables are still open, as the expected state for the end of the test.
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  CloseReceivedInvoiceFiles();

  std::filesystem::create_directory(dir.path() + "/empty");
  // New tables with the same names in another folder. The DBF pair stays where Path puts it, so
  // the import finds what the export wrote.
  OpenReceivedInvoiceFiles(dir.path() + "/empty/DOFAKTUH", dir.path() + "/empty/DOFAKTUR");
  ImportReceivedInvoicesDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  TReceivedInvoiceHeader h{};
  int i = 0;
  for (const char* n : {"2006021", "2006022"}) {
    ASSERT_TRUE(ReadStored(n, h));
    const std::vector<uint8_t> back(Bytes(h) + 4, Bytes(h) + sizeof h);
    // Compared byte by byte rather than as whole vectors, so that a failure names the invoice and
    // the offset in the record; + 4 makes up for the bytes skipped.
    for (size_t b = 0; b < back.size(); ++b) EXPECT_EQ(back[b], headers[size_t(i)][b]) << n << " byte " << b + 4;
    ++i;
  }
  const std::vector<TReceivedInvoiceLine> back = StoredLines();
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(back.size(), lines.size());
  for (size_t k = 0; k < back.size(); ++k)
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(&back[k]) + 4,
                          reinterpret_cast<const uint8_t*>(&lines[k]) + 4, sizeof(TReceivedInvoiceLine) - 4),
              0)
        << lines[k].CISRADKU.str();
}

// While the mikrosaldo is kept every stored header and line goes to it:
// added first, changed with the stored image on the second import.
TEST_F(ReceivedDbfTest, ImportReportsEveryStoredRecordToTheMikrosaldo) {
  OpenTables();
  // The lines come to 100 and 200, which makes up the 300 of the header. In the entries below
  // these are hundredths: 10000, 20000 and 30000, the header's in the last column and the lines'
  // in the one before it.
  StoreInvoice(Invoice("2006041", 300), 2);
  ExportReceivedInvoicesDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  // Set after the export, so that the mikrosaldo is kept for the two imports.
  common::InsMSaldoHook.Set([] { return true; });
  MicroSaldoAccounts();
  CloseReceivedInvoiceFiles();
  std::filesystem::create_directory(dir.path() + "/m");
  OpenReceivedInvoiceFiles(dir.path() + "/m/DOFAKTUH", dir.path() + "/m/DOFAKTUR");
  // The header's entry and one for each line, kept once.
  const std::vector<std::string> entries{"2006041 321000 03-06 0 30000", "2006041 501000 03-06 10000 0",
                                         "2006041 501000 03-06 20000 0"};
  ImportReceivedInvoicesDbf();
  EXPECT_FALSE(ledger::IsMicroSaldoOpen()) << "the file the import opened is closed again";
  EXPECT_EQ(MicroSaldoEntries(), entries);
  // The second import changes the stored records: their entries are
  // updated, none added.
  ImportReceivedInvoicesDbf();
  EXPECT_FALSE(ledger::IsMicroSaldoOpen());
  EXPECT_EQ(MicroSaldoEntries(), entries);
  // From Set to here there are only EXPECT checks, so a failed one cannot leave this hook to the
  // next test.
  common::InsMSaldoHook.Reset();
}

// The user's road: the remembered menu item "4. Export do DBF formátu" of
// the received invoices chosen with Enter, the dispatcher opening the
// unit's tables around the export, and the file read back by dbfread.
TEST_F(ReceivedDbfTest, MenuItemExportsTheTablesTheDispatcherOpens) {
  // The tables are opened under the names the shell gives for their file codes, not by OpenTables,
  // because the dispatcher will look for them there.
  OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                           shell::GetFileName(kReceivedInvoiceLineFileCode));
  StoreInvoice(Invoice("2006031", 500), 2);
  // Closed again, so that the tables the export reads are those the dispatcher opens by itself.
  CloseReceivedInvoiceFiles();
  InitInvoicesModule();
  shell::InstallMainLoop();
  // The menu starts at the remembered position, so a single Enter chooses the export without any
  // arrow keys.
  shell::InstallationRecord().InsAktualniPoziceMenu = 21;
  shell::InstallationRecord().FrmBankyOK = 1;  // the bank forms were checked at an earlier start
  std::vector<bool> answers{true, false};      // end the work: yes; backup: no
  // The hook refers to the local answers, so it may be called only while the test body runs. Once
  // the answers are used up, any further question gets no.
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    const bool a = !answers.empty() && answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  });
  // Key codes of the PC BIOS: the scan code in the high byte and the character in the low one, 13
  // for Enter and 27 for Esc.
  constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B;
  Keys().Keys({kEnter, kEsc, kEsc, kEsc, kEsc});  // the item, its three menus, the bar
  // An exception becomes a failure with the 25 screen rows and the questions asked, which shows
  // where the menu stood. The test then goes on to the resets.
  try {
    shell::MainLoop();
  } catch (...) {
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += platform::ReadScreenText(1, row, 80) + "\n";
    ADD_FAILURE() << "the menu did not end:\n" << screen << ::testing::PrintToString(questions);
  }
  // The shell's state outlives a test, so it is taken down after a good run and after a caught
  // exception alike.
  shell::ResetMainLoop();
  shell::ResetDispatcher();
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  shell::ResetMenuTree();
  EXPECT_FALSE(AreReceivedInvoiceFilesOpen()) << "the dispatcher closes the tables again";
  const std::vector<std::string> head = Lines(DbfLayout(Path(kReceivedHeaderDbfName), "CISLOFA,VETYB141"));
  // Layout, lengths and the one invoice stored above.
  ASSERT_EQ(head.size(), 3u) << ::testing::PrintToString(warnings) << ::testing::PrintToString(questions);
  EXPECT_EQ(head[2], "   2006031| 2");
  // Two rows of description and the two lines of the invoice.
  EXPECT_EQ(Lines(DbfLayout(Path(kReceivedLineDbfName), "CISRADKU")).size(), 2u + 2u);
}

}  // namespace
}  // namespace orb::invoices::test
