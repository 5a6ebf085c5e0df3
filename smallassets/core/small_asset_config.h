// The small-asset module's configuration DKP.INS (one 64-byte record in the
// small-asset folder), held in memory for the run and read afresh before
// every small-asset command; the read raises the version in memory, only a
// save writes it. Any failure of the file shows the file-error box
// "Konfigurační soubor drobného majetku" and ends the program with
// kSmallAssetHaltCode. Here also the collision of the small-asset period
// with the accounting period and the state of the module's menu items.
#pragma once
#include <cstdint>
#include <string>

#include "records/smallassets/small_asset_records.h"

namespace orb::smallassets {

TSmallAssetConfig& SmallAssetConfig();
void ResetSmallAssetConfig();

// Version 1000, the switch at 2 and the periods at 3 and 5 from the
// installation record's bytes 3554, 3555 and 3557; 7 zero.
TSmallAssetConfig DefaultSmallAssetConfig();
// DKP.INS rewritten with the default record.
void CreateSmallAssetConfig();
// DKP.INS read (rewritten with the default when it does not open), then
// upgraded in memory.
void LoadSmallAssetConfig();
void SaveSmallAssetConfig();
void UpgradeSmallAssetConfig();
// At start-up: DKP.INS created when missing, then read.
void SmallAssetsConfigCheck();

// The small-asset period as PeriodNumber (the record in memory once read in
// this run, else as stored, else the installation record's).
int SmallAssetsPeriodNumber();

// The message of the collision of a small-asset period earlier than the
// accounting period; false (and nothing) when there is none.
bool SmallAssetPeriodCollision(std::string& title, std::string& text);
// The collision's message shown when there is one; true then (the command
// that asked does nothing more).
bool ReportSmallAssetPeriodCollision();

// Which of the items 260 and 261 are enabled (247 always is).
struct TSmallAssetMenuState {
  bool closePeriod = false;    // 260
  bool cancelClosing = false;  // 261
};
TSmallAssetMenuState ComputeSmallAssetMenuState();

}  // namespace orb::smallassets
