// The report generator in the program: its hooks from the program shell and
// the settings commands of the report definitions.
#pragma once

namespace orb::print {

// Fills the engine's hooks from the program shell and serves the settings
// commands 691 (export) and 692 (import) of the report definitions.
void InitReportGenerator();

}  // namespace orb::print
