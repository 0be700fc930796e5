#pragma once

// OLE2 compound files as office suites write them: the container of legacy
// workbooks and of encrypted OOXML files.

#include <string>
#include <utility>
#include <vector>

namespace gt::test {

// A compound file with the given streams (name, bytes) under its root,
// written through libgsf as a real producer's container.
void writeCompoundFile(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& streams);

// An agile-encrypted OOXML file's container (the encrypted bytes are noise).
void writeEncryptedOoxml(const std::string& path);

}  // namespace gt::test
