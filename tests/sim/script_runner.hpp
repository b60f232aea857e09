#pragma once
// Runs a driver script and checks it. Scripts are plain driver input: the driver skips every
// line that starts with '#', so the runner's own lines are comments to it.
//
// A line is, after leading blanks:
//   empty, or '#' alone, or '#' then a blank    a comment ("# The runner jumps ...")
//   #expect {"path.in.reply": value, ...}        the last reply has these values
//   #expect-event {"service": "...", ...}        the last reply's events hold a match
//   #expect-no-event {"service": "...", ...}     ... and hold none
//   #overlay NAME                                first line only: the script runs on the
//                                                shipped content with the files of
//                                                tests/sim/overlays/NAME laid over it
//   anything else                                a request, sent to the driver
// Any other '#word' is a fault (a misspelt directive must not turn into a comment).
//
// A script fails unless it checks at least one reply. A refused request ("ok": false) or an
// unmet `until` ("met": false) fails it too, unless an #expect after that request (before the
// next one) checks that field: #expect {"ok": false} or #expect {"met": false}.
#include <filesystem>
#include <string>
#include <vector>

// Every fault the script shows, each as "file:line: what"; empty when it passes.
std::vector<std::string> runDriverScript(const std::filesystem::path& script);
