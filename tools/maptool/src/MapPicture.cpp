/*
 * Draws a map's physics layer with cairo and saves it as a PNG. Write picks the layer, limits the
 * scale, sets a transform in which coordinates are world units with y up, and then paints from
 * back to front: extent, grounds, masks, AI paths with their links, spawn line, fixed point,
 * faults. Later drawing covers earlier, so this order decides what stays visible. Polyline and
 * Rect only add to the current path; Write strokes or fills it, which also empties it. Colour,
 * line width and dash pattern stay set in the cairo context until changed.
 */
#include "tools/maptool/src/MapPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

using namespace mapmodel;

namespace {

struct Colour {
    double r, g, b;
};

void Set(cairo_t* cr, Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Adds an open line to the current path, shifted by `origin`; no points add nothing. Closing,
// stroking or filling is left to the caller.
void Polyline(cairo_t* cr, const std::vector<Point>& points, Point origin = {0, 0})
{
    for (size_t k = 0; k < points.size(); ++k) {
        const double x = origin.x + points[k].x;
        const double y = origin.y + points[k].y;
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
}

void Rect(cairo_t* cr, Point c, double w, double h, double angle)
{
    // Restoring brings back the transform but not the path, which cairo does not count as saved
    // state. The turned rectangle therefore survives, and the later stroke keeps an undistorted
    // line width.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -w * 0.5, -h * 0.5, w, h);
    cairo_restore(cr);
}

}  // namespace

bool MapPicture::Write(const Map& map, const std::string& file, const std::vector<Fault>& faults, double scale)
{
    const Layer* layer = PhysicsLayer(map);
    if (layer == nullptr || !(layer->width > 0.0 && layer->height > 0.0))
        return false;
    const double margin = 50.0;  // world units round the layer: walls and ceiling stand outside it
    // A large map is drawn smaller rather than not at all.
    constexpr double kMaxPixels = 8000.0;
    // The smallest of the three scales wins. A layer 3900 wide is 4000 with its margins, so 8000 /
    // 4000 lowers the default 5 to 2 pixels per unit.
    scale = std::min({scale, kMaxPixels / (layer->width + 2 * margin), kMaxPixels / (layer->height + 2 * margin)});
    const int w = static_cast<int>(std::ceil((layer->width + 2 * margin) * scale));
    const int h = static_cast<int>(std::ceil((layer->height + 2 * margin) * scale));
    if (w <= 0 || h <= 0)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // World units, y up, the layer's centre in the middle.
    cairo_translate(cr, w * 0.5, h * 0.5);
    // The negative y factor turns the picture over, because image rows count downwards while world
    // y goes up.
    cairo_scale(cr, scale, -scale);
    const double line = 1.5 / scale;

    // The layer's own extent: where the camera may look.
    cairo_set_line_width(cr, line);
    Set(cr, {0.8, 0.8, 0.8});
    cairo_rectangle(cr, -layer->width * 0.5, -layer->height * 0.5, layer->width, layer->height);
    cairo_stroke(cr);

    // Indexed by shape type, 0 to 5; the range test in the loop keeps the index inside the table.
    const Colour kinds[] = {{0.45, 0.45, 0.45}, {0.45, 0.45, 0.45}, {0.45, 0.45, 0.45},
                            {0.95, 0.55, 0.1},  {0.1, 0.65, 0.2},   {0.55, 0.25, 0.75}};
    for (const Shape& g : layer->grounds) {
        if (g.type < 0 || g.type > 5)
            continue;
        Set(cr, kinds[g.type], g.type <= 2 ? 0.6 : 1.0);
        if (g.type == 0) {
            Rect(cr, g.centre, g.width, g.height, g.angle);
            cairo_fill(cr);
        } else if (g.type == 1) {
            cairo_arc(cr, g.centre.x, g.centre.y, g.width * 0.5, 0, 2 * M_PI);
            cairo_fill(cr);
        } else if (g.type == 2) {
            Polyline(cr, g.vertices);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 3 * line);
            Polyline(cr, g.vertices);
            cairo_stroke(cr);
        }
    }

    for (const Mask& m : layer->masks) {
        cairo_set_line_width(cr, line);
        if (m.type >= 10 && m.type <= 15) {
            Set(cr, {0.85, 0.1, 0.1});
            // cairo_arc draws a line from the current point to the start of the arc if there is
            // one. The stroke or fill that ended the previous item has emptied the path, so the
            // ring stands alone.
            cairo_arc(cr, m.position.x, m.position.y, 1.0, 0, 2 * M_PI);
            cairo_stroke(cr);
        } else if (m.type >= 22 && m.type <= 24) {
            Set(cr, {0.2, 0.2, 0.2});
            const double dash[] = {0.3, 0.3};
            cairo_set_dash(cr, dash, 2, 0);
            Polyline(cr, m.points, m.position);
            cairo_stroke(cr);
            // Back to solid lines, or the outlines of the masks that follow would be dashed too.
            cairo_set_dash(cr, nullptr, 0, 0);
        } else if ((m.type >= 2 && m.type <= 8) || m.type == 26 || m.type == 27) {
            Set(cr, m.solid == 1 ? Colour{0.1, 0.5, 0.9} : Colour{0.4, 0.3, 0.1});
            if (m.type == 3 || m.type == 6 || m.type == 26)
                cairo_arc(cr, m.position.x, m.position.y, m.height * 0.5, 0, 2 * M_PI);
            else
                Rect(cr, m.position, m.width, m.height, m.angle);
            cairo_stroke(cr);
        }
    }

    for (const Path& path : layer->paths) {
        // Dashed, so that the ground under a ledge shows through.
        Set(cr, {0.1, 0.3, 0.95});
        cairo_set_line_width(cr, 2 * line);
        const double pathDash[] = {1.5, 1.0};
        cairo_set_dash(cr, pathDash, 2, 0);
        Polyline(cr, path.points);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        if (!path.points.empty()) {
            cairo_arc(cr, path.points.back().x, path.points.back().y, 0.6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        for (const Link& link : path.links) {
            Set(cr, {0.9, 0.1, 0.8});
            cairo_set_line_width(cr, line);
            // The bar shows the stretch, `range` to either side of the take-off point, from which
            // the link can be taken.
            cairo_move_to(cr, link.takeoff.x - link.range, link.takeoff.y);
            cairo_line_to(cr, link.takeoff.x + link.range, link.takeoff.y);
            cairo_stroke(cr);
            if (!path.points.empty()) {
                // A link is stored with the path it leads onto, so the dashed line ends at that
                // path's middle point: index 1 for both two and three points.
                const Point to = path.points[path.points.size() / 2];
                const double dash[] = {1.0, 0.6};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_move_to(cr, link.takeoff.x, link.takeoff.y);
                cairo_line_to(cr, to.x, to.y);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
            }
        }
    }

    // Fighters drop in along the spawn line, across the playable width less 16.
    const double spawnY = layer->height * 0.5 + 10.0;
    // The same formula as CheckEnclosure in the validator, so the two must change together. A
    // width of 300 with a margin of 20 gives (300 - 20 - 16) / 2 = 132 to either side.
    const double half = std::max(0.0, (layer->width - map.playableMargin - 16.0) * 0.5);
    Set(cr, {0.0, 0.7, 0.8});
    cairo_set_line_width(cr, 2 * line);
    cairo_move_to(cr, -half, spawnY);
    cairo_line_to(cr, half, spawnY);
    cairo_stroke(cr);
    if (map.hasFixedPoint) {
        Set(cr, {0.95, 0.75, 0.0});
        cairo_set_line_width(cr, 3 * line);
        const Point f = map.fixedPoint;
        cairo_move_to(cr, f.x - 2, f.y - 2);
        cairo_line_to(cr, f.x + 2, f.y + 2);
        cairo_move_to(cr, f.x - 2, f.y + 2);
        cairo_line_to(cr, f.x + 2, f.y - 2);
        cairo_stroke(cr);
    }
    // Faults last, over everything, big enough to find on a whole map.
    for (const Fault& fault : faults) {
        if (!fault.placed)
            continue;
        const Point p = fault.at;
        Set(cr, {1.0, 0.0, 0.0}, 0.25);
        cairo_arc(cr, p.x, p.y, 4.0, 0, 2 * M_PI);
        cairo_fill(cr);
        Set(cr, {0.9, 0.0, 0.0});
        cairo_set_line_width(cr, 3 * line);
        cairo_arc(cr, p.x, p.y, 4.0, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, p.x - 6, p.y);
        cairo_line_to(cr, p.x + 6, p.y);
        cairo_move_to(cr, p.x, p.y - 6);
        cairo_line_to(cr, p.x, p.y + 6);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // cairo keeps errors inside its objects, so a surface that could not be created shows up here
    // as a failed write. The surface has its own reference and outlives the context destroyed
    // above.
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
