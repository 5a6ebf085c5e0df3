// The goods movements of a period, one record file per direction
// (INTP<period> "Intrastat přijetí", INTO<period> "Intrastat odeslání" in
// the Intrastat year folder): their open and close, the list with the
// marked count and the sum of the marked invoiced values, and the entry
// screen "Pohyb zboží" with the rules of the goods code's supplementary
// unit and additional codes.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"
#include "ui/entry/entry_screen.h"

namespace orb::vat {

struct TIntrastatMovementFile {
  recfile::PRecordFile File = nullptr;
  TIntrastatMovement Record{};
  TIntrastatMovement Saved{};
  int32_t MarkCount = 0;
  double MarkedValue = 0;
};
TIntrastatMovementFile& IntrastatMovementFile();

// The file set up for the current direction (run-time error 501 without
// one); the open sets the direction first, the close clears it.
void SetupIntrastatMovementFile(recfile::PRecordFile& file);
void OpenIntrastatMovementFile(uint8_t direction);
void CloseIntrastatMovementFile();

std::string IntrastatMovementRow(const TIntrastatMovement& m, int order);
std::string IntrastatMovementHeading(int order);
// " Vybráno : " with the count and the summed invoiced value.
std::string IntrastatMovementFrameText(int32_t count, double value);
bool BrowseIntrastatMovements(recfile::TRecordFile* file, bool selectMode);

// The entry screen over the file's record buffer, built into the screen the
// caller opened (the browse's form); the field numbers where all the lists
// are open.
void AddIntrastatMovementFields(ui::TEntryScreen& s);
inline constexpr int kMovementQuantityField = 10;
inline constexpr int kMovementAdditionalField = 17;
inline constexpr int kMovementAdditionalTextField = 18;
// The text shown for a goods code without additional codes.
std::string NoAdditionalCodeText();

}  // namespace orb::vat
