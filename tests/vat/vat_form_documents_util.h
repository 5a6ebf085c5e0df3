// The documents of 06-99 for the tests of the closing run of the return on
// form files (the unit tests and the end-to-end fixture program): a
// domestic received invoice (bases 1000 and 2000, VAT 50 and 440), one of
// kind 0 and one of 07-99; an issued document (bases 4000 and 10000, VAT 200
// and 2200) with zero-rate lines of reasons 1 (3000), 4 (1500) and 7 (700),
// and one of VAT type 6.
#pragma once
#include <string>
#include <string_view>

namespace orb::vat::test {

// Stores the received invoices into the files of the current period; an
// empty text when all went in, else what failed.
std::string StoreFormReceivedInvoices();
// Stores the two issued documents with the given period.
std::string StoreFormTradeDocuments(std::string_view period);

}  // namespace orb::vat::test
