/*
 * Decodes UTF-8 into code points and cuts text into lines. The decoder takes the sequence length
 * from the lead byte, and each pass consumes at least one byte, so it ends on any input. The lines
 * are views into the caller's text, which must outlive them.
 */
#include "engine/gfx/text.hpp"

namespace eng {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < text.size() && j <= i + extra; ++j) {
            auto b = static_cast<unsigned char>(text[j]);
            if ((b & 0xC0) != 0x80) break;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (j != i + 1 + extra) {
            // Truncated: replace what was read, resume at the byte that broke it.
            out.push_back(kReplacement);
            i = j;
            continue;
        }
        // Indexed by extra: the smallest value that needs that many continuation bytes. C0 80
        // decodes to 0, below 0x80, so it is replaced as overlong.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        bool valid = cp >= kSmallest[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i = j;
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Text ending in a line break gives a last empty line: "a\n" becomes "a" and "".
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace eng
