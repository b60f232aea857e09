#pragma once
// Problems found in content files. Readers and checks collect them instead of stopping
// at the first, so one run over the content reports everything that needs fixing.
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct Problem {
    std::string file;   // as the author knows it, e.g. "levels/main_01.json"
    std::string path;   // the record, e.g. "levelPlanner.items[3].multipliers[1]"; may be empty
    std::string field;  // the key inside that record; may be empty
    std::string message;

    // "file: path: field: message", leaving out empty parts.
    std::string text() const;
};

class Problems {
  public:
    void add(Problem problem) { list_.push_back(std::move(problem)); }
    void add(std::string_view file, std::string_view path, std::string_view field,
             std::string message);

    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    const std::vector<Problem>& all() const { return list_; }
    std::vector<std::string> texts() const;

  private:
    std::vector<Problem> list_;
};

// "a.b" from "a" and "b"; either may be empty.
std::string joinPath(std::string_view path, std::string_view key);
// "key[index]".
std::string indexed(std::string_view key, size_t index);

}  // namespace content
