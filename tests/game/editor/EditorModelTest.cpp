// SPDX-License-Identifier: MIT
// The editor's model through its own calls: a course built step by step from a new one, saved,
// read back equal and playable, undone to the new one and redone; edits that would break the road
// refused with nothing changed; and each check raised by the fault it names and by nothing else.
#include "EditorFixture.h"

#include "game/editor/Checks.h"
#include "game/editor/Edits.h"
#include "game/level/CourseList.h"

#include <algorithm>

using namespace editor;
using editor_test::EditorTest;
using editor_test::newCourse;
using editor_test::thing;

namespace {

// Asks about one fault and ignores the others, for checks where further problems would not matter.
bool has(const std::vector<Problem>& problems, Fault fault) {
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& p) { return p.fault == fault; });
}

// The index of the road's end handle. The road must not be empty, or the unsigned subtraction
// wraps round.
std::size_t last(const History& h) { return h.layout().road.size() - 1; }

}  // namespace

TEST_F(EditorTest, ACourseBuiltStepByStepIsSavedReadBackPlayableAndUndoneToNew) {
    const Layout start = newCourse();
    ASSERT_GE(start.road.size(), 3u);
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only with a problem in the list.
    EXPECT_TRUE(check(start).empty()) << check(start).front().message;
    History h(start);
    EXPECT_FALSE(h.canUndo());
    // The bay's handles come first in the road, so their count is also the index of the first
    // handle beyond the bay.
    const std::size_t bay = start.bayHandles();

    // The order matters. The road is extended before anything is placed on the new stretch, and
    // the handle added at x = 500 becomes number `bay`, which the next step moves. The last step's
    // thing 0 is the charge, although the plank and the sign stand at smaller x.
    const std::vector<Edit> steps = {
        setTitle("Two Hills"),
        extendRoad(600),
        addHandle({500, 130}),
        moveHandle(bay, {520, 140}),
        place(thing(ThingKind::Charge, 300)),
        place(thing(ThingKind::Plank, 270)),
        place(thing(ThingKind::Sign, 200, 0, 1, "go.png")),
        place(thing(ThingKind::Prop, 800, 0, 1, "greenTree.png", 0.8f, -2)),
        place(thing(ThingKind::Bridge, 900, 1100)),
        setSnow(true),
        setBackdrop("snowBackground.png", "snowRunningHills.png"),
        setTheme("snow"),
        // Far enough for several pieces of ground.
        extendRoad(900),
        extendRoad(900),
        extendRoad(900),
        extendRoad(900),
        extendRoad(900),
        moveHandle(bay + 2, {1400, 180}),
        addPit({2000, 30, 12}),
        moveThing(0, 320),
    };
    // apply() returns an empty string when it takes the edit and the reason when it refuses. The
    // loop stops at the first refusal, since later steps build on earlier ones.
    for (const Edit& edit : steps) ASSERT_EQ(h.apply(edit), "") << edit.name;
    const Layout built = h.layout();
    EXPECT_EQ(built.pits.size(), 2u) << "the charge's pit and the one dug";
    EXPECT_EQ(built.pits[0].x, 320.0) << "a charge's pit moves with it";
    EXPECT_TRUE(check(built).empty()) << check(built).front().message;
    const Built course = toCourse(built);
    ASSERT_TRUE(course.file) << course.error;
    // The steps lengthen the road by 600 + 5 * 900 = 5100.
    EXPECT_GE(course.file->course.pieces.size(), 3u);

    const std::string file = path("two-hills.json");
    ASSERT_EQ(saveCourse(file, built), "");
    // The history doesn't learn of the save by itself; this marks the present layout as the one on
    // disk.
    h.markSaved();
    EXPECT_FALSE(h.unsaved());
    const Opened opened = openCourse(file);
    ASSERT_TRUE(opened.layout) << opened.error;
    EXPECT_TRUE(*opened.layout == built);
    const CourseLoad played = loadCourseFile(file);
    ASSERT_TRUE(played.entry) << played.error;
    EXPECT_EQ(played.entry->level.title, "Two Hills");
    // The charge, the plank and the bridge; the sign and the prop are not hazards.
    EXPECT_EQ(played.entry->course.hazards.size(), 3u);

    // Each edit must be exactly one undo step, so the count has to match the list, and undo() must
    // return false once the new course is reached.
    int undone = 0;
    while (h.undo()) ++undone;
    EXPECT_EQ(undone, static_cast<int>(steps.size()));
    EXPECT_TRUE(h.layout() == start);
    EXPECT_TRUE(h.unsaved());
    while (h.redo()) {
    }
    EXPECT_TRUE(h.layout() == built);
    EXPECT_FALSE(h.unsaved()) << "redone to the saved course";
    ASSERT_EQ(h.apply(setSnow(false)), "");
    EXPECT_FALSE(h.canRedo()) << "a new edit drops the undone ones";
    EXPECT_TRUE(h.unsaved());
    // This layout is reached by new edits, not by redoing, so being saved has to depend on what
    // the layout holds and not on the place in the history.
    ASSERT_EQ(h.apply(setSnow(true)), "");
    EXPECT_FALSE(h.unsaved()) << "an edit and its reverse leave nothing to save";
}

TEST_F(EditorTest, AnEditThatWouldBreakTheRoadIsRefusedAndChangesNothing) {
    History h(newCourse());
    ASSERT_EQ(h.apply(extendRoad(400)), "");
    ASSERT_EQ(h.apply(place(thing(ThingKind::Sign, 600, 0, 1, "go.png"))), "");
    // The cases below count the plank as thing 0 and the sign as thing 1, though the sign was
    // placed first.
    ASSERT_EQ(h.apply(place(thing(ThingKind::Plank, 500))), "");
    const Layout before = h.layout();
    // Compared along with the layout, so that a refused edit can't pass as a change that happens
    // to leave the layout equal.
    const std::uint64_t revision = h.revision();
    // The edits are all made here, from the layout as it stands now. They stay valid through the
    // loop because each refusal leaves that layout in place.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"a bay handle moved", moveHandle(0, {-240, 90})},
        {"a bay handle removed", removeHandle(1)},
        {"a handle past its neighbour", moveHandle(last(h), {before.road[last(h) - 1].x - 5, 100})},
        {"a handle under the ground's floor", moveHandle(last(h), {before.end(), -20})},
        {"a handle in the bay", addHandle({0, 100})},
        {"a thing in the bay", place(thing(ThingKind::Sign, 50, 0, 1, "go.png"))},
        {"a thing past the terminal", place(thing(ThingKind::Plank, before.end() + 50))},
        {"a sign without a picture", place(thing(ThingKind::Sign, 400))},
        {"a bridge ending behind itself", place(thing(ThingKind::Bridge, 500, 400))},
        {"too many bulbs in a row", place(thing(ThingKind::Bulbs, 400, 0, 9))},
        {"a pit too wide", addPit({500, 400, 20})},
        {"a thing moved off the road", moveThing(0, before.end() + 1)},
        {"no fallen load loses", setFallLimit(0)},
        {"more loads than the crane drops", setLoads(2)},
        {"a ground that does not exist", setTheme("lava")},
        {"no backdrop", setBackdrop("", "")},
        {"a picture for a hazard", setPicture(0, "go.png")},
        {"a sign without its picture", setPicture(1, "")},
    };
    for (const auto& c : cases) {
        // An edit taken by mistake would change the course under the remaining cases, so the test
        // stops there.
        ASSERT_NE(h.apply(c.edit), "") << c.what;
        EXPECT_TRUE(h.layout() == before) << c.what;
        EXPECT_EQ(h.revision(), revision) << c.what;
    }
    // Needs a course that was never extended, where only one handle lies past the bay.
    History fresh(newCourse());
    EXPECT_NE(fresh.apply(removeHandle(fresh.layout().bayHandles())), "") << "the road's one handle past the bay";
}

TEST_F(EditorTest, ALoadingComesWholeFromItsStockCourseAndTheRoadBeyondStays) {
    History h(newCourse(1));
    ASSERT_EQ(h.apply(extendRoad(700)), "");
    ASSERT_EQ(h.apply(addHandle({700, 130})), "");
    // The end handle lies beyond x = 700, so the added one is next to last. It is copied and later
    // looked up by value, because a bay with another number of handles would shift its index.
    const Handle drawn = h.layout().road[last(h) - 1];
    ASSERT_EQ(h.apply(useLoading(editor_test::stockStart(4))), "");
    const Layout& l = h.layout();
    EXPECT_EQ(l.loading.truck, "tailer");
    EXPECT_EQ(l.loading.cargo, "pumpkin");
    EXPECT_EQ(l.loading.loads, 10);
    EXPECT_EQ(l.road[l.bayHandles() - 1].y, 100.0) << "level 4's bay";
    EXPECT_NE(std::find(l.road.begin(), l.road.end(), drawn), l.road.end()) << "the drawn road stays";
    ASSERT_EQ(h.apply(setLoads(7)), "");
    // The loads are spread over the crane's drops, so setLoads() has to change the drops' counts
    // too: from 10 in all to 7.
    int dropped = 0;
    for (const auto& d : h.layout().loading.drops) dropped += d.count;
    EXPECT_EQ(dropped, 7);
    // The limit is first raised to all 7 loads, so that going down to 4 has to pull it down as
    // well.
    ASSERT_EQ(h.apply(setFallLimit(7)), "");
    ASSERT_EQ(h.apply(setLoads(4)), "");
    EXPECT_EQ(h.layout().fallLimit, 4) << "never more fallen than carried";
}

// A course drawn by hand with ground made at load opens in the editor, and what the editor
// writes of it opens to the same layout.
TEST_F(EditorTest, AHandMadeCourseOfMadeGroundOpensAndKeepsItsLayout) {
    const Opened hand = openCourseText(editor_test::readText(HAULIX_MADE_GROUND));
    ASSERT_TRUE(hand.layout) << hand.error;
    const Layout& l = *hand.layout;
    EXPECT_EQ(l.title, "Made Ground");
    EXPECT_EQ(l.pits.size(), 1u);
    EXPECT_EQ(l.things.size(), 10u) << "two hazards, four props, four signs";
    EXPECT_EQ(l.road.front().x, kRoadStart);
    const std::string file = path("made.json");
    ASSERT_EQ(saveCourse(file, l), "");
    const Opened again = openCourse(file);
    ASSERT_TRUE(again.layout) << again.error;
    // Layouts are compared, not file text, so the editor may write the file differently from the
    // hand-made one.
    EXPECT_TRUE(*again.layout == l);

    // The same file serves stockStart(), which takes only the loading from it; opening it as a
    // course to edit must fail.
    const Opened pictures = openCourseText(editor_test::readText(levelEntry(1).file));
    EXPECT_FALSE(pictures.layout) << "a stock course is drawn from pictures";
}

TEST_F(EditorTest, EachCheckIsRaisedByItsFaultAtItsPlace) {
    // Built in a lambda called at once so that it can be const. The checks inside are EXPECT
    // because the lambda returns a value.
    const Layout clean = [] {
        History h(newCourse());
        EXPECT_EQ(h.apply(extendRoad(800)), "");
        EXPECT_EQ(h.apply(place(thing(ThingKind::Sign, 400, 0, 1, "go.png"))), "");
        return h.layout();
    }();
    ASSERT_TRUE(check(clean).empty());
    // Changes a copy directly, without going through History, whose apply() would refuse some of
    // these layouts, such as the sign past the end.
    const auto with = [&](auto change) {
        Layout l = clean;
        change(l);
        return l;
    };
    const struct {
        const char* what;
        Layout layout;
        Fault fault;
        double x;
    } cases[] = {
        {"a wall", with([](Layout& l) {
             // A rise of 60 over a run of 20, a slope of 3. The problem is expected midway between
             // the two handles, at 610.
             l.road.insert(l.road.begin() + static_cast<std::ptrdiff_t>(l.bayHandles()), {{600, 100}, {620, 160}});
         }),
         Fault::UnclimbableSlope, 610},
        {"a wide deep pit", with([](Layout& l) {
             l.pits.push_back({700, 80, 60});
         }),
         Fault::NeverReachesTerminal, 700},
        {"a sign past the end",
         with([](Layout& l) { l.things.push_back(thing(ThingKind::Sign, l.end() + 100, 0, 1, "stop.png")); }),
         Fault::NeverReachesTerminal, clean.end() + 100},
        {"two signs on one spot",
         with([](Layout& l) { l.things.push_back(thing(ThingKind::Sign, 405, 0, 1, "go.png")); }), Fault::TwoOnOneSpot,
         405},
        {"a road longer than the pieces hold", with([](Layout& l) {
             // l.end() is read again on each turn, so the handles lie one full gap apart and the
             // road ends 20 gaps further on. Keeping the last height makes the stretch level, so
             // no slope fault joins in.
             for (int i = 0; i < 20; ++i) l.road.push_back({l.end() + kMaxHandleGap, l.road.back().y});
         }),
         Fault::OverSizeBound, clean.end() + 20 * kMaxHandleGap},
    };
    for (const auto& c : cases) {
        const std::vector<Problem> problems = check(c.layout);
        // Exactly one problem shows that the other checks stay quiet about this layout.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << problems.front().message;
        EXPECT_EQ(problems[0].fault, c.fault) << c.what;
        EXPECT_NEAR(problems[0].x, c.x, 1e-9) << c.what;
        EXPECT_FALSE(problems[0].message.empty()) << c.what;
    }
    // A sign and a plank at one place are two different things, as the stock courses set them.
    EXPECT_FALSE(has(check(with([](Layout& l) { l.things.push_back(thing(ThingKind::Plank, 400)); })),
                     Fault::TwoOnOneSpot));
}
