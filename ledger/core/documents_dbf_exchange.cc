#include "ledger/core/documents_dbf_exchange.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/documents_dbf.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "common/record_access.h"

namespace orb::ledger {

namespace {

// The rights on the command: the export reads, the import changes.
bool CommandAllowed(uint16_t command, bool changes) {
  const uint8_t level = common::BrowseAccessHooks.Level(command);
  const bool ok =
      changes ? level == common::kAccessFull || level == common::kAccessReadNewEdit : level != common::kAccessDenied;
  if (!ok) common::ReportAccessDenied();
  return ok;
}

// The engines take the two names given here, not those of DBF_EXIM.INI.
struct TOwnFileNames {
  TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = false; }
  ~TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = true; }
};

TAccountingDocumentHeader& H(uint8_t* p) { return *reinterpret_cast<TAccountingDocumentHeader*>(p); }
TAccountingDocumentLine& L(uint8_t* p) { return *reinterpret_cast<TAccountingDocumentLine*>(p); }

// The import's state over one run.
struct TImportRun {
  recfile::TRecordFile* headers = nullptr;
  bool renumbered = false;  // the header read came without an internal number
  std::string number;       // the number it took
  std::vector<std::string> refused;
  // The current document's DBF records as its check and its read left them.
  TDocumentDbfReadings readings;
  // The header and the line normalised before.
  TNormalizingMemory<TAccountingDocumentHeader> headerNormal;
  TNormalizingMemory<TAccountingDocumentLine> lineNormal;
};

// An imported header without an internal number takes that of the one
// stored document with its account and number, else the next free one.
void MatchInternalNumber(TImportRun& run, TAccountingDocumentHeader& h) {
  run.renumbered = false;
  if (!common::IsBlankOrZero(h.CISLOVETY.view())) return;
  const std::string key = codelists::Pad(h.SUAUR.view(), 6) + codelists::Pad(h.DOKLAD.view(), 6);
  std::string found;
  int matches = 0;
  std::string k = key;
  int32_t number = 0;
  TAccountingDocumentHeader stored{};
  if (recfile::SearchKeyAtLeast(run.headers, k, number, 2)) {
    while (k == key && matches < 2) {
      if (recfile::ReadRecordAt(run.headers, Bytes(stored), number)) {
        found = stored.CISLOVETY.str();
        ++matches;
      }
      if (!recfile::NextKeyEntry(run.headers, k, number, 2)) break;
    }
  }
  recfile::ResetEngineStatus();
  h.CISLOVETY = matches == 1 ? found : exchange::NextFreeNumber(run.headers, 3);
  run.renumbered = true;
  run.number = h.CISLOVETY.str();
}

}  // namespace

void ExportAccountingDocumentsDbf(uint16_t command) {
  if (!CommandAllowed(command, false)) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  std::string headerName = DocumentHeaderDbfName(), lineName = DocumentLineDbfName();
  TOwnFileNames own;
  exchange::ExportRecordsToDbf(
      w.HeaderFile, w.LineFile, 1, 1, 1, headerName, lineName, "dokladu", "999999", nullptr,
      DefineDocumentHeaderDbfFields, DefineDocumentLineDbfFields,
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteDocumentHeaderDbf(d, AsDocumentHeader(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteDocumentLineDbf(d, AsDocumentLine(r)); },
      [](const uint8_t* h) { return GetDocumentLineCount(AsDocumentHeader(h)); },
      [](std::string& key, const uint8_t* h, int32_t i) { key = BuildExchangeLineKey(AsDocumentHeader(h), i); });
}

void ImportAccountingDocumentsDbf(uint16_t command) {
  if (!CommandAllowed(command, true)) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  std::string headerName = DocumentHeaderDbfName(), lineName = DocumentLineDbfName();
  TOwnFileNames own;
  TImportRun run;
  run.headers = w.HeaderFile;
  THookScope accept(exchange::DbfImportAcceptHook, [&run](exchange::TDbfFile& dbf, const uint8_t* record,
                                                          exchange::TDbfFile* lines, int32_t first, int32_t count) {
    const std::vector<std::string> faults = DocumentDbfFaults(dbf, lines, first, count, &run.readings);
    if (faults.empty()) return true;
    std::string line = std::string("Import dokladů z DBF: doklad ["_kam) + AsDocumentHeader(record).DOKLAD.str() +
                       std::string("] nebyl importován: "_kam);
    for (size_t i = 0; i < faults.size(); ++i) line += (i ? ", " : "") + faults[i];
    orb::WriteProgramLogLine(line);
    run.refused.push_back(line);
    return false;
  });
  // Read in the import's cleared buffers; the key text of the range is the
  // document number, the header is found by its internal number.
  exchange::ImportRecordsFromDbf(
      w.HeaderFile, w.LineFile, 3, 1, headerName, lineName, "dokladu", "999999",
      [](const uint8_t* r, std::string& text) {
        // The number filled with blanks to six, in the caller's text.
        text.assign(AsDocumentHeader(r).DOKLAD.view());
        text.resize(6, ' ');
      },
      [&run](exchange::TDbfFile& d, uint8_t* r) {
        ReadDocumentHeaderDbf(d, H(r), &run.readings);
        NormalizeDocumentHeader(H(r), run.headerNormal);
        MatchInternalNumber(run, H(r));
      },
      [&run](exchange::TDbfFile& d, uint8_t* r) {
        TakeDocumentLineDbf(d, L(r), run.readings);
        NormalizeDocumentLine(L(r), run.lineNormal);
        // The lines of a header that took an internal number follow it.
        if (!run.renumbered) return;
        const std::string key = codelists::Pad(L(r).RADEKCISLO.view(), 8);
        if (common::IsBlankOrZero(key.substr(0, 6))) L(r).RADEKCISLO = codelists::Pad(run.number, 6) + key.substr(6, 2);
      },
      [](const uint8_t* h) { return GetDocumentLineCount(AsDocumentHeader(h)); },
      [](std::string& key, const uint8_t* h, int32_t i) { key = BuildExchangeLineKey(AsDocumentHeader(h), i); },
      [](bool& ok, uint8_t* h, std::string_view number) {
        SetImportedHeaderNumber(number, H(h));
        ok = true;
      },
      [](std::string_view key, uint8_t* l, bool& ok) {
        SetImportedLineNumber(key, L(l));
        ok = true;
      },
      [](const uint8_t* h, const uint8_t* l, bool& ok) {
        ok = LineBelongsToHeader(AsDocumentHeader(h), AsDocumentLine(l));
      },
      // A document with a faulty value is refused by itself above, a date
      // that is none is read as no date: the files are held to the layouts
      // only.
      nullptr, DefineDocumentHeaderDbfFields, DefineDocumentLineDbfFields, false);
  if (!run.refused.empty()) {
    std::string text = std::string("Import dokladů z DBF"_kam) + "~";
    for (const std::string& r : run.refused) text += r + "~";
    WarningHook(text);
  }
}

}  // namespace orb::ledger
