#pragma once
// `until` conditions: one snapshot path compared with a value, e.g.
// "gameState==InPlay", "player.currentHeight>=1.5", "ui.panelComplete==true".
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace sim {

struct Condition {
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    std::string path;  // dotted, array indices as numbers: "level.items.0.x"
    Op op = Op::Equal;
    std::string value;  // as written

    // The first path component: the snapshot field the condition needs.
    std::string field() const { return path.substr(0, path.find('.')); }
};

// Parses "path op value"; on failure returns nothing and says why in `error`.
std::optional<Condition> parseCondition(const std::string& text, std::string& error);

// Whether the condition holds on the snapshot. A path that does not resolve, or a
// numeric comparison against a non-number, is an error rather than "false".
bool evaluate(const Condition& c, const nlohmann::json& snapshot, std::string& error);

// The value at a dotted path, or null when absent.
const nlohmann::json* resolvePath(const nlohmann::json& root, const std::string& path);

}  // namespace sim
