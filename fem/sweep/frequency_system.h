#pragma once
// The system of a frequency-response sweep, built once and formed anew per
// frequency.
//
// With losses the constants become complex: c = c^E (1 + j/Qm) and
// eps = eps^S (1 - j tan(delta)), so the stiffness is K + jL with
//   L = (1/Qm) Kuu (mechanical block) - tan(delta) Kpp (dielectric block;
//       the assembled Kpp is the negated permittivity matrix),
// assembled as the stiffness of materials whose constants are
// (Cr/Qm, 0, -tan(delta) epsr). The dynamic matrix is
//   A(w) = K + jL - w^2 M,  complex symmetric.
// The boundary conditions are linear in the matrix for given prescribed
// values, so they are applied once to K (with the loads and the electrodes'
// given charges), to L and to M (without them), and A(w) and its right-hand
// side are linear combinations of the three.
//
// Drive: the electrode edges with a prescribed non-zero potential V (one
// value for all of them) form the driven electrode; edges at 0 V are ground;
// floating electrodes keep their common unknown potential. The charge of
// the driven electrode is minus the sum of the reactions of its potential
// equations, (A(w) x)_q over the unconstrained rows: that sum is the outward
// normal electric displacement integrated over the electrode. The element
// integrals are per radian (axisymmetric) or per unit depth (plane), so the
// sum is multiplied by 2*pi or by the depth.
//
// Two storages, chosen as the other programs choose them (line 4 of
// DATA1.TXT: 0 by size, 1 envelope, 2 sparse): the envelope path orders
// the equations by reverse Cuthill-McKee and factorises A(w) in envelope
// storage (ScalarLdlt); the sparse path keeps the initial DOF numbering,
// assembles K, L and M straight into one sparse pattern and factorises by
// the sparse LDL^T, the pattern ordered once (sparse_frequency_matrix.h).
#include <array>
#include <complex>
#include <vector>

#include "exchange/deck.h"
#include "fem/boundary_conditions.h"
#include "fem/dof_numbering.h"
#include "fem/envelope.h"
#include "fem/material_reduction.h"
#include "fem/sweep/scalar_ldlt.h"
#include "fem/sweep/sparse_frequency_matrix.h"
#include "fem/sweep/sweep_request.h"

namespace fem {

/// Rows of the unconstrained dynamic matrix at the driven equations.
struct DrivenRows {
  struct Entry {
    int row;     ///< index into `equations`
    int column;  ///< equation
    double k, l, m;
  };
  std::vector<int> equations;
  std::vector<Entry> entries;
};

/// What one thread of a sweep factorises in, on either path.
template <class T>
struct FrequencyWorkspace {
  ScalarLdlt<T> envelope;
  SparseFrequencyMatrix::Workspace<T> sparse;
};

class FrequencySystem {
 public:
  /// Builds the system from the deck `input` (mesh not yet completed).
  /// Throws RunRefused (reason in the user's words) when there is no driven
  /// electrode, when its edges carry different non-zero potentials or touch
  /// no area with the potential.
  FrequencySystem(exchange::SolverInput input, Geometry geometry, const SweepRequest& request);

  int equations() const { return dofs_.NEQNS; }
  bool sparsePath() const { return sparse_; }
  /// Stored entries of the lower triangle of A(w): the envelope (without
  /// the diagonal) or the sparse pattern (with it).
  long long storedEntries() const;
  /// Bytes one thread allocates for its matrix before any factor (the
  /// sparse factor's own estimate is checked when it is analysed).
  double workspaceBytes() const;
  bool lossy() const { return lossy_; }
  double drivingPotential() const { return V_; }
  const exchange::SolverInput& deck() const { return input_; }
  /// sqrt(max K_ii / M_ii) over the equations with mass, rad/s: of the
  /// order of the highest eigenfrequency the mesh can represent.
  double meshFrequencyScale() const;

  /// Solves A(w) x = b(w) at one frequency; x in global axes, equation
  /// order. The real build leaves out L (use it only when the system has
  /// no losses).
  template <class T>
  void solve(double omega, FrequencyWorkspace<T>& work, std::vector<T>& x) const;

  /// The solution in equation order to global axes (local-frame supports
  /// turned back).
  template <class T>
  void toGlobal(std::vector<T>& x) const;

  /// Charge of the driven electrode, in coulombs, for the solution x
  /// (global axes, equation order) at angular frequency omega.
  template <class T>
  std::complex<double> charge(double omega, const std::vector<T>& x) const;

  /// Solves at one frequency and returns the admittance jwQ/V, siemens;
  /// `work` and `x` are reused from call to call (one pair per thread).
  template <class T>
  std::complex<double> admittance(double omega, FrequencyWorkspace<T>& work,
                                  std::vector<T>& x) const;
  /// The same with its own workspace, in complex arithmetic when the
  /// system has losses.
  std::complex<double> admittance(double omega) const;

  /// Complex amplitudes (u, v, phi) of every node (midside nodes included,
  /// initial node order) at angular frequency omega; 0 where a node has no
  /// such degree of freedom.
  std::vector<std::array<std::complex<double>, 3>> nodalResponse(double omega) const;

 private:
  template <class Matrix>
  void build(const SweepRequest& request, Matrix& K, Matrix& L, Matrix& M);
  void buildEnvelope(const Adjacency& nodeAdj, const SweepRequest& request);
  void buildSparse(const Adjacency& nodeAdj, const SweepRequest& request);
  /// A(w) into `a` (envelope path); b(w) into `rhs`.
  template <class T>
  void formEnvelope(double omega, ScalarLdlt<T>& a) const;
  template <class T>
  void formRhs(double omega, std::vector<T>& rhs) const;

  exchange::SolverInput input_;
  Geometry geometry_;
  double depth_ = 1.0;
  bool lossy_ = false;
  bool sparse_ = false;
  double V_ = 0.0;
  double frequencyScale_ = 0.0;
  EnvelopeMatrix K_, L_, M_;  ///< envelope path: after the conditions, on one envelope
  SparseFrequencyMatrix A_;   ///< sparse path
  std::vector<double> rK_, rL_, rM_;
  std::vector<RotatedSupport> rotated_;
  DrivenRows driven_;
  DofNumbering dofs_;
  std::vector<int> INVP_;  ///< equation of each DOF (the identity on the sparse path)
};

}  // namespace fem
