/*
 * Turns JSON text into a document and adds whatever goes wrong to the caller's Problems.
 * readJsonFile loads the text and passes it to parseJson, which lets a DuplicateKeyFinder watch
 * the parser's events while the document is built. A repeated key is reported without failing the
 * parse, so getting a document does not mean that no problem was added. checkTemplateFile works on
 * a document already parsed.
 */
#include "game/content/json_file.hpp"

#include <set>
#include <string>
#include <vector>

#include "engine/core/json_read.hpp"
#include "game/content/field_reader.hpp"

namespace content {

namespace {

using Json = nlohmann::json;

// Follows the parser through nested containers to name where a repeated key sits.
class DuplicateKeyFinder {
  public:
    DuplicateKeyFinder(std::string_view file, Problems& problems)
        : file_(file), problems_(problems) {}

    bool onEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                stack_.emplace_back(false);
                break;
            case Json::parse_event_t::array_start:
                stack_.emplace_back(true);
                break;
            case Json::parse_event_t::key: {
                Frame& top = stack_.back();
                top.key = parsed.get<std::string>();
                // The key is stored even when it repeats, so the paths of values nested under it
                // stay right. A key given three times is reported twice.
                if (!top.keys.insert(top.key).second)
                    problems_.add(file_, containerPath(), top.key, "key given more than once");
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                // Pop first, so that the parent is the one counted: in [[1],[2]] closing the first
                // inner array moves the outer index from 0 to 1.
                stack_.pop_back();
                elementDone();
                break;
            case Json::parse_event_t::value:
                elementDone();
                break;
        }
        // Returning false would make the parser discard the value.
        return true;
    }

  private:
    struct Frame {
        explicit Frame(bool array) : isArray(array) {}
        bool isArray;
        size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };

    void elementDone() {
        // The stack is empty once the root closes. Objects need no count, as their next key event
        // replaces the name.
        if (!stack_.empty() && stack_.back().isArray) ++stack_.back().index;
    }

    // The path of the innermost container, as the record readers spell it.
    std::string containerPath() const {
        std::string path;
        // The innermost frame is left out because its key is reported as the field: the second "a"
        // in {"items": [{}, {"a": 1, "a": 2}]} gives path items[1], field a.
        for (size_t i = 0; i + 1 < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            if (f.isArray)
                path += "[" + std::to_string(f.index) + "]";
            else
                path = joinPath(path, f.key);
        }
        return path;
    }

    std::string_view file_;
    Problems& problems_;
    std::vector<Frame> stack_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view displayName,
                              Problems& problems) {
    DuplicateKeyFinder finder(displayName, problems);
    std::string error;
    std::optional<Json> json =
        eng::parseJsonText(text, error, [&finder](int, Json::parse_event_t event, Json& parsed) {
            return finder.onEvent(event, parsed);
        });
    if (!json) problems.add(displayName, "", "", error);
    return json;
}

std::optional<Json> readJsonFile(const std::filesystem::path& path, std::string_view displayName,
                                 Problems& problems) {
    std::string error;
    std::optional<std::string> text = eng::readTextFile(path, error);
    if (!text) {
        problems.add(displayName, "", "", error);
        return std::nullopt;
    }
    return parseJson(*text, displayName, problems);
}

bool checkTemplateFile(const nlohmann::json& json, std::string_view file,
                       const std::function<bool(std::string_view)>& isKnown, Problems& problems) {
    if (!json.is_object()) {
        problems.add(file, "", "", "expected an object, got " + describeType(json));
        return false;
    }
    // Unknown names do not change the result, so the caller can still read the known records.
    for (auto& [key, value] : json.items())
        if (!isKnown(key)) problems.add(file, "", key, "unknown template");
    return true;
}

}  // namespace content
