#pragma once
// Every text the game can show, gathered for the glyph atlas with where each came from:
// the strings of the content files and the string and character literals of the game's
// code (the fixed captions, and the pieces labels are composed from, such as "关卡 "
// before a level number). Counters and prices are digits and signs, which are always
// baked with the rest of printable ASCII.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glyphs {

struct ShownText {
    std::string text;    // UTF-8
    std::string origin;  // "content/levels/main_01.json: /name", "src/ui/x.cpp:18"
};

// Every string value in the .json files below `dir` (driver scripts, .jsonl, are never
// shown). Origins start at the folder's own name and give the value's JSON pointer. A
// file that is no JSON puts a message naming it in `errors`.
std::vector<ShownText> contentTexts(const std::filesystem::path& dir,
                                    std::vector<std::string>& errors);

// Every string and character literal in the .cpp and .hpp files below `dir`, escapes
// decoded, comments skipped. Origins are "folder/file:line".
std::vector<ShownText> sourceTexts(const std::filesystem::path& dir,
                                   std::vector<std::string>& errors);

// The literals of one source text, `origin` naming the file ("file:line" is appended).
std::vector<ShownText> literalsOf(std::string_view source, const std::string& origin);

// The characters to bake: printable ASCII and every character of `texts` that is not a
// control, in code point order, each once.
std::u32string charactersOf(const std::vector<ShownText>& texts);

}  // namespace glyphs
