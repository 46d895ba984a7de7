#pragma once
// Quality criteria for Delaunay refinement with one size bound per region.
//
// A triangle is refined when
//   - its area exceeds the largest element area of the region it lies in
//     ("imperatively bad", refined first, biggest first), or
//   - sin^2 of its smallest angle is below B (B = sin^2(minimum angle);
//     B = 0.125 is 20.7 degrees, a circumradius to shortest edge ratio of
//     sqrt(2)).
// The refinement knows nothing of regions; `Lookup::maxAreaAt(point)` answers
// for the triangle's centroid, which always lies inside the triangle and so
// inside its region. The lookup is not owned and must outlive the mesher.
#include <CGAL/Delaunay_mesh_criteria_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Mesh_2/Face_badness.h>

#include <algorithm>
#include <cmath>

namespace mesher {

template <class CDT, class Lookup>
class RegionSizeCriteria : public CGAL::Delaunay_mesh_criteria_2<CDT> {
  using Base = CGAL::Delaunay_mesh_criteria_2<CDT>;

 public:
  /// first: sin^2 of the smallest angle; second: area / allowed area.
  using Quality = typename CGAL::Delaunay_mesh_size_criteria_2<CDT>::Quality;

  RegionSizeCriteria(double sineSquaredBound, const Lookup* lookup)
      : Base(sineSquaredBound), lookup_(lookup) {}

  class Is_bad {
   public:
    using Point_2 = typename CDT::Point;
    Is_bad(double bound, const Lookup* lookup) : bound_(bound), lookup_(lookup) {}

    CGAL::Mesh_2::Face_badness operator()(const Quality q) const {
      if (q.size() > 1) return CGAL::Mesh_2::IMPERATIVELY_BAD;
      return q.sine() < bound_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
    }

    CGAL::Mesh_2::Face_badness operator()(const typename CDT::Face_handle& fh, Quality& q) const {
      const Point_2& pa = fh->vertex(0)->point();
      const Point_2& pb = fh->vertex(1)->point();
      const Point_2& pc = fh->vertex(2)->point();
      const double ax = pa.x(), ay = pa.y(), bx = pb.x(), by = pb.y(), cx = pc.x(), cy = pc.y();
      const double twiceArea = std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
      const double allowed =
          lookup_->maxAreaAt(Point_2((ax + bx + cx) / 3.0, (ay + by + cy) / 3.0));
      q.second = 0.5 * twiceArea / allowed;
      if (q.size() > 1) {
        q.first = 1;
        return CGAL::Mesh_2::IMPERATIVELY_BAD;
      }
      // The smallest angle lies between the two longest sides:
      // sin^2 = (2 area)^2 / (l_max^2 * l_second^2).
      double l[3] = {(bx - cx) * (bx - cx) + (by - cy) * (by - cy),
                     (cx - ax) * (cx - ax) + (cy - ay) * (cy - ay),
                     (ax - bx) * (ax - bx) + (ay - by) * (ay - by)};
      std::sort(l, l + 3);
      q.first = l[1] * l[2] > 0 ? (twiceArea * twiceArea) / (l[1] * l[2]) : 0.0;
      return q.sine() < bound_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
    }

   private:
    double bound_;
    const Lookup* lookup_;
  };

  Is_bad is_bad_object() const { return Is_bad(this->bound(), lookup_); }

 private:
  const Lookup* lookup_;
};

}  // namespace mesher
