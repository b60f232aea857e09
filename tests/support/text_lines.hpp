/*
 * Splits text at newlines; empty lines in between are kept, but a final newline adds no empty
 * line.
 */
#pragma once
// A program's output, line by line.
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
