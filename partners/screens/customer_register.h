// The customer register: the list of customers in fourteen orders (and the
// five analysis orders), its row texts and column headers, the information
// line with the sums of the marked customers, the letter search and the
// text filter, the order menu, the list commands (bulk change, card form,
// analysis), the register settings, and the entry-field checks other
// modules use to pick a customer by number or by IČ.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codelists/screens/kind_tree.h"
#include "partners/core/analysis_settings.h"
#include "partners/core/customers.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_menu.h"

namespace orb::partners {

// The register's part of the analysis record: the display values of the
// current customer and the sums of the marked customers.
struct TCustomerRegisterState {
  double stillToPay = 0;  // of the customer shown
  double uninvoiced = 0;  // of the customer shown
  int32_t markedCount = 0;
  double shareSum = 0, stillToPaySum = 0, marginSum = 0, uninvoicedSum = 0, invoicedSum = 0;
};
TCustomerRegisterState& CustomerRegister();
// The register settings of the open file (reloaded from F_ANASUB.INI).
TPartnerAnalysisSettings& CustomerRegisterSettings();

// The row text of a customer under a key (the mark character first).
std::string CustomerListLine(const TCustomerRecord& r, int key);
// The column header of a key, after its one leading blank; empty for an
// unknown key.
std::string CustomerListHeader(int key);

// The marked customers' count and sums follow every mark and unmark.
void AddMarkedCustomerSums(const TCustomerRecord& r, bool marked);
void ClearMarkedCustomerSums();
// The customer table's after-mark procedure: the current record's values
// added to the sums (marked) or taken out of them.
void CustomerAfterMark(bool marked);

// The information line's text (uncentred) and whether it is highlighted.
struct TCustomerInfoLine {
  std::string text;
  bool highlight = false;
};
TCustomerInfoLine CustomerListInfo(int key, const TPartnerAnalysisSettings& settings);

// The caption of own selection i (0 ... 9): blank becomes "Výběr." + digit.
std::string SelectionCaption(const TPartnerAnalysisSettings& s, int i);
// The own selections offered in menu B: (selection 0 ... 4, item text)
// for those whose menu flag is on, numbered without gaps.
struct TSelectionItem {
  int selection;
  std::string text;
};
std::vector<TSelectionItem> SelectionMenuItems(const TPartnerAnalysisSettings& s);
// Blank captions (and a blank NadpisVyberu) take their defaults.
void FillSelectionLabels(TPartnerAnalysisSettings& s);

// The order menu "Klíč třídění", centred on the screen: each item's command
// is the key it makes current (the own selections and the analysis orders in
// their submenus beside it), 50 the analysis run. The orders whose index is
// empty (`empty` tells) and, until an analysis was processed, the analysis
// orders are disabled (their dates then blank); the cursor starts on the
// current key.
constexpr uint32_t kCustomerAnalysisRun = 50;
void BuildCustomerSortMenu(ui::TMenu& m, const TPartnerAnalysisSettings& settings, int currentKey,
                           const std::function<bool(int key)>& empty);

// Whether the index of a key holds no entry.
bool IsCustomerIndexEmpty(recfile::TRecordFile* file, int key);
// Before the list: an empty index other than 1 falls back to key 1 with the
// report "Změna třídění"; false then.
bool CheckCustomerSortKey(recfile::TRecordFile* file);

// The bulk change over the marked customers (or the current one): for every
// tag 0 ... 96 of chosen (never 1 and 96), the field copied from the
// template and the record updated when anything was copied. The count of
// updated customers.
int ApplyCustomerBulkChange(const TCustomerRecord& templateRecord, const std::vector<int>& chosenTags);

bool BrowseCustomers(recfile::TRecordFile* file, bool selectMode);
uint8_t EditCustomer(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool PickCustomerByNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
bool PickCustomer(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 412: the list over the open customer file.
void RunCustomersCommand();

// The dialog "Odběratelé nastavení": the accounts of new customers and the
// captions and menu flags of the own selections; saved when confirmed.
bool EditCustomerSettings(TPartnerAnalysisSettings& settings);
// The list's settings item: the dialog on the open file's settings.
bool CustomerSettingsCommand();
// The link through which the partner kind tree walks the customers of a
// kind (key 8: kind code and number).
bool CustomerKindTreeLink(codelists::PTreeHostLink& link);
// Stores the kind-tree link and the settings item at start-up.
void InitCustomerUnit();

}  // namespace orb::partners
