// The customer catalogue of the report generator: 77 columns over the
// customer record and the values of the partner analysis, in fixed slots
// (stored report definitions in GENER_S.DAT name columns by slot, so the
// order of slots is a stored format), with their group totals, the lower
// and upper condition bounds and the procedures that reset and normalise
// those bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "partners/core/customers.h"
#include "records/partners/customer_columns.h"

namespace orb::partners {

// The work area while a catalogue runs (null outside).
TCustomerWorkArea* CustomerWorkArea();
// Allocates and zeroes the work area (a failed allocation ends the program)
// and frees it; the tests run the steps of CustomerColumnSet one by one.
void AllocateCustomerWorkArea();
void FreeCustomerWorkArea();

// The print command of the customer list: builds the catalogue, fills the
// job and runs the generator under report code 3.
void CustomerColumnSet();
// Stores the 77 column procedures in slots 1..77 and fills the slot map.
void RegisterCustomerColumns();
// Fills the job: access command, print file, data file and record, group
// totals size, reset and normalise procedures.
void FillCustomerReportJob();
// The print file: list folder, the customer file's name part, the period's
// list extension.
std::string CustomerReportFileName();

// Every lower bound to its minimum, every upper bound to its maximum, the
// record buffer to the maxima.
void ResetCustomerConditions();
// The record buffer and both bound records in their stored form.
void NormaliseCustomerConditions();
// The group step of a grouping column (request 6).
void AccumulateCustomerGroup(uint8_t slot, std::string_view key);
// A_FAKTURA - A_UHRADA of the record buffer; 0 when the file is closed.
double CustomerStillToPay();

// The group totals record of a level (0 the grand total).
TCustomerGroupTotals& CustomerGroupTotals(uint8_t level);

}  // namespace orb::partners
