#include "service/core/archive_merge.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/text_lines.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/trade/document_header.h"
#include "service/core/data_backup.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"

namespace orb::service {

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kHeaderCodes[5] = {55, 57, 59, 61, 67};

std::string FilePart(const std::string& name) {
  const size_t slash = name.find_last_of("\\/:");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string FolderPart(const std::string& name) {
  const size_t slash = name.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool IsOpen(recfile::TRecordFile* f) { return f != nullptr && f->Magic == recfile::RecordFileOpenMagic; }

void Line(std::ostream& out, const std::string& text) { out << text << "\r\n"; }

// The headers of the year archives in one folder: names matching the
// pattern whose fifth character is a digit, in name order.
std::vector<std::string> YearArchivesIn(const std::string& dosFolder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string native = platform::NativeFileName(dosFolder.empty() ? std::string(".") : dosFolder);
  for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() < 5 || name[4] < '0' || name[4] > '9') continue;
    if (NameMatchesDosMask(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Reads one year archive (the second pair) into the merged archive (the
// current pair); the number of documents merged.
int32_t MergeOne(std::ostream& protocol, const std::string& mergedHeader, const std::string& yearHeaderPath) {
  trade::TTradeDocumentFilePair& merged = trade::CurrentTradeFiles();
  trade::TTradeDocumentFilePair& year = trade::SecondTradeFiles();
  if (recfile::UsedRecordCount(year.Header) <= 0) {
    recfile::ResetEngineStatus();
    return 0;
  }
  progress::Open("Načtení dat ročního archívu"_kam);
  progress::SetLine2(std::string("Nový archív : "_kam) + mergedHeader + ".DAT");
  progress::SetLine3(std::string("Roční data* : "_kam) + FilePart(yearHeaderPath) + ".DAT");
  Line(protocol, std::string("Načtení souboru : <"_kam) + yearHeaderPath + ".DAT> ===");
  int32_t count = 0;
  const int32_t slots = recfile::FileSizeInRecords(year.Header);
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    trade::TTradeDocumentHeader h{};
    if (!recfile::ReadRecordAt(year.Header, trade::HeaderBytes(h), n) || recfile::IsPointerSet(&h)) {
      recfile::ResetEngineStatus();
      continue;
    }
    const std::string number = common::TrimText(h.CISLOFA.view());
    int32_t found = 0;
    if (recfile::FindKeyExact(merged.Header, h.CISLOFA.str(), found, 1)) {
      recfile::ResetEngineStatus();
      Line(protocol, std::string("Záznam ["_kam) + number + std::string("] už v archívu existuje ..."_kam));
      continue;
    }
    recfile::ResetEngineStatus();
    for (int line = 1; line <= int(h.POCRADK); ++line) {
      invoices::TDocumentLine l{};
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), line);
      if (recfile::ReadRecordByMainKey(year.Lines, reinterpret_cast<uint8_t*>(&l)))
        recfile::SaveRecord(merged.Lines, reinterpret_cast<const uint8_t*>(&l));
      else
        Line(protocol, std::string("Záznam ["_kam) + number + std::string("] : chybí řádek ["_kam) +
                           std::to_string(line) + "] ...");
      recfile::ResetEngineStatus();
    }
    recfile::AddRecordWithKeys(merged.Header, trade::HeaderBytes(h));
    recfile::ResetEngineStatus();
    ++count;
    recfile::TRecordFile* fromText = year.Header->TextLines;
    recfile::TRecordFile* toText = merged.Header->TextLines;
    if (fromText == nullptr || toText == nullptr) continue;
    for (uint8_t kind = 1; kind <= 15; ++kind)
      for (uint16_t order = 1; order <= h.POCRADTX[kind - 1]; ++order) {
        codelists::TTextLineRecord t;
        codelists::ClearTextLineRecord(t);
        t.Typ = kind;
        t.Klic = h.CISLOFA.view();
        t.Poradi = order;
        codelists::NormalizeTextLineKey(t);
        int32_t at = 0;
        if (recfile::ReadRecordByMainKeyRef(fromText, reinterpret_cast<uint8_t*>(&t), at))
          recfile::SaveRecord(toText, reinterpret_cast<const uint8_t*>(&t));
        recfile::ResetEngineStatus();
      }
  }
  progress::Close();
  return count;
}

}  // namespace

int32_t MergeDocumentArchives(std::ostream& protocol, TArchiveKind kind) {
  if (kind > akCashSales) return 0;
  shell::TNamingState& naming = shell::Naming();
  const bool keptSwitch = naming.YearSplitArchives;
  naming.YearSplitArchives = false;
  const std::string mergedHeaderPath = shell::GetFileName(kHeaderCodes[kind]);
  const std::string mergedLinesPath = shell::GetFileName(uint8_t(kHeaderCodes[kind] + 1));
  naming.YearSplitArchives = true;
  std::string yearHeader = FilePart(shell::GetFileName(kHeaderCodes[kind]));
  std::string yearLines = FilePart(shell::GetFileName(uint8_t(kHeaderCodes[kind] + 1)));
  const std::string mergedHeader = FilePart(mergedHeaderPath);
  const bool openedHere = !IsOpen(trade::CurrentTradeFiles().Header);
  if (openedHere) trade::OpenIssuedInvoiceFiles(mergedHeaderPath, mergedLinesPath);
  Line(protocol, std::string("Soubor archívu  : <"_kam) + mergedHeaderPath + ".DAT> ***");
  std::string pattern = yearHeader;
  if (pattern.size() >= 6) pattern.replace(4, 2, "??");
  pattern += ".DAT";
  int32_t count = 0;
  std::string archive = shell::GetArchiveFolder();
  if (!archive.empty() && archive.back() != '\\') archive += '\\';
  for (const std::string& folder : {FolderPart(mergedHeaderPath), archive}) {
    for (const std::string& found : YearArchivesIn(folder, pattern)) {
      yearHeader.replace(4, 2, found.substr(4, 2));
      yearLines.replace(4, 2, found.substr(4, 2));
      trade::OpenSecondIssuedInvoiceFiles(folder + yearHeader, folder + yearLines);
      count += MergeOne(protocol, mergedHeader, folder + yearHeader);
      trade::CloseSecondIssuedInvoiceFiles();
    }
  }
  if (openedHere) trade::CloseIssuedInvoiceFiles();
  Line(protocol, std::string("Načteno záznamů : <"_kam) + std::to_string(count) + ">");
  naming.YearSplitArchives = keptSwitch;
  return count;
}

}  // namespace orb::service
