// The document exchange with the user: the export of a kind's marked
// documents onto a diskette or a transfer device (exchange tables, archive,
// cover file), the import of such an export (cover file read and checked,
// questions, archive fetched and unpacked, a check pass, then the import
// pass, the cover file stamped with the import) and the browse of an
// export's documents without importing them. The kinds' bindings live in
// their modules; the computation in exchange/core/document_exchange.h.
#pragma once
#include <string_view>

#include "exchange/core/document_exchange.h"

namespace orb::exchange {

// The marked documents of the kind's working header table (the selection
// file); true when the export reached the target.
bool ExportDocuments(const TDocumentExchangeKind& kind);
// One exchange into the kind's working tables; true when imported. After
// an interactive import its protocol is shown in the viewer.
bool ImportDocuments(const TDocumentExchangeKind& kind);
// The export's documents in a list (the kind's heading and row texts).
void BrowseExchangeDiskette(const TDocumentExchangeKind& kind);

// The exchange tables' files of the kind set up and every file of their
// stems deleted (tests and the end of a run use it).
void DeleteExchangeFiles(const TDocumentExchangeKind& kind);

}  // namespace orb::exchange
