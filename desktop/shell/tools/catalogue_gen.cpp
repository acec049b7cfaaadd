// catalogue_gen [--quality Q] --output FILE FOLDER
// Writes the embedded asset catalogue's source for every file below FOLDER.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/catalogue_builder.hpp"

int main(int argc, char** argv) {
  int quality = 11;
  std::string output, folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag given last has no value to take, so it fails this test and falls through to the
    // unexpected-argument branch.
    if (arg == "--quality" && i + 1 < argc) {
      quality = std::atoi(argv[++i]);
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (folder.empty() && !arg.starts_with("--")) {
      // Only the first bare argument is taken; a second finds the folder already set and is
      // rejected.
      folder = arg;
    } else {
      std::fprintf(stderr, "catalogue_gen: unexpected argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (output.empty() || folder.empty() || quality < 0 || quality > 11) {
    std::fprintf(stderr, "usage: catalogue_gen [--quality 0-11] --output FILE FOLDER\n");
    return 2;
  }
  // With an error code the check does not throw, and a path that cannot be examined is reported as
  // missing.
  std::error_code exists_ec;
  if (!std::filesystem::exists(std::filesystem::path(folder) / "index.html", exists_ec)) {
    std::fprintf(stderr, "catalogue_gen: %s/index.html is missing; build the front end first (npm run build)\n",
                 folder.c_str());
    return 1;
  }
  auto files = vantrel::catalogue::read_folder(folder);
  if (!files) {
    std::fprintf(stderr, "catalogue_gen: %s\n", files.error().message.c_str());
    return 1;
  }
  // The files arrive sorted by key and the layout search starts from a fixed seed, so unchanged
  // input keeps its slot order between runs.
  auto built = vantrel::catalogue::build_catalogue(files.value(), quality);
  if (!built) {
    std::fprintf(stderr, "catalogue_gen: %s\n", built.error().message.c_str());
    return 1;
  }
  const std::string source = vantrel::catalogue::catalogue_source(built.value());
  // The temporary file sits beside the output, so the rename stays within one folder and a failed
  // write leaves an earlier output untouched.
  const std::string temp = output + ".tmp";
  {
    // The enclosing block destroys the stream, and so closes the file, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << source;
    if (!out) {
      std::fprintf(stderr, "catalogue_gen: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "catalogue_gen: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
