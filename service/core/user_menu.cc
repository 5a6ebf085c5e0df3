/*
 * Keeps one record per menu command with the moment of its last start and the number of starts.
 * All functions work on the single state that UserMenu returns, which OpenUserMenuFile must have
 * opened before RecordMenuItemUse counts anything. The record layer calls back into
 * BuildUserMenuKey for the keys, so the key lengths described and the keys built have to agree.
 */
#include "service/core/user_menu.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/count_text.h"
#include "common/dates.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"

namespace orb::service {

namespace {

// The first number of each row is the length of the key that BuildUserMenuKey makes: 2 for the
// command, 4 + 4 + 2 = 10 for date, time and command, 2 + 2 = 4 for count and command, 50 + 2 = 52
// for description and command.
void DescribeUserMenuKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 1, 0};
  keys[2] = {10, 1, 1, 0};
  keys[3] = {4, 1, 1, 0};
  keys[4] = {52, 1, 1, 0};
}

bool ConvertUserMenuRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  return codelists::CopyListRecord(oldImage, newImage, length, sizeof(TUserMenuRecord));
}

}  // namespace

TUserMenuState& UserMenu() {
  static TUserMenuState s;
  return s;
}

void BuildUserMenuKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TUserMenuRecord*>(record);
  // An unknown key number leaves the result empty.
  result.clear();
  switch (keyNumber) {
    case 1: result = recfile::WordKey(r.Akce); break;
    case 2:
      // The command number at the end keeps two commands started in the same second apart.
      result =
          recfile::DescendingKey(recfile::LongKey(r.Datum) + recfile::LongKey(r.Cas) + recfile::WordKey(r.Akce), 10);
      break;
    case 3: result = recfile::DescendingKey(recfile::WordKey(uint16_t(r.Pocet)) + recfile::WordKey(r.Akce), 4); break;
    case 4: result = codelists::Pad(r.Popis.view(), 50) + recfile::WordKey(r.Akce); break;
    default: break;
  }
}

void OpenUserMenuFile() {
  codelists::TCodeListSetup c;
  c.title = std::string("Uživatelská nabídka"_kam);
  c.fileName = shell::GetUserMenuFileName();
  c.initialOrder = 2;
  c.keyCount = kUserMenuKeyCount;
  c.recordLength = sizeof(TUserMenuRecord);
  c.keyBuilder = BuildUserMenuKey;
  c.describeKeys = DescribeUserMenuKeys;
  // The callbacks capture nothing and reach the state through UserMenu(), so they do not depend on
  // this function's locals.
  c.markCounter = [](bool marked) {
    TUserMenuState& m = UserMenu();
    m.MarkCount += marked ? 1 : -1;
    codelists::ShowBrowseFrameInfo(m.File, common::BracketedCountText(m.MarkCount), m.MarkCount > 0);
  };
  c.markCounterReset = [] { UserMenu().MarkCount = 0; };
  c.convert = ConvertUserMenuRecord;
  c.accessCommand = kUserMenuCommand;
  OpenServiceFile(UserMenu(), c, 503);
}

void CloseUserMenuFile() { CloseServiceFile(UserMenu()); }
bool IsUserMenuFileOpen() { return IsServiceFileOpen(UserMenu()); }

void NewUserMenuRecord() {
  TUserMenuState& s = UserMenu();
  s.Record = TUserMenuRecord{};
  s.Record.Popis = codelists::Pad("", 50);
  // The record can be prepared without an open file; the mode is set when there is one.
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

bool RecordMenuItemUse(uint16_t command, std::string_view description) {
  // Counting switched off or a closed file is no failure, hence true.
  if (shell::InstallationRecord().InsAutZapisNabidky == 0 || !IsUserMenuFileOpen()) return true;
  recfile::TRecordFile* f = UserMenu().File;
  TUserMenuRecord r{};
  // The main key consists of the command alone, so no other field is needed for the search.
  r.Akce = command;
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&r), number)) {
    // The old image has to be taken before the fields change: date, time and count are parts of
    // keys 2 and 3, and the update is given both images.
    const TUserMenuRecord old = r;
    r.Datum = common::TodayDate();
    r.Cas = common::CurrentTime();
    r.Pocet += 1;
    r.Popis = codelists::Pad(r.Popis.view(), 50);
    const bool ok =
        recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&r), number);
    // The file stays open for the whole run: each count goes to the disk at
    // once, so a run that is killed leaves the file whole.
    return recfile::FlushRecordFile(f) && ok;
  }
  // A command not found is the normal case at its first start, so the status of that search is
  // cleared before the record is added.
  recfile::ResetEngineStatus();
  r = TUserMenuRecord{};
  r.Akce = command;
  r.Pocet = 1;
  r.Popis = codelists::Pad(description, 50);
  r.Datum = common::TodayDate();
  r.Cas = common::CurrentTime();
  const bool ok = recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&r));
  // The flush stands to the left of &&, so it runs even when the record was refused.
  return recfile::FlushRecordFile(f) && ok;
}

}  // namespace orb::service
