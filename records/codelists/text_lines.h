// Attached text lines ("textové řádky"): free text of a document, a stock
// item or a customer kept as numbered lines in a record file of its own,
// moved for editing to and from a plain text work file; the same file keeps
// the document history, one line per recorded event.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TTextLineRecord {
  uint8_t Link[4];  // 0
  uint8_t TxtKlic;  // 4: 1 a text key, 0 a number
  uint8_t Druh;     // 5: 0 text line, 1 history entry
  uint8_t Typ;      // 6: the owner's text type
  TStr<20> Klic;    // 7: the owner key
  uint16_t Poradi;  // 28: line number from 1
  TStr<150> Text;   // 30: the bytes after the text are zero
};

// A history entry as the owner module hands it over.
struct THistoryEntry {
  int32_t Date = 0;  // day number
  int32_t Time = 0;  // seconds since midnight
  int32_t Number = 0;
  uint8_t Small1 = 0, Small2 = 0, Small3 = 0;
  TStr<124> Text;
};
#pragma pack(pop)
static_assert(sizeof(TTextLineRecord) == 181);
static_assert(offsetof(TTextLineRecord, Klic) == 7);
static_assert(offsetof(TTextLineRecord, Poradi) == 28);
static_assert(offsetof(TTextLineRecord, Text) == 30);
using TTextLine = TTextLineRecord;

inline constexpr uint16_t kTextLineRecordLength = 181;

// The kind of owner key: 1 invoice or document number (number, width 10),
// 2 stock item (text, 20), 3 customer number (number, 6), 0 none.
void SetTextLineKind(uint8_t kind);
uint8_t TextLineKind();
int TextLineKeyWidth();

void SetupTextLineFile(recfile::PRecordFile& file, std::string_view name);
void BuildTextLineKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeTextLineKeys(recfile::TKeyDescriptors& keys);
bool ConvertTextLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// Sets the file up, creates it first when create, opens it (run-time error
// 501 when it cannot be opened).
bool OpenTextLineFile(std::string_view name, recfile::PRecordFile& file, bool create);
// Closes the file and forgets the work records and the kind.
void CloseTextLineFile(recfile::PRecordFile& file);

void ClearTextLineRecord(TTextLineRecord& r);
void NormalizeTextLineKey(TTextLineRecord& r);

TTextLineRecord& GetTextLineWorkRecord1();
TTextLineRecord& GetTextLineWorkRecord2();

}  // namespace orb::codelists
