// The options window shows the settings file and writes it on OK only.
#include "triangulator/options_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/test_folder.h"
#include "triangulator/mesh_options_file.h"

namespace mesher {
namespace {

namespace fs = std::filesystem;

QApplication& app() {
  static int argc = 1;
  static char name[] = "options_window_test";
  static char* argv[] = {name, nullptr};
  static QApplication instance(argc, argv);
  return instance;
}

class OptionsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    std::ofstream(folder_ / kOptionsFileName)
        << "[Triangulator]\r\nDefaultMaxArea=0.5\r\nMinAngle=25\r\n";
  }
  test_support::TestFolder scratch_;
  fs::path folder_ = scratch_.path();
};

TEST_F(OptionsWindow, ShowsTheFileAndWritesChangesOnOk) {
  TMeshOptions window(folder_.string());
  auto* area = window.findChild<QDoubleSpinBox*>("DefaultMaxArea");
  auto* angle = window.findChild<QDoubleSpinBox*>("MinAngle");
  ASSERT_TRUE(area && angle);
  EXPECT_DOUBLE_EQ(area->value(), 0.5);
  EXPECT_DOUBLE_EQ(angle->value(), 25);
  area->setValue(2.25);
  angle->setValue(30);
  window.findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Ok)->click();
  const OptionsRead read = readMeshOptions((folder_ / kOptionsFileName).string());
  EXPECT_EQ(read.options.defaultMaxArea, 2.25);
  EXPECT_EQ(read.options.minAngleDeg, 30);
}

TEST_F(OptionsWindow, CancelLeavesTheFileAsItWas) {
  TMeshOptions window(folder_.string());
  window.findChild<QDoubleSpinBox*>("MinAngle")->setValue(31);
  window.findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(readMeshOptions((folder_ / kOptionsFileName).string()).options.minAngleDeg, 25);
}

}  // namespace
}  // namespace mesher
