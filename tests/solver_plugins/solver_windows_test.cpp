// The plug-ins' windows, driven offscreen: what they read from and write to
// their parameter files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <set>

#include "platform/user_messages.h"
#include "solver_plugins/about_window.h"
#include "solver_plugins/solver_options.h"
#include "solver_plugins/solver_options2.h"
#include "solver_plugins/solver_params.h"
#include "solver_plugins/solver_params2.h"
#include "solver_plugins/sweep_options.h"
#include "tests/support/test_folder.h"

using solver_plugins::SolverKind;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

void ensureApplication() {
  static int argc = 1;
  static char name[] = "solver_plugin_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

template <class T>
T* child(QWidget& window, const char* name) {
  T* w = window.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void clickOk(QWidget& window) {
  child<QPushButton>(window, "OK")->click();
}

QRadioButton* radio(QWidget& window, const QString& text) {
  for (QRadioButton* b : window.findChildren<QRadioButton*>())
    if (b->text() == text) return b;
  ADD_FAILURE() << text.toStdString();
  return nullptr;
}

std::string lines(std::initializer_list<std::string> l) {
  std::string s;
  for (const auto& line : l) s += line + "\r\n";
  return s;
}

const std::string Z = " 0.00000000000000E+00";

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    platform::setMessageSink(&messages);
  }
  void TearDown() override { platform::setMessageSink(nullptr); }
  TestFolder dir;
  platform::RecordingMessages messages;
};

TEST_F(Windows, EigenOptionsInitialValuesWrittenOnOk) {
  solver_plugins::TSolverOptions2 window(dir.path());
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Параметры решателя"));
  EXPECT_FALSE(child<QWidget>(window, "FrequencyPanel")->isVisible());
  clickOk(window);
  // "Выборочные частоты" still writes lines 10 and 11 from w1 and w2. The
  // two limits start at 0, no limit, shown as such.
  EXPECT_EQ(child<QSpinBox>(window, "EquNum")->text(), QStringLiteral("без ограничения"));
  EXPECT_EQ(child<QSpinBox>(window, "MaxEigenNum")->text(), QStringLiteral("без ограничения"));
  EXPECT_EQ(readFile(dir / "DATA19.TXT"),
            lines({"    0", "    0", "    0", " 3000", " 1.00000000000000E-08", Z, "    3", "    1",
                   "    1", Z, Z}));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Windows, EigenOptionsChosenValuesAndTheirReturn) {
  {
    solver_plugins::TSolverOptions2 window(dir.path());
    window.show();
    child<QComboBox>(window, "TaskType")->setCurrentIndex(1);
    EXPECT_TRUE(child<QWidget>(window, "FrequencyPanel")->isVisible());
    child<QSpinBox>(window, "EquNum")->setValue(12000);
    child<QSpinBox>(window, "MaxEigenNum")->setValue(10);
    child<QSpinBox>(window, "EigenNum")->setValue(6);
    child<QLineEdit>(window, "Nev")->setText("1e-10");
    child<QLineEdit>(window, "Shear")->setText("-250.5");
    child<QComboBox>(window, "NeedVector")->setCurrentIndex(1);
    child<QComboBox>(window, "Scheme")->setCurrentIndex(4);  // "BE"
    child<QLineEdit>(window, "w1")->setText("1000");
    child<QLineEdit>(window, "w2")->setText("2.5E+5");
    clickOk(window);
  }
  EXPECT_EQ(
      readFile(dir / "DATA19.TXT"),
      lines({"    1", "12000", "   10", " 3000", " 1.00000000000000E-10", "-2.50500000000000E+02",
             "    6", "    0", "    5", " 1.00000000000000E+03", " 2.50000000000000E+05"}));
  solver_plugins::TSolverOptions2 again(dir.path());
  again.show();
  EXPECT_EQ(child<QComboBox>(again, "TaskType")->currentIndex(), 1);
  EXPECT_EQ(child<QSpinBox>(again, "EquNum")->value(), 12000);
  EXPECT_EQ(child<QSpinBox>(again, "MaxEigenNum")->value(), 10);
  EXPECT_EQ(child<QLineEdit>(again, "Nev")->text(), "1E-10");
  EXPECT_EQ(child<QLineEdit>(again, "Shear")->text(), "-250.5");
  EXPECT_EQ(child<QComboBox>(again, "NeedVector")->currentIndex(), 1);
  EXPECT_EQ(child<QComboBox>(again, "Scheme")->currentText(), "BE");
  EXPECT_EQ(child<QLineEdit>(again, "w2")->text(), "250000");
}

// A limit past 99,999 is written in as many columns as it needs (not cut to
// five) and comes back whole.
TEST_F(Windows, EigenOptionsLimitWiderThanFiveColumns) {
  {
    solver_plugins::TSolverOptions2 window(dir.path());
    window.show();
    child<QSpinBox>(window, "EquNum")->setValue(250000);
    clickOk(window);
  }
  EXPECT_EQ(readFile(dir / "DATA19.TXT").substr(7, 8), "250000\r\n");
  solver_plugins::TSolverOptions2 again(dir.path());
  again.show();
  EXPECT_EQ(child<QSpinBox>(again, "EquNum")->value(), 250000);
}

TEST_F(Windows, EigenOptionsShowTheDefaultToleranceInShortestForm) {
  {
    solver_plugins::TSolverOptions2 window(dir.path());
    window.show();
    clickOk(window);
  }
  solver_plugins::TSolverOptions2 again(dir.path());
  again.show();
  EXPECT_EQ(child<QLineEdit>(again, "Nev")->text(), "1E-8");
}

TEST_F(Windows, EigenOptionsRefuseATextThatIsNoNumber) {
  solver_plugins::TSolverOptions2 window(dir.path());
  window.show();
  child<QLineEdit>(window, "Nev")->setText("abc");
  clickOk(window);
  EXPECT_FALSE(std::filesystem::exists(dir / "DATA19.TXT"));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("abc"), std::string::npos);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(Windows, AxisStaticOptionsRewriteTheFileOnEveryChange) {
  writeFile(dir / "Plane_param.ini", "1\r\n4\r\n");
  solver_plugins::TSolverOptions window(SolverKind::AxisStatic, dir.path());
  window.show();
  EXPECT_TRUE(radio(window, QStringLiteral("Плоская"))->isChecked());
  EXPECT_EQ(child<QSpinBox>(window, "MemoryScheme")->value(), 4);
  radio(window, QStringLiteral("Плоско-напряженная"))->click();
  EXPECT_EQ(readFile(dir / "Plane_param.ini"), "2\r\n4\r\n");
  child<QSpinBox>(window, "MemoryScheme")->setValue(6);
  EXPECT_EQ(readFile(dir / "Plane_param.ini"), "2\r\n6\r\n");
}

TEST_F(Windows, AxisStaticOptionsWithoutAFileShowNoSelection) {
  solver_plugins::TSolverOptions window(SolverKind::AxisStatic, dir.path());
  window.show();
  EXPECT_FALSE(radio(window, QStringLiteral("Плоская"))->isChecked());
  EXPECT_FALSE(radio(window, QStringLiteral("Плоско-напряженная"))->isChecked());
  EXPECT_EQ(child<QSpinBox>(window, "MemoryScheme")->value(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Plane_param.ini"));  // showing writes nothing
}

// The factorisation path: every options window offers it, starts at
// "Автоматически" (its files then stay as they were), writes the index as
// the last line of its parameter file and shows it again.
TEST_F(Windows, FactorisationPathIsChosenStoredAndShownAgain) {
  struct Case {
    SolverKind kind;
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      {SolverKind::PlaneHarm, "plane_param.ini", lines({"0", "3", Z, "2"})},
      {SolverKind::AxisHarm, "symm_param.ini", lines({"0", "3", Z, "2"})},
      {SolverKind::AxisStatic, "Plane_param.ini", lines({"0", "3", "2"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestFolder folder;
    {
      solver_plugins::TSolverOptions window(c.kind, folder.path());
      window.show();
      auto* method = child<QComboBox>(window, "Method");
      EXPECT_EQ(method->currentIndex(), 0);
      EXPECT_EQ(method->count(), 3);
      if (c.kind == SolverKind::AxisStatic) child<QSpinBox>(window, "MemoryScheme")->setValue(3);
      method->setCurrentIndex(2);
      if (c.kind != SolverKind::AxisStatic) clickOk(window);
    }
    EXPECT_EQ(readFile(folder / c.file), c.expected);
    solver_plugins::TSolverOptions again(c.kind, folder.path());
    again.show();
    EXPECT_EQ(child<QComboBox>(again, "Method")->currentIndex(), 2);
  }
  TestFolder eigen;
  {
    solver_plugins::TSolverOptions2 window(eigen.path());
    window.show();
    child<QComboBox>(window, "Method")->setCurrentIndex(1);
    clickOk(window);
  }
  EXPECT_EQ(readFile(eigen / "DATA19.TXT"),
            lines({"    0", "    0", "    0", " 3000", " 1.00000000000000E-08", Z, "    3", "    1",
                   "    1", Z, Z, "    1"}));
  solver_plugins::TSolverOptions2 again(eigen.path());
  again.show();
  EXPECT_EQ(child<QComboBox>(again, "Method")->currentIndex(), 1);
}

TEST_F(Windows, PlaneHarmOptionsReadAndWritePlaneParam) {
  writeFile(dir / "plane_param.ini", "1\r\n5\r\n 2.00000000000000E+04\r\n");
  {
    solver_plugins::TSolverOptions window(SolverKind::PlaneHarm, dir.path());
    window.show();
    EXPECT_TRUE(radio(window, QStringLiteral("Плоско-напряженная"))->isChecked());
    EXPECT_EQ(child<QSpinBox>(window, "MemScheme")->value(), 5);
    EXPECT_EQ(child<QLineEdit>(window, "w")->text(), " 2.00000000000000E+04");
    radio(window, QStringLiteral("Плоская"))->click();
    child<QLineEdit>(window, "w")->setText("12345.5");
    EXPECT_EQ(readFile(dir / "plane_param.ini"), "1\r\n5\r\n 2.00000000000000E+04\r\n");  // not yet
    clickOk(window);
  }
  EXPECT_EQ(readFile(dir / "plane_param.ini"), lines({"0", "5", " 1.23455000000000E+04"}));
}

// A frequency that has no 21-character form is refused as such (not as a
// failed write), and the file keeps what it held.
TEST_F(Windows, FrequencyWithoutARealFormIsRefusedNamingTheReason) {
  writeFile(dir / "plane_param.ini", "0\r\n3\r\n 1.00000000000000E+03\r\n");
  solver_plugins::TSolverOptions window(SolverKind::PlaneHarm, dir.path());
  window.show();
  child<QLineEdit>(window, "w")->setText("1E+100");
  clickOk(window);
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text.rfind("Число не помещается в поле из 21 символа", 0), 0u)
      << messages.entries[0].text;
  EXPECT_EQ(readFile(dir / "plane_param.ini"), "0\r\n3\r\n 1.00000000000000E+03\r\n");
}

TEST_F(Windows, AxisHarmOptionsWriteSymmParam) {
  solver_plugins::TSolverOptions window(SolverKind::AxisHarm, dir.path());
  window.show();
  EXPECT_EQ(child<QSpinBox>(window, "MemoryScheme")->value(), 3);
  EXPECT_EQ(child<QLineEdit>(window, "w")->text(), "0");
  child<QSpinBox>(window, "MemoryScheme")->setValue(8);
  child<QLineEdit>(window, "w")->setText("-0.5");
  clickOk(window);
  EXPECT_EQ(readFile(dir / "symm_param.ini"), lines({"0", "8", "-5.00000000000000E-01"}));
  solver_plugins::TSolverOptions again(SolverKind::AxisHarm, dir.path());
  EXPECT_EQ(child<QSpinBox>(again, "MemoryScheme")->value(), 8);
  EXPECT_EQ(child<QLineEdit>(again, "w")->text(), "-5.00000000000000E-01");
}

TEST_F(Windows, AxisStaticConfigurationReadsSolverIni) {
  writeFile(dir / "solver.ini", "7\r\nignored\r\n1234.5678901234\r\n");
  solver_plugins::TSolverParams window(dir.path());
  window.show();
  EXPECT_TRUE(radio(window, QStringLiteral("###   (  3  )"))->isChecked());  // 7 clamps to 1
  EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(window, "OscillFreq")->value(), 1234.5678901234);
  EXPECT_EQ(child<QDoubleSpinBox>(window, "OscillFreq")->decimals(), 10);
  clickOk(window);
  EXPECT_EQ(readFile(dir / "solver.ini"), "7\r\nignored\r\n1234.5678901234\r\n");  // never written
}

TEST_F(Windows, EigenConfigurationKeepsNoState) {
  solver_plugins::TSolverParams2 plane(true);
  EXPECT_EQ(plane.schemeIndex(), 0);
  EXPECT_EQ(plane.memoryScheme(), 3);
  solver_plugins::TSolverParams2 axis(false);
  EXPECT_TRUE(axis.findChildren<QSpinBox*>().isEmpty());
}

/// The texts a window shows: its labels and the titles of its groups.
std::set<QString> shownTexts(QWidget& window) {
  std::set<QString> texts;
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts.insert(label->text());
  for (const QGroupBox* group : window.findChildren<QGroupBox*>())
    if (!group->title().isEmpty()) texts.insert(group->title());
  return texts;
}

TEST_F(Windows, EveryWindowShowsItsLabels) {
  const QString omega1 = QStringLiteral("ω<sub>1</sub>");
  const QString omega2 = QStringLiteral("ω<sub>2</sub>");
  const QString method = QStringLiteral("Метод решения системы");
  solver_plugins::TSolverOptions2 eigen(dir.path());
  EXPECT_EQ(shownTexts(eigen),
            (std::set<QString>{QStringLiteral("Максимальное число уравнений"),
                               QStringLiteral("Максимальное число собственных чисел"),
                               QStringLiteral("Максимальное количество итераций"),
                               QStringLiteral("Точность"), QStringLiteral("Сдвиг"),
                               QStringLiteral("Число вычисляемых собственных чисел"),
                               QStringLiteral("Схема решения"), omega1, omega2, method}));
  solver_plugins::TSolverParams2 eigenConfiguration(true);
  EXPECT_EQ(
      shownTexts(eigenConfiguration),
      (std::set<QString>{QStringLiteral("Схема"), QStringLiteral("Схема распределения памяти")}));
  solver_plugins::TSolverOptions axisStatic(SolverKind::AxisStatic, dir.path());
  EXPECT_EQ(shownTexts(axisStatic),
            (std::set<QString>{QStringLiteral("Задача:"),
                               QStringLiteral("Схема распределения памяти:"), method}));
  solver_plugins::TSolverOptions planeHarm(SolverKind::PlaneHarm, dir.path());
  EXPECT_EQ(shownTexts(planeHarm),
            (std::set<QString>{QStringLiteral(" Тип задачи "),
                               QStringLiteral("Схема распределения памяти"), QStringLiteral("ω"),
                               method}));
  solver_plugins::TSolverOptions axisHarm(SolverKind::AxisHarm, dir.path());
  EXPECT_EQ(shownTexts(axisHarm), (std::set<QString>{QStringLiteral("Схема распределения памяти:"),
                                                     QStringLiteral("ω"), method}));
  solver_plugins::TSolverParams staticConfiguration(dir.path());
  EXPECT_EQ(shownTexts(staticConfiguration),
            (std::set<QString>{QStringLiteral(" Выбор схемы "), QStringLiteral("Ω")}));
  for (QWidget* w : std::initializer_list<QWidget*>{&eigen, &eigenConfiguration, &axisStatic,
                                                    &planeHarm, &axisHarm, &staticConfiguration}) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Параметры решателя"));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
  }
}

// The sweep options of planefreq: the parameter file read when shown, the
// chosen values written on OK (the plane variant, the depth), and values
// that make no sweep refused with a message, the file unchanged.
TEST_F(Windows, SweepOptionsReadWriteAndRefuse) {
  writeFile(dir / "plane_sweep.ini",
            lines({"1", "4", " 2.00000000000000E+03", " 5.00000000000000E+05", "120", "0",
                   " 8.00000000000000E+01", " 1.00000000000000E-02", " 2.00000000000000E-03", Z}));
  {
    solver_plugins::TSweepOptions window(true, dir.path());
    window.show();
    EXPECT_TRUE(radio(window, QStringLiteral("Плоско-напряженная"))->isChecked());
    EXPECT_TRUE(radio(window, QStringLiteral("Линейный"))->isChecked());
    EXPECT_EQ(child<QSpinBox>(window, "MemoryScheme")->value(), 4);
    EXPECT_EQ(child<QLineEdit>(window, "StartFrequency")->text(), "2000");
    EXPECT_EQ(child<QLineEdit>(window, "EndFrequency")->text(), "500000");
    EXPECT_EQ(child<QSpinBox>(window, "Points")->value(), 120);
    EXPECT_EQ(child<QLineEdit>(window, "QualityFactor")->text(), "80");
    EXPECT_EQ(child<QLineEdit>(window, "LossTangent")->text(), "0.01");
    EXPECT_EQ(child<QLineEdit>(window, "Depth")->text(), "0.002");
    EXPECT_EQ(child<QComboBox>(window, "Method")->currentIndex(), 0);  // no line 11: by size
    radio(window, QStringLiteral("Логарифмический"))->click();
    child<QLineEdit>(window, "EndFrequency")->setText("1000");  // below the start
    clickOk(window);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_NE(messages.entries[0].text.find("конечная частота"), std::string::npos);
    child<QLineEdit>(window, "EndFrequency")->setText("1e6");
    child<QLineEdit>(window, "Depth")->setText("0.5");
    child<QComboBox>(window, "Method")->setCurrentIndex(2);
    clickOk(window);
  }
  EXPECT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(readFile(dir / "plane_sweep.ini"),
            lines({"1", "4", " 2.00000000000000E+03", " 1.00000000000000E+06", "120", "1",
                   " 8.00000000000000E+01", " 1.00000000000000E-02", " 5.00000000000000E-01", Z,
                   "2"}));
  {
    solver_plugins::TSweepOptions again(true, dir.path());
    again.show();
    EXPECT_EQ(child<QComboBox>(again, "Method")->currentIndex(), 2);
  }
  // The axisymmetric window has no variant and no depth.
  solver_plugins::TSweepOptions axis(false, dir.path());
  EXPECT_EQ(axis.findChild<QLineEdit*>("Depth"), nullptr);
  EXPECT_EQ(axis.findChild<QWidget*>("TaskType"), nullptr);
}

TEST_F(Windows, AboutWindowNamesVersionAndTask) {
  solver_plugins::TAbout about(SolverKind::AxisStatic);
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Об авторе модуля..."));
  EXPECT_EQ(about.findChild<QLabel*>("Version")->text(), QStringLiteral("Версия 2.01"));
  EXPECT_EQ(about.findChild<QLabel*>("Description")->text(),
            QStringLiteral("Решатель для осесимметричных статических задач"));
  EXPECT_EQ(about.findChild<QPushButton*>("CloseButton")->text(), QStringLiteral("Закрыть"));
}

}  // namespace
