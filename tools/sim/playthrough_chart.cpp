// The playthrough's chart: a bar of gems per level against the left axis, a line of
// seconds against the right one, and a red cross over every level that was lost (with the
// count when it was played more than once). Plain SVG, written by hand, that any browser
// opens.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "sim/playthrough.hpp"

namespace sim {

namespace {

using Outcome = LevelRun::Outcome;

// Margins around the plot, in SVG user units. The top one holds the title, the legend and the loss
// marks; the bottom one holds the slanted level names and the caption.
constexpr double kLeft = 80, kRight = 80, kTop = 70, kBottom = 130;
constexpr double kPlotHeight = 300;
constexpr double kSlot = 34;  // width per level
// Counts the intervals, not the lines: the grid loop runs from 0 to kTicks inclusive and draws six
// lines. axisTop picks tops that divide well by this number, so the two must change together.
constexpr int kTicks = 5;
constexpr const char* kGemColour = "#4a90d9";
constexpr const char* kSecondsColour = "#e67e22";
constexpr const char* kLossColour = "#d0312d";

// Formats with one decimal and drops a trailing ".0", so 34 prints as "34" and 20.4 as "20.4".
// Coordinates and visible labels both go through here.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Text as XML character data or an attribute value.
std::string escaped(const std::string& text) {
    // Works one input character at a time and never rereads its output, so the ampersand of an
    // inserted entity is not escaped again. Apostrophes pass through, which is fine as long as
    // attributes are written in double quotes.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The axis' top: the first round number at least the largest value whose fifths are
// round too.
double axisTop(double largest) {
    // Zero has no logarithm, and a top of 0 would make gemY and secondsY divide by zero. The
    // negated test also catches NaN.
    if (!(largest > 0)) return 1;
    // The power of ten at or below the value. For 37 it is 10, the steps give 10, 15, 20, 25 and
    // 30, all too small, then 40, whose ticks are 8 apart.
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    for (double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= largest) return step * power;
    // Reached only when floating-point rounding leaves the value just above the last step.
    return 10 * power;
}

// The strict size comparison leaves a name that is nothing but the suffix whole, so the label does
// not become empty.
std::string shortName(const std::string& file) {
    const std::string suffix = ".json";
    if (file.size() > suffix.size() &&
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
        return file.substr(0, file.size() - suffix.size());
    return file;
}

}  // namespace

void writePlaythroughChart(const PlaythroughReport& report, std::ostream& out) {
    const size_t n = report.levels.size();
    // The minimum keeps room for the legend, which starts 330 left of the plot's right edge. Up to
    // 11 levels fit within 400; the twelfth widens the plot to 408.
    const double plotWidth = std::max(400.0, kSlot * static_cast<double>(n));
    const double width = kLeft + plotWidth + kRight, height = kTop + kPlotHeight + kBottom;
    const double baseline = kTop + kPlotHeight;
    // Starting from 0 keeps both maxima valid for a report without levels; axisTop then returns 1.
    double mostGems = 0, mostSeconds = 0;
    for (const LevelReport& level : report.levels) {
        mostGems = std::max(mostGems, level.meanGems());
        mostSeconds = std::max(mostSeconds, level.meanSeconds());
    }
    const double gemTop = axisTop(mostGems), secondsTop = axisTop(mostSeconds);
    // SVG's y grows downwards, so values are subtracted from the baseline at 370. With a top of
    // 40, 10 gems land at 370 - 75 = 295.
    auto gemY = [&](double gems) { return baseline - gems / gemTop * kPlotHeight; };
    auto secondsY = [&](double s) { return baseline - s / secondsTop * kPlotHeight; };
    // The middle of the slot, so the first level sits at 80 + 17 = 97. Bars, names, loss marks and
    // the seconds line all share it.
    auto slotX = [&](size_t i) { return kLeft + kSlot * (static_cast<double>(i) + 0.5); };

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\""
        << number(height) << "\" viewBox=\"0 0 " << number(width) << ' ' << number(height)
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << number(kLeft) << "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">"
        << escaped("Playthrough: " + report.bot + " bot, " + std::to_string(report.seeds) +
                   (report.seeds == 1 ? " seed" : " seeds") + ", " + std::to_string(n) + " levels")
        << "</text>\n";
    // The legend.
    const double legendX = kLeft + plotWidth - 330;
    out << "<rect x=\"" << number(legendX) << "\" y=\"40\" width=\"12\" height=\"12\" fill=\""
        << kGemColour << "\"/><text x=\"" << number(legendX + 16) << "\" y=\"51\">gems</text>\n"
        << "<line x1=\"" << number(legendX + 70) << "\" y1=\"46\" x2=\"" << number(legendX + 90)
        << "\" y2=\"46\" stroke=\"" << kSecondsColour << "\" stroke-width=\"2\"/><text x=\""
        << number(legendX + 94) << "\" y=\"51\">seconds</text>\n"
        << "<text x=\"" << number(legendX + 170) << "\" y=\"51\" fill=\"" << kLossColour
        << "\" font-weight=\"bold\">&#x2715;</text><text x=\"" << number(legendX + 184)
        << "\" y=\"51\">" << (report.seeds > 1 ? "lost (runs)" : "lost") << "</text>\n";

    // Grid lines and both axes' numbers.
    for (int t = 0; t <= kTicks; ++t) {
        // kPlotHeight is a double and comes first, so the division by kTicks keeps its fraction.
        // Each line serves both axes, as both are split into the same fifths.
        const double y = baseline - kPlotHeight * t / kTicks;
        out << "<line x1=\"" << number(kLeft) << "\" y1=\"" << number(y) << "\" x2=\""
            << number(kLeft + plotWidth) << "\" y2=\"" << number(y) << "\" stroke=\"#dddddd\"/>\n"
            << "<text x=\"" << number(kLeft - 6) << "\" y=\"" << number(y + 4)
            << "\" text-anchor=\"end\" fill=\"" << kGemColour << "\">"
            << number(gemTop * t / kTicks) << "</text>\n"
            << "<text x=\"" << number(kLeft + plotWidth + 6) << "\" y=\"" << number(y + 4)
            << "\" fill=\"" << kSecondsColour << "\">" << number(secondsTop * t / kTicks)
            << "</text>\n";
    }
    out << "<line x1=\"" << number(kLeft) << "\" y1=\"" << number(kTop) << "\" x2=\""
        << number(kLeft) << "\" y2=\"" << number(baseline) << "\" stroke=\"black\"/>\n"
        << "<line x1=\"" << number(kLeft + plotWidth) << "\" y1=\"" << number(kTop) << "\" x2=\""
        << number(kLeft + plotWidth) << "\" y2=\"" << number(baseline) << "\" stroke=\"black\"/>\n"
        << "<line x1=\"" << number(kLeft) << "\" y1=\"" << number(baseline) << "\" x2=\""
        << number(kLeft + plotWidth) << "\" y2=\"" << number(baseline) << "\" stroke=\"black\"/>\n";
    // In the transforms below, the text is moved first and then rotated, so it turns about its own
    // anchor.
    const double middle = kTop + kPlotHeight / 2;
    out << "<text transform=\"translate(" << number(kLeft - 52) << ' ' << number(middle)
        << ") rotate(-90)\" text-anchor=\"middle\" fill=\"" << kGemColour
        << "\">gems earned</text>\n"
        << "<text transform=\"translate(" << number(kLeft + plotWidth + 56) << ' ' << number(middle)
        << ") rotate(90)\" text-anchor=\"middle\" fill=\"" << kSecondsColour
        << "\">seconds played</text>\n";
    out << "<text x=\"" << number(kLeft + plotWidth / 2) << "\" y=\"" << number(height - 12)
        << "\" text-anchor=\"middle\">levels: the main track in order, then the bonus "
           "tracks</text>\n";

    // One slot per level: its bar, its name below, its loss mark above.
    for (size_t i = 0; i < n; ++i) {
        const LevelReport& level = report.levels[i];
        const double x = slotX(i);
        const double barTop = gemY(level.meanGems());
        // The bar takes 0.6 of the slot, leaving a gap between neighbours. A rect extends
        // downwards from its y, hence the bar's top and the distance to the baseline.
        out << "<rect x=\"" << number(x - kSlot * 0.3) << "\" y=\"" << number(barTop)
            << "\" width=\"" << number(kSlot * 0.6) << "\" height=\"" << number(baseline - barTop)
            << "\" fill=\"" << kGemColour << "\"><title>"
            << escaped(level.file + ": " + number(level.meanGems()) + " gems, " +
                       number(level.meanSeconds()) + " s")
            << "</title></rect>\n";
        // A run that never reached an outcome counts as a loss here; one that was not played does
        // not.
        const int lost = level.count(Outcome::Lost) + level.count(Outcome::Unfinished);
        // Anchored at its end and turned by -60 degrees, the name finishes under its bar and
        // trails down to the left, so long names don't overlap their neighbours.
        out << "<text transform=\"translate(" << number(x + 4) << ' ' << number(baseline + 10)
            << ") rotate(-60)\" text-anchor=\"end\""
            << (lost > 0 ? std::string(" fill=\"") + kLossColour + "\"" : std::string()) << '>'
            << escaped(shortName(level.file)) << "</text>\n";
        if (lost > 0) {
            out << "<text x=\"" << number(x) << "\" y=\"" << number(kTop - 4)
                << "\" text-anchor=\"middle\" fill=\"" << kLossColour
                << "\" font-weight=\"bold\" class=\"loss\">&#x2715;"
                << (report.seeds > 1 ? " " + std::to_string(lost) : std::string()) << "</text>\n";
        }
    }
    // The seconds, as a line through every level.
    if (n > 0) {
        // Written after the bars because SVG paints in document order, which keeps the line on
        // top.
        out << "<polyline fill=\"none\" stroke=\"" << kSecondsColour
            << "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < n; ++i)
            out << (i ? " " : "") << number(slotX(i)) << ','
                << number(secondsY(report.levels[i].meanSeconds()));
        out << "\"/>\n";
        // The dots mark the individual levels, and make a single level visible where a one-point
        // polyline draws no line.
        for (size_t i = 0; i < n; ++i)
            out << "<circle cx=\"" << number(slotX(i)) << "\" cy=\""
                << number(secondsY(report.levels[i].meanSeconds())) << "\" r=\"3\" fill=\""
                << kSecondsColour << "\"/>\n";
    }
    out << "</svg>\n";
}

}  // namespace sim
