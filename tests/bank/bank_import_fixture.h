// Set-up of the import tests: the statement fixture's account 0100 /
// 19-2000145399 made an account that exchanges data with its bank (form
// BANKY_EI.F01, import folder IMPORT of the working folder, mask "*.GPC"),
// a fixed-position form with header lines in the GPC layout, and writers of
// the bank's header and item lines in that layout.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>

#include "bank/core/bank_export.h"
#include "bank/screens/bank_import.h"
#include "bank/screens/bank_import_screen.h"
#include "bank/core/bank_settings.h"
#include "bank/screens/import_stack_lists.h"
#include "bank/core/statement_invoices.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "shell/users/station_file.h"
#include "statement_fixture.h"

namespace orb::bank::test {

inline const std::string kGpcForm =
    "Vypis GPC\r\n"
    "[Imp_Parametry]\r\n"
    "StruktZaznamu=SHlavickami\r\n"
    "!KonecSekce\r\n"
    "[Imp_TypHlavicka]\r\n"
    "'074'=P,3,1\r\n"
    "@CUPK=P,16,4\r\n"
    "@NUCPK=P,20,20\r\n"
    "@DZUST=P,6,40,'ddmmrr'\r\n"
    "@STZUST=P,14,46\r\n"
    "@ZNSTZUST=P,1,60\r\n"
    "@NOZUST=P,14,61\r\n"
    "@ZNNOZUST=P,1,75\r\n"
    "@OBRDEB=P,14,76\r\n"
    "@ZNOBRDEB=P,1,90\r\n"
    "@OBRKRE=P,14,91\r\n"
    "@ZNOBRKRE=P,1,105\r\n"
    "@PORCIS=P,3,106\r\n"
    "@DVYST=P,6,109,'ddmmrr'\r\n"
    "!KonecSekce\r\n"
    "[Imp_TypPolozka]\r\n"
    "'075'=P,3,1\r\n"
    "@CUPK=P,16,4\r\n"
    "@CUPJ=P,16,20\r\n"
    "@POLKC=P,12,49\r\n"
    "@KODUCTO=P,1,61\r\n"
    "@VSPK=P,10,62\r\n"
    "@DSPL=P,6,123,'ddmmrr'\r\n"
    "@DUDAJ=P,20,98\r\n"
    "!KonecSekce\r\n";

class TBankImportTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    // The statement save marks the stack lines it took (the bank's start-up stores it).
    MarkImportStackUsedHook.Set(MarkImportStackUsed);
    Switch("ImportZaloha", true);
    Switch("ImportDatumHlava", true);
    shell::UserLevelHook.Set([] { return 0; });
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    WriteForm(kGpcForm);
    importFolder = std::filesystem::path(dir.path()) / "IMPORT";
    std::filesystem::create_directories(importFolder);
    ChangeAccount([](TBankAccountRecord& a) {
      a.Prenos = 1;
      a.Formular = "BANKY_EI.F01";
      a.ImportAdresar = "\\IMPORT";
      a.ImportMaska = "*.GPC";
    });
    issued.Serve(dir.path());
  }
  void TearDown() override {
    TTestIssuedInvoices::Stop();
    shell::UserLevelHook.Reset();
    TStatementTest::TearDown();
  }
  static void Switch(std::string_view key, bool on) {
    shell::GlobalSettings().Values["Banka/" + std::string(key)] = on ? "1" : "0";
  }
  void WriteForm(const std::string& text) {
    std::ofstream(shell::NativePath(shell::GetFormsFolder() + "BANKY_EI.F01"), std::ios::binary) << text;
  }
  template <typename F>
  void ChangeAccount(F change) {
    TBankAccountRecord stored = StoredAccount();
    TBankAccountRecord now = stored;
    change(now);
    NormalizeBankAccountRecord(now);
    int32_t record = 0;
    TBankAccountRecord probe = stored;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(BankAccounts().File, reinterpret_cast<uint8_t*>(&probe), record));
    ASSERT_TRUE(recfile::UpdateRecord(BankAccounts().File, reinterpret_cast<uint8_t*>(&stored),
                                      reinterpret_cast<uint8_t*>(&now), record));
  }
  void AddIssued(std::string_view number, std::string_view symbol, double amount) {
    issued.Add(number, symbol, amount);
  }

 public:
  // Text at 1-based positions of a line.
  static void Put(std::string& line, size_t position, const std::string& text) {
    if (line.size() < position - 1 + text.size()) line.resize(position - 1 + text.size(), ' ');
    line.replace(position - 1, text.size(), text);
  }
  static std::string Digits(long long n, size_t width) {
    const std::string s = std::to_string(n);
    return std::string(width - s.size(), '0') + s;
  }
  static std::string Hundredths(double amount, size_t width) {
    return Digits(std::llround(std::fabs(amount) * 100), width);
  }
  // A GPC header line: own account, old and new balance, the turnovers, the
  // statement number and date ("ddmmrr").
  static std::string HeaderLine(const std::string& account, double old, double now, double debit, double credit,
                                int number, const std::string& date) {
    std::string l;
    Put(l, 1, "074");
    Put(l, 4, account);
    Put(l, 20, "Bezny ucet");
    auto amount = [&](size_t at, double v) {
      Put(l, at, Hundredths(v, 14));
      Put(l, at + 14, v < 0 ? "-" : "+");
    };
    amount(46, old);
    amount(61, now);
    amount(76, debit);
    amount(91, credit);
    Put(l, 106, Digits(number, 3));
    Put(l, 109, date);
    return l;
  }
  // A GPC item line: amount (code "1" debit, "2" credit), symbol, text.
  static std::string ItemLine(const std::string& account, double amount, const std::string& code,
                              const std::string& symbol, const std::string& text) {
    std::string l;
    Put(l, 1, "075");
    Put(l, 4, account);
    Put(l, 20, "0000000001234567");
    Put(l, 49, Hundredths(amount, 12));
    Put(l, 61, code);
    Put(l, 62, symbol);
    Put(l, 98, text);
    Put(l, 123, "140324");
    return l;
  }
  static std::string Own() { return "0000192000145399"; }

 protected:
  // The bank's file in the import folder.
  void WriteBankFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    std::ofstream(importFolder / name, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path StackPath() const { return shell::NativePath(GetBankImportFileName()); }
  std::vector<std::string> StackRecords() {
    std::vector<std::string> records;
    ReadStackRecords(GetBankImportFileName(), records);
    return records;
  }
  std::string StackHeads() {
    std::string s;
    for (const std::string& r : StackRecords()) s += r.substr(0, 3) + " ";
    return s;
  }
  // A new statement of the account and F6 on it.
  bool Import() {
    NewStatement({});
    return ImportStatement();
  }

  std::filesystem::path importFolder;
  TTestIssuedInvoices issued;
};

}  // namespace orb::bank::test
