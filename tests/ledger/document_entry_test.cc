// Entering accounting and cash documents: the VAT arithmetic of the header,
// the checks before saving (each failure and the field it leads back to),
// the column states of a line, the first filling of the lines, the writing
// of a document (line numbering, internal number, editing), the cash
// balance, the list rows and the marking totals.
#include <gtest/gtest.h>

#include "codelists/screens/account_services.h"
#include "records/codelists/account_sets.h"
#include "records/codelists/chart_of_accounts.h"
#include "records/codelists/synthetic_accounts.h"
#include "ledger/screens/accounting_documents_init.h"
#include "ledger/documents/document_validation.h"
#include "ledger/core/ledger_balances.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "ledger/core/document_lines.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_save.h"
#include "records/ledger/general_ledger.h"
#include "ledger/documents_fixture.h"
#include "records/shell/install_record.h"
#include "common/enum_names.h"
#include "common/group_totals.h"
#include "ui/lists/browse_access.h"

namespace orb::ledger::test {
namespace {

// GoogleTest builds a new fixture object for each test, so `lines` starts out zeroed every time
// and nothing entered by one test reaches the next.
class DocumentEntry_ : public TDocumentEntryTest {
 protected:
  TDocumentLines lines{};
};

// The table fixes the tolerance: of a 1000.00 document a base of 999.91 is 0.09 off and counts as
// no difference, while 999.90 is reported as 0.10 and 1000.10 as -0.10. Types 0 and 3 are
// compared; with types 4, 7 and 8 even a gap of 10 or 500 gives zero.
TEST_F(DocumentEntry_, TheVatDifferenceTheSaveCheckSees) {
  struct Case {
    uint8_t type;
    double base;  // of a 1000.00 document with a VAT date
    double expected;
  } cases[] = {{0, 999.91, 0}, {0, 999.90, 0.10}, {0, 1000.10, -0.10}, {3, 990, 10},
               {4, 990, 0},    {7, 990, 0},       {8, 500, 0}};
  for (const Case& c : cases) {
    TAccountingDocumentHeader h{};
    h.KC_MADATI = 1000;
    h.DATUSKUTZP = common::DMYToDate(15, 3, 2024);
    h.TYPUNIVDOK = c.type;
    h.ZAKL_DPH_2 = c.base;
    // The comparison needs a margin because 999.90 has no exact binary form. The type is cast to
    // int for the failure text, since a uint8_t would be streamed as a character.
    EXPECT_NEAR(VatCheckDifference(h), c.expected, 1e-9) << int(c.type) << " " << c.base;
  }
  // Without a VAT date nothing is compared.
  TAccountingDocumentHeader h{};
  // The base stays zero, so a comparison would show 500; the zero result comes from the missing
  // date alone.
  h.KC_DAL = 500;
  EXPECT_EQ(VatDifference(h), 0);
}

TEST_F(DocumentEntry_, ChecksBeforeSavingInTheirOrderWithTheFieldTheyLeadTo) {
  // These switches decide which checks run at all: PovinyStred makes the cost centre compulsory
  // for the last case of the table, and ZakazKontrolyUctovani at 0 keeps the posting checks on.
  shell::InstallationRecord().InsSaldo = 1;
  shell::InstallationRecord().PovinyStred = 1;
  shell::InstallationRecord().ZakazKontrolyUctovani = 0;
  // Each case starts from this header, which breaks none of the header rules, and spoils it. The
  // invoice number "0" counts as none: moving the account to 311000 is enough to get the missing
  // invoice message.
  auto good = [] {
    TAccountingDocumentHeader h{};
    h.KC_MADATI = 1210;
    h.SUAUR = "211000";
    h.CISLOFA = "0";
    h.DATVYST = common::DMYToDate(15, 3, 2024);
    return h;
  };
  auto line = [](TDocumentLines& ls, int n, std::string_view account, double amount) {
    ls[size_t(n - 1)].SUAUS = account;
    ls[size_t(n - 1)].CASTKA = amount;
  };
  struct Case {
    const char* name;
    std::function<void(TAccountingDocumentHeader&, TDocumentLines&)> change;
    const char* message;  // UTF-8, part of it
    TCheckScreen screen;
    int field, line;
  } cases[] = {
      {"invoice lines in a currency", [](auto& h, auto&) { h.FAKTVRADKU = 1, h.KODMENY = "EUR", h.CIZIMENA = 1; },
       "pouze pro tuzemské doklady", TCheckScreen::None, -1, 0},
      {"zero rate", [](auto& h, auto&) { h.CIZIMENA = 1, h.KODMENY = "EUR"; }, "musí být kurz nenulový",
       TCheckScreen::Header, 8, 0},
      {"no amount", [](auto& h, auto&) { h.KC_MADATI = 0; }, "Chybí částka k zaúčtování !", TCheckScreen::Header, 10,
       0},
      {"no account", [](auto& h, auto&) { h.SUAUR = ""; }, "Chybí ÚČET !", TCheckScreen::Header, 7, 0},
      {"saldokonto without invoice", [](auto& h, auto&) { h.SUAUR = "311000"; }, "Chybí číslo faktury !",
       TCheckScreen::Header, 4, 0},
      {"invoice without due date", [](auto& h, auto&) { h.CISLOFA = "2024001"; },
       "Chybí datum splatnosti nebo úhrady !", TCheckScreen::Header, 5, 0},
      {"profit-and-loss controlling account", [](auto& h, auto&) { h.SUAUR = "602000"; },
       "<602000>\nÚčet nesmí být výsledkový", TCheckScreen::Header, 7, 0},
      {"line without account", [&](auto&, auto& ls) { line(ls, 1, "343000", 1000), line(ls, 3, "", 210); },
       "Chybí ÚČET !", TCheckScreen::Lines, 0, 3},
      {"saldokonto line without invoice", [&](auto&, auto& ls) { line(ls, 2, "311000", 5); }, "Chybí číslo faktury !",
       TCheckScreen::Header, 4, 0},
      {"cost line without cost centre", [&](auto&, auto& ls) { line(ls, 2, "501000", 5); }, "Chybí",
       TCheckScreen::Lines, 5, 2},
  };
  for (const Case& c : cases) {
    TAccountingDocumentHeader h = good();
    TDocumentLines ls{};
    c.change(h, ls);
    // The question is answered yes here, so no refusal in the table can come from a declined
    // question about the balance.
    const TDocumentCheck r = ValidateDocument(h, ls, "03-24", [](auto, auto) { return true; });
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(KamenickyToUtf8(r.message).find(c.message), std::string::npos)
        << c.name << ": " << KamenickyToUtf8(r.message);
    EXPECT_EQ(r.screen, c.screen) << c.name;
    EXPECT_EQ(r.field, c.field) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
  }
  // A balanced document passes without a question; an unbalanced one asks
  // and a no refuses.
  TAccountingDocumentHeader h = good();
  // The two lines give 1000 + 210 = 1210, exactly the header amount, so `no` must not be called at
  // all.
  line(lines, 1, "602000", 1000);
  lines[0].ZAVSTRED = "100";
  line(lines, 2, "343000", 210);
  int asked = 0;
  auto no = [&asked](auto, auto) {
    ++asked;
    return false;
  };
  EXPECT_TRUE(ValidateDocument(h, lines, "03-24", no).ok);
  EXPECT_EQ(asked, 0);
  // Now the lines give 1200 against 1210. The counter shows that the refusal came through the
  // question, asked once, and not from another check.
  lines[1].CASTKA = 200;
  EXPECT_FALSE(ValidateDocument(h, lines, "03-24", no).ok);
  EXPECT_EQ(asked, 1);
  // With the posting checks off, an amount is enough.
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  // This header has no account, no date and no lines, and its 5 is not balanced by anything. It
  // passes even with `no`, which would refuse at any question.
  TAccountingDocumentHeader bare{};
  bare.KC_DAL = 5;
  EXPECT_TRUE(ValidateDocument(bare, TDocumentLines{}, "03-24", no).ok);
}

TEST_F(DocumentEntry_, DimensionCodesProtectTheOtherDimensionColumns) {
  auto& i = shell::InstallationRecord();
  i.PovinyPozem = i.PovinyZakaz = i.PovinyStroj = i.PovinyStred = i.PovinyVykon = 1;
  // Both switches are prohibitions: 0 leaves the posting checks and the rules between the
  // dimension codes in force, 1 turns them off.
  i.ZakazKontrolyUctovani = i.ZakazVazbyMeziCisel = 0;
  using S = TColumnState;
  constexpr S O = S::Open, P = S::Protected, H = S::Hidden;
  struct Case {
    const char *order, *plot, *machine;
    // The array starts at column 2, hence the `col - 2` below. An order protects all columns but
    // its own and outweighs the others: the row with all three codes equals the row with the order
    // alone. A plot or a machine leaves the performance open as well.
    std::array<S, 5> columns;  // 2 plot, 3 order, 4 machine, 5 cost centre, 6 performance
  } cases[] = {{"", "", "", {O, O, O, O, O}},
               {"12", "", "", {P, O, P, P, P}},
               {"", "7", "", {O, P, P, P, O}},
               {"", "", "3", {P, P, O, P, O}},
               {"12", "7", "3", {P, O, P, P, P}}};
  for (const Case& c : cases) {
    TAccountingDocumentLine l{};
    ClearDocumentLine(l);
    l.SUAUS = "501000";
    l.ZAKAZKA = c.order, l.POZEMSTAJ = c.plot, l.STROJ = c.machine;
    const TLineColumnStates s = LineColumnStates(l, false);
    for (int col = 2; col <= 6; ++col)
      EXPECT_EQ(s[size_t(col)], c.columns[size_t(col - 2)])
          << c.order << "/" << c.plot << "/" << c.machine << " " << col;
    // Column 12 belongs to the invoice columns, which a line on 501000 does not show.
    EXPECT_EQ(s[12], H);
  }
  // A saldokonto line shows the invoice columns in place of the others, until F6.
  TAccountingDocumentLine l{};
  ClearDocumentLine(l);
  l.SUAUS = "311000";
  // The second argument is the F6 switch: false shows the invoice columns, true the dimension
  // columns. Columns 12 and 2 stand for the two groups.
  TLineColumnStates s = LineColumnStates(l, false);
  EXPECT_EQ(s[12], O);
  EXPECT_EQ(s[2], H);
  s = LineColumnStates(l, true);
  EXPECT_EQ(s[12], H);
  EXPECT_EQ(s[2], O);
  // The plot entered protects the others except the performance; cleared, opens them.
  TLineColumnStates e{};
  // The last argument says whether the field was left empty, so the same call both protects and
  // releases the other columns.
  ApplyDimensionEntry(e, 2, false);
  EXPECT_EQ(e[3], P);
  EXPECT_EQ(e[6], O);
  ApplyDimensionEntry(e, 2, true);
  EXPECT_EQ(e[3], O);
  // The rules switched off leave every column open.
  i.ZakazVazbyMeziCisel = 1;
  l.SUAUS = "501000";
  l.ZAKAZKA = "12";
  // Under the rules order 12 would protect the machine column, as in the second row of the table.
  EXPECT_EQ(LineColumnStates(l, false)[4], O);
}

TEST_F(DocumentEntry_, PrefilledLinesCarryTheVatOnTheVatAccountsOfTheSide) {
  auto& i = shell::InstallationRecord();
  i.SuAuDphTuz5out = "343115", i.SuAuDphTuz23out = "343121";
  i.UcDPH_Tuz5in = "343215", i.SuAuDphTuz23in = "343221";
  TAccountingDocumentHeader out{};
  // An amount in KC_MADATI takes the "out" VAT accounts, one in KC_DAL the "in" accounts. Each
  // nonzero VAT amount gets its own line without gaps, and the rest goes on the next one: 1331 -
  // 10 - 21 = 1300.
  out.KC_MADATI = 1331;
  out.DPH_5 = 10, out.HDPH_ZS_1 = 21;
  TDocumentLines ls{};
  PrefillDocumentLines(out, ls);
  EXPECT_EQ(Text(ls[0].SUAUS), "343115");
  EXPECT_DOUBLE_EQ(double(ls[0].CASTKA), 10);
  EXPECT_EQ(Text(ls[1].SUAUS), "343121");
  EXPECT_DOUBLE_EQ(double(ls[1].CASTKA), 21);
  EXPECT_DOUBLE_EQ(double(ls[2].CASTKA), 1300);
  TAccountingDocumentHeader in{};
  in.KC_DAL = 1210;
  in.DPH_23 = 210;
  in.HDPH_SS_0 = 50;  // group 0: no VAT line
  TDocumentLines li{};
  PrefillDocumentLines(in, li);
  EXPECT_EQ(Text(li[0].SUAUS), "343221");
  EXPECT_DOUBLE_EQ(double(li[0].CASTKA), 210);
  // The 50 of group 0 is not deducted either: 1210 - 210 = 1000, not 950. The line with the rest
  // gets its amount but no account.
  EXPECT_DOUBLE_EQ(double(li[1].CASTKA), 1000);
  EXPECT_EQ(Text(li[1].SUAUS), "");
}

TEST_F(DocumentEntry_, SavedLinesAreNumberedInOrderAndEditingKeepsTheInternalNumber) {
  OpenPair();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Lines = new TDocumentLines{};  // the work area frees it at the close
  TDocumentLines& lines = *w.Lines;
  w.Header = Header(0, "1", 1210, 0, 0);
  w.Header.CISLOVETY = "";
  w.Header.SUAUR = "211000";
  lines[0].SUAUS = "602000", lines[0].CASTKA = 1000;
  lines[2].SUAUS = "343000", lines[2].CASTKA = 200;
  lines[4].SUAUS = "518000", lines[4].CASTKA = 0;  // dropped
  lines[6].SUAUS = "343000", lines[6].CASTKA = 10;
  ASSERT_TRUE(WriteDocument(w, 2, false));
  auto hs = Headers();
  ASSERT_EQ(hs.size(), 1u);
  // The internal number is right-aligned to six characters, so that text order in the key agrees
  // with numeric order. A line key adds the line number in two more characters.
  EXPECT_EQ(Text(hs[0].CISLOVETY), "     1");
  EXPECT_EQ(hs[0].POCETRADKU, 3);
  auto ls = Lines();
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(Text(ls[0].RADEKCISLO), "     1 1");
  EXPECT_EQ(Text(ls[2].RADEKCISLO), "     1 3");
  EXPECT_DOUBLE_EQ(double(ls[2].CASTKA), 10);
  EXPECT_EQ(Text(shell::InstallationRecord().PosledniDoklad_UD), Text(hs[0].DOKLAD));
  EXPECT_EQ(Text(shell::InstallationRecord().SuAuR_UD), "211000");

  // A second document takes the next number.
  w.Header = Header(0, "2", 50, 0, 0);
  // The copy is taken after the write and still has the amounts in slots 0, 2 and 6: numbering
  // happens in the stored records, not in the array being edited.
  const TDocumentLines first = lines;
  lines = TDocumentLines{};
  lines[0].SUAUS = "518000", lines[0].CASTKA = 50;
  ASSERT_TRUE(WriteDocument(w, 2, false));
  EXPECT_EQ(Text(Headers()[1].CISLOVETY), "     2");

  // The first edited: one line removed, the number stays, the old lines go.
  RememberDocumentAsRead(w, hs[0]);
  w.Header = hs[0];
  lines = first;
  lines[2].CASTKA = 0;
  lines[6].CASTKA = 210;
  ASSERT_TRUE(WriteDocument(w, 2, true));
  hs = Headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(Text(hs[0].CISLOVETY), "     1");
  EXPECT_EQ(hs[0].POCETRADKU, 2);
  ls = Lines();
  // Two lines of the first document and one of the second remain. The 210 from slot 6 moves up to
  // number 2, and the neighbouring document's line is untouched.
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(Text(ls[1].RADEKCISLO), "     1 2");
  EXPECT_DOUBLE_EQ(double(ls[1].CASTKA), 210);
  EXPECT_EQ(Text(ls[2].RADEKCISLO), "     2 1");
}

TEST_F(DocumentEntry_, DeletingADocumentFromTheListTakesItsLinesWithIt) {
  OpenPair();
  AddDocument(Header(1, "1", 30, 0, 0), {10, 20});
  AddDocument(Header(2, "2", 5, 0, 0), {5});
  // The header is read back from the file so that its internal number has the stored form; the
  // exact search needs that text to find the record number for the deletion.
  TAccountingDocumentHeader h = Headers()[0];
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(DocumentWorkArea().HeaderFile, h.CISLOVETY.view(), number, 3));
  ASSERT_TRUE(DeleteDocumentWithLines(DocumentWorkArea().HeaderFile, Bytes(h), number));
  ASSERT_EQ(Headers().size(), 1u);
  const auto ls = Lines();
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_EQ(Text(ls[0].RADEKCISLO), "     2 1");
}

TEST_F(DocumentEntry_, FileCheckNamesDocumentsWithoutLinesMissingLinesAndImbalances) {
  OpenPair();
  AddDocument(Header(1, "11", 100, 0, 0), {});
  AddDocument(Header(2, "12", 30, 0, 0), {10, 20});
  // A difference of 0.01 is already reported, while document 12, with 10 + 20 = 30, must not
  // appear in the output.
  AddDocument(Header(3, "13", 100.01, 0, 0), {100});
  // This document is written record by record to get a gap: the header claims three lines, but
  // only 1 and 3 exist. Their 20 against 30 also gives the imbalance of 10.
  TAccountingDocumentHeader gap = Header(4, "14", 30, 0, 3);
  ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(gap)));
  for (int n : {1, 3}) {
    TAccountingDocumentLine l = Line(gap, n, 10);
    ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(l)));
  }
  std::vector<std::string> lines;
  for (const std::string& l : DocumentFileCheckLines()) lines.push_back(KamenickyToUtf8(l));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       " doklad :     11, chybí řádky zúčtování dokladu",
                       " doklad :     13, chyba zaúčtování :       0.0100",
                       " doklad :     14, chybí řádek : 2",
                       " doklad :     14, chyba zaúčtování :      10.0000",
                       " = celkem zpracováno : 4 záznamů ...",
                   }));
}

TEST_F(DocumentEntry_, CashBalanceAddsThePeriodsDocumentsOfTheAccount) {
  OpenPair();
  TAccountingDocumentHeader a = Header(1, "1", 1000, 0, 0);
  a.SUAUR = "211000";
  TAccountingDocumentHeader b = Header(2, "2", 0, 300.5, 0);
  b.SUAUR = "211000";
  TAccountingDocumentHeader c = Header(3, "3", 99, 0, 0);
  c.SUAUR = "221000";
  for (auto* h : {&a, &b, &c}) AddDocument(*h, {});
  // No ledger record exists yet, so the result is the documents alone: 1000 - 300.5 = 699.5. The
  // 99 on account 221000 stays out.
  TCashBalance r = ComputeCashBalance("211000");
  ASSERT_TRUE(r.ok);
  EXPECT_DOUBLE_EQ(r.md, 1000);
  EXPECT_DOUBLE_EQ(r.dal, 300.5);
  EXPECT_DOUBLE_EQ(r.balance, 699.5);
  EXPECT_EQ(r.rate, 0);
  // The state at the start of the month comes from the ledger: PSR + PS.
  ASSERT_TRUE(OpenGeneralLedger());
  TLedgerRecord l;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.PS_UCET = "211000";
  l.TYPMATSOUB = 1;
  l.PSR_MADATI = 5000.0;
  l.PS_MADATI = 40.0;
  l.PS_DAL = 200.0;
  NormalizeLedgerKey(l);
  ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(l)));
  CloseGeneralLedger();
  r = ComputeCashBalance("211000");
  // 1000 + 5000 + 40 = 6040 on one side and 300.5 + 200 = 500.5 on the other, which leaves 5539.5.
  EXPECT_DOUBLE_EQ(r.md, 6040);
  EXPECT_DOUBLE_EQ(r.dal, 500.5);
  EXPECT_DOUBLE_EQ(r.balance, 5539.5);
}

TEST_F(DocumentEntry_, ListRowsByOrderAndTheMarkingTotals) {
  OpenPair();
  TAccountingDocumentHeader h = Header(7, "42", 1210, 0, 2);
  // Order 8 starts with the register number and then the internal number.
  EXPECT_EQ(DocumentListHeading(8).substr(0, 18), " EV. DOKLAD POŘADÍ"_kam);
  EXPECT_EQ(FormatDocumentRow(h, 3).substr(0, 7), "      7");
  EXPECT_EQ(FormatDocumentRow(h, 1).substr(0, 7), "     42");

  DocumentMode() = 2;
  // The header file's after-mark reads the header image the browse read.
  auto mark = [](const TAccountingDocumentHeader& d) {
    // The image must be set before AfterMark is called, otherwise the totals would add the
    // previously marked document again.
    DocumentWorkArea().Header = d;
    DocumentWorkArea().HeaderFile->AfterMark(true);
  };
  mark(h);
  // A marked document counts with its header and its lines: 510 + 2 * 223 = 956. The second adds
  // 733 and three without lines add 1530, which makes the 3219 shown below.
  EXPECT_EQ(DocumentWorkArea().MarkedSize, 510 + 2 * 223);
  EXPECT_EQ(KamenickyToUtf8(MarkedDocumentsText()), "[Výběr:1    doklad /      1210.00         0.00]");
  mark(Header(8, "43", 0, 5, 1));
  EXPECT_EQ(KamenickyToUtf8(MarkedDocumentsText()), "[Výběr:2    doklady/      1210.00         5.00]");
  // Mode 4 shows the size in place of the two amounts. The counts 1, 2 and 5 go through the three
  // Czech plural forms.
  DocumentMode() = 4;
  for (int i = 0; i < 3; ++i) mark(Header(9, "44", 1, 0, 0));
  EXPECT_EQ(KamenickyToUtf8(MarkedDocumentsText()), "[Výběr:5    dokladů     3219 Byte ]");
  ResetDocumentSelection();
  EXPECT_EQ(DocumentWorkArea().MarkedCount, 0);
}

TEST_F(DocumentEntry_, Command116ListsTheAccountingDocumentsWithoutTheCashOnes) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  OpenPair();
  TAccountingDocumentHeader cash = Header(1, "71", 500, 0, 0);
  cash.SUAUR = "211000";
  TAccountingDocumentHeader bank = Header(2, "72", 0, 1210, 0);
  bank.SUAUR = "221000";
  AddDocument(cash, {});
  AddDocument(bank, {});
  // The files are closed first because the command opens and releases the work area itself, which
  // the check after it confirms.
  CloseAccountingDocumentFiles();

  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  RunDocumentsCommand(2);
  // The hook holds a reference to the local `screens`, so it has to be removed before the test
  // ends.
  ui::BrowseCommandHook.Reset();
  EXPECT_FALSE(IsDocumentWorkAreaAllocated());
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr("Účetní doklady"));
  EXPECT_THAT(screens[0], HasSubstr("    72 15.03"));
  EXPECT_THAT(screens[0], ::testing::Not(HasSubstr("    71 15.03")));
}

TEST_F(DocumentEntry_, Command116WithOnlyCashDocumentsKeepsItsFilterAndOffersANewDocument) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  OpenPair();
  TAccountingDocumentHeader cash = Header(1, "71", 500, 0, 0);
  cash.SUAUR = "211000";
  AddDocument(cash, {});
  CloseAccountingDocumentFiles();

  std::vector<std::string> screens, questions, notices;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  // The only document is a cash one, so the filtered list is empty and the command asks this
  // question. Answering yes would go on into entering a document.
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(KamenickyToUtf8(t));
    return false;  // no new document: the list closes
  });
  ReportHook.Set([&](std::string_view t) { notices.push_back(KamenickyToUtf8(t)); });
  RunDocumentsCommand(1);
  ui::BrowseCommandHook.Reset();
  QuestionHook.Reset();
  ReportHook.Reset();
  // The loops also pass when nothing was collected; that the command got as far as the empty list
  // is shown by the single question below.
  for (const std::string& s : screens) EXPECT_THAT(s, ::testing::Not(HasSubstr("    71 15.03"))) << s;
  for (const std::string& n : notices) EXPECT_THAT(n, ::testing::Not(HasSubstr("Filtr byl vyřazen"))) << n;
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete pořizovat nové záznamy?"));
  // The switch is shared by the browse lists, so leaving it set would change how other lists treat
  // an empty filter.
  EXPECT_FALSE(ui::BrowseAccessState.KeepFilterWhenEmpty) << "the switch is put back";
}

}  // namespace
}  // namespace orb::ledger::test
