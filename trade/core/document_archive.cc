/*
 * Decides which documents a list marks and which file pair they go to, then carries marked
 * documents across one at a time. MoveMarkedTradeDocuments looks up the target by module code,
 * opens it as the second pair, copies the marked headers into memory and hands each to
 * MoveTradeDocument. That function writes lines and header into the target before it deletes from
 * the source, so an interrupted move leaves a duplicate rather than a loss. The engine status is
 * shared by all record calls, so it is reset after lookups that may miss and kept aside while a
 * failure is undone.
 */
#include "trade/core/document_archive.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/received_invoice_save.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

// Both ranges include their bounds. Periods are compared as numbers because the text "12-23" would
// sort after "01-24". Document numbers are compared as text, which follows numeric order only
// while both sides are right-aligned to the same width: "        99" sorts before "       100"
// because a blank precedes a digit.
bool InRanges(const TTradeDocumentHeader& h, const TRecordSelectConditions& c) {
  const int p = common::PeriodNumber(h.OBDOBI.view());
  if (p < common::PeriodNumber(c.PeriodFrom) || p > common::PeriodNumber(c.PeriodTo)) return false;
  const std::string number = h.CISLOFA.str();
  return number >= c.NumberFrom && number <= c.NumberTo;
}

uint8_t* Bytes(invoices::TDocumentLine& l) { return reinterpret_cast<uint8_t*>(&l); }
uint8_t* Bytes(codelists::TTextLineRecord& t) { return reinterpret_cast<uint8_t*>(&t); }

codelists::TTextLineRecord TextLineKey(const TTradeDocumentHeader& h, uint8_t kind, uint16_t order) {
  codelists::TTextLineRecord t;
  codelists::ClearTextLineRecord(t);
  t.Typ = kind;
  t.Klic = h.CISLOFA.view();
  t.Poradi = order;
  codelists::NormalizeTextLineKey(t);
  return t;
}

// The image needs only its main key filled; the read supplies the record number for the deletion.
// A missing file or record is passed over silently. The engine status is reset at the end, so a
// caller that still needs an earlier failure must save it first.
void DeleteByMainKey(recfile::TRecordFile* f, uint8_t* image) {
  int32_t n = 0;
  if (f != nullptr && recfile::ReadRecordByMainKeyRef(f, image, n)) recfile::DeleteRecordWithKeys(f, image, n);
  recfile::ResetEngineStatus();
}

}  // namespace

// Both directions of a transfer share a condition, as with 2 and 3. Codes 14 and 26 have a
// condition here but no target in ArchiveTargetOfList, while 16, 17, 20 and 21 have a target but
// no condition.
TArchiveFilter ArchiveFilterOfList(uint8_t moduleCode) {
  switch (moduleCode) {
    case 2:
    case 3: return afIssuedInvoice;
    case 12:
    case 13: return afExported;
    case 14:
    case 26: return afUnexported;
    case 24:
    case 25: return afInRange;
    default: return afNone;
  }
}

bool TradeDocumentPassesArchiveFilter(const TTradeDocumentHeader& h, TArchiveFilter filter,
                                      const TRecordSelectConditions& c) {
  switch (filter) {
    // The payment limit is exclusive: a document whose DATUHRAD equals PaidBefore is not marked.
    case afIssuedInvoice:
      return h.LIKVI143 != 0 && common::IsZeroAmount(InvoiceRemainingAmount(h)) && InRanges(h, c) &&
             h.DATUHRAD < c.PaidBefore;
    case afExported: return h.DENXPORT > 0 && InRanges(h, c);
    case afUnexported: return h.DENXPORT == 0 && InRanges(h, c);
    case afInRange: return InRanges(h, c);
    default: return false;
  }
}

// An archive list names the register pair as its target and a register list the archive pair, so
// the same move serves both ways. A Header of 0 is what MoveMarkedTradeDocuments tests to do
// nothing.
TArchiveTarget ArchiveTargetOfList(uint8_t moduleCode) {
  switch (moduleCode) {
    case 2: return {kFileFaktArchiveH, kFileFaktArchiveR};
    case 3: return {kFileFakturyH, kFileFakturyR};
    case 12: return {57, 58};
    case 13: return {kFileDodlistH, kFileDodlistR};
    case 16: return {59, 60};
    case 17: return {kFileObjednH, kFileObjednR};
    case 20: return {61, 62};
    case 21: return {kFileObjedvH, kFileObjedvR};
    case 24: return {67, 68};
    case 25: return {kFileProdejH, kFileProdejR};
    default: return {};
  }
}

bool ListWorksInArchive(uint8_t moduleCode) {
  return moduleCode == 3 || moduleCode == 13 || moduleCode == 17 || moduleCode == 21 || moduleCode == 25;
}

bool MoveTradeDocument(const TTradeDocumentHeader& header, recfile::TRecordFile* sourceHeader,
                       recfile::TRecordFile* sourceLines, recfile::TRecordFile* targetHeader,
                       recfile::TRecordFile* targetLines) {
  TTradeDocumentHeader h = header;
  int32_t existing = 0;
  // The duplicate check comes before any write, because the undo further down deletes by key and
  // would otherwise remove records that were in the target already.
  if (recfile::FindKeyExact(targetHeader, h.CISLOFA.str(), existing, 1)) {
    recfile::ResetEngineStatus();
    return QuestionHook(
        std::string("Faktura ["_kam) + common::TrimText(h.CISLOFA.view()).substr(0, 6) +
        std::string("] už existuje, proto nebude převzata.~Chcete ještě pokračovat ve zpracování ?"_kam));
  }
  recfile::ResetEngineStatus();
  // The lines that exist in the source, in order.
  std::vector<invoices::TDocumentLine> lines;
  for (int n = 1; n <= int(h.POCRADK); ++n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), n);
    if (!recfile::ReadRecordByMainKey(sourceLines, Bytes(l))) {
      recfile::ResetEngineStatus();
      WarningHook("Záznam nebyl nalezen !"_kam);
      continue;
    }
    lines.push_back(l);
  }
  invoices::TWriteSections sourceSections(sourceHeader, sourceLines);
  invoices::TWriteSections targetSections(targetHeader, targetLines);
  // Both pairs must be open for writing before the first record is stored. A refusal returns
  // false, which ends the caller's walk with nothing changed for this document.
  if (!sourceSections.Open() || !targetSections.Open()) return false;
  // Into the target first; a failure takes back what was stored there.
  size_t stored = 0;
  bool ok = true;
  for (; stored < lines.size(); ++stored)
    if (!recfile::AddRecordWithKeys(targetLines, Bytes(lines[stored]))) {
      ok = false;
      break;
    }
  if (ok && !recfile::AddRecordWithKeys(targetHeader, HeaderBytes(h))) ok = false;
  if (!ok) {
    // DeleteByMainKey resets the engine status, so the failure is saved before the undo and put
    // back for the report. Only the first `stored` lines are removed, since the line that failed
    // was never added.
    const recfile::TEngineStatus failure = recfile::EngineStatus();
    for (size_t i = 0; i < stored; ++i) DeleteByMainKey(targetLines, Bytes(lines[i]));
    recfile::EngineStatus() = failure;
    const recfile::TRecordFileView view = targetHeader->View();
    recfile::ReportRecordFileError(&view);
    recfile::ResetEngineStatus();
    // True although nothing was moved: the document stays in the source and the walk goes on with
    // the next one.
    return true;
  }
  // Then out of the source.
  for (invoices::TDocumentLine& l : lines) DeleteByMainKey(sourceLines, Bytes(l));
  int32_t n = 0;
  // The header is found again by its number and read afresh, so the deletion works with the record
  // number and image now in the file, not with the copy made when the marks were walked.
  if (recfile::FindKeyExact(sourceHeader, h.CISLOFA.str(), n, 1)) {
    TTradeDocumentHeader stored{};
    if (recfile::ReadRecordAt(sourceHeader, HeaderBytes(stored), n))
      recfile::DeleteRecordWithKeys(sourceHeader, HeaderBytes(stored), n);
  }
  recfile::ResetEngineStatus();
  // The text lines of the fifteen kinds, each stored in the target before it
  // leaves the source.
  recfile::TRecordFile* fromText = sourceHeader->TextLines;
  recfile::TRecordFile* toText = targetHeader->TextLines;
  if (fromText == nullptr || toText == nullptr) return true;
  // POCRADTX counts the text lines of each kind from index 0 while kinds start at 1. These lines
  // follow after the header has moved and are outside the undo: one that cannot be stored stays in
  // the source and the loop continues.
  for (uint8_t kind = 1; kind <= 15; ++kind)
    for (uint16_t order = 1; order <= h.POCRADTX[kind - 1]; ++order) {
      codelists::TTextLineRecord t = TextLineKey(h, kind, order);
      int32_t at = 0;
      if (recfile::ReadRecordByMainKeyRef(fromText, Bytes(t), at)) {
        recfile::SaveRecord(toText, Bytes(t));
        if (recfile::EngineStatus().ok) recfile::DeleteRecordWithKeys(fromText, Bytes(t), at);
      }
      recfile::ResetEngineStatus();
    }
  return true;
}

namespace {
// Lets the callback without captures in MoveMarkedTradeDocuments reach that function's local
// vector. It is set only for the duration of the walk.
std::vector<TTradeDocumentHeader>* gMoving = nullptr;
}  // namespace

int32_t MoveMarkedTradeDocuments(recfile::TRecordFile* header, uint8_t moduleCode) {
  const TArchiveTarget target = ArchiveTargetOfList(moduleCode);
  if (header == nullptr || target.Header == 0) return 0;
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    WarningHook(std::string("Nebyl vybrán žádný záznam"_kam) +
                std::string("~Záznamy vyberte klávesou Enter nebo +."_kam));
    return 0;
  }
  const std::string_view question = ListWorksInArchive(moduleCode)
                                        ? "Chcete provést převedení vybraných záznamů z archívu do evidence ?"_kam
                                        : "Chcete provést převedení vybraných záznamů z evidence do archívu ?"_kam;
  if (!QuestionHook(question)) return 0;
  TTradeDocumentFilePair& source = CurrentTradeFiles();
  OpenSecondIssuedInvoiceFiles(shell::GetFileName(target.Header), shell::GetFileName(target.Lines));
  // The marked headers first: the walk must not read the records it moves.
  std::vector<TTradeDocumentHeader> moving;
  gMoving = &moving;
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "vyřazení faktur z evidence "_kam, header,
                                 HeaderBytes(buffer), [](recfile::TRecordFile*, uint8_t* r) {
                                   gMoving->push_back(HeaderOf(r));
                                   return true;
                                 });
  gMoving = nullptr;
  recfile::ResetEngineStatus();
  int32_t moved = 0;
  TTradeDocumentFilePair& second = SecondTradeFiles();
  for (const TTradeDocumentHeader& h : moving) {
    // MoveTradeDocument's result says only whether to go on, so a real move is recognised by the
    // growth of the target. Three marked documents, one of them already in the target, give 2 if
    // the user chooses to continue.
    const int32_t before = recfile::UsedRecordCount(second.Header);
    if (!MoveTradeDocument(h, header, source.Lines, second.Header, second.Lines)) break;
    if (recfile::UsedRecordCount(second.Header) > before) ++moved;
  }
  recfile::ResetEngineStatus();
  // Reached also when the walk was broken off, so the second pair is closed, the source files are
  // flushed and the marks, which may point at deleted records, are cleared in every case.
  CloseSecondIssuedInvoiceFiles();
  recfile::FlushRecordFile(header);
  recfile::FlushRecordFile(source.Lines);
  recfile::ResetSelection(recfile::SelectionState.Selection, header);
  recfile::ResetEngineStatus();
  return moved;
}

}  // namespace orb::trade
