// Saves across the books are units: a writer stopped at any write of a
// statement save (a new statement, a statement saved again over its old
// lines, a statement deleted) leaves, after the next open of the books, either the books
// before the save or those after it; writers saving statements, received
// invoices and accounting documents paying invoices, killed at random
// moments, leave books that reconcile (each statement's lines against its
// balances, the invoices' payments against the statements' and documents'
// lines, the account against the last statement, every invoice's and every
// document's lines against its header).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "bank/statement_fixture.h"
#include "base/halt.h"
#include "invoices/core/received_invoice_lines.h"
#include "invoices/core/received_invoice_save.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/document_save.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "common/group_totals.h"
#include "recfile/open_close.h"
#include "recfile/save_unit.h"
#include "recfile/stop_file_system.h"
#include "trade/screens/document_payment_services.h"

namespace orb::trade::test {
namespace {

using namespace orb::bank;
using bank::test::TStatementTest;

constexpr int kInvoices = 6;

std::string InvoiceNumber(int i) { return std::to_string(2024100 + i); }

std::string Number10(std::string_view n) { return common::RightAlignNumber(common::TrimText(n), 10); }

bool Near(double a, double b) { return std::fabs(a - b) < 0.005; }

std::string Fmt(double x) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", x);
  return b;
}

// The live records of a table.
std::multiset<std::string> Records(recfile::TRecordFile* t) {
  std::multiset<std::string> out;
  std::string rec(t->RecordLength, '\0');
  auto* img = reinterpret_cast<uint8_t*>(rec.data());
  for (int32_t n = 1; n < recfile::FileSizeInRecords(t); ++n)
    if (recfile::ReadRecordAt(t, img, n) && !recfile::IsPointerSet(img)) out.insert(rec);
  recfile::ResetEngineStatus();
  return out;
}

template <typename T>
std::vector<T> All(recfile::TRecordFile* t) {
  std::vector<T> out;
  for (const std::string& r : Records(t)) {
    T x{};
    std::memcpy(&x, r.data(), sizeof x);
    out.push_back(x);
  }
  return out;
}

class BooksKillTest : public TStatementTest {
 public:
  void SetUp() override {
    TStatementTest::SetUp();
    for (int i = 1; i <= kInvoices; ++i) AddReceivedInvoice(InvoiceNumber(i), InvoiceNumber(i), 10000.0);
    lines = std::make_unique<invoices::TReceivedInvoiceLines>();
    InitDocumentPaymentServices();
    // As the program keeps them: in the working folder, whatever folder
    // a table lies in (the mikrosaldo has its own).
    recfile::SaveUnitSettings().JournalFolder = dir.path();
    CloseBooks();
  }
  // The mikrosaldo kept: received invoices prescribe into it, documents
  // pay through it, and the invoices take their payments from it.
  void KeepMicroSaldo() {
    microSaldo = true;
    shell::InstallationRecord().InsMSaldo = 1;
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???,321???");
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
    receivables::InstallMicroSaldoUpdateHooks();
  }
  void TearDown() override {
    ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    receivables::ResetMicroSaldoUpdateHooks();
    ledger::CloseAccountingDocumentFiles();
    ledger::ResetDocumentWorkArea();
    ledger::ResetDocumentInvoices();
    recfile::ResetSaveUnits();
    TStatementTest::TearDown();
  }
  bool OpenBooks() {
    codelists::OpenChartOfAccounts();
    ledger::OpenAccountLinks();
    if (!OpenBankDocumentFilesIn(dir.path())) return false;
    OpenBankAccountFile();
    const std::string base = dir.path() + "/";
    invoices::OpenReceivedInvoiceFiles(base + "DOFAKTUH", base + "DOFAKTUR");
    if (ledger::OpenAccountingDocumentFiles() != 0) return false;
    if (microSaldo) ledger::OpenMicroSaldoFile();
    return invoices::AreReceivedInvoiceFilesOpen() && IsBankAccountFileOpen();
  }
  void CloseBooks() {
    ledger::CloseMicroSaldoFile();
    ledger::CloseAccountingDocumentFiles();
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    codelists::CloseChartOfAccounts();
    CloseAll();
  }
  std::vector<std::multiset<std::string>> Books() {
    TBankContext& c = GetBankContext();
    return {Records(c.HeaderFile),
            Records(c.LineFile),
            Records(BankAccounts().File),
            Records(invoices::ReceivedInvoiceFiles().Header),
            Records(invoices::ReceivedInvoiceFiles().Lines),
            Records(ledger::DocumentWorkArea().HeaderFile),
            Records(ledger::DocumentWorkArea().LineFile)};
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.is_regular_file()) files[e.path().filename().string()] = orb::testing::ReadWholeFile(e.path().string());
    return files;
  }
  void PutFiles(const std::map<std::string, std::string>& files) const {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.is_regular_file()) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(dir.path() + "/" + name, std::ios::binary) << bytes;
  }

  // What does not reconcile in the books; empty when they do. A statement
  // saved again does not move the account a second time, and a deleted one
  // leaves a gap in the chain of balances: accountFollows is off for books
  // with either.
  std::string Reconcile(bool accountFollows = true) {
    TBankContext& c = GetBankContext();
    std::string why;
    std::map<std::string, double> paid;  // received invoice -> paid by statement lines
    std::map<std::string, TBankDocumentLine> lineByKey;
    for (const TBankDocumentLine& l : All<TBankDocumentLine>(c.LineFile)) lineByKey[l.DOKLADPORADI.str()] = l;
    std::map<std::string, TBankDocumentHeader> headers;
    for (const TBankDocumentHeader& h : All<TBankDocumentHeader>(c.HeaderFile)) headers[h.DOKLAD.str()] = h;
    std::set<std::string> owned;
    double last = 5000.0;
    std::string lastNumber = "0";
    for (const auto& [number, h] : headers) {
      double sum = 0;
      for (int n = 1; n <= h.POCETVET.Get(); ++n) {
        const std::string key = number + common::RightAlignNumber(std::to_string(n), 3);
        auto it = lineByKey.find(key);
        if (it == lineByKey.end()) {
          why += "statement " + number + " lacks line " + std::to_string(n) + "; ";
          continue;
        }
        owned.insert(key);
        sum += double(it->second.CASTKA);
        if (it->second.DRUHUHRADY == 1) paid[Number10(it->second.FAKTURA.view())] -= double(it->second.CASTKA);
      }
      if (!Near(sum, double(h.ZUSTATEK) - double(h.SZUSTATEK)))
        why += "statement " + number + ": lines " + Fmt(sum) + " against its balances; ";
      if (accountFollows && !Near(double(h.SZUSTATEK), last))
        why += "statement " + number + " does not start where the last ended; ";
      last = double(h.ZUSTATEK);
      lastNumber = number;
    }
    for (const auto& [key, l] : lineByKey)
      if (owned.count(key) == 0) why += "line " + key + " belongs to no statement; ";
    const TBankAccountRecord a = StoredAccount();
    if (accountFollows &&
        (!Near(double(a.Zustatek), last) || common::TrimText(a.PosledniDoklad.view()) != common::TrimText(lastNumber)))
      why += "account at " + Fmt(double(a.Zustatek)) + " after " + a.PosledniDoklad.str() + ", statements end at " +
             Fmt(last) + " after " + lastNumber + "; ";
    // Accounting documents: the lines of each header, and what they pay.
    std::map<std::string, ledger::TAccountingDocumentLine> documentLines;
    for (const ledger::TAccountingDocumentLine& l :
         All<ledger::TAccountingDocumentLine>(ledger::DocumentWorkArea().LineFile))
      documentLines[l.RADEKCISLO.str()] = l;
    std::set<std::string> documentLinesOwned;
    for (const ledger::TAccountingDocumentHeader& h :
         All<ledger::TAccountingDocumentHeader>(ledger::DocumentWorkArea().HeaderFile)) {
      for (int n = 1; n <= h.POCETRADKU; ++n) {
        const std::string key = ledger::DocumentLineKey(h.CISLOVETY.view(), n);
        auto it = documentLines.find(key);
        if (it == documentLines.end()) {
          why += "document " + h.CISLOVETY.str() + " lacks line " + std::to_string(n) + "; ";
          continue;
        }
        documentLinesOwned.insert(key);
        if (it->second.RDRUHFAKTURY == 1) paid[Number10(it->second.RCISLOFA.view())] += double(it->second.CASTKA);
      }
    }
    for (const auto& [key, l] : documentLines)
      if (documentLinesOwned.count(key) == 0) why += "document line " + key + " belongs to no document; ";
    // Received invoices: the payments, and the lines against the total.
    std::map<std::string, std::pair<int, double>> invoiceLines;  // number -> (count, sum)
    std::map<std::string, int> highest;
    for (const invoices::TReceivedInvoiceLine& l :
         All<invoices::TReceivedInvoiceLine>(invoices::ReceivedInvoiceFiles().Lines)) {
      const std::string key = l.CISRADKU.str();
      auto& e = invoiceLines[key.substr(0, 10)];
      ++e.first;
      e.second += double(l.KCS);
      highest[key.substr(0, 10)] = std::max(highest[key.substr(0, 10)], std::atoi(key.substr(10).c_str()));
    }
    std::set<std::string> invoicesSeen;
    for (const invoices::TReceivedInvoiceHeader& h :
         All<invoices::TReceivedInvoiceHeader>(invoices::ReceivedInvoiceFiles().Header)) {
      const std::string number = h.CISLOFA.str();
      invoicesSeen.insert(number);
      if (microSaldo) {
        const ledger::TMicroSaldoSums m =
            ledger::SumMicroSaldoForInvoice(1, number, h.SUAUDODA.view(), ledger::MicroSaldo().File, 1);
        if (m.Count > 0 && (!Near(double(h.SUM_UHRADA), m.Debit) || !Near(double(h.SUMPREDPIS), m.Credit) ||
                            !Near(double(h.UHRADKCS), double(h.FAKTKCS) - m.Credit + m.Debit)))
          why += "invoice " + number + " paid " + Fmt(double(h.SUM_UHRADA)) + " of " + Fmt(double(h.SUMPREDPIS)) +
                 ", the mikrosaldo " + Fmt(m.Debit) + " of " + Fmt(m.Credit) + "; ";
        if (!Near(m.Debit, paid[number]))
          why +=
              "invoice " + number + ": the mikrosaldo pays " + Fmt(m.Debit) + ", documents " + Fmt(paid[number]) + "; ";
      } else if (!Near(double(h.UHRADKCS), paid[number])) {
        why +=
            "invoice " + number + " paid " + Fmt(double(h.UHRADKCS)) + ", statements pay " + Fmt(paid[number]) + "; ";
      }
      const auto e = invoiceLines[number];
      if (e.first != h.VETYB141 || highest[number] != h.VETYB141 || (e.first > 0 && !Near(e.second, double(h.FAKTKCS))))
        why += "invoice " + number + " has " + std::to_string(e.first) + " lines of " + Fmt(e.second) +
               ", the header " + std::to_string(h.VETYB141) + " of " + Fmt(double(h.FAKTKCS)) + "; ";
    }
    for (const auto& [number, e] : invoiceLines)
      if (invoicesSeen.count(number) == 0) why += "lines of a missing invoice " + number + "; ";
    if (!recfile::SaveUnitJournals(dir.path()).empty()) why += "a journal is left; ";
    return why;
  }

  // A new statement paying the invoices with the amounts.
  bool SaveNewStatement(const std::vector<std::pair<int, double>>& payments) {
    std::vector<TBankPaymentItem> items;
    for (const auto& [i, amount] : payments) items.push_back(PaymentOf(InvoiceNumber(i), amount, kDate));
    NewStatement(items);
    return SaveStatement();
  }
  // Statement `number` loaded and saved again with the amounts.
  bool SaveAgain(std::string_view number, const std::vector<double>& amounts) {
    GetBankContext().Header = StoredHeader(number);
    StartStatement(1);
    std::vector<TBankPaymentItem>& items = StatementEntry().Items;
    for (size_t i = 0; i < items.size() && i < amounts.size(); ++i) items[i].Amount = -amounts[i];
    RecomputeStatementTotals(GetBankContext().Header);
    return SaveStatement();
  }
  // A new accounting document with one line paying the invoice and one on
  // a cost account.
  bool SavePayingDocument(int invoice, double amount) {
    ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
    if (w.Lines == nullptr) w.Lines = new ledger::TDocumentLines{};  // freed with the pair
    ledger::TDocumentLines& l = *w.Lines;
    l = ledger::TDocumentLines{};
    w.Header = ledger::TAccountingDocumentHeader{};
    w.Header.DOKLAD = "1";
    w.Header.SUAUR = "221000";
    w.Header.KC_DAL = amount + 10;  // paid out of the bank
    w.Header.DATVYST = kDate;
    w.Header.DATSPLAT = kDate;
    ledger::NormalizeDocumentHeader(w.Header);
    l[0].SUAUS = "321000";
    l[0].CASTKA = amount;
    l[0].RDRUHFAKTURY = 1;
    l[0].RCISLOFA = std::string_view(Number10(InvoiceNumber(invoice)));
    l[1].SUAUS = "548000";
    l[1].CASTKA = 10;
    return ledger::WriteDocument(w, 2, false);
  }
  // A received invoice saved with two lines: a new one, or the stored one
  // repaired (its payment kept).
  bool SaveInvoice(const std::string& number, double total, double firstLine, bool repair) {
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice(number, number, total);
    invoices::TReceivedInvoiceHeader before = h;
    if (repair) {
      before = StoredInvoice(number);
      h = before;
    }
    invoices::ClearReceivedInvoiceLines(*lines);
    lines->Slots[0].KCS = firstLine;
    lines->Slots[0].SUAUB = "548000";
    lines->Slots[1].KCS = double(h.FAKTKCS) - firstLine;
    lines->Slots[1].SUAUB = "548000";
    invoices::ReceivedInvoiceFiles().Header->UpdateMode = repair ? 1 : 0;
    return invoices::SaveReceivedInvoice(*lines, h, before, invoices::ReceivedInvoiceFiles().Lines,
                                         invoices::ReceivedInvoiceFiles().Header);
  }

  void KillWritersAtRandom(int rounds, uint32_t seed);
  bool KeepsMicroSaldo() const { return microSaldo; }

  std::unique_ptr<invoices::TReceivedInvoiceLines> lines;
};

TEST_F(BooksKillTest, AKillAtAnyWriteOfAStatementSaveLeavesTheBooksBeforeOrAfterIt) {
  enum TOp { opNew, opAgain, opDelete, opDocument };
  struct TCase {
    const char* name;
    TOp op;
  };
  for (const TCase& c : {TCase{"a new statement paying two invoices", opNew},
                         TCase{"the statement saved again with other amounts", opAgain},
                         TCase{"the statement deleted, its payments taken back", opDelete},
                         TCase{"a new accounting document paying an invoice (its lines imaged at once)", opDocument}}) {
    SCOPED_TRACE(c.name);
    const bool again = c.op == opAgain || c.op == opDelete;  // the books hold statement 1 before
    ASSERT_TRUE(OpenBooks());
    if (again) {
      ASSERT_TRUE(SaveNewStatement({{1, 400.0}, {2, 250.0}, {3, 100.0}}));
    }
    auto save = [&] {
      switch (c.op) {
        case opAgain: return SaveAgain("1", {300.0, 700.0, 50.0});
        case opDelete: return DeleteBankDocument(StoredHeader("1"), rmAutomatic);
        case opDocument: return SavePayingDocument(1, 400.0);
        default: return SaveNewStatement({{1, 400.0}, {2, 250.0}});
      }
    };
    const auto before = Books();
    CloseBooks();
    const auto start = Files();
    ASSERT_TRUE(OpenBooks());
    ASSERT_TRUE(save());
    const auto after = Books();
    ASSERT_EQ(Reconcile(!again), "");
    CloseBooks();
    ASSERT_NE(before, after);
    bool completed = false;
    int k = 1, afterSeen = 0;
    for (; !completed && k < 2000; ++k) {
      SCOPED_TRACE("write " + std::to_string(k));
      PutFiles(start);
      const recfile::testing::TStoppedRun run = recfile::testing::RunStoppedAt(k, false, [&](int done) {
        if (!OpenBooks()) return 2;
        if (!save()) return 3;
        recfile::testing::ReportReturned(done);
        CloseBooks();
        return 0;
      });
      ASSERT_TRUE(run.completed || run.killed) << "exit status " << run.exitStatus;
      completed = run.completed;
      ASSERT_TRUE(OpenBooks());
      const auto seen = Books();
      if (run.returned) EXPECT_TRUE(seen == after) << "a save that returned is kept";
      else EXPECT_TRUE(seen == before || seen == after);
      afterSeen += seen == after;
      EXPECT_EQ(Reconcile(!again), "");
      CloseBooks();
      if (HasFailure()) break;
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(k, 20) << "the save writes";
    EXPECT_GT(afterSeen, 0);
    PutFiles(start);
  }
}

// A writer saving new statements paying random invoices, new received
// invoices, repairs of the paid ones and accounting documents paying them,
// until it is killed.
[[noreturn]] void Writer(BooksKillTest* test, uint32_t seed, int round, int fd) {
  if (!test->OpenBooks()) _exit(2);
  std::mt19937 gen(seed);
  for (int op = 0;; ++op) {
    const unsigned r = gen() % 5;
    bool ok;
    if (r == 4) {
      ok = test->SavePayingDocument(1 + int(gen() % kInvoices), double(1 + gen() % 300));
    } else if (r < 2 && !test->KeepsMicroSaldo()) {
      std::vector<std::pair<int, double>> payments;
      const int count = 1 + int(gen() % 2);
      for (int i = 0; i < count; ++i) payments.push_back({1 + int(gen() % kInvoices), double(1 + gen() % 500)});
      ok = test->SaveNewStatement(payments);
    } else if (r <= 2) {
      ok = test->SaveInvoice(std::to_string(3000000 + round * 100 + op % 100), 1000.0, double(gen() % 900), false);
    } else {
      ok = test->SaveInvoice(InvoiceNumber(1 + int(gen() % kInvoices)), 0, double(gen() % 9000), true);
    }
    if (!ok) _exit(3);
    const char x = 'E';
    if (write(fd, &x, 1) != 1) _exit(4);
  }
}

void BooksKillTest::KillWritersAtRandom(int rounds, uint32_t seed) {
  std::mt19937 gen(seed);
  int saves = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int msgs[2];
    ASSERT_EQ(pipe(msgs), 0);
    const uint32_t seed = gen();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(msgs[0]);
      Writer(this, seed, round, msgs[1]);
    }
    close(msgs[1]);
    // Killed after a few saves have returned, at a random moment of the
    // one that runs then.
    const int returns = int(gen() % 3);
    const auto spin = std::chrono::microseconds(gen() % 6000);
    char x = 0;
    for (int seen = 0; seen < returns && read(msgs[0], &x, 1) == 1; ++seen) ++saves;
    const auto until = std::chrono::steady_clock::now() + spin;
    while (std::chrono::steady_clock::now() < until) {}
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);
    while (read(msgs[0], &x, 1) == 1) ++saves;
    close(msgs[0]);
    // The program ending at this look (a halt, thrown in tests) is told with
    // its code and the engine's last error, what its box would have shown.
    try {
      ASSERT_TRUE(OpenBooks());
      EXPECT_EQ(Reconcile(), "");
      CloseBooks();
    } catch (const ProgramHalt& h) {
      FAIL() << "the program ended with code " << h.code << " after the kill (engine error "
             << recfile::EngineStatus().error << ")";
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(saves, rounds / 2);
  // Every kind of save was made and kept.
  ASSERT_TRUE(OpenBooks());
  const auto books = Books();
  EXPECT_NE(books[0].empty(), !microSaldo) << "statements";
  EXPECT_FALSE(books[4].empty()) << "invoice lines";
  EXPECT_FALSE(books[5].empty()) << "accounting documents";
  if (microSaldo) {
    EXPECT_FALSE(Records(ledger::MicroSaldo().File).empty());
  }
  CloseBooks();
}

TEST_F(BooksKillTest, WritersKilledAtRandomMomentsLeaveBooksThatReconcile) { KillWritersAtRandom(200, 20261227u); }

// The statements' mikrosaldo entries are not built yet (the bank leaves
// them to a stand-in), so this writer saves received invoices and
// documents paying them.
TEST_F(BooksKillTest, WithTheMikrosaldoKeptTheInvoicesAgreeWithItAfterEveryKill) {
  KeepMicroSaldo();
  KillWritersAtRandom(60, 20261228u);
}

}  // namespace
}  // namespace orb::trade::test
