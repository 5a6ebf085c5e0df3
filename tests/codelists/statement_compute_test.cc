// A statement filled over a fixture ledger source with the account-set
// services of the code lists: the golden values of the recomputation, the
// control table, the multi-key run with its totals, the stored values
// record, the form rewrite and the DBF export read back by python3-dbfread.
#include <gtest/gtest.h>

#include "base/source_tree.h"
#include "platform/file.h"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "base/tool_run.h"
#include "records/codelists/account_set_expr.h"
#include "common/processing_log.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_data.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_output.h"
#include "print/screens/statement_window.h"
#include "records/shell/global_settings.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "statement_fixture.h"
#include "print/core/variables_definition.h"
#include "print/core/variables_file.h"
#include "recfile/engine_status.h"
#include "recfile/record_file.h"
#include "records/shell/paths.h"

namespace orb::print {
namespace {

// The ledger of one period, keyed records in key order.
class TFixtureLedger : public ILedgerSource {
 public:
  explicit TFixtureLedger(std::vector<TStatementLedgerRecord> records, int* opens = nullptr)
      : records_(std::move(records)), opens_(opens) {}
  bool Open(std::string_view period, uint8_t source, int) override {
    if (opens_) ++*opens_;
    at_ = 0;
    return period == "03-24" && source == 1;
  }
  bool Next(TStatementLedgerRecord& record) override {
    if (at_ >= records_.size()) return false;
    record = records_[at_++];
    return true;
  }
  void Close() override {}

 private:
  std::vector<TStatementLedgerRecord> records_;
  size_t at_ = 0;
  int* opens_;
};

TStatementLedgerRecord Record(std::string key, std::string account, double psrMd, double psDal, double moMd,
                              double moDal) {
  TStatementLedgerRecord r;
  r.key = std::move(key);
  r.account = std::move(account);
  r.psrMaDati = psrMd;
  r.psDal = psDal;
  r.moMaDati = moMd;
  r.moDal = moDal;
  return r;
}

std::vector<TStatementLedgerRecord> FixtureRecords() {
  return {
      Record("10", "211000", 100.004, 0, 50, 20.5),  // 129.504, rounded 129.50
      Record("10", "221100", 300, 40, 0, 0),         // 260
      Record("20", "231000", 0, 0, 0, 10),           // -10, subtracted: +10
  };
}

class StatementComputeTest : public testing::TStatementFolderTest {
 protected:
  void SetUp() override {
    TStatementFolderTest::SetUp();
    shell::Naming().UcetniObdobi = "03-24";
    ReportHook.Set([this](std::string_view text) { reports_.emplace_back(text); });
    // No console here: the loads run without their progress window.
    keptProgress_ = progress::Hooks();
    progress::THooks& p = progress::Hooks();
    p.Open.Set([this](std::string_view title) { progress_.push_back(KamenickyToUtf8(title)); });
    // The third lines the load changes (an empty one opens the window).
    p.SetLine.Set([this](int line, std::string_view text) {
      if (line == 3 && !text.empty()) progress_.push_back(std::string(text));
    });
    p.AskInterruptOnKey.Set([this] { return interruptAfter_ >= 0 && --interruptAfter_ < 0; });
    // The export folder and the statement data folder lie in the test's
    // folder too; the statement data files in its period folder DATA0324.
    shell::Naming().Folders.InsPathEI_ = dir_.string();
    shell::Naming().Folders.AdresarRB_Data = dir_.string() + "/RB";
    shell::WriteGlobalRegisterValueHook.Set(
        [this](std::string_view section, std::string_view key, std::string_view value) {
          register_[std::string(section) + "/" + std::string(key)] = std::string(value);
        });
    // The engine's warnings and the export's messages.
    WarningHook.Set([this](std::string_view text) {
      NoteWarning(text);
      warnings_.push_back(KamenickyToUtf8(text));
    });
    WaitBoxHook.Set([](std::string_view) {});
    CloseWindowHook.Set([] {});
    QuestionHook.Set([](std::string_view) { return true; });
    InitStatementsUnit();
    ResetStatementCompute();
    UseLedger(FixtureRecords());
  }
  void TearDown() override {
    progress::Hooks() = keptProgress_;
    ResetStatementComputeSources();
    shell::WriteGlobalRegisterValueHook.Reset();
    WarningHook.Reset();
    ReportHook.Reset();
    WaitBoxHook.Reset();
    CloseWindowHook.Reset();
    QuestionHook.Reset();
    StatementLedgerSourceHook.Reset();
    ResetStatementCompute();
    shell::ResetNaming();
    TStatementFolderTest::TearDown();
  }
  void UseLedger(std::vector<TStatementLedgerRecord> records) {
    StatementLedgerSourceHook.Set([this, records] { return std::make_unique<TFixtureLedger>(records, &opens_); });
  }
  // Three columns: A from the ledger, B typed, C = A + B per row. Rows: two
  // account rows, a sum row, a sum row computed before the one it reads
  // (@PORADI_SOUCTU 4,3) and a table row with two formula cells, A5 defined
  // before the B5 it reads.
  static std::vector<std::string> Form(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> lines = {
        "VYKAZ TEST Vypocet",
        "@VYK",
        "A|######.##|ZuMD-ZuDal|V|S|OBD1",
        "B|######.##||R|S",
        "C|######.##|A+B|S|S",
        "@FILTR_UCET = 0..999999",
        "@ZAOKROUH_001",
        "@PORADI_SOUCTU = 4,3",
        "@UROVEN_CHYBA = 5",
        "@UROVEN_POZOR = 0.1",
        "@KONTROLA = A3-400",
        "@CHYBA = Velky rozdil",
        "@UPOZORNENI = Mala odchylka",
        "~A5=B5+1",
        "~B5=A3*2",
        "@EXPORT = VYSLED.DBF",
        "#NAZEV,C,10,0,1",
        "#CASTKA,N,9,2,11",
    };
    lines.insert(lines.end(), extra.begin(), extra.end());
    std::vector<std::string> body = {
        "@ZACATEK",
        "Pokladna  @A         @B         @C         @UCET #A 211 #B",
        "Banka     @A         @B         @C         @UCET #A 221,-231",
        "Soucet    @A         @B         @C         @RADEK 1..2",
        "Rozdil    @A         @B         @C         @RADEK 3,-1",
        "Vzorec    @A         @B         @C         @TAB",
        "@KONEC",
        "; the tail after the end mark is never read",
    };
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
  }
  void Open(const std::vector<std::string>& lines) {
    WriteForm("VYKAZ_02.FRM", lines);
    ASSERT_TRUE(CheckStatementForm("VYKAZ_02.FRM")) << ::testing::PrintToString(ReadLines(ProtocolName()));
  }
  double Cell(int row, int column) { return StatementCellValue(StatementCompute().values, row, column); }
  // The unit's variables files in the test folder, with the engine they need.
  void OpenUnitVariables() {
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    shell::SetProgramDirectoryOverride(folder_);
    ResetVariablesFiles();
    ASSERT_TRUE(OpenVariablesFiles());
    ResetDefinitionVariables();
  }
  void CloseUnitVariables() {
    ResetDefinitionVariables();
    ResetVariablesFiles();
    shell::SetProgramDirectoryOverride("");
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
  }

  // The statement data file of a form in the period folder.
  static std::string DataFile(std::string_view form) {
    return platform::NativeFileName(shell::GetStatementExportName(form));
  }
  std::vector<std::string> reports_, warnings_;
  std::map<std::string, std::string> register_;
  int opens_ = 0;
  progress::THooks keptProgress_;
  int interruptAfter_ = -1;            // records read before a key interrupts the load
  std::vector<std::string> progress_;  // progress titles and third lines, in order
};

TEST_F(StatementComputeTest, FillAndRecomputeGiveTheGoldenValues) {
  Open(Form());
  SetStatementCellValue(StatementCompute().values, 1, 2, 7);  // typed B1
  FillStatement(false);
  // Row, A, B, C.
  const double golden[5][3] = {
      {129.50, 7, 136.50},     // the ledger A rounded to hundredths
      {270, 0, 270},           // 221 and the subtracted -231
      {399.50, 7, 406.50},     // rows 1..2
      {-129.50, -7, -136.50},  // computed before row 3: 0 - row 1
      {1, 799, 0},             // A5 = B5 + 1 before B5; C after S columns, before formula cells
  };
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(Cell(r, c), golden[r - 1][c - 1]) << CellName(r, c);
  EXPECT_EQ(opens_, 1) << "one read of the ledger for the one used slot";
  // |A3 - 400| = 0.5 lies between the warning level 0.1 and the error level 5.
  EXPECT_EQ(StatementCompute().controlState, 1);
  std::vector<std::string> protocol = ReadLines(ProtocolName());
  std::vector<std::string> tail(protocol.end() - 3, protocol.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "--- [Upozornění] ---", "Mala odchylka"}));
  EXPECT_TRUE(reports_.empty());
}

// With @NAHRADA_PROMENNYCH the "&" variables of an account row and of an
// account cell are replaced once, as the form is read, and the fill takes
// the accounts they name; an unknown variable fails the form check.
// A steady clock that is 75 s later after its first reading.
struct TSteppingClock : platform::TManualClock {
  uint64_t MonotonicMs() override { return read_++ == 0 ? 1000 : 76000; }
  int read_ = 0;
};

// The fill protocol opens with the period and a time field, which the
// time the fill took overwrites at its end.
TEST_F(StatementComputeTest, FillProtocolOpensWithThePeriodAndTheTimeTheFillTook) {
  const std::string start = "* Výkazy, rozbory ...  - 03-2024 - ";
  for (const char* level : {"@POPIS = 3", "@POPIS = 1"}) {
    TSteppingClock clock;
    platform::SetClock(&clock);
    std::vector<std::string> errors;
    common::ProcessingLogErrorHook.Set([&errors](std::string_view, std::string_view m) { errors.emplace_back(m); });
    Open(Form({level}));
    FillStatement(false);
    platform::SetClock(nullptr);
    common::ProcessingLogErrorHook.Reset();
    std::vector<std::string> protocol = ReadLines(FillProtocolName());
    ASSERT_FALSE(protocol.empty());
    ASSERT_EQ(protocol[0].substr(0, start.size()), start) << protocol[0];
    if (std::string(level) == "@POPIS = 3") {
      // The accounts listed: a protocol of some lines gets the stamp.
      EXPECT_EQ(protocol[0], start + "00:01:15 ... ");
    } else {
      // Shorter than the stamp's 80 bytes: the time of the start stays,
      // and no read error follows a fill that went well.
      EXPECT_TRUE(std::regex_match(protocol[0].substr(start.size()), std::regex(R"(\d{2}:\d{2}:\d{2} \.\.\. )")));
    }
    EXPECT_TRUE(errors.empty()) << level << " " << (errors.empty() ? "" : KamenickyToUtf8(errors.front()));
    ResetStatementState(StatementState().kind);
    ResetStatementBody();
  }
}

TEST_F(StatementComputeTest, ReplacedVariablesNameTheAccountsOfRowsAndCells) {
  OpenUnitVariables();
  for (auto [key, value] : {std::pair{"POKLADNA", "211"}, std::pair{"BANKA", "221,-231"}}) {
    TVariableRecord r = MakeVariableRecord(key);
    r.TYP = vtTEXT;
    r.HODNOTA = value;
    NormaliseVariableRecord(r);
    ASSERT_TRUE(StoreVariable(VariablesFiles().UserVariablesFile, r));
  }
  std::vector<std::string> lines = Form({"@NAHRADA_PROMENNYCH", "~A5=$1 &BANKA"});
  for (std::string& l : lines) {
    if (l.find("@UCET #A 211") != std::string::npos)
      l = "Pokladna  @A         @B         @C         @UCET #A &POKLADNA #B";
    if (l.find("@UCET #A 221") != std::string::npos) l = "Banka     @A         @B         @C         @UCET #A &BANKA";
    if (l == "~A5=B5+1") l = "; A5 is an account cell here";
  }
  Open(lines);
  EXPECT_EQ(StatementState().rows[0].definition, "#A 211 #B");
  EXPECT_EQ(StatementState().cells[4][0].text, "$1 221,-231");
  FillStatement(false);
  EXPECT_DOUBLE_EQ(Cell(1, 1), 129.50);
  EXPECT_DOUBLE_EQ(Cell(2, 1), 270);

  // An unknown variable in a row text, or as a form variable of the body,
  // fails the check with the line named.
  for (const char* wrong :
       {"Banka     @A         @B         @C         @UCET #A &BANKA &NEZNAMA", "Promenna  @&NEZNAMA"}) {
    std::vector<std::string> bad = lines;
    bad.insert(std::find(bad.begin(), bad.end(), "@KONEC"), wrong);
    WriteForm("VYKAZ_02.FRM", bad);
    EXPECT_FALSE(CheckStatementForm("VYKAZ_02.FRM")) << wrong;
  }
  const std::vector<std::string> protocol = Protocol();
  EXPECT_NE(std::find(protocol.begin(), protocol.end(), "Chyba [!] : Neznámý vlastní idetinfikátor"), protocol.end())
      << ::testing::PrintToString(protocol);
  CloseUnitVariables();
}

// Without @NAHRADA_PROMENNYCH the "&" variables of account texts and
// formulas are replaced as the statement is filled: a variable that is
// gone by then (the form check found it) is an entry of the statement's
// error protocol naming the cell, not a passing warning.
TEST_F(StatementComputeTest, VariableMissingAtTheFillGoesIntoTheProtocol) {
  OpenUnitVariables();
  Open(Form());
  std::string text = "#A &NEZNAMA";
  EXPECT_TRUE(SubstituteDefinitionVariables(text, 2, 1, 0, false));
  EXPECT_EQ(text, "#A ");
  EXPECT_TRUE(StatementProtocol().errorFlag);
  const std::vector<std::string> protocol = Protocol();
  EXPECT_NE(std::find_if(protocol.begin(), protocol.end(),
                         [](const std::string& l) { return l.find("A2") != std::string::npos; }),
            protocol.end())
      << ::testing::PrintToString(protocol);
  EXPECT_TRUE(warnings_.empty()) << ::testing::PrintToString(warnings_);
  CloseUnitVariables();
}

TEST_F(StatementComputeTest, PrintFormVariablesAndTheDataList) {
  Open(Form());
  FillStatement(false);
  EXPECT_EQ(StatementRecordCount(), 10);
  bool found = false;
  std::vector<std::string> data;
  for (int i = 0; i < 3; ++i) data.push_back(StatementPrintVariable("DATALIST", "", found));
  EXPECT_EQ(data, (std::vector<std::string>{"Data(\"A1\",129.50);", "Data(\"C1\",129.50);", "Data(\"A2\",270.00);"}));
  EXPECT_EQ(StatementRecordCount(), 10) << "and the list starts again";
  EXPECT_EQ(StatementPrintVariable("datalist", "", found), "Data(\"A1\",129.50);");
  EXPECT_EQ(StatementPrintVariable("A3", "", found), "   399.50");
  EXPECT_EQ(StatementPrintVariable("A3", "#####", found), "  400");
  EXPECT_EQ(StatementPrintVariable("RR", "", found), "24");
  EXPECT_TRUE(found);
  StatementPrintVariable("XYZ", "", found);
  EXPECT_FALSE(found);
  // Header and footer files: the identity texts replaced, KLC and unknown
  // words blanked.
  shell::UserRecord().Nazev1 = "Firma";
  EXPECT_EQ(StatementPrintVariable("NAZEV1", "", found), "Firma");
  std::string line = ReplaceKeywordsInLine("Firma: @NAZEV_1 @KLC @NIC konec");
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "Firma: Firma              konec");
  EXPECT_EQ(line.size(), 80u);
  shell::ResetUserRecord();
}

TEST_F(StatementComputeTest, AnInterruptedLoadKeepsWhatWasRead) {
  Open(Form());
  interruptAfter_ = 1;  // the first record is read, the key comes before the second
  FillStatement(false);
  EXPECT_DOUBLE_EQ(Cell(1, 1), 129.50);
  EXPECT_DOUBLE_EQ(Cell(2, 1), 0);
  EXPECT_DOUBLE_EQ(Cell(3, 1), 129.50) << "and computed from it";
}

TEST_F(StatementComputeTest, ControlTableLevelsAndTexts) {
  struct TCase {
    const char* control;
    uint8_t state;
    const char* banner;
    const char* text;
  } cases[] = {
      {"@KONTROLA = A3-300", 2, "*** [Chyba] ***", "Velky rozdil"},
      {"@KONTROLA = A3-400", 1, "--- [Upozornění] ---", "Mala odchylka"},
      {"@KONTROLA = A3-399.5", 0, nullptr, nullptr},
      {"@KONTROLA = A3-399.5,B3-10", 1, "--- [Upozornění] ---", "Mala odchylka"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.control);
    std::vector<std::string> lines = Form();
    for (std::string& l : lines)
      if (l.rfind("@KONTROLA", 0) == 0) l = c.control;
    ResetStatementState(skVykazy);
    ResetStatementCompute();
    Open(lines);
    SetStatementCellValue(StatementCompute().values, 3, 2, 7);
    StatementProtocol().errorFlag = false;
    SetStatementCellValue(StatementCompute().values, 3, 1, 399.5);
    RunControlTable();
    EXPECT_EQ(StatementCompute().controlState, c.state);
    std::vector<std::string> protocol = ReadLines(ProtocolName());
    if (!c.banner) {
      EXPECT_FALSE(StatementProtocol().errorFlag);
      continue;
    }
    ASSERT_GE(protocol.size(), 2u);
    EXPECT_EQ(protocol[protocol.size() - 2], c.banner);
    EXPECT_EQ(protocol.back(), c.text);
  }
}

TEST_F(StatementComputeTest, AccountOutsideEveryCellIsReportedAndValuesKept) {
  std::vector<TStatementLedgerRecord> records = FixtureRecords();
  records.push_back(Record("30", "311000", 5, 0, 0, 0));
  UseLedger(records);
  Open(Form({"@FRM_OK = Hotovo"}));
  FillStatement(false);
  EXPECT_DOUBLE_EQ(Cell(1, 1), 129.50);
  EXPECT_TRUE(StatementProtocol().errorFlag);
  std::vector<std::string> protocol = ReadLines(ProtocolName());
  EXPECT_NE(std::find(protocol.begin(), protocol.end(), "účet [311000] nelze zatřídit ..."), protocol.end())
      << ::testing::PrintToString(protocol);
  EXPECT_TRUE(reports_.empty()) << "no @FRM_OK after errors";
}

TEST_F(StatementComputeTest, NoLedgerStandInSaysSoAndLeavesTheCellsEmpty) {
  StatementLedgerSourceHook.Reset();
  Open(Form());
  FillStatement(false);
  EXPECT_DOUBLE_EQ(Cell(1, 1), 0);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("Hlavní kniha za období 03-24 není"), std::string::npos) << warnings_[0];
}

TEST_F(StatementComputeTest, MultiKeyRunEndsWithTheTotals) {
  Open(Form({"@CISLO_SOUBORU = 14", "@ZAKAZ_STRANKOVANI"}));
  // A key field in the body puts the form in key mode.
  StatementBody().keyMode = true;
  FillStatement(true);
  // Keys "10" (211, 221) and "20" (231): the window ends on the totals.
  ASSERT_GE(progress_.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(progress_.begin(), progress_.begin() + 3),
            (std::vector<std::string>{"Třídění hlavní knihy", "[10]", "[20]"}))
      << "the key sort shows each new key once";
  EXPECT_EQ(StatementBody().currentKey, "CELKEM:");
  EXPECT_EQ(StatementCompute().keyText, "***");
  EXPECT_DOUBLE_EQ(Cell(1, 1), 129.50);
  EXPECT_DOUBLE_EQ(Cell(2, 1), 270);
  EXPECT_DOUBLE_EQ(Cell(3, 1), 399.50);
  ASSERT_EQ(shownLists_.size(), 1u);
  std::vector<std::string> list = ReadLines(ListName("VYKAZ_02"));
  // Marked lines only, five per run: two keys and the totals.
  ASSERT_EQ(list.size(), 15u) << ::testing::PrintToString(list);
  EXPECT_EQ(list[0].substr(0, 20), "Pokladna     129.50 ");
  EXPECT_EQ(list[5].substr(0, 20), "Pokladna       0.00 ");
  EXPECT_EQ(list[6].substr(0, 20), "Banka         10.00 ");
  EXPECT_EQ(list[10].substr(0, 20), "Pokladna     129.50 ");
}

TEST_F(StatementComputeTest, MultiKeyRunOnTheScreenShowsOnlyTheTotals) {
  Open(Form({"@CISLO_SOUBORU = 14"}));
  StatementBody().keyMode = true;
  StatementCompute().onlyTotals = true;
  int redraws = 0;
  StatementComputeSources().Redraw.Set([&] { ++redraws; });
  FillStatement(true);
  EXPECT_EQ(StatementBody().currentKey, "CELKEM:");
  EXPECT_DOUBLE_EQ(Cell(3, 1), 399.50);
  EXPECT_EQ(redraws, 3) << "each key and the totals";
  EXPECT_TRUE(shownLists_.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_ + ListName("VYKAZ_02")));
}

// Each key of a multi-key run is described (its text and coefficient)
// before its values are computed and shown.
TEST_F(StatementComputeTest, MultiKeyRunDescribesEachKey) {
  Open(Form({"@CISLO_SOUBORU = 4"}));
  StatementBody().keyMode = true;
  StatementCompute().onlyTotals = true;
  THookScope names(StatementKeyNameHook, [](int, std::string_view code) {
    return TStatementKeyName{"Vykon " + std::string(code), code == "  10" ? 2.0 : 3.0};
  });
  std::vector<std::string> shown;
  StatementComputeSources().Redraw.Set([&] {
    shown.push_back(StatementCompute().keyText + "/" +
                    std::to_string(static_cast<int>(StatementCompute().keyCoefficient)));
  });
  FillStatement(true);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Vykon   10/2");
  EXPECT_EQ(shown[1], "Vykon   20/3");
  EXPECT_EQ(shown[2].rfind("***/", 0), 0u) << shown[2];
}

// A multi-key level without a key field in the body finds no key: the
// ledger is not read once per key into one sum.
TEST_F(StatementComputeTest, MultiKeyRunWithoutAKeyFieldFindsNoKey) {
  Open(Form({"@CISLO_SOUBORU = 14"}));
  ASSERT_FALSE(StatementBody().keyMode);
  FillStatement(true);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0].rfind("Nesplněna podmínka výběru: ", 0), 0u) << warnings_[0];
  EXPECT_DOUBLE_EQ(Cell(3, 1), 0);
  EXPECT_TRUE(shownLists_.empty());
}

TEST_F(StatementComputeTest, MultiKeyRunWithoutKeysWarns) {
  Open(Form({"@CISLO_SOUBORU = 14", "@KLIC = 99", "@FRM_OK = Hotovo"}));
  StatementBody().keyMode = true;
  FillStatement(true);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0].rfind("Nesplněna podmínka výběru: ", 0), 0u) << warnings_[0];
  EXPECT_TRUE(shownLists_.empty());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StatementComputeTest, StoredValuesRecordReadsBack) {
  Open(Form());
  FillStatement(false);
  shell::GlobalSettings().Okec = "123456";
  ASSERT_TRUE(StoreStatementValues("VYKAZ_02.FRM"));
  std::ifstream in(DataFile("VYKAZ_02.FRM"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 22734u);
  auto at = [&](int r, int c) { return static_cast<size_t>(234 + ((r - 1) * 15 + (c - 1)) * 6); };
  // 129.5 = 1.01171875 * 2^7: the exponent byte 129 + 8 - 1 = 136 first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[at(1, 1)]), 136);
  EXPECT_EQ(static_cast<unsigned char>(bytes[at(1, 1) + 5]) & 0x80, 0);
  EXPECT_EQ(static_cast<unsigned char>(bytes[at(4, 1) + 5]) & 0x80, 0x80) << "A4 is negative";
  EXPECT_EQ(bytes.substr(8, 3), std::string("\x02"
                                            "03",
                                            3));
  EXPECT_EQ(bytes.substr(14, 6), std::string("\x05"
                                             "03-24",
                                             6));
  EXPECT_EQ(bytes[20], 1) << "slot 1 used";
  EXPECT_EQ(register_["FGlobal/Okec"], "123456");
  std::vector<std::string> ini = ReadLines("DATA0324/INF_0324.INI");
  EXPECT_NE(std::find(ini.begin(), ini.end(), "DatumSestaveni=31.03.2024"), ini.end()) << ::testing::PrintToString(ini);
  TStatementValues stored = StatementCompute().values;
  StatementCompute().values = TStatementValues();
  ASSERT_TRUE(LoadStatementValues("VYKAZ_02.FRM"));
  EXPECT_EQ(std::memcmp(&stored, &StatementCompute().values, sizeof stored), 0);
  EXPECT_FALSE(StatementCompute().modified);
  // An empty data file gives zeros.
  std::ofstream(DataFile("VYKAZ_02.FRM"), std::ios::trunc).close();
  ASSERT_TRUE(LoadStatementValues("VYKAZ_02.FRM"));
  EXPECT_DOUBLE_EQ(Cell(1, 1), 0);
  shell::ResetGlobalSettings();
}

TEST_F(StatementComputeTest, FormRewriteKeepsTheTailAndSurvivesAFullDisk) {
  std::vector<std::string> lines = Form();
  for (int i = 0; i < 2100; ++i) lines.push_back("; tail " + std::to_string(i));
  Open(lines);
  TStatementState& s = StatementState();
  s.cells[4][1].text = "A3*3";
  s.cells[4][1].changed = true;
  s.rows[3].definition = "3";
  s.rows[3].changed = true;
  std::vector<std::string> before = ReadLines("VYKAZ_02.FRM");
  {
    platform::TFaultFileSystem fs;
    platform::TFileSystemScope scope(fs);
    fs.FailWrite(1, ENOSPC);
    EXPECT_FALSE(SaveStatementForm("VYKAZ_02.FRM"));
  }
  EXPECT_EQ(ReadLines("VYKAZ_02.FRM"), before) << "the original stays whole";
  EXPECT_EQ(fileErrors_.size(), 1u);
  ASSERT_TRUE(SaveStatementForm("VYKAZ_02.FRM"));
  std::vector<std::string> after = ReadLines("VYKAZ_02.FRM");
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> expected = before;
  for (std::string& l : expected) {
    if (l == "~B5=A3*2") l = "~B5=A3*3";
    if (l.rfind("Rozdil", 0) == 0) l = l.substr(0, l.find("@RADEK") + 7) + "3";
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(after.back(), "; tail 2099");
}

TEST_F(StatementComputeTest, DbfExportReadsBackInDbfread) {
  Open(Form());
  SetStatementCellValue(StatementCompute().values, 1, 2, 7);
  FillStatement(false);
  ASSERT_TRUE(ExportStatementDbf());
  orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       folder_ + "VYSLED.DBF", "cp1250"},
      "");
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected = "F NAZEV C 10 0\nF CASTKA N 9 2\n";
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
  const char* rows[][2] = {
      {"Pokladna", "129.5"}, {"Banka", "270.0"}, {"Soucet", "399.5"}, {"Rozdil", "-129.5"}, {"Vzorec", "1.0"}};
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i);
    EXPECT_NE(r.out.find("R " + n + " NAZEV " + rows[i][0] + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("R " + n + " CASTKA " + rows[i][1] + "\n"), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find("R 5 "), std::string::npos);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Export fomruláře: Formulář uložen do souboru :~\x01" +
                              platform::ShownPath(shell::GetExportImportFolder() + "\\VYSLED.DBF"));
  EXPECT_EQ(warnings_[0].find('\\'), std::string::npos) << warnings_[0];
}

TEST_F(StatementComputeTest, DbfExportIntoTheStatementDataFolderWritesTheIdentityFirst) {
  std::vector<std::string> lines = Form();
  for (std::string& l : lines)
    if (l.rfind("@EXPORT", 0) == 0) l = "@EXPORT = RB_DATA\\STAT.DBF";
  Open(lines);
  std::filesystem::create_directories(folder_ + "RB");
  ASSERT_TRUE(ExportStatementDbf());
  EXPECT_TRUE(std::filesystem::exists(folder_ + "RB/UZIVATEL.DBF"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "RB/STAT.DBF"));
}

TEST_F(StatementComputeTest, DbfExportRefusesPathsAndAFormWithoutTarget) {
  std::vector<std::string> lines = Form();
  for (std::string& l : lines)
    if (l.rfind("@EXPORT", 0) == 0) l = "@EXPORT = ..\\..\\VEN.DBF";
  Open(lines);
  EXPECT_FALSE(ExportStatementDbf());
  StatementState().exportTarget.clear();
  EXPECT_FALSE(ExportStatementDbf());
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(warnings_[1], " Výkazy : Export do DBF tvaru není u tohoto formuláře nadefinován.");
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path().parent_path() / "VEN.DBF"));
}

}  // namespace
}  // namespace orb::print
