// The screens of the asset code lists: the browse (also the pick list), the
// form under the list, the search, the filter, the print and the entry-field
// check of each list, and the menu commands 232 and 235 to 239.
#pragma once
#include <cstdint>
#include <string>

#include "assets/core/asset_code_lists.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::assets {

// The procedures of the lists' control records that draw or print (stored
// once at start-up).
void StoreAssetListProcs();

// The list line and heading by order (1 by code, 2 by name) of a list of a
// code and a name.
std::string SimpleListLine(TAssetListId id, const uint8_t* record, int order);
std::string SimpleListHeading(TAssetListId id, int order);
std::string TaxGroupLine(const TTaxDepreciationGroup& g);
std::string TaxGroupHeading();
std::string PlanLine(const TAccountingDepreciationPlan& p, int order);
std::string PlanHeading(int order);
std::string ClassificationLine(const TProductClassification& c, int order);
std::string ClassificationHeading(int order);
std::string LandParcelPrintLine(const TLandParcel& p);

// The browse of a list (false when a record was chosen in select mode).
bool BrowseAssetList(TAssetListId id, bool selectMode);
// The record form of a list (EditRecordForm's result).
uint8_t EditAssetListRecord(TAssetListId id, bool separateWindow, bool existing);
// The check of an entry field against a list (a code list's code, the
// group part of MAOS, a plan number).
bool ValidateAssetListCode(TAssetListId id, ui::TEntryField& field, uint8_t& code, std::string& message);
// The same check as a field's lookup procedure, for one list.
template <TAssetListId Id>
bool ValidateAssetListField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return ValidateAssetListCode(Id, field, code, message);
}
bool ValidateAssetLocation(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateAcquisitionMethod(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateDisposalReason(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTaxDepreciationGroup(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateAccountingDepreciationPlan(ui::TEntryField& field, uint8_t& code, std::string& message);
// The increase percentage (MAREOD) the group check puts before the typed
// group part.
std::string& TaxGroupIncrease();

// The menu command of a list: open, browse in plain mode, close (232 also
// the tax groups around the classification).
bool RunAssetCodeListCommand(uint16_t command);

}  // namespace orb::assets

namespace orb::assets {

// The parcel of an asset (the land register open): the window "Evidence
// pozemku" over rows 15 to 23 with the parcel read by the inventory number
// (a new one when it has none); whichever key ends it, the parcel is stored.
void EditLandParcel(std::string_view inventoryNumber);
// A kind 0 .. 3 stands; anything else offers the pick list " Výběr " (the
// chosen kind's digit goes into the field, leaving it refuses the value).
bool ValidateLandParcelKind(ui::TEntryField& field, uint8_t& code, std::string& message);
// The kind picked from the list " Výběr "; false when left without a choice.
bool PickLandParcelKind(uint8_t& kind);

}  // namespace orb::assets

namespace orb::assets {

// The check of an SKP entry field (picture "99-99-99", the text its six
// digits) against the classification: a full code found by key 1 stands;
// a shorter one, an empty one or the pick-list command offers the items
// (never the sections) whose SKP begins with it; zeros pass unchecked for
// the user levels 2 and 3.
bool ValidateSkpCode(ui::TEntryField& field, uint8_t& code, std::string& message);

}  // namespace orb::assets
