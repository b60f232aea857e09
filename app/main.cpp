// bonerun: the game in a window.
#include <iostream>

#include "window_app.hpp"

// Rejected arguments exit with status 2 before any window is made; otherwise the status comes from
// run().
int main(int argc, char** argv) {
    std::string error;
    auto options = parseWindowOptions(argc, argv, BONERUN_CONTENT_DIR, error);
    if (!options) {
        std::cerr << "bonerun: " << error << '\n' << kWindowUsage;
        return 2;
    }
    WindowApp app(*options);
    return app.run();
}
