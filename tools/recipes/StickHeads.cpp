/*
 * Draws one of a fixed set of heads with cairo, picked by a number that indexes a table of drawing
 * functions. Draw checks the number, maps a square design space onto the middle of the canvas and
 * calls the chosen function, which works in design units alone. Every look paints the white face
 * disc once, and the order around that call is the layering: what comes before it is partly hidden
 * behind the head, what comes after lies on top. The small path helpers start a new path and leave
 * it current, so a fill or FillOutlined has to follow before the next shape. Colour, line width
 * and line cap carry over from one step to the next within a look, until Draw restores the
 * context.
 */
#include "recipes/StickHeads.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that dividing the integer canvas size by it in Draw keeps the fraction.
constexpr double kCanvas = 176;  // design units across the canvas
// The disc leaves 88 - 64 = 24 units free on each side, which is the room for hats, ears and hair.
constexpr double kCx = 88, kCy = 88, kFace = 64;

// Shades of the tint: white takes the face colour as it is, grey darkens it, so hair and hats
// read as the same hue a few steps deeper.
constexpr double kHair = 0.55, kDark = 0.28, kLight = 0.82;

double Rad(double degrees) { return degrees * kPi / 180; }

// Sets the source colour, which stays in force for later fills and strokes until it is set again.
void Grey(cairo_t* cr, double g) { cairo_set_source_rgb(cr, g, g, g); }

// Fills the current path in `g` and outlines it in the dark shade.
void FillOutlined(cairo_t* cr, double g) {
    Grey(cr, g);
    // The preserving fill keeps the path for the stroke below, which then consumes it. Half of the
    // 3 unit line lies outside the shape, and the source is left at the dark shade.
    cairo_fill_preserve(cr);
    Grey(cr, kDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Opaque white, so it hides whatever a look has already drawn inside the circle.
void FaceDisc(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, kCx, kCy, kFace, 0, 2 * kPi);
    Grey(cr, 1);
    cairo_fill(cr);
}

// The part of a disc around the face above the line y = cut: a cap of hair or a helmet dome.
void Cap(cairo_t* cr, double radius, double cut) {
    const double dy = cut - kCy;
    // Angle at which the circle meets the cut line. For radius 65 and cut 56, dy is -32 and a is
    // about -29.5 degrees, so the arc runs from 209.5 over the top (270) to 330.5, and closing the
    // path draws the flat edge at y = 56. The clamp keeps asin defined when the line misses the
    // circle.
    const double a = std::asin(std::clamp(dy / radius, -1.0, 1.0));
    cairo_new_path(cr);
    cairo_arc(cr, kCx, kCy, radius, kPi - a, 2 * kPi + a);
    cairo_close_path(cr);
}

// The new path matters: with a current point left over, cairo_arc would first draw a line from it
// to the start of the circle.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Takes x, y pairs and needs at least one, since the first is read without a check. A single
// number left over at the end is ignored.
void Polygon(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_path(cr);
    const double* p = xy.begin();
    cairo_move_to(cr, p[0], p[1]);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        cairo_line_to(cr, p[i], p[i + 1]);
    }
    cairo_close_path(cr);
}

// Spikes standing out of the face's rim between two angles (degrees, y down: 270 is up).
void Spikes(cairo_t* cr, double from, double to, int count, double inner, double outer) {
    cairo_new_path(cr);
    // Walks count * 2 + 1 points, even ones in the valleys at `inner` and odd ones at the tips at
    // `outer`, so the row starts and ends in a valley. With 185 to 355 degrees and 7 spikes a step
    // is 170 / 14, about 12.1 degrees. The count must be above zero because it divides the angle.
    for (int i = 0; i <= count * 2; ++i) {
        const double t = from + (to - from) * i / (count * 2);
        const double r = (i % 2 == 1) ? outer : inner;
        const double x = kCx + r * std::cos(Rad(t));
        const double y = kCy + r * std::sin(Rad(t));
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    // Goes back against the direction of the spikes, 14 units below the valleys, so the closed
    // shape is a band with a toothed outer edge rather than a full disc.
    cairo_arc_negative(cr, kCx, kCy, inner - 14, Rad(to), Rad(from));
    cairo_close_path(cr);
}

void Plain(cairo_t* cr) { FaceDisc(cr); }

void SpikyHair(cairo_t* cr) {
    FaceDisc(cr);
    Spikes(cr, 185, 355, 7, 62, 84);
    FillOutlined(cr, kHair);
    // Filled without an outline, this cap covers the dark line along the valleys (radius 62) and
    // the band's inner edge above y = 56, so spikes and scalp read as one mass.
    Cap(cr, 65, 56);
    Grey(cr, kHair);
    cairo_fill(cr);
}

void BowlCut(cairo_t* cr) {
    FaceDisc(cr);
    Cap(cr, 68, 62);
    FillOutlined(cr, kHair);
    // The back of the bowl falls lower than the fringe.
    Polygon(cr, {24, 60, 40, 60, 40, 104, 26, 104});
    FillOutlined(cr, kHair);
}

void Mohawk(cairo_t* cr) {
    FaceDisc(cr);
    Spikes(cr, 215, 300, 4, 60, 88);
    FillOutlined(cr, kHair);
    // The shaved sides keep a thin base under the crest.
    cairo_new_path(cr);
    // The band from radius 50 to 64 has no outline and paints over the dark valley lines at radius
    // 60, which joins the crest to its base.
    cairo_arc(cr, kCx, kCy, 64, Rad(215), Rad(300));
    cairo_arc_negative(cr, kCx, kCy, 50, Rad(300), Rad(215));
    cairo_close_path(cr);
    Grey(cr, kHair);
    cairo_fill(cr);
}

void BaseballCap(cairo_t* cr) {
    FaceDisc(cr);
    // Brim to the front.
    cairo_new_path(cr);
    cairo_move_to(cr, 110, 58);
    cairo_curve_to(cr, 140, 52, 166, 58, 172, 68);
    cairo_curve_to(cr, 150, 72, 128, 72, 110, 70);
    cairo_close_path(cr);
    FillOutlined(cr, kDark + 0.1);
    // Drawn after the brim, the dome covers the brim's rear part down to y = 64 and leaves the
    // front sticking out to x = 172.
    Cap(cr, 67, 64);
    FillOutlined(cr, kHair);
    // The dome's top is at 88 - 67 = 21, so the button sits right on it.
    Circle(cr, 88, 22, 6);
    FillOutlined(cr, kDark + 0.1);
}

void Beanie(cairo_t* cr) {
    FaceDisc(cr);
    Cap(cr, 67, 64);
    FillOutlined(cr, kHair);
    cairo_new_path(cr);
    // The band spans y 54 to 70 and hides the dome's flat edge at y = 64.
    cairo_rectangle(cr, 20, 54, 136, 16);
    FillOutlined(cr, kDark + 0.15);
    Circle(cr, 88, 18, 15);
    FillOutlined(cr, kLight);
}

void Ponytail(cairo_t* cr) {
    // The tail comes before the face disc, so that the head covers its root and it hangs behind.
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 50);
    cairo_curve_to(cr, 0, 60, 6, 130, 18, 150);
    cairo_curve_to(cr, 30, 120, 40, 90, 52, 70);
    cairo_close_path(cr);
    FillOutlined(cr, kHair);
    FaceDisc(cr);
    Cap(cr, 68, 56);
    FillOutlined(cr, kHair);
    // The hair tie goes last, over the place where the tail meets the cap.
    Circle(cr, 38, 56, 8);
    FillOutlined(cr, kDark + 0.1);
}

void Buns(cairo_t* cr) {
    // Both buns are finished before the disc and the cap, which cut off their lower inner parts.
    Circle(cr, 42, 34, 22);
    FillOutlined(cr, kHair);
    Circle(cr, 134, 34, 22);
    FillOutlined(cr, kHair);
    FaceDisc(cr);
    Cap(cr, 67, 58);
    FillOutlined(cr, kHair);
}

void LongHair(cairo_t* cr) {
    // The long back hair lies behind the head; the disc covers the part that reaches under the
    // face.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 60);
    cairo_curve_to(cr, 12, 110, 14, 150, 22, 170);
    cairo_line_to(cr, 100, 170);
    cairo_curve_to(cr, 80, 150, 60, 120, 60, 90);
    cairo_close_path(cr);
    FillOutlined(cr, kHair);
    FaceDisc(cr);
    Cap(cr, 68, 52);
    FillOutlined(cr, kHair);
}

void Beard(cairo_t* cr) {
    FaceDisc(cr);
    cairo_new_path(cr);
    // With y down, 5 to 175 degrees runs along the bottom of the face from front to back. The line
    // and the curve then return to the front as the beard's upper edge.
    cairo_arc(cr, kCx, kCy, 68, Rad(5), Rad(175));
    cairo_line_to(cr, 36, 100);
    cairo_curve_to(cr, 60, 118, 110, 124, 150, 108);
    cairo_close_path(cr);
    FillOutlined(cr, kHair);
    // Mouth left open in the beard.
    cairo_new_path(cr);
    cairo_move_to(cr, 112, 128);
    cairo_curve_to(cr, 122, 134, 132, 132, 138, 126);
    Grey(cr, kDark);
    cairo_set_line_width(cr, 4);
    // The round cap stays set for the rest of the look; the closed outline of the hair below has
    // no ends for it to show on.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Cap(cr, 67, 44);
    FillOutlined(cr, kHair);
}

void Moustache(cairo_t* cr) {
    FaceDisc(cr);
    cairo_new_path(cr);
    // Centred on x = 128 rather than on the face's 88, because the look faces +x. The tips lie 32
    // units to either side, at 96 and 160.
    cairo_move_to(cr, 128, 112);
    cairo_curve_to(cr, 112, 104, 98, 114, 96, 124);
    cairo_curve_to(cr, 108, 118, 118, 120, 128, 122);
    cairo_curve_to(cr, 138, 120, 148, 118, 160, 124);
    cairo_curve_to(cr, 158, 114, 144, 104, 128, 112);
    cairo_close_path(cr);
    FillOutlined(cr, kDark + 0.1);
    // Bald: a shine on the crown and a tuft at the back.
    cairo_new_path(cr);
    cairo_arc(cr, 78, 50, 18, Rad(200), Rad(290));
    Grey(cr, kLight);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Angles 150 to 200 lie on the left, the back of the head; the two arcs at radius 66 and 54
    // enclose a 12 unit thick strip.
    cairo_arc(cr, kCx, kCy, 66, Rad(150), Rad(200));
    cairo_arc_negative(cr, kCx, kCy, 54, Rad(200), Rad(150));
    cairo_close_path(cr);
    FillOutlined(cr, kHair);
}

void CatEars(cairo_t* cr) {
    Polygon(cr, {34, 52, 40, 4, 78, 32});
    FillOutlined(cr, kHair);
    Polygon(cr, {100, 32, 138, 4, 144, 52});
    FillOutlined(cr, kHair);
    FaceDisc(cr);
    // The inner ears are painted after the disc, which would otherwise cover their lower ends,
    // while the outer ears stay behind the head.
    Polygon(cr, {44, 40, 46, 16, 66, 32});
    Grey(cr, kLight);
    cairo_fill(cr);
    Polygon(cr, {112, 32, 132, 16, 134, 40});
    // The fill leaves the source colour alone, so this ear gets the light shade set for the first
    // one.
    cairo_fill(cr);
}

void BunnyEars(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // A unit circle under this transform becomes an ellipse 24 wide and 76 high. Multiplying
        // the offset and the angle by `side` mirrors the ear and leans its tip outwards, by 0.18
        // radians or about 10 degrees.
        cairo_translate(cr, kCx + side * 22, 40);
        cairo_rotate(cr, side * 0.18);
        cairo_scale(cr, 12, 38);
        cairo_new_path(cr);
        cairo_arc(cr, 0, -0.05, 1, 0, 2 * kPi);
        // The path survives the restore but the scale does not. Stroking while still scaled by 12
        // and 38 would make the outline thick and uneven.
        cairo_restore(cr);
        FillOutlined(cr, 1);
        cairo_save(cr);
        cairo_translate(cr, kCx + side * 22, 40);
        cairo_rotate(cr, side * 0.18);
        cairo_scale(cr, 6, 28);
        cairo_new_path(cr);
        cairo_arc(cr, 0, -0.1, 1, 0, 2 * kPi);
        cairo_restore(cr);
        Grey(cr, kLight);
        cairo_fill(cr);
    }
    FaceDisc(cr);
}

void BearEars(cairo_t* cr) {
    for (double x : {38.0, 138.0}) {
        Circle(cr, x, 36, 22);
        FillOutlined(cr, kHair);
        // The inner circle shares the centre at half the radius; the disc drawn afterwards hides
        // the lower inner part of both.
        Circle(cr, x, 36, 11);
        Grey(cr, kLight);
        cairo_fill(cr);
    }
    FaceDisc(cr);
}

void Headband(cairo_t* cr) {
    FaceDisc(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 62);
    cairo_curve_to(cr, 14, 70, 4, 92, 2, 112);
    cairo_line_to(cr, 14, 108);
    cairo_curve_to(cr, 18, 92, 26, 80, 34, 74);
    cairo_close_path(cr);
    FillOutlined(cr, kDark + 0.1);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 64);
    cairo_curve_to(cr, 18, 84, 18, 110, 24, 128);
    cairo_line_to(cr, 34, 122);
    cairo_curve_to(cr, 30, 104, 32, 86, 38, 74);
    cairo_close_path(cr);
    FillOutlined(cr, kDark + 0.1);
    // The band itself, cut to the head's outline.
    cairo_save(cr);
    Circle(cr, kCx, kCy, 67);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Wider than the head on purpose: the clip trims the band to the circle and drops the
    // rectangle's vertical outlines, leaving just the upper and lower line.
    cairo_rectangle(cr, 0, 46, kCanvas, 18);
    FillOutlined(cr, kDark + 0.1);
    cairo_restore(cr);
}

void TopHat(cairo_t* cr) {
    FaceDisc(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 56, 2, 64, 34);
    FillOutlined(cr, kDark + 0.05);
    cairo_new_path(cr);
    cairo_rectangle(cr, 56, 26, 64, 8);
    Grey(cr, kLight);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kCx, 38);
    // The brim is an ellipse 104 wide and 14 high, from y 31 to 45. It is painted last so that it
    // covers the hat's lower edge at y = 36.
    cairo_scale(cr, 52, 7);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutlined(cr, kDark + 0.05);
}

void Crown(cairo_t* cr) {
    FaceDisc(cr);
    Polygon(cr, {46, 44, 42, 6, 64, 26, 88, 2, 112, 26, 134, 6, 130, 44});
    FillOutlined(cr, kLight);
    for (double x : {42.0, 88.0, 134.0}) {
        // The balls sit 2 units below the polygon's tips: the middle tip is at y = 2 and the outer
        // ones at y = 6. Moving a tip means moving its ball too.
        Circle(cr, x, x == 88.0 ? 4 : 8, 5);
        FillOutlined(cr, kHair);
    }
    Circle(cr, 88, 34, 6);
    FillOutlined(cr, kHair);
}

void Viking(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // `side` mirrors the horn about the centre line. The horns come before the disc and the
        // helmet, which hide their roots.
        cairo_move_to(cr, kCx + side * 52, 60);
        cairo_curve_to(cr, kCx + side * 78, 52, kCx + side * 86, 30, kCx + side * 80, 4);
        cairo_curve_to(cr, kCx + side * 72, 24, kCx + side * 62, 36, kCx + side * 42, 44);
        cairo_close_path(cr);
        FillOutlined(cr, kLight);
    }
    FaceDisc(cr);
    Cap(cr, 68, 64);
    FillOutlined(cr, kHair);
    cairo_new_path(cr);
    // This rim covers the dome's flat edge at y = 64; the upright ridge below is drawn over it and
    // overlaps it by 2 units.
    cairo_rectangle(cr, 20, 58, 136, 10);
    FillOutlined(cr, kDark + 0.12);
    cairo_new_path(cr);
    cairo_rectangle(cr, 84, 24, 8, 36);
    FillOutlined(cr, kDark + 0.12);
}

void Afro(cairo_t* cr) {
    // Eleven circles 24 degrees apart, from 150 over the top to 390 (30), leave the underside
    // open. All dark ones are drawn before the smaller hair ones, so that a 3 unit rim remains
    // around the whole cloud. Drawing both in one loop would leave dark arcs between neighbours.
    for (int i = 0; i < 11; ++i) {
        const double t = Rad(150 + 24 * i);
        Circle(cr, kCx + 56 * std::cos(t), kCy - 6 + 56 * std::sin(t), 28);
        Grey(cr, kDark);
        cairo_fill(cr);
    }
    for (int i = 0; i < 11; ++i) {
        const double t = Rad(150 + 24 * i);
        Circle(cr, kCx + 56 * std::cos(t), kCy - 6 + 56 * std::sin(t), 25);
        Grey(cr, kHair);
        cairo_fill(cr);
    }
    // Fills the middle of the ring, still in the hair shade set by the loop above.
    Circle(cr, kCx, kCy - 6, 56);
    cairo_fill(cr);
    FaceDisc(cr);
    Cap(cr, 66, 46);
    FillOutlined(cr, kHair);
}

void Curls(cairo_t* cr) {
    FaceDisc(cr);
    Cap(cr, 64, 50);
    FillOutlined(cr, kHair);
    // Nine curls in steps of 22.5 degrees cover 180 to 360. They are closer together than their
    // width, so each outline overlaps the curl before it.
    for (int i = 0; i < 9; ++i) {
        const double t = Rad(180 + 22.5 * i);
        Circle(cr, kCx + 62 * std::cos(t), kCy + 62 * std::sin(t), 13);
        FillOutlined(cr, kHair);
    }
}

void Swoop(cairo_t* cr) {
    FaceDisc(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 100);
    cairo_curve_to(cr, 10, 40, 70, 6, 120, 22);
    cairo_curve_to(cr, 150, 32, 168, 58, 160, 76);
    cairo_curve_to(cr, 140, 56, 110, 50, 80, 58);
    cairo_curve_to(cr, 60, 64, 44, 80, 36, 104);
    cairo_close_path(cr);
    FillOutlined(cr, kHair);
    // An open curve that is stroked and never filled: a highlight on top of the finished hair.
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 40);
    cairo_curve_to(cr, 90, 26, 120, 30, 140, 46);
    Grey(cr, kLight);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Bandana(cairo_t* cr) {
    // Two copies of the same tail, the second 16 units lower and overlapping the first; the disc
    // then hides the ends near the head.
    for (double dy : {0.0, 16.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 60 + dy);
        cairo_curve_to(cr, 16, 64 + dy, 8, 80 + dy, 4, 96 + dy);
        cairo_line_to(cr, 20, 92 + dy);
        cairo_close_path(cr);
        FillOutlined(cr, kDark + 0.12);
    }
    FaceDisc(cr);
    Cap(cr, 68, 62);
    FillOutlined(cr, kDark + 0.12);
    for (double x : {52.0, 80.0, 108.0, 130.0}) {
        // The remainder staggers the dots: x = 52 gives 44, 80 gives 48 and 108 gives 40, while
        // the front one is fixed at 50.
        Circle(cr, x, x == 130.0 ? 50 : 40 + (static_cast<int>(x) % 3) * 4, 5);
        Grey(cr, kLight);
        cairo_fill(cr);
    }
    Circle(cr, 28, 66, 9);
    FillOutlined(cr, kDark + 0.12);
}

void Antennae(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The stalk starts at y = 30, a few units inside the disc, so the face drawn later hides
        // its lower end. The ball at the other end covers the tip.
        cairo_move_to(cr, kCx + side * 18, 30);
        cairo_curve_to(cr, kCx + side * 22, 20, kCx + side * 36, 14, kCx + side * 44, 12);
        Grey(cr, kDark);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        Circle(cr, kCx + side * 46, 12, 9);
        FillOutlined(cr, kLight);
    }
    FaceDisc(cr);
    // Spots on the crown.
    for (double x : {60.0, 84.0}) {
        // The rear spot is at y = 50 and the other at y = 42, following the curve of the crown.
        Circle(cr, x, 42 + (x == 60.0 ? 8 : 0), 7);
        Grey(cr, kLight);
        cairo_fill(cr);
    }
}

void Halo(cairo_t* cr) {
    FaceDisc(cr);
    Cap(cr, 66, 42);
    FillOutlined(cr, kLight);
    cairo_save(cr);
    cairo_translate(cr, kCx, 12);
    cairo_scale(cr, 42, 9);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restored before stroking, so that both lines keep an even width around the flat ellipse.
    cairo_restore(cr);
    Grey(cr, kLight);
    cairo_set_line_width(cr, 7);
    // The path is kept for a second stroke: 7 units of light first, then a 2 unit dark line along
    // its middle.
    cairo_stroke_preserve(cr);
    Grey(cr, kDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Horns(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + side * 20, 32);
        // The horns' lower points lie just inside the face circle, so the disc covers the joint.
        cairo_curve_to(cr, kCx + side * 30, 12, kCx + side * 50, 6, kCx + side * 62, 2);
        cairo_curve_to(cr, kCx + side * 58, 18, kCx + side * 54, 32, kCx + side * 46, 44);
        cairo_close_path(cr);
        FillOutlined(cr, kHair);
    }
    FaceDisc(cr);
    // A pointed goatee at the chin, on the front side.
    Polygon(cr, {100, 148, 124, 140, 116, 172});
    FillOutlined(cr, kHair);
    Cap(cr, 66, 38);
    FillOutlined(cr, kHair);
}

using Look = void (*)(cairo_t*);

// The position is the look number used in recipes: 0 is Plain, 9 is Beard and 24 is Horns.
// Reordering would change the heads of existing recipes, so a new look belongs at the end, with
// kCount raised. A missing entry would still compile and leave a null pointer for Draw to call.
const Look kLooks[StickHeads::kCount] = {
    Plain,    SpikyHair, BowlCut,  Mohawk,    BaseballCap,    Beanie,  Ponytail, Buns,   LongHair,
    Beard,    Moustache, CatEars,  BunnyEars, BearEars, Headband, TopHat, Crown, Viking,
    Afro,     Curls,     Swoop,    Bandana,   Antennae, Halo,   Horns,
};

}  // namespace

std::string StickHeads::Check(const std::vector<double>& args) {
    // The size is tested first, so an empty list is never read. 2.5 fails the floor comparison, as
    // does a NaN, which is unequal to everything; an infinity fails a range test.
    if (args.size() != 1 || args[0] != std::floor(args[0]) || args[0] < 0 || args[0] >= kCount) {
        return "stick_head needs one look number 0.." + std::to_string(kCount - 1);
    }
    return "";
}

void StickHeads::Draw(cairo_t* cr, int width, int height, const std::vector<double>& args) {
    // Bad arguments leave the canvas untouched. This check also guarantees that the table index
    // below is in range.
    if (!Check(args).empty()) {
        return;
    }
    // The shorter side decides the scale and the rest becomes equal margins: a 352 x 176 canvas
    // has unit 1 and is shifted by (352 - 176) / 2 = 88.
    const double unit = std::min(width, height) / kCanvas;
    cairo_save(cr);
    cairo_translate(cr, (width - kCanvas * unit) / 2, (height - kCanvas * unit) / 2);
    cairo_scale(cr, unit, unit);
    // Set once for all looks, since none of them changes the line join. The restore below undoes
    // it together with the colour, widths and caps that the look sets.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kLooks[static_cast<int>(args[0])](cr);
    cairo_restore(cr);
}
