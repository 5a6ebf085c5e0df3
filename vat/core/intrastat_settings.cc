/*
 * Moves the Intrastat defaults between the one settings block in memory and a section of the
 * global register. Loading and saving walk the same table, which ties a register key to a
 * direction, a text member and a length, so both passes cover the same fields. The two direction
 * switches live outside the block and can also be read or written on their own. A scope object
 * opens the register for a pass only when it is closed, so a pass can run inside a caller that
 * already holds it open.
 */
#include "vat/core/intrastat_settings.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/global_register.h"
#include "common/number_text.h"
#include "recfile/record_file.h"

namespace orb::vat {

namespace {

// Null until AllocIntrastatSettings runs; while it is null, the full load and save return without
// touching the register.
std::unique_ptr<TIntrastatSettings> gSettings;

// The keys in the order they are read; the save writes the last two the
// other way round.
enum : size_t {
  // Each enumerator is an index into IntrastatRegisterKeys(), so both lists must keep the same
  // order: kRecRegion is 4 and picks the fifth key, Prijeti_Kraj.
  kOrigin,
  kOriginCheck,
  kReceipts,
  kDispatches,
  kRecRegion,
  kDisRegion,
  kRecTransaction,
  kDisTransaction,
  kDisTerms,
  kRecTerms,
  kDisTransport,
  kRecTransport,
  kDisMovement,
  kRecMovement,
  kRecKinds,
  kDisKinds,
  kKeyCount
};

// A value shorter than n is kept whole; a longer one loses its tail.
std::string Cut(std::string_view v, size_t n) { return std::string(v.substr(0, std::min(v.size(), n))); }

// The text fields of the keys from kRecRegion on, with their lengths.
struct TKeyField {
  size_t key;
  uint8_t direction;
  std::string TIntrastatDirectionData::*field;
  size_t length;
};
// SaveIntrastatSettings addresses rows 10 and 11 by number, so the two rows of stock movement
// kinds must keep those positions; a row inserted above them would make the save write the wrong
// fields.
const TKeyField kFields[] = {
    {kRecRegion, idReceipts, &TIntrastatDirectionData::region, 2},
    {kDisRegion, idDispatches, &TIntrastatDirectionData::region, 2},
    {kRecTransaction, idReceipts, &TIntrastatDirectionData::transaction, 2},
    {kDisTransaction, idDispatches, &TIntrastatDirectionData::transaction, 2},
    {kDisTerms, idDispatches, &TIntrastatDirectionData::deliveryTerms, 3},
    {kRecTerms, idReceipts, &TIntrastatDirectionData::deliveryTerms, 3},
    {kDisTransport, idDispatches, &TIntrastatDirectionData::transportKind, 1},
    {kRecTransport, idReceipts, &TIntrastatDirectionData::transportKind, 1},
    {kDisMovement, idDispatches, &TIntrastatDirectionData::movementCode, 2},
    {kRecMovement, idReceipts, &TIntrastatDirectionData::movementCode, 2},
    {kRecKinds, idReceipts, &TIntrastatDirectionData::stockMovementKinds, 40},
    {kDisKinds, idDispatches, &TIntrastatDirectionData::stockMovementKinds, 40},
};

std::string RegisterFileText() { return HighlightedLineHook(codelists::GetGlobalRegisterFileName() + ".DAT"); }

// The register open for the caller's pass: opened (and closed again after)
// only when it was not open.
class TRegisterScope {
 public:
  // The member is settled before the register is opened, so it records the state the caller left.
  // The destructor depends on it: closing regardless would shut the file under an outer scope that
  // still uses it.
  TRegisterScope() : opened_(!IsOpen()) {
    if (opened_) codelists::OpenGlobalRegister();
  }
  ~TRegisterScope() {
    if (opened_) codelists::CloseGlobalRegister();
  }
  recfile::PRecordFile& File() { return codelists::GlobalRegister().File; }

 private:
  static bool IsOpen() {
    // The null test has to come first, because the magic can only be read through an existing file
    // record; a record without the open magic counts as closed.
    const recfile::PRecordFile f = codelists::GlobalRegister().File;
    return f != nullptr && f->Magic == recfile::RecordFileOpenMagic;
  }
  bool opened_;
};

// The default and the description travel with the key because reading a missing key also creates
// it.
std::string Read(TRegisterScope& reg, size_t key) {
  const TIntrastatKey& k = IntrastatRegisterKeys()[key];
  return codelists::WriteGlobalRegisterEntry(reg.File(), 1, kIntrastatSection, k.key, k.defaultValue, k.description);
}
void Write(TRegisterScope& reg, size_t key, std::string_view value) {
  codelists::WriteGlobalRegisterValue(reg.File(), kIntrastatSection, IntrastatRegisterKeys()[key].key, value);
}
std::string Flag(bool on) { return on ? "1" : "0"; }

// Only the exact text "1" switches a direction on; an empty or different value counts as off. Flag
// writes "1" or "0", so a saved switch reads back the same.
void ReadSwitches(TRegisterScope& reg) {
  IntrastatSwitches().keepReceipts = Read(reg, kReceipts) == "1";
  IntrastatSwitches().keepDispatches = Read(reg, kDispatches) == "1";
}
void WriteSwitches(TRegisterScope& reg) {
  Write(reg, kReceipts, Flag(IntrastatSwitches().keepReceipts));
  Write(reg, kDispatches, Flag(IntrastatSwitches().keepDispatches));
}

}  // namespace

TIntrastatSwitches& IntrastatSwitches() {
  static TIntrastatSwitches s;
  return s;
}
// Assigns in place, so references taken earlier see the reset: both directions kept, the protocol
// off and no current direction.
void ResetIntrastatSwitches() { IntrastatSwitches() = TIntrastatSwitches{}; }

void AllocIntrastatSettings() {
  if (!gSettings) gSettings = std::make_unique<TIntrastatSettings>();
}
// Pointers handed out earlier by IntrastatSettingsBlock dangle after this and have to be fetched
// again.
void FreeIntrastatSettings() { gSettings.reset(); }
TIntrastatSettings* IntrastatSettingsBlock() { return gSettings.get(); }

const std::vector<TIntrastatKey>& IntrastatRegisterKeys() {
  static const std::vector<TIntrastatKey> keys{
      {"IntrastatPuvodPodleSklPol", "0", "Údaje původu zboží podle skladové karty"_kam},
      {"IntrastatStatPuvoduKontrola", "1", "Kontrolovat stát puvodu pri zpracovani"_kam},
      {"IntrastatPrijeti", "1", "Evidence přijatých plnění pro Intrastat"_kam},
      {"IntrastatOdeslani", "1", "Evidence uskutečněných plnění pro Intrastat"_kam},
      {"Prijeti_Kraj", "", "Výchozí kraj určení"_kam},
      {"Odeslani_Kraj", "", "Výchozí kraj původu"_kam},
      {"Prijeti_Transakce", "1", "Výchozí kód transakce přijetí"_kam},
      {"Odeslani_Transakce", "1", "Výchozí kód transakce odeslání"_kam},
      {"Odeslani_DodaciPodminky", "XXX", "Výchozí dodací podmínky odeslání"_kam},
      {"Prijeti_DodaciPodminky", "XXX", "Výchozí dodací podmínky přijetí"_kam},
      {"Odeslani_DruhDopravy", "0", "Výchozí druh dopravy odeslání"_kam},
      {"Prijeti_DruhDopravy", "0", "Výchozí druh dopravy přijetí"_kam},
      {"Odeslani_ZvlastniPohyb", "ST", "Výchozí zvláštní pohyb odeslání"_kam},
      {"Prijeti_ZvlastniPohyb", "ST", "Výchozí zvláštní pohyb přijetí"_kam},
      {"Prijeti_DruhPohybZas", "10,17", "Výchozí druh pohybu přijetí zboží na sklad (množina dat)"_kam},
      {"Odeslani_DruhPohybZas", "50", "Výchozí druh pohybu odeslání zboží ze skladu (množina dat)"_kam},
  };
  return keys;
}

void LoadIntrastatSettings() {
  TIntrastatSettings* s = IntrastatSettingsBlock();
  if (s == nullptr) return;
  WaitBoxHook(std::string("Načítám intrastat z globálního registru: ["_kam) + RegisterFileText() + "]");
  {
    // The inner braces end this scope, and with it a register opened here, before the wait box is
    // taken down.
    TRegisterScope reg;
    s->originFromStockCard = Read(reg, kOrigin) == "1";
    s->originCheck = Read(reg, kOriginCheck) == "1";
    ReadSwitches(reg);
    // A stored text longer than its field is cut on the way in: a region "123" arrives as "12".
    for (const TKeyField& f : kFields) s->Of(f.direction).*f.field = Cut(Read(reg, f.key), f.length);
  }
  CloseWindowHook();
}

void SaveIntrastatSettings() {
  TIntrastatSettings* s = IntrastatSettingsBlock();
  if (s == nullptr) return;
  WaitBoxHook(std::string("Ukládám intrastat do globálního registru: ["_kam) + RegisterFileText() + "]");
  {
    TRegisterScope reg;
    Write(reg, kOrigin, Flag(s->originFromStockCard));
    Write(reg, kOriginCheck, Flag(s->originCheck));
    WriteSwitches(reg);
    // At row 10 the loop writes row 11 and at row 11 it writes row 10, so each value still goes
    // under its own key. Texts are passed on as they stand in the block, without the cut made by
    // the load.
    for (const TKeyField& f : kFields) {
      // The stock movement kinds go out dispatches first.
      const TKeyField& w = f.key == kRecKinds ? kFields[11] : f.key == kDisKinds ? kFields[10] : f;
      Write(reg, w.key, s->Of(w.direction).*w.field);
    }
  }
  CloseWindowHook();
}

// Needs no settings block, since both switches live in IntrastatSwitches().
void LoadIntrastatDirectionSwitches() {
  TRegisterScope reg;
  ReadSwitches(reg);
}
void SaveIntrastatDirectionSwitches() {
  TRegisterScope reg;
  WriteSwitches(reg);
}

bool IsIntrastatZero(std::string_view value) { return common::IsBlankOrZero(value); }

}  // namespace orb::vat
