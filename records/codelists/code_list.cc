/*
 * Holds the steps the code lists share: fitting text to fixed-width fields, carrying an old record
 * image into a new one and filling in a table's control record. A list's convert routine calls
 * CopyListRecord first and normalises the new image only when that returns true.
 */
#include "records/codelists/code_list.h"

#include <algorithm>
#include <cstring>

namespace orb::codelists {

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string Pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

std::string Centre(std::string_view s, size_t n) {
  if (s.size() >= n) return std::string(s.substr(0, n));
  // An odd blank goes to the right: three characters in six get one blank before and two after.
  const size_t left = (n - s.size()) / 2;
  std::string r(left, ' ');
  r += s;
  r.resize(n, ' ');
  return r;
}

bool IsDeletedSlot(const uint8_t* record) {
  uint32_t link = 0;
  std::memcpy(&link, record, 4);
  return link != 0;
}

bool CopyListRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length, uint16_t recordLength) {
  if (IsDeletedSlot(oldImage)) return false;
  // Zeroing comes first so that fields beyond a short old image start as zeros: 30 old bytes in a
  // record of 42 leave 12 zero bytes. The two buffers must not overlap.
  std::memset(newImage, 0, recordLength);
  std::memcpy(newImage, oldImage, std::min(length, recordLength));
  length = recordLength;
  return true;
}

void SetUpPlainTable(recfile::PRecordFile& file, std::string_view title, std::string_view name, uint16_t keyCount,
                     uint16_t length, recfile::TKeyBuilderProc keys, recfile::TDescribeKeysProc describe,
                     recfile::TConvertRecordProc convert) {
  recfile::InitRecordFile(file);
  file->Description = std::string(title);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = keyCount;
  file->RecordLength = length;
  file->KeyBuilder = keys;
  file->DescribeKeys = describe;
  file->ConvertRecord = convert;
  file->AfterMark = nullptr;
  file->Refresh = nullptr;
  file->ListPageHeader = nullptr;
  file->ListPrintRecord = nullptr;
  file->MarkTest = nullptr;
  file->Procedure48 = nullptr;
  file->Procedure49 = nullptr;
  file->Procedure50 = nullptr;
  file->Caption50.clear();
  file->AccessArea = 0;
}

}  // namespace orb::codelists
