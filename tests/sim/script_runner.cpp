/*
 * Plays a script file against one sim::Driver and collects a fault for whatever goes wrong. Lines
 * run in order: a request replaces the last reply, and the directives after it judge that reply. A
 * refused or unmet reply is only marked at first, and becomes a fault when the next request or the
 * end of the script arrives without an #expect naming that field. The content folder is given when
 * the driver is built, so the first line is examined for an overlay before anything runs.
 */
#include "script_runner.hpp"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "sim/condition.hpp"
#include "sim/driver.hpp"
#include "sim/overlaid_content.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The pattern is a subset: each of its keys must be in the event with an equal value, and further
// keys of the event are ignored.
bool matches(const json& event, const json& pattern) {
    for (auto& [key, value] : pattern.items())
        if (!event.contains(key) || event[key] != value) return false;
    return true;
}

bool hasEvent(const json& reply, const json& pattern) {
    if (!reply.contains("events")) return false;
    for (const json& e : reply["events"])
        if (matches(e, pattern)) return true;
    return false;
}

// A '#' line split into its directive ("expect", "overlay", ...; empty for a comment) and
// what follows it.
struct Directive {
    std::string name;
    std::string argument;
};

// Expects '#' as the first character. "#expect {...}" has its blank at 7, giving the name "expect"
// and an argument from 8. For a lone '#' both positions are clamped to the size, 1; a substr from
// 2 would throw.
Directive directiveOf(const std::string& hashLine) {
    size_t end = hashLine.find_first_of(" \t", 1);
    if (end == std::string::npos) end = hashLine.size();
    size_t argument = std::min(end + 1, hashLine.size());
    return {hashLine.substr(1, end - 1), hashLine.substr(argument)};
}

// The last reply, and which of its failures the script has not yet said it expects.
struct Reply {
    json body;
    // Stays 0 until the first request, which is how directive() tells that there is no reply yet.
    int line = 0;
    std::string request;
    std::string unacknowledged;  // "ok" or "met", or empty when there is nothing to excuse
};

class ScriptRun {
  public:
    explicit ScriptRun(std::string file) : file_(std::move(file)) {}

    void run(const std::vector<std::string>& lines, const fs::path& content) {
        sim::Driver driver(":memory:", content.string());
        for (size_t i = 0; i < lines.size() && !stopped_; ++i) {
            const int number = static_cast<int>(i) + 1;
            const std::string& line = lines[i];
            size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos) continue;
            if (line[first] == '#')
                directive(number, directiveOf(line.substr(first)));
            else
                request(driver, number, line);
        }
        // The last request has no successor to settle it.
        settleLastReply();
        if (expectations_ == 0)
            fault(0,
                  "checks nothing: a script needs at least one #expect, #expect-event or "
                  "#expect-no-event");
    }

    // A fault at a line of the script, or of the script as a whole (line 0).
    void fault(int line, const std::string& what) {
        std::string where = line > 0 ? file_ + ":" + std::to_string(line) : file_;
        faults_.push_back(where + ": " + what);
    }

    // Moves the list out, hence callable only on an rvalue: the run is spent afterwards.
    std::vector<std::string> faults() && { return std::move(faults_); }

  private:
    void request(sim::Driver& driver, int number, const std::string& line) {
        // Must come before last_ is overwritten, or the previous reply's failure would be lost.
        settleLastReply();
        // Parsing without exceptions yields a discarded value on bad text, which the next line
        // turns into an ordinary refusal.
        json body = json::parse(driver.handleLine(line), nullptr, false);
        if (!body.is_object()) body = {{"ok", false}, {"error", "the reply is not a JSON object"}};
        last_ = {body, number, line, ""};
        // The defaults differ: a reply without "ok" counts as refused, while one without "met" had
        // no condition to miss and counts as met.
        if (body.value("ok", false) != true)
            last_.unacknowledged = "ok";
        else if (body.value("met", true) != true)
            last_.unacknowledged = "met";
    }

    // A refusal or an unmet condition nobody asked for is a fault of the script.
    void settleLastReply() {
        if (last_.unacknowledged == "ok")
            fault(last_.line, "refused (" + last_.body.value("error", std::string("no error")) +
                                  "): " + last_.request +
                                  "; if that is the point, follow it with #expect {\"ok\": false}");
        else if (last_.unacknowledged == "met")
            fault(last_.line,
                  "condition not met: " + last_.request +
                      "; if that is the point, follow it with #expect {\"met\": false}");
        last_.unacknowledged.clear();
    }

    void directive(int number, const Directive& d) {
        if (d.name.empty()) return;  // a comment
        if (d.name == "overlay") {
            if (number != 1) fault(number, "#overlay belongs on the first line");
            return;
        }
        if (d.name != "expect" && d.name != "expect-event" && d.name != "expect-no-event") {
            fault(number,
                  "unknown directive '#" + d.name + "' (a comment is '#' followed by a space)");
            return;
        }
        // Counted before the argument is checked, so a script whose one #expect is malformed gets
        // that fault alone and not "checks nothing" as well.
        ++expectations_;
        json wanted = json::parse(d.argument, nullptr, false);
        if (wanted.is_discarded() || !wanted.is_object() || wanted.empty()) {
            fault(number,
                  "#" + d.name + " needs a JSON object naming what to check: " + d.argument);
            return;
        }
        if (last_.line == 0) {
            fault(number, "#" + d.name + " before any request");
            return;
        }
        if (d.name == "expect")
            expectValues(number, wanted);
        else if (d.name == "expect-event" && !hasEvent(last_.body, wanted))
            fault(number, wanted.dump() + " not in " + last_.body.value("events", json()).dump());
        else if (d.name == "expect-no-event" && hasEvent(last_.body, wanted))
            fault(number, wanted.dump() + " in " + last_.body.value("events", json()).dump());
    }

    void expectValues(int number, const json& wanted) {
        for (auto& [key, value] : wanted.items()) {
            // Naming the field is enough, whatever value is wanted: #expect {"met": true} on an
            // unmet reply gives the comparison fault below and no second one from
            // settleLastReply().
            if (key == last_.unacknowledged) last_.unacknowledged.clear();
            const json* have = sim::resolvePath(last_.body, key);
            if (!have) {
                // The reply is not the one the script was written against: what follows
                // would only repeat that.
                fault(number, "no '" + key + "' in " + last_.body.dump());
                stopped_ = true;
                return;
            }
            if (*have != value)
                fault(number, "'" + key + "' is " + have->dump() + ", expected " + value.dump());
        }
    }

    std::string file_;
    std::vector<std::string> faults_;
    Reply last_;
    int expectations_ = 0;
    bool stopped_ = false;
};

}  // namespace

std::vector<std::string> runDriverScript(const fs::path& script) {
    ScriptRun run(script.filename().string());
    std::ifstream in(script);
    if (!in) {
        run.fault(0, "cannot be read");
        return std::move(run).faults();
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    std::optional<Directive> first;
    if (!lines.empty() && lines[0].rfind('#', 0) == 0) first = directiveOf(lines[0]);
    if (!first || first->name != "overlay") {
        run.run(lines, BONERUN_CONTENT_DIR);
        return std::move(run).faults();
    }
    const std::string& overlay = first->argument;
    // An empty name would resolve to the overlays folder itself, which is a directory, so it needs
    // its own test.
    if (overlay.empty() ||
        !fs::is_directory(fs::path(BONERUN_SOURCE_DIR) / "tests/sim/overlays" / overlay)) {
        run.fault(1, "no overlay '" + overlay + "' in tests/sim/overlays");
        return std::move(run).faults();
    }
    OverlaidContent content(overlay);
    // The driver lives only inside this call, so it is gone before content is destroyed on return.
    run.run(lines, content.dir);
    return std::move(run).faults();
}
