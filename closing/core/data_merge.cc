/*
 * Copies documents, each a header record with its numbered lines, from several source file pairs
 * into one target pair. A TMergeKind hands the loops the accessors for one record layout, so the
 * loops themselves know no field names; a TMergeContext carries the protocol text, the stop flag
 * and the count of loaded headers. One path gathers twelve months into yearly work files and then
 * moves these to the yearly names. The other adds per-year archives to a common archive in place.
 * File names depend on the shared naming state, so its switches are set just before the names are
 * asked for and put back afterwards.
 */
#include "closing/core/data_merge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "closing/core/link_export_paths.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/bank/bank_document_files.h"
#include "records/invoices/received_invoice_files.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"
#include "common/table_passes.h"

namespace orb::closing {

namespace {

void Line(TMergeContext& c, std::string_view text) {
  if (c.Protocol) *c.Protocol += std::string(text) + "\r\n";
}

// Whether an existing data file carries the information record of its
// table's record length (a file that does not is not opened: the engine
// would try to rebuild it).
bool DataFileLooksSound(const std::string& name, uint16_t recordLength) {
  // The name comes without extension. A file shorter than the 21 bytes read here fails the read
  // and counts as unsound.
  std::ifstream in(shell::NativePath(name + ".DAT"), std::ios::binary);
  uint8_t info[21] = {};
  if (!in.read(reinterpret_cast<char*>(info), sizeof info)) return false;
  // The record length stands in bytes 12 to 15, lowest byte first: 2C 01 00 00 gives 0x12C, that
  // is 300.
  const uint32_t length =
      uint32_t(info[12]) | uint32_t(info[13]) << 8 | uint32_t(info[14]) << 16 | uint32_t(info[15]) << 24;
  return length == recordLength;
}

// A table of the kind under a name, opened; nullptr when it cannot be.
recfile::PRecordFile OpenTable(const std::function<void(recfile::PRecordFile&, std::string_view)>& setup,
                               const std::string& name, bool create) {
  // The result is either an open table, which the caller must hand to CloseTable, or nullptr with
  // the description already disposed of. No caller has to clean up after a failed opening.
  recfile::PRecordFile f = nullptr;
  setup(f, name);
  if (f == nullptr) return nullptr;
  // The record length to compare with is known only after the setup call. A table about to be
  // created has no file worth checking, so create skips the test.
  if (!create && !DataFileLooksSound(name, f->RecordLength)) {
    recfile::DisposeRecordFile(f);
    return nullptr;
  }
  const bool ok = create ? recfile::CreateAndOpenRecordFile(f) : recfile::OpenRecordFile(f);
  if (!ok) {
    recfile::DisposeRecordFile(f);
    return nullptr;
  }
  return f;
}
// Null is accepted, so callers may close a pair of which only one table was opened.
void CloseTable(recfile::PRecordFile& f) {
  if (f == nullptr) return;
  recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
}

std::string Period(int month, int year4) {
  // Adding 100 keeps the leading zero of the month: month 3 becomes "103", then "03", and with
  // year 2024 the result is "03-24".
  const std::string mm = std::to_string(100 + month).substr(1);
  return mm + "-" + std::to_string(year4).substr(2);
}

}  // namespace

// RenumberIndex stays 0, so bank documents keep their numbers and a repeated one is refused.
// LineOwner and SetLineOwner are left empty; the merge calls them only when RenumberIndex is set.
TMergeKind BankMergeKind() {
  using bank::TBankDocumentHeader;
  TMergeKind k;
  k.HeaderCode = bank::kBankHeaderFileCode;
  k.LineCode = bank::kBankLineFileCode;
  k.SetupHeader = bank::SetupBankDocumentHeaderTable;
  k.SetupLine = bank::SetupBankDocumentLineTable;
  k.Number = [](const uint8_t* h) {
    return common::TrimText(reinterpret_cast<const TBankDocumentHeader*>(h)->DOKLAD.view());
  };
  k.LineCount = [](const uint8_t* h) { return int(reinterpret_cast<const TBankDocumentHeader*>(h)->POCETVET); };
  k.SetPeriod = [](uint8_t* h, std::string_view p) { reinterpret_cast<TBankDocumentHeader*>(h)->OBDOBI = p; };
  k.SetLineKey = [](uint8_t* l, std::string_view owner, int j) {
    reinterpret_cast<bank::TBankDocumentLine*>(l)->DOKLADPORADI = bank::BankLineKey(owner, j);
  };
  return k;
}

TMergeKind AccountingDocumentsMergeKind() {
  using ledger::TAccountingDocumentHeader;
  using ledger::TAccountingDocumentLine;
  TMergeKind k;
  k.HeaderCode = ledger::kDocumentHeaderFileCode;
  k.LineCode = 66;
  k.SetupHeader = ledger::SetupDocumentHeaderFile;
  k.SetupLine = ledger::SetupDocumentLineFile;
  k.Number = [](const uint8_t* h) { return common::TrimText(ledger::AsDocumentHeader(h).DOKLAD.view()); };
  k.LineCount = [](const uint8_t* h) { return int(ledger::AsDocumentHeader(h).POCETRADKU); };
  k.SetPeriod = [](uint8_t* h, std::string_view p) { reinterpret_cast<TAccountingDocumentHeader*>(h)->UCETOBDOBI = p; };
  k.LineOwner = [](const uint8_t* h) { return ledger::AsDocumentHeader(h).CISLOVETY.str(); };
  k.SetLineOwner = [](uint8_t* h, std::string_view owner) {
    reinterpret_cast<TAccountingDocumentHeader*>(h)->CISLOVETY = common::RightAlignNumber(owner, 6);
  };
  k.SetLineKey = [](uint8_t* l, std::string_view owner, int j) {
    reinterpret_cast<TAccountingDocumentLine*>(l)->RADEKCISLO = ledger::DocumentLineKey(owner, j);
  };
  // A value other than 0 sends the merge down the renumbering branch, and it is also the index in
  // which the next free number is looked up. A kind that sets it must supply LineOwner and
  // SetLineOwner too.
  k.RenumberIndex = 3;
  return k;
}

// Goes through the months in order, appending each readable header and its lines to the yearly
// work files, which are created in the first pass and moved to their final names after the last.
// The global period and naming switches change during the run, so the code must not return before
// the restoring lines at the end.
void MergeMonthlyIntoYear(TMergeContext& c, TypSouboru kind) {
  const TMergeKind k = kind == tsBanka ? BankMergeKind() : AccountingDocumentsMergeKind();
  shell::TNamingState& naming = shell::Naming();
  const bool taxMode = naming.TaxRecordsMode;
  const std::string startPeriod = common::PeriodSettings.ucetniObdobi;
  const int year4 = shell::PeriodYear4();
  progress::Open(std::string("Převod : "_kam) + (kind == tsBanka ? "BANKA" : "POKLADNA"));
  recfile::PRecordFile yearHeader = nullptr, yearLine = nullptr;
  std::string yearHeaderName, yearLineName;
  for (int m = 1; m <= 12; ++m) {
    const std::string period = Period(m, year4);
    // The period is held in two global places; both are set together here and restored together at
    // the end, so that the file names asked for below belong to this month.
    common::PeriodSettings.ucetniObdobi = period;
    naming.UcetniObdobi = period;
    naming.TaxRecordsMode = false;
    const std::string monthHeaderName = shell::GetFileName(k.HeaderCode),
                      monthLineName = shell::GetFileName(k.LineCode);
    if (m == 1) {
      // The tax-records switch is on just while the two yearly names are formed. The month names
      // above were taken with it off, and the later passes need it off again.
      naming.TaxRecordsMode = true;
      yearHeaderName = shell::GetFileName(k.HeaderCode);
      yearLineName = shell::GetFileName(k.LineCode);
      naming.TaxRecordsMode = false;
      // Work files left by an earlier run are erased first, so that the merge starts from empty
      // tables.
      recfile::EraseRecordFileSet(yearHeaderName + "_N");
      recfile::EraseRecordFileSet(yearLineName + "_N");
      yearHeader = OpenTable(k.SetupHeader, yearHeaderName + "_N", true);
      yearLine = OpenTable(k.SetupLine, yearLineName + "_N", true);
      if (yearHeader == nullptr || yearLine == nullptr) {
        Line(c, "[!] Roční soubory nelze vytvořit [!]"_kam);
        c.Stopped = true;
        break;
      }
    }
    Line(c, std::string(kind == tsBanka ? "Banka : "_kam : "Pokladna, doklady : "_kam) +
                std::to_string(100 + m).substr(1) + "-" + std::to_string(year4));
    // A month without files has nothing to give (and no empty files are
    // made for it).
    if (c.Stopped || !shell::FileExists(monthHeaderName + ".DAT")) continue;
    recfile::PRecordFile header = OpenTable(k.SetupHeader, monthHeaderName, false);
    // A month with headers but no line file is still merged: line stays nullptr, the headers are
    // copied and each of their lines is reported as lacking.
    recfile::PRecordFile line =
        shell::FileExists(monthLineName + ".DAT") ? OpenTable(k.SetupLine, monthLineName, false) : nullptr;
    if (header == nullptr) {
      Line(c, std::string("[!] Soubor nelze otevřít : "_kam) + monthHeaderName + " [!]");
      CloseTable(line);
      continue;
    }
    progress::SetLine2(header->Description + " : " + period);
    const int32_t size = recfile::FileSizeInRecords(header);
    // The line buffer takes its size from the yearly table, because the month's line table may be
    // nullptr here.
    std::vector<uint8_t> h(header->RecordLength), l(yearLine->RecordLength), probe(yearHeader->RecordLength);
    uint32_t step = 0;
    // Data records run from 1 to size - 1: a size of 5 means that records 1 to 4 are read.
    for (int32_t n = 1; n < size && !c.Stopped; ++n) {
      progress::Step(step, uint32_t(size));
      if (progress::Interrupted()) {
        c.Stopped = true;
        break;
      }
      if (!recfile::ReadRecordAt(header, h.data(), n)) {
        // An unreadable record ends the month for both kinds. For accounting documents it also
        // stops the months that follow, while the bank merge goes on with the next month.
        if (kind == tsPokladna) c.Stopped = true;
        break;
      }
      if (recfile::IsPointerSet(h.data())) continue;
      const std::string number = k.Number(h.data());
      std::string oldOwner, newOwner;
      if (k.RenumberIndex) {
        oldOwner = k.LineOwner(h.data());
        common::NextFreeNumber(yearHeader, k.RenumberIndex, newOwner);
        k.SetLineOwner(h.data(), newOwner);
      } else {
        // The search works on a copy, so the month's record in h stays whole whatever the search
        // writes into its buffer.
        probe = h;
        // The first document with a number wins: a later one is reported and passed over together
        // with its lines.
        if (recfile::FindRecordByMainKey(yearHeader, probe.data())) {
          Line(c, std::string("[!] Duplicitní doklad : "_kam) + number + "[!]");
          continue;
        }
        // Not finding the number is the normal case here, so the status left by the search is
        // cleared before the next file operation.
        recfile::ResetEngineStatus();
        oldOwner = newOwner = number;
      }
      k.SetPeriod(h.data(), period);
      // The header is written before its lines. If it is refused, the loop moves on and no lines
      // without a header get into the yearly file.
      if (!recfile::AddRecordWithKeys(yearHeader, h.data())) {
        Line(c, std::string("[!] Doklad nelze zapsat : "_kam) + number + "[!]");
        continue;
      }
      ++c.Loaded;
      for (int j = 1; j <= k.LineCount(h.data()); ++j) {
        // The buffer is cleared for each line, so that nothing of the previous line remains beside
        // the new search key.
        std::fill(l.begin(), l.end(), 0);
        k.SetLineKey(l.data(), oldOwner, j);
        // A lacking line does not end the document. It is reported, the following numbers are
        // still tried, and the header keeps its line count.
        if (line == nullptr || !recfile::ReadRecordByMainKey(line, l.data())) {
          recfile::ResetEngineStatus();
          Line(c, std::string("[!] Doklad "_kam) + number + std::string(" : chybí řádek ["_kam) + std::to_string(j) +
                      "] [!]");
          continue;
        }
        // The read has filled the buffer with the month's record, old key included, so the key is
        // set again for the yearly file. For bank documents both owners are equal and the key
        // stays as it was.
        k.SetLineKey(l.data(), newOwner, j);
        recfile::AddRecordWithKeys(yearLine, l.data());
      }
    }
    CloseTable(line);
    CloseTable(header);
  }
  progress::Close();
  // Both yearly tables must be closed before their file sets are renamed. The line set is moved
  // only after the header set has gone over.
  CloseTable(yearLine);
  CloseTable(yearHeader);
  if (!yearHeaderName.empty() && !(ReplaceRecordFileSet(yearHeaderName + "_N", yearHeaderName) &&
                                   ReplaceRecordFileSet(yearLineName + "_N", yearLineName)))
    Line(c, "[!] Roční soubory nelze přejmenovat [!]"_kam);
  // The loop is left by break, never by return, so its ways out all pass here and the caller gets
  // back the period and mode it had.
  naming.TaxRecordsMode = taxMode;
  common::PeriodSettings.ucetniObdobi = startPeriod;
  naming.UcetniObdobi = startPeriod;
}

// The period and owner accessors stay empty because the archive loader does not call them.
// Invoices keep their numbers, and their lines are keyed by invoice number and line number.
TMergeKind ReceivedArchiveMergeKind() {
  using invoices::TReceivedInvoiceHeader;
  TMergeKind k;
  k.HeaderCode = invoices::kReceivedInvoiceYearHeaderFileCode;
  k.LineCode = invoices::kReceivedInvoiceYearLineFileCode;
  k.SetupHeader = invoices::InitReceivedInvoiceHeaderFile;
  k.SetupLine = invoices::InitReceivedInvoiceLineFile;
  k.Number = [](const uint8_t* h) { return reinterpret_cast<const TReceivedInvoiceHeader*>(h)->CISLOFA.str(); };
  k.LineCount = [](const uint8_t* h) { return int(reinterpret_cast<const TReceivedInvoiceHeader*>(h)->VETYB141); };
  k.SetLineKey = [](uint8_t* l, std::string_view invoice, int j) {
    reinterpret_cast<invoices::TReceivedInvoiceLine*>(l)->CISRADKU = common::MakeCodeWithSuffix(invoice, j);
  };
  return k;
}

void LoadOneYearArchive(TMergeContext& c, const TMergeKind& k, recfile::TRecordFile* commonHeader,
                        recfile::TRecordFile* commonLines, recfile::TRecordFile* yearHeader,
                        recfile::TRecordFile* yearLines) {
  // An empty archive leaves no line in the protocol and opens no progress window.
  if (recfile::UsedRecordCount(yearHeader) == 0) return;
  progress::Open("Načtení dat ročního archívu"_kam);
  progress::SetLine1(std::string("Nový archív : "_kam) + shell::FileNamePart(commonHeader->Name) + ".DAT");
  progress::SetLine2(std::string("Roční data* : "_kam) + shell::FileNamePart(yearHeader->Name) + ".DAT");
  Line(c, std::string("Načtení souboru : <"_kam) + yearHeader->Name + ".DAT> ===");
  const int32_t size = recfile::FileSizeInRecords(yearHeader);
  std::vector<uint8_t> h(yearHeader->RecordLength), probe(commonHeader->RecordLength), l(yearLines->RecordLength);
  uint32_t step = 0;
  for (int32_t n = 1; n < size; ++n) {
    progress::Step(step, uint32_t(size));
    // Unlike in the monthly merge, an unreadable record is merely skipped and the rest of the
    // archive is still loaded.
    if (!recfile::ReadRecordAt(yearHeader, h.data(), n) || recfile::IsPointerSet(h.data())) continue;
    const std::string key = k.Number(h.data());
    probe = h;
    if (recfile::FindRecordByMainKey(commonHeader, probe.data())) {
      Line(c, std::string("Záznam ["_kam) + key + std::string("] už v archívu existuje ..."_kam));
      continue;
    }
    recfile::ResetEngineStatus();
    // Lines go in before the header. The header alone decides whether an invoice counts as
    // present, so one whose header did not get written is taken again by the next run.
    for (int j = 1; j <= k.LineCount(h.data()); ++j) {
      std::fill(l.begin(), l.end(), 0);
      k.SetLineKey(l.data(), key, j);
      if (recfile::ReadRecordByMainKey(yearLines, l.data())) {
        recfile::SaveRecord(commonLines, l.data());
      } else {
        recfile::ResetEngineStatus();
        Line(c, std::string("Záznam ["_kam) + key + std::string("] : chybí řádek ["_kam) + std::to_string(j) + "] ...");
      }
    }
    // Loaded counts headers, not lines, and runs on over the archives loaded with the same
    // context.
    if (recfile::AddRecordWithKeys(commonHeader, h.data())) ++c.Loaded;
  }
  progress::Close();
}

void LoadYearArchive(std::string& protocol) {
  TMergeContext c;
  c.Protocol = &protocol;
  const TMergeKind k = ReceivedArchiveMergeKind();
  shell::TNamingState& naming = shell::Naming();
  const bool split = naming.YearSplitArchives;
  // One file code yields both names: with the switch off the common archive, with it on the
  // per-year one. The caller's setting is restored as soon as the four names are known.
  naming.YearSplitArchives = false;
  const std::string commonHeaderName = shell::GetFileName(k.HeaderCode),
                    commonLineName = shell::GetFileName(k.LineCode);
  naming.YearSplitArchives = true;
  const std::string yearHeaderBare = shell::FileNamePart(shell::GetFileName(k.HeaderCode));
  const std::string yearLineBare = shell::FileNamePart(shell::GetFileName(k.LineCode));
  naming.YearSplitArchives = split;
  recfile::PRecordFile commonHeader =
      OpenTable(k.SetupHeader, commonHeaderName, !shell::FileExists(commonHeaderName + ".DAT"));
  recfile::PRecordFile commonLines =
      OpenTable(k.SetupLine, commonLineName, !shell::FileExists(commonLineName + ".DAT"));
  if (commonHeader == nullptr || commonLines == nullptr) {
    Line(c, std::string("[!] Archív nelze otevřít : "_kam) + commonHeaderName + " [!]");
    CloseTable(commonHeader);
    CloseTable(commonLines);
    return;
  }
  Line(c, std::string("Soubor archívu  : <"_kam) + commonHeaderName + ".DAT> ***");
  // The per-year archives: the year digits at places 5 and 6 of the name.
  std::string mask = yearHeaderBare;
  if (mask.size() >= 6) mask[4] = mask[5] = '?';
  mask += ".DAT";
  // The working folder comes first, so where both folders hold the same invoice, its copy is kept
  // and the one from the archive folder is reported as already present.
  for (const std::string& folder : {shell::GetWorkingFolder(), shell::GetArchiveFolder() + "\\"}) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(shell::NativePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // The mask also matches the common archive, whose name has "#" at these places; asking for a
      // digit at index 4 keeps it out.
      if (it->is_regular_file(ec) && shell::MaskMatches(mask, name) && name.size() > 5 && name[4] >= '0' &&
          name[4] <= '9')
        names.push_back(name);
    }
    // Directory order is not defined, so the names are sorted to make the loading order, and with
    // it the choice among duplicates, repeatable. The order is by digits: "05" comes before "98".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string header = yearHeaderBare, lines = yearLineBare;
      // Only the year digits are taken from the found file; the rest comes from the program's own
      // names, so header and lines always belong to the same year.
      header[4] = lines[4] = name[4];
      header[5] = lines[5] = name[5];
      const std::string base = folder.back() == '\\' ? folder : folder + "\\";
      // The common archive is open as the target at this point and must not be read as a source
      // too. Upper case on both sides makes the comparison independent of letter case.
      if (shell::UpperAscii(base + header) == shell::UpperAscii(commonHeaderName)) continue;
      recfile::PRecordFile yh = OpenTable(k.SetupHeader, base + header, false);
      recfile::PRecordFile yl =
          shell::FileExists(base + lines + ".DAT") ? OpenTable(k.SetupLine, base + lines, false) : nullptr;
      // Both tables are required here. An archive without its line file is passed over as a whole,
      // whereas the monthly merge takes headers alone.
      if (yh == nullptr || yl == nullptr) {
        // An archive that does not open is passed over, not the end of the run.
        Line(c, std::string("[!] Archív nelze otevřít : "_kam) + base + header + " [!]");
      } else {
        LoadOneYearArchive(c, k, commonHeader, commonLines, yh, yl);
      }
      CloseTable(yl);
      CloseTable(yh);
    }
  }
  CloseTable(commonLines);
  CloseTable(commonHeader);
  Line(c, std::string("Načteno záznamů : <"_kam) + std::to_string(c.Loaded) + ">");
}

void MergeYearDataFiles(std::string& protocol) {
  TMergeContext c;
  c.Protocol = &protocol;
  Line(c, std::string("Sloučení datových souborů - rok ["_kam) + std::to_string(shell::PeriodYear4()) + "]:");
  MergeMonthlyIntoYear(c, tsBanka);
  MergeMonthlyIntoYear(c, tsPokladna);
}

}  // namespace orb::closing
