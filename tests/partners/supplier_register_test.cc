// The supplier register without its screens: the marks summary, the text
// filter, "Konverze DIČ pro EU" over a small file, the DIČ check of VAT
// payers, the country taken from and locked by an EU prefix, the offer to
// carry a changed IČ into the received invoices (over a small file of
// them), and the list rows.
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "partners/screens/supplier_register.h"
#include "partners_fixture.h"
#include "common/enum_names.h"
#include "records/invoices/received_invoice_files.h"
#include "records/shell/install_record.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_browser.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "common/group_totals.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners::test {
namespace {

class SupplierRegisterTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    SupplierRegister() = TSupplierRegisterState{};
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    SupplierRegister() = TSupplierRegisterState{};
    ui::BrowseRowsState().TextFilterSearch.clear();
    TPartnersTest::TearDown();
  }
  // The received invoices with one invoice of IČ 12345678 paid to the
  // account 123456 at the bank 0800, and another paid elsewhere.
  void OpenReceivedInvoices() {
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/DOFAKTUH", dir.path() + "/DOFAKTUR");
    for (auto [number, account] : {std::pair{"1", "123456"}, std::pair{"2", "999"}}) {
      invoices::TReceivedInvoiceHeader h{};
      h.CISLOFA = number;
      h.ICO = "12345678";
      h.UCTBANKY = account;
      h.KODBANKY = "0800";
      invoices::NormalizeReceivedInvoiceHeader(h);
      ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    }
  }
  std::string InvoiceIco(std::string_view number) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    invoices::NormalizeReceivedInvoiceHeader(h);
    EXPECT_TRUE(recfile::ReadRecordByKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1));
    recfile::ResetEngineStatus();
    return h.ICO.str();
  }
  std::vector<std::string> reports, warnings;
};

TSupplierRecord Supplier(std::string_view number, std::string_view taxId, uint8_t kind = 1) {
  TSupplierRecord r{};
  r.CisDoda = number;
  r.DicDoda = taxId;
  r.Typ = kind;
  NormalizeSupplierRecord(r);
  return r;
}

TEST_F(SupplierRegisterTest, TheSummaryCountsMarksWithTheirCzechEnding) {
  const struct {
    int32_t count;
    std::string text;
  } cases[] = {{0, " Vybráno : 0    vět "}, {1, " Vybráno : 1    věta"}, {2, " Vybráno : 2    věty"},
               {4, " Vybráno : 4    věty"}, {5, " Vybráno : 5    vět "}, {12, " Vybráno : 12   vět "}};
  for (const auto& c : cases) EXPECT_EQ(KamenickyToUtf8(SupplierMarkSummary(c.count)), c.text) << c.count;
  SupplierFile().MarkCount = 0;
  CountSupplierMark(true);
  CountSupplierMark(true);
  CountSupplierMark(false);
  EXPECT_EQ(SupplierFile().MarkCount, 1);
  ResetSupplierMarks();
  EXPECT_EQ(SupplierFile().MarkCount, 0);
}

TEST_F(SupplierRegisterTest, TheTextFilterSearchesNamesAndAddressesButNotNumbersOrPhones) {
  TSupplierRecord r = Supplier("4711", "0");
  r.Adresa2 = "Brno";
  r.STelefon = "602111";
  r.OFax = "777";
  NormalizeSupplierRecord(r);
  const struct {
    const char* search;
    bool found;
  } cases[] = {{"BRNO", true}, {"RN", true}, {"4711", false}, {"602", false}, {"777", false}, {"PRAHA", false}};
  for (const auto& c : cases) {
    ui::BrowseRowsState().TextFilterSearch = c.search;
    EXPECT_EQ(SupplierMatchesFilter(RecordBytes(r)), c.found) << c.search;
  }
}

TEST_F(SupplierRegisterTest, OldTaxIdsBecomeTheEuFormAndOnlyChangedRecordsCount) {
  OpenSupplierFile();
  AddTo(SupplierFile().File, Supplier("1", "123-45678901"));
  AddTo(SupplierFile().File, Supplier("2", "1234-5678"));
  AddTo(SupplierFile().File, Supplier("3", "CZ12345678"));
  AddTo(SupplierFile().File, Supplier("4", "12-345678"));
  ScriptAnswers({true, true});
  ConvertSupplierTaxIds(SupplierFile().File);
  const auto after = InKeyOrder<TSupplierRecord>(SupplierFile().File, 1);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].DicDoda.view(), "CZ45678901      ");
  EXPECT_EQ(after[0].KodFu.view(), "123");
  EXPECT_EQ(after[1].DicDoda.view(), "1234-5678       ");
  EXPECT_EQ(after[2].DicDoda.view(), "CZ12345678      ");
  EXPECT_EQ(after[3].DicDoda.view(), "12-345678       ");
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(after[i].KodFu.view(), "") << i;
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Převedeno 1 záznamů."));
  ConvertSupplierTaxIds(SupplierFile().File);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_THAT(reports[1], HasSubstr("Žádné vyhovující číslo pro převod."));
  EXPECT_THAT(PlainMessageText(AskedQuestions()[0]), HasSubstr("Převedená DIČ nelze vrátit zpět do původního tvaru."));
}

TEST_F(SupplierRegisterTest, VatPayersAndRegisteredEuPersonsNeedTheirTaxId) {
  const struct {
    uint8_t kind;
    const char* taxId;
    bool saved;
  } cases[] = {{1, "", true}, {0, "", false}, {3, "0", false},         {0, "CZ12345678", true},
               {2, "", true}, {4, "", true},  {3, "DE123456789", true}};
  for (const auto& c : cases) {
    warnings.clear();
    EXPECT_EQ(SupplierTaxIdPresent(Supplier("1", c.taxId, c.kind)), c.saved) << int(c.kind) << c.taxId;
    if (c.saved) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("Chybí daňové identifikační číslo."));
    }
  }
}

TEST_F(SupplierRegisterTest, AnEuPrefixSetsTheCountryAndLocksItWhileTheSwitchIsOn) {
  const struct {
    const char* setting;
    const char* taxId;
    const char* country;
    bool locked;
  } cases[] = {{nullptr, "EL123456789", "GR", true},
               {"1", "DE123456789", "DE", true},
               {"1", "12345678", "CZ", false},
               {"0", "EL123456789", "CZ", false},
               {"1", "XX123", "CZ", false}};
  for (const auto& c : cases) {
    if (c.setting != nullptr) shell::GlobalSettings().Values["DPH/EU_KodZemeVerzusDic"] = c.setting;
    TSupplierRecord r = Supplier("1", c.taxId);
    TakeCountryFromTaxId(r);
    EXPECT_EQ(r.Zeme.view(), c.country) << c.taxId << " " << (c.setting ? c.setting : "default");
    EXPECT_EQ(CountryLockedByTaxId(r.DicDoda.view()), c.locked) << c.taxId;
  }
}

TEST_F(SupplierRegisterTest, TheIcoChangeIsOfferedOnlyFromTheMenuAndNotForAClearedIco) {
  OpenReceivedInvoices();
  TSupplierRecord before = Supplier("1", "0");
  before.IcoDoda = "12345678";
  before.UcetBa = "123456";
  before.KodBanky = "0800";
  NormalizeSupplierRecord(before);
  TSupplierRecord changed = before, cleared = before;
  changed.IcoDoda = "87654321";
  cleared.IcoDoda = "";
  NormalizeSupplierRecord(cleared);

  OfferIcoChange(before, changed);
  EXPECT_TRUE(questions.empty()) << "a pick list or another module's card";
  SupplierRegister().MenuCommand = true;
  OfferIcoChange(before, cleared);
  OfferIcoChange(before, before);
  EXPECT_TRUE(questions.empty());
  answer = false;
  OfferIcoChange(before, changed);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("[12345678] -> [87654321]"));
  EXPECT_THAT(questions[0], HasSubstr("Chcete abych doplnil nové < IČ> do všech přijatých faktur ?"));
  EXPECT_EQ(InvoiceIco("1"), "12345678");
  answer = true;
  OfferIcoChange(before, changed);
  // The invoice of the supplier's account and bank takes the new IČ.
  EXPECT_EQ(InvoiceIco("1"), "87654321");
  EXPECT_EQ(InvoiceIco("2"), "12345678");
}

// A save refused for the missing DIČ does not offer to rewrite the received
// invoices; once the DIČ is there the offer comes, and only for a supplier
// already in the file.
TEST_F(SupplierRegisterTest, ARefusedSaveLeavesTheReceivedInvoicesAlone) {
  OpenReceivedInvoices();
  SupplierRegister().MenuCommand = true;
  answer = true;
  TSupplierRecord saved = Supplier("1", "CZ12345678", 0);
  saved.UcetBa = "123456";
  saved.KodBanky = "0800";
  NormalizeSupplierRecord(saved);
  TSupplierRecord r = saved;
  r.DicDoda = "";
  NormalizeSupplierRecord(r);
  r.IcoDoda = "87654321";
  EXPECT_FALSE(CheckSupplierSave(saved, r, true));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(InvoiceIco("1"), "12345678");
  r.DicDoda = "CZ87654321";
  NormalizeSupplierRecord(r);
  EXPECT_TRUE(CheckSupplierSave(saved, r, false));
  EXPECT_TRUE(questions.empty()) << "a new supplier";
  EXPECT_TRUE(CheckSupplierSave(saved, r, true));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(InvoiceIco("1"), "87654321");
}

// The payment form typed in lower case into the card is saved in upper case.
TEST_F(SupplierRegisterTest, TheCardKeepsThePaymentFormInUpperCase) {
  common::ResetStringCache();
  common::AccountSetHooks.Open.Set([] { return true; });
  common::AccountSetHooks.Load.Set([](bool) { common::StoreCachedString(24, "321"); });
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord a{};
  a.SuAu = "321000";
  codelists::NormalizeAccountRecord(a);
  AddTo(codelists::Chart().File, a);
  OpenSupplierFile();
  using platform::kKeyEnter;
  // Up to the payment form; the account is checked against the chart.
  Keys().Key(kKeyEnter).Type("321000").Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("i").Key(platform::KeyF(2));
  EditSupplierRecord(SupplierFile().File, true, false);
  const std::vector<TSupplierRecord> rows = InKeyOrder<TSupplierRecord>(SupplierFile().File, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SuAuDoda.str(), "321000");
  EXPECT_EQ(rows[0].FormaUhr.str(), "I");
  EXPECT_EQ(common::TrimText(rows[0].Oblast.view()), "");
  CloseSupplierFile();
  codelists::ClearAccountBrowseFilter();
  codelists::CloseChartOfAccounts();
  common::ResetStringCache();
  common::ResetAccountSetHooks();
}

// Esc in the account field lifts the account list's limit again: the
// supplier list is not left filtered by the accounts' set.
TEST_F(SupplierRegisterTest, EscInTheAccountFieldLiftsTheAccountListsLimit) {
  codelists::OpenChartOfAccounts();
  OpenSupplierFile();
  recfile::TRecordFile* file = SupplierFile().File;
  AddTo(file, Supplier("1", "0"));
  ASSERT_TRUE(recfile::ReadRecordAt(file, RecordBytes(SupplierFile().Record), 1));
  SupplierFile().Saved = SupplierFile().Record;
  file->CurrentRecord = 1;
  // The limit as the account field waits for its key.
  int limited = -1;
  Keys().Key(platform::kKeyEnter).Call([&] { limited = codelists::Chart().FilterKind; }).Key(platform::kKeyEsc);
  EditSupplierRecord(file, true, true);
  EXPECT_EQ(limited, 24);
  EXPECT_EQ(codelists::Chart().FilterKind, 0);
  EXPECT_FALSE(ui::IsSelectionBrowse());
  CloseSupplierFile();
  codelists::CloseChartOfAccounts();
}

// While the card is edited the tax office shows for a natural person only.
TEST_F(SupplierRegisterTest, TheTaxOfficeIsHiddenUnlessTheSupplierIsANaturalPerson) {
  OpenSupplierFile();
  for (const uint8_t person : {uint8_t(0), uint8_t(1)}) {
    TSupplierRecord r = Supplier("1", "0");
    r.FyzOsoba = person;
    r.FinUrad = "Brno";
    NormalizeSupplierRecord(r);
    recfile::TRecordFile* file = SupplierFile().File;
    if (person == 0) AddTo(file, r);
    else ASSERT_TRUE(recfile::UpdateRecord(file, RecordBytes(SupplierFile().Record), RecordBytes(r), 1));
    ASSERT_TRUE(recfile::ReadRecordAt(file, RecordBytes(SupplierFile().Record), 1));
    SupplierFile().Saved = SupplierFile().Record;
    file->CurrentRecord = 1;
    int hidden = -1;
    MessageLineHook.Set([&](std::string_view hint) {
      auto* form = static_cast<ui::TEntryScreen*>(file->Form);
      if (hint != std::string_view("Účet"_kam) || form == nullptr) return;
      for (ui::TEntryField* f = form->first; f != nullptr; f = f->next)
        if (f->number == 9) hidden = (f->flags & ui::effHidden) != 0 ? 1 : 0;
    });
    Keys().Key(platform::kKeyEnter).Key(platform::kKeyEsc);
    EditSupplierRecord(file, true, true);
    MessageLineHook.Reset();
    EXPECT_EQ(hidden, person == 0 ? 1 : 0) << int(person);
  }
  CloseSupplierFile();
}

// The tax office is protected for anyone but a natural person: "A" typed in
// the flag opens it at once, the next field, and what is typed there is saved.
TEST_F(SupplierRegisterTest, TheTaxOfficeTakesTextAsSoonAsTheSupplierIsANaturalPerson) {
  OpenSupplierFile();
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view hint) { hints.push_back(PlainMessageText(hint)); });
  ScriptAnswers({false});  // the empty country list's EU fill
  using platform::kKeyTab;
  for (int i = 0; i < 8; ++i) Keys().Key(kKeyTab);       // up to "Fyzická osoba"
  Keys().Type("A").Type("Brno").Key(platform::KeyF(2));  // the one-letter field moves on by itself
  EditSupplierRecord(SupplierFile().File, true, false);
  MessageLineHook.Reset();
  const auto person = std::find(hints.begin(), hints.end(), "Fyzická osoba, u ní platí oznamovací povinnost");
  ASSERT_NE(person, hints.end());
  ASSERT_NE(person + 1, hints.end());
  EXPECT_EQ(person[1], "Finanční úřad");
  const std::vector<TSupplierRecord> rows = InKeyOrder<TSupplierRecord>(SupplierFile().File, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FyzOsoba, 1);
  EXPECT_EQ(common::TrimText(rows[0].FinUrad.view()), "Brno");
  CloseSupplierFile();
}

TEST_F(SupplierRegisterTest, TheSubjectTypesFollowTheCountryOnlyWithTheSetting) {
  const auto allowed = [] {
    std::string s;
    for (int k = 0; k <= 6; ++k)
      s += common::EnumNamesState().allowedVatPayerKinds.test(size_t(k)) ? char('0' + k) : '.';
    return s;
  };
  SetAllowedSubjectTypes("CZ");
  EXPECT_EQ(allowed(), "0123456") << "the setting off";
  shell::InstallationRecord().InsOmezeniVyberu = 1;
  const struct {
    const char* country;
    const char* kinds;
  } cases[] = {{"CZ", "012...."}, {"GR", "...34.."}, {"DE", "...34.."}, {"US", ".....56"}, {"", "0123456"}};
  for (const auto& c : cases) {
    SetAllowedSubjectTypes(c.country);
    EXPECT_EQ(allowed(), c.kinds) << c.country;
  }
  shell::InstallationRecord().InsOmezeniVyberu = 0;
  common::ResetEnumNamesState();
}

TEST_F(SupplierRegisterTest, AnIcoFieldLooksUpByKey4AndLetsNinesThrough) {
  OpenSupplierFile();
  TSupplierRecord r = Supplier("3", "0");
  r.IcoDoda = "123";
  NormalizeSupplierRecord(r);
  AddTo(SupplierFile().File, r);
  CloseSupplierFile();
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(2); });  // back to the field
  ui::CodeLookup.LookupKeyNumber = 2;
  uint8_t code = 0;
  std::string message;
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"00000123", true}, {"99999999", true}, {"00000124", false}};
  for (const auto& c : cases) {
    ui::TEntryField f = codelists::test::Typed(c.typed);
    EXPECT_EQ(PickSupplier(f, code, message), c.accepted) << c.typed;
    EXPECT_FALSE(IsSupplierFileOpen()) << "opened and closed again";
    EXPECT_EQ(ui::CodeLookup.LookupKeyNumber, 2) << "the lookup key restored";
    EXPECT_FALSE(ui::CodeLookup.AcceptAllNines);
  }
  OpenSupplierFile();
  ui::TEntryField number = codelists::test::Typed("3"), missing = codelists::test::Typed("4");
  ui::CodeLookup.LookupKeyNumber = 1;
  EXPECT_TRUE(ValidateSupplierNumber(number, code, message));
  EXPECT_FALSE(ValidateSupplierNumber(missing, code, message));
  ui::ResetCodeLookup();
}

TEST_F(SupplierRegisterTest, ListRowsFollowTheOrder) {
  TSupplierRecord r = Supplier("7", "CZ1");
  r.NazDoda1 = "Dodavatel";
  r.Adresa1 = "Ulice 1";
  r.Adresa2 = "Brno";
  r.IcoDoda = "1";
  NormalizeSupplierRecord(r);
  const std::string name = Pad("Dodavatel", 20) + " " + Pad("Ulice 1", 20) + " " + Pad("Brno", 19);
  const std::string bank = "               0 0000                0 ";
  EXPECT_EQ(SupplierListRow(r, 1), "      7 " + name + " " + bank);
  EXPECT_EQ(SupplierListRow(r, 2), " " + name + "      7 " + bank);
  EXPECT_EQ(SupplierListRow(r, 3), " " + bank + " " + name + "      7");
  EXPECT_EQ(SupplierListRow(r, 4), " 00000001 " + name + "      7 " + bank);
  EXPECT_EQ(SupplierListRow(r, 5), " " + Pad("CZ1", 16) + " " + name + "      7 " + bank);
}

}  // namespace
}  // namespace orb::partners::test
