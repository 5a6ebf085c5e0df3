// Export of a period's linking file of a module (accounting, stock, fixed or
// small assets) in one of three forms: the program's own format (a copy of
// the linking data file under an exchange name "S?_x<MMRR>.DAT" that the
// receiving unit takes in with the monthly run), the 109-byte record files
// of the outside program family ("DAXO - COM"), or the own dBASE layout
// "SP_xmmrr.DBF". Twelve variants: source x 3 + form.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/ledger/link_record.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::closing {

enum TLinkExportForm : uint8_t { lxOwn = 0, lxDaxo = 1, lxDbf = 2 };
enum TLinkExportSource : uint8_t { lxsAccounting = 0, lxsStock = 1, lxsFixedAssets = 2, lxsSmallAssets = 3 };

inline constexpr size_t kDaxoRecordSize = 109;
using TDaxoRecord = std::array<uint8_t, kDaxoRecordSize>;

// The linking-file kind of a source (0, 1, 8, 9).
uint8_t LinkKindOfSource(uint8_t source);

// The folder of the own and DAXO forms as a Linux path: the data-transfer
// device (InsExtDrive on) or the root of the settings' diskette drive.
// Empty when none is given.
extern THook<std::string()> TransferDevicePathHook;
std::string LinkExportTargetFolder();

// "SP_" + place-of-entry code + the rest of the linking data file's name
// ("SPOJ1224.DAT" -> "SP_A1224.DAT"), SZ / SM / SD for the other sources.
std::string OwnExchangeName(uint8_t source, std::string_view dataFileName, char place);
// The DAXO work name (no folder): F0000000, EC000010, EC000020 + the period's
// check extension; its exchange name; the quantity work and exchange names.
std::string DaxoWorkName(uint8_t source);
std::string DaxoExchangeName(uint8_t source, char place);
std::string DaxoQuantityWorkName(char place);
std::string DaxoQuantityExchangeName(uint8_t source, char place);

// One linking record as a DAXO record; false when its performance is 1000
// or more.
bool LinkToDaxoRecord(const ledger::TLinkRecord& r, TDaxoRecord& out);
bool LinkToDaxoQuantityRecord(const ledger::TLinkRecord& r, TDaxoRecord& out);

// The linking file of the kind sorted under month type 22 and written as a
// DAXO work file (and, for kinds 0 and 1, a quantity work file of the sales
// accounts, quantityPath). Both are Linux paths.
bool ConvertLinkFileToDaxo(const std::string& workPath, const std::string& quantityPath, uint8_t kind,
                           bool& quantityWritten);

// The dBASE form: the file name pattern with "mm", "rr" and "x" replaced.
std::string LinkDbfName(std::string_view pattern, char place);
void DefineLinkDbfFields(exchange::TDbfFile& dbf);
void WriteLinkDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
void ExportLinkFileDbf(uint8_t kind);
// The saldokonto's "Export oprav do DBF": the open linking file, every
// record in record order, pattern "S#_xmmrr.DBF".
void ExportOpenLinkFileDbf();

// Commands 475-477 (and the stock and asset exports): variant = source x 3
// + form. True when a file was written.
bool ExportLinkFiles(int variant);

}  // namespace orb::closing
