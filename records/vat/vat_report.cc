#include "records/vat/vat_report.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/gathered_writes.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::vat {

namespace {

constexpr int kCreateHalt = 501;
constexpr int kCountHalt = 503;
constexpr int32_t kLastDay = 876581;  // 31.12.3999

bool IsOpen(const recfile::TRecordFile* file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

// The amounts of a row whose exponent byte is not 0, in order, into at;
// their count. Every other amount reads as 0. A row holds a few amounts
// among its 97: the bytes are looked at eight at a time, and only the
// amounts that share a word with a byte not 0 one by one.
int StoredAmounts(const TVatReportRecord& r, uint8_t (&at)[kVatReportAmounts]) {
  constexpr size_t kBytes = sizeof r.Amounts, kWidth = sizeof(TReal48), kWhole = kBytes / 8 * 8;
  static_assert(kWidth == 6 && kBytes - kWhole < 8);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(r.Amounts);
  int n = 0, next = 0;  // next: the first amount not yet looked at
  // The amounts with a byte in [w, end) that are not zero.
  const auto look = [&](size_t w, size_t end) {
    const int last = int((end - 1) / kWidth);
    for (int i = std::max(next, int(w / kWidth)); i <= last; ++i)
      if (p[size_t(i) * kWidth] != 0) at[n++] = uint8_t(i);
    next = last + 1;
  };
  for (size_t w = 0; w < kWhole; w += 8) {
    uint64_t word;
    std::memcpy(&word, p + w, 8);
    if (word != 0) look(w, w + 8);
  }
  for (size_t w = kWhole; w < kBytes; ++w)
    if (p[w] != 0) {
      look(kWhole, kBytes);
      break;
    }
  return n;
}

bool AnyAmount(const TVatReportRecord& r, const uint8_t* at, int count) {
  for (int k = 0; k < count; ++k)
    if (!common::IsZeroAmount(double(r.Amounts[at[k]]))) return true;
  return false;
}

// An amount of a row rounded half up to hundredths in place, then added
// into its sum, a stored 6-byte real.
void AddRounded(TReal48& sum, TReal48& amount) {
  common::RoundToHundredths(amount);
  sum = double(sum) + double(amount);
}

// The sums of the rows appended to the file OpenOrCreateVatReportFile
// created, taken as SumVatReportFile takes them, while nothing else was
// written to it by this station: `writes` is its RecordSlotWrites after the
// last append. No file when a row could not be gathered so.
struct TAppendedSums {
  const recfile::TRecordFile* file = nullptr;
  TVatReportRecord sums{};
  int32_t rows = 0;
  uint32_t writes = 0;
};

TAppendedSums& Appended() {
  static TAppendedSums a;
  return a;
}

// The row appended to the file: its amounts into the sums, or the sums
// given up where the file may hold more than the rows gathered.
void GatherAppended(recfile::TRecordFile* file, const TVatReportRecord& r, const uint8_t* at, int count, bool ok,
                    uint32_t writesBefore) {
  TAppendedSums& a = Appended();
  if (a.file != file) return;
  // A row whose link field is set reads as a deleted slot.
  if (!ok || writesBefore != a.writes || recfile::IsPointerSet(&r)) {
    a.file = nullptr;
    return;
  }
  for (int k = 0; k < count; ++k) {
    TReal48 amount = r.Amounts[at[k]];
    AddRounded(a.sums.Amounts[at[k]], amount);
  }
  ++a.rows;
  a.writes = recfile::RecordSlotWrites(file);
}

// The file OpenOrCreateVatReportFile created, while its rows go to it a
// megabyte at a time.
recfile::TRecordFile*& Gathering() {
  static recfile::TRecordFile* file = nullptr;
  return file;
}

// The rows gathered written to the file; a failure is reported, and the
// sums gathered are given up (the file may not hold those rows).
void EndGathering(recfile::TRecordFile* file) {
  if (Gathering() != file) return;
  Gathering() = nullptr;
  if (recfile::GatherRecordWrites(file, false)) return;
  recfile::ReportRecordFileError(file);
  recfile::ResetEngineStatus();
  if (Appended().file == file) Appended().file = nullptr;
}

void Dispose(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  EndGathering(file);
  if (Appended().file == file) Appended().file = nullptr;
  if (IsOpen(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

// RightAlignNumber(field, its capacity) written back into the field.
template <size_t N>
void RightAlignField(TStr<N>& field) {
  const std::string_view text = field.view();
  char aligned[N];
  if (text.find_first_not_of(' ') == std::string_view::npos) {
    // Nothing but blanks: nothing is kept but a blank.
    std::memset(aligned, ' ', N);
  } else {
    // The same text but where nothing is kept (blanks there, a "0" at the
    // end here), told from a kept "0" by RightAlignNumber itself.
    common::RightAlignNumberOrZeroInto(aligned, text, int(N));
    if (aligned[N - 1] == '0' && (N == 1 || aligned[N - 2] == ' ')) {
      field = common::RightAlignNumber(text, int(N));
      return;
    }
  }
  std::memcpy(field.s, aligned, N);
  field.len = uint8_t(N);
}

}  // namespace

void NormalizeVatReportRecord(TVatReportRecord& r) {
  RightAlignField(r.FAKTURA);
  RightAlignField(r.DOKLAD);
  // The description padded with blanks to its whole width.
  const size_t length = r.POPIS.size();
  std::memset(r.POPIS.s + length, ' ', r.POPIS.capacity() - length);
  r.POPIS.len = uint8_t(r.POPIS.capacity());
}

void SetVatReportConditionMinimum(TVatReportRecord& r) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.FAKTURA = "0";
  r.DOKLAD = "0";
  r.OBDOBI = "00-00";
}

void SetVatReportConditionMaximum(TVatReportRecord& r) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.FAKTURA = std::string(10, '9');
  r.DOKLAD = std::string(6, '9');
  r.DATUM = kLastDay;
  r.OBDOBI = "12-49";
  r.POPIS = std::string(30, char(254));
  for (TReal48& a : r.Amounts) a = 999999999.99;
}

bool ConvertVatReportRow(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kVatReportRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kVatReportRecordLength));
  length = kVatReportRecordLength;
  NormalizeVatReportRecord(*reinterpret_cast<TVatReportRecord*>(newImage));
  return true;
}

TVatReportFile& VatReportFile() {
  static TVatReportFile f;
  return f;
}

bool IsVatReportFileOpen() { return IsOpen(VatReportFile().File); }

void SetupVatReportFile(recfile::PRecordFile& file) {
  recfile::InitRecordFile(file);
  file->Description = "Sestavy DPH";
  file->Name = shell::GetVatDataFileName();
  file->CurrentKey = 1;
  file->IndexCount = 0;
  file->RecordLength = kVatReportRecordLength;
  file->ConvertRecord = ConvertVatReportRow;
}

void OpenOrCreateVatReportFile() {
  recfile::PRecordFile& file = VatReportFile().File;
  Dispose(file);
  SetupVatReportFile(file);
  if (!recfile::CreateRecordFile(file) || !recfile::OpenRecordFile(file)) Halt(kCreateHalt);
  // The rows are appended one after the other, in one pass: they go to the
  // file a megabyte at a time (whatever reads the file, or its close,
  // writes them first).
  recfile::GatherRecordWrites(file, true);
  recfile::ResetEngineStatus();
  Gathering() = file;
  Appended() = TAppendedSums{file, {}, 0, recfile::RecordSlotWrites(file)};
}

void OpenVatReportFile() {
  recfile::PRecordFile& file = VatReportFile().File;
  Dispose(file);
  SetupVatReportFile(file);
  if (!recfile::OpenRecordFile(file)) Halt(kCreateHalt);
}

void CloseVatReportFile() { Dispose(VatReportFile().File); }

void ClearVatReportRow(TVatReportRecord& r) { std::memset(static_cast<void*>(&r), 0, sizeof r); }

bool WriteVatReportRow(TVatReportRecord& r) {
  bool ok = true;
  recfile::TRecordFile* file = VatReportFile().File;
  uint8_t at[kVatReportAmounts];
  const int count = StoredAmounts(r, at);
  if (AnyAmount(r, at, count) && IsOpen(file)) {
    NormalizeVatReportRecord(r);
    int32_t number = 0;
    const uint32_t writes = recfile::RecordSlotWrites(file);
    ok = recfile::AddRecordOnly(file, reinterpret_cast<const uint8_t*>(&r), number);
    GatherAppended(file, r, at, count, ok, writes);
    if (!ok) recfile::ResetEngineStatus();
  }
  ClearVatReportRow(r);
  return ok;
}

void AddVatReportRow(TVatReportRecord& sum, TVatReportRecord& row) {
  for (int i = 0; i < kVatReportAmounts; ++i) {
    TReal48& amount = row.Amounts[i];
    // Most of a row's amounts are zeros (a zero exponent byte): the zero
    // they round to adds nothing, and the sum, a stored 6-byte real, reads
    // back into the same bytes.
    if (amount.b[0] == 0) {
      amount = TReal48{};
      continue;
    }
    AddRounded(sum.Amounts[i], amount);
  }
}

void SumVatReportFile(TVatReportRecord& sum) {
  ClearVatReportRow(sum);
  TVatReportRecord row{};
  recfile::TRecordFile* file = VatReportFile().File;
  if (!IsOpen(file)) return;
  progress::Open("Kontrola součtu na přiznání k DPH"_kam);
  EndGathering(file);
  const int32_t n = recfile::FileSizeInRecords(file) - 1;
  const TAppendedSums& a = Appended();
  if (a.file == file && a.writes == recfile::RecordSlotWrites(file) && !recfile::IsRecordFileShared(file) &&
      a.rows == n && recfile::UsedRecordCount(file) == n) {
    // Every slot is a row appended since the file was created, in their
    // order, and none was written since: their sums are the file's.
    if (n > 0) progress::Show(uint32_t(n), uint32_t(n));
    sum = a.sums;
    recfile::ResetEngineStatus();
    progress::Close();
    return;
  }
  // The rows in record order, a run of them at a time where the file is
  // this station's own.
  recfile::TRecordRunReader rows(file);
  for (int32_t i = 1; i <= n; ++i) {
    progress::Show(uint32_t(i), uint32_t(n));
    if (rows.Read(reinterpret_cast<uint8_t*>(&row), i) && !recfile::IsPointerSet(&row)) AddVatReportRow(sum, row);
    else recfile::ResetEngineStatus();
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

int32_t GetVatReportCount() {
  if (IsVatReportFileOpen()) return recfile::UsedRecordCount(VatReportFile().File);
  platform::TDosError e{};
  if (!platform::FileExists(shell::GetVatDataFileName() + ".DAT", e)) return 0;
  recfile::PRecordFile file = nullptr;
  SetupVatReportFile(file);
  if (!recfile::OpenRecordFile(file)) {
    recfile::DisposeRecordFile(file);
    Halt(kCountHalt);
  }
  const int32_t count = recfile::UsedRecordCount(file);
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  return count;
}

}  // namespace orb::vat
