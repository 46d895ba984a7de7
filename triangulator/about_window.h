#pragma once
// TMeshAbout: the triangulator's About window ("Об авторе модуля...").
#include <QDialog>

namespace mesher {

class TMeshAbout : public QDialog {
  Q_OBJECT
 public:
  TMeshAbout(int versionMajor, int versionMinor, QWidget* parent = nullptr);
};

}  // namespace mesher
