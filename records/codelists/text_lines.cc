/*
 * Keeps attached text lines and history entries in one record file, with a separate index for
 * each. The current owner kind is shared state: it sets the width to which number keys are aligned
 * and the TxtKlic flag of a cleared record. Set the kind before records are cleared, normalised or
 * converted; closing the file puts it back to 0.
 */
#include "records/codelists/text_lines.h"

#include <memory>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/codelists/code_list.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

struct TTextLineFileState {
  uint8_t kind = 0;
  int width = 20;
  std::unique_ptr<TTextLineRecord> work1, work2;
};
TTextLineFileState& S() {
  static TTextLineFileState s;
  return s;
}

const TTextLineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TTextLineRecord*>(p); }

}  // namespace

void SetTextLineKind(uint8_t kind) {
  TTextLineFileState& s = S();
  // An unknown kind such as 7 becomes 0 and so takes width 20.
  s.kind = kind <= 3 ? kind : 0;
  s.width = s.kind == 1 ? 10 : s.kind == 3 ? 6 : 20;
}
uint8_t TextLineKind() { return S().kind; }
int TextLineKeyWidth() { return S().width; }

void BuildTextLineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TTextLineRecord& r = Rec(record);
  result.clear();
  // A record yields a key for one index at most: Druh 0 for index 1, Druh 1 for index 2; in other
  // cases result stays empty.
  if (keyNumber == 1 && r.Druh == 0) {
    result = r.Klic.str();
    result += char(r.Druh);
    result += char(r.Typ);
    result += recfile::WordKey(r.Poradi);
  } else if (keyNumber == 2 && r.Druh == 1) {
    result = Cut(r.Klic.view(), 10);
  }
}

void DescribeTextLineKeys(recfile::TKeyDescriptors& keys) {
  // Room for a 20-character owner key, Druh, Typ and the line number: 20 + 1 + 1 + 2.
  keys[1] = {24, 0, 0, 0};
  keys[2] = {10, 1, 0, 0};
}

bool ConvertTextLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kTextLineRecordLength)) return false;
  NormalizeTextLineKey(*reinterpret_cast<TTextLineRecord*>(newImage));
  return true;
}

// The file is never browsed: no colours, marks, print or exchange slots.
void SetupTextLineFile(recfile::PRecordFile& file, std::string_view name) {
  SetUpPlainTable(file, "textové řádky"_kam, name, 2, kTextLineRecordLength, BuildTextLineKey, DescribeTextLineKeys,
                  ConvertTextLineRecord);
}

bool OpenTextLineFile(std::string_view name, recfile::PRecordFile& file, bool create) {
  SetupTextLineFile(file, name);
  if (create) recfile::CreateRecordFile(file);
  // Failure goes to Halt, so the function has no false result for callers to handle.
  if (!recfile::OpenRecordFile(file)) Halt(kOpenFailedHalt);
  return true;
}

void CloseTextLineFile(recfile::PRecordFile& file) {
  if (file != nullptr) {
    if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
  }
  // References obtained earlier from the work record getters are invalid from here on.
  S().work1.reset();
  S().work2.reset();
  SetTextLineKind(0);
}

void ClearTextLineRecord(TTextLineRecord& r) {
  r = TTextLineRecord{};
  r.TxtKlic = S().kind == 2 ? 1 : 0;
}

void NormalizeTextLineKey(TTextLineRecord& r) {
  // The record's own flag picks the alignment, the current kind only the width: under kind 1 a
  // number key "123" gets seven blanks in front.
  if (r.TxtKlic == 1) r.Klic = Pad(r.Klic.view(), 20);
  else r.Klic = common::RightAlignNumber(r.Klic.view(), S().width);
  r.Text = r.Text.str();  // the bytes after the text become zero
}

// Made on first use and kept until the file is closed; later calls return the same record with
// whatever it last held.
TTextLineRecord& GetTextLineWorkRecord1() {
  if (!S().work1) S().work1 = std::make_unique<TTextLineRecord>(TTextLineRecord{});
  return *S().work1;
}
TTextLineRecord& GetTextLineWorkRecord2() {
  if (!S().work2) S().work2 = std::make_unique<TTextLineRecord>(TTextLineRecord{});
  return *S().work2;
}

}  // namespace orb::codelists
