// The suppliers as a data source of the report generator: the 26 columns
// of the supplier catalogue, their condition bounds and group records, and
// the supplier list's print command that runs the generator over them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "partners/core/suppliers.h"
#include "print/core/report_gen.h"
#include "records/partners/supplier_columns.h"

namespace orb::partners {

inline constexpr int kSupplierColumnCount = 26;
inline constexpr uint16_t kSupplierReportCommand = 411;
inline constexpr uint8_t kSupplierReportSource = 2;

// The catalogue's work area for one run of the generator: the column map
// and the lower and upper bounds of the conditions, each in the field the
// column shows. The condition screen edits the texts of the bounds.
struct TSupplierCatalogue {
  std::array<uint8_t, kSupplierColumnCount> ColumnMap{};
  TSupplierRecord From{};
  TSupplierRecord To{};
  std::array<std::string, kSupplierColumnCount + 1> TextFrom, TextTo;
  bool NaturalPerson = false;
  uint8_t KindFrom = 0, KindTo = 9;
};
TSupplierCatalogue& SupplierCatalogue();

void RegisterSupplierColumns();
void ResetSupplierConditions();
void NormaliseSupplierConditions();
// The answer of column slot (1 ... 26) to a request for the current supplier.
std::string SupplierColumn(int slot, uint8_t request);

// The print file: list folder, DODAVATE and the period's list extension.
std::string SupplierReportFileName();
// The supplier list's print command: the generator over the 26 columns.
void RunSupplierReport();

}  // namespace orb::partners
