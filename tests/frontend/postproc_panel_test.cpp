// The post-processing panel of the result window: magnification pair, the
// deformed-shape options, mode picking, the fallback list, saving and
// printing the picture.
#include "frontend/postproc_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QSlider>
#include <fstream>

#include "frontend/picture_widget.h"
#include "frontend/viewport_form.h"
#include "qt_test_app.h"
#include "tests/support/test_folder.h"

namespace {

using frontend::TPostProcPanel;
using frontend::TViewPortForm;

/// A result window over a square of two triangles whose right side moves.
struct ResultWindow {
  // The shapes are added after the form is built. FitToScreen at the end makes the view frame the
  // finished square.
  model::Object_2D model;
  std::unique_ptr<TViewPortForm> form;
  TPostProcPanel* panel = nullptr;
  ResultWindow() {
    frontend::ViewPortContext c;
    c.model = &model;
    form = std::make_unique<TViewPortForm>(c);
    form->SetDisplayMode(frontend::dmResults);
    form->resize(600, 400);
    panel = form->PostProcPanel;
    // Node, edge and element lists each get a first record here, so the corners below become nodes
    // 1 to 4, the numbers the triangles and edges refer to.
    model.Nodes.add(0, 0, 0);
    model.MeshEdges.add(0, 0);
    model.Elements.add({});
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& p : xy) {
      model.Vertices.add(p[0], p[1], 0);
      model.Nodes.add(p[0], p[1], 0);
    }
    for (const auto& t : {std::array<int, 3>{1, 2, 3}, std::array<int, 3>{1, 3, 4}}) {
      model::ElementRecord e;
      e.V1 = t[0];
      e.V2 = t[1];
      e.V3 = t[2];
      model.Elements.add(e);
    }
    for (const auto& [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}})
      model.MeshEdges.add(a, b);
    form->FitToScreen->trigger();
  }
  // copy() detaches the image, so a picture kept for comparison stays as it was when the view
  // redraws.
  QImage picture() { return form->viewPort().image().copy(); }
  // Nodes 2 and 3 are the corners at (10,0) and (10,10). Writing Results[1] on them moves the
  // right side by the given amount.
  void setMode(double rightShift) {
    for (int i : {2, 3}) model.Nodes.get(i)->Results[1] = rightShift;
  }
};

// Setting 37.4 in the field puts the slider on the integer 37, while the magnification keeps 37.4.
// Moving the slider to 55 sets both the field and the magnification to 55.
TEST(PostProcPanel, MagnificationFieldAndSliderStartAtTwentyAndFollowEachOther) {
  ResultWindow w;
  EXPECT_EQ(w.panel->DeformZoom->value(), 20.0);
  EXPECT_EQ(w.panel->DeformSlider->value(), 20);
  EXPECT_EQ(w.form->viewPort().Magnification, 20.0L);
  w.panel->DeformZoom->setValue(37.4);
  EXPECT_EQ(w.panel->DeformSlider->value(), 37);
  EXPECT_DOUBLE_EQ(static_cast<double>(w.form->viewPort().Magnification), 37.4);
  w.panel->DeformSlider->setValue(55);
  EXPECT_EQ(w.panel->DeformZoom->value(), 55.0);
  EXPECT_EQ(w.form->viewPort().Magnification, 55.0L);
  EXPECT_EQ(w.panel->DeformSlider->value(), 55);
}

// The deformation options stay disabled until ShowDeform is checked. ShowSource is expected to be
// hidden in the results display.
TEST(PostProcPanel, DeformedShapeOptionsFollowTheShowDeformBox) {
  ResultWindow w;
  EXPECT_FALSE(w.panel->DeformChart->isEnabled());
  EXPECT_FALSE(w.panel->Deform_FE->isEnabled());
  w.panel->ShowDeform->setChecked(true);
  EXPECT_TRUE(w.panel->DeformChart->isEnabled());
  EXPECT_TRUE(w.panel->Deform_FE->isEnabled());
  EXPECT_FALSE(w.panel->ShowSource->isVisible());
}

TEST(PostProcPanel, RightClickFillsTheOmegaFallbackAndPickingLoadsThatMode) {
  ResultWindow w;
  std::vector<int> loaded;
  // loadMode receives a 1-based mode number. pickMode(0) loads mode 1, which shifts the right side
  // by 0.1, and pickMode(1) loads mode 2, which shifts it by 0.2, so the two drawings must differ.
  w.panel->loadMode = [&](int k) {
    loaded.push_back(k);
    w.setMode(k == 2 ? 0.2 : 0.1);
  };
  w.panel->fillOmegaFallback();
  ASSERT_EQ(w.panel->EigenList->count(), 10);
  EXPECT_EQ(w.panel->EigenList->item(0)->text(), "Omega #1");
  EXPECT_EQ(w.panel->EigenList->item(9)->text(), "Omega #10");

  // With the deformed shape on, a pick redraws the new mode at once.
  w.panel->ShowDeform->setChecked(true);
  w.panel->pickMode(0);
  const QImage mode1 = w.picture();
  w.panel->pickMode(1);
  EXPECT_EQ(loaded, (std::vector<int>{1, 2}));
  EXPECT_NE(w.picture(), mode1) << "mode 2 is drawn right away";
  // With the field on the deformation the picture waits for the refresh button.
  w.panel->DeformChart->setChecked(true);
  const QImage before = w.picture();
  w.panel->pickMode(0);
  EXPECT_EQ(w.picture(), before);
}

TEST(PostProcPanel, RefreshPaintsTheChosenQuantity) {
  ResultWindow w;
  // Node 0 is skipped. Results[4] gets each corner's x, so it runs from 0 on the left edge to 10
  // on the right, giving the colour scale a range to spread.
  for (int i = 1; i < w.model.Nodes.Count(); ++i)
    w.model.Nodes.get(i)->Results[4] = static_cast<double>(w.model.Nodes.get(i)->X);
  w.panel->TargetValue->setCurrentRow(3);
  w.form->RefreshBtn->trigger();
  const QImage image = w.picture();
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Any pixel whose red, green and blue differ counts as painted. White, black and grey
      // background pixels never count.
      if (c.red() != c.green() || c.green() != c.blue()) ++coloured;
    }
  EXPECT_GT(coloured, image.width() * image.height() / 2) << "the square fills most of the view";
  EXPECT_FALSE(w.panel->Renderer.ScaleImage.isNull());
}

TEST(PostProcPanel, SavesBmpOrPngWithTheTitleBandAndScale) {
  test_support::TestFolder folder("picture");
  ResultWindow w;
  // The upper-case extension checks that the format is picked from the suffix regardless of case.
  // The first bytes are checked against the BMP mark "BM" and the PNG signature, whose bytes 1 to
  // 3 spell "PNG".
  for (const char* name : {"field.bmp", "field.PNG"}) {
    const QString path = QString::fromStdString((folder.path() / name).string());
    ASSERT_TRUE(w.panel->savePicture(path)) << name;
    std::ifstream in(path.toStdString(), std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    if (std::string(name).ends_with(".bmp"))
      EXPECT_EQ(std::string(head, 2), "BM");
    else
      EXPECT_EQ(std::string(head + 1, 3), "PNG");
    const QImage saved(path);
    const QSize picture = w.form->viewPort().image().size();
    // The saved file is the view widened by 98 plus 20 pixels and heightened by 15. A 500 by 380
    // view saves as 618 by 395.
    EXPECT_EQ(saved.size(), QSize(picture.width() + 98 + 20, picture.height() + 15)) << name;
  }
}

TEST(PostProcPanel, SaveCommandAsksForTheFileAndCancelWritesNothing) {
  test_support::TestFolder folder("picture");
  ResultWindow w;
  const QString path = QString::fromStdString((folder.path() / "a.bmp").string());
  // An empty optional stands for a cancelled dialog, and the file must not appear.
  w.panel->chooseSavePath = [] { return std::optional<QString>(); };
  w.panel->saveCommand();
  EXPECT_FALSE(QFile::exists(path));
  w.panel->chooseSavePath = [&] { return std::optional<QString>(path); };
  w.panel->saveCommand();
  EXPECT_TRUE(QFile::exists(path));
}

TEST(PostProcPanel, PrintsThePictureThroughTheChosenPrinter) {
  test_support::TestFolder folder("print");
  ResultWindow w;
  const std::string pdf = (folder.path() / "out.pdf").string();
  // Returning true lets printing go ahead. The hook points the printer at a PDF file, so the
  // output can be checked by its "%PDF" header.
  w.panel->choosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  w.panel->printCommand();
  std::ifstream in(pdf, std::ios::binary);
  // Five bytes with the last left zero, so the four bytes read form a terminated string.
  char head[5] = {};
  in.read(head, 4);
  EXPECT_EQ(std::string(head), "%PDF");
}

}  // namespace
