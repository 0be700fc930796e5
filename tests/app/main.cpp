#include <gtest/gtest.h>

#include <QApplication>

// The window tests need a QApplication; they run on the offscreen platform
// unless told otherwise.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests start the test program afresh instead of forking a process
  // that already runs Qt.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
