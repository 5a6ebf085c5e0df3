/*
 * Gives the external closing its sources, the rules for closing marks and the output settings. A
 * source is opened, walked and closed through the functions in ExternalClosingSources. The walk
 * turns each live header into a TClosingDocument and hands it to the run's visit, which can ask
 * for the items and change the marks; when it answers true, the marks go back into the header
 * image and the record is rewritten. Here only the accounting documents have a real source, while
 * the other three start as empty ones that leave a log line.
 */
#include "closing/core/external_accounting.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "closing/core/period_closing.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_posting.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
std::string Trim(std::string_view t) { return common::TrimText(t); }

// ---- The accounting documents of the current period -------------------------

bool DocumentsOpen() { return ledger::OpenAccountingDocumentFiles() == 0; }

int32_t DocumentsCount() { return recfile::UsedRecordCount(ledger::DocumentWorkArea().HeaderFile); }

TClosingSourceLayout DocumentsLayout() {
  using ledger::TAccountingDocumentHeader;
  TClosingSourceLayout l;
  l.Read = [](const uint8_t* image) {
    const TAccountingDocumentHeader& h = ledger::AsDocumentHeader(image);
    TClosingDocument doc;
    doc.Number = Trim(h.DOKLAD.view());
    doc.LineCount = h.POCETRADKU;
    doc.Mark = h.CISUZA;
    doc.MarkDate = h.DATUZA;
    return doc;
  };
  l.Items = [](const uint8_t* image) {
    const TAccountingDocumentHeader& h = ledger::AsDocumentHeader(image);
    std::vector<TClosingItem> out;
    // The header's KC_MADATI alone decides the type, so all items of a document are of one type:
    // issued when it is non-zero, received otherwise.
    const bool issued = h.KC_MADATI.ToDouble() != 0.0;
    for (int j = 1; j <= h.POCETRADKU; ++j) {
      ledger::TAccountingDocumentLine l{};
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), j);
      // The image holds only the key built from CISLOVETY and the line number until the read fills
      // it. A missing line is passed over, so there may be fewer items than POCETRADKU.
      if (!ReadClosingLine(ledger::DocumentWorkArea().LineFile, ledger::Bytes(l))) continue;
      TClosingItem i;
      i.Type = issued ? kIssuedItem : kReceivedItem;
      i.Document = h.DOKLAD.str();
      i.IssueDate = h.DATVYST;
      i.DueDate = h.DATSPLAT;
      i.PartnerAccount = h.SUAUR.str();
      i.Invoice = h.CISLOFA.str();
      i.Account = l.SUAUS.str();
      i.Amount = l.CASTKA.ToDouble();
      i.CostCentre = l.ZAVSTRED.str();
      i.Order = l.ZAKAZKA.str();
      i.Machine = l.STROJ.str();
      i.Performance = l.VYKON.str();
      i.Plot = l.POZEMSTAJ.str();
      if (issued) {
        i.StockItem = l.SKLPOLOZKA.str().substr(0, 11);
        i.Quality = l.JAKOST.str();
        i.SalesChannel = l.ODBYTCESTA.str();
        i.Pieces = l.KUSY.ToDouble();
        i.Quantity = l.MNOZSTVI.ToDouble();
      } else {
        i.Text = h.TEXTPLATBY.str();
      }
      out.push_back(std::move(i));
    }
    return out;
  };
  // Only the mark and its date go back; other changes a visit makes to doc are dropped.
  l.Write = [](const TClosingDocument& doc, uint8_t* image) {
    TAccountingDocumentHeader& h = *reinterpret_cast<TAccountingDocumentHeader*>(image);
    h.CISUZA = doc.Mark;
    h.DATUZA = doc.MarkDate;
  };
  return l;
}

// A source a module has not stored: nothing to read, said in the log.
void StandInSource(TClosingSource& s, std::string_view what) {
  // Copied into the lambda, which runs when the text behind what may be gone. Open still answers
  // true, so the source counts as opened and simply has no documents.
  const std::string text(what);
  s.Open = [text] {
    WriteProgramLogLine(std::string("Uzávěrka pro externí účetnictví: "_kam) + text + std::string(" nepřevzaty"_kam));
    return true;
  };
  s.Close = [] {};
  s.LiveCount = [] { return int32_t(0); };
  s.Walk = [](const TClosingVisit&) {};
}

}  // namespace

TExternalClosingSources::TExternalClosingSources() {
  StandInSource(Received, "přijaté faktury"_kam);
  StandInSource(Issued, "vystavené faktury"_kam);
  StandInSource(Bank, "bankovní výpisy"_kam);
  Received.ClearedDate = Issued.ClearedDate = -1;
  Documents.Open = DocumentsOpen;
  Documents.Close = [] { ledger::CloseAccountingDocumentFiles(); };
  Documents.LiveCount = DocumentsCount;
  // The header file is looked up at each walk, because this constructor runs before the files are
  // opened.
  Documents.Walk = [](const TClosingVisit& visit) {
    WalkClosingSource(ledger::DocumentWorkArea().HeaderFile, visit, DocumentsLayout());
  };
}
TExternalClosingSources ExternalClosingSources;

// The visit should leave the main key's fields alone: a new key could move the record within the
// order being walked.
void WalkHeadersByMainKey(recfile::TRecordFile* table, const std::function<bool(uint8_t* image)>& visit) {
  if (table == nullptr) return;
  std::vector<uint8_t> image(table->RecordLength), old(table->RecordLength);
  int32_t number = 0;
  std::string key;
  if (!recfile::ClearKeyPosition(table, 1)) return;
  while (recfile::ReadNextByKey(table, image.data(), 1, number, key)) {
    if (recfile::IsPointerSet(image.data())) continue;
    // UpdateRecord takes both images, so the old one is saved before visit can change it.
    old = image;
    if (visit(image.data())) recfile::UpdateRecord(table, old.data(), image.data(), number);
  }
  // The loop ends with a read that fails; its status is cleared so that later code does not take
  // it for an error.
  recfile::ResetEngineStatus();
}

// Lines are read only if visit calls items, so a document it passes over costs just its header.
void WalkClosingSource(recfile::TRecordFile* table, const TClosingVisit& visit, const TClosingSourceLayout& layout) {
  WalkHeadersByMainKey(table, [&](uint8_t* image) {
    TClosingDocument doc = layout.Read(image);
    if (!visit(doc, [&] { return layout.Items(image); })) return false;
    layout.Write(doc, image);
    return true;
  });
}

bool ReadClosingLine(recfile::TRecordFile* lines, uint8_t* image) {
  if (lines != nullptr && recfile::ReadRecordByMainKey(lines, image)) return true;
  recfile::ResetEngineStatus();
  WarningHook("Záznam nebyl nalezen !"_kam);
  return false;
}

// Also drops the sources that modules have stored; they have to be stored again afterwards.
void ResetExternalClosingSources() { ExternalClosingSources = TExternalClosingSources(); }

// Mark 0 means open, 255 closed by a monthly closing, other values the number of an extraordinary
// one. With closing 3, the extraordinary mode takes a document marked 0 and leaves one marked 2.
// The monthly mode sets both to 255 but writes the items of the first alone, as the second already
// has a closing; write must therefore be worked out before mark changes.
TClosingRuleResult ApplyClosingMarkRule(uint8_t mode, uint8_t closing, uint8_t& mark, int32_t& date,
                                        int32_t workingDate, int32_t clearedDate, bool bank) {
  TClosingRuleResult r;
  switch (mode) {
    case ecmExtraordinary:
      if (mark == 0) {
        r.write = r.changed = true;
        mark = closing;
        date = workingDate;
      }
      break;
    case ecmMonthly:
      if (mark != kMonthlyClosingMark) {
        r.write = mark == 0;
        r.changed = r.found = true;
        mark = kMonthlyClosingMark;
        date = workingDate;
      }
      break;
    case ecmCancelExtraordinary:
      // The test for 0 keeps a closing number of 0 from matching every open document. Bank
      // statements must also carry a date above 0.
      if (mark == closing && mark != 0 && (!bank || date > 0)) {
        r.changed = r.cancelled = true;
        mark = 0;
        date = clearedDate;
      }
      break;
    default:
      if (mark == kMonthlyClosingMark) {
        r.changed = r.cancelled = true;
        mark = 0;
        date = clearedDate;
      }
      break;
  }
  return r;
}

// Unlike the closing mark, the monthly mode sets mark and date without a test. A payment already
// at 255 with another date therefore gets the working date and counts as changed, which is why the
// answer compares both values with the old ones.
bool ApplyPaymentMarkRule(uint8_t mode, uint8_t closing, uint8_t& mark, int32_t& date, int32_t workingDate,
                          int32_t clearedDate) {
  const uint8_t oldMark = mark;
  const int32_t oldDate = date;
  switch (mode) {
    case ecmExtraordinary:
      if (mark == 0) {
        mark = closing;
        date = workingDate;
      }
      break;
    case ecmMonthly:
      mark = kMonthlyClosingMark;
      date = workingDate;
      break;
    case ecmCancelExtraordinary:
      if (mark == closing && mark != 0) {
        mark = 0;
        date = clearedDate;
      }
      break;
    default:
      if (mark == kMonthlyClosingMark) {
        mark = 0;
        date = clearedDate;
      }
      break;
  }
  return mark != oldMark || date != oldDate;
}

// A blank setting becomes "A:\", and "C:\EXP" becomes "C:\EXP\" before it is resolved. An empty
// result means the folder did not resolve, so callers must test for it.
std::string ExternalOutputFolder() {
  std::string folder = Trim(Ins().TransferFolder.view());
  if (folder.empty()) folder = "A:";
  if (folder.back() != '\\') folder += '\\';
  std::string native;
  char letter = 0;
  if (!ResolveDrivePath(folder, native, letter)) return {};
  return native;
}

TExternalOutputSettings ExternalOutputSettings(uint8_t mode) {
  TExternalOutputSettings s;
  s.Kind = Ins().VystupniSoubor;
  s.Folder = ExternalOutputFolder();
  s.TextTemplate = Trim(Ins().FnDelimit.view());
  if (s.TextTemplate.empty()) s.TextTemplate = "UI2ORB??.???";
  s.BinaryName = Trim(Ins().FnBinarni.view());
  if (s.BinaryName.empty()) s.BinaryName = "CS0D01.DAT";
  s.Place = Ins().PlaceOfEntryCode ? Ins().PlaceOfEntryCode : 'A';
  s.Period = common::PeriodSettings.ucetniObdobi;
  s.Monthly = mode == ecmMonthly;
  s.ClosingNumber = uint8_t(Ins().Uzaverka + 1);
  // Phase and batch are forced into range, so an unset 0 becomes 1 in both.
  s.Phase = std::clamp<int>(Ins().ExtClosing518, 1, 2);
  s.Batch = std::clamp<int>(Ins().ExtClosing520, 1, 999);
  // The district and enterprise numbers of the user record.
  s.IdOkresu = int32_t(shell::UserRecord().IdOkresu);
  s.IdPodniku = int32_t(shell::UserRecord().IdPodniku);
  s.WorkingDate = common::WorkingDate();
  s.WorkplaceSwitch = shell::StartOptions().InternalInvoices;  // the start switch /I
  s.RecomputeQuantity = Ins().PrepocitatMnozstvi != 0;
  s.MilkPrefix = Trim(Ins().SklPolMleko.view());
  return s;
}

}  // namespace orb::closing
