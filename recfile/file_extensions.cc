#include "recfile/file_extensions.h"

#include <utility>

namespace orb::recfile {
namespace {

TFileExtensions& Current() {
  static TFileExtensions extensions;
  return extensions;
}

}  // namespace

const TFileExtensions& FileExtensions() { return Current(); }

TFileExtensionsScope::TFileExtensionsScope(TFileExtensions extensions) : saved_(std::move(Current())) {
  Current() = std::move(extensions);
}

TFileExtensionsScope::~TFileExtensionsScope() { Current() = std::move(saved_); }

}  // namespace orb::recfile
