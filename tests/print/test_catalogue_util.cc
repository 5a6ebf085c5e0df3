/*
 * Supplies report-generator tests with a small record file and three report columns over it. Each
 * column is one function that answers a request code with text. The columns read the current
 * record from the shared catalogue buffer, which the job uses as its main record, and keep sums in
 * the generator's level accumulators. The data must be created before the job is filled, because
 * the job takes over the file pointer at that moment.
 */
#include "test_catalogue_util.h"

#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "print/core/report_cond.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::print::testing {

std::string ui_trim(std::string s);

namespace {

// Laid over the raw accumulator storage of the generator, which is why FillTestJob passes the size
// of this struct. The key is three characters without a terminator.
struct TAccumulator {
  char key[3];
  int32_t count;
  int64_t cents;
};

// Level 0 collects the total of all accumulated records and level 1 the current group.
TAccumulator* Level(int level) {
  return reinterpret_cast<TAccumulator*>(ReportGen().LevelAccumulators[size_t(level)].get());
}

std::string Text(const char* p, size_t n) { return std::string(p, n); }

// Pads to nine characters, so 3000 cents become "    30.00". For amounts from 0 to 999999.99 the
// text order therefore equals the numeric order, which suits the sort key.
std::string Amount(int64_t cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%9.2f", double(cents) / 100.0);
  return buf;
}

void TestKeys(recfile::TKeyDescriptors& keys) { keys[1] = {10, 1, 1, 0}; }
// Key 1 is the whole ten-character name, blanks included; other key numbers give an empty key.
void TestKeyBuilder(std::string& result, const uint8_t* r, int key) {
  result = key == 1 ? Text(reinterpret_cast<const TTestRecord*>(r)->Name, 10) : std::string();
}

// Group: text column of width 8 with its running sum.
std::string GroupColumn(uint8_t request) {
  TTestRecord& r = TestCatalogue().record;
  const std::string key = Text(r.Group, 3);
  switch (request) {
    // Three characters and five blanks give the column width of 8, the same as the heading and the
    // sum text.
    case crText: return (Text(r.Group, 3) + "     ");
    case crHeading: return "Skupina ";
    case crDescription: return std::string("Skupina záznamu"_kam);
    case crSortKey: return key;
    case crAccumulate: return "A";
    case crGroupStep: {
      const uint8_t c = 1;
      // Set before any sum line is written, because the sum texts below choose their accumulator
      // by this level.
      ReportGen().CurrentSumLevel = c;
      TAccumulator* a = Level(c);
      // At the end of the data there is no new record to add, so only the last open group is
      // closed. The zero count keeps it from being written twice.
      if (EndOfData()) {
        if (a->count > 0 && GroupSubtotalWanted(a->count)) WriteSumLine();
        a->count = 0;
        return {};
      }
      // The count is tested first because the stored key means nothing until a group has been
      // opened.
      if (a->count > 0 && std::memcmp(a->key, r.Group, 3) == 0 && AcceptGroupKey(key)) {
        ++a->count;
        a->cents += r.Cents;
        return {};
      }
      // The old group's line must be written before its accumulator is overwritten. With A 10.00,
      // A 20.00, B 5.00, the B record finds 3000 cents for A, then restarts with count 1 and 500
      // cents.
      if (ReportJob().RecordsDone != 1 && a->count > 0 && GroupSubtotalWanted(a->count)) WriteSumLine();
      std::memcpy(a->key, r.Group, 3);
      a->count = 1;
      a->cents = r.Cents;
      return {};
    }
    case crSumText: {
      if (ReportGen().CurrentSumLevel == 1) {
        // Group "A  " with mark '#' becomes "#A#" padded to 8 characters; other levels show only
        // fill characters.
        std::string t = GetColumnMarkChar() + ui_trim(Text(Level(1)->key, 3)) + GetColumnMarkChar();
        t.resize(8, ' ');
        return t;
      }
      return std::string(8, GetColumnFillChar());
    }
    default: return {};
  }
}

std::string AmountColumn(uint8_t request) {
  TTestRecord& r = TestCatalogue().record;
  switch (request) {
    case crText: return Amount(r.Cents) + " ";
    case crHeading: return std::string("   Částka "_kam);
    case crDescription: return std::string("Částka"_kam);
    case crSortKey: return Amount(r.Cents);
    case crAccumulate:
      // Runs apart from the group step, so the total does not depend on where groups break.
      Level(0)->cents += r.Cents;
      ++Level(0)->count;
      return "N";
    case crSumText: return FormatColumnSum(Amount(Level(ReportGen().CurrentSumLevel)->cents)) + " ";
    case crAddCondition:
      AddNumberRangeCondition("Částka"_kam, TestCatalogue().amountFrom, TestCatalogue().amountTo, "999999.99");
      return {};
    case crTestCondition: {
      // Cents are converted to whole units to match the condition limits, and both limits are
      // inclusive.
      const double v = double(r.Cents) / 100.0;
      return v >= TestCatalogue().amountFrom.ToDouble() && v <= TestCatalogue().amountTo.ToDouble() ? "A" : "N";
    }
    default: return {};
  }
}

std::string NameColumn(uint8_t request) {
  TTestRecord& r = TestCatalogue().record;
  switch (request) {
    case crText: return Text(r.Name, 10) + " ";
    case crHeading: return std::string("Název      "_kam);
    case crDescription: return std::string("Název"_kam);
    case crSortKey: return Text(r.Name, 10);
    case crAccumulate: return "A";
    // Eleven is the ten-character name plus the blank after it.
    case crSumText: return std::string(11, GetColumnFillChar());
    case crAddCondition:
      AddTextRangeCondition("Název"_kam, TestCatalogue().nameFrom, TestCatalogue().nameTo, 10);
      return {};
    case crTestCondition: return TextInRange(TestCatalogue().nameFrom, Text(r.Name, 10), TestCatalogue().nameTo);
    default: return {};
  }
}

}  // namespace

TTestCatalogue& TestCatalogue() {
  static TTestCatalogue c;
  return c;
}

bool CreateTestData(const std::string& folder, const std::vector<TTestData>& rows) {
  TTestCatalogue& c = TestCatalogue();
  // Closes the data of an earlier call first, so a test may create its data more than once.
  CloseTestData();
  recfile::InitRecordFile(c.file);
  c.file->Name = folder + "/DATA";
  c.file->Description = "Testovací data"_kam;
  // Must equal the size of TTestRecord, since records are passed as raw bytes.
  c.file->RecordLength = 21;
  c.file->IndexCount = 1;
  c.file->KeyBuilder = TestKeyBuilder;
  c.file->DescribeKeys = TestKeys;
  recfile::EraseRecordFileSet(c.file->Name);
  if (!recfile::OpenRecordFile(c.file)) return false;
  for (const TTestData& d : rows) {
    TTestRecord r{};
    // Blanks go in first, then at most the field width is copied: "AB" is stored as "AB " and a
    // longer text is cut.
    std::memset(r.Group, ' ', 3);
    std::memset(r.Name, ' ', 10);
    std::memcpy(r.Group, d.group.data(), std::min<size_t>(3, d.group.size()));
    std::memcpy(r.Name, d.name.data(), std::min<size_t>(10, d.name.size()));
    r.Cents = d.cents;
    if (!recfile::AddRecordWithKeys(c.file, reinterpret_cast<const uint8_t*>(&r))) return false;
  }
  return true;
}

void CloseTestData() {
  TTestCatalogue& c = TestCatalogue();
  if (c.file == nullptr) return;
  // A file whose opening failed is set up but not open, so it is only disposed of.
  if (c.file->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(c.file);
  recfile::DisposeRecordFile(c.file);
}

void RegisterTestColumns() {
  ReportGen().Columns[1] = GroupColumn;
  ReportGen().Columns[2] = AmountColumn;
  ReportGen().Columns[3] = NameColumn;
}

void FillTestJob(const std::string& outputFile) {
  TReportJob& job = ReportJob();
  TTestCatalogue& c = TestCatalogue();
  job.OutputFileName = outputFile;
  job.MainFile = c.file;
  job.MainRecord = reinterpret_cast<uint8_t*>(&c.record);
  job.AccumulatorSize = sizeof(TAccumulator);
  // The widest limits: blanks to ten 0xFF bytes for names, and the largest amounts that the
  // condition's picture can hold.
  job.SetExtremeLimitsProc = [] {
    TTestCatalogue& t = TestCatalogue();
    t.nameFrom = std::string(10, ' ');
    t.nameTo = std::string(10, '\xFF');
    t.amountFrom = TReal48(-999999.99);
    t.amountTo = TReal48(999999.99);
  };
}

TReportDefinition TestDefinition(std::vector<uint8_t> conditions) {
  TReportDefinition d = NewReportDefinition(kTestSourceCode, 1);
  d.Name = "Skupiny a částky"_kam;
  // Positions in a list count from 0, while the values are the column slots from
  // RegisterTestColumns.
  d.Lists[rlContents][0] = 1;
  d.Lists[rlContents][1] = 2;
  d.Lists[rlSortKey][0] = 1;
  d.Lists[rlRunningSums][0] = 1;
  for (size_t i = 0; i < conditions.size(); ++i) d.Lists[rlConditions][i] = conditions[i];
  // Comes last, once every list has its entries.
  SetReportListCounts(d);
  return d;
}

std::string ui_trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

}  // namespace orb::print::testing
