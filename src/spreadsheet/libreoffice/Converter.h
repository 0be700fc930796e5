#pragma once

// LibreOffice in headless mode as a file converter: the engine reads the
// legacy variants its BIFF reader declines through it. The engine
// saves every format itself; saving through LibreOffice remains for making
// test files and for comparison in benchmarks. Every run gets a private user
// profile and a private copy of the source, and is killed with all its
// children when it overruns its time.

#include <chrono>
#include <string>

namespace gt::sheet {

inline constexpr std::chrono::seconds kConversionTimeLimit{180};

// The time limit of a conversion: kConversionTimeLimit, or the whole number
// of seconds in the environment variable GLYPHTRAWL_SOFFICE_TIMEOUT when it
// holds one (tests make a hanging converter end quickly).
std::chrono::seconds conversionTimeLimit();

// The LibreOffice program to run: the environment variable GLYPHTRAWL_SOFFICE
// when it is set (tests point it at fakes), else "soffice" or "libreoffice"
// found on PATH. Empty when there is none that can be executed.
std::string findLibreOffice();

// Converts source to targetExtension ("xlsx", "ods", "xls" and so on) and
// puts the result into outDir as "<source stem>.<targetExtension>",
// replacing a file of that name. Returns the produced file's path. The
// source file is never touched. Throws gt::Failure "Cannot open '<source>':
// ..." when LibreOffice is missing, overruns timeLimit, fails or produces
// nothing.
std::string convertWithLibreOffice(const std::string& source, const std::string& targetExtension,
                                   const std::string& outDir,
                                   std::chrono::seconds timeLimit = conversionTimeLimit());

// True when the extension (without dot, any case) is one that
// convertForSaving can write: xls, xlt, ods, ots.
bool canSaveWithLibreOffice(const std::string& extension);

// Turns a finished .xlsx file into the format that extension names and
// writes it into outputFile (which the caller renames into place when it is
// complete). xlt is written with the xls filter (the same file format).
// Throws gt::Failure whose description begins with prefix on any failure.
void convertForSaving(const std::string& xlsxFile, const std::string& extension,
                      const std::string& outputFile, const std::string& prefix,
                      std::chrono::seconds timeLimit = conversionTimeLimit());

}  // namespace gt::sheet
