// The entry form of received invoices: the rules of single fields, a copy,
// and one whole invoice typed in the headless console, posted with F5 and
// saved with F2, read back from the tables.
#include "invoices/screens/received_invoice_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "invoices/received_fixture.h"
#include "invoices/screens/received_invoice_posting.h"
#include "invoices/core/received_invoice_vat.h"
#include "partners/core/suppliers.h"
#include "platform/keys.h"
#include "common/periods.h"
#include "partners/screens/small_lists.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/code_lookup.h"
#include "ui/tools/number_series.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class TReceivedFormTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-06";
  }
  void TearDown() override {
    ui::ResetNumberSeriesState();
    partners::CloseSupplierFile();
    TReceivedTest::TearDown();
  }
  // A domestic VAT payer with the bank account 1234567/0800.
  void AddSupplier() {
    partners::OpenSupplierFile();
    partners::InitNewSupplierRecord();
    partners::TSupplierRecord& s = partners::SupplierFile().Record;
    s.SuAuDoda = "321";
    s.IcoDoda = "12345678";
    s.DicDoda = "CZ12345678";
    s.FormaUhr = "P";
    s.UcetBa = "1234567";
    s.KodBanky = "0800";
    s.SpecSymb = "0";
    s.NazDoda1 = "Dodavatel s.r.o.";
    s.Zeme = "CZ";
    s.Typ = 0;
    partners::NormalizeSupplierRecord(s);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&s)));
    partners::CloseSupplierFile();
  }
  // Kind 1: half and half on two cost accounts of the invoice's remainder.
  void AddKind() {
    OpenReceivedInvoiceKindFile();
    TReceivedInvoiceKind k;
    InitReceivedInvoiceKind(k);
    k.Code = "1";
    k.Name = "Služby"_kam;
    k.Rows[0].Value = 50.0;
    k.Rows[0].DebitAccount = "518100";
    k.Rows[1].Value = 50.0;
    k.Rows[1].DebitAccount = "518200";
    NormalizeReceivedInvoiceKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceKindFile().File, reinterpret_cast<uint8_t*>(&k)));
  }
  void Enter(int times = 1) {
    for (int i = 0; i < times; ++i) Keys().Key(platform::kKeyEnter);
  }
  // A new invoice in the form, driven by the hooks set; the hint and
  // question hooks are reset afterwards.
  void RunNewInvoiceForm() {
    try {
      EditReceivedInvoice(ReceivedInvoiceFiles().Header, emNewInvoice);
    } catch (...) {
      ADD_FAILURE() << "the form waited for a key\n" << Screen();
    }
    MessageLineHook.Reset();
    QuestionHook.Reset();
  }
  // A new invoice entered with Enter up to the field of the hint, the text
  // typed there and Enter: the hints shown after it, each answered with
  // Esc, up to the one that last accepts (the form is left with Esc).
  std::vector<std::string> HintsAfterTyping(std::string_view hint, std::string_view text,
                                            const std::function<bool(const std::string&)>& last) {
    using namespace platform;
    std::vector<std::string> after;
    bool typed = false, done = false;
    QuestionHook.Set([](std::string_view) { return true; });
    MessageLineHook.Set([&](std::string_view shown) {
      if (shown.empty() || done) return;
      const std::string h = KamenickyToUtf8(shown);
      if (typed) {
        after.push_back(h);
        done = last(h) || after.size() > 5;
        Keys().Key(kKeyEsc);
      } else if (h == hint) {
        Keys().Type(text).Key(kKeyEnter);
        typed = true;
      } else {
        Keys().Key(kKeyEnter);
      }
    });
    RunNewInvoiceForm();
    EXPECT_TRUE(done) << Screen();
    return after;
  }
};

TEST_F(TReceivedFormTest, FieldRulesAndACopy) {
  OpenTables();
  // The supplier by the invoice's bank details fills the header.
  AddSupplier();
  partners::TSupplierRecord sup{};
  TReceivedInvoiceHeader bySupplier = Invoice("5", 100.0);
  bySupplier.NAZEDODA = "";
  bySupplier.TYPFAKT = 0;
  ASSERT_TRUE(FindSupplierOfReceivedInvoice(bySupplier, sup));
  FillReceivedInvoiceFromSupplier(sup, bySupplier);
  EXPECT_EQ(bySupplier.NAZEDODA.str(), "Dodavatel s.r.o.         ");
  EXPECT_EQ(bySupplier.TYPFAKT, 1);
  EXPECT_EQ(bySupplier.H_KOD_ZEME.str(), "CZ");
  TReceivedInvoiceHeader h = Invoice("5", 100.0);
  h.FORMAUHR = "D";
  AfterReceivedInvoicePaymentForm(h);
  EXPECT_EQ(Cents(h.FAKTKCS), -10000);
  h = Invoice("5", -20.0);
  h.FORMAUHR = "P";
  AfterReceivedInvoiceAmount(h);
  EXPECT_EQ(h.FORMAUHR.str(), "D");
  // The due date follows a changed issue date, or fills an empty one.
  h.DENVYSTA = D(1, 3, 2006);
  AfterReceivedInvoiceIssueDate(h, false);
  EXPECT_EQ(int32_t(h.DENSPLAT), D(29, 3, 2006));
  AfterReceivedInvoiceIssueDate(h, true);
  EXPECT_EQ(int32_t(h.DENSPLAT), D(15, 3, 2006));

  // A copy: a new number, today's dates, no due date, payment, closing or
  // posting data; the kind and the amounts stay.
  TReceivedInvoiceHeader stored = Invoice("7", 1190.0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, Bytes(stored)));
  TReceivedInvoiceHeader copy = stored;
  copy.DRUHFAKT = "  4";
  copy.UHRADKCS = 500.0;
  copy.DATUHRAD = D(10, 3, 2006);
  copy.DATLIKVI = D(11, 3, 2006);
  copy.DATUZ141 = D(31, 3, 2006);
  copy.UZAV_DPH = 1;
  copy.DATPREVZ = D(12, 3, 2006);
  PrepareReceivedInvoiceCopy(copy, ReceivedInvoiceFiles().Header);
  EXPECT_NE(copy.CISLOFA.str(), stored.CISLOFA.str());
  EXPECT_EQ(copy.DRUHFAKT.str(), "  4");
  EXPECT_EQ(int32_t(copy.DENVYSTA), D(20, 3, 2006));
  EXPECT_EQ(int32_t(copy.DATUSKUT), D(20, 3, 2006));
  EXPECT_EQ(int32_t(copy.DENSPLAT), 0);
  EXPECT_EQ(Cents(copy.UHRADKCS), 0);
  for (int32_t d : {copy.DATUHRAD, copy.DATLIKVI, copy.DATUZ141, copy.DATPREVZ}) EXPECT_EQ(d, 0);
  EXPECT_EQ(copy.UZAV_DPH, 0);
  EXPECT_EQ(Cents(copy.FAKTKCS), 119000);
  EXPECT_EQ(copy.OBDOBI.str(), "03-06");
}

// The section captions stand on lines of their own between the sections,
// and every prompt of the form stays whole beside them; the form's keys
// stand on the key row above the field's hint.
TEST_F(TReceivedFormTest, SectionCaptionsStandBetweenTheSectionsAndKeepEveryField) {
  OpenTables();
  std::string shown;
  MessageLineHook.Set([&](std::string_view hint) {
    if (shown.empty() && !hint.empty()) shown = Screen();  // the first field's hint
  });
  Keys().Key(platform::kKeyEsc);
  EditReceivedInvoice(ReceivedInvoiceFiles().Header, emNewInvoice);
  MessageLineHook.Reset();
  std::vector<std::string> rows;
  for (size_t at = 0, next; (next = shown.find('\n', at)) != std::string::npos; at = next + 1)
    rows.push_back(shown.substr(at, next - at));
  ASSERT_EQ(rows.size(), 25u) << shown;
  const struct {
    int row;
    std::vector<std::string> texts;
  } expected[] = {
      {3, {" Faktura : ", " Variabilní symbol : "}},
      {4, {" Druh FA : ", " Konstantní symbol : "}},
      {5, {"╟─ D o d a v a t e l ───", "───╢"}},
      {6, {"  Číslo účtu : ", " FO : ", " SuAu : "}},
      {7, {"       Název : "}},
      {8, {"      IČ/DIČ : ", "Země :", " Objednávka "}},
      {9, {"╟─ O d b ě r a t e l ───", "───╢"}},
      {10, {"  Číslo účtu : ", " Forma úhrady : "}},
      {11, {"╟───", "─ Cizí měna ───", "───╢"}},
      {12, {"  Datum uskutečnění : ", " Dne : ", " Kurz měny : "}},
      {13, {"  Datum vystavení   : ", " Měna: ", " Koef EURo : "}},
      {14, {"  Datum splatnosti  : ", " Hodnota v cizí měně : "}},
      {15, {"  Popis : ", "─ Úhrada faktury ───", "───╢"}},
      {16, {"  Částka k úhradě : ", " Dne: ", " Kč ║"}},
      {17, {"╟ DPH DPH.1─přijatá plnění tuzemsko──", " Úhrada v cizí měně :  "}},
      {22, {"  Není zd. plnění : ", " Evidováno: ", " Období: "}},
  };
  for (const auto& e : expected)
    for (const std::string& t : e.texts) EXPECT_THAT(rows[size_t(e.row - 1)], HasSubstr(t)) << shown;
  // The captions start where their sections do: the currency's above its
  // date, the payment's above its date.
  auto column = [&rows](int row, std::string_view text) {
    const std::string& r = rows[size_t(row - 1)];
    const size_t at = r.find(text);
    return at == std::string::npos ? -1 : int(std::count_if(r.begin(), r.begin() + long(at), [](char c) {
      return (uint8_t(c) & 0xC0) != 0x80;
    }));
  };
  // The form's keys on the key row (the field's hint goes to the bottom row).
  EXPECT_THAT(rows[23], HasSubstr("F2,Ctrl_F2-Uložení F5-Zaúčtování F10-Kurz F11-DPH ESC-Únik")) << shown;
  EXPECT_EQ(column(11, " Cizí měna "), column(12, " Dne : "));
  EXPECT_EQ(column(15, " Úhrada faktury "), column(16, " Dne: "));
}

// The VAT class field steps through the classes with the keys its hint
// names: the space bar and "+" forward, "-" back; the keypad's "+" (the
// form's fill key) comes back to the field with its hint.
TEST_F(TReceivedFormTest, TheClassFieldStepsWithTheKeysItsHintNames) {
  using namespace platform;
  OpenTables();
  const std::string_view classHint = "Typ pro účely DPH (přiznání a sestavy). Změna hodnoty : <Mezerník>, <+>, <->"_kam;
  auto shownClass = [] { return KamenickyToUtf8(ReceivedSupplyClassName(ReceivedInvoiceHeaderBuffer().TYPFAKT)); };
  std::vector<std::string> hints, classes;
  int visits = 0;
  bool done = false;
  QuestionHook.Set([](std::string_view) { return true; });
  MessageLineHook.Set([&](std::string_view hint) {
    hints.push_back(KamenickyToUtf8(hint));
    if (hint.empty() || done) return;
    if (hint == classHint) {
      classes.push_back(shownClass());
      // First the space bar and "+", then "-" and on to the next field.
      if (++visits == 1) Keys().Key(kKeySpace).Key(kKeyGreyPlus);
      else Keys().Key(uint16_t('-')).Key(kKeyEnter);
    } else if (visits == 0) {
      Keys().Key(kKeyEnter);
    } else {
      classes.push_back(shownClass());
      Keys().Key(kKeyEsc);
      done = true;
    }
  });
  try {
    EditReceivedInvoice(ReceivedInvoiceFiles().Header, emNewInvoice);
  } catch (...) {
    std::string all;
    for (const std::string& h : hints) all += h + "\n";
    ADD_FAILURE() << "the form waited for a key after the hints:\n" << all << Screen();
  }
  MessageLineHook.Reset();
  QuestionHook.Reset();
  ASSERT_EQ(classes.size(), 3u) << Screen();
  // Two steps forward, then one back: three different classes.
  EXPECT_NE(classes[1], classes[0]);
  EXPECT_NE(classes[2], classes[1]);
  EXPECT_NE(classes[2], classes[0]);
}

// A class stepped and left with an arrow key only passes the cursor on:
// the kind's class follows the field when it is left with Enter.
TEST_F(TReceivedFormTest, TheClassFieldLeftWithAnArrowKeyDoesNotApplyTheClass) {
  using namespace platform;
  for (uint16_t leave : {kKeyDown, kKeyUp, kKeyEnter}) {
    OpenTables();
    const std::string_view classHint =
        "Typ pro účely DPH (přiznání a sestavy). Změna hodnoty : <Mezerník>, <+>, <->"_kam;
    int visits = 0;
    bool done = false;
    uint8_t stepped = 0, kindClass = 0;
    QuestionHook.Set([](std::string_view) { return true; });
    MessageLineHook.Set([&](std::string_view hint) {
      if (hint.empty() || done) return;
      if (hint == classHint && visits == 0) {
        ++visits;
        Keys().Key(kKeySpace).Key(leave);
      } else if (visits == 0) {
        Keys().Key(kKeyEnter);
      } else {
        stepped = ReceivedInvoiceHeaderBuffer().TYPFAKT;
        kindClass = CurrentReceivedInvoiceKind().VatClass;
        Keys().Key(kKeyEsc);
        done = true;
      }
    });
    const uint8_t before = CurrentReceivedInvoiceKind().VatClass;
    RunNewInvoiceForm();
    ASSERT_TRUE(done) << leave;
    if (leave == kKeyEnter) {
      EXPECT_EQ(kindClass, stepped);
    } else {
      EXPECT_NE(stepped, before) << leave;
      EXPECT_EQ(kindClass, before) << leave;
    }
    CloseReceivedInvoiceFiles();
    FreeReceivedInvoiceLines();
    CurrentReceivedInvoiceKind() = TReceivedInvoiceKind{};
  }
}

// Without a kind, an amount in currency protects the amount to pay at once:
// the cursor goes on from the amount in currency past it.
TEST_F(TReceivedFormTest, AnAmountInCurrencyProtectsTheAmountToPayWithoutAKind) {
  OpenTables();
  const std::vector<std::string> hints =
      HintsAfterTyping("Částka v cizí měně", "100", [](const std::string&) { return true; });
  ASSERT_EQ(hints.size(), 1u) << Screen();
  EXPECT_EQ(hints[0], "Nárok na odpočet DPH: 1-plný, 0-bez nároku, K-krácení nároku), změna mezerníkem");
}

// The checker is a worker of the workers list and the period a period: an
// unknown worker opens the workers' screen, a month out of range is refused
// with its message; going back keeps the cursor in the field.
TEST_F(TReceivedFormTest, TheCheckerAndThePeriodAreCheckedOnLeaving) {
  const struct {
    std::string_view hint, typed;
    bool opensTheWorkers;
  } cases[] = {
      {"Číslo pracovníka, kterému byla předána faktura ke kontrole", "777", true},
      {"Účetní období  [MM-RR]", "13-06", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hint));
    OpenTables();
    std::vector<std::string> errors;
    ui::EntryErrorHook.Set([&](ui::TEntryScreen&, uint8_t, std::string_view m) { errors.push_back(std::string(m)); });
    // Esc leaves the workers' screen, then the form.
    const std::vector<std::string> after =
        HintsAfterTyping(c.hint, c.typed, [&c](const std::string& h) { return h == c.hint; });
    ui::EntryErrorHook.Reset();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), c.hint) << ::testing::PrintToString(after);
    if (c.opensTheWorkers) {
      EXPECT_GE(after.size(), 2u) << ::testing::PrintToString(after);
    } else {
      EXPECT_EQ(after.size(), 1u) << ::testing::PrintToString(after);
      EXPECT_FALSE(errors.empty());
    }
    CloseReceivedInvoiceFiles();
    FreeReceivedInvoiceLines();
    if (partners::IsWorkerFileOpen()) partners::CloseWorkerFile();
  }
}

// Bank details of no supplier in the register: the question "list or new"
// under the caption "Bankovní účet"; going back keeps the cursor in the
// field, the list gives the supplier chosen and the cursor goes on to the
// own account.
TEST_F(TReceivedFormTest, UnknownBankDetailsOfferTheSupplierList) {
  using namespace platform;
  AddSupplier();
  OpenTables();
  for (const uint8_t answer : {uint8_t(2), uint8_t(3)}) {
    SCOPED_TRACE(int(answer));
    std::vector<std::string> asked, hints;
    ui::ListOrNewCodeHook.Set([&](std::string_view text) {
      asked.push_back(KamenickyToUtf8(text));
      return answer;
    });
    MessageLineHook.Set([&](std::string_view t) {
      if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
    });
    Enter(2);                // 0, 1
    Keys().Type("2006001");  // 3
    Enter();
    Keys().Type("0308");  // 4
    Keys().Type("999");   // 6
    Enter();
    Keys().Type("0100");       // 7
    Enter();                   // 8: the look-up
    if (answer == 3) Enter();  // the supplier chosen in the list
    Keys().Key(kKeyEsc);       // "Hotovo ?" answered yes
    QuestionHook.Set([](std::string_view) { return true; });
    EditReceivedInvoice(ReceivedInvoiceFiles().Header, emNewInvoice);
    MessageLineHook.Reset();
    ui::ListOrNewCodeHook.Reset();
    ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(hints);
    EXPECT_THAT(asked[0], HasSubstr("Bankovní účet"));
    const auto specificSymbol = std::find(hints.begin(), hints.end(), "Specifický symbol");
    ASSERT_NE(specificSymbol, hints.end());
    ASSERT_NE(specificSymbol + 1, hints.end());
    if (answer == 2) {
      EXPECT_EQ(*(specificSymbol + 1), "Specifický symbol");
    } else {
      EXPECT_EQ(*(specificSymbol + 1), "Číslo účtu, ze kterého se má provést úhrada faktury");
      EXPECT_EQ(ReceivedInvoiceHeaderBuffer().NAZEDODA.str(), "Dodavatel s.r.o.         ");
    }
  }
}

TEST_F(TReceivedFormTest, AWholeInvoiceTypedPostedAndSaved) {
  using namespace platform;
  AddSupplier();
  AddKind();
  OpenTables();
  WriteReceivedInvoiceSeries({"", "40", "", 0});
  // The screen each time the cursor enters a field, by the field's hint.
  std::vector<std::pair<std::string, std::string>> screens;
  MessageLineHook.Set([&](std::string_view t) { screens.emplace_back(KamenickyToUtf8(t), Screen()); });

  // A field typed full moves on by itself.
  Enter();           // 0: number 1
  Keys().Type("1");  // 1: kind 1
  Enter();
  Keys().Type("2006001");  // 3
  Enter();
  Keys().Type("0308");     // 4
  Keys().Type("1234567");  // 6
  Enter();
  Keys().Type("0800");      // 7
  Enter();                  // 8: the supplier found, on to 17
  Enter(2);                 // 17, 18
  Enter();                  // 20
  Keys().Type("15032006");  // 21: date of supply
  Enter(3);                 // 22, 23, 24
  Keys().Type("1190");      // 30
  Enter();
  Enter(4);             // 31, 32, 33, 34
  Keys().Type("1000");  // 35: basic base
  Enter();
  Keys().Key(KeyF(5));  // the cost posting
  Enter();              // its document number: the lines come
  Keys().Key(KeyF(2));
  Keys().Key(KeyF(2));  // the save
  Keys().Key(kKeyEsc);  // the next new invoice, unchanged
  EditReceivedInvoice(ReceivedInvoiceFiles().Header, emNewInvoice);
  MessageLineHook.Reset();

  // When the cursor reached the basic VAT the VAT was there and the status
  // row showed no difference.
  const auto at = std::find_if(screens.begin(), screens.end(), [](const auto& p) { return p.first == "Daň"; });
  ASSERT_NE(at, screens.end());
  const auto vatScreen = std::find_if(at + 1, screens.end(), [](const auto& p) { return p.first == "Daň"; });
  ASSERT_NE(vatScreen, screens.end());
  EXPECT_THAT(vatScreen->second, HasSubstr("Dph 19% :          190.00"));
  EXPECT_THAT(vatScreen->second, HasSubstr("[DPH-plný nárok]"));
  // The status row stands on the window's bottom line: the claim kind and,
  // with no difference, only the double line.
  EXPECT_THAT(vatScreen->second, HasSubstr("╚═[DPH-plný nárok]═════════════════════════════════════════════════"));

  TReceivedInvoiceHeader h;
  ASSERT_TRUE(ReadStored("1", h)) << Screen();
  EXPECT_EQ(h.DRUHFAKT.str(), "  1");
  EXPECT_EQ(h.VARSYMB.str(), "   2006001");
  EXPECT_EQ(h.KONSTSYM.str(), " 308");
  EXPECT_EQ(h.NAZEDODA.str(), "Dodavatel s.r.o.         ");
  EXPECT_EQ(h.SUAUDODA.str(), "321000");
  EXPECT_EQ(h.ICO.str(), "12345678");
  EXPECT_EQ(h.TYPFAKT, 1);
  EXPECT_EQ(int32_t(h.DATUSKUT), D(15, 3, 2006));
  EXPECT_EQ(int32_t(h.DENSPLAT), D(3, 4, 2006));
  EXPECT_EQ(Cents(h.FAKTKCS), 119000);
  EXPECT_EQ(Cents(h.ZDPH_ZS_1), 100000);
  EXPECT_EQ(Cents(h.HDPH_ZS_1), 19000);
  EXPECT_EQ(h.VETYB141, 3);
  EXPECT_EQ(h.DOKLA141.str(), "    41");
  EXPECT_EQ(int32_t(h.DATLIKVI), D(20, 3, 2006));
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 3u);
  const struct {
    const char* key;
    const char* account;
    long long cents;
  } expected[3] = {
      {"         1 1", "343019", 19000}, {"         1 2", "518100", 50000}, {"         1 3", "518200", 50000}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[size_t(i)].CISRADKU.str(), expected[i].key);
    EXPECT_EQ(lines[size_t(i)].SUAUB.str(), expected[i].account);
    EXPECT_EQ(Cents(lines[size_t(i)].KCS), expected[i].cents);
    EXPECT_EQ(lines[size_t(i)].VERZE, 1);
  }
  // The number series took the invoice and the posting document.
  const TReceivedInvoiceSeries s = ReadReceivedInvoiceSeries();
  EXPECT_EQ(s.LastInvoice, "1");
  EXPECT_EQ(s.LastPosting, "41");
}

}  // namespace
}  // namespace orb::invoices::test
