// The mikrosaldo of the unit: the payment history of invoices (the record,
// its keys and the file slot are in records/ledger/micro_saldo.h). Here:
// the record's normaliser, defaults and the conversion of older records; the
// file set-up and opening under the unit's names; the sum and listing
// services over one invoice's entries; the zeroing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/ledger/micro_saldo.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// ---- Record ----
// All zero; SuAu "0", the current period, invoice and document "0", IČ "0",
// the working date, the current time, type "X", kind 1; normalised.
void InitMicroSaldoRecord(TMicroSaldoRecord& r);
void NormalizeMicroSaldoRecord(TMicroSaldoRecord& r);
// An older record shorter than 159 bytes: copied into a zeroed buffer, its
// two long fields cleared when it had none, normalised (the long forms are
// rebuilt from the short ones). False for a deleted record.
bool ConvertOldMicroSaldoRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// ---- The program-wide file ----
std::string GetMikrosaldoFileName();     // the folder + "_MSALDO"
std::string GetMikrosaldoOpeningName();  // the folder + "PSMSALDO"
void SetupMicroSaldoFile(recfile::PRecordFile& file, std::string_view name);
// When no mikrosaldo file is open: the buffers, then the file; a file that
// cannot be opened ends the program with run-time error 501. When one is
// open nothing happens.
void OpenMicroSaldoFile();
void OpenMicroSaldoOpeningFile();

// ---- Updating one entry ----
// Applies the difference between the entry of the stored source (old) and
// that of the edited one (now): an insert, update or delete (kMsInsert,
// kMsUpdate, kMsDelete) resolved by whether each belongs to a mikrosaldo
// account (set 21) and whether key 3 finds it stored. Both records are
// normalised in place; old ends up with the stored image that key 3 finds.
// LastMicroSaldoAction says what was written. Nothing while the file is not
// open.
void UpdateMicroSaldo(uint8_t action, TMicroSaldoRecord& old, TMicroSaldoRecord& now);

// ---- Sums over the entries of one invoice and account (key 1) ----
// The start of key 1 shared by every entry of one invoice and account.
std::string MicroSaldoInvoiceKeyPrefix(std::string_view invoice, std::string_view suAu);
// The entries of one invoice and account in key-1 order, at most limit.
std::vector<TMicroSaldoRecord> MicroSaldoEntriesOfInvoice(std::string_view invoice, std::string_view suAu,
                                                          recfile::TRecordFile* file, size_t limit);
struct TMicroSaldoSums {
  double Debit = 0, Credit = 0;
  int32_t LastDate = 0;
  int32_t Count = 0;
};
// side 0 issued invoices (payments are credits), 1 received invoices
// (payments are debits). Every entry of the invoice is summed.
TMicroSaldoSums SumMicroSaldoForInvoice(uint8_t side, std::string_view invoice, std::string_view suAu,
                                        recfile::TRecordFile* file, int keyNumber = 1);
TMicroSaldoSums SumMicroSaldoUpToDate(std::string_view invoice, std::string_view suAu, int32_t date,
                                      recfile::TRecordFile* file);
TMicroSaldoSums SumMicroSaldoBeforeEntry(std::string_view invoice, std::string_view suAu, char type,
                                         std::string_view document, int32_t date, recfile::TRecordFile* file);
TMicroSaldoSums SumMicroSaldoUpToPeriod(std::string_view invoice, std::string_view suAu, std::string_view period,
                                        recfile::TRecordFile* file);
// The report lines of an invoice's entries, or "Chybí doklad o úhradě
// faktury" when it has none.
void CheckInvoicePaymentDocuments(std::string_view invoice, std::string_view suAu, recfile::TRecordFile* file,
                                  int keyNumber, uint8_t side);
// One line of that listing.
std::string InvoicePaymentDocumentLine(const TMicroSaldoRecord& r, uint8_t side);

// The progress step of the walks: the counter against the total, then
// whether the user asked to stop.
bool StepAndAskStop(uint32_t& counter, uint32_t total);

// Deletes every live entry whose type is not "X" (progress window; Esc or
// an unreadable slot sets the abort flag and stops). Nothing when the file
// is not open or abort is already set.
void ZeroMicroSaldo(bool& abort);

}  // namespace orb::ledger
