// Import of linking files by prescription: a text form "EXT_SPOJ.F??" of the
// forms folder lists the sources (payroll, stock, assets of the outside
// program family, another computer's stock, the program's own exports);
// the command shows them for the current period, lets the user pick and
// copies the chosen files into the period data folder with a protocol.
//
// Sources are DOS masks; a drive letter stands for the folder the transfer
// drive table gives it (closing/core/link_export_paths.h), so a prescription
// reaches no other folder. Only names of linking files are taken: the
// file-name part of a mask, and every file it finds, must fit one of the
// masks the monthly run takes in (the own "S?_?????.DAT" and ".DBF", the
// AGRO, DAXO and dBASE masks of the installation). "@VYMAZ" deletes the
// source only after its copy was read back equal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::closing {

struct TImportLine {
  std::string Caption;  // at most 60
  std::string Mask;     // expanded (DOS form), at most 79; a heading's word as written
  bool Selected = false, Disabled = false, Move = false, Found = false, Imported = false;
  bool Removable = false, Heading = false;
  bool Refused = false;                    // not a linking-file mask, or a path outside its drive
  int64_t SourceTime = 0, TargetTime = 0;  // modification times, seconds
};

struct TImportState {
  std::vector<TImportLine> Lines;
  size_t LongestCaption = 0, LongestMask = 0;
  bool ShowPaths = false;
  std::string Title;
};

inline constexpr size_t kMaxImportLines = 50;

// "mm", "rr" and "rm" of the mask for the period, and the drive in front.
std::string ExpandImportMask(std::string_view mask, std::string_view period, char drive);
// The masks of linking files the monthly run takes in.
bool IsLinkingFileName(std::string_view nameOrMask);

bool WriteDefaultPrescription(const std::string& fileName, std::string_view title);
bool ReadImportPrescription(TImportState& s, std::string_view period);
void ImportSelectedFiles(TImportState& s, std::string_view period);
// Copies every file of the mask into the folder (both Linux paths for the
// folder, DOS form for the mask); true when at least one was copied.
bool CopyLinkFiles(std::string_view sourceMask, const std::string& targetFolder, bool move);

// The line as the list shows it (without the paths).
std::string ImportLineText(const TImportState& s, const TImportLine& line);

}  // namespace orb::closing
