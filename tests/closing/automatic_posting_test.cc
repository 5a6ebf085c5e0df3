// Automatic posting: the forms in force for a period, the distribution of an
// input over its outputs with the penny remainder, reversal of foreign
// items, closing inputs into next year's opening state, and the whole step
// over a small ledger with one form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "closing/core/automatic_posting.h"
#include "codelists/core/dimension_texts.h"
#include "print/core/report_output.h"
#include "closing/screens/calculation_forms.h"
#include "closing/core/base_item_file.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "closing/core/posting_bases.h"
#include "closing/core/posting_distribution.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/link_files.h"
#include "posting_form_fixture.h"
#include "common/amount_pictures.h"
#include "common/num_picture.h"
#include "common/periods.h"
#include "platform/file_system.h"
#include "recfile/engine_status.h"

namespace orb::closing::test {
namespace {

std::vector<std::string> Marked(std::vector<std::string> names, std::string_view period) {
  std::vector<TFoundForm> forms;
  for (const std::string& n : names) {
    const size_t dot = n.find('.');
    forms.push_back({false, n, n.substr(dot + 1) + n.substr(0, dot)});
  }
  std::sort(forms.begin(), forms.end(), [](const TFoundForm& a, const TFoundForm& b) { return a.SortKey < b.SortKey; });
  MarkEffectiveForms(forms, period);
  std::vector<std::string> out;
  for (const TFoundForm& f : forms) out.push_back((f.Selected ? "+" : "-") + f.Name);
  return out;
}

TEST(AutomaticPostingForms, TheLatestFileOfEachFormNumberNotAfterThePeriodIsInForce) {
  struct TCase {
    std::vector<std::string> files;
    std::vector<std::string> marked;  // in loading order
  };
  const std::vector<TCase> cases = {
      {{"U2005A01.F01", "U2005A03.F01", "U2006A01.F01"}, {"-U2005A01.F01", "+U2005A03.F01", "-U2006A01.F01"}},
      {{"U2004A12.F02", "U2005A03.F01"}, {"+U2005A03.F01", "+U2004A12.F02"}},
      {{"U2005A03.F01", "U2005A01.F01", "U2005A01.F05"}, {"-U2005A01.F01", "+U2005A03.F01", "+U2005A01.F05"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Marked(c.files, "03-05"), c.marked) << c.files[0];
}

// The chooser of command 667 marks the same files in its list, which comes
// unsorted and may hold separator items.
TEST(AutomaticPostingForms, TheChooserListMarksTheFilesInForce) {
  std::vector<print::TFormChooserItem> items(4);
  const char* names[] = {"U2005A03.F01", "U2005A01.F05", "", "U2005A01.F01"};
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].fileName = names[i];
    items[i].mark = true;
  }
  items[2].kind = 0;  // a separator: never marked
  items[2].mark = false;
  const std::string kept = common::PeriodSettings.ucetniObdobi;
  common::PeriodSettings.ucetniObdobi = "03-05";
  MarkEffectiveChooserItems(items);
  std::vector<bool> marks;
  for (const print::TFormChooserItem& it : items) marks.push_back(it.mark);
  EXPECT_EQ(marks, (std::vector<bool>{true, true, false, false}));
  common::PeriodSettings.ucetniObdobi = kept;
}

TEST(AutomaticPostingDistribution, RoundedSharesAndTheRemainderOnTheLast) {
  // Exact values from Python's decimal with ROUND_HALF_UP.
  struct TCase {
    std::vector<double> amounts;
    double target;
    std::vector<double> posted;
    double remainder;
  };
  const std::vector<TCase> cases = {
      {{100.0 / 3, 100.0 / 3, 100.0 / 3}, 100.00, {33.33, 33.33, 33.34}, 0.01},
      {{200.0 / 3, 200.0 / 3, 200.0 / 3}, 200.00, {66.67, 66.67, 66.66}, -0.01},
      {{0.125, 0.125, 0.125, 0.125}, 0.50, {0.13, 0.13, 0.13, 0.11}, -0.02},
      {{10.005, 20.0}, 30.01, {10.01, 20.0}, 0.0},
      {{-50.0}, -50.0, {-50.0}, 0.0},
  };
  for (const TCase& c : cases) {
    double remainder = 99;
    const std::vector<double> got = DistributeWithRemainder(c.amounts, c.target, remainder);
    ASSERT_EQ(got.size(), c.posted.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.posted[k], 1e-9) << c.target << " " << k;
    EXPECT_NEAR(remainder, c.remainder, 1e-9) << c.target;
  }
}

TEST(AutomaticPostingClosing, ShiftDimensionValueMovesBetweenTheRangesTheSetsBeginWith) {
  struct TCase {
    std::string value, f, u, expected;
  };
  const std::vector<TCase> cases = {
      {"  150", "100..199", "300..399", "  350"},
      {"  350", "300..399", "100..199", "  150"},
      {"  150", "200..299", "  5", "  150"},  // 150 - 200 + 5 is below 1: kept
      {"  150", "150", "0", "  150"},         // a zero number keeps the value
      {"    0", "100", "300", "    0"},
  };
  for (const TCase& c : cases) {
    std::string v = c.value;
    ShiftDimensionValue(v, 5, c.f, c.u);
    EXPECT_EQ(v, c.expected) << c.value << " " << c.f << " " << c.u;
  }
}

// A ledger of level-17 records and the month's linking file, then one form.
class AutomaticPostingTest : public TPostingFormTest {
 protected:
  void SetUp() override {
    TPostingFormTest::SetUp();
    shell::InstallationRecord().InsKomplKlic = 1;
    AutomaticPostingFlags() = {};
    work.Protocol.Name = AutomaticPostingProtocolName();
    ledger::TGeneralLedgerUnit& u = ledger::GeneralLedger();
    ledger::SetupGeneralLedgerFile(u.File, shell::GetPeriodLedgerName());
    ASSERT_TRUE(recfile::CreateRecordFile(u.File));
    ASSERT_TRUE(recfile::OpenRecordFile(u.File));
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    ledger::SetCurrentMonthType(17);
  }
  void TearDown() override {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ledger::CloseGeneralLedger();
    ledger::SetCurrentMonthType(1);
    TPostingFormTest::TearDown();
  }
  static void AddLedger(const std::string& account, const std::string& centre, double md, double dal = 0,
                        double psrMd = 0, double psrDal = 0) {
    ledger::TLedgerRecord r{};
    r.PS_UCET = account;
    r.XZAVSTRED = centre;
    r.TYPMATSOUB = 17;
    r.MO_MADATI = md;
    r.MO_DAL = dal;
    r.PSR_MADATI = psrMd;
    r.PSR_DAL = psrDal;
    ledger::NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(r)));
  }
  // "account/centre" -> month MD - DAL of the level-17 records.
  static std::map<std::string, double> Level17() {
    std::map<std::string, double> out;
    recfile::TRecordFile* f = ledger::GeneralLedger().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLedgerRecord r;
      if (!recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) || r.Link[0] != 0 || r.TYPMATSOUB != 17) continue;
      const double v = double(r.MO_MADATI) - double(r.MO_DAL);
      out[r.PS_UCET.str() + "/" + common::TrimText(r.XZAVSTRED.view())] += std::round(v * 100) / 100;
    }
    return out;
  }
  // "account>counter centre MD DAL" of every record of a linking file.
  static std::vector<std::string> LinkLines(recfile::TRecordFile* f) {
    std::vector<std::string> out;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLinkRecord r;
      if (!recfile::ReadRecordAt(f, ledger::LinkBytes(r), n) || r.Link[0] != 0) continue;
      char b[120];
      std::snprintf(b, sizeof b, "%.6s>%.6s %s %.2f %.2f", r.SUAU_R, r.SUAU_S,
                    common::TrimText(ledger::FieldView(r.STREDISKO)).c_str(), double(r.MD), double(r.DAL));
      out.push_back(b);
    }
    return out;
  }
  // Loads the forms and processes form 1 with the ledger as it stands.
  bool ProcessForm1() {
    if (LoadPostingForms(1) != 1) return false;
    TFormContext c;
    c.Protocol.Name = AutomaticPostingProtocolName();
    c.Form = 1;
    recfile::PRecordFile items = nullptr, inputs = nullptr, outputs = nullptr;
    EXPECT_TRUE(OpenBaseItemFile(items, 1, true));
    EXPECT_TRUE(OpenDefinitionFiles(inputs, outputs, 1, false));
    EXPECT_TRUE(ReadFormGlobals(1, c.Globals));
    c.Items = items;
    c.Inputs = inputs;
    c.Outputs = outputs;
    const bool ok = ProcessPostingForm(c);
    CloseDefinitionFiles(inputs, outputs, true);
    CloseBaseItemFile(items);
    return ok;
  }
  static std::vector<std::string> Form(std::vector<std::string> input, std::vector<std::string> outputs) {
    std::vector<std::string> lines = {"[ZACATEK]", "@GM1 MOMD-MODAL", "@GM2 MODAL-MOMD",
                                      "@GM3 MOMD", "@GM4 MOMD-MODAL", "[VSTUP]"};
    lines.insert(lines.end(), input.begin(), input.end());
    lines.insert(lines.end(), outputs.begin(), outputs.end());
    lines.push_back("[KONEC]");
    return lines;
  }
  static void StoreEarlierRun() {
    AddLedger("599000", "7", 0, 50);
    AddLedger("518900", "10", 20);
    AddLedger("518900", "20", 20);
    AddLedger("518900", "30", 10);
  }
  // Costs 60 and 40 on centres 1 and 2 go, zeroed to one key, over three
  // weights of 1 on centres 10, 20 and 30.
  void StoreDistributionForm(std::vector<std::string> extra = {}) {
    std::vector<std::string> input = {"@ISUAUF 518100", "@ISTREDX 1..9", "@ISUAUR 599000", "@ISUAUS 518900"};
    input.insert(input.end(), extra.begin(), extra.end());
    WriteForm("U2024A03.F01", Form(input, {"[VYSTUP]", "@OSUAUF 901000"}));
    AddLedger("518100", "1", 60);
    AddLedger("518100", "2", 40);
    for (const char* c : {"10", "20", "30"}) AddLedger("901000", c, 1);
  }
};

TEST_F(AutomaticPostingTest, OneInputIsDistributedOverThreeOutputsAndBalances) {
  StoreDistributionForm();
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> expected = {
      "599000>518900 0 0.00 100.00",
      "518900>599000 10 33.33 0.00",
      "518900>599000 20 33.33 0.00",
      "518900>599000 30 33.34 0.00",
  };
  EXPECT_EQ(LinkLines(ledger::LinkFiles().File), expected);
  const std::map<std::string, double> ledgerAfter = Level17();
  const std::map<std::string, double> golden = {
      {"518100/1", 60},   {"518100/2", 40}, {"518900/10", 33.33}, {"518900/20", 33.33}, {"518900/30", 33.34},
      {"599000/0", -100}, {"901000/10", 1}, {"901000/20", 1},     {"901000/30", 1},
  };
  EXPECT_EQ(ledgerAfter, golden);
  double balance = 0;
  for (const auto& [key, v] : ledgerAfter)
    if (key.rfind("599", 0) == 0 || key.rfind("5189", 0) == 0) balance += v;
  EXPECT_LT(std::fabs(balance), 0.01);
  EXPECT_FALSE(AutomaticPostingFlags().PostingError);

  // Processed again with the postings in the ledger, nothing is left to post.
  ASSERT_TRUE(ProcessForm1());
  EXPECT_EQ(LinkLines(ledger::LinkFiles().File), expected);
}

// An earlier run credited 599000 on centre 7 with 50.00 and debited the
// outputs 20, 20 and 10; the base no longer covers centre 7, so its 50.00
// comes back (as a credit of -50.00, or turned into a debit of 50.00) and
// the outputs are brought to their shares of 100.00.
TEST_F(AutomaticPostingTest, AForeignInputItemReversesItsEarlierPosting) {
  StoreDistributionForm();
  StoreEarlierRun();
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> expected = {
      "599000>518900 0 0.00 100.00", "599000>518900 7 0.00 -50.00", "518900>599000 10 13.33 0.00",
      "518900>599000 20 13.33 0.00", "518900>599000 30 23.34 0.00",
  };
  EXPECT_EQ(LinkLines(ledger::LinkFiles().File), expected);
  const std::map<std::string, double> l = Level17();
  EXPECT_EQ(l.at("518900/10"), 33.33);
  EXPECT_EQ(l.at("518900/30"), 33.34);
  EXPECT_EQ(l.at("599000/7"), 0.0);
  EXPECT_FALSE(AutomaticPostingFlags().PostingError);
}

// The input's summary shows the output side too: with 50.00 of the 100.00
// already on the outputs (weights 3, coefficient 100/3), 1.5 of the base is
// posted and 1.5 is left, each worth 50.00 (values from decimal arithmetic).
TEST_F(AutomaticPostingTest, TheInputSummaryShowsTheOutputBaseInUnitsAndAmounts) {
  StoreDistributionForm();
  StoreEarlierRun();
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> lines = ProtocolLines();
  auto a = [](double v) { return common::FormatNumberPicture(common::AmountPrintPicture(), v); };
  const std::vector<std::string> expected = {
      " - hodnota výstupní základny : " + a(3) + " ........." + a(100),
      "                 = blokováno : " + a(0) + " ........." + a(0),
      "  upravená výstupní základna : " + a(3) + " * koef = " + a(100),
      "            = již zaúčtováno : " + a(1.5) + " * koef = " + a(50),
      "         === zbývá zaúčtovat : " + a(1.5) + " * koef = " + a(50),
      "",
  };
  const auto first = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_NE(first, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(first, std::min(first + long(expected.size()), lines.end())), expected);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "         === zbývá zaúčtovat : " + a(50)), lines.end());
}

// The print report lists an input's postings under its text, each with its
// document, the amount, the account in its side's column and the cost
// centre as stored (the only dimension in use here); the outputs, with the
// form's default document, follow under the heading alone.
TEST_F(AutomaticPostingTest, ThePrintReportListsEachPostingInItsSidesColumn) {
  codelists::TDimensionTexts& dims = codelists::GetDimensionTexts();
  std::vector<uint8_t> used;
  for (auto& d : dims) used.push_back(d.Used);
  for (size_t n = 0; n < dims.size(); ++n) dims[n].Used = n == 3 ? 1 : 0;
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = dir.path() + "/TISK.TXT";
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  StoreDistributionForm({"@ITEXT Rozpočet režie", "@IDOKLAD 777"});
  ASSERT_TRUE(ProcessForm1());
  print::CloseReportOutput();
  const std::string text = KamenickyToUtf8(ReadFileBytes(print::ReportOutput().ReportFileName));
  print::ResetReportOutput();
  for (size_t n = 0; n < dims.size(); ++n) dims[n].Used = used[n];

  auto a = [](double v) { return common::FormatNumberPicture(common::AmountPrintPicture(), v); };
  const std::string heading =
      "DOKLAD        HODNOTA     MD    DAL " + KamenickyToUtf8(codelists::BuildDimensionCodeHeader());
  // The input credits 599000 (side 1), the outputs debit 518900 (side 2).
  const std::vector<std::string> expected = {
      "=== Rozpočet režie",
      heading,
      "   777" + a(100) + " " + "       599000 " + "    " + " 0    ",
      heading,
      "  9415" + a(33.33) + " " + "518900 " + "           " + "    10",
      "  9415" + a(33.33) + " " + "518900 " + "           " + "    20",
      "  9415" + a(33.34) + " " + "518900 " + "           " + "    30",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found + line.size();
  }
}

TEST_F(AutomaticPostingTest, ATurnedReversalPostsOnTheOtherSide) {
  StoreDistributionForm({"@IOTOCSTRANU ANO"});
  StoreEarlierRun();
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> lines = LinkLines(ledger::LinkFiles().File);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "599000>518900 7 50.00 0.00");
  EXPECT_EQ(Level17().at("599000/7"), 0.0);
}

TEST_F(AutomaticPostingTest, InputOnlyPostsEachItemAndItsCounterRecord) {
  WriteForm("U2024A03.F01", {"[ZACATEK]", "@GTYPZPRAC POUZE_VSTUP", "@GM1 MOMD-MODAL", "@GM2 MODAL-MOMD", "[VSTUP]",
                             "@ISUAUF 518100", "@ISUAUR 599000", "@ISUAUS 518900", "[KONEC]"});
  AddLedger("518100", "1", 60);
  AddLedger("518100", "2", 40);
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> expected = {
      "599000>518900 1 0.00 60.00",
      "518900>599000 1 60.00 0.00",
      "599000>518900 2 0.00 40.00",
      "518900>599000 2 40.00 0.00",
  };
  EXPECT_EQ(LinkLines(ledger::LinkFiles().File), expected);
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
}

TEST_F(AutomaticPostingTest, AnInputThatIsNotRunOrRefusedPostsNothing) {
  struct TCase {
    std::string statement;
    bool formOk;
    bool runErrors;
  };
  // A condition of 0 skips the input without error; a negative base (the
  // costs valued DAL - MD) is refused and fails the form.
  for (const TCase& c : {TCase{"@IPODM 0", true, false}, TCase{"@IMETN 2", false, true}}) {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    ResetProcessingRun();
    WriteForm("U2024A03.F01", Form({"@ISUAUF 518100", "@ISUAUR 599000", "@ISUAUS 518900", c.statement},
                                   {"[VYSTUP]", "@OSUAUF 901000"}));
    if (Level17().empty()) {
      AddLedger("518100", "1", 60);
      AddLedger("901000", "10", 1);
    }
    EXPECT_EQ(ProcessForm1(), c.formOk) << c.statement;
    EXPECT_EQ(ProcessingRun().ProcessingErrors, c.runErrors) << c.statement;
    EXPECT_TRUE(LinkLines(ledger::LinkFiles().File).empty()) << c.statement;
  }
}

// A refused negative base is named in the print report by the input's text.
TEST_F(AutomaticPostingTest, ARefusedNegativeBaseIsReportedUnderTheInputsText) {
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = dir.path() + "/TISK.TXT";
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  WriteForm("U2024A03.F01",
            Form({"@ISUAUF 518100", "@ISUAUR 599000", "@ISUAUS 518900", "@IMETN 2", "@ITEXT Rozpočet režie"},
                 {"[VYSTUP]", "@OSUAUF 901000"}));
  AddLedger("518100", "1", 60);
  AddLedger("901000", "10", 1);
  EXPECT_FALSE(ProcessForm1());
  print::CloseReportOutput();
  const std::string text = KamenickyToUtf8(ReadFileBytes(print::ReportOutput().ReportFileName));
  print::ResetReportOutput();
  const std::string a = common::FormatNumberPicture(common::AmountPrintPicture(), -60);
  const std::string expected = "\r\n\r\n=== Rozpočet režie\r\n - hodnota vstupní  základny : " + a +
                               "\r\n --- hodnota základny nesmí být záporná ...\r\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// A definition file that cannot be written ends the form at once, and the
// form counts as ended with an error (the posting error flag).
TEST_F(AutomaticPostingTest, ADefinitionWriteErrorEndsTheFormWithThePostingError) {
  StoreDistributionForm();
  ASSERT_EQ(LoadPostingForms(1), 1);
  AutomaticPostingFlags() = TAutomaticPostingFlags{};
  TFormContext c;
  c.Protocol.Name = AutomaticPostingProtocolName();
  c.Form = 1;
  recfile::PRecordFile items = nullptr, inputs = nullptr, outputs = nullptr;
  ASSERT_TRUE(OpenBaseItemFile(items, 1, true));
  ASSERT_TRUE(OpenDefinitionFiles(inputs, outputs, 1, false));
  ASSERT_TRUE(ReadFormGlobals(1, c.Globals));
  ASSERT_EQ(c.Globals.GTYPZPRAC, fmInputOutput);
  c.Items = items;
  c.Inputs = inputs;
  c.Outputs = outputs;
  platform::TFaultFileSystem faults;
  platform::SetFileSystem(&faults);
  faults.FailWrite(1, EIO);  // linking the outputs to the inputs
  const bool ok = ProcessPostingForm(c);
  platform::SetFileSystem(nullptr);
  recfile::ResetEngineStatus();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(AutomaticPostingFlags().PostingError);
  EXPECT_TRUE(LinkLines(ledger::LinkFiles().File).empty());
  CloseDefinitionFiles(inputs, outputs, true);
  CloseBaseItemFile(items);
}

TEST_F(AutomaticPostingTest, AFaultyFormPostsNothingAndMarksTheRunFailed) {
  StoreDistributionForm({"@IUCTOVAT NA_BOK"});
  EXPECT_EQ(LoadPostingForms(1), 0);
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  RunAutomaticPostingStep();
  EXPECT_TRUE(LinkLines(ledger::LinkFiles().File).empty());
}

TEST_F(AutomaticPostingTest, AClosingInputWritesNextYearsOpeningState) {
  WriteForm("U2024A03.F01", Form({"@ITYPZPRAC UZAVERKA", "@ISUAUF 311..312", "@ISTRED 100..199", "@ISTREDU 300..399",
                                  "@ISUAU1XU 312000", "@ISUAU1YU 315000"},
                                 {}));
  AddLedger("311000", "150", 30, 0, 100);   // DB 130
  AddLedger("312000", "120", 0, 20, 0, 5);  // CB 25, moved to 315000
  AddLedger("311000", "200", 10, 0);        // outside the centre set
  AddLedger("312000", "110", 100, 100);     // balanced: nothing
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> lines = ProtocolLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Pro provedení uzávěrky byl spojovací soubor založen nový."),
            lines.end());
  // The closing's settings are listed, only those given, before the file is named.
  const std::vector<std::string> settings = {"   SuauF     : [311..312]", "┌─ SuAu1xU   : [312000]",
                                             "└> SuAu1yU   : [315000]", "┌─ Středisko  : [100..199]",
                                             "└> Středisko  : [300..399]"};
  auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  long previous = -1;
  for (const std::string& line : settings) {
    const long n = at(line);
    ASSERT_LT(n, long(lines.size())) << line << "\n" << ::testing::PrintToString(lines);
    EXPECT_GT(n, previous) << line;
    previous = n;
  }
  EXPECT_LT(previous, at("Pro provedení uzávěrky byl spojovací soubor založen nový."));
  EXPECT_EQ(at(" U.Podmínka  : []"), long(lines.size()));
  const std::string current = common::PeriodSettings.ucetniObdobi;
  SetCurrentPeriod(common::NextFiscalYearFirstPeriod(current));
  recfile::PRecordFile psms = nullptr;
  ASSERT_TRUE(ledger::OpenLinkFile(psms, ledger::lfOpeningState));
  SetCurrentPeriod(current);
  // In the ledger's key order (cost centre first).
  const std::vector<std::string> expected = {"315000>312000 320 0.00 25.00", "311000>311000 350 130.00 0.00"};
  EXPECT_EQ(LinkLines(psms), expected);
  ledger::CloseLinkFile(psms);
}

// The protocol lists each definition before its base: the sets given, the
// key zeroing, the sides, the methods, and for an output its coefficient.
TEST_F(AutomaticPostingTest, TheProtocolListsEachDefinitionBeforeItsBase) {
  StoreDistributionForm();
  ASSERT_TRUE(ProcessForm1());
  const std::vector<std::string> lines = ProtocolLines();
  auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const std::vector<std::string> input = {"F.Suau      : [518100]",        "X.Nulování položek klíče ...",
                                          "X.Středisko : [1..9]",          "  Účtování  : [oboustranné]",
                                          "  SuAuR/Dal : [599000]",        "  SuAuS/Md  : [518900]",
                                          "  MetodaN   : [1 : MOMD-MODAL]"};
  const std::vector<std::string> output = {"F.Suau       : [901000]", "  Koeficient : [  1.0000000000]",
                                           "  SuAu : Md  : [518900]", "  SuAu : Dal : [599000]"};
  long previous = -1;
  for (const std::vector<std::string>* block : {&input, &output})
    for (const std::string& line : *block) {
      const long n = at(line);
      ASSERT_LT(n, long(lines.size())) << line << "\n" << ::testing::PrintToString(lines);
      EXPECT_GT(n, previous) << line;
      previous = n;
    }
  const auto total = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Výsledek, hodnota vstupní základny celkem *** ", 0) == 0;
  });
  EXPECT_LT(at("F.Suau      : [518100]"), total - lines.begin());
}

}  // namespace
}  // namespace orb::closing::test
