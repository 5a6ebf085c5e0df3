// Print forms: user-editable text files ("*.F??" in the forms folder) that
// describe a printed document. Line 1 is the title the form chooser shows;
// from line 2 on the file holds sections ("[ZAHLAVI]", "[RADEK]", ...),
// printer parameters ([TISKARNA]), DBF export definitions and fields ("@"
// followed by letters, digits, "%", "&" and "@") that the program fills.
//
// A form may instead name another output (an output-control section such
// as "[_STD_TISK]"): loading stops there and the form's output kind tells
// the module where the print goes (print_choice.h).
//
// Every path a form names (#INCLUDE, NAZEVSOUB, ADRESAR, XADRESAR,
// XNAZEVSOUB, XSABLONA, DEFINSOUB, ADRESARSOUBORU) stays inside the forms,
// output or printer-definition folder: absolute names, ".." and links out
// of the folder are refused as a form error. EXPROGRAM is taken only when
// it names the administrator's own output program.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::print {

// Output kinds of a form (the output-control section read last).
enum TOutputKind : uint8_t {
  okForm = 0,         // the interpreter prints the form
  okGroupForms = 1,   // [_VOL_TISK]: one form per group of records
  okStandard = 2,     // [_STD_TISK]
  okStandardOwn = 3,  // [_STU_TISK]
  okGenHeaders = 4,   // [_GSH_TISK]
  okGenLines = 5,     // [_GSR_TISK]
  okProgram = 6,      // [_PRG_TISK] + report name
  okDbfForGs = 7,     // [_EXP_DBF]
  okDbf = 8,          // [EXP_DBF]
};

// Section codes of a form.
enum TFormSection : uint8_t {
  fsNone = 0,
  fsUvodniList = 1,
  fsZahlavi = 2,
  fsRadek = 3,
  fsPokracovani = 4,
  fsPata = 5,
  fsTiskarna = 6,
  fsDalsiZahlavi = 7,
  fsSumZahlavi = 8,
  fsSumPata = 9,
  fsSumHlava = 10,
  fsSumRadek = 11,
  fsText1 = 12,
  fsText2 = 13,
  fsDbf = 14,
  fsPohyblivaPata = 15,
  fsFormatVypisu = 16,
  fsAkce = 17,
  fsTypVypisu = 18,
  fsZahlaviSouboru = 19,
  fsPataSouboru = 20,
  fsExpDbf = 21,
  fsExpDbfGs = 22,
  fsPrgTisk = 23,
  fsGshTisk = 24,
  fsGsrTisk = 25,
  fsStdTisk = 26,
  fsStuTisk = 27,
  fsVolTisk = 28,
  fsParametry = 29,
  fsKonec = 30,
};
inline constexpr int kFormSectionCount = 31;
inline constexpr int kMaxFormLines = 2000;

// The section code of a key (upper case compared); fsNone when unknown.
TFormSection FormSectionOfKey(std::string_view key);

// The shared block of the [EXP_DBF] parameters.
struct TExchangeParameterBlock {
  uint8_t codePage = 0;  // 0 ASC, 1 KAM, 2 LAT, 3 WIN
  bool reportWhenDone = false;
  std::string headerFile, linesFile, textsFile;  // at most 12
  std::string folder;                            // expanded, inside the output folder
  std::string valueFrom, valueTo;                // at most 16
};

// One loaded form and the state of its print.
struct TPrintFormState {
  std::string formFileName;                                // folder + name
  std::vector<std::string> lines;                          // stored lines
  std::array<int32_t, kFormSectionCount> first{}, last{};  // 1-based stored line numbers
  int32_t lineCounter = 0;                                 // line of the form file being read (error messages)
  // The auxiliary text of the current document.
  std::string auxName;
  std::vector<std::string> auxText;
  size_t auxNext = 0;
  int32_t auxLines = 0, auxSlots = 0;
  int16_t mergeColumn = 2;
  bool mergeActive = false;
  int32_t ownItems = 0, items = 0;
  int32_t documents = 0;
  uint8_t lpt = 0;
  bool continuous = false, fixedPage = false, movingFooter = false, movingFooterPrinted = false;
  bool formError = false, noAuxText = false;
  bool unusable = false;      // loading failed
  bool insertMode = false;    // X keys: values are inserted
  bool pagingOff = false;     // ZAKAZ_STRANKOVANI
  std::string groupFormName;  // [_VOL_TISK]
  std::string background;     // SOUBOR_POZADI
  bool stoppedBig = false;    // more than 2000 stored lines

  int32_t SectionLines(int section) const {
    return first[size_t(section)] > 0 ? last[size_t(section)] - first[size_t(section)] + 1 : 0;
  }
  const std::string& Line(int section, int i) const { return lines[size_t(first[size_t(section)] - 1 + i)]; }
};

// The program-wide form choice (see print_choice.h for who reads it).
struct TCurrentPrintForm {
  std::string name;  // at most 12
  TOutputKind kind = okForm;
};
TCurrentPrintForm& CurrentPrintForm();
// The report name after [_PRG_TISK] (at most 40).
std::string& ProgramReportName();
// Reads the form from its text (line 1 is the title). The kind goes to
// CurrentPrintForm. False when the form is unusable (reported).
bool ReadPrintForm(TPrintFormState& st, std::string_view text);
// Opens and reads a form file; false when it could not be read or is
// unusable (reported).
bool LoadPrintForm(TPrintFormState& st, std::string_view fileName);
// The text of a file as lines (CR LF or LF; a Ctrl-Z ends it; each line
// cut at 255). False when it cannot be read.
bool ReadTextLines(std::string_view fileName, std::vector<std::string>& lines);

// The form's output settings that hold for one print.
struct TFormOutputSettings {
  std::string portText;                    // NAZEVSOUB
  std::string outputFolder;                // ADRESAR
  std::string printerName;                 // POPISSOUB
  std::string templateData, templatePath;  // XADRESAR + XNAZEVSOUB, XSABLONA
  uint16_t textLines = 0;                  // TXT_RADKY
  bool directDefaults = false;             // VYCHOZI_NASTAVENI
  // A form's print runs: its port, folder and printer name answer.
  bool printing = false;
};
TFormOutputSettings& FormOutputSettings();
TExchangeParameterBlock* ExchangeParameterBlock();  // null until [EXP_DBF] is read
void ResetPrintFormFiles();

// A name or relative path taken inside base: false for an absolute name, a
// drive, "..", a link or a path that leaves base. With createFolder the
// resulting folder is made when missing (only inside base).
bool ResolveInsideFolder(std::string_view base, std::string_view value, bool createFolder, std::string& path);

// ---- Fields ----
// FormVariableHook: the program-wide print variables of fields no built-in
// name answers. Default: none.
extern THook<bool(std::string_view name, std::string_view picture, std::string& value)> FormVariableHook;

// The picture of a field from [FORMATVYPISU] (empty when none).
std::string FieldPicture(const TPrintFormState& st, std::string_view field);
// Collects the field at line[pos] ("@"): the name (at most 20 with its "@")
// and the end column (exclusive).
size_t CollectField(const std::string& line, size_t pos, std::string& name);
// Fills the fields of a line; `lookup` answers a field (false: blank).
std::string FillFields(const std::string& line, bool insertMode,
                       const std::function<bool(const std::string& name, std::string& value)>& lookup);

// Reports a wrong line of a form ("Chyba v zadání formuláře").
void ReportFormLineError(const TPrintFormState& st, std::string_view line);

}  // namespace orb::print
