/*
 * Turns the partner analysis settings into INI text and back, through small helpers that pair a
 * key with its default. Both entry points load the file first and write through WriteAll, so key
 * names and number formats agree whichever of them ran. ResetPartnerAnalysis reads into the record
 * and then writes it back, which gives absent keys their default values. No state is kept between
 * calls; the caller's record holds everything.
 */
#include "partners/core/analysis_settings.h"

#include <cmath>
#include <cstdlib>

#include "base/kamenicky.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

constexpr std::string_view kPeriod = "Subjekt_AnalyzaPohybu";
constexpr std::string_view kSetup = "Subjekt_Nastaveni";
constexpr std::string_view kSelections = "Subjekt_Vyber";
constexpr std::string_view kMenu = "Subjekt_Menu";
constexpr std::string_view kDatePicture = "dd-mm-rrrr";

// The position is also the index into TPartnerAnalysisSettings::sources and kSourceDefaults.
// Reordering one of the three alone would attach a stored flag to another source.
constexpr const char* kSourceKeys[6] = {"Faktury", "FakturyArc", "DodListy", "DodListyArc", "Prodejky", "ProdejkyArc"};
constexpr bool kSourceDefaults[6] = {true, false, false, false, true, false};
constexpr const char* kClassNames[5] = {"A", "B", "C", "X", "Z"};

std::string Fixed(double value, int decimals) {
  return common::TrimText(common::RealToDecimalText(value, 20, decimals));
}

// The default applies twice: defaultText stands in for an absent key, fallback for a text that
// does not parse as a number.
double ReadReal(common::TIniFile& ini, std::string_view section, std::string_view key, std::string_view defaultText,
                double fallback) {
  double v = fallback;
  if (!common::ParseRealText(common::ReadIniValue(ini, section, key, defaultText), v)) v = fallback;
  return v;
}

// Only the exact text "1" means on. Any other value read counts as off, even for a flag whose
// default is on.
bool ReadFlag(common::TIniFile& ini, std::string_view section, std::string_view key, bool defaultValue) {
  return common::ReadIniValue(ini, section, key, defaultValue ? "1" : "0") == "1";
}

common::TDayNumber ReadDate(common::TIniFile& ini, std::string_view key, std::string_view defaultText) {
  return common::TextToDate(kDatePicture, common::ReadIniValue(ini, kPeriod, key, defaultText));
}

double DefaultInterestRate() { return shell::InstallationRecord().PenaltyRatePerDay.ToDouble(); }

std::string Flag(bool on) { return on ? "1" : "0"; }

// Day number 0 means no date and is written as zeros, the same text that ResetPartnerAnalysis
// gives as the default of Datum_Zprac.
std::string DateText(common::TDayNumber date) {
  return date == 0 ? std::string("00-00-0000") : common::DateToText(kDatePicture, date);
}

void WriteAll(common::TIniFile& ini, const TPartnerAnalysisSettings& s) {
  common::WriteIniValue(ini, kPeriod, "Datum_Zprac", DateText(s.processed));
  common::WriteIniValue(ini, kPeriod, "Datum_Od", DateText(s.from));
  common::WriteIniValue(ini, kPeriod, "Datum_Do", DateText(s.to));
  common::WriteIniValue(ini, kPeriod, "Urok", Fixed(s.interestRate, 2));
  for (int i = 0; i < 6; ++i) common::WriteIniValue(ini, kPeriod, kSourceKeys[i], Flag(s.sources[i]));
  common::WriteIniValue(ini, kPeriod, "ObnovaOdber", Flag(s.restoreCustomers));
  common::WriteIniValue(ini, kPeriod, "ABCRozdeleni", Flag(s.abcDivision));
  common::WriteIniValue(ini, kPeriod, "AnalyzaPodle", std::to_string(s.basis));
  for (int i = 0; i < 5; ++i) {
    const std::string c = kClassNames[i];
    // classLimit has three elements while this loop covers five classes, so the test also keeps
    // the index in range. For i = 3 only XTridaPocetSubj and XTridaSum are written.
    if (i < 3) common::WriteIniValue(ini, kPeriod, c + "Trida", Fixed(s.classLimit[i], 4));
    common::WriteIniValue(ini, kPeriod, c + "TridaPocetSubj", Fixed(s.classCount[i], 4));
    common::WriteIniValue(ini, kPeriod, c + "TridaSum", Fixed(s.classSum[i], 4));
  }
  common::WriteIniValue(ini, kSetup, "SuAuOdb", s.customerAccount);
  common::WriteIniValue(ini, kSetup, "SuAuOdbZal", s.advancesAccount);
  common::WriteIniValue(ini, kSetup, "NadpisVyberu", s.selectionCaption);
  for (int i = 0; i < 10; ++i)
    common::WriteIniValue(ini, kSelections, "Vyber" + std::to_string(i), s.selectionCaptions[i]);
  for (int i = 0; i < 5; ++i) common::WriteIniValue(ini, kMenu, "Menu" + std::to_string(i), Flag(s.menuFlags[i]));
}

}  // namespace

std::string AnalysisSettingsPath() { return shell::GetWorkingFolderBackslash() + kAnalysisSettingsFile; }

void ResetPartnerAnalysis(TPartnerAnalysisSettings& s) {
  s = TPartnerAnalysisSettings{};
  common::TIniFile ini;
  common::LoadIniFile(ini, AnalysisSettingsPath());
  s.processed = ReadDate(ini, "Datum_Zprac", "00-00-0000");
  s.from = ReadDate(ini, "Datum_Od", "01-01-1990");
  s.to = ReadDate(ini, "Datum_Do", "31-12-2049");
  const double rate = DefaultInterestRate();
  // An absent key yields the installation's rate rounded to two decimals, because the default
  // passes through text; an unreadable value yields the unrounded rate. WriteAll stores two
  // decimals in both cases.
  s.interestRate = ReadReal(ini, kPeriod, "Urok", Fixed(rate, 2), rate);
  for (int i = 0; i < 6; ++i) s.sources[i] = ReadFlag(ini, kPeriod, kSourceKeys[i], kSourceDefaults[i]);
  s.restoreCustomers = ReadFlag(ini, kPeriod, "ObnovaOdber", false);
  s.abcDivision = ReadFlag(ini, kPeriod, "ABCRozdeleni", false);
  // Anything but the number 1 becomes 0, so a stored 2 is written back as 0 by the WriteAll below.
  s.basis = uint8_t(ReadReal(ini, kPeriod, "AnalyzaPodle", "0", 0) == 1 ? 1 : 0);
  for (int i = 0; i < 5; ++i) {
    const std::string c = kClassNames[i];
    s.classCount[i] = ReadReal(ini, kPeriod, c + "TridaPocetSubj", "0", 0);
    s.classSum[i] = ReadReal(ini, kPeriod, c + "TridaSum", "0", 0);
    // Only X and Z have a stored share. The elements for A, B and C keep the 0 from the cleared
    // record.
    if (i >= 3) s.classShare[i] = ReadReal(ini, kPeriod, c + "TridaProc", "0", 0);
  }
  // A and B fall back on their defaults also when zero, C only when no number.
  s.classLimit[0] = ReadReal(ini, kPeriod, "ATrida", "70.0000", 70);
  if (s.classLimit[0] == 0) s.classLimit[0] = 70;
  s.classLimit[1] = ReadReal(ini, kPeriod, "BTrida", "20.0000", 20);
  if (s.classLimit[1] == 0) s.classLimit[1] = 20;
  s.classLimit[2] = ReadReal(ini, kPeriod, "CTrida", "10.0000", 10);
  // Cuts to the six characters of an account; a shorter text is kept as it is and not padded.
  s.customerAccount = common::ReadIniValue(ini, kSetup, "SuAuOdb", "311000").substr(0, 6);
  s.advancesAccount = common::ReadIniValue(ini, kSetup, "SuAuOdbZal", "324000").substr(0, 6);
  s.selectionCaption = common::ReadIniValue(ini, kSetup, "NadpisVyberu", "Vlastní výběr"_kam).substr(0, 25);
  for (int i = 0; i < 10; ++i)
    s.selectionCaptions[i] =
        common::ReadIniValue(ini, kSelections, "Vyber" + std::to_string(i), "Výběr"_kam).substr(0, 25);
  for (int i = 0; i < 5; ++i) s.menuFlags[i] = ReadFlag(ini, kMenu, "Menu" + std::to_string(i), true);
  // Must stay behind all the reads. It writes from s, so an earlier call would replace stored
  // values with those of the cleared record.
  WriteAll(ini, s);
  common::SaveIniFileWhenChanged(ini);
}

void SavePartnerAnalysisSettings(const TPartnerAnalysisSettings& s) {
  common::TIniFile ini;
  // The load gives SaveIniFileWhenChanged the stored values to compare with; without it the file
  // could not be recognised as unchanged.
  common::LoadIniFile(ini, AnalysisSettingsPath());
  WriteAll(ini, s);
  common::SaveIniFileWhenChanged(ini);
}

}  // namespace orb::partners
