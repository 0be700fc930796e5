#pragma once

// Small text and file-system functions that take paths apart, tidy joined
// paths and test what is there. The separator is a parameter so that the
// Windows forms ('\\') and the native POSIX forms ('/') both hold.

#include <string>
#include <string_view>

namespace gt {

#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

std::string GetFileName(std::string_view path, char separator = kNativeSeparator);
std::string GetFolderPath(std::string_view path, char separator = kNativeSeparator);
std::string RemoveExtension(std::string_view path);
std::string GetExtension(std::string_view path);
std::string NormalizeBackslashes(std::string_view path, char separator = kNativeSeparator);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace gt
