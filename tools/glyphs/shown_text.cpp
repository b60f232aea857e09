/*
 * Collects the texts a program could show, from the strings in JSON content and the literals in
 * C++ sources, and reduces them to the characters a font must have. Both collectors list a folder,
 * read each file whole and tag each text with the place it came from. An unreadable or malformed
 * file is added to the caller's error list and the work goes on with the next. LiteralScanner
 * follows just enough of the C++ grammar to tell comments, literals and digit separators apart.
 */
#include "glyphs/shown_text.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/gfx/text.hpp"

namespace glyphs {

namespace fs = std::filesystem;

namespace {

// Files in a fixed order, so the atlas comes out the same from run to run.
std::vector<fs::path> filesBelow(const fs::path& dir, std::initializer_list<const char*> extensions,
                                 std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir.string() + ": not a folder");
        return files;
    }
    // The error code forms stop the walk at a failure instead of throwing; the files found so far
    // are still returned, with the failure reported below.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string ext = it->path().extension().string();
        for (const char* wanted : extensions)
            if (ext == wanted) files.push_back(it->path());
    }
    if (ec) errors.push_back(dir.string() + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

// "content/levels/main_01.json" for a file below ".../content".
std::string shownName(const fs::path& dir, const fs::path& file) {
    return (dir.lexically_normal().filename() / file.lexically_relative(dir)).generic_string();
}

bool readWhole(const fs::path& file, std::string& out, std::vector<std::string>& errors,
               const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not the string stream: an empty file sets the failure flag on text
    // alone, so it counts as read.
    if (!in) {
        errors.push_back(name + ": cannot be read");
        return false;
    }
    out = text.str();
    return true;
}

// Walks the value depth first, building a JSON pointer as it goes: {"a":["x","y"]} in f.json gives
// y the origin "f.json: /a/1". Object keys are not collected, and numbers, booleans and null add
// nothing.
void stringsOf(const nlohmann::json& value, const std::string& where, const std::string& pointer,
               std::vector<ShownText>& out) {
    if (value.is_string()) {
        out.push_back({value.get<std::string>(), where + ": " + (pointer.empty() ? "/" : pointer)});
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            stringsOf(value[i], where, pointer + "/" + std::to_string(i), out);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            stringsOf(it.value(), where, pointer + "/" + it.key(), out);
    }
}

// The lead byte tells the length and the others carry six bits each: U+20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walks a source text once, skipping comments and collecting literals.
class LiteralScanner {
  public:
    // Keeps a view of the source and a reference to origin, so both must outlive the scanner.
    LiteralScanner(std::string_view source, const std::string& origin)
        : s_(source), origin_(origin) {}

    // Comments are looked for before quotes, so an apostrophe in a comment opens nothing; literals
    // are consumed whole, so // inside a string starts no comment. The result is moved out, which
    // makes a scanner good for one scan.
    std::vector<ShownText> scan() {
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (startsWith("//")) {
                // Stops on the newline itself, which the branch above then counts.
                while (at_ < s_.size() && s_[at_] != '\n')
                    ++at_;
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else if (c == '"' || c == '\'') {
                literal(c);
            } else {
                ++at_;
            }
        }
        return std::move(out_);
    }

  private:
    bool startsWith(std::string_view what) const { return s_.substr(at_).starts_with(what); }

    void skipBlockComment() {
        at_ += 2;
        while (at_ < s_.size() && !startsWith("*/")) {
            if (s_[at_] == '\n') ++line_;
            ++at_;
        }
        at_ = std::min(s_.size(), at_ + 2);
    }

    // The identifier or number right before the quote: a literal's prefix (u8, U, L, R,
    // u8R ...) or the digits before a digit separator (1'000).
    std::string_view tokenBefore() const {
        // Looks back from the quote: in 1'000'000 the first quote finds 1 and the second 000.
        size_t start = at_;
        while (start > 0 && isIdentifierChar(s_[start - 1]))
            --start;
        return s_.substr(start, at_ - start);
    }

    void literal(char quote) {
        const std::string_view prefix = tokenBefore();
        const bool isPrefix =
            prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
        // The prefixes are spelled out because an identifier that merely ends in R, such as a
        // macro, does not make a raw string.
        const bool raw = quote == '"' && !prefix.empty() && prefix.back() == 'R' &&
                         (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" ||
                          prefix == "LR");
        if (quote == '\'' && !isPrefix) {
            ++at_;  // a digit separator
            return;
        }
        // Taken before the body is read, since a raw string or a continued line moves line_ on.
        const int startLine = line_;
        std::string text = raw ? rawBody() : quotedBody(quote);
        out_.push_back({std::move(text), origin_ + ":" + std::to_string(startLine)});
    }

    std::string rawBody() {
        ++at_;  // the quote
        const size_t open = s_.find('(', at_);
        if (open == std::string_view::npos) {
            at_ = s_.size();
            return {};
        }
        // For R"x(a"b)x" the delimiter is x, so the text runs to )x" and the inner quote is kept.
        const std::string close = ")" + std::string(s_.substr(at_, open - at_)) + "\"";
        const size_t end = s_.find(close, open + 1);
        const size_t stop = end == std::string_view::npos ? s_.size() : end;
        std::string text(s_.substr(open + 1, stop - open - 1));
        line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        // An unclosed raw string takes the rest of the source, and the bound keeps at_ from
        // passing the end.
        at_ = std::min(s_.size(), stop + close.size());
        return text;
    }

    std::string quotedBody(char quote) {
        ++at_;
        std::string text;
        // A bare newline ends an unclosed literal and is left for scan() to count, so a stray
        // quote does not swallow the lines after it.
        while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
            if (s_[at_] != '\\') {
                text += s_[at_++];
                continue;
            }
            ++at_;
            if (at_ >= s_.size()) break;
            const char e = s_[at_++];
            switch (e) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case '0':
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7': {
                    // At most three octal digits: \101 goes 1, 8, 65, which is A.
                    int value = e - '0';
                    for (int k = 0; k < 2 && at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '7';
                         ++k)
                        value = value * 8 + (s_[at_++] - '0');
                    text += static_cast<char>(value);
                    break;
                }
                case 'x': {
                    // Takes as many hex digits as follow and keeps the low byte. The byte is added
                    // as it is, so \xE2\x82\xAC comes out as the UTF-8 of one character.
                    int value = 0;
                    while (at_ < s_.size() && hexValue(s_[at_]) >= 0)
                        value = (value * 16 + hexValue(s_[at_++])) & 0xFF;
                    text += static_cast<char>(value);
                    break;
                }
                case 'u':
                case 'U': {
                    char32_t value = 0;
                    for (int k = 0;
                         k < (e == 'u' ? 4 : 8) && at_ < s_.size() && hexValue(s_[at_]) >= 0; ++k)
                        value = value * 16 + static_cast<char32_t>(hexValue(s_[at_++]));
                    appendUtf8(text, value);
                    break;
                }
                case '\n':
                    ++line_;
                    break;  // a continued line
                default:
                    text += e;
                    break;  // \\ \" \' \? and the rest stand for themselves
            }
        }
        if (at_ < s_.size() && s_[at_] == quote) ++at_;
        return text;
    }

    std::string_view s_;
    const std::string& origin_;
    size_t at_ = 0;
    int line_ = 1;
    std::vector<ShownText> out_;
};

}  // namespace

std::vector<ShownText> contentTexts(const fs::path& dir, std::vector<std::string>& errors) {
    std::vector<ShownText> out;
    for (const fs::path& file : filesBelow(dir, {".json"}, errors)) {
        const std::string name = shownName(dir, file);
        std::string text;
        if (!readWhole(file, text, errors, name)) continue;
        // With exceptions off, a parse failure comes back as a discarded value, an empty file
        // included.
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded()) {
            errors.push_back(name + ": not valid JSON");
            continue;
        }
        stringsOf(value, name, "", out);
    }
    return out;
}

std::vector<ShownText> literalsOf(std::string_view source, const std::string& origin) {
    return LiteralScanner(source, origin).scan();
}

std::vector<ShownText> sourceTexts(const fs::path& dir, std::vector<std::string>& errors) {
    std::vector<ShownText> out;
    for (const fs::path& file : filesBelow(dir, {".cpp", ".hpp"}, errors)) {
        const std::string name = shownName(dir, file);
        std::string text;
        if (!readWhole(file, text, errors, name)) continue;
        std::vector<ShownText> found = literalsOf(text, name);
        out.insert(out.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    return out;
}

std::u32string charactersOf(const std::vector<ShownText>& texts) {
    // A set gives each character once and in rising order, so the result does not depend on the
    // order of the texts.
    std::set<char32_t> chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        chars.insert(c);
    // Control characters, below U+0020 and from U+007F to U+009F, are dropped, so a newline in a
    // text asks for no glyph.
    for (const ShownText& t : texts)
        for (char32_t c : eng::decodeUtf8(t.text))
            if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) chars.insert(c);
    return {chars.begin(), chars.end()};
}

}  // namespace glyphs
