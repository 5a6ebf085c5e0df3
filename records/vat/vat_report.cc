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
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::vat {

namespace {

constexpr int kCreateHalt = 501;
constexpr int kCountHalt = 503;
constexpr int32_t kLastDay = 876581;  // 31.12.3999

bool IsOpen(const recfile::TRecordFile* file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

bool AnyAmount(const TVatReportRecord& r) {
  for (const TReal48& a : r.Amounts)
    if (!common::IsZeroAmount(double(a))) return true;
  return false;
}

void Dispose(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (IsOpen(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

}  // namespace

void NormalizeVatReportRecord(TVatReportRecord& r) {
  r.FAKTURA = common::RightAlignNumber(r.FAKTURA.view(), 10);
  r.DOKLAD = common::RightAlignNumber(r.DOKLAD.view(), 6);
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
  if (AnyAmount(r) && IsOpen(file)) {
    NormalizeVatReportRecord(r);
    int32_t number = 0;
    ok = recfile::AddRecordOnly(file, reinterpret_cast<const uint8_t*>(&r), number);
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
    common::RoundToHundredths(amount);
    sum.Amounts[i] = double(sum.Amounts[i]) + double(amount);
  }
}

void SumVatReportFile(TVatReportRecord& sum) {
  ClearVatReportRow(sum);
  TVatReportRecord row{};
  recfile::TRecordFile* file = VatReportFile().File;
  if (!IsOpen(file)) return;
  progress::Open("Kontrola součtu na přiznání k DPH"_kam);
  const int32_t n = recfile::FileSizeInRecords(file) - 1;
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
