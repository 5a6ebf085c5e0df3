// The accounting-document and bank-payment reports in the real program,
// headless: command 98 opens the period's document files itself, command 89
// prints over the bank files the dispatcher opened; each takes a stored
// definition from its list (Enter), prints it from the conditions screen
// (F2) into the list folder's file named after its header file (codes 65
// and 64) with the period's list extension, and Esc leaves the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ledger/core/accounting_documents.h"
#include "platform/keys.h"
#include "print/core/report_def.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "program_fixture.h"
#include "unit_files.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

std::string K(std::string_view utf8) { return Utf8ToKamenicky(utf8); }
std::string Padded(std::string_view utf8, size_t width) {
  std::string t = K(utf8);
  t.resize(width, ' ');
  return t;
}

class DocumentPaymentReportsProgramTest : public TProgramTest {
 protected:
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  // A definition of the report code stored in the program folder's list:
  // the contents, sorted and subtotalled as given, column 1 among the
  // conditions.
  static void StoreDefinition(uint8_t code, const std::vector<uint8_t>& contents, const std::vector<uint8_t>& sort,
                              const std::vector<uint8_t>& sums = {}) {
    recfile::PRecordFile file = nullptr;
    ASSERT_TRUE(print::OpenReportDefinitionFile(file, shell::ProgramDirectory(), print::kDefinitionFileName, 0));
    print::TReportDefinition d = print::NewReportDefinition(code, 0);
    d.Name = "Sestava";
    d.Options.Condensed = 0;
    d.Options.EmphasizedSubtotal = 0;
    for (size_t i = 0; i < contents.size(); ++i) d.Lists[print::rlContents][i] = contents[i];
    for (size_t i = 0; i < sort.size(); ++i) d.Lists[print::rlSortKey][i] = sort[i];
    for (size_t i = 0; i < sums.size(); ++i) d.Lists[print::rlRunningSums][i] = sums[i];
    d.Lists[print::rlConditions][0] = 1;
    print::SetReportListCounts(d);
    ASSERT_TRUE(print::AddReportDefinition(file, d));
    print::CloseReportDefinitionFile(file);
  }
  // The list, the conditions screen (F2 prints), the list again: the
  // conditions screen flushes the keyboard when it is left, so the list's
  // key comes after the user waited.
  void PrintFromTheList(uint16_t command, std::string& viewed) {
    WriteUnitFile(shell::GetFormsFolder() + "SESTAVA.F01", "Sestava\r\n@NADPIS\r\n!\r\n!\r\n");
    con.Keys({platform::kKeyEnter, platform::KeyF(2)});
    for (int i = 0; i < 8; ++i) con.Pause(10);
    con.Key(platform::kKeyEsc);
    print::ViewerScreen().Show.Set([&viewed](std::string_view name) { viewed = name; });
    shell::CommandDispatcher(command);
    EXPECT_EQ(con.Pending(), 0u);
  }
  // The report's lines from its heading on (the heading begins with text).
  static std::vector<std::string> LinesFrom(const std::string& report, std::string_view heading) {
    std::vector<std::string> out;
    size_t from = report.find(heading);
    if (from == std::string::npos) return out;
    for (size_t end; (end = report.find("\r\n", from)) != std::string::npos; from = end + 2)
      out.push_back(report.substr(from, end - from));
    return out;
  }
};

// Two documents: 1 with the MD total 1210 over the lines 1000.00 (501000)
// and 210.00 (343021), 2 with the DAL total 500 over one line (311000).
TEST_F(DocumentPaymentReportsProgramTest, CommandNinetyEightPrintsTheDocumentLines) {
  std::string report, output, viewed;
  const int code = Run([&] {
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    struct TDocument {
      const char* number;
      double md, dal;
      std::vector<std::pair<const char*, double>> lines;
    } documents[] = {{"1", 1210, 0, {{"501000", 1000}, {"343021", 210}}}, {"2", 0, 500, {{"311000", 500}}}};
    for (const TDocument& d : documents) {
      ledger::TAccountingDocumentHeader h{};
      h.CISLOVETY = common::RightAlignNumber(d.number, 6);
      h.DOKLAD = common::RightAlignNumber(d.number, 6);
      h.KC_MADATI = TReal48(d.md);
      h.KC_DAL = TReal48(d.dal);
      h.POCETRADKU = uint8_t(d.lines.size());
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(h)));
      int n = 0;
      for (const auto& [account, amount] : d.lines) {
        ledger::TAccountingDocumentLine l{};
        l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), ++n);
        l.SUAUS = account;
        l.CASTKA = TReal48(amount);
        ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().LineFile, ledger::Bytes(l)));
      }
    }
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
    StoreDefinition(5, {1, 12, 10, 11}, {1, 12});
    output = shell::GetListFolder() + shell::FileNamePart(shell::GetFileName(ledger::kDocumentHeaderFileCode)) +
             shell::GetPeriodListExt();
    PrintFromTheList(98, viewed);
    report = ReadUnitFile(output);
    EXPECT_FALSE(ledger::IsDocumentWorkAreaAllocated()) << "the report closes the files it opened";
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shell::FileNamePart(output).substr(0, 3), "DOK");
  EXPECT_EQ(viewed, output);
  EXPECT_EQ(LinesFrom(report, "DOKLAD "), (std::vector<std::string>{
                                              "DOKLAD SUAUs            MDr          DALr ",
                                              "     1 343021        210,00          0,00 ",
                                              "     1 501000      1.000,00          0,00 ",
                                              "     2 311000          0,00        500,00 ",
                                              std::string(14, '=') + "==== 1.210,00 ====== 500,00 ",
                                          }))
      << report;
}

// Four payments of two statements in euro, at the rates 25 and 27: a
// receipt of 300 and an expense of -500, a receipt of 1000 and a payment of
// direction 2 of 200; a subtotal per statement with the rate's mean.
TEST_F(DocumentPaymentReportsProgramTest, CommandEightyNinePrintsThePayments) {
  std::string report, output, viewed;
  const int code = Run([&] {
    ASSERT_TRUE(bank::OpenBankDocumentFiles());
    struct TStatement {
      const char* number;
      double rate;
      std::vector<std::tuple<uint8_t, double, const char*>> payments;
    } statements[] = {{"1", 25, {{0, 300, "Platba Alfa"}, {1, -500, "Výdej Beta"}}},
                      {"2", 27, {{0, 1000, "Úhrada Gama"}, {2, 200, "Zápočet"}}}};
    int day = 5;
    for (const TStatement& s : statements) {
      bank::TBankDocumentHeader h{};
      h.DOKLAD = common::RightAlignNumber(s.number, 6);
      h.KODMENY = "EUR";
      h.KURZMENY = TReal48(s.rate);
      h.POCETVET = uint16_t(s.payments.size());
      ASSERT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
      int n = 0;
      for (const auto& [direction, amount, text] : s.payments) {
        bank::TBankDocumentLine l{};
        l.DOKLADPORADI = bank::BankLineKey(h.DOKLAD.view(), ++n);
        l.STRANA = direction;
        l.CASTKA = TReal48(amount);
        l.TEXTUHR = K(text);
        l.DATUHRADY = common::DMYToDate(int16_t(day++), 3, 2026);
        ASSERT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&l)));
      }
    }
    recfile::ResetEngineStatus();
    bank::CloseBankDocumentFiles();
    StoreDefinition(6, {1, 5, 9, 10, 11, 17}, {1, 8}, {1});
    output = shell::GetListFolder() + shell::FileNamePart(shell::GetFileName(bank::kBankHeaderFileCode)) +
             shell::GetPeriodListExt();
    PrintFromTheList(89, viewed);
    report = ReadUnitFile(output);
    EXPECT_FALSE(bank::BankDocumentFilesOpen()) << "the dispatcher closes the files it opened";
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shell::FileNamePart(output).substr(0, 3), "UHR");
  EXPECT_EQ(viewed, output);
  const std::string rate25 = "   25.00000000 ", rate27 = "   27.00000000 ";
  EXPECT_EQ(LinesFrom(report, "DOKLAD "),
            (std::vector<std::string>{
                "DOKLAD " + Padded("TEXT", 21) + K("     PŘÍJEM KČ       VÝDEJ KČ       POHYB KČ        KURZ CM "),
                "     1 " + Padded("Platba Alfa", 21) + "        300.00           0.00         300.00 " + rate25,
                "     1 " + Padded("Výdej Beta", 21) + "          0.00         500.00        -500.00 " + rate25,
                "---- 1#" + std::string(21, '-') + "------- 300.00 ------- 500.00 ------ -200.00 - p25.00000000 ",
                "     2 " + Padded("Úhrada Gama", 21) + "       1000.00           0.00        1000.00 " + rate27,
                "     2 " + Padded("Zápočet", 21) + "          0.00           0.00         200.00 " + rate27,
                "---- 2#" + std::string(21, '-') + "------ 1000.00 --------- 0.00 ------ 1200.00 - p27.00000000 ",
                std::string(28, '=') + "====== 1300.00 ======= 500.00 ====== 1000.00 = p26.00000000 ",
            }))
      << report;
}

}  // namespace
}  // namespace orb::testing
