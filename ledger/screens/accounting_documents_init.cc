/*
 * Connects the accounting documents and account links to the command dispatcher. It registers how
 * each file set is opened, closed and looked up, which function serves each named entry, and the
 * two hooks used for the document list. Nothing is opened at this point; the lambdas do their work
 * when the dispatcher calls them.
 */
#include "ledger/screens/accounting_documents_init.h"

#include "ledger/core/account_links.h"
#include "ledger/screens/account_links_screen.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/screens/accounting_documents_search.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/document_save.h"
#include "ledger/core/documents_dbf_exchange.h"
#include "ledger/screens/documents_exchange.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::ledger {

void InitAccountingDocumentsModule() {
  shell::RegisterFileSet(
      "AD",
      [](const shell::TFileSetRef&) {
        // Zero means success here. After any other result the set is closed, so that a partly
        // opened pair does not stay behind, and false is reported.
        if (OpenAccountingDocumentFiles() == 0) return true;
        CloseAccountingDocumentFiles();
        return false;
      },
      [](const shell::TFileSetRef&) { CloseAccountingDocumentFiles(); });
  shell::RegisterFileSetTable("AD", []() -> recfile::TRecordFile* {
    // The work area may be touched only once it is allocated; before that the set has no table.
    return IsDocumentWorkAreaAllocated() ? DocumentWorkArea().HeaderFile : nullptr;
  });
  shell::RegisterFileSet(
      "AL",
      [](const shell::TFileSetRef&) {
        OpenAccountLinks();
        return true;
      },
      [](const shell::TFileSetRef&) { CloseAccountLinks(); });
  shell::RegisterFileSetTable(
      "AL", []() -> recfile::TRecordFile* { return AccountLinksOpen() ? GetAccountLinks().File : nullptr; });
  // The dispatcher's name of 112 and 120 is the document import's.
  shell::RegisterModuleEntry("ExportAccountingDocuments",
                             [](const shell::TCommandCall& c) { ImportAccountingDocuments(c.command); });
  shell::RegisterModuleEntry("ExportAccountingDocumentsDbf",
                             [](const shell::TCommandCall& c) { ExportAccountingDocumentsDbf(c.command); });
  shell::RegisterModuleEntry("ImportAccountingDocumentsDbf",
                             [](const shell::TCommandCall& c) { ImportAccountingDocumentsDbf(c.command); });
  shell::RegisterModuleEntry("CheckAccountingDocumentFiles",
                             [](const shell::TCommandCall&) { CheckAccountingDocumentFiles(); });
  // Unlike the entries, a step gives back a result: whether the links are open.
  shell::RegisterModuleStep("GetAccountLinks", [](const shell::TCommandCall&) { return AccountLinksOpen(); });
  RegisterDocumentModuleEntry();
  DocumentHeaderSearchHook.Set(DocumentHeaderContainsSearchText);
  MarkedDocumentsFrameTextHook.Set(MarkedDocumentsText);
  shell::RegisterModuleEntry("BrowseAccountLinks", [](const shell::TCommandCall&) { RunAccountLinksCommand(); });
}

void RegisterAccountingDocumentsModule() {
  // Only queues the function above; the registrations happen when start-up reaches its module
  // stage.
  shell::AddModuleInit(shell::isModules, "accounting documents", InitAccountingDocumentsModule);
}

}  // namespace orb::ledger
