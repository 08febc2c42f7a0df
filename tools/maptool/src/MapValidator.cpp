/*
 * Checks a map in two stages. StrictReader turns the text into a Map, refusing whatever departs
 * from the nested record format; RuleFaults then tests a filled Map, whether it came from a map
 * file or a description, against the game's rules for shapes, masks, joints, AI paths, walls and
 * the fixed point. Both stages collect faults and go on where they can, so that one run tells as
 * much as possible. Rule faults carry a line and often a place for the picture, and CheckRules
 * turns them into the same "line N: reason" strings that the reader writes. Results are appended
 * to the caller's lists.
 */
#include "tools/maptool/src/MapValidator.h"

#include "scene/maps/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace mapmodel;

namespace {

// The bots' reach, as their route search computes links.
constexpr double kDropOverlap = 4.05;
// Compared with a strict less-than. The message in CheckPaths spells 17.01 out, so it must change
// along with this.
constexpr double kJumpGap = 17.01;
// How far the ground must lie above the lowest edge of the view.
constexpr double kGroundAboveViewBottom = 12.0;

// MapTool's Place looks for exactly this prefix and its colon to put the file name in; another
// form would lose the line number.
std::string At(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// "-?digits" for whole numbers, "-?digits(.digits)?" for decimals: what atoi and atof read
// the same in every locale.
bool IsNumber(const std::string& s, bool integer)
{
    // "-12.5" passes: the sign is skipped, "12" read, then "5" after the dot up to the end. An
    // exponent as in "1e5" or a leading "+" is refused.
    size_t k = s.size() > 0 && s[0] == '-' ? 1 : 0;
    const size_t digitsFrom = k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
        ++k;
    // No digit before the dot or the end: refuses "", "-" and ".5".
    if (k == digitsFrom)
        return false;
    if (k == s.size())
        return true;
    if (integer || s[k] != '.')
        return false;
    const size_t fraction = ++k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
        ++k;
    // At least one digit must follow the dot, so "12." is refused.
    return k > fraction && k == s.size();
}

std::vector<std::string> SplitStrict(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::stringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline gives no field after a trailing comma, so "a,b," would look like two fields. Adding
    // the empty third lets Record see and report it.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// Reads the nested blocks by recursive descent. `i` is the next unread line; a Read method gets
// the opening line from its caller and reads on through the closing one, which is the bare
// keyword. Faults inside a block are noted and reading continues, so that the nesting stays in
// step and later faults are found too.
class StrictReader {
public:
    StrictReader(const std::string& text, std::vector<std::string>& out) : errors(out)
    {
        std::stringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Files with Windows line ends read the same; otherwise a closing keyword would not
            // compare equal.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }

    bool Run(Map& map)
    {
        while (i < lines.size()) {
            // Taken before `i` moves on, or faults would name the following line.
            const int at = LineNo();
            const std::string& line = lines[i++];
            // Blank lines and # comments are skipped between layers.
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> f;
            if (!Record(at, line, "layer", 3, {false, false, true}, f))
                continue;
            Layer layer;
            layer.line = at;
            layer.width = std::stod(f[1]);
            layer.height = std::stod(f[2]);
            // Compared as text: "2" or "01" gets through as a whole number but is neither "0" nor
            // "1", and so is a fault.
            layer.physics = f[3] == "1";
            if (f[3] != "0" && f[3] != "1")
                Fault(at, "the physics flag is 0 or 1");
            // False means that the reader reached the end of the text or another layer's header
            // before the closing line, so no sensible place is left to go on from.
            if (!ReadLayer(layer)) {
                Fault(at, "layer is not closed");
                return false;
            }
            map.layers.push_back(layer);
        }
        return errors.empty();
    }

private:
    int LineNo() const { return static_cast<int>(i) + 1; }

    void Fault(int line, const std::string& text) { errors.push_back(At(line) + text); }

    // Whether `line` is the record `keyword` with exactly `count` number fields (the kinds in
    // `integer`; a field whose flag is missing is a number); a text field is taken as is
    // when `textField` is its index.
    bool Record(int at, const std::string& line, const std::string& keyword, size_t count,
                std::vector<bool> integer, std::vector<std::string>& f, int textField = -1)
    {
        f = SplitStrict(line);
        if (f[0] != keyword) {
            Fault(at, "expected a \"" + keyword + "\" record, found \"" + f[0] + "\"");
            return false;
        }
        // `count` leaves out the keyword: "layer,300,200,1" splits into four parts for a count of
        // 3.
        if (f.size() != count + 1) {
            Fault(at, keyword + " needs " + std::to_string(count) + " fields, has " + std::to_string(f.size() - 1));
            return false;
        }
        for (size_t k = 1; k < f.size(); ++k) {
            if (f[k].empty()) {
                // The game's reader skips empty fields, which shifts every later one.
                Fault(at, "field " + std::to_string(k) + " is empty: write 0");
                return false;
            }
            // The index counts the keyword as 0, so the 2 given for a body means its image name.
            // The empty test above still applies to it.
            if (static_cast<int>(k) == textField)
                continue;
            // Fields beyond the end of the list are decimals: a link's list covers five of its ten
            // fields, and the last five need no entry.
            const bool whole = k - 1 < integer.size() && integer[k - 1];
            if (!IsNumber(f[k], whole)) {
                Fault(at, "field " + std::to_string(k) + " \"" + f[k] + "\" is not " +
                              (whole ? "a whole number" : "a plain decimal number"));
                return false;
            }
            // strtod, not stod: hundreds of digits must give a fault, not an exception.
            if (!(std::fabs(std::strtod(f[k].c_str(), nullptr)) <= SceneLoader::kMaxMagnitude)) {
                Fault(at, "field " + std::to_string(k) + " is out of range");
                return false;
            }
        }
        return true;
    }

    // After an item record its own end line must follow.
    bool ItemEnd(const std::string& keyword)
    {
        // When the end line is missing the cursor stays put, so the line found instead is still
        // read as an item of its own and not swallowed.
        if (i >= lines.size() || lines[i] != keyword) {
            Fault(LineNo(), "the \"" + keyword + "\" item must be followed by its end line \"" + keyword + "\"");
            return false;
        }
        ++i;
        return true;
    }

    bool Point2(int at, const std::string& line, const std::string& keyword, Point& p)
    {
        std::vector<std::string> f;
        if (!Record(at, line, keyword, 2, {}, f))
            return false;
        p.x = std::stod(f[1]);
        p.y = std::stod(f[2]);
        return true;
    }

    // Reads on to the closing line even after a faulty header, so that the vertices are not taken
    // for lines of the enclosing block. The result then says whether the shape can be kept.
    bool ReadShape(int at, const std::string& line, Shape& shape)
    {
        std::vector<std::string> f;
        const bool ok = Record(at, line, "geometry", 6, {true}, f);
        if (ok) {
            shape.line = at;
            shape.type = std::stoi(f[1]);
            shape.width = std::stod(f[2]);
            shape.height = std::stod(f[3]);
            shape.centre = {std::stod(f[4]), std::stod(f[5])};
            shape.angle = std::stod(f[6]);
        }
        while (i < lines.size()) {
            const int item = LineNo();
            const std::string& l = lines[i++];
            if (l == "geometry")
                return ok;
            Point p;
            if (SplitStrict(l)[0] == "vertex" && Point2(item, l, "vertex", p)) {
                shape.vertices.push_back(p);
                ItemEnd("vertex");
            } else if (SplitStrict(l)[0] != "vertex") {
                Fault(item, "only vertex items belong in a geometry block");
            }
        }
        Fault(at, "geometry is not closed");
        return false;
    }

    bool ReadLayer(Layer& layer)
    {
        while (i < lines.size()) {
            const int at = LineNo();
            const std::string& line = lines[i++];
            const std::string key = SplitStrict(line)[0];
            if (line == "layer")
                return true;
            if (key == "geometry") {
                Shape shape;
                // A shape with a faulty header is dropped and the layer goes on. For paths and
                // bodies false means that the text ended inside the block, so there the layer
                // gives up too.
                if (ReadShape(at, line, shape))
                    layer.grounds.push_back(shape);
            } else if (key == "aipath") {
                // Told as a fault, but the block is still read, as its points and closing line
                // follow all the same.
                if (line != "aipath")
                    Fault(at, "aipath has no fields");
                Path path;
                path.line = at;
                if (!ReadPath(path))
                    return false;
                layer.paths.push_back(path);
            } else if (key == "body") {
                Mask mask;
                if (!ReadBody(at, line, mask))
                    return false;
                layer.masks.push_back(mask);
            } else {
                Fault(at, "unexpected line in a layer: \"" + line + "\"");
                // A layer header inside a layer shows that this one was not closed.
                if (key == "layer")
                    return false;
            }
        }
        return false;
    }

    bool ReadPath(Path& path)
    {
        while (i < lines.size()) {
            const int at = LineNo();
            const std::string& line = lines[i++];
            if (line == "aipath")
                return true;
            const std::string key = SplitStrict(line)[0];
            if (key == "vertex") {
                Point p;
                if (Point2(at, line, "vertex", p))
                    path.points.push_back(p);
                // Asked for even when the record was refused, so that its end line is used up and
                // not read as another vertex.
                ItemEnd("vertex");
            } else if (key == "link") {
                std::vector<std::string> f;
                // Fields 1 and 5, the path number and the kind, are whole numbers. Fields 8 to 10
                // have to be numbers as well but are not kept in the Link.
                if (Record(at, line, "link", 10, {true, false, false, false, true}, f)) {
                    Link link;
                    link.line = at;
                    link.fromPath = std::stoi(f[1]);
                    link.takeoff = {std::stod(f[2]), std::stod(f[3])};
                    link.range = std::stod(f[4]);
                    link.kind = std::stoi(f[5]);
                    link.jump = {std::stod(f[6]), std::stod(f[7])};
                    path.links.push_back(link);
                }
                ItemEnd("link");
            } else {
                Fault(at, "only vertex and link items belong in an aipath block");
            }
        }
        Fault(path.line, "aipath is not closed");
        return false;
    }

    // Returns false only when the closing line is missing. With a faulty header the mask keeps its
    // line and its default values and still goes into the layer, so its shapes and points are read
    // and checked.
    bool ReadBody(int at, const std::string& line, Mask& mask)
    {
        std::vector<std::string> f;
        const bool ok = Record(at, line, "body", 13,
                               {true, false, false, false, false, false, false, false, false, true, false, true, true},
                               f, 2);
        mask.line = at;
        if (ok) {
            mask.type = std::stoi(f[1]);
            mask.image = f[2];
            mask.width = std::stod(f[3]);
            mask.height = std::stod(f[4]);
            mask.position = {std::stod(f[5]), std::stod(f[6])};
            mask.offset = {std::stod(f[7]), std::stod(f[8])};
            mask.angle = std::stod(f[9]);
            mask.tag = std::stoi(f[10]);
            mask.speed = std::stod(f[11]);
            mask.animated = std::stoi(f[12]);
            mask.solid = std::stoi(f[13]);
            // A comma needs no test here, because it would have split the field.
            if (mask.image.empty() || mask.image.size() > SceneLoader::kMaxImageName || mask.image.find(' ') != std::string::npos)
                Fault(at, "the image name must be 1 to " + std::to_string(SceneLoader::kMaxImageName) + " characters without blanks");
        }
        while (i < lines.size()) {
            const int item = LineNo();
            const std::string& l = lines[i++];
            if (l == "body")
                return true;
            const std::string key = SplitStrict(l)[0];
            if (key == "geometry") {
                Shape shape;
                if (ReadShape(item, l, shape))
                    mask.shapes.push_back(shape);
            } else if (key == "point") {
                Point p;
                if (Point2(item, l, "point", p))
                    mask.points.push_back(p);
                ItemEnd("point");
            } else {
                Fault(item, "only geometry blocks and point items belong in a body block");
            }
        }
        Fault(at, "body is not closed");
        return false;
    }

    // The caller's list, which may already hold faults from earlier steps.
    std::vector<std::string>& errors;
    std::vector<std::string> lines;
    size_t i = 0;
};

// Twice the signed area of the triangle o, a, b: above 0 when b lies to the left of the line from
// o to a, 0 when the three are in line. For (0,0), (1,0), (0,1) it is 1.
double Cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Turns p about the origin, anticlockwise with y up, by an angle in radians.
Point Rotate(Point p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The faults of the game's rules, each with its line and, where one place shows it, that place.
class Faults {
public:
    explicit Faults(std::vector<Fault>& out) : list(out) {}

    // For faults that no single place shows; the picture leaves these out and only the text tells
    // them.
    void Add(int line, const std::string& reason) { list.push_back({line, reason, false, {}}); }
    void AddAt(int line, Point at, const std::string& reason) { list.push_back({line, reason, true, at}); }

private:
    std::vector<Fault>& list;
};

// Takes a copy of the points because it sorts them; the order in the map does not matter. `why` is
// set when the result is false.
bool ConvexPolygon(std::vector<Point> p, std::string& why)
{
    if (p.size() < 3 || p.size() > 8) {
        why = "a polygon has 3 to 8 points";
        return false;
    }
    for (size_t a = 0; a < p.size(); ++a)
        for (size_t b = a + 1; b < p.size(); ++b)
            if (Distance(p[a], p[b]) < 0.005) {
                why = "polygon points must be distinct";
                return false;
            }
    // Sorted round the centre, a convex polygon turns one way at every corner.
    Point c{0, 0};
    for (const Point& q : p) {
        c.x += q.x / static_cast<double>(p.size());
        c.y += q.y / static_cast<double>(p.size());
    }
    // Going round the mean point by rising angle puts the corners in anticlockwise order, so each
    // corner must turn left below.
    std::sort(p.begin(), p.end(),
              [&](Point a, Point b) { return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x); });
    double area = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        const Point& a = p[k];
        const Point& b = p[(k + 1) % p.size()];
        const Point& d = p[(k + 2) % p.size()];
        area += a.x * b.y - b.x * a.y;
        // Take a square (0,0), (4,0), (4,4), (0,4) with a fifth point (2,1). Sorted, (0,0), (2,1),
        // (4,0) follow each other, and their cross product 2 * 0 - 1 * 4 = -4 shows the dent. Zero
        // is refused too: a point in the middle of a straight side is no corner.
        if (Cross(a, b, d) <= 0.0) {
            why = "the polygon is not convex";
            return false;
        }
    }
    // The sum is twice the area, hence the half.
    if (std::fabs(area) * 0.5 < 1e-4) {
        why = "the polygon has no area";
        return false;
    }
    return true;
}

// Whether segments ab and cd cross or touch.
bool SegmentsMeet(Point a, Point b, Point c, Point d)
{
    // d1 and d2 tell on which side of line cd the points a and b lie, d3 and d4 the same for c and
    // d about line ab. The segments cross properly when both pairs have opposite signs.
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Whether r, already known to be in line with p and q, lies between them; the small slack
    // absorbs rounding.
    auto within = [](Point p, Point q, Point r) {
        return std::min(p.x, q.x) - 1e-9 <= r.x && r.x <= std::max(p.x, q.x) + 1e-9 &&
               std::min(p.y, q.y) - 1e-9 <= r.y && r.y <= std::max(p.y, q.y) + 1e-9;
    };
    // Catches the touching cases. With a (0,0), b (4,0), c (2,0), d (2,3), d3 is 0 and c lies
    // between a and b, so they meet.
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

// Where a chain runs over itself: two of its edges that meet other than at the corner they
// share, or an edge that turns straight back along the one before it. False when it does not.
bool SelfCrossing(const std::vector<Point>& v, Point& at)
{
    // Compares each edge with the later ones, so the work grows with the square of the point
    // count.
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = i + 1; j < v.size(); ++j) {
            const Point a = v[i - 1], b = v[i], c = v[j - 1], d = v[j];
            if (j == i + 1) {
                // Neighbours share b; they only overlap when the second doubles back.
                const double dot = (b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y);
                // For (0,0), (4,0), (2,0) the cross product is 0 and the dot product 4 * -2 = -8,
                // so the second edge doubles back at (4,0).
                if (std::fabs(Cross(a, b, d)) < 1e-9 && dot < 0) {
                    at = b;
                    return true;
                }
                continue;
            }
            // The place given is the start of the later edge, not the exact crossing. A chain of
            // three or more edges that ends on its first point is caught here as well, since its
            // first and last edges are not neighbours in the list.
            if (SegmentsMeet(a, b, c, d)) {
                at = c;
                return true;
            }
        }
    }
    return false;
}

// Tests one shape for its type's own needs. `ground` is true for the layer's shapes and false for
// a prop's, which may not be chains.
void CheckShape(const Shape& g, bool ground, Faults& faults)
{
    std::string why;
    switch (g.type) {
    case 0:
        // Written as "not above 0" so that a value that is not a number fails as well.
        if (!(g.width > 0.0 && g.height > 0.0))
            faults.AddAt(g.line, g.centre, "a box needs a width and a height above 0");
        break;
    case 1:
        if (!(g.width > 0.0))
            faults.AddAt(g.line, g.centre, "a circle needs a diameter above 0");
        break;
    case 2:
        if (!ConvexPolygon(g.vertices, why)) {
            // Without points there is no first vertex to place the fault at.
            if (g.vertices.empty())
                faults.Add(g.line, why);
            else
                faults.AddAt(g.line, g.vertices.front(), why);
        }
        break;
    case 3:
    case 4:
    case 5: {
        if (!ground) {
            faults.Add(g.line, "a prop's shapes are boxes, circles and polygons");
            break;
        }
        if (g.vertices.size() < 2)
            faults.Add(g.line, "a chain needs 2 points or more");
        // Edge k runs from vertex k - 1 to vertex k, and the fault is placed at its far end.
        // Starting at 1 also makes an empty list pass through without a step.
        for (size_t k = 1; k < g.vertices.size(); ++k)
            if (Distance(g.vertices[k], g.vertices[k - 1]) < 0.005)
                faults.AddAt(g.line, g.vertices[k], "chain edge " + std::to_string(k) + " has no length");
        Point at;
        // Only the ground line is held to this; chains of types 3 and 5 may cross themselves.
        if (g.type == 4 && SelfCrossing(g.vertices, at))
            faults.AddAt(g.line, at, "the ground line runs over itself");
        break;
    }
    default:
        faults.Add(g.line, "unknown shape type " + std::to_string(g.type));
    }
}

// The numbers 9, 28 and 29 are gaps in the range, so a simple upper and lower limit would not do.
bool KnownMaskType(int t)
{
    return (t >= 1 && t <= 27 && t != 9) || (t >= 30 && t <= 32);
}

// Distance from p to the polyline.
double DistanceToLine(Point p, const std::vector<Point>& line)
{
    // Stays this large when the line has fewer than two points, so callers that ask for a small
    // distance get a no.
    double best = 1e30;
    for (size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1];
        const Point b = line[k];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double ll = dx * dx + dy * dy;
        // t is how far along the edge the nearest point lies. For p (3,4) and an edge from (0,0)
        // to (10,0) it is 30 / 100 = 0.3, so the nearest point is (3,0) and the distance 4. An
        // edge without length uses t = 0 rather than divide by 0.
        double t = ll > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / ll : 0.0;
        // Keeps the nearest point on the edge itself when p lies beyond one of its ends.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, Distance(p, {a.x + t * dx, a.y + t * dy}));
    }
    return best;
}

// The corners of a box shape, in order.
std::vector<Point> BoxCorners(Point centre, double w, double h, double angle)
{
    std::vector<Point> corners;
    // Anticlockwise from the lower left corner, half the size to either side of the centre; the
    // turn is made before the shift, so the box turns about its own centre.
    for (const Point& c : {Point{-w / 2, -h / 2}, Point{w / 2, -h / 2}, Point{w / 2, h / 2}, Point{-w / 2, h / 2}}) {
        const Point r = Rotate(c, angle);
        corners.push_back({centre.x + r.x, centre.y + r.y});
    }
    return corners;
}

// Distance from p to the outline of a layer shape: what a fighter can stand on.
double DistanceToSurface(Point p, const Shape& g)
{
    // Measured to the rim, so a point deep inside a circle is as far from something to stand on as
    // one well outside.
    if (g.type == 1)
        return std::fabs(Distance(p, g.centre) - g.width * 0.5);
    std::vector<Point> outline = g.type == 0 ? BoxCorners(g.centre, g.width, g.height, g.angle) : g.vertices;
    // Boxes and polygons need the edge back to their first corner; chains stay open.
    if (g.type <= 2 && !outline.empty())
        outline.push_back(outline.front());
    return DistanceToLine(p, outline);
}

// Height of the polyline at x (its x span must hold x).
bool HeightAt(const std::vector<Point>& line, double x, double& y)
{
    for (size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1];
        const Point b = line[k];
        // The first edge whose span holds x decides. From (0,0) to (10,5) at x = 4 the height is
        // 2; a vertical edge gives its upper end, which also avoids dividing by 0. `y` is left
        // alone when no edge fits.
        if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x)) {
            y = b.x == a.x ? std::max(a.y, b.y) : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
            return true;
        }
    }
    return false;
}

bool OnDropChain(const Path& path, const Layer& layer)
{
    // Every point of the path must lie within 0.6 of a droppable chain, though not necessarily the
    // same one for all.
    for (const Point& p : path.points) {
        bool on = false;
        for (const Shape& g : layer.grounds)
            on = on || (g.type == 3 && DistanceToLine(p, g.vertices) < 0.6);
        if (!on)
            return false;
    }
    return true;
}

// How far a path may lie from the surface under it: the bots probe 9.72 down from a
// fighter's hips, so a path a little off its ground still finds it; one far off does not.
constexpr double kPathOnSurface = 1.0;

// Works in three passes: each path and its links by themselves, then the ways down from a ledge to
// the paths below it, then the ways up. The later passes skip paths with fewer than two points,
// which the first has already reported.
void CheckPaths(const Layer& layer, Faults& faults)
{
    const int n = static_cast<int>(layer.paths.size());
    for (int k = 0; k < n; ++k) {
        const Path& path = layer.paths[static_cast<size_t>(k)];
        if (path.points.size() < 2)
            faults.Add(path.line, "an AI path needs 2 points or more");
        // Equal x counts as a fault too. The later passes rely on this order when they take the
        // first and last points as the left and right ends.
        for (size_t j = 1; j < path.points.size(); ++j)
            if (!(path.points[j].x > path.points[j - 1].x))
                faults.AddAt(path.line, path.points[j],
                             "an AI path runs left to right (point " + std::to_string(j + 1) + ")");
        // Each point and the middle of each stretch on something to stand on.
        std::vector<Point> probes = path.points;
        // Middles are added because both ends of a stretch can lie on ground while the part
        // between them spans a gap.
        for (size_t j = 1; j < path.points.size(); ++j)
            probes.push_back({0.5 * (path.points[j - 1].x + path.points[j].x),
                              0.5 * (path.points[j - 1].y + path.points[j].y)});
        for (const Point& p : probes) {
            const bool standing = std::any_of(layer.grounds.begin(), layer.grounds.end(), [&](const Shape& g) {
                // The type is tested first so that shapes of unknown type are not measured as if
                // they were chains.
                return g.type >= 0 && g.type <= 5 && DistanceToSurface(p, g) <= kPathOnSurface;
            });
            if (!standing) {
                char where[64];
                std::snprintf(where, sizeof where, " (%.4g, %.4g)", p.x, p.y);
                faults.AddAt(path.line, p, std::string("an AI path lies on no ground or ledge at") + where);
                // One fault a path is enough: a path that is off its ground would otherwise repeat
                // it for many probes.
                break;
            }
        }
        for (const Link& link : path.links) {
            // A link is stored with the path it leads onto, and `fromPath` is the index of the
            // path it leaves from, so naming its own path makes no sense.
            if (link.fromPath < 0 || link.fromPath >= n || link.fromPath == k)
                faults.AddAt(link.line, link.takeoff,
                             "a link leaves from another path of the layer (0 to " + std::to_string(n - 1) + ")");
            if (link.kind < 0 || link.kind > 2)
                faults.Add(link.line, "a link's kind is 0 jump, 1 drop or 2 walk off");
            if (!(link.range > 0.0))
                faults.AddAt(link.line, link.takeoff, "a link's range is above 0");
        }
    }
    // A ledge over another must let the bots down: droppable, or linked by hand.
    for (int up = 0; up < n; ++up) {
        const Path& upper = layer.paths[static_cast<size_t>(up)];
        if (upper.points.size() < 2)
            continue;
        for (int low = 0; low < n; ++low) {
            const Path& lower = layer.paths[static_cast<size_t>(low)];
            if (low == up || lower.points.size() < 2)
                continue;
            // The shared stretch runs from the larger left end to the smaller right end. Paths
            // over 0 to 20 and 10 to 40 share 10 to 20, so heights are compared at x = 15.
            const double from = std::max(upper.points.front().x, lower.points.front().x);
            const double to = std::min(upper.points.back().x, lower.points.back().x);
            double yu = 0.0, yl = 0.0;
            const double mid = 0.5 * (from + to);
            // A shared stretch narrower than 4.05 is passed over, as is a pair where the first
            // path is not the higher one at the middle. As each ordered pair is visited, the
            // reverse case gets its own turn.
            if (to - from < kDropOverlap || !HeightAt(upper.points, mid, yu) || !HeightAt(lower.points, mid, yl) ||
                yu <= yl)
                continue;
            // The link down is looked for in the lower path's list, because that is where it
            // leads.
            const bool linked = std::any_of(lower.links.begin(), lower.links.end(),
                                            [&](const Link& l) { return l.fromPath == up; });
            if (!linked && !OnDropChain(upper, layer))
                faults.AddAt(upper.line, {mid, yu},
                             "this ledge lies over path " + std::to_string(low) +
                                 ": make it a droppable chain (type 3) or link path " + std::to_string(low) +
                                 " from it by hand");
        }
    }
    // Every ledge above the floor must be reachable: a computed jump from a ledge below
    // (gap under 17.01) or a hand-made link.
    for (int k = 1; k < n; ++k) {
        const Path& path = layer.paths[static_cast<size_t>(k)];
        // A link stored here leads onto this ledge, so it already counts as reachable.
        if (path.points.size() < 2 || !path.links.empty())
            continue;
        bool reachable = false;
        for (int low = 0; low < n && !reachable; ++low) {
            const Path& lower = layer.paths[static_cast<size_t>(low)];
            if (low == k || lower.points.size() < 2)
                continue;
            const double from = std::max(path.points.front().x, lower.points.front().x);
            const double to = std::min(path.points.back().x, lower.points.back().x);
            double yu = 0.0, yl = 0.0;
            const double mid = 0.5 * (from + to);
            // The same overlap rule as above, with the height difference between 0 and 17.01, both
            // ends excluded: a step of 17 will do, one of 17.01 needs a link.
            if (to - from >= kDropOverlap && HeightAt(path.points, mid, yu) && HeightAt(lower.points, mid, yl) &&
                yu > yl && yu - yl < kJumpGap)
                reachable = true;
        }
        if (!reachable)
            faults.AddAt(path.line, path.points[path.points.size() / 2],
                         "no ledge lies less than 17.01 below this one and no link leads onto it");
    }
}

// The enclosure fighters drop into: walls and ceiling are the boxes the game picks (smallest
// and largest centre x, largest centre y; the first of equals), the ground line the last
// type-4 chain.
void CheckEnclosure(const Map& map, const Layer& layer, Faults& faults)
{
    const Shape* left = nullptr;
    const Shape* right = nullptr;
    const Shape* ceiling = nullptr;
    const Shape* ground = nullptr;
    int lines = 0;
    for (const Shape& g : layer.grounds) {
        if (g.type == 4) {
            // Overwritten by later ground lines, so the last one is used for the tests below even
            // when their number is a fault.
            ground = &g;
            ++lines;
        }
        if (g.type != 0)
            continue;
        // Strict comparisons keep the first of several equal boxes, which matches the game's
        // choice described above.
        if (left == nullptr || g.centre.x < left->centre.x)
            left = &g;
        if (right == nullptr || g.centre.x > right->centre.x)
            right = &g;
        if (ceiling == nullptr || g.centre.y > ceiling->centre.y)
            ceiling = &g;
    }
    if (lines != 1)
        faults.Add(layer.line, "the physics layer has one ground line (type 4), this one has " + std::to_string(lines));
    // The spawn line as MapPicture draws it. A layer 300 by 200 with a margin of 20 has it at y =
    // 110, from x = -132 to 132.
    const double spawnY = layer.height * 0.5 + 10.0;
    const double spawnHalf = std::max(0.0, (layer.width - map.playableMargin - 16.0) * 0.5);
    // One box would be both walls, and two would leave the ceiling equal to a wall; three
    // different boxes are needed. A side box with the highest centre fails too, as it is then
    // picked as the ceiling. The rest uses all three pointers, hence the return.
    if (left == nullptr || left == right || ceiling == left || ceiling == right) {
        faults.AddAt(layer.line, {0.0, spawnY},
                     "the physics layer needs two walls and a ceiling (boxes): without them fighters leave the world");
        return;
    }
    // The faces below are worked out from plain widths and heights, which holds only for boxes
    // that are not turned.
    for (const Shape* box : {left, right, ceiling}) {
        if (box->angle != 0.0)
            faults.AddAt(box->line, box->centre, "walls and the ceiling are upright boxes (angle 0)");
    }
    // Inner faces, towards the arena: a left wall centred at x = -155 and 10 wide has its face at
    // -150, clear of a spawn line that starts at -132.
    const double leftFace = left->centre.x + left->width * 0.5;
    const double rightFace = right->centre.x - right->width * 0.5;
    const double ceilingBottom = ceiling->centre.y - ceiling->height * 0.5;
    if (!(leftFace < -spawnHalf))
        faults.AddAt(left->line, {leftFace, spawnY}, "the left wall stands inside the spawn line (it starts at x " +
                                                         std::to_string(-spawnHalf) + ")");
    if (!(rightFace > spawnHalf))
        faults.AddAt(right->line, {rightFace, spawnY}, "the right wall stands inside the spawn line (it ends at x " +
                                                           std::to_string(spawnHalf) + ")");
    if (!(ceilingBottom > spawnY))
        faults.AddAt(ceiling->line, {ceiling->centre.x, ceilingBottom},
                     "the ceiling must lie above the spawn line y = " + std::to_string(spawnY));
    // The ceiling's ends have to reach at least the inner faces, or a gap would be left beside a
    // wall.
    if (ceiling->centre.x - ceiling->width * 0.5 > leftFace || ceiling->centre.x + ceiling->width * 0.5 < rightFace)
        faults.AddAt(ceiling->line, {ceiling->centre.x, ceilingBottom}, "the ceiling must span both walls");
    for (const Shape* wall : {left, right}) {
        const double top = wall->centre.y + wall->height * 0.5;
        if (top < ceilingBottom)
            faults.AddAt(wall->line, {wall->centre.x, top}, "the wall must reach up to the ceiling");
    }
    // Too short a line has been reported by CheckShape, and a missing one by the count; the code
    // below needs a first and a last point.
    if (ground == nullptr || ground->vertices.size() < 2)
        return;
    // The ground area is the ground line cut at both walls' inner faces: it must cross them,
    // left to right, where the wall stands.
    const std::vector<Point>& v = ground->vertices;
    const struct {
        const Shape* wall;
        double face;
        const char* side;
    } faces[] = {{left, leftFace, "left"}, {right, rightFace, "right"}};
    for (const auto& f : faces) {
        double y = 0.0;
        if (!HeightAt(v, f.face, y)) {
            // The line does not reach this wall, so the fault is placed at its end on that side.
            const Point end = f.wall == left ? v.front() : v.back();
            faults.AddAt(ground->line, end,
                         std::string("the ground line must reach past the ") + f.side + " wall's inner face x " +
                             std::to_string(f.face));
            continue;
        }
        const double bottom = f.wall->centre.y - f.wall->height * 0.5;
        const double top = f.wall->centre.y + f.wall->height * 0.5;
        // Meeting the face's x is not enough: the crossing must also lie between the wall's bottom
        // and top, or there would be a gap between ground and wall.
        if (y < bottom || y > top)
            faults.AddAt(ground->line, {f.face, y},
                         std::string("the ground line crosses the ") + f.side + " wall's face below or above the wall");
    }
    if (!(v.front().x < v.back().x))
        faults.AddAt(ground->line, v.front(), "the ground line runs left to right");
}

// A body a joint can hold: its outline in layer coordinates, for the test whether a point lies
// in it. Shapes whose size depends on the picture are taken as their record's rectangle.
struct Holdable {
    int line = 0;
    int kind = 0;  // 0 polygon, 1 circle, 2 polyline of some thickness
    std::vector<Point> outline;
    Point centre;
    // The circle's radius for kind 1; for kind 2, how far from the line a point may lie and still
    // be held.
    double radius = 0.0;

    // Points on the rim count as held, for each of the three kinds.
    bool Holds(Point p) const
    {
        if (kind == 1)
            return Distance(p, centre) <= radius;
        if (kind == 2)
            return DistanceToLine(p, outline) <= radius;
        // Convex outline: p on the same side of every edge.
        int sign = 0;
        // Comparing signs works for either direction of the outline. In the square (0,0), (4,0),
        // (4,4), (0,4) the point (5,2) gives 8 for the first edge and -4 for the second, so it is
        // outside. A value near 0 means that the point is in line with that edge, which decides
        // nothing.
        for (size_t k = 0; k < outline.size(); ++k) {
            const double c = Cross(outline[k], outline[(k + 1) % outline.size()], p);
            if (std::fabs(c) < 1e-9)
                continue;
            const int s = c > 0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
        }
        return true;
    }
};

// The mask types that CheckJoints counts as bodies. Of the pen lines, 23 and 24 belong to them and
// 22 does not.
bool PhysicsMask(int type)
{
    return (type >= 2 && type <= 8) || type == 26 || type == 27 || type == 23 || type == 24;
}

Holdable BodyOf(const Mask& m)
{
    Holdable h;
    h.line = m.line;
    if (m.type == 3 || m.type == 6 || m.type == 26) {
        h.kind = 1;
        h.centre = m.position;
        h.radius = m.width * 0.5;
    } else if (m.type == 23 || m.type == 24) {
        // The points scaled to the record's size, turned about their origin, placed at (x, y).
        double lx = 1e30, ly = 1e30, hx = -1e30, hy = -1e30;
        // Finds the extent of the points, which the scale below is measured against.
        for (const Point& p : m.points) {
            lx = std::min(lx, p.x);
            ly = std::min(ly, p.y);
            hx = std::max(hx, p.x);
            hy = std::max(hy, p.y);
        }
        // Each axis has its own scale: points spanning 2 with a record width of 6 are stretched by
        // 3. A line that is flat along an axis keeps 1, as its extent of 0 cannot be divided by.
        const double sx = hx - lx > 0 ? m.width / (hx - lx) : 1.0;
        const double sy = hy - ly > 0 ? m.height / (hy - ly) : 1.0;
        h.kind = 2;
        h.radius = 0.3;
        for (const Point& p : m.points) {
            // Scaled before it is turned, so that width and height apply along the line's own
            // axes.
            const Point r = Rotate({p.x * sx, p.y * sy}, m.angle);
            h.outline.push_back({m.position.x + r.x, m.position.y + r.y});
        }
    } else {
        h.outline = BoxCorners(m.position, m.width, m.height, m.angle);
    }
    return h;
}

// The longest chain the game builds and the most dots it stamps along one drawn line.
constexpr double kChainLink = 1.2;
// At 1.2 a link this allows 2400 units of line. The message in RuleFaults spells out the 1.2, so
// it must change with the constant.
constexpr int kMaxChainLinks = 2000;
constexpr double kDotStep = 0.3;
constexpr int kMaxDots = 20000;

// Adds up the edges without closing the line; fewer than two points give 0.
double PolylineLength(const std::vector<Point>& v)
{
    double length = 0.0;
    for (size_t k = 1; k < v.size(); ++k)
        length += Distance(v[k - 1], v[k]);
    return length;
}

// Joints find their bodies when they run, in file order: a body further down the file is not
// there yet. The layer's ground (built first) counts; edges hold no point.
void CheckJoints(const Layer& layer, Faults& faults)
{
    // Filled with the ground first and then the masks in file order, so that a body's index tells
    // whether it is there when a joint runs.
    std::vector<Holdable> bodies;
    for (const Shape& g : layer.grounds) {
        Holdable h;
        h.line = g.line;
        if (g.type == 0) {
            h.outline = BoxCorners(g.centre, g.width, g.height, g.angle);
        } else if (g.type == 1) {
            h.kind = 1;
            h.centre = g.centre;
            h.radius = g.width * 0.5;
        } else if (g.type == 2) {
            h.outline = g.vertices;
        } else {
            continue;
        }
        bodies.push_back(h);
    }
    const size_t ground = bodies.size();
    // Must take in the same masks as the counting below. The types PhysicsMask accepts are all
    // known ones, so the second test leaves the count in step.
    for (const Mask& m : layer.masks)
        if (PhysicsMask(m.type) && KnownMaskType(m.type))
            bodies.push_back(BodyOf(m));
    size_t built = ground;  // bodies that exist when the current mask runs
    for (const Mask& m : layer.masks) {
        if (PhysicsMask(m.type)) {
            // With three ground bodies followed by a prop, a joint and another prop, this reaches
            // 4 at the joint: indexes 0 to 3 are there and index 4 comes later.
            ++built;
            continue;
        }
        if (m.type < 10 || m.type > 15)
            continue;
        // The sliding joint runs after every other mask of the layer.
        const size_t present = m.type == 15 ? bodies.size() : built;
        int held = 0;
        const Holdable* later = nullptr;
        for (size_t k = 0; k < bodies.size(); ++k) {
            if (!bodies[k].Holds(m.position))
                continue;
            if (k < present)
                ++held;
            else if (later == nullptr)
                later = &bodies[k];
        }
        // The other joint types, 10, 13 and 15, are content with one body.
        const bool needsTwo = m.type == 11 || m.type == 12 || m.type == 14;
        // A body further down is mentioned before the plain "no body" fault, because then moving
        // the joint's record helps and its position can stay.
        if (held == 0 && later != nullptr)
            faults.AddAt(m.line, m.position,
                         "the joint comes before the body it joins (line " + std::to_string(later->line) +
                             "): put it after");
        else if (held == 0)
            faults.AddAt(m.line, m.position, "the joint's point lies in no body of the layer");
        else if (needsTwo && held < 2)
            faults.AddAt(m.line, m.position,
                         later != nullptr ? "the joint comes before the second body it joins (line " +
                                                std::to_string(later->line) + "): put it after"
                                          : "this joint joins two bodies or more; its point lies in one");
    }
}

}  // namespace

bool MapValidator::Parse(const std::string& text, Map& map, std::vector<std::string>& errors)
{
    // The list may already hold faults, so success is measured by whether it grew. Run's own
    // result looks at the whole list and is therefore not used.
    const size_t before = errors.size();
    // Layers are appended to `map`, which keeps what could be read even when the result is false.
    StrictReader reader(text, errors);
    reader.Run(map);
    return errors.size() == before;
}

// Goes through each layer with its shapes, masks and joints, then the whole map, then what
// concerns the physics layer alone. Nothing stops at the first fault, and the list comes back in
// the order of these steps, not sorted by line.
std::vector<Fault> MapValidator::RuleFaults(const Map& map)
{
    std::vector<Fault> list;
    Faults faults(list);
    int physicsLayers = 0;
    const Layer* physics = PhysicsLayer(map);
    for (const Layer& layer : map.layers) {
        if (layer.physics) {
            ++physicsLayers;
            if (!(layer.width > 0.0 && layer.height > 0.0))
                faults.Add(layer.line, "the physics layer needs a width and a height above 0");
        } else if (!layer.paths.empty()) {
            faults.Add(layer.paths.front().line, "AI paths belong to the physics layer");
        }
        if (!(std::fabs(layer.width) <= SceneLoader::kMaxMagnitude && std::fabs(layer.height) <= SceneLoader::kMaxMagnitude))
            faults.Add(layer.line, "the layer's size is out of range");
        for (const Shape& g : layer.grounds)
            CheckShape(g, true, faults);
        for (const Mask& m : layer.masks) {
            if (!KnownMaskType(m.type)) {
                faults.AddAt(m.line, m.position, "unknown mask type " + std::to_string(m.type));
                // The checks below depend on the type, so an unknown one would only bring
                // misleading faults.
                continue;
            }
            // Commas are tested here though the reader cannot meet them: a name from a description
            // was not split, and a comma in it would shift the fields of the written record.
            if (m.image.empty() || m.image.size() > SceneLoader::kMaxImageName ||
                m.image.find_first_of(", ") != std::string::npos)
                faults.Add(m.line, "the image name must be 1 to " + std::to_string(SceneLoader::kMaxImageName) +
                                       " characters without blanks or commas");
            const bool joint = m.type >= 10 && m.type <= 15;
            // Joints and pen lines, types 10 to 15 and 22 to 24, are let off the size rule.
            if (!joint && !(m.width > 0.0 && m.height > 0.0) && !(m.type >= 22 && m.type <= 24))
                faults.AddAt(m.line, m.position, "a mask needs a width and a height above 0");
            if ((m.type == 2 || m.type == 5) && m.shapes.empty())
                faults.AddAt(m.line, m.position, "mask types 2 and 5 need shapes");
            if (!m.shapes.empty() && m.type != 2 && m.type != 5)
                faults.AddAt(m.line, m.position, "only mask types 2 and 5 take shapes");
            for (const Shape& g : m.shapes)
                CheckShape(g, false, faults);
            if (m.type >= 22 && m.type <= 24 && m.points.size() < 2)
                faults.AddAt(m.line, m.position, "a pen line needs 2 points or more");
            if (!m.points.empty() && !(m.type >= 22 && m.type <= 24))
                faults.AddAt(m.line, m.position, "only pen masks (22 to 24) take points");
            if (m.type >= 22 && m.type <= 24 && m.points.size() >= 2) {
                const Holdable drawn = BodyOf(m);
                const double length = PolylineLength(drawn.outline);
                // For a chain the length is measured after scaling to the record's size, so a wide
                // record over a few close points can still be too long.
                if (m.type == 24 && length / kChainLink > kMaxChainLinks)
                    faults.AddAt(m.line, m.position,
                                 "the chain is longer than the game builds (" + std::to_string(kMaxChainLinks) +
                                     " links of 1.2)");
                if (m.type == 22 && length / kDotStep > kMaxDots)
                    faults.AddAt(m.line, m.position,
                                 "the dotted line is longer than the game draws (" + std::to_string(kMaxDots) +
                                     " dots 0.3 apart)");
            }
            // The sizes are compared exactly; without a physics layer there is nothing to compare
            // with, and that has a fault of its own.
            if ((m.type == 16 || m.type == 17) && physics != nullptr &&
                (layer.width != physics->width || layer.height != physics->height))
                faults.Add(m.line, "rain and snow fill the view: put them on a layer of the physics layer's size");
        }
        // Run for each layer by itself: a joint is matched with bodies of its own layer only.
        CheckJoints(layer, faults);
    }
    if (physicsLayers != 1)
        faults.Add(map.layers.empty() ? 1 : map.layers.front().line,
                   "a map has exactly one physics layer, this one has " + std::to_string(physicsLayers));
    // Paths, walls and camera are measured against this layer's size, so a missing or sizeless
    // layer stops at the faults already given.
    if (physics != nullptr && physics->width > 0.0 && physics->height > 0.0) {
        CheckPaths(*physics, faults);
        CheckEnclosure(map, *physics, faults);
        if (map.hasFixedPoint) {
            // Checked only when the point is known. It may lie on a ground line or on either kind
            // of chain, less than 0.5 away; boxes, circles and polygons do not count.
            bool onGround = false;
            for (const Shape& g : physics->grounds)
                onGround = onGround || (g.type >= 3 && g.type <= 5 && DistanceToLine(map.fixedPoint, g.vertices) < 0.5);
            if (!onGround)
                faults.AddAt(physics->line, map.fixedPoint, "the fixed point lies on no ground line or chain");
            // The camera looks no lower than the layer's bottom edge, so that is where the view
            // ends; the buttons along the bottom of the screen cover about 8 of it.
            const double above = map.fixedPoint.y + physics->height * 0.5;
            // With a height of 200 the bottom edge is at y = -100. A fixed point at y = -85 lies
            // 15 above it and passes; one at -90 lies only 10 above and is a fault.
            if (above < kGroundAboveViewBottom) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "the ground lies %.4g above the layer's bottom edge, the lowest the camera looks: "
                              "fighters would stand behind the bottom buttons (keep %.4g or more)",
                              above, kGroundAboveViewBottom);
                faults.AddAt(physics->line, map.fixedPoint, text);
            }
        }
    }
    return list;
}

// The result speaks of the rules alone, whatever `errors` held before. Places are dropped here;
// callers that draw them use RuleFaults.
bool MapValidator::CheckRules(const Map& map, std::vector<std::string>& errors)
{
    const std::vector<Fault> faults = RuleFaults(map);
    for (const Fault& f : faults)
        errors.push_back(At(f.line) + f.reason);
    return faults.empty();
}

bool MapValidator::Check(const std::string& text, Map& map, std::vector<std::string>& errors)
{
    const bool parsed = Parse(text, map, errors);
    // CheckRules stands first so that it runs even after a failed parse, and its faults join those
    // of the text. The rules then see only what the reader could keep.
    return CheckRules(map, errors) && parsed;
}
