// The price list's screens: the list, its card, the item-number check, the
// menu command and the copy of an order's, plot's or machine's dimensions
// into an item.
#pragma once
#include <cstdint>
#include <string>

#include "partners/core/price_list.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

// After the order (15), plot (16) or machine (17) field: the cost centre and
// the performance of the code's record (a plot's first performance) copied
// into the item; a missing record leaves them as they are.
void TakeLinkedDimensions(TPriceListRecord& r, int field);
// The dimension fields of the item form (15 order, 16 plot, 17 machine,
// 18 cost centre, 19 performance) and their dimension levels.
inline constexpr int kPriceListDimensionLevels[5] = {5, 7, 6, 3, 4};
// What leaving the order, plot or machine field does to the other four
// dimension fields in use: protected while the field left holds a code
// other than "0", released when it holds "0"; nothing while the
// installation switches off the account checks or the links between the
// code lists. Index 0..4 stands for fields 15..19; -1 leaves a field as it
// is, 0 releases it, 1 protects it.
struct TLinkedDimensionLocks {
  int change[5] = {-1, -1, -1, -1, -1};
};
TLinkedDimensionLocks LinkedDimensionLocks(const TPriceListRecord& r, int field);
// The item form over the open price list (`table`) as the list shows it
// beside itself (paneMode) or alone; nothing when the table has its form.
void OpenPriceListForm(recfile::TRecordFile* table, bool paneMode);
bool BrowsePriceList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditPriceListRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of an item-number field: the item read into the work record, or
// the list offered to pick one.
bool PickPriceListItem(ui::TEntryField& field, uint8_t& code, std::string& message);
// Command 418: the wait boxes around the list.
void RunPriceListCommand();

}  // namespace orb::partners
