#pragma once
// "Свойства ребра": the always-on-top tool window that shows one geometry
// edge (its conditions, contact group, line type and approximation) and
// hands the edited record back through `apply`. It never touches the model.
//
// Each value pair is enabled while its condition is checked. Potential and
// the two stresses have a second, exclusive box ("Электрод", "Штамп"); the
// two potential fields mirror each other, so a potential is constant along
// the edge. Clicking a start value marks the edge's start vertex in the
// geometry window, an end value its end vertex.
#include <QDialog>
#include <functional>

#include "model/records.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace frontend {

class TValueField;

class TEdgeProperties : public QDialog {
  Q_OBJECT
 public:
  explicit TEdgeProperties(QWidget* parent = nullptr);

  /// Shows edge `slot` (without asking for it), saves the record and clears
  /// the vertex highlight.
  void load(int slot, const model::EdgeRecord& record);
  void setLast(int last);
  /// Forgets the record shown (the model's lists were replaced): "Ok",
  /// "Отмена" and "По умолчанию" wait until an edge is picked or numbered.
  void forget();
  /// The record "Ok" hands back.
  model::EdgeRecord edited();
  const model::EdgeRecord& saved() const { return saved_; }

  /// Fills `record` with a copy of that edge, now the only selected one;
  /// false when there is none.
  std::function<bool(int, model::EdgeRecord&)> request;
  std::function<void(int, const model::EdgeRecord&)> apply;
  /// Marks a geometry vertex (-1: none).
  std::function<void(int)> highlight;

  /// One condition: its box, the exclusive second box (or null), the values
  /// at the start and at the end of the edge.
  struct Row {
    QCheckBox* first = nullptr;
    QCheckBox* second = nullptr;
    TValueField* s1 = nullptr;
    TValueField* s2 = nullptr;
  };
  QSpinBox* Number = nullptr;
  QSpinBox* ContactNum = nullptr;
  Row Un, Ut, Phi, SigmaN, SigmaT, Dn;
  QRadioButton* Straight = nullptr;
  QRadioButton* Bezier = nullptr;
  QSpinBox* ApproxStep = nullptr;
  TValueField* Fx1 = nullptr;
  TValueField* Fy1 = nullptr;
  TValueField* Fx2 = nullptr;
  TValueField* Fy2 = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* DefaultButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  Row makeRow(const char* first, const char* second);
  void fill(const model::EdgeRecord& record);
  void fillConditions(const model::EdgeProps& p);
  void numberChanged(int n);
  void updateEnabled();

  model::EdgeRecord saved_;
  int loadedStep_ = 0;  ///< ApproxStep as the field showed it after loading
};

}  // namespace frontend
