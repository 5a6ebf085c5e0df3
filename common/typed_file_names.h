// The one rule of a file name a user types (in a dialog, a settings file
// or an action file) for a file of a folder chosen apart from it.
#pragma once
#include <string_view>

namespace orb::common {

// True when the name names a file of that folder and nothing else: not
// empty, no folder part ("\\" or "/"), no drive (":"), no ".." and no DOS
// device name (CON, PRN, AUX, NUL, CLOCK$, COM1..COM9, LPT1..LPT9, with or
// without an extension). Blanks around it do not count.
bool IsPlainFileName(std::string_view name);
// The same, and when the name is not plain, the warning box: the title
// highlighted, "Jméno souboru [" + name + "] není jméno souboru ve zvoleném
// adresáři." Answers whether the name is plain.
bool AcceptTypedFileName(std::string_view title, std::string_view name);

}  // namespace orb::common
