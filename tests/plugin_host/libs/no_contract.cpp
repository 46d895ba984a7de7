// Test library: exports nothing of the plug-in contract.
extern "C" __attribute__((visibility("default"))) int torvis_unrelated_function() {
  return 7;
}
