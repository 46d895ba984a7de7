/*
 * A modal choice shown when a new node lands on an edge: split the edge or link the vertex to it,
 * confirmed with Ok or dropped with Cancel.
 */
#include "frontend/collision_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {

TCollisionDialog::TCollisionDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("TORVIS R7");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QString::fromUtf8(" Узел попал на ребро: "), this);
  auto* choices = new QVBoxLayout(group);
  Split = new QRadioButton(QString::fromUtf8("Разбить ребро на две части"), group);
  Link = new QRadioButton(QString::fromUtf8("Связать вершину с ребром"), group);
  choices->addWidget(Split);
  choices->addWidget(Link);
  // Split is preselected only here; the radio buttons keep their state between exec() calls, so
  // later questions start from the previous answer.
  Split->setChecked(true);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int TCollisionDialog::askCollision() {
  // Cancel or closing the dialog gives 0; otherwise 1 for split, 2 for link.
  if (exec() != QDialog::Accepted) return 0;
  return Split->isChecked() ? 1 : 2;
}

}  // namespace frontend
