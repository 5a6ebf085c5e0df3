// The VAT return kept on form files, the generation older than the return
// records: the monthly values of a year in one file PRIZ_DPH.D + the year's
// two digits (one record of 5820 bytes in the working folder), shown and
// edited on a text image of the official form ("D" + year + "P" + month +
// ".FRM" in the forms folder) whose "@" markers say where the values go.
//
// This unit computes: the yearly record and its file, the working context
// of one command (the 75 working cells of the held month and the header
// values), the form choice, the form text and its markers, the arithmetic,
// the check of base against tax (PRIZ_TST.TXT) and the dBASE record of the
// shown month. The editor on the screen is vat/screens/vat_form_editor.h;
// the closing run over the documents is vat/core/vat_form_closing.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::vat {

inline constexpr int kFormReturnLines = 75;
inline constexpr int kFormReturnMonthBytes = 450;

#pragma pack(push, 1)
// The yearly record. Line n of month m sits at 450 x (m - 1) + 6 x (n - 1);
// lines 71..75 are the sub-rows "a" of lines 38, 37, 36, 35 and 32.
struct TVatFormYear {
  TReal48 Months[12][kFormReturnLines];  // 0
  int32_t MonthDates[12];                // 5400: date of each month's return (day number)
  TStr<1> NP;                            // 5448
  TStr<25> FIN_URAD;                     // 5450: tax office
  TStr<14> DIC;                          // 5476
  uint8_t M;                             // 5491: month 1..12
  uint8_t Q;                             // 5492: quarter 1..4
  uint16_t ROK;                          // 5493: year
  TStr<15> FYZ_OS_JMENO;                 // 5495
  TStr<31> FYZ_OS_PRIJM;                 // 5511
  TStr<29> OBCHOD_JMENO;                 // 5543
  TStr<19> DODATEK;                      // 5573
  TStr<66> ADRESA;                       // 5593
  TStr<14> JMENO;                        // 5660: the signing person
  TStr<31> PRIJMENI;                     // 5675
  TStr<66> POSTAVENI;                    // 5707
  int32_t DATUM;                         // 5774: date of the return (day number)
  TStr<25> SESTAVIL;                     // 5778: compiled by
  TStr<15> TELEFON;                      // 5804
};
#pragma pack(pop)
static_assert(sizeof(TVatFormYear) == 5820);
static_assert(offsetof(TVatFormYear, MonthDates) == 5400);
static_assert(offsetof(TVatFormYear, NP) == 5448);
static_assert(offsetof(TVatFormYear, FIN_URAD) == 5450);
static_assert(offsetof(TVatFormYear, DIC) == 5476);
static_assert(offsetof(TVatFormYear, M) == 5491);
static_assert(offsetof(TVatFormYear, ROK) == 5493);
static_assert(offsetof(TVatFormYear, FYZ_OS_JMENO) == 5495);
static_assert(offsetof(TVatFormYear, ADRESA) == 5593);
static_assert(offsetof(TVatFormYear, POSTAVENI) == 5707);
static_assert(offsetof(TVatFormYear, DATUM) == 5774);
static_assert(offsetof(TVatFormYear, SESTAVIL) == 5778);
static_assert(offsetof(TVatFormYear, TELEFON) == 5804);

// The header values as the editor's fields hold them (the texts, the
// shown-only month, quarter and year, the date).
struct TVatFormHeader {
  std::string NP, FIN_URAD, DIC, FYZ_OS_JMENO, FYZ_OS_PRIJM, OBCHOD_JMENO, DODATEK, ADRESA, JMENO, PRIJMENI, POSTAVENI,
      SESTAVIL, TELEFON;
  uint8_t M = 0, Q = 0;
  uint16_t ROK = 0;
  int32_t DATUM = 0;
};

// The working context of one command: the cells of the held month (index
// 1..75; 0 unused), the number of each cell's entry field, the copy of the
// yearly record and the header values.
struct TVatFormWork {
  std::array<TReal48, kFormReturnLines + 1> Cells{};
  std::array<uint16_t, kFormReturnLines + 1> CellField{};
  TVatFormYear Year{};
  TVatFormHeader Header;
  int HeldMonth = 0;
};

// The cell of a sub-row marker's line: 32 -> 75, 35 -> 74, 36 -> 73,
// 37 -> 72, 38 -> 71; 0 for any other line.
int VatFormSubRowCell(int line);

// ---- The yearly file ----
// PRIZ_DPH.D + the two-digit year of the current period, in the working folder.
std::string VatFormYearFileName();
// Reads the whole record; a missing file leaves zeros (false, nothing said),
// a shorter one its missing bytes.
bool ReadVatReturnYear(TVatFormYear& year);
// Writes the whole record in place of the old one (a new file put in its
// place, so that a failed write leaves the old file whole); a failure shows
// the file-error box and answers false.
bool WriteVatReturnYear(const TVatFormYear& year);

// ---- Months and the header ----
// The month's 75 Amounts into the working cells and its date into DATUM,
// the year's texts into the header; the held month becomes m.
void LoadVatReturnMonth(TVatFormWork& work, int month);
// The working cells and DATUM back into month m, the header into the record.
void StoreVatReturnMonth(TVatFormWork& work, int month);
// DATUM the working date; M, Q, ROK of the current period; the VAT rates in
// force on day 28 of the period's month.
void SetVatFormHeaderDefaults(TVatFormWork& work);

// ---- The arithmetic ----
// Rounds every cell to whole crowns, computes the coefficient (line 4) and
// the derived lines 3, 20, 51 to 54; returns the coefficient.
double ComputeVatReturnForm(std::array<TReal48, kFormReturnLines + 1>& cells);

// ---- The form ----
inline constexpr int kFormMaxLines = 200;
inline constexpr int kFormLineWidth = 80;

// The form of the current period: the last "D????P??.FRM" of the forms folder
// in name order not greater than "D" + year + "P" + month + ".FRM", or the
// forms folder + "PRIZ_DPH.FRM" when there is none.
std::string FindVatReturnForm();

struct TVatFormText {
  std::vector<std::string> lines;  // each padded with blanks to 80
  bool cut = false;                // a longer line or lines past 200 were not kept
};
// False when the file cannot be read.
bool ReadVatReturnFormText(std::string_view path, TVatFormText& form);

// A marker: "@" and its name, at the field place its position gives in the
// text held as lines of 81 bytes (a length byte and 80 characters): line =
// position div 81 + 1, column = position mod 81 (the column of the "@").
struct TVatFormMarker {
  std::string name;
  int line = 0, column = 0;
  int length = 0;  // "@" and the name
};
// Every marker of the text in text order. A name is made of "A".."Z",
// "0".."9" and "_", and may end in one lower-case letter ("RAD32a").
std::vector<TVatFormMarker> FindVatFormMarkers(const std::vector<std::string>& lines);
// The cell of a marker name: "RAD01".."RAD75" 1..75, "RAD32a" 75, "RAD35a"
// 74, "RAD36a" 73, "RAD37a" 72, "RAD38a" 71; 0 for any other name.
int VatFormMarkerCell(std::string_view name);
// Writes the rate texts into the form text over every "@SS" (the reduced
// rate) and "@HS" (the basic rate), three characters each.
void WriteVatFormRates(std::vector<std::string>& lines, std::string_view reduced, std::string_view basic);
// The form's length: the line of the "END" marker, 0 without one.
int VatFormLength(const std::vector<TVatFormMarker>& markers);

// ---- The check and the export ----
// The lines of PRIZ_TST.TXT for the cells (the rates as the VAT settings
// format them); the last one is the form feed.
std::vector<std::string> VatFormCheckLines(const std::array<TReal48, kFormReturnLines + 1>& cells,
                                           std::string_view reducedRate, std::string_view basicRate);
// "Procento DPH" of a row: VAT / base x 100 in "###.## %", 0 for a zero base.
std::string VatFormCheckPercent(double base, double vat);
// Writes PRIZ_TST.TXT into the working folder and shows it in the viewer.
bool CheckVatReturnBaseTax(const TVatFormWork& work);

// The fields of PRIZ_DPH.DBF and its one record of the shown month.
void DefineVatFormDbfFields(exchange::TDbfFile& dbf);
void WriteVatFormDbfRecord(exchange::TDbfFile& dbf, const TVatFormWork& work);
// F6: the export settings "Přiznání k DPH-export", the file made with one
// record, the success box or the error report.
bool ExportVatReturnFormDbf(const TVatFormWork& work);

}  // namespace orb::vat
