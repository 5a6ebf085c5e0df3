// The customer file ODBERATE: one 1039-byte record per customer with its
// nineteen indexes, the normalisation every record passes before it is
// searched or saved, the conversion of records of an older, shorter layout,
// the defaults of a new customer, and the lookups other modules call (by
// number, IČ and DIČ).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/customers.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"

namespace orb::partners {

// The module procedures of the customer table, installed by the modules
// that own them: the partner analysis (caption "Analýza odběratelů", set
// only when installed) and the register's settings command.
struct TCustomerTableHooks {
  recfile::TTableProc Analysis = nullptr;
  recfile::TTableProc Settings = nullptr;
  recfile::TAfterMarkProc AfterMark = nullptr;
  recfile::TPlainProc ResetMarks = nullptr;
  recfile::TTableProc DbfExport = nullptr;
  recfile::TTableProc DbfImport = nullptr;
};
TCustomerTableHooks& CustomerTableHooks();

using TCustomerFileState = TListState<TCustomerRecord>;
TCustomerFileState& CustomerFile();

// The descending number key: the value written with width and decimals, the
// point removed, leading blanks and minus signs as "0"; "1" before a
// non-negative value, "0" and the complemented digits before a negative
// one; then the whole text complemented, so the largest sorts first.
std::string NumberSortKey(double value, int width, int decimals);

void NormalizeCustomerRecord(TCustomerRecord& r);
void BuildCustomerKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeCustomerKeys(recfile::TKeyDescriptors& keys);
bool ConvertCustomerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupCustomerFile(recfile::PRecordFile& file);
// The text filter of the customer list: the filter text (upper-cased both)
// found in one of the listed fields.
bool CustomerTextFilter(const TCustomerRecord& r, std::string_view filter);

// Opens ODBERATE (the analysis settings are reloaded first); a failed open
// ends the program with 501.
bool OpenCustomerFile();
void CloseCustomerFile();
bool IsCustomerFileOpen();

// On the current buffer: zero due days and interest take the settings'
// defaults; a non-zero value is never replaced.
void ApplyCustomerDefaults();
// A new customer in the current buffer: the next free number, the accounts
// of new customers from the analysis settings, the defaults, normalised.
void PrepareNewCustomer();

double CustomerRecordStillToPay(const TCustomerRecord& r);
double CustomerRecordUninvoicedDeliveries(const TCustomerRecord& r);

// Copies the field of a user-form tag (1 ... 95) from one record to another;
// the tags without a stored field (54, 70, 94) and those above 95 copy
// nothing.
void CopyCustomerField(int tag, const TCustomerRecord& source, TCustomerRecord& target);

// The lookups use the table's current buffer (zeroed, the searched value
// put in, read into it). Blanks or defaults when the customer is missing
// or the file is closed.
std::string GetCustomerName(std::string_view number);  // 25
// The customer of that number into the table's buffer; false when it is
// missing or the file is closed.
bool FindCustomerByNumber(std::string_view number);
int16_t GetCustomerDueDays(std::string_view number);
double GetCustomerPenaltyRate(std::string_view number);
std::string GetCustomerNameByVatId(std::string_view taxId);   // 25
std::string FormatCustomerByIco(std::string_view companyId);  // 50
// The customer with this IČ (normalised to 8) into the table's buffer; false
// for a blank IČ, a closed file or no such customer.
bool FindCustomerByIco(std::string_view companyId);

// A customer with the credit check on and a zero IČ: the warning that its
// unpaid invoices cannot be found (they are found by IČ).
void WarnZeroIcoWithCreditLimit(const TCustomerRecord& r);

// The defaults of the settings: days to the due date of issued invoices and
// the contractual default-interest rate.
int DefaultCustomerDueDays();
double DefaultCustomerPenaltyRate();

}  // namespace orb::partners
