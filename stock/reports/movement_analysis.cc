/*
 * Replays the movement lines of the stock items over a date range, year by year, and derives from
 * them averages, sums, each item's share in the sales and its class. Settings and the figures of
 * the last run live in one INI section; both save routines load the file before they change it. A
 * run first zeroes the saved figures, then analyses the years, computes the shares, classifies and
 * at last saves its own figures. That order matters: the shares divide by a total that the year
 * passes build up, and the classes are given while walking a key in the order of the stored
 * shares.
 */
#include "stock/reports/movement_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_set_expr.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_measures.h"
#include "stock/core/movement_engine.h"
#include "stock/core/stock_checks.h"
#include "stock/core/stock_document_checks.h"
#include "stock/core/stock_list.h"

namespace orb::stock {

namespace {

constexpr std::string_view kSection = "Zasoby_AnalyzaPohybuZasob";
// Dates are written to and read from the INI file with this one picture, so a change here makes
// dates already stored unreadable and they fall back to their defaults.
constexpr std::string_view kDatePicture = "dd-mm-rrrr";
// The position of a letter is its index in the count, value and share arrays, and the letter is
// also the start of its INI keys. The first three are the classes with limits; the conditions
// lines take X, L and Z from indexes 3 to 5, so the order must stay.
constexpr const char kClassLetters[6] = {'A', 'B', 'C', 'X', 'L', 'Z'};

// Gives the number with at most the given decimals and no trailing zeros: 12.5 with 4 decimals
// goes from 12.5000 to 12.5, and 70 from 70.0000 to 70.
std::string Fixed(double value, int decimals) {
  std::string t = common::TrimText(common::RealToDecimalText(value, 20, decimals));
  // Zeros are cut just behind a decimal point; without this test a whole number such as 100 would
  // shrink to 1.
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

// The default text applies to a missing key, the fallback to text that does not parse. The
// fallback is assigned again after a failed parse, so it holds whatever the parser left in v.
double ReadReal(common::TIniFile& ini, std::string_view key, std::string_view defaultText, double fallback) {
  double v = fallback;
  if (!common::ParseRealText(common::ReadIniValue(ini, kSection, key, defaultText), v)) v = fallback;
  return v;
}

// The zero date means "not set" and gets a fixed text instead of going through the date
// conversion.
std::string DateText(common::TDayNumber date) {
  return date == 0 ? std::string("00-00-0000") : common::DateToText(kDatePicture, date);
}

int16_t YearOf(common::TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return y;
}

// A letter outside the table, such as the blank stored when classes are cleared, counts under
// index 5, the place of Z, so the result is a valid array index for any character.
int ClassIndex(char c) {
  for (int i = 0; i < 6; ++i)
    if (kClassLetters[i] == c) return i;
  return 5;
}

// A blank expression lets every code through. The code is trimmed before the test, so padding in
// the record field does not matter.
bool InFilter(std::string_view code, const std::string& expression) {
  return common::TrimText(expression).empty() || codelists::AccountInSetExpression(common::TrimText(code), expression);
}

// Replays the line on the scratch item from the state saved in the line.
bool Replay(TStockItem& scratch, const TStockMovementLine& line) {
  // The line belongs to the caller and stays as read; the two engine calls work on a copy.
  TStockMovementLine copy = line;
  CopyLineValuesToStockItem(scratch, copy);
  double quantity = 0;
  // The result tells the caller whether the scratch figures may be taken over; the quantity that
  // comes back is not used.
  return UpdateStockItem(scratch, copy, quantity);
}

// Resets the analysis fields of an item left out by the filters or by A_STOP, so figures of an
// earlier run do not stay on it. The zeroed sums also make its share 0 in ComputeSalesShares.
void ClearAnalysis(TStockItem& i) {
  i.ABC_OK = 0;
  i.TRIDA = 'Z';
  i.CELKEMDNU = 0;
  i.DATUMOD = 0;
  i.PODILPROD = 0.0;
  i.PRUMCENA = i.PRUMMNOZS = i.SUMPRIJEM = i.SUMVYDEJ = 0.0;
  i.DOKPRIJEM = i.DOKVYDEJ = 0;
  i.SUMPRODEH = i.SUMNAKUPH = 0.0;
  i.A_PMNOZ = i.A_PCENA = i.A_PHODN = i.A_AMNOZ = i.A_ACENA = i.A_AHODN = 0.0;
}

// The passes below walk record numbers, not a key, and so also meet slots that hold no current
// item; a slot counts when all four link values are zero.
bool Live(const TStockItem& i) { return (i.Link[0] | i.Link[1] | i.Link[2] | i.Link[3]) == 0; }

// The stock items and movement lines of another year of the analysed
// period, opened under that year's names (the current period with the
// year's two digits); a file that cannot be opened ends the program with
// 501. Closed and freed at the end of the scope.
struct TYearFiles {
  // Both stay null when Open is not called, which is the case for the current year; the destructor
  // relies on that.
  recfile::PRecordFile items = nullptr, lines = nullptr;
  void Open(int year) {
    char digits[8];
    // Two digits with a leading zero: 2005 gives 05.
    std::snprintf(digits, sizeof digits, "%02d", year % 100);
    const std::string now = shell::Naming().UcetniObdobi;
    // The first three characters of the current period stay and the year's digits follow them. The
    // scope object must live until both file names have been asked for, as the names depend on the
    // period in force.
    const shell::TPeriodScope period(now.substr(0, std::min<size_t>(now.size(), 3)) + digits);
    InitStockItemFile(items, shell::GetFileName(kStockItemFileCode));
    items->DirectoryList = shell::GetArchiveFolder();
    if (!recfile::OpenRecordFile(items)) Halt(501);
    InitMovementLineFile(lines, shell::GetFileName(kMovementLineFileCode));
    lines->DirectoryList = shell::GetArchiveFolder();
    if (!recfile::OpenRecordFile(lines)) Halt(501);
  }
  // Copes with each state Open can leave: a null pointer is skipped, and a file that is already
  // closed is just disposed of. The engine status is reset so that nothing from closing is taken
  // for an error of the next record operation.
  ~TYearFiles() {
    for (recfile::PRecordFile* f : {&lines, &items}) {
      if (*f == nullptr) continue;
      if (!recfile::IsRecordFileClosed(*f)) recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
      recfile::ResetEngineStatus();
    }
  }
};

}  // namespace

std::string StockAnalysisSettingsPath() { return shell::GetWorkingFolderBackslash() + "F_ANAPOZ.INI"; }

// Fills gaps and repairs contradictions, and may be called repeatedly. The defaults of names and
// filters are completed first because the current values borrow from them. With no dates set and a
// working date of 15 March 2024 the range becomes 1 January to 15 March 2024.
void NormalizeStockAnalysisSettings(TStockAnalysisSettings& s) {
  const common::TDayNumber today = common::WorkingDate() > 0 ? common::WorkingDate() : common::TodayDate();
  if (s.From == 0) s.From = common::DMYToDate(1, 1, YearOf(today));
  if (s.To == 0) s.To = today;
  if (s.ReceiptNameDefault.empty()) s.ReceiptNameDefault = std::string("Nákup"_kam);
  if (s.IssueNameDefault.empty()) s.IssueNameDefault = std::string("Prodej"_kam);
  if (s.ReceiptFilterDefault.empty()) s.ReceiptFilterDefault = "10,12,17";
  if (s.IssueFilterDefault.empty()) s.IssueFilterDefault = "50,51,52";
  auto filter = [](std::string& f, const std::string& d) {
    const std::string t = common::TrimText(f);
    // The range over all kinds counts as "not set" just like a blank, so a filter of 0..99 turns
    // into the default, for example 10,12,17 for receipts.
    if (t.empty() || t == "0..99") f = d;
  };
  filter(s.ReceiptFilter, s.ReceiptFilterDefault);
  filter(s.IssueFilter, s.IssueFilterDefault);
  if (common::TrimText(s.ReceiptName).empty()) s.ReceiptName = s.ReceiptNameDefault;
  if (common::TrimText(s.IssueName).empty()) s.IssueName = s.IssueNameDefault;
  // Runs after both dates have their defaults. A reversed range shrinks to the single day From,
  // which keeps the day count that the analysis pass divides by at 1 or more.
  if (s.To < s.From) s.To = s.From;
  if (common::TrimText(s.StoreFilter).empty()) s.StoreFilter = "0..99999";
  if (common::TrimText(s.GroupFilter).empty()) s.GroupFilter = "0..99";
}

// Copies the saved settings into the state shared with the stock list. Since it goes through the
// load, it also refreshes the safety percentages in the stock measure settings.
void PublishStockAnalysisSettings() {
  TStockAnalysisSettings a;
  LoadStockAnalysisSettings(a);
  TStockListState& s = StockListState();
  s.ReceiptGroupName = a.ReceiptName;
  s.IssueGroupName = a.IssueName;
  s.AnalysisDate = a.Processed;
  s.AnalysedFrom = a.From;
  s.AnalysedTo = a.To;
  s.AnalysisYear = a.Year;
  s.FallingDateCount = a.FallingCount;
  s.AnalysisBasis = a.Basis;
}

void LoadStockAnalysisSettings(TStockAnalysisSettings& s) {
  s = TStockAnalysisSettings{};
  // The first normalisation supplies the defaults handed to the reads below; the second, near the
  // end, repairs what the file contained.
  NormalizeStockAnalysisSettings(s);
  common::TIniFile ini;
  common::LoadIniFile(ini, StockAnalysisSettingsPath());
  auto text = [&ini](std::string_view key, std::string_view def) {
    return common::ReadIniValue(ini, kSection, key, def);
  };
  auto date = [&](std::string_view key, common::TDayNumber def) {
    const std::string t = text(key, DateText(def));
    const common::TDayNumber d = common::TextToDate(kDatePicture, t);
    // Text that gives no positive day number falls back to the default, so a damaged date in the
    // file cannot reach the settings.
    return d > 0 ? d : def;
  };
  s.Processed = date("Datum_Zprac", 0);
  s.Year = text("Obdobi_Zprac", "0000");
  s.FallingCount = int16_t(ReadReal(ini, "KlesajiciDatum", "0", 0));
  s.Basis = uint8_t(ReadReal(ini, "AnalyzaPodle", "0", 0));
  s.From = date("Datum_Od", s.From);
  s.To = date("Datum_Do", s.To);
  // Each stored default is read before the value that uses it: a missing current name or filter
  // takes the default from the file, and the built-in one only if that is missing too.
  s.ReceiptNameDefault = text("TextIniZas_Prijem_DP", s.ReceiptNameDefault);
  s.ReceiptName = text("TextZas_Prijem_DP", s.ReceiptNameDefault);
  s.ReceiptFilterDefault = text("FiltrIniZas_Prijem_DP", s.ReceiptFilterDefault);
  s.ReceiptFilter = text("FiltrZas_Prijem_DP", s.ReceiptFilterDefault);
  s.IssueNameDefault = text("TextIniZas_Vydej_DP", s.IssueNameDefault);
  s.IssueName = text("TextZas_Vydej_DP", s.IssueNameDefault);
  s.IssueFilterDefault = text("FiltrIniZas_Vydej_DP", s.IssueFilterDefault);
  s.IssueFilter = text("FiltrZas_Vydej_DP", s.IssueFilterDefault);
  s.StoreFilter = text("FiltrZas_Sklad", "0..99999");
  s.GroupFilter = text("FiltrZas_Ms", "0..99");
  s.ClassAction = uint8_t(ReadReal(ini, "AkceTridy", "0", 0));
  const char* limitKeys[3] = {"ATrida", "BTrida", "CTrida"};
  const char* limitTexts[3] = {"70.0000", "20.0000", "10.0000"};
  for (int i = 0; i < 3; ++i) s.Limit[i] = ReadReal(ini, limitKeys[i], limitTexts[i], 0);
  for (int i = 0; i < 6; ++i) {
    const std::string c(1, kClassLetters[i]);
    s.Count[i] = ReadReal(ini, c + "TridaIni", "0", 0);
    s.Value[i] = ReadReal(ini, c + "TridaSum", "0", 0);
  }
  s.SalesAtPurchasePrices = ReadReal(ini, "GSumNakupH", "0", 0);
  s.SalesAtSellingPrices = ReadReal(ini, "GSumProdeH", "0", 0);
  // This exact triple is replaced by 70, 20 and 10, which add up to 100 as the limit check
  // demands. The counts, values and sales sums read with it are zeroed as well, so the shares
  // computed below come out as 0. The file itself is not changed here.
  if (s.Limit[0] == 1 && s.Limit[1] == 0.01 && s.Limit[2] == 0.0001) {
    s.Limit[0] = 70;
    s.Limit[1] = 20;
    s.Limit[2] = 10;
    for (int i = 0; i < 6; ++i) s.Count[i] = s.Value[i] = 0;
    s.SalesAtPurchasePrices = s.SalesAtSellingPrices = 0;
  }
  const char* safetyKeys[3] = {"ProcentoPojistneZasobyA", "ProcentoPojistneZasobyB", "ProcentoPojistneZasobyC"};
  const double safetyDefaults[3] = {30, 15, 5};
  for (int i = 0; i < 3; ++i)
    s.SafetyPercent[i] = ReadReal(ini, safetyKeys[i], Fixed(safetyDefaults[i], 2), safetyDefaults[i]);
  // A side effect of every load: the percentages go into the shared measure settings, so code
  // reading those sees the values from the file.
  TStockMeasureSettings& m = StockMeasureSettings();
  m.ProcentoPojistneZasobyA = s.SafetyPercent[0];
  m.ProcentoPojistneZasobyB = s.SafetyPercent[1];
  m.ProcentoPojistneZasobyC = s.SafetyPercent[2];
  // The run itself looks at ClassAction; this flag gets there by being saved as AkceTridy and
  // loaded again.
  s.AssignClasses = s.ClassAction == 1;
  NormalizeStockAnalysisSettings(s);
  double total = 0;
  for (double c : s.Count) total += c;
  // Share of each class in the number of items, in percent: counts of 10, 30 and 160 give 5, 15
  // and 80. Before the first complete run all counts are 0 and the test avoids dividing by zero.
  for (int i = 0; i < 6; ++i) s.CountShare[i] = total == 0 ? 0 : s.Count[i] / total * 100;
}

// Writes the values a user can set and leaves the keys of the last run's results alone. Loading
// the file first is what keeps those keys when it is saved again.
void SaveStockAnalysisDialogValues(const TStockAnalysisSettings& s) {
  common::TIniFile ini;
  common::LoadIniFile(ini, StockAnalysisSettingsPath());
  auto write = [&ini](std::string_view key, const std::string& value) {
    common::WriteIniValue(ini, kSection, key, value);
  };
  write("AnalyzaPodle", std::to_string(s.Basis));
  write("Datum_Od", DateText(s.From));
  write("Datum_Do", DateText(s.To));
  write("TextZas_Prijem_DP", s.ReceiptName);
  write("FiltrZas_Prijem_DP", s.ReceiptFilter);
  write("TextZas_Vydej_DP", s.IssueName);
  write("FiltrZas_Vydej_DP", s.IssueFilter);
  write("FiltrZas_Sklad", s.StoreFilter);
  write("FiltrZas_Ms", s.GroupFilter);
  // Four decimals match the ten-thousandths in which CheckStockAnalysisLimits compares the limits,
  // so a set that passed the check still adds up to 100 after loading.
  write("ATrida", Fixed(s.Limit[0], 4));
  write("BTrida", Fixed(s.Limit[1], 4));
  write("CTrida", Fixed(s.Limit[2], 4));
  write("AkceTridy", s.AssignClasses ? "1" : "0");
  write("ProcentoPojistneZasobyA", Fixed(s.SafetyPercent[0], 2));
  write("ProcentoPojistneZasobyB", Fixed(s.SafetyPercent[1], 2));
  write("ProcentoPojistneZasobyC", Fixed(s.SafetyPercent[2], 2));
  common::SaveIniFile(ini);
}

// The counterpart of the dialog save: it writes just the results and keeps the settings. A run
// calls it with zeros at its start and with real figures after a complete end.
void SaveStockAnalysisResults(common::TDayNumber runDate, int16_t fallingCount, std::string_view year,
                              const double (&counts)[6], const double (&values)[6], double salesAtPurchasePrices,
                              double salesAtSellingPrices) {
  common::TIniFile ini;
  common::LoadIniFile(ini, StockAnalysisSettingsPath());
  auto write = [&ini](std::string_view key, const std::string& value) {
    common::WriteIniValue(ini, kSection, key, value);
  };
  for (int i = 0; i < 6; ++i) {
    const std::string c(1, kClassLetters[i]);
    // Counts are held as doubles but stored as whole numbers.
    write(c + "TridaIni", std::to_string(std::lround(counts[i])));
    write(c + "TridaSum", Fixed(values[i], 4));
  }
  write("GSumProdeH", Fixed(salesAtSellingPrices, 4));
  write("GSumNakupH", Fixed(salesAtPurchasePrices, 4));
  write("Datum_Zprac", DateText(runDate));
  write("KlesajiciDatum", std::to_string(fallingCount));
  write("Obdobi_Zprac", std::string(year));
  common::SaveIniFile(ini);
}

std::string CheckStockAnalysisLimits(const TStockAnalysisSettings& s) {
  // The limits are compared in ten-thousandths, as the dialog holds them.
  const long a = std::lround(s.Limit[0] * 10000), b = std::lround(s.Limit[1] * 10000),
             c = std::lround(s.Limit[2] * 10000);
  if (a + b + c != 1000000) return std::string("Součet údajů podle tříd ABC musí být 100%."_kam);
  if (a == 0) return std::string("Hodnota A-třídy nesmí být nulová"_kam);
  if (b == 0) return std::string("Hodnota B-třídy nesmí být nulová"_kam);
  if (c == 0) return std::string("Hodnota C-třídy nesmí být nulová"_kam);
  return {};
}

std::string StockAnalysisBasisText(uint8_t basis) {
  switch (basis) {
    case 0: return "obratu";
    case 1: return std::string("marži "_kam);
    default: return {};
  }
}

// Builds the text block from the settings as given and computes no analysis figures: counts,
// shares and values must already be in s, as the load leaves them. The flag of each pair marks an
// emphasised line.
std::vector<std::pair<std::string, bool>> StockAnalysisConditionsLines(const TStockAnalysisSettings& s,
                                                                       std::string_view year) {
  std::vector<std::pair<std::string, bool>> out;
  const auto line = [&out](std::string text, bool emphasised = false) {
    out.emplace_back(std::move(text), emphasised);
  };
  const std::string date = common::LongDatePicture();
  const auto share = [](double v) { return common::FormatRealByPicture("###.##%", "###.##%", v); };
  const auto count = [](double v) { return common::FormatRealByPicture("#######", "#######", v); };
  const auto figures = [&](double c, double sh, double value) {
    return count(c) + " " + share(sh) + " " + common::FormatAmountForPrint(value) + " ";
  };
  const std::string thin(47, '\xC4'), thick(47, '\xCD');
  line(std::string("Za období od "_kam) + common::DateToText(date, s.From) + " do " + common::DateToText(date, s.To) +
           std::string(", vztaženo ke stavu zásob za rok ["_kam) + std::string(year) + "].",
       true);
  line("Sklady       : " + s.StoreFilter);
  line("Mater.skupiny: " + s.GroupFilter);
  line("Druhy pobybu : " + common::TrimText(s.ReceiptName) + " - " + common::TrimText(s.ReceiptFilter) + "; " +
       common::TrimText(s.IssueName) + " - " + common::TrimText(s.IssueFilter));
  line("");
  line(std::string("Rozdělení do tříd podle podílu na prodeji"_kam));
  line(std::string("T:      PODÍL   POLOŽEK    STAV  HODNOTA ZÁSOBY"_kam), true);
  static const char* const kClasses[3] = {"A:    ", "B:    ", "C:    "};
  for (int i = 0; i < 3; ++i)
    line(kClasses[i] + share(s.Limit[i]) + "   " + figures(s.Count[i], s.CountShare[i], s.Value[i]));
  const std::string kOthers[3] = {"X: bez pohybu   ", std::string("L: bez výdeje   "_kam),
                                  std::string("Z: ostatní      "_kam)};
  // These three have no limit to show, and their figures start at index 3, following the letter
  // table.
  for (int i = 0; i < 3; ++i) line(kOthers[i] + figures(s.Count[3 + i], s.CountShare[3 + i], s.Value[3 + i]));
  double counts = 0, shares = 0, values = 0;
  for (int i = 0; i < 6; ++i) {
    counts += s.Count[i];
    shares += s.CountShare[i];
    values += s.Value[i];
  }
  line(thin);
  line("****** CELKEM   " + figures(counts, shares, values), true);
  line(thin);
  line(std::string("--- Prodej v nákupních cenách  :"_kam) + common::FormatAmountForPrint(s.SalesAtPurchasePrices));
  line(std::string("--- Prodej v obchodních cenách :"_kam) + common::FormatAmountForPrint(s.SalesAtSellingPrices));
  line(std::string("=== Rozdíl ... obchodní marže  :"_kam) +
           common::FormatAmountForPrint(s.SalesAtSellingPrices - s.SalesAtPurchasePrices),
       true);
  line(thick);
  return out;
}

// Walks the lines of one item in their numbered order. Lines before From move just the opening
// state (A_PMNOZ and its companions), lines in the range feed the sums and the closing state
// (A_AMNOZ and its companions), and the first line after To ends the walk. On false the item may
// be half changed, so the caller must not store it. The falling date count is added to, not reset,
// so that it runs over all items and years.
bool StockMovementAnalysisPass(TStockAnalysisPassResult& result, const TStockAnalysisSettings& s, TStockItem& item,
                               recfile::TRecordFile* lines, int32_t lineCount, int16_t& fallingCount,
                               std::string_view year, std::vector<std::string>& errors) {
  result = TStockAnalysisPassResult{};
  TStockItem scratch{};
  // The opening state if no line precedes From: the item's own initial quantity, price and value.
  item.A_PMNOZ = item.POCMNOZS;
  item.A_PCENA = item.POCCENA;
  item.A_PHODN = item.POCHODNOTA;
  item.A_AMNOZ = item.A_ACENA = item.A_AHODN = 0.0;
  double weighted = 0;
  bool first = false;
  int32_t previousDate = 0;
  // Both end days count: 1 to 31 January gives 31.
  const double days = double(s.To - s.From + 1);
  for (int32_t i = 1; i <= lineCount; ++i) {
    if (progress::Interrupted()) return false;
    int32_t number = 0;
    // Line numbers must run from 1 to lineCount without a gap; a missing one makes the later state
    // unreliable, so the pass fails with a message naming the number and the year.
    if (!recfile::FindKeyExact(lines, MovementOrderKey(item, i), number, 2)) {
      recfile::ResetEngineStatus();
      errors.push_back(std::string("14] - chybí věta pohybu číslo : {"_kam) + std::to_string(i) + "}, rok " +
                       std::string(year));
      return false;
    }
    TStockMovementLine line{};
    if (!recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&line), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
    // Counts each line dated before its predecessor, also among lines ahead of the range. Dates 5,
    // 3, 4 give one case; equal dates give none.
    if (i > 1 && previousDate > line.DATPOHYB) ++fallingCount;
    previousDate = line.DATPOHYB;
    const uint8_t place = ClassifyDayInRange(s.From, line.DATPOHYB, s.To);
    // Stopping here relies on dates that rise with the line number. Where they fall, a line in the
    // range behind this one is not reached, which is why the run reports falling dates.
    if (place == 2) break;
    if (place == 0) {
      // If the replay fails, the state of the last line that could be replayed stays.
      if (Replay(scratch, line)) {
        item.A_PMNOZ = scratch.AKTUMNOZS;
        item.A_PCENA = scratch.AKTUCENA;
        item.A_PHODN = scratch.AKTUHODNOT;
      }
      continue;
    }
    const double quantity = line.MNOZS;
    // A line that passes neither filter has no signed quantity of its own
    // and adds nothing to the weighted sum.
    bool counted = false;
    double signedQuantity = 0, dayExtra = 0;
    // Types 1 and 3 count as receipts and type 2 as an issue, each with its own filter on the
    // movement kind.
    if ((line.TYPPOHYBU == 1 || line.TYPPOHYBU == 3) && InFilter(line.CISDRPOH.view(), s.ReceiptFilter)) {
      result.ReceiptQuantity += quantity;
      ++result.ReceiptCount;
      signedQuantity = quantity;
      dayExtra = 1;
      counted = true;
    } else if (line.TYPPOHYBU == 2 && InFilter(line.CISDRPOH.view(), s.IssueFilter)) {
      result.IssueQuantity += quantity;
      ++result.IssueCount;
      signedQuantity = -quantity;
      counted = true;
      // Sales value and cost are taken from the same lines, those with a selling price; otherwise
      // their difference would not be the margin.
      if (!common::IsZeroAmount(line.REALIZCENA)) {
        result.SalesValue += quantity * double(line.REALIZCENA);
        result.CostOfSales += double(line.HODNOTA);
      }
    }
    // Done for lines outside the filters too: they changed the stock, so the closing state and the
    // average price have to follow them.
    if (Replay(scratch, line)) {
      item.A_AMNOZ = scratch.AKTUMNOZS;
      item.A_ACENA = scratch.AKTUCENA;
      item.A_AHODN = scratch.AKTUHODNOT;
    }
    if (counted) {
      // Weights a quantity by the part of the range in which it lay in stock; a receipt counts its
      // own day, an issue does not. Over days 1 to 10, a receipt of 100 on day 1 adds 10/10 * 100
      // = 100 and an issue of 40 on day 6 adds 4/10 * -40 = -16. From an empty start the average
      // is 84, the same as six days of 100 and four of 60.
      weighted += (double(s.To - line.DATPOHYB) + dayExtra) / days * signedQuantity;
      // Removes the rounding residue left when receipts and issues cancel out.
      if (std::fabs(weighted) < 0.0001) weighted = 0;
    }
    const double price = item.A_ACENA;
    if (!first) {
      result.AveragePrice = price;
      first = true;
    } else {
      // A running average in which later lines weigh more: prices 10, 20 and 40 give 10, then 15,
      // then 27.5.
      result.AveragePrice = (result.AveragePrice + price) / 2;
    }
  }
  // With no counted line in the range, the opening state serves as the average and as the closing
  // state.
  if (result.ReceiptCount == 0 && result.IssueCount == 0) {
    result.AverageQuantity = item.A_PMNOZ;
    result.AveragePrice = item.A_PCENA;
    item.A_AMNOZ = item.A_PMNOZ;
    item.A_ACENA = item.A_PCENA;
    item.A_AHODN = item.A_PHODN;
  } else {
    result.AverageQuantity = double(item.A_PMNOZ) + weighted;
  }
  return true;
}

// Expects the items in falling order of share, as cumulativeShare carries over from call to call.
// With limits 70, 20 and 10, shares of 50, 25, 15 and 10 add up to 50, 75, 90 and 100 and give A,
// B, C and C, since a sum equal to a border belongs to the next class. Without a positive share an
// item is X with no movement, L with receipts only and Z otherwise.
char StockAnalysisClass(const TStockItem& item, double& cumulativeShare, const double (&limits)[3]) {
  char c = 'Z';
  if (item.DOKVYDEJ == 0) c = item.DOKPRIJEM > 0 ? 'L' : 'X';
  const double share = item.PODILPROD;
  if (share > 0) {
    cumulativeShare += share;
    c = cumulativeShare < limits[0] ? 'A' : cumulativeShare < limits[0] + limits[1] ? 'B' : 'C';
  }
  return c;
}

namespace {

// The start of a run: the results of the last run cleared, the stock item
// list's captions set to the run's period and groups, and the cancelled
// orders of the items' analysis windows found.
void BeginStockAnalysis(const TStockAnalysisSettings& s, recfile::TRecordFile* items) {
  const double zero[6] = {};
  // Written before any work starts, so a run that is stopped or fails leaves zeros and not the
  // figures of an older run beside changed items.
  SaveStockAnalysisResults(0, 0, "0", zero, zero, 0, 0);
  recfile::FlushRecordFile(items);
  // The stock item list's captions follow the period and groups of the run.
  TStockListState& list = StockListState();
  list.ReceiptGroupName = s.ReceiptName;
  list.IssueGroupName = s.IssueName;
  list.AnalysedFrom = s.From;
  list.AnalysedTo = s.To;
  // The cancelled orders of the items' analysis windows first (received,
  // then issued orders).
  if (shell::InstallationRecord().InsAnalStornoObj != 0) ComputeUndeliveredOrders();
}

// A run of the analysis over the stock items: the years of the period, the
// share of each item in the sales, the ABC classes, and what the run found.
struct TStockAnalysisRun {
  const TStockAnalysisSettings& s;
  std::vector<std::string>& errors;
  recfile::TRecordFile* items;
  recfile::TRecordFile* lines;
  // The initialisers below use s, items and members above them, so the order of declaration
  // matters: total needs slots, y1 and y2.
  const int currentYear =
      common::ExpandTwoDigitYear(std::atoi(common::PeriodYearPart(common::PeriodSettings.ucetniObdobi).c_str()));
  const int y1 = YearOf(s.From), y2 = YearOf(s.To);
  // Slots are numbered from 1 to this value; record 0 is not visited.
  const int32_t slots = recfile::FileSizeInRecords(items) - 1;
  // Progress steps: one pass per year, one for the shares and one more if classes are set or
  // cleared. For 2022 to 2023 with classes and 100 slots that is 100 * 4 = 400.
  const uint32_t total = uint32_t(std::max(0, slots)) * uint32_t(y2 - y1 + 2 + (s.ClassAction != 0 ? 1 : 0));
  uint32_t done = 0;
  bool failed = false;
  int16_t falling = 0;
  // The divisor of all shares, complete only after the last year has been analysed.
  double basisTotal = 0;
  // The slots analysed by this run so far: an item's first analysed year
  // sets its results, a later one averages and adds to them (an item that
  // an earlier year did not know starts from its own first year, not from
  // the results of an earlier run).
  std::vector<bool> analysed = std::vector<bool>(size_t(std::max(0, slots)) + 1, false);
  double counts[6] = {}, values[6] = {}, purchase = 0, selling = 0;

  void AnalyseYears();
  bool AnalyseItem(int32_t n, int y, TYearFiles& year, recfile::TRecordFile* yearLines);
  void AddPassResults(TStockItem& item, const TStockAnalysisPassResult& r, int32_t n);
  void ComputeSalesShares();
  void ClassifyItems();
};

// A year whose pass fails (a missing history line) stops that year's
// items; the later years still run. Esc stops every year.
void TStockAnalysisRun::AnalyseYears() {
  for (int y = y1; y <= y2 && !progress::Interrupted(); ++y) {
    progress::SetLine3("[" + std::to_string(y) + "]");
    // Another year of the period: its stock items (for their update
    // counters) and its movement lines beside this year's files.
    TYearFiles year;
    // The current year uses the files the program already has open.
    if (y != currentYear) year.Open(y);
    recfile::TRecordFile* yearLines = y != currentYear ? year.lines : lines;
    for (int32_t n = 1; n <= slots; ++n)
      if (!AnalyseItem(n, y, year, yearLines)) break;
  }
}

// The item in slot n analysed over its movement lines of year y (in
// yearLines); an item outside the filters has its analysis cleared. False
// when the year stops: Esc, or a pass that failed.
bool TStockAnalysisRun::AnalyseItem(int32_t n, int y, TYearFiles& year, recfile::TRecordFile* yearLines) {
  progress::Step(done, total);
  if (progress::Interrupted()) {
    failed = true;
    return false;
  }
  TStockItem item{};
  if (!recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&item), n) || !Live(item)) {
    // An unusable slot is skipped with true, so that the year goes on with the next one.
    recfile::ResetEngineStatus();
    return true;
  }
  // The record as read is kept because each update is given the old content beside the new.
  const TStockItem old = item;
  if (!InFilter(item.SKLAD.view(), s.StoreFilter) || !InFilter(item.MATSKUP.view(), s.GroupFilter) ||
      item.A_STOP != 0) {
    ClearAnalysis(item);
    if (!recfile::UpdateRecord(items, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&item), n))
      recfile::ResetEngineStatus();
    return true;
  }
  // The update counter serves as the number of movement lines to walk.
  int32_t lineCount = item.POCETDOKL;
  if (y != currentYear) {
    // The item's update counter of that year; an item that year did not
    // know is left out of it.
    TStockItem then = item;
    // The buffer starts as a copy of this year's item because the lookup has no other source for
    // the key.
    if (!recfile::ReadRecordByMainKey(year.items, reinterpret_cast<uint8_t*>(&then))) {
      recfile::ResetEngineStatus();
      return true;
    }
    lineCount = then.POCETDOKL;
  }
  item.ABC_OK = 1;
  TStockAnalysisPassResult r;
  // The caller's list may already hold messages of other items; from this index on they belong to
  // this pass and go into the protocol under this item.
  const size_t known = errors.size();
  if (!StockMovementAnalysisPass(r, s, item, yearLines, lineCount, falling, std::to_string(y), errors)) {
    for (size_t e = known; e < errors.size(); ++e) WriteItemError(old, errors[e]);
    failed = true;
    return false;
  }
  AddPassResults(item, r, n);
  if (!recfile::UpdateRecord(items, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&item), n))
    recfile::ResetEngineStatus();
  return true;
}

// A year's results of the item in slot n: set by its first analysed year,
// averaged with and added to those of the earlier years by a later one; the
// basis of the shares grows by them.
void TStockAnalysisRun::AddPassResults(TStockItem& item, const TStockAnalysisPassResult& r, int32_t n) {
  item.CELKEMDNU = s.To - s.From + 1;
  item.DATUMOD = s.From;
  // The share stays 0 until ComputeSalesShares knows the total of all items.
  item.PODILPROD = 0.0;
  if (!analysed[size_t(n)]) {
    analysed[size_t(n)] = true;
    item.PRUMCENA = r.AveragePrice;
    item.PRUMMNOZS = r.AverageQuantity;
    item.SUMPRIJEM = r.ReceiptQuantity;
    item.SUMVYDEJ = r.IssueQuantity;
    item.DOKPRIJEM = r.ReceiptCount;
    item.DOKVYDEJ = r.IssueCount;
  } else {
    // Each later year is halved with the result so far: yearly averages of 10, 20 and 40 end at
    // 27.5. Quantities and document counts are added instead.
    item.PRUMCENA = (double(item.PRUMCENA) + r.AveragePrice) / 2;
    item.PRUMMNOZS = (double(item.PRUMMNOZS) + r.AverageQuantity) / 2;
    item.SUMPRIJEM = double(item.SUMPRIJEM) + r.ReceiptQuantity;
    item.SUMVYDEJ = double(item.SUMVYDEJ) + r.IssueQuantity;
    item.DOKPRIJEM = item.DOKPRIJEM + r.ReceiptCount;
    item.DOKVYDEJ = item.DOKVYDEJ + r.IssueCount;
  }
  item.SUMPRODEH = r.SalesValue;
  item.SUMNAKUPH = r.CostOfSales;
  // Basis 0 takes issues at the average price, basis 1 the margin. Any other basis leaves the
  // total at 0, and with it all shares.
  if (s.Basis == 0) basisTotal += r.AveragePrice * r.IssueQuantity;
  else if (s.Basis == 1) basisTotal += r.SalesValue - r.CostOfSales;
}

// Each item's share in the sales of all the items, by the run's basis.
void TStockAnalysisRun::ComputeSalesShares() {
  progress::SetLine3("[podíl na prodeji]"_kam);
  for (int32_t n = 1; n <= slots && !progress::Interrupted(); ++n) {
    progress::Step(done, total);
    TStockItem item{};
    if (!recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&item), n) || !Live(item)) {
      recfile::ResetEngineStatus();
      continue;
    }
    const TStockItem old = item;
    double share = 0;
    // With no positive total the shares are written as 0, so that no item reaches class A, B or C.
    // In a one-year run on basis 0, an average price of 5 and issues of 20 against a total of 400
    // give 25 percent.
    if (basisTotal > 0) {
      if (s.Basis == 0) share = double(item.PRUMCENA) * double(item.SUMVYDEJ) / basisTotal * 100;
      else if (s.Basis == 1) share = (double(item.SUMPRODEH) - double(item.SUMNAKUPH)) / basisTotal * 100;
    }
    item.PODILPROD = share;
    if (!recfile::UpdateRecord(items, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&item), n))
      recfile::ResetEngineStatus();
  }
}

// The items put into their ABC classes (or the classes cleared) in the order
// of their shares, with the counts and values of each class and the sums of
// purchase and sales.
void TStockAnalysisRun::ClassifyItems() {
  progress::SetLine3("[rozdělení do tříd ABC]"_kam);
  double cumulative = 0;
  std::string key;
  int32_t number = 0;
  // Sets the walk back to the start of key 29, so that the next call returns its first entry.
  recfile::ClearKeyPosition(items, 29);
  bool more = recfile::NextKeyEntry(items, key, number, 29);
  while (more) {
    progress::Step(done, total);
    if (progress::Interrupted()) {
      failed = true;
      break;
    }
    TStockItem item{};
    // The record number is kept aside because fetching the next entry overwrites it, while the
    // update still needs it.
    const int32_t current = number;
    const bool read = recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&item), current);
    // The next entry first: the write may move the item within the key.
    more = recfile::NextKeyEntry(items, key, number, 29);
    if (!read) {
      recfile::ResetEngineStatus();
      continue;
    }
    const TStockItem old = item;
    // Action 1 assigns classes, action 2 blanks them.
    if (s.ClassAction == 1) item.TRIDA = StockAnalysisClass(item, cumulative, s.Limit);
    else if (s.ClassAction == 2) item.TRIDA = ' ';
    if (!recfile::UpdateRecord(items, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&item),
                               current))
      recfile::ResetEngineStatus();
    purchase += item.SUMNAKUPH;
    selling += item.SUMPRODEH;
    const int c = ClassIndex(item.TRIDA);
    counts[c] += 1;
    // The value of a class is the item's current stock value, not the closing value of the
    // analysed range.
    values[c] += item.AKTUHODNOT;
  }
  // The walk normally ends with a call that finds no further entry; the status it may leave is
  // cleared.
  recfile::ResetEngineStatus();
}

}  // namespace

// Returns true just for a run that went through completely. Both stock files must already be open;
// without them it returns before touching the protocol or the saved results.
bool RunStockMovementAnalysis(const TStockAnalysisSettings& s, std::vector<std::string>& errors) {
  recfile::TRecordFile* items = StockItems().File;
  recfile::TRecordFile* lines = MovementLines().File;
  if (items == nullptr || lines == nullptr) return false;
  const std::string title = std::string("Analýza pohybu zásob"_kam);
  OpenCheckProtocol(title);
  BeginStockAnalysis(s, items);
  TStockAnalysisRun run{s, errors, items, lines};
  progress::Open("Analýza pohybu zásob"_kam);
  run.AnalyseYears();
  // Each pass reads back the items the one before it wrote, hence the flush between them.
  recfile::FlushRecordFile(items);
  run.ComputeSalesShares();
  // ComputeSalesShares stops on Esc without marking the run, so that is done here.
  if (progress::Interrupted()) run.failed = true;
  recfile::FlushRecordFile(items);
  if (s.ClassAction != 0) run.ClassifyItems();
  recfile::FlushRecordFile(items);
  progress::Close();
  // Only a complete run replaces the zeros saved at the start.
  if (!run.failed)
    SaveStockAnalysisResults(common::WorkingDate(), run.falling, std::to_string(run.currentYear), run.counts,
                             run.values, run.purchase, run.selling);
  // A failed run shows its protocol; a clean one deletes it and says so.
  CloseCheckProtocol(title, run.failed);
  // Shown for a failed run as well, since falling dates affect the items already analysed.
  if (run.falling > 0)
    ReportHook(BoxedLineHook(title) + std::string("Klesající datum pohybu zjištěno v <"_kam) + "\x01" +
               std::to_string(run.falling) + "\x01" + "> " + std::string("případech."_kam) + "~" +
               std::string("Vysledek analýzy nemusí být u některých položek zcela přesný."_kam));
  return !run.failed;
}

}  // namespace orb::stock
