/*
 * Splits a comparison written as text into a path, an operator and a value, then tests it on a
 * JSON tree. The value stays text, since the kind of value the path finds decides how the two are
 * compared. Order operators have their number checked while parsing, and evaluate relies on that
 * when it dereferences the number. Failures are told through the caller's error string, which
 * success leaves untouched, so it has to be empty beforehand.
 */
#include "sim/condition.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/number_text.hpp"

namespace sim {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

std::optional<double> asNumber(const std::string& text) {
    return eng::readNumber(text);
}

}  // namespace

std::optional<Condition> parseCondition(const std::string& text, std::string& error) {
    // Longest operators first so that "<=" is not read as "<".
    static const std::pair<const char*, Condition::Op> ops[] = {
        {"==", Condition::Op::Equal},     {"!=", Condition::Op::NotEqual},
        {"<=", Condition::Op::LessEqual}, {">=", Condition::Op::GreaterEqual},
        {"<", Condition::Op::Less},       {">", Condition::Op::Greater},
    };
    // Table order decides, not position in the text: "a<b==c" splits at "==", and its path "a<b"
    // is then refused.
    for (auto& [symbol, op] : ops) {
        size_t at = text.find(symbol);
        if (at == std::string::npos) continue;
        Condition c;
        c.path = trim(text.substr(0, at));
        c.op = op;
        c.value = trim(text.substr(at + std::char_traits<char>::length(symbol)));
        bool plainPath = !c.path.empty() &&
                         c.path.find_first_not_of(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
                             std::string::npos;
        if (!plainPath || c.value.empty()) break;
        bool numeric = op != Condition::Op::Equal && op != Condition::Op::NotEqual;
        // "a==b" may mean a string and passes; "a<b" has to compare numbers and stops here.
        if (numeric && !asNumber(c.value)) {
            error = "condition '" + text + "': '" + c.value + "' is not a number";
            return std::nullopt;
        }
        return c;
    }
    error = "condition '" + text + "' is not 'path op value' with op one of == != < <= > >=";
    return std::nullopt;
}

const nlohmann::json* resolvePath(const nlohmann::json& root, const std::string& path) {
    if (root.is_object()) {
        // Names may hold dots themselves ("ui.shop.unlockButtons.0"): the longest key that
        // starts the path and leads somewhere wins.
        size_t end = path.size();
        // "a.b.c" is tried as the keys "a.b.c", "a.b" and "a"; a key whose subtree lacks the rest
        // gives way to a shorter one.
        while (true) {
            auto it = root.find(path.substr(0, end));
            if (it != root.end()) {
                if (end == path.size()) return &*it;
                if (const nlohmann::json* found = resolvePath(*it, path.substr(end + 1)))
                    return found;
            }
            // Starting at end - 1 steps over the dot already tried. At end 0 the subtraction would
            // wrap round and search the whole path again, without end.
            const size_t dot = end == 0 ? std::string::npos : path.rfind('.', end - 1);
            if (dot == std::string::npos) return nullptr;
            end = dot;
        }
    }
    if (root.is_array()) {
        const size_t dot = path.find('.');
        const std::string part = path.substr(0, dot);
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The whole part must be digits: "1x", "-1" and an empty part give null, like an index
        // past the end.
        if (ec != std::errc{} || ptr != part.data() + part.size() || index >= root.size())
            return nullptr;
        if (dot == std::string::npos) return &root[index];
        return resolvePath(root[index], path.substr(dot + 1));
    }
    return nullptr;
}

bool evaluate(const Condition& c, const nlohmann::json& snapshot, std::string& error) {
    const nlohmann::json* v = resolvePath(snapshot, c.path);
    if (!v) {
        error = "no snapshot value at '" + c.path + "'";
        return false;
    }
    std::optional<double> wanted = asNumber(c.value);
    bool numeric = c.op != Condition::Op::Equal && c.op != Condition::Op::NotEqual;
    if (numeric) {
        if (!v->is_number()) {
            error = "'" + c.path + "' is not a number";
            return false;
        }
        double have = v->get<double>();
        switch (c.op) {
            case Condition::Op::Less:
                return have < *wanted;
            case Condition::Op::LessEqual:
                return have <= *wanted;
            case Condition::Op::Greater:
                return have > *wanted;
            default:
                return have >= *wanted;
        }
    }
    bool equal;
    // A number set against text that is no number matches no branch below and ends in the error.
    if (v->is_number() && wanted) {
        equal = v->get<double>() == *wanted;
    } else if (v->is_boolean()) {
        equal = c.value == (v->get<bool>() ? "true" : "false");
    } else if (v->is_string()) {
        equal = v->get<std::string>() == c.value;
    } else if (v->is_null()) {
        equal = c.value == "null";
    } else {
        error = "'" + c.path + "' is not a name, number or boolean";
        return false;
    }
    // Unlike words are plain inequality, not an error: a boolean tested with "!=yes" holds.
    return c.op == Condition::Op::Equal ? equal : !equal;
}

}  // namespace sim
