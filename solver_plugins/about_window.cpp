#include "solver_plugins/about_window.h"

#include <QPainter>
#include <QPixmap>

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

plugin_host::PluginAboutTexts aboutTexts(SolverKind kind) {
  const SolverTraits& traits = traitsOf(kind);
  return {QString::fromUtf8(traits.title), QStringLiteral("Версия 2.01"),
          QString::fromUtf8(traits.description), QStringLiteral("Модуль решателя системы TORVIS"),
          meshPicture()};
}

}  // namespace

TAbout::TAbout(SolverKind kind, QWidget* parent) : TPluginAbout(aboutTexts(kind), parent) {}

}  // namespace solver_plugins
