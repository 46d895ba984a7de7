#include "triangulator/about_window.h"

namespace mesher {
namespace {

plugin_host::PluginAboutTexts aboutTexts(int versionMajor, int versionMinor) {
  return {
      QStringLiteral("Генератор треугольных разбиений"),
      QStringLiteral("Версия %1.%2").arg(versionMajor).arg(versionMinor),
      QStringLiteral("Строит разбиение областей на треугольники методом Делоне с ограничениями "
                     "и последующим измельчением: площадь каждого элемента не больше заданной "
                     "для его области, углы не меньше заданного наименьшего угла, криволинейные "
                     "рёбра проходят через узлы на кривой.\nИспользует библиотеку CGAL (GPL)."),
      QStringLiteral("Модуль триангулятора системы TORVIS"), QPixmap()};
}

}  // namespace

TMeshAbout::TMeshAbout(int versionMajor, int versionMinor, QWidget* parent)
    : TPluginAbout(aboutTexts(versionMajor, versionMinor), parent) {}

}  // namespace mesher
