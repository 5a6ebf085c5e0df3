/*
 * Describes a calendar record to the generic DBF exchange engine. An export defines the fields
 * from ui::kCalendarDbfFields and fills them from each record; an import turns the field texts
 * back into a record. Both directions share that one field table, so a column is added or changed
 * there.
 */
#include "exchange/screens/calendar_dbf.h"

#include <cstring>

#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "ui/tools/calendar.h"

namespace orb::exchange {
namespace {

void DefineCalendarFields(TDbfFile& dbf) {
  for (const auto& f : ui::kCalendarDbfFields) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

void FillCalendarRecord(TDbfFile& dbf, const uint8_t* record) {
  ui::TCalendarEntry e;
  std::memcpy(&e, record, sizeof e);
  const std::array<std::string, 5> texts = ui::CalendarToDbfTexts(e);
  // Texts and field names are paired by index, so CalendarToDbfTexts must keep the order of
  // kCalendarDbfFields.
  for (size_t i = 0; i < texts.size(); ++i) dbf.DbfSetFieldText(ui::kCalendarDbfFields[i].name, texts[i]);
}

void ReadCalendarRecord(TDbfFile& dbf, uint8_t* record) {
  ui::TCalendarEntry e;
  std::memcpy(&e, record, sizeof e);  // keeps the record layer's prefix
  ui::CalendarFromDbfTexts([&](std::string_view name) { return dbf.DbfGetFieldText(name); }, e);
  // Copying from byte 4 leaves the first four bytes of the caller's record untouched.
  std::memcpy(record + 4, reinterpret_cast<const uint8_t*>(&e) + 4, sizeof e - 4);
}

}  // namespace

void ExportCalendarDbf(recfile::TRecordFile* table) {
  ExportToDbf(table, 1, ui::kCalendarDbfName, "", "", DefineCalendarFields, FillCalendarRecord);
}

void ImportCalendarDbf(recfile::TRecordFile* table) {
  ImportFromDbf(table, 1, ui::kCalendarDbfName, "", "", ReadCalendarRecord, DefineCalendarFields);
}

void InstallCalendarDbf() {
  ui::CalendarDbfImportHook.Set(ImportCalendarDbf);
  ui::CalendarDbfExportHook.Set(ExportCalendarDbf);
}

}  // namespace orb::exchange
