// A tiny SVG writer for the art generator.
#pragma once

#include <cstdio>
#include <string>

namespace talvenor::tools {

// Builds SVG markup as one growing string: each drawing call appends its element to text and
// returns the same object, so calls can be chained. Later elements paint over earlier ones, so the
// order of calls is the layering. Open and OpenAttr start a group that lasts until a matching
// Close, and pairing them is the caller's job. Strings go into the markup as given, so they must
// already be valid SVG.
constexpr const char* kInk = "#2b1b10";

class Svg {
  public:
    std::string text;
    // Set this before drawing: widths become text at once, so a later change leaves earlier shapes
    // as they are.
    double mul = 1.0;  // ink widths are multiplied by this, so small pictures keep a readable line

    // Trailing zeros are cut to keep the markup short: 2.40 becomes 2.4, and 100.00 loses its
    // zeros and then its point, giving 100. The loop stops at the decimal point at the latest, so
    // zeros of the whole part survive.
    static std::string F(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        std::string s = b;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    Svg& Raw(const std::string& s) {
        text += s;
        text += "\n";
        return *this;
    }
    // A filled shape with an ink outline; width 0 draws no outline.
    Svg& Path(const std::string& d, const std::string& fill, double width = 2.4,
              const std::string& extra = "") {
        text += "<path d=\"" + d + "\" fill=\"" + fill + "\"";
        if (width > 0)
            text += " stroke=\"" + std::string(kInk) + "\" stroke-width=\"" + F(width * mul) +
                    "\" stroke-linejoin=\"round\"";
        // extra follows the last quote directly, so it must bring its own leading space.
        text += extra + "/>\n";
        return *this;
    }
    Svg& Line(const std::string& d, const std::string& color, double width,
              const std::string& extra = "") {
        // Only ink scales with mul: at mul 2 an ink line of width 3 is written as 6, another
        // colour stays 3.
        text += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" +
                F(color == kInk ? width * mul : width) +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"" + extra + "/>\n";
        return *this;
    }
    Svg& Circle(double x, double y, double r, const std::string& fill, double width = 2.4,
                const std::string& extra = "") {
        text += "<circle cx=\"" + F(x) + "\" cy=\"" + F(y) + "\" r=\"" + F(r) + "\" fill=\"" +
                fill + "\"";
        if (width > 0)
            text += " stroke=\"" + std::string(kInk) + "\" stroke-width=\"" + F(width * mul) + "\"";
        text += extra + "/>\n";
        return *this;
    }
    Svg& Ellipse(double x, double y, double rx, double ry, const std::string& fill,
                 double width = 2.4, const std::string& extra = "") {
        text += "<ellipse cx=\"" + F(x) + "\" cy=\"" + F(y) + "\" rx=\"" + F(rx) + "\" ry=\"" +
                F(ry) + "\" fill=\"" + fill + "\"";
        if (width > 0)
            text += " stroke=\"" + std::string(kInk) + "\" stroke-width=\"" + F(width * mul) + "\"";
        text += extra + "/>\n";
        return *this;
    }
    // A limb or a shaft: an ink stroke with a coloured stroke inside it.
    Svg& Limb(const std::string& d, const std::string& color, double width) {
        // The stroke is centred on the path, so half of the added width shows on each side: at mul
        // 1 a limb of width 10 gets an ink stroke of 14.5, leaving 2.25 of ink along either edge.
        // The ink must be written first or it would cover the colour.
        const double outline = width + 4.5 * mul;
        text += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + std::string(kInk) +
                "\" stroke-width=\"" + F(outline) +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        text += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" +
                F(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        return *this;
    }
    Svg& Open(const std::string& transform) {
        text += "<g transform=\"" + transform + "\">\n";
        return *this;
    }
    Svg& OpenAttr(const std::string& attrs) {
        text += "<g " + attrs + ">\n";
        return *this;
    }
    Svg& Close() {
        text += "</g>\n";
        return *this;
    }
};

}  // namespace talvenor::tools
