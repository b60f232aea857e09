/*
 * Turns collected problems into single lines of text and builds the dotted, indexed record paths
 * those lines carry.
 */
#include "game/content/problems.hpp"

namespace content {

std::string Problem::text() const {
    std::string out = file;
    // The order of this list fixes the order in the line: path before field, each preceded by a
    // colon only when present.
    for (const std::string* part : {&path, &field}) {
        if (part->empty()) continue;
        out += ": ";
        out += *part;
    }
    if (!message.empty()) {
        out += ": ";
        out += message;
    }
    return out;
}

void Problems::add(std::string_view file, std::string_view path, std::string_view field,
                   std::string message) {
    list_.push_back({std::string(file), std::string(path), std::string(field), std::move(message)});
}

std::vector<std::string> Problems::texts() const {
    std::vector<std::string> out;
    out.reserve(list_.size());
    for (const Problem& p : list_)
        out.push_back(p.text());
    return out;
}

// Nests with indexed(): "levelPlanner" and indexed("items", 3) give "levelPlanner.items[3]". An
// empty side adds no dot.
std::string joinPath(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    if (key.empty()) return std::string(path);
    std::string out(path);
    out += '.';
    out += key;
    return out;
}

std::string indexed(std::string_view key, size_t index) {
    return std::string(key) + "[" + std::to_string(index) + "]";
}

}  // namespace content
