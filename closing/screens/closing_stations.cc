/*
 * Collects the other working stations into a single warning text and shows it through WarningHook;
 * when there are none, it returns before building anything. The closing sentence of the text
 * depends on InsOznacVetyUcetUza, so it tells the user whether later saves in the closed period
 * will be refused. Nothing is returned, so the caller goes on either way.
 */
#include "closing/screens/closing_stations.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "shell/users/station_file.h"

namespace orb::closing {

namespace {
constexpr size_t kStationsShown = 8;
}  // namespace

void WarnOfStationsAtClosing() {
  const std::vector<shell::TStationRecord> others = shell::OtherStationsAtWork();
  if (others.empty()) return;
  const std::string p = common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi);
  std::string t = BoxedLineHook(std::string("Uzavření účetního období "_kam) + p);
  t += std::string("V programu pracují i další stanice :~"_kam);
  for (size_t i = 0; i < others.size() && i < kStationsShown; ++i) {
    const shell::TStationRecord& r = others[i];
    const std::string workplace = common::TrimText(r.Workplace.view());
    // A workplace that trims to nothing drops the " - " too, so the station then stands alone.
    t += "\x01" + r.Station.str() + (workplace.empty() ? "" : " - " + workplace) + "\x01 " +
         common::TrimText(r.Activity.view()) + "~";
  }
  // Eight stations are listed without dots; with nine, eight are named and the dots stand for the
  // ninth.
  if (others.size() > kStationsShown) t += "...~";
  t += std::string("~Mohou mít otevřené doklady období [\x03"_kam) + p + "\x03].~";
  // What the closing does to their saves: under the protection a document
  // of the closed period is refused at its save on every station.
  if (common::PeriodCheckHooks().InsOznacVetyUcetUza())
    t += std::string("Po uzávěrce jim program jejich uložení odmítne."_kam);
  else
    t += std::string("Ochrana dat účetní uzávěrkou je vypnuta:~po uzávěrce jim program jejich uložení neodmítne."_kam);
  WarningHook(t);
}

}  // namespace orb::closing
