// The folders of src/ are layered: a file may include a file of another folder only if nothing
// there leads back to it. A cycle of includes through two folders is what this test catches;
// cycles inside one folder are a design choice of that folder (docs/architecture.md says why).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// A unit is a header and its source file together: "bubble/Bubble".
using Graph = std::map<std::string, std::set<std::string>>;

std::string FolderOf(const std::string& unit) {
  std::string folder = unit.substr(0, unit.find('/'));
  if (folder == "engine") return unit.substr(0, unit.find('/', 7));  // engine/<module>
  return folder;
}

Graph ReadIncludes(const fs::path& src) {
  Graph graph;
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".h" && p.extension() != ".cpp") continue;
    std::string unit = fs::relative(p, src).replace_extension().generic_string();
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string target = fs::path(m[1].str()).replace_extension().generic_string();
      if (target != unit && fs::exists(src / m[1].str())) graph[unit].insert(target);
    }
    graph.try_emplace(unit);
  }
  return graph;
}

// Strongly connected components (Tarjan); each of more than one unit is a cycle.
std::vector<std::vector<std::string>> Cycles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> cycles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end())
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    if (component.size() > 1) cycles.push_back(component);
  };
  for (const auto& [unit, _] : graph)
    if (!index.count(unit)) visit(unit);
  return cycles;
}

TEST(IncludeCycleTest, NoCycleCrossesTwoFolders) {
  const fs::path src = fs::path(MULLOOP_SOURCE_ASSETS).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  Graph graph = ReadIncludes(src);
  ASSERT_GT(graph.size(), 100u);
  for (const auto& cycle : Cycles(graph)) {
    std::set<std::string> folders;
    std::string names;
    for (const std::string& unit : cycle) {
      folders.insert(FolderOf(unit));
      names += " " + unit;
    }
    EXPECT_EQ(folders.size(), 1u) << "include cycle across folders:" << names;
  }
}

TEST(IncludeCycleTest, FindsACycleThroughTwoFolders) {
  Graph graph{{"play/A", {"characters/B"}}, {"characters/B", {"play/A"}}, {"level/C", {}}};
  auto cycles = Cycles(graph);
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].size(), 2u);
}

}  // namespace
