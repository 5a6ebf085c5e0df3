// The keys of the trade-document lists that act on other pairs and other
// modules' files: the conditions of the transfer and export lists, the move
// of marked documents into the archive and back with their lines and text
// lines, the conditions of the issued invoices' gray +, the write-off keys
// with the stock linked but its files not to be had, the import on request,
// the form chooser of a list,
// and the list lines' password column and mikrosaldo check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "receivables/core/micro_saldo_update.h"
#include "records/invoices/document_line.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_archive.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_lists.h"
#include "platform/keys.h"
#include "trade_fixture.h"
#include "ui/entry/user_forms.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Arguments run day, month, year, so D(1, 4, 2024) is 1 April 2024, the same order in which the
// dates are written in the case names and comments.
int32_t D(int d, int m, int y) { return common::DMYToDate(d, m, y); }

// Keeps one header and lines pair open as the current pair for the whole test. Records are put in
// directly through the file engine; most tests then work as a list does, setting a module code and
// a browse command and calling TradeListCommand. Results are read back from the files, the marks
// and the collected messages.
class ListActionsTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    // Warnings and reports go into one vector, so an empty said proves that neither was raised,
    // and indexes into it follow the order in which they came.
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    header = OpenPair();
  }
  void TearDown() override {
    // The list state and the user code outlive a single test. A module code, a chosen form or a
    // logged-in user left behind would change the commands and rows of the next one.
    TradeListState() = TTradeListState{};
    shell::LoginValues().CurrentUserCode = 0;
    TTradeTest::TearDown();
  }
  // Returns the record number, found again through key 1 after the insert, because marks and
  // CurrentRecord work with record numbers and not with document numbers.
  int32_t Add(const TTradeDocumentHeader& h) {
    EXPECT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindKeyExact(header, Key(h, 1), n, 1));
    return n;
  }
  // The line key joins the document number with the line number, so the line belongs to its header
  // by key alone. The ASSERT leaves only this helper when it fails; the calling test goes on.
  void AddLine(recfile::TRecordFile* lines, const TTradeDocumentHeader& h, int n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), n);
    l.TEXRADKU = "Zbozi " + std::to_string(n);
    ASSERT_TRUE(recfile::AddRecordWithKeys(lines, reinterpret_cast<const uint8_t*>(&l)));
  }
  // The result is taken before the engine status is reset. Several tests expect a miss here, and
  // its status must not be carried into the next file operation.
  static bool HasLine(recfile::TRecordFile* lines, const TTradeDocumentHeader& h, int n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), n);
    const bool found = recfile::ReadRecordByMainKey(lines, reinterpret_cast<uint8_t*>(&l));
    recfile::ResetEngineStatus();
    return found;
  }
  // Looks the number up in whichever header file it is given, so the same check serves the
  // evidence, the archive opened beside it and the archive opened as the current pair.
  static bool HasHeader(recfile::TRecordFile* f, const TTradeDocumentHeader& h) {
    int32_t n = 0;
    const bool found = recfile::FindKeyExact(f, h.CISLOFA.str(), n, 1);
    recfile::ResetEngineStatus();
    return found;
  }
  // Reads line n of a text block through the text file attached to the header file. A line that is
  // not there gives an empty string, which is how the move test sees that the source texts are
  // gone.
  static std::string Text(recfile::TRecordFile* f, const TTradeDocumentHeader& h, uint8_t block, uint16_t n) {
    return common::TrimText(codelists::GetTextLine(f->TextLines, block, h.CISLOFA.view(), n));
  }
  std::string All() const {
    std::string s;
    for (const std::string& t : said) s += t + "\n--\n";
    return s;
  }
  // Valid only while the pair from OpenPair stays open; a test that closes the pair has to assign
  // it again.
  recfile::TRecordFile* header = nullptr;
  std::vector<std::string> said;
};

// One header that meets every condition is changed in one respect per case, so a failing case
// names the single condition that decided it.
TEST_F(ListActionsTest, TransferListsMarkByTheirConditions) {
  // Periods from and to, numbers from and to, and the payment limit. The numbers are right-aligned
  // to ten characters like the document numbers in the headers, so both sides of a comparison have
  // the same form.
  TRecordSelectConditions c{"01-24", "06-24", common::RightAlignNumber("1", 10), common::RightAlignNumber("500", 10),
                            D(1, 4, 2024)};
  // A posted, paid invoice of period 03-24, number 100, paid on 20.3.2024.
  TTradeDocumentHeader base = Invoice("100", 100, 100);
  base.LIKVI143 = 1;
  base.DATUHRAD = D(20, 3, 2024);
  // The ends of the ranges are treated differently: number 500 equals the upper number and passes,
  // while a payment on 1.4.2024 equals the date limit and fails. With 99 of 100 paid, one crown is
  // open and the invoice is not settled. Period 03-23 fails against 01-24 to 06-24 although month
  // 03 alone would fit, so the year has to count before the month.
  const struct {
    const char* name;
    std::function<void(TTradeDocumentHeader&)> change;
    TArchiveFilter filter;
    bool passes;
  } cases[] = {
      {"settled invoice", [](auto&) {}, afIssuedInvoice, true},
      {"not posted", [](auto& h) { h.LIKVI143 = 0; }, afIssuedInvoice, false},
      {"a crown left to pay", [](auto& h) { h.UHRADKCS = 99.0; }, afIssuedInvoice, false},
      {"paid on the limit", [](auto& h) { h.DATUHRAD = D(1, 4, 2024); }, afIssuedInvoice, false},
      {"period after the range", [](auto& h) { h.OBDOBI = "07-24"; }, afIssuedInvoice, false},
      {"period of the year before", [](auto& h) { h.OBDOBI = "03-23"; }, afInRange, false},
      {"number above the range", [](auto& h) { h.CISLOFA = common::RightAlignNumber("501", 10); }, afInRange, false},
      {"number on the upper end", [](auto& h) { h.CISLOFA = common::RightAlignNumber("500", 10); }, afInRange, true},
      {"exported", [](auto& h) { h.DENXPORT = D(5, 3, 2024); }, afExported, true},
      {"not exported", [](auto&) {}, afExported, false},
      {"not exported, unexported list", [](auto&) {}, afUnexported, true},
      {"exported, unexported list", [](auto& h) { h.DENXPORT = D(5, 3, 2024); }, afUnexported, false},
  };
  for (const auto& k : cases) {
    TTradeDocumentHeader h = base;
    k.change(h);
    EXPECT_EQ(TradeDocumentPassesArchiveFilter(h, k.filter, c), k.passes) << k.name;
  }
  // The code of the list alone picks the filter; list 18 has none.
  EXPECT_EQ(ArchiveFilterOfList(2), afIssuedInvoice);
  EXPECT_EQ(ArchiveFilterOfList(13), afExported);
  EXPECT_EQ(ArchiveFilterOfList(26), afUnexported);
  EXPECT_EQ(ArchiveFilterOfList(25), afInRange);
  EXPECT_EQ(ArchiveFilterOfList(18), afNone);
}

// Moves one invoice there through the list key and back through a direct call, checking the
// header, its lines and its texts at both ends.
TEST_F(ListActionsTest, F6MovesTheMarkedInvoiceWithItsLinesAndTextsIntoTheArchiveAndBack) {
  TTradeDocumentHeader h = Invoice("2024001", 100, 100);
  // The header states how many rows belong to it: two lines, and two text lines in block 2, whose
  // count sits in element 1 of the array. The records added below match these counts.
  h.POCRADK = 2;
  h.POCRADTX[1] = 2;
  // Stays unmarked, so it shows that the move takes marked documents only.
  const TTradeDocumentHeader other = Invoice("2024002", 50, 0);
  const int32_t n = Add(h);
  Add(other);
  AddLine(CurrentTradeFiles().Lines, h, 1);
  AddLine(CurrentTradeFiles().Lines, h, 2);
  ASSERT_TRUE(AddTextBlock(header->TextLines, h.CISLOFA.view(), 2, 2));
  recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection);

  // F6 of the transfer list of issued invoices.
  TradeListState().ModuleCode = 2;
  header->CurrentRecord = n;
  // The command is read from the header file, where the list leaves the code of the pressed key;
  // the module code decides what that key means.
  header->BrowseCommand = 38;
  TradeListCommand(header);
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("z evidence do archívu"));
  EXPECT_FALSE(HasHeader(header, h));
  EXPECT_FALSE(HasLine(CurrentTradeFiles().Lines, h, 1));
  EXPECT_TRUE(HasHeader(header, other));
  // The selection holds record numbers, and the moved record's number no longer belongs to it, so
  // the move has to leave the selection empty.
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);

  const std::string archiveH = shell::GetFileName(kFileFaktArchiveH), archiveR = shell::GetFileName(kFileFaktArchiveR);
  // The archive is opened as the second pair, beside the evidence, so that both sides can be
  // compared at once. It is closed again before the same files become the current pair.
  OpenSecondIssuedInvoiceFiles(archiveH, archiveR);
  TTradeDocumentFilePair& archive = SecondTradeFiles();
  EXPECT_TRUE(HasHeader(archive.Header, h));
  EXPECT_TRUE(HasLine(archive.Lines, h, 1));
  EXPECT_TRUE(HasLine(archive.Lines, h, 2));
  EXPECT_EQ(Text(archive.Header, h, 2, 2), "Radek 2");
  EXPECT_EQ(Text(header, h, 2, 1), "");
  CloseSecondIssuedInvoiceFiles();

  // From the archive's list (code 3) it goes back into FAKTURYH.
  CloseIssuedInvoiceFiles();
  // The archive is now the current pair, because the documents are moved out of the file passed
  // in. The pointer in header comes from the pair just closed, so archived is used until OpenPair
  // renews it.
  OpenIssuedInvoiceFiles(archiveH, archiveR);
  recfile::TRecordFile* archived = CurrentTradeFiles().Header;
  int32_t an = 0;
  // Record numbers belong to one file; the n of the evidence says nothing about the archive, so
  // the number is looked up again before marking.
  ASSERT_TRUE(recfile::FindKeyExact(archived, h.CISLOFA.str(), an, 1));
  recfile::ToggleRecordMark(archived, an, recfile::SelectionState.Selection);
  EXPECT_EQ(MoveMarkedTradeDocuments(archived, 3), 1);
  EXPECT_THAT(questions.back(), HasSubstr("z archívu do evidence"));
  EXPECT_FALSE(HasHeader(archived, h));
  CloseIssuedInvoiceFiles();
  header = OpenPair();
  EXPECT_TRUE(HasHeader(header, h));
  EXPECT_TRUE(HasLine(CurrentTradeFiles().Lines, h, 2));
  EXPECT_EQ(Text(header, h, 2, 1), "Radek 1");
}

// The archive already holds number 2024001 with a total of 70, while the evidence holds it with
// 100. Both documents must stay as they were.
TEST_F(ListActionsTest, ANumberAlreadyInTheArchiveStaysWhereItIs) {
  TTradeDocumentHeader h = Invoice("2024001", 100, 100);
  h.POCRADK = 1;
  const int32_t n = Add(h);
  AddLine(CurrentTradeFiles().Lines, h, 1);
  OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileFaktArchiveH), shell::GetFileName(kFileFaktArchiveR));
  TTradeDocumentHeader older = Invoice("2024001", 70, 70);
  ASSERT_TRUE(recfile::AddRecordWithKeys(SecondTradeFiles().Header, HeaderBytes(older)));
  // Opened only to plant the older invoice. The move opens the archive itself, as the F6 test
  // shows, where nothing is opened beforehand.
  CloseSecondIssuedInvoiceFiles();
  recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection);
  // Even a yes to every question does not replace the archived document: the result is 0 documents
  // moved.
  answer = true;
  EXPECT_EQ(MoveMarkedTradeDocuments(header, 2), 0);
  EXPECT_THAT(questions.back(), HasSubstr("už existuje, proto nebude převzata"));
  EXPECT_TRUE(HasHeader(header, h));
  EXPECT_TRUE(HasLine(CurrentTradeFiles().Lines, h, 1));
  OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileFaktArchiveH), shell::GetFileName(kFileFaktArchiveR));
  // Only the number is filled in, and the read brings the rest. A total of 70 proves the older
  // header was not overwritten, and the missing line proves that no lines were copied before the
  // refusal.
  TTradeDocumentHeader stored{};
  stored.CISLOFA = h.CISLOFA;
  ASSERT_TRUE(recfile::ReadRecordByMainKey(SecondTradeFiles().Header, HeaderBytes(stored)));
  EXPECT_DOUBLE_EQ(double(stored.FAKTUKCS), 70.0);
  EXPECT_FALSE(HasLine(SecondTradeFiles().Lines, h, 1));
  CloseSecondIssuedInvoiceFiles();
  // Nothing marked: the warning, nothing asked.
  const size_t asked = questions.size();
  // The test does not clear the mark itself: the refused move has already emptied the selection,
  // so this second call finds nothing to work on.
  EXPECT_EQ(MoveMarkedTradeDocuments(header, 2), 0);
  EXPECT_EQ(questions.size(), asked);
  EXPECT_THAT(said.back(), HasSubstr("Nebyl vybrán žádný záznam"));
}

TEST_F(ListActionsTest, InvoiceSelectionConditionsNormaliseAndMark) {
  // The field is the one just edited, and it decides which end of a crossed range gives way; -1
  // stands for none of the range fields.
  struct TCase {
    const char* name;
    int field;
    TInvoiceSelectionConditions in;
    TInvoiceSelectionConditions out;
  };
  const TInvoiceSelectionConditions open;
  // An IČ is first padded with zeros to eight digits, so 456 and 123 become 00000456 and 00000123.
  // They cross, and the edited end wins: after field 0 both are 00000456, after field 1 both are
  // 00000123. Fields 2 and 3 do the same for the issue dates, where 10.3. and 1.3. both become
  // 10.3. or both 1.3. With -1 the crossed range stays and is only padded.
  const TCase cases[] = {
      {"empty lower IČ opens the range", 0, {"", "123", 0, 876581, 0, 876581}, open},
      {"lower IČ above the upper carries it",
       0,
       {"456", "123", 0, 876581, 0, 876581},
       {"00000456", "00000456", 0, 876581, 0, 876581}},
      {"upper IČ below the lower carries it",
       1,
       {"456", "123", 0, 876581, 0, 876581},
       {"00000123", "00000123", 0, 876581, 0, 876581}},
      {"a lower IČ of nines starts at zero",
       1,
       {"99999999", "99999999", 0, 876581, 0, 876581},
       {"00000000", "99999999", 0, 876581, 0, 876581}},
      {"issue to before from becomes from",
       2,
       {"1", "9", D(10, 3, 2024), D(1, 3, 2024), 0, 876581},
       {"00000001", "00000009", D(10, 3, 2024), D(10, 3, 2024), 0, 876581}},
      {"issue from after to becomes to",
       3,
       {"1", "9", D(10, 3, 2024), D(1, 3, 2024), 0, 876581},
       {"00000001", "00000009", D(1, 3, 2024), D(1, 3, 2024), 0, 876581}},
      {"no issue from: every later date",
       2,
       {"1", "9", 0, D(1, 3, 2024), 0, 876581},
       {"00000001", "00000009", 0, 876581, 0, 876581}},
      {"another field only pads", -1, {"456", "123", 0, 5, 0, 876581}, {"00000456", "00000123", 0, 5, 0, 876581}},
  };
  for (const TCase& k : cases) {
    // Normalising works in place, so each case gets a copy.
    TInvoiceSelectionConditions c = k.in;
    NormalizeInvoiceSelectionConditions(c, k.field);
    EXPECT_EQ(c.IcoFrom, k.out.IcoFrom) << k.name;
    EXPECT_EQ(c.IcoTo, k.out.IcoTo) << k.name;
    EXPECT_EQ(c.IssuedFrom, k.out.IssuedFrom) << k.name;
    EXPECT_EQ(c.IssuedTo, k.out.IssuedTo) << k.name;
  }
  // One firm, issued in March and printed in March. Each header below breaks just one of the three
  // conditions.
  TInvoiceSelectionConditions c{"12345678", "12345678", D(1, 3, 2024), D(31, 3, 2024), D(1, 3, 2024), D(31, 3, 2024)};
  TTradeDocumentHeader h = Invoice("1", 100, 0);
  h.ICOODBER = "12345678";
  h.DENTISKU = D(2, 3, 2024);
  EXPECT_TRUE(InvoiceSelectionPasses(h, c));
  TTradeDocumentHeader unprinted = h;
  // A date of 0 means not printed and lies before the lower end of 1.3.2024, so such an invoice
  // fails any print range that has a start.
  unprinted.DENTISKU = 0;
  EXPECT_FALSE(InvoiceSelectionPasses(unprinted, c));
  TTradeDocumentHeader otherFirm = h;
  otherFirm.ICOODBER = "12345679";
  EXPECT_FALSE(InvoiceSelectionPasses(otherFirm, c));
  TTradeDocumentHeader april = h;
  // The issue range is tested against DENODESL: one day past 31.3. is enough to fail, though the
  // print date still fits.
  april.DENODESL = D(1, 4, 2024);
  EXPECT_FALSE(InvoiceSelectionPasses(april, c));
}

// The same gray + is sent to three lists, and the module code decides between two different
// dialogs and no dialog at all.
TEST_F(ListActionsTest, GrayPlusMarksByTheDialogsOfTheLists) {
  using namespace platform;
  TTradeDocumentHeader settled = Invoice("2024001", 100, 100);
  settled.LIKVI143 = 1;
  settled.DATUHRAD = D(20, 3, 2024);
  settled.ICOODBER = "12345678";
  settled.DENTISKU = D(2, 3, 2024);
  // Posted but unpaid, from another firm and never printed, so it fails both dialogs; having no
  // export date, it passes the export list.
  TTradeDocumentHeader open = Invoice("2024002", 100, 0);
  open.LIKVI143 = 1;
  open.ICOODBER = "87654321";
  const int32_t ns = Add(settled), no = Add(open);
  auto marked = [](int32_t n) { return recfile::IsRecordMarked(recfile::SelectionState.Selection, n); };
  // The transfer list: "Výběr záznamů" started as it stands marks the
  // settled invoice only.
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.ObdobiFakt_Od = "01-24";
  ir.ObdobiFakt_Do = "12-24";
  ir.VyberFakt_Od10 = "0";
  ir.VyberFakt_Do10 = "9999999999";
  ir.Invoice1004 = 0;
  TradeListState().ModuleCode = 2;
  // Set once for the whole test; the two later calls rely on it still standing there.
  header->BrowseCommand = 42;
  // The dialog runs inside TradeListCommand, so its key has to be queued before the call.
  Keys().Key(KeyF(2));
  TradeListCommand(header);
  EXPECT_TRUE(marked(ns)) << Screen();
  EXPECT_FALSE(marked(no));
  // Marks from the previous list would otherwise satisfy the next expectations.
  recfile::ResetSelection(recfile::SelectionState.Selection, header);
  // The issued invoices: "Podmínky výběru faktur" by IČ and print date.
  InvoiceSelectionConditions() = {"12345678", "12345678", 0, 876581, D(1, 3, 2024), D(31, 3, 2024)};
  TradeListState().ModuleCode = 0;
  Keys().Key(KeyF(2));
  TradeListCommand(header);
  EXPECT_TRUE(marked(ns)) << Screen();
  EXPECT_FALSE(marked(no));
  recfile::ResetSelection(recfile::SelectionState.Selection, header);
  // The export list: every invoice not exported yet, no dialog; one with
  // its export date stays unmarked.
  TTradeDocumentHeader sent = Invoice("2024003", 100, 0);
  sent.DENXPORT = D(25, 3, 2024);
  const int32_t nx = Add(sent);
  TradeListState().ModuleCode = 4;
  // No key is queued: this list marks by the export date without asking.
  TradeListCommand(header);
  EXPECT_TRUE(marked(ns));
  EXPECT_TRUE(marked(no));
  EXPECT_FALSE(marked(nx));
}

TEST_F(ListActionsTest, WriteOffKeysSayWhyWhenTheStockFilesCannotBeHad) {
  const int32_t n = Add(Invoice("2024001", 100, 0));
  header->CurrentRecord = n;
  TradeListState().ModuleCode = 0;
  // The stock not linked: the keys do nothing.
  for (uint8_t command : {56, 55}) {
    header->BrowseCommand = command;
    EXPECT_FALSE(TradeListCommand(header));
  }
  EXPECT_TRUE(said.empty()) << All();
  // Linked, but its files are not part of this program: each key says so.
  StockItemNumberSettings().StockKept = true;
  // The order of the commands matters, because 56 must give the first message below and 55 the
  // second.
  for (uint8_t command : {56, 55}) {
    header->BrowseCommand = command;
    TradeListCommand(header);
  }
  ASSERT_EQ(said.size(), 2u) << All();
  EXPECT_THAT(said[0], HasSubstr("Odpis ze stavu zásob"));
  EXPECT_THAT(said[1], HasSubstr("Výběr pro odpis ze stavu zásob"));
  for (const std::string& t : said) {
    EXPECT_THAT(t, HasSubstr("Soubory zásob nejsou otevřeny"));
    EXPECT_THAT(t, Not(HasSubstr("k dispozici")));
  }
}

// The setting is checked before the list: with 1 the key is refused with a message, with 2 it goes
// on and the list decides.
TEST_F(ListActionsTest, ImportOnRequestIsRefusedWithoutTheAutomaticImport) {
  TradeListState().ModuleCode = 0;
  shell::GlobalSettings().Typ_ExportImport = 1;
  header->BrowseCommand = 46;
  TradeListCommand(header);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], HasSubstr("Import není povolen."));
  // With the import on, a list other than the issued invoices does nothing.
  shell::GlobalSettings().Typ_ExportImport = 2;
  TradeListState().ModuleCode = 11;
  // Serves as a trace: if the command went further for list 11 and touched the renumbering switch,
  // the value would no longer be 1.
  shell::InstallationRecord().PrecislovatFakt = 1;
  TradeListCommand(header);
  // Still the one message from the refusal above, so the second call stayed silent.
  EXPECT_EQ(said.size(), 1u) << All();
  EXPECT_EQ(shell::InstallationRecord().PrecislovatFakt, 1);
}

TEST_F(ListActionsTest, CtrlF3ChoosesTheFormOfTheFileAndLeavingClearsIt) {
  TradeListState().ModuleCode = 0;
  TradeListState().EntryForm = "SCR_FAKT.F01";
  std::string mask, proposed;
  std::string answerName = "SCR_FAKT.F03";
  // Stands in for the chooser: it notes the mask and the proposed name, then picks answerName, or
  // returns false as if the user had left when answerName is empty. Changing answerName between
  // calls steers the next answer.
  ui::PickFormHook.Set([&](std::string_view m, std::string& name) {
    mask = std::string(m);
    proposed = name;
    if (answerName.empty()) return false;
    name = answerName;
    return true;
  });
  header->BrowseCommand = 59;
  EXPECT_FALSE(TradeListCommand(header));
  EXPECT_THAT(mask, HasSubstr("SCR_FAKT.F??"));
  EXPECT_EQ(proposed, "SCR_FAKT.F01");
  // A choice fills both the form of the file and the entry form in use.
  EXPECT_EQ(TradeListState().FileForm, "SCR_FAKT.F03");
  EXPECT_EQ(TradeListState().EntryForm, "SCR_FAKT.F03");
  // The file's form is proposed next time; leaving the chooser clears it.
  answerName.clear();
  TradeListCommand(header);
  EXPECT_EQ(proposed, "SCR_FAKT.F03");
  EXPECT_EQ(TradeListState().FileForm, "");
  // The dispatcher's pick of the entry form goes through the same chooser.
  shell::InstallationRecord().InsFrmPorizeniFakt = "SCR_FAKT.F01";
  answerName = "SCR_FAKT.F02";
  EXPECT_TRUE(EntryScreenFormSelect(0, true));
  EXPECT_EQ(proposed, "SCR_FAKT.F01");
  EXPECT_EQ(TradeListState().EntryForm, "SCR_FAKT.F02");
  answerName.clear();
  // Leaving this pick returns false and keeps the earlier F02, whereas leaving the Ctrl+F3 chooser
  // clears the form of the file.
  EXPECT_FALSE(EntryScreenFormSelect(0, true));
  EXPECT_EQ(TradeListState().EntryForm, "SCR_FAKT.F02");
  // The lambda holds references to locals of this test, so it must not stay in the hook after the
  // test ends.
  ui::PickFormHook.Reset();
  EXPECT_TRUE(said.empty()) << All();
}

// The last columns are cut from the end of the row, so the test does not depend on the width of
// the columns before them.
TEST_F(ListActionsTest, HistoryColumnsShowThePasswordOnlyWhenUsersLogIn) {
  const TTradeListContext c{0, dkFaktura, 1, dvLinesText};
  TTradeDocumentHeader h = Invoice("1", 100, 0);
  h.PUVOD = 7;
  h.OPERATOR = 4321;
  std::string row = TradeListRow(h, c);
  // The origin takes two characters and a space. With a user logged in, the password follows
  // right-aligned in six and a space, which makes the ten characters compared below.
  EXPECT_EQ(row.substr(row.size() - 3), " 7 ");
  EXPECT_EQ(row.find("4321"), std::string::npos);
  std::string heading = TradeListHeading(c);
  // The heading is in the Kamenický encoding, one byte for each letter, so nine bytes are exactly
  // the nine characters compared; the same text in UTF-8 would be longer.
  EXPECT_EQ(heading.substr(heading.size() - 9), std::string("ČÍSLO ST "_kam));
  // A user code other than 0 means that users log in, and this alone switches the password column
  // on.
  shell::LoginValues().CurrentUserCode = 3;
  row = TradeListRow(h, c);
  EXPECT_EQ(row.substr(row.size() - 10), " 7   4321 ");
  heading = TradeListHeading(c);
  EXPECT_EQ(heading.substr(heading.size() - 10), "ST  HESLO ");
}

// The check compares the header with the sums of its mikrosaldo entries: the total with the debit
// side and the paid amount with the credit side.
TEST_F(ListActionsTest, MikrosaldoCheckComparesThePaidAmountTheMikrosaldoKeeps) {
  StartIssuedMicroSaldo();
  shell::InstallationRecord().InsMSaldo = 1;
  shell::InstallationRecord().KontrolaMSaldo = 1;
  // Invoiced 100, of which 40 paid as the mikrosaldo keeps it; the paid
  // amount of the header's own field is stale (0).
  TTradeDocumentHeader h = Invoice("2024001", 100, 0);
  h.SUAUODBE = "311000";
  h.SUMPREDPIS = 100.0;
  h.SUM_UHRADA = 40.0;
  ledger::TMicroSaldoRecord own{}, payment{};
  // Building the entry from the invoice gives it the number and account by which the sums are
  // looked up; the amounts are then set by hand.
  receivables::MakeMicroSaldoFromIssuedInvoice(HeaderBytes(h), nullptr, 0, own);
  own.MD = 100.0;
  own.DAL = 0.0;
  // A copy, so the invoice and account agree with the first entry. The amount moves to the credit
  // side, and its own KLIC and RADEK set the payment apart from the invoice's own entry.
  payment = own;
  payment.MD = 0.0;
  payment.DAL = 40.0;
  payment.TYP = 'B';
  payment.KLIC = common::RightAlignNumber("77", 10);
  payment.RADEK = 1;
  ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(own)));
  ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(payment)));
  // Makes sure that the entries add up to 100 debit and 40 credit, so that a failure below speaks
  // of the check and not of the prepared data.
  const ledger::TMicroSaldoSums sums =
      ledger::SumMicroSaldoForInvoice(0, h.CISLOFA.view(), h.SUAUODBE.view(), ledger::MicroSaldo().File);
  ASSERT_DOUBLE_EQ(sums.Debit, 100.0);
  ASSERT_DOUBLE_EQ(sums.Credit, 40.0);
  EXPECT_TRUE(MicroSaldoCheck(h, dvMicroSaldo));
  // A total that differs from what the mikrosaldo holds is marked.
  TTradeDocumentHeader changed = h;
  // The header now says 120 while the entries still hold 100 on the debit side. The payment of 40
  // still agrees, so the total alone fails the check.
  changed.FAKTUKCS = 120.0;
  EXPECT_FALSE(MicroSaldoCheck(changed, dvMicroSaldo));
  const TTradeListContext c{0, dkFaktura, 1, dvMicroSaldo};
  // The list shows a failed check as an exclamation mark in the first character of the row.
  EXPECT_EQ(TradeListRow(changed, c)[0], '!');
  EXPECT_NE(TradeListRow(h, c)[0], '!');
  StopIssuedMicroSaldo();
}

}  // namespace
}  // namespace orb::trade::test
