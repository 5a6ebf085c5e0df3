// The customer card on screen: command 412 through a new customer typed
// into the fixed card and saved, the card built from a user form in the
// forms folder, the bulk change through its form, the extra data window and
// the register settings dialog.
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/currencies.h"
#include "partners/screens/customer_card.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/partners_init.h"
#include "partners_fixture.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/user_forms.h"
#include "ui/lists/code_lookup.h"
#include "common/group_totals.h"
#include "ui/lists/record_form.h"

namespace orb::partners::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class CustomerCardTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    CustomerRegister() = TCustomerRegisterState{};
    CustomerCardOptions() = TCustomerCardOptions{};
    CustomerCardSets() = TCustomerCardSets{};
    CustomerCardFormName().clear();
    forms = std::filesystem::path(shell::NativePath(shell::GetFormsFolder()));
    std::filesystem::create_directories(forms);
  }
  void TearDown() override {
    ui::PickFormHook.Reset();
    WarningHook.Reset();
    WarningQuestionHook.Reset();
    CustomerCardFormName().clear();
    codelists::ClearAccountBrowseFilter();
    codelists::CloseChartOfAccounts();
    common::ResetStringCache();
    common::ResetAccountSetHooks();
    TPartnersTest::TearDown();
  }
  void WriteForm(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream f(forms / name, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  // The card built on the open file, its tags in field order.
  std::vector<int> CardTags() {
    OpenCustomerCard(CustomerFile().File, false);
    std::vector<int> tags;
    for (ui::TEntryField* f = static_cast<ui::TEntryScreen*>(CustomerFile().File->Form)->first; f != nullptr;
         f = f->next)
      tags.push_back(f->tag);
    ui::CloseRecordFormWindow(CustomerFile().File);
    ui::DisposeRecordForm(CustomerFile().File);
    return tags;
  }
  // The accounts of new customers are checked against the chart, the
  // customer account also against account set 23.
  static void OpenChartWithCustomerAccounts() {
    common::ResetStringCache();
    common::AccountSetHooks.Open.Set([] { return true; });
    common::AccountSetHooks.Load.Set([](bool) { common::StoreCachedString(23, "311"); });
    codelists::OpenChartOfAccounts();
    for (const char* account : {"311000", "324000"}) {
      codelists::TAccountRecord a{};
      a.SuAu = account;
      codelists::NormalizeAccountRecord(a);
      AddTo(codelists::Chart().File, a);
    }
  }
  std::filesystem::path forms;
};

TEST_F(CustomerCardTest, EveryTagHasItsOwnKeywordFoundInAnyCase) {
  common::TStringHashTable table;
  common::HashTableInit(table, 101, 0, 2);
  CustomerFormKeywords(table);
  std::set<std::string> seen;
  for (int tag = 1; tag <= 95; ++tag) {
    const std::string keyword(CustomerFormKeyword(tag));
    ASSERT_FALSE(keyword.empty()) << tag;
    EXPECT_TRUE(seen.insert(keyword).second) << keyword;
  }
  EXPECT_EQ(CustomerFormKeyword(96), "");
  const struct {
    const char* text;
    uint32_t tag;
  } cases[] = {{"nazev1", 8}, {"SuAuZ", 7}, {"k", 4}, {"DALSI", 54}, {"hdodlzbyv", 94}, {"PNDL", 95}, {"v9", 85}};
  for (const auto& c : cases) {
    uint32_t tag = 0;
    EXPECT_TRUE(common::HashTableFind(table, c.text, tag)) << c.text;
    EXPECT_EQ(tag, c.tag) << c.text;
  }
  common::HashTableFree(table);
}

// The message-line texts are the system's own, their odd letters included.
TEST_F(CustomerCardTest, FieldDescriptionsAreTheSystemsOwnTexts) {
  const struct {
    int tag;
    const char* text;
  } cases[] = {
      {0, ""},
      {14, "Příjemce - adresa, ulice "},
      {21, "Číslo formuláře opro tisk"},
      {57, "Datum uzav²ení karty odběratele"},
      {92, "ABC-Hodnota vystavených dodacích listů "},
      {95, "ABC-Počet nefakturovaných DL"},
      {96, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CustomerFieldDescription(c.tag), Utf8ToKamenicky(c.text)) << c.tag;
}

TEST_F(CustomerCardTest, AUserFormInTheFormsFolderPlacesTheCardAndItsSets) {
  OpenCustomerFile();
  // Without the form the card has its fixed layout, closed by the button.
  const std::vector<int> fixed = CardTags();
  ASSERT_EQ(fixed.size(), 48u);
  EXPECT_EQ(fixed.front(), 1);
  EXPECT_EQ(fixed.back(), 54);
  EXPECT_TRUE(CustomerCardSets().required.empty());
  WriteForm(kDefaultCustomerCardForm,
            {"Karta", "[ZAKAZEDITACE]", "@IDENCIS", "[POVINNEVYPLNENIPOLE]", "@NAZEV1 @PSC", "[FORMULAR_H]",
             "Cislo @CISLO  ICO @IDENCIS", "Nazev @NAZEV1", "PSC @PSC  Mena @CM  @TX3"});
  EXPECT_EQ(CardTags(), (std::vector<int>{1, 2, 8, 17, 52}));
  EXPECT_TRUE(CustomerCardSets().readOnly.count(2));
  for (int tag : {0, 58, 73, 86, 87, 96}) EXPECT_TRUE(CustomerCardSets().readOnly.count(tag)) << tag;
  EXPECT_EQ(CustomerCardSets().required, (std::set<int>{8, 17}));
  CloseCustomerFile();
}

TEST_F(CustomerCardTest, TheChosenCardFormReplacesTheCard) {
  WriteForm("SCR_ODBK.F02", {"Jina", "[FORMULAR_H]", "@NAZEV1", "@OBEC"});
  OpenCustomerFile();
  std::string offered;
  ui::PickFormHook.Set([&](std::string_view mask, std::string& name) {
    offered = mask;
    name = "SCR_ODBK.F02";
    return true;
  });
  OpenCustomerCard(CustomerFile().File, false);
  ChooseCustomerCardForm(CustomerFile().File);
  EXPECT_THAT(offered, HasSubstr("SCR_ODBK.F??"));
  EXPECT_EQ(CustomerCardFormName(), "SCR_ODBK.F02");
  // Reopened beside the list, where 25 rows leave it no room: the next
  // edit builds it from the chosen form.
  EXPECT_EQ(CustomerFile().File->Form, nullptr);
  EXPECT_EQ(CardTags(), (std::vector<int>{8, 12}));
  CloseCustomerFile();
}

TEST_F(CustomerCardTest, TheBulkChangeFormGivesItsFieldsButNeverTheNumber) {
  WriteForm("SCR_ODBO.F01", {"Oprava", "[FORMULAR_H]", "Nazev2 @NAZEV2", "Cislo @CISLO", "Trasa @TR"});
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  ui::PickFormHook.Set([](std::string_view, std::string& name) {
    name = "SCR_ODBO.F01";
    return true;
  });
  OpenCustomerFile();
  TCustomerRecord t = Customer("1", "Alfa");
  Keys().Type("Pobocka").Key(kKeyEnter).Type("77").Key(kKeyEnter).Key(kKeyEnter);
  const std::vector<int> chosen = ChooseCustomerBulkChange(t);
  EXPECT_EQ(chosen, (std::vector<int>{10, 50}));
  EXPECT_EQ(common::TrimText(t.NazOdbe2.view()), "Pobocka");
  EXPECT_EQ(t.Trasa, 77);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings[0], HasSubstr("Použití proměnné je zakázáno"));
  // Esc leaves the form: nothing is chosen.
  Keys().Key(kKeyEsc);
  TCustomerRecord u = Customer("2", "Beta");
  EXPECT_TRUE(ChooseCustomerBulkChange(u).empty());
  CloseCustomerFile();
}

TEST_F(CustomerCardTest, TheSettingsDialogKeepsDefaultsForBlankCaptions) {
  OpenChartWithCustomerAccounts();
  OpenCustomerFile();
  TPartnerAnalysisSettings& s = CustomerRegisterSettings();
  // From the first field: the two accounts and the menu caption kept,
  // caption 0 typed, caption 1 cleared; F2.
  ui::DialogState().DialogStartField = 0;
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("Velkoobchod").Key(kKeyEnter).Key(kKeyEnter);  // and past its menu flag
  Keys().Key(uint16_t(25)).Key(KeyF(2));
  const bool ok = EditCustomerSettings(s);
  ui::ResetDialogState();
  ASSERT_TRUE(ok);
  EXPECT_EQ(common::TrimText(s.selectionCaptions[0]), "Velkoobchod");
  EXPECT_EQ(s.selectionCaptions[1], std::string("Výběr.1"_kam));
  EXPECT_EQ(s.selectionCaption, std::string("Vlastní výběr"_kam));
  TPartnerAnalysisSettings reread;
  ResetPartnerAnalysis(reread);
  EXPECT_EQ(common::TrimText(reread.selectionCaptions[0]), "Velkoobchod");
  CloseCustomerFile();
  codelists::CloseChartOfAccounts();
}

// Command 412 from the dispatcher: a new customer with only its name, the
// currency and the postal code typed, saved with F2 and shown in the list.
TEST_F(CustomerCardTest, Command412KeepsANewCustomerTypedIntoTheCard) {
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  // The chart and the currencies are not looked at on this path.
  for (const char* tag : {"CA", "SA", "CUR"})
    shell::RegisterFileSet(
        tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
  InitPartners();
  // The country list's offer to fill the EU countries is declined.
  WarningQuestionHook.Set([](std::string_view) { return false; });
  OpenCountryFile();
  TCountryRecord cz{};
  cz.Kod = "CZ";
  cz.Nazev1 = "Česká republika"_kam;
  cz.Mena = "CZK";
  NormalizeCountryRecord(cz);
  AddTo(CountryFile().File, cz);
  CloseCountryFile();
  OpenChartWithCustomerAccounts();
  codelists::OpenCurrencies();
  codelists::TCurrencyRecord czk{};
  czk.Kod = "CZK";
  czk.CiselnyKod = "203";
  AddTo(codelists::CurrencyList().File, czk);
  codelists::CloseCurrencies();
  OpenCustomerFile();
  AddTo(CustomerFile().File, Customer("1", "Beta"));
  CloseCustomerFile();
  L(KeyF(3));
  for (int i = 0; i < 14; ++i) Keys().Key(kKeyEnter);  // number ... correction kept
  Keys().Type("CZK").Key(kKeyEnter);
  Keys().Type("Alfa s.r.o.").Key(kKeyEnter);
  for (int i = 0; i < 3; ++i) Keys().Key(kKeyEnter);  // name 2, name 3, street
  Keys().Type("110 00");
  Keys().Key(KeyF(2));
  // Saved, the card (a dialog over the list) closes on the list.
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(412));
  OpenCustomerFile();
  const auto rows = InKeyOrder<TCustomerRecord>(CustomerFile().File, 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].CislOdbe.str(), "     2");
  EXPECT_EQ(common::TrimText(rows[1].NazOdbe1.view()), "Alfa s.r.o.");
  EXPECT_EQ(rows[1].KodMeny.str(), "CZK");
  EXPECT_EQ(rows[1].Psc.str(), "11000");
  EXPECT_EQ(rows[1].SuAuOdbe.str(), "311000");
  EXPECT_EQ(rows[1].SuAuZalo.str(), "324000");
  CloseCustomerFile();
  codelists::CloseChartOfAccounts();
}

// The two entry-field checks other modules pick customers with: by number
// on the open file (key 1), by IČ opening the file for the time (key 2). A
// known value passes without a question (the number leaves its customer in
// the buffer); an unknown one asks for the list or a new record, and "back"
// refuses it.
TEST_F(CustomerCardTest, PickByNumberAndByIcoAcceptOrRefuse) {
  OpenCustomerFile();
  AddTo(CustomerFile().File, Customer("7", "Alfa", "12345678"));
  CloseCustomerFile();
  std::vector<std::string> asked;
  ui::ListOrNewCodeHook.Set([&](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return uint8_t(2);
  });
  struct TCase {
    bool byNumber;
    const char* typed;
    bool accepted;
  } cases[] = {{true, "7", true}, {true, "8", false}, {false, "12345678", true}, {false, "87654321", false}};
  for (const TCase& c : cases) {
    if (c.byNumber) OpenCustomerFile();
    asked.clear();
    ui::TEntryField field;
    field.flags = ui::effValueDiffers;
    field.text = c.typed;
    uint8_t code = 0;
    std::string message;
    const bool ok = c.byNumber ? PickCustomerByNumber(field, code, message) : PickCustomer(field, code, message);
    EXPECT_EQ(ok, c.accepted) << c.typed;
    EXPECT_EQ(asked.size(), c.accepted ? 0u : 1u) << c.typed;
    if (c.accepted && c.byNumber) {
      EXPECT_EQ(common::TrimText(CustomerFile().Record.NazOdbe1.view()), "Alfa") << c.typed;
    }
    // The pick by IČ leaves the file as it found it: closed.
    EXPECT_EQ(IsCustomerFileOpen(), c.byNumber) << c.typed;
    if (c.byNumber) CloseCustomerFile();
  }
  ui::ListOrNewCodeHook.Reset();
}

// The fixed card in its window of rows 5 to 22, over the list: it scrolls
// inside the window, and the section lines and titles move with the fields.
// Beside the list (the browse's start) 25 rows leave no room for its 18
// rows, so no card stands over the list then.
TEST_F(CustomerCardTest, TheFixedCardScrollsInItsWindowWithItsSectionTitles) {
  OpenCustomerFile();
  OpenCustomerCard(CustomerFile().File, true);
  EXPECT_EQ(CustomerFile().File->Form, nullptr);
  EXPECT_EQ(CustomerFile().File->FormWindow, nullptr);
  OpenCustomerCard(CustomerFile().File, false);
  auto* s = static_cast<ui::TEntryScreen*>(CustomerFile().File->Form);
  ASSERT_NE(s, nullptr);
  EXPECT_THAT(Row(5), HasSubstr("╔═════════════════════════════ Odběratel ══"));
  EXPECT_THAT(Row(6), HasSubstr("║ Číslo : [      ]  SuAu : [      ]"));
  EXPECT_THAT(Row(8), HasSubstr("Zákaz slevy : [N]   Korekce : ["));
  // The fixed card's own pictures, where a user form's keyword gives another.
  const std::map<int, std::string> pictures = {{9, "99"}, {19, "###"}, {20, "#.###%"}, {32, "!"}, {52, "!AA"}};
  for (ui::TEntryField* f = s->first; f != nullptr; f = f->next)
    if (pictures.count(f->tag) != 0) {
      EXPECT_EQ(f->picture, pictures.at(f->tag)) << f->tag;
    }
  EXPECT_THAT(Row(10), HasSubstr("║────────── Adresa odběratele ────────────────── Adresa příjemce ───── ║"));
  EXPECT_THAT(Row(16), HasSubstr("║────────── Statutární zástupce ───────────── Bankovní spojení ─────── ║"));
  EXPECT_THAT(Row(19), HasSubstr("║────────── Zmocněnec pro jednání ─────────── Doplňující údaje ─────── ║"));
  EXPECT_THAT(Row(22), HasSubstr("╚══════"));
  EXPECT_EQ(Row(23).substr(0, 4), "    ") << "nothing drawn below the window";
  // At the e-mail field (row 20 of the card) the view has moved down.
  for (ui::TEntryField* f = s->first; f != nullptr; f = f->next)
    if (f->tag == 44) s->current = f;
  ui::DrawEntryScreen(*s);
  EXPECT_THAT(Row(6), HasSubstr("║────────── Adresa odběratele ────────────────── Adresa příjemce ───── ║"));
  EXPECT_THAT(Row(18), HasSubstr("║────────────────────────────────────────────────────────────────────"));
  EXPECT_THAT(Row(19), HasSubstr("║Poznámka ["));
  EXPECT_THAT(Row(21), HasSubstr("║ EMail : ["));
  EXPECT_THAT(Row(22), HasSubstr("╚══════"));
  ui::CloseRecordFormWindow(CustomerFile().File);
  ui::DisposeRecordForm(CustomerFile().File);
  CloseCustomerFile();
}

}  // namespace
}  // namespace orb::partners::test
