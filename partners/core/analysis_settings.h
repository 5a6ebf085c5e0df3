// The settings of the partner analysis and of the customer register, kept
// in "F_ANASUB.INI" in the working folder: the analysed period, the sources,
// the ABC limits and class results, the interest rate, and the accounts and
// own-selection captions of new customers. The customer file reloads them
// at every open and writes them back; an unchanged file is not rewritten,
// since every station opens it in the shared folder.
#pragma once
#include <string>

#include "common/dates.h"

namespace orb::partners {

struct TPartnerAnalysisSettings {
  common::TDayNumber processed = 0;   // Datum_Zprac
  common::TDayNumber from = 0;        // Datum_Od
  common::TDayNumber to = 0;          // Datum_Do
  double interestRate = 0;            // Urok
  bool sources[6] = {};               // Faktury, FakturyArc, DodListy, DodListyArc, Prodejky, ProdejkyArc
  bool restoreCustomers = false;      // ObnovaOdber
  bool abcDivision = false;           // ABCRozdeleni
  uint8_t basis = 0;                  // AnalyzaPodle
  double classLimit[3] = {};          // ATrida, BTrida, CTrida
  double classCount[5] = {};          // A, B, C, X, Z: ...TridaPocetSubj
  double classSum[5] = {};            // ...TridaSum
  double classShare[5] = {};          // XTridaProc, ZTridaProc (read only)
  std::string customerAccount;        // SuAuOdb, 6
  std::string advancesAccount;        // SuAuOdbZal, 6
  std::string selectionCaption;       // NadpisVyberu, 25
  std::string selectionCaptions[10];  // Vyber0 ... Vyber9, 25 each
  bool menuFlags[5] = {};             // Menu0 ... Menu4
};

inline constexpr const char* kAnalysisSettingsFile = "F_ANASUB.INI";

// The working folder's F_ANASUB.INI.
std::string AnalysisSettingsPath();

// Reads every setting (a missing key takes its default), then writes every
// key back from the record; the file is rewritten only when that changed it.
void ResetPartnerAnalysis(TPartnerAnalysisSettings& s);
// Writes every key from the record (XTridaProc and ZTridaProc excepted).
void SavePartnerAnalysisSettings(const TPartnerAnalysisSettings& s);

}  // namespace orb::partners
