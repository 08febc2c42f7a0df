/*
 * Turns the JSON description of a map into the map model and prints that model as comma-separated
 * records. Read has MapJson build a value tree, checks the head of the description, then lets one
 * Reader check and copy each layer in turn. Some values depend on data that may come later in the
 * text, so the Reader notes them in ratios and standing and Read settles them: heights above
 * ground once their layer is complete, sizes given as ratios once the layers are in. Faults
 * collect in the caller's list, each beginning with its line. Write checks nothing, so a described
 * map should reach it only after Read returned true.
 */
#include "tools/maptool/src/MapDescription.h"

#include "scene/maps/SceneLoader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

using namespace mapmodel;

namespace {

// The numbers go unchanged into the body records. 9, 28 and 29 have no name here; a description
// that wants one of them gives the type as a number, which ReadMask also accepts.
const struct {
    const char* name;
    int type;
} kMaskNames[] = {
    {"picture", 1},     {"shape", 2},        {"ball", 3},        {"box", 4},         {"static_shape", 5},
    {"static_ball", 6}, {"static_box", 7},   {"hidden_box", 8},  {"pin", 10},        {"weld", 11},
    {"hinge", 12},      {"weld_turn", 13},   {"motor", 14},      {"slide", 15},      {"rain", 16},
    {"snow", 17},       {"leaves", 18},      {"cloud", 19},      {"sun", 20},        {"grass", 21},
    {"pen_line", 22},   {"pen_body", 23},    {"pen_chain", 24},  {"picture_top", 25}, {"hidden_ball", 26},
    {"hidden_box_top", 27}, {"tile_x", 30},  {"tile_y", 31},     {"tile_xy", 32},
};

// A method here that returns false has already reported the reason, so callers pass the false on
// without adding a second fault. The lists ratios and standing belong to the layer being read;
// Read empties them before each ReadLayer.
class Reader {
public:
    explicit Reader(std::vector<std::string>& out) : errors(out) {}

    void Fault(const JsonValue& at, const std::string& text)
    {
        errors.push_back("line " + std::to_string(at.line) + ": " + text);
    }

    bool GetNumber(const JsonValue& v, double& out, const char* what)
    {
        // The kind is tested first because the number member means something only for a Number
        // value.
        if (v.kind != JsonValue::Kind::Number || !std::isfinite(v.number)) {
            Fault(v, std::string(what) + " must be a number");
            return false;
        }
        // The game's reader refuses larger numbers; so does the tool, at the description's line.
        if (std::fabs(v.number) > SceneLoader::kMaxMagnitude) {
            Fault(v, std::string(what) + " is out of range");
            return false;
        }
        // Written only after both tests pass, so a default the caller put in out survives a
        // failure.
        out = v.number;
        return true;
    }

    bool GetPoint(const JsonValue& v, Point& p, const char* what)
    {
        if (v.kind != JsonValue::Kind::Array || v.items.size() != 2) {
            Fault(v, std::string(what) + " must be [x, y]");
            return false;
        }
        // The second coordinate is not read when the first is bad, so a pair yields one fault at
        // most. p.x may already be changed when y fails.
        return GetNumber(v.items[0], p.x, what) && GetNumber(v.items[1], p.y, what);
    }

    // Points are appended to out, and those before a bad one stay there, so callers discard the
    // shape, path or mask on false. An empty list passes.
    bool GetPoints(const JsonValue& v, std::vector<Point>& out, const char* what)
    {
        if (v.kind != JsonValue::Kind::Array) {
            Fault(v, std::string(what) + " must be a list of [x, y]");
            return false;
        }
        for (const JsonValue& item : v.items) {
            Point p;
            if (!GetPoint(item, p, what))
                return false;
            out.push_back(p);
        }
        return true;
    }

    // Member `key` as a number, `fallback` when absent.
    bool Optional(const JsonValue& object, const char* key, double& out, double fallback)
    {
        const JsonValue* v = object.Find(key);
        // The fallback goes in before the lookup is judged, so an absent member counts as success
        // with out already filled.
        out = fallback;
        return v == nullptr || GetNumber(*v, out, key);
    }

    // An absent member counts as false. The result is an int because Mask holds its flags as
    // numbers, which Write prints as 0 or 1.
    bool Flag(const JsonValue& object, const char* key, int& out)
    {
        const JsonValue* v = object.Find(key);
        out = 0;
        if (v == nullptr)
            return true;
        if (v->kind != JsonValue::Kind::Bool) {
            Fault(*v, std::string(key) + " must be true or false");
            return false;
        }
        out = v->boolean ? 1 : 0;
        return true;
    }

    // Goes through the whole object instead of stopping at the first stranger, so each unknown
    // name gets its own fault. Without this check a box with "angel": 30 would pass and keep angle
    // 0, since an absent optional member is no fault.
    bool Known(const JsonValue& object, std::initializer_list<const char*> keys)
    {
        bool ok = true;
        for (const auto& member : object.members) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return member.first == k; })) {
                Fault(member.second, "unknown member \"" + member.first + "\"");
                ok = false;
            }
        }
        return ok;
    }

    // The name of the single member selects the kind. For example {"box": {"size": [200, 40],
    // "at": [100, 20]}} becomes type 0, width 200, height 40, centre (100, 20), angle 0, which
    // WriteShape prints as geometry,0,200,40,100,20,0.
    bool ReadShape(const JsonValue& v, Shape& shape)
    {
        shape.line = v.line;
        if (v.kind != JsonValue::Kind::Object || v.members.size() != 1) {
            Fault(v, "a shape is one of {\"box\": ...}, {\"circle\": ...}, {\"polygon\": [...]}, {\"drop\": [...]}, "
                     "{\"line\": [...]}, {\"oneway\": [...]}");
            return false;
        }
        const std::string& kind = v.members[0].first;
        const JsonValue& body = v.members[0].second;
        if (kind == "box" || kind == "circle") {
            if (body.kind != JsonValue::Kind::Object) {
                Fault(body, kind + " must be an object");
                return false;
            }
            const JsonValue* at = body.Find("at");
            if (at == nullptr) {
                Fault(body, kind + " needs \"at\"");
                return false;
            }
            if (!GetPoint(*at, shape.centre, "at"))
                return false;
            if (kind == "box") {
                shape.type = 0;
                const JsonValue* size = body.Find("size");
                Point s;
                if (size == nullptr || !GetPoint(*size, s, "size")) {
                    // GetPoint has reported a malformed size itself, so only the missing one is
                    // reported here.
                    if (size == nullptr)
                        Fault(body, "box needs \"size\"");
                    return false;
                }
                shape.width = s.x;
                shape.height = s.y;
                return Known(body, {"size", "at", "angle"}) && Optional(body, "angle", shape.angle, 0.0);
            }
            // The diameter is kept in width, so it lands in the first size field of the geometry
            // record.
            shape.type = 1;
            const JsonValue* d = body.Find("diameter");
            if (d == nullptr) {
                Fault(body, "circle needs \"diameter\"");
                return false;
            }
            return Known(body, {"diameter", "at"}) && GetNumber(*d, shape.width, "diameter");
        }
        // These kinds hold only a list of vertices. Type 4, "line", is also the one GroundHeight
        // follows for masks placed with "aboveGround", so its number must agree with the test
        // there.
        const struct {
            const char* name;
            int type;
        } chains[] = {{"polygon", 2}, {"drop", 3}, {"line", 4}, {"oneway", 5}};
        for (const auto& c : chains) {
            if (kind == c.name) {
                shape.type = c.type;
                return GetPoints(body, shape.vertices, c.name);
            }
        }
        Fault(v, "unknown shape \"" + kind + "\"");
        return false;
    }

    // Needs "from", "at" and "kind". An absent range becomes 1, and an absent jump leaves the
    // value the Link was created with.
    bool ReadLink(const JsonValue& v, Link& link)
    {
        link.line = v.line;
        if (v.kind != JsonValue::Kind::Object || !Known(v, {"from", "at", "range", "kind", "jump"})) {
            // Known reports its own faults, so only the wrong kind of value still needs one.
            if (v.kind != JsonValue::Kind::Object)
                Fault(v, "a link must be an object");
            return false;
        }
        const JsonValue* from = v.Find("from");
        const JsonValue* at = v.Find("at");
        const JsonValue* kind = v.Find("kind");
        if (from == nullptr || at == nullptr || kind == nullptr) {
            Fault(v, "a link needs \"from\", \"at\" and \"kind\"");
            return false;
        }
        double f = 0.0;
        if (!GetNumber(*from, f, "from") || !GetPoint(*at, link.takeoff, "at") ||
            !Optional(v, "range", link.range, 1.0))
            return false;
        // The cast drops a fraction: 2.7 becomes path 2.
        link.fromPath = static_cast<int>(f);
        const std::string k = kind->text;
        // -1 marks a word that matches none of the three. It is turned into a fault just below, so
        // it does not reach the link record.
        link.kind = k == "jump" ? 0 : k == "drop" ? 1 : k == "walk" ? 2 : -1;
        if (kind->kind != JsonValue::Kind::String || link.kind < 0) {
            Fault(*kind, "kind is \"jump\", \"drop\" or \"walk\"");
            return false;
        }
        const JsonValue* jump = v.Find("jump");
        return jump == nullptr || GetPoint(*jump, link.jump, "jump");
    }

    // The order of reading matters near the end: type and points must be known before the size,
    // because a pen mask without a size derives it from its points.
    bool ReadMask(const JsonValue& v, Mask& mask)
    {
        mask.line = v.line;
        if (v.kind != JsonValue::Kind::Object) {
            Fault(v, "a mask must be an object");
            return false;
        }
        if (!Known(v, {"type", "image", "size", "at", "aboveGround", "offset", "angle", "tag", "speed", "animated",
                       "solid", "shapes", "points"}))
            return false;
        const JsonValue* type = v.Find("type");
        const JsonValue* image = v.Find("image");
        if (type == nullptr || image == nullptr || image->kind != JsonValue::Kind::String) {
            Fault(v, "a mask needs \"type\" and \"image\"");
            return false;
        }
        // A name is looked up and a number is taken with its fraction dropped. Any other kind of
        // value becomes 0, which is also what MaskTypeByName gives when nothing matches.
        if (type->kind == JsonValue::Kind::String)
            mask.type = MapDescription::MaskTypeByName(type->text);
        else if (type->kind == JsonValue::Kind::Number)
            mask.type = static_cast<int>(type->number);
        else
            mask.type = 0;
        mask.image = image->text;
        double tag = 0.0;
        if (!Optional(v, "angle", mask.angle, 0.0) || !Optional(v, "speed", mask.speed, 0.0) ||
            !Optional(v, "tag", tag, 0.0) || !Flag(v, "animated", mask.animated) || !Flag(v, "solid", mask.solid))
            return false;
        mask.tag = static_cast<int>(tag);
        const JsonValue* at = v.Find("at");
        if (at == nullptr) {
            Fault(v, "a mask needs \"at\"");
            return false;
        }
        if (const JsonValue* above = v.Find("aboveGround")) {
            // Stands on the ground line: its height at x is found once the layer is read.
            double rise = 0.0;
            if (!GetNumber(*above, rise, "aboveGround"))
                return false;
            // Only x may be given, because y is computed from the ground line; a full pair would
            // state the height twice.
            if (at->kind != JsonValue::Kind::Array || at->items.size() != 1) {
                Fault(*at, "with \"aboveGround\", \"at\" is [x]");
                return false;
            }
            if (!GetNumber(at->items[0], mask.position.x, "at"))
                return false;
            // layerMasks is the index this mask gets when ReadLayer appends it. If a later check
            // rejects the mask, the entry points at nothing useful, but ReadLayer then returns
            // false and Read does not look at standing.
            standing.push_back({layerMasks, rise});
        } else if (!GetPoint(*at, mask.position, "at")) {
            return false;
        }
        if (const JsonValue* offset = v.Find("offset"); offset != nullptr && !GetPoint(*offset, mask.offset, "offset"))
            return false;
        if (const JsonValue* points = v.Find("points"); points != nullptr && !GetPoints(*points, mask.points, "points"))
            return false;
        if (const JsonValue* shapes = v.Find("shapes")) {
            if (shapes->kind != JsonValue::Kind::Array) {
                Fault(*shapes, "shapes must be a list");
                return false;
            }
            // One bad shape rejects the whole mask, and the shapes after it are not read.
            for (const JsonValue& s : shapes->items) {
                Shape shape;
                if (!ReadShape(s, shape))
                    return false;
                mask.shapes.push_back(shape);
            }
        }
        const JsonValue* size = v.Find("size");
        // A size that is given wins over the bounding box, for pen masks too.
        if (size != nullptr) {
            Point s;
            if (!GetPoint(*size, s, "size"))
                return false;
            mask.width = s.x;
            mask.height = s.y;
        } else if (mask.type >= 22 && mask.type <= 24 && !mask.points.empty()) {
            // The loader scales the points by size / their bounding box: this keeps them.
            double lx = DBL_MAX, ly = DBL_MAX, hx = -DBL_MAX, hy = -DBL_MAX;
            for (const Point& p : mask.points) {
                lx = std::min(lx, p.x);
                ly = std::min(ly, p.y);
                hx = std::max(hx, p.x);
                hy = std::max(hy, p.y);
            }
            mask.width = hx - lx;
            mask.height = hy - ly;
        } else {
            Fault(v, "a mask needs \"size\"");
            return false;
        }
        return true;
    }

    bool ReadLayer(const JsonValue& v, Layer& layer)
    {
        layer.line = v.line;
        if (v.kind != JsonValue::Kind::Object) {
            Fault(v, "a layer must be an object");
            return false;
        }
        if (!Known(v, {"size", "ratio", "physics", "ground", "paths", "masks"}))
            return false;
        int physics = 0;
        if (!Flag(v, "physics", physics))
            return false;
        layer.physics = physics == 1;
        const JsonValue* size = v.Find("size");
        const JsonValue* ratio = v.Find("ratio");
        Point s;
        // Equal null tests mean that both members were given or neither. The physics layer cannot
        // take a ratio because ratios are multiplied by its own size.
        if ((size == nullptr) == (ratio == nullptr) || (ratio != nullptr && layer.physics)) {
            Fault(v, layer.physics ? "the physics layer needs \"size\""
                                   : "a layer needs \"size\" or \"ratio\" (its parallax: a part of the physics "
                                     "layer's size)");
            return false;
        }
        if (!GetPoint(size != nullptr ? *size : *ratio, s, size != nullptr ? "size" : "ratio"))
            return false;
        if (ratio != nullptr) {
            // Resolved once the physics layer is known: the parallax stays when the map's size changes.
            ratios.push_back({s, ratio->line});
            layer.width = layer.height = 0.0;
        } else {
            layer.width = s.x;
            layer.height = s.y;
            ratios.push_back({{0.0, 0.0}, 0});
        }
        // From here on a bad item is skipped and remembered instead of ending the read, so one run
        // reports faults from the grounds, paths and masks together. A single bad item still
        // rejects the layer.
        bool ok = true;
        if (const JsonValue* ground = v.Find("ground")) {
            for (const JsonValue& item : ground->items) {
                Shape shape;
                if (ReadShape(item, shape))
                    layer.grounds.push_back(shape);
                else
                    ok = false;
            }
        }
        if (const JsonValue* paths = v.Find("paths")) {
            for (const JsonValue& item : paths->items) {
                Path path;
                path.line = item.line;
                const JsonValue* points = item.Find("points");
                // Find gives null for a value that is not an object, as it has no members, so such
                // an item also gets the fault below.
                if (item.kind != JsonValue::Kind::Object || points == nullptr ||
                    !GetPoints(*points, path.points, "points")) {
                    if (points == nullptr)
                        Fault(item, "a path needs \"points\"");
                    ok = false;
                    continue;
                }
                // A bad link is left out while its path is still added; the layer fails through ok
                // all the same.
                if (const JsonValue* links = item.Find("links")) {
                    for (const JsonValue& l : links->items) {
                        Link link;
                        if (ReadLink(l, link))
                            path.links.push_back(link);
                        else
                            ok = false;
                    }
                }
                layer.paths.push_back(path);
            }
        }
        if (const JsonValue* masks = v.Find("masks")) {
            for (const JsonValue& item : masks->items) {
                Mask mask;
                // Must be set before ReadMask, which stores it for masks standing on the ground.
                // Taken from the list's size and not from the place in the JSON, because rejected
                // masks are not appended.
                layerMasks = layer.masks.size();
                if (ReadMask(item, mask))
                    layer.masks.push_back(mask);
                else
                    ok = false;
            }
        }
        return ok;
    }

    // Belongs to the caller of Read and must outlive the Reader.
    std::vector<std::string>& errors;
    // Per layer read, in order: its ratio to the physics layer's size and the line giving it
    // (line 0 when the layer gave its own size).
    std::vector<std::pair<Point, int>> ratios;
    // The masks of the layer being read that stand on the ground line: index and height above it.
    std::vector<std::pair<size_t, double>> standing;
    // Index the mask being read will take in its layer. ReadLayer sets it and ReadMask uses it.
    size_t layerMasks = 0;
};

// Where a mask's x meets the ground line (the last type-4 chain of the layer), or false.
bool GroundHeight(const Layer& layer, double x, double& y)
{
    const Shape* line = nullptr;
    // No break here: a later chain replaces an earlier one, so the order of the grounds decides
    // which line carries the masks.
    for (const Shape& g : layer.grounds)
        if (g.type == 4)
            line = &g;
    if (line == nullptr)
        return false;
    // Starts at 1 to pair each vertex with the one before it, so a line with fewer than two
    // vertices finds nothing. Where a line doubles back over x, the first matching segment wins.
    for (size_t k = 1; k < line->vertices.size(); ++k) {
        const Point a = line->vertices[k - 1];
        const Point b = line->vertices[k];
        // Both ends count, and the line may run in either direction. Vertical segments are passed
        // over because the next step divides by b.x - a.x.
        if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && a.x != b.x) {
            // From (0, 100) to (200, 140), x = 50 gives 100 + 50 / 200 * 40 = 110.
            y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
            return true;
        }
    }
    return false;
}

// Rounds to four decimals and trims: 12.5 goes from "12.5000" to "12.5", and 100 from "100.0000"
// over "100." to "100".
std::string Num(double v)
{
    // Plain decimals: the loader reads them with atof, which knows no locale here.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string s(buffer);
    // The format always prints a decimal point, and it stops this loop before the zeros of the
    // whole part; the point must therefore be removed afterwards.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A small negative such as -0.00001 prints as "-0.0000" and is trimmed to "-0".
    if (s == "-0")
        s = "0";
    return s;
}

// Every kind gets the same seven fields, whether it uses them or not; the vertices follow as
// nested records. The bare keyword closes each record, so the last line must come after the
// vertices.
void WriteShape(std::string& out, const Shape& g)
{
    out += "geometry," + std::to_string(g.type) + "," + Num(g.width) + "," + Num(g.height) + "," + Num(g.centre.x) +
           "," + Num(g.centre.y) + "," + Num(g.angle) + "\n";
    for (const Point& p : g.vertices)
        out += "vertex," + Num(p.x) + "," + Num(p.y) + "\nvertex\n";
    out += "geometry\n";
}

}  // namespace

const SceneryMapRow* MapDescription::Row(const std::string& nameOrFile)
{
    // Both separators are searched, so "maps/RDFightingMapGate.dat" and the same path with a
    // backslash reduce to "RDFightingMapGate.dat".
    const size_t slash = nameOrFile.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? nameOrFile : nameOrFile.substr(slash + 1);
    for (const SceneryMapRow& row : kSceneryMapRows) {
        const std::string file(row.file);
        // The name must match exactly, including case. For a table entry without a folder
        // find_last_of gives npos, and npos + 1 wraps to 0, so the whole entry is compared.
        if (nameOrFile == row.name || base == file.substr(file.find_last_of('/') + 1))
            return &row;
    }
    return nullptr;
}

int MapDescription::MaskTypeByName(const std::string& name)
{
    for (const auto& entry : kMaskNames) {
        if (name == entry.name)
            return entry.type;
    }
    // 0 can mean no match because no entry of the table uses it.
    return 0;
}

// Faults in the head of the description end the read at once, while those in layers are gathered
// first. The map should arrive without layers, because ratios is matched to map.layers by index.
// On false it may be partly filled.
bool MapDescription::Read(const std::string& text, Map& map, std::vector<std::string>& errors)
{
    JsonValue root;
    std::string error;
    if (!MapJson::Parse(text, root, error)) {
        errors.push_back(error);
        return false;
    }
    Reader reader(errors);
    if (root.kind != JsonValue::Kind::Object) {
        reader.Fault(root, "the description must be an object");
        return false;
    }
    if (!reader.Known(root, {"map", "fixedPoint", "playableMargin", "layers", "comment"}))
        return false;
    if (const JsonValue* name = root.Find("map")) {
        // A scenery map's fixed point and playable width are the game's: taken from its table.
        const SceneryMapRow* row = name->kind == JsonValue::Kind::String ? MapDescription::Row(name->text) : nullptr;
        if (row == nullptr) {
            reader.Fault(*name, "\"map\" names one of the scenery maps (Grass, Gate, Cave, Desert, Ghost, Pirate, "
                                "Forest, City)");
            return false;
        }
        // Rejected instead of ignored, so a description cannot state a value that differs from the
        // one used.
        for (const char* own : {"fixedPoint", "playableMargin"}) {
            if (const JsonValue* given = root.Find(own)) {
                reader.Fault(*given, std::string("the game's table holds the ") + own + " of " + row->name +
                                         ": leave it out");
                return false;
            }
        }
        map.hasFixedPoint = true;
        map.fixedPoint = {row->fixedX, row->fixedY};
        map.playableMargin = row->playableMargin;
    }
    // With a named map this member was refused above, so the table's point is not overwritten
    // here.
    if (const JsonValue* fixed = root.Find("fixedPoint")) {
        if (!reader.GetPoint(*fixed, map.fixedPoint, "fixedPoint"))
            return false;
        map.hasFixedPoint = true;
    }
    // Optional writes the fallback even when the member is absent. Calling it for a named map
    // would reset the table's margin to 0.
    if (root.Find("map") == nullptr && !reader.Optional(root, "playableMargin", map.playableMargin, 0.0))
        return false;
    const JsonValue* layers = root.Find("layers");
    if (layers == nullptr || layers->kind != JsonValue::Kind::Array) {
        reader.Fault(root, "the description needs a list \"layers\"");
        return false;
    }
    bool ok = true;
    // Runs parallel to map.layers: both grow together, and only for layers that were read without
    // fault.
    std::vector<std::pair<Point, int>> ratios;
    for (const JsonValue& item : layers->items) {
        Layer layer;
        reader.ratios.clear();
        reader.standing.clear();
        if (reader.ReadLayer(item, layer)) {
            for (const auto& [index, rise] : reader.standing) {
                // The index is valid because ReadLayer returned true, which means that each mask
                // it read was appended.
                Mask& mask = layer.masks[index];
                double y = 0.0;
                // The masks must wait until now because "ground" may follow "masks" in the text.
                if (!GroundHeight(layer, mask.position.x, y)) {
                    errors.push_back("line " + std::to_string(mask.line) +
                                     ": \"aboveGround\" needs the layer's ground line under the mask's x");
                    ok = false;
                    continue;
                }
                // A ground height of 110 with "aboveGround": 40 places the mask at y = 150.
                mask.position.y = y + rise;
            }
            map.layers.push_back(layer);
            ratios.push_back(reader.ratios.front());
        } else {
            ok = false;
        }
    }
    // Looked up after the last push_back, since a growing vector may move its layers and leave the
    // pointer dangling. It also lets decoration layers come before the physics layer.
    const Layer* physics = PhysicsLayer(map);
    // Stops as soon as something has failed: a rejected layer may have been the physics one, and
    // the fault about a missing physics layer would then mislead.
    for (size_t k = 0; k < map.layers.size() && ok; ++k) {
        if (ratios[k].second == 0)
            continue;
        if (physics == nullptr) {
            errors.push_back("line " + std::to_string(ratios[k].second) + ": a ratio needs a physics layer");
            return false;
        }
        // With a physics layer of 3000 by 1000, a ratio of [0.5, 0.8] gives 1500 by 800.
        map.layers[k].width = ratios[k].first.x * physics->width;
        map.layers[k].height = ratios[k].first.y * physics->height;
    }
    return ok;
}

// Keeps the order of the model's lists. Link records name paths by number, so reordering the paths
// would change what the links refer to.
std::string MapDescription::Write(const Map& map)
{
    std::string out;
    for (const Layer& layer : map.layers) {
        out += "layer," + Num(layer.width) + "," + Num(layer.height) + "," + (layer.physics ? "1" : "0") + "\n";
        for (const Shape& g : layer.grounds)
            WriteShape(out, g);
        for (const Path& path : layer.paths) {
            out += "aipath\n";
            for (const Point& p : path.points)
                out += "vertex," + Num(p.x) + "," + Num(p.y) + "\nvertex\n";
            // Links are written inside their path's record, before its closing line, which is what
            // ties them to that path.
            for (const Link& l : path.links)
                out += "link," + std::to_string(l.fromPath) + "," + Num(l.takeoff.x) + "," + Num(l.takeoff.y) + "," +
                       Num(l.range) + "," + std::to_string(l.kind) + "," + Num(l.jump.x) + "," + Num(l.jump.y) +
                       ",0,0,0\nlink\n";
            out += "aipath\n";
        }
        for (const Mask& m : layer.masks) {
            out += "body," + std::to_string(m.type) + "," + m.image + "," + Num(m.width) + "," + Num(m.height) + "," +
                   Num(m.position.x) + "," + Num(m.position.y) + "," + Num(m.offset.x) + "," + Num(m.offset.y) +
                   "," + Num(m.angle) + "," + std::to_string(m.tag) + "," + Num(m.speed) + "," +
                   std::to_string(m.animated) + "," + std::to_string(m.solid) + "\n";
            // Shapes and points sit between the body line and its closing line, in the same way as
            // the parts of a path.
            for (const Shape& g : m.shapes)
                WriteShape(out, g);
            for (const Point& p : m.points)
                out += "point," + Num(p.x) + "," + Num(p.y) + "\npoint\n";
            out += "body\n";
        }
        out += "layer\n";
    }
    return out;
}
