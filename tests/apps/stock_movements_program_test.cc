// The stock movement documents in the real program, headless: command 126
// on a unit with warehouse 1, the kinds 10 and 50 and item 1 opens the
// editor on the empty file; a receipt of 10 pieces worth 100.00 and 5 worth
// 67.00 and an issue of 4 pieces are entered and saved with F2. The card then
// holds 11 / 122.48 / 11.13 (the movement engine's values), both documents
// carry their numbers, and the last number stands in the installation
// record. A document included in a closing opens read-only: F2, F3 and F8
// only beep and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "stock/screens/movement_editor.h"
#include "codelists/core/global_register.h"
#include "codelists/core/movement_kinds.h"
#include "stock/core/posting_rules.h"
#include "stock_unit_records.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class StockMovementsProgramTest : public TProgramTest {
 protected:
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  int RunAlone(std::function<void()> check) {
    apps::RegisterProgramModules(true);
    shell::AddModuleInit(shell::isMainScreen, "check", [check] { shell::MainLoopHook.Set(check); });
    std::vector<std::string> args = {"orb_32", "/B=" + unit};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return shell::RunProgram(int(argv.size()), argv.data());
  }
  // Replaces the text of the field under the cursor.
  void Field(std::string_view text) { con.Key(platform::CtrlKeyWordOf('Y'), platform::kFlagCtrl).Type(text); }
  // A line of item 1 in warehouse 1; a receipt's value is typed after the
  // price field and stored with F2, an issue's quantity is its last open
  // field (Enter stores it).
  void Line(std::string_view quantity, std::string_view value = {}) {
    Field("1");
    con.Key(kKeyEnter);
    Field("1");
    con.Key(kKeyEnter);
    Field(quantity);
    con.Key(kKeyEnter);
    if (!value.empty()) {
      con.Key(kKeyEnter);
      Field(value);
      con.Key(kKeyEnter).Key(KeyF(2));
    }
  }
  // The editor on a new document of the kind over the files the documents
  // list opens; the keys pressed are used up.
  void EditNewDocument(std::string_view kind) {
    codelists::OpenMovementKinds();
    stock::OpenStockPostingRules();
    stock::OpenStockItemFile();
    stock::OpenMovementHeaders();
    stock::OpenMovementLines();
    stock::StockMovementEditor(false, kind);
    EXPECT_EQ(con.Pending(), 0u);
    stock::CloseMovementLines();
    stock::CloseMovementHeaders();
    stock::CloseStockItemFile();
    stock::CloseStockPostingRules();
    codelists::CloseMovementKinds();
  }
  // A transfer (kind 70: an issue into a target store and item) of item 1
  // from warehouse 1 to item 5 of warehouse 2, which has no card: the target
  // store and item are typed, then Enter twice in the target item; Esc to
  // the header and Esc out. Answers the questions about the missing card
  // ("Ne" to each). setting: the register's KontrolaPrevoduNaSklKarty, as
  // the unit has it when empty; targetCard: item 5 of warehouse 2 has its
  // card.
  int TransferTargetQuestions(std::string_view setting, bool targetCard = false) {
    if (!setting.empty()) {
      EXPECT_GE(recfile::EngineInit(0, 16), 8);
      recfile::PRecordFile reg = nullptr;
      codelists::SetupGlobalRegisterFile(reg, codelists::GetGlobalRegisterFileName());
      EXPECT_TRUE(recfile::OpenRecordFile(reg));
      codelists::WriteGlobalRegisterValue(reg, "Zasoby_SkladoveKarty", "KontrolaPrevoduNaSklKarty", setting);
      recfile::CloseRecordFile(reg);
      recfile::DisposeRecordFile(reg);
      recfile::EngineDone();
    }
    int asked = 0;
    const int code = RunAlone([&] {
      ASSERT_TRUE(AddStockUnitRecords(10, 100.00));
      ASSERT_TRUE(AddWarehouse("2", "Prodejna"));
      if (targetCard) {
        ASSERT_TRUE(AddStockItem("2", "5", "Hřebíky"_kam));
      }
      codelists::OpenMovementKinds();
      codelists::TMovementKindRecord k{};
      k.CisDrPoh = "70";
      k.NazDrPoh = "Převod"_kam;
      k.TypPohybu = 2;
      k.CisDrPohPr = "10";
      codelists::SetDefaultFieldAccess(k, 2);
      codelists::MovementKindFlag(k, codelists::mkRNSklad) = 1;
      codelists::MovementKindFlag(k, codelists::mkRNSklPol) = 1;
      codelists::NormalizeMovementKindRecord(k);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<const uint8_t*>(&k)));
      codelists::CloseMovementKinds();
      QuestionHook.Set([&asked, this](std::string_view text) {
        if (text.find("Karta položky pro převod není v číselníku"_kam) != std::string_view::npos) {
          ++asked;
          lastQuestion = std::string(text);
        }
        return false;
      });
      con.Key(KeyF(6));
      Field("1");
      con.Key(kKeyEnter);
      Field("1");
      con.Key(kKeyEnter);
      Field("2");
      con.Key(kKeyEnter);
      Field("5");
      con.Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEsc).Key(kKeyEsc);
      EditNewDocument("70");
    });
    EXPECT_EQ(code, 0);
    return asked;
  }
  std::string lastQuestion;
  static stock::TStockItem Card() {
    stock::TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = "1";
    stock::NormalizeStockItemRecord(r);
    stock::OpenStockItemFile();
    int32_t n = 0;
    EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(stock::StockItems().File, reinterpret_cast<uint8_t*>(&r), n));
    stock::CloseStockItemFile();
    return r;
  }
  static std::vector<stock::TStockMovementHeader> Headers() {
    std::vector<stock::TStockMovementHeader> headers;
    stock::OpenMovementHeaders();
    recfile::TRecordFile* f = stock::MovementHeaders().File;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      stock::TStockMovementHeader h{};
      EXPECT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n));
      headers.push_back(h);
    }
    recfile::ResetEngineStatus();
    stock::CloseMovementHeaders();
    return headers;
  }
};

TEST_F(StockMovementsProgramTest, AReceiptAndAnIssueReachTheCardWithTheirNumbers) {
  std::vector<std::string> warnings;
  const int code = RunAlone([&] {
    ASSERT_TRUE(AddStockUnitRecords());
    WarningHook.Set([&warnings](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // The receipt: the kind, F6 to the first line, two lines, Esc to the
    // lines list and F2.
    Field("10");
    con.Key(KeyF(6));
    Line("10", "100");
    Line("5", "67");
    con.Key(kKeyEsc).Key(KeyF(2));
    // The issue of 4 pieces on the next new document.
    Field("50");
    con.Key(KeyF(6));
    Line("4");
    con.Key(kKeyEsc).Key(KeyF(2));
    // The new document unchanged: Esc leaves the editor, Esc the list.
    con.Key(kKeyEsc).Key(kKeyEsc);
    shell::CommandDispatcher(126);
    EXPECT_EQ(con.Pending(), 0u);
    const stock::TStockItem card = Card();
    EXPECT_NEAR(double(card.AKTUMNOZS), 11, 1e-9);
    EXPECT_NEAR(double(card.AKTUHODNOT), 122.48, 1e-9);
    EXPECT_NEAR(double(card.AKTUCENA), 11.13, 1e-9);
    EXPECT_EQ(int32_t{card.POCETDOKL}, 3);
    const auto headers = Headers();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].DOKLAD.str(), "     1");
    EXPECT_EQ(headers[0].POCETPOLOZ, 2);
    EXPECT_NEAR(double(headers[0].SUMCENA), 167.00, 1e-9);
    EXPECT_EQ(headers[0].ZPRACOVANO, 1);
    EXPECT_EQ(headers[1].DOKLAD.str(), "     2");
    EXPECT_EQ(headers[1].TYPPOHYBU, 2);
    EXPECT_NEAR(double(headers[1].SUMCENA), 44.52, 1e-9);
    EXPECT_EQ(shell::InstallationRecord().PosledniDoklad_ZA.str(), "     2");

    // The receipt included in a closing: read-only.
    stock::OpenMovementHeaders();
    recfile::TRecordFile* f = stock::MovementHeaders().File;
    stock::TStockMovementHeader h{};
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindKeyExact(f, "     1", n, 1));
    ASSERT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n));
    stock::TStockMovementHeader closed = h;
    closed.DATUZA = h.DATPOHYB;
    ASSERT_TRUE(recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(&closed), n));
    stock::CloseMovementHeaders();
    const uint64_t slept = con.slept();
    // F4 on the first document; F2 in the header, F6 to the lines, F3 and
    // F8 there; Esc to the header, Esc out of the editor and the list.
    con.Key(platform::kKeyHome).Key(KeyF(4)).Key(KeyF(2)).Key(KeyF(6)).Key(KeyF(3)).Key(KeyF(8));
    con.Key(kKeyEsc).Key(kKeyEsc).Key(kKeyEsc);
    shell::CommandDispatcher(126);
    EXPECT_EQ(con.Pending(), 0u);
    EXPECT_GE(con.slept() - slept, 300u);  // three beeps of 100 ms
    EXPECT_EQ(int32_t{Card().POCETDOKL}, 3);
    const auto after = Headers();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].POCETPOLOZ, 2);
  });
  EXPECT_EQ(code, 0);
  for (const auto& w : warnings) ADD_FAILURE() << "warning: " << w;
}

// The entry of the transfer documents: the editor on a new document of a
// given kind starts past the kind; the document is stored with it.
TEST_F(StockMovementsProgramTest, TheEditorStartsOnANewDocumentOfAGivenKind) {
  const int code = RunAlone([&] {
    ASSERT_TRUE(AddStockUnitRecords(10, 100.00));
    // F6 from the number to the first line; the issue of 4 stored with
    // Enter; Esc to the lines, F2 saves, Esc leaves the next new document.
    con.Key(KeyF(6));
    Line("4");
    con.Key(kKeyEsc).Key(KeyF(2)).Key(kKeyEsc);
    EditNewDocument("50");
    const auto headers = Headers();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].CISDRPOH.str(), "50");
    EXPECT_EQ(headers[0].TYPPOHYBU, 2);
    EXPECT_NEAR(double(headers[0].SUMCENA), 40.00, 1e-9);
    EXPECT_NEAR(double(Card().AKTUMNOZS), 6, 1e-9);
  });
  EXPECT_EQ(code, 0);
}

// The target of a transfer line must have its card: with the check on (a
// fresh unit) the question comes after the target item, without a report of
// the record not found, and the cursor stays there, so the second Enter asks
// again; with the check off, or with the card there, nothing is asked.
TEST_F(StockMovementsProgramTest, ATransferTargetWithoutACardIsAskedForWhileTheCheckIsOn) {
  EXPECT_EQ(TransferTargetQuestions(""), 2);
  // The question's last line in its colour, its first letter kept.
  EXPECT_NE(lastQuestion.find(std::string("~\x03"
                                          "Chcete vytvořit novou skladovou kartu?"_kam)),
            std::string::npos);
}

TEST_F(StockMovementsProgramTest, ATransferTargetWithoutACardPassesWhileTheCheckIsOff) {
  EXPECT_EQ(TransferTargetQuestions("0"), 0);
}

TEST_F(StockMovementsProgramTest, ATransferTargetWithItsCardPassesTheCheck) {
  EXPECT_EQ(TransferTargetQuestions("", true), 0);
}

}  // namespace
}  // namespace orb::testing
