// What the trade documents keep beside their header record: its 22 keys,
// the conversion of headers written with an older length, the change test
// and the running totals of the documents marked in a list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/core/invoice_arithmetic.h"
#include "records/trade/document_header.h"
#include "recfile/record_file.h"

namespace orb::trade {

// The document kind, derived from the module code of the current command.
enum TTradeDocumentKind : uint8_t {
  dkFaktura = 0,
  dkPrijataObjednavka = 1,
  dkVystavenaObjednavka = 2,
  dkDodaciList = 3,
  dkProdejka = 4,
  dkNabidka = 5,
  dkKalkulace = 6,
};
TTradeDocumentKind DocumentKindOfModule(uint8_t moduleCode);

// Key n (1 ... 22) of a header image; any other number gives an empty key.
void TradeDocumentHeaderKey(std::string& result, const uint8_t* record, int keyNumber);
void TradeDocumentHeaderKeyDescriptors(recfile::TKeyDescriptors& keys);

// Brings a header written with an older length to 1307 bytes; false for a
// deleted old record.
bool ConvertTradeDocumentHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The foreign-currency amounts of a header from its home ones at KURZ (1
// when KURZ is zero); nothing for a document computed in the currency.
void FillCurrencyAmountsFromHome(TTradeDocumentHeader& h);
// Set by the conversion of a header shorter than 1096 bytes: the documents'
// older per-document text files still have to be taken over.
bool& TextFilesToConvert();

// The change test of the header file: the locks of a document (VAT
// closing 1, accounting closing 2, import 4, export 8), 0 for a document
// older than 1993.
uint8_t TradeDocumentLockReasons(const TTradeDocumentHeader& h);
bool TradeDocumentChangeAllowed(const uint8_t* record);

// The running totals of the documents marked in a list.
struct TTradeSelectionTotals {
  int32_t Count = 0;
  double Sum = 0;
  int32_t Bytes = 0;
  int32_t Lines = 0;
};
TTradeSelectionTotals& TradeSelectionTotals();
// Adds (marked) or takes away the document.
void AddToSelectionTotals(const TTradeDocumentHeader& h, bool marked);
void ResetTradeDocumentHookState();

// Whether the upper-case form of one of the searchable text fields holds
// the search text.
bool TradeDocumentHeaderContains(const TTradeDocumentHeader& h, std::string_view upperText);

}  // namespace orb::trade
