// The customer card: the fixed layout of the customer's entry screen under
// the list, the procedures before and after each field (DIČ from IČ,
// country from the DIČ prefix and its lock), the checks before saving
// (required fields, the DIČ of VAT payers, a duplicate IČ, the offer to
// write a changed IČ into the issued invoices), the bulk change of the
// marked customers and the credit-limit warning.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "partners/core/customers.h"
#include "recfile/record_file.h"
#include "common/string_hash.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"

namespace orb::partners {

// The switches the card follows (the installation's settings).
struct TCustomerCardOptions {
  bool euMode = true;          // the country follows the DIČ prefix
  bool requireVatId = false;   // VAT payers need a DIČ
  bool offerIcoChange = true;  // a changed IČ may go into the issued invoices
};
TCustomerCardOptions& CustomerCardOptions();

// The field sets of the card (tags 0 ... 255).
struct TCustomerCardSets {
  std::set<int> readOnly, required;
};
TCustomerCardSets& CustomerCardSets();

// A displayed text of only blanks, "%", "." and "0" counts as empty.
bool IsEmptyDisplayedText(std::string_view text);
// After the IČ field: the IČ copied into a blank or zero DIČ when the
// command is not 38 and the field was changed.
void CopyIcoToDic(TCustomerRecord& r, uint8_t command, bool changed);
// The country of a DIČ with an EU prefix (through the statistics codes:
// "EL" gives "GR"); empty when the DIČ carries none.
std::string CountryOfVatId(std::string_view dic);
// Whether the country field is locked (EU mode and a DIČ with a prefix).
bool IsCountryLocked(const TCustomerRecord& r);

// The outcome of the checks before saving.
enum TCustomerCardCheck : uint8_t { ccOk, ccRequired, ccVatId, ccDuplicate };
struct TCustomerCardCheckResult {
  TCustomerCardCheck check = ccOk;
  int tag = 0;  // the field the cursor goes to
};
// displayed(tag) gives the field's shown text, or false when the field is
// not on the card. Asks the duplicate question and the IČ-change offer.
TCustomerCardCheckResult CheckCustomerCardRecord(const TCustomerRecord& r, const TCustomerRecord& old, bool existing,
                                                 const std::function<bool(int tag, std::string& text)>& displayed);
// The duplicate-IČ question; false when the user refused the IČ.
bool CheckDuplicateIco(const TCustomerRecord& r, const TCustomerRecord& old, bool existing);

std::string CustomerFieldDescription(int tag);

// Writes a changed IČ into the issued invoices of a customer; the count of
// changed invoices. The walk needs the issued invoices, which come with
// the invoicing: until it installs its walk the default changes nothing
// and says so in the program log.
extern THook<int32_t(std::string_view ico, std::string_view customerNumber)> IssuedInvoicesIcoHook;
void SetIssuedInvoicesCompanyId(std::string_view ico, std::string_view customerNumber);

// The card's form: "SCR_ODBK.F01" or the variant the user chose; without a
// usable form in the forms folder the card has its fixed layout.
inline constexpr const char* kDefaultCustomerCardForm = "SCR_ODBK.F01";
std::string& CustomerCardFormName();

// The field of a tag with the kind, picture and check the card gives it, at
// the given places (the fixed layout and user forms both build through it).
void AddCustomerCardField(ui::TEntryScreen& s, int tag, std::string_view prompt, int promptRow, int promptColumn,
                          int fieldRow, int fieldColumn, uint16_t help, std::string_view pictureOverride = {});
// The keywords of user entry forms: the keyword of a tag ("" for none), the
// hash table of all of them, and the form loader's field builder.
std::string_view CustomerFormKeyword(int tag);
void CustomerFormKeywords(common::TStringHashTable& table);
void CustomerFormField(ui::TEntryScreen& s, int& row, int& column, int tag);

// The window " Další údaje " with the six free fields of the current record.
void EditCustomerExtraData(const ui::TDialogColors& colours);
// The field procedures of the bulk-change form.
void CustomerExtraPreEdit(ui::TEntryScreen& s);
void CustomerExtraPostEdit(ui::TEntryScreen& s);

// The card under the list (create: built at the list's start).
void OpenCustomerCard(recfile::TRecordFile* table, bool create);
// The current record into the card's variables.
void LoadCustomerCard(ui::TEntryScreen& screen);
// Lets the user choose another "SCR_ODBK.F??" form and opens the card again.
void ChooseCustomerCardForm(recfile::TRecordFile* table);
// The bulk change: the user chooses a "SCR_ODBO" form and fills it on the
// template record; the tags it placed (never 1 and 96), empty when the user
// left it. RunCustomerBulkChange then changes them in the marked customers.
std::vector<int> ChooseCustomerBulkChange(TCustomerRecord& templateRecord);
void RunCustomerBulkChange(recfile::TRecordFile* table);

}  // namespace orb::partners
