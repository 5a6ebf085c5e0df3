// Two stations of one network unit move one stock card at the same moment:
// station /L1 saves an issued invoice (or a delivery note) whose goods line
// leaves the stock, while station /L2 writes another delivery note of the
// same item off the stock.
// Neither station may meet a question ("Opakovat akci?") or an error, and
// the card ends where its stored lines, applied one after another in update
// order, take it.
//
// The write-off is held inside its stock document (while it looks for a
// free document number) until the invoice's save has started, so that the
// save runs into the write-off's locks half-way.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/eventually.h"
#include "base/halt.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "platform/clock.h"
#include "recfile/marks.h"
#include "recfile/shared_access.h"
#include "records/shell/command_line.h"
#include "stock/core/movement_engine.h"
#include "stock_files_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "stock/core/stock_write_off.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// Exit codes of a station.
constexpr int kDone = 0;
constexpr int kAsked = 10;    // a question or a warning was shown
constexpr int kNotDone = 11;  // the save or the write-off did not happen
constexpr int kSetUp = 12;    // the station could not be started
constexpr int kHalted = 13;   // the program ended (a question answered no)

// The clock of a station whose wait for another station's lock the test
// awaits: the clock in use, telling `fd` at its first sleep (a lock refused
// and waited for; nothing else of the station sleeps).
class TTellingClock : public platform::TClock {
 public:
  TTellingClock(int fd) : fd_(fd), clock_(platform::Clock()) {}
  uint64_t MonotonicMs() override { return clock_.MonotonicMs(); }
  uint64_t MonotonicUs() override { return clock_.MonotonicUs(); }
  void SleepMs(uint32_t ms) override {
    Tell();
    clock_.SleepMs(ms);
  }
  void SleepUs(uint32_t us) override {
    Tell();
    clock_.SleepUs(us);
  }
  platform::TLocalTime Now() override { return clock_.Now(); }

 private:
  void Tell() {
    const char c = 1;
    if (fd_ >= 0 && write(fd_, &c, 1) == 1) fd_ = -1;
  }
  int fd_;
  platform::TClock& clock_;
};

class WriteOffStationsTest : public TStockFilesTest {
 protected:
  uint8_t NetworkKind() const override { return recfile::nkDosRegions; }

  // The unit's period and first stock document number.
  static void CommonSettings() {
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
    shell::InstallationRecord().StartDoklad = "41";
  }

  // A delivery note of item A1.
  static void AddNote(int number, double quantity) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.OBDOBI = "03-24";
    h.TEXTFAKT = "Dodavka";
    h.CISLODBE = "1";
    h.POCRADK = 1;
    trade::NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, trade::HeaderBytes(h)));
    TDocumentLine l{};
    l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), 1);
    l.SKLAD = "1";
    l.SKLPOLOZ = "A1";
    l.CISLOPOL = "0";
    l.TEXRADKU = "Radek";
    l.FAKTMNOZ = quantity;
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }

  // The station's own engine on the shared unit, as a program of its own
  // starts it; every question and warning is counted.
  static bool StartStation(int station, const std::string& unit, int& shown) {
    shell::SetProcessParameters({"orb_32", "/L" + std::to_string(station)});
    shell::ParseCommandLine();
    if (shell::StationNumber() != station) return false;
    shell::SetProgramDirectoryOverride(unit);
    recfile::ResetEngineState();
    if (recfile::EngineInit(recfile::nkDosRegions, 64) < 8) return false;
    recfile::ResetRecordLayer();
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    WarningHook.Set([&shown](std::string_view t) {
      ++shown;
      std::fprintf(stderr, "warning: %s\n", KamenickyToUtf8(PlainMessageText(t)).c_str());
    });
    auto question = [&shown](std::string_view t) {
      ++shown;
      std::fprintf(stderr, "question: %s\n", KamenickyToUtf8(PlainMessageText(t)).c_str());
      return false;
    };
    QuestionHook.Set(question);
    WarningQuestionHook.Set(question);
    StoreStockServices();
    CommonSettings();
    OpenFiles();
    return true;
  }

  static void Signal(int fd) {
    const char c = 1;
    if (write(fd, &c, 1) != 1) _exit(kSetUp);
  }
  // Waits for a byte; false after the timeout. The station gives back what
  // it keeps locked between its read sections first, as the program does
  // before it waits for a key.
  static bool Await(int fd, int ms = int(std::chrono::milliseconds(orb::test_waits::kGenerousWait).count())) {
    platform::BeforeBlocking();
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, ms) == 1 && read(fd, &c, 1) == 1;
  }

  // Station /L2: writes note 1 off the stock; its first look for a free
  // stock document number tells `held` and waits for `go`.
  static int WriteOffStation(const std::string& unit, int held, int go) {
    int shown = 0;
    try {
      if (!StartStation(2, unit, shown)) return kSetUp;
      trade::CurrentTradeModuleCode() = 11;
      trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileDodlistH), shell::GetFileName(trade::kFileDodlistR));
      recfile::OpenSelectionFile();
      recfile::TRecordFile* notes = trade::CurrentTradeFiles().Header;
      int32_t record = 0;
      if (!recfile::FindKeyExact(notes, common::RightAlignNumber("1", 10), record, 1)) return kSetUp;
      recfile::ToggleRecordMark(notes, record, recfile::SelectionState.Selection);
      // The first time the write-off holds the note file and the three
      // stock files together (the last of them just taken) it waits.
      recfile::TRecordFile* const stock[] = {Items(), MovementHeaders().File, Lines()};
      auto lock = recfile::LockTableWriteHook.Get();
      bool first = true;
      recfile::LockTableWriteHook.Set([&](recfile::TRecordFile* t) {
        const bool locked = lock(t);
        const auto heldBefore = [t](recfile::TRecordFile* f) { return f == t || f->WriteNesting > 0; };
        if (locked && first && notes->WriteNesting > 0 &&
            std::find(std::begin(stock), std::end(stock), t) != std::end(stock) &&
            std::all_of(std::begin(stock), std::end(stock), heldBefore)) {
          first = false;
          Signal(held);
          if (!Await(go)) _exit(kSetUp);
        }
        return locked;
      });
      if (!trade::WriteOffSelectedDocuments(notes, false)) return kNotDone;
      TTradeDocumentHeader h{};
      h.CISLOFA = common::RightAlignNumber("1", 10);
      if (!recfile::ReadRecordByMainKey(notes, trade::HeaderBytes(h)) || h.SKLADOVAFA != 1) return kNotDone;
      recfile::CloseSelectionFile();
      recfile::ResetSelectionState();  // the station's work folder goes: its exit runs no exit procedures
      trade::CloseIssuedInvoiceFiles();
      CloseFiles();
    } catch (const ProgramHalt&) {
      return kHalted;
    }
    return shown == 0 ? kDone : kAsked;
  }

  // Station /L1: opens its files and tells `ready`, waits for `save`, then
  // saves document 2040 with A1 × 4 (an invoice, module 0, or a delivery
  // note, module 11, beside the one written off), telling `started` first
  // and `waiting` once the save waits for a lock.
  static int InvoiceStation(const std::string& unit, uint8_t module, int ready, int save, int started, int waiting) {
    int shown = 0;
    try {
      if (!StartStation(1, unit, shown)) return kSetUp;
      trade::CurrentTradeModuleCode() = module;
      shell::InstallationRecord().VystavenouFakturou = 1;
      shell::InstallationRecord().DodacimListem = 1;
      trade::StockItemNumberSettings().StockKept = true;
      // The register's series gives the stock document number 90.
      TStockSeriesScope series("89");
      const bool note = module == 11;
      trade::OpenIssuedInvoiceFiles(shell::GetFileName(note ? trade::kFileDodlistH : trade::kFileFakturyH),
                                    shell::GetFileName(note ? trade::kFileDodlistR : trade::kFileFakturyR));
      trade::TradeDocumentStoreInit();
      trade::AllocateTradeDocumentLines();
      trade::ClearTradeDocumentLines();
      TDocumentLine& l = trade::TradeDocumentLineBuffer().Lines[0];
      l.TEXRADKU = "hrebiky";
      l.SKLAD = "1";
      l.SKLPOLOZ = "A1";
      l.MATERIAL = 1;
      l.FAKTMNOZ = 4;
      l.UPRJCENA = 50;
      l.KCS = 200;
      TTradeDocumentHeader h{};
      h.CISLOFA = "2040";
      h.VARSYMB = "2040";
      h.OBDOBI = "03-24";
      h.DENODESL = common::DMYToDate(1, 3, 2024);
      h.DENPOVIN = common::DMYToDate(1, 3, 2024);
      h.DENSPLAT = common::DMYToDate(15, 3, 2024);
      h.FAKTUKCS = 200;
      h.CISLODBE = "7";
      trade::TradeStoreImages().Current = h;
      Signal(ready);
      if (!Await(save)) return kSetUp;
      Signal(started);
      TTellingClock telling(waiting);
      platform::TClockScope clock(telling);
      if (!trade::SaveTradeDocument(1, false)) return kNotDone;
      TTradeDocumentHeader stored{};
      stored.CISLOFA = common::RightAlignNumber("2040", 10);
      if (!recfile::ReadRecordByMainKey(trade::CurrentTradeFiles().Header, trade::HeaderBytes(stored)) ||
          stored.SKLADOVAFA != 1)
        return kNotDone;
      trade::FreeTradeDocumentLines();
      trade::CloseIssuedInvoiceFiles();
      CloseFiles();
    } catch (const ProgramHalt&) {
      return kHalted;
    }
    return shown == 0 ? kDone : kAsked;
  }

  // Station /L2: holds the stock item file's write section, tells `held`,
  // waits for `probe`, then tries the movement header file's write lock
  // for a moment (done when it gets it), and gives both back.
  static int ItemHolderStation(const std::string& unit, int held, int probe) {
    int shown = 0;
    try {
      if (!StartStation(2, unit, shown)) return kSetUp;
      recfile::BeginRecordFileWrite(Items());
      if (!recfile::EngineStatus().ok) return kSetUp;
      Signal(held);
      if (!Await(probe)) return kSetUp;
      recfile::Engine.LockAttempts = 1;
      recfile::Engine.LockWaitTime = 50;
      const bool free = recfile::EngineLockFileWrite(MovementHeaders().File->Block);
      if (free) recfile::EngineUnlockFile(MovementHeaders().File->Block);
      recfile::ResetEngineStatus();
      recfile::EndRecordFileWrite(Items());
      CloseFiles();
      if (!free) return kNotDone;
    } catch (const ProgramHalt&) {
      return kHalted;
    }
    return shown == 0 ? kDone : kAsked;
  }

  // Station /L1: opens its files and tells `ready`, waits for `go`, then
  // locks the three stock files, named in another order than that of their
  // names (telling `waiting` once it waits for one), and gives them back.
  static int StockLockerStation(const std::string& unit, int ready, int go, int waiting) {
    int shown = 0;
    try {
      if (!StartStation(1, unit, shown)) return kSetUp;
      shell::GlobalSettings().Values["SitoveProstredi/Net_ZamykatSouboryZasob"] = "1";
      Signal(ready);
      if (!Await(go)) return kSetUp;
      TTellingClock telling(waiting);
      platform::TClockScope clock(telling);
      if (!LockStockFiles(MovementHeaders().File, Lines(), Items())) return kNotDone;
      UnlockStockFiles(MovementHeaders().File, Lines(), Items());
      CloseFiles();
    } catch (const ProgramHalt&) {
      return kHalted;
    }
    return shown == 0 ? kDone : kAsked;
  }

  void SaveWhileWritingOff(uint8_t module);
};

TEST_F(WriteOffStationsTest, ADocumentSavedWhileAnotherStationWritesOffMeetsNoQuestionAndLosesNoMovement) {
  // The saved document in another file than the written-off note, and in
  // the same file.
  const struct {
    const char* what;
    uint8_t module;
  } cases[] = {{"an invoice", 0}, {"a delivery note", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseFiles();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    OpenFiles();
    SaveWhileWritingOff(c.module);
    if (HasFatalFailure()) return;
  }
}

// A station locking the stock files waits for a file another station holds
// without holding any file that sorts after it meanwhile: it takes them in
// the order of their names (SK_MAT, SK_POH, SK_POR), as a write-off does.
TEST_F(WriteOffStationsTest, LockingTheStockFilesTakesThemInTheOrderOfTheirNames) {
  CloseFiles();
  int ready[2], go[2], held[2], probe[2], waiting[2];
  for (int* p : {ready, go, held, probe, waiting}) ASSERT_EQ(pipe(p), 0);
  // The locking station opens its files while no other station holds one.
  const pid_t locker = fork();
  ASSERT_GE(locker, 0);
  if (locker == 0) _exit(StockLockerStation(dir, ready[1], go[0], waiting[1]));
  ASSERT_TRUE(Await(ready[0])) << "the locking station did not start";
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) _exit(ItemHolderStation(dir, held[1], probe[0]));
  ASSERT_TRUE(Await(held[0])) << "the holding station did not start";
  Signal(go[1]);
  ASSERT_TRUE(Await(waiting[0])) << "the locking station did not wait for the item file";
  Signal(probe[1]);
  for (pid_t pid : {holder, locker}) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kDone) << (pid == holder ? "holding" : "locking") << " station";
  }
  for (int* p : {ready, go, held, probe, waiting}) {
    close(p[0]);
    close(p[1]);
  }
  OpenFiles();
}

void WriteOffStationsTest::SaveWhileWritingOff(uint8_t module) {
  CommonSettings();
  StoreStockServices();
  AddCard();
  StoreOneLineDocument(1, "10", 1, 100, 1000.00);
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileDodlistH), shell::GetFileName(trade::kFileDodlistR));
  AddNote(1, 3);
  trade::CloseIssuedInvoiceFiles();
  // Every movement of the issue kind finds its posting rule.
  AddPostingRules({shell::InstallationRecord().PohybVydej.view()});
  CloseStockPostingRules();
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileFakturyH), shell::GetFileName(trade::kFileFakturyR));
  trade::CloseIssuedInvoiceFiles();
  CloseFiles();

  int ready[2], save[2], started[2], held[2], go[2], waiting[2];
  for (int* p : {ready, save, started, held, go, waiting}) ASSERT_EQ(pipe(p), 0);
  // The invoice station opens its files while no other station writes.
  const pid_t invoice = fork();
  ASSERT_GE(invoice, 0);
  if (invoice == 0) _exit(InvoiceStation(dir, module, ready[1], save[0], started[1], waiting[1]));
  ASSERT_TRUE(Await(ready[0])) << "the invoice station did not start";
  const pid_t writeOff = fork();
  ASSERT_GE(writeOff, 0);
  if (writeOff == 0) _exit(WriteOffStation(dir, held[1], go[0]));
  ASSERT_TRUE(Await(held[0])) << "the write-off did not reach its stock document";
  Signal(save[1]);
  ASSERT_TRUE(Await(started[0])) << "the invoice station did not start its save";
  ASSERT_TRUE(Await(waiting[0])) << "the save did not wait for what the write-off holds";
  Signal(go[1]);

  for (pid_t pid : {writeOff, invoice}) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kDone) << (pid == writeOff ? "write-off" : "saving") << " station";
  }
  for (int* p : {ready, save, started, held, go, waiting}) {
    close(p[0]);
    close(p[1]);
  }

  OpenFiles();
  // The receipt and both issues, in update order 1..3, each valued at the
  // card's average price 10.00.
  const auto history = History();
  ASSERT_EQ(history.size(), 3u);
  double quantity = 0, value = 0;
  std::vector<double> issued;
  for (size_t i = 0; i < history.size(); ++i) {
    const TStockMovementLine& l = history[i].second;
    EXPECT_EQ(int32_t{l.PORADIAKT}, int32_t(i + 1)) << i;
    EXPECT_NEAR(double(l.OLDMNOZS), quantity, 1e-9) << i;
    if (l.TYPPOHYBU == 1) {
      quantity += double(l.MNOZS);
      value += double(l.HODNOTA) + double(l.VEDLNAKL);
    } else {
      quantity -= double(l.MNOZS);
      value -= double(l.HODNOTA);
      issued.push_back(double(l.MNOZS));
      EXPECT_NEAR(double(l.HODNOTA), double(l.MNOZS) * 10.00, 1e-9) << i;
    }
  }
  std::sort(issued.begin(), issued.end());
  EXPECT_EQ(issued, (std::vector<double>{3, 4}));
  const TStockItem card = Card();
  EXPECT_EQ(int32_t{card.POCETDOKL}, 3);
  EXPECT_NEAR(double(card.AKTUMNOZS), quantity, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), value, 1e-6);
  EXPECT_NEAR(double(card.AKTUMNOZS), 93, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), 930.00, 1e-6);
}

}  // namespace
}  // namespace orb::stock::test
