#pragma once

// The string forms inside records: a BIFF8 string (a character count, a byte
// of flags, the characters, then any rich-text runs and phonetic data, which
// are skipped) and the byte strings of older files.

#include <cstddef>
#include <string>

#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/formats/biff/BiffText.h"

namespace gt::sheet {

// A BIFF8 string whose character count takes countBytes (1 or 2) bytes,
// appended to out as UTF-8.
void readUnicodeString(BiffCursor& cursor, std::size_t countBytes, std::string& out);

// A byte string whose length takes countBytes (1 or 2) bytes, in the file's
// code page, appended to out as UTF-8.
void readByteString(BiffCursor& cursor, std::size_t countBytes, const CodePage& codePage,
                    std::string& out);

}  // namespace gt::sheet
