// Request lines against a booted game. Booting reads the whole content folder, so the
// game is booted once per process and each input is a few lines sent to it; an input
// that quits gets the game booted again after it.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_input.hpp"
#include "sim/driver.hpp"

namespace {

// Never destroyed: the engine's own tables are statics made after the driver, so they
// would go first at exit.
sim::Driver& driver() {
    static sim::Driver* instance = new sim::Driver(":memory:", fuzz::kContentDir);
    return *instance;
}

void bootIfNeeded() {
    if (driver().session().booted()) return;
    std::string reply = driver().handleLine(R"({"op":"boot","seed":1})");
    if (!driver().session().booted()) {
        fprintf(stderr, "driver_lines: the shipped content does not boot: %s\n", reply.c_str());
        abort();
    }
}

// A step or a wait the driver accepts may play up to an hour of game time, minutes of
// work under the sanitizers: correct, but the fuzzer would call it a hang. Such lines are
// passed over; values past the allowed range still go in, since refusing them is what is
// being tested.
bool playsLongerThanAMinute(const std::string& line) {
    nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    if (!request.is_object()) return false;
    auto longer = [&](const char* field, double limit, double allowed) {
        auto it = request.find(field);
        if (it == request.end() || !it->is_number()) return false;
        double value = it->get<double>();
        return value > limit && value <= allowed;
    };
    return longer("frames", 3600, 216000) || longer("seconds", 60, 3600) ||
           longer("maxSeconds", 60, 3600);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bootIfNeeded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::text(data, size);
    while (!input.empty()) {
        size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
        if (playsLongerThanAMinute(line)) continue;
        std::string reply = driver().handleLine(line);
        // Every request gets exactly one reply line; only blanks and comments get none.
        if (reply.find('\n') != std::string::npos) __builtin_trap();
    }
    bootIfNeeded();
    return 0;
}
