/*
 * Maps account-set records to and from dBASE rows. DefineFields gives the same layout to both
 * directions, FillRecord and ReadRecord convert one record each, and KeyText supplies the set
 * number as text; the import and export functions hand these callbacks to the exchange layer,
 * which drives the run.
 */
#include "codelists/core/account_sets_dbf.h"

#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "records/codelists/account_sets.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr const char* kDbfName = "MNOZ_UCT.DBF";
constexpr const char* kPartFields[4] = {"DATUCKONT1", "DATUCKONT2", "DATUCKONT3", "DATUCKONT4"};

// Number 7 in width 3 becomes two blanks and "7"; a number as wide as the field or wider is
// returned uncut.
std::string RightAligned(int n, size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// FillRecord and ReadRecord address the fields by these names, so a renamed field must change in
// all three.
void DefineFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISUCKONT", 'N', 5, 0);
  dbf.DbfAddField("NAZUCKONT", 'C', 50, 0);
  for (const char* f : kPartFields) dbf.DbfAddField(f, 'C', 50, 0);
}

void FillRecord(exchange::TDbfFile& dbf, const uint8_t* image) {
  TAccountSetRecord r;
  std::memcpy(&r, image, sizeof r);
  dbf.DbfSetFieldText("CISUCKONT", RightAligned(r.Number.Get(), 5));
  dbf.DbfSetFieldText("NAZUCKONT", r.Name.view());
  for (int i = 0; i < 4; ++i) dbf.DbfSetFieldText(kPartFields[i], r.Definition[i].view());
}

void ReadRecord(exchange::TDbfFile& dbf, uint8_t* image) {
  TAccountSetRecord r;
  std::memcpy(&r, image, sizeof r);  // keeps the record layer's link word
  r.Number = int16_t(common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText("CISUCKONT"))));
  r.Name = dbf.DbfGetFieldText("NAZUCKONT");
  for (int i = 0; i < 4; ++i) r.Definition[i] = dbf.DbfGetFieldText(kPartFields[i]);
  std::memcpy(image, &r, sizeof r);
}

// Three characters, the width of the "999" passed to both exchange calls.
void KeyText(const uint8_t* image, std::string& text) {
  TAccountSetRecord r;
  std::memcpy(&r, image, sizeof r);
  text = RightAligned(r.Number.Get(), 3);
}

}  // namespace

void ImportAccountSetDbf(recfile::TRecordFile* table) {
  exchange::ImportFromDbfEx(table, 1, kDbfName, "monožiny"_kam, "999", ReadRecord, KeyText, nullptr, DefineFields);
}

void ExportAccountSetDbf(recfile::TRecordFile* table) {
  exchange::ExportToDbfEx(table, 1, 1, kDbfName, "monožiny"_kam, "999", DefineFields, FillRecord, KeyText);
}

}  // namespace orb::codelists
