#pragma once
// Torvis_Solver_DLL: the host's wrapper of one loaded plug-in library.
//
// Construction loads the library and queries its identity entries in the
// order ISSOLVER, ISMESHGENERATOR, GETTASKTYPE, GETDIMNUM, GetVerMinor,
// GetVerMajor, GETDESCRIPTION; a missing entry leaves its default (false,
// -1, 0, empty). The wrapper is valid when the library loaded and exports
// ISSOLVER or ISMESHGENERATOR; an exception from a query makes it invalid.
// The command entries are looked up when called; a missing one does nothing.
// Exceptions escaping Solve2D and BuildMesh2D are discarded; those of ABOUT,
// SetOptions and SetConfiguration reach the caller. The destructor unloads
// the library. A wrapper lives for one scan step or one command.
//
// The description string is assigned by the plug-in into the wrapper's own
// string (one shared C++ runtime, one heap) and owned by the wrapper.
#include <string>

#include "platform/dynamic_library.h"
#include "plugin_host/plugin_contract.h"

class Torvis_Solver_DLL {
 public:
  explicit Torvis_Solver_DLL(std::string fileName);
  ~Torvis_Solver_DLL() = default;  // the library member unloads
  Torvis_Solver_DLL(const Torvis_Solver_DLL&) = delete;
  Torvis_Solver_DLL& operator=(const Torvis_Solver_DLL&) = delete;

  const std::string& FileName() const { return fileName_; }
  bool Valid() const { return valid_; }
  bool IsSolver() const { return isSolver_; }
  bool IsMeshGenerator() const { return isMeshGenerator_; }
  int TaskTypeCode() const { return taskTypeCode_; }
  int DimNum() const { return dimNum_; }
  const std::string& Description() const { return description_; }
  int VerMajor() const { return verMajor_; }
  int VerMinor() const { return verMinor_; }

  void ABOUT();
  void SetConfiguration();
  void SetOptions();
  /// Calls the plug-in with the address of the host's model variable.
  void Solve2D(TorvisModelRef model);
  void BuildMesh2D(TorvisModelRef model);

 private:
  void query();

  std::string fileName_;
  platform::DynamicLibrary library_;
  bool valid_ = false;
  bool isSolver_ = false;
  bool isMeshGenerator_ = false;
  int taskTypeCode_ = -1;
  int dimNum_ = -1;
  std::string description_;
  int verMajor_ = 0;
  int verMinor_ = 0;
};
