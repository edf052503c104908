// talvenor-artgen: writes the god pictures as SVG from their parametric descriptions, and composes
// the contact sheet of the rasterized pictures.
//   talvenor-artgen gods GODS.txt OUTDIR                 face_X.svg, full_X.svg, sprite_X.svg per
//   god talvenor-artgen contact-sheet GODS.txt ASSETDIR OUT.svg
//   talvenor-artgen grounds-sheet ASSETDIR OUT.svg       the battle grounds, for docs/
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/artgen/God.h"

namespace fs = std::filesystem;
using namespace talvenor::tools;

namespace {

// Rewrites a file only when its text changes, so the build rasterizes only what changed.
void WriteIfChanged(const fs::path& path, const std::string& text) {
    // A file that does not exist yet leaves the stream failed, which skips the comparison and goes
    // on to write.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        if (old == text) return;
    }
    // The text goes to a neighbouring file first, so a write that throws here leaves the old
    // picture under its own name. Being in the same folder, the rename can simply replace the
    // target.
    const fs::path tmp = path.string() + ".part";
    {
        // The inner block destroys the stream before the rename, so its buffer is flushed and the
        // file closed by then.
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error(path.string() + ": cannot write");
    }
    fs::rename(tmp, path);
}

// Turns each three bytes into four characters of six bits, padding the end with '=' so the length
// is a multiple of four. Empty input gives an empty string.
std::string Base64(const std::string& data) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts matter: a plain char may be signed, and a PNG byte of 0x80 or more would then
        // spread ones over the other bytes of n.
        const unsigned n = static_cast<unsigned char>(data[i]) << 16 |
                           static_cast<unsigned char>(data[i + 1]) << 8 |
                           static_cast<unsigned char>(data[i + 2]);
        // Shifts bind tighter than &, so this is (n >> 18) & 63. "Man" gives the indices 19, 22,
        // 5, 46 and so "TWFu".
        out += k[n >> 18 & 63];
        out += k[n >> 12 & 63];
        out += k[n >> 6 & 63];
        out += k[n & 63];
    }
    // One or two bytes remain. The missing ones count as zero bits: "M" becomes "TQ==" and "Ma"
    // becomes "TWE=".
    if (i < data.size()) {
        unsigned n = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) n |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += k[n >> 18 & 63];
        out += k[n >> 12 & 63];
        out += i + 1 < data.size() ? k[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Embeds the picture's bytes in the sheet, so the SVG can be shown without the PNG files beside
// it. A picture that cannot be opened throws, which ends the whole sheet before its output file is
// touched.
std::string Image(const fs::path& png, int x, int y, int w, int h) {
    std::ifstream in(png, std::ios::binary);
    if (!in) throw std::runtime_error(png.string() + ": missing (build talvenor_assets first)");
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" href=\"data:image/png;base64," + Base64(data) + "\"/>\n";
}

// One row per god: face, full-length, the sprite as drawn and mirrored (as the left side of a
// battle shows it).
std::string ContactSheet(const std::vector<GodLook>& gods, const fs::path& assets) {
    // Column widths in drawing order: face, full-length, sprite, mirrored sprite. Each is wider
    // than its picture, which leaves the gap to the next.
    const int colW[] = {140, 80, 110, 110};
    const int rowH = 150, label = 190, top = 70, cols = 2;
    const int blockW = label + colW[0] + colW[1] + colW[2] + colW[3] + 30;
    // Rounds up so an odd last god gets its own row: 5 gods give (5 + 1) / 2 = 3 rows, and a
    // height of 70 + 3 * 150 + 20 = 540.
    const int rows = static_cast<int>((gods.size() + cols - 1) / cols);
    const int W = blockW * cols + 20, H = top + rows * rowH + 20;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"#efe3c8\"/>\n";
    s << "<text x=\"20\" y=\"42\" font-family=\"serif\" font-size=\"28\" "
         "fill=\"#2b1b10\">Talvenor: god pictures "
         "(face, full-length, battle sprite, sprite mirrored)</text>\n";
    // Gods fill the grid from left to right. With blocks 660 wide, the fourth god (i = 3) starts
    // at x = 670, y = 220.
    for (size_t i = 0; i < gods.size(); ++i) {
        const int bx = 10 + static_cast<int>(i % cols) * blockW;
        const int by = top + static_cast<int>(i / cols) * rowH;
        const std::string& n = gods[i].name;
        s << "<rect x=\"" << bx << "\" y=\"" << by << "\" width=\"" << blockW - 10 << "\" height=\""
          << rowH - 8 << "\" rx=\"8\" fill=\"#f6edd9\" stroke=\"#8a6a44\" stroke-width=\"1.5\"/>\n";
        s << "<text x=\"" << bx + 12 << "\" y=\"" << by + rowH / 2
          << "\" font-family=\"sans-serif\" font-size=\"17\" "
          << "fill=\"#2b1b10\">" << n << "</text>\n";
        int x = bx + label;
        // The name doubles as the file name in each asset folder, so the PNGs must be named
        // exactly as in the gods file.
        s << Image(assets / "face" / (n + ".png"), x, by + 6, 130, 130);
        x += colW[0];
        s << Image(assets / "full" / (n + ".png"), x, by + 4, 68, 136);
        x += colW[1];
        s << Image(assets / "sprite" / (n + ".png"), x, by + 20, 104, 104);
        x += colW[2];
        // The flip applies before the shift, so a point at p lands at x + 104 - p. The image must
        // therefore sit at 0 inside the group to fill x to x + 104.
        s << "<g transform=\"translate(" << x + 104 << ",0) scale(-1,1)\">"
          << Image(assets / "sprite" / (n + ".png"), 0, by + 20, 104, 104) << "</g>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// The six battle grounds side by side, each under its name.
std::string GroundsSheet(const fs::path& assets) {
    // These are both the captions and the file names under bg. The loop bound and the fixed sheet
    // size below assume six of them.
    const char* grounds[] = {"steppe", "desert", "river", "mountains", "coast", "forest"};
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1150\" height=\"860\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#efe3c8\"/>\n"
      << "<text x=\"20\" y=\"38\" font-family=\"serif\" font-size=\"26\" fill=\"#2b1b10\">"
         "Talvenor: battle grounds (chosen from the defender's origin column)</text>\n";
    // Three to a row: i = 4 lands at x = 393, y = 470, and its picture ends at y = 841, inside the
    // height of 860.
    for (int i = 0; i < 6; ++i) {
        const int x = 15 + (i % 3) * 378, y = 80 + (i / 3) * 390;
        s << "<text x=\"" << x + 4 << "\" y=\"" << y - 8
          << "\" font-family=\"sans-serif\" font-size=\"18\" fill=\"#2b1b10\">" << grounds[i]
          << "</text>\n";
        s << Image(assets / "bg" / (std::string(grounds[i]) + ".png"), x, y, 370, 371);
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

// Returns 0 on success, 1 when the work throws and 2 when the command or its argument count does
// not match. argc counts the program name too, so "gods" with two paths makes 4.
int main(int argc, char** argv) {
    try {
        const std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "gods" && argc == 4) {
            const auto gods = ReadGodLooks(argv[2]);
            fs::create_directories(argv[3]);
            for (const auto& g : gods) {
                // The prefix keeps the three pictures of a god apart in one folder. Names must be
                // unique, or a later god would overwrite an earlier one.
                WriteIfChanged(fs::path(argv[3]) / ("face_" + g.name + ".svg"), FaceSvg(g));
                WriteIfChanged(fs::path(argv[3]) / ("full_" + g.name + ".svg"), FullSvg(g));
                WriteIfChanged(fs::path(argv[3]) / ("sprite_" + g.name + ".svg"), SpriteSvg(g));
            }
            return 0;
        }
        if (cmd == "grounds-sheet" && argc == 4) {
            WriteIfChanged(argv[3], GroundsSheet(argv[2]));
            return 0;
        }
        if (cmd == "contact-sheet" && argc == 5) {
            const auto gods = ReadGodLooks(argv[2]);
            WriteIfChanged(argv[4], ContactSheet(gods, argv[3]));
            return 0;
        }
        std::cerr << "usage: talvenor-artgen gods GODS.txt OUTDIR | contact-sheet GODS.txt "
                     "ASSETDIR OUT.svg | grounds-sheet ASSETDIR OUT.svg\n";
        return 2;
    } catch (const std::exception& e) {
        // Bad god descriptions, missing pictures and file system errors all end up here, as they
        // derive from std::exception.
        std::cerr << "talvenor-artgen: " << e.what() << "\n";
        return 1;
    }
}
