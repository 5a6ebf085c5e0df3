/*
 * Stores and sums the entries kept for an invoice on an account. NormalizeMicroSaldoRecord gives a
 * record its stored form and also shapes the search prefix, so that lookups meet the keys of
 * stored entries. Either the running or the opening file is opened into the state that
 * MicroSaldo() returns, and ZeroMicroSaldo empties the file held there. The sums and lists take a
 * file from their caller instead and share WalkInvoiceEntries, each with its own rule for when to
 * stop.
 */
#include "ledger/core/micro_saldo.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/normalisers.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

template <size_t N>
std::string_view Full(const TStr<N>& field) {
  return {field.s, N};
}

template <size_t N>
void SetPadded(TStr<N>& field, std::string_view text) {
  // The copy is made before the field is written, since the text may be a view of that same field.
  std::string t(text.substr(0, std::min(text.size(), N)));
  t.resize(N, ' ');
  field.Assign(t);
}

// A number text right-aligned in its width, "0" when blank or zero.
std::string Aligned(std::string_view text, int width) {
  const std::string t = common::TrimText(text);
  return common::RightAlignNumber(common::IsBlankOrZero(t) ? std::string_view("0") : std::string_view(t), width);
}

// The long and the short form of a number: the long one is built from the
// short one when it is empty, else the short one is its last six.
void Complete(TStr<10>& longForm, TStr<6>& shortForm) {
  if (common::TrimText(longForm.view()).empty()) {
    longForm.Assign(Aligned(shortForm.view(), 10));
  } else {
    longForm.Assign(Aligned(longForm.view(), 10));
  }
  // Taken from the long form in both cases, so the pair agrees: "1234567890" gives "567890".
  shortForm.Assign(longForm.view().substr(4, 6));
}

}  // namespace

// The plain "0" texts get their stored width from the normalising at the end. Type 'X' is the one
// ZeroMicroSaldo leaves in the file.
void InitMicroSaldoRecord(TMicroSaldoRecord& r) {
  ClearMicroSaldoRecord(r);
  r.SuAu.Assign("0");
  r.OBDOBI.Assign(shell::Naming().UcetniObdobi);
  r.FAKTURA.Assign("0");
  r.DOKLAD.Assign("0");
  r.ICO.Assign("0");
  r.DATUM = common::WorkingDate();
  r.CAS = common::CurrentTime();
  r.TYP = 'X';
  r.DRUH = mskNote;
  NormalizeMicroSaldoRecord(r);
}

void NormalizeMicroSaldoRecord(TMicroSaldoRecord& r) {
  // The link is lost here, so a caller that must know whether the record was deleted tests it
  // first, as ConvertOldMicroSaldoRecord does.
  std::memset(r.Link, 0, sizeof r.Link);
  Complete(r.FAKTURA, r.FakturaShort);
  Complete(r.KLIC, r.KlicShort);
  r.DOKLAD.Assign(Aligned(r.DOKLAD.view(), 6));
  SetPadded(r.TEXT, r.TEXT.view());
  const std::string ico = common::TrimText(r.ICO.view());
  r.ICO.Assign(codelists::NormalizeCompanyId(ico.empty() ? std::string_view("0") : std::string_view(ico)));
  r.SuAu.Assign(codelists::NormalizeAccount(r.SuAu.view()));
  SetPadded(r.OBDOBI, r.OBDOBI.view());
}

// On entry `length` is that of the old image, on success that of the new one. A deleted record
// gives false and leaves the new image and the length alone.
bool ConvertOldMicroSaldoRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kMicroSaldoRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kMicroSaldoRecordLength));
  TMicroSaldoRecord& r = *reinterpret_cast<TMicroSaldoRecord*>(newImage);
  // A shorter image has its long invoice and key numbers emptied, so that normalising builds them
  // from the six-character forms. An image of full length keeps its long numbers.
  if (length < kMicroSaldoRecordLength) {
    r.FAKTURA.Assign("");
    r.KLIC.Assign("");
  }
  NormalizeMicroSaldoRecord(r);
  length = kMicroSaldoRecordLength;
  return true;
}

// ---- The file ----

std::string GetMikrosaldoFileName() { return shell::GetMikrosaldoFolder() + "_MSALDO"; }
std::string GetMikrosaldoOpeningName() { return shell::GetMikrosaldoFolder() + "PSMSALDO"; }

void SetupMicroSaldoFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Description = "Mikrosaldo";
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kMicroSaldoKeyCount;
  file->RecordLength = kMicroSaldoRecordLength;
  file->Temporary = 0;
  file->KeyBuilder = BuildMicroSaldoKey;
  file->DescribeKeys = DescribeMicroSaldoKeys;
  file->ConvertRecord = ConvertOldMicroSaldoRecord;
  file->AccessArea = kMicroSaldoAccessCommand;
}

namespace {

void OpenMicroSaldoNamed(const std::string& name) {
  TMicroSaldoState& s = MicroSaldo();
  // The running and the opening file share this one state: while either is open, a request for the
  // other changes nothing.
  if (s.File != nullptr) return;
  s.Record = std::make_unique<TMicroSaldoRecord>();
  s.Old = std::make_unique<TMicroSaldoRecord>();
  ClearMicroSaldoRecord(*s.Record);
  ClearMicroSaldoRecord(*s.Old);
  SetupMicroSaldoFile(s.File, name);
  // A new installation has no file yet: it is made empty. A file that
  // exists and cannot be opened is never made anew over its records.
  platform::TDosError err = platform::deNone;
  const bool exists = platform::FileExists(name + ".DAT", err);
  if (exists ? recfile::OpenRecordFile(s.File) : recfile::CreateAndOpenRecordFile(s.File)) return;
  recfile::DisposeRecordFile(s.File);
  s.File = nullptr;
  s.Record.reset();
  s.Old.reset();
  Halt(501);
}

}  // namespace

void OpenMicroSaldoFile() { OpenMicroSaldoNamed(GetMikrosaldoFileName()); }
void OpenMicroSaldoOpeningFile() { OpenMicroSaldoNamed(GetMikrosaldoOpeningName()); }

// ---- Updating one entry ----

void UpdateMicroSaldo(uint8_t action, TMicroSaldoRecord& old, TMicroSaldoRecord& now) {
  if (!IsMicroSaldoOpen()) return;
  LastMicroSaldoAction() = kMsNone;
  if (action == kMsNone) return;
  NormalizeMicroSaldoRecord(old);
  NormalizeMicroSaldoRecord(now);
  const auto isMs = [](const TMicroSaldoRecord& r) { return codelists::IsMicroSaldoAccount(r.SuAu.view()); };
  // Only the record that the action uses is asked: an insert ignores `old`, a delete ignores
  // `now`. An account outside micro-saldo counts as having no entry.
  const bool newIs = (action == kMsInsert || action == kMsUpdate) && isMs(now);
  const bool oldIs = (action == kMsUpdate || action == kMsDelete) && isMs(old);
  int32_t number = 0;
  if (action == kMsInsert) {
    if (!newIs) return;
    // An entry already stored is updated, not added a second time; the caller's `old` is
    // overwritten for this search.
    old = now;
    if (FindStoredMicroSaldoEntry(old, number)) action = kMsUpdate;
  } else if (action == kMsUpdate) {
    // An edit can carry an entry into or out of micro-saldo, so the action is worked out again
    // from both accounts. When the stored entry is not found, a deletion has nothing to do and an
    // update becomes an insertion.
    action = ResolveMicroSaldoAction(oldIs, newIs);
    if (action == kMsUpdate || action == kMsDelete) {
      if (!FindStoredMicroSaldoEntry(old, number)) {
        if (action == kMsDelete) return;
        action = kMsInsert;
      }
    }
  } else if (action == kMsDelete) {
    if (!oldIs || !FindStoredMicroSaldoEntry(old, number)) return;
  }
  WriteMicroSaldoChange(action, old, now, number);
}

// ---- Walks over one invoice's entries ----

namespace {

// Every entry whose key 1 begins with invoice + SuAu, in key order, until
// visit answers false. The engine status stays as it was.
template <typename Visit>
void WalkInvoiceEntries(recfile::TRecordFile* file, int keyNumber, std::string_view invoice, std::string_view suAu,
                        Visit visit) {
  if (file == nullptr) return;
  const std::string prefix = MicroSaldoInvoiceKeyPrefix(invoice, suAu);
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  // The search lands on the invoice's first entry or, when it has none, on a later key whose
  // different beginning keeps the loop from starting.
  std::string key = prefix;
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(file, key, number, keyNumber);
  TMicroSaldoRecord r;
  while (found && key.compare(0, prefix.size(), prefix) == 0) {
    if (!recfile::ReadRecordAt(file, MicroSaldoBytes(r), number)) break;
    if (!visit(r)) break;
    found = recfile::NextKeyEntry(file, key, number, keyNumber);
  }
  recfile::EngineStatus() = kept;
}

}  // namespace

std::string MicroSaldoInvoiceKeyPrefix(std::string_view invoice, std::string_view suAu) {
  // The invoice and account pass through a cleared record to be aligned as stored ones are. A
  // blank invoice becomes the number 0, not a prefix that fits every entry.
  TMicroSaldoRecord probe;
  ClearMicroSaldoRecord(probe);
  probe.FAKTURA.Assign(invoice);
  probe.SuAu.Assign(suAu);
  NormalizeMicroSaldoRecord(probe);
  return std::string(Full(probe.FAKTURA)) + std::string(Full(probe.SuAu));
}

std::vector<TMicroSaldoRecord> MicroSaldoEntriesOfInvoice(std::string_view invoice, std::string_view suAu,
                                                          recfile::TRecordFile* file, size_t limit) {
  std::vector<TMicroSaldoRecord> out;
  WalkInvoiceEntries(file, 1, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    if (out.size() >= limit) return false;
    out.push_back(r);
    return true;
  });
  return out;
}

TMicroSaldoSums SumMicroSaldoForInvoice(uint8_t side, std::string_view invoice, std::string_view suAu,
                                        recfile::TRecordFile* file, int keyNumber) {
  TMicroSaldoSums s;
  int32_t latestAll = 0, latestPayment = 0;
  // The sums are taken over every entry of the invoice: a cap on the walk
  // would leave invoices with many payments silently wrong.
  WalkInvoiceEntries(file, keyNumber, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    ++s.Count;
    s.Debit += double(r.MD);
    s.Credit += double(r.DAL);
    const int32_t date = r.DATUM.Get();
    latestAll = std::max(latestAll, date);
    // Side 0 is paid by credit amounts, any other side by debit amounts; the entry's type plays no
    // part.
    const bool payment = side == 0 ? !common::IsZeroAmount(double(r.DAL)) : !common::IsZeroAmount(double(r.MD));
    if (payment) latestPayment = std::max(latestPayment, date);
    return true;
  });
  // A single entry gives no last date. With more, a payment's date wins even over a later entry: a
  // payment on day 90 and a charge on day 100 give 90, while charges on days 100 and 110 give 110.
  if (s.Count <= 1) s.LastDate = 0;
  else s.LastDate = latestPayment != 0 ? latestPayment : latestAll;
  return s;
}

TMicroSaldoSums SumMicroSaldoUpToDate(std::string_view invoice, std::string_view suAu, int32_t date,
                                      recfile::TRecordFile* file) {
  TMicroSaldoSums s;
  WalkInvoiceEntries(file, 1, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    // Leaving the walk here, not just passing over the entry, relies on key 1 giving an invoice's
    // entries in date order. The day itself still counts.
    if (r.DATUM.Get() > date) return false;
    ++s.Count;
    s.Debit += double(r.MD);
    s.Credit += double(r.DAL);
    return true;
  });
  return s;
}

TMicroSaldoSums SumMicroSaldoBeforeEntry(std::string_view invoice, std::string_view suAu, char type,
                                         std::string_view document, int32_t date, recfile::TRecordFile* file) {
  TMicroSaldoSums s;
  const std::string doc = Aligned(document, 6);
  WalkInvoiceEntries(file, 1, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    if (r.DATUM.Get() > date) return false;
    // Entries of the same day ahead of the named one in key order count; the named one and those
    // behind it do not. If it is not there, the whole day is included.
    if (r.DATUM.Get() == date && r.TYP == type && r.DOKLAD.view() == doc) return false;
    ++s.Count;
    s.Debit += double(r.MD);
    s.Credit += double(r.DAL);
    return true;
  });
  return s;
}

TMicroSaldoSums SumMicroSaldoUpToPeriod(std::string_view invoice, std::string_view suAu, std::string_view period,
                                        recfile::TRecordFile* file) {
  TMicroSaldoSums s;
  const std::string limit = common::PeriodCodeText(period);
  WalkInvoiceEntries(file, 1, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    // Both sides are compared as period codes, not as the texts given. The limit period itself
    // counts, and the first later one ends the walk.
    if (common::PeriodCodeText(Full(r.OBDOBI)) > limit) return false;
    ++s.Count;
    s.Debit += double(r.MD);
    s.Credit += double(r.DAL);
    return true;
  });
  return s;
}

std::string InvoicePaymentDocumentLine(const TMicroSaldoRecord& r, uint8_t side) {
  constexpr std::string_view picture = "###.###.###.###,##";
  // The first column is the invoice's own side and the second the payment's, split as in
  // SumMicroSaldoForInvoice.
  const double first = side == 0 ? double(r.MD) : double(r.DAL);
  const double second = side == 0 ? double(r.DAL) : double(r.MD);
  return "*" + std::string(14, ' ') + r.DOKLAD.str() + " " + std::string(1, r.TYP) + "  " + r.OBDOBI.str() + " " +
         common::FormatNumberPicture(picture, first) + " " + common::FormatNumberPicture(picture, second) + " " +
         common::TrimText(r.TEXT.view());
}

void CheckInvoicePaymentDocuments(std::string_view invoice, std::string_view suAu, recfile::TRecordFile* file,
                                  int keyNumber, uint8_t side) {
  int32_t count = 0;
  WalkInvoiceEntries(file, keyNumber, invoice, suAu, [&](const TMicroSaldoRecord& r) {
    ++count;
    // A side above 1 prints no entries but still counts them, so only the message about a missing
    // document can appear.
    if (side <= 1) common::WriteReportLine(InvoicePaymentDocumentLine(r, side));
    return true;
  });
  if (count == 0) common::WriteReportLine("Chybí doklad o úhradě faktury"_kam);
}

bool StepAndAskStop(uint32_t& counter, uint32_t total) {
  // A total of 0 is raised to 1 for the display. The answer true means stop; a key press is looked
  // at only when no interruption is pending.
  progress::Step(counter, std::max<uint32_t>(total, 1));
  return progress::Interrupted() || progress::AskInterruptOnKey();
}

void ZeroMicroSaldo(bool& abort) {
  TMicroSaldoState& s = MicroSaldo();
  // `abort` works both ways: set on entry it skips the whole job, and a walk that ends before its
  // last slot sets it for the caller.
  if (s.File == nullptr || abort) return;
  progress::Open(s.File->Description);
  progress::SetLine3("Nulování mikrosalda"_kam);
  const uint32_t total = uint32_t(std::max(SlotCount(s.File) - 1, 1));
  uint32_t done = 0;
  TMicroSaldoRecord r;
  const TSlotWalkEnd end = WalkRecordSlots(
      s.File, MicroSaldoBytes(r), [&] { return StepAndAskStop(done, total); },
      [&](uint8_t*, int32_t n) {
        // Entries of type 'X' stay. A failed deletion only has its status cleared, and the walk
        // goes on to the next slot.
        if (r.TYP != 'X' && !recfile::DeleteRecordWithKeys(s.File, MicroSaldoBytes(r), n)) recfile::ResetEngineStatus();
        return true;
      });
  if (end != swDone) abort = true;
  progress::Close();
}

}  // namespace orb::ledger
