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

// The text after the last separator: the whole path without one.
std::string fileNameOfPath(std::string_view path, char separator = kNativeSeparator);
// The text up to and including the last separator; empty without one.
std::string folderPathOf(std::string_view path, char separator = kNativeSeparator);
// The path cut at its last dot after the first character.
std::string withoutExtension(std::string_view path);
// The text after the last dot after the first character; the whole path
// without such a dot.
std::string extensionOfPath(std::string_view path);
// The extension of the file name at the end of path; empty when the name has
// no dot beyond its first character (a dot in a folder name is none).
std::string fileNameExtension(const std::string& path, char separator = kNativeSeparator);
// The same path with another extension.
std::string withExtension(const std::string& path, const std::string& extension,
                          char separator = kNativeSeparator);
// Every non-overlapping pair of separators made one; a leading run stays a
// network prefix of two where the separator is the backslash, the root where
// it is the slash.
std::string tidySeparators(std::string_view path, char separator = kNativeSeparator);
bool pathExists(const std::string& path);
bool isFolder(const std::string& path);

}  // namespace gt
