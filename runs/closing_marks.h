// Closing marks of a period and the cancelling of a closing: one operation
// with a mode. Closing stamps the period's documents with the working date
// and the flag 255, writes the period's closing protocol "\UZA_<MMRR>.TXT"
// (its existence blocks entry into the period) and deletes the accounting
// files of the months that follow. Cancelling clears the marks over a range
// of periods, clears the balance-day exchange differences, deletes the
// accounting files of the range's first period and of every month after it,
// and closes the period before the range again so that its opening state is
// built anew.
//
// The documents of the other modules (received and issued invoices, bank
// documents, stock movements, the asset registers, the saldokonto and
// mikrosaldo differences) are marked by calls into their modules.
#pragma once

namespace orb::closing {

// Closing mode (cancel false) stamps the current period; cancel mode asks
// the range. False when the dialog or the question ended it.
bool UpdateClosingMarks(bool cancel, bool stayInPeriod);

// Commands 173 and 174 (and the stock export with set true).
void ClearClosingFlag();
void ClearExportFlag(bool set);

}  // namespace orb::closing
