// Runs every driver script in tests/sim/scripts; script_runner.hpp says how a script reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "script_runner.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(BONERUN_SOURCE_DIR) / "tests/sim/scripts";

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kScripts))
        if (entry.path().extension() == ".jsonl") names.push_back(entry.path().filename().string());
    // Directory iteration gives its entries in no specified order, so the sort is what keeps the
    // list of cases the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class DriverScript : public ::testing::TestWithParam<std::string> {};

TEST_P(DriverScript, MeetsItsExpectations) {
    for (const std::string& fault : runDriverScript(kScripts / GetParam()))
        ADD_FAILURE() << fault;
}

// Cuts the name at its first dot and turns what gtest does not take into underscores:
// boss-kick.jsonl becomes boss_kick. Two scripts must still differ after that, since gtest wants
// each name in a suite to be unique.
std::string testNameOf(const ::testing::TestParamInfo<std::string>& script) {
    std::string name = script.param.substr(0, script.param.find('.'));
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriverScript, ::testing::ValuesIn(scriptNames()), testNameOf);
