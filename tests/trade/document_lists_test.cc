// The trade-document lists on the headless screen: the titles and rights of
// the module codes, the fall-back of an order without entries to key 1, a
// closed period refusing new documents and copies, the pick mode's choice,
// and the production request that puts its setting back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/document_store.h"
#include "trade/screens/document_lists.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

class ListsTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      said.push_back(PlainMessageText(t));
      return false;
    });
    TradeDocumentEditorHook.Set([this](recfile::TRecordFile*, uint8_t mode) { editor.push_back(mode); });
    header = OpenPair();
  }
  void TearDown() override {
    TradeDocumentEditorHook.Reset();
    common::PeriodCheckHooks().AccountingClosingMarkerName.Reset();
    common::PeriodCheckHooks().FileMaskHasMatch.Reset();
    TradeListState() = TTradeListState{};
    TTradeTest::TearDown();
  }
  void Add(const TTradeDocumentHeader& h) { ASSERT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h))); }
  std::string All() const {
    std::string s;
    for (const std::string& t : said) s += t + "\n--\n";
    return s;
  }
  recfile::TRecordFile* header = nullptr;
  std::vector<std::string> said;
  std::vector<uint8_t> editor;
};

TEST_F(ListsTest, TitlesAndRightsOfTheRoutes) {
  const struct {
    uint8_t code;
    const char* title;
    uint16_t rights;
  } routes[] = {{0, "Vystavené faktury", 58},
                {11, "Dodací listy", 49},
                {15, "Přijaté objednávky", 29},
                {19, "Vystavené objednávky", 39},
                {23, "Prodej zboží v hotovosti", 180},
                {26, "Prodej zboží v hotovosti", 180},
                {28, "Nabídka sortimentu zboží", 26},
                {29, "Kalkulace ceny", 25},
                {2, "Převod vystavených faktur do archívu", 75},
                {10, "Úhrady vystavených faktur", 0}};
  for (const auto& r : routes) {
    EXPECT_EQ(TradeModuleTitle(r.code), Utf8ToKamenicky(r.title)) << int(r.code);
    EXPECT_EQ(TradeModuleRightsCommand(r.code), r.rights) << int(r.code);
  }
}

TEST_F(ListsTest, DeliveryNotesWithNoneUnpaidFallBackToKey1) {
  TradeListState().ModuleCode = 11;
  Add(Invoice("1", 100, 100));
  header->CurrentKey = 11;
  CheckTradeListKey(header);
  EXPECT_EQ(header->CurrentKey, 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], HasSubstr("Změna podmínky třídění ..."));
  EXPECT_THAT(said[0], HasSubstr("Bude nastaveno výchozí třídění."));
  // With an unpaid one the key stays.
  Add(Invoice("2", 100, 0));
  header->CurrentKey = 11;
  CheckTradeListKey(header);
  EXPECT_EQ(header->CurrentKey, 11);
  EXPECT_EQ(said.size(), 1u);
}

TEST_F(ListsTest, AClosedPeriodRefusesNewDocumentsAndCopies) {
  Add(Invoice("1", 100, 0));
  recfile::FindKeyExact(header, Key(Invoice("1", 100, 0), 1), header->CurrentRecord, 1);
  TradeListState().ModuleCode = 0;
  common::PeriodCheckHooks().AccountingClosingMarkerName.Set([] { return std::string("UZAVERKA"); });
  common::PeriodCheckHooks().FileMaskHasMatch.Set([](std::string_view) { return true; });
  for (uint8_t command : {35, 37}) {
    header->BrowseCommand = command;
    EXPECT_FALSE(TradeListCommand(header));
  }
  EXPECT_TRUE(editor.empty());
  EXPECT_FALSE(said.empty());
  // Open again: F3 opens the editor for a new document, F4 for the current.
  common::PeriodCheckHooks().FileMaskHasMatch.Set([](std::string_view) { return false; });
  header->BrowseCommand = 35;
  TradeListCommand(header);
  header->BrowseCommand = 36;
  TradeListCommand(header);
  EXPECT_EQ(editor, (std::vector<uint8_t>{0, 1}));
}

TEST_F(ListsTest, PickModeEnterChoosesAndEscDoesNot) {
  using namespace platform;
  Add(Invoice("2024001", 100, 0));
  L(kKeyEnter);
  IssuedInvoicesCommand(header, 10);
  EXPECT_TRUE(TradeListState().Chosen) << Screen();
  EXPECT_EQ(common::TrimText(TradeListState().Current.CISLOFA.view()), "2024001");
  L(kKeyEsc);
  IssuedInvoicesCommand(header, 10);
  EXPECT_FALSE(TradeListState().Chosen);
  // A paid invoice asks first; no leaves it unchosen.
  TTradeDocumentHeader paid = Invoice("2024002", 100, 100);
  Add(paid);
  L(kKeyDown).L(kKeyEnter).L(kKeyEsc);
  IssuedInvoicesCommand(header, 10);
  EXPECT_FALSE(TradeListState().Chosen);
  EXPECT_THAT(All(), HasSubstr("Faktura je už uhrazena"));
}

TEST_F(ListsTest, AdvanceInvoicePickChoosesWithEnter) {
  using namespace platform;
  Add(Invoice("2024001", 100, 0));
  Add(Invoice("2024002", 100, 0));
  L(kKeyDown).L(kKeyEnter);
  EXPECT_TRUE(PickIssuedAdvanceInvoice(header, true)) << Screen();
  EXPECT_EQ(common::TrimText(TradeListState().Current.CISLOFA.view()), "2024002");
  L(kKeyEsc);
  EXPECT_FALSE(PickIssuedAdvanceInvoice(header, true));
  EXPECT_EQ(header->Description, std::string("Vystavené faktury"_kam));
}

TEST_F(ListsTest, TheProductionRequestPutsItsSettingBack) {
  using namespace platform;
  Add(Invoice("1", 100, 0));
  recfile::FindKeyExact(header, Key(Invoice("1", 100, 0), 1), header->CurrentRecord, 1);
  TradeListState().ModuleCode = 29;
  shell::InstallationRecord().InsVyrobKonst = 2;
  L(kKeyEsc);
  header->BrowseCommand = 38;
  TradeListCommand(header);
  EXPECT_EQ(shell::InstallationRecord().InsVyrobKonst, 2);
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(header, HeaderBytes(stored), header->CurrentRecord));
  const int32_t quantity = stored.POZADAVEK;
  EXPECT_EQ(quantity, 0);
}

TEST_F(ListsTest, ReversalTakesItsNumberFromTheDialogAndRefusesATakenOne) {
  using namespace platform;
  TradeDocumentStoreInit();
  TradeListState().ModuleCode = 0;
  Add(Invoice("10", 100, 0));
  recfile::FindKeyExact(header, Key(Invoice("10", 100, 0), 1), header->CurrentRecord, 1);
  // A taken number: the question of the free numbers is refused, the dialog
  // comes again and is left.
  Keys().Type("10");
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  EXPECT_EQ(ReverseSelectedTradeDocuments(header), 0) << Screen();
  EXPECT_THAT(All(), HasSubstr("Záznam s tímto číslem už v souboru existuje"));
  // A free number: the reversal is stored under it.
  Keys().Type("11");
  Keys().Key(KeyF(2));
  EXPECT_EQ(ReverseSelectedTradeDocuments(header), 1) << Screen() << All();
  TTradeDocumentHeader reversal{};
  reversal.CISLOFA = "11";
  NormalizeTradeDocumentHeader(reversal);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(header, HeaderBytes(reversal)));
  EXPECT_DOUBLE_EQ(double(reversal.FAKTUKCS), -100);
  EXPECT_EQ(common::TrimText(reversal.STORNOFA.view()), "10");
  EXPECT_EQ(common::TrimText(reversal.VARSYMB.view()), "11");
}

// The number dialog of a reversal opens on the next free number of the
// series, which F2 takes as it is.
TEST_F(ListsTest, TheReversalsDialogProposesTheNextNumber) {
  using namespace platform;
  TradeDocumentStoreInit();
  TradeListState().ModuleCode = 0;
  Add(Invoice("1", 50, 0));
  Add(Invoice("10", 100, 0));
  recfile::FindKeyExact(header, Key(Invoice("10", 100, 0), 1), header->CurrentRecord, 1);
  std::string shown;
  Keys().Call([&] { shown = Screen(); });
  Keys().Key(KeyF(2));
  EXPECT_EQ(ReverseSelectedTradeDocuments(header), 1) << Screen() << All();
  EXPECT_THAT(shown, HasSubstr("Číslo faktury : 2 ")) << shown;
  TTradeDocumentHeader reversal{};
  reversal.CISLOFA = "2";
  NormalizeTradeDocumentHeader(reversal);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(header, HeaderBytes(reversal)));
  EXPECT_EQ(common::TrimText(reversal.STORNOFA.view()), "10");
}

// With document numbers of their own, a blank document number of a new
// document is not stored as "0": the free numbers are offered, and leaving
// them without a choice asks again.
TEST_F(ListsTest, ABlankDocumentNumberOffersTheFreeNumbers) {
  using namespace platform;
  shell::InstallationRecord().RozdilneCislovaniFF = 1;
  TTradeDocumentHeader taken = Invoice("10", 100, 0);
  taken.DOKLA143 = "1";
  NormalizeTradeDocumentHeader(taken);
  Add(taken);
  TTradeDocumentHeader h{};
  h.CISLOFA = "11";
  h.DOKLA143 = "";
  Keys().Key(KeyF(2));    // the dialog as proposed
  Keys().Key(kKeyEnter);  // the first free range of the document numbers
  ASSERT_TRUE(SelectInvoiceDialog(header, h, "Storno dokladem")) << Screen();
  EXPECT_EQ(common::TrimText(h.CISLOFA.view()), "11");
  EXPECT_EQ(common::TrimText(h.DOKLA143.view()), "2");
  h.DOKLA143 = "";
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // no free number chosen: the dialog again
  Keys().Key(kKeyEsc);  // and left
  EXPECT_FALSE(SelectInvoiceDialog(header, h, "Storno dokladem")) << Screen();
  shell::InstallationRecord().RozdilneCislovaniFF = 0;
}

TEST_F(ListsTest, NotesEditABlockAndRewriteTheHeaderWithItsCount) {
  using namespace platform;
  TTradeDocumentHeader h = Invoice("2024005", 0, 0);
  h.POCRADTX[1] = 2;
  Add(h);
  recfile::FindKeyExact(header, Key(h, 1), header->CurrentRecord, 1);
  ASSERT_TRUE(AddTextBlock(header->TextLines, h.CISLOFA.view(), 2, 2));
  TradeListState().ModuleCode = 0;
  // Item 2, a line typed before the first, saved; the editor and the menu
  // left.
  L(kKeyRight).L(kKeyEnter);
  Keys().Type("Nova");
  Keys().Key(kKeyEnter);
  Keys().Key(KeyF(2));
  L(kKeyEsc).L(kKeyEsc);
  header->BrowseCommand = 64;
  TradeListCommand(header);
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(header, HeaderBytes(stored), header->CurrentRecord));
  const uint16_t count = stored.POCRADTX[1];
  EXPECT_EQ(count, 3) << Screen();
  EXPECT_EQ(codelists::GetTextLine(header->TextLines, 2, h.CISLOFA.view(), 1), "Nova");
  EXPECT_EQ(codelists::GetTextLine(header->TextLines, 2, h.CISLOFA.view(), 3), "Radek 2");
}

}  // namespace
}  // namespace orb::trade::test
