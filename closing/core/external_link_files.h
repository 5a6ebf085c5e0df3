// Postings that arrive as files in the period's data folder: linking files of
// the program's own format (the year-closing files, exports of other units),
// AGRO text files, DAXO record files and dBASE files in the program's own and
// the "DB" layout. The monthly run's step "external data" appends every record
// to the month's open linking file and lists each file with its sums in the
// processing protocol. The files are only read, never written; a record whose
// account, date or amounts do not read is skipped with a protocol line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/ledger/link_record.h"

namespace orb::closing {

// The kinds in the order they are processed.
enum TExternalFileKind : uint8_t { efOwnData = 0, efOwnDbf = 1, efAgro = 2, efDaxo = 3, efDbfCom = 4 };

struct TExternalFile {
  std::string name;  // the name in the folder
  std::string path;  // the Linux path
  uint8_t kind = efOwnData;
};

// The files of the period data folder by the masks of the kinds (kinds 1 to
// 4 only in an ordinary month, not in 13 or 14), sorted by kind and name.
// The program's own SPOJ, KNIH and SALD files never count.
std::vector<TExternalFile> FindExternalLinkFiles();

// The step of the monthly run; it always lets the run go on. A file whose
// sums do not balance is marked "[!]" and sets the run's error flag.
bool ImportExternalLinkFiles();

// The readers of the kinds: the records appended to the open linking file
// with their MD and DAL summed (accounts beginning with "999" not summed).
struct TExternalFileSums {
  double md = 0, dal = 0;
  int32_t appended = 0, skipped = 0;
  std::vector<std::string> notes;  // protocol lines written under the file's sums
};
bool ReadOwnLinkFile(const TExternalFile& f, TExternalFileSums& sums);
bool ReadExternalDbf(const TExternalFile& f, bool ownLayout, TExternalFileSums& sums);
bool ReadAgroFile(const TExternalFile& f, TExternalFileSums& sums);
bool ReadDaxoFile(const TExternalFile& f, TExternalFileSums& sums);

// 0 read record by record (classes E, M, SK, Z..10), 1 read as quantity
// records (ST, Z..20), 2 refused; class 7 ("F???????") is read record by
// record like the other account files.
int DaxoFileClass(std::string_view fileName);

}  // namespace orb::closing
