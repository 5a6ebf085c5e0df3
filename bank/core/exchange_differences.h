// The exchange-rate difference of a foreign-currency invoice payment at the
// bank: the filling of the record from a stored bank line, the
// rate-tolerance test and the save check of the dialog " Výpočet kurzových
// rozdílů ".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ledger/core/exchange_difference_computation.h"
#include "records/bank/bank_documents.h"
#include "receivables/core/micro_saldo_update.h"

namespace orb::bank {

// The record of the computation, its rounding and conversion and its
// arithmetic are the ledger's (ledger/core/exchange_difference_computation.h),
// which the accounting and cash documents compute with as well.
using TExchangeDifferenceRecord = ledger::TExchangeDifferenceComputation;
using ledger::ComputeExchangeDifferenceCore;
using ledger::ConvertByExchangeRate;
using ledger::RoundedAmount;

// The record of a stored line (zero when its rates or movement are zero),
// computed.
void ComputeExchangeRateDifference(TExchangeDifferenceRecord& r, const TBankDocumentHeader& header,
                                   const TBankDocumentLine& line);

// The difference of a stored line as the mikrosaldo entry of the line
// takes it: side and result of the record, the difference KR. The start-up
// stores it in the saldokonto's BankLineExchangeDifferenceHook.
receivables::TMicroSaldoExchangeDifference MicroSaldoBankLineDifference(const TBankDocumentHeader& header,
                                                                        const TBankDocumentLine& line);

// The payment rate K2 against the issue rate K1 with a tolerance of p
// percent: inside the open band (or K1 zero) it passes.
bool RateWithinTolerance(double k1, double k2, double percent);

// The save check of the dialog, step by step. The tolerance step asks
// whether to adjust the payment's valuation ("Rozdíl kurzů > p%"), then
// warns and asks again; adjusted when either is answered yes.
enum TExchangeSaveCheck : uint8_t {
  escAccepted = 0,
  escTooLargeValuationDifference,
  escZeroRate,
  escZeroAmount,
  escAdjust,
  escCancelled,
  escDifferenceOverPayment
};
TExchangeSaveCheck CheckExchangeDifferenceForSave(TExchangeDifferenceRecord& r, double tolerancePercent);
// The message of a failed step and the field it sends the cursor to (-1
// none).
std::string ExchangeSaveCheckMessage(TExchangeSaveCheck check, const TExchangeDifferenceRecord& r, int& field);

// The posting dimensions and accounts of the dialog.
struct TExchangePosting {
  std::string GainAccount, LossAccount;  // 6
  std::string CostCentre, Performance, Order, Machine, Plot, Oj2;
};

// The dialog (document account, source name, posting-key options, source
// kind, record, posting): true when accepted. The bank module's start-up
// stores RunExchangeDifferenceDialog in the hook; callers that fill the
// record without a screen store their own.
bool RunExchangeDifferenceDialog(std::string_view documentAccount, std::string_view sourceName, uint8_t options,
                                 uint8_t sourceKind, TExchangeDifferenceRecord& r, TExchangePosting& posting);
extern THook<bool(std::string_view documentAccount, std::string_view sourceName, uint8_t options, uint8_t sourceKind,
                  TExchangeDifferenceRecord& r, TExchangePosting& posting)>
    ComputeExchangeRateDifferences;

// The rate tolerance of the payment in percent (the installation's
// RateTolerance, settings command 698).
double ExchangeRateTolerance();

}  // namespace orb::bank
