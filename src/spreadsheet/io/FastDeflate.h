#pragma once

namespace gt::sheet {

// While one of these lives on a thread, zlib streams opened on that thread at
// zlib's default level use the fastest level instead.
//
// libxlsxwriter packs its parts at zlib's default level and offers no setting
// for it. For the large result sheets this program writes, that packing was
// over a third of a whole job; the fastest level packs the same sheet about
// four times faster into a file about a quarter larger, which every
// spreadsheet application reads the same. Streams that name a level, and
// every stream outside such a scope, keep the level they ask for.
class FastDeflateScope {
 public:
  FastDeflateScope();
  ~FastDeflateScope();
  FastDeflateScope(const FastDeflateScope&) = delete;
  FastDeflateScope& operator=(const FastDeflateScope&) = delete;
};

}  // namespace gt::sheet
