// Transforms, child lists, attachment and pointer routing.
#include "glimmet/elements/GlimTarget.h"
#include "platform/App.h"
#include "support/StageFixture.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Keeps a running record of the events heard by watched elements, so that a test can check their
// order across the whole tree.
class ElementTree : public BlindStageFixture {
protected:
    // Records "name type" for each of the events.
    template <class T>
    Ref<T> watch(Ref<T> element, const std::string& name, std::initializer_list<const char*> types) {
        // The name is copied into the listener, so it stays as given here. The element keeps the
        // subscription itself, and the caller has nothing to hold.
        element->setName(name);
        for (const char* type : types)
            element->keep(element->addEventListener(
                type, [this, name](Event& event) { _heard.push_back(name + " " + event.type); }));
        return element;
    }
    // Takes the record and leaves it empty, so each check sees only what happened since the one
    // before.
    std::vector<std::string> heard() { return std::exchange(_heard, {}); }

private:
    std::vector<std::string> _heard;
};

std::string childNames(const GlimElementContainer& container) {
    std::string names;
    for (const auto& child : container.children()) names += child->name();
    return names;
}

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST_F(ElementTree, PivotsThenScalesThenTurnsThenMoves) {
    const auto parent = layer->addChild(make<GlimElementContainer>());
    parent->setPosition(100, 0);
    parent->setScale(2);
    const auto element = parent->addChild(make<GlimElement>());
    element->setPosition(5, 5);
    element->setOffsetX(10);
    element->setOffsetY(20);
    element->setScaleX(3);
    element->setRotation(90);
    // The point 10, 20 is the pivot, so it lands on the element's position 5, 5, which the parent
    // doubles and moves to 110, 10. One unit to its right becomes 3 by the scale and points down
    // after the turn: 5, 8 in the parent, 110, 16 on the stage.
    expectNear(element->localToGlobal({10, 20}), {110, 10});
    expectNear(element->localToGlobal({11, 20}), {110, 16});
    element->setSkewX(0.4);
    expectNear(element->globalToLocal(element->localToGlobal({7, -3})), {7, -3});

    // Snapping rounds on the stage and not in the parent's units: 0.2, 25.25 lies at 100.4, 50.5
    // and goes to 100, 51. Rounded in the parent it would have come to 100, 50.
    element->setPosition(0.2, 25.25);
    element->snapToPixel();
    expectNear(parent->localToGlobal(element->position()), {100, 51});
}

TEST_F(ElementTree, NormalisesRotationAndRefusesInfiniteScales) {
    const auto element = make<GlimElement>();
    // Angles come into the range from -180 to 180 and both ends keep their sign, while an infinite
    // one becomes 0. A scale that is not a number throws instead and leaves the old value.
    for (const auto& [given, held] : {std::pair{540., 180.}, {-540, -180}, {190, -170}, {360, 0}, {INFINITY, 0}}) {
        element->setRotation(given);
        EXPECT_EQ(element->rotation(), held) << given;
    }
    EXPECT_THROW(element->setScaleX(NAN), std::invalid_argument);
    EXPECT_EQ(element->scaleX(), 1);
}

TEST_F(ElementTree, AnAppliedMatrixHoldsUntilAPropertyChanges) {
    const auto element = make<GlimElement>();
    // The x axis maps to 0, 2 and the y axis to -3, 0, which reads back as scales of 2 and 3 and a
    // turn of 90 degrees.
    element->applyMatrix2DValues(0, 2, -3, 0, 40, 50);
    // The x property is still 0, since the matrix did not write to it, so this changes nothing and
    // the matrix stays. Setting it to 1 below drops the matrix and builds the transform from the
    // properties again.
    element->setX(0);
    expectNear(element->mPosition(), {40, 50});
    expectNear({element->mScaleX(), element->mScaleY()}, {2, 3});
    EXPECT_DOUBLE_EQ(element->mRotation(), 90);
    expectNear(element->globalToLocal({40, 52}), {1, 0});
    element->setX(1);
    EXPECT_EQ(element->getLocalTransform(), Matrix::translation(1, 0));
}

TEST_F(ElementTree, ReordersChildrenWithoutDetachingThem) {
    for (const char* name : {"a", "b", "c"})
        layer->addChild(watch(make<GlimElement>(), name, {GlimElement::REMOVED_FROM_STAGE}));
    layer->addChild(layer->getChildByName("a"));
    EXPECT_EQ(childNames(*layer), "bca");
    // An index past the end is brought back to the last place here, whereas addChildAt() below
    // throws for one.
    layer->setChildIndex(layer->children()[0], 100);
    EXPECT_EQ(childNames(*layer), "cab");
    layer->addChildAt(layer->getChildAt(2), 0);
    layer->swapChildrenAt(1, 2);
    EXPECT_EQ(childNames(*layer), "bac");
    EXPECT_THAT(heard(), IsEmpty());

    const auto stranger = make<GlimElement>();
    // Removing an element that is no child is harmless and gives it back. Adding the stage to its
    // own layer throws, as it would make a loop in the tree. The names checked last show that no
    // refused call changed the list.
    EXPECT_EQ(layer->removeChild(stranger), stranger);
    EXPECT_THROW(layer->addChildAt(stranger, 4), std::out_of_range);
    EXPECT_THROW(layer->removeChildAt(-1), std::out_of_range);
    EXPECT_THROW(layer->setChildIndex(stranger, 0), std::invalid_argument);
    EXPECT_THROW(layer->addChild(stage), std::invalid_argument);
    EXPECT_EQ(childNames(*layer), "bac");
}

TEST_F(ElementTree, AttachesAContainerFirstAndThenItsChildrenFromTheTop) {
    const auto types = {GlimElement::ADDED_TO_STAGE, GlimElement::REMOVED_FROM_STAGE};
    const auto box = watch(make<GlimElementContainer>(), "box", types);
    box->addChild(watch(make<GlimElement>(), "low", types));
    box->addChild(watch(make<GlimElement>(), "high", types));
    layer->addChild(box);
    EXPECT_THAT(heard(), ElementsAre("box addedToStage", "high addedToStage", "low addedToStage"));

    // A move to another parent counts as leaving and joining, even within one stage. The box,
    // which stays, hears nothing.
    stage->getLayerTop()->addChild(stage->findChildByName("low"));
    EXPECT_THAT(heard(), ElementsAre("low removedFromStage", "low addedToStage"));
}

TEST_F(ElementTree, AContainerThatLeavesWhileJoiningLeavesItsChildrenDetached) {
    const auto box = make<GlimElementContainer>();
    const auto child = box->addChild(make<GlimElement>());
    // The box leaves in its own handler, before its children have been told. Going on to attach
    // them would leave the child with a stage that its parent is no longer on.
    box->keep(box->addEventListener(GlimElement::ADDED_TO_STAGE, {box, &GlimElement::removeFromParent}));
    layer->addChild(box);
    EXPECT_EQ(child->stage(), nullptr);
}

TEST_F(ElementTree, ATapReachesTheTopmostLeafAndThenItsAncestors) {
    const auto types = {MouseEvent::CLICK};
    watch(stage, "stage", types)->setScale(1.5);
    stage->setX(48);
    const auto box = layer->addChild(watch(make<GlimElementContainer>(), "box", types));
    box->setPosition(90, 90);
    box->addChild(watch(make<GlimTarget>(20, 20), "low", types));
    const auto high = box->addChild(watch(make<GlimImage>(solidTexture(0xFFFF0000, 20, 20)), "high", types));
    // An image with alpha 0 can still be tapped.
    high->setAlpha(0);
    Point local;
    high->keep(high->addEventListener(MouseEvent::CLICK, [&](MouseEvent& event) {
        local = {event.localX, event.localY};
        // This ends the click for later listeners of this element only: the box and the stage
        // still hear it, and the listener added by watch() has already run.
        event.stopImmediatePropagation();
    }));

    // The stage turns 198, 150 into (198 - 48) / 1.5 = 100 and 150 / 1.5 = 100, which is 10, 10 in
    // the box. The tap at 214 comes to about 20.7 there, just past the 20 wide leaves.
    tap(198, 150);
    EXPECT_THAT(heard(), ElementsAre("high click", "box click", "stage click"));
    expectNear(local, {10, 10});
    high->setScaleX(0);
    tap(198, 150);
    EXPECT_THAT(heard(), ElementsAre("low click", "box click", "stage click"));

    tap(214, 150);
    box->setInteractive(false);
    tap(198, 150);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(ElementTree, AHandlerMayDropTheTreeThatItIsIn) {
    const WeakRef<GlimElementContainer> dialog = layer->addChild(make<GlimElementContainer>());
    // The subscription is held here and not by the target, so the handler does not go with the
    // tree that it takes down while it runs.
    const Subscription pressed =
        dialog->addChild(make<GlimTarget>(10, 10))->addEventListener(MouseEvent::MOUSE_DOWN, [&] {
            dialog->removeChildren();
            layer->removeChildren();
        });
    tap(5, 5);
    EXPECT_FALSE(dialog);
}

TEST_F(ElementTree, TellsOverlappingLeavesOfThePointerComingAndGoing) {
    const auto types = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT};
    layer->addChild(watch(make<GlimTarget>(20, 20), "wide", types));
    layer->addChild(watch(make<GlimTarget>(10, 20), "narrow", types));
    stage->enableMouseOver();
    // Both leaves lie under x 5, and the covered one is told as well, after the one on top. The
    // move to 6 changes nothing, and at 15 only the narrow one has been left.
    platform::movePointer({5, 5});
    platform::movePointer({6, 5});
    platform::movePointer({15, 5});
    EXPECT_THAT(heard(), ElementsAre("narrow mouseOver", "wide mouseOver", "narrow mouseOut"));
}

} // namespace
