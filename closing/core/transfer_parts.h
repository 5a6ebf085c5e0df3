// Pieces every transfer of a source into the linking file shares: a text
// put into a linking field, an amount rounded to hundredths, the type of a
// linking record and the walk of a source file's document headers.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "base/progress.h"
#include "common/amounts.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "records/ledger/link_record.h"
#include "records/shell/install_record.h"

namespace orb::closing::transfer {

template <size_t N>
[[gnu::always_inline]] inline void Put(char (&field)[N], std::string_view text) {
  if (text.size() == N) {  // a text of the field's width, as accounts mostly come
    std::memcpy(field, text.data(), N);
    return;
  }
  PutLinkText(field, text);
}

inline double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}

inline std::string TypeOf(char letter, char sign = '+') {
  return {letter, shell::InstallationRecord().PlaceOfEntryCode, sign};
}

// The walk of WalkSourceHeaders, each slot's bytes given by the reader
// open gives once the file's size is known (nullptr where the slot cannot
// be read), and handed to transfer with the number.
template <class TOpen, class TTransfer>
bool WalkHeaders(recfile::TRecordFile* file, TOpen open, const std::function<bool()>& take, TTransfer transfer,
                 int32_t& count) {
  count = 0;
  if (file == nullptr) return true;
  // Record numbers run from 1; slot 0 is the file's header.
  const int32_t last = recfile::FileSizeInRecords(file) - 1;
  auto read = open();
  bool ok = true;
  for (int32_t n = 1; n <= last; ++n) {
    if (progress::Interrupted()) return false;
    const uint8_t* record = read(n);
    if (record == nullptr) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(record) || (take && !take())) continue;
    ++count;
    // A mark that could not be written fails the source, which still
    // carries the rest of its documents.
    ok = transfer(record, n) && ok;
  }
  return ok;
}

}  // namespace orb::closing::transfer
