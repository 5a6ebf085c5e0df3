/*
 * Defines the hooks behind the inline print functions of the header, each with a default that can
 * be called before a routine is stored.
 */
#include "common/report_hooks.h"

namespace orb::common {

THook<void(std::string_view)> WriteReportLineHook{[](std::string_view) {}};
THook<void(std::string_view)> WriteReportTitleLineHook{[](std::string_view) {}};
THook<void(bool)> SetCondenseCodeHook{[](bool) {}};
THook<void(bool)> SetEmphasisHook{[](bool) {}};
THook<void()> WriteReportCode16Hook{[] {}};
THook<void()> WriteReportCode17Hook{[] {}};
THook<uint16_t()> ReportPageNumberHook{[] { return uint16_t(0); }};
THook<std::string()> CurrentReportNameHook{[] { return std::string(); }};
// Lines sent to the empty writers above are lost, and a caller that asks learns it from this
// answer.
THook<bool()> PrintFailedHook{[] { return true; }};

// A new hook needs its own line here, or its stored routine survives the reset.
void ResetReportHooks() {
  WriteReportLineHook.Reset();
  WriteReportTitleLineHook.Reset();
  SetCondenseCodeHook.Reset();
  SetEmphasisHook.Reset();
  WriteReportCode16Hook.Reset();
  WriteReportCode17Hook.Reset();
  ReportPageNumberHook.Reset();
  CurrentReportNameHook.Reset();
  PrintFailedHook.Reset();
}

}  // namespace orb::common
