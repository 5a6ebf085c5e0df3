// The list services of the trade documents (frame title, sort-order menu,
// period check), the take-over of older per-document text files, and the
// stored byte image of the header.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "trade/screens/document_list_screen.h"
#include "trade/core/stock_services.h"
#include "trade_fixture.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/periods.h"
#include "ui/kit/kit_menu.h"

namespace orb::trade::test {
namespace {

using namespace std::string_view_literals;

// Runs the list services on files opened by the fixture and reads the effects where they land: the
// file's current key, the period setting, the recorded questions, the log, the text lines and the
// removed files. Menu keys, log messages and header checks are caught by installing functions in
// place of the usual ones. The module code and the accounting period are shared by the whole
// process, so tests set them before relying on them. The last test needs no file and compares the
// memory of a filled header with a byte table. K merely copies, as _kam literals are converted
// already.
std::string K(std::string_view utf8Kam) { return std::string(utf8Kam); }

TEST_F(TTradeTest, FrameTitleShowsUnpaidListOrTheSelectionTotals) {
  TTradeSelectionTotals none{}, some{};
  some.Count = 2;
  some.Sum = 1234.5;
  // Gives 2858, the figure expected in the title; 1307 is also the full header length that the
  // layout table at the end of these tests adds up to.
  some.Bytes = 1307 + 517 * 3;
  struct TCase {
    const TTradeSelectionTotals* totals;
    int key;
    uint8_t module;
    std::string title;
  };
  // The unpaid title appears for keys 11 and 13 only while nothing is selected; a selection
  // replaces it. Module 0 shows count and sum, module 4 count and bytes. Both byte figures fill
  // the same nine places after the count, so 2858 has five blanks before it and 0 has eight.
  const TCase cases[] = {
      {&none, 11, 0, K("<<<  Výpis neuhrazených faktur  >>>"_kam)},
      {&none, 13, 4, K("<<<  Výpis neuhrazených faktur  >>>"_kam)},
      {&some, 11, 0, K(" Výběr :    2 / "_kam) + common::FormatAmountForPrint(1234.5) + K(" Kč "_kam)},
      {&some, 1, 4, K(" Výběr :    2     2858 Byte "_kam)},
      {&none, 1, 4, K(" Výběr :    0        0 Byte "_kam)},
  };
  for (const TCase& c : cases) {
    // Adds the key to a failure message, since the loop would otherwise not tell which case
    // failed.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(TradeDocumentFrameTitle(*c.totals, c.key, c.module), c.title);
  }
  // Values far wider than their places: the exact text is left open, but the title must stay
  // within 60 characters.
  TTradeSelectionTotals huge{};
  huge.Count = 123456;
  huge.Sum = 1e12;
  EXPECT_LE(TradeDocumentFrameTitle(huge, 1, 0).size(), 60u);
}

TEST_F(TTradeTest, SortItemsFollowTheDocumentKind) {
  // Collects the key numbers in menu order, so the comparisons below check the sequence as well as
  // the set.
  auto keys = [](TTradeDocumentKind kind) {
    std::vector<int> k;
    for (const TSortOrderItem& i : TradeDocumentSortItems(kind)) k.push_back(i.Key);
    return k;
  };
  EXPECT_EQ(keys(dkNabidka), (std::vector<int>{1, 3}));
  EXPECT_EQ(keys(dkKalkulace), (std::vector<int>{1, 3, 5}));
  // The menu order is not the numeric order, and a position in this list is the index used for the
  // texts below: index 2 is key 18, index 10 is key 19 and index 20 is key 22. Key 17 is not
  // offered.
  const std::vector<int> others{1, 11, 18, 21, 2, 3, 4, 10, 13, 5, 19, 20, 6, 7, 8, 9, 12, 14, 15, 16, 22};
  EXPECT_EQ(keys(dkFaktura), others);
  EXPECT_EQ(keys(dkProdejka), others);
  CurrentTradeModuleCode() = 0;
  const auto invoice = TradeDocumentSortItems(dkFaktura);
  EXPECT_EQ(invoice[0].Text, K("1. Číslo faktury (všechny)"_kam));
  EXPECT_EQ(invoice[2].Text, K("3. Číslo faktury (datum exportu = 0)"_kam));
  // Items are labelled 1 to 9 and then with letters, so index 9 is A, index 10 is B and index 20
  // is L.
  EXPECT_EQ(invoice[10].Text, K("B. Název odběratele (datum exportu = 0)"_kam));
  EXPECT_EQ(invoice[20].Text, K("L. Potomek (nenulový) + Číslo faktury"_kam));
  struct TOpen {
    TTradeDocumentKind kind;
    std::string itemB;
  };
  // The same position 10 in the other kinds: the key is the same, but each text names the
  // condition by which that kind counts as open.
  const TOpen open[] = {{dkDodaciList, K("B. Název odběratele (datum fakturace = 0)"_kam)},
                        {dkProdejka, K("B. Název odběratele (nerealizované)"_kam)},
                        {dkPrijataObjednavka, K("B. Název odběratele (datum realizace = 0)"_kam)},
                        {dkVystavenaObjednavka, K("B. Název odběratele (datum realizace = 0)"_kam)}};
  for (const TOpen& o : open) EXPECT_EQ(TradeDocumentSortItems(o.kind)[10].Text, o.itemB);
}

// Keys for the menu; it reads them one by one.
class TSortMenuTest : public TTradeTest {
 protected:
  void Run(std::deque<uint16_t> keys, recfile::TRecordFile* f, const TTradeDocumentHeader& h) {
    // The queue is copied into the reader, which is mutable because it removes a key at each call.
    ui::SetMenuKeyReader([keys]() mutable {
      // Esc once the queue is empty, so that the menu closes instead of asking for keys without
      // end.
      if (keys.empty()) return platform::kKeyEsc;
      const uint16_t k = keys.front();
      keys.pop_front();
      return k;
    });
    ChooseTradeDocumentSortOrder(f, h);
    // Takes the reader out again, so that its queue does not serve a later menu.
    ui::SetMenuKeyReader(nullptr);
  }
};

TEST_F(TSortMenuTest, EnterMakesTheChosenKeyCurrentAtTheSameDocumentAndEscKeepsAll) {
  CurrentTradeModuleCode() = 0;
  recfile::TRecordFile* f = OpenPair();
  const TTradeDocumentHeader h = Invoice("77", 1000, 0);
  f->CurrentKey = 1;
  // The current position is a key number together with its key text; the two have to match, so
  // both are set before the menu runs.
  f->CurrentKeyText = Key(h, 1);
  Run({platform::kKeyEsc}, f, h);
  // Esc must leave both the key number and the key text as they were.
  EXPECT_EQ(f->CurrentKey, 1);
  EXPECT_EQ(f->CurrentKeyText, Key(h, 1));
  // Two down from the preselected first item: item 3, key 18.
  Run({platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter}, f, h);
  EXPECT_EQ(f->CurrentKey, 18);
  // The header was not added to the file, so the new key text has to be built from the header
  // passed in.
  EXPECT_EQ(f->CurrentKeyText, Key(h, 18));
  // Preselected is now key 18: one down is item 4, key 21.
  Run({platform::kKeyDown, platform::kKeyEnter}, f, h);
  EXPECT_EQ(f->CurrentKey, 21);
}

// Gives the period check three stored invoices to search and keeps the process-wide accounting
// period from leaking into other tests.
class TSuspiciousPeriodTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // Taken before a test can change the setting; TearDown writes it back.
    saved = common::PeriodSettings.ucetniObdobi;
    recfile::TRecordFile* f = OpenPair();
    // The highest period belongs to the middle number, so taking the first or the last document
    // would give a wrong answer.
    for (auto [number, period] : {std::pair{"1", "03-24"}, std::pair{"2", "05-24"}, std::pair{"3", "04-24"}}) {
      TTradeDocumentHeader h = Invoice(number, 100, 0);
      h.OBDOBI = period;
      // Runs after the period is set and before the record is written, so the stored bytes and
      // their keys come from the normalized header.
      NormalizeTradeDocumentHeader(h);
      // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
      // partly filled file.
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(h)));
    }
  }
  // Runs after a failed test too, which is why the period is restored here and not at the end of
  // each test.
  void TearDown() override {
    common::PeriodSettings.ucetniObdobi = saved;
    TTradeTest::TearDown();
  }
  std::string saved;
};

TEST_F(TSuspiciousPeriodTest, OffersTheLatestDocumentPeriodAndMovesOnYes) {
  // The stock files of the year are open; following the period opens the
  // stock item file again.
  OpenStockFiles();
  // Kept as a copied string, so the comparison in the hook does not depend on the file object
  // while that file is closed and opened again.
  const std::string itemFile = stock::StockItems().File->Name;
  int reopened = 0;
  // The hook already installed is kept and called by the counting one, so each open still gets its
  // real check result.
  const auto check = recfile::HeaderCheckHook.Get();
  THookScope countOpens(recfile::HeaderCheckHook, [&](recfile::TRecordFile* table) {
    // Other tables pass through the same hook; only the stock item file is counted.
    if (table->Name == itemFile) ++reopened;
    return check(table);
  });
  // One month below the highest stored period, 05-24, which is what makes the check ask.
  common::PeriodSettings.ucetniObdobi = "04-24";
  answer = false;
  CheckSuspiciousPeriod();
  // Must stop the test on failure, because the next lines index questions[0].
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Podezřelé účetní období !"), std::string::npos);
  // The question writes the year in full: the setting 04-24 appears as 04-2024.
  EXPECT_NE(questions[0].find("Aktuální nastavené období : [04-2024]."), std::string::npos);
  EXPECT_NE(questions[0].find("Nejvyšší období z dokladů : [05-2024]."), std::string::npos);
  EXPECT_NE(questions[0].find("Nastavit období [05-2024] jako aktuální?"), std::string::npos);
  // The answer was no: the period stays, and no file may be opened again.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "04-24");
  EXPECT_EQ(reopened, 0);
  answer = true;
  CheckSuspiciousPeriod();
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "05-24");
  // Exactly one reopening, counted from the yes answer alone, since the count was still 0 after
  // the no.
  EXPECT_EQ(reopened, 1);
  // Now current: no further question, nor for a later current period.
  CheckSuspiciousPeriod();
  // Later than 05-24 although its month is smaller, so the check has to compare the year before
  // the month; a plain text comparison would ask again.
  common::PeriodSettings.ucetniObdobi = "01-25";
  CheckSuspiciousPeriod();
  // One question for the no and one for the yes; the two later calls added none.
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "01-25");
}

TEST_F(TTradeTest, AnEmptyHeaderFileAsksNothing) {
  OpenPair();
  const std::string saved = common::PeriodSettings.ucetniObdobi;
  // A period earlier than those used in the tests above, so the silence comes from there being no
  // documents.
  common::PeriodSettings.ucetniObdobi = "01-24";
  CheckSuspiciousPeriod();
  EXPECT_TRUE(questions.empty());
  // This test uses the plain fixture, so it restores the period itself.
  common::PeriodSettings.ucetniObdobi = saved;
}

// Leaves two stored invoices in closed files, so that a test can put old text files in place and
// then trigger the take-over by opening the pair again.
class TTextTakeOverTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // Each message is copied into a string, because a view need not stay valid after the call. The
    // function holds a pointer to this object, so TearDown must reset the hook before the object
    // goes.
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(std::string(t)); });
    // The same 0 that the tests pass to GetDocumentFileName, so the names they write are those of
    // this module.
    CurrentTradeModuleCode() = 0;
    recfile::TRecordFile* f = OpenPair();
    for (const char* n : {"1", "2"}) ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(Invoice(n, 10, 0))));
    // The take-over runs while the files are being opened, so they have to be closed before a test
    // sets the flag.
    CloseIssuedInvoiceFiles();
  }
  void TearDown() override {
    ProgramLogHook.Reset();
    TTradeTest::TearDown();
  }
  std::vector<std::string> log;
};

TEST_F(TTextTakeOverTest, OldTextFilesBecomeTextLinesOnceAndGoToTheRemovedFiles) {
  const std::string one = shell::GetDocumentFileName("1", 0);
  // One short line and one of 160 characters, longer than a stored text line can be.
  Write(one, "first line\r\n" + std::string(160, 'x') + "\r\n");
  // A request read at the next opening; OpenPair carries it out and clears it, so further openings
  // do not convert again.
  TextFilesToConvert() = true;
  recfile::TRecordFile* f = OpenPair();
  EXPECT_FALSE(TextFilesToConvert());
  recfile::TRecordFile* text = f->TextLines;
  EXPECT_EQ(codelists::GetTextLine(text, 1, "1", 1), "first line");
  // 160 characters are cut to 150. The remaining ten do not become a third line, as the count of 2
  // checked below shows.
  EXPECT_EQ(codelists::GetTextLine(text, 1, "1", 2), std::string(150, 'x'));
  EXPECT_EQ(codelists::GetTextLine(text, 1, "2", 1), "");
  // Reads the header back from the file, because the take-over changes the stored record and not
  // the headers built in this test.
  auto stored = [&](const char* number) {
    // First serves to build the key for the search and is then overwritten by the record that is
    // read.
    TTradeDocumentHeader h = Invoice(number, 10, 0);
    int32_t n = 0;
    // Finds the record number by exact key 1; the read below relies on n, so a failed search is
    // reported here first.
    EXPECT_TRUE(recfile::FindKeyExact(f, Key(h, 1), n, 1));
    EXPECT_TRUE(recfile::ReadRecordAt(f, HeaderBytes(h), n));
    return h;
  };
  // The line counter of the first text: two lines were taken over for document 1, and document 2,
  // which had no file, keeps 0.
  EXPECT_EQ(stored("1").POCRADTX[0], 2);
  EXPECT_EQ(stored("2").POCRADTX[0], 0);
  // The taken file went to the removed files; the others stay.
  EXPECT_FALSE(Has(one));
  platform::TDosError error = platform::deNone;
  std::string trash = shell::GetTrashFolder();
  // The folder name may come with or without its closing backslash, and the file name is appended
  // directly.
  if (trash.back() != '\\') trash += '\\';
  // The file keeps its own name in the removed files.
  EXPECT_TRUE(platform::FileExists(trash + one, error));
  // A document that has its text lines keeps them over a later old file.
  Write(one, "newer\r\n");
  // Called directly, since the flag was cleared and opening would not repeat the conversion.
  ConvertTradeDocumentTextFile(f);
  EXPECT_EQ(codelists::GetTextLine(text, 1, "1", 1), "first line");
  // A file that was not taken over must stay where it is, so no text is lost unread.
  EXPECT_TRUE(Has(one));
  // A document without an old file had no text: nothing is logged for it.
  for (const std::string& line : log) EXPECT_EQ(line.find(K("text dokladu ["_kam)), std::string::npos) << line;
}

// Another station holds the old file of document 2 open: its text cannot
// be taken over, and the log names the document.
TEST_F(TTextTakeOverTest, AFileThatCannotBeOpenedIsSkippedAndLogged) {
  // The name without the directory; the child adds the directory itself, and the log is expected
  // to show this short form.
  const std::string two = shell::GetDocumentFileName("2", 0);
  Write(two, "held\r\n");
  // Two one-way signals: the child reports on ready that it has the file, and the parent tells it
  // on done that it may let go.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // The file has to be held by another process, as it would be by another station; the child
  // inherits both pipes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::TFileHandle held = -1;
    // The result travels to the parent as one character, because a failed expectation in the child
    // would not reach the parent's test result.
    const bool ok = platform::OpenFile(dir.path() + "/" + two, false, false, held) == platform::deNone;
    char c = ok ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    // Ends the child at once, without running the exit handlers or the fixture's clean-up that
    // belong to the parent.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried to open the file. Without this wait the take-over could run
  // first and find the file free.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  TextFilesToConvert() = true;
  // The take-over meets the held file here; opening must still succeed, with that one document
  // skipped.
  recfile::TRecordFile* f = OpenPair();
  (void)!write(done[1], &c, 1);
  int status = 0;
  // Waits for the child after releasing it, so that no child process outlives the test and the
  // file is no longer held.
  waitpid(child, &status, 0);
  EXPECT_EQ(codelists::GetTextLine(f->TextLines, 1, "2", 1), "");
  // Since its text was not read, the old file must not be moved away.
  EXPECT_TRUE(Has(two));
  // Other messages may be logged during opening, so only those about document texts are collected.
  std::vector<std::string> named;
  for (const std::string& line : log)
    if (line.find(K("text dokladu ["_kam)) != std::string::npos) named.push_back(line);
  // One message only: document 1 has no old file and must not be named. It also guards the access
  // to named[0].
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NE(named[0].find(K("text dokladu [2] ze souboru "_kam) + two), std::string::npos);
}

// The stored image of a header with every field set, byte by byte in the
// order and at the offsets of the record layout. Amounts are 6-byte reals
// (exponent byte biased by 129, 39-bit mantissa, sign in the top bit).
TEST_F(TTradeTest, HeaderImageMatchesTheStoredLayoutFieldByField) {
  // One slot of the stored record. The offset is written out although it could be added up, so
  // that the table can be checked against itself below.
  struct TField {
    size_t offset;
    // A view with an explicit length, built from sv literals, because the bytes contain zeros that
    // would end a C string.
    std::string_view bytes;
  };
  // In record order without gaps, unused slots included. Entries marked "-" have no assignment
  // below and must stay zero.
  static const TField fields[] = {
      {0, "\x00\x00\x00\x00"sv},                                                                       // -
      {4, "\x0f"sv},                                                                                   // TYPFAKT
      {5, "\x06\x43\x49\x53\x4c\x4f\x46"sv},                                                           // CISLOFA6
      {12, "\x06\x56\x41\x52\x53\x59\x4d"sv},                                                          // VARSYMB6
      {19, "\x24"sv},                                                                                  // POCRADK
      {20, "\x83\x00\x00\x00\x00\x48"sv},                                                              // FAKTUKCS
      {26, "\x06\x44\x52\x55\x48\x44\x4f"sv},                                                          // DRUHDODA
      {33, "\x04\x4b\x4f\x4e\x53"sv},                                                                  // KONSTSYM
      {38, "\x06\x43\x49\x53\x4f\x42\x4a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},          // CISOBJ
      {57, "\x08\x54\x45\x58\x54\x46\x41\x4b\x54\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // TEXTFAKT
      {78, "\x08\x56\x59\x53\x54\x41\x56\x49\x4c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // VYSTAVIL
      {99, "\x0c\x01"sv},                                                                              // KODMISTA
      {101, "\x08\x44\x49\x43\x4f\x44\x42\x45\x52\x00\x00\x00\x00\x00\x00\x00\x00"sv},                 // DICODBER
      {118, "\x2a\x00\x02\x01"sv},                                                                     // DATLIKVID
      {122, "\x06\x53\x55\x41\x55\x4f\x44"sv},                                                         // SUAUODBE
      {129, "\x06\x43\x49\x53\x4c\x4f\x44"sv},                                                         // CISLODBE
      {136,
       "\x08\x4e\x41\x5a\x4f\x44\x42\x45\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // NAZODBE1
      {162,
       "\x08\x4e\x41\x5a\x4f\x44\x42\x45\x32\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // NAZODBE2
      {188,
       "\x07\x41\x44\x52\x45\x53\x41\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // ADRESA1
      {214,
       "\x07\x41\x44\x52\x45\x53\x41\x32\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // ADRESA2
      {240, "\x08\x49\x43\x4f\x4f\x44\x42\x45\x52"sv},                                                  // ICOODBER
      {249, "\x08\x4b\x4f\x4e\x50\x52\x49\x4a\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // KONPRIJ1
      {270, "\x08\x4b\x4f\x4e\x50\x52\x49\x4a\x32\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // KONPRIJ2
      {291, "\x08\x50\x52\x49\x4a\x45\x4d\x43\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // PRIJEMC1
      {312, "\x08\x50\x52\x49\x4a\x45\x4d\x43\x32\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // PRIJEMC2
      {333, "\x05\x50\x53\x43\x50\x52"sv},                                                              // PSCPRIJ
      {339,
       "\x08\x5a\x50\x55\x53\x44\x4f\x50\x52\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // ZPUSDOPR
      {365, "\x08\x44\x55\x56\x4f\x44\x5a\x4b\x52\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // DUVODZKR
      {383,
       "\x08\x4a\x45\x44\x56\x59\x53\x4b\x4c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // JEDVYSKL
      {409, "\x01"sv},                                                                  // PLATPODM
      {410, "\xda"sv},                                                                  // FORMAUHR
      {411, "\x60\x00\x02\x01"sv},                                                      // DENSPLAT
      {415, "\x63\x00\x02\x01"sv},                                                      // DENODESL
      {419, "\x66\x00\x02\x01"sv},                                                      // DENPOVIN
      {423, "\x69\x00\x02\x01"sv},                                                      // POZADAVEK
      {427, "\x24\x01"sv},                                                              // TRASA
      {429, "\x01"sv},                                                                  // LIKVI143
      {430, "\x72\x00\x02\x01"sv},                                                      // DATVY143
      {434, "\x75\x00\x02\x01"sv},                                                      // DATUZ143
      {438, "\x1f"sv},                                                                  // CISUZ143
      {439, "\x86\x00\x00\x00\x00\x25"sv},                                              // KURZ
      {445, "\x05\x4f\x42\x4c\x41\x53"sv},                                              // OBLAST
      {451, "\x86\x00\x00\x00\x00\x2d"sv},                                              // ZAKL05PR
      {457, "\x86\x00\x00\x00\x00\x31"sv},                                              // ZAKL23PR
      {463, "\x03\x4b\x4f\x44"sv},                                                      // KODMENY
      {467, "\x8a\x00\x02\x01"sv},                                                      // DATUZ147
      {471, "\x50"sv},                                                                  // CISUZ147
      {472, "\x04\x4b\x4f\x44\x42"sv},                                                  // KODBANKY
      {477, "\x08\x55\x43\x54\x42\x41\x4e\x4b\x59\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // UCTBANKY
      {494, "\x96\x00\x02\x01"sv},                                                      // DATUHRAD
      {498, "\x6c"sv},                                                                  // FORMULAR
      {499, "\x86\x00\x00\x00\x00\x51"sv},                                              // UHRADKCS
      {505, "\x06\x44\x4f\x4b\x4c\x41\x31"sv},                                          // DOKLA143
      {512, "\xa2\x00\x02\x01"sv},                                                      // DATUPOMI
      {516, "\x05\x4f\x42\x44\x4f\x42"sv},                                              // OBDOBI
      {522, "\x00"sv},                                                                  // -
      {523, "\x86\x00\x00\x00\x00\x65"sv},                                              // PRIRAZKA
      {529, "\x01"sv},                                                                  // UZAV_DPH
      {530, "\x86\x00\x00\x00\x00\x6d"sv},                                              // PENALEPR
      {536, "\xdb"sv},                                                                  // HALROZDIL
      {537, "\x86\x00\x00\x00\x00\x75"sv},                                              // SUMATRZEB
      {543, "\x86\x00\x00\x00\x00\x79"sv},                                              // ZAKL00PR
      {549, "\x86\x00\x00\x00\x00\x7d"sv},                                              // DPH_05PR
      {555, "\x87\x00\x00\x00\x80\x00"sv},                                              // DPH_23PR
      {561, "\x01"sv},                                                                  // ZAPOCET_OK
      {562, "\xd5"sv},                                                                  // TYP_DPH
      {563, "\x00"sv},                                                                  // -
      {564, "\x00"sv},                                                                  // -
      {565, "\xea"sv},                                                                  // TYPODBER
      {566, "\x05\x53\x54\x52\x45\x44"sv},                                              // STRED
      {572, "\x01"sv},                                                                  // SKLADOVAFA
      {573, "\x05"sv},                                                                  // TYPZAOKR
      {574, "\x0c"sv},                                                                  // CISLCENIKU
      {575, "\x13"sv},                                                                  // ZBYTEKRADO
      {576, "\xe1\x00\x02\x01"sv},                                                      // DENTISKU
      {580, "\x06\x50\x45\x4e\x46\x41\x43"sv},                                          // PENFACIS6
      {587, "\xe7\x00\x02\x01"sv},                                                      // DENPENAL
      {591, "\x06\x43\x49\x53\x50\x45\x4e"sv},                                          // CISPENFA6
      {598, "\xed\x00\x02\x01"sv},                                                      // DENXPORT
      {602, "\x08\x55\x43\x54\x42\x5f\x4f\x44\x42\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // UCTB_ODB
      {619, "\x04\x4b\x4f\x44\x42"sv},                                                  // KODB_ODB
      {624, "\x06\x4f\x44\x4b\x41\x5a\x46"sv},                                          // ODKAZFA6
      {631, "\x06\x53\x54\x4f\x52\x4e\x4f"sv},                                          // STORNOFA6
      {638, "\x06\x43\x49\x53\x44\x45\x41"sv},                                          // CISDEALER
      {645, "\x87\x00\x00\x00\x80\xaa"sv},                                              // SUMPREDPIS
      {651, "\x67"sv},                                                                  // PUVOD
      {652, "\x05\x01\x02\x01"sv},                                                      // OPERATOR
      {656,
       "\x08\x4e\x41\x5a\x4f\x44\x42\x45\x33\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // NAZODBE3
      {682,
       "\x05\x50\x4f\x4c\x45\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE1
      {708,
       "\x05\x50\x4f\x4c\x45\x32\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE2
      {734,
       "\x05\x50\x4f\x4c\x45\x33\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE3
      {760,
       "\x05\x50\x4f\x4c\x45\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE4
      {786,
       "\x05\x50\x4f\x4c\x45\x35\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE5
      {812,
       "\x05\x50\x4f\x4c\x45\x36\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // POLE6
      {838, "\x07\x43\x49\x53\x4c\x4f\x46\x41\x00\x00\x00"sv},  // CISLOFA
      {849, "\x07\x56\x41\x52\x53\x59\x4d\x42\x00\x00\x00"sv},  // VARSYMB
      {860, "\x87\x00\x00\x00\x80\x42"sv},                      // SUM_UHRADA
      {866, "\x02\x44\x52"sv},                                  // DRUHPOHYBU
      {869, "\x06\x43\x49\x53\x55\x43\x45"sv},                  // CISUCETY1
      {876, "\x06\x43\x49\x53\x55\x43\x45"sv},                  // CISUCETY2
      {883, "\x87\x00\x00\x00\x80\x4a"sv},                      // HODMENY
      {889, "\x87\x00\x00\x00\x80\x4c"sv},                      // KOEFEURO
      {895, "\x87\x00\x00\x00\x80\x4e"sv},                      // HODNEURO
      {901,
       "\x09\x4f\x42\x45\x43\x4b\x50\x52\x49\x4a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // OBECKPRIJ
      {927, "\x04\x50\x53\x43\x4b\x00"sv},                       // PSCK
      {933, "\xf3"sv},                                           // TYPDOKLDPH
      {934, "\x08\x50\x45\x4e\x46\x41\x43\x49\x53\x00\x00"sv},   // PENFACIS
      {945, "\x08\x43\x49\x53\x50\x45\x4e\x46\x41\x00\x00"sv},   // CISPENFA
      {956, "\x07\x4f\x44\x4b\x41\x5a\x46\x41\x00\x00\x00"sv},   // ODKAZFA
      {967, "\x08\x53\x54\x4f\x52\x4e\x4f\x46\x41\x00\x00"sv},   // STORNOFA
      {978, "\x87\x00\x00\x00\x80\x5e"sv},                       // PLACENO
      {984, "\x01"sv},                                           // VYVOZ
      {985, "\x87\x00\x00\x00\x80\x62"sv},                       // SPOTRDAN_H
      {991, "\x06\x44\x4f\x4b\x4c\x41\x44"sv},                   // DOKLAD_ZAS
      {998, "\x59\x01\x02\x01"sv},                               // SMLUVSPLAT
      {1002, "\x0a\x43\x49\x53\x4e\x41\x42\x49\x44\x4b\x59"sv},  // CISNABIDKY
      {1013, "\x0a\x43\x49\x53\x4f\x42\x4a\x45\x44\x4e\x41"sv},  // CISOBJEDNA
      {1024, "\x0a\x43\x49\x53\x44\x4f\x44\x4c\x49\x53\x54"sv},  // CISDODLIST
      {1035, "\x0a\x43\x49\x53\x50\x4f\x54\x4f\x4d\x4b\x41"sv},  // CISPOTOMKA
      {1046, "\x5b"sv},                                          // TYPPOTOMKA
      {1047, "\x6b\x01\x02\x01"sv},                              // DATVZNIKU
      {1051, "\x6e\x01\x02\x01"sv},                              // CASVZNIKU
      {1055, "\x71\x01\x02\x01"sv},                              // DATOPRAVY
      {1059, "\x74\x01\x02\x01"sv},                              // CASOPRAVY
      {1063,
       "\x07\x4b\x4f\x4e\x54\x41\x4b\x54\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // KONTAKT
      {1094,
       "\x0b\x00\x16\x00\x21\x00\x2c\x00\x37\x00\x42\x00\x4d\x00\x58\x00\x63\x00\x6e\x00\x79\x00\x84\x00\x8f\x00\x9a\x00\xa5\x00"sv},  // POCRADTX
      {1124, "\x05\x53\x4b\x4c\x41\x44"sv},                                          // SKLADPREVO
      {1130, "\x93"sv},                                                              // TYP_PREVOD
      {1131, "\x9a"sv},                                                              // CENSKUPODB
      {1132, "\x0a\x53\x4b\x4c\x50\x4f\x4c\x4b\x41\x4c\x4b\x00\x00\x00\x00\x00"sv},  // SKLPOLKALK
      {1148, "\x88\x00\x00\x00\x40\x03"sv},                                          // PEVNACENA
      {1154, "\x01"sv},                                                              // VYPOCET_CM
      {1155, "\x88\x00\x00\x00\x40\x05"sv},                                          // CM_ZADPH_N
      {1161, "\x88\x00\x00\x00\x40\x06"sv},                                          // CM_ZADPH_S
      {1167, "\x88\x00\x00\x00\x40\x87"sv},                                          // CM_ZADPH_Z
      {1173, "\x88\x00\x00\x00\x40\x08"sv},                                          // CM_DPH_SS
      {1179, "\x88\x00\x00\x00\x40\x09"sv},                                          // CM_DPH_ZS
      {1185, "\x88\x00\x00\x00\x40\x0a"sv},                                          // CMCELKCAST
      {1191, "\x88\x00\x00\x00\x40\x0b"sv},                                          // CMSUMASPDA
      {1197, "\x88\x00\x00\x00\x40\x8c"sv},                                          // CMROZDILFA
      {1203, "\x88\x00\x00\x00\x40\x0d"sv},                                          // ROZDILFAKT
      {1209, "\xf5"sv},                                                              // ID
      {1210, "\x01"sv},                                                              // EXPORT1
      {1211, "\x01"sv},                                                              // EXPORT2
      {1212, "\x10"sv},                                                              // KOD_PLNENI
      {1213, "\x92\x01"sv},                                                          // ROK
      {1215, "\x88\x00\x00\x00\x40\x13"sv},                                          // SUMKROZDIL
      {1221, "\xbc\x01\x02\x01"sv},                                                  // DENPRIKA
      {1225, "\x02\x5a\x45"sv},                                                      // ZEME_KOD
      {1228, "\x33"sv},                                                              // TYP_SUBJ
      {1229, "\xc5\x01\x02\x01"sv},                                                  // DATUSKUT2
      {1233, "\x01"sv},                                                              // AKTZALOHA
      {1234,
       "\x0a\x50\x52\x49\x50\x4f\x4d\x49\x4e\x4b\x41\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"sv},  // PRIPOMINKA
      {1285, "\xce\x01\x02\x01"sv},  // SPLNENO
      {1289, "\x02\x53\x54"sv},      // STAT_URCEN
      {1292, "\x02\x54\x52"sv},      // TRANSAKCE
      {1295, "\x03\x44\x4f\x44"sv},  // DODACIPODM
      {1299, "\x01\x44"sv},          // DRUHDOPRAV
      {1301, "\x02\x5a\x56"sv},      // ZVLAPOHYB
      {1304, "\x02\x4b\x52"sv},      // KRAJ_PUVOD
  };
  std::string expected;
  for (const TField& f : fields) {
    // Each offset must equal the number of bytes gathered so far; a wrong length in one entry
    // therefore shows at the next one and not as a puzzling mismatch later.
    ASSERT_EQ(f.offset, expected.size()) << "the layout has a gap or an overlap";
    expected += f.bytes;
  }
  // The check in the loop cannot see a missing or short last entry; the total length can.
  ASSERT_EQ(expected.size(), size_t(kTradeDocumentHeaderLength));
  // Value-initialised to zero, which the unused slots and the unused ends of the text fields rely
  // on.
  TTradeDocumentHeader h{};
  h.TYPFAKT = 15;
  // Texts repeat the name of their field, cut to the room it has: six characters here, so a
  // mismatch shows which field the bytes belong to.
  h.CISLOFA6 = "CISLOF";
  h.VARSYMB6 = "VARSYM";
  h.POCRADK = 36;
  // The amounts end in a quarter, which binary reals hold exactly, so rounding cannot blur the
  // byte comparison.
  h.FAKTUKCS = 6.25;
  h.DRUHDODA = "DRUHDO";
  h.KONSTSYM = "KONS";
  h.CISOBJ = "CISOBJ";
  h.TEXTFAKT = "TEXTFAKT";
  h.VYSTAVIL = "VYSTAVIL";
  // Above 255, so both bytes of this two-byte field are non-zero and swapped bytes would show.
  h.KODMISTA = 268;
  h.DICODBER = "DICODBER";
  // The four-byte fields get 16908288 plus a small number, 42 here. Their bytes then differ from
  // one another, and the small number differs between neighbouring fields, so a wrong byte order
  // or two exchanged dates would be noticed.
  h.DATLIKVID = 16908330;
  h.SUAUODBE = "SUAUOD";
  h.CISLODBE = "CISLOD";
  h.NAZODBE1 = "NAZODBE1";
  h.NAZODBE2 = "NAZODBE2";
  h.ADRESA1 = "ADRESA1";
  h.ADRESA2 = "ADRESA2";
  h.ICOODBER = "ICOODBER";
  h.KONPRIJ1 = "KONPRIJ1";
  h.KONPRIJ2 = "KONPRIJ2";
  h.PRIJEMC1 = "PRIJEMC1";
  h.PRIJEMC2 = "PRIJEMC2";
  // Five characters and the length byte fill the slot from 333 to 339.
  h.PSCPRIJ = "PSCPR";
  h.ZPUSDOPR = "ZPUSDOPR";
  h.DUVODZKR = "DUVODZKR";
  h.JEDVYSKL = "JEDVYSKL";
  h.PLATPODM = 1;
  // Above 127, so the field has to hold its byte unsigned.
  h.FORMAUHR = 218;
  h.DENSPLAT = 16908384;
  h.DENODESL = 16908387;
  h.DENPOVIN = 16908390;
  h.POZADAVEK = 16908393;
  h.TRASA = 292;
  h.LIKVI143 = 1;
  h.DATVY143 = 16908402;
  h.DATUZ143 = 16908405;
  h.CISUZ143 = 31;
  h.KURZ = 41.25;
  h.OBLAST = "OBLAS";
  h.ZAKL05PR = 43.25;
  h.ZAKL23PR = 44.25;
  h.KODMENY = "KOD";
  h.DATUZ147 = 16908426;
  h.CISUZ147 = 80;
  h.KODBANKY = "KODB";
  h.UCTBANKY = "UCTBANKY";
  h.DATUHRAD = 16908438;
  h.FORMULAR = 108;
  h.UHRADKCS = 52.25;
  h.DOKLA143 = "DOKLA1";
  h.DATUPOMI = 16908450;
  h.OBDOBI = "OBDOB";
  h.PRIRAZKA = 57.25;
  h.UZAV_DPH = 1;
  h.PENALEPR = 59.25;
  // Negative, so this one-byte field has to be signed, unlike FORMAUHR above.
  h.HALROZDIL = -37;
  h.SUMATRZEB = 61.25;
  h.ZAKL00PR = 62.25;
  h.DPH_05PR = 63.25;
  h.DPH_23PR = 64.25;
  h.ZAPOCET_OK = 1;
  h.TYP_DPH = 213;
  h.TYPODBER = 234;
  h.STRED = "STRED";
  h.SKLADOVAFA = 1;
  h.TYPZAOKR = 5;
  h.CISLCENIKU = 12;
  h.ZBYTEKRADO = 19;
  h.DENTISKU = 16908513;
  h.PENFACIS6 = "PENFAC";
  h.DENPENAL = 16908519;
  h.CISPENFA6 = "CISPEN";
  h.DENXPORT = 16908525;
  h.UCTB_ODB = "UCTB_ODB";
  h.KODB_ODB = "KODB";
  h.ODKAZFA6 = "ODKAZF";
  h.STORNOFA6 = "STORNO";
  h.CISDEALER = "CISDEA";
  // One of the few negative amounts, which check that the sign is stored and leaves the other bits
  // alone.
  h.SUMPREDPIS = -85.25;
  h.PUVOD = 103;
  h.OPERATOR = 16908549;
  h.NAZODBE3 = "NAZODBE3";
  h.POLE1 = "POLE1";
  h.POLE2 = "POLE2";
  h.POLE3 = "POLE3";
  h.POLE4 = "POLE4";
  h.POLE5 = "POLE5";
  h.POLE6 = "POLE6";
  // The longer twin of CISLOFA6. The two get different texts, CISLOF and CISLOFA, which proves
  // that they are separate fields at separate offsets.
  h.CISLOFA = "CISLOFA";
  h.VARSYMB = "VARSYMB";
  h.SUM_UHRADA = 97.25;
  h.DRUHPOHYBU = "DR";
  h.CISUCETY1 = "CISUCE";
  h.CISUCETY2 = "CISUCE";
  h.HODMENY = 101.25;
  h.KOEFEURO = 102.25;
  h.HODNEURO = 103.25;
  h.OBECKPRIJ = "OBECKPRIJ";
  h.PSCK = "PSCK";
  h.TYPDOKLDPH = 243;
  h.PENFACIS = "PENFACIS";
  h.CISPENFA = "CISPENFA";
  h.ODKAZFA = "ODKAZFA";
  h.STORNOFA = "STORNOFA";
  h.PLACENO = 111.25;
  h.VYVOZ = 1;
  h.SPOTRDAN_H = 113.25;
  h.DOKLAD_ZAS = "DOKLAD";
  h.SMLUVSPLAT = 16908633;
  // Ten characters use up the whole slot: with the length byte that makes 11, from 1002 to 1013,
  // and nothing is left for a closing zero.
  h.CISNABIDKY = "CISNABIDKY";
  h.CISOBJEDNA = "CISOBJEDNA";
  h.CISDODLIST = "CISDODLIST";
  h.CISPOTOMKA = "CISPOTOMKA";
  h.TYPPOTOMKA = 91;
  h.DATVZNIKU = 16908651;
  h.CASVZNIKU = 16908654;
  h.DATOPRAVY = 16908657;
  h.CASOPRAVY = 16908660;
  h.KONTAKT = "KONTAKT";
  // Fifteen different two-byte counters, 11, 22 and so on up to 165, filling 30 bytes from 1094 to
  // 1124, so a shifted or missing element is visible.
  for (int j = 0; j < 15; ++j) h.POCRADTX[j] = uint16_t((j + 1) * 11);
  h.SKLADPREVO = "SKLAD";
  h.TYP_PREVOD = 147;
  h.CENSKUPODB = 154;
  h.SKLPOLKALK = "SKLPOLKALK";
  h.PEVNACENA = 131.25;
  h.VYPOCET_CM = 1;
  h.CM_ZADPH_N = 133.25;
  h.CM_ZADPH_S = 134.25;
  h.CM_ZADPH_Z = -135.25;
  h.CM_DPH_SS = 136.25;
  h.CM_DPH_ZS = 137.25;
  h.CMCELKCAST = 138.25;
  h.CMSUMASPDA = 139.25;
  h.CMROZDILFA = -140.25;
  h.ROZDILFAKT = 141.25;
  h.ID = 245;
  h.EXPORT1 = 1;
  h.EXPORT2 = 1;
  h.KOD_PLNENI = 16;
  // Needs two bytes, so a field narrowed to one would fail here.
  h.ROK = 402;
  h.SUMKROZDIL = 147.25;
  h.DENPRIKA = 16908732;
  h.ZEME_KOD = "ZE";
  h.TYP_SUBJ = 51;
  h.DATUSKUT2 = 16908741;
  h.AKTZALOHA = 1;
  // Ten characters in a slot of 51 bytes; the other 40 after the text must be zero.
  h.PRIPOMINKA = "PRIPOMINKA";
  h.SPLNENO = 16908750;
  h.STAT_URCEN = "ST";
  h.TRANSAKCE = "TR";
  h.DODACIPODM = "DOD";
  h.DRUHDOPRAV = "D";
  h.ZVLAPOHYB = "ZV";
  h.KRAJ_PUVOD = "KR";
  // Takes the object's memory as it stands, which is how records are read and written through
  // HeaderBytes in these tests. The length is passed because the image contains zeros; padding
  // between members would shift the fields after it.
  const std::string actual(reinterpret_cast<const char*>(&h), sizeof h);
  // Must stop the test on failure, because substr throws when an offset lies beyond the end.
  ASSERT_EQ(actual.size(), expected.size());
  // Compares slot by slot instead of the whole image, so a failure names the offset to look at.
  for (const TField& f : fields)
    EXPECT_EQ(actual.substr(f.offset, f.bytes.size()), f.bytes) << "field at offset " << f.offset;
}

}  // namespace
}  // namespace orb::trade::test
