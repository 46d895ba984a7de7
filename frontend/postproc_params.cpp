/*
 * Lets the user tick which quantity groups the post-processor writes, on a nodal tab and an
 * element tab of checkable lists. Fixed items start ticked and the user cannot change them; "All"
 * ticks every item of the visible tab. OK turns the ticks into codes with nodalSelectionCodes and
 * elementSelectionCodes, writes them through writeFiles, and only then closes the dialog.
 */
#include "frontend/postproc_params.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plugin_host/postprocessor_launch.h"
#include "plugin_host/task_registry.h"

namespace frontend {
namespace {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

const char* const kGroups[6] = {
    "Eps_xx, Eps_yy, Eps_xy, Ex, Ey", "Sigma_xx, Sigma_yy, Sigma_xy, Dx, Dy",
    "Eps_I, Eps_II, Eps_i, Eps_e",    "Sigma_I,Sigma_II,Sigma_i,Sigma_e",
    "E_max_els, E_max_elech, ...",    "E_mix_elst, E_mix_elast, ..."};

// Fixed items are always included and cannot be unticked.
void addItem(QListWidget* list, const QString& text, bool fixed) {
  auto* item = new QListWidgetItem(text, list);
  // A fixed item has no ItemIsEnabled flag, so it is greyed and the user cannot toggle it, though
  // code can still set its state.
  item->setFlags(fixed ? (Qt::ItemIsUserCheckable) : (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
  item->setCheckState(fixed ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> includedItems(const QListWidget* list) {
  std::vector<bool> included;
  for (int i = 0; i < list->count(); ++i)
    included.push_back(list->item(i)->checkState() == Qt::Checked);
  return included;
}

}  // namespace

// The leading 0 stands for the first three items. With eight items and only positions 3 and 5
// ticked, the codes are {0, 1, 3}.
std::vector<int> nodalSelectionCodes(const std::vector<bool>& included) {
  std::vector<int> codes{0};
  for (std::size_t i = 3; i < included.size(); ++i)
    if (included[i]) codes.push_back(static_cast<int>(i) - 2);
  return codes;
}

// With the three fixed items and position 4 ticked, the codes are {0, 1, 2, 4}.
std::vector<int> elementSelectionCodes(const std::vector<bool>& included) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < included.size(); ++i)
    if (included[i]) codes.push_back(static_cast<int>(i));
  return codes;
}

TPostProcParams::TPostProcParams(std::string exeFolder, QWidget* parent)
    : QDialog(parent), exeFolder_(std::move(exeFolder)) {
  setWindowTitle(u("Параметры постпроцессора"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  NodeOptions = new QListWidget(Pages);
  addItem(NodeOptions, "U,V", true);
  addItem(NodeOptions, "Phi", true);
  // This gives eight nodal items: "U,V", "Phi" and the six groups, with the first three fixed.
  // That is why nodalSelectionCodes starts reading at position 3.
  for (int i = 0; i < 6; ++i) addItem(NodeOptions, u(kGroups[i]), i == 0);
  ElemOptions = new QListWidget(Pages);
  for (int i = 0; i < 6; ++i) addItem(ElemOptions, u(kGroups[i]), i < 3);
  Pages->addTab(NodeOptions, u("Узловые результаты"));
  Pages->addTab(ElemOptions, u("Элементные результаты"));
  layout->addWidget(Pages);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton("&All", this);
  buttons->addWidget(all);
  buttons->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(all, &QPushButton::clicked, this, [this] {
    QListWidget* list = Pages->currentIndex() == 0 ? NodeOptions : ElemOptions;
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    writeFiles();
    accept();
  });
  resize(360, 280);
}

void TPostProcParams::writeFiles() {
  const std::string folder = plugin_host::solversFolder(exeFolder_);
  // Each file name is appended directly to the folder string.
  plugin_host::writeSelectionFile(folder + "MASKAU.TXT",
                                  nodalSelectionCodes(includedItems(NodeOptions)));
  plugin_host::writeSelectionFile(folder + "MASKAE.TXT",
                                  elementSelectionCodes(includedItems(ElemOptions)));
}

}  // namespace frontend
