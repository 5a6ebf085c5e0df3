// The Intrastat module's screens: the menu of command 408, the settings
// dialog, the dialog that chooses the directions of a run, the per-invoice
// dialog "Údaje pro IntraStat" of the received invoices and the trade
// documents, the opening and closing of all the code lists, the list of the
// processing protocols and the unattended import of every code list.
#pragma once
#include <cstdint>
#include <string_view>

#include "records/invoices/received_invoice.h"
#include "records/trade/document_header.h"
#include "vat/core/intrastat_settings.h"

namespace orb::vat {

void IntrastatMenu();

// The code lists in their order (the countries only when asked), under
// the wait messages "Otevírám / Uzavírám číselníky pro Intrastat".
void OpenIntrastatCodeLists(bool withCountries);
void CloseIntrastatCodeLists(bool withCountries);

// The names of the block from the lists that are open (a closed list leaves
// its name as it was; an unknown code gives "???").
void FillIntrastatDirectionNames(TIntrastatDirectionData& block, uint8_t direction);

// The settings dialog; saves on confirmation.
void EditIntrastatSettings();
// The run dialog: true when at least one direction is ticked and the
// dialog confirmed (the two switches then saved).
bool ChooseIntrastatDirections(std::string_view action);
// The dialog over one invoice's data for the current direction.
bool EditIntrastatDocumentData(TIntrastatDirectionData& block);
// The Intrastat fields of an invoice header edited in place; true when
// confirmed. Fields equal to the direction's default go back in their zero
// form, so a later change of the defaults reaches them.
// The working block of an invoice: the partner's country in the zero
// country fields, the direction's defaults in the other zero fields.
TIntrastatDirectionData ReceivedInvoiceIntrastatBlock(const invoices::TReceivedInvoiceHeader& h,
                                                      const TIntrastatDirectionData& defaults);
TIntrastatDirectionData IssuedInvoiceIntrastatBlock(const trade::TTradeDocumentHeader& h,
                                                    const TIntrastatDirectionData& defaults);
bool EditReceivedInvoiceIntrastatData(invoices::TReceivedInvoiceHeader& h);
bool EditIssuedInvoiceIntrastatData(trade::TTradeDocumentHeader& h);

// "5. Protokoly": the processing protocols of the Intrastat year folder.
void ShowIntrastatProtocols();

// Every Intrastat code list imported from the work-file folder without a
// question (the on-line update calls this once the files are there).
void ImportIntrastatCodeListsUnattended();

void InitIntrastatUnit();

}  // namespace orb::vat
