// The reports a user waits for after the month, over the month the
// processing bench generates (bench_month.h), imported and processed once:
//   the accounting journal (menu item 315),
//   the account cards (316),
//   the trial balance: the general ledger summed (317, "Vypisovat
//     jednotlivé účty" with the sums by synthetic account, group and class),
//   the general ledger itemised (317, "Položkový výpis účtů"),
//   the saldokonto statement by account (342, "1. Výpis saldokonta podle
//     SuAu"),
//   the VAT return's processing (290, the return of the period filled from
//     the documents, its rows of the VAT report file and its check),
//   the stock turnover list (131, "Obratová soupiska zásob").
// The last three run through the program's command dispatcher as the menu
// starts them, with the files its route opens; the saldokonto and the stock
// come from bench_month_books.h, written into the processed month.
// Each runs as its menu command runs it, on a console whose user confirms
// the condition dialog with F2 ("Tisk", "OK") as it stands (the saldokonto's
// menu item first with Enter) and leaves the viewer and the closing message
// with Esc: the time is that from the F2 to the report waiting in the viewer
// or the closing message (wall and CPU time of the process), with the report
// file's size and the peak memory of the report's process. The VAT return's
// report file is the VAT report file of the period, one row per document
// taken.
//
// Beside each report its floor on this machine: one pass that reads whole
// the files the report opened for reading (logged through the file system
// from its command's start to the viewer, the report file aside) and
// writes a file of the report's size, in a 1 MiB buffer. Beside hledger
// over the same postings, run in the same repetition: the journal and the
// cards beside `hledger register`,
// the trial balance beside `hledger balance` (where the machine's memory
// holds hledger, as in the processing bench). Every account of each report
// must carry the month's debits and credits of the generated postings to
// the cent (the journal's lines summed, the cards' and the trial balance's
// account sums, the general ledger's month line), and its balance
// hledger's (or the postings' where hledger does not run). The saldokonto
// statement's total in all is set beside the MD and DAL of the entries
// written, and the stock turnover list's total for the list beside the
// items' opening state, receipts and issues (each where its picture holds
// it: a wider total prints as stars); a difference is printed. After the last
// size each size is set beside the one before: the growth of each report's
// time and peak memory against that of the lines.
//
// Each repetition copies the processed month into a fresh folder and runs
// the reports in turn there, each in a process of its own; the medians are
// printed. The reports run under a clock fixed at 31.03.2024 12:00, so that
// their files do not change with the day of the run.
//
// ORB_BENCH_DIR, ORB_BENCH_DOCUMENTS and ORB_BENCH_REPEAT as in the
// processing bench; ORB_BENCH_KEEP keeps the report files of each size's
// first repetition in <folder>/reports-<documents>, ORB_BENCH_COMPARE checks
// them byte for byte against a folder kept so by another build.
// ORB_BENCH_READS=1 lists the files each report read (its floor's inputs).
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_month.h"
#include "bench/bench_month_books.h"
#include "bench/bench_times.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/stock_lists_module.h"
#include "ledger/screens/ledger_report_commands.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/keys.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "receivables/screens/receivables_init.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "stock/screens/stock_init.h"
#include "vat/screens/vat_init.h"

namespace {

using namespace orb;
using namespace orb::bench;

// The reports in the order they run.
enum TReport { rpJournal, rpCards, rpTrialBalance, rpLedger, rpSaldo, rpVat, rpStock, rpCount };
// The reports checked against the postings and hledger.
constexpr int kLedgerReports = rpSaldo;

const char* const kReportNames[rpCount] = {"journal",    "account cards", "trial balance", "general ledger",
                                           "saldokonto", "VAT return",    "stock turnover"};

// The report's file, a whole path.
std::string ReportFilePath(TReport report) {
  std::string name;
  switch (report) {
    case rpJournal: name = shell::GetFileName(47); break;
    case rpCards: name = shell::GetFileName(44); break;
    case rpSaldo: name = shell::GetFileName(48); break;
    case rpStock: name = shell::GetStockTurnoverListName(); break;
    case rpVat: {
      // The VAT report file of the period, under its record file's ending.
      const std::filesystem::path stem = platform::NativeFileName(shell::GetVatDataFileName());
      std::error_code none;
      for (const auto& e : std::filesystem::directory_iterator(stem.parent_path(), none))
        if (e.is_regular_file() && e.path().stem() == stem.filename()) return e.path().lexically_normal().string();
      return std::filesystem::absolute(stem).lexically_normal().string();
    }
    default: name = shell::GetFileName(46); break;  // the general ledger without the accounts' names
  }
  return std::filesystem::absolute(platform::NativeFileName(name)).lexically_normal().string();
}

// The modules the dispatched commands need, as the program's start-up
// registers them: the chart of accounts' file set, the stock's and its code
// lists', the saldokonto's and the VAT returns' entries.
void RegisterReportModules() {
  shell::ResetFileSets();
  shell::ClearModuleEntries();
  shell::RegisterFileSet(
      "CA",
      [](const shell::TFileSetRef&) {
        codelists::OpenChartOfAccounts();
        return codelists::IsChartOpen();
      },
      [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
  codelists::InitStockLists();
  stock::InitStock();
  receivables::InitSaldoBrowseUnit();
  vat::InitVatModule();
}

// The installation fields of a report as its user left them, then the
// report's menu command.
void RunReportCommand(TReport report) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  switch (report) {
    case rpJournal: ledger::PrintAccountingJournal(0); break;
    case rpCards: ledger::PrintAccountCards(0); break;
    case rpTrialBalance:
    case rpLedger:
      ins.InsTextHK = report == rpLedger ? 1 : 0;
      ins.InsHK_XXXXXX = 1;
      ins.InsHK_Texty = 0;
      ins.InsSumHK_XXX = ins.InsSumHK_XX = ins.InsSumHK_X = report == rpTrialBalance ? 1 : 0;
      ledger::CreateGeneralLedgerReport();
      break;
    case rpSaldo:
      // "Účty" 311 and 321, every invoice, all items with their lines and
      // the totals by pairing, account, synthetic account and in all.
      ins.KeySLD = 0;
      ins.UctySaldo = "311,321";
      ins.VyberFakt_Od10 = "";
      ins.VyberFakt_Do10 = "9999999999";
      ins.SaldoDruh_Vy = 0;
      ins.InsSumSA_SuAuFa = ins.InsSumSA_SuAu = ins.InsSumSA_XXX = ins.InsSumSA_Total = ins.InsSumSA_Line = 1;
      shell::CommandDispatcher(342);
      break;
    case rpVat:
      // A unit in use: the VAT return's settings were saved once (the
      // global register says so), the processing goes straight to its
      // dialog.
      shell::WriteGlobalRegisterEntryHook.Set(
          [](uint8_t, std::string_view section, std::string_view key, std::string_view def, std::string_view) {
            if (section == "DPH" && key == "NastaveniDph2004Ulozeno") return std::string("1");
            return common::TrimText(def);
          });
      shell::CommandDispatcher(290);
      break;
    case rpStock: shell::CommandDispatcher(131); break;
    default: break;
  }
}

// The keys of a report's user before the viewer: the saldokonto's menu item
// is chosen with Enter first. The last of them is the F2 the time starts at.
std::vector<uint16_t> ReportKeys(TReport report);

// A clock fixed at the end of the month for the report's texts; the steady
// clock is the real one.
struct TFixedClock : platform::TClock {
  platform::TClock& real;
  explicit TFixedClock(platform::TClock& r) : real(r) {}
  uint64_t MonotonicMs() override { return real.MonotonicMs(); }
  uint64_t MonotonicUs() override { return real.MonotonicUs(); }
  void SleepMs(uint32_t ms) override { real.SleepMs(ms); }
  void SleepUs(uint32_t us) override { real.SleepUs(us); }
  platform::TLocalTime Now() override {
    platform::TLocalTime t;
    t.year = 2024, t.month = 3, t.day = 31, t.dayOfWeek = 0, t.hour = 12;
    return t;
  }
};

// The files opened for reading while `on`, by their absolute paths.
class TReadLog : public platform::TFileSystem {
 public:
  bool on = false;
  std::set<std::string> read;
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = platform::TFileSystem::Open(path, flags, mode);
    if (on && fd >= 0 && (flags & O_ACCMODE) != O_WRONLY)
      read.insert(std::filesystem::absolute(path).lexically_normal().string());
    return fd;
  }
};

constexpr uint16_t kKeyF2 = 0x3C00;

std::vector<uint16_t> ReportKeys(TReport report) {
  if (report == rpSaldo) return {platform::kKeyEnter, kKeyF2};
  return {kKeyF2};
}

// The report's user: its keys at the first waits for a key (the menu, the
// condition dialog), Esc at every later one (the viewer, the closing
// message). The time and CPU time of the last key (F2) and of the next wait
// are kept, with the screens.
class TReportUser : public platform::TConsoleBackend {
 public:
  TReadLog* log = nullptr;
  std::vector<uint16_t> keys = {kKeyF2};
  int waits = 0;
  Clock::time_point given, reached;
  double givenCpu = 0, reachedCpu = 0, givenUser = 0, reachedUser = 0;
  std::vector<std::string> screens;
  void Present(const platform::TScreenBuffer&, int, int, platform::TCursorShape) override {}
  bool Poll(platform::TConsoleEvent& ev, int waitMs) override {
    if (waitMs == 0) return false;
    if (++waits > 20) Fail("the report does not end on Esc: " + Screens());
    const int timed = int(keys.size());
    std::string screen = "wait " + std::to_string(waitMs) + "\n";
    for (int row = 1; row <= 25; ++row) screen += platform::ReadScreenText(1, row, 80) + "\n";
    screens.push_back(screen);
    if (waits == timed + 1) {
      reached = Clock::now();
      reachedCpu = CpuSeconds(RUSAGE_SELF);
      reachedUser = UserSeconds(RUSAGE_SELF);
      log->on = false;
    }
    ev = platform::TConsoleEvent{};
    ev.kind = platform::TConsoleEvent::kKey;
    ev.key = waits <= timed ? keys[size_t(waits - 1)] : platform::kKeyEsc;
    if (waits == timed) {
      givenCpu = CpuSeconds(RUSAGE_SELF);
      givenUser = UserSeconds(RUSAGE_SELF);
      given = Clock::now();
    }
    return true;
  }
  std::string Screens() const {
    std::string all;
    for (const std::string& s : screens) all += KamenickyToUtf8(s) + "----\n";
    return all;
  }
};

struct TReportRun {
  double wall = 0, cpu = 0, user = 0;
  uintmax_t size = 0;
  long peakKiB = 0;
};

// The report in the processed month of the folder; the files it read are
// listed in reads-<report>.txt there, and its file, copied to
// report-<report>-<name>, is named in file-<report>.txt.
TReportRun RunReport(const std::string& dir, TReport report) {
  TReportUser user;
  TReadLog log;
  user.log = &log;
  user.keys = ReportKeys(report);
  StartScreens(dir, user);
  SetStockItemNumbers();
  RegisterReportModules();
  QuestionHook.Set([](std::string_view) { return true; });
  // The unit's list folder, where the reports go, as a unit in use has it.
  std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
  TFixedClock fixed(platform::Clock());
  const platform::TClockScope clock(fixed);
  // The working date the user starts the program with: the month's end.
  common::SetWorkingDate(common::DMYToDate(31, 3, 2024));
  {
    const platform::TFileSystemScope logged(log);
    // From the command's start: a route opens its files before the dialog.
    log.on = true;
    ORB_BENCH_PROFILE_ON();
    RunReportCommand(report);
    // A report without a viewer (the VAT return whose check found nothing
    // to say: its closing message is the program's report line here) ends
    // with its command.
    if (user.waits == int(user.keys.size())) {
      user.reached = Clock::now();
      user.reachedCpu = CpuSeconds(RUSAGE_SELF);
      user.reachedUser = UserSeconds(RUSAGE_SELF);
      ++user.waits;
    }
    ORB_BENCH_PROFILE_OFF();
  }
  const std::string file = ReportFilePath(report);
  if (user.waits < int(user.keys.size()) + 1 || !std::filesystem::is_regular_file(file))
    Fail(std::string("the ") + kReportNames[report] + " left no report file " + file + ":\n" + user.Screens());
  TReportRun r;
  r.wall = Seconds(user.given, user.reached);
  r.cpu = user.reachedCpu - user.givenCpu;
  r.user = user.reachedUser - user.givenUser;
  r.size = std::filesystem::file_size(file);
  std::ofstream reads(dir + "/reads-" + std::to_string(int(report)) + ".txt");
  for (const std::string& name : log.read)
    if (name != file) reads << name << '\n';
  // The trial balance and the general ledger write the same file: each
  // report's file is kept under a name of its own.
  const std::string kept =
      dir + "/report-" + std::to_string(int(report)) + "-" + std::filesystem::path(file).filename().string();
  std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir + "/file-" + std::to_string(int(report)) + ".txt") << kept << '\n';
  r.peakKiB = StopProgram();
  return r;
}

struct TFloorRun {
  double wall = 0, cpu = 0;
};

// The report's floor: the files it read, read whole, and a file of its
// report's size written, in `out`.
TFloorRun RunReportFloor(const std::string& dir, TReport report, uintmax_t size, const std::string& out) {
  std::vector<std::string> names;
  std::ifstream reads(dir + "/reads-" + std::to_string(int(report)) + ".txt");
  for (std::string name; std::getline(reads, name);)
    if (std::filesystem::is_regular_file(name)) names.push_back(name);
  std::vector<char> buffer(size_t(1) << 20, 'x');
  const double c0 = CpuSeconds(RUSAGE_SELF);
  const auto t0 = Clock::now();
  for (const std::string& name : names) ReadWhole(name, buffer);
  WriteSized(out, size, buffer);
  return {Seconds(t0, Clock::now()), CpuSeconds(RUSAGE_SELF) - c0};
}

std::string ReportFile(const std::string& dir, TReport report) {
  std::ifstream in(dir + "/file-" + std::to_string(int(report)) + ".txt");
  std::string name;
  std::getline(in, name);
  return name;
}

// An amount of the printed picture ("1.234,56", blanks around, "-" before):
// hundredths.
bool ParseAmount(std::string text, int64_t& cents) {
  std::string digits;
  bool negative = false;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
    else if (c == '-') negative = true;
    else if (c != '.' && c != ',' && c != ' ') return false;
  if (digits.empty()) return false;
  cents = std::stoll(digits) * (negative ? -1 : 1);
  return text.find(',') != std::string::npos;
}

// The month's debits and credits by account, in hundredths.
using TTurnovers = std::map<std::string, std::pair<int64_t, int64_t>>;

TTurnovers PostedTurnovers(const std::string& file) {
  TTurnovers posted;
  std::ifstream in(file);
  std::string account;
  int64_t md = 0, dal = 0;
  while (in >> account >> md >> dal) posted[account] = {md, dal};
  return posted;
}

bool IsAccount(const std::string& text) {
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The blank-separated words of a line, the rules of dashes aside and the
// printer's marks ("^28" emphasis, "^15^14" a new page) cut off the words'
// fronts.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    while (w.size() >= 3 && w[0] == '^' && std::isdigit((unsigned char)w[1]) && std::isdigit((unsigned char)w[2]))
      w.erase(0, 3);
    if (w.find_first_not_of('-') != std::string::npos) words.push_back(w);
  }
  return words;
}

// What a report says of each account, read from its file: the debits and
// credits of its lines (journal), of its sum lines (cards), of its month
// line ("Měsíční obraty", general ledger) or of its account line (trial
// balance: " 123456 " and eight amounts of 15, opening, month, opening +
// month and balance, a blank between the pairs).
TTurnovers ReportTurnovers(TReport report, const std::string& file) {
  TTurnovers found;
  std::ifstream in(file, std::ios::binary);
  std::string current;  // the general ledger's account of the lines
  const std::string monthLine(std::string_view("Měsíční"_kam));
  const auto take = [&](const std::string& account, const std::string& md, const std::string& dal,
                        const std::string& line) {
    int64_t a = 0, b = 0;
    if (!ParseAmount(md, a) || !ParseAmount(dal, b))
      Fail(std::string("the ") + kReportNames[report] + "'s line cannot be read: " + KamenickyToUtf8(line));
    found[account].first += a;
    found[account].second += b;
  };
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = Words(line);
    switch (report) {
      case rpJournal:  // date, document, type, invoice, account, MD, DAL, counter-account
        if (w.size() == 8 && w[0].size() == 8 && w[0][2] == '.' && IsAccount(w[4]) && IsAccount(w[7]))
          take(w[4], w[5], w[6], line);
        break;
      case rpCards:  // "[123456]", MD, DAL between the rules
        if (w.size() >= 3 && w[0].size() == 8 && w[0][0] == '[' && w[0][7] == ']' && IsAccount(w[0].substr(1, 6)))
          take(w[0].substr(1, 6), w[1], w[2], line);
        break;
      case rpLedger:  // "123456 - name", then its month line
        if (w.size() >= 2 && IsAccount(w[0]) && line.find(w[0] + " - ") != std::string::npos) current = w[0];
        else if (w.size() == 4 && w[0] == monthLine && !current.empty()) take(current, w[2], w[3], line);
        break;
      case rpTrialBalance:
        if (line.size() >= 132 && line[0] == ' ' && line[7] == ' ' && IsAccount(line.substr(1, 6))) {
          int64_t a[8];
          const size_t at[8] = {9, 24, 40, 55, 71, 86, 102, 117};
          for (int i = 0; i < 8; ++i)
            if (!ParseAmount(line.substr(at[i], 15), a[i]))
              Fail("the trial balance's line cannot be read: " + KamenickyToUtf8(line));
          if (a[6] - a[7] != a[2] - a[3] + a[0] - a[1])
            Fail("the trial balance's balance of " + line.substr(1, 6) + " is not its turnover");
          found[line.substr(1, 6)] = {a[2], a[3]};
        }
        break;
      default: break;
    }
  }
  return found;
}

// A report's turnovers against the generated postings' debits and credits
// and its balances against hledger's, every account to the cent; the
// number of accounts checked.
size_t CheckReport(TReport report, const std::string& file, const TTurnovers& posted,
                   const std::map<std::string, double>& balances) {
  const TTurnovers found = ReportTurnovers(report, file);
  const std::string name = std::string("the ") + kReportNames[report];
  for (const auto& [account, sides] : found)
    if (!posted.count(account)) Fail(name + " has account " + account + ", which no posting has");
  for (const auto& [account, sides] : posted) {
    const auto it = found.find(account);
    if (it == found.end()) Fail(name + " lacks account " + account);
    if (it->second != sides)
      Fail(name + "'s turnover of " + account + " is " + Cents(it->second.first) + " / " + Cents(it->second.second) +
           ", the postings' " + Cents(sides.first) + " / " + Cents(sides.second));
    const auto b = balances.find(account);
    const int64_t oracle = b == balances.end() ? 0 : std::llround(b->second * 100);
    if (sides.first - sides.second != oracle)
      Fail(name + "'s balance of " + account + " is " + Cents(sides.first - sides.second) + ", hledger's " +
           Cents(oracle));
  }
  return found.size();
}

// The amounts after the caption of a total line ("^28 Za výpis celkem :
// 1234.56 ..."), in hundredths or thousandths by their decimals, kTooWide
// for one too wide for its picture (printed as stars); empty where the
// file has no such line.
constexpr int64_t kTooWide = std::numeric_limits<int64_t>::min();

std::vector<int64_t> TotalLine(const std::string& file, std::string_view caption) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int64_t> amounts;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(caption);
    if (at == std::string::npos) continue;
    std::istringstream words(line.substr(at + caption.size()));
    for (std::string w; words >> w;) {
      std::string digits;
      w = w.substr(0, w.find('^'));
      for (char c : w)
        if (std::isdigit((unsigned char)c) || c == '-') digits += c;
      if (w.find('*') != std::string::npos) amounts.push_back(kTooWide);
      else if (!digits.empty()) amounts.push_back(std::stoll(digits));
    }
  }
  return amounts;
}

// The saldokonto statement's total in all and the stock turnover list's
// total for the whole list against the sums the books were written with:
// empty where they agree, else what differs. A report without its total
// line fails the bench.
std::string CheckBookTotals(const std::string& saldoFile, const std::string& stockFile, const TBookSums& saldo,
                            const TBookSums& stock) {
  const auto agree = [](const std::vector<int64_t>& found, const std::vector<int64_t>& want, const char* what) {
    if (found.size() != want.size()) Fail(std::string("the ") + what + " has no total line of its own");
    for (size_t i = 0; i < want.size(); ++i)
      if (found[i] != kTooWide && found[i] != want[i]) return false;
    return true;
  };
  std::string differs;
  const std::vector<int64_t> s = TotalLine(saldoFile, std::string_view("Za výpis celkem :"_kam));
  if (!agree(s, {saldo.md, saldo.dal, saldo.md - saldo.dal}, "saldokonto statement"))
    differs = "the saldokonto statement's total in all is MD " + Cents(s[0]) + ", DAL " + Cents(s[1]) +
              "; the entries' MD " + Cents(saldo.md) + ", DAL " + Cents(saldo.dal);
  const std::vector<int64_t> t = TotalLine(stockFile, " Celkem za sestavu : ");
  const std::vector<int64_t> want = {stock.openQty,
                                     stock.openValue,
                                     stock.receiptQty,
                                     stock.receiptValue,
                                     stock.issueQty,
                                     stock.issueValue,
                                     stock.openQty + stock.receiptQty - stock.issueQty,
                                     stock.openValue + stock.receiptValue - stock.issueValue};
  if (!agree(t, want, "stock turnover list"))
    differs += std::string(differs.empty() ? "" : "; ") +
               "the stock turnover list's total is not the items' opening state, receipts and issues";
  return differs;
}

// The report files of a repetition, copied into `to` by their names.
void CopyReports(const std::string& dir, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(to);
  for (int k = 0; k < rpCount; ++k) {
    const std::filesystem::path file = ReportFile(dir, TReport(k));
    std::filesystem::copy_file(file, to + "/" + file.filename().string());
  }
}

// What a size gives the growth rows after the last size.
struct TSizeFigures {
  int documents = 0;
  int64_t lines = 0;
  double wall[rpCount] = {}, cpu[rpCount] = {}, user[rpCount] = {};
  long peakKiB[rpCount] = {};
  long hledgerPeakKiB = 0;  // 0 where hledger was not run
};

TSizeFigures RunSize(const std::string& base, int documents, int repeat, const TSizeFigures* before) {
  const std::string inputs = base + "/inputs", month = base + "/month";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(inputs);
  std::filesystem::create_directories(month);
  const int64_t lines = InChild<int64_t>([&] { return WriteInputs(inputs, documents); });
  if (InChild<int32_t>([&] { return ImportAndProcess(inputs, month); }) != documents)
    Fail("the import did not take every document");
  const TBookSums saldo = InChild<TBookSums>([&] { return WritePartnerItems(month, documents); });
  const TBookSums stock = InChild<TBookSums>([&] { return WriteStockMonth(month, documents); });
  const std::string journal = inputs + "/month.journal";
  const TTurnovers posted = PostedTurnovers(inputs + "/turnovers.txt");
  std::printf(
      "documents %d, lines %lld, accounts %d; saldokonto entries %d, stock movement lines %lld (medians of %d runs)\n",
      documents, (long long)lines, kAccounts, saldo.entries, (long long)stock.lines, repeat);
  std::string whyNot;
  const bool hledger = HledgerFits(lines, before ? before->lines : 0, before ? before->hledgerPeakKiB : 0, whyNot);
  if (!hledger) std::printf("  hledger: not run at this size (%s)\n", whyNot.c_str());
  std::vector<double> wall[rpCount], cpu[rpCount], user[rpCount], floorWall[rpCount], floorCpu[rpCount];
  std::vector<double> registerWall, registerCpu, balanceWall, balanceCpu;
  uintmax_t size[rpCount] = {};
  long peak[rpCount] = {}, hledgerPeak = 0;
  size_t checked = 0;
  std::string compared, bookTotals;
  for (int r = 0; r < repeat; ++r) {
    const std::string dir = base + "/run" + std::to_string(r);
    std::filesystem::remove_all(dir);
    std::filesystem::copy(month, dir, std::filesystem::copy_options::recursive);
    SettleWrites(base);
    for (int k = 0; k < rpCount; ++k) {
      const TReportRun run = InChild<TReportRun>([&] { return RunReport(dir, TReport(k)); });
      wall[k].push_back(run.wall);
      cpu[k].push_back(run.cpu);
      user[k].push_back(run.user);
      size[k] = run.size;
      peak[k] = std::max(peak[k], run.peakKiB);
    }
    std::map<std::string, double> balances = PostedSums(inputs + "/sums.txt");
    if (hledger) {
      const THledgerRun reg = RunHledger({"-f", journal, "register"}, dir + "/register.txt");
      const THledgerRun bal = RunHledger({"-f", journal, "bal", "--flat", "-O", "csv"}, dir + "/balances.csv");
      std::filesystem::remove(dir + "/register.txt");
      registerWall.push_back(reg.seconds);
      registerCpu.push_back(reg.cpu);
      balanceWall.push_back(bal.seconds);
      balanceCpu.push_back(bal.cpu);
      hledgerPeak = std::max({hledgerPeak, reg.peakKiB, bal.peakKiB});
      balances = HledgerBalances(dir + "/balances.csv");
    }
    for (int k = 0; k < kLedgerReports; ++k)
      checked = CheckReport(TReport(k), ReportFile(dir, TReport(k)), posted, balances);
    bookTotals = CheckBookTotals(ReportFile(dir, rpSaldo), ReportFile(dir, rpStock), saldo, stock);
    for (int k = 0; k < rpCount; ++k) {
      const std::string out = base + "/floor-report";
      const TFloorRun f = InChild<TFloorRun>([&] { return RunReportFloor(dir, TReport(k), size[k], out); });
      std::filesystem::remove(out);
      floorWall[k].push_back(f.wall);
      floorCpu[k].push_back(f.cpu);
    }
    if (r == 0) {
      if (const char* keep = std::getenv("ORB_BENCH_KEEP"); keep && *keep)
        CopyReports(dir, std::string(keep) + "/reports-" + std::to_string(documents));
      if (const char* other = std::getenv("ORB_BENCH_COMPARE"); other && *other) {
        const std::string kept = std::string(other) + "/reports-" + std::to_string(documents);
        if (!std::filesystem::is_directory(kept)) Fail("no report files kept in " + kept + " to compare with");
        const std::string mine = base + "/reports";
        CopyReports(dir, mine);
        const TComparison c = InChild<TComparison>([&] { return CompareFolders(mine, kept); });
        if (c.differs[0] != 0) Fail("the report files differ from those in " + kept + ": " + c.differs);
        compared = std::to_string(c.files) + " report files byte for byte as in " + kept;
      }
    }
    if (std::getenv("ORB_BENCH_READS"))
      for (int k = 0; k < rpCount; ++k) {
        std::ifstream in(dir + "/reads-" + std::to_string(k) + ".txt");
        for (std::string l; std::getline(in, l);) std::printf("  %s reads %s\n", kReportNames[k], l.c_str());
      }
    std::filesystem::remove_all(dir);
  }
  std::printf(
      "  the journal, the cards, the trial balance and the general ledger agree with the postings' debits and "
      "credits and with %s on all %zu accounts\n",
      hledger ? "hledger's balances" : "their balances", checked);
  // A total that differs is printed, not failed on: it is the report's own
  // finding (its sums' precision) and the rows are still measured.
  if (bookTotals.empty())
    std::printf("  the saldokonto's and the stock turnover's totals agree with the books written\n");
  else std::printf("  DIFFERS: %s\n", bookTotals.c_str());
  if (!compared.empty()) std::printf("  %s\n", compared.c_str());
  // The user-mode part of the CPU time is the program's own work: beside
  // the floor it shows what no saving in the kernel's work could better.
  std::printf(
      "  %s    wall s      cpu s     user s     floor wall  floor cpu   \u00f7floor wall  \u00f7floor cpu  user "
      "\u00f7floor cpu      size B   peak KiB\n",
      Padded("", 16).c_str());
  for (int k = 0; k < rpCount; ++k) {
    const double w = Median(wall[k]), c = Median(cpu[k]), u = Median(user[k]), fw = Median(floorWall[k]),
                 fc = Median(floorCpu[k]);
    std::printf("  %s %9.3f  %9.3f  %9.3f     %9.3f  %9.3f     %9.2f  %9.2f  %14.2f  %11ju  %9ld\n",
                Padded(kReportNames[k], 16).c_str(), w, c, u, fw, fc, w / fw, fc > 0 ? c / fc : 0.0,
                fc > 0 ? u / fc : 0.0, size[k], peak[k]);
  }
  if (hledger) {
    const double rw = Median(registerWall), rc = Median(registerCpu), bw = Median(balanceWall), bc = Median(balanceCpu);
    std::printf("  hledger register %9.3f  %9.3f; hledger balance %9.3f  %9.3f; hledger's peak %ld KiB\n", rw, rc, bw,
                bc, hledgerPeak);
    const auto ratio = [](const char* what, double w, double c) {
      std::printf("  %s %9.3f wall  %9.3f cpu\n", Padded(what, 36).c_str(), w, c);
    };
    ratio("journal \u00f7 hledger register", Median(wall[rpJournal]) / rw, Median(cpu[rpJournal]) / rc);
    ratio("account cards \u00f7 hledger register", Median(wall[rpCards]) / rw, Median(cpu[rpCards]) / rc);
    ratio("trial balance \u00f7 hledger balance", Median(wall[rpTrialBalance]) / bw, Median(cpu[rpTrialBalance]) / bc);
  }
  TSizeFigures figures;
  figures.documents = documents;
  figures.lines = lines;
  for (int k = 0; k < rpCount; ++k) {
    figures.wall[k] = Median(wall[k]);
    figures.cpu[k] = Median(cpu[k]);
    figures.user[k] = Median(user[k]);
    figures.peakKiB[k] = peak[k];
  }
  figures.hledgerPeakKiB = hledgerPeak;
  std::fflush(stdout);
  std::filesystem::remove_all(base);
  return figures;
}

// Each size beside the one before: how each report's time and peak memory
// grew against the work (the lines).
void PrintGrowth(const std::vector<TSizeFigures>& sizes) {
  for (size_t i = 1; i < sizes.size(); ++i) {
    const TSizeFigures &a = sizes[i - 1], &b = sizes[i];
    std::printf("%d documents beside %d: the lines %.2f\u00d7\n", b.documents, a.documents,
                double(b.lines) / double(a.lines));
    for (int k = 0; k < rpCount; ++k) {
      // A user-mode time below the clock's tick reads as none: no growth.
      char user[32] = "-";
      if (a.user[k] > 0) std::snprintf(user, sizeof user, "%.2f\u00d7", b.user[k] / a.user[k]);
      std::printf("  %s %.2f\u00d7 wall, %.2f\u00d7 cpu, %s user; peak memory %.2f\u00d7\n",
                  Padded(kReportNames[k], 16).c_str(), b.wall[k] / a.wall[k], b.cpu[k] / a.cpu[k], user,
                  double(b.peakKiB[k]) / double(a.peakKiB[k]));
    }
  }
}

}  // namespace

int main() {
  BenchName = "report bench";
  const std::string root = BenchRoot("orb_rb_");
  const int repetitions = BenchRepetitions();
  std::printf("the month's reports beside their floors and hledger, each from its menu command to its viewer\n");
  std::vector<TSizeFigures> figures;
  for (const int n : BenchSizes())
    figures.push_back(
        RunSize(root + "/" + std::to_string(n), n, repetitions, figures.empty() ? nullptr : &figures.back()));
  PrintGrowth(figures);
  std::error_code left;
  std::filesystem::remove(root, left);  // the root only, once each size's folder is gone
  return 0;
}
