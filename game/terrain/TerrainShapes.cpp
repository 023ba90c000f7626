// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainShapes.h"

#include "game/terrain/TerrainFormat.h"

#include <set>

namespace terrain {

namespace {

// Works through the text once, so the ampersands it adds are not escaped again. Quotes are left as
// they are, which is enough for text between tags but not for an attribute value.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Writes the plist's nested dictionaries and arrays, a tab a level.
class PlistWriter {
public:
    // A plist dictionary is a run of keys, each followed by its value. The writer does not check
    // this, so callers must follow every key() with exactly one value or one open and close pair.
    void key(const std::string& k) { line("<key>" + escapeXml(k) + "</key>"); }
    void real(double v) { line("<real>" + formatShapeNumber(v) + "</real>"); }
    void integer(long long v) { line("<integer>" + std::to_string(v) + "</integer>"); }
    void boolean(bool v) { line(v ? "<true/>" : "<false/>"); }
    void string(const std::string& v) { line("<string>" + escapeXml(v) + "</string>"); }
    // The opening line is written before depth_ grows and the closing line after it shrinks, so
    // both sit at the same indent. Each open needs a close of the same kind; one close too many
    // would make depth_ negative and the tab count in line() enormous.
    void open(const char* kind) {
        line(std::string("<") + kind + ">");
        ++depth_;
    }
    void close(const char* kind) {
        --depth_;
        line(std::string("</") + kind + ">");
    }
    // Handed out for writing so that shapeFileText can place the file header without indentation.
    std::string& text() { return text_; }

private:
    void line(const std::string& s) { text_ += std::string(static_cast<std::size_t>(depth_), '\t') + s + "\n"; }
    std::string text_;
    int depth_ = 0;
};

// Shape files hold 32-bit signed integers.
long long signedMask(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Writes the dictionary that follows a body's name; the caller has to write the key first. The
// body has a single fixture, which holds all the slices as its polygons.
void writeBody(PlistWriter& w, const Piece& piece) {
    const Profile& p = piece.profile();
    w.open("dict");
    w.key("anchorpoint");
    // Written as the profile's fractions of the image, whereas the polygon points below are pixels
    // measured from that anchor.
    w.string(shapePointText({p.anchorX, p.anchorY}));
    w.key("is_dynamic");
    w.boolean(false);
    w.key("affected_by_gravity");
    w.boolean(false);
    w.key("allows_rotation");
    w.boolean(false);
    w.key("linear_damping");
    w.real(0.0);
    w.key("angular_damping");
    w.real(0.0);
    w.key("velocity_limit");
    w.real(kGroundVelocityLimit);
    w.key("angular_velocity_limit");
    w.real(kGroundVelocityLimit);
    w.key("fixtures");
    w.open("array");
    w.open("dict");
    w.key("density");
    w.real(GroundFixture::kDensity);
    w.key("restitution");
    w.real(GroundFixture::kRestitution);
    w.key("friction");
    w.real(GroundFixture::kFriction);
    w.key("tag");
    w.integer(GroundFixture::kTag);
    w.key("group");
    w.integer(GroundFixture::kGroup);
    w.key("category_mask");
    // The masks are unsigned in the code, so they pass through signedMask: one with all 32 bits
    // set is written as -1, not 4294967295.
    w.integer(signedMask(GroundFixture::kCategory));
    w.key("collision_mask");
    w.integer(signedMask(GroundFixture::kCollision));
    w.key("contact_test_mask");
    w.integer(signedMask(GroundFixture::kContactTest));
    w.key("fixture_type");
    w.string("POLYGON");
    w.key("polygons");
    w.open("array");
    for (const Polygon& slice : piece.slices()) {
        w.open("array");
        // Points go out in the slice's own order, which keeps the counter-clockwise winding.
        for (const Point& q : slice) w.string(shapePointText(q));
        w.close("array");
    }
    w.close("array");
    w.close("dict");
    w.close("array");
    w.close("dict");
}

}  // namespace

std::string shapePointText(const Point& p) {
    std::string out(1, '{');
    out += formatShapeNumber(p.x);
    out += ',';
    out += formatShapeNumber(p.y);
    return out += '}';
}

// The pointers are dereferenced without a test, so each must point to a live piece. Bodies appear
// in the order given, and an empty list gives a file with an empty "bodies" dictionary.
ShapeFileText shapeFileText(const std::vector<const Piece*>& pieces) {
    ShapeFileText out;
    std::set<std::string> names;
    for (const Piece* piece : pieces) {
        // insert() reports false for a name already in the set. All names are tested before any
        // writing starts, so an error leaves text empty.
        if (!names.insert(piece->name()).second) {
            out.error = piece->name() + ": two pieces of this name in one shape file";
            return out;
        }
    }
    PlistWriter w;
    // This assignment replaces whatever the writer holds, so it has to come before the first
    // open().
    w.text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
    w.open("dict");
    w.key("metadata");
    w.open("dict");
    w.key("format");
    w.integer(1);
    w.close("dict");
    w.key("bodies");
    w.open("dict");
    for (const Piece* piece : pieces) {
        w.key(piece->name());
        writeBody(w, *piece);
    }
    w.close("dict");
    w.close("dict");
    // The plist element was opened by the header text and not through open(), so it is closed by
    // hand here, after depth_ is back at 0.
    out.text = w.text() + "</plist>\n";
    return out;
}

}  // namespace terrain
