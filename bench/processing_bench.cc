// The monthly processing run over a large month beside hledger as the
// outside oracle of the balances: 50,000 generated two-line accounting
// documents (100,000 postings over 2,000 accounts, fixed seed) are stored
// through the document files and processed with the ledger and the levels
// 2, 3 and 17 on; the same postings are written as a journal for
// `hledger bal -O csv`. The run first proves that every account's month
// turnover MO_MADATI - MO_DAL equals hledger's balance to 0.01 and that the
// level-1 debits equal the credits, then prints both times, their ratio,
// the time of each step and the peak resident size.
//
// ORB_BENCH_DIR is the folder of the work files (default /tmp),
// ORB_BENCH_DOCUMENTS the number of documents (default 50,000).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/document_transfer.h"
#include "closing/monthly_processing.h"
#include "ledger/accounting_documents.h"
#include "ledger/general_ledger.h"
#include "ledger/link_record.h"
#include "platform/console.h"
#include "print/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/install/install_record.h"
#include "shell/startup/folders.h"
#include "shell/startup/paths.h"
#include "ui/common/dates.h"
#include "ui/common/periods.h"
#include "ui/common/report_hooks.h"
#include "ui/common/shared_texts.h"

extern char** environ;

namespace {

using namespace orb;
using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 2000;
constexpr uint32_t kSeed = 20240301;

// A console without a device: nothing is shown, no input ever comes.
class TNoDevice : public platform::TConsoleBackend {
 public:
  void Present(const platform::TScreenBuffer&, int, int, platform::TCursorShape) override {}
  bool Poll(platform::TConsoleEvent&, int) override { return false; }
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "processing bench: %s\n", what.c_str());
  std::exit(1);
}

std::string AccountOf(int k) {
  char b[8];
  std::snprintf(b, sizeof b, "%06d", (1 + k % 6) * 100000 + k);
  return b;
}

struct TPosting {
  std::string debit, credit;
  int64_t cents;
};

// The documents: a controlling account with the sum on one side, two lines
// on accounts and cost centres drawn with the fixed seed.
std::vector<TPosting> StoreDocuments(int count) {
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> account(0, kAccounts - 1), cents(1, 99999999), centre(1, 12), side(0, 1),
      day(1, 31);
  std::vector<TPosting> postings;
  postings.reserve(size_t(count) * 2);
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be created");
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  for (int n = 1; n <= count; ++n) {
    ledger::TAccountingDocumentHeader h{};
    const std::string head = AccountOf(account(rng));
    const int64_t a1 = cents(rng), a2 = cents(rng);
    const bool onDebit = side(rng) == 0;
    h.CISLOVETY = std::to_string(n);
    h.DOKLAD = std::to_string(n);
    h.SUAUR = head;
    h.KC_MADATI = onDebit ? double(a1 + a2) / 100 : 0.0;
    h.KC_DAL = onDebit ? 0.0 : double(a1 + a2) / 100;
    h.POCETRADKU = 2;
    h.DATVYST = ui::DMYToDate(int16_t(day(rng)), 3, 2024);
    h.DATSPLAT = ui::DMYToDate(29, 3, 2024);
    h.VARSYMBOL = std::to_string(n);
    h.TEXTPLATBY = "Generovaný doklad"_kam;
    ledger::NormalizeDocumentHeader(h);
    if (!recfile::AddRecordWithKeys(w.HeaderFile, ledger::Bytes(h))) Fail("a header cannot be stored");
    for (int i = 1; i <= 2; ++i) {
      ledger::TAccountingDocumentLine l{};
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), i);
      const std::string other = AccountOf(account(rng));
      l.SUAUS = other;
      const int64_t a = i == 1 ? a1 : a2;
      l.CASTKA = double(a) / 100;
      l.ZAVSTRED = std::to_string(centre(rng));
      l.VYKON = std::to_string(centre(rng));
      l.TEXTRADKU = "Řádek"_kam;
      ledger::NormalizeDocumentLine(l);
      if (!recfile::AddRecordWithKeys(w.LineFile, ledger::Bytes(l))) Fail("a line cannot be stored");
      postings.push_back(onDebit ? TPosting{head, other, a} : TPosting{other, head, a});
    }
  }
  ledger::CloseAccountingDocumentFiles();
  return postings;
}

std::string Cents(int64_t c) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%lld.%02lld", c < 0 ? "-" : "", (long long)(std::llabs(c) / 100),
                (long long)(std::llabs(c) % 100));
  return b;
}

void WriteJournal(const std::string& path, const std::vector<TPosting>& postings) {
  std::ofstream j(path);
  for (size_t i = 0; i < postings.size(); ++i) {
    const TPosting& p = postings[i];
    j << "2024-03-15 p" << i << "\n    a" << p.debit << "  " << Cents(p.cents) << "\n    a" << p.credit << "  "
      << Cents(-p.cents) << "\n\n";
  }
}

// hledger's balances by account, read from its CSV output.
std::map<std::string, double> RunHledger(const std::string& journal, const std::string& out) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = {"hledger", "-f", journal, "bal", "--flat", "-O", "csv"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "hledger", &fa, nullptr, argv.data(), environ) != 0)
    Fail("hledger cannot be started (Debian package hledger)");
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("hledger failed");
  std::map<std::string, double> balances;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // "account","balance"
    const size_t c = line.find("\",\"");
    if (line.size() < 4 || line[0] != '"' || c == std::string::npos) continue;
    const std::string name = line.substr(1, c - 1);
    if (name.size() != 7 || name[0] != 'a' || name == "account") continue;  // the heading row
    std::string value = line.substr(c + 3);
    if (!value.empty() && value.back() == '"') value.pop_back();
    balances[name.substr(1)] = std::strtod(value.c_str(), nullptr);
  }
  return balances;
}

// The level-1 turnovers of the processed ledger by account.
std::map<std::string, double> LedgerBalances(double& md, double& dal) {
  if (!ledger::OpenGeneralLedger()) Fail("the ledger cannot be opened");
  std::map<std::string, double> out;
  recfile::TRecordFile* f = ledger::GeneralLedger().File;
  md = dal = 0;
  for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
    ledger::TLedgerRecord r;
    if (!recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) || recfile::IsPointerSet(&r) || r.TYPMATSOUB != 1)
      continue;
    md += r.MO_MADATI.ToDouble();
    dal += r.MO_DAL.ToDouble();
    out[r.PS_UCET.str()] += r.MO_MADATI.ToDouble() - r.MO_DAL.ToDouble();
  }
  ledger::CloseGeneralLedger();
  return out;
}

// A UTF-8 text filled with blanks to the width in characters.
std::string Padded(std::string text, size_t width) {
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main() {
  const char* base = std::getenv("ORB_BENCH_DIR");
  const char* docs = std::getenv("ORB_BENCH_DOCUMENTS");
  const int documents = docs ? std::atoi(docs) : 50000;
  const std::string dir = std::filesystem::absolute(std::string(base ? base : "/tmp") + "/orb_processing_bench");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  TNoDevice device;
  platform::InitConsole(&device, 80, 25);
  ProgramLogHook.Set([](std::string_view) {});
  WarningHook.Set([](std::string_view t) { std::fprintf(stderr, "warning: %s\n", KamenickyToUtf8(t).c_str()); });
  shell::SetProgramDirectoryOverride(dir);
  if (recfile::EngineInit(0, 256) < 8) Fail("the record engine cannot start");
  ui::PeriodSettings.ucetniObdobi = "03-24";
  shell::Naming().UcetniObdobi = "03-24";
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::memcpy(ins.DocKindLetters, "DOBUP", 5);
  ins.PlaceOfEntryCode = 'A';
  ins.UctovatUcetDokl = 1;
  ins.InsHlavKniha = 1;
  ins.InsVyslStred = 1;   // level 2
  ins.InsVyslStrVyk = 1;  // level 3
  ins.InsKomplKlic = 1;   // level 17
  ui::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });

  // Every reading of the run's clock is kept, so each step's time is known
  // to the microsecond.
  std::vector<Clock::time_point> readings;
  closing::MonthlyProcessingHooks.SecondsSinceMidnight.Set([&readings] {
    readings.push_back(Clock::now());
    return uint32_t(readings.size() - 1);
  });

  const std::vector<TPosting> postings = StoreDocuments(documents);
  const auto t0 = Clock::now();
  if (!closing::MonthlyProcessing(false)) Fail("the monthly run stopped");
  const auto t1 = Clock::now();
  closing::CloseProcessingWindow();

  const std::string journal = dir + "/month.journal";
  WriteJournal(journal, postings);
  const auto h0 = Clock::now();
  const std::map<std::string, double> oracle = RunHledger(journal, dir + "/balances.csv");
  const auto h1 = Clock::now();

  double md = 0, dal = 0;
  const std::map<std::string, double> ours = LedgerBalances(md, dal);
  if (std::fabs(md - dal) > 0.005) Fail("level 1: MD " + Cents(std::llround(md * 100)) + " != DAL " +
                                        Cents(std::llround(dal * 100)));
  size_t checked = 0;
  for (const auto& [account, balance] : oracle) {
    const auto it = ours.find(account);
    const double mine = it == ours.end() ? 0 : it->second;
    if (std::fabs(mine - balance) > 0.01)
      Fail("account " + account + ": ledger " + std::to_string(mine) + ", hledger " + std::to_string(balance));
    ++checked;
  }
  for (const auto& [account, balance] : ours)
    if (!oracle.count(account) && std::fabs(balance) > 0.01) Fail("account " + account + " is not in hledger's list");

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const double run = Seconds(t0, t1), oracleTime = Seconds(h0, h1);
  std::printf("documents %d, postings %zu, accounts checked %zu, level-1 MD = DAL = %.2f\n", documents,
              postings.size(), checked, md);
  std::printf("monthly run        %9.3f s\n", run);
  std::printf("hledger bal -O csv %9.3f s\n", oracleTime);
  std::printf("ratio run/hledger  %9.3f\n", run / oracleTime);
  for (const closing::TMonthlyRunState::TStepRow& s : closing::MonthlyRun().Steps)
    if (s.Start < readings.size() && s.End < readings.size())
      std::printf("  %s %9.3f s\n", Padded(KamenickyToUtf8(s.Title), 40).c_str(),
                  Seconds(readings[s.Start], readings[s.End]));
  std::printf("peak RSS           %9ld KiB\n", ru.ru_maxrss);

  recfile::EngineDone();
  platform::ResetConsole();
  return 0;
}
