/*
 * Checks which database path the store picks from XDG_DATA_HOME and HOME. Each case sets or clears
 * both variables for the length of one test, asks for the default path and opens a store there to
 * show that it can be used. When neither variable helps, the answer is the in-memory path and an
 * error is logged.
 */
#include <cstdlib>
#include <optional>

#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"

using namespace eng;
using namespace store_test;

namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has run.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the test passes literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct EnvCase {
    const char* name;
    // dataHomeRelative counts only when dataHomeSet is true.
    bool dataHomeSet, dataHomeRelative, homeSet;
    const char* expected;  // below the temp folder; empty for memory
};

const EnvCase kEnvCases[] = {
    {"DataHome", true, false, true, "data/bonerun/progress.db"},
    {"DataHomeWithoutHome", true, false, false, "data/bonerun/progress.db"},
    {"RelativeDataHomeIsIgnored", true, true, true, "home/.local/share/bonerun/progress.db"},
    {"HomeOnly", false, false, true, "home/.local/share/bonerun/progress.db"},
    {"Neither", false, false, false, ""},
};

void PrintTo(const EnvCase& c, std::ostream* out) {
    const char* dataHome = !c.dataHomeSet ? "unset" : c.dataHomeRelative ? "relative" : "set";
    *out << c.name << " (XDG_DATA_HOME " << dataHome << ", HOME " << (c.homeSet ? "set" : "unset")
         << ")";
}

class DefaultPath : public StoreFolder, public ::testing::WithParamInterface<EnvCase> {};

}  // namespace

TEST_P(DefaultPath, FollowsTheDataDirectoryAndCreatesTheFolder) {
    const EnvCase& c = GetParam();
    std::optional<std::string> dataHome;
    // The relative form is a bare "data", which must be passed over in favour of HOME.
    if (c.dataHomeSet) dataHome = c.dataHomeRelative ? "data" : (folder_ / "data").string();
    ScopedEnv xdg("XDG_DATA_HOME", dataHome);
    ScopedEnv home("HOME", c.homeSet ? std::optional((folder_ / "home").string()) : std::nullopt);

    std::string path = KeyValueStore::defaultPath();
    if (*c.expected == '\0') {
        EXPECT_EQ(path, KeyValueStore::kInMemory);
        EXPECT_FALSE(errors_.empty());
        return;
    }
    EXPECT_EQ(path, (folder_ / c.expected).string());
    // Checked before open(), so it is defaultPath() that must have created the folder.
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    KeyValueStore store;
    EXPECT_EQ(store.open(path), KeyValueStore::OpenOutcome::Opened);
}

INSTANTIATE_TEST_SUITE_P(Environments, DefaultPath, ::testing::ValuesIn(kEnvCases),
                         [](const auto& test) { return std::string(test.param.name); });
