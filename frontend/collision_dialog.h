#pragma once
// The question asked when a new point falls on an edge: split the edge at
// the point, or link the point to the edge (its normal is taken from it).
// The dialog is kept for the whole run, so it remembers the last choice.
#include <QDialog>

class QRadioButton;

namespace frontend {

class TCollisionDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TCollisionDialog(QWidget* parent = nullptr);
  /// Shows the dialog modally: 1 split, 2 link, 0 cancelled.
  int askCollision();
  QRadioButton* Split = nullptr;
  QRadioButton* Link = nullptr;
};

}  // namespace frontend
