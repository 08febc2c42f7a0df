#include "maptool/src/MapValidator.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <sstream>

using namespace mapmodel;

namespace {

// The bots' reach, as their route search computes links.
constexpr double kDropOverlap = 4.05;
constexpr double kJumpGap = 17.01;
constexpr double kMaxMagnitude = 100000.0;

std::string At(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// "-?digits" for whole numbers, "-?digits(.digits)?" for decimals: what atoi and atof read
// the same in every locale.
bool IsNumber(const std::string& s, bool integer)
{
    size_t k = s.size() > 0 && s[0] == '-' ? 1 : 0;
    const size_t digitsFrom = k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
        ++k;
    if (k == digitsFrom)
        return false;
    if (k == s.size())
        return true;
    if (integer || s[k] != '.')
        return false;
    const size_t fraction = ++k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
        ++k;
    return k > fraction && k == s.size();
}

std::vector<std::string> SplitStrict(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::stringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

class StrictReader {
public:
    StrictReader(const std::string& text, std::vector<std::string>& out) : errors(out)
    {
        std::stringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }

    bool Run(Map& map)
    {
        while (i < lines.size()) {
            const int at = LineNo();
            const std::string& line = lines[i++];
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> f;
            if (!Record(at, line, "layer", 3, {false, false, true}, f))
                continue;
            Layer layer;
            layer.line = at;
            layer.width = std::stod(f[1]);
            layer.height = std::stod(f[2]);
            layer.physics = f[3] == "1";
            if (f[3] != "0" && f[3] != "1")
                Fault(at, "the physics flag is 0 or 1");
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
            if (static_cast<int>(k) == textField)
                continue;
            const bool whole = k - 1 < integer.size() && integer[k - 1];
            if (!IsNumber(f[k], whole)) {
                Fault(at, "field " + std::to_string(k) + " \"" + f[k] + "\" is not " +
                              (whole ? "a whole number" : "a plain decimal number"));
                return false;
            }
            if (std::fabs(std::stod(f[k])) > kMaxMagnitude) {
                Fault(at, "field " + std::to_string(k) + " is out of range");
                return false;
            }
        }
        return true;
    }

    // After an item record its own end line must follow.
    bool ItemEnd(const std::string& keyword)
    {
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
                if (ReadShape(at, line, shape))
                    layer.grounds.push_back(shape);
            } else if (key == "aipath") {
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
                ItemEnd("vertex");
            } else if (key == "link") {
                std::vector<std::string> f;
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
            if (mask.image.empty() || mask.image.size() > 259 || mask.image.find(' ') != std::string::npos)
                Fault(at, "the image name must be 1 to 259 characters without blanks");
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

    std::vector<std::string>& errors;
    std::vector<std::string> lines;
    size_t i = 0;
};

double Cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool ConvexPolygon(std::vector<Point> p, std::string& why)
{
    if (p.size() < 3 || p.size() > 8) {
        why = "a polygon has 3 to 8 points";
        return false;
    }
    for (size_t a = 0; a < p.size(); ++a)
        for (size_t b = a + 1; b < p.size(); ++b)
            if (std::hypot(p[a].x - p[b].x, p[a].y - p[b].y) < 0.005) {
                why = "polygon points must be distinct";
                return false;
            }
    // Sorted round the centre, a convex polygon turns one way at every corner.
    Point c{0, 0};
    for (const Point& q : p) {
        c.x += q.x / static_cast<double>(p.size());
        c.y += q.y / static_cast<double>(p.size());
    }
    std::sort(p.begin(), p.end(),
              [&](Point a, Point b) { return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x); });
    double area = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        const Point& a = p[k];
        const Point& b = p[(k + 1) % p.size()];
        const Point& d = p[(k + 2) % p.size()];
        area += a.x * b.y - b.x * a.y;
        if (Cross(a, b, d) <= 0.0) {
            why = "the polygon is not convex";
            return false;
        }
    }
    if (std::fabs(area) * 0.5 < 1e-4) {
        why = "the polygon has no area";
        return false;
    }
    return true;
}

void CheckShape(const Shape& g, bool ground, std::vector<std::string>& errors)
{
    std::string why;
    switch (g.type) {
    case 0:
        if (!(g.width > 0.0 && g.height > 0.0))
            errors.push_back(At(g.line) + "a box needs a width and a height above 0");
        break;
    case 1:
        if (!(g.width > 0.0))
            errors.push_back(At(g.line) + "a circle needs a diameter above 0");
        break;
    case 2:
        if (!ConvexPolygon(g.vertices, why))
            errors.push_back(At(g.line) + why);
        break;
    case 3:
    case 4:
    case 5:
        if (!ground) {
            errors.push_back(At(g.line) + "a prop's shapes are boxes, circles and polygons");
            break;
        }
        if (g.vertices.size() < 2)
            errors.push_back(At(g.line) + "a chain needs 2 points or more");
        for (size_t k = 1; k < g.vertices.size(); ++k)
            if (std::hypot(g.vertices[k].x - g.vertices[k - 1].x, g.vertices[k].y - g.vertices[k - 1].y) < 0.005)
                errors.push_back(At(g.line) + "chain edge " + std::to_string(k) + " has no length");
        break;
    default:
        errors.push_back(At(g.line) + "unknown shape type " + std::to_string(g.type));
    }
}

bool KnownMaskType(int t)
{
    return (t >= 1 && t <= 27 && t != 9) || (t >= 30 && t <= 32);
}

// Distance from p to the polyline.
double DistanceToLine(Point p, const std::vector<Point>& line)
{
    double best = 1e30;
    for (size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1];
        const Point b = line[k];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double ll = dx * dx + dy * dy;
        double t = ll > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / ll : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

// Height of the polyline at x (its x span must hold x).
bool HeightAt(const std::vector<Point>& line, double x, double& y)
{
    for (size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1];
        const Point b = line[k];
        if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x)) {
            y = b.x == a.x ? std::max(a.y, b.y) : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
            return true;
        }
    }
    return false;
}

bool OnDropChain(const Path& path, const Layer& layer)
{
    for (const Point& p : path.points) {
        bool on = false;
        for (const Shape& g : layer.grounds)
            on = on || (g.type == 3 && DistanceToLine(p, g.vertices) < 0.6);
        if (!on)
            return false;
    }
    return true;
}

void CheckPaths(const Layer& layer, std::vector<std::string>& errors)
{
    const int n = static_cast<int>(layer.paths.size());
    for (int k = 0; k < n; ++k) {
        const Path& path = layer.paths[static_cast<size_t>(k)];
        if (path.points.size() < 2)
            errors.push_back(At(path.line) + "an AI path needs 2 points or more");
        for (size_t j = 1; j < path.points.size(); ++j)
            if (!(path.points[j].x > path.points[j - 1].x))
                errors.push_back(At(path.line) + "an AI path runs left to right (point " + std::to_string(j + 1) +
                                 ")");
        for (const Link& link : path.links) {
            if (link.fromPath < 0 || link.fromPath >= n || link.fromPath == k)
                errors.push_back(At(link.line) + "a link leaves from another path of the layer (0 to " +
                                 std::to_string(n - 1) + ")");
            if (link.kind < 0 || link.kind > 2)
                errors.push_back(At(link.line) + "a link's kind is 0 jump, 1 drop or 2 walk off");
            if (!(link.range > 0.0))
                errors.push_back(At(link.line) + "a link's range is above 0");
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
            const double from = std::max(upper.points.front().x, lower.points.front().x);
            const double to = std::min(upper.points.back().x, lower.points.back().x);
            double yu = 0.0, yl = 0.0;
            const double mid = 0.5 * (from + to);
            if (to - from < kDropOverlap || !HeightAt(upper.points, mid, yu) || !HeightAt(lower.points, mid, yl) ||
                yu <= yl)
                continue;
            const bool linked = std::any_of(lower.links.begin(), lower.links.end(),
                                            [&](const Link& l) { return l.fromPath == up; });
            if (!linked && !OnDropChain(upper, layer))
                errors.push_back(At(upper.line) + "this ledge lies over path " + std::to_string(low) +
                                 ": make it a droppable chain (type 3) or link path " + std::to_string(low) +
                                 " from it by hand");
        }
    }
    // Every ledge above the floor must be reachable: a computed jump from a ledge below
    // (gap under 17.01) or a hand-made link.
    for (int k = 1; k < n; ++k) {
        const Path& path = layer.paths[static_cast<size_t>(k)];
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
            if (to - from >= kDropOverlap && HeightAt(path.points, mid, yu) && HeightAt(lower.points, mid, yl) &&
                yu > yl && yu - yl < kJumpGap)
                reachable = true;
        }
        if (!reachable)
            errors.push_back(At(path.line) + "no ledge lies less than 17.01 below this one and no link leads onto it");
    }
}

}  // namespace

bool MapValidator::Parse(const std::string& text, Map& map, std::vector<std::string>& errors)
{
    const size_t before = errors.size();
    StrictReader reader(text, errors);
    reader.Run(map);
    return errors.size() == before;
}

bool MapValidator::CheckRules(const Map& map, std::vector<std::string>& errors)
{
    const size_t before = errors.size();
    int physicsLayers = 0;
    const Layer* physics = PhysicsLayer(map);
    for (const Layer& layer : map.layers) {
        if (layer.physics) {
            ++physicsLayers;
            if (!(layer.width > 0.0 && layer.height > 0.0))
                errors.push_back(At(layer.line) + "the physics layer needs a width and a height above 0");
        } else if (!layer.paths.empty()) {
            errors.push_back(At(layer.paths.front().line) + "AI paths belong to the physics layer");
        }
        for (const Shape& g : layer.grounds)
            CheckShape(g, true, errors);
        for (const Mask& m : layer.masks) {
            if (!KnownMaskType(m.type)) {
                errors.push_back(At(m.line) + "unknown mask type " + std::to_string(m.type));
                continue;
            }
            const bool joint = m.type >= 10 && m.type <= 15;
            if (!joint && !(m.width > 0.0 && m.height > 0.0) && !(m.type >= 22 && m.type <= 24))
                errors.push_back(At(m.line) + "a mask needs a width and a height above 0");
            if ((m.type == 2 || m.type == 5) && m.shapes.empty())
                errors.push_back(At(m.line) + "mask types 2 and 5 need shapes");
            if (!m.shapes.empty() && m.type != 2 && m.type != 5)
                errors.push_back(At(m.line) + "only mask types 2 and 5 take shapes");
            for (const Shape& g : m.shapes)
                CheckShape(g, false, errors);
            if (m.type >= 22 && m.type <= 24 && m.points.size() < 2)
                errors.push_back(At(m.line) + "a pen line needs 2 points or more");
            if (!m.points.empty() && !(m.type >= 22 && m.type <= 24))
                errors.push_back(At(m.line) + "only pen masks (22 to 24) take points");
            if ((m.type == 16 || m.type == 17) && physics != nullptr &&
                (layer.width != physics->width || layer.height != physics->height))
                errors.push_back(At(m.line) + "rain and snow fill the view: put them on a layer of the physics "
                                              "layer's size");
        }
    }
    if (physicsLayers != 1)
        errors.push_back(At(map.layers.empty() ? 1 : map.layers.front().line) + "a map has exactly one physics layer, " +
                         "this one has " + std::to_string(physicsLayers));
    if (physics != nullptr) {
        CheckPaths(*physics, errors);
        int lines = 0;
        for (const Shape& g : physics->grounds)
            lines += g.type == 4 ? 1 : 0;
        if (lines != 1)
            errors.push_back(At(physics->line) + "the physics layer has one ground line (type 4), this one has " +
                             std::to_string(lines));
        if (map.hasFixedPoint) {
            bool onGround = false;
            for (const Shape& g : physics->grounds)
                onGround = onGround || (g.type >= 3 && DistanceToLine(map.fixedPoint, g.vertices) < 0.5);
            if (!onGround)
                errors.push_back(At(physics->line) + "the fixed point lies on no ground line or chain");
            // Fighters are dropped in from H / 2 + 10: the highest box, the ceiling, must be above.
            const Shape* ceiling = nullptr;
            for (const Shape& g : physics->grounds)
                if (g.type == 0 && (ceiling == nullptr || g.centre.y > ceiling->centre.y))
                    ceiling = &g;
            const double spawnY = physics->height * 0.5 + 10.0;
            if (ceiling != nullptr && !(ceiling->centre.y - ceiling->height * 0.5 > spawnY))
                errors.push_back(At(physics->line) + "the ceiling must lie above the spawn line y = " +
                                 std::to_string(spawnY));
        }
    }
    return errors.size() == before;
}

bool MapValidator::Check(const std::string& text, Map& map, std::vector<std::string>& errors)
{
    const bool parsed = Parse(text, map, errors);
    return CheckRules(map, errors) && parsed;
}
