// Writes the worst-case project cut to its first N regions, for measuring
// zonemark-compile from outside (bench/cli_read_cost.sh).
#include <iostream>
#include <string>

#include "bench/worst_case.h"
#include "core/document/project_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bench_make_project OUT.zon REGIONS\n";
    return 2;
  }
  zm::Document doc = zm::bench::WorstCaseDocument();
  const int regions = std::stoi(argv[2]);
  while (doc.store.count() > regions) doc.store.RemoveAt(doc.store.count());
  doc.image_path = "worst-case.gif";
  const zm::WriteOutcome out = zm::WriteProjectFile(argv[1], doc);
  if (!out.ok) std::cerr << out.error << "\n";
  return out.ok ? 0 : 1;
}
