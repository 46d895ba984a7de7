#pragma once
// Line formats of the files the harmonic programs write: the nodal result
// lines of DEFORM.TXT, the run log REZULT1.TXT (held as UTF-8, written in
// Windows-1251), the completed-table copies DATA21.TXT..DATA26.TXT and the
// reduced constants CONST2.txt. Every line ends with CR LF.
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "fem/material_reduction.h"
#include "fem/materials.h"
#include "fem/mesh.h"

namespace fem {

/// "(I5,1X,E21.14,1X,E21.14,1X,E21.14)"; node numbers wider than five
/// digits take the columns they need so that the line stays readable.
std::string deformLine(int node, double u, double v, double phi);

/// The run log, line by line.
class RunLog {
 public:
  void adjacency(int NFULL, long long xadjEnd);      // NFULL= XADJ(NFULL+1)=
  void omega(double OMEGA);                          //  OMEGA=
  void dofNumbering(int NFULL, long long chadjEnd);  // NFULL= CHADJ(NFULL+1)=
  void dofAdjacency(int NEQNS, long long uadjEnd);   // NEQNS= UADJ(NEQNS+1)=
  void envelope(int NEQNS, long long xenvEnd, long long ENVSZE);
  void afterBaund(int NEQNS, long long xenvsEnd);
  void iflag(int value);
  void solutionHeader();
  void node(int n, double u, double v, double phi);
  /// The log as UTF-8 text.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// DATA21.TXT: NFULL and all node coordinates.
std::string coordinateCopy(const Mesh& mesh);
/// DATA22.TXT: NEDGE and the completed edge table.
std::string edgeCopy(const Mesh& mesh);
/// DATA23.TXT: NELEM and the triangle table.
std::string triangleCopy(const Mesh& mesh);
/// DATA24.TXT: NMAT and the DOF-kind flags.
std::string kindCopy(const std::vector<MaterialInput>& materials);
/// DATA25.TXT: the triangles' materials, no count line.
std::string triangleMaterialCopy(const Mesh& mesh);
/// DATA26.TXT: the material angles.
std::string angleCopy(const std::vector<MaterialInput>& materials);
/// CONST2.txt: per material density, Cr, er, epsr.
std::string reducedConstants(const std::vector<ReducedMaterial>& reduced);

}  // namespace fem
