/*
 * Checks the undo history of a ReviewScene: saveState() is called before each change, and undo()
 * brings back the objects as they stood at that call. The tests cover the limit of twenty states,
 * the restoring of moved and deleted objects, and the dropping of undone steps.
 */
#include "review/history/ObjectHistory.h"

#include "TestObjects.h"
#include "review/view/ReviewScene.h"

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so the scene may hold nothing but Mark objects.
std::vector<QColor> colours(const ReviewScene& scene) {
    std::vector<QColor> out;
    for (const ReviewObject* object : scene.objects())
        out.push_back(static_cast<const Mark*>(object)->colour());
    return out;
}

// Gives each object its own colour; the largest index used, 20, gives red 200, within the range of
// 255.
QColor shade(int i) {
    return QColor(i * 10, 0, 0);
}

} // namespace

TEST(ObjectHistory, KeepsTwentyStatesAndUndoStepsBackOneChangeAtATime) {
    ReviewScene scene;
    ObjectHistory history(scene);
    // State i is saved while the scene holds i objects. The 21st save pushes out the empty scene,
    // so undoing stops at one object.
    for (int i = 0; i < 21; ++i) {
        history.saveState();
        scene.addObject(std::make_unique<Mark>(QRectF(i, i, 5, 5), shade(i)));
    }
    EXPECT_EQ(history.savedStates(), 20);
    for (int undone = 1; undone <= 20; ++undone) {
        history.undo();
        ASSERT_EQ(int(scene.objects().size()), 21 - undone);
        EXPECT_EQ(colours(scene).back(), shade(20 - undone)); // newest first
    }
    history.undo(); // the oldest state went with the limit: nothing more
    history.undo();
    ASSERT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(colours(scene).front(), shade(0));
    EXPECT_EQ(history.savedStates(), 0);
}

TEST(ObjectHistory, UndoRestoresTheObjectsAsTheyStoodAndAFreshChangeDropsWhatWasUndone) {
    ReviewScene scene;
    ObjectHistory history(scene);
    ReviewObject* first = scene.addObject(std::make_unique<Mark>(QRectF(0, 0, 5, 5), Qt::red));
    history.saveState();
    first->setPos(40, 30); // a move is a change too
    history.saveState();
    // From here on the object is reached through the scene, not through first.
    scene.deleteObject(first);
    EXPECT_TRUE(scene.objects().empty());

    history.undo();
    ASSERT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(scene.objects().front()->pos(), QPointF(40, 30));
    history.undo();
    ASSERT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(scene.objects().front()->pos(), QPointF(0, 0));
    EXPECT_EQ(history.savedStates(), 0);

    history.saveState();
    scene.addObject(std::make_unique<Mark>(QRectF(1, 1, 5, 5), Qt::blue));
    EXPECT_EQ(history.savedStates(), 1);
    EXPECT_EQ(history.stack().count(), 1); // the undone steps are gone
    history.clear();
    EXPECT_EQ(history.savedStates(), 0);
    EXPECT_EQ(scene.objects().size(), 2u); // forgetting the states keeps the objects
}
