// The sparse path's factorisation on the cases of the envelope tests, each
// checked against the solution worked out by hand, plus the sparse storage
// the conditions rely on.
#include "fem/sparse_factorisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "fem/dof_numbering.h"
#include "fem/singular_system.h"
#include "fem/sparse_matrix.h"

namespace {

/// A full symmetric matrix (row-major, n x n) in sparse storage; every
/// entry of the lower triangle is in the pattern, zeros included.
fem::SparseSymmetricMatrix sparseOf(int n, const std::vector<double>& full) {
  fem::Adjacency adj;
  adj.index.assign(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      if (j != i) adj.list.push_back(j);
    adj.index[i + 1] = static_cast<long long>(adj.list.size());
  }
  fem::SparseSymmetricMatrix a = fem::zeroSparse(adj);
  for (int i = 0; i < n; ++i) {
    a.DIAG[i] = full[i * n + i];
    for (int j = 0; j < i; ++j) *a.find(i, j) = full[i * n + j];
  }
  return a;
}

struct Case {
  const char* name;
  int n;
  std::vector<double> a, b, x;  ///< matrix, right-hand side, exact solution
  bool singular;
};

TEST(SparseFactorisation, TableOfSmallSystems) {
  const Case cases[] = {
      {"diagonal", 3, {4, 0, 0, 0, -2, 0, 0, 0, 0.5}, {8, 1, 1}, {2, -0.5, 2}, false},
      // Indefinite: LDLT pivots 1 and -3; x = (1, 1) for b = (3, 3).
      {"indefinite 2x2", 2, {1, 2, 2, 1}, {3, 3}, {1, 1}, false},
      {"negative first pivot", 2, {-2, 1, 1, 3}, {-1, 4}, {1, 1}, false},
      {"zero right-hand side", 2, {1, 2, 2, 1}, {0, 0}, {0, 0}, false},
      // Rank one: the second pivot vanishes.
      {"singular", 2, {1, 1, 1, 1}, {1, 1}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fem::SparseSymmetricMatrix a = sparseOf(c.n, c.a);
    std::vector<double> b = c.b;
    const std::vector<double> scale = fem::scaleSparse(a, b);
    fem::SparseLdlt factor;
    const std::vector<int> singular = factor.factorise(a, fem::kSingularPivot);
    EXPECT_EQ(!singular.empty(), c.singular);
    if (c.singular) continue;
    factor.solve(b);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(b[i] / scale[i], c.x[i], 1e-13) << i;
  }
}

// Added entries join the pattern in column order and keep the values there.
TEST(SparseMatrix, AddedEntriesKeepTheOldValues) {
  // Three equations, only (1, 0) in the pattern.
  fem::SparseSymmetricMatrix a = fem::zeroSparse([] {
    fem::Adjacency adj;
    adj.index = {0, 1, 2, 2};
    adj.list = {1, 0};
    return adj;
  }());
  *a.find(1, 0) = 5;
  a.addEntries({{2, 1}, {2, 0}, {1, 0}});
  ASSERT_NE(a.find(2, 0), nullptr);
  ASSERT_NE(a.find(2, 1), nullptr);
  EXPECT_EQ(a.value(0, 1), 5);
  EXPECT_EQ(a.value(2, 0), 0);
  EXPECT_EQ(a.offDiagonal(), 3);
  a.buildColumns();
  EXPECT_EQ(a.columnStart[1] - a.columnStart[0], 2);  // rows 1 and 2 hold column 0
}

// The complex symmetric factorisation (A = Aᵀ, not Hermitian): each system
// solved by hand. [[1+i, 2], [2, 1-i]] has the determinant (1+i)(1-i) - 4
// = -2; its solution for b = (3+i, 3-i) is x = (1, 1). A pure imaginary
// diagonal, a zero right-hand side, and a singular matrix (rank one) that
// is reported, not solved.
TEST(SparseFactorisation, ComplexSymmetricTable) {
  using C = std::complex<double>;
  struct ComplexCase {
    const char* name;
    int n;
    std::vector<int> rows, columns;  ///< lower triangle, diagonal included
    std::vector<C> values, b, x;
    bool singular;
  };
  const C i(0.0, 1.0);
  const ComplexCase cases[] = {
      {"indefinite 2x2", 2, {0, 1, 1}, {0, 0, 1}, {1.0 + i, 2.0, 1.0 - i}, {3.0 + i, 3.0 - i},
       {1.0, 1.0}, false},
      {"imaginary diagonal", 2, {0, 1}, {0, 1}, {2.0 * i, -4.0 * i}, {2.0, 2.0}, {-i, 0.5 * i},
       false},
      {"zero right-hand side", 2, {0, 1, 1}, {0, 0, 1}, {1.0 + i, 2.0, 1.0 - i}, {0.0, 0.0},
       {0.0, 0.0}, false},
      {"singular", 2, {0, 1, 1}, {0, 0, 1}, {1.0 + i, 1.0 + i, 1.0 + i}, {1.0, 1.0}, {}, true},
  };
  for (const ComplexCase& c : cases) {
    SCOPED_TRACE(c.name);
    fem::ComplexSparseLdlt factor;
    const std::vector<int> singular =
        factor.factorise(c.n, c.rows, c.columns, c.values, fem::kSingularPivot);
    EXPECT_EQ(!singular.empty(), c.singular);
    if (c.singular) continue;
    std::vector<C> b = c.b;
    factor.solve(b);
    for (int k = 0; k < c.n; ++k) EXPECT_LT(std::abs(b[k] - c.x[k]), 1e-13) << k;
  }
}

TEST(SparseFactorisation, ThreadsFromTheEnvironment) {
  setenv("TORVIS_THREADS", "3", 1);
  EXPECT_EQ(fem::solverThreads(), 3);
  setenv("TORVIS_THREADS", "zero", 1);
  EXPECT_GE(fem::solverThreads(), 1);
  unsetenv("TORVIS_THREADS");
}

}  // namespace

namespace {

/// Four equations with the lower pattern (1,0), (2,0), (3,2): in the blocks
/// {0, 1} and {2, 3} the members couple with different equations.
fem::SparseSymmetricMatrix unevenPattern() {
  fem::Adjacency adj;
  adj.index = {0, 2, 3, 5, 6};
  adj.list = {1, 2, 0, 0, 3, 2};
  return fem::zeroSparse(adj);
}

/// Values of [[4,1,1,0],[1,3,0,0],[1,0,5,2],[0,0,2,-6]] in coordinate order
/// (row by row, the diagonal first): x = (1, 1, 1, 1) for b = (6, 4, 8, -4).
template <class T>
std::vector<T> unevenValues(T factor) {
  const double v[] = {4, 3, 1, 5, 1, -6, 2};
  std::vector<T> out;
  for (double x : v) out.push_back(factor * x);
  return out;
}

}  // namespace

// The analysis made once serves every matrix of the pattern: two value sets
// factorised one after the other, with and without the node blocks (whose
// members need not have the same couplings), each solved exactly; real and
// complex symmetric.
TEST(SparseFactorisation, AnalysedOnceForManyValuesWithAndWithoutBlocks) {
  using C = std::complex<double>;
  const fem::SparseSymmetricMatrix pattern = unevenPattern();
  const std::vector<int> blocks[] = {{}, {0, 2, 4}};
  for (const std::vector<int>& blockStart : blocks) {
    SCOPED_TRACE(blockStart.empty() ? "one by one" : "blocks");
    fem::SparseLdlt real;
    real.setBlocks(blockStart);
    real.analyse(pattern);
    fem::ComplexSparseLdlt complex;
    complex.setBlocks(blockStart);
    complex.analyse(pattern);
    for (double s : {1.0, -2.5}) {
      // s·A x = s·b: the same x for both value sets.
      const std::vector<double> a = unevenValues(s);
      EXPECT_TRUE(real.factoriseValues(a.data(), fem::kSingularPivot).empty());
      std::vector<double> b = {6 * s, 4 * s, 8 * s, -4 * s};
      real.solve(b);
      for (double x : b) EXPECT_NEAR(x, 1.0, 1e-13);
      const C z(s, 0.5);
      const std::vector<C> az = unevenValues(z);
      EXPECT_TRUE(complex.factoriseValues(az.data(), fem::kSingularPivot).empty());
      std::vector<C> bz = {6.0 * z, 4.0 * z, 8.0 * z, -4.0 * z};
      complex.solve(bz);
      for (const C& x : bz) EXPECT_LT(std::abs(x - 1.0), 1e-13);
    }
  }
}

// Blocks from the DOF numbering: each node with DOFs is one block of its
// consecutive equations; nodes without DOFs leave no empty block.
TEST(SparseFactorisation, NodeBlocksFollowTheDofNumbering) {
  fem::DofNumbering dofs;
  dofs.CHADJ = {0, 3, 3, 5, 8};  // node 1 carries no DOF
  dofs.NEQNS = 8;
  EXPECT_EQ(fem::nodeBlocks(dofs), (std::vector<int>{0, 3, 5, 8}));
}

// A model solved twice gives the same digits: the fill-reducing ordering of
// a grid large enough for the nested dissection to split it many times is
// the same in two factorisations, and so are the factor and the solution.
TEST(SparseFactorisation, SamePatternGivesTheSameDigitsEveryTime) {
  constexpr int side = 160;  // 25,600 equations, a five-point stencil
  fem::Adjacency adj;
  adj.index.assign(side * side + 1, 0);
  for (int i = 0; i < side * side; ++i) {
    const int r = i / side, c = i % side;
    for (int j : {i - side, i - 1, i + 1, i + side})
      if (j >= 0 && j < side * side && (j / side == r || j % side == c)) adj.list.push_back(j);
    adj.index[i + 1] = static_cast<long long>(adj.list.size());
  }
  fem::SparseSymmetricMatrix a = fem::zeroSparse(adj);
  for (int i = 0; i < side * side; ++i) {
    a.DIAG[i] = 3.9 + 0.001 * (i % 7);  // indefinite: below the stencil's largest eigenvalue
    for (long long k = a.rowStart[i]; k < a.rowStart[i + 1]; ++k) a.val[k] = -1.0;
  }
  std::vector<double> solution[2];
  long long entries[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    fem::SparseLdlt factor;
    ASSERT_TRUE(factor.factorise(a, 0.0).empty());
    solution[run].assign(side * side, 0.0);
    for (int i = 0; i < side * side; ++i) solution[run][i] = std::sin(0.01 * i);
    factor.solve(solution[run]);
    entries[run] = factor.statistics().factorEntries;
  }
  EXPECT_EQ(entries[0], entries[1]);
  EXPECT_EQ(solution[0], solution[1]);
}
