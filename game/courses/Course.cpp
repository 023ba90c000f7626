// SPDX-License-Identifier: MIT
#include "game/courses/Course.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Whole.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/hazards/Bulb.h"
#include "game/hazards/Charge.h"
#include "game/hazards/Kinds.h"
#include "game/scenery/Foot.h"
#include "game/scenery/SpritesForShow.h"
#include "game/scenery/TraficSign.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"
#include "game/terrain/TerrainGround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using engine::Vec2;

namespace {

constexpr const char* kStartSound = "truckStart.mp3";
constexpr const char* kCraneImage = "crane.png";
constexpr const char* kCraneBody = "crane";
constexpr const char* kTerminalImage = "terminal.png";
constexpr const char* kTerminalBody = "terminal";

// Static ground that cargo, wheels and debris land on: terrain, crane and terminal alike.
void makeGround(engine::PhysicsBody* body) {
    // A static body is not moved by what lands on it, so the road keeps its place under the truck.
    body->setDynamic(false);
    body->setCollisionBitmask(collision::kCollisionGround);
    body->setCategoryBitmask(collision::kCategoryGround);
    body->setGroup(collision::kGroupAll);
}

// Pictures and bodies share a name: "crane.png" gives "crane". A name without ".png" comes back
// whole.
std::string bodyName(const std::string& image) {
    const auto dot = image.rfind(".png");
    return dot == std::string::npos ? image : image.substr(0, dot);
}

}  // namespace

// Only the addresses are kept, so the three records have to outlive the course.
Course::Course(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo)
    : data_(&data), truckSpec_(&truck), cargoKind_(&cargo) {}

Course::~Course() = default;

// Null comes back only when init returns false. A missing picture, body or sound still yields a
// course, with complete_ cleared, so a caller cannot take a non-null result as proof that
// everything loaded.
OwnedCourse Course::create(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo) {
    auto* built = new Course(data, truck, cargo);
    if (built->init()) return OwnedCourse(built);
    delete built;
    return nullptr;
}

// Static, so the files can be listed before a course is built. It has to follow what init,
// addTruck and addLoad load: a picture added there and not here would be left off the list.
void Course::listFiles(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo, AssetList& out) {
    out.file(kStartSound);
    for (const auto& file : data.shapeFiles) out.file(file);
    for (const auto& piece : data.pieces) {
        if (piece.made) continue;  // it brings its own picture and body
        out.file(piece.image);
        out.body(bodyName(piece.image));
    }
    out.file(kCraneImage);
    out.body(kCraneBody);
    out.file(kTerminalImage);
    out.body(kTerminalBody);
    // In the order they are built: the course's hazards, its props and signs, then the truck's.
    for (const auto& call : data.hazards)
        if (!call.withTruck) call.kind->listFiles(out);
    for (const auto& d : data.decorations) out.file(d.image);
    for (const auto& s : data.signs) out.file(s.image);
    for (const auto& call : data.hazards)
        if (call.withTruck) call.kind->listFiles(out);
    TruckAssembly::listFiles(truck, out);
    cargo.listFiles(out);
}

bool Course::init() {
    if (!engine::Layer::init()) return false;

    store_ = &engine::UserDefault::getInstance();
    soundOn_ = store_->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    // Counted in the store's own width and held at its largest value rather than wrapped.
    const std::int64_t sessions =
        store_->getInteger64ForKey(StoredSettings::kSessionTime, StoredSettings::kSessionTimeDefault);
    store_->setIntegerForKey(StoredSettings::kSessionTime,
                             sessions < std::numeric_limits<std::int64_t>::max() ? sessions + 1 : sessions);

    auto& director = engine::Director::getInstance();
    winSize = director.getWinSize();
    contentScale_ = director.getContentScaleFactor();

    // A sound that cannot play leaves the course incomplete, as a missing picture does.
    if (data_->preloadBeforeShapes && !engine::AudioEngine::preload(kStartSound)) complete_ = false;
    auto* shapes = PhysicsShapeCache::getInstance();
    // The shapes go in before buildPieces, which looks its bodies up by name. The start sound is
    // preloaded either before or after them as the record says, and in just one of the two places.
    for (const auto& file : data_->shapeFiles) shapes->addShapesWithFile(file);
    if (!data_->preloadBeforeShapes && !engine::AudioEngine::preload(kStartSound)) complete_ = false;

    // Only the load object is made here; its items join the course in addLoad, and until then
    // loadAdded_ keeps update from stepping it.
    cargo = cargoKind_->make();
    loadAdded_ = false;
    // Makes the parts of the truck's hazards early without building anything. addTruckExtras later
    // gets these same parts from partOf and builds them.
    if (data_->bridgeInInit)
        for (const auto& call : data_->hazards)
            if (call.withTruck) partOf(*call.kind);

    // The order matters. The terminal is placed at the end of the pieces, hazards may be placed by
    // the pieces or the terminal, and props and signs are set down on the finished road.
    buildPieces();
    buildCraneAndTerminal();
    buildHazards();
    buildDecorations();
    buildSigns();

    // A wide window would show the void left of the first piece at the start; the view stops at
    // its edge instead, and follows the truck freely to the right.
    const float groundStart = pieces.empty() ? -0.5f * winSize.width : pieces.front()->getBoundingBox().getMinX();
    follow_ = engine::Follow::create(cameraTarget,
                                     engine::Rect(groundStart, 0.f, std::numeric_limits<float>::infinity(), 0.f));
    runAction(follow_.get());
    return true;
}

// Lays the pieces left to right, each starting where the last one ended, with the gap added after
// the first piece only. With a window of 1000, a gap of 0.2 and a first piece 800 wide, the first
// starts at -500 and the second at -500 + 800 + 200 = 500. terrainEnd repeats this sum, so the two
// have to change together.
void Course::buildPieces() {
    float x = -0.5f * winSize.width;
    for (std::size_t i = 0; i < data_->pieces.size(); ++i) {
        const auto& spec = data_->pieces[i];
        const Vec2 at(x, spec.y * winSize.height);
        engine::Node* piece = spec.made ? addMadePiece(spec, at) : addPicturePiece(spec, at);
        pieces.push_back(piece);
        x += piece->getBoundingBox().size.width;
        if (i == 0) x += data_->gap * winSize.width;
    }
    // An empty sprite that the view follows in place of the truck, so that followChassis can hold
    // it ahead of the chassis.
    cameraTarget = engine::Sprite::create();
    cameraTarget->setPosition(0.f, 0.f);
    addChild(cameraTarget, 2);
}

engine::Node* Course::addPicturePiece(const course::Piece& spec, Vec2 at) {
    auto* piece = engine::Sprite::create(spec.image);
    if (!piece) {
        // A missing image would shift every later piece; keep the slot so the layout holds.
        engine::log::error("course: no terrain image " + spec.image);
        complete_ = false;
        piece = engine::Sprite::create();
    }
    piece->setPosition(at);
    piece->setScale(spec.scale * contentScale_ * piece->getScale());
    // Anchored at its left edge, so the piece's x is where it starts and its width leads to the
    // next one.
    piece->setAnchorPoint(Vec2(0.f, spec.anchorY));
    piece->setTag(collision::kTagGround);
    addChild(piece, -1);

    const std::string name = bodyName(spec.image);
    if (auto* body = PhysicsShapeCache::getInstance()->createBodyWithName(name)) {
        makeGround(body);
        if (data_->logDone && name == "level" + std::to_string(data_->level) + "-2") engine::log::debug("done");
        piece->setPhysicsBody(body);
        body->setContactTestBitmask(collision::kContactGround);
    } else {
        // The picture stays but has nothing to drive on, and roadAt works from the same shape
        // records, so the course counts as incomplete.
        complete_ = false;
    }
    return piece;
}

engine::Node* Course::addMadePiece(const course::Piece& spec, Vec2 at) {
    engine::Node* piece = terrain::makeGroundNode(*spec.made, at);
    if (!piece) {
        complete_ = false;
        piece = engine::Sprite::create();
    }
    // Made ground gets the same masks as picture ground, so wheels and cargo meet both kinds
    // alike.
    if (engine::PhysicsBody* body = piece->getPhysicsBody()) {
        makeGround(body);
        body->setContactTestBitmask(collision::kContactGround);
    }
    addChild(piece, -1);
    return piece;
}

// Builds the crane and the terminal. Unlike a terrain piece, a fixture has a fixed factor of 0.5,
// an anchor chosen by the caller and no contact test mask set here.
engine::Sprite* Course::buildFixture(const char* image, const char* bodyName, Vec2 at, Vec2 anchor) {
    auto* sprite = engine::Sprite::create(image);
    if (!sprite) {
        complete_ = false;
        sprite = engine::Sprite::create();
    }
    sprite->setPosition(at);
    sprite->setScale(0.5f * contentScale_ * sprite->getScale());
    sprite->setAnchorPoint(anchor);
    sprite->setTag(collision::kTagGround);
    addChild(sprite, -1);
    if (auto* body = PhysicsShapeCache::getInstance()->createBodyWithName(bodyName)) {
        makeGround(body);
        sprite->setPhysicsBody(body);
    } else {
        complete_ = false;
    }
    return sprite;
}

void Course::buildCraneAndTerminal() {
    // Placed before the terminal is built, so the crane's point should rest on the pieces and the
    // window alone.
    crane = buildFixture(kCraneImage, kCraneBody, point(data_->crane), Vec2(0.5f, 0.f));
    // Anchored at the middle of its left edge, so the terminal begins exactly where the ground
    // ends.
    terminal = buildFixture(kTerminalImage, kTerminalBody, Vec2(terrainEnd(), data_->terminalY * winSize.height),
                            Vec2(0.f, 0.5f));

    // Without its picture the crane is an empty sprite, and so is its mirror.
    mirroredCrane = crane->getSpriteFrame() ? engine::Sprite::createWithSpriteFrame(crane->getSpriteFrame())
                                            : engine::Sprite::create();
    mirroredCrane->setScale(crane->getScale());
    // A negative x scale flips the picture, 0.4 becoming -0.4. It has to follow setScale, which
    // would overwrite the sign.
    mirroredCrane->setScaleX(-mirroredCrane->getScaleX());
    mirroredCrane->setAnchorPoint(crane->getAnchorPoint());
    mirroredCrane->setPosition(point(course::on(course::kTerminal, 0.5f, 0.5f)));
    addChild(mirroredCrane, -1);
}

void Course::buildHazards() {
    // The truck's hazards are left for addTruckExtras. Those built here get a null world, since
    // the physics world first arrives with addTruck.
    for (const auto& call : data_->hazards)
        if (!call.withTruck) buildHazard(call, nullptr);
}

// Turns one record into a site with real coordinates and hands it to the part for its kind. The
// site points back into the course through roadAt and complete_, so it must not be used after the
// course is gone; through complete_ a part can report a failed load.
void Course::buildHazard(const course::HazardCall& call, engine::PhysicsWorld* world) {
    hazards::Site site;
    site.course = this;
    site.world = world;
    site.count = call.count;
    site.at = point(call.at);
    if (call.kind->hasEnd) site.end = point(call.end);
    site.withTruck = call.withTruck;
    site.roadAt = [this](float x) { return roadAt(x); };
    site.complete = &complete_;
    partOf(*call.kind).build(site);
}

// Finds or makes the one part for a kind, so two records of the same kind build into the same
// part. Each part is held by pointer, so a returned reference stays good when the list grows.
hazards::Part& Course::partOf(const hazards::Kind& kind) {
    if (hazards::Part* part = hazardPart(kind)) return *part;
    hazardParts_.emplace_back(&kind, kind.make());
    return *hazardParts_.back().second;
}

hazards::Part* Course::hazardPart(const hazards::Kind& kind) const {
    for (const auto& [k, part] : hazardParts_)
        if (k == &kind) return part.get();
    return nullptr;
}

void Course::buildDecorations() {
    SpritesForShow props;
    for (const auto& d : data_->decorations) standOnRoad(props.createSprite(this, d.image, point(d.at), d.scale, d.z));
}

void Course::buildSigns() {
    for (const auto& s : data_->signs) {
        if (auto* sign = TraficSign::createTraficSign(s.image, 0.2f, point(s.at))) {
            // One layer behind the ground pieces, which are added at -1.
            addChild(sign, -2);
            standOnRoad(sign);
        }
    }
}

// The records place props by factors of the pieces, from art whose ground was drawn differently;
// where several stand close together no smooth road meets every one. Their x is the record's; their
// foot goes onto the road below. Props have no bodies, so no run changes.
void Course::standOnRoad(engine::Sprite* sprite) const {
    if (!sprite) return;
    const auto foot = scenery::footOf(*sprite);
    // A sprite with no foot to be found keeps the height its record gave it.
    if (!foot) return;
    std::optional<float> road = roadAt(sprite->getPositionX());
    // Past the road's end the terminal's flat top is the ground.
    if (!road && terminal) {
        const engine::Rect dock = terminal->getBoundingBox();
        const float x = sprite->getPositionX();
        if (x >= dock.origin.x && x <= dock.origin.x + dock.size.width) road = dock.origin.y + dock.size.height;
    }
    // Moves the sprite by the distance between foot and road: with the foot at 120, the road at
    // 100 and the sprite at 150, it goes to 130.
    if (road) sprite->setPositionY(sprite->getPositionY() + (*road - foot->y));
}

// Finds the lowest road height that is not under `floor`, from samples kRoadProfileStep apart.
// Each sample is worked out on first use and kept: NaN means not asked yet, minus infinity means
// no road there. Kept samples are not renewed, so the pieces have to be in their final places
// before the first call.
std::optional<float> Course::lowestRoad(float from, float to, float floor) const {
    if (pieces.empty() || to < from) return std::nullopt;
    const float start = pieces.front()->getBoundingBox().getMinX();
    // The 2 covers the rounded-down part and the end point: 95 units of ground at a step of 10
    // give 9 + 2 = 11 samples, from 0 to 100.
    if (roadProfile_.empty())
        roadProfile_.assign(static_cast<std::size_t>(std::max(0.f, (terrainEnd() - start) / kRoadProfileStep)) + 2,
                            std::numeric_limits<float>::quiet_NaN());
    const auto last = static_cast<std::ptrdiff_t>(roadProfile_.size()) - 1;
    const auto first =
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(std::floor((from - start) / kRoadProfileStep)));
    // Rounding outward takes in the samples on both sides of the range: offsets 23 to 41 at a step
    // of 10 read samples 2 to 5, that is 20 to 50. Parts of the range beyond the table are cut
    // off.
    const auto end = std::min(last, static_cast<std::ptrdiff_t>(std::ceil((to - start) / kRoadProfileStep)));
    std::optional<float> lowest;
    for (std::ptrdiff_t i = first; i <= end; ++i) {
        float& y = roadProfile_[static_cast<std::size_t>(i)];
        if (std::isnan(y))
            y = roadAt(start + static_cast<float>(i) * kRoadProfileStep)
                    .value_or(-std::numeric_limits<float>::infinity());
        // The minus infinity of a hole fails this test for a finite floor, so a gap in the road
        // does not count as its lowest point.
        if (y >= floor && (!lowest || y < *lowest)) lowest = y;
    }
    return lowest;
}

bool Course::isGround(const engine::Node* node) const {
    // The mirrored crane counts although it has no body. Props, signs and hazards do not, and a
    // null node gives false.
    return node && (node == crane || node == terminal || node == mirroredCrane ||
                    std::find(pieces.begin(), pieces.end(), node) != pieces.end());
}

// Gives the highest ground surface at x, or nothing over a gap. Made pieces compute it; picture
// pieces are measured by crossing each edge of their body's polygons with the vertical line at x.
// Crane and terminal are not looked at.
std::optional<float> Course::roadAt(float x) const {
    std::optional<float> best;
    auto* shapes = PhysicsShapeCache::getInstance();
    for (std::size_t i = 0; i < pieces.size() && i < data_->pieces.size(); ++i) {
        const engine::Node* piece = pieces[i];
        const engine::Rect box = piece->getBoundingBox();
        // Both edges count as inside, so at a seam the two pieces are both measured and the higher
        // one wins.
        if (x < box.origin.x || x > box.origin.x + box.size.width) continue;
        if (const course::Piece& spec = data_->pieces[i]; spec.made) {
            // roadHeight takes x from the piece's own left edge, but its result is compared with
            // the other heights unchanged.
            const auto y = static_cast<float>(spec.roadHeight(x - box.origin.x));
            if (!best || y > *best) best = y;
            continue;
        }
        const auto* def = shapes->getBodyDef(bodyName(data_->pieces[i].image));
        if (!def) continue;
        const auto toParent = piece->getNodeToParentTransform();
        const Vec2 anchor = piece->getAnchorPointInPoints();
        for (const auto* fixture : def->fixtures) {
            for (const auto* poly : fixture->polygons) {
                for (int k = 0; k < poly->vertexCount; ++k) {
                    // The vertices are relative to the anchor, so it is added before the transform
                    // brings in the piece's scale and position.
                    const Vec2 a = toParent.apply(anchor + poly->vertices[k]);
                    // The remainder closes the polygon: with 4 vertices, edge 3 runs from vertex 3
                    // back to vertex 0.
                    const Vec2 b = toParent.apply(anchor + poly->vertices[(k + 1) % poly->vertexCount]);
                    // A nearly upright edge is skipped because the next step divides by b.x - a.x;
                    // its end points are still met through the neighbouring edges.
                    if (std::abs(b.x - a.x) < 1e-4f || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
                    // From (0, 10) to (20, 30) at x = 5 this gives 10 + 20 * 5 / 20 = 15. The
                    // underside of a polygon is crossed too, but the larger y is kept.
                    const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                    if (!best || y > *best) best = y;
                }
            }
        }
    }
    return best;
}

void Course::addTruckExtras(engine::PhysicsWorld* world) {
    if (soundOn_) engine::AudioEngine::play2d(kStartSound, false, 1.0f);
    for (const auto& call : data_->hazards)
        if (call.withTruck) buildHazard(call, world);
}

void Course::addTruck(engine::PhysicsWorld* world) {
    // What the truck and its hazards read from the store is the one the course was made with,
    // also when they come later: a ghost's course is made with a silent scratch store.
    engine::UserDefault::ScopedInstance own(*store_);
    truck = std::make_unique<TruckAssembly>(*truckSpec_);
    truck->init(world, this, Vec2(0.17f * winSize.width, 0.6f * winSize.height));
    // The camera target is set before the snap, so the view starts on the truck instead of where
    // init left it.
    followChassis(truck->bodySprite->getPosition());
    snapCamera();
    addTruckExtras(world);
}

void Course::addLoad() {
    engine::UserDefault::ScopedInstance own(*store_);
    for (const auto& call : data_->cargo)
        cargo->createObjects(this, call.count, Vec2(call.x * winSize.width, call.y * winSize.height));
    // A load without a body cannot fall off, so a run with one could be won whatever the driving.
    for (engine::Node* child : getChildren())
        if (child->getTag() == collision::kTagOnBoard && !child->getPhysicsBody()) complete_ = false;
    loadAdded_ = true;
}

// Needs addTruck first, since the truck is read without a test. The load may come later: its step
// waits for addLoad, and for a record that asks for it.
void Course::update() {
    followChassis(truck->bodySprite->getPosition());
    if (loadAdded_ && data_->textureStep) cargo->step(this);
}

engine::Node* Course::loadBed() const { return truck && truck->towedSprite ? truck->towedSprite : truckChassis(); }

// Lists the towed part with its wheels first, then the hitch bar, the chassis and its wheels.
// Before addTruck the list is empty, and a truck that tows nothing has no null entries for the
// missing body or bar.
std::vector<engine::Node*> Course::truckParts() const {
    std::vector<engine::Node*> parts;
    if (!truck) return parts;
    if (truck->towedSprite) parts.push_back(truck->towedSprite);
    for (auto* wheel : truck->towedWheelSprites) parts.push_back(wheel);
    if (truck->hitchBarSprite) parts.push_back(truck->hitchBarSprite);
    if (truck->bodySprite) parts.push_back(truck->bodySprite);
    for (auto* wheel : truck->wheelSprites) parts.push_back(wheel);
    return parts;
}

void Course::followChassis(const Vec2& chassis) {
    // With a window of 1000 and a lead of 0.2, a chassis at x = 300 puts the target at 500; the
    // height is followed without a lead.
    cameraTarget->setPosition(chassis.x + data_->cameraLead * winSize.width, chassis.y);
}

void Course::onVisibleRectChanged(const engine::Rect& visible) {
    snapCamera();
    engine::Layer::onVisibleRectChanged(visible);
}

void Course::snapCamera() {
    // The target test skips an action that is not running on this layer, and the null test covers
    // a call that comes before init has made it.
    if (follow_ && follow_->getTarget() == this) follow_->step(0.f);
}

// Each coordinate is a sum of three terms: a node's position, a share of a node's size and a share
// of the window. From a piece at x = 100, plus 0.5 of a width of 800, plus 0.1 of a window of
// 1000, gives 600. An index that names no node adds nothing.
Vec2 Course::point(const course::Point& p) const {
    auto node = [this](int index) -> engine::Node* {
        if (index == course::kTerminal) return terminal;
        if (index >= 0 && index < static_cast<int>(pieces.size())) return pieces[index];
        return nullptr;
    };
    auto coord = [&](const course::Coord& c, bool horizontal) {
        float v = 0.f;
        if (auto* from = node(c.from)) v = horizontal ? from->getPositionX() : from->getPositionY();
        if (auto* of = node(c.of)) {
            const auto size = of->getBoundingBox().size;
            v += c.sizeFactor * (horizontal ? size.width : size.height);
        }
        v += c.windowFactor * (horizontal ? winSize.width : winSize.height);
        return v;
    };
    return Vec2(coord(p.x, true), coord(p.y, false));
}

float Course::terrainEnd() const {
    float end = -0.5f * winSize.width;
    for (auto* piece : pieces) end += piece->getBoundingBox().size.width;
    return end + data_->gap * winSize.width;
}

// Measured from the camera target, not the truck, so distanceOffset shifts the reading. With the
// ground ending at 1100, the target at 700 and an offset of 0.1 in a window of 1000, t is 600 and
// 500 is left. Past the end the value turns negative.
int Course::remainingDistance() {
    float widths = 0.f;
    for (auto* piece : pieces) widths += piece->getBoundingBox().size.width;
    const float end = widths + data_->gap * winSize.width - 0.5f * winSize.width;
    const float t = cameraTarget->getPositionX() - data_->distanceOffset * winSize.width;
    return engine::truncateToInt(static_cast<double>(end) - static_cast<double>(t));
}

// The level's clock names these two kinds' blasts. A course without them has nothing tagged to
// blow up, so their parts, made here if need be, do nothing.
void Course::explodeTNT() { charges().explodeFired(this, true); }
void Course::explodeBulb() { bulbs().explodeNext(this); }
void Course::explode() { charges().explodeFired(this, false); }

// Each kind's make gives its own part class.
TNTForBridgeExplosion& Course::charges() { return static_cast<TNTForBridgeExplosion&>(partOf(hazards::kinds::Charge)); }

// partOf finds the kind by its address, so this is the same part that buildHazard filled, not a
// fresh one.
ExplosiveBulbs& Course::bulbs() { return static_cast<ExplosiveBulbs&>(partOf(hazards::kinds::Bulb)); }
