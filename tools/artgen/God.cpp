/*
 * Draws the gods as SVG pictures from a text file of key=value settings. ReadGodLooks turns the
 * file into GodLook entries, and FaceSvg, FullSvg and SpriteSvg each make one complete picture
 * from one entry. The pictures share the same parts: Figure places Body and Head, and these call
 * the hair, headgear, weapon and shield painters. Each part is drawn in its own coordinates inside
 * an Open and Close pair. Later shapes cover earlier ones, so the order of calls decides what lies
 * in front.
 */
#include "tools/artgen/God.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/artgen/Svg.h"

namespace talvenor::tools {
namespace {

const double kPi = 3.14159265358979323846;
using S = Svg;
// Short name for the number formatting, since the path strings below are joined from many
// coordinates.
std::string F(double v) {
    return Svg::F(v);
}

// ---------- the head, in head units: about 100 tall, centred on the cheek, facing right ----------

const char* kHeadPath =
    "M -34,-20 C -38,-45 -10,-58 12,-52 C 28,-47 36,-32 35,-16 L 36,-10 C 38,-6 44,0 46,6 C 46,9 "
    "42,10 38,10 "
    "C 39,13 39,15 37,17 L 38,20 C 37,23 35,24 35,26 C 36,32 32,38 24,40 C 14,42 6,40 0,38 L 2,56 "
    "L -22,56 "
    "C -20,44 -26,30 -32,14 C -36,4 -35,-8 -34,-20 Z";

// Head calls this before it draws the skull, so the outline covers the inner edge of the hair and
// what shows is the part behind the head and beside the neck. Long hair reaches y = 70, below the
// neck's end at 56. A style not named here adds nothing at the back.
void HairBack(S& s, const GodLook& g) {
    const std::string hair = g.Get("hair", "#3a2818");
    const std::string style = g.Get("hairstyle", "short");
    if (style == "long")
        s.Path("M -30,-16 C -46,6 -46,44 -36,70 L -8,70 C -14,44 -16,20 -14,0 Z", hair);
    if (style == "bunches") {
        s.Circle(-30, 30, 15, hair);
        s.Circle(-22, 48, 13, hair);
        s.Circle(-38, 12, 13, hair);
    }
    if (style == "bun") s.Circle(-38, -30, 14, hair);
    if (style == "wavy")
        s.Path("M -34,-10 C -44,10 -40,30 -30,44 L -18,40 C -22,24 -20,8 -16,-4 Z", hair);
}

// Runs after the beard and before the headgear, so a hat covers the cap of hair. The style none
// returns early and so leaves out the ink strokes at the end too. Every other style gets the cap,
// and the named ones add their own shapes to it.
void HairFront(S& s, const GodLook& g) {
    const std::string hair = g.Get("hair", "#3a2818");
    const std::string style = g.Get("hairstyle", "short");
    if (style == "none") return;
    const char* cap =
        "M -36,-14 C -40,-46 -10,-62 14,-54 C 28,-50 34,-40 34,-28 C 26,-34 12,-36 2,-32 C -6,-28 "
        "-12,-18 -14,-8 "
        "C -20,-4 -26,4 -30,12 C -36,4 -37,-6 -36,-14 Z";
    s.Path(cap, hair);
    if (style == "curly" || style == "bunches" || style == "wavy") {
        // Seven curls follow an ellipse round the skull. The angle runs from 0.95 pi to 1.57 pi,
        // and since y points down this goes up the back and over the crown: the first curl is near
        // (-41.5, -14), the last near (6.7, -57).
        for (int i = 0; i < 7; ++i) {
            const double a = kPi * (0.95 + 0.62 * i / 6.0);
            s.Circle(40 * std::cos(a) - 2, 38 * std::sin(a) - 20, 7, hair, 1.6);
        }
    }
    if (style == "topknot") {
        // The tie is drawn after the knot so that it crosses the knot's lower part.
        s.Ellipse(-4, -60, 11, 9, hair);
        s.Line("M -12,-56 L 4,-56", g.Get("accent", "#a3322a"), 3);
    }
    if (style == "mizura") {
        s.Path("M -10,-4 C -22,-2 -24,18 -12,22 C -2,24 0,36 -10,42 C -22,46 -24,30 -16,26", "none",
               0);
        // The upper loop ends at y = 20, where the lower one begins, and the tie at y = 19 covers
        // the joint.
        s.Ellipse(-12, 8, 7, 12, hair);
        s.Ellipse(-12, 30, 6, 10, hair);
        s.Line("M -18,19 L -6,19", g.Get("accent", "#a3322a"), 3);
    }
    // A few strokes of ink give the hair its grain.
    s.Line("M -24,-40 C -12,-48 4,-50 18,-46", kInk, 1.1, " opacity=\"0.55\"");
    s.Line("M -30,-28 C -20,-36 -6,-38 6,-36", kInk, 1.1, " opacity=\"0.55\"");
}

// The pieces add up: full and short share one shape, long and square another, and goatee has its
// own. A thin moustache goes with everything but none, and mustache and goatee get a wider one
// over it. A word not known here therefore still gives the thin moustache. The colour falls back
// from beardcolor to hair to a fixed brown.
void Beard(S& s, const GodLook& g) {
    const std::string hair = g.Get("beardcolor", g.Get("hair", "#3a2818"));
    const std::string b = g.Get("beard", "none");
    if (b == "full" || b == "short")
        s.Path(
            "M -2,14 C 0,40 14,52 28,46 C 36,42 38,34 37,25 C 33,28 27,29 21,27 C 12,24 6,18 2,10 "
            "Z",
            hair);
    if (b == "long" || b == "square") {
        s.Path(
            "M -4,12 C -6,40 -2,64 8,76 L 34,74 C 38,56 38,38 37,25 C 33,28 27,29 21,27 C 12,24 "
            "6,18 2,8 Z",
            hair);
        // Four waves of ink, ten units apart from y = 36 to y = 66, each starting one unit further
        // forward than the one above.
        for (int r = 0; r < 4; ++r)
            s.Line("M " + F(2 + r) + "," + F(36 + r * 10) + " q 5,-5 10,0 q 5,5 10,0 q 5,-5 10,0",
                   kInk, 1.2, " opacity=\"0.7\"");
    }
    if (b == "goatee") s.Path("M 26,30 C 24,44 28,52 32,56 C 34,48 36,38 34,30 Z", hair);
    if (b != "none")
        s.Path("M 28,15 C 33,12 39,14 42,19 C 37,21 33,20 29,19 Z", hair, 1.4);  // moustache
    if (b == "mustache" || b == "goatee")
        s.Path("M 27,15 C 33,12 41,14 46,22 C 39,22 33,20 28,19 Z", hair, 1.4);
}

// Highest point (head units) reached by each headgear: the face picture scales to keep it in view.
double HeadgearTop(const std::string& h) {
    // Heights are negative because y points down, so -112 is higher than -60. FaceSvg is the
    // reader: a new headgear needs an entry here as well as a branch in Headgear, or a tall one is
    // scaled as if the head were bare and may be cut off at the top.
    static const std::map<std::string, double> top = {
        {"laurel", -60},    {"diadem", -58},      {"montefortino", -100}, {"corinthian", -84},
        {"punic", -90},     {"crenellated", -74}, {"parthian", -80},      {"horned", -82},
        {"korymbos", -112}, {"pendilia", -80},    {"turban", -76},        {"mukuta", -98},
        {"pointed", -108},  {"mian", -70},        {"guan", -72},          {"bronze_dome", -84},
        {"feather", -110},  {"silla", -96},       {"shokaku", -64},       {"hairband", -60},
        {"hood", -70},      {"xianbei", -64},     {"nemes", -58},         {"manggeon", -68},
        {"none", -60}};
    const auto it = top.find(h);
    // An unlisted word gets -60, the same as none.
    return it == top.end() ? -60 : it->second;
}

// A ring round the head at radius 66. Callers draw it before the head so that it stays behind.
void Halo(S& s, const GodLook& g) {
    if (g.Get("halo") != "none") s.Circle(2, -14, 66, g.Get("halo"), 2, " opacity=\"0.85\"");
}

// The last step of Head, so it lies over hair, brow and beard. At most one branch runs, and a word
// without a branch leaves the head uncovered. The colours shared by several kinds are read first;
// a kind with a colour of its own, such as globe or capcolor, reads it in its branch.
void Headgear(S& s, const GodLook& g) {
    const std::string h = g.Get("head", "none");
    const std::string metal = g.Get("helm", "#b98a3e");
    const std::string accent = g.Get("accent", "#c9a13b");
    const std::string crest = g.Get("crest", "#a3322a");
    if (h == "laurel") {
        s.Line("M -36,-22 Q 0,-44 30,-36", "#4f6a2c", 3.5);
        for (int i = 0; i < 9; ++i) {
            // The leaves sit along the same quadratic curve as the twig above: start (-36, -22),
            // control (0, -44), end (30, -36). For i = 4, t is 0.5 and the point is (-1.5, -36.5).
            // If the twig's path changes, these numbers must change with it.
            const double t = i / 8.0;
            const double x = (1 - t) * (1 - t) * -36 + 2 * (1 - t) * t * 0 + t * t * 30;
            const double y = (1 - t) * (1 - t) * -22 + 2 * (1 - t) * t * -44 + t * t * -36;
            // The rotation names the leaf's own centre as its pivot; about the origin it would
            // swing the leaf off the twig.
            s.Ellipse(
                x, y - 5, 8, 3.5, "#6f8a3a", 1.2,
                " transform=\"rotate(" + F(-35 + 10 * t) + " " + F(x) + " " + F(y - 5) + ")\"");
            s.Ellipse(
                x - 2, y + 4, 7, 3, "#5d7a30", 1.2,
                " transform=\"rotate(" + F(25 + 10 * t) + " " + F(x - 2) + " " + F(y + 4) + ")\"");
        }
        s.Line("M -36,-22 C -44,-8 -48,6 -52,18", accent, 3);
        s.Line("M -36,-22 C -40,-6 -40,8 -44,22", accent, 3);
    } else if (h == "diadem") {
        s.Path("M -37,-20 Q 0,-36 33,-30 L 33,-25 Q 0,-30 -36,-14 Z", accent, 1.6);
        s.Line("M -37,-17 C -46,-4 -44,12 -54,26", accent, 3.2);
        s.Line("M -37,-17 C -42,0 -36,14 -42,32", accent, 3.2);
    } else if (h == "montefortino") {
        // Three feathers, the middle one in the crest colour. They come before the dome, which
        // then covers their feet at y = -60.
        for (int i = -1; i <= 1; ++i)
            s.Path("M " + F(i * 5) + ",-60 C " + F(i * 14 - 6) + ",-78 " + F(i * 12 - 4) + ",-92 " +
                       F(i * 6) + ",-100 C " + F(i * 6 + 6) + ",-88 " + F(i * 6 + 6) + ",-74 " +
                       F(i * 5 + 3) + ",-60 Z",
                   i == 0 ? crest : "#2b2420", 1.4);
        s.Path(
            "M -38,-10 C -42,-50 -10,-66 12,-60 C 30,-55 38,-40 36,-22 L 30,-20 C 20,-26 -10,-26 "
            "-36,-8 Z",
            metal);
        s.Path("M -40,-10 C -42,-4 -44,2 -46,4 L -34,4 C -34,0 -36,-4 -36,-8 Z", metal, 1.6);
        s.Circle(4, -62, 5, metal, 1.6);
        // The cheek piece follows the dome and hides the ear and the side of the jaw.
        s.Path("M -6,-20 L 16,-20 C 18,0 14,16 6,22 L -4,18 C -8,6 -8,-6 -6,-20 Z", metal, 1.8);
        s.Circle(4, -2, 2, kInk, 0);
    } else if (h == "corinthian") {
        s.Path("M -44,-30 C -42,-80 20,-90 36,-58 L 26,-52 C 14,-70 -20,-72 -34,-36 Z", crest, 1.8);
        s.Line("M -40,-34 C -34,-70 12,-78 30,-56", kInk, 1, " opacity=\"0.6\"");
        // The second closed outline in this path is the eye slit. The even-odd rule makes it a
        // hole whichever way it is wound, so the face drawn earlier shows through the metal.
        s.Path(
            "M -40,14 C -46,-38 -14,-64 10,-60 C 32,-56 42,-36 40,-14 L 40,6 L 35,18 L 33,6 L "
            "31,-6 L 14,-6 L 12,24 "
            "C 10,32 6,36 0,38 L -10,40 C -26,34 -38,26 -40,14 Z M 14,-14 C 18,-19 28,-19 32,-14 L "
            "14,-12 Z",
            metal, 2.2, " fill-rule=\"evenodd\"");
        s.Line("M -36,-20 C -20,-28 10,-30 38,-24", kInk, 1.2, " opacity=\"0.6\"");
    } else if (h == "punic") {
        s.Path(
            "M -36,-16 C -30,-30 -8,-34 0,-36 C 8,-34 28,-30 36,-20 L 32,-14 C 10,-24 -16,-22 "
            "-34,-10 Z",
            metal);
        s.Path("M -26,-24 C -20,-52 -6,-72 2,-78 C 10,-70 20,-50 26,-26 Z", metal);
        s.Path("M 2,-78 C -4,-86 -14,-90 -22,-88 C -14,-84 -6,-80 0,-74 Z", crest, 1.4);
        s.Path("M -30,-20 C -40,-44 -44,-66 -40,-86 C -34,-66 -28,-44 -24,-24 Z", crest, 1.4);
    } else if (h == "crenellated") {
        std::string d = "M -30,-32 L -30,-70";
        // Each turn adds one merlon and one gap, 10 units wide: along the top at -70 for 5 units,
        // down to -62, along for 5, and up again. Six turns carry the edge from x = -30 to x = 30,
        // where the closing curve takes over.
        for (int i = 0; i < 6; ++i) {
            const double x0 = -30 + i * 10;
            d += " L " + F(x0 + 5) + ",-70 L " + F(x0 + 5) + ",-62 L " + F(x0 + 10) + ",-62 L " +
                 F(x0 + 10) + ",-70";
        }
        d += " L 30,-30 C 10,-38 -10,-38 -30,-32 Z";
        s.Path(d, accent);
        s.Line("M -30,-42 L 30,-42", kInk, 1.2);
        for (int i = 0; i < 5; ++i) s.Circle(-22 + i * 11, -52, 2.6, "#9b2d20", 0.8);
    } else if (h == "parthian") {
        // The neck flap comes first so that the dome covers its upper end.
        s.Path("M -20,-26 L -4,-26 L -2,12 L -18,10 Z", metal, 1.8);
        s.Path("M -34,-24 C -38,-64 -4,-80 12,-74 C 30,-68 36,-46 32,-24 Z", metal);
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 5; ++i)
                s.Circle(-24 + i * 12 + r * 2, -34 - r * 12, 2.4, "#f1e4c0", 0.8);
        // The squared term spreads the pearls towards the front: the first gap is 8.6 units wide,
        // the last 13.4. The sine lifts the row in the middle to follow the dome.
        for (int i = 0; i < 6; ++i)
            s.Circle(-28 + i * 8 + i * i * 0.6, -70 - std::sin(i * 0.6) * 6, 3, "#f1e4c0", 1);
        s.Path("M -36,-22 Q 0,-30 34,-24 L 34,-19 Q 0,-24 -35,-16 Z", accent, 1.4);
        s.Line("M -36,-19 C -46,-6 -44,10 -54,24", accent, 3);
    } else if (h == "horned") {
        s.Path(
            "M -36,-8 C -42,-50 -10,-66 12,-60 C 30,-55 38,-40 38,-24 L 44,-22 L 30,-16 C 16,-24 "
            "-10,-24 -34,-6 Z",
            metal);
        s.Path("M -8,-44 C -14,-66 2,-82 22,-76 C 10,-72 4,-62 4,-46 Z", "#efe4c8", 1.8);
        s.Path("M -6,-20 L 14,-20 C 16,0 12,14 6,20 L -4,16 C -8,6 -8,-6 -6,-20 Z", metal, 1.8);
        s.Path("M -30,-56 C -18,-74 10,-76 24,-62 L 18,-58 C 8,-66 -14,-66 -26,-52 Z", crest, 1.4);
    } else if (h == "korymbos") {
        s.Path(
            "M -30,-24 L -30,-50 L -20,-44 L -10,-54 L 0,-44 L 10,-54 L 20,-44 L 30,-50 L 30,-22 C "
            "10,-30 -10,-30 -30,-24 Z",
            accent);
        // The globe follows the crown so that it stands in front of the points; its top at -106
        // stays under the -112 kept for it in HeadgearTop.
        s.Circle(0, -80, 26, g.Get("globe", "#7a2a2a"));
        s.Path("M 6,-100 C 22,-96 26,-76 14,-64 C 22,-78 18,-92 6,-100 Z", accent, 1.2);
        s.Line("M -30,-28 C -44,-16 -42,4 -56,18", accent, 3.2);
        s.Line("M -30,-28 C -38,-10 -32,8 -40,26", accent, 3.2);
        for (int i = 0; i < 5; ++i) s.Circle(-22 + i * 11, -33, 2.4, "#f4ecd8", 0.8);
    } else if (h == "pendilia") {
        s.Path("M -32,-30 L -32,-58 C -10,-64 10,-64 30,-58 L 30,-28 C 10,-34 -10,-34 -32,-30 Z",
               accent);
        for (int i = 0; i < 4; ++i)
            s.Circle(-22 + i * 15, -46, 3.6, i % 2 ? "#2e5f8a" : "#9b2d20", 1);
        // The cross is drawn twice on one path, wide in the accent colour and then thin in ink,
        // which leaves a dark line down its middle.
        s.Line("M 0,-62 L 0,-80 M -8,-72 L 8,-72", accent, 4);
        s.Line("M 0,-62 L 0,-80 M -8,-72 L 8,-72", kInk, 1);
        for (int i = 0; i < 4; ++i) s.Circle(-30, -24 + i * 8, 2.6, "#f4ecd8", 0.8);
    } else if (h == "turban") {
        s.Path(
            "M -40,-18 C -48,-56 -12,-78 14,-72 C 36,-68 42,-44 36,-22 C 20,-30 -14,-30 -40,-18 Z",
            g.Get("turbancolor", "#e9dfc6"));
        s.Line("M -38,-30 C -18,-50 14,-54 36,-34", kInk, 1.2, " opacity=\"0.6\"");
        s.Line("M -36,-44 C -16,-64 14,-64 30,-50", kInk, 1.2, " opacity=\"0.6\"");
        if (g.Get("knot") != "none") s.Ellipse(6, -74, 14, 10, g.Get("turbancolor", "#e9dfc6"));
        s.Circle(30, -40, 6, accent, 1.4);
        s.Path("M 30,-46 C 28,-60 34,-70 42,-76 C 40,-64 36,-54 32,-46 Z",
               g.Get("plume", "#f2efe6"), 1.2);
    } else if (h == "mukuta") {
        s.Path("M -30,-26 L -26,-74 L -12,-90 L 4,-98 L 20,-86 L 30,-26 C 10,-32 -10,-32 -30,-26 Z",
               accent);
        s.Line("M -28,-40 C -10,-46 12,-46 30,-40", kInk, 1.2);
        s.Circle(8, -60, 6, "#9b2d20", 1.2);
        for (int i = 0; i < 5; ++i) s.Circle(-20 + i * 11, -34, 2.2, "#f4ecd8", 0.8);
        s.Circle(4, -98, 4, "#f4ecd8", 1);
    } else if (h == "pointed") {
        s.Path("M -36,-20 C -34,-60 -4,-100 8,-108 C 14,-80 34,-48 34,-22 Z",
               g.Get("capcolor", "#cdb68a"));
        s.Path("M -37,-24 Q 0,-34 35,-26 L 35,-19 Q 0,-26 -36,-16 Z", accent, 1.4);
        s.Line("M -20,-40 C -10,-70 2,-90 8,-104", kInk, 1, " opacity=\"0.6\"");
    } else if (h == "mian") {
        s.Path("M -30,-28 C -30,-56 22,-58 26,-30 Z", "#1f1a18");
        s.Path("M -42,-66 L 46,-60 L 46,-54 L -42,-60 Z", "#1f1a18", 1.6);
        s.Line("M -42,-63 L 46,-57", "#9b2d20", 1.2);
        // Four strings of beads hang in front of the face at x = 34, 38, 42 and 46. On each, four
        // beads at y = -50, -43, -36 and -29 alternate between two colours.
        for (int i = 0; i < 4; ++i) {
            const double x = 34 + i * 4;
            s.Line("M " + F(x) + ",-56 L " + F(x) + ",-26", kInk, 0.8);
            for (int b = 0; b < 4; ++b)
                s.Circle(x, -50 + b * 7, 1.6, b % 2 ? "#cfa84a" : "#e6e0cc", 0.5);
        }
        s.Line("M -44,-44 L 38,-44", accent, 2.6);
    } else if (h == "guan") {
        // The cap is slightly see-through, so the hair drawn before it can be made out underneath.
        s.Path("M -26,-34 C -28,-62 8,-74 24,-46 L 24,-34 Z", "#1f1a18", 2,
               " fill-opacity=\"0.8\"");
        s.Line("M -20,-40 L 18,-62 M -10,-36 L 22,-56 M -22,-52 L 20,-38", "#6b6356", 0.9);
        s.Line("M -34,-42 L 34,-42", accent, 2.4);
    } else if (h == "bronze_dome") {
        s.Path("M -4,-62 L -4,-76 L 8,-76 L 8,-62 Z", metal, 1.6);
        s.Path("M 2,-76 C -6,-86 -16,-88 -26,-84 C -16,-80 -6,-78 2,-72 Z", crest, 1.3);
        s.Path(
            "M -38,-4 C -42,-50 -10,-64 10,-60 C 30,-56 40,-38 38,-20 L 30,-18 C 24,-26 -10,-28 "
            "-18,-8 L -20,14 L -38,10 Z",
            metal);
        s.Line(
            "M -4,-44 c -6,-6 -14,0 -8,6 c 4,4 10,0 6,-4 M 14,-44 c 6,-6 14,0 8,6 c -4,4 -10,0 "
            "-6,-4",
            kInk, 1.4);
        s.Line("M 5,-52 L 5,-34", kInk, 1.4);
    } else if (h == "feather") {
        s.Path("M -18,-46 C -32,-76 -28,-98 -22,-110 C -14,-96 -10,-76 -10,-48 Z", "#f1ead8", 1.6);
        s.Path("M 6,-46 C 8,-76 18,-96 26,-104 C 28,-88 22,-70 14,-46 Z", "#f1ead8", 1.6);
        s.Path("M -30,-28 C -30,-58 20,-60 24,-32 Z", g.Get("capcolor", "#8a3324"));
        s.Line("M -34,-30 L 28,-30", accent, 2.6);
    } else if (h == "silla") {
        s.Path("M -34,-24 L -34,-36 L 30,-36 L 30,-24 Z", accent, 1.6);
        // Three uprights at x = -22, 0 and 22, each with a pair of branches at y = -48, -62 and
        // -76. The path moves back to the stem before the right-hand branch, as the left-hand one
        // has carried the pen away.
        for (int i = 0; i < 3; ++i) {
            const double x = -22 + i * 22;
            std::string d = "M " + F(x) + ",-36 L " + F(x) + ",-92";
            for (int b = 0; b < 3; ++b)
                d += " M " + F(x) + "," + F(-48 - b * 14) + " l -8,-6 l 0,-8 M " + F(x) + "," +
                     F(-48 - b * 14) + " l 8,-6 l 0,-8";
            // The same path in ink and then narrower in colour: 5.2 against 3 leaves a dark edge
            // of 1.1 on either side.
            s.Line(d, kInk, 5.2);
            s.Line(d, accent, 3);
        }
        for (int i = 0; i < 6; ++i) s.Circle(-28 + i * 11, -58 - (i % 2) * 16, 2, accent, 0.8);
        s.Path("M -30,-24 C -34,-14 -30,-6 -26,-8 C -28,-12 -28,-18 -26,-22 Z", "#3f8a5a", 1);
        s.Path("M 24,-24 C 20,-14 24,-6 28,-8 C 26,-12 26,-18 28,-22 Z", "#3f8a5a", 1);
    } else if (h == "shokaku") {
        s.Path("M -42,-20 L 26,-22 L 24,-12 L -48,0 Z", metal, 1.8);
        s.Path("M -46,-4 L 24,-12 L 22,-2 L -50,12 Z", metal, 1.8);
        s.Path(
            "M -36,-18 C -40,-52 -8,-64 14,-60 C 26,-58 38,-54 48,-46 L 42,-38 C 36,-30 34,-26 "
            "32,-22 Z",
            metal);
        // The rivets rise and fall with a sine so that they follow the curve of the bowl.
        for (int i = 0; i < 6; ++i)
            s.Circle(-28 + i * 11, -34 - std::sin(i * 0.6) * 8, 1.8, accent, 0.6);
        s.Line("M -34,-26 C -16,-30 10,-30 32,-24", accent, 2.2);
    } else if (h == "hairband") {
        s.Path("M -37,-24 Q 0,-42 33,-30 L 33,-24 Q 0,-36 -36,-17 Z", "#f1ead8", 1.4);
        s.Circle(30, -28, 4.5, "#b8342a", 1.2);
        s.Line("M -20,-44 L -30,-64 M -10,-48 L -14,-70", accent, 2.6);
        s.Circle(-30, -65, 3, "#3f8a5a", 1);
        s.Circle(-14, -71, 3, "#3f8a5a", 1);
    } else if (h == "hood") {
        // The hood takes the cloak's colour key, so that it matches the cloak drawn by Body. Its
        // front edge stops short of the face.
        s.Path(
            "M -46,40 C -56,-30 -30,-70 8,-68 C 34,-66 44,-44 40,-24 C 36,-32 30,-36 24,-38 C "
            "0,-40 -20,-30 -22,0 "
            "C -22,20 -26,34 -30,44 Z",
            g.Get("cloak", "#4d3a6b"));
        s.Path("M -20,-34 Q 6,-44 30,-34 L 30,-29 Q 6,-38 -20,-28 Z", accent, 1.2);
        s.Path(
            "M 26,-42 L 28,-36 L 34,-36 L 29,-32 L 31,-26 L 26,-30 L 21,-26 L 23,-32 L 18,-36 L "
            "24,-36 Z",
            "#f6e7a6", 1);
    } else if (h == "xianbei") {
        s.Path(
            "M -44,44 C -52,-10 -40,-62 0,-64 C 30,-64 40,-44 36,-26 L 30,-24 C 20,-34 -6,-34 "
            "-14,-14 C -18,6 -20,24 -20,44 Z",
            g.Get("capcolor", "#3a2a2a"));
        s.Line("M -36,-40 C -20,-52 10,-54 30,-40", accent, 2.4);
    } else if (h == "nemes") {
        const std::string blue = "#2f4f86";
        s.Path(
            "M -42,44 L -40,-20 C -38,-48 -10,-56 10,-54 C 26,-52 34,-40 34,-28 L 30,-22 C 10,-24 "
            "-2,-22 -8,-14 "
            "L -12,20 L -8,52 Z",
            accent);
        // Eight slanting stripes, ten units apart. The first two run on to x = 28 and 22, across
        // the brow; from the third on they stop at x = -10, so that they do not cross the face.
        for (int i = 0; i < 8; ++i)
            s.Line("M -40," + F(-38 + i * 10) + " L " + F(i < 2 ? 28 - i * 6 : -10) + "," +
                       F(-46 + i * 10),
                   blue, 3);
        s.Path("M -10,-12 L 2,-12 L 10,56 L -6,58 Z", accent, 1.8);
        // The stripes widen with the hanging lappet: the first runs from x = -8 to 3, the sixth
        // from -5 to 9.
        for (int i = 0; i < 6; ++i)
            s.Line("M " + F(-8 + i * 0.6) + "," + F(-4 + i * 10) + " L " + F(3 + i * 1.2) + "," +
                       F(-4 + i * 10),
                   blue, 2.6);
        s.Path("M 28,-30 C 34,-40 40,-40 38,-32 C 36,-28 32,-30 30,-26 Z", accent, 1.2);
        s.Line("M -34,-26 Q 0,-40 32,-30", "#b8342a", 2.2);
    } else if (h == "manggeon") {
        s.Path("M -36,-22 Q 0,-38 33,-28 L 33,-22 Q 0,-32 -35,-15 Z", g.Get("bandcolor", "#2b2420"),
               1.4);
        s.Line("M -34,-20 C -44,-12 -48,-2 -50,8", g.Get("bandcolor", "#2b2420"), 2);
    }
}

// The profile: the nose and the jaw of the head's outline, so that two gods of one people and
// one dress are still two faces.
std::string HeadPath(const GodLook& g) {
    // Works on a copy of the outline by replacing a stretch of its text. Nose and jaw are separate
    // stretches, so the two choices combine freely. The words straight and round, and words not
    // listed, keep the default shape.
    std::string path = kHeadPath;
    // The search is for exact text and does nothing when it finds no match. After a change to
    // kHeadPath, even to its spacing, kNose and kJaw must be changed to agree, or the gods quietly
    // lose their own profiles.
    auto swap = [&path](const std::string& from, const std::string& to) {
        const auto at = path.find(from);
        if (at != std::string::npos) path.replace(at, from.size(), to);
    };
    const std::string nose = g.Get("nose", "straight"), jaw = g.Get("jaw", "round");
    const std::string kNose = "L 36,-10 C 38,-6 44,0 46,6 C 46,9 42,10 38,10";
    // Each replacement ends at or close to the point where the old stretch ended, so the rest of
    // the outline still joins on without a step.
    if (nose == "aquiline") swap(kNose, "L 37,-12 C 43,-9 49,-1 47,8 C 46,11 41,11 38,10");
    if (nose == "snub") swap(kNose, "L 35,-8 C 36,-4 40,1 42,5 C 42,8 40,9 37,10");
    if (nose == "greek") swap(kNose, "L 37,-14 C 40,-7 45,1 46,6 C 46,9 42,10 38,10");
    if (nose == "broad") swap(kNose, "L 36,-8 C 39,-4 45,2 46,7 C 46,11 41,12 37,11");
    const std::string kJaw = "C 36,32 32,38 24,40 C 14,42 6,40 0,38";
    if (jaw == "heavy") swap(kJaw, "C 38,34 35,43 24,46 C 14,48 6,44 0,40");
    if (jaw == "narrow") swap(kJaw, "C 34,30 28,36 21,38 C 14,40 6,39 0,37");
    if (jaw == "long") swap(kJaw, "C 36,36 32,44 24,46 C 14,48 6,45 0,42");
    return path;
}

// The head alone, in head units.
void Head(S& s, const GodLook& g) {
    // The order is the layering: hair behind, skull, features, beard, hair in front, headgear.
    // Nothing here sets a position or scale, so the caller opens the transform first.
    HairBack(s, g);
    s.Path(HeadPath(g), g.Get("skin", "#d9a77e"));
    // A wash of shadow down the back of the head and under the jaw.
    s.Path("M -34,-10 C -32,10 -26,30 -20,50 L -10,50 C -18,30 -22,10 -22,-10 Z", kInk, 0,
           " opacity=\"0.08\"");
    // The ear is drawn in the skin colour over the wash of shadow, which would otherwise darken
    // it.
    s.Ellipse(-6, -2, 6, 9, g.Get("skin", "#d9a77e"), 1.8);
    s.Line("M -7,-6 C -3,-4 -3,2 -7,4", kInk, 1.2);
    s.Path("M 19,-6 Q 25,-11 30,-6 Q 25,-3 19,-6 Z", "#f6efe0", 1.4);
    s.Circle(26.5, -6.2, 2.3, kInk, 0);
    // The brow follows the beard's colour before the hair's, so that a god with a separate
    // beardcolor has brows to match the beard.
    s.Line("M 17,-14 Q 24,-18 32,-13", g.Get("beardcolor", g.Get("hair", "#3a2818")), 2.6);
    s.Line("M 38,10 C 36,8 34,8 33,9", kInk, 1.2);
    s.Line("M 31,21 L 37,20.5", kInk, 1.5);
    if (g.Get("paint") != "none") s.Line("M 20,4 L 30,4 M 21,8 L 29,8", g.Get("paint"), 1.8);
    if (g.Get("age") == "old")  // a furrowed brow, a line from nose to mouth, a pouch under the eye
        s.Line(
            "M 4,-36 Q 15,-39 27,-34 M 8,-30 Q 16,-32 24,-29 M 30,12 Q 28,18 30,24 "
            "M 20,-1 Q 25,2 30,-1",
            kInk, 1.3, " opacity=\"0.6\"");
    Beard(s, g);
    HairFront(s, g);
    Headgear(s, g);
}

// ---------- emblems and shields, centred on the origin ----------

void Emblem(S& s, const std::string& e, const std::string& c) {
    // The emblems are drawn about the origin and reach at most some 30 units from it along either
    // axis; Shield moves and scales them. An unknown word draws nothing, which leaves a plain
    // shield.
    if (e == "eagle") {
        s.Path(
            "M 0,-20 L 6,-9 L 26,-18 L 16,0 L 24,5 L 7,6 L 5,20 L 0,13 L -5,20 L -7,6 L -24,5 L "
            "-16,0 L -26,-18 L -6,-9 Z",
            c, 1.6);
        s.Circle(0, -17, 4, c, 1.4);
    } else if (e == "thunderbolt") {
        s.Path("M -4,-26 L 4,-6 L -2,-6 L 4,26 L -6,2 L 0,2 Z", c, 1.4);
        s.Path(
            "M 6,-4 C 16,-14 26,-12 30,-20 C 30,-8 18,0 6,2 Z M -6,-4 C -16,-14 -26,-12 -30,-20 C "
            "-30,-8 -18,0 -6,2 Z",
            c, 1.4);
    } else if (e == "owl") {
        s.Ellipse(0, 4, 14, 18, c, 1.6);
        s.Path("M -12,-10 L -14,-22 L -4,-14 Z M 12,-10 L 14,-22 L 4,-14 Z", c, 1.4);
        s.Circle(-6, -4, 5, "#f4ecd8", 1.2);
        s.Circle(6, -4, 5, "#f4ecd8", 1.2);
        s.Circle(-6, -4, 2, kInk, 0);
        s.Circle(6, -4, 2, kInk, 0);
        s.Path("M -2,2 L 2,2 L 0,6 Z", kInk, 0);
    } else if (e == "tanit") {
        s.Path("M 0,-8 L 16,24 L -16,24 Z", c, 1.6);
        s.Path("M -20,-6 L 20,-6 L 20,0 L -20,0 Z", c, 1.4);
        s.Circle(0, -16, 8, c, 1.6);
    } else if (e == "winged_disk") {
        s.Path("M -30,-6 L 30,-6 L 26,0 L 30,6 L 22,10 L -22,10 L -30,6 L -26,0 Z", c, 1.4);
        s.Line("M -24,2 L 24,2 M -20,6 L 20,6", kInk, 1);
        s.Circle(0, 0, 8, c, 1.6);
        s.Path("M -4,-8 L 4,-8 L 3,-22 L -3,-22 Z", c, 1.2);
        s.Path("M -6,10 L 6,10 L 0,24 Z", c, 1.2);
    } else if (e == "crescent") {
        s.Path("M 6,-20 A 20,20 0 1 0 6,20 A 16,16 0 1 1 6,-20 Z", c, 1.6);
        s.Path("M 14,-6 L 16,0 L 22,0 L 17,4 L 19,10 L 14,6 L 9,10 L 11,4 L 6,0 L 12,0 Z", c, 1.2);
    } else if (e == "sun") {
        std::string d;
        // Sixteen rays, each a thin triangle with its base on radius 9 and its tip on radius 26.
        // The base spans 0.12 radians to either side of the ray's angle. For i = 4 the angle is a
        // quarter turn and the tip lies at (0, 26). The disc of radius 9 comes after them and
        // covers the bases.
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8, a1 = a - 0.12, a2 = a + 0.12;
            d += "M " + F(9 * std::cos(a1)) + "," + F(9 * std::sin(a1)) + " L " +
                 F(26 * std::cos(a)) + "," + F(26 * std::sin(a)) + " L " + F(9 * std::cos(a2)) +
                 "," + F(9 * std::sin(a2)) + " Z ";
        }
        s.Path(d, c, 1.2);
        s.Circle(0, 0, 9, c, 1.6);
    } else if (e == "anchor") {
        // Line emblems are drawn in ink at width 7 and again in colour at width 4, which gives the
        // coloured stroke a dark edge of 1.5 on either side. Both strings must stay the same.
        s.Line("M 0,-22 L 0,22 M -10,-14 L 10,-14 M -18,8 C -16,20 -8,24 0,24 C 8,24 16,20 18,8",
               kInk, 7);
        s.Line("M 0,-22 L 0,22 M -10,-14 L 10,-14 M -18,8 C -16,20 -8,24 0,24 C 8,24 16,20 18,8", c,
               4);
        s.Circle(0, -24, 4, c, 1.4);
    } else if (e == "chakra") {
        s.Circle(0, 0, 22, "none", 0);
        std::string d;
        for (int i = 0; i < 12; ++i)
            d += "M 0,0 L " + F(20 * std::cos(i * kPi / 6)) + "," + F(20 * std::sin(i * kPi / 6)) +
                 " ";
        s.Line(d, c, 2.4);
        // The rim takes its stroke from the extra attributes, so that it has the emblem's colour.
        // At width 4 on radius 21 it covers 19 to 23, and the spokes, which end at 20, run into
        // it.
        s.Circle(0, 0, 21, "none", 0, " stroke=\"" + c + "\" stroke-width=\"4\"");
        s.Circle(0, 0, 5, c, 1.2);
    } else if (e == "tamgha") {
        s.Line("M 0,24 L 0,-6 M -14,-22 L -14,-6 L 14,-6 L 14,-22 M 0,-6 L 0,-24 M -8,24 L 8,24",
               kInk, 7);
        s.Line("M 0,24 L 0,-6 M -14,-22 L -14,-6 L 14,-6 L 14,-22 M 0,-6 L 0,-24 M -8,24 L 8,24", c,
               4);
    } else if (e == "fourcircles") {
        s.Line("M -16,0 L 16,0 M 0,-16 L 0,16", c, 4);
        // The circles stand a quarter turn apart at radius 18, just beyond the ends of the cross
        // at 16.
        for (int i = 0; i < 4; ++i)
            s.Circle(18 * std::cos(i * kPi / 2), 18 * std::sin(i * kPi / 2), 7, c, 1.4);
    } else if (e == "dragon") {
        const char* d = "M -22,16 C -30,-8 -4,-20 0,-4 C 4,12 28,6 20,-16";
        s.Line(d, kInk, 9);
        s.Line(d, c, 5.5);
        s.Circle(20, -18, 6, c, 1.4);
        s.Circle(21, -19, 1.5, kInk, 0);
    } else if (e == "crow") {
        // This emblem brings its own red disc and an ink bird, so emblemcolor has no effect on it.
        s.Circle(0, 0, 24, "#b8342a", 1.6);
        s.Path("M -14,4 C -8,-10 6,-12 12,-6 L 20,-8 L 14,-2 C 12,6 2,8 -6,6 L -16,12 Z", kInk, 0);
        s.Line("M -2,6 L -4,16 M 2,6 L 2,16 M 6,6 L 8,16", kInk, 1.6);
    } else if (e == "mirror") {
        s.Circle(0, 0, 22, c, 1.6);
        s.Circle(0, 0, 15, "none", 1);
        s.Circle(0, 0, 5, c, 1.2);
        // Eight studs at radius 18.5, halfway between the inner ring at 15 and the edge at 22.
        for (int i = 0; i < 8; ++i)
            s.Circle(18.5 * std::cos(i * kPi / 4), 18.5 * std::sin(i * kPi / 4), 1.6, kInk, 0);
    } else if (e == "chirho") {
        s.Line("M 0,-22 L 0,24 M -14,-10 L 14,14 M 14,-10 L -14,14 M 0,-22 C 14,-22 14,-6 0,-6",
               kInk, 7);
        s.Line("M 0,-22 L 0,24 M -14,-10 L 14,14 M 14,-10 L -14,14 M 0,-22 C 14,-22 14,-6 0,-6", c,
               4);
    } else if (e == "garuda") {
        s.Path(
            "M 0,-16 L 4,-8 L 22,-24 L 18,-4 L 6,4 L 6,20 L 0,14 L -6,20 L -6,4 L -18,-4 L -22,-24 "
            "L -4,-8 Z",
            c, 1.4);
        s.Circle(0, -18, 4.5, c, 1.2);
    } else if (e == "elephant") {
        s.Path(
            "M -22,10 C -24,-10 -10,-18 6,-16 C 16,-15 22,-8 22,2 C 24,10 26,16 22,22 L 18,22 C "
            "18,14 16,10 14,8 "
            "L 12,20 L 6,20 L 6,8 L -10,8 L -10,20 L -16,20 L -16,10 Z",
            c, 1.4);
        s.Circle(12, -6, 1.6, kInk, 0);
        s.Line("M 16,4 L 24,-2", "#f4ecd8", 2);
    } else if (e == "star") {
        std::string d;
        // Ten corners, a tenth of a turn apart, alternate between radius 22 and 9. The start at
        // minus a quarter turn puts the first point straight up, at (0, -22).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 9 : 22, a = -kPi / 2 + i * kPi / 5;
            d += (i ? " L " : "M ") + F(r * std::cos(a)) + "," + F(r * std::sin(a));
        }
        s.Path(d + " Z", c, 1.4);
    } else if (e == "taotie") {
        s.Line("M -6,-14 L -6,18 M 6,-14 L 6,18 M -6,18 L 6,18", c, 3);
        s.Line(
            "M -10,-4 c -8,-8 -18,0 -10,8 c 5,5 12,0 7,-5 M 10,-4 c 8,-8 18,0 10,8 c -5,5 -12,0 "
            "-7,-5",
            c, 3);
        s.Line("M -20,-16 L -8,-20 M 20,-16 L 8,-20", c, 3);
    }
}

// Drawn about its own centre; Body has already moved the origin to the shield arm. The fill falls
// back to the garment's colour, so a god without a shieldcolor carries a shield that matches the
// dress. An unknown kind other than none has no board, yet its emblem is still drawn.
void Shield(S& s, const GodLook& g) {
    const std::string kind = g.Get("shield", "none");
    const std::string fill = g.Get("shieldcolor", g.Get("garment", "#8c2a1e"));
    const std::string rim = g.Get("accent", "#c9a13b");
    if (kind == "none") return;
    if (kind == "round") {
        // The rim is a full disc with a smaller one on top: 46 against 39 leaves a band 7 wide.
        // The oval shield works in the same way with a band of 6.
        s.Circle(0, 0, 46, rim, 2.6);
        s.Circle(0, 0, 39, fill, 1.6);
    } else if (kind == "oval") {
        s.Ellipse(0, 0, 34, 56, rim, 2.6);
        s.Ellipse(0, 0, 28, 50, fill, 1.4);
    } else if (kind == "scutum") {
        s.Path("M -32,-60 Q 0,-68 32,-60 L 32,60 Q 0,68 -32,60 Z", fill, 2.6);
        s.Path("M -27,-54 Q 0,-61 27,-54 L 27,54 Q 0,61 -27,54 Z", "none", 1.2,
               " stroke-dasharray=\"0\" opacity=\"0.7\"");
        s.Circle(0, 0, 9, rim, 1.6);
    } else if (kind == "rect" || kind == "spara") {
        s.Path("M -28,-52 L 28,-52 L 28,52 L -28,52 Z", fill, 2.6);
        // The wicker look is ten thin lines from y = -46 to y = 44; the plain rectangle gets an
        // inner border instead.
        if (kind == "spara")
            for (int i = 0; i < 10; ++i)
                s.Line("M -26," + F(-46 + i * 10) + " L 26," + F(-46 + i * 10), kInk, 1,
                       " opacity=\"0.45\"");
        else
            s.Path("M -22,-46 L 22,-46 L 22,46 L -22,46 Z", "none", 1.2);
    } else if (kind == "tall") {
        s.Path("M -20,-72 Q 0,-78 20,-72 L 22,70 Q 0,76 -22,70 Z", fill, 2.6);
        s.Line("M 0,-70 L 0,70", kInk, 1, " opacity=\"0.5\"");
    }
    // The scutum carries two emblems, one above and one below the boss, so its first is moved up
    // by 30 and shrunk. The other kinds open a transform that changes nothing, so that the single
    // Close below fits both cases.
    if (kind == "scutum")
        s.Open("translate(0,-30) scale(0.9)");
    else
        s.Open("scale(1)");
    Emblem(s, g.Get("emblem"), g.Get("emblemcolor", rim));
    s.Close();
    // The lower emblem falls back to a thunderbolt, so a scutum has a second sign even when the
    // look names just one.
    if (kind == "scutum") {
        s.Open("translate(0,32) scale(0.8)");
        Emblem(s, g.Get("emblem2", "thunderbolt"), g.Get("emblemcolor", rim));
        s.Close();
    }
}

// ---------- weapons, in hand space: the hand at the origin, "up" along -y ----------

void Weapon(S& s, const GodLook& g, bool action) {
    // Body has moved the origin to the hand and turned the axes by the pose's angle, so nothing
    // here depends on where the arm is. Long arms, the bow and the mirror return early; whatever
    // is left is drawn as a blade.
    const std::string w = g.Get("weapon", "spear");
    const std::string metal = g.Get("metal", "#c8c6bc");
    const std::string wood = "#7a5530";
    // How far the shaft reaches below the hand. Standing, the hand is at y = 234, so 250 brings
    // the butt to 484, near the ground line at 490.
    const double butt = action ? 110 : 250;
    if (w == "spear" || w == "sarissa" || w == "pilum" || w == "staff" || w == "ge") {
        // Raised for a blow, long arms are drawn shorter so the whole weapon stays in the sprite.
        const double tip = action ? (w == "staff" ? -100 : -120)
                                  : (w == "sarissa" ? -260
                                     : w == "staff" ? -150
                                                    : -196);
        // The pilum's wood ends 70 units short of the tip and a thin iron shank takes over:
        // standing, the tip is at -196 and the wood stops at -126.
        s.Limb("M 0," + F(butt) + " L 0," + F(tip + (w == "pilum" ? 70 : 0)), wood, 4.5);
        // In the pilum and staff branches a comma joins two drawing calls into one statement, so
        // both belong to the condition without braces. A semicolon in its place would break the
        // else chain.
        if (w == "pilum")
            s.Line("M 0," + F(tip + 70) + " L 0," + F(tip), metal, 2.6),
                s.Path("M -4," + F(tip) + " L 0," + F(tip - 12) + " L 4," + F(tip) + " Z", metal,
                       1.4);
        else if (w == "staff")
            s.Circle(0, tip - 12, 12, g.Get("orb", "#9fd0e8"), 2, " opacity=\"0.95\""),
                s.Circle(-4, tip - 16, 3.5, "#ffffff", 0, " opacity=\"0.8\"");
        else if (w == "ge") {
            // The blade stands crosswise below the tip and reaches 46 units forward; the small
            // spike after it closes the top of the shaft.
            s.Path("M 0," + F(tip + 26) + " L 46," + F(tip + 30) + " L 42," + F(tip + 40) +
                       " L 0," + F(tip + 40) + " Z",
                   metal, 1.8);
            s.Path("M -3," + F(tip + 20) + " L 0," + F(tip - 4) + " L 3," + F(tip + 20) + " Z",
                   metal, 1.4);
        } else
            s.Path("M 0," + F(tip - 40) + " C 8," + F(tip - 26) + " 8," + F(tip - 10) + " 0," +
                       F(tip) + " C -8," + F(tip - 10) + " -8," + F(tip - 26) + " 0," +
                       F(tip - 40) + " Z",
                   metal, 1.8);
        // Long arms stop here, so they get neither the grip nor the pommel and guard that follow
        // for blades.
        return;
    }
    if (w == "bow") {
        // The string comes before the stave, so the stave lies over it at the ends.
        s.Line("M 0,-90 L 0,90", "#efe6d0", 1.2);
        s.Limb("M -2,-92 C 36,-60 36,60 -2,92", wood, 4);
        return;
    }
    if (w == "mirror") {
        s.Circle(0, -26, 22, g.Get("metal", "#c9a24a"), 2.4);
        s.Circle(0, -26, 15, "none", 1.2);
        s.Path("M -10,-38 C -4,-44 6,-44 10,-38", "none", 0, "");
        s.Line("M -10,-36 C -4,-42 4,-42 8,-38", "#fff8e0", 2.4, " opacity=\"0.8\"");
        return;
    }
    // Blades.
    const std::string grip = g.Get("grip", "#5a3a22");
    // Read by the straight blades alone: jian and chokuto are 118 long at rest and 100 in action,
    // an ordinary sword 84 in both. The khopesh, falcata and dagger below have fixed outlines.
    const double len =
        (w == "jian" || w == "chokuto") ? (action ? 100 : 118) : (w == "dagger" ? 70 : 84);
    s.Limb("M 0,10 L 0,-8", grip, 5);
    // The chokuto ends in an open ring, the other blades in a solid knob.
    if (w == "chokuto")
        s.Circle(0, 16, 6, "none", 2.4);
    else
        s.Circle(0, 13, 4.5, g.Get("accent", "#c9a13b"), 1.4);
    if (w == "khopesh") {
        s.Path("M -3,-12 L -3,-46 C -4,-80 34,-92 40,-62 C 26,-74 12,-66 6,-48 L 4,-12 Z", metal,
               2);
    } else if (w == "falcata") {
        s.Path("M -4,-12 C -8,-40 -2,-70 14,-88 C 12,-70 12,-50 6,-40 C 8,-28 6,-18 4,-12 Z", metal,
               2);
    } else if (w == "dagger") {
        s.Path(
            "M 0,-82 C 7,-64 9,-48 5,-40 C 9,-30 7,-20 4,-12 L -4,-12 C -7,-20 -9,-30 -5,-40 C "
            "-9,-48 -7,-64 0,-82 Z",
            metal, 2);
        s.Line("M 0,-76 L 0,-14", kInk, 1.2);
    } else {
        // Half the blade's width. A standing jian has sides at x = -3.6 and 3.6 that rise to y =
        // -108 and meet in a point at -118. An unknown weapon word ends up here too and is drawn
        // as the ordinary sword, 10 wide.
        const double half = (w == "jian") ? 3.6 : (w == "chokuto" ? 3.4 : 5);
        s.Path("M " + F(-half) + ",-12 L " + F(-half) + "," + F(-len + 10) + " L 0," + F(-len) +
                   " L " + F(half) + "," + F(-len + 10) + " L " + F(half) + ",-12 Z",
               metal, 2);
        if (w != "chokuto") s.Line("M 0,-14 L 0," + F(-len + 12), kInk, 0.9, " opacity=\"0.6\"");
    }
    // The guard is drawn after the blade so that it covers the blade's lower edge at y = -12.
    if (w != "chokuto")
        s.Path("M -12,-13 L 12,-13 L 11,-8 L -11,-8 Z", g.Get("accent", "#c9a13b"), 1.4);
    if (w == "jian") s.Line("M 0,16 C -6,26 -2,36 -8,44", "#b8342a", 2.4);
}

// ---------- the body, in the 256 x 512 full-length frame ----------

struct Pose {
    // The strings are SVG paths in the frame's own coordinates, with the soles near y = 490. Leg
    // and arm paths run from the body outwards.
    std::string backLeg, frontLeg, backFoot, frontFoot;
    std::string backShin, frontShin;  // where boots are drawn
    // upperArm covers roughly the first stretch of frontArm, from shoulder to elbow, and carries a
    // short sleeve. When the arm moves, the two must move together.
    std::string frontArm, upperArm, backArm;
    // The hand is where the weapon's origin goes, so it has to lie at the end of frontArm. The
    // angle is in degrees: 0 points the weapon straight up, and positive values tip it forward, to
    // the right.
    double handX, handY, weaponAngle;
    double backHandX, backHandY;  // the free hand, when no shield hides it
    double shieldX, shieldY;
    std::string cloak;
};

// A foot planted with its ankle at (x, y), toes forward.
std::string BackFoot(double x, double y) {
    // The sole lies 18 units below the ankle: an ankle at (96, 472) gives a foot from x = 82 to
    // 114 whose toe touches y = 490.
    return "M " + F(x - 14) + "," + F(y + 16) + " C " + F(x - 14) + "," + F(y + 4) + " " +
           F(x + 6) + "," + F(y) + " " + F(x + 14) + "," + F(y + 6) + " L " + F(x + 18) + "," +
           F(y + 18) + " Z";
}
// The front foot reaches further forward than the back one, 26 units from the ankle instead of 18,
// and has a shorter heel and a flat sole.
std::string FrontFoot(double x, double y) {
    return "M " + F(x - 8) + "," + F(y + 16) + " C " + F(x - 8) + "," + F(y + 4) + " " + F(x + 12) +
           "," + F(y + 2) + " " + F(x + 20) + "," + F(y + 8) + " L " + F(x + 26) + "," + F(y + 18) +
           " L " + F(x - 8) + "," + F(y + 18) + " Z";
}

// The figure at rest: weapon upright, ankles at y = 476, and the free arm hanging. Used for the
// full-length picture.
Pose StandPose() {
    Pose p;
    p.backLeg = "M 114,318 L 112,400 L 112,476";
    p.frontLeg = "M 136,318 L 138,400 L 140,476";
    p.backFoot = "M 102,490 C 100,478 118,474 126,480 L 130,490 Z";
    p.frontFoot = "M 132,490 C 132,478 152,476 160,482 L 166,492 L 132,492 Z";
    p.backShin = "M 112,410 L 112,472";
    p.frontShin = "M 138,410 L 140,472";
    p.frontArm = "M 146,152 L 162,206 L 178,232";
    p.upperArm = "M 146,152 L 160,202";
    p.backArm = "M 102,152 L 90,204 L 92,228";
    p.handX = 180;
    p.handY = 234;
    p.weaponAngle = 0;
    p.backHandX = 92;
    p.backHandY = 230;
    p.shieldX = 80;
    p.shieldY = 236;
    p.cloak = "M 98,140 C 80,170 64,260 58,384 C 72,396 92,390 102,372 L 106,200 Z";
    return p;
}

// The fighting figure. `pose` picks how a god fights, so two gods of one people stand apart on
// the battle screen: `lunge` (the blade swung up and forward), `overhead` (raised for a
// downward cut), `guard` (held level before a planted stance), `thrust` (a long forward stab).
Pose ActionPose(const GodLook& g) {
    // The lunge is filled in completely first, and the other poses overwrite just what differs. An
    // unknown pose word is therefore a lunge, and a field that a pose leaves out keeps the lunge's
    // value: overhead and thrust, for instance, share its flying cloak.
    Pose p;
    p.backLeg = "M 112,318 L 96,398 L 80,470";
    p.frontLeg = "M 138,316 L 166,384 L 168,470";
    p.backFoot = "M 66,486 C 66,474 86,470 94,476 L 98,488 Z";
    p.frontFoot = "M 160,486 C 160,474 180,472 188,478 L 194,488 L 160,488 Z";
    p.backShin = "M 96,398 L 82,466";
    p.frontShin = "M 166,392 L 168,466";
    p.frontArm = "M 146,152 L 170,128 L 186,102";
    p.upperArm = "M 146,152 L 170,128";
    p.backArm = "M 104,152 L 130,196 L 150,214";
    p.handX = 188;
    p.handY = 100;
    p.weaponAngle = 48;
    p.backHandX = 150;
    p.backHandY = 214;
    p.shieldX = 150;
    p.shieldY = 236;
    p.cloak = "M 98,140 C 70,160 34,214 16,296 C 44,306 74,286 100,250 Z";
    const std::string pose = g.Get("pose", "lunge");
    // Takes knee and ankle of the back leg, then of the front leg, and rewrites all six leg
    // strings so that shins and feet stay attached. For a knee at (104, 400) and an ankle at (96,
    // 472) the back leg runs from the hip at (112, 318) through both, and the boot stops at y =
    // 468, just above the ankle.
    auto legs = [&p](double bx, double by, double bax, double bay, double fx, double fy, double fax,
                     double fay) {
        p.backLeg = "M 112,318 L " + F(bx) + "," + F(by) + " L " + F(bax) + "," + F(bay);
        p.frontLeg = "M 138,316 L " + F(fx) + "," + F(fy) + " L " + F(fax) + "," + F(fay);
        p.backShin = "M " + F(bx) + "," + F(by) + " L " + F(bax) + "," + F(bay - 4);
        p.frontShin = "M " + F(fx) + "," + F(fy) + " L " + F(fax) + "," + F(fay - 4);
        p.backFoot = BackFoot(bax, bay);
        p.frontFoot = FrontFoot(fax, fay);
    };
    if (pose == "overhead") {
        legs(104, 400, 96, 472, 156, 396, 162, 472);
        p.frontArm = "M 146,152 L 156,106 L 152,64";
        p.upperArm = "M 146,152 L 156,106";
        p.handX = 152;
        p.handY = 62;
        // A negative angle tips the weapon back over the head, ready to come down.
        p.weaponAngle = -30;
        p.backArm = "M 104,152 L 116,196 L 138,212";
        p.backHandX = 138;
        p.backHandY = 214;
        p.shieldX = 138;
        p.shieldY = 232;
    } else if (pose == "guard") {
        legs(98, 398, 86, 472, 162, 392, 172, 472);
        p.frontArm = "M 146,152 L 172,188 L 204,186";
        p.upperArm = "M 146,152 L 172,188";
        p.handX = 206;
        p.handY = 186;
        // At 68 degrees the weapon points forward and slightly up, across the space before the
        // figure.
        p.weaponAngle = 68;
        p.backArm = "M 104,152 L 96,198 L 114,222";
        p.backHandX = 114;
        p.backHandY = 224;
        p.shieldX = 160;
        p.shieldY = 230;
        // The one pose besides the lunge with a cloak of its own: it hangs down behind the planted
        // stance instead of flying.
        p.cloak = "M 98,140 C 80,170 60,250 50,360 C 66,370 86,360 100,340 L 106,200 Z";
    } else if (pose == "thrust") {
        legs(84, 394, 60, 464, 182, 380, 192, 466);
        p.frontArm = "M 146,152 L 186,162 L 224,162";
        p.upperArm = "M 146,152 L 186,162";
        p.handX = 226;
        p.handY = 162;
        // Just past a right angle, so the weapon points forward and very slightly down, in line
        // with the stretched arm.
        p.weaponAngle = 92;
        p.backArm = "M 104,152 L 84,184 L 64,196";
        p.backHandX = 62;
        p.backHandY = 198;
        p.shieldX = 92;
        p.shieldY = 226;
    }
    return p;
}

// Body types scale the figure about its feet; the head keeps its size and rides on the neck.
struct Build {
    // sx and sy multiply the body's width and height, and head multiplies the head's own scale in
    // Figure. The defaults of 1 change nothing.
    double sx = 1, sy = 1, head = 1;
};
// Average and unknown words reach the last return and give 1 for all three factors.
Build BuildOf(const GodLook& g) {
    const std::string b = g.Get("build", "average");
    if (b == "slender") return {0.88, 1.02, 0.97};
    if (b == "stout") return {1.18, 0.94, 1.05};
    if (b == "broad") return {1.12, 1.0, 1.0};
    if (b == "tall") return {0.95, 1.06, 0.98};
    if (b == "small") return {0.94, 0.9, 0.97};
    return {};
}

// The kinds of dress that cover the whole arm. For the rest Body looks at the sleeves setting, and
// otherwise draws the upper arm covered and the forearm bare.
bool LongSleeves(const std::string& armor) {
    return armor == "robe" || armor == "coat" || armor == "lamellar" || armor == "mail" ||
           armor == "dots" || armor == "scale";
}

// Paints from back to front: cloak, back arm, legs, lower garment, torso, belt, front arm, weapon,
// hand, shield. The belt covers the seam where the torso ends at y = 248 over a skirt that starts
// at 244. Moving a step changes what hides what.
void Body(S& s, const GodLook& g, bool action) {
    const Pose p = action ? ActionPose(g) : StandPose();
    const std::string skin = g.Get("skin", "#d9a77e");
    const std::string garment = g.Get("garment", "#8c2a1e");
    const std::string accent = g.Get("accent", "#c9a13b");
    const std::string armor = g.Get("armor", "none");
    const std::string lower = g.Get("lower", "tunic");
    // Without a legs setting, trousers are brown and other dress leaves the legs in the skin
    // colour.
    const std::string legs = g.Get("legs", lower == "trousers" ? "#5b4a3a" : skin);
    const std::string feet = g.Get("feet", "#6b4426");
    const std::string cloak = g.Get("cloak");
    const std::string sleeve = g.Get("sleeve", garment);
    const bool longSleeve = LongSleeves(armor) || g.Get("sleeves") == "long";

    if (cloak != "none") s.Path(p.cloak, cloak);
    // With weaponside set to back, the weapon goes in right after the cloak and the whole body
    // covers it. The later weapon step is skipped by the opposite test, so it is drawn once.
    if (g.Get("weaponside") == "back") {
        s.Open("translate(" + F(p.handX) + "," + F(p.handY) + ") rotate(" + F(p.weaponAngle) + ")");
        Weapon(s, g, action);
        s.Close();
    }
    // Back arm first: it is behind the body.
    s.Limb(p.backArm, longSleeve ? sleeve : skin, 16);
    // Legs and feet.
    s.Limb(p.backLeg, legs, 21);
    s.Limb(p.frontLeg, legs, 21);
    // Trousers bring boots with them, in the colour of the feet unless the look names another. The
    // shins are one unit wider than the legs so that the boots cover them.
    if (lower == "trousers" || g.Get("boots") != "none") {
        const std::string boots = g.Get("boots", feet);
        s.Limb(p.backShin, boots, 22);
        s.Limb(p.frontShin, boots, 22);
    }
    // The feet follow the shins, so the foot lies over the end of the boot.
    s.Path(p.backFoot, feet, 2);
    s.Path(p.frontFoot, feet, 2);
    // The lower garment.
    if (lower == "robe") {
        // In action the robe is wider and ends higher, at y = 440 instead of 466, to make room for
        // the spread legs.
        s.Path(
            action
                ? "M 100,244 L 150,244 C 166,300 184,380 190,440 L 66,440 C 76,380 90,300 100,244 Z"
                : "M 100,244 L 150,244 C 160,320 172,410 176,466 L 76,466 C 82,400 92,320 100,244 "
                  "Z",
            g.Get("robe", garment));
        s.Line(action ? "M 122,250 L 126,436" : "M 124,250 L 126,462", kInk, 1.1,
               " opacity=\"0.5\"");
        // The hem is a band 8 units high along the robe's lower edge; it has to follow when the
        // robe's length changes.
        s.Path(action ? "M 66,440 L 190,440 L 190,432 L 66,432 Z"
                      : "M 76,466 L 176,466 L 176,458 L 76,458 Z",
               accent, 1.2);
    } else if (lower == "dhoti") {
        s.Path(action ? "M 100,244 L 150,244 C 160,290 172,340 176,384 L 150,388 L 126,320 L "
                        "104,392 L 80,386 C 86,330 94,290 100,244 Z"
                      : "M 100,244 L 150,244 C 158,300 162,360 160,400 L 134,404 L 126,330 L "
                        "118,404 L 90,400 C 90,340 94,290 100,244 Z",
               g.Get("robe", garment));
        s.Line("M 112,250 C 116,290 118,310 122,330 M 138,250 C 136,290 134,310 132,330", kInk, 1.1,
               " opacity=\"0.5\"");
    } else {
        // This branch takes everything that is neither robe nor dhoti, so trousers get a short
        // skirt over them as well. A kilt is off-white whatever the garment's colour, with a panel
        // in the accent colour down the front.
        const bool kilt = lower == "kilt";
        s.Path(
            action
                ? "M 100,244 L 150,244 C 160,270 170,296 176,318 L 82,326 C 88,300 94,270 100,244 Z"
                : "M 100,244 L 150,244 C 156,276 162,304 164,326 L 86,326 C 90,300 96,270 100,244 "
                  "Z",
            kilt ? "#f1ead8" : g.Get("robe", garment));
        if (kilt) s.Path("M 122,250 L 134,250 L 140,322 L 124,322 Z", accent, 1.4);
        if (g.Get("pteruges") != "none")
            for (int i = 0; i < 6; ++i) {
                // Six strips start at x = 100, 109 and so on to 145. Each is 8 wide, which leaves
                // a gap of one unit between neighbours.
                const double x = 100 + i * 9;
                s.Path("M " + F(x) + ",246 L " + F(x + 8) + ",246 L " + F(x + 9) + ",282 L " +
                           F(x + 1) + ",282 Z",
                       g.Get("pteruges"), 1.4);
            }
    }
    // Torso.
    const char* torso =
        "M 94,140 C 108,132 142,132 156,142 C 162,162 158,204 150,248 L 100,248 C 92,210 86,170 "
        "94,140 Z";
    // The garment's colour is the starting point; metal armour, linen and a bare chest then
    // replace it. FaceSvg picks the shoulders' colour by the same rules, so a change here belongs
    // there too.
    std::string torsoFill = garment;
    if (armor == "cuirass" || armor == "segmentata" || armor == "lamellar" || armor == "mail" ||
        armor == "scale")
        torsoFill = g.Get("armorcolor", "#b4a27a");
    if (armor == "linen") torsoFill = "#efe6cf";
    if (armor == "bare") torsoFill = skin;
    s.Path(torso, torsoFill);
    if (armor == "cuirass") {
        s.Line(
            "M 122,172 C 130,180 142,180 150,172 M 120,200 C 128,206 140,206 148,200 M 124,218 L "
            "146,218",
            kInk, 1.3, " opacity=\"0.7\"");
    } else if (armor == "segmentata") {
        // Six bands from y = 176 to 236 grow shorter with the waist: the first runs from x = 96 to
        // 154, the last from 98.5 to 148.
        for (int i = 0; i < 6; ++i)
            s.Line("M " + F(96 + i * 0.5) + "," + F(176 + i * 12) + " L " + F(154 - i * 1.2) + "," +
                       F(176 + i * 12),
                   kInk, 1.4);
        // The shoulder plate hides the upper chest, which is why the bands above begin only at
        // 176.
        s.Path("M 98,140 C 110,134 140,134 152,142 L 154,160 L 96,160 Z", torsoFill, 1.6);
    } else if (armor == "lamellar" || armor == "scale" || armor == "mail") {
        // The three kinds share one grid of eight rows and six columns. Odd rows shift by 4 units
        // so that the plates, scales or rings are staggered.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) {
                const double x = 100 + c * 9 + (r % 2) * 4, y = 150 + r * 12;
                // Leaves out marks that would fall outside the narrowing torso. In row 3 the sixth
                // mark would be at x = 149, past the limit of 148.5, and is dropped; in row 1 the
                // limit is 149.5 and it stays.
                if (x > 150 - r * 0.5) continue;
                if (armor == "lamellar")
                    s.Line("M " + F(x) + "," + F(y) + " L " + F(x) + "," + F(y + 9), kInk, 1,
                           " opacity=\"0.6\"");
                else if (armor == "scale")
                    s.Line("M " + F(x - 4) + "," + F(y) + " q 4,6 8,0", kInk, 1,
                           " opacity=\"0.6\"");
                else
                    s.Circle(x, y + 4, 2, "none", 0.8);
            }
        if (armor == "lamellar")
            for (int r = 0; r < 8; ++r)
                s.Line("M 98," + F(148 + r * 12) + " L 154," + F(148 + r * 12), kInk, 0.9,
                       " opacity=\"0.5\"");
    } else if (armor == "linen") {
        s.Path("M 100,140 L 124,140 L 126,176 L 100,176 Z", "#e6dcc0", 1.4);
        s.Path("M 102,196 L 152,196 L 150,226 L 100,226 Z", accent, 1.2, " opacity=\"0.8\"");
    } else if (armor == "robe") {
        s.Line("M 104,140 L 140,212 M 152,146 L 128,186", accent, 3.6);
    } else if (armor == "coat") {
        s.Line("M 128,140 L 130,248", accent, 4);
        s.Line("M 98,140 C 100,180 100,220 102,248", accent, 3);
    } else if (armor == "dots") {
        // Seven rows of five dots, with odd rows shifted by 5 units; the last row is at y = 234,
        // just above the belt.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                s.Circle(102 + c * 11 + (r % 2) * 5, 150 + r * 14, 2.8,
                         g.Get("dotcolor", "#2b2420"), 0);
        s.Line("M 104,140 L 140,212", accent, 3.6);
    } else if (armor == "bare") {
        // A bare chest is crossed by a wide sash and a thin thread, each with its own colour key.
        s.Line("M 104,140 C 120,176 136,206 150,226", g.Get("sash", accent), 6);
        s.Line("M 104,148 C 116,170 130,180 150,166", g.Get("thread", "#efe6cf"), 1.4);
    }
    if (g.Get("collar") != "none")  // a broad jewelled collar
        s.Path("M 100,140 C 112,168 140,168 152,142 C 140,152 112,154 100,140 Z", g.Get("collar"),
               1.6);
    if (g.Get("necklace") == "magatama") {
        s.Line("M 104,142 C 114,162 140,162 150,144", kInk, 1);
        // Five beads 8 units apart, the middle one hanging 2 units lower than the rest to follow
        // the sag of the cord.
        for (int i = 0; i < 5; ++i)
            s.Path("M " + F(110 + i * 8) + "," + F(152 + (i == 2 ? 4 : 2)) +
                       " c 4,0 5,6 0,8 c 2,-3 -2,-5 0,-8 Z",
                   "#3f8a5a", 0.8);
    }
    // Belt.
    s.Path("M 100,238 L 150,238 L 150,250 L 100,250 Z", g.Get("belt", accent), 1.6);
    // Front arm.
    s.Limb(p.frontArm, skin, 15);
    const std::string upper = p.upperArm;
    const std::string whole = p.frontArm;
    // The sleeve is 17 wide over an arm of 15, so it covers the skin beneath it. A long sleeve
    // takes the whole arm, an ordinary garment the upper arm, and a bare chest neither.
    if (longSleeve)
        s.Limb(whole, sleeve, 17);
    else if (armor != "bare")
        s.Limb(upper, sleeve, 17);
    // The bracelet sits a little back from the hand along the forearm: standing, the hand at (180,
    // 234) puts it at (174, 228).
    if (g.Get("bracelet") != "none")
        s.Circle(p.handX - (action ? 4 : 6), p.handY + (action ? 6 : -6), 5, g.Get("bracelet"),
                 1.2);
    // Shoulder brooch of the cloak.
    if (cloak != "none") s.Circle(144, 148, 5, accent, 1.4);
    // The weapon, then the hand over its grip.
    if (g.Get("weaponside") != "back") {
        const std::string w = g.Get("weapon", "spear");
        // A bow or a mirror ignores the pose's angle and is tilted by 12 degrees in action and not
        // at all at rest.
        const bool held = w == "bow" || w == "mirror";  // shown, not swung
        s.Open("translate(" + F(p.handX) + "," + F(p.handY) + ") rotate(" +
               F(held ? (action ? 12 : 0) : p.weaponAngle) + ")");
        Weapon(s, g, action);
        s.Close();
    }
    // The hand comes after the weapon so that the fingers close over the grip. It is drawn for a
    // weapon on the back as well.
    s.Circle(p.handX, p.handY, 7.5, skin, 2);
    // The shield on the other arm.
    if (g.Get("shield") != "none") {
        s.Open("translate(" + F(p.shieldX) + "," + F(p.shieldY) + ")");
        Shield(s, g);
        s.Close();
    } else {
        // The free hand is drawn here because no shield covers it.
        s.Circle(p.backHandX, p.backHandY, 7.5, skin, 2);
    }
}

// Defines the paper filter that FaceSvg lays over its medallion. The matrix ignores the noise's
// own colours and gives a fixed brown whose opacity is 0.22 of the noise's alpha; the last step
// keeps the result inside the shape it is applied to. The fixed seed gives the same grain on every
// run.
std::string Defs() {
    return "<defs>\n"
           "<filter id=\"paper\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\">"
           "<feTurbulence type=\"fractalNoise\" baseFrequency=\"0.035\" numOctaves=\"3\" "
           "seed=\"7\" result=\"n\"/>"
           "<feColorMatrix in=\"n\" type=\"matrix\" values=\"0 0 0 0 0.45  0 0 0 0 0.32  0 0 0 0 "
           "0.18  0 0 0 0.22 0\"/>"
           "<feComposite in2=\"SourceGraphic\" operator=\"in\"/></filter>\n"
           "</defs>\n";
}

// The whole standing or fighting figure in the 256 x 512 frame.
void Figure(S& s, const GodLook& g, bool action) {
    const Build b = BuildOf(g);
    // The head is not stretched with the body, so its place is worked out by hand: the neck point
    // (124, 100) goes through the same scaling about (128, 490). A stout god has factors 1.18 and
    // 0.94, which put the head at (123.28, 123.4) with scale 0.64 * 1.05 = 0.672.
    const std::string head = "translate(" + F(128 + (124 - 128) * b.sx) + "," +
                             F(490 + (100 - 490) * b.sy) + ") scale(" + F(0.64 * b.head) + ")";
    // The halo uses the head's transform but is drawn before the body, so that shoulders and
    // weapon pass in front of it.
    if (g.Get("halo") != "none") {
        s.Open(head);
        Halo(s, g);
        s.Close();
    }
    // Moving the point (128, 490) to the origin, scaling and moving back keeps the ground line
    // where it is: a shorter god stands on the same floor as a tall one.
    s.Open("translate(128,490) scale(" + F(b.sx) + "," + F(b.sy) + ") translate(-128,-490)");
    Body(s, g, action);
    s.Close();
    s.Open(head);
    // The head has its own scale of about 0.64, and s.mul is raised by 1.3 for it alone. The old
    // value is put back because the caller may have set its own, as SpriteSvg does with 1.9.
    const double bodyMul = s.mul;
    s.mul = bodyMul * 1.3;
    Head(s, g);
    s.mul = bodyMul;
    s.Close();
}

}  // namespace

// Reads one god per block: a line with god and a name, then lines of key=value that belong to the
// last god named. The result keeps the file's order. A file that does not open, a missing or
// repeated name, a setting before the first god or a word that is not key=value throws, and apart
// from the first the message gives the line number.
std::vector<GodLook> ReadGodLooks(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::vector<GodLook> gods;
    std::set<std::string> names;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        // A comment needs a space before its sign, so that a colour such as hair=#3a2818 is not
        // cut off. A sign in the first column has no space before it and gets its own test on the
        // next line.
        if (const auto hash = text.find(" #"); hash != std::string::npos) text.resize(hash);
        if (!text.empty() && text[0] == '#') continue;
        std::istringstream words(text);
        std::string w;
        // Empty lines, and lines left with nothing but spaces, end here.
        if (!(words >> w)) continue;
        if (w == "god") {
            GodLook g;
            g.line = line;
            if (!(words >> g.name))
                throw std::runtime_error(path + ":" + std::to_string(line) +
                                         ": 'god' needs a name");
            // insert reports through second whether the name was new, so one call does both the
            // check and the entry.
            if (!names.insert(g.name).second)
                throw std::runtime_error(path + ":" + std::to_string(line) + ": god '" + g.name +
                                         "' twice");
            gods.push_back(g);
        } else if (gods.empty()) {
            throw std::runtime_error(path + ":" + std::to_string(line) +
                                     ": settings before any 'god'");
        } else {
            // The first word has been read already but is a setting here, so the line is loaded
            // again from its start. clear must come with it: after a line of a single word the
            // stream is at its end and would refuse to read on.
            words.clear();
            words.str(text);
        }
        // Runs for god lines as well, so settings may follow the name on the same line.
        for (std::string kv; words >> kv;) {
            // The split is at the first equals sign, so a value may contain others. An empty key
            // is refused, an empty value is kept. Since words end at spaces, a value cannot hold
            // one. When a key comes twice for a god, the later value wins.
            const auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error(path + ":" + std::to_string(line) +
                                         ": expected key=value, got '" + kv + "'");
            gods.back().v[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
    }
    return gods;
}

// Draws the round portrait, 256 by 256: rings and paper, then shoulders and dress, then the head
// over them, with the frame line last. The dress is drawn anew for this size instead of reusing
// Body, so new armour or jewellery has to be added in both places.
std::string FaceSvg(const GodLook& g) {
    S s;
    s.Raw(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
        "256\">");
    s.Raw(Defs());
    s.Raw("<clipPath id=\"coin\"><circle cx=\"128\" cy=\"128\" r=\"118\"/></clipPath>");
    // A paper medallion ringed in the god's colour, like a coin portrait in a chronicle's margin.
    s.Circle(128, 128, 124, g.Get("ring", g.Get("garment", "#8c2a1e")), 3);
    s.Circle(128, 128, 118, "#f1e6cc", 2);
    s.Raw("<circle cx=\"128\" cy=\"128\" r=\"118\" fill=\"#ffffff\" filter=\"url(#paper)\"/>");
    // From here to the second Close near the end the drawing is cut to the inner circle, so
    // shoulders that reach past the frame do not show outside it.
    s.OpenAttr("clip-path=\"url(#coin)\"");
    const double top = HeadgearTop(g.Get("head", "none"));
    // Chooses the scale so that the stretch from the headgear's top to y = 40 at the chin takes up
    // 176 pixels, with 2 as the upper limit. A bare head gives 176 / 100 = 1.76, and korymbos
    // gives 176 / 152, about 1.16.
    const double k = std::min(2.0, 176.0 / (40 - top));
    // Puts the chin at y = 200 whatever the scale, so below the limit the headgear's top comes out
    // at 200 - 176 = 24, inside the circle that begins at y = 10.
    const double headY = 200 - 40 * k;
    // Shoulders and the top of the dress.
    const std::string armor = g.Get("armor", "none");
    std::string dress = g.Get("garment", "#8c2a1e");
    if (armor == "cuirass" || armor == "segmentata" || armor == "lamellar" || armor == "mail" ||
        armor == "scale")
        dress = g.Get("armorcolor", "#b4a27a");
    if (armor == "bare") dress = g.Get("skin", "#d9a77e");
    if (armor == "linen") dress = "#efe6cf";
    // The dress starts 52 head units below the head's centre and the neck ends at 56, so they
    // overlap and leave no gap. For a bare head the centre is at 129.6 and the neckline at 221.12.
    const double neckY = headY + 52 * k;
    s.Path("M 20,262 C 24,222 58," + F(neckY + 6) + " 100," + F(neckY) + " L 150," + F(neckY) +
               " C 196," + F(neckY + 6) + " 232,222 238,262 Z",
           dress, 3);
    if (g.Get("cloak") != "none")
        s.Path("M 20,262 C 24,222 58," + F(neckY + 6) + " 100," + F(neckY) + " C 92," +
                   F(neckY + 30) + " 80,240 76,262 Z",
               g.Get("cloak"), 3);
    if (armor == "robe" || armor == "dots")
        s.Line("M 104," + F(neckY) + " L 150,262 M 156," + F(neckY + 4) + " L 132,236",
               g.Get("accent"), 6);
    if (armor == "bare")
        s.Line("M 96," + F(neckY + 6) + " C 130,220 160,240 180,262",
               g.Get("sash", g.Get("accent")), 9);
    if (armor == "lamellar" || armor == "scale")
        for (int r = 0; r < 3; ++r)
            s.Line("M 40," + F(neckY + 20 + r * 16) + " L 220," + F(neckY + 20 + r * 16), kInk, 1.6,
                   " opacity=\"0.55\"");
    if (g.Get("collar") != "none")
        s.Path("M 92," + F(neckY) + " C 110," + F(neckY + 40) + " 150," + F(neckY + 40) + " 166," +
                   F(neckY) + " Z",
               g.Get("collar"), 2.4);
    // The beads hang 0, 3, 6, 3 and 0 units lower from left to right, which makes the string sag
    // in the middle.
    if (g.Get("necklace") == "magatama")
        for (int i = 0; i < 5; ++i)
            s.Path("M " + F(104 + i * 12) + "," + F(neckY + 14 + (i == 2 ? 6 : (i % 2) * 3)) +
                       " c 6,0 7,9 0,12 c 3,-4 -3,-7 0,-12 Z",
                   "#3f8a5a", 1.2);
    if (g.Get("cloak") != "none") s.Circle(150, neckY + 14, 7, g.Get("accent"), 2);
    s.Open("translate(124," + F(headY) + ") scale(" + F(k) + ")");
    // s.mul is lowered for the enlarged head and set back to 1 afterwards.
    s.mul = 0.75;
    Halo(s, g);
    Head(s, g);
    s.mul = 1;
    s.Close();
    s.Close();
    // The frame line is drawn again outside the clip, at full width, over the cut edge of the
    // portrait.
    s.Circle(128, 128, 118, "none", 3);
    s.Raw("</svg>");
    return s.text;
}

// The resting figure in its own 256 by 512 frame, so Figure needs no outer transform. The faint
// ellipse comes first and lies under the feet as a shadow.
std::string FullSvg(const GodLook& g) {
    S s;
    s.Raw(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"512\" viewBox=\"0 0 256 "
        "512\">");
    s.Raw(Defs());
    s.Ellipse(128, 492, 70, 9, kInk, 0, " opacity=\"0.18\"");
    Figure(s, g, false);
    s.Raw("</svg>");
    return s.text;
}

// The fighting figure in a 192 by 192 frame. The transform takes the point (130, 496) below the
// feet to (96, 189) and shrinks everything to 0.37, so the top edge of the frame matches a y of
// about -15 in the figure's coordinates. An average head, at y = 100, lands near 42.
std::string SpriteSvg(const GodLook& g) {
    S s;
    s.Raw(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"192\" viewBox=\"0 0 192 "
        "192\">");
    s.Raw(Defs());
    // The fighting figure is taller than the frame once the weapon is raised: fit it by its height.
    s.Open("translate(96,189) scale(0.37) translate(-130,-496)");
    s.Ellipse(128, 490, 90, 10, kInk, 0, " opacity=\"0.18\"");
    // s.mul goes up because the drawing is shrunk so far. Figure multiplies it by 1.3 for the
    // head, to 2.47, and returns it to 1.9.
    s.mul = 1.9;
    Figure(s, g, true);
    s.Close();
    s.Raw("</svg>");
    return s.text;
}

}  // namespace talvenor::tools
