// The rules of the header of a trade document while it is edited in its
// entry screen: which fields a locked document keeps read-only, the due
// date, the takeover of a customer into the header, the customer's VAT data
// and the no-VAT lines of an export, the values derived from the document
// number, the hint of each field and the totals line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/invoices/document_line.h"
#include "records/codelists/movement_kinds.h"
#include "records/partners/customers.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The logical ids of the entry screen's variables (the field map's index).
enum TTradeScreenVariable : uint8_t {
  tvIcoDodav = 0,
  tvDicDodav = 1,
  tvNazDoda1 = 2,
  tvNazDoda2 = 3,
  tvPscD = 4,
  tvObecDoda = 5,
  tvPenUstav = 6,
  tvKod = 7,
  tvUcetDoda = 8,
  tvObdo = 9,
  tvCisFa = 10,
  tvHSklP = 11,
  tvHSkl = 12,
  tvPCena = 13,
  tvKCena = 14,
  tvVars = 15,
  tvDoklad = 16,
  tvDokZas = 17,
  tvTypDoklDph = 18,
  tvX = 19,
  tvKurz = 20,
  tvKm = 21,
  tvDatMeny = 22,
  tvEkoef = 24,
  tvDruhDoda = 27,
  tvPlatPod = 28,
  tvKsm = 29,
  tvTypDph = 30,
  tvCisPredka = 31,
  tvCisObjed = 32,
  tvCiNabidky = 33,
  tvCiObjedna = 34,
  tvCiDodList = 35,
  tvCiPotomka = 36,
  tvTypPotomka = 37,
  tvCodbe = 38,
  tvSkup = 39,
  tvDsp = 40,
  tvTo = 41,
  tvFakturaText = 42,
  tvKontakt = 43,
  tvIcoOdb = 44,
  tvDicOdber = 45,
  tvSuau = 46,
  tvStornoFa = 47,
  tvPenale = 48,
  tvFrm = 49,
  tvSkCen = 50,
  tvSp = 51,
  tvZo = 52,
  tvTypSubjektu = 53,
  tvObla = 54,
  tvNazevOd1 = 55,
  tvNazevOd2 = 56,
  tvNazevOd3 = 57,
  tvAdresa01 = 58,
  tvPscP = 59,
  tvAdresa02 = 60,
  tvPrijemc1 = 61,
  tvPrijemc2 = 62,
  tvKonPrij1 = 63,
  tvKonPrij2 = 64,
  tvObecKPrij = 65,
  tvPscK = 66,
  tvZpusDopr = 67,
  tvTrasa = 69,
  tvStred = 70,
  tvDealer = 71,
  tvJedVyskl = 72,
  tvVystavil = 73,
  tvFormaUhr = 75,
  tvDatVysta = 76,
  tvDatUskut = 77,
  tvDatSplat = 78,
  tvDuvodZkr = 79,
  tvPole1 = 80,
  tvY = 86,
  tvSkld = 87,
  // line variables
  tvCaroVyKod = 88,
  tvCpol = 89,
  tvSklad = 90,
  tvSklPol = 91,
  tvG = 92,
  tvPrir = 93,
  tvL = 94,
  tvCesaz = 95,
  tvDph = 96,
  tvPrizPlne = 97,
  tvTextFa = 98,
  tvKusy = 99,
  tvPMnozS = 100,
  tvMnozS = 101,
  tvZs = 102,
  tvVmj = 103,
  tvMnozVmj = 104,
  tvKoefVmj = 105,
  tvVx = 106,
  tvRMnozS = 107,
  tvMj = 108,
  tvCena = 109,
  tvCelk = 110,
  tvCnasDph = 111,
  tvClksDph = 112,
  tvDoplText = 113,
};
inline constexpr int kTradeScreenVariables = 114;

// The lock of the document being edited: fully locked when it was taken
// by an accounting or VAT closing, or exported while a beginner works with
// the protection by export on; partly when it is a stock document and
// stock documents may not be corrected.
enum TTradeDocumentLock : uint8_t { tdlNone = 0, tdlPartly = 1, tdlFully = 2 };
TTradeDocumentLock TradeDocumentLock(const TTradeDocumentHeader& h);
// Whether the variable is read-only (shown and visited, not changeable)
// under the lock.
bool LockedFieldOfDocument(TTradeDocumentLock lock, uint8_t variable);

// The due date: cash payment with the setting "due on the issue date".
bool DueOnIssueDate(const TTradeDocumentHeader& h);
// After the issue date was left: the cash rule, or, only when the issue
// date differs from the one remembered, the issue date plus the customer's
// contractual days (the default days when those are 0); the issue date is
// remembered then.
void DueDateAfterIssueDate(TTradeDocumentHeader& h, double customerContractDays, int32_t& rememberedIssueDate);
// After the contractual days were changed.
void DueDateAfterContractDays(TTradeDocumentHeader& h);

// The customer's VAT data: the account of received advances in an advance
// period, the DIČ, in EU mode the country, the subject type and with it
// the price mode and export mark, outside it the DIČ with the tax-office
// prefix; then the no-VAT lines.
void TakeCustomerVatData(TTradeDocumentHeader& h, const partners::TCustomerRecord& c, invoices::TDocumentLine* lines,
                         bool euMode);
// While VYVOZ is set: every line's VAT rate 0 and its supply code forced.
void ApplyNoVatToLines(const TTradeDocumentHeader& h, invoices::TDocumentLine* lines, bool euMode);
uint8_t MapSupplyCode(const TTradeDocumentHeader& h, uint8_t code, bool euMode);
// The takeover of the customer just read into the header: addresses and
// terms, the VAT data, currency and bank, the due date, the movement kind
// and store. CISLODBE is right-aligned in 6.
void TakeCustomerIntoHeader(TTradeDocumentHeader& h, const partners::TCustomerRecord& c, invoices::TDocumentLine* lines,
                            bool euMode);

// Whether leaving the bank account (tag 9) or the bank code (tag 10) with
// the exit command asks for the pick over the bank accounts: when the value
// is empty, or the cursor does not move on to the other of the two (Tab,
// Enter or right from the account; Shift+Tab, backward Enter or left from
// the code).
bool BankAccountPickRequested(uint16_t tag, const TTradeDocumentHeader& h, uint8_t exitCommand);

// Whether the stock write-off applies to documents of the module code
// (issued invoices, delivery notes, cash sales by their settings).
bool StockWriteOffApplies(uint8_t moduleCode);
// The header's stock movement kind when the kinds' list is open, the kind
// is given and exists.
bool HeaderMovementKind(const TTradeDocumentHeader& h, codelists::TMovementKindRecord& kind);
// The warnings of the stock checks (empty when the check passes): a
// transfer needs its target store; a kind that limits its target stores
// takes only those; the definition's allowed kinds (at most 96 characters
// of it); the header's kind must be an issue.
std::string TransferTargetMissing(const TTradeDocumentHeader& h, const codelists::TMovementKindRecord& kind);
std::string TransferTargetRefused(const TTradeDocumentHeader& h, const codelists::TMovementKindRecord& kind);
std::string MovementKindNotAllowed(const TTradeDocumentHeader& h, std::string_view allowedKinds);
std::string MovementKindNotAnIssue(const codelists::TMovementKindRecord& kind);

// The values derived from the document number while their variable is not
// on the screen (VARS, DOKLAD): the variable symbol right-aligned in 10,
// the accounting document number as the number's last six digits.
void DeriveVariableSymbol(TTradeDocumentHeader& h);
void DeriveDocumentNumber(TTradeDocumentHeader& h);

// The hint of a field's tag: the key part (after "F2-Ulož F4-Text ") and
// the description; `intrastat` tells whether F6 "-Intras" is offered.
// The F6 key of the Intrastat data is offered in the year of the current
// period when that is the year the firm entered the EU.
bool IntrastatKeyHint();
std::string FieldHintKeys(uint16_t tag, bool intrastat);
std::string FieldHintDescription(uint16_t tag);

// The totals line over the bottom frame: "╚══════ Hodnota … ══ DPH … ══
// Celkem … ═╝" with colour bytes 2, 1 and 3 around its three parts.
std::string DocumentTotalsLine(const TTradeDocumentHeader& h);

}  // namespace orb::trade
