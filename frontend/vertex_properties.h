#pragma once
// "Свойства точки": the always-on-top tool window that shows one geometry
// vertex (its coordinates and its four point conditions) and hands the
// edited record back through `apply`. It never touches the model itself.
//
// The displacement buttons Un/Ut (local) and Ux/Uy (global) work as one
// switch, and so do the force buttons: both displacement conditions are
// local or both global. Fields the window has no control for come from the
// record it was last loaded with.
#include <QDialog>
#include <functional>

#include "model/records.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace frontend {

class TValueField;

class TVertexProperties : public QDialog {
  Q_OBJECT
 public:
  explicit TVertexProperties(QWidget* parent = nullptr);

  /// Shows vertex `slot` (without asking for it) and saves the record.
  void load(int slot, const model::VertexRecord& record);
  /// Numbers the number field offers: 1 to `last`.
  void setLast(int last);
  void setUnitLabel(const QString& label);
  /// The coordinate fields follow a point being moved.
  void setPosition(double x, double y);
  /// Forgets the record shown (the model's lists were replaced): "Ok" and
  /// "Отмена" wait until a vertex is picked or numbered again.
  void forget();
  /// The record "Ok" hands back.
  model::VertexRecord edited();
  const model::VertexRecord& saved() const { return saved_; }

  /// Answers the number field: a copy of that vertex, now the only selected one.
  std::function<model::VertexRecord(int)> request;
  /// Stores the edited record ("Ok").
  std::function<void(int, const model::VertexRecord&)> apply;

  /// One condition row: check box, local and global buttons, value.
  struct Condition {
    QCheckBox* box = nullptr;
    QToolButton* local = nullptr;
    QToolButton* global = nullptr;
    TValueField* value = nullptr;
  };
  QSpinBox* Number = nullptr;
  TValueField* X = nullptr;
  TValueField* Y = nullptr;
  QLabel* Units = nullptr;
  Condition Unx, Uty, Fnx, Fty;
  QGroupBox* NormalBox = nullptr;
  QRadioButton* Normal12 = nullptr;
  QRadioButton* Normal21 = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  Condition makeCondition(QWidget* box, const char* local, const char* global);
  void connectPair(Condition& first, Condition& second);
  void fill(const model::VertexRecord& record);
  void numberChanged(int n);
  void chooseNormal(int side);
  void updateEnabled();

  model::VertexRecord saved_;
  bool filling_ = false;
};

}  // namespace frontend
