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
// A text as an SQL string: every apostrophe becomes a double-quote
// character, every backslash is doubled, NUL, CR, LF and ^Z are dropped;
// converted to Windows 1250, trimmed and enclosed in apostrophes.
std::string SqlQuote(std::string_view text);
// [A-Za-z0-9_$]{1,20}.
bool IsValidDatabaseName(std::string_view name);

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
