// The print of bank statements through the form chooser: the statement's
// posting protocol as the standard print, the documents' DBF export for the
// report generator, a chosen form filled with the statement's variables
// (posting_protocol.h).
#pragma once

namespace orb::bank {

// The whole print command of the list.
void PrintBankDocuments();

}  // namespace orb::bank
