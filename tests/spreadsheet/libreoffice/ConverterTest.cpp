// The LibreOffice converter with fake LibreOffice programs in its place:
// what it runs, what it leaves behind, and how it fails.

#include "spreadsheet/libreoffice/Converter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Failure.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/TestNames.h"

namespace gt::sheet {
namespace {
namespace fs = std::filesystem;

using test::readFile;
using test::ScopedVariable;
using test::TestFolder;
using test::writeFile;

// A fake LibreOffice: a shell script that takes the same arguments. Its
// argument vector is written, one per line, to arguments.txt.
const char kRecordArguments[] = R"(
for a in "$@"; do printf '%s\n' "$a"; done > "$FAKE_DIR/arguments.txt"
)";

// Copies its input file into the output folder under the name LibreOffice
// would give the converted file.
const char kConvertByCopy[] = R"(
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) to="${2%%:*}"; shift 2 ;;
    --outdir) out="$2"; shift 2 ;;
    *) input="$1"; shift ;;
  esac
done
name=$(basename "$input"); stem="${name%.*}"
{ cat "$input"; printf 'converted to %s' "$to"; } > "$out/$stem.$to"
echo "convert $input -> $out/$stem.$to using filter : fake"
)";

// Each test gets a fresh base folder holding tmp/, documents/ and the fake program file soffice.
// TMPDIR, FAKE_DIR and GLYPHTRAWL_SOFFICE are set to point into that folder, so the converter and
// the fake scripts work only inside it.
class ConverterTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, not in the order written here. base_ comes
  // first, then temporaryFiles_, which folder() creates. Only after that does tmpdir_ export it as
  // TMPDIR, so the fields below must keep their order.
  ConverterTest()
      : temporaryFiles_(folder(base_.path("tmp"))),
        tmpdir_("TMPDIR", temporaryFiles_),
        fakeDir_("FAKE_DIR", base_.path()),
        program_("GLYPHTRAWL_SOFFICE", base_.path("soffice")) {
    // documents/ is where document() writes sources and where the tests tell the converter to put
    // its output.
    fs::create_directory(base_.path("documents"));
  }

  // Returns its argument so that a folder can be created and stored by one member initialiser; any
  // missing parent folders are created as well.
  static std::string folder(const std::string& path) {
    fs::create_directories(path);
    return path;
  }

  // The shebang makes the kernel run the body with /bin/sh, and mode 0755 makes it executable. The
  // file is the one GLYPHTRAWL_SOFFICE names, so the converter runs it.
  void writeFake(const std::string& body) {
    const std::string path = base_.path("soffice");
    writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
  }

  std::string document(const std::string& name, const std::string& content) {
    const std::string path = base_.path("documents/" + name);
    writeFile(path, content);
    return path;
  }

  // Runs a conversion to xlsx that is expected to fail and returns the Failure's message. If the
  // conversion returns instead, it records a non-fatal failure and returns an empty string, so the
  // caller's comparison fails too. Exceptions of other types pass through.
  std::string convertFailure(const std::string& source,
                             std::chrono::seconds limit = std::chrono::seconds(30)) {
    try {
      convertWithLibreOffice(source, "xlsx", base_.path("documents"), limit);
    } catch (const Failure& failure) {
      return failure.what();
    }
    ADD_FAILURE() << "the conversion did not fail";
    return {};
  }

  // Splits the arguments.txt written by kRecordArguments back into one argument per line, in the
  // order the fake received them.
  std::vector<std::string> recordedArguments() {
    std::istringstream lines(readFile(base_.path("arguments.txt")));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    return arguments;
  }

  // The names directly inside TMPDIR. Tests expect this to be empty after a conversion, which
  // shows the converter removed its private copy, profile and output folder.
  std::vector<std::string> leftInTemporaryFolder() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temporaryFiles_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Must stay the first field, because every other field's initialiser uses it.
  TestFolder base_;
  std::string temporaryFiles_;
  // The prefix checks on the profile, output folder and input copy compare against this folder.
  ScopedVariable tmpdir_;
  ScopedVariable fakeDir_;
  ScopedVariable program_;
};

TEST_F(ConverterTest, MissingLibreOfficeFailsNamingTheFile) {
  const ScopedVariable missing("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice");
  // An empty string means no program was found.
  EXPECT_EQ(findLibreOffice(), "");
  const std::string source = document("Old book.xls", "bytes");
  EXPECT_EQ(convertFailure(source),
            "Cannot open 'Old book.xls': LibreOffice is needed to read this format and is not "
            "installed");
  try {
    convertForSaving(source, "xls", base_.path("documents/result.xls"),
                     "Cannot save 'result.xls': ");
    ADD_FAILURE() << "the save did not fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Cannot save 'result.xls': LibreOffice is needed to write this format and is "
                 "not installed");
  }
  // A save that fails for want of LibreOffice creates no target file.
  EXPECT_FALSE(fs::exists(base_.path("documents/result.xls")));
}

TEST_F(ConverterTest, ProgramIsFoundOnPathSofficeFirst) {
  // Unsets the override so that the program is looked for on PATH.
  const ScopedVariable unset("GLYPHTRAWL_SOFFICE", std::nullopt);
  const std::string bin = base_.path("bin");
  const std::string other = base_.path("other");
  fs::create_directories(bin);
  fs::create_directories(other);
  // The leading colon gives PATH an empty first element.
  const ScopedVariable path("PATH", ":" + bin + ":" + other);
  EXPECT_EQ(findLibreOffice(), "");

  writeFile(other + "/soffice", "not executable");
  writeFile(bin + "/libreoffice", "#!/bin/sh\n");
  chmod((bin + "/libreoffice").c_str(), 0755);
  // The non-executable soffice in other/ is skipped, so the executable libreoffice in bin/ is
  // found.
  EXPECT_EQ(findLibreOffice(), bin + "/libreoffice");

  chmod((other + "/soffice").c_str(), 0755);
  // Once other/soffice is executable it wins, although bin/ comes first on PATH: soffice is
  // searched for across all of PATH before libreoffice is.
  EXPECT_EQ(findLibreOffice(), other + "/soffice");
}

TEST_F(ConverterTest, RunsLibreOfficeOnAPrivateCopyWithAPrivateProfile) {
  writeFake(std::string(kRecordArguments) + kConvertByCopy);
  // A leading dash, quotes, $(...), a semicolon and an upper-case extension. The conversion only
  // succeeds if none of these is read as an option or as shell syntax.
  const std::string oddName = "-x 'odd' $(name);.XLS";
  const std::string source = document(oddName, "original bytes");

  const std::string produced =
      convertWithLibreOffice(source, "xlsx", base_.path("documents"), std::chrono::seconds(30));

  EXPECT_EQ(produced, base_.path("documents/-x 'odd' $(name);.xlsx"));
  // The fake appends "converted to xlsx" to its input, so this content proves the output came from
  // the fake's copy of the source.
  EXPECT_EQ(readFile(produced), "original bytesconverted to xlsx");
  EXPECT_EQ(readFile(source), "original bytes");

  const std::vector<std::string> arguments = recordedArguments();
  // Three flags, the profile, --convert-to with its format, --outdir with its folder, and the
  // input.
  ASSERT_EQ(arguments.size(), 9u);
  EXPECT_EQ(arguments[0], "--headless");
  EXPECT_EQ(arguments[1], "--norestore");
  EXPECT_EQ(arguments[2], "--nolockcheck");
  const std::string profilePrefix = "-env:UserInstallation=file://" + temporaryFiles_ + "/";
  // rfind(prefix, 0) == 0 tests whether the string starts with prefix.
  EXPECT_EQ(arguments[3].rfind(profilePrefix, 0), 0u) << arguments[3];
  EXPECT_EQ(arguments[4], "--convert-to");
  EXPECT_EQ(arguments[5], "xlsx");
  EXPECT_EQ(arguments[6], "--outdir");
  EXPECT_EQ(arguments[7].rfind(temporaryFiles_ + "/", 0), 0u) << arguments[7];
  EXPECT_EQ(arguments[8].rfind(temporaryFiles_ + "/", 0), 0u) << arguments[8];
  // The fake got a copy under a fixed name with a lower-case extension, never the odd original
  // name.
  EXPECT_EQ(fs::path(arguments[8]).filename(), "source.xls");

  EXPECT_TRUE(leftInTemporaryFolder().empty());
}

TEST_F(ConverterTest, OverrunningLibreOfficeIsKilledWithEverythingItStarted) {
  const std::string pids = base_.path("pids.txt");
  // The fake records its own pid, starts a 300-second sleep in the background, records that pid
  // too, then waits. With a 1-second limit, both processes must be killed.
  writeFake("echo $$ > '" + pids + "'\nsleep 300 &\necho $! >> '" + pids + "'\nwait\n");
  const std::string source = document("book.xls", "bytes");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(convertFailure(source, std::chrono::seconds(1)),
            "Cannot open 'book.xls': LibreOffice did not finish converting it within 1 second");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

  std::istringstream lines(readFile(pids));
  std::vector<pid_t> started;
  // Reads the whitespace-separated pids in the order they were written.
  for (pid_t pid = 0; lines >> pid;) started.push_back(pid);
  ASSERT_EQ(started.size(), 2u);
  // The orphaned sleep is reaped by init a moment later; a zombie is dead.
  for (pid_t pid : started) {
    bool gone = false;
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
      // An empty read counts as the process being gone. In stat, the state letter follows the
      // closing parenthesis of the command name, and Z marks a zombie. With 100 tries at 50 ms
      // each, a process may take up to 5 seconds to go.
      const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
      gone = stat.empty() || stat.find(") Z ") != std::string::npos;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << "process " << pid << " still runs";
  }
  EXPECT_TRUE(leftInTemporaryFolder().empty());
}

// name labels the test and its printed form; script is the fake's body; expected is the whole
// message.
struct FailingFakeCase {
  std::string name;
  std::string script;
  std::string expected;
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const FailingFakeCase& c, std::ostream* out) {
  *out << c.name;
}

class ConverterFailureTest : public ConverterTest,
                             public ::testing::WithParamInterface<FailingFakeCase> {};

TEST_P(ConverterFailureTest, FailsNamingTheFileAndWhatLibreOfficeSaid) {
  writeFake(GetParam().script);
  EXPECT_EQ(convertFailure(document("book.xls", "bytes")), GetParam().expected);
  EXPECT_TRUE(leftInTemporaryFolder().empty());
  EXPECT_FALSE(fs::exists(base_.path("documents/book.xlsx")));
}

// Only the line starting "Error:" is quoted from an exit-0 run; the javaldx warning and "done" are
// left out. A silent exit 0 ends the message without "it said". A non-zero exit quotes its stderr
// after the exit status. TERM is signal 15. The last lambda turns each case name into a test name.
INSTANTIATE_TEST_SUITE_P(
    Fakes, ConverterFailureTest,
    ::testing::Values(
        FailingFakeCase{"exits 0 without output",
                        "echo 'Warning: failed to launch javaldx'\n"
                        "echo 'Error: source file could not be loaded'\necho done\nexit 0\n",
                        "Cannot open 'book.xls': LibreOffice could not convert it; it may be "
                        "damaged or in a format LibreOffice does not read; it said: Error: source "
                        "file could not be loaded"},
        FailingFakeCase{"exits 0 silently", "exit 0\n",
                        "Cannot open 'book.xls': LibreOffice could not convert it; it may be "
                        "damaged or in a format LibreOffice does not read"},
        FailingFakeCase{"non-zero exit", "echo 'something broke' >&2\nexit 3\n",
                        "Cannot open 'book.xls': LibreOffice failed to convert it (exit status "
                        "3); it said: something broke"},
        FailingFakeCase{"killed by a signal", "kill -TERM $$\n",
                        "Cannot open 'book.xls': LibreOffice ended abnormally (signal 15)"}),
    [](const auto& info) { return test::testName(info.param.name); });

// Converting book.ods to "ODS" in its own folder would produce book.ods itself, so the upper-case
// format still counts as the same. The missing arguments.txt shows the fake never ran.
TEST_F(ConverterTest, ConversionNeverReplacesItsOwnSource) {
  writeFake(std::string(kRecordArguments) + kConvertByCopy);
  const std::string source = document("book.ods", "the user's workbook");
  try {
    convertWithLibreOffice(source, "ODS", base_.path("documents"), std::chrono::seconds(30));
    ADD_FAILURE() << "the conversion did not fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Cannot open 'book.ods': the converted file would take the place of the file "
                 "itself");
  }
  EXPECT_EQ(readFile(source), "the user's workbook");
  EXPECT_FALSE(fs::exists(base_.path("arguments.txt")));
}

TEST_F(ConverterTest, UnreadableSourceFailsBeforeLibreOfficeRuns) {
  writeFake(kRecordArguments);
  // The system's reason follows in parentheses, so only the prefix is compared.
  EXPECT_EQ(convertFailure(base_.path("documents/absent.xls"))
                .rfind("Cannot open 'absent.xls': the file cannot be read (", 0),
            0u);
  EXPECT_FALSE(fs::exists(base_.path("arguments.txt")));
}

// The converted file lands in the file the caller gave (a temporary file
// beside the target, renamed over it once complete).
TEST_F(ConverterTest, SavingWritesTheConvertedFileIntoTheGivenFile) {
  writeFake(std::string(kRecordArguments) + kConvertByCopy);
  const std::string xlsx = document("result.xlsx", "new workbook ");
  const std::string target = document("Template.XLT", "");

  // The target Template.XLT already exists and is empty.
  convertForSaving(xlsx, "xlt", target, "Cannot save 'Template.XLT': ", std::chrono::seconds(30));

  // xlt is passed as "xls:MS Excel 97". The fake drops everything from the colon on, so its output
  // ends with "converted to xls".
  EXPECT_EQ(readFile(target), "new workbook converted to xls");
  const std::vector<std::string> arguments = recordedArguments();
  ASSERT_EQ(arguments.size(), 9u);
  EXPECT_EQ(arguments[5], "xls:MS Excel 97");
  EXPECT_EQ(fs::path(arguments[8]).filename(), "source.xlsx");
  std::vector<std::string> documents;
  for (const auto& entry : fs::directory_iterator(base_.path("documents"))) {
    documents.push_back(entry.path().filename().string());
  }
  std::sort(documents.begin(), documents.end());
  // Only the target and the source remain, so no temporary file was left beside the target.
  EXPECT_EQ(documents, (std::vector<std::string>{"Template.XLT", "result.xlsx"}));
  EXPECT_TRUE(leftInTemporaryFolder().empty());
}

TEST_F(ConverterTest, FailedSaveLeavesTheGivenFileAndNoTemporaryFile) {
  writeFake("exit 1\n");
  const std::string xlsx = document("result.xlsx", "new workbook");
  const std::string target = document("result.ods", "old contents");
  try {
    convertForSaving(xlsx, "ods", target, "Cannot save 'result.ods': ", std::chrono::seconds(30));
    ADD_FAILURE() << "the save did not fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Cannot save 'result.ods': LibreOffice failed to convert it (exit status 1)");
  }
  EXPECT_EQ(readFile(target), "old contents");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(base_.path("documents")), fs::directory_iterator()), 2);
}

TEST(ConverterSaveFormatsTest, OnlyFormatsLibreOfficeWritesAreOffered) {
  // Upper-case extensions are accepted too.
  for (const char* extension : {"xls", "XLS", "xlt", "ods", "ots"}) {
    EXPECT_TRUE(canSaveWithLibreOffice(extension)) << extension;
  }
  // Empty extensions and filter strings such as "xls:MS Excel 97" are refused, as are formats
  // outside the accepted list.
  for (const char* extension : {"xlsb", "xlsx", "csv", "", "xls:MS Excel 97"}) {
    EXPECT_FALSE(canSaveWithLibreOffice(extension)) << extension;
  }
}

TEST(ConverterSaveFormatsTest, UnwritableFormatFailsWithoutRunningAnything) {
  // Even with no program found, the message is about the format: the format is checked before
  // LibreOffice is looked for or the input is read.
  const ScopedVariable missing("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice");
  try {
    convertForSaving("/nonexistent/in.xlsx", "xlsb", "/nonexistent/out.xlsb",
                     "Cannot save 'out.xlsb': ");
    ADD_FAILURE() << "the save did not fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Cannot save 'out.xlsb': LibreOffice cannot write the format 'xlsb'");
  }
}

}  // namespace
}  // namespace gt::sheet
