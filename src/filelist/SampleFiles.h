#pragma once

// The record of the sample workbooks shipped beside the program, kept
// scrambled in the setting "Snapshot".

#include <string>
#include <string_view>

#include "filelist/FolderScan.h"

namespace gt {

class SettingsStore;

inline constexpr std::string_view kSnapshotKey = "vortelin";

// Each UTF-8 byte of text (1..255) plus the key's next character code, less
// 255 past 255; the result holds one character (U+0001..U+00FF) per byte.
// Texts of more than 32767 bytes fail with an overflow.
std::string ScrambleText(std::string_view text, std::string_view key,
                         const EventPump& processEvents = {});
// The reverse walk: each character's code less the key's, plus 255 below 1,
// taken as one byte of the UTF-8 result. A character above U+00FF counts as "?".
std::string UnscrambleText(std::string_view text, std::string_view key,
                           const EventPump& processEvents = {});

// The sample files' full paths joined with "|", in the order the samples
// folder lists them; empty when there are none.
std::string SampleRecord(const std::string& programFolder);

// Lists the samples folder beside the program and stores its record,
// scrambled, as "Snapshot".
void BuildSampleSnapshot(const std::string& programFolder, SettingsStore& store,
                         const EventPump& processEvents = {});

// The samples folder: the program folder followed by "/Samples".
std::string SamplesFolder(const std::string& programFolder);

}  // namespace gt
