// The settings of the VAT return, PRIZ_DPH.INI in the working directory:
// section Nastaveni (the return's switches), PosledniUdaje (the taxpayer
// data last confirmed, copied into each new return) and PrikazKUhrade (the
// template of the payment order for the tax). Both generations of the
// return read and write the same file, each its own set of keys; a key
// missing from the file is added with its default when read, and the file
// is saved at the end of the load, so after the first use it holds every
// key of the generation that loaded it.
//
// A VAT-return command loads its generation's settings at its start and
// saves them at its end; the settings exist in memory in between.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/ini_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

struct TVatReturnSettings {
  TVatGeneration Generation = TVatGeneration::Dph2;
  common::TIniFile Ini;
  // Nastaveni
  double OdchylkaDph = 0.1;  // percent
  double KoefZal = 1;        // of the current period's year (second generation)
  bool ZakazVstupu = false;
  bool SoucetPriz = true;
  uint8_t TypSubj = 1;  // second generation
  std::string VyberAno = " X ", VyberNe = " - ";
  // PosledniUdaje
  std::string Dic, DicZastup, FinUrad, ObchJmeno1, ObchJmeno2, ObchJmeno3, Prijmeni, Jmeno, Titul, Adresa, HlCinnost1,
      HlCinnost2, PPrijmeni, PJmeno, PPostaveni, Obec, Psc, Telefon, Ulice, Fax, Okres, Stat, HSestavil, HTelefon;
  // PrikazKUhrade
  std::string CisUctuV, KodBankyV, UcetBanky, KodBanky, VarSymb, KonstSymb, SpecSymb, SubjPlatby, TextPlatby, SuAu,
      CisFakt10;
  // Kept by the list of returns and the return screen.
  int32_t ListCount = 0;
  double ListInputTax = 0, ListOutputTax = 0;
  std::array<double, 16> ComputedRates{};  // first generation: "R302K".."R535K"; second: [0] "RxxxK"
  bool RateDeviates = false, SavePending = false, ReloadForm = false, OpenSettingsAfterOrders = false;
};

// The settings of the running VAT-return command (null outside one).
TVatReturnSettings* CurrentVatReturnSettings();

// The file's name: PRIZ_DPH.INI in the working directory.
std::string VatReturnSettingsFileName();

// Loads the generation's keys from PRIZ_DPH.INI (adding missing ones with
// their defaults) and saves the file.
void LoadVatReturnSettingsFile(TVatReturnSettings& s, TVatGeneration g);
// Loads the file again and writes every key of the generation back.
void SaveVatReturnSettingsFile(TVatReturnSettings& s);

// The command's start and end: the current return record and its copy, the
// settings, the record file of the generation (503 when it cannot be
// opened), the VAT rates of the period's last day; the end closes the file,
// writes the settings and frees all.
void LoadVatReturnPdphSettings();
void LoadVatReturnDph2Settings();
void SaveVatReturnPdphSettings();
void SaveVatReturnDph2Settings();

// The current return and its copy while a command runs (the generation's
// record length; zero-filled at the load).
uint8_t* CurrentVatReturn();
uint8_t* CurrentVatReturnCopy();

// The mark of a flag: gVyberAno for true, gVyberNe for false (the defaults
// outside a command).
std::string VatReturnMarkText(bool flag);

}  // namespace orb::vat
