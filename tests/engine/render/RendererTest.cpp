#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/GLTestContext.h"

using namespace engine;

namespace {

// A quad covering (x, y)-(x + w, y + h) in one colour (premultiplied).
std::vector<Vertex> quad(float x, float y, float w, float h, Color4B color = {255, 255, 255, 255}) {
    // The order is bottom left, bottom right, top left, top right. The last coordinate is 1 along
    // the bottom edge and 0 along the top, so the first row of an image ends up at the top of the
    // quad.
    return {{x, y, color, 0.f, 1.f}, {x + w, y, color, 1.f, 1.f}, {x, y + h, color, 0.f, 0.f},
            {x + w, y + h, color, 1.f, 0.f}};
}

}  // namespace

class RendererTest : public GLTestContext {};

TEST_F(RendererTest, DrawCallsEqualTextureRuns) {
    struct Case {
        std::vector<int> textures;  // texture of each sprite, in drawing order
        uint32_t drawCalls;
    };
    // Only neighbours with the same texture share a draw call. {0, 1, 0} therefore costs 3,
    // because the second 0 cannot join the first across the 1, while {0, 0, 1, 1, 2} has three
    // runs and costs 3 for five sprites. The empty case shows that clearing alone is not counted
    // as a draw call.
    const Case cases[] = {
        {{0}, 1}, {{0, 0, 0, 0}, 1}, {{0, 1, 0}, 3}, {{0, 0, 1, 1, 2}, 3}, {{0, 1, 2, 3, 0, 1, 2, 3}, 8}, {{}, 0},
    };
    Texture2D* textures[] = {solidTexture({255, 0, 0, 255}), solidTexture({0, 255, 0, 255}),
                             solidTexture({0, 0, 255, 255}), solidTexture({255, 255, 0, 255})};
    for (const Case& c : cases) {
        Node* root = Node::create();
        float x = 0.f;
        for (int t : c.textures) {
            Sprite* sprite = Sprite::createWithTexture(textures[t]);
            // x grows before it is passed, so the first sprite stands at 10, the second at 20 and
            // so on.
            sprite->setPosition(x += 10.f, 20.f);
            root->addChild(sprite);
        }
        drawFrame(*root);
        EXPECT_EQ(renderer().getLastFrameStats().drawCalls, c.drawCalls) << c.textures.size() << " sprites";
    }
}

// Each sprite is 40 wide and centred on its position, so A covers x 10 to 50, B 30 to 70 and C 50
// to 90. The samples at 45 and 65 fall in the two overlaps, where the sprite added later has to
// win. Merging the two red sprites would save a draw call but turn the sample at 65 green.
TEST_F(RendererTest, BatchingDoesNotReorderOverlappingSprites) {
    // red A, green B over A, red C over B: batching A with C would put C under B.
    Texture2D* red = solidTexture({255, 0, 0, 255}, 40, 40);
    Texture2D* green = solidTexture({0, 255, 0, 255}, 40, 40);
    Node* root = Node::create();
    const std::pair<Texture2D*, float> order[] = {{red, 30.f}, {green, 50.f}, {red, 70.f}};
    for (auto [texture, x] : order) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, 64.f);
        root->addChild(sprite);
    }
    drawFrame(*root);
    EXPECT_TRUE(colorNear(pixel(15, 64), {255, 0, 0, 255}));   // A alone
    EXPECT_TRUE(colorNear(pixel(45, 64), {0, 255, 0, 255}));   // A under B
    EXPECT_TRUE(colorNear(pixel(65, 64), {255, 0, 0, 255}));   // B under C
    EXPECT_TRUE(colorNear(pixel(85, 64), {255, 0, 0, 255}));   // C alone
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 3u);
}

// Both draws use the same program, and nothing is read until the frame is over. If the quads were
// put off and drawn with the last value of u_tint, the left half would come out blue as well.
TEST_F(RendererTest, UniformChangedBetweenDrawsAppliesToTheLaterOnly) {
    const char* vertex = R"(
attribute vec2 a_position;
uniform mat4 u_projection;
void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0); })";
    const char* fragment = R"(
precision mediump float;
uniform vec4 u_tint;
void main() { gl_FragColor = u_tint; })";
    ShaderProgram* program = ShaderProgram::create(vertex, fragment, "tint");
    // An assertion that ends the test is needed here, since the program is dereferenced below.
    ASSERT_NE(program, nullptr);
    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    program->setUniform("u_tint", Color4F{1.f, 0.f, 0.f, 1.f});
    auto left = quad(0.f, 0.f, 64.f, 128.f);
    // The fragment shader samples no texture, so none is passed. This quad covers x 0 to 64 and
    // the next one 64 to 128, which keeps the two tints apart.
    renderer().drawQuads(nullptr, program, BlendFunc::alphaPremultiplied(), left.data(), 1);
    program->setUniform("u_tint", Color4F{0.f, 0.f, 1.f, 1.f});
    auto right = quad(64.f, 0.f, 64.f, 128.f);
    renderer().drawQuads(nullptr, program, BlendFunc::alphaPremultiplied(), right.data(), 1);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(20, 64), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(100, 64), {0, 0, 255, 255}));
}

// The vertex source uses a name it never declares, while the fragment source is valid, so the
// message has to name the vertex stage. It also carries the label given to create. The capture is
// set up before the call so that it sees the message.
TEST_F(RendererTest, BrokenShaderSourceIsReportedAndGivesNoProgram) {
    Log::Capture log;
    EXPECT_EQ(ShaderProgram::create("void main() { gl_Position = nonsense; }", "void main() {}", "broken"), nullptr);
    EXPECT_TRUE(log.contains("ShaderProgram 'broken': vertex shader does not compile"));
}

// The sprites cover x 10 to 50 and 70 to 110, so they never touch and each blends with the
// background alone. The opaque one replaces the red 100 and leaves (0, 100, 0). The additive one
// keeps it and gives (100, 100, 0), which fails if one blend function serves both.
TEST_F(RendererTest, BlendFactorsArePerDraw) {
    Sprite* over = Sprite::createWithTexture(solidTexture({0, 100, 0, 255}, 40, 40));
    over->setPosition(30.f, 64.f);
    Sprite* added = Sprite::createWithTexture(solidTexture({0, 100, 0, 255}, 40, 40));
    added->setPosition(90.f, 64.f);
    added->setBlendFunc(BlendFunc::additive());
    Node* root = Node::create();
    root->addChild(over);
    root->addChild(added);
    drawFrame(*root, {100.f / 255.f, 0.f, 0.f, 1.f});
    EXPECT_TRUE(colorNear(pixel(30, 64), {0, 100, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(90, 64), {100, 100, 0, 255}));
}

// A replacing blend turns blending off, and the next blended draw turns it on again.
TEST_F(RendererTest, ReplacingDrawsLeaveBlendingOffOnlyUntilTheNextBlendedOne) {
    const BlendFunc over = BlendFunc::alphaPremultiplied();
    const auto half = quad(0.f, 0.f, 64.f, 128.f, {0, 0, 128, 128});
    const auto replaced = quad(0.f, 0.f, 128.f, 128.f, {0, 64, 0, 128});
    const Color4F red{1.f, 0.f, 0.f, 1.f};

    // Blended first, replaced over it: the replacing colour is all that is left, alpha and all.
    renderer().beginFrame();
    renderer().clear(red);
    renderer().drawQuads(nullptr, nullptr, over, half.data(), 1);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::disable(), replaced.data(), 1);
    renderer().endFrame();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(colorNear(pixel(32, 64), {0, 64, 0, 128}, 1));

    // Replaced first, blended over it: blending is back for the second draw.
    renderer().beginFrame();
    renderer().clear(red);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::disable(), replaced.data(), 1);
    renderer().drawQuads(nullptr, nullptr, over, half.data(), 1);
    renderer().endFrame();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(colorNear(pixel(32, 64), {0, 32, 128, 192}, 1));
    EXPECT_TRUE(colorNear(pixel(96, 64), {0, 64, 0, 128}, 1));
}

// The pixels a frame filled: what of each triangle lies inside the target and its scissor, however
// often it is covered; points by their size.
TEST_F(RendererTest, FilledPixelsCountWhatIsInsideTheTargetAndScissor) {
    const auto inside = quad(10.f, 10.f, 20.f, 30.f);    // 600
    const auto halfOut = quad(-20.f, 0.f, 40.f, 10.f);   // 200 of 400 inside
    const auto beyond = quad(200.f, 200.f, 10.f, 10.f);  // none
    const auto scissored = quad(0.f, 100.f, 128.f, 28.f);
    std::vector<Vertex> turned(4);
    // A square turned 45 degrees around (64, 64) with a 10-point half-diagonal: 200 points.
    const Vec2 corners[4] = {{64.f, 54.f}, {74.f, 64.f}, {54.f, 64.f}, {64.f, 74.f}};
    for (int i = 0; i < 4; ++i) turned[i] = {corners[i].x, corners[i].y, {255, 255, 255, 255}, 0.f, 0.f};
    const PointVertex dot{100.f, 20.f, {255, 255, 255, 255}, 6.f};

    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    renderer().drawQuads(nullptr, nullptr, BlendFunc::disable(), inside.data(), 1);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), halfOut.data(), 1);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), inside.data(), 1);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), beyond.data(), 1);
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), turned.data(), 1);
    renderer().drawPoints(nullptr, nullptr, BlendFunc::alphaPremultiplied(), &dot, 1);
    renderer().pushScissor({{0.f, 110.f}, {50.f, 100.f}});  // 50 x 18 of the strip
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), scissored.data(), 1);
    renderer().popScissor();
    renderer().pushScissor({{-50.f, -50.f}, {100.f, 100.f}});  // past the target: only 200 inside
    renderer().drawQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), halfOut.data(), 1);
    renderer().popScissor();
    renderer().endFrame();
    const RenderStats& stats = renderer().getLastFrameStats();
    EXPECT_NEAR(stats.filledPixels, 600 + 200 + 600 + 200 + 36 + 900 + 200, 0.5);
    EXPECT_NEAR(stats.blendedPixels, 200 + 600 + 200 + 36 + 900 + 200, 0.5);
}

// The outer rectangle covers 16 to 80 on both axes and the inner one 48 to 112, so only 48 to 80
// may be painted. If the inner one simply replaced the outer, the pixel at (100, 100) would be
// white.
TEST_F(RendererTest, ScissorsNestAndIntersect) {
    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    renderer().pushScissor({16.f, 16.f, 64.f, 64.f});
    renderer().pushScissor({48.f, 48.f, 64.f, 64.f});
    auto all = quad(0.f, 0.f, 128.f, 128.f);
    // The quad is drawn while both scissors are pushed, and they are popped before endFrame. It
    // has to keep the clip that held at this call, not the one in force when the frame ends.
    renderer().drawQuads(nullptr, nullptr, BlendFunc{}, all.data(), 1);
    renderer().popScissor();
    // Popping brings back the outer rectangle as it was pushed, not the intersection.
    EXPECT_EQ(renderer().getScissorRect(), (Rect{16.f, 16.f, 64.f, 64.f}));
    renderer().popScissor();
    EXPECT_FALSE(renderer().isScissorActive());
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(60, 60), {255, 255, 255, 255}));  // inside both
    EXPECT_TRUE(colorNear(pixel(30, 30), {0, 0, 0, 255}));        // inside the outer only
    EXPECT_TRUE(colorNear(pixel(100, 100), {0, 0, 0, 255}));      // inside the inner only
}

// The point sprite is 24 pixels wide around (32, 64), so it covers y 52 to 76 and is split into
// red and blue at 64. The disc has size 16, which makes its radius 8. The sample at (102, 70) is 6
// away on both axes: inside the 16-pixel square, but about 8.5 from the centre and so outside the
// circle.
TEST_F(RendererTest, PointsHaveTheirSizeAndTextureTheRightWayUp) {
    // Top half red, bottom half blue.
    Image picture(16, 16);
    // Row 0 is the top of the picture, so the red rows must show at the larger pixel y.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, y < 8 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255});
    Texture2D* texture = Texture2D::create(picture);
    const PointVertex sprite{32.f, 64.f, {255, 255, 255, 255}, 24.f};
    const PointVertex disc{96.f, 64.f, {0, 255, 0, 255}, 16.f};
    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    renderer().drawPoints(texture, nullptr, BlendFunc{}, &sprite, 1);
    renderer().drawPoints(nullptr, nullptr, BlendFunc{}, &disc, 1);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(32, 70), {255, 0, 0, 255}));  // upper half of the point sprite
    EXPECT_TRUE(colorNear(pixel(32, 58), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(32, 80), {0, 0, 0, 255}));    // beyond its 24 pixels
    EXPECT_TRUE(colorNear(pixel(96, 64), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(96, 74), {0, 0, 0, 255}));    // beyond the disc's radius of 8
    EXPECT_TRUE(colorNear(pixel(102, 70), {0, 0, 0, 255}));   // a corner of its square: discs are round
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 2u);
}

// The quad covers 16 to 32 points and so 32 to 64 pixels. Without the scaling it would end at
// pixel 32, and the samples at 40 and 62 would be black. The pair 62 and 66 brackets the scaled
// edge.
TEST_F(RendererTest, ScreenTargetMapsWorldPointsOntoPixels) {
    // A 64x64-point world shown on 128x128 pixels: one point is two pixels.
    renderer().setScreenTarget(kWidth, kHeight, {64.f, 64.f});
    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    auto q = quad(16.f, 16.f, 16.f, 16.f);
    renderer().drawQuads(nullptr, nullptr, BlendFunc{}, q.data(), 1);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(40, 40), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(62, 62), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(66, 66), {0, 0, 0, 255}));
}

// Both points are 32 pixels wide and differ only in the matrix. The first covers x 16 to 48 and
// shows its opaque half on the left, at 24. The second covers 80 to 112 and shows it on the right,
// at 104.
TEST_F(RendererTest, CustomPointProgramWithItsOwnUniforms) {
    // A brush-like program: size and colour from uniforms, the texture turned by a matrix.
    const char* vertex = R"(
attribute vec2 a_position;
uniform mat4 u_projection;
uniform float u_pointSize;
uniform vec4 u_fragmentColor;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    gl_PointSize = u_pointSize;
    v_color = u_fragmentColor;
})";
    // The shader moves the point's middle to the origin before turning and back afterwards, so the
    // texture spins about its centre and not about a corner.
    const char* fragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform mat4 u_rotation;
varying lowp vec4 v_color;
void main() {
    vec2 c = (u_rotation * vec4(gl_PointCoord - vec2(0.5), 0.0, 1.0)).xy + vec2(0.5);
    gl_FragColor = v_color * texture2D(u_texture, c);
})";
    ShaderProgram* brush = ShaderProgram::create(vertex, fragment, "brush");
    ASSERT_NE(brush, nullptr);
    // Left half opaque, right half transparent: a half-turn moves the opaque half to the right.
    Image picture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, x < 8 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0});
    Texture2D* texture = Texture2D::create(picture);
    // Size and colour are set once before the frame and must hold for both draws, even though the
    // rotation changes in between.
    brush->setUniform("u_pointSize", 32.f);
    brush->setUniform("u_fragmentColor", Color4F{0.f, 1.f, 0.f, 1.f});
    brush->setUniformMatrix4("u_rotation", {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f});
    // Colour and size are left at zero in the vertices, because this program reads both from
    // uniforms.
    const PointVertex first{32.f, 64.f, {}, 0.f};
    const PointVertex second{96.f, 64.f, {}, 0.f};
    renderer().beginFrame();
    renderer().clear({0.f, 0.f, 0.f, 1.f});
    renderer().drawPoints(texture, brush, BlendFunc::alphaPremultiplied(), &first, 1);
    // Negating x and y is a half-turn. Both matrices are diagonal, so this test says nothing about
    // row or column order.
    brush->setUniformMatrix4("u_rotation", {-1.f, 0.f, 0.f, 0.f, 0.f, -1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f});
    renderer().drawPoints(texture, brush, BlendFunc::alphaPremultiplied(), &second, 1);
    renderer().endFrame();
    EXPECT_TRUE(colorNear(pixel(24, 64), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(40, 64), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(88, 64), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(104, 64), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(32, 84), {0, 0, 0, 255}));  // beyond 32 pixels
}

// Nothing is drawn here: the test only queries what the context offers, and both conditions have
// to hold.
TEST_F(RendererTest, ScreenHasTheStencilBitsThePaintPageNeeds) {
    // The paint page offers its magic mode only with 8 stencil bits and packed depth-stencil textures.
    EXPECT_GE(renderer().getStencilBits(), 8);
    EXPECT_TRUE(renderer().supportsPackedDepthStencil());
}
