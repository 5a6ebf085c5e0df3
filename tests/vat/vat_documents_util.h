// The documents of one VAT period for the tests of the VAT processing (the
// unit tests and the end-to-end fixture program): in 03-05 a received
// domestic invoice and one of kind 0, an issued invoice with a zero-rate
// line to another member state and an exempt one, an issued document of
// VAT type 6 and a cash document with VAT to return.
#pragma once
#include <string>

namespace orb::vat::test {

// Stores them into the unit's files of the current period (03-05); an
// empty text when all went in, else what failed.
std::string StoreVatPeriodDocuments();

}  // namespace orb::vat::test
