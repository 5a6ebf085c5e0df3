#include "trade/core/document_files.h"

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/text_lines.h"
#include "invoices/core/document_line.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

constexpr int kOpenFailedHalt = 501;

TTradeDocumentFilePair& Pair(int n) {
  static std::array<TTradeDocumentFilePair, 2> pairs;
  return pairs[size_t(n)];
}

void TextCounts(const uint8_t* header, std::array<uint16_t, 15>& counts) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(header);
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = h.POCRADTX[i];
}

// The document just marked or unmarked is the current record of the
// current header file.
void MarkHook(bool marked) {
  recfile::TRecordFile* f = Pair(0).Header;
  if (f == nullptr || f->CurrentRecord <= 0) return;
  TTradeDocumentHeader h{};
  if (recfile::ReadRecordAt(f, HeaderBytes(h), f->CurrentRecord)) AddToSelectionTotals(h, marked);
  recfile::ResetEngineStatus();
  TradeDocumentFrameHook(f);
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

THook<void(recfile::TRecordFile* header)> TradeDocumentFrameHook{[](recfile::TRecordFile*) {}};
THook<std::array<uint8_t, 17>()> TradeDocumentListColoursHook{[] { return std::array<uint8_t, 17>{}; }};

std::string TextLineFileName(std::string_view headerName) {
  std::string t(headerName);
  if (!t.empty()) t.back() = 'T';
  return t;
}

void InitTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Name = std::string(name.substr(0, 79));
  file->Description = std::string("Vystavené faktury"_kam);
  file->DirectoryList = shell::GetArchiveFolder();
  file->RecordLength = kTradeDocumentHeaderLength;
  file->IndexCount = kTradeDocumentKeyCount;
  file->CurrentKey = 1;
  file->Colours = TradeDocumentListColoursHook();
  file->KeyBuilder = TradeDocumentHeaderKey;
  file->DescribeKeys = TradeDocumentHeaderKeyDescriptors;
  file->CanDelete = TradeDocumentChangeAllowed;
  // A document is deleted as a whole: lines, stock movements, mikrosaldo
  // entries, penalty links and text lines with the header.
  file->DeleteMethod = DeleteTradeDocumentHook;
  file->ConvertRecord = ConvertTradeDocumentHeader;
  file->AfterMark = MarkHook;
  file->Refresh = ResetTradeDocumentHookState;
  file->KeepPlace = 1;
}

void OpenTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines, std::string_view headerName,
                            std::string_view lineName) {
  InitTradeDocumentHeaderFile(header, headerName);
  if (!recfile::OpenRecordFile(header)) Halt(kOpenFailedHalt);
  invoices::InitIssuedInvoiceLineFile(lines, lineName);
  recfile::LinkRecordFiles(lines, header);
  if (!recfile::OpenRecordFile(lines)) Halt(kOpenFailedHalt);
  header->TextCounts = TextCounts;
  codelists::SetTextLineKind(1);
  const bool convert = TextFilesToConvert();
  recfile::PRecordFile text = nullptr;
  codelists::OpenTextLineFile(TextLineFileName(header->Name), text, convert);
  header->TextLines = text;
  if (convert) {
    ConvertTradeDocumentTextFile(header);
    TextFilesToConvert() = false;
  }
}

void CloseTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines) {
  if (header != nullptr && header->TextLines != nullptr) {
    codelists::CloseTextLineFile(header->TextLines);
    header->TextLines = nullptr;
  }
  if (lines != nullptr) {
    if (!recfile::IsRecordFileClosed(lines)) recfile::CloseRecordFile(lines);
    recfile::DisposeRecordFile(lines);
  }
  if (header != nullptr) {
    if (!recfile::IsRecordFileClosed(header)) recfile::CloseRecordFile(header);
    recfile::DisposeRecordFile(header);
  }
}

TTradeDocumentFilePair& CurrentTradeFiles() { return Pair(0); }
TTradeDocumentFilePair& SecondTradeFiles() { return Pair(1); }

void OpenIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  OpenTradeDocumentFiles(Pair(0).Header, Pair(0).Lines, headerName, lineName);
}
void CloseIssuedInvoiceFiles() { CloseTradeDocumentFiles(Pair(0).Header, Pair(0).Lines); }
void OpenSecondIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  OpenTradeDocumentFiles(Pair(1).Header, Pair(1).Lines, headerName, lineName);
}
void CloseSecondIssuedInvoiceFiles() { CloseTradeDocumentFiles(Pair(1).Header, Pair(1).Lines); }
void SwapTradeDocumentFilePairs() { std::swap(Pair(0), Pair(1)); }

namespace {
// A file name compared without regard to case and to the kind or number of
// separators ("C:\UNIT\FAKTURYH" and "c:/unit/fakturyh" are one file).
std::string ComparableName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}
}  // namespace

bool HoldsIssuedInvoices(const TTradeDocumentFilePair& pair) {
  return pair.Header != nullptr &&
         ComparableName(pair.Header->Name) == ComparableName(shell::GetFileName(kFileFakturyH));
}

TIssuedInvoiceFilesScope::TIssuedInvoiceFilesScope() {
  TTradeDocumentFilePair& current = CurrentTradeFiles();
  if (HoldsIssuedInvoices(current)) return;
  saved_ = current;
  current = TTradeDocumentFilePair{};
  opened_ = true;
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
}

TIssuedInvoiceFilesScope::~TIssuedInvoiceFilesScope() {
  if (!opened_) return;
  CloseIssuedInvoiceFiles();
  CurrentTradeFiles() = saved_;
}

void ConvertTradeDocumentTextFile(recfile::TRecordFile* header) {
  recfile::TRecordFile* text = header->TextLines;
  if (text == nullptr) return;
  const int kind = int(CurrentDocumentKind());
  std::string trash = shell::GetTrashFolder();
  if (!trash.empty() && trash.back() != '\\') trash += '\\';
  // The older text files lie beside the header file.
  const size_t slash = header->Name.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : header->Name.substr(0, slash + 1);
  progress::Open(" Převod souborů  *.TXT -> *.DAT"_kam);
  const int32_t slots = recfile::FileSizeInRecords(header);
  TTradeDocumentHeader h{};
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    if (progress::Interrupted()) break;
    if (!recfile::ReadRecordAt(header, HeaderBytes(h), n)) break;
    if (recfile::IsPointerSet(&h)) continue;
    const std::string number = h.CISLOFA.str();
    // A document whose line 1 is stored already keeps its text lines.
    {
      codelists::TTextLineRecord probe;
      codelists::ClearTextLineRecord(probe);
      probe.Typ = 1;
      probe.Klic = number;
      probe.Poradi = 1;
      codelists::NormalizeTextLineKey(probe);
      std::string key;
      codelists::BuildTextLineKey(key, reinterpret_cast<const uint8_t*>(&probe), 1);
      int32_t found = 0;
      const bool exists = recfile::FindKeyExact(text, key, found, 1);
      recfile::ResetEngineStatus();
      if (exists) continue;
    }
    const std::string file = shell::GetDocumentFileName(number, kind);
    const std::string name = folder + file;
    // Most older documents had no text at all: only a file that is there
    // and cannot be read loses text lines, and the log names its document.
    if (!shell::FileExists(name)) continue;
    platform::TFileHandle handle = -1;
    std::ifstream in;
    if (platform::OpenFile(name, true, true, handle) == platform::deNone) {
      platform::CloseFile(handle);
      in.open(shell::NativePath(name), std::ios::binary);
    }
    if (!in.is_open() || !in) {
      WriteProgramLogLine(std::string("Převod *.TXT: text dokladu ["_kam) + Trimmed(number) + "] ze souboru " + file +
                          std::string(" nelze načíst, doklad zůstává bez textů."_kam));
      continue;
    }
    const TTradeDocumentHeader old = h;
    h.POCRADTX[0] = 0;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      codelists::TTextLineRecord r;
      codelists::ClearTextLineRecord(r);
      r.Typ = 1;
      r.Klic = number;
      r.Poradi = uint16_t(h.POCRADTX[0] + 1);
      r.Text = std::string_view(line).substr(0, 150);
      codelists::NormalizeTextLineKey(r);
      recfile::SaveRecord(text, reinterpret_cast<const uint8_t*>(&r));
      ++h.POCRADTX[0];
      progress::SetLine3(number);
    }
    in.close();
    NormalizeTradeDocumentHeader(h);
    recfile::UpdateRecord(header, HeaderBytes(old), HeaderBytes(h), n);
    recfile::ResetEngineStatus();
    // The file goes to the removed files; an older copy there gives way.
    platform::DeleteFile(trash + file);
    platform::RenameFile(name, trash + file);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

}  // namespace orb::trade
