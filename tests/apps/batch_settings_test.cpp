// torvis-batch with settings on the command line, runs side by side and
// parameter studies. Each run works in a private folder: the settings reach
// the run's copies of the parameter files and the results, the program
// folder's files stay as they were, and runs started together give what
// they give alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_models.h"
#include "model/shape_file.h"
#include "program_folder.h"
#include "tests/support/program_run.h"

namespace batch_test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TORVIS_SOURCE_DIR;

/// Every file below `folder` with its contents.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = readText(entry.path());
  return files;
}

/// Line `n` (1-based) of a text file, without its line end.
std::string lineOf(const fs::path& file, int n) {
  std::istringstream in(readText(file));
  std::string line;
  for (int k = 0; k < n && std::getline(in, line);) ++k;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

double fortranNumber(std::string text) {
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'E';
  return std::strtod(text.c_str(), nullptr);
}

/// The element count the batch reports after meshing.
int elementCount(const std::string& err) {
  std::smatch m;
  static const std::regex pattern("элементов ([0-9]+)");
  return std::regex_search(err, m, pattern) ? std::stoi(m[1]) : -1;
}

/// A PZT disc of radius 10 mm and thickness 1 mm times `scale`, both faces
/// electroded at 0 V, held axially on its lower face.
void shortedDisc(model::Object_2D& m, const std::string& material, double scale) {
  rectangle(m, 0.01 * scale, 0.001 * scale, material, true);
  potential(m, 1, 0.0);
  potential(m, 3, 0.0);
  prescribeV(m, 1, 0.0);
}

double largestMagnitude(const std::vector<std::vector<double>>& rows, std::size_t column) {
  double most = 0;
  for (const auto& r : rows) most = std::max(most, std::fabs(r[column]));
  return most;
}

TEST(BatchSettings, EachSettingReachesItsRunAndNotTheInstallation) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/planeharm.slv",
                "solvers/planeharm", "solvers/axismodes.slv", "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  const auto installed = snapshot(folder.solvers());
  model::Object_2D block;
  steelBlock(block, 0.02, 0.01, 1e6);
  save(block, folder, "block.sdo");
  model::Object_2D disc;
  shortedDisc(disc, "PZT-4", 1);
  save(disc, folder, "disc.sdo");

  // --frequency: line 3 of the run's DATA1.TXT and the results' frequency.
  const auto harmonic = folder.batch({"block.sdo", "--task", kHarmPlane, "--frequency", "1000",
                                      "--workdir", "w1", "--out", "r1"});
  ASSERT_EQ(harmonic.exitCode, 0) << harmonic.err;
  EXPECT_NEAR(fortranNumber(lineOf(folder.path() / "w1" / "DATA1.TXT", 3)), 2000 * M_PI, 1e-9);
  EXPECT_NEAR(vtkFieldValue(readText(folder.path() / "r1" / "block.vtk"), "frequency_Hz"), 1000,
              1e-9);

  // --plane-stress / --plane-strain: the block pulled by p stretches by
  // p w / E in plane stress and by p w (1 - nu^2) / E in plane strain.
  const auto stress = folder.batch({"block.sdo", "--task", kHarmPlane, "--plane-stress",
                                    "--workdir", "w2", "--out", "r2"});
  const auto strain = folder.batch({"block.sdo", "--task", kHarmPlane, "--plane-strain",
                                    "--out", "r3"});
  ASSERT_EQ(stress.exitCode, 0) << stress.err;
  ASSERT_EQ(strain.exitCode, 0) << strain.err;
  EXPECT_EQ(lineOf(folder.path() / "w2" / "DATA1.TXT", 1), "2");
  const double nu = 0.3;
  EXPECT_NEAR(largestMagnitude(readCsv(folder.path() / "r2" / "block.csv"), 3) /
                  largestMagnitude(readCsv(folder.path() / "r3" / "block.csv"), 3),
              1 / (1 - nu * nu), 1e-6);

  // --modes: that many eigenfrequencies; --range: the sweep request.
  const auto modes = folder.batch({"disc.sdo", "--task", kModesAxis, "--modes", "4", "--out",
                                   "r4"});
  ASSERT_EQ(modes.exitCode, 0) << modes.err;
  EXPECT_EQ(readCsv(folder.path() / "r4" / "disc_eigenfrequencies.csv").size(), 4u);
  const auto range = folder.batch({"disc.sdo", "--task", kModesAxis, "--range", "50000:300000",
                                   "--workdir", "w5", "--out", "r5"});
  EXPECT_EQ(lineOf(folder.path() / "w5" / "DATA19.TXT", 1), "    1");
  EXPECT_NEAR(fortranNumber(lineOf(folder.path() / "w5" / "DATA19.TXT", 10)), 1e5 * M_PI, 1e-6);
  EXPECT_NEAR(fortranNumber(lineOf(folder.path() / "w5" / "DATA19.TXT", 11)), 6e5 * M_PI, 1e-6);

  // --element-area: a finer mesh than the default.
  const auto coarse = folder.batch({"block.sdo", "--task", kHarmPlane, "--out", "r6"});
  const auto fine = folder.batch({"block.sdo", "--task", kHarmPlane, "--element-area", "5e-8",
                                  "--min-angle", "25", "--out", "r7"});
  ASSERT_EQ(fine.exitCode, 0) << fine.err;
  EXPECT_GT(elementCount(fine.err), 2 * elementCount(coarse.err)) << coarse.err << fine.err;

  // --solver: the factorisation path reaches the programs' parameter files,
  // and both paths give the same answer.
  const auto sparse = folder.batch({"block.sdo", "--task", kHarmPlane, "--solver", "sparse",
                                    "--workdir", "w8", "--out", "r8"});
  const auto envelope = folder.batch({"block.sdo", "--task", kHarmPlane, "--solver", "envelope",
                                      "--out", "r9"});
  ASSERT_EQ(sparse.exitCode, 0) << sparse.err;
  ASSERT_EQ(envelope.exitCode, 0) << envelope.err;
  EXPECT_EQ(lineOf(folder.path() / "w8" / "DATA1.TXT", 4), "2");
  const auto sparseRows = readCsv(folder.path() / "r8" / "block.csv");
  const auto envelopeRows = readCsv(folder.path() / "r9" / "block.csv");
  ASSERT_EQ(sparseRows.size(), envelopeRows.size());
  const double scale = largestMagnitude(envelopeRows, 3);
  for (std::size_t k = 0; k < sparseRows.size(); ++k)
    for (std::size_t c = 3; c <= 4; ++c)
      EXPECT_NEAR(sparseRows[k][c], envelopeRows[k][c], 1e-10 * scale) << "node " << k + 1;
  const auto sparseModes = folder.batch({"disc.sdo", "--task", kModesAxis, "--solver", "sparse",
                                         "--modes", "4", "--workdir", "w10", "--out", "r10"});
  const auto envelopeModes = folder.batch({"disc.sdo", "--task", kModesAxis, "--solver",
                                           "envelope", "--modes", "4", "--out", "r11"});
  ASSERT_EQ(sparseModes.exitCode, 0) << sparseModes.err;
  ASSERT_EQ(envelopeModes.exitCode, 0) << envelopeModes.err;
  EXPECT_EQ(std::stoi(lineOf(folder.path() / "w10" / "DATA19.TXT", 12)), 2);
  const auto sparseFrequencies = readCsv(folder.path() / "r10" / "disc_eigenfrequencies.csv");
  const auto envelopeFrequencies = readCsv(folder.path() / "r11" / "disc_eigenfrequencies.csv");
  ASSERT_EQ(sparseFrequencies.size(), 4u);
  ASSERT_EQ(envelopeFrequencies.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_NEAR(sparseFrequencies[k][2], envelopeFrequencies[k][2],
                1e-8 * envelopeFrequencies[k][2])
        << "mode " << k + 1;

  EXPECT_EQ(snapshot(folder.solvers()), installed) << "a run changed the installation's files";
}

// The same failure in the user's language: Russian by default and for a
// Russian locale, English for any other.
TEST(BatchLanguage, MessagesFollowTheLocale) {
  REQUIRE_BUILT("torvis-batch", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  const auto run = [&](const std::string& locale, const std::vector<std::string>& arguments) {
    std::string command = "cd " + test_support::shellQuoted(folder.path().string());
    command += " && LC_ALL=" + locale;
    command += " ./torvis-batch";
    for (const std::string& a : arguments) {
      command += ' ';
      command += test_support::shellQuoted(a);
    }
    command += " 2>lang.err >lang.out";
    const int status = std::system(command.c_str());
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          readText(folder.path() / "lang.err") + readText(folder.path() / "lang.out"));
  };
  const std::vector<std::string> badModes = {"m.sdo", "--task", "X", "--modes", "2.5"};
  for (const char* russian : {"C.UTF-8", "ru_RU.UTF-8", "POSIX"}) {
    const auto [code, text] = run(russian, badModes);
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("--modes ждёт целое число от 1 до 99999, а не \"2.5\""), std::string::npos)
        << russian << ": " << text;
  }
  for (const char* other : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    const auto [code, text] = run(other, badModes);
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("--modes takes a whole number from 1 to 99999, not \"2.5\""),
              std::string::npos)
        << other << ": " << text;
  }
  const auto missing = run("en_US.UTF-8", {"none.sdo", "--task", kStaticAxis});
  EXPECT_EQ(missing.first, 1);
  EXPECT_NE(missing.second.find("torvis-batch: error: no model file"), std::string::npos)
      << missing.second;
  EXPECT_NE(run("en_US.UTF-8", {"--help"}).second.find("computes a model without windows"),
            std::string::npos);
  EXPECT_NE(run("ru_RU.UTF-8", {"--help"}).second.find("расчёт модели без окон"),
            std::string::npos);
}

TEST(BatchSettings, SettingThatDoesNotFitTheTaskIsACommandLineError) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  const auto run =
      folder.batch({"examples/disc.sdo", "--task", kStaticAxis, "--modes", "4", "--out", "res"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(lastLine(run.err).find("--modes относится к задачам на собственные частоты"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "res"));
}


TEST(BatchSideBySide, EightRunsAtOnceGiveWhatEachGivesAlone) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  const auto installed = snapshot(folder.solvers());
  std::vector<std::string> names;
  for (const char* material : {"PZT-4", "PZT-5A"})
    for (double scale : {0.5, 1.0, 2.0, 4.0}) {
      model::Object_2D m;
      shortedDisc(m, material, scale);
      names.push_back(std::string("disc_") + material + "_" + std::to_string(int(scale * 2)));
      save(m, folder, names.back() + ".sdo");
    }
  auto arguments = [&](const std::string& name, const std::string& out) {
    return std::vector<std::string>{name + ".sdo", "--task", kModesAxis, "--modes", "3", "--out",
                                    out + "/" + name};
  };
  for (const std::string& name : names) {
    const auto run = folder.batch(arguments(name, "alone"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  std::vector<pid_t> runs;
  for (const std::string& name : names)
    runs.push_back(folder.start(arguments(name, "together"), name + ".log"));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    int status = 0;
    ASSERT_EQ(::waitpid(runs[k], &status, 0), runs[k]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << readText(folder.path() / (names[k] + ".log"));
  }
  for (const std::string& name : names)
    for (const std::string& file : {name + ".csv", name + "_eigenfrequencies.csv"})
      EXPECT_EQ(readText(folder.path() / "together" / name / file),
                readText(folder.path() / "alone" / name / file))
          << file;
  EXPECT_EQ(snapshot(folder.solvers()), installed) << "a run left files in solvers/";
}

// ---- parameter studies --------------------------------------------------------

struct StudyRowResult {
  std::string model, status;
  std::vector<double> frequencies;
};

std::vector<StudyRowResult> readStudyResults(const fs::path& file) {
  std::istringstream in(readText(file));
  std::string line;
  std::getline(in, line);
  std::vector<StudyRowResult> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    StudyRowResult r;
    r.model = fields.at(1);
    r.status = fields.at(2);
    for (std::size_t c = 7; c < fields.size(); ++c)
      if (!fields[c].empty()) r.frequencies.push_back(std::stod(fields[c]));
    rows.push_back(r);
  }
  return rows;
}

TEST(BatchStudy, ScaledDiscsScaleTheirFrequenciesAndTheClusterScriptsAgree) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  // Four sizes (powers of two: the scaled geometry, and so the mesh, is
  // exact) of three piezoceramics, the element size scaled with the square
  // of the size. Geometric similarity: f times the size is the same.
  const double scales[] = {0.5, 1, 2, 4};
  const char* materials[] = {"PZT-4", "PZT-5A", "PZT-5H"};
  fs::create_directories(folder.path() / "study" / "models");
  std::string csv = "model,task,element-area,modes\n";
  for (const char* material : materials)
    for (double s : scales) {
      model::Object_2D m;
      shortedDisc(m, material, s);
      const std::string name =
          std::string("disc_") + material + "_" + std::to_string(int(s * 2)) + ".sdo";
      EXPECT_TRUE(model::saveV40(m, (folder.path() / "study" / "models" / name).string()));
      char area[32];
      std::snprintf(area, sizeof area, "%.17g", 2e-8 * s * s);
      csv += "models/" + name + "," + kModesAxis + "," + area + ",3\n";
    }
  writeText(folder.path() / "study" / "discs.csv", csv);

  const auto run = folder.batch({"--study", "study/discs.csv", "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path results = folder.path() / "study" / "discs_results" / "study_results.csv";
  const auto rows = readStudyResults(results);
  ASSERT_EQ(rows.size(), 12u);
  for (std::size_t m = 0; m < 3; ++m)
    for (std::size_t k = 0; k < 4; ++k) {
      const StudyRowResult& r = rows[4 * m + k];
      const StudyRowResult& first = rows[4 * m];
      EXPECT_EQ(r.status, "ok") << r.model;
      ASSERT_EQ(r.frequencies.size(), 3u) << r.model;
      for (std::size_t f = 0; f < 3; ++f)
        EXPECT_NEAR(r.frequencies[f] * scales[k], first.frequencies[f] * scales[0],
                    1e-6 * first.frequencies[f] * scales[0])
            << r.model << " mode " << f + 1;
    }

  // The same study as a Slurm job array (one process a row), then gathered.
  const std::string expected = readText(results);
  fs::remove_all(folder.path() / "study" / "discs_results");
  const fs::path scripts = kSource / "examples" / "cluster";
  const std::string batch = (folder.path() / "torvis-batch").string();
  for (int row = 1; row <= 12; ++row) {
    const std::string command = "cd " + test_support::shellQuoted(folder.path().string()) +
                                " && SLURM_ARRAY_TASK_ID=" + std::to_string(row) +
                                " TORVIS_BATCH=" + test_support::shellQuoted(batch) + " bash " +
                                test_support::shellQuoted((scripts / "study_row.sbatch").string()) +
                                " study/discs.csv >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "row " << row;
  }
  const std::string gather = "cd " + test_support::shellQuoted(folder.path().string()) +
                             " && TORVIS_BATCH=" + test_support::shellQuoted(batch) + " bash " +
                             test_support::shellQuoted((scripts / "study_gather.sbatch").string()) +
                             " study/discs.csv >/dev/null 2>&1";
  EXPECT_EQ(std::system(gather.c_str()), 0);
  EXPECT_EQ(readText(results), expected);
}

// A frequency-response row gathers its capacitances and resonance pairs,
// the same numbers as the row's own files.
TEST(BatchStudy, FrequencyResponseRowGathersItsCapacitancesAndPairs) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisfreq.slv",
                "solvers/freq_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  const std::string sweepTask = "Осесимметричная задача о частотной характеристике";
  writeText(folder.path() / "sweep.csv",
            "model,task,sweep,qm\nexamples/disc.sdo," + sweepTask + ",60000:200000:31,200\n");
  const auto run = folder.batch({"--study", "sweep.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path results = folder.path() / "sweep_results";
  const std::string table = readText(results / "study_results.csv");
  const std::string header = table.substr(0, table.find('\n'));
  EXPECT_EQ(header.rfind(
                "row,model,status,folder,max_abs_U,max_abs_V,max_abs_Phi,C_free_F,C_clamped_F,"
                "fr1_Hz,fa1_Hz,keff1",
                0),
            0u)
      << header;
  const auto gathered = readCsv(results / "study_results.csv");
  const auto capacitances = readCsv(results / "row_1" / "disc_capacitances.csv");
  const auto pairs = readCsv(results / "row_1" / "disc_resonances.csv");
  ASSERT_EQ(gathered.size(), 1u);
  ASSERT_FALSE(pairs.empty());
  EXPECT_NEAR(gathered[0][7], capacitances[0][0], 1e-9 * capacitances[0][0]);
  EXPECT_NEAR(gathered[0][8], capacitances[0][1], 1e-9 * capacitances[0][1]);
  EXPECT_NEAR(gathered[0][9], pairs[0][0], 1e-9 * pairs[0][0]);
  EXPECT_NEAR(gathered[0][10], pairs[0][1], 1e-9 * pairs[0][1]);
  EXPECT_NEAR(gathered[0][11], pairs[0][2], 1e-9);
  // The radial mode of the 20 mm disc: fr D near 2294 Hz m.
  EXPECT_NEAR(gathered[0][9] * 0.02 / 2294.0, 1.0, 0.03);
}

TEST(BatchStudy, FailedRowIsReportedAndTheOthersComplete) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axismodes.slv",
                "solvers/modes_axis");
  const ProgramFolder folder(kDist);
  model::Object_2D good, bare;
  shortedDisc(good, "PZT-4", 1);
  shortedDisc(bare, "", 1);  // no material at all
  save(good, folder, "good.sdo");
  save(bare, folder, "bare.sdo");
  writeText(folder.path() / "two.csv",
            "model,task,modes\nbare.sdo," + kModesAxis + ",2\ngood.sdo," + kModesAxis + ",2\n");
  const auto run = folder.batch({"--study", "two.csv", "--jobs", "1"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const auto rows = readStudyResults(folder.path() / "two_results" / "study_results.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].status.find("не задан материал"), std::string::npos) << rows[0].status;
  EXPECT_TRUE(rows[0].frequencies.empty());
  EXPECT_EQ(rows[1].status, "ok");
  EXPECT_EQ(rows[1].frequencies.size(), 2u);
}

}  // namespace
}  // namespace batch_test
