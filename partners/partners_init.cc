/*
 * Connects the partner tables to the shell. RegisterPartnersModule hands InitPartners to the shell
 * as a module initialiser, and InitPartners then registers a two-letter tag for each table and an
 * entry name for each browse. A tag carries three functions, to open the table, to close it and to
 * give its record file; an entry name carries the browse to run. The table state lives in the
 * partner units, so what is registered here looks it up at the time of the call.
 */
#include "partners/partners_init.h"

#include "partners/countries.h"
#include "partners/customer_columns.h"
#include "partners/customer_register.h"
#include "partners/customers_dbf.h"
#include "partners/customers.h"
#include "partners/partner_analysis.h"
#include "partners/small_lists.h"
#include "partners/suppliers.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::partners {

namespace {

// A set whose open ends the program itself when it fails.
void RegisterSet(const char* tag, void (*open)(), void (*close)(), recfile::TRecordFile* (*table)()) {
  // The adapter can return true without a test: an open that fails has ended the program before
  // the return is reached.
  shell::RegisterFileSet(
      tag, [open](const shell::TFileSetRef&) { open(); return true; },
      [close](const shell::TFileSetRef&) { close(); });
  // The table is registered as a function because File is null until the open and is replaced by
  // the next one; a pointer taken at start-up would be stale.
  shell::RegisterFileSetTable(tag, table);
}

}  // namespace

void InitPartners() {
  InitPartnerAnalysisUnit();
  CustomerTableHooks().DbfExport = ExportCustomersDbf;
  CustomerTableHooks().DbfImport = ImportCustomersDbf;
  // The customer list prints through the report generator's customer columns.
  RegisterSet(
      "CU",
      [] {
        // The open comes first because it creates the record file that PrintCommand is set on.
        OpenCustomerFile();
        CustomerFile().File->PrintCommand = CustomerColumnSet;
      },
      CloseCustomerFile, [] { return CustomerFile().File; });
  RegisterSet("SU", [] { OpenSupplierFile(); }, CloseSupplierFile, [] { return SupplierFile().File; });
  RegisterSet("CO", OpenCountryFile, CloseCountryFile, [] { return CountryFile().File; });
  RegisterSet("PC", OpenPostalCodeFile, ClosePostalCodeFile, [] { return PostalCodeList().File; });
  RegisterSet("WK", OpenWorkerFile, CloseWorkerFile, [] { return WorkerList().File; });
  RegisterSet("PT", OpenPlantFile, ClosePlantFile, [] { return PlantList().File; });
  shell::RegisterModuleEntry("BrowseCustomers", [](const shell::TCommandCall&) { RunCustomersCommand(); });
  shell::RegisterModuleEntry("BrowseCountries", [](const shell::TCommandCall&) { RunCountriesCommand(); });
  // The file is read when the command runs, so the browse gets the table of that moment, not the
  // one at registration.
  shell::RegisterModuleEntry("BrowseWorkers",
                             [](const shell::TCommandCall&) { BrowseWorkers(WorkerList().File, false); });
  shell::RegisterModuleEntry("BrowsePostalCodes",
                             [](const shell::TCommandCall&) { BrowsePostalCodes(PostalCodeList().File, false); });
  shell::RegisterModuleEntry("BrowsePlants", [](const shell::TCommandCall&) { BrowsePlants(PlantList().File, false); });
}

void RegisterPartnersModule() { shell::AddModuleInit(shell::isModules, "partners", InitPartners); }

}  // namespace orb::partners
