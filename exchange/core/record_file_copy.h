// Copying a record file as a whole: its index file and its data file, under
// another name (the dialog file of the stations' marks is not copied; a
// shared open makes it anew).
#pragma once
#include <string_view>

namespace orb::exchange {

// Copies source.IX and then source.DAT over target.IX and target.DAT (names
// without extension; an existing target is overwritten). True only when both
// were copied; when the data file fails, the copied index is removed again,
// so no target index stands without its data file.
bool CopyRecordFilePair(std::string_view source, std::string_view target);

}  // namespace orb::exchange
