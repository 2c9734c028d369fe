/*
 * Collects component definitions from CIF files into one map keyed by id and writes them out as
 * dictionary entries. Library files are listed, sorted, parsed in parallel and then merged on the
 * calling thread, while a component dictionary is parsed as a single file. Both paths end in add,
 * which drops what the fixed columns cannot hold and settles duplicates by rank. Files that cannot
 * be read and components left out are noted in the shared report.
 */
#include "hetdict/HetDictBuild.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <thread>

#include "hetdict/ComponentReader.h"
#include "hetdict/FreeMolecule.h"
#include "hetdict/HetDictWriter.h"

namespace fs = std::filesystem;

namespace hetdict {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The library names a component's file after it (ALA.cif), or doubles the name where
// the bare one is reserved on some systems (CON_CON.cif).
bool isOwnFile(const fs::path& file, const std::string& id) {
  // For ALA.cif the stem is ALA, and CON_CON.cif matches the id CON through the doubled form;
  // T_save.cif matches neither form of T.
  std::string stem = file.stem().string();
  return sameIgnoringCase(stem, id) || sameIgnoringCase(stem, id + "_" + id);
}

std::vector<fs::path> cifFilesBelow(const std::string& dir, std::error_code& ec) {
  std::vector<fs::path> files;
  // An error while opening or advancing sets ec and ends the walk, so the list may be partial and
  // the caller has to test ec before using it.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".cif")
      files.push_back(it->path());
  }
  // Directory order is unspecified and add keeps the first of equally ranked definitions, so
  // sorting makes that choice repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Parses the files on several threads; results come back in the order of the files,
// so what is built from them does not depend on the scheduling.
std::vector<ReadResult> readAll(const std::vector<fs::path>& files) {
  // Sized up front so that each thread writes only the elements whose index it drew, with no lock
  // and no reallocation.
  std::vector<ReadResult> results(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++)
      results[i] = readComponentFile(files[i].string());
  };
  // hardware_concurrency may return 0, which the clamp turns into 1. The calling thread works too,
  // so an n of 4 starts three others.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < n; ++t)
    threads.emplace_back(work);
  work();
  for (std::thread& t : threads)
    t.join();
  return results;
}

}  // namespace

void HetDictBuild::add(ChemComponent comp, int rank) {
  std::string reason = unwritableReason(comp);
  if (!reason.empty()) {
    ++report_.skipped[reason];
    return;
  }
  auto it = components_.find(comp.id);
  if (it == components_.end()) {
    // The key is copied first because building Ranked moves comp, id included, before emplace
    // would construct the key from it.
    std::string id = comp.id;
    components_.emplace(id, Ranked{std::move(comp), rank});
  } else if (rank > it->second.rank) {
    if (rank == ComponentDictionary && it->second.rank < ComponentDictionary)
      ++report_.replacedByCcd;
    it->second = Ranked{std::move(comp), rank};
  }
}

bool HetDictBuild::addMonomerLibrary(const std::string& dir) {
  std::error_code ec;
  std::vector<fs::path> files = cifFilesBelow(dir, ec);
  if (ec) {
    report_.unreadable.push_back(dir + ": " + ec.message());
    return false;
  }
  std::vector<ReadResult> results = readAll(files);
  for (size_t f = 0; f < files.size(); ++f) {
    const fs::path& file = files[f];
    ReadResult& r = results[f];
    if (!r.ok) {
      report_.unreadable.push_back(file.string() + ": " + r.error);
      continue;
    }
    ++report_.filesRead;
    if (!r.note.empty())
      report_.recovered.push_back(file.string() + ": " + r.note);
    for (ChemComponent& c : r.components) {
      if (completeFreeAminoAcid(c))
        ++report_.completedAminoAcids;
      int rank = isOwnFile(file, c.id) ? LibraryOwnFile : LibraryOtherFile;
      add(std::move(c), rank);
    }
  }
  return true;
}

bool HetDictBuild::addComponentDictionary(const std::string& path) {
  ReadResult r = readComponentFile(path);
  if (!r.ok) {
    report_.unreadable.push_back(path + ": " + r.error);
    return false;
  }
  ++report_.filesRead;
  if (!r.note.empty())
    report_.recovered.push_back(path + ": " + r.note);
  // These definitions are free molecules already, so no completion step runs here.
  for (ChemComponent& c : r.components)
    add(std::move(c), ComponentDictionary);
  return true;
}

const ChemComponent* HetDictBuild::find(const std::string& id) const {
  auto it = components_.find(id);
  return it == components_.end() ? nullptr : &it->second.comp;
}

void HetDictBuild::write(std::ostream& out) const {
  // Lines that are no RESIDUE, CONECT or END record are ignored by readers.
  out << "# hapsel het connection dictionary: " << components_.size()
      << " components, written by hapsel_make_het_dict\n";
  for (const auto& [id, ranked] : components_)
    writeEntry(out, ranked.comp);
}

}  // namespace hetdict
