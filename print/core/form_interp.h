// The print-form interpreter: prints the marked documents of a module
// through one or more print forms into one report file, which the viewer
// shows at the end.
//
// The module takes part through IPrintModule: it answers fields and
// commands, positions itself on a document, and may list linked records for
// a summary. The texts of AKCE and PARAMETRY lines come from a user-edited
// form and are handed over as data: a module acts only on the fixed words of
// its own vocabulary and ignores every other text (it never runs, opens or
// looks up anything a line names).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/core/print_form.h"
#include "recfile/record_file.h"

namespace orb::print {

// One marked record of the module's selection, in marking order.
struct TMarkedRecord {
  int32_t record = 0;
  int32_t groupKey = 0;
};

// The records marked in the program's selection file over the table, in
// the selection's order (buffer: a record buffer of the table).
std::vector<TMarkedRecord> SelectedRecordsOf(recfile::TRecordFile* table, uint8_t* buffer);

class IPrintModule {
 public:
  virtual ~IPrintModule() = default;
  // The field procedure. Requests: "NULUJ" (item -1) before each copy of a
  // document; byte 1 + a PARAMETRY line (item -1) once per form; byte 2
  // (item m) before each item when the form has PARAMETRY - the value byte 3
  // leaves the item out; an AKCE line (upper case, item -1) after each
  // document; a field name with its "@" while lines are filled. True when
  // the name was resolved (value formatted by the picture).
  virtual bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) = 0;
  // Positions the module on a record: sets the item count and may name an
  // auxiliary text file (on entry the form's TYPVYPISU line, or empty).
  // False leaves the document out.
  virtual bool Document(int32_t record, std::string& auxName, int32_t& items) = 0;
  // The marked records (the selection file's second index).
  virtual std::vector<TMarkedRecord> MarkedRecords() { return {}; }
  // The summary over linked records: mode 0 begin, 1 end, 2 rewind, 3 next
  // linked record (false at the end). HasSummary false: no summary.
  virtual bool HasSummary() const { return false; }
  virtual bool Summary(int /*mode*/, int32_t& /*record*/) { return false; }
  virtual void BeforePrint() {}
  virtual void AfterPrint() {}
  virtual void BeforeGroupPrint() {}
};

// One entry of the form list (TFormList: up to 100).
struct TFormListEntry {
  std::string name;  // at most 12
  bool noQuestion = false;
  int32_t recordCount = 0;
  int32_t groupKey = 0;
};
inline constexpr int kMaxFormListEntries = 100;
using TFormList = std::vector<TFormListEntry>;

// Prints the documents: with a selection (hasSelection) record 0 prints
// every marked record, another number that record only. The form folder is
// the folder part of mask. After the call CurrentPrintForm().kind tells the
// caller what was found.
void PrintWithForm(bool hasSelection, std::string_view mask, TFormList& forms, std::string_view outputFile,
                   IPrintModule& module, bool printItems, int32_t record, bool view);

// TEXT1 / TEXT2 of the form being printed, as they stand.
void ReadFirstFormSection();
void ReadSecondFormSection();

// ---- Geometry ----
struct TFormGeometry {
  int32_t pageLength = 64, header = 0, nextHeader = 0, footer = 0, item = 0, movingFooter = 0;
  int32_t FirstArea() const { return pageLength - header - footer; }
  int32_t NextArea() const { return pageLength - nextHeader - footer; }
  int32_t Need(int32_t n) const { return movingFooter + n * item; }
};
TFormGeometry GeometryOf(const TPrintFormState& st);
int32_t SheetsForItems(const TFormGeometry& g, int32_t n);
int32_t FixedPageItemSlots(const TFormGeometry& g, int32_t n);
// The first failing check: 0 passed, 1 no lines, 2..5 the divisibility
// checks, 6 a fixed page length without items or an area of 0 lines or
// fewer. remainder/area/lines give the numbers of the detail report.
struct TGeometryCheck {
  int failed = 0;
  int32_t count = 0, lines = 0, remainder = 0;
};
TGeometryCheck CheckFormGeometry(const TPrintFormState& st);
// The check with its reports; false when the form is not to be printed.
bool CheckPrintForm(const TPrintFormState& st);

// The running print's form (null outside a print).
TPrintFormState* CurrentFormState();

}  // namespace orb::print
