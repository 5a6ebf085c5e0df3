/*
 * Collects the conditions for the small-asset reports and the old state import in entry dialogs,
 * then starts the chosen run. Each report function creates a local set of conditions, points its
 * dialog rows into that set and lets the shared dialog edit it in place; the run starts only when
 * the dialog is confirmed. Ranges are normalised after field edits and once more when the dialog
 * ends. The import builds its own dialog because it also asks for a file name, and it writes
 * straight into the card and worker tables, which must already be open.
 */
#include "smallassets/screens/small_asset_report_screens.h"

#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "common/number_text.h"
#include "partners/screens/small_lists.h"
#include "platform/file.h"
#include "recfile/record_ops.h"
#include "records/partners/small_lists.h"
#include "smallassets/core/small_asset_card_exchange.h"
#include "smallassets/core/small_asset_document_reports.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_state_report.h"
#include "smallassets/core/small_asset_tables.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/entry/progress.h"

namespace orb::smallassets {

namespace {

// One row of a conditions dialog: the prompt from column 3 and the two
// fields of the range over its brackets.
struct TRangeRow {
  std::string prompt;
  // The columns give the first character inside each bracket, and the prompt itself starts at
  // column 3. In "Inventární číslo : [" the bracket is the 20th character, thus column 22, and the
  // field starts at 23. Changing a prompt means recounting both columns.
  int row, fromColumn, toColumn;
  // Points into the caller's conditions, so edits land there directly and the conditions must
  // outlive the dialog.
  TReportRange* range;
  // Marks a row that stays visible but cannot be edited while cost centres are switched off.
  bool costCentre = false;
};

// The report-type chooser, three rows below the last range (or where said).
struct TTypeChooser {
  // Holds the chosen type as an index from 0 to count - 1, written in place while the user steps
  // through the types.
  int8_t* type = nullptr;
  int count = 0;
  std::function<std::string(int)> name;
  int row = 0, promptColumn = 0, fieldColumn = 0, width = 0;
};

// The dimension name has to fill nine characters for the brackets to meet their fields: 7 blanks,
// 9 for the name and " : [" put the bracket at the 20th character, right before a field at column
// 23.
std::string CostCentrePrompt(std::string_view tail) {
  return std::string(7, ' ') + codelists::GetDimensionColumn(3, 9) + std::string(tail);
}

// Builds the input picture for a numeric field, one 9 per position, so width 3 gives "999".
std::string Nines(int width) { return std::string(size_t(width), '9'); }

// Edits the ranges, and the report type if a chooser is given, directly in the caller's
// conditions. Returns false when the dialog was left, and the callers then drop their local
// conditions without a run. The normalise callback must cover every range in rows, since nothing
// else here tidies the bounds.
bool RunConditionsDialog(std::string_view title, int height, const std::vector<TRangeRow>& rows,
                         const TTypeChooser* chooser, const std::function<void()>& normalise,
                         const std::function<void(ui::TEntryScreen&)>& leading = {}) {
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  // Filled in by setup and read later by the preEdit callback, which is why it is declared outside
  // both. It stays null for a dialog without a chooser, and the message line is then kept empty.
  ui::TEntryField* chooserField = nullptr;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    // The report's own leading row (the movement report's period) comes
    // first, the ranges follow it from top to bottom.
    if (leading) leading(s);
    for (const TRangeRow& r : rows) {
      const std::string picture = Nines(r.range->width);
      ui::AddStringField(s, r.prompt, r.row, 3, picture, r.row, r.fromColumn, r.range->width, 0, nullptr,
                         r.range->from);
      // s.last is the field just added, so the lock must directly follow each AddStringField. The
      // two bounds are separate fields and each needs its own lock.
      if (r.costCentre && !codelists::CostCentresOn()) ui::SetFieldProtection(s, s.last->number, true);
      // The prompt is empty because the text drawn with the lower bound already contains both
      // pairs of brackets.
      ui::AddStringField(s, "", r.row, 3, picture, r.row, r.toColumn, r.range->width, 0, nullptr, r.range->to);
      if (r.costCentre && !codelists::CostCentresOn()) ui::SetFieldProtection(s, s.last->number, true);
    }
    if (chooser != nullptr) {
      const TTypeChooser c = *chooser;
      ui::AddCustomField(
          s, "[" + std::string(size_t(c.width), ' ') + "]", c.row, c.promptColumn, std::string(size_t(c.width), 'X'),
          c.row, c.fieldColumn, 0, 1,
          [c](void* variable, int, int step, std::string& text) {
            int8_t& t = *static_cast<int8_t*>(variable);
            // The stored index is first brought into range, then stepped with wrap-around. With
            // count 3, a stored 5 becomes 2, a step forward from 2 gives 0 and a step back from 0
            // gives 2. Step 0 changes nothing further and just fetches the name.
            if (t >= c.count) t = int8_t(c.count - 1);
            if (t < 0) t = 0;
            if (step > 0) t = int8_t(t + 1 >= c.count ? 0 : t + 1);
            if (step < 0) t = int8_t(t == 0 ? c.count - 1 : t - 1);
            text = c.name(t);
          },
          c.type);
      chooserField = s.last;
    }
    s.preEdit = [&chooserField](ui::TEntryScreen& sc) {
      MessageLineHook(chooserField != nullptr && sc.current == chooserField ? " Mezerník = změna sestavy "_kam : "");
    };
    // Normalising works on the whole set of conditions, not just the field being left, so the full
    // screen is redrawn to show the stored texts.
    s.postEdit = [&normalise](ui::TEntryScreen& sc) {
      normalise();
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    row = height - 2;
  };
  const bool ok = ui::RunDialog(nullptr, setup, bar, 50, height, title);
  MessageLineHook("");
  // Runs whatever the outcome, so the conditions are normalised even when the user confirms
  // without editing a field.
  normalise();
  return ok;
}

}  // namespace

void PrintSmallAssetStateReport() {
  TStateReportConditions c = NewStateReportConditions();
  // The brackets are aligned on the right here, so the columns differ by width: eight characters
  // from 23 and two characters from 29 both end at column 30, and the upper bounds all end at 44.
  const std::vector<TRangeRow> rows = {
      {std::string(" Druh dr.majetku :       [ 0] až       [  ]"_kam), 2, 29, 43, &c.kind},
      {std::string("Inventární číslo : [       0] až [        ]"_kam), 3, 23, 37, &c.inventory},
      {std::string("Odpovědná osoba  :   [     0] až   [      ]"_kam), 4, 25, 39, &c.person},
      {std::string("      Umístění 1 :       [ 0] až       [  ]"_kam), 5, 29, 43, &c.location1},
      {std::string("      Umístění 2 :      [  0] až      [   ]"_kam), 6, 28, 42, &c.location2},
      {std::string("      Umístění 3 :   [     0] až   [      ]"_kam), 7, 25, 39, &c.location3},
      {CostCentrePrompt(" :    [    0] až    [     ]"_kam), 8, 26, 40, &c.costCentre, true},
  };
  TTypeChooser chooser{&c.type, kSmallAssetStateReportTypes, SmallAssetStateTypeName, 11, 6, 7, 34};
  if (!RunConditionsDialog("Podmínky pro výpis stavu dr.majetku"_kam, 15, rows, &chooser,
                           [&c] { NormaliseStateReportConditions(c); }))
    return;
  RunSmallAssetStateReport(c);
}

void PrintSmallAssetMovementReport() {
  TMovementReportConditions c = NewMovementReportConditions();
  // All ranges start at columns 23 and 37 here, with padding after the closing bracket instead of
  // before the opening one. Row 2 is left to the period, and the empty rows 5 and 8 set the groups
  // apart.
  const std::vector<TRangeRow> rows = {
      {std::string("     Druh pohybu : [ 0]       až [  ]"_kam), 3, 23, 37, &c.movementKind},
      {std::string("          Doklad : [     0]   až [      ]"_kam), 4, 23, 37, &c.document},
      {std::string(" Druh dr.majetku : [ 0]       až [  ]"_kam), 6, 23, 37, &c.kind},
      {std::string("Inventární číslo : [       0] až [        ]"_kam), 7, 23, 37, &c.inventory},
      {std::string("      Umístění 1 : [ 0]       až [  ]"_kam), 9, 23, 37, &c.location1},
      {std::string("      Umístění 2 : [  0]      až [   ]"_kam), 10, 23, 37, &c.location2},
      {std::string("      Umístění 3 : [     0]   až [      ]"_kam), 11, 23, 37, &c.location3},
      {CostCentrePrompt(" : [    0]    až [     ]"_kam), 12, 23, 37, &c.costCentre, true},
  };
  // The period row: the lower bound checked as a period, the upper one the
  // current period, shown only.
  auto periodRow = [&c](ui::TEntryScreen& s) {
    ui::AddStringField(s, "          Období : [    0]    až [     ]"_kam, 2, 3, "99-99", 2, 23, 5, 0,
                       ui::ValidatePeriodField, c.period.from);
    ui::AddStringField(s, "", 2, 3, "99-99", 2, 37, 5, 0, nullptr, c.period.to);
    ui::SetFieldProtection(s, s.last->number, true);
  };
  // The field column is one past the prompt column because the opening bracket takes one position:
  // bracket at 4, text from 5.
  TTypeChooser chooser{&c.type, 3, SmallAssetMovementTypeName, 14, 4, 5, 40};
  if (!RunConditionsDialog(
          "Podmínky pro výpis pohybů drobného majetku"_kam, 18, rows, &chooser,
          [&c] { NormaliseMovementReportConditions(c); }, periodRow))
    return;
  RunSmallAssetMovementReport(c);
}

void PrintSmallAssetPostingReport() {
  TPostingReportConditions c = NewPostingReportConditions();
  const std::vector<TRangeRow> rows = {
      {std::string("     Druh pohybu : [ 0]       až [  ]"_kam), 2, 23, 37, &c.movementKind},
      {std::string("          Doklad : [     0]   až [      ]"_kam), 3, 23, 37, &c.document},
      {std::string("Inventární číslo : [       0] až [        ]"_kam), 5, 23, 37, &c.inventory},
      {CostCentrePrompt(" : [    0]    až [     ]"_kam), 6, 23, 37, &c.costCentre, true},
  };
  TTypeChooser chooser{&c.type, 3, SmallAssetPostingTypeName, 8, 6, 7, 34};
  if (!RunConditionsDialog("Podmínky pro výpis zaúčtování drobného majetku"_kam, 13, rows, &chooser,
                           [&c] { NormalisePostingReportConditions(c); }))
    return;
  RunSmallAssetPostingReport(c);
}

void PrintSmallAssetLedger() {
  TLedgerReportConditions c = NewLedgerReportConditions();
  const std::vector<TRangeRow> rows = {
      {std::string(" Druh dr.majetku : [ 0]       až [ 9]"_kam), 2, 23, 37, &c.kind},
      {std::string("Inventární číslo : [       0] až [        ]"_kam), 3, 23, 37, &c.inventory},
      {std::string("      Umístění 1 : [ 0]       až [  ]"_kam), 5, 23, 37, &c.location1},
      {std::string("      Umístění 2 : [  0]      až [   ]"_kam), 6, 23, 37, &c.location2},
      {std::string("      Umístění 3 : [     0]   až [      ]"_kam), 7, 23, 37, &c.location3},
      {CostCentrePrompt(" : [    0]    až [     ]"_kam), 8, 23, 37, &c.costCentre, true},
  };
  // Without a chooser the dialog has no report type to set and shows no hint about changing it.
  if (!RunConditionsDialog("Podmínky pro výpis drobného majetku"_kam, 12, rows, nullptr,
                           [&c] { NormaliseLedgerReportConditions(c); }))
    return;
  RunSmallAssetLedgerReport(c);
}

bool ImportOldSmallAssetState() {
  // The widths set both the number of digits accepted and the space between the brackets, so they
  // must agree with the prompts below.
  TReportRange inventory{{}, {}, 8}, location1{{}, {}, 2}, location2{{}, {}, 3}, location3{{}, {}, 6};
  for (TReportRange* r : {&inventory, &location1, &location2, &location3}) ResetReportRange(*r);
  // Offered as the default name; the user can overwrite it with up to 40 characters, and the
  // blanks around it are trimmed before opening.
  std::string fileName = SmallAssetFileName(3);
  auto normalise = [&] {
    for (TReportRange* r : {&inventory, &location1, &location2, &location3}) NormaliseReportRange(*r);
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    struct {
      std::string prompt;
      int row, from, to;
      TReportRange* range;
    } rows[] = {
        {std::string("Inventární číslo : [       0] až [        ]"_kam), 2, 23, 37, &inventory},
        {std::string("Umístění číslo 1 :       [ 0] až       [  ]"_kam), 3, 29, 43, &location1},
        {std::string("Umístění číslo 2 :      [  0] až      [   ]"_kam), 4, 28, 42, &location2},
        {std::string("Umístění číslo 3 :   [     0] až   [      ]"_kam), 5, 25, 39, &location3},
    };
    for (auto& r : rows) {
      ui::AddStringField(s, r.prompt, r.row, 3, Nines(r.range->width), r.row, r.from, r.range->width, 0, nullptr,
                         r.range->from);
      ui::AddStringField(s, "", r.row, 3, Nines(r.range->width), r.row, r.to, r.range->width, 0, nullptr, r.range->to);
    }
    ui::AddStringField(s, "  Soubor  ", 6, 17, std::string(40, 'X'), 7, 3, 40, 0, nullptr, fileName);
    s.preEdit = [](ui::TEntryScreen&) { MessageLineHook(""); };
    s.postEdit = [&normalise](ui::TEntryScreen& sc) {
      normalise();
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    row = 9;
  };
  const bool started = ui::RunDialog(nullptr, setup, bar, 50, 11, "Podmínky pro import stavu DKP"_kam);
  normalise();
  if (!started) return false;

  // The progress window is opened before the file is tried, so both the failure path and the
  // reading path run on to the common close at the end.
  ui::OpenProgressWindow(" Import ");
  platform::TFileHandle h = platform::InvalidFileHandle;
  const std::string name = common::TrimText(fileName);
  if (platform::OpenFile(name, true, true, h) != platform::deNone) {
    WarningHook("Soubor nelze otevřít !!!"_kam);
  } else {
    uint64_t size = 0;
    platform::GetFileSize(h, size);
    std::string text(size_t(size), '\0');
    size_t done = 0;
    platform::ReadAt(h, 0, text.data(), text.size(), done);
    // Keeps only the bytes actually read, so the line loop never runs into the zero filling of the
    // buffer.
    text.resize(done);
    platform::CloseFile(h);
    // An estimate used for the progress display alone: 1290 bytes give 10 steps. The loop itself
    // ends with the text, not with this number.
    const uint32_t total = uint32_t(size / 129);
    uint32_t counter = 0;
    // Has to come before the first line is parsed, because each line takes the next counter value.
    // Lines that the ranges reject later use up a value too.
    StartSmallAssetImportCounter(SmallAssetCards().File);
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // The last line may lack a line feed. For "A\r\nB" the first pass yields "A" and moves to
      // offset 3; the second finds no line feed, yields "B" and moves past the end, which stops
      // the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ui::StepProgress(counter, total);
      TOldStateLine parsed = ParseOldSmallAssetLine(line, SmallAssetImportCounter()++);
      const TSmallAssetCard& card = parsed.card;
      // Both bounds are inclusive and compared as text, which matches numeric order only for
      // values padded alike on the left: " 9" sorts before "12", while "9 " sorts after it.
      auto within = [](std::string_view v, const TReportRange& r) { return v >= r.from && v <= r.to; };
      if (within(card.DMINVCIS.view(), inventory) && within(card.DMUMISTEN1.view(), location1) &&
          within(card.DMUMISTEN2.view(), location2) && within(card.DMUMISTEN3.view(), location3))
        recfile::AddRecordWithKeys(SmallAssetCards().File, reinterpret_cast<const uint8_t*>(&card));
      // The worker is handled for every line read, even when its card fell outside the ranges.
      // Normalising comes before the lookup so that the key searched for has the same form as the
      // one stored. A worker already in the list is left as it is, so a number repeated on many
      // lines is added once.
      partners::TWorkerRecord w{};
      w.Cislo = parsed.workerNumber;
      w.Nazev = parsed.workerName;
      partners::NormalizeWorkerRecord(w);
      int32_t found = 0;
      if (!recfile::FindKeyExact(partners::WorkerList().File, w.Cislo.view(), found, 1))
        recfile::AddRecordWithKeys(partners::WorkerList().File, reinterpret_cast<const uint8_t*>(&w));
      // Asked only after a line is completely handled; records added up to then stay in the
      // tables.
      if (ui::AskInterruptOnKey()) break;
    }
  }
  ui::CloseProgressWindow();
  return true;
}

}  // namespace orb::smallassets
