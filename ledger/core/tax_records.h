// The single-entry tax records ("Daňová evidence"): the money movements of
// a date and document range (bank-statement lines, cash documents and the
// invoices settled without money) collected into a sorted work file of
// journal entries, each classified into the ten tax columns by the accounts
// of what it pays, and printed as the cash journal (394), the account cards
// (395) or the card totals with PEN.LST and the spreadsheet script (396).
//
// The run opens the received invoices' tables (records/invoices), the issued
// invoices (records/trade) and the period's bank statements (records/bank)
// itself; the record files of the bank accounts and the partners are set up
// by modules above the ledger, which register their access at start-up
// (SetTaxRecordSource). It reads the records as byte images
// at the offsets their layouts give.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "platform/file.h"
#include "records/ledger/tax_records.h"
#include "recfile/record_file.h"
#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice.h"
#include "records/trade/document_header.h"

namespace orb::ledger {

// ---- The files of the higher modules ----------------------------------------

enum TTaxSourceKind : uint8_t {
  tsReceivedInvoices,  // DOFAKTUH / DOFAKTUR (85, 86)
  tsReceivedArchive,   // 53, 54
  tsIssuedInvoices,    // FAKTURYH / FAKTURYR (69, 70)
  tsIssuedArchive,     // 55, 56
  tsBankDocuments,     // the period's statements
  tsSuppliers,         // DODAVATE (header only)
  tsCustomers,         // ODBERATE (header only)
  tsBankAccounts,      // BANKA (header only)
};
struct TTaxSourceFiles {
  recfile::TRecordFile* header = nullptr;
  recfile::TRecordFile* lines = nullptr;
};
// A part of an issued invoice made beside its lines: 0 the reduced-rate
// VAT, 1 the basic-rate VAT, 2 the rounding.
struct TIssuedInvoicePart {
  std::string account, text;
  double amount = 0;
};
// Opens the files of a kind; false (after the module reported why) when
// they cannot be opened: the access registered for the kind
// (SetTaxRecordSource) when there is one, else the received invoices'
// tables (records/invoices) and the issued invoices (records/trade, the
// current pair) for their two kinds each and the working folder's bank
// statements (records/bank) for theirs; for any other kind no such module:
// false and a log line.
bool OpenTaxRecordSource(uint8_t kind, TTaxSourceFiles& files);
void CloseTaxRecordSource(uint8_t kind);
struct TTaxRecordSourceHooks {
  // The extra part of an issued invoice (header image of 1307 bytes).
  // Default: the amount from the header, no account.
  THook<TIssuedInvoicePart(const uint8_t* header, int kind)> IssuedInvoicePart;
  TTaxRecordSourceHooks();
};
TTaxRecordSourceHooks& TaxRecordSources();
// What a module above the ledger stores for one kind at start-up (the
// partners, the bank accounts).
struct TTaxSourceAccess {
  std::function<bool(TTaxSourceFiles& files)> open;
  std::function<void()> close;
};
void SetTaxRecordSource(uint8_t kind, TTaxSourceAccess access);
// Forgets every registered access and puts the hooks back (tests).
void ResetTaxRecordSources();

// Offsets of the fields the run reads in the higher modules' records.
namespace taxsrc {
// Received-invoice header and line (records/invoices).
using RecvHeader = invoices::TReceivedInvoiceHeader;
using RecvLine = invoices::TReceivedInvoiceLine;
inline constexpr size_t kRecvHeaderLength = sizeof(RecvHeader), kRecvLineLength = sizeof(RecvLine);
inline constexpr size_t kRecvLines = offsetof(RecvHeader, VETYB141), kRecvDoklad = offsetof(RecvHeader, DOKLA141),
                        kRecvVarSymb = offsetof(RecvHeader, VARSYMB), kRecvText = offsetof(RecvHeader, TEXTFAKT),
                        kRecvTotal = offsetof(RecvHeader, FAKTKCS), kRecvSupplier = offsetof(RecvHeader, SUAUDODA),
                        kRecvDate = offsetof(RecvHeader, DENVYSTA), kRecvNumber = offsetof(RecvHeader, CISLOFA);
inline constexpr size_t kRecvLineAccount = offsetof(RecvLine, SUAUB), kRecvLineAmount = offsetof(RecvLine, KCS),
                        kRecvLineKey = offsetof(RecvLine, CISRADKU), kRecvLineInvoice = offsetof(RecvLine, RCISLOFA);
// Trade-document header (records/trade) and line (records/invoices).
using TradeHeader = trade::TTradeDocumentHeader;
using TradeLine = invoices::TDocumentLine;
inline constexpr size_t kTradeHeaderLength = sizeof(TradeHeader), kTradeLineLength = sizeof(TradeLine);
inline constexpr size_t kTradeLines = offsetof(TradeHeader, POCRADK), kTradeTotal = offsetof(TradeHeader, FAKTUKCS),
                        kTradeText = offsetof(TradeHeader, TEXTFAKT), kTradeCustomer = offsetof(TradeHeader, SUAUODBE),
                        kTradeDate = offsetof(TradeHeader, DENODESL),
                        kTradeBaseReduced = offsetof(TradeHeader, ZAKL05PR),
                        kTradeBaseBasic = offsetof(TradeHeader, ZAKL23PR),
                        kTradeDoklad = offsetof(TradeHeader, DOKLA143),
                        kTradeVatReduced = offsetof(TradeHeader, DPH_05PR),
                        kTradeVatBasic = offsetof(TradeHeader, DPH_23PR), kTradeNumber = offsetof(TradeHeader, CISLOFA),
                        kTradeVarSymb = offsetof(TradeHeader, VARSYMB),
                        kTradeRounding = offsetof(TradeHeader, ROZDILFAKT);
inline constexpr size_t kTradeLineText = offsetof(TradeLine, TEXRADKU), kTradeLineAccount = offsetof(TradeLine, SUAU),
                        kTradeLineAmount = offsetof(TradeLine, KCS), kTradeLineKey = offsetof(TradeLine, CISRADKU);
// Bank-statement header (304) and line (188).
inline constexpr size_t kBankHeaderLength = 304, kBankLineLength = 188;
inline constexpr size_t kBankHeaderAccount = 167, kBankLineAccount = 47;
// Partner and bank-account records: the account field.
inline constexpr size_t kSupplierAccount = 11, kCustomerAccount = 125, kBankAccountAccount = 109;
}  // namespace taxsrc

// Field access on record images: a text of width n (length byte and n
// bytes), a 6-byte real, a 32-bit number.
std::string ImageText(const uint8_t* image, size_t offset, size_t width);
void PutImageText(uint8_t* image, size_t offset, size_t width, std::string_view text);
double ImageReal(const uint8_t* image, size_t offset);
void PutImageReal(uint8_t* image, size_t offset, double value);
int32_t ImageLong(const uint8_t* image, size_t offset);

// ---- The journal entry ----------------------------------------------------------

// LongKey(DATUHRADY) + header DOKLAD + line DOKLAD+PORADI.
void BuildTaxJournalEntryKey(std::string& result, const uint8_t* record, int keyNumber);
// Account + document + reference.
void BuildTaxCardKey(std::string& result, const uint8_t* record, int keyNumber);
void SetupTaxJournalEntryFile(recfile::PRecordFile& file);
void SetupTaxCardFile(recfile::PRecordFile& file);
// The entry work file's name: the sort work file's with "B" as the fourth
// character from the end.
std::string TaxJournalEntryFileName();

// ---- Columns and the work state ---------------------------------------------

// The ten tax columns: 1 cash income, 2 bank income, 3 cash expense, 4 bank
// expense, 5 PZ, 6 PN, 7 PP, 8 VZ, 9 VN, 10 PV.
struct TTaxColumns {
  std::array<double, 10> c{};
  double& operator()(int n) { return c[size_t(n - 1)]; }
  double operator()(int n) const { return c[size_t(n - 1)]; }
  void Clear() { c.fill(0); }
  void Add(const TTaxColumns& o) {
    for (size_t i = 0; i < c.size(); ++i) c[i] += o.c[i];
  }
};
enum : int { tcCashIn = 1, tcBankIn, tcCashOut, tcBankOut, tcPZ, tcPN, tcPP, tcVZ, tcVN, tcPV };

// The column and letter of an account on a side (0 income, 1 expense); 0
// and "?" for an account outside the classification sets.
struct TTaxClass {
  int column = 0;
  char letter = '?';
};
TTaxClass ClassifyTaxAccount(std::string_view account, uint8_t side);

// A row of the account-set sums.
struct TAccountSetSum {
  bool selected = false;
  std::string accounts;     // 30
  std::string description;  // 35
  double value = 0;
  std::string cellSet, cellDescription, cellValue;  // 3 each
};

// A text file of the run (the protocol, PEN.LST, the script).
struct TTaxTextFile {
  platform::TFileHandle handle = -1;
  uint64_t position = 0;
  std::string name;
  bool Create(std::string_view fileName);
  bool IsOpen() const { return handle >= 0; }
  // Writes text and CR LF; false (reported under "Výstup sestav") on error.
  bool WriteLine(std::string_view text);
  void Close();
  ~TTaxTextFile() { Close(); }
};

enum TTaxMode : uint8_t { tmCashJournal = 1, tmCards = 2, tmCardTotals = 3 };

struct TTaxJournalWork {
  std::array<TAccountSetSum, 12> sums;
  // Spreadsheet export.
  std::string scriptFolder;
  bool scriptOpen = false;
  TTaxTextFile script;
  std::string scriptName, workbookName;
  bool workbookExists = false;
  std::string dateCell = "D1", yearCell = "E1";
  std::string workbookSetting;
  bool exportSums = false, runVisibly = false;
  // The error protocol.
  TTaxTextFile protocol;
  bool headings = false, errorWritten = false;
  // The document range.
  std::string numberFrom = "     1", numberTo = "999999";
  TTaxTextFile penList;
  uint8_t mode = tmCashJournal;
  TTaxJournalEntry entry{};
  recfile::PRecordFile entryFile = nullptr;
  TTaxCardRecord card{};
  bool abort = false;
  uint32_t counter = 0, total = 0;
  double signedAmount = 0, classifiedAmount = 0, expenseTotal = 0, incomeTotal = 0;
  recfile::PRecordFile cardFile = nullptr;
  std::string dateKey;
  int32_t dateOfKey = 0;  // the day the date key stands for
  // month, current entry, classified totals (cards: account group), grand
  // total (cards: prefix 3), day (prefix 2), document group (prefix 1),
  // card grand total.
  TTaxColumns monthBlock, current, totals, grand, dayBlock, groupBlock, cardGrand;
  // The payment split.
  double invoiceTotal = 0, paidBefore = 0, negativeParts = 0, share = 0, payment = 0, sharedOut = 0, linesSoFar = 0;
  char paymentKind = 'P';
  int firstPart = 1;
  std::string overpayReceived = "599100", overpayIssued = "599200";
  bool nothingPaidBefore = false, negativeInvoice = false, splitActive = false;
  // Card grouping.
  std::string cardAccount, prefix3, prefix2, prefix1;
  double groupAmount = 0;
  bool partnerMismatch = false;
  // The cash journal's own counters.
  std::string groupKey;
  int32_t groupCounter = 0;
  double groupIncome = 0, groupExpense = 0, dayIncome = 0, dayExpense = 0;
  int rememberedMonth = 0;
  bool startsJanuary = false;
  // The running income and expense of the cash and bank accounts: kept here
  // instead of in the period ledger's CO fields, which the run never writes.
  std::map<std::string, std::pair<double, double>> turnovers;
  // The files of the higher modules, open during the run.
  TTaxSourceFiles received, issued, bank;
  // The image buffers of the sources.
  std::array<uint8_t, taxsrc::kRecvHeaderLength> recvHeader{};
  std::array<uint8_t, taxsrc::kTradeHeaderLength> tradeHeader{};
  std::array<uint8_t, taxsrc::kTradeLineLength> lineImage{};  // also a received line
  // The account and text of the part being classified (from the line
  // buffer, or the overpayment account).
  std::string partAccount, partText, partInvoice;
  double partAmount = 0;
};

// The run's work state while one of the commands runs; run-time error 502
// when none is allocated.
TTaxJournalWork& TaxWork();
bool TaxWorkAllocated();
void AllocTaxJournalWork();
void FreeTaxJournalWork();

// The settings shown in the conditions dialog that the installation record
// has no place for: kept for the program's run.
struct TTaxSessionSettings {
  bool sumAccounts = false;  // "Součty za (XXXXXX)"
  bool sumSets = false;      // "Součty za (výběr účtů)"
};
TTaxSessionSettings& TaxSessionSettings();

// ---- The run ---------------------------------------------------------------------

// Opens every file the run reads; false (after a message) when one of them
// cannot be opened, and what was opened is closed again.
bool OpenTaxJournalFiles();
void CloseTaxJournalFiles();
// Writes a line to the error protocol and sets the error-written flag.
bool WriteTaxProtocolLine(std::string_view text);
void RunTaxJournal();
void CollectTaxJournalEntries();
void CollectBankStatementLines();
void CollectCashDocuments();
void CollectReceivedAdvanceInvoices();
void CollectIssuedAdvanceInvoices();

// The walk and the classification.
void ProcessTaxJournalEntries();
void AccumulateCashAccountTurnover(std::string_view account, double amount, uint8_t side);
void LogUnassignedAccount(std::string_view account, double amount, std::string_view kind);

// ---- Cash journal printing --------------------------------------------------

std::string FormatAmount14(double v);
std::string FormatAmount16(double v);
std::string FormatAmount16Hash(double v);
std::string FormatTaxColumns(const TTaxColumns& b);
std::string FormatAccountCaption(std::string_view account, char letter);
// The four-digit year of the current period.
std::string TaxPeriodYear();
// Pascal's Str(x:width:decimals).
std::string FixedText(double v, int width, int decimals);

bool OpenCashJournalOutput();
void FinishCashJournalOutput();
void PrintCashJournalPageHeader();
void PrintCashAccountStates(int kind);
void PrintCashJournalColumnHeadings();
void CashJournalGroupingStep();
std::string FormatCashJournalEntryLine(bool withDate);
void PrintSimplifiedEntryLine();
void PrintDocumentGroupTotal();
void PrintDayTotal();
void PrintMonthTotal();
void PrintCashJournalTotals();
void CheckPostingDifference();
// The printing of a classified part in the detailed layout: before (the
// indent and the amount) and after (the caption and the line end).
void PrintPartAmount(int part, double amount);
void PrintPartAccount(std::string_view account, char letter);

// ---- Cards ---------------------------------------------------------------------

std::string FormatTaxCardColumns(const TTaxColumns& b);
// Adds the current card record to the card file when its account lies in
// the cards' account set; clears the record.
void AddTaxCard();
void RunTaxCards();
void PrintTaxCardPageHeader();
void PrintTaxCards();
void CloseTaxCardAccountGroup();
void PrintAccountPrefixTotal(int length);
void ClassifyTaxCardAmount(TTaxCardRecord& card, TTaxColumns& block);

// ---- Settings, script --------------------------------------------

void LoadTaxJournalSettings();
void SaveTaxJournalSettings();
// A cell name as the script and the settings accept it: one to three
// letters A..Z followed by one to five digits.
bool IsValidCellName(std::string_view cell);
// A text as the body of a JavaScript string literal (without the quotes).
std::string EscapeScriptString(std::string_view text);
void PrepareSpreadsheetScript();
void WriteSpreadsheetScriptHeader();
void WriteSpreadsheetScriptRow(int row);
void WriteSpreadsheetScriptEnd();
// After the report: the script is not run on this system; the user is told
// where it was written.
void ReportSpreadsheetScript();

}  // namespace orb::ledger
