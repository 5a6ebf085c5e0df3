/*
 * Keeps one program-wide set of extensions in a function-local static, which a scope replaces and
 * its destructor restores; nested scopes must therefore end in reverse order of creation.
 */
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

std::string ExtensionInForce(std::string_view usual) {
  const TFileExtensions& e = Current();
  if (usual == "DAT") return e.data;
  if (usual == "IX") return e.index;
  if (usual == "DIA") return e.dialog;
  return std::string(usual);
}

// The set in force moves into saved_ before the body overwrites it.
TFileExtensionsScope::TFileExtensionsScope(TFileExtensions extensions) : saved_(std::move(Current())) {
  Current() = std::move(extensions);
}

TFileExtensionsScope::~TFileExtensionsScope() { Current() = std::move(saved_); }

}  // namespace orb::recfile
