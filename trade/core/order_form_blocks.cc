/*
 * Keeps the register of order form pads: its record layout rules, three keys, conversion of older
 * records, DBF exchange and the lookup of a pad by order number. Setup hands these functions to
 * the code-list engine as callbacks, and a single shared state holds the open file and the count
 * of marked records. Everything rests on order numbers being stored right-aligned in 10
 * characters, because keys and range tests compare them as text. Conversion and import therefore
 * normalise each record, and the lookup brings its argument to the same form.
 */
#include "trade/core/order_form_blocks.h"

#include <cstring>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/file_names.h"

namespace orb::trade {

namespace {

const TOrderFormBlockRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TOrderFormBlockRecord*>(p); }

// An earlier number (string[6] at offset 5 or 12 of the old record).
std::string OldNumber(const TOrderFormBlockRecord& r, size_t offset) {
  // The earlier strings carry their length in the first byte. Limiting it to 6 keeps a damaged
  // length from reading on into the next field: the one at 5 ends at 11, the one at 12 ends at 18,
  // just before CISPRAC.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&r) + offset;
  const size_t length = p[0] > 6 ? 6 : p[0];
  return std::string(reinterpret_cast<const char*>(p + 1), length);
}

constexpr const char* kDbfName = "CISOBJED.DBF";

}  // namespace

TOrderFormBlockState& OrderFormBlocks() {
  static TOrderFormBlockState s;
  return s;
}

// With equal width, text order is number order, as a blank sorts below a digit: 99 comes before
// 100 only because it is stored with one more blank in front.
std::string OrderNumberKey(std::string_view number) { return common::RightAlignNumber(codelists::Cut(number, 10), 10); }

void NormalizeOrderFormBlock(TOrderFormBlockRecord& r) {
  r.CISOBJED = OrderNumberKey(r.CISOBJED.view());
  r.CISOBJEDDO = OrderNumberKey(r.CISOBJEDDO.view());
  r.CISPRAC = common::RightAlignNumber(codelists::Cut(r.CISPRAC.view(), 6), 6);
  r.NAZPRAC = codelists::Pad(r.NAZPRAC.view(), 20);
}

// Keys 1 and 3 are the stored numbers as they are, so a record that was not normalised would sort
// in the wrong place. Key 2 turns the name into a sort key; another key number gives an empty key.
void BuildOrderFormBlockKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TOrderFormBlockRecord& r = Rec(record);
  result.clear();
  if (keyNumber == 1) result = r.CISOBJED.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NAZPRAC.view());
  else if (keyNumber == 3) result = r.CISOBJEDDO.str();
}

// The first figures, 10, 20 and 10, equal the widths of the fields the key builder uses and must
// change together with them. Slot 0 is not set.
void DescribeOrderFormBlockKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {10, 0, 1, 0};
  keys[2] = {20, 1, 0, 0};
  keys[3] = {10, 0, 1, 0};
}

bool ConvertOrderFormBlock(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TOrderFormBlockRecord))) return false;
  TOrderFormBlockRecord& r = *reinterpret_cast<TOrderFormBlockRecord*>(newImage);
  // The earlier number is used only where the present field is blank, so a number already in the
  // wider field is never overwritten. Normalising has to follow, since the earlier strings need
  // not be aligned.
  if (common::TrimText(r.CISOBJED.view()).empty()) r.CISOBJED = OldNumber(r, 5);
  if (common::TrimText(r.CISOBJEDDO.view()).empty()) r.CISOBJEDDO = OldNumber(r, 12);
  NormalizeOrderFormBlock(r);
  return true;
}

void SetupOrderFormBlockFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = "Objednávky"_kam;
  c.fileName = shell::GetFileName(kOrderFormBlockFileCode);
  c.initialOrder = 1;
  // Must agree with the keys the builder and the descriptors provide.
  c.keyCount = 3;
  c.recordLength = sizeof(TOrderFormBlockRecord);
  c.keyBuilder = BuildOrderFormBlockKey;
  c.describeKeys = DescribeOrderFormBlockKeys;
  c.convert = ConvertOrderFormBlock;
  // Marking adds one and unmarking takes one off, so the count is right only if each change of a
  // mark is reported once.
  c.markCounter = [](bool marked) { OrderFormBlocks().MarkCount += marked ? 1 : -1; };
  c.markCounterReset = [] { OrderFormBlocks().MarkCount = 0; };
  c.dbfImport = ImportOrderFormBlocksDbf;
  c.dbfExport = ExportOrderFormBlocksDbf;
  c.accessCommand = kOrderFormBlockAccessCommand;
  codelists::SetupCodeListFile(file, c);
}

void OpenOrderFormBlockFile() { partners::OpenListFile(OrderFormBlocks(), SetupOrderFormBlockFile); }
void CloseOrderFormBlockFile() { partners::CloseListFile(OrderFormBlocks()); }
bool IsOrderFormBlockFileOpen() { return partners::IsListFileOpen(OrderFormBlocks()); }

// Searches key 3, the last numbers. With pads 1 to 50 and 71 to 100, number 40 lands on the first
// pad and fits; 60 lands on the second, whose first number 71 is above it, so the result is false.
// Only that one pad is tested, which relies on ranges that do not overlap. The caller's block is
// written only on success.
bool FindOrderFormBlock(std::string_view orderNumber, TOrderFormBlockRecord& block) {
  recfile::TRecordFile* file = OrderFormBlocks().File;
  if (!IsOrderFormBlockFileOpen()) return false;
  const std::string number = OrderNumberKey(orderNumber);
  std::string key = number;
  int32_t n = 0;
  bool found = recfile::SearchKeyAtLeast(file, key, n, 3);
  TOrderFormBlockRecord r{};
  found = found && recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), n);
  recfile::ResetEngineStatus();
  if (!found || r.CISOBJED.str() > number) return false;
  block = r;
  return true;
}

namespace {
// Shared by export and import, so both see the same columns. The names must match those used in
// the two functions below, and the widths follow the record's fields.
void DefineOrderFormBlockDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISOBJED", 'N', 10, 0);
  dbf.DbfAddField("CISOBJEDDO", 'N', 10, 0);
  dbf.DbfAddField("CISPRAC", 'N', 6, 0);
  dbf.DbfAddField("NAZPRAC", 'C', 20, 0);
  dbf.DbfAddField("DATVYDANI", 'D', 8, 0);
  dbf.DbfAddField("DATVRACENI", 'D', 8, 0);
}
}  // namespace

void ExportOrderFormBlocksDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, kDbfName, "objednávky"_kam, "9999999999", DefineOrderFormBlockDbfFields,
                        [](exchange::TDbfFile& dbf, const uint8_t* record) {
                          const TOrderFormBlockRecord& r = Rec(record);
                          dbf.DbfSetFieldText("CISOBJED", r.CISOBJED.view());
                          dbf.DbfSetFieldText("CISOBJEDDO", r.CISOBJEDDO.view());
                          dbf.DbfSetFieldText("CISPRAC", r.CISPRAC.view());
                          dbf.DbfSetFieldText("NAZPRAC", r.NAZPRAC.view());
                          dbf.DbfSetFieldText("DATVYDANI", exchange::DbfDateText(r.DATVYDANI));
                          dbf.DbfSetFieldText("DATVRACENI", exchange::DbfDateText(r.DATVRACENI));
                        });
}

void ImportOrderFormBlocksDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(
      file, 1, kDbfName, "objednávky"_kam, "9999999999",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        TOrderFormBlockRecord& r = *reinterpret_cast<TOrderFormBlockRecord*>(record);
        r.CISOBJED = codelists::Cut(dbf.DbfGetFieldText("CISOBJED"), 10);
        r.CISOBJEDDO = codelists::Cut(dbf.DbfGetFieldText("CISOBJEDDO"), 10);
        r.CISPRAC = codelists::Cut(dbf.DbfGetFieldText("CISPRAC"), 6);
        r.NAZPRAC = codelists::Cut(dbf.DbfGetFieldText("NAZPRAC"), 20);
        r.DATVYDANI = exchange::DbfDateValue(dbf.DbfGetFieldText("DATVYDANI"));
        r.DATVRACENI = exchange::DbfDateValue(dbf.DbfGetFieldText("DATVRACENI"));
        // Numbers read from the DBF may be aligned differently or carry leading zeros; without
        // this step their keys would not match a lookup.
        NormalizeOrderFormBlock(r);
      },
      DefineOrderFormBlockDbfFields);
}

}  // namespace orb::trade
