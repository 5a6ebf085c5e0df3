// The supplier register: the list of suppliers in five orders with its
// marks, search and text filter, the supplier card with its checks and
// hints, the offer to carry a changed IČ into the received invoices, the
// conversion of old-form DIČ values, menu command 411, and the entry-field
// checks and the card that other modules take by address.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "partners/core/suppliers.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

// The register's state: the menu flag (the IČ-change offer is made only
// while the register runs from its menu command).
struct TSupplierRegisterState {
  bool MenuCommand = false;
};
TSupplierRegisterState& SupplierRegister();

// Installs the register's procedures into the supplier table's hooks (the
// mark count, the text filter, "Konverze DIČ pro EU", the dBASE exchange
// and the print command).
void InstallSupplierTableHooks();

// The mark count and the frame text " Vybráno : n    věty".
void CountSupplierMark(bool marked);
void ResetSupplierMarks();
std::string SupplierMarkSummary(int32_t count);

// The text filter: the search text in any of the searched fields.
bool SupplierMatchesFilter(const uint8_t* record);
// "Konverze DIČ pro EU": the old form "XXX-digits" becomes "CZdigits" with
// the prefix kept in KODFU; true when the record changed.
bool ConvertSupplierTaxId(TSupplierRecord& r);
void ConvertSupplierTaxIds(recfile::TRecordFile* file);

// Whether the country is locked by the DIČ: the switch EU_KodZemeVerzusDic
// (default on) and an EU prefix on the DIČ.
bool EuCountryLockOn();
bool CountryLockedByTaxId(std::string_view taxId);
// The allowed subject types for a country (all when the setting is off or
// the country empty).
void SetAllowedSubjectTypes(std::string_view country);

std::string SupplierListHeader(int order);
std::string SupplierListRow(const TSupplierRecord& r, int order);

// The list through BrowseLoop; true when a supplier was selected.
bool BrowseSuppliers(recfile::TRecordFile* file, bool selectMode);
// The card alone (record forms of other modules).
// The supplier card as a form of its own (the card of a new or edited
// supplier, the register not shown).
void OpenSupplierCardForm(recfile::TRecordFile* table);
uint8_t EditSupplierRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// Menu command 411 (the dispatcher opens its file sets around it).
void RunSuppliersCommand();

// Entry-field checks: a supplier number by key 1; an IČ by key 4 (nines
// only pass without a lookup). Both open and close the file when it is not
// open.
bool ValidateSupplierNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
bool PickSupplier(ui::TEntryField& field, uint8_t& code, std::string& message);

// The card's checks, callable without a screen: the DIČ check before a
// save (false: the warning was shown), the IČ-change offer (accepted, the
// supplier's received invoices, matched by its payment triple, get the new
// IČ).
bool SupplierTaxIdPresent(const TSupplierRecord& r);
void OfferIcoChange(const TSupplierRecord& before, const TSupplierRecord& after);
// The checks of a save command in the card: the DIČ check first (false: the
// save is refused), then, for an existing supplier, the IČ-change offer.
bool CheckSupplierSave(const TSupplierRecord& saved, const TSupplierRecord& r, bool existing);
// After the DIČ field changed: the country from the EU prefix when locked.
void TakeCountryFromTaxId(TSupplierRecord& r);

}  // namespace orb::partners
