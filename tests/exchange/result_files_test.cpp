// Readers of the solver programs' result files, on small hand-written files.
#include "exchange/result_files.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/io_error.h"
#include "tests/support/test_folder.h"

using namespace exchange;
using test_support::TestFolder;
using test_support::writeFile;

TEST(ResultFiles, NodalLines) {
  struct Case {
    const char* line;
    bool ok;
    long long node;
    double u, v, phi;
  };
  const Case cases[] = {
      {"    1  0.10000000000000E+01  0.20000000000000E+01 -0.30000000000000E+01\r", true, 1, 1.0,
       2.0, -3.0},
      // Wide node number, the Fortran three-digit exponent without its letter, a D exponent.
      {"123456  0.10000000000000-119  0.5D+02  0.00000000000000E+00", true, 123456, 1e-120, 50.0,
       0.0},
      {"    3 1 2 3 and more", true, 3, 1.0, 2.0, 3.0},
      {"    2  0.1E+01  0.2E+01", false, 0, 0, 0, 0},
      {"    x  1 2 3", false, 0, 0, 0, 0},
      {"    4  1 NaN 3", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto parsed = parseNodalLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->node, c.node);
    EXPECT_DOUBLE_EQ(parsed->values[0], c.u) << c.line;
    EXPECT_DOUBLE_EQ(parsed->values[1], c.v) << c.line;
    EXPECT_DOUBLE_EQ(parsed->values[2], c.phi) << c.line;
  }
}

TEST(ResultFiles, WordsOfAModeFile) {
  TestFolder t("exchange_words");
  writeFile(t.path() / "deformf.txt",
            "2\r\n    1 0.1E+01 0.2E+01 0.3E+01\r\n"
            "    2 0.4E+01 0.5E+01 0.60000000000000-119 tail\r\n");
  ResultWords in(t.path(), "DEFORMF.TXT");
  EXPECT_EQ(in.integer(), 2);
  in.nextLine();
  const NodalLine first = in.nodalLine();
  EXPECT_EQ(first.node, 1);
  EXPECT_DOUBLE_EQ(first.values[2], 3.0);
  const NodalLine second = in.nodalLine();
  EXPECT_EQ(second.node, 2);
  EXPECT_DOUBLE_EQ(second.values[0], 4.0);
  EXPECT_DOUBLE_EQ(second.values[2], 6e-120);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(in.integer(), 0) << "past the end every number is 0";
  EXPECT_EQ(in.real(), 0.0);
}

TEST(ResultFiles, WordsReportTheLineAndTheWord) {
  TestFolder t("exchange_words_bad");
  writeFile(t.path() / "DEFORM.TXT", "    1 0.1E+01 0.2E+01 0.3E+01\n    2 0.1E+01 abc 0.3\n");
  ResultWords in(t.path(), "DEFORM.TXT");
  in.nodalLine();
  try {
    in.nodalLine();
    FAIL() << "a word that is no number was read";
  } catch (const platform::IoError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("DEFORM.TXT"), std::string::npos) << what;
    EXPECT_NE(what.find("line 2"), std::string::npos) << what;
    EXPECT_NE(what.find("\"abc\""), std::string::npos) << what;
  }
  EXPECT_THROW(ResultWords(t.path(), "DEFORMF.TXT"), platform::IoError);
}

TEST(ResultFiles, NodalLineCountStopsAtTheFirstOtherLine) {
  TestFolder t("exchange_count");
  writeFile(t.path() / "deform.txt",
            "    1 0.1E+01 0.2E+01 0.3E+01\r\n    2 0.1E+01 0.10000000000000-119 0.3E+01\r\n"
            "    3 0 0 0\r\ngarbage\r\n    4 0 0 0\r\n");
  EXPECT_EQ(countNodalResultLines((t.path() / "DEFORM.TXT").string()), 3);
  EXPECT_EQ(countNodalResultLines((t.path() / "NONE.TXT").string()), 0);
}

TEST(ResultFiles, FailedStepsOfTheRunLog) {
  TestFolder t("exchange_log");
  writeFile(t.path() / "REZULT1.TXT", " IFLAG  0\r\n IFLAG -3\r\nNEQNS=   12\r\n IFLAG  2\r\n");
  EXPECT_EQ(failedSolutionSteps((t.path() / "rezult1.txt").string()), (std::vector<int>{-3, 2}));
  EXPECT_TRUE(failedSolutionSteps((t.path() / "NONE.TXT").string()).empty());
}

TEST(ResultFiles, EigenfrequencyListAndRunFrequency) {
  TestFolder t("exchange_freq");
  writeFile(t.path() / "DATA1000.TXT",
            "  0.12345678901234D+05\r\n 0.5E+01\r\n inf\r\n 0.2D+01\r\n");
  const auto omegas = readAngularFrequencies((t.path() / "data1000.txt").string());
  ASSERT_TRUE(omegas);
  ASSERT_EQ(omegas->size(), 2u);
  EXPECT_DOUBLE_EQ((*omegas)[0], 12345.678901234);
  EXPECT_DOUBLE_EQ((*omegas)[1], 5.0);
  EXPECT_FALSE(readAngularFrequencies((t.path() / "NONE.TXT").string()));

  writeFile(t.path() / "DATA1.TXT", "    2\r\n    3\r\n 6.28318530717959E+00\r\n");
  const auto omega = readRunAngularFrequency((t.path() / "data1.txt").string());
  ASSERT_TRUE(omega);
  EXPECT_DOUBLE_EQ(*omega, 6.28318530717959);
  writeFile(t.path() / "SHORT.TXT", "    2\r\n    3\r\n");
  EXPECT_FALSE(readRunAngularFrequency((t.path() / "SHORT.TXT").string()));
}
