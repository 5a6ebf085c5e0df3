/*
 * Builds the yearly document files out of the twelve monthly ones, first for bank documents and
 * then for accounting documents. A TMergeKind supplies the file codes, set-up routines and field
 * access of one kind of document, so a single loop can copy headers and their lines as raw bytes.
 * The loop finds its files by switching the global period and naming state month by month, and
 * puts that state back at the end. Findings go as text lines into the caller's protocol.
 */
#include "closing/data_merge.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/link_export_paths.h"
#include "ledger/accounting_documents.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/startup/file_names.h"
#include "shell/startup/folders.h"
#include "shell/startup/paths.h"
#include "ui/common/number_text.h"
#include "ui/common/periods.h"
#include "ui/entry/progress.h"
#include "ui/lists/table_passes.h"

namespace orb::closing {

namespace {

// Without a protocol the text is dropped, so callers need not test for one.
void Line(TMergeContext& c, std::string_view text) {
  if (c.Protocol) *c.Protocol += std::string(text) + "\r\n";
}

// A table of the kind under a name, opened; nullptr when it cannot be.
recfile::PRecordFile OpenTable(const std::function<void(recfile::PRecordFile&, std::string_view)>& setup,
                               const std::string& name, bool create) {
  // A table that cannot be opened or created is disposed of here, so a caller that gets nullptr
  // has nothing to release.
  recfile::PRecordFile f = nullptr;
  setup(f, name);
  if (f == nullptr) return nullptr;
  const bool ok = create ? recfile::CreateAndOpenRecordFile(f) : recfile::OpenRecordFile(f);
  if (!ok) {
    recfile::DisposeRecordFile(f);
    return nullptr;
  }
  return f;
}
// Accepts nullptr, so the merge can close its tables without knowing which of them were opened.
void CloseTable(recfile::PRecordFile& f) {
  if (f == nullptr) return;
  recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
}

// Adding 100 and dropping the first digit keeps the leading zero: month 3 gives 103 and then "03",
// so March 2024 becomes "03-24". The year must have four digits.
std::string Period(int month, int year4) {
  const std::string mm = std::to_string(100 + month).substr(1);
  return mm + "-" + std::to_string(year4).substr(2);
}

}  // namespace

// Until a routine is stored here the answer is false, and the bank merge only writes a line to the
// protocol.
THook<bool(TMergeKind&)> BankMergeKindHook([](TMergeKind&) { return false; });

// Describes the accounting documents to the merge. Header and lines are tied by CISLOVETY and not
// by the document number, which serves the messages here.
TMergeKind AccountingDocumentsMergeKind() {
  using ledger::TAccountingDocumentHeader;
  using ledger::TAccountingDocumentLine;
  TMergeKind k;
  k.HeaderCode = ledger::kDocumentHeaderFileCode;
  k.LineCode = 66;
  k.SetupHeader = ledger::SetupDocumentHeaderFile;
  k.SetupLine = ledger::SetupDocumentLineFile;
  k.Number = [](const uint8_t* h) { return ui::TrimText(ledger::AsDocumentHeader(h).DOKLAD.view()); };
  k.LineCount = [](const uint8_t* h) { return int(ledger::AsDocumentHeader(h).POCETRADKU); };
  k.SetPeriod = [](uint8_t* h, std::string_view p) {
    reinterpret_cast<TAccountingDocumentHeader*>(h)->UCETOBDOBI = p;
  };
  k.LineOwner = [](const uint8_t* h) { return ledger::AsDocumentHeader(h).CISLOVETY.str(); };
  k.SetLineOwner = [](uint8_t* h, std::string_view owner) {
    reinterpret_cast<TAccountingDocumentHeader*>(h)->CISLOVETY = ui::RightAlignNumber(owner, 6);
  };
  k.SetLineKey = [](uint8_t* l, std::string_view owner, int j) {
    reinterpret_cast<TAccountingDocumentLine*>(l)->RADEKCISLO = ledger::DocumentLineKey(owner, j);
  };
  // A value other than zero makes the merge give each header a new owner number, looked up through
  // this index of the year file; zero would make it look for duplicates instead.
  k.RenumberIndex = 3;
  return k;
}

// Changes the global period, the naming period and TaxRecordsMode while it runs and restores them
// on its last lines. Once the loop has begun, leave it by break and never by return, or the rest
// of the program would go on with a wrong month. A missing or unreadable month does not end the
// merge; it goes on with the next one.
void MergeMonthlyIntoYear(TMergeContext& c, TypSouboru kind) {
  TMergeKind k;
  if (kind == tsBanka) {
    if (!BankMergeKindHook(k)) {
      Line(c, "[!] BANKA : bankovní doklady nejsou k dispozici, nepřevedeno [!]"_kam);
      return;
    }
  } else {
    k = AccountingDocumentsMergeKind();
  }
  shell::TNamingState& naming = shell::Naming();
  const bool taxMode = naming.TaxRecordsMode;
  const std::string startPeriod = ui::PeriodSettings.ucetniObdobi;
  const int year4 = shell::PeriodYear4();
  ui::OpenProgressWindow(std::string("Převod : "_kam) + (kind == tsBanka ? "BANKA" : "POKLADNA"));
  recfile::PRecordFile yearHeader = nullptr, yearLine = nullptr;
  std::string yearHeaderName, yearLineName;
  for (int m = 1; m <= 12; ++m) {
    const std::string period = Period(m, year4);
    ui::PeriodSettings.ucetniObdobi = period;
    naming.UcetniObdobi = period;
    naming.TaxRecordsMode = false;
    const std::string monthHeaderName = shell::GetFileName(k.HeaderCode), monthLineName = shell::GetFileName(k.LineCode);
    // The year names are asked for once, with TaxRecordsMode on for just these two calls; the
    // monthly names need it off.
    if (m == 1) {
      naming.TaxRecordsMode = true;
      yearHeaderName = shell::GetFileName(k.HeaderCode);
      yearLineName = shell::GetFileName(k.LineCode);
      naming.TaxRecordsMode = false;
      // The year files are built under names ending in "_N" and take their final names only after
      // the loop. Erasing first removes what an earlier run may have left under these names.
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
    recfile::PRecordFile line = shell::FileExists(monthLineName + ".DAT") ? OpenTable(k.SetupLine, monthLineName, false)
                                                                          : nullptr;
    if (header == nullptr) {
      Line(c, std::string("[!] Soubor nelze otevřít : "_kam) + monthHeaderName + " [!]");
      CloseTable(line);
      continue;
    }
    ui::SetProgressLine2(std::string(shell::FileNamePart(monthHeaderName)) + " : " + period);
    const int32_t size = recfile::FileSizeInRecords(header);
    // The line buffer takes its length from the year file, because the month may have no line file
    // and its pointer is then nullptr.
    std::vector<uint8_t> h(header->RecordLength), l(yearLine->RecordLength), probe(yearHeader->RecordLength);
    uint32_t step = 0;
    // Slot 0 is the file's own header, so a size of 4 means records 1 to 3.
    for (int32_t n = 1; n < size && !c.Stopped; ++n) {
      ui::StepProgress(step, uint32_t(size));
      if (ui::ProgressState().InterruptRequested) {
        c.Stopped = true;
        break;
      }
      // A read error ends the month for either kind; for tsPokladna it also stops the months that
      // follow.
      if (!recfile::ReadRecordAt(header, h.data(), n)) {
        if (kind == tsPokladna) c.Stopped = true;
        break;
      }
      if (recfile::IsPointerSet(h.data())) continue;
      const std::string number = k.Number(h.data());
      std::string oldOwner, newOwner;
      if (k.RenumberIndex) {
        // The old owner must be read before the new one overwrites it, because the month's lines
        // are still stored under it. If a February document 1 becomes 41, its lines are read under
        // 1 and written under 41.
        oldOwner = k.LineOwner(h.data());
        ui::NextFreeNumber(yearHeader, k.RenumberIndex, newOwner);
        k.SetLineOwner(h.data(), newOwner);
      } else {
        // The search gets a copy, so the header waiting to be written cannot be changed by it.
        // When the key is already in the year file, the document is reported and left out together
        // with its lines, and the earlier one stays.
        probe = h;
        if (recfile::FindRecordByMainKey(yearHeader, probe.data())) {
          Line(c, std::string("[!] Duplicitní doklad : "_kam) + number + "[!]");
          continue;
        }
        // Not finding the key is the wanted result here, so the status it leaves is cleared before
        // the next file operation.
        recfile::ResetEngineStatus();
        oldOwner = newOwner = number;
      }
      k.SetPeriod(h.data(), period);
      // A header that cannot be written is not counted, and its lines are skipped so that none are
      // stored without an owner.
      if (!recfile::AddRecordWithKeys(yearHeader, h.data())) {
        Line(c, std::string("[!] Doklad nelze zapsat : "_kam) + number + "[!]");
        continue;
      }
      ++c.Loaded;
      for (int j = 1; j <= k.LineCount(h.data()); ++j) {
        // The buffer still holds the previous line, so it is emptied before the search key is put
        // in.
        std::fill(l.begin(), l.end(), 0);
        k.SetLineKey(l.data(), oldOwner, j);
        // With no line file, every line the header announces is reported as missing, while the
        // header itself stays in the year file.
        if (line == nullptr || !recfile::ReadRecordByMainKey(line, l.data())) {
          recfile::ResetEngineStatus();
          Line(c, std::string("[!] Doklad "_kam) + number + std::string(" : chybí řádek ["_kam) + std::to_string(j) +
                      "] [!]");
          continue;
        }
        // The read has brought back the old key, so the new one must be set before the line is
        // added.
        k.SetLineKey(l.data(), newOwner, j);
        recfile::AddRecordWithKeys(yearLine, l.data());
      }
    }
    CloseTable(line);
    CloseTable(header);
  }
  ui::CloseProgressWindow();
  // The year files must be closed before their sets are renamed. The line set is replaced only if
  // the header set was, as the second call is not made after a failure of the first.
  CloseTable(yearLine);
  CloseTable(yearHeader);
  if (!yearHeaderName.empty() && !(ReplaceRecordFileSet(yearHeaderName + "_N", yearHeaderName) &&
                                   ReplaceRecordFileSet(yearLineName + "_N", yearLineName)))
    Line(c, "[!] Roční soubory nelze přejmenovat [!]"_kam);
  naming.TaxRecordsMode = taxMode;
  ui::PeriodSettings.ucetniObdobi = startPeriod;
  naming.UcetniObdobi = startPeriod;
}

// One context serves both kinds, so Loaded adds up over them, and the text is appended to whatever
// the caller's protocol already holds.
void MergeYearDataFiles(std::string& protocol) {
  TMergeContext c;
  c.Protocol = &protocol;
  Line(c, std::string("Sloučení datových souborů - rok ["_kam) + std::to_string(shell::PeriodYear4()) + "]:");
  MergeMonthlyIntoYear(c, tsBanka);
  MergeMonthlyIntoYear(c, tsPokladna);
}

}  // namespace orb::closing
