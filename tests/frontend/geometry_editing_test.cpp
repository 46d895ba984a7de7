// Drawing and editing the cross-section in the geometry window, replayed as
// mouse events on its picture, with the tool windows that go with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "frontend/collision_dialog.h"
#include "frontend/edge_properties.h"
#include "frontend/editing/geometry_editor.h"
#include "frontend/ellipse_dialog.h"
#include "frontend/geometry_tool_windows.h"
#include "frontend/line_dialog.h"
#include "frontend/picture_widget.h"
#include "frontend/real_spin_box.h"
#include "frontend/rectangle_dialog.h"
#include "frontend/vertex_properties.h"
#include "qt_test_app.h"
#include "mouse_replay.h"
#include "test_program.h"

namespace {

using frontend_test::Program;

/// The program with its geometry window at one model unit per pixel, the
/// model origin at the picture's top left (pixel (x, y) is model (x, -y)).
struct Editing : Program {
  // Every pixel-to-model sum in the tests below rests on the default view parameters set here
  // after the window is shown; tests that want the shape elsewhere in the picture change OriginX
  // and OriginY afterwards.
  explicit Editing(const std::string& name) : Program(name) {
    window->show();
    view().View = frontend::ViewParams{};
  }
  frontend::ViewPort& view() { return window->geometryWindow()->viewPort(); }
  QWidget* picture() { return window->geometryWindow()->picture(); }
  frontend::TGeometryToolWindows& tools() { return *window->toolWindows(); }

  // Each call wraps the current geometry picture in a new replayer, so the press, move, release,
  // click and drag helpers below always send their events to that picture.
  frontend_test::MouseReplay mouse() { return {picture()}; }
  void press(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) {
    mouse().press(x, y, b, shift);
  }
  void move(int x, int y) { mouse().move(x, y); }
  void release(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) {
    mouse().release(x, y, b, shift);
  }
  void click(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) {
    mouse().click(x, y, b, shift);
  }
  void drag(int x0, int y0, int x1, int y1, bool shift = false) {
    mouse().drag(x0, y0, x1, y1, shift);
  }
  /// Geometry points as model coordinates, in slot order.
  std::vector<std::pair<double, double>> points() const {
    // Slot 0 of the list is skipped, so element i - 1 of the result is vertex i; an empty list has
    // Count() of 1, as the last undo test relies on.
    std::vector<std::pair<double, double>> out;
    for (int i = 1; i < model.Vertices.Count(); ++i)
      out.emplace_back(static_cast<double>(model.Vertices.get(i)->X),
                       static_cast<double>(model.Vertices.get(i)->Y));
    return out;
  }
  std::vector<std::pair<int, int>> edges() const {
    // Edges appear as their (Start, End) vertex numbers from edge 1 on, so an edge's direction is
    // part of every comparison below.
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i < model.Edges.Count(); ++i)
      out.emplace_back(model.Edges.get(i)->Start, model.Edges.get(i)->End);
    return out;
  }
  std::vector<int> selected() const {
    // Numbers of the selected vertices in ascending order; empty when nothing is picked.
    std::vector<int> out;
    for (int i = 1; i < model.Vertices.Count(); ++i)
      if (model.Vertices.get(i)->Selected) out.push_back(i);
    return out;
  }
  /// Answers the next collision question with choice 1 or 2 (0: cancel).
  void answerCollision(int choice) {
    // The zero-delay timer fires only when the event loop next turns, which is inside the modal
    // question the next edit raises, so this must be called before the click that drops the point;
    // 1 ticks Split, 2 ticks Link, 0 rejects the dialog.
    auto* dialog = tools().collisionDialog();
    QTimer::singleShot(0, dialog, [dialog, choice] {
      if (choice == 0) return dialog->reject();
      (choice == 1 ? dialog->Split : dialog->Link)->setChecked(true);
      dialog->accept();
    });
  }
};

using Points = std::vector<std::pair<double, double>>;
using Edges = std::vector<std::pair<int, int>>;

// ---------------------------------------------------------------- selecting

TEST(GeometryEditing, ShiftKeepsTheFirstPointAndAPlainClickDropsIt) {
  Editing p("shiftpick");
  p.square();  // pixels (0,0) (10,0) (10,-10)... put it in view:
  p.view().View.OriginX = -20;
  p.view().View.OriginY = 20;  // model (0,0) at pixel (20,20), (10,10) at (30,10)
  // Vertex 1 at model (0, 0) is picked exactly; the Shift click at (31, 21) then lands one pixel
  // off vertex 2's pixel (30, 20) in each axis.
  p.click(20, 20);
  EXPECT_EQ(p.selected(), (std::vector<int>{1}));
  p.click(31, 21, Qt::LeftButton, true);  // 1 pixel off vertex 2
  EXPECT_EQ(p.selected(), (std::vector<int>{1, 2}));
  p.click(30, 10);
  EXPECT_EQ(p.selected(), (std::vector<int>{3})) << "without Shift the others lose it";
  p.click(24, 20);
  EXPECT_TRUE(p.selected().empty()) << "4 pixels is beyond the picking distance of 3";
}

TEST(GeometryEditing, BandSelectsThePointsInsideAndShiftKeepsTheOthers) {
  Editing p("band");
  // Five points on pixel row 20 at x = 10 to 50; point 5 starts selected so the Shift band can
  // show that it is kept.
  for (int x : {10, 20, 30, 40, 50}) p.model.Vertices.add(x, -20, 0);
  p.model.Vertices.get(5)->Selected = true;
  // The band x 15..42, y 10..30 covers points 2, 3 and 4; the second band x 5..30 takes point 1
  // and point 3 on its right border and, without Shift, drops 4 and 5.
  p.drag(15, 10, 42, 30, true);
  EXPECT_EQ(p.selected(), (std::vector<int>{2, 3, 4, 5})) << "Shift keeps point 5";
  p.drag(5, 10, 30, 30);
  EXPECT_EQ(p.selected(), (std::vector<int>{1, 2, 3})) << "the band's edges count as inside";
}

TEST(GeometryEditing, DraggingAControlPointMovesItAndRedraws) {
  Editing p("control");
  p.model.Vertices.add(10, -50, 0);
  p.model.Vertices.add(90, -50, 0);
  model::EdgeProps curve;
  curve.IsBezier = true;
  curve.ApproxStep = 20;
  // With ends at pixels (10, 50) and (90, 50) and both control points on row 20, the midpoint
  // height is (50 + 3·20 + 3·20 + 50) / 8 = 27.5.
  curve.Fx1 = 30, curve.Fy1 = -20, curve.Fx2 = 70, curve.Fy2 = -20;
  p.model.Edges.add(1, 2, curve);
  p.act("Отрезок")->trigger();
  p.act("Выбор объекта")->trigger();
  p.click(50, 28);  // on the curve near its top (y = 27.5 pixels at t = 1/2)
  ASSERT_EQ(p.view().SelectedEdge, 1);
  // (33, 22) is about 3.6 pixels from the control point at (30, 20); the picture is copied between
  // move and release so the check below sees what was drawn mid-drag.
  p.press(33, 22);  // within 5 pixels of the first control point
  p.move(40, 5);
  const QImage during = p.view().image().copy();
  p.release(40, 5);
  const auto& e = p.model.Edges.get(1)->Props;
  EXPECT_DOUBLE_EQ(e.Fx1, 40);
  EXPECT_DOUBLE_EQ(e.Fy1, -5);
  EXPECT_DOUBLE_EQ(e.Fx2, 70) << "the other control point stays";
  // The curve was redrawn during the drag: its top is higher than before.
  bool drawnHigh = false;
  // With the first control point at (40, 5) the midpoint lies at (50 + 3·5 + 3·20 + 50) / 8 ≈
  // 21.9, inside rows 10 to 23 where the old curve at 27.5 never reached; only the colour bits are
  // compared, the top byte is masked off.
  for (int x = 30; x < 70; ++x)
    for (int y = 10; y < 24; ++y) drawnHigh |= (during.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(drawnHigh) << "the selected curve is drawn in red at its new place";
}

TEST(GeometryEditing, MovingAPointCarriesItsEdgesAndFillsThePointWindow) {
  Editing p("movepoint");
  p.square();
  p.view().View.OriginX = -20;
  p.view().View.OriginY = 20;
  // Vertex 2 at pixel (30, 20) is dragged by (20, 10) pixels to (50, 30), model (30, -10); the
  // point window already shows that place before the release.
  p.act("Перемещение объекта")->trigger();
  p.press(30, 20);  // vertex 2 at model (10, 0)
  p.move(40, 25);
  p.move(50, 30);
  EXPECT_DOUBLE_EQ(p.tools().vertexWindow()->X->value(), 30);
  EXPECT_DOUBLE_EQ(p.tools().vertexWindow()->Y->value(), -10);
  p.release(50, 30);
  EXPECT_EQ(p.points(), (Points{{0, 0}, {30, -10}, {10, 10}, {0, 10}}));
  // Moving a point changes neither the numbering nor the ends of the square's edges.
  EXPECT_EQ(p.edges(), (Edges{{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
}

TEST(GeometryEditing, MovingAnEdgeShiftsBothEndsAndACurvesControlPoints) {
  Editing p("moveedge");
  p.model.Vertices.add(10, -10, 0);
  p.model.Vertices.add(50, -10, 0);
  p.model.Vertices.add(50, -40, 0);
  p.model.Edges.add(1, 2);
  p.model.Edges.add(2, 3);
  // With the segment tool active the move grabs edge 1 at (30, 10); the (5, 20) pixel shift moves
  // vertices 1 and 2 by model (5, -20), while vertex 3, joined only through edge 2, stays put.
  p.act("Отрезок")->trigger();
  p.act("Перемещение объекта")->trigger();
  p.press(30, 10);
  p.move(30, 20);
  p.move(35, 30);
  p.release(35, 30);
  EXPECT_EQ(p.points(), (Points{{15, -30}, {55, -30}, {50, -40}}));
}

// The erase step of a move gives back the still part pixel for pixel.
TEST(GeometryEditing, NotXorEraseRestoresTheStillPartExactly) {
  Editing p("notxor");
  p.model.Vertices.add(10, -10, 0);
  p.model.Vertices.add(60, -10, 0);
  p.model.Vertices.add(60, -60, 0);
  p.model.Vertices.add(10, -60, 0);
  // A square of edges 1 to 4 plus the diagonal 1-3 as edge 5, so moving vertex 3 carries edges 2,
  // 3 and 5.
  for (int i = 1; i <= 4; ++i) p.model.Edges.add(i, i % 4 + 1);
  p.model.Edges.add(1, 3);
  auto& view = p.view();
  // The still part of moving vertex 3: edges 1-2 and 4-1, the points but 3.
  view.ClearView(true);
  view.DrawEdge(*p.model.Edges.get(1), p.model.Vertices);
  view.DrawEdge(*p.model.Edges.get(4), p.model.Vertices);
  for (int i : {1, 2, 4}) view.DrawVertex(*p.model.Vertices.get(i), i, false);
  const QImage still = view.image().copy();

  p.act("Перемещение объекта")->trigger();
  // The press on vertex 3 at pixel (60, 60) starts the move and draws the moving group over the
  // still part.
  p.press(60, 60);
  const QImage withGroup = view.image().copy();
  EXPECT_NE(withGroup, still) << "the moving group is drawn over the still part";
  // One move step erases the group at its old place and draws it at the new:
  // erasing alone is the same as moving it to where it is already.
  p.move(60, 60);
  EXPECT_EQ(view.image(), withGroup) << "erase then draw at the same place changes nothing";
  // This step goes straight to the editor rather than through the replayed picture, and leaves the
  // group drawn at (80, 70).
  view.Editor().mouseMove(frontend::MouseEvent{frontend::MouseButton::Left, false, 80, 70});
  // Draw the group at the new place once more: that erases it, leaving the still part.
  view.NotXorMode = true;
  for (int e : {2, 3, 5}) view.DrawEdge(*p.model.Edges.get(e), p.model.Vertices);
  view.NotXorMode = false;
  // The still points are drawn again because the erased edges 2, 3 and 5 end at vertices 2, 4 and
  // 1.
  for (int i : {1, 2, 4}) view.DrawVertex(*p.model.Vertices.get(i), i, false);
  EXPECT_EQ(view.image(), still);
  // The release closes the move so no drag is left open.
  p.release(80, 70);
}

// ---------------------------------------------------------------- adding

TEST(GeometryEditing, SegmentsSnapWithinFivePixelsAndSkipZeroLength) {
  Editing p("segment");
  p.model.Vertices.add(20, -20, 0);
  p.act("Отрезок")->trigger();
  p.act("Добавление объекта")->trigger();
  p.drag(24, 16, 70, 40);  // starts 4 pixels from the point
  // The start snaps to point 1 and the end adds point 2 at model (70, -40).
  EXPECT_EQ(p.points(), (Points{{20, -20}, {70, -40}}));
  EXPECT_EQ(p.edges(), (Edges{{1, 2}}));
  p.drag(100, 100, 130, 100);  // from empty space: a new start point
  EXPECT_EQ(p.points(), (Points{{20, -20}, {70, -40}, {100, -100}, {130, -100}}));
  EXPECT_EQ(p.edges(), (Edges{{1, 2}, {3, 4}}));
  p.drag(70, 40, 73, 43);  // both ends snap to point 2
  EXPECT_EQ(p.edges().size(), 2u) << "an edge of no length is not added";
  // The line dialog shows the last drag's snapped end, point 2's x of 70, though no edge was
  // added.
  EXPECT_DOUBLE_EQ(p.tools().lineDialog()->EndX->value(), 70);
}

TEST(GeometryEditing, ANewBezierEdgeIsStraightWithControlPointsOnItsChord) {
  Editing p("bezier");
  p.act("Кривая Безье")->trigger();
  p.act("Добавление объекта")->trigger();
  // From model (10, -10) to (100, -40) the control points fall at one and two thirds of the chord,
  // (40, -20) and (70, -30); the approximation step starts at 20 and dialog type 1 is the curve.
  p.drag(10, 10, 100, 40);
  ASSERT_EQ(p.edges(), (Edges{{1, 2}}));
  const auto& e = p.model.Edges.get(1)->Props;
  EXPECT_TRUE(e.IsBezier);
  EXPECT_EQ(e.ApproxStep, 20);
  EXPECT_DOUBLE_EQ(e.Fx1, 40);
  EXPECT_DOUBLE_EQ(e.Fy1, -20);
  EXPECT_DOUBLE_EQ(e.Fx2, 70);
  EXPECT_DOUBLE_EQ(e.Fy2, -30);
  EXPECT_EQ(p.tools().lineDialog()->lineType(), 1);
}

TEST(GeometryEditing, PolylineOfThreeClicksAndARightClickGivesTwoEdges) {
  Editing p("polyline");
  p.act("Ломаная")->trigger();
  p.click(10, 10);
  // A move between clicks adds nothing; only the left clicks make points, and the right click ends
  // the polyline.
  p.move(30, 20);
  p.click(40, 10);
  p.click(40, 50);
  p.click(80, 80, Qt::RightButton);
  p.click(90, 90);  // a new polyline starts; one click adds only its point
  EXPECT_EQ(p.edges(), (Edges{{1, 2}, {2, 3}}));
  const Points all = p.points();
  // Only the first three points are compared; later slots come from the clicks after the right
  // click.
  EXPECT_EQ(Points(all.begin(), all.begin() + 3), (Points{{10, -10}, {40, -10}, {40, -50}}));
  EXPECT_FALSE(p.state.PolylineActive == false) << "the last left click started a new one";
}

TEST(GeometryEditing, RectangleAddsCornersAndEdgesInOrderReusingANearPoint) {
  Editing p("rect");
  p.model.Vertices.add(52, -33, 0);  // 2 and 3 pixels from the corner (50, 30)
  p.act("Прямоугольник")->trigger();
  // The drag from A (10, 10) to B (50, 30) adds (A.x, B.y), then A, then (B.x, A.y) as points 2 to
  // 4, and reuses point 1 for B without moving it off (52, -33).
  p.drag(10, 10, 50, 30);
  EXPECT_EQ(p.points(), (Points{{52, -33}, {10, -30}, {10, -10}, {50, -10}}));
  // A->(A.x,B.y), A->(B.x,A.y), (B.x,A.y)->B, B->(A.x,B.y)
  EXPECT_EQ(p.edges(), (Edges{{3, 2}, {3, 4}, {4, 1}, {1, 2}}));
  // The rectangle dialog is filled with the drag's end.
  EXPECT_DOUBLE_EQ(p.tools().rectangleDialog()->EndX->value(), 50);
}

TEST(GeometryEditing, EllipseOfASixtyByThirtyBoxHasTenPointsOnItsRadii) {
  Editing p("ellipse");
  p.act("Окружность")->trigger();
  // The box (20, 20) to (80, 50) gives centre (50, 35) and radii 30 and 15; each of the ten points
  // is rounded to a whole pixel and its y negated for the model, and edge 10 closes the ring back
  // to point 1.
  p.drag(20, 20, 80, 50);
  ASSERT_EQ(p.points().size(), 10u);
  EXPECT_EQ(p.edges().size(), 10u);
  EXPECT_EQ(p.edges().back(), (std::pair<int, int>{10, 1}));
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * M_PI * i / 10;
    EXPECT_DOUBLE_EQ(p.points()[i].first, std::nearbyint(50 + 30 * std::cos(a))) << i;
    EXPECT_DOUBLE_EQ(p.points()[i].second, -std::nearbyint(35 + 15 * std::sin(a))) << i;
  }
  EXPECT_EQ(p.tools().ellipseDialog()->Steps->value(), 10);
}

TEST(GeometryEditing, APointDroppedOnAnEdgeSplitsOrLinksIt) {
  for (int choice : {1, 2, 0}) {
    // Each answer gets its own program, so the three runs share no model.
    Editing p("collision" + std::to_string(choice));
    p.model.Vertices.add(10, -20, 0);
    p.model.Vertices.add(90, -20, 0);
    p.model.Edges.add(1, 2);
    p.act("Точка")->trigger();
    p.act("Добавление объекта")->trigger();
    p.answerCollision(choice);
    // The click lands 2 pixels below the edge on pixel row 20; the point is added in all three
    // cases, Cancel included.
    p.click(50, 22);
    ASSERT_EQ(p.points().size(), 3u) << choice;
    const auto& v = *p.model.Vertices.get(3);
    if (choice == 1) {
      EXPECT_EQ(p.edges(), (Edges{{3, 2}, {1, 3}})) << "old edge from the new point on";
    } else {
      EXPECT_EQ(p.edges(), (Edges{{1, 2}}));
    }
    // Only linking ties the point to edge 1; the horizontal edge gives it a unit normal along y on
    // side 1.
    EXPECT_EQ(v.NormalEdge, choice == 2 ? 1 : 0);
    if (choice == 2) {
      EXPECT_EQ(v.Props.NormalSide, 1);
      EXPECT_DOUBLE_EQ(static_cast<double>(std::fabs(v.Props.NormalY)), 1.0);
    }
  }
}

TEST(GeometryEditing, CollisionDialogRemembersTheLastChoice) {
  Editing p("remember");
  auto* dialog = p.tools().collisionDialog();
  // A fresh dialog starts at Split.
  EXPECT_TRUE(dialog->Split->isChecked());
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->Link->setChecked(true);
    dialog->accept();
  });
  EXPECT_EQ(dialog->askCollision(), 2);
  QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
  EXPECT_EQ(dialog->askCollision(), 2) << "the second question starts at the last answer";
}

// ---------------------------------------------------------------- typed shapes

TEST(GeometryEditing, TypedShapesKeepTheirCoordinatesExactly) {
  Editing p("typed");
  // At 1 mm per pixel the typed coordinates are far finer than a pixel, so any rounding to the
  // picture would show in the exact comparisons.
  p.view().View.ScaleX = p.view().View.ScaleY = 0.001L;  // 1 mm per pixel
  auto* rect = p.tools().rectangleDialog();
  rect->StartX->setValue(0.0125);
  rect->StartY->setValue(0.0);
  rect->EndX->setValue(0.0375);
  rect->EndY->setValue(0.02);
  rect->AddButton->click();
  // Typed corners follow the same order as dragged ones: (A.x, B.y), A, (B.x, A.y), B for start A
  // and end B.
  EXPECT_EQ(p.points(), (Points{{0.0125, 0.02}, {0.0125, 0.0}, {0.0375, 0.0}, {0.0375, 0.02}}));
  auto* line = p.tools().lineDialog();
  line->setLineType(0);
  line->StartX->setValue(0.0375);
  line->StartY->setValue(0.0202);  // within 5 pixels of a corner: snaps to it
  line->EndX->setValue(0.05);
  line->EndY->setValue(0.0101);
  line->AddButton->click();
  EXPECT_EQ(p.points().back(), (std::pair<double, double>{0.05, 0.0101}));
  EXPECT_EQ(p.edges().back(), (std::pair<int, int>{5, 4})) << "from the end to the start";
  auto* ellipse = p.tools().ellipseDialog();
  ellipse->CentreX->setValue(1);
  ellipse->CentreY->setValue(2);
  ellipse->Radius->setValue(0.5);
  // Four steps at radius 0.5 give points at 0, 90, 180 and 270 degrees, the second below the
  // centre; they are compared within 1e-15 as the trigonometry is not exact, and unlike the mouse
  // ellipse they are not rounded to pixels.
  ellipse->Steps->setValue(4);
  ellipse->AddButton->click();
  const Points all = p.points();
  const Points circle{{1.5, 2}, {1, 1.5}, {0.5, 2}, {1, 2.5}};
  ASSERT_EQ(all.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(all[5 + i].first, circle[i].first, 1e-15) << i;
    EXPECT_NEAR(all[5 + i].second, circle[i].second, 1e-15) << i;
  }
}

// ---------------------------------------------------------------- property windows

TEST(GeometryEditing, PointWindowOkGivesTheSelectionItsConditionsAndMovesOnlyTheShownPoint) {
  Editing p("vertexok");
  for (int x : {10, 40, 70}) p.model.Vertices.add(x, -20, 0);
  // Three points are picked with Shift; the window shows number 3, the last one picked.
  p.click(10, 20);
  p.click(40, 20, Qt::LeftButton, true);
  p.click(70, 20, Qt::LeftButton, true);
  auto* w = p.tools().vertexWindow();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->Number->value(), 3);
  EXPECT_EQ(w->Number->maximum(), 3);
  w->Unx.box->click();
  w->Unx.local->click();  // Un: also Ut, releasing Ux and Uy
  EXPECT_TRUE(w->Uty.local->isChecked());
  EXPECT_FALSE(w->Uty.global->isChecked());
  w->Unx.value->setValue(0.25);
  w->Fty.box->click();
  w->Fty.value->setValue(-3);
  // Only the point shown in the window takes the new X of 75; the conditions go to all three
  // selected points.
  w->X->setValue(75);
  w->OkButton->click();
  for (int i = 1; i <= 3; ++i) {
    const auto& props = p.model.Vertices.get(i)->Props;
    // Kind 2 follows the local choice made for Un.
    EXPECT_EQ(props.UnxKind, 2) << i;
    EXPECT_EQ(static_cast<double>(props.Unx), 0.25) << i;
    EXPECT_EQ(props.UtyKind, 0) << i;
    EXPECT_EQ(props.FtyKind, 1) << "a new condition starts global" << i;
    EXPECT_EQ(static_cast<double>(props.Fty), -3) << i;
  }
  EXPECT_EQ(p.points(), (Points{{10, -20}, {40, -20}, {75, -20}}));
}

TEST(GeometryEditing, PointWindowOkKeepsUntouchedValuesBitForBit) {
  Editing p("vertexexact");
  p.model.Vertices.add(0.1L, -0.3L, 0);  // long doubles no double equals
  p.model.Vertices.get(1)->Props.Unx = 0.7L;
  p.model.Vertices.get(1)->Props.UnxKind = 1;
  // At 0.01 per pixel the point sits at pixel (10, 30).
  p.view().View.ScaleX = p.view().View.ScaleY = 0.01L;
  p.click(10, 30);
  ASSERT_TRUE(p.model.Vertices.get(1)->Selected);
  p.tools().vertexWindow()->OkButton->click();
  // OK with no edits must leave the long double coordinates and value exactly as they were.
  EXPECT_EQ(p.model.Vertices.get(1)->X, 0.1L);
  EXPECT_EQ(p.model.Vertices.get(1)->Y, -0.3L);
  EXPECT_EQ(p.model.Vertices.get(1)->Props.Unx, 0.7L);
}

TEST(GeometryEditing, EdgeWindowElectrodeExclusivityMirroringDefaultsAndCancel) {
  Editing p("edgewin");
  p.square();
  // Edge 2 starts with Un at 1 and 2 and potential kind 1 at 7, so the window opens with those
  // values.
  auto& e = p.model.Edges.get(2)->Props;
  e.Un = true;
  e.Un_s1 = 1, e.Un_s2 = 2;
  e.PhiKind = 1;
  e.Phi_s1 = e.Phi_s2 = 7;
  p.view().View.OriginX = -20;
  p.view().View.OriginY = 20;
  p.act("Отрезок")->trigger();
  p.click(30, 14);  // edge 2 from (10,0) to (10,10), 6 pixels from edge 1
  auto* w = p.tools().edgeWindow();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->Number->value(), 2);
  EXPECT_TRUE(w->Phi.first->isChecked());
  w->Phi.second->click();  // "Электрод"
  // The two potential choices exclude each other: the electrode choice unticks the first and
  // enables the value field.
  EXPECT_FALSE(w->Phi.first->isChecked());
  EXPECT_TRUE(w->Phi.s1->isEnabled());
  w->Phi.s1->editor()->selectAll();
  w->Phi.s1->editor()->insert("5");  // typing, as the keyboard does
  // The end value mirrors the start as it is typed.
  EXPECT_EQ(w->Phi.s2->editor()->text(), "5");
  w->OkButton->click();
  EXPECT_EQ(e.PhiKind, 2);
  EXPECT_EQ(static_cast<double>(e.Phi_s1), 5);
  EXPECT_EQ(static_cast<double>(e.Phi_s2), 5);
  EXPECT_TRUE(e.Un);

  // Defaults change only the window's controls; Cancel then puts back the stored Un and electrode
  // state, as the checks after it show.
  w->DefaultButton->click();
  EXPECT_FALSE(w->Un.first->isChecked());
  EXPECT_FALSE(w->Un.s1->isEnabled());
  w->CancelButton->click();
  EXPECT_TRUE(w->Un.first->isChecked());
  EXPECT_TRUE(w->Phi.second->isChecked());
  EXPECT_DOUBLE_EQ(w->Un.s2->value(), 2);

  w->Un.first->click();  // unchecked: Un goes, its values stay
  w->OkButton->click();
  EXPECT_FALSE(e.Un);
  EXPECT_EQ(static_cast<double>(e.Un_s2), 2);
}

TEST(GeometryEditing, PointWindowNormalChoiceWaitsForANormalOrACondition) {
  Editing p("normal");
  p.model.Vertices.add(10, -10, 0);
  p.model.Vertices.add(50, -10, 0);
  p.model.Edges.add(1, 2);
  p.model.Vertices.add(30, -30, 0);
  // Vertex 3 gets a normal taken from edge 1 on side 1; vertex 1 has neither a normal nor a
  // condition.
  p.model.Vertices.get(3)->NormalEdge = 1;
  p.model.Vertices.setNormalFromEdge(3, 1, *p.model.Edges.get(1));
  p.model.Vertices.get(3)->Props.NormalSide = 1;
  auto* w = p.tools().vertexWindow();
  p.click(10, 10);
  EXPECT_FALSE(w->NormalBox->isEnabled()) << "no normal, no condition";
  w->Unx.box->click();
  EXPECT_TRUE(w->NormalBox->isEnabled());
  p.click(30, 30);
  EXPECT_TRUE(w->NormalBox->isEnabled()) << "the point has a normal";
  EXPECT_TRUE(w->Normal12->isChecked());
  // Choosing side 2 and OK must flip the sign of the stored normal's y.
  const double ny = static_cast<double>(p.model.Vertices.get(3)->Props.NormalY);
  w->Normal21->click();
  w->OkButton->click();
  EXPECT_EQ(p.model.Vertices.get(3)->Props.NormalSide, 2);
  EXPECT_EQ(static_cast<double>(p.model.Vertices.get(3)->Props.NormalY), -ny);
}

TEST(GeometryEditing, EdgeWindowNumberPicksAnotherEdgeAndMarksItsStart) {
  Editing p("edgenumber");
  p.square();
  p.act("Отрезок")->trigger();
  // The edge window is opened for edge 1 directly, without a click.
  p.window->toolWindows()->showEdge(1, 4, *p.model.Edges.get(1));
  auto* w = p.tools().edgeWindow();
  // Setting the number moves the selection to edge 3 and marks its start vertex, 3, as the only
  // selected point.
  w->Number->setValue(3);
  EXPECT_TRUE(p.model.Edges.get(3)->Selected);
  EXPECT_FALSE(p.model.Edges.get(1)->Selected);
  EXPECT_EQ(p.selected(), (std::vector<int>{3})) << "the start vertex of edge 3 is marked";
}

TEST(GeometryEditing, EdgeWindowOkAfterAMoveKeepsWhereTheMovePutTheCurve) {
  Editing p("moveok");
  p.model.Vertices.add(10, -50, 0);
  p.model.Vertices.add(90, -50, 0);
  model::EdgeProps curve;
  curve.IsBezier = true;
  curve.ApproxStep = 20;
  curve.Fx1 = 30, curve.Fy1 = -50, curve.Fx2 = 70, curve.Fy2 = -50;
  p.model.Edges.add(1, 2, curve);
  p.act("Отрезок")->trigger();
  p.act("Перемещение объекта")->trigger();
  // Grabbing the curve at (50, 50) and dropping it at (60, 40) shifts ends and control points by
  // model (10, 10): (10, -50) goes to (20, -40), control point (30, -50) to (40, -40).
  p.drag(50, 50, 60, 40);
  const model::EdgeRecord moved = *p.model.Edges.get(1);
  EXPECT_DOUBLE_EQ(moved.Props.Fx1, 40);
  EXPECT_DOUBLE_EQ(moved.Props.Fy1, -40);
  // OK in the edge window, which the move filled, must leave the moved properties as they are.
  p.tools().edgeWindow()->OkButton->click();
  EXPECT_EQ(p.model.Edges.get(1)->Props, moved.Props);
  EXPECT_EQ(p.points(), (Points{{20, -40}, {100, -40}}));
}

TEST(GeometryEditing, PropertyWindowsWriteNothingBackAfterTheListsWereReplaced) {
  Editing p("stale");
  p.square();
  p.view().View.OriginX = -20;
  p.view().View.OriginY = 20;
  auto* w = p.tools().vertexWindow();
  p.act("Точка")->trigger();
  EXPECT_FALSE(w->OkButton->isEnabled()) << "nothing picked yet";
  p.click(30, 10);  // vertex 3
  ASSERT_TRUE(w->OkButton->isEnabled());
  // Vertex 1 is picked so the delete below removes it.
  p.click(20, 20);
  p.act("Удаление объекта")->trigger();  // vertex 1 goes, vertex 3 becomes 2
  EXPECT_FALSE(w->OkButton->isEnabled());
  const Points before = p.points();
  // Clicking the disabled button writes nothing.
  w->OkButton->click();
  EXPECT_EQ(p.points(), before);
  // Undo replaces the lists as well, so the edge window's OK is off afterwards too.
  p.act("Отменить")->trigger();
  EXPECT_FALSE(p.tools().edgeWindow()->OkButton->isEnabled());
}

// ---------------------------------------------------------------- delete, undo

TEST(GeometryEditing, UndoAndRedoEveryKindOfEdit) {
  Editing p("undo");
  // Each snapshot captures the whole geometry lists; states[k] is the state after step k.
  auto lists = [&p] { return frontend::takeSnapshot(p.model); };
  std::vector<frontend::GeometrySnapshot> states{lists()};
  EXPECT_FALSE(p.act("Отменить")->isEnabled());
  EXPECT_FALSE(p.act("Повторить")->isEnabled());
  p.act("Прямоугольник")->trigger();
  p.drag(10, 10, 60, 40);
  states.push_back(lists());
  p.act("Точка")->trigger();
  p.act("Перемещение объекта")->trigger();
  // The point move grabs rectangle corner A at pixel (10, 10).
  p.drag(10, 10, 20, 5);
  states.push_back(lists());
  p.act("Выбор объекта")->trigger();
  // Corner B at (60, 40) is picked, given an Fnx condition and then deleted, each a separate step.
  p.click(60, 40);
  p.tools().vertexWindow()->Fnx.box->click();
  p.tools().vertexWindow()->OkButton->click();
  states.push_back(lists());
  p.act("Удаление объекта")->trigger();
  states.push_back(lists());
  p.window->areasWindow()->ToolPanel->AddArea->click();
  // The area is added by a press sent straight to the areas window's edit handler at (30, 20).
  p.window->areasWindow()->viewPort().editHandler()->mouseDown(
      frontend::MouseEvent{frontend::MouseButton::Left, false, 30, 20});
  states.push_back(lists());
  p.window->areasWindow()->ToolPanel->Ux->click();
  states.push_back(lists());
  auto* rect = p.tools().rectangleDialog();
  rect->StartX->setValue(100);
  rect->StartY->setValue(-100);
  rect->EndX->setValue(120);
  rect->EndY->setValue(-90);
  rect->AddButton->click();
  states.push_back(lists());
  // The queued answer confirms the delete question.
  p.messages.answers = {true};
  p.window->areasWindow()->ToolPanel->deleteArea();
  states.push_back(lists());
  ASSERT_EQ(states.size(), 9u);
  // Every step must change the snapshot, or the undo walk below could not tell the states apart.
  for (std::size_t i = 1; i < states.size(); ++i)
    EXPECT_FALSE(states[i] == states[i - 1]) << "step " << i << " changed the lists";
  // Undo walks back one step at a time; after eight undos it is disabled and redo enabled, and one
  // more undo leaves state 0 as it is.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    p.act("Отменить")->trigger();
    EXPECT_TRUE(lists() == states[i - 1]) << "undo back to state " << i - 1;
  }
  EXPECT_FALSE(p.act("Отменить")->isEnabled());
  EXPECT_TRUE(p.act("Повторить")->isEnabled());
  p.act("Отменить")->trigger();
  EXPECT_TRUE(lists() == states[0]) << "nothing before the start";
  // Redo replays every step in order.
  for (std::size_t i = 1; i < states.size(); ++i) {
    p.act("Повторить")->trigger();
    EXPECT_TRUE(lists() == states[i]) << "redo to state " << i;
  }
  p.messages.answers = {true};
  // The confirmed new task empties the lists and drops the history, so the undo after it restores
  // nothing: Count() of 1 means only slot 0 is left.
  p.act("Новая задача")->trigger();
  p.act("Отменить")->trigger();
  EXPECT_EQ(p.model.Vertices.Count(), 1) << "a new task clears the history";
}

TEST(GeometryEditing, DeleteRemovesTheSelectedEdgesOfTheBezierToolToo) {
  Editing p("deletecurve");
  p.square();
  // Edge 2 is straight; being selected is enough for the Bezier tool's delete to remove it, and
  // the remaining edges close up the numbering.
  p.model.Edges.get(2)->Selected = true;
  p.act("Кривая Безье")->trigger();
  p.act("Удаление объекта")->trigger();
  EXPECT_EQ(p.edges(), (Edges{{1, 2}, {3, 4}, {4, 1}}));
  // The view's selected edge is reset to 0, none.
  EXPECT_EQ(p.view().SelectedEdge, 0);
}

}  // namespace
