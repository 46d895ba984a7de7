#include "solver_plugins/about_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace solver_plugins {
namespace {

/// A small picture of a meshed cross-section.
QPixmap meshPicture() {
  QPixmap picture(64, 64);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1));
  for (int i = 0; i <= 4; ++i) {
    p.drawLine(8, 8 + 12 * i, 56, 8 + 12 * i);
    p.drawLine(8 + 12 * i, 8, 8 + 12 * i, 56);
    p.drawLine(8, 8 + 12 * i, 8 + 12 * i, 8);
    p.drawLine(8 + 12 * i, 56, 56, 8 + 12 * i);
  }
  return picture;
}

}  // namespace

TAbout::TAbout(SolverKind kind, QWidget* parent) : QDialog(parent) {
  const SolverTraits& traits = traitsOf(kind);
  setWindowTitle(QStringLiteral("Об авторе модуля..."));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName("Picture");
  picture->setPixmap(meshPicture());
  top->addWidget(picture);
  auto* texts = new QVBoxLayout;
  auto* title = new QLabel(QString::fromUtf8(traits.title), this);
  title->setObjectName("Title");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  texts->addWidget(title);
  auto* version = new QLabel(QStringLiteral("Версия 2.01"), this);
  version->setObjectName("Version");
  texts->addWidget(version);
  top->addLayout(texts);
  layout->addLayout(top);
  auto* description = new QLabel(QString::fromUtf8(traits.description), this);
  description->setObjectName("Description");
  description->setWordWrap(true);
  layout->addWidget(description);
  auto* author = new QLabel(QStringLiteral("Модуль решателя системы TORVIS"), this);
  author->setObjectName("Author");
  layout->addWidget(author);
  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName("CloseButton");
  layout->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace solver_plugins
