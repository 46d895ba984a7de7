// Converts the readable materials table into a materials base file:
//   make_materials_base <table> <Materials.mb>
// The base is written to a temporary file next to the target and renamed
// over it, so a failed run leaves the previous base intact.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "materials/materials_table.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_materials_base <table> <Materials.mb>\n";
    return 2;
  }
  const std::string tableName = argv[1];
  const std::filesystem::path baseName = argv[2];
  try {
    std::ifstream table(tableName);
    if (!table) throw platform::IoError(tableName, "cannot open the table");
    const std::string bytes =
        materials::encodeMaterialsBase(materials::readMaterialsTable(table, tableName));

    std::filesystem::path temp = baseName;
    temp += ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) throw platform::IoError(temp.string(), "cannot write the materials base");
    }
    platform::removeOtherCaseVariants(baseName);
    std::filesystem::rename(temp, baseName);
  } catch (const std::exception& e) {
    std::cerr << "make_materials_base: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
