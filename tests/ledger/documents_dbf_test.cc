// The documents in dBASE form: the layout of both files as python3-dbfread
// reads them, the round trip of every field into an empty period, the
// refusal of unsound documents, the import modes over the internal number,
// and the rights on the two commands.
#include <algorithm>
#include <filesystem>

#include "base/source_tree.h"
#include "documents_fixture.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/documents_dbf.h"
#include "common/record_access.h"
#include "ledger/core/documents_dbf_exchange.h"

namespace orb::ledger::test {
namespace {

// Drives the dBASE export and import of accounting documents through a header file and a line file
// in the folder dir. The first fixture stores fully filled records, exports them and brings them
// back; the one derived from it writes both DBF files field by field as text and lets the import
// judge them. The import and export commands take their settings from DbfExchangeDialogHook, so a
// test sets the mode or the range before it calls a command. Results are read from the stored
// headers and lines, from DbfExchangeStatus and from the fixture's collected warnings and log. In
// the import tests the lines lie in the order of their headers, and each header's line count tells
// how many of them are its own.
common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

class DocumentsDbfTest : public TDocumentsTest {
 protected:
  // Each test starts with imAddAll. A test that needs another mode calls Mode again, which puts a
  // new answer in place of this one.
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mode(exchange::imAddAll);
  }
  // Answers the exchange dialog: the hook changes only importMode, leaves the other settings as it
  // got them, and returns true to go on. The mode is captured by value because the hook runs long
  // after this call has returned.
  void Mode(exchange::TImportMode mode) {
    exchange::DbfExchangeDialogHook.Set([mode](exchange::TDbfExchangeSettings& s) {
      s.importMode = mode;
      return true;
    });
  }
  // A document with every field that has a column filled.
  static TAccountingDocumentHeader FullHeader() {
    // The amount stands on the KC_DAL side and equals the sum of the two lines the tests add:
    // 1000.0 + 234.56 = 1234.56. The import refuses a document whose lines do not add up to its
    // header, so change these numbers together.
    TAccountingDocumentHeader h = Header(7, "120", 0, 1234.56, 2);
    h.TYPUNIVDOK = 3;
    h.DATPORIZ = D(1, 3, 2024);
    h.DATUZA = D(31, 3, 2024);
    h.CISUZA = 255;
    h.DATUMEXPOR = D(2, 4, 2024);
    h.EVIDOKLAD = "  FV-77";
    h.VARSYMBOL = "2024000123";
    h.CISLOFA = "2024000123";
    h.CISLOFAZAL = "99";
    h.DATSPLAT = D(30, 3, 2024);
    h.TEXTSUAUR = "Pokladna";
    h.CISUCETX1 = "999100";
    h.CISUCETX2 = "999200";
    h.KODMENY = "EUR";
    h.MENADAL = 49.25;
    h.HLASENIFU = 1;
    h.ICO_RODNE = "7001011234";
    h.ADRESA = "Lipová 12, Brno"_kam;
    h.FINURAD = "FÚ Brno I"_kam;
    h.ICO = "12345678";
    h.ZAKL_DPH_0 = 10.0;
    h.ZAKL_DPH_5 = 100.0;
    h.ZAKL_DPH_2 = 200.0;
    h.DPH_5 = 15.0;
    h.DPH_23 = 42.0;
    h.PRIZNAKPLN = 4;
    h.SUBJEKT = "   321";
    h.UCETOBDOBI = "03-24";
    h.UZAVERKADP = 1;
    h.DATUSKUTZP = D(14, 3, 2024);
    h.TYPVSTDPH = 2;
    h.DIC = "CZ12345678";
    h.AUTGENER_U = 1;
    h.PUVOD = 12;
    h.OPERATOR = 123456789;
    h.STREDISKO = "910";
    // Eight decimals fill the column to its full width: 25.06666667 is 11 characters, and the
    // column is N 11 8. A rate written with fewer decimals would not come back equal in the byte
    // comparison of the round trip.
    h.KURZMENY3 = 25.06666667;
    h.KURZMENY1 = 24.5;
    h.HODNMENY1 = 50.0;
    h.KRSUAUZISK = "663100";
    h.KRSUAUZTRA = "563100";
    h.KRSTRED = "911";
    h.KRVYKON = "981";
    h.TRETIKURZ = 1;
    h.KURZMENY2 = 25.0;
    h.HODNMENY2 = 49.0;
    h.KRZAKAZKA = "12";
    h.KRSTROJ = "3";
    h.KRPOZEMSTA = "44";
    h.KROJ2 = "5";
    // The eight amounts from here on are all different, so two of these columns swapped in the
    // field definitions would show up after the round trip.
    h.ZDPH_SS_0 = 1.0;
    h.ZDPH_ZS_0 = 2.0;
    h.HDPH_SS_0 = 3.0;
    h.HDPH_ZS_0 = 4.0;
    h.ZDPH_SS_1 = 5.0;
    h.ZDPH_ZS_1 = 6.0;
    h.HDPH_SS_1 = 7.0;
    h.HDPH_ZS_1 = 8.0;
    // Fields without a column.
    h.DRUHFAKTURY = 1;
    // These are nonzero on purpose: the round trip test expects them back as zero, and that would
    // prove nothing had they been zero from the start.
    h.FAKTVRADKU = 1;
    h.TYPODPOCTU = 1;
    h.PRIZNATDPH = 1;
    // The record is compared byte by byte after the import, so it has to be in its normalised form
    // before it is stored or used as the expected value.
    NormalizeDocumentHeader(h);
    return h;
  }
  // Builds line n of the header h, again with nearly every field filled. Being normalised at the
  // end, a second call with the same arguments gives the value to compare an imported line with.
  static TAccountingDocumentLine FullLine(const TAccountingDocumentHeader& h, int n, double amount) {
    TAccountingDocumentLine l = Line(h, n, amount);
    l.ZAKAZKA = "12";
    l.STROJ = "3";
    l.VYKON = "981";
    l.POZEMSTAJ = "44";
    l.ZAVSTRED = "910";
    // The leading zeros matter: the column is text, and all 15 characters must come back, not the
    // number 4711.
    l.SKLPOLOZKA = "000000000004711";
    l.JAKOST = "2";
    l.ODBYTCESTA = "1";
    l.KUSY = 3.0;
    l.MNOZSTVI = 2.5;
    l.PRACOVISTE = 17;
    l.AKCE = 4242;
    l.OJ2 = "77";
    l.RCISLOFA = "2024000123";
    l.RCISLOFAZA = "88";
    l.HODNMENY = 20.0;
    // Fields without a column.
    l.RDRUHFAKTURY = 2;
    l.RVARSYMBOL = "555";
    l.RKURZMENY1 = 24.0;
    l.RHODNMENY1 = 1.0;
    l.RKURZMENY2 = 25.0;
    l.RHODNMENY2 = 2.0;
    l.RTRETIKURZ = 1;
    l.RKRSUAUZIS = "663100";
    l.RKRSUAUZTR = "563100";
    NormalizeDocumentLine(l);
    return l;
  }
  // Takes the header by value and sets its line count from amounts, so the caller's copy is
  // untouched and count and lines cannot disagree. Lines are numbered from 1 in the order of
  // amounts.
  void AddFull(TAccountingDocumentHeader h, const std::vector<double>& amounts) {
    TDocumentWorkArea& w = DocumentWorkArea();
    h.POCETRADKU = uint8_t(amounts.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(w.HeaderFile, Bytes(h)));
    for (size_t i = 0; i < amounts.size(); ++i) {
      TAccountingDocumentLine l = FullLine(h, int(i + 1), amounts[i]);
      ASSERT_TRUE(recfile::AddRecordWithKeys(w.LineFile, Bytes(l)));
    }
  }
  // An empty period: the pair erased and opened again.
  void EmptyPeriod() {
    // The files are closed before they are erased and opened again at the end, because the import
    // works on the open pair. DBF files in dir stay where they are, which lets a test export,
    // empty the period and import the same files.
    CloseAccountingDocumentFiles();
    ASSERT_TRUE(recfile::EraseRecordFileSet(shell::GetFileName(kDocumentHeaderFileCode)));
    ASSERT_TRUE(recfile::EraseRecordFileSet(shell::GetFileName(kDocumentLineFileCode)));
    OpenPair();
  }
  std::string Dump(const std::string& file) {
    // Reads the DBF file with a Python script, independent of the exchange's own reader, so an
    // error made alike in writing and reading cannot hide. Texts are decoded as cp852. The output
    // has an F row for each field with type, length and decimals, and R rows with record number,
    // field and value.
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
         dir / file, "cp852"},
        "");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

TEST_F(DocumentsDbfTest, TheTwoFilesAsDbfreadReadsThem) {
  OpenPair();
  const TAccountingDocumentHeader h = FullHeader();
  AddFull(h, {1000.0, 234.56});
  ExportAccountingDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  // WritePair creates its files under these same names, so the import tests depend on them too.
  ASSERT_EQ(DocumentHeaderDbfName(), "DOK0324H.DBF");
  ASSERT_EQ(DocumentLineDbfName(), "DOK0324R.DBF");

  exchange::TDbfFile head(dir / "DOK0324H.DBF"), lines(dir / "DOK0324R.DBF");
  head.DbfOpen();
  lines.DbfOpen();
  ASSERT_EQ(head.DbfTakeError(), 0);
  ASSERT_EQ(lines.DbfTakeError(), 0);
  // Counts and record lengths pin the layout: a column added, dropped or widened changes at least
  // one of these four numbers.
  EXPECT_EQ(head.Fields().size(), 69u);
  EXPECT_EQ(head.RecordLength(), 672);
  EXPECT_EQ(lines.Fields().size(), 20u);
  EXPECT_EQ(lines.RecordLength(), 184);
  head.DbfClose();
  lines.DbfClose();

  const std::string hd = Dump("DOK0324H.DBF");
  // One string over three rows checks the order of the first columns as well as their shapes.
  EXPECT_THAT(hd, HasSubstr("F TYPUNIVDOK N 2 0\nF POCETRADKU N 3 0\nF DATPORIZ D 8 0\n"));
  EXPECT_THAT(hd, HasSubstr("F KURZMENY3 N 11 8\n"));
  // The V row directly after HDPH_ZS_1 shows that this is the last column.
  EXPECT_THAT(hd, HasSubstr("F HDPH_ZS_1 N 14 2\nV "));
  // An amount of zero is written as a number, not left blank: dbfread would give no value for a
  // blank numeric field, while KC_MADATI must read as 0.0. The one-byte flags HLASENIFU,
  // AUTGENER_U and CIZIMENA become logical columns and read as T.
  for (const char* v :
       {"R 0 TYPUNIVDOK 3\n", "R 0 POCETRADKU 2\n", "R 0 CISUZA 255\n", "R 0 CISLOVETY 7\n", "R 0 DOKLAD 120\n",
        "R 0 DATVYST 2024-03-15\n", "R 0 DATUMEXPOR 2024-04-02\n", "R 0 KC_MADATI 0.0\n", "R 0 KC_DAL 1234.56\n",
        "R 0 SUAUR 211000\n", "R 0 HLASENIFU T\n", "R 0 AUTGENER_U T\n", "R 0 OPERATOR 123456789\n",
        "R 0 KODMENY EUR\n", "R 0 KURZMENY3 25.06666667\n", "R 0 CIZIMENA T\n", "R 0 TYPVSTDPH 2\n",
        "R 0 VARSYMBOL 2024000123\n"})
    EXPECT_THAT(hd, HasSubstr(v));
  EXPECT_THAT(hd, HasSubstr("R 0 JMENO Papírnictví U Lípy\n"));
  EXPECT_THAT(hd, HasSubstr("R 0 FINURAD FÚ Brno I\n"));

  const std::string ld = Dump("DOK0324R.DBF");
  for (const char* v : {"R 0 RADEKCISLO      7 1\n", "R 1 RADEKCISLO      7 2\n", "R 0 CASTKA 1000.0\n",
                        "R 1 CASTKA 234.56\n", "R 0 SUAUS 518000\n", "R 0 PRACOVISTE 17\n", "R 0 AKCE 4242\n",
                        "R 0 KUSY 3.0\n", "R 0 MNOZSTVI 2.5\n", "R 0 SKLPOLOZKA 000000000004711\n",
                        "R 0 RCISLOFA 2024000123\n", "R 0 HODNMENY 20.0\n", "R 0 TEXTRADKU Papír A4\n"})
    EXPECT_THAT(ld, HasSubstr(v));

  // Not stamped by the DBF export.
  EXPECT_EQ(Headers()[0].DATUMEXPOR, D(2, 4, 2024));
}

TEST_F(DocumentsDbfTest, ExportThenImportIntoAnEmptyPeriodGivesEveryColumnBack) {
  OpenPair();
  const TAccountingDocumentHeader h = FullHeader();
  AddFull(h, {1000.0, 234.56});
  AddDocument(Header(8, "121", 0, 0, 0), {});  // no lines: no line record
  ExportAccountingDocumentsDbf();
  EmptyPeriod();
  ImportAccountingDocumentsDbf();
  // The last warning is added to the failure message. The test for empty is needed because back()
  // on an empty vector is undefined.
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());

  const auto headers = Headers();
  ASSERT_EQ(headers.size(), 2u);
  // The fields without a column come back as a cleared record normalises them.
  TAccountingDocumentHeader expected = h;
  expected.POCETRADKU = 2;
  expected.DRUHFAKTURY = expected.FAKTVRADKU = expected.TYPODPOCTU = expected.PRIZNATDPH = 0;
  // Emptied so that NormalizeDocumentHeader fills it from CISLOFA again, just as the import has
  // to: 2024000123 gives "   123".
  expected.CISLOFA6 = "";
  NormalizeDocumentHeader(expected);
  // Comparing the whole record covers every field at once, also those not named in this test, and
  // the bytes behind short texts.
  EXPECT_EQ(std::memcmp(&headers[0], &expected, sizeof expected), 0);
  EXPECT_EQ(headers[0].PRIZNATDPH, 0);
  EXPECT_EQ(headers[0].TYPODPOCTU, 0);
  EXPECT_EQ(Text(headers[0].CISLOFA6), "   123");  // completed from CISLOFA

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TAccountingDocumentLine want = FullLine(h, i + 1, i == 0 ? 1000.0 : 234.56);
    // Shows what a normalised line holds in fields nobody filled. Its texts are copied into want,
    // since an empty text after normalising need not have the same bytes as one assigned "".
    TAccountingDocumentLine cleared{};
    NormalizeDocumentLine(cleared);
    want.RDRUHFAKTURY = 0;
    want.RVARSYMBOL = cleared.RVARSYMBOL;
    want.RKURZMENY1 = want.RHODNMENY1 = want.RKURZMENY2 = want.RHODNMENY2 = TReal48();
    want.RTRETIKURZ = 0;
    want.RKRSUAUZIS = cleared.RKRSUAUZIS;
    want.RKRSUAUZTR = cleared.RKRSUAUZTR;
    EXPECT_EQ(std::memcmp(&lines[size_t(i)], &want, sizeof want), 0);
    EXPECT_EQ(lines[size_t(i)].RDRUHFAKTURY, 0);
  }
}

// A pair of DBF files written straight, to feed the import what another
// program might write.
class DocumentsDbfInputTest : public DocumentsDbfTest {
 protected:
  // Fields are kept as the text to be written, so a test can give values that the records
  // themselves could not hold. Pairs are applied in order, and a field named twice ends with its
  // later value.
  struct TDoc {
    std::vector<std::pair<std::string, std::string>> header;  // field, text
    std::vector<std::vector<std::pair<std::string, std::string>>> lines;
  };
  // Makes a sound document as long as dal equals the sum of amounts. POCETRADKU follows from the
  // number of amounts, and line keys are built from the internal number: "7" and the first amount
  // give "     7 1". An empty internal number gives a key of blanks before the line number.
  static TDoc Doc(const std::string& internal, const std::string& doklad, const std::string& dal,
                  const std::vector<std::string>& amounts) {
    TDoc d;
    d.header = {{"CISLOVETY", internal},
                {"DOKLAD", doklad},
                {"SUAUR", "211"},
                {"KC_DAL", dal},
                {"POCETRADKU", std::to_string(amounts.size())},
                {"DATVYST", "20240315"}};
    for (size_t i = 0; i < amounts.size(); ++i)
      d.lines.push_back({{"RADEKCISLO", common::RightAlignNumber(internal, 6) + common::IntToText2(int(i + 1))},
                         {"SUAUS", "518"},
                         {"CASTKA", amounts[i]}});
    return d;
  }
  // Writes both files anew, replacing a pair written before. The fields must be defined before
  // DbfCreate. Lines are appended document by document, in the order of the headers, because a
  // document's lines are found by counting those before it. A field that a document does not name
  // does not keep the value of the record before.
  void WritePair(const std::vector<TDoc>& docs) {
    exchange::TDbfFile head(dir / "DOK0324H.DBF"), lines(dir / "DOK0324R.DBF");
    DefineDocumentHeaderDbfFields(head);
    DefineDocumentLineDbfFields(lines);
    head.DbfCreate();
    lines.DbfCreate();
    for (const TDoc& d : docs) {
      for (const auto& [f, v] : d.header) head.DbfSetFieldText(f, v);
      head.DbfAppendRecord();
      for (const auto& l : d.lines) {
        for (const auto& [f, v] : l) lines.DbfSetFieldText(f, v);
        lines.DbfAppendRecord();
      }
    }
    head.DbfDone();
    lines.DbfDone();
  }
  // Gives each stored header as "internal number/document number" without blanks. Key 3 puts them
  // in the order of the internal number.
  std::vector<std::string> Numbers(int key = 3) {
    std::vector<std::string> out;
    for (const auto& h : Headers(key))
      out.push_back(common::TrimText(h.CISLOVETY.view()) + "/" + common::TrimText(h.DOKLAD.view()));
    return out;
  }
};

TEST_F(DocumentsDbfInputTest, UnsoundDocumentsAreRefusedEachWithALogLine) {
  struct TCase {
    const char* what;
    TDoc doc;
  };
  auto with = [](TDoc d, const std::string& field, const std::string& value, int line = 0) {
    auto& fields = line == 0 ? d.header : d.lines[size_t(line - 1)];
    fields.emplace_back(field, value);
    return d;
  };
  // The order counts: refused[i] below belongs to bad[i], so a case put in the middle shifts the
  // indexes. Each case has one fault only. The 150 lines add up to zero like their header, and 150
  // fits in a byte, so just the limit of 99 can refuse them. In "both sides" 5 + 5 equals the
  // line's 10, so the balance holds and the rule against two filled sides has to act.
  const std::vector<TCase> bad = {
      {"more than 99 lines", Doc("11", "11", "0", std::vector<std::string>(150, "0"))},
      {"byte beyond 255", with(Doc("12", "12", "0", {}), "CISUZA", "300")},
      // Each faulty account also in the next document or line, whose field
      // holds the same bytes, and a blank between an account's digits.
      {"letters in the account", with(Doc("13", "13", "5", {"5"}), "SUAUR", "21A")},
      {"the same letters again", with(Doc("19", "19", "5", {"5"}), "SUAUR", "21A")},
      {"letters in a line account", with(Doc("14", "14", "5", {"5"}), "SUAUS", "5X8", 1)},
      {"the same line account again", with(Doc("20", "20", "5", {"5"}), "SUAUS", "5X8", 1)},
      {"a blank between digits", with(Doc("21", "21", "5", {"5"}), "CISUCETX2", "21 1")},
      {"amount beyond 1E11", with(Doc("15", "15", "0", {}), "ZAKL_DPH_0", "200000000000.00")},
      {"a date that does not decode", with(Doc("16", "16", "0", {}), "DATSPLAT", "20241340")},
      {"both sides", with(Doc("17", "17", "5", {"10"}), "KC_MADATI", "5")},
      {"lines do not balance", Doc("18", "18", "10.00", {"4.00", "5.99"})},
      // Below the ranges as well.
      {"byte below 0", with(Doc("22", "22", "0", {}), "CISUZA", "-3")},
      {"amount beyond -1E11", with(Doc("23", "23", "0", {}), "ZAKL_DPH_0", "-150000000000")},
      {"line amount beyond 1E11", with(Doc("24", "24", "0", {"0"}), "KUSY", "150000000000.0", 1)},
  };
  // Sound documents stand before and after the bad ones. The later two are stored with their own
  // lines only if the import steps over the line records of every refused document, the 150 of the
  // first included.
  std::vector<TDoc> docs = {Doc("1", "1", "10.00", {"4.00", "6.00"})};
  for (const TCase& c : bad) docs.push_back(c.doc);
  docs.push_back(Doc("2", "2", "7.50", {"7.50"}));
  docs.push_back(with(Doc("3", "3", "1.00", {"1.00"}), "DATUZA", "        "));  // blank: no date
  WritePair(docs);
  OpenPair();
  ImportAccountingDocumentsDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1/1", "2/2", "3/3"}));
  // Two lines of document 1 and one each of documents 2 and 3; a refused document leaves no lines
  // behind.
  EXPECT_EQ(Lines().size(), 4u);
  std::vector<std::string> refused;
  for (const std::string& l : log)
    if (l.find("nebyl importován") != std::string::npos) refused.push_back(l);
  // ASSERT, because the checks below index into refused.
  ASSERT_EQ(refused.size(), bad.size());
  EXPECT_THAT(refused[0], HasSubstr("[    11]"));
  EXPECT_THAT(refused[0], HasSubstr("POCETRADKU > 99 [150]"));
  EXPECT_THAT(refused[2], HasSubstr("SUAUR [21A]"));
  EXPECT_THAT(refused[3], HasSubstr("SUAUR [21A]"));
  EXPECT_THAT(refused[4], HasSubstr("1. SUAUS [5X8]"));
  EXPECT_THAT(refused[5], HasSubstr("1. SUAUS [5X8]"));
  EXPECT_THAT(refused[6], HasSubstr("CISUCETX2 [21 1]"));
  // 10.00 - (4.00 + 5.99) = 0.01: a difference of a single hundredth is enough to refuse the
  // document.
  EXPECT_THAT(refused[10], HasSubstr("KC_MADATI + KC_DAL - CASTKA [0.01]"));
  EXPECT_THAT(refused[11], HasSubstr("CISUZA [-3]"));
  EXPECT_THAT(refused[12], HasSubstr("ZAKL_DPH_0 [-150000000000]"));
  EXPECT_THAT(refused[13], HasSubstr("1. KUSY [150000000000.0]"));
  ASSERT_FALSE(warnings.empty());
  // The date that does not decode is reported in a warning as well as in the log. It is still the
  // last warning, although more documents are refused after document 16.
  EXPECT_THAT(warnings.back(), HasSubstr("[    16]"));
}

// The values of a document are checked by the import, each document refused
// by itself; the files are held to their layouts: a header file whose amount
// column is of another type is refused whole, before anything is stored.
TEST_F(DocumentsDbfInputTest, AFileOfAnotherLayoutIsRefusedWhole) {
  WritePair({Doc("1", "1", "10.00", {"10.00"}), Doc("2", "2", "7.50", {"7.50"})});
  {
    // Serves as a list of the regular fields only; DbfCreate is never called on it.
    exchange::TDbfFile shape(dir / "SHAPE.DBF");
    DefineDocumentHeaderDbfFields(shape);
    exchange::TDbfFile head(dir / "DOK0324H.DBF");
    // Copies every field but makes KC_DAL a character column of the same length without decimals.
    // The header file is then written over with the same values as before, so the column's type is
    // all that differs.
    for (const exchange::TDbfField& f : shape.Fields())
      head.DbfAddField(f.Name(), f.Name() == "KC_DAL" ? 'C' : f.Type(), f.Length(),
                       f.Name() == "KC_DAL" ? 0 : f.Decimals());
    head.DbfCreate();
    for (const auto& d : {Doc("1", "1", "10.00", {"10.00"}), Doc("2", "2", "7.50", {"7.50"})}) {
      for (const auto& [f, v] : d.header) head.DbfSetFieldText(f, v);
      head.DbfAppendRecord();
    }
    head.DbfDone();
  }
  OpenPair();
  ImportAccountingDocumentsDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed);
  EXPECT_TRUE(Numbers().empty());
  EXPECT_TRUE(Lines().empty());
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("pole KC_DAL: C místo N(14,2)"));
}

TEST_F(DocumentsDbfInputTest, ImportModesWorkOnTheInternalNumber) {
  OpenPair();
  AddDocument(Header(1, "50", 0, 3.0, 1), {3.0});
  AddDocument(Header(2, "50", 0, 4.0, 1), {4.0});  // the same document number
  // Internal number 2 is already stored and 5 is not, so one import shows both a replacement and
  // an addition.
  WritePair({Doc("2", "50", "9.00", {"9.00"}), Doc("5", "60", "1.00", {"1.00"})});

  // Mode 0 replaces the document of the same internal number, not the
  // first one of the same document number.
  Mode(exchange::imUpdate);
  ImportAccountingDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  auto hs = Headers();
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_DOUBLE_EQ(hs[0].KC_DAL, 3.0);
  EXPECT_DOUBLE_EQ(hs[1].KC_DAL, 9.0);
  EXPECT_EQ(Text(hs[2].CISLOVETY), "     5");

  // Mode 2 numbers after the last internal number, twice over.
  Mode(exchange::imRenumber);
  ImportAccountingDocumentsDbf();
  ImportAccountingDocumentsDbf();
  // The last number is 5, so the first run gives 6 and 7 and the second, starting after 7, gives 8
  // and 9. The document numbers 50 and 60 stay as they are.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1/50", "2/50", "5/60", "6/50", "7/60", "8/50", "9/60"}));
  int32_t n = 0;
  // The line keys must be renumbered with their headers: the file says "     5 1", the stored line
  // "     9 1".
  EXPECT_TRUE(recfile::FindKeyExact(DocumentWorkArea().LineFile, "     9 1", n, 1));

  // A document without an internal number is matched by account and
  // document number where exactly one has them, else numbered anew.
  EmptyPeriod();
  AddDocument(Header(4, "70", 0, 2.0, 1), {2.0});
  // Document number 70 is held by one stored document, so the first record replaces number 4 and
  // takes that number. Nothing has 71, so it gets the next number after 4, which is 5. The lines
  // receive the numbers found for their headers.
  WritePair({Doc("", "70", "8.00", {"8.00"}), Doc("", "71", "1.00", {"1.00"})});
  Mode(exchange::imUpdate);
  ImportAccountingDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"4/70", "5/71"}));
  EXPECT_DOUBLE_EQ(Headers()[0].KC_DAL, 8.0);
  EXPECT_TRUE(recfile::FindKeyExact(DocumentWorkArea().LineFile, "     5 1", n, 1));
  EXPECT_DOUBLE_EQ(Lines()[0].CASTKA, 8.0);
}

// The import reads each document once for its check and its records: the
// header's readings and the lines the check read must give what reading
// anew gives, and readings of another record or of other lines must not
// serve at all.
TEST_F(DocumentsDbfInputTest, OneReadingServesTheCheckAndTheImport) {
  auto with = [](TDoc d, const std::string& field, const std::string& value, int line = 0) {
    auto& fields = line == 0 ? d.header : d.lines[size_t(line - 1)];
    fields.emplace_back(field, value);
    return d;
  };
  // Documents 2, 3, 4 and 6 are faulty, through a byte out of range, a line account, the balance
  // and a date. Document 5 is sound: blanks around 1.5 and a negative OPERATOR are accepted.
  WritePair({Doc("1", "1", "10.00", {"4.00", "6.00"}), with(Doc("2", "2", "0", {}), "CISUZA", "300"),
             with(Doc("3", "3", "5", {"5"}), "SUAUS", "5X8", 1), Doc("4", "4", "10.00", {"4.00", "5.99"}),
             with(with(Doc("5", "5", "3.00", {"1.00", "2.00", "0"}), "KUSY", " 1.5 ", 2), "OPERATOR", "-7"),
             with(Doc("6", "6", "0", {}), "DATSPLAT", "20241340")});
  exchange::TDbfFile head(dir / "DOK0324H.DBF"), lines(dir / "DOK0324R.DBF");
  head.DbfOpen();
  lines.DbfOpen();
  ASSERT_EQ(head.DbfTakeError(), 0);
  ASSERT_EQ(lines.DbfTakeError(), 0);
  // The record is zeroed first because memcmp looks at all of its bytes, also those the reader
  // does not write.
  auto fresh = [](exchange::TDbfFile& dbf, auto& record, auto read) {
    std::memset(Bytes(record), 0, sizeof record);
    read(dbf, record);
  };
  // Declared outside the loop so that it still holds the previous document when the next one is
  // read; leftovers must not leak into the results.
  TDocumentDbfReadings readings;
  int32_t first = 0, faulty = 0;
  while (!head.DbfAtEnd()) {
    head.DbfReadNext();
    SCOPED_TRACE(head.CurrentRecord());
    TAccountingDocumentHeader plain, kept;
    fresh(head, plain, [](exchange::TDbfFile& d, TAccountingDocumentHeader& h) { ReadDocumentHeaderDbf(d, h); });
    std::memset(Bytes(kept), 0, sizeof kept);
    ReadDocumentHeaderDbf(head, kept, &readings);
    EXPECT_EQ(std::memcmp(&plain, &kept, sizeof kept), 0);
    const int32_t count = plain.POCETRADKU;
    // The faults found without readings are the measure for the call that uses them. That second
    // call also leaves the lines in readings for TakeDocumentLineDbf below.
    const std::vector<std::string> expected = DocumentDbfFaults(head, &lines, first, count);
    EXPECT_EQ(DocumentDbfFaults(head, &lines, first, count, &readings), expected);
    faulty += !expected.empty();
    for (int32_t n = 0; n < count; ++n) {
      // One seek to the document's first line is enough; the following reads go on from there.
      if (n == 0) lines.DbfSeek(first);
      lines.DbfReadNext();
      TAccountingDocumentLine read, taken;
      fresh(lines, read, [](exchange::TDbfFile& d, TAccountingDocumentLine& l) { ReadDocumentLineDbf(d, l); });
      std::memset(Bytes(taken), 0, sizeof taken);
      TakeDocumentLineDbf(lines, taken, readings);
      EXPECT_EQ(std::memcmp(&read, &taken, sizeof taken), 0) << n;
    }
    // The first document is left out because the line sought is its own, and documents without
    // lines because they have none to confuse it with. Record 1 counts from zero, so it is the
    // line with 6.00. Moving the file is harmless here, as each round seeks to its own first line.
    if (first > 0 && count > 0) {
      // A line of the first document, while the readings hold this one's.
      lines.DbfSeek(1);
      lines.DbfReadNext();
      TAccountingDocumentLine taken;
      std::memset(Bytes(taken), 0, sizeof taken);
      TakeDocumentLineDbf(lines, taken, readings);
      EXPECT_DOUBLE_EQ(taken.CASTKA, 6.0);
    }
    // Moves past this document's lines whether it was sound or not; the first lines are at 0, 2,
    // 2, 3, 5 and 8.
    first += count;
  }
  EXPECT_EQ(faulty, 4);
  // The readings now hold the last, unsound header: the first, sound one
  // is judged by its own.
  head.DbfSeek(0);
  head.DbfReadNext();
  // With no line file only the header is judged, so its 10.00 is not held against missing lines.
  EXPECT_TRUE(DocumentDbfFaults(head, nullptr, 0, 2, &readings).empty());
}

// The faults of every line are named in line order, a sound line between
// faulty ones names none, and the first and the last records of the files
// are judged like the rest; a line of another header stops the import.
TEST_F(DocumentsDbfInputTest, FaultyLinesAmongGoodOnesAndAtTheEndsOfTheFiles) {
  auto with = [](TDoc d, const std::string& field, const std::string& value, int line = 0) {
    auto& fields = line == 0 ? d.header : d.lines[size_t(line - 1)];
    fields.emplace_back(field, value);
    return d;
  };
  // The lines add up to the header, 1 + 2 + 3 + 0 = 6.00, so only the second and fourth are at
  // fault and no balance fault joins them.
  TDoc middle =
      with(with(Doc("3", "3", "6.00", {"1.00", "2.00", "3.00", "0"}), "SUAUS", "5X8", 2), "KUSY", "150000000000.0", 4);
  // The faulty account A18 is in the very first line record and "51 8" in the very last.
  WritePair({with(Doc("1", "1", "5", {"5"}), "SUAUS", "A18", 1), Doc("2", "2", "4.00", {"4.00"}), middle,
             Doc("4", "4", "0", {}), with(Doc("5", "5", "2.00", {"1.00", "1.00"}), "SUAUS", "51 8", 2)});
  OpenPair();
  ImportAccountingDocumentsDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2/2", "4/4"}));
  EXPECT_EQ(Lines().size(), 1u);
  std::vector<std::string> refused;
  // Cuts off whatever the log puts before "doklad [", so that the rest can be compared as a whole.
  for (const std::string& l : log)
    if (l.find("nebyl importován") != std::string::npos) refused.push_back(l.substr(l.find("doklad [")));
  EXPECT_EQ(refused,
            (std::vector<std::string>{"doklad [     1] nebyl importován: 1. SUAUS [A18]",
                                      "doklad [     3] nebyl importován: 2. SUAUS [5X8], 4. KUSY [150000000000.0]",
                                      "doklad [     5] nebyl importován: 2. SUAUS [51 8]"}));

  // The second line of document 7 carries the number of document 6.
  EmptyPeriod();
  TDoc foreign = Doc("7", "7", "3.00", {"1.00", "2.00"});
  // Pair 0 of a line is its RADEKCISLO. The key now begins with "     6" while the header's number
  // is "     7". Unlike a bad value, which costs just the one document, this ends the import with
  // kExchangeFailed.
  foreign.lines[1][0].second = "     6 2";
  WritePair({Doc("6", "6", "1.00", {"1.00"}), foreign});
  ImportAccountingDocumentsDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeFailed);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Doklad [     7].\nŘádek nepatří k hlavičce dokladu."),
            warnings.end());
}

// The range of the dialog picks the documents by their document number.
TEST_F(DocumentsDbfInputTest, TheRangeTakesTheDocumentNumbersWithin) {
  WritePair({Doc("1", "1", "1.00", {"1.00"}), Doc("2", "12", "2.00", {"2.00"}), Doc("3", "3", "3.00", {"3.00"}),
             Doc("4", "123", "4.00", {"4.00"})});
  // Replaces the hook from SetUp, so the mode has to be given again. The limits are included and
  // compared as numbers: 3 and 12 are taken, 1 and 123 are not. Compared as text, "12" would come
  // before "3" and nothing could match.
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
    s.importMode = exchange::imAddAll;
    s.from = "3";
    s.to = "12";
    return true;
  });
  OpenPair();
  ImportAccountingDocumentsDbf();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2/12", "3/3"}));
}

// A line belongs to the header whose internal number, filled with blanks to
// six, begins its line key filled with blanks to eight.
TEST(DocumentLineBelongs, TheLineKeyBeginsWithTheInternalNumber) {
  // Blanks are filled in on the right, so position matters: "     7" does not match "    7", which
  // has one blank less in front. An empty number counts as six blanks and matches any key that
  // begins so, such as "      12". "12345" becomes "12345 " and differs from "123456" in the sixth
  // character.
  const struct {
    const char* number;
    const char* key;
    bool belongs;
  } cases[] = {
      {"     7", "     7 1", true},
      {"     7", "     8 1", false},
      {"     7", "     7", true},
      {"     7", "    7", false},
      {"7", "7      1", true},
      {"7", "7", true},
      {"", "", true},
      {"", "      12", true},
      {"", "1", false},
      {"12345", "12345 99", true},
      {"123456", "12345", false},
      {"123456", "12345678", true},
      {"123456", "12345 78", false},
      {"12345", "123456", false},
  };
  for (const auto& c : cases) {
    TAccountingDocumentHeader h{};
    TAccountingDocumentLine l{};
    h.CISLOVETY = std::string_view(c.number);
    l.RADEKCISLO = std::string_view(c.key);
    EXPECT_EQ(LineBelongsToHeader(h, l), c.belongs) << "[" << c.number << "] [" << c.key << "]";
  }
  // The bytes past a text's length are no part of it.
  TAccountingDocumentHeader h{};
  TAccountingDocumentLine l{};
  h.CISLOVETY = std::string_view("   777");
  // Shortening len leaves the old characters in place. The number is now "   7" and compares as "
  // 7  ", without the two sevens behind it.
  h.CISLOVETY.len = 4;
  l.RADEKCISLO = std::string_view("   7XY 1");
  l.RADEKCISLO.len = 4;
  EXPECT_TRUE(LineBelongsToHeader(h, l));
  // One more character brings the X into the key: "   7X" against "   7 " no longer matches.
  l.RADEKCISLO.len = 5;
  EXPECT_FALSE(LineBelongsToHeader(h, l));
}

TEST_F(DocumentsDbfInputTest, TheCommandsAskForTheirRights) {
  OpenPair();
  AddDocument(Header(1, "50", 0, 3.0, 1), {3.0});
  uint16_t asked = 0;
  // The hook reads this variable by reference, so assigning it later changes the next answer
  // without setting the hook again.
  uint8_t level = common::kAccessReadOnly;
  common::BrowseAccessHooks.Level.Set([&](uint16_t area) {
    asked = area;
    return level;
  });
  // Read-only access is enough to export but not to import. Each command asks for the area number
  // it was called with, 121 here and 122 for the import.
  ExportAccountingDocumentsDbf(121);
  EXPECT_EQ(asked, 121);
  EXPECT_TRUE(Has("DOK0324H.DBF"));
  const size_t before = warnings.size();
  ImportAccountingDocumentsDbf(122);
  EXPECT_EQ(asked, 122);
  EXPECT_GT(warnings.size(), before);  // refused
  EXPECT_EQ(Headers().size(), 1u);
  level = common::kAccessDenied;
  // The file from the permitted export has to go first; otherwise its presence would say nothing
  // about the refused one.
  std::filesystem::remove(dir / "DOK0324H.DBF");
  ExportAccountingDocumentsDbf(113);
  EXPECT_FALSE(Has("DOK0324H.DBF"));
}

}  // namespace
}  // namespace orb::ledger::test
