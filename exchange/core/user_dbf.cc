#include "exchange/core/user_dbf.h"

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "common/number_text.h"

namespace orb::exchange {

bool WriteUserRecordDbf(std::string_view folder, std::string_view fileName, bool extended, common::TCodePage codePage) {
  common::TCodePage local = codePage;
  common::TCodePage* saved = DbfCodePageState().reference;
  SetDbfCodePageReference(&local);
  const std::string title = std::string("Export souboru"_kam);
  std::string dir(folder);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::vector<shell::TUserDbfField> fields = shell::UserDbfFields(
      extended, shell::UserRecord(), shell::InstallationRecord().UcetniObdobi.str(), shell::GlobalSettings().Firm);
  bool ok = true;
  {
    TDbfFile dbf(dir + std::string(fileName));
    for (const auto& f : fields) dbf.DbfAddField(f.name, f.type, f.width, 0);
    dbf.DbfCreate();
    if (int32_t e = dbf.DbfTakeError(); e != 0) {
      ReportExchangeError(title, fileName, folder, e);
      ok = false;
    } else {
      for (const auto& f : fields)
        dbf.DbfSetFieldText(f.name, f.type == 'N' ? common::RightAlignNumber(f.value, f.width) : f.value);
      dbf.DbfAppendRecord();
      if (int32_t e = dbf.DbfTakeError(); e != 0) {
        ReportExchangeError(title, fileName, folder, e);
        ok = false;
      }
      dbf.DbfDone();
      if (int32_t e = dbf.DbfTakeError(); ok && e != 0) {
        ReportExchangeError(title, fileName, folder, e);
        ok = false;
      }
    }
  }
  SetDbfCodePageReference(saved);
  return ok;
}

void ExportUserRecordDbfToStatementFolder() {
  WriteUserRecordDbf(shell::GetStatementDataFolder(), kUserDbfName, true, shell::GlobalSettings().KodRB_Data);
}

void InstallUserRecordDbf() {
  shell::ExportUserRecordDbfHook.Set(ExportUserRecordDbfToStatementFolder);
  shell::UserRecordSavedHook.Set(ExportUserRecordDbfToStatementFolder);
}

}  // namespace orb::exchange
