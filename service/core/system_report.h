// The system-information report "Informace o systému" for the support line:
// the system the program runs on, its memory and the limits the program
// runs under, written through the report output into SYS_INFO of the list
// folder with the period's list extension.
//
// Linux has no DOS version, SHARE, start-up files or MEM listing: the
// report gives the kernel's name and release, the machine's name, the
// record locks the stations share the files with, the memory and the
// process limits in their place.
#pragma once
#include <string>
#include <vector>

#include "platform/system_info.h"

namespace orb::service {

// The report file: list folder + "SYS_INFO" + the period's list extension.
std::string SystemInfoReportName();
// The report's lines below the page header (Kamenický, without print codes).
std::vector<std::string> SystemInfoLines(const platform::TSystemFacts& facts, const std::string& machine);
// Writes the report of the facts and the machine's name; false when its
// output could not be opened (reported by the report output).
bool WriteSystemInfoReport(const platform::TSystemFacts& facts, const std::string& machine);
// The report of this system (platform::ReadSystemFacts) and this computer's
// name (platform::GetComputerNameText).
bool WriteSystemInfoReport();

}  // namespace orb::service
