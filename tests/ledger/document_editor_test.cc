// The document editor as the user drives it: command 116, the list, F3, the
// header and the lines typed on the headless console, F2, and the records
// read back; the editor's rules on the header's VAT fields, the lines'
// grey +, the code-list links of the dimension columns, the VAT table and
// the number series of the cash documents.
#include <gtest/gtest.h>

#include "ledger/document_editor_fixture.h"

namespace orb::ledger::test {
namespace {

// The author of a saved document is the user's number: the code he logged in
// with, his password, is nowhere in the document files.
TEST_F(DocumentEditor_, ASavedDocumentCarriesTheUsersNumberNeverHisCode) {
  shell::SetProgramDirectoryOverride(dir.path());
  shell::AdminPasswordSettings().HashCost = 1;
  shell::OpenAccessFile();
  for (auto [code, name] : {std::pair{"12", "Adam"}, {"480913", "Novák"}}) {
    shell::TAccessUser u{};
    u.Code = code;
    u.Name = Utf8ToKamenicky(name);
    u.Version = shell::kAccessUserVersion;
    shell::NormaliseAccessUser(u);
    ASSERT_TRUE(recfile::AddRecordWithKeys(shell::AccessFileState().AccessFile, reinterpret_cast<const uint8_t*>(&u)));
  }
  shell::CloseAccessFile();
  shell::OpenAccessFile();
  ASSERT_TRUE(shell::LoginWithCode("480913"));
  shell::CloseAccessFile();
  OpenPair();
  TAccountingDocumentHeader h = Header(1, "1", 100, 0, 1);
  StampDocumentOrigin(h);
  AddDocument(h, {100});
  CloseAccountingDocumentFiles();
  EXPECT_EQ(h.OPERATOR, 2);  // Novák, the second user by name
  std::string code(4, '\0');
  PutLE32(code.data(), 480913);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file() || entry.path().filename().string().rfind("ACCESS_F", 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("480913"), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find(code), std::string::npos) << entry.path();
  }
  shell::ResetUsers();
  shell::ResetAdminPasswordSettings();
  shell::SetProgramDirectoryOverride("");
}

// The first document of an empty period opens before the list; the chart
// list its account field opens keeps the chart's own commands: F3 there is
// the chart's new account (its save asks for the missing synthetic
// account), not a new document.
TEST_F(DocumentEditor_, TheFirstDocumentsChartListKeepsItsOwnF3) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  Chart();
  // The synthetic account is not made; every other question is answered yes.
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return questions.back().find("Syntetické účty") == std::string::npos;
  });
  Keys().Pause(1).Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter);
  Keys().Key(kClear).Type("Trzby").Key(kEnter);
  Typed("999999", false);  // not in the chart: the lookup's question
  L(kEnter);               // the chart's list
  L(KeyF(3));              // its new account, the typed number in it
  L(KeyF(2));              // the save asks for synthetic account 999
  // Whatever stays open is left: the form, the list, the document, the module.
  for (int i = 0; i < 8; ++i) L(platform::kKeyEsc);
  shell::CommandDispatcher(116);
  EXPECT_THAT(questions, ::testing::Contains(HasSubstr("Syntetické účty"))) << Screen();
  OpenPair();
  EXPECT_TRUE(Headers().empty());
}

TEST_F(DocumentEditor_, Command116NewDocumentTypedAndSavedWithF2) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  Chart();
  // The list is left with the new document in it: the marking totals and
  // the row as the list shows them.
  int32_t markedSize = -1;
  std::string listScreen;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile* f) {
    if (f->BrowseCommand == 4 && IsDocumentWorkAreaAllocated()) {
      markedSize = DocumentWorkArea().MarkedSize;
      listScreen = Screen();
    }
    return true;
  });
  // The empty file opens the editor on a new document at once.
  TypeBankDocument("Trzby");
  // The next new document; Esc asks and leaves to the list, where the
  // document is marked, F3 proposes number 2, and Esc leaves.
  Keys().Key(platform::kKeyEsc);
  L(' ');
  L(KeyF(3));
  std::string next;
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    if (next.empty()) next = Screen();
    return true;
  });
  L(platform::kKeyEsc);
  L(platform::kKeyEsc);
  try {
    shell::CommandDispatcher(116);
  } catch (...) {
    std::string q;
    for (auto& x : questions) q += x + "|";
    ADD_FAILURE() << Screen() << q;
  }
  ui::BrowseCommandHook.Reset();
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions.back(), "Ukončit zpracování dokladů ?");

  OpenPair();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 1u) << Screen();
  const TAccountingDocumentHeader& h = hs[0];
  // The header as the editor stores it, field by field from an empty image.
  TAccountingDocumentHeader want{};
  std::memcpy(want.Link, h.Link, 4);
  want.POCETRADKU = 2;
  want.CISLOVETY = "     1";
  want.DOKLAD = "     1";
  want.DATPORIZ = h.DATPORIZ;
  want.DATVYST = h.DATVYST;
  want.DATSPLAT = h.DATSPLAT;
  want.VARSYMBOL = "0";
  want.CISLOFA = "0";
  want.SUBJEKT = "0";
  want.UCETOBDOBI = "03-24";
  want.TEXTPLATBY = "Trzby";
  want.SUAUR = "221000";
  want.TEXTSUAUR = "Banka";
  want.KC_MADATI = 1210.0;
  want.PUVOD = shell::StationNumber();
  want.OPERATOR = int32_t(shell::LoginValues().CurrentUserCode);
  NormalizeDocumentHeader(want);
  want.TEXTPLATBY = std::string("Trzby") + std::string(25, ' ');
  want.TEXTSUAUR = std::string("Banka") + std::string(15, ' ');
  EXPECT_NE(h.DATVYST, 0);
  EXPECT_EQ(std::memcmp(&h, &want, sizeof h), 0)
      << Text(h.TEXTPLATBY) << "|" << Text(h.TEXTSUAUR) << "|" << Text(h.VARSYMBOL) << "|" << Text(h.CISLOFA);
  const auto ls = Lines();
  ASSERT_EQ(ls.size(), 2u);
  const struct {
    const char *key, *account;
    double amount;
  } lines[] = {{"     1 1", "602000", 1000}, {"     1 2", "343000", 210}};
  for (size_t i = 0; i < 2; ++i) {
    TAccountingDocumentLine l{};
    ClearDocumentLine(l);
    std::memcpy(l.Link, ls[i].Link, 4);
    l.RADEKCISLO = lines[i].key;
    l.SUAUS = lines[i].account;
    l.CASTKA = lines[i].amount;
    NormalizeDocumentLine(l);
    EXPECT_EQ(std::memcmp(&ls[i], &l, sizeof l), 0) << i << " " << Text(ls[i].SUAUS) << " " << double(ls[i].CASTKA);
  }
  EXPECT_EQ(markedSize, 510 + 2 * 223);
  EXPECT_THAT(listScreen, HasSubstr("     1 " + KamenickyToUtf8(common::DateToText("dd.mm", h.DATVYST)) + " Trzby"));
  EXPECT_EQ(Text(shell::InstallationRecord().PosledniDoklad_UD), "     1");
  EXPECT_THAT(next, HasSubstr("Doklad : [     2]")) << next;
}

// Two documents typed one after the other in the editor the empty file
// opens: after Esc the list shows both, the second as number 2.
TEST_F(DocumentEditor_, TheSecondDocumentSavedInTheEditorIsShownInTheList) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  Chart();
  std::vector<std::string> listScreens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    listScreens.push_back(Screen());
    return true;
  });
  QuestionHook.Set([](std::string_view) { return true; });
  TypeBankDocument("Trzby");
  TypeBankDocument("Druhy");
  Keys().Pause(1).Key(platform::kKeyEsc);
  RunDocumentsCommand(2);
  ui::BrowseCommandHook.Reset();
  QuestionHook.Reset();
  OpenPair();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 2u) << Screen();
  EXPECT_EQ(Text(hs[1].DOKLAD), "     2");
  ASSERT_FALSE(listScreens.empty());
  EXPECT_THAT(listScreens[0], HasSubstr(" Trzby")) << listScreens[0];
  EXPECT_THAT(listScreens[0], HasSubstr("     2 ")) << listScreens[0];
  EXPECT_THAT(listScreens[0], HasSubstr(" Druhy")) << listScreens[0];
}

TEST_F(DocumentEditor_, NewDocumentsFollowTheRememberedNumberAndEditingKeepsTheInternalNumber) {
  OpenPair();
  DocumentMode() = 2;
  AllocDocumentEditor();
  NewDocument();
  EXPECT_EQ(Text(DocumentWorkArea().Header.DOKLAD), "     1");  // an empty file
  AddDocument(Header(7, "41", 50, 0, 0), {50});
  // A file holding documents of the other mode only (no accounting
  // document saved yet): the first number is 1, as in an empty file.
  shell::InstallationRecord().PosledniDoklad_UD = "";
  NewDocument();
  EXPECT_EQ(Text(DocumentWorkArea().Header.DOKLAD), "     1");
  shell::InstallationRecord().PosledniDoklad_UD = "41";
  shell::InstallationRecord().SuAuR_UD = "518000";
  NewDocument();
  EXPECT_EQ(Text(DocumentWorkArea().Header.DOKLAD), "    42");
  EXPECT_EQ(Text(DocumentWorkArea().Header.SUAUR), "518000");
  EXPECT_EQ(Text(DocumentWorkArea().Header.TEXTSUAUR).substr(0, 3), "???");  // no chart open

  // The stored document loaded as the editor loads it, codes trimmed; the
  // save keeps its internal number.
  DocumentWorkArea().Header = Headers()[0];
  TAccountingDocumentLine coded = Line(Headers()[0], 1, 50);
  coded.ZAKAZKA = "  12";
  TAccountingDocumentLine back{};
  back.RADEKCISLO = coded.RADEKCISLO;
  ASSERT_TRUE(recfile::DeleteRecordByKey(DocumentWorkArea().LineFile, Bytes(back), 1));
  ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(coded)));
  LoadDocumentLines();
  EXPECT_EQ(Text((*DocumentWorkArea().Lines)[0].ZAKAZKA), "12");
  EXPECT_DOUBLE_EQ(double((*DocumentWorkArea().Lines)[0].CASTKA), 50);
  RememberDocumentAsRead(DocumentWorkArea(), DocumentWorkArea().Header);
  (*DocumentWorkArea().Lines)[0].CASTKA = 20.0;
  (*DocumentWorkArea().Lines)[1].SUAUS = "518000";
  (*DocumentWorkArea().Lines)[1].CASTKA = 30.0;
  ASSERT_TRUE(SaveDocument(2, true));
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(Text(hs[0].CISLOVETY), "     7");
  EXPECT_EQ(hs[0].POCETRADKU, 2);
  // After the save the editor holds the next new document.
  EXPECT_EQ(Text(DocumentWorkArea().Header.DOKLAD), "    42");
  EXPECT_TRUE(common::IsBlankOrZero(DocumentWorkArea().Header.CISLOVETY.view()));
}

TEST_F(DocumentEditor_, VatTableRefusesOtherSidesAndCopiesTheConfirmedGroupsBack) {
  DocumentMode() = 2;
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  TAccountingDocumentHeader h{};
  h.KC_MADATI = 100;
  EditDocumentVatTable(h, false);
  h = {};
  h.KC_DAL = 100;
  h.TYPUNIVDOK = 7;
  EditDocumentVatTable(h, false);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Pro DPH na vstupu musí být účtováno na stranu DAL."));
  EXPECT_THAT(warnings[1], HasSubstr("Vrácená daň není přijaté plnění."));

  h.TYPUNIVDOK = 0;
  h.DPH_5 = 3;
  TReceivedSuppliesWork seen;
  DocumentServices.EditReceivedSupplies.Set([&](TReceivedSuppliesWork& w) {
    seen = w;
    w.amount = 121;
    w.group1[2] = 100;
    w.group1[3] = 21;
    w.groupK[1] = 0;
    w.documentType = 1;
    return true;
  });
  EditDocumentVatTable(h, false);
  WarningHook.Reset();
  EXPECT_EQ(seen.mode, 1);
  EXPECT_DOUBLE_EQ(seen.amount, 100);
  EXPECT_DOUBLE_EQ(seen.groupK[1], 3);
  EXPECT_EQ(h.TYPVSTDPH, 1);
  EXPECT_DOUBLE_EQ(double(h.KC_DAL), 121);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 100);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 21);
  EXPECT_DOUBLE_EQ(double(h.DPH_5), 0);
  EXPECT_EQ(h.TYPUNIVDOK, 1);
}

TEST_F(DocumentEditor_, GreyPlusCopiesFromTheLineAboveAndTakesTheRemainingAmount) {
  TAccountingDocumentHeader h{};
  h.KC_MADATI = 300;
  TDocumentLines ls{};
  for (auto& l : ls) ClearDocumentLine(l);
  ls[0].SUAUS = "518000", ls[0].CASTKA = 100.0, ls[0].ZAVSTRED = "12", ls[0].VYKON = "3";
  CopyFromLine(ls, h, 0);  // line 1: nothing above
  EXPECT_EQ(Text(ls[0].SUAUS), "518000");
  CopyFromLine(ls, h, kLineColumns + 0);
  CopyFromLine(ls, h, kLineColumns + 5);
  CopyFromLine(ls, h, kLineColumns + 4);  // the machine above is blank
  EXPECT_EQ(Text(ls[1].SUAUS), "518000");
  EXPECT_EQ(Text(ls[1].ZAVSTRED), "12");
  EXPECT_TRUE(common::IsBlankOrZero(ls[1].STROJ.view()));
  CopyFromLine(ls, h, kLineColumns + 1);
  EXPECT_DOUBLE_EQ(double(ls[1].CASTKA), 200);
  ls[1].CASTKA = 150.0;
  CopyFromLine(ls, h, kLineColumns + 1);  // an amount already there takes what is left
  EXPECT_DOUBLE_EQ(double(ls[1].CASTKA), 200);
  EXPECT_EQ(LinePositionText(7, 3), "[07:03]");
}

TEST_F(DocumentEditor_, CashSeriesRecordKeepsTheDocumentsFieldsInTheModuleBytes) {
  TDocumentNumberSeries s;
  s.account = "211000";
  s.lastNumber = "17";
  s.name = "Pokladna";
  s.code = "PK";
  s.deductionGroup = 2;
  s.value = 70000;
  s.vatDocumentType = 1;
  ui::TNumberSeries r{};
  StoreDocumentNumberSeries(s, r);
  EXPECT_EQ(Text(r.series[0]), "    211000");
  EXPECT_EQ(Text(r.series[1]), "        17");
  const uint8_t module[8] = {2, 'P', 'K', 0x70, 0x11, 0x01, 0x00, 1};
  EXPECT_EQ(std::memcmp(r.module, module, 8), 0);
  const TDocumentNumberSeries back = ReadDocumentNumberSeries(r);
  EXPECT_EQ(back.account, "211000");
  EXPECT_EQ(back.code, "PK");
  EXPECT_EQ(back.value, 70000);
}

TEST_F(DocumentEditor_, PartnerPickFillsTheHeaderFromTheSupplierOrTheCustomer) {
  TDocumentPartner p;
  p.name = "Papirnictvi U Lipy s.r.o. Praha";
  p.address = "Lipova 5, 110 00 Praha";
  p.taxOffice = "FU Praha 1";
  p.companyNumber = "12345678";
  p.taxNumber = "CZ12345678";
  p.partnerNumber = "42";
  p.naturalPerson = true;
  TAccountingDocumentHeader h{};
  ApplyDocumentPartner(h, p, true);
  EXPECT_EQ(Text(h.JMENO), std::string(p.name).substr(0, 22));
  EXPECT_EQ(Text(h.FINURAD), p.taxOffice);
  EXPECT_EQ(h.HLASENIFU, 1);
  ApplyDocumentPartner(h, p, false);
  EXPECT_EQ(Text(h.FINURAD), "");
  EXPECT_EQ(h.HLASENIFU, 0);
  EXPECT_EQ(Text(h.ICO), "12345678");
}

// The header's zero-VAT type field is the invoices' type pick: its text
// comes from their type list in the editor's width, a step moves to their
// next type, entering it opens their description window and leaving it
// releases the texts.
TEST_F(DocumentEditor_, TheZeroVatTypeFieldIsThePickOfTheInvoicesTypes) {
  std::vector<std::string> calls;
  InvoiceServices.ZeroVatTypeText.Set([&calls](uint8_t& type, int step, int width) {
    if (step != 0) type = uint8_t(type == 1 ? 3 : 1);  // the next allowed type after 1 is 3
    calls.push_back("text " + std::to_string(type) + " " + std::to_string(width));
    return std::string(type == 1 ? "Osv" : "Vyv").substr(0, size_t(width));
  });
  InvoiceServices.PickZeroVatType.Set([&calls](uint8_t type) { calls.push_back("pick " + std::to_string(type)); });
  InvoiceServices.ReleaseZeroVatType.Set([&calls] { calls.push_back("release"); });
  OpenPair();
  DocumentMode() = 1;
  struct TWidth {
    uint8_t saved = ZeroVatTypeWidth();
    TWidth() { ZeroVatTypeWidth() = 3; }
    ~TWidth() { ZeroVatTypeWidth() = saved; }
  } width;
  AllocDocumentEditor();
  NewDocument();
  TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  h.PRIZNAKPLN = 1;
  ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(DocumentWorkArea().HeaderScreen);
  ui::TEntryField* f = ui::FieldByNumber(s, 20);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(static_cast<bool>(f->customText)) << "a pick, not a number typed";
  std::string text;
  f->customText(f->variable, 20, 0, text);
  EXPECT_EQ(text, "Osv");
  f->customText(f->variable, 20, 1, text);
  EXPECT_EQ(text, "Vyv");
  EXPECT_EQ(h.PRIZNAKPLN, 3);
  s.current = f;
  s.preEdit(s);
  s.postEdit(s);
  EXPECT_THAT(calls, ::testing::ElementsAre("text 1 3", "text 3 3", "pick 3", "release"));
}

// The input ends (the terminal closed) in a new document being typed: the
// ended input answers no question, the editor and its list are left, and
// nothing of the unsaved document is written; a leaving question asked
// again and again would keep the program spinning.
TEST_F(DocumentEditor_, AnEndedInputLeavesTheEditorWithoutAskingAndSavesNothing) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  Chart();
  Keys().Pause(1).Key(kEnter).Key(kEnter).Key(kClear).Type("Nedokonceny");
  Keys().CloseInput();
  struct TSpinning {};
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    if (questions.size() > 20) throw TSpinning{};
    return false;
  });
  try {
    shell::CommandDispatcher(116);
  } catch (const TSpinning&) {
    ADD_FAILURE() << "the editor kept asking: " << questions.back();
  }
  EXPECT_THAT(questions, ::testing::Not(::testing::Contains("Ukončit zpracování dokladů ?")));
  OpenPair();
  EXPECT_TRUE(Headers().empty()) << Screen();
}

TEST_F(DocumentEditor_, LinesPanelShowsTheLinesAndAMissingLineAsQuestionMarks) {
  OpenPair();
  TAccountingDocumentHeader h = Header(3, "9", 30, 0, 3);
  ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(h)));
  for (int n : {1, 3}) {
    TAccountingDocumentLine l = Line(h, n, 10);
    l.ZAVSTRED = "12";
    l.SKLPOLOZKA = "4711";
    ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(l)));
  }
  const std::vector<std::string> rows = DocumentLinesPanel(h, 7);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_THAT(KamenickyToUtf8(rows[0]), HasSubstr(" Řádky dokladu "));
  EXPECT_THAT(KamenickyToUtf8(rows[1]), HasSubstr("Skl.položka JT O   SuAu   Kusy Množství          Kč"));
  EXPECT_EQ(rows[2].substr(0, 6), "   12 ");
  EXPECT_THAT(rows[2], HasSubstr(" 00000004711 "));
  EXPECT_THAT(rows[2], HasSubstr("518000"));
  EXPECT_THAT(rows[2], HasSubstr("      10.00"));
  EXPECT_EQ(rows[3], std::string(80, '?'));
  EXPECT_THAT(rows[4], HasSubstr("518000"));
  EXPECT_EQ(rows[5], std::string(80, ' '));
  EXPECT_EQ(rows[6], std::string(80, '\xC4'));
}

// An order or a machine typed on a line brings its cost centre and
// performance from its list; the order's performance goes over a filled
// one, the machine's only into an empty one.
TEST_F(DocumentEditor_, DimensionCodesFillTheCostCentreAndPerformanceFromTheirLists) {
  auto& i = shell::InstallationRecord();
  i.PovinyZakaz = i.PovinyStroj = i.PovinyStred = i.PovinyVykon = 1;
  codelists::OpenOrderList();
  codelists::OpenMachineList();
  codelists::TOrderRecord o{};
  o.CisZakaz = "12", o.NazZakaz = "Stavba", o.CisStred = "300", o.CisVykon = "7";
  codelists::NormalizeOrderRecord(o);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::OrderList().File, reinterpret_cast<uint8_t*>(&o)));
  codelists::TMachineRecord m{};
  m.CisStroj = "5", m.NazStroj = "Lis", m.CisStred = "400", m.CisVykon = "8";
  codelists::NormalizeMachineRecord(m);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MachineList().File, reinterpret_cast<uint8_t*>(&m)));
  struct Case {
    int column;
    const char *order, *machine, *performance;  // typed, and the performance already there
    const char *wantCentre, *wantPerformance;
  } cases[] = {{3, "12", "", "", "300", "7"},
               {3, "12", "", "9", "300", "7"},
               {4, "", "5", "", "400", "8"},
               {4, "", "5", "9", "400", "9"},
               {3, "99", "", "", "0", ""}};  // not in the list: nothing taken
  for (const Case& c : cases) {
    TAccountingDocumentLine l{};
    ClearDocumentLine(l);
    l.ZAKAZKA = c.order, l.STROJ = c.machine, l.VYKON = c.performance;
    ApplyLineEdit(l, c.column);
    EXPECT_EQ(common::TrimText(l.ZAVSTRED.view()), c.wantCentre) << c.order << c.machine;
    EXPECT_EQ(common::TrimText(l.VYKON.view()), c.wantPerformance) << c.order << c.machine;
  }
  codelists::CloseOrderList();
  codelists::CloseMachineList();
}

// The save checks see a field the editor left empty in the form the editor
// keeps it: an empty code is "    0", an empty account "000000". Each case
// starts from the editor's new document of one cost line and is normalised
// as F2 normalises it before the checks.
TEST_F(DocumentEditor_, SaveChecksTakeTheEditorsEmptyCodesAndAccountsForBlank) {
  auto& i = shell::InstallationRecord();
  i.InsSaldo = 0, i.PovinyStred = i.PovinyVykon = 1;
  OpenPair();
  DocumentMode() = 2;
  AllocDocumentEditor();
  struct Case {
    const char* name;
    std::function<void(TAccountingDocumentHeader&, TAccountingDocumentLine&)> change;
    std::string message;
    TCheckScreen screen;
    int field, line;
    bool exchangeTable;
  } cases[] = {
      {"no cost centre", [](auto&, auto& l) { l.VYKON = "7"; }, codelists::MissingDimensionText(3), TCheckScreen::Lines,
       5, 1, false},
      {"no performance", [](auto&, auto& l) { l.ZAVSTRED = "100"; }, codelists::MissingDimensionText(4),
       TCheckScreen::Lines, 6, 1, false},
      {"no header account", [](auto& h, auto&) { h.SUAUR = ""; }, std::string("  Chybí ÚČET ! "_kam),
       TCheckScreen::Header, 7, 0, false},
      {"currency without gain and loss accounts",
       [](auto& h, auto& l) {
         h.KODMENY = "EUR", h.KURZMENY3 = 25.0;
         l.ZAVSTRED = "100", l.VYKON = "7";
       },
       "", TCheckScreen::Header, 8, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    TDocumentWorkArea& w = DocumentWorkArea();
    TAccountingDocumentHeader& h = w.Header;
    TAccountingDocumentLine& l = (*w.Lines)[0];
    h.SUAUR = "221000";
    h.KC_MADATI = 1000.0;
    l.SUAUS = "602000";
    l.CASTKA = 1000.0;
    c.change(h, l);
    NormalizeDocumentHeader(h);
    NormalizeDocumentLine(l);
    const TDocumentCheck r = ValidateDocument(h, *w.Lines, "03-24", [](auto, auto) { return true; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.screen, c.screen);
    EXPECT_EQ(r.field, c.field);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.exchangeTable, c.exchangeTable);
  }
  // Both filled, the document passes.
  NewDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Header.SUAUR = "221000", w.Header.KC_MADATI = 1000.0;
  TAccountingDocumentLine& l = (*w.Lines)[0];
  l.SUAUS = "602000", l.CASTKA = 1000.0, l.ZAVSTRED = "100", l.VYKON = "7";
  NormalizeDocumentHeader(w.Header);
  NormalizeDocumentLine(l);
  EXPECT_TRUE(ValidateDocument(w.Header, *w.Lines, "03-24", [](auto, auto) { return true; }).ok);
}

// The same typed on the screen: a revenue line keyed without its cost
// centre while the cost centre is required is refused on F2 with the
// message, and nothing is written.
TEST_F(DocumentEditor_, F2RefusesARevenueLineTypedWithoutTheRequiredCostCentre) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  Chart();
  shell::InstallationRecord().PovinyStred = 1;
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  TypeBankDocument("Trzby");
  Keys().Pause(1).Key(platform::kKeyEsc);
  RunDocumentsCommand(2);
  WarningHook.Reset();
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr(PlainMessageText(codelists::MissingDimensionText(3)))))
      << Screen();
  OpenPair();
  EXPECT_TRUE(Headers().empty());
}

// Another station closes the period while this one has a document of it in
// the editor (here: while the save asks about the amount not accounted
// for): the save reads the closing again and, under the protection, is
// refused with the closed period's message, nothing written, the change
// kept in the editor; without the protection the user is asked and No
// writes nothing. A period the user knew closed when he opened the
// document is not asked about again without the protection.
TEST_F(DocumentEditor_, ASaveIntoAPeriodClosedMeanwhileReadsTheClosingAgain) {
  const auto dir = std::filesystem::temp_directory_path() / ("uza_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string marker = (dir / "UZA_0324.TXT").string();
  common::PeriodCheckHooks().AccountingClosingMarkerName.Set([&] { return marker; });
  struct {
    bool isProtected, closedBefore;
    bool saved;
    const char* refusal;  // the warning, or the question answered No
  } cases[] = {
      {true, false, false, "warning"},
      {true, true, false, "warning"},
      {false, false, false, "question"},
      {false, true, true, ""},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(&c - cases);
    std::filesystem::remove(marker);
    if (&c == cases) {
      OpenPair();
      DocumentMode() = 2;
    }
    for (TAccountingDocumentHeader h : Headers()) {
      int32_t number = 0;
      ASSERT_TRUE(recfile::FindKeyExact(DocumentWorkArea().HeaderFile, h.CISLOVETY.view(), number, 3));
      ASSERT_TRUE(DeleteDocumentWithLines(DocumentWorkArea().HeaderFile, Bytes(h), number));
    }
    AddDocument(Header(4, "30", 50, 0, 0), {30});
    DocumentWorkArea().Header = Headers()[0];
    AllocDocumentEditor();
    if (c.closedBefore) std::ofstream(marker) << "x";
    const bool isProtected = c.isProtected;
    common::PeriodCheckHooks().InsOznacVetyUcetUza.Set([isProtected] { return isProtected; });
    std::vector<std::string> warnings, closedQuestions;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(std::string(t)); });
    QuestionHook.Set([&](std::string_view t) {
      const std::string plain = PlainMessageText(t);
      if (plain.find("Uložit doklad na disk?") != std::string::npos) {
        std::ofstream(marker) << "x";  // the other station's closing
        return true;
      }
      if (plain.find("je již uzavřeno") != std::string::npos) {
        closedQuestions.push_back(std::string(t));
        return false;
      }
      return true;  // leave the editor
    });
    Keys().Pause(1).Key(kClear).Type("31").Key(kEnter).Key(platform::KeyF(2));
    if (!c.saved) Keys().Key(platform::kKeyEsc);
    EXPECT_EQ(EditAccountingDocument(true), c.saved) << at;
    WarningHook.Reset();
    QuestionHook.Reset();
    const auto hs = Headers();
    ASSERT_EQ(hs.size(), 1u) << at;
    EXPECT_EQ(common::TrimText(hs[0].DOKLAD.view()), c.saved ? "31" : "30") << at;
    EXPECT_EQ(Lines().size(), 1u) << at;
    if (std::string(c.refusal) == "warning") {
      ASSERT_EQ(warnings.size(), 1u) << at;
      EXPECT_EQ(warnings[0], common::ClosedPeriodMessage(0, "03-24", true)) << at;
    } else {
      EXPECT_TRUE(warnings.empty()) << at << " " << warnings[0];
    }
    if (std::string(c.refusal) == "question") {
      ASSERT_EQ(closedQuestions.size(), 1u) << at;
      EXPECT_EQ(closedQuestions[0], common::ClosedPeriodMessage(0, "03-24", false)) << at;
    } else {
      EXPECT_TRUE(closedQuestions.empty()) << at;
    }
    FreeDocumentEditor();
  }
  common::PeriodCheckHooks().InsOznacVetyUcetUza.Reset();
  common::PeriodCheckHooks().AccountingClosingMarkerName.Reset();
  std::filesystem::remove_all(dir);
}

// A document marked by a closing (its closing number, or the VAT closing
// mark) is only viewed: F2 says why it is not saved and leaves the stored
// document as it was, not deleted and written again.
TEST_F(DocumentEditor_, F2OnALockedDocumentSaysWhyAndWritesNothing) {
  OpenPair();
  DocumentMode() = 2;
  for (int lock = 0; lock < 2; ++lock) {
    const std::string at = lock == 0 ? "CISUZA" : "UZAVERKADP";
    for (TAccountingDocumentHeader h : Headers()) {
      int32_t number = 0;
      ASSERT_TRUE(recfile::FindKeyExact(DocumentWorkArea().HeaderFile, h.CISLOVETY.view(), number, 3));
      ASSERT_TRUE(DeleteDocumentWithLines(DocumentWorkArea().HeaderFile, Bytes(h), number));
    }
    TAccountingDocumentHeader stored = Header(4, "30", 50, 0, 0);
    if (lock == 0) stored.CISUZA = 2;
    else stored.UZAVERKADP = 1;
    AddDocument(stored, {50});
    const TAccountingDocumentHeader before = Headers()[0];
    DocumentWorkArea().Header = before;
    AllocDocumentEditor();
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(std::string(t)); });
    QuestionHook.Set([](std::string_view) { return true; });  // leave the editor
    Keys().Pause(1).Key(platform::KeyF(2)).Key(platform::kKeyEsc);
    EXPECT_FALSE(EditAccountingDocument(true)) << at;
    WarningHook.Reset();
    QuestionHook.Reset();
    ASSERT_EQ(warnings.size(), 1u) << at;
    EXPECT_EQ(PlainMessageText(warnings[0]),
              PlainMessageText(BoxedLineHook(Utf8ToKamenicky("Doklad číslo : 30")) +
                               Utf8ToKamenicky("Doklad je uzavřena daňovou nebo účetní uzávěrkou.")))
        << at;
    const auto hs = Headers();
    ASSERT_EQ(hs.size(), 1u) << at;
    EXPECT_EQ(std::memcmp(&hs[0], &before, sizeof before), 0) << at;  // not written again
    EXPECT_EQ(Lines().size(), 1u) << at;
    FreeDocumentEditor();
  }
}

TEST_F(DocumentEditor_, SavedCashDocumentUpdatesTheStationsSeries) {
  OpenPair();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Header = Header(0, "17", 0, 250, 0);
  w.Header.SUAUR = "211000";
  w.Header.TEXTSUAUR = "Pokladna";
  w.Header.TYPODPOCTU = 1;
  w.Header.TYPUNIVDOK = 1;
  w.SeriesCode = "PK";
  for (int round = 0; round < 2; ++round) {
    UpdateCashDocumentSeries(w);
    w.Header.DOKLAD = "18";
    w.SeriesCode.clear();  // a later save keeps the code chosen before
  }
  ui::OpenNumberSeriesFile(kCashSeriesKind);
  std::vector<ui::TNumberSeries> all = All<ui::TNumberSeries>(ui::NumberSeriesState.File, 1);
  ui::CloseNumberSeriesFile();
  ASSERT_EQ(all.size(), 1u);
  const TDocumentNumberSeries s = ReadDocumentNumberSeries(all[0]);
  EXPECT_EQ(s.account, "211000");
  EXPECT_EQ(s.lastNumber, "18");
  EXPECT_EQ(s.code, "PK");
  EXPECT_EQ(s.deductionGroup, 1);
  EXPECT_EQ(s.vatDocumentType, 1);
  EXPECT_EQ(all[0].index, kCashSeriesKind);
}

TEST_F(DocumentEditor_, DeductionChangeMovesGroupKIntoFullDeductionAndAsksAboutTheOthers) {
  OpenPair();
  TAccountingDocumentHeader input = Header(1, "1", 0, 121, 0);
  input.ZAKL_DPH_2 = 100.0, input.DPH_23 = 21.0, input.TYPODPOCTU = 2;
  TAccountingDocumentHeader locked = input;
  locked.CISLOVETY = "     2", locked.DOKLAD = "     2", locked.CISUZA = 1;
  TAccountingDocumentHeader output = Header(3, "3", 121, 0, 0);
  output.ZAKL_DPH_2 = 100.0;
  recfile::TRecordFile* file = DocumentWorkArea().HeaderFile;
  for (TAccountingDocumentHeader* h : {&input, &locked, &output}) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, Bytes(*h)));
    int32_t number = 0;
    ASSERT_TRUE(recfile::FindKeyExact(file, h->CISLOVETY.view(), number, 3));
    recfile::ToggleRecordMark(file, number, recfile::SelectionState.Selection);
  }
  recfile::ResetEngineStatus();
  ChangeVatDeductionGroup(file);
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_THAT(questions[1], HasSubstr("uzávěrkou"));
  EXPECT_THAT(questions[2], HasSubstr("Doklad neobsahuje přijatá plnění DPH."));
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_DOUBLE_EQ(double(hs[0].ZDPH_ZS_1), 100);
  EXPECT_DOUBLE_EQ(double(hs[0].HDPH_ZS_1), 21);
  EXPECT_DOUBLE_EQ(double(hs[0].ZAKL_DPH_2), 0);
  EXPECT_EQ(hs[0].TYPODPOCTU, 0);
  EXPECT_DOUBLE_EQ(double(hs[1].ZAKL_DPH_2), 100);  // locked: unchanged
  EXPECT_EQ(hs[1].TYPODPOCTU, 2);
  EXPECT_DOUBLE_EQ(double(hs[2].ZAKL_DPH_2), 100);
}

// The cash balance of a currency document offers the rate it computed:
// "Chci použít vypočtený kurz" takes it into the document (2), "Dík za
// informaci" only shows the balance (1).
TEST_F(DocumentEditor_, CashBalanceOfACurrencyDocumentOffersTheComputedRate) {
  OpenPair();
  // A stored cash document of 2600.00 home for 100.00 in the currency.
  TAccountingDocumentHeader stored = Header(1, "1", 2600, 0, 0);
  stored.SUAUR = "211000";
  stored.CIZIMENA = 1;
  stored.KODMENY = "EUR";
  stored.KURZMENY3 = 26.0;
  stored.MENAMD = 100.0;
  AddDocument(stored, {});
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Header.SUAUR = "211000";
  w.Header.CIZIMENA = 1;
  w.Header.KURZMENY3 = 25.0;
  Keys().Pause(1).Key(platform::kKeyTab).Key(kEnter);
  EXPECT_EQ(ShowCashBalance(), 2);
  EXPECT_DOUBLE_EQ(double(w.BalanceRate), 26.0);
  EXPECT_DOUBLE_EQ(double(w.Header.KURZMENY3), 26.0) << "the document takes the computed rate";
  w.Header.KURZMENY3 = 25.0;
  Keys().Pause(1).Key(kEnter);
  EXPECT_EQ(ShowCashBalance(), 1);
  EXPECT_DOUBLE_EQ(double(w.Header.KURZMENY3), 25.0) << "only shown";
  EXPECT_EQ(Keys().Pending(), 0u);
}

// A variable symbol typed into a line's "VS=>" finds its invoice at once,
// without the line's payment dialog; a symbol left as it was finds nothing.
TEST_F(DocumentEditor_, AVariableSymbolTypedOnALineFillsTheLineFromItsInvoice) {
  OpenPair();
  DocumentMode() = 2;
  AllocDocumentEditor();
  NewDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Header.KC_MADATI = 500.0;
  std::vector<std::string> asked;
  DocumentServices.MatchPaymentToInvoice.Set([&asked](std::string_view symbol, TPaymentMatch& m, bool, int32_t) {
    asked.push_back(common::TrimText(symbol));
    m.kind = 2;
    m.variableSymbol = "2024050";
    m.invoiceNumber = "2024050";
    m.account = "311000";
    m.toPay = 500.0;
    m.partnerName = "Odberatel";
    return true;
  });
  ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(w.LinesScreen);
  (*w.Lines)[1].RVARSYMBOL = "2024050";
  s.current = ui::FieldByNumber(s, kLineColumns + 12);
  ASSERT_NE(s.current, nullptr);
  s.current->flags &= uint16_t(~ui::effChanged);
  s.postEdit(s);
  EXPECT_TRUE(asked.empty()) << "unchanged: no look-up";
  s.current->flags |= ui::effChanged;
  s.postEdit(s);
  ASSERT_EQ(asked, std::vector<std::string>{"2024050"});
  const TAccountingDocumentLine& l = (*w.Lines)[1];
  EXPECT_EQ(common::TrimText(l.RCISLOFA.view()), "2024050");
  EXPECT_EQ(Text(l.SUAUS), "311000");
  EXPECT_EQ(l.RDRUHFAKTURY, 2);
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 500.0);
  EXPECT_EQ(ui::LastEntryCommand(), 27) << "the editor moves on";
}

// The amount heading names the side the lines take, in the document's
// currency; the descriptions view (F10) heads its amount column the same.
TEST_F(DocumentEditor_, TheAmountHeadingNamesTheLinesSideAlsoInTheDescriptionsView) {
  struct Case {
    double md, dal;
    const char* want;
  } cases[] = {
      {100, 0, "      Kč -DAL"}, {0, 100, "       Kč -MD"}, {0.005, 0, "     Hodnota "}, {0, 0, "     Hodnota "}};
  for (const Case& c : cases) {
    TAccountingDocumentHeader h{};
    h.KODMENY = "CZK";
    h.KC_MADATI = c.md;
    h.KC_DAL = c.dal;
    EXPECT_EQ(KamenickyToUtf8(LinesAmountHeading(h)), c.want) << c.md << " " << c.dal;
    EXPECT_EQ(KamenickyToUtf8(LineDescriptionsHeading(h)), std::string("  SuAu") + c.want + " Popis účetního případu ");
  }
  TAccountingDocumentHeader h{};
  h.CIZIMENA = 1;
  h.KODMENY = "EUR";
  h.KC_DAL = 10.0;
  EXPECT_EQ(LinesAmountHeading(h), "       EUR-MD");
}

// The heading of the column being edited is drawn in the highlight colour,
// the others in the normal one; moving on moves the highlight.
TEST_F(DocumentEditor_, TheCurrentColumnsHeadingIsHighlighted) {
  OpenPair();
  DocumentMode() = 2;
  AllocDocumentEditor();
  NewDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Header.KC_MADATI = 100.0;
  ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const ui::TDialogColors kept = c;
  c[0] = 0x1E, c[8] = 0x4F;
  struct TRestore {
    ui::TDialogColors& c;
    ui::TDialogColors kept;
    ~TRestore() { c = kept; }
  } restore{c, kept};
  ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(w.LinesScreen);
  s.current = ui::FieldByNumber(s, 1);  // line 1, the amount
  s.preEdit(s);
  // The heading row starts at screen column 2: the amount heading at 8..21,
  // the account's at 2..7, the stock item's at 49.
  EXPECT_EQ(platform::GetCell(10, 15).attr, c[8]);
  EXPECT_EQ(platform::GetCell(4, 15).attr, c[0]);
  EXPECT_EQ(platform::GetCell(50, 15).attr, c[0]);
  EXPECT_EQ(platform::ReadScreenText(17, 15, 4), "-DAL");
  s.current = ui::FieldByNumber(s, 7);  // the stock item
  s.preEdit(s);
  EXPECT_EQ(platform::GetCell(10, 15).attr, c[0]);
  EXPECT_EQ(platform::GetCell(50, 15).attr, c[8]);
}

// The performance of a line offers only what the line's cost centre allows
// while it is edited; leaving it lifts the limit again.
TEST_F(DocumentEditor_, ALinesPerformanceIsLimitedToItsCostCentreWhileEdited) {
  auto& i = shell::InstallationRecord();
  i.PovinyStred = i.PovinyVykon = 1;
  codelists::OpenCostCentres();
  codelists::TCostCentreRecord r{};
  r.CisStred = "300";
  r.NazStred = "Dilna";
  r.Vykon[0] = "3";
  codelists::NormalizeCostCentreRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CostCentreList().File, reinterpret_cast<uint8_t*>(&r)));
  OpenPair();
  DocumentMode() = 2;
  AllocDocumentEditor();
  NewDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  (*w.Lines)[0].ZAVSTRED = "  300";
  ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(w.LinesScreen);
  s.current = ui::FieldByNumber(s, 5);  // the cost centre: no limit
  s.preEdit(s);
  EXPECT_FALSE(codelists::CostCentreLimit().Limited);
  s.current = ui::FieldByNumber(s, 6);
  s.preEdit(s);
  EXPECT_TRUE(codelists::CostCentreLimit().Limited);
  EXPECT_TRUE(codelists::CostCentreAllowsPerformance("3"));
  EXPECT_FALSE(codelists::CostCentreAllowsPerformance("4"));
  s.postEdit(s);
  EXPECT_FALSE(codelists::CostCentreLimit().Limited);
  FreeDocumentEditor();
  codelists::CloseCostCentres();
}

// The quantity column takes the installation's quantity decimals in its nine
// columns.
TEST_F(DocumentEditor_, TheQuantityColumnHasTheInstallationsDecimals) {
  struct TKeep {
    uint8_t kept = common::AmountPictureSettings.pocetMistMnozstvi;
    ~TKeep() { common::AmountPictureSettings.pocetMistMnozstvi = kept; }
  } keep;
  for (auto [decimals, picture] : {std::pair<uint8_t, const char*>{2, "######.##"}, {4, "####.####"}}) {
    common::AmountPictureSettings.pocetMistMnozstvi = decimals;
    OpenPair();
    AllocDocumentEditor();
    ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(DocumentWorkArea().LinesScreen);
    const ui::TEntryField* f = ui::FieldByNumber(s, kLineColumns + 11);  // line 2, the quantity
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->picture, picture) << int(decimals);
    FreeDocumentEditor();
    CloseAccountingDocumentFiles();
  }
}

// The stock item column takes the installation's item mask; without one it
// takes any 15 characters.
TEST_F(DocumentEditor_, TheStockItemColumnTakesTheInstallationsMask) {
  auto& ins = shell::InstallationRecord();
  const std::string kept = ins.MaskaSklPol.str();
  for (auto [mask, picture] :
       {std::pair<const char*, std::string>{"AA-999999", "AA-999999"}, {"", std::string(15, 'X')}}) {
    ins.MaskaSklPol = mask;
    OpenPair();
    AllocDocumentEditor();
    ui::TEntryScreen& s = *static_cast<ui::TEntryScreen*>(DocumentWorkArea().LinesScreen);
    const ui::TEntryField* f = ui::FieldByNumber(s, 7);  // line 1, the stock item
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->picture, picture) << mask;
    FreeDocumentEditor();
    CloseAccountingDocumentFiles();
  }
  ins.MaskaSklPol = kept;
}

}  // namespace
}  // namespace orb::ledger::test
