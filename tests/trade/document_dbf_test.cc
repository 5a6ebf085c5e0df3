// Trade documents in dBASE form: the header and line layouts with and
// without the computed fields as python3-dbfread reads them, the file
// names of the kinds, the export and import forms that need more than a
// copy (rounding difference, time, line key, computed currency values),
// the round trip of a register into empty files, files written by
// python3-dbf, and the export with master data.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/micro_saldo.h"
#include "partners/core/customers.h"
#include "receivables/core/micro_saldo_update.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_dbf.h"
#include "trade/core/document_store.h"
#include "trade_fixture.h"
#include "common/shell_values.h"
#include "common/group_totals.h"

namespace orb::trade::test {
namespace {

namespace fs = std::filesystem;
using invoices::TDocumentLine;

// Runs the system python3 with the given arguments and returns its standard output. A missing
// interpreter or a non-zero exit fails the test without stopping it, so callers assert the number
// of lines before they index into the result.
std::string Python(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), args.begin(), args.end());
  const orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Fields "name type length decimals", the header and record lengths, then
// the raw values of the named fields of every record.
std::string DbfLayout(const std::string& path, const std::string& fields = "") {
  return Python({std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py", path, fields});
}

// Keeps empty pieces between separators but drops an empty last one: text that ends in a line
// break gives no extra element, so the layout of a file with one record splits into three lines,
// not four.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find(sep, start)) != std::string::npos; start = p + 1)
    out.push_back(text.substr(start, p - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// The layouts of the Parts; the computed fields carry a "*".
constexpr const char* kHeaderLayout =
    "CISLOFA N 10 0,VARSYMB N 10 0,DOKLA143 N 6 0,DOKLAD_ZAS N 6 0,TYPDOKLDPH N 1 0,OBDOBI C 5 0,ROK N 4 0,"
    "TYPFAKT N 1 0,POCRADK N 2 0,FAKTUKCS N 11 2,TYPZAOKR N 3 0,UHRADKCS N 11 2,DATUHRAD D 8 0,"
    "SUMPREDPIS N 11 2,SUM_UHRADA N 11 2,HALEROVE N 5 0,SUMATRZEB N 11 2,*OBDOBI_X C 7 0,*DPH_CELK N 11 2,"
    "*DPH_ZD05 N 11 2,*DPH_ZD23 N 11 2,*DPH_TOTL N 11 2,*ZAOKROUH N 11 2,*FORMATXT C 20 0,*NAZBANKY C 30 0,"
    "*ZBYVAUHRAD N 11 2,ZAKL00PR N 11 2,ZAKL05PR N 11 2,DPH_05PR N 11 2,ZAKL23PR N 11 2,DPH_23PR N 11 2,"
    "UZAV_DPH L 1 0,TYP_DPH N 1 0,SPOTRDAN_H N 11 2,PLACENO N 11 2,VYVOZ L 1 0,AKTZALOHA L 1 0,KURZ N 11 8,"
    "KODMENY C 3 0,HODMENY N 11 2,KOEFEURO N 11 6,HODNEURO N 11 2,*CM_SUM N 11 2,*CM_SUM_D N 11 2,"
    "CISUCETY1 C 6 0,CISUCETY2 C 6 0,DRUHDODA C 6 0,KONSTSYM N 4 0,CISOBJ C 18 0,TEXTFAKT C 20 0,"
    "VYSTAVIL C 20 0,KODMISTA N 3 0,CENSKUPODB N 2 0,TRASA N 5 0,OBLAST C 5 0,FORMULAR N 2 0,PRIRAZKA N 7 2,"
    "CISLODBE N 6 0,SUAUODBE C 6 0,ICOODBER C 8 0,DICODBER C 16 0,KODB_ODB C 4 0,UCTB_ODB C 16 0,"
    "NAZODBE1 C 25 0,NAZODBE2 C 25 0,NAZODBE3 C 25 0,ADRESA1 C 25 0,ADRESA2 C 25 0,PSCPRIJ C 5 0,"
    "PRIJEMC1 C 20 0,PRIJEMC2 C 20 0,KONPRIJ1 C 20 0,KONPRIJ2 C 20 0,OBECKPRIJ C 25 0,PSCK N 5 0,"
    "ZPUSDOPR C 25 0,DUVODZKR C 17 0,JEDVYSKL C 25 0,PLATPODM N 1 0,FORMAUHR N 1 0,PENALEPR N 7 3,"
    "DENSPLAT D 8 0,DENODESL D 8 0,DENPOVIN D 8 0,DENPRIKA D 8 0,LIKVI143 N 1 0,DATVY143 D 8 0,"
    "DATUZ143 D 8 0,CISUZ143 N 3 0,DATUZ147 D 8 0,CISUZ147 N 3 0,KODBANKY C 4 0,UCTBANKY C 16 0,"
    "DENXPORT D 8 0,DATUPOMI D 8 0,DENTISKU D 8 0,DENPENAL D 8 0,CISPENFA N 10 0,PENFACIS N 10 0,"
    "POZADAVEK N 11 0,SKLADOVAFA L 1 0,TYP_PREVOD N 1 0,DRUHPOHYBU N 2 0,SKLADPREVO N 5 0,CISLCENIKU N 1 0,"
    "STRED N 5 0,ODKAZFA N 10 0,STORNOFA N 10 0,CISDEALER N 6 0,DATLIKVID D 8 0,ZAPOCET_OK L 1 0,"
    "TYPODBER N 3 0,ZBYTEKRADO N 3 0,PUVOD N 3 0,OPERATOR N 6 0,POLE1 C 25 0,POLE2 C 25 0,POLE3 C 25 0,"
    "POLE4 C 25 0,POLE5 C 25 0,POLE6 C 25 0,SMLUVSPLAT N 6 0,CISNABIDKY N 10 0,CISOBJEDNA N 10 0,"
    "CISDODLIST N 10 0,CISPOTOMKA N 10 0,TYPPOTOMKA N 1 0,DATVZNIKU D 8 0,CASVZNIKU C 8 0,DATOPRAVY D 8 0,"
    "CASOPRAVY C 8 0,KONTAKT C 30 0,SKLPOLKALK C 15 0,PEVNACENA N 14 2,POCRADTX1 N 5 0,POCRADTX2 N 5 0,"
    "POCRADTX3 N 5 0,POCRADTX4 N 5 0,POCRADTX5 N 5 0,POCRADTX6 N 5 0,POCRADTX7 N 5 0,POCRADTX8 N 5 0,"
    "POCRADTX9 N 5 0,POCRADTX10 N 5 0,POCRADTX11 N 5 0,POCRADTX12 N 5 0,POCRADTX13 N 5 0,POCRADTX14 N 5 0,"
    "POCRADTX15 N 5 0,VYPOCET_CM L 1 0,CM_ZADPH_N N 13 2,CM_ZADPH_S N 13 2,CM_ZADPH_Z N 13 2,CM_DPH_SS N 13 2,"
    "CM_DPH_ZS N 13 2,CMCELKCAST N 13 2,CMSUMASPDA N 13 2,CMROZDILFA N 13 2,ROZDILFAKT N 5 2,ID N 2 0,"
    "SUMKROZDIL N 12 2,ZEME_KOD C 2 0,TYP_SUBJ N 3 0,KOD_PLNENI N 3 0,DATUSKUT2 D 8 0,PRIPOMINKA C 50 0,"
    "SPLNENO D 8 0,STAT_URCEN C 2 0,TRANSAKCE C 2 0,DODACIPODM C 3 0,DRUHDOPRAV C 1 0,ZVLAPOHYB C 2 0,"
    "KRAJ_PUVOD C 2 0,EXPORT1 L 1 0,EXPORT2 L 1 0";
// Two fields are computed here, CM_CENA and CM_HODN, of 11 bytes each: with them a line record is
// 22 bytes longer and the file header 64.
constexpr const char* kLineLayout =
    "CISLOFA N 10 0,PORADI N 2 0,CISRADKU C 12 0,CISLOPOL C 6 0,SKLAD N 5 0,SKLPOLOZ C 15 0,SKLDSKLPOL C 20 0,"
    "EAN13 C 13 0,MATERIAL N 1 0,MATSKUP N 2 0,JKPOV C 10 0,PRIZNAK N 2 0,PLACENO N 11 2,SPOTRDAN N 11 3,"
    "SPOTRDAN_R N 11 2,TEXRADKU C 35 0,DOPLUDAJ C 76 0,JEDNOTKA C 4 0,POZADMNO N 11 3,REZERVACE N 13 2,"
    "FAKTMNOZ N 11 3,NAKUPCEN N 11 2,JEDNCENA N 11 2,OPRIRAZKA N 11 2,KCPRIRAZKY N 13 2,UPRJCENA N 11 2,"
    "PROCDANE N 11 2,KUSY N 11 0,MNOZSTVI N 11 3,KCS N 11 2,KCSDANE N 11 2,JEDCENADPH N 11 2,HODN_S_DPH N 11 2,"
    "STORNO_MNO N 11 2,ZAVSTRED C 5 0,VYKON C 4 0,ZAKAZKA C 4 0,STROJ C 4 0,POZSTAJ C 5 0,OJ2 N 6 0,"
    "JAKOST C 2 0,ODBCESTA C 1 0,SUAU C 6 0,RCISLOFA N 10 0,PENALIFA N 10 0,SOUCTOVASL L 1 0,ZAKAZSLEVY L 1 0,"
    "PRACOVISTE N 6 0,AKCE N 6 0,SKUPINA N 6 0,*CM_CENA N 11 2,*CM_HODN N 11 2,NESOUCTMNO L 1 0,"
    "NEZADOKOEF L 1 0,VMJTEXT C 4 0,VMJMNOZS N 14 4,VMJKOEF N 14 4,VMJNASOHMJ L 1 0,FAZEVYROBY N 3 0,"
    "ICO C 8 0,CISPARTNER C 6 0,CMJEDNCENA N 13 3,CMKCPRIRAZ N 13 3,CMUPRJEDNC N 13 3,CMTRZBY N 14 3,"
    "CMNAKUPCEN N 13 3,CMDPHRADEK N 13 3,CMHODN_S_D N 13 3,CMCENA_S_D N 13 3,CMHODNSPDA N 13 3,"
    "CMSAZBSPDA N 13 3,CMMARZE N 14 3,MARZE N 14 3,TYPZAKLDPH N 1 0";

// The layout with or without the computed fields, and its record length.
std::string Layout(const char* layout, bool computed, int& recordLength, int& fields) {
  // Builds the field list to expect and, on the way, the record length and field count, handed
  // back through the reference arguments. For the document header the starred entries add 11
  // fields and 145 bytes when computed is on.
  std::string out;
  // Each dBASE record begins with a one-byte deletion mark, which belongs to its length.
  recordLength = 1;
  fields = 0;
  for (std::string f : Split(layout, ',')) {
    // With computed off, a starred field is left out of the length and the count as well; with it
    // on only the star goes, as the file carries the bare name.
    if (f[0] == '*') {
      if (!computed) continue;
      f.erase(0, 1);
    }
    const std::vector<std::string> parts = Split(f, ' ');
    // The third part is the full width; decimals lie inside it, so "FAKTUKCS N 11 2" adds 11 and
    // not 13.
    recordLength += std::stoi(parts[2]);
    ++fields;
    out += (out.empty() ? "" : ",") + f;
  }
  return out;
}

// Lets exports and imports run without a user: the exchange dialog is answered by a hook, progress
// reports are dropped, and warnings and questions gather in one vector that several tests print
// when a run fails. TearDown puts the exchange settings and the stock hooks back, since they live
// outside the fixture.
class DocumentDbfTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // The code page of the text in the DBF files. The outside writer is given cp852 to match;
    // under another one the Czech names would come back garbled.
    exchange::ExchangeCodePage() = common::cpLatin2;
    exchange::DbfExchangeDialogHook.Set([this](exchange::TDbfExchangeSettings& s) {
      // The member computed is read when the dialog would open, not when the hook is set, so a
      // test can switch it between two exports. Imports leave the setting alone and run in update
      // mode.
      if (s.isExport) exchange::DbfSettings().DbfExtendedStructure = computed;
      s.importMode = exchange::imUpdate;
      return true;
    });
    ReportHook.Set([](std::string_view) {});
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      // A question is declined and kept with the warnings, so that a run that stops on one can
      // show its text in the failure message.
      warnings.push_back(PlainMessageText(t));
      return false;
    });
  }
  void TearDown() override {
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    ResetDocumentExchangeStockHooks();
    // The master data test leaves the customer file open; it is closed here, before the base class
    // tears down.
    if (partners::IsCustomerFileOpen()) partners::CloseCustomerFile();
    TTradeTest::TearDown();
  }
  // Joined with the program's own backslash, then turned into a path of this system. The plain
  // exports and imports of these tests find their DBF files in this directory.
  std::string Path(std::string_view name) {
    return shell::NativePath(shell::ProgramDirectory() + "\\" + std::string(name));
  }
  // A document with n lines stored in the open pair.
  void Store(TTradeDocumentHeader h, int n, double price = 100) {
    // The header's line count is set from n, so header and lines agree whatever the caller left
    // there.
    h.POCRADK = uint8_t(n);
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    for (int i = 1; i <= n; ++i) {
      TDocumentLine l{};
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
      l.TEXRADKU = "Zboží "_kam;
      l.JEDNCENA = price;
      l.FAKTMNOZ = 2.0;
      l.KCS = price * 2;
      l.SUAU = "604000";
      RecomputeTradeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  template <class R>
  std::vector<R> Records(recfile::TRecordFile* f) {
    std::vector<R> out;
    recfile::ClearKeyPosition(f, 1);
    R r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
    // The loop ends on a read that fails at the end of the key, so the engine status is cleared
    // before the next call looks at it.
    recfile::ResetEngineStatus();
    return out;
  }
  bool computed = false;
  std::vector<std::string> warnings;
};

TEST_F(DocumentDbfTest, LayoutsWithAndWithoutTheComputedFieldsAndTheNamesOfTheKinds) {
  OpenPair();
  Store(Invoice("12345", 242, 0), 1);
  // One stored document is exported twice over the same two files, the full layout first and the
  // plain one after it; the second run must replace the files, or the plain check would read the
  // old field list.
  for (bool on : {true, false}) {
    computed = on;
    ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkDodaciList);
    ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
    int length = 0, fields = 0;
    std::vector<std::string> head = Split(DbfLayout(Path("DODLISTH.DBF")), '\n');
    ASSERT_GE(head.size(), 2u);
    EXPECT_EQ(head[0], Layout(kHeaderLayout, on, length, fields));
    EXPECT_EQ(fields, on ? kDocumentHeaderDbfFields : kDocumentHeaderDbfFieldsPlain);
    // A dBASE file header has 32 fixed bytes, 32 for each field and one closing byte, so 10 fields
    // would make 353. The script prints this and the record length with a blank between them.
    EXPECT_EQ(head[1], std::to_string(32 + 32 * fields + 1) + " " + std::to_string(length));
    std::vector<std::string> lines = Split(DbfLayout(Path("DODLISTR.DBF")), '\n');
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], Layout(kLineLayout, on, length, fields));
    EXPECT_EQ(fields, on ? kDocumentLineDbfFields : kDocumentLineDbfFieldsPlain);
    EXPECT_EQ(lines[1], std::to_string(32 + 32 * fields + 1) + " " + std::to_string(length));
  }
  EXPECT_FALSE(exchange::DbfSettings().DbfOfferExportType) << "the switch of the run is put back";
  // The row is the kind number: invoices are 0, delivery notes 3. Row 7 lies past the last kind
  // and must give the error word, not a file name.
  const char* names[][2] = {{"FAKTURYH.DBF", "FAKTURYR.DBF"}, {"OBJEDN_H.DBF", "OBJEDN_R.DBF"},
                            {"OBJEDV_H.DBF", "OBJEDV_R.DBF"}, {"DODLISTH.DBF", "DODLISTR.DBF"},
                            {"PRODEJ_H.DBF", "PRODEJ_R.DBF"}, {"NABIDK_H.DBF", "NABIDK_R.DBF"},
                            {"KALKUL_H.DBF", "KALKUL_R.DBF"}, {"CHYBA", "CHYBA"}};
  for (uint8_t kind = 0; kind < 8; ++kind) {
    EXPECT_EQ(DocumentHeaderDbfName(kind), names[kind][0]);
    EXPECT_EQ(DocumentLineDbfName(kind), names[kind][1]);
  }
  // The numbered names are names of the layout, in their number order.
  EXPECT_EQ(ExtendedHeaderFieldName(0), "SMLUVSPLAT");
  // The numbers run from 0 to 38, which makes 39 names; a number outside them gives an empty text.
  EXPECT_EQ(ExtendedHeaderFieldName(38), "EXPORT2");
  EXPECT_EQ(ExtendedHeaderFieldName(39), "");
  // These numbers do not follow the file: in the layout CMMARZE stands before MARZE, while here
  // MARZE is 19 and CMMARZE 20.
  EXPECT_EQ(ExtendedLineFieldName(19), "MARZE");
  EXPECT_EQ(ExtendedLineFieldName(20), "CMMARZE");
  EXPECT_EQ(ExtendedLineFieldName(-1), "");
}

TEST_F(DocumentDbfTest, ExportFormsOfRoundingTimeKeysAndComputedCurrencyValues) {
  OpenPair();
  TTradeDocumentHeader h = Invoice("12345", 1210.5, 0);
  // The rounding difference goes out twice: as whole hundredths in HALEROVE, 1.5 × 100 = 150, and
  // as 1.50 in ROZDILFAKT.
  h.ROZDILFAKT = 1.5;
  // Seconds since midnight: 36000 + 300 + 30 = 36330, written as 10:05:30.
  h.CASVZNIKU = 10 * 3600 + 5 * 60 + 30;
  // The rate behind the computed line values: the price gives 250 / 25 = 10.00, and two pieces at
  // 250 make 500 / 25 = 20.00.
  h.KURZ = 25.0;
  h.TYPDOKLDPH = 3;
  Store(h, 1, 250);
  computed = true;
  ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  const std::vector<std::string> head = Split(
      DbfLayout(Path("FAKTURYH.DBF"), "CISLOFA,HALEROVE,ROZDILFAKT,CASVZNIKU,TYPDOKLDPH,DATUHRAD,OBDOBI_X"), '\n');
  ASSERT_EQ(head.size(), 3u);
  // An empty date is eight blanks, and OBDOBI_X turns the period 03-24 into a form with the year
  // first.
  EXPECT_EQ(head[2], "     12345|  150| 1.50|10:05:30|3|        |2024-03");
  const std::vector<std::string> lines =
      Split(DbfLayout(Path("FAKTURYR.DBF"), "CISLOFA,PORADI,CISRADKU,PLACENO,CMMARZE,CM_CENA,CM_HODN"), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "     12345| 1|     12345 1|           |              |      10.00|      20.00");
}

TEST_F(DocumentDbfTest, ImportFormsOfRoundingNumbersAndOldLineKeys) {
  OpenPair();
  // HALEROVE counts in hundredths and is the fallback: 150 gives 1.50 when ROZDILFAKT is blank,
  // but with -0.25 there the result is -0.25. With both blank the difference is 0.
  struct TCase {
    const char* halerove;
    const char* rozdilfakt;
    long long cents;
  } cases[] = {{"  150", "     ", 150}, {"  150", "-0.25", -25}, {"     ", " 0.40", 40}, {"     ", "     ", 0}};
  int number = 100;
  for (const TCase& c : cases) {
    // Each case gets its own document, 101 to 104, imported into the same open pair, so four lines
    // are there at the end.
    ++number;
    {
      // Both DBF objects live in this block and are gone before the import opens the same files.
      exchange::TDbfFile dbf(Path("FAKTURYH.DBF"));
      DocumentHeaderDbfFields(dbf);
      dbf.DbfCreate();
      dbf.DbfSetFieldText("CISLOFA", std::to_string(number));
      dbf.DbfSetFieldText("POCRADK", " 1");
      dbf.DbfSetFieldText("HALEROVE", c.halerove);
      dbf.DbfSetFieldText("ROZDILFAKT", c.rozdilfakt);
      dbf.DbfSetFieldText("CASVZNIKU", "10:05:30");
      dbf.DbfSetFieldText("DATUHRAD", "        ");
      dbf.DbfSetFieldText("TYPDOKLDPH", "3");
      dbf.DbfSetFieldText("TRASA", "99999");
      dbf.DbfAppendRecord();
      exchange::TDbfFile lines(Path("FAKTURYR.DBF"));
      DocumentLineDbfFields(lines);
      lines.DbfCreate();
      lines.DbfSetFieldText("CISRADKU", "000" + std::to_string(number) + "03");
      lines.DbfAppendRecord();
    }
    ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
    ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    ASSERT_TRUE(recfile::ReadRecordByKey(CurrentTradeFiles().Header, HeaderBytes(h), 1)) << number;
    EXPECT_EQ(h.CISLOFA.str(), "       " + std::to_string(number));
    // The real field is compared as whole hundredths, which keeps tiny binary remainders out of
    // the check.
    EXPECT_EQ(std::llround(double(h.ROZDILFAKT) * 100), c.cents) << c.halerove << "/" << c.rozdilfakt;
    EXPECT_EQ(int32_t(h.CASVZNIKU), 10 * 3600 + 5 * 60 + 30);
    EXPECT_EQ(int32_t(h.DATUHRAD), 0);
    EXPECT_EQ(h.TYPDOKLDPH, 3);
    // 99999 does not fit into 16 bits: 99999 - 65536 = 34463 is stored.
    EXPECT_EQ(int32_t(h.TRASA), 99999 & 0xFFFF) << "a word takes the low bits of the number";
  }
  const std::vector<TDocumentLine> lines = Records<TDocumentLine>(CurrentTradeFiles().Lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].CISRADKU.str(), "       10103") << "the 8-character key of line 3 of document 101";
}

TEST_F(DocumentDbfTest, RoundTripIntoEmptyFilesAndFilesOfAnOutsideWriter) {
  OpenPair();
  TTradeDocumentHeader a = Invoice("2024001", 1210.5, 100);
  a.NAZODBE1 = "Žluťoučký kůň"_kam;
  a.ZAKL23PR = 1000.0;
  a.DPH_23PR = 210.0;
  a.ROZDILFAKT = 0.5;
  a.KURZ = 25.0;
  a.KODMENY = "EUR";
  a.DATVZNIKU = D(1, 3, 2024);
  a.CASVZNIKU = 3600;
  a.VYVOZ = 1;
  // Index 14 is the last of the fifteen elements, POCRADTX15 in the file.
  a.POCRADTX[14] = 7;
  a.OPERATOR = 4242;
  a.PRIPOMINKA = "Pozor"_kam;
  Store(a, 3, 250);
  // A document without lines must come back too.
  Store(Invoice("2024002", 50, 0), 0);
  computed = true;
  ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  const auto headers = Records<TTradeDocumentHeader>(CurrentTradeFiles().Header);
  const auto lines = Records<TDocumentLine>(CurrentTradeFiles().Lines);
  CloseIssuedInvoiceFiles();

  fs::create_directory(dir.path() + "/empty");
  OpenIssuedInvoiceFiles(dir.path() + "/empty/FAKTURYH", dir.path() + "/empty/FAKTURYR");
  ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const auto headersBack = Records<TTradeDocumentHeader>(CurrentTradeFiles().Header);
  const auto linesBack = Records<TDocumentLine>(CurrentTradeFiles().Lines);
  ASSERT_EQ(headersBack.size(), headers.size());
  ASSERT_EQ(linesBack.size(), lines.size());
  // Each byte from the fifth on must match, in headers and lines alike; the first four bytes of a
  // record are left out of the comparison. The asserted counts above keep the index in range.
  for (size_t i = 0; i < headers.size(); ++i)
    for (size_t b = 4; b < sizeof(TTradeDocumentHeader); ++b)
      EXPECT_EQ(HeaderBytes(headersBack[i])[b], HeaderBytes(headers[i])[b])
          << headers[i].CISLOFA.str() << " byte " << b;
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t b = 4; b < sizeof(TDocumentLine); ++b)
      EXPECT_EQ(reinterpret_cast<const uint8_t*>(&linesBack[i])[b], reinterpret_cast<const uint8_t*>(&lines[i])[b])
          << lines[i].CISRADKU.str() << " byte " << b;
  CloseIssuedInvoiceFiles();

  // Files of an outside writer: the fields it has, the old line key.
  fs::create_directory(dir.path() + "/outside");
  OpenIssuedInvoiceFiles(dir.path() + "/outside/FAKTURYH", dir.path() + "/outside/FAKTURYR");
  // The script writes into the program directory, where the import looks, in place of the files
  // exported above; one header with two lines is what arrives.
  Python({std::string(orb::test_folders::SourceDir()) + "/tests/trade/fixtures/document_dbf_write.py",
          shell::ProgramDirectory(), "cp852"});
  ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << ::testing::PrintToString(warnings);
  const auto outside = Records<TTradeDocumentHeader>(CurrentTradeFiles().Header);
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside[0].CISLOFA.str(), "      4711");
  EXPECT_EQ(common::TrimText(outside[0].NAZODBE1.view()), std::string("Žluťoučký kůň"_kam));
  EXPECT_EQ(std::llround(double(outside[0].FAKTUKCS) * 100), 121050);
  EXPECT_EQ(std::llround(double(outside[0].ROZDILFAKT) * 100), 150);
  EXPECT_EQ(int32_t(outside[0].CASVZNIKU), 10 * 3600 + 5 * 60 + 30);
  EXPECT_EQ(int32_t(outside[0].DENODESL), D(1, 3, 2024));
  EXPECT_EQ(outside[0].VYVOZ, 1);
  const auto outsideLines = Records<TDocumentLine>(CurrentTradeFiles().Lines);
  ASSERT_EQ(outsideLines.size(), 2u);
  EXPECT_EQ(outsideLines[0].CISRADKU.str(), "      471101");
  EXPECT_EQ(outsideLines[1].CISRADKU.str(), "      471102");
  // Eleven one-byte characters, without the blanks that may follow them in the field.
  EXPECT_EQ(outsideLines[1].TEXRADKU.str().substr(0, 11), std::string("Druhý řádek"_kam));
}

// Without the mikrosaldo no file of it is opened; with it every imported
// invoice and line leaves its entry.
TEST_F(DocumentDbfTest, ImportOfIssuedInvoicesKeepsTheMikrosaldoWhileItIsKept) {
  OpenPair();
  TTradeDocumentHeader h = Invoice("501", 1210, 0);
  h.SUAUODBE = "311000";
  Store(h, 2);
  ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  CloseIssuedInvoiceFiles();
  const std::string folder = shell::NativePath(shell::GetMikrosaldoFolder());
  // Counts the files whose name begins with _MSALDO; rfind from position 0 is a prefix test. A
  // folder that does not exist counts as 0.
  auto mikrosaldoFiles = [&] {
    int n = 0;
    if (fs::exists(folder))
      for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string().rfind("_MSALDO", 0) == 0;
    return n;
  };
  // The run without the mikrosaldo has to come first: both runs look at one folder, and the second
  // opens the mikrosaldo file, after which a count of 0 could not be expected.
  for (bool kept : {false, true}) {
    const std::string target = dir.path() + (kept ? "/kept" : "/plain");
    fs::create_directory(target);
    OpenIssuedInvoiceFiles(target + "/FAKTURYH", target + "/FAKTURYR");
    shell::InstallationRecord().InsMSaldo = kept ? 1 : 0;
    if (kept) {
      common::InsMSaldoHook.Set([] { return true; });
      common::StringCacheState.loading = true;
      common::StoreCachedString(21, "311???,321???");
      common::StringCacheState.loading = false;
      receivables::InstallMicroSaldoUpdateHooks();
      ledger::OpenMicroSaldoFile();
    }
    ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkFaktura);
    ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << ::testing::PrintToString(warnings);
    if (!kept) {
      EXPECT_FALSE(ledger::IsMicroSaldoOpen());
      EXPECT_EQ(mikrosaldoFiles(), 0);
    } else {
      EXPECT_TRUE(ledger::IsMicroSaldoOpen()) << "a file the caller opened stays open";
      EXPECT_GT(ledger::MicroSaldoRecordCount(), 0);
      // Closing and resetting undo what this run installed, hooks included, since they would
      // outlive the test.
      ledger::CloseMicroSaldoFile();
      ledger::ResetMicroSaldoState();
      receivables::ResetMicroSaldoUpdateHooks();
      common::InsMSaldoHook.Reset();
    }
    CloseIssuedInvoiceFiles();
  }
  shell::InstallationRecord().InsMSaldo = 0;
}

// Orders recorded on the stock cards: each stored order line goes to the
// stock, whose stand-in updates nothing and says so once per import; the
// module code of the kind holds only for the run.
TEST_F(DocumentDbfTest, ImportOfOrdersHandsTheirLinesToTheStock) {
  OpenPair();
  Store(Invoice("61", 100, 0), 2);
  ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkPrijataObjednavka);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  CloseIssuedInvoiceFiles();
  fs::create_directory(dir.path() + "/orders");
  OpenIssuedInvoiceFiles(dir.path() + "/orders/OBJEDN_H", dir.path() + "/orders/OBJEDN_R");
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 1;
  std::vector<std::string> log;
  ProgramLogHook.Set([&](std::string_view t) { log.push_back(PlainMessageText(t)); });
  std::vector<uint8_t> modules;
  DocumentExchangeStockHooks().OrderLineStored.Set([&](int action, const TDocumentLine* line, const TDocumentLine*) {
    modules.push_back(CurrentTradeModuleCode());
    EXPECT_EQ(action, 1);
    EXPECT_NE(line, nullptr);
    return false;
  });
  // A code other than the import's own shows both halves: each line sees 15 during the run, and 3
  // is back afterwards.
  CurrentTradeModuleCode() = 3;
  ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dkPrijataObjednavka);
  ProgramLogHook.Reset();
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 0;
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << ::testing::PrintToString(warnings);
  EXPECT_EQ(modules, (std::vector<uint8_t>{15, 15}));
  EXPECT_EQ(CurrentTradeModuleCode(), 3);
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [](const std::string& l) { return l.find("skladové karty neaktualizovány") != std::string::npos; }),
      1);
}

TEST_F(DocumentDbfTest, MasterDataOfAListWithoutStockItems) {
  ASSERT_TRUE(partners::OpenCustomerFile());
  partners::TCustomerRecord c{};
  c.CislOdbe = "   321";
  c.NazOdbe1 = "Odběratel"_kam;
  c.KodBanky = "0800";
  c.UcetBa = "1234567";
  partners::NormalizeCustomerRecord(c);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&c)));
  // A copy under another number, named by no document, so it shows whether the export picks
  // customers or copies the whole file.
  partners::TCustomerRecord other = c;
  other.CislOdbe = "   999";
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&other)));
  OpenPair();
  TTradeDocumentHeader h = Invoice("77", 100, 0);
  h.CISLODBE = "321";
  Store(h, 2);
  // Stock is kept, yet MAT.DBF must be missing: the lines from Store name no stock item.
  StockItemNumberSettings().StockKept = true;
  const std::string folder = shell::GetStatementDataFolder();
  ASSERT_TRUE(ExportDocumentsWithMasterDataDbf(0));
  for (const char* name : {"FAKTURYH.DBF", "FAKTURYR.DBF", "ODBERATE.DBF", "UZIVATEL.DBF"})
    EXPECT_TRUE(fs::exists(shell::NativePath(folder + name))) << name;
  EXPECT_FALSE(fs::exists(shell::NativePath(folder + "MAT.DBF")));
  // The computed fields are written; the customer the document named, and
  // its bank for the document that has none.
  const std::vector<std::string> head =
      Split(DbfLayout(shell::NativePath(folder + "FAKTURYH.DBF"), "CISLOFA,KODB_ODB,UCTB_ODB,ZBYVAUHRAD"), '\n');
  ASSERT_EQ(head.size(), 3u);
  // The member computed is still false here, so the full field count comes from this export
  // itself.
  EXPECT_EQ(Split(head[0], ',').size(), size_t(kDocumentHeaderDbfFields));
  EXPECT_EQ(head[2].substr(0, 16), "        77|0800|");
  const std::vector<std::string> customers =
      Split(DbfLayout(shell::NativePath(folder + "ODBERATE.DBF"), "CISLODBE"), '\n');
  // The field list, the lengths and one record: customer 999 was left out.
  ASSERT_EQ(customers.size(), 3u);
  EXPECT_EQ(common::TrimText(customers[2]), "321");
  // Both modes belong to this run and must be off again for the next export.
  EXPECT_FALSE(FullDbfExport());
  EXPECT_FALSE(exchange::DbfExchange().DbfReportGeneratorMode);
}

}  // namespace
}  // namespace orb::trade::test
