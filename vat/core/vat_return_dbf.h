// The dBASE exchange of the VAT returns, PRIZ_DPH.DBF: the identification,
// dates, note, taxpayer and every amount cell of a return, one record per
// return. The two generations have field lists of their own (88 fields of
// the first, 121 of the second). The period goes to MESIC for a monthly
// payer and to CTVRTLETI for a quarterly one (the other holds 0) and is read
// back from the field of the payer kind set at the import. Dates travel as
// "RRRRmmdd" (blank for no date), flags as "T"/"F" (only "T" imports as
// set), texts cut to the fields (JMENO and PJMENO to 10).
//
// The tax representative's VAT number of the second generation has no field:
// an imported return that replaces a stored one keeps the stored number.
#pragma once
#include <cstdint>
#include <string>

#include "exchange/core/dbf_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// The field names of the second generation by number (0..122): "" for 4
// and above 122; 15 is DICZASTUP, a name without a field in the file.
std::string VatDbfFieldName(int number);

void DefineVatReturnDbfPdph(exchange::TDbfFile& dbf);
void WriteVatReturnDbfPdph(exchange::TDbfFile& dbf, const TVatReturnPdph& r);
void ReadVatReturnDbfPdph(exchange::TDbfFile& dbf, TVatReturnPdph& r);

void DefineVatReturnDbfFields(exchange::TDbfFile& dbf);
void WriteVatReturnDbfRecord(exchange::TDbfFile& dbf, const TVatReturnDph2& r);
void ReadVatReturnDbfRecord(exchange::TDbfFile& dbf, TVatReturnDph2& r);

// Key 1 of a return, the text the exchange names a return by.
std::string VatReturnKeyText(const uint8_t* record, TVatGeneration g);

// The export and import over the open file of the generation ("období",
// key 1, ten "0" characters), through the exchange engine.
void ExportVatReturnsDbfPdph();
void ImportVatReturnsDbfPdph();
void ExportVatReturnsDbf();
void ImportVatReturnsDbf();

}  // namespace orb::vat
