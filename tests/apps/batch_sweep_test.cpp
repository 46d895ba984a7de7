// torvis-batch on the frequency-response task types: the shipped disc swept
// through its radial resonance writes the impedance table, the resonance
// pairs, the capacitances and the picture; the sweep options are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_models.h"
#include "model/object_2d.h"
#include "program_folder.h"

namespace batch_test {
namespace {

namespace fs = std::filesystem;

const std::string kSweepAxis = "Осесимметричная задача о частотной характеристике";

std::string headerOf(const fs::path& csv) {
  const std::string text = readText(csv);
  return text.substr(0, text.find('\n'));
}

TEST(BatchSweep, ShippedDiscWritesTheImpedanceResonancesAndPicture) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisfreq.slv", "solvers/freq_axis");
  const ProgramFolder folder(kDist);
  const auto run =
      folder.batch({"examples/disc.sdo", "--task", kSweepAxis, "--out", "res", "--sweep",
                    "60000:200000:71", "--qm", "200", "--tan-delta", "0.01"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path res = folder.path() / "res";
  EXPECT_EQ(headerOf(res / "disc_impedance.csv"), "f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg");
  EXPECT_EQ(headerOf(res / "disc_resonances.csv"), "fr_Hz,fa_Hz,keff");
  EXPECT_EQ(headerOf(res / "disc_capacitances.csv"), "C_free_F,C_clamped_F");

  // The sweep as asked, a passive body (Re Y > 0), |Z| = 1/|Y|, phase of
  // Z = -arg Y.
  const auto curve = readCsv(res / "disc_impedance.csv");
  ASSERT_EQ(curve.size(), 71u);
  EXPECT_DOUBLE_EQ(curve.front()[0], 60000.0);
  EXPECT_DOUBLE_EQ(curve.back()[0], 200000.0);
  for (const auto& r : curve) {
    const std::complex<double> Y(r[1], r[2]);
    EXPECT_GT(Y.real(), 0.0) << r[0];
    EXPECT_NEAR(r[3] * std::abs(Y), 1.0, 1e-8) << r[0];
    EXPECT_NEAR(r[4], -std::arg(Y) * 180 / M_PI, 1e-6) << r[0];
  }
  // The radial mode of the PZT-4 disc, D = 20 mm: fr D near the planar
  // frequency constant 2294 Hz m (the centre point support changes little).
  const auto pairs = readCsv(res / "disc_resonances.csv");
  ASSERT_FALSE(pairs.empty());
  EXPECT_NEAR(pairs[0][0] * 0.02 / 2294.0, 1.0, 0.03);
  EXPECT_GT(pairs[0][1], pairs[0][0]);
  EXPECT_NEAR(pairs[0][2],
              std::sqrt((pairs[0][1] * pairs[0][1] - pairs[0][0] * pairs[0][0]) /
                        (pairs[0][1] * pairs[0][1])),
              1e-6);
  const auto capacitance = readCsv(res / "disc_capacitances.csv");
  ASSERT_EQ(capacitance.size(), 1u);
  // eps33^S A / t = 5.872e-9 F/m * pi * 1e-4 m^2 / 1e-3 m for the blocked disc.
  EXPECT_NEAR(capacitance[0][1] / (5.872e-9 * M_PI * 1e-4 / 1e-3), 1.0, 0.01);
  EXPECT_GT(capacitance[0][0], capacitance[0][1]);

  const std::string png = readText(res / "disc_impedance.png");
  ASSERT_GT(png.size(), 8000u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The plane task: a PZT-4 bar 20 mm long and 1 mm thick between electrodes,
// in plane stress (a thin strip), 2 mm deep. Its length mode follows the
// thin-bar (k31) relations: fr L = 1646 and fa L = 1722 Hz m; the
// capacitance of the blocked bar scales with the depth.
TEST(BatchSweep, PlaneStressBarFollowsTheLengthModeRelations) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planefreq.slv",
                "solvers/freq_plane");
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  rectangle(m, 0.02, 0.001, "PZT-4", true);
  potential(m, 1, 0.0);
  potential(m, 3, 10.0);
  save(m, folder, "bar.sdo");
  const auto run = folder.batch({"bar.sdo", "--task", "Плоская задача о частотной характеристике",
                                 "--out", "res", "--element-area", "2e-8", "--sweep",
                                 "60000:110000:51", "--plane-stress", "--depth", "0.002"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto pairs = readCsv(folder.path() / "res" / "bar_resonances.csv");
  ASSERT_FALSE(pairs.empty());
  EXPECT_NEAR(pairs[0][0] * 0.02 / 1646.0, 1.0, 0.01);
  EXPECT_NEAR(pairs[0][1] * 0.02 / 1722.0, 1.0, 0.01);
  const auto capacitance = readCsv(folder.path() / "res" / "bar_capacitances.csv");
  ASSERT_EQ(capacitance.size(), 1u);
  // Blocked bar in plane stress: C = eps33 L depth / t with the permittivity
  // of the stress-free width direction; between eps33^S (5.872e-9) and
  // eps33^T (1300 eps0 = 1.151e-8) F/m.
  const double perPermittivity = 0.02 * 0.002 / 0.001;
  EXPECT_GT(capacitance[0][1], 5.8e-9 * perPermittivity);
  EXPECT_LT(capacitance[0][1], 1.16e-8 * perPermittivity);
}

// --solver: the factorisation path reaches the sweep's parameter file and
// DATA1.TXT of the run, and both paths give the same curve (to the ten
// digits of the table) and the same resonance pair.
TEST(BatchSweep, BothFactorisationPathsGiveTheSameCurve) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisfreq.slv", "solvers/freq_axis");
  const ProgramFolder folder(kDist);
  const auto sparse =
      folder.batch({"examples/disc.sdo", "--task", kSweepAxis, "--solver", "sparse", "--workdir",
                    "ws", "--out", "rs", "--sweep", "60000:200000:21", "--qm", "200"});
  const auto envelope =
      folder.batch({"examples/disc.sdo", "--task", kSweepAxis, "--solver", "envelope", "--out",
                    "re", "--sweep", "60000:200000:21", "--qm", "200"});
  ASSERT_EQ(sparse.exitCode, 0) << sparse.err;
  ASSERT_EQ(envelope.exitCode, 0) << envelope.err;
  const std::string data1 = readText(folder.path() / "ws" / "DATA1.TXT");
  EXPECT_NE(data1.find("\r\n2\r\n"), std::string::npos) << data1;
  const auto a = readCsv(folder.path() / "re" / "disc_impedance.csv");
  const auto b = readCsv(folder.path() / "rs" / "disc_impedance.csv");
  ASSERT_EQ(a.size(), 21u);
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::complex<double> ya(a[i][1], a[i][2]), yb(b[i][1], b[i][2]);
    EXPECT_LT(std::abs(ya - yb), 2e-9 * std::abs(ya)) << a[i][0];
  }
  const auto pa = readCsv(folder.path() / "re" / "disc_resonances.csv");
  const auto pb = readCsv(folder.path() / "rs" / "disc_resonances.csv");
  ASSERT_FALSE(pa.empty());
  ASSERT_EQ(pa.size(), pb.size());
  EXPECT_NEAR(pb[0][0] / pa[0][0], 1.0, 1e-9);
  EXPECT_NEAR(pb[0][1] / pa[0][1], 1.0, 1e-9);
}

struct OptionCase {
  const char* name;
  std::vector<std::string> options;
  const char* fragment;
};

class BatchSweepOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(BatchSweepOptions, RefusedWithTheReason) {
  REQUIRE_BUILT("torvis-batch", "solvers/axisfreq.slv", "solvers/axisstatic.slv");
  const ProgramFolder folder(kDist);
  const OptionCase& c = GetParam();
  std::vector<std::string> args = {"examples/disc.sdo", "--out", "res"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const auto run = folder.batch(args);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "res" / "disc_impedance.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchSweepOptions,
    ::testing::Values(
        OptionCase{"two_fields", {"--task", kSweepAxis, "--sweep", "1000:2000"}, "--sweep"},
        OptionCase{"end_below_start", {"--task", kSweepAxis, "--sweep", "2000:1000:5"}, "--sweep"},
        OptionCase{"bad_spacing", {"--task", kSweepAxis, "--sweep", "1:2:5:lin"}, "--sweep"},
        OptionCase{"negative_qm", {"--task", kSweepAxis, "--qm", "-1"}, "--qm"},
        OptionCase{"tan_delta_one", {"--task", kSweepAxis, "--tan-delta", "1"}, "--tan-delta"},
        OptionCase{"depth_of_axisymmetric", {"--task", kSweepAxis, "--depth", "0.01"}, "--depth"},
        OptionCase{"sweep_of_static",
                   {"--task", kStaticAxis, "--sweep", "1000:2000:5"},
                   "частотной характеристике"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace batch_test
