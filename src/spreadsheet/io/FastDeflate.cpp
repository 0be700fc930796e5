#include "spreadsheet/io/FastDeflate.h"

#include <dlfcn.h>
#include <zlib.h>

namespace gt::sheet {
namespace {

thread_local int fastScopes = 0;

}  // namespace

FastDeflateScope::FastDeflateScope() {
  ++fastScopes;
}
FastDeflateScope::~FastDeflateScope() {
  --fastScopes;
}

}  // namespace gt::sheet

// Stands in front of zlib's own deflateInit2_ (every deflateInit2 call of a
// library linked into this program reaches this one first) and only changes
// the default level inside a FastDeflateScope.
extern "C" int deflateInit2_(z_streamp stream, int level, int method, int windowBits, int memLevel,
                             int strategy, const char* version, int streamSize) {
  using Init = int (*)(z_streamp, int, int, int, int, int, const char*, int);
  static const Init zlibInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "deflateInit2_"));
  if (zlibInit == nullptr) return Z_VERSION_ERROR;
  if (gt::sheet::fastScopes > 0 && level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  return zlibInit(stream, level, method, windowBits, memLevel, strategy, version, streamSize);
}
