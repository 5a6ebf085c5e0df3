// The file sets a command opens around its module entry: each tag of a
// command's list ("RI 85/86", "CA", "SA", ...) names the tables one open
// operation of their owning module opens and its close operation closes.
// The owning module registers the two operations here at start-up; a tag
// nobody registered belongs to a module not built, and the dispatcher
// answers the command with that module's notice before anything is opened,
// so no empty tables of it appear in the accounting unit.
//
// The sets of the common utilities are registered from the start: the
// shared code lists (CL), the cache of loaded texts (TX) and the number
// series (NS).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"

namespace orb::shell {

// One tag of a list. The header and line sets (RI, TD) carry two file codes
// of the data-file-name table; their names are filled in just before the
// open (GetFileName).
struct TFileSetRef {
  std::string tag;
  int codeA = -1, codeB = -1;
  std::string nameA, nameB;
};

// A command's list: its sets in the order they are opened, and whether the
// wait box stands while they are opened and closed (a trailing " W"), from
// the set waitFrom on (the sets before it are opened and closed without it).
struct TFileSetList {
  std::vector<TFileSetRef> sets;
  bool wait = false;
  size_t waitFrom = 0;
  // The tags DropUnregisteredFileSets took out.
  std::vector<std::string> dropped;
};
TFileSetList ParseFileSets(std::string_view files);

// The open answers false when it failed (after reporting why itself).
using TFileSetOpen = std::function<bool(const TFileSetRef&)>;
using TFileSetClose = std::function<void(const TFileSetRef&)>;
void RegisterFileSet(std::string_view tag, TFileSetOpen open, TFileSetClose close);
bool FileSetRegistered(std::string_view tag);
// The subsystem that owns a tag (for the not-available notice); 0 unknown.
uint8_t FileSetSubsystem(std::string_view tag);
// The first tag of the list nobody registered, or nullptr.
const TFileSetRef* FirstUnavailableFileSet(const TFileSetList& list);

// Drops from the list each of the tags whose module is not registered, so
// that a command reaching them in passing still runs without them; the
// dropped tags are kept in the list.
void DropUnregisteredFileSets(TFileSetList& list, std::initializer_list<std::string_view> tags);
// One line in the program log for each dropped set, once the command runs.
void LogDroppedFileSets(const TFileSetList& list);

// Opens the sets in order. When one fails, those already open are closed in
// reverse order and the answer is false.
bool OpenFileSets(TFileSetList& list);
// Closes every set of the list in reverse order.
void CloseFileSets(const TFileSetList& list);

// The main table of a set, for the checks the dispatcher makes with the set
// open (an empty document file); a set whose module registered no table
// answers nullptr and is not checked.
using TFileSetTable = std::function<recfile::TRecordFile*()>;
void RegisterFileSetTable(std::string_view tag, TFileSetTable table);
recfile::TRecordFile* FileSetTable(std::string_view tag);
// A set whose open and close are plain routines (an open that fails ends the
// program itself), registered with its main table.
void RegisterPlainFileSet(std::string_view tag, void (*open)(), void (*close)(), recfile::TRecordFile* (*table)());

// Forgets the modules' registrations; the common sets stay registered.
void ResetFileSets();

}  // namespace orb::shell
