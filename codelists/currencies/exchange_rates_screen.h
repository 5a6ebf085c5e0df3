// The browse and the form of the exchange-rate lists
// (codelists/core/exchange_rates.h), the menu of command 416 with its
// access rights, and the question that adds a missing rate.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codelists/core/exchange_rates.h"
#include "common/dates.h"
#include "recfile/record_file.h"

namespace orb::codelists {

// Offers to write a missing rate into the current list; true when saved.
bool AskAddExchangeRate(std::string_view code, common::TDayNumber date, double rate);

bool BrowseExchangeRates(recfile::TRecordFile* file, bool selectMode);
uint8_t EditExchangeRateRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The menu items (their texts and list numbers) and the menu of command 416.
std::vector<std::pair<std::string, int>> ExchangeRateMenuItems();
void ExchangeRateListMenu();
// Opens the chosen list and browses it (the menu's Enter on an item).
void RunExchangeRateList(int kind);

// Stores the administrator's password question of the balance-day import.
void StoreExchangeRateHooks();

}  // namespace orb::codelists
