// The reports over unpaid invoices: the summary record every one of them
// sorts, the conditions of the selection, the scans of the issued and the
// received invoices into a sort file, the walk over the sorted groups, the
// unpaid-invoice and receivables/payables reports, the offsetting letter and
// the debtors report. The invoice files are the open current pairs; the
// reports write through the report output (print/core/report_output.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/invoices/received_invoice.h"
#include "trade/core/document_header.h"

namespace orb::trade {

#pragma pack(push, 1)
// One invoice of a report or a document run, 143 bytes.
struct TReceivableSortRecord {
  uint8_t Link[4];       // 0: record-file engine
  int32_t RecordNumber;  // 4: record of the issued invoice (document runs only)
  TStr<6> CISLODBE;      // 8: customer number; "     0" for a received invoice
  TStr<8> ICO;           // 15
  TStr<50> NAZEV;        // 24: padded with blanks to 50
  char STRANA;           // 75: "0" issued, "1" received
  int32_t DENSPLAT;      // 76
  TStr<10> CISLOFA;      // 80
  TStr<10> VARSYMB;      // 91
  int32_t DATUHRAD;      // 102
  TStr<18> TEXTFAKT;     // 106
  TReal48 FAKTUROVANO;   // 125
  TReal48 UHRAZENO;      // 131
  TReal48 ZBYVA;         // 137: rounded to hundredths
};
#pragma pack(pop)
static_assert(sizeof(TReceivableSortRecord) == 143);
static_assert(offsetof(TReceivableSortRecord, ICO) == 15);
static_assert(offsetof(TReceivableSortRecord, STRANA) == 75);
static_assert(offsetof(TReceivableSortRecord, DENSPLAT) == 76);
static_assert(offsetof(TReceivableSortRecord, CISLOFA) == 80);
static_assert(offsetof(TReceivableSortRecord, TEXTFAKT) == 106);
static_assert(offsetof(TReceivableSortRecord, FAKTUROVANO) == 125);
static_assert(offsetof(TReceivableSortRecord, ZBYVA) == 137);
inline uint8_t* SortRecordBytes(TReceivableSortRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Sides and kinds of the reports.
enum : uint8_t { rsSuppliers = 0, rsCustomers = 1, rsBoth = 2 };
enum : uint8_t { rkUnpaid = 0, rkReceivablesPayables = 1, rkOffsetting = 2 };

// The values of the unpaid-invoice conditions dialog, kept for the run of
// the program; the periods, the IČ range and the two switches of the
// offsetting letter live in the installation record (InsObd_Od, InsObd_Do,
// InsIcoOd, InsIcoDo, InsZapocetNula, InsSortZFCastka) and are copied in and
// out by the dialog.
struct TUnpaidInvoiceConditions {
  int32_t DaysPastDue = 0;
  int32_t ReferenceDate = 0;  // 0: the working date
  double RemainingLimit = 0;
  std::string PeriodFrom = "01-50", PeriodTo = "12-49";  // every period: 1950 to 2049
  std::string IcoFrom = "00000000", IcoTo = "99999999";
  double OffsetFrom = 0, OffsetTo = 999999999.99;
  bool ListAllOffsetInvoices = false;  // InsZapocetNula
  bool SortByAmount = false;           // InsSortZFCastka
  double MinimumPenalty = 0;
  std::string HandledBy;          // "Vyřizuje", 20
  uint8_t ReminderSelection = 0;  // 0 all unpaid, 1 not yet reminded
  uint8_t Side = rsCustomers;     // whose IČ the range picks: suppliers for rsSuppliers
};
TUnpaidInvoiceConditions& UnpaidInvoiceConditions();
// Blank or zero-padded IČ bounds, <od> above <do> set to <do>, a zero
// offset <do> turned into 999 999 999,99.
void NormalizeUnpaidInvoiceConditions(TUnpaidInvoiceConditions& c);
// The conditions dialog (type 1 reminders, 2 penalties, 3 + report kind the
// reports); false when the user leaves it. Stored by the trade screens.
extern THook<bool(uint8_t type, bool referenceDateEditable)> AskUnpaidInvoiceConditionsHook;

// ---- Qualification ----
bool InvoicePeriodInRange(std::string_view period, const TUnpaidInvoiceConditions& c);
bool IssuedInvoiceQualifies(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c);
bool ReceivedInvoiceQualifies(const invoices::TReceivedInvoiceHeader& h, const TUnpaidInvoiceConditions& c);

// ---- The work area ----
struct TReceivablesGroupArea {
  double ReceivedOffset = 0, IssuedOffset = 0;  // running offsets of the letter
  double PartnerOffset = 0, TotalOffset = 0;
  double PartnerReceived = 0, PartnerIssued = 0;
  double TotalPayables = 0, TotalReceivables = 0;
  double IssuedPaid = 0, IssuedInvoiced = 0, IssuedRemaining = 0;
  double ReceivedPaid = 0, ReceivedInvoiced = 0, ReceivedRemaining = 0;
  bool FirstOfGroup = false;
  uint32_t Walked = 0;
  bool PartnerChanged = false;
  bool ReceivedExhausted = false, IssuedExhausted = false;
  bool NewPage = false;
  double LetterIssued = 0, LetterReceived = 0;
  std::string PartnerNumber;
  bool PartnerInLetter = false;
};

struct TReceivablesWork {
  recfile::PRecordFile SortFile = nullptr;
  TReceivableSortRecord Current{};
  TReceivableSortRecord Group{};
  uint8_t RunMode = 0;
  uint8_t Side = 0;
  uint8_t Kind = 0;
  bool Abort = false;
  uint8_t Pass = 1;
  double PaidTotal = 0, InvoicedTotal = 0, RemainingTotal = 0;
  uint32_t Collected = 0;
  uint32_t Created = 0;
  uint32_t PartnerKeys = 0;  // entries of key 2 (the offsetting letter's partners)
  TReceivablesGroupArea Area;
  TUnpaidInvoiceConditions Conditions;
  uint32_t InvoicesLeft = 0;
};
// The one work area of the running report or run.
TReceivablesWork& ReceivablesWork();
void AllocReceivablesWork();
void FreeReceivablesWork();

// ---- Sort file and scans ----
std::string ReceivableSortKey1(const TReceivableSortRecord& r, uint8_t side, uint8_t kind, bool byAmount);
// A temporary sort file of summary records (created anew, erased when
// disposed of); false when it cannot be created.
bool CreateReceivableSortFile(recfile::PRecordFile& file, std::string_view name, uint8_t indexCount,
                              recfile::TKeyBuilderProc builder, void (*describe)(recfile::TKeyDescriptors&));
void DisposeReceivableSortFile(recfile::PRecordFile& file);
bool SetupInvoiceSortFile(TReceivablesWork& w);
void DisposeInvoiceSortFile(TReceivablesWork& w);
// The summary record of an issued / received invoice.
TReceivableSortRecord IssuedSortRecord(const TTradeDocumentHeader& h);
TReceivableSortRecord ReceivedSortRecord(const invoices::TReceivedInvoiceHeader& h);
bool CollectReceivedInvoices(TReceivablesWork& w);
bool CollectIssuedInvoices(TReceivablesWork& w);
bool BuildInvoiceSortFile(TReceivablesWork& w);

// The walk over a sort file by key 1 with group breaks.
struct TGroupWalk {
  std::function<bool(const TReceivableSortRecord& c, const TReceivableSortRecord& g)> SameGroup;
  std::function<void(TReceivableSortRecord&c, TReceivableSortRecord&g)> Accumulate, StartGroup, EndGroup, EachRecord;
};
void WalkSortedGroups(recfile::TRecordFile* file, std::string_view title, TReceivableSortRecord& current,
                      TReceivableSortRecord& group, const TGroupWalk& walk, bool& abort);

// ---- The reports ----
enum class TReceivablesOutcome { Done, NothingFound, OutputFailed, Aborted, Left };
// Name of the output file by side: NEUHR_DF, NEUHR_OF or NEUHR_FF in the
// list folder.
std::string ReceivablesReportFileName(uint8_t side);
// The whole report after the conditions are set in the work area's copy:
// collection, output, walk, final totals; the viewer afterwards (or the
// output deleted when aborted). The work area must be allocated.
TReceivablesOutcome PrintReceivablesReport(TReceivablesWork& w);
// The command: the conditions dialog and the report.
TReceivablesOutcome ReceivablesReport(uint8_t side, uint8_t kind);

// The closing text of the offsetting letter (forms folder + name), created
// with its fifteen default lines when it is missing.
void WriteOffsettingClosingText(std::string_view fileName);
std::string DefaultOffsettingClosingText();

// ---- Debtors report ----
struct TDebtorsOptions {
  bool ItemList = true;
  double RemainingFrom = 1.00;
  double RemainingTo = 999999999.99;
};
std::string DebtorsIniFileName();
void LoadDebtorsOptions(TDebtorsOptions& o);
void SaveDebtorsOptions(const TDebtorsOptions& o);
// The options dialog; false when left. Stored by the trade screens.
extern THook<bool(TDebtorsOptions& options)> DebtorsDialogHook;
// The report with options given (no dialog); the work area must be
// allocated.
TReceivablesOutcome PrintDebtorsReport(const TDebtorsOptions& o);
void DebtorsReport();

}  // namespace orb::trade
