// FAKT.SQL: the statement layout of an invoice with and without lines in
// the Windows code page (read back through iconv), the statements loaded
// into sqlite3, the file of an empty invoice file, a document number that
// is not all digits, and the previous file kept by a stopped export.
#include "trade/books/invoice_sql.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "recfile/record_file.h"
#include "records/shell/paths.h"
#include "trade/core/document_store.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Tool(const std::vector<std::string>& argv, const std::string& input = "") {
  const orb::testing::TToolResult r = orb::testing::RunTool(argv, input);
  EXPECT_TRUE(r.started) << argv[0] << " is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

class InvoiceSqlTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(std::string(t)); });
  }
  std::string SqlPath() { return shell::NativePath(codelists::SqlExportFolder() + "FAKT.SQL"); }
  // A header as stored (its texts not normalised) with n lines of 250.
  void Store(std::string_view number, std::string_view document, std::string_view text, double total, int n) {
    TTradeDocumentHeader h = Invoice(number, total, 0);
    h.SUAUODBE = "311000";
    h.DOKLA143 = document;
    h.TEXTFAKT = text;
    h.NAZODBE1 = "Žluťoučký kůň"_kam;
    h.POCRADK = uint8_t(n);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    for (int i = 1; i <= n; ++i) {
      invoices::TDocumentLine l{};
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
      l.SUAU = "604000";
      l.SKLPOLOZ = "A-1";
      l.TEXRADKU = std::string(" Zboží č. "_kam) + std::to_string(i);
      l.KCS = -250.0 * i;
      ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  std::vector<std::string> log;
};

TEST_F(InvoiceSqlTest, StatementsOfInvoicesWithAndWithoutLinesLoadIntoSqlite) {
  OpenPair();
  Store("12345", "77", "Za 'zboží' a služby"_kam, 1210.5, 2);
  Store("12346", "0", "Bez řádků"_kam, 0, 0);
  bool stop = false;
  EXPECT_EQ(ExportInvoicesSql(stop), 0);
  EXPECT_FALSE(stop);
  const std::string bytes = ReadFile(SqlPath());
  EXPECT_NE(bytes.find("\x8E"
                       "lu\x9Do"
                       "u\xE8"
                       "k\xFD"
                       " k\xF9\xF2"),
            std::string::npos)
      << "Windows-1250 letters";
  const std::string text = Tool({"/usr/bin/iconv", "-f", "WINDOWS-1250", "-t", "UTF-8"}, bytes);
  const std::string expected =
      "INSERT INTO\r\n"
      "  FAKTURY_H (SUAU, CISLO_FAKTURY, CISLO_DOKLADU, TEXT_FAKTURY, HODNOTA_UM, JMENO_SUBJEKTU)\r\n"
      "  VALUES ('311000',12345,77,'Za zboží a služby',   1210.50,'Žluťoučký kůň');\r\n"
      "\r\n"
      "INSERT INTO\r\n"
      "  FAKTURY_R (R_SUAU, R_SKLADOVA_POLOZKA, R_TEXT, R_HODNOTA_UM)\r\n"
      "  VALUES ('604000','A-1','Zboží č. 1',   -250.00);\r\n"
      "\r\n"
      "INSERT INTO\r\n"
      "  FAKTURY_R (R_SUAU, R_SKLADOVA_POLOZKA, R_TEXT, R_HODNOTA_UM)\r\n"
      "  VALUES ('604000','A-1','Zboží č. 2',   -500.00);\r\n"
      "\r\n"
      "\r\n"
      "COMMIT WORK;\r\n"
      "\r\n"
      "INSERT INTO\r\n"
      "  FAKTURY_H (SUAU, CISLO_FAKTURY, CISLO_DOKLADU, TEXT_FAKTURY, HODNOTA_UM, JMENO_SUBJEKTU)\r\n"
      "  VALUES ('311000',12346,0,'Bez řádků',      0.00,'Žluťoučký kůň');\r\n"
      "\r\n"
      "\r\n"
      "COMMIT WORK;\r\n"
      "\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(log.empty()) << log.front();

  std::string statements;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line != "COMMIT WORK;\r") statements += line + "\n";
  const std::string out = Tool(
      {"/usr/bin/sqlite3", ":memory:"},
      "CREATE TABLE FAKTURY_H (SUAU TEXT, CISLO_FAKTURY INTEGER, CISLO_DOKLADU INTEGER, TEXT_FAKTURY TEXT, "
      "HODNOTA_UM REAL, JMENO_SUBJEKTU TEXT);\n"
      "CREATE TABLE FAKTURY_R (R_SUAU TEXT, R_SKLADOVA_POLOZKA TEXT, R_TEXT TEXT, R_HODNOTA_UM REAL);\n" +
          statements +
          "SELECT CISLO_FAKTURY || '|' || CISLO_DOKLADU || '|' || TEXT_FAKTURY || '|' || HODNOTA_UM FROM FAKTURY_H "
          "ORDER BY 1;\nSELECT R_TEXT || '|' || R_HODNOTA_UM FROM FAKTURY_R ORDER BY 1;\n");
  EXPECT_EQ(out, "12345|77|Za zboží a služby|1210.5\n12346|0|Bez řádků|0.0\nZboží č. 1|-250.0\nZboží č. 2|-500.0\n");
}

// A text never leaves its literal: apostrophes and backslashes (an escape in
// some dialects, which would swallow the closing apostrophe) are dropped.
TEST(InvoiceSqlText, ATextStaysInsideItsLiteral) {
  const struct {
    const char *in, *out;
  } cases[] = {{"  O'Brien  ", "'OBrien'"},
               {"C:\\DATA\\", "'C:DATA'"},
               {"x\\'); DROP TABLE FAKTURY_H; --", "'x); DROP TABLE FAKTURY_H; --'"}};
  for (const auto& c : cases) EXPECT_EQ(SqlQuotedText(c.in), c.out) << c.in;
}

TEST_F(InvoiceSqlTest, EmptyFileTextNumbersAndAStoppedExport) {
  OpenPair();
  bool stop = false;
  EXPECT_EQ(ExportInvoicesSql(stop), 0);
  EXPECT_EQ(ReadFile(SqlPath()), "");

  // An imported number that is not all digits goes as a literal, logged.
  TTradeDocumentHeader h = Invoice("12347", 10, 0);
  h.CISLOFA = "  FV-12347";
  h.DOKLA143 = "";
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  EXPECT_EQ(ExportInvoicesSql(stop), 0);
  const std::string sql = ReadFile(SqlPath());
  EXPECT_NE(sql.find(",'FV-12347','',"), std::string::npos) << sql;
  EXPECT_EQ(log.size(), 2u);

  // Stopped before it began, or by Esc during the walk: the previous file stays.
  stop = true;
  EXPECT_EQ(ExportInvoicesSql(stop), 0);
  EXPECT_EQ(ReadFile(SqlPath()), sql);
  stop = false;
  recfile::ProgressHooks.Interrupted.Set([] { return true; });
  EXPECT_EQ(ExportInvoicesSql(stop), 0);
  recfile::ProgressHooks.Interrupted.Reset();
  EXPECT_TRUE(stop);
  EXPECT_EQ(ReadFile(SqlPath()), sql);
  EXPECT_FALSE(std::filesystem::exists(SqlPath() + ".TMP"));
}

// A link planted at the export's name, also one leading nowhere, is never
// written through nor replaced: the export fails and says so.
TEST_F(InvoiceSqlTest, ALinkAtTheExportsNameIsLeftUntouched) {
  OpenPair();
  std::filesystem::create_directories(std::filesystem::path(SqlPath()).parent_path());
  const std::string victim = SqlPath() + ".victim", nowhere = SqlPath() + ".nowhere";
  std::ofstream(victim, std::ios::binary) << "someone else's";
  for (const std::string& target : {victim, nowhere}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, SqlPath());
    bool stop = false;
    EXPECT_NE(ExportInvoicesSql(stop), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(SqlPath()));
    std::filesystem::remove(SqlPath());
  }
  EXPECT_EQ(ReadFile(victim), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace orb::trade::test
