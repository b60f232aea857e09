/*
 * Gives the UI tests a world with the UI installed, builders for small element trees and helpers
 * that play pointer input. A test starts with canvas(), hangs elements, images or buttons under
 * it, then calls press, release or tap, which run the frames that deliver the input.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_rect.hpp"

inline ::testing::AssertionResult nearRect(const eng::Rect& a, const eng::Rect& b,
                                           float tol = 1e-3f) {
    // Compares the distance between matching corners, so a shift in x and y together has to fit
    // within the tolerance.
    if (glm::length(a.min - b.min) <= tol && glm::length(a.max - b.max) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.min.x << ", " << a.min.y << ")-(" << a.max.x << ", " << a.max.y << ") vs ("
           << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

// A world with the UI facility and builders for canvases and elements.
class UiTest : public ::testing::Test {
  protected:
    eng::World world;
    eng::Ui& ui = eng::Ui::install(world);

    void frame() { world.frame(1.0 / 60); }

    eng::Node& canvas(const char* name, int sortOrder = 0) {
        eng::Node& n = world.createNode(name);
        n.add<eng::Canvas>().sortOrder = sortOrder;
        return n;
    }
    // A node with a rect anchored at one point of its parent, pivot at its centre.
    eng::Node& element(const char* name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                       eng::Vec2 size) {
        eng::Node& n = world.createNode(name, &parent);
        eng::UiRect& r = n.add<eng::UiRect>(anchor, size);
        r.setAnchoredPosition(position);
        return n;
    }
    // The position is measured from the parent's centre. At {0, 0} on a 1080 x 1920 canvas the
    // default size covers x 440 to 640 and y 910 to 1010.
    eng::Image& image(const char* name, eng::Node& parent, eng::Vec2 position,
                      eng::Vec2 size = {200, 100}) {
        return element(name, parent, {0.5f, 0.5f}, position, size).add<eng::Image>();
    }
    // The handler increments through the pointer on every click, so clicks must not be null and
    // must outlive the button's last click.
    eng::Button& button(const char* name, eng::Node& parent, eng::Vec2 position, int* clicks) {
        eng::Image& img = image(name, parent, position);
        eng::Button& b = img.node().add<eng::Button>();
        b.onClick([clicks] { ++*clicks; });
        return b;
    }
    void press(eng::Vec2 p) {
        world.pointer().press(p);
        frame();
    }
    void release(eng::Vec2 p) {
        world.pointer().release(p);
        frame();
    }
    // Takes two frames, so the press and the release are handled separately.
    void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
};
