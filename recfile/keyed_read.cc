#include "recfile/keyed_read.h"

#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"

namespace orb::recfile {

int32_t EngineReadRecordByKey(TFileBlock* fb, int index, std::string_view key, void* buffer) {
  // The outer call takes the temporary lock; the two calls inside it are
  // covered by it.
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return 0;
  const int32_t n = EngineFindKey(fb, index, key);
  if (n == 0 || !StatusOk()) return 0;
  if (!EngineReadRecord(fb, n, buffer)) return 0;
  return n;
}

}  // namespace orb::recfile
