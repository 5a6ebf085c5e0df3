// The screens of the production from costings and of the order exchange:
// the dialog of the filling of the production requirements, the production
// dialog, the order-correction menu (F8 of the order lists) and the choice
// of the realisation protocols (Ctrl+F5 of the order lists).
#pragma once
#include <cstdint>
#include <functional>

#include "recfile/record_file.h"
#include "stock/core/production_run.h"

namespace orb::trade {

bool FillRequirementsScreen(TFillingRequest& request);
bool ProductionScreen(TProductionRun& run);
// deleteCurrent removes the current order through the list's deletion.
void OrderCorrectionMenu(recfile::TRecordFile* orders, const std::function<void()>& deleteCurrent);
// orderKind 0 received, 1 issued orders.
void SelectRealisationProtocols(uint8_t orderKind);
// The protocol mask of a choice 1 (hour) .. 5 (all) at the date and hour.
std::string RealisationProtocolMask(int choice, int32_t date, int hour, uint8_t orderKind);

// The dialog of the filling over the prepared request; false when not
// confirmed. The command "Naplnění požadavků na výrobu" (Ctrl+F6 of the
// costing list): the dialog, then the filling; true when some costing was
// filled.
bool FillRequirementsDialog();
bool FillProductionRequirementsCommand(recfile::TRecordFile* costings);
// The production dialog over the run prepared from the settings; its values
// written back on Start. The command (Ctrl+F2 of the costing list): the
// dialog, then the run with the posting rules opened around it.
bool ProductionDialog(TProductionRun& run);
void ProductionCommand(recfile::TRecordFile* costings);

}  // namespace orb::trade
