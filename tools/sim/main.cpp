// bonerun-sim: plays the game without a display, driven by JSON requests.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/driver.hpp"

namespace {

int usage() {
    std::cerr << "usage: bonerun-sim [--content DIR] [--store PATH] [--script FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string store = ":memory:", script, content;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (!std::strcmp(argv[i], "--store")) {
            if (!value(store)) return usage();
        } else if (!std::strcmp(argv[i], "--script")) {
            if (!value(script)) return usage();
        } else if (!std::strcmp(argv[i], "--content")) {
            if (!value(content)) return usage();
        } else {
            std::cerr << "bonerun-sim: unknown argument '" << argv[i] << "'\n";
            return usage();
        }
    }
    std::ios::sync_with_stdio(false);
    sim::Driver driver(store);
    if (script.empty()) {
        driver.run(std::cin, std::cout);
        return 0;
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "bonerun-sim: cannot read script '" << script << "'\n";
        return 2;
    }
    driver.run(in, std::cout);
    return 0;
}
