#include "exchange/core/document_exchange.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "platform/file.h"
#include "platform/system_info.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"

namespace orb::exchange {

namespace {

constexpr std::string_view kEnd = "Import dat bude předčasně ukončen."_kam;

std::string NoSeparator(std::string_view f) {
  // At least one character stays, so a lone "\" survives, while "C:\DATA\" becomes "C:\DATA".
  std::string s(f);
  while (s.size() > 1 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

void Fail(std::string_view description, std::string_view text) {
  WarningHook(BoxedLineHook(description) + std::string(text) + "~~" + std::string(kEnd));
}

std::string KeyOf(recfile::TRecordFile* table, const uint8_t* record, int keyNo) {
  std::string key;
  recfile::BuildKeyString(key, table->KeyBuilder, record, keyNo);
  return key;
}

std::string ProtocolKey(std::string_view key) { return std::string(common::TrimText(key)); }

// The text lines a header states, by kind and number.
template <typename F>
bool ForEachStatedTextLine(recfile::TRecordFile* headers, const uint8_t* header, F&& f) {
  // Kinds count from 1 but the array from 0. With counts 2, 0, 1 the calls are (1,1), (1,2),
  // (3,1). Export and import both go through this function, which is what keeps their text lines
  // in the same order.
  std::array<uint16_t, 15> counts{};
  headers->TextCounts(header, counts);
  for (int kind = 1; kind <= 15; ++kind)
    for (int i = 1; i <= counts[size_t(kind - 1)]; ++i)
      if (!f(kind, i)) return false;
  return true;
}

}  // namespace

TExchangeCover MakeExportCover(std::string_view sourceFolder, uint32_t sourceSerial, std::string_view description,
                               int32_t documentCount) {
  // Starts from an empty record; the import folder, serial and date are not set below and so stay
  // empty.
  TExchangeCover c{};
  c.SourceFolder = sourceFolder;
  c.SourceSerial = sourceSerial;
  c.Description = description;
  c.ExportDate = common::WorkingDate();
  c.DocumentCount = documentCount;
  shell::TUserRecord user = shell::UserRecord();
  // The sum covers the first 508 of the 512 bytes and is set on a local copy. It has to come
  // before the memcpy below, or the cover would carry the old sum.
  user.ByteSum = shell::RecordByteSum(&user, 508);
  c.UserText = common::TrimText(user.Nazev1.view()).substr(0, 16);
  std::memcpy(c.UserRecord, &user, sizeof c.UserRecord);
  std::memcpy(c.InstallationRecord, &shell::InstallationRecord(), sizeof c.InstallationRecord);
  return c;
}

bool ReadExchangeCover(std::string_view dosName, TExchangeCover& cover, int& dosError) {
  platform::TFileHandle h{};
  dosError = platform::OpenFile(dosName, true, true, h);
  if (dosError != 0) return false;
  size_t done = 0;
  // The record is packed, so its memory image is the file's layout. The bytes go straight into the
  // caller's cover, whose content therefore counts only when the result is true.
  dosError = platform::ReadAt(h, 0, &cover, sizeof cover, done);
  platform::CloseFile(h);
  if (dosError == 0 && done != sizeof cover) dosError = 30;
  return dosError == 0;
}

bool WriteExchangeCover(std::string_view dosName, const TExchangeCover& cover, int& dosError) {
  dosError =
      platform::ReplaceFileContents(dosName, std::string_view(reinterpret_cast<const char*>(&cover), sizeof cover));
  return dosError == 0;
}

std::string TableFolder(std::string_view tableName) {
  const size_t slash = tableName.find_last_of("\\/");
  // The separator is kept so that a file name can be appended directly; a name without a folder
  // gives an empty string.
  return slash == std::string_view::npos ? std::string() : std::string(tableName.substr(0, slash + 1));
}

std::string FileStem(std::string_view tableName) {
  const size_t slash = tableName.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? tableName : tableName.substr(slash + 1);
  // The first dot ends the stem: "C:\DATA\FAK.A.B" gives "FAK". Without a dot the whole name is
  // taken.
  const size_t dot = name.find('.');
  return std::string(name.substr(0, dot));
}

std::string InExchangeFolder(std::string_view tableName) {
  std::string folder = shell::GetExportImportFolder();
  // An empty folder gets no separator, since "\NAME" would point to the root instead of the
  // current folder.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + FileStem(tableName);
}

uint32_t DisketteCode(std::string_view stem) {
  uint32_t sum = 0;
  // For example "ab1" gives 65 + 66 + 49 = 180, the same as "AB1". The cast keeps codes above 127
  // from being added as negative numbers.
  for (char c : stem) sum += uint8_t(common::KamUpCase(c));
  return sum;
}

uint32_t FolderDiskSerial(std::string_view dosFolder) {
  platform::TDriveInfo info;
  const std::string native = platform::NativeFileName(NoSeparator(dosFolder));
  return platform::GetDriveInfo(native, info) ? info.serialNumber : 0;
}

bool SameFolderOnSameDisk(std::string_view folderA, uint32_t serialA, std::string_view folderB, uint32_t serialB) {
  return serialA == serialB &&
         common::KamUpCaseText(NoSeparator(folderA)) == common::KamUpCaseText(NoSeparator(folderB));
}

TDocumentExchangeState& DocumentExchange() {
  // Created at the first call and shared by all callers; a reset assigns a new value to the same
  // object, so references to it stay valid.
  static TDocumentExchangeState state;
  return state;
}
void ResetDocumentExchange() { DocumentExchange() = TDocumentExchangeState{}; }

THook<bool()> ImportProtocolOpenHook{[] { return false; }};
THook<void(std::string_view line)> ImportProtocolLineHook{[](std::string_view) {}};

// The exchange tables get the keys of their records as well: they travel
// with their index file, and a table whose index holds fewer keys than it
// has records is taken for a damaged one when it is opened (the browse of a
// diskette opens it as it came). Their records come from one table each,
// where the keys are unique already.
bool CopyDocumentToExchange(const TDocumentExchangeKind& kind, const uint8_t* header, TExchangeTables& x) {
  std::vector<uint8_t> line(kind.lines->RecordLength);
  if (!recfile::AddRecordWithKeys(x.headers, header)) return false;
  const int32_t count = kind.lineCount(header);
  for (int32_t n = 1; n <= count; ++n) {
    // The buffer is cleared for each line so that nothing of the previous record remains around
    // the key when the table looks the line up.
    std::fill(line.begin(), line.end(), 0);
    kind.setLineKey(line.data(), kind.lineKey(header, n));
    // A missing line is reported by the table.
    if (!recfile::ReadRecordByMainKeyOrReport(kind.lines, line.data())) return false;
    if (!recfile::AddRecordWithKeys(x.lines, line.data())) return false;
  }
  if (x.texts == nullptr || kind.headers->TextLines == nullptr || kind.headers->TextCounts == nullptr) return true;
  recfile::TRecordFile* texts = kind.headers->TextLines;
  std::vector<uint8_t> text(texts->RecordLength);
  // Text lines hang on the header's key 1, whatever headerKeyNo the kind uses for its document
  // number.
  const std::string owner = KeyOf(kind.headers, header, 1);
  return ForEachStatedTextLine(kind.headers, header, [&](int k, int i) {
    std::string key;
    TextLineDbfHooks.LineKey(key, owner, k, i);
    int32_t number = 0;
    if (!recfile::FindKeyExact(texts, key, number, 1) || !recfile::ReadRecordAt(texts, text.data(), number)) {
      recfile::ResetEngineStatus();
      WarningHook(BoxedLineHook(texts->Description) + std::string("Záznam nebyl nalezen !"_kam) + "~[" + key + "]");
      return false;
    }
    return recfile::AddRecordWithKeys(x.texts, text.data());
  });
}

// The import pass does not repeat the lineBelongs test, so a checking pass over the same tables
// has to come first. A fault stops the pass where it is, and documents imported before it stay in
// the target.
bool ReadCheckDocuments(const TDocumentExchangeKind& kind, TExchangeTables& x, bool checkOnly) {
  recfile::TRecordFile* target = kind.headers;
  const std::string& description = target->Description;
  const bool withTexts = target->TextLines != nullptr;
  if (withTexts && target->TextCounts == nullptr) {
    Fail(description, "Chybí procedura pro čtení textů"_kam);
    return false;
  }
  const bool automatic = DocumentExchange().automatic;
  // Asked once, and only for an import, so a checking pass never touches the protocol.
  const bool protocolFile = !checkOnly && ImportProtocolOpenHook();
  auto protocol = [&](const std::string& line) {
    if (checkOnly) return;
    DocumentExchange().protocol.push_back(line);
    if (protocolFile) ImportProtocolLineHook(line);
  };
  if (!checkOnly) {
    DocumentExchange().protocol.clear();
    protocol("=== " + description + std::string(" : automatický import dat ==="_kam));
  }
  std::vector<uint8_t> header(target->RecordLength), line(kind.lines->RecordLength);
  std::vector<uint8_t> text(withTexts ? target->TextLines->RecordLength : 0);
  std::vector<uint8_t> stored(target->RecordLength), storedLine(kind.lines->RecordLength);
  const int32_t headerCount = recfile::UsedRecordCount(x.headers);
  // The line and text positions run on across documents: if the first has 3 lines and the second
  // 2, they use records 1 to 3 and 4 to 5. They must not be reset per header.
  int32_t nextLine = 1, nextText = 1, count = 0;
  for (int32_t r = 1; r <= headerCount; ++r) {
    if (!recfile::ReadRecordAt(x.headers, header.data(), r)) {
      recfile::ResetEngineStatus();
      Fail(description, "Doklad nebyl nalezen."_kam);
      return false;
    }
    // Taken before any renumbering, because the text lines in the exchange table still carry the
    // owner key of the export.
    const std::string oldOwner = KeyOf(target, header.data(), 1);
    const std::string key = KeyOf(target, header.data(), kind.headerKeyNo);
    bool replaced = false;
    if (!kind.renumber) {
      int32_t found = 0;
      // Only kinds that keep their numbers can meet a duplicate. Outside automatic mode it ends
      // either pass; in automatic mode the checking pass lets it through and the import replaces
      // the stored document.
      if (recfile::FindKeyExact(target, key, found, kind.headerKeyNo)) {
        if (!automatic) {
          Fail(description, std::string("V souboru dat existuje záznam ["_kam) + ProtocolKey(key) +
                                std::string("] se stejným číslem."_kam));
          return false;
        }
        if (!checkOnly && recfile::ReadRecordAt(target, stored.data(), found)) {
          // The imported document replaces the stored one as a whole.
          const int32_t storedLines = kind.lineCount(stored.data());
          // Lines go before their header, as their keys are derived from it. A line that is not
          // found is skipped, and the status is cleared so the next lookup starts fresh.
          for (int32_t n = 1; n <= storedLines; ++n) {
            std::fill(storedLine.begin(), storedLine.end(), 0);
            kind.setLineKey(storedLine.data(), kind.lineKey(stored.data(), n));
            int32_t at = 0;
            if (recfile::ReadRecordByMainKeyRef(kind.lines, storedLine.data(), at)) {
              // Called before the deletion, while the stored line is still in the table.
              if (kind.afterImport) kind.afterImport(3, stored.data(), storedLine.data(), n);
              recfile::DeleteRecordWithKeys(kind.lines, storedLine.data(), at);
            }
            recfile::ResetEngineStatus();
          }
          if (withTexts) {
            const std::string storedOwner = KeyOf(target, stored.data(), 1);
            ForEachStatedTextLine(target, stored.data(), [&](int k, int i) {
              std::string textKey;
              TextLineDbfHooks.LineKey(textKey, storedOwner, k, i);
              int32_t at = 0;
              if (recfile::FindKeyExact(target->TextLines, textKey, at, 1) &&
                  recfile::ReadRecordAt(target->TextLines, text.data(), at))
                recfile::DeleteRecordWithKeys(target->TextLines, text.data(), at);
              recfile::ResetEngineStatus();
              // A text line that is not there does not end the walk; the remaining ones are still
              // deleted.
              return true;
            });
          }
          recfile::DeleteRecordWithKeys(target, stored.data(), found);
          replaced = true;
        }
      }
      // Not finding the key is the normal case for a new document, so the status of that search is
      // cleared.
      recfile::ResetEngineStatus();
    }
    std::string newOwner = oldOwner;
    if (!checkOnly) {
      if (kind.renumber) {
        // The number must be in the header before the new owner key is built and before the header
        // is added, since both take their keys from it.
        kind.setHeaderNumber(header.data(), NextFreeNumber(target, kind.headerKeyNo));
        newOwner = KeyOf(target, header.data(), 1);
      }
      if (!recfile::AddRecordWithKeys(target, header.data())) return false;
      ++count;
      protocol(std::string(replaced ? "Oprava záznamu  : {"_kam : "Nový záznam --- : {"_kam) +
               ProtocolKey(KeyOf(target, header.data(), kind.headerKeyNo)) + "} " + std::to_string(count));
      if (kind.afterImport) kind.afterImport(1, header.data(), nullptr, 0);
    }
    const int32_t lines = kind.lineCount(header.data());
    for (int32_t n = 1; n <= lines; ++n, ++nextLine) {
      // The count is tested first so that no record beyond the end is read. The same test below
      // picks the message: too few lines, or a line that could not be read.
      if (nextLine > recfile::UsedRecordCount(x.lines) || !recfile::ReadRecordAt(x.lines, line.data(), nextLine)) {
        recfile::ResetEngineStatus();
        if (nextLine > recfile::UsedRecordCount(x.lines))
          Fail(description,
               std::string("Doklad ["_kam) + ProtocolKey(key) + std::string("] nemá správný počet řádků■!"_kam));
        else Fail(description, "Řádek dokladu nebyl nalezen."_kam);
        return false;
      }
      // The lines were checked against the header's number as exported.
      if (checkOnly && !kind.lineBelongs(header.data(), line.data())) {
        Fail(description,
             std::string("Doklad ["_kam) + ProtocolKey(key) + std::string("] nemá správný počet řádků■!"_kam));
        return false;
      }
      if (!checkOnly) {
        // A kind that keeps its numbers stores the line under the key it came with.
        if (kind.renumber) kind.setLineKey(line.data(), kind.lineKey(header.data(), n));
        if (!recfile::AddRecordWithKeys(kind.lines, line.data())) return false;
        if (kind.afterImport) kind.afterImport(1, header.data(), line.data(), n);
      }
    }
    if (withTexts && x.texts != nullptr) {
      const bool ok = ForEachStatedTextLine(target, header.data(), [&](int k, int i) {
        std::string expected;
        // If document 15 is renumbered to 40, the record read here must still have the key built
        // from 15; only then does SetOwner below move it to 40.
        TextLineDbfHooks.LineKey(expected, oldOwner, k, i);
        if (nextText > recfile::UsedRecordCount(x.texts) || !recfile::ReadRecordAt(x.texts, text.data(), nextText) ||
            KeyOf(x.texts, text.data(), 1) != expected) {
          recfile::ResetEngineStatus();
          Fail(description, std::string("Doklad ["_kam) + ProtocolKey(key) +
                                std::string("] nemá správný počet textových řádků■!"_kam));
          return false;
        }
        // Reached only after the record matched, so the position always points to the next text
        // line expected.
        ++nextText;
        if (!checkOnly) {
          if (kind.renumber) TextLineDbfHooks.SetOwner(text.data(), newOwner);
          recfile::SaveRecord(target->TextLines, text.data());
        }
        return true;
      });
      if (!ok) return false;
    }
    // One step per document, whatever its number of lines.
    recfile::ProgressHooks.Step();
  }
  return true;
}

}  // namespace orb::exchange
