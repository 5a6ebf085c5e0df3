// Print forms: the output kinds of the control sections (and of the
// shell's default forms), the geometry checks, the interpreter over a
// fixture form against a fake module, includes, printer keys, paths and
// the DBF lines read back by dbfread.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "print/core/form_interp.h"
#include "print/screens/print_choice_screen.h"
#include "print/core/print_form.h"
#include "print/screens/viewer_screen.h"
#include "print/core/variables_file.h"
#include "print_util.h"
#include "recfile/record_file.h"
#include "records/shell/global_settings.h"
#include "records/shell/print_forms.h"
#include "common/codepage.h"

namespace orb::print {
namespace {

using testing::ReadWholeFile;
using testing::WriteWholeFile;

std::string Form(std::initializer_list<std::string> lines) {
  std::string t;
  for (const auto& l : lines) t += l + "\r\n";
  return t;
}

// Records every request; answers the fields of a small document set.
class TFakeModule : public IPrintModule {
 public:
  std::map<int32_t, int32_t> items;  // record -> item count
  std::vector<TMarkedRecord> marked;
  std::map<int32_t, std::string> aux;  // record -> auxiliary text file
  std::vector<std::string> calls;      // name|item|picture
  // Items are numbered from 1 in the calls recorded below, so the default 0 leaves out no item.
  int32_t skipItem = 0;                // answered byte 3 for this item
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    // The call is recorded before it is answered, so names the fake doesn't know, such as NULUJ
    // and ULOZIT, can still be counted.
    calls.push_back(std::string(name) + "|" + std::to_string(item) + "|" + std::string(picture));
    // Asked before an item's own fields. The answer "\x03" drops the item, and an empty value lets
    // it print.
    if (name == "\x02") {
      value = item == skipItem ? "\x03" : "";
      return true;
    }
    // The number comes from the latest Document() call, so a value shows which document the
    // interpreter had open when it asked.
    if (name == "@CISLO") value = "DOC" + std::to_string(record_);
    else if (name == "@X") value = "A@B";
    else if (name == "@NAZEV") value = "Item" + std::to_string(item);
    else if (name == "@SUMA") value = "  42";
    else if (name == "@ST") value = "STOP";
    else if (name == "@KOD") value = "a^b";
    else return false;
    return true;
  }
  // Accepts whatever record it is given. One absent from the maps has no auxiliary text and no
  // items, and count() is tested first so that the lookup by [] doesn't insert an entry.
  bool Document(int32_t record, std::string& auxName, int32_t& count) override {
    documents.push_back(record);
    record_ = record;
    auxName = aux.count(record) ? aux[record] : "";
    count = items.count(record) ? items[record] : 0;
    return true;
  }
  std::vector<TMarkedRecord> MarkedRecords() override { return marked; }
  // Counts the calls that start with the prefix; rfind(prefix, 0) can match only at position 0.
  // Ending a prefix with "|" pins the item number: "\x02|1|" doesn't match a call for item 10.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // One entry for each Document() call, so a document printed in three copies appears three times.
  std::vector<int32_t> documents;

 private:
  int32_t record_ = 0;
};

class PrintFormTest : public testing::PrintFixture {
 protected:
  // The settings touched here are reached through global functions, so what one test's form sets
  // would otherwise be seen by the next test.
  void SetUp() override {
    PrintFixture::SetUp();
    StoreViewerScreen();
    ResetPrintFormFiles();
    ResetPrintChoice();
    common::ResetCodePageSettings();
    std::filesystem::create_directories(Path("forms"));
    std::filesystem::create_directories(Path("out"));
    // Form files, includes and templates are looked up under forms, and output names and folders
    // under out. The path checks below are measured against these two.
    shell::Naming().Folders.InsPathFrm = Path("forms");
    shell::Naming().Folders.InsPathPrn = Path("out");
    shell::Naming().Folders.InsPathDfp = Path("defs");
    // The administrator's output program, the only one a form may switch on.
    shell::GlobalSettings().ExtPrgSestav = "/usr/bin/lpr-helper";
    // FIRMA is the only variable with a value; other names are answered with an empty string. A
    // form reaches it as @&FIRMA.
    VariableLookupHook.Set([](std::string& out, std::string_view name, int) { out = name == "FIRMA" ? "ACME" : ""; });
  }
  void TearDown() override {
    VariableLookupHook.Reset();
    shell::ResetGlobalSettings();
    ResetPrintFormFiles();
    ResetPrintChoice();
    PrintFixture::TearDown();
  }
  // Reads a form text; the kind is in CurrentPrintForm().
  bool Read(TPrintFormState& st, const std::string& text, const std::string& name = "T.F01") {
    // The kind is global and some tests read several forms. Starting from okForm means that
    // another kind found after the read was set by this text.
    CurrentPrintForm().kind = okForm;
    // The text is passed in directly and no file of this name is written; the name only tells the
    // reader where the form would stand.
    st.formFileName = Path("forms/" + name);
    return ReadPrintForm(st, text);
  }
};

// ---- Output kinds ----

class TRecordingRoutes : public IPrintRoutes {
 public:
  // Holds the last route taken; an empty string means that no method of this object printed
  // anything.
  std::string ran;
  // Set to false, it makes the router refuse the generator kinds with a warning instead of calling
  // ReportGeneratorHook.
  bool serveGenerator = true;
  bool StandardPrint(bool own) override {
    ran = own ? "standard-own" : "standard";
    return true;
  }
  bool ProgramReport(std::string_view name) override {
    ran = "program:" + std::string(name);
    return true;
  }
  bool DbfExport(bool gs) override {
    ran = gs ? "dbf-gs" : "dbf";
    return true;
  }
  bool ServesReportGenerator(TOutputKind) override { return serveGenerator; }
};

// Also covers the reader's tolerance: section names match in lower case, the program name loses
// its outer blanks, and [_STD_TISK] after [KONEC] is not seen, so that form stays okForm.
TEST_F(PrintFormTest, EachControlSectionGivesItsKindAndRoute) {
  struct TCase {
    std::vector<std::string> lines;
    TOutputKind kind;
    std::string route;
  } cases[] = {
      {{"[_STD_TISK]"}, okStandard, "standard"},
      {{"[_stu_tisk]"}, okStandardOwn, "standard-own"},
      {{"[_GSH_TISK]"}, okGenHeaders, "generator:4"},
      {{"[_GSR_TISK]"}, okGenLines, "generator:5"},
      {{"[_PRG_TISK]", "  Saldokonto podle partnera  "}, okProgram, "program:Saldokonto podle partnera"},
      {{"[_EXP_DBF]"}, okDbfForGs, "dbf-gs"},
      {{"[EXP_DBF]", "KODSOUBORU=win"}, okDbf, "dbf"},
      {{"[ZAHLAVI]", "x", "[KONEC]", "[_STD_TISK]"}, okForm, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    std::string text = "Title\r\n";
    for (const auto& l : c.lines) text += l + "\r\n";
    TPrintFormState st;
    ASSERT_TRUE(Read(st, text));
    EXPECT_EQ(CurrentPrintForm().kind, c.kind);
    // Forms that name another output keep no lines; only a form to be interpreted has any.
    if (c.kind != okForm) {
      EXPECT_TRUE(st.lines.empty());
    }
    TRecordingRoutes routes;
    std::string generator;
    ReportGeneratorHook.Set([&](TOutputKind k, std::string_view) {
      // The number is the enum's value, which ties the expected strings to okGenHeaders being 4
      // and okGenLines being 5.
      generator = "generator:" + std::to_string(int(k));
      return true;
    });
    PrintChoice().ChosenFormName = "T.F01";
    RouteChosenOutput(routes);
    // The generator kinds leave routes.ran empty and show up through the hook instead. For okForm
    // both strings stay empty, which matches the route "".
    EXPECT_EQ(routes.ran.empty() ? generator : routes.ran, c.route);
  }
  // Read after the loop on purpose: the program name and the exchange parameters come from earlier
  // cases and must outlast the forms read after them.
  EXPECT_EQ(ProgramReportName(), "Saldokonto podle partnera");
  ASSERT_NE(ExchangeParameterBlock(), nullptr);
  EXPECT_EQ(ExchangeParameterBlock()->codePage, common::cpWindows);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrintFormTest, AKindTheModuleDoesNotServeIsNamedInTheWarning) {
  TPrintFormState st;
  ASSERT_TRUE(Read(st, Form({"Title", "[_GSH_TISK]"})));
  TRecordingRoutes routes;
  routes.serveGenerator = false;
  bool ran = false;
  // The lambda both sets the flag and returns true, so a call made in spite of the refusal would
  // be noticed.
  ReportGeneratorHook.Set([&](TOutputKind, std::string_view) { return ran = true; });
  PrintChoice().ChosenFormName = "T.F01";
  // The kind is returned even though its route was refused, so the return value alone doesn't tell
  // that something was printed.
  EXPECT_EQ(RouteChosenOutput(routes), okGenHeaders);
  EXPECT_FALSE(ran);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("generátor sestav - hlavičky"_kam), std::string::npos);
  EXPECT_NE(warnings[0].find("[_GSH_TISK]"), std::string::npos);
  EXPECT_NE(warnings[0].find("Přesměrování není povoleno"_kam), std::string::npos);
  // Nothing chosen: no route, no warning.
  PrintChoice().ChosenFormName.clear();
  RouteChosenOutput(routes);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PrintFormTest, TheShellsDefaultFormsRouteByTheirSection) {
  int forms = 0, groups = 0;
  for (const shell::TDefaultFormFile& f : shell::DefaultPrintForms()) {
    SCOPED_TRACE(f.name);
    std::string text;
    for (const auto& l : f.lines) text += l + "\r\n";
    // The extension decides what an entry is: FMU and UMF are group entries of the chooser, the
    // rest are forms to be read.
    const std::string ext = f.name.substr(f.name.find('.') + 1);
    if (ext == "FMU" || ext == "UMF") {
      // Group entries: fixed, with the group's mask from line 2.
      uint8_t sep = 1;
      // sep starts at 1, which neither extension should leave behind: 2 is expected after FMU and
      // 0 after UMF, so both results show that it was written.
      const TFormChooserItem it = ParseChooserItem(f.name, f.lines[0], f.lines[1], sep);
      EXPECT_TRUE(it.fixed);
      EXPECT_EQ(it.groupMask, f.name.substr(0, f.name.find('.')) + (ext == "FMU" ? ".U??" : ".F??"));
      EXPECT_EQ(sep, ext == "FMU" ? 2 : 0);
      ++groups;
      continue;
    }
    TPrintFormState st;
    ASSERT_TRUE(Read(st, text, f.name));
    // The default forms carry their section on the fifth line. A section not listed below is
    // expected to be okGenLines, so adding a default form of a new kind means extending this
    // chain.
    const std::string section = f.lines[4];
    const TOutputKind want = section == "[_STD_TISK]"   ? okStandard
                             : section == "[_STU_TISK]" ? okStandardOwn
                             : section == "[_EXP_DBF]"  ? okDbfForGs
                             : section == "[_GSH_TISK]" ? okGenHeaders
                                                        : okGenLines;
    EXPECT_EQ(CurrentPrintForm().kind, want);
    EXPECT_TRUE(st.lines.empty());
    // The "%" title: highlighted, no copies question.
    uint8_t sep = 1;
    EXPECT_TRUE(ParseChooserItem(f.name, f.lines[0], f.lines[1], sep).highlight);
    ++forms;
  }
  // Lower bounds only, so that the loop can't pass by running over an empty or nearly empty list.
  EXPECT_GT(forms, 20);
  EXPECT_GT(groups, 20);
  EXPECT_TRUE(warnings.empty());
}

// ---- Geometry ----

TEST_F(PrintFormTest, GeometryChecksRejectWhatCannotBePaged) {
  auto lines = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "l\r\n";
    return t;
  };
  struct TCase {
    const char* what;
    int page, header, next, footer, item, moving, cont;
    bool fixed;
    int failed, remainder;
  } cases[] = {
      {"moving footer 4 over items of 3", 64, 0, 0, 0, 3, 4, 0, false, 2, 1},
      {"64 - 10 - 6 over items of 4", 64, 10, 0, 6, 4, 0, 0, false, 0, 0},
      {"64 - 10 - 6 over items of 5", 64, 10, 0, 6, 5, 0, 0, false, 4, 3},
      {"continuation 3 over items of 2", 64, 0, 0, 0, 2, 0, 3, false, 3, 1},
      {"next area 64 - 8 - 6 over items of 4", 64, 10, 8, 6, 4, 0, 0, false, 5, 2},
      {"fixed page without items", 64, 10, 0, 6, 0, 0, 0, true, 6, 0},
      {"first area of 0 lines", 10, 6, 0, 4, 1, 0, 0, false, 6, 0},
      {"first area below 0", 10, 8, 0, 4, 1, 0, 0, true, 6, 0},
      {"next area of 0 lines", 10, 2, 6, 4, 1, 0, 0, false, 6, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "Title\r\n[TISKARNA]\r\nDELKA_STRANKY=" + std::to_string(c.page) + "\r\n";
    if (c.fixed) text += "PEVNA_DELKA_STRANKY\r\n";
    if (c.header) text += "[ZAHLAVI]\r\n" + lines(c.header);
    if (c.next) text += "[DALSIZAHLAVI]\r\n" + lines(c.next);
    if (c.footer) text += "[PATA]\r\n" + lines(c.footer);
    if (c.item) text += "[RADEK]\r\n" + lines(c.item);
    if (c.moving) text += "[POHYBLIVAPATA]\r\n" + lines(c.moving);
    if (c.cont) text += "[POKRACOVANI]\r\n" + lines(c.cont);
    // The text block stands in every case and takes no lines from the page: 64 - 10 - 6 still
    // leaves 48.
    text += "[TEXT1]\r\nt\r\n";
    TPrintFormState st;
    ASSERT_TRUE(Read(st, text));
    const TGeometryCheck g = CheckFormGeometry(st);
    EXPECT_EQ(g.failed, c.failed);
    // Only codes 2 to 5 come from a division, so only they have a remainder to compare, such as 48
    // % 5 = 3 for code 4.
    if (c.failed >= 2 && c.failed <= 5) {
      EXPECT_EQ(g.remainder, c.remainder);
    }
    // Both lists belong to the fixture and grow through the loop; emptied here, they hold only
    // what this CheckPrintForm call adds.
    warnings.clear();
    reports.clear();
    EXPECT_EQ(CheckPrintForm(st), c.failed == 0);
    EXPECT_EQ(warnings.size(), c.failed == 0 ? 0u : 1u);
    if (c.failed == 2) {
      ASSERT_EQ(reports.size(), 1u);
      // The literal is split after \x01 because a hex escape takes in every hex digit that
      // follows, so the digit 1 would become part of the escape.
      EXPECT_NE(reports[0].find("Zbytek dělení  : \x01"
                                "1\x01~"_kam),
                std::string::npos);
    }
    // Sheets and fixed slots never divide by zero.
    const TFormGeometry geo = GeometryOf(st);
    EXPECT_GE(SheetsForItems(geo, 10), 1);
    EXPECT_GE(FixedPageItemSlots(geo, 10), 0);
    // Reading DELKA_STRANKY changes the shared report output, so it is put back before the next
    // case reads its own length.
    ResetReportOutput();
  }
  // The first area is 64 - 10 - 6 = 48 lines. Twelve items and the moving footer need 4 + 48 = 52,
  // one item more than a sheet holds.
  TFormGeometry g;
  g.pageLength = 64;
  g.header = 10;
  g.footer = 6;
  g.item = 4;
  g.movingFooter = 4;
  EXPECT_EQ(SheetsForItems(g, 11), 1);  // 4 + 44 = 48
  EXPECT_EQ(SheetsForItems(g, 12), 2);
  // Without a next header the second sheet has the same area as the first, 48 / 4 = 12 slots each.
  // The moving footer takes 4 / 4 = 1 slot away, which leaves 23.
  EXPECT_EQ(FixedPageItemSlots(g, 12), 2 * 12 - 1);
  g.nextHeader = 2;                     // next area 56
  EXPECT_EQ(SheetsForItems(g, 25), 2);  // need 104 = 48 + 56
  // 26 items need 4 + 104 = 108 lines, and two sheets offer only 48 + 56 = 104.
  EXPECT_EQ(SheetsForItems(g, 26), 3);
  // The next area of 56 lines holds 14 slots and the first holds 12; less one for the moving
  // footer, exactly the 25 items fit.
  EXPECT_EQ(FixedPageItemSlots(g, 25), 14 + 12 - 1);
}

TEST_F(PrintFormTest, AnEmptyFormAndAnUnknownSectionAreRejected) {
  TPrintFormState st;
  // A form with nothing but a title and a comment reads without error. That it is empty comes out
  // only in the geometry check, as code 1.
  ASSERT_TRUE(Read(st, Form({"Title", "; nothing"})));
  EXPECT_EQ(CheckFormGeometry(st).failed, 1);
  // One unknown name, one without its closing bracket and one longer than a section name may be;
  // all three end in the same warning.
  for (const std::string& bad : std::vector<std::string>{"[NEZNAMA]", "[ZAHLAVI", "[ZAHLAVIZAHLAVIZAHLAV]"}) {
    SCOPED_TRACE(bad);
    warnings.clear();
    TPrintFormState s2;
    EXPECT_FALSE(Read(s2, Form({"Title", bad, "x"})));
    EXPECT_TRUE(s2.unusable);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Chyba v zadání formuláře"_kam), std::string::npos);
    EXPECT_NE(warnings[0].find("\x02"
                               "2\x02"),
              std::string::npos);  // line 2 of the file
  }
  // Lower case and a later occurrence: the later one is kept.
  TPrintFormState s3;
  ASSERT_TRUE(Read(s3, Form({"Title", "[zahlavi]", "a", "[RADEK]", "r", "[ZAHLAVI]", "b", "c"})));
  // The second [ZAHLAVI] replaces the first instead of adding to it: b and c remain and a is gone,
  // while the [RADEK] between them is kept.
  ASSERT_EQ(s3.SectionLines(fsZahlavi), 2);
  EXPECT_EQ(s3.Line(fsZahlavi, 0), "b");
  EXPECT_EQ(s3.SectionLines(fsRadek), 1);
}

// ---- The interpreter ----

TEST_F(PrintFormTest, TwoDocumentsInThreeCopiesGiveTheGoldenReport) {
  // [KONEC] ends the reading, so the second [RADEK] with "never" neither prints nor replaces the
  // first one, as a repeated section otherwise would.
  WriteWholeFile(Path("forms/DOC.F01"), Form({"Fixture form",
                                              "[TISKARNA]",
                                              "DELKA_STRANKY=12",
                                              "[PARAMETRY]",
                                              "  MODE=A  ",
                                              "",
                                              "[ZAHLAVI]",
                                              "Doklad @CISLO",
                                              "@STRN @@X",
                                              "[RADEK]",
                                              "@R  @NAZEV<|",
                                              "[POHYBLIVAPATA]",
                                              "Celkem @SUMA",
                                              "[PATA]",
                                              "Firma: @&FIRMA",
                                              "@ST",
                                              "[AKCE]",
                                              "ulozit ; the module's word",
                                              "[FORMATVYPISU]",
                                              "@SUMA '####'",
                                              "[KONEC]",
                                              "[RADEK]",
                                              "never"}));
  TFakeModule m;
  // Item 2 exists only in document 7, so skipItem affects that document alone.
  m.items = {{7, 2}, {9, 1}};
  m.marked = {{7, 0}, {9, 0}};
  m.skipItem = 2;
  PrintCopies() = 3;
  TFormList forms{{"DOC.F01"}};
  PrintWithForm(true, Path("forms/PRN-DOC"), forms, Path("out/DOC.LST"), m, true, 0, false);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(CurrentPrintForm().kind, okForm);
  std::string want;
  for (int doc : {7, 9})
    for (int copy = 0; copy < 3; ++copy) {
      if (!want.empty()) want += "^15^14";
      // The value overlays the field's own columns: @CISLO is six wide and DOC7 four, so two
      // blanks remain at the end of the line.
      want += "Doklad DOC" + std::to_string(doc) + "  \r\n";
      want += " 1/ 1 A@B\r\n";
      // @R gives three columns, the number and a point, and so covers one of the two blanks after
      // it. The "<" after @NAZEV inserts the value trimmed and itself stays in the line.
      want += " 1. Item1<|\r\n";  // item 2 of document 7 is left out by the module
      want += "Celkem   42 \r\n";
      // @&FIRMA is seven columns wide, hence three blanks after ACME. The @ST line below it is
      // answered STOP and leaves no line in the report.
      want += "Firma: ACME   \r\n";
    }
  want += "^15^14";
  EXPECT_EQ(ReadWholeFile(Path("out/DOC.LST")), want);
  // NULUJ is sent once for each copy, 2 documents by 3 copies, so the module can start its totals
  // afresh.
  EXPECT_EQ(m.Count("NULUJ|-1|"), 6);
  EXPECT_EQ(m.Count("\x01MODE=A|-1|"), 1);
  EXPECT_EQ(m.Count("\x01"), 1);  // the empty PARAMETRY line is not passed
  // The action goes out once for each document, not for each copy, in upper case and without the
  // comment after the semicolon.
  EXPECT_EQ(m.Count("ULOZIT|-1|"), 2);
  EXPECT_EQ(m.Count("\x02|1|"), 6);
  // Only document 7 has a second item, and it is asked about in each of the 3 copies. Its @NAZEV
  // is never requested, as the zero below shows.
  EXPECT_EQ(m.Count("\x02|2|"), 3);
  // The picture comes from [FORMATVYPISU] without its quotes, and the moving footer asks with item
  // 0.
  EXPECT_EQ(m.Count("@SUMA|0|####"), 6);
  EXPECT_EQ(m.Count("@NAZEV|1|"), 6);
  EXPECT_EQ(m.Count("@NAZEV|2|"), 0);
  EXPECT_EQ(m.documents, (std::vector<int32_t>{7, 7, 7, 9, 9, 9}));
  // The parameters come before the first document, each action after the
  // last copy of its document.
  EXPECT_EQ(m.calls.front(), "\x01MODE=A|-1|");
  EXPECT_EQ(ReportOutput().PageLength, 64);  // the form's page length held for its print only
}

TEST_F(PrintFormTest, PageFieldsCountTheSheetsOfTheDocument) {
  const std::string body = Form({"[ZAHLAVI]", "Str @STRANA z @LISTU", "[RADEK]", "@R", "[PATA]", "-- @STRN"});
  // The body is shared with the form without paging below, so the two differ only in the printer
  // section.
  WriteWholeFile(Path("forms/P.F01"), Form({"Pages", "[TISKARNA]", "DELKA_STRANKY=8"}) + body);
  TFakeModule m;
  // 8 - 1 - 1 leaves 6 item lines, so 10 items take two sheets of 6 and 4.
  m.items = {{1, 10}};
  TFormList forms{{"P.F01"}};
  PrintWithForm(false, Path("forms/P"), forms, Path("out/P.LST"), m, true, 1, false);
  // Six item lines fit between the header and the footer of a page of 8.
  std::string want = "Str  1      z  2    \r\n";
  for (int i = 1; i <= 6; ++i) want += " " + std::to_string(i) + ".\r\n";
  // ^15^14 stands between the sheets. The single document ends without it, and the second footer
  // follows item 10 at once because the page length isn't fixed.
  want += "--  1/ 2\r\n^15^14Str  2      z  2    \r\n";
  for (int i = 7; i <= 9; ++i) want += " " + std::to_string(i) + ".\r\n";
  want += "10.\r\n--  2/ 2\r\n";
  EXPECT_EQ(ReadWholeFile(Path("out/P.LST")), want);
  // With paging off a document is one sheet.
  WriteWholeFile(Path("forms/Q.F01"), Form({"No pages", "[TISKARNA]", "DELKA_STRANKY=8", "ZAKAZ_STRANKOVANI"}) + body);
  TFormList forms2{{"Q.F01"}};
  PrintWithForm(false, Path("forms/Q"), forms2, Path("out/Q.LST"), m, true, 1, false);
  const std::string q = ReadWholeFile(Path("out/Q.LST"));
  // 22 is the 20 columns of the header line plus CR LF. @LISTU gives 1 here although ten items run
  // past a page of 8.
  EXPECT_EQ(q.substr(0, 22), "Str  1      z  1    \r\n");
  EXPECT_EQ(q.find("^15"), std::string::npos);
  EXPECT_NE(q.find("--  1/ 1\r\n"), std::string::npos);
}

TEST_F(PrintFormTest, AFixedPageIsFilledAndTheAuxiliaryTextFollowsTheMovingFooter) {
  WriteWholeFile(Path("forms/X.F01"), Form({"Fixed", "[TISKARNA]", "DELKA_STRANKY=10", "PEVNA_DELKA_STRANKY",
                                            "[ZAHLAVI]", "H", "[RADEK]", "@R", "[POHYBLIVAPATA]", "M", "[PATA]", "F"}));
  WriteWholeFile(Path("AUX.TXT"), "t1\r\n^2\r\nt3\r\n");
  TFakeModule m;
  m.items = {{1, 2}, {2, 2}};
  m.aux = {{2, Path("AUX.TXT")}};
  TFormList forms{{"X.F01"}};
  // The footer lands on the last line of the page: blank items fill it.
  PrintWithForm(false, Path("forms/X"), forms, Path("out/X.LST"), m, true, 1, false);
  // Ten lines in all: header and footer leave 8 slots, the items take 2 and the moving footer 1,
  // so 5 blank ones follow. Each blank one is the item line with @R unanswered, two columns wide.
  EXPECT_EQ(ReadWholeFile(Path("out/X.LST")), "H\r\n 1.\r\n 2.\r\nM\r\n  \r\n  \r\n  \r\n  \r\n  \r\nF\r\n^15^14");
  // The auxiliary text goes into the item slots after the moving footer,
  // from column 2; it is data, its caret prints as one.
  PrintWithForm(false, Path("forms/X"), forms, Path("out/Y.LST"), m, true, 2, false);
  EXPECT_EQ(ReadWholeFile(Path("out/Y.LST")), "H\r\n 1.\r\n 2.\r\nM\r\n t1\r\n ^^2\r\n t3\r\n  \r\n  \r\nF\r\n^15^14");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrintFormTest, PerGroupFormsPrintEachRunOfMarksWithItsForm) {
  // The [_VOL_TISK] line names the form for group 0, with its outer blanks dropped. Other groups
  // take the base path with their number as the extension: group 5 uses G.F05.
  WriteWholeFile(Path("forms/G.F01"), Form({"Groups", "[_VOL_TISK]", " G0.F01 "}));
  WriteWholeFile(Path("forms/G0.F01"), Form({"Group 0", "[ZAHLAVI]", "A @CISLO"}));
  WriteWholeFile(Path("forms/G.F05"), Form({"Group 5", "[ZAHLAVI]", "B @CISLO"}));
  TFakeModule m;
  // The second number of a mark is its group. The form changes where that number changes, here
  // between records 2 and 3.
  m.marked = {{1, 0}, {2, 0}, {3, 5}, {4, 5}};
  TFormList forms{{"G.F01"}};
  PrintWithForm(true, Path("forms/G"), forms, Path("out/G.LST"), m, true, 0, false);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ReadWholeFile(Path("out/G.LST")),
            "A DOC1  \r\n^15^14A DOC2  \r\n^15^14B DOC3  \r\n^15^14B DOC4  \r\n^15^14");
  // Printing adds an entry to the caller's list for the group form it had to find, with the number
  // of records printed with it.
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[1].name, "G.F05");
  EXPECT_EQ(forms[1].recordCount, 2);
  // A missing form for group 0 ends the print with the report.
  std::filesystem::remove(Path("forms/G0.F01"));
  TFormList again{{"G.F01"}};
  PrintWithForm(true, Path("forms/G"), again, Path("out/G2.LST"), m, true, 0, false);
  EXPECT_TRUE(warnings.empty());
  // The missing form is told through a report and not a warning, and the output file stays behind
  // empty instead of being deleted.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("je definován v tiskovém formuláři"_kam), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("out/G2.LST")), "");
}

TEST_F(PrintFormTest, TheFormsOwnTagsStayTagsAndItsValuesPrintAsTheyStand) {
  WriteWholeFile(Path("forms/K.F01"),
                 Form({"Tags", "[ZAHLAVI]", "^28@KOD^29 x", "[RADEK]", "@T", "[TEXT1]", "^18text^19"}));
  // The item's field prints the free text block as it stands.
  struct TTextModule : TFakeModule {
    bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
      if (name == "@T") {
        // The block is written while the item line is still being filled, so it lands above that
        // line in the report. Returning false then leaves @T blank, which gives the line of two
        // blanks.
        ReadFirstFormSection();
        return false;
      }
      return TFakeModule::Field(name, item, picture, value);
    }
  } m;
  m.items = {{1, 1}};
  TFormList forms{{"K.F01"}};
  PrintWithForm(false, Path("forms/K"), forms, Path("out/K.LST"), m, true, 1, false);
  // A caret of data is doubled: one caret for the viewer and the printer.
  EXPECT_EQ(ReadWholeFile(Path("out/K.LST")), "^28a^^b ^29 x\r\n^18text^19\r\n  \r\n");
  std::string shown = "^28a^^b ^29 x";
  // Stripping removes ^28 and ^29 and turns the doubled caret back into one. The second blank
  // before x is the unused fourth column of @KOD.
  StripPrintCodes(shown);
  EXPECT_EQ(shown, "a^b  x");
}

TEST_F(PrintFormTest, FieldsOverlayOrInsert) {
  // Answers @A alone, so any other field in a line goes through the unanswered path.
  auto fill = [](const std::string& line, bool insert, const std::string& value) {
    return FillFields(line, insert, [&](const std::string& name, std::string& v) {
      if (name != "@A") return false;
      v = value;
      return true;
    });
  };
  EXPECT_EQ(fill("x @A y", false, "LONGVALUE"), "x LONGVALUE");  // overlays the rest of the line
  EXPECT_EQ(fill("x @A<y", false, " v "), "x v<y");              // "<" inserts the trimmed value
  EXPECT_EQ(fill("x @A y", true, "v"), "x v y");                 // X mode inserts
  EXPECT_EQ(fill("@A", false, "a@B"), "a@B");                    // no new field from a value
  EXPECT_EQ(fill("a @ b @Q c", false, ""), "a   b    c");        // unanswered fields are blank
  // a^b covers @A and the first blank, so one blank remains before x. Counting the doubled caret
  // as two columns would have used up both.
  EXPECT_EQ(fill("@A  x", false, "a^b"), "a^^b x");              // a data caret takes one column
  std::string name;
  const std::string longField = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ rest";
  // The whole field is passed over, the @ and 26 letters, though the name is cut to 20 characters.
  // Stopping at the cut would leave the other letters in the line as text.
  EXPECT_EQ(CollectField(longField, 0, name), 27u);
  EXPECT_EQ(name.size(), 20u);
}

// The print stops once the form turns out to be of another kind. That kind stays in
// CurrentPrintForm() for the caller to route, and the module isn't asked for a document.
TEST_F(PrintFormTest, AFormThatNamesAnotherOutputLeavesAnEmptyClosedFile) {
  WriteWholeFile(Path("forms/G.F05"), Form({"Lines", "[_GSR_TISK]"}));
  TFakeModule m;
  TFormList forms{{"G.F05"}};
  PrintWithForm(false, Path("forms/G"), forms, Path("out/G.LST"), m, true, 1, true);
  EXPECT_EQ(CurrentPrintForm().kind, okGenLines);
  EXPECT_EQ(ReadWholeFile(Path("out/G.LST")), "");
  EXPECT_EQ(ReportOutput().file, -1);
  EXPECT_TRUE(m.documents.empty());
}

TEST_F(PrintFormTest, AFailedCheckDeletesTheOutput) {
  // Four moving footer lines over items of three leave a remainder of 1, geometry code 2.
  WriteWholeFile(Path("forms/B.F01"), Form({"Bad", "[RADEK]", "a", "b", "c", "[POHYBLIVAPATA]", "1", "2", "3", "4"}));
  TFakeModule m;
  TFormList forms{{"B.F01"}};
  PrintWithForm(false, Path("forms/B"), forms, Path("out/B.LST"), m, true, 1, false);
  EXPECT_FALSE(std::filesystem::exists(Path("out/B.LST")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("pohyblivé paty"_kam), std::string::npos);
}

TEST_F(PrintFormTest, AnInterruptEndsThePrintAfterTheCurrentDocument) {
  WriteWholeFile(Path("forms/I.F01"), Form({"Form", "[ZAHLAVI]", "Doklad @CISLO"}));
  TFakeModule m;
  m.marked = {{1, 0}, {2, 0}, {3, 0}};
  TFormList forms{{"I.F01"}};
  // True once the second document has been asked for. That document still prints in full and the
  // third is never requested. The lambda holds m by reference, so the hook is reset before m goes
  // out of scope.
  recfile::ProgressHooks.Interrupted.Set([&] { return m.documents.size() == 2; });
  PrintWithForm(true, Path("forms/I"), forms, Path("out/I.LST"), m, true, 0, false);
  recfile::ProgressHooks.Interrupted.Reset();
  EXPECT_EQ(m.documents, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ReportOutput().file, -1);
  EXPECT_EQ(ReadWholeFile(Path("out/I.LST")), "Doklad DOC1  \r\n^15^14Doklad DOC2  \r\n^15^14");
}

// ---- Includes, printer keys, paths ----

TEST_F(PrintFormTest, IncludesAreOneLevelDeepAndStayInTheFormsFolder) {
  std::filesystem::create_directories(Path("forms/parts"));
  WriteWholeFile(Path("forms/parts/HEAD.INC"), Form({"; a comment", "", "head line", "[RADEK]", "#INCLUDE x"}));
  TPrintFormState st;
  // The keyword works in lower case, with an equals sign and with a comment after the name.
  ASSERT_TRUE(Read(st, Form({"Title", "[ZAHLAVI]", "first", "#include = parts/HEAD.INC ; why", "last"})));
  // first, three lines of the include and last: the include's comment and its empty line are
  // dropped.
  ASSERT_EQ(st.SectionLines(fsZahlavi), 5);
  EXPECT_EQ(st.Line(fsZahlavi, 1), "head line");
  EXPECT_EQ(st.Line(fsZahlavi, 2), "[RADEK]");  // neither a section nor an include inside
  EXPECT_EQ(st.Line(fsZahlavi, 3), "#INCLUDE x");
  EXPECT_EQ(st.SectionLines(fsRadek), 0);
  WriteWholeFile(Path("SECRET.TXT"), "secret\r\n");
  // The link itself lies in the forms folder and only its target is outside, so a check of the
  // name alone would let it pass.
  std::filesystem::create_symlink(Path("SECRET.TXT"), Path("forms/LINK.INC"));
  for (const std::string& bad : std::vector<std::string>{"#INCLUDE ../SECRET.TXT", "#INCLUDE " + Path("SECRET.TXT"),
                                                         "#INCLUDE LINK.INC", "#INCLUDE MISSING.INC"}) {
    SCOPED_TRACE(bad);
    TPrintFormState s2;
    EXPECT_FALSE(Read(s2, Form({"Title", "[ZAHLAVI]", bad})));
    EXPECT_TRUE(s2.unusable);
    EXPECT_TRUE(s2.lines.empty());
  }
}

TEST_F(PrintFormTest, PrinterKeysSetTheOutputAndRefuseWhatLeavesItsFolder) {
  TPrintFormState st;
  ASSERT_TRUE(Read(st, Form({"Title", "[TISKARNA]", "LPT=2", "delka_stranky = 30 ; comment", "VYSTUPKOD=WIN",
                             "NAZEVSOUB=\"VYSTUP.TXT\"", "ADRESAR=sub/dir", "POPISSOUB=Laser", "STRANKY", "TXT_RADKY=x",
                             "EXPROGRAM=/bin/sh", "PRUBEZNY_TISK", "STOP_TEXT", "XSABLONA=T.JS", "XNAZEVSOUB=DATA.XML",
                             "[RADEK]", "r"})));
  // LPT= is kept in the read state, while the output's printer number ends at 4, a value that LPT=
  // itself is refused below.
  EXPECT_EQ(st.lpt, 2);
  EXPECT_EQ(ReportOutput().PageLength, 30);
  EXPECT_EQ(common::CodePageSettings().printer, common::cpWindows);
  EXPECT_EQ(FormOutputSettings().portText, "VYSTUP.TXT");
  EXPECT_EQ(ReportOutput().PrinterNumber, 4);
  EXPECT_EQ(FormOutputSettings().outputFolder, Path("out/sub/dir"));
  // The folder is created during the read, not when something is first printed.
  EXPECT_TRUE(std::filesystem::is_directory(Path("out/sub/dir")));
  EXPECT_EQ(FormOutputSettings().printerName, "Laser");
  // A value that isn't a number counts as 0 here and doesn't make the form unusable, unlike the
  // keys in the list below.
  EXPECT_EQ(FormOutputSettings().textLines, 0);
  EXPECT_TRUE(st.continuous && st.noAuxText && st.insertMode);
  // A program other than the administrator's is not switched on.
  EXPECT_FALSE(ViewerSettings().RunOutputProgram);
  EXPECT_TRUE(ViewerSettings().TemplateOutput);
  EXPECT_EQ(ViewerSettings().TemplatePath, Path("forms/T.JS"));
  // The template is taken from the forms folder but its data file goes to the output folder.
  EXPECT_EQ(ViewerSettings().TemplateDataPath, shell::GetOutputFolder() + "DATA.XML");
  TPrintFormState s2;
  ASSERT_TRUE(Read(s2, Form({"Title", "[TISKARNA]", "EXPROGRAM=/usr/bin/lpr-helper"})));
  EXPECT_TRUE(ViewerSettings().RunOutputProgram);
  // Besides plain parent and absolute paths, a/../../b goes down one level and up two, and
  // ..\x.DFP shows that a backslash counts as a separator too.
  for (const std::string& bad : std::vector<std::string>{
           "LPT=4", "DELKA_STRANKY=1", "VYSTUPKOD=EBCDIC", "NAZEVSOUB=../x", "NAZEVSOUB=/etc/x", "ADRESAR=../up",
           "ADRESAR=/tmp", "XADRESAR=a/../../b", "XSABLONA=../T.JS", "DEFINSOUB=..\\x.DFP", "NEZNAMY=1"}) {
    SCOPED_TRACE(bad);
    warnings.clear();
    TPrintFormState s3;
    EXPECT_FALSE(Read(s3, Form({"Title", "[TISKARNA]", bad})));
    EXPECT_EQ(warnings.size(), 1u);
  }
  // ADRESAR creates folders, so the refusal has to come first: ../up from out would have appeared
  // here.
  EXPECT_FALSE(std::filesystem::exists(Path("up")));
}

TEST_F(PrintFormTest, DbfLinesOfAFormExportTheReportThroughTheViewer) {
  // Each # line gives name, type, width, decimals and first column, counted from 1. In the item
  // line @CISLO fills columns 1 to 6, @SUMA starts at 8 and @KOD at 6 + 1 + 5 + 4 + 1 = 17.
  const std::string dbfForm = Form({"Export", "[TISKARNA]", "NAZEVSOUB=EXPORT.TXT", "PRIMY_VYSTUP", "VYSTUPKOD=LAT",
                                    "[DBF]", "# CISLO, C, 6, 0, 1", "#CASTKA,N,8,2,8", "#SPATNE,C", "not a field",
                                    "#KOD,C,3,0,17", "[RADEK]", "@CISLO @SUMA    @KOD"});
  WriteWholeFile(Path("forms/E.F01"), dbfForm);
  TFakeModule m;
  m.items = {{5, 2}};
  TFormList forms{{"E.F01"}};
  PrintWithForm(false, Path("forms/E"), forms, Path("out/E.LST"), m, true, 5, true);
  // The one warning is for #SPATNE,C, which has no width. "not a field" lacks the # and is passed
  // over silently, and the good fields are still exported.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chyba v definici pole."), std::string::npos);
  // The name comes from NAZEVSOUB with its extension changed to DBF.
  ASSERT_TRUE(std::filesystem::exists(Path("out/EXPORT.DBF"))) << (warnings.size() > 1 ? warnings[1] : "");
  // A separate DBF reader checks the file, so an error shared by this program's own writing and
  // reading can't hide. It prints one line for each record, hence two for the two items.
  const char* script =
      "import sys, dbfread\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='cp852'):\n"
      "    print(r['CISLO'] + '|' + str(r['CASTKA']) + '|' + r['KOD'])\n";
  auto r = orb::testing::RunTool({"/usr/bin/python3", "-c", script, Path("out/EXPORT.DBF")}, "");
  ASSERT_TRUE(r.started) << "python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  // The line holds "  42", no decimal point; the value with a caret is
  // exported as it printed.
  EXPECT_EQ(r.out, "DOC5|42|a^b\nDOC5|42|a^b\n");
  // The form's port held for its print only.
  EXPECT_EQ(PrintPort(), "LPT1");
  EXPECT_TRUE(FormOutputSettings().portText.empty());
}

}  // namespace
}  // namespace orb::print
