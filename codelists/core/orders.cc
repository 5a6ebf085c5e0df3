/*
 * Defines the list of dimension level 5, which can be sorted by number, name or description.
 * OrderList holds the file and the current record; the setup registers the callbacks, and the
 * common dimension routines open and close the file. Both text lookups go through FindOrder, which
 * reads into the shared record, and then take their result from there. Row, heading and printed
 * line must agree on the meaning of orders 1 to 3.
 */
#include "codelists/core/orders.h"

#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

const TOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TOrderRecord*>(p); }
// The list shows the first 45 characters of a description that can be 80 long; shorter ones are
// padded so that the columns after it stay aligned.
std::string DescriptionStart(const TOrderRecord& r) { return Pad(Cut(r.PopZakaz.view(), 45), 45); }

void OnOrderMarked(bool marked) {
  TOrderListState& s = OrderList();
  s.MarkCount += marked ? 1 : -1;
  ShowSelectedRecords(s.File, s.MarkCount);
}
void OnOrderSelectionReset() { OrderList().MarkCount = 0; }

}  // namespace

// A null file or a key outside 1..3 counts as order 1, so callers can branch on the result without
// checking it again.
int OrderListOrder(const recfile::TRecordFile* file) {
  if (file == nullptr) return 1;
  return file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

TOrderListState& OrderList() {
  static TOrderListState s;
  return s;
}

// Three keys are declared, so BuildOrderKey has to serve key numbers 1 to 3. The list starts by
// number.
void SetupOrderFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(5));
  c.fileName = shell::GetFileName(kOrderFileCode);
  c.initialOrder = 1;
  c.keyCount = 3;
  c.recordLength = kOrderRecordLength;
  c.keyBuilder = BuildOrderKey;
  c.describeKeys = DescribeOrderKeys;
  c.markCounter = OnOrderMarked;
  c.markCounterReset = OnOrderSelectionReset;
  c.printHeader = PrintOrderListHeader;
  c.printLine = PrintOrderListLine;
  c.convert = ConvertOrderRecord;
  c.dbfImport = ImportOrderDbf;
  c.dbfExport = ExportOrderDbf;
  c.accessCommand = kOrderAccessCommand;
  SetupCodeListFile(file, c);
}

void OpenOrderList() { OpenDimensionList(OrderList(), SetupOrderFile); }

void CloseOrderList() { CloseDimensionList(OrderList()); }

bool IsOrderListOpen() { return IsListFileOpen(OrderList().File); }

namespace {
// Returns false on a closed list without touching the shared record. Otherwise the old record is
// wiped and the number set before the read, so a successful call leaves the order in
// OrderList().Record for the caller.
bool FindOrder(std::string_view number) {
  TOrderListState& s = OrderList();
  if (!IsOrderListOpen()) return false;
  s.Record = TOrderRecord{};
  s.Record.CisZakaz = common::RightAlignNumberOrZero(Cut(number, 4), 4);
  return ReadListRecordByCode(s.File, s.RecordBytes());
}
}  // namespace

std::string GetOrderName(std::string_view number) {
  return FindOrder(number) ? Pad(OrderList().Record.NazZakaz.view(), 20) : std::string(20, ' ');
}

// Asking for the name and the description of one order reads the file twice, since each getter
// does its own lookup.
std::string GetOrderDescription(std::string_view number) {
  return FindOrder(number) ? Pad(OrderList().Record.PopZakaz.view(), 80) : std::string(80, ' ');
}

// The linked cost centre and performance get the number "0" as well, not an empty text. The update
// mode is reset only when a descriptor exists.
void ClearOrderRecord() {
  TOrderListState& s = OrderList();
  s.Record = TOrderRecord{};
  s.Record.CisZakaz = "0";
  s.Record.CisStred = "0";
  s.Record.CisVykon = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The shared record is cleared in any case. A buffer of the caller's own then takes a copy of the
// cleared record, and the number is written last so that the copy cannot erase it.
void SetOrderLookupKey(std::string_view value, uint8_t* record) {
  ClearOrderRecord();
  auto& r = *reinterpret_cast<TOrderRecord*>(record);
  if (record != OrderList().RecordBytes()) r = OrderList().Record;
  r.CisZakaz = common::RightAlignNumberOrZero(value, 4);
}

// Order 1 starts with the number, order 2 with the name and any other value with the description.
// All three rows are 73 columns wide with a four-character number; in order 1 that is 2 + 4 + 1 +
// 20 + 1 + 45.
std::string FormatOrderRow(const TOrderRecord& r, int order) {
  const std::string number = r.CisZakaz.str(), name = Pad(r.NazZakaz.view(), 20);
  if (order == 1) return "  " + number + " " + name + " " + DescriptionStart(r);
  if (order == 2) return " " + name + "  " + number + " " + DescriptionStart(r);
  return " " + DescriptionStart(r) + "  " + number + " " + name;
}

// The blanks place each title over its column in FormatOrderRow. In order 1, POPIS follows 12 + 16
// characters and starts in column 29, just where the description starts after 2 + 4 + 1 + 20 + 1.
std::string OrderHeading(int order) {
  if (order == 1) return std::string(" ČÍSLO NÁZEV"_kam) + std::string(16, ' ') + "POPIS" + std::string(41, ' ');
  if (order == 2)
    return std::string(" NÁZEV"_kam) + std::string(16, ' ') + std::string("ČÍSLO POPIS"_kam) + std::string(41, ' ');
  return " POPIS" + std::string(41, ' ') + std::string("ČÍSLO NÁZEV"_kam) + std::string(16, ' ');
}

void PrintOrderListHeader() { PrintDimensionListHeader(GetDimensionPlural(5), 5); }

// An order takes one or two report lines. The full description, if not blank, goes first on a line
// of its own, and the emphasis is switched off again before the normal line is written.
bool PrintOrderListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TOrderRecord& r = Rec(record);
  if (!common::TrimText(r.PopZakaz.view()).empty()) {
    common::SetEmphasis(true);
    common::WriteReportLine(r.PopZakaz.str());
    common::SetEmphasis(false);
  }
  // Orders 2 and 3 print alike, with the name first, because the description already has its own
  // line.
  const std::string line = OrderListOrder(file) == 1 ? r.CisZakaz.str() + " " + Pad(r.NazZakaz.view(), 20)
                                                     : Pad(r.NazZakaz.view(), 20) + " " + r.CisZakaz.str();
  common::WriteReportLine(line + LinkedNamesColumns(r.CisStred.str(), r.CisVykon.str()));
  return true;
}

void DefineOrderDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISZAKAZ", 'N', 4, 0);
  dbf.DbfAddField("NAZZAKAZ", 'C', 20, 0);
  dbf.DbfAddField("POPZAKAZ", 'C', 80, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
}

// Each text is cut to the width declared in DefineOrderDbfFields, so a changed width must be
// altered in both places. Normalising runs after the last field is set.
void ReadOrderFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TOrderRecord*>(record);
  r.CisZakaz = Cut(dbf.DbfGetFieldText("CISZAKAZ"), 4);
  r.NazZakaz = Cut(dbf.DbfGetFieldText("NAZZAKAZ"), 20);
  r.PopZakaz = Cut(dbf.DbfGetFieldText("POPZAKAZ"), 80);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  NormalizeOrderRecord(r);
}

void WriteOrderToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TOrderRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISZAKAZ", r.CisZakaz.view());
  dbf.DbfSetFieldText("NAZZAKAZ", r.NazZakaz.view());
  dbf.DbfSetFieldText("POPZAKAZ", r.PopZakaz.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
}

// The reader, the definition and the writer refer to fields by name, so a renamed field has to be
// changed in all three functions.
void ImportOrderDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "ZAKAZKA.DBF", GetDimensionPlural(5), "9999", ReadOrderFromDbf,
                          DefineOrderDbfFields);
}

void ExportOrderDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "ZAKAZKA.DBF", GetDimensionPlural(5), "9999", DefineOrderDbfFields, WriteOrderToDbf);
}

}  // namespace orb::codelists
