#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

// GUI tests run headless unless a platform is asked for, also when the test
// runner starts this binary without the test's environment.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
