// The report output of the printing subsystem, as the common utilities reach
// it: line writing with page counting, the print control codes and the name
// of the report being printed. The printing subsystem is above this layer
// and stores its routines here at start-up. Until it does there is no report
// output: the defaults write nothing, the page number is 0, the report name
// is empty and PrintFailed answers true (the output is not open).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::common {

// One line to the current report output; a full page first runs the page
// end and the page header.
extern THook<void(std::string_view text)> WriteReportLineHook;
// One line between the emphasis codes, ended.
extern THook<void(std::string_view text)> WriteReportTitleLineHook;
// The condensed-on (^18) or condensed-off (^19) print code.
extern THook<void(bool on)> SetCondenseCodeHook;
// The emphasis-on or emphasis-off print code.
extern THook<void(bool on)> SetEmphasisHook;
// The print codes ^16 and ^17.
extern THook<void()> WriteReportCode16Hook;
extern THook<void()> WriteReportCode17Hook;
// The page counter of the report output.
extern THook<uint16_t()> ReportPageNumberHook;
// CurrentReportName: the report being printed (at most 67 characters).
extern THook<std::string()> CurrentReportNameHook;
// PrintFailed: the report output is not open, or opening or writing failed.
extern THook<bool()> PrintFailedHook;

inline void WriteReportLine(std::string_view text) { WriteReportLineHook(text); }
inline void WriteReportTitleLine(std::string_view text) { WriteReportTitleLineHook(text); }
inline void SetCondenseCode(bool on) { SetCondenseCodeHook(on); }
inline void SetEmphasis(bool on) { SetEmphasisHook(on); }
inline void WriteReportCode16() { WriteReportCode16Hook(); }
inline void WriteReportCode17() { WriteReportCode17Hook(); }
inline uint16_t ReportPageNumber() { return ReportPageNumberHook(); }
inline std::string CurrentReportName() { return CurrentReportNameHook(); }
inline bool PrintFailed() { return PrintFailedHook(); }

// Puts every hook above back to its default.
void ResetReportHooks();

}  // namespace orb::common
