// The web-shop export's script: ESHOP.SQL in the SQL export folder, the
// statements that replace the shop's configuration line, languages,
// categories and products with the state kept here. Up to five writers sit
// in the slots of the handler table (codelists/kinds/web_category.h) and run
// in slot order with one statement counter: slot 1 the configuration line
// and the languages, slot 2 the goods categories (the code lists' own),
// slot 3 the goods marked for the shop. Statements are separated by one
// line feed, none ends with ";", the file ends without a line feed, and its
// texts are in the Windows code page.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "codelists/kinds/web_category.h"

namespace orb::internet {

inline constexpr size_t kShopLanguagesSlot = 1, kShopProductsSlot = 3, kShopSlotCount = 5;
inline constexpr std::string_view kShopSqlFileName = "ESHOP.SQL", kShopLogFileName = "ESHOP.LOG";
inline constexpr std::string_view kShopScriptName = "_orb_sql.php";

// The shop languages 1 .. 3 as the register's rows gave them.
std::array<codelists::TShopLanguage, 3>& ShopLanguages();
// Keeps one row (entry 1 .. 3) in ShopLanguages: the loader of the global
// register calls it for every language row it reads.
void LoadShopLanguage(const std::string& row, int entry);

// The shop address (setting Web.Pripojeni.Nazev_Serveru), trimmed.
std::string ShopAddress();

// "0" when the value is zero by IsZeroReal; otherwise fixed-point, rounded
// half away from zero to the decimals, "." as the point (none for 0
// decimals); at most 20 characters.
std::string FormatShopNumber(double value, int decimals);
// The web ID of the node of the open kind tree whose code is code (padded
// to 15); 0 when there is none.
int32_t ShopCategoryIdOfCode(std::string_view code);

void WriteShopConfigurationSql(std::ostream& out, int32_t& counter);
// The configuration line, then the languages table emptied and refilled
// with the languages that are on.
void WriteShopLanguagesSql(std::ostream& out, int32_t& counter);
// The products, their descriptions in every language that is on and their
// categories, each table emptied and refilled with the items marked for
// the shop (index 14 of the stock item file).
void WriteShopProductsSql(std::ostream& out, int32_t& counter);

// The SQL export folder "\!_SQL" under the program folder, made when
// missing, ending with "\".
std::string GetSqlExportFolder();
// True when the shop's database name is a plain name (letters, digits,
// "_", at most 20); otherwise false after a warning.
bool RequireValidShopDatabaseName();
// Writes ESHOP.SQL by the filled slots. False, with nothing written, after
// the warning of a database name that is not plain; false after the
// file-error box "Export do SQL tvaru" when the file cannot be made or
// written whole.
bool WriteShopSqlFile();
// The path of ESHOP.SQL and of the server's answer ESHOP.LOG.
std::string ShopSqlFilePath();
std::string ShopLogFilePath();

// Stores the two writers of this module in their slots.
void RegisterShopSqlWriters();

}  // namespace orb::internet
