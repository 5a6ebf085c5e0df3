// What the period processing reads of the bank documents: the statements of
// the current period as a source of the external-accounting closing, and
// the layout the monthly-to-yearly merge of documents needs. Stored into
// the closing's hooks at start-up.
#pragma once

namespace orb::bank {

void InstallBankClosingSources();

}  // namespace orb::bank
