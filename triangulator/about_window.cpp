#include "triangulator/about_window.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mesher {

TMeshAbout::TMeshAbout(int versionMajor, int versionMinor, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Об авторе модуля..."));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Генератор треугольных разбиений"), this);
  title->setObjectName("Title");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  auto* version =
      new QLabel(QStringLiteral("Версия %1.%2").arg(versionMajor).arg(versionMinor), this);
  version->setObjectName("Version");
  layout->addWidget(version);
  auto* description = new QLabel(
      QStringLiteral("Строит разбиение областей на треугольники методом Делоне с ограничениями "
                     "и последующим измельчением: площадь каждого элемента не больше заданной для "
                     "его области, углы не меньше заданного наименьшего угла, криволинейные рёбра "
                     "проходят через узлы на кривой.\nИспользует библиотеку CGAL (GPL)."),
      this);
  description->setObjectName("Description");
  description->setWordWrap(true);
  layout->addWidget(description);
  auto* author = new QLabel(QStringLiteral("Модуль триангулятора системы TORVIS"), this);
  author->setObjectName("Author");
  layout->addWidget(author);
  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName("CloseButton");
  layout->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace mesher
