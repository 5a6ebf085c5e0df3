#include "ledger/core/link_files.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/normalisers.h"
#include "common/amount_pictures.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_sort_key.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/gathered_writes.h"
#include "recfile/containers/key_runs.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

void NormalizeCompanyNumber(TStr<8>& id) {
  if (!IsEightDigitCompanyNumber(id)) id = codelists::NormalizeCompanyId(id.view());
}

// The invoice number and its short form.
void NormalizeLinkInvoice(TLinkRecord& r) {
  RightAlignLinkText(r.FAKTURA);
  CompleteLinkInvoiceNumbers(r);
}

}  // namespace

// A blank or zero long form is rebuilt from the short one, otherwise the
// short one is its tail. A right-aligned number stays as it is when aligned
// in a wider or equal width, blanks in front: most records' numbers come so.
void CompleteLinkInvoiceNumbers(TLinkRecord& r) {
  static_assert(sizeof r.FAKTURA == 10 && sizeof r.InvoiceShort == 6);
  // The zero number with the zero short one, as most records come, stays.
  if (std::memcmp(r.FAKTURA, "         0", 10) == 0 && std::memcmp(r.InvoiceShort, "     0", 6) == 0) return;
  if (common::IsBlankOrZero(FieldView(r.FAKTURA))) {
    RightAlignLinkText(r.InvoiceShort);
    if (common::IsRightAlignedNumberOrZero(FieldView(r.InvoiceShort))) {
      std::memset(r.FAKTURA, ' ', 4);
      std::memcpy(r.FAKTURA + 4, r.InvoiceShort, 6);
    } else {
      PutLinkText(r.FAKTURA, common::RightAlignNumberOrZero(FieldView(r.InvoiceShort), 10));
    }
  } else if (const std::string_view tail(r.FAKTURA + 4, 6); common::IsRightAlignedNumberOrZero(tail)) {
    std::memcpy(r.InvoiceShort, tail.data(), 6);
  } else {
    PutLinkText(r.InvoiceShort, common::NormalizeCodeTail6(FieldView(r.FAKTURA)));
  }
}

void NormalizeLinkDocumentFields(TLinkRecord& r) {
  RightAlignLinkText(r.DOKLAD);
  NormalizeLinkInvoice(r);
  RightAlignLinkText(r.VARSYMBOL);
}

void NormalizeLinkRecord(TLinkRecord& r) {
  NormalizeLinkDocumentFields(r);
  NormalizeLinkLineFields(r);
}

void NormalizeLinkLineFields(TLinkRecord& r) {
  if (r.DATUM_VYST == 0) r.DATUM_VYST = int32_t(r.DATUM);
  common::RoundToHundredthsIfOn(r.MD);
  common::RoundToHundredthsIfOn(r.DAL);
  RightAlignLinkText(r.ZAKAZKA);
  RightAlignLinkText(r.STROJ);
  RightAlignLinkText(r.VYKON);
  RightAlignLinkText(r.POZEMEK);
  RightAlignLinkText(r.STREDISKO);
  RightAlignLinkText(r.OJ2);
  RightAlignLinkText(r.SKLAD);
  BlankLinkTextFromZero(r);
  NormalizeCompanyNumber(r.ICO);
  NormalizeLinkCurrencyCode(r.CM_KOD);
}

void BlankLinkTextFromZero(TLinkRecord& r) {
  // TEXT is a fixed run: from the first byte 0 a writer left on, blanks.
  if (char* end = static_cast<char*>(std::memchr(r.TEXT, 0, sizeof r.TEXT)))
    std::memset(end, ' ', size_t(r.TEXT + sizeof r.TEXT - end));
}

void NormalizeLinkCurrencyCode(TStr<3>& code) {
  // The code trimmed and padded with blanks to three characters.
  const std::string_view t = common::TrimmedView(code.view());
  if (t.empty()) {
    code = "CZK";
  } else if (t.size() != 3 || code.len != 3) {
    char padded[3] = {' ', ' ', ' '};
    std::memcpy(padded, t.data(), t.size());
    code = std::string_view(padded, 3);
  }
}
namespace {

// The name of a kind as built, before the length check.
std::string BuiltName(uint8_t kind) {
  switch (kind) {
    case lfPeriod: return shell::GetPeriodLinkFileName();
    case lfStock: return shell::GetStockPeriodName();
    case lfStockExchange: return shell::GetStockExchangeWorkName();
    case lfClosingResult: return shell::GetPeriodSpFileName('V');
    case lfClosingBalance: return shell::GetPeriodSpFileName('R');
    case lfYear: return shell::GetYearLinkFileName();
    case lfOpeningState: return shell::GetPeriodPsmsName();
    case lfFixedAssets:
    case lfSmallAssets: {
      // The asset registers keep their linking files in the period's data
      // folder, made when it is missing.
      const std::string period = shell::GetPeriodDataFolderPath();
      if (period.empty()) return {};
      return shell::GetPeriodDataFolder() + (kind == lfFixedAssets ? "\\MAJ_" : "\\DKP_") +
             shell::GetPeriodFileSuffix();
    }
    case lfSaldoCorrections: return shell::GetPeriodLinkFileSName();
    case lfAllYears: return shell::GetAllYearsLinkFileName();
    default: return {};
  }
}

bool HasIndex(uint8_t kind) { return kind != lfClosingResult && kind != lfClosingBalance && kind != lfNoFile; }

void DescribeLinkKeys(recfile::TKeyDescriptors& keys) {
  keys[1].length = uint8_t(kLinkKeyLength);
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

template <size_t N>
void PutZero(char (&f)[N]) {
  std::memset(f, ' ', N);
  f[N - 1] = '0';
}

// The dimension fields of units the organisational structure does not use
// hold their zero texts.
void ClearUnusedDimensions(TLinkRecord& r) {
  const auto& ins = shell::InstallationRecord();
  if (!ins.PovinyVykon) PutZero(r.VYKON);
  if (!ins.PovinyStred) PutZero(r.STREDISKO);
  if (!ins.PovinyZakaz) PutZero(r.ZAKAZKA);
  if (!ins.PovinyStroj) PutZero(r.STROJ);
  if (!ins.PovinyPozem) PutZero(r.POZEMEK);
  if (!ins.PovinyOJ2) PutZero(r.OJ2);
}

bool Open(recfile::PRecordFile& file, uint8_t kind, bool create) {
  SetupLinkFile(file, kind);
  const bool ok =
      !file->Name.empty() && (create ? recfile::CreateAndOpenRecordFile(file) : recfile::OpenRecordFile(file));
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

}  // namespace

std::string LinkFilePath(uint8_t kind) { return BuiltName(kind); }

void SetupLinkFile(recfile::PRecordFile& file, uint8_t kind) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Účetnictví - spojovací soubor"_kam);
  file->Name = LinkFilePath(kind);
  file->CurrentKey = 1;
  file->IndexCount = HasIndex(kind) ? 1 : 0;
  file->RecordLength = kLinkRecordLength;
  file->KeyBuilder = BuildLinkSortKey;
  file->KeysFollowSetting = true;  // the key's pieces follow the month type of the run
  file->DescribeKeys = DescribeLinkKeys;
  file->ConvertRecord = ConvertLinkRecord;
  if (kind == lfStockExchange) file->SaveMode = 0;
}

bool OpenLinkFile(recfile::PRecordFile& file, uint8_t kind) { return Open(file, kind, false); }
bool CreateAndOpenLinkFile(recfile::PRecordFile& file, uint8_t kind) { return Open(file, kind, true); }

void CloseLinkFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

bool LinkFileNeedsSort(recfile::TRecordFile* file) {
  if (shell::InstallationRecord().InsTriditKarty) return true;
  std::string key;
  int32_t number = 0;
  const bool positioned = recfile::ClearKeyPosition(file, 1);
  const bool found = positioned && recfile::NextKeyEntry(file, key, number, 1);
  if (!found) {
    recfile::ResetEngineStatus();
    return true;
  }
  TLinkRecord r{};
  if (!recfile::ReadRecordAt(file, LinkBytes(r), number)) {
    recfile::ResetEngineStatus();
    return true;
  }
  return LinkSortKey(r, CurrentMonthType()) != key;
}

namespace {

// The unit filter switch of the running TLinkAppendRun: -1 outside one.
int8_t gUnitFilter = -1;

bool UnitFilterOn() { return shell::GlobalSwitch("Ucetnictvi", "FiltrPodnikovychJednotek"); }

}  // namespace

TLinkAppendRun::TLinkAppendRun() : saved_(gUnitFilter) { gUnitFilter = UnitFilterOn() ? 1 : 0; }
TLinkAppendRun::~TLinkAppendRun() { gUnitFilter = saved_; }

bool AppendStoredLinkRecord(recfile::TRecordFile* file, TLinkRecord& r) {
  if (LinkFiles().Numbering) r.RecordNo = recfile::FileSizeInRecords(file);
  if (gUnitFilter >= 0 ? gUnitFilter == 1 : UnitFilterOn()) ClearUnusedDimensions(r);
  if (!recfile::AddRecordWithKeys(file, LinkBytes(r))) return false;
  TDeferredLinkKeys::Appended(file, r, file->CurrentRecord);
  TLevelPostingRun::Appended(file, r, file->CurrentRecord);
  return true;
}

bool AppendLinkRecord(recfile::TRecordFile* file, TLinkRecord& r) {
  NormalizeLinkRecord(r);
  return AppendStoredLinkRecord(file, r);
}

void NormalizeStoredMirror(TLinkRecord& r) {
  // A second normalisation rounds the amounts once more on their new sides.
  // The company number's normal form need not be eight digits, and is
  // worked out again.
  for (TReal48* x : {&r.MD, &r.DAL})
    if (x->b[0] > 163) common::RoundToHundredthsIfOn(*x);
  if (!IsEightDigitCompanyNumber(r.ICO)) NormalizeCompanyNumber(r.ICO);
}

bool AppendLinkRecordPair(recfile::TRecordFile* file, TLinkRecord& r) {
  const bool first = AppendLinkRecord(file, r);
  SwapStoredLinkRecordSides(r);
  const bool second = AppendStoredLinkRecord(file, r);
  return first && second;
}

bool ConvertLinkRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kLinkRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kLinkRecordLength));
  NormalizeLinkRecord(*reinterpret_cast<TLinkRecord*>(newImage));
  length = kLinkRecordLength;
  return true;
}

bool DeleteSecondLinkFile() {
  const std::string name = shell::GetPeriodLinkFileSName();
  if (name.empty()) return false;
  if (platform::DeleteFile(name + ".DAT") != platform::deNone) return false;
  return platform::DeleteFile(name + ".IX") == platform::deNone;
}

}  // namespace orb::ledger
