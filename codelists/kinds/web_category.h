// The goods categories (kind tree 2) as the web shop's category tables:
// SQL statements that empty and refill `categories` and
// `categories_description`, written by a handler of the web-shop SQL export.
// The export (the web-shop module) opens the text file, calls every handler
// of WebShopSqlHandlers with one statement counter and closes the file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orb::codelists {

// (out, statementCounter): writes statements after SqlStatementSeparator.
using TWebSqlHandler = std::function<void(std::ostream& out, int32_t& statementCounter)>;
std::vector<TWebSqlHandler>& WebShopSqlHandlers();
inline constexpr size_t kCategorySqlSlot = 2;

// The empty text for the first statement of a file, a line feed before
// every later one; counts the statement.
std::string SqlStatementSeparator(int32_t& counter);
// A text as an SQL string of the shop's dialect: converted to Windows 1250,
// trimmed of the characters up to the blank at both ends, then escaped so
// that the shop stores it unchanged (\\ for a backslash, \' for an
// apostrophe, \0, \n, \r and \Z for NUL, LF, CR and ^Z) and enclosed in
// apostrophes.
std::string SqlQuote(std::string_view text);
// A day and a time of day as the SQL text 'rrrr-mm-dd hh:mm:ss', or NULL
// when the day or the time is 0.
std::string SqlDateTime(int32_t date, int32_t time);
// [A-Za-z0-9_]{1,20}: a name that cannot end the backticks it stands in.
bool IsValidDatabaseName(std::string_view name);
// The shop's database name (setting Web.Pripojeni.Jmeno_Databaze, trimmed).
std::string WebDatabaseName();
// The warning that the database name is not a plain name, ending with
// what was not done.
void WarnInvalidDatabaseName(std::string_view name, std::string_view notDone);
// A picture name as the shop gets it: trimmed; blank or zeros give the
// default picture setting; ".gif" added when the name has no "." after its
// last "/" (an empty name stays empty); the picture-folder setting, when
// not blank, and "/" put in front.
std::string WebImageName(std::string_view stored);

// One shop language of the register rows
// "on;ID;name;code;image;directory;sort order;display name": a field that
// is missing or unusable takes that field of the language's built-in
// default (position 1, 2 or 3).
struct TShopLanguage {
  bool on = false;
  int32_t id = 0;
  std::string name, code, image, directory;
  int32_t sortOrder = 0;
  std::string displayName;
};
TShopLanguage ParseShopLanguage(std::string_view row, int position);

// One entry of the web shop's language table.
struct TWebLanguage {
  bool on = false;
  int32_t id = 0;
  std::string caption;
};
// The three entries, from the register rows "switch;id;caption;...".
std::array<TWebLanguage, 3> WebLanguages();

// Recomputes every category's parent identifier (the web identifier of its
// nearest existing ancestor) and sort order (its position in code order, or
// 0 when the shop sorts by name).
void RecalculateCategoryParents();
// The statements; false (after a message, nothing written) when the
// database name setting is not a plain name.
bool WriteCategoriesSql(std::ostream& out, int32_t& statementCounter);
// Empties the child correction's codes and stores WriteCategoriesSql in its
// slot of the handler table.
void RegisterCategoryExport();

}  // namespace orb::codelists
