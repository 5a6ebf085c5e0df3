#include "codelists/core/linked_dimensions.h"

#include <cstdint>

#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "codelists/core/plots.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::codelists {

namespace {

// The record of the code set in r (key 1) in a list, opened for the look-up
// when it is closed and openWhenClosed asks for it.
template <class R, class TList>
bool FindInList(bool (*isOpen)(), void (*open)(), void (*close)(), TList& (*list)(), R& r, bool openWhenClosed) {
  const bool opened = !isOpen();
  if (opened) {
    if (!openWhenClosed) return false;
    open();
    if (!isOpen()) return false;
  }
  const bool found = recfile::ReadRecordByKey(list().File, reinterpret_cast<uint8_t*>(&r), 1);
  recfile::ResetEngineStatus();
  if (opened) close();
  return found;
}

}  // namespace

bool FindLinkedDimensions(TLinkedDimension kind, std::string_view code, TLinkedDimensions& found, bool openWhenClosed) {
  const std::string trimmed = common::TrimText(code);
  if (common::IsBlankOrZero(trimmed)) return false;
  switch (kind) {
    case TLinkedDimension::Plot: {
      TPlotRecord r{};
      r.CisPozem = common::RightAlignNumber(trimmed, 5);
      if (!FindInList(IsPlotListOpen, OpenPlotList, ClosePlotList, PlotList, r, openWhenClosed)) return false;
      found.centre = r.CisStred.str();
      found.performance = r.Vykon[0].str();
      return true;
    }
    case TLinkedDimension::Order: {
      TOrderRecord r{};
      r.CisZakaz = common::RightAlignNumber(trimmed, 4);
      if (!FindInList(IsOrderListOpen, OpenOrderList, CloseOrderList, OrderList, r, openWhenClosed)) return false;
      found.centre = r.CisStred.str();
      found.performance = r.CisVykon.str();
      return true;
    }
    case TLinkedDimension::Machine: {
      TMachineRecord r{};
      r.CisStroj = common::RightAlignNumber(trimmed, 4);
      if (!FindInList(IsMachineListOpen, OpenMachineList, CloseMachineList, MachineList, r, openWhenClosed))
        return false;
      found.centre = r.CisStred.str();
      found.performance = r.CisVykon.str();
      return true;
    }
  }
  return false;
}

}  // namespace orb::codelists
