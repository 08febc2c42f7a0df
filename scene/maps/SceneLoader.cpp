/*
 * Turns the text of a map file into MaskLayer objects in a single forward pass. Parser splits the
 * text into lines and keeps one shared cursor, i; each block reader starts just after its opening
 * record, advances the cursor, and returns true once the end line is consumed or false when the
 * text runs out. A false travels up through ReadLayer to Run, which then drops the open layer.
 * Body blocks are collected in a RawBody first, and BuildMask picks the mask class by type only
 * after the whole block has been read.
 */
#include "scene/maps/SceneLoader.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameLoader.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "scene/maps/BasePhysicMask.h"
#include "scene/maps/JointMask.h"
#include "scene/maps/MagicPenMask.h"
#include "scene/maps/MaskLayer.h"
#include "scene/maps/SimpleEffectMask.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

// Defined here because the header only forward-declares MaskEntity, and deleting one through its
// virtual destructor needs the full type.
MaskLayer::~MaskLayer()
{
    for (MaskEntity* mask : masks)
        delete mask;
}

namespace {

// Fields each record needs, keyword included.
constexpr size_t kLayerFields = 4;
constexpr size_t kGeometryFields = 7;
// The highest index ReadBodyFields reads is f[13], so a record that passes this minimum can be
// indexed without further checks.
constexpr size_t kBodyFields = 14;
constexpr size_t kPointFields = 3;
constexpr size_t kLinkFields = 11;

using Fields = std::vector<std::string>;

// Cuts a line at its commas and leaves out empty pieces, so "a,,b" gives two fields and later ones
// move down. A line with nothing in it still gives one empty field, which is why callers may read
// f[0] without asking for the size.
Fields Split(const char* line)
{
    Fields fields;
    const char* start = line;
    for (const char* p = line;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (p > start)
                fields.emplace_back(start, static_cast<size_t>(p - start));
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    if (fields.empty())
        fields.emplace_back();
    return fields;
}

// Where the digits of a number start: after leading blanks and one sign.
size_t NumberStart(const std::string& text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// As atof reads it, in the C locale whatever the process's: leading blanks, an optional
// sign, the longest number that fits; 0 without digits.
double ReadDouble(const std::string& text)
{
    bool negative = false;
    const size_t i = NumberStart(text, negative);
    // NumberStart has already taken one sign, and from_chars would accept a minus of its own, so
    // "--5" would come out as 5. A second sign therefore ends the read with 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // from_chars leaves value untouched when the number does not fit, so infinity is put in for
    // the finite check in Number to turn away.
    if (result.ec == std::errc::result_out_of_range)
        value = HUGE_VAL;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// As atoi reads it (digits after blanks and a sign, up to the first other character),
// clamped to the int range instead of overflowing.
int ReadInt(const std::string& text)
{
    bool negative = false;
    size_t i = NumberStart(text, negative);
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is applied at each digit so that value cannot overflow however many digits
        // follow. It is one above INT_MAX to leave room for INT_MIN: "-9999999999" stops at
        // 2147483648 and is negated to -2147483648, while the same digits without a sign are
        // lowered to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// BuildMask sends each type it has no branch for to a plain MaskEntity, so a gap such as 9 or 28
// has to be refused here, before a mask is built.
bool ValidMaskType(int type)
{
    return (type >= 1 && type <= 27 && type != 9) || (type >= 30 && type <= 32);
}

struct RawBody {
    int type = 0;
    std::string image;
    float width = 0.0f;
    float height = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 offset{0.0f, 0.0f};
    float angle = 0.0f;
    int tag = 0;
    float speed = 0.0f;
    int animated = 0;
    int solid = 0;
    std::vector<Geometry> shapes;
    std::vector<b2Vec2> points;
};

class Parser {
public:
    Parser(const char* text, GameImageManager* imageList, std::vector<std::string>* out)
        : images(imageList), messages(out)
    {
        // ParseLines gets a writable char buffer, so it works on a copy of the const text. The
        // copy is a member and lives as long as the line pointers do.
        buffer.reset(new char[std::strlen(text) + 1]);
        std::strcpy(buffer.get(), text);
        GameLoader::ParseLines(buffer.get(), lines);
    }

    std::vector<MaskLayer*> Run()
    {
        std::vector<MaskLayer*> result;
        while (i < lines.size()) {
            const size_t at = i;
            const Fields f = Split(lines[i++]);
            if (f[0] != "layer")
                continue;
            // A refused layer record is not opened, so the lines of its block are passed over by
            // the keyword test above and its end line is then reported as a stray one.
            if (f.size() < kLayerFields) {
                Message(at, f.size() == 1 ? "stray end line \"layer\"" : "layer record needs 3 fields");
                continue;
            }
            float w = 0.0f;
            float h = 0.0f;
            if (!Number(f[1], w, at) || !Number(f[2], h, at))
                continue;
            auto layer = std::make_unique<MaskLayer>();
            layer->width = w;
            layer->height = h;
            layer->isPhysicsLayer = ReadInt(f[3]) == 1;
            // The layer is released to the result only when its end line was found; otherwise the
            // unique_ptr deletes it together with the masks already built.
            if (ReadLayer(*layer))
                result.push_back(layer.release());
            else
                Message(at, "layer is not closed");
        }
        return result;
    }

private:
    void Message(size_t index, const std::string& text)
    {
        if (messages != nullptr)
            messages->push_back("line " + std::to_string(index + 1) + ": " + text);
    }

    // A float field that is finite and no larger than the loader accepts.
    bool Number(const std::string& field, float& value, size_t at)
    {
        const double v = ReadDouble(field);
        // Checked as a double, before the narrowing to float. The limit itself is accepted: 100000
        // passes, 100001 does not, and "inf" or "nan" fail the finite test.
        if (!std::isfinite(v) || std::fabs(v) > SceneLoader::kMaxMagnitude) {
            Message(at, "number \"" + field + "\" out of range");
            return false;
        }
        value = static_cast<float>(v);
        return true;
    }

    // The two numbers of a vertex or point item.
    bool ReadPoint(const Fields& f, size_t at, b2Vec2& p)
    {
        if (f.size() < kPointFields) {
            Message(at, f[0] + " needs 2 numbers");
            return false;
        }
        return Number(f[1], p.x, at) && Number(f[2], p.y, at);
    }

    // After an item record the reader passes over one line; true when that line is the
    // block's own end line, which then ends the block.
    bool SkipItemEnd(const char* keyword)
    {
        if (i >= lines.size())
            return false;
        // The line is used up whatever it holds: after "vertex,1,2" a directly following
        // "vertex,3,4" is dropped unread. The comparison is with the raw line, so only the bare
        // keyword counts as the end.
        return std::strcmp(lines[i++], keyword) == 0;
    }

    bool ReadLayer(MaskLayer& layer)
    {
        while (i < lines.size()) {
            const size_t at = i;
            const Fields f = Split(lines[i++]);
            const std::string& key = f[0];
            if (key == "layer")
                return true;
            if (key == "geometry") {
                if (!ReadShapeInto(f, at, layer.grounds))
                    return false;
            } else if (key == "aipath") {
                AIPath path;
                if (!ReadPath(path))
                    return false;
                layer.aiPaths.push_back(path);
            } else if (key == "body") {
                if (f.size() == 1) {
                    Message(at, "stray end line \"body\"");
                    continue;
                }
                if (f.size() < kBodyFields) {
                    Message(at, "body record needs 13 fields");
                    continue;
                }
                RawBody body;
                const bool valid = ReadBodyFields(f, at, body);
                // The block is read even when the record was faulty, otherwise its geometry lines
                // would be taken for grounds of the layer and its end line for a stray one.
                if (!ReadBodyBlock(body))
                    return false;
                if (valid) {
                    if (MaskEntity* mask = BuildMask(body, layer.width, at))
                        layer.masks.push_back(mask);
                }
            }
        }
        return false;
    }

    // A geometry line of a layer or a body: a bare one is a stray end line; a record opens a
    // block whose shape is appended when the record is sound. False at the end of the file.
    bool ReadShapeInto(const Fields& f, size_t at, std::vector<Geometry>& shapes)
    {
        if (f.size() == 1) {
            Message(at, "stray end line \"geometry\"");
            return true;
        }
        Geometry g;
        bool valid = true;
        if (!ReadGeometry(f, at, g, valid))
            return false;
        if (valid)
            shapes.push_back(g);
        return true;
    }

    // Reads a geometry block whose record is `f`; false at the end of the file. `valid`
    // becomes false when the record is faulty (its block is still read to its end).
    bool ReadGeometry(const Fields& f, size_t at, Geometry& g, bool& valid)
    {
        if (f.size() < kGeometryFields) {
            Message(at, "geometry record needs 6 fields");
            valid = false;
        } else {
            g.type = ReadInt(f[1]);
            valid = Number(f[2], g.width, at) && Number(f[3], g.height, at) && Number(f[4], g.position.x, at) &&
                    Number(f[5], g.position.y, at) && Number(f[6], g.angle, at);
        }
        while (i < lines.size()) {
            const size_t item = i;
            const Fields v = Split(lines[i++]);
            if (v[0] == "geometry")
                return true;
            if (v[0] != "vertex")
                continue;
            b2Vec2 p;
            if (ReadPoint(v, item, p))
                g.vertices.push_back(p);
            // Runs for a rejected vertex too, so that the cursor stays in step with the pairs of
            // lines.
            if (SkipItemEnd("geometry"))
                return true;
        }
        return false;
    }

    bool ReadPath(AIPath& path)
    {
        path.parent = -1;
        while (i < lines.size()) {
            const size_t item = i;
            const Fields v = Split(lines[i++]);
            if (v[0] == "aipath")
                return true;
            if (v[0] == "vertex") {
                b2Vec2 p;
                if (ReadPoint(v, item, p))
                    path.points.push_back(p);
            } else if (v[0] == "link") {
                AILink link;
                if (ReadLink(v, item, link))
                    path.links.push_back(link);
            } else {
                // Unknown lines go round SkipItemEnd: they have no paired line, and skipping one
                // could swallow the next item.
                continue;
            }
            if (SkipItemEnd("aipath"))
                return true;
        }
        return false;
    }

    // The kind sits in the middle of the record, at v[5]. ReadInt cannot fail, so past the field
    // count only the eight floats can reject a link.
    bool ReadLink(const Fields& v, size_t at, AILink& link)
    {
        if (v.size() < kLinkFields) {
            Message(at, "link needs 10 fields");
            return false;
        }
        link.fromPath = ReadInt(v[1]);
        link.kind = ReadInt(v[5]);
        return Number(v[2], link.takeoffX, at) && Number(v[3], link.takeoffY, at) &&
               Number(v[4], link.xTolerance, at) && Number(v[6], link.jumpX, at) && Number(v[7], link.jumpY, at) &&
               Number(v[8], link.extra[0], at) && Number(v[9], link.extra[1], at) && Number(v[10], link.extra[2], at);
    }

    bool ReadBodyFields(const Fields& f, size_t at, RawBody& body)
    {
        body.type = ReadInt(f[1]);
        body.image = f[2];
        body.tag = ReadInt(f[10]);
        body.animated = ReadInt(f[12]);
        body.solid = ReadInt(f[13]);
        if (!Number(f[3], body.width, at) || !Number(f[4], body.height, at) || !Number(f[5], body.position.x, at) ||
            !Number(f[6], body.position.y, at) || !Number(f[7], body.offset.x, at) ||
            !Number(f[8], body.offset.y, at) || !Number(f[9], body.angle, at) || !Number(f[11], body.speed, at))
            return false;
        if (!ValidMaskType(body.type)) {
            Message(at, "mask type " + std::to_string(body.type) + " is not built");
            return false;
        }
        if (body.image.size() > SceneLoader::kMaxImageName) {
            Message(at, "image name longer than 259 characters");
            return false;
        }
        return true;
    }

    // Reads the rest of a body block; false at the end of the file.
    bool ReadBodyBlock(RawBody& body)
    {
        while (i < lines.size()) {
            const size_t item = i;
            const Fields v = Split(lines[i++]);
            if (v[0] == "body")
                return true;
            if (v[0] == "geometry") {
                // A geometry block consumes its own end line, so no SkipItemEnd follows here as it
                // does for a point.
                if (!ReadShapeInto(v, item, body.shapes))
                    return false;
            } else if (v[0] == "point") {
                b2Vec2 p;
                if (ReadPoint(v, item, p))
                    body.points.push_back(p);
                if (SkipItemEnd("body"))
                    return true;
            }
        }
        return false;
    }

    // Returns null with a message when there is no picture; otherwise the caller owns the mask.
    // Types left for the last branch are 1, 25 and 30 to 32.
    MaskEntity* BuildMask(const RawBody& body, float layerWidth, size_t at)
    {
        GameImage* image = images != nullptr ? images->FindImage(body.image.c_str()) : nullptr;
        if (image == nullptr) {
            Message(at, "no picture to show");
            return nullptr;
        }
        auto* sprite = new GameSprite(image);
        const int t = body.type;
        MaskEntity* mask = nullptr;
        if (t >= 2 && t <= 8) {
            auto* physics = new BasePhysicMask(t, sprite);
            if (t == 2 || t == 5)
                physics->shapes = body.shapes;
            physics->isSolid = body.solid == 1;
            mask = physics;
        } else if (t == 26 || t == 27) {
            auto* physics = new BasePhysicMask(t, sprite);
            physics->isSolid = body.solid == 1;
            mask = physics;
        } else if (t >= 10 && t <= 15) {
            auto* joint = new JointMask(t, sprite);
            joint->speed = body.speed;
            mask = joint;
        } else if (t >= 16 && t <= 21) {
            auto* effect = new SimpleEffectMask(t, sprite);
            effect->isAnimated = body.animated == 1;
            effect->halfLayerWidth = layerWidth * 0.5f;
            mask = effect;
        } else if (t == 22) {
            auto* pen = new MagicPenMask(t, sprite);
            pen->SetPoints(body.points);
            mask = pen;
        } else if (t == 23) {
            auto* pen = new MagicPenBodyMask(t, sprite);
            pen->SetPoints(body.points);
            pen->isSolid = body.solid == 1;
            mask = pen;
        } else if (t == 24) {
            auto* pen = new MagicPenChainMask(t, sprite);
            pen->SetPoints(body.points);
            pen->isSolid = body.solid == 1;
            mask = pen;
        } else {
            if (t >= 30) {
                // Tiled strips: type 30 repeats along x, 31 along y, 32 both ways.
                sprite->tiling = true;
                const b2Vec2 own = image->worldSize;
                // The axis that does not repeat takes the size of the body, so one tile covers it.
                // With an image of 4 x 3 and a body of 20 x 2, type 30 gives tiles of 4 x 2, five
                // along x; type 31 gives 20 x 3 and type 32 keeps 4 x 3.
                sprite->tileSize = t == 30 ? b2Vec2(own.x, body.height)
                                 : t == 31 ? b2Vec2(body.width, own.y)
                                           : own;
                // Set on the image, not on the sprite, so it holds for everything else that shows
                // this image. Without a texture there are no parameters to apply yet and the flag
                // alone is kept.
                image->repeat = true;
                if (image->HasTexture())
                    image->ApplyRepeatParameters();
            }
            mask = new MaskEntity(t, sprite);
        }
        // These setters are virtual, so the class chosen above decides how size, position and
        // angle are taken; they run after its type-specific fields are filled in.
        mask->SetWidth(body.width);
        mask->SetHeight(body.height);
        mask->SetPosition(body.position);
        mask->SetAngle(body.angle);
        mask->shapeOffset = body.offset;
        mask->tag = body.tag;
        return mask;
    }

    GameImageManager* images;
    std::vector<std::string>* messages;
    std::unique_ptr<char[]> buffer;
    std::vector<char*> lines;
    size_t i = 0;
};

}  // namespace

std::vector<MaskLayer*> SceneLoader::LoadText(const char* text, GameImageManager* images,
                                              std::vector<std::string>* messages)
{
    if (text == nullptr)
        return {};
    return Parser(text, images, messages).Run();
}

std::vector<MaskLayer*> SceneLoader::LoadGameScence(const char* fileName)
{
    char* text = GameLoader::ReadFullContentOfFile(fileName);
    if (text == nullptr)
        return {};
    std::vector<std::string> messages;
    // Without a context there are no images, so each body is skipped with a message, while grounds
    // and paths are still read.
    GameImageManager* images = GAME_CONTEXT != nullptr ? GAME_CONTEXT->imageManager : nullptr;
    std::vector<MaskLayer*> layers = LoadText(text, images, &messages);
    delete[] text;
    for (const std::string& message : messages)
        std::fprintf(stderr, "%s: %s\n", fileName, message.c_str());
    return layers;
}
