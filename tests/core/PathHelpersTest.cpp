#include "core/PathHelpers.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "support/TestFolder.h"

namespace gt {
namespace {

struct PathCase {
  std::string path;
  std::string expected;
};

// Each case's path through the function gives its expected text.
template <class Function>
void expectEach(std::span<const PathCase> cases, Function function) {
  for (const PathCase& c : cases) {
    EXPECT_EQ(function(c.path), c.expected) << c.path;
  }
}

TEST(FileNameOfPath, TakesTheTextAfterTheLastSeparator) {
  const PathCase windows[] = {{R"(C:\Data\Book.xlsx)", "Book.xlsx"},
                              {"Book.xlsx", "Book.xlsx"},
                              {R"(C:\Data\)", ""},
                              {"", ""}};
  expectEach(windows, [](const std::string& path) { return fileNameOfPath(path, '\\'); });
  const PathCase posix[] = {{"/home/ann/Book.xlsx", "Book.xlsx"},
                            {"Book.xlsx", "Book.xlsx"},
                            {"/home/ann/", ""},
                            {R"(/data/a\b.xls)", R"(a\b.xls)"}};
  expectEach(posix, [](const std::string& path) { return fileNameOfPath(path); });
}

TEST(FolderPathOf, KeepsTheTextUpToAndIncludingTheLastSeparator) {
  const PathCase windows[] = {
      {R"(C:\Data\Book.xlsx)", R"(C:\Data\)"}, {"Book.xlsx", ""}, {R"(C:\)", R"(C:\)"}};
  expectEach(windows, [](const std::string& path) { return folderPathOf(path, '\\'); });
  const PathCase posix[] = {{"/home/ann/Book.xlsx", "/home/ann/"}, {"Book.xlsx", ""}, {"/", "/"}};
  expectEach(posix, [](const std::string& path) { return folderPathOf(path); });
}

TEST(FolderPathOfAndFileNameOfPath, JoinToThePathWheneverItHasASeparator) {
  for (const std::string path : {"/a/b/c.xls", "/", "a/", "//x//y", "/.hidden"}) {
    EXPECT_EQ(folderPathOf(path) + fileNameOfPath(path), path) << path;
  }
  for (const std::string path : {R"(C:\Data\Book.xlsx)", R"(\\server\share\)", R"(a\b)"}) {
    EXPECT_EQ(folderPathOf(path, '\\') + fileNameOfPath(path, '\\'), path) << path;
  }
}

TEST(WithoutExtension, CutsAtTheLastDotAfterTheFirstCharacter) {
  const PathCase cases[] = {
      {R"(C:\Data\Book.xlsx)", R"(C:\Data\Book)"},
      {R"(C:\my.data\Book)", R"(C:\my)"},
      {"/home/my.data/Book", "/home/my"},
      {"Book.tar.xls", "Book.tar"},
      {".xls", ".xls"},
      {"Book", "Book"},
      {"Book.", "Book"},
      {"", ""},
  };
  expectEach(cases, [](const std::string& path) { return withoutExtension(path); });
}

TEST(ExtensionOfPath, GivesTheTextAfterTheLastDotOrElseTheWholePath) {
  const PathCase cases[] = {
      {R"(C:\Data\Book.xlsx)", "xlsx"},
      {R"(C:\Data\Book)", R"(C:\Data\Book)"},
      {"/home/ann/Book", "/home/ann/Book"},
      {".xls", ".xls"},
      {"Book.", ""},
      {"a.b.csv", "csv"},
      {"", ""},
  };
  expectEach(cases, [](const std::string& path) { return extensionOfPath(path); });
}

TEST(TidySeparators, WithBackslashesKeepsANetworkPrefixOfTwo) {
  const PathCase cases[] = {
      {R"(C:\Data\\Book.xlsx)", R"(C:\Data\Book.xlsx)"},
      {R"(C:\Data\\\Book.xlsx)", R"(C:\Data\\Book.xlsx)"},
      {R"(C:\Data\\\\Book.xlsx)", R"(C:\Data\\Book.xlsx)"},
      {R"(\\server\\share\\Book.xls)", R"(\\server\share\Book.xls)"},
      {R"(\\\\server\Book.xls)", R"(\\server\Book.xls)"},
      {R"(\Book.xls)", R"(\\Book.xls)"},
      {R"(\)", R"(\\)"},
      {R"(\\\)", R"(\\)"},
      {"C:/Data//Book", "C:/Data//Book"},
      {"", ""},
  };
  expectEach(cases, [](const std::string& path) { return tidySeparators(path, '\\'); });
}

TEST(TidySeparators, WithSlashesTurnsALeadingRunIntoTheRoot) {
  const PathCase cases[] = {
      {"/home/ann//Book.xlsx", "/home/ann/Book.xlsx"},
      {"/home/ann///Book.xlsx", "/home/ann//Book.xlsx"},
      {"//home//Book.xls", "/home/Book.xls"},
      {"////home/Book.xls", "/home/Book.xls"},
      {"/Book.xls", "/Book.xls"},
      {"//", "/"},
      {"/", "/"},
      {"Samples//a.xls", "Samples/a.xls"},
      {R"(/a\\b)", R"(/a\\b)"},
  };
  expectEach(cases, [](const std::string& path) { return tidySeparators(path); });
}

class FileSystemTree : public testing::Test {
 protected:
  FileSystemTree() {
    tree_.makeFolder("folder");
    tree_.writeFile("file.xls");
    tree_.link("link-to-folder", tree_.path("folder"));
    tree_.link("dangling", tree_.path("gone"));
  }

  std::string at(const std::string& name) const { return tree_.path(name); }

  test::TestFolder tree_;
};

TEST_F(FileSystemTree, PathExistsIsTrueExactlyForPathsThatCanBeQueried) {
  EXPECT_TRUE(pathExists(at("file.xls")));
  EXPECT_TRUE(pathExists(at("folder")));
  EXPECT_FALSE(pathExists(at("missing.xls")));
  EXPECT_FALSE(pathExists(at("file.xls/inside")));
  EXPECT_FALSE(pathExists(at("dangling")));
  EXPECT_FALSE(pathExists(""));
  EXPECT_FALSE(pathExists(std::string(5000, 'n')));
}

TEST_F(FileSystemTree, IsFolderIsTrueOnlyForFoldersAndNeverFails) {
  EXPECT_TRUE(isFolder(at("folder")));
  EXPECT_TRUE(isFolder(at("folder") + "/"));
  EXPECT_TRUE(isFolder(at("link-to-folder")));
  EXPECT_FALSE(isFolder(at("file.xls")));
  EXPECT_FALSE(isFolder(at("missing")));
  EXPECT_FALSE(isFolder(at("dangling")));
  EXPECT_FALSE(isFolder(""));
}

}  // namespace
}  // namespace gt
