/*
 * Checks a performance code typed into an entry field and, where the current cost centre or plot
 * restricts performances, that the code is linked to it. ValidatePerformanceCode runs the code
 * list lookup first and then at most one of the two link checks, the cost centre's taking
 * precedence over the plot's. Both checks read the current record of a shared list, so the right
 * cost centre or plot must be current beforehand. A missing link can be written on the spot after
 * a question to the user, and the link is tested again before the code passes.
 */
#include "stock/screens/performance_check.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/cost_centres.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/core/plots.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "recfile/record_ops.h"
#include "records/codelists/cost_centres.h"
#include "records/codelists/performances.h"
#include "records/codelists/plots.h"
#include "records/shell/install_record.h"

namespace orb::stock {

namespace {

// The plot's slots are compared with this 4-character form, so searching and storing must both go
// through here. The min keeps substr to at most four characters.
std::string Code4(std::string_view code) {
  return common::RightAlignNumberOrZero(code.substr(0, std::min<size_t>(code.size(), 4)), 4);
}

// "<Výkon> [c] není u položky <level> [code] povolen. Zařadit ...?"
bool AskToAddLink(int level, const std::string& c, const std::string& owner, const std::string& ownerName) {
  std::string performanceName;
  codelists::FindPerformanceName(c, performanceName);
  const std::string performance = codelists::GetDimensionCaption(4), where = codelists::GetDimensionCaption(level);
  const std::string code = common::TrimText(c), name = common::TrimText(performanceName);
  // Set before the QuestionHook call, since it is a shared message setting and not an argument of
  // the question.
  MessageGlobals.MessageBoxHeightStep = 2;
  return QuestionHook(BoxedLineHook("Dotaz") + codelists::CapitalizeFirst(performance) + " [\x01" + code + "\x01] " +
                      std::string("není u položky "_kam) + where + " [\x01" + owner + "\x01] povolen.~" + "\x03" +
                      std::string("Zařadit "_kam) + performance + " [\x01" + code + ":" + name + "\x01]" + "~~" +
                      std::string("k položce "_kam) + where + " [\x01" + owner + ":" + ownerName + "\x01]?\x03");
}

// Dimension 4 is the performance; level is its owner, 3 for the cost centre and 7 for the plot.
void NotAllowed(int level, uint8_t& code, std::string& message) {
  code = 4;
  message = codelists::GetDimensionCaption(4) + std::string(" není pro položku "_kam) +
            codelists::GetDimensionCaption(level) + " povolen.";
}

}  // namespace

bool IsPerformanceAllowedAtPlot(std::string_view code) {
  const std::string c = Code4(code);
  for (const auto& slot : codelists::PlotList().Record.Vykon)
    if (slot.view() == c) return true;
  return false;
}

// Works from a fresh copy of the plot read by its number, not from the list's current record, and
// replaces that record only after the write succeeds. A failed read or write clears the engine
// status and leaves the current record as it was.
bool AddPerformanceToPlot(std::string_view code) {
  codelists::TPlotListState& s = codelists::PlotList();
  if (!codelists::IsPlotListOpen()) return false;
  codelists::TPlotRecord stored{};
  stored.CisPozem = s.Record.CisPozem;
  int32_t number = 0;
  if (!recfile::ReadRecordByMainKeyRef(s.File, reinterpret_cast<uint8_t*>(&stored), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // Both images are needed: UpdateRecord gets the record as read and the record as changed.
  codelists::TPlotRecord updated = stored;
  for (auto& slot : updated.Vykon) {
    // The first blank or zero slot is taken, so with slots 1, blank, 7 the code goes into the
    // second. With no such slot the loop ends and nothing is written.
    if (!common::IsBlankOrZero(slot.view())) continue;
    slot = Code4(code);
    if (!recfile::UpdateRecord(s.File, reinterpret_cast<const uint8_t*>(&stored),
                               reinterpret_cast<const uint8_t*>(&updated), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
    s.Record = updated;
    return true;
  }
  return false;
}

bool ValidatePerformanceCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // With accounting checks switched off and the performance not mandatory, any text passes,
  // without even a lookup.
  if (ins.ZakazKontrolyUctovani != 0 && ins.PovinyVykon == 0) return true;
  codelists::TPerformanceListState& p = codelists::PerformanceList();
  codelists::TDimensionLookup l;
  l.file = p.File;
  l.record = p.RecordBytes();
  l.setKey = codelists::SetPerformanceLookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) {
    text = reinterpret_cast<const codelists::TPerformanceRecord*>(record)->CisVykon.str();
  };
  l.pick = [](recfile::TRecordFile* list, bool select) { return codelists::BrowsePerformanceList(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) {
    return codelists::EditPerformanceRecord(list, dialog, existing);
  };
  const bool ok = codelists::LookupDimensionCode(l, field, code, message);
  // Taken after the lookup, which gets the field by reference and may have replaced its text.
  const std::string c = Code4(common::TrimText(field.text));
  if (codelists::CostCentreLimit().Limited && ins.PovinyVykon != 0 && !common::IsBlankOrZero(c)) {
    const codelists::TCostCentreRecord& centre = codelists::CostCentreList().Record;
    if (!codelists::CostCentreAllowsPerformance(c) &&
        common::BrowserAccessLevel(codelists::CostCentreList().File) == 0) {
      if (!AskToAddLink(3, c, common::TrimText(centre.CisStred.view()), common::TrimText(centre.NazStred.view())))
        return false;
      if (!codelists::AddAllowedPerformance(c)) return false;
    }
    // The lookup's own result is returned, so an existing link never turns a failed lookup into a
    // pass.
    if (codelists::CostCentreAllowsPerformance(c)) return ok;
    NotAllowed(3, code, message);
    return false;
  }
  // Reached when no cost centre limit applies, and also when one does but the performance is not
  // mandatory or the code is blank.
  if (codelists::PlotPerformanceLimit()) {
    const codelists::TPlotRecord& plot = codelists::PlotList().Record;
    if (!IsPerformanceAllowedAtPlot(c) && common::BrowserAccessLevel(codelists::PlotList().File) == 0) {
      if (!AskToAddLink(7, c, common::TrimText(plot.CisPozem.view()), common::TrimText(plot.NazPozem.view())))
        return ok;
      if (!AddPerformanceToPlot(c)) return ok;
    }
    if (IsPerformanceAllowedAtPlot(c)) return ok;
    NotAllowed(7, code, message);
    return false;
  }
  return ok;
}

}  // namespace orb::stock
