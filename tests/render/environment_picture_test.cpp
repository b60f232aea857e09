// The progress bar's environment icons: a round window on the environment's own sky, with
// the scenery it is known by.
#include <gtest/gtest.h>

#include "render/environment_picture.hpp"

namespace {

using Motif = render::EnvironmentPicture::Motif;

render::EnvironmentPicture picture(const char* name, Motif motif) {
    render::EnvironmentPicture e;
    e.name = name;
    e.top = {0.1f, 0.2f, 0.9f, 1};
    e.bottom = {0.9f, 0.8f, 0.3f, 1};
    e.motif = motif;
    return e;
}

TEST(EnvironmentPicture, ShowsItsSkyAboveItsSceneryInARoundWindow) {
    const auto shapes = render::environmentPictureShapes({picture("envIconCity", Motif::City),
                                                          picture("envIconForest", Motif::Forest),
                                                          picture("", Motif::Ocean)});
    ASSERT_EQ(shapes.size(), 2u) << "a picture without a name is none";
    for (const render::SpriteShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(shape.size, render::kEnvironmentPicturePx);
        const eng::Color high = shape.paint({0, 0.85f});
        EXPECT_GT(high.b, high.r) << "the top of the window is the sky's top colour";
        EXPECT_EQ(shape.paint({0.95f, 0.95f}).a, 0) << "outside the round window";
        EXPECT_EQ(shape.paint({0, 0}).a, 1);
    }
    // The scenery is drawn over the sky low in the window, and differs by kind.
    const eng::Color cityLow = shapes[0].paint({-0.5f, -0.6f});
    const eng::Color forestLow = shapes[1].paint({-0.5f, -0.6f});
    EXPECT_NE(cityLow, forestLow);
    EXPECT_GT(forestLow.g, forestLow.r);
}

}  // namespace
