/*
 * Connects the partner tables and commands to the shell at start-up. RegisterPartnersModule puts
 * InitPartners on the list of module initialisers; when that runs, it sets the hooks of the
 * partner units, registers file sets under two-letter tags and then binds command names to browse
 * functions. A file set pairs an opening and a closing function, and the sets for this module's
 * tables also give a function that returns the table's file. The commands read their file pointers
 * when they are called, so nothing is opened during the start-up itself.
 */
#include "partners/screens/partners_init.h"
#include "base/stand_ins.h"
#include "partners/screens/document_partner_pick.h"

#include "partners/core/countries.h"
#include "partners/screens/countries_list.h"
#include "partners/core/customer_columns.h"
#include "partners/screens/customer_register.h"
#include "partners/core/customers_dbf.h"
#include "partners/core/customers.h"
#include "partners/core/partner_analysis.h"
#include "partners/screens/partner_analysis_dialog.h"
#include "partners/screens/packaging.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/price_list_screens.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "partners/core/suppliers.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::partners {

namespace {

// The stock items (ST) and the sales posting groups (SG) belong to the stock
// module: the stock module, initialised after the partners, puts its own
// sets over these; without it the commands of the price corrections and the
// packaging open nothing for them.
void RegisterStockStandInSets() {
  // The tag is copied into each registration, and the opening function receives it again through
  // the set it is called with.
  for (const char* tag : {"ST", "SG"}) {
    if (shell::FileSetRegistered(tag)) continue;
    shell::RegisterFileSet(
        tag,
        [](const shell::TFileSetRef& set) {
          WriteProgramLogLine("Soubory skladu " + set.tag +
                              std::string(" - neotevřeny: skladový modul není k dispozici"_kam));
          // Reports success although no file was opened: the log line is the sole trace, and the
          // matching close function has nothing to undo.
          return true;
        },
        [](const shell::TFileSetRef&) {});
  }
}

}  // namespace

// Hooks and file sets come first, the command entries last. A new table needs its set here as well
// as its entry, because the entries below take the file from the table's state and do not open it
// themselves.
void InitPartners() {
  StorePartnerAnalysisScreen();
  InitPartnerAnalysisUnit();
  InitCustomerUnit();
  InstallDocumentPartnerPick();
  // The customer table calls its DBF export and import through hooks, which are filled here with
  // the functions of the customers' DBF unit.
  CustomerTableHooks().DbfExport = ExportCustomersDbf;
  CustomerTableHooks().DbfImport = ImportCustomersDbf;
  // The customer list prints through the report generator's customer columns.
  shell::RegisterPlainFileSet(
      "CU",
      [] {
        // PrintCommand belongs to the file object, so it is set after the opening, and again at
        // each opening through this set.
        OpenCustomerFile();
        CustomerFile().File->PrintCommand = CustomerColumnSet;
      },
      CloseCustomerFile, [] { return CustomerFile().File; });
  InstallSupplierTableHooks();
  // The last function returns the file pointer at the time of the call. Passing the pointer itself
  // would fix the value it has now, before the file is opened.
  shell::RegisterPlainFileSet(
      "SU", [] { OpenSupplierFile(); }, CloseSupplierFile, [] { return SupplierFile().File; });
  shell::RegisterPlainFileSet("CO", OpenCountryFile, CloseCountryFile, [] { return CountryFile().File; });
  shell::RegisterPlainFileSet("PC", OpenPostalCodeFile, ClosePostalCodeFile, [] { return PostalCodeList().File; });
  shell::RegisterPlainFileSet("WK", OpenWorkerFile, CloseWorkerFile, [] { return WorkerList().File; });
  shell::RegisterPlainFileSet("PT", OpenPlantFile, ClosePlantFile, [] { return PlantList().File; });
  shell::RegisterPlainFileSet("PL", OpenPriceListFile, ClosePriceListFile, [] { return PriceList().File; });
  shell::RegisterPlainFileSet("PK", OpenPriceCorrectionFile, ClosePriceCorrectionFile,
                              [] { return PriceCorrections().File; });
  shell::RegisterPlainFileSet("PF", OpenPackagingFiles, ClosePackagingFiles, [] { return Packaging().File; });
  // Fills in ST and SG if no other module has registered them by now.
  RegisterStockStandInSets();
  shell::RegisterModuleEntry("BrowsePriceList", [](const shell::TCommandCall&) { RunPriceListCommand(); });
  // The lambda looks up the file when the command runs. The false argument opens the list for
  // browsing, not for selecting a record; the other browse entries with a flag do the same.
  shell::RegisterModuleEntry("BrowsePriceCorrections", [](const shell::TCommandCall&) {
    BrowsePriceCorrections(PriceCorrections().File, false);
  });
  shell::RegisterModuleEntry("BrowsePackagingTypes",
                             [](const shell::TCommandCall&) { BrowsePackagingTypes(Packaging().File, false); });
  shell::RegisterModuleEntry("BrowseCustomers", [](const shell::TCommandCall&) { RunCustomersCommand(); });
  shell::RegisterModuleEntry("BrowseCountries", [](const shell::TCommandCall&) { RunCountriesCommand(); });
  shell::RegisterModuleEntry("BrowseSuppliers", [](const shell::TCommandCall&) { RunSuppliersCommand(); });
  shell::RegisterModuleEntry("BrowseWorkers",
                             [](const shell::TCommandCall&) { BrowseWorkers(WorkerList().File, false); });
  shell::RegisterModuleEntry("BrowsePostalCodes",
                             [](const shell::TCommandCall&) { BrowsePostalCodes(PostalCodeList().File, false); });
  shell::RegisterModuleEntry("BrowsePlants", [](const shell::TCommandCall&) { BrowsePlants(PlantList().File, false); });
}

// Adds the initialiser without running it: the tables and commands exist for the shell after
// InitPartners has been called.
void RegisterPartnersModule() {
  DeclareBuiltModule("partners");
  shell::AddModuleInit(shell::isModules, "partners", InitPartners);
}

}  // namespace orb::partners
