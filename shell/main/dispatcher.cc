/*
 * Carries out a menu command given by its number. CommandDispatcher offers the number to the
 * log-menu hook, then to the commands served here, then to a route table sorted by number, and
 * last to the settings and asset hooks; a number that nobody takes ends in a notice. Routes and
 * single steps name their work by a text entry looked up in one shared map that modules fill by
 * registration, so a command whose module is not registered gives a notice instead of running. The
 * file sets of a step are opened before it and closed after it, and ResetDispatcher restores the
 * starting state.
 */
#include "shell/main/dispatcher.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/command_files.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "shell/settings/settings_commands.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/user_env.h"
#include "ui/lists/browse_access.h"
#include "ui/tools/calendar.h"
#include "common/group_totals.h"
#include "ui/tools/number_series.h"
#include "ui/entry/period_checks.h"
#include "common/periods.h"
#include "ui/entry/pickers.h"
#include "ui/entry/small_dialogs.h"
#include "common/table_passes.h"

namespace orb::shell {

namespace {

// Command number, entry, arguments, file sets, subsystem; sorted by number.
const TCommandRoute kRoutes[] = {
    {3, "ReceivedInvoicesModule", "0", "RI 85/86", 9},
    {6, "PrintReceivedInvoiceBook", "0", "RI 85/86", 9},
    {7, "ReceivedInvoicesModule", "1", "RI 85/86", 9},
    {8, "ReceivablesReport", "0,0", "RI 85/86", 13},
    {10, "RunReceivedInvoiceReport", "1", "RI 85/86", 17},
    {11, "RunReceivedInvoiceReport", "0", "RI 85/86", 17},
    {12, "ReceivedInvoicesModule", "3", "RI 85/86", 9},
    {13, "ReceivedInvoicesModule", "2", "RI 85/86", 9},
    {15, "ReceivedInvoicesModule", "4", "RI 85/86", 9},
    {16, "ReceivedInvoicesModule", "6", "RI 53/54", 9},
    {18, "ReceivedInvoicesModule", "5", "RI 85/86", 9},
    {19, "ImportReceivedInvoices", "", "RI 85/86", 18},
    {20, "BrowseReceivedInvoiceExchange", "", "", 18},
    {21, "ExportReceivedInvoicesDbf", "", "RI 85/86", 9},
    {22, "ImportReceivedInvoicesDbf", "", "RI 85/86", 9},
    {25, "IssuedInvoicesCommand", "29", "TD 79/80", 13},
    {26, "IssuedInvoicesCommand", "28", "TD 77/78", 13},
    {29, "IssuedInvoicesCommand", "15", "TD 71/72", 13},
    {31, "IssuedInvoicesCommand", "16", "TD 71/72", 13},
    {32, "IssuedInvoicesCommand", "17", "TD 59/60", 13},
    {34, "IssuedInvoicesCommand", "18", "TD 71/72", 13},
    {35, "ImportReceivedOrders", "", "TD 71/72", 18},
    {36, "ExportDocumentsDbf", "1", "TD 71/72,CU", 9},
    {37, "ImportDocumentsDbf", "1", "TD 71/72,ST", 9},
    {39, "IssuedInvoicesCommand", "19", "TD 73/74", 13},
    {41, "IssuedInvoicesCommand", "20", "TD 73/74", 13},
    {42, "IssuedInvoicesCommand", "21", "TD 61/62", 13},
    {44, "IssuedInvoicesCommand", "22", "TD 73/74", 13},
    {45, "ImportIssuedOrders", "", "TD 73/74", 18},
    {46, "ExportDocumentsDbf", "2", "TD 73/74,CU", 9},
    {47, "ImportDocumentsDbf", "2", "TD 73/74,ST", 9},
    {49, "IssuedInvoicesCommand", "11", "TD 83/84", 13},
    {51, "IssuedInvoicesCommand", "12", "TD 83/84", 13},
    {52, "IssuedInvoicesCommand", "13", "TD 57/58", 13},
    {54, "IssuedInvoicesCommand", "14", "TD 83/84", 13},
    {55, "ImportDeliveryNotes", "", "TD 83/84", 18},
    {56, "ExportDocumentsDbf", "3", "TD 83/84,CU", 9},
    {57, "ImportDocumentsDbf", "3", "TD 83/84", 9},
    {58, "IssuedInvoicesCommand", "0", "TD 69/70", 13},
    {61, "IssuedInvoiceBookPrint", "0", "TD 69/70", 13},
    {62, "IssuedInvoicesCommand", "9", "TD 69/70", 13},
    {64, "ReceivablesReport", "1,0", "TD 69/70", 13},
    {65, "ReceivableInventoryReport", "", "TD 69/70,CU", 13},
    {67, "IssuedInvoiceColumnsHeaders", "", "TD 69/70,WK,ST", 13},
    {68, "IssuedInvoiceColumnsLines", "", "WK,ST,TD 69/70", 13},
    {69, "IssuedInvoicesCommand", "1", "TD 69/70", 13},
    // Until the issued-invoice list runs module 5, the revenue posting form
    // opens here for new invoices.
    {70, "IssuedInvoicesCommand", "5", "TD 69/70", 13},
    {71, "IssuedInvoicesCommand", "8", "TD 69/70", 13},
    {72, "IssuedInvoicesCommand", "6", "TD 69/70", 13},
    {73, "IssuedInvoicesCommand", "7", "TD 69/70", 13},
    {75, "IssuedInvoicesCommand", "2", "TD 69/70", 13},
    {76, "IssuedInvoicesCommand", "3", "TD 55/56", 13},
    {79, "IssuedInvoicesCommand", "4", "TD 69/70", 13},
    {80, "ExportInvoicePayments", "", "TD 69/70", 11},
    {81, "ExportDocumentsDbf", "0", "TD 69/70,CU", 9},
    {83, "ImportIssuedInvoices", "", "TD 69/70", 18},
    {84, "ImportInvoicePayments", "", "TD 69/70", 11},
    {85, "ImportDocumentsDbf", "0", "TD 69/70", 9},
    {86, "BrowseIssuedInvoiceExchange", "", "", 18},
    {88, "BankDocumentsModule", "", "BD,AD,TD 69/70,RI 85/86,CA,AL,SA,PO,MS,BP,BA,CU,CUR,CL W", 11},
    {89, "RunBankPaymentReport", "", "BD", 17},
    {91, "BankDocumentsModule", "2", "BD", 11},
    {92, "ImportBankDocuments", "", "", 11},
    {93, "ExportBankDocumentsDbf", "", "BD", 11},
    {94, "ImportBankDocumentsDbf", "", "BD", 11},
    {96, "AccountingDocumentsModule", "1", "AD,CL,TD 69/70,RI 85/86,CA,AL,SA,SU,CU,PC,MS,TX W", 6},
    {97, "PrintCashBook", "", "CA,SA", 11},
    {98, "RunAccountingDocumentReport", "", "", 17},
    {99, "EditCashInitialState", "", "CA,SA", 6},
    {101, "IssuedInvoicesCommand", "23", "TD 75/76", 13},
    {103, "IssuedInvoicesCommand", "24", "TD 75/76", 13},
    {104, "IssuedInvoicesCommand", "25", "TD 67/68", 13},
    {106, "IssuedInvoicesCommand", "26", "TD 75/76", 13},
    {107, "ImportCashSales", "", "TD 75/76", 18},
    {108, "ExportDocumentsDbf", "4", "TD 75/76,CU", 9},
    {109, "ImportDocumentsDbf", "4", "TD 75/76", 9},
    {111, "AccountingDocumentsModule", "4", "AD", 6},
    {112, "ExportAccountingDocuments", "", "AD", 6},
    {113, "ExportAccountingDocumentsDbf", "", "AD", 6},
    {114, "ImportAccountingDocumentsDbf", "", "AD", 6},
    {116, "AccountingDocumentsModule", "2", "AD,CL,TD 69/70,RI 85/86,CA,AL,SA,MS,TX W", 6},
    {117, "RunAccountingDocumentReport", "", "", 17},
    {119, "AccountingDocumentsModule", "4", "AD", 6},
    {120, "ExportAccountingDocuments", "", "AD", 6},
    {121, "ExportAccountingDocumentsDbf", "", "AD", 6},
    {122, "ImportAccountingDocumentsDbf", "", "AD", 6},
    {123, "RunPaymentOrderList", "", "CL,AL,CA,SA,PO,KS,SU,BA,TD 69/70,RI 85/86,PC W", 11},
    {125, "StockItemsBrowser", "", "CL,WH,ST,MG,UL,SG,CA,SA W", 14},
    {126, "StockMovementDocumentsBrowser", "0", "CL,MK,SR,WH,MG,UL,ST,ML,MH,SG,SA,CA,SU,PC,TR W", 14},
    {127, "StockCardsBrowser", "", "CA,SA,CL,MK,SR,WH,MG,UL,ST,ML,MH,SG,SU W", 14},
    {129, "StockTurnoverList", "1", "ST,ML,MH,MG,CA,WH,UL W", 14},
    {131, "StockTurnoverList", "0", "ST,ML,MH,MG,CA,WH,UL W", 14},
    {132, "StockTurnoverList", "2", "ST,ML,MH,MG,CA,WH,UL,MK W", 14},
    {133, "SelectedItemsMovementReport", "", "ST,ML,MH,MG,CA,WH,UL,MK W", 14},
    {134, "StockConsumptionAnalysis", "", "ST,ML,MH,MG,CA,WH,UL,MK W", 14},
    {135, "AnalyseSales", "2", "", 7},
    {136, "RawMaterialConsumptionComparison", "", "ST,ML,MH,WH,MK,TD 79/80,CL W", 14},
    {138, "ProcessStockLinkFile", "0", "", 7},
    {139, "StockMovementCardsReport", "", "", 14},
    {140, "PostStockMovements", "", "", 7},
    {142, "ExportStockToDiskette", "", "", 14},
    {143, "ImportStockFromStation", "", "", 14},
    {144, "StockMovementDocumentsBrowser", "1", "CL,MK,SR,WH,MG,UL,ST,TL,TH,SG,CA,SA,SU,PC W", 14},
    {145, "StoreListImportPermission", "", "WH,ST,ML,MH", 14},
    {147, "ProcessStockLinkFile", "1", "", 7},
    {148, "ProcessStockLinkFile", "1", "", 7},
    {149, "ProcessStockLinkFile", "1", "", 7},
    {151, "ExportStockDocumentsDbf", "", "ML,MH", 14},
    {152, "ImportStockMovementsCommand", "", "WH,ST,ML,MH,MK", 14},
    {153, "ExportStockItemsDbf", "", "ST", 14},
    {154, "ImportStockItemsDbf", "", "ST", 14},
    {156, "BrowseWarehouses", "", "CL,WH", 5},
    {157, "BrowseMaterialGroups", "", "CL,MG,CA,SA", 5},
    {158, "BrowseUnitList", "", "UL", 5},
    {159, "BrowseMovementKinds", "", "CL,MK", 5},
    {160, "BrowseKindTree", "", "KT", 5},
    {162, "StockPostingRulePicker", "", "MG,MK,SR,CA,SA,TX W", 14},
    {163, "StockSalesPostingGroupTitle", "", "CL,TX,SG,CA,SA W", 14},
    {165, "CheckStockFiles", "", "ST,ML,MH,MK", 14},
    {166, "RepairStockFiles", "0", "ST,ML,MH,MK", 14},
    {167, "RevalueStockItems", "", "", 14},
    {168, "OpeningBalanceNextYear", "", "", 14},
    {169, "ChangeStockVatRates", "", "", 14},
    {170, "RenumberStockDocuments", "", "", 14},
    {171, "ReorderStockCardUpdates", "", "", 14},
    {172, "CheckMovementsAgainstDocuments", "", "ST,ML,MH,WH,MK,CL W", 14},
    {173, "ClearClosingFlag", "", "", 7},
    {174, "ClearExportFlag", "0", "", 7},
    {176, "ExtendStockRecordLength", "ST", "ST", 14},
    {177, "ExtendStockRecordLength", "ML,MH,TR", "ML,MH,TR", 14},
    {178, "StockSettingsDialog", "", "MK", 14},
    {180, "IssuedInvoicesCommand", "23", "TD 75/76", 13},
    {182, "IssuedInvoicesCommand", "24", "TD 75/76", 13},
    {183, "IssuedInvoicesCommand", "25", "TD 67/68", 13},
    {185, "IssuedInvoicesCommand", "26", "TD 75/76", 13},
    {186, "ImportCashSales", "", "TD 75/76", 18},
    {187, "ExportDocumentsDbf", "4", "TD 75/76,CU", 9},
    {188, "ImportDocumentsDbf", "4", "TD 75/76", 9},
    {189, "InternetShopMenu", "", "", 14},
    {213, "RunAssetStateReport", "", "", 17},
    {214, "RunAssetMovementReport", "", "", 17},
    {257, "RunSmallAssetReport", "", "", 17},
    {258, "RunSmallAssetReport", "", "", 17},
    {282, "BrowseWorkers", "", "WK", 8},
    {290, "VatReturnForm", "", "", 12},
    {291, "VatReturnForm", "", "", 12},
    {293, "ReportReceivedInvoiceVat", "", "", 12},
    {294, "ReportIssuedInvoiceVat", "", "", 12},
    {295, "PrintVatGeneratedReports", "", "", 12},
    {296, "EuGoodsMovementMenu", "", "", 12},
    {297, "VatReturnForm", "", "", 12},
    {299, "ReceivablesPayablesOverview", "", "TD 69/70,RI 85/86,BA,AL,TX,CA,ST,GL", 10},
    {301, "ReceivablesReport", "2,0", "RI 85/86,TD 69/70,CU", 13},
    {302, "ReceivablesReport", "2,1", "RI 85/86,TD 69/70,CU", 13},
    {303, "ReceivablesReport", "2,2", "RI 85/86,TD 69/70,CU", 13},
    {304, "PrintPaymentReportingDuty", "", "", 10},
    {307, "CloseExternalPeriod", "", "", 7},
    {308, "CancelExternalClosing", "3", "", 7},
    {310, "RunExternalClosing", "", "", 7},
    {311, "CancelExternalClosing", "2", "", 7},
    {312, "PrintLinkAccountCards", "", "", 7},
    {314, "ShowProcessingOverview", "", "", 7},
    {315, "PrintAccountingJournal", "0", "", 6},
    {316, "PrintAccountCards", "0", "", 6},
    {317, "CreateGeneralLedgerReport", "", "", 6},
    {319, "PrintMonthlyResultStatement", "1", "", 6},
    {320, "PrintMonthlyResultStatement", "14", "", 6},
    {321, "PrintMonthlyResultStatement", "16", "", 6},
    {322, "PrintMonthlyResultStatement", "2", "", 6},
    {324, "PrintMonthlyResultStatement", "4", "", 6},
    {325, "PrintMonthlyResultStatement", "3", "", 6},
    {327, "PrintMonthlyResultStatement", "5", "", 6},
    {328, "PrintMonthlyResultStatement", "10", "", 6},
    {329, "PrintMonthlyResultStatement", "11", "", 6},
    {331, "PrintMonthlyResultStatement", "6", "", 6},
    {332, "PrintMonthlyResultStatement", "8", "", 6},
    {333, "PrintMonthlyResultStatement", "9", "", 6},
    {335, "PrintMonthlyResultStatement", "7", "", 6},
    {336, "PrintMonthlyResultStatement", "12", "", 6},
    {337, "PrintMonthlyResultStatement", "13", "", 6},
    {338, "PrintMonthlyResultStatement", "15", "", 6},
    {339, "StatementForms", "3", "", 4},
    {340, "EditListingConditions", "", "", 6},
    {341, "StatementForms", "0", "", 4},
    {342, "SaldoReportsMenu", "", "", 10},
    {345, "StockSalesAnalysis", "0", "", 14},
    {346, "RealizationOverview", "0", "", 14},
    {348, "MergeLinkFilesIntoYear", "", "", 7},
    {349, "PrintAccountingJournal", "6", "", 6},
    {350, "PrintAccountCards", "6", "", 6},
    {351, "StockSalesAnalysis", "6", "", 14},
    {352, "RealizationOverview", "6", "", 14},
    {355, "ListResultStatements", "0,1", "", 6},
    {356, "ListResultStatements", "0,14", "", 6},
    {357, "ListResultStatements", "0,16", "", 6},
    {358, "ListResultStatements", "0,2", "", 6},
    {360, "ListResultStatements", "0,4", "", 6},
    {361, "ListResultStatements", "0,3", "", 6},
    {363, "ListResultStatements", "0,5", "", 6},
    {364, "ListResultStatements", "0,10", "", 6},
    {365, "ListResultStatements", "0,11", "", 6},
    {367, "ListResultStatements", "0,6", "", 6},
    {368, "ListResultStatements", "0,8", "", 6},
    {369, "ListResultStatements", "0,9", "", 6},
    {371, "ListResultStatements", "0,7", "", 6},
    {372, "ListResultStatements", "0,12", "", 6},
    {373, "ListResultStatements", "0,13", "", 6},
    {374, "ListResultStatements", "0,15", "", 6},
    {375, "ListResultStatements", "0,18", "", 6},
    {376, "MergeMonthlyLedgers", "", "", 6},
    {377, "ShowFileList", "377", "", 18},
    {379, "EditAnnualPlan", "379", "CL,AL,CA,SA,AP,TX W", 6},
    {380, "PrintAnnualPlan", "", "", 6},
    {381, "ImportAnnualPlan", "381", "CL,AL,CA,SA,AP,TX W", 6},
    {382, "EditAnnualPlanSettings", "", "", 6},
    {384, "MergeLinkFilesMultiYear", "", "", 7},
    {385, "PrintAccountCards", "11", "", 6},
    {386, "ShowFileList", "386", "", 18},
    {387, "StatementForms", "1", "", 4},
    {388, "StatementForms", "2", "", 4},
    {390, "ClosePeriod", "", "", 7},
    {391, "CancelPeriodClosing", "1,0", "", 7},
    {392, "ShowProcessingState", "", "", 7},
    {394, "PrintCashJournal", "", "", 6},
    {395, "PrintTaxRecordCards", "", "", 6},
    {396, "PrintTaxRecordCardTotals", "", "", 6},
    {397, "RenumberJournalAccounts", "", "", 6},
    {400, "BrowseMicroSaldo", "", "MS,CA", 6},
    {403, "BrowseMicroSaldo", "", "MSO,CA", 6},
    {407, "EditMicroSaldoSettings", "", "", 6},
    {408, "IntrastatMenu", "", "", 12},
    {411, "BrowseSuppliers", "", "CA,SA,PC,SU", 8},
    {412, "BrowseCustomers", "", "CA,SA,PC,CU,CUR,CO", 8},
    {413, "BrowsePostalCodes", "", "PC", 8},
    {414, "BrowseConstantSymbols", "", "KS", 11},
    {415, "BrowseCurrencies", "", "CUR", 5},
    {416, "ExchangeRateListMenu", "", "", 5},
    {417, "BrowseCountries", "", "CUR,CO", 8},
    {418, "BrowsePriceList", "", "CA,SA,PL,CL W", 8},
    {419, "BrowsePriceCorrections", "", "CL,PK,PL,CA,SA,CU,WH,ST,SG,UL,MG W", 8},
    {420, "BrowsePackagingTypes", "", "CA,SA,PL,PF,WH,ST,SG,UL,MG,CL W", 8},
    {421, "ChooseNumberSeries", "", "NS", 2},
    {423, "BrowseSyntheticAccounts", "", "SA", 5},
    {425, "BrowseChartOfAccounts", "", "CA,SA,TX", 5},
    {427, "BrowseReceivedInvoiceKinds", "", "CA,SA,TX,CL,RK,KS,CUR,XR,SU,BA,AL,PC W", 9},
    {428, "BrowseBankPostingCodes", "", "CA,SA,CL,AL,BP W", 11},
    {429, "GetAccountLinks", "", "TX,CA,SA,AL,CUR", 6},
    {430, "EditVariablesFile", "1,1", "", 4},
    {432, "BrowsePlants", "", "CL,PT", 8},
    {433, "BrowseCostCentres", "", "CL", 5},
    {434, "BrowsePerformanceList", "", "CL", 5},
    {435, "BrowseMachineList", "", "CL", 5},
    {436, "BrowsePlotList", "", "CL", 5},
    {437, "BrowseOrderList", "", "CL", 5},
    {438, "BrowseOj2List", "", "CL", 5},
    {439, "BrowseWorkers", "", "WK", 8},
    {440, "BrowseOrderFormBlocks", "", "OB,WK", 13},
    {441, "BrowseBankAccounts", "", "BA,AL,CA,SA", 11},
    {445, "DataBackup", "0", "", 18},
    {446, "DataBackup", "1", "", 18},
    {447, "DataBackup", "2", "", 18},
    {448, "DataBackup", "3", "", 18},
    {449, "DataBackup", "4", "", 18},
    {450, "DataBackup", "5", "", 18},
    {451, "DataBackup", "6", "", 18},
    {453, "DataRestore", "0", "", 18},
    {454, "DataRestore", "1", "", 18},
    {455, "DataRestore", "2", "", 18},
    {456, "DataRestore", "3", "", 18},
    {457, "DataRestore", "4", "", 18},
    {458, "DataRestore", "5", "", 18},
    {459, "DataRestore", "6", "", 18},
    {461, "IssuedInvoiceFileCheck", "0", "RI 85/86", 13},
    {462, "IssuedInvoiceFileCheck", "0", "RI 53/54", 13},
    {463, "TradeDocumentFileRepair", "0", "TD 69/70", 13},
    {464, "TradeDocumentFileRepair", "0", "TD 55/56", 13},
    {465, "TradeDocumentFileRepair", "0", "TD 71/72", 13},
    {466, "TradeDocumentFileRepair", "0", "TD 73/74", 13},
    {467, "TradeDocumentFileRepair", "0", "TD 83/84", 13},
    {468, "TradeDocumentFileRepair", "0", "TD 75/76", 13},
    {469, "ExtendRecordLength", "BD", "BD", 11},
    {470, "CheckAccountingDocumentFiles", "", "", 6},
    {471, "ShowTextViewer", "*.L??", "", 4},
    {472, "FormatDiskette", "", "", 18},
    {475, "ExportLinkFiles", "0", "", 7},
    {476, "ExportLinkFiles", "1", "", 7},
    {477, "ExportLinkFiles", "2", "", 7},
    {478, "ImportLinkFiles", "current period", "", 7},
    {480, "CheckIssuedInvoiceYear", "", "", 13},
    {481, "CheckDeliveryNoteYear", "", "", 13},
    {482, "CheckResultStatementFiles", "", "", 6},
    {483, "ShowOptionalMenu", "", "", 18},
    {485, "InstallNewVersion", "1", "", 3},
    {486, "InstallNewVersion", "0", "", 3},
    {487, "ShowMessageRegister", "", "", 18},
    {489, "MoveFilesToArchive", "1", "", 18},
    {490, "MoveFilesToArchive", "2", "", 18},
    {491, "CleanUpDisk", "", "", 18},
    {493, "RunDiskSpeedTest", "", "", 18},
    {494, "TestOpenFileCount", "", "", 2},
    {495, "ShowRegistrySettings", "", "", 19},
    {497, "AskTimeData", "1,1,0,0", "", 2},
    {568, "DiscountByAmountTable", "", "", 13},
    {613, "EditVatSettings", "", "CA,SA", 12},
    {675, "EditVariablesFile", "0,1", "", 4},
    {681, "EditLedgerInitialState", "", "CL,CA,SA W", 6},
    {682, "CreateGeneralLedgerReport", "", "", 6},
    {684, "EditSaldo", "", "TX,CA,SA", 10},
    {685, "CreateSaldoReport", "0", "", 10},
    {686, "ImportDaxoLedgerFiles", "", "", 7},
    {777, "SelectAccountingUnit", "", "", 3},
    {779, "BrowseStations", "", "", 3},
    {796, "AskTimeData", "1,1,1,1", "", 2},
    {799, "EditTextFile", "AUTOEXEC.BAT", "", 2},
    {800, "EditTextFile", "CONFIG.SYS", "", 2},
    {801, "EditTextFile", "EXEC.BAT", "", 2},
    {804, "StatementForms", "4", "", 4},
    {806, "BrowsePhraseBook", "", "", 3},
    {807, "EditColourPalette", "", "", 2},
    {808, "CalendarPicker", "", "", 2},
    {810, "BrowseDiary", "", "WK,AK,DI", 18},
    {811, "RemindDiaryActions", "1", "", 18},
    {812, "ShowPlanningCalendar", "", "", 18},
    {813, "BrowseActionKinds", "", "WK,AK", 18},
    {817, "RunExecBat", "", "", 18},
    {818, "ManageFormsFolder", "", "", 4},
    {819, "ShowProgramLog", "", "", 4},
    {820, "EditTextFile", "INFORMAC.PRN", "", 2},
    {821, "CalculationTable", "", "", 2},
    {822, "ShowLegislation", "", "", 18},
    {823, "RunDosShell", "", "", 18},
    {824, "ShowDocumentation", "", "", 18},
    {825, "AskTimeData", "1,1,0,0", "", 2},
    {826, "OpenNotesFile", "", "", 2},
    {827, "ShowDbfFiles", "", "", 2},
    {828, "ShowListFiles", "", "", 4},
    {829, "OpenMessagesFile", "", "", 2},
    {832, "RunActionFile", "AKCE_ORB", "", 18},
    {833, "ShowFileList", "833", "", 18},
    {834, "BrowseCalendar", "", "", 2},
    {835, "ForeignLanguageDialog", "", "", 3},
    {837, "ShowInternetServicesMenu", "", "", 19},
    {942, "BrowseRegionList", "", "", 5},
    {943, "BrowseIntrastatUnits", "", "", 5},
};

// The steps that follow the entry of a command's route, in order.
struct TFollowStep {
  // Matched against the route's number by RunRoute, which walks the whole table. Rows that shared
  // a number would run one after another in table order, each only if the one before it succeeded.
  uint16_t command;
  std::string_view entry;
  std::string_view args;
  // Names the module in the notice when the entry is not registered, and may differ from the
  // subsystem of the route itself: 135 starts in subsystem 7 and goes on in 14.
  uint8_t subsystem;
};
// The availability of a follow step is checked only when its turn comes. For 135 the entry
// AnalyseSales has therefore already run when StockSalesAnalysis turns out to be missing and the
// notice appears.
const TFollowStep kFollowSteps[] = {
    {135, "StockSalesAnalysis", "2", 14}, {147, "ExportLinkFiles", "3", 7},   {148, "ExportLinkFiles", "4", 7},
    {149, "ExportLinkFiles", "5", 7},     {312, "PrintAccountCards", "0", 6}, {429, "BrowseAccountLinks", "", 6},
};

// A registered entry and whether it answers (only such an entry repeats).
struct TEntry {
  // Needed by the map's operator[], which makes an empty entry first and then has it assigned.
  TEntry() = default;
  // Left implicit so that a lambda or a TModuleStep can be assigned straight to a map slot, as
  // AddCommonEntries and RegisterModuleStep do. An entry made that way counts as one that answers.
  template <class F>
  TEntry(F f, bool a = true) : step(std::move(f)), answers(a) {}
  TModuleStep step;
  // Read by RepeatCommandStep alone. When it is false, the step's result is a constant true that
  // says nothing about going on, so the step must not be offered again.
  bool answers = true;
};
using TEntries = std::map<std::string, TEntry, std::less<>>;

// Commands of the common utilities the dispatcher serves from the start.
void AddCommonEntries(TEntries& entries) {
  // The step needs no file handling of its own: route 421 names NS, and RunRoute has opened that
  // set before the step is called.
  entries["ChooseNumberSeries"] = [](const TCommandCall&) {
    ui::ChooseNumberSeries(false);
    return true;
  };
  // The calendar is opened, browsed and closed; a calendar the main screen
  // already holds open stays open.
  entries["BrowseCalendar"] = [](const TCommandCall&) {
    // Must be read before OpenCalendar; afterwards the table pointer no longer tells whether the
    // calendar was open on entry, and the wrong one could be closed.
    const bool wasOpen = ui::CalendarState().table != nullptr;
    ui::OpenCalendar();
    ui::BrowseCalendar(ui::CalendarState().table, false);
    if (!wasOpen) ui::CloseCalendar();
    return true;
  };
  entries["CalendarPicker"] = [](const TCommandCall&) {
    ui::PickDate();
    return true;
  };
  // The time data: period and working date ("1,1,0,0"), with the system
  // date and time ("1,1,1,1").
  entries["AskTimeData"] = [](const TCommandCall& c) {
    // The whole argument text is compared, so the spelling has to match route 796 exactly. Routes
    // 497 and 825 pass "1,1,0,0" and get false for both system parameters.
    const bool system = c.args == "1,1,1,1";
    ui::AskTimeData(true, true, system, system);
    return true;
  };
  // The test of how many files may be open: the user-environment and the
  // selection files are closed around it and opened again.
  entries["TestOpenFileCount"] = [](const TCommandCall&) {
    // The state is noted before closing so that a selection file that was not open is not opened
    // at the end. The files come back in the reverse order of closing: the station disk file
    // first, then the selection file.
    const bool selection = recfile::SelectionState.SelectionOpen;
    if (selection) recfile::CloseSelectionFile();
    recfile::CloseStationDiskFile();
    common::CheckOpenFileLimit();
    OpenStationDiskFileHook();
    if (selection) OpenSelectionFileHook();
    return true;
  };
}

// The trade-document commands whose print form is chosen before their files
// are opened (the others choose it with the files open).
constexpr uint16_t kFormBeforeFiles[] = {25, 26, 29, 39, 49, 58, 101, 180};

// The constructor fills in the common entries, so a freshly made state can already serve them.
// ResetDispatcher relies on this when it assigns a new state over the old one.
struct TDispatcherState {
  TDispatcherState() { AddCommonEntries(entries); }
  TEntries entries;
};
// A function-local static is built at the first call, so a module may register during program
// start without depending on the order in which global objects are built. The common entries are
// in the map by then, and a later registration under the same name replaces them.
TDispatcherState& S() {
  static TDispatcherState s;
  return s;
}

// The text is appended unchanged after the title line, so the tildes and control marks in it reach
// the message hook as the caller wrote them.
std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

// The document file of 91 (bank documents), 111 and 119 (accounting
// documents) must hold records before its module runs.
bool DocumentFileEmpty(uint16_t command) {
  // An empty tag means that the command has no such check. The table must already be open, so
  // RunRoute asks after OpenFileSets; when no table is found for the tag, the answer is false and
  // the module is allowed to run.
  const std::string_view tag = command == 91 ? "BD" : command == 111 || command == 119 ? "AD" : "";
  if (tag.empty()) return false;
  recfile::TRecordFile* table = FileSetTable(tag);
  if (!table || !recfile::IsRecordFileEmpty(table)) return false;
  ui::ReportEmptyFile(table);
  return true;
}

// Both ends belong to the range. The true answer means that the notice has been shown, which stops
// the chain of conditions in CommandDispatcher: 200 lies within 191 to 246 and gives the notice of
// subsystem 15, while 247 is outside and gives none.
bool RangeNotice(uint16_t command, uint16_t first, uint16_t last, uint8_t subsystem) {
  if (command < first || command > last) return false;
  ReportModuleNotAvailable(ModuleNameOf(subsystem), command);
  return true;
}

void Toggle(uint8_t& flag) { flag = flag ? 0 : 1; }

// Shortens the calls for steps without file sets. The outcome is left untouched when the step is
// unavailable or its files do not open, so callers set their variable to 0 beforehand.
bool Step(uint16_t command, std::string_view entry, std::string_view args, uint8_t subsystem,
          std::string_view files = {}, uint32_t* outcome = nullptr) {
  return RunCommandStep(command, entry, args, files, subsystem, outcome);
}

// 290 and 297 (VAT return processing in mode 0 or 1) and 291 (the returns):
// the VAT module answers which return form applies, 2 or 1, or 0 for none.
void VatReturnCommand(uint16_t command) {
  // The answer comes back through the outcome of the step, separately from its success. If the
  // step itself fails, the command ends and the value is not used.
  uint32_t form = 0;
  if (!Step(command, "VatReturnForm", "", 12, {}, &form)) return;
  const std::string f = std::to_string(form);
  // For 291 a form of 2 or 1 opens the matching list, and every other value, 0 included, goes to
  // printing on the form.
  if (command == 291) {
    Step(command,
         form == 2   ? "BrowseVatReturnsDph2"
         : form == 1 ? "BrowseVatReturnsPdph"
                     : "PrintVatReturnOnForm",
         "", 12);
    return;
  }
  if (form == 2 || form == 1) {
    // The second number tells the two processing commands apart: with form 2, command 290 passes
    // "2,0" and 297 passes "2,1".
    const std::string processArgs = f + (command == 290 ? ",0" : ",1");
    // The chain stops at the first step that fails, so settings are saved only after successful
    // processing, and the menu is redrawn only after the save. Reordering the three calls would
    // save settings for a run that did not complete.
    if (Step(command, "LoadVatReturnSettings", f, 12) && Step(command, "ProcessVatReturn", processArgs, 12) &&
        Step(command, "SaveVatReturnSettings", f, 12))
      RedrawMainMenuHook();
    return;
  }
  // Reached only for 290 and 297 without an applicable form, since 291 has returned above: 290
  // prints the protocol and 297 cancels the closing.
  Step(command, command == 290 ? "PrintVatProcessingProtocol" : "CancelVatClosing", "", 12);
}

// 314: the processing overview, then what it found.
void ProcessingOverviewCommand() {
  // A set of bits, starting empty. The two findings are tested independently, so one overview can
  // lead to the question about missing data and to the currency message as well.
  uint32_t found = 0;
  if (!Step(314, "ShowProcessingOverview", "", 7, {}, &found)) return;
  if (found & kOverviewSaldoDataMissing) {
    const std::string question =
        Boxed("Saldokonto", "Při zpracování byly nalezeny záznamy saldokonta s chybějícími údaji."_kam) +
        std::string(
            "~\x01"
            "Chcete provést doplnění ?\x01"_kam);
    // The output is opened only after the user agrees. If it cannot be opened, filling is skipped,
    // because the fill step runs between the opening and the closing of that output.
    if (QuestionHook(question) && Step(314, "OpenReportOutput", "48", 4)) {
      // The result is kept instead of tested at once, because the output has to be closed even
      // when filling fails. Viewing comes after the closing, and the advice to process the data
      // again appears only when both the filling and the viewing succeeded.
      const bool filled = Step(314, "FillSaldoFromInvoices", "", 10, "SD");
      Step(314, "CloseReportOutput", "", 4);
      if (filled && Step(314, "ViewReportOutput", "", 4))
        ReportHook(
            Boxed("Doplnění údajů saldokonta"_kam, "Po doplnění údajů je nutno znovu provést zpracování dat."_kam));
    }
  }
  if (found & kOverviewForeignCurrencyMissing)
    ReportHook(Boxed("Chybí cizí měna"_kam,
                     std::string("V některých záznamech saldokonta z banky nebo pokladny chybí cizí měna. "_kam) +
                         std::string("Doplnění proveďte v nabídce <\x01Účetnictví-Saldokonto-Opravy\x01>"_kam)));
}

// The entry of a step when it and every file set it needs are there; else
// the notice of the module that lacks, before anything is opened (a module
// not built leaves no empty tables of its own in the unit).
const TModuleStep* AvailableStep(uint16_t command, std::string_view entry, uint8_t subsystem,
                                 const TFileSetList& sets) {
  // The map uses std::less<>, so a string_view is looked up without building a temporary string.
  auto it = S().entries.find(entry);
  if (it == S().entries.end()) {
    ReportModuleNotAvailable(ModuleNameOf(subsystem), command);
    return nullptr;
  }
  // The notice names the module that owns the missing file set, which may be another one than the
  // command's own subsystem. Only the first missing set is reported.
  if (const TFileSetRef* missing = FirstUnavailableFileSet(sets)) {
    ReportModuleNotAvailable(ModuleNameOf(FileSetSubsystem(missing->tag)), command);
    return nullptr;
  }
  // Points into the map. Registering further entries leaves it valid, because std::map does not
  // move its elements, but ClearModuleEntries or ResetDispatcher called while a command runs would
  // leave it dangling in RunRoute or RunCommandStep.
  return &it->second.step;
}

// The question some commands ask once their module is known to be there
// and before their files are opened; false: the command ends.
bool ConfirmBeforeFiles(uint16_t command) {
  // A command not listed here passes without a question. RunRoute asks after the availability
  // check, so the user is not questioned about a command that cannot run.
  switch (command) {
    case 469:
    case 470: return ui::AskCheckDataFiles();
    case 379:
    case 381:
      // The plan is kept at the complete key: its processing must be on.
      if (!InstallationRecord().InsKomplKlic &&
          WarningQuestionHook(
              std::string("V nastavení účetnictví musíte mít povoleno zpracování dat komplexního klíče. ~~\x01"_kam) +
              std::string("Chcete toto zpracování povolit?"_kam)))
        InstallationRecord().InsKomplKlic = 1;
      // Answers from the setting itself, which covers three cases: already on, just switched on by
      // a yes, or still off after a no. Once switched on it stays on, even if the command's files
      // then fail to open.
      return InstallationRecord().InsKomplKlic != 0;
    default: return true;
  }
}

// What follows a command whose steps all ran.
void AfterCommand(uint16_t command) {
  // RunRoute calls this after the file sets are closed, so the menu is brought up to date without
  // the command's tables open. A command that failed or was refused does not get here.
  switch (command) {
    case 178:
      EnableMenuCommands();
      RefreshMenuValues();
      break;
    case 390: EnableMenuCommands(); break;
    case 568: SaveInstallationFilesHook(); break;
    case 453:
    case 459:
    case 497:
    case 796:
    case 825:
    case 834: RedrawMainMenuHook(); break;
    default: break;
  }
}

// The file sets of a route as the settings want them. The bank documents
// (88) open their own and the accounting documents' files first, the
// accounting documents (96, 116) their own, then the code lists under the
// wait box; the payment orders, the mikrosaldo and the postal codes only
// when their settings are on.
TFileSetList CommandFileSets(const TCommandRoute& r) {
  TFileSetList list = ParseFileSets(r.files);
  // The kinds of received invoices check their constant symbols and bank
  // accounts only while the bank module's tables are part of the program.
  if (r.command == 427) DropUnregisteredFileSets(list, {"KS", "BA"});
  // The overview of receivables and payables (299) opens the invoice books
  // it reads itself and leaves the stock out while its module is not there.
  if (r.command == 299) DropUnregisteredFileSets(list, {"TD", "RI", "ST"});
  // Every other command takes the list as it stands now; the settings and the wait box matter to
  // 88, 96 and 116 alone.
  if (r.command != 88 && r.command != 96 && r.command != 116) return list;
  const TInstallationRecord& ins = InstallationRecord();
  // Removes all sets with the tag and does nothing when there are none, as for 116, whose list has
  // no PC.
  auto drop = [&list](std::string_view tag) {
    std::erase_if(list.sets, [tag](const TFileSetRef& s) { return s.tag == tag; });
  };
  if (r.command == 88) {
    if (!ins.InsEditacePrikazu) drop("PO");
    if (!ins.InsMSaldo) drop("MS");
    // A position in the list, counted from 0: BD and AD at 0 and 1 open first, and the wait box
    // covers the list from TD on. The sets dropped above stand later than position 2, so the count
    // still fits; reordering the route's files would break it.
    list.waitFrom = 2;
  } else {
    if (!ins.PovinyPSC) drop("PC");
    if (!ins.InsMSaldo) drop("MS");
    // The documents run without the trade documents, received invoices,
    // suppliers and customers while those modules are not part of the program.
    DropUnregisteredFileSets(list, {"TD", "RI", "SU", "CU"});
    // Only AD at position 0 opens before the wait box. None of the sets that can be dropped stands
    // in front of that position.
    list.waitFrom = 1;
  }
  return list;
}

// A route and the steps that follow its entry. The route's file sets stand
// open around all of them; a step that fails or is not available stops the
// command. A trade-document command first chooses its print form of the
// same kind, before or after its files are opened.
void RunRoute(const TCommandRoute& r) {
  // Settled once and then used for the check, the opening and the closing, so all three work with
  // the same list even if a setting changes while the command runs.
  TFileSetList sets = CommandFileSets(r);
  // Checked before any question or file opening, so a missing module ends the command with its
  // notice and nothing to undo.
  const TModuleStep* first = AvailableStep(r.command, r.entry, r.subsystem, sets);
  if (!first) return;
  LogDroppedFileSets(sets);
  const TModuleStep* form = nullptr;
  // The form choice gets the kind of the trade document followed by a zero: command 29 has the
  // argument "15" and passes "15,0". The text is a named local, so it is still there at both
  // places where the form step may run.
  const std::string formArgs = std::string(r.args) + ",0";
  const TCommandCall formCall{r.command, formArgs, {}};
  if (r.entry == "IssuedInvoicesCommand") {
    // Given an empty list of file sets, so only the entry itself is checked. If the form module is
    // missing, the trade-document command ends here although its own module is present.
    form = AvailableStep(r.command, "PrintFormSelect", 4, TFileSetList{});
    if (!form) return;
  }
  // Decides which side of OpenFileSets the form choice falls on. For 29 it comes first and then TD
  // 71/72 is opened; for 31 the same set is opened first and the choice follows.
  const bool formFirst = form && std::find(std::begin(kFormBeforeFiles), std::end(kFormBeforeFiles), r.command) !=
                                     std::end(kFormBeforeFiles);
  if (!ConfirmBeforeFiles(r.command)) return;
  // A refused choice ends the command while no file is open, so there is nothing to close.
  if (formFirst && !(*form)(formCall)) return;
  if (!OpenFileSets(sets)) return;
  // True without a call when the form was already chosen or none is needed. When the choice is
  // made here and refused, the flow goes on with false, because the open sets still have to be
  // closed below.
  bool ok = formFirst || !form || (*form)(formCall);
  // This early way out closes the sets itself. It also leaves out the follow steps and everything
  // after them, so code added at the end of the function does not run for an empty document file.
  if (ok && DocumentFileEmpty(r.command)) {
    CloseFileSets(sets);
    return;
  }
  if (ok) {
    // The entry receives the route's own file text, not the reduced list, so it cannot tell from
    // the call which sets were dropped.
    ok = (*first)(TCommandCall{r.command, r.args, r.files});
    // A record-length extension that fails leaves tables the program cannot
    // go on with.
    if (!ok && (r.entry == "ExtendRecordLength" || r.entry == "ExtendStockRecordLength")) Halt(501);
  }
  // The result is carried from step to step: after a failure the remaining rows are passed over,
  // and AfterCommand is skipped as well. The route's sets stay open meanwhile, and each follow
  // step runs without sets of its own.
  for (const TFollowStep& f : kFollowSteps)
    if (ok && f.command == r.command) ok = Step(r.command, f.entry, f.args, f.subsystem);
  // Does not depend on the result of the module, and comes while the bank files are still open.
  if (r.command == 91) BankDocumentModeHook(1);
  // Reached on failure as on success, so that the sets opened above do not stay open for the next
  // command.
  CloseFileSets(sets);
  if (ok) AfterCommand(r.command);
}

// A six-byte real setting edited on the line of its menu item.
bool EditRealSetting(uint16_t command, size_t offset, std::string_view picture, double min, double max) {
  // Describes the field by its offset in the installation record rather than by a pointer. The
  // callers must take it with offsetof from a field that is stored as a six-byte real, and it has
  // to fit into 16 bits.
  TSettingEdit e;
  e.command = command;
  e.kind = sekNumeric;
  e.offset = uint16_t(offset);
  e.picture = std::string(picture);
  e.min = min;
  e.max = max;
  return EditSettingHook(e);
}

// 815: the running check of the diary keeps the diary file open while it
// is on.
void ToggleRunningDiaryCheck() {
  TInstallationRecord& r = InstallationRecord();
  // Both entries are required before anything changes. With only the opening one present, the
  // check could be switched on and the file could not be closed again afterwards.
  if (!ModuleEntryRegistered("OpenDiaryFile") || !ModuleEntryRegistered("CloseDiaryFile")) {
    ReportModuleNotAvailable(ModuleNameOf(18), 815);
    return;
  }
  // The flag is tested before and after the switch, so one call runs one of the two steps: from on
  // to off it closes the file, from off to on it opens it.
  if (r.AutOznamAkceMenu) Step(815, "CloseDiaryFile", "", 18);
  Toggle(r.AutOznamAkceMenu);
  if (r.AutOznamAkceMenu) Step(815, "OpenDiaryFile", "", 18);
}

// 377, 386, 833: the processing protocols of the list folder, listed in
// file-list mode 8 ("mask|title|mode"); 471: the text viewer over the list
// files. The list folder is named (and made) only for a module that is there.
void ListFolderCommand(uint16_t command) {
  const std::string_view entry = command == 471 ? "ShowTextViewer" : "ShowFileList";
  const uint8_t subsystem = command == 471 ? 4 : 18;
  // Asked here although Step would report the same, because GetListFolder below must not be called
  // for a missing module.
  if (!ModuleEntryRegistered(entry)) {
    ReportModuleNotAvailable(ModuleNameOf(subsystem), command);
    return;
  }
  // Joined directly to the masks below, which begin with a file name, so the folder text has to
  // bring its own closing separator.
  const std::string folder = GetListFolder();
  std::string args;
  switch (command) {
    case 377:
      args = folder + "_P000???.L" + common::PeriodYearLetter(common::PeriodSettings.ucetniObdobi) + "?|" +
             std::string("Roční protokoly zpracování"_kam) + "|8";
      break;
    case 386:
      args = folder + "_P??????" + GetPeriodListExt() + "|" + std::string("Protokoly zpracování"_kam) + "|8";
      break;
    case 833: args = folder + "AKCE*" + ".*|" + std::string("Protokoly zpracování"_kam) + "|8"; break;
    default: args = folder + "*.L??"; break;
  }
  // Arguments built here are used instead of those in the route row of the same number, which hold
  // no folder.
  Step(command, entry, args, subsystem);
}

// Commands the dispatcher serves itself.
bool OwnCommand(uint16_t command, bool& result) {
  // The return value tells whether the number was served here, not whether the work succeeded. The
  // separate result is what CommandDispatcher finally answers, and it is left alone except by 830.
  TInstallationRecord& r = InstallationRecord();
  switch (command) {
    // The invoice settings switch at once.
    case 565: ToggleSetting(r.DatSplPodleHotov); return true;
    case 567: ToggleSetting(r.InsSlevaPC_OK); return true;
    case 569: ToggleSetting(r.SummaryDiscountByBases); return true;
    case 570: ToggleSetting(r.PriceCorrectionBasis); return true;
    case 571: ToggleSetting(r.SlevaCilovyDoklad); return true;
    case 572: ToggleSetting(r.BlokovaniPristupu); return true;
    case 573: ToggleSetting(r.KontrolaObdobiFA); return true;
    case 575: ToggleSetting(r.InsHlidatNeuhrFA); return true;
    case 576:
      EditRealSetting(576, offsetof(TInstallationRecord, OverdueTotal), "###########.##", 1, 99999999);
      return true;
    case 677:
      // The menu values are refreshed here in addition to the switch, as is done after the stock
      // settings of 178.
      ToggleSetting(r.InsSpecKontrOn);
      RefreshMenuValues();
      return true;
    case 780:
      // The polling period of the main loop follows from the interval.
      EditRealSetting(780, offsetof(TInstallationRecord, NetCheckInterval), "##.#", 0.1, 99.0);
      ApplyInstallationRecordHook();
      return true;
    case 814: ToggleSetting(r.AutOznamAkce); return true;
    case 815: ToggleRunningDiaryCheck(); return true;
    case 377:
    case 386:
    case 471:
    case 833: ListFolderCommand(command); return true;
    case 832:
      // The chooser of action files comes back after every run; Esc in it
      // (or a run that failed) ends the command.
      RepeatCommandStep(832, "RunActionFile", "AKCE_ORB", 18);
      // The number of runs is not used: however the repetition ended, the command counts as
      // served.
      return true;
    // The one command for which CommandDispatcher answers true to its caller; all others leave the
    // result false.
    case 830: result = true; return true;
    // These three go through the local Toggle, which only flips the byte in the installation
    // record held in memory. A value other than 0 becomes 0, and 0 becomes 1.
    case 656: Toggle(r.UctovatSklady); return true;
    case 657: Toggle(r.UctovatMajetek); return true;
    case 658: Toggle(r.UctovatDKP); return true;
    // These numbers also stand in kRoutes, but CommandDispatcher asks here first, so a change to
    // their route rows does not change what the menu command does. The same holds for 189, 314,
    // 377, 386, 471, 832 and 833.
    case 290:
    case 291:
    case 297: VatReturnCommand(command); return true;
    case 314: ProcessingOverviewCommand(); return true;
    case 189: InternetShopMenu(); return true;
    case 838:
      MessageGlobals.MessageBoxHeightStep = 3;  // the box one level lower than the menu's
      ReportHook(Boxed("ORBANEX", "Orbanex - účetní a evidenční systém~"_kam) + "Verze [\x01" + "17.00" + "." + "P08" +
                 "\x01]  \x01" + "05.04.2007" + "\x01");
      return true;
    default: return false;
  }
}

}  // namespace

// A handler answers true when it has taken the number. The default refuses everything, so the
// search in CommandDispatcher passes on to the next handler until one is stored.
THook<bool(uint16_t)> SettingsCommandHook([](uint16_t) { return false; });
THook<bool(uint16_t)> PrinterSettingsCommandHook([](uint16_t) { return false; });
THook<bool(uint16_t)> FixedAssetsCommandHook([](uint16_t) { return false; },
                                             TStandIn{"FixedAssetsCommandHook", "assets"});
// Whether this hook still holds its default matters to CommandDispatcher: then an unrouted number
// from 248 to 287 gives the notice of subsystem 16. With a handler stored, a number it refuses
// gets the message about reserved actions instead.
THook<bool(uint16_t)> SmallAssetsCommandHook([](uint16_t) { return false; },
                                             TStandIn{"SmallAssetsCommandHook", "smallassets"});
THook<bool(uint16_t)> LogMenuCommandHook([](uint16_t) { return false; });
THook<void()> RefreshMainMenuHook([] {});
// Works from the start with the real redraw, unlike RefreshMainMenuHook, which does nothing until
// a handler is stored.
THook<void()> RedrawMainMenuHook(RedrawMainMenu);
THook<void(uint8_t)> BankDocumentModeHook([](uint8_t) {});

void RegisterModuleEntry(std::string_view entryName, TModuleEntry entry) {
  // The module's handler gives no result, so it is wrapped in a step that reports success every
  // time. That lets follow steps and AfterCommand run, and the false at the end keeps
  // RepeatCommandStep from calling it without end. Registering a name again replaces the earlier
  // entry.
  S().entries[std::string(entryName)] = TEntry(
      [entry = std::move(entry)](const TCommandCall& call) {
        entry(call);
        return true;
      },
      false);
}

void RegisterModuleStep(std::string_view entryName, TModuleStep entry) {
  // The step is converted to an entry that answers, so its own result decides whether a command
  // goes on or a repeated step comes back. Return false from a step to stop the rest of the
  // command.
  S().entries[std::string(entryName)] = std::move(entry);
}

// Looks for the name only. It says nothing about the file sets a step needs, which AvailableStep
// checks separately.
bool ModuleEntryRegistered(std::string_view entryName) { return S().entries.find(entryName) != S().entries.end(); }

void ClearModuleEntries() {
  // The common entries share the map with those of the modules, so they go too and have to be put
  // back at once. The hooks keep their handlers, unlike in ResetDispatcher.
  S().entries.clear();
  AddCommonEntries(S().entries);
}

const TCommandRoute* FindCommandRoute(uint16_t command) {
  // A binary search, which needs kRoutes in ascending order of number; a row put in the wrong
  // place may not be found, and its command would be treated as unknown.
  auto it = std::lower_bound(std::begin(kRoutes), std::end(kRoutes), command,
                             [](const TCommandRoute& r, uint16_t c) { return r.command < c; });
  // The search stops at the first number that is not smaller, so equality must still be tested: 14
  // has no row and stops at 15, which gives null. A number above 943 stops at the end of the
  // table, which must not be read.
  return it != std::end(kRoutes) && it->command == command ? it : nullptr;
}

// Covers the subsystem numbers 2 to 19 that the routes, follow steps and range notices use. A new
// subsystem needs its case here, otherwise the notice shows a question mark as the module name.
std::string ModuleNameOf(uint8_t subsystem) {
  switch (subsystem) {
    case 2: return std::string("Uživatelské nástroje"_kam);
    case 3: return std::string("Nastavení a správa programu"_kam);
    case 4: return std::string("Tisk, formuláře a výkazy"_kam);
    case 5: return std::string("Číselníky a registry"_kam);
    case 6: return std::string("Účetní doklady a hlavní kniha"_kam);
    case 7: return std::string("Zpracování období"_kam);
    case 8: return std::string("Obchodní partneři a ceníky"_kam);
    case 9: return std::string("Přijaté faktury"_kam);
    case 10: return std::string("Pohledávky a závazky"_kam);
    case 11: return std::string("Banka a pokladna"_kam);
    case 12: return std::string("DPH a hlášení EU"_kam);
    case 13: return std::string("Obchodní doklady"_kam);
    case 14: return std::string("Zásoby"_kam);
    case 15: return std::string("Majetek"_kam);
    case 16: return std::string("Drobný majetek"_kam);
    case 17: return std::string("Volitelné sestavy"_kam);
    case 18: return std::string("Servisní nástroje"_kam);
    case 19: return std::string("Internetové služby"_kam);
    default: return std::string("?");
  }
}

void ReportModuleNotAvailable(std::string_view moduleName, uint16_t command) {
  std::string text =
      std::string("Modul "_kam) + std::string(moduleName) + std::string(" není v této verzi programu k dispozici."_kam);
  // Only the log line carries the command number, for example "(200)" at its end; the user sees
  // the same sentence without it.
  WriteProgramLogLine(text + " (" + std::to_string(command) + ")");
  ReportHook(Boxed("ORBANEX", text));
}

bool RunCommandStep(uint16_t command, std::string_view entry, std::string_view args, std::string_view files,
                    uint8_t subsystem, uint32_t* outcome) {
  // The sets are taken as given. The drops by settings, the questions and the form choice belong
  // to RunRoute and do not apply to steps run this way.
  TFileSetList sets = ParseFileSets(files);
  const TModuleStep* step = AvailableStep(command, entry, subsystem, sets);
  // The short circuit keeps the files closed when the step is missing. Both failures answer false,
  // just like a step that ran and failed, so the caller cannot tell the three apart by the result.
  if (!step || !OpenFileSets(sets)) return false;
  TCommandCall call{command, args, files};
  const bool ok = (*step)(call);
  // Done before the result is looked at, so the sets are closed after a failed step too.
  CloseFileSets(sets);
  // Copied whenever the step has run, even if it answered false. A caller that passes no pointer
  // loses the value.
  if (outcome) *outcome = call.outcome;
  return ok;
}

int RepeatCommandStep(uint16_t command, std::string_view entry, std::string_view args, uint8_t subsystem) {
  // Counts every attempt, including the last one that ended the repetition and one that found no
  // module. Two successful runs followed by a refusal give 3; a missing entry gives 1.
  int runs = 0;
  for (;;) {
    // Opens no file sets, and looks the entry up afresh for each run.
    const bool goOn = RunCommandStep(command, entry, args, {}, subsystem);
    ++runs;
    // Looked up again after the run because the step itself may have changed the registrations. An
    // entry that has disappeared, or one that does not answer, ends the repetition after the
    // current run.
    auto it = S().entries.find(entry);
    if (!goOn || it == S().entries.end() || !it->second.answers) return runs;
  }
}

bool CommandDispatcher(uint16_t command) {
  // The log menu has the first word, so its handler can take over even a number served here or
  // found in the table. The dispatcher then returns at once, before the steps at the end of the
  // function.
  if (LogMenuCommandHook(command)) return false;
  bool result = false;
  if (!OwnCommand(command, result)) {
    // A route has precedence over the hooks and ranges: 213 lies within 191 to 246 but runs its
    // report. For 200, which has no route, the handlers are asked in the order written, and if all
    // refuse, the range gives its notice; the first true ends the chain and keeps the message
    // about reserved actions away.
    if (const TCommandRoute* r = FindCommandRoute(command)) {
      RunRoute(*r);
    } else if (!SettingsCommandHook(command) && !PrinterSettingsCommandHook(command) &&
               !FixedAssetsCommandHook(command) && !SmallAssetsCommandHook(command) &&
               !RangeNotice(command, 191, 246, 15) &&
               // Until the small-asset handler is stored its range gives the module's notice.
               !(SmallAssetsCommandHook.IsDefault() && RangeNotice(command, 248, 287, 16))) {
      // The settings (with the print settings) are built: a number of their
      // range that no handler took is reserved like any other.
      ReportHook(Boxed("ORBANEX", "Tato akce je vyhrazena pro využití v dalších verzích programu."_kam));
    }
  }
  // The texts loaded for the command are freed after every command.
  common::CloseStringCache();
  // Comes after the command's texts have been freed, for handled and unhandled numbers alike.
  RefreshMainMenuHook();
  return result;
}

void ResetDispatcher() {
  // The new state brings the common entries with it, while the registrations of modules are lost
  // and have to be made again. Each hook defined above is reset separately, so a hook added there
  // needs its own line here or its handler survives the reset.
  S() = TDispatcherState{};
  SettingsCommandHook.Reset();
  PrinterSettingsCommandHook.Reset();
  FixedAssetsCommandHook.Reset();
  SmallAssetsCommandHook.Reset();
  LogMenuCommandHook.Reset();
  RefreshMainMenuHook.Reset();
  RedrawMainMenuHook.Reset();
  BankDocumentModeHook.Reset();
  ResetFileSets();
}

}  // namespace orb::shell
