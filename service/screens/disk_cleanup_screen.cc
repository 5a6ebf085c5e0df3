/*
 * Runs two file-housekeeping jobs from the screen: clearing unneeded files out of the working
 * folder, and moving period files between the working folder and the archive. Both go through one
 * dialog, where direction 0 means the clean-up and 1 or 2 the two ways of moving, and then ask a
 * second question before anything is touched. The session files are closed before the file work
 * and reopened after it, and the accounting period in the shared naming settings is put back last.
 * A report then gives the outcome, and the commands reach both jobs through entries registered by
 * name.
 */
#include "service/screens/disk_cleanup_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "records/shell/folders.h"
#include "records/shell/services.h"
#include "service/screens/data_backup_screen.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::service {

namespace {

std::string KindDescription(TCleanUpKind kind) {
  return std::string("Tato služba "_kam) +
         std::string(kind == ckMoveFiles ? "\x01přesune\x01 do zvláštního"_kam : "\x01odstraní\x01 z pracovního"_kam) +
         std::string(
             " adresáře všechny prázné soubory, dále pak soubory, které nejsou v dosavadní verzi již "
             "používány. "_kam);
}

std::string MoveDescription(int direction) {
  return direction == 1 ? std::string("Program provede přesun "_kam) +
                              std::string("všech měsíčních a ročních souborů (mají v názvu období). "_kam) +
                              std::string(
                                  "Soubory, které mají rok shodný s rokem aktuálního období, nebudou "
                                  "přesouvány."_kam)
                        : std::string("Program provede přesun "_kam) +
                              std::string("měsíčních a ročních souborů (mají v názvu období), "_kam) +
                              std::string("které mají rok shodný s rokem aktuálního období."_kam);
}

// The description beside the kind, as many lines for either kind, each 38
// wide.
std::vector<std::string> KindLines(TCleanUpKind kind) {
  // Both descriptions are wrapped whichever kind is asked for, because the line count must be the
  // larger of the two. If one wrapped to 6 lines and the other to 5, the shorter would get a sixth
  // line of 38 blanks. The dialog can then switch kinds in place without lines left over from the
  // other text.
  std::vector<std::string> a = ui::WrapWords(KindDescription(ckMoveFiles), 38),
                           b = ui::WrapWords(KindDescription(ckDeleteFiles), 38);
  std::vector<std::string> lines = kind == ckMoveFiles ? a : b;
  lines.resize(std::max(a.size(), b.size()));
  for (std::string& l : lines) l.resize(38, ' ');
  return lines;
}

std::string Framed(std::string_view title) { return BoxedLineHook(title); }

// Takes the two digits after the separator of a period in the 99-99 form, so "05-97" gives "97".
// Text shorter than five characters gives an empty string.
std::string Year2(const std::string& period) { return period.size() >= 5 ? period.substr(3, 2) : std::string(); }

}  // namespace

bool CleanUpDialog(int direction, TCleanUpSettings& settings) {
  std::vector<std::string> texts;
  // A plain byte copy of the kind, since the field's callback gets its value as an untyped pointer
  // and casts it to uint8_t. It is turned back into the enum after the dialog.
  uint8_t kind = uint8_t(settings.kind);
  if (direction == 0) {
    // For the clean-up, the stored kind replaces whatever the caller had put in the settings.
    kind = uint8_t(LoadCleanUpKind());
    texts = KindLines(TCleanUpKind(kind));
  } else {
    texts = ui::WrapWords(MoveDescription(direction), 58);
  }
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  // The fields refer to the local texts and kind, so both must live until RunDialog returns.
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    if (direction == 0) {
      ui::AddCustomField(
          s, "Typ úklidu"_kam, 2, 3, std::string(17, 'X'), 3, 3, 0, 1,
          [&texts](void* v, int, int step, std::string& text) {
            auto* k = static_cast<uint8_t*>(v);
            // A step of either sign flips between the two kinds; step 0 only asks for the current
            // text and leaves the value alone.
            if (step != 0) {
              *k = *k == 0 ? 1 : 0;
              // The lines stay where the fields hold them; their texts change.
              const std::vector<std::string> now = KindLines(TCleanUpKind(*k));
              for (size_t i = 0; i < texts.size() && i < now.size(); ++i) texts[i] = now[i];
            }
            text = CleanUpKindText(TCleanUpKind(*k));
          },
          &kind);
      ui::AddTextLines(s, texts, 2, 23);
    } else {
      ui::AddTextLines(s, texts, 2, 3);
      // The period is edited straight in the caller's settings, with no copying back afterwards as
      // there is for the kind.
      ui::AddPictureStringField(s, "Aktuální období : "_kam, 7, 3, "99-99", 7, 21, 5, 0, ui::ValidatePeriod,
                                settings.period);
    }
    column = 3;
    row = 9;
  };
  const std::string_view title = direction == 0   ? "Úklid disku"_kam
                                 : direction == 1 ? "Z evidence do archívu"_kam
                                                  : "Z archívu do evidence"_kam;
  const bool ok = ui::RunDialog(nullptr, setup, bar, 65, 10, title);
  if (direction == 0) {
    // Done whether or not the dialog was confirmed, so the kind last shown is the one offered next
    // time.
    settings.kind = TCleanUpKind(kind);
    SaveCleanUpKind(settings.kind);
  }
  return ok;
}

// Returns false only when the dialog or the question is declined; a run that finds nothing to
// clean still returns true.
bool CleanUpDisk() {
  TCleanUpSettings settings;
  if (!CleanUpDialog(0, settings)) return false;
  const std::string title = std::string("Úklid disku"_kam);
  if (!QuestionHook(Framed(title) + std::string("~\x01Pokračovat v úklidu disku?\x01"_kam))) return false;
  const std::string source = shell::GetWorkingFolder(), target = shell::GetTrashFolder();
  const int64_t before = FreeBytes(source);
  // Remembered before the session files are closed and set again after they reopen, so the
  // clean-up leaves the current period unchanged.
  const std::string period = shell::Naming().UcetniObdobi;
  shell::CloseSessionFilesHook();
  const int count = CleanUpWorkingFolder(settings.kind, source, target);
  WaitBoxHook("Aktualizace adresáře disku"_kam);
  OpenSessionFiles();
  shell::Naming().UcetniObdobi = period;
  CloseWindowHook();
  const int64_t after = FreeBytes(source);
  // Whole kilobytes gained, rounded down: 5000 bytes more gives 4, and 1000 bytes gives 0. A
  // negative reading on either side also counts as 0, and the report then falls back to the number
  // of files.
  const int64_t freedKb = before >= 0 && after >= 0 ? (after - before) / 1024 : 0;
  if (count == 0)
    ReportHook(Framed(title) + std::string("\x01Hotovo.\x01~"_kam) +
               std::string("Na disku nebyl nalezen žádný vhodný soubor pro úklid."_kam));
  else if (freedKb > 0)
    ReportHook(Framed(title) + std::string("\x01Hotovo, úklid se povedl.\x01~"_kam) +
               std::string("Na disku bylo uvolněno celkem \x02"_kam) + std::to_string(freedKb) + "\x02 kB.");
  else
    ReportHook(Framed(title) + std::string("\x01Hotovo, úklid se povedl.\x01~"_kam) +
               std::string("Do záložního adresáře bylo přesunuto \x02"_kam) + std::to_string(count) +
               std::string("\x02 souborů."_kam));
  return true;
}

bool MoveFilesToArchive(int direction) {
  if (direction != 1 && direction != 2) return false;
  TCleanUpSettings settings;
  settings.period = shell::Naming().UcetniObdobi;
  if (!CleanUpDialog(direction, settings)) return false;
  const std::string work = shell::GetWorkingFolder(), archive = shell::GetArchiveFolder();
  // Direction 1 goes from the working folder to the archive, direction 2 the opposite way.
  const std::string from = direction == 1 ? work : archive, to = direction == 1 ? archive : work;
  const std::string question =
      std::string(direction == 1 ? "Přesun : evidence ──\x10 archív"_kam : "Přesun : archív ──\x10 evidence"_kam);
  if (!QuestionHook(Framed(question) + std::string("~\x01Pokračovat v úklidu disku?\x01"_kam))) return false;
  shell::CloseSessionFilesHook();
  const std::string kept = shell::Naming().UcetniObdobi;
  // The period chosen in the dialog is in force while the files are selected, moved and reopened;
  // the previous one returns only after OpenSessionFiles.
  shell::Naming().UcetniObdobi = settings.period;
  // The selection gets only the year of the chosen period, so with "05-97" it works with "97" and
  // the month plays no part in that argument.
  const int count = MoveFiles(FilesToMove(direction, from, Year2(settings.period)), from, to);
  WaitBoxHook("Aktualizace disku");
  OpenSessionFiles();
  shell::Naming().UcetniObdobi = kept;
  CloseWindowHook();
  const std::string title = std::string("Úklid disku"_kam);
  if (count > 0)
    ReportHook(Framed(title) + std::string("\x01Hotovo, úklid se povedl.\x01~"_kam) +
               std::string("Do adresáře bylo přesunuto \x02"_kam) + std::to_string(count) +
               std::string("\x02 souborů."_kam));
  else
    ReportHook(Framed(title) + std::string("\x01Hotovo.\x01~"_kam) +
               std::string("Na disku nebyl nalezen žádný vhodný soubor pro přesun dat."_kam));
  return true;
}

void InstallDiskCleanUp() {
  shell::RegisterModuleEntry("CleanUpDisk", [](const shell::TCommandCall&) { CleanUpDisk(); });
  shell::RegisterModuleEntry("MoveFilesToArchive", [](const shell::TCommandCall& call) {
    // Only the argument "2", after trimming, selects archive to working folder; anything else, an
    // empty argument included, means direction 1.
    MoveFilesToArchive(common::TrimText(call.args) == "2" ? 2 : 1);
  });
}

}  // namespace orb::service
