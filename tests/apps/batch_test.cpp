// torvis-batch end to end: shape file -> mesh generator plug-in -> solver
// plug-in -> solver program -> result files, each test in its own copy of
// the program folder. Answers are checked against independently known
// solutions; a test is skipped when a program or plug-in it needs has not
// been built.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch_models.h"
#include "model/object_2d.h"
#include "model/shape_file.h"
#include "program_folder.h"

namespace batch_test {
namespace {

namespace fs = std::filesystem;


// ---- command line ---------------------------------------------------------

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* fragment;  ///< expected in the last line of standard error (or in the output)
};

class BatchCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(BatchCommandLine, ExitsWithTheStatusAndReason) {
  REQUIRE_BUILT("torvis-batch");
  const ProgramFolder folder(kDist);
  const CommandCase& c = GetParam();
  const auto run = folder.batch(c.args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  const std::string where = c.exitCode == 0 ? run.out : lastLine(run.err);
  EXPECT_NE(where.find(c.fragment), std::string::npos)
      << "stdout: " << run.out << "\nstderr: " << run.err;
  if (c.exitCode == 1) {
    EXPECT_EQ(lastLine(run.err).rfind("torvis-batch: ошибка: ", 0), 0u) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchCommandLine,
    ::testing::Values(
        CommandCase{"help", {"--help"}, 0, "--task"},
        CommandCase{"help_after_other_arguments", {"m.sdo", "--task", "X", "-h"}, 0, "--summary"},
        CommandCase{"help_with_summary", {"--summary", "--help"}, 0, "--materials"},
        CommandCase{"summary", {"--summary", "examples/disc.sdo"}, 0, "Вершин: 4"},
        CommandCase{"no_arguments", {}, 2, "не указан файл модели"},
        CommandCase{"no_task", {"m.sdo"}, 2, "не указан тип задачи"},
        CommandCase{
            "unknown_option", {"m.sdo", "--task", "X", "--bogus"}, 2, "неизвестный ключ --bogus"},
        CommandCase{"option_without_value", {"m.sdo", "--task"}, 2, "после --task нужно значение"},
        CommandCase{"missing_model", {"missing.sdo", "--task", kStaticAxis}, 1, "нет файла модели"},
        CommandCase{"negative_element_area",
                    {"m.sdo", "--task", "X", "--element-area", "-1"},
                    2,
                    "--element-area ждёт положительное число"},
        CommandCase{"min_angle_too_large", {"m.sdo", "--task", "X", "--min-angle", "40"}, 2,
                    "--min-angle ждёт угол в градусах от 1 до 33"},
        CommandCase{"frequency_not_a_number", {"m.sdo", "--task", "X", "--frequency", "1kHz"}, 2,
                    "--frequency ждёт частоту в герцах"},
        CommandCase{"fractional_modes", {"m.sdo", "--task", "X", "--modes", "2.5"}, 2,
                    "--modes ждёт целое число"},
        CommandCase{"unknown_solver", {"m.sdo", "--task", "X", "--solver", "fast"}, 2,
                    "--solver ждёт auto, envelope или sparse"},
        CommandCase{"range_backwards", {"m.sdo", "--task", "X", "--range", "5000:100"}, 2,
                    "--range ждёт F1:F2"},
        CommandCase{"settings_in_the_shared_folder",
                    {"m.sdo", "--task", "X", "--modes", "3", "--shared-solvers"},
                    2,
                    "не сочетаются"},
        CommandCase{"jobs_without_a_study", {"m.sdo", "--task", "X", "--jobs", "2"}, 2,
                    "относятся к --study"},
        CommandCase{"zero_jobs", {"--study", "s.csv", "--jobs", "0"}, 2, "--jobs ждёт число"},
        CommandCase{"study_with_a_model", {"--study", "s.csv", "m.sdo"}, 2,
                    "задаются столбцами файла исследования"},
        CommandCase{"missing_study", {"--study", "none.csv"}, 2, "нет файла исследования"},
        CommandCase{"unknown_task",
                    {"examples/disc.sdo", "--task", "Nope"},
                    1,
                    "тип задачи \"Nope\" не найден"},
        CommandCase{"missing_materials_base",
                    {"examples/disc.sdo", "--task", kStaticAxis, "--materials", "none.mb"},
                    1,
                    "нет базы материалов"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// ---- models built here ------------------------------------------------------

// ---- known answers ------------------------------------------------------------

/// Runs the shipped disc's static task in `folder` (meshed as its
/// "meshgen.ini" says) and checks the strains of a free plate between its
/// electrodes. Returns the batch's standard error.
std::string checkShippedDiscStrains(const ProgramFolder& folder) {
  pinStaticParameters(folder);
  const auto run = folder.batch({"examples/disc.sdo", "--task", kStaticAxis, "--out", "res"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("разбиение: узлов"), std::string::npos);
  // PZT-4 disc, 1 mm thick, poled along the axis, 0 V below and 100 V on top:
  // a free plate in the uniform field E3 = -100 V / 1 mm strains by
  // S1 = d31 E3 (radially) and S3 = d33 E3 (through the thickness), with
  // d31 = -123 pC/N and d33 = 289 pC/N (Berlincourt's PZT-4 data, as listed
  // for the shipped materials base). The base's constants agree with these
  // to 3-4 digits, so 1 % is allowed.
  const double E3 = -100.0 / 1e-3;
  const double s1 = -123e-12 * E3, s3 = 289e-12 * E3;
  const auto rows = readCsv(folder.path() / "res" / "disc.csv");
  EXPECT_GT(rows.size(), 4u);
  if (rows.empty()) return run.err;
  const double v0 = rows[0][4];  // node 1 at (0, 0)
  for (const auto& r : rows) {
    const double x = r[1], y = r[2];
    EXPECT_NEAR(r[3], s1 * x, 0.01 * std::fabs(s1) * 0.01) << "u at node " << r[0];
    EXPECT_NEAR(r[4] - v0, s3 * y, 0.01 * std::fabs(s3) * 1e-3) << "v at node " << r[0];
    EXPECT_NEAR(r[5], 100.0 * y / 1e-3, 1e-6) << "phi at node " << r[0];
  }
  const std::string vtk = readText(folder.path() / "res" / "disc.vtk");
  EXPECT_NE(vtk.find("POINTS " + std::to_string(rows.size()) + " double"), std::string::npos);
  EXPECT_NE(vtk.find("SCALARS Phi double 1"), std::string::npos);
  EXPECT_NE(vtk.find("CELL_TYPES"), std::string::npos);
  return run.err;
}

TEST(Batch, ShippedPiezoDiscBetweenElectrodesStrainsByD31AndD33) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  checkShippedDiscStrains(folder);
}

// The same disc meshed past 99,999 mesh edges: the plug-in writes the wide
// form of the mesh files, the program reads it (and takes the sparse path
// for its size), the results come back for every node.
TEST(Batch, DiscPast99999MeshEdgesIsWrittenSolvedAndReadBack) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  writeText(folder.solvers() / "meshgen.ini", "[Triangulator]\r\nDefaultMaxArea=2e-10\r\n");
  const std::string err = checkShippedDiscStrains(folder);
  const auto at = err.find("рёбер ", err.find("разбиение: узлов"));
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_GT(std::stoll(err.substr(at + std::string("рёбер ").size())), 99999) << err;
}

// A steel ring one cell high whose top and bottom are chains of 50,024
// short geometry edges each: 100,050 geometry vertices and edges. The model
// file is saved and loaded, meshed, written in the wide form of the
// condition files, solved and read back. The bottom is held at v = 0, the
// top moved to v = delta, the sides free: uniaxial stress along the axis,
//   v = delta z / h,  u = -nu delta r / h  (E = 210 GPa, nu = 0.3),
// linear, so any mesh of quadratic elements reproduces it.
TEST(Batch, RingPast99999GeometryEdgesIsMeshedSolvedAndReadBack) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis");
  const ProgramFolder folder(kDist);
  constexpr int kCells = 50024;
  const double r0 = 0.01, d = 1e-5, h = 1e-5, delta = 1e-8, nu = 0.3;
  model::Object_2D m;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i <= kCells; ++i) m.Vertices.add(r0 + i * d, row * h, 0);
  auto bottom = [](int i) { return 1 + i; };
  auto top = [](int i) { return kCells + 2 + i; };
  auto edge = [&](int start, int end) {
    auto e = std::make_unique<model::EdgeRecord>();
    e->Start = start;
    e->End = end;
    return m.Edges.append(std::move(e));
  };
  for (int i = 0; i < kCells; ++i) prescribeV(m, edge(bottom(i), bottom(i + 1)), 0.0);
  edge(bottom(kCells), top(kCells));
  for (int i = kCells; i > 0; --i) prescribeV(m, edge(top(i), top(i - 1)), delta);
  edge(top(0), bottom(0));
  ASSERT_EQ(m.Edges.Count() - 1, 100050);
  m.Areas.addPoint(false, "Тело", r0 + d / 2, h / 2);
  m.Areas.get(1)->MaterialName = "Сталь";
  m.Areas.get(1)->Phi = 0;
  m.Areas.get(1)->MaxArea = 0;
  save(m, folder, "ring.sdo");
  pinStaticParameters(folder);
  const auto run = folder.batch({"ring.sdo", "--task", kStaticAxis, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = readCsv(folder.path() / "res" / "ring.csv");
  ASSERT_GE(rows.size(), 100050u);
  const double uScale = nu * delta * (r0 + kCells * d) / h;
  int wrong = 0;
  for (const auto& r : rows) {
    const bool ok = std::fabs(r[3] + nu * delta * r[1] / h) <= 1e-6 * uScale &&
                    std::fabs(r[4] - delta * r[2] / h) <= 1e-6 * delta;
    if (!ok && ++wrong <= 5)
      ADD_FAILURE() << "node " << r[0] << " at (" << r[1] << ", " << r[2] << "): u " << r[3]
                    << ", v " << r[4];
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Batch, ElasticCylinderStretchedAlongItsAxisContractsByPoisson) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis");
  const ProgramFolder folder(kDist);
  // Steel cylinder, radius a = 10 mm, height h = 20 mm; the bottom held at
  // v = 0, the top moved by delta, the axis at u = 0, the mantle free. The
  // state is uniaxial stress: v = delta y / h, u = -nu delta r / h with the
  // base's steel (E = 210 GPa, nu = 0.3, EN 1993-1-1). The fields are linear,
  // so quadratic elements reproduce them to rounding.
  const double a = 0.01, h = 0.02, delta = 1e-5, nu = 0.3;
  model::Object_2D m;
  rectangle(m, a, h, "Сталь", false);
  prescribeV(m, 1, 0.0);
  prescribeV(m, 3, delta);
  prescribeU(m, 4, 0.0);
  save(m, folder, "cylinder.sdo");
  pinStaticParameters(folder);
  const auto run = folder.batch({"cylinder.sdo", "--task", kStaticAxis, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = readCsv(folder.path() / "res" / "cylinder.csv");
  ASSERT_GT(rows.size(), 4u);
  for (const auto& r : rows) {
    EXPECT_NEAR(r[3], -nu * delta * r[1] / h, 1e-6 * delta) << "u at node " << r[0];
    EXPECT_NEAR(r[4], delta * r[2] / h, 1e-6 * delta) << "v at node " << r[0];
  }
}

TEST(Batch, ElasticBlockUnderTensionInPlaneStrain) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv",
                "solvers/planeharm");
  const ProgramFolder folder(kDist);
  // Steel block 20 mm x 10 mm in plane strain, held at u = 0 on x = 0 and at
  // v = 0 on y = 0, pulled by the normal stress p = 1 MPa on x = 20 mm. The
  // stress is uniform (sigma_xx = p), so with E = 210 GPa, nu = 0.3:
  //   eps_xx = (1 - nu^2) p / E,  eps_yy = -nu (1 + nu) p / E,
  // u = eps_xx x, v = eps_yy y, reproduced by quadratic elements to rounding.
  const double w = 0.02, h = 0.01, p = 1e6, E = 210e9, nu = 0.3;
  model::Object_2D m;
  steelBlock(m, w, h, p);
  save(m, folder, "block.sdo");
  writeText(folder.solvers() / "plane_param.ini", "0\r\n3\r\n 0.00000000000000E+00\r\n");
  const auto run = folder.batch({"block.sdo", "--task", kHarmPlane, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const double exx = (1 - nu * nu) * p / E, eyy = -nu * (1 + nu) * p / E;
  const auto rows = readCsv(folder.path() / "res" / "block.csv");
  ASSERT_GT(rows.size(), 4u);
  for (const auto& r : rows) {
    EXPECT_NEAR(r[3], exx * r[1], 1e-6 * exx * w) << "u at node " << r[0];
    EXPECT_NEAR(r[4], eyy * r[2], 1e-6 * exx * w) << "v at node " << r[0];
  }
}

/// The header line of a CSV file, split at the commas.
std::vector<std::string> csvHeader(const fs::path& path) {
  std::ifstream in(path);
  std::string line, field;
  std::getline(in, line);
  std::vector<std::string> names;
  std::istringstream fields(line);
  while (std::getline(fields, field, ',')) names.push_back(field);
  return names;
}

TEST(Batch, PostprocessedBlockCarriesTheAppliedStressInVtkAndCsv) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv",
                "solvers/planeharm", "solvers/postproc");
  // The steel block of the plane-strain tension case: sigma_xx = p,
  // sigma_yy = 0 everywhere, eps_xx = (1 - nu^2) p / E.
  const double p = 1e6, E = 210e9, nu = 0.3;
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  steelBlock(m, 0.02, 0.01, p);
  save(m, folder, "block.sdo");
  writeText(folder.solvers() / "plane_param.ini", "0\r\n3\r\n 0.00000000000000E+00\r\n");
  const auto run =
      folder.batch({"block.sdo", "--task", kHarmPlane, "--out", "res", "--postprocess"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto header = csvHeader(folder.path() / "res" / "block.csv");
  const auto column = [&](const std::string& name) {
    return std::find(header.begin(), header.end(), name) - header.begin();
  };
  ASSERT_LT(column("Txx"), static_cast<long>(header.size()));
  ASSERT_LT(column("Sxx"), static_cast<long>(header.size()));
  EXPECT_EQ(column("U"), 3);
  const auto rows = readCsv(folder.path() / "res" / "block.csv");
  ASSERT_GT(rows.size(), 4u);
  for (const auto& r : rows) {
    EXPECT_NEAR(r[column("Txx")], p, 1e-6 * p) << "node " << r[0];
    EXPECT_NEAR(r[column("Tyy")], 0, 1e-6 * p) << "node " << r[0];
    EXPECT_NEAR(r[column("Sxx")], (1 - nu * nu) * p / E, 1e-6 * p / E) << "node " << r[0];
  }
  EXPECT_NE(readText(folder.path() / "res" / "block.vtk").find("SCALARS Txx double 1"),
            std::string::npos);
}

TEST(Batch, HarmonicResultRecordsTheFrequencyOfTheRun) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv",
                "solvers/planeharm");
  // The steel block of the tension test driven at 1 kHz, far below its first
  // resonance (tens of kHz), so the run succeeds; the VTK file carries the
  // angular frequency the plane harmonic parameters give and that over 2 pi.
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  steelBlock(m, 0.02, 0.01, 1e6);
  save(m, folder, "block.sdo");
  const double omega = 2000 * M_PI;
  writeText(folder.solvers() / "plane_param.ini", "0\r\n3\r\n 0.62831853071796D+04\r\n");
  const auto run = folder.batch({"block.sdo", "--task", kHarmPlane, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string vtk = readText(folder.path() / "res" / "block.vtk");
  EXPECT_NEAR(vtkFieldValue(vtk, "omega"), omega, 1e-9 * omega);
  EXPECT_NEAR(vtkFieldValue(vtk, "frequency_Hz"), 1000.0, 1e-9);
}

TEST(Batch, FilesOfAnEarlierRunOfTheModelAreReplacedOthersKept) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv",
                "solvers/planeharm");
  // The results folder holds the files of earlier eigenfrequency and
  // frequency-response runs of the same model: after a static run they
  // would pass for its modes and its impedance.
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  steelBlock(m, 0.02, 0.01, 0);
  save(m, folder, "block.sdo");
  fs::create_directories(folder.path() / "res");
  const char* stale[] = {"block_mode01_1234.5Hz.vtk", "block_mode12_7e+04Hz.vtk",
                         "block_eigenfrequencies.csv", "block_impedance.csv",
                         "block_resonances.csv",       "block_capacitances.csv",
                         "block_impedance.png"};
  const char* kept[] = {"notes_mode01_5Hz.vtk", "block_mode1_5Hz.vtk", "block_modeXY_5Hz.vtk",
                        "block_mode01_5Hz.vtk.bak"};
  for (const char* name : stale) writeText(folder.path() / "res" / name, "old\n");
  for (const char* name : kept) writeText(folder.path() / "res" / name, "mine\n");
  writeText(folder.solvers() / "plane_param.ini", "0\r\n3\r\n 0.00000000000000E+00\r\n");
  const auto run = folder.batch({"block.sdo", "--task", kHarmPlane, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : stale) EXPECT_FALSE(fs::exists(folder.path() / "res" / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(folder.path() / "res" / name)) << name;
  EXPECT_TRUE(fs::exists(folder.path() / "res" / "block.vtk"));
}

// An eigenvalue request beyond the limits of DATA19.TXT (an old file with a
// small MAXN) is refused before the search, and the batch ends with the
// program's reason, not with an empty list of frequencies.
TEST(Batch, EigenRequestBeyondItsLimitFailsWithTheReason) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  rectangle(m, 0.01, 0.001, "PZT-4", true);
  potential(m, 1, 0.0);
  potential(m, 3, 0.0);
  prescribeU(m, 4, 0.0);
  prescribeV(m, 1, 0.0);
  save(m, folder, "limited.sdo");
  writeText(folder.solvers() / "DATA19.TXT",
            "    0\r\n   40\r\n   10\r\n 3000\r\n 0.10000000000000D-07\r\n 0.60000000000000D+06\r\n"
            "    3\r\n    1\r\n    1\r\n 0.00000000000000D+00\r\n 0.00000000000000D+00\r\n");
  const auto run = folder.batch({"limited.sdo", "--task", kModesAxis, "--out", "res"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastLine(run.err).find("MAXN = 40"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "res" / "limited_eigenfrequencies.csv"));
}

/// A PZT-4 disc of radius 10 mm and thickness 1 mm, electrodes shorted, with
/// an eigenvalue request for 3 values nearest above omega = 6e5 rad/s (95 kHz,
/// below the radial mode and far above the rigid axial shift), one pass.
void thinDisc(const ProgramFolder& folder) {
  model::Object_2D m;
  rectangle(m, 0.01, 0.001, "PZT-4", true);
  potential(m, 1, 0.0);
  potential(m, 3, 0.0);
  prescribeU(m, 4, 0.0);
  save(m, folder, "thin_disc.sdo");
  writeText(folder.solvers() / "DATA19.TXT",
            "    0\r\n 5000\r\n   10\r\n 3000\r\n 0.10000000000000D-07\r\n 0.60000000000000D+06\r\n"
            "    3\r\n    1\r\n    1\r\n 0.00000000000000D+00\r\n 0.00000000000000D+00\r\n");
}

TEST(Batch, PostprocessAddsTheDerivedQuantitiesToEveryModesFiles) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis", "solvers/postproc");
  const ProgramFolder folder(kDist);
  thinDisc(folder);
  const auto run =
      folder.batch({"thin_disc.sdo", "--task", kModesAxis, "--out", "res", "--postprocess"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto header = csvHeader(folder.path() / "res" / "thin_disc.csv");
  const auto column = [&](const std::string& name) {
    return std::find(header.begin(), header.end(), name) - header.begin();
  };
  for (const char* name : {"Sxx_1", "Stt_1", "Ttt_1", "khom_1", "Sxx_2", "Stt_3"})
    EXPECT_LT(column(name), static_cast<long>(header.size())) << name;
  // Each mode's quantities are its own: the strains of modes 1 and 2 differ.
  const auto rows = readCsv(folder.path() / "res" / "thin_disc.csv");
  ASSERT_FALSE(rows.empty());
  double difference = 0;
  for (const auto& r : rows)
    difference = std::max(difference, std::fabs(r[column("Sxx_1")] - r[column("Sxx_2")]));
  EXPECT_GT(difference, 0.0);
  for (const auto& entry : fs::directory_iterator(folder.path() / "res"))
    if (entry.path().extension() == ".vtk") {
      EXPECT_NE(readText(entry.path()).find("SCALARS Ttt double 1"), std::string::npos)
          << entry.path();
    }
}

TEST(Batch, ThinPiezoDiscRadialResonanceMatchesThePlanarFrequencyConstant) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  // PZT-4 disc, diameter D = 20 mm, thickness 1 mm (D/t = 20), both faces
  // electroded and shorted. Its first radial resonance is the planar
  // frequency constant over the diameter, fr D = 2294 Hz m (thin-disc
  // relation eta J0(eta) = (1 - sigma) J1(eta), IEEE Std 176, with PZT-4's
  // s11E, s12E; see the materials notes): fr = 114.7 kHz. The thin-disc
  // relation neglects the thickness, which lowers the frequency by well
  // under 1 % at D/t = 20; 3 % is allowed.
  const double a = 0.01;
  thinDisc(folder);
  const auto run = folder.batch({"thin_disc.sdo", "--task", kModesAxis, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto modes = readCsv(folder.path() / "res" / "thin_disc_eigenfrequencies.csv");
  ASSERT_FALSE(modes.empty());
  const double expected = 2294.0 / (2 * a);
  double nearest = 0;
  for (const auto& r : modes) {
    EXPECT_NEAR(r[2], r[1] / (2 * M_PI), 1e-9 * r[1]);
    if (std::fabs(r[2] - expected) < std::fabs(nearest - expected)) nearest = r[2];
  }
  EXPECT_NEAR(nearest, expected, 0.03 * expected);
  // One VTK file per mode with the frequency in its name and field data, and
  // three columns per mode in the nodal CSV.
  int vtkFiles = 0;
  for (const auto& entry : fs::directory_iterator(folder.path() / "res")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("thin_disc_mode", 0) == 0 && name.size() > 6 &&
        name.substr(name.size() - 6) == "Hz.vtk") {
      ++vtkFiles;
      EXPECT_NE(readText(entry.path()).find("frequency_Hz 1 1 double"), std::string::npos);
    }
  }
  EXPECT_EQ(vtkFiles, static_cast<int>(modes.size()));
  const auto nodal = readCsv(folder.path() / "res" / "thin_disc.csv");
  ASSERT_FALSE(nodal.empty());
  EXPECT_EQ(nodal[0].size(), 3 + 3 * modes.size());
}

TEST(Batch, ShippedPlateWithHoleRunsThroughThePlaneSolver) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv", "solvers/planeharm",
                "examples/plate_with_hole.sdo");
  const ProgramFolder folder(kDist);
  // Static run: plane strain, memory scheme 3, omega 0.
  writeText(folder.solvers() / "plane_param.ini", "0\r\n3\r\n 0.00000000000000E+00\r\n");
  const auto run =
      folder.batch({"examples/plate_with_hole.sdo", "--task", kHarmPlane, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = readCsv(folder.path() / "res" / "plate_with_hole.csv");
  ASSERT_GT(rows.size(), 8u);
  double largest = 0;
  for (const auto& r : rows) {
    // No node inside the hole (0.03..0.07 x 0.015..0.035).
    EXPECT_FALSE(r[1] > 0.03 && r[1] < 0.07 && r[2] > 0.015 && r[2] < 0.035) << r[1] << " " << r[2];
    largest = std::max({largest, std::fabs(r[3]), std::fabs(r[4])});
  }
  EXPECT_GT(largest, 0) << "the loaded plate moves";
}

// ---- failures that name their reason ------------------------------------------

TEST(Batch, UnmeshableModelFailsWithTheTriangulatorsMessage) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv");
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  rectangle(m, 1, 1, "Сталь", false);
  m.Edges.add(1, 3);
  m.Edges.add(2, 4);  // crosses the edge 1-3
  save(m, folder, "crossed.sdo");
  const auto run = folder.batch({"crossed.sdo", "--task", kStaticAxis});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastLine(run.err).find("TORVIS триангулятор: Рёбра 5 и 6 пересекаются"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "crossed_results"))
      << "nothing is written for a failed run";
}

TEST(Batch, SolverProgramThatCannotStartDoesNotPassOffOldResults) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  pinStaticParameters(folder);
  // The program is gone, but an earlier run left its result file behind.
  fs::remove(folder.solvers() / "static_axis");
  std::string stale;
  for (int i = 1; i <= 5000; ++i) stale += std::to_string(i) + " 1.0E+00 2.0E+00 3.0E+00\r\n";
  writeText(folder.solvers() / "DEFORM.TXT", stale);
  const auto run = folder.batch({"examples/disc.sdo", "--task", kStaticAxis, "--out", "res"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(lastLine(run.err).rfind("torvis-batch: ошибка: ", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "res")) << "no results from an earlier run";
}

TEST(Batch, UnsupportedBodyIsReportedNotWritten) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis");
  const ProgramFolder folder(kDist);
  pinStaticParameters(folder);
  // No displacement is held anywhere: the body can move as a whole along
  // the axis and the static system is singular.
  model::Object_2D m;
  rectangle(m, 0.01, 0.02, "Сталь", false);
  model::EdgeProps& top = m.Edges.get(3)->Props;
  top.SigmaNKind = 1;
  top.SigmaN_s1 = top.SigmaN_s2 = 1e6;
  save(m, folder, "floating.sdo");
  const auto run = folder.batch({"floating.sdo", "--task", kStaticAxis, "--out", "res"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(lastLine(run.err).find("вырожден"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "res"));
}

TEST(Batch, SecondRunInTheSharedSolversFolderIsRefused) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  // Another run holds the solvers folder.
  const int fd = ::open((folder.solvers() / "torvis-batch.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto run = folder.batch({"examples/disc.sdo", "--task", kStaticAxis, "--shared-solvers"});
  ::close(fd);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastLine(run.err).find("уже идёт другой расчёт"), std::string::npos) << run.err;
}

TEST(Batch, AreaWithoutAMaterialOfTheBaseIsRefusedBeforeSolving) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv");
  const ProgramFolder folder(kDist);
  model::Object_2D m;
  rectangle(m, 1, 1, "Неизвестный сплав", false);
  save(m, folder, "unknown.sdo");
  const auto run = folder.batch({"unknown.sdo", "--task", kStaticAxis});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("материала \"Неизвестный сплав (=0)\" нет в базе"), std::string::npos)
      << run.err;
  EXPECT_NE(lastLine(run.err).find("Для области \"Тело\" не задан материал."), std::string::npos)
      << run.err;
}

// A fresh installation (no DATA19.TXT yet) computes the six lowest modes of
// the shipped disc meshed into more than 20,000 nodes: the user only sets
// the number of eigenvalues in the options window, which writes the file
// with the window's initial values otherwise (no limit on N or NEV). One of
// the six is the first radial resonance of the shorted disc, at the planar
// frequency constant over the diameter (2294 Hz m / 20 mm = 114.7 kHz).
TEST(Batch, FreshInstallationFindsSixModesOfATwentyThousandNodeDisc) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  ASSERT_FALSE(fs::exists(folder.solvers() / "DATA19.TXT"));
  writeText(folder.solvers() / "meshgen.ini", "[Triangulator]\r\nDefaultMaxArea=3.8e-10\r\n");
  writeText(folder.solvers() / "DATA19.TXT",
            "    0\r\n    0\r\n    0\r\n 3000\r\n 1.00000000000000E-08\r\n"
            " 0.00000000000000E+00\r\n    6\r\n    1\r\n    1\r\n 0.00000000000000E+00\r\n"
            " 0.00000000000000E+00\r\n");
  const auto run = folder.batch({"examples/disc.sdo", "--task", kModesAxis, "--out", "res"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(readCsv(folder.path() / "res" / "disc.csv").size(), 20000u);
  const auto modes = readCsv(folder.path() / "res" / "disc_eigenfrequencies.csv");
  ASSERT_EQ(modes.size(), 6u);
  const double radial = 2294.0 / 0.02;
  double nearest = 0;
  for (std::size_t j = 0; j < modes.size(); ++j) {
    EXPECT_GT(modes[j][2], 0.0);
    if (j > 0) { EXPECT_GT(modes[j][2], modes[j - 1][2]); }
    if (std::fabs(modes[j][2] - radial) < std::fabs(nearest - radial)) nearest = modes[j][2];
  }
  EXPECT_NEAR(nearest, radial, 0.03 * radial);
}

}  // namespace
}  // namespace batch_test
