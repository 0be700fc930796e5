#pragma once

// The few UTF-8 facts the file list needs: names and paths are measured in
// characters, tested code by code, and the sample record stores one
// character per byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// The code points of text, or nothing when its bytes are not valid UTF-8.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

// The number of characters; each byte of an invalid sequence counts as one.
std::size_t CharacterCount(std::string_view text);

void AppendUtf8(char32_t code, std::string& out);

}  // namespace gt
